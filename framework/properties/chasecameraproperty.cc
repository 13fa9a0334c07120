//------------------------------------------------------------------------------
//  chasecameraproperty.cc
//------------------------------------------------------------------------------
#include "framework/properties/chasecameraproperty.h"
#include "framework/game/entity.h"
#include "framework/game/time/timesource.h"
#include "framework/graphics/cameraentity.h"
#include "framework/managers/categorymanager.h"
#include "framework/managers/focusmanager.h"
#include "framework/message/cameramessages.h"
#include "framework/message/entitymessages.h"
#include "framework/physics/entity.h"
#include "framework/physics/filterset.h"
#include "framework/physics/server.h"
#include "framework/physics/shape.h"
#include "framework/properties/inputproperty.h"
#include "framework/properties/transformableproperty.h"

namespace Attr
{
// Holds two cameras on top of CameraProperty. The chase camera turns messages into two angles and
// a distance; in OnRender it derives a goal position from them, pulls it in where rays hit
// something, and lets two feedback loops, one for the position and one for the look-at point,
// follow the goals on the input clock. The loops must be seeded by a Reset before they are
// updated, which happens on gaining the focus or while the camera is still at the origin. The
// cutscene camera turns commands into animation messages to its own entity and copies the entity's
// transform to the graphics camera.
const AttributeDefinition CameraDistance("CameraDistance", ReadOnly, 7.0f);
const AttributeDefinition CameraMinDistance("CameraMinDistance", ReadOnly, 1.5f);
const AttributeDefinition CameraMaxDistance("CameraMaxDistance", ReadOnly, 15.0f);
const AttributeDefinition CameraDistanceStep("CameraDistanceStep", ReadOnly, 1.0f);
const AttributeDefinition CameraOffset("CameraOffset", ReadOnly, vector3(0.0f, 1.5f, 0.0f));
// Both stops are in degrees and are converted where they are used, unlike CameraDefaultTheta,
// which is in radians.
const AttributeDefinition CameraLowStop("CameraLowStop", ReadOnly, -30.0f);
const AttributeDefinition CameraHighStop("CameraHighStop", ReadOnly, 30.0f);
// Radians per unit of orbit input and unit of frame time.
const AttributeDefinition CameraAngularVelocity("CameraAngularVelocity", ReadOnly, 6.0f);
const AttributeDefinition CameraLinearGain("CameraLinearGain", ReadOnly, -10.0f);
const AttributeDefinition CameraAngularGain("CameraAngularGain", ReadOnly, -15.0f);
// In radians, about -20 degrees, and so inside the default stops of -30 and 30.
const AttributeDefinition CameraDefaultTheta("CameraDefaultTheta", ReadOnly, -0.34906587f);
} // namespace Attr

namespace Properties
{
FoundationImplementClass(Properties::ChaseCameraProperty, Properties::CameraProperty);
FoundationImplementClass(Properties::CutsceneCameraProperty, Properties::CameraProperty);

namespace
{
// Passed to both loops at each Reset, so that position and look-at point advance with the same
// step.
const float LoopStepSize = 0.0001f;
/// how far the collide rays start beside the line of sight
const float RayOffset = 0.25f;

double
InputTime()
{
    // Without an input clock the time stands at 0, so the loops see no time pass.
    return Game::InputTimeSource::HasInstance() ? Game::InputTimeSource::Instance()->GetTime() : 0.0;
}

/// the input clock's frame time; 0 while it is paused
float
InputFrameTime()
{
    // A frame time of 0 makes orbit messages without effect during a pause, since
    // HandleCameraOrbit multiplies by it.
    if (!Game::InputTimeSource::HasInstance() || Game::InputTimeSource::Instance()->IsPaused())
    {
        return 0.0f;
    }
    return (float)Game::InputTimeSource::Instance()->GetFrameTime();
}
} // namespace

//------------------------------------------------------------------------------
void
ChaseCameraProperty::SetupCategoryAttrs()
{
    CameraProperty::SetupCategoryAttrs();
    Managers::CategoryManager* cm = Managers::CategoryManager::Instance();
    // The methods below read these attributes without testing that they exist, so one that is read
    // there has to be in this list as well.
    for (const Attr::AttributeDefinition* d :
         { &Attr::CameraDistance, &Attr::CameraMinDistance, &Attr::CameraMaxDistance, &Attr::CameraDistanceStep,
           &Attr::CameraOffset, &Attr::CameraLowStop, &Attr::CameraHighStop, &Attr::CameraAngularVelocity,
           &Attr::CameraLinearGain, &Attr::CameraAngularGain, &Attr::CameraDefaultTheta })
    {
        cm->AddCategoryAttr(*d);
    }
}

void
ChaseCameraProperty::OnActivate()
{
    CameraProperty::OnActivate();
    // Gives the angles and the distance their values before the first message or frame can use
    // them.
    this->HandleCameraReset();
}

void
ChaseCameraProperty::SetupAcceptedMessages()
{
    this->RegisterMessage(Message::CameraOrbit::Id);
    this->RegisterMessage(Message::CameraReset::Id);
    this->RegisterMessage(Message::CameraDistance::Id);
    CameraProperty::SetupAcceptedMessages();
}

void
ChaseCameraProperty::HandleMessage(Message::Msg* msg)
{
    z_assert(msg);
    // Unlike SimpleCameraProperty, this class handles its messages without camera focus too; the
    // angles and the distance then show once the focus arrives.
    if (msg->CheckId(Message::CameraOrbit::Id))
    {
        const Message::CameraOrbit* orbit = static_cast<Message::CameraOrbit*>(msg);
        this->HandleCameraOrbit(orbit->GetHorizontalRotation(), orbit->GetVerticalRotation());
    }
    else if (msg->CheckId(Message::CameraReset::Id))
    {
        this->HandleCameraReset();
    }
    else if (msg->CheckId(Message::CameraDistance::Id))
    {
        this->HandleCameraDistanceChange(static_cast<Message::CameraDistance*>(msg)->GetRelDistanceChange());
    }
    else
    {
        CameraProperty::HandleMessage(msg);
    }
}

void
ChaseCameraProperty::OnRender()
{
    // UpdateCamera asserts that there is a camera, so both conditions are tested here.
    if (this->IsCameraFocusEntity() && GetGraphicsCamera())
    {
        this->UpdateCamera();
    }
    // Comes last, so that the shake is added to the new transform of this frame.
    CameraProperty::OnRender();
}

void
ChaseCameraProperty::OnObtainFocus()
{
    Graphics::CameraEntity* camera = GetGraphicsCamera();
    if (camera)
    {
        const matrix44& m = camera->GetTransform();
        const double now = InputTime();
        const Game::Entity* e = this->GetEntity();
        // Starting from where the camera is now makes the view glide over from the previous camera
        // instead of jumping.
        this->cameraPos.Reset(now, LoopStepSize, e->GetFloat(Attr::CameraLinearGain), m.pos_component());
        // The camera looks along its negative z axis, so this is a point 10 units ahead of it:
        // from (0, 2, 5) with unrotated axes it is (0, 2, -5).
        this->cameraLookat.Reset(now, LoopStepSize, e->GetFloat(Attr::CameraAngularGain),
                                 m.pos_component() - m.z_component() * 10.0f);
    }
    // Also called without a camera, as the attribute has to follow the focus in any case.
    CameraProperty::OnObtainFocus();
}

//------------------------------------------------------------------------------
void
ChaseCameraProperty::HandleCameraReset()
{
    const Game::Entity* e = this->GetEntity();
    // polar2 takes the heading of the z axis: rho 0 along +z, growing towards +x
    this->cameraAngles.Set(e->GetTransform().z_component());
    // Set has just derived theta from the slope of the entity's z axis, so the default must be
    // assigned after it. The loops are not reset, and the camera glides to the new pose.
    this->cameraAngles.theta = e->GetFloat(Attr::CameraDefaultTheta);
    this->cameraDistance = e->GetFloat(Attr::CameraDistance);
}

void
ChaseCameraProperty::HandleCameraOrbit(float horizontal, float vertical)
{
    const Game::Entity* e = this->GetEntity();
    const float frameTime = InputFrameTime();
    const float velocity = e->GetFloat(Attr::CameraAngularVelocity);
    // With an input of 1, the default velocity of 6 and a frame time of 0.02, the angle grows by
    // 0.12 radians. rho needs no wrapping, as it is only used as a rotation angle.
    this->cameraAngles.rho += horizontal * velocity * frameTime;
    this->cameraAngles.theta += vertical * velocity * frameTime;
    // With the default stops the line of sight stays well away from the vertical, where the world
    // up vector used in UpdateCamera could no longer define a side axis.
    this->cameraAngles.theta = z_clamp(this->cameraAngles.theta, z_deg2rad(e->GetFloat(Attr::CameraLowStop)),
                                       z_deg2rad(e->GetFloat(Attr::CameraHighStop)));
}

void
ChaseCameraProperty::HandleCameraDistanceChange(float change)
{
    const Game::Entity* e = this->GetEntity();
    // The change counts in steps. From 7 with a step of 1, a change of 2 gives 9, while a change
    // of 10 would give 17 and is held at 15.
    this->cameraDistance = z_clamp(this->cameraDistance + change * e->GetFloat(Attr::CameraDistanceStep),
                                   e->GetFloat(Attr::CameraMinDistance), e->GetFloat(Attr::CameraMaxDistance));
}

vector3
ChaseCameraProperty::GetLookatPoint() const
{
    const Game::Entity* e = this->GetEntity();
    const matrix44& t = e->GetTransform();
    const vector3& offset = e->GetVector3(Attr::CameraOffset);
    // The offset is measured along the entity's own axes and so turns with it; the default is 1.5
    // units along its up axis.
    return t.pos_component() + t.x_component() * offset.x + t.y_component() * offset.y + t.z_component() * offset.z;
}

void
ChaseCameraProperty::UpdateCamera()
{
    Graphics::CameraEntity* camera = GetGraphicsCamera();
    z_assert2(camera != 0, "camera != 0");
    const Game::Entity* e = this->GetEntity();

    const vector3 lookat = this->GetLookatPoint();
    matrix44 m;
    // The order is fixed: pitch about x first, then heading about y, then the move to the look-at
    // point. With the heading first, the pitch would tilt about the world x axis whatever the
    // heading.
    m.rotate_x(this->cameraAngles.theta);
    m.rotate_y(this->cameraAngles.rho);
    m.translate(lookat);
    // The camera stands on the positive z side and looks back along negative z. With rho 0, theta
    // -0.349 and distance 7, it is about 2.39 above the look-at point and 6.58 along +z.
    vector3 goal = lookat + m.z_component() * this->cameraDistance;
    // Done before the loops get the goal, so that a distance shortened by an obstacle is
    // approached smoothly as well.
    goal = this->DoCollideCheck(lookat, goal);

    const double now = InputTime();
    // A camera exactly at the origin counts as not placed yet: the loops then start at their
    // goals, and the view does not fly in from the origin.
    if (camera->GetTransform().pos_component() == vector3(0.0f, 0.0f, 0.0f))
    {
        this->cameraPos.Reset(now, LoopStepSize, e->GetFloat(Attr::CameraLinearGain), goal);
        this->cameraLookat.Reset(now, LoopStepSize, e->GetFloat(Attr::CameraAngularGain), lookat);
    }
    // The goals are set before the updates, and both loops get the same time, so position and
    // look-at point belong to the same moment.
    this->cameraPos.SetGoal(goal);
    this->cameraLookat.SetGoal(lookat);
    this->cameraPos.Update(now);
    this->cameraLookat.Update(now);

    matrix44 view;
    // The position has to be in the matrix before lookatRh, which turns it from there towards the
    // target. The world up vector keeps the horizon level.
    view.set_translation(this->cameraPos.GetState());
    view.lookatRh(this->cameraLookat.GetState(), vector3(0.0f, 1.0f, 0.0f));
    camera->SetTransform(view);
}

vector3
ChaseCameraProperty::DoCollideCheck(const vector3& from, const vector3& to)
{
    // Without a physics level there is nothing to hit, and the wanted position stands.
    if (!Physics::Server::HasInstance() || 0 == Physics::Server::Instance()->GetLevel())
    {
        return to;
    }
    const vector3 up(0.0f, 1.0f, 0.0f);
    // Built only for its x axis, which is at right angles to the line of sight and gives the
    // offset for the two side rays.
    matrix44 m;
    m.set_translation(from);
    m.lookatRh(to, up);
    const vector3 side = m.x_component();

    Physics::FilterSet excludeSet;
    AbstractPhysicsProperty* physProperty =
        static_cast<AbstractPhysicsProperty*>(this->GetEntity()->FindProperty(AbstractPhysicsProperty::RTTI));
    if (physProperty && physProperty->IsEnabled())
    {
        // The rays start close to the entity, so its own body is left out; a hit on it would pull
        // the camera right up to the look-at point.
        if (physProperty->GetPhysicsEntity())
        {
            excludeSet.AddEntityId(physProperty->GetPhysicsEntity()->GetUniqueId());
        }
        excludeSet.SetCategoryMask(Physics::Shape::Environment);
    }

    // Keeps its full length for the ray checks. That length is also the starting value of
    // distance, and so the result when nothing is hit.
    const vector3 dir = to - from;
    float distance = dir.len();
    // Four parallel rays in a cross around the line of sight also find obstacles that pass just
    // beside it, which leaves the camera some room.
    const vector3 starts[4] = { from + up * RayOffset, from - up * RayOffset, from + side * RayOffset,
                                from - side * RayOffset };
    Physics::Server* physics = Physics::Server::Instance();
    for (const vector3& start : starts)
    {
        physics->RayCheck(start, dir, excludeSet, true);
        // Read in full before the next ray is cast, as the contacts are held by the physics server
        // and not by this method.
        const Util::Array<Physics::ContactPoint>& contacts = physics->GetContactPoints();
        for (IndexT i = 0; i < contacts.Size(); i++)
        {
            // Measured from the centre point and not from the offset start: a hit 3 units along a
            // ray counts as about 3.01. The nearest contact of the four rays wins, whatever order
            // they come in.
            const float d = (contacts[i].position - from).len();
            if (d < distance)
            {
                distance = d;
            }
        }
    }
    vector3 n = dir;
    n.norm();
    // The result stays on the centre line. It may be nearer than CameraMinDistance, because that
    // limit applies to the wanted distance only.
    return from + n * distance;
}

//------------------------------------------------------------------------------
void
CutsceneCameraProperty::SetupCallbacks()
{
    this->GetEntity()->RegisterPropertyCallback(this, Game::Entity::BeginFrame);
    // The base registers the Render callback; without it OnRender, and with it shake and listener,
    // would not run.
    CameraProperty::SetupCallbacks();
}

void
CutsceneCameraProperty::OnBeginFrame()
{
}

void
CutsceneCameraProperty::OnActivate()
{
    CameraProperty::OnActivate();
    // Keeps an animation from running on activation; it starts with a Play or Rewind command.
    this->GetEntity()->SendSync(Message::AnimStop::Create());
}

void
CutsceneCameraProperty::SetupAcceptedMessages()
{
    this->RegisterMessage(Message::UpdateTransform::Id);
    this->RegisterMessage(Message::CutsceneControl::Id);
    CameraProperty::SetupAcceptedMessages();
}

void
CutsceneCameraProperty::HandleMessage(Message::Msg* msg)
{
    z_assert(msg);
    if (msg->CheckId(Message::CutsceneControl::Id))
    {
        // Pause stops the animation, and Rewind also plays it again from the start. A command not
        // listed here is ignored and does not reach the base.
        switch (static_cast<Message::CutsceneControl*>(msg)->GetCommand())
        {
            case Message::CutsceneControl::Play: this->OnCutsceneStart(); break;
            case Message::CutsceneControl::Pause: this->OnCutsceneStop(); break;
            case Message::CutsceneControl::Rewind: this->OnCutsceneRestart(); break;
            default: break;
        }
    }
    else if (msg->CheckId(Message::UpdateTransform::Id))
    {
        // Reads the entity's transform and not the matrix in the message, so the entity must
        // already have been moved when this message arrives here.
        this->ApplyCameraTransform(this->GetEntity()->GetTransform());
    }
    else
    {
        CameraProperty::HandleMessage(msg);
    }
}

void
CutsceneCameraProperty::OnCutsceneStart()
{
    Game::Entity* e = this->GetEntity();
    // The rewind comes before the play, so each start runs from the beginning, also after a Pause.
    e->SendSync(Message::AnimRewind::Create());
    e->SendSync(Message::AnimPlay::Create());
    // Without a focus manager the animation plays all the same; only the switch of view is left
    // out.
    if (!Managers::FocusManager::HasInstance())
    {
        return;
    }
    // the command may come from a remote tool: an entity without input
    // property takes the camera focus only, where the focus manager would stop
    if (e->FindProperty(InputProperty::RTTI))
    {
        Managers::FocusManager::Instance()->SetFocusEntity(e);
    }
    else
    {
        Managers::FocusManager::Instance()->SetCameraFocusEntity(e);
    }
}

void
CutsceneCameraProperty::OnCutsceneStop()
{
    this->GetEntity()->SendSync(Message::AnimStop::Create());
}

void
CutsceneCameraProperty::OnCutsceneRestart()
{
    // Goes through the whole start, so a restart also takes the focus again if another entity got
    // it in the meantime.
    this->OnCutsceneStart();
}

void
CutsceneCameraProperty::ApplyCameraTransform(const matrix44& m)
{
    // An animation may go on while another camera has the focus, and it must not move that
    // camera's view.
    if (!this->IsCameraFocusEntity())
    {
        return;
    }
    Graphics::CameraEntity* camera = GetGraphicsCamera();
    if (camera)
    {
        // Happens when a message arrives and not in each frame; the inherited OnRender then works
        // on the transform set here.
        camera->SetTransform(m);
    }
}
} // namespace Properties
