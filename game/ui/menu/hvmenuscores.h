#pragma once
//------------------------------------------------------------------------------
/**
    The arithmetic of the campaign, score, achievement and statistics
    screens, apart from their windows: which chapter each circle of the
    campaign screen shows, which medal picture a medal label gets, and the
    72 numbers of the unit statistics table.
*/
#include "engine/util/zstring.h"
#include "foundation/util/array.h"

struct HvMatchStatistics;

namespace HvMenuScores
{
/// the circles of the campaign screen, in the screen's order
enum Circle
{
    BigCircle, NextCircle, SecondNextCircle, SecondPreviousCircle, PreviousCircle, NumCircles
};
/// their element names: "BigCircle", "Circle3", "Circle4", "Circle5", "Circle2"
const char* CircleName(int circle);
/// the chapters the five circles show around the selected one; the
/// neighbours wrap around all count chapters, open or locked
void CircleChapters(int selected, int count, int chapters[NumCircles]);
/// the text a circle shows for a chapter: chapter 1 is "0"
zString CircleText(int chapter);

/// medal pictures
extern const char* const MedalNone;
extern const char* const MedalBronze;
extern const char* const MedalSilver;
extern const char* const MedalGold;
/// the picture of the k-th medal (from 1) of a map whose best result
/// earned these counts (only one kind is ever non-zero)
const char* MedalTexture(int bronze, int silver, int gold, int k);

/// one number of the statistics table: the text label's name and value
struct StatValue
{
    zString label;
    int value;
};
/// the eleven unit rows: caption element, caption key, value stem ("A" to "K")
struct UnitRow
{
    const char* caption;
    const char* captionKey;
    const char* stem;
};
extern const UnitRow UnitRows[11];
/// the 72 labels of the table with their numbers from the record: for each
/// row and player alive (created minus destroyed), built and destroyed;
/// the alive totals from the record's running totals, the built and
/// destroyed totals as the sums of the rows
Util::Array<StatValue> StatTable(const HvMatchStatistics& s);
} // namespace HvMenuScores
