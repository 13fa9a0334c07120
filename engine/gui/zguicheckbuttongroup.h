#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuiCheckButtonGroup

    A widget whose children are check buttons, of which a click turns
    exactly the hovered one on and the others off (kernel class
    "zguicheckbuttongroup", registered under "zguicheckbutton"). The
    buttons inside do not toggle themselves and raise no "ButtonDown";
    the hovered one raises "Action", then the group does. The group draws
    nothing of its own.
*/
#include "engine/gui/zguiwidget.h"

class zGuiCheckButton;

class zGuiCheckButtonGroup : public zGuiWidget
{
public:
    zGuiCheckButtonGroup() = default;

    bool Render() override;
    bool OnMouseMoved(const vector2& mousePos) override;
    bool OnButtonDown(const vector2& mousePos) override;
    bool Inside(const vector2& mousePos) override;

    /// the child at the index on, the others off; an index that names no child is fatal
    void SetChecked(int index);
    /// the first child that is on, or -1
    int GetChecked() const;
    /// the text of the first child that is on, or ""
    const char* GetCheckedText() const;
    /// the child at the index, or null
    zGuiCheckButton* GetButton(int index) const;
    void RemoveButton(int index);
    void RemoveButtons();

protected:
    ~zGuiCheckButtonGroup() override = default;
};
