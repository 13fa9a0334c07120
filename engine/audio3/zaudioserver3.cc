//------------------------------------------------------------------------------
//  zaudioserver3.cc
//------------------------------------------------------------------------------
#include "engine/audio3/zaudioserver3.h"
#include <cstring>
#include "engine/audio3/zsound3.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zcmd.h"

// Holds the state that audio servers share: the single instance, the open and scene flags, and for
// each category a master volume, a dirty mark and a saved volume for muting. Script commands cast
// the object pointer they get and forward to the public methods. The asserts demand an order:
// Open, then BeginScene, then the listener and sound operations, then EndScene. Those operations
// do no more here than check the bracket. Volume writes only set marks; nothing here clears them.
zAudioServer3* zAudioServer3::Singleton = 0;

namespace
{
// Indexed by Category, so the order must follow the enum. The array is sized by NumCategorys: a
// new enum value without a name here would leave a null pointer, which StringToCategory would hand
// to strcmp.
const char* const CategoryNames[zAudioServer3::NumCategorys] = { "Effect", "Music", "Speech", "Ambient", "UI" };

zAudioServer3*
Self(void* o)
{
    return (zAudioServer3*)o;
}

void
n_reset(void* o, zCmd*)
{
    Self(o)->Reset();
}

void
n_setmastervolume(void* o, zCmd* cmd)
{
    // The name is read before the volume, as "sf" in the command's signature lists them. An
    // unknown name ends in the z_error of StringToCategory.
    zAudioServer3::Category c = zAudioServer3::StringToCategory(cmd->In()->GetS());
    Self(o)->SetMasterVolume(c, cmd->In()->GetF());
}

void
n_getmastervolume(void* o, zCmd* cmd)
{
    zAudioServer3::Category c = zAudioServer3::StringToCategory(cmd->In()->GetS());
    cmd->Out()->SetF(Self(o)->GetMasterVolume(c));
}

void
zaudioserver3_cmds(zClass* cl)
{
    cl->SetSingleInstance(&zAudioServer3::HasInstance);
    cl->BeginCmds();
    // The letter before a name is the result and the letters after it are the arguments, and each
    // handler has to match: "v_setmastervolume_sf" reads a string and a float and writes nothing,
    // "f_getmastervolume_s" reads a string and writes a float.
    cl->AddCmd("v_reset_v", zCmdId("RSET"), n_reset);
    cl->AddCmd("v_setmastervolume_sf", zCmdId("SMSV"), n_setmastervolume);
    cl->AddCmd("f_getmastervolume_s", zCmdId("GMSV"), n_getmastervolume);
    cl->EndCmds();
}
} // namespace

zImplementClass("zaudioserver3", zAudioServer3, "zroot", zaudioserver3_cmds);

//------------------------------------------------------------------------------
zAudioServer3::zAudioServer3() :
    isOpen(false),
    inBeginScene(false),
    masterVolume(NumCategorys),
    masterVolumeDirty(NumCategorys),
    savedMasterVolume(NumCategorys),
    isMuted(false)
{
    // A second server created while the first one lives trips this assert; the destructor clears
    // the pointer, so a new one may follow.
    z_assert(0 == Singleton);
    Singleton = this;
    this->masterVolume.Fill(1.0f);
    // Every category starts marked, so the initial volume of 1 counts as a request too, even if
    // SetMasterVolume is never called.
    this->masterVolumeDirty.Fill(true);
    this->savedMasterVolume.Fill(1.0f);
}

//------------------------------------------------------------------------------
zAudioServer3::~zAudioServer3()
{
    z_assert(Singleton);
    Singleton = 0;
}

//------------------------------------------------------------------------------
zAudioServer3*
zAudioServer3::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

//------------------------------------------------------------------------------
bool
zAudioServer3::Open()
{
    z_assert(!this->isOpen);
    this->isOpen = true;
    return true;
}

//------------------------------------------------------------------------------
void
zAudioServer3::Close()
{
    z_assert(this->isOpen);
    this->isOpen = false;
}

//------------------------------------------------------------------------------
void
zAudioServer3::Reset()
{
    // ForEachSound fetches the successor before it calls the function, so a sound may leave the
    // pool during its own Stop.
    ForEachSound([](zSound3* s) {
        if (s->IsPlaying())
        {
            s->Stop();
        }
    });
}

//------------------------------------------------------------------------------
bool
zAudioServer3::BeginScene(double)
{
    z_assert(this->isOpen);
    // Scenes do not nest: a second BeginScene needs an EndScene first.
    z_assert(!this->inBeginScene);
    this->inBeginScene = true;
    return true;
}

//------------------------------------------------------------------------------
bool
zAudioServer3::IsInBeginScene() const
{
    return this->inBeginScene;
}

//------------------------------------------------------------------------------
void
zAudioServer3::UpdateListener(const zListener3&)
{
    z_assert(this->inBeginScene);
}

//------------------------------------------------------------------------------
void
zAudioServer3::StartSound(zSound3* s)
{
    z_assert(s);
    z_assert(this->inBeginScene);
}

//------------------------------------------------------------------------------
void
zAudioServer3::UpdateSound(zSound3* s)
{
    z_assert(s);
    z_assert(this->inBeginScene);
}

//------------------------------------------------------------------------------
void
zAudioServer3::StopSound(zSound3* s)
{
    z_assert(s);
    z_assert(this->inBeginScene);
}

//------------------------------------------------------------------------------
void
zAudioServer3::PauseSound(zSound3* s)
{
    z_assert(s);
    z_assert(this->inBeginScene);
}

//------------------------------------------------------------------------------
void
zAudioServer3::EndScene()
{
    z_assert(this->isOpen);
    z_assert(this->inBeginScene);
    this->inBeginScene = false;
}

//------------------------------------------------------------------------------
void
zAudioServer3::StartAsyncPlayback(const char*)
{
}

//------------------------------------------------------------------------------
void
zAudioServer3::StopAsyncPlayback()
{
}

//------------------------------------------------------------------------------
bool
zAudioServer3::IsAsyncPlaybackRunning()
{
    return false;
}

//------------------------------------------------------------------------------
void
zAudioServer3::UpdateAllSounds()
{
    ForEachSound([](zSound3* s) {
        if (s->IsPlaying())
        {
            s->Update();
        }
    });
}

//------------------------------------------------------------------------------
void
zAudioServer3::StopSoundsOfCategory(Category, bool)
{
}

//------------------------------------------------------------------------------
void
zAudioServer3::PauseSoundsOfCategory(Category, bool)
{
}

//------------------------------------------------------------------------------
zSound3*
zAudioServer3::NewSound()
{
    // The base class has no sound to offer, so callers have to expect null.
    return 0;
}

//------------------------------------------------------------------------------
void
zAudioServer3::SetMasterVolume(Category c, float volume)
{
    // Rejects NumCategorys (5) and InvalidCategory (6) as well, which are enum values but no index
    // into the arrays.
    z_assert(c >= 0 && c < NumCategorys);
    // The value is stored as given, without clamping, and the mark is set even if the volume did
    // not change.
    this->masterVolume[c] = volume;
    this->masterVolumeDirty[c] = true;
}

//------------------------------------------------------------------------------
float
zAudioServer3::GetMasterVolume(Category c) const
{
    z_assert(c >= 0 && c < NumCategorys);
    return this->masterVolume[c];
}

//------------------------------------------------------------------------------
void
zAudioServer3::Mute()
{
    // A second Mute in a row would save the zeros written by the first one, and the real volumes
    // would be lost.
    z_assert(!this->isMuted);
    for (int c = 0; c < NumCategorys; c++)
    {
        // Saving has to come before SetMasterVolume, which overwrites the value. With Music at
        // 0.7, the saved volume becomes 0.7 and the master volume 0; Unmute then writes 0.7 back.
        // Both ways pass through SetMasterVolume, so the category is marked each time.
        this->savedMasterVolume[c] = this->masterVolume[c];
        this->SetMasterVolume((Category)c, 0.0f);
    }
    this->isMuted = true;
}

//------------------------------------------------------------------------------
void
zAudioServer3::Unmute()
{
    z_assert(this->isMuted);
    for (int c = 0; c < NumCategorys; c++)
    {
        this->SetMasterVolume((Category)c, this->savedMasterVolume[c]);
    }
    this->isMuted = false;
}

//------------------------------------------------------------------------------
zString
zAudioServer3::CategoryToString(Category c)
{
    // The check guards the array access below, which relies on z_error not returning.
    if (c < 0 || c >= NumCategorys)
    {
        z_error("zAudioServer3: Invalid Category: %i!", (int)c);
    }
    return zString(CategoryNames[c]);
}

//------------------------------------------------------------------------------
zAudioServer3::Category
zAudioServer3::StringToCategory(const char* name)
{
    for (int c = 0; c < NumCategorys; c++)
    {
        // The comparison is exact, including case: "Music" gives 1, while "music" matches nothing
        // and runs into the error after the loop.
        if (0 == strcmp(name, CategoryNames[c]))
        {
            return (Category)c;
        }
    }
    z_error("zAudioServer3: Invalid category string '%s'.\n", Core::QuotedText(name).Get());
}
