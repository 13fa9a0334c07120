#pragma once
//------------------------------------------------------------------------------
/**
    @class Platform::AudioDevice

    An audio output device through SDL2: interleaved stereo float samples
    at 44100 Hz, pulled from a mix function on the device's own thread.

    Renderer 0 is the system's default device; renderers 1 and up are the
    devices SDL lists by name. With SDL_AUDIODRIVER=dummy the default
    device exists and swallows what it is given.
*/
#include <cstddef>
#include <string>
#include <vector>

namespace Platform
{
/// fills numFrames frames of interleaved stereo float samples
typedef void (*AudioMixFunction)(void* user, float* out, int numFrames);

class AudioDevice
{
public:
    enum { SampleRate = 44100, Channels = 2 };

    AudioDevice();
    ~AudioDevice();
    /// renderers available: the default device and the listed ones; 0 without audio
    static int GetRendererCount();
    /// a renderer's name; the default device is "default"
    static std::string GetRendererName(int index);
    /// opens a renderer; the mix function runs on the device thread until Close
    bool Open(int renderer, AudioMixFunction mix, void* user, std::string& error);
    void Close();
    bool IsOpen() const { return 0 != this->device; }

private:
    static void Callback(void* self, unsigned char* stream, int len);
    unsigned int device;
    AudioMixFunction mix;
    void* user;
};

/// decodes a RIFF WAVE or Ogg Vorbis file held in memory into interleaved stereo float at 44100 Hz
bool DecodeWave(const void* data, size_t size, std::vector<float>& out, std::string& error);
} // namespace Platform
