#pragma once
//------------------------------------------------------------------------------
/**
    @class Sequencer::PlaySoundTrackBar

    Plays one sound of the audio server ("soundname"; a name of two parts
    "a/b" names the sound b) from the bar's start to its stop. Every frame
    its volume follows "volume" (percent, default 1) and, unless the sound
    is ambient ("ambientsound", default true), its position follows
    "soundpos" × parent transform × the sequence's transform. A name that
    is refused or that no sound bank knows is a message and the bar plays
    nothing. The marker ("dummies/dummy_sound_music", scale 0.4) shows
    only while editing.
*/
#include "framework/sequencer/animatedparameter.h"
#include "framework/sequencer/trackbar.h"

namespace Audio { class AudioEntity; }
namespace Graphics { class Entity; }

namespace Sequencer
{
class PlaySoundTrackBar : public TrackBar
{
    FoundationDeclareClass(PlaySoundTrackBar);
public:
    PlaySoundTrackBar();

    void OnFrame(float frame) override;
    void OnEditorFrame(float frame) override;
    void OnStart() override;
    void OnStop() override;
    bool ParseAttributes(zStream& stream) override;
    void OnAbort() override;
    void Discard() override;
    void OnSequencerTransform() override;

    /// the marker while editing, else null
    Graphics::Entity* GetGraphicsEntity() const;
    Graphics::Entity* GetMarker() const { return this->graphicsEntity.get_unsafe(); }
    /// the audio entity, null when the bar plays nothing
    Audio::AudioEntity* GetSound() const { return this->sound.get_unsafe(); }
    const zString& GetSoundName() const { return this->soundName; }
    bool IsAmbient() const { return this->ambient; }

    /// the sound name a "soundname" value gives
    static zString SoundNameOf(const zString& value);

    AnimatedVector3 translation;
    AnimatedVector3 rotation;
    AnimatedVector3 scale;

protected:
    ~PlaySoundTrackBar() override;
    bool ParseAttribute(zStream& stream, const zString& attrName) override;

private:
    /// the audio entity for the sound name, or null with a message
    void CreateSound();

    AnimatedFloat volume;
    zString soundName;
    bool ambient;
    Ptr<Audio::AudioEntity> sound;
    bool firstUpdateDone;
    Ptr<Graphics::Entity> graphicsEntity;
    zString dummyResource;
};
} // namespace Sequencer
FoundationRegisterClass(Sequencer::PlaySoundTrackBar)
