// The kernel's IPC: packets, framing, worker threads and the server, with
// real clients on 127.0.0.1.
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <netinet/in.h>
#include <unistd.h>
#include "engine/kernel/zipcaddress.h"
#include "engine/kernel/zipcclient.h"
#include "engine/kernel/zipcpacket.h"
#include "engine/kernel/zipcpackethandler.h"
#include "engine/kernel/zipcserver.h"
#include "engine/kernel/zthread.h"
#include "engine/kernel/zthreadsafelist.h"
#include "engine/util/zstring.h"
#include "ipc_support.h"

// kept to this file: the test files are compiled in batches
namespace ipc_test
{

using namespace IpcTest;

namespace
{
std::string Wire(const zIpcPacket& p)
{
    return std::string((const char*)p.GetBuffer(), p.GetLength());
}
} // namespace

//------------------------------------------------------------------------------
TEST(IpcPacket, WireFormAndText)
{
    zIpcPacket abc("abc");
    EXPECT_EQ(std::string("\x06\x00" "abc\x00", 6), Wire(abc));
    zString s;
    ASSERT_TRUE(abc.GetString(s));
    EXPECT_STREQ("abc", s.Get());
    EXPECT_EQ(std::string("\x08\x00~echo\x00", 8), Wire(zIpcPacket("~echo")));

    zIpcPacket raw;
    raw.SetData("xyz", 3);
    EXPECT_EQ(5, raw.GetLength());
    EXPECT_FALSE(raw.GetString(s));
    zIpcPacket empty;
    EXPECT_FALSE(empty.GetString(s));

    std::string big(70000, 'q');
    zIpcPacket cut;
    cut.SetData(big.data(), (int)big.size());
    EXPECT_EQ(65533, cut.GetPayloadSize());
    EXPECT_EQ(0xff, cut.GetBuffer()[0]);
    EXPECT_EQ(0xff, cut.GetBuffer()[1]);
}

TEST(IpcAddress, PortNamesAndHosts)
{
    EXPECT_EQ(12000, zIpcAddress::PortOfName(""));
    EXPECT_EQ(12097, zIpcAddress::PortOfName("a"));
    EXPECT_EQ(12590, zIpcAddress::PortOfName("abc"));
    // high bytes count as 0..255
    EXPECT_EQ(12000 + (255 * 1 + 2 * 255) % 999, zIpcAddress::PortOfName("\xff\xff"));

    zIpcAddress any("any", "abc");
    EXPECT_EQ(12590, any.GetPortNum());
    EXPECT_STREQ("0.0.0.0", any.GetAddrText());
    zIpcAddress lo("localhost", (uint16_t)4711);
    EXPECT_STREQ("127.0.0.1", lo.GetAddrText());
    EXPECT_EQ(Platform::HostToNet16(4711), lo.GetSockAddr().port);
    zIpcAddress def;
    EXPECT_STREQ("localhost", def.GetHostName());

    Platform::SockAddr sa = Loopback(12345);
    zIpcAddress from;
    from.SetSockAddr(sa);
    EXPECT_STREQ("127.0.0.1", from.GetHostName());
    EXPECT_STREQ("12345", from.GetPortName());
    EXPECT_EQ(12345, from.GetPortNum());
}

//------------------------------------------------------------------------------
class IpcFraming : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SocketPair(this->peer, this->mine);
        Platform::SocketSetBlocking(this->mine, false);
        this->handler.SetSocket(this->mine);
    }
    void TearDown() override
    {
        Platform::SocketClose(this->peer);
        Platform::SocketClose(this->mine);
    }
    void PeerSend(const std::string& bytes)
    {
        ASSERT_EQ((int)bytes.size(), Platform::SocketSend(this->peer, bytes.data(), (int)bytes.size()));
        Platform::SocketSelect(this->mine, false, 1000);
    }
    /// the texts of the packets cut by one receive
    std::vector<std::string> Texts()
    {
        std::vector<std::string> out;
        for (int i = 0; i < this->handler.GetNumPackets(); i++)
        {
            zString s;
            out.push_back(this->handler.GetPacket(i)->GetString(s) ? s.Get() : "<bin>");
        }
        return out;
    }
    Platform::SocketHandle peer = Platform::InvalidSocket;
    Platform::SocketHandle mine = Platform::InvalidSocket;
    zIpcPacketHandler handler;
};

TEST_F(IpcFraming, BytesOneAtATimeAndPacketsTogether)
{
    EXPECT_EQ(zIpcPacketHandler::Nothing, this->handler.Receive());
    std::string one = TextPacket("hello");
    for (size_t i = 0; i + 1 < one.size(); i++)
    {
        PeerSend(one.substr(i, 1));
        ASSERT_EQ(zIpcPacketHandler::Received, this->handler.Receive());
        EXPECT_EQ(0, this->handler.GetNumPackets()) << i;
    }
    PeerSend(one.substr(one.size() - 1));
    ASSERT_EQ(zIpcPacketHandler::Received, this->handler.Receive());
    EXPECT_EQ(std::vector<std::string>({ "hello" }), Texts());

    // two packets and the length field of a third in one receive
    std::string third = TextPacket("third");
    PeerSend(TextPacket("a") + TextPacket("b") + third.substr(0, 2));
    ASSERT_EQ(zIpcPacketHandler::Received, this->handler.Receive());
    EXPECT_EQ(std::vector<std::string>({ "a", "b" }), Texts());
    PeerSend(third.substr(2));
    ASSERT_EQ(zIpcPacketHandler::Received, this->handler.Receive());
    EXPECT_EQ(std::vector<std::string>({ "third" }), Texts());
}

TEST_F(IpcFraming, MalformedLengthsBreakTheConnection)
{
    const char* const bad[] = { "\x00\x00", "\x01\x00", "\x02\x00" };
    for (const char* b : bad)
    {
        zIpcPacketHandler h;
        h.SetSocket(this->mine);
        PeerSend(std::string(b, 2) + "xyz");
        testing::internal::CaptureStdout();
        EXPECT_EQ(zIpcPacketHandler::Broken, h.Receive());
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(std::string::npos, out.find("malformed packet length")) << out;
        // drain what is left for the next case
        char buf[64];
        while (Platform::SocketRecv(this->mine, buf, sizeof(buf)) > 0) {}
    }
}

TEST_F(IpcFraming, PeerCloseIsBroken)
{
    Platform::SocketClose(this->peer);
    this->peer = Platform::SocketOpen(true);
    Platform::SocketSelect(this->mine, false, 1000);
    EXPECT_EQ(zIpcPacketHandler::Broken, this->handler.Receive());
}

TEST_F(IpcFraming, SendBufferKeepsOrderAndOverflowFails)
{
    Platform::SocketSetIntOption(this->mine, Platform::SockOptSendBuf, 4096);
    std::string payload(1000, 'p');
    zIpcPacket p;
    p.SetData(payload.data(), (int)payload.size());
    // the socket fills up, then the handler holds bytes
    int guard = 0;
    while ((0 == this->handler.GetNumSendBytes()) && (guard++ < 100000))
    {
        ASSERT_EQ(1, this->handler.Send(p));
    }
    ASSERT_GT(this->handler.GetNumSendBytes(), 0);
    while (this->handler.GetNumSendBytes() + p.GetLength() <= zIpcPacketHandler::SendBufferSize)
    {
        ASSERT_EQ(1, this->handler.Send(p));
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(0, this->handler.Send(p));
    EXPECT_EQ("\nzIpcPacketHandler: send buffer full !\n", testing::internal::GetCapturedStdout());

    // the peer reads everything: whole packets in order, nothing lost
    std::atomic<bool> done(false);
    long long total = 0;
    std::thread reader([&] {
        char buf[65536];
        while (!done || Platform::SocketSelect(this->peer, false, 100) > 0)
        {
            if (Platform::SocketSelect(this->peer, false, 10) > 0)
            {
                int n = Platform::SocketRecv(this->peer, buf, sizeof(buf));
                if (n <= 0) break;
                total += n;
            }
        }
    });
    long long sentPackets = 0;
    for (int i = 0; i < 1000 && this->handler.GetNumSendBytes() > 0; i++)
    {
        this->handler.Flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(0, this->handler.GetNumSendBytes());
    done = true;
    reader.join();
    sentPackets = total / p.GetLength();
    EXPECT_EQ(0, total % p.GetLength());
    EXPECT_GT(sentPackets, 50);
}

//------------------------------------------------------------------------------
namespace
{
struct ThreadData
{
    std::atomic<int> wakeups{0};
    zEvent block;
};

int BlockingThread(zThread* t)
{
    t->SignalStarted();
    ThreadData* d = (ThreadData*)t->AcquireUserData();
    t->ReleaseUserData();
    while (!t->IsStopRequested())
    {
        d->block.Wait();
    }
    t->WaitForShutdown();
    return 0;
}

void WakeBlockingThread(zThread* t)
{
    ThreadData* d = (ThreadData*)t->AcquireUserData();
    t->ReleaseUserData();
    d->wakeups++;
    d->block.Signal();
}
} // namespace

TEST(IpcThread, StartsStopsThroughWakeupAndCarriesMessages)
{
    // the thread waits on its event with no timeout: a stop that did not
    // call the wakeup would never end
    ThreadData data;
    zThread* t = new zThread(BlockingThread, zThread::Normal, 0, WakeBlockingThread, 0, &data);
    EXPECT_EQ(4096, t->GetStackSize());
    EXPECT_FALSE(t->HasEnded());
    t->AddMessage("one", 4);
    t->AddMessage("two", 4);
    zMsgNode* m = t->TakeMessage();
    ASSERT_TRUE(m);
    EXPECT_STREQ("one", (const char*)m->GetMsgPtr());
    t->DeleteMessage(m);
    // the second message is freed with the thread's own list
    delete t;
    EXPECT_EQ(1, data.wakeups.load());
}

namespace
{
std::atomic<bool> SlowRelease{false};
int SlowThread(zThread* t)
{
    t->SignalStarted();
    while (!SlowRelease)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    t->WaitForShutdown();
    return 0;
}
} // namespace

TEST(IpcThread, ThreadThatOutlivesTheTimeoutIsWaitedFor)
{
    SlowRelease = false;
    zThread* t = new zThread(SlowThread, zThread::Low, 0, 0, 0, 0);
    std::thread releaser([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        SlowRelease = true;
    });
    testing::internal::CaptureStdout();
    auto start = std::chrono::steady_clock::now();
    delete t;
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(700));
    EXPECT_NE(std::string::npos, out.find("did not stop within 500 ms"));
    releaser.join();
}

// The owner check asks about one connection; both ends of a loopback
// connection of this process are this user's.
TEST(IpcPeerOwner, BothEndsOfALoopbackConnectionAreOurs)
{
    Platform::SocketHandle a, b;
    SocketPair(a, b);
    EXPECT_EQ(Platform::ProcessUid(), Platform::SocketPeerUid(a));
    EXPECT_EQ(Platform::ProcessUid(), Platform::SocketPeerUid(b));
    Platform::SocketClose(a);
    Platform::SocketClose(b);
}

//------------------------------------------------------------------------------
class IpcServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        this->port = FreePort();
        if (!getenv("IPC_TEST_VERBOSE"))
        {
            testing::internal::CaptureStdout();
            this->captured = true;
        }
        this->server.reset(new zIpcServer(zIpcAddress("127.0.0.1", this->port)));
        ASSERT_TRUE(this->server->IsValid());
    }
    void TearDown() override
    {
        this->server.reset();
        this->Output(false);
    }
    /// what the server printed so far
    std::string Output(bool goOn = true)
    {
        if (this->captured)
        {
            this->log += testing::internal::GetCapturedStdout();
            this->captured = goOn;
            if (goOn)
            {
                testing::internal::CaptureStdout();
            }
        }
        return this->log;
    }
    void Poll() { this->waiting = this->server->Poll(); }
    /// polls until the clients 0 to n - 1 are admitted (a "~echo" reaches
    /// admitted clients only)
    bool Admitted(int n)
    {
        return PollUntil([&] { this->Poll(); }, [&] {
            for (int i = 0; i < n; i++)
            {
                if (!this->server->Send(i, zIpcPacket("~echo")))
                {
                    return false;
                }
            }
            return true;
        });
    }
    /// the sender of the message taken, -1 when none waits
    int TakeId()
    {
        zIpcPacket msg;
        int id = -1;
        return this->server->TakeMessage(msg, id) ? id : -1;
    }
    bool PollForMessage() { return PollUntil([&] { this->Poll(); }, [&] { return this->waiting; }); }
    /// a connected client, seen by the server
    void Admit(Client& c, bool handshake = true)
    {
        ASSERT_TRUE(c.Connect(this->port));
        if (handshake)
        {
            c.SendText("~handshake");
        }
    }

    uint16_t port = 0;
    std::unique_ptr<zIpcServer> server;
    bool waiting = false;
    bool captured = false;
    std::string log;
};

TEST_F(IpcServer, HandshakeCommandReply)
{
    Client c;
    Admit(c);
    c.SendText("~echo");
    c.SendText("do something");
    ASSERT_TRUE(PollForMessage());
    zIpcPacket msg;
    int id = -1;
    ASSERT_TRUE(this->server->TakeMessage(msg, id));
    EXPECT_EQ(0, id);
    zString text;
    ASSERT_TRUE(msg.GetString(text));
    EXPECT_STREQ("do something", text.Get());
    // "~echo" and "~handshake" made no messages
    EXPECT_FALSE(this->server->TakeMessage(msg, id));
    EXPECT_STREQ("127.0.0.1", this->server->GetClientAddress(0).Get());
    EXPECT_STREQ("0.0.0.0", this->server->GetClientAddress(7).Get());

    ASSERT_TRUE(this->server->Send(0, zIpcPacket("done")));
    EXPECT_EQ("done", c.ReadText());
    EXPECT_FALSE(this->server->Send(5, zIpcPacket("nobody")));
    ASSERT_TRUE(this->server->SendToAll(zIpcPacket("all")));
    EXPECT_EQ("all", c.ReadText());
    EXPECT_NE(std::string::npos, Output().find("zIpcServer: a client has connected.\n"));
}

TEST_F(IpcServer, BinaryPayloadIsQueuedAsIs)
{
    Client c;
    Admit(c);
    c.SendRaw(std::string("\x05\x00\x01\x02\x03", 5));
    ASSERT_TRUE(PollForMessage());
    zIpcPacket msg;
    int id = -1;
    ASSERT_TRUE(this->server->TakeMessage(msg, id));
    EXPECT_EQ(std::string("\x01\x02\x03", 3), std::string(msg.GetPayload(), msg.GetPayloadSize()));
}

TEST_F(IpcServer, PacketsBeforeHandshakeAreDroppedWithTheClient)
{
    Client c;
    Admit(c, false);
    c.SendText("delete /");
    EXPECT_TRUE(PollUntil([&] { this->Poll(); }, [&] { return this->server->GetDroppedClients().Size() > 0; }));
    EXPECT_FALSE(this->waiting);
    zIpcPacket msg;
    int id;
    EXPECT_FALSE(this->server->TakeMessage(msg, id));
    EXPECT_TRUE(c.ClosedByPeer());
    EXPECT_FALSE(this->server->Send(0, zIpcPacket("x")));
    EXPECT_NE(std::string::npos, Output().find("dropped"));
}

TEST_F(IpcServer, UnadmittedClientGetsNoAnswers)
{
    Client c;
    Admit(c, false);
    // connected but silent: kept, yet not sent to
    ASSERT_TRUE(PollUntil([&] { this->Poll(); }, [&] { return 0 == strcmp("127.0.0.1", this->server->GetClientAddress(0).Get()); }));
    EXPECT_FALSE(this->server->Send(0, zIpcPacket("secret")));
    this->server->SendToAll(zIpcPacket("secret"));
    EXPECT_TRUE(c.Silent(100));
}

TEST_F(IpcServer, FramingErrorsCloseTheConnection)
{
    Client good, bad;
    Admit(good);
    Admit(bad);
    bad.SendRaw(std::string("\x01\x00zz", 4));
    EXPECT_TRUE(bad.ClosedByPeer(0) || PollUntil([&] { this->Poll(); }, [&] { return bad.ClosedByPeer(10); }));
    // the other client is not affected
    good.SendText("still here");
    ASSERT_TRUE(PollForMessage());
    zIpcPacket msg;
    int id = -1;
    ASSERT_TRUE(this->server->TakeMessage(msg, id));
    zString text;
    msg.GetString(text);
    EXPECT_STREQ("still here", text.Get());
    EXPECT_NE(std::string::npos, Output().find("malformed packet length 1"));
}

TEST_F(IpcServer, ClientIdsAreNotReusedAndCloseIsNoticed)
{
    Client a;
    Admit(a);
    a.SendText("from a");
    ASSERT_TRUE(PollForMessage());
    a.SendText("~close");
    EXPECT_TRUE(PollUntil([&] { this->Poll(); }, [&] { return this->server->GetDroppedClients().Size() > 0; }));
    EXPECT_EQ(0, this->server->GetDroppedClients()[0]);

    Client b;
    Admit(b);
    b.SendText("from b");
    zIpcPacket msg;
    int id = -1;
    // the message of a is still queued, then comes b's
    ASSERT_TRUE(this->server->TakeMessage(msg, id));
    EXPECT_EQ(0, id);
    ASSERT_TRUE(PollForMessage());
    ASSERT_TRUE(this->server->TakeMessage(msg, id));
    EXPECT_EQ(1, id);

    b.Close();
    EXPECT_TRUE(PollUntil([&] { this->Poll(); }, [&] { return this->server->GetDroppedClients().Size() > 0; }));
    std::string out = Output();
    EXPECT_NE(std::string::npos, out.find("zIpcMiniServer: connection closed!\n"));
    EXPECT_NE(std::string::npos, out.find("\nCurrent number of connected clients : 1\n"));
}

TEST_F(IpcServer, DropClientAndIdleTimeout)
{
    Client a, b;
    Admit(a);
    Admit(b);
    a.SendText("x");
    b.SendText("y");
    ASSERT_TRUE(PollUntil([&] { this->Poll(); }, [&] {
        return 0 == strcmp("127.0.0.1", this->server->GetClientAddress(1).Get()) && this->waiting;
    }));
    this->server->DropClient(0);
    this->Poll();
    ASSERT_EQ(1, this->server->GetDroppedClients().Size());
    EXPECT_EQ(0, this->server->GetDroppedClients()[0]);
    EXPECT_TRUE(a.ClosedByPeer());

    // the texts are taken: from then on b idles
    zIpcPacket msg;
    int id = -1;
    while (this->server->TakeMessage(msg, id))
    {
    }
    this->server->SetClientTimeout(0.2);
    EXPECT_TRUE(PollUntil([&] { this->Poll(); }, [&] { return this->server->GetDroppedClients().Size() > 0; }));
    EXPECT_TRUE(b.ClosedByPeer());
    EXPECT_NE(std::string::npos, Output().find("zIpcMiniServer: client timeout!\n"));
}

TEST_F(IpcServer, PeersOfAnotherUserAreRefused)
{
    if (0 != getuid())
    {
        GTEST_SKIP() << "needs root to connect as another user";
    }
    // a child running as "nobody" connects, says hello and reports whether
    // anything came back before the connection closed
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (0 == pid)
    {
        if (0 != setuid(65534))
        {
            _exit(3);
        }
        int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_port = htons(this->port);
        a.sin_addr.s_addr = htonl(0x7f000001);
        if (0 != connect(s, (sockaddr*)&a, sizeof(a)))
        {
            _exit(4);
        }
        std::string hello = TextPacket("~handshake") + TextPacket("psel");
        send(s, hello.data(), hello.size(), MSG_NOSIGNAL);
        timeval tv = { 5, 0 };
        setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
        char buf[16];
        ssize_t n = recv(s, buf, sizeof(buf), 0);
        // closed, or reset because the hello was left unread: refused
        bool timedOut = (n < 0) && ((EAGAIN == errno) || (EWOULDBLOCK == errno));
        _exit(n > 0 ? 1 : (timedOut ? 2 : 0));
    }
    int status = 0;
    PollUntil([&] { this->Poll(); }, [&] { return pid == waitpid(pid, &status, WNOHANG); });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status)) << "1: the peer was answered, 2: left open, 4: no connection";
    EXPECT_FALSE(this->waiting);
    EXPECT_NE(std::string::npos, Output().find("peer of another user"));

    // the engine's own user still gets in
    Client c;
    Admit(c);
    c.SendText("mine");
    EXPECT_TRUE(PollForMessage());
}

// The engine's own client: a server of its user is answered through it
// (handshake, text, answer, close); over the kernel's packets.
TEST_F(IpcServer, EnginesClientTalksToItsUsersServer)
{
    zIpcClient client;
    ASSERT_TRUE(client.Connect(zIpcAddress("127.0.0.1", this->port)));
    ASSERT_TRUE(client.Send(zIpcPacket("psel")));
    ASSERT_TRUE(PollForMessage());
    zIpcPacket packet;
    int id = -1;
    ASSERT_TRUE(this->server->TakeMessage(packet, id));
    zString text;
    ASSERT_TRUE(packet.GetString(text));
    EXPECT_STREQ("psel", text.Get());
    // the server answers only admitted clients: the handshake went first
    EXPECT_TRUE(this->server->Send(id, zIpcPacket("/usr")));
    std::string payload;
    ASSERT_TRUE(client.Receive(payload, 3000));
    EXPECT_EQ(std::string("/usr", 5), payload);
    EXPECT_FALSE(client.Receive(payload, 50));
    client.Disconnect();
    EXPECT_FALSE(client.IsConnected());
    EXPECT_TRUE(PollUntil([&] { this->Poll(); }, [&] { return !this->server->HasClient(id); }));
    // nobody on a port: a plain failure
    uint16_t none = FreePort();
    EXPECT_FALSE(client.Connect(zIpcAddress("127.0.0.1", none)));
    EXPECT_NE(std::string::npos, Output().find("nothing answers on port"));
}

// A program of another user that holds the port first gets nothing from
// the engine's client, not even the handshake.
TEST(IpcClient, RefusesAServerOfAnotherUser)
{
    if (0 != getuid())
    {
        GTEST_SKIP() << "needs root to listen as another user";
    }
    const uint16_t port = FreePort();
    int ready[2], report[2];
    ASSERT_EQ(0, pipe(ready));
    ASSERT_EQ(0, pipe(report));
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (0 == pid)
    {
        // "nobody" listens, takes one connection and reports the bytes it got
        if ((0 != setgid(65534)) || (0 != setuid(65534)))
        {
            _exit(3);
        }
        int s = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(0x7f000001);
        if ((0 != bind(s, (sockaddr*)&a, sizeof(a))) || (0 != listen(s, 4)))
        {
            _exit(4);
        }
        char c = 1;
        if (1 != write(ready[1], &c, 1))
        {
            _exit(5);
        }
        int conn = accept(s, 0, 0);
        timeval tv = { 3, 0 };
        setsockopt(conn, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
        char buf[64];
        ssize_t total = 0, n = 0;
        while ((n = recv(conn, buf, sizeof(buf), 0)) > 0)
        {
            total += n;
        }
        c = (char)(total > 100 ? 100 : total);
        _exit(1 == write(report[1], &c, 1) ? 0 : 6);
    }
    close(ready[1]);
    close(report[1]);
    char c = 0;
    ASSERT_EQ(1, read(ready[0], &c, 1)) << "the other user's program did not listen";
    testing::internal::CaptureStdout();
    zIpcClient client;
    EXPECT_FALSE(client.Connect(zIpcAddress("127.0.0.1", port)));
    EXPECT_FALSE(client.Send(zIpcPacket("secret")));
    std::string out = testing::internal::GetCapturedStdout();
    c = -1;
    EXPECT_EQ(1, read(report[0], &c, 1));
    EXPECT_EQ(0, c) << "bytes the other user's program got";
    int status = 0;
    waitpid(pid, &status, 0);
    close(ready[0]);
    close(report[0]);
    EXPECT_NE(std::string::npos, out.find("is not of this user")) << out;
}

// Another user floods the port with connections that it holds open: each
// is refused, none takes a seat, and the engine's own user's new clients
// are served after them.
TEST_F(IpcServer, OwnClientIsServedWhileAnotherUserFloods)
{
    if (0 != getuid())
    {
        GTEST_SKIP() << "needs root to connect as another user";
    }
    this->server->SetMaxClients(4);
    const int floodSize = 300;
    int opened[2], done[2];
    ASSERT_EQ(0, pipe(opened));
    ASSERT_EQ(0, pipe(done));
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (0 == pid)
    {
        if ((0 != setgid(65534)) || (0 != setuid(65534)))
        {
            _exit(3);
        }
        // many connections at once, each saying hello, all held open
        std::vector<int> held;
        for (int i = 0; i < floodSize; i++)
        {
            int s = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a = {};
            a.sin_family = AF_INET;
            a.sin_port = htons(this->port);
            a.sin_addr.s_addr = htonl(0x7f000001);
            if ((s >= 0) && (0 == connect(s, (sockaddr*)&a, sizeof(a))))
            {
                std::string hello = TextPacket("~handshake");
                send(s, hello.data(), hello.size(), MSG_NOSIGNAL);
            }
            held.push_back(s);
        }
        char c = 1;
        if (1 != write(opened[1], &c, 1))
        {
            _exit(5);
        }
        _exit(1 == read(done[0], &c, 1) ? 0 : 6);
    }
    close(opened[1]);
    close(done[0]);
    char c = 0;
    ASSERT_EQ(1, read(opened[0], &c, 1));
    std::vector<std::unique_ptr<Client>> mine;
    for (int i = 0; i < 4; i++)
    {
        mine.emplace_back(new Client);
        Admit(*mine.back());
        mine.back()->SendText("mine");
        EXPECT_TRUE(PollUntil([&] { this->Poll(); }, [&] { return this->waiting || mine.back()->ClosedByPeer(0); }));
        zIpcPacket packet;
        int id = -1;
        EXPECT_TRUE(this->server->TakeMessage(packet, id)) << "client " << i << " was not served";
        while (this->server->TakeMessage(packet, id))
        {
        }
        this->waiting = false;
    }
    c = 1;
    EXPECT_EQ(1, write(done[1], &c, 1));
    int status = 0;
    waitpid(pid, &status, 0);
    close(opened[0]);
    close(done[1]);
    EXPECT_TRUE(WIFEXITED(status) && (0 == WEXITSTATUS(status)));
    for (auto& k : mine)
    {
        EXPECT_FALSE(k->ClosedByPeer(0));
    }
    const std::string out = Output();
    EXPECT_NE(std::string::npos, out.find("peer of another user"));
    EXPECT_EQ(std::string::npos, out.find("too many clients"));
}

TEST_F(IpcServer, ConnectionsAreCappedAndSilentOnesDropped)
{
    this->server->SetMaxClients(2);
    Client a, b, over;
    Admit(a);
    Admit(b);
    ASSERT_TRUE(PollUntil([&] { this->Poll(); }, [&] {
        return 0 == strcmp("127.0.0.1", this->server->GetClientAddress(1).Get());
    }));
    Admit(over);
    EXPECT_TRUE(over.ClosedByPeer());
    EXPECT_NE(std::string::npos, Output().find("too many clients"));

    // a client that never says hello goes after the admission time
    // (the cap goes up first: closed clients count until the server notices)
    a.Close();
    b.Close();
    this->server->SetMaxClients(zIpcServer::DefaultMaxClients);
    this->server->SetAdmissionTimeout(0.2);
    Client silent;
    Admit(silent, false);
    EXPECT_TRUE(silent.ClosedByPeer(0) || PollUntil([&] { this->Poll(); }, [&] { return silent.ClosedByPeer(10); }));
    EXPECT_NE(std::string::npos, Output().find("no handshake in time"));
}

// Peers that only keep their connection alive give up their seats, the
// one idle longest first, when a new client finds none free.
TEST_F(IpcServer, IdleClientsGiveUpTheirSeats)
{
    this->server->SetMaxClients(2);
    this->server->SetIdleSeatTime(1.0);
    Client a, b;
    Admit(a);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Admit(b);
    ASSERT_TRUE(PollUntil([&] { this->Poll(); }, [&] { return this->server->HasClient(1); }));
    for (int i = 0; i < 12; i++)
    {
        a.SendText("~echo");
        b.SendText("~echo");
        this->Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // a newcomer takes the seat of the first idle one and is served
    Client mine;
    Admit(mine);
    mine.SendText("mine");
    ASSERT_TRUE(PollForMessage());
    EXPECT_TRUE(a.ClosedByPeer(0) || PollUntil([&] { this->Poll(); }, [&] { return a.ClosedByPeer(10); }));
    EXPECT_FALSE(this->server->HasClient(0));
    EXPECT_NE(std::string::npos, Output().find("idle client gives up its seat"));
    // the next takes the other idle seat; one more finds only busy ones
    Client next, over;
    Admit(next);
    EXPECT_TRUE(PollUntil([&] { this->Poll(); }, [&] { return !this->server->HasClient(1); }));
    Admit(over);
    EXPECT_TRUE(over.ClosedByPeer());
    EXPECT_NE(std::string::npos, Output().find("too many clients"));
    EXPECT_FALSE(mine.ClosedByPeer(0));
}

// A client gives up its seat (or times out) only with nothing to do: none
// of its texts, received whole, waits or runs. In each case the client
// that has nothing goes, and the next newcomer finds no seat.
TEST_F(IpcServer, BusyClientsKeepTheirSeats)
{
    const double idle = 0.2;
    const std::string text = TextPacket("work");
    struct Case
    {
        const char* name;
        std::function<void(Client&)> prepare;
    };
    const Case cases[] = {
        { "its text waits", [&](Client& busy) {
              busy.SendRaw(text);
              ASSERT_TRUE(PollForMessage());
          } },
        { "its text runs", [&](Client& busy) {
              busy.SendRaw(text);
              ASSERT_TRUE(PollForMessage());
              zIpcPacket msg;
              int id = -1;
              ASSERT_TRUE(this->server->TakeMessage(msg, id));
              ASSERT_EQ(1, id);
          } },
        // sent after the owner's last poll
        { "its text is unread", [&](Client& busy) { busy.SendRaw(text); } },
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        this->server.reset();
        this->port = FreePort();
        this->server.reset(new zIpcServer(zIpcAddress("127.0.0.1", this->port)));
        ASSERT_TRUE(this->server->IsValid());
        this->server->SetMaxClients(2);
        this->server->SetIdleSeatTime(idle);
        this->server->SetClientTimeout(idle);
        Client nothing, busy;
        Admit(nothing);
        Admit(busy);
        ASSERT_TRUE(Admitted(2));
        k.prepare(busy);
        // both seats age past the idle time (time is what is tested here)
        std::this_thread::sleep_for(std::chrono::duration<double>(idle * 1.5));
        // the listener gives seats away at once, before the owner polls
        Client first, second;
        Admit(first);
        Admit(second);
        EXPECT_TRUE(second.ClosedByPeer());
        EXPECT_TRUE(PollUntil([&] { this->Poll(); }, [&] { return nothing.ClosedByPeer(10); }));
        this->Poll();
        EXPECT_TRUE(this->server->HasClient(1));
        EXPECT_FALSE(busy.ClosedByPeer(0));
    }
    const std::string out = Output();
    EXPECT_NE(std::string::npos, out.find("idle client gives up its seat"));
    EXPECT_NE(std::string::npos, out.find("too many clients"));
}

namespace
{
std::atomic<double> FakeNow{ 1000.0 };
double
FakeClock()
{
    return FakeNow.load();
}
} // namespace

// A packet begun and never finished is no work. Every seat is taken by a
// client that left 3 bytes of a 2000-byte packet: a newcomer finds none
// before the idle time, takes one after it, and after the client timeout
// the others go too.
TEST_F(IpcServer, HalfPacketsHoldNoSeats)
{
    FakeNow = 1000.0;
    this->server->SetClock(FakeClock);
    const int seats = zIpcServer::DefaultMaxClients;
    const std::string big = TextPacket(std::string(1997, 'x'));
    ASSERT_EQ(2000u, big.size());
    std::vector<std::unique_ptr<Client>> partial;
    for (int i = 0; i < seats; i++)
    {
        partial.emplace_back(new Client);
        Admit(*partial.back());
        partial.back()->SendRaw(big.substr(0, 3));
    }
    ASSERT_TRUE(Admitted(seats));
    FakeNow = 1005.0;
    this->Poll();
    Client early;
    Admit(early);
    EXPECT_TRUE(early.ClosedByPeer());

    FakeNow = 1000.0 + zIpcServer::DefaultIdleSeatTime + 5.0;
    this->Poll();
    Client tool;
    Admit(tool);
    tool.SendText("hello");
    ASSERT_TRUE(PollForMessage());
    const int toolId = TakeId();
    EXPECT_GT(toolId, seats);
    auto numClosed = [&] {
        int n = 0;
        for (auto& c : partial)
        {
            n += c->ClosedByPeer(0) ? 1 : 0;
        }
        return n;
    };
    EXPECT_TRUE(PollUntil([&] { this->Poll(); }, [&] { return 1 == numClosed(); }));

    FakeNow = 1000.0 + zIpcServer::DefaultClientTimeout + 1.0;
    EXPECT_TRUE(PollUntil([&] { this->Poll(); }, [&] { return seats == numClosed(); }));
    EXPECT_TRUE(this->server->HasClient(toolId));
    EXPECT_FALSE(tool.ClosedByPeer(0));
    const std::string out = Output();
    EXPECT_NE(std::string::npos, out.find("too many clients"));
    EXPECT_NE(std::string::npos, out.find("idle client gives up its seat"));
    EXPECT_NE(std::string::npos, out.find("zIpcMiniServer: client timeout!\n"));
}

// One byte a second inside one packet is no progress: the client goes
// when the client timeout has passed since its last whole packet. One
// that finishes its packet within the timeout stays.
TEST_F(IpcServer, SlowPacketTimesOut)
{
    FakeNow = 1000.0;
    this->server->SetClock(FakeClock);
    Client slow, finishing;
    Admit(slow);
    Admit(finishing);
    ASSERT_TRUE(Admitted(2));
    const std::string big = TextPacket(std::string(1997, 'x'));
    const std::string text = TextPacket("done");
    finishing.SendRaw(text.substr(0, 3));
    const int timeout = (int)zIpcServer::DefaultClientTimeout;
    for (int second = 1; second < timeout; second++)
    {
        slow.SendRaw(big.substr(second - 1, 1));
        FakeNow = 1000.0 + second;
        if (second == timeout - 10)
        {
            finishing.SendRaw(text.substr(3));
            ASSERT_TRUE(PollForMessage());
            EXPECT_EQ(1, TakeId());
        }
        this->Poll();
    }
    EXPECT_TRUE(this->server->HasClient(0));
    FakeNow = 1000.0 + timeout + 1.0;
    this->Poll();
    EXPECT_FALSE(this->server->HasClient(0));
    EXPECT_TRUE(slow.ClosedByPeer());
    EXPECT_TRUE(this->server->HasClient(1));
    EXPECT_FALSE(finishing.ClosedByPeer(0));
    EXPECT_NE(std::string::npos, Output().find("zIpcMiniServer: client timeout!\n"));
}

// The owner may be busy for longer than the handshake time (a long text):
// a handshake that came meanwhile is taken at the next poll.
TEST_F(IpcServer, HandshakeThatCameWhileTheOwnerWasBusyIsTaken)
{
    this->server->SetAdmissionTimeout(0.1);
    this->Poll();
    Client c;
    Admit(c);
    c.SendText("hello");
    ASSERT_TRUE(PollUntil([] {}, [&] { return this->server->HasClient(0); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    this->Poll();
    EXPECT_TRUE(this->waiting);
    EXPECT_TRUE(this->server->HasClient(0));
    EXPECT_EQ(std::string::npos, Output().find("no handshake in time"));
    ASSERT_TRUE(this->server->Send(0, zIpcPacket("welcome")));
    EXPECT_EQ("welcome", c.ReadText());
}

// One receive of many tiny texts queues no more than the cap; the rest
// follows, in order, as the owner takes them.
TEST_F(IpcServer, OneReceiveOfTinyTextsQueuesNoMoreThanTheCap)
{
    Client c;
    Admit(c);
    c.SendText("first");
    ASSERT_TRUE(PollForMessage());
    zIpcPacket msg;
    int id = -1;
    ASSERT_TRUE(this->server->TakeMessage(msg, id));
    // a receive buffer's worth of one-letter texts, four bytes each
    const int num = 16000;
    std::string many;
    for (int i = 0; i < num; i++)
    {
        many += TextPacket(std::string(1, (char)('a' + i % 26)));
    }
    std::thread sender([&] { c.SendRaw(many); });
    int taken = 0;
    int mostAtOnce = 0;
    bool inOrder = true;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((taken < num) && (std::chrono::steady_clock::now() < end))
    {
        this->Poll();
        int batch = 0;
        while (this->server->TakeMessage(msg, id))
        {
            zString t;
            inOrder = inOrder && msg.GetString(t) && (1 == t.Length()) && (t.Get()[0] == (char)('a' + taken % 26));
            taken++;
            batch++;
        }
        mostAtOnce = std::max(mostAtOnce, batch);
        if (0 == batch)
        {
            std::this_thread::yield();
        }
    }
    sender.join();
    EXPECT_EQ(num, taken);
    EXPECT_TRUE(inOrder);
    EXPECT_LE(mostAtOnce, (int)zIpcServer::MaxQueuedMessages);
}

TEST_F(IpcServer, ManyClientsAtOnceAreServedQuickly)
{
    // more than a small listen queue holds, all connecting at once: each
    // is accepted (and, beyond the cap, closed) without waiting for retries
    const int num = 100;
    std::vector<std::unique_ptr<Client>> clients;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < num; i++)
    {
        clients.emplace_back(new Client);
        ASSERT_TRUE(clients.back()->Connect(this->port));
    }
    const int refused = num - zIpcServer::DefaultMaxClients;
    std::vector<bool> closed(num, false);
    int numClosed = 0;
    // a minute only guards against a hang
    while ((numClosed < refused) && (std::chrono::steady_clock::now() - start < std::chrono::seconds(60)))
    {
        for (int i = 0; i < num; i++)
        {
            if (!closed[i] && clients[i]->ClosedByPeer(1))
            {
                closed[i] = true;
                numClosed++;
            }
        }
    }
    EXPECT_EQ(refused, numClosed) << "clients beyond the cap still open after a minute";
}

TEST_F(IpcServer, ReceivedMessagesWaitingAreBounded)
{
    // a client sends far more than the owner takes; what is not queued
    // stays in the socket until the owner catches up
    const int num = 3000;
    Client c;
    Admit(c);
    std::string many;
    for (int i = 0; i < num; i++)
    {
        many += TextPacket(std::string(1000, 'x'));
    }
    std::thread sender([&] { c.SendRaw(many); });
    for (int i = 0; i < 100; i++)
    {
        this->Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    zIpcPacket msg;
    int id = -1;
    int taken = 0;
    while (this->server->TakeMessage(msg, id))
    {
        taken++;
    }
    EXPECT_GE(taken, (int)zIpcServer::MaxQueuedMessages);
    EXPECT_LT(taken, num);
    PollUntil([&] { this->Poll(); while (this->server->TakeMessage(msg, id)) { taken++; } }, [&] { return num == taken; });
    EXPECT_EQ(num, taken);
    sender.join();
}

TEST(IpcServerSetup, BusyPortLeavesServerInvalid)
{
    uint16_t port = FreePort();
    Platform::SocketHandle blocker = Platform::SocketOpen(true);
    ASSERT_TRUE(Platform::SocketBind(blocker, Loopback(port)));
    ASSERT_TRUE(Platform::SocketListen(blocker, 1));
    testing::internal::CaptureStdout();
    {
        zIpcServer s(zIpcAddress("127.0.0.1", port));
        EXPECT_FALSE(s.IsValid());
        EXPECT_FALSE(s.Poll());
        EXPECT_FALSE(s.Send(0, zIpcPacket("x")));
    }
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("zIpcServer: cannot open port"));
    EXPECT_NE(std::string::npos, out.find("is held by another program; the link is not opened there"));
    Platform::SocketClose(blocker);
}

// Another user's program that listens on the port first, on the loopback
// address or on every address: the link is not opened there, and says why.
TEST(IpcServerSetup, PortHeldByAnotherUserIsLeftAlone)
{
    if (0 != getuid())
    {
        GTEST_SKIP() << "needs root to listen as another user";
    }
    for (uint32_t addr : { 0x7f000001u, 0u })
    {
        SCOPED_TRACE(addr ? "127.0.0.1" : "every address");
        const uint16_t port = FreePort();
        int ready[2], done[2];
        ASSERT_EQ(0, pipe(ready));
        ASSERT_EQ(0, pipe(done));
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (0 == pid)
        {
            // "nobody" listens, with the address reusable as ours is, until told to stop
            if ((0 != setgid(65534)) || (0 != setuid(65534)))
            {
                _exit(3);
            }
            int s = socket(AF_INET, SOCK_STREAM, 0);
            int one = 1;
            setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
            sockaddr_in a = {};
            a.sin_family = AF_INET;
            a.sin_port = htons(port);
            a.sin_addr.s_addr = htonl(addr);
            if ((0 != bind(s, (sockaddr*)&a, sizeof(a))) || (0 != listen(s, 4)))
            {
                _exit(4);
            }
            char c = 1;
            if (1 != write(ready[1], &c, 1))
            {
                _exit(5);
            }
            ssize_t n = read(done[0], &c, 1);
            _exit(1 == n ? 0 : 6);
        }
        close(ready[1]);
        close(done[0]);
        char c = 0;
        const bool listening = (1 == read(ready[0], &c, 1));
        testing::internal::CaptureStdout();
        bool valid = true;
        if (listening)
        {
            zIpcServer server(zIpcAddress("127.0.0.1", port));
            valid = server.IsValid();
        }
        std::string out = testing::internal::GetCapturedStdout();
        c = 1;
        EXPECT_EQ(1, write(done[1], &c, 1));
        int status = 0;
        waitpid(pid, &status, 0);
        close(ready[0]);
        close(done[1]);
        ASSERT_TRUE(listening) << "the other user's program did not listen, status " << WEXITSTATUS(status);
        EXPECT_FALSE(valid);
        EXPECT_NE(std::string::npos, out.find("is held by another program; the link is not opened there")) << out;
    }
}

TEST(IpcServerSetup, ShutdownWithoutClientsIsQuick)
{
    uint16_t port = FreePort();
    // the listener blocks in accept with no timeout: without its wakeup
    // the server's end would never return
    testing::internal::CaptureStdout();
    {
        zIpcServer s(zIpcAddress("127.0.0.1", port));
        ASSERT_TRUE(s.IsValid());
    }
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("zIpcServer: shutting down listener thread.\n"));
    EXPECT_TRUE(PortIsFree(port));
}

}  // namespace ipc_test
