#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::CheckButtonGroup

    A frame whose check buttons form a radio group: after creation the
    first member is checked, checking a member unchecks the others and a
    checked member stays checked when it is pressed again. The members are
    the "CheckButton" children of its node plus buttons added later.
*/
#include "framework/ui/frame.h"

namespace UI
{
class CheckButton;

class CheckButtonGroup : public Frame
{
    FoundationDeclareClass(CheckButtonGroup);
public:
    CheckButtonGroup();

    /// the element's creation, then the "CheckButton" children join; the first is checked
    void OnCreate(Element* parent) override;
    void CopyFrom(Element* target) override;

    /// joins the button (moving it under the group when it is elsewhere)
    void AddCheckButton(CheckButton* cb);
    /// a stand-in check button joins the group (checked when it is the first)
    void OnStandInAttached(Element* standIn) override;
    /// forgets a member
    void UnregisterCheckButton(CheckButton* cb);
    /// a member leaves and is destroyed
    void RemoveCheckButton(CheckButton* cb);
    /// the first member of that element name leaves; the element stays
    void RemoveCheckButtonByName(const zString& name);
    void SetCheckedIndex(int index);
    void SetCheckedButton(CheckButton* cb);
    /// the first checked member; fatal when none is
    int GetCheckedIndex() const;
    CheckButton* GetCheckedButton() const;
    bool IsPartOfGroup(CheckButton* cb) const;
    /// the radio rule after a member's checked state changed
    void ApplyCheck(CheckButton* cb);
    const Util::Array<Ptr<CheckButton>>& GetCheckButtons() const { return this->checkButtons; }

protected:
    ~CheckButtonGroup() override;

    Util::Array<Ptr<CheckButton>> checkButtons;
};
} // namespace UI
FoundationRegisterClass(UI::CheckButtonGroup);
