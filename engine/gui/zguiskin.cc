//------------------------------------------------------------------------------
//  zguiskin.cc
//------------------------------------------------------------------------------
#include "engine/gui/zguiskin.h"

#include "engine/audio3/zaudioserver3.h"
#include "engine/audio3/zsound3.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zcmd.h"
#include "foundation/core/debug.h"

namespace
{
// Unchecked cast: it holds because the commands below are registered for zGuiSkin alone, so the
// object pointer handed to a handler must be one.
zGuiSkin* Self(void* o) { return (zGuiSkin*)o; }

// Takes the next four floats off the input arguments, in x, y, z, w order. Each GetF moves on to
// the next argument, so the reads are separate statements; as arguments of one constructor call
// their order would be unspecified in C++.
vector4
In4(zCmd* c)
{
    vector4 v;
    v.x = c->In()->GetF();
    v.y = c->In()->GetF();
    v.z = c->In()->GetF();
    v.w = c->In()->GetF();
    return v;
}

void
Out4(zCmd* c, const vector4& v)
{
    c->Out()->SetF(v.x);
    c->Out()->SetF(v.y);
    c->Out()->SetF(v.z);
    c->Out()->SetF(v.w);
}

// Adds a setter and getter pair for one four-float value. It expects a variable named cl in scope
// and brings its own semicolons, so the uses below have none. The window border goes through it
// too, since it is also carried as four floats.
#define Z_SKIN_COLOR_CMDS(setProto, setId, getProto, getId, SETTER, GETTER) \
    cl->AddCmd(setProto, zCmdId(setId), [](void* o, zCmd* c) { Self(o)->SETTER(In4(c)); }); \
    cl->AddCmd(getProto, zCmdId(getId), [](void* o, zCmd* c) { Out4(c, Self(o)->GETTER()); });

// In a prototype string the letters before the name are the results and those after it the
// arguments, v meaning none. A handler has to read and write exactly these, in that order:
// v_setsound_ss reads two strings, s_getsound_s reads one and writes one.
void
zguiskin_cmds(zClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("v_settextureprefix_s", zCmdId("STPR"), [](void* o, zCmd* c) { Self(o)->SetTexturePrefix(c->In()->GetS()); });
    cl->AddCmd("s_gettextureprefix_v", zCmdId("GTPR"),
               [](void* o, zCmd* c) { c->Out()->SetS(Self(o)->GetTexturePrefix().Get()); });
    cl->AddCmd("v_settexturepostfix_s", zCmdId("STPS"), [](void* o, zCmd* c) { Self(o)->SetTexturePostfix(c->In()->GetS()); });
    cl->AddCmd("s_gettexturepostfix_v", zCmdId("GTPS"),
               [](void* o, zCmd* c) { c->Out()->SetS(Self(o)->GetTexturePostfix().Get()); });
    Z_SKIN_COLOR_CMDS("v_setactivewindowcolor_ffff", "SAWC", "ffff_getactivewindowcolor_v", "GAWC",
                      SetActiveWindowColor, GetActiveWindowColor)
    Z_SKIN_COLOR_CMDS("v_setinactivewindowcolor_ffff", "SIAC", "ffff_getinactivewindowcolor_v", "GIAC",
                      SetInactiveWindowColor, GetInactiveWindowColor)
    Z_SKIN_COLOR_CMDS("v_settitletextcolor_ffff", "STTC", "ffff_gettitletextcolor_v", "GTTC", SetTitleTextColor,
                      GetTitleTextColor)
    Z_SKIN_COLOR_CMDS("v_setbuttontextcolor_ffff", "SBTC", "ffff_getbuttontextcolor_v", "GBTC", SetButtonTextColor,
                      GetButtonTextColor)
    Z_SKIN_COLOR_CMDS("v_setlabeltextcolor_ffff", "SLTC", "ffff_getlabeltextcolor_v", "GLTC", SetLabelTextColor,
                      GetLabelTextColor)
    Z_SKIN_COLOR_CMDS("v_setentrytextcolor_ffff", "SETC", "ffff_getentrytextcolor_v", "GETC", SetEntryTextColor,
                      GetEntryTextColor)
    Z_SKIN_COLOR_CMDS("v_settextcolor_ffff", "STXC", "ffff_gettextcolor_v", "GTXC", SetTextColor, GetTextColor)
    Z_SKIN_COLOR_CMDS("v_setmenutextcolor_ffff", "SMTC", "ffff_getmenutextcolor_v", "GMTC", SetMenuTextColor,
                      GetMenuTextColor)
    Z_SKIN_COLOR_CMDS("v_setwindowborder_ffff", "SWBS", "ffff_getwindowborder_v", "GWBS", SetWindowBorder,
                      GetWindowBorder)
    cl->AddCmd("v_beginbrushes_v", zCmdId("BGBR"), [](void* o, zCmd*) { Self(o)->BeginBrushes(); });
    // Ten arguments: name and texture, then position and size as two floats each, then four floats
    // of colour.
    cl->AddCmd("v_addbrush_ssffffffff", zCmdId("ADBR"), [](void* o, zCmd* c) {
        const char* name = c->In()->GetS();
        const char* tex = c->In()->GetS();
        vector2 pos, size;
        pos.x = c->In()->GetF();
        pos.y = c->In()->GetF();
        size.x = c->In()->GetF();
        size.y = c->In()->GetF();
        // In4 may sit inside this call because the six arguments before the colour are already in
        // locals; it is the only read left, so evaluation order cannot mix them up.
        Self(o)->AddBrush(name, tex, pos, size, In4(c));
    });
    cl->AddCmd("v_adddynamicbrush_sii", zCmdId("ADDB"), [](void* o, zCmd* c) {
        const char* name = c->In()->GetS();
        const int w = c->In()->GetI();
        const int h = c->In()->GetI();
        Self(o)->AddDynamicBrush(name, w, h);
    });
    cl->AddCmd("v_endbrushes_v", zCmdId("EDBR"), [](void* o, zCmd*) { Self(o)->EndBrushes(); });
    cl->AddCmd("v_setsound_ss", zCmdId("SBTS"), [](void* o, zCmd* c) {
        const char* name = c->In()->GetS();
        const char* file = c->In()->GetS();
        Self(o)->SetSound(name, file);
    });
    // a name without a sound reads as an empty text
    cl->AddCmd("s_getsound_s", zCmdId("GBTS"), [](void* o, zCmd* c) {
        const char* name = Self(o)->GetSoundName(c->In()->GetS());
        c->Out()->SetS(name ? name : "");
    });
    cl->AddCmd("v_setsoundvolume_sf", zCmdId("SSVO"), [](void* o, zCmd* c) {
        const char* name = c->In()->GetS();
        const float v = c->In()->GetF();
        Self(o)->SetSoundVolume(name, v);
    });
    cl->AddCmd("f_getsoundvolume_s", zCmdId("GSVO"),
               [](void* o, zCmd* c) { c->Out()->SetF(Self(o)->GetSoundVolume(c->In()->GetS())); });
    cl->AddCmd("v_setbuttonfont_s", zCmdId("SBTF"), [](void* o, zCmd* c) { Self(o)->SetButtonFont(c->In()->GetS()); });
    cl->AddCmd("s_getbuttonfont_v", zCmdId("GBTF"),
               [](void* o, zCmd* c) { c->Out()->SetS(Self(o)->GetButtonFont().Get()); });
    cl->AddCmd("v_setlabelfont_s", zCmdId("SLBF"), [](void* o, zCmd* c) { Self(o)->SetLabelFont(c->In()->GetS()); });
    cl->AddCmd("s_getlabelfont_v", zCmdId("GLBF"),
               [](void* o, zCmd* c) { c->Out()->SetS(Self(o)->GetLabelFont().Get()); });
    cl->EndCmds();
}
} // namespace

// Ties the class name used by scripts to zGuiSkin, with zroot as its parent class and the function
// above as the source of its commands.
zImplementClass("zguiskin", zGuiSkin, "zroot", zguiskin_cmds)

//------------------------------------------------------------------------------
zGuiSkin::zGuiSkin() :
    brushes(256, 256),
    generation(0),
    activeWindowColor(1.0f, 1.0f, 1.0f, 1.0f),
    inactiveWindowColor(0.8f, 0.8f, 0.8f, 1.0f),
    titleTextColor(0.0f, 0.0f, 0.0f, 1.0f),
    buttonTextColor(0.0f, 0.0f, 0.0f, 1.0f),
    labelTextColor(0.0f, 0.0f, 0.0f, 1.0f),
    entryTextColor(0.0f, 0.0f, 0.0f, 1.0f),
    textColor(0.0f, 0.0f, 0.0f, 1.0f),
    menuTextColor(0.0f, 0.0f, 0.0f, 1.0f),
    windowBorder(0.0f, 0.0f, 0.0f, 0.0f),
    buttonFont("GuiSmall"),
    labelFont("GuiSmall")
{
}

// Sounds come from the audio server and are given back with Release, while brushes are plain heap
// objects that BeginBrushes deletes. The validity test skips a reference whose sound is already
// gone.
zGuiSkin::~zGuiSkin()
{
    for (int i = 0; i < this->sounds.Size(); i++)
    {
        if (this->sounds[i].isvalid())
        {
            this->sounds[i]->Release();
        }
    }
    this->sounds.Clear();
    this->soundNames.Clear();
    this->BeginBrushes();
}

//------------------------------------------------------------------------------
void
zGuiSkin::BeginBrushes()
{
    // The skin owns its brushes, so every zGuiResource pointer handed out by FindBrush, AddBrush
    // or AddDynamicBrush dangles after this loop.
    for (int i = 0; i < this->brushes.Size(); i++)
    {
        delete this->brushes[i];
    }
    this->brushes.Clear();
    // Goes up on each call, even if the list was empty, so a changed number means that pointers
    // fetched earlier are stale.
    this->generation++;
}

zGuiResource*
zGuiSkin::AddBrush(const char* name, const char* tex, const vector2& pos, const vector2& size, const vector4& color)
{
    z_assert(name);
    z_assert(tex);
    // Static and dynamic brushes share one set of names. On a duplicate the caller gets the
    // existing resource, and the new texture, rectangle and colour are dropped.
    if (zGuiResource* had = this->FindBrush(name))
    {
        // a skin script is data: the first entry of a name stays
        z_printf("zGuiSkin: brush '%s' is defined twice; the first stays\n", Core::QuotedText(name).Get());
        return had;
    }
    zGuiResource* r = new zGuiResource;
    r->SetName(name);
    // The full name is put together here, so prefix and postfix must be set before the brushes are
    // added; changing them later leaves existing brushes as they are.
    r->SetTextureName(this->texturePrefix + tex + this->texturePostfix);
    // Position and size become two corners: position (10, 20) with size (30, 40) gives the
    // rectangle 10, 20, 40, 60.
    r->SetRect(zGuiRect(pos.x, pos.y, pos.x + size.x, pos.y + size.y));
    r->SetColor(color);
    this->brushes.Append(r);
    return r;
}

zGuiResource*
zGuiSkin::AddDynamicBrush(const char* name, int width, int height)
{
    z_assert_as(name != 0, "name != 0");
    if (zGuiResource* had = this->FindBrush(name))
    {
        z_printf("zGuiSkin: brush '%s' is defined twice; the first stays\n", Core::QuotedText(name).Get());
        return had;
    }
    zGuiResource* r = new zGuiResource;
    r->SetName(name);
    r->SetDynamic(true);
    r->SetRect(zGuiRect(0.0f, 0.0f, float(width), float(height)));
    // White is neutral: DrawTexture multiplies the brush colour by the global colour, so the
    // product is the global colour itself.
    r->SetColor(vector4(1.0f, 1.0f, 1.0f, 1.0f));
    this->brushes.Append(r);
    return r;
}

zGuiResource*
zGuiSkin::FindBrush(const char* name) const
{
    z_assert(name);
    for (int i = 0; i < this->brushes.Size(); i++)
    {
        if (this->brushes[i]->GetName() == name)
        {
            return this->brushes[i];
        }
    }
    return 0;
}

// Runs at the end of zGuiServer::Render, after all passes. A brush used in one frame but not in
// the next survives the first call and loses its texture in the second. The resource itself stays
// in the list, so pointers to it remain good.
void
zGuiSkin::UnloadUnusedBrushes()
{
    for (int i = 0; i < this->brushes.Size(); i++)
    {
        zGuiResource* r = this->brushes[i];
        if (r->IsValid() && !r->IsUsed())
        {
            r->Unload();
        }
        // Cleared only after the test above, so that the next frame starts with no brush marked.
        r->SetUsed(false);
    }
}

//------------------------------------------------------------------------------
/**
    The file is a cue name of the audio banks; a later entry of the same
    name is never reached.
*/
void
zGuiSkin::SetSound(const char* name, const char* file)
{
    z_assert(name);
    zSound3* sound = zAudioServer3::Instance()->NewSound();
    z_assert_as(0 != sound, "0 != sound");
    sound->SetAmbient(true);
    sound->SetStreaming(false);
    sound->SetVolume(1.0f);
    sound->SetVolumeDirty(true);
    sound->SetTransformDirty(true);
    sound->SetFilename(file ? file : "");
    // soundNames and sounds are parallel arrays: both must grow together, as the index found in
    // one is used in the other. Nothing is loaded yet; GetSound does that on first use.
    this->soundNames.Append(name);
    zRef<zSound3> ref;
    ref = sound;
    this->sounds.Append(ref);
}

int
zGuiSkin::FindSoundIndex(const char* name) const
{
    // A null name counts as unknown here, whereas FindBrush asserts on it. The sound getters and
    // SetSoundVolume rely on this to accept null.
    if (!name)
    {
        return -1;
    }
    for (int i = 0; i < this->soundNames.Size(); i++)
    {
        if (this->soundNames[i] == name)
        {
            return i;
        }
    }
    return -1;
}

//------------------------------------------------------------------------------
/**
    A cue that does not load leaves the sound silent, with a message (the
    banks may not hold it).
*/
zSound3*
zGuiSkin::GetSound(const char* name)
{
    const int index = this->FindSoundIndex(name);
    if (index < 0)
    {
        return 0;
    }
    z_assert(this->sounds[index].isvalid());
    zSound3* sound = this->sounds[index].get();
    // Loads on demand. A failed load is not remembered, so each later call tries again and prints
    // the message again.
    if (!sound->IsLoaded() && !sound->Load())
    {
        z_printf("zGuiSkin::GetSound(): could not load sound file '%s'!\n", Core::QuotedText(name).Get());
        return 0;
    }
    return sound;
}

const char*
zGuiSkin::GetSoundName(const char* name) const
{
    const int index = this->FindSoundIndex(name);
    // The pointer refers to the string held in soundNames, so it should be used or copied before
    // that array changes.
    return index < 0 ? 0 : this->soundNames[index].Get();
}

void
zGuiSkin::SetSoundVolume(const char* name, float volume)
{
    // Goes through GetSound, so setting a volume can load the sound; for an unknown name or a
    // failed load the value is dropped.
    if (zSound3* sound = this->GetSound(name))
    {
        sound->SetVolume(volume);
        sound->SetVolumeDirty(true);
    }
}

float
zGuiSkin::GetSoundVolume(const char* name)
{
    zSound3* sound = this->GetSound(name);
    // Zero stands both for a sound that is unknown or failed to load and for one whose volume
    // really is zero.
    return sound ? sound->GetVolume() : 0.0f;
}
