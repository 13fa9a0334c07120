//------------------------------------------------------------------------------
//  cameraproperty.cc
//------------------------------------------------------------------------------
#include "framework/properties/cameraproperty.h"
#include "framework/audio/audioserver.h"
#include "framework/game/entity.h"
#include "framework/graphics/cameraentity.h"
#include "framework/graphics/level.h"
#include "framework/graphics/server.h"
#include "framework/input2/inputserver.h"
#include "framework/input2/keyboard.h"
#include "framework/input2/mouse.h"
#include "framework/managers/categorymanager.h"
#include "framework/managers/enventitymanager.h"
#include "framework/managers/focusmanager.h"
#include "framework/managers/worldservices.h"
#include "framework/message/cameramessages.h"
#include "framework/message/entitymessages.h"
#include "framework/message/movemessages.h"
#include "framework/util/gfxlevel.h"

namespace Attr
{
// Moves the graphics camera of the current level from the entity that holds the camera focus.
// Focus has two sides here: the focus manager's pointer decides who may drive the camera, while
// the "CameraFocus" attribute records the claim used at start and deactivation. In a frame, a
// subclass first writes its own camera transform and then calls CameraProperty::OnRender, which
// adds the shake and passes positions on to sound, post effects and graphics. SimpleCameraProperty
// stands apart: it turns and moves the camera's current transform and places the listener itself.
const AttributeDefinition CameraFocus("CameraFocus", ReadWrite, true);
const AttributeDefinition VideoCameraCenterOfInterest("VideoCameraCenterOfInterest", ReadOnly, vector3(0.0f, 0.0f, 0.0f));
const AttributeDefinition VideoCameraDefaultUpVec("VideoCameraDefaultUpVec", ReadOnly, vector3(0.0f, 1.0f, 0.0f));
} // namespace Attr

namespace Properties
{
FoundationImplementClass(Properties::CameraProperty, Game::Property);
FoundationImplementClass(Properties::VideoCameraProperty, Properties::CameraProperty);
FoundationImplementClass(Properties::SimpleCameraProperty, Properties::CameraProperty);
FoundationImplementClass(Properties::RemoteCameraProperty, Properties::CameraProperty);

namespace
{
Managers::FocusManager*
Focus()
{
    // Null without a focus manager; the callers test for it, so a camera entity can start and stop
    // in a program that has none.
    return Managers::FocusManager::HasInstance() ? Managers::FocusManager::Instance() : 0;
}
} // namespace

//------------------------------------------------------------------------------
CameraProperty::CameraProperty()
{
    // The limit along z is half of that along x and y.
    this->cameraShakeMixer.SetMaxDisplacement(vector3(0.5f, 0.5f, 0.25f));
    this->cameraShakeMixer.SetMaxRotation(vector3(5.0f, 5.0f, 5.0f));
}

int
CameraProperty::GetActiveEntityPools() const
{
    return Game::Entity::LivePool;
}

void
CameraProperty::SetupCategoryAttrs()
{
    Game::Property::SetupCategoryAttrs();
    Managers::CategoryManager::Instance()->AddCategoryAttr(Attr::CameraFocus);
}

void
CameraProperty::SetupCallbacks()
{
    // This registration is what gets OnRender called, so a subclass that overrides SetupCallbacks
    // has to call this one too.
    this->GetEntity()->RegisterPropertyCallback(this, Game::Entity::Render);
}

void
CameraProperty::OnStart()
{
    Game::Property::OnStart();
    // Goes by the attribute, as the manager does not know this entity yet. Since the attribute
    // defaults to true, a camera started later claims the focus from an earlier one unless its own
    // value is false.
    if (this->HasFocus() && Focus())
    {
        Focus()->SetCameraFocusEntity(this->GetEntity());
    }
}

void
CameraProperty::OnDeactivate()
{
    // Relies on OnLoseFocus having set the attribute to false in an entity that lost the focus;
    // otherwise this would clear the focus of the camera that took over.
    if (this->HasFocus() && Focus())
    {
        Focus()->SetCameraFocusEntity(0);
    }
    Game::Property::OnDeactivate();
}

void
CameraProperty::OnObtainFocus()
{
    // An entity without the attribute can still be the manager's camera focus; it then renders as
    // usual, but HasFocus stays false for it.
    if (this->GetEntity()->HasAttr(Attr::CameraFocus))
    {
        this->GetEntity()->SetBool(Attr::CameraFocus, true);
    }
}

void
CameraProperty::OnLoseFocus()
{
    if (this->GetEntity()->HasAttr(Attr::CameraFocus))
    {
        this->GetEntity()->SetBool(Attr::CameraFocus, false);
    }
}

bool
CameraProperty::HasFocus() const
{
    const Game::Entity* e = this->GetEntity();
    // The order matters: the value is read only once the attribute is known to exist.
    return e->HasAttr(Attr::CameraFocus) && e->GetBool(Attr::CameraFocus);
}

bool
CameraProperty::IsCameraFocusEntity() const
{
    // Compares with the manager's pointer and not with the attribute, so at most one entity passes
    // this test at a time.
    return Focus() && Focus()->GetCameraFocusEntity() == this->GetEntity();
}

bool
CameraProperty::IsInputFocusEntity() const
{
    // Input focus and camera focus are independent: VideoCameraProperty steers by the first and
    // shows its view by the second.
    return Focus() && Focus()->GetInputFocusEntity() == this->GetEntity();
}

Graphics::CameraEntity*
CameraProperty::GetGraphicsCamera()
{
    // Looked up on each call and not kept, so no stale pointer survives a change of level. Callers
    // must test for null.
    Graphics::Level* level = Util::GfxLevel::Get();
    return level ? level->GetCamera() : 0;
}

void
CameraProperty::SetListenerTransform(const matrix44& m, const vector3& position)
{
    if (!Audio::AudioServer::HasInstance() || !Audio::AudioServer::Instance()->IsOpen())
    {
        return;
    }
    Audio::Listener* listener = Audio::AudioServer::Instance()->GetListener();
    z_assert(listener);
    // Only the translation is replaced. With a camera 7 units behind its entity, directions follow
    // the camera's axes while distances count from the entity.
    matrix44 t = m;
    t.set_translation(position);
    listener->SetTransform(t);
}

//------------------------------------------------------------------------------
void
CameraProperty::OnRender()
{
    if (!this->IsCameraFocusEntity())
    {
        return;
    }
    Graphics::CameraEntity* camera = GetGraphicsCamera();
    if (0 == camera)
    {
        return;
    }
    // The mixer starts from the transform the camera has now. A subclass must therefore write its
    // unshaken transform first; if it did not, the shaken result of the last frame would be the
    // new starting point.
    this->cameraShakeMixer.SetTransform(camera->GetTransform());
    this->cameraShakeMixer.Update();
    const matrix44& shaken = this->cameraShakeMixer.GetShakenTransform();
    // With tolerance 0 the smallest difference counts; without a shake the camera is left
    // untouched.
    if (!shaken.isequal(camera->GetTransform(), 0.0f))
    {
        camera->SetTransform(shaken);
    }
    // From here on the entity's position counts, not the camera's, so the services react to where
    // the entity is even if the camera hangs far behind it.
    const vector3 position = this->GetEntity()->GetTransform().pos_component();
    SetListenerTransform(shaken, position);
    // Called without an instance check, unlike the graphics server below: the world services must
    // exist while a focused camera renders.
    Managers::WorldServices::Instance()->SetPostEffectsPosition(position);
    if (Graphics::Server::HasInstance())
    {
        Graphics::Server::Instance()->SetPointOfInterest(position);
    }
}

//------------------------------------------------------------------------------
void
VideoCameraProperty::SetupCategoryAttrs()
{
    CameraProperty::SetupCategoryAttrs();
    Managers::CategoryManager::Instance()->AddCategoryAttr(Attr::VideoCameraCenterOfInterest);
    Managers::CategoryManager::Instance()->AddCategoryAttr(Attr::VideoCameraDefaultUpVec);
}

void
VideoCameraProperty::OnActivate()
{
    CameraProperty::OnActivate();
    Game::Entity* e = this->GetEntity();
    // If one of the two attributes is missing, the control keeps its own default for that value.
    this->camControl.SetDefaultEyePos(e->GetTransform().pos_component());
    if (e->HasAttr(Attr::VideoCameraDefaultUpVec))
    {
        this->camControl.SetDefaultUpVec(e->GetVector3(Attr::VideoCameraDefaultUpVec));
    }
    if (e->HasAttr(Attr::VideoCameraCenterOfInterest))
    {
        this->camControl.SetDefaultCenterOfInterest(e->GetVector3(Attr::VideoCameraCenterOfInterest));
    }
    // Must follow the setters above, since it is the reset that makes the defaults the current
    // view.
    this->camControl.Reset();
}

void
VideoCameraProperty::SetupAcceptedMessages()
{
    this->RegisterMessage(Message::UpdateTransform::Id);
    CameraProperty::SetupAcceptedMessages();
}

void
VideoCameraProperty::HandleMessage(Message::Msg* msg)
{
    z_assert(msg);
    if (msg->CheckId(Message::UpdateTransform::Id))
    {
        // Takes the matrix from the message, and the base does not see the message. While this
        // entity has the camera focus and no "AnimPath", the next OnRender replaces this transform
        // with the orbit control's view.
        Graphics::CameraEntity* camera = GetGraphicsCamera();
        if (camera)
        {
            camera->SetTransform(static_cast<Message::UpdateTransform*>(msg)->GetMatrix());
        }
    }
    else
    {
        CameraProperty::HandleMessage(msg);
    }
}

void
VideoCameraProperty::OnRender()
{
    // Without input focus the control is not updated and keeps its last view, so the camera stays
    // where the user left it.
    if (this->IsInputFocusEntity() && Input2::InputServer::HasInstance())
    {
        Input2::InputServer* input = Input2::InputServer::Instance();
        const Ptr<Input2::Mouse>& mouse = input->GetMouse();
        const Ptr<Input2::Keyboard>& keyboard = input->GetKeyboard();
        if (mouse.isvalid())
        {
            using Input2::MouseButton::LeftButton;
            using Input2::MouseButton::MiddleButton;
            using Input2::MouseButton::RightButton;
            // Orbit, pan and zoom follow a button for as long as it is held, whereas the reset key
            // below counts only in the frame it goes down.
            this->camControl.SetOrbitButton(mouse->ButtonPressed(LeftButton));
            this->camControl.SetPanButton(mouse->ButtonPressed(MiddleButton));
            this->camControl.SetZoomButton(mouse->ButtonPressed(RightButton));
            // The keyboard is optional: without one the mouse still steers and only the reset is
            // gone.
            this->camControl.SetResetButton(keyboard.isvalid() && keyboard->KeyWentDown(Input2::Key::Space));
            this->camControl.SetMouseMovement(mouse->GetMovement().x, mouse->GetMovement().y);
            this->camControl.SetZoomInStepButton(mouse->WheelForward());
            this->camControl.SetZoomOutStepButton(mouse->WheelBackward());
            // A drag begins with the press of a button and takes the mouse capture at that moment.
            if (mouse->ButtonWentDown(LeftButton) || mouse->ButtonWentDown(MiddleButton) || mouse->ButtonWentDown(RightButton))
            {
                input->ObtainMouseCapture(Ptr<Input2::InputHandler>(mouse));
            }
            if (mouse->ButtonWentUp(LeftButton) || mouse->ButtonWentUp(MiddleButton) || mouse->ButtonWentUp(RightButton))
            {
                input->ReleaseMouseCapture(Ptr<Input2::InputHandler>(mouse));
            }
            // Has to come after all the setters, as it works on the input they stored for this
            // frame.
            this->camControl.Update();
        }
    }
    if (this->IsCameraFocusEntity())
    {
        Game::Entity* e = this->GetEntity();
        // With a path set, the animation has already placed the camera through UpdateTransform,
        // and the control's view must not overwrite it.
        const bool animated = e->HasAttr(Attr::AnimPath) && e->GetString(Attr::AnimPath).IsValid();
        Graphics::CameraEntity* camera = GetGraphicsCamera();
        if (!animated && camera)
        {
            camera->SetTransform(this->camControl.GetViewMatrix());
        }
    }
    // Called in every case, so an animated camera is shaken and places the listener too; the base
    // tests the camera focus itself.
    CameraProperty::OnRender();
}

//------------------------------------------------------------------------------
SimpleCameraProperty::SimpleCameraProperty() :
    yawInput(0.0f),
    pitchInput(0.0f),
    yawFactor(0.15f),
    pitchFactor(0.15f),
    moveSpeed(1.0f)
{
}

void
SimpleCameraProperty::SetupAcceptedMessages()
{
    this->RegisterMessage(Message::CameraOrbit::Id);
    this->RegisterMessage(Message::MoveDirection::Id);
    CameraProperty::SetupAcceptedMessages();
}

void
SimpleCameraProperty::HandleMessage(Message::Msg* msg)
{
    z_assert(msg);
    // Drops every message without camera focus, including those the base would get. Otherwise
    // input would pile up and turn the camera in one jump once the focus arrives.
    if (!this->IsCameraFocusEntity())
    {
        return;
    }
    if (msg->CheckId(Message::CameraOrbit::Id))
    {
        const Message::CameraOrbit* orbit = static_cast<Message::CameraOrbit*>(msg);
        // Added up, as several messages may arrive before one OnRender. Two orbits of 1 and 2 give
        // 3, which is a turn of 3 * 0.15 = 0.45 radians.
        this->yawInput += orbit->GetHorizontalRotation();
        this->pitchInput += orbit->GetVerticalRotation();
    }
    else if (msg->CheckId(Message::MoveDirection::Id))
    {
        this->moveInput += static_cast<Message::MoveDirection*>(msg)->GetDirection();
    }
    else
    {
        CameraProperty::HandleMessage(msg);
    }
}

void
SimpleCameraProperty::OnRender()
{
    if (!this->IsCameraFocusEntity())
    {
        return;
    }
    Graphics::CameraEntity* camera = GetGraphicsCamera();
    if (0 == camera)
    {
        return;
    }
    // The camera's transform is itself the state; no angles are stored. A shake written into it
    // would be carried into the next frame.
    matrix44 m = camera->GetTransform();
    const vector3 position = m.pos_component();
    // Rotations act about the world origin, so the position is taken out first and put back
    // afterwards; otherwise the camera would swing around the origin instead of turning on the
    // spot.
    m.set_translation(vector3(0.0f, 0.0f, 0.0f));
    m.rotate(vector3(0.0f, 1.0f, 0.0f), -(this->yawInput * this->yawFactor));
    // Taken after the yaw and flattened into the horizontal plane, so that pitching about it adds
    // no roll.
    vector3 side = m * vector3(1.0f, 0.0f, 0.0f);
    side.y = 0.0f;
    side.norm();
    m.rotate(side, -(this->pitchFactor * this->pitchInput));
    m.set_translation(position);
    // The threshold avoids normalising a zero vector when there was no input. A sum of (3, 0, 4)
    // becomes (0.6, 0, 0.8).
    if (this->moveInput.len() > 1e-7f)
    {
        this->moveInput.norm();
    }
    // However many messages were gathered, the camera moves at most moveSpeed in one rendered
    // frame. The axes are those after the turn.
    m.translate(m.z_component() * (this->moveInput.z * this->moveSpeed));
    m.translate(m.x_component() * (this->moveInput.x * this->moveSpeed));
    // Cleared once used, or the same input would be applied again in the next frame.
    this->yawInput = 0.0f;
    this->pitchInput = 0.0f;
    this->moveInput.zero();
    camera->SetTransform(m);
    // The listener sits at the camera here, because this class moves the camera and leaves the
    // entity where it is.
    SetListenerTransform(m, m.pos_component());
}

//------------------------------------------------------------------------------
void
RemoteCameraProperty::OnRender()
{
    if (this->IsCameraFocusEntity())
    {
        Graphics::CameraEntity* camera = GetGraphicsCamera();
        if (camera)
        {
            // Written anew in each frame before the base runs, so a shake never builds on the
            // previous one.
            camera->SetTransform(this->GetEntity()->GetTransform());
        }
    }
    CameraProperty::OnRender();
}
} // namespace Properties
