//------------------------------------------------------------------------------
//  gfxcharenhancementutil.cc
//------------------------------------------------------------------------------
#include "framework/util/gfxcharenhancementutil.h"
#include "engine/character/zcharacter3set.h"
#include "foundation/core/debug.h"
#include "framework/graphics/level.h"
#include "framework/graphics/resourcemanager.h"
#include "framework/util/gfxlevel.h"

namespace Util
{
// Keeps a list of graphics entities hung on the joints of one character, and places, shows,
// animates and removes them along with it. The character has to be set before anything is added,
// because joint names are turned into indices on it. An added entity starts hidden;
// UpdateAttachments gives it its first transform and then makes it visible. Adding and removing
// both end by handing the complete entity list to the character. Removing, finding, and hiding or
// showing by criteria share one filter, Matches. Animation requests go on to the attachments
// flagged as characters, while the skin methods act on the carrying character itself.
FoundationImplementClass(Util::GfxCharEnhancementUtil, Foundation::RefCounted);

//------------------------------------------------------------------------------
GfxCharEnhancementUtil::GfxCharEnhancementUtil() :
    hidden(false)
{
}

//------------------------------------------------------------------------------
GfxCharEnhancementUtil::~GfxCharEnhancementUtil()
{
}

//------------------------------------------------------------------------------
void
GfxCharEnhancementUtil::SetCharEntity(Graphics::CharEntity* entity)
{
    z_assert(0 != entity);
    // Only the reference changes. Entries already in the list keep the joint indices they were
    // added with, and the list is handed over at the next add or remove.
    this->charEntity = entity;
}

//------------------------------------------------------------------------------
int
GfxCharEnhancementUtil::JointIndexOf(const zString& jointName) const
{
    if (jointName.IsEmpty() || !this->charEntity.isvalid())
    {
        // The callers read -1 differently: AddAttachment gives up, while Matches takes it as no
        // restriction on the joint.
        return -1;
    }
    return this->charEntity->GetJointIndex(jointName);
}

//------------------------------------------------------------------------------
bool
GfxCharEnhancementUtil::Matches(const Attachment& a, int jointIndex, const zString& resName,
                                Graphics::Entity* graphicsEntity, int type) const
{
    // The criteria are combined with and: each one that is given can only rule the entry out. An
    // index of -1, an empty resource name, a null entity and AnyType leave their test out, so with
    // all four every entry matches.
    if (-1 != jointIndex && jointIndex != a.jointIndex)
    {
        return false;
    }
    if (resName.IsValid() && !(resName == a.graphicsEntity->GetResourceName()))
    {
        return false;
    }
    if (graphicsEntity && graphicsEntity != a.graphicsEntity.get_unsafe())
    {
        return false;
    }
    return AnyType == type || type == (int)a.graphicsEntity->GetType();
}

//------------------------------------------------------------------------------
void
GfxCharEnhancementUtil::UpdateCharAttachments()
{
    // RemoveAttachments may run without a character, and then there is nobody to tell. Otherwise
    // the whole current list is passed, not just the change.
    if (this->charEntity.isvalid())
    {
        this->charEntity->SetAttachments(this->GetAttachmentEntities());
    }
}

//------------------------------------------------------------------------------
void
GfxCharEnhancementUtil::AddAttachment(const zString& jointName, const zString& resName,
                                      Graphics::Entity* graphicsEntity, const matrix44& offset, bool addToLevel,
                                      bool isCharacter)
{
    // This overload takes the animation mapping from the character, so a character must be set
    // even if the mapping ends up unused.
    z_assert(this->charEntity.isvalid());
    this->AddAttachment(jointName, resName, graphicsEntity, offset, this->charEntity->GetAnimationMapping(),
                        addToLevel, isCharacter);
}

//------------------------------------------------------------------------------
void
GfxCharEnhancementUtil::AddAttachment(const zString& jointName, const zString& resName,
                                      Graphics::Entity* graphicsEntity, const matrix44& offset,
                                      const zString& animMapping, bool addToLevel, bool isCharacter)
{
    z_assert(jointName.IsValid());
    // One source for the entity is enough. If both are given, the ready entity is used and the
    // resource name is ignored.
    z_assert(resName.IsValid() || (0 != graphicsEntity));
    const int jointIndex = this->JointIndexOf(jointName);
    // Leaves before an entity is created or the list is touched, so a joint that is not found has
    // no side effects. The caller is not told.
    if (-1 == jointIndex)
    {
        return;
    }
    Ptr<Graphics::Entity> entity = graphicsEntity;
    if (!entity.isvalid())
    {
        if (isCharacter)
        {
            z_assert(animMapping.IsValid());
            Ptr<Graphics::CharEntity> ch = Graphics::CharEntity::Create();
            ch->SetAnimationMapping(animMapping);
            ch->SetResourceName(resName);
            // A character created here starts at the carrier's time factor. An entity passed in
            // keeps its own.
            ch->SetTimeFactor(this->charEntity->GetTimeFactor());
            entity = ch.get();
        }
        else
        {
            entity = Graphics::Entity::Create();
            entity->SetResourceName(resName);
        }
    }
    // Hidden until UpdateAttachments has placed it; otherwise it could be drawn at a transform
    // that has nothing to do with the joint. This also hides an entity that the caller passed in
    // visible.
    entity->SetVisible(false);
    Attachment a;
    a.jointIndex = jointIndex;
    a.graphicsEntity = entity;
    a.offset = offset;
    // Remembered so that RemoveAttachments takes out of the level only what was put there from
    // here.
    a.addedToLevel = addToLevel;
    a.pendingShow = true;
    a.isCharacter = isCharacter;
    this->attachments.Append(a);
    // Asking for the level requires a current one. The entry is already in the list at this point
    // and holds a reference to the entity.
    if (addToLevel)
    {
        Graphics::Level* level = GfxLevel::Get();
        z_assert(0 != level);
        level->AttachEntity(entity.get());
    }
    this->UpdateCharAttachments();
}

//------------------------------------------------------------------------------
void
GfxCharEnhancementUtil::RemoveAttachments(const zString& jointName, const zString& resName,
                                          Graphics::Entity* graphicsEntity, int type)
{
    const int jointIndex = this->JointIndexOf(jointName);
    // The index moves on only when nothing was erased. Erasing entry 1 of A, B, C puts an
    // unchecked entry into slot 1, which has to be tested next.
    for (int i = 0; i < this->attachments.Size();)
    {
        if (this->Matches(this->attachments[i], jointIndex, resName, graphicsEntity, type))
        {
            if (this->attachments[i].addedToLevel)
            {
                Graphics::Level* level = GfxLevel::Get();
                // Leaving the level is skipped when there is no current level or the entity is in
                // no cell. It has to come before EraseIndex, which drops the entry's reference to
                // the entity.
                if (level && this->attachments[i].graphicsEntity->GetCell())
                {
                    level->RemoveEntity(this->attachments[i].graphicsEntity.get());
                }
            }
            this->attachments.EraseIndex(i);
        }
        else
        {
            i++;
        }
    }
    this->UpdateCharAttachments();
}

//------------------------------------------------------------------------------
Util::Array<int>
GfxCharEnhancementUtil::FindAttachments(const zString& jointName, const zString& resName,
                                        Graphics::Entity* graphicsEntity, int type) const
{
    // The result holds positions in the attachment list in ascending order. They are good only
    // until the next add or remove.
    Util::Array<int> found;
    const int jointIndex = this->JointIndexOf(jointName);
    for (int i = 0; i < this->attachments.Size(); i++)
    {
        if (this->Matches(this->attachments[i], jointIndex, resName, graphicsEntity, type))
        {
            found.Append(i);
        }
    }
    return found;
}

//------------------------------------------------------------------------------
bool
GfxCharEnhancementUtil::HasAttachment(const zString& jointName, const zString& resName,
                                      Graphics::Entity* graphicsEntity, int type) const
{
    return this->FindAttachments(jointName, resName, graphicsEntity, type).Size() > 0;
}

//------------------------------------------------------------------------------
void
GfxCharEnhancementUtil::HideAttachment(const zString& jointName, const zString& resName,
                                       Graphics::Entity* graphicsEntity, int type)
{
    Util::Array<int> found = this->FindAttachments(jointName, resName, graphicsEntity, type);
    for (int i = 0; i < found.Size(); i++)
    {
        Attachment& a = this->attachments[found[i]];
        a.graphicsEntity->SetVisible(false);
        // Without this, an attachment hidden before its first update would be made visible again
        // by UpdateAttachments.
        a.pendingShow = false;
    }
}

//------------------------------------------------------------------------------
void
GfxCharEnhancementUtil::ShowAttachment(const zString& jointName, const zString& resName,
                                       Graphics::Entity* graphicsEntity, int type)
{
    Util::Array<int> found = this->FindAttachments(jointName, resName, graphicsEntity, type);
    for (int i = 0; i < found.Size(); i++)
    {
        // Takes effect at once, without waiting for the next placement. Neither pendingShow nor
        // the hidden flag for the whole set is changed.
        this->attachments[found[i]].graphicsEntity->SetVisible(true);
    }
}

//------------------------------------------------------------------------------
void
GfxCharEnhancementUtil::HideAttachments()
{
    // Acts only on the change from shown to hidden. A repeated call leaves alone whatever
    // ShowAttachment has made visible in between.
    if (!this->hidden)
    {
        for (int i = 0; i < this->attachments.Size(); i++)
        {
            this->attachments[i].graphicsEntity->SetVisible(false);
            this->attachments[i].pendingShow = false;
        }
    }
    this->hidden = true;
}

//------------------------------------------------------------------------------
void
GfxCharEnhancementUtil::ShowAttachments()
{
    // Does nothing unless HideAttachments came before. It then shows every entry, including those
    // that HideAttachment had hidden one by one.
    if (this->hidden)
    {
        for (int i = 0; i < this->attachments.Size(); i++)
        {
            this->attachments[i].graphicsEntity->SetVisible(true);
        }
        this->hidden = false;
    }
}

//------------------------------------------------------------------------------
void
GfxCharEnhancementUtil::UpdateAttachments()
{
    // Comes before the assertion, so an object with no attachments can be updated without a
    // character.
    if (this->attachments.IsEmpty())
    {
        return;
    }
    z_assert(this->charEntity.isvalid());
    // Done once, ahead of the loop, because the joint matrices read there come from the skeleton.
    this->charEntity->EvaluateSkeleton(false);
    matrix44 r;
    r.rotate_y(3.1415927f);
    const matrix44& w = this->charEntity->GetTransform();
    for (int i = 0; i < this->attachments.Size(); i++)
    {
        Attachment& a = this->attachments[i];
        // The order matters, since matrix products do not commute: offset, then joint, then a half
        // turn about y, then the character's transform. With no offset, a joint moved by (0, 1, 2)
        // without rotation is turned to (0, 1, -2), and a character standing unrotated at (10, 0,
        // 0) puts the attachment at (10, 1, -2).
        matrix44 m = a.offset;
        m.mult_simple(this->charEntity->GetJointMatrix(a.jointIndex, false));
        m.mult_simple(r);
        m.mult_simple(w);
        a.graphicsEntity->SetTransform(m);
        // The first showing follows SetTransform so that the entity appears in its place. Clearing
        // the flag leaves visibility to the hide and show methods from then on.
        if (a.pendingShow)
        {
            a.graphicsEntity->SetVisible(true);
            a.pendingShow = false;
        }
    }
}

//------------------------------------------------------------------------------
Util::Array<Ptr<Graphics::Entity>>
GfxCharEnhancementUtil::GetAttachmentEntities() const
{
    Util::Array<Ptr<Graphics::Entity>> entities;
    for (int i = 0; i < this->attachments.Size(); i++)
    {
        // Every entry holds an entity; AddAttachment sees to that, and Matches relies on it too.
        z_assert_as(this->attachments[i].graphicsEntity.isvalid(), "this->attachments[i].graphicsEntity.isvalid()");
        entities.Append(this->attachments[i].graphicsEntity);
    }
    return entities;
}

//------------------------------------------------------------------------------
Util::Array<Graphics::CharEntity*>
GfxCharEnhancementUtil::AttachedCharacters() const
{
    Util::Array<Graphics::CharEntity*> chars;
    for (int i = 0; i < this->attachments.Size(); i++)
    {
        const Attachment& a = this->attachments[i];
        if (a.isCharacter)
        {
            // The flag comes from the caller of AddAttachment, who may also have supplied the
            // entity, so the real type is checked before the cast.
            z_assert_as(a.graphicsEntity->IsA(Graphics::CharEntity::RTTI),
                        "attachment.graphicsEntity->IsA(Graphics::CharEntity::RTTI)");
            // Plain pointers: the attachment list holds the references, so the result must not be
            // kept beyond a change to that list.
            chars.Append((Graphics::CharEntity*)a.graphicsEntity.get());
        }
    }
    return chars;
}

//------------------------------------------------------------------------------
void
GfxCharEnhancementUtil::OnSetAnimation(const SetAnimationRequest* msg)
{
    z_assert(0 != msg);
    Util::Array<Graphics::CharEntity*> chars = this->AttachedCharacters();
    for (int i = 0; i < chars.Size(); i++)
    {
        Graphics::CharEntity* ch = chars[i];
        // A base animation that is already the current one is not set again, so repeated requests
        // do not disturb it.
        if (msg->baseAnimation.IsValid() && !(msg->baseAnimation == ch->GetCurrentAnimation()))
        {
            ch->SetBaseAnimation(msg->baseAnimation, msg->fadeTime, msg->baseDuration, msg->randomValue, false);
        }
        // Stopping comes before setting, so a request that asks for both replaces the old overlay.
        // The other way round, the new overlay would be stopped at once.
        if (msg->stopOverlay)
        {
            ch->StopOverlayAnimation(msg->fadeTime);
        }
        // An overlay requested by clip name is not passed on to the attachments.
        if (msg->overlayAnimation.IsValid() && !msg->overlayByClipName)
        {
            ch->SetOverlayAnimation(msg->overlayAnimation, msg->fadeTime, msg->overlayDuration, true,
                                    msg->randomValue, false);
        }
    }
}

//------------------------------------------------------------------------------
void
GfxCharEnhancementUtil::OnFadeAnimation(const FadeAnimationRequest* msg)
{
    z_assert(0 != msg);
    Util::Array<Graphics::CharEntity*> chars = this->AttachedCharacters();
    for (int i = 0; i < chars.Size(); i++)
    {
        Graphics::CharEntity* ch = chars[i];
        Util::Array<zString> names;
        Util::Array<float> weights;
        // A single animation takes precedence over the list. A list without weights gets 1.0 for
        // each name, so three names give 1.0, 1.0, 1.0. A list whose weight count differs matches
        // no branch; names stays empty and the character is left as it is.
        if (msg->animation.IsValid())
        {
            names.Append(msg->animation);
            weights.Append(msg->weight);
        }
        else if (msg->animations.Size() > 0 && msg->weights.IsEmpty())
        {
            names = msg->animations;
            weights = Util::Array<float>(msg->animations.Size(), 0, 1.0f);
        }
        else if (msg->animations.Size() > 0 && msg->weights.Size() == msg->animations.Size())
        {
            names = msg->animations;
            weights = msg->weights;
        }
        if (names.Size() > 0)
        {
            ch->SetWeightedAnimations(names, weights, msg->fadeIn, msg->fadeOut, msg->randomValue, msg->loopCount,
                                      msg->speed, msg->fixedTime, msg->restart, msg->fadeOutOthers, msg->byClipName);
        }
    }
}

//------------------------------------------------------------------------------
void
GfxCharEnhancementUtil::SetTimeFactor(float factor)
{
    // Reaches the attachments only; the carrying character's own factor is not touched here.
    for (int i = 0; i < this->attachments.Size(); i++)
    {
        this->attachments[i].graphicsEntity->SetTimeFactor(factor);
    }
}

//------------------------------------------------------------------------------
void
GfxCharEnhancementUtil::SetTimeOrigin(double time)
{
    for (int i = 0; i < this->attachments.Size(); i++)
    {
        this->attachments[i].graphicsEntity->SetTimeOrigin(time);
    }
}

//------------------------------------------------------------------------------
bool
GfxCharEnhancementUtil::HasSkin(const zString& skinName) const
{
    z_assert(skinName.IsValid());
    z_assert(this->charEntity.isvalid());
    // Without a character set there is nothing to ask, so the answer is false and not an error.
    if (!this->charEntity->HasCharacter3Set())
    {
        return false;
    }
    return this->charEntity->GetCharacter3Set()->HasSkin(skinName.Get());
}

//------------------------------------------------------------------------------
bool
GfxCharEnhancementUtil::AddSkin(const zString& skinName)
{
    z_assert(skinName.IsValid());
    z_assert(this->charEntity.isvalid());
    if (!this->charEntity->HasCharacter3Set())
    {
        return false;
    }
    if (this->HasSkin(skinName))
    {
        // The resource manager is optional: without an instance the skin is still shown, just
        // without texture switches.
        Graphics::ResourceManager* resources =
            Graphics::ResourceManager::HasInstance() ? Graphics::ResourceManager::Instance() : 0;
        if (resources)
        {
            // The switches have to be applied before SetSkinVisible and are cleared right after
            // it, so they cover this one skin change and nothing later.
            resources->ApplyTextureSwitches();
        }
        this->charEntity->GetCharacter3Set()->SetSkinVisible(skinName.Get(), true);
        if (resources)
        {
            resources->ClearTextureSwitches();
        }
        return true;
    }
    // A missing skin is reported and answered with false; it is not fatal. The return above for a
    // character without a set prints nothing.
    z_printf("*** RESOURCE ERROR: missing skin list '%s' on character '%s'\n", Core::QuotedText(skinName.Get()).Get(),
             Core::QuotedText(this->charEntity->GetResourceName().Get()).Get());
    return false;
}

//------------------------------------------------------------------------------
bool
GfxCharEnhancementUtil::RemoveSkin(const zString& skinName)
{
    z_assert(skinName.IsValid());
    z_assert(this->charEntity.isvalid());
    if (!this->charEntity->HasCharacter3Set())
    {
        return false;
    }
    if (this->HasSkin(skinName))
    {
        // The skin is only made invisible and stays in the set, so HasSkin still finds it and
        // AddSkin can show it again. No texture switches are involved here.
        this->charEntity->GetCharacter3Set()->SetSkinVisible(skinName.Get(), false);
        return true;
    }
    z_printf("*** RESOURCE ERROR: missing skin list '%s' on character '%s'\n", Core::QuotedText(skinName.Get()).Get(),
             Core::QuotedText(this->charEntity->GetResourceName().Get()).Get());
    return false;
}
} // namespace Util
