//------------------------------------------------------------------------------
//  zxactsoundserver3.cc
//------------------------------------------------------------------------------
#include "engine/audio3/zxactsoundserver3.h"
#include <cmath>
#include "engine/audio3/zxactasyncplayer.h"
#include "engine/audio3/zxactsound3.h"
#include "engine/kernel/zclasspackage.h"
#include "foundation/core/debug.h"

// Runs the sound server on top of a software mixer: it opens a renderer, owns the loaded wave and
// sound banks, and turns names into mixer voices. LoadGlobalSettings has to come before Open,
// which feeds the stored rows to the mixer and resolves the category indices. In a frame,
// BeginScene lets the mixer work, UpdateListener stores the ear's pose for Calculate3D, and
// EndScene updates the sounds and then pushes changed master volumes. Two flags, soundDisabled and
// no3DSupport, turn the scene and per-sound calls into no-ops, so a program without a device or
// settings still runs.
zImplementClass("zxactsoundserver3", zXACTSoundServer3, "zaudioserver3", nullptr);

zXACTSoundServer3* zXACTSoundServer3::Singleton = 0;

namespace
{
// Open looks these up by position, so the order must follow the Category enum and the spelling
// must match the category rows of the settings. An enum value added without a name here would
// leave a null pointer in the last slot.
const char* const CategoryNames[zAudioServer3::NumCategorys] = { "Effect", "Music", "Speech", "Ambient", "UI" };
} // namespace

//------------------------------------------------------------------------------
zXACTSoundServer3::zXACTSoundServer3() :
    rendererOverride(-1),
    offline(false),
    referenceDistance(10.0f),
    maxDistance(400.0f),
    listenerPosition(-10000.0f, -10000.0f, -10000.0f),
    listenerFront(0, 0, 1),
    listenerTop(0, 1, 0),
    listenerRight(1, 0, 0),
    listenerVelocity(0, 0, 0),
    listenerDoppler(1.0f),
    speedOfSound(DefaultSpeedOfSound),
    listenerDirty(false),
    soundDisabled(false),
    no3DSupport(false)
{
    // Only one server may exist at a time, because Instance() hands out this one pointer.
    z_assert(0 == Singleton);
    Singleton = this;
    // The indices hold no valid entry until Open has asked the mixer for them, and Close puts them
    // back to this state.
    for (int& i : this->categoryIndex)
    {
        i = InvalidCategoryIndex;
    }
    this->asyncPlayer = zXACTAsyncPlayer::Create();
}

//------------------------------------------------------------------------------
zXACTSoundServer3::~zXACTSoundServer3()
{
    // A server that is still open is closed first. Singleton is cleared only at the end, so code
    // reached through Close can still call Instance().
    if (this->isOpen)
    {
        this->Close();
    }
    this->asyncPlayer = 0;
    z_assert(Singleton);
    Singleton = 0;
}

//------------------------------------------------------------------------------
zXACTSoundServer3*
zXACTSoundServer3::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

//------------------------------------------------------------------------------
const char*
zXACTSoundServer3::ResultText(int result)
{
    // The codes are kept unsigned because the failure values have the top bit set and do not fit a
    // signed 32-bit literal. The lookup casts the result back to unsigned: -1966669816 becomes
    // 0x8AC70008 and finds the instance limit text.
    struct Entry
    {
        uint32_t code;
        const char* text;
    };
    static const Entry texts[] = {
        { 0x80004001, "XACTENGINE_E_NOTIMPL: The called function or method has not been implemented.\n" },
        { 0x80004005, "XACTENGINE_E_FAIL: A failure of an unspecified type has occured.\n" },
        { 0x8007000E, "XACTENGINE_E_OUTOFMEMORY: The system has run out of memory.\n" },
        { 0x80070057, "XACTENGINE_E_INVALIDARG: One or more arguments to a function or method are invalid.\n" },
        { 0x8AC70001, "XACTENGINE_E_ALREADYINITIALIZED: The engine has already been initialized.\n" },
        { 0x8AC70002, "XACTENGINE_E_NOTINITIALIZED: The engine has not yet been initialized.\n" },
        { 0x8AC70003, "XACTENGINE_E_EXPIRED: The engine is a pre-release version and has expired.\n" },
        { 0x8AC70004, "XACTENGINE_E_NONOTIFICATIONCALLBACK: No notification callback has been registered with the engine.\n" },
        { 0x8AC70005, "XACTENGINE_E_NOTIFICATIONREGISTERED: A notification callback has already been registered.\n" },
        { 0x8AC70006, "XACTENGINE_E_INVALIDUSAGE: The method or function called cannot be used in the manner requested.\n" },
        { 0x8AC70007, "XACTENGINE_E_INVALIDDATA: The data used by the method or function is invalid.\n" },
        { 0x8AC70008, "XACTENGINE_E_INSTANCELIMITFAILTOPLAY: A sound or cue has reached an instance limit and cannot be played.\n" },
        { 0x8AC70009, "XACTENGINE_E_NOGLOBALSETTINGS: Global settings have not been loaded.\n" },
        { 0x8AC7000A, "XACTENGINE_E_INVALIDVARIABLEINDEX: The specified variable index is invalid.\n" },
        { 0x8AC7000B, "XACTENGINE_E_INVALIDCATEGORY: The specified category is invalid.\n" },
        { 0x8AC7000C, "XACTENGINE_E_INVALIDCUEINDEX: The specified cue index is invalid.\n" },
        { 0x8AC7000D, "XACTENGINE_E_INVALIDWAVEINDEX: The specified wave index is invalid.\n" },
        { 0x8AC7000E, "XACTENGINE_E_INVALIDTRACKINDEX: The specified track index is invalid.\n" },
        { 0x8AC7000F, "XACTENGINE_E_INVALIDSOUNDOFFSETORINDEX: The specified sound offset or index is invalid.\n" },
        { 0x8AC70010, "XACTENGINE_E_READFILE: An error has occured while attempting to read a file.\n" },
        { 0x8AC70011, "XACTENGINE_E_UNKNOWNEVENT: The event specified could not be found.\n" },
        { 0x8AC70012, "XACTENGINE_E_INCALLBACK: An invalid method or function was called during a callback function.\n" },
        { 0x8AC70013, "XACTENGINE_E_NOWAVEBANK: No wavebank exists for the requested operation.\n" },
        { 0x8AC70014, "XACTENGINE_E_SELECTVARIATION: A variation could not be selected.\n" },
        { 0x8AC70101, "XACTENGINE_E_AUDITION_WRITEFILE: An error has occured while writing a file during auditioning.\n" },
        { 0x8AC70102, "XACTENGINE_E_AUDITION_NOSOUNDBANK: A required sound bank is missing.\n" },
        { 0x8AC70103, "XACTENGINE_E_AUDITION_INVALIDRPCINDEX: A required wave bank is missing.\n" },
        { 0x8AC70104, "XACTENGINE_E_AUDITION_MISSINGDATA: A required set of data is missing for the requested audition command.\n" },
        { 0x8AC70105, "XACTENGINE_E_AUDITION_UNKNOWNCOMMAND: The audition command requested is not known.\n" },
    };
    // Results follow the HRESULT convention, where zero and positive values mean success and
    // negative ones failure.
    if (result >= 0)
    {
        return "Succeeded!\n";
    }
    for (const Entry& e : texts)
    {
        if (e.code == (uint32_t)result)
        {
            return e.text;
        }
    }
    return "unknown error code - maybe not an XACT error?\n";
}

//------------------------------------------------------------------------------
void
zXACTSoundServer3::CheckXACTResult(const char* label, int result, bool fatal)
{
    // Success returns silently. A failure is printed in either case, and a fatal one is also
    // passed to z_error, so callers choose with the last argument whether a failure is only
    // logged.
    if (result >= 0)
    {
        return;
    }
    z_printf("XACT Error after %s: %s\n", label, ResultText(result));
    if (fatal)
    {
        z_error("XACT Error after %s: %s!", label, ResultText(result));
    }
}

//------------------------------------------------------------------------------
bool
zXACTSoundServer3::LoadGlobalSettings(const zString& path)
{
    // Settings are only read into members here; the mixer sees them when Open calls
    // ApplyGlobalSettings. Loading while the server is open would therefore have no effect on the
    // running mixer, hence the assertion.
    z_assert(!this->IsOpen());
    std::vector<unsigned char> bytes;
    if (!zAudioFiles::ReadFile(path, bytes, IO::FileKinds::SoundTable))
    {
        return false;
    }
    zAudioFiles::Table rows;
    std::vector<int> lines;
    std::string error;
    bool ok = zAudioFiles::ParseTable(bytes, "halvane-global-settings 1", rows, lines, error);
    // Each row is checked before anything is stored, and the loop ends at the first bad row
    // because ok is part of its condition. ApplyGlobalSettings relies on this check and ignores
    // the parse results.
    for (size_t r = 0; ok && r < rows.size(); r++)
    {
        const std::vector<std::string>& row = rows[r];
        float a = 0, b = 0;
        bool good = false;
        if (row[0] == "category")
        {
            // A category may leave out its volume; if given, it must lie between 0 and 1.
            good = (2 == row.size()) || (3 == row.size() && zAudioFiles::ParseFloat(row[2], 0.0f, 1.0f, a));
        }
        else if (row[0] == "variable")
        {
            good = 3 == row.size() && zAudioFiles::ParseFloat(row[2], -1e9f, 1e9f, a);
        }
        else if (row[0] == "distance")
        {
            // The reference distance just parsed is the lower bound for the maximum, so 'distance
            // 10 400' passes and 'distance 50 20' is refused. The reference must be at least
            // 0.001, which keeps it positive for the falloff in Calculate3D.
            good = 3 == row.size() && zAudioFiles::ParseFloat(row[1], 0.001f, 1e9f, a) &&
                   zAudioFiles::ParseFloat(row[2], a, 1e9f, b);
        }
        if (!good)
        {
            ok = false;
            error = "line " + std::to_string(lines[r]) + ": expected 'category <name> [<volume>]', 'variable <name> " +
                    "<value>' or 'distance <reference> <maximum>'";
        }
    }
    if (!ok)
    {
        z_printf("zXACTSoundServer3: global settings '%s' refused: %s\n", Core::QuotedText(path.Get()).Get(), error.c_str());
        return false;
    }
    // Members change only after the whole table has passed, so a refused file leaves the earlier
    // settings in place.
    this->globalSettings = bytes;
    this->settingsRows = rows;
    return true;
}

//------------------------------------------------------------------------------
void
zXACTSoundServer3::ApplyGlobalSettings()
{
    // SpeedOfSound is registered ahead of the rows, so Open can look it up even when the settings
    // have no such variable row.
    this->mixer.AddGlobalVariable("SpeedOfSound", DefaultSpeedOfSound);
    for (const std::vector<std::string>& row : this->settingsRows)
    {
        // The 1.0 start value is what a category without a volume column gets.
        float a = 1.0f, b = 0.0f;
        if (row[0] == "category")
        {
            if (3 == row.size())
            {
                zAudioFiles::ParseFloat(row[2], 0.0f, 1.0f, a);
            }
            this->mixer.AddCategory(row[1], a);
        }
        else if (row[0] == "variable")
        {
            zAudioFiles::ParseFloat(row[2], -1e9f, 1e9f, a);
            this->mixer.AddGlobalVariable(row[1], a);
        }
        else if (row[0] == "distance")
        {
            zAudioFiles::ParseFloat(row[1], 0.001f, 1e9f, a);
            zAudioFiles::ParseFloat(row[2], a, 1e9f, b);
            // With several distance rows the last one wins. Without one, both members keep the
            // values they had, at first 10 and 400 from the constructor.
            this->referenceDistance = a;
            this->maxDistance = b;
        }
    }
}

//------------------------------------------------------------------------------
bool
zXACTSoundServer3::InitializeEngine()
{
    // Offline mode skips the search for a device and opens the mixer without a renderer index; the
    // samples can then be pulled through RenderAudio.
    if (this->offline)
    {
        std::string error;
        return this->mixer.Open(-1, true, error);
    }
    int count = zAudioMixer::GetRendererCount();
    if (count <= 0)
    {
        z_printf("IXACT3Engine::GetRendererCount() returned 0 (no audio rendering device)!\n");
        return false;
    }
    z_printf("zXACTSoundServer3::InitializeXACTEngine: %d audio renderers found.\n", count);
    std::string error;
    // An override outside the range is passed over without a message: with two renderers, override
    // 5 leads straight to renderer 0. An override that fails to open also falls through to the
    // default.
    if (this->rendererOverride != -1 && this->rendererOverride >= 0 && this->rendererOverride < count)
    {
        if (this->mixer.Open(this->rendererOverride, false, error))
        {
            z_printf("zXACTSoundServer3::InitializeXACTEngine: opened audio renderer at override index %d.\n",
                     this->rendererOverride);
            return true;
        }
    }
    // renderer 0 is the default device
    if (this->mixer.Open(0, false, error))
    {
        z_printf("zXACTSoundServer3::InitializeXACTEngine: opened audio renderer at index %d.\n", 0);
        return true;
    }
    // The last resort tries the renderers in order, starting again with 0, and takes the first
    // that opens.
    for (int i = 0; i < count; i++)
    {
        if (this->mixer.Open(i, false, error))
        {
            z_printf("zXACTSoundServer3::InitializeXACTEngine: opened audio renderer at index %d (retry).\n", i);
            return true;
        }
    }
    z_printf("zXACTSoundServer3: %s\n", error.c_str());
    return false;
}

//------------------------------------------------------------------------------
bool
zXACTSoundServer3::Open()
{
    z_assert(!this->isOpen);
    // Without a device the base class is still opened, so the caller gets false but can go on
    // using the server. soundDisabled then makes the scene and per-sound calls return early.
    if (!this->InitializeEngine())
    {
        z_printf("No valid audio device found, sound disabled!\n");
        this->soundDisabled = true;
        zAudioServer3::Open();
        return false;
    }
    // The categories must exist in the mixer before the lookups below, so the settings are applied
    // first.
    this->ApplyGlobalSettings();
    for (int c = 0; c < NumCategorys; c++)
    {
        this->categoryIndex[c] = this->mixer.FindCategory(CategoryNames[c]);
    }
    // These two extra slots sit beside the public categories. EndScene uses them to send the
    // Effect volume to "Default" and the Music volume to "Music" as well.
    this->categoryIndex[DefaultEntry] = this->mixer.FindCategory("Default");
    this->categoryIndex[MusicEntry] = this->mixer.FindCategory("Music");
    // Settings without an "Effect" category let effects share the "Default" one. If that is
    // missing too, the index stays invalid.
    if (InvalidCategoryIndex == this->categoryIndex[Effect])
    {
        this->categoryIndex[Effect] = this->categoryIndex[DefaultEntry];
    }
    if (this->HasGlobalSettings())
    {
        // the 3D set-up takes the speed of sound from the engine's variable
        // once; a value that would make the shift meaningless is refused
        float c = DefaultSpeedOfSound;
        this->mixer.GetGlobalVariable(this->mixer.FindGlobalVariable("SpeedOfSound"), c);
        // The test is written as a negated range so that a NaN, which fails both comparisons, is
        // refused as well.
        if (!(c >= 1.0f && c <= 1e6f))
        {
            z_printf("zXACTSoundServer3: SpeedOfSound %g refused (1 to 1e6); %g used\n", c, DefaultSpeedOfSound);
            c = DefaultSpeedOfSound;
        }
        this->speedOfSound = c;
        // Until UpdateListener is called the listener stands far outside the scene. An emitter at
        // the origin is then about 17320 units away, beyond the default maximum of 400, so
        // Calculate3D gives it zero gain.
        this->listenerPosition.set(-10000.0f, -10000.0f, -10000.0f);
        this->listenerFront.set(0, 0, 1);
        this->listenerTop.set(0, 1, 0);
        this->listenerRight.set(1, 0, 0);
        this->listenerVelocity.set(0, 0, 0);
        this->listenerDirty = true;
        this->no3DSupport = false;
    }
    else
    {
        // Without global settings more than the positioning is off: StartSound, UpdateSound,
        // StopSound and PauseSound do nothing, and BeginScene and EndScene return before touching
        // the mixer. Open still reports success.
        this->no3DSupport = true;
    }
    this->soundDisabled = false;
    zAudioServer3::Open();
    return true;
}

//------------------------------------------------------------------------------
void
zXACTSoundServer3::Close()
{
    z_assert(this->isOpen);
    // Tear-down runs from users to providers: first the sound resources, then the banks, and last
    // the mixer whose voices were prepared from those banks.
    zResourceServer::Instance()->UnloadResources(zResource::SoundResource | zResource::SoundInstance);
    this->UnloadAllBanks();
    this->mixer.Close();
    for (int& i : this->categoryIndex)
    {
        i = InvalidCategoryIndex;
    }
    zAudioServer3::Close();
}

//------------------------------------------------------------------------------
void
zXACTSoundServer3::RenderAudio(float* out, int numFrames)
{
    this->mixer.Render(out, numFrames);
}

//------------------------------------------------------------------------------
bool
zXACTSoundServer3::BeginScene(double time)
{
    // Asynchronous playback and the scene loop exclude each other. The player is handed this same
    // mixer, so it has to be stopped before the next frame begins.
    z_assert(!this->asyncPlayer->IsRunning());
    if (this->soundDisabled || this->no3DSupport)
    {
        return true;
    }
    this->mixer.DoWork();
    return zAudioServer3::BeginScene(time);
}

//------------------------------------------------------------------------------
void
zXACTSoundServer3::UpdateListener(const zListener3& l)
{
    if (this->soundDisabled || this->no3DSupport)
    {
        return;
    }
    // The matrix keeps its axes in rows and the position in row 3. The front is the negated z row,
    // so an emitter along the listener's negative z axis gets angle 0 in Calculate3D, while the x
    // row is taken as it is and makes a positive pan mean right.
    const matrix44& m = l.transform;
    this->listenerPosition.set(m.m[3][0], m.m[3][1], m.m[3][2]);
    this->listenerFront.set(-m.m[2][0], -m.m[2][1], -m.m[2][2]);
    this->listenerTop.set(-m.m[1][0], -m.m[1][1], -m.m[1][2]);
    this->listenerRight.set(m.m[0][0], m.m[0][1], m.m[0][2]);
    this->listenerVelocity = l.velocity;
    this->listenerDoppler = l.dopplerFactor;
    this->listenerDirty = true;
}

//------------------------------------------------------------------------------
zXACTSoundServer3::Emitter3D
zXACTSoundServer3::Calculate3D(const matrix44& emitter, const vector3& velocity) const
{
    Emitter3D e;
    e.doppler = 1.0f;
    // The vector runs from listener to emitter; the signs of pan and doppler below depend on that
    // direction.
    vector3 d(emitter.m[3][0] - this->listenerPosition.x, emitter.m[3][1] - this->listenerPosition.y,
              emitter.m[3][2] - this->listenerPosition.z);
    e.distance = d.len();
    // Gain is 1 up to the reference distance, then falls as reference over distance, and is 0 from
    // the maximum on. With 10 and 400, an emitter at 40 gets 0.25, one just short of 400 about
    // 0.025, and one at 400 nothing.
    float gain = 1.0f;
    if (e.distance >= this->maxDistance)
    {
        gain = 0.0f;
    }
    else if (e.distance > this->referenceDistance)
    {
        gain = this->referenceDistance / e.distance;
    }
    float pan = 0.0f;
    e.angle = 0.0f;
    // An emitter at the listener's own position has no direction, and dividing by its distance
    // would fail. It keeps pan 0, angle 0 and doppler 1.
    if (e.distance > 1e-6f)
    {
        vector3 dir = d / e.distance;
        vector3 right = this->listenerRight;
        right.norm();
        // Rounding can push the dot product of two unit vectors slightly past 1. The clamp keeps
        // pan in range here, and below it keeps z_acos inside its domain.
        pan = z_clamp(dir % right, -1.0f, 1.0f);
        vector3 front = this->listenerFront;
        front.norm();
        e.angle = z_acos(z_clamp(dir % front, -1.0f, 1.0f));
        // speeds along the line from listener to emitter, each kept below
        // the speed of sound so the shift stays finite
        const float c = this->speedOfSound;
        // Half the speed of sound as the limit on both speeds bounds the shift between 1/3 and 3.
        const float limit = c * 0.5f;
        float towardEmitter = z_clamp((this->listenerVelocity % dir) * this->listenerDoppler, -limit, limit);
        float awayFromListener = z_clamp((velocity % dir) * this->listenerDoppler, -limit, limit);
        // A listener closing in raises the pitch and an emitter moving away lowers it. With c at
        // 340, a resting listener and a doppler factor of 1, an emitter leaving at 34 gives 340 /
        // 374, about 0.91, and one approaching at 34 gives 340 / 306, about 1.11.
        e.doppler = (c + towardEmitter) / (c + awayFromListener);
    }
    // The nearer side stays at full gain and only the far side fades: pan 0.5 gives left 0.5 and
    // right 1.0 times the gain, and pan 0 leaves both at the full gain.
    e.left = gain * z_min(1.0f, 1.0f - pan);
    e.right = gain * z_min(1.0f, 1.0f + pan);
    return e;
}

//------------------------------------------------------------------------------
void
zXACTSoundServer3::StartSound(zSound3* s)
{
    // The pointer is checked only when sound is on, so a null sound goes unnoticed on a machine
    // without a device.
    if (!this->soundDisabled && !this->no3DSupport)
    {
        z_assert(s);
        s->Start();
    }
}

//------------------------------------------------------------------------------
void
zXACTSoundServer3::UpdateSound(zSound3* s)
{
    if (!this->soundDisabled && !this->no3DSupport)
    {
        z_assert(s);
        s->Update();
    }
}

//------------------------------------------------------------------------------
void
zXACTSoundServer3::StopSound(zSound3* s)
{
    if (!this->soundDisabled && !this->no3DSupport)
    {
        z_assert(s);
        s->Stop();
    }
}

//------------------------------------------------------------------------------
void
zXACTSoundServer3::PauseSound(zSound3* s)
{
    if (!this->soundDisabled && !this->no3DSupport)
    {
        z_assert(s);
        s->Pause();
    }
}

//------------------------------------------------------------------------------
/**
    A category the global settings do not name gets no volume: its sounds
    play at their own volume, and the program goes on.
*/
void
zXACTSoundServer3::EndScene()
{
    // Returning here leaves the dirty flags set, so volume changes made meanwhile are not lost.
    if (this->soundDisabled || this->no3DSupport)
    {
        return;
    }
    ForEachSound([](zSound3* s) { s->Update(); });
    // Cleared only after the pass over the sounds, so they are all updated against the same
    // listener state.
    this->listenerDirty = false;
    for (int c = 0; c < NumCategorys; c++)
    {
        if (!this->masterVolumeDirty[c])
        {
            continue;
        }
        float v = this->masterVolume[c];
        // A master volume can reach two mixer categories. Both entries may hold the same index, as
        // when Effect fell back to "Default"; the volume is then set twice to the same value.
        int entries[2] = { this->categoryIndex[c], InvalidCategoryIndex };
        if (Music == c) entries[1] = this->categoryIndex[MusicEntry];
        if (Effect == c) entries[1] = this->categoryIndex[DefaultEntry];
        for (int idx : entries)
        {
            if (InvalidCategoryIndex != idx)
            {
                this->mixer.SetCategoryVolume(idx, v);
            }
        }
        // The flag is cleared even when no index was valid, so a category missing from the
        // settings is not tried again until its volume changes.
        this->masterVolumeDirty[c] = false;
    }
    zAudioServer3::EndScene();
}

//------------------------------------------------------------------------------
void
zXACTSoundServer3::StopSoundsOfCategory(Category c, bool immediate)
{
    z_assert(c >= 0 && c < NumCategorys);
    // A mixer that is not open makes this a silent no-op. A refusal by the mixer is only logged
    // and does not stop the program.
    if (this->mixer.IsOpen() && !this->mixer.StopCategory(this->categoryIndex[c], immediate))
    {
        z_printf("zXACTSoundServer3::StopSoundsOfCategory '%s' \n", Core::QuotedText(ResultText(E_INVALIDCATEGORY)).Get());
    }
}

//------------------------------------------------------------------------------
void
zXACTSoundServer3::PauseSoundsOfCategory(Category c, bool pause)
{
    z_assert(c >= 0 && c < NumCategorys);
    if (this->mixer.IsOpen() && !this->mixer.PauseCategory(this->categoryIndex[c], pause))
    {
        z_printf("zXACTSoundServer3::PauseSoundsOfCategory '%s' \n", Core::QuotedText(ResultText(E_INVALIDCATEGORY)).Get());
    }
}

//------------------------------------------------------------------------------
zSound3*
zXACTSoundServer3::NewSound()
{
    // The cast is unchecked, so the class name given to the resource server and the type cast to
    // must be changed together. The same holds for NewWaveSound.
    return (zSound3*)zResourceServer::Instance()->NewResource("zxactsound3", "", zResource::SoundInstance);
}

//------------------------------------------------------------------------------
zXACTWaveSound3*
zXACTSoundServer3::NewWaveSound()
{
    return (zXACTWaveSound3*)zResourceServer::Instance()->NewResource("zxactwavesound3", "",
                                                                      zResource::SoundInstance);
}

//------------------------------------------------------------------------------
zXACTWaveBank*
zXACTSoundServer3::LoadWaveBank(const zString& path, bool streaming)
{
    // Banks are keyed by the path as written. A second load returns the bank already there and
    // ignores its streaming argument, and loads are not counted, so one UnloadWaveBank deletes the
    // bank for all its users.
    auto it = this->waveBanks.find(path.Get());
    if (it != this->waveBanks.end())
    {
        return it->second;
    }
    zXACTWaveBank* bank = new zXACTWaveBank;
    // The bank enters the map only after it has opened, so a failed load leaves nothing behind and
    // may be tried again.
    if (!bank->Open(path, streaming))
    {
        z_printf("XACT: failed to load wave bank '%s'\n", Core::QuotedText(path.Get()).Get());
        delete bank;
        return 0;
    }
    this->waveBanks[path.Get()] = bank;
    return bank;
}

//------------------------------------------------------------------------------
bool
zXACTSoundServer3::UnloadWaveBank(const zString& path)
{
    auto it = this->waveBanks.find(path.Get());
    // Unloading a path that was not loaded breaks a precondition; it is not reported through the
    // return value.
    z_assert_as(it != this->waveBanks.end(), "InvalidIndex != waveBankIndex");
    delete it->second;
    this->waveBanks.erase(it);
    return true;
}

//------------------------------------------------------------------------------
zXACTSoundBank*
zXACTSoundServer3::LoadSoundBank(const zString& path)
{
    auto it = this->soundBanks.find(path.Get());
    if (it != this->soundBanks.end())
    {
        return it->second;
    }
    zXACTSoundBank* bank = new zXACTSoundBank;
    if (!bank->Open(path))
    {
        z_printf("XACT: failed to load sound bank '%s'\n", Core::QuotedText(path.Get()).Get());
        delete bank;
        return 0;
    }
    this->soundBanks[path.Get()] = bank;
    // The cues of all sound banks share one flat list. Each record keeps the bank's path rather
    // than a pointer, which lets UnloadSoundBank filter by path and FindCue look the bank up
    // again.
    for (int i = 0; i < bank->GetNumCues(); i++)
    {
        CueRecord r;
        r.name = bank->GetCueName(i);
        r.index = i;
        r.bank = path.Get();
        this->cues.push_back(r);
    }
    this->RebuildCueIndex();
    return bank;
}

//------------------------------------------------------------------------------
void
zXACTSoundServer3::RebuildCueIndex()
{
    // The map stores positions in the cue list, so it has to be rebuilt whenever the list changes.
    // For a name found in several banks the later record overwrites the earlier one, so the bank
    // loaded last wins.
    this->cueIndexByName.clear();
    for (size_t i = 0; i < this->cues.size(); i++)
    {
        this->cueIndexByName[this->cues[i].name.Get()] = (int)i;
    }
}

//------------------------------------------------------------------------------
bool
zXACTSoundServer3::UnloadSoundBank(const zString& path)
{
    auto it = this->soundBanks.find(path.Get());
    z_assert_as(it != this->soundBanks.end(), "InvalidIndex != soundBankIndex");
    delete it->second;
    this->soundBanks.erase(it);
    // Removing records shifts the positions of those behind them, which is why the rebuild
    // follows. A cue that the unloaded bank had hidden under the same name becomes reachable
    // again.
    std::vector<CueRecord> kept;
    for (const CueRecord& r : this->cues)
    {
        if (r.bank != path.Get())
        {
            kept.push_back(r);
        }
    }
    this->cues = kept;
    this->RebuildCueIndex();
    return true;
}

//------------------------------------------------------------------------------
void
zXACTSoundServer3::UnloadAllBanks()
{
    // The maps own their banks through plain pointers, so the banks are deleted before the maps
    // are emptied. The cue list and its index go too, since their records refer to those banks.
    for (auto& kv : this->soundBanks)
    {
        delete kv.second;
    }
    for (auto& kv : this->waveBanks)
    {
        delete kv.second;
    }
    this->soundBanks.clear();
    this->waveBanks.clear();
    this->cues.clear();
    this->cueIndexByName.clear();
}

//------------------------------------------------------------------------------
const zXACTWaveBank*
zXACTSoundServer3::FindWaveBankByName(const zString& name) const
{
    // This compares the name a bank reports for itself, not the path it was loaded from, so the
    // map's key is no help and the banks are searched one by one.
    for (const auto& kv : this->waveBanks)
    {
        if (kv.second->GetName() == name)
        {
            return kv.second;
        }
    }
    return 0;
}

//------------------------------------------------------------------------------
bool
zXACTSoundServer3::FindCue(const char* cueName, zXACTSoundBank*& bank, int& cueIndex)
{
    auto it = this->cueIndexByName.find(cueName);
    if (it != this->cueIndexByName.end())
    {
        const CueRecord& r = this->cues[it->second];
        auto b = this->soundBanks.find(r.bank);
        if (b != this->soundBanks.end())
        {
            bank = b->second;
            cueIndex = r.index;
            return true;
        }
    }
    // On failure both outputs are still set, to a null bank and the invalid cue index, and a
    // warning is printed. HasSound answers the same question without a message.
    bank = 0;
    cueIndex = zXACTSoundBank::InvalidCue;
    z_printf("XACT: Warning: cue '%s' not found in any loaded sound bank\n", Core::QuotedText(cueName).Get());
    return false;
}

//------------------------------------------------------------------------------
bool
zXACTSoundServer3::PrepareWave(const char* waveName, zAudioMixer::VoiceId& voice)
{
    // The first bank that knows the wave supplies the voice. False means that no loaded bank has
    // the name; a wave that is found but gets no voice takes the fatal path of CheckXACTResult
    // instead.
    for (const auto& kv : this->waveBanks)
    {
        int i = kv.second->GetWaveIndex(waveName);
        if (i >= 0)
        {
            // The wave is prepared without a category, unlike cues, whose preparation is left to
            // their sound bank.
            voice = kv.second->PrepareWave(this->mixer, i, zAudioMixer::InvalidCategory, 1.0f, 0);
            CheckXACTResult("zXACTSoundServer3::PrepareWave", voice < 0 ? E_INSTANCELIMIT : 0, true);
            return true;
        }
    }
    voice = -1;
    return false;
}

//------------------------------------------------------------------------------
bool
zXACTSoundServer3::HasSound(bool cue, const char* name) const
{
    if (cue)
    {
        return this->cueIndexByName.find(name) != this->cueIndexByName.end();
    }
    for (const auto& kv : this->waveBanks)
    {
        if (kv.second->GetWaveIndex(name) >= 0)
        {
            return true;
        }
    }
    return false;
}

//------------------------------------------------------------------------------
int
zXACTSoundServer3::GetGlobalVariableIndex(const char* name) const
{
    return this->mixer.FindGlobalVariable(name);
}

//------------------------------------------------------------------------------
bool
zXACTSoundServer3::SetGlobalVariable(const char* name, float value)
{
    // Open copies SpeedOfSound once, so setting that variable later changes the mixer's value but
    // not the doppler shift of Calculate3D. An unknown name is treated as a fatal error.
    bool ok = this->mixer.SetGlobalVariable(this->GetGlobalVariableIndex(name), value);
    CheckXACTResult("IXACTEngine::SetGlobalVariable", ok ? 0 : E_INVALIDVARIABLEINDEX, true);
    return ok;
}

//------------------------------------------------------------------------------
float
zXACTSoundServer3::GetGlobalVariable(const char* name)
{
    float v = 0.0f;
    bool ok = this->mixer.GetGlobalVariable(this->GetGlobalVariableIndex(name), v);
    CheckXACTResult("IXACTEngine::GetGlobalVariable", ok ? 0 : E_INVALIDVARIABLEINDEX, true);
    return v;
}

//------------------------------------------------------------------------------
zAudioServer3::Category
zXACTSoundServer3::XactCategoryToCategory(int xactCategory) const
{
    // Effect comes first and is also the fallback. If the settings have no "Effect", the "Default"
    // index matches it directly; if they have both, "Default" matches none of the five unless it
    // shares an index, and still ends up as Effect.
    static const Category order[] = { Effect, Ambient, Music, Speech, UI };
    for (Category c : order)
    {
        if (this->categoryIndex[c] == xactCategory)
        {
            return c;
        }
    }
    return Effect;
}

//------------------------------------------------------------------------------
void
zXACTSoundServer3::StartAsyncPlayback(const char* soundName)
{
    z_assert(soundName != 0);
    z_assert_as(this->mixer.IsOpen(), "0 != this->xactEngine");
    z_assert(!this->asyncPlayer->IsRunning());
    zXACTSoundBank* bank = 0;
    int index = 0;
    // An unknown cue returns without starting the player. StopAsyncPlayback asserts that it is
    // running, so callers should ask IsAsyncPlaybackRunning before they stop it.
    if (!this->FindCue(soundName, bank, index))
    {
        return;
    }
    // The player gets its mixer, bank, cue and voice before Start, so that all of them are in
    // place when its thread begins.
    this->asyncPlayer->SetPriority(Threading::Thread::High);
    this->asyncPlayer->SetMixer(&this->mixer);
    this->asyncPlayer->SetSoundBank(bank);
    this->asyncPlayer->SetCueIndex(index);
    // the voice is prepared here, where the banks live; the player only plays it
    zAudioMixer::VoiceId v = -1;
    // A failed preparation is passed on as voice -1, and the player is started all the same.
    if (bank->Prepare(index, v) < 0)
    {
        v = -1;
    }
    this->asyncPlayer->SetVoice(v);
    this->asyncPlayer->Start();
}

//------------------------------------------------------------------------------
void
zXACTSoundServer3::StopAsyncPlayback()
{
    z_assert(this->asyncPlayer->IsRunning());
    this->asyncPlayer->Stop();
}

//------------------------------------------------------------------------------
bool
zXACTSoundServer3::IsAsyncPlaybackRunning()
{
    return this->asyncPlayer->IsRunning();
}
