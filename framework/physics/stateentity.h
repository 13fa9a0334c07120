#pragma once
//------------------------------------------------------------------------------
/**
    @class Physics::StateEntity

    A physics entity whose file holds one composite per state of the
    object (the composite's name is the state's). Exactly one, the
    current state, is attached; switching swaps it in place and keeps the
    entity's world transform. The entity's collide category and mask go
    to every state composite.
*/
#include "foundation/util/array.h"
#include "framework/physics/entity.h"

namespace Physics
{
class StateEntity : public Entity, public Util::GfxPhysicsStateEntity
{
    FoundationDeclareClass(StateEntity);
public:
    StateEntity();

    /// loads every state (once) and switches to state 0; a file without
    /// composites leaves the entity without a body
    void OnActivate() override;

    /// -1 when no state has the name
    int FindStateIndex(const zString& stateName) const override;
    bool HasState(const zString& stateName) const { return -1 != this->FindStateIndex(stateName); }
    Composite* GetStateComposite(const zString& stateName) const;
    Composite* GetStateComposite(int index) const override;
    int GetNumStates() const { return this->composites.Size(); }
    void SetState(const zString& stateName);
    void SetState(int index);

    matrix44 GetTransform() const override { return Entity::GetTransform(); }
    Composite* GetComposite() const override { return Entity::GetComposite(); }

protected:
    ~StateEntity() override;

private:
    Util::Array<Ptr<Composite>> composites;
};
} // namespace Physics
FoundationRegisterClass(Physics::StateEntity);
