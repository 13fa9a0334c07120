#pragma once
//------------------------------------------------------------------------------
/**
    @class Managers::HvSoundManager

    The game's one entry to sound, on the engine's audio server (through
    HvAudioPort, which tests replace). Two volume categories: 0 effects and
    1 music (any other number is 1); the message category names "Effect"
    and "GuiEffect" are 0, "Music", "Ambient", "Atmo" and "GuiAtmo" are 1,
    any other name is refused with a log line.

    A category is active while its volume is above 0; an inactive one
    starts nothing. Music and looping effects are listed per category, so
    they can be stopped, paused and faded by name, and a listed name is not
    started twice; a listed sound that ended by itself leaves the list and
    can play again. Other effects play and are forgotten. Fades move a
    listed sound's volume by 0.025 each unpaused frame. The options menus'
    examples ("guiMusic", "abortAction") play on SetVolume.

    Works before any profile is chosen: without a current user profile the
    categories keep their volumes.

    @class Managers::HvAudioPort

    What the sound manager uses of the audio server: sounds by id (0 is
    none) named after their cue, and the volumes of the default (0) and
    music (1) categories.
*/
#include "foundation/util/array.h"
#include "framework/game/manager.h"
#include "game/services/hvmanagerservices.h"
#include "game/services/hvsoundservices.h"

namespace Managers
{
class HvAudioPort
{
public:
    virtual ~HvAudioPort() {}
    /// a new sound of the cue; 0 when none can be made
    virtual int NewSound(const zString& cue) = 0;
    virtual void ReleaseSound(int id) = 0;
    /// not positioned in 3D
    virtual void SetAmbient(int id) = 0;
    /// the first track's loop count; 255 loops without end
    virtual int GetLoopCount(int id) = 0;
    /// the first track's duration
    virtual float GetDuration(int id) = 0;
    virtual void Start(int id) = 0;
    virtual void Stop(int id) = 0;
    virtual void StopImmediate(int id) = 0;
    /// pauses, or resumes a paused sound
    virtual void Pause(int id, bool pause) = 0;
    virtual float GetVolume(int id) = 0;
    virtual void SetVolume(int id, float volume) = 0;
    /// playing, paused or about to play
    virtual bool IsAlive(int id) = 0;
    /// category 1 music, any other the default category
    virtual void SetCategoryVolume(int category, float volume) = 0;
    virtual float GetCategoryVolume(int category) = 0;
};

class HvSoundManager : public Game::Manager, public HvSoundServices, public HvSoundShellServices
{
    FoundationDeclareClass(HvSoundManager);
public:
    enum
    {
        EffectCategory = 0,
        MusicCategory = 1,
        InvalidCategory = 3,
    };
    /// volume change of one fade step
    static constexpr float FadeStep = 0.025f;
    /// frames a started sound may take to come alive (a streamed cue prepares)
    static constexpr int FramesToStart = 10;

    HvSoundManager();
    static HvSoundManager* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// the port used from the next activation on (tests); null: the engine's audio server
    void SetAudioPort(HvAudioPort* port);

    void SetupAcceptedMessages() override;
    void HandleMessage(Message::Msg* msg) override;
    void OnActivate() override;
    void OnDeactivate() override;
    /// forgets ended sounds; fades unless the game is paused
    void OnFrame() override;

    /// 0 for "Effect" and "GuiEffect", 1 for "Music", "Ambient", "Atmo" and "GuiAtmo", else InvalidCategory
    static int CategoryOfName(const zString& name);
    static zString NameOfCategory(int category);

    void PlaySound(int category, const zString& name);
    void StopSound(int category, const zString& name);
    void StopSoundInAnyCategory(const zString& name);
    /// a listed sound is paused or resumed; an unlisted one is started on resume only
    void PauseSound(int category, const zString& name, bool pause);
    void PauseAllSounds(bool pause);
    void PauseEffects(bool pause);
    void StopAllEffects() override;
    void StopAllSounds();
    bool IsPlaying(int category, const zString& name) const;
    /// the id of the first listed sound of that name, 0 for none
    int FindSound(int category, const zString& name) const;
    void SetSoundVolume(int category, const zString& name, float volume);
    /// the category's volume (clamped to 0..1) and its active state (above 0); a
    /// volume that is no number is refused with a message
    void ActivateSubsystemWithVolume(int category, float volume) override;
    /// the category's volume, and the options example at it
    void SetVolume(int category, float volume);
    void SetMasterVolume(int category, float volume);
    float GetMasterVolume(int category) const;
    float GetVolume(int category) const override;
    bool HasActiveSounds(int category) const;
    void StopExamples();
    void FadeSound(int category, const zString& name, bool fadeOut, float target);
    float GetCueDuration(const zString& name);
    void ReadVolumesFromProfile() override;
    /// the end-of-game jingle stops at once and is forgotten
    void StopJingle();
    /// the stored volume, whatever the active state
    float GetStoredVolume(int category) const;
    bool IsCategoryActive(int category) const;

    // HvSoundServices
    void PlaySound(const zString& name, int category) override { this->PlaySound(category, name); }
    void StopSound(const zString& name, int category) override { this->StopSound(category, name); }
    bool IsPlaying(const zString& name, int category) const override { return this->IsPlaying(category, name); }
    void PauseSound(const zString& name, int category, bool pause) override { this->PauseSound(category, name, pause); }
    void PauseAllSounds() override { this->PauseAllSounds(true); }
    void ResumeAllSounds() override { this->PauseAllSounds(false); }

protected:
    ~HvSoundManager() override;

private:
    struct Sound
    {
        int id = 0;
        zString name;
        /// it was seen playing, so a stop means it ended
        bool seenAlive = false;
        /// frames it was looked at without ever being seen playing
        int framesUnseen = 0;
    };
    struct Category
    {
        bool active = true;
        float volume = 1.0f;
        Util::Array<Sound> sounds;
    };
    struct Fade
    {
        bool running = false;
        int id = 0;
        zString name;
        float target = 0.0f;
    };

    static int Map(int category) { return 0 == category ? 0 : 1; }
    int IndexOf(int category, const zString& name) const;
    /// drops sounds that ended by themselves, and those never seen playing
    /// a few frames after their start (they did not start, or ended at once)
    void Forget(Util::Array<Sound>& list);
    void ReleaseId(int& id);
    bool IsListed(int id) const;

    static HvSoundManager* Singleton;
    Category categories[2];
    bool hasCategories;
    HvAudioPort* port;
    HvAudioPort* ownPort;
    HvAudioPort* testPort;
    /// started effects that are not listed, until they end
    Util::Array<Sound> unlisted;
    int effectExample;
    int musicExample;
    Fade fadeOut;
    Fade fadeIn;
    int jingle;
};
} // namespace Managers
FoundationRegisterClass(Managers::HvSoundManager);
