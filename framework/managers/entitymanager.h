#pragma once
//------------------------------------------------------------------------------
/**
    @class Managers::EntityManager
    Keeps the entities of the running world and drives them. Each frame it
    runs its delayed jobs, updates the activity area around the camera
    focus, triggers BeginFrame, spreads heartbeats over their cycle,
    triggers MoveBefore, steps physics, triggers MoveAfter and Render, runs
    the delayed jobs again and cleans up. While it walks its lists it is
    locked: removing, deleting and pool conversions then wait in the job
    queue (one job per entity). Messages reach entities at once.
    The camera and input focus and the physics step come from later
    services through the small interfaces below.
*/
#include "framework/attr/attribute.h"
#include "framework/game/entity.h"
#include "framework/game/manager.h"
#include "framework/util/scheduler.h"

namespace Managers
{
class EntityManager : public Game::Manager
{
    FoundationDeclareClass(EntityManager);
public:
    /// where the activity area is centred (the focus manager)
    class FocusSource
    {
    public:
        virtual ~FocusSource() {}
        virtual Game::Entity* GetCameraFocusEntity() const = 0;
        virtual Game::Entity* GetInputFocusEntity() const = 0;
    };
    /// the physics world's step between MoveBefore and MoveAfter
    class PhysicsStep
    {
    public:
        virtual ~PhysicsStep() {}
        virtual void Trigger() = 0;
    };
    enum JobCode
    {
        RemoveJob = 1,
        DeleteJob = 2,
        ConvertToLiveJob = 3,
        ConvertToSleepingJob = 4,
    };
    struct DelayedJob
    {
        int code;
        Ptr<Game::Entity> entity;
    };

    EntityManager();
    static EntityManager* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    void OnFrame() override;
    /// the heartbeat cycle starts at the game time
    void OnStart() override;
    void OnRenderDebug() override;

    /// not owned; null for none
    void SetFocusSource(FocusSource* f) { this->focusSource = f; }
    void SetPhysicsStep(PhysicsStep* p) { this->physicsStep = p; }
    /// the step of every entity manager without its own (the physics
    /// server installs it while open; not owned)
    static void InstallPhysicsStep(PhysicsStep* p) { InstalledPhysicsStep = p; }

    /// activates and registers an entity; loads and starts it when the game runs
    void AttachEntity(Game::Entity* entity);
    const Util::Array<Ptr<Game::Entity>>& GetEntities() const { return this->activeEntities; }
    bool HasEntities() const { return !this->activeEntities.IsEmpty(); }
    /// OnStart on every entity (the game server's start)
    void StartEntities();
    /// OnLoad on every entity (the game server's load)
    void LoadEntities();
    /// OnSave on every entity (the game server's save)
    void SaveEntities();
    /// deactivates and forgets every entity
    void RemoveAllEntities();

    /// sends NotifyEntityOnRemove and queues the entity's conversion to sleeping
    void RemoveEntity(Game::Entity* entity);
    /// queues the entity's deletion
    void DeleteEntity(Game::Entity* entity);
    /// deletes the entity and its instance row now; not while locked
    void DeleteEntityNow(Game::Entity* entity);
    /// deactivates the entity and takes it out of every list
    void DetachEntity(Game::Entity* entity);
    zString GetEntityDescription(Game::Entity* entity) const;

    Game::Entity* ConvertEntityToLive(Game::Entity* origEntity);
    Game::Entity* ConvertEntityToSleeping(Game::Entity* origEntity);
    bool HasDelayedJob(Game::Entity* entity) const;
    const Util::Array<DelayedJob>& GetDelayedJobs() const { return this->delayedJobs; }

    Game::Entity* GetEntityByUniqueId(unsigned int id, bool liveOnly = false) const;
    bool HasEntityByUniqueId(unsigned int id, bool liveOnly = false) const;
    /// entities on the instance rows holding the value; without liveOnly,
    /// rows without an entity (also rows still in the database) get a
    /// sleeping one
    Util::Array<Ptr<Game::Entity>> GetEntitiesByAttr(const Attr::Attribute& attr, bool liveOnly = false, bool firstOnly = false);
    Game::Entity* GetEntityByAttr(const Attr::Attribute& attr, bool liveOnly = false, bool failOnError = true);
    Util::Array<Ptr<Game::Entity>> GetEntitiesByAttrs(const Util::Array<Attr::Attribute>& attrs, bool liveOnly = false,
                                                       bool firstOnly = false);
    Game::Entity* GetEntityByAttrs(const Util::Array<Attr::Attribute>& attrs, bool liveOnly = false, bool failOnError = true);
    bool HasLiveEntityByAttr(const Attr::Attribute& attr) const;
    Game::Entity* GetEntityByName(const zString& name, bool liveOnly = false);
    bool HasLiveEntityByName(const zString& name) const;

    const Util::Array<Ptr<Game::Entity>>& GetEntitiesInArea() const { return this->entitiesInArea; }
    const Util::Array<Ptr<Game::Entity>>& GetEntitiesOutsideArea() const { return this->entitiesOutsideArea; }
    float GetActivityRange() const { return this->activityRange; }
    Util::Scheduler<Game::Entity>& GetHeartbeatScheduler() { return this->heartbeatScheduler; }

protected:
    ~EntityManager() override;

private:
    void AddDelayedJob(int code, Game::Entity* entity);
    void RunDelayedJobs();
    void UpdateActivityArea();
    bool StaysInArea(Game::Entity* e, Game::Entity* camera, Game::Entity* input, const vector3& centre) const;
    void Cleanup();
    static double GameTime();
    Util::Array<Ptr<Game::Entity>> EntitiesOfRows(const Util::Array<Attr::Attribute>& attrs, bool liveOnly, bool firstOnly,
                                                   bool several);

    static EntityManager* Singleton;
    static PhysicsStep* InstalledPhysicsStep;
    bool activeEntitiesLocked;
    float activityRange;
    Util::Dictionary<unsigned int, Ptr<Game::Entity>> entityRegistry;
    Util::Array<Ptr<Game::Entity>> activeEntities;
    Util::Array<DelayedJob> delayedJobs;
    Util::Array<Ptr<Game::Entity>> entitiesInArea;
    Util::Array<Ptr<Game::Entity>> entitiesOutsideArea;
    Util::Scheduler<Game::Entity> heartbeatScheduler;
    FocusSource* focusSource;
    PhysicsStep* physicsStep;
};
} // namespace Managers
