// The time manager and the global attributes manager on a real game
// database and the kernel's time server.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <cstring>

#include "engine/kernel/ztimeserver.h"
#include "framework/attr/attributes.h"
#include "framework/db2/database.h"
#include "framework/db2/dbfactory.h"
#include "framework/db2/dbserver.h"
#include "framework/db2/writer.h"
#include "framework/loader/userprofile.h"
#include "framework/managers/globalattrsmanager.h"
#include "framework/managers/timemanager.h"
#include "tests/framework/gamedbfixture.h"

// kept to this file: the test files are compiled in batches
namespace managers_test
{

namespace
{
const Attr::AttributeDefinition MgrScore("TstMgrScore", Attr::ReadWrite, 0);

class ManagersTest : public TestSupport::GameDbFixture
{
protected:
    void SetUp() override
    {
        TestSupport::GameDbFixture::SetUp();
        this->pristine->Close();
        ASSERT_TRUE(this->server->SetupNewGame(this->profile));
        this->time = zTimeServer::Instance();
        this->time->StopTime();
    }
    /// the first column of a query on the profile's game database, with the database closed
    std::string Sql(const std::string& sql)
    {
        this->server->CloseGameDatabase();
        sqlite3* h = 0;
        sqlite3_open(this->Path("user/Halvane/profiles/Anna/game.db4").c_str(), &h);
        sqlite3_stmt* st = 0;
        std::string out;
        if (SQLITE_OK == sqlite3_prepare_v2(h, sql.c_str(), -1, &st, 0))
        {
            while (SQLITE_ROW == sqlite3_step(st))
            {
                const unsigned char* t = sqlite3_column_text(st, 0);
                out += (out.empty() ? "" : "|") + std::string(t ? (const char*)t : "NULL");
            }
            sqlite3_finalize(st);
        }
        else
        {
            out = sqlite3_errmsg(h);
        }
        sqlite3_close(h);
        EXPECT_TRUE(this->server->ContinueGame(this->profile));
        return out;
    }

    zTimeServer* time = 0;
};
} // namespace

TEST_F(ManagersTest, TimeStepsAreClampedAndPausesCounted)
{
    Ptr<Managers::TimeManager> tm = Managers::TimeManager::Create();
    Ptr<Game::SystemTimeSource> sys = Game::SystemTimeSource::Create();
    Ptr<Game::GameTimeSource> game = Game::GameTimeSource::Create();
    Ptr<Game::GuiTimeSource> gui = Game::GuiTimeSource::Create();
    this->time->SetTime(10.0);
    tm->OnActivate();
    tm->AttachTimeSource(sys);
    tm->AttachTimeSource(game);
    tm->AttachTimeSource(gui);
    EXPECT_EQ(game.get(), tm->FindTimeSource("Game::GameTimeSource"));
    EXPECT_EQ(nullptr, tm->FindTimeSource("Game::InputTimeSource"));

    // each row: engine time of the step, the frame time every clock gets
    struct Step { double engineTime; double frameTime; };
    const Step steps[] = { { 10.016, 0.016 }, { 12.016, 0.25 }, { 12.016, 0.0001 }, { 12.0, 0.0001 }, { 12.1, 0.1 } };
    for (const Step& s : steps)
    {
        this->time->SetTime(s.engineTime);
        tm->UpdateTimeSources();
        for (int i = 0; i < tm->GetNumTimeSources(); i++)
        {
            EXPECT_NEAR(s.frameTime, tm->GetTimeSourceByIndex(i)->GetFrameTime(), 1e-6) << s.engineTime;
        }
    }
    EXPECT_NEAR(0.016 + 0.25 + 0.0002 + 0.1, game->GetTime(), 1e-6);

    // pausing all stops every clock but the GUI's; each pause needs its continue
    tm->PauseAllTimeSources();
    tm->PauseAllTimeSources();
    tm->ContinueAllTimeSources();
    double before = game->GetTime(), guiBefore = gui->GetTime();
    this->time->SetTime(12.2);
    tm->UpdateTimeSources();
    EXPECT_EQ(before, game->GetTime());
    EXPECT_NEAR(guiBefore + 0.1, gui->GetTime(), 1e-6);
    tm->ContinueAllTimeSources();
    this->time->SetTime(12.3);
    tm->UpdateTimeSources();
    EXPECT_NEAR(before + 0.1, game->GetTime(), 1e-6);

    tm->SetTimeFactor(2.0);
    this->time->SetTime(12.35);
    tm->UpdateTimeSources();
    EXPECT_NEAR(0.1, game->GetFrameTime(), 1e-6);
    EXPECT_DEATH(tm->SetTimeFactor(0.0), "f > 0");
    EXPECT_DEATH(tm->AttachTimeSource(game), "!this->timeSourceArray.Find\\(timeSource\\)");

    tm->ResetTimeSources();
    EXPECT_EQ(0.0, game->GetTime());
    tm->OnDeactivate();
    EXPECT_EQ(0, tm->GetNumTimeSources());
}

TEST_F(ManagersTest, TimeSourcesSaveAndLoad)
{
    Ptr<Managers::TimeManager> tm = Managers::TimeManager::Create();
    Ptr<Game::GameTimeSource> game = Game::GameTimeSource::Create();
    Ptr<Game::InputTimeSource> input = Game::InputTimeSource::Create();
    this->time->SetTime(1.0);
    tm->OnActivate();
    tm->AttachTimeSource(game);
    tm->AttachTimeSource(input);
    game->UpdateTime(100000.123);
    game->SetTimeFactor(0.5f);
    input->UpdateTime(7.0);

    // no table yet: loading changes nothing
    tm->OnLoad();
    EXPECT_EQ(100000.123, game->GetTime());

    tm->OnSave();
    EXPECT_EQ("CREATE TABLE 'TimeSources' ( \"TimeSourceId\" TEXT PRIMARY KEY ON CONFLICT REPLACE,\"TimeSourceTime\" REAL,"
              "\"TimeSourceFactor\" REAL)",
              this->Sql("SELECT sql FROM sqlite_master WHERE name='TimeSources'"));
    EXPECT_EQ("Game::GameTimeSource|Game::InputTimeSource", this->Sql("SELECT TimeSourceId FROM TimeSources ORDER BY TimeSourceId"));

    // a row of a clock that is not attached is skipped; a clock without a row keeps its time
    this->Sql("INSERT INTO TimeSources VALUES ('Game::NoSuchSource', 5.0, 1.0)");
    this->Sql("DELETE FROM TimeSources WHERE TimeSourceId='Game::InputTimeSource'");
    game->Pause();
    game->UpdateTime(1.0);
    input->UpdateTime(1.0);
    tm->OnLoad();
    EXPECT_EQ((double)(float)100000.123 + 0.0001f * 0.5, game->GetTime());
    EXPECT_EQ((double)0.0001f, game->GetFrameTime());
    EXPECT_FALSE(game->IsPaused());
    EXPECT_EQ(8.0, input->GetTime());

    // saving again replaces the rows by key
    tm->OnSave();
    EXPECT_EQ("Game::GameTimeSource|Game::InputTimeSource|Game::NoSuchSource", this->Sql("SELECT TimeSourceId FROM TimeSources ORDER BY TimeSourceId"));
    tm->OnDeactivate();
}

TEST_F(ManagersTest, GlobalsHoldExactlyOneRow)
{
    Ptr<Managers::GlobalAttrsManager> gm = Managers::GlobalAttrsManager::Create();
    // a new game's database without "_Globals" loads as no values
    gm->OnActivate();
    EXPECT_TRUE(gm->GetAttrs().GetAttrs().IsEmpty());

    gm->SetString(Attr::CurrentLevel, "level1");
    gm->SetInt(MgrScore, 5);
    gm->SetInt(MgrScore, 6);
    ASSERT_TRUE(gm->SaveAttributes());
    ASSERT_TRUE(gm->SaveAttributes());
    EXPECT_EQ("1", this->Sql("SELECT count(*) FROM _Globals"));
    EXPECT_EQ("level1", this->Sql("SELECT CurrentLevel FROM _Globals"));

    // activation reloads; values set since the last save are gone
    gm->SetString(Attr::CurrentLevel, "unsaved");
    gm->OnDeactivate();
    gm->OnActivate();
    EXPECT_STREQ("level1", gm->GetAttr(Attr::CurrentLevel).GetString().Get());
    EXPECT_EQ(6, gm->GetAttr(MgrScore).GetInt());

    // an empty save leaves a database that loads as no values
    gm->OnDeactivate();
    ASSERT_TRUE(this->server->SetupNewGame(this->profile));
    gm->OnActivate();
    EXPECT_TRUE(gm->GetAttrs().GetAttrs().IsEmpty());
    ASSERT_TRUE(gm->SaveAttributes());
    gm->OnDeactivate();
    gm->OnActivate();
    EXPECT_TRUE(gm->GetAttrs().GetAttrs().IsEmpty());

    // a damaged "_Globals" with two rows is reported, not fatal
    gm->SetInt(MgrScore, 1);
    ASSERT_TRUE(gm->SaveAttributes());
    this->Sql("INSERT INTO _Globals VALUES (2)");
    gm->OnDeactivate();
    gm->OnActivate();
    EXPECT_EQ(1, gm->GetAttr(MgrScore).GetInt());
    gm->OnDeactivate();
}

}  // namespace managers_test
