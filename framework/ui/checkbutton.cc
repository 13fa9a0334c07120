//------------------------------------------------------------------------------
//  checkbutton.cc
//------------------------------------------------------------------------------
#include "framework/ui/checkbutton.h"
#include "foundation/core/debug.h"
#include "engine/scene/ztransformnode.h"
#include "framework/ui/checkbuttongroup.h"

namespace UI
{
FoundationImplementClass(UI::CheckButton, UI::Button);

CheckButton::CheckButton()
{
}

CheckButton::~CheckButton()
{
}

//------------------------------------------------------------------------------
void
CheckButton::OnDestroy()
{
    this->LeaveGroup();
    Button::OnDestroy();
}

//------------------------------------------------------------------------------
void
CheckButton::OnFrame()
{
    Label::OnFrame();
    if (!this->IsVisible())
    {
        return;
    }
    if (!this->IsEnabled())
    {
        if (this->HasVisualNode(Disabled))
        {
            this->SetVisualState(Disabled);
            this->ShowDisabledCheck();
        }
    }
    else if (this->pressed)
    {
        if (this->HasVisualNode(Pressed))
        {
            this->SetVisualState(Pressed);
        }
    }
    else if (this->mouseOver && this->HasVisualNode(MouseOver))
    {
        this->SetVisualState(MouseOver);
        if (this->playMouseOverSound && !this->mouseOverSoundPlayed)
        {
            this->PlayMouseOverSound();
            this->mouseOverSoundPlayed = true;
        }
    }
    else if (this->HasVisualNode(Normal))
    {
        this->SetVisualState(Normal);
    }
}

//------------------------------------------------------------------------------
/**
    A disabled button that is checked must still read as checked: the
    Disabled node's child "checked", where the layout has one, is shown in
    place of the node's other children while the button is checked.
*/
void
CheckButton::ShowDisabledCheck()
{
    zTransformNode* disabled = this->visualNodes[Disabled].get_unsafe();
    zRoot* checkedLook = disabled ? disabled->Find("checked") : 0;
    if (!checkedLook || !checkedLook->IsA(this->transformNodeClass))
    {
        return;
    }
    bool changed = false;
    for (zRoot* c = disabled->GetHead(); c; c = c->GetSucc())
    {
        if (c->IsA(this->transformNodeClass))
        {
            zTransformNode* t = (zTransformNode*)c;
            const bool show = (c == checkedLook) == this->pressed;
            changed |= show != t->IsActive();
            t->SetActive(show);
        }
    }
    if (changed)
    {
        this->SetDirty();
    }
}

//------------------------------------------------------------------------------
bool
CheckButton::OnLeftButtonDown(const vector2& p)
{
    if (this->IsVisible() && this->IsEnabled() && this->Inside(p))
    {
        this->pressed = !this->pressed;
        this->SetFocus();
        if (this->group.isvalid())
        {
            this->group->ApplyCheck(this);
        }
    }
    return false;
}

bool
CheckButton::OnLeftButtonUp(const vector2& p)
{
    if (this->IsVisible() && this->IsEnabled() && (this->HasFocus() || this->Inside(p)))
    {
        Ptr<Element> self = this;
        this->PutEvent(this->eventName);
        this->ReleaseFocus();
        return true;
    }
    return false;
}

//------------------------------------------------------------------------------
void
CheckButton::SetGroup(CheckButtonGroup* g)
{
    if (this->group.isvalid() && this->group.get() != g)
    {
        this->group->UnregisterCheckButton(this);
    }
    this->pressed = false;
    this->group = g;
}

void
CheckButton::LeaveGroup()
{
    if (this->group.isvalid())
    {
        Ptr<CheckButtonGroup> g = this->group;
        this->group = 0;
        g->UnregisterCheckButton(this);
    }
}

//------------------------------------------------------------------------------
/**
    A copy made inside a group that was cloned as a whole already belongs
    to the new group (its creation found it there) and stays in it, so the
    source group keeps its own members. A copy without a group joins the
    group it was put into, or else this button's group.
*/
void
CheckButton::CopyFrom(Element* target)
{
    Element::CopyFrom(target);
    z_assert(target->IsA(UI::CheckButton::RTTI));
    CheckButton* cb = (CheckButton*)target;
    if (cb->HasGroup())
    {
        cb->pressed = this->pressed;
        return;
    }
    Element* targetParent = cb->GetParent();
    CheckButtonGroup* g = this->group.get_unsafe();
    if (targetParent && targetParent->IsA(UI::CheckButtonGroup::RTTI))
    {
        g = (CheckButtonGroup*)targetParent;
    }
    cb->pressed = this->pressed;
    if (g)
    {
        // joining unchecks: a group keeps one checked member
        g->AddCheckButton(cb);
    }
}
} // namespace UI
