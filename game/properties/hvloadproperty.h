#pragma once
//------------------------------------------------------------------------------
/**
    @class Properties::HvLoadProperty

    Plays a unit (the cargo) entering a transporter, beamed off the map,
    and leaving it, beamed onto a tile. States: 0 idle, 1 start of
    entering, 2 shrinking into the beam, 3 beam into the transporter,
    4 start of unloading, 5 beam out of the transporter, 6 growing on the
    tile. The enter or unload command is recorded at the end.
    Entering a transporter that already carries a unit, and unloading an
    empty one, are refused before anything changes; a beam effect missing
    from the effect table counts with duration 0.
*/
#include "engine/mathlib/matrix44.h"
#include "engine/util/zstring.h"
#include "framework/game/property.h"

namespace Game
{
class HvUnit;
}

namespace Properties
{
class HvLoadProperty : public Game::Property
{
    FoundationDeclareClass(HvLoadProperty);
public:
    HvLoadProperty();
    void SetupAcceptedMessages() override;
    void HandleMessage(Message::Msg* msg) override;
    void SetupCallbacks() override;
    void OnLoad() override;
    void OnBeginFrame() override;

    int GetState() const { return this->state; }
    /// the game clock in seconds (tests set their own); null restores the game time source
    static void SetClock(double (*clock)());

protected:
    ~HvLoadProperty() override;

private:
    double StartEffect(const zString& name, const matrix44& transform);
    void SetScaled(float scale, const vector3& position);
    void SendTransform(const matrix44& m);
    void SendVisible(bool visible, bool marker);
    Game::HvUnit* Unit() const;

    static double (*clock)();

    Ptr<Game::HvUnit> transporter;
    int state;
    int unloadTile;
    matrix44 unloadTransform;
    double effectDuration;
    double effectStart;
};
} // namespace Properties
FoundationRegisterClass(Properties::HvLoadProperty);
