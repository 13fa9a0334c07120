#pragma once
//------------------------------------------------------------------------------
/**
    @class Db2::Sqlite3Command

    One prepared SQLite statement. Values are stored one SQL column per
    attribute: int and bool as integers (bool true only for 1), float as
    real, string as text, vector3, vector4 and matrix44 as blobs of 12, 16
    and 64 bytes of little-endian floats, guid as its 16 raw bytes, blob as
    its bytes (an empty blob as NULL). A NULL cell keeps the row's default.

    A stored value whose storage class or blob size does not fit its
    column's type makes Execute fail with a message naming the column: it
    belongs to a damaged or foreign file. So does a string value past the
    bound of its attribute's value form (a text, a name, a path, a list
    of them). The row mode may leave such a row out instead, or keep no
    rows and only check them.
    Every failure of a compile or a step is returned with GetError, which
    names the database's file; busy steps are retried a bounded number of
    times with a real pause between them.
*/
#include "framework/db2/command.h"
#include "foundation/util/array.h"

struct sqlite3_stmt;

namespace Db2
{
class Sqlite3Command : public Command
{
    FoundationDeclareClass(Sqlite3Command);
public:
    /// busy steps retried at most this often
    enum { MaxBusyRetries = 20 };

    Sqlite3Command();

    bool Compile(Database* db, const zString& cmd, ValueTable* valueTable = 0) override;
    bool Execute() override;
    void Clear() override;
    bool IsValid() const override;
    int IndexOf(const Attr::AttrId& id) override;
    int IndexOf(const zString& name) override;
    using Command::BindInt;
    using Command::BindFloat;
    using Command::BindBool;
    using Command::BindVector3;
    using Command::BindVector4;
    using Command::BindString;
    using Command::BindMatrix44;
    using Command::BindBlob;
    using Command::BindGuid;
    void BindInt(int index, int val) override;
    void BindFloat(int index, float val) override;
    void BindBool(int index, bool val) override;
    void BindVector3(int index, const vector3& val) override;
    void BindVector4(int index, const vector4& val) override;
    void BindString(int index, const zString& val) override;
    void BindMatrix44(int index, const matrix44& val) override;
    void BindBlob(int index, const Util::Blob& val) override;
    void BindGuid(int index, const zGuid& val) override;

    /// the text of a result code (extended codes by their primary code); empty for 0, 5, 100, 101
    static const char* ErrorText(int resultCode);
    /// the last Execute failed on a stored value (its error names the column)
    bool ValueRefused() const { return this->valueRefused; }

protected:
    ~Sqlite3Command() override;

private:
    /// false with the error naming the column when a stored value of the
    /// current row does not fit its column
    bool CheckResultRow();
    /// appends the current row, checked, to the value table
    void ReadResultRow();
    /// the error names the database's file
    void NameFile();
    void BindFloats(int index, const float* f, int num);

    sqlite3_stmt* sqliteStatement;
    Util::Array<int> resultIndexMap;
    bool valueRefused = false;
};
} // namespace Db2
