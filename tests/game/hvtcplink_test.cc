//------------------------------------------------------------------------------
//  The TCP link to external opponent programs over real sockets on
//  127.0.0.1: framing both ways, long messages in pieces, messages split
//  and joined by the network, hostile peers dropped while the frame loop
//  keeps polling, and the port table with the two server slots.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <atomic>
#include <mutex>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <unistd.h>
#include "foundation/io/console.h"
#include "foundation/io/consolehandler.h"
#include "game/net/hvclient.h"
#include "game/net/hvtcpserver.h"
#include "game/net/hvtcpslots.h"
#include "support/kernelfixture.h"
#include "support/programrun.h"

// kept to this file: the test files are compiled in batches
namespace hvtcplink_test
{

namespace
{
class LogRecorder : public IO::ConsoleHandler
{
public:
    // the server's listener thread prints too
    void Print(const Util::String& s) override
    {
        std::lock_guard<std::mutex> hold(this->lock);
        this->text += s.AsCString();
    }
    /// true once a line holding what has been printed
    bool WaitFor(const std::string& what)
    {
        return TestSupport::WaitUntil(
            [&] {
                std::lock_guard<std::mutex> hold(this->lock);
                return this->text.find(what) != std::string::npos;
            },
            60.0, 0.005);
    }
    std::mutex lock;
    std::string text;
};

std::string
Str(const zString& s)
{
    return std::string(s.Get(), s.Length());
}

zString
Z(const std::string& s)
{
    zString z;
    z.Set(s.data(), (int)s.size());
    return z;
}

/// a raw peer: connects and reads everything that comes, unframed
class RawPeer
{
public:
    bool Connect(int port) { return this->link.Connect("127.0.0.1", port); }
    Net::HvClient link;
};

class HvTcpLinkTest : public TestSupport::KernelFixture
{
protected:
    void SetUp() override
    {
        TestSupport::KernelFixture::SetUp();
        this->log = new LogRecorder;
        IO::Console::Instance()->AttachHandler(this->log);
        this->server = Net::HvTcpServer::Create();
        this->server->SetAddress("self", 0);
        ASSERT_TRUE(this->server->Open());
        this->port = this->server->GetPort();
    }
    void TearDown() override
    {
        if (this->server->IsOpen())
        {
            this->server->Close();
        }
        this->server = 0;
        IO::Console::Instance()->RemoveHandler(this->log);
        this->log = 0;
        TestSupport::KernelFixture::TearDown();
    }
    /// poll like the frame loop until the server holds n connections
    bool WaitConnections(int n, int ms = 3000)
    {
        for (int i = 0; i < ms / 5; i++)
        {
            this->server->Recv();
            if (this->server->GetNumConnections() == n)
            {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    /// poll like the frame loop until a message comes; frames never block
    bool Poll(zString& out, int ms = 3000)
    {
        for (int i = 0; i < ms / 2; i++)
        {
            bool got = this->server->ReceiveMessage(out, 0);
            if (got)
            {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    /// read the raw bytes the peer gets until n arrived
    std::string ReadRaw(Net::HvClient& client, size_t n, int ms = 3000)
    {
        std::string got;
        for (int i = 0; i < ms / 2 && got.size() < n; i++)
        {
            this->server->Update();
            zString msg;
            if (client.Receive(msg, 2))
            {
                got += Str(Net::HvTcpServer::FormatLength(msg.Length())) + Str(msg);
            }
        }
        return got;
    }

    Ptr<LogRecorder> log;
    Ptr<Net::HvTcpServer> server;
    int port = 0;
};

//------------------------------------------------------------------------------
TEST_F(HvTcpLinkTest, ShortTextGoesOutFramedInOneSend)
{
    Net::HvClient peer;
    ASSERT_TRUE(peer.Connect("127.0.0.1", this->port));
    ASSERT_TRUE(this->WaitConnections(1));
    ASSERT_TRUE(this->server->Send("hello", 0));
    EXPECT_EQ("00000005hello", this->ReadRaw(peer, 13));
    EXPECT_NE(std::string::npos, this->log->text.find("Bytes sent: 13\n"));
    EXPECT_EQ(std::string::npos, this->log->text.find("chunks"));
}

TEST_F(HvTcpLinkTest, LongTextsLeaveInPiecesWithoutBlockingTheFrame)
{
    Net::HvClient peer;
    ASSERT_TRUE(peer.Connect("127.0.0.1", this->port));
    ASSERT_TRUE(this->WaitConnections(1));
    // framed sizes 10241 and 20480: two pieces, then three with an empty last
    const struct { int framed; int pieces; } cases[] = { { 10241, 2 }, { 20480, 3 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.framed);
        this->log->text.clear();
        std::string text(c.framed - 8, 'x');
        text[0] = '@';
        // it returns with the rest still to send: the peer has read nothing yet
        ASSERT_TRUE(this->server->Send(Z(text), 0));
        EXPECT_TRUE(this->server->IsSending());
        char line[64];
        snprintf(line, sizeof(line), "String is too long, will split in %d chunks...\n", c.pieces);
        EXPECT_NE(std::string::npos, this->log->text.find(line));
        zString got;
        bool received = false;
        for (int i = 0; i < 1500 && !received; i++)
        {
            this->server->Update();
            received = peer.Receive(got, 2);
        }
        ASSERT_TRUE(received);
        EXPECT_EQ(text, Str(got));
        ASSERT_TRUE(this->server->FlushAll(1000));
        snprintf(line, sizeof(line), "Bytes sent: %d\n", c.framed);
        EXPECT_NE(std::string::npos, this->log->text.find(line));
    }
}

//------------------------------------------------------------------------------
TEST_F(HvTcpLinkTest, MessagesAreCutAtTheirLengthWhateverTheReads)
{
    Net::HvClient peer;
    ASSERT_TRUE(peer.Connect("127.0.0.1", this->port));
    ASSERT_TRUE(this->WaitConnections(1));
    zString got;

    // two frames in one write are two messages
    ASSERT_TRUE(peer.SendRaw("000000072@READY000000142@SESSION@<x/>", 37));
    ASSERT_TRUE(this->Poll(got));
    EXPECT_EQ("2@READY", Str(got));
    ASSERT_TRUE(this->Poll(got));
    EXPECT_EQ("2@SESSION@<x/>", Str(got));

    // a header split over reads waits for its rest
    ASSERT_TRUE(peer.SendRaw("0000", 4));
    EXPECT_FALSE(this->Poll(got, 60));
    ASSERT_TRUE(peer.SendRaw("0003abc", 7));
    ASSERT_TRUE(this->Poll(got));
    EXPECT_EQ("abc", Str(got));

    // 30000 bytes over several reads make one message; the rest is sent
    // only after each look, so a look that waited for it would never end
    std::string big(30000, 'q');
    std::string framed = Str(Net::HvTcpServer::FormatLength(30000)) + big;
    for (size_t from = 0; from < framed.size(); from += 7000)
    {
        ASSERT_TRUE(peer.SendRaw(framed.data() + from, (int)std::min<size_t>(7000, framed.size() - from)));
        if (from + 7000 < framed.size())
        {
            EXPECT_FALSE(this->Poll(got, 20));
        }
    }
    ASSERT_TRUE(this->Poll(got));
    EXPECT_EQ(big, Str(got));
    EXPECT_EQ(1, this->server->GetNumConnections());
}

//------------------------------------------------------------------------------
// A peer that sends many short messages at once fills the inbox; taking
// them one by one costs each message its own length, not the inbox's.
TEST_F(HvTcpLinkTest, ManyShortMessagesAreTakenInTimeLinearInTheirBytes)
{
    const int count = 100000;
    std::string burst;
    for (int i = 0; i < count; i++)
    {
        burst += "00000001x";
    }
    Net::HvClient peer;
    ASSERT_TRUE(peer.Connect("127.0.0.1", this->port));
    ASSERT_TRUE(this->WaitConnections(1));
    std::atomic<bool> sent{ false };
    std::thread writer([&] {
        peer.SendRaw(burst.data(), (int)burst.size());
        sent = true;
    });
    // the frame loop reads what arrives, all of it before it takes any
    while (!sent)
    {
        this->server->Recv();
    }
    writer.join();
    while (this->server->Recv() > 0)
    {
    }
    // how the time grows with the count is BM_ManyShortMessagesTaken
    int got = 0;
    zString msg;
    while (got < count && this->server->ReceiveMessage(msg, 0))
    {
        got += (msg == "x") ? 1 : 0;
    }
    EXPECT_EQ(count, got);
    EXPECT_EQ(1, this->server->GetNumConnections());
}

//------------------------------------------------------------------------------
TEST_F(HvTcpLinkTest, HostilePeersAreDroppedWhileTheFrameLoopRuns)
{
    this->server->SetStallTimeout(0.3);
    const struct
    {
        const char* name;
        std::string bytes;
        bool closeAfter;
        const char* logged;
    } cases[] = {
        { "letters in the header", "0000abcdhello", false, "not 8 digits" },
        { "seven digits then a letter", "0000005xhello", false, "not 8 digits" },
        { "length above the bound", "99999999", false, "too long" },
        { "stalled mid-message", "00000100only part", false, "stopped in the middle" },
        { "dropped mid-message", "00000100only part", true, "closed by the peer" },
        { "seven digits then silence", "0000005", false, "stopped in the middle" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        this->log->text.clear();
        {
            Net::HvClient peer;
            ASSERT_TRUE(peer.Connect("127.0.0.1", this->port));
            ASSERT_TRUE(this->WaitConnections(1));
            ASSERT_TRUE(peer.SendRaw(c.bytes.data(), (int)c.bytes.size()));
            if (c.closeAfter)
            {
                peer.Disconnect();
            }
            // the peer never sends the rest: a look that waited would never end
            zString got;
            EXPECT_FALSE(this->Poll(got, 800));
            EXPECT_EQ(0, this->server->GetNumConnections());
        }
        EXPECT_NE(std::string::npos, this->log->text.find("connection dropped")) << this->log->text;
        EXPECT_NE(std::string::npos, this->log->text.find(c.logged)) << this->log->text;
    }
}

TEST_F(HvTcpLinkTest, SecondConnectionIsClosedWhileTheProgramIsConnected)
{
    Net::HvClient program, intruder;
    ASSERT_TRUE(program.Connect("127.0.0.1", this->port));
    ASSERT_TRUE(this->WaitConnections(1));
    ASSERT_TRUE(intruder.Connect("127.0.0.1", this->port));
    zString got;
    EXPECT_FALSE(intruder.Receive(got, 2000));
    EXPECT_FALSE(intruder.IsConnected());
    EXPECT_EQ(1, this->server->GetNumConnections());
    // the listener logs the refusal after it closed the socket
    EXPECT_TRUE(this->log->WaitFor("second connection refused"));
    // the program keeps talking
    ASSERT_TRUE(program.Send("1@READY"));
    ASSERT_TRUE(this->Poll(got));
    EXPECT_EQ("1@READY", Str(got));
    // once it is gone, the slot takes a new program
    program.Disconnect();
    ASSERT_TRUE(this->WaitConnections(0));
    Net::HvClient next;
    ASSERT_TRUE(next.Connect("127.0.0.1", this->port));
    EXPECT_TRUE(this->WaitConnections(1));
}

TEST_F(HvTcpLinkTest, SendsReportFailureWithoutAConnection)
{
    EXPECT_FALSE(this->server->Send("hello", 0));
    Net::HvClient peer;
    ASSERT_TRUE(peer.Connect("127.0.0.1", this->port));
    ASSERT_TRUE(this->WaitConnections(1));
    EXPECT_FALSE(this->server->Send("hello", 1));
    peer.Disconnect();
    ASSERT_TRUE(this->WaitConnections(0));
    EXPECT_FALSE(this->server->Send("hello", 0));
    // closing a server whose program already left leaves nothing behind
    this->server->Close();
    EXPECT_EQ(0, this->server->GetNumConnections());
}

//------------------------------------------------------------------------------
/// a one-sheet workbook of key and value rows
std::string
PortTable(const std::vector<std::pair<std::string, std::string>>& rows)
{
    std::string xml = "<?xml version=\"1.0\"?>\n<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
                      "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
                      "<Worksheet ss:Name=\"port\"><Table>\n";
    for (const auto& r : rows)
    {
        xml += "<Row><Cell><Data ss:Type=\"String\">" + r.first + "</Data></Cell><Cell><Data ss:Type=\"String\">" +
               r.second + "</Data></Cell></Row>\n";
    }
    return xml + "</Table></Worksheet></Workbook>\n";
}

class HvPortTableTest : public TestSupport::KernelFixture
{
};

TEST_F(HvPortTableTest, RowsCommentsAndRefusedPorts)
{
    const struct
    {
        const char* name;
        std::vector<std::pair<std::string, std::string>> rows;
        int port;
        const char* address;
    } cases[] = {
        { "comment, port, address", { { "#Port", "7000" }, { "Port", "6000" }, { "IP", "127.0.0.1" } }, 6000, "127.0.0.1" },
        { "only a commented port", { { "#Port", "7000" } }, 5150, "self" },
        { "later rows win", { { "Port", "6000" }, { "Port", "6100" }, { "IP", "any" } }, 6100, "any" },
        { "letters", { { "Port", "abc" } }, 5150, "self" },
        { "zero", { { "Port", "0" } }, 5150, "self" },
        { "too big", { { "Port", "70000" } }, 5150, "self" },
        { "refused after a good one", { { "Port", "6000" }, { "Port", "-5" } }, 6000, "self" },
        { "keys are case-sensitive", { { "port", "6000" }, { "ip", "1.2.3.4" } }, 5150, "self" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        this->Write("port.xml", PortTable(c.rows));
        Net::HvTcpSlots slots;
        EXPECT_TRUE(slots.ReadPortTable("tst:port.xml"));
        EXPECT_EQ(c.port, slots.GetBasePort());
        EXPECT_EQ(std::string(c.address), Str(slots.GetAddress()));
    }
}

TEST_F(HvPortTableTest, MissingOrBrokenTablesKeepTheLoopbackDefaults)
{
    const struct { const char* name; const char* text; } cases[] = {
        { "missing", 0 },
        { "not XML", "Port 6000" },
        { "no sheet", "<?xml version=\"1.0\"?><Workbook/>" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.text)
        {
            this->Write("port.xml", c.text);
        }
        Net::HvTcpSlots slots;
        EXPECT_FALSE(slots.ReadPortTable("tst:port.xml"));
        EXPECT_EQ(5150, slots.GetBasePort());
        EXPECT_EQ("127.0.0.1", Str(slots.GetProgramAddress("127.0.1.1")));
    }
}

TEST_F(HvPortTableTest, SlotTwoListensOnBasePlusOneAndTerminatesItsProgram)
{
    int base = 41000 + (int)(getpid() % 2000) * 2;
    this->Write("port.xml", PortTable({ { "Port", std::to_string(base) }, { "IP", "127.0.0.1" } }));
    Net::HvTcpSlots slots;
    ASSERT_TRUE(slots.ReadPortTable("tst:port.xml"));
    EXPECT_FALSE(slots.OpenTcpServer(3, "127.0.0.1"));
    ASSERT_TRUE(slots.OpenTcpServer(2, "127.0.0.1"));
    ASSERT_TRUE(slots.GetServer(2));
    EXPECT_EQ(nullptr, slots.GetServer(1));
    EXPECT_EQ(base + 1, slots.GetServer(2)->GetPort());

    std::string listening;
    if (FILE* ss = popen("ss -ltn 2>/dev/null", "r"))
    {
        char buf[512];
        while (fgets(buf, sizeof(buf), ss)) listening += buf;
        pclose(ss);
    }
    if (!listening.empty())
    {
        EXPECT_NE(std::string::npos, listening.find("127.0.0.1:" + std::to_string(base + 1) + " "));
    }

    // the test stands in for the started program
    slots.GetServer(2)->SetProgramSession((int)getsid(0));
    Net::HvClient program;
    ASSERT_TRUE(program.Connect("127.0.0.1", base + 1));
    for (int i = 0; i < 600 && slots.GetServer(2)->GetNumConnections() == 0; i++)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    slots.CloseTcpServers();
    EXPECT_EQ(nullptr, slots.GetServer(2));
    zString got;
    ASSERT_TRUE(program.Receive(got, 2000));
    EXPECT_EQ("@TERMINATE@", Str(got));
}

TEST_F(HvPortTableTest, AnotherAddressNeedsPeerRows)
{
    this->Write("port.xml", PortTable({ { "IP", "any" }, { "Peer", "10.1.2.3" }, { "Peer", "not an address" } }));
    Net::HvTcpSlots slots;
    ASSERT_TRUE(slots.ReadPortTable("tst:port.xml"));
    ASSERT_EQ(1, slots.GetPeers().Size());
    EXPECT_EQ("10.1.2.3", Str(slots.GetPeers()[0]));
    EXPECT_EQ("127.0.1.1", Str(slots.GetProgramAddress("127.0.1.1")));
}
} // namespace

}  // namespace hvtcplink_test
