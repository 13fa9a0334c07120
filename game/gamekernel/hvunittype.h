#pragma once
//------------------------------------------------------------------------------
/**
    @class HvUnitType

    One data row of a map's unit table: eighteen '-'-separated columns. Unit
    types exist per player: the letter (column 3) and the owner (column 6)
    together are the key.
*/
#include "engine/util/zstring.h"

class HvUnitType
{
public:
    enum { ParseOk = 0, InvalidRow = 0xa0000, WrongColumnCount = 0xb0000 };
    enum { NumColumns = 18 };

    /// texts "NONE", integers -1, the real -1.0
    HvUnitType();
    HvUnitType(const HvUnitType& rhs) = default;
    HvUnitType& operator=(const HvUnitType& rhs) = default;
    virtual ~HvUnitType();
    bool operator==(const HvUnitType& rhs) const;

    /// fill from a row text; never touches rowText
    int Parse(zString row);
    int Validate() const;
    /// rowText when set, else the row built from the fields
    zString ToString() const;

    /// the first column: the type's name, which customisation files key on
    const zString& GetTypeName() const { return this->col0; }
    const zString& GetUnitId() const { return this->unitId; }
    const zString& GetId() const { return this->id; }
    int GetUnitBaseType() const { return this->unitBaseType; }
    int GetOwner() const { return this->owner; }
    int GetBuildCosts() const { return this->buildCosts; }
    int GetUnitMovePoints() const { return this->movePoints; }
    int GetUnitMinBattleRange() const { return this->minBattleRange; }
    int GetUnitMaxBattleRange() const { return this->maxBattleRange; }
    int GetUnitMaxStructurePoints() const { return this->maxStructurePoints; }
    int GetUnitStructurePoints() const { return this->structurePoints; }
    float GetReal() const { return this->real9; }

    void SetUnitId(const zString& s) { this->unitId = s; }
    void SetId(const zString& s) { this->id = s; }
    void SetUnitBaseType(int v) { this->unitBaseType = v; }
    void SetOwner(int v) { this->owner = v; }
    void SetBuildCosts(int v) { this->buildCosts = v; }
    void SetUnitMovePoints(int v) { this->movePoints = v; }
    void SetUnitMinBattleRange(int v) { this->minBattleRange = v; }
    void SetUnitMaxBattleRange(int v) { this->maxBattleRange = v; }
    void SetUnitMaxStructurePoints(int v) { this->maxStructurePoints = v; }
    void SetUnitStructurePoints(int v) { this->structurePoints = v; }
    void SetReal(float v) { this->real9 = v; }

    /// the row as read; set by the map reader for header rows only
    zString rowText;

private:
    zString col0;
    zString col1;
    zString col2;
    zString unitId;
    zString id;
    int unitBaseType;
    int owner;
    zString col7;
    zString col8;
    float real9;
    zString col10;
    int movePoints;
    int minBattleRange;
    int maxBattleRange;
    int structurePoints;
    int maxStructurePoints;
    zString col11;
    int buildCosts;
};
