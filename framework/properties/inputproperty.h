#pragma once
//------------------------------------------------------------------------------
/**
    @class Properties::InputProperty
    Makes its entity a candidate for the input focus, which the focus
    manager keeps; the "InputFocus" attribute mirrors it (default false,
    saved with the entity). Activated with it set, the entity takes the
    input focus; deactivated while it has it, the input focus is cleared.

    While its entity has the input focus, Tab moves input and camera focus
    together to the next entity that has a camera property and an input
    property that accepts the focus; Tab pressed in the same frame as
    LeftControl moves the camera focus alone. Subclasses add the actual
    control of their entity, and may answer false to AcceptsInputFocus to
    stay out of the Tab rotation.
*/
#include "framework/attr/attributedefinition.h"
#include "framework/game/property.h"

namespace Attr
{
extern const AttributeDefinition InputFocus;
} // namespace Attr

namespace Properties
{
class InputProperty : public Game::Property
{
    FoundationDeclareClass(InputProperty);
public:
    /// live pool only
    int GetActiveEntityPools() const override;
    /// the base, then "InputFocus"
    void SetupCategoryAttrs() override;
    /// the begin-frame callback
    void SetupCallbacks() override;
    /// the base, then claims the input focus when "InputFocus" is set
    void OnActivate() override;
    /// clears the input focus when it has it, then the base
    void OnDeactivate() override;
    /// Tab focus stepping while this entity has the input focus
    void OnBeginFrame() override;

    /// the focus manager made this entity the input focus: "InputFocus" true
    virtual void OnObtainInputFocus();
    /// another entity takes the input focus: "InputFocus" false
    virtual void OnLoseInputFocus();
    /// the value of "InputFocus"
    virtual bool HasInputFocus() const;
    /// whether the Tab rotation may give this entity the input focus
    virtual bool AcceptsInputFocus() const;
};
} // namespace Properties

FoundationRegisterClass(Properties::InputProperty);
