//------------------------------------------------------------------------------
//  scripttemplatemanager.cc
//------------------------------------------------------------------------------
#include "framework/managers/story/scripttemplatemanager.h"
#include "framework/db2/database.h"
#include "framework/db2/dbserver.h"
#include "framework/application/appserver.h"

namespace Managers
{
FoundationImplementClass(Managers::ScriptTemplateManager, Game::Manager);
ApplicationRegisterServer("Managers::ScriptTemplateManager", Managers::ScriptTemplateManager, true);

ScriptTemplateManager* ScriptTemplateManager::Singleton = 0;

ScriptTemplateManager::ScriptTemplateManager()
{
    z_assert(0 == Singleton);
    Singleton = this;
}

ScriptTemplateManager::~ScriptTemplateManager()
{
    // The manager must be deactivated before it is destroyed; that is also what closes its tables.
    z_assert(!this->IsActive());
    z_assert(Singleton);
    Singleton = 0;
}

ScriptTemplateManager*
ScriptTemplateManager::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

void
ScriptTemplateManager::OnActivate()
{
    // OpenTables is virtual, so the tables of a derived manager are opened here, before the base
    // class activation runs.
    this->OpenTables();
    Game::Manager::OnActivate();
}

void
ScriptTemplateManager::OnDeactivate()
{
    this->CloseAllTables();
    Game::Manager::OnDeactivate();
}

// Closes the tables that are still open, then empties the dictionary. The entries stay in place
// during the loop, so the indices remain valid.
void
ScriptTemplateManager::CloseAllTables()
{
    for (int i = 0; i < this->reader.Size(); i++)
    {
        Story::ScriptTable* table = this->reader.ValueAtIndex(i);
        if (table->IsOpen())
        {
            table->Close();
        }
    }
    this->reader.Clear();
}

bool
ScriptTemplateManager::HasBlockIndices(const zString& tableName, const zGuid& guid)
{
    // Checked before the lookup so that the message can name the table. An unknown table is
    // treated as a caller's error, unlike an unknown GUID, which just gives false.
    if (!this->reader.Contains(tableName))
    {
        z_barf2("this->reader.Contains(tableName)",
            (zString("ScriptTemplateManager::HasBlockIndices: missing table ") + tableName).Get(), __FILE__, __LINE__);
    }
    return this->reader[tableName]->ContainsGuid(guid);
}

const Util::Array<int>&
ScriptTemplateManager::GetBlockIndices(const zString& tableName, const zGuid& guid)
{
    if (!this->reader.Contains(tableName))
    {
        z_barf2("this->reader.Contains(tableName)",
            (zString("ScriptTemplateManager::GetBlockIndices: missing table ") + tableName).Get(), __FILE__, __LINE__);
    }
    Story::ScriptTable* table = this->reader[tableName];
    if (!table->ContainsGuid(guid))
    {
        // the GUID comes from data: report it and give no rows
        static const Util::Array<int> NoRows;
        z_printf("ScriptTemplateManager::GetBlockIndices: missing entry with guid %s from table %s\n",
            guid.AsString().Get(), Core::QuotedText(tableName.Get()).Get());
        return NoRows;
    }
    return table->GetBlockIndices(guid);
}

Db2::Reader*
ScriptTemplateManager::GetTableReader(const zString& tableName)
{
    // An unknown name is an ordinary answer here, not an error as in the block queries. The table
    // keeps its place in the dictionary, and the caller gets a plain pointer.
    int index = this->reader.FindIndex(tableName);
    return (-1 == index) ? 0 : this->reader.ValueAtIndex(index)->GetReader();
}

bool
ScriptTemplateManager::HasTable(const zString& tableName)
{
    return this->reader.Contains(tableName);
}

bool
ScriptTemplateManager::OpenTable(const zString& tableName, const Attr::AttrId& blockAttrId)
{
    // A table that is already open keeps the block attribute it was opened with; blockAttrId is
    // not looked at in that case.
    if (this->reader.Contains(tableName))
    {
        return true;
    }
    // The database server and its static database must exist by now, as both are used without a
    // check.
    Db2::Database* db = Db2::DbServer::Instance()->GetStaticDatabase();
    if (!db->HasTable(tableName))
    {
        z_printf("ScriptTemplateManager::OpenTable: the static database has no table '%s'\n", Core::QuotedText(tableName.Get()).Get());
        return false;
    }
    Ptr<Story::ScriptTable> table = Story::ScriptTable::Create();
    table->SetTableName(tableName);
    table->SetBlockAttr(blockAttrId);
    if (!table->Open())
    {
        z_printf("ScriptTemplateManager::OpenTable: table '%s': %s\n", Core::QuotedText(tableName.Get()).Get(), table->GetError().Get());
        return false;
    }
    // Added only after Open succeeded, so HasTable stays false for a failed table and a later call
    // tries again.
    this->reader.Add(tableName, table);
    return true;
}

// Closes and opens the same table object, which keeps its name and block attribute. The table must
// already be in the dictionary. On failure it is taken out, so HasTable then gives false and
// OpenTable can start afresh.
bool
ScriptTemplateManager::ReopenTable(const zString& tableName)
{
    z_assert(this->reader.Contains(tableName));
    Story::ScriptTable* table = this->reader[tableName];
    table->Close();
    if (!table->Open())
    {
        // The error text is read before Erase, because the dictionary may hold the last reference
        // to the table.
        z_printf("ScriptTemplateManager::ReopenTable: table '%s': %s\n", Core::QuotedText(tableName.Get()).Get(), table->GetError().Get());
        this->reader.Erase(tableName);
        return false;
    }
    return true;
}

void
ScriptTemplateManager::OpenTables()
{
}

// Only the tables that OpenTables opens come back. One opened by a separate OpenTable call is gone
// afterwards, and with the empty OpenTables of this class none is left.
void
ScriptTemplateManager::ReopenAllTables()
{
    this->CloseAllTables();
    this->OpenTables();
}
} // namespace Managers
