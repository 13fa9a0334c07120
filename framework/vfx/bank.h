#pragma once
//------------------------------------------------------------------------------
/**
    @class VFX::Bank

    The effect templates, read from the effect table (an XML workbook:
    first worksheet, title row, then one effect per row with the columns
    "Name", "File", "Timeout" and the optional "Hotspot"). A template is a
    graphics effect that is never started; CreateEffect copies one.

    The table may come from a mod: a table that cannot be read, lacks a
    column, or has a row with an empty name, a timeout not above 0 or a
    name given before, gives a message naming file and row, and the row
    (or the table) is left out. A row with an empty "File" is skipped.
*/
#include "engine/mathlib/matrix44.h"
#include "engine/util/zstring.h"
#include "foundation/util/array.h"
#include "framework/foundation/refcounted.h"

namespace VFX
{
class GraphicsEffect;

class Bank : public Foundation::RefCounted
{
    FoundationDeclareClass(Bank);
public:
    Bank();

    void SetFilename(const zString& name) { this->filename = name; }
    const zString& GetFilename() const { return this->filename; }
    /// reads the table; false (with a message) when it cannot be read
    virtual bool Open();
    /// the templates stay until the bank goes
    virtual void Close();
    /// adds one template; false (with a message) for an empty name, a
    /// duration not above 0 or a name held already; an empty resource
    /// name adds nothing
    virtual bool AddGraphicsEffect(const zString& effectName, const zString& resourceName, double duration,
                                   double hotspotTime);
    /// a new, unstarted effect copied from the named template; null without one
    virtual Ptr<GraphicsEffect> CreateEffect(const zString& templateEffectName, const matrix44& transform);
    /// the template of that name (exact, with case) or null
    GraphicsEffect* FindEffect(const zString& name) const;

    int GetNumEffects() const { return this->effects.Size(); }
    GraphicsEffect* GetEffectAt(int i) const;

    /// a number as the C library reads it, held in single precision
    static double ReadNumber(const zString& text);

protected:
    ~Bank() override;

private:
    Util::Array<Ptr<GraphicsEffect>> effects;
    zString filename;
    /// the table row being read, for messages (0: not from the table)
    int curRow;
};
} // namespace VFX

FoundationRegisterClass(VFX::Bank);
