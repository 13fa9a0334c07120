// The database model: databases, tables, datasets, filter sets and their SQL.
#include "tests/framework/db2fixture.h"
#include "framework/db2/command.h"
#include "framework/db2/relation.h"
#include "framework/db2/sqlite3/sqlite3dataset.h"
#include <cmath>
#include <cstring>

namespace Db2Test
{
// The header's extern declarations give these const objects external linkage, so other test files
// can share them. The last argument is the default value, which a new row holds until a setter is
// called.
const Attr::AttributeDefinition Key("TstDbKey", Attr::ReadOnly, "");
const Attr::AttributeDefinition Int("TstDbInt", Attr::ReadWrite, 0);
const Attr::AttributeDefinition Float("TstDbFloat", Attr::ReadWrite, 0.0f);
const Attr::AttributeDefinition Bool("TstDbBool", Attr::ReadWrite, false);
const Attr::AttributeDefinition Vec3("TstDbVec3", Attr::ReadWrite, vector3(0, 0, 0));
const Attr::AttributeDefinition Vec4("TstDbVec4", Attr::ReadWrite, vector4(0, 0, 0, 0));
// This default is text that can be told from an empty string: a row added without setting String
// is stored as "none", which the commit test relies on in "0:100:none".
const Attr::AttributeDefinition String("TstDbString", Attr::ReadWrite, "none");
const Attr::AttributeDefinition Matrix("TstDbMatrix", Attr::ReadWrite, matrix44());
const Attr::AttributeDefinition Blob("TstDbBlob", Attr::ReadWrite, Util::Blob());
const Attr::AttributeDefinition Guid("TstDbGuid", Attr::ReadWrite, zGuid());
} // namespace Db2Test

using namespace Db2Test;
using Db2::Column;

namespace
{
// Compares n bytes rather than values, so -0.0f differs from 0.0f and a NaN matches itself, which
// == would not give. Both pointers must have n readable bytes.
bool
SameBits(const void* a, const void* b, size_t n)
{
    return 0 == memcmp(a, b, n);
}

// The order here is the column order the CREATE TABLE text is checked against. The attributes are
// defined earlier in this same source file, so they are constructed before these columns use them.
const std::initializer_list<Column> AllTypes = {
    Column(Key, Column::Primary), Column(Int), Column(Float), Column(Bool, Column::Indexed), Column(Vec3),
    Column(Vec4), Column(String), Column(Matrix), Column(Blob), Column(Guid),
};
} // namespace

// Writes two rows through a dataset, closes the file, looks at it with a separate SQLite
// connection, then opens it again and compares every cell with what was written.
TEST_F(Db2Fixture, ValueTableRoundTripThroughTheFile)
{
    // SetUp creates only the scratch folder itself, so opening this path also proves that the
    // missing folders "sub/dir" are created.
    Ptr<Db2::Database> db = this->OpenDb("sub/dir/world.db4");
    ASSERT_TRUE(db->IsOpen());
    EXPECT_EQ(0, db->GetNumTables());
    Ptr<Db2::Table> table = this->AddTable(db, "Things", AllTypes);

    matrix44 m;
    // A negative number and a NaN in different rows of the matrix: the NaN makes any comparison by
    // value fail, so the matrix can only be checked by its bytes.
    m.m[3][0] = -2.5f;
    m.m[0][1] = std::nanf("");
    zGuid g;
    g.Generate();
    Ptr<Db2::Dataset> ds = table->CreateDataset();
    ds->AddAllTableColumns();
    Db2::ValueTable* v = ds->Values();
    struct Row { const char* key; int i; float f; bool b; vector3 v3; vector4 v4; const char* s; bool blob; };
    // Values that are easily lost on the way: negative zero, a denormal (1e-40f), the largest
    // 32-bit int, the lowest float, both kinds of quotes, an empty string that must not turn into
    // the default "none", and a row without a blob.
    const Row rows[] = {
        { "a", -7, 0.1f, true, vector3(1, -0.0f, 1e-40f), vector4(1, 2, 3, 4), "text 'quoted' \"too\"", true },
        { "b", 2147483647, -3.4028235e38f, false, vector3(0, 0, 0), vector4(0, 0, 0, 0), "", false },
    };
    for (const Row& r : rows)
    {
        int row = v->AddRow();
        v->SetString(Key, row, r.key);
        v->SetInt(Int, row, r.i);
        v->SetFloat(Float, row, r.f);
        v->SetBool(Bool, row, r.b);
        v->SetVector3(Vec3, row, r.v3);
        v->SetVector4(Vec4, row, r.v4);
        v->SetString(String, row, r.s);
        v->SetMatrix44(Matrix, row, m);
        // The length 3 is passed explicitly because the data starts with a zero byte. Row "b" gets
        // an empty blob, which is expected in the file as NULL.
        v->SetBlob(Blob, row, r.blob ? Util::Blob("\0\1\2", 3) : Util::Blob());
        v->SetGuid(Guid, row, g);
    }
    ASSERT_TRUE(ds->CommitChanges()) << ds->GetError().Get();
    EXPECT_FALSE(v->IsModified());
    ds = 0;
    table = 0;
    db->Close();

    // the stored layout, as SQLite reports it
    EXPECT_EQ("CREATE TABLE 'Things' ( \"TstDbKey\" TEXT PRIMARY KEY ON CONFLICT REPLACE,\"TstDbInt\" INTEGER,\"TstDbFloat\" REAL,"
              "\"TstDbBool\" INTEGER,\"TstDbVec3\" BLOB,\"TstDbVec4\" BLOB,\"TstDbString\" TEXT,\"TstDbMatrix\" BLOB,\"TstDbBlob\" BLOB,"
              "\"TstDbGuid\" BLOB)",
              this->Sql("sub/dir/world.db4", "SELECT sql FROM sqlite_master WHERE name='Things'"));
    // Column::Indexed on Bool is what creates this index; its name is the table name, an
    // underscore and the column name.
    EXPECT_EQ("CREATE INDEX Things_TstDbBool ON Things ( TstDbBool )",
              this->Sql("sub/dir/world.db4", "SELECT sql FROM sqlite_master WHERE type='index' AND name='Things_TstDbBool'"));
    EXPECT_EQ("NULL", this->Sql("sub/dir/world.db4", "SELECT TstDbBlob FROM Things WHERE TstDbKey='b'"));
    // Three floats of 4 bytes give 12, four give 16, a 4x4 matrix 64, and the guid 16. UNION ALL
    // is needed because a plain UNION would merge the two equal 16s.
    EXPECT_EQ("12|16|64|16", this->Sql("sub/dir/world.db4", "SELECT length(TstDbVec3) FROM Things WHERE TstDbKey='a' UNION ALL "
                                       "SELECT length(TstDbVec4) FROM Things WHERE TstDbKey='a' UNION ALL SELECT length(TstDbMatrix) FROM Things "
                                       "WHERE TstDbKey='a' UNION ALL SELECT length(TstDbGuid) FROM Things WHERE TstDbKey='a'"));

    // reopened: the layout is read back and every cell keeps its bits
    db = this->OpenDb("sub/dir/world.db4", Db2::Database::ReadWriteExisting);
    ASSERT_EQ(1, db->GetNumTables());
    table = db->GetTable("Things");
    ASSERT_EQ(10, table->GetNumColumns());
    EXPECT_TRUE(table->GetPrimaryColumn().GetAttrId() == Attr::AttrId(Key));
    EXPECT_EQ(Column::Indexed, table->GetColumn(Bool).GetType());
    ds = table->CreateDataset();
    ds->AddAllTableColumns();
    ASSERT_TRUE(ds->PerformQuery()) << ds->GetError().Get();
    v = ds->Values();
    ASSERT_EQ(2, v->GetNumRows());
    // Rows that come from a query must not count as new, as a commit inserts new rows.
    EXPECT_TRUE(v->GetNewRowIndices().IsEmpty());
    // Row r is compared with rows[r], so the loop counts on the query, which has no ORDER BY,
    // returning the rows in the order they were inserted.
    for (int r = 0; r < 2; r++)
    {
        const Row& e = rows[r];
        EXPECT_STREQ(e.key, v->GetString(Key, r).Get());
        EXPECT_EQ(e.i, v->GetInt(Int, r));
        float f = v->GetFloat(Float, r);
        EXPECT_TRUE(SameBits(&e.f, &f, 4));
        EXPECT_EQ(e.b, v->GetBool(Bool, r));
        EXPECT_TRUE(SameBits(&e.v3, &v->GetVector3(Vec3, r), 12));
        EXPECT_TRUE(SameBits(&e.v4, &v->GetVector4(Vec4, r), 16));
        EXPECT_STREQ(e.s, v->GetString(String, r).Get());
        EXPECT_TRUE(SameBits(&m, &v->GetMatrix44(Matrix, r), 64));
        // IsValid is asked before Size, so the cell read back from NULL counts as 0 bytes.
        EXPECT_EQ(e.blob ? 3 : 0, v->GetBlob(Blob, r).IsValid() ? v->GetBlob(Blob, r).Size() : 0);
        EXPECT_TRUE(g == v->GetGuid(Guid, r));
    }
    ds = 0;
    table = 0;
    db->Close();
}

// Checks the generated SQL text, then runs the filter on real rows. The key is deliberately the
// last column here, so its place in each statement follows from its role and the column order.
TEST_F(Db2Fixture, StatementTexts)
{
    Ptr<Db2::Database> db = this->OpenDb("texts.db4");
    Ptr<Db2::Table> table = this->AddTable(db, "Texts", { Column(Int), Column(String), Column(Key, Column::Primary) });
    Ptr<Db2::Dataset> ds = table->CreateDataset();
    ds->AddAllTableColumns();
    // The SQL builders belong to the SQLite classes, hence the casts here and for the dataset
    // below; they hold because the fixture's factory is the SQLite one.
    Db2::Sqlite3Table* st = (Db2::Sqlite3Table*)table.get();
    table->SetValueTable(ds->Values());
    EXPECT_STREQ("INSERT INTO Texts (\"TstDbInt\",\"TstDbString\",\"TstDbKey\") VALUES (?,?,?)", st->BuildInsertSql().Get());
    // The key leaves the SET list and moves to the WHERE clause, so the parameters are Int,
    // String, Key in that order.
    EXPECT_STREQ("UPDATE Texts SET \"TstDbInt\"=?,\"TstDbString\"=? WHERE \"TstDbKey\"=?", st->BuildUpdateSql().Get());
    EXPECT_STREQ("DELETE FROM Texts WHERE \"TstDbKey\"=?", st->BuildDeleteSql().Get());
    table->ClearValueTable();

    // the WHERE builder: Equal, And, Not, Block(Less, Or, Equal)
    Db2::FilterSet* f = ds->Filter();
    // Each check adds a "?" to the text and its value to the bind list, so the call order fixes
    // both: 1, "m", "z".
    f->AddEqualCheck(Attr::Attribute(Int, 1));
    f->AddAnd();
    f->AddNot();
    f->BeginBlock();
    f->AddLessCheck(Attr::Attribute(Key, "m"));
    f->AddOr();
    f->AddEqualCheck(Attr::Attribute(String, "z"));
    f->EndBlock();
    EXPECT_STREQ("SELECT \"TstDbInt\",\"TstDbString\",\"TstDbKey\" FROM Texts WHERE TstDbInt==? AND  NOT  ( TstDbKey<? OR TstDbString==? ) ",
                 ((Db2::Sqlite3Dataset*)ds.get())->BuildSelectSql().Get());
    ASSERT_EQ(3, f->GetBindValues().Size());
    EXPECT_EQ(1, f->GetBindValues()[0].GetInt());
    EXPECT_STREQ("m", f->GetBindValues()[1].GetString().Get());

    // the values bind in that order: rows with Int 1 and neither Key < "m" nor String "z"
    Db2::ValueTable* v = ds->Values();
    // Traced through the filter: "a" fails because it sorts before "m", "p" because its String is
    // "z", "q" because its Int is 2. Only "n" passes.
    const char* keys[] = { "a", "n", "p", "q" };
    const char* strs[] = { "x", "x", "z", "x" };
    int ints[] = { 1, 1, 1, 2 };
    for (int i = 0; i < 4; i++)
    {
        int r = v->AddRow();
        v->SetString(Key, r, keys[i]);
        v->SetString(String, r, strs[i]);
        v->SetInt(Int, r, ints[i]);
    }
    ASSERT_TRUE(ds->CommitChanges());
    ASSERT_TRUE(ds->PerformQuery()) << ds->GetError().Get();
    // The query replaced the four rows just committed in the value table with its single match.
    ASSERT_EQ(1, v->GetNumRows());
    EXPECT_STREQ("n", v->GetString(Key, 0).Get());

    // an empty filter selects every row; append keeps the old rows first
    f->Clear();
    ASSERT_TRUE(ds->PerformQuery(true));
    // One row kept plus four selected makes five. Appending does not merge by key, so "n" is now
    // present twice.
    EXPECT_EQ(5, v->GetNumRows());
    EXPECT_STREQ("n", v->GetString(Key, 0).Get());

    // block misuse is a programming fault
    EXPECT_DEATH(f->EndBlock(), "this->curToken->HasParent\\(\\)");
    // EXPECT_DEATH runs its statement in a child process, so the filter in this process is
    // unchanged and can go on. This block is left with a trailing Or, which EndBlock must not
    // accept.
    f->BeginBlock();
    f->AddEqualCheck(Attr::Attribute(Int, 1));
    f->AddOr();
    EXPECT_DEATH(f->EndBlock(), "this->curToken->Back\\(\\).Value\\(\\).GetType\\(\\) != Token::Or");
    f->Clear();

    // the multi-column index and a rename
    Util::Array<Attr::AttrId> ids;
    // The order of the ids gives both the column order and the index name,
    // Texts_TstDbInt_TstDbString.
    ids.Append(Int);
    ids.Append(String);
    table->CreateMultiColumnIndex(ids);
    // The rename leaves the index name alone, so the index is still looked up by its old "Texts_"
    // prefix below.
    table->SetName("Renamed");
    EXPECT_STREQ("Renamed", table->GetName().Get());
    ds = 0;
    table = 0;
    db->Close();
    // SQLite rewrites the table name of the index text on the rename
    EXPECT_EQ("CREATE INDEX Texts_TstDbInt_TstDbString ON \"Renamed\" ( 'TstDbInt','TstDbString' ) ",
              this->Sql("texts.db4", "SELECT sql FROM sqlite_master WHERE type='index' AND name LIKE 'Texts_%'"));
    EXPECT_EQ("Renamed", this->Sql("texts.db4", "SELECT name FROM sqlite_master WHERE type='table'"));

    Ptr<Db2::Command> cmd = this->factory->CreateCommand();
    db = this->OpenDb("texts.db4");
    // Bad SQL is an ordinary failure with a return value and a message, while two statements in
    // one string stop the program.
    EXPECT_FALSE(cmd->Compile(db, "SELEKT 1"));
    EXPECT_NE(nullptr, strstr(cmd->GetError().Get(), "syntax error"));
    EXPECT_DEATH(cmd->Compile(db, "SELECT 1; SELECT 2"), "Only one SQL statement allowed");
    cmd = 0;
    db->Close();
}

TEST_F(Db2Fixture, CommitsUpdatesDeletesAndRefusals)
{
    Ptr<Db2::Database> db = this->OpenDb("commit.db4");
    // Both tables get the same Int values; they differ in having a primary column, which is what
    // an update or delete needs to find its stored row.
    Ptr<Db2::Table> keyed = this->AddTable(db, "Keyed", { Column(Key, Column::Primary), Column(Int), Column(String) });
    Ptr<Db2::Table> plain = this->AddTable(db, "Plain", { Column(Int), Column(String) });
    for (Db2::Table* t : { keyed.get(), plain.get() })
    {
        Ptr<Db2::Dataset> ds = t->CreateDataset();
        ds->AddAllTableColumns();
        for (int i = 0; i < 3; i++)
        {
            int r = ds->Values()->AddRow();
            ds->Values()->SetInt(Int, r, i);
            if (ds->Values()->HasColumn(Key))
                ds->Values()->SetString(Key, r, zString::FromInt(i));
        }
        ASSERT_TRUE(ds->CommitChanges());
    }

    // keyed: update row 1, delete row 2, replace row 0 by inserting its key again
    Ptr<Db2::Dataset> ds = keyed->CreateDataset();
    ds->AddAllTableColumns();
    ASSERT_TRUE(ds->PerformQuery());
    Db2::ValueTable* v = ds->Values();
    v->SetString(String, 1, "changed");
    v->DeleteRow(2);
    int r = v->AddRow();
    // Key "0" is already stored, so ON CONFLICT REPLACE removes the old row. Three rows less the
    // deleted one, with one replaced, leave two. String is not carried over from the old row but
    // takes its default.
    v->SetString(Key, r, "0");
    v->SetInt(Int, r, 100);
    ASSERT_TRUE(ds->CommitChanges()) << ds->GetError().Get();
    // The helper returns only the first column, so the three values are joined into one.
    EXPECT_EQ("0:100:none|1:1:changed", this->Sql("commit.db4", "SELECT TstDbKey||':'||TstDbInt||':'||TstDbString FROM Keyed ORDER BY TstDbKey"));

    // plain: written and deleted rows cannot be found again: refused, nothing written
    Ptr<Db2::Dataset> pds = plain->CreateDataset();
    pds->AddAllTableColumns();
    ASSERT_TRUE(pds->PerformQuery());
    // One written, one deleted and one new row are pending. The refusal covers the whole commit,
    // so the new row with Int 9 is not stored either.
    pds->Values()->SetInt(Int, 0, 50);
    pds->Values()->DeleteRow(1);
    r = pds->Values()->AddRow();
    pds->Values()->SetInt(Int, r, 9);
    EXPECT_FALSE(pds->CommitChanges());
    EXPECT_NE(nullptr, strstr(pds->GetError().Get(), "has no primary column: 1 written and 1 deleted rows"));
    // A refused commit keeps the changes pending, and committing only the deleted rows is refused
    // in the same way.
    EXPECT_TRUE(pds->Values()->IsModified());
    EXPECT_FALSE(pds->CommitDeletedRows());
    EXPECT_EQ(1, pds->Values()->GetDeletedRowIndices().Size());
    EXPECT_EQ("0|1|2", this->Sql("commit.db4", "SELECT TstDbInt FROM Plain ORDER BY TstDbInt"));

    // new rows alone still go in
    ASSERT_TRUE(pds->PerformQuery());
    // The fresh query has discarded the refused changes, so only an insert is pending, and that
    // needs no key.
    r = pds->Values()->AddRow();
    pds->Values()->SetInt(Int, r, 3);
    EXPECT_TRUE(pds->CommitChanges());
    EXPECT_EQ("0|1|2|3", this->Sql("commit.db4", "SELECT TstDbInt FROM Plain ORDER BY TstDbInt"));

    // a column added to a dataset reaches the stored table before the query
    ds = keyed->CreateDataset();
    ds->AddAllTableColumns();
    // Float is not in the stored table yet, and a SELECT naming it would fail, so PerformQuery has
    // to add it to the table first.
    ds->AddColumn(Float);
    ASSERT_TRUE(ds->PerformQuery()) << ds->GetError().Get();
    EXPECT_TRUE(keyed->HasColumn(Float));
    EXPECT_FALSE(keyed->HasUncommittedColumns());
    EXPECT_EQ("CREATE TABLE 'Keyed' ( \"TstDbKey\" TEXT PRIMARY KEY ON CONFLICT REPLACE,\"TstDbInt\" INTEGER,\"TstDbString\" TEXT, \"TstDbFloat\" REAL)",
              this->Sql("commit.db4", "SELECT sql FROM sqlite_master WHERE name='Keyed'"));

    // a value table holding only the key: nothing to update
    Ptr<Db2::Dataset> onlyKey = keyed->CreateDataset();
    onlyKey->AddColumn(Key);
    ASSERT_TRUE(onlyKey->PerformQuery());
    // With the key as the only column an UPDATE would have an empty SET list, which is not valid
    // SQL; the commit must succeed without one.
    onlyKey->Values()->SetString(Key, 0, "0");
    EXPECT_TRUE(onlyKey->CommitChanges());

    // deleting a table drops it from the file
    ds = 0;
    pds = 0;
    onlyKey = 0;
    plain = 0;
    keyed = 0;
    db->DeleteTable("Plain");
    EXPECT_FALSE(db->HasTable("Plain"));
    // Deleting a table that is not there is a programming fault, so callers must ask HasTable
    // first.
    EXPECT_DEATH(db->DeleteTable("Plain"), "InvalidIndex != tableIndex");
    db->Close();
    EXPECT_EQ("Keyed", this->Sql("commit.db4", "SELECT name FROM sqlite_master WHERE type='table'"));

    Ptr<Db2::Relation> rel = this->factory->CreateRelation();
    // A newly created relation has no first attribute, so its id must be checked with IsValid
    // before use.
    EXPECT_FALSE(rel->GetFirstAttr().IsValid());
}
