#pragma once
//------------------------------------------------------------------------------
/**
    @class Properties::SequencerProperty

    Puts a sequence into the world. At start the entity's sequence
    ("SequencerFileName") is loaded and handed to the sequencer manager: a
    cut-scene to its cut-scene pool, an in-game sequence to its inactive
    pool at "CurrentSeqFrame" (clamped to the play length), placed at the
    entity's transform; with "SequenceIsPlaying" it plays at once. An
    in-game sequence follows its entity's activity (paused while inactive)
    and saves its frame and playing state with the entity.

    A name that the sequencer refuses or a sequence that does not load is
    a message: the entity plays nothing and answers every query with false.

    Messages: SequencerPlay, SequencerStop, SequencerAbort,
    EndWaitingSequence, SequencerIsPlaying, SequencerHasEnded (true for a
    sequence standing at or past its end; an in-game sequence that played
    to its end answers true until it is played again), SetTransform and
    AttributesUpdated.

    @class Properties::SequencerCameraProperty

    The camera property of the cut-scene camera entity. UpdateCameraTransform
    moves the entity (through UpdateTransform) and SetCameraAngleOfView sets
    the level camera's angle of view (narrowed above an aspect of 1.5); the
    level camera follows the entity while it has the camera focus. The
    editor's camera input (MayaCameraInputState, SetMayaCameraViewerDistance)
    flies it around that point with an orbit control until the next
    transform arrives.
*/
#include "engine/mathlib/vector3.h"
#include "engine/tools/zcamcontrol.h"
#include "framework/game/property.h"
#include "framework/properties/cameraproperty.h"

namespace Sequencer { class TrackSequencer; }

namespace Properties
{
class SequencerProperty : public Game::Property
{
    FoundationDeclareClass(SequencerProperty);
public:
    SequencerProperty();

    void SetupAcceptedMessages() override;
    void HandleMessage(Message::Msg* msg) override;
    /// the base, then "SequencerFileName", "SequenceIsPlaying", "CurrentSeqFrame"
    void SetupCategoryAttrs() override;
    /// lose and gain activity
    void SetupCallbacks() override;
    void OnDeactivate() override;
    void OnStart() override;
    void OnSave() override;
    void OnLoseActivity() override;
    void OnGainActivity() override;

    /// null before start, after the end, and when the sequence did not load
    Sequencer::TrackSequencer* GetSequencer() const { return this->sequencer.get_unsafe(); }
    /// the answer to SequencerHasEnded, without the Stop it causes
    bool HasEnded() const;

protected:
    ~SequencerProperty() override;

private:
    Ptr<Sequencer::TrackSequencer> sequencer;
};

//------------------------------------------------------------------------------
class SequencerCameraProperty : public CameraProperty
{
    FoundationDeclareClass(SequencerCameraProperty);
public:
    SequencerCameraProperty();

    void SetupAcceptedMessages() override;
    void HandleMessage(Message::Msg* msg) override;
    /// the base, then "CameraFocus" false and the control at the entity's position
    void OnActivate() override;
    /// the level camera at the entity (or the control around it) while camera focus, then the base
    void OnRender() override;

    bool IsControlActive() const { return this->controlActive; }
    const vector3& GetEulerRotation() const { return this->eulerRotation; }

protected:
    ~SequencerCameraProperty() override;

private:
    /// the control's eye at the entity, looking along the rotation
    void AimControl();

    zCamControl cameraControl;
    vector3 eulerRotation;
    bool controlActive;
};
} // namespace Properties
FoundationRegisterClass(Properties::SequencerProperty)
FoundationRegisterClass(Properties::SequencerCameraProperty)
