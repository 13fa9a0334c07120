//------------------------------------------------------------------------------
//  The remote tool link over loopback TCP: the remote server opened from a
//  test host through the factory, with a world database on disk (a
//  "RemoteCamera" blueprint and template, the level "Home"), the game,
//  focus, time, debug and sequencer managers, a graphics level with its
//  camera and a game state. A test client speaks the protocol byte for byte.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>
#include "engine/kernel/zipcserver.h"
#include "engine/util/zguid.h"
#include "engine/util/zstream.h"
#include "framework/application/app.h"
#include "framework/application/gamestatehandler.h"
#include "framework/attr/attributes.h"
#include "framework/properties/ambiencebubbleproperty.h"
#include "framework/db2/database.h"
#include "framework/db2/dbfactory.h"
#include "framework/db2/dbserver.h"
#include "framework/db2/writer.h"
#include "framework/game/entity.h"
#include "framework/game/server.h"
#include "framework/game/time/timesource.h"
#include "framework/graphics/cameraentity.h"
#include "framework/graphics/level.h"
#include "framework/graphics/resourcemanager.h"
#include "framework/graphics/server.h"
#include "framework/managers/categorymanager.h"
#include "framework/managers/debugmanager.h"
#include "framework/managers/entitymanager.h"
#include "framework/managers/factorymanager.h"
#include "framework/managers/focusmanager.h"
#include "framework/managers/timemanager.h"
#include "framework/managers/worldhooks.h"
#include "framework/message/cameramessages.h"
#include "framework/leveleditor/animpatheditor.h"
#include "framework/remote/remotenotify.h"
#include "framework/remote/remoteserver.h"
#include "framework/sequencer/sequencermanager.h"
#include "framework/sequencer/trackbar.h"
#include "framework/sequencer/tracksequencer.h"
#include "framework/util/gfxlevel.h"
#include "printcapture.h"
#include "support/kernelfixture.h"
#include "support/recordinggfxserver.h"
#include "support/remotetoolclient.h"

using TestSupport::RemoteToolClient;

namespace RemoteTest
{
// Shared by both recorder classes and the tests. Entries stand in the order of the calls, so
// comparing the joined text checks the order as well as the calls. It is a global and outlives a
// fixture, which is why SetUp empties it.
std::vector<std::string> Log;

/// a game state that builds no world when entered
class QuietGameState : public Application::GameStateHandler
{
    FoundationDeclareClass(QuietGameState);
public:
    // Both callbacks are empty, so TransitionToState in SetUp and the later switch to "Movie"
    // leave the fixture's entities and databases alone. What a load command left in the handler
    // can then be read back through GetSetupMode and GetLevelName.
    void OnStateEnter(const zString&) override {}
    void OnStateLeave(const zString&) override {}
};
FoundationImplementClass(RemoteTest::QuietGameState, Application::GameStateHandler);

/// logs the cut-scene messages its entity gets
class CutsceneRecorder : public Game::Property
{
    FoundationDeclareClass(CutsceneRecorder);
public:
    void SetupAcceptedMessages() override
    {
        // The ids registered here are the same two that HandleMessage tests for. A further message
        // kind has to be added in both places to show up in the log.
        this->RegisterMessage(Message::CutsceneControl::Id);
        this->RegisterMessage(Message::AnimUpdate::Id);
        Game::Property::SetupAcceptedMessages();
    }
    void HandleMessage(Message::Msg* msg) override
    {
        // CheckId comes before each static_cast, so the cast is made to the type the id names. The
        // command goes into the log as its number: "control 0" for play, 1 for pause and 2 for
        // rewind in the test that reads it.
        if (msg->CheckId(Message::CutsceneControl::Id))
            Log.push_back("control " + std::to_string(static_cast<Message::CutsceneControl*>(msg)->GetCommand()));
        else if (msg->CheckId(Message::AnimUpdate::Id))
            Log.push_back(std::string("anim ") + static_cast<Message::AnimUpdate*>(msg)->GetAnimationName().Get());
    }
};
FoundationImplementClass(RemoteTest::CutsceneRecorder, Game::Property);

/// a bar kind that logs what its sequence and the editor do to it
class RecBar : public Sequencer::TrackBar
{
    FoundationDeclareClass(RecBar);
public:
    // The name is fetched at the time of the call, so a bar renamed by a reload is logged under
    // its new name from then on ("A2" in place of "A").
    void Note(const char* what) { Log.push_back(std::string(what) + " " + this->GetName().Get()); }
    bool ReloadFromXml(zStream& stream) override
    {
        // The base reads the element first, so the note already carries the new name. Its result
        // is handed back unchanged, and the entry is written whether the read succeeded or not.
        bool ok = Sequencer::TrackBar::ReloadFromXml(stream);
        this->Note("reload");
        return ok;
    }
    void OnSequenceModified() override { this->Note("modified"); }
    void OnLoaded() override { this->Note("loaded"); }
    void OnStart() override
    {
        Sequencer::TrackBar::OnStart();
        this->Note("start");
    }
    // The cast to int keeps the entry short and exact: frame 5.0 is logged as "frame A2 5", while
    // std::to_string on the float would give "5.000000". Fractions of a frame are cut off.
    void OnFrame(float frame) override { Log.push_back("frame " + std::string(this->GetName().Get()) + " " + std::to_string((int)frame)); }
    void OnModificationApplied() override { this->Note("applied"); }
};
FoundationImplementClass(RemoteTest::RecBar, Sequencer::TrackBar);
} // namespace RemoteTest

namespace Sequencer
{
using RecBar = RemoteTest::RecBar;
}
FoundationRegisterClass(RemoteTest::QuietGameState)
namespace Properties
{
using CutsceneRecorder = RemoteTest::CutsceneRecorder;
}
namespace
{
// the sequence kinds are looked up as "Sequencer::" + type
const bool recBarRegistered = Foundation::Factory::RegisterClass(&RemoteTest::RecBar::RTTI, "Sequencer::RecBar");
// the blueprints name properties as "Properties::" + type
const bool recorderRegistered =
    Foundation::Factory::RegisterClass(&RemoteTest::CutsceneRecorder::RTTI, "Properties::CutsceneRecorder");

using RemoteTest::Log;

// SetUp writes this to data/tables/blueprints.xml before it creates any manager. "Thing" has the
// recorder as its one property, so a crate's log shows just the messages the commands send. The
// property type is the registered class name without "Properties::".
const char* const BluePrintsXml = "<BluePrints>\n"
                                  "  <Entity type=\"RemoteCamera\" cppclass=\"Entity\">\n"
                                  "    <Property type=\"TransformableProperty\"/>\n"
                                  "    <Property type=\"InputProperty\"/>\n"
                                  "    <Property type=\"RemoteCameraProperty\"/>\n"
                                  "  </Entity>\n"
                                  "  <Entity type=\"Thing\" cppclass=\"Entity\">\n"
                                  "    <Property type=\"CutsceneRecorder\"/>\n"
                                  "  </Entity>\n"
                                  "</BluePrints>\n";

// One test compares a notification with this exact text after a trip through zGuid. It holds
// digits only, so the letter case zGuid prints in cannot matter there.
const char* const GuidA = "11111111-2222-3333-4444-555555555555";
const char* const GuidB = "66666666-7777-8888-9999-aaaaaaaaaaaa";

std::string
Bar(const char* name, const char* guid, int start, int end)
{
    // "RecBar" is the part after "Sequencer::" in the registered name. The name and guid go in
    // unescaped, so callers must pass text without quotes or markup. Bar("A", GuidA, 0, 10) ends
    // in startFrame="0" endFrame="10".
    return std::string("<TrackBar type=\"RecBar\" name=\"") + name + "\" guid=\"" + guid + "\" startFrame=\"" +
           std::to_string(start) + "\" endFrame=\"" + std::to_string(end) + "\"/>";
}

std::string
XmlCommand(const char* name, const std::string& body)
{
    // The name and body are pasted in as they are, so the caller escapes them and may also pass
    // broken or empty ones on purpose: two empty strings give a Command element with name="" and
    // no content.
    return std::string("<?xml version=\"1.0\"?><Command name=\"") + name + "\">" + body + "</Command>";
}

/// a sequence at frame 5 with bars A (0..10) and B (20..30) on one track
std::string
SequenceXml()
{
    // Frame 5 lies inside A (0..10) and before B (20..30). The update test relies on this: running
    // the track at the current position starts and advances A but never B.
    return "<TrackEditor><GlobalParameter isCutscene=\"false\" playLength=\"100\" playbackPosition=\"5\"/><TrackList>"
           "<Track id=\"0\">" + Bar("A", GuidA, 0, 10) + Bar("B", GuidB, 20, 30) + "</Track></TrackList></TrackEditor>";
}

std::string
Joined()
{
    // Joins the entries with ", " and gives "" for an empty log.
    std::string s;
    for (const std::string& l : Log)
        s += (s.empty() ? "" : ", ") + l;
    // Emptying the log here means that a second call in the same test returns just what was added
    // since the first.
    Log.clear();
    return s;
}

//------------------------------------------------------------------------------
class RemoteLink : public TestSupport::KernelFixture
{
protected:
    // Builds the world from the bottom up: files and databases, graphics, game server and
    // managers, application states, and the link last, since its commands act on all the others.
    // TearDown takes it apart starting from the link.
    void SetUp() override
    {
        // The base comes first because it supplies the file server and kernel server that the
        // following lines use.
        TestSupport::KernelFixture::SetUp();
        Log.clear();
        this->fs->SetAssign("export", this->Path("export").c_str());
        this->fs->SetAssign("data", this->Path("data").c_str());
        this->Write("data/tables/blueprints.xml", BluePrintsXml);
        this->dbServer = Db2::DbServer::Create();
        // Both files are written and closed in here before the server opens them below.
        this->WriteDatabases();
        ASSERT_TRUE(this->dbServer->OpenStaticDatabase("export:db/static.db4"));
        ASSERT_TRUE(this->dbServer->OpenGameDatabase("export:db/game.db4"));

        this->ks->New("zvariableserver", "/sys/servers/variable");
        this->ks->New("zresourceserver", "/sys/servers/resource");
        // The recording graphics server is installed before Graphics::Server is created, so the
        // graphics level and its camera work without a real display.
        TestSupport::RecordingGfxServer::Install(this->ks);
        this->graphics = Graphics::Server::Create();
        this->resources = Graphics::ResourceManager::Create();
        this->resources->Open();
        this->level = Graphics::Level::Create();
        this->level->SetRootCell(Graphics::BuildQuadTreeCells(bbox3(vector3(0, 0, 0), vector3(100, 100, 100)), 2));
        // This makes the level reachable through a global. TearDown sets it back to 0 before the
        // level itself is released.
        Util::GfxLevel::Set(this->level);

        this->gameTime = Game::GameTimeSource::Create();
        this->guiTime = Game::GuiTimeSource::Create();
        this->server = Game::Server::Create();
        this->server->Open();
        // The server is given the address of a fixture member. That member lives until the fixture
        // is destroyed, which is after TearDown has closed the server.
        this->server->SetWorldHooks(&this->hooks);
        this->time = Managers::TimeManager::Create();
        this->categories = Managers::CategoryManager::Create();
        this->factory = Managers::FactoryManager::Create();
        this->entities = Managers::EntityManager::Create();
        this->focus = Managers::FocusManager::Create();
        this->debug = Managers::DebugManager::Create();
        this->sequencer = Managers::SequencerManager::Create();
        // The casts give all seven elements one type. Without them the braced list would mix seven
        // pointer types and the range loop would not compile.
        for (Game::Manager* m : { (Game::Manager*)this->time.get(), (Game::Manager*)this->categories.get(),
                                  (Game::Manager*)this->factory.get(), (Game::Manager*)this->entities.get(),
                                  (Game::Manager*)this->focus.get(), (Game::Manager*)this->debug.get(),
                                  (Game::Manager*)this->sequencer.get() })
        {
            this->server->AttachManager(m);
        }
        this->time->AttachTimeSource(this->gameTime);
        this->time->AttachTimeSource(this->guiTime);
        // Loads the instance rows for "Home", so the databases must be open by now. Of the rows in
        // WriteDatabases the crate belongs to "Home" and the camera to "Far", which makes crate1
        // row 0 of the "Thing" table.
        this->categories->LoadInstances("Home");
        this->factory->SetCurrentLevelName("Home");

        this->app = new Application::App;
        this->game = RemoteTest::QuietGameState::Create();
        this->game->SetName("Game");
        this->app->AddStateHandler(this->game);
        // A plain StateHandler, not a GameStateHandler. The tests switch to it to show that level
        // loading and the debug toggle do nothing outside a game state.
        this->movie = Application::StateHandler::Create();
        this->movie->SetName("Movie");
        this->app->AddStateHandler(this->movie);
        this->app->TransitionToState("Game");

        // as a tool would: by class name, on a port of its own
        Foundation::RefCounted* obj = Foundation::Factory::Instance()->Create("Remote::RemoteServer");
        ASSERT_TRUE(obj && obj->IsA(Remote::RemoteServer::RTTI));
        this->remote = static_cast<Remote::RemoteServer*>(obj);
        // Port 0 lets the system choose a free port, so test programs can run side by side. The
        // number must be set before Open, and the real one can be read only after it, which is why
        // port is stored below and checked against 0.
        this->remote->SetPortNum(0);
        ASSERT_TRUE(this->remote->Open());
        this->port = this->remote->GetPortNum();
        ASSERT_NE(0, this->port);
        // The client calls this while it waits, because the link reads and answers only inside
        // Trigger, on this same thread. It does not run the game server's frame, so world work
        // that a command has queued stays queued until Frame is called.
        this->pump = [this]() { this->remote->Trigger(); };
    }
    void TearDown() override
    {
        // The link goes first, while the managers its commands use still exist. The pointer is
        // checked because OpenCloseAndRegistry drops its server itself and leaves 0 here.
        if (this->remote.isvalid() && this->remote->IsOpen())
        {
            this->remote->Close();
        }
        this->remote = 0;
        // The application is deleted while the fixture still holds its references to both state
        // handlers; these are let go afterwards.
        delete this->app;
        this->app = 0;
        this->game = 0;
        this->movie = 0;
        // Entities are removed while the server is open and the managers are attached. The
        // managers are then released in the reverse of their order of creation.
        this->entities->RemoveAllEntities();
        this->server->Close();
        this->server = 0;
        this->sequencer = 0;
        this->debug = 0;
        this->focus = 0;
        this->entities = 0;
        this->factory = 0;
        this->categories = 0;
        this->time = 0;
        this->guiTime = 0;
        this->gameTime = 0;
        Util::GfxLevel::Set(0);
        this->level->SetRootCell(0);
        this->level = 0;
        this->resources->Close();
        this->resources = 0;
        this->graphics = 0;
        // The databases close after the managers and graphics are gone, and just before the base
        // takes down the kernel and file servers.
        this->dbServer->CloseAllDatabases();
        this->dbServer = 0;
        TestSupport::KernelFixture::TearDown();
    }

    // Creates the file if it is not there and returns an open database; the caller closes it. A
    // failed open is recorded with the database's own error text, and the object is returned all
    // the same.
    Ptr<Db2::Database> NewFile(const char* path)
    {
        Ptr<Db2::Database> db = Db2::DbFactory::Instance()->CreateDatabase();
        db->SetFilename(path);
        db->SetAccessMode(Db2::Database::ReadWriteCreate);
        EXPECT_TRUE(db->Open()) << db->GetError().Get();
        return db;
    }
    // Returns a writer that is open and ready for BeginRow. The columns are fixed once it is open,
    // so a row can set only what is listed here. Callers close it before they close the database.
    Ptr<Db2::Writer> Writer(Db2::Database* db, const char* table, std::initializer_list<Db2::Column> cols)
    {
        Ptr<Db2::Writer> w = Db2::DbFactory::Instance()->CreateWriter();
        w->SetDatabase(db);
        w->SetTableName(table);
        for (const Db2::Column& c : cols)
            w->AddColumn(c);
        EXPECT_TRUE(w->Open()) << w->GetError().Get();
        return w;
    }
    // Writes two files: the static one holds the categories and the camera template, the game one
    // holds the instances and the list of levels. An ASSERT in here leaves this function only;
    // SetUp goes on to its own checks.
    void WriteDatabases()
    {
        Ptr<Db2::Database> db = this->NewFile("export:db/static.db4");
        Ptr<Db2::Writer> w = this->Writer(db, "_Categories",
                                          { Db2::Column(Attr::CategoryName, Db2::Column::Primary), Db2::Column(Attr::IsVirtualCategory),
                                            Db2::Column(Attr::IsSpecialCategory), Db2::Column(Attr::CategoryTemplateTable),
                                            Db2::Column(Attr::CategoryInstanceTable) });
        // Each row is a category, its template table and its instance table. "Thing" has no
        // template table, so the tests create things with template="" and attribute values, while
        // a camera can come from the template "RemoteCamera".
        const char* cats[][3] = { { "RemoteCamera", "_Template_RemoteCamera", "_Instance_RemoteCamera" },
                                  { "Thing", "", "_Instance_Thing" } };
        for (auto& c : cats)
        {
            w->BeginRow();
            w->SetString(Attr::CategoryName, c[0]);
            w->SetBool(Attr::IsVirtualCategory, false);
            w->SetBool(Attr::IsSpecialCategory, false);
            w->SetString(Attr::CategoryTemplateTable, c[1]);
            w->SetString(Attr::CategoryInstanceTable, c[2]);
            w->EndRow();
        }
        ASSERT_TRUE(w->Close());
        w = this->Writer(db, "_Template_RemoteCamera", { Db2::Column(Attr::Id, Db2::Column::Primary), Db2::Column(Attr::Name) });
        w->BeginRow();
        w->SetString(Attr::Id, "RemoteCamera");
        w->SetString(Attr::Name, "the editor's camera");
        w->EndRow();
        ASSERT_TRUE(w->Close());
        db->Close();

        db = this->NewFile("export:db/game.db4");
        // The only camera instance lies in "Far", outside the level SetUp loads. The Transform
        // column is declared but left unset in this row.
        w = this->Writer(db, "_Instance_RemoteCamera",
                         { Db2::Column(Attr::Guid, Db2::Column::Primary), Db2::Column(Attr::Id), Db2::Column(Attr::_Level),
                           Db2::Column(Attr::Transform) });
        zGuid g;
        g.Generate();
        w->BeginRow();
        w->SetGuid(Attr::Guid, g);
        w->SetString(Attr::Id, "elsewhere");
        w->SetString(Attr::_Level, "Far");
        w->EndRow();
        ASSERT_TRUE(w->Close());
        // Two similar attributes must be kept apart. Attr::_ID is the entity's own name, here
        // "crate1", and is what the commands take as id; Attr::Id holds the name of a template,
        // such as "RemoteCamera".
        w = this->Writer(db, "_Instance_Thing",
                         { Db2::Column(Attr::Guid, Db2::Column::Primary), Db2::Column(Attr::_ID), Db2::Column(Attr::_Level) });
        g.Generate();
        w->BeginRow();
        w->SetGuid(Attr::Guid, g);
        w->SetString(Attr::_ID, "crate1");
        w->SetString(Attr::_Level, "Home");
        w->EndRow();
        ASSERT_TRUE(w->Close());
        // These rows decide which names loadlevelcommand accepts: "Far" is taken, while "Nowhere"
        // is well formed but refused because it has no row.
        w = this->Writer(db, "_Instance_Levels", { Db2::Column(Attr::Id, Db2::Column::Primary) });
        for (const char* level : { "Home", "Far" })
        {
            w->BeginRow();
            w->SetString(Attr::Id, level);
            w->EndRow();
        }
        ASSERT_TRUE(w->Close());
        db->Close();
    }

    /// one game frame: the world, then the link
    void Frame()
    {
        // Queued world work runs here. An entity deleted by a command is still present after any
        // number of Trigger calls and goes with the next OnFrame.
        this->server->OnFrame();
        this->remote->Trigger();
    }
    void Connect(RemoteToolClient& c)
    {
        // A failed ASSERT returns from this helper but not from the test that called it, so the
        // test body runs on with a client that has no handshake.
        ASSERT_TRUE(c.Handshake(this->port));
    }
    /// frames for a while: connections closed by their peers are noticed
    void Settle(int ms = 100)
    {
        // Measured on the steady clock, so a change of the system time cannot stretch or shorten
        // the wait. At 5 ms a round, the default of 100 ms gives at most about 20 triggers.
        for (auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms); std::chrono::steady_clock::now() < end;)
        {
            this->remote->Trigger();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    /// the link still answers a fresh editor
    bool StillAnswering()
    {
        // Waiting first lets the link notice connections that earlier clients closed, so their
        // seats are free for this one. The command is one nobody registers: the "<unknown>" reply
        // proves that the link reads, looks up and answers, without changing any state.
        this->Settle();
        RemoteToolClient c;
        return c.Handshake(this->port) && ("<unknown>" == c.Ask("stillthere", this->pump));
    }

    // TearDown sets each of these references to 0 by hand. Left to the member destructors, they
    // would be released only after the base's TearDown had already run.
    Ptr<Db2::DbServer> dbServer;
    Ptr<Graphics::Server> graphics;
    Ptr<Graphics::ResourceManager> resources;
    Ptr<Graphics::Level> level;
    Ptr<Game::GameTimeSource> gameTime;
    Ptr<Game::GuiTimeSource> guiTime;
    Ptr<Game::Server> server;
    Managers::WorldManagerHooks hooks;
    Ptr<Managers::TimeManager> time;
    Ptr<Managers::CategoryManager> categories;
    Ptr<Managers::FactoryManager> factory;
    Ptr<Managers::EntityManager> entities;
    Ptr<Managers::FocusManager> focus;
    Ptr<Managers::DebugManager> debug;
    Ptr<Managers::SequencerManager> sequencer;
    // Created with new in SetUp and owned by the fixture, so TearDown has to delete it.
    Application::App* app = 0;
    Ptr<Application::GameStateHandler> game;
    Ptr<Application::StateHandler> movie;
    Ptr<Remote::RemoteServer> remote;
    // The port of the link as first opened. After a reopen, ask GetPortNum instead, since the
    // system may choose another.
    uint16_t port = 0;
    RemoteToolClient::Pump pump;
};
} // namespace

//------------------------------------------------------------------------------
TEST_F(RemoteLink, RepliesAreByteExact)
{
    RemoteToolClient c;
    ASSERT_TRUE(c.Connect(this->port));
    // The explicit length of 11 keeps the final zero byte, which a conversion from a plain literal
    // would drop. The packet starts with its own size, low byte first: 10 characters, the zero and
    // the 2 size bytes make 13, hence "0d00".
    const std::string handshake = RemoteToolClient::Packet(std::string("~handshake\0", 11));
    EXPECT_EQ("0d00 7e68616e647368616b6500", RemoteToolClient::Hex(handshake));
    ASSERT_TRUE(c.SendRaw(handshake));
    struct Case
    {
        // The terminating zero is part of what is tested, so it is written out with a length. "A"
        // has none and gets "<invalid>", while a zero alone is an empty text and gets "<empty>".
        // "TogglePause" shows that command names are case-sensitive.
        std::string sent;  // payload
        // The first two bytes follow from the reply's length: "<ok>" is 4 characters, plus a zero
        // and 2 size bytes, so 7. "<error>" comes to 10 (0a) and "<unknown>" to 12 (0c).
        const char* reply; // whole packet in hex
    } cases[] = {
        { std::string("togglepause\0", 12), "0700 3c6f6b3e00" },
        { std::string("Foo\0", 4), "0c00 3c756e6b6e6f776e3e00" },
        { std::string("\0", 1), "0a00 3c656d7074793e00" },
        { "A", "0c00 3c696e76616c69643e00" },
        { std::string("TogglePause\0", 12), "0c00 3c756e6b6e6f776e3e00" },
        // an even number of tokens is not a command line
        { std::string("togglepause now\0", 16), "0a00 3c6572726f723e00" },
        // blanks before the name are skipped
        { std::string("  togglepause\0", 14), "0700 3c6f6b3e00" },
    };
    for (const Case& k : cases)
    {
        ASSERT_TRUE(c.SendRaw(RemoteToolClient::Packet(k.sent)));
        EXPECT_EQ(k.reply, RemoteToolClient::Hex(c.ReadPacketBytes(this->pump))) << RemoteToolClient::Hex(k.sent);
    }
    EXPECT_EQ("0300 00", RemoteToolClient::Hex(RemoteToolClient::Packet(std::string("\0", 1))));

    // the two "togglepause" above paused and continued: the clock runs again
    EXPECT_EQ(0, this->gameTime->GetPauseCounter());
    EXPECT_EQ("<ok>", c.Ask("togglepause", this->pump));
    EXPECT_EQ(1, this->gameTime->GetPauseCounter());
    // paused twice by others: one toggle takes one pause off
    this->time->PauseAllTimeSources();
    // The counter goes from 1 to 2 with the extra pause, back to 1 here and to 0 with the next
    // toggle. Any counter above 0 counts as paused, so a toggle adds a pause only when it stands
    // at 0.
    EXPECT_EQ("<ok>", c.Ask("togglepause", this->pump));
    EXPECT_EQ(1, this->gameTime->GetPauseCounter());
    EXPECT_EQ("<ok>", c.Ask("togglepause", this->pump));
    EXPECT_EQ(0, this->gameTime->GetPauseCounter());

    // two messages in one frame: two replies, in order
    ASSERT_TRUE(c.SendRaw(RemoteToolClient::TextPacket("Foo") + RemoteToolClient::TextPacket("togglepause")));
    EXPECT_EQ("<unknown>", c.ReadText(this->pump));
    EXPECT_EQ("<ok>", c.ReadText(this->pump));
    // The second message of the pair above paused the clock again; this toggle brings the counter
    // back to 0.
    EXPECT_EQ("<ok>", c.Ask("togglepause", this->pump));
}

TEST_F(RemoteLink, CameraIsPlacedAndReportedAsAKey)
{
    RemoteToolClient c;
    Connect(c);
    // The 16 numbers are the matrix row by row, so the position is in the last row: 5 6 7, the
    // values the key message reports below.
    EXPECT_EQ("<ok>", c.Ask("updatecamera transform=\"1 0 0 0 0 1 0 0 0 0 1 0 5 6 7 1\"", this->pump));
    Game::Entity* cam = this->entities->GetEntityByAttr(Attr::Attribute(Attr::Id, zString("RemoteCamera")), true, false);
    ASSERT_NE(nullptr, cam);
    EXPECT_EQ(cam, this->focus->GetCameraFocusEntity());
    this->Frame();
    // Sent without Ask, because this command produces two texts: the key notification first, then
    // the "<ok>". Both are read separately, in that order.
    c.SendText("setcamkeyrequest");
    std::string key = c.ReadText(this->pump);
    const std::string prefix = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><TrackEditor><Command handlerClassName=\"SetCameraKeyHandler\" "
                               "position=\"5.000000,6.000000,7.000000\" rotation=\"";
    ASSERT_EQ(0u, key.find(prefix)) << key;
    std::string angles = key.substr(prefix.size(), key.find('"', prefix.size()) - prefix.size());
    // The sign of a zero angle is of no interest, so both spellings become "Z". The one with the
    // minus has to go first: "0.000000" is also found inside "-0.000000", and replacing it first
    // would leave "-Z".
    for (const char* zero : { "-0.000000", "0.000000" })
    {
        for (size_t p; std::string::npos != (p = angles.find(zero));)
            angles.replace(p, strlen(zero), "Z");
    }
    EXPECT_EQ("Z,Z,Z", angles) << key;
    // The closing tags must be the very end of the text, so nothing may follow the rotation
    // attribute or the document.
    EXPECT_EQ(key.size(), key.rfind("\"/></TrackEditor>") + strlen("\"/></TrackEditor>")) << key;
    EXPECT_EQ("<ok>", c.ReadText(this->pump));

    // a second call moves the same entity; no transform is the identity
    int before = this->entities->GetEntities().Size();
    EXPECT_EQ("<ok>", c.Ask("updatecamera", this->pump));
    EXPECT_EQ(before, this->entities->GetEntities().Size());
    // The tolerance is 0: without a transform the camera gets the exact identity, not the position
    // of the earlier call. This also gives the refused matrices below a known state to leave
    // untouched.
    EXPECT_TRUE(cam->GetTransform().isequal(matrix44(), 0.0f));
    // a matrix that is not 16 numbers is refused and moves nothing
    for (const char* bad : { "updatecamera transform=\"1 0 0\"", "updatecamera transform=\"1 0 0 0 0 1 0 0 0 0 1 0 5 6 x 1\"" })
    {
        EXPECT_EQ("<error>", c.Ask(bad, this->pump)) << bad;
    }
    EXPECT_TRUE(cam->GetTransform().isequal(matrix44(), 0.0f));
}

TEST_F(RemoteLink, NotificationAnglesFollowTheRotation)
{
    // turned about y by 90 degrees: r02 = -1 is the third case
    matrix44 m;
    m.rotate_y(1.5707964f);
    vector3 a = Remote::Notify::EulerAngles(m);
    EXPECT_NEAR(-1.5707964f, a.y, 1e-5f);
    matrix44 x;
    x.rotate_x(0.5f);
    // The angle comes back in radians and with the opposite sign: a turn of +0.5 about x is
    // reported as -0.5.
    EXPECT_NEAR(-0.5f, Remote::Notify::EulerAngles(x).x, 1e-5f) << "atan2(-r12, r22)";
    zGuid g = zGuid::FromString(GuidA);
    std::string key = Remote::Notify::TransformKey(g, x, 12.0f, true, false).Get();
    // Removes only the minus of a negative zero. Each pass takes away one such sign, so the loop
    // ends, and the digits stay for the exact comparison.
    for (size_t p; std::string::npos != (p = key.find("-0.000000"));)
        key.erase(p, 1);
    // Here the angle is in degrees and positive: 0.5 radians is about 28.6479, with the last
    // digits as float arithmetic leaves them. The space after the closing bracket is part of the
    // text, as keys are appended to one another.
    EXPECT_EQ(std::string("<TransformKey trackBarGUID=\"") + GuidA +
                  "\" position=\"0.000000,0.000000,0.000000\" rotation=\"28.647888,0.000000,0.000000\" "
                  "scale=\"1.000000,1.000000,1.000000\" frame=\"12.000000\" staticValue=\"true\"/> ",
              key);
    // The value contains the three characters that would break an attribute, and each must come
    // out as its entity.
    EXPECT_STREQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><TrackEditor><Command handlerClassName=\"PlaybackHandler\" "
                 "playback=\"a&amp;&quot;&lt;\" /></TrackEditor>",
                 Remote::Notify::Playback("a&\"<").Get());
    EXPECT_STREQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><TrackEditor><Command handlerClassName=\"MirevaleRequestHandler\" "
                 "request=\"changecameramode\" mode= \"Local\"/></TrackEditor>",
                 Remote::Notify::CameraMode(false).Get());
}

TEST_F(RemoteLink, DebugFlagsLevelsAndEntities)
{
    RemoteToolClient c;
    Connect(c);
    this->debug->SetFlags(16 | 1);
    EXPECT_EQ("<ok>", c.Ask("toggledebug type=game", this->pump));
    // Starting from 16 and 1, "game" sets 128 and clears 16, while 1 stays. "fov" then adds 32
    // beside 128, so the two can be on together. An unknown type is answered "<ok>" and changes no
    // bit.
    EXPECT_EQ(128 | 1, this->debug->GetFlags());
    EXPECT_EQ("<ok>", c.Ask("toggledebug type=fov", this->pump));
    EXPECT_EQ("<ok>", c.Ask("toggledebug type=nothing", this->pump));
    EXPECT_EQ(128 | 32 | 1, this->debug->GetFlags());
    EXPECT_EQ("<error>", c.Ask("toggledebug kind=game", this->pump)) << "a required argument is missing";
    // An id that matches no entity is not an error. The command is well formed, so it is answered
    // "<ok>" with nothing done; only a missing argument gives "<error>", as the cutscenecontrol
    // line without cmd shows.
    EXPECT_EQ("<ok>", c.Ask("deleteentity id=nobody", this->pump));
    EXPECT_EQ("<ok>", c.Ask("cutscenecontrol id=nobody cmd=play", this->pump));
    EXPECT_EQ("<error>", c.Ask("cutscenecontrol id=nobody", this->pump));

    // a live entity by its "_ID": cut-scene messages, then removal
    Ptr<Game::Entity> crate =
        this->factory->CreateEntityByCategory("Thing", this->categories->GetInstanceTable("Thing"), 0, Game::Entity::LivePool);
    // The entity was built from row 0, so its _ID is "crate1". It is attached so that the commands
    // below can find it by that id.
    this->entities->AttachEntity(crate);
    Log.clear();
    for (const char* line : { "cutscenecontrol id=crate1 cmd=play", "cutscenecontrol id=crate1 cmd=pause",
                              "cutscenecontrol id=crate1 cmd=rewind", "cutscenecontrol id=crate1 cmd=update animName=walk",
                              "cutscenecontrol id=crate1 cmd=stop" })
    {
        EXPECT_EQ("<ok>", c.Ask(line, this->pump)) << line;
    }
    EXPECT_EQ("<error>", c.Ask("cutscenecontrol id=crate1 cmd=update", this->pump)) << "update needs animName";
    // "update" arrives as an animation message and not as a control number, and "stop" leaves no
    // entry for this property. The refused update without animName must not leave one either.
    EXPECT_EQ("control 0, control 1, control 2, anim walk", Joined());
    EXPECT_EQ("<ok>", c.Ask("deleteentity id=crate1", this->pump));
    EXPECT_TRUE(this->entities->HasDelayedJob(crate)) << "removal is queued";
    this->Frame();
    EXPECT_EQ(nullptr, this->entities->GetEntityByAttr(Attr::Attribute(Attr::_ID, zString("crate1")), true, false))
        << "no live entity has the id any more";

    // levels: names that could leave the database and levels it lacks are refused
    struct Case
    {
        // The refused names contain a parent path, a leading slash, an assign prefix or a
        // backslash, or are empty; "Nowhere" is clean but has no row, and the last line has no
        // argument at all.
        const char* line;
        const char* reply;
    } cases[] = {
        { "loadlevelcommand level=../x", "<error>" },
        { "loadlevelcommand level=/etc/x", "<error>" },
        { "loadlevelcommand level=export:x", "<error>" },
        { "loadlevelcommand level=a\\b", "<error>" },
        { "loadlevelcommand level=\"\"", "<error>" },
        { "loadlevelcommand level=Nowhere", "<error>" },
        { "loadlevelcommand", "<error>" },
    };
    for (const Case& k : cases)
    {
        EXPECT_EQ(k.reply, c.Ask(k.line, this->pump)) << k.line;
    }
    // Seven refusals later the state handler is as it was created, so a refused command must not
    // have stored the name or changed the mode before failing.
    EXPECT_EQ(Application::GameStateHandler::EmptyWorld, this->game->GetSetupMode());
    EXPECT_TRUE(this->game->GetLevelName().IsEmpty());

    EXPECT_EQ("<ok>", c.Ask("loadlevelcommand level=Far", this->pump));
    EXPECT_EQ(Application::GameStateHandler::NewGame, this->game->GetSetupMode());
    EXPECT_STREQ("Far", this->game->GetLevelName().Get());

    // outside a game state both do nothing
    this->app->TransitionToState("Movie");
    // The name left by the accepted command is cleared first, so that a "Home" set by mistake
    // would show.
    this->game->SetLevelName("");
    EXPECT_EQ("<ok>", c.Ask("loadlevelcommand level=Home", this->pump));
    EXPECT_EQ("<ok>", c.Ask("toggledebug type=graphics", this->pump));
    EXPECT_TRUE(this->game->GetLevelName().IsEmpty());
    EXPECT_EQ(128 | 32 | 1, this->debug->GetFlags());
}

TEST_F(RemoteLink, SplitMessagesAreCollectedPerConnection)
{
    RemoteToolClient c;
    Connect(c);
    // three chunks: one reply, after the third; a command line in between is answered
    const std::string three = XmlCommand("nosuchcommand", "<x a=\"&amp;\"/>");
    // The text has 75 characters, so (75 + 2) / 3 gives 25 per chunk and exactly three chunks. Its
    // "&amp;" checks that an entity survives being carried inside another attribute value.
    std::vector<std::string> chunks = RemoteToolClient::SplitChunks(three, (three.size() + 2) / 3);
    ASSERT_EQ(3u, chunks.size());
    c.SendText(chunks[0]);
    EXPECT_TRUE(c.Silent(this->pump, 100));
    EXPECT_EQ("<unknown>", c.Ask("Foo", this->pump));
    c.SendText(chunks[1]);
    EXPECT_TRUE(c.Silent(this->pump, 100));
    EXPECT_EQ("<unknown>", c.Ask(chunks[2], this->pump));

    // two chunks in one frame: the first ends the frame's reading
    const std::string two = XmlCommand("nosuchcommand", "");
    // 61 characters give (61 + 1) / 2 = 31, so one chunk of 31 and one of 30.
    chunks = RemoteToolClient::SplitChunks(two, (two.size() + 1) / 2);
    ASSERT_EQ(2u, chunks.size());
    c.SendRaw(RemoteToolClient::TextPacket(chunks[0]) + RemoteToolClient::TextPacket(chunks[1]));
    // both are in the socket before the frame reads
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Triggered by hand, exactly once. The reads that follow pass nullptr in place of the pump,
    // since a pump would run more frames and hide which of them handled the second chunk.
    this->remote->Trigger();
    EXPECT_TRUE(c.Silent(nullptr, 100)) << "the second chunk waits for the next frame";
    // The buffer exists only while a message is incomplete: it is there after the first half and
    // gone once the second has been joined and answered.
    ASSERT_NE(nullptr, this->remote->GetMessageBuffer(0));
    this->remote->Trigger();
    EXPECT_EQ("<unknown>", c.ReadText(nullptr, 1000));
    EXPECT_EQ(nullptr, this->remote->GetMessageBuffer(0));

    // an XML command with an empty name gets no reply
    c.SendText(XmlCommand("", ""));
    // An empty name differs from a missing one: a Command without the attribute is answered
    // "<error>" in HostilePeersAreRefused, while this one gets silence. The next question shows
    // that the connection is still in step.
    EXPECT_TRUE(c.Silent(this->pump, 100));
    EXPECT_EQ("<unknown>", c.Ask("Foo", this->pump));
}

TEST_F(RemoteLink, EditedSequenceIsLoadedAndChangedInPlace)
{
    RemoteToolClient c;
    Connect(c);
    // long enough to need a split message
    std::string create = XmlCommand("createsequence", SequenceXml());
    for (const std::string& chunk : RemoteToolClient::SplitChunks(create, 100))
    {
        c.SendText(chunk);
    }
    std::string reply;
    for (size_t i = 0; (i < 10) && reply.empty(); i++)
    {
        reply = c.ReadText(this->pump, 500);
        reply = ("<none>" == reply) ? "" : reply;
    }
    EXPECT_EQ("<ok>", reply);
    const Ptr<Sequencer::TrackSequencer>& seq = this->sequencer->GetEditedSequencer();
    ASSERT_TRUE(this->sequencer->IsEditedSequenceLoaded());
    // These references are taken before the update, so the test can tell whether the bars were
    // changed in place or replaced by new objects.
    Ptr<Sequencer::TrackBar> a = seq->FindTrackBar(zGuid::FromString(GuidA));
    Ptr<Sequencer::TrackBar> b = seq->FindTrackBar(zGuid::FromString(GuidB));
    ASSERT_TRUE(a.isvalid() && b.isvalid());
    Log.clear();

    // both bars of the track are read again first, then the track runs once per bar at frame 5
    std::string update = XmlCommand("updatedsequencedata",
                                    "<UpdatedData><CreatedTrackbars>" + Bar("C", GuidA, 50, 60) +
                                        "</CreatedTrackbars><ModifiedTrackbars>" + Bar("A2", GuidA, 0, 12) +
                                        Bar("B2", GuidB, 20, 40) + "<TrackBar guid=\"" +
                                        "00000000-1111-2222-3333-444444444444\"/></ModifiedTrackbars>"
                                        "<ModifiedSettings><GlobalParameter playLength=\"200\"/></ModifiedSettings></UpdatedData>");
    // Two entries have no effect and still leave the reply "<ok>": the created bar "C", which
    // reuses A's guid, does not appear in the log or alter A, and the modified bar with an unknown
    // guid is passed over.
    EXPECT_EQ("<ok>", c.Ask(update, this->pump));
    // A2 (0..12) contains frame 5, so it starts in the first run and only gets a frame in the
    // second. B2 (20..40) does not contain it, so it has neither a start nor a frame. "applied"
    // comes for both after the track has run.
    EXPECT_EQ("reload A2, reload B2, modified A2, modified B2, loaded A2, start A2, frame A2 5, loaded B2, frame A2 5, "
              "applied A2, applied B2",
              Joined());
    // the same objects, changed
    EXPECT_EQ(a, seq->FindTrackBar(zGuid::FromString(GuidA)));
    EXPECT_EQ(12, a->GetEndFrame());
    EXPECT_EQ(40, b->GetEndFrame());
    // Applying the change clears the mark, so a later update starts from unmodified bars.
    EXPECT_FALSE(b->IsModified());
    EXPECT_GE(seq->GetPlayLength(), 200) << "the settings were read again";

    // faults in the change list: answered "<error>", the rest is applied
    struct Case
    {
        std::string body;
        const char* why;
    } cases[] = {
        { "<UpdatedData><ModifiedSettings/></UpdatedData>", "settings without GlobalParameter" },
        { "<UpdatedData><ModifiedSettings><GlobalParameter scale=\"x\"/></ModifiedSettings></UpdatedData>", "bad settings" },
        { "<UpdatedData><ModifiedTrackbars><TrackBar guid=\"not a guid\"/></ModifiedTrackbars></UpdatedData>", "bad guid" },
        { "<UpdatedData><ModifiedTrackbars><TrackBar/></ModifiedTrackbars></UpdatedData>", "no guid" },
        { std::string("<UpdatedData><ModifiedTrackbars><TrackBar guid=\"") + GuidB +
              "\" startFrame=\"20\" endFrame=\"30\"/><TrackBar guid=\"x\"/></ModifiedTrackbars></UpdatedData>",
          "one good bar and one bad" },
        { "<Nothing/>", "no UpdatedData" },
    };
    for (const Case& k : cases)
    {
        EXPECT_EQ("<error>", c.Ask(XmlCommand("updatedsequencedata", k.body), this->pump)) << k.why;
    }
    // The end frame had been 40 since the earlier update. The list held B before the bad bar, so
    // 30 shows that an "<error>" reply does not mean nothing was changed.
    EXPECT_EQ(30, b->GetEndFrame()) << "the good bar of the last list was applied";

    // a sequence that does not load, and a command without its sequence
    for (const std::string& body : { std::string("<TrackEditor><GlobalParameter position=\"1,2\"/></TrackEditor>"),
                                     std::string("<Other/>") })
    {
        EXPECT_EQ("<error>", c.Ask(XmlCommand("createsequence", body), this->pump)) << body;
    }
    EXPECT_TRUE(StillAnswering());
}

TEST_F(RemoteLink, NotificationsReachEveryEditorRepliesOnlyTheSender)
{
    // The time in seconds a connection may stay open without a handshake. It is kept short so that
    // the client called shy is dropped during this test.
    this->remote->GetIpcServer()->SetAdmissionTimeout(1.0);
    RemoteToolClient a, b, shy;
    Connect(a);
    Connect(b);
    ASSERT_TRUE(shy.Connect(this->port));
    EXPECT_EQ("<unknown>", b.Ask("Foo", this->pump));
    EXPECT_EQ("<ok>", a.Ask("togglepause", this->pump));
    // Both editors have read the replies to their own commands by now, so the next text each one
    // reads must be this notification. A reply sent to the wrong editor would turn up in its
    // place.
    this->remote->Send(Remote::Notify::Playback("play"));
    const std::string play = Remote::Notify::Playback("play").Get();
    EXPECT_EQ(play, b.ReadText(this->pump)) << "b got no reply, only the notification";
    EXPECT_EQ(play, a.ReadText(this->pump));

    // a notification longer than a packet is spread over complete ones, every key kept
    zString keys;
    const int numKeys = 700;
    for (int i = 0; i < numKeys; i++)
    {
        matrix44 m;
        m.set_translation(vector3((float)i, 0, 0));
        keys.Append(Remote::Notify::TransformKey(zGuid::FromString(GuidA), m, (float)i, false, false));
    }
    zString all = Remote::Notify::SetTransformKeys(keys);
    // The largest text is 65532 characters: a 16-bit size goes up to 65535 and includes 2 size
    // bytes and the zero. More than twice that cannot fit two packets, which is why at least three
    // are expected below.
    ASSERT_GT(all.Length(), 65532 * 2);
    this->remote->Send(all);
    int got = 0, notes = 0;
    while (got < numKeys)
    {
        std::string n = a.ReadText(this->pump);
        ASSERT_NE("<none>", n) << got;
        ASSERT_LE(n.size(), 65532u);
        zStream doc;
        // With fatal errors off, a text that was cut apart makes OpenString return false and fails
        // this test instead of ending the program.
        doc.SetFatalErrors(false);
        ASSERT_TRUE(doc.OpenString(n.c_str())) << "not cut";
        ASSERT_TRUE(doc.SetToFirstChild("Command"));
        EXPECT_EQ("SetTransformKeyHandler", std::string(doc.GetString("handlerClassName").Get()));
        for (bool k = doc.SetToFirstChild("TransformKey"); k; k = doc.SetToNextChild("TransformKey"))
        {
            // Every key carries its own index as the frame, so comparing it with the running count
            // finds a key that is lost, repeated or out of order, even across packets.
            EXPECT_EQ(got, (int)doc.GetFloat("frame"));
            got++;
        }
        notes++;
    }
    EXPECT_EQ(numKeys, got);
    EXPECT_GE(notes, 3);
    // Reads as many packets from b as a received. This also empties b's connection, so that the
    // check for silence further down means something.
    for (int i = 0; i < notes; i++)
    {
        EXPECT_EQ(0u, b.ReadText(this->pump).find("<?xml")) << "b got them too";
    }
    // one element too big for any packet is not sent at all
    std::string huge(70000, 'x');
    // The capture must exist before Send, since the message is printed during that call. The 70000
    // characters are one attribute value, so there is no key boundary at which the text could be
    // divided.
    FrameworkTest::PrintCapture capture;
    this->remote->Send(Remote::Notify::Playback(huge.c_str()));
    EXPECT_NE(std::string::npos, capture.Text().find("does not fit a packet")) << capture.Text();
    EXPECT_TRUE(b.Silent(this->pump, 100));
    // the one that never handshook was dropped, and saw nothing of it
    EXPECT_TRUE(shy.ClosedByPeer(this->pump, 10000));
}

//------------------------------------------------------------------------------
// Each hostile peer is refused ("<error>" or a closed connection) and the
// link goes on answering.
TEST_F(RemoteLink, HostilePeersAreRefused)
{
    // One second without a handshake is enough to be dropped, so the block with 100 silent
    // connections ends quickly.
    this->remote->GetIpcServer()->SetAdmissionTimeout(1.0);
    // Covers the whole test; its text is searched only at the very end, for a message printed by
    // the split faults near the beginning.
    FrameworkTest::PrintCapture capture;

    {   // a command before the handshake is dropped with its connection
        RemoteToolClient c;
        ASSERT_TRUE(c.Connect(this->port));
        // The flags start at a known 0, so the check after the connection has closed would see any
        // bit the command had set.
        this->debug->SetFlags(0);
        c.SendText("toggledebug type=graphics");
        EXPECT_TRUE(c.ClosedByPeer(this->pump));
        EXPECT_EQ(0, this->debug->GetFlags()) << "the command did not run";
    }
    EXPECT_TRUE(StillAnswering());

    {   // XML faults, each "<error>"
        RemoteToolClient c;
        Connect(c);
        const std::string faults[] = {
            "<?xml version=\"1.0\"?><Command name=\"x\"",                  // does not parse
            "<?xml version=\"1.0\"?><Other name=\"createsequence\"/>",      // not "Command"
            "<?xml version=\"1.0\"?><Command/>",                             // no name
            "<?xml version=\"1.0\"?><SplittedMessage MessageSize=\"2000000000\" MessageValue=\"x\"/>",
            "<?xml version=\"1.0\"?><SplittedMessage MessageSize=\"-5\" MessageValue=\"x\"/>",
            "<?xml version=\"1.0\"?><SplittedMessage MessageSize=\"10\"/>",  // no value
            "<?xml version=\"1.0\"?><SplittedMessage MessageValue=\"x\"/>",  // no size
            "<?xml version=\"1.0\"?><SplittedMessage MessageSize=\"2\" MessageValue=\"xyz\"/>",  // beyond the size
            "<?xml version=\"1.0\"?><SplittedMessage MessageSize=\"5\" MessageValue=\"xxxxx\"/>",  // not XML when whole
        };
        // All faults go through one connection. An "<error>" therefore must neither close it nor
        // leave half a split message behind that would spoil the answer to the next fault.
        for (const std::string& f : faults)
        {
            EXPECT_EQ("<error>", c.Ask(f, this->pump)) << f;
        }
        // another XML text while a split message is incomplete drops both
        std::vector<std::string> chunks = RemoteToolClient::SplitChunks(XmlCommand("x", ""), 10);
        // Only the first chunk of a split message carries "MessageSize". Once the pending text has
        // been dropped, chunk 1 arrives with nothing to join and no size, and is refused like any
        // other faulty text.
        c.SendText(chunks[0]);
        EXPECT_EQ("<error>", c.Ask(XmlCommand("x", ""), this->pump));
        EXPECT_EQ("<error>", c.Ask(chunks[1], this->pump)) << "a later chunk has no size of its own";
        EXPECT_EQ("<error>", c.Ask("loadlevelcommand level=../x", this->pump));
    }

    {   // chunks of two editors interleaved: each completes its own message
        RemoteToolClient a, b;
        Connect(a);
        Connect(b);
        std::vector<std::string> ca = RemoteToolClient::SplitChunks(XmlCommand("fromA", ""), 15);
        std::vector<std::string> cb = RemoteToolClient::SplitChunks(XmlCommand("createsequence", SequenceXml()), 60);
        ASSERT_GE(ca.size(), 3u);
        // Alternates between the two editors until the longer list is used up. With one shared
        // buffer the pieces would mix and neither text would parse.
        for (size_t i = 0; i < ca.size() || i < cb.size(); i++)
        {
            if (i < ca.size())
                a.SendText(ca[i]);
            if (i < cb.size())
                b.SendText(cb[i]);
        }
        auto answer = [&](RemoteToolClient& c) {
            std::string r;
            for (int i = 0; (i < 40) && (r.empty() || "<none>" == r); i++)
                r = c.ReadText(this->pump, 250);
            return r;
        };
        EXPECT_EQ("<unknown>", answer(a));
        EXPECT_EQ("<ok>", answer(b));
        EXPECT_TRUE(this->sequencer->IsEditedSequenceLoaded());
    }

    {   // the ninth connection is refused while eight are open
        // The clients of the blocks above are closed, but their seats become free only when the
        // link notices. Without this wait some of the eight could be refused.
        this->Settle();
        std::vector<std::unique_ptr<RemoteToolClient>> eight;
        for (int i = 0; i < Remote::RemoteServer::MaxConnections; i++)
        {
            eight.emplace_back(new RemoteToolClient);
            Connect(*eight.back());
            EXPECT_EQ("<unknown>", eight.back()->Ask("Foo", this->pump));
        }
        RemoteToolClient ninth;
        ASSERT_TRUE(ninth.Connect(this->port));
        ninth.SendText("~handshake");
        // The TCP connection itself succeeds; the refusal shows in that no reply comes and the
        // link then closes it.
        EXPECT_EQ("<none>", ninth.Ask("Foo", this->pump));
        EXPECT_TRUE(ninth.closed);
        // The order matters for what follows: the front client speaks here, then the other seven
        // speak in the loop, so the front one is the longest idle and must be the one to lose its
        // seat.
        EXPECT_EQ("<unknown>", eight.front()->Ask("Foo", this->pump));

        // once they idle, a new connection takes the seat of the one idle
        // longest: one user's idle connections cannot hold every seat
        this->remote->GetIpcServer()->SetIdleSeatTime(0.3);
        for (size_t i = 1; i < eight.size(); i++)
        {
            EXPECT_EQ("<unknown>", eight[i]->Ask("Foo", this->pump)) << i;
        }
        std::string answer = "<none>";
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // A new client is turned away until a seat has been idle for 0.3 seconds, so a fresh one
        // is tried each round. The deadline of 10 seconds ends the loop if no seat is ever given
        // up.
        while (("<unknown>" != answer) && (std::chrono::steady_clock::now() < end))
        {
            RemoteToolClient tenth;
            ASSERT_TRUE(tenth.Connect(this->port));
            tenth.SendText("~handshake");
            answer = tenth.Ask("Foo", this->pump);
        }
        EXPECT_EQ("<unknown>", answer);
        EXPECT_TRUE(eight.front()->ClosedByPeer(this->pump)) << "the front one sent its last text first";
        // Raised again, so that seats do not change hands after 0.3 seconds in the blocks below.
        this->remote->GetIpcServer()->SetIdleSeatTime(60.0);
    }
    EXPECT_TRUE(StillAnswering());

    {   // 100 idle connections: the seats beyond eight are refused, the idle ones time out
        std::vector<std::unique_ptr<RemoteToolClient>> idle;
        for (int i = 0; i < 100; i++)
        {
            idle.emplace_back(new RemoteToolClient);
            ASSERT_TRUE(idle.back()->Connect(this->port)) << i;
        }
        for (auto& c : idle)
        {
            // None of these sends a handshake, so those that got a seat lose it after the
            // admission time of one second. Closing all of them is what frees the seats for the
            // check that follows.
            EXPECT_TRUE(c->ClosedByPeer(this->pump, 10000));
        }
        EXPECT_TRUE(StillAnswering());
    }

    {   // an editor that vanishes while notifications go out: no SIGPIPE, the link runs on
        RemoteToolClient c;
        Connect(c);
        EXPECT_EQ("<unknown>", c.Ask("Foo", this->pump));
        c.Close();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // A single send would prove little: the first write to a socket whose peer has gone can
        // still succeed, and the error or signal comes with a later one. Five sends with pauses
        // give it time to appear.
        for (int i = 0; i < 5; i++)
        {
            this->remote->Send(Remote::Notify::Playback("stop"));
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    EXPECT_TRUE(StillAnswering());

    {   // a length field below 3 cannot be answered: the connection closes
        RemoteToolClient c;
        Connect(c);
        // The size field is 2, low byte first. A size counts its own 2 bytes and the terminating
        // zero, so 3 is the smallest a text can have.
        c.SendRaw(std::string("\x02\x00", 2));
        EXPECT_TRUE(c.ClosedByPeer(this->pump));
    }
    EXPECT_TRUE(StillAnswering());
    EXPECT_NE(std::string::npos, capture.Text().find("Remote::Server: split message refused: bad or too large \"MessageSize\"!"));
}

// A peer of another user gets nothing; needs root to connect as "nobody".
TEST_F(RemoteLink, PeersOfAnotherUserAreRefused)
{
    // Only root may change to another user id, so in an ordinary run this test is reported as
    // skipped, not passed.
    if (0 != getuid())
    {
        GTEST_SKIP() << "needs root to connect as another user";
    }
    const uint16_t p = this->port;
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child reports through its exit code: 0 when it got no answer, 1 when it got one, 3 when
    // the user could not be changed and 4 when it could not connect. It uses _exit so that the
    // fixture and the test framework's own clean-up do not run a second time.
    if (0 == pid)
    {
        if (0 != setuid(65534))
        {
            _exit(3);
        }
        RemoteToolClient c;
        if (!c.Connect(p))
        {
            _exit(4);
        }
        c.SendText("~handshake");
        c.SendText("togglepause");
        // No pump here: the child holds a copy of the link, and only the parent may run frames on
        // it. The child just waits up to 3 seconds.
        std::string r = c.ReadText(nullptr, 3000);
        _exit("<none>" == r ? 0 : 1);
    }
    int status = 0;
    // WNOHANG lets the parent go on serving the link while the child runs; a blocking wait would
    // leave the child's packets unread and prove nothing. 1000 rounds of 5 ms are 5 seconds,
    // longer than the child's 3.
    for (int i = 0; i < 1000 && pid != waitpid(pid, &status, WNOHANG); i++)
    {
        this->remote->Trigger();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status)) << "1: the peer was answered, 4: no connection";
    // The child also sent "togglepause", so a counter of 0 shows that the command was not carried
    // out, beyond not being answered.
    EXPECT_EQ(0, this->gameTime->GetPauseCounter());
    EXPECT_TRUE(StillAnswering());
}

TEST_F(RemoteLink, OpenCloseAndRegistry)
{
    // the commands of this program (later ones may join); reopening registers them again
    std::vector<std::string> names;
    for (const zString& n : this->remote->GetCommandNames())
        names.push_back(n.Get());
    for (const char* cmd : { "cutscenecontrol", "deleteentity", "loadlevelcommand", "setcamkeyrequest", "toggledebug",
                             "togglepause", "updatecamera" })
    {
        EXPECT_NE(names.end(), std::find(names.begin(), names.end(), cmd)) << cmd;
    }
    // The lookup depends on this order: a name out of place could be missed although it is
    // registered.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << "looked up by bisection";
    EXPECT_TRUE(this->remote->HasXmlCommandHandler("createsequence"));
    EXPECT_TRUE(this->remote->HasXmlCommandHandler("updatedsequencedata"));
    zIpcServer* first = this->remote->GetIpcServer();
    this->remote->Close();
    // Close empties the registry and Open fills it again, so a handler attached from outside has
    // to be attached after Open.
    EXPECT_FALSE(this->remote->HasCommandHandler("togglepause"));
    // Sending with the link closed has to be harmless, as the caller cannot know whether a tool is
    // connected.
    this->remote->Send("nobody listens");
    ASSERT_TRUE(this->remote->Open());
    EXPECT_TRUE(this->remote->HasCommandHandler("togglepause"));
    EXPECT_NE(0, this->remote->GetPortNum());
    (void)first;
    // a later command joins the registry
    Ptr<Remote::CommandHandler> extra = Remote::CommandHandler::Create();
    this->remote->AttachCommandHandler("extra", extra);
    RemoteToolClient c;
    // The port is asked for again because the link has been reopened and may have been given
    // another one than the fixture stored.
    ASSERT_TRUE(c.Handshake(this->remote->GetPortNum()));
    // The plain base handler, without a class of its own, already answers "<ok>"; once removed,
    // the same name is unknown again.
    EXPECT_EQ("<ok>", c.Ask("extra", this->pump));
    this->remote->RemoveCommandHandler("extra");
    EXPECT_EQ("<unknown>", c.Ask("extra", this->pump));
    // the link's threads may hold a lock at a plain fork: the child starts anew
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Opening an open server is a programming error that stops the program with a message naming
    // IsOpen. In this style the child runs the test again from its start, with its own SetUp, and
    // port 0 keeps it from asking for the parent's port.
    EXPECT_DEATH(this->remote->Open(), "IsOpen");

    // a port another program holds: Open fails and the server stays closed
    const uint16_t held = this->remote->GetPortNum();
    // The link has to let go of the port first, or the blocker could not bind it.
    this->remote->Close();
    Platform::SocketHandle blocker = Platform::SocketOpen(true);
    Platform::SockAddr a = {};
    a.family = 2;
    a.port = Platform::HostToNet16(held);
    a.addr = Platform::HostToNet32(0x7f000001);
    // If the blocker cannot take the port, perhaps because another program was faster, this part
    // is passed over and does not fail the test.
    if (Platform::SocketBind(blocker, a) && Platform::SocketListen(blocker, 1))
    {
        this->remote->SetPortNum(held);
        FrameworkTest::PrintCapture capture;
        EXPECT_FALSE(this->remote->Open());
        EXPECT_FALSE(this->remote->IsOpen());
        EXPECT_NE(std::string::npos, capture.Text().find("the remote tool link stays closed"));
    }
    Platform::SocketClose(blocker);
    // the program's own port comes from the port name "mirevale"
    this->remote = 0;
    Ptr<Remote::RemoteServer> fresh = Remote::RemoteServer::Create();
    // Read before any SetPortNum or Open, so this is the number the server finds for itself and
    // not one chosen by a test.
    EXPECT_EQ(12804, fresh->GetPortNum());
    fresh = 0;
    this->remote = 0;
}

//------------------------------------------------------------------------------
// "sequencercommand" drives the edited sequence, only while the sequencer
// manager is editing; bad arguments are "<error>" and the link goes on.
TEST_F(RemoteLink, SequencerCommandDrivesTheEditedSequence)
{
    RemoteToolClient c;
    Connect(c);
    ASSERT_EQ("<ok>", c.Ask(XmlCommand("createsequence", SequenceXml()), this->pump));
    const Ptr<Sequencer::TrackSequencer>& seq = this->sequencer->GetEditedSequencer();
    // The value is the playbackPosition from SequenceXml. It serves as the mark that the commands
    // sent before editing begins must not move.
    ASSERT_EQ(5.0f, seq->GetPlaybackPosition());

    // not editing: "<ok>" and nothing, not even a missing "command"
    for (const char* line : { "sequencercommand command=goto frame=12", "sequencercommand", "sequencercommand command=quit" })
    {
        EXPECT_EQ("<ok>", c.Ask(line, this->pump)) << line;
    }
    EXPECT_EQ(5.0f, seq->GetPlaybackPosition());
    EXPECT_TRUE(this->sequencer->IsEditedSequenceLoaded());

    // From here on the arguments are checked and the commands take effect; the same bare
    // "sequencercommand" that was just answered "<ok>" becomes an "<error>" further down.
    this->sequencer->SetEditMode(Managers::SequencerManager::Editing);
    EXPECT_EQ("<ok>", c.Ask("sequencercommand command=goto frame=12", this->pump));
    EXPECT_EQ(12.0f, seq->GetPlaybackPosition());
    EXPECT_EQ("<ok>", c.Ask("sequencercommand command=goto frame=x", this->pump));
    // A frame that is not a number is read as 0 and accepted, so the position jumps to the start
    // instead of staying at 12.
    EXPECT_EQ(0.0f, seq->GetPlaybackPosition());

    EXPECT_EQ("<ok>", c.Ask("sequencercommand command=play repeat=TRUE", this->pump));
    EXPECT_EQ(Sequencer::TrackSequencer::PLAYING, seq->GetState());
    EXPECT_TRUE(seq->GetRepeat());
    // The counter and the position are moved off their starting values on purpose, so that the
    // reset done by "stop" can be seen: position 7 becomes 0 and counter 3 becomes 1. The state
    // afterwards is PAUSED.
    seq->SetRepeatCounter(3);
    EXPECT_EQ("<ok>", c.Ask("sequencercommand command=goto frame=7", this->pump));
    EXPECT_EQ("<ok>", c.Ask("sequencercommand command=stop", this->pump));
    EXPECT_EQ(Sequencer::TrackSequencer::PAUSED, seq->GetState());
    EXPECT_EQ(0.0f, seq->GetPlaybackPosition());
    EXPECT_EQ(1, seq->GetRepeatCounter());

    // two GUIDs and a trailing ";"
    EXPECT_EQ("<ok>", c.Ask(std::string("sequencercommand command=settrackbarselection ids=\"") + GuidB + ";" + GuidA + ";\"",
                            this->pump));
    // The text after the last ";" is empty and does not count as a third GUID. The order of the
    // list is kept, so B comes first.
    ASSERT_EQ(2, this->sequencer->GetTrackBarSelection().Size());
    EXPECT_TRUE(this->sequencer->GetTrackBarSelection()[0] == zGuid::FromString(GuidB));
    EXPECT_TRUE(this->sequencer->IsTrackBarSelected(zGuid::FromString(GuidA)));

    const std::string updateA = std::string("sequencercommand command=updateAnim guid=") + GuidA;
    struct Case
    {
        // Values are matched strictly for the mode ("static" is refused) and the repeat flag
        // ("maybe" and a missing one are refused), but an unknown command name such as "dance" is
        // answered "<ok>".
        std::string line;
        const char* reply;
    } cases[] = {
        { "sequencercommand command=setcameramode mode=Local", "<ok>" },
        { "sequencercommand command=setcameramode mode=static", "<error>" },
        { "sequencercommand command=setcameramode", "<error>" },
        { "sequencercommand", "<error>" },
        { "sequencercommand command=play repeat=maybe", "<error>" },
        { "sequencercommand command=play", "<error>" },
        { "sequencercommand command=settrackbarselection ids=nonsense", "<error>" },
        { "sequencercommand command=iskeyall isKeyAll=on", "<ok>" },
        { "sequencercommand command=animpatheditorenabled animPathEditorEnabled=1", "<ok>" },
        { "sequencercommand command=updateAnim guid=00000000-0000-0000-0000-000000000000", "<ok>" },
        { updateA, "<ok>" },
        { "sequencercommand command=dance", "<ok>" },
        { "sequencercommand command=Pause", "<ok>" },
    };
    for (const Case& k : cases)
    {
        EXPECT_EQ(k.reply, c.Ask(k.line, this->pump)) << k.line;
    }
    // the selected bars move nothing: a key message without keys, then the reply
    c.SendText("sequencercommand command=insertkey keyAll=false");
    // Two texts come back, as with the camera key: the notification, sent even though it holds no
    // key, and then the reply.
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><TrackEditor><Command handlerClassName=\"SetTransformKeyHandler\">"
              "</Command></TrackEditor>",
              c.ReadText(this->pump));
    EXPECT_EQ("<ok>", c.ReadText(this->pump));
    // The mode still comes from the first case, "Local". The refused "static" and the missing mode
    // that followed did not change it.
    EXPECT_EQ(1, this->sequencer->GetCameraMode());
    EXPECT_TRUE(this->sequencer->GetKeyAllTrackBars());
    EXPECT_TRUE(this->sequencer->GetAnimPathEditor()->IsEnabled());

    EXPECT_EQ("<ok>", c.Ask("sequencercommand command=quit", this->pump));
    // While editing, "quit" unloads the sequence; the same command sent before editing had left it
    // loaded.
    EXPECT_FALSE(this->sequencer->IsEditedSequenceLoaded());
    this->sequencer->SetEditMode(Managers::SequencerManager::EditOff);
    EXPECT_TRUE(StillAnswering());
}

// "createentity" makes an entity of a category and finds it again by its
// id; peers' faults are "<error>" and change nothing.
TEST_F(RemoteLink, CreateEntityMakesAndUpdatesByItsId)
{
    RemoteToolClient c;
    Connect(c);
    // Looks through the active entities for one whose own id matches and returns 0 if there is
    // none. HasAttr is asked first, so GetString is called only on an entity that has the
    // attribute.
    auto byId = [this](const char* id) -> Game::Entity* {
        for (const Ptr<Game::Entity>& e : this->entities->GetEntities())
            if (e->IsActive() && e->HasAttr(Attr::_ID) && e->GetString(Attr::_ID) == id)
                return e.get();
        return 0;
    };
    // no template: the row comes from the "attr" values; the later value wins
    EXPECT_EQ("<ok>", c.Ask("createentity category=Thing template=\"\" id=box1 attr=TestStringAttr#first "
                            "attr=TestStringAttr#second attr=TestIntAttr#-12abc attr=NoSuchAttr#5 "
                            "attr=TestVector3Attr#1,2,3",
                            this->pump));
    Game::Entity* e = byId("box1");
    ASSERT_TRUE(e);
    EXPECT_EQ(zString("Thing"), e->GetCategory());
    EXPECT_EQ(zString("second"), e->GetString(Attr::TestStringAttr));
    // The number is read up to the first character that does not belong to it, so "-12abc" gives
    // -12. The unknown attribute on the same command line is passed over and does not spoil the
    // reply.
    EXPECT_EQ(-12, e->GetInt(Attr::TestIntAttr));
    EXPECT_TRUE(e->GetVector3(Attr::TestVector3Attr).isequal(vector3(1, 2, 3), 0.0f));
    // The count to compare with: the updates that follow must leave it as it is, and the two
    // creations after them raise it by two.
    const int before = (int)this->entities->GetEntities().Size();

    // bools: only the false words are false, in any letter case
    struct Bool
    {
        const char* text;
        bool value;
    } bools[] = { { "0", false }, { "false", false }, { "FALSE", false }, { "No", false }, { "off", false },
                  { "1", true },  { "true", true },   { "anything", true } };
    // The false words come before the true ones, and the attribute was not set at creation, so the
    // first round also shows that a missing attribute is added by an update.
    for (const Bool& b : bools)
    {
        // the same id again: the entity is updated, whatever the category says
        std::string line = std::string("createentity category=RemoteCamera template=\"\" id=box1 attr=TestBoolAttr#") + b.text;
        EXPECT_EQ("<ok>", c.Ask(line, this->pump)) << line;
        EXPECT_EQ(b.value, byId("box1")->GetBool(Attr::TestBoolAttr)) << b.text;
    }
    EXPECT_EQ(before, (int)this->entities->GetEntities().Size());
    // The updates named "RemoteCamera", but an entity that is found by its id keeps the category
    // it was made with.
    EXPECT_EQ(zString("Thing"), byId("box1")->GetCategory());

    // from a template of the category
    EXPECT_EQ("<ok>", c.Ask("createentity category=RemoteCamera template=RemoteCamera id=cam2", this->pump));
    ASSERT_TRUE(byId("cam2"));
    EXPECT_EQ(zString("RemoteCamera"), byId("cam2")->GetCategory());
    // The id given in the command went to Attr::_ID, by which byId found it; Attr::Id holds the
    // template's name.
    EXPECT_EQ(zString("RemoteCamera"), byId("cam2")->GetString(Attr::Id));

    // a sky texture in the data tree is taken
    EXPECT_EQ("<ok>", c.Ask("createentity category=Thing template=\"\" id=sky1 attr=SkyTexture#sky/dusk.tga", this->pump));
    ASSERT_TRUE(byId("sky1"));
    // The path is stored as the command gave it, relative to the data tree.
    EXPECT_EQ(zString("sky/dusk.tga"), byId("sky1")->GetString(Attr::SkyTexture));

    // The faults are unknown categories and templates, attributes without a name, vectors and
    // matrices with the wrong count of numbers, resource paths that are absolute, climb upwards or
    // start with an assign, and a missing id or empty category. The ids given all differ, so an
    // entity made in spite of an "<error>" would raise the count and not update another.
    const char* hostile[] = {
        "createentity category=Nope template=\"\" id=x1",
        "createentity category=RemoteCamera template=Nope id=x2",
        "createentity category=Thing template=\"\" id=x3 attr=#",
        "createentity category=Thing template=\"\" id=x4 attr=\"\"",
        "createentity category=Thing template=\"\" id=x5 attr=TestVector3Attr#1,2",
        "createentity category=Thing template=\"\" id=x6 attr=TestVector4Attr#1,2,3,4,5",
        "createentity category=Thing template=\"\" id=x7 attr=Transform#1,2,3",
        "createentity category=Thing template=\"\" id=x8 transform=1,2,3",
        "createentity category=Thing template=\"\" id=x9 attr=Graphics#../../etc/passwd",
        "createentity category=Thing template=\"\" id=x10 attr=Graphics#/abs/box",
        "createentity category=Thing template=\"\" id=x11 attr=Physics#home:box",
        "createentity category=Thing template=\"\" id=x15 attr=SkyTexture#../../sky.dds",
        "createentity category=Thing template=\"\" id=x16 attr=SkyTexture#user:sky.dds",
        "createentity category=Thing template=\"\" id=x17 attr=SkyTexture#/tmp/sky.dds",
        "createentity category=_Environment template=../box id=x12",
        "createentity category=Tree template=oak id=x13",
        "createentity category=Thing template=\"\"",
        "createentity category=\"\" template=\"\" id=x14",
    };
    for (const char* line : hostile)
    {
        EXPECT_EQ("<error>", c.Ask(line, this->pump)) << line;
    }
    // The two are "cam2" and "sky1"; none of the refused lines left an entity behind.
    EXPECT_EQ(before + 2, (int)this->entities->GetEntities().Size());
    EXPECT_TRUE(StillAnswering());
}
