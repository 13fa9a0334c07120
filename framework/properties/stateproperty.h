#pragma once
//------------------------------------------------------------------------------
/**
    @class Properties::StateProperty

    Named states of an entity with exactly one active state, kept in the
    entity's "State" attribute. The states come from the state nodes of
    the entity's graphics resource (ConfigureStates, sent by the graphics
    side during activation): a node's name is the state's name; its
    attributes "osSound" (played on entering), "osTransitionTime" (how long
    it stays active as a transition state) and "osTransitions" (entries
    "transition>target" separated by ";") describe it.

    SwitchActiveState asks for a state; a transition from the active state
    to the target makes the transition state active at once and the target
    after the transition time (the trigger radius stays at 10000 meanwhile,
    so the entity stays active). Every change reaches the entity's other
    properties as InternalSwitchActiveState; a change that is no transition
    re-applies the base transform ("StateBaseTransform", taken from the
    entity's placement on its first load) through SetTransform.

    A request for a state that is not configured changes nothing; during a
    transition it leaves the transition running.
*/
#include "engine/mathlib/matrix44.h"
#include "engine/util/zstring.h"
#include "foundation/util/dictionary.h"
#include "framework/attr/attributedefinition.h"
#include "framework/game/property.h"

namespace Attr
{
extern const AttributeDefinition State;
extern const AttributeDefinition StateBaseTransform;
extern const AttributeDefinition StateBaseTransformSet;
} // namespace Attr

namespace Audio
{
class AudioEntity;
}

class zTransformNode;

namespace Properties
{
class StateProperty : public Game::Property
{
    FoundationDeclareClass(StateProperty);
public:
    StateProperty();

    void SetupAcceptedMessages() override;
    void HandleMessage(Message::Msg* msg) override;
    /// "State", "StateBaseTransform", "StateBaseTransformSet", then the base
    void SetupCategoryAttrs() override;
    /// begin frame
    void SetupCallbacks() override;
    /// stops the sound, then the base
    void OnDeactivate() override;
    /// takes the base transform and asks for the saved state
    void OnLoad() override;
    /// writes the target of a running transition, else the active state
    void OnSave() override;
    /// ends a due transition; the sound follows the entity while it plays
    void OnBeginFrame() override;

    /// adds a state from a state node (an earlier state of that name is kept)
    void AddState(zTransformNode* node);
    /// the request of SwitchActiveState
    void SwitchActiveState(const zString& stateName);
    /// true when a state of that name is configured
    bool HasState(const zString& stateName) const { return this->states.Contains(stateName); }
    const zString& GetActiveState() const { return this->activeState; }
    bool IsInTransition() const { return this->inTransition; }
    const zString& GetTargetState() const { return this->targetState; }

protected:
    ~StateProperty() override;

private:
    struct StateInfo
    {
        zString soundName;
        float transitionTime = 0.0f;
        /// target state to transition state
        Util::Dictionary<zString, zString> transitions;
    };

    void PlaySound(const zString& soundName);
    void StopSound();
    /// identity with the entity's position
    matrix44 SoundTransform() const;

    Util::Dictionary<zString, StateInfo> states;
    bool inTransition;
    zString activeState;
    zString targetState;
    double transitionStartTime;
    matrix44 baseTransform;
    float savedTriggerRadius;
    Ptr<Audio::AudioEntity> sound;
};
} // namespace Properties

FoundationRegisterClass(Properties::StateProperty);
