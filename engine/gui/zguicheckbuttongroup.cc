//------------------------------------------------------------------------------
//  zguicheckbuttongroup.cc
//------------------------------------------------------------------------------
#include "engine/gui/zguicheckbuttongroup.h"

#include <vector>

#include "engine/gui/zguicheckbutton.h"
#include "engine/kernel/zclasspackage.h"
#include "foundation/core/debug.h"

// Makes a set of child widgets act as one exclusive choice. Mouse moves go to the children, which
// update their hover flags; a press then reads those flags to decide which button is turned on. No
// selected index is stored: the queries scan the children's states in list order, so the children
// themselves hold the choice.
zImplementClass("zguicheckbuttongroup", zGuiCheckButtonGroup, "zguicheckbutton", nullptr)

namespace
{
/// a child that a layout put into the group need not be a check button
zGuiCheckButton*
AsCheckButton(zRoot* c)
{
    // Gives null for a child of another type. Such a child still takes up an index in SetChecked,
    // GetChecked and GetButton.
    return dynamic_cast<zGuiCheckButton*>(c);
}
} // namespace

//------------------------------------------------------------------------------
bool
zGuiCheckButtonGroup::Render()
{
    // the children only, not the check button's own face
    return zGuiWidget::Render();
}

bool
zGuiCheckButtonGroup::OnMouseMoved(const vector2& mousePos)
{
    bool any = false;
    for (zRoot* c = this->GetHead(); c; c = c->GetSucc())
    {
        // The |= does not short-circuit, so a child gets the move even after an earlier one
        // returned true; otherwise a button the mouse has just left could keep its hover flag.
        any |= static_cast<zGuiWidget*>(c)->OnMouseMoved(mousePos);
    }
    return any;
}

bool
zGuiCheckButtonGroup::Inside(const vector2& mousePos)
{
    if (!this->shown)
    {
        return false;
    }
    for (zRoot* c = this->GetHead(); c; c = c->GetSucc())
    {
        if (static_cast<zGuiWidget*>(c)->Inside(mousePos))
        {
            return true;
        }
    }
    return false;
}

/**
    The buttons' own press handling does not run: no toggle, no sound,
    no "ButtonDown" from them.
*/
bool
zGuiCheckButtonGroup::OnButtonDown(const vector2&)
{
    if (!this->shown)
    {
        return false;
    }
    // The first pass changes nothing, so a press over a gap or over another kind of child leaves
    // the current choice as it is.
    bool hovered = false;
    for (zRoot* c = this->GetHead(); c; c = c->GetSucc())
    {
        zGuiCheckButton* b = AsCheckButton(c);
        hovered |= b && b->GetMouseOver();
    }
    if (!hovered)
    {
        return false;
    }
    for (zRoot* c = this->GetHead(); c; c = c->GetSucc())
    {
        zGuiCheckButton* b = AsCheckButton(c);
        if (!b)
        {
            continue;
        }
        if (b->GetMouseOver())
        {
            b->SetState(true);
            // Buttons later in the list may still hold their old state at this point; the group's
            // own action after the loop comes when all of them are settled.
            b->OnAction();
        }
        else
        {
            b->SetState(false);
        }
    }
    this->OnAction();
    return true;
}

//------------------------------------------------------------------------------
void
zGuiCheckButtonGroup::SetChecked(int index)
{
    bool found = false;
    int i = 0;
    for (zRoot* c = this->GetHead(); c; c = c->GetSucc(), i++)
    {
        zGuiCheckButton* b = AsCheckButton(c);
        if (b)
        {
            b->SetState(i == index);
        }
        // With three buttons, index 1 gives off, on, off. An index of -1, or one that names
        // another kind of child, never counts as found and ends in the error below.
        found |= b && (i == index);
    }
    if (!found)
    {
        z_error("zGuiCheckButtonGroup: invalid check button index %d!", index);
    }
}

int
zGuiCheckButtonGroup::GetChecked() const
{
    int i = 0;
    for (zRoot* c = this->GetHead(); c; c = c->GetSucc(), i++)
    {
        const zGuiCheckButton* b = AsCheckButton(c);
        if (b && b->GetState())
        {
            return i;
        }
    }
    return -1;
}

const char*
zGuiCheckButtonGroup::GetCheckedText() const
{
    for (zRoot* c = this->GetHead(); c; c = c->GetSucc())
    {
        zGuiCheckButton* b = AsCheckButton(c);
        if (b && b->GetState())
        {
            const char* t = b->GetText();
            return t ? t : "";
        }
    }
    return "";
}

zGuiCheckButton*
zGuiCheckButtonGroup::GetButton(int index) const
{
    int i = 0;
    for (zRoot* c = this->GetHead(); c; c = c->GetSucc(), i++)
    {
        if (i == index)
        {
            return AsCheckButton(c);
        }
    }
    return 0;
}

void
zGuiCheckButtonGroup::RemoveButton(int index)
{
    zGuiCheckButton* b = this->GetButton(index);
    // Null for an index out of range or a child that is no check button; nothing is removed then.
    if (b)
    {
        b->Remove();
        b->Release();
    }
}

void
zGuiCheckButtonGroup::RemoveButtons()
{
    // The pointers are copied first, because a released child may be gone and its GetSucc could no
    // longer be used to go on.
    std::vector<zRoot*> children;
    for (zRoot* c = this->GetHead(); c; c = c->GetSucc())
    {
        children.push_back(c);
    }
    for (zRoot* c : children)
    {
        c->Release();
    }
}
