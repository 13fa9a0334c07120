#pragma once
//------------------------------------------------------------------------------
/**
    @class zWindowEventHandler

    Receiver of the window handler's events. The window handler calls
    OnAttach when it registers the handler and OnRemove when it drops it;
    destroying a registered handler is fatal.
*/
#include "engine/kernel/zrefcounted.h"
#include "engine/gfx2/zwindowevent.h"

class zWindowEventHandler : public zRefCounted
{
public:
    zWindowEventHandler() : isRegistered(false) {}

    virtual void OnAttach();
    virtual void OnRemove();
    /// one window event; empty here
    virtual void OnEvent(const zWindowEvent& event);
    bool IsRegistered() const { return this->isRegistered; }

protected:
    ~zWindowEventHandler() override;

private:
    bool isRegistered;
};
