//------------------------------------------------------------------------------
//  hvorderwindows_test.cc
//  The in-match order windows on their stock layouts in a real UI server:
//  action menu, attack overlays, build menu, info window with its strip and
//  the extra info window. The command manager, the map and the session are
//  stand-ins that write down what they are asked; the game clock is the
//  test's.
//------------------------------------------------------------------------------
#include <cstring>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "framework/attr/attributes.h"
#include "framework/attr/attributetable.h"
#include "framework/db2/sqlite3/sqlite3factory.h"
#include "framework/game/time/timesource.h"
#include "framework/graphics/cameraentity.h"
#include "framework/graphics/level.h"
#include "framework/graphics/resourcemanager.h"
#include "framework/input2/inputserver.h"
#include "framework/loader/userprofile.h"
#include "framework/locale/localeserver.h"
#include "framework/ui/button.h"
#include "framework/ui/canvas.h"
#include "framework/ui/event.h"
#include "framework/ui/label.h"
#include "framework/ui/overheadtextlabel.h"
#include "framework/ui/server.h"
#include "framework/ui/tab.h"
#include "framework/ui/tablayout.h"
#include "framework/ui/textbutton.h"
#include "framework/ui/textlabel.h"
#include "framework/util/gfxlevel.h"
#include "game/application/hvsettings.h"
#include "game/entities/hvbuilding.h"
#include "game/entities/hvunit.h"
#include "game/managers/map/hvplayerstate.h"
#include "game/ui/hvactionmenu.h"
#include "game/ui/hvattackoverlay.h"
#include "game/ui/hvbuildmenu.h"
#include "game/ui/hvextrainfo.h"
#include "game/ui/hvinfowindow.h"
#include "support/coreserver.h"
#include "support/scenefixture.h"
#include "support/testpaths.h"
#include "hvguifixture.h"

using HvGuiTest::Log;
using HvGuiTest::TakeLog;
using Managers::HvGuiManager;

namespace
{
// Game time in seconds as the attack overlays read it, through the function SetUp installs. It
// stands still unless a test assigns it, so every count-down step can be placed to the
// millisecond. It outlives a single test, which is why SetUp sets it back to 0.
double Now = 0.0;

/// what the order windows ask of the command manager
class Orders : public HvCommandServices
{
public:
    bool IsRunningCommandList() const override { return false; }
    bool IsReplayingTurns() const override { return false; }
    void OnBuildingOccupied(const vector3&, Game::HvBuilding*) override {}
    // Requests are not carried out here but appended to the shared Log as short phrases. A test
    // joins them with TakeLog and compares the whole string, so order, number and wording all
    // count, and changing a phrase breaks the expectations that quote it.
    void ExecuteMenuAction(int type) override { Log.push_back("menu " + std::to_string(type)); }
    void LoadOrUnloadSelected(bool unload) override { Log.push_back(unload ? "unload" : "load"); }
    void ContinueSelectedOccupation() override { Log.push_back("continue occupation"); }
    void ProduceSelected(const zString& type, int cost) override
    {
        Log.push_back(std::string("produce ") + type.Get() + " " + std::to_string(cost));
    }
    bool HasFreeUnloadTile() override { return this->freeUnloadTile; }
    void ShowUnitTypeInfoOf(const zString& name) override { Log.push_back(std::string("type info ") + name.Get()); }
    int ComputeAttackDamage(Game::HvUnit*, Game::HvUnit*) override { return this->damage; }
    Game::HvUnit* GetSelectedUnit() override { return this->selected; }
    // The type is ignored: the answer is whatever the test row put into occupyRule, so the menu's
    // own conditions can be checked apart from the rule table.
    bool CanOccupyType(const zString& type) override { return this->occupyRule; }
    /// as the stock table has it: all but the transporters and the ranged units
    bool MayMoveAndAttackType(const zString& type) override
    {
        // The length test comes first because strchr looks at one character only and would also
        // find the terminating zero of an empty string. "A" passes; "D", "H", "J", "K", "" and
        // "AB" do not.
        return 1 == type.Length() && strchr("ABCEFGI", type.Get()[0]);
    }
    // Players count from 1 while the array counts from 0, so player 2 is players[1]. Owner 0, the
    // neutral one, and numbers above 2 give a null state.
    HvPlayerState* GetPlayerState(int player) override { return player >= 1 && player <= 2 ? &this->players[player - 1] : 0; }

    // Borrowed pointer: the test must keep its own Ptr to the unit for as long as a window may ask
    // for the selection.
    Game::HvUnit* selected = 0;
    bool freeUnloadTile = false;
    bool occupyRule = false;
    int damage = 0;
    HvPlayerState players[2];
};

/// the live map the windows see: units and buildings by tile, attack targets by answer
class Tiles : public HvMapServices
{
public:
    int GetNumTiles() const override { return 100; }
    // Tiles form a 10 by 10 grid, one unit of length each, numbered along x first. The position
    // (5, 0, 4) is tile 5 + 10 * 4 = 45, and TileIndexToPosition turns 45 back into (5, 0, 4).
    // Height plays no part, and fractions are cut off.
    int PositionToTileIndex(float x, float, float z) const override { return int(x) + 10 * int(z); }
    vector3 TileIndexToPosition(int index) const override { return vector3(float(index % 10), 0.0f, float(index / 10)); }
    // Asks count before using the index operator, because that operator would insert an empty
    // entry for every tile merely looked at.
    Game::HvUnit* GetUnitOnTile(int i) override { return this->units.count(i) ? this->units[i].get_unsafe() : 0; }
    Game::HvBuilding* GetBuildingOnTile(int i) override
    {
        return this->buildings.count(i) ? this->buildings[i].get_unsafe() : 0;
    }
    Game::HvUnit* CreateUnit(const vector3&, const zString&, int) override { return 0; }
    void RemoveUnitFromTile(int) override {}
    int GetTerrainRepair(const zString&) const override { return 0; }
    // Reports the preset targetsInReach whatever the unit is. The log tells a query that switches
    // the option on from one that does not.
    bool ShowAttackTargets(Game::HvUnit*, bool option) override
    {
        Log.push_back(option ? "targets on" : "targets");
        return this->targetsInReach;
    }
    void ResetGrid() override { Log.push_back("reset grid"); }
    // Logs the tile number instead of the position, so an expectation reads "destroy 1 on 45". The
    // entity stays in the maps; a test that needs it gone has to remove it.
    void DestroyEntityOnTile(int kind, const vector3& p) override
    {
        Log.push_back("destroy " + std::to_string(kind) + " on " + std::to_string(this->PositionToTileIndex(p.x, p.y, p.z)));
    }
    // These maps own a reference to what stands on the tiles, so entries stay alive until a test
    // clears them or TearDown deletes the map.
    std::map<int, Ptr<Game::HvUnit>> units;
    std::map<int, Ptr<Game::HvBuilding>> buildings;
    bool targetsInReach = false;
};

class Session : public HvSessionServices
{
public:
    int GetTurnState() const override { return 5; }
    bool IsThinkingWindowOpened() const override { return false; }
    zString GetSessionType() const override { return "Freeplay"; }
    int GetCurrentPlayer() const override { return this->player; }
    Util::Array<ClientSetup> GetClientSetups() const override { return Util::Array<ClientSetup>(); }
    void HoldTurnMachine() override {}
    void ResumeTurnMachine() override {}
    // Number of the player whose turn it is, counted from 1 like the players of Orders. Tests that
    // switch it to 2 must give money to players[1], not players[0].
    int player = 1;
};

/// writes down the health a unit's bar is told
class HealthLog : public Message::Port
{
    FoundationDeclareClass(HealthLog);
public:
    void SetupAcceptedMessages() override
    {
        // The port has to name the message it wants; only then does a health update sent to the
        // unit's dispatcher arrive in HandleMessage.
        this->RegisterMessage(Message::UpdateHealthMessage::Id);
        Message::Port::SetupAcceptedMessages();
    }
    void HandleMessage(Message::Msg* msg) override
    {
        // The cast does not look at the message id, so it relies on UpdateHealthMessage being what
        // arrives. Accepting a further message type here would need a check of the id first.
        Log.push_back("health " + std::to_string(static_cast<Message::UpdateHealthMessage*>(msg)->value));
    }
};
} // namespace
FoundationImplementClass(HealthLog, Message::Port);

// Common ground of all order window tests: SetUp brings up the engine servers, the fakes, the gui
// manager, a camera and a profile, and TearDown takes them down while the objects they lean on
// still exist. Derived fixtures add helpers for one window each.
class HvOrderWindows : public TestSupport::SceneFixture
{
protected:
    void SetUp() override
    {
        TestSupport::SceneFixture::SetUp();
        // The base may skip or fail the test, for example with no graphics to draw on. Returning
        // here leaves gui null, which is how TearDown knows that there is nothing of this fixture
        // to take down.
        if (this->IsSkipped() || this->HasFatalFailure())
        {
            return;
        }
        TestSupport::OpenCoreServer();
        this->fs->SetAssign("gfxlib", (TestSupport::SourceDir() + "/data/gfxlib").c_str());
        this->fs->SetAssign("user", this->Path("user").c_str());
        this->resources = Graphics::ResourceManager::Create();
        this->resources->Open();
        this->inputServer = Input2::InputServer::Create();
        this->inputServer->Open();
        this->ui = UI::Server::Create();
        this->ui->Open();
        this->ui->SetTime(0.0);
        this->sqlite = Db2::Sqlite3Factory::Create();
        this->locale = Locale::LocaleServer::Create();
        this->locale->SetUnlocalizedLogPath(this->Path("unlocalized.log").c_str());
        this->locale->Open();
        // A fatal assertion leaves only this function, not the test's derived SetUp. Fixtures
        // built on this one therefore have to ask HasFatalFailure before they touch gui.
        ASSERT_TRUE(this->locale->AddLocaleTable(
            (TestSupport::SourceDir() + "/data/data/tables/locale.xml").c_str(), "TextEn"));
        // The small screen is part of the expectations: the pixel test multiplies relative
        // positions by 160 and 120 to find the menu's pixels.
        HvSettings::Instance()->screenWidth = 160;
        HvSettings::Instance()->screenHeight = 120;
        Log.clear();
        Now = 0.0;
        // The function reads Now at every call, so a test moves the overlays' clock by a plain
        // assignment and nothing depends on real time.
        UI::HvAttackOverlay::SetGameClock([]() { return Now; });
        // The five fakes are plain owned pointers. They are created before the gui manager and
        // deleted only after it is released, because windows still call them while closing: an
        // overlay with a pending count, for instance, may ask the map to destroy a unit.
        this->app = new HvGuiTest::FakeApp;
        this->sound = new HvGuiTest::FakeSound;
        this->orders = new Orders;
        this->tiles = new Tiles;
        this->session = new Session;
        this->gui = HvGuiManager::Create();
        this->input = Managers::HvInputManager::Create();
        this->camera = Game::Entity::Create();
        this->cameraLog = HvGuiTest::CameraLog::Create();
        // The port sits on the entity that becomes the input manager's active camera, so messages
        // to that camera can be checked along with the other requests.
        this->camera->GetDispatcher()->AttachPort(this->cameraLog.get_unsafe());
        this->input->SetActiveCamera(this->camera.get_unsafe());
        this->profile = Loader::UserProfile::Create();
        this->profile->SetName("tester");
        // The current profile is a global setting. TearDown has to reset it before the profile is
        // released, or the next test would start with this one.
        Loader::UserProfile::SetCurrent(this->profile.get_unsafe());
    }
    void TearDown() override
    {
        // Only a SetUp that got as far as the gui manager has created all the objects released
        // below, so this one pointer decides for all of them.
        if (this->gui.isvalid())
        {
            this->gui->CloseAllWindows();
            // Goes over every slot once more after CloseAllWindows and closes what is still open,
            // as long as the manager, the fakes and the servers can still answer the windows.
            for (int slot = 0; slot < HvGuiManager::NumSlots; slot++)
            {
                if (UI::HvWindow* w = this->gui->GetSlot(slot); w && w->IsOpen())
                {
                    w->Close();
                }
            }
            this->gui = 0;
            this->camera->GetDispatcher()->RemovePort(this->cameraLog.get_unsafe());
            this->input = 0;
            this->camera = 0;
            Loader::UserProfile::SetCurrent(0);
            // SetUp never opens the profile; it is open here only if something opened it during
            // the test, such as the info window storing its place.
            if (this->profile->IsOpen())
            {
                this->profile->Close();
            }
            this->profile = 0;
            delete this->session;
            delete this->tiles;
            delete this->orders;
            delete this->sound;
            delete this->app;
            UI::HvAttackOverlay::SetGameClock(0);
            HvSettings::Destroy();
            // The servers go in the reverse of their opening order: locale, database factory, user
            // interface, input, resources. What was built on another server is gone before that
            // server closes.
            this->locale->Close();
            this->locale = 0;
            this->sqlite = 0;
            this->ui->Close();
            this->ui = 0;
            this->inputServer->Close();
            this->inputServer = 0;
            this->resources->Close();
            this->resources = 0;
        }
        TestSupport::SceneFixture::TearDown();
    }

    // The letter is the type id that rules such as MayMoveAndAttackType look at; the name ends up
    // in picture names. The maximum stays 100 whatever the current points are, so a unit made with
    // 35 points counts as damaged.
    Ptr<Game::HvUnit> Unit(const char* letter, int owner, int points = 100, const char* name = "tank")
    {
        Ptr<Game::HvUnit> u = Game::HvUnit::Create();
        u->SetString(HvMapUnit::UnitId, letter);
        u->SetString(HvMapUnit::UnitName, name);
        u->SetInt(HvMapUnit::Owner, owner);
        u->SetInt(HvMapUnit::UnitStructurePoints, points);
        u->SetInt(HvMapUnit::UnitMaxStructurePoints, 100);
        return u;
    }
    // The building type is always "A"; for the menus only the owner matters here. Owner 0 stands
    // for a neutral building.
    Ptr<Game::HvBuilding> Building(int owner)
    {
        Ptr<Game::HvBuilding> b = Game::HvBuilding::Create();
        b->SetString(Game::HvBuilding::BuildingId, "A");
        b->SetInt(HvMapBuilding::Owner, owner);
        return b;
    }
    // Hands the named event straight to the window and returns whether the window took it. No
    // mouse or button is involved, so a disabled button does not hold an event back.
    static bool Event(UI::Window* w, const char* name)
    {
        Ptr<UI::Event> e = UI::Event::Create();
        e->SetName(name);
        return w->HandleEvent(e.get_unsafe());
    }
    // On and Shown read the element's own flag rather than the state of its parents, and a missing
    // element counts as off or hidden.
    static bool On(UI::Element* e) { return e && e->GetOwnEnabled(); }
    static bool Shown(UI::Element* e) { return e && e->GetOwnVisible(); }
    static std::string Text(UI::TextLabel* t) { return t ? t->GetText().Get() : "<none>"; }
    static std::string Texture(UI::Label* l) { return l ? l->GetTexture().Get() : "<none>"; }

    Ptr<Graphics::ResourceManager> resources;
    Ptr<Db2::Sqlite3Factory> sqlite;
    Ptr<Locale::LocaleServer> locale;
    Ptr<Input2::InputServer> inputServer;
    Ptr<UI::Server> ui;
    HvGuiTest::FakeApp* app = 0;
    HvGuiTest::FakeSound* sound = 0;
    Orders* orders = 0;
    Tiles* tiles = 0;
    Session* session = 0;
    Ptr<HvGuiManager> gui;
    Ptr<Managers::HvInputManager> input;
    Ptr<Game::Entity> camera;
    Ptr<HvGuiTest::CameraLog> cameraLog;
    Ptr<Loader::UserProfile> profile;
};

//------------------------------------------------------------------------------
//  action menu
//------------------------------------------------------------------------------
TEST_F(HvOrderWindows, ActionMenuOffersWhatTheUnitCanDoOnItsTarget)
{
    // One row describes the selected unit, what stands on its target tile 34 and how the fakes
    // answer, followed by the buttons the menu must then offer.
    struct Case
    {
        const char* what;
        const char* letter;
        bool loaded;
        bool moved;
        // Null means that no other unit stands on the target tile; otherwise this is the type
        // letter of a unit of the same player.
        const char* targetUnit;
        bool targetLoaded;
        // -1 means no building, 0 a neutral one, 1 the player's own and 2 the enemy's.
        int buildingOwner;
        bool continuing;
        bool occupyRule;
        bool freeNeighbour;
        bool targets;
        // enabled: load, attack, occupy, unload, wait
        const char* enabled;
        // Expects the message that the transporter on the target tile has no room left.
        bool full;
    };
    // Each position is one button, a dash meaning disabled. "L----" shows that loading leaves no
    // choice to wait on the occupied tile. For "J" the same targets give "----W" after moving and
    // "-A--W" when it stayed, because that type may not move and attack in one turn.
    const Case cases[] = {
        { "plain move", "A", false, true, 0, false, -1, false, false, false, false, "----W", false },
        { "targets in reach", "C", false, true, 0, false, -1, false, false, false, true, "-A--W", false },
        { "onto an empty transporter", "A", false, true, "D", false, -1, false, false, false, false, "L----", false },
        { "onto an empty helicopter", "B", false, true, "H", false, -1, false, false, false, false, "L----", false },
        { "onto a full transporter", "A", false, true, "D", true, -1, false, false, false, false, "----W", true },
        { "onto another kind of unit", "A", false, true, "C", false, -1, false, false, false, false, "----W", false },
        { "loaded transporter, free neighbour", "D", true, true, 0, false, -1, false, false, true, false, "---UW", false },
        { "loaded transporter, no free neighbour", "D", true, true, 0, false, -1, false, false, false, false, "----W",
          false },
        { "empty transporter, free neighbour", "H", false, true, 0, false, -1, false, false, true, false, "----W", false },
        { "artillery that moved", "J", false, true, 0, false, -1, false, false, false, true, "----W", false },
        { "rockets that moved", "K", false, true, 0, false, -1, false, false, false, true, "----W", false },
        { "artillery that stayed", "J", false, false, 0, false, -1, false, false, false, true, "-A--W", false },
        { "enemy building, may occupy", "A", false, true, 0, false, 2, false, true, false, false, "--O-W", false },
        { "neutral building, may occupy", "B", false, true, 0, false, 0, false, true, false, false, "--O-W", false },
        { "own building", "A", false, true, 0, false, 1, false, true, false, false, "----W", false },
        { "enemy building, may not occupy", "C", false, true, 0, false, 2, false, false, false, false, "----W", false },
        { "continued occupation", "A", false, false, 0, false, 1, true, false, false, false, "--O--", false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        this->tiles->units.clear();
        this->tiles->buildings.clear();
        Ptr<Game::HvUnit> unit = this->Unit(c.letter, 1);
        if (c.loaded)
        {
            unit->Load(this->Unit("A", 1).get_unsafe());
        }
        // A unit has moved when its own tile differs from its target: 33 to 34. One that stayed
        // has both on 34.
        unit->SetTileIndex(c.moved ? 33 : 34);
        unit->SetTargetTile(34);
        this->tiles->units[unit->GetTileIndex()] = unit;
        if (c.targetUnit)
        {
            Ptr<Game::HvUnit> other = this->Unit(c.targetUnit, 1);
            if (c.targetLoaded)
            {
                other->Load(this->Unit("B", 1).get_unsafe());
            }
            // Rows with a second unit all use a selected unit that comes from tile 33, so this
            // entry never replaces the selected unit itself.
            this->tiles->units[34] = other;
        }
        if (c.buildingOwner >= 0)
        {
            this->tiles->buildings[34] = this->Building(c.buildingOwner);
        }
        this->orders->selected = unit.get_unsafe();
        this->orders->occupyRule = c.occupyRule;
        this->orders->freeUnloadTile = c.freeNeighbour;
        this->tiles->targetsInReach = c.targets;
        // A value the fake manager can be seen to change: the check below accepts the full
        // transporter message either by its text in the log or by this becoming 0.
        this->gui->messageBoxAnswer = -1;

        this->gui->ShowActionMenu(c.continuing);
        UI::HvActionMenu* menu = UI::HvActionMenu::Instance();
        ASSERT_TRUE(menu->IsOpen());
        // Collects the button states in the column order of the table, so a failure shows the
        // complete menu and not just the first wrong button.
        std::string enabled;
        enabled += On(menu->GetLoadButton()) ? "L" : "-";
        enabled += On(menu->GetAttackButton()) ? "A" : "-";
        enabled += On(menu->GetOccupyButton()) ? "O" : "-";
        enabled += On(menu->GetUnloadButton()) ? "U" : "-";
        enabled += On(menu->GetWaitButton()) ? "W" : "-";
        EXPECT_EQ(c.enabled, enabled);
        EXPECT_TRUE(On(menu->GetAbortButton()));
        // Position 3 of the expected string is the unload button. For "---UW" it is "U" and the
        // menu must be in unload mode; for "----W" it is "-" and it must not.
        EXPECT_EQ(std::string("U") == std::string(c.enabled).substr(3, 1), menu->IsUnloadMode());
        const std::string log = TakeLog();
        EXPECT_EQ(c.full, log.find("transporterFull") != std::string::npos || this->gui->messageBoxAnswer == 0) << log;
        // a menu without attack clears the marks the attack query made
        EXPECT_EQ(!On(menu->GetAttackButton()), log.find("reset grid") != std::string::npos) << log;
        menu->Close();
        // The row with the full transporter can leave a message box open. It is closed so that it
        // cannot influence the next row.
        UI::HvWindow* box = this->gui->GetSlot(HvGuiManager::MessageBox);
        if (box && box->IsOpen())
        {
            box->Close();
        }
    }
}

TEST_F(HvOrderWindows, ActionMenuHandsTheChoiceOverAndAnyEventFreesTheCamera)
{
    // One row is an event, the state in which the menu receives it, the request that must follow
    // and whether the menu then wants to close.
    struct Case
    {
        const char* event;
        bool continuing;
        bool unloadMode;
        const char* expected;
        bool closes;
    };
    // The same event can mean different things: "Load" in unload mode asks for an unload, and
    // "Occupy" on a continued occupation goes to another request than a new one. "UI_TAB_SEL" is
    // no choice at all, yet it still releases the camera.
    const Case cases[] = {
        { "Wait", false, false, "menu 2", true },
        { "Attack", false, false, "menu 10", true },
        { "Load", false, false, "load", true },
        { "Unload", false, true, "unload", true },
        { "Load", false, true, "unload", true },
        { "Occupy", false, false, "menu 6", true },
        { "Occupy", true, false, "continue occupation", true },
        { "Abort", false, false, "menu 8", true },
        { "UI_TAB_SEL", false, false, "", false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.event) + (c.continuing ? " continuing" : "") + (c.unloadMode ? " unloading" : ""));
        Ptr<Game::HvUnit> unit = this->Unit(c.unloadMode ? "D" : "A", 1);
        if (c.unloadMode)
        {
            unit->Load(this->Unit("A", 1).get_unsafe());
        }
        // Unit and target share tile 12, so the unit has not moved. A loaded "D" together with a
        // free neighbour tile is what puts the menu into unload mode.
        unit->SetTileIndex(12);
        unit->SetTargetTile(12);
        this->tiles->units.clear();
        this->tiles->units[12] = unit;
        this->tiles->buildings.clear();
        this->orders->selected = unit.get_unsafe();
        this->orders->freeUnloadTile = c.unloadMode;
        this->gui->ShowActionMenu(c.continuing);
        UI::HvActionMenu* menu = UI::HvActionMenu::Instance();
        // Opening the menu writes its own entries, such as the attack query; they are dropped so
        // that only the reaction to the event is compared.
        Log.clear();
        Event(menu, c.event);
        // The camera part comes first in every row. For "Wait" the full text is "unlock, follow
        // none, menu 2, play ok_button"; for the ignored event it ends after "follow none".
        std::string want = "unlock, follow none";
        if (*c.expected)
        {
            want += std::string(", ") + c.expected + ", play ok_button";
        }
        EXPECT_EQ(want, TakeLog());
        // The event only requests the closing, so the menu is still open at this point and has to
        // be closed by hand before the next row.
        EXPECT_EQ(c.closes, menu->IsCloseRequested());
        menu->Close();
    }
}

TEST_F(HvOrderWindows, ActionMenuStandsOnTheProjectedTargetTile)
{
    // x = floor(W / 2) * (ndc.x + 1) / W and y = floor(H / 2) * (1 - ndc.y) / H
    matrix44 identity;
    // Odd sizes show that the half size is rounded down before it is used: 1025 / 2 gives 512, and
    // 512 / 1025 is slightly less than 0.5. With even sizes the rounding would go unnoticed.
    const vector2 odd = UI::HvActionMenu::ProjectToScreen(vector3(0.0f, 0.0f, 0.0f), identity, 1025, 769);
    EXPECT_FLOAT_EQ(512.0f / 1025.0f, odd.x);
    EXPECT_FLOAT_EQ(384.0f / 769.0f, odd.y);
    matrix44 scaled;
    scaled.scale(vector3(0.5f, 0.5f, 1.0f));
    // Scaling turns (1, -1) into (0.5, -0.5). Then x = 80 * 1.5 / 160 = 0.75 and y = 60 * 1.5 /
    // 120 = 0.75: y grows downwards on the screen, so a negative value lands in the lower half.
    const vector2 p = UI::HvActionMenu::ProjectToScreen(vector3(1.0f, -1.0f, 0.0f), scaled, 160, 120);
    EXPECT_FLOAT_EQ(0.75f, p.x);
    EXPECT_FLOAT_EQ(0.75f, p.y);

    // the menu's centre on the target, kept wholly on the screen
    this->gfx->SetTransform(zGfxServer2::View, matrix44());
    this->gfx->SetTransform(zGfxServer2::Projection, scaled);
    // Tile 1 is at (1, 0, 0) and projects to (0.75, 0.5), where the menu has room. Tile 9 would
    // project to x = 80 * 5.5 / 160 = 2.75, far off the screen, so the menu must end flush with
    // the right edge.
    for (int target : { 1, 9 })
    {
        Ptr<Game::HvUnit> unit = this->Unit("A", 1);
        unit->SetTargetTile(target);
        this->orders->selected = unit.get_unsafe();
        this->gui->ShowActionMenu(false);
        UI::HvActionMenu* menu = UI::HvActionMenu::Instance();
        const vector2 pos = menu->GetPosition();
        const vector2 half = menu->GetExtent() * 0.5f;
        if (1 == target)
        {
            EXPECT_NEAR(0.75f, pos.x, 0.01f);
            EXPECT_NEAR(0.5f, pos.y, 0.01f);
        }
        else
        {
            EXPECT_NEAR(1.0f - half.x, pos.x, 0.01f);
        }
        EXPECT_GE(pos.x - half.x, -0.001f);
        EXPECT_LE(pos.x + half.x, 1.001f);
        menu->Close();
    }
}

// a damage number under the open action menu leaves every pixel of the
// menu as it was, although its window opened after the menu
TEST_F(HvOrderWindows, OverheadLabelUnderTheActionMenuLeavesTheMenuAlone)
{
    // the level's camera at (0, 0, 10) looks down -z at a unit at the origin
    Ptr<Graphics::Level> level = Graphics::Level::Create();
    level->SetRootCell(Graphics::BuildQuadTreeCells(bbox3(vector3(0, 0, 0), vector3(500, 500, 500)), 2));
    // The level is set globally and must be taken back at the end of the test, before the local
    // Ptr lets go of it.
    Util::GfxLevel::Set(level.get());
    matrix44 eye;
    eye.set_translation(vector3(0.0f, 0.0f, 10.0f));
    level->GetCamera()->SetTransform(eye);
    Ptr<Game::GameTimeSource> gameTime = Game::GameTimeSource::Create();
    gameTime->UpdateTime(1.0);
    Ptr<Attr::AttributeTable> table = Attr::AttributeTable::Create();
    // The label follows an entity, and an entity takes its place in the world from an attribute
    // table. One table with a single transform column and one row is enough for that.
    table->BeginAddColumns();
    table->AddColumn(Attr::Transform);
    table->EndAddColumns();
    const int row = table->AddRow();
    Ptr<Game::Entity> thing = Game::Entity::Create();
    thing->SetCategory("Thing");
    thing->SetEntityPool(Game::Entity::LivePool);
    thing->SetAttrTable(table);
    thing->SetAttrTableRowIndex(row);
    thing->OnActivate();

    // the menu's centre on the target tile 0 at the origin: the screen's middle
    this->gfx->SetTransform(zGfxServer2::View, matrix44());
    this->gfx->SetTransform(zGfxServer2::Projection, matrix44());
    Ptr<Game::HvUnit> unit = this->Unit("A", 1);
    unit->SetTargetTile(0);
    this->orders->selected = unit.get_unsafe();
    this->gui->ShowActionMenu(false);
    UI::HvActionMenu* menu = UI::HvActionMenu::Instance();
    ASSERT_TRUE(menu && menu->IsOpen());
    const vector2 pos = menu->GetPosition(), half = menu->GetExtent() * 0.5f;
    // the menu's pixels, one pixel in from its edges, and a row beside it
    const int left = int(std::ceil((pos.x - half.x) * 160.0f)) + 1, right = int((pos.x + half.x) * 160.0f) - 2;
    const int top = int(std::ceil((pos.y - half.y) * 120.0f)) + 1, bottom = int((pos.y + half.y) * 120.0f) - 2;
    // Ensures that a real area is compared; with an empty one the test would pass without having
    // looked at anything.
    ASSERT_LT(left + 8, right);
    ASSERT_LT(top + 8, bottom);
    // Game time moves by 0.02 s a frame, so the few frames of this test stay far below the label's
    // duration of 100.
    auto frame = [&] {
        gameTime->UpdateTime(0.02);
        this->ui->Render();
        this->RenderAndPresent();
    };
    // Both ends of the ranges are included, and the order is row by row, so two captures of the
    // same rectangle can be compared index by index.
    auto pixels = [&](int x0, int x1, int y0, int y1) {
        std::vector<TestSupport::RGB> px;
        for (int y = y0; y <= y1; y++)
            for (int x = x0; x <= x1; x++)
                px.push_back(this->Pixel(x, y));
        return px;
    };
    frame();
    frame();
    const std::vector<TestSupport::RGB> alone = pixels(left, right, top, bottom);
    // The same rows to the left of the menu, with a gap of a few pixels. This area shows later
    // whether the label was drawn at all.
    const std::vector<TestSupport::RGB> besideAlone = pixels(0, left - 3, top, bottom);

    // the labels' window opened again, after the menu
    UI::HvWindow* overhead = this->gui->GetSlot(HvGuiManager::Overhead);
    ASSERT_TRUE(overhead && overhead->IsOpen());
    overhead->Close();
    overhead->Open();
    UI::OverHeadTextLabel* label = dynamic_cast<UI::OverHeadTextLabel*>(this->gui->CreateOverheadLabel());
    ASSERT_TRUE(label);
    label->SetEntity(thing.get());
    label->SetDuration(100.0);
    label->SetRenderPriority(-100);
    label->SetText("-35");
    label->Start();
    frame();
    frame();
    ASSERT_TRUE(label->IsVisible());
    // the label is wider than the menu: it shows beside it, and not on it
    EXPECT_NE(besideAlone, pixels(0, left - 3, top, bottom));
    const std::vector<TestSupport::RGB> covered = pixels(left, right, top, bottom);
    ASSERT_EQ(alone.size(), covered.size());
    int changed = 0;
    // Counts the differing pixels instead of stopping at the first, so a failure tells a stray
    // pixel from a label lying right across the menu.
    for (size_t i = 0; i < alone.size(); i++)
        changed += alone[i] != covered[i];
    EXPECT_EQ(0, changed) << "of " << alone.size() << " menu pixels";

    // The label holds on to the entity it was given, so it goes first, then the entity is
    // deactivated, and the level is taken back last.
    this->gui->RemoveOverheadLabel(label);
    menu->Close();
    thing->OnDeactivate();
    Util::GfxLevel::Set(0);
    level->SetRootCell(0);
}

//------------------------------------------------------------------------------
//  attack overlays
//------------------------------------------------------------------------------
class HvAttackOverlays : public HvOrderWindows
{
protected:
    void SetUp() override
    {
        HvOrderWindows::SetUp();
        // A return in the base SetUp does not stop this one, so the same question is asked again
        // before gui is used.
        if (this->IsSkipped() || this->HasFatalFailure())
        {
            return;
        }
        this->gui->ResetAttackOverlays();
        this->overlay = static_cast<UI::HvAttackOverlay*>(this->gui->GetSlot(HvGuiManager::AttackOverlayR));
        ASSERT_TRUE(this->overlay && this->overlay->IsA(UI::HvAttackOverlay::RTTI));
        this->health = HealthLog::Create();
    }
    void TearDown() override
    {
        if (this->target.isvalid())
        {
            // The port is a member of the fixture and the target's dispatcher knows about it, so
            // the two are separated before either goes away.
            this->target->GetDispatcher()->RemovePort(this->health.get_unsafe());
        }
        // The window belongs to the gui manager, which the base TearDown closes and releases. The
        // units are still alive at that time, as closing an overlay may write a pending count into
        // its target.
        this->overlay = 0;
        HvOrderWindows::TearDown();
    }
    /// player 2's unit with these points on tile 45, hit by player 1's unit for damage
    void Hit(int points, int damage)
    {
        this->target = this->Unit("C", 2, points, "heavy");
        matrix44 m;
        // (5, 0, 4) is tile 45 of the test map, the number a destroy request must carry.
        m.set_translation(vector3(5.0f, 0.0f, 4.0f));
        this->target->SetWorldTransform(m);
        this->target->GetDispatcher()->AttachPort(this->health.get_unsafe());
        this->attacker = this->Unit("A", 1);
        // Has to be set before the overlay is given the attack, because the overlay gets its
        // damage from the command manager's answer.
        this->orders->damage = damage;
        this->overlay->SetUnit(this->target.get_unsafe());
        this->overlay->SetAttack(this->target.get_unsafe(), this->attacker.get_unsafe());
        // What the overlay does while it is set up is not part of any expectation; tests see only
        // what follows.
        Log.clear();
    }
    /// one frame at game time t: the points shown afterwards
    std::string FrameAt(double t)
    {
        // The clock is set first and then exactly one frame runs, so each call can take at most
        // one step of the count.
        Now = t;
        this->overlay->OnFrame();
        return Text(this->overlay->GetCountDownLabel());
    }
    // Reads the unit and not the label, to show that the count really reaches the unit.
    int Points() const { return this->target->GetInt(HvMapUnit::UnitStructurePoints); }

    UI::HvAttackOverlay* overlay = 0;
    Ptr<Game::HvUnit> target;
    Ptr<Game::HvUnit> attacker;
    Ptr<HealthLog> health;
};

TEST_F(HvAttackOverlays, OverlaysOpenParkedOnTheirSidesWithTheirLayouts)
{
    UI::HvAttackOverlay* left = static_cast<UI::HvAttackOverlay*>(this->gui->GetSlot(HvGuiManager::AttackOverlayL));
    EXPECT_TRUE(left->IsLeft());
    EXPECT_FALSE(this->overlay->IsLeft());
    EXPECT_EQ(std::string("gui/attack_overlayl"), left->GetResourceName().Get());
    EXPECT_EQ(std::string("gui/attack_overlayr"), this->overlay->GetResourceName().Get());
    // Positions are window centres in parts of the screen, so below 0 and above 1 are parking
    // places beyond the left and the right edge.
    EXPECT_LT(left->GetPosition().x, 0.0f);
    EXPECT_GT(this->overlay->GetPosition().x, 1.0f);
    this->Hit(35, 12);
    EXPECT_EQ("35", Text(this->overlay->GetCountDownLabel()));
    UI::Label* icon = static_cast<UI::Label*>(this->overlay->GetCanvas()->FindChildElement("icon"));
    // The picture name is made of the unit's name and its owner: "heavy" of player 2 gives
    // icon_heavy_2.
    EXPECT_EQ("textures:gui/icon_heavy_2.dds", Texture(icon));
}

// shown beside each other at 0.4, or lower where the right one would lie
// on the info window at the top right; slid away, the info window leaves
// them at 0.4
TEST_F(HvAttackOverlays, OverlaysAreShownClearOfTheInfoWindow)
{
    UI::HvMoveableWindow* left = static_cast<UI::HvMoveableWindow*>(this->gui->GetSlot(HvGuiManager::AttackOverlayL));
    Ptr<Game::HvUnit> a = this->Unit("A", 1), d = this->Unit("C", 2);
    // Tells whether window w, centred on at, would share area with window o where it now stands.
    // The wanted place is passed in because the overlays are still sliding when this is asked.
    // Edges that merely touch do not count as overlapping.
    auto overlap = [](UI::HvMoveableWindow* w, const vector2& at, UI::HvMoveableWindow* o) {
        const vector2 h = w->GetExtent() * 0.5f, oh = o->GetExtent() * 0.5f, op = o->GetPosition();
        return at.x - h.x < op.x + oh.x && op.x - oh.x < at.x + h.x && at.y - h.y < op.y + oh.y &&
               op.y - oh.y < at.y + h.y;
    };
    this->gui->ShowAttackOverlays(a.get_unsafe(), d.get_unsafe());
    EXPECT_NEAR(0.4f, this->overlay->GetSlideTarget().y, 1e-5f) << "without an info window";

    this->gui->infoWindowWasIn = true;
    this->gui->OpenInfoWindow();
    UI::HvInfoWindow* info = UI::HvInfoWindow::Instance();
    ASSERT_TRUE(info && info->IsOpen() && info->IsOnScreen());
    this->gui->ShowAttackOverlays(a.get_unsafe(), d.get_unsafe());
    const vector2 right = this->overlay->GetSlideTarget();
    EXPECT_FALSE(overlap(this->overlay, right, info)) << right.x << "," << right.y;
    EXPECT_GT(right.y, 0.4f);
    // Moving clear of the info window must not push the overlay over the lower edge: its centre
    // plus half its height stays within 1, with a little room for rounding.
    EXPECT_LE(right.y + this->overlay->GetExtent().y / 2.0f, 1.0f + 1e-5f);
    EXPECT_FLOAT_EQ(right.y, left->GetSlideTarget().y);
    // from their parking places they slide in level
    EXPECT_FLOAT_EQ(right.y, this->overlay->GetPosition().y);
    EXPECT_FLOAT_EQ(right.y, left->GetPosition().y);

    // The centre lies half a width beyond the right edge, so the window just leaves the screen.
    // Place and on-screen flag are separate and both are set, as after a finished slide.
    info->PlaceAt(vector2(1.0f + info->GetExtent().x / 2.0f, info->GetExtent().y / 2.0f));
    info->SetOnScreen(false);
    this->gui->ShowAttackOverlays(a.get_unsafe(), d.get_unsafe());
    EXPECT_NEAR(0.4f, this->overlay->GetSlideTarget().y, 1e-5f) << "the info window slid away";
}

TEST_F(HvAttackOverlays, ThePointsCountDownIntoTheUnitAndItsHealthBar)
{
    this->Hit(35, 12);
    // 12 points of damage on 35 leave 23, and the overlay knows this end before the first step is
    // shown.
    EXPECT_EQ(12, this->overlay->GetDamage());
    EXPECT_EQ(23, this->overlay->GetTargetPoints());
    EXPECT_FALSE(this->overlay->IsCountDownDone());
    // armed: nothing steps until the blow lands
    EXPECT_EQ("35", this->FrameAt(2.0));
    this->overlay->SetCountDownEnabled(true);
    Now = 0.0;
    // Giving the attack again with Now at 0 makes the delay run from 0. The frame at 1.25 is still
    // too early, and the one at 1.26 takes the first step.
    this->overlay->SetAttack(this->target.get_unsafe(), this->attacker.get_unsafe());
    EXPECT_EQ("35", this->FrameAt(1.25));
    EXPECT_EQ("25", this->FrameAt(1.26));
    EXPECT_EQ(25, this->Points());
    // at most one step a frame, each after more than 0.005 s
    EXPECT_EQ("25", this->FrameAt(1.264));
    // A step removes at most 10 points: 35 becomes 25, and the last one takes only the remaining
    // 2. The frame at 1.264 came 0.004 s after the first step and had to wait; this one comes
    // after 0.006 s.
    EXPECT_EQ("23", this->FrameAt(1.266));
    EXPECT_FALSE(this->overlay->IsCountDownDone());
    // Reaching 23 is not yet the end. The count is reported as done only by a later frame that is
    // again more than 0.005 s on, here 1.28 and not 1.268.
    EXPECT_EQ("23", this->FrameAt(1.268));
    EXPECT_FALSE(this->overlay->IsCountDownDone());
    EXPECT_EQ("23", this->FrameAt(1.28));
    EXPECT_TRUE(this->overlay->IsCountDownDone());
    EXPECT_EQ(23, this->Points());
    // One health message for each step and none for the frames that only waited.
    EXPECT_EQ("health 25, health 23", TakeLog());
}

TEST_F(HvAttackOverlays, EdgesOfTheCountDown)
{
    SCOPED_TRACE("damage 0 ends without a step");
    this->Hit(35, 0);
    this->overlay->SetCountDownEnabled(true);
    // The delay is over but there is nothing to remove, so the first frame afterwards ends the
    // count, and the health bar is not told anything.
    EXPECT_EQ("35", this->FrameAt(1.3));
    EXPECT_TRUE(this->overlay->IsCountDownDone());
    EXPECT_EQ("", TakeLog());

    SCOPED_TRACE("a paused game clock waits, and so does a slide");
    Now = 0.0;
    // The count-down is still enabled from the first part, because a new attack does not switch it
    // off. Now is set back before the call since the delay starts from the time of the attack.
    this->Hit(35, 12);
    EXPECT_EQ("35", this->FrameAt(0.5));
    EXPECT_EQ("35", this->FrameAt(0.5));
    // At 3.0 and 4.0 the delay has long passed, so it is the slide alone that holds the count at
    // 35.
    this->overlay->SlideTo(vector2(1.0f, 0.0f), vector2(2.0f, 0.5f), 10.0f);
    EXPECT_EQ("35", this->FrameAt(3.0));
    EXPECT_EQ("35", this->FrameAt(4.0));
    this->overlay->PlaceAt(vector2(0.8f, 0.5f));
    // Runs out whatever is left of the slide. The next frame then steps at once although the clock
    // still says 4.0, because the waiting time has already gone by.
    while (this->overlay->IsSliding())
    {
        this->overlay->SlideStep(100.0);
    }
    EXPECT_EQ("25", this->FrameAt(4.0));

    SCOPED_TRACE("more damage than points ends at 0 and removes nothing itself");
    Now = 0.0;
    // 15 - 40 is held at 0, so the count runs 15, 5, 0 and never shows a negative number.
    this->Hit(15, 40);
    EXPECT_EQ(0, this->overlay->GetTargetPoints());
    EXPECT_EQ("5", this->FrameAt(1.3));
    EXPECT_EQ("0", this->FrameAt(1.31));
    EXPECT_EQ("0", this->FrameAt(1.32));
    EXPECT_TRUE(this->overlay->IsCountDownDone());
    EXPECT_EQ("health 5, health 0", TakeLog());
    // The count had already finished frame by frame, so closing has nothing left to do, and no
    // destroy request is made although the unit has 0 points.
    this->overlay->Close();
    EXPECT_EQ("", TakeLog());
}

TEST_F(HvAttackOverlays, ClosingFinishesThePendingCountAtOnce)
{
    this->Hit(35, 12);
    this->overlay->SetCountDownEnabled(true);
    // Takes the single step from 35 to 25. Closing must then apply the remaining 2 points without
    // waiting for the clock.
    this->FrameAt(1.3);
    this->overlay->Close();
    EXPECT_TRUE(this->overlay->IsCountDownDone());
    EXPECT_EQ(23, this->Points());
    EXPECT_EQ("health 25, health 23", TakeLog());

    // a unit whose count would end at 0 leaves its tile
    this->overlay->Open();
    // No frame runs before the closing, so the whole count is pending. It goes from 30 to 0 in one
    // go, with a single health message, and then asks the map to clear the unit's tile.
    this->Hit(30, 30);
    this->overlay->Close();
    EXPECT_EQ(0, this->Points());
    EXPECT_EQ("health 0, destroy 1 on 45", TakeLog());
    // closing a closed overlay changes nothing
    this->overlay->Close();
    EXPECT_EQ("", TakeLog());
}

//------------------------------------------------------------------------------
//  build menu
//------------------------------------------------------------------------------
class HvBuildMenus : public HvOrderWindows
{
protected:
    // Builds a production list whose entries can be told apart by price: entry i costs firstPrice
    // + i. Letters and names repeat after eleven entries.
    Util::Array<Game::HvBuilding::ProductionEntry> List(int count, int firstPrice = 100)
    {
        const char* names[] = { "Guardian", "Trooper", "Patrol", "Hopper", "Guardian", "Trooper", "Patrol", "Hopper",
                                "Raptor", "Dropship", "Atomizer" };
        Util::Array<Game::HvBuilding::ProductionEntry> list;
        for (int i = 0; i < count; i++)
        {
            Game::HvBuilding::ProductionEntry e;
            e.buildCosts = firstPrice + i;
            // A one-character string with its terminating zero. Entry 0 gets "A", entry 5 "F",
            // entry 10 "K" and entry 11 "A" again.
            const char letter[2] = { char('A' + i % 11), 0 };
            e.unitLetter = letter;
            e.unitName = names[i % 11];
            list.Append(e);
        }
        return list;
    }
    UI::HvBuildMenu* Show(const Util::Array<Game::HvBuilding::ProductionEntry>& list)
    {
        this->gui->ShowBuildMenu(list);
        // Creating the menu is left to the manager, so null is a possible result if it has never
        // been created. Callers check the pointer before they use it.
        return UI::HvBuildMenu::HasInstance() ? UI::HvBuildMenu::Instance() : 0;
    }
    /// each slot: filled ("F"), filled but inert ("f") or hidden ("-"), with the price text
    static std::string Slots(UI::HvBuildMenu* m)
    {
        std::string s;
        for (int i = 0; i < 4; i++)
        {
            UI::TextButton* b = m->GetSlotButton(i);
            // The picture decides whether a slot counts as filled; the button then tells a slot
            // that can be used from an inert one.
            if (!Shown(m->GetSlotIcon(i)))
            {
                s += "- ";
                continue;
            }
            s += On(b) ? "F" : "f";
            // The event name of the picture follows the price, so "F$ 100:first" is a slot that
            // can be chosen, while "f$ 102:" has lost its event and does nothing when clicked.
            s += std::string(b->GetText().Get()) + ":" + m->GetSlotIcon(i)->GetEventName().Get() + " ";
        }
        return s;
    }
};

TEST_F(HvBuildMenus, FourSlotsAPage)
{
    struct Case
    {
        int entries;
        int lastPage;
        bool next;
    };
    // The last page counts from 0 and is (entries - 1) / 4 rounded down: 4 entries give 0, 5 give
    // 1, 8 still give 1 and 9 give 2. The full pages 4, 8 and 12 guard against an empty page at
    // the end.
    const Case cases[] = { { 1, 0, false }, { 4, 0, false }, { 5, 1, true }, { 8, 1, true }, { 9, 2, true },
                           { 12, 2, true } };
    this->orders->players[0].SetMoney(10000);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.entries) + " entries");
        UI::HvBuildMenu* m = this->Show(this->List(c.entries));
        ASSERT_TRUE(m && m->IsOpen());
        EXPECT_EQ(c.lastPage, m->GetLastPage());
        EXPECT_EQ(0, m->GetCurrentPage());
        EXPECT_EQ(c.next, On(m->GetNextButton()));
        EXPECT_FALSE(On(m->GetPrevButton()));
        m->Close();
    }
    // the second page of five shows one filled slot and three hidden ones
    UI::HvBuildMenu* m = this->Show(this->List(5));
    Event(m, "nextBtn");
    // Entry 4 costs 100 + 4 and takes the first slot of the second page, so slot events name the
    // place on the page and not the entry.
    EXPECT_EQ("F$ 104:first - - - ", Slots(m));
    EXPECT_FALSE(Shown(m->GetSlotButton(1)));
    EXPECT_FALSE(Shown(m->GetInfoButton(1)));
    EXPECT_TRUE(Shown(m->GetInfoButton(0)));
    EXPECT_FALSE(On(m->GetNextButton()));
    EXPECT_TRUE(On(m->GetPrevButton()));
    // an empty build list opens nothing
    m->Close();
    // Holds both when there is no menu object and when one exists but is closed, since the
    // expression yields null in either case.
    EXPECT_EQ(nullptr, this->Show(this->List(0)) ? (void*)UI::HvBuildMenu::Instance()->IsOpen() : nullptr);
}

TEST_F(HvBuildMenus, WhatThePlayerCannotAffordIsGreyAndInert)
{
    this->orders->players[0].SetMoney(101);
    UI::HvBuildMenu* m = this->Show(this->List(3, 100));
    EXPECT_EQ(101, m->GetMoney());
    // A price equal to the money can still be paid: 101 is filled, 102 is inert. The fourth slot
    // has no entry and is hidden, which differs from being too expensive.
    EXPECT_EQ("F$ 100:first F$ 101:second f$ 102: - ", Slots(m));
    const vector4 white = m->GetSlotButton(1)->GetTextColor(0);
    const vector4 grey = m->GetSlotButton(2)->GetTextColor(0);
    EXPECT_FLOAT_EQ(1.0f, white.x);
    EXPECT_FLOAT_EQ(0.6f, grey.x);
    EXPECT_FLOAT_EQ(0.6f, m->GetSlotButton(2)->GetTextColor(3).y);
    EXPECT_FLOAT_EQ(1.0f, grey.w);
    // the picture of the unit out of reach is dimmed, the others are not
    EXPECT_FLOAT_EQ(1.0f, m->GetSlotIcon(1)->GetColor().x);
    // The picture is darker than the grey of the text but stays opaque, so the entry remains
    // visible.
    EXPECT_GT(0.6f, m->GetSlotIcon(2)->GetColor().x);
    EXPECT_FLOAT_EQ(1.0f, m->GetSlotIcon(2)->GetColor().w);
    // the money at hand-over counts; a later change does not repaint the slots
    this->orders->players[0].SetMoney(0);
    Event(m, "nextBtn");
    Event(m, "prevBtn");
    EXPECT_EQ("F$ 100:first F$ 101:second f$ 102: - ", Slots(m));
}

TEST_F(HvBuildMenus, PagingBackRestoresTheFirstPageWithItsEvents)
{
    // Prices run from 100 to 108. With 104 the whole first page can be paid, only one slot of the
    // second and none of the third, so paging passes through every state.
    this->orders->players[0].SetMoney(104);
    UI::HvBuildMenu* m = this->Show(this->List(9, 100));
    const std::string first = Slots(m);
    EXPECT_EQ("F$ 100:first F$ 101:second F$ 102:third F$ 103:fourth ", first);
    Event(m, "nextBtn");
    EXPECT_EQ("F$ 104:first f$ 105: f$ 106: f$ 107: ", Slots(m));
    Event(m, "nextBtn");
    EXPECT_EQ("f$ 108: - - - ", Slots(m));
    EXPECT_FALSE(On(m->GetNextButton()));
    Event(m, "prevBtn");
    Event(m, "prevBtn");
    EXPECT_EQ(first, Slots(m));
    // The inert slots of the later pages had their events taken away. Coming back must set them
    // again, or the entries would look normal but not react.
    for (int i = 0; i < 4; i++)
    {
        EXPECT_EQ(std::string(UI::HvBuildMenu::SlotName(i)), m->GetSlotButton(i)->GetEventName().Get());
    }
    EXPECT_FALSE(On(m->GetPrevButton()));
    EXPECT_TRUE(On(m->GetNextButton()));
}

TEST_F(HvBuildMenus, ChoicesInfoAndAbort)
{
    // Player 2's money is in players[1]. Player 1 has none set here, so the menu must follow the
    // session's current player to find the units affordable.
    this->orders->players[1].SetMoney(1000);
    this->session->player = 2;
    UI::HvBuildMenu* m = this->Show(this->List(6, 200));
    EXPECT_EQ("lock", TakeLog());
    EXPECT_EQ(2, m->GetPlayer());
    EXPECT_EQ("textures:gui/icon_Trooper_2.dds", Texture(m->GetSlotIcon(1)));
    EXPECT_EQ(std::string("Info: Trooper"), m->GetInfoButton(1)->GetTooltipText().Get());
    EXPECT_EQ(std::string("Trooper"), m->GetSlotIcon(1)->GetTooltipText().Get());

    // info leaves the menu open; without a sound
    Event(m, "infosecond");
    EXPECT_EQ("type info Trooper", TakeLog());
    EXPECT_FALSE(m->IsCloseRequested());
    // a slot on the second page produces that page's unit and closes at the next frame
    Event(m, "nextBtn");
    Log.clear();
    Event(m, "second");
    // The second slot of the second page is entry 4 + 1 = 5, which is letter "F" at 200 + 5 = 205.
    // Using the slot number alone would give "B" at 201.
    EXPECT_EQ("play ok_button, produce F 205", TakeLog());
    EXPECT_TRUE(m->IsCloseRequested());
    m->Close();
    // The camera locked on opening is released by the closing itself and not by the choice, so it
    // is freed however the menu ends.
    EXPECT_EQ("unlock", TakeLog());

    m = this->Show(this->List(2, 200));
    Log.clear();
    Event(m, "Abort");
    EXPECT_EQ("play ok_button, menu 8", TakeLog());
    EXPECT_TRUE(m->IsCloseRequested());
    // an event of an empty slot does nothing
    m->Close();
    m = this->Show(this->List(2, 200));
    Log.clear();
    // With two entries the third and fourth slots are hidden, but an event can still arrive. It
    // must not reach beyond the end of the list.
    Event(m, "fourth");
    Event(m, "infothird");
    EXPECT_EQ("", TakeLog());
    EXPECT_FALSE(m->IsCloseRequested());
}

//------------------------------------------------------------------------------
//  info window
//------------------------------------------------------------------------------
class HvInfoWindows : public HvOrderWindows
{
protected:
    UI::HvInfoWindow* OpenInfo()
    {
        // The flag is set before the window opens, so that it starts on the screen and tests can
        // measure its place at once.
        this->gui->infoWindowWasIn = true;
        this->gui->OpenInfoWindow();
        return UI::HvInfoWindow::Instance();
    }
    // Makes one sheet of the owner entry and the given number of lines, so Record(10, 2) holds
    // eleven entries. The owner leads the list and serves the picture; it is not shown as a line.
    static HvInfoRecord Record(int lines, int owner)
    {
        HvInfoRecord r;
        r.title = "Trooper";
        r.ownerText = "Player 2";
        HvInfoEntry first;
        first.key = "owner";
        first.value = owner;
        r.entries.Append(first);
        for (int i = 1; i <= lines; i++)
        {
            HvInfoEntry e;
            e.key = "k" + zString(std::to_string(i).c_str());
            e.value = i == 2 ? -1 : (i == 3 ? 0 : 10 * i);
            e.text = "text";
            r.entries.Append(e);
        }
        return r;
    }
};

TEST_F(HvInfoWindows, ASheetFillsTitlePictureAndEightLines)
{
    UI::HvInfoWindow* w = this->OpenInfo();
    ASSERT_TRUE(w->IsOpen());
    this->gui->UpdateInfoWindow(Record(10, 2));
    EXPECT_EQ("textures:/gui/icon_Trooper_2.dds", Texture(w->GetSelectionIcon()));
    EXPECT_EQ("Trooper", Text(w->GetTitleLabel()));
    EXPECT_EQ("Player 2", Text(w->GetDescriptionLabel()));
    EXPECT_EQ("10", Text(w->GetTextLine(1)));
    EXPECT_EQ("text", Text(w->GetTextLine(2)));
    EXPECT_EQ("0", Text(w->GetTextLine(3)));
    EXPECT_EQ("80", Text(w->GetTextLine(8)));
    EXPECT_EQ("textures:/gui/icon_infownd_k8.dds", Texture(w->GetIconLine(8)));
    // The window has eight lines; entries 9 and 10 of the record are left out without disturbing
    // the rest.
    EXPECT_EQ(nullptr, w->GetTextLine(9));

    this->gui->UpdateInfoWindow(Record(1, 0));
    EXPECT_EQ("textures:/gui/icon_Trooper.dds", Texture(w->GetSelectionIcon()));
    EXPECT_EQ("", Text(w->GetTextLine(2)));
    EXPECT_EQ("textures:characters/none.dds", Texture(w->GetIconLine(2)));
}

TEST_F(HvInfoWindows, ThePlaceLivesInTheProfile)
{
    UI::HvInfoWindow* w = this->OpenInfo();
    // first run: top right
    EXPECT_NEAR(1.0f - w->GetExtent().x / 2.0f, w->GetPosition().x, 0.01f);
    EXPECT_NEAR(w->GetExtent().y / 2.0f, w->GetPosition().y, 0.01f);
    w->MoveTo(vector2(0.3f, 0.6f));
    w->Close();
    // The stream belongs to the profile and is used for the rest of the test, both to read what
    // closing stored and to plant a bad place.
    zStream& s = this->profile->GetStream();
    EXPECT_TRUE(s.GetBool("InfoboxShow"));
    EXPECT_NEAR(0.3f, s.GetVector3("InfoboxPos").x, 0.01f);

    w->Open();
    EXPECT_NEAR(0.3f, w->GetPosition().x, 0.01f);
    EXPECT_NEAR(0.6f, w->GetPosition().y, 0.01f);
    // closed while slid away: off the screen next time, coming back to the same place
    w->SetOnScreen(false);
    // The rest position is where the window returns to. It is kept apart from the current
    // position, which lies off the screen after the next opening.
    w->SetRestPosition(w->GetPosition());
    w->Close();
    EXPECT_FALSE(s.GetBool("InfoboxShow"));
    w->Open();
    EXPECT_FALSE(w->IsOnScreen());
    EXPECT_GT(w->GetPosition().x, 1.0f);
    EXPECT_NEAR(0.3f, w->GetRestPosition().x, 0.01f);

    // a place off the screen in the profile is ignored
    w->Close();
    // x is far to the right and y is not a number. NaN makes every ordered comparison false, so a
    // check for "too small or too large" alone would let it through.
    s.SetString("InfoboxPos", "7,nan,0");
    s.SetBool("InfoboxShow", true);
    // Wipes the earlier place of 0.3, 0.6, so that ending at the top right can only come from the
    // default.
    w->SetRestPosition(vector2(0.0f, 0.0f));
    w->Open();
    EXPECT_NEAR(1.0f - w->GetExtent().x / 2.0f, w->GetPosition().x, 0.01f);
}

TEST_F(HvInfoWindows, TheProductionStripStandsByScreenHalf)
{
    UI::HvInfoWindow* w = this->OpenInfo();
    Util::Array<zString> icons;
    // Thirteen pictures are more than the strip can hold; the surplus must be dropped without an
    // error.
    for (int i = 0; i < 13; i++)
    {
        icons.Append("textures:gui/icon_tank_1c_small.dds");
    }
    w->MoveTo(vector2(0.5f, 0.3f));
    w->ShowIcons(icons);
    UI::HvInfoWndIcons* strip = w->GetIconsWindow();
    ASSERT_TRUE(strip && strip->IsVisible());
    // Half of both heights together is the distance between the centres when the two windows
    // touch. In the upper half of the screen the strip hangs below: its centre is at 0.3 + half.
    const float half = (w->GetExtent().y + strip->GetExtent().y) / 2.0f;
    EXPECT_NEAR(0.3f + half, strip->GetPosition().y, 0.001f);
    EXPECT_NEAR(0.5f, strip->GetPosition().x, 0.001f);
    // eleven places: the first eleven names
    UI::Label* last = static_cast<UI::Label*>(strip->GetCanvas()->FindChildElement("Icon10"));
    EXPECT_EQ("textures:gui/icon_tank_1c_small.dds", Texture(last));

    struct Case
    {
        int count;
        int rows;
    };
    // Fewer pictures give a higher row number, and with it a larger shift of the strip.
    const Case cases[] = { { 1, 4 }, { 2, 3 }, { 4, 3 }, { 5, 2 }, { 8, 1 }, { 10, 1 } };
    w->MoveTo(vector2(0.5f, 0.7f));
    for (const Case& c : cases)
    {
        Util::Array<zString> some;
        for (int i = 0; i < c.count; i++)
        {
            some.Append("textures:gui/icon_tank_1c_small.dds");
        }
        w->ShowIcons(some);
        EXPECT_EQ(c.rows, w->GetIconRows()) << c.count;
        // In the lower half the strip stands above the window, moved back down by rows times 1 /
        // 3.9 of its height. Ten pictures shift it by one such part, a single picture by four, so
        // a short strip still sits close to the window.
        EXPECT_NEAR(0.7f - (half - c.rows * strip->GetExtent().y / 3.9f), strip->GetPosition().y, 0.001f);
    }
    // The last row showed ten pictures, so Icon9 is the last one filled, and Icon10, filled by the
    // thirteen before, must be back to the empty picture.
    UI::Label* second = static_cast<UI::Label*>(strip->GetCanvas()->FindChildElement("Icon9"));
    EXPECT_EQ("textures:gui/icon_tank_1c_small.dds", Texture(second));
    EXPECT_EQ("textures:gui/icon_empty.dds", Texture(last));

    w->HideIcons();
    EXPECT_FALSE(strip->IsVisible());
    // slid away: nothing is shown
    w->SetOnScreen(false);
    w->ShowIcons(icons);
    EXPECT_FALSE(strip->IsVisible());
}

// The build menu of a base opens over the middle of the screen; the info
// window's strip of the same units goes away so that it covers no entry.
TEST_F(HvInfoWindows, TheBuildMenuHidesTheProductionStrip)
{
    UI::HvInfoWindow* w = this->OpenInfo();
    Util::Array<zString> icons;
    icons.Append("textures:gui/icon_tank_1c_small.dds");
    // Goes through the manager instead of the window, since it is the manager that later has to
    // hide the strip when it shows the build menu.
    this->gui->SetProduceIcons(icons);
    UI::HvInfoWndIcons* strip = w->GetIconsWindow();
    ASSERT_TRUE(strip && strip->IsVisible());
    Util::Array<Game::HvBuilding::ProductionEntry> list;
    Game::HvBuilding::ProductionEntry e;
    e.buildCosts = 100;
    e.unitLetter = "A";
    e.unitName = "Guardian";
    list.Append(e);
    this->gui->ShowBuildMenu(list);
    ASSERT_TRUE(UI::HvBuildMenu::HasInstance() && UI::HvBuildMenu::Instance()->IsOpen());
    EXPECT_FALSE(strip->IsVisible());
}

//------------------------------------------------------------------------------
//  extra info window
//------------------------------------------------------------------------------
class HvExtraInfos : public HvOrderWindows
{
protected:
    static HvInfoPage Page(const char* text, bool textPage = true)
    {
        HvInfoPage p;
        p.text = text;
        p.isTextPage = textPage;
        p.icon = "textures:gui/icon_tank_1.dds";
        p.info.title = "Trooper";
        // The two escaped bytes are one character in UTF-8. A conversion to or from another
        // character set on the way to the label would change them and fail the comparison.
        p.info.ownerText = "Blau \xc3\xa4";
        return p;
    }
    // The kinds are flags joined by "or"; together with the pages they decide which tab headers
    // appear.
    UI::HvExtraInfo* Show(const Util::Array<HvInfoPage>& pages, int kinds)
    {
        this->gui->ShowExtraInfoPages(pages, kinds);
        return UI::HvExtraInfo::Instance();
    }
    /// visible tab headers with their icon's name part, "-" for hidden ones
    static std::string Tabs(UI::HvExtraInfo* w)
    {
        std::string s;
        UI::TabLayout* layout = w->GetTabLayout();
        for (int i = 0; i < layout->GetNumTabs(); i++)
        {
            UI::Tab* tab = layout->GetTab(i);
            UI::Label* icon = static_cast<UI::Label*>(tab->FindChildElement("TabIcon"));
            if (!Shown(tab->GetButton()))
            {
                s += "- ";
                continue;
            }
            std::string t = icon->GetTexture().Get();
            const std::string prefix = "textures:gui/icon_info_";
            // Cuts the common prefix and the four characters of ".dds": icon_info_u_stat.dds
            // becomes "u_stat". A picture with another prefix is printed in full, so a wrong one
            // shows up in the result.
            s += (t.rfind(prefix, 0) == 0 ? t.substr(prefix.size(), t.size() - prefix.size() - 4) : t) + " ";
        }
        return s;
    }
    static std::string Line(UI::Element* page, const char* icon, const char* text)
    {
        return Texture(static_cast<UI::Label*>(page->FindChildElement(icon))) + " | " +
               Text(static_cast<UI::TextLabel*>(page->FindChildElement(text)));
    }
};

TEST_F(HvExtraInfos, UnitTypeInfoShowsTwoTabs)
{
    Util::Array<HvInfoPage> pages;
    pages.Append(Page("A tank."));
    HvInfoPage stats = Page("stats", false);
    HvInfoEntry owner;
    // The first entry of a statistics page is the owner and takes no line, which is why health
    // appears in Icon1 and Text1 below.
    owner.value = 1;
    stats.info.entries.Append(owner);
    HvInfoEntry health;
    health.key = "health";
    health.label = "Health";
    health.value = 5;
    stats.info.entries.Append(health);
    HvInfoEntry type;
    type.key = "type";
    type.label = "Type";
    type.text = "Heavy";
    stats.info.entries.Append(type);
    pages.Append(stats);
    // The window works with five pages in fixed places: two for the unit, two for the building or
    // terrain and one for production. Unused places are filled with empty pages, and their tabs
    // stay hidden.
    for (int i = 0; i < 3; i++)
    {
        pages.Append(Page(""));
    }
    UI::HvExtraInfo* w = this->Show(pages, UI::HvExtraInfo::UnitKind);
    EXPECT_TRUE(w->IsModal());
    EXPECT_EQ(HvGuiManager::ExtraInfoScreen, this->gui->GetCurrentScreenId());
    EXPECT_EQ("u_info u_stat - - - ", Tabs(w));
    EXPECT_EQ(0, w->GetShownTab());
    EXPECT_EQ(0, w->GetTabLayout()->GetSelectedIndex());
    EXPECT_EQ(3, w->GetEmptyTabs());
    EXPECT_TRUE(Shown(w->GetInfoText()));
    EXPECT_EQ("A tank.", Text(w->GetInfoText()));
    EXPECT_EQ("Trooper", Text(w->GetUnitName()));
    // info texts are UTF-8 and shown unchanged
    EXPECT_EQ("Blau \xc3\xa4", Text(w->GetUnitOwner()));
    EXPECT_EQ("textures:gui/icon_tank_1.dds", Texture(w->GetUnitPicture()));

    Log.clear();
    EXPECT_TRUE(Event(w, "tab1"));
    EXPECT_EQ("play ok_button", TakeLog());
    EXPECT_FALSE(Shown(w->GetInfoText()));
    EXPECT_TRUE(Shown(w->GetIconsInfo2()));
    // A line is made of label and value, "Health: 5", and its picture is named after the key. The
    // type entry has only a text, so that text takes the place of the value.
    EXPECT_EQ("textures:gui/icon_infownd_health.dds | Health: 5", Line(w->GetIconsInfo2(), "Icon1", "Text1"));
    EXPECT_EQ("textures:gui/icon_infownd_type.dds | Type: Heavy", Line(w->GetIconsInfo2(), "Icon2", "Text2"));
    EXPECT_EQ("textures:characters/none.dds | ", Line(w->GetIconsInfo2(), "Icon3", "Text3"));
    // tab events above 4, and other events, are ignored
    EXPECT_FALSE(Event(w, "tab5"));
    // Tab 1 is already shown, so the shown tab alone could not reveal "tab12" being read as
    // "tab1". The return value and the empty log do.
    EXPECT_FALSE(Event(w, "tab12"));
    EXPECT_FALSE(Event(w, "UI_TAB_SEL"));
    EXPECT_EQ(1, w->GetShownTab());
    EXPECT_EQ("", TakeLog());
}

TEST_F(HvExtraInfos, ABaseWithoutUnitOpensOnItsBuildingAndShowsItsProduction)
{
    Util::Array<HvInfoPage> pages;
    pages.Append(Page(""));
    pages.Append(Page(""));
    pages.Append(Page("A base."));
    pages.Append(Page("stats", false));
    std::string production;
    for (int i = 0; i < 13; i++)
    {
        // Name and price alternate, each closed by a tilde: "u0~$100~u1~$101~" and so on for
        // thirteen pairs. The page has room for eleven, ending with u10 at $110.
        production += "u" + std::to_string(i) + "~$" + std::to_string(100 + i) + "~";
    }
    HvInfoPage prod = Page(production.c_str(), false);
    HvInfoEntry owner;
    owner.value = 2;
    prod.info.entries.Append(owner);
    pages.Append(prod);
    this->session->player = 1;
    UI::HvExtraInfo* w = this->Show(pages, UI::HvExtraInfo::BuildingKind | UI::HvExtraInfo::ProductionKind);
    EXPECT_EQ(2, w->GetEmptyTabs());
    // The two unit pages in front are empty, so the window opens on the first page that has
    // something to show, and the tab row has to select the same one.
    EXPECT_EQ(2, w->GetShownTab());
    EXPECT_EQ(2, w->GetTabLayout()->GetSelectedIndex());
    EXPECT_EQ("- - b_info b_stat prod ", Tabs(w));
    EXPECT_TRUE(Event(w, "tab4"));
    UI::Element* page = w->GetIconsInfo1();
    EXPECT_TRUE(Shown(page));
    EXPECT_FALSE(Shown(w->GetIconsInfo2()));
    EXPECT_EQ("textures:gui/icon_u0_2c_small.dds | $100", Line(page, "Icon1", "Text1"));
    EXPECT_EQ("textures:gui/icon_u10_2c_small.dds | $110", Line(page, "Icon11", "Text11"));
    EXPECT_EQ(nullptr, page->FindChildElement("Icon12"));

    // a building without owner shows the current player's pictures
    pages[4].info.entries[0].value = 0;
    this->session->player = 2;
    w->SetContent(pages, 12);
    w->ShowTab(4);
    EXPECT_EQ("textures:gui/icon_u0_2b_small.dds | $100", Line(page, "Icon1", "Text1"));

    // a unit on plain terrain: the production tab is hidden again
    Util::Array<HvInfoPage> unitPages;
    unitPages.Append(Page("A tank."));
    unitPages.Append(Page("stats", false));
    unitPages.Append(Page("Grass."));
    unitPages.Append(Page("stats", false));
    unitPages.Append(Page(""));
    // The same open window gets new content: the building headers turn into terrain headers, the
    // production tab that was just shown disappears, and the choice goes back to the first tab.
    w->SetContent(unitPages, UI::HvExtraInfo::UnitKind | UI::HvExtraInfo::TerrainKind);
    EXPECT_EQ("u_info u_stat t_info t_stat - ", Tabs(w));
    EXPECT_EQ(0, w->GetShownTab());

    // "close" closes at the next frame and frees the camera
    this->gui->cameraLocked = true;
    Log.clear();
    EXPECT_TRUE(Event(w, "close"));
    EXPECT_TRUE(w->IsCloseRequested());
    EXPECT_FALSE(this->gui->cameraLocked);
    EXPECT_NE(std::string::npos, TakeLog().find("play ok_button"));
}
