/*
 * Passes world calls on to the entity manager (start, load, save) and the category manager (commit
 * instances). When the manager concerned has no instance the call does nothing, so callers need no
 * check.
 */
#include "framework/managers/worldhooks.h"
#include "framework/managers/categorymanager.h"
#include "framework/managers/entitymanager.h"

namespace Managers
{
void
WorldManagerHooks::StartEntities()
{
    if (EntityManager::HasInstance()) EntityManager::Instance()->StartEntities();
}

void
WorldManagerHooks::LoadEntities()
{
    if (EntityManager::HasInstance()) EntityManager::Instance()->LoadEntities();
}

void
WorldManagerHooks::SaveEntities()
{
    if (EntityManager::HasInstance()) EntityManager::Instance()->SaveEntities();
}

void
WorldManagerHooks::CommitInstances()
{
    if (CategoryManager::HasInstance()) CategoryManager::Instance()->CommitInstances();
}
} // namespace Managers
