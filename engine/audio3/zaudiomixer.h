#pragma once
//------------------------------------------------------------------------------
/**
    @class zAudioMixer

    The sound engine under the XACT sound server: voices playing decoded
    clips (interleaved stereo float at 44100 Hz), named categories with a
    volume each, and global variables. It mixes on the audio device's
    thread, or into a caller's buffer when opened offline (tests).

    Every operation takes the mixer's lock, so the device thread, the main
    thread and the asynchronous cue player may all call it.

    Voice states use the engine's state bits: preparing 0x2, prepared 0x4,
    playing 0x8, stopping 0x10, stopped 0x20, paused 0x40.
*/
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include "platform/audio/audiodevice.h"

class zAudioMixer
{
public:
    enum State
    {
        Preparing = 0x2,
        Prepared = 0x4,
        Playing = 0x8,
        Stopping = 0x10,
        Stopped = 0x20,
        Paused = 0x40,
    };
    enum
    {
        SampleRate = Platform::AudioDevice::SampleRate,
        InvalidCategory = 0xffff,
        /// loop count that never ends
        LoopForever = 255,
        /// voices that may exist at once
        MaxVoices = 512,
        /// the release of a stop: 50 ms
        ReleaseFrames = SampleRate / 20,
    };
    /// decoded samples, shared by every voice that plays them
    struct Clip
    {
        std::vector<float> samples;
        int NumFrames() const { return (int)(samples.size() / 2); }
    };
    typedef std::shared_ptr<const Clip> ClipPtr;
    /// makes the clip of a streaming voice; runs in DoWork
    typedef std::function<ClipPtr()> ClipLoader;
    typedef int VoiceId;

    zAudioMixer();
    ~zAudioMixer();

    /// renderers to choose from; 0 without audio
    static int GetRendererCount();
    /// opens a renderer, or no device at all when offline
    bool Open(int renderer, bool offline, std::string& error);
    void Close();
    bool IsOpen() const { return this->isOpen; }
    bool IsOffline() const { return this->offline; }
    /// mixes numFrames stereo frames into out (which it overwrites); offline use
    void Render(float* out, int numFrames);
    /// prepares streaming voices
    void DoWork();

    /// categories and their volumes (from the global settings)
    void AddCategory(const std::string& name, float volume);
    /// the category's index, InvalidCategory when unknown
    int FindCategory(const std::string& name) const;
    int GetNumCategories() const;
    /// false for an invalid category
    bool SetCategoryVolume(int category, float volume);
    float GetCategoryVolume(int category) const;
    /// stops or pauses every voice of a category
    bool StopCategory(int category, bool immediate);
    bool PauseCategory(int category, bool pause);

    /// global variables: index, or -1 when unknown
    void AddGlobalVariable(const std::string& name, float value);
    int FindGlobalVariable(const std::string& name) const;
    bool SetGlobalVariable(int index, float value);
    bool GetGlobalVariable(int index, float& value) const;

    /// a new voice: prepared with a clip, preparing with a loader; -1 when the voice limit is reached
    VoiceId CreateVoice(ClipPtr clip, ClipLoader loader, int category, float volume, int loopCount);
    void DestroyVoice(VoiceId v);
    /// 0 for an unknown voice
    int GetState(VoiceId v) const;
    bool Play(VoiceId v);
    /// stops at once, or with the release: a fade of ReleaseFrames
    bool Stop(VoiceId v, bool immediate);
    bool Pause(VoiceId v, bool pause);
    /// the voice's own volume (the cue's volume times its instance volume)
    void SetVoiceVolume(VoiceId v, float volume);
    /// left and right gains of positioned sound; 1, 1 when not positioned
    void SetVoicePan(VoiceId v, float left, float right);
    /// playback rate (Doppler shift), 1 plays the clip as it is; kept within 1/4..4
    void SetVoicePitch(VoiceId v, float pitch);
    float GetVoicePitch(VoiceId v) const;
    /// frames of the clip; 0 while preparing
    int GetVoiceFrames(VoiceId v) const;
    int GetVoiceLoopCount(VoiceId v) const;
    int GetVoiceCategory(VoiceId v) const;
    int GetNumVoices() const;
    /// stops every voice whose cue key matches, with the release or at once
    void StopVoicesWithKey(int64_t key, bool immediate);
    void SetVoiceKey(VoiceId v, int64_t key);
    /// whether a voice whose key has these upper bits has not stopped
    bool HasVoicesWithKeyPrefix(int64_t prefix) const;
    /// the voice goes away by itself once it has stopped (fire and forget)
    void SetVoiceAutoRelease(VoiceId v);

private:
    struct Voice
    {
        ClipPtr clip;
        ClipLoader loader;
        int category;
        float volume;
        float left, right;
        int loopsLeft;
        int loopCount;
        int frame;
        /// position between frame and the next one, while the pitch is not 1
        float frac;
        float pitch;
        int state;
        /// frames left of the release, while stopping
        int releaseLeft;
        int64_t key;
        bool autoRelease;
    };
    static void MixCallback(void* self, float* out, int numFrames);
    void MixLocked(float* out, int numFrames);
    Voice* Find(VoiceId v);
    const Voice* Find(VoiceId v) const;

    mutable std::recursive_mutex lock;
    Platform::AudioDevice device;
    bool isOpen;
    bool offline;
    std::vector<std::string> categoryNames;
    std::vector<float> categoryVolumes;
    std::vector<std::string> variableNames;
    std::vector<float> variableValues;
    std::map<VoiceId, Voice> voices;
    VoiceId nextVoice;
};
