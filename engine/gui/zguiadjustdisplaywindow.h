#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuiAdjustDisplayWindow

    The tool window "Display Adjustments" (kernel class
    "zguiadjustdisplaywindow", under "zguiclientwindow"): fifteen slider
    groups for the display's global variables (saturation, balance, HDR
    bloom, depth of field), the two fog layers and the fog cone, and nine
    check buttons for render switches. Showing reads the current values
    and writes nothing; a moved slider or a toggled switch writes its own
    value at once and nothing else, so a fog layer keeps the height and
    intensity that something else gave it.
*/
#include "engine/gui/zguiclientwindow.h"
#include "engine/mathlib/vector4.h"

class zGuiAdjustDisplayWindow : public zGuiClientWindow
{
public:
    enum
    {
        NumSliders = 15,
        NumSwitches = 9,
        NumVariables = 6,
    };

    zGuiAdjustDisplayWindow();

    void OnShow() override;
    void OnHide() override;
    void OnEvent(const zGuiEvent& event) override;
    void OnFrame() override;

    void FetchVariableHandles();
    void UpdateSlidersFromScene();
    void UpdateSwitchesFromScene();
    /// writes the slider whose value differs from the one last read or written
    void ApplySlider(int index);
    void ApplySwitch(int index);

    /// the child by table order: sliders 0..14, then switches
    zGuiWidget* GetChild(int index) const { return this->refChildren[index].get_unsafe(); }

protected:
    ~zGuiAdjustDisplayWindow() override;

    /// the slider's value now (x; a colour in all four)
    vector4 SliderValue(int index) const;

    zRef<zGuiWidget> refChildren[NumSliders + NumSwitches];
    int variableHandles[NumVariables];
    /// what each slider showed when it was last read or written
    vector4 known[NumSliders];
    bool knownSwitch[NumSwitches];
    /// the first frame after a show has passed: slider reports are the user's from now on
    bool settled;
};
