//------------------------------------------------------------------------------
//  probesphere.cc
//------------------------------------------------------------------------------
#include "framework/physics/probesphere.h"
#include "engine/gfx2/zgfxserver2.h"
#include "framework/game/entity.h"
#include "framework/managers/debugmanager.h"
#include "framework/managers/entitymanager.h"
#include "framework/physics/entity.h"
#include "framework/physics/filterset.h"
#include "framework/physics/server.h"

namespace Physics
{
// Collides a sphere with a space on request and keeps the outcome until the next probe. Each probe
// clears the old results, takes on the probe category just for the query, and splits the contacts
// into those with a physics entity and those with static geometry. The ground distance is separate
// from this: it casts its own ray through the physics server and remembers the contact it hit.
FoundationImplementClass(Physics::ProbeSphere, Physics::SphereShape);

ProbeSphere::ProbeSphere() :
    entityContact(false),
    staticContact(false),
    contacts(0, 8),
    owner(0),
    maxDepth(0.0f),
    groundContactValid(false)
{
    // With both masks zero, ODE's category test matches no other geometry, so the sphere stays out
    // of ordinary collision.
    this->categoryBits = 0;
    this->collideBits = 0;
}

ProbeSphere::~ProbeSphere()
{
}

Game::Entity*
ProbeSphere::FindGameEntity(Entity* physicsEntity)
{
    if (0 == physicsEntity || !Managers::EntityManager::HasInstance())
    {
        return 0;
    }
    const unsigned int id = (unsigned int)physicsEntity->GetUserData();
    Managers::EntityManager* entityManager = Managers::EntityManager::Instance();
    // The id is looked up first, so user data that names no living entity gives null.
    return entityManager->HasEntityByUniqueId(id) ? entityManager->GetEntityByUniqueId(id) : 0;
}

void
ProbeSphere::Probe(dSpaceID space)
{
    this->contacts.Clear();
    this->touchedEntities.Clear();
    this->entityContact = false;
    this->staticContact = false;
    this->maxDepth = 0.0f;
    this->pushDirection.set(0.0f, 0.0f, 0.0f);

    FilterSet filter;
    if (this->owner)
    {
        filter.AddEntityId(this->owner->GetUniqueId());
    }
    this->SetCategoryBits(Shape::Probe);
    this->SetCollideBits(CategoryCollideMask(Shape::Probe));
    this->Collide(filter, space, this->contacts);
    // Back to zero, or the sphere would take part in later collisions.
    this->SetCategoryBits(0);
    this->SetCollideBits(0);

    const vector3 center = this->transform.pos_component();
    for (IndexT i = 0; i < this->contacts.Size(); i++)
    {
        const ContactPoint& c = this->contacts[i];
        if (Entity* physicsEntity = c.GetEntity())
        {
            this->entityContact = true;
            if (Game::Entity* gameEntity = FindGameEntity(physicsEntity))
            {
                // Appended once per contact: an entity touched at three points is listed three
                // times.
                this->touchedEntities.Append(gameEntity);
            }
        }
        else
        {
            this->staticContact = true;
            // Static depths 0.1, 0.3, 0.2 leave maxDepth 0.3 and the direction of the second
            // contact. The direction runs from the centre towards the contact.
            if (c.depth > this->maxDepth)
            {
                this->maxDepth = c.depth;
                this->pushDirection = c.position - center;
                this->pushDirection.norm();
            }
        }
    }
}

float
ProbeSphere::GetGroundDistance(const vector3& q, float up, float down)
{
    // A point within 0.1 of the last cast reuses the remembered contact and saves a ray.
    if (!this->groundContactValid || (this->groundCheckPosition - q).len() > 0.1f)
    {
        this->groundCheckPosition = q;
        FilterSet filter;
        filter.SetCategoryMask(Environment);
        const ContactPoint* contact = Server::Instance()->GetClosestContactAlongRay(
            q + vector3(0.0f, up, 0.0f), vector3(0.0f, -(up + down), 0.0f), filter);
        if (contact)
        {
            this->groundContactValid = true;
            this->groundContact = *contact;
        }
    }
    if (!this->groundContactValid)
    {
        return down * 1000.0f;
    }
    // The length is measured from the ray's start, so up is taken off again. With up 1 and ground
    // 0.5 below q, 1.5 - 1 gives 0.5; ground 0.5 above q gives -0.5.
    return (this->groundContact.position - (q + vector3(0.0f, up, 0.0f))).len() - up;
}

void
ProbeSphere::RenderDebug(const matrix44& parent)
{
    if (!Managers::DebugManager::HasInstance() || 0 == (Managers::DebugManager::Instance()->GetFlags() & 0x2) ||
        !this->IsAttached() || !zGfxServer2::HasInstance() || !zGfxServer2::Instance()->InBeginShapes())
    {
        return;
    }
    matrix44 m;
    m.scale(vector3(this->radius, this->radius, this->radius));
    // Yellow when the last probe touched something, white otherwise.
    const vector4 color = this->contacts.IsEmpty() ? vector4(1.0f, 1.0f, 1.0f, 0.1f) : vector4(1.0f, 1.0f, 0.0f, 0.1f);
    zGfxServer2::Instance()->DrawShape(zGfxServer2::Sphere, m * this->transform * parent, color);
}
} // namespace Physics
