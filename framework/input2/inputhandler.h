#pragma once
//------------------------------------------------------------------------------
/**
    @class Input2::InputHandler

    A receiver of input events, attached to the input server with a
    priority. OnEvent answers true to leave the event to the handlers
    behind, false to take it. A handler holding the mouse or keyboard
    capture gets the captured events alone.
*/
#include "framework/foundation/refcounted.h"
#include "framework/input2/inputevent.h"

namespace Input2
{
class InputHandler : public Foundation::RefCounted
{
    FoundationDeclareClass(InputHandler);
public:
    InputHandler();

    /// asks the server for a capture; nothing here
    virtual void BeginCapture();
    /// gives a capture back; nothing here
    virtual void EndCapture();
    virtual void OnAttach();
    virtual void OnRemove();
    virtual void OnBeginFrame();
    virtual void OnEndFrame();
    /// the handler got a capture
    virtual void OnObtainCapture();
    /// the handler lost its capture
    virtual void OnReleaseCapture();
    /// true leaves the event to the next handler, false takes it
    virtual bool OnEvent(const InputEvent& event);

    bool IsAttached() const { return this->isAttached; }
    bool HasCapture() const { return this->hasCapture; }

protected:
    ~InputHandler() override;
    /// takes the capture and announces it with a begin event, so other
    /// handlers of the kind drop their state
    void AnnounceObtainCapture(InputEvent::Type beginType);
    /// announces the end with an end event, then gives the capture up
    void AnnounceReleaseCapture(InputEvent::Type endType);
    /// true when a capture event clears this handler's state: another
    /// handler's begin, or the end of this handler's own capture
    bool CaptureEventResets(const InputEvent& event, InputEvent::Type beginType, InputEvent::Type endType) const;

private:
    bool isAttached;
    bool hasCapture;
};
} // namespace Input2
