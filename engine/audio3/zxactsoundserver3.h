#pragma once
//------------------------------------------------------------------------------
/**
    @class zXACTSoundServer3

    The audio server ("zxactsoundserver3") over our own mixer on SDL2
    audio (zAudioMixer): global settings, wave banks, sound banks and the
    table of cues, the sounds, the listener with 3D positioning, the master
    volumes applied once per frame, and the asynchronous cue player.

    Global settings ("global.xgs") are a table like the banks' (see
    zxactbanks.h): "halvane-global-settings 1", then rows
        category <name> [<volume>]
        variable <name> <value>
        distance <reference> <maximum>
    Positioned sounds are at full volume up to the reference distance,
    fall off as reference / distance beyond it and are silent past the
    maximum (world units; 10 and 400 by default).

    Offline mode (SetOffline before Open) opens no device: the mixer then
    renders into a caller's buffer through RenderAudio.
*/
#include <map>
#include "engine/audio3/zaudioserver3.h"
#include "engine/audio3/zaudiomixer.h"
#include "engine/audio3/zxactbanks.h"
#include "foundation/core/ptr.h"
#include "foundation/util/array.h"

class zXACTAsyncPlayer;
class zXACTSound3;
class zXACTWaveSound3;

class zXACTSoundServer3 : public zAudioServer3
{
public:
    enum
    {
        InvalidCategoryIndex = 0xffff,
        /// entries of categoryIndex: the five categories, "Default", "Music"
        DefaultEntry = 5,
        MusicEntry = 6,
        NumCategoryEntries = 7,
    };
    /// engine results (HRESULT values)
    enum Result
    {
        S_OK_ = 0,
        E_FAIL_ = (int)0x80004005,
        E_OUTOFMEMORY_ = (int)0x8007000E,
        E_INSTANCELIMIT = (int)0x8AC70008,
        E_INVALIDVARIABLEINDEX = (int)0x8AC7000A,
        E_INVALIDCATEGORY = (int)0x8AC7000B,
        E_NOWAVEBANK = (int)0x8AC70013,
    };
    /// the 3D result of one emitter
    struct Emitter3D
    {
        float distance;
        float left, right;
        float angle;
        /// playback rate from the Doppler shift, 1 when nothing moves
        float doppler;
    };
    /// speed of sound in world units (metres) per second when the global
    /// settings do not set the variable "SpeedOfSound"
    static constexpr float DefaultSpeedOfSound = 343.5f;

    zXACTSoundServer3();
    static zXACTSoundServer3* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    bool Open() override;
    void Close() override;
    bool BeginScene(double time) override;
    void UpdateListener(const zListener3& l) override;
    void StartSound(zSound3* s) override;
    void UpdateSound(zSound3* s) override;
    void StopSound(zSound3* s) override;
    void PauseSound(zSound3* s) override;
    void EndScene() override;
    void StartAsyncPlayback(const char* cueName) override;
    void StopAsyncPlayback() override;
    bool IsAsyncPlaybackRunning() override;
    void StopSoundsOfCategory(Category c, bool immediate) override;
    void PauseSoundsOfCategory(Category c, bool pause) override;
    zSound3* NewSound() override;
    zXACTWaveSound3* NewWaveSound();

    /// renderer to try first (-1 none), from "-audio"
    void SetRendererOverride(int r) { this->rendererOverride = r; }
    /// no device: RenderAudio mixes into a buffer (tests)
    void SetOffline(bool b) { this->offline = b; }
    void RenderAudio(float* out, int numFrames);
    /// reads the settings file; only while closed; false (with a message) refuses it
    bool LoadGlobalSettings(const zString& path);
    bool HasGlobalSettings() const { return !this->globalSettings.empty(); }

    /// the bank already loaded under the path, or a new one; null (with a message) for a bad file
    zXACTWaveBank* LoadWaveBank(const zString& path, bool streaming);
    bool UnloadWaveBank(const zString& path);
    zXACTSoundBank* LoadSoundBank(const zString& path);
    /// unloads the bank and takes its cues out of the cue table
    bool UnloadSoundBank(const zString& path);
    void UnloadAllBanks();
    /// a loaded wave bank by its name (file name without extension), or null
    const zXACTWaveBank* FindWaveBankByName(const zString& name) const;
    /// the bank and index of a cue; false (with a warning) when no loaded bank has it
    bool FindCue(const char* cueName, zXACTSoundBank*& bank, int& cueIndex);
    /// a voice of the first wave bank that knows the wave; false when none
    bool PrepareWave(const char* waveName, zAudioMixer::VoiceId& voice);
    bool HasSound(bool cue, const char* name) const;

    int GetGlobalVariableIndex(const char* name) const;
    bool SetGlobalVariable(const char* name, float value);
    float GetGlobalVariable(const char* name);
    /// the speed of sound the Doppler shift uses (the variable "SpeedOfSound" at Open)
    float GetSpeedOfSound() const { return this->speedOfSound; }
    /// the engine category of a mixer category; Effect when none matches
    Category XactCategoryToCategory(int xactCategory) const;
    int GetCategoryIndex(int entry) const { return this->categoryIndex[entry]; }
    /// logs a failed result; ends the program when fatal
    static void CheckXACTResult(const char* label, int result, bool fatal);
    static const char* ResultText(int result);

    zAudioMixer& GetMixer() { return this->mixer; }
    bool IsSoundDisabled() const { return this->soundDisabled; }
    bool HasNo3DSupport() const { return this->no3DSupport; }
    bool IsListenerDirty() const { return this->listenerDirty; }
    /// distance, gains, angle and Doppler shift of an emitter for the current listener
    Emitter3D Calculate3D(const matrix44& emitter, const vector3& velocity) const;

protected:
    ~zXACTSoundServer3() override;

private:
    bool InitializeEngine();
    void ApplyGlobalSettings();
    void RebuildCueIndex();

    static zXACTSoundServer3* Singleton;
    int rendererOverride;
    bool offline;
    zAudioMixer mixer;
    std::vector<unsigned char> globalSettings;
    zAudioFiles::Table settingsRows;
    float referenceDistance;
    float maxDistance;
    vector3 listenerPosition;
    vector3 listenerFront;
    vector3 listenerTop;
    vector3 listenerRight;
    vector3 listenerVelocity;
    float listenerDoppler;
    /// the variable "SpeedOfSound" as Open found it; the Doppler shift uses it
    float speedOfSound;
    bool listenerDirty;
    bool soundDisabled;
    bool no3DSupport;
    int categoryIndex[NumCategoryEntries];
    std::map<std::string, zXACTWaveBank*> waveBanks;
    std::map<std::string, zXACTSoundBank*> soundBanks;
    struct CueRecord
    {
        zString name;
        int index;
        std::string bank;
    };
    std::vector<CueRecord> cues;
    std::map<std::string, int> cueIndexByName;
    Ptr<zXACTAsyncPlayer> asyncPlayer;
};
