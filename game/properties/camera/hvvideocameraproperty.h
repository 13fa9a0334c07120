#pragma once
//------------------------------------------------------------------------------
/**
    @class Properties::HvVideoCameraProperty

    The strategy camera of a map level: while its entity has the input
    focus, the mouse (middle-button drag, wheel, screen edges) and the keys
    (Prior and Next zoom one step per press; W, A, S, D and the arrows
    pan) drive its HvCameraController; the game's camera messages glide,
    turn, follow, shake, lock and centre it. Every rendered frame the eye
    goes into the entity's "Transform" and, while the entity has the
    camera focus and no "AnimPath", the whole matrix to the graphics
    camera. Activation makes its entity the input manager's camera; the
    start of the level resets the controller over the player's next unit
    and gives the entity both foci.
*/
#include "framework/properties/cameraproperty.h"
#include "foundation/util/array.h"
#include "game/properties/camera/hvcameracontroller.h"

namespace Properties
{
class HvVideoCameraProperty : public CameraProperty
{
    FoundationDeclareClass(HvVideoCameraProperty);
public:
    HvVideoCameraProperty();

    void SetupAcceptedMessages() override;
    void HandleMessage(Message::Msg* msg) override;
    /// the base, then the input manager's camera is this entity
    void OnActivate() override;
    /// forgets the input manager's camera when it is this entity, then the base
    void OnDeactivate() override;
    /// the base, the controller's Reset, both foci to this entity
    void OnStart() override;
    /// input into the controller, its matrix to the entity and the graphics camera
    void OnRender() override;

    HvCameraController& GetController() { return this->controller; }

protected:
    ~HvVideoCameraProperty() override;

private:
    /// the input server's mouse and keys of this frame into the controller
    void GatherInput();

    HvCameraController controller;
    /// pan flags of keys tapped within the last frame, cleared in the next
    Util::Array<bool*> tappedKeys;
};
} // namespace Properties
FoundationRegisterClass(Properties::HvVideoCameraProperty);
