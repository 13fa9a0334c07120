#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuiWindow

    The top-level widget of the system GUI (kernel class "zguiwindow", no
    script commands). The GUI server's root windows are plain windows whose
    children are windows; the last shown child window is on top and
    becomes active by itself. A window routes a left press to its top-most
    child window, or brings the child window under the point to the front
    first; a modal top-most window swallows presses elsewhere. It fades in
    after showing and out after Close, then sets its close request (the GUI
    server releases it) and runs its close command; Escape runs its escape
    command when nothing else took the key.

    Everything a window's children draw is tinted and faded with the
    window colour. A window starts hidden.
*/
#include "engine/gui/zguiwidget.h"
#include "engine/mathlib/vector4.h"

class zGuiWindow : public zGuiWidget
{
public:
    zGuiWindow();

    /// moves a child window to the end of the child list and activates it; nothing for a background window
    virtual void BringToFront(zGuiWindow* window);
    /// the last shown child window, or null
    virtual zGuiWindow* GetTopMostWindow();
    /// the window colour of this frame: skin colour, faded alpha
    virtual void UpdateColor();

    bool Render() override;
    bool OnMouseMoved(const vector2& mousePos) override;
    bool OnButtonDown(const vector2& mousePos) override;
    bool OnButtonUp(const vector2& mousePos) override;
    bool OnRButtonDown(const vector2& mousePos) override;
    bool OnRButtonUp(const vector2& mousePos) override;
    void OnChar(unsigned char chr) override;
    bool OnKeyDown(int key) override;
    void OnKeyUp(int key) override;
    void OnShow() override;
    void OnFrame() override;

    /// starts the fade-out; a second call does nothing
    void Close();
    bool IsClosing() const { return this->closing; }
    void SetModal(bool b) { this->modal = b; }
    bool IsModal() const { return this->modal; }
    /// the GUI server hides and releases the window at its next Trigger
    void SetCloseRequested(bool b) { this->closeRequested = b; }
    bool IsCloseRequested() const { return this->closeRequested; }
    void SetFadeInTime(double t) { this->fadeInTime = t; }
    double GetFadeInTime() const { return this->fadeInTime; }
    void SetFadeOutTime(double t) { this->fadeOutTime = t; }
    double GetFadeOutTime() const { return this->fadeOutTime; }
    void SetCloseCommand(const char* cmd) { this->closeCmd = cmd ? cmd : ""; }
    void SetEscapeCommand(const char* cmd) { this->escapeCmd = cmd ? cmd : ""; }
    const vector4& GetWindowColor() const { return this->windowColor; }

protected:
    ~zGuiWindow() override;

    zString closeCmd;
    zString escapeCmd;
    bool modal;
    bool closeRequested;
    bool closing;
    bool justShown;
    double fadeInTime;
    double fadeOutTime;
    double fadeInStart;
    double fadeOutStart;
    vector4 windowColor;
};
