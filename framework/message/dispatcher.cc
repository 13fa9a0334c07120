//------------------------------------------------------------------------------
//  dispatcher.cc
//------------------------------------------------------------------------------
#include "framework/message/dispatcher.h"

namespace Message
{
FoundationImplementClass(Message::Dispatcher, Message::Port);

//------------------------------------------------------------------------------
Dispatcher::Dispatcher() :
    attachedPorts(0, 8),
    receiverLists(64, 64),
    numChanges(0)
{
}

//------------------------------------------------------------------------------
Dispatcher::~Dispatcher()
{
}

//------------------------------------------------------------------------------
void
Dispatcher::AttachPort(Port* port)
{
    z_assert(port);
    z_assert(!this->HasPort(port));
    this->numChanges++;
    this->attachedPorts.Append(port);
    const Util::Array<const Message::Id*>& ids = port->GetAcceptedMessages();
    for (int i = 0; i < ids.Size(); i++)
    {
        const Message::Id* id = ids[i];
        this->RegisterMessage(*id);
        IndexT listIndex = this->receiverListIndex.FindIndex(id);
        int list;
        if (InvalidIndex == listIndex)
        {
            this->receiverLists.Append(Util::Array<Ptr<Port>>());
            list = this->receiverLists.Size() - 1;
            this->receiverListIndex.Add(id, list);
        }
        else
        {
            list = this->receiverListIndex.ValueAtIndex(listIndex);
        }
        this->receiverLists[list].Append(port);
    }
}

//------------------------------------------------------------------------------
void
Dispatcher::RemovePort(Port* port)
{
    z_assert(0 != port);
    z_assert(this->HasPort(port));
    this->numChanges++;
    // the Ptr in attachedPorts keeps the port alive until the last erase
    const Util::Array<const Message::Id*>& ids = port->GetAcceptedMessages();
    for (int i = 0; i < ids.Size(); i++)
    {
        IndexT listIndex = this->receiverListIndex.FindIndex(ids[i]);
        if (InvalidIndex != listIndex)
        {
            Util::Array<Ptr<Port>>& list = this->receiverLists[this->receiverListIndex.ValueAtIndex(listIndex)];
            IndexT portIndex = list.FindIndex(port);
            z_assert(InvalidIndex != portIndex);
            list.EraseIndex(portIndex);
        }
    }
    IndexT index = this->attachedPorts.FindIndex(port);
    z_assert(InvalidIndex != index);
    this->attachedPorts.EraseIndex(index);
}

//------------------------------------------------------------------------------
bool
Dispatcher::HasPort(Port* port) const
{
    z_assert(0 != port);
    return InvalidIndex != this->attachedPorts.FindIndex(port);
}

//------------------------------------------------------------------------------
/**
    The receiver list is copied before the walk, each receiver holding a
    reference: receivers may change the list, move the lists in memory by
    attaching a port with a new id, or drop the last reference to a port
    or to this dispatcher, and the walk stays valid. Small lists are copied
    to the stack.
*/
void
Dispatcher::HandleMessage(Msg* msg)
{
    IndexT listIndex = this->receiverListIndex.FindIndex(msg->GetId());
    if (InvalidIndex == listIndex)
    {
        return;
    }
    const Util::Array<Ptr<Port>>& list = this->receiverLists[this->receiverListIndex.ValueAtIndex(listIndex)];
    const int num = list.Size();
    if (0 == num)
    {
        return;
    }
    enum { StackPorts = 16 };
    Port* stackPorts[StackPorts];
    Util::Array<Port*> heapPorts;
    Port** ports = stackPorts;
    if (num > StackPorts)
    {
        heapPorts.Reserve(num);
        for (int i = 0; i < num; i++)
        {
            heapPorts.Append(0);
        }
        ports = &heapPorts[0];
    }
    for (int i = 0; i < num; i++)
    {
        ports[i] = list[i].get_unsafe();
        ports[i]->AddRef();
    }
    // keep this dispatcher alive while it walks, when anyone holds it
    const bool holdSelf = this->GetRefCount() > 0;
    if (holdSelf)
    {
        this->AddRef();
    }
    const unsigned int changesBefore = this->numChanges;
    for (int i = 0; i < num; i++)
    {
        if (changesBefore == this->numChanges || this->HasPort(ports[i]))
        {
            ports[i]->HandleMessage(msg);
        }
    }
    for (int i = 0; i < num; i++)
    {
        ports[i]->Release();
    }
    if (holdSelf)
    {
        this->Release();
    }
}
} // namespace Message
