//------------------------------------------------------------------------------
//  The entity manager: one frame with 2,000 entities (500 with frame
//  callbacks, heartbeats on all), and lookups by attribute in a category
//  of 10,000 instance rows, in memory and through the database.
//------------------------------------------------------------------------------
#include <benchmark/benchmark.h>
#include "bench/benchsupport.h"
#include <cstdio>
#include <string>
#include <unistd.h>

#include "foundation/core/coreserver.h"
#include "framework/attr/attributes.h"
#include "framework/db2/column.h"
#include "framework/db2/database.h"
#include "framework/db2/dbfactory.h"
#include "framework/db2/dbserver.h"
#include "framework/db2/writer.h"
#include "framework/game/time/timesource.h"
#include "framework/managers/categorymanager.h"
#include "framework/managers/entitymanager.h"

namespace
{
// Times two jobs of the entity manager: running one frame over a fixed population, and finding an
// entity by its name attribute. The frame benchmark attaches entities that carry a counting
// property, then alternates a time step with OnFrame. The lookup benchmark first builds a
// LookupWorld, which writes two temporary databases, opens them, loads the instance table and
// attaches one entity per row. Set-up and tear-down stay outside the timed loops, and what depends
// on a manager or table is let go before it.
class BenchProp : public Game::Property
{
    FoundationDeclareClass(BenchProp);
public:
    // Read when SetupCallbacks runs, so it must be set before that; the frame benchmark sets it
    // before attaching the property.
    bool frame = false;
    // Bumped by each handler, so that every callback does a small piece of real work.
    int calls = 0;
    // Registers five callbacks when frame is set and one otherwise. With 2,000 entities that makes
    // 500 * 5 + 1,500 * 1 = 4,000 registrations. Keep this list in step with the handlers below.
    void SetupCallbacks() override
    {
        Game::Entity* e = this->GetEntity();
        e->RegisterPropertyCallback(this, Game::Entity::Heartbeat);
        if (this->frame)
        {
            e->RegisterPropertyCallback(this, Game::Entity::BeginFrame);
            e->RegisterPropertyCallback(this, Game::Entity::MoveBefore);
            e->RegisterPropertyCallback(this, Game::Entity::MoveAfter);
            e->RegisterPropertyCallback(this, Game::Entity::Render);
        }
    }
    void OnBeginFrame() override { this->calls++; }
    void OnMoveBefore() override { this->calls++; }
    void OnMoveAfter() override { this->calls++; }
    void OnRender() override { this->calls++; }
    void OnHeartbeat() override { this->calls++; }
};
FoundationImplementClass(BenchProp, Game::Property);

using Bench::OpenCore;

void
BM_EntityManagerFrame(benchmark::State& state)
{
    // The library may enter a benchmark function several times while it settles the iteration
    // count, and the lookup world calls this too, so it has to stand repeated calls.
    OpenCore();
    Ptr<Game::GameTimeSource> time = Game::GameTimeSource::Create();
    Ptr<Managers::EntityManager> manager = Managers::EntityManager::Create();
    for (int i = 0; i < 2000; i++)
    {
        Ptr<Game::Entity> e = Game::Entity::Create();
        e->SetCategory("Unit");
        Ptr<BenchProp> p = BenchProp::Create();
        // True for i = 0, 4, 8 up to 1996, which spreads the 500 busy entities evenly through the
        // list.
        p->frame = (i % 4) == 0;
        e->AttachProperty(p);
        manager->AttachEntity(e);
    }
    manager->OnStart();
    for (auto _ : state)
    {
        // The clock moves before the manager runs, so each iteration stands for one new frame at
        // 60 per second.
        time->UpdateTime(1.0 / 60.0);
        manager->OnFrame();
    }
    manager->RemoveAllEntities();
}
BENCHMARK(BM_EntityManagerFrame)->Unit(benchmark::kMicrosecond);

/// a 10,000-row category, every row with a live entity
class LookupWorld
{
public:
    LookupWorld()
    {
        OpenCore();
        // The process id keeps two runs at the same time from writing to each other's files.
        this->staticPath = "/tmp/halvane_bench_" + std::to_string(getpid()) + "_static.db4";
        this->gamePath = "/tmp/halvane_bench_" + std::to_string(getpid()) + "_game.db4";
        // Clears leftovers, since Write would otherwise open an existing file and add to it. A
        // failed remove is ignored: normally the file is simply not there.
        remove(this->staticPath.c_str());
        remove(this->gamePath.c_str());
        this->server = Db2::DbServer::Create();
        this->Write(this->staticPath, "_Categories", 1);
        this->Write(this->gamePath, "_Instance_Unit", 10000);
        // Both files are complete by now, because Write closes its writer and its database before
        // it returns.
        this->server->OpenStaticDatabase(this->staticPath.c_str());
        this->server->OpenGameDatabase(this->gamePath.c_str());
        this->categories = Managers::CategoryManager::Create();
        this->categories->OnActivate();
        // The same string that Write puts into the _Level column of each instance row; change both
        // together.
        this->categories->LoadInstances("L");
        this->entities = Managers::EntityManager::Create();
        // This plain pointer goes to every entity, so the destructor removes the entities before
        // it lets the category manager go.
        Db2::ValueTable* values = this->categories->GetInstanceTable("Unit");
        for (int r = 0; r < values->GetNumRows(); r++)
        {
            Ptr<Game::Entity> e = Game::Entity::Create();
            e->SetCategory("Unit");
            e->SetAttrTable(values);
            e->SetAttrTableRowIndex(r);
            this->entities->AttachEntity(e);
        }
    }
    // Undoes the constructor in reverse: entities, categories, databases, server, and only then
    // the files, which are closed by that point.
    ~LookupWorld()
    {
        this->entities->RemoveAllEntities();
        this->entities = 0;
        this->categories->OnDeactivate();
        this->categories = 0;
        this->server->CloseAllDatabases();
        this->server = 0;
        remove(this->staticPath.c_str());
        remove(this->gamePath.c_str());
    }
    // The row count also picks the schema: 1 writes the category table with its single "Unit" row,
    // any other count writes instance rows. An instance table therefore needs a count other than
    // 1.
    void Write(const std::string& path, const char* table, int rows)
    {
        Ptr<Db2::Database> db = Db2::DbFactory::Instance()->CreateDatabase();
        db->SetFilename(path.c_str());
        db->SetAccessMode(Db2::Database::ReadWriteCreate);
        db->Open();
        Ptr<Db2::Writer> w = Db2::DbFactory::Instance()->CreateWriter();
        w->SetDatabase(db);
        w->SetTableName(table);
        if (1 == rows)
        {
            w->AddColumn(Db2::Column(Attr::CategoryName, Db2::Column::Primary));
            w->AddColumn(Db2::Column(Attr::CategoryInstanceTable));
            w->Open();
            w->BeginRow();
            w->SetString(Attr::CategoryName, "Unit");
            // Ties the category to its instance table by name, so it must match the table name the
            // constructor passes for the game database.
            w->SetString(Attr::CategoryInstanceTable, "_Instance_Unit");
            w->EndRow();
        }
        else
        {
            w->AddColumn(Db2::Column(Attr::Guid, Db2::Column::Primary));
            w->AddColumn(Db2::Column(Attr::Name));
            w->AddColumn(Db2::Column(Attr::_Level));
            w->Open();
            for (int i = 0; i < rows; i++)
            {
                zGuid g;
                // Guid is the primary column, so each row needs a value of its own.
                g.Generate();
                zString name;
                // Zero-padded to five digits, so row 42 becomes unit_00042. The lookup benchmark
                // builds its search names with the same format.
                name.Format("unit_%05d", i);
                w->BeginRow();
                w->SetGuid(Attr::Guid, g);
                w->SetString(Attr::Name, name);
                w->SetString(Attr::_Level, "L");
                w->EndRow();
            }
        }
        w->Close();
        db->Close();
    }
    std::string staticPath, gamePath;
    Ptr<Db2::DbServer> server;
    Ptr<Managers::CategoryManager> categories;
    Ptr<Managers::EntityManager> entities;
};

/// liveOnly: the in-memory search; otherwise memory, then the database
/// for rows not yet loaded
void
BM_LookupByAttr(benchmark::State& state, bool liveOnly)
{
    // Built once per call and outside the loop, so writing and loading the rows is not part of the
    // measured time.
    LookupWorld world;
    int i = 0;
    for (auto _ : state)
    {
        zString name;
        // Jumps about the table instead of walking it in order: the first four lookups ask for
        // rows 0, 7919, 5838 and 3757. Building the name and the attribute counts towards the
        // measured time in both variants.
        name.Format("unit_%05d", (i++ * 7919) % 10000);
        Attr::Attribute attr(Attr::Name, name);
        if (liveOnly)
            benchmark::DoNotOptimize(world.entities->GetEntityByAttr(attr, true, false));
        else
            benchmark::DoNotOptimize(world.entities->GetEntitiesByAttr(attr, false, false));
    }
}
// The second argument becomes the suffix of the reported name, the last one is passed as liveOnly.
BENCHMARK_CAPTURE(BM_LookupByAttr, GetEntityByAttr, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LookupByAttr, GetEntitiesByAttrWithDatabase, false)->Unit(benchmark::kMicrosecond);
} // namespace
