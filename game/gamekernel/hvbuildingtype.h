#pragma once
//------------------------------------------------------------------------------
/**
    @class HvBuildingType

    One data row of a map's building table: thirteen '-'-separated columns.
*/
#include "engine/util/zstring.h"

class HvBuildingType
{
public:
    enum { ParseOk = 0, InvalidRow = 0x80000, WrongColumnCount = 0x90000 };
    enum { NumColumns = 13 };

    /// texts "NONE", integers -1
    HvBuildingType();
    HvBuildingType(const HvBuildingType& rhs) = default;
    HvBuildingType& operator=(const HvBuildingType& rhs) = default;
    virtual ~HvBuildingType();
    bool operator==(const HvBuildingType& rhs) const;

    /// fill from a row text; never touches rowText
    int Parse(zString row);
    int Validate() const;
    /// rowText when set, else the row built from the fields
    zString ToString() const;

    /// the first column: the type's name, which customisation files key on
    const zString& GetTypeName() const { return this->col0; }
    zString GetId() const { return this->id; }
    zString GetCoverMoveKey() const { return this->coverMoveKey; }
    int GetBuildingBaseType() const { return this->buildingBaseType; }
    int GetOwner() const { return this->owner; }
    int GetMoneyPerRound() const { return this->moneyPerRound; }
    int GetOccupationPoints() const { return this->occupationPoints; }
    void SetId(const zString& s) { this->id = s; }
    void SetCoverMoveKey(const zString& s) { this->coverMoveKey = s; }
    void SetBuildingBaseType(int v) { this->buildingBaseType = v; }
    void SetOwner(int v) { this->owner = v; }
    void SetMoneyPerRound(int v) { this->moneyPerRound = v; }
    void SetOccupationPoints(int v) { this->occupationPoints = v; }

    /// the row as read; set by the map reader for header rows only
    zString rowText;

private:
    zString col0;
    zString col1;
    zString col2;
    zString col3;
    zString id;
    zString coverMoveKey;
    int buildingBaseType;
    int owner;
    zString col8;
    zString col9;
    zString col10;
    int moneyPerRound;
    int occupationPoints;
};
