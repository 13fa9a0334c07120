//------------------------------------------------------------------------------
//  hvattributes.cc
//------------------------------------------------------------------------------
#include "game/attr/hvattributes.h"

namespace Attr
{
// Constructs the objects the header declares extern, each from a column name equal to its C++
// name, the ReadOnly access, a default value and, for text, a form. The default shows the kind of
// value: "" for text, 0 for a number, false for a flag. The header has to be included first, since
// a namespace-scope const without an earlier extern declaration stays local to its source file and
// users elsewhere would not link. A new attribute needs a line here, an extern line there and a
// higher NumGameAttributes, which now equals the 29 definitions.
const AttributeDefinition BuildingId("BuildingId", ReadOnly, "", NameForm);
const AttributeDefinition BuildingName("BuildingName", ReadOnly, "", NameForm);
const AttributeDefinition BuildingBaseType("BuildingBaseType", ReadOnly, 0);
const AttributeDefinition MoneyPerRound("MoneyPerRound", ReadOnly, 0);
const AttributeDefinition OccupationPoints("OccupationPoints", ReadOnly, 0);
// Takes NameListForm where the single names take NameForm; VariationNames is the only other one
// that does.
const AttributeDefinition UnitList("UnitList", ReadOnly, "", NameListForm);
const AttributeDefinition EmissiveMap("EmissiveMap", ReadOnly, "", NameForm);
const AttributeDefinition UnitId("UnitId", ReadOnly, "", NameForm);
const AttributeDefinition UnitName("UnitName", ReadOnly, "", NameForm);
const AttributeDefinition UnitBaseType("UnitBaseType", ReadOnly, 0);
const AttributeDefinition UnitMovePoints("UnitMovePoints", ReadOnly, 0);
const AttributeDefinition UnitOffRoadLevel("UnitOffRoadLevel", ReadOnly, 0);
const AttributeDefinition UnitMinBattleRange("UnitMinBattleRange", ReadOnly, 0);
const AttributeDefinition UnitMaxBattleRange("UnitMaxBattleRange", ReadOnly, 0);
const AttributeDefinition UnitStructurePoints("UnitStructurePoints", ReadOnly, 0);
const AttributeDefinition UnitMaxStructurePoints("UnitMaxStructurePoints", ReadOnly, 0);
const AttributeDefinition BuildCosts("BuildCosts", ReadOnly, 0);
const AttributeDefinition TerrainId("TerrainId", ReadOnly, "", NameForm);
const AttributeDefinition TerrainName("TerrainName", ReadOnly, "", NameForm);
const AttributeDefinition TileBaseType("TileBaseType", ReadOnly, 0);
// A flag's default is written false, not 0 as in the number columns.
const AttributeDefinition UseRotations("UseRotations", ReadOnly, false);
const AttributeDefinition UseVariation("UseVariation", ReadOnly, false);
const AttributeDefinition VariationNames("VariationNames", ReadOnly, "", NameListForm);
const AttributeDefinition Owner("Owner", ReadOnly, 0);
const AttributeDefinition LevelLocked("LevelLocked", ReadOnly, false);
const AttributeDefinition MapName("MapName", ReadOnly, "", NameForm);
const AttributeDefinition LastChapter("LastChapter", ReadOnly, 0);
const AttributeDefinition KIBalancingSet("KIBalancingSet", ReadOnly, "", NameForm);
const AttributeDefinition MaxRounds("MaxRounds", ReadOnly, 0);
} // namespace Attr
