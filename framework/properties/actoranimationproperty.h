#pragma once
//------------------------------------------------------------------------------
/**
    @class Properties::ActorAnimationProperty

    Picks an actor's base animation from the movement messages that reach
    its entity and asks the entity's graphics for it (GfxSetAnimation):
    "Idle" at activation and on MoveStop, on every MoveDirection "Laufen"
    (running) when the entity's "RelVelocity" is above 0.75, else "Gehen"
    (walking). Each request carries a random value and a random base time
    offset, both from the program's 15-bit generator divided by 32767.
    MoveSetVelocity and MoveTurn are taken and ignored: a new speed shows
    at the next MoveDirection, a turn keeps the animation.
*/
#include "engine/util/zstring.h"
#include "framework/game/property.h"

namespace Properties
{
class ActorAnimationProperty : public Game::Property
{
    FoundationDeclareClass(ActorAnimationProperty);
public:
    void SetupAcceptedMessages() override;
    void HandleMessage(Message::Msg* msg) override;
    /// live pool only
    int GetActiveEntityPools() const override;
    /// the base, then "Idle"
    void OnActivate() override;

    /// sends GfxSetAnimation with a fresh random value to the own entity
    virtual void RequestAnimation(const zString& baseAnim, const zString& overlayAnim, double baseAnimTimeOffset,
                                  bool stopOverlay, double fadeTime);

private:
    /// the requests of this property: no overlay, the table's fade time, a random offset
    void Request(const char* baseAnim);
};
} // namespace Properties

FoundationRegisterClass(Properties::ActorAnimationProperty);
