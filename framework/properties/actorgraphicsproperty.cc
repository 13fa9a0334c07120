//------------------------------------------------------------------------------
//  actorgraphicsproperty.cc
//------------------------------------------------------------------------------
#include "framework/properties/actorgraphicsproperty.h"
#include "engine/anim2/zskinanimator.h"
#include "engine/character/zcharacter2.h"
#include "framework/attr/attributes.h"
#include "framework/game/entity.h"
#include "framework/graphics/animtable.h"
#include "framework/graphics/charentity.h"
#include "framework/graphics/level.h"
#include "framework/graphics/server.h"
#include "framework/managers/categorymanager.h"
#include "framework/message/entitymessages.h"
#include "framework/message/gfxcharmessages.h"
#include "framework/util/gfxcharenhancementutil.h"
#include "framework/util/gfxlevel.h"
#include "framework/util/particleshapenodehelper.h"

namespace Properties
{
// Owns the entity's visible character and connects it to the message system. SetupGraphicsEntity
// builds the character and puts it in the level, and OnActivate then adds the attachment utility
// and a reusable hotspot message. HandleMessage deals with transform and visibility itself and
// passes the registered character messages to HandleCharMessage, which writes its answers back
// into the message. OnRender places attachments and reports the hotspots between lastAnimTime and
// the current animation time. OnDeactivate takes everything down in reverse, attachments before
// character.
FoundationImplementClass(Properties::ActorGraphicsProperty, Properties::GraphicsProperty);

namespace
{
zString
StringAttr(const Game::Entity* e, const Attr::AttributeDefinition& def)
{
    // A missing attribute reads as an empty string, so callers need a single test for both "not
    // there" and "not filled in".
    return e->HasAttr(def) ? e->GetString(def) : zString();
}
} // namespace

// Hotspots start switched off and are turned on at the end of OnActivate, when the message that
// carries them exists.
ActorGraphicsProperty::ActorGraphicsProperty() :
    lastAnimTime(0.0),
    hotspotsEnabled(false)
{
}

ActorGraphicsProperty::~ActorGraphicsProperty()
{
}

void
ActorGraphicsProperty::SetupAcceptedMessages()
{
    // HandleMessage uses this registration to decide what goes to HandleCharMessage. A new
    // character message therefore needs two changes: its id in this list and a branch in
    // HandleCharMessage.
    this->RegisterMessage(Message::GfxAddAttachment::Id);
    this->RegisterMessage(Message::GfxRemAttachment::Id);
    this->RegisterMessage(Message::GfxGetAttachmentEntities::Id);
    this->RegisterMessage(Message::GfxUpdateAttachments::Id);
    this->RegisterMessage(Message::GfxSetAnimation::Id);
    this->RegisterMessage(Message::GfxAddSkin::Id);
    this->RegisterMessage(Message::GfxRemSkin::Id);
    this->RegisterMessage(Message::UpdateTransform::Id);
    this->RegisterMessage(Message::GfxGetJointMatrix::Id);
    this->RegisterMessage(Message::GfxGetActiveAnimation::Id);
    this->RegisterMessage(Message::GfxGetAnimationInfo::Id);
    this->RegisterMessage(Message::GfxFadeAnimation::Id);
    this->RegisterMessage(Message::GfxHasAttachment::Id);
    this->RegisterMessage(Message::GfxHideAttachment::Id);
    this->RegisterMessage(Message::GfxShowAttachment::Id);
    this->RegisterMessage(Message::GfxGetHotspotTime::Id);
    this->RegisterMessage(Message::GfxSetFadeAnimationMix::Id);
    this->RegisterMessage(Message::GfxSetVisible::Id);
    GraphicsProperty::SetupAcceptedMessages();
}

void
ActorGraphicsProperty::SetupCategoryAttrs()
{
    GraphicsProperty::SetupCategoryAttrs();
    Managers::CategoryManager* catManager = Managers::CategoryManager::Instance();
    catManager->AddCategoryAttr(Attr::AnimSet);
    catManager->AddCategoryAttr(Attr::CharacterSet);
}

void
ActorGraphicsProperty::SetupCallbacks()
{
    Game::Entity* entity = this->GetEntity();
    // These three registrations belong to OnRender, OnLoseActivity and OnGainActivity. The base
    // version is not called, so a further callback has to be added here.
    entity->RegisterPropertyCallback(this, Game::Entity::Render);
    entity->RegisterPropertyCallback(this, Game::Entity::LoseActivity);
    entity->RegisterPropertyCallback(this, Game::Entity::GainActivity);
}

//------------------------------------------------------------------------------
Graphics::CharEntity*
ActorGraphicsProperty::GetCharEntity() const
{
    // An empty list is a normal state: the world has no graphics, the resource name was empty, or
    // the property has been deactivated. Callers test the result for null.
    if (this->graphicsEntities.IsEmpty())
    {
        return 0;
    }
    // The static_cast below does no check of its own, so this assertion is what guards the type of
    // element 0.
    z_assert_as(this->graphicsEntities[0]->IsA(Graphics::CharEntity::RTTI),
                "this->graphicsEntities[0]->IsA(Graphics::CharEntity::RTTI)");
    return static_cast<Graphics::CharEntity*>(this->graphicsEntities[0].get());
}

void
ActorGraphicsProperty::SetupGraphicsEntity()
{
    Graphics::Level* graphicsLevel = Util::GfxLevel::Get();
    if (0 == graphicsLevel)
    {
        // a world loaded without graphics
        return;
    }
    Game::Entity* entity = this->GetEntity();
    const zString resourceName = this->GetGraphicsResource();
    if (resourceName.IsEmpty())
    {
        // data, not a programming fault: a message and no character
        z_printf("*** RESOURCE ERROR: ActorGraphicsProperty: no graphics resource on an entity of category '%s'\n",
                 Core::QuotedText(entity->GetCategory().Get()).Get());
        return;
    }
    // Resource, skins, transform and animation mapping are set before AttachEntity, so the
    // character enters the level with its setup complete.
    Ptr<Graphics::CharEntity> character = Graphics::CharEntity::Create();
    character->SetResourceName(resourceName);
    character->SetSkinList(StringAttr(entity, Attr::CharacterSet));
    character->SetTransform(entity->GetTransform());
    const zString animSet = StringAttr(entity, Attr::AnimSet);
    // Without a mapping the character is still attached and drawn; the printed line names the
    // entity whose data needs filling in.
    if (animSet.IsValid())
    {
        character->SetAnimationMapping(animSet);
    }
    else
    {
        z_printf("ActorGraphicsProperty::SetupGraphicsEntity(): entity '%s' has empty AnimSet attribute!\n",
                 Core::QuotedText(StringAttr(entity, Attr::Id).Get()).Get());
    }
    graphicsLevel->AttachEntity(character);
    // GetCharEntity reads element 0 of this list. The character has to be appended here for
    // rendering, messages and deactivation to find it.
    this->graphicsEntities.Append(character.get());
}

void
ActorGraphicsProperty::OnActivate()
{
    // The base goes first because GetCharEntity below finds a character only if one has been
    // appended by then.
    GraphicsProperty::OnActivate();
    if (Graphics::CharEntity* character = this->GetCharEntity())
    {
        // The utility exists only together with a character. That is why OnDeactivate and
        // HandleMessage test it before use.
        this->attachmentUtil = Util::GfxCharEnhancementUtil::Create();
        this->attachmentUtil->SetCharEntity(character);
    }
    // One message object serves the whole active time. OnRender clears and refills it instead of
    // creating a new one per frame.
    this->hotspotMsg = Message::GfxAnimationHotspotTriggered::Create();
    this->hotspotsEnabled = true;
}

void
ActorGraphicsProperty::OnStart()
{
    GraphicsProperty::OnStart();
    if (Graphics::CharEntity* character = this->GetCharEntity())
    {
        // Starts the hotspot window at the character's present time. With the constructor's 0.0
        // the first rendered frame would collect from time zero up to now.
        this->lastAnimTime = character->GetAnimTime();
    }
}

void
ActorGraphicsProperty::OnDeactivate()
{
    // Attachments hang on the character's joints, so they are removed while the character is still
    // there.
    if (this->attachmentUtil.isvalid())
    {
        this->attachmentUtil->RemoveAttachments(zString(), zString(), 0, Util::GfxCharEnhancementUtil::AnyType);
        this->attachmentUtil = 0;
    }
    this->hotspotMsg = 0;
    for (IndexT i = 0; i < this->graphicsEntities.Size(); i++)
    {
        Graphics::Entity* graphicsEntity = this->graphicsEntities[i].get();
        // An entity without a cell is not taken out of a level; the list just lets go of it below.
        if (graphicsEntity->GetCell())
        {
            Graphics::Level* level = Util::GfxLevel::Get();
            z_assert(level);
            // particles in flight die out before their emitter goes
            Util::ParticleShapeNodeHelper particles;
            double maxAge = 0.0;
            // Particles are looked up only when the entity has a resource. Otherwise maxAge stays
            // 0.0 and the entity is removed at once.
            if (graphicsEntity->GetResource())
            {
                particles.SetGraphicsEntity(graphicsEntity);
                particles.Setup();
                maxAge = particles.GetMaxParticleAge();
            }
            if (maxAge > 0.0)
            {
                // Stopping the emitters first means no new particles appear during the wait. With
                // a maximum age of 2.5 the entity is removed with a delay of 2.5, when the last
                // particle has run out.
                particles.StopEmitters();
                level->RemoveEntityDelayed(graphicsEntity, maxAge);
            }
            else
            {
                level->RemoveEntity(graphicsEntity);
            }
        }
        this->graphicsEntities[i] = 0;
    }
    this->graphicsEntities.Clear();
    // Calls the version two levels up and passes over GraphicsProperty, since the entity list has
    // already been taken down and emptied here.
    AbstractGraphicsProperty::OnDeactivate();
}

void
ActorGraphicsProperty::OnRender()
{
    Graphics::CharEntity* character = this->GetCharEntity();
    if (0 == character)
    {
        return;
    }
    // Read once and used both as the end of this frame's hotspot window and as the start of the
    // next. With a last time of 1.00 and t at 1.04 the window is 1.00 to 1.04, and the next one
    // begins at 1.04, so no stretch is left out between them.
    const double t = character->GetAnimTime();
    if (character->GetVisible())
    {
        // the distance test measures from the camera; without one (a world
        // that is not drawn) the character counts as near
        const bool hasCamera = Graphics::Server::HasInstance() && Graphics::Server::Instance()->GetCamera();
        // The order matters: without a camera the distance test is not called, because it has
        // nothing to measure from.
        if (!hasCamera || character->TestLodVisibility())
        {
            // No null test is needed as long as the utility lives as long as the character:
            // OnActivate creates it for an existing character, and OnDeactivate empties the entity
            // list that GetCharEntity reads.
            this->attachmentUtil->ShowAttachments();
            this->attachmentUtil->UpdateAttachments();
            if (this->hotspotsEnabled)
            {
                // The animation is brought up to date before its hotspots are collected for the
                // window ending at t.
                character->UpdateAnimation();
                // The message is reused, so hotspots from an earlier frame would be reported again
                // without this.
                this->hotspotMsg->ClearHotspots();
                Util::Array<std::pair<zString, float>> hotspots;
                character->CollectHotspots(this->lastAnimTime, t, hotspots);
                for (IndexT i = 0; i < hotspots.Size(); i++)
                {
                    this->hotspotMsg->AddHotspot(hotspots[i].first, hotspots[i].second);
                }
                if (hotspots.Size() > 0)
                {
                    this->GetEntity()->SendSync(this->hotspotMsg);
                }
            }
        }
        else
        {
            this->attachmentUtil->HideAttachments();
        }
    }
    // Moves on even when the character was hidden, too far away or without activity. Hotspots
    // passed in that time are dropped; otherwise they would all arrive together in the first frame
    // that collects again.
    this->lastAnimTime = t;
}

void
ActorGraphicsProperty::OnLoseActivity()
{
    // Stops the hotspot part of OnRender only. Attachments are still placed if the character is
    // rendered.
    this->hotspotsEnabled = false;
}

void
ActorGraphicsProperty::OnGainActivity()
{
    this->hotspotsEnabled = true;
}

//------------------------------------------------------------------------------
void
ActorGraphicsProperty::HandleMessage(Message::Msg* msg)
{
    z_assert_as(msg, "msg");
    // May be null. The transform branch and the character branch test it, while the branches that
    // call the base do not use it.
    Graphics::CharEntity* character = this->GetCharEntity();
    if (msg->CheckId(Message::UpdateTransform::Id))
    {
        if (character)
        {
            character->SetTransform(static_cast<Message::UpdateTransform*>(msg)->GetMatrix());
        }
    }
    else if (msg->CheckId(Message::GfxSetVisible::Id))
    {
        // The base handles the message for the graphics entities it knows. Attachments are managed
        // by the utility, so they are shown or hidden separately afterwards.
        GraphicsProperty::HandleMessage(msg);
        if (this->attachmentUtil.isvalid())
        {
            if (static_cast<Message::GfxSetVisible*>(msg)->GetVisible())
            {
                this->attachmentUtil->ShowAttachment(zString(), zString(), 0, 0);
            }
            else
            {
                this->attachmentUtil->HideAttachment(zString(), zString(), 0, 0);
            }
        }
    }
    else if (msg->CheckId(Message::GfxGetGraphicsEntities::Id))
    {
        // Tested ahead of AcceptsMessage on purpose: HandleCharMessage has no branch for this id,
        // so a message sent there would come back unanswered.
        GraphicsProperty::HandleMessage(msg);
    }
    else if (this->AcceptsMessage(*msg->GetId()))
    {
        // without a character (a world without graphics) requests change nothing
        if (character && this->attachmentUtil.isvalid())
        {
            this->HandleCharMessage(msg, character);
        }
    }
    else
    {
        GraphicsProperty::HandleMessage(msg);
    }
}

// Runs one branch, chosen by message id. HandleMessage calls it only with a character and a
// utility present, so neither is tested again here. Queries are answered by filling in the
// message, which the sender reads after its SendSync; where no answer is found, the fields mostly
// keep what the sender put there.
void
ActorGraphicsProperty::HandleCharMessage(Message::Msg* msg, Graphics::CharEntity* character)
{
    Util::GfxCharEnhancementUtil* util = this->attachmentUtil.get();
    Game::Entity* entity = this->GetEntity();
    if (msg->CheckId(Message::GfxSetAnimation::Id))
    {
        Message::GfxSetAnimation* m = static_cast<Message::GfxSetAnimation*>(msg);
        const zString& base = m->GetBaseAnimation();
        // Asking for the base animation that already plays does not restart it. An actor walking
        // with "Gehen" can get the same request on each MoveDirection, and the new time offset and
        // random value are then ignored.
        if (base.IsValid() && !(base == character->GetCurrentAnimation()))
        {
            character->SetBaseAnimation(base, m->GetFadeTime(), m->GetBaseAnimTimeOffset(), m->GetRandomValue(),
                                        m->GetClipNames());
        }
        // The old overlay is stopped before a new one is set, so one message can do both. In the
        // other order the stop would hit the new overlay.
        if (m->GetStopOverlay())
        {
            character->StopOverlayAnimation(m->GetFadeTime());
        }
        if (m->GetOverlayAnimation().IsValid())
        {
            character->SetOverlayAnimation(m->GetOverlayAnimation(), m->GetFadeTime(), m->GetOverlayAnimDuration(), true,
                                           m->GetRandomValue(), m->GetClipNames());
        }
        // The utility hears of the request in every case, even when the base animation above was
        // left alone because it was already running.
        Util::GfxCharEnhancementUtil::SetAnimationRequest request;
        request.baseAnimation = base;
        request.baseDuration = m->GetBaseAnimTimeOffset();
        request.overlayAnimation = m->GetOverlayAnimation();
        request.overlayByClipName = m->GetClipNames();
        request.overlayDuration = m->GetOverlayAnimDuration();
        request.stopOverlay = m->GetStopOverlay();
        request.fadeTime = m->GetFadeTime();
        request.randomValue = m->GetRandomValue();
        util->OnSetAnimation(&request);
    }
    else if (msg->CheckId(Message::GfxFadeAnimation::Id))
    {
        Message::GfxFadeAnimation* m = static_cast<Message::GfxFadeAnimation*>(msg);
        Util::GfxCharEnhancementUtil::FadeAnimationRequest request;
        request.weight = m->GetWeight();
        request.fadeIn = m->GetFadeInTime();
        request.fadeOut = m->GetFadeOutTime();
        request.randomValue = m->GetRandomValue();
        request.loopCount = (int)m->GetLoopCount();
        request.speed = m->GetSpeed();
        request.fixedTime = (float)m->GetFixedTime();
        request.restart = m->GetRestart();
        request.fadeOutOthers = m->GetFadeOutOthers();
        const Util::Array<zString>& names = m->GetAnimationNames();
        const Util::Array<float>& weights = m->GetWeights();
        // A single name takes precedence; the list of names is looked at only when this one is
        // empty.
        if (m->GetAnimationName().IsValid())
        {
            request.animation = m->GetAnimationName();
            character->SetAnimation(request.animation, request.weight, request.fadeIn, request.fadeOut,
                                    request.randomValue, request.loopCount, request.speed, request.fixedTime,
                                    request.restart, request.fadeOutOthers);
        }
        else if (names.Size() > 0 && (weights.IsEmpty() || weights.Size() == names.Size()))
        {
            request.animations = names;
            if (weights.IsEmpty())
            {
                // Each name gets the full single weight; it is not divided. Three names with a
                // weight of 0.5 become 0.5, 0.5, 0.5. If weights are given, their count must
                // match: three names with two weights start nothing on the character.
                for (IndexT i = 0; i < names.Size(); i++)
                {
                    request.weights.Append(request.weight);
                }
            }
            else
            {
                request.weights = weights;
            }
            character->SetWeightedAnimations(request.animations, request.weights, request.fadeIn, request.fadeOut,
                                             request.randomValue, request.loopCount, request.speed,
                                             request.fixedTime, request.restart, request.fadeOutOthers);
        }
        util->OnFadeAnimation(&request);
    }
    else if (msg->CheckId(Message::GfxSetFadeAnimationMix::Id))
    {
        Message::GfxSetFadeAnimationMix* m = static_cast<Message::GfxSetFadeAnimationMix*>(msg);
        // Stricter than the fade branch: a mix needs at least one name and exactly one weight for
        // each, and no default weight is filled in.
        z_assert_as(0 < m->GetAnimationNames().Size(), "0 < names.Size()");
        z_assert_as(m->GetWeights().Size() == m->GetAnimationNames().Size(), "weights.Size() == names.Size()");
        character->SetMixAnimation(m->GetAnimationNames(), m->GetWeights(), m->GetFadeTime());
    }
    else if (msg->CheckId(Message::GfxGetActiveAnimation::Id))
    {
        Message::GfxGetActiveAnimation* m = static_cast<Message::GfxGetActiveAnimation*>(msg);
        // A running overlay is reported in preference to the base animation, unless the sender
        // asks for the base only.
        const bool overlay = character->GetOverlayAnimation().IsValid() && !m->GetBaseOnly();
        if (m->GetClipNames())
        {
            // The overlay's clip names form a list, and its first entry stands for the whole
            // overlay in the answer.
            m->SetAnimationName(overlay ? character->GetOverlayClipNames()[0] : character->GetCurrentClip());
        }
        else
        {
            m->SetAnimationName(overlay ? character->GetOverlayAnimation() : character->GetCurrentAnimation());
        }
    }
    else if (msg->CheckId(Message::GfxGetAnimationInfo::Id))
    {
        Message::GfxGetAnimationInfo* m = static_cast<Message::GfxGetAnimationInfo*>(msg);
        z_assert_as(0 != m->GetAnimationName().Length(), "0 != animName.Length()");
        zSkinAnimator* skinAnimator = character->GetSkinAnimator();
        if (skinAnimator && Graphics::AnimTable::HasInstance())
        {
            const Graphics::AnimInfo info = Graphics::AnimTable::Instance()->Lookup(
                character, character->GetAnimationMapping(), m->GetAnimationName(), -1.0f);
            // An animation the table does not know, or one with an empty clip name, becomes -1.
            // The message is then left untouched, so the sender should set its own defaults first.
            const int clip = info.clipName.IsValid() ? skinAnimator->GetClipIndexByName(info.clipName.Get()) : -1;
            if (clip >= 0)
            {
                // The fade times, weight, loops and speed are the scheduler's current state for
                // the clip, while the length comes from the animator.
                const zAnimClipScheduler::ClipState& c = character->GetCharacter()->GetClipScheduler().GetClip(clip);
                m->SetFadeInTime(c.fadeInTime);
                m->SetFadeOutTime(c.fadeOutTime);
                m->SetFixedTime(c.fixedTime);
                m->SetClipLength(skinAnimator->GetClipDuration(clip));
                m->SetWeight(c.weight);
                m->SetLoopCount(c.numLoops);
                m->SetSpeed(c.timeFactor);
            }
        }
    }
    else if (msg->CheckId(Message::GfxGetHotspotTime::Id))
    {
        Message::GfxGetHotspotTime* m = static_cast<Message::GfxGetHotspotTime*>(msg);
        z_assert_as(0 != m->GetAnimationName().Length(), "0 != animName.Length()");
        float frame = 0.0f;
        if (Graphics::AnimTable::HasInstance())
        {
            const Graphics::AnimInfo info = Graphics::AnimTable::Instance()->Lookup(
                character, character->GetAnimationMapping(), m->GetAnimationName(), m->GetRandomValue());
            frame = info.GetHotspot(Util::StringAtom(m->GetHotspotName().Get()));
        }
        // A time factor of zero or below counts as 1, which avoids a division by zero and a
        // negative hotspot time.
        const float speed = (character->GetTimeFactor() > 0.0f) ? character->GetTimeFactor() : 1.0f;
        // Turns a frame number into a time at 0.04 per frame, shortened by faster playback. Frame
        // 50 at speed 2 gives 50 * 0.04 / 2 = 1.0. Without an animation table the frame stays 0
        // and so does the time.
        m->SetHotspotTime(frame * 0.04 / speed);
    }
    else if (msg->CheckId(Message::GfxAddSkin::Id) || msg->CheckId(Message::GfxRemSkin::Id))
    {
        // Both messages share the branch. The id decides which type the pointer is cast to, so the
        // flag has to be worked out before the name is read.
        const bool add = msg->CheckId(Message::GfxAddSkin::Id);
        const zString& skin = add ? static_cast<Message::GfxAddSkin*>(msg)->GetSkinName()
                                  : static_cast<Message::GfxRemSkin*>(msg)->GetSkinName();
        // An empty skin name is passed over in silence; a name that the utility turns down is
        // printed with the entity and its graphics resource.
        if (skin.IsValid() && !(add ? util->AddSkin(skin) : util->RemoveSkin(skin)))
        {
            z_printf("ActorGraphicsProperty::%s: invalid skin '%s' on entity '%s'\n(character set is %s)\n",
                     add ? "AddSkin" : "RemSkin", Core::QuotedText(skin.Get()).Get(), Core::QuotedText(StringAttr(entity, Attr::Id).Get()).Get(),
                     StringAttr(entity, Attr::Graphics).Get());
        }
    }
    else if (msg->CheckId(Message::GfxAddAttachment::Id))
    {
        Message::GfxAddAttachment* m = static_cast<Message::GfxAddAttachment*>(msg);
        z_assert_as(m->GetJointName().IsValid(), "jointName.IsValid()");
        // An attachment is given either as a resource name or as a finished graphics entity; at
        // least one of them must be there.
        z_assert_as(m->GetResourceName().IsValid() || m->GetGraphicsEntity().isvalid(),
                    "resName.IsValid() || (0 != graphicsEntity)");
        // Clears the joint of attachments of every type before adding. Done afterwards, it would
        // take away the new attachment as well.
        if (m->GetReplace())
        {
            util->RemoveAttachments(m->GetJointName(), zString(), 0, Util::GfxCharEnhancementUtil::AnyType);
        }
        util->AddAttachment(m->GetJointName(), m->GetResourceName(), m->GetGraphicsEntity().get_unsafe(),
                            m->GetOffset(), m->GetAnimMapping(), m->GetAttachToLevel(), m->GetCharacter());
    }
    else if (msg->CheckId(Message::GfxRemAttachment::Id))
    {
        Message::GfxRemAttachment* m = static_cast<Message::GfxRemAttachment*>(msg);
        util->RemoveAttachments(m->GetJointName(), m->GetResourceName(), m->GetGraphicsEntity().get_unsafe(),
                                m->GetEntityType());
    }
    else if (msg->CheckId(Message::GfxHasAttachment::Id))
    {
        Message::GfxHasAttachment* m = static_cast<Message::GfxHasAttachment*>(msg);
        // Searches by joint, resource and type; the entity argument is 0, as it is for hiding and
        // showing. Removal is the branch that also passes on a particular graphics entity.
        m->SetFound(util->HasAttachment(m->GetJointName(), m->GetResourceName(), 0, m->GetEntityType()));
    }
    else if (msg->CheckId(Message::GfxHideAttachment::Id))
    {
        Message::GfxHideAttachment* m = static_cast<Message::GfxHideAttachment*>(msg);
        util->HideAttachment(m->GetJointName(), m->GetResourceName(), 0, m->GetEntityType());
    }
    else if (msg->CheckId(Message::GfxShowAttachment::Id))
    {
        Message::GfxShowAttachment* m = static_cast<Message::GfxShowAttachment*>(msg);
        util->ShowAttachment(m->GetJointName(), m->GetResourceName(), 0, m->GetEntityType());
    }
    else if (msg->CheckId(Message::GfxGetAttachmentEntities::Id))
    {
        static_cast<Message::GfxGetAttachmentEntities*>(msg)->SetEntities(util->GetAttachmentEntities());
    }
    else if (msg->CheckId(Message::GfxUpdateAttachments::Id))
    {
        // The same placement OnRender does, for a sender that needs the attachments in position
        // before the next rendered frame.
        util->UpdateAttachments();
    }
    else if (msg->CheckId(Message::GfxGetJointMatrix::Id))
    {
        Message::GfxGetJointMatrix* m = static_cast<Message::GfxGetJointMatrix*>(msg);
        // An empty joint name is handled like an unknown one. Found is then false and the matrix
        // in the message is not written.
        const int joint = m->GetJointName().IsValid() ? character->GetJointIndex(m->GetJointName()) : -1;
        if (-1 == joint)
        {
            m->SetFound(false);
            return;
        }
        m->SetFound(true);
        // GetEvaluateSkeleton counts only for the world matrix; a model space request does not
        // look at it.
        m->SetMatrix(m->GetModelSpace() ? character->GetJointMatrix(joint, true)
                                        : character->GetJointWorldMatrix(joint, m->GetEvaluateSkeleton()));
        m->SetMatrixSet(true);
    }
}
} // namespace Properties
