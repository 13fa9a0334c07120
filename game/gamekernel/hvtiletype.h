#pragma once
//------------------------------------------------------------------------------
/**
    @class HvTileType

    One data row of a map's terrain table: ten '-'-separated columns.
*/
#include "engine/util/zstring.h"

class HvTileType
{
public:
    enum { ParseOk = 0, InvalidRow = 0x60000, WrongColumnCount = 0x70000 };
    enum { NumColumns = 10 };

    /// texts "NONE", integers -1, flags false
    HvTileType();
    HvTileType(const HvTileType& rhs) = default;
    HvTileType& operator=(const HvTileType& rhs) = default;
    virtual ~HvTileType();
    bool operator==(const HvTileType& rhs) const;

    /// fill from a row text; never touches rowText
    int Parse(zString row);
    int Validate() const;
    /// rowText when set, else the row built from the fields
    zString ToString() const;

    zString GetId() const { return this->id; }
    const zString& GetCoverMoveKey() const { return this->coverMoveKey; }
    int GetTileBaseType() const { return this->tileBaseType; }
    void SetId(const zString& s) { this->id = s; }
    void SetCoverMoveKey(const zString& s) { this->coverMoveKey = s; }
    void SetTileBaseType(int v) { this->tileBaseType = v; }

    /// the row as read; set by the map reader for header rows only
    zString rowText;

private:
    zString col0;
    bool flag1;
    bool flag2;
    zString col3;
    zString id;
    zString coverMoveKey;
    int tileBaseType;
    zString col7;
    zString col8;
    zString col9;
};
