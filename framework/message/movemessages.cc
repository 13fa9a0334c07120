//------------------------------------------------------------------------------
//  movemessages.cc
//------------------------------------------------------------------------------
#include "framework/message/movemessages.h"
#include "framework/game/entity.h"

namespace Message
{
// Each class takes both macros. MessageImplementId defines the static Id and the GetId that
// MessageDeclareId only declares in the header; without it the program doesn't link.
FoundationImplementClass(Message::MoveDirection, Message::Msg);
MessageImplementId(MoveDirection);
FoundationImplementClass(Message::MoveGoto, Message::Msg);
MessageImplementId(MoveGoto);
FoundationImplementClass(Message::MoveFollow, Message::Msg);
MessageImplementId(MoveFollow);
FoundationImplementClass(Message::MoveStop, Message::Msg);
MessageImplementId(MoveStop);
FoundationImplementClass(Message::MoveTurn, Message::Msg);
MessageImplementId(MoveTurn);
FoundationImplementClass(Message::MoveRotate, Message::Msg);
MessageImplementId(MoveRotate);
FoundationImplementClass(Message::MoveSetVelocity, Message::Msg);
MessageImplementId(MoveSetVelocity);
FoundationImplementClass(Message::AutoEvadeHandShake, Message::Msg);
MessageImplementId(AutoEvadeHandShake);
FoundationImplementClass(Message::ApplyImpulseAtPos, Message::Msg);
MessageImplementId(ApplyImpulseAtPos);
FoundationImplementClass(Message::ActivateBlockade, Message::Msg);
MessageImplementId(ActivateBlockade);
FoundationImplementClass(Message::DeactivateBlockade, Message::Msg);
MessageImplementId(DeactivateBlockade);
FoundationImplementClass(Message::EnableAmbienceBubble, Message::Msg);
MessageImplementId(EnableAmbienceBubble);

//------------------------------------------------------------------------------
MoveTurn::MoveTurn()
{
}

// Defined here with the constructor and the entity setters, where entity.h is included; the header
// only forward declares Game::Entity.
MoveTurn::~MoveTurn()
{
}

void
MoveTurn::SetLookatEntity(const Ptr<Game::Entity>& v)
{
    this->lookatEntity = v;
}

void
MoveTurn::SetOriginEntity(const Ptr<Game::Entity>& v)
{
    this->originEntity = v;
}

void
MoveTurn::ApplyLookat()
{
    // Both positions are read at the moment of the call, so the direction doesn't follow entities
    // that move later.
    if (this->lookatEntity.isvalid() && this->originEntity.isvalid())
    {
        // From an origin at (1, 0, 1) to a look-at entity at (1, 0, 5) the difference is (0, 0,
        // 4), normalised to (0, 0, 1). A difference in height stays in the direction.
        vector3 d = this->lookatEntity->GetTransform().pos_component() - this->originEntity->GetTransform().pos_component();
        d.norm();
        this->direction = d;
        // The vector is already in world space; with the flag left on, a receiver would turn it by
        // the camera as well.
        this->cameraRelative = false;
    }
}
} // namespace Message
