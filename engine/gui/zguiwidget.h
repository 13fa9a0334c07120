#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuiWidget

    The base of every widget of the system GUI, as far as the GUI server
    talks to it: the per-frame, drawing, input and show/hide operations,
    the shown flag (which the server keeps after each OnShow and OnHide it
    calls) and the background flag. The operations do nothing here; the
    widget classes give them their behaviour. Not a kernel class of its
    own yet: subclasses register under their kernel class names.

    @class zGuiWindow

    A top-level widget under a root window: its close request, modality
    and the ordering of its child windows.
*/
#include "engine/kernel/zroot.h"
#include "engine/mathlib/vector2.h"

class zGuiEvent;

class zGuiWidget : public zRoot
{
public:
    zGuiWidget() = default;

    /// draws the widget; false when nothing was drawn
    virtual bool Render() { return false; }
    virtual bool OnMouseMoved(const vector2& mousePos) { return false; }
    virtual bool OnButtonDown(const vector2& mousePos) { return false; }
    virtual bool OnButtonUp(const vector2& mousePos) { return false; }
    virtual bool OnRButtonDown(const vector2& mousePos) { return false; }
    virtual bool OnRButtonUp(const vector2& mousePos) { return false; }
    virtual bool OnChar(unsigned char chr) { return false; }
    virtual bool OnKeyDown(int key) { return false; }
    virtual void OnKeyUp(int key) {}
    virtual void OnShow() {}
    virtual void OnHide() {}
    virtual void OnFrame() {}
    /// a GUI event reaches a registered listener
    virtual void OnEvent(const zGuiEvent& event) {}
    /// another window became the top-most one
    virtual void OnDeactivate() {}
    /// whether the point (screen units) lies inside the widget
    virtual bool Inside(const vector2& mousePos) { return false; }

    bool IsShown() const { return this->shown; }
    void SetShown(bool b) { this->shown = b; }
    /// a background widget lies behind its siblings
    bool IsBackground() const { return this->background; }
    void SetBackground(bool b) { this->background = b; }

protected:
    ~zGuiWidget() override = default;

    bool shown = false;
    bool background = false;
};

class zGuiWindow : public zGuiWidget
{
public:
    zGuiWindow() = default;

    /// moves a child window to the end of the child list (drawn last, on top)
    virtual void BringToFront(zGuiWindow* window);
    /// the last shown child window, or null
    virtual zGuiWindow* GetTopMostWindow();
    virtual bool IsModal() const { return this->modal; }
    void SetModal(bool b) { this->modal = b; }
    /// the GUI server releases the window at its next Trigger
    virtual bool IsCloseRequested() const { return this->closeRequested; }
    void SetCloseRequested(bool b) { this->closeRequested = b; }

protected:
    ~zGuiWindow() override = default;

    bool modal = false;
    bool closeRequested = false;
};
