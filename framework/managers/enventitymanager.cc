//------------------------------------------------------------------------------
//  enventitymanager.cc
//------------------------------------------------------------------------------
#include "framework/managers/enventitymanager.h"
#include "framework/application/appserver.h"
#include "framework/attr/attributes.h"
#include "framework/managers/categorymanager.h"
#include "framework/managers/entitymanager.h"
#include "framework/managers/factorymanager.h"
#include "framework/properties/environmentproperties.h"
#include "engine/kernel/zfileserver2.h"
#include <set>
#include <string>

namespace Attr
{
// CreateEnvEntity reads this column only where the instance table has it. A non-empty value turns
// the object into an entity of its own instead of a batched one.
const AttributeDefinition AnimPath("AnimPath", ReadOnly, "", NameForm);
} // namespace Attr

namespace Managers
{
FoundationImplementClass(Managers::EnvEntityManager, Game::Manager);
FoundationImplementClass(Managers::PostEffectManager, Game::Manager);
FoundationImplementClass(Managers::VegetationManager, Game::Manager);
ApplicationRegisterServer("Managers::EnvEntityManager", Managers::EnvEntityManager, true);
ApplicationRegisterServer("Managers::PostEffectManager", Managers::PostEffectManager, true);
ApplicationRegisterServer("Managers::VegetationManager", Managers::VegetationManager, true);

// The constructor sets this pointer and the destructor clears it, so a second instance alive at
// the same time trips the assert. Instance() asserts when there is none; HasInstance() is the test
// for callers that can do without the manager.
EnvEntityManager* EnvEntityManager::Singleton = 0;
PostEffectManager* PostEffectManager::Singleton = 0;

namespace
{
/// a property of the framework factory by type name, or null (with a
/// message) when this program does not have that class
Ptr<Game::Property>
MaybeCreateProperty(const char* type)
{
    // The factory knows the class by its full name, while CreateProperty takes the bare type:
    // "PhysicsProperty" is looked up as "Properties::PhysicsProperty" but created as
    // "PhysicsProperty".
    zString className("Properties::");
    className.Append(type);
    if (!Foundation::Factory::Instance()->ClassExists(className))
    {
        static std::set<std::string> told;
        // The set lives as long as the program, so a missing class is reported once and not again
        // for each object that asks for it.
        if (told.insert(className.Get()).second)
        {
            z_printf("EnvEntityManager: no %s in this program; skipped\n", className.Get());
        }
        return Ptr<Game::Property>();
    }
    return FactoryManager::Instance()->CreateProperty(type);
}
} // namespace

EnvEntityManager::EnvEntityManager()
{
    z_assert(0 == Singleton);
    Singleton = this;
}

EnvEntityManager::~EnvEntityManager()
{
    z_assert(0 != Singleton);
    Singleton = 0;
}

EnvEntityManager*
EnvEntityManager::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

void
EnvEntityManager::OnDeactivate()
{
    // Dropping the references also resets the lookups: with null properties HasBatched and
    // HasBatchedShapes answer false, and the next CreateEnvEntity builds a new collector.
    this->envEntity = 0;
    this->envGraphicsProperty = 0;
    this->envCollideProperty = 0;
    Game::Manager::OnDeactivate();
}

//------------------------------------------------------------------------------
void
EnvEntityManager::SetupEnvEntity()
{
    // a collector the world was torn down under starts afresh
    if (this->envEntity.isvalid() && this->envEntity->IsActive())
    {
        // CreateEnvEntity calls this for each row, so an active collector is kept along with all
        // that is already batched in its properties.
        return;
    }
    CategoryManager* cats = CategoryManager::Instance();
    this->envGraphicsProperty = Properties::EnvironmentGraphicsProperty::Create();
    this->envCollideProperty = Properties::EnvironmentCollideProperty::Create();
    cats->BeginAddCategoryAttrs("_Environment");
    // These properties are made only to declare their attributes for the category and are released
    // at the end of each pass. Objects that become entities of their own use the same
    // "_Environment" rows, so the columns of their properties have to be declared here too.
    for (const char* type : { "GraphicsProperty", "PathAnimProperty", "PhysicsProperty" })
    {
        Ptr<Game::Property> p = MaybeCreateProperty(type);
        if (p.isvalid())
        {
            p->SetupCategoryAttrs();
        }
    }
    this->envGraphicsProperty->SetupCategoryAttrs();
    this->envCollideProperty->SetupCategoryAttrs();
    cats->EndAddCategoryAttrs();

    FactoryManager* factory = FactoryManager::Instance();
    this->envEntity = factory->CreateEntity("Entity");
    this->envEntity->SetDispatcher(factory->CreateDispatcher());
    // The collector stands for many objects, so it gets a dummy row and not the row of one of
    // them.
    CategoryManager::Entry dummy = cats->CreateDummyInstance();
    this->envEntity->SetAttrTable(dummy.Values());
    this->envEntity->SetAttrTableRowIndex(dummy.GetRowIndex());
    this->envEntity->SetCategory("_Environment");
    this->envEntity->AttachProperty(this->envGraphicsProperty);
    this->envEntity->AttachProperty(this->envCollideProperty);
    // Attaching comes last because it activates the entity, and also loads and starts it when the
    // game runs. Dispatcher, attribute row and properties must be in place by then.
    EntityManager::Instance()->AttachEntity(this->envEntity);
}

void
EnvEntityManager::CreateOwnEntity(Db2::ValueTable* table, int row, const char* firstProperty, const char* secondProperty)
{
    z_assert((0 != table) && (InvalidIndex != row));
    FactoryManager* factory = FactoryManager::Instance();
    Ptr<Game::Entity> entity = factory->CreateEntity("Entity");
    entity->SetDispatcher(factory->CreateDispatcher());
    entity->SetCategory("_Environment");
    // The entity works directly on the instance row of the object, unlike the collector with its
    // dummy row.
    entity->SetAttrTable(table);
    entity->SetAttrTableRowIndex(row);
    for (const char* type : { firstProperty, secondProperty })
    {
        // A property class this program lacks is left out, and the entity is still attached with
        // what remains. The order of the two names is the order of attachment.
        Ptr<Game::Property> p = MaybeCreateProperty(type);
        if (p.isvalid())
        {
            entity->AttachProperty(p);
        }
    }
    EntityManager::Instance()->AttachEntity(entity);
}

void
EnvEntityManager::CreateEnvEntity(Db2::ValueTable* instTable, int instTableRowIndex)
{
    z_assert(0 != instTable);
    z_assert(InvalidIndex != instTableRowIndex);
    // This must run before anything is batched, since AddShapes and AddGraphicsEntities below go
    // through the two properties it creates.
    this->SetupEnvEntity();
    const int row = instTableRowIndex;
    const zString graphics = instTable->GetString(Attr::Graphics, row);
    const zString id = instTable->GetString(Attr::_ID, row);
    const zGuid guid = instTable->GetGuid(Attr::Guid, row);
    const matrix44 transform = instTable->GetMatrix44(Attr::Transform, row);
    const zString animPath = instTable->HasColumn(Attr::AnimPath) ? instTable->GetString(Attr::AnimPath, row) : zString();

    // The animation path is tested before the id, so an animated object is created even when its
    // _ID is empty. It is not put into the batches, which are keyed by id.
    if (animPath.IsValid())
    {
        this->CreateOwnEntity(instTable, row, "GraphicsProperty", "PathAnimProperty");
        return;
    }
    // Batched objects are found again by their id, and HasBatched rejects an empty one, so such an
    // object could not be moved or deleted by id later.
    if (!id.IsValid())
    {
        z_printf("EnvEntityManager: environment object without an _ID (graphics '%s') skipped\n", Core::QuotedText(graphics.Get()).Get());
        return;
    }
    WorldServices* services = WorldServices::Instance();
    if (this->HasPhysicsComposite(graphics))
    {
        Util::Array<Ptr<WorldServices::Shape>> shapes = services->ReadMeshShapes(graphics, transform, 8);
        // A physics file that yields no shapes for batching leads to an entity with its own
        // physics. The return keeps its graphics out of the batch, as its own GraphicsProperty
        // takes care of them.
        if (shapes.IsEmpty())
        {
            this->CreateOwnEntity(instTable, row, "PhysicsProperty", "GraphicsProperty");
            return;
        }
        this->envCollideProperty->AddShapes(id, guid, transform, shapes);
    }
    // Objects without a physics file arrive here directly and have graphics only. Those with
    // shapes are now in both properties under the same id, which is why moving and deleting look
    // at both.
    this->envGraphicsProperty->AddGraphicsEntities(id, guid, transform, services->CreateGraphicsEntities(graphics, transform));
}

void
EnvEntityManager::CreateEnvEntityFromAttrs(const Util::Array<Attr::Attribute>& attrs)
{
    // The new row takes the same path as an existing one, so the values in attrs also decide
    // between batching and an entity of its own.
    CategoryManager::Entry e = CategoryManager::Instance()->CreateInstanceFromAttrs("_Environment", attrs);
    this->CreateEnvEntity(e.Values(), e.GetRowIndex());
}

//------------------------------------------------------------------------------
Game::Entity*
EnvEntityManager::FindEntity(const zString& id) const
{
    const Util::Array<Ptr<Game::Entity>>& all = EntityManager::Instance()->GetEntities();
    for (IndexT i = 0; i < all.Size(); i++)
    {
        // HasAttr guards the read, because the list holds all active entities and not just
        // environment objects. The first match wins.
        if (all[i].isvalid() && all[i]->HasAttr(Attr::_ID) && all[i]->GetString(Attr::_ID) == id)
        {
            return all[i];
        }
    }
    return 0;
}

Game::Entity*
EnvEntityManager::FindEntity(const zGuid& guid) const
{
    const Util::Array<Ptr<Game::Entity>>& all = EntityManager::Instance()->GetEntities();
    for (IndexT i = 0; i < all.Size(); i++)
    {
        // The collector is left out, so a guid on its dummy row does not pass for an environment
        // object.
        if (all[i].isvalid() && all[i] != this->envEntity && all[i]->HasAttr(Attr::Guid) && all[i]->GetGuid(Attr::Guid) == guid)
        {
            return all[i];
        }
    }
    return 0;
}

bool
EnvEntityManager::HasBatched(const zString& id) const
{
    // The property is null before the first object is created and after OnDeactivate; both cases
    // count as not batched.
    return id.IsValid() && this->envGraphicsProperty.isvalid() && this->envGraphicsProperty->HasGraphicsEntities(id);
}

bool
EnvEntityManager::HasBatchedShapes(const zString& id) const
{
    return id.IsValid() && this->envCollideProperty.isvalid() && this->envCollideProperty->HasShapes(id);
}

bool
EnvEntityManager::HasEnvEntity(const zString& id) const
{
    // The scan over all active entities runs only when neither batch knows the id.
    return this->HasBatched(id) || this->HasBatchedShapes(id) || (0 != this->FindEntity(id));
}

bool
EnvEntityManager::HasEnvEntity(const zGuid& guid) const
{
    // An unset guid identifies no object, so it is turned away before it can be compared with the
    // unset guid of some entity.
    if (!guid.IsValid())
    {
        return false;
    }
    return (this->envGraphicsProperty.isvalid() && this->envGraphicsProperty->HasGraphicsEntities(guid)) ||
           (this->envCollideProperty.isvalid() && this->envCollideProperty->HasShapes(guid)) || (0 != this->FindEntity(guid));
}

Util::Array<Ptr<WorldServices::GfxEntity>>
EnvEntityManager::GetGraphicsEntities(const zString& id) const
{
    // HasBatched also covers the null property, so asking before any object exists gives an empty
    // array.
    return this->HasBatched(id) ? this->envGraphicsProperty->GetGraphicsEntities(id) : Util::Array<Ptr<WorldServices::GfxEntity>>();
}

Util::Array<Ptr<WorldServices::GfxEntity>>
EnvEntityManager::GetGraphicsEntities(const zGuid& guid) const
{
    if (guid.IsValid() && this->envGraphicsProperty.isvalid() && this->envGraphicsProperty->HasGraphicsEntities(guid))
    {
        return this->envGraphicsProperty->GetGraphicsEntities(guid);
    }
    return Util::Array<Ptr<WorldServices::GfxEntity>>();
}

void
EnvEntityManager::SetEnvEntityTransform(const zString& id, const matrix44& transform)
{
    z_assert(id.IsValid());
    bool held = false;
    if (this->HasBatched(id))
    {
        const Util::Array<Ptr<WorldServices::GfxEntity>>& gfx = this->envGraphicsProperty->GetGraphicsEntities(id);
        const Util::Array<matrix44>& local = this->envGraphicsProperty->GetLocalMatrices(id);
        z_assert(gfx.Size() == local.Size());
        for (IndexT i = 0; i < gfx.Size(); i++)
        {
            // Each part keeps its placement relative to the object, and the new world matrix is
            // that local matrix times the object's transform. A part offset by (1, 0, 0) in an
            // object moved to (10, 0, 5) without rotation lands at (11, 0, 5). The current matrix
            // of the part is not used, so repeated moves do not add up.
            gfx[i]->SetTransform(local[i] * transform);
        }
        held = true;
    }
    // This is not an else branch: an object can have both graphics and shapes, and they must move
    // together.
    if (this->HasBatchedShapes(id))
    {
        const Util::Array<Ptr<WorldServices::Shape>>& shapes = this->envCollideProperty->GetShapes(id);
        const Util::Array<matrix44>& local = this->envCollideProperty->GetLocalMatrices(id);
        z_assert(shapes.Size() == local.Size());
        for (IndexT i = 0; i < shapes.Size(); i++)
        {
            shapes[i]->SetTransform(local[i] * transform);
        }
        held = true;
    }
    if (!held)
    {
        // Only an object in neither batch is looked up as an entity. An id unknown there as well
        // is an error, whereas DeleteEnvEntity ignores it.
        Game::Entity* entity = this->FindEntity(id);
        if (0 == entity)
        {
            z_error("EnvEntityManager::SetEnvEntityTransform(): no environment object '%s'!", Core::QuotedText(id.Get()).Get());
        }
        entity->SetTransform(transform, true);
    }
}

void
EnvEntityManager::DeleteEnvEntity(const zString& id)
{
    if (this->HasBatched(id))
    {
        this->envGraphicsProperty->RemoveGraphicsEntities(id);
    }
    if (this->HasBatchedShapes(id))
    {
        this->envCollideProperty->RemoveShapes(id);
    }
    if (Game::Entity* entity = this->FindEntity(id))
    {
        // RemoveEntity queues the conversion to sleeping, so an object with its own entity goes
        // when the delayed jobs run, while batched parts are taken out of their properties at
        // once.
        EntityManager::Instance()->RemoveEntity(entity);
    }
}

bool
EnvEntityManager::HasPhysicsComposite(const zString& graphics) const
{
    zString file;
    // Graphics "town/house" gives "physics:town/house.xml". The result tells only that the file
    // exists; whether its shapes can be batched shows in CreateEnvEntity.
    file.Format("physics:%s.xml", graphics.Get());
    return zFileServer2::Instance()->FileExists(file);
}

//------------------------------------------------------------------------------
PostEffectManager::PostEffectManager()
{
    z_assert(0 == Singleton);
    Singleton = this;
}

PostEffectManager::~PostEffectManager()
{
    z_assert(0 != Singleton);
    Singleton = 0;
}

PostEffectManager*
PostEffectManager::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

void
PostEffectManager::OnActivate()
{
    Game::Manager::OnActivate();
    WorldServices::Instance()->OpenPostEffects();
}

void
PostEffectManager::OnDeactivate()
{
    // The effects close before the base class deactivates, the reverse of the order in OnActivate.
    WorldServices::Instance()->ClosePostEffects();
    Game::Manager::OnDeactivate();
}

void
PostEffectManager::OnFrame()
{
    Game::Manager::OnFrame();
    WorldServices::Instance()->UpdatePostEffects();
}

/// the first directional light of the level's root cell and the sky
void
PostEffectManager::OnStart()
{
    WorldServices* services = WorldServices::Instance();
    Util::Array<Ptr<WorldServices::GfxEntity>> lights = services->GetRootCellLights();
    for (IndexT i = 0; i < lights.Size(); i++)
    {
        z_assert(lights[i]->lightType >= 0);
        // With light types 0, 1, 1 the second light is handed over and the loop ends. Without a
        // light of type 1 no global light is set here.
        if (1 == lights[i]->lightType)
        {
            services->SetPostEffectsGlobalLight(lights[i]);
            break;
        }
    }
    Util::Array<Ptr<WorldServices::GfxEntity>> sky;
    // The sky is found only if it was batched under this id. Otherwise, or without an environment
    // manager, an empty array is passed on.
    if (EnvEntityManager::HasInstance())
    {
        sky = EnvEntityManager::Instance()->GetGraphicsEntities(zString("|Level|Environment|sky_1"));
    }
    services->SetPostEffectsSky(sky);
}

//------------------------------------------------------------------------------
void
VegetationManager::OnActivate()
{
    Game::Manager::OnActivate();
}

void
VegetationManager::OnDeactivate()
{
    // the renderer opens when the world starts; a world that never started has none open
    if (this->rendererOpen)
    {
        WorldServices::Instance()->CloseGrass();
        this->rendererOpen = false;
    }
    Game::Manager::OnDeactivate();
}

void
VegetationManager::OnFrame()
{
    Game::Manager::OnFrame();
    // Frames may come before the world has started, when there is no grass renderer to update.
    if (this->rendererOpen)
    {
        WorldServices::Instance()->UpdateGrass();
    }
}

void
VegetationManager::OnStart()
{
    Game::Manager::OnStart();
    // The flag pairs each OpenGrass with one CloseGrass: a second start without a deactivation in
    // between leaves the open renderer alone.
    if (!this->rendererOpen)
    {
        WorldServices::Instance()->OpenGrass();
        this->rendererOpen = true;
    }
}
} // namespace Managers
