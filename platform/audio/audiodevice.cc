//------------------------------------------------------------------------------
//  audiodevice.cc
//------------------------------------------------------------------------------
#include "platform/audio/audiodevice.h"
#include <SDL.h>
#include <cstdlib>
#include <cstring>
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace Platform
{
namespace
{
/// keeps SDL's audio subsystem up while a user needs it
bool
InitAudio(std::string* error)
{
    // SDL counts these calls, so each true result needs exactly one SDL_QuitSubSystem, while a
    // false one needs none. The count lets the renderer queries run while a device is open without
    // shutting its audio down. error may be null.
    if (0 != SDL_InitSubSystem(SDL_INIT_AUDIO))
    {
        if (error)
        {
            *error = std::string("SDL_InitSubSystem: ") + SDL_GetError();
        }
        return false;
    }
    return true;
}
} // namespace

//------------------------------------------------------------------------------
AudioDevice::AudioDevice() : device(0), mix(0), user(0) {}

//------------------------------------------------------------------------------
AudioDevice::~AudioDevice()
{
    // The device thread holds a pointer to this object, so the callback has to end before the
    // object goes.
    this->Close();
}

//------------------------------------------------------------------------------
int
AudioDevice::GetRendererCount()
{
    if (!InitAudio(0))
    {
        return 0;
    }
    int n = SDL_GetNumAudioDevices(0);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // SDL gives -1 when it can't list the devices, which counts as none listed. The 1 is the
    // default device: 3 listed devices give 4, and -1 gives 1.
    return 1 + (n > 0 ? n : 0);
}

//------------------------------------------------------------------------------
std::string
AudioDevice::GetRendererName(int index)
{
    if (0 == index)
    {
        return "default";
    }
    std::string name;
    if (InitAudio(0))
    {
        // Renderer 1 is SDL's device 0. The text belongs to SDL, so it is copied before the
        // subsystem is released. An index SDL does not know gives an empty name.
        const char* n = SDL_GetAudioDeviceName(index - 1, 0);
        name = n ? n : "";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    return name;
}

//------------------------------------------------------------------------------
void
AudioDevice::Callback(void* self, unsigned char* stream, int len)
{
    AudioDevice* d = (AudioDevice*)self;
    // len is in bytes and a stereo float frame takes 8, so 8192 bytes are 1024 frames.
    int frames = len / (int)(sizeof(float) * Channels);
    // SDL does not clear the buffer. Silence beforehand lets the mix function add to it or leave
    // parts untouched.
    memset(stream, 0, (size_t)len);
    d->mix(d->user, (float*)stream, frames);
}

//------------------------------------------------------------------------------
bool
AudioDevice::Open(int renderer, AudioMixFunction mixFunc, void* userData, std::string& error)
{
    // Ends the old callback before mix and user change, and gives back the old device's hold on
    // the subsystem.
    this->Close();
    if (!InitAudio(&error))
    {
        return false;
    }
    // A null name asks SDL for the default device, so renderer 0 needs no lookup.
    const char* name = 0;
    if (renderer > 0)
    {
        name = SDL_GetAudioDeviceName(renderer - 1, 0);
        if (!name)
        {
            error = "no audio renderer " + std::to_string(renderer);
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
    }
    // Set before the device is opened, because Callback reads both on the device thread.
    this->mix = mixFunc;
    this->user = userData;
    SDL_AudioSpec want, have;
    SDL_zero(want);
    want.freq = SampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = Channels;
    want.samples = 1024;
    want.callback = Callback;
    want.userdata = this;
    // The last 0 allows no deviation from the wanted format. SDL converts for the hardware itself,
    // and Callback can rely on stereo float at SampleRate.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(name, 0, &want, &have, 0);
    if (0 == id)
    {
        error = std::string("SDL_OpenAudioDevice: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    this->device = id;
    // SDL opens a device paused; the mix function is first called after this.
    SDL_PauseAudioDevice(id, 0);
    return true;
}

//------------------------------------------------------------------------------
void
AudioDevice::Close()
{
    // Does nothing when no device is open, so Open and the destructor can call it at any time. The
    // device is closed first, which ends the callback, and then the InitAudio of Open is matched.
    if (this->device)
    {
        SDL_CloseAudioDevice(this->device);
        this->device = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

//------------------------------------------------------------------------------
namespace
{
/// converts decoded samples of any SDL format to the mix format
bool
ConvertToMixFormat(SDL_AudioFormat format, int channels, int rate, const Uint8* buf, size_t len,
                   std::vector<float>& out, std::string& error)
{
    // SDL holds byte lengths in an int, so longer input is refused before the cast to cvt.len.
    if (len > 0x3fffffff)
    {
        error = "sound too long";
        return false;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format, (Uint8)channels, rate, AUDIO_F32SYS, AudioDevice::Channels,
                          AudioDevice::SampleRate) < 0)
    {
        error = std::string("unsupported sound format: ") + SDL_GetError();
        return false;
    }
    // SDL converts in place, so the buffer needs room for the largest stage. 500 mono 16-bit
    // samples at 44100 Hz grow from 1000 to 4000 bytes.
    std::vector<Uint8> work(len * (size_t)(cvt.len_mult > 0 ? cvt.len_mult : 1));
    if (!work.empty())
    {
        memcpy(work.data(), buf, len);
    }
    cvt.buf = work.data();
    cvt.len = (int)len;
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0)
    {
        error = std::string("sound conversion failed: ") + SDL_GetError();
        return false;
    }
    // len_cvt is set only by a conversion; input already in the mix format keeps its own length.
    int bytes = cvt.needed ? cvt.len_cvt : (int)len;
    out.resize((size_t)bytes / sizeof(float));
    if (!out.empty())
    {
        memcpy(out.data(), work.data(), out.size() * sizeof(float));
    }
    return true;
}

//------------------------------------------------------------------------------
bool
DecodeVorbis(const void* data, size_t size, std::vector<float>& out, std::string& error)
{
    int channels = 0;
    int rate = 0;
    short* samples = 0;
    // The result counts samples per channel, and the buffer is allocated with malloc for the
    // caller to free. The cast of size holds because DecodeWave has already limited it.
    int frames = stb_vorbis_decode_memory((const unsigned char*)data, (int)size, &channels, &rate, &samples);
    if (frames < 0 || !samples || channels < 1 || channels > 2 || rate <= 0)
    {
        free(samples);
        // The channel count is blamed only when decoding itself succeeded; after a failed one it
        // says nothing.
        error = (frames >= 0 && (channels < 1 || channels > 2)) ? "only mono and stereo Ogg Vorbis are played"
                                                                 : "not a readable Ogg Vorbis file";
        return false;
    }
    // One second of stereo at 44100 Hz is 44100 * 2 * 2 = 176400 bytes. The samples are freed
    // whether or not the conversion works.
    bool ok = ConvertToMixFormat(AUDIO_S16SYS, channels, rate, (const Uint8*)samples,
                                 (size_t)frames * (size_t)channels * sizeof(short), out, error);
    free(samples);
    return ok;
}
} // namespace

//------------------------------------------------------------------------------
bool
DecodeWave(const void* data, size_t size, std::vector<float>& out, std::string& error)
{
    // Both decoders take the size as an int.
    if (size > 0x7fffffff)
    {
        error = "file too large";
        return false;
    }
    if (size >= 4 && 0 == memcmp(data, "OggS", 4))
    {
        return DecodeVorbis(data, size, out, error);
    }
    // Chunk lengths are checked against the file before SDL reads it, which
    // would allocate whatever a chunk claims: a "data" chunk cut short keeps
    // what it holds, any other chunk running past the end is refused.
    std::string clipped;
    const unsigned char* bytes = (const unsigned char*)data;
    if (size >= 12 && 0 == memcmp(bytes, "RIFF", 4) && 0 == memcmp(bytes + 8, "WAVE", 4))
    {
        size_t at = 12;
        while (at + 8 <= size)
        {
            // Wave lengths are little-endian; putting them together byte by byte works on any host
            // and at any alignment. The loop condition ensures that all 8 header bytes are there.
            uint32_t len = (uint32_t)bytes[at + 4] | ((uint32_t)bytes[at + 5] << 8) |
                           ((uint32_t)bytes[at + 6] << 16) | ((uint32_t)bytes[at + 7] << 24);
            size_t left = size - at - 8;
            if (len > left)
            {
                if (0 != memcmp(bytes + at, "data", 4))
                {
                    error = "wave chunk '" + std::string((const char*)bytes + at, 4) + "' claims " +
                            std::to_string(len) + " bytes, the file holds " + std::to_string(left);
                    return false;
                }
                // The input is const, so the lengths are corrected in a copy. In a 1000-byte file
                // whose "data" chunk at 36 claims 5000 bytes, that chunk gets 956 and the RIFF
                // header 992.
                clipped.assign((const char*)bytes, size);
                uint32_t riff = (uint32_t)size - 8;
                for (int i = 0; i < 4; i++)
                {
                    clipped[at + 4 + i] = (char)(left >> (8 * i));
                    clipped[4 + i] = (char)(riff >> (8 * i));
                }
                // clipped is declared outside the loop because SDL reads from it without copying
                // until the file is loaded.
                data = clipped.data();
                break;
            }
            // Chunks start at even offsets: a length of 5 moves on by 8 + 5 + 1 = 14 bytes.
            at += 8 + len + (len & 1);
        }
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, (int)size);
    if (!rw)
    {
        error = SDL_GetError();
        return false;
    }
    SDL_AudioSpec wavFormat;
    Uint8* buf = 0;
    Uint32 len = 0;
    // The 1 makes SDL close rw on success and failure alike, so it is not closed here.
    if (!SDL_LoadWAV_RW(rw, 1, &wavFormat, &buf, &len))
    {
        error = std::string("not a readable wave file: ") + SDL_GetError();
        return false;
    }
    bool ok = ConvertToMixFormat(wavFormat.format, wavFormat.channels, wavFormat.freq, buf, len, out, error);
    SDL_FreeWAV(buf);
    return ok;
}
} // namespace Platform
