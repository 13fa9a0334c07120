//------------------------------------------------------------------------------
//  The game server: the three passes of a frame, attach and remove order,
//  start, load and save with the world steps.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <string>
#include "framework/game/server.h"

namespace GameServerTest
{
// Managers and world hooks write to the same string, so one comparison covers the order between
// them. Entries end with a blank, and so do the expected strings.
std::string Log;

class RecordingManager : public Game::Manager
{
    FoundationDeclareClass(RecordingManager);
public:
    static RecordingManager* Make(const char* n)
    {
        RecordingManager* m = Create();
        m->name = n;
        return m;
    }
    void OnActivate() override { Game::Manager::OnActivate(); Add("act"); }
    void OnDeactivate() override { Game::Manager::OnDeactivate(); Add("deact"); }
    void OnBeginFrame() override { Add("begin"); }
    void OnFrame() override
    {
        Add("frame");
        if (this->attachDuringFrame.isvalid())
        {
            Game::Server::Instance()->AttachManager(this->attachDuringFrame);
            // Cleared so that the attach happens in one frame only; attaching an active manager
            // again is fatal.
            this->attachDuringFrame = 0;
        }
    }
    void OnEndFrame() override { Add("end"); }
    void OnLoad() override { Add("load"); }
    void OnSave() override { Add("save"); }
    void OnStart() override
    {
        Add("start");
        if (this->refuse)
        {
            Game::Server::Instance()->RefuseStart(this->refuse);
            // The second call lets a test see that the first reason is the one kept.
            Game::Server::Instance()->RefuseStart("a second reason");
        }
    }
    void OnRenderDebug() override { Add("debug"); }
    std::string name;
    Ptr<Game::Manager> attachDuringFrame;
    // Null lets the start go on. Only the pointer is held, so the text must outlive its use; the
    // tests set literals.
    const char* refuse = 0;

private:
    void Add(const char* what) { Log += this->name + "." + what + " "; }
};
// Adds nothing but a class of its own, so that lookups by derived and by base class can be told
// apart.
class SpecialManager : public RecordingManager
{
    FoundationDeclareClass(SpecialManager);
};
FoundationImplementClass(GameServerTest::RecordingManager, Game::Manager);
FoundationImplementClass(GameServerTest::SpecialManager, GameServerTest::RecordingManager);

// Stands in for the world and only logs. Progress texts contain blanks themselves, so they are put
// in brackets.
class RecordingWorld : public Game::WorldHooks
{
public:
    void StartEntities() override { Log += "entities.start "; }
    void LoadEntities() override { Log += "entities.load "; }
    void SaveEntities() override { Log += "entities.save "; }
    void SaveGlobalAttributes() override { Log += "globals.save "; }
    void CommitInstances() override { Log += "categories.commit "; }
    void ShowProgress(const zString& text) override { Log += std::string("[") + text.Get() + "] "; }
};
} // namespace GameServerTest

// kept to this file: the test files are compiled in batches
namespace gameserver_test
{

using namespace GameServerTest;

// Gives each test an open server that is not started, with A, B and C attached in this order.
class GameServerFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Log.clear();
        server = Game::Server::Create();
        server->Open();
        a = RecordingManager::Make("A");
        b = RecordingManager::Make("B");
        c = RecordingManager::Make("C");
        server->AttachManager(a);
        server->AttachManager(b);
        server->AttachManager(c);
        // Attaching has logged the "act" entries; tests begin with an empty log.
        Log.clear();
    }
    void TearDown() override
    {
        // Stop must come before Close, which is fatal on a started server. Both are conditional
        // because a test may have left the server unstarted or closed it itself.
        if (server->IsStarted())
        {
            server->Stop();
        }
        if (server->IsOpen())
        {
            server->Close();
        }
        // The server is a singleton: it must be gone before the next SetUp creates one.
        server = 0;
    }
    Ptr<Game::Server> server;
    Ptr<RecordingManager> a, b, c;
};

TEST_F(GameServerFixture, FrameRunsThreePassesInAttachOrder)
{
    server->OnFrame();
    EXPECT_EQ("A.begin B.begin C.begin A.frame B.frame C.frame A.end B.end C.end ", Log);

    // one attached during a frame is called from the next frame on
    Log.clear();
    Ptr<RecordingManager> d = RecordingManager::Make("D");
    b->attachDuringFrame = d.get();
    server->OnFrame();
    // D is activated at once, in the middle of B's frame call, but gets neither "frame" nor "end"
    // in this round.
    EXPECT_EQ("A.begin B.begin C.begin A.frame B.frame D.act C.frame A.end B.end C.end ", Log);
    Log.clear();
    server->OnFrame();
    EXPECT_EQ("A.begin B.begin C.begin D.begin A.frame B.frame C.frame D.frame A.end B.end C.end D.end ", Log);
}

TEST_F(GameServerFixture, RemoveFindAndClose)
{
    Ptr<RecordingManager> stranger = RecordingManager::Make("X");
    // Removing a manager that was never attached does nothing, not even deactivate it.
    server->RemoveManager(stranger);
    EXPECT_EQ("", Log);

    server->RemoveManager(b);
    EXPECT_EQ("B.deact ", Log);
    EXPECT_FALSE(b->IsActive());
    EXPECT_EQ(2, server->GetManagers().Size());

    Ptr<SpecialManager> s = SpecialManager::Create();
    s->name = "S";
    server->AttachManager(s);
    // A lookup also matches derived classes and returns the first match in attach order: A, C and
    // S all fit here, and A comes first.
    EXPECT_EQ(a.get(), server->FindManager(RecordingManager::RTTI));
    EXPECT_EQ(s.get(), server->FindManager(SpecialManager::RTTI));
    EXPECT_TRUE(server->HasManager(Game::Manager::RTTI));
    EXPECT_EQ(nullptr, server->FindManager(Game::Server::RTTI));

    Log.clear();
    server->Close();
    EXPECT_EQ("A.deact C.deact S.deact ", Log);
    EXPECT_TRUE(server->GetManagers().IsEmpty());
}

TEST_F(GameServerFixture, StartLoadSaveAndDebugReachManagersAndWorld)
{
    RecordingWorld world;
    server->SetWorldHooks(&world);
    server->Start();
    EXPECT_EQ("A.start B.start C.start entities.start ", Log);
    Log.clear();
    server->Load();
    // Loading runs the entities before the managers, the reverse of starting. The progress text
    // names the class, not the instance, so it is the same for all three.
    EXPECT_EQ("[Calling OnLoad() on loaded entities...] entities.load "
              "[Calling OnLoad() on manager 'GameServerTest::RecordingManager'] A.load "
              "[Calling OnLoad() on manager 'GameServerTest::RecordingManager'] B.load "
              "[Calling OnLoad() on manager 'GameServerTest::RecordingManager'] C.load "
              "[Game::Server::Load() done!] ", Log);
    Log.clear();
    server->Save();
    // The commit comes last, after managers, entities and globals have saved.
    EXPECT_EQ("A.save B.save C.save entities.save globals.save categories.commit ", Log);

    // inactive managers draw no debug output
    Log.clear();
    // The qualified call skips the override, so B turns inactive without a log entry and stays
    // attached.
    b->Game::Manager::OnDeactivate();
    server->RenderDebug();
    EXPECT_EQ("A.debug C.debug ", Log);
    // B is made active again because TearDown closes the server, which deactivates the attached
    // managers.
    b->Game::Manager::OnActivate();
    // The hooks object is a local of this test, while TearDown uses the server after it is
    // destroyed, so it is unhooked first.
    server->SetWorldHooks(0);
}

// A manager that refuses the start ends it there: the managers after it
// and the entities are not started, the world is not, and the first reason
// goes back to the starter; the next start begins afresh.
TEST_F(GameServerFixture, ARefusedStartEndsAtTheRefusingManager)
{
    RecordingWorld world;
    server->SetWorldHooks(&world);
    b->refuse = "the map is refused: tile 7";
    EXPECT_FALSE(server->Start());
    // B appears because it logs before it refuses; C and the entities are never reached.
    EXPECT_EQ("A.start B.start ", Log);
    EXPECT_FALSE(server->IsStarted());
    EXPECT_STREQ("the map is refused: tile 7", server->GetStartRefusal().Get());
    // frames of the refused world do not start anything either
    Log.clear();
    server->OnFrame();
    EXPECT_EQ(std::string::npos, Log.find("start")) << Log;

    Log.clear();
    b->refuse = 0;
    EXPECT_TRUE(server->Start());
    EXPECT_EQ("A.start B.start C.start entities.start ", Log);
    // A start that succeeds leaves no reason from the refused one behind.
    EXPECT_TRUE(server->GetStartRefusal().IsEmpty());
    server->SetWorldHooks(0);
}

TEST_F(GameServerFixture, MisuseIsFatal)
{
    // Each death check runs its statement in a child process, so the server in this process stays
    // open and unstarted for the next check. The second argument is a pattern looked for in the
    // child's error output.
    EXPECT_DEATH(server->Open(), "!this->isOpen");
    EXPECT_DEATH(server->Stop(), "this->isStarted");
    EXPECT_DEATH(server->AttachManager(0), "manager");
    EXPECT_DEATH(server->AttachManager(a), "!this->isActive");
    EXPECT_DEATH(Game::Server::Create(), "0 == Singleton");
    // This start happens in the test process itself, so that Close meets a started server;
    // TearDown stops it.
    server->Start();
    EXPECT_DEATH(server->Close(), "!this->isStarted");
}

}  // namespace gameserver_test
