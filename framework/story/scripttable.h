#pragma once
//------------------------------------------------------------------------------
/**
    @class Story::ScriptTable
    One script table of the static world database, its rows grouped into
    blocks: all rows with the same GUID in the block attribute form one
    block, addressed by that GUID. Rows are read through GetReader at the
    indices GetBlockIndices returns.
*/
#include "framework/attr/attrid.h"
#include "framework/db2/reader.h"
#include "foundation/util/array.h"
#include "foundation/util/dictionary.h"
#include "engine/util/zguid.h"

namespace Story
{
class ScriptTable : public Foundation::RefCounted
{
    FoundationDeclareClass(ScriptTable);
public:
    ScriptTable();

    /// only while the table is closed
    void SetTableName(const zString& tableName);
    void SetBlockAttr(const Attr::AttrId& blockAttrId) { this->blockAttrId = blockAttrId; }
    /// reads and indexes the table of the static database; false with
    /// GetError when the table or its block column is missing
    bool Open();
    void Close();
    bool IsOpen() const { return this->isOpen; }
    const zString& GetError() const { return this->error; }

    /// true when a block has the GUID
    bool ContainsGuid(const zGuid& guid) const;
    /// row indices of a block, ascending; the block must exist
    const Util::Array<int>& GetBlockIndices(const zGuid& guid) const;
    int GetNumBlocks() const { return this->blocks.Size(); }
    /// the reader the rows are read through
    Db2::Reader* GetReader() const { return this->reader; }

protected:
    ~ScriptTable() override;

private:
    bool isOpen;
    Ptr<Db2::Reader> reader;
    Attr::AttrId blockAttrId;
    Util::Array<Util::Array<int>> blocks;
    Util::Dictionary<zGuid, int> blockIndexMap;
    zString error;
};
} // namespace Story
