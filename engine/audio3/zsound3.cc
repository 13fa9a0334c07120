//------------------------------------------------------------------------------
//  zsound3.cc
//------------------------------------------------------------------------------
#include "engine/audio3/zsound3.h"
#include "engine/kernel/zclasspackage.h"

// Registers the two resource classes and gives zSound3 its neutral behaviour: playback calls do
// nothing and queries return fixed answers until a derived class overrides them. What it does keep
// is the settings and a dictionary of audio variables, each with a dirty mark that is set on
// writing and left alone on reading.
zImplementClass("zsound3", zSound3, "zresource", nullptr);
zImplementClass("zsoundresource", zSoundResource, "zresource", nullptr);

//------------------------------------------------------------------------------
zSound3::zSound3() :
    ambient(false),
    streaming(false),
    volume(1.0f),
    velocity(0, 0, 0),
    category(zAudioServer3::Effect),
    volumeDirty(true),
    transformDirty(true)
{
}

//------------------------------------------------------------------------------
zSound3::~zSound3()
{
    // The derived part of the object is already gone here, so this call cannot reach an override
    // of Unload in a derived class; such a class has to unload in its own destructor.
    if (Unloaded != this->GetState())
    {
        this->Unload();
    }
}

void zSound3::Start() {}
void zSound3::Stop() {}
void zSound3::Update() {}
bool zSound3::IsPlaying() { return false; }
void zSound3::Pause() {}
float zSound3::GetDuration() { return -1.0f; }
bool zSound3::IsPaused() { return false; }
int zSound3::GetLoopCount() { return 0; }

//------------------------------------------------------------------------------
void
zSound3::SetCategory(int c)
{
    z_assert(c >= 0 && c < zAudioServer3::NumCategorys);
    this->category = c;
}

//------------------------------------------------------------------------------
void
zSound3::SetAudioVariable(const zString& name, float value)
{
    IndexT i = this->audioVariables.FindIndex(name);
    if (InvalidIndex == i)
    {
        AudioVariable v;
        v.value = value;
        // Set by hand because a new AudioVariable starts unmarked.
        v.dirty = true;
        this->audioVariables.Add(name, v);
    }
    else
    {
        // Has to be a reference: changes to a copy would not reach the dictionary. The mark is set
        // even when the value stays the same.
        AudioVariable& v = this->audioVariables.ValueAtIndex(i);
        v.value = value;
        v.dirty = true;
    }
}

//------------------------------------------------------------------------------
float
zSound3::GetAudioVariable(const zString& varName)
{
    // Reading does not create a variable; callers with an uncertain name ask HasAudioVariable
    // first.
    z_assert(this->HasAudioVariable(varName));
    return this->audioVariables[varName].value;
}

//------------------------------------------------------------------------------
bool
zSound3::HasAudioVariable(const zString& name)
{
    return this->audioVariables.Contains(name);
}
