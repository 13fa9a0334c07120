//------------------------------------------------------------------------------
//  bank.cc
//------------------------------------------------------------------------------
#include "framework/vfx/bank.h"
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include "engine/xml/zxmlspreadsheet.h"
#include "framework/vfx/effect.h"

namespace VFX
{
// Holds a list of effect templates, filled from the first table of an XML spreadsheet, and makes
// placed copies of them. Open turns each row below the titles into a call of AddGraphicsEffect,
// which checks the values and appends a template. CreateEffect then looks a template up by name
// and copies it into a new effect. While Open runs, curRow holds the row number that
// AddGraphicsEffect puts into its messages; 0 means the call came from elsewhere.
FoundationImplementClass(VFX::Bank, Foundation::RefCounted);

Bank::Bank() :
    effects(0, 8),
    curRow(0)
{
}

Bank::~Bank()
{
}

GraphicsEffect*
Bank::GetEffectAt(int i) const
{
    return this->effects[i].get_unsafe();
}

//------------------------------------------------------------------------------
double
Bank::ReadNumber(const zString& text)
{
    // the decimal point is "." whatever the user's locale says
    static locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", (locale_t)0);
    // Text without a leading number reads as 0, and anything after the number is ignored, so
    // "2.5s" gives 2.5. The detour through float rounds the value to single precision.
    return (double)(float)strtod_l(text.Get(), 0, cLocale);
}

//------------------------------------------------------------------------------
bool
Bank::Open()
{
    zXmlSpreadSheet sheet;
    sheet.SetFilename(this->filename);
    // Errors are made non-fatal so that a failed load comes back here, is reported and leaves the
    // bank without new effects.
    sheet.SetFatalErrors(false);
    if (!sheet.Open(zXmlSpreadSheet::Read))
    {
        z_printf("VFX::Bank::Open(): failed to load '%s' (%s); no effects\n", Core::QuotedText(this->filename.Get()).Get(),
                 sheet.GetError().Get());
        return false;
    }
    zXmlTable* table = (sheet.NumTables() > 0) ? sheet.GetTable(0) : 0;
    if (0 == table || table->NumRows() < 1)
    {
        z_printf("VFX::Bank::Open(): '%s' has no title row; no effects\n", Core::QuotedText(this->filename.Get()).Get());
        return false;
    }
    int numRows = table->NumRows();
    int nameCol = table->FindColIndex("Name");
    int fileCol = table->FindColIndex("File");
    int timeoutCol = table->FindColIndex("Timeout");
    int hotspotCol = table->FindColIndex("Hotspot");
    // A table with just the title row is a valid empty bank, so the columns are required only when
    // data rows follow. Hotspot is not in the list, since a missing column counts as 0.
    if (numRows > 1)
    {
        for (const auto& c : { std::make_pair(nameCol, "Name"), std::make_pair(fileCol, "File"),
                               std::make_pair(timeoutCol, "Timeout") })
        {
            if (c.first < 0)
            {
                z_printf("VFX::Bank::Open(): '%s' has no column '%s'; no effects\n", Core::QuotedText(this->filename.Get()).Get(),
                         Core::QuotedText(c.second).Get());
                return false;
            }
        }
    }
    for (int row = 1; row < numRows; row++)
    {
        // Table rows count from 0 with the titles at 0, so the first data row, 1, is reported as
        // row 2.
        this->curRow = row + 1;
        const zString& name = table->Cell(row, nameCol).AsString();
        const zString& file = table->Cell(row, fileCol).AsString();
        double timeout = ReadNumber(table->Cell(row, timeoutCol).AsString());
        double hotspot = (hotspotCol >= 0) ? ReadNumber(table->Cell(row, hotspotCol).AsString()) : 0.0;
        // The result is not used: a rejected row is reported and skipped, and the remaining rows
        // still load.
        this->AddGraphicsEffect(name, file, timeout, hotspot);
    }
    // Back to 0, so that a later direct call of AddGraphicsEffect does not name a row in its
    // messages.
    this->curRow = 0;
    return true;
}

void
Bank::Close()
{
    // the workbook is read whole in Open and closed there
}

//------------------------------------------------------------------------------
bool
Bank::AddGraphicsEffect(const zString& effectName, const zString& resourceName, double duration, double hotspotTime)
{
    zString where;
    if (this->curRow > 0)
    {
        where.Format(" (row %d of '%s')", this->curRow, Core::QuotedText(this->filename.Get()).Get());
    }
    // This test must come before the search for duplicates, because FindEffect asserts a valid
    // name.
    if (!effectName.IsValid())
    {
        z_printf("VFX::Bank: an effect without a name%s; skipped\n", where.Get());
        return false;
    }
    // Writing the test as a negated comparison also rejects NaN, for which every ordering
    // comparison is false.
    if (!(duration > 0.0) || !std::isfinite(duration) || !std::isfinite(hotspotTime))
    {
        z_printf("VFX::Bank: effect '%s'%s: its Timeout must be a number above 0; skipped\n", Core::QuotedText(effectName.Get()).Get(),
                 where.Get());
        return false;
    }
    // The first effect with a name wins, and later ones are skipped.
    if (this->FindEffect(effectName))
    {
        z_printf("Bank::AddGraphicsEffect: Effect exists already: %s%s; skipped\n", Core::QuotedText(effectName.Get()).Get(), where.Get());
        return false;
    }
    // An entry without a resource counts as accepted but adds no template, so FindEffect won't
    // find its name.
    if (!resourceName.IsValid())
    {
        return true;
    }
    Ptr<GraphicsEffect> e = GraphicsEffect::Create();
    e->SetName(effectName);
    e->SetResourceName(resourceName);
    e->SetDuration(duration);
    e->SetHotspotTime(hotspotTime);
    this->effects.Append(e);
    return true;
}

//------------------------------------------------------------------------------
GraphicsEffect*
Bank::FindEffect(const zString& name) const
{
    z_assert_as(name.IsValid(), "name.IsValid()");
    for (IndexT i = 0; i < this->effects.Size(); i++)
    {
        if (this->effects[i]->GetName() == name)
        {
            return this->effects[i].get_unsafe();
        }
    }
    return 0;
}

Ptr<GraphicsEffect>
Bank::CreateEffect(const zString& templateEffectName, const matrix44& transform)
{
    z_assert_as(templateEffectName.IsValid(), "templateEffectName.IsValid()");
    GraphicsEffect* t = this->FindEffect(templateEffectName);
    // An unknown name gives a null pointer, without a message, so the caller has to test the
    // result.
    if (0 == t)
    {
        return Ptr<GraphicsEffect>();
    }
    // The copy is a separate object that is not added to the bank, so changing it leaves the
    // template as it is.
    Ptr<GraphicsEffect> e = GraphicsEffect::Create();
    e->SetName(t->GetName());
    e->SetDuration(t->GetDuration());
    e->SetHotspotTime(t->GetHotspotTime());
    e->SetResourceName(t->GetResourceName());
    e->SetTransform(transform);
    return e;
}
} // namespace VFX
