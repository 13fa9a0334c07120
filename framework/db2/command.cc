//------------------------------------------------------------------------------
//  command.cc
//------------------------------------------------------------------------------
#include "framework/db2/command.h"
#include "framework/db2/database.h"
#include "framework/db2/valuetable.h"
#include "foundation/util/blob.h"

namespace Db2
{

// Holds the part of a statement that does not depend on a back end: Compile only stores its
// arguments, and binding by attribute id or by name is turned into binding by index. Execute, the
// lookup by name and the binds by index stop the program here, so a usable command comes from a
// derived class that overrides them.
Command::Command() {}
Command::~Command() {}

//------------------------------------------------------------------------------
bool
Command::Compile(Database* db, const zString& cmd, ValueTable* valTable)
{
    z_assert(0 != db);
    z_assert(cmd.IsValid());
    this->sqlCommand = cmd;
    this->database = db;
    this->valueTable = valTable;
    return true;
}

//------------------------------------------------------------------------------
bool
Command::CompileAndExecute(Database* db, const zString& cmd, ValueTable* valTable)
{
    // A failed Compile ends the call before Execute. Both calls are virtual, so they reach the
    // back end's overrides.
    return this->Compile(db, cmd, valTable) && this->Execute();
}

void
Command::SetSqlCommand(const zString& cmd)
{
    z_assert(cmd.IsValid());
    this->sqlCommand = cmd;
}

Database* Command::GetDatabase() const { return this->database.get_unsafe(); }
ValueTable* Command::GetValueTable() const { return this->valueTable.get_unsafe(); }

bool Command::Execute() { z_error("Db2::Command::Execute() called!"); }
void Command::Clear() { this->valueTable = 0; }
bool Command::IsValid() const { return false; }
// Ends in the lookup by name, so a back end has one lookup to write.
int Command::IndexOf(const Attr::AttrId& id) { return this->IndexOf(id.GetName()); }
int Command::IndexOf(const zString& name) { z_error("Db2::Command::IndexOf() called!"); }

// The forms by attribute id and by name bind by index.
#define DB2_BIND_FORMS(name, type) \
    void Command::name(const Attr::AttrId& id, type val) { this->name(this->IndexOf(id), val); } \
    void Command::name(const zString& n, type val) { this->name(this->IndexOf(n), val); } \
    void Command::name(int index, type val) { z_error("Db2::Command::" #name "() called!"); }

// For example BindInt(id, 5) calls IndexOf(id), and with 2 as the answer BindInt(2, 5). The lookup
// runs again at each such call; a loop that binds many rows can fetch the index once and use it
// directly.
DB2_BIND_FORMS(BindInt, int)
DB2_BIND_FORMS(BindFloat, float)
DB2_BIND_FORMS(BindBool, bool)
DB2_BIND_FORMS(BindVector3, const vector3&)
DB2_BIND_FORMS(BindVector4, const vector4&)
DB2_BIND_FORMS(BindString, const zString&)
DB2_BIND_FORMS(BindMatrix44, const matrix44&)
DB2_BIND_FORMS(BindBlob, const Util::Blob&)
DB2_BIND_FORMS(BindGuid, const zGuid&)

} // namespace Db2
