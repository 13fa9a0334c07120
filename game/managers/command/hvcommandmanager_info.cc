//------------------------------------------------------------------------------
//  hvcommandmanager_info.cc
//  The info texts of units, unit types, buildings and terrain, the tile
//  info window, the extra info window and the produce icons of a base.
//------------------------------------------------------------------------------
#include "game/managers/command/hvcommandmanager.h"

#include "game/managers/command/hvinfotypes.h"
#include "game/managers/map/hvmapmanager.h"

namespace Managers
{
void
HvCommandManager::BuildUnitInfo(Game::HvUnit* unit, bool attackPreview, HvInfoRecord& info)
{
}

int
HvCommandManager::EstimateDamage(int alreadyLost, Game::HvUnit* attacker, Game::HvUnit* defender)
{
    return 0;
}

int
HvCommandManager::GetOccupationRounds(Game::HvBuilding* building, Game::HvUnit* unit)
{
    return -1;
}

bool
HvCommandManager::BuildUnitTypeInfo(const zString& unitName, int owner, HvInfoRecord& info)
{
    return false;
}

void
HvCommandManager::BuildBuildingInfo(Game::HvBuilding* building, HvInfoRecord& info)
{
}

void
HvCommandManager::BuildTerrainInfo(Game::HvTerrain* terrain, HvInfoRecord& info)
{
}

void
HvCommandManager::ShowTileInfo(int tileIndex)
{
}

void
HvCommandManager::ShowUnitInfoAndRange(Game::HvUnit* unit)
{
}

void
HvCommandManager::ShowForeignMoveRange()
{
}

//------------------------------------------------------------------------------
/**
    While another client's move plays the selection is cleared; otherwise
    the selected unit's action menu opens again once the camera rests.
*/
void
HvCommandManager::CancelTargetChoice()
{
    if (HvMapManager::HasInstance())
    {
        HvMapManager::Instance()->ResetGrid();
    }
    if (this->playingClientMove)
    {
        this->ClearSelection();
        return;
    }
    if (this->selectedEntity)
    {
        this->state = 17;
    }
}

void
HvCommandManager::ShowUnitTypeInfo(const zString& unitName)
{
}

void
HvCommandManager::ShowTileExtraInfo(int tileIndex)
{
}

void
HvCommandManager::ShowProduceIcons(Game::HvBuilding* building)
{
}
} // namespace Managers
