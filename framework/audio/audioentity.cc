//------------------------------------------------------------------------------
//  audioentity.cc
//------------------------------------------------------------------------------
#include "framework/audio/audioentity.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/resource/zresourceserver.h"
#include "framework/audio/audioserver.h"
#include "foundation/core/debug.h"

namespace Audio
{
// Keeps an emitter's settings apart from the engine sound that plays them. The sound pointer is
// null outside activation, and stays null after it when CreateSound returns nothing, so most
// settings live in the entity and Play hands them to the sound at each start. FadeOut records a
// start time, duration and start volume; Update works out the volume from these each time, and
// Play or Stop ends the fade.
FoundationImplementClass(Audio::AudioEntity, Foundation::RefCounted);

//------------------------------------------------------------------------------
AudioEntity::AudioEntity() :
    active(false),
    ambient(false),
    streaming(false),
    volume(1.0f),
    baseVolume(1.0f),
    sound(0),
    playing(false),
    fading(false),
    fadeStartTime(0.0),
    fadeDuration(0.0),
    fadeStartVolume(0.0f),
    cue(true)
{
}

//------------------------------------------------------------------------------
AudioEntity::~AudioEntity()
{
    // Covers an entity destroyed while still active. A virtual call made in a destructor resolves
    // to this class's OnDeactivate, not to an override in a subclass.
    if (this->active)
    {
        this->OnDeactivate();
    }
}

//------------------------------------------------------------------------------
void
AudioEntity::OnActivate()
{
    z_assert(!this->active);
    z_assert(0 == this->sound);
    z_assert(!this->resourceName.IsEmpty());
    this->sound = AudioServer::Instance()->CreateSound(this->resourceName, this->cue);
    // A null sound is accepted: the entity still becomes active, with volume 0, and Play and
    // Update then do nothing.
    if (this->sound)
    {
        // A sound whose state is already Valid is not loaded again. For one that does need
        // loading, the ambient flag is set before Load.
        if (zResource::Valid != this->sound->GetState())
        {
            this->sound->SetAmbient(this->ambient);
            bool success = this->sound->Load();
            z_assert(success);
        }
        // Read after loading, as the reference level that SetVolume multiplies.
        this->baseVolume = this->sound->GetVolume();
    }
    else
    {
        this->baseVolume = 0.0f;
    }
    this->volume = this->baseVolume;
    this->active = true;
}

//------------------------------------------------------------------------------
void
AudioEntity::OnDeactivate()
{
    z_assert(this->active);
    if (this->sound)
    {
        if (this->sound->IsPlaying())
        {
            this->Stop();
        }
        // Unload and Remove still need the object, so the entity gives up its reference after
        // them. Clearing the pointer lets the assertion in OnActivate hold when the entity is
        // activated again.
        this->sound->Unload();
        this->sound->Remove();
        this->sound->Release();
        this->sound = 0;
    }
    this->fading = false;
    this->active = false;
}

//------------------------------------------------------------------------------
void
AudioEntity::PlaceSound()
{
    matrix44 m;
    // Row 3 of the matrix holds the position; copying just these three values leaves the entity's
    // rotation and scale behind. The sound is not tested here, so callers must do that first, as
    // Play and Update do.
    m.set_translation(vector3(this->transform.m[3][0], this->transform.m[3][1], this->transform.m[3][2]));
    this->sound->SetTransform(m);
}

//------------------------------------------------------------------------------
void
AudioEntity::Play()
{
    if (!this->sound)
    {
        return;
    }
    // Ends a running fade, or the next Update would go on lowering the volume of the sound started
    // here.
    this->fading = false;
    this->sound->SetVolume(this->volume);
    this->sound->SetAmbient(this->ambient);
    this->sound->SetStreaming(this->streaming);
    if (!this->ambient)
    {
        this->PlaceSound();
    }
    // The stored variables are passed again at each start, so values set before the sound existed
    // reach it too.
    for (IndexT i = 0; i < this->audioVariables.Size(); i++)
    {
        this->sound->SetAudioVariable(this->audioVariables.KeyAtIndex(i), this->audioVariables.ValueAtIndex(i));
    }
    zAudioServer3::Instance()->StartSound(this->sound);
    this->playing = true;
}

//------------------------------------------------------------------------------
void
AudioEntity::Stop()
{
    if (this->sound)
    {
        zAudioServer3::Instance()->StopSound(this->sound);
    }
    this->fading = false;
    this->playing = false;
}

//------------------------------------------------------------------------------
void
AudioEntity::Pause()
{
    // Unlike Play and Stop, this requires a sound.
    z_assert(this->sound != 0);
    this->sound->Pause();
}

//------------------------------------------------------------------------------
bool
AudioEntity::IsPlaying() const
{
    return this->sound && this->sound->IsPlaying();
}

//------------------------------------------------------------------------------
/**
    A fade lowers the sound's volume in proportion to the time passed on
    the audio server's clock and stops the entity when the time is up.
*/
void
AudioEntity::Update()
{
    if (!this->sound)
    {
        return;
    }
    if (!this->ambient)
    {
        this->PlaceSound();
    }
    if (this->fading)
    {
        // FadeOut lets only durations above 0.05 through, so the divisor is not zero. Example: a
        // fade of 2 s from volume 0.8 has t = 0.25 after 0.5 s, which gives 0.8 * 0.75 = 0.6; at 2
        // s t reaches 1 and the sound stops.
        double t = (AudioServer::Instance()->GetTime() - this->fadeStartTime) / this->fadeDuration;
        if (t >= 1.0)
        {
            this->sound->SetVolume(0.0f);
            // Stop also clears the fading flag. The fade has changed the sound's volume but not
            // this->volume, so a later Play starts from the stored value again.
            this->Stop();
        }
        else if (t > 0.0)
        {
            this->sound->SetVolume(this->fadeStartVolume * (float)(1.0 - t));
        }
    }
}

//------------------------------------------------------------------------------
void
AudioEntity::SetTransform(const matrix44& m)
{
    this->transform = m;
    if (this->sound)
    {
        this->sound->SetTransform(m);
    }
}

//------------------------------------------------------------------------------
void
AudioEntity::SetVolume(float v)
{
    this->volume = v;
    if (this->sound)
    {
        this->sound->SetVolume(v * this->baseVolume);
    }
}

//------------------------------------------------------------------------------
void
AudioEntity::SetCategory(int c)
{
    // Without a sound the category is dropped, not kept for a later activation.
    if (this->sound)
    {
        this->sound->SetCategory(c);
    }
}

//------------------------------------------------------------------------------
int
AudioEntity::GetCategory() const
{
    z_assert(this->sound != 0);
    return this->sound->GetCategory();
}

//------------------------------------------------------------------------------
void
AudioEntity::SetAudioVariable(const zString& name, float value)
{
    // Keeps one value for each name: a known name is overwritten in place. A live sound gets the
    // new value at once, without waiting for the next Play.
    IndexT i = this->audioVariables.FindIndex(name);
    if (InvalidIndex == i)
    {
        this->audioVariables.Add(name, value);
    }
    else
    {
        this->audioVariables.ValueAtIndex(i) = value;
    }
    if (this->sound)
    {
        this->sound->SetAudioVariable(name, value);
    }
}

//------------------------------------------------------------------------------
void
AudioEntity::FadeOut(double seconds)
{
    // Zero and negative times end here as well, which keeps them out of the division in Update.
    if (seconds <= 0.05)
    {
        this->Stop();
        return;
    }
    this->fading = true;
    this->fadeDuration = seconds;
    this->fadeStartTime = AudioServer::Instance()->GetTime();
    // Takes the sound's volume at this moment, not this->volume, so a second FadeOut during a fade
    // carries on from the level already reached.
    this->fadeStartVolume = this->sound ? this->sound->GetVolume() : 0.0f;
}

//------------------------------------------------------------------------------
/**
    The emitter as a sphere, green while it plays, red otherwise, with its
    name and its distance from the camera beside it in the font
    "FontVeryTiny" (none: no text). The camera is the render server's view.
*/
void
AudioEntity::RenderDebug()
{
    zGfxServer2* gfx = zGfxServer2::Instance();
    zFont2* font = 0;
    if (zResourceServer::HasInstance())
    {
        font = (zFont2*)zResourceServer::Instance()->FindResource("FontVeryTiny", zResource::Font);
    }
    gfx->SetFont(font);
    vector4 color = this->IsPlaying() ? vector4(0.2f, 0.5f, 0.2f, 0.5f) : vector4(0.8f, 0.0f, 0.0f, 0.5f);
    gfx->DrawShape(zGfxServer2::Sphere, this->transform, color);

    vector3 pos = this->transform.pos_component();
    // Takes the position into clip space; the division by w below then gives coordinates from -1
    // to 1 for points in view, and is left out when w is 0.
    vector4 p = gfx->GetTransform(zGfxServer2::ViewProjection) * vector4(pos.x, pos.y, pos.z, 1.0f);
    if (p.w != 0.0f)
    {
        p.x /= p.w;
        p.y /= p.w;
    }
    // Maps -1..1 to 0..1 and turns y over, so that it grows downwards: (0.5, 0.5) becomes (0.75,
    // 0.25).
    vector2 screen((p.x + 1.0f) * 0.5f, 1.0f - (p.y + 1.0f) * 0.5f);
    const vector4 white(1.0f, 1.0f, 1.0f, 1.0f);
    const uint32_t flags = zFont2::Left | zFont2::VCenter;
    vector2 extent = gfx->GetTextExtent(this->resourceName);
    // The rectangle reaches one text extent to each side of the point; with left alignment the
    // name starts at its left edge.
    rectangle rect(screen - extent, screen + extent);
    gfx->DrawText(this->resourceName, white, rect, flags, false);
    // Moves the distance line down by 0.02, a fiftieth of the screen height in these 0..1 units.
    rect.vmin.y += 0.02f;
    rect.vmax.y += 0.02f;
    // The inverse view matrix takes view space to world space, so its translation is the camera's
    // world position.
    vector3 camera = gfx->GetTransform(zGfxServer2::InvView).pos_component();
    zString distance("d = ");
    distance.AppendFloat((pos - camera).len());
    gfx->DrawText(distance, white, rect, flags, false);
}
} // namespace Audio
