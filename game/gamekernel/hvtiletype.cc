//------------------------------------------------------------------------------
//  hvtiletype.cc
//------------------------------------------------------------------------------
#include "game/gamekernel/hvtiletype.h"
#include "game/gamekernel/hvtextfield.h"

using namespace HvText;

//------------------------------------------------------------------------------
HvTileType::HvTileType() :
    col0("NONE"),
    flag1(false),
    flag2(false),
    col3("NONE"),
    id("NONE"),
    coverMoveKey("NONE"),
    tileBaseType(-1),
    col7("NONE"),
    col8("NONE"),
    col9("NONE")
{
}

//------------------------------------------------------------------------------
HvTileType::~HvTileType()
{
}

//------------------------------------------------------------------------------
bool
HvTileType::operator==(const HvTileType& rhs) const
{
    // rowText takes part too, so a header row and a data row with equal fields still differ.
    return (this->rowText == rhs.rowText) && (this->col0 == rhs.col0) && (this->flag1 == rhs.flag1) &&
           (this->flag2 == rhs.flag2) && (this->col3 == rhs.col3) && (this->id == rhs.id) &&
           (this->coverMoveKey == rhs.coverMoveKey) && (this->tileBaseType == rhs.tileBaseType) &&
           (this->col7 == rhs.col7) && (this->col8 == rhs.col8) && (this->col9 == rhs.col9);
}

//------------------------------------------------------------------------------
/**
    A flag column that is none of the six flag words makes the row invalid
    (the flag keeps its former value); the other columns are still taken.
*/
int
HvTileType::Parse(zString row)
{
    Util::Array<zString> c = SplitRow(row);
    // The count is checked before the first assignment, so a row with too few or too many columns
    // leaves every field as it was.
    if (NumColumns != c.Size())
    {
        return WrongColumnCount;
    }
    this->col0 = c[0];
    bool flagsOk = ReadFlag(c[1], this->flag1);
    // ReadFlag stands left of && so that the second flag is read even when the first one failed;
    // the other way round, short-circuiting would skip it and flag2 would keep its former value.
    flagsOk = ReadFlag(c[2], this->flag2) && flagsOk;
    this->col3 = c[3];
    this->id = c[4];
    this->coverMoveKey = c[5];
    this->tileBaseType = ReadDecimal(c[6].Get());
    this->col7 = c[7];
    this->col8 = c[8];
    this->col9 = c[9];
    if (!flagsOk)
    {
        return InvalidRow;
    }
    return this->Validate();
}

//------------------------------------------------------------------------------
int
HvTileType::Validate() const
{
    // The two flags are missing here because a bool cannot show that its text was bad; Parse has
    // to report that itself.
    const zString* texts[] = { &this->col0, &this->col3, &this->id, &this->coverMoveKey,
                               &this->col7, &this->col8, &this->col9 };
    for (const zString* t : texts)
    {
        if (!IsValidText(*t)) return InvalidRow;
    }
    // The constructor's -1 fails here, so a default tile type stays invalid until a base type of 0
    // or more is set.
    if (this->tileBaseType < 0) return InvalidRow;
    return ParseOk;
}

//------------------------------------------------------------------------------
zString
HvTileType::ToString() const
{
    // A set rowText wins over the fields: values changed through the setters do not show in the
    // result until rowText is emptied.
    if (!this->rowText.IsEmpty())
    {
        return this->rowText;
    }
    // "--" between the flags: the empty column vanishes again on reading
    zString row;
    AppendColumn(row, this->col0);
    // Both flag texts bring their own dashes, so true and false after col0 "A" give
    // "A-true--false-".
    row.Append(this->flag1 ? "-true-" : "-false-");
    row.Append(this->flag2 ? "-true-" : "-false-");
    // The second flag's text already ends in the separator, so col3 is appended directly and has
    // to be escaped here by hand.
    row.Append(Escape(this->col3, RowRule));
    AppendColumn(row, this->id);
    AppendColumn(row, this->coverMoveKey);
    AppendColumn(row, this->tileBaseType);
    AppendColumn(row, this->col7);
    AppendColumn(row, this->col8);
    AppendColumn(row, this->col9);
    return row;
}
