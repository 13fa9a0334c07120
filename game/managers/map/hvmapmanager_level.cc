//------------------------------------------------------------------------------
//  hvmapmanager_level.cc
//
//  The map manager's level building, grid overlay and map cursor.
//------------------------------------------------------------------------------
#include "game/managers/map/hvmapmanager.h"
#include "game/entities/hvbuilding.h"
#include "game/entities/hvterrain.h"
#include "game/entities/hvunit.h"

//------------------------------------------------------------------------------
void
HvGridTile::SetColor(int c)
{
    z_assert_as(c < None, "color < None");
    this->highlight = 0;
    this->colour = c;
}

void
HvGridTile::Clear()
{
    this->highlight = 0;
    this->colour = None;
}

namespace Managers
{
//------------------------------------------------------------------------------
void
HvMapManager::SetUpPlayers()
{
}

void
HvMapManager::BuildLevel()
{
}

Game::HvUnit*
HvMapManager::CreateUnit(const vector3& position, const zString& letter, int owner)
{
    return 0;
}

Game::HvUnit*
HvMapManager::CreateUnit(const matrix44& buildingTransform, const zString& letter)
{
    return 0;
}

zString
HvMapManager::GetTemplateId(const zString& table, const zString& key)
{
    return zString();
}

Game::HvTerrain*
HvMapManager::CreateTerrainEntity(const zString& id, const matrix44& transform, const zString& rotationCode,
                                  int index)
{
    return 0;
}

void
HvMapManager::AddMapBorders(const matrix44& transform, int index)
{
}

int
HvMapManager::CountInnerNeighbours(int column, int row, int index)
{
    return 0;
}

void
HvMapManager::CreateBorderPiece(const matrix44& transform, const zString& type, const zString& suffix,
                                const vector3& offset)
{
}

zString
HvMapManager::ApplyRotation(const zString& resources, const zString& code)
{
    return resources;
}

zString
HvMapManager::ApplyVariation(const zString& resources, const zString& current)
{
    return current;
}

Game::HvBuilding*
HvMapManager::CreateBuildingEntity(const zString& id, const matrix44& transform, int owner, int index)
{
    return 0;
}

Game::HvUnit*
HvMapManager::CreateUnitEntity(const zString& id, const matrix44& transform, int owner, const zString& letter)
{
    return 0;
}

zString
HvMapManager::ApplyOwnerColor(const zString& name, int owner)
{
    return name;
}

void
HvMapManager::FaceUnit(Game::Entity* entity)
{
}

int
HvMapManager::FindTerrainDefinition(const zString& id) const
{
    return -1;
}

int
HvMapManager::FindBuildingDefinition(const zString& id) const
{
    return -1;
}

int
HvMapManager::FindUnitDefinition(const zString& letter, int owner) const
{
    return -1;
}

//------------------------------------------------------------------------------
void
HvMapManager::CreateGridTiles()
{
}

void
HvMapManager::CreateCursor()
{
}

void
HvMapManager::UpdateCursor(float x, float y, float z)
{
}

void
HvMapManager::ResetGrid()
{
}

bool
HvMapManager::ShowMoveRange(Game::HvUnit* unit)
{
    return false;
}

bool
HvMapManager::ShowAttackTargets(Game::HvUnit* unit, bool option)
{
    return false;
}

bool
HvMapManager::ShowAttackRange(Game::HvUnit* unit)
{
    return false;
}

bool
HvMapManager::MarkTile(int index, int colour, bool apply)
{
    return false;
}

void
HvMapManager::ClearAttackMarksExcept(int index)
{
}

void
HvMapManager::HideGridOverlay(bool hide)
{
}

void
HvMapManager::ToggleGrid()
{
}

void
HvMapManager::MarkMoveTile(int index)
{
}

void
HvMapManager::MarkUnloadTile(int column, int row)
{
}

void
HvMapManager::ClearMoveMark(int index)
{
}

bool
HvMapManager::IsAttackMarked(int index) const
{
    return false;
}
} // namespace Managers
