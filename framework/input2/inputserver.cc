//------------------------------------------------------------------------------
//  inputserver.cc
//------------------------------------------------------------------------------
#include "framework/input2/inputserver.h"
#include "framework/input2/keyboard.h"
#include "framework/input2/mouse.h"
#include "framework/input2/windoweventhandler.h"
#include "engine/gfx2/zwindowhandler.h"
#include "engine/input/zinputserver.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/script/zscriptserver.h"

namespace Input2
{
// Routes input events to handlers kept in ascending priority order, or to a single handler while
// it holds the mouse or keyboard capture. PutEvent is the way in: OnFrame feeds it the relative
// mouse movement and Reset its reset event. A frame opens with BeginFrame and closes with
// EndFrame, and OnFrame has to come before EndFrame, which flushes the engine events it reads.
// While handlers are being looped over, a lock count forbids attaching and removing them, since
// that would shift entries under the loop's index.
FoundationImplementClass(Input2::InputServer, Foundation::RefCounted);

InputServer* InputServer::Singleton = 0;

//------------------------------------------------------------------------------
InputServer::InputServer() :
    isOpen(false),
    inBeginFrame(false),
    frameCount(0),
    inputHandlersLockCount(0),
    inputHandlers(0, 8),
    windowEventHandler(0)
{
    z_assert(0 == Singleton);
    Singleton = this;
}

//------------------------------------------------------------------------------
InputServer::~InputServer()
{
    if (this->isOpen)
    {
        this->Close();
    }
    Singleton = 0;
}

//------------------------------------------------------------------------------
InputServer*
InputServer::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

//------------------------------------------------------------------------------
zInputServer*
InputServer::EngineInputServer()
{
    if (!zKernelServer::HasInstance())
    {
        return 0;
    }
    return (zInputServer*)zKernelServer::Instance()->Lookup("/sys/servers/input");
}

//------------------------------------------------------------------------------
void
InputServer::Open()
{
    z_assert(!this->isOpen);
    z_assert(!this->inBeginFrame);
    this->isOpen = true;

    // Held as a raw pointer, so Close has to give it back with Release().
    this->windowEventHandler = new WindowEventHandler;
    if (zWindowHandler::HasInstance())
    {
        zWindowHandler::Instance()->AttachEventHandler(this->windowEventHandler);
    }
    else
    {
        // no window yet: the table is built all the same, for events put by hand
        this->windowEventHandler->BuildKeyTable();
    }

    this->keyboard = Keyboard::Create();
    // Both devices get priority 1, so the keyboard sees events before the mouse, and a handler
    // attached later with priority 0 comes before both.
    this->AttachInputHandler(1, this->keyboard.get());
    this->mouse = Mouse::Create();
    this->AttachInputHandler(1, this->mouse.get());

    if (zKernelServer::HasInstance())
    {
        zScriptServer* script = (zScriptServer*)zKernelServer::Instance()->Lookup("/sys/servers/script");
        if (script)
        {
            zString result;
            // Runs after both devices are attached, so the script function already finds them in
            // place; its result is not read.
            script->Run("OnMapInput", result);
        }
    }
}

//------------------------------------------------------------------------------
void
InputServer::Close()
{
    z_assert(this->IsOpen());
    // Handlers hear OnRemove before the list lets go of them, since the assert in their destructor
    // needs them detached. The capture references are then dropped without OnReleaseCapture.
    for (int i = 0; i < this->inputHandlers.Size(); i++)
    {
        this->inputHandlers[i].Value()->OnRemove();
    }
    this->inputHandlers.Clear();
    this->mouseCaptureHandler = 0;
    this->keyboardCaptureHandler = 0;
    this->keyboard = 0;
    this->mouse = 0;
    if (this->windowEventHandler->IsRegistered() && zWindowHandler::HasInstance())
    {
        zWindowHandler::Instance()->RemoveEventHandler(this->windowEventHandler);
    }
    this->windowEventHandler->Release();
    this->windowEventHandler = 0;
    this->isOpen = false;
}

//------------------------------------------------------------------------------
void
InputServer::Reset()
{
    this->PutEvent(InputEvent(InputEvent::Reset));
    zInputServer* engineInput = EngineInputServer();
    if (engineInput)
    {
        engineInput->FlushEvents();
    }
    // PutEvent has already cleared the captures for the Reset event; this catches one that a
    // handler took while the event was delivered.
    this->ClearCapture();
}

//------------------------------------------------------------------------------
void
InputServer::BeginFrame()
{
    z_assert(!this->inBeginFrame);
    this->inBeginFrame = true;
    // numbered across servers, so a number never comes back
    static unsigned int FrameCounter = 0;
    this->frameCount = ++FrameCounter;
    // A counter rather than a flag, because a handler may call PutEvent from inside this loop and
    // that raises it again; AttachInputHandler and RemoveInputHandler assert that it is 0.
    this->inputHandlersLockCount++;
    for (int i = 0; i < this->inputHandlers.Size(); i++)
    {
        this->inputHandlers[i].Value()->OnBeginFrame();
    }
    this->inputHandlersLockCount--;
}

//------------------------------------------------------------------------------
/**
    The relative mouse device reports the frame's movement as magnitudes on
    four axes: 0 left, 1 right, 2 up, 3 down. One RawMouseMove carries their
    sum when there was any such event, even when they cancel out.
*/
void
InputServer::OnFrame()
{
    zInputServer* engineInput = EngineInputServer();
    if (0 == engineInput)
    {
        return;
    }
    engineInput->Trigger();
    float x = 0.0f;
    float y = 0.0f;
    bool moved = false;
    for (zInputEvent* e = engineInput->FirstEvent(); e; e = engineInput->NextEvent(e))
    {
        if (Z_INPUT_AXIS_MOVE != e->GetType() || Z_INPUT_DEV_RELMOUSE != e->GetDeviceId())
        {
            continue;
        }
        moved = true;
        // Magnitudes 3 left, 5 right and 2 up give x = 2 and y = -2, so up is negative.
        switch (e->GetAxis())
        {
            case 0: x -= e->GetAxisValue(); break;
            case 1: x += e->GetAxisValue(); break;
            case 2: y -= e->GetAxisValue(); break;
            case 3: y += e->GetAxisValue(); break;
            default: break;
        }
    }
    if (moved)
    {
        InputEvent raw(InputEvent::RawMouseMove);
        raw.SetAbsMousePos(vector2(x, y));
        this->PutEvent(raw);
    }
}

//------------------------------------------------------------------------------
void
InputServer::EndFrame()
{
    z_assert(this->inBeginFrame);
    this->inputHandlersLockCount++;
    for (int i = 0; i < this->inputHandlers.Size(); i++)
    {
        this->inputHandlers[i].Value()->OnEndFrame();
    }
    this->inputHandlersLockCount--;
    // Flushed after the OnEndFrame calls, so this frame's engine events are not discarded before
    // the handlers have finished with it.
    zInputServer* engineInput = EngineInputServer();
    if (engineInput)
    {
        engineInput->FlushEvents();
    }
    this->inBeginFrame = false;
}

//------------------------------------------------------------------------------
void
InputServer::PutEvent(const InputEvent& event)
{
    // The mouse capture is checked first, then the keyboard capture, then the list. Each capture
    // diverts only its own kinds of event: with just the mouse captured, a KeyDown still travels
    // on to the list.
    const InputEvent::Type type = event.GetType();
    if (this->mouseCaptureHandler.isvalid())
    {
        switch (type)
        {
            // Clears the capture but does not return, so the event goes on to the keyboard check
            // and the handlers.
            case InputEvent::LoseFocus:
            case InputEvent::Reset:
                this->ClearMouseCapture();
                break;
            case InputEvent::MouseButtonDown:
            case InputEvent::MouseButtonUp:
            case InputEvent::MouseButtonDoubleClick:
            case InputEvent::MouseWheelForward:
            case InputEvent::MouseWheelBackward:
            {
                // The local reference keeps the holder alive if it gives up its capture inside
                // OnEvent. Its answer is ignored, since no other handler gets the event.
                Ptr<InputHandler> holder = this->mouseCaptureHandler;
                holder->OnEvent(event);
                return;
            }
            // MouseMove, RawMouseMove and the capture begin and end events land here, so they
            // reach the list even during a mouse capture.
            default:
                break;
        }
    }
    if (this->keyboardCaptureHandler.isvalid())
    {
        switch (type)
        {
            case InputEvent::LoseFocus:
            case InputEvent::Reset:
                this->ClearKeyboardCapture();
                break;
            case InputEvent::KeyDown:
            case InputEvent::KeyUp:
            case InputEvent::Character:
            {
                Ptr<InputHandler> holder = this->keyboardCaptureHandler;
                holder->OnEvent(event);
                return;
            }
            default:
                break;
        }
    }
    this->inputHandlersLockCount++;
    for (int i = 0; i < this->inputHandlers.Size(); i++)
    {
        if (!this->inputHandlers[i].Value()->OnEvent(event))
        {
            break;
        }
    }
    this->inputHandlersLockCount--;
}

//------------------------------------------------------------------------------
/**
    The new pair goes behind every pair of the same or a lower priority, so
    equal priorities keep their attach order.
*/
void
InputServer::AttachInputHandler(int priority, const Ptr<InputHandler>& inputHandler)
{
    z_assert(0 == this->inputHandlersLockCount);
    int pos = this->inputHandlers.Size();
    // While pos equals the size, no higher priority has been found. With priorities 1, 1, 5 a new
    // 3 gets pos 2, a new 1 also gets 2, and a new 9 keeps 3 and is appended. The loop runs on
    // after pos is found so that the assert checks the entire list for duplicates.
    for (int i = 0; i < this->inputHandlers.Size(); i++)
    {
        z_assert(inputHandler != this->inputHandlers[i].Value());
        if (pos == this->inputHandlers.Size() && this->inputHandlers[i].Key() > priority)
        {
            pos = i;
        }
    }
    Util::KeyValuePair<int, Ptr<InputHandler>> kvp(priority, inputHandler);
    if (pos == this->inputHandlers.Size())
    {
        this->inputHandlers.Append(kvp);
    }
    else
    {
        this->inputHandlers.Insert(pos, kvp);
    }
    inputHandler->OnAttach();
}

//------------------------------------------------------------------------------
void
InputServer::RemoveInputHandler(const Ptr<InputHandler>& inputHandler)
{
    z_assert(0 == this->inputHandlersLockCount);
    // Captures go first, while the handler is still attached; a capture it does not hold is left
    // alone.
    this->ReleaseMouseCapture(inputHandler);
    this->ReleaseKeyboardCapture(inputHandler);
    for (int i = 0; i < this->inputHandlers.Size(); i++)
    {
        if (this->inputHandlers[i].Value() == inputHandler)
        {
            // Keeps the handler alive past EraseIndex even when the argument refers to the list's
            // own entry. A handler that is not in the list is passed over silently.
            Ptr<InputHandler> keep = inputHandler;
            keep->OnRemove();
            this->inputHandlers.EraseIndex(i);
            return;
        }
    }
}

//------------------------------------------------------------------------------
void
InputServer::ObtainMouseCapture(const Ptr<InputHandler>& inputHandler)
{
    // The argument may refer to mouseCaptureHandler itself, which ClearMouseCapture empties, so a
    // copy is taken first. The old holder hears OnReleaseCapture before the new one hears
    // OnObtainCapture, also when both are the same handler.
    Ptr<InputHandler> keep = inputHandler;
    this->ClearMouseCapture();
    this->mouseCaptureHandler = keep;
    keep->OnObtainCapture();
}

void
InputServer::ReleaseMouseCapture(const Ptr<InputHandler>& inputHandler)
{
    if (this->mouseCaptureHandler.isvalid() && this->mouseCaptureHandler == inputHandler)
    {
        this->ClearMouseCapture();
    }
}

void
InputServer::ClearMouseCapture()
{
    if (this->mouseCaptureHandler.isvalid())
    {
        Ptr<InputHandler> holder = this->mouseCaptureHandler;
        holder->OnReleaseCapture();
        // OnReleaseCapture may have taken a capture of its own
        if (this->mouseCaptureHandler == holder)
        {
            this->mouseCaptureHandler = 0;
        }
    }
}

void
InputServer::ObtainKeyboardCapture(const Ptr<InputHandler>& inputHandler)
{
    Ptr<InputHandler> keep = inputHandler;
    this->ClearKeyboardCapture();
    this->keyboardCaptureHandler = keep;
    keep->OnObtainCapture();
}

void
InputServer::ReleaseKeyboardCapture(const Ptr<InputHandler>& inputHandler)
{
    // A handler that is not the holder changes nothing, so a late release cannot take the capture
    // from its new owner.
    if (this->keyboardCaptureHandler.isvalid() && this->keyboardCaptureHandler == inputHandler)
    {
        this->ClearKeyboardCapture();
    }
}

void
InputServer::ClearKeyboardCapture()
{
    if (this->keyboardCaptureHandler.isvalid())
    {
        Ptr<InputHandler> holder = this->keyboardCaptureHandler;
        holder->OnReleaseCapture();
        // The capture is emptied only if the same handler still holds it after the callback.
        if (this->keyboardCaptureHandler == holder)
        {
            this->keyboardCaptureHandler = 0;
        }
    }
}

void
InputServer::ClearCapture()
{
    this->ClearMouseCapture();
    this->ClearKeyboardCapture();
}
} // namespace Input2
