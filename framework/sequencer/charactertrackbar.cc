//------------------------------------------------------------------------------
//  charactertrackbar.cc
//------------------------------------------------------------------------------
#include "framework/sequencer/charactertrackbar.h"
#include "engine/anim2/zskinanimator.h"
#include "engine/util/zstream.h"
#include "framework/graphics/animtable.h"
#include "framework/graphics/charentity.h"
#include "framework/graphics/level.h"
#include "framework/sequencer/barmarker.h"
#include "framework/sequencer/track.h"
#include "framework/sequencer/tracksequencer.h"
#include "framework/sequencer/xmlattrparser.h"
#include "framework/util/gfxcharenhancementutil.h"
#include "framework/util/gfxlevel.h"

// Shows an animated character for the length of a sequencer bar, with other entities attached to
// its joints for parts of that time. Parsing collects the names and settings, then SetupCharacter
// creates the hidden entity; OnStart shows it and looks up the bar before it, and OnFrame places
// it, blends the two bars' animations and updates the attachments. Attachments wait in a pending
// list and move to an active list while the current frame lies in their window. The base class
// holds all the playback, while the derived class adds the reading of the attributes.
FoundationImplementClass(Sequencer::CharacterBaseTrackBar, Sequencer::TrackBar)
FoundationImplementClass(Sequencer::CharacterTrackBar, Sequencer::CharacterBaseTrackBar)

namespace Sequencer
{
namespace
{
/// a name that counts as set: not empty and not "empty"
bool
IsSet(const zString& s)
{
    return s.IsValid() && (s != "empty");
}

// Null and inactive entities are left alone, and without a level nothing happens.
void
RemoveFromLevel(Graphics::Entity* e)
{
    if (e && e->IsActive())
    {
        if (Graphics::Level* level = Util::GfxLevel::Get())
        {
            level->RemoveEntity(e);
        }
    }
}
} // namespace

CharacterBaseTrackBar::CharacterBaseTrackBar() :
    scale(vector3(1.0f, 1.0f, 1.0f)),
    firstUpdateDone(false),
    nameIsClip(false),
    fadeIn(0.0f),
    animOffset(0.0f),
    animSpeed(100),
    forceVisible(false)
{
    // The helper exists from construction on, because the attachment methods use it without a null
    // check. SetupCharacter and Discard therefore replace it with a new one rather than clear it.
    this->attachmentUtil = Util::GfxCharEnhancementUtil::Create();
}

CharacterBaseTrackBar::~CharacterBaseTrackBar()
{
}

// The bar can play only with both an animation name and an entity. SetupCharacter leaves the
// entity null when the character does not load, so the other methods use this test to skip such a
// bar.
bool
CharacterBaseTrackBar::IsValid() const
{
    return IsSet(this->animation) && this->charEntity.isvalid();
}

int
CharacterBaseTrackBar::FramesPerSecond() const
{
    TrackSequencer* s = this->GetSequencer();
    // The fallback of 25 keeps the callers' divisions away from zero when there is no sequence or
    // its rate is not positive.
    return (s && s->GetFramesPerSecond() > 0) ? s->GetFramesPerSecond() : 25;
}

//------------------------------------------------------------------------------
void
CharacterBaseTrackBar::SetupCharacter(const zString& resource, const zString& set)
{
    // Animation names are clip names of the character here, not names to look up in the animation
    // table. SetAnimation uses the flag both for its check and for the call to the entity.
    this->nameIsClip = true;
    if (!IsSet(this->animation) || !IsSet(resource))
    {
        return;
    }
    Ptr<Graphics::CharEntity> e = Graphics::CharEntity::Create();
    e->SetResourceName(resource);
    e->SetSkinList(set);
    // A character from an earlier setup has to leave the level before its pointer is overwritten,
    // or it would stay there with no bar to control it.
    if (this->charEntity.isvalid())
    {
        RemoveFromLevel(this->charEntity);
    }
    this->charEntity = e;
    this->attachmentUtil->SetCharEntity(e);
    e->SetAlwaysVisible(this->forceVisible);
    if (Graphics::Level* level = Util::GfxLevel::Get())
    {
        level->AttachEntity(e);
    }
    // The entity stays hidden until OnStart shows it.
    e->SetVisible(false);
    if (0 == e->GetCharacter())
    {
        BarMarker::Report(*this, "the character '%s' does not load; the bar shows nothing", Core::QuotedText(resource.Get()).Get());
        RemoveFromLevel(e);
        // The old helper was given the failed entity above, so a new one takes its place. With the
        // entity null, IsValid is false and the bar runs without showing anything.
        this->attachmentUtil = Util::GfxCharEnhancementUtil::Create();
        this->charEntity = 0;
        return;
    }
    if (0 == e->FindClipGroup(this->animation))
    {
        BarMarker::Report(*this, "the character '%s' has no animation '%s'", Core::QuotedText(resource.Get()).Get(), Core::QuotedText(this->animation.Get()).Get());
        // Remembering the name keeps SetAnimation from reporting the same missing clip again
        // during playback.
        this->reportedClips.Append(this->animation);
    }
    // The entity gets its pose for frame 0 now; OnFrame takes over once the bar runs.
    matrix44 local = XmlAttrParser::LocalMatrix(this->translation, this->rotation, this->scale, 0.0f, true);
    e->SetTransform(local * this->parentTransform * this->GetSequencerTransform());
}

void
CharacterBaseTrackBar::OnSequencerTransform()
{
    // An active bar is left out because OnFrame applies the sequence's transform on each frame.
    if (this->IsValid() && !this->isActive)
    {
        matrix44 local = XmlAttrParser::LocalMatrix(this->translation, this->rotation, this->scale, 0.0f, true);
        this->charEntity->SetTransform(local * this->parentTransform * this->GetSequencerTransform());
    }
}

//------------------------------------------------------------------------------
CharacterBaseTrackBar*
CharacterBaseTrackBar::FindPrecedingBar() const
{
    TrackSequencer* s = this->GetSequencer();
    if (!s || !this->track)
    {
        return 0;
    }
    // In a repeating sequence, a bar at the start of the selection follows the one at its end.
    // With a selection of 0 to 100, a bar starting at 0 looks for one ending at 100.
    const bool wraps = s->GetRepeat() && (this->startFrame == s->GetSelectionStart());
    const int wantedEnd = wraps ? s->GetSelectionEnd() : this->startFrame;
    for (const Ptr<TrackBar>& b : this->track->GetTrackBars())
    {
        if ((b->GetRtti() != this->GetRtti()) || (b->GetEndFrame() != wantedEnd))
        {
            continue;
        }
        CharacterBaseTrackBar* c = (CharacterBaseTrackBar*)b.get();
        if ((c != this) && c->charEntity.isvalid() && this->charEntity.isvalid() &&
            (c->charEntity->GetResourceName() == this->charEntity->GetResourceName()))
        {
            return c;
        }
        // The first bar with the right type and end frame decides: if it has another character,
        // the search ends without a result.
        return 0;
    }
    return 0;
}

// Rises from 0 to 1 over the fade-in time, and is 1 at once when there is none, which also avoids
// a division by zero below. With a fade-in of 0.4 seconds at 25 frames per second the ramp is 10
// frames long, so 5 frames after the start the weight is 0.5.
float
CharacterBaseTrackBar::FadeInWeight() const
{
    if (0.0f == this->fadeIn)
    {
        return 1.0f;
    }
    TrackSequencer* s = this->GetSequencer();
    const float p = s ? s->GetPlaybackPosition() : (float)this->startFrame;
    const float frames = this->fadeIn * (float)this->FramesPerSecond();
    if (p <= (float)this->startFrame + frames)
    {
        float w = (p - (float)this->startFrame) / frames;
        // A playback position before the start frame would give a negative weight.
        return (w < 0.0f) ? 0.0f : w;
    }
    return 1.0f;
}

// Converts a frame to a time in the clip, in seconds. The offset is added before the speed is
// applied, so it is scaled as well: 50 frames after the start at 25 frames per second with an
// offset of 0.4 give 2.4 seconds, and at speed 50 the result is 1.2.
double
CharacterBaseTrackBar::AnimTime(float frame) const
{
    const double t = (double)(frame - (float)this->startFrame) / (double)this->FramesPerSecond() + this->animOffset;
    return t * (double)this->animSpeed / 100.0;
}

void
CharacterBaseTrackBar::SetAnimation(const zString& anim, float weight, double time, bool byClipName)
{
    if (!IsSet(anim))
    {
        return;
    }
    // A table name is first translated to a clip name for this character; without an animation
    // table it counts as unknown.
    const bool known = byClipName ? (0 != this->charEntity->FindClipGroup(anim))
                                  : (Graphics::AnimTable::HasInstance() &&
                                     this->charEntity->FindClipGroup(
                                         Graphics::AnimTable::Instance()
                                             ->Lookup(this->charEntity, this->charEntity->GetAnimationMapping(), anim, 0.0f)
                                             .clipName));
    if (!known)
    {
        // This runs on each frame, so a missing animation is reported once per name and then
        // skipped silently.
        if (!this->reportedClips.Find(anim))
        {
            BarMarker::Report(*this, "the character '%s' has no animation '%s'",
                              Core::QuotedText(this->charEntity->GetResourceName().Get()).Get(), Core::QuotedText(anim.Get()).Get());
            this->reportedClips.Append(anim);
        }
        return;
    }
    this->charEntity->SetAnimation(anim, weight, 0.0, 0.0, 0.0f, 0, 1.0f, (float)time, false, false, byClipName);
}

void
CharacterBaseTrackBar::UpdateAnimation(float frame)
{
    const float w = this->FadeInWeight();
    const double t = this->AnimTime(frame);
    this->SetAnimation(this->animation, w, t, this->nameIsClip);
    CharacterBaseTrackBar* prev = this->precedingBar.get_unsafe();
    if (0 == prev)
    {
        return;
    }
    // After the fade the previous clip is set to weight 0 to take it out of the blend. If both
    // bars use the same name this is skipped, since it would silence the clip that was just set to
    // full weight.
    if (1.0f == w)
    {
        if (prev->animation != this->animation)
        {
            this->SetAnimation(prev->animation, 0.0f, t, prev->nameIsClip);
        }
        return;
    }
    if (!prev->IsValid())
    {
        return;
    }
    TrackSequencer* s = this->GetSequencer();
    const double fps = (double)this->FramesPerSecond();
    double tp = (double)(frame - (float)prev->startFrame) / fps;
    // After a wrap the frame number is behind the previous bar's start, so its time continues from
    // its own length. If the selection starts at 0 and the previous bar ran from 80 to 100, frame
    // 5 gives (5 - 0 + 20) / 25 = 1 second.
    if (s && s->GetRepeat() && (prev->endFrame == s->GetSelectionEnd()))
    {
        tp = (double)(frame - (float)s->GetSelectionStart() + (float)(prev->endFrame - prev->startFrame)) / fps;
    }
    tp = (tp + prev->animOffset) * (double)prev->animSpeed / 100.0;
    // The two weights add up to 1: when this bar is at 0.25, the previous clip plays at 0.75.
    this->SetAnimation(prev->animation, 1.0f - w, tp, prev->nameIsClip);
}

//------------------------------------------------------------------------------
void
CharacterBaseTrackBar::UpdateAttachments(float frame)
{
    Util::Array<Attachment> toAdd;
    Util::Array<Attachment> toRemove;
    // Both loops run backwards so that erasing an entry does not make them skip the next one. The
    // entry is appended to the other array before the erase, because the reference points into the
    // list being changed.
    for (int i = this->pendingAttachments.Size() - 1; i >= 0; i--)
    {
        const Attachment& a = this->pendingAttachments[i];
        // Both ends belong to the window: an attachment from 10 to 20 is still active at frame 20
        // and goes at 20.5.
        if (((float)a.startFrame <= frame) && (frame <= (float)a.endFrame))
        {
            toAdd.Append(a);
            this->pendingAttachments.EraseIndex(i);
        }
    }
    for (int i = this->activeAttachments.Size() - 1; i >= 0; i--)
    {
        const Attachment& a = this->activeAttachments[i];
        if (!(((float)a.startFrame <= frame) && (frame <= (float)a.endFrame)))
        {
            toRemove.Append(a);
            this->activeAttachments.EraseIndex(i);
        }
    }
    for (const Attachment& a : toAdd)
    {
        const bool isChar = a.entity.isvalid() && a.entity->IsA(Graphics::CharEntity::RTTI);
        // An entry without a joint or an entity is not attached, but it still moves to the active
        // list and so follows its window like the others.
        if (a.jointName.IsValid() && a.entity.isvalid())
        {
            this->attachmentUtil->AddAttachment(a.jointName, zString(), a.entity, a.offset, a.animMapping, true, isChar);
        }
        this->activeAttachments.Append(a);
    }
    for (const Attachment& a : toRemove)
    {
        this->attachmentUtil->RemoveAttachments(zString(), zString(), a.entity, Util::GfxCharEnhancementUtil::AnyType);
        // Back to pending rather than dropped, so that the attachment returns when the sequence
        // repeats or is moved back.
        this->pendingAttachments.Append(a);
    }
    // Attached characters share this bar's start and offset but not its speed: at speed 50 their
    // animation still runs at the full rate.
    const double ta = (double)(frame - (float)this->startFrame) / (double)this->FramesPerSecond() + this->animOffset;
    for (const Attachment& a : this->activeAttachments)
    {
        if (a.entity.isvalid() && a.entity->IsA(Graphics::CharEntity::RTTI) && IsSet(a.attachAnimation) &&
            Graphics::AnimTable::HasInstance())
        {
            Graphics::CharEntity* c = (Graphics::CharEntity*)a.entity.get();
            const zString clip = Graphics::AnimTable::Instance()->Lookup(c, c->GetAnimationMapping(), a.attachAnimation, 0.0f).clipName;
            if (c->FindClipGroup(clip))
            {
                c->SetAnimation(a.attachAnimation, 1.0f, 0.0, 0.0, 0.0f, 0, 1.0f, (float)ta, false, false, false);
            }
        }
    }
    this->attachmentUtil->UpdateAttachments();
    this->attachmentUtil->ShowAttachments();
}

// Leaves the active list as it is; OnStop moves the entries to the pending list afterwards, and
// Discard clears them.
void
CharacterBaseTrackBar::DetachAll()
{
    for (const Attachment& a : this->activeAttachments)
    {
        this->attachmentUtil->RemoveAttachments(zString(), zString(), a.entity, Util::GfxCharEnhancementUtil::AnyType);
    }
}

//------------------------------------------------------------------------------
void
CharacterBaseTrackBar::OnStart()
{
    if (this->IsValid())
    {
        // Looked up at each start, when the bars of the track and the repeat setting are known,
        // and then kept for the frames that follow.
        this->precedingBar = this->FindPrecedingBar();
        this->charEntity->SetAlwaysVisible(this->forceVisible);
        this->charEntity->SetVisible(true);
    }
    TrackBar::OnStart();
}

void
CharacterBaseTrackBar::OnFrame(float frame)
{
    // UsesCurves gets the flag as it stood before this frame, which is why the flag is set at the
    // end of the method.
    matrix44 local = XmlAttrParser::LocalMatrix(this->translation, this->rotation, this->scale, frame,
                                                this->UsesCurves(this->firstUpdateDone));
    if (this->IsValid())
    {
        this->charEntity->SetTransform(local * this->parentTransform * this->GetSequencerTransform());
        this->UpdateAnimation(frame);
        this->UpdateAttachments(frame);
    }
    this->firstUpdateDone = true;
}

void
CharacterBaseTrackBar::OnStop()
{
    if (this->IsValid())
    {
        this->attachmentUtil->HideAttachments();
        this->DetachAll();
        // The entries have to be copied before the active list is cleared. In this way the next
        // run starts with all attachments pending.
        this->pendingAttachments.AppendArray(this->activeAttachments);
        this->activeAttachments.Clear();
        this->charEntity->SetVisible(false);
    }
    TrackBar::OnStop();
}

void
CharacterBaseTrackBar::OnAbort()
{
    this->OnStop();
    TrackBar::OnAbort();
}

void
CharacterBaseTrackBar::Discard()
{
    if (this->IsValid())
    {
        this->attachmentUtil->HideAttachments();
        this->DetachAll();
        RemoveFromLevel(this->charEntity);
    }
    else if (this->charEntity.isvalid())
    {
        // An entity whose animation name does not count as set makes IsValid false, but it still
        // has to leave the level.
        RemoveFromLevel(this->charEntity);
    }
    this->activeAttachments.Clear();
    this->pendingAttachments.Clear();
    // The new helper holds nothing of the discarded character, and the bar can be set up again
    // with it.
    this->attachmentUtil = Util::GfxCharEnhancementUtil::Create();
    this->charEntity = 0;
    this->precedingBar = 0;
    this->firstUpdateDone = false;
    TrackBar::Discard();
}

void
CharacterBaseTrackBar::ApplyModification()
{
    // The base class applies its change first; then the pose is rebuilt for frame 0 without
    // curves, unlike the one in SetupCharacter.
    TrackBar::ApplyModification();
    if (this->IsValid())
    {
        matrix44 local = XmlAttrParser::LocalMatrix(this->translation, this->rotation, this->scale, 0.0f, false);
        this->charEntity->SetTransform(local * this->parentTransform * this->GetSequencerTransform());
    }
}

void
CharacterBaseTrackBar::ReloadAnimation()
{
    if (!this->IsValid())
    {
        return;
    }
    if (zSkinAnimator* a = this->charEntity->GetSkinAnimator())
    {
        a->UnloadAnim();
        a->LoadAnim();
    }
}

//------------------------------------------------------------------------------
bool
CharacterBaseTrackBar::HasAttachment(const zGuid& guid) const
{
    for (const Attachment& a : this->pendingAttachments)
    {
        if (a.guid == guid) return true;
    }
    for (const Attachment& a : this->activeAttachments)
    {
        if (a.guid == guid) return true;
    }
    return false;
}

// Returns true if the guid was already there, in which case nothing changes, and false if the
// attachment is new. A new one starts as pending, and the next OnFrame within its window attaches
// it.
bool
CharacterBaseTrackBar::AddAttachment(const Attachment& a)
{
    if (this->HasAttachment(a.guid))
    {
        return true;
    }
    if (a.entity.isvalid())
    {
        a.entity->SetAlwaysVisible(this->forceVisible);
    }
    this->pendingAttachments.Append(a);
    return false;
}

void
CharacterBaseTrackBar::RemoveAttachment(const zGuid& guid)
{
    // The search can end at the first match because AddAttachment takes each guid only once. It
    // returns right after the erase, so the changed list is not walked any further.
    for (Util::Array<Attachment>* list : { &this->pendingAttachments, &this->activeAttachments })
    {
        for (int i = 0; i < list->Size(); i++)
        {
            if ((*list)[i].guid == guid)
            {
                this->attachmentUtil->RemoveAttachments(zString(), zString(), (*list)[i].entity,
                                                        Util::GfxCharEnhancementUtil::AnyType);
                list->EraseIndex(i);
                return;
            }
        }
    }
}

//------------------------------------------------------------------------------
CharacterTrackBar::CharacterTrackBar()
{
}

CharacterTrackBar::~CharacterTrackBar()
{
}

bool
CharacterTrackBar::ParseAttribute(zStream& stream, const zString& attrName)
{
    const float fps = (float)this->FramesPerSecond();
    if (attrName == "characterobject")
    {
        zString value = stream.GetString("value");
        if (value.IsEmpty())
        {
            return true;
        }
        // A value such as "hero/basic/walk" gives the resource "characters/hero", the set "basic"
        // and the animation "walk"; parts after the third are ignored.
        Util::Array<zString> parts = value.Tokenize("/");
        if (parts.Size() < 3)
        {
            BarMarker::Report(*this, "\"characterobject\" '%s' is not resource/set/animation; the bar shows nothing",
                              Core::QuotedText(value.Get()).Get());
            return true;
        }
        // The name is checked before it is built into a path. After a refusal the resource, set
        // and animation keep their earlier values, and true is still returned.
        if (!BarMarker::IsSafeResourceName(parts[0]))
        {
            BarMarker::Report(*this, "the character resource '%s' is refused; the bar shows nothing", Core::QuotedText(parts[0].Get()).Get());
            return true;
        }
        this->characterResource.Format("characters/%s", parts[0].Get());
        this->characterSet = parts[1];
        this->animation = parts[2];
    }
    else if (attrName == "characterset")
    {
        // Writes the same field as the second part of "characterobject", so of the two attributes
        // the one read last decides the set.
        this->characterSet = stream.GetString("value");
    }
    else if (attrName == "graphicstrans")
    {
        return XmlAttrParser::ParseAnimatedTransform(stream, this->translation, this->rotation, this->scale);
    }
    else if (attrName == "fadein")
    {
        // Given in frames but kept in seconds, like "animOffset" below: 10 frames at 25 frames per
        // second become 0.4.
        this->fadeIn = (float)stream.GetInt("value") / fps;
    }
    else if (attrName == "animOffset")
    {
        this->animOffset = (float)stream.GetInt("value") / fps;
    }
    else if (attrName == "forceVisible")
    {
        this->forceVisible = stream.GetBool("value");
    }
    else if (attrName == "animSpeed")
    {
        // A percentage, where 100 is normal speed and 200 plays twice as fast.
        this->animSpeed = stream.GetInt("value");
    }
    return true;
}

bool
CharacterTrackBar::ParseAttributes(zStream& stream)
{
    if (!this->ParseAttributeList(stream, true))
    {
        return false;
    }
    // Runs only after the whole list is read, because it needs the names, the transform and the
    // visibility setting, which may come in any order.
    this->SetupCharacter(this->characterResource, this->characterSet);
    this->firstUpdateDone = false;
    return true;
}
} // namespace Sequencer
