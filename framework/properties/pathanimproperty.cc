//------------------------------------------------------------------------------
//  pathanimproperty.cc
//------------------------------------------------------------------------------
#include "framework/properties/pathanimproperty.h"
#include <cmath>
#include "engine/anim2/zanimation.h"
#include "engine/anim2/zanimationserver.h"
#include "engine/mathlib/bbox3.h"
#include "framework/game/entity.h"
#include "framework/game/time/timesource.h"
#include "framework/graphics/entity.h"
#include "framework/managers/categorymanager.h"
#include "framework/message/cameramessages.h"
#include "framework/message/entitymessages.h"

namespace Attr
{
// "AnimPath" is the environment entity manager's
const AttributeDefinition AnimRelative("AnimRelative", ReadOnly, false);
const AttributeDefinition AnimLoop("AnimLoop", ReadOnly, true);
const AttributeDefinition AnimPlaying("AnimPlaying", ReadOnly, false);
} // namespace Attr

namespace Properties
{
FoundationImplementClass(Properties::PathAnimProperty, Game::Property);

namespace
{
/// graphics this wide or wider set the trigger radius
const float LargeGraphicsSpan = 100.0f;
} // namespace

//------------------------------------------------------------------------------
PathAnimProperty::PathAnimProperty() :
    curTime(0.0),
    duration(0.0)
{
}

PathAnimProperty::~PathAnimProperty()
{
    // OnDeactivate must have released the animation by now; the destructor does not do it.
    z_assert(!this->refAnimation.isvalid());
}

int
PathAnimProperty::GetActiveEntityPools() const
{
    return Game::Entity::LivePool;
}

void
PathAnimProperty::SetupCategoryAttrs()
{
    Game::Property::SetupCategoryAttrs();
    Managers::CategoryManager* cm = Managers::CategoryManager::Instance();
    cm->AddCategoryAttr(Attr::AnimPath);
    cm->AddCategoryAttr(Attr::AnimRelative);
    cm->AddCategoryAttr(Attr::AnimLoop);
    cm->AddCategoryAttr(Attr::AnimPlaying);
}

void
PathAnimProperty::SetupCallbacks()
{
    this->GetEntity()->RegisterPropertyCallback(this, Game::Entity::MoveBefore);
}

//------------------------------------------------------------------------------
bool
PathAnimProperty::LoadAnimation(const zString& path)
{
    zAnimation* anim = 0;
    if (path.IsValid() && zAnimationServer::HasInstance())
    {
        anim = zAnimationServer::Instance()->LoadMemoryAnimation(path.Get());
    }
    if (0 == anim)
    {
        z_printf("PathAnimProperty: could not load anim '%s'\n", Core::QuotedText(path.Get()).Get());
        return false;
    }
    // A previous animation is not released here, so a caller that replaces one calls
    // UnloadAnimation first, as HandleMessage does. The failure path above leaves the reference
    // and the duration as they were.
    this->refAnimation = anim;
    this->duration = 0.0;
    for (int i = 0; i < anim->GetNumGroups(); i++)
    {
        const zAnimation::Group& g = anim->GetGroupAt(i);
        // A group ends at its start key plus its number of keys, times its own key time: start 10,
        // 20 keys and 0.04 seconds give 1.2. The latest end becomes the duration; without groups
        // it stays 0.0.
        const double end = (double)(g.startKey + g.numKeys) * (double)g.keyTime;
        if (end > this->duration)
        {
            this->duration = end;
        }
    }
    return true;
}

void
PathAnimProperty::UnloadAnimation()
{
    if (this->refAnimation.isvalid())
    {
        zAnimation* anim = this->refAnimation.get();
        // Cleared before Release, so that the reference does not outlast an animation that may be
        // gone after the call.
        this->refAnimation.invalidate();
        anim->Release();
    }
}

void
PathAnimProperty::Play()
{
    this->GetEntity()->SetBool(Attr::AnimPlaying, true);
}

void
PathAnimProperty::Stop()
{
    this->GetEntity()->SetBool(Attr::AnimPlaying, false);
}

// Needs a loaded animation, because UpdateAnimation asserts one. The start pose is sent at once,
// even while stopped, and the time then already stands one frame after 0.
void
PathAnimProperty::Rewind()
{
    this->curTime = 0.0;
    this->UpdateAnimation();
}

void
PathAnimProperty::UpdateAnimation()
{
    z_assert(this->refAnimation.isvalid());
    zAnimation* anim = this->refAnimation.get();
    // A time equal to the duration is not yet past the end and is still sampled. Beyond it a
    // looping animation keeps the overshoot: 2.5 seconds into one of 2.0 becomes 0.5, so the loop
    // holds its pace whatever the frame time.
    if (this->curTime > this->duration)
    {
        if (!this->GetEntity()->GetBool(Attr::AnimLoop))
        {
            // No transform is sent and the time stays past the end, so the entity rests at its
            // last sampled pose. A later Play stops here again unless Rewind or SetCurrentTime has
            // moved the time back.
            this->Stop();
            return;
        }
        // an animation without length stays at its start
        this->curTime = (this->duration > 0.0) ? std::fmod(this->curTime, this->duration) : 0.0;
    }
    const int numGroups = anim->GetNumGroups();
    // The last group is the fallback for a time that no earlier group covers, such as one exactly
    // at the end. With no groups this is -1, and the test before SampleCurves skips the call.
    int group = numGroups - 1;
    for (int i = 0; i < numGroups - 1; i++)
    {
        const zAnimation::Group& g = anim->GetGroupAt(i);
        const double start = (double)g.startKey * (double)g.keyTime;
        const double end = (double)(g.startKey + g.numKeys) * (double)g.keyTime;
        // The end is exclusive, so a time on the border of two adjoining groups belongs to the
        // later one: with groups from 0 to 1.2 and 1.2 to 2.0, a time of 1.2 selects the second.
        if (start <= this->curTime && this->curTime < end)
        {
            group = i;
            break;
        }
    }
    // position and rotation; the scale curve is not used
    vector4 keys[2];
    if (group >= 0 && anim->SampleCurves((float)this->curTime, group, 0, 2, keys))
    {
        matrix44 m(quaternion(keys[1].x, keys[1].y, keys[1].z, keys[1].w));
        m.translate(vector3(keys[0].x, keys[0].y, keys[0].z));
        if (this->GetEntity()->GetBool(Attr::AnimRelative))
        {
            // The path transform is applied first and the activation transform after it, so the
            // whole path is placed and turned as the entity stood at activation.
            m = m * this->initialTransform;
        }
        Ptr<Message::UpdateTransform> msg = Message::UpdateTransform::Create();
        msg->SetMatrix(m);
        this->GetEntity()->SendSync(msg);
    }
    // Advancing comes after sampling, so the time set by Rewind is shown before it moves on.
    // Without a game time source the time stands still.
    if (Game::GameTimeSource::HasInstance())
    {
        this->curTime += Game::GameTimeSource::Instance()->GetFrameTime();
    }
}

//------------------------------------------------------------------------------
void
PathAnimProperty::OnActivate()
{
    Game::Property::OnActivate();
    // Taken before Rewind, which already sends a transform to the entity and, with "AnimRelative"
    // set, builds it on this one.
    this->initialTransform = this->GetEntity()->GetTransform();
    const zString path = this->GetEntity()->GetString(Attr::AnimPath);
    if (path.IsValid() && this->LoadAnimation(path))
    {
        this->Rewind();
        this->Play();
    }
}

void
PathAnimProperty::OnStart()
{
    Game::Property::OnStart();
    Ptr<Message::GfxGetGraphicsEntities> msg = Message::GfxGetGraphicsEntities::Create();
    this->GetEntity()->SendSync(msg);
    const Util::Array<Ptr<Graphics::Entity>>& entities = msg->GetEntities();
    if (entities.IsEmpty())
    {
        return;
    }
    bbox3 box = entities[0]->GetBox();
    for (IndexT i = 1; i < entities.Size(); i++)
    {
        box.Extend(entities[i]->GetBox());
    }
    // The length of the box's diagonal: 60 by 80 by 0 spans exactly 100 and counts as large. Below
    // that the trigger radius is left as it is.
    const float span = (box.vmax - box.vmin).len();
    if (span >= LargeGraphicsSpan)
    {
        this->GetEntity()->SetEntityTriggerRadius(span);
    }
}

void
PathAnimProperty::OnDeactivate()
{
    this->UnloadAnimation();
    Game::Property::OnDeactivate();
}

void
PathAnimProperty::OnMoveBefore()
{
    if (this->refAnimation.isvalid() && this->GetEntity()->GetBool(Attr::AnimPlaying))
    {
        this->UpdateAnimation();
    }
}

void
PathAnimProperty::SetupAcceptedMessages()
{
    this->RegisterMessage(Message::AnimPlay::Id);
    this->RegisterMessage(Message::AnimStop::Id);
    this->RegisterMessage(Message::AnimRewind::Id);
    this->RegisterMessage(Message::AnimUpdate::Id);
    Game::Property::SetupAcceptedMessages();
}

void
PathAnimProperty::HandleMessage(Message::Msg* msg)
{
    z_assert(msg);
    if (msg->CheckId(Message::AnimUpdate::Id))
    {
        // The current time and "AnimPlaying" carry over, so during play the new animation
        // continues at the same second, or wraps or stops there if it is shorter. If it does not
        // load, the old one is gone all the same.
        this->UnloadAnimation();
        this->LoadAnimation(static_cast<Message::AnimUpdate*>(msg)->GetAnimationName());
    }
    else if (msg->CheckId(Message::AnimPlay::Id))
    {
        if (this->refAnimation.isvalid())
        {
            this->Play();
        }
    }
    else if (msg->CheckId(Message::AnimStop::Id))
    {
        if (this->refAnimation.isvalid())
        {
            this->Stop();
        }
    }
    else if (msg->CheckId(Message::AnimRewind::Id))
    {
        if (this->refAnimation.isvalid())
        {
            this->Rewind();
        }
    }
    else
    {
        Game::Property::HandleMessage(msg);
    }
}
} // namespace Properties
