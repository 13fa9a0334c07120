//------------------------------------------------------------------------------
//  hvunittype.cc
//------------------------------------------------------------------------------
#include "game/gamekernel/hvunittype.h"
#include "game/gamekernel/hvtextfield.h"

using namespace HvText;

//------------------------------------------------------------------------------
HvUnitType::HvUnitType() :
    col0("NONE"),
    col1("NONE"),
    col2("NONE"),
    unitId("NONE"),
    id("NONE"),
    unitBaseType(-1),
    owner(-1),
    col7("NONE"),
    col8("NONE"),
    real9(-1.0f),
    col10("NONE"),
    movePoints(-1),
    minBattleRange(-1),
    maxBattleRange(-1),
    structurePoints(-1),
    maxStructurePoints(-1),
    col11("NONE"),
    buildCosts(-1)
{
}

//------------------------------------------------------------------------------
HvUnitType::~HvUnitType()
{
}

//------------------------------------------------------------------------------
bool
HvUnitType::operator==(const HvUnitType& rhs) const
{
    // real9 is compared exactly, without a tolerance, so two values that differ in the last bit
    // make the rows unequal. A NaN is unequal even to itself.
    return (this->rowText == rhs.rowText) && (this->col0 == rhs.col0) && (this->col1 == rhs.col1) &&
           (this->col2 == rhs.col2) && (this->unitId == rhs.unitId) && (this->id == rhs.id) &&
           (this->unitBaseType == rhs.unitBaseType) && (this->owner == rhs.owner) &&
           (this->col7 == rhs.col7) && (this->col8 == rhs.col8) && (this->real9 == rhs.real9) &&
           (this->col10 == rhs.col10) && (this->movePoints == rhs.movePoints) &&
           (this->minBattleRange == rhs.minBattleRange) && (this->maxBattleRange == rhs.maxBattleRange) &&
           (this->structurePoints == rhs.structurePoints) &&
           (this->maxStructurePoints == rhs.maxStructurePoints) && (this->col11 == rhs.col11) &&
           (this->buildCosts == rhs.buildCosts);
}

//------------------------------------------------------------------------------
int
HvUnitType::Parse(zString row)
{
    Util::Array<zString> c = SplitRow(row);
    // This comes before the first assignment, so a wrong column count leaves the object unchanged
    // and the indices up to 17 below are within the array.
    if (NumColumns != c.Size())
    {
        return WrongColumnCount;
    }
    this->col0 = c[0];
    this->col1 = c[1];
    this->col2 = c[2];
    this->unitId = c[3];
    this->id = c[4];
    // The results of the number readers are stored unchecked; Validate at the end rejects the
    // negative ones.
    this->unitBaseType = ReadDecimal(c[5].Get());
    this->owner = ReadDecimal(c[6].Get());
    this->col7 = c[7];
    this->col8 = c[8];
    this->real9 = ReadReal(c[9].Get());
    this->col10 = c[10];
    // From here on the column order departs from the order of the members: col11 and buildCosts
    // come before the move points and ranges. ToString must write the same order, or a row would
    // not survive being written and read again.
    this->col11 = c[11];
    this->buildCosts = ReadDecimal(c[12].Get());
    this->movePoints = ReadDecimal(c[13].Get());
    this->minBattleRange = ReadDecimal(c[14].Get());
    this->maxBattleRange = ReadDecimal(c[15].Get());
    // The maximum is column 16 and the current value column 17. Swapping them would go unnoticed
    // by Validate, as both are plain non-negative integers.
    this->maxStructurePoints = ReadDecimal(c[16].Get());
    this->structurePoints = ReadDecimal(c[17].Get());
    // The fields are already overwritten at this point, so after InvalidRow the object holds the
    // rejected row's values and not its former ones.
    return this->Validate();
}

//------------------------------------------------------------------------------
int
HvUnitType::Validate() const
{
    const zString* texts[] = { &this->col0, &this->col1, &this->col2, &this->unitId, &this->id,
                               &this->col7, &this->col8, &this->col10, &this->col11 };
    for (const zString* t : texts)
    {
        if (!IsValidText(*t)) return InvalidRow;
    }
    const int ints[] = { this->unitBaseType, this->owner, this->movePoints, this->minBattleRange,
                         this->maxBattleRange, this->structurePoints, this->maxStructurePoints,
                         this->buildCosts };
    for (int v : ints)
    {
        // Zero passes; the constructor's -1 does not, so a default unit type is invalid until all
        // eight integers are set.
        if (v < 0) return InvalidRow;
    }
    // Written as a negated >= so that NaN is rejected as well: NaN >= 0 is false, whereas a test
    // for real9 < 0 would let it through.
    if (!(this->real9 >= 0.0f)) return InvalidRow;
    return ParseOk;
}

//------------------------------------------------------------------------------
zString
HvUnitType::ToString() const
{
    // The stored text is returned as it is, whatever the setters have changed in the fields since.
    if (!this->rowText.IsEmpty())
    {
        return this->rowText;
    }
    zString row;
    AppendColumn(row, this->col0);
    AppendColumn(row, this->col1);
    AppendColumn(row, this->col2);
    AppendColumn(row, this->unitId);
    AppendColumn(row, this->id);
    AppendColumn(row, this->unitBaseType);
    AppendColumn(row, this->owner);
    AppendColumn(row, this->col7);
    AppendColumn(row, this->col8);
    // The real is turned into text first, the counterpart of ReadReal in Parse.
    AppendColumn(row, FormatReal(this->real9));
    AppendColumn(row, this->col10);
    AppendColumn(row, this->col11);
    AppendColumn(row, this->buildCosts);
    AppendColumn(row, this->movePoints);
    AppendColumn(row, this->minBattleRange);
    AppendColumn(row, this->maxBattleRange);
    // Maximum before current value, as Parse expects them.
    AppendColumn(row, this->maxStructurePoints);
    AppendColumn(row, this->structurePoints);
    return row;
}
