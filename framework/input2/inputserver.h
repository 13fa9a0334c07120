#pragma once
//------------------------------------------------------------------------------
/**
    @class Input2::InputServer

    The framework's entry point for input. Every event goes through PutEvent:
    a mouse capture takes the button and wheel events, a keyboard capture
    the key and character events; every other event goes to the handlers in
    ascending priority until one takes it. The handler list changes only
    while it is not being walked. Open creates the window event handler and
    the default keyboard and mouse (priority 1). A singleton.

    Frame protocol: BeginFrame; the window pump puts the window's events;
    OnFrame puts the frame's relative mouse movement; the frame reads the
    keyboard's and mouse's state; EndFrame.
*/
#include "framework/input2/inputhandler.h"
#include "foundation/util/keyvaluepair.h"

class zInputServer;

namespace Input2
{
class Keyboard;
class Mouse;
class WindowEventHandler;

class InputServer : public Foundation::RefCounted
{
    FoundationDeclareClass(InputServer);
public:
    InputServer();
    /// the server; asserts that it exists
    static InputServer* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    void Open();
    void Close();
    bool IsOpen() const { return this->isOpen; }
    /// clears all input state: a Reset event, then the engine's queued events
    void Reset();
    void BeginFrame();
    /// the number of the current input frame, never reused (0 before the first)
    unsigned int GetFrameCount() const { return this->frameCount; }
    /// polls the engine input server and puts the raw mouse movement
    void OnFrame();
    void EndFrame();
    /// routes one event
    void PutEvent(const InputEvent& event);

    /// adds a handler; equal priorities keep their attach order
    void AttachInputHandler(int priority, const Ptr<InputHandler>& inputHandler);
    /// removes a handler, releasing its captures first; others are ignored
    void RemoveInputHandler(const Ptr<InputHandler>& inputHandler);

    void ObtainMouseCapture(const Ptr<InputHandler>& inputHandler);
    void ReleaseMouseCapture(const Ptr<InputHandler>& inputHandler);
    void ClearMouseCapture();
    void ObtainKeyboardCapture(const Ptr<InputHandler>& inputHandler);
    void ReleaseKeyboardCapture(const Ptr<InputHandler>& inputHandler);
    void ClearKeyboardCapture();
    void ClearCapture();
    const Ptr<InputHandler>& GetMouseCaptureHandler() const { return this->mouseCaptureHandler; }
    const Ptr<InputHandler>& GetKeyboardCaptureHandler() const { return this->keyboardCaptureHandler; }

    /// the default keyboard and mouse, whose state the game reads
    const Ptr<Keyboard>& GetKeyboard() const { return this->keyboard; }
    const Ptr<Mouse>& GetMouse() const { return this->mouse; }
    /// the window event handler while open
    WindowEventHandler* GetWindowEventHandler() const { return this->windowEventHandler; }

protected:
    ~InputServer() override;

private:
    /// the engine input server at "/sys/servers/input", or null
    static zInputServer* EngineInputServer();

    static InputServer* Singleton;
    bool isOpen;
    bool inBeginFrame;
    unsigned int frameCount;
    int inputHandlersLockCount;
    Util::Array<Util::KeyValuePair<int, Ptr<InputHandler>>> inputHandlers;
    Ptr<InputHandler> mouseCaptureHandler;
    Ptr<InputHandler> keyboardCaptureHandler;
    Ptr<Keyboard> keyboard;
    Ptr<Mouse> mouse;
    WindowEventHandler* windowEventHandler;
};
} // namespace Input2
