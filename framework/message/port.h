#pragma once
//------------------------------------------------------------------------------
/**
    @class Message::Port

    A receiver of messages. A port accepts the ids it registers in
    SetupAcceptedMessages, which Create runs through OnCreated. An override
    registers its own ids and then calls its base's; HandleMessage compares
    the message's id with those it handles and passes every other message
    on to its base's HandleMessage.
*/
#include "framework/message/msg.h"
#include "foundation/util/array.h"

namespace Message
{
class Port : public Foundation::RefCounted
{
    FoundationDeclareClass(Port);
public:
    Port();

    /// registers the accepted ids
    void OnCreated() override;
    /// registers the ids this port accepts; empty here
    virtual void SetupAcceptedMessages();
    /// handles one message; empty here
    virtual void HandleMessage(Msg* msg);

    /// adds an id to the accepted ones unless it is there
    void RegisterMessage(const Message::Id& id);
    /// true when the port accepts the id
    bool AcceptsMessage(const Message::Id& id) const;
    /// the accepted ids in registration order
    const Util::Array<const Message::Id*>& GetAcceptedMessages() const { return this->acceptedIds; }

protected:
    ~Port() override;

    Util::Array<const Message::Id*> acceptedIds;
};
} // namespace Message
