#pragma once
//------------------------------------------------------------------------------
/**
    @class Physics::PhysicsAppServer

    The application's "Physics" slot: opens the physics server, steps it
    inside the entity manager's frame (between the entities' move-before
    and move-after) with the system time, draws its debug shapes, and is
    the physics part of the world services: the world's physics level,
    the mesh cache, the static mesh shapes of the level and of environment
    objects, the mouse ray and the volume queries.
*/
#include "framework/application/appserver.h"
#include "framework/managers/entitymanager.h"
#include "framework/managers/worldservices.h"

namespace Physics
{
class Server;

class PhysicsAppServer : public Application::AppServer
{
    FoundationDeclareClass(PhysicsAppServer);
public:
    PhysicsAppServer();
    bool Open() override;
    void Close() override;
    void RenderDebug() override;

    /// the world services' physics part over the physics server
    class WorldPhysics : public Managers::WorldServices
    {
    public:
        bool HasPhysics() const override { return true; }
        void OpenMeshCache() override;
        void CloseMeshCache() override;
        void SetPhysicsLevel(const bbox3* box) override;
        Ptr<Shape> AttachStaticMeshShape(const matrix44& transform, const zString& material, const zString& meshFile,
                                         int meshGroup, int tag, int categoryBits) override;
        Util::Array<Ptr<Shape>> ReadMeshShapes(const zString& name, const matrix44& transform, int tag) override;
        void AttachStaticShape(Shape* shape) override;
        void RemoveStaticShape(Shape* shape) override;
        bool GetClosestContact(const line3& ray, int collideMask, Contact& contact) override;
        Util::Array<unsigned int> GetEntitiesInSphere(const vector3& centre, float radius) override;
        Util::Array<unsigned int> GetEntitiesInBox(const vector3& scale, const matrix44& transform) override;
    };

    /// the frame's step: the system time into the server, then its Trigger
    class Step : public Managers::EntityManager::PhysicsStep
    {
    public:
        void Trigger() override;
    };

protected:
    ~PhysicsAppServer() override;

private:
    Ptr<Server> server;
    WorldPhysics worldPhysics;
    Step step;
};
} // namespace Physics
