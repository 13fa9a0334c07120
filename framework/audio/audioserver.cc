//------------------------------------------------------------------------------
//  audioserver.cc
//------------------------------------------------------------------------------
#include "framework/audio/audioserver.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/kernel/zfileserver2.h"
#include "foundation/core/debug.h"
#include "framework/locale/localeserver.h"

namespace Audio
{
// Runs the game's sound on top of the engine's sound singleton, frame by frame. A played effect
// gets its properties and the stored global variables, is started, and then sits in a list of raw
// pointers, each owning one reference, until EndScene drops it. Audio entities live in a second
// list and are updated in EndScene before the listener goes to the engine. Global variables are
// kept in a dictionary, so sounds and entities that arrive later start with the current values.
// Open comes before Close, and Close before destruction; SetTime has to precede the BeginScene
// that should use the new time.
FoundationImplementClass(Audio::AudioServer, Foundation::RefCounted);

AudioServer* AudioServer::Singleton = 0;

namespace
{
/// the locale server's text for a key; the key itself while none runs
zString
LocaleTextOrKey(const char* key)
{
    // The fallback lets a failing Open report something even before a locale server exists.
    if (Locale::LocaleServer::HasInstance())
    {
        return Locale::LocaleServer::Instance()->GetLocaleText(key);
    }
    return zString(key);
}

zXACTSoundServer3*
Engine()
{
    return zXACTSoundServer3::Instance();
}
} // namespace

AudioServer::LocaleTextFunction AudioServer::localeText = LocaleTextOrKey;

//------------------------------------------------------------------------------
AudioServer::AudioServer() : isOpen(false), debugRender(false), time(0.0)
{
    // A second server asserts here; the destructor clears the pointer, so a new one may follow.
    z_assert(0 == Singleton);
    Singleton = this;
    // Created once here, but not in use until Open makes it the current listener.
    this->defaultListener = Listener::Create();
}

//------------------------------------------------------------------------------
AudioServer::~AudioServer()
{
    z_assert(!this->isOpen);
    for (int i = 0; i < this->soundEffects.Size(); i++)
    {
        // The array holds raw pointers, so erasing an entry frees nothing and the reference must
        // be returned by hand.
        this->soundEffects[i]->Release();
    }
    this->soundEffects.Clear();
    Singleton = 0;
}

//------------------------------------------------------------------------------
AudioServer*
AudioServer::Instance()
{
    // Asserts rather than returning null; code that can run without a server has to ask
    // HasInstance first.
    z_assert(0 != Singleton);
    return Singleton;
}

//------------------------------------------------------------------------------
bool
AudioServer::IsInBeginScene() const
{
    return zAudioServer3::Instance()->IsInBeginScene();
}

//------------------------------------------------------------------------------
bool
AudioServer::LoadGlobalSettings(const zString& path)
{
    if (!zFileServer2::Instance()->FileExists(path))
    {
        return false;
    }
    return Engine()->LoadGlobalSettings(path);
}

//------------------------------------------------------------------------------
bool
AudioServer::Open()
{
    z_assert(!this->isOpen);
    zFileServer2* fs = zFileServer2::Instance();
    // The assign is set before the engine opens, so that "audio:" paths already resolve while it
    // does.
    fs->SetAssign("audio", fs->ManglePath("export:audio"));
    if (!Engine()->Open())
    {
        // This error is fatal, so Open never returns false; its result is true or the program
        // ends.
        z_error("%s", localeText("AudioServerOpenError").Get());
    }
    // Replaces a listener set before Open; a custom one has to be set afterwards.
    this->listener = this->defaultListener;
    this->isOpen = true;
    return true;
}

//------------------------------------------------------------------------------
void
AudioServer::Close()
{
    z_assert(this->isOpen);
    // RemoveAudioEntity erases the entry it is given, so the list shrinks with each pass and the
    // loop ends.
    while (this->audioEntities.Size() > 0)
    {
        // The local Ptr keeps the entity alive while its list entry is erased.
        Ptr<AudioEntity> e = this->audioEntities.Back();
        this->RemoveAudioEntity(e.get());
    }
    // Only the current listener is let go. The default one stays, ready for another Open.
    this->listener = 0;
    this->isOpen = false;
    Engine()->Close();
}

//------------------------------------------------------------------------------
zXACTWaveBank*
AudioServer::LoadWaveBank(const zString& path, bool streaming)
{
    if (!zFileServer2::Instance()->FileExists(path))
    {
        return 0;
    }
    return Engine()->LoadWaveBank(path, streaming);
}

//------------------------------------------------------------------------------
zXACTSoundBank*
AudioServer::LoadSoundBank(const zString& path)
{
    if (!zFileServer2::Instance()->FileExists(path))
    {
        return 0;
    }
    return Engine()->LoadSoundBank(path);
}

void AudioServer::UnloadWaveBank(const zString& path) { Engine()->UnloadWaveBank(path); }
void AudioServer::UnloadSoundBank(const zString& path) { Engine()->UnloadSoundBank(path); }
void AudioServer::UnloadAllBanks() { Engine()->UnloadAllBanks(); }

//------------------------------------------------------------------------------
void
AudioServer::BeginScene()
{
    Engine()->BeginScene(this->time);
}

//------------------------------------------------------------------------------
void
AudioServer::DropEffect(int index)
{
    // The pointer is copied before the erase because the entry is gone afterwards. Release comes
    // last, since it may destroy the object that Unload and Remove still need. Later effects move
    // down one index, so a caller in a loop must look at the same index again.
    zSound3* s = this->soundEffects[index];
    this->soundEffects.EraseIndex(index);
    s->Unload();
    s->Remove();
    s->Release();
}

//------------------------------------------------------------------------------
/**
    Beyond MaxSoundEffects held effects the oldest are dropped, so that the
    newest keep playing.
*/
void
AudioServer::EndScene()
{
    // Entities update first, so that their changes are in place before the engine closes the
    // frame.
    for (int i = 0; i < this->audioEntities.Size(); i++)
    {
        this->audioEntities[i]->Update();
    }
    // The index advances only past an effect that is kept. With A, B, C held and B dropped at
    // index 1, C moves to index 1 and is examined next.
    for (int i = 0; i < this->soundEffects.Size();)
    {
        zSound3* s = this->soundEffects[i];
        // The resource state alone decides here: an effect that is Valid but no longer playing
        // stays in the list.
        if (zResource::Valid != s->GetState())
        {
            this->DropEffect(i);
        }
        else if (s->IsPlaying() && s->GetLoopCount() > 100)
        {
            // Nobody gets a handle to a fire and forget sound, so one that loops would play on
            // without end. The limit is exclusive: a loop count of 100 is kept, 101 is stopped.
            s->Stop();
            // The name is read before DropEffect, which may destroy the sound.
            z_printf("WARNING: Audio::AudioServer::EndScene() cannot play loop sound as fire and forget (%s)\n",
                     Core::QuotedText(s->GetName()).Get());
            this->DropEffect(i);
        }
        else
        {
            i++;
        }
    }
    // Tested after the pass above, so effects already dropped do not count. With 203 left, index 0
    // is dropped three times and 200 remain.
    if (this->soundEffects.Size() > MaxSoundEffects)
    {
        z_printf("Audio::AudioServer::EndScene() TOO MANY SOUNDS PLAYING! \n");
        while (this->soundEffects.Size() > MaxSoundEffects)
        {
            zSound3* s = this->soundEffects[0];
            z_printf("Audio::Remove Sound: %s\n", Core::QuotedText(s->GetFilename().Get()).Get());
            if (zResource::Valid == s->GetState())
            {
                s->Stop();
            }
            this->DropEffect(0);
        }
    }
    zXACTSoundServer3* engine = Engine();
    // SetListener accepts null; the frame then ends without a listener update.
    if (this->listener.isvalid())
    {
        engine->UpdateListener(this->listener->GetListener());
    }
    engine->EndScene();
}

//------------------------------------------------------------------------------
void
AudioServer::RenderDebug()
{
    // Debug shapes need the graphics server, which may be absent. The entities must draw between
    // BeginShapes and EndShapes.
    if (!this->debugRender || !zGfxServer2::HasInstance())
    {
        return;
    }
    zGfxServer2* gfx = zGfxServer2::Instance();
    gfx->BeginShapes();
    for (int i = 0; i < this->audioEntities.Size(); i++)
    {
        this->audioEntities[i]->RenderDebug();
    }
    gfx->EndShapes();
}

//------------------------------------------------------------------------------
Ptr<AudioEntity>
AudioServer::CreateAudioEntity()
{
    // The new entity is not listed yet; it gets no updates until AttachAudioEntity is called.
    return AudioEntity::Create();
}

//------------------------------------------------------------------------------
void
AudioServer::AttachAudioEntity(AudioEntity* e)
{
    z_assert(e);
    // SetAudioVariable reaches listed entities only, so a newcomer has to catch up on all stored
    // values, and does so before it is activated.
    for (IndexT i = 0; i < this->audioVariables.Size(); i++)
    {
        e->SetAudioVariable(this->audioVariables.KeyAtIndex(i), this->audioVariables.ValueAtIndex(i));
    }
    e->OnActivate();
    this->audioEntities.Append(e);
}

//------------------------------------------------------------------------------
void
AudioServer::RemoveAudioEntity(AudioEntity* e)
{
    z_assert(e);
    // Deactivation runs while the list still holds its reference. The erase below may drop the
    // last one, so a caller that goes on using the entity needs its own.
    e->OnDeactivate();
    IndexT index = InvalidIndex;
    for (IndexT i = 0; i < this->audioEntities.Size(); i++)
    {
        if (this->audioEntities[i].get_unsafe() == e)
        {
            index = i;
        }
    }
    // Removing an entity that was never attached is a caller's error and asserts.
    z_assert_as(InvalidIndex != index, "iter");
    this->audioEntities.EraseIndex(index);
}

//------------------------------------------------------------------------------
zSound3*
AudioServer::CreateSound(const zString& name, bool cue)
{
    // The cast gives both branches of the conditional one type.
    zSound3* newSound = cue ? Engine()->NewSound() : (zSound3*)Engine()->NewWaveSound();
    z_assert(newSound != 0);
    // The sound is not added to soundEffects, so EndScene neither stops nor releases it; that is
    // up to the caller.
    newSound->SetFilename(name);
    return newSound;
}

//------------------------------------------------------------------------------
void
AudioServer::StartEffect(zSound3* sound)
{
    // The variables are set before the start, so the sound does not begin with other values.
    for (IndexT i = 0; i < this->audioVariables.Size(); i++)
    {
        sound->SetAudioVariable(this->audioVariables.KeyAtIndex(i), this->audioVariables.ValueAtIndex(i));
    }
    Engine()->StartSound(sound);
    // The list takes over the reference from NewSound, and DropEffect gives it back.
    this->soundEffects.Append(sound);
}

//------------------------------------------------------------------------------
void
AudioServer::PlaySoundEffect(const zString& fxName, const vector3& position, const vector3& velocity, float volume)
{
    z_assert(fxName.IsValid());
    zSound3* sound = Engine()->NewSound();
    z_assert(sound);
    sound->SetFilename(fxName);
    matrix44 m;
    // Only the translation is set, so the effect has a position but no direction of its own.
    m.set_translation(position);
    sound->SetTransform(m);
    sound->SetVelocity(velocity);
    sound->SetVolume(volume);
    // Starts the sound at once, so every property has to be set above.
    this->StartEffect(sound);
}

//------------------------------------------------------------------------------
void
AudioServer::PlaySoundEffect(const zString& fxName, float volume)
{
    z_assert(fxName.IsValid());
    zSound3* sound = Engine()->NewSound();
    z_assert(sound);
    sound->SetFilename(fxName);
    sound->SetVolume(volume);
    // Takes the place of the transform and velocity that the positioned overload sets.
    sound->SetAmbient(true);
    this->StartEffect(sound);
}

//------------------------------------------------------------------------------
bool
AudioServer::HasSoundEffect(const zString& name) const
{
    for (int i = 0; i < this->soundEffects.Size(); i++)
    {
        zSound3* s = this->soundEffects[i];
        // Playing is not asked for, so a paused or stopped effect still counts while it is Valid.
        if (zResource::Valid == s->GetState() && s->GetFilename() == name)
        {
            return true;
        }
    }
    return false;
}

//------------------------------------------------------------------------------
void
AudioServer::StopSoundEffect(const zString& name)
{
    for (int i = 0; i < this->soundEffects.Size(); i++)
    {
        zSound3* s = this->soundEffects[i];
        // Stops every playing effect of that name, not just the first. The entries stay listed, as
        // only EndScene removes them.
        if (zResource::Valid == s->GetState() && s->IsPlaying() && s->GetFilename() == name)
        {
            s->Stop();
        }
    }
}

//------------------------------------------------------------------------------
void
AudioServer::StopAllSoundEffects()
{
    for (int i = 0; i < this->soundEffects.Size(); i++)
    {
        zSound3* s = this->soundEffects[i];
        // Unlike StopSoundEffect, this also stops paused effects, so a later ResumeEffects does
        // not bring them back.
        if (zResource::Valid == s->GetState() && (s->IsPlaying() || s->IsPaused()))
        {
            s->Stop();
        }
    }
}

// Works on the engine's whole Effect category rather than on soundEffects; the flag selects pause
// (true) or resume (false).
void AudioServer::PauseEffects() { Engine()->PauseSoundsOfCategory(zAudioServer3::Effect, true); }
void AudioServer::ResumeEffects() { Engine()->PauseSoundsOfCategory(zAudioServer3::Effect, false); }

//------------------------------------------------------------------------------
void
AudioServer::SetAudioVariable(const zString& name, float value)
{
    // The value is stored even if nothing plays, because StartEffect and AttachAudioEntity hand it
    // to newcomers. Setting 0.5 and then 0.8 under one name leaves a single entry of 0.8.
    IndexT i = this->audioVariables.FindIndex(name);
    if (InvalidIndex == i)
    {
        this->audioVariables.Add(name, value);
    }
    else
    {
        this->audioVariables.ValueAtIndex(i) = value;
    }
    for (int k = 0; k < this->soundEffects.Size(); k++)
    {
        if (zResource::Valid == this->soundEffects[k]->GetState())
        {
            this->soundEffects[k]->SetAudioVariable(name, value);
        }
    }
    for (int k = 0; k < this->audioEntities.Size(); k++)
    {
        // An inactive entity is passed over; it receives the stored value when it is next
        // attached.
        if (this->audioEntities[k]->IsActive())
        {
            this->audioEntities[k]->SetAudioVariable(name, value);
        }
    }
}

//------------------------------------------------------------------------------
bool
AudioServer::HasSound(const zString& name, bool cue) const
{
    // The engine takes the cue flag first, the reverse of this method's order.
    return Engine()->HasSound(cue, name.Get());
}
} // namespace Audio
