//------------------------------------------------------------------------------
//  physicsappserver.cc
//------------------------------------------------------------------------------
#include "framework/physics/physicsappserver.h"
#include "framework/application/app.h"
#include "framework/game/time/timesource.h"
#include "framework/physics/compositeloader.h"
#include "framework/physics/entity.h"
#include "framework/physics/level.h"
#include "framework/physics/materialtable.h"
#include "framework/physics/meshcache.h"
#include "framework/physics/meshshape.h"
#include "framework/physics/server.h"

namespace Physics
{
// Ties the physics server to the application's frame and to the world services. Opening creates
// the server and then installs two members of this object as hooks, one that steps the physics and
// one that answers the world managers; closing withdraws both before the server goes. The managers
// hold static shapes through a wrapper around the physics shape, and shapes are attached to
// whatever level the server has at that moment. Volume queries and ray hits hand game entities
// back as ids, read from the physics entity's user data.
FoundationImplementClass(Physics::PhysicsAppServer, Application::AppServer);
ApplicationRegisterServer("Physics", Physics::PhysicsAppServer, false);

namespace
{
/// a static shape as the world managers hold it; an owning one leaves the
/// level when dropped (environment objects), the others stay (level borders)
class WorldShape : public Managers::WorldServices::Shape
{
public:
    // Copies the shape's placement into the base part, so both sides agree from the start;
    // SetTransform then writes to both.
    WorldShape(Physics::Shape* s, bool owning) : shape(s), owner(owning)
    {
        this->transform = s->GetTransform();
    }
    void SetTransform(const matrix44& m) override
    {
        Managers::WorldServices::Shape::SetTransform(m);
        this->shape->SetTransform(m);
    }
    Physics::Shape* GetShape() const { return this->shape.get(); }

protected:
    ~WorldShape() override
    {
        // A handle can outlive the physics server, so the instance is tested before it is used.
        if (!this->owner || !Server::HasInstance())
        {
            return;
        }
        Level* level = Server::Instance()->GetLevel();
        if (level && this->shape->IsAttached())
        {
            // IsAttached does not tell which level holds the shape. The search makes sure
            // RemoveShape is called only on a level that really lists it, for instance after the
            // level was replaced.
            for (int i = 0; i < level->GetNumShapes(); i++)
            {
                if (level->GetShapeAt(i) == this->shape.get())
                {
                    level->RemoveShape(this->shape.get());
                    break;
                }
            }
        }
    }

private:
    Ptr<Physics::Shape> shape;
    bool owner;
};

/// sets a static shape up and attaches it to the current level; false when it cannot
bool
AttachToLevel(Physics::Shape* shape)
{
    Level* level = Server::Instance()->GetLevel();
    // The level is tested first, so without one Setup does not run at all.
    if (0 == level || !shape->Setup())
    {
        return false;
    }
    level->AttachShape(shape);
    return true;
}
} // namespace

//------------------------------------------------------------------------------
PhysicsAppServer::PhysicsAppServer()
{
}

PhysicsAppServer::~PhysicsAppServer()
{
    // Without this, an object destroyed while open would leave the two installed hooks pointing
    // into freed memory.
    if (this->isOpen)
    {
        this->Close();
    }
}

bool
PhysicsAppServer::Open()
{
    this->server = Server::Create();
    if (!this->server->Open())
    {
        // the start ends with the reason, as for the other refused data
        const zString why = this->server->GetOpenError();
        // The reason is copied out before this line, since dropping the pointer can destroy the
        // server that holds the text.
        this->server = 0;
        if (Application::App::HasInstance())
        {
            Application::App::Instance()->Refuse(why);
        }
        return false;
    }
    // Reached only with an open server, so a failed start leaves no hook installed.
    Managers::WorldServices::SetPhysics(&this->worldPhysics);
    Managers::EntityManager::InstallPhysicsStep(&this->step);
    this->isOpen = true;
    return true;
}

void
PhysicsAppServer::Close()
{
    // Both hooks point at members of this object and do their work through the server, so they are
    // withdrawn before it closes.
    Managers::EntityManager::InstallPhysicsStep(0);
    Managers::WorldServices::SetPhysics(0);
    if (this->server.isvalid())
    {
        if (this->server->IsOpen())
        {
            this->server->Close();
        }
        this->server = 0;
    }
    this->isOpen = false;
}

void
PhysicsAppServer::RenderDebug()
{
    if (this->server.isvalid() && this->server->IsOpen())
    {
        this->server->RenderDebug();
    }
}

void
PhysicsAppServer::Step::Trigger()
{
    if (!Server::HasInstance() || !Server::Instance()->IsOpen())
    {
        return;
    }
    if (Game::SystemTimeSource::HasInstance())
    {
        // The time goes in before the step, so that Trigger runs with this frame's time and not
        // the previous one's.
        Server::Instance()->SetTime(Game::SystemTimeSource::Instance()->GetTime());
    }
    Server::Instance()->Trigger();
}

//------------------------------------------------------------------------------
void
PhysicsAppServer::WorldPhysics::OpenMeshCache()
{
    MeshCache::Instance()->Open();
}

void
PhysicsAppServer::WorldPhysics::CloseMeshCache()
{
    // The test makes a second close do nothing.
    if (MeshCache::Instance()->IsOpen())
    {
        MeshCache::Instance()->Close();
    }
}

void
PhysicsAppServer::WorldPhysics::SetPhysicsLevel(const bbox3* box)
{
    // A null box means the world has no level: the server's level is cleared, and the ray and
    // volume queries then find nothing.
    if (0 == box)
    {
        Server::Instance()->SetLevel(0);
        return;
    }
    Ptr<Level> level = Level::Create();
    level->SetBoundingBox(*box);
    Server::Instance()->SetLevel(level.get());
}

Ptr<Managers::WorldServices::Shape>
PhysicsAppServer::WorldPhysics::AttachStaticMeshShape(const matrix44& transform, const zString& material,
                                                      const zString& meshFile, int meshGroup, int tag, int categoryBits)
{
    Ptr<MeshShape> shape = Server::Instance()->CreateMeshShape(transform, MaterialTable::FindMaterialType(material),
                                                               meshFile, meshGroup, tag);
    // The caller's category replaces the "Environment" a mesh shape is born with. The collide mask
    // is derived from the category, so it has to be set again with it.
    shape->SetCategoryBits(categoryBits);
    shape->SetCollideBits(Physics::Shape::CategoryCollideMask(categoryBits));
    if (!AttachToLevel(shape.get()))
    {
        return Ptr<Shape>();
    }
    // Not owning: dropping this handle leaves the shape in the level. A caller gets a null pointer
    // instead when there is no level or the mesh does not load.
    return Ptr<Shape>(new WorldShape(shape.get(), false));
}

Util::Array<Ptr<Managers::WorldServices::Shape>>
PhysicsAppServer::WorldPhysics::ReadMeshShapes(const zString& name, const matrix44& transform, int tag)
{
    Util::Array<Ptr<Shape>> result;
    Util::Array<Ptr<Physics::Shape>> shapes = CompositeLoader::LoadMeshShapes(name, transform, tag);
    for (IndexT i = 0; i < shapes.Size(); i++)
    {
        // Nothing is attached here; that is left to AttachStaticShape. Owning means the shape
        // leaves the level when the last reference to the handle goes.
        Ptr<Shape> item(new WorldShape(shapes[i].get(), true));
        // AttachStaticShape writes the handle's bits back to the shape, so they must start out as
        // the loaded ones.
        item->categoryBits = (int)shapes[i]->GetCategoryBits();
        item->tag = tag;
        if (MeshShape* mesh = dynamic_cast<MeshShape*>(shapes[i].get()))
        {
            item->meshFile = mesh->GetFilename();
        }
        result.Append(item);
    }
    return result;
}

void
PhysicsAppServer::WorldPhysics::AttachStaticShape(Shape* item)
{
    z_assert(Server::Instance()->GetLevel());
    // The cast is unchecked: item must be a handle made by this class.
    Physics::Shape* shape = static_cast<WorldShape*>(item)->GetShape();
    // A repeated call changes nothing. New category bits on an attached shape take effect only
    // after it is removed and attached again.
    if (shape->IsAttached())
    {
        return;
    }
    shape->SetCategoryBits((unsigned int)item->categoryBits);
    shape->SetCollideBits(Physics::Shape::CategoryCollideMask((unsigned int)item->categoryBits));
    // a mesh that does not load leaves its object without collision
    if (!AttachToLevel(shape))
    {
        z_printf("PhysicsAppServer: static shape '%s' not set up\n", Core::QuotedText(item->meshFile.Get()).Get());
    }
}

void
PhysicsAppServer::WorldPhysics::RemoveStaticShape(Shape* item)
{
    Level* level = Server::Instance()->GetLevel();
    Physics::Shape* shape = static_cast<WorldShape*>(item)->GetShape();
    if (level && shape->IsAttached())
    {
        level->RemoveShape(shape);
    }
}

bool
PhysicsAppServer::WorldPhysics::GetClosestContact(const line3& ray, int collideMask, Contact& contact)
{
    Server* server = Server::Instance();
    if (0 == server->GetLevel())
    {
        return false;
    }
    FilterSet filter;
    filter.SetCategoryMask((unsigned int)collideMask);
    const ContactPoint* p = server->GetClosestContactAlongRay(ray.start(), ray.m, filter);
    if (0 == p)
    {
        return false;
    }
    contact.position = p->position;
    contact.upVector = p->upVector;
    contact.material = p->materialType;
    contact.physicsEntityId = p->entityId;
    Entity* entity = p->GetEntity();
    // 0 covers both static geometry and a physics entity without user data; physicsEntityId is
    // filled in either way.
    contact.gameEntityId = entity ? (unsigned int)entity->GetUserData() : 0;
    return true;
}

namespace
{
Util::Array<unsigned int>
GameIds(const Util::Array<Ptr<Entity>>& entities)
{
    Util::Array<unsigned int> ids;
    for (IndexT i = 0; i < entities.Size(); i++)
    {
        // User data 0 means no game entity, so user data 7, 0, 9 gives the ids 7, 9. The order is
        // kept.
        if (0 != entities[i]->GetUserData())
        {
            ids.Append((unsigned int)entities[i]->GetUserData());
        }
    }
    return ids;
}
} // namespace

Util::Array<unsigned int>
PhysicsAppServer::WorldPhysics::GetEntitiesInSphere(const vector3& centre, float radius)
{
    Util::Array<Ptr<Entity>> entities;
    // Without a level the list stays empty and so does the result.
    if (Server::Instance()->GetLevel())
    {
        Server::Instance()->GetEntitiesInSphere(centre, radius, FilterSet(), entities);
    }
    return GameIds(entities);
}

Util::Array<unsigned int>
PhysicsAppServer::WorldPhysics::GetEntitiesInBox(const vector3& scale, const matrix44& transform)
{
    Util::Array<Ptr<Entity>> entities;
    if (Server::Instance()->GetLevel())
    {
        Server::Instance()->GetEntitiesInBox(scale, transform, FilterSet(), entities);
    }
    return GameIds(entities);
}
} // namespace Physics
