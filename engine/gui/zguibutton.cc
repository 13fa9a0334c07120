//------------------------------------------------------------------------------
//  zguibutton.cc
//------------------------------------------------------------------------------
#include "engine/gui/zguibutton.h"

#include "engine/gui/zguiserver.h"
#include "engine/gui/zguiwindow.h"
#include "engine/kernel/zclasspackage.h"

// Implements a plain button and a text button that share one press logic, kept in free functions
// that work on each class's own mouseOver and pressed flags. A press inside the button sets both
// flags, the per-frame check may cancel them, and a release fires OnAction only if the press is
// still standing. Rendering picks the brush from the same two flags.
zImplementClass("zguibutton", zGuiButton, "zguiwidget", nullptr)
zImplementClass("zguitextbutton", zGuiTextButton, "zguitextlabel", nullptr)

namespace
{
/// the state machine both buttons share, on their own two flags
void
ButtonFrame(zGuiWidget* button, bool& mouseOver, bool& pressed)
{
    zGuiServer* gui = zGuiServer::Instance();
    zGuiWindow* root = gui->GetRootWindowPointer();
    zGuiWindow* top = root ? root->GetTopMostWindow() : 0;
    // A modal window on top takes hover and press away from buttons of other windows, so a press
    // begun before it opened can no longer fire.
    if (top && top->IsModal() && top != button->GetOwnerWindow())
    {
        mouseOver = false;
        pressed = false;
    }
    else if (button->Inside(gui->GetMousePos()))
    {
        // Only the hover is set here; pressed stays as it was, so a held press survives from frame
        // to frame.
        mouseOver = true;
    }
    else if (!button->GetStickyMouse())
    {
        // Leaving the button cancels the press, so a release outside does nothing; with sticky
        // mouse both flags are kept instead.
        mouseOver = false;
        pressed = false;
    }
}

bool
ButtonDown(zGuiWidget* button, const vector2& mousePos, bool& mouseOver, bool& pressed)
{
    zGuiWindow* owner = button->GetOwnerWindow();
    if (!button->Inside(mousePos) || !owner || !owner->IsActive())
    {
        return false;
    }
    mouseOver = true;
    pressed = true;
    zGuiServer::Instance()->PlaySound("ButtonClick");
    // The qualified call bypasses virtual dispatch; a virtual one would come back through the
    // button's own OnButtonDown without end.
    button->zGuiWidget::OnButtonDown(mousePos);
    return true;
}

/// a release counts only after a press that the button took
bool
ButtonUp(zGuiWidget* button, const vector2& mousePos, bool& mouseOver, bool& pressed)
{
    if (pressed)
    {
        // Both flags are cleared before OnAction, so the action sees the button at rest, and
        // neither flag is touched after it.
        pressed = false;
        mouseOver = false;
        button->zGuiWidget::OnButtonUp(mousePos);
        button->OnAction();
    }
    return true;
}
} // namespace

//------------------------------------------------------------------------------
zGuiBrush&
zGuiButton::GetCurrentBrush()
{
    return this->ButtonBrush(this->pressed, this->mouseOver, zGuiServer::Instance()->GetTime());
}

bool
zGuiButton::Render()
{
    if (!this->shown)
    {
        return false;
    }
    zGuiServer::Instance()->DrawBrush(this->GetScreenSpaceRect(), this->GetCurrentBrush());
    return true;
}

bool
zGuiButton::OnButtonDown(const vector2& mousePos)
{
    return ButtonDown(this, mousePos, this->mouseOver, this->pressed);
}

bool
zGuiButton::OnButtonUp(const vector2& mousePos)
{
    return ButtonUp(this, mousePos, this->mouseOver, this->pressed);
}

void
zGuiButton::OnFrame()
{
    ButtonFrame(this, this->mouseOver, this->pressed);
    zGuiWidget::OnFrame();
}

//------------------------------------------------------------------------------
zGuiBrush&
zGuiTextButton::GetCurrentBrush()
{
    return this->ButtonBrush(this->pressed, this->mouseOver, zGuiServer::Instance()->GetTime());
}

bool
zGuiTextButton::Render()
{
    if (!this->shown)
    {
        return false;
    }
    zGuiServer::Instance()->DrawBrush(this->GetScreenSpaceRect(), this->GetCurrentBrush());
    // Drawn after the brush so that the text lies on top of it.
    this->RenderText(this->pressed);
    return true;
}

bool
zGuiTextButton::OnButtonDown(const vector2& mousePos)
{
    return ButtonDown(this, mousePos, this->mouseOver, this->pressed);
}

bool
zGuiTextButton::OnButtonUp(const vector2& mousePos)
{
    return ButtonUp(this, mousePos, this->mouseOver, this->pressed);
}

void
zGuiTextButton::OnFrame()
{
    ButtonFrame(this, this->mouseOver, this->pressed);
    zGuiWidget::OnFrame();
}
