#pragma once
//------------------------------------------------------------------------------
/**
    @class Managers::ScriptTemplateManager
    Opens script tables of the static world database by name, keeps them
    while it is active, and answers which rows make up a block. A derived
    manager opens the tables it needs in OpenTables, run on activation.
*/
#include "framework/game/manager.h"
#include "framework/story/scripttable.h"

namespace Managers
{
class ScriptTemplateManager : public Game::Manager
{
    FoundationDeclareClass(ScriptTemplateManager);
public:
    ScriptTemplateManager();
    static ScriptTemplateManager* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    void OnActivate() override;
    void OnDeactivate() override;

    /// true when the open table has a block of the GUID; the table must be open
    virtual bool HasBlockIndices(const zString& tableName, const zGuid& guid);
    /// row indices of a block; the table must be open. A GUID without block
    /// is reported and gives an empty array.
    virtual const Util::Array<int>& GetBlockIndices(const zString& tableName, const zGuid& guid);
    /// the reader of an open table, or null
    virtual Db2::Reader* GetTableReader(const zString& tableName);
    virtual bool HasTable(const zString& tableName);
    /// opens a table of the static database unless it is open; false
    /// (reported) when the table or its block column is missing
    virtual bool OpenTable(const zString& tableName, const Attr::AttrId& blockAttrId);
    /// reads an open table anew
    virtual bool ReopenTable(const zString& tableName);
    /// opens the tables a derived manager needs; empty here
    virtual void OpenTables();
    /// closes every table and runs OpenTables
    void ReopenAllTables();

protected:
    ~ScriptTemplateManager() override;

private:
    void CloseAllTables();

    static ScriptTemplateManager* Singleton;
    Util::Dictionary<zString, Ptr<Story::ScriptTable>> reader;
};
} // namespace Managers
