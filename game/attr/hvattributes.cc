//------------------------------------------------------------------------------
//  hvattributes.cc
//------------------------------------------------------------------------------
#include "game/attr/hvattributes.h"

namespace Attr
{
const AttributeDefinition BuildingId("BuildingId", ReadOnly, "");
const AttributeDefinition BuildingName("BuildingName", ReadOnly, "");
const AttributeDefinition BuildingBaseType("BuildingBaseType", ReadOnly, 0);
const AttributeDefinition MoneyPerRound("MoneyPerRound", ReadOnly, 0);
const AttributeDefinition OccupationPoints("OccupationPoints", ReadOnly, 0);
const AttributeDefinition UnitList("UnitList", ReadOnly, "");
const AttributeDefinition EmissiveMap("EmissiveMap", ReadOnly, "");
const AttributeDefinition UnitId("UnitId", ReadOnly, "");
const AttributeDefinition UnitName("UnitName", ReadOnly, "");
const AttributeDefinition UnitBaseType("UnitBaseType", ReadOnly, 0);
const AttributeDefinition UnitMovePoints("UnitMovePoints", ReadOnly, 0);
const AttributeDefinition UnitOffRoadLevel("UnitOffRoadLevel", ReadOnly, 0);
const AttributeDefinition UnitMinBattleRange("UnitMinBattleRange", ReadOnly, 0);
const AttributeDefinition UnitMaxBattleRange("UnitMaxBattleRange", ReadOnly, 0);
const AttributeDefinition UnitStructurePoints("UnitStructurePoints", ReadOnly, 0);
const AttributeDefinition UnitMaxStructurePoints("UnitMaxStructurePoints", ReadOnly, 0);
const AttributeDefinition BuildCosts("BuildCosts", ReadOnly, 0);
const AttributeDefinition TerrainId("TerrainId", ReadOnly, "");
const AttributeDefinition TerrainName("TerrainName", ReadOnly, "");
const AttributeDefinition TileBaseType("TileBaseType", ReadOnly, 0);
const AttributeDefinition UseRotations("UseRotations", ReadOnly, false);
const AttributeDefinition UseVariation("UseVariation", ReadOnly, false);
const AttributeDefinition VariationNames("VariationNames", ReadOnly, "");
const AttributeDefinition Owner("Owner", ReadOnly, 0);
const AttributeDefinition LevelLocked("LevelLocked", ReadOnly, false);
const AttributeDefinition MapName("MapName", ReadOnly, "");
const AttributeDefinition LastChapter("LastChapter", ReadOnly, 0);
const AttributeDefinition KIBalancingSet("KIBalancingSet", ReadOnly, "");
const AttributeDefinition MaxRounds("MaxRounds", ReadOnly, 0);
} // namespace Attr
