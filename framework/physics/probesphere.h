#pragma once
//------------------------------------------------------------------------------
/**
    @class Physics::ProbeSphere

    A sphere that is never part of the simulated world and only serves
    collide queries: Probe collides it with a space (as category "Probe"
    for the query only), excluding its owner, and sorts what it touched
    into physics entities (with the live game entities they belong to)
    and static geometry (the deepest static contact gives the push
    direction). It also answers the height above the ground of a point,
    with the ground ray cached like the character's.
*/
#include "foundation/util/array.h"
#include "framework/physics/contactpoint.h"
#include "framework/physics/shape.h"

namespace Game
{
class Entity;
}

namespace Physics
{
class Entity;

class ProbeSphere : public SphereShape
{
    FoundationDeclareClass(ProbeSphere);
public:
    ProbeSphere();

    /// while debug flag 0x2 is set and the probe is in a space
    void RenderDebug(const matrix44& parent) override;

    /// collides the probe with the space's shapes
    void Probe(dSpaceID space);
    const Util::Array<ContactPoint>& GetContacts() const { return this->contacts; }
    const Util::Array<Ptr<Game::Entity>>& GetTouchedEntities() const { return this->touchedEntities; }
    bool HasEntityContact() const { return this->entityContact; }
    bool HasStaticContact() const { return this->staticContact; }
    float GetMaxDepth() const { return this->maxDepth; }
    const vector3& GetPushDirection() const { return this->pushDirection; }
    /// the physics entity excluded from the probe's results (not held)
    void SetOwner(Entity* e) { this->owner = e; }
    Entity* GetOwner() const { return this->owner; }
    /// the distance from q down to the "Environment" ground, cast from up
    /// above q down to down below it; down x 1000 without ground
    float GetGroundDistance(const vector3& q, float up, float down);

    /// the live game entity whose unique id is the physics entity's user data, or null
    static Game::Entity* FindGameEntity(Entity* physicsEntity);

protected:
    ~ProbeSphere() override;

private:
    bool entityContact;
    bool staticContact;
    Util::Array<ContactPoint> contacts;
    Util::Array<Ptr<Game::Entity>> touchedEntities;
    Entity* owner;
    float maxDepth;
    vector3 pushDirection;
    vector3 groundCheckPosition;
    bool groundContactValid;
    ContactPoint groundContact;
};
} // namespace Physics
FoundationRegisterClass(Physics::ProbeSphere);
