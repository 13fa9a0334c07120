//------------------------------------------------------------------------------
//  actorphysicsproperty.cc
//------------------------------------------------------------------------------
#include "framework/properties/actorphysicsproperty.h"
#include <cmath>
#include "engine/gfx2/zgfxserver2.h"
#include "framework/attr/attributes.h"
#include "framework/game/entity.h"
#include "framework/game/time/timesource.h"
#include "framework/graphics/cameraentity.h"
#include "framework/graphics/server.h"
#include "framework/managers/categorymanager.h"
#include "framework/managers/debugmanager.h"
#include "framework/managers/entitymanager.h"
#include "framework/message/entitymessages.h"
#include "framework/message/getphysicsentity.h"
#include "framework/message/movemessages.h"
#include "framework/navigation/navigationserver.h"
#include "framework/physics/autoevade.h"
#include "framework/physics/charentity.h"
#include "framework/physics/level.h"
#include "framework/physics/server.h"

namespace Properties
{
// Moves an actor through a physics character: orders arrive as messages, are turned into a desired
// velocity, and the resulting pose is smoothed and sent on as UpdateTransform. OnMoveBefore runs
// GotoStep along the path and then FollowStep, which plans towards a target entity. Both steer by
// sending MoveDirection or MoveStop through the entity, so they come back through HandleMessage
// and other properties see them too. OnMoveAfter reads the character back. The character exists
// only between EnablePhysics and DisablePhysics, and nearly all the movement code depends on that.
FoundationImplementClass(Properties::ActorPhysicsProperty, Properties::AbstractPhysicsProperty);

namespace
{
double
Now()
{
    return Game::GameTimeSource::HasInstance() ? Game::GameTimeSource::Instance()->GetTime() : 0.0;
}

/// the frame time of the game clock; 0 while it is paused
double
FrameTime()
{
    // A paused clock yields 0, so the timers in CheckStuck stand still and an actor does not
    // become stuck during a pause.
    if (!Game::GameTimeSource::HasInstance() || Game::GameTimeSource::Instance()->IsPaused())
    {
        return 0.0;
    }
    return Game::GameTimeSource::Instance()->GetFrameTime();
}

Physics::Level*
CurrentPhysicsLevel()
{
    return Physics::Server::HasInstance() ? Physics::Server::Instance()->GetLevel() : 0;
}

/// the direction turned by the current camera's rotation
vector3
CameraRelative(const vector3& d)
{
    Graphics::CameraEntity* camera = Graphics::Server::HasInstance() ? Graphics::Server::Instance()->GetCamera() : 0;
    z_assert_as(camera, "camera");
    const matrix44& m = camera->GetTransform();
    // Uses the three axes of the camera matrix and leaves out its position, because a direction
    // must not be shifted. The input (0, 0, 1) gives the camera's z axis.
    return m.x_component() * d.x + m.y_component() * d.y + m.z_component() * d.z;
}

/// level and normalised (a vector of length at most 1e-7 stays as it is)
vector3
Level(const vector3& v)
{
    // Height is dropped before normalising, so the result has full length on the ground plane: (3,
    // 5, 4) becomes (0.6, 0, 0.8). A vertical input ends up as zero, which is why callers test
    // with IsZero afterwards.
    vector3 d(v.x, 0.0f, v.z);
    if (d.len() > 0.0000001f)
    {
        d.norm();
    }
    return d;
}

bool
IsZero(const vector3& v)
{
    return v.len() <= 0.0000001f;
}
} // namespace

//------------------------------------------------------------------------------
//------------------------------------------------------------------------------
float
ActorPhysicsProperty::Heading(const vector3& dir)
{
    // Gives the angle h from 0 to 2 pi with sin(h) = x and cos(h) = z, the same convention
    // OnMoveAfter uses to build its matrix. (0, 0, 1) gives 0, (1, 0, 0) gives pi/2, (0, 0, -1)
    // gives pi and (-1, 0, 0) gives 1.5 pi. A direction with no horizontal part keeps these
    // starting values and gives pi/2.
    float x = 1.0f;
    float z = 0.0f;
    const float l = z_sqrt(dir.x * dir.x + dir.z * dir.z);
    if (l > 0.0000001f)
    {
        x = dir.x / l;
        z = dir.z / l;
    }
    // Rounding in the division can push a value just past 1, and asinf would then return NaN.
    x = (x > 1.0f) ? 1.0f : ((x < -1.0f) ? -1.0f : x);
    z = (z > 1.0f) ? 1.0f : ((z < -1.0f) ? -1.0f : z);
    // asinf covers a quarter turn per case here, so each quadrant takes its own component and adds
    // the angle at which the quadrant begins.
    if (x >= 0.0f && z >= 0.0f)
    {
        return asinf(x);
    }
    if (x < 0.0f && z >= 0.0f)
    {
        return asinf(z) + 1.5f * Z_PI;
    }
    if (x < 0.0f && z < 0.0f)
    {
        return asinf(-x) + Z_PI;
    }
    return asinf(-z) + 0.5f * Z_PI;
}

//------------------------------------------------------------------------------
ActorPhysicsProperty::ActorPhysicsProperty() :
    gotoArrivalDistance(0.1f),
    wayPointSwitchDistance(0.2f),
    followDistance(4.0f),
    gotoIndex(0),
    gotoTime(0.0),
    gotoMapChange(0),
    gotoDirect(false),
    headingGain(-6.0f),
    positionGain(-25.0f),
    stuckTime(0.0),
    evadeOffTime(0.0),
    stuck(false),
    autoEvadeEnabled(true),
    stopKeepsFollowing(false)
{
}

ActorPhysicsProperty::~ActorPhysicsProperty()
{
    // Physics has to be disabled before the property goes away; DisablePhysics is where the
    // character is released.
    z_assert(!this->charPhysicsEntity.isvalid());
}

void
ActorPhysicsProperty::SetupAcceptedMessages()
{
    // MoveDirection and MoveStop are also sent by this property itself, in GotoStep and SendStop.
    // Without their registration the actor would not react to its own steering.
    this->RegisterMessage(Message::MoveDirection::Id);
    this->RegisterMessage(Message::MoveFollow::Id);
    this->RegisterMessage(Message::MoveGoto::Id);
    this->RegisterMessage(Message::MoveStop::Id);
    this->RegisterMessage(Message::SetTransform::Id);
    this->RegisterMessage(Message::MoveTurn::Id);
    this->RegisterMessage(Message::MoveSetVelocity::Id);
    this->RegisterMessage(Message::MoveRotate::Id);
    this->RegisterMessage(Message::GetPhysicsEntity::Id);
    this->RegisterMessage(Message::AutoEvadeHandShake::Id);
    AbstractPhysicsProperty::SetupAcceptedMessages();
}

void
ActorPhysicsProperty::HandleMessage(Message::Msg* msg)
{
    z_assert_as(msg, "msg");
    // With physics off there is no character, and the branches below use it without a test.
    // Messages then go straight to TransformableProperty, past the physics handling.
    if (!this->IsEnabled())
    {
        TransformableProperty::HandleMessage(msg);
        return;
    }
    if (msg->CheckId(Message::MoveDirection::Id))
    {
        Message::MoveDirection* m = static_cast<Message::MoveDirection*>(msg);
        this->HandleMoveDirection(m->GetDirection(), m->GetCameraRelative(), m->GetMaxMovement());
    }
    else if (msg->CheckId(Message::MoveGoto::Id))
    {
        Message::MoveGoto* m = static_cast<Message::MoveGoto*>(msg);
        this->HandleMoveGoto(m->GetPosition(), m->GetDistance(), m->GetDirectPath(), false);
    }
    else if (msg->CheckId(Message::MoveFollow::Id))
    {
        Message::MoveFollow* m = static_cast<Message::MoveFollow*>(msg);
        this->HandleMoveFollow(m->GetTargetEntityId(), m->GetDistance());
    }
    else if (msg->CheckId(Message::MoveStop::Id))
    {
        // The flag is true only while SendPathEndStop is sending. A stop from elsewhere ends
        // following as well.
        this->Stop(this->stopKeepsFollowing);
    }
    else if (msg->CheckId(Message::MoveTurn::Id))
    {
        Message::MoveTurn* m = static_cast<Message::MoveTurn*>(msg);
        // Has to run before the direction is read, so that the value used below is the one it
        // leaves in the message.
        m->ApplyLookat();
        vector3 d = m->GetCameraRelative() ? CameraRelative(m->GetDirection()) : m->GetDirection();
        d = Level(d);
        if (!IsZero(d))
        {
            this->charPhysicsEntity->SetLookatDirection(d);
        }
    }
    else if (msg->CheckId(Message::MoveRotate::Id))
    {
        const float a = static_cast<Message::MoveRotate*>(msg)->GetAngle();
        const vector3 l = this->charPhysicsEntity->GetLookatDirection();
        // Turns the look direction about the vertical axis. From (0, 0, 1) an angle of pi/2 leads
        // to (1, 0, 0), so a positive angle raises the value Heading returns.
        vector3 d(l.x * z_cos(a) + l.z * z_sin(a), l.y, -l.x * z_sin(a) + l.z * z_cos(a));
        if (!IsZero(d))
        {
            d.norm();
            this->charPhysicsEntity->SetLookatDirection(d);
        }
    }
    else if (msg->CheckId(Message::MoveSetVelocity::Id))
    {
        // Just stores the factor. The desired velocity is worked out in HandleMoveDirection, so a
        // standing or coasting character is not changed by this.
        this->GetEntity()->SetFloat(Attr::RelVelocity, static_cast<Message::MoveSetVelocity*>(msg)->GetRelVelocity());
    }
    else if (msg->CheckId(Message::SetTransform::Id))
    {
        this->HandleSetTransform(static_cast<Message::SetTransform*>(msg)->GetMatrix());
    }
    else if (msg->CheckId(Message::GetPhysicsEntity::Id))
    {
        static_cast<Message::GetPhysicsEntity*>(msg)->SetEntity(this->charPhysicsEntity);
    }
    else if (msg->CheckId(Message::AutoEvadeHandShake::Id))
    {
        Message::AutoEvadeHandShake* m = static_cast<Message::AutoEvadeHandShake*>(msg);
        m->SetAnswered(true);
        m->SetHeading(this->charPhysicsEntity->GetLookatDirection());
    }
    else
    {
        AbstractPhysicsProperty::HandleMessage(msg);
    }
}

void
ActorPhysicsProperty::SetupCategoryAttrs()
{
    AbstractPhysicsProperty::SetupCategoryAttrs();
    Managers::CategoryManager* catManager = Managers::CategoryManager::Instance();
    catManager->AddCategoryAttr(Attr::VelocityVector);
    catManager->AddCategoryAttr(Attr::RelVelocity);
    catManager->AddCategoryAttr(Attr::MaxVelocity);
    catManager->AddCategoryAttr(Attr::Following);
    catManager->AddCategoryAttr(Attr::Moving);
    catManager->AddCategoryAttr(Attr::TargetEntityId);
}

void
ActorPhysicsProperty::SetupCallbacks()
{
    Game::Entity* entity = this->GetEntity();
    // The path and follow steps run in MoveBefore and set the desired velocity; MoveAfter picks up
    // the pose the character has reached.
    entity->RegisterPropertyCallback(this, Game::Entity::MoveBefore);
    entity->RegisterPropertyCallback(this, Game::Entity::MoveAfter);
    entity->RegisterPropertyCallback(this, Game::Entity::RenderDebug);
    entity->RegisterPropertyCallback(this, Game::Entity::LoseActivity);
}

//------------------------------------------------------------------------------
void
ActorPhysicsProperty::OnActivate()
{
    AbstractPhysicsProperty::OnActivate();
    this->autoEvade = Physics::AutoEvade::Create();
    // If the base activation has already enabled physics, EnablePhysics found no autoEvade and
    // left the probe alone, so it is started here.
    if (this->autoEvadeEnabled && this->charPhysicsEntity.isvalid())
    {
        this->autoEvade->SetEntity(this->GetEntity());
        this->autoEvade->ActivateProbe();
    }
}

void
ActorPhysicsProperty::OnDeactivate()
{
    // The probe is taken down before the base deactivates. The autoEvade object is released last,
    // since DisablePhysics may still look at it.
    if (this->autoEvadeEnabled && this->autoEvade.isvalid() && this->autoEvade->GetProbe())
    {
        this->autoEvade->DeactivateProbe();
    }
    AbstractPhysicsProperty::OnDeactivate();
    this->autoEvade = 0;
}

Physics::Entity*
ActorPhysicsProperty::GetPhysicsEntity() const
{
    return this->charPhysicsEntity.get_unsafe();
}

void
ActorPhysicsProperty::EnablePhysics()
{
    z_assert(!this->IsEnabled());
    Physics::Level* level = CurrentPhysicsLevel();
    // Without a physics level this leaves before the base version is called, and no character is
    // created.
    if (0 == level)
    {
        return;
    }
    Game::Entity* entity = this->GetEntity();
    this->charPhysicsEntity = Physics::CharEntity::Create();
    // The physics side gets the unique id of the game entity as a plain int rather than a pointer
    // to it.
    this->charPhysicsEntity->SetUserData((int)entity->GetUniqueId());
    if (entity->HasAttr(Attr::Physics))
    {
        this->charPhysicsEntity->SetResourceName(entity->GetString(Attr::Physics));
    }
    // Resource, transform and radius are set before the character is attached to the level.
    // Resource and radius are optional attributes, and a missing one leaves the character's own
    // default.
    this->charPhysicsEntity->SetTransform(entity->GetTransform());
    if (entity->HasAttr(Attr::PhysicsRadius))
    {
        this->charPhysicsEntity->SetRadius(entity->GetFloat(Attr::PhysicsRadius));
    }
    level->AttachEntity(this->charPhysicsEntity);
    // Needs the new character, whose velocity it sets to zero. It also clears movement attributes
    // that may be left from earlier.
    this->Stop(false);
    const double now = Now();
    // Both smoothers start at the entity's present pose, so the first OnMoveAfter does not glide
    // in from an old position.
    this->smoothedPosition.Reset(now, 0.001f, this->positionGain, entity->GetTransform().pos_component());
    const float heading = Heading(entity->GetTransform().z_component());
    this->smoothedHeading.Reset(now, 0.001f, this->headingGain, heading);
    AbstractPhysicsProperty::EnablePhysics();
    // enabled again after a DisablePhysics: the probe belongs to the new character
    if (this->autoEvadeEnabled && this->autoEvade.isvalid() && 0 == this->autoEvade->GetProbe())
    {
        this->autoEvade->SetEntity(entity);
        this->autoEvade->ActivateProbe();
    }
}

void
ActorPhysicsProperty::DisablePhysics()
{
    z_assert(this->IsEnabled());
    // Must come before the character is released, because Stop writes to it. It also gives a
    // running path back to the navigation server.
    this->Stop(false);
    // the probe leaves with the character it excludes
    if (this->autoEvade.isvalid() && this->autoEvade->GetProbe() && CurrentPhysicsLevel())
    {
        this->autoEvade->DeactivateProbe();
    }
    // The character may no longer be in a level; it is then simply released. The pointer is
    // cleared in both cases, as the destructor requires.
    if (Physics::Level* level = this->charPhysicsEntity->GetLevel())
    {
        level->RemoveEntity(this->charPhysicsEntity);
    }
    this->charPhysicsEntity = 0;
    AbstractPhysicsProperty::DisablePhysics();
}

//------------------------------------------------------------------------------
void
ActorPhysicsProperty::SetAutoEvadeEnabled(bool b)
{
    // Acts on a change of the flag only, so calling twice with the same value neither starts a
    // second probe nor stops one twice.
    if (b && !this->autoEvadeEnabled)
    {
        if (!this->charPhysicsEntity.isvalid() || !this->autoEvade.isvalid())
        {
            return;
        }
        this->autoEvade->SetEntity(this->GetEntity());
        this->autoEvade->ActivateProbe();
    }
    else if (!b && this->autoEvadeEnabled)
    {
        if (this->autoEvade.isvalid() && this->autoEvade->GetProbe())
        {
            this->autoEvade->DeactivateProbe();
        }
    }
    this->autoEvadeEnabled = b;
}

void
ActorPhysicsProperty::SetProbeHeight(float h)
{
    z_assert_as(this->autoEvade.isvalid(), "autoEvade.isvalid()");
    // The height is kept even when no probe is running. A running one just needs an update to take
    // it over.
    this->autoEvade->SetProbeHeight(h);
    if (this->autoEvadeEnabled && this->autoEvade->GetProbe())
    {
        this->autoEvade->UpdateProbe();
    }
}

float
ActorPhysicsProperty::GetProbeHeight() const
{
    z_assert_as(this->autoEvade.isvalid(), "autoEvade.isvalid()");
    return this->autoEvade->GetProbeHeight();
}

void
ActorPhysicsProperty::SetProbeRadius(float r)
{
    z_assert_as(this->autoEvade.isvalid(), "autoEvade.isvalid()");
    this->autoEvade->SetProbeRadius(r);
    if (this->autoEvadeEnabled && this->autoEvade->GetProbe())
    {
        // Unlike the height, a new radius takes a fresh probe, so the running one is removed,
        // given its entity again and started anew.
        this->autoEvade->DeactivateProbe();
        this->autoEvade->SetEntity(this->GetEntity());
        this->autoEvade->ActivateProbe();
    }
}

float
ActorPhysicsProperty::GetProbeRadius() const
{
    z_assert_as(this->autoEvade.isvalid(), "autoEvade.isvalid()");
    return this->autoEvade->GetProbeRadius();
}

void
ActorPhysicsProperty::SetAvoidObstacles(bool b)
{
    z_assert_as(this->autoEvade.isvalid(), "autoEvade.isvalid()");
    this->autoEvade->SetAvoidObstacles(b);
}

//------------------------------------------------------------------------------
void
ActorPhysicsProperty::SendStop()
{
    // Sent as a message instead of calling Stop directly, so the other properties of the entity
    // learn of it too; the animation property changes to "Idle" on it. HandleMessage then calls
    // Stop here.
    Ptr<Message::MoveStop> msg = Message::MoveStop::Create();
    this->GetEntity()->SendSync(msg);
}

void
ActorPhysicsProperty::SendPathEndStop()
{
    // the follow step plans anew from the target's current place
    this->stopKeepsFollowing = true;
    this->SendStop();
    // SendSync has finished handling the message by now, so the flag covers exactly this one stop.
    this->stopKeepsFollowing = false;
}

// Ends the current movement and resets its bookkeeping; it needs a character. With keepFollowing
// the Following attribute is left as it is, so FollowStep can plan the next path after one has
// ended.
void
ActorPhysicsProperty::Stop(bool keepFollowing)
{
    Game::Entity* entity = this->GetEntity();
    if (this->gotoPath.isvalid())
    {
        if (Navigation::NavigationServer::HasInstance())
        {
            // The server is told before the pointer is dropped. Code that reads the path across a
            // stop must hold its own reference, as GotoStep does.
            Navigation::NavigationServer::Instance()->RemovePath(this->gotoPath);
        }
        this->gotoPath = 0;
    }
    this->charPhysicsEntity->SetDesiredVelocity(vector3(0.0f, 0.0f, 0.0f), 1.0f);
    entity->SetBool(Attr::Moving, false);
    if (!keepFollowing)
    {
        entity->SetBool(Attr::Following, false);
    }
    entity->SetVector3(Attr::VelocityVector, vector3(0.0f, 0.0f, 0.0f));
    // The next movement begins with evasion switched on again and with both timers at zero.
    this->stuck = false;
    this->evadeOffTime = 0.0;
    this->stuckTime = 0.0;
}

void
ActorPhysicsProperty::HandleSetTransform(const matrix44& m)
{
    this->charPhysicsEntity->SetTransform(m);
    const double now = Now();
    // A set transform is a jump, not a movement. Resetting the smoothers puts them at the new
    // place at once; otherwise OnMoveAfter would slide the actor there.
    this->smoothedPosition.Reset(now, 0.001f, this->positionGain, m.pos_component());
    this->smoothedHeading.Reset(now, 0.001f, this->headingGain, Heading(m.z_component()));
    Ptr<Message::UpdateTransform> update = Message::UpdateTransform::Create();
    // Sends the transform read back from the character, so the entity gets the pose that physics
    // actually holds.
    update->SetMatrix(this->charPhysicsEntity->GetTransform());
    this->GetEntity()->SendSync(update);
}

void
ActorPhysicsProperty::HandleMoveDirection(const vector3& dir, bool cameraRelative, float maxMovement)
{
    Game::Entity* entity = this->GetEntity();
    // Levelling comes after the camera rotation, because a tilted camera adds height to a flat
    // direction.
    vector3 d = Level(cameraRelative ? CameraRelative(dir) : dir);
    // A stuck actor goes without evasion for a while and walks straight along its direction, which
    // lets it leave a spot where steering keeps holding it.
    if (this->autoEvadeEnabled && !this->stuck && this->autoEvade.isvalid() && this->autoEvade->GetProbe())
    {
        // Steer may change d, hence the normalising below. When it returns false the actor stops
        // instead of setting off, and the stop also drops the path.
        if (!this->autoEvade->Steer(d, this->gotoPath.get_unsafe(), this->gotoIndex))
        {
            this->SendStop();
            return;
        }
        if (d.len() > 0.0000001f)
        {
            d.norm();
        }
    }
    // RelVelocity is a share of MaxVelocity: 0.5 and 6.0 give a speed of 3.0 along d.
    const vector3 velocity = d * (entity->GetFloat(Attr::RelVelocity) * entity->GetFloat(Attr::MaxVelocity));
    this->charPhysicsEntity->SetDesiredVelocity(velocity, maxMovement);
    // A zero direction sets a zero velocity but keeps the way the actor was looking.
    if (!IsZero(d))
    {
        vector3 l = d;
        l.norm();
        this->charPhysicsEntity->SetLookatDirection(l);
    }
    entity->SetBool(Attr::Moving, true);
}

void
ActorPhysicsProperty::HandleMoveGoto(const vector3& target, float distance, bool directPath, bool fromFollow)
{
    Game::Entity* entity = this->GetEntity();
    const vector3 s = entity->GetTransform().pos_component();
    Navigation::NavigationServer* nav =
        Navigation::NavigationServer::HasInstance() ? Navigation::NavigationServer::Instance() : 0;
    // The present path is kept if the map has not changed since it was last ordered and the new
    // target lies in nearly the same direction and close to the old one. The permitted shift is
    // 1/25 of the shorter distance: with 10 to go, a target moved by 0.2 is within the limit of
    // 0.4. The kept path still leads to its old target.
    bool needNewPath = true;
    if (this->gotoPath.isvalid() && nav && nav->GetMapChangeTime() < this->gotoTime)
    {
        const vector3 a = this->gotoPath->GetTarget() - s;
        const vector3 b = target - s;
        const float la = a.len();
        const float lb = b.len();
        if (la > 0.0f && lb > 0.0f && (a % b) / (la * lb) > 0.99f &&
            (this->gotoPath->GetTarget() - target).len() < ((la < lb) ? la : lb) / 25.0f)
        {
            needNewPath = false;
        }
    }
    if (needNewPath)
    {
        Ptr<Navigation::Path3D> newPath;
        if (nav)
        {
            // A requested path may still be searching when it is returned. GotoStep then waits
            // until it is completed.
            newPath = directPath ? nav->MakeDirectPath(s, target) : nav->RequestPath(s, target);
        }
        else
        {
            // without navigation every path is the straight line
            newPath = Navigation::Path3D::Create();
            newPath->Points().Append(s);
            newPath->Points().Append(target);
            newPath->SetTarget(target);
            newPath->SetCompleted(true);
            newPath->SetFound(true);
        }
        z_assert_as(newPath.isvalid(), "newPath.isvalid()");
        // A search that has already failed is handed back and the order ends in a stop, which also
        // ends following.
        if (newPath->IsCompleted() && !newPath->IsFound())
        {
            if (nav)
            {
                nav->RemovePath(newPath);
            }
            this->SendStop();
            return;
        }
        // Drops the old path, so it has to happen before the new one is stored. An order from
        // outside ends following; one from FollowStep does not.
        this->Stop(fromFollow);
        z_assert_as(!this->gotoPath.isvalid(), "!this->gotoPath.isvalid()");
        this->gotoPath = newPath;
        this->gotoIndex = 0;
        this->gotoMapChange = nav ? nav->GetMapChangeCount() : 0;
        // A straight path is marked so that GotoStep does not replace it with a searched one when
        // the map changes.
        this->gotoDirect = directPath || !nav;
    }
    // Renewed even when the path is kept, because FollowStep counts its one second wait from here.
    this->gotoTime = Now();
    // Smaller distances are raised to 0.1, so an order with 0.0 can still arrive.
    this->gotoArrivalDistance = (distance < 0.1f) ? 0.1f : distance;
    // Set after Stop, which has just cleared it. The first step is taken right away and does not
    // wait for the next OnMoveBefore.
    entity->SetBool(Attr::Moving, true);
    this->GotoStep();
}

void
ActorPhysicsProperty::HandleMoveFollow(int targetId, float distance)
{
    Game::Entity* entity = this->GetEntity();
    // The id is stored even if no such entity exists; Following is then not switched on by this
    // call.
    entity->SetInt(Attr::TargetEntityId, targetId);
    if (!Managers::EntityManager::HasInstance() ||
        !Managers::EntityManager::Instance()->HasEntityByUniqueId((unsigned int)targetId))
    {
        return;
    }
    z_assert_as(Managers::EntityManager::Instance()->GetEntityByUniqueId((unsigned int)targetId), "targetEntity");
    this->followDistance = distance;
    // Marks the actor as following and nothing more. The walking starts when OnMoveBefore reaches
    // FollowStep.
    entity->SetBool(Attr::Following, true);
}

//------------------------------------------------------------------------------
void
ActorPhysicsProperty::CheckStuck(const vector3& pos)
{
    const double frameTime = FrameTime();
    if (!this->stuck)
    {
        // Compares squares: 0.0001 means the actor moved less than 0.01 since the last check. With
        // frames of 0.2 the timer goes 0.2, 0.4, 0.6, and the third such check in a row declares
        // it stuck.
        if ((pos - this->lastPosition).lensquared() < 0.0001f)
        {
            this->stuckTime += frameTime;
            if (this->stuckTime > 0.5)
            {
                this->stuck = true;
                this->evadeOffTime = 0.0;
            }
        }
        else
        {
            this->stuckTime = 0.0;
        }
        this->lastPosition = pos;
    }
    else if (this->evadeOffTime > 0.5)
    {
        this->stuck = false;
        this->stuckTime = 0.0;
    }
    else
    {
        this->evadeOffTime += frameTime;
    }
}

void
ActorPhysicsProperty::AdvanceWayPoints(const vector3& pos)
{
    const Util::Array<vector3>& points = this->gotoPath->GetPoints();
    const int k = points.Size();
    // Stops at the last point at the latest, so gotoIndex remains a valid index for GotoStep.
    while (this->gotoIndex < k - 1)
    {
        const vector3& w = points[this->gotoIndex];
        // A negative product means the actor has gone past the point, seen along the segment that
        // leads to it. With the previous point at x = 0, the point at 4 and the actor at 5, it is
        // (4 - 5) * (4 - 0) = -4, so the point is skipped.
        if (this->gotoIndex > 0 && ((w - pos) % (w - points[this->gotoIndex - 1])) < 0.0f)
        {
            this->gotoIndex++;
            continue;
        }
        vector3 c = w;
        vector3 x = points[this->gotoIndex + 1];
        vector3 p = pos;
        // Heights count double in the comparison, so a point on another level seems farther away
        // than one beside the actor.
        c.y *= 2.0f;
        x.y *= 2.0f;
        p.y *= 2.0f;
        // The point stays the aim while it is nearer to the next point than the actor is, and
        // nearer to the actor than the next point is. With the point at 4, the next at 10 and the
        // actor at 2, the distances are 6, 8 and 2, so it stays. At 5 the actor is closer to the
        // next point and moves on to it.
        if ((c - x).len() < (p - x).len() && (p - x).len() >= (p - c).len())
        {
            break;
        }
        this->gotoIndex++;
    }
}

/**
    The old path's points stay valid for whoever still reads them. The
    actor stands until the new search completes; a path that is not found
    keeps it standing until the next map change or order.
*/
void
ActorPhysicsProperty::ReplanGotoPath(const vector3& pos)
{
    Navigation::NavigationServer* nav = Navigation::NavigationServer::Instance();
    Ptr<Navigation::Path3D> newPath = nav->RequestPath(pos, this->gotoPath->GetTarget());
    // The old path is removed after the new request, which still reads its target.
    nav->RemovePath(this->gotoPath);
    this->gotoPath = newPath;
    this->gotoIndex = 0;
    // Notes the map state this search belongs to, so the same change does not lead to another
    // search in the next step.
    this->gotoMapChange = nav->GetMapChangeCount();
    this->gotoTime = Now();
    this->charPhysicsEntity->SetDesiredVelocity(vector3(0.0f, 0.0f, 0.0f), 1.0f);
}

void
ActorPhysicsProperty::GotoStep()
{
    z_assert_as(this->gotoPath.isvalid(), "this->gotoPath.isvalid()");
    Navigation::NavigationServer* nav =
        Navigation::NavigationServer::HasInstance() ? Navigation::NavigationServer::Instance() : 0;
    const vector3 p = this->GetEntity()->GetTransform().pos_component();
    // Applies to completed, searched paths. The counter is compared for being different, so
    // several changes between two steps cause a single new search.
    if (nav && !this->gotoDirect && this->gotoPath->IsCompleted() &&
        nav->GetMapChangeCount() != this->gotoMapChange)
    {
        this->ReplanGotoPath(p);
        if (!this->gotoPath.isvalid())
        {
            return;
        }
    }
    // keeps the path alive while a stop drops it
    Ptr<Navigation::Path3D> path = this->gotoPath;
    if (!path->IsCompleted())
    {
        // a running search is planned again on every change of the map
        if (nav)
        {
            // Without this a search that has just finished would count as out of date and be
            // requested again.
            this->gotoMapChange = nav->GetMapChangeCount();
        }
        return;
    }
    if (!path->IsFound())
    {
        return;
    }
    const Util::Array<vector3>& points = path->GetPoints();
    const int k = points.Size();
    // A path can be found and still have no points. It ends here, before points[k - 1] is read.
    if (0 == k)
    {
        this->SendPathEndStop();
        return;
    }
    // Called once per step and outside the loop, so skipping several points does not add the frame
    // time more than once.
    this->CheckStuck(p);
    // Goes round again after a point has been reached and leaves through a stop or a
    // MoveDirection. It ends because gotoIndex grows with each round up to the last point, where
    // every way out returns.
    for (;;)
    {
        this->AdvanceWayPoints(p);
        const vector3& last = points[k - 1];
        vector3 d = points[this->gotoIndex] - p;
        d.y = 0.0f;
        // The flat distance is taken before d is normalised; it is needed below for the arrival
        // tests and as the movement limit.
        const float h = d.len();
        d.norm();

        // Being close to the end is not enough if the path still makes a detour, for example
        // around a wall. With an arrival distance of 1.0 and the actor 0.8 from the end, a
        // remaining point 3.0 away from the end keeps it walking.
        if (this->gotoArrivalDistance > (last - p).len())
        {
            bool allNear = true;
            for (int i = this->gotoIndex; i < k && allNear; i++)
            {
                allNear = (points[i] - last).len() <= this->gotoArrivalDistance;
            }
            if (allNear)
            {
                this->SendPathEndStop();
                return;
            }
        }
        // At the last point the flat distance alone decides, so a difference in height cannot keep
        // the actor from arriving.
        if (this->gotoIndex == k - 1)
        {
            if (h < this->gotoArrivalDistance)
            {
                this->SendPathEndStop();
                return;
            }
        }
        else if (this->wayPointSwitchDistance > h)
        {
            this->gotoIndex++;
            continue;
        }
        // The actor stands exactly on the point, so there is no direction to send and the path
        // ends.
        if (d.len() <= 0.0000001f)
        {
            this->SendPathEndStop();
            return;
        }
        Ptr<Message::MoveDirection> msg = Message::MoveDirection::Create();
        msg->SetDirection(d);
        msg->SetCameraRelative(false);
        // The flat distance to the point is passed as the movement limit, which
        // HandleMoveDirection hands to the character with the velocity.
        msg->SetMaxMovement(h);
        this->GetEntity()->SendSync(msg);
        return;
    }
}

void
ActorPhysicsProperty::FollowStep()
{
    Game::Entity* entity = this->GetEntity();
    z_assert_as(entity->GetBool(Attr::Following), "this->GetEntity()->GetBool(Attr::Following)");
    // Limits following to one decision per second after the last order or new plan: with gotoTime
    // at 12.0, nothing happens before 13.0.
    if (Now() < this->gotoTime + 1.0)
    {
        return;
    }
    const unsigned int targetId = (unsigned int)entity->GetInt(Attr::TargetEntityId);
    if (!Managers::EntityManager::HasInstance() || !Managers::EntityManager::Instance()->HasEntityByUniqueId(targetId))
    {
        this->SendStop();
        return;
    }
    Game::Entity* target = Managers::EntityManager::Instance()->GetEntityByUniqueId(targetId);
    z_assert_as(target, "targetEntity");
    const vector3 q = target->GetTransform().pos_component();
    vector3 d = q - entity->GetTransform().pos_component();
    d.y = 0.0f;
    // Close enough on the ground plane. SendStop clears Following too, so the actor stays here
    // until it gets another MoveFollow.
    if (this->followDistance > d.len())
    {
        this->SendStop();
        // The character is tested again because handlers of the stop message have run in between.
        // The actor then turns towards its target.
        if (d.len() > 0.0f && this->charPhysicsEntity.isvalid())
        {
            d.norm();
            this->charPhysicsEntity->SetLookatDirection(d);
        }
        return;
    }
    if (this->gotoPath.isvalid())
    {
        // The path still ends close enough to where the target is now, so it is kept.
        if ((this->gotoPath->GetTarget() - q).len() <= this->gotoArrivalDistance)
        {
            return;
        }
        // A search that is still running gets the new target, which avoids dropping it and
        // starting from the beginning each time.
        if (!this->gotoPath->IsCompleted() && Navigation::NavigationServer::HasInstance())
        {
            Navigation::NavigationServer::Instance()->UpdatePathTarget(this->gotoPath, q);
            return;
        }
    }
    // The last argument keeps Following set when HandleMoveGoto stops the old movement; 0.5 is the
    // arrival distance for follow paths.
    this->HandleMoveGoto(q, 0.5f, false, true);
}

//------------------------------------------------------------------------------
void
ActorPhysicsProperty::OnMoveBefore()
{
    if (!this->IsEnabled())
    {
        return;
    }
    if (this->gotoPath.isvalid())
    {
        this->GotoStep();
    }
    // the goto step may have ended the movement, following included
    if (this->IsEnabled() && this->GetEntity()->GetBool(Attr::Following))
    {
        this->FollowStep();
    }
}

void
ActorPhysicsProperty::OnMoveAfter()
{
    if (this->IsEnabled())
    {
        Game::Entity* entity = this->GetEntity();
        const matrix44 m = this->charPhysicsEntity->GetTransform();
        const vector3 v = this->charPhysicsEntity->GetVelocity();
        const double now = Now();
        // The character's pose is the goal, and the smoothed state is what the entity and its
        // graphics get to see.
        this->smoothedPosition.SetGoal(m.pos_component());
        this->smoothedHeading.SetGoal(Heading(m.z_component()));
        // A settled actor sends nothing: within 0.001 in both position and heading, no
        // UpdateTransform goes out.
        if ((this->smoothedPosition.GetState() - this->smoothedPosition.GetGoal()).len() > 0.001f ||
            z_fabs(this->smoothedHeading.GetGoal() - this->smoothedHeading.GetState()) > 0.001f)
        {
            this->smoothedPosition.Update(now);
            this->smoothedHeading.Update(now);
            const float h = this->smoothedHeading.GetState();
            const float c = z_cos(h);
            const float s = z_sin(h);
            const vector3& pos = this->smoothedPosition.GetState();
            // An upright matrix built from the heading alone, so any tilt of the character is left
            // out. Heading 0 gives no rotation, and pi/2 turns the z axis to (1, 0, 0), matching
            // Heading.
            const matrix44 t(c, 0.0f, -s, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, s, 0.0f, c, 0.0f, pos.x, pos.y, pos.z, 1.0f);
            Ptr<Message::UpdateTransform> update = Message::UpdateTransform::Create();
            update->SetMatrix(t);
            entity->SendSync(update);
            entity->SetVector3(Attr::VelocityVector, v);
        }
        else
        {
            // The clocks of the smoothers keep up during a rest, so the next Update does not take
            // the whole pause as one long time step.
            this->smoothedPosition.SetTime(now);
            this->smoothedHeading.SetTime(now);
        }
    }
    if (this->autoEvadeEnabled && this->autoEvade.isvalid())
    {
        this->autoEvade->UpdateProbe();
    }
}

void
ActorPhysicsProperty::OnLoseActivity()
{
    if (this->IsEnabled())
    {
        // Halts the character but leaves the path and the Moving and Following attributes alone,
        // so later steps can carry on with the order.
        this->charPhysicsEntity->SetDesiredVelocity(vector3(0.0f, 0.0f, 0.0f), 1.0f);
    }
}

void
ActorPhysicsProperty::OnRenderDebug()
{
    if (!Managers::DebugManager::HasInstance() || 0 == (Managers::DebugManager::Instance()->GetFlags() & 0x10) ||
        !this->gotoPath.isvalid() || !zGfxServer2::HasInstance())
    {
        return;
    }
    const Util::Array<vector3>& points = this->gotoPath->GetPoints();
    zGfxServer2* gfx = zGfxServer2::Instance();
    gfx->BeginShapes();
    for (IndexT i = 0; i < points.Size(); i++)
    {
        matrix44 m;
        // Scaled first and moved afterwards; the other way round the position would shrink too.
        // The boxes and the line are raised by 0.1 to stand clear of the ground.
        m.scale(vector3(0.1f, 0.1f, 0.1f));
        m.translate(points[i] + vector3(0.0f, 0.1f, 0.0f));
        vector4 color(1.0f, 0.0f, 0.0f, 0.5f);
        // Red is for points still ahead, yellow for the one being walked to, and a faint green for
        // those already passed.
        if (i == this->gotoIndex)
        {
            color.set(1.0f, 1.0f, 0.0f, 0.5f);
        }
        else if (i < this->gotoIndex)
        {
            color.set(0.0f, 1.0f, 0.0f, 0.1f);
        }
        gfx->DrawShape(zGfxServer2::Box, m, color);
    }
    // A line needs two points; n points make n - 1 segments. The strip is passed as plain floats,
    // three per point.
    if (points.Size() > 1)
    {
        Util::Array<vector3> strip;
        for (IndexT i = 0; i < points.Size(); i++)
        {
            strip.Append(points[i] + vector3(0.0f, 0.1f, 0.0f));
        }
        gfx->DrawShapePrimitives(zGfxServer2::LineStrip, strip.Size() - 1, &strip[0].x, 3, matrix44(),
                                 vector4(1.0f, 1.0f, 0.0f, 1.0f));
    }
    gfx->EndShapes();
}
} // namespace Properties
