//------------------------------------------------------------------------------
//  hvmoveproperty.cc
//------------------------------------------------------------------------------
#include "game/properties/hvmoveproperty.h"

#include <cmath>
#include <cstdlib>

#include "foundation/core/debug.h"
#include "framework/attr/attributes.h"
#include "framework/game/time/timesource.h"
#include "framework/message/entitymessages.h"
#include "framework/properties/stateproperty.h"
#include "game/entities/hvterrain.h"
#include "game/entities/hvunit.h"
#include "game/managers/input/hvinputmanager.h"
#include "game/managers/map/hvmapmanager.h"
#include "game/messages/hvmessages.h"
#include "game/services/hvcommandservices.h"
#include "game/services/hveffectservices.h"
#include "game/services/hvsoundservices.h"

// A move message stores a path, and StartMove and NextLeg set up the first leg; from then on
// OnBeginFrame calls WalkStep or TurnStep, depending on the flags kept in the unit. The path runs
// from the target at the front to the starting tile at the back, and legIndex counts down to -1.
// NextLeg fills legTarget, legVector, remainingDistance and remainingTurn, which the step methods
// then use up. EndMove is the common exit: it clears the flags, stops sound and effect and reports
// the tile.
FoundationImplementClass(Properties::HvMoveProperty, Game::Property);

namespace Properties
{
namespace
{
// A missing or paused time source gives 0.0, so steps have no length and the unit holds its place
// with its flags unchanged.
double SystemFrameTime()
{
    if (!Game::SystemTimeSource::HasInstance())
    {
        return 0.0;
    }
    Game::SystemTimeSource* t = Game::SystemTimeSource::Instance();
    return t->IsPaused() ? 0.0 : t->GetFrameTime();
}

const float Pi = 3.1415927f;
const int RiverTile = 3;
} // namespace

HvMoveProperty::Clock HvMoveProperty::clock = SystemFrameTime;

//------------------------------------------------------------------------------
HvMoveProperty::HvMoveProperty() :
    legIndex(-1),
    remainingDistance(0.0f),
    remainingTurn(0.0f),
    turnSign(1.0f),
    walkAfterTurn(false),
    turnBackAtNextTile(false),
    moveEffect(0)
{
    // One message object is created here and refilled by SendTransform for each update, so a
    // moving unit does not allocate one per frame.
    this->transformMsg = Message::UpdateTransform::Create();
}

HvMoveProperty::~HvMoveProperty()
{
    this->transformMsg = 0;
}

void
HvMoveProperty::SetClock(Clock c)
{
    clock = c ? c : SystemFrameTime;
}

float
HvMoveProperty::AngleBetween(const vector3& a, const vector3& b)
{
    vector3 na = a;
    vector3 nb = b;
    // Very short vectors are left as they are, which avoids dividing by a length near zero.
    if (na.len() > 1e-7f)
    {
        na.norm();
    }
    if (nb.len() > 1e-7f)
    {
        nb.norm();
    }
    float c = na % nb;
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos has no
    // result. For perpendicular directions c is 0 and the angle is about 1.571.
    c = std::max(-1.0f, std::min(1.0f, c));
    if (1.0f == c)
    {
        return 0.0f;
    }
    const float angle = std::acos(c);
    return std::isnan(angle) ? 0.0f : angle;
}

Game::HvUnit*
HvMoveProperty::Unit() const
{
    Game::Entity* e = this->GetEntity();
    return (e && e->IsA(Game::HvUnit::RTTI)) ? static_cast<Game::HvUnit*>(e) : 0;
}

void
HvMoveProperty::SetupAcceptedMessages()
{
    this->RegisterMessage(Message::HvMoveMessage::Id);
    this->RegisterMessage(Message::HvTurnMessage::Id);
    this->RegisterMessage(Message::HvCancelMessage::Id);
    this->RegisterMessage(Message::HvStopMessage::Id);
    Game::Property::SetupAcceptedMessages();
}

void
HvMoveProperty::SetupCallbacks()
{
    this->GetEntity()->RegisterPropertyCallback(this, Game::Entity::BeginFrame);
}

void
HvMoveProperty::OnLoad()
{
    z_assert(this->GetEntity());
    Game::Property::OnLoad();
}

void
HvMoveProperty::HandleMessage(Message::Msg* msg)
{
    Game::HvUnit* unit = this->Unit();
    // Each message drops a pending turn back, even one that is merely passed to the base class; a
    // cancel message sets it again below.
    this->turnBackAtNextTile = false;
    if (!unit)
    {
        Game::Property::HandleMessage(msg);
        return;
    }
    if (msg->CheckId(Message::HvMoveMessage::Id))
    {
        const Util::Array<int>& p = static_cast<Message::HvMoveMessage*>(msg)->path;
        if (p.Size() < 2)
        {
            // no leg to walk: the unit stays where it stands
            z_printf("HvMoveProperty: a path of %d tiles is no move\n", p.Size());
            return;
        }
        this->path = p;
        // StartMove must come first: it sets the legIndex that NextLeg reads.
        this->StartMove();
        this->NextLeg();
    }
    else if (msg->CheckId(Message::HvTurnMessage::Id))
    {
        auto* turn = static_cast<Message::HvTurnMessage*>(msg);
        unit->SetTurning(true);
        unit->SetMoving(false);
        this->remainingTurn = turn->angle;
        this->legVector = turn->direction;
        // TurnStep places the unit at this position on every step, so it has to be set before the
        // turn begins.
        this->position = turn->position;
        this->ChooseTurnDirection();
        // This makes TurnStep leave the unit standing when the turn is done, whereas a turn within
        // a path goes on walking.
        this->walkAfterTurn = false;
    }
    else if (msg->CheckId(Message::HvStopMessage::Id))
    {
        this->EndMove();
        this->RemoveMoveEffect();
    }
    else if (msg->CheckId(Message::HvCancelMessage::Id))
    {
        this->turnBackAtNextTile = true;
        const bool immediately = static_cast<Message::HvCancelMessage*>(msg)->immediately;
        // A unit at rest needs its moving flag set, or OnBeginFrame would not call WalkStep and
        // the way back would not start.
        if (!unit->IsMoving() && !unit->IsTurning() && (this->legIndex >= 0 || immediately) && this->path.Size() >= 2)
        {
            unit->SetMoving(true);
        }
        if (immediately && this->path.Size() >= 2)
        {
            // StartMove replaces the index that ReversePath computed with the first leg of the
            // reversed path. After a finished move remainingDistance is 0, so the next WalkStep
            // plans that leg.
            this->ReversePath();
            this->StartMove();
            this->turnBackAtNextTile = false;
        }
    }
    else
    {
        Game::Property::HandleMessage(msg);
    }
}

void
HvMoveProperty::OnBeginFrame()
{
    Game::HvUnit* unit = this->Unit();
    if (!unit)
    {
        return;
    }
    // Moving is tested first, so a unit with both flags set walks.
    if (unit->IsMoving())
    {
        this->WalkStep();
    }
    else if (unit->IsTurning())
    {
        this->TurnStep();
    }
}

//------------------------------------------------------------------------------
void
HvMoveProperty::SwitchState(const char* state)
{
    // An entity without a state property has no states to switch; the move itself goes on without
    // them.
    if (!this->GetEntity()->HasProperty(Properties::StateProperty::RTTI))
    {
        return;
    }
    Ptr<Message::SwitchActiveState> msg = Message::SwitchActiveState::Create();
    msg->SetStateName(state);
    this->GetEntity()->SendSync(msg.get_unsafe());
}

bool
HvMoveProperty::ActiveStateIs(const char* state)
{
    if (!this->GetEntity()->HasProperty(Properties::StateProperty::RTTI))
    {
        return false;
    }
    Ptr<Message::GetActiveState> msg = Message::GetActiveState::Create();
    // The answer comes back in the message itself, which can be read right away because the send
    // is synchronous.
    this->GetEntity()->SendSync(msg.get_unsafe());
    return msg->GetStateName() == state;
}

bool
HvMoveProperty::OnRiver(const vector3& p) const
{
    if (!Managers::HvMapManager::HasInstance())
    {
        return false;
    }
    Managers::HvMapManager* map = Managers::HvMapManager::Instance();
    HvMapTile* tile = map->GetTile(map->PositionToTileIndex(p.x, p.y, p.z));
    // A missing tile or terrain counts as dry land, so the unit then walks at full speed.
    return tile && tile->terrain.isvalid() && RiverTile == tile->terrain->GetInt(Game::HvTerrain::TileBaseType);
}

void
HvMoveProperty::SendTransform(const matrix44& m)
{
    Game::HvUnit* unit = this->Unit();
    unit->SetWorldTransform(m);
    this->transformMsg->SetMatrix(m);
    unit->SendSync(this->transformMsg.get_unsafe());
}

void
HvMoveProperty::RemoveMoveEffect()
{
    if (this->moveEffect && HvEffectServices::HasInstance())
    {
        HvEffectServices::Instance()->RemoveEffect(this->moveEffect);
    }
    // The handle is cleared even when the service is gone, so an old handle is not used with a
    // later one.
    this->moveEffect = 0;
}

void
HvMoveProperty::StartMove()
{
    Game::HvUnit* unit = this->Unit();
    this->walkAfterTurn = this->path.Size() > 0;
    if (this->path.IsEmpty())
    {
        return;
    }
    unit->SetMoveFinished(false);
    this->soundName.Format("unitMove_%d_%s", unit->GetInt(Game::HvUnit::Owner), unit->GetString(1).Get());
    this->SwitchState("move");
    // The last entry is the tile the unit stands on, so the first leg leads to the one before it.
    // For the path 7, 8, 9 the unit stands on 9 and legIndex is 1 (tile 8), then 0 (tile 7), then
    // -1.
    this->legIndex = this->path.Size() - 2;
    this->position = unit->GetWorldTransform().pos_component();
    this->SetMoveTiles();
}

void
HvMoveProperty::SetMoveTiles()
{
    Game::HvUnit* unit = this->Unit();
    // The unit is booked on the starting tile for the move, with the front of the path as its
    // target.
    unit->SetTileIndex(this->path.Back());
    unit->SetTargetTile(this->path.Front());
}

void
HvMoveProperty::NextLeg()
{
    Game::HvUnit* unit = this->Unit();
    if (this->legIndex < 0 || this->legIndex >= this->path.Size())
    {
        this->EndMove();
        return;
    }
    const matrix44 m = unit->GetWorldTransform();
    vector3 target = Managers::HvMapManager::HasInstance()
        ? Managers::HvMapManager::Instance()->TileIndexToPosition(this->path[this->legIndex])
        : m.pos_component();
    // Keeping the unit's own height makes the leg horizontal, so height differences between tiles
    // affect neither its length nor the turning angle.
    target.y = m.pos_component().y;
    this->legTarget = target;
    this->position = m.pos_component();
    this->legVector = this->legTarget - this->position;
    this->remainingDistance = this->legVector.len();
    this->remainingTurn = AngleBetween(this->legVector, m.z_component());
    // Small deviations are walked without turning, and the unit then keeps its old heading for the
    // leg.
    if (this->remainingTurn < TurnThreshold)
    {
        unit->SetMoving(true);
        this->ShowHologram();
    }
    else
    {
        unit->SetMoving(false);
        unit->SetTurning(true);
        this->ChooseTurnDirection();
    }
}

void
HvMoveProperty::ChooseTurnDirection()
{
    this->turnSign = -1.0f;
    if (this->remainingTurn < Pi)
    {
        vector3 dir = this->legVector;
        if (dir.len() > 1e-7f)
        {
            dir.norm();
        }
        // The sign of the dot product with the unit's x axis tells on which side the target lies;
        // a positive turnSign swings the z axis towards x, which is the shorter way.
        if ((this->Unit()->GetWorldTransform().x_component() % dir) > 0.0f)
        {
            this->turnSign = 1.0f;
        }
    }
    else
    {
        // For a leg pointing straight back both ways are equally long, so the side is chosen at
        // random.
        this->turnSign = (std::rand() % 10 < 5) ? 1.0f : -1.0f;
    }
}

void
HvMoveProperty::TurnStep()
{
    Game::HvUnit* unit = this->Unit();
    float step = float(clock()) * 3.0f;
    this->remainingTurn -= step;
    if (this->remainingTurn <= 0.0f)
    {
        // The last step is cut to what was left: with 0.02 remaining and a step of 0.05,
        // remainingTurn becomes -0.03 and the step 0.02, so the unit does not overshoot.
        step += this->remainingTurn;
        this->remainingTurn = 0.0f;
        unit->SetTurning(false);
        unit->SetMoving(this->walkAfterTurn);
        this->ShowHologram();
    }
    const float a = step * this->turnSign;
    const float c = std::cos(a);
    const float s = std::sin(a);
    matrix44 m = unit->GetWorldTransform();
    m.set_translation(vector3(0.0f, 0.0f, 0.0f));
    // Rotates the three axis rows about the vertical axis; their y parts stay unchanged.
    for (int row = 0; row < 3; row++)
    {
        const float x = m.m[row][0];
        const float z = m.m[row][2];
        m.m[row][0] = x * c + z * s;
        m.m[row][2] = -x * s + z * c;
    }
    m.set_translation(this->position);
    this->SendTransform(m);
}

void
HvMoveProperty::WalkStep()
{
    Game::HvUnit* unit = this->Unit();
    // The exact comparison works because arriving sets the distance to 0.0f instead of leaving a
    // rounded remainder.
    if (0.0f == this->remainingDistance)
    {
        this->NextLeg();
    }
    // NextLeg ends the move when no leg is left, and nothing below may run after that.
    if (this->legIndex < 0)
    {
        return;
    }
    // Starting the sound again whenever it is not playing makes it last as long as the walk.
    if (HvSoundServices::HasInstance()
        && !HvSoundServices::Instance()->IsPlaying(this->soundName, HvSoundServices::EffectCategory))
    {
        HvSoundServices::Instance()->PlaySound(this->soundName, HvSoundServices::EffectCategory);
    }
    const double frameTime = clock();
    // The factor scales the whole leg vector, so a leg takes 0.5 s whatever its length. A frame of
    // 0.016 s covers 0.032 of the leg, or 0.016 at the slower river rate.
    float factor = float(frameTime) * 2.0f;
    if (this->OnRiver(this->position) && 4 != unit->GetInt(3))
    {
        factor = float(frameTime) * 1.0f;
    }
    const vector3 step = this->legVector * factor;
    this->remainingDistance -= step.len();
    if (this->remainingDistance <= 0.0f)
    {
        // Snapping to the target keeps rounding errors and overshoot from adding up over the legs.
        this->position = this->legTarget;
        this->remainingDistance = 0.0f;
        // Reversing waits until the unit stands exactly on a tile, so the way back starts from a
        // tile of the path.
        if (this->turnBackAtNextTile)
        {
            this->ReversePath();
            this->turnBackAtNextTile = false;
        }
        // When walking on, legIndex + 1 is the tile just left. The bounds test matters after a
        // reversal at the last tile: legIndex 0 in a path of 3 becomes 2, and entry 3 does not
        // exist.
        if (this->legIndex + 1 < this->path.Size() && Managers::HvMapManager::HasInstance())
        {
            Managers::HvMapManager::Instance()->ClearMoveMark(this->path[this->legIndex + 1]);
        }
        this->legIndex--;
        if (this->legIndex < 0)
        {
            this->EndMove();
            if (!this->OnRiver(this->position) && this->ActiveStateIs("river"))
            {
                this->SwitchState("normal");
            }
        }
    }
    else
    {
        this->position += step;
        if (this->OnRiver(this->position))
        {
            // The state is switched just on entering or leaving the river, not sent again on every
            // step.
            if (!this->ActiveStateIs("river"))
            {
                this->SwitchState("river");
            }
        }
        else if (this->ActiveStateIs("river"))
        {
            this->SwitchState("normal");
        }
    }
    matrix44 m = unit->GetWorldTransform();
    m.set_translation(this->position);
    this->SendTransform(m);
    unit->UpdateLoadedSign();

    const zString letter = unit->GetString(1);
    // Both flags count because NextLeg may have changed the unit from moving to turning during
    // this call. They are read after a possible EndMove, so no new effect starts once the move is
    // over.
    const bool underWay = unit->IsMoving() || unit->IsTurning();
    if (underWay && letter != "G" && letter != "H" && HvEffectServices::HasInstance())
    {
        if (this->moveEffect)
        {
            HvEffectServices::Instance()->SetEffectTransform(this->moveEffect, m);
        }
        else
        {
            const char* name = 1 == unit->GetInt(Game::HvUnit::Owner) ? "unit_move_blue" : "unit_move_red";
            this->moveEffect = HvEffectServices::Instance()->StartEffect(name, m);
        }
    }
    if (!unit->IsMoving() && !unit->IsTurning())
    {
        this->RemoveMoveEffect();
    }
}

void
HvMoveProperty::ShowHologram()
{
    if (this->path.IsEmpty() || this->legIndex < 0 || !Managers::HvMapManager::HasInstance())
    {
        return;
    }
    // Looks at the tile this leg leads to. Both callers come here when no turn is left to make, so
    // the hologram appears as the unit sets off.
    Game::HvUnit* other = Managers::HvMapManager::Instance()->GetUnitOnTile(this->path[this->legIndex]);
    if (other && other != this->Unit() && HvEffectServices::HasInstance())
    {
        const int handle = HvEffectServices::Instance()->StartEffect("unit_hologram", other->GetWorldTransform());
        (void)handle;   // runs out by its own duration
    }
}

void
HvMoveProperty::ReversePath()
{
    Util::Array<int> reversed;
    for (int i = this->path.Size() - 1; i >= 0; i--)
    {
        reversed.Append(this->path[i]);
    }
    this->path = reversed;
    // Keeps the index on the same tile. In the path 5, 6, 7, 8 index 1 is tile 6; reversed to 8,
    // 7, 6, 5 it becomes 4 - 1 - 1 = 2, again tile 6. WalkStep then counts down to tile 7, the way
    // back.
    this->legIndex = this->path.Size() - this->legIndex - 1;
    this->SetMoveTiles();
}

void
HvMoveProperty::EndMove()
{
    // The flags are cleared before the sound is stopped; with the moving flag still set, the next
    // WalkStep would start it again.
    Game::HvUnit* unit = this->Unit();
    unit->SetMoving(false);
    unit->SetTurning(false);
    unit->SetMoveFinished(true);
    // While a command list is running, the camera is not told about the end of the move.
    const bool otherClient = HvCommandServices::HasInstance() && HvCommandServices::Instance()->IsRunningCommandList();
    if (!otherClient && Managers::HvInputManager::HasInstance() && Managers::HvInputManager::Instance()->GetActiveCamera()
        && Managers::HvMapManager::HasInstance())
    {
        const vector3 p = unit->GetWorldTransform().pos_component();
        Ptr<Message::HvMoveMessage> msg = Message::HvMoveMessage::Create();
        msg->tile = Managers::HvMapManager::Instance()->PositionToTileIndex(p.x, p.y, p.z);
        Managers::HvInputManager::Instance()->GetActiveCamera()->SendSync(msg.get_unsafe());
    }
    // The name stays empty until StartMove has run once, so a stop message sent before any move
    // has no sound to stop.
    if (!this->soundName.IsEmpty() && HvSoundServices::HasInstance())
    {
        HvSoundServices::Instance()->StopSound(this->soundName, HvSoundServices::EffectCategory);
    }
    this->RemoveMoveEffect();
    this->SwitchState("idle");
}
} // namespace Properties
