//------------------------------------------------------------------------------
//  hvterrain.cc
//------------------------------------------------------------------------------
#include "game/entities/hvterrain.h"

namespace Game
{
// Holds a terrain tile's type and names behind the same id-based accessors as the other map
// entities, and inherits its state text and marker handling from HvEntity.
FoundationImplementClass(Game::HvTerrain, Game::HvEntity);

HvTerrain::HvTerrain() :
    id("Geroell"),
    tileBaseType(1),
    terrainId("A"),
    terrainName("Geroell")
{
    // The base constructor has already stored PlainEntity, and a base member cannot stand in this
    // class's initializer list, so the kind is set in the body.
    this->entityType = TerrainEntity;
}

HvTerrain::~HvTerrain()
{
}

int
HvTerrain::GetInt(int attr) const
{
    // Strings and integers share one numbering, and 1 is its only integer: GetInt(2) logs and
    // gives 0, just as GetString(1) logs and gives "notFound".
    if (TileBaseType == attr)
    {
        return this->tileBaseType;
    }
    z_printf("Could not find integer TerrainAttributes in HvTerrain::GetInt()!\n");
    return 0;
}

void
HvTerrain::SetInt(int attr, int value)
{
    if (TileBaseType == attr)
    {
        this->tileBaseType = value;
        return;
    }
    z_printf("Could not find integer TerrainAttributes in HvTerrain::SetInt()!\n");
}

zString
HvTerrain::GetString(int attr) const
{
    switch (attr)
    {
        case Id: return this->id;
        case TerrainId: return this->terrainId;
        case TerrainName: return this->terrainName;
        default:
            z_printf("Could not find string TerrainAttributes in HvTerrain::GetString()!\n");
            return zString("notFound");
    }
}

void
HvTerrain::SetString(int attr, const zString& value)
{
    switch (attr)
    {
        // The value is stored as given; no message is sent.
        case Id: this->id = value; break;
        case TerrainId: this->terrainId = value; break;
        case TerrainName: this->terrainName = value; break;
        default: z_printf("Could not find string TerrainAttributes in HvTerrain::SetString()!\n"); break;
    }
}
} // namespace Game
