#pragma once
//------------------------------------------------------------------------------
/**
    A small real SQLite database that names the match it belongs to, for
    tests of files kept as a pair with a match text.
*/
#include <filesystem>
#include <string>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace TestSupport
{
/// a database whose one row names the match
inline void
MakeMatchDatabase(const std::filesystem::path& p, const std::string& match)
{
    std::filesystem::create_directories(p.parent_path());
    sqlite3* db = 0;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(p.string().c_str(), &db));
    char* sql = sqlite3_mprintf("CREATE TABLE m(x TEXT); INSERT INTO m VALUES(%Q);", match.c_str());
    EXPECT_EQ(SQLITE_OK, sqlite3_exec(db, sql, 0, 0, 0));
    sqlite3_free(sql);
    sqlite3_close(db);
}

/// the match a database names; empty when there is none or it does not read
inline std::string
DatabaseMatch(const std::filesystem::path& p)
{
    std::string match;
    sqlite3* db = 0;
    sqlite3_stmt* st = 0;
    if (std::filesystem::exists(p) && SQLITE_OK == sqlite3_open_v2(p.string().c_str(), &db, SQLITE_OPEN_READONLY, 0) &&
        SQLITE_OK == sqlite3_prepare_v2(db, "SELECT x FROM m;", -1, &st, 0) && SQLITE_ROW == sqlite3_step(st))
    {
        match = (const char*)sqlite3_column_text(st, 0);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return match;
}
} // namespace TestSupport
