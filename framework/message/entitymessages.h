#pragma once
//------------------------------------------------------------------------------
/**
    The messages about an entity's visibility, transform and states, sent
    to an entity's dispatcher and handled by its properties. Each class has
    an id of its own (compared by address, never by class ancestry: a
    SetTransform is no UpdateTransform for any port) and is created only
    through Create, never by name.

    @class Message::GfxSetVisible
    Shows or hides the entity's graphics.
    @class Message::UpdateTransform
    Announces the entity's new world transform, already decided.
    @class Message::SetTransform
    Asks the entity to move; the transformable property answers with an
    UpdateTransform of the resulting matrix.
    @class Message::SwitchActiveState
    Asks the state property for a state.
    @class Message::InternalSwitchActiveState
    Announces the state that became active; only the state property sends it.
    @class Message::GetActiveState
    Result: the entity's "State" (empty without state property).
    @class Message::ConfigureStates
    The state nodes of the entity's graphics resource, for the state property.
    @class Message::ContainsState
    Whether the state property has a state of that name; an empty name
    leaves the result alone.
    @class Message::GfxGetGraphicsEntities
    Result: the graphics entities of the entity's graphics property.
    @class Message::AttributesUpdated
    The entity's attributes were changed from outside; no payload.
*/
#include "engine/kernel/zref.h"
#include "engine/mathlib/matrix44.h"
#include "engine/util/zstring.h"
#include "foundation/util/array.h"
#include "framework/message/msg.h"

class zTransformNode;

namespace Graphics
{
class Entity;
}

namespace Message
{
class GfxSetVisible : public Msg
{
    FoundationDeclareClass(GfxSetVisible);
    MessageDeclareId();
public:
    void SetVisible(bool b) { this->visible = b; }
    bool GetVisible() const { return this->visible; }

private:
    bool visible = false;
};

//------------------------------------------------------------------------------
class UpdateTransform : public Msg
{
    FoundationDeclareClass(UpdateTransform);
    MessageDeclareId();
public:
    void SetMatrix(const matrix44& m) { this->matrix = m; }
    const matrix44& GetMatrix() const { return this->matrix; }

private:
    matrix44 matrix;
};

//------------------------------------------------------------------------------
class SetTransform : public UpdateTransform
{
    FoundationDeclareClass(SetTransform);
    MessageDeclareId();
};

//------------------------------------------------------------------------------
class SwitchActiveState : public Msg
{
    FoundationDeclareClass(SwitchActiveState);
    MessageDeclareId();
public:
    void SetStateName(const zString& s) { this->stateName = s; }
    const zString& GetStateName() const { return this->stateName; }

private:
    zString stateName;
};

//------------------------------------------------------------------------------
class InternalSwitchActiveState : public Msg
{
    FoundationDeclareClass(InternalSwitchActiveState);
    MessageDeclareId();
public:
    void SetStateName(const zString& s) { this->stateName = s; }
    const zString& GetStateName() const { return this->stateName; }

private:
    zString stateName;
};

//------------------------------------------------------------------------------
class GetActiveState : public Msg
{
    FoundationDeclareClass(GetActiveState);
    MessageDeclareId();
public:
    void SetStateName(const zString& s) { this->stateName = s; }
    const zString& GetStateName() const { return this->stateName; }

private:
    zString stateName;
};

//------------------------------------------------------------------------------
class ConfigureStates : public Msg
{
    FoundationDeclareClass(ConfigureStates);
    MessageDeclareId();
public:
    typedef Util::Array<zRef<zTransformNode>> StateNodes;
    void SetStateNodes(const StateNodes& nodes);
    const StateNodes& GetStateNodes() const { return this->stateNodes; }
    /// appends one node
    void AddStateNode(zTransformNode* node);

private:
    StateNodes stateNodes;
};

//------------------------------------------------------------------------------
class ContainsState : public Msg
{
    FoundationDeclareClass(ContainsState);
    MessageDeclareId();
public:
    void SetStateName(const zString& s) { this->stateName = s; }
    const zString& GetStateName() const { return this->stateName; }
    void SetContained(bool b) { this->contained = b; }
    bool GetContained() const { return this->contained; }

private:
    zString stateName;
    bool contained = false;
};

//------------------------------------------------------------------------------
class GfxGetGraphicsEntities : public Msg
{
    FoundationDeclareClass(GfxGetGraphicsEntities);
    MessageDeclareId();
public:
    GfxGetGraphicsEntities();
    void SetEntities(const Util::Array<Ptr<Graphics::Entity>>& a);
    const Util::Array<Ptr<Graphics::Entity>>& GetEntities() const { return this->entities; }

protected:
    ~GfxGetGraphicsEntities() override;

private:
    Util::Array<Ptr<Graphics::Entity>> entities;
};

//------------------------------------------------------------------------------
class AttributesUpdated : public Msg
{
    FoundationDeclareClass(AttributesUpdated);
    MessageDeclareId();
};
} // namespace Message
