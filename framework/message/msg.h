#pragma once
//------------------------------------------------------------------------------
/**
    @class Message::Msg

    The base of every message. A message class adds its payload as fields
    with setters and getters; the base records no sender, receiver or
    handled flag. The sender holds the message in a Ptr while it sends it.
*/
#include "framework/foundation/refcounted.h"
#include "framework/message/id.h"

namespace Message
{
class Msg : public Foundation::RefCounted
{
    FoundationDeclareClass(Msg);
public:
    static const Message::Id Id;
    /// the address of the message class's id object
    virtual const Message::Id* GetId() const;
    /// true when the message belongs exactly to the class of that id
    bool CheckId(const Message::Id& id) const { return this->GetId() == &id; }
};
} // namespace Message
