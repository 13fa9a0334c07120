//------------------------------------------------------------------------------
//  hvaiclient_berlin.cc
//------------------------------------------------------------------------------
#include "game/clients/ai/ai_berlin/hvaiclient_berlin.h"
#include "game/clients/ai/ai_berlin/hvsectormap_berlin.h"
#include "game/gamekernel/hvcommand.h"
#include "game/gamekernel/hvbuildingtype.h"
#include "game/gamekernel/hvtiletype.h"
#include "game/gamekernel/hvunittype.h"
#include "game/gamekernel/hvdamagetable.h"
#include "game/gamekernel/hvcovermovetable.h"
#include "foundation/core/debug.h"
#include "foundation/util/random.h"
#include <cmath>

namespace Client
{
namespace
{
/// terrain base types the area flood runs through
bool
IsOpenGround(const HvMapModel& model, int tile)
{
    // A tile without a terrain type gets base 0, so no flood enters it.
    const HvTileType* t = model.Map(tile).terrainType;
    int base = t ? t->GetTileBaseType() : 0;
    return 1 == base || 3 == base || 6 == base;
}

/// terrain base types that get no area value of their own
bool
IsWithoutArea(const HvMapModel& model, int tile)
{
    // Types 3 and 6 also count as open ground, so such a tile joins a region and adds to its sum
    // although its own area value ends at 0.
    const HvTileType* t = model.Map(tile).terrainType;
    int base = t ? t->GetTileBaseType() : 0;
    return 3 == base || 6 == base;
}

/// the eight neighbours of a tile that lie on the map, in the order
/// north-west, north, north-east, west, east, south-west, south, south-east
int
Neighbours(int tile, int width, int numTiles, int out[8])
{
    // The column test keeps a tile at the left or right edge from wrapping into the next row; the
    // index test drops rows above and below the map. With width 5 and 20 tiles, tile 5 yields 0,
    // 1, 6, 10 and 11, so the count is 5. Width must be above 0 because of the modulo.
    int x = tile % width;
    int n = 0;
    const int rows[3] = { tile - width, tile, tile + width };
    for (int r = 0; r < 3; r++)
    {
        for (int dx = -1; dx <= 1; dx++)
        {
            if ((1 == r && 0 == dx) || x + dx < 0 || x + dx >= width)
            {
                continue;
            }
            int u = rows[r] + dx;
            if (u >= 0 && u < numTiles)
            {
                out[n++] = u;
            }
        }
    }
    return n;
}

/// base damage by table index; 0 outside the table
int
Damage(const HvDamageTable& table, int from, int to)
{
    // The row index has to be checked before GetEntry uses it, and the column is measured against
    // that row's own length.
    if (from < 0 || from >= table.GetNumRows() || to < 0 || to >= table.GetEntry(from).row.Size())
    {
        return 0;
    }
    return table.GetDamage(from, to);
}
} // namespace

//------------------------------------------------------------------------------
HvAiClient_Berlin::HvAiClient_Berlin() :
    moveRequested(false),
    step(-1),
    sector_map(0),
    tileValuesReady(false),
    transportNeed(0),
    productionSiteCount(0),
    giveUp(false)
{
    this->clientType = Computer;
}

// The client owns the sector map, which is still alive here if the client is destroyed between
// steps 0 and 4.
HvAiClient_Berlin::~HvAiClient_Berlin()
{
    delete this->sector_map;
    this->sector_map = 0;
}

//------------------------------------------------------------------------------
int
HvAiClient_Berlin::ReadSession(const zString& text)
{
    int result = HvGameClient::ReadSession(text);
    // The request is only noted here; ComputeMove picks it up when it is next called in step -1.
    // The base result is passed on unchanged.
    if (this->IsMoveReady())
    {
        this->moveRequested = true;
    }
    return result;
}

//------------------------------------------------------------------------------
/**
    One step per call. A match that cannot be pictured (a history the model
    refuses, a map without tiles or unit types) gets a move of the end
    command alone. The tile values, weights and counters are computed anew
    for every move, so that a client handed another match never reads the
    old one's figures.
*/
bool
HvAiClient_Berlin::ComputeMove(const zString& /*text*/)
{
    // With a request pending, the step runs through -1, 0, 1, 2, 3 and 4, one per call, and the
    // call that finds step 4 returns true. Without a request the client stays at -1 and returns
    // false.
    switch (this->step)
    {
        case -1:
            if (this->moveRequested)
            {
                this->step = 0;
            }
            return false;
        case 0:
            delete this->sector_map;
            this->sector_map = new HvSectorMap_Berlin;
            // Covers and weights are handed over as pointers to the client's own members, so the
            // map sees what step 1 fills in later. Those members must stay in place while the map
            // lives.
            this->sector_map->tileCovers = &this->tileCovers;
            this->sector_map->SetUnitTypeWeights(&this->unitTypeWeights);
            this->sector_map->player = this->player;
            this->sector_map->mapModel.ownPlayer = this->player;
            this->giveUp = false;
            this->step = 1;
            return false;
        case 1:
            // The replay has to come first: the tile values and the transport need are read from
            // the map model it builds.
            if (0 != this->sector_map->FathomGameTurnHistory(this->session))
            {
                this->giveUp = true;
            }
            else
            {
                this->tileValuesReady = false;
                if (!this->ComputeTileValues() || !this->ComputeUnitTypeWeights())
                {
                    this->giveUp = true;
                }
            }
            this->sector_map->SetTileValues(&this->tileValues);
            // These two are copied by value, so they must be set after ComputeUnitTypeWeights has
            // counted them. After giving up, the map is not asked for a move and the figures go
            // unread.
            this->sector_map->SetTransportNeed(this->transportNeed);
            this->sector_map->SetProductionSiteCount(this->productionSiteCount);
            this->step = 2;
            return false;
        case 2:
        {
            HvGameMove move;
            move.SetVersion(1);
            move.SetPlayer(this->player);
            move.SetTurnNumber(this->session.GetNumTurns());
            if (this->giveUp)
            {
                // The sector map appends the end command itself when it plans; on this path nobody
                // else does, so it is added here.
                HvCommand end;
                end.SetType(HvCommand::EndMove);
                move.AddCommand(end);
            }
            else
            {
                // the same match state draws the same numbers
                Util::SRand(uint32_t(1 + 2 * this->session.GetNumTurns() + this->player));
                this->sector_map->ComputeMove(move, this->player);
            }
            this->currentMove = move;
            this->step = 3;
            return false;
        }
        case 3:
            // The move was kept in currentMove since step 2 and enters the session only now, after
            // planning is over, because the sector map holds a pointer to the session's turn list
            // while it plans.
            this->session.AddMove(this->currentMove);
            this->step = 4;
            return false;
        case 4:
        default:
            delete this->sector_map;
            this->sector_map = 0;
            // Clearing the request sends the client back to idle; another move needs a ReadSession
            // that leaves the session ready.
            this->moveRequested = false;
            this->step = -1;
            return true;
    }
}

//------------------------------------------------------------------------------
/**
    value = cover³ + area value + centrality value, per tile.
*/
bool
HvAiClient_Berlin::ComputeTileValues()
{
    z_assert2(this->sector_map != 0, "Error: No sectorMap set");
    const HvMapModel& model = this->sector_map->mapModel;
    const int numberTiles = model.width * model.height;
    // The arrays below are sized by width times height but index the model's tiles, so both counts
    // must agree.
    if (numberTiles <= 0 || numberTiles != model.tiles.Size())
    {
        z_warning("Error: no tiles set for current map\n");
        return false;
    }
    this->tileValues.SetSize(numberTiles);
    this->tileValues.Fill(0.0f);
    Util::FixedArray<float> centrality(numberTiles);
    centrality.Fill(0.0f);
    Util::FixedArray<float> area(numberTiles);
    area.Fill(0.0f);
    this->tileCovers.SetSize(numberTiles);
    // CollectTileCovers adds to what it finds, so without this reset the covers of the previous
    // move would be counted again.
    this->tileCovers.Fill(0);

    this->AddCentralityValues(centrality);
    this->AddAreaValues(area);
    this->CollectTileCovers(this->tileCovers);
    for (int i = 0; i < numberTiles; i++)
    {
        // Cubing spreads the covers apart: cover 1 gives 1, cover 3 gives 27, cover 4 gives 64. A
        // tile of cover 3 with area value 50 and centrality 0.8 ends at 77.8.
        float cube = float(std::pow(double(this->tileCovers[i]), 3.0));
        this->tileValues[i] = (cube + area[i]) + centrality[i];
    }
    this->tileValuesReady = true;
    return true;
}

// Needs a sector map, which is used without a check. A building that has no type falls back to the
// terrain below it, and a tile with neither gives 0.
int
HvAiClient_Berlin::GetTileCover(int tileIdx)
{
    const HvMapModel& model = this->sector_map->mapModel;
    if (!model.IsPositionValid(tileIdx))
    {
        return 0;
    }
    const HvMapModel::Tile& t = model.Map(tileIdx);
    const HvCoverAndMoveTable& table = this->GetSession().GetCoverAndMoveTable();
    if (t.building && t.building->buildingType)
    {
        return table.GetCover(t.building->buildingType->GetCoverMoveKey());
    }
    return t.terrainType ? table.GetCover(t.terrainType->GetCoverMoveKey()) : 0;
}

void
HvAiClient_Berlin::CollectTileCovers(Util::FixedArray<int>& covers)
{
    for (int i = 0; i < covers.Size(); i++)
    {
        covers[i] += this->GetTileCover(i);
    }
}

//------------------------------------------------------------------------------
/**
    Ring r adds 0.4 to the tiles at least r from every edge, for as long as
    the ring holds tiles; the middle of the map gains most.
*/
void
HvAiClient_Berlin::AddCentralityValues(Util::FixedArray<float>& values)
{
    z_assert2(this->sector_map != 0, "Error: No sectorMap set");
    const int width = this->sector_map->mapModel.width;
    const int height = this->sector_map->mapModel.height;
    // On a 5 by 5 map ring 0 adds to 25 tiles, ring 1 to the inner 9 and ring 2 to the centre, so
    // a corner holds 0.4 and the centre 1.2.
    for (int r = 0;; r++)
    {
        for (int y = r; y < height - r; y++)
        {
            for (int x = r; x < width - r; x++)
            {
                int i = x + y * width;
                if (i < values.Size())
                {
                    values[i] += 0.4f;
                }
            }
        }
        // This looks ahead to the next ring and stops when it would be empty in either direction,
        // so the shorter side sets the number of rings: a 10 by 5 map has three.
        if (!(r + 1 < width - (r + 1) && r + 1 < height - (r + 1)))
        {
            break;
        }
    }
}

//------------------------------------------------------------------------------
/**
    Each tile but water-like ones (base types 3 and 6) gets SumAreaCover:
    its own cover + 1 and that of the open ground (base types 1, 3 and 6)
    its flood reaches through the eight neighbours. The floods of all tiles
    of one open region are the same, so each region is flooded once.
*/
void
HvAiClient_Berlin::AddAreaValues(Util::FixedArray<float>& values)
{
    z_assert2(this->sector_map != 0, "Error: no sectorMap set");
    const HvMapModel& model = this->sector_map->mapModel;
    const int width = model.width;
    const int numTiles = model.tiles.Size();
    if (width <= 0 || numTiles <= 0)
    {
        return;
    }

    // open regions and their sums
    Util::FixedArray<int> region(numTiles);
    // -1 marks a tile in no region; other entries are indices into regionSum.
    region.Fill(-1);
    Util::Array<float> regionSum;
    Util::Array<int> stack;
    for (int p = 0; p < numTiles; p++)
    {
        if (-1 != region[p] || !IsOpenGround(model, p))
        {
            continue;
        }
        int id = regionSum.Size();
        float sum = 0.0f;
        region[p] = id;
        stack.Append(p);
        while (stack.Size() > 0)
        {
            int t = stack.Back();
            stack.EraseIndex(stack.Size() - 1);
            // The extra 1 lets a tile without cover still count for its size: three tiles with
            // covers 0, 1 and 2 sum to 6.
            sum += float(this->GetTileCover(t)) + 1.0f;
            int n[8];
            int count = Neighbours(t, width, numTiles, n);
            for (int k = 0; k < count; k++)
            {
                if (-1 == region[n[k]] && IsOpenGround(model, n[k]))
                {
                    // Marking on push rather than on pop keeps a tile reached from two sides from
                    // entering the stack, and the sum, twice.
                    region[n[k]] = id;
                    stack.Append(n[k]);
                }
            }
        }
        regionSum.Append(sum);
    }

    for (int p = 0; p < numTiles && p < values.Size(); p++)
    {
        // This test must precede the region lookup, since these tiles carry a region number too
        // and would otherwise take its sum.
        if (IsWithoutArea(model, p))
        {
            values[p] = 0.0f;
            continue;
        }
        if (-1 != region[p])
        {
            values[p] += regionSum[region[p]];
            continue;
        }
        // A tile that is not open ground starts its own flood, which spreads into the open regions
        // next to it. With cover 3, two neighbours in a region of sum 20 and one in a region of
        // sum 5, it gets 4 + 20 + 5 = 29.
        float sum = float(this->GetTileCover(p)) + 1.0f;
        int n[8];
        int count = Neighbours(p, width, numTiles, n);
        int seen[8];
        int numSeen = 0;
        for (int k = 0; k < count; k++)
        {
            int r = region[n[k]];
            // Neighbours outside a region are treated as known and so skipped. A tile has at most
            // eight neighbours, so seen cannot overflow.
            bool known = (-1 == r);
            for (int s = 0; s < numSeen && !known; s++)
            {
                known = (seen[s] == r);
            }
            if (!known)
            {
                seen[numSeen++] = r;
                sum += regionSum[r];
            }
        }
        values[p] += sum;
    }
}

// The start tile is counted whether it is open ground or not. The visited array needs an entry per
// tile, and flags left set by an earlier call keep those tiles out of this sum.
float
HvAiClient_Berlin::SumAreaCover(int tileIdx, Util::FixedArray<bool>& visited)
{
    z_assert(this->sector_map->GetMapModel()->IsPositionValid(tileIdx));
    const HvMapModel& model = this->sector_map->mapModel;
    const int width = model.width;
    const int numTiles = model.tiles.Size();
    // depth first through an explicit stack: the sums are whole numbers,
    // so the order of adding does not change them
    Util::Array<int> stack;
    visited[tileIdx] = true;
    stack.Append(tileIdx);
    float sum = 0.0f;
    while (stack.Size() > 0)
    {
        int t = stack.Back();
        stack.EraseIndex(stack.Size() - 1);
        sum += float(this->GetTileCover(t)) + 1.0f;
        int n[8];
        int count = Neighbours(t, width, numTiles, n);
        // Pushing in reverse makes the stack give the neighbours back in their own order,
        // north-west first.
        for (int k = count - 1; k >= 0; k--)
        {
            int u = n[k];
            if (!visited[u] && IsOpenGround(model, u))
            {
                visited[u] = true;
                stack.Append(u);
            }
        }
    }
    return sum;
}

//------------------------------------------------------------------------------
/**
    A weight per unit letter from its damage balance against all letters,
    its move points and its costs; "A" weighs 1. Then the number of
    production sites and how badly infantry needs transport between the
    buildings.
*/
bool
HvAiClient_Berlin::ComputeUnitTypeWeights()
{
    z_assert2(this->sector_map != 0, "Error: No sectorMap set");
    HvSession& s = this->GetSession();
    const Util::Array<HvUnitType>& unitTypes = s.GetMap().unitTypes;
    this->unitTypeWeights.Clear();
    this->transportNeed = 0;
    this->productionSiteCount = 0;
    if (unitTypes.Size() <= 0)
    {
        z_warning("HvAiClient_Berlin::ComputeUnitTypeWeights(): no unit types\n");
        return false;
    }
    // Weights are made for the first half of the rows. Index j serves the unit row, the damage
    // table and, in GetUnitTypeWeight, the letter 'A' + j, so the three orders must match. A
    // single row gives a count of 0, which the checks below allow for.
    const int count = unitTypes.Size() / 2;
    Util::Array<float>& w = this->unitTypeWeights;
    for (int j = 0; j < count; j++)
    {
        w.Append(0.0f);
    }
    const HvDamageTable& damage = s.GetDamageTable();
    int best = 0;
    for (int j = 0; j < count; j++)
    {
        for (int k = 0; k < count; k++)
        {
            // Damage dealt minus damage taken: 55 against k and 20 from k add 35. The pairing of a
            // type with itself cancels out.
            w[j] += float(Damage(damage, j, k));
            w[j] -= float(Damage(damage, k, j));
        }
        // Despite its name, best ends as the index of the lowest balance.
        if (w[j] < w[best])
        {
            best = j;
        }
    }
    if (count > 0 && w[best] < 0.0f)
    {
        // Raises the lowest balance to 1, for instance -40 by 41. The factors below multiply, and
        // a negative balance would turn more move points or higher costs into a lower weight.
        float lift = std::fabs(w[best]) + 1.0f;
        for (int j = 0; j < count; j++)
        {
            w[j] += lift;
        }
    }
    for (int j = 0; j < count; j++)
    {
        const HvUnitType& row = unitTypes[j];
        // a type that costs nothing must not take the logarithm of 0
        int costs = row.GetBuildCosts() > 1 ? row.GetBuildCosts() : 1;
        // A balance of 100 with 6 move points and costs of 300 becomes 300, then about 1286.6,
        // then about 1.287. Costs of 1 or less give a logarithm of 0 and so a weight of 0 before
        // the shift.
        w[j] = float((double(row.GetUnitMovePoints()) / 2.0) * double(w[j]));
        w[j] = float((std::log(double(costs)) / 1.33) * double(w[j]));
        w[j] = float(double(w[j]) / 1000.0);
    }
    if (count > 0)
    {
        // Taken before the loop, because the loop changes w[0] itself. The shift keeps the
        // differences between the letters.
        float shift = 1.0f - w[0];
        for (int j = 0; j < count; j++)
        {
            w[j] += shift;
        }
        // Indices 9 and 10 are the letters "J" and "K". The factors apply after the shift, so a
        // shifted weight of 1.5 becomes 1.8 for "J" or 2.1 for "K".
        if (count > 9) w[9] = float(double(w[9]) * 1.2);
        if (count > 10) w[10] = float(double(w[10]) * 1.4);
    }

    HvMapModel& model = this->sector_map->mapModel;
    const HvUnitType* infantry = model.FindUnitType(zString("A"), this->player);
    Util::Array<HvMapModel::PathNode> path;
    for (int i = 0; i < model.buildings.Size(); i++)
    {
        const HvMapModel::Building& site = model.buildings[i];
        if (site.production.Size() == 0)
        {
            continue;
        }
        // Counted before the infantry check, so the number of sites does not depend on there being
        // an "A" type.
        this->productionSiteCount += 1;
        if (0 == infantry)
        {
            // nobody to carry: no transport need
            continue;
        }
        for (int k = 0; k < model.buildings.Size(); k++)
        {
            const HvMapModel::Building& goal = model.buildings[k];
            if (goal.position == site.position)
            {
                continue;
            }
            model.FindPath(path, goal.position, site.position, infantry, 0, false, false);
            // The empty path is tested first because Back needs an element. At distance 5 a cost
            // of 30 still passes as walkable, while 31 counts as a need for transport.
            if (path.Size() == 0 || path.Back().cost > 6 * model.GetDistance(goal.position, site.position))
            {
                // A goal without a building type adds nothing. Pairs are taken per site, so a goal
                // that cannot be reached well from two sites counts twice, and two sites can count
                // each other.
                switch (goal.buildingType ? goal.buildingType->GetBuildingBaseType() : 0)
                {
                    case 1: this->transportNeed += 1; break;
                    case 2: this->transportNeed += 2; break;
                    case 3: this->transportNeed += 4; break;
                    default: break;
                }
            }
        }
    }
    // A map without production sites is still a success, with both counters at 0.
    return true;
}

} // namespace Client
