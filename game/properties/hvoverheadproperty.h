#pragma once
//------------------------------------------------------------------------------
/**
    @class Properties::HvOverheadProperty

    The damage number over a unit: HvSetDamageMessage shows the value above
    the unit in its owner's colour (blue for owner 1, red otherwise), rising
    at 5 units per second and fading out over 2 s of game time; a new number
    replaces a shown one and starts its time again. The label comes from the
    GUI manager's overhead window when the property is activated and is
    kept for the unit's life; KillOverheadLabel takes it away for good.
    Without the overhead window the numbers are not shown.
*/
#include "framework/game/property.h"

namespace UI
{
class OverHeadTextLabel;
}

namespace Properties
{
class HvOverheadProperty : public Game::Property
{
    FoundationDeclareClass(HvOverheadProperty);
public:
    static constexpr int FontHeight = 24;
    static constexpr double DisplayTime = 2.0;
    static constexpr float RiseSpeed = 5.0f;
    static constexpr float MaxCameraDistance = 200.0f;
    static constexpr int RenderPriority = -101;

    HvOverheadProperty();

    void SetupAcceptedMessages() override;
    void HandleMessage(Message::Msg* msg) override;
    /// the label from the overhead window, set up and hidden
    void OnActivate() override;
    /// lets go of the label (the window keeps it until it is removed)
    void OnDeactivate() override;

    /// the value over the unit in the owner's colour
    void ShowDamage(int damage);
    /// null before activation, after KillOverheadLabel and without the overhead window
    UI::OverHeadTextLabel* GetLabel() const { return this->label.get_unsafe(); }

protected:
    ~HvOverheadProperty() override;

private:
    void KillLabel();

    Ptr<UI::OverHeadTextLabel> label;
};
} // namespace Properties
FoundationRegisterClass(Properties::HvOverheadProperty);
