//------------------------------------------------------------------------------
//  hvcampaignscreens_test.cc
//  The campaign screen, the chapter score screen, the achievements screen
//  and the unit statistics table: their arithmetic on its own, then the
//  screens on their stock layouts in a real UI server with the real
//  campaign and achievement managers around a recording game host.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "framework/graphics/resourcemanager.h"
#include "framework/input2/inputserver.h"
#include "framework/locale/localeserver.h"
#include "framework/game/time/timesource.h"
#include "framework/managers/timemanager.h"
#include "framework/ui/button.h"
#include "framework/ui/canvas.h"
#include "framework/ui/event.h"
#include "framework/ui/label.h"
#include "framework/ui/server.h"
#include "framework/ui/textlabel.h"
#include "game/application/hvsettings.h"
#include "game/managers/campaign/hvachievementmanager.h"
#include "game/managers/campaign/hvcampaignmanager.h"
#include "game/managers/campaign/hvfreeplaymanager.h"
#include "game/ui/hvbriefing.h"
#include "game/ui/menu/hvachievementmenu.h"
#include "game/ui/menu/hvcampaignmenu.h"
#include "game/ui/menu/hvmenuscores.h"
#include "game/ui/menu/hvstatinfomenu.h"
#include "game/ui/menu/hvstatisticsmenu.h"
#include "support/coreserver.h"
#include "support/scenefixture.h"
#include "support/testpaths.h"
#include "hvguifixture.h"
#include "hvmetafixture.h"

// kept to this file: the test files are compiled in batches
namespace hvcampaignscreens_test
{

using HvGuiTest::Log;
using HvGuiTest::TakeLog;
using Managers::HvAchievementManager;
using Managers::HvCampaignManager;
using Managers::HvGuiManager;

//------------------------------------------------------------------------------
//  the arithmetic
//------------------------------------------------------------------------------
TEST(HvMenuScores, CirclesWrapAroundAllChapters)
{
    // Chapters are numbered from 1, while a circle shows the chapter number minus one. The five
    // texts stand for the chapters at offsets 0, +1, +2, -2 and -1 from the selected one, in the
    // order of the circle indices, so reordering the circles means reordering every row here.
    struct Case
    {
        int selected;
        int count;
        // BigCircle, Circle3, Circle4, Circle5, Circle2
        const char* texts[5];
    };
    // Worked example: with chapter 2 of 17 selected, the offsets give chapters 2, 3, 4, then 0,
    // which wraps to 17, and 1. Less one each, these are the texts 1, 2, 3, 16 and 0 of the second
    // row.
    const Case cases[] = {
        { 1, 17, { "0", "1", "2", "15", "16" } },
        { 2, 17, { "1", "2", "3", "16", "0" } },
        { 9, 17, { "8", "9", "10", "6", "7" } },
        { 16, 17, { "15", "16", "0", "13", "14" } },
        { 17, 17, { "16", "0", "1", "14", "15" } },
        // a table of fewer chapters wraps at its own end
        { 3, 3, { "2", "0", "1", "0", "1" } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("chapter " + std::to_string(c.selected) + " of " + std::to_string(c.count));
        // CircleChapters fills one entry per circle. The texts array has five entries and is
        // indexed by the same loop variable, so NumCircles must not grow beyond five without
        // widening it.
        int chapters[HvMenuScores::NumCircles];
        HvMenuScores::CircleChapters(c.selected, c.count, chapters);
        for (int i = 0; i < HvMenuScores::NumCircles; i++)
        {
            EXPECT_STREQ(c.texts[i], HvMenuScores::CircleText(chapters[i]).Get()) << HvMenuScores::CircleName(i);
        }
    }
}

// Each row sets at most one of the three counts. The kind with a count fills the places from the
// left, and the rest show MedalNone: two silver medals give silver, silver, none.
TEST(HvMenuScores, MedalPicturesShowOneKindForTheMedalsWon)
{
    using namespace HvMenuScores;
    struct Case
    {
        int bronze, silver, gold;
        const char* medals[3];
    };
    const Case cases[] = {
        { 0, 0, 0, { MedalNone, MedalNone, MedalNone } },
        { 1, 0, 0, { MedalBronze, MedalNone, MedalNone } },
        { 3, 0, 0, { MedalBronze, MedalBronze, MedalBronze } },
        { 0, 2, 0, { MedalSilver, MedalSilver, MedalNone } },
        { 0, 0, 1, { MedalGold, MedalNone, MedalNone } },
        { 0, 0, 3, { MedalGold, MedalGold, MedalGold } },
    };
    for (const Case& c : cases)
    {
        // The medal places count from 1, as the function's last argument, while the expected array
        // counts from 0, hence the k - 1.
        for (int k = 1; k <= 3; k++)
        {
            EXPECT_STREQ(c.medals[k - 1], MedalTexture(c.bronze, c.silver, c.gold, k))
                << c.bronze << "/" << c.silver << "/" << c.gold << " medal " << k;
        }
    }
}

TEST(HvMenuScores, StatisticsTableHasItsSeventyTwoLabelsFromTheRecord)
{
    // A default record must be all zero, because the rows left unset here are expected to show 0
    // below, such as valueNumHeliCargo1. The first index of units is the row and the second the
    // player from 0, while the label names count players from 1.
    HvMatchStatistics s;
    // soldiers: player 1 had 5 (2 of them built), lost 1; player 2 had 4, lost 3
    s.units[0][0] = { 5, 1, 2 };
    // The three numbers are units entered, lost and built. The table shows entered minus lost as
    // the units alive, so this row gives valueNumSoldiers2 = 4 - 3 = 1, with 3 destroyed and 0
    // built.
    s.units[0][1] = { 4, 3, 0 };
    // cannons ("J"): player 2 built 2 and lost both
    s.units[9][1] = { 2, 2, 2 };
    // the running totals of a loaded match differ from the rows' sums
    s.unitsEnteredTotal[0] = 9;
    // Player 1 is the one who tells the two sources apart: the running totals give 9 - 1 = 8 units
    // alive, while the rows would give only 5 - 1 = 4. For player 2 both ways come to 1.
    s.unitsLostTotal[0] = 1;
    s.unitsEnteredTotal[1] = 6;
    s.unitsLostTotal[1] = 5;

    const Util::Array<HvMenuScores::StatValue> values = HvMenuScores::StatTable(s);
    ASSERT_EQ(72, values.Size());
    std::map<std::string, int> byName;
    for (int i = 0; i < values.Size(); i++)
    {
        // A label listed twice would overwrite its own entry and leave fewer than 72 keys, which
        // is what the size check after the loop detects.
        byName[values[i].label.Get()] = values[i].value;
    }
    EXPECT_EQ(72u, byName.size()) << "every label once";
    const std::pair<const char*, int> expected[] = {
        { "valueNumSoldiers1", 4 }, { "valueNumBuiltSoldiers1", 2 }, { "valueNumDestroyedSoldiers1", 1 },
        { "valueNumSoldiers2", 1 }, { "valueNumBuiltSoldiers2", 0 }, { "valueNumDestroyedSoldiers2", 3 },
        { "valueNumCanon2", 0 }, { "valueNumBuiltCanon2", 2 }, { "valueNumDestroyedCanon2", 2 },
        { "valueNumHeliCargo1", 0 }, { "valueNumBuiltRocket2", 0 }, { "valueNumDestroyedTransporter1", 0 },
        // alive totals from the running totals, the others from the rows
        { "numUnitsPlayer1", 8 }, { "numUnitsPlayer2", 1 },
        { "numBuiltUnitsPlayer1", 2 }, { "numBuiltUnitsPlayer2", 2 },
        { "numDestroyedUnitsPlayer1", 1 }, { "numDestroyedUnitsPlayer2", 5 },
    };
    for (const auto& e : expected)
    {
        // The name is checked before the lookup because operator[] adds a missing key with the
        // value 0. Without this line an absent label would pass wherever 0 is expected.
        ASSERT_TRUE(byName.count(e.first)) << e.first;
        EXPECT_EQ(e.second, byName[e.first]) << e.first;
    }
    // Goes through the whole unit row table, so that a row added there without its three labels
    // for each player is noticed, even though the list above samples only some rows.
    for (const HvMenuScores::UnitRow& row : HvMenuScores::UnitRows)
    {
        for (const char* prefix : { "valueNum", "valueNumBuilt", "valueNumDestroyed" })
        {
            for (int p = 1; p <= 2; p++)
            {
                EXPECT_TRUE(byName.count(std::string(prefix) + row.stem + std::to_string(p))) << prefix << row.stem << p;
            }
        }
    }
}

//------------------------------------------------------------------------------
//  the screens on their layouts
//------------------------------------------------------------------------------
namespace
{
/// the session type and client setups the screens ask for
class Session : public HvSessionServices
{
public:
    int GetTurnState() const override { return 5; }
    bool IsThinkingWindowOpened() const override { return false; }
    // Built from the type member on every call, so a test can change the session type between two
    // evaluations without making a new Session.
    zString GetSessionType() const override { return this->type.c_str(); }
    int GetCurrentPlayer() const override { return 1; }
    Util::Array<ClientSetup> GetClientSetups() const override { return Util::Array<ClientSetup>(); }
    void HoldTurnMachine() override {}
    void ResumeTurnMachine() override {}
    std::string type = "Campaign";
};

/// the application: state requests and the window of the main screen
class App : public HvGuiTest::FakeApp
{
public:
    bool IsEnglish() const override { return this->english; }
    // Only MainScreen is ever known, and only while menus is set. The evaluation table's Ok
    // depends on this answer: with menus it requests MainScreen, without them it requests Exit.
    bool HasStateHandler(const zString& name) const override { return this->menus && name == "MainScreen"; }
    // This call and RequestState write to the same log as the fake sound, so one expected string
    // checks the order of sounds, window choice and state request together.
    void SetMainScreenWindow(int id) override { Log.push_back("main screen window " + std::to_string(id)); }
    void RequestState(const zString& state) override { Log.push_back(std::string("state ") + state.Get()); }
    bool english = true;
    bool menus = true;
};

// Builds the real managers and servers for every test and takes them down again. Tests open
// windows by their number through the gui manager, drive them with Send and OnFrame, and read the
// controls back by name with Text, Texture, Enabled and Visible.
class HvCampaignScreens : public TestSupport::SceneFixture
{
protected:
    void SetUp() override
    {
        TestSupport::SceneFixture::SetUp();
        // The base fixture may skip or fail. In that case nothing below is created and gui stays
        // null, which is how TearDown knows that there is nothing to take down.
        if (this->IsSkipped() || this->HasFatalFailure())
        {
            return;
        }
        TestSupport::OpenCoreServer();
        // Only the graphics library comes from the source tree. The user and proj assigns point
        // into the folder that Write fills, so a file written as proj/export/x is found by the
        // game as proj:export/x.
        this->fs->SetAssign("gfxlib", (TestSupport::SourceDir() + "/data/gfxlib").c_str());
        this->fs->SetAssign("user", this->Path("user").c_str());
        this->fs->SetAssign("proj", this->Path("proj").c_str());
        // The host is a member of the fixture and is registered by address, so it has to be
        // unregistered before the fixture ends. TearDown does this after the managers are gone.
        SetMetaHost(&this->host);
        this->resources = Graphics::ResourceManager::Create();
        this->resources->Open();
        this->inputServer = Input2::InputServer::Create();
        this->inputServer->Open();
        this->ui = UI::Server::Create();
        this->ui->Open();
        this->ui->SetTime(0.0);
        this->OpenLocale("TextEn");
        HvSettings::Instance()->screenWidth = 160;
        HvSettings::Instance()->screenHeight = 120;
        // The log is shared by the fakes of all tests in this program. Clearing it keeps entries
        // of an earlier test out of the first TakeLog.
        Log.clear();
        this->app = new App;
        this->sound = new HvGuiTest::FakeSound;
        this->session = new Session;
        this->time = Managers::TimeManager::Create();
        this->gui = HvGuiManager::Create();
        this->input = Managers::HvInputManager::Create();

        std::vector<std::vector<std::string>> rows;
        // Writes a story table of 17 chapters. The screens use the first three columns visibly:
        // the chapter id, the map name that picks the picture, and the locale key of the map
        // description, for example Chapter1, 01_first and menu1.
        for (int n = 1; n <= 17; n++)
        {
            const std::string map = n == 1 ? "01_first" : "map" + std::to_string(n);
            rows.push_back({ "Chapter" + std::to_string(n), map, "menu" + std::to_string(n), "mission", "brief", "tav",
                             "set", "camp", "", "", "", "", "Tav", "Foe", "1", "20", "bgm", "true" });
        }
        this->Write("proj/export/story.xml", HvMetaTest::Table(HvMetaTest::StoryTitles, rows));
        this->campaign = HvCampaignManager::Create();
        zString error;
        // A failed read stops SetUp here, before the achievement and freeplay managers exist. The
        // test body is then not run, but TearDown is, and since gui is already set it still takes
        // down everything made so far.
        ASSERT_TRUE(this->campaign->ReadChapters("proj:export/story.xml", error)) << error.Get();
        this->achievements = HvAchievementManager::Create();
        this->freeplay = Managers::HvFreeplayManager::Create();
    }
    void TearDown() override
    {
        // A valid gui means that SetUp got past creating the servers and fakes. Otherwise only the
        // base fixture is torn down.
        if (this->gui.isvalid())
        {
            this->gui->CloseAllWindows();
            // A window may still be open after the manager was told to close it, since some close
            // only at their next frame, and no further frame runs here. Those left in a slot are
            // therefore closed directly while the servers still exist.
            for (int slot = 0; slot < HvGuiManager::NumSlots; slot++)
            {
                if (UI::HvWindow* w = this->gui->GetSlot(slot); w && w->IsOpen())
                {
                    w->Close();
                }
            }
            // From here the order runs against SetUp: first the managers, then the fakes, then the
            // locale, UI, input and resource servers. Anything released may still use what was
            // created before it.
            this->gui = 0;
            this->input = 0;
            this->time = 0;
            this->freeplay = 0;
            this->achievements = 0;
            this->campaign = 0;
            // The three fakes are plain pointers made with new in SetUp, so they are deleted by
            // hand, after the managers have been released.
            delete this->session;
            delete this->sound;
            delete this->app;
            // Drops the settings object, so that the small screen size set in SetUp does not reach
            // the next test.
            HvSettings::Destroy();
            this->locale->Close();
            this->locale = 0;
            this->ui->Close();
            this->ui = 0;
            this->inputServer->Close();
            this->inputServer = 0;
            this->resources->Close();
            this->resources = 0;
            SetMetaHost(0);
        }
        TestSupport::SceneFixture::TearDown();
    }
    // Replaces the running locale server with a new one that reads the given column of the game's
    // own locale table. SetUp calls it with TextEn and the German tests call it again. The ASSERT
    // leaves only this helper: a failure is recorded, but the caller carries on.
    void OpenLocale(const char* column)
    {
        if (this->locale.isvalid())
        {
            // The old server is closed and released before the next Create, so that two of them
            // never exist at the same time.
            this->locale->Close();
            this->locale = 0;
        }
        this->locale = Locale::LocaleServer::Create();
        this->locale->SetUnlocalizedLogPath(this->Path("unlocalized.log").c_str());
        this->locale->Open();
        ASSERT_TRUE(this->locale->AddLocaleTable((TestSupport::SourceDir() + "/data/data/tables/locale.xml").c_str(),
                                                 column));
    }
    UI::HvWindow* Screen(int id) { return this->gui->GetWindow(id); }
    template <class T>
    T* Find(UI::Window* w, const char* name)
    {
        // Gives null when the window has no canvas, the name is not in the layout, or the control
        // is of another type. Tests that use the result directly rely on the name and type being
        // right.
        UI::Element* e = w->GetCanvas() ? w->GetCanvas()->FindChildElement(name) : 0;
        return (e && e->IsA(T::RTTI)) ? static_cast<T*>(e) : 0;
    }
    std::string Text(UI::Window* w, const char* name)
    {
        UI::TextLabel* t = this->Find<UI::TextLabel>(w, name);
        // A missing control gives a marker text instead of an empty one. Otherwise a test that
        // expects an empty text, as for the second player's name on the overview, would pass
        // without the control.
        return t ? t->GetText().Get() : "<none>";
    }
    std::string Texture(UI::Window* w, const char* name)
    {
        UI::Label* l = this->Find<UI::Label>(w, name);
        return l ? l->GetTexture().Get() : "<none>";
    }
    bool Enabled(UI::Window* w, const char* name)
    {
        UI::Element* e = this->Find<UI::Element>(w, name);
        // Reads the control's own flag, not that of its parents. A control that is not found also
        // counts as disabled, so a false result alone does not prove that the control exists.
        return e && e->GetOwnEnabled();
    }
    bool Visible(UI::Window* w, const char* name)
    {
        UI::Element* e = this->Find<UI::Element>(w, name);
        // The control's own flag again, which can be true while the whole window is hidden. The
        // evaluation table test relies on this when it checks the backgrounds behind the
        // unanswered message box.
        return e && e->GetOwnVisible();
    }
    // Hands an event straight to the window, without mouse or keyboard input, and returns whether
    // the window handled it. The sender matters for events that mean different things for
    // different controls, such as Clicked on one of the achievement pictures.
    static bool Send(UI::Window* w, const char* name, UI::Element* sender = 0)
    {
        Ptr<UI::Event> e = UI::Event::Create();
        e->SetName(name);
        if (sender)
        {
            e->SetSender(sender);
        }
        return w->HandleEvent(e.get_unsafe());
    }
    void SetHighscore(int chapter, int points)
    {
        // Only changes the stored profile value. The achievement manager sees it after the next
        // LoadHighscores.
        this->host.profile["Highscore_Chapter_" + std::to_string(chapter)] = points;
    }

    HvMetaTest::FakeHost host;
    Ptr<Graphics::ResourceManager> resources;
    Ptr<Locale::LocaleServer> locale;
    Ptr<Input2::InputServer> inputServer;
    Ptr<UI::Server> ui;
    App* app = 0;
    HvGuiTest::FakeSound* sound = 0;
    Session* session = 0;
    Ptr<Managers::TimeManager> time;
    Ptr<HvGuiManager> gui;
    Ptr<Managers::HvInputManager> input;
    Ptr<HvCampaignManager> campaign;
    Ptr<HvAchievementManager> achievements;
    Ptr<Managers::HvFreeplayManager> freeplay;
};
} // namespace

//------------------------------------------------------------------------------
//  campaign screen
//------------------------------------------------------------------------------
TEST_F(HvCampaignScreens, CampaignScreenWithOnlyTheFirstChapterOpen)
{
    // Both pictures and the map file begin with the same map name. The screen has to take the one
    // named exactly 01_first.jpg and not 01_first_old.jpg.
    this->Write("proj/export/maps/01_first.jpg", "picture");
    this->Write("proj/export/maps/01_first_old.jpg", "another");
    this->Write("proj/export/maps/01_first.xml", "a map");
    this->gui->OpenWindow(4);
    UI::HvCampaignMenu* screen = dynamic_cast<UI::HvCampaignMenu*>(this->Screen(4));
    ASSERT_TRUE(screen && screen->IsOpen());
    const char* circles[] = { "BigCircle", "Circle3", "Circle4", "Circle5", "Circle2" };
    const char* texts[] = { "0", "1", "2", "15", "16" };
    for (int i = 0; i < 5; i++)
    {
        EXPECT_EQ(texts[i], this->Text(screen, circles[i])) << circles[i];
        // The big circle shows the selected chapter, which is open. The other four show chapters
        // 2, 3, 16 and 17, all locked while only the first chapter is open.
        if (i > 0)
        {
            const vector4 c = this->Find<UI::TextLabel>(screen, circles[i])->GetColor();
            EXPECT_FLOAT_EQ(0.5f, c.x) << circles[i] << " is greyed: its chapter is locked";
        }
    }
    EXPECT_FALSE(this->Enabled(screen, "MapsUp"));
    EXPECT_FALSE(this->Enabled(screen, "MapsDown"));
    EXPECT_EQ("proj:export/maps/01_first.jpg", this->Texture(screen, "MapPicture"));
    EXPECT_EQ(std::string(this->locale->GetLocaleText("menu1").Get()), this->Text(screen, "MapDescription"));
    EXPECT_FALSE(this->Enabled(screen, "Continue")) << "no chapter save";

    // Up and Down keep the one open chapter
    for (const char* step : { "Up", "Down" })
    {
        // The event counts as handled even though the selection cannot move: with one open chapter
        // both steps wrap back to chapter 1.
        EXPECT_TRUE(Send(screen, step));
        EXPECT_EQ(1, screen->GetSelectedChapter()) << step;
        EXPECT_EQ("0", this->Text(screen, "BigCircle"));
    }
    // a picture-less chapter falls back to the layout's picture
    const std::string layoutPicture = "textures:local_eng/campaign_nomap.dds";
    this->campaign->SetLastChapter(3);
    // The manager's close request is followed by the window's own Close, so that it is closed now
    // and not at a later frame. The same window object is opened again afterwards, which is why
    // screen stays valid.
    this->gui->CloseWindow(4);
    screen->Close();
    this->gui->OpenWindow(4);
    // Steps from chapter 1 to chapter 2, whose map is map2. No picture was written for that map,
    // so the layout's picture has to replace the one that was shown for chapter 1.
    EXPECT_TRUE(Send(screen, "Down"));
    EXPECT_EQ(2, screen->GetSelectedChapter());
    EXPECT_EQ(layoutPicture, this->Texture(screen, "MapPicture"));
    EXPECT_NE(this->Texture(screen, "MapPicture"), "proj:export/maps/01_first.jpg");
}

TEST_F(HvCampaignScreens, CampaignSelectionStepsThroughOpenChaptersAndStartsOrContinues)
{
    // With chapter 4 both current and last, the screen opens on 4 and chapters 1 to 4 can be
    // selected. Circle3 then stands for the locked chapter 5 and Circle2 for the open chapter 3.
    this->campaign->SetLastChapter(4);
    this->campaign->SetCurrentChapter(4);
    this->gui->OpenWindow(4);
    UI::HvCampaignMenu* screen = dynamic_cast<UI::HvCampaignMenu*>(this->Screen(4));
    ASSERT_TRUE(screen);
    EXPECT_TRUE(this->Enabled(screen, "MapsUp")) << "the layout's state";
    EXPECT_EQ(4, screen->GetSelectedChapter());
    // chapter 5 is locked, chapters 2 and 3 open
    EXPECT_FLOAT_EQ(0.5f, this->Find<UI::TextLabel>(screen, "Circle3")->GetColor().x);
    EXPECT_FLOAT_EQ(1.0f, this->Find<UI::TextLabel>(screen, "Circle2")->GetColor().x);

    // Down goes to the next chapter and Up to the previous one, wrapping within the open chapters
    // only. From 4, Down gives 1 and not the locked 5.
    Send(screen, "Down");
    EXPECT_EQ(1, screen->GetSelectedChapter()) << "Down from the last open chapter wraps to the first";
    Send(screen, "Up");
    EXPECT_EQ(4, screen->GetSelectedChapter()) << "Up from the first wraps to the last open one";
    Send(screen, "Up");
    EXPECT_EQ(3, screen->GetSelectedChapter());
    EXPECT_EQ("2", this->Text(screen, "BigCircle"));

    // the chapter save: empty disables, written enables
    this->Write("user/Halvane/profiles/Anna/save/Chapter3.hvs", "");
    // Going from chapter 3 to 2 and back selects the chapter anew, which makes the screen look at
    // the save file again. Writing the file alone does not touch the button.
    Send(screen, "Up");
    Send(screen, "Down");
    EXPECT_FALSE(this->Enabled(screen, "Continue")) << "a chapter save of size 0";
    this->Write("user/Halvane/profiles/Anna/save/Chapter3.hvs", "<Session/>");
    Send(screen, "Up");
    Send(screen, "Down");
    EXPECT_TRUE(this->Enabled(screen, "Continue"));

    // the big circle's text is set once more on the sixth frame
    this->Find<UI::TextLabel>(screen, "BigCircle")->SetText("x");
    // The marker x must survive five frames, because the text is renewed once and not on every
    // frame. No frame has been run in this test before the loop, so the count starts here.
    for (int frame = 1; frame <= 5; frame++)
    {
        screen->OnFrame();
        EXPECT_EQ("x", this->Text(screen, "BigCircle")) << "frame " << frame;
    }
    screen->OnFrame();
    EXPECT_EQ("2", this->Text(screen, "BigCircle"));

    // TakeLog returns the entries and empties the log. The unused call drops what opening and
    // stepping have logged, so that the comparison below sees only the effects of Continue.
    TakeLog();
    Send(screen, "Continue");
    // The current chapter was set to 4 at the start, so a 3 here can only come from the selected
    // chapter.
    EXPECT_EQ(3, this->campaign->GetCurrentChapter()) << "the chapter save's chapter is current";
    EXPECT_EQ("Chapter3", std::string(this->campaign->GetCurrentChapterId().Get()));
    EXPECT_EQ(2, this->gui->dialoguePauseCountdown);
    EXPECT_EQ("play ok_button", TakeLog());
}

// A profile folder that cannot be written starts and resumes no chapter:
// the player is told and stays on the campaign screen. (The folder is a
// file here, which not even root can write into.)
TEST_F(HvCampaignScreens, AProfileFolderThatCannotBeWrittenStartsNoChapter)
{
    this->Write("user/Halvane/profiles/Anna", "not a folder\n");
    // The last chapter is 3 and the current one is 2, so the screen opens on chapter 2 with
    // chapter 1 also open to select.
    this->campaign->SetLastChapter(3);
    this->campaign->SetCurrentChapter(2);
    this->gui->OpenWindow(4);
    UI::HvCampaignMenu* screen = dynamic_cast<UI::HvCampaignMenu*>(this->Screen(4));
    ASSERT_TRUE(screen);
    // Moves the selection to chapter 1 while chapter 2 stays current. Had either event started the
    // selected chapter, the current chapter would change from 2 to 1, which the loop checks for.
    Send(screen, "Up");
    this->host.Take();
    for (const char* event : { "StartGame", "Continue" })
    {
        Send(screen, event);
        EXPECT_TRUE(screen->IsOpen()) << event;
        EXPECT_EQ(2, this->campaign->GetCurrentChapter()) << event;
        const std::vector<std::string> lines = this->host.Take();
        // Has to stop the test when nothing was reported, because the next line reads the first
        // entry.
        ASSERT_FALSE(lines.empty()) << event;
        EXPECT_NE(std::string::npos, lines[0].find("cannot be written; the chapter is not started")) << lines[0];
    }
}

TEST_F(HvCampaignScreens, MissionStatementOverTheWorldHasNoPageHint)
{
    this->campaign->SetCurrentChapterId("Chapter1");
    // the statement with the chapter's backdrop, then over the world
    for (bool backdrop : { true, false })
    {
        // The second argument decides about the backdrop. The page itself shows its hint in both
        // passes; the two passes differ only once the mission statement has opened.
        this->gui->ShowBriefing(true, backdrop, "textures:backgrounds/camp.dds");
        UI::HvBriefing* briefing = dynamic_cast<UI::HvBriefing*>(this->gui->GetSlot(HvGuiManager::Briefing));
        ASSERT_TRUE(briefing && briefing->IsOpen());
        UI::Element* hint = briefing->GetCanvas()->FindChildElement("infoText");
        UI::Element* background = briefing->GetCanvas()->FindChildElement("backGround");
        ASSERT_TRUE(hint && background);
        EXPECT_TRUE(hint->IsVisible());
        // Escape on the page: the mission statement
        briefing->GetPages().Skip();
        UI::HvWindow* statement = this->gui->GetSlot(HvGuiManager::MissionStatement);
        ASSERT_TRUE(statement && statement->IsOpen());
        // With the backdrop, both it and the hint remain under the statement. Without it, both
        // must go, so that only the statement lies over the world.
        EXPECT_EQ(backdrop, background->IsVisible()) << backdrop;
        EXPECT_EQ(backdrop, hint->IsVisible()) << backdrop;
        // the manager lets go of the window; it is closed here at once
        Ptr<UI::HvWindow> keep = briefing;
        // The keep pointer taken just before holds a reference of its own, so the window outlives
        // the manager's release and can still be closed. Closing it at once lets the second pass
        // open a briefing from the start.
        this->gui->CloseBriefing();
        keep->Close();
    }
}

TEST_F(HvCampaignScreens, CampaignScreenClosingRestoresPictureAndCircleSizes)
{
    this->Write("proj/export/maps/01_first.jpg", "picture");
    this->gui->OpenWindow(4);
    UI::HvCampaignMenu* screen = dynamic_cast<UI::HvCampaignMenu*>(this->Screen(4));
    ASSERT_TRUE(screen);
    // The size is read before anything is changed. It serves as the expected size of all five
    // circles below, which works because the layout gives them the same scale.
    const vector3 big = this->Find<UI::TextLabel>(screen, "BigCircle")->GetScale();
    // something grew the circles while the screen was open
    this->Find<UI::TextLabel>(screen, "Circle4")->SetScale(vector3(2.0f, 2.0f, 1.0f));
    this->Find<UI::TextLabel>(screen, "BigCircle")->SetScale(vector3(3.0f, 3.0f, 1.0f));
    // Closing is the step under test: it has to undo the scales of 2 and 3 set above. Opening the
    // same window again makes the result readable.
    screen->Close();
    ASSERT_FALSE(screen->IsOpen());
    this->gui->OpenWindow(4);
    ASSERT_TRUE(screen->IsOpen());
    for (const char* name : { "BigCircle", "Circle3", "Circle4", "Circle5", "Circle2" })
    {
        const vector3 s = this->Find<UI::TextLabel>(screen, name)->GetScale();
        EXPECT_NEAR(big.x, s.x, 0.001f) << name;
        EXPECT_NEAR(big.y, s.y, 0.001f) << name;
    }
    EXPECT_EQ("proj:export/maps/01_first.jpg", this->Texture(screen, "MapPicture"));
    EXPECT_FALSE(Send(screen, "NoSuchEvent")) << "unknown events are dropped";
    TakeLog();
    Send(screen, "Exit");
    EXPECT_EQ("play ok_button", TakeLog());
}

//------------------------------------------------------------------------------
//  chapter score screen
//------------------------------------------------------------------------------
TEST_F(HvCampaignScreens, ScoreScreenShowsPagesTotalAndTwoSilverMedalsFor150Points)
{
    // A reference to the manager's own record, so these assignments are what the screen reads when
    // it opens. Index 1 is the second player, whose 6 losses out of 10 units are the 60 percent
    // entered below.
    HvMapStatistics& s = this->achievements->GetStatistics();
    s.unitsEnteredTotal[1] = 10;
    s.unitsLostTotal[1] = 6;
    s.attackUnitPercent = 60;
    s.attackBuildingPercent = 40;
    s.attackPoints = 50;
    s.defencePoints = 50;
    s.balancePoints = 50;
    s.playerMoney[0] = 3000;
    s.playerMoney[1] = 2000;
    s.referenceRounds = 20;
    s.roundsPlayed = 12;
    // The medals are derived from this total and not from the record: 150 gives two silver ones.
    // It equals the three page scores of 50 set above, which keeps the total text and the medals
    // consistent.
    this->achievements->SetMedalOfTotal(150);
    this->campaign->SetCurrentChapterId("Chapter4");

    // In a campaign session a win of player 1 leads to the score screen, window 9. A win of player
    // 2 leads to the unit table, window 10, which the evaluation table test covers.
    this->gui->ShowEvaluation(1);
    UI::HvStatisticsMenu* screen = dynamic_cast<UI::HvStatisticsMenu*>(this->Screen(9));
    ASSERT_TRUE(screen && screen->IsOpen());
    EXPECT_EQ(9, this->gui->GetCurrentScreenId());
    EXPECT_EQ("10", this->Text(screen, "valueUnitsTotal"));
    EXPECT_EQ("6", this->Text(screen, "valueDestroyedUnits"));
    // The money of both players is added: 3000 + 2000 = 5000.
    EXPECT_EQ("5000", this->Text(screen, "valueMoneyTotal"));
    EXPECT_EQ("12", this->Text(screen, "valueNeededRounds"));
    EXPECT_EQ(std::string(UI::HvStatisticsMenu::Separator) + "\n= 60% gives 60 points (of 100)",
              this->Text(screen, "attackUnitCalculation"));
    EXPECT_EQ("50 points", this->Text(screen, "valueAttackTotal"));
    EXPECT_EQ("Total points:\n150", this->Text(screen, "totalPoints"));
    // BigCircle is the first medal, BigCircle1 the second and BigCircle2 the third, so two silver
    // medals leave the last one empty.
    EXPECT_EQ(HvMenuScores::MedalSilver, this->Texture(screen, "BigCircle"));
    EXPECT_EQ(HvMenuScores::MedalSilver, this->Texture(screen, "BigCircle1"));
    EXPECT_EQ(HvMenuScores::MedalNone, this->Texture(screen, "BigCircle2"));

    // "MoreInfo", the table's "Ok": the same values and medals again
    TakeLog();
    Send(screen, "MoreInfo");
    EXPECT_EQ("play ok_button", TakeLog());
    UI::HvStatInfoMenu* table = dynamic_cast<UI::HvStatInfoMenu*>(this->Screen(10));
    ASSERT_TRUE(table && table->IsOpen());
    // The score screen does not close inside the event; it only closes once its next frame runs.
    // The table, which is already open by then, needs a frame of its own to be shown.
    screen->OnFrame();
    EXPECT_FALSE(screen->IsOpen()) << "closed at its next frame";
    table->OnFrame();
    EXPECT_TRUE(table->IsShown());
    // The way back follows the same pattern: Ok is sent first and the table closes at its next
    // frame, after which the score screen is open again with its values filled in.
    Send(table, "Ok");
    table->OnFrame();
    EXPECT_FALSE(table->IsOpen());
    ASSERT_TRUE(screen->IsOpen());
    EXPECT_EQ(HvMenuScores::MedalSilver, this->Texture(screen, "BigCircle1"));
    EXPECT_EQ("Total points:\n150", this->Text(screen, "totalPoints"));

    // "Ok" advances the campaign and returns to the campaign screen
    this->campaign->SetCurrentChapter(4);
    // Winning the last open chapter is the case that opens a new one, so both the current and the
    // last chapter are expected to move from 4 to 5.
    this->campaign->SetLastChapter(4);
    this->sound->playing.insert("bgm_evaluation_pos");
    TakeLog();
    Send(screen, "Ok");
    // The window number has to be set before the state is requested, so that the main screen knows
    // where to open. Here the music stops before the button sound; the evaluation table has these
    // two the other way round.
    EXPECT_EQ("stop bgm_evaluation_pos, play ok_button, main screen window 4, state MainScreen", TakeLog());
    EXPECT_EQ(5, this->campaign->GetCurrentChapter());
    EXPECT_EQ(5, this->campaign->GetLastChapter());
    screen->OnFrame();
    EXPECT_FALSE(screen->IsOpen());
}

TEST_F(HvCampaignScreens, ScoreScreenSpecialMissionAndNoMedals)
{
    // A total of 0 gives no medals. The record is left at its zero defaults, so the unit
    // calculations have no percentage to show and consist of the separator and a line break only.
    this->achievements->SetMedalOfTotal(0);
    this->campaign->SetCurrentChapterId("Chapter10");
    this->gui->OpenWindow(9);
    UI::HvWindow* screen = this->Screen(9);
    ASSERT_TRUE(screen && screen->IsOpen());
    const std::string separatorOnly = std::string(UI::HvStatisticsMenu::Separator) + "\n";
    EXPECT_EQ(separatorOnly, this->Text(screen, "attackUnitCalculation"));
    EXPECT_EQ(separatorOnly, this->Text(screen, "defenceUnitCalculation"));
    const std::string special = std::string(UI::HvStatisticsMenu::Separator) + "\n " +
                                this->locale->GetLocaleText("special_mission").Get();
    // For this chapter the building calculations carry the special mission text in place of a
    // result, on the attack page as well as on the defence page.
    EXPECT_EQ(special, this->Text(screen, "attackBuildingCalculation"));
    EXPECT_EQ(special, this->Text(screen, "defenceBuildingCalculation"));
    EXPECT_NEAR(0.847f, this->Find<UI::TextLabel>(screen, "attackBuildingCalculation")->GetColor().y, 0.001f);
    EXPECT_NE(separatorOnly, this->Text(screen, "balanceMoneyCalculation")) << "the balance page has no special case";
    for (const char* medal : { "BigCircle", "BigCircle1", "BigCircle2" })
    {
        EXPECT_EQ(HvMenuScores::MedalNone, this->Texture(screen, medal)) << medal;
    }
    EXPECT_FALSE(Send(screen, "ok")) << "a name in other letter case is dropped";
    EXPECT_TRUE(screen->IsOpen());
}

/// the screens on the game's smallest display
class HvCampaignScreensAt1024 : public HvCampaignScreens
{
protected:
    HvCampaignScreensAt1024()
    {
        // Set in the constructor because googletest runs it before SetUp, where the base fixture
        // starts the display. A value set in a test body would come too late.
        this->displayWidth = 1024;
        this->displayHeight = 768;
    }
};

// The special-mission line is wider than its label in both languages: it
// wraps inside the label, below the separator, instead of running past
// its right edge.
TEST_F(HvCampaignScreensAt1024, TheSpecialMissionLineWrapsInsideItsLabel)
{
    for (const char* column : { "TextEn", "TextDe" })
    {
        // Language flag and locale column are switched together, since one of them picks the
        // localised textures and the other the texts. Both have to be in place before the window
        // opens.
        this->app->english = (std::string("TextEn") == column);
        this->OpenLocale(column);
        this->campaign->SetCurrentChapterId("Chapter10");
        this->gui->OpenWindow(9);
        UI::HvWindow* screen = this->Screen(9);
        ASSERT_TRUE(screen && screen->IsOpen()) << column;
        UI::TextLabel* line = this->Find<UI::TextLabel>(screen, "attackBuildingCalculation");
        ASSERT_NE(nullptr, line);
        ASSERT_TRUE(line->GetTextRenderer().GetMultiLine());
        const rectangle& r = line->GetScreenRect();
        // Checks the condition that the test rests on: measured on one line, the text is wider
        // than its label. If a shorter translation ever made it fit, the checks below would prove
        // nothing about wrapping.
        EXPECT_GT(line->GetTextExtent(false, 0, -1).x, r.vmax.x - r.vmin.x) << column;
        const vector2 wrapped = line->GetTextExtent(true, 0, -1);
        // The rectangle is given in parts of the display, so 3 / 1024, about 0.003, allows three
        // pixels of width on this display.
        EXPECT_LE(wrapped.x, r.vmax.x - r.vmin.x + 3.0f / 1024.0f) << column;
        EXPECT_LE(wrapped.y, r.vmax.y - r.vmin.y) << column;
        EXPECT_TRUE(line->GetTextRenderer().GetWordBreak()) << column;
        // Closed so that the next language opens the screen anew and fetches its texts from the
        // new locale server.
        screen->Close();
    }
}

//------------------------------------------------------------------------------
//  achievements screen
//------------------------------------------------------------------------------
TEST_F(HvCampaignScreens, AchievementsFromTheHighScores)
{
    // The points are the high scores of chapters 1 to 17. Entries left out of the braces are zero,
    // so { 150 } means a score in the first chapter only. The control names count from 0, so map0
    // belongs to chapter 1 and map16 to chapter 17.
    struct Case
    {
        const char* what;
        int points[17];
        const char* rank;
        const char* map0Medals[3];
        bool map0Achieved;
    };
    const Case cases[] = {
        { "no high score", {}, "noRank", { HvMenuScores::MedalNone, HvMenuScores::MedalNone, HvMenuScores::MedalNone },
          false },
        { "one chapter at 150", { 150 }, "Private",
          { HvMenuScores::MedalSilver, HvMenuScores::MedalSilver, HvMenuScores::MedalNone }, false },
        { "all at 267",
          { 267, 267, 267, 267, 267, 267, 267, 267, 267, 267, 267, 267, 267, 267, 267, 267, 267 }, "General",
          { HvMenuScores::MedalGold, HvMenuScores::MedalGold, HvMenuScores::MedalGold }, true },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Writes all 17 scores in every pass, zeros included, so that no score of the previous
        // case is left in the profile.
        for (int n = 1; n <= 17; n++)
        {
            this->SetHighscore(n, c.points[n - 1]);
        }
        this->achievements->LoadHighscores();
        this->gui->OpenWindow(24);
        UI::HvAchievementMenu* screen = dynamic_cast<UI::HvAchievementMenu*>(this->Screen(24));
        ASSERT_TRUE(screen && screen->IsOpen());
        EXPECT_EQ(std::string(this->locale->GetLocaleText(c.rank).Get()), this->Text(screen, "rank"));
        for (int k = 0; k < 3; k++)
        {
            const std::string medal = "map0_medal" + std::to_string(k + 1);
            EXPECT_EQ(c.map0Medals[k], this->Texture(screen, medal.c_str())) << medal;
        }
        // Two silver medals are not enough for an achievement: the 150 points case still shows the
        // placeholder picture, which is disabled. Only the three gold medals at 267 points bring
        // the map's own picture and let it be clicked.
        EXPECT_EQ(c.map0Achieved ? "textures:gui/achievement_map0.dds" : "textures:gui/icon_noachievement.dds",
                  this->Texture(screen, "map0_pic"));
        EXPECT_EQ(c.map0Achieved, this->Enabled(screen, "map0_pic"));
        EXPECT_EQ(c.map0Achieved ? HvMenuScores::MedalGold : HvMenuScores::MedalNone,
                  this->Texture(screen, "map16_medal3"));
        EXPECT_EQ(std::string(this->locale->GetLocaleTextArgs("mapNum{0:i}", { Locale::Arg(16) }).Get()),
                  this->Text(screen, "map16"));
        screen->Close();
    }

    // the big picture of an achieved map, and the way back
    this->gui->OpenWindow(24);
    UI::HvWindow* screen = this->Screen(24);
    ASSERT_TRUE(screen->IsOpen());
    EXPECT_FALSE(this->Visible(screen, "BigPicture"));
    // The sender tells the screen which picture was clicked. Map 3 can be opened because the
    // scores of the last case, 267 in all chapters, are still loaded.
    Send(screen, "Clicked", this->Find<UI::Element>(screen, "map3_pic"));
    EXPECT_TRUE(this->Visible(screen, "BigPicture"));
    EXPECT_EQ("textures:gui/achievement_map3.dds", this->Texture(screen, "BigPicture"));
    EXPECT_FALSE(this->Visible(screen, "Ok"));
    EXPECT_FALSE(this->Enabled(screen, "map0_pic")) << "pictures cannot be clicked meanwhile";
    EXPECT_FALSE(this->Find<UI::TextLabel>(screen, "rank")->GetTooltipEnabled());
    // Closing the big picture has to give back everything that opening it took away: the Ok
    // button, the clickable pictures and the tooltips. If one were forgotten, the screen would
    // stay partly dead.
    Send(screen, "HidePic");
    EXPECT_FALSE(this->Visible(screen, "BigPicture"));
    EXPECT_TRUE(this->Visible(screen, "Ok"));
    EXPECT_TRUE(this->Enabled(screen, "map0_pic"));
    EXPECT_TRUE(this->Find<UI::TextLabel>(screen, "rank")->GetTooltipEnabled());
}

TEST_F(HvCampaignScreens, AchievementPagesSwitchAndReopenOnTheFirst)
{
    this->gui->OpenWindow(24);
    UI::HvAchievementMenu* screen = dynamic_cast<UI::HvAchievementMenu*>(this->Screen(24));
    ASSERT_TRUE(screen);
    // The first page ends with map8 and the second begins with map9, so these two neighbours show
    // where the split lies.
    EXPECT_TRUE(this->Visible(screen, "map8_medal1"));
    EXPECT_FALSE(this->Visible(screen, "map9_medal1"));
    EXPECT_TRUE(this->Enabled(screen, "Next"));
    EXPECT_FALSE(this->Enabled(screen, "Prev"));
    Send(screen, "Next");
    EXPECT_FALSE(this->Visible(screen, "map8"));
    EXPECT_TRUE(this->Visible(screen, "map9_pic"));
    EXPECT_FALSE(this->Enabled(screen, "Next"));
    EXPECT_TRUE(this->Enabled(screen, "Prev"));
    Send(screen, "Prev");
    EXPECT_TRUE(screen->IsFirstPage());
    EXPECT_TRUE(this->Visible(screen, "map0"));
    // Leaves the second page showing before the close. Otherwise the check after reopening could
    // not tell a reset from a page that never changed.
    Send(screen, "Next");
    screen->Close();
    this->gui->OpenWindow(24);
    EXPECT_TRUE(screen->IsFirstPage());
    EXPECT_TRUE(this->Visible(screen, "map0_medal2"));
    TakeLog();
    Send(screen, "Ok");
    EXPECT_EQ("play ok_button", TakeLog());
}

//------------------------------------------------------------------------------
//  unit statistics table
//------------------------------------------------------------------------------
TEST_F(HvCampaignScreens, EvaluationTableWaitsForTheAnswerThenLeadsToTheMenus)
{
    // Session type and menus together decide where Ok leads: freeplay to window 8, campaign to
    // window 4, and without menus to the state Exit with no window chosen at all.
    struct Case
    {
        const char* session;
        bool menus;
        const char* log;
    };
    const Case cases[] = {
        { "Freeplay", true, "play ok_button, stop bgm_evaluation_pos, main screen window 8, state MainScreen" },
        { "Campaign", true, "play ok_button, stop bgm_evaluation_pos, main screen window 4, state MainScreen" },
        { "Freeplay", false, "play ok_button, stop bgm_evaluation_pos, state Exit" },
    };
    // The record is filled once and serves all cases. Of 3 units that entered 1 was lost, which
    // leaves 2 alive, and the totals 3 - 1 = 2 agree with that row.
    HvMatchStatistics& s = this->achievements->GetStatistics();
    s.units[4][1] = { 3, 1, 2 };
    s.unitsEnteredTotal[1] = 3;
    s.unitsLostTotal[1] = 1;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.session) + (c.menus ? " with menus" : " without menus"));
        this->session->type = c.session;
        this->app->menus = c.menus;
        // Zero stands for an unanswered box. It has to be reset in every pass, because the
        // previous one leaves the answer at 1 and the table would then show itself too early.
        this->gui->messageBoxAnswer = 0;
        // a campaign match won by player 2 shows the table too
        this->gui->ShowEvaluation(2);
        UI::HvStatInfoMenu* table = dynamic_cast<UI::HvStatInfoMenu*>(this->Screen(10));
        ASSERT_TRUE(table && table->IsOpen());
        EXPECT_TRUE(table->IsEvaluationMode());
        EXPECT_FALSE(table->IsVisible());
        EXPECT_TRUE(this->Visible(table, "campaignBackground")) << "the screen's own background";
        EXPECT_FALSE(this->Visible(table, "overviewBackground"));
        EXPECT_EQ("2", this->Text(table, "valueNumPanzer2"));
        EXPECT_EQ("2", this->Text(table, "valueNumBuiltPanzer2"));
        EXPECT_EQ("1", this->Text(table, "valueNumDestroyedPanzer2"));
        EXPECT_EQ("0", this->Text(table, "valueNumSoldiers1"));
        EXPECT_EQ("2", this->Text(table, "numUnitsPlayer2"));
        // Two frames without an answer show that the table waits for the answer and not for a
        // number of frames. It is open all the time and only hidden, so its values are already
        // filled in.
        table->OnFrame();
        table->OnFrame();
        EXPECT_FALSE(table->IsVisible()) << "hidden while the end-of-match box is unanswered";
        this->gui->messageBoxAnswer = 1;
        table->OnFrame();
        EXPECT_TRUE(table->IsVisible());
        this->sound->playing.insert("bgm_evaluation_pos");
        TakeLog();
        Send(table, "Ok");
        EXPECT_EQ(c.log, TakeLog());
        // Evaluation mode must not outlast the closing, or a table opened later from the score
        // screen would wait for a message box again.
        table->Close();
        EXPECT_FALSE(table->IsEvaluationMode()) << "Close leaves evaluation mode";
    }
}

TEST_F(HvCampaignScreens, OverviewPausesTheMatchAndBlocksTheMapUntilClosed)
{
    // The name is given in Latin-1, where the single byte F6 is the umlaut. The control has to
    // receive the two bytes C3 B6 instead, which the text check below compares.
    this->freeplay->SetPlayer1Name("J\xF6rg");
    this->freeplay->SetPlayer2Name("");
    // A clock made for this test and attached to the time manager, so that the pause of the match
    // can be seen from outside.
    Ptr<Game::TimeSource> clock = Game::TimeSource::Create();
    this->time->AttachTimeSource(clock.get_unsafe());
    this->gui->ToggleOverview();
    UI::HvOverview* overview = dynamic_cast<UI::HvOverview*>(this->gui->GetSlot(HvGuiManager::Overview));
    ASSERT_TRUE(overview && overview->IsOpen());
    EXPECT_TRUE(overview->IsModal());
    EXPECT_TRUE(clock->IsPaused());
    EXPECT_TRUE(this->input->inputBlocked);
    EXPECT_EQ("J\xC3\xB6rg", this->Text(overview, "player1")) << "names reach the control as UTF-8";
    EXPECT_EQ("", this->Text(overview, "player2"));
    EXPECT_FALSE(this->Visible(overview, "campaignBackground"));
    EXPECT_EQ(72, overview->Table().Labels().Size());
    // A count of 72 alone would not show a name that the layout lacks. Each entry must also hold a
    // control that was found.
    for (int i = 0; i < overview->Table().Labels().Size(); i++)
    {
        EXPECT_TRUE(overview->Table().Labels()[i].isvalid()) << "label " << i << " is in the layout";
    }
    // a second opening changes nothing, not even the numbers
    this->achievements->GetStatistics().unitsEnteredTotal[0] = 7;
    // The window is already open, so this call must neither refill the table nor pause a second
    // time. The total changed to 7 above would show if it did, and a doubled pause would leave the
    // clock standing after the one close below.
    overview->Open();
    EXPECT_EQ("0", this->Text(overview, "numUnitsPlayer1"));

    Send(overview, "Ok");
    // The overview closes at its next frame and not within the event. Only then are the clock and
    // the map input released, so the checks have to come after this call.
    overview->OnFrame();
    EXPECT_FALSE(overview->IsOpen());
    EXPECT_FALSE(clock->IsPaused());
    EXPECT_FALSE(this->input->inputBlocked);
    this->time->RemoveTimeSource(clock.get_unsafe());
}

TEST_F(HvCampaignScreens, GermanTextsReachTheControlsAsUtf8)
{
    this->app->english = false;
    this->OpenLocale("TextDe");
    this->gui->OpenWindow(9);
    UI::HvWindow* score = this->Screen(9);
    ASSERT_TRUE(score && score->IsOpen());
    // "Überlebt", "Eigene Gebäude"
    EXPECT_EQ("\xC3\x9C" "berlebt", this->Text(score, "savedUnits"));
    // The literal in the check above is split in two because a hex escape takes in all hex digits
    // that follow, and the b and e of the word would be read as part of it. Here the u ends the
    // escape, so no split is needed.
    EXPECT_EQ("Eigene Geb\xC3\xA4ude", this->Text(score, "buildingsTotal2"));
    EXPECT_EQ("textures:local_ger/btn_moreinfo.dds", std::string(this->Find<UI::Button>(score, "MoreInfo")
                                                                     ->GetTexture()
                                                                     .Get()));
    this->gui->OpenWindow(18);
    UI::HvWindow* overview = this->Screen(18);
    ASSERT_TRUE(overview && overview->IsOpen());
    // "Hüpfer", the transporter's one German name
    EXPECT_EQ("H\xC3\xBC" "pfer", this->Text(overview, "transporter"));
}

}  // namespace hvcampaignscreens_test
