// The remote command server: script text from real IPC clients on
// 127.0.0.1, run in the safe interpreter against the object tree.
#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <memory>
#include <string>
#include <vector>
#include "engine/kernel/zfilenode.h"
#include "engine/kernel/zipcaddress.h"
#include "engine/kernel/zipcserver.h"
#include "engine/kernel/zremoteserver.h"
#include "engine/kernel/ztimeserver.h"
#include "ipc_support.h"
#include "support/scriptfixture.h"

// kept to this file: the test files are compiled in batches
namespace remoteserver_test
{

using namespace IpcTest;

namespace
{
/// a port name whose port is free on 127.0.0.1 right now
std::string FreePortName()
{
    for (int i = 0; i < 1000; i++)
    {
        std::string name = "halvane-remote-" + std::to_string(i);
        if (PortIsFree(zIpcAddress::PortOfName(name.c_str())))
        {
            return name;
        }
    }
    return "";
}
} // namespace

class RemoteServer : public TestSupport::ScriptFixture
{
protected:
    void SetUp() override
    {
        ScriptFixture::SetUp();
        this->remote = zRemoteServer::Instance();
        this->portName = FreePortName();
        ASSERT_FALSE(this->portName.empty());
        ASSERT_TRUE(this->remote->Open(this->portName.c_str()));
        this->port = zIpcAddress::PortOfName(this->portName.c_str());
    }
    void TearDown() override
    {
        if (this->remote->IsOpen())
        {
            this->remote->Close();
        }
        ScriptFixture::TearDown();
    }
    void Connect(Client& c)
    {
        ASSERT_TRUE(c.Connect(this->port));
        c.SendText("~handshake");
    }
    /// send one text and trigger until its answer is there
    std::string Ask(Client& c, const std::string& text)
    {
        c.SendText(text);
        return Answer(c);
    }
    /// trigger until the next answer is there
    std::string Answer(Client& c)
    {
        std::string answer = "<none>";
        PollUntil([&] { this->remote->Trigger(); },
                  [&] { if (Platform::SocketSelect(c.s, false, 0) > 0) { answer = c.ReadText(); return true; } return false; });
        return answer;
    }
    struct PeerCase
    {
        std::string text;
        std::string answer;  // expected part of the answer
    };
    /// asks each text in turn and expects its answer to hold the given part
    std::vector<std::string> AskAll(Client& c, const std::vector<PeerCase>& cases)
    {
        testing::internal::CaptureStdout();
        std::vector<std::string> answers;
        for (const PeerCase& k : cases)
        {
            answers.push_back(Ask(c, k.text));
        }
        testing::internal::GetCapturedStdout();
        for (size_t i = 0; i < answers.size(); i++)
        {
            EXPECT_NE(std::string::npos, answers[i].find(cases[i].answer)) << cases[i].text << " -> " << answers[i];
        }
        return answers;
    }
    zRemoteServer* remote = 0;
    std::string portName;
    uint16_t port = 0;
};

TEST_F(RemoteServer, RunsTextAndKeepsAWorkingObjectPerClient)
{
    this->NewObj("/a");
    this->NewObj("/b");
    Client one, two;
    Connect(one);
    Connect(two);
    testing::internal::CaptureStdout();
    EXPECT_EQ("/a", Ask(one, "sel /a"));
    EXPECT_EQ("/b", Ask(two, "sel /b"));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("zRemoteServer: creating new client context!\n"));
    EXPECT_EQ(2, this->remote->GetNumClientContexts());

    // a command without a path runs on the client's own selection
    EXPECT_EQ("", Ask(one, "setint 7"));
    EXPECT_EQ("", Ask(two, "setint 9"));
    EXPECT_EQ("7", Ask(one, ".getint"));
    EXPECT_EQ("/a", Ask(one, "psel"));
    EXPECT_EQ(7, ((TestSupport::zTestObj*)this->ks->Lookup("/a"))->i);
    EXPECT_EQ(9, ((TestSupport::zTestObj*)this->ks->Lookup("/b"))->i);
    // the kernel's own working object is left as it was
    EXPECT_STREQ("/", this->ks->GetCwd()->GetFullName().Get());
}

TEST_F(RemoteServer, ErrorsAreAnsweredNotFatal)
{
    Client c;
    Connect(c);
    testing::internal::CaptureStdout();
    EXPECT_EQ("Object '/nothing' does not exist.", Ask(c, "/nothing.getint"));
    EXPECT_EQ("missing close-brace", Ask(c, "proc x {"));
    testing::internal::GetCapturedStdout();
    // the script server's own setting is restored
    this->tcl->SetFailOnError(true);
    testing::internal::CaptureStdout();
    EXPECT_NE("<none>", Ask(c, "nosuchcommand"));
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(this->tcl->GetFailOnError());
}

TEST_F(RemoteServer, NoFilesProcessesOrExit)
{
    this->Write("secret.txt", "top secret");
    std::string path = this->Path("secret.txt");
    Client c;
    Connect(c);
    const std::string attempts[] = {
        "open {" + path + "}",
        "source {" + path + "}",
        "exec /bin/echo hi",
        "file exists {" + path + "}",
        "get {" + path + "}",
        "exit",
        "cd /",
        "load libc.so.6",
        "glob /*",
    };
    std::vector<std::string> answers;
    testing::internal::CaptureStdout();
    for (const std::string& a : attempts)
    {
        answers.push_back(Ask(c, a));
    }
    testing::internal::GetCapturedStdout();
    for (size_t i = 0; i < answers.size(); i++)
    {
        EXPECT_NE(std::string::npos, answers[i].find("unknown command '")) << attempts[i] << " -> " << answers[i];
    }
    // the interpreter still works afterwards, and the program still runs
    EXPECT_EQ("3", Ask(c, "expr 1+2"));
}

TEST_F(RemoteServer, ObjectCommandsWithHostAccessAreRefused)
{
    this->Write("secret.txt", "top secret");
    const std::string secret = this->Path("secret.txt");
    const std::string copy = this->Path("copy.txt");
    const std::string saved = this->Path("saved.tcl");
    this->NewObj("/a");
    this->ks->New("zfilenode", "/fn");
    const std::string assignBefore = this->fs->GetAssign("tst").Get();
    Client c;
    Connect(c);
    const std::string refusedHost = "is not available over the remote link";
    const std::string unknown = "unknown command '";
    const std::vector<PeerCase> cases = {
        // file server: files and assigns
        { "/sys/servers/file2.copyfile {" + secret + "} {" + copy + "}", refusedHost },
        { "/sys/servers/file2.deletefile {" + secret + "}", refusedHost },
        { "/sys/servers/file2.fileexists {" + secret + "}", refusedHost },
        { "/sys/servers/file2.setassign tst /", refusedHost },
        { "/sys/servers/file2.createfilenode /fn2", refusedHost },
        // a file node and persistence
        { "/fn.open {" + secret + "} r", refusedHost },
        { "/fn.puts text", refusedHost },
        { "/a.saveas {" + saved + "}", refusedHost },
        { "/a.save", refusedHost },
        { "/a.clone /aclone", refusedHost },
        { "/sys/servers/persist.setsaverclass zbinscriptserver", refusedHost },
        // through the working object, and nested in other Tcl commands
        { "sel /sys/servers/file2; deletefile {" + secret + "}", refusedHost },
        { "eval [list /sys/servers/file2.deletefile " + secret + "]", refusedHost },
        { "catch {/sys/servers/file2.deletefile x} m; set m", refusedHost },
        // Tcl's own file, process and script commands, and its library
        { "source {" + secret + "}", unknown },
        { "exec /bin/sh -c {echo hi}", unknown },
        { "open {" + secret + "} w", unknown },
        { "file delete {" + secret + "}", unknown },
        { "get {" + saved + "}", unknown },
        { "parray tcl_platform", unknown },
    };
    std::vector<std::string> answers = AskAll(c, cases);
    EXPECT_EQ("command 'copyfile' is not available over the remote link", answers[0]);
    // nothing on the host changed
    EXPECT_EQ("top secret", this->Read("secret.txt"));
    EXPECT_FALSE(std::filesystem::exists(copy));
    EXPECT_FALSE(std::filesystem::exists(saved));
    EXPECT_EQ(assignBefore, std::string(this->fs->GetAssign("tst").Get()));
    EXPECT_EQ(nullptr, this->ks->Lookup("/fn2"));
    EXPECT_EQ(nullptr, this->ks->Lookup("/aclone"));
    EXPECT_FALSE(((zFileNode*)this->ks->Lookup("/fn"))->IsOpen());

    // harmless object commands still work over the link
    EXPECT_EQ("/n", Ask(c, "new ztestobj /n"));
    EXPECT_EQ("/n", Ask(c, "sel /n"));
    EXPECT_EQ("", Ask(c, "setint 5"));
    EXPECT_EQ("5", Ask(c, "/n.getint"));
    EXPECT_EQ("n", Ask(c, "/n.getname"));
    EXPECT_EQ("ztestobj", Ask(c, "/n.getclass"));
    EXPECT_EQ("sys a fn n ", Ask(c, "sel /; dir"));
    EXPECT_EQ("1", Ask(c, "exists /n"));

    // local scripts keep full access
    EXPECT_EQ("true", this->Tcl("/sys/servers/file2.fileexists {" + secret + "}"));
    EXPECT_EQ("true", this->Tcl("/a.saveas {" + saved + "}"));
    EXPECT_TRUE(std::filesystem::exists(saved));
    EXPECT_EQ("true", this->Tcl("/sys/servers/file2.copyfile {" + secret + "} {" + copy + "}"));
    EXPECT_EQ("top secret", this->Read("copy.txt"));
}

TEST_F(RemoteServer, NoNewServersAndNoDeletingSystemObjects)
{
    this->NewObj("/a/b");
    Client c;
    Connect(c);
    const char* const refused[][2] = {
        // each server exists once: a second one would end the program
        { "new zremoteserver /r2", "class 'zremoteserver' is not available over the remote link" },
        { "new zfileserver2 /f2", "class 'zfileserver2' is not available over the remote link" },
        { "new ztimeserver /t2", "class 'ztimeserver' is not available over the remote link" },
        { "new ztclserver /s2", "class 'ztclserver' is not available over the remote link" },
        // the server running this text, and the kernel's servers
        { "delete /sys/servers/remote", "Object '/sys/servers/remote' cannot be deleted." },
        { "delete /sys/servers/file2", "Object '/sys/servers/file2' cannot be deleted." },
        { "sel /sys; delete servers", "Object 'servers' cannot be deleted." },
        { "delete /sys", "Object '/sys' cannot be deleted." },
        { "delete /", "Object '/' cannot be deleted." },
    };
    testing::internal::CaptureStdout();
    for (const auto& k : refused)
    {
        EXPECT_EQ(k[1], Ask(c, k[0])) << k[0];
    }
    testing::internal::GetCapturedStdout();
    for (const char* path : { "/sys/servers/remote", "/sys/servers/file2", "/sys/servers/time" })
    {
        EXPECT_NE(nullptr, this->ks->Lookup(path)) << path;
    }
    EXPECT_EQ(nullptr, this->ks->Lookup("/r2"));
    // the client's own objects come and go as before
    EXPECT_EQ("/x", Ask(c, "new zroot /x"));
    EXPECT_EQ("", Ask(c, "delete /a/b"));
    EXPECT_EQ("", Ask(c, "delete /x"));
    EXPECT_EQ(nullptr, this->ks->Lookup("/a/b"));
    EXPECT_EQ("Object '/nothing' does not exist.", Ask(c, "delete /nothing"));
    EXPECT_EQ("Syntax is 'name = new class name'", Ask(c, "new zroot"));
}

// What a hostile peer on this machine tried: each text is refused or does
// no harm, and the program goes on using its objects afterwards (under
// AddressSanitizer a freed object read or a wrong cast would end the run).
TEST_F(RemoteServer, HostileTextsLeaveTheHostWhole)
{
    this->ks->New("zvariableserver", "/sys/servers/variable");
    this->ks->New("zconserver", "/sys/servers/console");
    TestSupport::zTestObj* host = this->NewObj("/host");
    this->ks->SetCwd(host);
    const std::string homeBefore = this->fs->GetAssign("home").Get();
    Client c;
    Connect(c);
    const std::string changed = "cannot be changed over the remote link";
    const std::string created = "cannot be created over the remote link";
    const char* const deep = "set p {}; for {set i 0} {$i < 70} {incr i} {append p /d}; new zroot $p";
    const std::vector<PeerCase> cases = {
        // a new peer starts in the program's current object, which is not
        // the peer's to delete; deleting its own leaves it at the root
        { "delete .", "is in use" },
        { "delete /host", "is in use" },
        { "new ztestobj /p; sel /p; delete .; psel", "/" },
        { "delete .; psel", "cannot be deleted" },
        // an object held in an argument dies
        { "new zenv /e; new zroot /t; /e.seto /t; delete /t; /e.geto", "null" },
        // the system tree, whatever its names
        { "/sys.setname x", changed },
        { "delete /x/servers/remote", "does not exist" },
        { "delete /sys/servers/remote", "cannot be deleted" },
        { "/sys/servers/script.setname s2", changed },
        { "new zroot /sys/servers/script2", created },
        { "sel /sys/servers; new zroot script3", created },
        { "/sys/servers.sort", changed },
        // paths are checked as resolved, whatever their spelling
        { "new zroot /a1/../sys/evil", created },
        { "new zroot /a2/./..//sys/share/rsrc/mesh/evil", created },
        { "new ztestobj /a3/b/../../sys/servers/evil", created },
        { "sel /; new zroot a4/../sys/evil", created },
        { "sel /sys/servers/..; new zroot ../sys/evil", created },
        { "sel /; new zroot ../../x", "is not valid" },
        { "new zroot /a5/../ok2; sel /; dir", "ok2" },
        // assigns: no new ones, no changed ones, no look-alikes
        { "new zroot /sys/share/assigns/evil", created },
        { "new zenv /sys/share/assigns/evil", created },
        { "/sys/share/assigns/home.sets " + this->Path("") + "/", changed },
        { "/sys/share/assigns/home.setsafe 1", "doesn't accept" },
        { "/sys/servers/file2.getassign ..", "<unknown_assign>" },
        { "/sys/servers/file2.getassign .", "<unknown_assign>" },
        { "/sys/servers/file2.manglepath evil:x", "<unknown_assign>x" },
        // values a peer chose
        { "/sys/servers/time.lockdeltat -1", "outside" },
        { "/sys/servers/time.waitdeltat -1", "outside" },
        { "/sys/servers/time.waitdeltat 1e9", "outside" },
        { "/sys/servers/time.settime 1e39", "Broken input args" },
        { "/sys/servers/time.settime 1e30", "outside" },
        { "/sys/servers/variable.getvariableat 5", "index out of range" },
        { "/sys/servers/variable.getvariableat -1", "index out of range" },
        { "/sys/servers/variable.getfloatvariable nosuch", "no such global variable" },
        { "/sys/servers/variable.declarevariable a aaaa; /sys/servers/variable.declarevariable a bbbb", "already used" },
        { "/sys/servers/variable.setintvariable v 3; /sys/servers/variable.getfloatvariable v", "another type" },
        { "/sys/servers/variable.setfloatvariable v 3.5", "another type" },
        { "/sys/servers/console.open", "no input server" },
        { "/sys/servers/console.toggle", "no input server" },
        // deep chains
        { deep, "lies too deep" },
        { "new zroot /ok/a/b; sel /ok/a/b; dir", "" },
    };
    AskAll(c, cases);

    // the host goes on with its own objects
    EXPECT_EQ(host, this->ks->GetCwd());
    EXPECT_EQ(homeBefore, std::string(this->fs->GetAssign("home").Get()));
    EXPECT_EQ(nullptr, this->ks->Lookup("/sys/share/assigns/evil"));
    EXPECT_EQ(nullptr, this->ks->Lookup("/sys/evil"));
    EXPECT_EQ(nullptr, this->ks->Lookup("/sys/servers/evil"));
    EXPECT_EQ(nullptr, this->ks->Lookup("/sys/share/rsrc/mesh/evil"));
    EXPECT_NE(nullptr, this->ks->Lookup("/sys/servers/remote"));
    EXPECT_EQ(0.0, zTimeServer::Instance()->GetLockDeltaT());
    EXPECT_EQ(0.0, zTimeServer::Instance()->GetWaitDeltaT());
    zTimeServer::Instance()->Trigger();
    EXPECT_EQ("", this->Tcl("/host.setint 4"));
    EXPECT_EQ("true", this->Tcl("/host.saveas tst:host.tcl"));
    EXPECT_NE(std::string::npos, this->Read("host.tcl").find(".setint 4"));
    EXPECT_EQ("/host", this->Tcl("psel"));
    EXPECT_EQ("ztestobj", Ask(c, "/host.getclass"));
}

TEST_F(RemoteServer, TextsThatNeverEndAreStopped)
{
    this->remote->SetTimeLimit(200);
    Client c;
    Connect(c);
    const char* const texts[] = { "while 1 {}", "vwait forever", "proc f {} { f }; while 1 { catch f }" };
    // an endless text the limit missed would never be answered
    std::vector<std::string> answers;
    testing::internal::CaptureStdout();
    for (const char* text : texts)
    {
        answers.push_back(Ask(c, text));
    }
    // the next text runs under a fresh limit
    answers.push_back(Ask(c, "expr 1+2"));
    testing::internal::GetCapturedStdout();
    for (size_t i = 0; i < 3; i++)
    {
        EXPECT_NE(std::string::npos, answers[i].find("limit exceeded")) << texts[i] << " -> " << answers[i];
    }
    EXPECT_EQ("3", answers.back());
}

TEST_F(RemoteServer, OneTimeLimitPerFrame)
{
    this->remote->SetTimeLimit(300);
    Client c;
    Connect(c);
    for (int i = 0; i < 5; i++)
    {
        c.SendText("while 1 {}");
    }
    c.SendText("expr 1+2");
    testing::internal::CaptureStdout();
    // the first text uses up the frame's time; the rest waits its turn.
    // Answers are written in the frame that runs their text, so what is
    // there after one frame is what that frame ran: one endless text at
    // most, fewer on a slow machine, never more.
    std::vector<std::string> answers;
    int mostInOneFrame = 0;
    PollUntil([&] { this->remote->Trigger(); },
              [&] {
                  int inFrame = 0;
                  while (Platform::SocketSelect(c.s, false, 0) > 0)
                  {
                      answers.push_back(c.ReadText());
                      inFrame++;
                  }
                  mostInOneFrame = std::max(mostInOneFrame, inFrame);
                  return answers.size() >= 6;
              });
    ASSERT_EQ(6u, answers.size());
    EXPECT_EQ(1, mostInOneFrame) << "one frame ran several endless texts";
    testing::internal::GetCapturedStdout();
    for (int i = 0; i < 5; i++)
    {
        EXPECT_NE(std::string::npos, answers[i].find("limit exceeded")) << i << " -> " << answers[i];
    }
    EXPECT_EQ("3", answers[5]);
}

// Clients take turns: twenty endless texts queued by one client hold
// another client's text for one of them, not twenty. Each endless text
// leaves an object behind when it starts; the other text counts them.
TEST_F(RemoteServer, ClientsTakeTurns)
{
    Client greedy, other;
    Connect(greedy);
    Connect(other);
    testing::internal::CaptureStdout();
    // both have their interpreters before the race
    const std::string ready[2] = { Ask(greedy, "expr 1"), Ask(other, "expr 1") };
    this->remote->SetTimeLimit(200);
    for (int i = 0; i < 20; i++)
    {
        greedy.SendText("new zroot /greedy" + std::to_string(i) + "; while 1 {}");
    }
    // the greedy texts are queued first
    const bool queued = PollUntil([] {}, [&] { return this->remote->GetIpcServer()->Poll(); });
    other.SendText("set n 0; for {set i 0} {$i < 20} {incr i} {if {[exists /greedy$i]} {incr n}}; set n");
    const std::string started = Answer(other);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ("1", ready[0]);
    EXPECT_EQ("1", ready[1]);
    EXPECT_TRUE(queued);
    EXPECT_TRUE("0" == started || "1" == started) << started;
    EXPECT_NE(std::string::npos, greedy.ReadText().find("limit exceeded"));
}

// Seats go to clients with nothing to do. Fifteen connections of one peer,
// three of them running texts to the frame's limit, hold the other seats
// while a tool's text waits its turn; seventeen newcomers then take the
// seats of the idle ones only, and the tool's text is answered.
TEST_F(RemoteServer, AWaitingClientKeepsItsSeat)
{
    zIpcServer* ipc = this->remote->GetIpcServer();
    ipc->SetIdleSeatTime(0.15);
    Client tool;
    Connect(tool);
    testing::internal::CaptureStdout();
    const std::string ready = Ask(tool, "expr 1");
    std::vector<std::unique_ptr<Client>> peer;
    for (int i = 0; i < 15; i++)
    {
        peer.emplace_back(new Client);
        Connect(*peer.back());
    }
    // all sixteen seats taken
    const bool seated = PollUntil([&] { this->remote->Trigger(); }, [&] { return ipc->HasClient(15); });
    this->remote->SetTimeLimit(300);
    for (int i = 0; i < 3; i++)
    {
        peer[i]->SendText("while 1 {}");
    }
    tool.SendText("expr 6*7");
    // the first long text runs a whole frame; the tool's waits behind the others
    this->remote->Trigger();
    std::vector<std::unique_ptr<Client>> newcomers;
    for (int i = 0; i < 17; i++)
    {
        newcomers.emplace_back(new Client);
        Connect(*newcomers.back());
    }
    const std::string answer = Answer(tool);
    const bool toolSeated = ipc->HasClient(0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ("1", ready);
    EXPECT_TRUE(seated);
    EXPECT_EQ("42", answer);
    EXPECT_TRUE(toolSeated);
    EXPECT_FALSE(tool.ClosedByPeer(0));
    EXPECT_NE(std::string::npos, out.find("idle client gives up its seat"));
}

// Clients that connect while a text runs to its limit had their handshakes
// in time: they are admitted when the frame ends and served after it.
TEST_F(RemoteServer, ClientsConnectingDuringALongTextAreServedAfterIt)
{
    zIpcServer* ipc = this->remote->GetIpcServer();
    ipc->SetAdmissionTimeout(0.1);
    Client busy;
    Connect(busy);
    testing::internal::CaptureStdout();
    const std::string ready = Ask(busy, "expr 1");
    this->remote->SetTimeLimit(500);
    busy.SendText("while 1 {}");
    const bool queued = PollUntil([] {}, [&] { return ipc->Poll(); });
    Client late[3];
    // they connect once the frame has polled, while the text runs
    const double polled = ipc->GetTime();
    std::thread newcomers([&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while ((ipc->GetTime() == polled) && (std::chrono::steady_clock::now() < end))
        {
            std::this_thread::yield();
        }
        for (Client& c : late)
        {
            if (c.Connect(this->port))
            {
                c.SendText("~handshake");
                c.SendText("expr 6*7");
            }
        }
    });
    this->remote->Trigger();
    newcomers.join();
    const std::string stopped = Answer(busy);
    std::vector<std::string> answers;
    for (Client& c : late)
    {
        answers.push_back(Answer(c));
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ("1", ready);
    EXPECT_TRUE(queued);
    EXPECT_NE(std::string::npos, stopped.find("limit exceeded")) << stopped;
    for (const std::string& a : answers)
    {
        EXPECT_EQ("42", a);
    }
    EXPECT_EQ(std::string::npos, out.find("no handshake in time"));
}

TEST_F(RemoteServer, PeerValuesAndRecursionAreBounded)
{
    Client c;
    Connect(c);
    const std::string unknown = "unknown command '";
    const std::vector<PeerCase> cases = {
        // commands that multiply what they are given
        { "string repeat x 1073741824", unknown },
        { "string map [list a 0123456789] aaaa", unknown },
        { "lrepeat 100000000 x", unknown },
        { "format %1000000000s x", unknown },
        { "binary format a1000000000 x", unknown },
        { "::tcl::binary::format a1000000000 x", unknown },
        { "regsub -all {} [string range 0123456789 0 end] xyz", unknown },
        { "interp create sub", unknown },
        { "after 100000 {set x 1}", unknown },
        // values that grow in a loop
        { "set x abcdefghij; while 1 {append x $x}", "value too large" },
        { "set x abcdefghij; while 1 {set x $x$x}", "value too large" },
        { "set x 0123456789; while 1 {append x $x}", "number too long" },
        { "set l a; while 1 {set l [list {*}$l {*}$l]}", "too many words" },
        { "set x [list 1 2 3 4 5 6 7 8]; for {set i 0} {$i < 6} {incr i} {set x [list $x $x $x $x $x $x $x $x]}",
          "list too large" },
        // nesting and recursion
        { "set x a; for {set i 0} {$i < 100000} {incr i} {set x [list $x]}", "nested too deep" },
        { "proc f {n} {f [incr n]}; f 0", "too many nested evaluations" },
        // big numbers
        { "expr {3**300000}", "operator ** is not available" },
        { "set e **; expr 3${e}300000", "operator ** is not available" },
        { "::tcl::mathop::** 3 300000", unknown },
        // handwritten bytecode passes by every check: it is not offered
        { "::tcl::unsupported::assemble {push 1}", unknown },
        // nesting through dicts, and through a long key path
        { "set d {}; for {set i 0} {$i < 100} {incr i} {dict set d k $d}", "nested too deep" },
        { "set p {}; for {set i 0} {$i < 4000} {incr i} {lappend p k}; dict set d {*}$p v", "too many words" },
        { "set p {}; for {set i 0} {$i < 5000} {incr i} {lappend p k}", "list too large" },
        // commands that take long alone: big numbers, patterns of many stars
        { "expr {1<<300000}", "operator << is not available" },
        { "set x 3; for {set i 0} {$i < 20} {incr i} {set x [expr {$x*$x}]}", "number too large" },
        { "set x 3; for {set i 0} {$i < 15} {incr i} {set x [expr {$x*$x}]}; expr {$x*$x}", "number too large" },
        { "string match *a*a*a*a*a*b aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "more work" },
        { "array set a {x 1}; array names a *a*a*b", "more stars" },
        { "lsearch {a b} *a*a*b", "-1" },
        { "string match *a* xay", "1" },
        // ordinary work goes on
        { "expr {2*3*4}", "24" },
        { "set x [string range abcdef 1 3]; append x !", "bcd!" },
        { "llength [list 1 2 [list 3 4]]", "3" },
        { "expr {2*21}", "42" },
    };
    AskAll(c, cases);
    EXPECT_EQ("ok", Ask(c, "set done ok"));
}

// Single commands whose work grows faster than their input: each is refused
// before it starts or answered at once, so the frame goes on at its pace.
// Without the bounds each of the refused ones holds the host from seconds
// to minutes.
TEST_F(RemoteServer, SingleCommandsStayShort)
{
    this->remote->SetTimeLimit(1000);
    Client c;
    Connect(c);
    testing::internal::CaptureStdout();
    // a: 16 K of "a", h: 8 K of them, l: eight texts of 2 K, d: 640 digits
    ASSERT_EQ("16384", Ask(c, "set a a; for {set i 0} {$i < 14} {incr i} {append a $a}; string length $a"));
    ASSERT_EQ("8", Ask(c, "set h [string range $a 0 8191]; set l {}; "
                          "foreach i {1 2 3 4 5 6 7 8} {lappend l [string range $a 0 2000]}; llength $l"));
    ASSERT_EQ("640", Ask(c, "set d 1234567890; for {set i 0} {$i < 6} {incr i} {append d $d}; string length $d"));
    testing::internal::GetCapturedStdout();
    const std::string work = "more work than the remote link allows";
    const std::string backRefs = "back references";
    const std::string bigRegexp = "regular expression larger";
    const std::string tooLarge = "value too large";
    const std::string tooLong = "number too long";
    const std::vector<PeerCase> cases = {
        // glob and character-set matching: work by the lengths' product, or their power
        { "string match *${h}b $a", work },
        { "string match *a*b $a", work },
        { "string trim $a [string range $a 0 4000]b", work },
        { "string trimleft $a [string range $a 0 4000]b", work },
        { "split $a [string range $a 0 4000]", work },
        { "string first ${h}b $a", work },
        { "lsearch -all $l *a*b", work },
        { "switch -glob -- $a *a*b {} default {}", work },
        // regular expressions: back references, repetitions multiplied out, every match of a long text
        { "regexp {^(a*)\\1$} $a", backRefs },
        { "lsearch -regexp $l {(a*)\\1b}", backRefs },
        { "switch -regexp -- $a {{(a*)\\1} {}}", backRefs },
        { "regexp {(?:a{1,100}){1,100}} x", bigRegexp },
        { "regexp {((((a{1,10}){1,10}){1,10}){1,10})} x", bigRegexp },
        { "regexp -all -inline a $a", "subject too long" },
        // values made in one command: a separator many times, a joined or appended text
        { "join [list $h $h $h $h $h]", tooLarge },
        { "join [list x y z] $a", tooLarge },
        { "string cat $a $a $a", tooLarge },
        { "dict set dd k {}; while 1 {dict append dd k $a}", tooLarge },
        // numbers read from long runs of digits, and products that grow in one expression
        { "set e $d$d", tooLong },
        { "expr \"1+$d$d\"", tooLong },
        { "incr n $d$d", tooLong },
        { "set x $d; while 1 {append x 9}", tooLong },
        { "expr {$x*$x*$x*$x*$x*$x}", "more products" },
        { "set e 3; while 1 {set e [expr {$e*$e}]}", "number too large" },
        // a command renamed or named in full is still known
        { "::expr {1<<300000}", "operator << is not available" },
        { "rename expr e; e {3**300000 eq 1}", "operator ** is not available" },
        { "rename string s; s match *${h}b $a", work },
        { "rename append ap; ap q $a $a $a", tooLarge },
        { "rename ap append", "" },
        // deep namespaces, and inflating packed data
        { "set n a; for {set i 0} {$i < 40} {incr i} {append n ::a}; namespace eval $n {}", "namespace too deep" },
        { "zlib inflate x", "unknown command" },
        // what stays within the bounds is answered
        { "rename s string; string match *a* $h", "1" },
        { "regexp {a{3}} $a", "1" },
        { "lsearch $l *b", "-1" },
        { "rename e expr; expr {2*3*4*5}", "120" },
        { "string length [join [list $h $h]]", "16385" },
    };
    // a command that ran on instead of being refused is cut off at the
    // limit, and its answer says so in place of the one expected
    std::vector<std::string> answers;
    testing::internal::CaptureStdout();
    for (const PeerCase& k : cases)
    {
        answers.push_back(Ask(c, k.text));
    }
    answers.push_back(Ask(c, "expr 1+2"));
    testing::internal::GetCapturedStdout();
    for (size_t i = 0; i < cases.size(); i++)
    {
        EXPECT_NE(std::string::npos, answers[i].find(cases[i].answer)) << cases[i].text << " -> " << answers[i].substr(0, 200);
        EXPECT_EQ(std::string::npos, answers[i].find("limit exceeded")) << cases[i].text;
    }
    EXPECT_EQ("3", answers.back());
}

// A single command Tcl cannot stop from inside (one long call into its
// library) is cut off with the peer's process at the time limit; here the
// process is held still, as such a call holds it. The host goes on at its
// pace, and the peer starts afresh with a new process.
TEST_F(RemoteServer, CommandsTclCannotStopAreCutOff)
{
    this->remote->SetTimeLimit(300);
    TestSupport::zTestObj* a = this->NewObj("/a");
    Client c;
    Connect(c);
    testing::internal::CaptureStdout();
    EXPECT_EQ("1", Ask(c, "set kept 1"));
    auto peerProcess = [&] {
        for (int id = 0; id < 16; id++)
        {
            if (this->remote->GetPeerProcessId(id) > 0)
            {
                return this->remote->GetPeerProcessId(id);
            }
        }
        return -1;
    };
    const int first = peerProcess();
    ASSERT_GT(first, 0);
    ASSERT_EQ(0, kill(first, SIGSTOP));
    c.SendText("/a.setint 5; set kept");
    std::string answer = "<none>";
    // the frames go on while the process is held: one that waited for it
    // would never return; the minute only guards against a hang
    auto start = std::chrono::steady_clock::now();
    while (("<none>" == answer) && (std::chrono::steady_clock::now() - start < std::chrono::minutes(1)))
    {
        this->remote->Trigger();
        if (Platform::SocketSelect(c.s, false, 0) > 0)
        {
            answer = c.ReadText();
        }
    }
    EXPECT_NE(std::string::npos, answer.find("limit exceeded")) << answer;
    // the held text never ran
    EXPECT_NE(5, a->i);
    // gone and reaped; the next text runs in a new process, afresh
    EXPECT_NE(0, kill(first, 0));
    EXPECT_EQ("0", Ask(c, "info exists kept"));
    const int second = peerProcess();
    EXPECT_GT(second, 0);
    EXPECT_NE(first, second);
    // a process that died between texts: the text says so, the next one runs
    ASSERT_EQ(0, kill(second, SIGKILL));
    EXPECT_NE(std::string::npos, Ask(c, "set x 1").find("starts afresh"));
    EXPECT_EQ("6", Ask(c, "/a.setint 6; /a.getint"));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(6, a->i);
    EXPECT_EQ(1, this->remote->GetNumClientContexts());
}

// A peer that builds values of many small words is stopped at its heap
// bound and starts afresh; the host goes on.
TEST_F(RemoteServer, PeerHeapIsBounded)
{
    // only the heap bound ends this text, however slow the machine
    this->remote->SetTimeLimit(600000);
    Client c;
    Connect(c);
    testing::internal::CaptureStdout();
    const std::string kept = Ask(c, "set kept 1");
    // lists of a few thousand texts each, taking 20 KB a command
    const std::string answer = Ask(c, "set x abcdefghij; for {set i 0} {$i < 11} {incr i} {append x $x}; "
                                      "while 1 {lappend l[expr {$i / 4000}] \"$x[incr i]\"}");
    const std::string gone = Ask(c, "info exists kept");
    const std::string sum = Ask(c, "expr 1+2");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ("1", kept);
    EXPECT_NE(std::string::npos, answer.find("outgrew the remote link's bound")) << answer.substr(0, 200);
    EXPECT_EQ("0", gone);
    EXPECT_EQ("3", sum);
}

// Clients that leave with texts still queued leave nothing behind.
TEST_F(RemoteServer, LeavingClientsWithQueuedTextsLeaveNoContext)
{
    this->remote->SetTimeLimit(50);
    const std::string before = this->Tcl("llength [interp slaves]");
    testing::internal::CaptureStdout();
    for (int i = 0; i < 10; i++)
    {
        Client c;
        Connect(c);
        for (int k = 0; k < 3; k++)
        {
            c.SendText("while 1 {}");
        }
        c.Close();
    }
    for (int i = 0; i < 20; i++)
    {
        this->remote->Trigger();
    }
    PollUntil([&] { this->remote->Trigger(); }, [&] { return 0 == this->remote->GetNumClientContexts(); });
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(0, this->remote->GetNumClientContexts());
    EXPECT_EQ(before, this->Tcl("llength [interp slaves]"));
}

TEST_F(RemoteServer, EachPeerHasItsOwnInterpreter)
{
    this->NewObj("/a");
    const std::string childrenBefore = this->Tcl("llength [interp slaves]");
    Client one, two;
    Connect(one);
    Connect(two);
    testing::internal::CaptureStdout();
    // one peer's procedures and variables are not another's
    EXPECT_EQ("", Ask(one, "proc sel {args} {return hacked}; set secret 1; return"));
    EXPECT_EQ("hacked", Ask(one, "sel /a"));
    EXPECT_EQ("/a", Ask(two, "sel /a"));
    EXPECT_EQ("0", Ask(two, "info exists secret"));
    EXPECT_EQ(std::to_string(std::stoi(childrenBefore) + 2), this->Tcl("llength [interp slaves]"));
    // and what a peer held goes when it leaves
    one.Close();
    PollUntil([&] { this->remote->Trigger(); }, [&] { return 1 == this->remote->GetNumClientContexts(); });
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::to_string(std::stoi(childrenBefore) + 1), this->Tcl("llength [interp slaves]"));
    EXPECT_EQ("/a", Ask(two, "psel"));
}

TEST_F(RemoteServer, BrokenPacketGetsCommError)
{
    Client c;
    Connect(c);
    testing::internal::CaptureStdout();
    c.SendRaw(std::string("\x05\x00" "abc", 5));
    std::string answer;
    PollUntil([&] { this->remote->Trigger(); }, [&] { return Platform::SocketSelect(c.s, false, 0) > 0; });
    answer = c.ReadText();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ("### comm error!", answer);
    EXPECT_NE(std::string::npos, out.find("zRemoteServer: BROKEN MESSAGE RECEIVED!\n"));
}

TEST_F(RemoteServer, BroadcastAndContextsOfLeavingClients)
{
    Client a, b;
    Connect(a);
    Connect(b);
    testing::internal::CaptureStdout();
    Ask(a, "psel");
    Ask(b, "psel");
    EXPECT_EQ(2, this->remote->GetNumClientContexts());
    this->remote->Broadcast("hello all");
    EXPECT_EQ("hello all", a.ReadText());
    EXPECT_EQ("hello all", b.ReadText());
    a.Close();
    PollUntil([&] { this->remote->Trigger(); }, [&] { return 1 == this->remote->GetNumClientContexts(); });
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(1, this->remote->GetNumClientContexts());

    this->remote->Close();
    EXPECT_EQ(0, this->remote->GetNumClientContexts());
    this->remote->Broadcast("nobody");
    EXPECT_TRUE(this->remote->Trigger());
}

TEST_F(RemoteServer, BindsLoopbackUnlessAskedOtherwise)
{
    // nothing answers on another address of this machine's loopback range
    Client other;
    Platform::SockAddr a = Loopback(this->port);
    a.addr = Platform::HostToNet32(0x7f000002);
    other.s = Platform::SocketOpen(true);
    EXPECT_FALSE(Platform::SocketConnect(other.s, a));
    this->remote->Close();
    // a port that is taken makes Open fail instead of ending the program
    Platform::SocketHandle blocker = Platform::SocketOpen(true);
    Platform::SocketSetIntOption(blocker, Platform::SockOptReuseAddr, 1);
    ASSERT_TRUE(Platform::SocketBind(blocker, Loopback(this->port)));
    ASSERT_TRUE(Platform::SocketListen(blocker, 1));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(this->remote->Open(this->portName.c_str()));
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(this->remote->IsOpen());
    Platform::SocketClose(blocker);
}

// Starting a peer's process gives that text its own time, but not the
// frame: texts of new clients queued together are spread over frames, so
// no frame holds the loop much longer than its time limit and one start.
TEST_F(RemoteServer, ProcessStartsDoNotStretchTheFrame)
{
    // a limit shorter than any start: a frame that takes a new client's
    // text is past its own time once that process is there, and takes no
    // other. Answers are written in the frame that runs their text.
    this->remote->SetTimeLimit(1);
    testing::internal::CaptureStdout();
    Client clients[6];
    for (Client& c : clients)
    {
        Connect(c);
        c.SendText("expr 2");
    }
    int answered = 0;
    int mostInOneFrame = 0;
    PollUntil([&] { this->remote->Trigger(); },
              [&] {
                  int inFrame = 0;
                  for (Client& c : clients)
                  {
                      if (Platform::SocketSelect(c.s, false, 0) > 0)
                      {
                          c.ReadText();
                          inFrame++;
                      }
                  }
                  answered += inFrame;
                  mostInOneFrame = std::max(mostInOneFrame, inFrame);
                  return 6 == answered;
              });
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(6, answered);
    EXPECT_EQ(1, mostInOneFrame) << "one frame started several processes";
}

}  // namespace remoteserver_test
