//------------------------------------------------------------------------------
//  hvattackproperty.cc
//------------------------------------------------------------------------------
#include "game/properties/hvattackproperty.h"

#include <cmath>

#include "foundation/core/debug.h"
#include "framework/game/time/timesource.h"
#include "framework/message/entitymessages.h"
#include "framework/properties/stateproperty.h"
#include "game/entities/hvunit.h"
#include "game/managers/gui/hvguimanager.h"
#include "game/managers/input/hvinputmanager.h"
#include "game/managers/map/hvmapmanager.h"
#include "game/messages/hvmessages.h"
#include "game/properties/hvmoveproperty.h"
#include "game/services/hvcommandservices.h"
#include "game/services/hveffectservices.h"
#include "game/services/hvsessionservices.h"
#include "game/services/hvsoundservices.h"

// Runs a unit's attack from aiming to the final bookkeeping as a state machine stepped at the
// start of a frame. HvAttackMessage stores the target and turns both units; the shot lands after a
// short delay or at the end of a projectile's arc, and the hit leads to a counterattack, an
// explosion or a plain finish. For a counterattack the same message goes to the target, whose own
// property runs the return shot while this one waits. Where a service or the GUI is missing, its
// sound, effect, overlay or command is left out. The clocks are shared by all instances and can be
// replaced.
FoundationImplementClass(Properties::HvAttackProperty, Game::Property);

namespace Properties
{
namespace
{
// The course is Idle, Turning (skipped when the unit already faces the target), DirectShot or
// Projectile, then Hit. From there it goes through WaitStrikeBack and Finishing, through Finishing
// alone, or through Exploding and Removing, and EndAttack returns to Idle.
enum
{
    Idle = 0,
    Turning = 1,
    DirectShot = 2,
    Hit = 3,
    WaitStrikeBack = 4,
    Projectile = 5,
    Finishing = 6,
    Removing = 7,
    Exploding = 8,
};
const int UnitId = 1;
const int StructurePoints = 10;
// 60 steps of 0.025 s make a flight of 1.5 s, the same as the wait Fire sets for a projectile. If
// the flight gets shorter, Hit still waits for the rest of that time.
const int ArcSteps = 60;
const float StepTime = 0.025f;

template <class T> double Time()
{
    return T::HasInstance() ? T::Instance()->GetTime() : 0.0;
}

template <class T> double FrameTime()
{
    if (!T::HasInstance())
    {
        return 0.0;
    }
    // A paused clock yields 0, so countdowns and the projectile, which add up frame times, stand
    // still.
    return T::Instance()->IsPaused() ? 0.0 : T::Instance()->GetFrameTime();
}

// Game time drives the waits and countdowns, system time the projectile. This must stand above the
// definition of clocks, which copies it: objects in one source file are initialised in the order
// of their definitions.
const HvAttackProperty::Clocks StockClocks = { Time<Game::GameTimeSource>, FrameTime<Game::GameTimeSource>,
    FrameTime<Game::SystemTimeSource> };

void Sound(const zString& name)
{
    if (HvSoundServices::HasInstance())
    {
        HvSoundServices::Instance()->PlaySound(name, HvSoundServices::EffectCategory);
    }
}

zString UnitSound(const char* prefix, Game::HvUnit* unit)
{
    zString s;
    // Prefix unitAttack_, owner 1 and id J give unitAttack_1_J.
    s.Format("%s%d_%s", prefix, unit->GetInt(Game::HvUnit::Owner), unit->GetString(UnitId).Get());
    return s;
}

int StartEffect(const zString& name, const matrix44& m)
{
    // 0 stands for no effect; the projectile code tests for it before moving or removing one.
    return HvEffectServices::HasInstance() ? HvEffectServices::Instance()->StartEffect(name, m) : 0;
}

HvCommandServices* Commands()
{
    return HvCommandServices::HasInstance() ? HvCommandServices::Instance() : 0;
}

Managers::HvGuiManager* Gui()
{
    return Managers::HvGuiManager::HasInstance() ? Managers::HvGuiManager::Instance() : 0;
}
} // namespace

HvAttackProperty::Clocks HvAttackProperty::clocks = StockClocks;

//------------------------------------------------------------------------------
HvAttackProperty::HvAttackProperty() :
    state(Idle),
    projectileCounter(0.0f),
    delay(0.0f),
    counterAttack(false),
    hitHandled(false),
    attackSoundPlayed(false),
    recordAtEnd(false),
    fireTime(0.0),
    waitAfterFire(0.0),
    projectileEffect(0),
    lastProjectileStep(-1)
{
    this->projectileTransform.ident();
}

HvAttackProperty::~HvAttackProperty()
{
}

void
HvAttackProperty::SetClocks(const Clocks* c)
{
    // Null puts the stock clocks back. The set is copied, so the caller's object need not outlive
    // the call.
    clocks = c ? *c : StockClocks;
}

Game::HvUnit*
HvAttackProperty::Unit() const
{
    Game::Entity* e = this->GetEntity();
    // Null for an entity that is no unit. HandleMessage and OnBeginFrame test for that, so the
    // steps they call use the result without a test.
    return (e && e->IsA(Game::HvUnit::RTTI)) ? static_cast<Game::HvUnit*>(e) : 0;
}

void
HvAttackProperty::SetupAcceptedMessages()
{
    this->RegisterMessage(Message::HvAttackMessage::Id);
    Game::Property::SetupAcceptedMessages();
}

void
HvAttackProperty::SetupCallbacks()
{
    this->GetEntity()->RegisterPropertyCallback(this, Game::Entity::BeginFrame);
}

void
HvAttackProperty::OnLoad()
{
    z_assert(this->GetEntity());
    Game::Property::OnLoad();
}

void
HvAttackProperty::SwitchState(Game::HvUnit* unit, const char* name)
{
    // A unit without a state property still takes part in the attack, just without the change of
    // state.
    if (!unit || !unit->HasProperty(Properties::StateProperty::RTTI))
    {
        return;
    }
    Ptr<Message::SwitchActiveState> msg = Message::SwitchActiveState::Create();
    msg->SetStateName(name);
    unit->SendSync(msg.get_unsafe());
}

vector3
HvAttackProperty::GetArcPoint(int step) const
{
    // A quadratic curve from arc[0] to arc[2], pulled up by arc[1]. Step 30 has t = 0.5 and weighs
    // the points 0.25, 0.5 and 0.25, so with both ends at height 0 and arc[1] at 20 the flight
    // peaks at 10.
    const float t = float(step) / float(ArcSteps);
    const float u = 1.0f - t;
    return this->arc[0] * (u * u) + this->arc[1] * (2.0f * u * t) + this->arc[2] * (t * t);
}

//------------------------------------------------------------------------------
void
HvAttackProperty::HandleMessage(Message::Msg* msg)
{
    if (!msg->CheckId(Message::HvAttackMessage::Id))
    {
        Game::Property::HandleMessage(msg);
        return;
    }
    auto* attack = static_cast<Message::HvAttackMessage*>(msg);
    Game::HvUnit* unit = this->Unit();
    if (!unit || !attack->target)
    {
        return;
    }
    this->target = attack->target;
    this->counterAttack = attack->counterAttack;
    // Fills the two positions the arc is built from. It may already call Fire, which does not read
    // the arc; OnBeginFrame does so later.
    this->TurnTowards(unit, this->target.get_unsafe(), true);
    this->arc[0] = this->ownPosition;
    this->arc[2] = this->otherPosition;
    this->arc[1] = (this->arc[0] + this->arc[2]) * 0.5f;
    // An absolute world height, whatever the heights of the two units.
    this->arc[1].y = 20.0f;
    // Has to come after the arc, because it overwrites both positions and the direction with the
    // target's view.
    this->TurnTowards(this->target.get_unsafe(), unit, false);
    if (Managers::HvMapManager::HasInstance())
    {
        Managers::HvMapManager::Instance()->ResetGrid();
    }
}

void
HvAttackProperty::TurnTowards(Game::HvUnit* unit, Game::HvUnit* other, bool attacker)
{
    const matrix44 m = unit->GetWorldTransform();
    this->ownPosition = m.pos_component();
    this->otherPosition = other->GetWorldTransform().pos_component();
    this->direction = this->otherPosition - this->ownPosition;
    // Units on the same spot give a zero vector, which cannot be normalised.
    if (this->direction.len() > 1e-7f)
    {
        this->direction.norm();
    }
    const float angle = HvMoveProperty::AngleBetween(this->direction, m.z_component());
    // The short cut is for the attacker. The target gets its turn message even for a small angle,
    // and the attack does not wait for that turn.
    if (attacker && angle < HvMoveProperty::TurnThreshold)
    {
        this->Fire();
        return;
    }
    Ptr<Message::HvTurnMessage> turn = Message::HvTurnMessage::Create();
    turn->angle = angle;
    turn->direction = this->direction;
    turn->position = this->ownPosition;
    unit->SendSync(turn.get_unsafe());
    if (attacker)
    {
        this->state = Turning;
    }
}

void
HvAttackProperty::Fire()
{
    Game::HvUnit* unit = this->Unit();
    this->state = DirectShot;
    unit->SetAttackFlag(true);
    // A counterattack uses the overlays its first attack has already opened.
    if (!this->counterAttack && Gui())
    {
        Gui()->ShowAttackOverlays(this->target.get_unsafe(), unit);
    }
    this->fireTime = clocks.gameTime();
    this->SwitchState(unit, "shoot");
    const zString letter = unit->GetString(UnitId);
    if (letter == "J" || letter == "K")
    {
        // Stays 0 for other units, which leave Hit as soon as the overlay has counted down.
        this->waitAfterFire = 1.5;
        this->projectileTransform = unit->GetWorldTransform();
        // Owner 1 with J gives blue_fire_cannon, another owner with K red_fire_rocket.
        zString name = 1 == unit->GetInt(Game::HvUnit::Owner) ? "blue" : "red";
        name.Append("_fire_");
        name.Append(letter == "J" ? "cannon" : "rocket");
        this->projectileEffect = StartEffect(name, this->projectileTransform);
        // Replaces DirectShot, so the impact comes at the end of the flight and not after 0.2 s.
        this->state = Projectile;
    }
}

void
HvAttackProperty::Impact()
{
    this->SwitchState(this->target.get_unsafe(), "hit");
    StartEffect("explosion", this->target->GetWorldTransform());
    this->state = Hit;
    // Hit clears this when no counterattack follows; otherwise the target's own attack does.
    this->target->SetAttackFlag(true);
}

void
HvAttackProperty::PlayAttackSound()
{
    Sound(UnitSound("unitAttack_", this->Unit()));
}

bool
HvAttackProperty::CheckCounterAttack()
{
    // Tells whether the target strikes back, but also starts the destruction of a target without
    // points. Both "no answer" and "destroyed" return false; the caller tells them apart by the
    // state Exploding.
    Game::HvUnit* unit = this->Unit();
    Game::HvUnit* t = this->target.get_unsafe();
    if (t->GetInt(StructurePoints) > 0)
    {
        const zString letter = t->GetString(UnitId);
        // A counterattack is not answered in turn, so an exchange ends after two shots at most.
        if (this->counterAttack || letter == "D" || letter == "H")
        {
            return false;
        }
        if (!Managers::HvMapManager::HasInstance())
        {
            return false;
        }
        const Util::Array<unsigned char> targets = this->rangeGrid.Compute(HvRangeGrid::AttackTargets, t, false);
        const vector3 p = unit->GetWorldTransform().pos_component();
        const int tile = Managers::HvMapManager::Instance()->PositionToTileIndex(p.x, p.y, p.z);
        // The grid is computed for the target, so the attacker's own tile must be marked in it.
        // The index is tested at both ends before the grid is read.
        return tile >= 0 && tile < targets.Size() && 0 != targets[tile];
    }
    // destroyed
    Sound(UnitSound("unitDestroyed_", t));
    if (HvSessionServices::HasInstance() && HvSessionServices::Instance()->GetCurrentPlayer() == t->GetInt(Game::HvUnit::Owner)
        && Commands())
    {
        Commands()->SetUnitFinished(t);
    }
    this->SwitchState(t, "explode");
    this->state = Exploding;
    const zString letter = t->GetString(UnitId);
    // Game seconds until the shake; 0 means the next frame. A target with id G takes 2 s here and
    // 2 s in Removing, 4 s until the attack ends.
    this->delay = 0.0f;
    if (letter == "G")
    {
        this->delay = 2.0f;
    }
    else if (letter == "H")
    {
        this->delay = 1 == t->GetInt(Game::HvUnit::Owner) ? 2.0f : 3.0f;
    }
    if (Managers::HvMapManager::HasInstance())
    {
        // The target reference is kept beyond this call, as Removing still sends the unit a
        // message.
        Managers::HvMapManager::Instance()->DestroyEntityOnTile(1, t->GetWorldTransform().pos_component());
    }
    if (Commands())
    {
        Commands()->SetUnitDestroying(true);
    }
    return false;
}

void
HvAttackProperty::EndAttack(bool record)
{
    Game::HvUnit* unit = this->Unit();
    if (Gui())
    {
        Gui()->ShowAttackOverlays(0, 0);
    }
    if (record && Commands())
    {
        Commands()->ExecuteMenuAction(5);
    }
    this->state = Idle;
    // The attacker may have fallen to the counterattack and must then not be sent back to idle.
    if (unit->GetInt(StructurePoints) > 0)
    {
        this->SwitchState(unit, "idle");
    }
    this->target = 0;
}

//------------------------------------------------------------------------------
void
HvAttackProperty::OnBeginFrame()
{
    Game::HvUnit* unit = this->Unit();
    if (!unit || Idle == this->state || !this->target.isvalid())
    {
        return;
    }
    const int owner = unit->GetInt(Game::HvUnit::Owner);
    switch (this->state)
    {
        case Turning:
            if (!unit->IsTurning())
            {
                this->Fire();
            }
            break;

        case DirectShot:
            if (clocks.gameTime() - this->fireTime > 0.2)
            {
                this->Impact();
                // A direct shot is heard with its impact, a projectile on its first frame of
                // flight.
                this->PlayAttackSound();
            }
            break;

        case Hit:
        {
            // the attacked side's overlay
            const bool attackedLeft = 2 == owner;
            // Hit can last many frames; the flag limits the sound and the damage display to the
            // first.
            if (!this->hitHandled)
            {
                Sound(UnitSound("unitHit_", unit));
                this->hitHandled = true;
                if (Gui())
                {
                    Gui()->StartOverlayCountDown(attackedLeft);
                    Gui()->SendOverlayDamage(attackedLeft, this->target.get_unsafe());
                }
            }
            const bool countedDown = !Gui() || Gui()->IsOverlayCountDownDone(attackedLeft);
            // The flight runs on system time but this wait on game time, so if the game clock ran
            // slower the hit waits for the rest of the 1.5 s.
            if (clocks.gameTime() - this->fireTime < this->waitAfterFire || !countedDown)
            {
                break;
            }
            unit->SetAttackFlag(false);
            if (this->CheckCounterAttack())
            {
                Ptr<Message::HvAttackMessage> back = Message::HvAttackMessage::Create();
                back->target = unit;
                back->counterAttack = true;
                // The target's HandleMessage runs with the roles swapped and may fire at once.
                this->target->SendSync(back.get_unsafe());
                if (Gui())
                {
                    Gui()->PrepareOverlayDamage(1 == owner, unit, this->target.get_unsafe());
                }
                this->state = WaitStrikeBack;
            }
            else
            {
                this->target->SetAttackFlag(false);
                // For a destroyed target CheckCounterAttack has already set the state and delay;
                // overwriting them would skip the explosion.
                if (Exploding != this->state)
                {
                    this->state = Finishing;
                    this->delay = 0.5f;
                }
                // An unanswered first attack records itself. A counterattack does not, because the
                // first attacker does so after WaitStrikeBack; an exchange is thus recorded once.
                this->recordAtEnd = !this->counterAttack;
            }
            this->hitHandled = false;
            this->attackSoundPlayed = false;
            break;
        }

        case WaitStrikeBack:
            // This is the attacker's own side, now under fire. For owner 1 against owner 2 it is
            // true, the same flag the target's property computes as attackedLeft.
            if (!Gui() || Gui()->IsOverlayCountDownDone(1 == owner))
            {
                this->state = Finishing;
                this->recordAtEnd = true;
                this->delay = 0.5f;
            }
            break;

        case Projectile:
        {
            if (!this->attackSoundPlayed)
            {
                this->PlayAttackSound();
                this->attackSoundPlayed = true;
            }
            // A frame of 1/60 s adds about 0.67 steps and one of 0.1 s adds 4, so the flight takes
            // the same time at any frame rate.
            this->projectileCounter += float(clocks.systemFrameTime() / StepTime);
            const int s = int(this->projectileCounter);
            if (s >= ArcSteps)
            {
                this->projectileCounter = 0.0f;
                // Differs from 0, so step 0 of the next flight counts as new and places its
                // effect.
                this->lastProjectileStep = ArcSteps;
                this->projectileTransform.ident();
                if (this->projectileEffect && HvEffectServices::HasInstance())
                {
                    HvEffectServices::Instance()->RemoveEffect(this->projectileEffect);
                }
                this->projectileEffect = 0;
                this->Impact();
            }
            else if (s != this->lastProjectileStep)
            {
                this->lastProjectileStep = s;
                // Just the position moves; the rotation stays that of the unit at launch.
                this->projectileTransform.set_translation(this->GetArcPoint(s));
                if (this->projectileEffect && HvEffectServices::HasInstance())
                {
                    HvEffectServices::Instance()->SetEffectTransform(this->projectileEffect, this->projectileTransform);
                }
            }
            break;
        }

        case Finishing:
            this->delay -= float(clocks.gameFrameTime());
            if (this->delay <= 0.0f)
            {
                this->EndAttack(this->recordAtEnd);
            }
            break;

        case Removing:
            this->delay -= float(clocks.gameFrameTime());
            if (this->delay <= 0.0f)
            {
                Ptr<Message::GfxSetVisible> hide = Message::GfxSetVisible::Create();
                hide->SetVisible(false);
                this->target->SendSync(hide.get_unsafe());
                if (Commands())
                {
                    Commands()->SetUnitDestroying(false);
                }
                this->EndAttack(this->recordAtEnd);
            }
            break;

        case Exploding:
            this->delay -= float(clocks.gameFrameTime());
            if (this->delay <= 0.0f)
            {
                // Without an active camera the shake is left out, but the removal goes on.
                if (Managers::HvInputManager::HasInstance() && Managers::HvInputManager::Instance()->GetActiveCamera())
                {
                    Ptr<Message::HvShakeCamera> shake = Message::HvShakeCamera::Create();
                    Managers::HvInputManager::Instance()->GetActiveCamera()->SendSync(shake.get_unsafe());
                }
                this->state = Removing;
                this->delay = 2.0f;
            }
            break;

        default:
            break;
    }
}
} // namespace Properties
