//------------------------------------------------------------------------------
//  actoranimationproperty.cc
//------------------------------------------------------------------------------
#include "framework/properties/actoranimationproperty.h"
#include "foundation/util/random.h"
#include "framework/attr/attributes.h"
#include "framework/game/entity.h"
#include "framework/message/gfxcharmessages.h"
#include "framework/message/movemessages.h"

namespace Properties
{
// Turns movement messages into animation requests. HandleMessage and OnActivate choose a base
// animation name, Request adds a random start offset, and RequestAnimation builds the message and
// sends it to the own entity. No state is kept here, so a repeated MoveDirection asks for the same
// name again; ActorGraphicsProperty skips a base animation that is already current.
FoundationImplementClass(Properties::ActorAnimationProperty, Game::Property);

namespace
{
/// 0..1 from the 15-bit generator, within the animation table's range
float
RandomUnit()
{
    return (float)Util::Rand() / 32767.0f;
}
} // namespace

void
ActorAnimationProperty::SetupAcceptedMessages()
{
    this->RegisterMessage(Message::MoveDirection::Id);
    this->RegisterMessage(Message::MoveSetVelocity::Id);
    this->RegisterMessage(Message::MoveStop::Id);
    this->RegisterMessage(Message::MoveTurn::Id);
    Game::Property::SetupAcceptedMessages();
}

void
ActorAnimationProperty::HandleMessage(Message::Msg* msg)
{
    z_assert_as(msg, "msg");
    if (msg->CheckId(Message::MoveStop::Id))
    {
        this->Request("Idle");
    }
    else if (msg->CheckId(Message::MoveDirection::Id))
    {
        Game::Entity* entity = this->GetEntity();
        // HasAttr comes first, so an entity without the attribute counts as walking. The limit
        // itself still walks: 0.75 gives "Gehen", 0.76 gives "Laufen".
        const bool running = entity->HasAttr(Attr::RelVelocity) && entity->GetFloat(Attr::RelVelocity) > 0.75f;
        this->Request(running ? "Laufen" : "Gehen");
    }
    // MoveSetVelocity and MoveTurn change nothing here
}

int
ActorAnimationProperty::GetActiveEntityPools() const
{
    return Game::Entity::LivePool;
}

void
ActorAnimationProperty::OnActivate()
{
    Game::Property::OnActivate();
    this->Request("Idle");
}

void
ActorAnimationProperty::Request(const char* baseAnim)
{
    // Drawn separately from the random value in RequestAnimation, so one request takes two numbers
    // from the generator.
    const double offset = RandomUnit();
    this->RequestAnimation(baseAnim, zString(), offset, false, -0.001);
}

void
ActorAnimationProperty::RequestAnimation(const zString& baseAnim, const zString& overlayAnim, double baseAnimTimeOffset,
                                         bool stopOverlay, double fadeTime)
{
    Ptr<Message::GfxSetAnimation> msg = Message::GfxSetAnimation::Create();
    msg->SetBaseAnimation(baseAnim);
    msg->SetOverlayAnimation(overlayAnim);
    msg->SetStopOverlay(stopOverlay);
    msg->SetBaseAnimTimeOffset(baseAnimTimeOffset);
    msg->SetFadeTime(fadeTime);
    msg->SetRandomValue(RandomUnit());
    // The message goes through the entity because the graphics property is a separate property
    // that registers for GfxSetAnimation.
    this->GetEntity()->SendSync(msg);
}
} // namespace Properties
