#pragma once
//------------------------------------------------------------------------------
/**
    @class zInputServer

    The input server at "/sys/servers/input", seen from its consumers: the
    events collected for the current frame, in order. The device server
    derives from it and fills the frame's event list.
*/
#include "engine/input/zinputevent.h"
#include "engine/kernel/zlist.h"
#include "engine/kernel/zroot.h"

class zInputServer : public zRoot
{
public:
    zInputServer() {}

    /// polls the devices and queues this frame's events; nothing here
    virtual void Trigger() {}
    /// the first event of the current frame, or null
    virtual zInputEvent* FirstEvent();
    /// the event after the given one, or null
    virtual zInputEvent* NextEvent(const zInputEvent* event);
    /// appends an event to the frame's list; the server owns it from then on
    void LinkEvent(zInputEvent* event);
    /// deletes the frame's events
    void FlushEvents();

protected:
    ~zInputServer() override;

    zList eventList;
};
