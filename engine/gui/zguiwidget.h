#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuiWidget

    The base of every element of the system GUI (kernel class
    "zguiwidget", no script commands). A widget is a named object in the
    object tree; its child widgets are its child objects, and the child
    order is both the drawing order and the order of event delivery.

    Its rectangle is relative to the parent's top-left corner, in screen
    units (0 to 1 across and down). It carries the shown, enabled, active,
    sticky and background flags, five command strings run through the GUI
    server, a tooltip, blinking, four brushes, the hit test and the
    conversion to screen space, and routes mouse, key, show, hide and
    per-frame calls down the tree: only enabled children get input; a left
    press visits the children from the last to the first and stops at the
    first that takes it.

    A widget starts shown and enabled (windows start hidden). Show and
    Hide call OnShow and OnHide and keep the flag; the GUI server does the
    same for the widgets it shows and hides itself.

    @class zGuiEventHandler

    Something that watches the events reaching one widget's OnEvent.
*/
#include "engine/gui/zguibrush.h"
#include "engine/kernel/zroot.h"
#include "engine/mathlib/vector2.h"
#include "engine/util/zstring.h"

class zClass;
class zGuiEvent;
class zGuiWindow;

class zGuiEventHandler
{
public:
    virtual ~zGuiEventHandler() {}
    virtual void HandleEvent(const zGuiEvent& event) = 0;
};

class zGuiWidget : public zRoot
{
public:
    zGuiWidget();

    // what the tree and the GUI server call
    virtual bool IsEnabled() const { return this->enabled; }
    /// when shown: the children's Render, true; draws nothing of its own
    virtual bool Render();
    virtual bool OnMouseMoved(const vector2& mousePos);
    /// true when a child took the press (the widget's own hit does not count)
    virtual bool OnButtonDown(const vector2& mousePos);
    virtual bool OnButtonUp(const vector2& mousePos);
    virtual bool OnRButtonDown(const vector2& mousePos);
    virtual bool OnRButtonUp(const vector2& mousePos);
    /// two presses inside the widget less than 0.2 s of GUI time apart
    virtual void OnDoubleClick(const vector2& mousePos);
    virtual void OnChar(unsigned char chr);
    /// true when a child handled the key
    virtual bool OnKeyDown(int key);
    virtual void OnKeyUp(int key);
    /// show command, "Show", then the shown children
    virtual void OnShow();
    /// hide command, then the shown children
    virtual void OnHide();
    /// tooltip, blink timeout, frame command, children
    virtual void OnFrame();
    /// action command, then "Action"
    virtual void OnAction();
    virtual void OnEnable();
    virtual void OnDisable();
    virtual void SetRect(const zGuiRect& rect) { this->rect = rect; }
    /// to the event handler when one is set
    virtual void OnEvent(const zGuiEvent& event);
    /// sets the active flag of the whole subtree
    virtual void OnActivate();
    virtual void OnDeactivate();
    /// the point (screen units) lies in the screen rectangle less the click border, edges included
    virtual bool Inside(const vector2& mousePos);
    /// a rectangle relative to this widget's top-left, in screen space
    virtual zGuiRect RectToScreenSpace(const zGuiRect& r) const;
    virtual zGuiRect GetScreenSpaceRect() const;

    /// OnShow, then the flag; nothing when shown
    void Show();
    /// OnHide while still shown, then the flag; nothing when hidden
    void Hide();
    bool IsShown() const { return this->shown; }
    /// the flag alone (the GUI server keeps it after its own OnShow and OnHide)
    void SetShown(bool b) { this->shown = b; }
    /// clears the enabled flag, then OnDisable
    void Disable();
    const zGuiRect& GetRect() const { return this->rect; }

    void SetTooltip(const char* str);
    const char* GetTooltip() const { return this->tooltip.Get(); }
    void SetDefaultBrush(const char* name) { this->defaultBrush.SetName(name); }
    void SetPressedBrush(const char* name) { this->pressedBrush.SetName(name); }
    void SetHighlightBrush(const char* name) { this->highlightBrush.SetName(name); }
    void SetDisabledBrush(const char* name) { this->disabledBrush.SetName(name); }
    /// null when the default brush has no name
    const char* GetDefaultBrush() const;
    void SetMinSize(const vector2& s) { this->minSize = s; }
    const vector2& GetMinSize() const { return this->minSize; }
    void SetMaxSize(const vector2& s) { this->maxSize = s; }
    const vector2& GetMaxSize() const { return this->maxSize; }
    void SetClickBorder(const vector2& b) { this->clickBorder = b; }
    /// a pressed button stays pressed while the mouse is outside it
    void SetStickyMouse(bool b) { this->sticky = b; }
    bool GetStickyMouse() const { return this->sticky; }
    bool IsActive() const { return this->active; }
    /// a background widget never reports a hit and lies behind its siblings
    void SetBackground(bool b) { this->background = b; }
    bool IsBackground() const { return this->background; }
    /// timeout in seconds of GUI time, 0 for none; the start is the GUI time now
    void SetBlinking(bool on, double timeout);
    bool IsBlinking() const { return this->blinking; }
    void SetBlinkPeriod(double seconds) { this->blinkPeriod = seconds; }
    double GetBlinkPeriod() const { return this->blinkPeriod; }
    void SetEventHandler(zGuiEventHandler* handler) { this->eventHandler = handler; }

    void SetActionCommand(const char* cmd) { this->actionCmd = cmd ? cmd : ""; }
    void SetShowCommand(const char* cmd) { this->showCmd = cmd ? cmd : ""; }
    void SetHideCommand(const char* cmd) { this->hideCmd = cmd ? cmd : ""; }
    void SetFrameCommand(const char* cmd) { this->frameCmd = cmd ? cmd : ""; }
    void SetButtonDownCommand(const char* cmd) { this->buttonDownCmd = cmd ? cmd : ""; }

    /// this widget when it is a window, else the nearest window above it; null when none
    zGuiWindow* GetOwnerWindow() const;

protected:
    ~zGuiWidget() override;

    /// the object is a widget (its class is "zguiwidget" or derives from it)
    static bool IsWidget(const zRoot* obj);
    /// the object is a window
    static bool IsWindow(const zRoot* obj);
    /// puts an event of this widget to the GUI server
    void PutEvent(int type);
    /// the brush a label draws: disabled, the bright half of a blink, or default
    zGuiBrush& LabelBrush(double guiTime);
    /// the brush a button draws: disabled, pressed, highlighted, blink or default
    zGuiBrush& ButtonBrush(bool pressed, bool mouseOver, double guiTime);
    /// the GUI time is in the bright half of the blink period
    bool InBlinkHighlight(double guiTime) const;

    static zClass* widgetClass;
    static zClass* windowClass;

    zString actionCmd;
    zString showCmd;
    zString hideCmd;
    zString frameCmd;
    zString buttonDownCmd;
    zString tooltip;
    double lastButtonDownTime;
    double tooltipHoverStart;
    zGuiEventHandler* eventHandler;
    bool shown;
    bool enabled;
    bool sticky;
    bool active;
    bool background;
    bool tooltipHovering;
    zGuiRect rect;
    vector2 clickBorder;
    vector2 minSize;
    vector2 maxSize;
    bool blinking;
    double blinkStart;
    double blinkTimeout;
    double blinkPeriod;
    zGuiBrush defaultBrush;
    zGuiBrush pressedBrush;
    zGuiBrush highlightBrush;
    zGuiBrush disabledBrush;
};
