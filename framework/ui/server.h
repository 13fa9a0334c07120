#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::Server

    The UI singleton: the open windows in drawing and input order (the last
    is the top window), the three GUI layers that draw them ("Back",
    "Default", "Front"), the element factory and the GUI input handler. It
    routes input events to the focus element, the modal window or the
    windows from the top down, decides which mouse events the GUI swallows
    (the game's input handlers never see them), delivers GUI events to the
    sender's window, keeps the keyboard focus and runs the tooltip protocol.

    The GUI plane of the layouts spans x -2 (left edge) to 2 (right) and y
    about 1.5 (top) to -1.5 (bottom); guiMatrix maps it to the screen.
*/
#include "engine/mathlib/matrix44.h"
#include "engine/mathlib/rectangle.h"
#include "engine/mathlib/vector2.h"
#include "engine/mathlib/vector3.h"
#include "engine/mathlib/vector4.h"
#include "engine/util/zstring.h"
#include "foundation/core/ptr.h"
#include "foundation/util/array.h"
#include "foundation/util/dictionary.h"
#include "framework/foundation/refcounted.h"

namespace Input2
{
class InputEvent;
}

namespace UI
{
class Element;
class Event;
class FactoryManager;
class GuiInputHandler;
class GuiLayer;
class Tooltip;
class Window;

/// what the UI asks of the system GUI (its widgets and its tooltip)
class SystemGui
{
public:
    virtual ~SystemGui() {}
    /// the mouse is over a system GUI widget
    virtual bool IsMouseOverGui() const = 0;
    /// a system GUI widget lies under the point (0..1 of the screen)
    virtual bool IsOverGui(const vector2& p) const
    {
        (void)p;
        return this->IsMouseOverGui();
    }
    /// the system GUI's tooltip with that text and colour
    virtual void ShowToolTip(const char* text, const vector4& color) = 0;
};

class Server : public Foundation::RefCounted
{
    FoundationDeclareClass(Server);
public:
    Server();
    static Server* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// factory, input handler at priority 0, the three layers; always true
    bool Open();
    /// closes every open window and releases what Open made
    void Close();
    bool IsOpen() const { return this->isOpen; }

    /// a window that opens goes on top, into the layer of its layer name
    void AttachWindow(Window* window);
    /// out of its layer and the window list
    void RemoveWindow(Window* window);
    void AttachLayer(GuiLayer* layer);
    GuiLayer* GetLayer(const zString& name) const;
    /// an open window moves to the top
    void BringToFront(Window* window);
    /// an open window moves to the bottom
    void SendToBack(Window* window);
    /// null clears
    void SetModalWindow(Window* window);
    Window* GetModalWindow() const { return this->modalWindow.get_unsafe(); }
    /// moves the keyboard focus; releasing clears whatever element has it
    void SetFocusElement(Element* focus, bool gain);
    Element* GetFocusElement() const { return this->focusElement.get_unsafe(); }
    /// routes one input event: true passes it on to the next handler, false consumes it
    bool HandleInput(const Input2::InputEvent& event);
    /// some open window is under the mouse position
    bool IsMouseOverGui();
    /// the GUI-plane point under a relative screen position
    vector3 ScreenToGui(const vector2& p) const;
    /// hands a GUI event to HandleEvent of the sender's window
    void PutEvent(Event* guiEvent);
    /// called every frame by a control the mouse rests on
    void ShowTooltip(const zString& text);
    /// the same, for a control whose screen rectangle the tooltip keeps clear of
    void ShowTooltip(const zString& text, const rectangle& owner);
    /// the screen rectangle of the control the tooltip explains; false when none was given
    bool GetTooltipOwner(rectangle& owner) const;
    /// the height (screen fractions) up to which a window is a bar or small
    /// menu whose whole rectangle a tooltip keeps clear of: a fifth of the
    /// screen, with room for the layout's rounding
    static constexpr float TooltipBarHeight = 0.201f;
    void HideTooltip();
    void CancelTooltip();
    /// once per frame in the render phase: hides a tooltip nobody asked for
    void UpdateTooltip();
    /// the tooltip element a layout registers; null unregisters
    void SetTooltip(Tooltip* tooltip);
    Tooltip* GetTooltip() const { return this->tooltip.get_unsafe(); }
    bool IsTooltipShown() const;
    /// once per frame: every layer runs its windows and draws when needed
    void Render();
    /// the element boxes of every open window when debug flag 0x40 is set
    void RenderDebug();

    const Util::Array<Ptr<Window>>& GetWindows() const { return this->windows; }
    GuiInputHandler* GetInputHandler() const { return this->inputHandler.get_unsafe(); }
    /// the GUI time, seconds; written every frame from the GUI clock
    void SetTime(double t) { this->time = t; }
    double GetTime() const { return this->time; }
    void SetFrameTime(double t) { this->frameTime = t; }
    double GetFrameTime() const { return this->frameTime; }
    const vector2& GetMousePosition() const { return this->mousePosition; }
    /// the last mouse event lay over the system GUI, which hides this GUI's hover and tooltips
    bool IsMouseOverSystemGui() const { return this->mouseOverSystemGui; }
    const vector2& GetMousePixelPosition() const { return this->mousePixelPosition; }
    const matrix44& GetGuiMatrix() const { return this->guiMatrix; }
    /// while false every input event passes through untouched
    void SetInputEnabled(bool b) { this->inputEnabled = b; }
    bool IsInputEnabled() const { return this->inputEnabled; }
    void SetTooltipsEnabled(bool b) { this->tooltipsEnabled = b; }
    bool GetTooltipsEnabled() const { return this->tooltipsEnabled; }
    bool GetTooltipFading() const { return this->tooltipFading; }
    void SetTooltipFading(bool b) { this->tooltipFading = b; }
    double GetTooltipFadeTime() const { return this->tooltipFadeTime; }
    void SetTooltipFadeTime(double t) { this->tooltipFadeTime = t; }
    /// the system GUI the server asks about the mouse and its tooltip; may be null
    static void SetSystemGui(SystemGui* gui) { systemGui = gui; }

protected:
    ~Server() override;

private:
    static Server* Singleton;
    static SystemGui* systemGui;

    bool isOpen;
    double time;
    double frameTime;
    Ptr<FactoryManager> factoryManager;
    Util::Array<Ptr<Window>> windows;
    Util::Dictionary<zString, Ptr<GuiLayer>> layer;
    Ptr<Tooltip> tooltip;
    Ptr<Window> modalWindow;
    Ptr<Element> focusElement;
    matrix44 guiMatrix;
    matrix44 invGuiMatrix;
    bool tooltipRequested;
    bool tooltipHasOwner;
    rectangle tooltipOwner;
    bool tooltipsEnabled;
    bool tooltipFading;
    double tooltipFadeTime;
    Ptr<GuiInputHandler> inputHandler;
    vector2 mousePosition;
    bool mouseOverSystemGui;
    vector2 mousePixelPosition;
    bool inputEnabled;
};
} // namespace UI
