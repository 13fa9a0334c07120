//------------------------------------------------------------------------------
//  checkbuttongroup.cc
//------------------------------------------------------------------------------
#include "framework/ui/checkbuttongroup.h"
#include "engine/scene/ztransformnode.h"
#include "engine/util/zvariant.h"
#include "foundation/core/debug.h"
#include "framework/ui/checkbutton.h"

namespace UI
{
// Keeps check buttons under a radio rule. AddCheckButton links both sides, the button's group
// pointer and the member array here. A press flips the button's own flag first and then reaches
// ApplyCheck, which clears the other members or restores the flag. A button leaves through its
// LeaveGroup, which calls back into UnregisterCheckButton.
FoundationImplementClass(UI::CheckButtonGroup, UI::Frame);

CheckButtonGroup::CheckButtonGroup()
{
}

CheckButtonGroup::~CheckButtonGroup()
{
}

//------------------------------------------------------------------------------
void
CheckButtonGroup::OnCreate(Element* parent)
{
    Frame::OnCreate(parent);
    for (zRoot* child = this->gfxNode->GetHead(); child; child = child->GetSucc())
    {
        zSceneNode* node = (zSceneNode*)child;
        if (!IsTransformNode(node) || !node->HasAttr("osGui"))
        {
            continue;
        }
        if (NodeType(node) == "CheckButton")
        {
            Element* e = this->FindChildElement(node->GetName());
            if (e && e->IsA(UI::CheckButton::RTTI))
            {
                this->AddCheckButton((CheckButton*)e);
            }
        }
    }
    if (this->checkButtons.Size() > 0)
    {
        // Joining cleared the flags through SetGroup, so setting one is enough and ApplyCheck is
        // not needed.
        this->checkButtons[0]->SetChecked(true);
    }
}

//------------------------------------------------------------------------------
void
CheckButtonGroup::CopyFrom(Element* target)
{
    Frame::CopyFrom(target);
    z_assert(target->IsA(UI::CheckButtonGroup::RTTI));
}

//------------------------------------------------------------------------------
void
CheckButtonGroup::AddCheckButton(CheckButton* cb)
{
    z_assert(cb);
    if (this->checkButtons.FindIndex(cb) != InvalidIndex)
    {
        return;
    }
    // Must precede the Append: it takes the button out of a former group and unchecks it, so a
    // newcomer cannot become a second checked member.
    cb->SetGroup(this);
    this->checkButtons.Append(cb);
    cb->Reparent(this, cb->GetParent() != this);
}

void
CheckButtonGroup::OnStandInAttached(Element* standIn)
{
    if (standIn->IsA(CheckButton::RTTI))
    {
        this->AddCheckButton((CheckButton*)standIn);
        if (1 == this->checkButtons.Size())
        {
            this->checkButtons[0]->SetChecked(true);
        }
    }
}

void
CheckButtonGroup::UnregisterCheckButton(CheckButton* cb)
{
    // Drops the array entry alone. The button's group pointer is handled by the caller: LeaveGroup
    // clears it before this call, SetGroup overwrites it after.
    IndexT index = this->checkButtons.FindIndex(cb);
    z_assert_as(index != InvalidIndex, "index != InvalidIndex");
    this->checkButtons.EraseIndex(index);
}

void
CheckButtonGroup::RemoveCheckButton(CheckButton* cb)
{
    if (!this->IsPartOfGroup(cb))
    {
        return;
    }
    // Holds a reference through both steps, since leaving drops the one in the member array.
    Ptr<CheckButton> keep = cb;
    cb->LeaveGroup();
    this->RemoveChildElement(cb);
}

void
CheckButtonGroup::RemoveCheckButtonByName(const zString& n)
{
    for (IndexT i = 0; i < this->checkButtons.Size(); i++)
    {
        if (this->checkButtons[i]->GetName() == n)
        {
            this->checkButtons[i]->LeaveGroup();
            // Leaving has erased entry i from the array being walked, so the loop must end here.
            return;
        }
    }
}

//------------------------------------------------------------------------------
void
CheckButtonGroup::SetCheckedIndex(int index)
{
    z_assert_as(index >= 0 && index < this->checkButtons.Size(), "index >= 0 && index < this->checkButtons.Size()");
    CheckButton* cb = this->checkButtons[index].get();
    cb->SetChecked(true);
    this->ApplyCheck(cb);
}

void
CheckButtonGroup::SetCheckedButton(CheckButton* cb)
{
    z_assert(cb);
    z_assert_as(this->checkButtons.FindIndex(cb) != InvalidIndex, "index != InvalidIndex");
    // Set before ApplyCheck, which reads the flag: with A checked and B still unchecked,
    // ApplyCheck(B) would take its else branch and leave both checked.
    cb->SetChecked(true);
    this->ApplyCheck(cb);
}

int
CheckButtonGroup::GetCheckedIndex() const
{
    IndexT index = InvalidIndex;
    for (IndexT i = 0; i < this->checkButtons.Size(); i++)
    {
        if (this->checkButtons[i]->IsChecked())
        {
            index = i;
            break;
        }
    }
    z_assert_as(index != InvalidIndex, "index != InvalidIndex");
    return index;
}

CheckButton*
CheckButtonGroup::GetCheckedButton() const
{
    return this->checkButtons[this->GetCheckedIndex()].get();
}

bool
CheckButtonGroup::IsPartOfGroup(CheckButton* cb) const
{
    return this->checkButtons.Size() > 0 && this->checkButtons.FindIndex(cb) != InvalidIndex;
}

//------------------------------------------------------------------------------
void
CheckButtonGroup::ApplyCheck(CheckButton* cb)
{
    z_assert_as(this->IsPartOfGroup(cb), "this->IsPartOfGroup(cb)");
    // The flag already holds the new state. Pressing B while A is checked arrives with B true, and
    // A is cleared; pressing A again arrives with A false, and the else branch turns it back on.
    if (cb->IsChecked())
    {
        for (IndexT i = 0; i < this->checkButtons.Size(); i++)
        {
            if (this->checkButtons[i].get() != cb)
            {
                this->checkButtons[i]->SetChecked(false);
            }
        }
    }
    else
    {
        cb->SetChecked(true);
    }
}
} // namespace UI
