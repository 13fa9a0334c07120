#pragma once
//------------------------------------------------------------------------------
/**
    @class Db2::Command

    One SQL statement: compiled once, then bound and executed any number of
    times; bindings stay in force until bound again. Result rows go into
    the value table given at compile time. A back end implements
    everything but Compile's bookkeeping. Commands are made by the factory
    only.

    Parameters are addressed by zero-based index, by name (":" and the
    name) or by attribute id (":" and the attribute's name).

    A result row whose stored value the back end refuses (see
    Sqlite3Command) fails the statement, or by the row mode is left out
    with its reason kept, or the rows are only checked and none kept.
*/
#include "framework/attr/attrid.h"
#include "framework/foundation/refcounted.h"
#include "foundation/core/ptr.h"
#include "foundation/util/array.h"

namespace Util { class Blob; }

namespace Db2
{
class Database;
class ValueTable;

class Command : public Foundation::RefCounted
{
public:
    /// what Execute does with result rows
    enum RowMode
    {
        KeepRows,        ///< kept; a refused row fails the statement
        LeaveOutRefused, ///< kept; a refused row is left out, its reason in GetLeftOutRows
        CheckRows,       ///< checked, none kept; a refused row fails the statement
    };

    Command();

    /// stores text, database and value table; the back end then prepares
    virtual bool Compile(Database* db, const zString& cmd, ValueTable* valueTable = 0);
    /// runs the statement; false with GetError on failure
    virtual bool Execute();
    /// drops the prepared statement and the value table; text and database stay
    virtual void Clear();
    /// a prepared statement exists
    virtual bool IsValid() const;
    /// zero-based parameter index of ":" + name; fatal when absent
    virtual int IndexOf(const Attr::AttrId& id);
    virtual int IndexOf(const zString& name);

    virtual void BindInt(const Attr::AttrId& id, int val);
    virtual void BindInt(const zString& name, int val);
    virtual void BindInt(int index, int val);
    virtual void BindFloat(const Attr::AttrId& id, float val);
    virtual void BindFloat(const zString& name, float val);
    virtual void BindFloat(int index, float val);
    virtual void BindBool(const Attr::AttrId& id, bool val);
    virtual void BindBool(const zString& name, bool val);
    virtual void BindBool(int index, bool val);
    virtual void BindVector3(const Attr::AttrId& id, const vector3& val);
    virtual void BindVector3(const zString& name, const vector3& val);
    virtual void BindVector3(int index, const vector3& val);
    virtual void BindVector4(const Attr::AttrId& id, const vector4& val);
    virtual void BindVector4(const zString& name, const vector4& val);
    virtual void BindVector4(int index, const vector4& val);
    virtual void BindString(const Attr::AttrId& id, const zString& val);
    virtual void BindString(const zString& name, const zString& val);
    virtual void BindString(int index, const zString& val);
    virtual void BindMatrix44(const Attr::AttrId& id, const matrix44& val);
    virtual void BindMatrix44(const zString& name, const matrix44& val);
    virtual void BindMatrix44(int index, const matrix44& val);
    virtual void BindBlob(const Attr::AttrId& id, const Util::Blob& val);
    virtual void BindBlob(const zString& name, const Util::Blob& val);
    virtual void BindBlob(int index, const Util::Blob& val);
    virtual void BindGuid(const Attr::AttrId& id, const zGuid& val);
    virtual void BindGuid(const zString& name, const zGuid& val);
    virtual void BindGuid(int index, const zGuid& val);

    /// Compile, then Execute when that succeeded
    bool CompileAndExecute(Database* db, const zString& cmd, ValueTable* valueTable = 0);
    void SetSqlCommand(const zString& cmd);
    const zString& GetSqlCommand() const { return this->sqlCommand; }
    const zString& GetError() const { return this->error; }
    void SetRowMode(RowMode mode) { this->rowMode = mode; }
    /// one line for each row the last Execute left out
    const Util::Array<zString>& GetLeftOutRows() const { return this->leftOutRows; }
    Database* GetDatabase() const;
    ValueTable* GetValueTable() const;

protected:
    ~Command() override;
    void SetError(const zString& err) { this->error = err; }

    zString sqlCommand;
    zString error;
    Ptr<Database> database;
    Ptr<ValueTable> valueTable;
    RowMode rowMode = KeepRows;
    Util::Array<zString> leftOutRows;
};
} // namespace Db2
