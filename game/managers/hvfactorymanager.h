#pragma once
//------------------------------------------------------------------------------
/**
    @class Managers::HvFactoryManager

    The game's entity factory manager: the framework's factory manager
    (blueprints, creation by category, template, attributes, key or
    entity) whose class names also give the map entities. Blueprints name
    the classes exactly, without namespace: "Entity", "HvEntity", "HvUnit",
    "HvBuilding", "HvTerrain"; any other name is fatal, as in the
    framework's. The game creates it in the framework's place; both
    accessors then answer it.
*/
#include "framework/managers/factorymanager.h"

namespace Managers
{
class HvFactoryManager : public FactoryManager
{
    FoundationDeclareClass(HvFactoryManager);
public:
    HvFactoryManager();
    static HvFactoryManager* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// a new entity of the blueprint class name
    Game::Entity* CreateEntity(const zString& cppClass) const override;

protected:
    ~HvFactoryManager() override;

private:
    static HvFactoryManager* Singleton;
};
} // namespace Managers
FoundationRegisterClass(Managers::HvFactoryManager);
