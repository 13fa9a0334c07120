//------------------------------------------------------------------------------
//  hvmenuscores.cc
//------------------------------------------------------------------------------
#include "game/ui/menu/hvmenuscores.h"

#include "game/services/hvshellservices.h"

namespace HvMenuScores
{
// Supplies the score screens with values computed from plain numbers: which chapter each circle
// shows, which medal picture a place gets, and a match's statistics as a table of control names
// and values. The functions keep no state and can be called in any order.
const char* const MedalNone = "textures:gui/medal_no.dds";
const char* const MedalBronze = "textures:gui/medal_bronze.dds";
const char* const MedalSilver = "textures:gui/medal_silver.dds";
const char* const MedalGold = "textures:gui/medal_gold.dds";

// StatTable pairs row n with units[n] of the statistics, so the order here must follow that index.
const UnitRow UnitRows[11] = {
    { "soldier", "Soldier", "Soldiers" },
    { "bazooka", "Bazooka", "Bazooka" },
    { "scout", "Scout", "Scout" },
    { "transporter", "Troop carrier", "Transporter" },
    { "panzer", "Tank", "Panzer" },
    { "supertank", "Super tank", "Supertank" },
    { "helikopter_fight", "Combat helicopter", "HeliFight" },
    { "helikopter_cargo", "Cargo helicopter", "HeliCargo" },
    { "flak", "Flak", "Flak" },
    { "canon", "Cannon", "Canon" },
    { "rocket", "Rocket launcher", "Rocket" },
};

// The list is indexed by the circle constants and must keep their order; an index outside it gives
// an empty name.
const char*
CircleName(int circle)
{
    static const char* const names[NumCircles] = { "BigCircle", "Circle3", "Circle4", "Circle5", "Circle2" };
    return (circle >= 0 && circle < NumCircles) ? names[circle] : "";
}

// Chapters count from 1 and wrap at both ends. With 8 chapters and 1 selected, the previous ones
// are 8 and 7, the next ones 2 and 3.
void
CircleChapters(int selected, int count, int chapters[NumCircles])
{
    const int previous = selected >= 2 ? selected - 1 : count;
    const int secondPrevious = previous >= 2 ? previous - 1 : count;
    const int next = selected + 1 > count ? 1 : selected + 1;
    const int secondNext = next + 1 > count ? 1 : next + 1;
    chapters[BigCircle] = selected;
    chapters[NextCircle] = next;
    chapters[SecondNextCircle] = secondNext;
    chapters[SecondPreviousCircle] = secondPrevious;
    chapters[PreviousCircle] = previous;
}

zString
CircleText(int chapter)
{
    // The shown number is one lower than the chapter: chapter 1 reads "0".
    return zString::FromInt(chapter - 1);
}

// Place k is filled once at least k medals are won. The picture is the lowest kind won, whatever k
// is: 1 bronze and 2 gold give bronze for places 1 to 3.
const char*
MedalTexture(int bronze, int silver, int gold, int k)
{
    const int won = bronze + silver + gold;
    if (won < k)
    {
        return MedalNone;
    }
    if (bronze >= 1)
    {
        return MedalBronze;
    }
    if (silver > 0)
    {
        return MedalSilver;
    }
    if (gold > 0)
    {
        return MedalGold;
    }
    return MedalNone;
}

Util::Array<StatValue>
StatTable(const HvMatchStatistics& s)
{
    // With 11 units, three loops of 11 x 2 values make 66, and the totals add 6.
    Util::Array<StatValue> values(72, 8);
    auto add = [&values](const char* prefix, const char* stem, int player, int value) {
        zString name;
        name.Format("%s%s%d", prefix, stem, player);
        values.Append(StatValue{ name, value });
    };
    int built[2] = { 0, 0 };
    int destroyed[2] = { 0, 0 };
    for (int row = 0; row < HvMatchStatistics::NumUnitLetters; row++)
    {
        for (int p = 0; p < 2; p++)
        {
            const HvMatchStatistics::UnitCounts& c = s.units[row][p];
            add("valueNumBuilt", UnitRows[row].stem, p + 1, c.unitsProduced);
            built[p] += c.unitsProduced;
        }
    }
    for (int row = 0; row < HvMatchStatistics::NumUnitLetters; row++)
    {
        for (int p = 0; p < 2; p++)
        {
            const HvMatchStatistics::UnitCounts& c = s.units[row][p];
            // The destroyed values are the player's own losses.
            add("valueNumDestroyed", UnitRows[row].stem, p + 1, c.unitsLost);
            destroyed[p] += c.unitsLost;
        }
    }
    for (int row = 0; row < HvMatchStatistics::NumUnitLetters; row++)
    {
        for (int p = 0; p < 2; p++)
        {
            const HvMatchStatistics::UnitCounts& c = s.units[row][p];
            // Counts units that entered, not those produced: 7 entered and 3 lost give 4.
            add("valueNum", UnitRows[row].stem, p + 1, c.unitsEntered - c.unitsLost);
        }
    }
    for (int p = 0; p < 2; p++)
    {
        add("numBuiltUnitsPlayer", "", p + 1, built[p]);
        add("numDestroyedUnitsPlayer", "", p + 1, destroyed[p]);
        add("numUnitsPlayer", "", p + 1, s.unitsEnteredTotal[p] - s.unitsLostTotal[p]);
    }
    return values;
}
} // namespace HvMenuScores
