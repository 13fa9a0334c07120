//------------------------------------------------------------------------------
//  hvvideocameraproperty.cc
//------------------------------------------------------------------------------
#include "game/properties/camera/hvvideocameraproperty.h"

#include "framework/attr/attributes.h"
#include "framework/game/entity.h"
#include "framework/graphics/cameraentity.h"
#include "framework/input2/inputserver.h"
#include "framework/input2/keyboard.h"
#include "framework/input2/mouse.h"
#include "framework/managers/focusmanager.h"
#include "framework/properties/pathanimproperty.h"
#include "framework/message/entitymessages.h"
#include "game/managers/input/hvinputmanager.h"
#include "game/messages/hvmessages.h"

namespace Properties
{
// Feeds player input and game messages into one camera controller and publishes the matrix it
// produces. Messages adjust the controller between frames; OnRender gathers the input, updates the
// controller and then hands the result on. Gathering and updating depend on the input focus, the
// write to the graphics camera on the camera focus, and the entity's own position is written in
// either case. Activation registers the entity with the input manager, and deactivation takes that
// back.
FoundationImplementClass(Properties::HvVideoCameraProperty, Properties::CameraProperty);

namespace
{
/// a pair's flag: set when the key went down, cleared when it went up; a key
/// tapped within one frame sets it for this frame and marks it in taps, so
/// that the next frame clears it
void KeyFlag(const Input2::Keyboard* keyboard, Input2::Key::Code key, bool& flag, Util::Array<bool*>& taps)
{
    // A tap arrives as both edges in one frame. Testing the down edge first lets the flag survive
    // for this frame's Update; the other way round a tap would move nothing.
    if (keyboard->KeyWentDown(key))
    {
        flag = true;
        if (keyboard->KeyWentUp(key))
        {
            // The pointer leads into the controller, a member of the same property as the list, so
            // it stays valid as long as the list does.
            taps.Append(&flag);
        }
    }
    else if (keyboard->KeyWentUp(key))
    {
        flag = false;
    }
}
} // namespace

HvVideoCameraProperty::HvVideoCameraProperty()
{
}

HvVideoCameraProperty::~HvVideoCameraProperty()
{
}

void
HvVideoCameraProperty::SetupAcceptedMessages()
{
    // Every id registered here has its branch in HandleMessage; a new camera message needs both to
    // reach the controller.
    this->RegisterMessage(Message::UpdateTransform::Id);
    this->RegisterMessage(Message::HvMoveMessage::Id);
    this->RegisterMessage(Message::HvCameraValues::Id);
    this->RegisterMessage(Message::HvLockCamera::Id);
    this->RegisterMessage(Message::HvRotateCamera::Id);
    this->RegisterMessage(Message::HvResetCamRotation::Id);
    this->RegisterMessage(Message::HvCameraFollow::Id);
    this->RegisterMessage(Message::HvSetCameraCoi::Id);
    this->RegisterMessage(Message::HvShakeCamera::Id);
    this->RegisterMessage(Message::HvResetCamButtons::Id);
    CameraProperty::SetupAcceptedMessages();
}

void
HvVideoCameraProperty::HandleMessage(Message::Msg* msg)
{
    z_assert(0 != msg);
    HvCameraController& c = this->controller;
    if (msg->CheckId(Message::UpdateTransform::Id))
    {
        Graphics::CameraEntity* camera = GetGraphicsCamera();
        // a world loaded without graphics has no camera to move
        if (camera)
        {
            // While this entity has the camera focus and no path, the next OnRender replaces this
            // matrix with the controller's.
            camera->SetTransform(static_cast<Message::UpdateTransform*>(msg)->GetMatrix());
        }
    }
    else if (msg->CheckId(Message::HvMoveMessage::Id))
    {
        c.MoveToTile(static_cast<Message::HvMoveMessage*>(msg)->tile);
        c.SetMoving(true);
    }
    else if (msg->CheckId(Message::HvCameraValues::Id))
    {
        // The message doubles as the reply: the sender reads these fields once the send has
        // returned.
        Message::HvCameraValues* m = static_cast<Message::HvCameraValues*>(msg);
        m->centre = c.GetCentre();
        m->distance = c.GetDistance();
        m->minDistance = c.GetMinDistance();
    }
    else if (msg->CheckId(Message::HvLockCamera::Id))
    {
        c.locked = static_cast<Message::HvLockCamera*>(msg)->lock;
    }
    else if (msg->CheckId(Message::HvRotateCamera::Id))
    {
        c.RotateBy(static_cast<Message::HvRotateCamera*>(msg)->angle);
    }
    else if (msg->CheckId(Message::HvResetCamRotation::Id))
    {
        c.ResetRotation();
    }
    else if (msg->CheckId(Message::HvCameraFollow::Id))
    {
        c.SetFollowEntity(static_cast<Message::HvCameraFollow*>(msg)->entity);
    }
    else if (msg->CheckId(Message::HvSetCameraCoi::Id))
    {
        c.SetCentre(static_cast<Message::HvSetCameraCoi*>(msg)->centre);
    }
    else if (msg->CheckId(Message::HvShakeCamera::Id))
    {
        c.Shake();
    }
    else if (msg->CheckId(Message::HvResetCamButtons::Id))
    {
        c.ResetButtons();
    }
    else
    {
        CameraProperty::HandleMessage(msg);
    }
}

//------------------------------------------------------------------------------
void
HvVideoCameraProperty::OnActivate()
{
    CameraProperty::OnActivate();
    if (Managers::HvInputManager::HasInstance())
    {
        Managers::HvInputManager::Instance()->SetActiveCamera(this->GetEntity());
    }
}

void
HvVideoCameraProperty::OnDeactivate()
{
    // the input manager must not send to an entity that has gone
    if (Managers::HvInputManager::HasInstance()
        && Managers::HvInputManager::Instance()->GetActiveCamera() == this->GetEntity())
    {
        Managers::HvInputManager::Instance()->SetActiveCamera(0);
    }
    // Drops the reference to the followed entity, which would otherwise be held past the camera's
    // deactivation.
    this->controller.SetFollowEntity(0);
    CameraProperty::OnDeactivate();
}

void
HvVideoCameraProperty::OnStart()
{
    CameraProperty::OnStart();
    this->controller.Reset();
    if (Managers::FocusManager::HasInstance())
    {
        Managers::FocusManager::Instance()->SetFocusEntity(this->GetEntity());
    }
}

//------------------------------------------------------------------------------
void
HvVideoCameraProperty::GatherInput()
{
    if (!Input2::InputServer::HasInstance())
    {
        return;
    }
    Input2::InputServer* input = Input2::InputServer::Instance();
    HvCameraController& c = this->controller;
    const Ptr<Input2::Mouse>& mouse = input->GetMouse();
    if (mouse.isvalid())
    {
        using Input2::MouseButton::MiddleButton;
        // The drag needs the held state; the two edges below mark where the mouse capture begins
        // and ends.
        c.middleButton = mouse->ButtonPressed(MiddleButton);
        c.mouseMovement = mouse->GetMovement();
        // Overwritten every frame, so a wheel notch lasts for one Update. The zoom keys further
        // down may replace these values and must therefore come later.
        c.zoomIn = mouse->WheelForward();
        c.zoomOut = mouse->WheelBackward();
        c.mouseScreenPosition = mouse->GetNormalizedPosition();
        c.mousePixelPosition = mouse->GetPixelPosition();
        if (mouse->ButtonWentDown(MiddleButton))
        {
            input->ObtainMouseCapture(Ptr<Input2::InputHandler>(mouse));
        }
        if (mouse->ButtonWentUp(MiddleButton))
        {
            input->ReleaseMouseCapture(Ptr<Input2::InputHandler>(mouse));
        }
    }
    const Ptr<Input2::Keyboard>& keyboard = input->GetKeyboard();
    if (!keyboard.isvalid())
    {
        return;
    }
    using namespace Input2::Key;
    // one zoom step per press, in the frame the key goes down (a tap within
    // one frame still zooms)
    const bool zoomKeyDown = keyboard->KeyWentDown(Prior) || keyboard->KeyWentDown(Next);
    if (zoomKeyDown)
    {
        // Both flags are written, so the keys beat the wheel: wheel back with Prior going down
        // gives zoomIn true and zoomOut false.
        c.zoomIn = keyboard->KeyWentDown(Prior);
        c.zoomOut = keyboard->KeyWentDown(Next);
        input->ObtainKeyboardCapture(Ptr<Input2::InputHandler>(keyboard));
    }
    if (keyboard->KeyWentUp(Prior) || keyboard->KeyWentUp(Next))
    {
        // A tap has both edges in this frame and its zoom must last until Update, so the flags
        // return to the wheel only if no zoom key went down.
        if (!zoomKeyDown)
        {
            c.zoomIn = mouse.isvalid() && mouse->WheelForward();
            c.zoomOut = mouse.isvalid() && mouse->WheelBackward();
        }
        input->ReleaseKeyboardCapture(Ptr<Input2::InputHandler>(keyboard));
    }
    // the pans of last frame's taps end now
    for (int i = 0; i < this->tappedKeys.Size(); i++)
    {
        *this->tappedKeys[i] = false;
    }
    // Emptied before the KeyFlag calls fill it anew; a key tapped in two frames running is set
    // again below and pans in both.
    this->tappedKeys.Clear();
    // releasing one key of a pair stops the pan even while its twin is held
    KeyFlag(keyboard.get_unsafe(), A_Key, c.moveLeft, this->tappedKeys);
    KeyFlag(keyboard.get_unsafe(), W_Key, c.moveForward, this->tappedKeys);
    KeyFlag(keyboard.get_unsafe(), S_Key, c.moveBack, this->tappedKeys);
    KeyFlag(keyboard.get_unsafe(), D_Key, c.moveRight, this->tappedKeys);
    // The arrows share their flags with the letters and the later call wins: A going down while
    // Left goes up leaves moveLeft false.
    KeyFlag(keyboard.get_unsafe(), Left, c.moveLeft, this->tappedKeys);
    KeyFlag(keyboard.get_unsafe(), Up, c.moveForward, this->tappedKeys);
    KeyFlag(keyboard.get_unsafe(), Down, c.moveBack, this->tappedKeys);
    KeyFlag(keyboard.get_unsafe(), Right, c.moveRight, this->tappedKeys);
}

void
HvVideoCameraProperty::OnRender()
{
    // Without the input focus the controller is not updated, so a glide or turn under way stands
    // still until the focus returns.
    if (this->IsInputFocusEntity())
    {
        this->GatherInput();
        this->controller.Update();
    }
    Game::Entity* e = this->GetEntity();
    matrix44 m = e->GetMatrix44(Attr::Transform);
    // The entity keeps its own rotation and takes just the eye position; the graphics camera below
    // gets the full matrix.
    m.set_translation(this->controller.GetTransform().pos_component());
    e->SetMatrix44(Attr::Transform, m);
    if (this->IsCameraFocusEntity())
    {
        // With a non-empty path name the graphics camera is left alone here, though the entity's
        // position has been written above.
        const bool animated = e->HasAttr(Attr::AnimPath) && e->GetString(Attr::AnimPath).IsValid();
        Graphics::CameraEntity* camera = GetGraphicsCamera();
        if (!animated && camera)
        {
            camera->SetTransform(this->controller.GetTransform());
        }
    }
    CameraProperty::OnRender();
}
} // namespace Properties
