//------------------------------------------------------------------------------
//  zaudiomixer.cc
//------------------------------------------------------------------------------
#include "engine/audio3/zaudiomixer.h"
#include <algorithm>
#include <cstring>

// Mixes stereo voices into a float buffer, either from the device thread through MixCallback or on
// demand through Render. One recursive lock guards voices, categories and variables, so a method
// holding it can call another that takes it. A voice starts as Prepared, or as Preparing until
// DoWork runs its loader; Play makes it Playing, and Stop or the clip's end leads to Stopped, with
// Stopping as a fade in between. Stopped voices stay in the map until DestroyVoice, Close or, for
// auto-release voices, DoWork removes them, so DoWork has to be called regularly.
typedef std::lock_guard<std::recursive_mutex> Guard;

//------------------------------------------------------------------------------
zAudioMixer::zAudioMixer() : isOpen(false), offline(false), nextVoice(1) {}

//------------------------------------------------------------------------------
zAudioMixer::~zAudioMixer()
{
    this->Close();
}

//------------------------------------------------------------------------------
int
zAudioMixer::GetRendererCount()
{
    return Platform::AudioDevice::GetRendererCount();
}

//------------------------------------------------------------------------------
bool
zAudioMixer::Open(int renderer, bool offlineMode, std::string& error)
{
    // Always starts from an empty mixer: a failed open has also dropped the earlier voices,
    // categories and variables, and leaves isOpen false.
    this->Close();
    if (!offlineMode && !this->device.Open(renderer, MixCallback, this, error))
    {
        return false;
    }
    Guard g(this->lock);
    this->offline = offlineMode;
    this->isOpen = true;
    return true;
}

//------------------------------------------------------------------------------
void
zAudioMixer::Close()
{
    // the device thread must be gone before the voices go
    this->device.Close();
    // Taken after the device is closed: if it were held during that call, a MixCallback waiting
    // for the lock could keep the device thread from ending.
    Guard g(this->lock);
    // nextVoice is not reset, so an id from before Close cannot match a voice created later.
    this->voices.clear();
    this->categoryNames.clear();
    this->categoryVolumes.clear();
    this->variableNames.clear();
    this->variableValues.clear();
    this->isOpen = false;
    this->offline = false;
}

//------------------------------------------------------------------------------
void
zAudioMixer::MixCallback(void* self, float* out, int numFrames)
{
    zAudioMixer* m = (zAudioMixer*)self;
    Guard g(m->lock);
    m->MixLocked(out, numFrames);
}

//------------------------------------------------------------------------------
void
zAudioMixer::Render(float* out, int numFrames)
{
    Guard g(this->lock);
    // MixLocked adds to what the buffer holds, so it has to start silent. Two floats per frame:
    // 256 frames clear 512 floats.
    memset(out, 0, sizeof(float) * 2 * (size_t)numFrames);
    this->MixLocked(out, numFrames);
}

//------------------------------------------------------------------------------
void
zAudioMixer::MixLocked(float* out, int numFrames)
{
    // The caller must hold the lock. Voices change state here but are not erased, so the loop
    // stays valid.
    for (auto& kv : this->voices)
    {
        Voice& v = kv.second;
        // state is a set of bits, and a paused voice keeps its Playing bit. Skipping it leaves
        // frame and frac alone, so it resumes where it stopped.
        if (!(v.state & (Playing | Stopping)) || (v.state & Paused) || !v.clip)
        {
            continue;
        }
        const int clipFrames = v.clip->NumFrames();
        if (clipFrames <= 0)
        {
            v.state = Stopped;
            continue;
        }
        // A voice without a valid category plays at its own volume. With volume 0.5 and category
        // volume 0.5 the gain is 0.25.
        float cat = (v.category >= 0 && v.category < (int)this->categoryVolumes.size())
                        ? this->categoryVolumes[v.category]
                        : 1.0f;
        const float gain = v.volume * cat;
        const float* src = v.clip->samples.data();
        for (int f = 0; f < numFrames; f++)
        {
            float g = gain;
            if (v.state & Stopping)
            {
                // The count lives in the voice, so a fade can run on over several buffers. The
                // first frame has factor 1.0, the halfway frame 0.5, and at 0 the voice stops.
                if (v.releaseLeft <= 0)
                {
                    v.state = Stopped;
                    break;
                }
                g *= (float)v.releaseLeft / (float)ReleaseFrames;
                v.releaseLeft--;
            }
            // Samples are interleaved left and right: frame 10 is at indices 20 and 21.
            float l = src[2 * v.frame];
            float r = src[2 * v.frame + 1];
            // Blends linearly towards the next frame: with 0.4 here, 0.8 next and frac 0.25, l
            // becomes 0.5.
            if (v.frac > 0.0f)
            {
                // the next frame wraps to the clip's start when it loops on
                int next = (v.frame + 1 < clipFrames) ? v.frame + 1 : (v.loopsLeft != 0 ? 0 : v.frame);
                l += (src[2 * next] - l) * v.frac;
                r += (src[2 * next + 1] - r) * v.frac;
            }
            out[2 * f] += l * g * v.left;
            out[2 * f + 1] += r * g * v.right;
            // The whole part of frac moves the frame and the rest is kept. At pitch 1.5 from frac
            // 0, one output frame steps 1 and keeps 0.5, the next steps 2 and keeps 0.
            v.frac += v.pitch;
            int steps = (int)v.frac;
            v.frac -= (float)steps;
            bool ended = false;
            // Steps singly, because a short clip can wrap more than once per output frame: one
            // frame long at pitch 4, it uses up to four loops.
            while (steps-- > 0 && !ended)
            {
                if (++v.frame < clipFrames)
                {
                    continue;
                }
                v.frame = 0;
                if (v.loopsLeft == LoopForever)
                {
                    continue;
                }
                // loopsLeft counts repeats after the first pass, so a loopCount of 2 plays the
                // clip three times.
                if (v.loopsLeft > 0)
                {
                    v.loopsLeft--;
                    continue;
                }
                ended = true;
            }
            if (ended)
            {
                v.state = Stopped;
                break;
            }
        }
    }
}

//------------------------------------------------------------------------------
void
zAudioMixer::DoWork()
{
    Guard g(this->lock);
    for (auto it = this->voices.begin(); it != this->voices.end();)
    {
        Voice& v = it->second;
        // A voice stopped while Preparing has lost that bit, so its loader is not run.
        if ((v.state & Preparing) && v.loader)
        {
            v.clip = v.loader();
            v.loader = nullptr;
            v.state = v.clip ? Prepared : Stopped;
        }
        if (v.autoRelease && (v.state & Stopped))
        {
            it = this->voices.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

//------------------------------------------------------------------------------
void
zAudioMixer::AddCategory(const std::string& name, float volume)
{
    Guard g(this->lock);
    // A name that exists keeps its volume, whereas AddGlobalVariable overwrites the value. Names
    // and volumes share an index, which serves as the category id and stays fixed until Close.
    if (InvalidCategory == this->FindCategory(name))
    {
        this->categoryNames.push_back(name);
        this->categoryVolumes.push_back(volume);
    }
}

//------------------------------------------------------------------------------
int
zAudioMixer::FindCategory(const std::string& name) const
{
    Guard g(this->lock);
    for (size_t i = 0; i < this->categoryNames.size(); i++)
    {
        if (this->categoryNames[i] == name)
        {
            return (int)i;
        }
    }
    return InvalidCategory;
}

//------------------------------------------------------------------------------
int
zAudioMixer::GetNumCategories() const
{
    Guard g(this->lock);
    return (int)this->categoryNames.size();
}

//------------------------------------------------------------------------------
bool
zAudioMixer::SetCategoryVolume(int category, float volume)
{
    Guard g(this->lock);
    if (category < 0 || category >= (int)this->categoryVolumes.size())
    {
        return false;
    }
    this->categoryVolumes[category] = volume;
    return true;
}

//------------------------------------------------------------------------------
float
zAudioMixer::GetCategoryVolume(int category) const
{
    Guard g(this->lock);
    if (category < 0 || category >= (int)this->categoryVolumes.size())
    {
        return 1.0f;
    }
    return this->categoryVolumes[category];
}

//------------------------------------------------------------------------------
bool
zAudioMixer::StopCategory(int category, bool immediate)
{
    Guard g(this->lock);
    if (category < 0 || category >= (int)this->categoryVolumes.size())
    {
        return false;
    }
    for (auto& kv : this->voices)
    {
        if (kv.second.category == category)
        {
            // Stop takes the recursive lock again and changes no more than the voice's own fields,
            // so this loop's iterators stay valid.
            this->Stop(kv.first, immediate);
        }
    }
    return true;
}

//------------------------------------------------------------------------------
bool
zAudioMixer::PauseCategory(int category, bool pause)
{
    Guard g(this->lock);
    if (category < 0 || category >= (int)this->categoryVolumes.size())
    {
        return false;
    }
    // Reaches the voices that exist now; one created later in this category starts unpaused.
    for (auto& kv : this->voices)
    {
        if (kv.second.category == category)
        {
            this->Pause(kv.first, pause);
        }
    }
    return true;
}

//------------------------------------------------------------------------------
void
zAudioMixer::AddGlobalVariable(const std::string& name, float value)
{
    Guard g(this->lock);
    int i = this->FindGlobalVariable(name);
    if (i < 0)
    {
        this->variableNames.push_back(name);
        this->variableValues.push_back(value);
    }
    else
    {
        this->variableValues[i] = value;
    }
}

//------------------------------------------------------------------------------
int
zAudioMixer::FindGlobalVariable(const std::string& name) const
{
    Guard g(this->lock);
    for (size_t i = 0; i < this->variableNames.size(); i++)
    {
        if (this->variableNames[i] == name)
        {
            return (int)i;
        }
    }
    return -1;
}

//------------------------------------------------------------------------------
bool
zAudioMixer::SetGlobalVariable(int index, float value)
{
    Guard g(this->lock);
    if (index < 0 || index >= (int)this->variableValues.size())
    {
        return false;
    }
    this->variableValues[index] = value;
    return true;
}

//------------------------------------------------------------------------------
bool
zAudioMixer::GetGlobalVariable(int index, float& value) const
{
    Guard g(this->lock);
    if (index < 0 || index >= (int)this->variableValues.size())
    {
        return false;
    }
    value = this->variableValues[index];
    return true;
}

//------------------------------------------------------------------------------
zAudioMixer::VoiceId
zAudioMixer::CreateVoice(ClipPtr clip, ClipLoader loader, int category, float volume, int loopCount)
{
    Guard g(this->lock);
    // Stopped voices count too until they are removed.
    if ((int)this->voices.size() >= MaxVoices)
    {
        return -1;
    }
    Voice v;
    v.clip = clip;
    v.loader = loader;
    v.category = category;
    v.volume = volume;
    v.left = v.right = 1.0f;
    v.loopCount = loopCount;
    v.loopsLeft = loopCount;
    v.frame = 0;
    v.frac = 0.0f;
    v.pitch = 1.0f;
    // A given clip makes the voice playable at once, and the loader is then not used.
    v.state = clip ? Prepared : Preparing;
    v.releaseLeft = 0;
    // Voices that are never given a key share key 0, so StopVoicesWithKey(0) reaches them all.
    v.key = 0;
    v.autoRelease = false;
    // Ids count up and are not reused, so a stale id finds no voice instead of a newer one.
    VoiceId id = this->nextVoice++;
    this->voices[id] = v;
    return id;
}

//------------------------------------------------------------------------------
zAudioMixer::Voice*
zAudioMixer::Find(VoiceId v)
{
    // Takes no lock: the caller must hold it for as long as it uses the pointer, or DoWork or
    // DestroyVoice could erase the voice meanwhile.
    auto it = this->voices.find(v);
    return (it == this->voices.end()) ? 0 : &it->second;
}

//------------------------------------------------------------------------------
const zAudioMixer::Voice*
zAudioMixer::Find(VoiceId v) const
{
    auto it = this->voices.find(v);
    return (it == this->voices.end()) ? 0 : &it->second;
}

//------------------------------------------------------------------------------
void
zAudioMixer::DestroyVoice(VoiceId v)
{
    Guard g(this->lock);
    this->voices.erase(v);
}

//------------------------------------------------------------------------------
int
zAudioMixer::GetState(VoiceId v) const
{
    Guard g(this->lock);
    const Voice* p = this->Find(v);
    return p ? p->state : 0;
}

//------------------------------------------------------------------------------
bool
zAudioMixer::Play(VoiceId v)
{
    Guard g(this->lock);
    Voice* p = this->Find(v);
    // Prepared is cleared by Play and not set again, so a voice plays once; a replay needs a new
    // one.
    if (!p || !(p->state & Prepared))
    {
        return false;
    }
    p->state = Playing;
    return true;
}

//------------------------------------------------------------------------------
bool
zAudioMixer::Stop(VoiceId v, bool immediate)
{
    Guard g(this->lock);
    Voice* p = this->Find(v);
    if (!p)
    {
        return false;
    }
    // A paused voice is skipped by MixLocked, so a fade would not run down; it stops at once, as
    // does one that has not started.
    if (immediate || !(p->state & Playing) || (p->state & Paused))
    {
        p->state = Stopped;
    }
    else if (!(p->state & (Stopping | Stopped)))
    {
        p->state = Stopping;
        // MixLocked counts this down and then sets Stopped, so the voice still sounds after this
        // call returns.
        p->releaseLeft = ReleaseFrames;
    }
    return true;
}

//------------------------------------------------------------------------------
bool
zAudioMixer::Pause(VoiceId v, bool pause)
{
    Guard g(this->lock);
    Voice* p = this->Find(v);
    if (!p)
    {
        return false;
    }
    // Paused is added next to Playing, so clearing it is enough to resume. A Prepared voice
    // ignores the pause, yet the call returns true.
    if (pause && (p->state & Playing))
    {
        p->state |= Paused;
    }
    else if (!pause)
    {
        p->state &= ~Paused;
    }
    return true;
}

//------------------------------------------------------------------------------
void
zAudioMixer::SetVoiceVolume(VoiceId v, float volume)
{
    Guard g(this->lock);
    if (Voice* p = this->Find(v))
    {
        p->volume = volume;
    }
}

//------------------------------------------------------------------------------
void
zAudioMixer::SetVoicePan(VoiceId v, float left, float right)
{
    Guard g(this->lock);
    if (Voice* p = this->Find(v))
    {
        p->left = left;
        p->right = right;
    }
}

//------------------------------------------------------------------------------
void
zAudioMixer::SetVoicePitch(VoiceId v, float pitch)
{
    Guard g(this->lock);
    // The limits turn 10 into 4.0 and 0.1 into 0.25; NaN is the one value unequal to itself and
    // becomes 1.0.
    if (Voice* p = this->Find(v))
    {
        // NaN and extremes from a wild velocity never stall or race the voice
        p->pitch = (pitch == pitch) ? std::min(4.0f, std::max(0.25f, pitch)) : 1.0f;
    }
}

//------------------------------------------------------------------------------
float
zAudioMixer::GetVoicePitch(VoiceId v) const
{
    Guard g(this->lock);
    const Voice* p = this->Find(v);
    return p ? p->pitch : 1.0f;
}

//------------------------------------------------------------------------------
int
zAudioMixer::GetVoiceFrames(VoiceId v) const
{
    Guard g(this->lock);
    const Voice* p = this->Find(v);
    return (p && p->clip) ? p->clip->NumFrames() : 0;
}

//------------------------------------------------------------------------------
int
zAudioMixer::GetVoiceLoopCount(VoiceId v) const
{
    Guard g(this->lock);
    const Voice* p = this->Find(v);
    // The count given at creation; loopsLeft holds what remains.
    return p ? p->loopCount : 0;
}

//------------------------------------------------------------------------------
int
zAudioMixer::GetVoiceCategory(VoiceId v) const
{
    Guard g(this->lock);
    const Voice* p = this->Find(v);
    return p ? p->category : (int)InvalidCategory;
}

//------------------------------------------------------------------------------
int
zAudioMixer::GetNumVoices() const
{
    Guard g(this->lock);
    return (int)this->voices.size();
}

//------------------------------------------------------------------------------
void
zAudioMixer::SetVoiceKey(VoiceId v, int64_t key)
{
    Guard g(this->lock);
    if (Voice* p = this->Find(v))
    {
        p->key = key;
    }
}

//------------------------------------------------------------------------------
void
zAudioMixer::StopVoicesWithKey(int64_t key, bool immediate)
{
    Guard g(this->lock);
    for (auto& kv : this->voices)
    {
        if (kv.second.key == key)
        {
            this->Stop(kv.first, immediate);
        }
    }
}

//------------------------------------------------------------------------------
bool
zAudioMixer::HasVoicesWithKeyPrefix(int64_t prefix) const
{
    Guard g(this->lock);
    for (const auto& kv : this->voices)
    {
        // Ignores the low 16 bits of the key: 0x20005 matches prefix 0x20000, while a prefix with
        // low bits set matches nothing. A fading voice still counts.
        if ((kv.second.key & ~(int64_t)0xffff) == prefix && !(kv.second.state & Stopped))
        {
            return true;
        }
    }
    return false;
}

//------------------------------------------------------------------------------
void
zAudioMixer::SetVoiceAutoRelease(VoiceId v)
{
    Guard g(this->lock);
    if (Voice* p = this->Find(v))
    {
        // Erases nothing itself; the next DoWork that finds the voice Stopped does.
        p->autoRelease = true;
    }
}
