//------------------------------------------------------------------------------
//  port.cc
//------------------------------------------------------------------------------
#include "framework/message/port.h"

namespace Message
{
FoundationImplementClass(Message::Port, Foundation::RefCounted);

Port::Port() :
    acceptedIds(0, 8)
{
}

Port::~Port()
{
}

void
Port::OnCreated()
{
    // The virtual call has to wait until creation is complete: made from Port's constructor, it
    // would reach Port's empty version and not the subclass's override.
    Foundation::RefCounted::OnCreated();
    this->SetupAcceptedMessages();
}

void
Port::SetupAcceptedMessages()
{
}

void
Port::HandleMessage(Msg* msg)
{
}

void
Port::RegisterMessage(const Message::Id& id)
{
    // A subclass and its base may register the same id; it is kept once. The array holds
    // addresses, so an id object must outlive the port, as the static ids do.
    if (InvalidIndex == this->acceptedIds.FindIndex(&id))
    {
        this->acceptedIds.Append(&id);
    }
}

bool
Port::AcceptsMessage(const Message::Id& id) const
{
    return InvalidIndex != this->acceptedIds.FindIndex(&id);
}
} // namespace Message
