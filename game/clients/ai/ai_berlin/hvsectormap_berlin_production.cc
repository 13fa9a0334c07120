//------------------------------------------------------------------------------
//  hvsectormap_berlin_production.cc
//  Scores of the unit letters against the unit mix on the map (lower is
//  better), the aggression test and the production choice.
//------------------------------------------------------------------------------
#include "game/clients/ai/ai_berlin/hvsectormap_berlin.h"
#include "game/gamekernel/hvgamemove.h"
#include "game/gamekernel/hvbuildingtype.h"
#include "game/gamekernel/hvunittype.h"
#include "game/gamekernel/hvdamagetable.h"
#include "foundation/core/debug.h"
#include <cmath>

namespace
{
// Decides what the computer opponent builds. The units on the map are counted per letter, the
// counts and the damage table give one score per letter, and the lowest usable score names the
// letter to build. ProduceUnits runs this chain for one unit and then calls itself, so each level
// counts and scores the map model afresh. TestAggression uses the same scoring without a list of
// producible letters and only returns a verdict. The transport need, site count, income and
// aggressive flag are read but not computed here, so they must be current beforehand.
typedef Util::Dictionary<char, int> Counts;
typedef Util::Dictionary<char, float> Scores;
typedef Util::Dictionary<char, bool> Flags;

// An absent key reads as zero and is not inserted, so counts can be read from a const dictionary
// without asking Contains first.
template<class V>
V
Get(const Util::Dictionary<char, V>& d, char key)
{
    return d.Contains(key) ? d[key] : V(0);
}

template<class V>
void
Set(Util::Dictionary<char, V>& d, char key, V value)
{
    if (d.Contains(key))
    {
        d[key] = value;
    }
    else
    {
        d.Add(key, value);
    }
}

/// base damage by table index; 0 outside a table of fewer letters
int
Damage(const HvDamageTable& table, int from, int to)
{
    // The column limit comes from the row itself, so the row index has to be tested before
    // GetEntry is reached.
    if (from < 0 || from >= table.GetNumRows() || to < 0 || to >= table.GetEntry(from).row.Size())
    {
        return 0;
    }
    return table.GetDamage(from, to);
}

/// first letter of a unit's type id; 0 for none
char
LetterOf(const HvMapModel::Unit* u)
{
    return (u->unitLetter.Length() > 0) ? u->unitLetter[0] : 0;
}

/// own and enemy counts of every letter "A" to "K"; units of other letters
/// are not counted. Returns the number of own unit records.
int
CountUnits(const HvMapModel& model, int player, Counts& own, Counts& enemy)
{
    own.Clear();
    enemy.Clear();
    // Entering every letter with 0 in both dictionaries lets the loop below test own alone for a
    // known letter and then add to either one.
    for (int i = 0; i < HvSectorMap_Berlin::NumUnitLetters; i++)
    {
        own.Add(HvSectorMap_Berlin::UnitLetters[i], 0);
        enemy.Add(HvSectorMap_Berlin::UnitLetters[i], 0);
    }
    int ownUnits = 0;
    for (int i = 0; i < model.units.Size(); i++)
    {
        const HvMapModel::Unit* u = model.units[i];
        char x = LetterOf(u);
        // Counted ahead of the letter test, so an own unit with another letter or none still
        // weighs against the unit limit in ProduceUnits.
        if (u->owner == player)
        {
            ownUnits++;
        }
        if (!own.Contains(x))
        {
            continue;
        }
        if (u->owner == player)
        {
            own[x] += 1;
        }
        else
        {
            enemy[x] += 1;
        }
    }
    return ownUnits;
}
} // namespace

//------------------------------------------------------------------------------
/**
    Letters are taken in the order "ABCDEFGHIJK"; a letter's index is also
    its row and column in the damage table.
*/
void
HvSectorMap_Berlin::ScoreUnitTypes(Counts& own, Counts& enemy, Scores& scores, const Util::Array<bool>* flags)
{
    z_assert_as(0 != this->mapModel.damageTable, "this->damage");
    const HvDamageTable& damage = *this->mapModel.damageTable;
    const int numTiles = this->mapModel.width * this->mapModel.height;
    const int numBuildings = this->mapModel.buildings.Size();
    const char* L = UnitLetters;

    // Scores add onto what the dictionary already holds, so callers pass an empty or zeroed one.
    // Each letter gets an entry because the code after this loop indexes scores without Contains.
    for (int i = 0; i < NumUnitLetters; i++)
    {
        char x = L[i];
        if (0 == scores.Contains(x))
        {
            scores.Add(x, 0.0f);
        }
        // A letter that cannot be produced is pushed to 100000 and skips the damage sums. With
        // flags null, every letter is rated.
        if (flags && i < flags->Size() && !(*flags)[i])
        {
            scores[x] = 100000.0f;
            continue;
        }
        // While there is a transport need, H skips the damage sums and the ratio term and keeps
        // its starting score until the transport block below.
        if ('H' == x && 0 != this->transportNeed)
        {
            continue;
        }
        for (int k = 0; k < NumUnitLetters; k++)
        {
            char y = L[k];
            if ('D' == y || 'H' == y)
            {
                continue;
            }
            // Own units of x and damage taken from enemies raise the score, damage dealt to
            // enemies lowers it twofold. With damage 50 dealt and 30 taken, 2 own x and 3 enemy y,
            // this pair adds 100 + 90 - 300 = -110.
            scores[x] += float(Damage(damage, i, k) * Get(own, x));
            scores[x] += float(Damage(damage, k, i) * Get(enemy, y));
            scores[x] -= float(Damage(damage, i, k) * Get(enemy, y)) * 2.0f;
        }
        switch (x)
        {
        case 'A':
            // The division is in integers: 25 buildings give a limit of 2 here and 4 for B, so a
            // bonus is granted only to a score that is already low.
            if (scores[x] <= float(numBuildings / 10)) scores[x] -= 60.0f;
            break;
        case 'B':
            if (scores[x] <= float(numBuildings / 6)) scores[x] -= 80.0f;
            break;
        case 'D':
            // Below 36 tiles, such as a 5 by 7 map, the score is replaced rather than raised,
            // which prices transporters out whatever the damage sums gave.
            if (numTiles < 36)
            {
                scores[x] = 10000.0f;
            }
            else
            {
                // The more transporters there are per A and B, the worse the score. With 2 D, 1 H,
                // 3 A and 1 B, n is 6 + 1 - 3 - 1 = 3 and 450 is added; for H below, the same
                // units give n = 2 and 350.
                int n = 3 * Get(own, 'D') + (3 * Get(own, 'H')) / 2 - Get(own, 'A') - Get(own, 'B');
                scores[x] += float(n) * 50.0f + 300.0f;
            }
            break;
        case 'H':
            if (numTiles < 36)
            {
                scores[x] = 10000.0f;
            }
            else
            {
                int n = (3 * Get(own, 'D')) / 2 + 3 * Get(own, 'H') - Get(own, 'A') - Get(own, 'B');
                scores[x] += float(n) * 50.0f + 250.0f;
            }
            break;
        default:
            break;
        }
    }

    if (this->transportNeed > 0)
    {
        // x grows with the need and the map's side length and is shared among the production
        // sites: a need of 2 on 100 tiles with 2 sites gives 2 * 10 / 2 = 10. A then drops by 10
        // with none owned, but rises by 70 with one. The site count is held at 1 or more to avoid
        // a division by zero.
        float tiles = float(numTiles > 0 ? numTiles : 0);
        int sites = (this->productionSiteCount > 0) ? this->productionSiteCount : 1;
        float x = float(this->transportNeed) * std::sqrt(tiles) / float(sites);
        float logTiles = float(std::log(double(numTiles > 0 ? numTiles : 0) + 1.0));
        scores['H'] -= x - float(Get(own, 'H') * 80 + Get(own, 'H') * 80) * logTiles;
        scores['A'] -= x - float(Get(own, 'A') * 80);
        scores['B'] -= x - float(Get(own, 'B') * 80);
        scores['G'] -= x - float(Get(own, 'G') * 90) * logTiles;
        const char others[] = "CDEFIJK";
        for (int i = 0; others[i]; i++)
        {
            scores[others[i]] += x - float(Get(own, others[i]) * 200);
        }
    }

    // Transporters need enough A and B to carry. With 2 of those against 2 transporters, 2 <= 2.4
    // holds and both get worse; it also holds when none of the four letters is owned.
    if (float(Get(own, 'A') + Get(own, 'B')) <= float(Get(own, 'D') + Get(own, 'H')) * 1.2f)
    {
        scores['D'] += 500.0f;
        scores['H'] += 450.0f;
    }

    if (flags && flags->Size() > 0 &&
        (this->aggressive || 0 == this->transportNeed || this->transportNeed < this->productionSiteCount))
    {
        for (int i = 0; i < NumUnitLetters && i < flags->Size(); i++)
        {
            // Indices 3 and 7 are D and H, which must not count as the fighting letter that
            // displaces them.
            if (3 == i || 7 == i)
            {
                continue;
            }
            // One producible letter with a score under 200, or any producible one when aggressive,
            // is enough to overwrite both transporter scores and so favour fighting units.
            if ((scores[L[i]] < 200.0f || this->aggressive) && (*flags)[i])
            {
                scores['D'] = 10000.0f;
                scores['H'] = 9000.0f;
                break;
            }
        }
    }
}

//------------------------------------------------------------------------------
/**
    Aggressive from the fourth turn on when no letter (transporters aside)
    scores above a threshold that grows while the opponent is behind in
    buildings.
*/
bool
HvSectorMap_Berlin::TestAggression()
{
    if (this->turnIndex < 3)
    {
        return false;
    }
    Counts own, enemy;
    Scores scores;
    CountUnits(this->mapModel, this->player, own, enemy);
    // Passing no flags also skips the step that overwrites the scores of D and H.
    this->ScoreUnitTypes(own, enemy, scores, 0);

    float threshold = 500.0f;
    int kind1[2] = { 0, 0 };
    int kind2[2] = { 0, 0 };
    int points[2] = { 0, 0 };
    for (int i = 0; i < this->mapModel.buildings.Size(); i++)
    {
        const HvMapModel::Building& b = this->mapModel.buildings[i];
        if ((1 != b.owner && 2 != b.owner) || 0 == b.buildingType)
        {
            continue;
        }
        int p = b.owner - 1;
        switch (b.buildingType->GetBuildingBaseType())
        {
        case 1: kind1[p] += 1; points[p] += 1000; break;
        case 2: kind2[p] += 1; break;
        case 3: points[p] += 1000; break;
        default: break;
        }
    }
    const int o = (2 == this->player) ? 1 : 0;
    const int e = 1 - o;
    // Integer division again: 10 enemy buildings against 1 own give 1 < 2 and raise the threshold,
    // while 4 enemy ones give 0 and never do. The next test adds a clause for exactly that case,
    // owning none while the enemy has some.
    if (kind1[o] < kind1[e] / 5)
    {
        threshold += 200.0f;
    }
    if (kind2[o] < kind2[e] / 5 || (0 == kind2[o] && 0 != kind2[e]))
    {
        threshold += 500.0f;
    }
    // Reached when the opponent owns no building of base type 1 or 3. If the enemy has none of
    // type 1 either, it takes at least two of type 3 to pass 1000 points.
    if (points[o] < 1000 && 0 == kind1[o])
    {
        if (0 != kind1[e])
        {
            threshold += 100.0f;
        }
        else if (points[e] > 1000)
        {
            threshold += 100.0f;
        }
    }
    for (int i = 0; i < NumUnitLetters; i++)
    {
        char x = UnitLetters[i];
        if ('D' == x || 'H' == x)
        {
            continue;
        }
        if (threshold < scores[x])
        {
            return false;
        }
    }
    return true;
}

//------------------------------------------------------------------------------
/**
    One unit per level: choose the best-scoring letter the opponent can pay
    now (or, when not aggressive, soon), produce it at the first free own
    building that offers it and go on while money is left.
*/
void
HvSectorMap_Berlin::ProduceUnits(HvGameMove& move, int depth)
{
    Flags affordable, later;
    for (int i = 0; i < NumUnitLetters; i++)
    {
        affordable.Add(UnitLetters[i], false);
        later.Add(UnitLetters[i], false);
    }
    Util::Array<HvMapModel::Building*> candidates;
    const int money = this->mapModel.GetMoney(this->player);
    for (int i = 0; i < this->mapModel.buildings.Size(); i++)
    {
        HvMapModel::Building* b = &this->mapModel.buildings[i];
        // A unit standing on the building blocks production there, so the site is skipped.
        if (b->owner != this->player || !this->mapModel.IsPositionValid(b->position) ||
            0 != this->mapModel.Map(b->position).unit)
        {
            continue;
        }
        for (int k = 0; k < b->production.Size(); k++)
        {
            HvUnitType* t = b->production[k];
            zString id = t->GetUnitId();
            char x = id.Length() > 0 ? id[0] : 0;
            if (!affordable.Contains(x))
            {
                continue;
            }
            if (money >= t->GetBuildCosts())
            {
                if (-1 == candidates.FindIndex(b))
                {
                    candidates.Append(b);
                }
                affordable[x] = true;
            }
            else if (!this->aggressive && t->GetBuildCosts() <= 3 * this->totalIncome)
            {
                later[x] = true;
            }
        }
    }
    // The depth limit ends the recursion even when a production attempt fails and leaves the money
    // unchanged.
    if (0 == candidates.Size() || depth >= this->mapModel.buildings.Size() || money <= 999)
    {
        return;
    }

    Counts own, enemy;
    int ownUnits = CountUnits(this->mapModel, this->player, own, enemy);
    if (ownUnits >= this->mapModel.GetMaxUnits(this->player))
    {
        return;
    }
    Util::Array<bool> producible;
    for (int i = 0; i < NumUnitLetters; i++)
    {
        producible.Append(affordable[UnitLetters[i]] || later[UnitLetters[i]]);
    }
    Scores scores;
    for (int i = 0; i < NumUnitLetters; i++)
    {
        scores.Add(UnitLetters[i], 0.0f);
    }
    this->ScoreUnitTypes(own, enemy, scores, &producible);

    // A is the starting point even if it cannot be produced; its score of 100000 then lets
    // producible letters displace it. Equal scores keep the earlier letter.
    char choice = 'A';
    for (int i = 0; i < NumUnitLetters; i++)
    {
        char x = UnitLetters[i];
        if (scores[x] < scores[choice])
        {
            if (affordable[x])
            {
                choice = x;
            }
            else if (later[x] && scores[x] <= scores[choice] * 1.2f)
            {
                choice = x;
            }
        }
    }
    if ('A' == choice && affordable['B'] && money > 10000)
    {
        choice = 'B';
    }

    for (int i = 0; i < candidates.Size(); i++)
    {
        HvMapModel::Building* b = candidates[i];
        for (int k = 0; k < b->production.Size(); k++)
        {
            HvUnitType* t = b->production[k];
            zString id = t->GetUnitId();
            if (id.Length() == 0 || id[0] != choice)
            {
                continue;
            }
            // A letter chosen to be saved for ends here: returning without a purchase keeps the
            // money for a later turn.
            if (money < t->GetBuildCosts())
            {
                return;
            }
            zString letter(choice);
            if (this->mapModel.CanProduce(b, letter))
            {
                this->IssueChecked(move, this->mapModel.Produce(b, move, letter));
            }
            // The money is read again from the model because the local value dates from before the
            // production.
            if (this->mapModel.GetMoney(this->player) > 1000)
            {
                this->ProduceUnits(move, depth + 1);
            }
            return;
        }
    }
}

bool
HvSectorMap_Berlin::CanProduceAnything()
{
    int money = this->mapModel.GetMoney(this->player);
    if (0 == this->totalIncome && 0 == money)
    {
        return false;
    }
    for (int i = 0; i < this->mapModel.buildings.Size(); i++)
    {
        const HvMapModel::Building& b = this->mapModel.buildings[i];
        if (b.owner != this->player || !this->mapModel.IsPositionValid(b.position) ||
            0 != this->mapModel.Map(b.position).unit || 0 == b.production.Size())
        {
            continue;
        }
        // With income, a free own site with a production list is enough, since the price can be
        // saved up. Without income, the present money must cover a unit.
        if (0 != this->totalIncome)
        {
            return true;
        }
        for (int k = 0; k < b.production.Size(); k++)
        {
            if (b.production[k]->GetBuildCosts() <= money)
            {
                return true;
            }
        }
    }
    return false;
}
