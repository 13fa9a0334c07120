//------------------------------------------------------------------------------
//  zguicheckbutton.cc
//------------------------------------------------------------------------------
#include "engine/gui/zguicheckbutton.h"

#include "engine/gui/zguiserver.h"
#include "engine/gui/zguiwindow.h"
#include "engine/kernel/zclasspackage.h"

// Turns mouse input into an on/off state and draws it. Mouse moves keep the hover flag current,
// and a press goes by that flag without testing its own position, so a move must have arrived
// before a press can count. Rendering just reads the state and the flag.
zImplementClass("zguicheckbutton", zGuiCheckButton, "zguitextlabel", nullptr)

//------------------------------------------------------------------------------
bool
zGuiCheckButton::Render()
{
    if (!this->shown)
    {
        return false;
    }
    zGuiServer* gui = zGuiServer::Instance();
    gui->DrawBrush(this->GetScreenSpaceRect(), this->ButtonBrush(this->state, this->mouseOver, gui->GetTime()));
    this->RenderText(this->state);
    return true;
}

bool
zGuiCheckButton::OnMouseMoved(const vector2& mousePos)
{
    if (!this->groupHighlight)
    {
        zGuiWindow* root = zGuiServer::Instance()->GetRootWindowPointer();
        zGuiWindow* top = root ? root->GetTopMostWindow() : 0;
        // Without a root or topmost window nothing blocks, and a button inside the modal window
        // itself still highlights.
        const bool blocked = top && top->IsModal() && top != this->GetOwnerWindow();
        this->mouseOver = !blocked && this->Inside(mousePos);
    }
    return zGuiWidget::OnMouseMoved(mousePos);
}

/**
    Reacts on the press: "Action" comes before "ButtonDown".
*/
bool
zGuiCheckButton::OnButtonDown(const vector2& mousePos)
{
    if (!this->shown || !this->mouseOver)
    {
        return false;
    }
    // Inverted before OnAction, so that whoever handles the action reads the new state.
    this->state = !this->state;
    this->OnAction();
    zGuiServer::Instance()->PlaySound("ButtonClick");
    zGuiWidget::OnButtonDown(mousePos);
    return true;
}
