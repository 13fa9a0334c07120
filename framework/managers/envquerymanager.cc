//------------------------------------------------------------------------------
//  envquerymanager.cc
//------------------------------------------------------------------------------
#include "framework/managers/envquerymanager.h"
#include "framework/application/appserver.h"
#include "framework/application/systemguiappserver.h"
#include "framework/managers/entitymanager.h"
#include "framework/managers/worldservices.h"
#include "framework/message/picking.h"

namespace Managers
{
FoundationImplementClass(Managers::EnvQueryManager, Game::Manager);
ApplicationRegisterServer("Managers::EnvQueryManager", Managers::EnvQueryManager, true);

EnvQueryManager* EnvQueryManager::Singleton = 0;

EnvQueryManager::EnvQueryManager() : numRayChecks(0)
{
    z_assert(0 == Singleton);
    Singleton = this;
}

EnvQueryManager::~EnvQueryManager()
{
    // Entities that registered for picking must have removed themselves before the manager is
    // destroyed.
    z_assert(this->pickingEntities.IsEmpty());
    z_assert(0 != Singleton);
    Singleton = 0;
}

EnvQueryManager*
EnvQueryManager::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

void
EnvQueryManager::OnActivate()
{
    Game::Manager::OnActivate();
    // Evaluated asserts that a filter is registered, so the default one is added before anyone can
    // ask. Other filters need their own AddFilter call.
    this->AddFilter(DefaultFilter);
}

void
EnvQueryManager::OnDeactivate()
{
    for (IndexT i = 0; i < this->filters.Size(); i++)
    {
        // The references are dropped so that the cached results do not keep entities alive after
        // the world is gone. The filters themselves stay registered.
        this->filters.ValueAtIndex(i).entity = 0;
    }
    Game::Manager::OnDeactivate();
}

void
EnvQueryManager::OnEndFrame()
{
    for (IndexT i = 0; i < this->filters.Size(); i++)
    {
        this->filters.ValueAtIndex(i).entity = 0;
        // Clearing the flag makes the next question cast a new ray, so a result lasts for one
        // frame at most.
        this->filters.ValueAtIndex(i).evaluated = false;
    }
    Game::Manager::OnEndFrame();
}

//------------------------------------------------------------------------------
void
EnvQueryManager::AddFilter(int filter)
{
    // Adding a filter again keeps its state, including a result already found in this frame.
    if (!this->filters.Contains(filter))
    {
        this->filters.Add(filter, FilterState());
    }
}

void
EnvQueryManager::RemoveFilter(int filter)
{
    if (this->filters.Contains(filter))
    {
        this->filters.Erase(filter);
    }
}

bool
EnvQueryManager::HasFilter(int filter) const
{
    return this->filters.Contains(filter);
}

EnvQueryManager::FilterState&
EnvQueryManager::Evaluated(int filter)
{
    z_assert(this->filters.Contains(filter));
    // The ray is cast on the first question and the result is shared: asking for position, normal
    // and entity with one filter in the same frame costs one ray check, and a second filter costs
    // another. The returned reference points into the filter table, so it must not outlive the
    // filter.
    if (!this->filters[filter].evaluated)
    {
        this->EvaluateMouseQuery(filter);
    }
    return this->filters[filter];
}

/// over the GUI the query reports nothing: no hit, no entity, no material,
/// the up normal (rather than the previous frame's values)
void
EnvQueryManager::EvaluateMouseQuery(int filter)
{
    FilterState& s = this->filters[filter];
    s.entity = 0;
    s.position = vector3(0.0f, 0.0f, 0.0f);
    s.intersection = false;
    // The flag is set before any message goes out. An entity that asks about the same filter while
    // handling BeginPicking gets the cleared state instead of starting the query again.
    s.evaluated = true;
    WorldServices* services = WorldServices::Instance();
    if (Application::SystemGuiAppServer::IsMouseOverGui() || services->IsMouseOverGui())
    {
        s.normal = vector3(0.0f, 1.0f, 0.0f);
        s.material = -1;
        return;
    }
    line3 ray;
    if (!services->ComputeMouseRay(5000.0f, ray))
    {
        return;
    }
    s.material = -1;
    // a picking entity may leave the list while it is told
    Util::Array<Ptr<Game::Entity>> picking = this->pickingEntities;
    // BeginPicking goes out before the contact query and EndPicking after it, so the picking
    // entities can prepare for the ray and undo that afterwards. Both loops use the same copy, so
    // an entity that was told of the begin is also told of the end.
    Ptr<Message::BeginPicking> begin = Message::BeginPicking::Create();
    begin->SetRay(ray);
    for (IndexT i = 0; i < picking.Size(); i++)
    {
        picking[i]->SendSync(begin);
    }
    this->numRayChecks++;
    WorldServices::Contact contact;
    if (services->GetClosestContact(ray, filter, contact))
    {
        s.position = contact.position;
        s.normal = contact.upVector;
        s.intersection = true;
        // A contact without a physics entity still counts as a hit with position and normal, but
        // its material stays -1 and its entity null.
        if (0 != contact.physicsEntityId)
        {
            s.material = contact.material;
            if (0 != contact.gameEntityId && EntityManager::HasInstance())
            {
                // Only live entities are accepted, so a sleeping one under the mouse is reported
                // as none.
                s.entity = EntityManager::Instance()->GetEntityByUniqueId(contact.gameEntityId, true);
            }
        }
    }
    Ptr<Message::EndPicking> end = Message::EndPicking::Create();
    for (IndexT i = 0; i < picking.Size(); i++)
    {
        picking[i]->SendSync(end);
    }
}

Game::Entity*
EnvQueryManager::GetEntityUnderMouse(int filter)
{
    FilterState& s = this->Evaluated(filter);
    // The entity may have been deactivated since the query earlier in the frame, so its state is
    // checked again on each call.
    return (s.entity.isvalid() && s.entity->IsActive()) ? s.entity.get() : 0;
}

// Without a hit the position is the origin, which is also a possible hit point;
// HasMouseIntersection tells the two apart.
const vector3& EnvQueryManager::GetMousePos3d(int filter) { return this->Evaluated(filter).position; }
const vector3& EnvQueryManager::GetMouseSurfaceNormal(int filter) { return this->Evaluated(filter).normal; }
bool EnvQueryManager::HasMouseIntersection(int filter) { return this->Evaluated(filter).intersection; }
int EnvQueryManager::GetMaterialUnderMouse(int filter) { return this->Evaluated(filter).material; }

//------------------------------------------------------------------------------
Util::Array<Ptr<Game::Entity>>
EnvQueryManager::LiveEntitiesOf(const Util::Array<unsigned int>& ids)
{
    Util::Array<Ptr<Game::Entity>> result;
    for (IndexT i = 0; i < ids.Size(); i++)
    {
        // Ids without a live entity are skipped, while order and repeats are kept: for 4, 9, 4
        // with 9 not live, the result holds entity 4 twice.
        Game::Entity* e = EntityManager::Instance()->GetEntityByUniqueId(ids[i], true);
        if (e)
        {
            result.Append(e);
        }
    }
    return result;
}

Util::Array<Ptr<Game::Entity>>
EnvQueryManager::GetEntitiesInSphere(const vector3& centre, float radius)
{
    z_assert_as(radius >= 0.0f, "radius >= 0.0f");
    return LiveEntitiesOf(WorldServices::Instance()->GetEntitiesInSphere(centre, radius));
}

Util::Array<Ptr<Game::Entity>>
EnvQueryManager::GetEntitiesInBox(const vector3& scale, const matrix44& transform)
{
    z_assert_as(scale.x >= 0 && scale.y >= 0 && scale.z >= 0, "scale.x >= 0 && scale.y >= 0 && scale.z >= 0");
    return LiveEntitiesOf(WorldServices::Instance()->GetEntitiesInBox(scale, transform));
}

void
EnvQueryManager::AddPickingEntity(Game::Entity* entity)
{
    // Duplicates are not filtered: an entity added twice gets each picking message twice and has
    // to be removed twice.
    this->pickingEntities.Append(entity);
}

void
EnvQueryManager::RemovePickingEntity(Game::Entity* entity)
{
    IndexT i = this->pickingEntities.FindIndex(entity);
    // Removing an entity that is not in the list does nothing.
    if (InvalidIndex != i)
    {
        this->pickingEntities.EraseIndex(i);
    }
}
} // namespace Managers
