//------------------------------------------------------------------------------
//  trackbar.cc
//------------------------------------------------------------------------------
#include "framework/sequencer/trackbar.h"
#include "engine/util/zstream.h"
#include "framework/sequencer/track.h"
#include "framework/sequencer/sequencermanager.h"
#include "framework/sequencer/tracksequencer.h"
#include "framework/sequencer/xmlattrparser.h"

// Makes a track bar from its "type", reads the attributes common to all kinds and gives derived
// kinds their hooks and helpers. A new bar comes from CreateFromXml, is given its track and is
// then parsed, common attributes first. It knows the sequencer only through that track, so the
// helpers that ask for it have a fallback for a bar without one.
FoundationImplementClass(Sequencer::TrackBar, Foundation::RefCounted)

namespace Sequencer
{
TrackBar::TrackBar() :
    startFrame(0),
    endFrame(0),
    mute(false),
    isActive(false),
    track(0),
    isFinished(false),
    hasDefaultParentTransform(true),
    isModified(false)
{
}

TrackBar::~TrackBar()
{
}

void TrackBar::OnFrame(float) {}
void TrackBar::OnEditorFrame(float) {}
void TrackBar::OnEditorPostFrame(float) {}
void TrackBar::OnLoaded() {}
// True by default, because a false from here makes Track::Setup drop the bar.
bool TrackBar::ParseAttributes(zStream&) { return true; }
void TrackBar::OnSequenceModified() {}
void TrackBar::OnModificationApplied() {}
void TrackBar::OnSequencerTransform() {}

void
TrackBar::OnStart()
{
    this->isActive = true;
}

void
TrackBar::OnStop()
{
    // Track::Update also stops a bar when the frame jumps out of its window, so finished does not
    // mean that the last frame was played.
    this->isActive = false;
    this->isFinished = true;
}

void
TrackBar::OnAbort()
{
    this->isFinished = true;
}

void
TrackBar::Discard()
{
    this->track = 0;
}

void
TrackBar::ApplyModification()
{
    // OnLoaded runs again on the newly read values; isModified is still set while it runs.
    this->OnLoaded();
    this->isModified = false;
}

//------------------------------------------------------------------------------
bool
TrackBar::ReloadFromXml(zStream& stream)
{
    // Discard clears the track pointer, so it is kept and put back before parsing, which may need
    // the sequencer.
    Track* t = this->track;
    this->Discard();
    this->track = t;
    bool ok = this->ParseCommonAttributes(stream) && this->ParseAttributes(stream) && !stream.HasError();
    // Being inactive, the bar gets a new OnStart when Track::Update next picks it. Both flags are
    // written even when parsing failed.
    this->isActive = false;
    this->isModified = true;
    return ok;
}

//------------------------------------------------------------------------------
Ptr<TrackBar>
TrackBar::CreateFromXml(zStream& stream, zString& error)
{
    zString type = stream.GetString("type");
    if (type.IsEmpty())
    {
        error = stream.HasError() ? stream.GetError() : zString("a \"TrackBar\" with an empty \"type\"");
        return Ptr<TrackBar>();
    }
    zString className = zString("Sequencer::") + type;
    Foundation::Factory* factory = Foundation::Factory::Instance();
    if (!factory->ClassExists(className))
    {
        // a kind this program does not know: skipped without a word
        error.Clear();
        return Ptr<TrackBar>();
    }
    const Foundation::Rtti* rtti = factory->GetClassRtti(className);
    // An existing class is not enough: the type "Track" becomes "Sequencer::Track", which is
    // registered but no bar. A class without a creator cannot be made by the factory.
    if (!rtti->IsDerivedFrom(TrackBar::RTTI) || (0 == rtti->GetCreator()))
    {
        error.Format("the type '%s' is not a kind of track bar", Core::QuotedText(type.Get()).Get());
        return Ptr<TrackBar>();
    }
    return (TrackBar*)factory->Create(className);
}

bool
TrackBar::ParseCommonAttributes(zStream& stream)
{
    // An absent attribute leaves its field alone: the constructor's value in a new bar, the former
    // one on a reload.
    if (stream.HasAttr("startFrame"))
    {
        this->startFrame = stream.GetInt("startFrame");
    }
    if (stream.HasAttr("endFrame"))
    {
        this->endFrame = stream.GetInt("endFrame");
    }
    if (stream.HasAttr("name"))
    {
        this->name = stream.GetString("name");
    }
    if (stream.HasAttr("mute"))
    {
        this->mute = stream.GetBool("mute");
    }
    if (stream.HasAttr("guid"))
    {
        zString text = stream.GetString("guid");
        this->guid = zGuid::FromString(text);
        // only the nil GUID itself may parse to the nil GUID
        if (!this->guid.IsValid() && (text != "00000000-0000-0000-0000-000000000000"))
        {
            return false;
        }
    }
    return true;
}

//------------------------------------------------------------------------------
TrackSequencer*
TrackBar::GetSequencer() const
{
    return this->track ? this->track->GetSequencer() : 0;
}

bool
TrackBar::IsInRange() const
{
    TrackSequencer* s = this->GetSequencer();
    return s && this->IsInWindow(s->GetPlaybackPosition());
}

matrix44
TrackBar::GetSequencerTransform() const
{
    TrackSequencer* s = this->GetSequencer();
    return s ? s->GetTransform() : matrix44();
}

void
TrackBar::AdoptSequencerTransform()
{
    // Leaves hasDefaultParentTransform as it is, whereas SetParentTransform clears it.
    this->parentTransform = this->GetSequencerTransform();
}

void
TrackBar::SetParentTransform(const matrix44& m)
{
    this->parentTransform = m;
    this->hasDefaultParentTransform = false;
}

void
TrackBar::SetTrack(Track* t)
{
    z_assert(0 != t);
    this->track = t;
}

bool
TrackBar::ParseAttribute(zStream&, const zString&)
{
    // Accepts any name, so an attribute that a derived kind passes on to the base does not end
    // ParseAttributeList.
    return true;
}

bool
TrackBar::ParseAttributeList(zStream& stream, bool requireNames)
{
    if (!stream.SetToFirstChild("Attribute"))
    {
        return true;
    }
    do
    {
        zString attrName = stream.GetOptString("name", "");
        if (attrName.IsEmpty())
        {
            if (requireNames)
            {
                // The early exits climb back to the bar's element themselves, because Track::Setup
                // goes on from there to the next "TrackBar".
                stream.SetToParent();
                return XmlAttrParser::ParseError("an \"Attribute\" without a name");
            }
            continue;
        }
        if (!this->ParseAttribute(stream, attrName) || stream.HasError())
        {
            stream.SetToParent();
            return false;
        }
    }
    while (stream.SetToNextChild("Attribute"));
    return true;
}

bool
TrackBar::UsesCurves(bool firstUpdateDone) const
{
    TrackSequencer* s = this->GetSequencer();
    // Before the first update the answer is true only while the sequencer plays; afterwards its
    // state no longer matters.
    return firstUpdateDone || (s && (TrackSequencer::PLAYING == s->GetState()));
}

int
TrackBar::EditMode()
{
    return Managers::SequencerManager::HasInstance() ? Managers::SequencerManager::Instance()->GetEditMode() : 0;
}

float
TrackBar::FramesToSeconds(float frames) const
{
    TrackSequencer* s = this->GetSequencer();
    int fps = s ? s->GetFramesPerSecond() : 25;
    // 50 frames at 25 per second give 2 seconds.
    return frames / (float)fps;
}
} // namespace Sequencer
