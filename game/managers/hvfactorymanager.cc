//------------------------------------------------------------------------------
//  hvfactorymanager.cc
//------------------------------------------------------------------------------
#include "game/managers/hvfactorymanager.h"
#include "game/entities/hvbuilding.h"
#include "game/entities/hvterrain.h"
#include "game/entities/hvunit.h"

namespace Managers
{
// Makes the entity object for a blueprint's class name by comparing the name with a fixed list.
// The constructor publishes the one instance in Singleton, the destructor clears it, and Instance
// asserts that it exists.
FoundationImplementClass(Managers::HvFactoryManager, Managers::FactoryManager);

HvFactoryManager* HvFactoryManager::Singleton = 0;

HvFactoryManager::HvFactoryManager()
{
    z_assert(0 == Singleton);
    Singleton = this;
}

HvFactoryManager::~HvFactoryManager()
{
    z_assert(Singleton);
    Singleton = 0;
}

HvFactoryManager*
HvFactoryManager::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

// A new entity class needs its own branch here. The comparison is for the whole name, and the new
// object is returned as its Game::Entity base.
Game::Entity*
HvFactoryManager::CreateEntity(const zString& cppClass) const
{
    if (cppClass == "Entity")
    {
        return Game::Entity::Create();
    }
    if (cppClass == "HvEntity")
    {
        return Game::HvEntity::Create();
    }
    if (cppClass == "HvUnit")
    {
        return Game::HvUnit::Create();
    }
    if (cppClass == "HvBuilding")
    {
        return Game::HvBuilding::Create();
    }
    if (cppClass == "HvTerrain")
    {
        return Game::HvTerrain::Create();
    }
    // No return follows, so this relies on z_error not coming back.
    z_error("Managers::HvFactoryManager::CreateEntity(): unknown entity class name '%s'!", Core::QuotedText(cppClass.Get()).Get());
}
} // namespace Managers
