#pragma once
//------------------------------------------------------------------------------
/**
    Pages of a game database to damage: the root of the levels, the root
    of the units and one in the middle, and a copy of the file with one
    of them overwritten.
*/
#include <string>
#include <vector>
#include <sqlite3.h>

namespace TestSupport
{
struct GamePages
{
    int pageSize = 0;
    /// the levels' root, the units' root, the middle page
    std::vector<int> pages;
};

inline GamePages
PagesToDamage(const std::string& path)
{
    GamePages g;
    sqlite3* h = 0;
    if (SQLITE_OK != sqlite3_open_v2(path.c_str(), &h, SQLITE_OPEN_READONLY, 0))
    {
        sqlite3_close(h);
        return g;
    }
    const auto number = [&](const char* sql) {
        sqlite3_stmt* st = 0;
        int n = -1;
        if (SQLITE_OK == sqlite3_prepare_v2(h, sql, -1, &st, 0) && SQLITE_ROW == sqlite3_step(st))
        {
            n = sqlite3_column_int(st, 0);
        }
        sqlite3_finalize(st);
        return n;
    };
    g.pageSize = number("PRAGMA page_size");
    g.pages = { number("SELECT rootpage FROM sqlite_master WHERE name='_Instance_Levels'"),
                number("SELECT rootpage FROM sqlite_master WHERE name='_Instance_Units'"), number("PRAGMA page_count") / 2 };
    sqlite3_close(h);
    return g;
}

/// the file's bytes with that page (counted from 1) overwritten
inline std::string
WithPageDamaged(const std::string& pristine, int page, int pageSize)
{
    std::string damaged = pristine;
    damaged.replace(size_t(page - 1) * pageSize, pageSize, std::string(pageSize, '\xa5'));
    return damaged;
}
} // namespace TestSupport
