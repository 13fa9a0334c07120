#pragma once
//------------------------------------------------------------------------------
/**
    The game's attributes: the columns of its unit, building and terrain
    templates and of its campaign chapters, each a read-only global
    definition registered before the program starts. Code names them
    Attr::<name> like the framework's own (attributes.h); a database table
    or XML workbook that carries such a column reads it with this type.
*/
#include "framework/attr/attributedefinition.h"

namespace Attr
{
/// the number of attributes declared here
const int NumGameAttributes = 29;
extern const AttributeDefinition BuildingId;
extern const AttributeDefinition BuildingName;
extern const AttributeDefinition BuildingBaseType;
extern const AttributeDefinition MoneyPerRound;
extern const AttributeDefinition OccupationPoints;
extern const AttributeDefinition UnitList;
extern const AttributeDefinition EmissiveMap;
extern const AttributeDefinition UnitId;
extern const AttributeDefinition UnitName;
extern const AttributeDefinition UnitBaseType;
extern const AttributeDefinition UnitMovePoints;
extern const AttributeDefinition UnitOffRoadLevel;
extern const AttributeDefinition UnitMinBattleRange;
extern const AttributeDefinition UnitMaxBattleRange;
extern const AttributeDefinition UnitStructurePoints;
extern const AttributeDefinition UnitMaxStructurePoints;
extern const AttributeDefinition BuildCosts;
extern const AttributeDefinition TerrainId;
extern const AttributeDefinition TerrainName;
extern const AttributeDefinition TileBaseType;
extern const AttributeDefinition UseRotations;
extern const AttributeDefinition UseVariation;
extern const AttributeDefinition VariationNames;
extern const AttributeDefinition Owner;
extern const AttributeDefinition LevelLocked;
extern const AttributeDefinition MapName;
extern const AttributeDefinition LastChapter;
extern const AttributeDefinition KIBalancingSet;
extern const AttributeDefinition MaxRounds;
} // namespace Attr
