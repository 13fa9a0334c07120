#pragma once
//------------------------------------------------------------------------------
/**
    @class Client::HvAiClient_Berlin

    The alternative computer opponent as a player client: after a session
    has been read it makes its move over five calls of ComputeMove, through
    an HvSectorMap_Berlin that runs one behaviour per own unit. Beside the
    sector map it computes per-tile covers and values, a weight per unit
    letter and two counters about the map's geography, which the sector
    map and the behaviours read.

    No client type creates this client; whoever wants it constructs it.
*/
#include "game/clients/hvgameclient.h"
#include "foundation/util/array.h"
#include "foundation/util/fixedarray.h"

class HvSectorMap_Berlin;

namespace Client
{
class HvAiClient_Berlin : public HvGameClient
{
public:
    HvAiClient_Berlin();
    ~HvAiClient_Berlin() override;

    /// one step of the move per call; true when the move is in the session
    bool ComputeMove(const zString& text) override;
    /// the base read; a ready session requests a move
    int ReadSession(const zString& text) override;

    /// covers and values of every tile; false for a map without tiles
    bool ComputeTileValues();
    /// letter weights and the two counters; false without unit type rows
    bool ComputeUnitTypeWeights();
    /// cover value of the tile's building, else of its terrain; 0 off the map
    int GetTileCover(int tileIdx);
    void CollectTileCovers(Util::FixedArray<int>& covers);
    void AddCentralityValues(Util::FixedArray<float>& values);
    void AddAreaValues(Util::FixedArray<float>& values);
    /// (cover + 1) summed over the tile and the open ground its flood reaches
    float SumAreaCover(int tileIdx, Util::FixedArray<bool>& visited);

    int GetStep() const { return this->step; }
    bool HasSectorMap() const { return 0 != this->sector_map; }
    HvSectorMap_Berlin* GetSectorMap() const { return this->sector_map; }
    const Util::FixedArray<float>& GetTileValues() const { return this->tileValues; }
    const Util::FixedArray<int>& GetTileCovers() const { return this->tileCovers; }
    const Util::Array<float>& GetUnitTypeWeights() const { return this->unitTypeWeights; }
    int GetTransportNeed() const { return this->transportNeed; }
    int GetProductionSiteCount() const { return this->productionSiteCount; }

private:
    Util::FixedArray<float> tileValues;
    Util::FixedArray<int> tileCovers;
    Util::Array<float> unitTypeWeights;
    bool moveRequested;
    int step;
    HvSectorMap_Berlin* sector_map;
    bool tileValuesReady;
    int transportNeed;
    int productionSiteCount;
    /// the match could not be read into a picture to plan on: the move is
    /// the end command alone
    bool giveUp;
};
} // namespace Client
