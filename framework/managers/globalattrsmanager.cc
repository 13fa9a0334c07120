//------------------------------------------------------------------------------
//  globalattrsmanager.cc
//------------------------------------------------------------------------------
#include "framework/managers/globalattrsmanager.h"
#include "framework/db2/database.h"
#include "framework/db2/dbfactory.h"
#include "framework/db2/dbserver.h"
#include "framework/db2/reader.h"
#include "framework/db2/valuetable.h"
#include "framework/db2/writer.h"
#include "foundation/util/blob.h"

FoundationImplementClass(Managers::GlobalAttrsManager, Game::Manager)

namespace Managers
{
GlobalAttrsManager* GlobalAttrsManager::Singleton = 0;

GlobalAttrsManager::GlobalAttrsManager()
{
    z_assert(0 == Singleton);
    Singleton = this;
}

GlobalAttrsManager::~GlobalAttrsManager()
{
    z_assert(Singleton);
    Singleton = 0;
}

GlobalAttrsManager*
GlobalAttrsManager::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

//------------------------------------------------------------------------------
void
GlobalAttrsManager::OnActivate()
{
    Game::Manager::OnActivate();
    // Values from an earlier activation do not survive, even when no database is open to load new
    // ones from.
    this->attrs.Clear();
    // The server's existence is tested first, so a program without a database server starts with
    // an empty set.
    if (Db2::DbServer::HasInstance() && Db2::DbServer::Instance()->IsGameDatabaseOpen())
    {
        this->LoadAttributes();
    }
}

// The setters differ only in the type of v, which picks the Attribute constructor and so the
// stored value type. They change the values in memory; the database sees them when SaveAttributes
// runs.
void GlobalAttrsManager::SetString(const Attr::AttrId& id, const zString& v) { this->attrs.SetAttr(Attr::Attribute(id, v)); }
void GlobalAttrsManager::SetInt(const Attr::AttrId& id, int v) { this->attrs.SetAttr(Attr::Attribute(id, v)); }
void GlobalAttrsManager::SetFloat(const Attr::AttrId& id, float v) { this->attrs.SetAttr(Attr::Attribute(id, v)); }
void GlobalAttrsManager::SetBool(const Attr::AttrId& id, bool v) { this->attrs.SetAttr(Attr::Attribute(id, v)); }
void GlobalAttrsManager::SetVector3(const Attr::AttrId& id, const vector3& v) { this->attrs.SetAttr(Attr::Attribute(id, v)); }
void GlobalAttrsManager::SetVector4(const Attr::AttrId& id, const vector4& v) { this->attrs.SetAttr(Attr::Attribute(id, v)); }
void GlobalAttrsManager::SetMatrix44(const Attr::AttrId& id, const matrix44& v) { this->attrs.SetAttr(Attr::Attribute(id, v)); }
void GlobalAttrsManager::SetGuid(const Attr::AttrId& id, const zGuid& v) { this->attrs.SetAttr(Attr::Attribute(id, v)); }
void GlobalAttrsManager::SetBlob(const Attr::AttrId& id, const Util::Blob& v) { this->attrs.SetAttr(Attr::Attribute(id, v)); }

//------------------------------------------------------------------------------
void
GlobalAttrsManager::LoadAttributes()
{
    // Cleared before anything can go wrong, so a missing table or a failed Open leaves an empty
    // set and not a mix of old and new values.
    this->attrs.Clear();
    Db2::Database* db = Db2::DbServer::Instance()->GetGameDatabase();
    // Not an error: SaveAttributes removes the table when there are no values to store.
    if (!db->HasTable("_Globals"))
    {
        return;
    }
    Ptr<Db2::Reader> reader = Db2::DbFactory::Instance()->CreateReader();
    reader->SetDatabase(db);
    reader->SetTableName("_Globals");
    // A table that cannot be opened is reported and otherwise treated like one without values; the
    // caller gets no result to check.
    if (!reader->Open())
    {
        z_printf("Managers::GlobalAttrsManager::LoadAttributes(): %s\n", reader->GetError().Get());
        return;
    }
    Db2::ValueTable* values = reader->GetValueTable();
    // A wrong row count is only reported. With three rows the values of row 0 are used and the
    // others ignored; with no rows nothing is loaded.
    if (1 != values->GetNumRows())
    {
        z_printf("Managers::GlobalAttrsManager::LoadAttributes(): _Globals of '%s' holds %d rows instead of one\n",
                 Core::QuotedText(db->GetFilename().Get()).Get(), values->GetNumRows());
    }
    if (values->GetNumRows() > 0)
    {
        // Each column is one global attribute: the column id is the attribute id, and the column
        // type chooses the getter and setter pair. A FloatType column, for instance, goes through
        // GetFloat(c, 0) into SetFloat.
        for (int c = 0; c < values->GetNumColumns(); c++)
        {
            const Attr::AttrId& id = values->GetColumnId(c);
            switch (values->GetColumnValueType(c))
            {
                case Attr::IntType:      this->SetInt(id, values->GetInt(c, 0)); break;
                case Attr::FloatType:    this->SetFloat(id, values->GetFloat(c, 0)); break;
                case Attr::BoolType:     this->SetBool(id, values->GetBool(c, 0)); break;
                case Attr::Vector3Type:  this->SetVector3(id, values->GetVector3(c, 0)); break;
                case Attr::Vector4Type:  this->SetVector4(id, values->GetVector4(c, 0)); break;
                case Attr::StringType:   this->SetString(id, values->GetString(c, 0)); break;
                case Attr::Matrix44Type: this->SetMatrix44(id, values->GetMatrix44(c, 0)); break;
                case Attr::BlobType:     this->SetBlob(id, values->GetBlob(c, 0)); break;
                case Attr::GuidType:     this->SetGuid(id, values->GetGuid(c, 0)); break;
                // A column of any other type is skipped without a message.
                default:                 break;
            }
        }
    }
    // The value table was obtained from the reader, so all values are copied out before it is
    // closed.
    reader->Close();
}

//------------------------------------------------------------------------------
/**
    The writer drops the old table and writes the new one in one
    transaction. With no values the table is only dropped; loading reads
    a missing table as no values.
*/
bool
GlobalAttrsManager::SaveAttributes()
{
    Db2::DbServer* server = Db2::DbServer::Instance();
    if (!server->IsGameDatabaseOpen())
    {
        z_printf("Managers::GlobalAttrsManager::SaveAttributes(): no game database\n");
        return false;
    }
    Db2::Database* db = server->GetGameDatabase();
    const Util::Dictionary<Attr::AttrId, Attr::Attribute>& all = this->attrs.GetAttrs();
    // Handled apart from the writer, since there would be no column to create. Having nothing to
    // store counts as success.
    if (all.IsEmpty())
    {
        if (db->HasTable("_Globals"))
        {
            db->DeleteTable("_Globals");
        }
        return true;
    }
    Ptr<Db2::Writer> writer = Db2::DbFactory::Instance()->CreateWriter();
    writer->SetDatabase(db);
    writer->SetTableName("_Globals");
    // Without the drop, a column could remain for an attribute that is no longer set, and the next
    // load would bring that attribute back.
    writer->SetDropTable(true);
    for (IndexT i = 0; i < all.Size(); i++)
    {
        // The columns have to be declared before Open, which is why the attributes are walked
        // twice: first for their ids, then for their values.
        writer->AddColumn(Db2::Column(all.KeyAtIndex(i), Db2::Column::Default));
    }
    bool success = writer->Open();
    // A failed Open stops at this assertion, while a failed Close further down is reported and
    // returned as false.
    z_assert(success);
    // Exactly one row is written, whatever the number of attributes, which is the row count
    // LoadAttributes expects.
    writer->BeginRow();
    for (IndexT i = 0; i < all.Size(); i++)
    {
        const Attr::Attribute& a = all.ValueAtIndex(i);
        // The mirror image of the switch in LoadAttributes. A value type added to one must be
        // added to the other, or its values are lost between saving and loading.
        switch (a.GetValueType())
        {
            case Attr::IntType:      writer->SetInt(a.GetAttrId(), a.GetInt()); break;
            case Attr::FloatType:    writer->SetFloat(a.GetAttrId(), a.GetFloat()); break;
            case Attr::BoolType:     writer->SetBool(a.GetAttrId(), a.GetBool()); break;
            case Attr::Vector3Type:  writer->SetVector3(a.GetAttrId(), a.GetVector3()); break;
            case Attr::Vector4Type:  writer->SetVector4(a.GetAttrId(), a.GetVector4()); break;
            case Attr::StringType:   writer->SetString(a.GetAttrId(), a.GetString()); break;
            case Attr::Matrix44Type: writer->SetMatrix44(a.GetAttrId(), a.GetMatrix44()); break;
            case Attr::BlobType:     writer->SetBlob(a.GetAttrId(), a.GetBlob()); break;
            case Attr::GuidType:     writer->SetGuid(a.GetAttrId(), a.GetGuid()); break;
            // An attribute of another type has its column already, but no value is written into
            // it.
            default:                 break;
        }
    }
    writer->EndRow();
    // Success is known only after Close, so true is returned no earlier than this.
    if (!writer->Close())
    {
        z_printf("Managers::GlobalAttrsManager::SaveAttributes(): %s\n", writer->GetError().Get());
        return false;
    }
    return true;
}

} // namespace Managers

#include "framework/application/appserver.h"
// a fallback: a program may bring its own
ApplicationRegisterServer("Managers::GlobalAttrsManager", Managers::GlobalAttrsManager, true)
