//------------------------------------------------------------------------------
//  stateproperty.cc
//------------------------------------------------------------------------------
#include "framework/properties/stateproperty.h"
#include "engine/scene/ztransformnode.h"
#include "framework/audio/audioentity.h"
#include "framework/audio/audioserver.h"
#include "framework/game/entity.h"
#include "framework/game/time/timesource.h"
#include "framework/managers/categorymanager.h"
#include "framework/message/entitymessages.h"

namespace Attr
{
// Runs a machine of named states for a game entity, with optional timed transition states between
// them. AddState fills the table from ConfigureStates; OnLoad then sends the saved name as
// SwitchActiveState, which enters either the requested state or the transition state leading to
// it. While a transition runs, OnBeginFrame watches the clock and sends a second switch for
// targetState. A live entity entering a state updates Attr::State, plays or stops a sound and
// sends InternalSwitchActiveState. The table must be filled before OnLoad, because a live entity
// cannot enter a state that is not in it.
const AttributeDefinition State("State", ReadOnly, "", NameForm);
const AttributeDefinition StateBaseTransform("StateBaseTransform", ReadOnly, matrix44());
const AttributeDefinition StateBaseTransformSet("StateBaseTransformSet", ReadOnly, false);
} // namespace Attr

namespace Properties
{
FoundationImplementClass(Properties::StateProperty, Game::Property);

namespace
{
/// the trigger radius that keeps a transitioning entity active anywhere
const float TransitionTriggerRadius = 10000.0f;

double
Now()
{
    return Game::GameTimeSource::Instance()->GetTime();
}
} // namespace

//------------------------------------------------------------------------------
StateProperty::StateProperty() :
    inTransition(false),
    transitionStartTime(0.0),
    savedTriggerRadius(0.0f)
{
}

StateProperty::~StateProperty()
{
}

//------------------------------------------------------------------------------
void
StateProperty::SetupAcceptedMessages()
{
    this->RegisterMessage(Message::SwitchActiveState::Id);
    this->RegisterMessage(Message::GetActiveState::Id);
    this->RegisterMessage(Message::ConfigureStates::Id);
    this->RegisterMessage(Message::ContainsState::Id);
    this->RegisterMessage(Message::SetTransform::Id);
    Game::Property::SetupAcceptedMessages();
}

void
StateProperty::HandleMessage(Message::Msg* msg)
{
    z_assert(0 != msg);
    if (msg->CheckId(Message::SwitchActiveState::Id))
    {
        this->SwitchActiveState(static_cast<Message::SwitchActiveState*>(msg)->GetStateName());
    }
    else if (msg->CheckId(Message::GetActiveState::Id))
    {
        // Answers from the attribute, not from activeState, which stays empty until the first
        // switch; a property that asks before OnLoad thus gets the saved name.
        static_cast<Message::GetActiveState*>(msg)->SetStateName(this->GetEntity()->GetString(Attr::State));
    }
    else if (msg->CheckId(Message::ConfigureStates::Id))
    {
        const Message::ConfigureStates::StateNodes& nodes = static_cast<Message::ConfigureStates*>(msg)->GetStateNodes();
        for (IndexT i = 0; i < nodes.Size(); i++)
        {
            this->AddState(nodes[i].get());
        }
    }
    else if (msg->CheckId(Message::ContainsState::Id))
    {
        Message::ContainsState* contains = static_cast<Message::ContainsState*>(msg);
        if (contains->GetStateName().IsValid())
        {
            contains->SetContained(this->HasState(contains->GetStateName()));
        }
    }
    else if (msg->CheckId(Message::SetTransform::Id))
    {
        // Only the base is recorded here. SwitchActiveState sends this matrix out again when it
        // enters a state without a transition, and OnSave stores it.
        this->baseTransform = static_cast<Message::SetTransform*>(msg)->GetMatrix();
    }
    else
    {
        Game::Property::HandleMessage(msg);
    }
}

//------------------------------------------------------------------------------
void
StateProperty::SetupCategoryAttrs()
{
    Managers::CategoryManager* catManager = Managers::CategoryManager::Instance();
    catManager->AddCategoryAttr(Attr::State);
    catManager->AddCategoryAttr(Attr::StateBaseTransform);
    catManager->AddCategoryAttr(Attr::StateBaseTransformSet);
    Game::Property::SetupCategoryAttrs();
}

void
StateProperty::SetupCallbacks()
{
    this->GetEntity()->RegisterPropertyCallback(this, Game::Entity::BeginFrame);
}

void
StateProperty::OnDeactivate()
{
    this->StopSound();
    Game::Property::OnDeactivate();
}

//------------------------------------------------------------------------------
/**
    The nodes come from graphics resources, which players may write: an
    "osTransitions" entry that is not "transition>target" is reported and
    skipped.
*/
void
StateProperty::AddState(zTransformNode* node)
{
    // Copies what it needs into a StateInfo. An attribute that is absent or of another type leaves
    // the StateInfo default in place.
    z_assert(0 != node);
    StateInfo info;
    const zVariant* sound = node->GetAttr("osSound");
    if (sound && zVariant::String == sound->GetType())
    {
        info.soundName = sound->GetString();
    }
    const zVariant* time = node->GetAttr("osTransitionTime");
    if (time && zVariant::Float == time->GetType())
    {
        info.transitionTime = time->GetFloat();
    }
    else if (time && zVariant::Int == time->GetType())
    {
        info.transitionTime = (float)time->GetInt();
    }
    const zVariant* transitions = node->GetAttr("osTransitions");
    if (transitions && zVariant::String == transitions->GetType())
    {
        Util::Array<zString> entries = transitions->GetString().Tokenize(";");
        for (IndexT i = 0; i < entries.Size(); i++)
        {
            // "opening>open" splits into "opening" and "open" and is stored as transitions["open"]
            // = "opening", keyed by the target because SwitchActiveState looks up the requested
            // name. "a>b>c" gives three tokens and is dropped. Of two entries for one target, the
            // first wins.
            Util::Array<zString> transTargetTokens = entries[i].Tokenize(" \t>");
            if (transTargetTokens.Size() != 2)
            {
                z_printf("StateProperty: state '%s': transition '%s' is not 'transition>target'; ignored\n",
                         Core::QuotedText(node->GetName()).Get(), Core::QuotedText(entries[i].Get()).Get());
                continue;
            }
            if (!info.transitions.Contains(transTargetTokens[1]))
            {
                info.transitions.Add(transTargetTokens[1], transTargetTokens[0]);
            }
        }
    }
    const zString name = node->GetName();
    // The first node of a name wins, so a repeated ConfigureStates adds new states but does not
    // alter known ones.
    if (!this->states.Contains(name))
    {
        this->states.Add(name, info);
    }
}

//------------------------------------------------------------------------------
void
StateProperty::SwitchActiveState(const zString& stateName)
{
    // Say "closed" has the entry "opening>open" and "open" is requested. The first call enters
    // "opening" and keeps "open" in targetState; when the time is up, the second call finds no
    // entry from "opening" to "open", so it enters "open" itself and the transition is over.
    Game::Entity* entity = this->GetEntity();
    const bool live = (Game::Entity::LivePool == entity->GetEntityPool());
    // the state that would become active now: a transition state or the target
    zString newState = stateName;
    const IndexT activeIndex = this->activeState.IsValid() ? this->states.FindIndex(this->activeState) : InvalidIndex;
    const StateInfo* active = (InvalidIndex != activeIndex) ? &this->states.ValueAtIndex(activeIndex) : 0;
    const bool startsTransition = active && active->transitions.Contains(stateName);
    if (startsTransition)
    {
        newState = active->transitions[stateName];
    }
    // Has to precede the resets below, which would end the transition and bring the old trigger
    // radius back.
    if (live && this->inTransition && stateName != this->activeState && !this->states.Contains(newState))
    {
        // an unknown state does not cancel the transition under way
        return;
    }

    // Undoes the widening of an earlier transition before the radius is read again below. With a
    // radius of 50, a transition interrupted by another one would otherwise save 10000 as the
    // value to return to.
    entity->SetEntityTriggerRadius(this->savedTriggerRadius);
    // Outside the live pool the name is only recorded, without a look at the table: no sound, no
    // messages, no transition.
    if (!live)
    {
        this->activeState = stateName;
        entity->SetString(Attr::State, stateName);
        return;
    }
    // An empty State attribute on first load also ends here, as activeState starts out empty.
    if (stateName == this->activeState)
    {
        return;
    }
    this->transitionStartTime = Now();
    this->inTransition = false;
    this->targetState.Clear();
    if (startsTransition)
    {
        this->inTransition = true;
        this->targetState = stateName;
        this->savedTriggerRadius = entity->GetEntityTriggerRadius();
        entity->SetEntityTriggerRadius(TransitionTriggerRadius);
    }
    const IndexT newIndex = this->states.FindIndex(newState);
    if (InvalidIndex == newIndex)
    {
        return;
    }
    const zString soundName = this->states.ValueAtIndex(newIndex).soundName;
    if (soundName.IsValid())
    {
        this->PlaySound(soundName);
    }
    else
    {
        this->StopSound();
    }
    // Name and attribute are set before the message goes out, so a receiver that sends
    // GetActiveState meanwhile already gets the new name.
    this->activeState = newState;
    entity->SetString(Attr::State, newState);

    Ptr<Message::InternalSwitchActiveState> internal = Message::InternalSwitchActiveState::Create();
    internal->SetStateName(newState);
    entity->SendSync(internal);
    // A transition state leaves the transform alone; on arrival the entity is put at
    // baseTransform. The message also comes back to this property's own SetTransform handler,
    // which stores the same matrix again.
    if (!this->inTransition)
    {
        Ptr<Message::SetTransform> setTransform = Message::SetTransform::Create();
        setTransform->SetMatrix(this->baseTransform);
        entity->SendSync(setTransform);
    }
}

//------------------------------------------------------------------------------
void
StateProperty::OnLoad()
{
    Game::Property::OnLoad();
    Game::Entity* entity = this->GetEntity();
    // Must be read before the switch below, which starts by writing savedTriggerRadius to the
    // entity; otherwise the constructor's 0 would land there.
    this->savedTriggerRadius = entity->GetEntityTriggerRadius();
    // On the first load the current transform becomes the base; the flag makes later loads take
    // the stored matrix instead.
    if (!entity->GetBool(Attr::StateBaseTransformSet))
    {
        entity->SetMatrix44(Attr::StateBaseTransform, entity->GetTransform());
        entity->SetBool(Attr::StateBaseTransformSet, true);
    }
    this->baseTransform = entity->GetMatrix44(Attr::StateBaseTransform);
    Ptr<Message::SwitchActiveState> msg = Message::SwitchActiveState::Create();
    msg->SetStateName(entity->GetString(Attr::State));
    entity->SendSync(msg);
}

void
StateProperty::OnSave()
{
    Game::Property::OnSave();
    Game::Entity* entity = this->GetEntity();
    // A save during "opening" records "open", so loading enters the target directly instead of the
    // transition state.
    if (this->inTransition && this->targetState.IsValid())
    {
        entity->SetString(Attr::State, this->targetState);
    }
    else
    {
        entity->SetString(Attr::State, this->activeState);
    }
    entity->SetMatrix44(Attr::StateBaseTransform, this->baseTransform);
}

//------------------------------------------------------------------------------
void
StateProperty::OnBeginFrame()
{
    Game::Entity* entity = this->GetEntity();
    // An inactive entity does not get to end its transition here, which is why SwitchActiveState
    // widens the trigger radius while one runs.
    if (!entity->IsActive())
    {
        return;
    }
    if (this->inTransition)
    {
        const IndexT index = this->states.FindIndex(this->activeState);
        // The duration is that of the transition state, not of the state left or the target:
        // "opening", entered at 10.0 with a time of 2, ends on the first active frame at 12.0 or
        // later.
        const float transitionTime = (InvalidIndex != index) ? this->states.ValueAtIndex(index).transitionTime : 0.0f;
        if (Now() >= this->transitionStartTime + transitionTime)
        {
            Ptr<Message::SwitchActiveState> msg = Message::SwitchActiveState::Create();
            msg->SetStateName(this->targetState);
            entity->SendSync(msg);
        }
    }
    if (this->sound.isvalid() && this->sound->IsActive() && this->sound->IsPlaying())
    {
        this->sound->SetTransform(this->SoundTransform());
    }
}

//------------------------------------------------------------------------------
matrix44
StateProperty::SoundTransform() const
{
    // Only the position is taken over; the entity's rotation and scale do not reach the sound.
    matrix44 m;
    m.set_translation(this->GetEntity()->GetTransform().pos_component());
    return m;
}

void
StateProperty::PlaySound(const zString& soundName)
{
    z_assert(soundName.IsValid());
    if (!Audio::AudioServer::HasInstance())
    {
        return;
    }
    Audio::AudioServer* audio = Audio::AudioServer::Instance();
    // The old entity is removed while this->sound still refers to it; after the assignment below
    // this property could no longer reach it.
    if (this->sound.isvalid() && this->sound->IsActive())
    {
        audio->RemoveAudioEntity(this->sound);
    }
    this->sound = audio->CreateAudioEntity();
    this->sound->SetResourceName(soundName);
    this->sound->SetAmbient(false);
    audio->AttachAudioEntity(this->sound);
    this->sound->SetTransform(this->SoundTransform());
    this->sound->Play();
}

void
StateProperty::StopSound()
{
    // Without an audio server there is nothing to remove from, but the reference is dropped in any
    // case.
    if (this->sound.isvalid() && this->sound->IsActive() && Audio::AudioServer::HasInstance())
    {
        Audio::AudioServer::Instance()->RemoveAudioEntity(this->sound);
    }
    this->sound = 0;
}
} // namespace Properties
