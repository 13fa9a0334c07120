//------------------------------------------------------------------------------
//  hvbuildingtype.cc
//------------------------------------------------------------------------------
#include "game/gamekernel/hvbuildingtype.h"
#include "game/gamekernel/hvtextfield.h"

using namespace HvText;

//------------------------------------------------------------------------------
HvBuildingType::HvBuildingType() :
    col0("NONE"),
    col1("NONE"),
    col2("NONE"),
    col3("NONE"),
    id("NONE"),
    coverMoveKey("NONE"),
    buildingBaseType(-1),
    owner(-1),
    col8("NONE"),
    col9("NONE"),
    col10("NONE"),
    moneyPerRound(-1),
    occupationPoints(-1)
{
}

//------------------------------------------------------------------------------
HvBuildingType::~HvBuildingType()
{
}

//------------------------------------------------------------------------------
bool
HvBuildingType::operator==(const HvBuildingType& rhs) const
{
    // Holds one building row as thirteen fields and converts it between text and fields. Parse
    // splits the text, stores the columns in order and lets Validate judge the stored result;
    // ToString goes the other way. The public rowText takes part in comparison and takes
    // precedence in ToString, but Parse leaves it alone, so two records with equal columns still
    // differ when only one of them keeps its row text.
    return (this->rowText == rhs.rowText) && (this->col0 == rhs.col0) && (this->col1 == rhs.col1) &&
           (this->col2 == rhs.col2) && (this->col3 == rhs.col3) && (this->id == rhs.id) &&
           (this->coverMoveKey == rhs.coverMoveKey) && (this->buildingBaseType == rhs.buildingBaseType) &&
           (this->owner == rhs.owner) && (this->col8 == rhs.col8) && (this->col9 == rhs.col9) &&
           (this->col10 == rhs.col10) && (this->moneyPerRound == rhs.moneyPerRound) &&
           (this->occupationPoints == rhs.occupationPoints);
}

//------------------------------------------------------------------------------
int
HvBuildingType::Parse(zString row)
{
    Util::Array<zString> c = SplitRow(row);
    // The count is tested before any field is written, so a row with twelve or fourteen columns
    // leaves the record as it was.
    if (NumColumns != c.Size())
    {
        return WrongColumnCount;
    }
    // From here on the fields are overwritten before they are judged: when Validate returns
    // InvalidRow, the record already holds the new values.
    this->col0 = c[0];
    this->col1 = c[1];
    this->col2 = c[2];
    this->col3 = c[3];
    this->id = c[4];
    this->coverMoveKey = c[5];
    this->buildingBaseType = ReadDecimal(c[6].Get());
    this->owner = ReadDecimal(c[7].Get());
    this->col8 = c[8];
    this->col9 = c[9];
    this->col10 = c[10];
    this->moneyPerRound = ReadDecimal(c[11].Get());
    this->occupationPoints = ReadDecimal(c[12].Get());
    return this->Validate();
}

//------------------------------------------------------------------------------
int
HvBuildingType::Validate() const
{
    const zString* texts[] = { &this->col0, &this->col1, &this->col2, &this->col3, &this->id,
                               &this->coverMoveKey, &this->col8, &this->col9, &this->col10 };
    for (const zString* t : texts)
    {
        if (!IsValidText(*t)) return InvalidRow;
    }
    const int ints[] = { this->buildingBaseType, this->owner, this->moneyPerRound, this->occupationPoints };
    for (int v : ints)
    {
        // Zero passes, a negative number does not. The constructor sets all four integers to -1,
        // so a record that was never filled gives InvalidRow.
        if (v < 0) return InvalidRow;
    }
    return ParseOk;
}

//------------------------------------------------------------------------------
zString
HvBuildingType::ToString() const
{
    // A stored row text wins over the fields: while it is set, changes made through the setters or
    // Parse do not show in the result.
    if (!this->rowText.IsEmpty())
    {
        return this->rowText;
    }
    zString row;
    // The columns must be appended in the order in which Parse reads them, c[0] to c[12], or a
    // written row would come back with its values in other fields.
    AppendColumn(row, this->col0);
    AppendColumn(row, this->col1);
    AppendColumn(row, this->col2);
    AppendColumn(row, this->col3);
    AppendColumn(row, this->id);
    AppendColumn(row, this->coverMoveKey);
    AppendColumn(row, this->buildingBaseType);
    AppendColumn(row, this->owner);
    AppendColumn(row, this->col8);
    AppendColumn(row, this->col9);
    AppendColumn(row, this->col10);
    AppendColumn(row, this->moneyPerRound);
    AppendColumn(row, this->occupationPoints);
    return row;
}
