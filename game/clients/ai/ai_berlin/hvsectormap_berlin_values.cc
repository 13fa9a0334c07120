//------------------------------------------------------------------------------
//  hvsectormap_berlin_values.cc
//  Building values (a field around every building worth taking) and the
//  threats on the opponent's own buildings.
//------------------------------------------------------------------------------
#include "game/clients/ai/ai_berlin/hvsectormap_berlin.h"
#include "game/gamekernel/hvbuildingtype.h"
#include "game/gamekernel/hvunittype.h"
#include "foundation/core/debug.h"
#include <cmath>

namespace
{
/// base value of a building by base type; 0 for kinds nobody takes
float
BaseBuildingValue(const HvMapModel::Building& b)
{
    switch (b.buildingType ? b.buildingType->GetBuildingBaseType() : 0)
    {
    case 1: return 800.0f;
    case 2: return 1600.0f;
    case 3: return 10000.0f;
    default: return 0.0f;
    }
}

/// add the value field of every building not owned by owner
void
FillBuildingValues(const HvMapModel& model, int owner, Util::FixedArray<float>& values)
{
    const int width = model.width;
    const int height = model.height;
    const int numTiles = model.tiles.Size();
    values.SetSize(numTiles);
    values.Fill(0.0f);
    if (numTiles <= 0 || width <= 0 || height <= 0)
    {
        return;
    }
    const int larger = (width > height) ? width : height;
    const float t = float(larger - 1);

    for (int i = 0; i < model.buildings.Size(); i++)
    {
        const HvMapModel::Building& b = model.buildings[i];
        if (b.owner == owner || !model.IsPositionValid(b.position))
        {
            continue;
        }
        const float h = BaseBuildingValue(b);
        if (h == 0.0f)
        {
            continue;
        }
        const int e = b.position;
        values[e] += h / 10.0f + h;
        if (t <= 0.0f)
        {
            // a single tile: no rings
            continue;
        }
        const float step = h / t;
        const int x = e % width;
        const int y = e / width;
        for (int m = 1;; m++)
        {
            const float v = (t - float(m)) * step + h / 10.0f;
            const int x0 = x - m, x1 = x + m, y0 = y - m, y1 = y + m;
            // walk the square ring once round: top, right, bottom, left
            for (int c = x0; c < x1; c++)
            {
                if (y0 >= 0 && c >= 0 && c < width) values[y0 * width + c] += v;
            }
            for (int r = y0; r < y1; r++)
            {
                if (x1 < width && r >= 0 && r < height) values[r * width + x1] += v;
            }
            for (int c = x1; c > x0; c--)
            {
                if (y1 < height && c >= 0 && c < width) values[y1 * width + c] += v;
            }
            for (int r = y1; r > y0; r--)
            {
                if (x0 >= 0 && r >= 0 && r < height) values[r * width + x0] += v;
            }
            if (x0 <= 0 && x1 >= width - 1 && y0 <= 0 && y1 >= height - 1)
            {
                break;
            }
        }
    }
}
} // namespace

//------------------------------------------------------------------------------
/**
    Each array holds, for one player, the value of taking the buildings
    that player does not own: h / 10 + h on the building's tile and a value
    falling linearly with the ring distance on the tiles around it.
    Player 1 reads the first array, every other player the second.
*/
void
HvSectorMap_Berlin::ComputeBuildingValues()
{
    FillBuildingValues(this->mapModel, 1, this->buildingValuesPlayer1);
    FillBuildingValues(this->mapModel, (1 == this->player) ? 2 : this->player, this->buildingValuesPlayer2);
}

float
HvSectorMap_Berlin::GetBuildingValue(int index, int forPlayer)
{
    z_assert(this->mapModel.IsPositionValid(index));
    Util::FixedArray<float>& values = (1 == forPlayer) ? this->buildingValuesPlayer1 : this->buildingValuesPlayer2;
    if (index >= values.Size())
    {
        return 0.0f;
    }
    return values[index];
}

//------------------------------------------------------------------------------
/**
    Threat of enemy infantry and loaded enemy transporters on every own
    building they can reach. Headquarters also raise the threat level and
    become the threatened building.
*/
void
HvSectorMap_Berlin::ComputeBuildingThreats()
{
    this->buildingThreats.Clear();
    const int numTiles = this->mapModel.width * this->mapModel.height;
    // ln of the tile count; a single tile would divide by ln 1 = 0
    float logTiles = (numTiles > 1) ? float(std::log(double(numTiles))) : 1.0f;

    for (int i = 0; i < this->mapModel.buildings.Size(); i++)
    {
        HvMapModel::Building& b = this->mapModel.buildings[i];
        if (b.owner != this->player)
        {
            continue;
        }
        for (int k = 0; k < this->mapModel.units.Size(); k++)
        {
            HvMapModel::Unit* u = this->mapModel.units[k];
            if (!this->mapModel.IsPositionValid(u->position))
            {
                continue;
            }
            int d = this->GetDistance(b.position, u->position);
            if (d < 0)
            {
                continue;
            }
            int reach = u->unitType ? u->unitType->GetUnitMovePoints() : 0;
            if (numTiles > 100)
            {
                reach *= 2;
            }
            bool infantry = u->unitLetter.Length() > 0 && (u->unitLetter[0] == 'A' || u->unitLetter[0] == 'B');
            if (u->owner == this->player || !(infantry || 0 != u->loadedUnit) || d > reach)
            {
                continue;
            }
            float threat = (1.0f / float(d + 1)) * 50.0f / logTiles;
            int baseType = b.buildingType ? b.buildingType->GetBuildingBaseType() : 0;
            if (2 == baseType)
            {
                threat *= 1.3f;
            }
            else if (3 == baseType)
            {
                threat = (threat + 5.0f) * 1.5f;
                this->threatLevel += 2;
                this->threatenedBuildingPos = b.position;
            }
            // a building without occupation points left has nothing to scale by
            if (b.occupationPoints > 0 && b.buildingType)
            {
                threat = (float(b.buildingType->GetOccupationPoints()) / float(b.occupationPoints)) * threat;
            }
            if (this->buildingThreats.Contains(b.position))
            {
                this->buildingThreats[b.position] += threat;
            }
            else
            {
                this->buildingThreats.Add(b.position, threat);
            }
        }
    }
}

void
HvSectorMap_Berlin::ReduceBuildingThreat(int position, float amount)
{
    if (this->buildingThreats.Contains(position))
    {
        this->buildingThreats[position] -= amount;
    }
}
