//------------------------------------------------------------------------------
//  map_reader_fuzz.cc
//
//  Maps are shared by players: any text handed to the map reader must end
//  in a read map or a refusal, never a stop, a fault or an allocation
//  beyond the map size cap.
//------------------------------------------------------------------------------
#include <cstddef>
#include <cstdint>
#include <string>
#include "engine/util/zstream.h"
#include "fuzz/coreserverfuzz.h"
#include "game/managers/render/hvlivemap.h"

namespace
{
/// the reader needs no units made
class FuzzMap : public HvLiveMap
{
public:
    Game::HvUnit* CreateUnit(const vector3&, const zString&, int) override { return 0; }
};
} // namespace

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text((const char*)data, size);
    zStream stream;
    stream.SetFatalErrors(false);
    if (!stream.OpenString(zString(text.c_str())))
    {
        if (stream.IsOpen()) stream.Close(true);
        return 0;
    }
    FuzzMap map;
    if (map.ReadMap(stream))
    {
        const HvMapInfo& info = map.GetMapInfo();
        if (info.width < 1 || info.width > HvLiveMap::MaxMapSide || info.height < 1 ||
            info.height > HvLiveMap::MaxMapSide || map.GetMapTiles().Size() != info.width * info.height)
        {
            __builtin_trap();
        }
        // the positions of every tile convert back to it
        map.SetOrigin(HvLiveMap::OriginFor(info.width), HvLiveMap::OriginFor(info.height));
        for (int i = 0; i < map.GetMapTiles().Size(); i++)
        {
            vector3 p = map.TileIndexToPosition(i);
            if (map.PositionToTileIndex(p.x, p.y, p.z) != i) __builtin_trap();
        }
    }
    stream.Close(true);
    return 0;
}
