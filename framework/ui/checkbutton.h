#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::CheckButton

    A button that stays checked or unchecked: each press inside flips it
    and the Pressed visual shows while it is checked. The checked state is
    the button's pressed flag. A member of a check-button group obeys the
    group's radio rule.
*/
#include "framework/ui/button.h"

namespace UI
{
class CheckButtonGroup;

class CheckButton : public Button
{
    FoundationDeclareClass(CheckButton);
public:
    CheckButton();

    /// leaves the group, then the button's OnDestroy
    void OnDestroy() override;
    /// the blink step and the visual state of the checked flag
    void OnFrame() override;
    /// flips the checked state; the group applies its rule
    bool OnLeftButtonDown(const vector2& p) override;
    /// sends the event after a press on the button or for a release over it
    bool OnLeftButtonUp(const vector2& p) override;
    /// the checked state; the copy joins the group of its parent, or else this button's group
    void CopyFrom(Element* target) override;

    bool IsChecked() const { return this->pressed; }
    /// does not inform the group
    void SetChecked(bool b) { this->pressed = b; }
    /// leaves another group and is unchecked
    void SetGroup(CheckButtonGroup* g);
    void LeaveGroup();
    CheckButtonGroup* GetGroup() const { return this->group.get_unsafe(); }
    bool HasGroup() const { return this->group.isvalid(); }

protected:
    ~CheckButton() override;
    /// the Disabled node shows its "checked" child exactly while the button is checked
    void ShowDisabledCheck();

    Ptr<CheckButtonGroup> group;
};
} // namespace UI
FoundationRegisterClass(UI::CheckButton);
