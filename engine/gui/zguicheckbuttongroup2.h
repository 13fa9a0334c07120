#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuiCheckButtonGroup2

    A row of check buttons, one per option text, of which the selected one
    is on (kernel class "zguicheckbuttongroup2", under "zguiformlayout").
    The buttons "Button0", "Button1", ... are made on the first show and
    found again by name on later shows; they sit side by side with a gap
    of `spacing`, all of the size of the first normal brush ("button_n"
    by default), and the group is exactly as large as the row. A click on
    any button selects it and raises the group's "Action", also when it
    was selected already.
*/
#include "engine/gui/zguiformlayout.h"

class zGuiCheckButton;

class zGuiCheckButtonGroup2 : public zGuiFormLayout
{
public:
    zGuiCheckButtonGroup2();

    bool OnMouseMoved(const vector2& mousePos) override;
    void OnShow() override;
    void OnHide() override;
    void OnEvent(const zGuiEvent& event) override;

    /// selects the option and updates the buttons
    virtual void SetSelection(int index);
    /// the buttons take it at the next show
    virtual void SetFont(const char* name);
    /// every button off and group-highlighted, then the selected one on
    virtual void UpdateButtons();

    int GetSelection() const { return this->selection; }
    const char* GetFont() const { return this->fontName.Get(); }
    void AddOption(const char* text);
    /// per option, in option order; used when not empty
    void AddTooltip(const char* text);
    /// per option, in option order; used when not empty
    void AddBrushes(const char* normal, const char* pressed, const char* highlight);
    /// options, tooltips and brushes
    void ClearOptions();
    int GetNumOptions() const { return this->options.Size(); }
    void SetSpacing(float s) { this->spacing = s; }
    float GetSpacing() const { return this->spacing; }
    /// the buttons of the last show; null for an index without one
    zGuiCheckButton* GetButton(int index) const;
    int GetNumButtons() const { return this->refButtons.Size(); }

protected:
    ~zGuiCheckButtonGroup2() override;

    int selection;
    zString fontName;
    Util::Array<zString> options;
    Util::Array<zString> tooltips;
    Util::Array<zRef<zGuiCheckButton>> refButtons;
    float spacing;
    Util::Array<zString> normalBrushes;
    Util::Array<zString> pressedBrushes;
    Util::Array<zString> highlightBrushes;
};
