//------------------------------------------------------------------------------
//  The "Game" state's level choice over a real static database: a given
//  name is taken as it is, an empty one picks a level of
//  "_Template_Levels", and an empty table leaves the world's start level.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <filesystem>
#include <set>
#include <string>
#include <vector>
#include "framework/attr/attributes.h"
#include "framework/db2/column.h"
#include "framework/db2/database.h"
#include "framework/db2/dbfactory.h"
#include "framework/db2/dbserver.h"
#include "framework/db2/writer.h"
#include "game/application/hvstatehandlers.h"
#include "foundation/util/random.h"
#include "support/kernelfixture.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

class HvLevelChoice : public TestSupport::KernelFixture
{
protected:
    void SetUp() override
    {
        TestSupport::KernelFixture::SetUp();
        this->fs->SetAssign("export", this->Path("export").c_str());
        this->dbServer = Db2::DbServer::Create();
        this->game = Application::HvGameStateHandler::Create();
    }
    void TearDown() override
    {
        this->game = 0;
        this->dbServer->CloseAllDatabases();
        this->dbServer = 0;
        TestSupport::KernelFixture::TearDown();
    }
    /// a static database whose level table holds these ids
    void WriteLevels(const char* file, const std::vector<std::string>& ids)
    {
        Ptr<Db2::Database> db = Db2::DbFactory::Instance()->CreateDatabase();
        db->SetFilename(file);
        db->SetAccessMode(Db2::Database::ReadWriteCreate);
        ASSERT_TRUE(db->Open()) << db->GetError().Get();
        Ptr<Db2::Writer> w = Db2::DbFactory::Instance()->CreateWriter();
        w->SetDatabase(db);
        w->SetTableName("_Template_Levels");
        w->AddColumn(Db2::Column(Attr::Id, Db2::Column::Primary));
        ASSERT_TRUE(w->Open()) << w->GetError().Get();
        for (const std::string& id : ids)
        {
            w->BeginRow();
            w->SetString(Attr::Id, id.c_str());
            w->EndRow();
        }
        ASSERT_TRUE(w->Close());
        db->Close();
    }
    Ptr<Db2::DbServer> dbServer;
    Ptr<Application::HvGameStateHandler> game;
};

TEST_F(HvLevelChoice, GivenNameOrARandomLevelOfTheTable)
{
    this->WriteLevels("export:db/static.db4", { "hills", "coast", "marsh" });
    ASSERT_TRUE(this->dbServer->OpenStaticDatabase("export:db/static.db4"));
    EXPECT_STREQ("given", this->game->SetLevel("given").Get());
    EXPECT_STREQ("given", this->game->GetLevelName().Get());
    Util::SRand(1);
    std::set<std::string> seen;
    for (int i = 0; i < 40; i++)
    {
        zString level = this->game->SetLevel(zString());
        EXPECT_STREQ(level.Get(), this->game->GetLevelName().Get());
        seen.insert(level.Get());
    }
    EXPECT_EQ((std::set<std::string>{ "coast", "hills", "marsh" }), seen);
}

TEST_F(HvLevelChoice, EmptyTableLeavesTheWorldsStartLevel)
{
    this->WriteLevels("export:db/static.db4", {});
    ASSERT_TRUE(this->dbServer->OpenStaticDatabase("export:db/static.db4"));
    this->game->SetLevelName("old");
    EXPECT_TRUE(this->game->SetLevel(zString()).IsEmpty());
    EXPECT_TRUE(this->game->GetLevelName().IsEmpty());
}

// The stock world: only levels with a strategy camera are played on (the
// framework's "test" and "empty" levels have none).
TEST_F(HvLevelChoice, StockLevelsWithAStrategyCamera)
{
    fs::create_directories(this->Path("export/db"));
    for (const char* f : { "static.db4", "game.db4" })
    {
        fs::copy_file(TestSupport::SourceDir() + "/data/db/" + f, this->Path(std::string("export/db/") + f));
    }
    ASSERT_TRUE(this->dbServer->OpenStaticDatabase("export:db/static.db4"));
    Util::SRand(7);
    // before a profile's game database is open the pristine one tells, then the open one
    for (bool open : { false, true })
    {
        if (open)
        {
            ASSERT_TRUE(this->dbServer->OpenGameDatabase("export:db/game.db4"));
        }
        std::set<std::string> seen;
        for (int i = 0; i < 60; i++)
        {
            seen.insert(this->game->SetLevel(zString()).Get());
        }
        EXPECT_EQ((std::set<std::string>{ "weather1", "weather2", "weather3" }), seen) << open;
    }
}
