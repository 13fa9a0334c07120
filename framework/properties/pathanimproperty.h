#pragma once
//------------------------------------------------------------------------------
/**
    @class Properties::PathAnimProperty
    Moves its entity along a recorded path: an engine memory animation
    whose curve 0 is the position and curve 1 the rotation (a quaternion)
    over time. Each frame before movement, while "AnimPlaying" is set, it
    samples the curves at the current time, sends the transform to its
    entity as an UpdateTransform (on top of the activation transform when
    "AnimRelative" is set) and advances by the game clock's frame time.
    Past the end a looping animation ("AnimLoop") wraps around, another
    one stops. An animation named by "AnimPath" loads and plays at
    activation; AnimUpdate loads another one, AnimPlay, AnimStop and
    AnimRewind control a loaded one.

    An animation that does not load (the name may come from a remote
    tool) is reported and leaves the property without animation. An
    animation of duration 0 stays at its start.

    At start the property takes the size of the entity's graphics: when
    their box spans 100 units or more, that becomes the entity's trigger
    radius, so large animated objects stay active along their whole path.
*/
#include "engine/kernel/zref.h"
#include "engine/mathlib/matrix44.h"
#include "framework/attr/attributedefinition.h"
#include "framework/game/property.h"

class zAnimation;

namespace Attr
{
extern const AttributeDefinition AnimPath;
extern const AttributeDefinition AnimRelative;
extern const AttributeDefinition AnimLoop;
extern const AttributeDefinition AnimPlaying;
} // namespace Attr

namespace Properties
{
class PathAnimProperty : public Game::Property
{
    FoundationDeclareClass(PathAnimProperty);
public:
    PathAnimProperty();

    /// live pool only
    int GetActiveEntityPools() const override;
    /// the base, then "AnimPath", "AnimRelative", "AnimLoop", "AnimPlaying"
    void SetupCategoryAttrs() override;
    /// the move-before callback
    void SetupCallbacks() override;
    /// keeps the transform; loads, rewinds and plays "AnimPath" when set
    void OnActivate() override;
    /// the trigger radius from the graphics' size
    void OnStart() override;
    /// unloads the animation, then the base
    void OnDeactivate() override;
    /// one frame of the animation while it plays
    void OnMoveBefore() override;
    void SetupAcceptedMessages() override;
    /// AnimPlay, AnimStop, AnimRewind, AnimUpdate
    void HandleMessage(Message::Msg* msg) override;

    /// loads an animation; false (with a message) when it does not load
    bool LoadAnimation(const zString& path);
    /// releases the animation, if any
    void UnloadAnimation();
    bool HasAnimation() const { return this->refAnimation.isvalid(); }
    /// "AnimPlaying" true
    void Play();
    /// "AnimPlaying" false
    void Stop();
    /// back to time 0 and one UpdateAnimation
    void Rewind();
    /// samples and sends one frame, then advances by the frame time
    void UpdateAnimation();

    /// seconds into the animation
    double GetCurrentTime() const { return this->curTime; }
    void SetCurrentTime(double t) { this->curTime = t; }
    /// the end of the longest curve group, seconds
    double GetDuration() const { return this->duration; }

protected:
    ~PathAnimProperty() override;

    zRef<zAnimation> refAnimation;
    matrix44 initialTransform;
    double curTime;
    double duration;
};
} // namespace Properties

FoundationRegisterClass(Properties::PathAnimProperty);
