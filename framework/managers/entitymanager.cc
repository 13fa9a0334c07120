/*
 * Keeps the attached entities, drives their frame callbacks and finds them by id or attribute.
 * AttachEntity puts an entity in the active list and the id registry and, when it has frame
 * callbacks, in the outside list; UpdateActivityArea then moves it between the outside and inside
 * lists, and OnFrame calls the ones inside. While OnFrame walks its lists a lock is set, and
 * conversions asked for meanwhile wait in a job queue, as removals and deletions do at any time.
 * RunDelayedJobs works the queue off with the lock open. Detached entities leave null slots in the
 * active list and the registry, which Cleanup drops at the end of the frame. Attribute lookups go
 * through the category manager's rows, whose user data leads to the entity.
 */
#include "framework/managers/entitymanager.h"
#include "framework/attr/attributes.h"
#include "framework/game/server.h"
#include "framework/game/time/timesource.h"
#include "framework/managers/categorymanager.h"
#include "framework/managers/factorymanager.h"
#include "framework/message/notifyentity.h"

namespace Managers
{
FoundationImplementClass(Managers::EntityManager, Game::Manager);

EntityManager* EntityManager::Singleton = 0;
// Shared fallback: OnFrame triggers it only when the manager's own physicsStep is null.
EntityManager::PhysicsStep* EntityManager::InstalledPhysicsStep = 0;

EntityManager::EntityManager() :
    activeEntitiesLocked(false),
    activityRange(200.0f),
    focusSource(0),
    physicsStep(0)
{
    z_assert(0 == Singleton);
    Singleton = this;
}

EntityManager::~EntityManager()
{
    // The lists must be empty by now, so RemoveAllEntities has to run before the last reference to
    // the manager goes.
    z_assert(0 == this->activeEntities.Size());
    z_assert(0 == this->entityRegistry.Size());
    z_assert(0 == this->delayedJobs.Size());
    z_assert(Singleton);
    Singleton = 0;
}

EntityManager*
EntityManager::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

// Reads 0.0 while no time source exists, so the heartbeat code can ask for the time without
// checking.
double
EntityManager::GameTime()
{
    return Game::GameTimeSource::HasInstance() ? Game::GameTimeSource::Instance()->GetTime() : 0.0;
}

//------------------------------------------------------------------------------
void
EntityManager::OnStart()
{
    Game::Manager::OnStart();
    this->heartbeatScheduler.SetStartTime(GameTime());
}

// Order of a frame: queued jobs, area update, OnBeginFrame, heartbeats, OnMoveBefore, physics,
// OnMoveAfter, OnRender, queued jobs again, Cleanup. The lock covers everything between the two
// job runs, because DetachEntity erases from the lists walked here.
void
EntityManager::OnFrame()
{
    z_assert(!this->activeEntitiesLocked);
    this->RunDelayedJobs();
    this->activeEntitiesLocked = true;

    this->UpdateActivityArea();
    for (IndexT i = 0; i < this->entitiesInArea.Size(); i++)
    {
        // The Ptr keeps the entity alive through its own callback. IsActive is asked again in
        // every pass, since an earlier callback may have changed it.
        Ptr<Game::Entity> e = this->entitiesInArea[i];
        if (e->IsActive()) e->OnBeginFrame();
    }
    this->heartbeatScheduler.SetPeriod(2.0);
    double now = GameTime();
    // Heartbeats do not depend on the area: AttachEntity registers the entity with the scheduler,
    // so entities outside get OnHeartbeat too. The loop ends when no element is due at the time
    // taken above.
    while (this->heartbeatScheduler.HasElementsInLine(now))
    {
        Ptr<Game::Entity> e = this->heartbeatScheduler.GetNext(now);
        e->OnHeartbeat();
    }
    for (IndexT i = 0; i < this->entitiesInArea.Size(); i++)
    {
        Ptr<Game::Entity> e = this->entitiesInArea[i];
        if (e->IsActive()) e->OnMoveBefore();
    }
    // Physics runs between the two move passes, so OnMoveBefore can prepare the step and
    // OnMoveAfter can read its outcome.
    if (this->physicsStep)
    {
        this->physicsStep->Trigger();
    }
    else if (InstalledPhysicsStep)
    {
        InstalledPhysicsStep->Trigger();
    }
    for (IndexT i = 0; i < this->entitiesInArea.Size(); i++)
    {
        Ptr<Game::Entity> e = this->entitiesInArea[i];
        if (e->IsActive()) e->OnMoveAfter();
    }
    for (IndexT i = 0; i < this->entitiesInArea.Size(); i++)
    {
        Ptr<Game::Entity> e = this->entitiesInArea[i];
        if (e->IsActive()) e->OnRender();
    }

    z_assert(this->activeEntitiesLocked);
    // The lock must open before the next two calls, as both assert that it is off. Jobs queued by
    // this frame's callbacks thus take effect before the frame ends, and Cleanup then removes the
    // slots they emptied.
    this->activeEntitiesLocked = false;
    this->RunDelayedJobs();
    this->Cleanup();
}

// Walks all active entities, not just those in the area, and skips the null slots and the sleeping
// ones. Conversions asked for in here are queued until the next RunDelayedJobs.
void
EntityManager::OnRenderDebug()
{
    this->activeEntitiesLocked = true;
    for (IndexT i = 0; i < this->activeEntities.Size(); i++)
    {
        Ptr<Game::Entity> e = this->activeEntities[i];
        if (e.isvalid() && Game::Entity::LivePool == e->GetEntityPool())
        {
            e->OnRenderDebug();
        }
    }
    this->activeEntitiesLocked = false;
}

bool
EntityManager::StaysInArea(Game::Entity* e, Game::Entity* camera, Game::Entity* input, const vector3& centre) const
{
    // The pool is tested first, so a sleeping entity leaves the area even when it holds the camera
    // or input focus.
    if (Game::Entity::LivePool != e->GetEntityPool())
    {
        return false;
    }
    // Without a camera there is no centre to measure from, so every live entity counts as inside.
    // The two focus entities stay inside at any distance.
    if (!camera || e == camera || e == input)
    {
        return true;
    }
    vector3 d = e->GetTransform().pos_component() - centre;
    // The trigger radius widens the range per entity. With the default range of 200 and a radius
    // of 5, a distance of 204 is inside and 205 is already outside.
    return d.len() < this->activityRange + e->GetEntityTriggerRadius();
}

void
EntityManager::UpdateActivityArea()
{
    Game::Entity* camera = this->focusSource ? this->focusSource->GetCameraFocusEntity() : 0;
    Game::Entity* input = this->focusSource ? this->focusSource->GetInputFocusEntity() : 0;
    // The origin is only a filler: with no camera StaysInArea answers before it reads the centre.
    vector3 centre = camera ? camera->GetTransform().pos_component() : vector3(0.0f, 0.0f, 0.0f);
    // an entity that leaves is appended behind the outside walk and looked at again there
    for (IndexT i = 0; i < this->entitiesInArea.Size();)
    {
        Ptr<Game::Entity> e = this->entitiesInArea[i];
        if (this->StaysInArea(e, camera, input, centre))
        {
            i++;
            continue;
        }
        if (e->IsActive()) e->OnLoseActivity();
        this->entitiesOutsideArea.Append(e);
        // i is not advanced after the erase, because the next entity has moved into this slot.
        this->entitiesInArea.EraseIndex(i);
    }
    for (IndexT i = 0; i < this->entitiesOutsideArea.Size();)
    {
        Ptr<Game::Entity> e = this->entitiesOutsideArea[i];
        if (!this->StaysInArea(e, camera, input, centre))
        {
            i++;
            continue;
        }
        // The first call for a newly attached entity also comes from here, since AttachEntity
        // places it in the outside list.
        if (e->IsActive()) e->OnGainActivity();
        this->entitiesInArea.Append(e);
        this->entitiesOutsideArea.EraseIndex(i);
    }
}

//------------------------------------------------------------------------------
void
EntityManager::AttachEntity(Game::Entity* entity)
{
    // Holds a reference for the whole method, so an entity that the caller passes without one
    // survives until the lists own it.
    Ptr<Game::Entity> e = entity;
    z_assert(e.isvalid());
    z_assert(!entity->IsActive());
    entity->OnActivate();
    this->activeEntities.Append(e);
    this->entityRegistry.Add(entity->GetUniqueId(), e);
    // An entity without frame callbacks enters neither area list and so costs nothing per frame;
    // it is still active and can be found by id.
    if (entity->HasFrameCallbacks())
    {
        this->entitiesOutsideArea.Append(e);
        if (!entity->GetCallbacks(Game::Entity::Heartbeat).IsEmpty())
        {
            this->heartbeatScheduler.Add(entity);
        }
    }
    // Once the server has started, a late entity is loaded and started right here. One attached
    // earlier is reached by LoadEntities and StartEntities.
    if (Game::Server::HasInstance() && Game::Server::Instance()->IsStarted())
    {
        entity->OnLoad();
        entity->OnStart();
    }
}

void
EntityManager::StartEntities()
{
    // Jobs queued earlier run first, so an entity to be deleted leaves a null slot and is not
    // started. The second run handles what the OnStart calls queued.
    this->RunDelayedJobs();
    for (IndexT i = 0; i < this->activeEntities.Size(); i++)
    {
        if (this->activeEntities[i].isvalid()) this->activeEntities[i]->OnStart();
    }
    this->RunDelayedJobs();
}

void
EntityManager::LoadEntities()
{
    for (IndexT i = 0; i < this->activeEntities.Size(); i++)
    {
        if (this->activeEntities[i].isvalid()) this->activeEntities[i]->OnLoad();
    }
}

void
EntityManager::SaveEntities()
{
    for (IndexT i = 0; i < this->activeEntities.Size(); i++)
    {
        if (this->activeEntities[i].isvalid()) this->activeEntities[i]->OnSave();
    }
}

void
EntityManager::RemoveAllEntities()
{
    this->RunDelayedJobs();
    // The area lists go first, as whole lists, which spares a search in them for each entity
    // below.
    this->entitiesInArea.Clear();
    this->entitiesOutsideArea.Clear();
    for (IndexT i = 0; i < this->activeEntities.Size(); i++)
    {
        Ptr<Game::Entity> e = this->activeEntities[i];
        if (!e.isvalid()) continue;
        z_assert(e->IsActive());
        if (!e->GetCallbacks(Game::Entity::Heartbeat).IsEmpty())
        {
            this->heartbeatScheduler.Remove(e);
        }
        e->OnDeactivate();
        IndexT ri = this->entityRegistry.FindIndex(e->GetUniqueId());
        // The slot is set to null instead of erased, so the registry keeps its layout while
        // OnDeactivate calls of other entities may still look up ids. Clear drops the empty slots
        // after the loop.
        if (InvalidIndex != ri) this->entityRegistry.ValueAtIndex(ri) = 0;
        this->activeEntities[i] = 0;
    }
    this->entityRegistry.Clear();
    this->activeEntities.Clear();
    // Deactivation may have queued more jobs. Their entities are kept alive by the job's own Ptr,
    // and a delete does nothing for an entity that is no longer active.
    this->RunDelayedJobs();
    z_assert(0 == this->delayedJobs.Size());
    this->delayedJobs.Clear();
}

//------------------------------------------------------------------------------
void
EntityManager::AddDelayedJob(int code, Game::Entity* entity)
{
    // The queue holds at most one job per entity. A second request changes the code of the waiting
    // job when its own code is higher, and is dropped otherwise; the job keeps its place in the
    // queue.
    for (IndexT i = 0; i < this->delayedJobs.Size(); i++)
    {
        DelayedJob& job = this->delayedJobs[i];
        if (job.entity.get_unsafe() == entity)
        {
            // a queued delete is kept: a later conversion must not undo it
            if (code > job.code && DeleteJob != job.code)
            {
                job.code = code;
            }
            return;
        }
    }
    DelayedJob job;
    job.code = code;
    job.entity = entity;
    this->delayedJobs.Append(job);
}

bool
EntityManager::HasDelayedJob(Game::Entity* entity) const
{
    for (IndexT i = 0; i < this->delayedJobs.Size(); i++)
    {
        if (this->delayedJobs[i].entity.get_unsafe() == entity) return true;
    }
    return false;
}

void
EntityManager::RunDelayedJobs()
{
    z_assert(!this->activeEntitiesLocked);
    while (this->delayedJobs.Size() > 0)
    {
        // The job is copied and taken out before it runs, because running it may append jobs or,
        // in DeleteEntityNow, erase some. The copy's Ptr keeps the entity alive meanwhile. Jobs
        // added on the way are worked off by the same loop.
        DelayedJob job = this->delayedJobs[0];
        this->delayedJobs.EraseIndex(0);
        Game::Entity* e = job.entity.get();
        switch (job.code)
        {
            case RemoveJob:
                if (Game::Entity::LivePool == e->GetEntityPool())
                {
                    // Removing only puts the entity to sleep: it stays attached and keeps its
                    // instance row. Only the delete job detaches it and deletes the row.
                    e->ConvertToSleeping();
                }
                else
                {
                    zString name = e->HasAttr(Attr::Name) ? e->GetString(Attr::Name) : zString();
                    zString id = e->HasAttr(Attr::Id) ? e->GetString(Attr::Id) : zString();
                    z_printf("trying to remove entity which is alredy sleeping: %s %s %s [skipped]\n", Core::QuotedText(name.Get()).Get(),
                             e->GetCategory().Get(), Core::QuotedText(id.Get()).Get());
                }
                break;
            case DeleteJob:
                // The entity may have been detached after the job was queued; DeleteEntityNow
                // would assert on it.
                if (e->IsActive())
                {
                    this->DeleteEntityNow(e);
                }
                break;
            case ConvertToLiveJob:
                z_assert(!this->activeEntitiesLocked);
                // With the lock off this converts at once. Under the lock it would queue the same
                // job again and this loop would not end.
                this->ConvertEntityToLive(e);
                break;
            case ConvertToSleepingJob:
                z_assert(!this->activeEntitiesLocked);
                this->ConvertEntityToSleeping(e);
                break;
        }
    }
}

void
EntityManager::Cleanup()
{
    z_assert(!this->activeEntitiesLocked);
    // The index moves on only past a slot that is kept, so neighbouring null slots are all erased.
    for (IndexT i = 0; i < this->activeEntities.Size();)
    {
        if (this->activeEntities[i].isvalid()) i++;
        else this->activeEntities.EraseIndex(i);
    }
    for (IndexT i = 0; i < this->entityRegistry.Size();)
    {
        if (this->entityRegistry.ValueAtIndex(i).isvalid()) i++;
        else this->entityRegistry.EraseAtIndex(i);
    }
}

//------------------------------------------------------------------------------
void
EntityManager::RemoveEntity(Game::Entity* entity)
{
    Ptr<Game::Entity> e = entity;
    z_assert(e.isvalid());
    z_assert(entity->IsActive());
    // The message is sent at once, while the entity is still awake; the change of pool follows
    // when the queue is run.
    Ptr<Message::NotifyEntityOnRemove> msg = Message::NotifyEntityOnRemove::Create();
    entity->SendSync(msg);
    this->AddDelayedJob(RemoveJob, entity);
}

// Queues the deletion even when the lock is off, so the entity stays active and can be found until
// RunDelayedJobs reaches it. Code that needs it gone at once calls DeleteEntityNow, outside the
// locked part of the frame.
void
EntityManager::DeleteEntity(Game::Entity* entity)
{
    Ptr<Game::Entity> e = entity;
    z_assert(e.isvalid());
    z_assert(entity->IsActive());
    zString guid = entity->HasAttr(Attr::Guid) ? entity->GetGuid(Attr::Guid).AsString() : zString();
    z_printf("Entity '%s' queued to delete\n", Core::QuotedText(guid.Get()).Get());
    z_printf("%s", this->GetEntityDescription(entity).Get());
    this->AddDelayedJob(DeleteJob, entity);
}

void
EntityManager::DeleteEntityNow(Game::Entity* entity)
{
    Ptr<Game::Entity> e = entity;
    z_assert(e.isvalid());
    z_assert(entity->IsActive());
    z_assert(!this->activeEntitiesLocked);
    zString guid = entity->HasAttr(Attr::Guid) ? entity->GetGuid(Attr::Guid).AsString() : zString();
    z_printf("Entity '%s' deleted\n", Core::QuotedText(guid.Get()).Get());
    Ptr<Message::NotifyEntityOnDelete> msg = Message::NotifyEntityOnDelete::Create();
    entity->SendSync(msg);
    // Category, table and row are read before DetachEntity deactivates the entity, and the Ptr
    // holds the table until the row is deleted below.
    zString category = entity->GetCategory();
    Ptr<Db2::ValueTable> table = static_cast<Db2::ValueTable*>(entity->GetAttrTable());
    int row = entity->GetAttrTableRowIndex();
    this->DetachEntity(entity);
    if (table.isvalid() && CategoryManager::HasInstance())
    {
        // The row goes after the detach, so OnDeactivate can still use the entity's attributes.
        CategoryManager::Instance()->DeleteInstance(CategoryManager::Entry(category, table, row));
    }
    // Drops jobs still waiting for this entity, such as a conversion queued by a receiver of the
    // message above. The local Ptr keeps the address valid for the comparison.
    for (IndexT i = 0; i < this->delayedJobs.Size();)
    {
        if (this->delayedJobs[i].entity.get_unsafe() == entity) this->delayedJobs.EraseIndex(i);
        else i++;
    }
}

void
EntityManager::DetachEntity(Game::Entity* entity)
{
    Ptr<Game::Entity> e = entity;
    z_assert(e.isvalid());
    z_assert(entity->IsActive());
    z_assert(!this->activeEntitiesLocked);
    entity->OnDeactivate();
    IndexT entityIndex = this->activeEntities.FindIndex(e);
    z_assert(InvalidIndex != entityIndex);
    // Set to null instead of erased, so a loop over activeEntities that is under way, as in
    // StartEntities, neither skips an entity nor runs past the end. Cleanup closes the gap later.
    this->activeEntities[entityIndex] = 0;
    IndexT ri = this->entityRegistry.FindIndex(entity->GetUniqueId());
    if (InvalidIndex != ri) this->entityRegistry.ValueAtIndex(ri) = 0;
    // Fails if the entity was attached twice, as a second slot would still hold it.
    z_assert(InvalidIndex == this->activeEntities.FindIndex(e));
    // The area lists are shortened at once, which is why the lock must be off. The entity is in
    // one of them at most, or in neither when it has no frame callbacks.
    IndexT ai = this->entitiesInArea.FindIndex(e);
    if (InvalidIndex != ai) this->entitiesInArea.EraseIndex(ai);
    ai = this->entitiesOutsideArea.FindIndex(e);
    if (InvalidIndex != ai) this->entitiesOutsideArea.EraseIndex(ai);
    this->heartbeatScheduler.Remove(entity);
}

zString
EntityManager::GetEntityDescription(Game::Entity* entity) const
{
    z_assert(0 != entity);
    // Asks HasAttr first, so a missing attribute shows as a marker in the text.
    auto text = [entity](const Attr::AttrId& id) -> zString
    { return entity->HasAttr(id) ? entity->GetString(id) : zString("<NotFound>"); };
    zString s;
    s.Format("\tCategory:%s\n\tName:%s\n\tId:%s\n\t_ID:%s\n\tLevel:%s\n", Core::QuotedText(entity->GetCategory().Get()).Get(),
             Core::QuotedText(text(Attr::Name).Get()).Get(), Core::QuotedText(text(Attr::Id).Get()).Get(),
             Core::QuotedText(text(Attr::_ID).Get()).Get(), Core::QuotedText(text(Attr::_Level).Get()).Get());
    return s;
}

//------------------------------------------------------------------------------
Game::Entity*
EntityManager::ConvertEntityToLive(Game::Entity* origEntity)
{
    z_assert(0 != origEntity);
    if (Game::Entity::LivePool == origEntity->GetEntityPool()) return origEntity;
    // When the job is queued, the entity returned is still in its old pool; callers must not count
    // on the new one before the queue has run.
    if (this->activeEntitiesLocked) this->AddDelayedJob(ConvertToLiveJob, origEntity);
    else origEntity->ConvertToLive();
    return origEntity;
}

Game::Entity*
EntityManager::ConvertEntityToSleeping(Game::Entity* origEntity)
{
    z_assert(0 != origEntity);
    if (Game::Entity::SleepingPool == origEntity->GetEntityPool()) return origEntity;
    // Mirrors ConvertEntityToLive: immediate when unlocked, queued during the walks of a frame.
    if (this->activeEntitiesLocked) this->AddDelayedJob(ConvertToSleepingJob, origEntity);
    else origEntity->ConvertToSleeping();
    return origEntity;
}

//------------------------------------------------------------------------------
Game::Entity*
EntityManager::GetEntityByUniqueId(unsigned int id, bool liveOnly) const
{
    IndexT i = this->entityRegistry.FindIndex(id);
    if (InvalidIndex == i) return 0;
    // A detached entity leaves a null here until Cleanup, which gives the same answer as an
    // unknown id.
    Game::Entity* e = this->entityRegistry.ValueAtIndex(i).get_unsafe();
    if (e && liveOnly && Game::Entity::LivePool != e->GetEntityPool()) return 0;
    return e;
}

bool
EntityManager::HasEntityByUniqueId(unsigned int id, bool liveOnly) const
{
    IndexT i = this->entityRegistry.FindIndex(id);
    if (InvalidIndex == i) return false;
    if (!liveOnly) return true;
    Game::Entity* e = this->entityRegistry.ValueAtIndex(i).get_unsafe();
    return e && Game::Entity::LivePool == e->GetEntityPool();
}

Util::Array<Ptr<Game::Entity>>
EntityManager::EntitiesOfRows(const Util::Array<Attr::Attribute>& attrs, bool liveOnly, bool firstOnly, bool several)
{
    Util::Array<Ptr<Game::Entity>> result;
    CategoryManager* catManager = CategoryManager::Instance();
    // liveOnly doubles as loadedOnly: a live entity's row is already in memory, so the database
    // need not be searched. With several false just attrs[0] is used, so the array must not be
    // empty.
    Util::Array<CategoryManager::Entry> entries = several ? catManager->GetInstancesByAttrs(attrs, liveOnly, firstOnly)
                                                          : catManager->GetInstancesByAttr(attrs[0], liveOnly, firstOnly);
    for (IndexT i = 0; i < entries.Size(); i++)
    {
        const CategoryManager::Entry& entry = entries[i];
        Ptr<Game::Entity> entity = (Game::Entity*)catManager->GetInstanceUserData(entry);
        if (liveOnly)
        {
            // a row without an entity is one that was loaded but never attached
            if (entity.isvalid() && entity->IsA(Game::Entity::RTTI) && Game::Entity::LivePool == entity->GetEntityPool())
            {
                result.Append(entity);
            }
            continue;
        }
        if (!entity.isvalid())
        {
            // A matching row that has no entity yet gets one in the sleeping pool, and attaching
            // it makes it active. A lookup without liveOnly can therefore create entities and run
            // their OnActivate.
            entity = FactoryManager::Instance()->CreateEntityByCategory(entry.GetCategory(), entry.Values(), entry.GetRowIndex(),
                                                                        Game::Entity::SleepingPool);
            this->AttachEntity(entity);
        }
        z_assert(entity.isvalid());
        if (entity->IsActive())
        {
            result.Append(entity);
        }
    }
    return result;
}

Util::Array<Ptr<Game::Entity>>
EntityManager::GetEntitiesByAttr(const Attr::Attribute& attr, bool liveOnly, bool firstOnly)
{
    Util::Array<Attr::Attribute> attrs;
    attrs.Append(attr);
    // The one attribute is wrapped in an array so that both lookups share EntitiesOfRows; the
    // false selects the single-attribute search.
    return this->EntitiesOfRows(attrs, liveOnly, firstOnly, false);
}

Util::Array<Ptr<Game::Entity>>
EntityManager::GetEntitiesByAttrs(const Util::Array<Attr::Attribute>& attrs, bool liveOnly, bool firstOnly)
{
    return this->EntitiesOfRows(attrs, liveOnly, firstOnly, true);
}

Game::Entity*
EntityManager::GetEntityByAttr(const Attr::Attribute& attr, bool liveOnly, bool failOnError)
{
    Util::Array<Ptr<Game::Entity>> found = this->GetEntitiesByAttr(attr, liveOnly, true);
    if (found.Size() > 0)
    {
        // Returns a plain pointer: the array's reference ends with this method, so a caller that
        // keeps the entity longer needs a Ptr of its own.
        return found[0].get();
    }
    if (failOnError)
    {
        // The second search serves to choose the message, telling an entity that is not live from
        // one that does not exist. It may load the row and attach a sleeping entity on the way.
        if (liveOnly && this->GetEntitiesByAttr(attr, false, true).Size() > 0)
        {
            z_error("GetEntityByAttr failed, entity exist but was not loaded (attr: %s=%s, liveOnly: %s)!", attr.GetName().Get(),
                    Core::QuotedText(attr.AsString().Get()).Get(), "yes");
        }
        z_error("GetEntityByAttr failed, no entity found (attr: %s=%s)!", attr.GetName().Get(), Core::QuotedText(attr.AsString().Get()).Get());
    }
    return 0;
}

Game::Entity*
EntityManager::GetEntityByAttrs(const Util::Array<Attr::Attribute>& attrs, bool liveOnly, bool failOnError)
{
    z_assert(attrs.Size() > 0);
    Util::Array<Ptr<Game::Entity>> found = this->GetEntitiesByAttrs(attrs, liveOnly, true);
    if (found.Size() > 0)
    {
        return found[0].get();
    }
    if (failOnError)
    {
        // Collects all attributes into one message, a line each, so the error shows the whole
        // search.
        zString msg;
        msg.Format("GetEntityByAttrs failed (liveOnly=%s):\n", liveOnly ? "yes" : "no");
        for (IndexT i = 0; i < attrs.Size(); i++)
        {
            zString line;
            line.Format("attr: %s=%s\n", attrs[i].GetName().Get(), Core::QuotedText(attrs[i].AsString().Get()).Get());
            msg.Append(line);
        }
        z_error("%s", msg.Get());
    }
    return 0;
}

bool
EntityManager::HasLiveEntityByAttr(const Attr::Attribute& attr) const
{
    // Asks for all matching rows in memory, not just the first, because the first may belong to a
    // sleeping entity or have none while a later one is live. Unlike GetEntitiesByAttr without
    // liveOnly, it creates no entities.
    Util::Array<CategoryManager::Entry> entries = CategoryManager::Instance()->GetInstancesByAttr(attr, true, false);
    for (IndexT i = 0; i < entries.Size(); i++)
    {
        Game::Entity* entity = (Game::Entity*)CategoryManager::Instance()->GetInstanceUserData(entries[i]);
        if (entity)
        {
            z_assert(entity->IsA(Game::Entity::RTTI));
            if (Game::Entity::LivePool == entity->GetEntityPool()) return true;
        }
    }
    return false;
}

Game::Entity*
EntityManager::GetEntityByName(const zString& name, bool liveOnly)
{
    // Passes true for failOnError, so a name that is not found raises an error. Where the name may
    // be missing, ask HasLiveEntityByName first.
    return this->GetEntityByAttr(Attr::Attribute(Attr::Name, name), liveOnly, true);
}

bool
EntityManager::HasLiveEntityByName(const zString& name) const
{
    return this->HasLiveEntityByAttr(Attr::Attribute(Attr::Name, name));
}
} // namespace Managers
