#pragma once
//------------------------------------------------------------------------------
/**
    @class HvRuleTableFiles

    Readers of the rule-table and customisation workbooks: one worksheet,
    column titles in the first row, data from the fourth row on (the second
    and third rows describe the columns), numbers read as leading decimal
    digits (anything else reads 0), a row with an empty key skipped.

    | file                         | key  | values                                         |
    | damage.xml, cargo.xml        | ID   | To_A .. To_K                                   |
    | cover_and_move.xml           | Name | Cover, Costs_Infantry, Costs_Helicopter,       |
    |                              |      | Costs_Tanks, Repair                            |
    | occupy_move_and_attack.xml   | ID   | Occupy, Move_And_Attack (true exactly for 1)   |
    | cust_buildings.xml           | Id   | MoneyPerRound, OccupationPoints                |
    | cust_units.xml               | Id   | UnitMovePoints, UnitMinBattleRange,            |
    |                              |      | UnitMaxBattleRange, UnitStructurePoints,       |
    |                              |      | UnitMaxStructurePoints, BuildCosts             |

    Every failure is a result code with a log line; the target is then left
    as it was. Damage and customisation files come from a rule-set folder,
    which may be a player's copy: one that is missing, unreadable or lacks
    a column is replaced by the stock file of StockFolder.
*/
#include "engine/util/zstring.h"
#include "foundation/util/array.h"

class HvDamageTable;
class HvCargoTable;
class HvCoverAndMoveTable;
class HvOccupyMoveAttackTable;
class HvBuildingType;
class HvUnitType;

class HvRuleTableFiles
{
public:
    enum
    {
        Ok = 0,
        NoFile = 0x10000000,        // missing or not a readable workbook
        WrongSheetCount = 0x30000000,// not exactly one worksheet
        MissingColumn = 0x40000000, // a column the reader needs is not there
    };
    /// the game's stock rule set
    static const char* const StockFolder;

    /// the damage table of the file; a missing file is taken from the
    /// stock folder, and so is a player's file that does not read
    static int ReadDamageTable(HvDamageTable& table, const zString& path);
    static int ReadCargoTable(HvCargoTable& table, const zString& path);
    static int ReadCoverAndMoveTable(HvCoverAndMoveTable& table, const zString& path);
    static int ReadOccupyMoveAttackTable(HvOccupyMoveAttackTable& table, const zString& path);
    /// the folder's customised figures onto the type rows (either list may
    /// be null); files missing or unreadable there come from the stock folder
    static int ReadCustomTypes(Util::Array<HvBuildingType>* buildings, Util::Array<HvUnitType>* units,
                               const zString& folder);
    static int ReadCustomBuildings(Util::Array<HvBuildingType>& buildings, const zString& path);
    static int ReadCustomUnits(Util::Array<HvUnitType>& units, const zString& path);

    /// the first type whose id (first column) is the text, or null
    static HvBuildingType* FindBuildingType(Util::Array<HvBuildingType>& list, const zString& id);
    static HvUnitType* FindUnitType(Util::Array<HvUnitType>& list, const zString& id);
};
