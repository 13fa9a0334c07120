#pragma once
//------------------------------------------------------------------------------
/**
    @class Message::Dispatcher

    A port that forwards every message it gets, synchronously and in attach
    order, to each attached port that accepted the message's id when it was
    attached. It holds a reference to each attached port. Its own accepted
    ids are the union of the ids of every port ever attached.

    Receivers may attach or remove ports, or release the dispatcher, while
    a message is delivered: the delivery walks a snapshot of the receiver
    list that keeps the receivers alive; a receiver removed during the
    delivery before its turn is skipped, one attached during it first
    receives the next message.
*/
#include "framework/message/port.h"
#include "foundation/util/dictionary.h"

namespace Message
{
class Dispatcher : public Port
{
    FoundationDeclareClass(Dispatcher);
public:
    Dispatcher();

    /// delivers the message to every receiver of its id
    void HandleMessage(Msg* msg) override;
    /// attaches a port; null or attached ports are fatal
    void AttachPort(Port* port);
    /// removes an attached port; null or unattached ports are fatal
    void RemovePort(Port* port);
    /// true when the port is attached here
    bool HasPort(Port* port) const;
    /// the attached ports in attach order
    const Util::Array<Ptr<Port>>& GetPorts() const { return this->attachedPorts; }

protected:
    ~Dispatcher() override;

private:
    Util::Array<Ptr<Port>> attachedPorts;
    Util::Array<Util::Array<Ptr<Port>>> receiverLists;
    Util::Dictionary<const Message::Id*, int> receiverListIndex;
    /// counts attach and remove calls, so a delivery sees changes cheaply
    unsigned int numChanges;
};
} // namespace Message
