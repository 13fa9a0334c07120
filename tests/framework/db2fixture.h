#pragma once
//------------------------------------------------------------------------------
/**
    A scratch folder and the SQLite database factory for one test, and the
    test attributes of every value type. Files are inspected with SQLite
    itself, not with the layer under test.
*/
#include <gtest/gtest.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sqlite3.h>

#include "framework/attr/attributes.h"
#include "framework/db2/dataset.h"
#include "framework/db2/filterset.h"
#include "framework/db2/sqlite3/sqlite3database.h"
#include "framework/db2/sqlite3/sqlite3factory.h"
#include "framework/db2/sqlite3/sqlite3table.h"
#include "framework/db2/valuetable.h"
#include "foundation/util/blob.h"

namespace Db2Test
{
/// test attributes, one per value type, and a string key
extern const Attr::AttributeDefinition Key;
extern const Attr::AttributeDefinition Int;
extern const Attr::AttributeDefinition Float;
extern const Attr::AttributeDefinition Bool;
extern const Attr::AttributeDefinition Vec3;
extern const Attr::AttributeDefinition Vec4;
extern const Attr::AttributeDefinition String;
extern const Attr::AttributeDefinition Matrix;
extern const Attr::AttributeDefinition Blob;
extern const Attr::AttributeDefinition Guid;

class Db2Fixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        this->dir = std::filesystem::temp_directory_path() /
                    ("halvane_db2_" + std::string(info->name()) + "_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(this->dir);
        this->factory = Db2::Sqlite3Factory::Create();
    }
    void TearDown() override
    {
        this->factory = 0;
        std::filesystem::remove_all(this->dir);
    }
    std::string Path(const std::string& rel) const { return (this->dir / rel).string(); }

    /// a database object on a file of the scratch folder
    Ptr<Db2::Database> NewDb(const std::string& rel, Db2::Database::AccessMode mode = Db2::Database::ReadWriteCreate)
    {
        Ptr<Db2::Database> db = this->factory->CreateDatabase();
        db->SetFilename(this->Path(rel).c_str());
        db->SetAccessMode(mode);
        return db;
    }
    Ptr<Db2::Database> OpenDb(const std::string& rel, Db2::Database::AccessMode mode = Db2::Database::ReadWriteCreate)
    {
        Ptr<Db2::Database> db = this->NewDb(rel, mode);
        EXPECT_TRUE(db->Open()) << db->GetError().Get();
        return db;
    }
    /// a new table with columns, added to an open database
    Ptr<Db2::Table> AddTable(Db2::Database* db, const char* name, std::initializer_list<Db2::Column> cols)
    {
        Ptr<Db2::Table> t = this->factory->CreateTable();
        t->SetName(name);
        for (const Db2::Column& c : cols)
        {
            t->AddColumn(c);
        }
        EXPECT_TRUE(db->AddTable(t)) << db->GetError().Get();
        return t;
    }
    /// runs SQL on a file with a connection of its own; the first column
    /// of every result row, joined by "|"
    std::string Sql(const std::string& rel, const std::string& sql)
    {
        sqlite3* h = 0;
        sqlite3_open(this->Path(rel).c_str(), &h);
        sqlite3_stmt* st = 0;
        std::string out;
        if (SQLITE_OK != sqlite3_prepare_v2(h, sql.c_str(), -1, &st, 0))
        {
            out = std::string("error: ") + sqlite3_errmsg(h);
        }
        else
        {
            int rc;
            while (SQLITE_ROW == (rc = sqlite3_step(st)))
            {
                const unsigned char* t = sqlite3_column_text(st, 0);
                out += (out.empty() ? "" : "|") + std::string(t ? (const char*)t : "NULL");
            }
            if (SQLITE_DONE != rc)
            {
                out = std::string("error: ") + sqlite3_errmsg(h);
            }
            sqlite3_finalize(st);
        }
        sqlite3_close(h);
        return out;
    }

    std::filesystem::path dir;
    Ptr<Db2::Sqlite3Factory> factory;
};
} // namespace Db2Test
