/*
 * Turns category names and instance rows into assembled entities, using the blueprint list parsed
 * in the constructor. The creators that work on a row differ in where it comes from: passed in by
 * the caller, found by a key value, or newly made by the category manager. They all end in
 * CreateEntityByCategory, which puts the entity together and attaches its properties. New rows are
 * then stamped with a fresh GUID and, when made from attributes or a template, with the current
 * level name. The category manager must therefore exist before SetupCategories and before any
 * creator that makes or looks up a row.
 */
#include "framework/managers/factorymanager.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/util/zguid.h"
#include "engine/util/zstream.h"
#include "framework/attr/attributes.h"
#include "framework/managers/categorymanager.h"

namespace Managers
{
FoundationImplementClass(Managers::FactoryManager, Game::Manager);

FactoryManager* FactoryManager::Singleton = 0;

static const char* const BluePrintsPath = "data:tables/blueprints.xml";

// Describes an entity's row as a category manager entry, the form the copying calls take. The
// downcast is not checked at run time: it holds for entities built here, because
// CreateEntityByCategory accepts only a Db2::ValueTable, and a source entity must meet the same
// condition.
static CategoryManager::Entry
EntryOf(Game::Entity* e)
{
    return CategoryManager::Entry(e->GetCategory(), static_cast<Db2::ValueTable*>(e->GetAttrTable()), e->GetAttrTableRowIndex());
}

FactoryManager::FactoryManager() :
    bluePrints(0, 8)
{
    z_assert(0 == Singleton);
    Singleton = this;
    if (!this->ParseBluePrints())
    {
        z_error("Managers::FactoryManager: Error parsing data:tables/blueprints.xml!");
    }
}

FactoryManager::~FactoryManager()
{
    z_assert(Singleton);
    Singleton = 0;
}

FactoryManager*
FactoryManager::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

//------------------------------------------------------------------------------
bool
FactoryManager::ParseBluePrints()
{
    // A missing file counts as success, so construction goes on with an empty list. HasBluePrint
    // is then false for every name, and CreateEntityByCategory stops with an error for any
    // category.
    if (!zFileServer2::Instance()->FileExists(BluePrintsPath))
    {
        return true;
    }
    zStream stream;
    stream.SetFilename(BluePrintsPath);
    stream.SetFatalErrors(false);
    if (!stream.Open(zStream::Read))
    {
        z_error("Managers::FactoryManager::ParseBluePrints(): could not open 'data:tables/blueprints.xml'!");
    }
    if (stream.GetCurrentNodeName() != "BluePrints")
    {
        z_error("FactoryManager::ParseBluePrints(): not a valid blueprints file!");
    }
    // The stream is a cursor: SetToFirstChild steps down and SetToNextChild moves along the
    // siblings. The inner loop has to leave it on the entity node, or the outer loop could not
    // step to the next entity.
    if (stream.SetToFirstChild("Entity"))
    {
        do
        {
            // A new object for each entity node, so no property names carry over from the node
            // before.
            BluePrint bp;
            bp.type = stream.GetString("type");
            bp.cppClass = stream.GetString("cppclass");
            if (stream.SetToFirstChild("Property"))
            {
                do
                {
                    bp.properties.Append(stream.GetString("type"));
                } while (stream.SetToNextChild("Property"));   // back on the entity at the end
            }
            this->bluePrints.Append(bp);
        } while (stream.SetToNextChild("Entity"));
    }
    stream.Close();
    return true;
}

// Exact comparison in file order. If two blueprints share a type, the first one is used; -1 means
// there is none.
int
FactoryManager::FindBluePrintIndex(const zString& categoryName) const
{
    for (IndexT i = 0; i < this->bluePrints.Size(); i++)
    {
        if (this->bluePrints[i].type == categoryName)
        {
            return i;
        }
    }
    return -1;
}

//------------------------------------------------------------------------------
void
FactoryManager::SetupCategories()
{
    CategoryManager* catManager = CategoryManager::Instance();
    Foundation::Factory* factory = Foundation::Factory::Instance();
    for (IndexT i = 0; i < this->bluePrints.Size(); i++)
    {
        const BluePrint& bp = this->bluePrints[i];
        // A category that the category manager does not know is reported and skipped, not fatal.
        // The test comes before BeginAddCategoryAttrs, so each Begin keeps its matching End.
        if (!catManager->HasCategory(bp.type))
        {
            z_printf("Obsolete Category '%s' in blueprints.xml\n", Core::QuotedText(bp.type.Get()).Get());
            continue;
        }
        catManager->BeginAddCategoryAttrs(bp.type);
        for (IndexT p = 0; p < bp.properties.Size(); p++)
        {
            zString className("Properties::");
            className.Append(bp.properties[p]);
            // Property names without a registered class are passed over here, so they add no
            // attributes to the category.
            if (factory->ClassExists(className))
            {
                // This property is never attached to an entity. It exists only to announce its
                // attributes, and the Ptr lets go of it at the end of the block.
                Ptr<Game::Property> prop = this->CreateProperty(bp.properties[p]);
                prop->SetupCategoryAttrs();
            }
        }
        catManager->EndAddCategoryAttrs();
    }
}

Game::Entity*
FactoryManager::CreateEntity(const zString& cppClass) const
{
    if (cppClass == "Entity")
    {
        return Game::Entity::Create();
    }
    z_error("Managers::FactoryManager::CreateEntity(): unknown entity class name '%s'!", Core::QuotedText(cppClass.Get()).Get());
}

Game::Property*
FactoryManager::CreateProperty(const zString& type) const
{
    // A blueprint entry "InputProperty" becomes the class name "Properties::InputProperty".
    zString className("Properties::");
    className.Append(type);
    Foundation::RefCounted* obj = Foundation::Factory::Instance()->Create(className);
    // A registered class that is no property gives null here and stops at the assertion, instead
    // of being attached under a wrong type.
    Game::Property* result = obj->IsA(Game::Property::RTTI) ? static_cast<Game::Property*>(obj) : 0;
    z_assert(result != 0);
    return result;
}

Message::Dispatcher*
FactoryManager::CreateDispatcher() const
{
    return Message::Dispatcher::Create();
}

void
FactoryManager::AttachProperties(Game::Entity* entity, const zString& categoryName) const
{
    int index = this->FindBluePrintIndex(categoryName);
    // Without a blueprint the entity simply gets no properties. CreateEntityByCategory has already
    // ruled this case out, so it matters only to direct callers.
    if (-1 == index)
    {
        return;
    }
    const BluePrint& bp = this->bluePrints[index];
    for (IndexT i = 0; i < bp.properties.Size(); i++)
    {
        entity->AttachProperty(this->CreateProperty(bp.properties[i]));
    }
}

//------------------------------------------------------------------------------
Game::Entity*
FactoryManager::CreateEntityByCategory(const zString& categoryName, Db2::ValueTable* table, int row,
                                       Game::Entity::EntityPool pool) const
{
    int index = this->FindBluePrintIndex(categoryName);
    if (-1 == index)
    {
        z_error("Managers::FactoryManager::CreateEntityByCategory(%s): category not found in blueprints.xml!", Core::QuotedText(categoryName.Get()).Get());
    }
    // A virtual call, so a derived factory manager decides which class the blueprint's name stands
    // for.
    Game::Entity* entity = this->CreateEntity(this->bluePrints[index].cppClass);
    Message::Dispatcher* disp = this->CreateDispatcher();
    z_assert(disp);
    entity->SetDispatcher(disp);
    entity->SetEntityPool(pool);
    entity->SetAttrTable(table);
    entity->SetAttrTableRowIndex(row);
    entity->SetCategory(categoryName);
    // Properties come last: by the time AttachProperty runs, the entity already has its
    // dispatcher, pool, row and category.
    this->AttachProperties(entity, categoryName);
    return entity;
}

Game::Entity*
FactoryManager::CreateEntityOnNewRow(const CategoryManager::Entry& newRow, Game::Entity::EntityPool pool, bool level) const
{
    z_assert_as(newRow.IsValid(), level ? "catEntry.IsValid()" : "newCatEntry.IsValid()");
    // The category is taken from the new row, not from the source, so a copy into a target
    // category gets the target's blueprint and properties.
    Game::Entity* entity = this->CreateEntityByCategory(newRow.GetCategory(), newRow.Values(), newRow.GetRowIndex(), pool);
    // The stamp follows the assembly, so code that runs during AttachProperty still sees the row
    // without its new GUID and level.
    this->StampNewRow(entity, level);
    return entity;
}

void
FactoryManager::StampNewRow(Game::Entity* entity, bool level) const
{
    Attr::AttributeTable* t = entity->GetAttrTable();
    zGuid guid;
    guid.Generate();
    // Adding a column changes the table shared by all rows of it, so it is done only when the
    // column is absent.
    if (!t->HasColumn(Attr::Guid))
    {
        t->AddColumn(Attr::Guid);
    }
    t->SetGuid(Attr::Guid, entity->GetAttrTableRowIndex(), guid);
    // Copies of an entity come with level false and keep whatever level value their row already
    // has.
    if (level)
    {
        if (!t->HasColumn(Attr::_Level))
        {
            t->AddColumn(Attr::_Level);
        }
        t->SetString(Attr::_Level, entity->GetAttrTableRowIndex(), this->GetCurrentLevelName());
    }
}

Game::Entity*
FactoryManager::CreateEntityByAttrs(const zString& categoryName, const Util::Array<Attr::Attribute>& attrs,
                                    Game::Entity::EntityPool pool) const
{
    // Checked before the row is made, so an unknown category leaves no row behind that has no
    // entity.
    if (-1 == this->FindBluePrintIndex(categoryName))
    {
        z_error("Managers::FactoryManager::CreateEntityByAttrs(%s): category not found in blueprints.xml!", Core::QuotedText(categoryName.Get()).Get());
    }
    CategoryManager::Entry entry = CategoryManager::Instance()->CreateInstanceFromAttrs(categoryName, attrs);
    Game::Entity* entity = this->CreateEntityByCategory(categoryName, entry.Values(), entry.GetRowIndex(), pool);
    // This path calls the stamp itself because it does not go through CreateEntityOnNewRow.
    this->StampNewRow(entity, true);
    return entity;
}

Game::Entity*
FactoryManager::CreateEntityByTemplate(const zString& categoryName, const zString& templateName, Game::Entity::EntityPool pool) const
{
    z_assert(categoryName.IsValid());
    z_assert(templateName.IsValid());
    CategoryManager::Entry catEntry = CategoryManager::Instance()->CreateInstanceFromTemplate(categoryName, templateName);
    return this->CreateEntityOnNewRow(catEntry, pool, true);
}

Game::Entity*
FactoryManager::CreateEntityByTemplate(const zString& categoryName, const zString& templateName, const zString& targetCategory,
                                       Game::Entity::EntityPool pool) const
{
    z_assert(categoryName.IsValid());
    z_assert(templateName.IsValid());
    z_assert(targetCategory.IsValid());
    CategoryManager::Entry catEntry =
        CategoryManager::Instance()->CreateInstanceFromTemplate(categoryName, templateName, targetCategory);
    return this->CreateEntityOnNewRow(catEntry, pool, true);
}

Game::Entity*
FactoryManager::CreateEntityByEntity(Game::Entity* srcEntity, Game::Entity::EntityPool pool) const
{
    z_assert(0 != srcEntity);
    CategoryManager::Entry src = EntryOf(srcEntity);
    return this->CreateEntityOnNewRow(CategoryManager::Instance()->CreateInstanceFromInstance(src), pool, false);
}

Game::Entity*
FactoryManager::CreateEntityByEntity(Game::Entity* srcEntity, const zString& targetCategory, Game::Entity::EntityPool pool,
                                     bool addMissingColumns) const
{
    z_assert(0 != srcEntity);
    CategoryManager::Entry src = EntryOf(srcEntity);
    return this->CreateEntityOnNewRow(CategoryManager::Instance()->CreateInstanceFromInstance(src, targetCategory, addMissingColumns),
                                      pool, false);
}

Game::Entity*
FactoryManager::CreateEntityByKeyAttr(const Attr::Attribute& key, Game::Entity::EntityPool pool) const
{
    Util::Array<CategoryManager::Entry> entries = CategoryManager::Instance()->GetInstancesByAttr(key, false, true);
    // The key must match exactly one row: none and several both end in the error below. The row is
    // used as it stands and is not stamped, so it keeps its GUID and level.
    if (1 == entries.Size())
    {
        const CategoryManager::Entry& e = entries[0];
        return this->CreateEntityByCategory(e.GetCategory(), e.Values(), e.GetRowIndex(), pool);
    }
    z_error("FactoryManager::CreateEntityByKeyAttr(): failed to create entity by attr(%s,%s)", key.GetName().Get(),
            Core::QuotedText(key.AsString().Get()).Get());
}

Game::Entity*
FactoryManager::CreateEntityByGuid(const zGuid& guid, Game::Entity::EntityPool pool) const
{
    return this->CreateEntityByKeyAttr(Attr::Attribute(Attr::Guid, guid), pool);
}
} // namespace Managers
