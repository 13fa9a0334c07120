#pragma once
//------------------------------------------------------------------------------
/**
    @class Properties::HvMoveProperty

    Moves a unit along a tile path, one leg to the neighbouring tile after
    the other (0.5 s of system time a leg, half speed over river tiles for
    all but base type 4), turning in place at 3 rad/s before a leg that
    points elsewhere; turns a unit on request. Plays the unit's looping
    move sound, shows the move effect under it and a hologram on a unit it
    passes, clears the move marks behind it, switches the graphics state
    between "river" and "normal", and at the end hands its tile to the
    strategy camera.

    A path of fewer than two tiles is refused: the unit stays where it is.
*/
#include "engine/mathlib/matrix44.h"
#include "engine/mathlib/vector3.h"
#include "engine/util/zstring.h"
#include "foundation/util/array.h"
#include "framework/game/property.h"

namespace Game
{
class HvUnit;
}
namespace Message
{
class UpdateTransform;
}

namespace Properties
{
class HvMoveProperty : public Game::Property
{
    FoundationDeclareClass(HvMoveProperty);
public:
    /// below this angle a leg is walked without turning first (pi/16)
    static constexpr float TurnThreshold = 0.19634955f;
    /// the system clock's frame time in seconds (0 while paused); tests set their own
    using Clock = double (*)();

    HvMoveProperty();
    void SetupAcceptedMessages() override;
    void HandleMessage(Message::Msg* msg) override;
    void SetupCallbacks() override;
    void OnLoad() override;
    void OnBeginFrame() override;

    /// the angle between two directions, 0 when undefined
    static float AngleBetween(const vector3& a, const vector3& b);
    static void SetClock(Clock clock);

    int GetLegIndex() const { return this->legIndex; }
    const Util::Array<int>& GetPath() const { return this->path; }
    float GetTurnSign() const { return this->turnSign; }

protected:
    ~HvMoveProperty() override;

private:
    void StartMove();
    void NextLeg();
    void WalkStep();
    void TurnStep();
    void ChooseTurnDirection();
    void ShowHologram();
    void ReversePath();
    void SetMoveTiles();
    void EndMove();
    void SwitchState(const char* state);
    bool ActiveStateIs(const char* state);
    bool OnRiver(const vector3& p) const;
    void SendTransform(const matrix44& m);
    void RemoveMoveEffect();
    Game::HvUnit* Unit() const;

    static Clock clock;

    Util::Array<int> path;
    int legIndex;
    vector3 position;
    vector3 legTarget;
    vector3 legVector;
    float remainingDistance;
    float remainingTurn;
    float turnSign;
    bool walkAfterTurn;
    bool turnBackAtNextTile;
    zString soundName;
    Ptr<Message::UpdateTransform> transformMsg;
    /// the running move effect's handle, 0 for none
    int moveEffect;
};
} // namespace Properties
FoundationRegisterClass(Properties::HvMoveProperty);
