#pragma once
//------------------------------------------------------------------------------
/**
    @class Properties::InputProperty
    The focus part of an entity's input: the bool attribute "InputFocus".
    Activated with it set, the entity becomes the input focus; deactivated
    while it has the focus, the input focus is cleared.

    @class Properties::CameraProperty
    The focus part of an entity's camera: the bool attribute
    "CameraFocus". Started with it set, the entity becomes the camera
    focus; deactivated while it has the focus, the camera focus is cleared.

    @class Properties::VideoCameraProperty
    A camera preferred as the default camera focus.
*/
#include "framework/attr/attributedefinition.h"
#include "framework/game/property.h"

namespace Attr
{
extern const AttributeDefinition InputFocus;
extern const AttributeDefinition CameraFocus;
} // namespace Attr

namespace Properties
{
class InputProperty : public Game::Property
{
    FoundationDeclareClass(InputProperty);
public:
    void SetupCategoryAttrs() override;
    void OnActivate() override;
    void OnDeactivate() override;
    virtual void ObtainFocus();
    virtual void LoseFocus();
    virtual bool HasFocus() const;
    virtual bool AcceptsFocus() const { return true; }
};

class CameraProperty : public Game::Property
{
    FoundationDeclareClass(CameraProperty);
public:
    void SetupCategoryAttrs() override;
    void OnStart() override;
    void OnDeactivate() override;
    virtual void ObtainFocus();
    virtual void LoseFocus();
    virtual bool HasFocus() const;
};

class VideoCameraProperty : public CameraProperty
{
    FoundationDeclareClass(VideoCameraProperty);
};
} // namespace Properties

FoundationRegisterClass(Properties::InputProperty);
FoundationRegisterClass(Properties::CameraProperty);
FoundationRegisterClass(Properties::VideoCameraProperty);
