//------------------------------------------------------------------------------
//  The world database layer against plain SQLite: a 10,000-row table of
//  mixed types committed to a new file and read back, once through a
//  dataset and once through hand-written prepared statements in one
//  transaction. The layer should stay within 3x of the plain version.
//------------------------------------------------------------------------------
#include <benchmark/benchmark.h>
#include "bench/benchsupport.h"
#include <sqlite3.h>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "foundation/core/coreserver.h"
#include "framework/attr/attributedefinition.h"
#include "framework/db2/dataset.h"
#include "framework/db2/sqlite3/sqlite3factory.h"
#include "framework/db2/table.h"
#include "framework/db2/database.h"
#include "framework/db2/valuetable.h"

namespace
{
// One column for each value type under test. The dataset code below addresses them by number, 0 to
// 5, in this order.
const Attr::AttributeDefinition BenchKey("BenchKey", Attr::ReadOnly, 0);
const Attr::AttributeDefinition BenchFloat("BenchFloat", Attr::ReadWrite, 0.0f);
const Attr::AttributeDefinition BenchBool("BenchBool", Attr::ReadWrite, false);
const Attr::AttributeDefinition BenchName("BenchName", Attr::ReadWrite, "");
const Attr::AttributeDefinition BenchPos("BenchPos", Attr::ReadWrite, vector3(0, 0, 0));
const Attr::AttributeDefinition BenchGuid("BenchGuid", Attr::ReadWrite, zGuid());

// Shared by both benchmarks; their times compare only while they handle the same number of rows.
const int NumRows = 10000;

using Bench::OpenCore;

std::string
TempFile(const char* name)
{
    std::string path = "/tmp/halvane_bench_" + std::to_string(getpid()) + "_" + name;
    // The process id keeps parallel runs apart, and a file left under the same name is deleted, so
    // every iteration starts with a new database.
    remove(path.c_str());
    return path;
}

zString
RowName(int i)
{
    zString s;
    // Zero padding gives every name the same length: 42 becomes unit_00042.
    s.Format("unit_%05d", i);
    return s;
}

// File creation, filling the rows, commit, query, close and delete are all timed, as in the plain
// version. Only the guid is made outside the loop.
void
BM_Db2CommitAndRead(benchmark::State& state)
{
    OpenCore();
    Ptr<Db2::Sqlite3Factory> factory = Db2::Sqlite3Factory::Create();
    zGuid guid;
    guid.Generate();
    for (auto _ : state)
    {
        std::string path = TempFile("db2.db4");
        Ptr<Db2::Database> db = factory->CreateDatabase();
        db->SetFilename(path.c_str());
        db->SetAccessMode(Db2::Database::ReadWriteCreate);
        db->SetExclusiveMode(true);
        db->Open();
        Ptr<Db2::Table> table = factory->CreateTable();
        table->SetName("Units");
        // The key is added first and so is column 0; the setters below rely on the order of these
        // AddColumn calls.
        table->AddColumn(Db2::Column(BenchKey, Db2::Column::Primary));
        for (const Attr::AttributeDefinitionBase* d : { (const Attr::AttributeDefinitionBase*)&BenchFloat, (const Attr::AttributeDefinitionBase*)&BenchBool,
                                                        (const Attr::AttributeDefinitionBase*)&BenchName, (const Attr::AttributeDefinitionBase*)&BenchPos,
                                                        (const Attr::AttributeDefinitionBase*)&BenchGuid })
        {
            table->AddColumn(Db2::Column(*d));
        }
        db->AddTable(table);
        Ptr<Db2::Dataset> ds = table->CreateDataset();
        ds->AddAllTableColumns();
        // This raw pointer comes from the dataset and is last used before ds is cleared.
        Db2::ValueTable* v = ds->Values();
        for (int i = 0; i < NumRows; i++)
        {
            // Row 7, for example, gets key 7, 3.5, false, unit_00007 and the position (7, 1, 2).
            int r = v->AddRow();
            v->SetInt(0, r, i);
            v->SetFloat(1, r, 0.5f * i);
            v->SetBool(2, r, 0 == (i & 1));
            v->SetString(3, r, RowName(i));
            v->SetVector3(4, r, vector3(i, 1, 2));
            v->SetGuid(5, r, guid);
        }
        ds->CommitChanges();
        // Reads the rows back through the same dataset, so v is asked for its row count after the
        // query.
        ds->PerformQuery();
        benchmark::DoNotOptimize(v->GetNumRows());
        // The dataset and then the table are let go before the database they work on is closed.
        ds = 0;
        table = 0;
        db->Close();
        remove(path.c_str());
    }
}
BENCHMARK(BM_Db2CommitAndRead)->Unit(benchmark::kMillisecond);

// The plain counterpart of a value table row, used for writing and for reading back, so this
// version also pays for holding all rows in memory.
struct PlainRow
{
    int key;
    float f;
    bool b;
    std::string name;
    float pos[3];
    unsigned char guid[16];
};

void
BM_PlainSqliteCommitAndRead(benchmark::State& state)
{
    OpenCore();
    zGuid guid;
    guid.Generate();
    const unsigned char* guidBytes = 0;
    guid.AsBinary(guidBytes);
    for (auto _ : state)
    {
        std::string path = TempFile("plain.db4");
        sqlite3* db = 0;
        sqlite3_open(path.c_str(), &db);
        // These settings belong to the connection, so each new one needs them again. With
        // synchronous=OFF SQLite does not wait for the disk, which keeps disk flushes out of the
        // measurement.
        sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", 0, 0, 0);
        sqlite3_exec(db, "PRAGMA cache_size=2000", 0, 0, 0);
        sqlite3_exec(db, "PRAGMA synchronous=OFF", 0, 0, 0);
        sqlite3_exec(db, "PRAGMA temp_store=MEMORY", 0, 0, 0);
        sqlite3_exec(db, "CREATE TABLE Units (BenchKey INTEGER PRIMARY KEY ON CONFLICT REPLACE, BenchFloat REAL, BenchBool INTEGER, "
                         "BenchName TEXT, BenchPos BLOB, BenchGuid BLOB)", 0, 0, 0);
        std::vector<PlainRow> rows(NumRows);
        for (int i = 0; i < NumRows; i++)
        {
            PlainRow& r = rows[i];
            r.key = i;
            r.f = 0.5f * i;
            r.b = 0 == (i & 1);
            r.name = RowName(i).Get();
            r.pos[0] = (float)i;
            r.pos[1] = 1;
            r.pos[2] = 2;
            memcpy(r.guid, guidBytes, 16);
        }
        // Without an explicit transaction each INSERT would commit on its own, 10,000 times per
        // iteration.
        sqlite3_exec(db, "BEGIN", 0, 0, 0);
        sqlite3_stmt* ins = 0;
        sqlite3_prepare_v2(db, "INSERT INTO Units VALUES (?,?,?,?,?,?)", -1, &ins, 0);
        for (const PlainRow& r : rows)
        {
            // Bind parameters count from 1, while the result columns read further down count from
            // 0.
            sqlite3_bind_int(ins, 1, r.key);
            sqlite3_bind_double(ins, 2, r.f);
            sqlite3_bind_int(ins, 3, r.b ? 1 : 0);
            // SQLITE_TRANSIENT makes SQLite take its own copy during the call.
            sqlite3_bind_text(ins, 4, r.name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_blob(ins, 5, r.pos, 12, SQLITE_TRANSIENT);
            sqlite3_bind_blob(ins, 6, r.guid, 16, SQLITE_TRANSIENT);
            sqlite3_step(ins);
            // A stepped statement must be reset before it can be bound again. The old bindings
            // survive the reset, but all six are overwritten for the next row.
            sqlite3_reset(ins);
        }
        sqlite3_finalize(ins);
        sqlite3_exec(db, "COMMIT", 0, 0, 0);

        std::vector<PlainRow> back;
        back.reserve(NumRows);
        sqlite3_stmt* sel = 0;
        sqlite3_prepare_v2(db, "SELECT BenchKey,BenchFloat,BenchBool,BenchName,BenchPos,BenchGuid FROM Units", -1, &sel, 0);
        while (SQLITE_ROW == sqlite3_step(sel))
        {
            PlainRow r;
            r.key = sqlite3_column_int(sel, 0);
            // SQLite stores REAL as a double; a float widened to double and narrowed again keeps
            // its exact value.
            r.f = (float)sqlite3_column_double(sel, 1);
            r.b = 1 == sqlite3_column_int(sel, 2);
            // Pointers to column text and blobs hold only until the next step, so the contents are
            // copied into the row at once.
            r.name = (const char*)sqlite3_column_text(sel, 3);
            memcpy(r.pos, sqlite3_column_blob(sel, 4), 12);
            memcpy(r.guid, sqlite3_column_blob(sel, 5), 16);
            back.push_back(r);
        }
        // Both statements are finalized before the close, since sqlite3_close refuses with
        // SQLITE_BUSY while one is still open.
        sqlite3_finalize(sel);
        benchmark::DoNotOptimize(back.size());
        sqlite3_close(db);
        remove(path.c_str());
    }
}
BENCHMARK(BM_PlainSqliteCommitAndRead)->Unit(benchmark::kMillisecond);
} // namespace
