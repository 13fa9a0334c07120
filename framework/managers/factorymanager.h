#pragma once
//------------------------------------------------------------------------------
/**
    @class Managers::FactoryManager
    Builds entities. The blueprints in "data:tables/blueprints.xml", read
    once on construction, map a category to its entity class and the
    properties every entity of it carries. An entity is assembled over an
    instance row of the category manager: class, dispatcher, pool, table
    and row, category, properties in blueprint order. It is neither
    activated nor attached; the caller hands it to the entity manager.
    The game derives its own factory manager and overrides CreateEntity.
*/
#include "framework/attr/attribute.h"
#include "framework/db2/valuetable.h"
#include "framework/game/entity.h"
#include "framework/game/manager.h"
#include "framework/managers/categorymanager.h"

namespace Managers
{
class FactoryManager : public Game::Manager
{
    FoundationDeclareClass(FactoryManager);
public:
    struct BluePrint
    {
        zString type;
        zString cppClass;
        Util::Array<zString> properties;
    };

    FactoryManager();
    static FactoryManager* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// lets each blueprint's properties add their attributes to its category
    virtual void SetupCategories();
    /// "Entity" gives a Game::Entity; any other name is fatal
    virtual Game::Entity* CreateEntity(const zString& cppClass) const;
    /// an entity over an existing instance row
    virtual Game::Entity* CreateEntityByCategory(const zString& categoryName, Db2::ValueTable* table, int row,
                                                 Game::Entity::EntityPool pool) const;
    /// a new instance row from attribute values
    virtual Game::Entity* CreateEntityByAttrs(const zString& categoryName, const Util::Array<Attr::Attribute>& attrs,
                                              Game::Entity::EntityPool pool) const;
    /// a new instance row copied from a template row
    virtual Game::Entity* CreateEntityByTemplate(const zString& categoryName, const zString& templateName,
                                                 Game::Entity::EntityPool pool) const;
    virtual Game::Entity* CreateEntityByTemplate(const zString& categoryName, const zString& templateName,
                                                 const zString& targetCategory, Game::Entity::EntityPool pool) const;
    /// a new instance row copied from the source entity's row
    virtual Game::Entity* CreateEntityByEntity(Game::Entity* srcEntity, Game::Entity::EntityPool pool) const;
    virtual Game::Entity* CreateEntityByEntity(Game::Entity* srcEntity, const zString& targetCategory,
                                               Game::Entity::EntityPool pool, bool addMissingColumns) const;
    /// an entity over the one instance row (loaded or not) holding the value
    virtual Game::Entity* CreateEntityByKeyAttr(const Attr::Attribute& key, Game::Entity::EntityPool pool) const;
    virtual Game::Entity* CreateEntityByGuid(const zGuid& guid, Game::Entity::EntityPool pool) const;
    /// "Properties::" plus the type name, through the framework factory
    virtual Game::Property* CreateProperty(const zString& type) const;
    virtual Message::Dispatcher* CreateDispatcher() const;
    /// creates and attaches the properties of the category's blueprint
    virtual void AttachProperties(Game::Entity* entity, const zString& categoryName) const;

    /// reads the blueprint file; a missing file gives no blueprints
    bool ParseBluePrints();
    int FindBluePrintIndex(const zString& categoryName) const;
    bool HasBluePrint(const zString& categoryName) const { return -1 != this->FindBluePrintIndex(categoryName); }
    const Util::Array<BluePrint>& GetBluePrints() const { return this->bluePrints; }
    /// the level new rows are placed in (the setup manager keeps it current)
    void SetCurrentLevelName(const zString& name) { this->currentLevelName = name; }
    const zString& GetCurrentLevelName() const { return this->currentLevelName; }

protected:
    ~FactoryManager() override;

private:
    /// assembles an entity over a row just made and stamps it
    Game::Entity* CreateEntityOnNewRow(const CategoryManager::Entry& newRow, Game::Entity::EntityPool pool, bool level) const;
    /// a fresh GUID and, when level is set, the current level in the new row
    void StampNewRow(Game::Entity* entity, bool level) const;

    static FactoryManager* Singleton;
    Util::Array<BluePrint> bluePrints;
    zString currentLevelName;
};
} // namespace Managers

FoundationRegisterClass(Managers::FactoryManager);
