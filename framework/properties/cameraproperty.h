#pragma once
//------------------------------------------------------------------------------
/**
    @class Properties::CameraProperty
    Makes its entity a possible viewpoint. The focus manager keeps one
    camera focus entity; the "CameraFocus" attribute mirrors it on every
    entity (default true, saved with the entity). Started with it set, the
    entity claims the camera focus; deactivated while it has it, the focus
    is cleared. Each frame the camera property of the focus entity shakes
    the graphics camera by the visual-effects server's shake, places the
    audio listener (the camera's axes at the entity's position) and hands
    the entity's position to the graphics and post-effects services.

    A subclass that moves the camera sets the graphics camera's transform
    in its OnRender and then calls this class's OnRender. In a world
    loaded without graphics (no graphics level) there is no camera to
    drive and OnRender does nothing; a program without an audio server
    has no listener to place.

    @class Properties::VideoCameraProperty
    An orbit camera around "VideoCameraCenterOfInterest", starting at the
    entity's position, steered by the mouse while its entity has the input
    focus: left button orbits, middle pans, right zooms, the wheel zooms in
    steps and Space resets. An UpdateTransform moves the graphics camera
    whether or not this entity has the camera focus. While the entity has
    a non-empty "AnimPath" the path animation moves the camera instead.

    @class Properties::SimpleCameraProperty
    A free camera: CameraOrbit turns it (0.15 radians per unit about the
    world up axis and its own horizontal axis), MoveDirection moves it
    along its own x and z axes (1 unit per unit, the direction normalised;
    its y is not used). Input is gathered between frames and only while
    the entity has the camera focus. No shake.

    @class Properties::RemoteCameraProperty
    Shows the graphics camera from the entity's transform, which someone
    else sets (a remote tool).
*/
#include "engine/tools/zcamcontrol.h"
#include "framework/attr/attributedefinition.h"
#include "framework/game/property.h"
#include "framework/vfx/camerashakemixer.h"

namespace Graphics
{
class CameraEntity;
}

namespace Attr
{
extern const AttributeDefinition CameraFocus;
extern const AttributeDefinition VideoCameraCenterOfInterest;
extern const AttributeDefinition VideoCameraDefaultUpVec;
} // namespace Attr

namespace Properties
{
class CameraProperty : public Game::Property
{
    FoundationDeclareClass(CameraProperty);
public:
    CameraProperty();

    /// live pool only
    int GetActiveEntityPools() const override;
    /// the base, then "CameraFocus"
    void SetupCategoryAttrs() override;
    /// the render callback
    void SetupCallbacks() override;
    /// the base, then claims the camera focus when "CameraFocus" is set
    void OnStart() override;
    /// clears the camera focus when it has it, then the base
    void OnDeactivate() override;
    /// shake, listener and focus position, while the entity is the camera focus
    void OnRender() override;

    /// the focus manager made this entity the camera focus: "CameraFocus" true
    virtual void OnObtainFocus();
    /// another entity takes the camera focus: "CameraFocus" false
    virtual void OnLoseFocus();
    /// the value of "CameraFocus"
    virtual bool HasFocus() const;

    /// the camera shake, for tuning
    VFX::CameraShakeMixer& GetCameraShakeMixer() { return this->cameraShakeMixer; }

protected:
    /// the focus manager's camera focus entity is this property's entity
    bool IsCameraFocusEntity() const;
    /// the focus manager's input focus entity is this property's entity
    bool IsInputFocusEntity() const;
    /// the current graphics level's camera; null without a level
    static Graphics::CameraEntity* GetGraphicsCamera();
    /// the audio listener's transform: the axes of m at a position
    static void SetListenerTransform(const matrix44& m, const vector3& position);

    VFX::CameraShakeMixer cameraShakeMixer;
};

//------------------------------------------------------------------------------
class VideoCameraProperty : public CameraProperty
{
    FoundationDeclareClass(VideoCameraProperty);
public:
    /// CameraProperty's, then "VideoCameraCenterOfInterest", "VideoCameraDefaultUpVec"
    void SetupCategoryAttrs() override;
    /// the base, then the orbit control from the entity's position and the attributes
    void OnActivate() override;
    void SetupAcceptedMessages() override;
    /// UpdateTransform moves the graphics camera
    void HandleMessage(Message::Msg* msg) override;
    /// mouse input while input focus, the control's view while camera focus, then the base
    void OnRender() override;

    const zCamControl& GetCamControl() const { return this->camControl; }

protected:
    zCamControl camControl;
};

//------------------------------------------------------------------------------
class SimpleCameraProperty : public CameraProperty
{
    FoundationDeclareClass(SimpleCameraProperty);
public:
    SimpleCameraProperty();

    void SetupAcceptedMessages() override;
    /// CameraOrbit and MoveDirection gather input while camera focus
    void HandleMessage(Message::Msg* msg) override;
    /// applies and clears the gathered input (no shake, no base call)
    void OnRender() override;

private:
    float yawInput;
    float pitchInput;
    vector3 moveInput;
    float yawFactor;
    float pitchFactor;
    float moveSpeed;
};

//------------------------------------------------------------------------------
class RemoteCameraProperty : public CameraProperty
{
    FoundationDeclareClass(RemoteCameraProperty);
public:
    /// the entity's transform to the graphics camera while camera focus, then the base
    void OnRender() override;
};
} // namespace Properties

FoundationRegisterClass(Properties::CameraProperty);
FoundationRegisterClass(Properties::VideoCameraProperty);
FoundationRegisterClass(Properties::SimpleCameraProperty);
FoundationRegisterClass(Properties::RemoteCameraProperty);
