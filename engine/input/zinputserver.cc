//------------------------------------------------------------------------------
//  zinputserver.cc
//------------------------------------------------------------------------------
#include "engine/input/zinputserver.h"

//------------------------------------------------------------------------------
zInputServer::~zInputServer()
{
    this->FlushEvents();
}

//------------------------------------------------------------------------------
zInputEvent*
zInputServer::FirstEvent()
{
    return (zInputEvent*)this->eventList.GetHead();
}

//------------------------------------------------------------------------------
zInputEvent*
zInputServer::NextEvent(const zInputEvent* event)
{
    z_assert(event);
    return (zInputEvent*)event->GetSucc();
}

//------------------------------------------------------------------------------
void
zInputServer::LinkEvent(zInputEvent* event)
{
    z_assert(event && !event->IsLinked());
    this->eventList.AddTail(event);
}

//------------------------------------------------------------------------------
void
zInputServer::FlushEvents()
{
    while (zNode* n = this->eventList.RemHead())
    {
        delete (zInputEvent*)n;
    }
}
