#pragma once
//------------------------------------------------------------------------------
/**
    @class Game::HvTerrain

    The terrain entity of a map tile with its typed attributes: strings 0
    "Id", 2 "TerrainId" (type letter), 3 "TerrainName" (also its row name
    in the terrain cost table), integer 1 "TileBaseType". Its state text is
    the marker state alone.
*/
#include "game/entities/hventity.h"

namespace Game
{
class HvTerrain : public HvEntity
{
    FoundationDeclareClass(HvTerrain);
public:
    enum
    {
        Id = 0,
        TileBaseType = 1,
        TerrainId = 2,
        TerrainName = 3,
    };

    HvTerrain();

    /// an id the terrain lacks logs and gives 0
    int GetInt(int id) const;
    /// an id the terrain lacks logs and changes nothing
    void SetInt(int id, int value);
    /// an id the terrain lacks logs and gives "notFound"
    zString GetString(int id) const;
    /// an id the terrain lacks logs and changes nothing
    void SetString(int id, const zString& value);

protected:
    ~HvTerrain() override;

private:
    zString id;
    int tileBaseType;
    zString terrainId;
    zString terrainName;
};
} // namespace Game
FoundationRegisterClass(Game::HvTerrain);
