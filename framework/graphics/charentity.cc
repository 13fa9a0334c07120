//------------------------------------------------------------------------------
//  charentity.cc
//------------------------------------------------------------------------------
#include "framework/graphics/charentity.h"
#include "engine/anim2/zcharacter3skinanimator.h"
#include "engine/character/zcharacter2.h"
#include "engine/character/zcharacter3node.h"
#include "engine/character/zcharacter3set.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/variable/zvariableserver.h"
#include "foundation/core/debug.h"
#include "foundation/util/random.h"
#include "framework/graphics/charshadowselector.h"
#include "framework/graphics/resource.h"
#include "framework/graphics/resourcemanager.h"
#include "framework/graphics/server.h"

namespace Graphics
{
// Runs an engine character as an entity: activation fetches the character from the render context
// and sets up its skins, and animation requests become fades in the clip scheduler. Base, overlay
// and mix requests are first recorded in layers with a pending flag; UpdateAnimation, called
// before rendering and before a skeleton evaluation, hands them to ApplyLayer. While an overlay is
// set the base waits, and the overlay's end picks a base variant anew. SetWeightedAnimations and
// FadeOutAllClips bypass the layers and write to the scheduler at once. Without an engine
// character the animation calls do nothing.
FoundationImplementClass(Graphics::CharEntity, Graphics::Entity);

namespace
{
const float Pi = 3.1415927f;

// Yields InvalidHandle when there is no variable server, so an entity can be constructed without
// one; the constructor tests for that value before it sets a variable.
zVariable::Handle
Handle(const char* name)
{
    return zVariableServer::HasInstance() ? zVariableServer::Instance()->GetVariableHandleByName(name)
                                          : zVariable::InvalidHandle;
}

/// the turn by pi about y that faces a character's model forward
matrix44
TurnY()
{
    matrix44 m;
    m.rotate_y(Pi);
    return m;
}

/// a random index below count: integer part of rand / 32767 x count
int
RandomIndex(int count)
{
    int index = (int)((float)Util::Rand() / (float)Util::RandMax * (float)count);
    // Rand can return RandMax itself, which makes the ratio 1 and the index equal to count; the
    // last index takes that case. With count 3 and a ratio of 0.5 the result is 1. A count of 0
    // would give -1, so callers check for an empty array first.
    return (index >= count) ? count - 1 : index;
}

// Tells a fade-in of zero, meaning at once, from a negative one, which asks for the time in the
// animation's own data.
bool
IsZero(double d)
{
    return d > -0.0000001 && d < 0.0000001;
}
} // namespace

//------------------------------------------------------------------------------
void
CharEntity::AnimLayer::Clear()
{
    this->pending = false;
    // An empty name list is what marks the overlay as absent: UpdateAnimation and ApplyLayer both
    // test it before they let the base layer play.
    this->animNames.Clear();
    this->clipNames.Clear();
    this->weights.Clear();
    this->duration = 0.0;
    this->startTime = 0.0;
    this->fadeTime = 0.0;
}

//------------------------------------------------------------------------------
CharEntity::CharEntity() :
    skipNextFadeIn(true),
    charPointerHandle(Handle("charPointer")),
    charSetPointerHandle(Handle("charSetPointer")),
    restartAnimHandle(Handle("chnRestartAnim")),
    zepCharacter(0),
    characterSet(0),
    clipScheduler(0),
    character3NodePtr(0),
    baseVariants(0, 8)
{
    // Element 0 carries chosenIndex for the whole array, so the array starts with a default
    // variant. It also gives the loop in UpdateAnimation a pass to make, so an overlay's end is
    // noticed even when no base animation was ever set.
    this->baseVariants.Append(BaseVariant());
    if (zVariable::InvalidHandle != this->restartAnimHandle)
    {
        this->renderContext.SetVariable(zVariable(this->restartAnimHandle, 0));
    }
}

//------------------------------------------------------------------------------
CharEntity::~CharEntity()
{
}

//------------------------------------------------------------------------------
void
CharEntity::OnActivate()
{
    // Activation may not be repeated without OnDeactivate in between, which resets both pointers.
    z_assert(0 == this->characterSet);
    z_assert(0 == this->zepCharacter);
    Entity::OnActivate();

    // the character's shadow box is extruded away from its lights
    this->fixedShadowBox = false;

    zVariable* charVar = this->renderContext.GetVariable(this->charPointerHandle);
    if (0 == charVar)
    {
        return;
    }
    // a skin animator whose animation did not load makes no character;
    // the entity goes on as a plain one
    if ((zVariable::Object != charVar->GetType()) || (0 == charVar->GetObj()))
    {
        return;
    }
    this->zepCharacter = (zCharacter2*)charVar->GetObj();
    // The scheduler lives inside the character, so this pointer is good for just as long as
    // zepCharacter and is dropped together with it.
    this->clipScheduler = &this->zepCharacter->GetClipScheduler();

    zKernelServer* ks = zKernelServer::Instance();
    const zClass* zCharacter3SkinAnimatorClass = ks->FindClass("zcharacter3skinanimator");
    z_assert(0 != zCharacter3SkinAnimatorClass);
    zSkinAnimator* skinAnimator = this->zepCharacter->GetSkinAnimator();
    // A character with another kind of skin animator still animates; it has no character set and
    // no character 3 node, and the methods that use those check for null.
    if (0 == skinAnimator || !skinAnimator->IsA(zCharacter3SkinAnimatorClass))
    {
        return;
    }
    const zClass* zCharacter3NodeClass = ks->FindClass("zcharacter3node");
    z_assert(0 != zCharacter3NodeClass);
    zSceneNode* charParentNode = this->resource.isvalid() ? this->resource->GetNode() : 0;
    z_assert(0 != charParentNode);
    // The character node is expected as the first child of the resource's node. The cast further
    // down is unchecked, so the assert on the class is what vouches for it.
    zRoot* charNode = charParentNode->GetHead();
    z_assert_as(charNode && charNode->IsInstanceOf(zCharacter3NodeClass),
                "charNode->IsInstanceOf(zCharacter3NodeClass)");
    this->character3NodePtr = (zCharacter3Node*)charNode;

    // Runs before the local box is taken from the node, and needs character3NodePtr, zepCharacter
    // and the resource name to be in place.
    this->SetupCharacterSet();

    this->SetLocalBox(this->character3NodePtr->GetLocalBox());
}

//------------------------------------------------------------------------------
void
CharEntity::SetupCharacterSet()
{
    z_assert(0 != this->character3NodePtr);
    zVariable* var = this->renderContext.GetVariable(this->charSetPointerHandle);
    z_assert(0 != var);
    z_assert_as(zVariable::Object == var->GetType(), "Object == this->type");
    this->characterSet = (zCharacter3Set*)var->GetObj();
    z_assert(0 != this->characterSet);

    this->characterSet->Clear();
    // Resetting the name first means that an entity with no skin list, or with one that is refused
    // below, starts Init without a list left from earlier use.
    this->characterSet->SetSkinListFileName("");
    if (this->skinList.IsValid())
    {
        // both names come from data: they may not leave the skin list folder
        zString path;
        if (zCharacter3Set::MakeSkinListPath(this->resourceName.Get(), this->skinList.Get(), path))
        {
            this->characterSet->SetSkinListFileName(path.Get());
        }
        else
        {
            z_printf("CharEntity::SetupCharacterSet(): invalid skin list '%s' on character '%s'\n",
                     Core::QuotedText(this->skinList.Get()).Get(), Core::QuotedText(this->resourceName.Get()).Get());
        }
    }
    // skins load their textures under the resource manager's texture switches
    ResourceManager* resources = ResourceManager::HasInstance() ? ResourceManager::Instance() : 0;
    if (resources)
    {
        // The switches are global to the resource manager, so they are applied just around Init
        // and cleared right after it; otherwise they would still be in force for later loads.
        resources->ApplyTextureSwitches();
    }
    this->characterSet->Init(this->character3NodePtr, this->zepCharacter);
    if (resources)
    {
        resources->ClearTextureSwitches();
    }
}

//------------------------------------------------------------------------------
void
CharEntity::OnDeactivate()
{
    // These pointers are borrowed, so they are dropped and not deleted, and this happens before
    // the base class takes its own part down. Layers and base variants keep their contents.
    this->zepCharacter = 0;
    this->clipScheduler = 0;
    this->attachments.Clear();
    this->characterSet = 0;
    this->character3NodePtr = 0;
    Entity::OnDeactivate();
}

//------------------------------------------------------------------------------
void
CharEntity::UpdateRenderContextVariables()
{
    // The base call goes first so that the turned matrix is the one left in both contexts. Shadows
    // need the same matrix as the model or they would face the other way.
    Entity::UpdateRenderContextVariables();
    if (this->zepCharacter)
    {
        const matrix44 model = TurnY() * this->transform;
        this->renderContext.SetTransform(model);
        this->shadowRenderContext.SetTransform(model);
    }
}

//------------------------------------------------------------------------------
void
CharEntity::OnRenderBefore()
{
    this->UpdateAnimation();
    if (CharShadowSelector::HasInstance())
    {
        CharShadowSelector::Instance()->AddCharEntity(this, this->attachments);
    }
    if (this->characterSet)
    {
        z_assert(this->character3NodePtr);
        // Takes the box from the node again each time, so the entity's bounds follow what the node
        // reports.
        this->SetLocalBox(this->character3NodePtr->GetLocalBox());
    }
}

//------------------------------------------------------------------------------
bool
CharEntity::HasSkinAnimator() const
{
    return 0 != this->GetSkinAnimator();
}

//------------------------------------------------------------------------------
zSkinAnimator*
CharEntity::GetSkinAnimator() const
{
    return this->zepCharacter ? this->zepCharacter->GetSkinAnimator() : 0;
}

//------------------------------------------------------------------------------
int
CharEntity::GetNumClips() const
{
    if (0 == this->zepCharacter)
    {
        return 0;
    }
    zSkinAnimator* skinAnimator = this->GetSkinAnimator();
    z_assert(0 != skinAnimator);
    return skinAnimator->GetNumClips();
}

//------------------------------------------------------------------------------
zCharacter3Set*
CharEntity::GetCharacter3Set() const
{
    z_assert(this->HasCharacter3Set());
    return this->characterSet;
}

//------------------------------------------------------------------------------
int
CharEntity::ClipIndex(const zString& clipName) const
{
    zSkinAnimator* skinAnimator = this->GetSkinAnimator();
    // An empty name, an unknown one and a missing animator all come back as a negative index, and
    // callers take that to mean the character lacks the clip.
    return (skinAnimator && clipName.IsValid()) ? skinAnimator->GetClipIndexByName(clipName.Get()) : -1;
}

//------------------------------------------------------------------------------
const zAnimation::Group*
CharEntity::FindClipGroup(const zString& clipName) const
{
    const int clip = this->ClipIndex(clipName);
    if (clip < 0)
    {
        return 0;
    }
    zSkinAnimator* skinAnimator = this->GetSkinAnimator();
    zAnimation* anim = skinAnimator->GetAnimation();
    const int group = skinAnimator->GetClipAt(clip).animGroupIndex;
    // The index comes from the clip's data, so it is held against the group count: with 4 groups,
    // 0 to 3 pass.
    if (0 == anim || group < 0 || group >= anim->GetNumGroups())
    {
        return 0;
    }
    return &anim->GetGroupAt(group);
}

//------------------------------------------------------------------------------
AnimInfo
CharEntity::LookupFirst(const zString& name, float randomValue, bool byClipName)
{
    // A clip name bypasses the table, and the random value then plays no part.
    if (byClipName)
    {
        return AnimTable::Instance()->GetClipAnimInfo(this, name);
    }
    return AnimTable::Instance()->Lookup(this, this->animationMapping, name, randomValue);
}

//------------------------------------------------------------------------------
void
CharEntity::SetBaseAnimation(const zString& animName, double fadeIn, double timeOffset, float randomValue,
                             bool byClipName)
{
    z_assert(animName.IsValid());
    Util::Array<zString> names;
    names.Append(animName);
    Util::Array<float> weights;
    weights.Append(1.0f);
    // The fifth argument changes meaning with the layer: a time offset for the base, a duration
    // for an overlay, and unused for a mix.
    this->StartAnimation(BaseLayer, names, weights, fadeIn, timeOffset, randomValue, byClipName);
}

//------------------------------------------------------------------------------
void
CharEntity::SetOverlayAnimation(const zString& animName, double fadeIn, double duration, bool onlyIfNew,
                                float randomValue, bool byClipName)
{
    z_assert(animName.IsValid());
    if (onlyIfNew && this->zepCharacter)
    {
        const AnimInfo info = this->LookupFirst(animName, randomValue, byClipName);
        // Compares clips and not animation names, since two names may lead to the same clip.
        // Stopping an overlay empties clipNames, so the same animation can start again afterwards.
        if (this->overlayLayer.clipNames.Size() > 0 && this->overlayLayer.clipNames[0] == info.clipName)
        {
            return;
        }
    }
    Util::Array<zString> names;
    names.Append(animName);
    Util::Array<float> weights;
    weights.Append(1.0f);
    this->StartAnimation(OverlayLayer, names, weights, fadeIn, duration, randomValue, byClipName);
}

//------------------------------------------------------------------------------
void
CharEntity::SetMixAnimation(const Util::Array<zString>& names, const Util::Array<float>& weights, double fadeIn,
                            float randomValue)
{
    z_assert(0 < names.Size());
    z_assert(weights.Size() == names.Size());
    // Names and weights are parallel arrays. The mix layer's duration is taken from the first
    // clip.
    this->StartAnimation(MixLayer, names, weights, fadeIn, 0.0, randomValue, false);
}

//------------------------------------------------------------------------------
void
CharEntity::StartAnimation(int layer, const Util::Array<zString>& animNames, const Util::Array<float>& animWeights,
                           double fadeIn, double extra, float randomValue, bool byClipName)
{
    if (0 == this->zepCharacter)
    {
        return;
    }
    z_assert(animNames.Size() >= 1);
    z_assert(animWeights.Size() >= 1);
    z_assert(animNames.Size() == animWeights.Size());
    // an overlay only for a character drawn in the last frame
    if (OverlayLayer == layer && !(this->visible && this->renderContext.GetFlag(zRenderContext::ShapeVisible)))
    {
        return;
    }
    zSkinAnimator* skinAnimator = this->GetSkinAnimator();
    z_assert(0 != skinAnimator);
    const double now = this->GetEntityTime();

    if (BaseLayer != layer)
    {
        const AnimInfo first = this->LookupFirst(animNames[0], randomValue, byClipName);
        const int firstClip = this->ClipIndex(first.clipName);
        // When the character lacks the first clip the request is dropped before anything is
        // changed, so a running overlay or mix goes on.
        if (firstClip < 0)
        {
            return;
        }
        AnimLayer& l = (OverlayLayer == layer) ? this->overlayLayer : this->mixLayer;
        l.pending = true;
        // A negative fade-in asks for the clip's own: with -1 and a clip that says 0.2 the layer
        // fades over 0.2 seconds, while 0.5 is used as given.
        l.fadeTime = (fadeIn < 0.0) ? first.fadeInTime : fadeIn;
        l.startTime = now;
        l.animNames.Clear();
        l.clipNames.Clear();
        l.weights.Clear();
        l.animNames.Append(animNames[0]);
        l.clipNames.Append(first.clipName);
        l.weights.Append(animWeights[0]);
        // A positive duration holds for an overlay: 2.5 keeps it for 2.5 seconds whatever the
        // clip's length, and 0 means one length of the clip.
        l.duration = (OverlayLayer == layer && extra > 0.0) ? extra : (double)skinAnimator->GetClipDuration(firstClip);
        if (!byClipName)
        {
            for (int i = 1; i < animNames.Size(); i++)
            {
                const AnimInfo info = AnimTable::Instance()->Lookup(this, this->animationMapping, animNames[i],
                                                                    randomValue);
                // A further name whose clip is missing is left out of all three arrays together,
                // so that index i still means the same entry in each.
                if (this->ClipIndex(info.clipName) >= 0)
                {
                    l.animNames.Append(animNames[i]);
                    l.clipNames.Append(info.clipName);
                    l.weights.Append(animWeights[i]);
                }
            }
        }
        return;
    }

    // base layer: every candidate clip becomes a variant
    Util::Array<AnimInfo> candidates;
    if (byClipName)
    {
        candidates.Append(AnimTable::Instance()->GetClipAnimInfo(this, animNames[0]));
    }
    else
    {
        candidates = AnimTable::Instance()->GetAllAnimInfos(this, this->animationMapping, animNames[0]);
    }
    // One fade-in serves all variants: the given one, or that of the first clip the character has.
    double variantFadeIn = fadeIn;
    bool first = true;
    for (int i = 0; i < candidates.Size(); i++)
    {
        const int clip = this->ClipIndex(candidates[i].clipName);
        if (clip < 0)
        {
            continue;
        }
        if (first)
        {
            // The old variants are cleared once a usable clip has turned up. If no candidate can
            // be played, the former base animation stays and is chosen from again below.
            this->baseVariants.Clear();
            if (fadeIn < 0.0)
            {
                variantFadeIn = candidates[i].fadeInTime;
            }
            first = false;
        }
        BaseVariant v;
        // Variants start out not pending; the random choice after the loop marks a single one.
        v.pending = false;
        v.animName = animNames[0];
        v.clipName = candidates[i].clipName;
        v.weight = animWeights[0];
        v.duration = skinAnimator->GetClipDuration(clip);
        v.startTime = now;
        v.fadeInTime = variantFadeIn;
        v.timeOffset = extra;
        this->baseVariants.Append(v);
    }
    if (this->baseVariants.Size() > 0)
    {
        const int index = RandomIndex(this->baseVariants.Size());
        this->baseVariants[index].pending = true;
        // The choice is kept in element 0 for the whole array. With three variants and index 2,
        // element 2 becomes pending and element 0 holds chosenIndex 2.
        this->baseVariants[0].chosenIndex = index;
    }
    if (IsZero(fadeIn))
    {
        // the new pose shows in this frame; the table's fade-in times from then on
        this->ApplyLayer(BaseLayer);
        this->EvaluateSkeleton(true);
        // Records the request again with -1, which is negative but not near zero, so the inner
        // call takes the clip's own fade-in and does not come back to this branch.
        this->StartAnimation(BaseLayer, animNames, animWeights, -1.0, extra, randomValue, byClipName);
        this->skipNextFadeIn = true;
    }
}

//------------------------------------------------------------------------------
void
CharEntity::ApplyLayer(int layer)
{
    zAnimClipScheduler& scheduler = this->Scheduler();
    const float now = (float)this->GetEntityTime();
    // The running clips are noted before any fade starts, so the fade-out loop at the end deals
    // with what was playing before this call.
    Util::Array<int> active;
    for (int i = 0; i < scheduler.GetNumActiveClips(); i++)
    {
        active.Append(scheduler.GetActiveClipAt(i));
    }
    Util::Array<int> keep;
    float fadeOutTime = 0.0f;

    if (BaseLayer != layer)
    {
        const AnimLayer& l = (OverlayLayer == layer) ? this->overlayLayer : this->mixLayer;
        fadeOutTime = (float)l.fadeTime;
        for (int i = 0; i < l.clipNames.Size(); i++)
        {
            const int clip = this->ClipIndex(l.clipNames[i]);
            if (clip < 0)
            {
                continue;
            }
            keep.Append(clip);
            zAnimClipScheduler::ClipState& c = scheduler.EditClip(clip);
            // Both times are set to the layer's fade, so the clip will leave as it came unless a
            // later call gives another fade-out time.
            c.fadeInTime = (float)l.fadeTime;
            c.fadeOutTime = (float)l.fadeTime;
            c.timeOffset = 0.0f;
            c.numLoops = 0.0f;
            c.startTime = (float)l.startTime;
            // The fade is dated to the request and not to this call. Requested at 10.0 and applied
            // at 10.1, a fade of 0.2 seconds has 0.1 left.
            scheduler.StartFade(clip, (float)l.startTime, zAnimClipScheduler::FadingIn, l.weights[i]);
            scheduler.SetClipLayer(clip, layer);
        }
    }
    else if (this->baseVariants.Size() > 0)
    {
        const int chosen = this->baseVariants[0].chosenIndex;
        // A negative chosenIndex means nothing has been chosen yet, and the first variant stands
        // in.
        const BaseVariant& v = this->baseVariants[(chosen >= 0) ? chosen : 0];
        fadeOutTime = (float)v.fadeInTime;
        const int clip = this->ClipIndex(v.clipName);
        if (clip >= 0)
        {
            keep.Append(clip);
            zAnimClipScheduler::ClipState& c = scheduler.EditClip(clip);
            c.fadeInTime = (float)v.fadeInTime;
            c.fadeOutTime = (float)v.fadeInTime;
            // While an overlay is set the base clip is kept and given its fade times, but not
            // started; it starts after StopOverlayAnimation has emptied the overlay's names.
            if (this->overlayLayer.animNames.IsEmpty())
            {
                // Used up by one base start: the first clip of a new character, or the one after
                // an immediate change, appears without blending in from nothing.
                if (this->skipNextFadeIn)
                {
                    c.fadeInTime = 0.0f;
                    this->skipNextFadeIn = false;
                }
                // A base clip that is already playing runs on from where it is, so asking for the
                // same walk twice does not make it jump. One on its way out is started afresh.
                if (!c.IsActive() || zAnimClipScheduler::FadingOut == c.fadeState)
                {
                    c.timeOffset = (float)v.timeOffset;
                    c.numLoops = 0.0f;
                    c.startTime = (float)v.startTime;
                    scheduler.StartFade(clip, now, zAnimClipScheduler::FadingIn, v.weight);
                }
            }
            scheduler.SetClipLayer(clip, BaseLayer);
        }
    }

    // clips the other layers keep
    if (MixLayer == layer)
    {
        if (this->overlayLayer.clipNames.Size() > 0)
        {
            keep.Append(this->ClipIndex(this->overlayLayer.clipNames[0]));
        }
        if (this->baseVariants.Size() > 0)
        {
            const int chosen = this->baseVariants[0].chosenIndex;
            // ClipIndex may add -1 here for a missing clip. That does no harm, because no active
            // clip has a negative index.
            keep.Append(this->ClipIndex(this->baseVariants[(chosen >= 0) ? chosen : 0].clipName));
        }
    }
    else
    {
        for (int i = 0; i < this->mixLayer.clipNames.Size(); i++)
        {
            keep.Append(this->ClipIndex(this->mixLayer.clipNames[i]));
        }
    }

    for (int i = 0; i < active.Size(); i++)
    {
        const int clip = active[i];
        // A clip already fading out is left alone, since a new fade would begin its fade-out
        // again. With clips 3 and 7 active and 7 and 9 to keep, 3 alone fades out.
        if (InvalidIndex != keep.FindIndex(clip) || zAnimClipScheduler::FadingOut == scheduler.GetClip(clip).fadeState)
        {
            continue;
        }
        // The outgoing clips take the incoming layer's fade time, so both halves of the crossfade
        // last equally long.
        scheduler.EditClip(clip).fadeOutTime = fadeOutTime;
        scheduler.StartFade(clip, now, zAnimClipScheduler::FadingOut, 0.0f);
    }
}

//------------------------------------------------------------------------------
void
CharEntity::UpdateAnimation()
{
    if (0 == this->zepCharacter)
    {
        return;
    }
    if (this->mixLayer.pending)
    {
        // The flag goes down before the layer is applied, so one request is applied once.
        this->mixLayer.pending = false;
        this->ApplyLayer(MixLayer);
    }
    if (this->overlayLayer.pending)
    {
        this->overlayLayer.pending = false;
        this->ApplyLayer(OverlayLayer);
    }
    const double now = this->GetEntityTime();
    for (int i = 0; i < this->baseVariants.Size(); i++)
    {
        if (this->baseVariants[i].pending && this->overlayLayer.animNames.IsEmpty())
        {
            this->baseVariants[0].chosenIndex = i;
            this->baseVariants[i].pending = false;
            this->ApplyLayer(BaseLayer);
        }
        else if (this->overlayLayer.animNames.Size() > 0)
        {
            // the overlay fades out while the base fades in; both end with the overlay
            for (int j = 0; j < this->baseVariants.Size(); j++)
            {
                const double fade = this->baseVariants[j].fadeInTime;
                // The overlay stops one base fade before its end. Started at 10 with duration 2
                // and a fade of 0.3, it begins to leave at 11.7 and is gone at 12.
                if (now >= this->overlayLayer.startTime + this->overlayLayer.duration - fade)
                {
                    // This empties the overlay and marks a base variant as pending. If that
                    // variant has a later index the outer loop starts it in this same call;
                    // variant 0 waits for the next one.
                    this->StopOverlayAnimation(fade);
                    break;
                }
            }
        }
    }
}

//------------------------------------------------------------------------------
void
CharEntity::FadeOutClips(const Util::Array<zString>& clipNames, double fadeOutTime)
{
    z_assert(0 != this->zepCharacter);
    z_assert(0 != this->GetSkinAnimator());
    const float now = (float)this->GetEntityTime();
    for (int i = 0; i < clipNames.Size(); i++)
    {
        const int clip = this->ClipIndex(clipNames[i]);
        if (clip < 0)
        {
            continue;
        }
        if (fadeOutTime >= 0.0)
        {
            this->Scheduler().EditClip(clip).fadeOutTime = (float)fadeOutTime;
        }
        this->Scheduler().StartFade(clip, now, zAnimClipScheduler::FadingOut, 0.0f);
    }
}

//------------------------------------------------------------------------------
void
CharEntity::StopOverlayAnimation(double fadeOutTime)
{
    if (0 == this->zepCharacter)
    {
        return;
    }
    // Has to come before the lists are cleared, as it reads the clip names from them.
    this->FadeOutClips(this->overlayLayer.clipNames, fadeOutTime);
    this->overlayLayer.animNames.Clear();
    this->overlayLayer.clipNames.Clear();
    this->overlayLayer.weights.Clear();
    for (int i = 0; i < this->baseVariants.Size(); i++)
    {
        // Drops an older choice first, so that exactly one variant is pending after
        // ChooseBaseVariant. The base may thus come back with another variant than it had before
        // the overlay.
        this->baseVariants[i].pending = false;
    }
    this->ChooseBaseVariant();
}

//------------------------------------------------------------------------------
void
CharEntity::ChooseBaseVariant()
{
    if (this->baseVariants.Size() > 0)
    {
        const int index = RandomIndex(this->baseVariants.Size());
        this->baseVariants[index].pending = true;
        this->baseVariants[0].chosenIndex = index;
    }
}

//------------------------------------------------------------------------------
zString
CharEntity::GetCurrentAnimation() const
{
    if (this->baseVariants.IsEmpty())
    {
        return zString();
    }
    const int chosen = this->baseVariants[0].chosenIndex;
    // An index outside the array falls back to variant 0. The answer is the chosen base animation
    // even while an overlay covers it.
    return this->baseVariants[(chosen >= 0 && chosen < this->baseVariants.Size()) ? chosen : 0].animName;
}

zString
CharEntity::GetCurrentClip() const
{
    if (this->baseVariants.IsEmpty())
    {
        return zString();
    }
    const int chosen = this->baseVariants[0].chosenIndex;
    return this->baseVariants[(chosen >= 0 && chosen < this->baseVariants.Size()) ? chosen : 0].clipName;
}

zString
CharEntity::GetOverlayAnimation() const
{
    return this->overlayLayer.animNames.IsEmpty() ? zString() : this->overlayLayer.animNames[0];
}

double
CharEntity::GetAnimTime() const
{
    const double t = this->GetEntityTime();
    // Entity time can be negative, for example before a delayed start; callers of this method see
    // 0 until it passes zero.
    return (t < 0.0) ? 0.0 : t;
}

// Adds the hotspots between the two times to the caller's array, without clearing it, each with
// the weight of the clip it came from. The return value is the count the character reports.
int
CharEntity::CollectHotspots(double fromTime, double toTime, Util::Array<std::pair<zString, float>>& hotspots) const
{
    if (0 == this->zepCharacter)
    {
        return 0;
    }
    // the clip weights as they stand at the end of the window
    this->zepCharacter->GetClipScheduler().Update((float)toTime);
    std::vector<zAnimation::HotspotEvent> events;
    const int num = this->zepCharacter->GetHotspots(fromTime, toTime, events);
    for (const zAnimation::HotspotEvent& e : events)
    {
        hotspots.Append(std::make_pair(e.name, e.weight));
    }
    return num;
}

//------------------------------------------------------------------------------
void
CharEntity::SetAnimation(const zString& anim, float weight, double fadeIn, double fadeOut, float randomValue,
                         int loopCount, float speed, float fixedTime, bool restart, bool fadeOutOthers,
                         bool byClipName)
{
    z_assert_as(anim.IsValid(), "anim.IsValid()");
    Util::Array<zString> names;
    names.Append(anim);
    Util::Array<float> weights;
    weights.Append(weight);
    this->SetWeightedAnimations(names, weights, fadeIn, fadeOut, randomValue, loopCount, speed, fixedTime, restart,
                                fadeOutOthers, byClipName);
}

//------------------------------------------------------------------------------
void
CharEntity::SetWeightedAnimations(const Util::Array<zString>& anims, const Util::Array<float>& weights,
                                  double fadeIn, double fadeOut, float randomValue, int loopCount, float speed,
                                  float fixedTime, bool restart, bool fadeOutOthers, bool byClipName)
{
    if (0 == this->zepCharacter)
    {
        return;
    }
    z_assert(anims.Size() >= 1);
    zSkinAnimator* skinAnimator = this->GetSkinAnimator();
    z_assert(0 != skinAnimator);
    z_assert(weights.Size() == anims.Size());
    if (fadeOutOthers)
    {
        // Runs before the loop, so the clips asked for can be given their new fades after the
        // general fade-out. The -1 leaves each clip its own fade-out time.
        this->FadeOutAllClips(-1.0);
    }
    zAnimClipScheduler& scheduler = this->Scheduler();
    const float now = (float)this->GetEntityTime();
    for (int i = 0; i < anims.Size(); i++)
    {
        const zString clipName =
            byClipName ? anims[i] : AnimTable::Instance()->Lookup(this, this->animationMapping, anims[i], randomValue).clipName;
        const int clip = this->ClipIndex(clipName);
        // Here a name the character lacks is an error and asserts, whereas StartAnimation passes
        // over it.
        z_assert_as(clip >= 0 && clip < scheduler.GetNumClips(), "clipIndex >= 0 && clipIndex < this->GetNumClips()");
        // Read before the clip's state is edited, so it tells how the clip stood before this
        // request.
        const bool wasActive = scheduler.GetClip(clip).IsActive();
        zAnimClipScheduler::ClipState& c = scheduler.EditClip(clip);
        c.numLoops = (float)loopCount;
        c.timeFactor = speed;
        c.fixedTime = fixedTime;
        c.fadeInTime = (float)fadeIn;
        c.fadeOutTime = (float)fadeOut;
        if (restart || !wasActive)
        {
            // Without restart an active clip keeps its start time, so a change of weight or speed
            // does not send it back to its beginning.
            c.startTime = now;
        }
        // The direction follows from the weights: from 0.3 to 0.8 the clip fades in, and from 0.8
        // to 0.3 it fades out but stops at 0.3, not at 0.
        if (weights[i] > c.weight)
        {
            scheduler.StartFade(clip, now, zAnimClipScheduler::FadingIn, weights[i]);
        }
        else if (weights[i] < c.weight)
        {
            scheduler.StartFade(clip, now, zAnimClipScheduler::FadingOut, weights[i]);
        }
    }
}

//------------------------------------------------------------------------------
void
CharEntity::FadeOutAllClips(double fadeOutTime)
{
    if (0 == this->zepCharacter)
    {
        return;
    }
    zAnimClipScheduler& scheduler = this->Scheduler();
    const float now = (float)this->GetEntityTime();
    // Goes over the scheduler's clips and not over the layers, so it also reaches clips started by
    // SetWeightedAnimations. The layers' records stay as they are.
    for (int clip = 0; clip < scheduler.GetNumClips(); clip++)
    {
        if (!scheduler.GetClip(clip).IsActive())
        {
            continue;
        }
        if (fadeOutTime >= 0.0)
        {
            scheduler.EditClip(clip).fadeOutTime = (float)fadeOutTime;
        }
        scheduler.StartFade(clip, now, zAnimClipScheduler::FadingOut, 0.0f);
    }
}

//------------------------------------------------------------------------------
void
CharEntity::EvaluateSkeleton(bool force)
{
    if (0 == this->zepCharacter)
    {
        return;
    }
    // Pending requests must reach the scheduler first, or the pose would be worked out from the
    // clips of the previous request.
    this->UpdateAnimation();
    if (this->characterSet && this->characterSet->IsVariationDirty())
    {
        // A changed variation is applied before the evaluation, so that the skeleton is computed
        // with it. The dirty test spares the work when nothing has changed.
        this->characterSet->ApplyVariation();
    }
    const int frameId = Server::HasInstance() ? Server::Instance()->GetFrameId() : 0;
    this->zepCharacter->EvaluateSkeleton((float)this->GetEntityTime(), frameId, force);
}

//------------------------------------------------------------------------------
int
CharEntity::GetJointIndex(const zString& name) const
{
    z_assert(name.IsValid());
    zSkinAnimator* skinAnimator = this->GetSkinAnimator();
    if (0 == skinAnimator)
    {
        return -1;
    }
    // The index comes from the skeleton template and is the one GetJoint expects. It is -1 without
    // a skin animator, so test it before passing it on, because GetJoint asserts on a negative
    // index.
    return skinAnimator->GetCharSkeletonTemplate().GetJointIndexByName(name.Get());
}

//------------------------------------------------------------------------------
zCharJoint*
CharEntity::GetJoint(int index) const
{
    if (0 == this->zepCharacter)
    {
        return 0;
    }
    zCharSkeleton& skeleton = this->zepCharacter->GetSkeleton();
    z_assert((index >= 0) && (index < skeleton.GetNumJoints()));
    // Points into the character's skeleton, so it must not be kept beyond OnDeactivate.
    return &skeleton.GetJointAt(index);
}

//------------------------------------------------------------------------------
matrix44
CharEntity::GetJointMatrix(int index, bool evaluate)
{
    if (0 == this->zepCharacter)
    {
        return matrix44();
    }
    if (evaluate)
    {
        // Brings the pose up to date first. A caller that reads many joints in a row can ask for
        // this once and pass false for the rest, which then read the pose as last evaluated.
        this->EvaluateSkeleton(false);
    }
    return this->GetJoint(index)->GetMatrix();
}

//------------------------------------------------------------------------------
matrix44
CharEntity::GetJointWorldMatrix(int jointIndex, bool evaluate)
{
    z_assert2(InvalidIndex != jointIndex, "Invalid joint index");
    // Applied from left to right: joint to model, the turn by pi, then model to world. It is the
    // same turn and transform as in UpdateRenderContextVariables; if one changes, the other must
    // follow.
    return this->GetJointMatrix(jointIndex, evaluate) * TurnY() * this->transform;
}

//------------------------------------------------------------------------------
matrix44
CharEntity::GetJointWorldMatrixByName(const zString& jointName)
{
    z_assert(jointName.IsValid());
    const int index = this->GetJointIndex(jointName);
    // A character without a skin animator ends here too, since GetJointIndex gives -1 for it as
    // well.
    if (-1 == index)
    {
        z_error("Joint index for joint with name '%s' not found", Core::QuotedText(jointName.Get()).Get());
    }
    return this->GetJointWorldMatrix(index, true);
}
} // namespace Graphics
