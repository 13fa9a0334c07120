//------------------------------------------------------------------------------
//  playsoundtrackbar.cc
//------------------------------------------------------------------------------
#include "framework/sequencer/playsoundtrackbar.h"
#include "engine/util/zstream.h"
#include "framework/audio/audioserver.h"
#include "framework/graphics/entity.h"
#include "framework/sequencer/barmarker.h"
#include "framework/sequencer/sequencermanager.h"
#include "framework/sequencer/xmlattrparser.h"

// Plays one sound and moves a marker that is visible only while editing. ParseAttributes reads the
// values, tries to make the sound through CreateSound and then asks for the marker; the two do not
// depend on each other, so a bar whose sound was refused can still be seen in the editor. OnStart
// plays, OnFrame updates volume, place and marker, OnStop silences and hides, and Discard gives
// both up. Sound and marker are each tested before use.
FoundationImplementClass(Sequencer::PlaySoundTrackBar, Sequencer::TrackBar)

namespace Sequencer
{
namespace
{
// Used wherever the marker's matrix is built, so the marker keeps one size from the parse through
// playback whatever the animated scale says.
const float MarkerScale = 0.4f;
} // namespace

PlaySoundTrackBar::PlaySoundTrackBar() :
    scale(vector3(1.0f, 1.0f, 1.0f)),
    volume(1.0f),
    ambient(true),
    firstUpdateDone(false),
    dummyResource("dummies/dummy_sound_music")
{
}

PlaySoundTrackBar::~PlaySoundTrackBar()
{
}

// Takes the second part only when the value splits into exactly two: "music/theme" gives "theme",
// while "theme" and "a/b/c" come back whole.
zString
PlaySoundTrackBar::SoundNameOf(const zString& value)
{
    Util::Array<zString> parts = value.Tokenize("/");
    return (2 == parts.Size()) ? parts[1] : value;
}

bool
PlaySoundTrackBar::ParseAttribute(zStream& stream, const zString& attrName)
{
    if (attrName == "soundname")
    {
        this->soundName = SoundNameOf(stream.GetString("value"));
    }
    else if (attrName == "ambientsound")
    {
        this->ambient = stream.GetBool("value");
    }
    else if (attrName == "volume")
    {
        return XmlAttrParser::ParseAnimatedFloat(stream, this->volume, false);
    }
    else if (attrName == "soundpos")
    {
        return XmlAttrParser::ParseAnimatedTransform(stream, this->translation, this->rotation, this->scale);
    }
    return true;
}

// Checks the name first, then the server, then the sound banks, and makes the entity only when all
// three pass. Each failure reports its own message and returns early; the bar then runs on as a
// silent one, because the other methods skip a null sound.
void
PlaySoundTrackBar::CreateSound()
{
    if (!BarMarker::IsSafeResourceName(this->soundName))
    {
        BarMarker::Report(*this, "the sound name '%s' is refused; the bar plays nothing", Core::QuotedText(this->soundName.Get()).Get());
        return;
    }
    // The order within the test matters: Instance() is called only once HasInstance() has said
    // yes.
    if (!Audio::AudioServer::HasInstance() || !Audio::AudioServer::Instance()->IsOpen())
    {
        BarMarker::Report(*this, "no audio: the sound '%s' is not played", Core::QuotedText(this->soundName.Get()).Get());
        return;
    }
    Audio::AudioServer* audio = Audio::AudioServer::Instance();
    if (!audio->HasSound(this->soundName, true))
    {
        BarMarker::Report(*this, "no sound bank has the sound '%s'; the bar plays nothing", Core::QuotedText(this->soundName.Get()).Get());
        return;
    }
    this->sound = audio->CreateAudioEntity();
    this->sound->SetResourceName(this->soundName);
    this->sound->SetAmbient(this->ambient);
    audio->AttachAudioEntity(this->sound);
    this->sound->SetTransform(XmlAttrParser::LocalMatrix(this->translation, this->rotation, this->scale, 0.0f, true) *
                              this->GetSequencerTransform());
    // The attribute is in percent and is divided by 100 for the entity, so 80 is sent as 0.8.
    // OnFrame uses the same conversion.
    this->sound->SetVolume(this->volume.GetValue(0.0f) / 100.0f);
    this->sound->SetAmbient(this->ambient);
}

bool
PlaySoundTrackBar::ParseAttributes(zStream& stream)
{
    this->dummyResource = "dummies/dummy_sound_music";
    if (!this->ParseAttributeList(stream, true))
    {
        return false;
    }
    // An empty name is no error: no sound is made and no message is given, and the marker is still
    // asked for below.
    if (this->soundName.IsValid())
    {
        this->CreateSound();
    }
    this->graphicsEntity = BarMarker::Create(this->dummyResource,
                                             BarMarker::Matrix(this->translation.GetValue(0.0f), MarkerScale) *
                                                 this->GetSequencerTransform());
    this->firstUpdateDone = false;
    return true;
}

void
PlaySoundTrackBar::OnSequencerTransform()
{
    // While the bar runs, OnFrame picks up the sequence's new transform by itself. Going on here
    // would put sound and marker back at their frame-0 place.
    if (this->isActive)
    {
        return;
    }
    if (this->sound.isvalid())
    {
        this->sound->SetTransform(XmlAttrParser::LocalMatrix(this->translation, this->rotation, this->scale, 0.0f, true) *
                                  this->GetSequencerTransform());
    }
    if (this->graphicsEntity.isvalid())
    {
        this->graphicsEntity->SetTransform(BarMarker::Matrix(this->translation.GetValue(0.0f), MarkerScale) *
                                           this->GetSequencerTransform());
    }
}

Graphics::Entity*
PlaySoundTrackBar::GetGraphicsEntity() const
{
    // Outside editing the caller gets null even though the marker exists, so code that needs the
    // marker itself in any mode has to ask GetMarker.
    return (Managers::SequencerManager::Editing == EditMode()) ? this->graphicsEntity.get_unsafe() : 0;
}

void
PlaySoundTrackBar::OnStart()
{
    if (this->sound.isvalid())
    {
        this->sound->Play();
    }
    if (this->graphicsEntity.isvalid() && (Managers::SequencerManager::Editing == EditMode()))
    {
        this->graphicsEntity->SetVisible(true);
    }
    TrackBar::OnStart();
}

void
PlaySoundTrackBar::OnFrame(float frame)
{
    if (this->sound.isvalid())
    {
        // the volume follows its curve whatever the sequence's state
        this->sound->SetVolume(this->volume.GetValue(frame) / 100.0f);
        this->sound->SetAmbient(this->ambient);
    }
    // This choice between curve and static values covers the transform of both sound and marker,
    // so the two stay at the same spot; the volume above does not depend on it.
    const bool curves = this->UsesCurves(this->firstUpdateDone);
    const matrix44 local = XmlAttrParser::LocalMatrix(this->translation, this->rotation, this->scale, frame, curves);
    if (this->sound.isvalid())
    {
        this->sound->SetTransform(local * this->parentTransform * this->GetSequencerTransform());
    }
    if (this->graphicsEntity.isvalid())
    {
        const vector3 t = curves ? this->translation.GetValue(frame) : this->translation.GetStaticValue();
        this->graphicsEntity->SetTransform(BarMarker::Matrix(t, MarkerScale) * this->parentTransform *
                                           this->GetSequencerTransform());
        // Set on every frame and not just at the start, so entering or leaving the editing mode
        // during playback shows or hides the marker with the next frame.
        this->graphicsEntity->SetVisible(Managers::SequencerManager::Editing == EditMode());
    }
    this->firstUpdateDone = true;
}

// Refreshes only the marker's visibility. The sound, its volume and both transforms stay as the
// last OnFrame left them.
void
PlaySoundTrackBar::OnEditorFrame(float)
{
    if (this->graphicsEntity.isvalid())
    {
        this->graphicsEntity->SetVisible(Managers::SequencerManager::Editing == EditMode());
    }
}

void
PlaySoundTrackBar::OnStop()
{
    if (this->sound.isvalid())
    {
        this->sound->Stop();
    }
    if (this->graphicsEntity.isvalid())
    {
        this->graphicsEntity->SetVisible(false);
    }
    TrackBar::OnStop();
}

void
PlaySoundTrackBar::OnAbort()
{
    // The stop silences the sound and hides the marker before the base class handles the abort.
    this->OnStop();
    TrackBar::OnAbort();
}

void
PlaySoundTrackBar::Discard()
{
    if (this->sound.isvalid())
    {
        // The audio server may already be gone when the bar is discarded. The entity is then not
        // removed from it, and just the reference is dropped.
        if (this->sound->IsActive() && Audio::AudioServer::HasInstance())
        {
            Audio::AudioServer::Instance()->RemoveAudioEntity(this->sound);
        }
        this->sound = 0;
    }
    BarMarker::Remove(this->graphicsEntity);
    TrackBar::Discard();
}
} // namespace Sequencer
