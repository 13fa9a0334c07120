//------------------------------------------------------------------------------
//  A locale workbook of n rows, its ids in falling order, and a locale
//  database of as many rows, loaded by a new locale server each iteration.
//  The goal is time linear in n, 20,000 rows of each well under 3 s: each
//  text put in its place once, not moved along with every later one (which
//  took a minute and more).
//------------------------------------------------------------------------------
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/kernel/zkernelserver.h"
#include "framework/db2/sqlite3/sqlite3factory.h"
#include "framework/locale/localeserver.h"

namespace
{
/// the workbook and the database of n rows each, written into dir
bool
WriteLocaleFiles(const std::string& dir, int n, std::string& sheet, std::string& db)
{
    std::string xml = "<?xml version=\"1.0\"?>\n<Workbook><Worksheet ss:Name=\"Texts\"><Table>\n"
                      "<Row><Cell><Data>ID</Data></Cell><Cell><Data>TextEn</Data></Cell></Row>\n";
    char id[16];
    for (int i = n; i > 0; i--)
    {
        snprintf(id, sizeof(id), "id%06d", i);
        xml += std::string("<Row><Cell><Data>") + id + "</Data></Cell><Cell><Data>t" + id + "</Data></Cell></Row>\n";
    }
    xml += "</Table></Worksheet>\n</Workbook>\n";
    sheet = dir + "/long.xml";
    std::ofstream(sheet) << xml;

    db = dir + "/long.db4";
    sqlite3* h = 0;
    if (SQLITE_OK != sqlite3_open(db.c_str(), &h))
    {
        sqlite3_close(h);
        return false;
    }
    sqlite3_exec(h, "CREATE TABLE \"_Locale\" (LocaId TEXT, LocaText TEXT); BEGIN", 0, 0, 0);
    sqlite3_stmt* st = 0;
    sqlite3_prepare_v2(h, "INSERT INTO \"_Locale\" VALUES (?, 'from db')", -1, &st, 0);
    for (int i = n; i > 0; i--)
    {
        snprintf(id, sizeof(id), "dbid%06d", i);
        sqlite3_bind_text(st, 1, id, -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    const bool ok = SQLITE_OK == sqlite3_exec(h, "COMMIT", 0, 0, 0);
    sqlite3_close(h);
    return ok;
}

void
BM_LocaleTablesLoad(benchmark::State& state)
{
    const int n = (int)state.range(0);
    char dir[] = "/tmp/halvane_locale_bench_XXXXXX";
    if (!mkdtemp(dir))
    {
        state.SkipWithError("no scratch folder");
        return;
    }
    zKernelServer* ks = new zKernelServer;
    {
        Ptr<Db2::Sqlite3Factory> factory = Db2::Sqlite3Factory::Create();
        std::string sheet;
        std::string db;
        if (!WriteLocaleFiles(dir, n, sheet, db))
        {
            state.SkipWithError("the locale database was not written");
        }
        else
        {
            const std::string log = std::string(dir) + "/unlocalizedtext.log";
            for (auto _ : state)
            {
                Ptr<Locale::LocaleServer> server = Locale::LocaleServer::Create();
                server->SetUnlocalizedLogPath(log.c_str());
                server->Open();
                const bool loaded = server->AddLocaleTable(sheet.c_str(), "TextEn");
                server->AddLocaleDatabase("_Locale", db.c_str());
                if (!loaded || 2 * n != server->GetNumTexts())
                {
                    state.SkipWithError("the texts did not load");
                    break;
                }
            }
            state.SetComplexityN(n);
        }
    }
    delete ks;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LocaleTablesLoad)->Arg(5000)->Arg(20000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
} // namespace
