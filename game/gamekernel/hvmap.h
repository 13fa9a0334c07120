#pragma once
//------------------------------------------------------------------------------
/**
    @class HvMap

    The board of a match: size, players, the three type tables and the
    placement texts, with its "MapProtocol" XML form. The placement texts
    are kept as they stand; the map model interprets them.
*/
#include "engine/util/zstring.h"
#include "foundation/util/array.h"
#include "game/gamekernel/hvbuildingtype.h"
#include "game/gamekernel/hvtiletype.h"
#include "game/gamekernel/hvunittype.h"

class zStream;

//------------------------------------------------------------------------------
/**
    @class HvMapPlayer

    One entry of a map's player list: "%02x-%d-%d" of player, money and
    unit limit.
*/
class HvMapPlayer
{
public:
    HvMapPlayer();
    virtual ~HvMapPlayer();

    /// 0, 0x50000 (not three parts) or a Validate code
    int Parse(const zString& text);
    /// 0x10000 bad player, 0x30000 bad money, 0x40000 bad unit limit, or 0
    int Validate() const;
    /// the entry's text, or the empty text when it is not valid
    zString ToString() const;

    int player;
    int money;
    int maxUnits;
};

//------------------------------------------------------------------------------
class HvMap
{
public:
    /// codes of Read for a text without the expected structure
    enum
    {
        NotAMap = 0xa00000,            // not XML, or no MapProtocol element
        MissingVersion = 0xa10000,     // no version attribute
        MissingPlayers = 0xa20000,     // no List_of_players, or a player without data
        MissingTable = 0xa30000,       // no Data_Tables or type table, or a row without Value
        MissingMapElement = 0xa40000,  // no Map element, or one of its attributes missing
    };

    HvMap();
    virtual ~HvMap();

    /// read one MapProtocol element: the root, or the child of "Session"
    int Read(const zString& text, bool inSession);
    /// why the last Read failed ("'version' attribute not found in map!"); empty after a good one
    const zString& GetReadError() const { return this->readError; }
    /// the MapProtocol element text
    zString Write() const;

    /// first data row with that key, or null; valid until the next Read
    HvTileType* FindTileType(const zString& id);
    HvBuildingType* FindBuildingType(const zString& id);
    HvUnitType* FindUnitType(const zString& unitId, int owner);

    zString GetTile() const { return this->tile; }
    zString GetBuilding() const { return this->building; }
    zString GetUnit() const { return this->unit; }
    zString GetBasis() const { return this->basis; }

    Util::Array<HvMapPlayer> players;
    Util::Array<HvTileType> terrainHeaderRows;
    Util::Array<HvTileType> terrainTypes;
    Util::Array<HvBuildingType> buildingHeaderRows;
    Util::Array<HvBuildingType> buildingTypes;
    Util::Array<HvUnitType> unitHeaderRows;
    Util::Array<HvUnitType> unitTypes;
    int version;
    int width;
    int height;
    zString mapDescription;
    zString maxUnitsPerPlayer;
    zString mapSize;
    zString defaultTerrain;
    zString hasHQ1;
    zString hasHQ2;
    zString validated;
    zString tile;
    zString building;
    zString unit;
    zString basis;

private:
    /// the code, with its reason kept in readError
    int Fail(int code, const char* fmt, ...) __attribute__((format(printf, 3, 4)));

    int ReadElement(zStream& stream, const zString& text, bool inSession);
    int ReadPlayers(zStream& stream);
    int ReadMapElement(zStream& stream);

    zString readError;
};
