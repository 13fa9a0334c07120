#pragma once
//------------------------------------------------------------------------------
/**
    @class Physics::ContactPoint

    One contact of a physics query: where, the surface normal, the depth
    (penetration of a shape contact, distance from the start of a ray
    contact), and the physics entity, rigid body and material hit, by
    unique id (0 for none) and material type (-1 for none). The entity and
    body are looked up anew each time, so a kept contact stays safe after
    they are gone.
*/
#include "engine/mathlib/vector3.h"

namespace Physics
{
class Entity;
class RigidBody;

class ContactPoint
{
public:
    ContactPoint() : upVector(0.0f, 1.0f, 0.0f), depth(0.0f), entityId(0), rigidBodyId(0), materialType(-1) {}

    /// the registered physics entity of entityId, or null
    Entity* GetEntity() const;
    /// the body of rigidBodyId in that entity's composite, or null
    RigidBody* GetRigidBody() const;

    vector3 position;
    vector3 upVector;
    float depth;
    unsigned int entityId;
    unsigned int rigidBodyId;
    int materialType;
};
} // namespace Physics
