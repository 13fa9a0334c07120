//------------------------------------------------------------------------------
//  The game server: the entity manager skipped (by its exact class name)
//  while the game is paused, Escape and P in a running match, and the two
//  pause requests with their conditions.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <string>
#include "framework/managers/entitymanager.h"
#include "game/application/hvgameserver.h"
#include "game/services/hvmanagerservices.h"
#include "support/coreserver.h"

namespace HvGsTest
{
// The log and the input states are globals because the server is given plain functions, which
// cannot carry a fixture with them.
std::string Log;
int Phase = 3;
bool EscapeDown = false;
bool PDown = false;

int PhaseQuery() { return Phase; }
// The server asks by key number: 10 is answered with the state of Escape and 137 with that of P.
bool KeyQuery(int key) { return (10 == key && EscapeDown) || (137 == key && PDown); }

/// has the entity manager's own type record, so its class name is exactly
/// "Managers::EntityManager"
class ExactEntityManager : public Managers::EntityManager
{
public:
    // Every callback adds a letter for its manager and the name of its stage, so the log shows
    // both who ran and in which order.
    void OnBeginFrame() override { Log += "E.begin "; }
    void OnFrame() override { Log += "E.frame "; }
    void OnEndFrame() override { Log += "E.end "; }
};

/// a class of its own derived from the entity manager
class DerivedEntityManager : public Managers::EntityManager
{
    // This gives the class a type record and a name of its own, which is all that sets it apart
    // from the class above.
    FoundationDeclareClass(DerivedEntityManager);
public:
    void OnBeginFrame() override { Log += "D.begin "; }
    void OnFrame() override { Log += "D.frame "; }
    void OnEndFrame() override { Log += "D.end "; }
};
FoundationImplementClass(HvGsTest::DerivedEntityManager, Managers::EntityManager);

class Other : public Game::Manager
{
public:
    void OnBeginFrame() override { Log += "O.begin "; }
    void OnFrame() override { Log += "O.frame "; }
    void OnEndFrame() override { Log += "O.end "; }
};

// The tests create this object but do not hand it to the server, so it has to be alive while a
// frame or a pause request runs. Only the pausing menu flag and the two toggles matter here; the
// other methods just fill the interface.
class Gui : public HvGuiServices
{
public:
    bool pausingMenuOpen = false;
    bool IsPausingMenuOpen() const override { return this->pausingMenuOpen; }
    void ToggleIngameMenu() override { Log += "menu "; }
    void TogglePause() override { Log += "pause "; }
    void OpenGuiBackground() override {}
    void CloseGuiBackground() override {}
    void OpenWindow(int) override {}
    void CloseAllWindows() override {}
    void HideHud() override {}
    void HideIngameOverlays() override {}
    void CloseHudWindows() override {}
    bool ShowBriefing(bool, bool, const zString&) override { return true; }
    void PrepareHudForPlay() override {}
    void Reset() override {}
};

class Input : public HvInputServices
{
public:
    bool locked = false;
    bool GetKeysLocked() const override { return this->locked; }
    void SetKeysLocked(bool b) override { this->locked = b; }
    Game::Entity* GetActiveCamera() const override { return 0; }
};
} // namespace HvGsTest

using namespace HvGsTest;

class HvGameServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // the pause is logged, as in the program
        TestSupport::OpenCoreServer();
        // The globals outlive a single test, so each one starts again from a running match in
        // phase 3 with no key down.
        Log.clear();
        Phase = 3;
        EscapeDown = PDown = false;
        Game::HvGameServer::SetGamePhaseQuery(PhaseQuery);
        Game::HvGameServer::SetKeyQuery(KeyQuery);
        this->server = Game::HvGameServer::Create();
        this->server->Open();
    }
    void TearDown() override
    {
        this->server->Close();
        this->server = 0;
    }
    // The log is emptied first, so the result holds the calls of exactly one frame.
    std::string Frame()
    {
        Log.clear();
        this->server->OnFrame();
        return Log;
    }
    Ptr<Game::HvGameServer> server;
};

TEST_F(HvGameServerTest, PauseSkipsOnlyTheEntityManagerByItsExactClassName)
{
    this->server->AttachManager(new Other);
    this->server->AttachManager(new ExactEntityManager);
    // The server takes all managers through one stage before it begins the next, in the order in
    // which they were attached.
    EXPECT_EQ("O.begin E.begin O.frame E.frame O.end E.end ", this->Frame());
    this->server->RequestGamePause(true);
    ASSERT_TRUE(this->server->IsGamePaused());
    // The pause leaves out the begin and frame calls of the entity manager, but its end call still
    // comes.
    EXPECT_EQ("O.begin O.frame O.end E.end ", this->Frame());
    this->server->RequestGamePause(false);
    EXPECT_EQ("O.begin E.begin O.frame E.frame O.end E.end ", this->Frame());
}

TEST_F(HvGameServerTest, AClassDerivedFromTheEntityManagerRunsOnWhilePaused)
{
    Ptr<DerivedEntityManager> derived = DerivedEntityManager::Create();
    this->server->AttachManager(derived);
    this->server->RequestGamePause(true);
    // The test for the pause is by class name and not by descent, so a derived manager keeps all
    // three calls.
    EXPECT_EQ("D.begin D.frame D.end ", this->Frame());
}

TEST_F(HvGameServerTest, EscapeAndPInARunningMatch)
{
    Gui gui;
    Input input;
    struct Case
    {
        int phase;
        bool escape, p, locked;
        const char* log;
    };
    // Keys count only in phases 3 and 4 and while they are not locked. With both down, just the
    // menu is toggled, so one frame never does both.
    const Case cases[] = {
        { 3, true, false, false, "menu " },
        { 4, false, true, false, "pause " },
        { 4, true, true, false, "menu " },   // Escape wins
        { 3, true, true, true, "" },         // keys locked
        { 0, true, false, false, "" },       // menus
        { 1, false, true, false, "" },       // loading
        { 2, true, false, false, "" },       // opening window
        { 5, false, true, false, "" },       // match over
        { 3, false, false, false, "" },
    };
    for (const Case& c : cases)
    {
        Phase = c.phase;
        EscapeDown = c.escape;
        PDown = c.p;
        input.locked = c.locked;
        // No manager is attached in this test, so whatever is in the log came from the menu or
        // pause toggle.
        EXPECT_EQ(c.log, this->Frame()) << "phase " << c.phase << " escape " << c.escape << " p " << c.p
                                        << " locked " << c.locked;
    }
}

TEST_F(HvGameServerTest, PauseRequestsAndTheirConditions)
{
    Gui gui;
    struct Case
    {
        int phase;
        bool menuOpen;
        bool request;
        bool before;
        bool after;
    };
    // A refused request leaves the pause as it was, in both directions: in phase 5 a paused game
    // stays paused even when the request is to go on.
    const Case cases[] = {
        { 3, false, true, false, true },
        { 4, false, false, true, false },
        { 3, true, true, false, false },   // a pausing menu is open: no change
        { 4, true, false, true, true },
        { 0, false, true, false, false },  // no match is played
        { 2, false, true, false, false },
        { 5, false, false, true, true },
    };
    for (const Case& c : cases)
    {
        // Phase 3 with the menu closed lets any request through, so the starting state can be set
        // whatever the row before left behind.
        Phase = 3;
        gui.pausingMenuOpen = false;
        this->server->RequestGamePause(c.before);
        ASSERT_EQ(c.before, this->server->IsGamePaused());
        Phase = c.phase;
        gui.pausingMenuOpen = c.menuOpen;
        this->server->RequestGamePause(c.request);
        EXPECT_EQ(c.after, this->server->IsGamePaused()) << "phase " << c.phase << " menu " << c.menuOpen;
    }

    // the dialogue pause only in phases 2 and 5
    for (int phase = 0; phase <= 5; phase++)
    {
        Phase = phase;
        this->server->RequestPauseForDialoges(true);
        EXPECT_EQ(2 == phase || 5 == phase, this->server->IsDialoguePaused()) << "phase " << phase;
        // The release is made in phase 2, where it is accepted, so each round begins without a
        // dialogue pause.
        Phase = 2;
        this->server->RequestPauseForDialoges(false);
    }
}
