#pragma once
//------------------------------------------------------------------------------
/**
    @class Properties::HvAttackProperty

    Plays one attack of a unit: the attacker turns to its target, fires (a
    direct shot, or for "J" and "K" a shell or rocket flying a 60-step arc
    topped at height 20.0), the target is hit, the damage counts down in
    the attack overlays, the target strikes back when it can, a destroyed
    target explodes, shakes the camera and is hidden. The attack command is
    recorded only at the end of the whole sequence. States:
    0 idle, 1 turning, 2 direct shot, 3 hit, 4 waiting for the strike-back,
    5 projectile flying, 6 finishing, 7 removing a destroyed target,
    8 target exploding.
    The target is held while a sequence runs; an effect missing from the
    effect table is skipped.
*/
#include "engine/mathlib/matrix44.h"
#include "engine/mathlib/vector3.h"
#include "framework/game/property.h"
#include "game/managers/render/hvrangegrid.h"

namespace Game
{
class HvUnit;
}

namespace Properties
{
class HvAttackProperty : public Game::Property
{
    FoundationDeclareClass(HvAttackProperty);
public:
    /// the clocks the sequence runs on (tests set their own)
    struct Clocks
    {
        double (*gameTime)();
        double (*gameFrameTime)();
        double (*systemFrameTime)();
    };

    HvAttackProperty();
    void SetupAcceptedMessages() override;
    void HandleMessage(Message::Msg* msg) override;
    void SetupCallbacks() override;
    void OnLoad() override;
    void OnBeginFrame() override;

    int GetState() const { return this->state; }
    int GetLastProjectileStep() const { return this->lastProjectileStep; }
    /// the quadratic arc point of step s of 60
    vector3 GetArcPoint(int step) const;
    /// null restores the game and system time sources
    static void SetClocks(const Clocks* clocks);

protected:
    ~HvAttackProperty() override;

private:
    void TurnTowards(Game::HvUnit* unit, Game::HvUnit* other, bool attacker);
    void Fire();
    void Impact();
    void PlayAttackSound();
    bool CheckCounterAttack();
    void EndAttack(bool record);
    void SwitchState(Game::HvUnit* unit, const char* state);
    Game::HvUnit* Unit() const;

    static Clocks clocks;

    Ptr<Game::HvUnit> target;
    int state;
    float projectileCounter;
    float delay;
    bool counterAttack;
    bool hitHandled;
    bool attackSoundPlayed;
    bool recordAtEnd;
    double fireTime;
    double waitAfterFire;
    HvRangeGrid rangeGrid;
    vector3 direction;
    vector3 otherPosition;
    vector3 ownPosition;
    vector3 arc[3];
    int projectileEffect;
    int lastProjectileStep;
    matrix44 projectileTransform;
};
} // namespace Properties
FoundationRegisterClass(Properties::HvAttackProperty);
