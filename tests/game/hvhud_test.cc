//------------------------------------------------------------------------------
//  hvhud_test.cc
//  The head-up windows on their stock layouts in a real UI server: the task
//  bar, the round counter and the small notices, the in-game menu and
//  options, the minimap (window, geometry and drawing into memory).
//------------------------------------------------------------------------------
#include "tests/game/hvguifixture.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "framework/graphics/resourcemanager.h"
#include "framework/input2/inputserver.h"
#include "framework/loader/userprofile.h"
#include "framework/locale/localeserver.h"
#include "framework/message/entitymessages.h"
#include "framework/ui/button.h"
#include "framework/ui/canvas.h"
#include "framework/ui/checkbutton.h"
#include "framework/ui/event.h"
#include "framework/ui/guilayer.h"
#include "framework/ui/server.h"
#include "framework/ui/textlabel.h"
#include "game/entities/hvbuilding.h"
#include "game/entities/hvunit.h"
#include "game/services/hvmanagerservices.h"
#include "game/services/hvshellservices.h"
#include "game/ui/hvingamemenu.h"
#include "game/ui/hvminimap.h"
#include "game/ui/hvoverhead.h"
#include "game/ui/hvsmallwindows.h"
#include "game/ui/hvtaskbar.h"
#include "support/scenefixture.h"
#include "support/testpaths.h"

using namespace HvGuiTest;
using Managers::HvGuiManager;

namespace HvHudTest
{
/// a settings file of its own, as the current user profile
class TempProfile : public Loader::UserProfile
{
    FoundationDeclareClass(TempProfile);
public:
    // Makes the base's OpenFile callable with a path of the test's choosing, so that each test
    // works on a settings file in its own directory.
    bool OpenAt(const std::string& path) { return this->OpenFile(path.c_str()); }
};

/// the strategy camera: answers the value query, writes down what it is told
class HudCamera : public Message::Port
{
    FoundationDeclareClass(HudCamera);
public:
    void SetupAcceptedMessages() override
    {
        // These ids are the ones HandleMessage sorts out. Its last branch has no test of its own
        // and writes "lock", so an id added here without a branch there would turn up in the log
        // as a camera lock.
        this->RegisterMessage(Message::HvCameraValues::Id);
        this->RegisterMessage(Message::HvSetCameraCoi::Id);
        this->RegisterMessage(Message::HvRotateCamera::Id);
        this->RegisterMessage(Message::HvResetCamRotation::Id);
        this->RegisterMessage(Message::HvLockCamera::Id);
        Message::Port::SetupAcceptedMessages();
    }
    void HandleMessage(Message::Msg* msg) override
    {
        char buf[64];
        // The query is answered in the message itself and returns before the log line. The tests
        // compare the whole log text, such as "coi 0 0", so a logged query would break them; it is
        // counted in queries instead.
        if (msg->CheckId(Message::HvCameraValues::Id))
        {
            auto* v = static_cast<Message::HvCameraValues*>(msg);
            v->centre = this->centre;
            v->distance = this->distance;
            v->minDistance = 20.0f;
            this->queries++;
            return;
        }
        if (msg->CheckId(Message::HvSetCameraCoi::Id))
        {
            const vector3 c = static_cast<Message::HvSetCameraCoi*>(msg)->centre;
            // %g drops trailing zeros, so a centre at the origin reads "coi 0 0" and a turn reads
            // "rotate -45". The height y is left out.
            snprintf(buf, sizeof(buf), "coi %g %g", c.x, c.z);
        }
        else if (msg->CheckId(Message::HvRotateCamera::Id))
        {
            const float a = static_cast<Message::HvRotateCamera*>(msg)->angle;
            // The angles add up without wrapping: four turns of -45 give -180, and only turns the
            // other way or a reset bring the sum back to 0.
            this->yaw += a;
            snprintf(buf, sizeof(buf), "rotate %g", a);
        }
        else if (msg->CheckId(Message::HvResetCamRotation::Id))
        {
            this->yaw = 0.0f;
            snprintf(buf, sizeof(buf), "reset rotation");
        }
        else
        {
            snprintf(buf, sizeof(buf), "lock");
        }
        Log.push_back(buf);
    }
    vector3 centre;
    float distance = 45.0f;
    float yaw = 0.0f;
    int queries = 0;
};

/// the session with a current player and turns the test sets
class HudSession : public FakeSession
{
public:
    int GetCurrentPlayer() const override { return this->current; }
    int GetNumTurns() const override { return this->turns; }
    // Players count from 1 here, while the task bar's SetPlayer and UpdateMoney take an index from
    // 0.
    int current = 1;
    // The round counter test reads this start value as the text "3".
    int turns = 3;
};

/// the command manager's move state and the switches the options set
class HudCommands : public FakeCommands
{
public:
    Game::HvUnit* GetSelectedUnit() override { return this->selected; }
    bool IsExecutingMove() const override { return this->moving; }
    void SetBlitzMove(bool on) override { Log.push_back(on ? "blitz on" : "blitz off"); }
    bool IsBringingReinforcement() const override { return this->reinforcing; }
    Game::HvUnit* selected = 0;
    bool moving = false;
    bool reinforcing = false;
};

/// the sound manager's volumes: the stored category volume and the audio level apart
class HudVolumes : public HvSoundShellServices
{
public:
    // c indexes arrays of two without a range check, so only categories 0 and 1 may be passed.
    void ActivateSubsystemWithVolume(int c, float v) override { this->stored[c] = this->level[c] = v; }
    float GetVolume(int c) const override { return this->stored[c]; }
    float GetMasterVolume(int c) const override { return this->level[c]; }
    // Moves the audio level alone, where SetVolume moves both. The difference lets the options
    // tests check what is heard apart from what is kept.
    void SetMasterVolume(int c, float v) override { this->level[c] = v; }
    void SetVolume(int c, float v) override { this->stored[c] = this->level[c] = v; }
    void StopExamples() override {}
    // Index 1 is what the options tests treat as music and index 0 as effects; both start at full
    // volume.
    float stored[2] = { 1.0f, 1.0f };
    float level[2] = { 1.0f, 1.0f };
};

// Answers the shell's questions with fixed values and records restarts. Both restart calls log
// themselves first, then copy the refusal into why and report success only if it is empty, so one
// field lets a test switch between a restart and a refusal.
class HudShell : public HvShellServices
{
public:
    int GetTurnNumber(bool) const override { return 1; }
    int GetOccupationPoints(const zString&) const override { return -1; }
    HvMatchStatistics* GetMatchStatistics() override { return 0; }
    bool RestartChapter(zString& why) override
    {
        Log.push_back("restart chapter");
        why = this->refusal;
        return this->refusal.IsEmpty();
    }
    bool RestartFreeplayMap(zString& why) override
    {
        Log.push_back("restart map");
        why = this->refusal;
        return this->refusal.IsEmpty();
    }
    /// a restart refused with this reason; empty: restarted
    zString refusal;
};

/// an app that knows the "MainScreen" state
class HudApp : public FakeApp
{
public:
    void SetGamePhase(int p) override { this->phase = p; }
    // With withMenus off not even "MainScreen" is known, which is the case in which quitting the
    // match must request the state "Exit" instead.
    bool HasStateHandler(const zString& name) const override { return this->withMenus && name == "MainScreen"; }
    void SetMainScreenWindow(int id) override { Log.push_back("main screen window " + std::to_string(id)); }
    void RequestState(const zString& name) override { Log.push_back(std::string("state ") + name.Get()); }
    bool withMenus = true;
};

/// a map of w x h tiles 8 apart with origin (0, 0) and units and buildings placed by the test
class HudMap : public UI::HvMinimap::MapView
{
public:
    // Both lists get one slot per tile, indexed row * width + column. A slot without an entity
    // stays a null pointer.
    HudMap(int w, int h) : width(w), height(h), units(w * h), buildings(w * h) {}
    int GetMapWidth() const override { return this->width; }
    int GetMapHeight() const override { return this->height; }
    float GetOriginX() const override { return 0.0f; }
    float GetOriginZ() const override { return 0.0f; }
    // get_unsafe passes on the null pointer of an empty tile, where get would assert.
    Game::HvUnit* GetUnit(int t) const override { return this->units[t].get_unsafe(); }
    Game::HvBuilding* GetBuilding(int t) const override { return this->buildings[t].get_unsafe(); }
    vector3 TileIndexToPosition(int t) const override
    {
        // The remainder is the column and the quotient the row: on a map 20 wide, tile 21 is
        // column 1, row 1 and lies at (8, 0, 8), while tile 5 lies at (40, 0, 0).
        return vector3(float(t % this->width) * 8.0f, 0.0f, float(t / this->width) * 8.0f);
    }
    bool IsGridVisible() const override { return this->grid; }
    void SetGridVisible(bool v) override { this->grid = v; }
    void HideCursor(bool hide) override { Log.push_back(hide ? "cursor hidden" : "cursor shown"); }
    void HideGridOverlay(bool hide) override { Log.push_back(hide ? "grid hidden" : "grid restored"); }

    // The slot in units holds the reference; the returned raw pointer is good only as long as that
    // slot keeps the unit.
    Game::HvUnit* AddUnit(int tile, int owner, int marker)
    {
        Ptr<Game::HvUnit> u = Game::HvUnit::Create();
        u->SetInt(Game::HvUnit::Owner, owner);
        u->SetMarkerState(marker);
        this->MoveUnit(u.get_unsafe(), this->TileIndexToPosition(tile));
        this->units[tile] = u;
        return u.get_unsafe();
    }
    // Changes the transform only. The unit stays in the slot of the tile it was added to, just as
    // a unit under way is drawn away from the tile it is listed on; the trail test depends on
    // this.
    void MoveUnit(Game::HvUnit* u, const vector3& p)
    {
        matrix44 m;
        m.set_translation(p);
        u->SetTransform(m);
    }
    // The letter decides the icon on the minimap: the icon test expects a city for "A", a base for
    // "B" and a headquarters for "C", with owner 2 in red, 1 in blue and 0 neutral.
    void AddBuilding(int tile, const char* letter, int owner)
    {
        Ptr<Game::HvBuilding> b = Game::HvBuilding::Create();
        b->SetString(Game::HvBuilding::BuildingId, letter);
        b->SetInt(5, owner);
        matrix44 m;
        m.set_translation(this->TileIndexToPosition(tile));
        b->SetTransform(m);
        this->buildings[tile] = b;
    }

    int width;
    int height;
    std::vector<Ptr<Game::HvUnit>> units;
    std::vector<Ptr<Game::HvBuilding>> buildings;
    bool grid = true;
};

// Seconds that pass per window frame, not a running time: every OnFrame of a timed window uses up
// this much, and 0.0 makes GUI time stand still as in a pause. It is a global because the clock is
// handed over as a plain function; SetUp puts it back to 0.
double GuiDt = 0.0;
double
GuiClock()
{
    return GuiDt;
}
} // namespace HvHudTest

// These stand outside the namespace and therefore name the classes in full. Each one completes a
// FoundationDeclareClass above, which Create() needs.
FoundationImplementClass(HvHudTest::TempProfile, Loader::UserProfile);
FoundationImplementClass(HvHudTest::HudCamera, Message::Port);

using namespace HvHudTest;

//------------------------------------------------------------------------------
class HvHud : public TestSupport::SceneFixture
{
protected:
    // Builds from the bottom up: resources, input, UI and locale servers, then the fakes, then the
    // camera, and the GUI manager last. TearDown takes them down in roughly the opposite order, so
    // a new part has to be placed in both.
    void SetUp() override
    {
        TestSupport::SceneFixture::SetUp();
        // If the base could not set up the scene, nothing here may start. The ui pointer then
        // stays null, and TearDown takes that as the sign that there is nothing to undo.
        if (this->IsSkipped() || this->HasFatalFailure())
        {
            return;
        }
        // Log is shared by all tests, so what the one before left behind goes first. The second
        // clear at the end drops whatever the set-up itself wrote.
        Log.clear();
        this->fs->SetAssign("gfxlib", "export:gfxlib");
        this->resources = Graphics::ResourceManager::Create();
        this->resources->Open();
        this->input = Input2::InputServer::Create();
        this->input->Open();
        this->ui = UI::Server::Create();
        this->ui->Open();
        this->ui->SetTime(0.0);
        this->locale = Locale::LocaleServer::Create();
        this->locale->Open();
        // The column is read here, so a derived fixture has to choose its language in the
        // constructor; setting it after SetUp has no effect.
        this->locale->AddLocaleTable("export:data/tables/locale.xml", this->column);
        UI::HvMoveableWindow::SetGuiClock(GuiClock);
        GuiDt = 0.0;
        // The fixture owns the fakes through raw pointers, and TearDown deletes them in exactly
        // the reverse order.
        this->app = new HudApp;
        this->session = new HudSession;
        this->sound = new FakeSound;
        this->commands = new HudCommands;
        this->map = new FakeMap;
        this->volumes = new HudVolumes;
        this->shell = new HudShell;
        this->inputManager = Managers::HvInputManager::Create();
        // The camera is a bare entity with the recording port on its dispatcher. Messages to the
        // input manager's active camera end up in HudCamera, whose yaw and log the tests read.
        this->camera = Game::Entity::Create();
        this->cameraPort = HudCamera::Create();
        this->camera->GetDispatcher()->AttachPort(this->cameraPort.get_unsafe());
        this->inputManager->SetActiveCamera(this->camera.get_unsafe());
        this->gui = HvGuiManager::Create();
        Log.clear();
    }
    void TearDown() override
    {
        // ui is null when SetUp returned early; then only the base's part is taken down.
        if (this->ui.isvalid())
        {
            // The manager goes while the profile, the map view and the fakes are still there,
            // because a round counter or minimap writes its place to the current profile when it
            // closes.
            this->gui = 0;
            UI::HvMinimap::SetMapView(0);
            // The current profile is a static pointer, so it is withdrawn before the profile is
            // closed and released.
            Loader::UserProfile::SetCurrent(0);
            if (this->profile.isvalid())
            {
                this->profile->Close();
                this->profile = 0;
            }
            // The port is detached and the active camera cleared while both objects still exist;
            // only then are the references dropped.
            this->camera->GetDispatcher()->RemovePort(this->cameraPort.get_unsafe());
            this->inputManager->SetActiveCamera(0);
            this->inputManager = 0;
            this->camera = 0;
            delete this->shell;
            delete this->volumes;
            delete this->map;
            delete this->commands;
            delete this->sound;
            delete this->session;
            delete this->app;
            UI::HvMoveableWindow::SetGuiClock(0);
            this->locale->Close();
            this->locale = 0;
            this->ui->Close();
            this->ui = 0;
            this->input->Close();
            this->input = 0;
            this->resources->Close();
            this->resources = 0;
        }
        TestSupport::SceneFixture::TearDown();
    }

    // Sends a named event as a button press would and passes on the window's answer. The tests
    // read that answer: an event the window does not know gives false.
    static bool Send(UI::Window* w, const char* name)
    {
        Ptr<UI::Event> e = UI::Event::Create();
        e->SetName(name);
        return w->HandleEvent(e.get_unsafe());
    }
    template <class T>
    static T* Child(UI::Window* w, const char* name)
    {
        // Null comes back in three cases: the window has no canvas yet, no element has the name,
        // or the element is of another type. IsA also accepts derived classes, so asking for a
        // Label can find a more special element.
        UI::Element* e = w->GetCanvas() ? w->GetCanvas()->FindChildElement(name) : 0;
        return (e && e->IsA(T::RTTI)) ? static_cast<T*>(e) : 0;
    }
    static std::string Text(UI::Window* w, const char* name)
    {
        UI::TextLabel* t = Child<UI::TextLabel>(w, name);
        // The placeholder sets a missing label apart from one with empty text, so a failed
        // comparison shows which of the two it was.
        return t ? t->GetText().Get() : "<none>";
    }
    /// a user profile whose settings file holds the text
    void UseProfile(const std::string& settings)
    {
        const std::string path = this->Path("profile.xml");
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before OpenAt reads the file.
        std::ofstream(path) << settings;
        this->profile = TempProfile::Create();
        // A failed ASSERT returns from this helper only, leaving the current profile unset; the
        // calling test goes on.
        ASSERT_TRUE(this->profile->OpenAt(path));
        Loader::UserProfile::SetCurrent(this->profile.get_unsafe());
    }
    // Null when the manager did not produce a bar, so callers assert on the result before they use
    // it.
    UI::HvTaskBar* OpenTaskBar()
    {
        this->gui->OpenTaskBar();
        return UI::HvTaskBar::HasInstance() ? UI::HvTaskBar::Instance() : 0;
    }

    Ptr<Graphics::ResourceManager> resources;
    Ptr<Input2::InputServer> input;
    Ptr<UI::Server> ui;
    Ptr<Locale::LocaleServer> locale;
    Ptr<HvGuiManager> gui;
    Ptr<Managers::HvInputManager> inputManager;
    Ptr<Game::Entity> camera;
    Ptr<HudCamera> cameraPort;
    Ptr<TempProfile> profile;
    HudApp* app = 0;
    HudSession* session = 0;
    FakeSound* sound = 0;
    HudCommands* commands = 0;
    FakeMap* map = 0;
    HudVolumes* volumes = 0;
    HudShell* shell = 0;
    /// the locale table's column of the language played
    const char* column = "TextEn";
};

//------------------------------------------------------------------------------
TEST_F(HvHud, TaskBarShowsNamesMoneyAndWhoseTurnItIs)
{
    // Set before the bar opens, because the first checks on the lit seat come before any explicit
    // UpdateCurrentPlayer.
    this->session->current = 2;
    UI::HvTaskBar* bar = this->OpenTaskBar();
    ASSERT_NE(nullptr, bar);
    // Index 0 is the blue seat of player 1, index 1 the red seat of player 2.
    bar->SetPlayer(0, "Blue", 300);
    bar->SetPlayer(1, "Red", 700);
    EXPECT_EQ("Blue\n$ 300", Text(bar, "blueTxt"));

    bar->UpdateMoney(1, 1500);
    EXPECT_EQ("Red\n$ 1500", Text(bar, "redTxt"));
    EXPECT_EQ("Blue\n$ 300", Text(bar, "blueTxt"));

    // player 2's turn: red lit, blue greyed
    EXPECT_TRUE(Child<UI::Button>(bar, "redPlayer")->GetOwnEnabled());
    EXPECT_FALSE(Child<UI::Button>(bar, "bluePlayer")->GetOwnEnabled());
    EXPECT_FLOAT_EQ(0.75f, Child<UI::TextLabel>(bar, "blueTxt")->GetColor().x);
    EXPECT_FLOAT_EQ(1.0f, Child<UI::TextLabel>(bar, "redTxt")->GetColor().x);
    this->session->current = 1;
    // Changing the session alone moves nothing on the bar; this call is what makes it look at the
    // current player again.
    bar->UpdateCurrentPlayer();
    EXPECT_TRUE(Child<UI::Button>(bar, "bluePlayer")->GetOwnEnabled());
    EXPECT_FLOAT_EQ(0.75f, Child<UI::TextLabel>(bar, "redTxt")->GetColor().x);

    // docked at the bottom centre, highlight hidden until every unit has acted
    EXPECT_NEAR(0.5f, bar->GetPosition().x, 0.01f);
    // Positions are window centres in fractions of the screen, so the centre plus half the height
    // is the lower edge, and 1.0 is the bottom of the screen.
    EXPECT_NEAR(1.0f, bar->GetPosition().y + bar->GetExtent().y / 2.0f, 0.01f);
    EXPECT_FALSE(Child<UI::Button>(bar, "end_of_turn_highlight")->GetOwnVisible());
    // The plain and the highlighted button take turns: one is hidden whenever the other shows, and
    // blinking has to stop together with the highlight.
    bar->SetEndOfTurnHighlight(true);
    EXPECT_FALSE(Child<UI::Button>(bar, "end_of_turn")->GetOwnVisible());
    EXPECT_TRUE(Child<UI::Button>(bar, "end_of_turn_highlight")->GetOwnVisible());
    EXPECT_TRUE(Child<UI::Button>(bar, "end_of_turn_highlight")->IsBlinking());
    bar->SetEndOfTurnHighlight(false);
    EXPECT_TRUE(Child<UI::Button>(bar, "end_of_turn")->GetOwnVisible());
    EXPECT_FALSE(Child<UI::Button>(bar, "end_of_turn_highlight")->IsBlinking());

    // tooltips: localised, the turn buttons slower
    EXPECT_STREQ("End the turn", Child<UI::Button>(bar, "end_of_turn")->GetTooltipText().Get());
    EXPECT_DOUBLE_EQ(0.5, Child<UI::Button>(bar, "nextUnit")->GetTooltipDelay());
    EXPECT_DOUBLE_EQ(0.1, Child<UI::Button>(bar, "toggle_grid")->GetTooltipDelay());
    EXPECT_FALSE(Child<UI::Button>(bar, "bluePlayer")->GetPlayMouseOverSound());

    // a second opening changes nothing
    bar->Hide();
    bar->Open();
    EXPECT_FALSE(bar->IsVisible());
}

TEST_F(HvHud, TaskBarRemoteWaitAndEnabledThroughAncestors)
{
    // a remote match: the remote update stays usable while waiting
    this->session->clientTypes[1] = 2;
    {
        // A bar that was never opened has no layout, yet every call on it must be harmless. The
        // block releases it before the real bar opens, since the class is reached through a single
        // Instance().
        Ptr<UI::HvTaskBar> unopened = UI::HvTaskBar::Create();
        EXPECT_FALSE(unopened->IsNextUnitEnabled());
        EXPECT_FALSE(unopened->IsEndOfTurnEnabled());
        unopened->SetEndOfTurnHighlight(true);
        unopened->DisableMenuButtons(true);
    }
    UI::HvTaskBar* bar = this->OpenTaskBar();
    ASSERT_NE(nullptr, bar);
    bar->SetEndOfTurnEnabled(false);
    bar->SetRemoteWaitMode(true);
    UI::Canvas* canvas = bar->GetCanvas();
    // what the turn's hand-over and a cleared selection light while the
    // wait lasts stays dark with the rest
    bar->SetNextUnitEnabled(true);
    bar->SetEndOfTurnEnabled(true);
    bar->DisableMenuButtons(false);
    this->gui->SetNextUnitEnabled(true);
    this->gui->OnNextPlayerClosed();
    bar->UpdateCurrentPlayer();
    for (int i = 0; i < canvas->GetNumChildElements(); i++)
    {
        UI::Element* e = canvas->GetChildElement(i);
        // One comparison covers both directions: "update_multi" has to be enabled and every other
        // child disabled.
        EXPECT_EQ(e->GetName() == "update_multi", e->GetOwnEnabled()) << e->GetName().Get();
    }
    // the wait's end lights every button and the seat of the player to move
    // only, whoever moves
    for (int current : { 2, 1 })
    {
        this->session->current = current;
        // The wait is switched on again first, so each round tests a real end of waiting with its
        // own player to move: with player 2 the blue seat stays dark, with player 1 the red one.
        bar->SetRemoteWaitMode(true);
        bar->SetRemoteWaitMode(false);
        for (int i = 0; i < canvas->GetNumChildElements(); i++)
        {
            UI::Element* e = canvas->GetChildElement(i);
            const bool otherSeat = e->GetName() == (1 == current ? "redPlayer" : "bluePlayer");
            EXPECT_EQ(!otherSeat, e->GetOwnEnabled()) << e->GetName().Get() << " with player " << current << " to move";
        }
    }
    EXPECT_TRUE(bar->IsEndOfTurnEnabled());

    EXPECT_TRUE(bar->IsNextUnitEnabled());
    // Disabling the canvas leaves the button's own flag on. IsNextUnitEnabled has to look at the
    // ancestors as well and therefore says no, both on the bar and through the manager.
    canvas->SetEnabled(false);
    EXPECT_TRUE(Child<UI::Button>(bar, "nextUnit")->GetOwnEnabled());
    EXPECT_FALSE(bar->IsNextUnitEnabled());
    EXPECT_FALSE(this->gui->IsNextUnitEnabled());
    canvas->SetEnabled(true);

    // Only the menu group goes dark; the next unit button has its own switch and stays as it was.
    this->gui->SetMenuButtonsEnabled(false);
    EXPECT_FALSE(Child<UI::Button>(bar, "ingame_menu")->GetOwnEnabled());
    EXPECT_FALSE(Child<UI::Button>(bar, "toggle_overview")->GetOwnEnabled());
    EXPECT_TRUE(Child<UI::Button>(bar, "nextUnit")->GetOwnEnabled());
}

TEST_F(HvHud, TaskBarEventsActOnlyOnTheirNames)
{
    UI::HvTaskBar* bar = this->OpenTaskBar();
    ASSERT_NE(nullptr, bar);
    // Opening the bar may leave entries in the log, and the cases below compare it exactly.
    Log.clear();
    struct Case
    {
        const char* event;
        const char* log;
    };
    // An empty log means the event was ignored. "endofturn" shows that case matters, and "Quit"
    // belongs to the in-game menu, not to this bar.
    const Case cases[] = {
        { "EndOfTurn", "play ok_button, end turn" },
        { "ToggleGrid", "play ok_button, grid" },
        { "UpdateMultiplayer", "" },
        { "endofturn", "" },
        { "Quit", "" },
    };
    for (const Case& c : cases)
    {
        Send(bar, c.event);
        EXPECT_EQ(c.log, TakeLog()) << c.event;
    }
}

TEST_F(HvHud, CameraButtonsTurnCameraAndCompassAndComeBack)
{
    // The minimap has to be open, because the camera buttons turn its compass as well as the
    // camera.
    this->gui->OpenMinimap();
    ASSERT_TRUE(UI::HvMinimap::HasInstance());
    UI::HvMinimap* minimap = UI::HvMinimap::Instance();
    UI::HvTaskBar* bar = this->OpenTaskBar();
    ASSERT_NE(nullptr, bar);
    Log.clear();
    for (int i = 0; i < 4; i++)
    {
        Send(bar, "CameraLeft");
    }
    // Four of eight positions are half the circle, so index 1 lies opposite DefaultCompass, just
    // as four turns of -45 degrees make a yaw of -180.
    EXPECT_EQ(1, minimap->GetCompassIndex());
    EXPECT_FLOAT_EQ(-180.0f, this->cameraPort->yaw);
    for (int i = 0; i < 4; i++)
    {
        Send(bar, "CameraRight");
    }
    EXPECT_EQ(UI::HvMinimap::DefaultCompass, minimap->GetCompassIndex());
    EXPECT_FLOAT_EQ(0.0f, this->cameraPort->yaw);
    // camera turns play no click
    EXPECT_EQ(std::string::npos, TakeLog().find("ok_button"));
    // Eight steps in one direction go all the way round, so the index has to wrap instead of
    // leaving the table of directions.
    for (int i = 0; i < 8; i++)
    {
        Send(bar, "CameraLeft");
    }
    EXPECT_EQ(UI::HvMinimap::DefaultCompass, minimap->GetCompassIndex());
    Log.clear();
    Send(bar, "CameraLeft");
    // The way back to the default is a reset message, not a turn of +45; the exact log below tells
    // the two apart.
    Send(bar, "CameraDefault");
    EXPECT_EQ(UI::HvMinimap::DefaultCompass, minimap->GetCompassIndex());
    EXPECT_EQ("rotate -45, reset rotation", TakeLog());
    // exactly the "SW" element shows
    for (int i = 0; i < 8; i++)
    {
        const std::string name = std::string("viewDirection") + UI::HvMinimap::Directions[i];
        // Each of the eight labels is compared, so a second visible direction fails as surely as a
        // missing one.
        EXPECT_EQ(name == "viewDirectionSW", Child<UI::Label>(minimap, name.c_str())->GetOwnVisible()) << name;
    }
}

//------------------------------------------------------------------------------
TEST_F(HvHud, ThinkingPictureStepsOnGuiTimeAndWaitingStays)
{
    this->gui->ShowComputerThinking(true);
    UI::HvThinkingNotice* think = dynamic_cast<UI::HvThinkingNotice*>(this->gui->GetSlot(HvGuiManager::ComputerThinking));
    ASSERT_NE(nullptr, think);
    EXPECT_EQ("The computer is thinking...", Text(think, "text"));
    GuiDt = 0.25;
    std::string seen;
    // At 0.25 s a frame, two frames are needed to get past 0.3 s, so each of the three pictures is
    // seen twice and after the third the first returns.
    for (int frame = 0; frame < 8; frame++)
    {
        think->OnFrame();
        seen += std::to_string(think->GetPictureNumber());
    }
    // a step every 0.3 s: frames 1, 3, 5, 7 (0.25 s apart)
    EXPECT_EQ("00112200", seen);
    EXPECT_STREQ("textures:characters/think0.dds", Child<UI::Label>(think, "pic")->GetTexture().Get());
    // Five frames without passing time must leave the picture alone: the animation follows GUI
    // time, not the number of frames.
    GuiDt = 0.0;
    for (int frame = 0; frame < 5; frame++)
    {
        think->OnFrame();
    }
    EXPECT_EQ(0, think->GetPictureNumber());

    this->gui->ShowWaitRemotePlayer(true);
    UI::HvThinkingNotice* wait = dynamic_cast<UI::HvThinkingNotice*>(this->gui->GetSlot(HvGuiManager::WaitRemotePlayer));
    ASSERT_NE(nullptr, wait);
    // Six frames of 0.2 s are 1.2 s, enough for the thinking notice to change its picture several
    // times; the waiting notice shares its class but keeps one picture throughout.
    GuiDt = 0.2;
    for (int frame = 0; frame < 6; frame++)
    {
        wait->OnFrame();
        EXPECT_STREQ("textures:characters/think2.dds", Child<UI::Label>(wait, "pic")->GetTexture().Get());
    }
}

TEST_F(HvHud, TimedNoticesCloseOnGuiTimeAndStandStillWhilePaused)
{
    // last events: 2.5 s
    this->gui->ShowLastEvents();
    UI::HvWindow* events = this->gui->GetSlot(HvGuiManager::LastEvents);
    ASSERT_NE(nullptr, events);
    EXPECT_EQ("What happened in the last turn", Text(events, "text"));
    GuiDt = 0.0;
    // Twenty frames without GUI time use up nothing of the 2.5 s, so a paused match cannot lose
    // the notice unread.
    for (int i = 0; i < 20; i++)
    {
        events->OnFrame();
    }
    EXPECT_TRUE(events->IsOpen());
    GuiDt = 0.5;
    // Five frames of 0.5 s make exactly 2.5 s, and the window is still open then; it takes the
    // sixth frame to close it.
    for (int i = 0; i < 5; i++)
    {
        events->OnFrame();
    }
    EXPECT_TRUE(events->IsOpen());
    events->OnFrame();
    EXPECT_FALSE(events->IsOpen());

    // next player: 2.0 s, then the task bar's buttons come back
    UI::HvTaskBar* bar = this->OpenTaskBar();
    ASSERT_NE(nullptr, bar);
    this->gui->ShowNextPlayer("Mrs. Howitzer");
    EXPECT_TRUE(this->gui->nextPlayerShown);
    // The buttons are locked as long as the hand-over notice is up; its closing, not a call from
    // the test, has to light them again.
    EXPECT_FALSE(bar->IsNextUnitEnabled());
    UI::HvNextPlayer* next = dynamic_cast<UI::HvNextPlayer*>(this->gui->GetSlot(HvGuiManager::NextPlayer));
    ASSERT_NE(nullptr, next);
    EXPECT_EQ("Mrs. Howitzer, it is your turn.", Text(next, "text"));
    GuiDt = 0.5;
    // Four frames of 0.5 s are exactly 2.0 s. As with the last events, reaching the limit is not
    // enough, and the fifth frame closes the notice.
    for (int i = 0; i < 4; i++)
    {
        next->OnFrame();
    }
    EXPECT_TRUE(next->IsOpen());
    next->OnFrame();
    EXPECT_FALSE(next->IsOpen());
    EXPECT_FALSE(this->gui->nextPlayerShown);
    EXPECT_TRUE(bar->IsNextUnitEnabled());
    EXPECT_TRUE(Child<UI::Button>(bar, "toggle_overview")->GetOwnEnabled());
}

TEST_F(HvHud, NextPlayerPortraitByLowerCaseNameOrSilhouette)
{
    struct Case
    {
        const char* name;
        const char* portrait;
    };
    // An unknown name falls back to the silhouette, and so does "../tav": a name with path
    // characters is not cut down to "tav" and does not reach the texture path.
    const Case cases[] = {
        { "Mrs. Howitzer", "textures:characters/msh1.dds" },
        { "TAV", "textures:characters/tav1.dds" },
        { "Dumbo 1", "textures:characters/silhouette.dds" },
        { "../tav", "textures:characters/silhouette.dds" },
    };
    for (const Case& c : cases)
    {
        Ptr<UI::HvNextPlayer> w = UI::HvNextPlayer::Create();
        w->SetPlayerName(c.name);
        w->Open();
        EXPECT_STREQ(c.portrait, w->GetPortrait().Get()) << c.name;
        EXPECT_STREQ(c.portrait, Child<UI::Label>(w.get_unsafe(), "pic")->GetTexture().Get()) << c.name;
        w->Close();
    }
}

TEST_F(HvHud, SmallMessageBoxKeepsItsTimeForANewTextThenSlidesOutAndCloses)
{
    this->gui->ShowMiniMessageBox("first");
    UI::HvMiniMBox* box = dynamic_cast<UI::HvMiniMBox*>(this->gui->GetSlot(HvGuiManager::MiniMessageBox));
    ASSERT_NE(nullptr, box);
    EXPECT_EQ("first", Text(box, "miniBox"));
    EXPECT_TRUE(box->IsSliding());
    // The target is the window's centre, so 1 minus half the width puts its right edge flush with
    // the right edge of the screen.
    EXPECT_NEAR(1.0f - box->GetExtent().x / 2.0f, box->GetSlideTarget().x, 1e-5f);
    GuiDt = 0.5;
    // Three frames use up 1.5 s. The timer counts down and reads 0.5 after the second text, so a
    // new text replaces the words without starting the time again.
    for (int i = 0; i < 3; i++)
    {
        box->OnFrame();
    }
    this->gui->ShowMiniMessageBox("second");
    EXPECT_EQ("second", Text(box, "miniBox"));
    EXPECT_DOUBLE_EQ(0.5, box->GetTimer());
    // This frame uses up the last 0.5 s exactly and the box still shows; the short frame after it
    // starts the way out.
    box->OnFrame();
    EXPECT_TRUE(box->IsShowing());
    GuiDt = 0.01;
    box->OnFrame();
    EXPECT_FALSE(box->IsShowing());
    EXPECT_TRUE(box->IsSliding());
    // Half a width beyond the edge is just out of sight. The box is still open at this point,
    // because it closes only when the slide has ended.
    EXPECT_NEAR(1.0f + box->GetExtent().x / 2.0f, box->GetSlideTarget().x, 1e-5f);
    EXPECT_TRUE(box->IsOpen());
    // closes once it has slid out
    for (int i = 0; i < 20 && box->IsOpen(); i++)
    {
        box->OnFrame();
    }
    EXPECT_FALSE(box->IsOpen());
}

TEST_F(HvHud, RoundCounterPlacesItselfFromTheProfileAndWritesItBack)
{
    // RCShow "false" stands for a counter that was slid up when it was last closed, and it has to
    // open in that state.
    this->UseProfile("<Profile RCShow=\"false\"/>");
    this->gui->OpenRoundCounter();
    UI::HvRoundCounter* counter = dynamic_cast<UI::HvRoundCounter*>(this->gui->GetSlot(HvGuiManager::RoundCounter));
    ASSERT_NE(nullptr, counter);
    EXPECT_EQ("3", Text(counter, "text"));
    // slid up: a sliver of 0.018 of the screen height shows
    EXPECT_NEAR(0.018f, counter->GetPosition().y + counter->GetExtent().y / 2.0f, 1e-5f);
    this->gui->SetRoundCounter(4);
    EXPECT_EQ("4", Text(counter, "text"));
    counter->Close();
    // Closing writes state and place back. The counter was never placed while shown, so the place
    // is stored as zeros.
    EXPECT_STREQ("false", this->profile->GetStream().GetString("RCShow").Get());
    EXPECT_STREQ("0.000000,0.000000,0.000000", this->profile->GetStream().GetString("RCPos").Get());

    // shown, no place yet: top centre; then the place it was dragged to comes back
    this->profile->GetStream().SetString("RCShow", "true");
    counter->Open();
    // The zeros stored by the last closing count as no place, not as the top left corner: the
    // counter goes to the middle, with its upper edge on the screen's.
    EXPECT_NEAR(0.5f, counter->GetPosition().x, 1e-4f);
    EXPECT_NEAR(counter->GetExtent().y / 2.0f, counter->GetPosition().y, 1e-4f);
    counter->PlaceAt(vector2(0.25f, 0.4f));
    counter->Close();
    EXPECT_STREQ("true", this->profile->GetStream().GetString("RCShow").Get());
    // The place is written as three numbers with six decimals, the third being unused by the
    // two-dimensional position.
    EXPECT_STREQ("0.250000,0.400000,0.000000", this->profile->GetStream().GetString("RCPos").Get());
    counter->Open();
    EXPECT_NEAR(0.25f, counter->GetPosition().x, 1e-5f);
    EXPECT_NEAR(0.4f, counter->GetPosition().y, 1e-5f);

    // a broken place in the file is ignored
    counter->Close();
    // Written after Close, because closing stores the counter's own place and would overwrite the
    // broken text. "nan" and 1e30 are both refused and the last good place stays.
    this->profile->GetStream().SetString("RCPos", "nan,1e30,0");
    counter->Open();
    EXPECT_NEAR(0.25f, counter->GetPosition().x, 1e-5f);
}

TEST_F(HvHud, MissionStatementOkEndsTheBriefing)
{
    this->gui->ShowMissionStatement("Take the bridge.");
    UI::HvWindow* w = this->gui->GetSlot(HvGuiManager::MissionStatement);
    ASSERT_NE(nullptr, w);
    EXPECT_EQ("Take the bridge.", Text(w, "text"));
    Log.clear();
    // The briefing has no "Cancel": the event is reported as not handled and leaves no trace, so
    // only "Ok" leads on.
    EXPECT_FALSE(Send(w, "Cancel"));
    EXPECT_EQ("", TakeLog());
    EXPECT_TRUE(Send(w, "Ok"));
    const std::string log = TakeLog();
    // Found at position 0, the confirmation sound comes before everything else; the end of the
    // opening may follow anywhere after it.
    EXPECT_EQ(0u, log.find("play ui_confirmation")) << log;
    EXPECT_NE(std::string::npos, log.find("end opening")) << log;
}

TEST_F(HvHud, OverheadLabelsAreClonesOfTheTemplate)
{
    Ptr<UI::HvOverhead> holder = UI::HvOverhead::Create();
    // The template is part of the window's layout, so before Open there is nothing to clone and
    // the answer is null.
    EXPECT_EQ(nullptr, holder->CreateLabel());
    holder->Open();
    UI::Element* a = holder->CreateLabel();
    UI::Element* b = holder->CreateLabel();
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    // Children are looked up by name, so two clones under the template's name could not be told
    // apart.
    EXPECT_NE(a->GetName(), b->GetName());
    EXPECT_EQ(holder->GetCanvas(), a->GetParent());
    holder->Close();
}

TEST_F(HvHud, LoadScreenSetsTheLoadingPhase)
{
    Ptr<UI::HvLoadScreen> screen = UI::HvLoadScreen::Create();
    // Set to another value first, so that the 1 below can only come from opening the screen.
    this->app->phase = 0;
    screen->Open();
    EXPECT_EQ(1, this->app->phase);
    EXPECT_STREQ(this->locale->GetLocaleText("loading").Get(), Text(screen.get_unsafe(), "loadingText").c_str());
    screen->Close();
}

//------------------------------------------------------------------------------
/// the windows in German on a 640 x 480 display, large enough for their texts
class HvHudGerman : public HvHud
{
protected:
    // The values are set in the constructor because the base's SetUp reads them: the column when
    // it loads the locale table, the size when the display is made.
    HvHudGerman()
    {
        this->column = "TextDe";
        this->displayWidth = 640;
        this->displayHeight = 480;
    }
    /// one UI frame drawn and presented; the pixels of an element's screen rectangle, rows from the top
    std::vector<unsigned char> Shot(UI::Element* e)
    {
        this->ui->Render();
        this->RenderAndPresent();
        const rectangle& r = e->GetScreenRect();
        // The element's rectangle is in fractions of the screen. Both edges are cut down to whole
        // pixels before the width is taken, so the size always matches the pixels between the two
        // edges.
        const int x = (int)(r.vmin.x * this->displayWidth), y = (int)(r.vmin.y * this->displayHeight);
        const int w = (int)(r.vmax.x * this->displayWidth) - x, h = (int)(r.vmax.y * this->displayHeight) - y;
        // Four bytes per pixel. max turns a reversed rectangle into an empty buffer, and the cast
        // makes the product a size_t before it is multiplied.
        std::vector<unsigned char> px((size_t)std::max(w, 0) * std::max(h, 0) * 4);
        this->gfx->GetDevice().ReadPixels(x, y, w, h, px.data());
        return px;
    }
};

// The locale texts are UTF-8 already: a window shows them byte for byte,
// umlauts whole; a player's name in the system code page is converted
// on its own. Each text fits its label, wrapped where the label wraps.
TEST_F(HvHudGerman, NoticesShowTheirLocaleTextsWholeAndInsideTheirLabels)
{
    // "Jörg" in the system code page
    const zString ansiName("J\xf6rg");
    Ptr<UI::HvNextPlayer> next = UI::HvNextPlayer::Create();
    // The name has to be known before the window opens, which is why this one is made ahead of the
    // table while the others come straight from Create.
    next->SetPlayerName(ansiName);
    const struct
    {
        Ptr<UI::HvWindow> window;
        const char* label;
        std::string text;
    } cases[] = {
        { UI::HvKIThink::Create(), "text", this->locale->GetLocaleText("ki_think").Get() },
        { UI::HvWaitRemotePlayer::Create(), "text",
          this->locale->GetLocaleText("wait_remote").Get() },
        { UI::HvLastEvents::Create(), "text", this->locale->GetLocaleText("wasgeschah").Get() },
        { next, "text", "J\xc3\xb6rg, du bist am Zug." },
        { UI::HvLoadScreen::Create(), "loadingText", "L\xc3\xa4" "dt ..." },
    };
    // Each window is opened, compared and closed on its own. The expected text is compared by
    // bytes, so an umlaut converted twice fails although it might look like a font problem on
    // screen.
    for (const auto& c : cases)
    {
        c.window->Open();
        EXPECT_EQ(c.text, Text(c.window.get_unsafe(), c.label)) << c.label;
        UI::TextLabel* label = Child<UI::TextLabel>(c.window.get_unsafe(), c.label);
        ASSERT_NE(nullptr, label) << c.text;
        const rectangle& r = label->GetScreenRect();
        // the measure rounds up and may carry a pixel or two more than the ink
        const vector2 extent = label->GetTextExtent(label->GetTextRenderer().GetWordBreak(), 0, -1);
        // The width may exceed the label by three pixels, here 3 / 640 or about 0.005 of the
        // screen; the height gets no such allowance.
        EXPECT_LE(extent.x, r.vmax.x - r.vmin.x + 3.0f / this->displayWidth) << c.text;
        EXPECT_LE(extent.y, r.vmax.y - r.vmin.y) << c.text;
        c.window->Close();
    }

    // the task bar: the name converted, the money text as it is
    UI::HvTaskBar* bar = this->OpenTaskBar();
    ASSERT_NE(nullptr, bar);
    bar->SetPlayer(0, ansiName, 300);
    // The German table puts the currency sign after the amount, the English one before it as in "$
    // 300". Only the name goes through the conversion.
    EXPECT_EQ("J\xc3\xb6rg\n300 $", Text(bar, "blueTxt"));
}

// What the loading screen shows in German is "Lädt ..." as the text
// renderer draws it from its UTF-8 letters.
TEST_F(HvHudGerman, TheLoadingCaptionsPixelsAreTheWordDrawnDirectly)
{
    Ptr<UI::HvLoadScreen> screen = UI::HvLoadScreen::Create();
    screen->Open();
    UI::TextLabel* caption = Child<UI::TextLabel>(screen.get_unsafe(), "loadingText");
    ASSERT_NE(nullptr, caption);
    this->ui->Render();
    const std::vector<unsigned char> shown = this->Shot(caption);

    // The literal is split because "d" is a hexadecimal digit: written in one piece, the escape
    // would swallow it.
    caption->SetText("L\xc3\xa4" "dt ...");
    // A layer in which nothing is dirty is not drawn again. The mark makes sure the second picture
    // is a new one and not the first compared with itself.
    caption->SetDirty();
    this->ui->Render();
    const std::vector<unsigned char> direct = this->Shot(caption);
    ASSERT_EQ(shown.size(), direct.size());
    // Two empty pictures would be equal as well, so without this the comparison below could pass
    // without a single pixel.
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(shown == direct);

    // the word is there: the caption is not blank, and other letters look otherwise
    const auto lit = std::count_if(direct.begin(), direct.end(), [](unsigned char c) { return c > 200; });
    EXPECT_GT(lit, 40);
    // The counter-check: without the umlaut the picture has to differ, which proves that the
    // comparison notices a single wrong letter.
    caption->SetText("Ladt ...");
    caption->SetDirty();
    this->ui->Render();
    EXPECT_FALSE(direct == this->Shot(caption));
    screen->Close();
}

// The remote update is as its layout makes it in every match: drawn and
// enabled, and its event does nothing.
TEST_F(HvHudGerman, TheRemoteUpdateLooksTheSameInEveryMatch)
{
    // the white ink of a button's symbol
    auto ink = [this](UI::Element* e) {
        const std::vector<unsigned char> px = this->Shot(e);
        int n = 0;
        // Adds 1 for each pixel whose first three channels are all bright; the fourth is not
        // looked at. The bound i + 3 keeps the last access inside the buffer.
        for (size_t i = 0; i + 3 < px.size(); i += 4) n += px[i] > 200 && px[i + 1] > 200 && px[i + 2] > 200;
        return n;
    };
    int inks[2] = { 0, 0 };
    for (int remote : { 0, 1 })
    {
        SCOPED_TRACE(remote ? "remote match" : "local match");
        // Client type 2 in the second seat makes the match a remote one, as in the remote wait
        // test; 3 stands for the local round.
        this->session->clientTypes[1] = remote ? 2 : 3;
        UI::HvTaskBar* bar = this->OpenTaskBar();
        ASSERT_NE(nullptr, bar);
        UI::Button* update = Child<UI::Button>(bar, "update_multi");
        ASSERT_TRUE(update);
        EXPECT_TRUE(update->IsEnabled());
        // Some frames pass first, so that a change the bar makes to the button only while running
        // would show in the picture.
        for (int i = 0; i < 3; i++) bar->OnFrame();
        inks[remote] = ink(update);
        // Without a minimum, two rounds with no symbol at all would count as looking the same.
        EXPECT_GT(inks[remote], 5);
        Log.clear();
        Send(bar, "UpdateMultiplayer");
        EXPECT_EQ("", TakeLog());
        // Closed so that the next round opens the bar anew under its own kind of match.
        bar->Close();
    }
    EXPECT_EQ(inks[0], inks[1]);
}

//------------------------------------------------------------------------------
class HvHudMenu : public HvHud
{
protected:
    // Null when the slot is empty or holds something else. The tests use this to see that the menu
    // is gone, not merely hidden.
    UI::HvIngameMenu* Menu()
    {
        return dynamic_cast<UI::HvIngameMenu*>(this->gui->GetSlot(HvGuiManager::IngameMenu));
    }
    UI::HvIngameMenu* OpenMenu()
    {
        // The number has to be the one passed to ClosePausingMenu, which takes the same menu away
        // again.
        this->gui->OpenPausingMenu(5);
        return this->Menu();
    }
    /// the menu's frame, holding it while the GUI manager lets it go
    void MenuFrame(UI::HvIngameMenu* menu)
    {
        // The frame can end with the manager dropping its last reference. Without this one the
        // menu would be destroyed while its own OnFrame is still running.
        Ptr<UI::HvIngameMenu> hold = menu;
        menu->OnFrame();
    }
};

TEST_F(HvHudMenu, ButtonsOfferedByMatchType)
{
    // The bar has to be open, because the menu offers saving only while the bar's end of turn is
    // enabled.
    UI::HvTaskBar* bar = this->OpenTaskBar();
    ASSERT_NE(nullptr, bar);
    struct Case
    {
        const char* type;
        int client;
        bool endOfTurn;
        bool save, options, restart;
    };
    // In these rows saving needs all three: free play, client type 1 in the first seat and an
    // enabled end of turn. Options are missing in the editor only, and restart is offered in free
    // play and campaign.
    const Case cases[] = {
        { "Editor", 1, true, false, false, false },
        { "Remote", 1, true, false, true, false },
        { "Freeplay", 1, true, true, true, true },
        { "Freeplay", 1, false, false, true, true },
        { "Freeplay", 3, true, false, true, true },
        { "Campaign", 4, true, false, true, true },
    };
    for (const Case& c : cases)
    {
        this->session->sessionType = c.type;
        this->session->clientTypes[0] = c.client;
        // Session and bar are set before the menu opens, since the menu decides on its buttons at
        // that moment.
        bar->SetEndOfTurnEnabled(c.endOfTurn);
        UI::HvIngameMenu* menu = this->OpenMenu();
        ASSERT_NE(nullptr, menu);
        const std::string what = std::string(c.type) + " " + std::to_string(c.client);
        EXPECT_EQ(c.save, Child<UI::Button>(menu, "Save")->GetOwnEnabled()) << what;
        EXPECT_EQ(c.options, Child<UI::Button>(menu, "Options")->GetOwnEnabled()) << what;
        EXPECT_EQ(c.restart, Child<UI::Button>(menu, "RestartMap")->GetOwnEnabled()) << what;
        EXPECT_TRUE(Child<UI::Button>(menu, "Continue")->GetOwnEnabled()) << what;
        EXPECT_TRUE(Child<UI::Button>(menu, "Beenden")->GetOwnEnabled()) << what;
        // English textures replace the German ones
        EXPECT_NE(std::string::npos,
                  std::string(Child<UI::Button>(menu, "Beenden")->GetStateTexture(0).Get()).find("local_eng"));
        this->gui->ClosePausingMenu(5);
    }
    this->session->clientTypes[0] = 1;
    this->session->sessionType = "Freeplay";
    // The last row left the end of turn enabled, so this is the third row again with one
    // difference: a reinforcement being brought in is enough to refuse saving.
    this->commands->reinforcing = true;
    UI::HvIngameMenu* menu = this->OpenMenu();
    EXPECT_FALSE(Child<UI::Button>(menu, "Save")->GetOwnEnabled());
}

TEST_F(HvHudMenu, QuestionsWaitForTheAnswerAndQuitGoesToTheRightScreen)
{
    // cancelling the save question resumes the match directly
    UI::HvIngameMenu* menu = this->OpenMenu();
    ASSERT_NE(nullptr, menu);
    Send(menu, "Save");
    // The question is only asked here. The menu hides and stays pending, and a frame without an
    // answer must change nothing.
    EXPECT_TRUE(menu->IsSavePending());
    EXPECT_FALSE(menu->IsVisible());
    this->MenuFrame(menu);
    EXPECT_TRUE(menu->IsSavePending());
    // Answer 2 is the refusal and 1, used further down, the consent. It is read in the menu's next
    // frame, not when it is set.
    this->gui->messageBoxAnswer = 2;
    Log.clear();
    this->MenuFrame(menu);
    EXPECT_EQ(nullptr, this->Menu());
    EXPECT_NE(std::string::npos, TakeLog().find("resume"));

    struct Case
    {
        int phase;
        const char* type;
        bool menus;
        const char* log;
    };
    // The window id tells the main screen where to start: 4 after a campaign, 8 after free play, 0
    // after a remote match. In the last row the app has no main screen, so no id is set and the
    // program leaves.
    const Case cases[] = {
        { 4, "Campaign", true, "main screen window 4, state MainScreen" },
        { 3, "Freeplay", true, "main screen window 8, state MainScreen" },
        { 3, "Remote", true, "main screen window 0, state MainScreen" },
        { 3, "Freeplay", false, "state Exit" },
    };
    for (const Case& c : cases)
    {
        this->app->phase = c.phase;
        this->app->withMenus = c.menus;
        this->session->sessionType = c.type;
        menu = this->OpenMenu();
        ASSERT_NE(nullptr, menu);
        Send(menu, "Quit");
        EXPECT_TRUE(menu->IsQuitPending());
        // The answer is set after the event, once the question is up, and the next frame acts on
        // it.
        this->gui->messageBoxAnswer = 1;
        Log.clear();
        this->MenuFrame(menu);
        std::string log = TakeLog();
        // The expected entries have to follow each other directly but may stand anywhere, since
        // closing the menu and resuming write to the log as well.
        const size_t at = log.find(c.log);
        EXPECT_NE(std::string::npos, at) << log;
        this->gui->ClosePausingMenu(5);
    }

    // restart: the campaign restarts its chapter, free play its map
    for (int phase : { 4, 3 })
    {
        // Phase and session type are changed together, in the same pairs as in the quit cases
        // above.
        this->app->phase = phase;
        this->session->sessionType = 4 == phase ? "Campaign" : "Freeplay";
        menu = this->OpenMenu();
        Send(menu, "RestartMap");
        this->gui->messageBoxAnswer = 1;
        Log.clear();
        this->MenuFrame(menu);
        const std::string log = TakeLog();
        EXPECT_NE(std::string::npos, log.find(4 == phase ? "restart chapter" : "restart map")) << log;
    }

    // a refused restart: the menu closes, the match is no longer paused and
    // the box says why, asking nothing
    this->shell->refusal = "Chapter 1 does not start: its map 'm.xml' does not read: 'Unit' entry '1L1'";
    for (int phase : { 4, 3 })
    {
        SCOPED_TRACE(phase);
        this->app->phase = phase;
        this->session->sessionType = 4 == phase ? "Campaign" : "Freeplay";
        // Held beyond the frame, because IsOpen is asked after the manager has let the menu go;
        // the hold inside MenuFrame ends too early for that.
        Ptr<UI::HvIngameMenu> held = this->OpenMenu();
        Send(held.get_unsafe(), "RestartMap");
        this->gui->messageBoxAnswer = 1;
        this->MenuFrame(held.get_unsafe());
        EXPECT_FALSE(held->IsOpen());
        EXPECT_FALSE(this->app->paused);
        UI::HvWindow* box = this->gui->GetSlot(HvGuiManager::MessageBox);
        ASSERT_NE(nullptr, box);
        EXPECT_TRUE(box->IsOpen());
        // The reason reaches the player word for word, quotation marks included.
        EXPECT_STREQ(this->shell->refusal.Get(), Child<UI::TextLabel>(box, "text")->GetText().Get());
        EXPECT_FALSE(Child<UI::Element>(box, "CancelDouble")->IsVisible());
        // Confirms the box, so the second round does not find the first one's message still up.
        Send(box, "Ok");
    }
    this->shell->refusal.Clear();
}

TEST_F(HvHudMenu, OptionsStepTheVolumesAndLamps)
{
    this->UseProfile("<Profile BlitzMove=\"true\"/>");
    // Set before the options open: these two values are also the ones "Back" has to bring back at
    // the end.
    this->volumes->ActivateSubsystemWithVolume(1, 1.0f);
    this->volumes->ActivateSubsystemWithVolume(0, 0.6f);
    this->OpenMenu();
    Send(this->Menu(), "Options");
    UI::HvInOptions* options = dynamic_cast<UI::HvInOptions*>(this->gui->GetSlot(HvGuiManager::InGameOptions));
    ASSERT_NE(nullptr, options);
    EXPECT_TRUE(this->inputManager->keysLocked);
    EXPECT_TRUE(Child<UI::CheckButton>(options, "blitzMove")->IsChecked());
    auto lamps = [&](const char* prefix) {
        std::string s;
        // There are five lamps, named by tenths of the volume: 2, 4, 6, 8 and 10. A volume of 0.6
        // lights the first three and reads "11100".
        for (int k = 2; k <= 10; k += 2)
        {
            s += Child<UI::CheckButton>(options, (prefix + std::to_string(k)).c_str())->IsChecked() ? "1" : "0";
        }
        return s;
    };
    auto enabled = [&](const char* name) { return Child<UI::Button>(options, name)->GetOwnEnabled(); };
    EXPECT_EQ("11111", lamps("musVol"));
    EXPECT_EQ("11100", lamps("efxVol"));
    EXPECT_FALSE(enabled("musPlus"));
    EXPECT_TRUE(enabled("musMinus"));

    // Each press takes 0.2 away, so four lead from 1.0 to 0.2: one lamp is left and both buttons
    // can still be used.
    for (int i = 0; i < 4; i++)
    {
        Send(options, "musMinus");
    }
    EXPECT_NEAR(0.2f, options->GetMusicVolume(), 1e-5f);
    EXPECT_EQ("10000", lamps("musVol"));
    EXPECT_TRUE(enabled("musPlus"));
    EXPECT_TRUE(enabled("musMinus"));
    Send(options, "musMinus");
    // Compared exactly: the rounding rests of five steps must not leave a tiny volume behind, or
    // the minus button would stay enabled at silence.
    EXPECT_EQ(0.0f, options->GetMusicVolume());
    EXPECT_EQ("00000", lamps("musVol"));
    EXPECT_FALSE(enabled("musMinus"));
    // The level follows at once, before "Ok", so the player hears the change while choosing.
    EXPECT_EQ(0.0f, this->volumes->level[1]);

    // A lamp sets its own value directly whatever the volume was: lamp 10 gives 1.0, lamp 4 gives
    // 0.4, and one step up from there is 0.6.
    Send(options, "efxVol10");
    EXPECT_EQ(1.0f, options->GetEffectVolume());
    EXPECT_FALSE(enabled("efxPlus"));
    EXPECT_EQ("11111", lamps("efxVol"));
    Send(options, "efxVol4");
    EXPECT_TRUE(enabled("efxPlus"));
    EXPECT_EQ("11000", lamps("efxVol"));
    Send(options, "efxPlus");
    EXPECT_NEAR(0.6f, this->volumes->stored[0], 1e-5f);

    // the switch toggles without closing; Back throws the changes away, both of them
    EXPECT_FALSE(Send(options, "blitzMove"));
    EXPECT_FALSE(options->IsCloseRequested());
    Log.clear();
    // Throwing away means restoring: level and stored volume go back to 1.0 and 0.6, the lamps
    // follow, and the toggled switch never reaches the commands, so no "blitz" entry appears.
    Send(options, "Back");
    EXPECT_TRUE(options->IsCloseRequested());
    EXPECT_FALSE(this->inputManager->keysLocked);
    EXPECT_EQ(1.0f, this->volumes->level[1]);
    EXPECT_EQ(1.0f, this->volumes->stored[1]);
    EXPECT_NEAR(0.6f, this->volumes->level[0], 1e-6f);
    EXPECT_NEAR(0.6f, this->volumes->stored[0], 1e-6f);
    EXPECT_EQ("11111", lamps("musVol"));
    EXPECT_EQ(nullptr, this->Menu());
    EXPECT_EQ(std::string::npos, TakeLog().find("blitz"));
}

TEST_F(HvHudMenu, OptionsOkKeepsVolumesAndTheQuickMoveSwitch)
{
    this->UseProfile("<Profile/>");
    this->OpenMenu();
    Send(this->Menu(), "Options");
    UI::HvInOptions* options = dynamic_cast<UI::HvInOptions*>(this->gui->GetSlot(HvGuiManager::InGameOptions));
    ASSERT_NE(nullptr, options);
    UI::CheckButton* blitz = Child<UI::CheckButton>(options, "blitzMove");
    EXPECT_FALSE(blitz->IsChecked());
    // The box is set directly, without its event, so "Ok" has to read the state of the box itself.
    blitz->SetChecked(true);
    Send(options, "musMinus");
    Log.clear();
    Send(options, "Ok");
    EXPECT_NE(std::string::npos, TakeLog().find("blitz on"));
    // One step down from the full volume the fake starts with. "Ok" keeps it in the stored volume,
    // and the switch goes both to the commands and into the profile.
    EXPECT_NEAR(0.8f, this->volumes->stored[1], 1e-5f);
    EXPECT_STREQ("true", this->profile->GetStream().GetString("BlitzMove").Get());
    EXPECT_TRUE(options->IsCloseRequested());
}

//------------------------------------------------------------------------------
TEST(HvMinimapGeometry, SizesScaleOffsetAndTilesUnderPixels)
{
    struct Size
    {
        int display, w, h;
    };
    // The size does not simply grow with the display: 1600 gets the 248 x 184 of 1024, although
    // the narrower 1280 gets 312 x 242. It must not be interpolated between the rows.
    for (const Size& s : { Size{ 800, 196, 146 }, Size{ 1024, 248, 184 }, Size{ 1280, 312, 242 },
                           Size{ 1680, 406, 252 }, Size{ 1600, 248, 184 } })
    {
        int w = 0, h = 0;
        UI::HvMinimapGeometry::SizeForDisplay(s.display, w, h);
        EXPECT_EQ(s.w, w) << s.display;
        EXPECT_EQ(s.h, h) << s.display;
    }
    UI::HvMinimapGeometry g;
    g.mapWidth = 20;
    g.mapHeight = 10;
    g.Compute();
    // With 20 x 10 tiles the width sets the scale: 20 * 12.15 is 243 of the 248 pixels. The free
    // space above and below is why offsetY is so much larger than offsetX.
    EXPECT_FLOAT_EQ(12.15f, g.scale);
    EXPECT_EQ(8, g.offsetX);
    EXPECT_EQ(37, g.offsetY);
    struct Pick
    {
        float x, y;
        int tile;
    };
    // Pixels outside the map go to the nearest edge tile in each direction: (247, 183) gives
    // column 19 and row 9, so 9 * 20 + 19 = 199. Pixel 20.2 is 12.2 past the offset of 8, just
    // over one tile of 12.15, and gives tile 1.
    for (const Pick& p : { Pick{ -5, -5, 0 }, Pick{ 247, 183, 199 }, Pick{ 8, 37, 0 }, Pick{ 20.2f, 37, 1 },
                           Pick{ 247, 0, 19 }, Pick{ 0, 183, 180 } })
    {
        EXPECT_EQ(p.tile, g.PixelToTileIndex(p.x, p.y)) << p.x << "," << p.y;
    }
    int px, py;
    // One tile to the right and two down: 12.15 and 24.3 pixels are cut to 12 and 24 and added to
    // the offsets.
    g.WorldToPixel(8.0f, 16.0f, px, py);
    EXPECT_EQ(8 + 12, px);
    EXPECT_EQ(37 + 24, py);

    g.mapWidth = 12;
    g.Compute();
    // With 12 columns the height becomes the limit: 10 * 17.9 is 179 of the 184 rows.
    EXPECT_FLOAT_EQ(17.9f, g.scale);

    struct Step
    {
        float distance, angle;
        int mask;
    };
    // The result stays within 0 to 5, the numbers of the six masks that LoadViewMasks reads. A
    // distance of 30 gives step 2, which is why the view area test looks at mask 2.
    for (const Step& s : { Step{ 60, 20, 5 }, Step{ 45, 20, 5 }, Step{ 24, 20, 0 }, Step{ 10, 20, 0 }, Step{ 30, 20, 2 } })
    {
        EXPECT_EQ(s.mask, UI::HvMinimapGeometry::ViewMaskStep(s.distance, s.angle)) << s.distance;
    }
    // an empty map: no division by zero, tile 0
    UI::HvMinimapGeometry empty;
    empty.Compute();
    EXPECT_EQ(0, empty.PixelToTileIndex(100, 100));
}

TEST(HvMinimapPainter, UnitPointsByOwnerAndMarkerClippedToThePicture)
{
    UI::HvMinimapGeometry g;
    g.width = 40;
    g.height = 30;
    g.mapWidth = 4;
    g.mapHeight = 3;
    // A tile is 8 world units, so at 8 pixels a tile one unit is one pixel and the coordinates of
    // the dots can be read as pixels.
    g.scale = 8.0f;
    UI::HvMinimapSurface s;
    s.Setup(g.width, g.height, 0);
    UI::HvMinimapPainter painter;
    Util::Array<UI::HvMinimapPainter::Dot> dots;
    auto dot = [](float x, float z, int owner, int marker) {
        UI::HvMinimapPainter::Dot d;
        d.x = x;
        d.z = z;
        d.owner = owner;
        d.marker = marker;
        return d;
    };
    dots.Append(dot(0, 0, 2, 0));     // pixel (0, 0): red without marker
    dots.Append(dot(8, 0, 1, 1));     // (8, 0): blue
    dots.Append(dot(16, 0, 7, 0));    // (16, 0): any other owner is blue
    dots.Append(dot(36, 28, 2, 1));   // (36, 28): red, reaches past the bottom edge
    dots.Append(dot(-16, -16, 1, 1)); // (-16, -16): wholly outside
    // The marker sets the brightness: a channel of FF with it, 50 without. Only owner 2 is red.
    painter.DrawUnitPoints(s, g, dots);
    EXPECT_EQ(0xFF500000u, s.GetPixel(0, 0));
    // (3, 3) is lit and (4, 4) is not, so a point is a block of 4 x 4 that starts at its position
    // and is not centred on it.
    EXPECT_EQ(0xFF500000u, s.GetPixel(3, 3));
    EXPECT_EQ(0u, s.GetPixel(4, 4));
    EXPECT_EQ(0xFF0000FFu, s.GetPixel(8, 0));
    EXPECT_EQ(0xFF000050u, s.GetPixel(19, 3));
    EXPECT_EQ(0xFFFF0000u, s.GetPixel(39, 29));
    EXPECT_EQ(0xFFFF0000u, s.GetPixel(36, 28));
    int lit = 0;
    for (int y = 0; y < 30; y++)
        for (int x = 0; x < 40; x++)
            lit += 0 != s.GetPixel(x, y);
    // Three whole blocks of 16 pixels and the one at (36, 28), of which only rows 28 and 29 fit: 4
    // * 2 = 8. The point outside adds nothing, and a write past an edge into the next row would
    // raise the count.
    EXPECT_EQ(16 * 3 + 8, lit);

    // a trail: half-transparent blocks behind, the unit in front; a repaint removes it
    painter.StartTrail(g, dot(8, 8, 1, 1));
    painter.DrawTrail(s, g, 16, 8);
    painter.DrawTrail(s, g, 24, 8);
    // Where the unit started and where it passed, an alpha of 80 is left; only the newest position
    // is opaque.
    EXPECT_EQ(0x8000F0FFu, s.GetPixel(8, 8));
    EXPECT_EQ(0x8000F0FFu, s.GetPixel(16, 8));
    EXPECT_EQ(0xFF0000FFu, s.GetPixel(24, 8));
    painter.DrawUnitPoints(s, g, dots);
    EXPECT_EQ(0u, s.GetPixel(16, 8));
}

TEST(HvMinimapPainter, ViewAreaDarkensAllButTheMaskAroundTheCamera)
{
    UI::HvMinimapGeometry g;
    g.width = 248;
    g.height = 184;
    // At 10 pixels a tile, world 8 is pixel 10. The mask of 180 x 180 is laid with its element
    // (90, 90) on that pixel.
    g.scale = 10.0f;
    UI::HvMinimapSurface s;
    s.Setup(g.width, g.height, 0);
    UI::HvMinimapPainter painter;
    std::vector<uint8_t> mask(180 * 180, 0);
    mask[0] = 255;                // top left corner: fully open
    mask[90 * 180 + 90] = 255;    // the centre
    mask[90 * 180 + 91] = 128;    // half shaded
    mask[179 * 180 + 179] = 255;  // bottom right, beyond the picture here
    painter.SetViewMask(3, mask.data());
    // camera at world (8, 8): pixel (10, 10); the mask's corner lies at (-80, -80)
    painter.DrawViewArea(s, g, 8.0f, 8.0f, 3);
    // Outside the mask the shade is full, 0x40 or 64. Inside it is (255 - mask) * 64 / 255, so 255
    // leaves the picture clear and 0 is as dark as the outside.
    EXPECT_EQ(0x40000000u, s.GetPixel(200, 150));
    EXPECT_EQ(0u, s.GetPixel(10, 10));
    // Pixel 11 reads column 91 of the mask, where the value is 128: 127 * 64 / 255 is 31 in whole
    // numbers, about half the full shade.
    EXPECT_EQ(uint32_t((127 * 64) / 255) << 24, s.GetPixel(11, 10));
    EXPECT_EQ(0x40000000u, s.GetPixel(12, 10));
    // 99 + 80 = 179: this pixel reads the last element of the mask, so neither the last row nor
    // the last column may be dropped.
    EXPECT_EQ(0u, s.GetPixel(99, 99));
    // far right and bottom: clipped, nothing written outside
    painter.DrawViewArea(s, g, 8.0f * 23.0f, 8.0f * 17.0f, 3);
    // The camera is now at pixel (230, 170) and the mask would reach to (319, 259), well beyond
    // the picture of 248 x 184.
    EXPECT_EQ(0u, s.GetPixel(230, 170));
    EXPECT_EQ(0x40000000u, s.GetPixel(247, 183));
}

TEST_F(HvHud, TheGameTableLeavesTheWorldTextsToTheWorld)
{
    // the program loads the world's locale database first; an ID of it here
    // would make the locale server refuse the whole game table
    this->locale->Close();
    // The server from SetUp has the table already. A new one is needed to see the result of
    // loading it, and it takes the same member so that TearDown closes it.
    this->locale = 0;
    this->locale = Locale::LocaleServer::Create();
    this->locale->Open();
    EXPECT_TRUE(this->locale->AddLocaleTable("export:data/tables/locale.xml", "TextEn"));
    for (const char* worldId : { "level_test", "level_empty" })
    {
        // An ID without a text comes back in this form, which proves that the game table does not
        // contain it.
        EXPECT_STREQ((std::string("LOCALIZE: '") + worldId + "'").c_str(), this->locale->GetLocaleText(worldId).Get());
    }
}

TEST_F(HvHud, ViewMasksAreEachReported)
{
    const std::string dir = this->Path("masks");
    std::string cmd = "mkdir -p '" + dir + "'";
    ASSERT_EQ(0, system(cmd.c_str()));
    for (int k = 0; k < 6; k++)
    {
        if (1 == k)
        {
            continue; // missing
        }
        char name[64];
        // %02d here and %.2d in the pattern below both give two digits, "00" to "05", so the names
        // match.
        snprintf(name, sizeof(name), "/%02d.raw", k);
        std::ofstream f(dir + name, std::ios::binary);
        // Each file is filled with its number plus one, so even mask 0 differs from an unloaded
        // mask of zeros and each mask can be recognised by its first byte.
        f << std::string(3 == k ? 100 : 180 * 180, char(k + 1)); // 03 is short
    }
    UI::HvMinimapPainter painter;
    // One bad file makes the result false but does not stop the loading: mask 5, after both the
    // missing and the short one, is there, while the short mask 3 stays at zero.
    EXPECT_FALSE(painter.LoadViewMasks((dir + "/%.2d.raw").c_str()));
    EXPECT_EQ(6, painter.GetViewMask(5)[0]);
    EXPECT_EQ(1, painter.GetViewMask(0)[0]);
    EXPECT_EQ(0, painter.GetViewMask(3)[0]);
    UI::HvMinimapPainter stock;
    EXPECT_TRUE(stock.LoadViewMasks("textures:leveleditor/minimap/%.2d.raw"));
}

//------------------------------------------------------------------------------
class HvHudMinimap : public HvHud
{
protected:
    void SetUp() override
    {
        HvHud::SetUp();
        // Without the base's servers no map is made; mapView stays null and deleting it in
        // TearDown does nothing.
        if (this->IsSkipped() || this->HasFatalFailure())
        {
            return;
        }
        // The same 20 x 10 tiles as in the geometry test, so the scale of 12.15 and the tile
        // numbers can be carried over.
        this->mapView = new HudMap(20, 10);
        UI::HvMinimap::SetMapView(this->mapView);
    }
    void TearDown() override
    {
        // The base goes first: it releases the GUI manager and withdraws the map view, so nothing
        // refers to the map any more when it is deleted.
        HvHud::TearDown();
        delete this->mapView;
    }
    UI::HvMinimap* Open()
    {
        this->gui->OpenMinimap();
        return UI::HvMinimap::HasInstance() ? UI::HvMinimap::Instance() : 0;
    }
    HudMap* mapView = 0;
};

TEST_F(HvHudMinimap, OpensInTheCornerAndRemembersItsPlace)
{
    this->UseProfile("<Profile/>");
    this->mapView->AddBuilding(3, "B", 2);
    this->mapView->AddBuilding(45, "A", 0);
    this->mapView->AddBuilding(60, "C", 1);
    UI::HvMinimap* m = this->Open();
    ASSERT_NE(nullptr, m);
    EXPECT_EQ(248, m->GetGeometry().width);
    EXPECT_FLOAT_EQ(12.15f, m->GetGeometry().scale);
    EXPECT_NEAR(m->GetExtent().x / 2.0f, m->GetPosition().x, 1e-4f);
    EXPECT_NEAR(m->GetExtent().y / 2.0f, m->GetPosition().y, 1e-4f);
    EXPECT_EQ(248, m->GetPointsSurface().GetWidth());
    // icons in tile order, by type and owner
    ASSERT_EQ(3, m->GetBuildingIcons().Size());
    EXPECT_STREQ("textures:gui/mm_base_red.dds", m->GetBuildingIcons()[0]->GetTexture().Get());
    EXPECT_STREQ("textures:gui/mm_city_neutral.dds", m->GetBuildingIcons()[1]->GetTexture().Get());
    EXPECT_STREQ("textures:gui/mm_headquarter_blue.dds", m->GetBuildingIcons()[2]->GetTexture().Get());
    m->SetHeadquartersBlinking(true, 1);
    EXPECT_TRUE(m->GetBuildingIcons()[2]->IsBlinking());
    m->SetHeadquartersBlinking(true, 2); // no red headquarters: nothing

    // slid out and closed: the next opening starts off the left edge
    this->gui->ToggleWindowSlide(11);
    // A single frame of a whole second is enough to finish the slide before the window is closed.
    GuiDt = 1.0;
    m->OnFrame();
    m->Close();
    EXPECT_STREQ("false", this->profile->GetStream().GetString("MinimapShow").Get());
    m->Open();
    // A centre half a width left of 0 puts the right edge on the screen's left edge: the window is
    // open but just out of sight.
    EXPECT_NEAR(-m->GetExtent().x / 2.0f, m->GetPosition().x, 1e-4f);
}

TEST_F(HvHudMinimap, AClickOnTheMapMovesTheCamera)
{
    UI::HvMinimap* m = this->Open();
    ASSERT_NE(nullptr, m);
    Log.clear();
    // the mouse at the window's top left pixel: tile 0
    Input2::InputEvent e(Input2::InputEvent::MouseMove);
    // The position is the centre, so half the extent is taken off to reach the corner. The click
    // event itself carries no place; the window uses the mouse position the UI server was last
    // told.
    const float cx = m->GetPosition().x - m->GetExtent().x / 2.0f;
    const float cy = m->GetPosition().y - m->GetExtent().y / 2.0f;
    e.SetNormMousePos(vector2(cx, cy));
    this->ui->HandleInput(e);
    Send(m, "DotsClick");
    // The corner pixel lies before the first tile and is drawn to tile 0 at world (0, 0). The
    // camera hears one message and no sound is played.
    EXPECT_EQ("coi 0 0", TakeLog());
}

TEST_F(HvHudMinimap, AMovingUnitLeavesATrailUntilItsMoveEnds)
{
    // Tile 21 is world (8, 8) and tile 5 is (40, 0), the two places looked up in the picture
    // below.
    Game::HvUnit* mover = this->mapView->AddUnit(21, 1, 1);
    this->mapView->AddUnit(5, 2, 0);
    UI::HvMinimap* m = this->Open();
    ASSERT_NE(nullptr, m);
    m->CollectMapEntities();
    m->DrawUnitPoints();
    UI::HvMinimapSurface& s = m->GetPointsSurface();
    const UI::HvMinimapGeometry& g = m->GetGeometry();
    int ux, uy, ox, oy;
    g.WorldToPixel(8.0f, 8.0f, ux, uy);
    g.WorldToPixel(40.0f, 0.0f, ox, oy);
    EXPECT_EQ(0xFF0000FFu, s.GetPixel(ux, uy));
    EXPECT_EQ(0xFF500000u, s.GetPixel(ox, oy));

    // Both are needed: the minimap follows the selected unit, and only while the commands report a
    // move.
    this->commands->selected = mover;
    this->commands->moving = true;
    m->Update();
    // The tracked unit is kept as the index of its tile. It stays 21 while the transform moves on,
    // and -1 means that no unit is followed.
    EXPECT_EQ(21, m->GetTrackedUnit());
    this->mapView->MoveUnit(mover, vector3(16.0f, 0.0f, 8.0f));
    m->Update();
    this->mapView->MoveUnit(mover, vector3(24.0f, 0.0f, 8.0f));
    m->Update();
    int ax, ay, bx, by;
    g.WorldToPixel(16.0f, 8.0f, ax, ay);
    g.WorldToPixel(24.0f, 8.0f, bx, by);
    // The second update left the unit at (16, 8) and the third moved it on to (24, 8), so the
    // first of these places has turned into trail.
    EXPECT_EQ(0x8000F0FFu, s.GetPixel(ax, ay));
    EXPECT_EQ(0xFF0000FFu, s.GetPixel(bx, by));

    // a refresh asked for meanwhile waits for the move's end
    m->RequestRefresh();
    m->Update();
    // Repainting in the middle of a move would wipe the trail, so the request stays open until the
    // move is over.
    EXPECT_TRUE(m->IsRefreshRequested());

    this->commands->moving = false;
    m->Update();
    EXPECT_EQ(-1, m->GetTrackedUnit());
    EXPECT_FALSE(m->IsRefreshRequested());
    EXPECT_EQ(0u, s.GetPixel(ax, ay));
    // The repaint takes the unit's place from its transform: it is drawn at (24, 8) although the
    // map still lists it on tile 21.
    EXPECT_EQ(0xFF0000FFu, s.GetPixel(bx, by));
}

// an idle frame of the match's head-up windows marks none of them dirty,
// so their layer is not drawn again; the dialogue overlays parked beside
// the screen are hidden; a new value marks its window once
TEST_F(HvHudMinimap, IdleHeadUpWindowsLeaveTheirLayerAlone)
{
    UI::HvTaskBar* bar = this->OpenTaskBar();
    ASSERT_NE(nullptr, bar);
    this->gui->OpenRoundCounter();
    ASSERT_NE(nullptr, this->Open());
    this->gui->PrepareDialogueOverlays();
    bar->SetPlayer(0, "Blue", 300);
    // Opening and filling the windows marks them dirty. These frames work that off, so that only
    // what an idle frame does is measured afterwards.
    for (int i = 0; i < 3; i++)
    {
        this->ui->Render();
    }
    UI::GuiLayer* layer = this->ui->GetLayer("Default");
    std::set<std::string> shown, hidden;
    for (IndexT i = 0; i < layer->GetWindows().Size(); i++)
    {
        UI::Window* w = layer->GetWindows()[i].get();
        // OnFrame runs without a Render after it, so a window that marks itself in every frame is
        // caught before drawing could clear the mark.
        w->OnFrame();
        EXPECT_FALSE(w->IsDirty()) << w->GetResourceName().Get();
        (w->IsVisible() ? shown : hidden).insert(w->GetResourceName().Get());
    }
    EXPECT_EQ((std::set<std::string>{ "gui/counter", "gui/minimap", "gui/overheadtext", "gui/taskbar" }), shown);
    EXPECT_EQ((std::set<std::string>{ "gui/dialogl", "gui/dialoglb", "gui/dialogr", "gui/dialogrb" }), hidden);

    bar->UpdateMoney(0, 450);
    // A changed value marks the window, drawing clears the mark, and the next idle frame must not
    // set it again.
    EXPECT_TRUE(bar->IsDirty());
    this->ui->Render();
    EXPECT_FALSE(bar->IsDirty());
    bar->OnFrame();
    EXPECT_FALSE(bar->IsDirty());
}

TEST_F(HvHudMinimap, ViewAreaRedrawsOnlyWhenTheCameraMoved)
{
    UI::HvMinimap* m = this->Open();
    ASSERT_NE(nullptr, m);
    this->cameraPort->centre = vector3(40.0f, 0.0f, 40.0f);
    // With the fake camera's minimum distance of 20, a distance of 30 selects mask 2, the one read
    // below.
    this->cameraPort->distance = 30.0f;
    m->Update();
    UI::HvMinimapSurface& v = m->GetViewSurface();
    int cx, cy;
    m->GetGeometry().WorldToPixel(40.0f, 40.0f, cx, cy);
    const uint8_t centre = m->GetPainter().GetViewMask(2)[90 * 180 + 90];
    // The shade is worked out from the stock mask's own centre value, so the test holds whatever
    // the picture file contains.
    EXPECT_EQ(uint32_t(((255 - centre) * 64) / 255) << 24, v.GetPixel(cx, cy));
    const uint32_t corner = v.GetPixel(0, 0);
    // the same camera: nothing redrawn
    v.Fill(0x12345678u);
    // The fill colour is one the drawing does not produce. If it is still there after the update,
    // nothing was drawn at all, not even the same picture again.
    m->Update();
    EXPECT_EQ(0x12345678u, v.GetPixel(0, 0));
    this->cameraPort->distance = 31.0f;
    m->Update();
    // A distance of 31 counts as a moved camera, so the area is drawn anew and the fill colour
    // gives way to the shade that was there before.
    EXPECT_EQ(corner, v.GetPixel(0, 0));
}
