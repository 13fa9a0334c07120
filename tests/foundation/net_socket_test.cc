// Sockets, addresses and the TCP client against real peers on 127.0.0.1.
#include <gtest/gtest.h>
#include <chrono>
#include <string>
#include <thread>
#include "foundation/io/memorystream.h"
#include "foundation/io/uri.h"
#include "foundation/net/ipaddress.h"
#include "foundation/net/socket.h"
#include "foundation/net/tcpclient.h"
#include "foundation/net/tcpclientconnection.h"
#include "support/coreserver.h"

using namespace Net;
using Util::String;

namespace
{
/// a listening socket on 127.0.0.1 with a port of the system's choice
Ptr<Socket> Listener()
{
    // The core server has to be up before a socket is created. Tests that make sockets or
    // addresses without first calling Listener() open it themselves.
    TestSupport::OpenCoreServer();
    Ptr<Socket> s = Socket::Create();
    EXPECT_TRUE(s->Open(Socket::TCP));
    // Address reuse is set before Bind(), because that is the call it influences.
    s->SetReUseAddr(true);
    // With port 0 the real number exists only after Bind(); callers fetch it with GetLocalPort().
    s->SetAddress(IpAddress("127.0.0.1", 0));
    EXPECT_TRUE(s->Bind());
    EXPECT_TRUE(s->Listen());
    return s;
}

// Opens and addresses the socket but does not connect it: the caller makes the Connect() call and
// judges its result. The blocking mode is set beforehand so that it already governs that call.
Ptr<Socket> ConnectTo(uint16_t port, bool blocking = true)
{
    Ptr<Socket> c = Socket::Create();
    EXPECT_TRUE(c->Open(Socket::TCP));
    c->SetBlocking(blocking);
    c->SetAddress(IpAddress("127.0.0.1", port));
    return c;
}

/// poll until the condition holds, at most two seconds
template<class F> bool WaitFor(F cond)
{
    for (int i = 0; i < 200; i++)
    {
        if (cond())
        {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One last check after the final sleep, so a condition met during that sleep still counts.
    return cond();
}

// A stream that does not open gives "", the same as an empty one, so this helper tells something
// only when compared with non-empty text.
std::string Content(const Ptr<IO::Stream>& s)
{
    std::string out;
    s->SetAccessMode(IO::Stream::ReadAccess);
    if (s->Open())
    {
        out.resize(s->GetSize());
        // An empty stream is skipped, which avoids a read of zero bytes.
        if (!out.empty())
        {
            s->Read(&out[0], (int)out.size());
        }
        s->Close();
    }
    return out;
}

// Leaves the stream closed, ready to be passed to Send(). The ASSERT returns from this helper
// only; the calling test runs on.
void Fill(const Ptr<IO::Stream>& s, const std::string& data)
{
    s->SetAccessMode(IO::Stream::WriteAccess);
    ASSERT_TRUE(s->Open());
    s->Write(data.data(), (int)data.size());
    s->Close();
}

/// read exactly n bytes from a blocking socket
std::string RecvAll(const Ptr<Socket>& s, size_t n)
{
    std::string out;
    char buf[4096];
    // TCP keeps no message bounds, so one send may arrive in several pieces.
    while (out.size() < n)
    {
        int got = 0;
        // A closed or failed connection ends the loop with a short result, and the caller's
        // comparison then fails.
        if (Socket::Success != s->Recv(buf, sizeof(buf), got))
        {
            break;
        }
        // A single Recv() may take up to 4096 bytes, so the result is n bytes long only if the
        // peer has sent no more than that.
        out.append(buf, got);
    }
    return out;
}
} // namespace

//------------------------------------------------------------------------------
TEST(NetAddress, NamesResolveWithoutLookupWhereFixed)
{
    TestSupport::OpenCoreServer();
    struct Case { const char* name; const char* addr; };
    const Case cases[] = {
        { "any", "0.0.0.0" },
        { "broadcast", "255.255.255.255" },
        { "127.0.0.1", "127.0.0.1" },
        { "127.1.2.3", "127.1.2.3" },
        { "localhost", "127.0.0.1" },
    };
    for (const Case& c : cases)
    {
        IpAddress a(c.name, 1234);
        // The host name stays as it was given, also for the special names; only the address is
        // resolved.
        EXPECT_STREQ(c.name, a.GetHostName().AsCString());
        EXPECT_STREQ(c.addr, a.GetHostAddr().AsCString()) << c.name;
        EXPECT_EQ(1234, a.GetPort());
    }
    // the dotted-text path takes what the converter gives for bad text
    EXPECT_STREQ("255.255.255.255", IpAddress("1.2.3.4.5", 1).GetHostAddr().AsCString());
}

TEST(NetAddress, FromUriTakesHostAndPortWhenGiven)
{
    TestSupport::OpenCoreServer();
    IpAddress a(IO::URI("http://127.0.0.1:8080/dir/file.xml"));
    EXPECT_STREQ("127.0.0.1", a.GetHostAddr().AsCString());
    EXPECT_EQ(8080, a.GetPort());

    // Without host and port the address falls back to "localhost" and port 0; the http scheme does
    // not bring in a default port.
    IO::URI noHost;
    noHost.SetScheme("http");
    noHost.SetLocalPath("x");
    IpAddress b(noHost);
    EXPECT_STREQ("localhost", b.GetHostName().AsCString());
    EXPECT_EQ(0, b.GetPort());
}

TEST(NetAddress, InternetAddressRanges)
{
    struct Case { const char* addr; bool inet; };
    // Neighbouring rows sit on both sides of a limit: 172.15 and 172.32 count as internet
    // addresses, 172.16 and 172.31 do not.
    const Case cases[] = {
        { "10.0.0.1", false }, { "10.254.1.1", false }, { "10.255.0.1", true },
        { "172.15.0.1", true }, { "172.16.0.1", false }, { "172.31.255.1", false }, { "172.32.0.1", true },
        { "192.168.0.1", false }, { "192.168.255.1", true }, { "192.169.0.1", true },
        { "224.0.0.1", false }, { "255.255.255.255", false }, { "8.8.8.8", true }, { "127.0.0.1", true },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.inet, IpAddress::IsInetAddr(Platform::SocketInetAddr(c.addr))) << c.addr;
    }
}

TEST(NetSocket, ErrorTexts)
{
    EXPECT_STREQ("No error.", Socket::ErrorAsString(Socket::ErrorNone).AsCString());
    // A system code without a mapping gets a general text, whereas an ErrorCode outside the list
    // is fatal, as the death test below shows.
    EXPECT_STREQ("Unknown error (not mapped by Win360Socket class).", Socket::WSAErrorToString(999999).AsCString());
    EXPECT_STREQ("Host not found.", Socket::WSAErrorToString(Platform::SocketErrHostNotFound).AsCString());
    EXPECT_STREQ("Valid name, no data record of requested type.", Socket::ErrorAsString(Socket::ErrorNoData).AsCString());
}

TEST(NetSocketDeath, UnlistedErrorCodeIsFatal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(Socket::ErrorAsString((Socket::ErrorCode)45), "unhandled error code");
}

//------------------------------------------------------------------------------
TEST(NetSocket, AcceptSendRecvAndPeerClose)
{
    Ptr<Socket> server = Listener();
    uint16_t port = server->GetLocalPort();
    ASSERT_NE(0, port);

    Ptr<Socket> client = ConnectTo(port);
    // Connect() succeeds before Accept() is called, because the system completes the handshake for
    // a listening socket. That lets one thread play both sides.
    ASSERT_EQ(Socket::Success, client->Connect());
    Ptr<Socket> peer;
    ASSERT_TRUE(server->Accept(peer));
    EXPECT_STREQ("127.0.0.1", peer->GetAddress().GetHostName().AsCString());
    EXPECT_TRUE(peer->IsBlocking());
    // An accepted socket is connected without ever having gone through Bind().
    EXPECT_FALSE(peer->IsBound());
    EXPECT_TRUE(peer->IsConnected());

    int n = 0;
    ASSERT_EQ(Socket::Success, client->Send("hello", 5, n));
    EXPECT_EQ(5, n);
    EXPECT_EQ("hello", RecvAll(peer, 5));

    // nothing waits: a non-blocking receive would block and prints nothing
    peer->SetBlocking(false);
    char buf[16];
    testing::internal::CaptureStdout();
    // Having no data is a normal result, not an error. Socket errors are printed to stdout, hence
    // the check that nothing appears there.
    EXPECT_EQ(Socket::WouldBlock, peer->Recv(buf, sizeof(buf), n));
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    EXPECT_FALSE(peer->HasRecvData());

    client->Close();
    EXPECT_FALSE(client->IsOpen());
    // The close reaches the peer with a delay, and until then Recv() could still answer
    // WouldBlock. A closed connection also counts as readable, so HasRecvData() turns true without
    // any data.
    EXPECT_TRUE(WaitFor([&] { return peer->HasRecvData(); }));
    EXPECT_EQ(Socket::Closed, peer->Recv(buf, sizeof(buf), n));
    EXPECT_EQ(0, n);
}

TEST(NetSocket, AcceptedSocketInheritsNonBlockingMode)
{
    Ptr<Socket> server = Listener();
    Ptr<Socket> client = ConnectTo(server->GetLocalPort());
    ASSERT_EQ(Socket::Success, client->Connect());
    // The mode is switched on the listener only; the accepted socket takes it from there. Accept()
    // no longer waits from here on, so the pending connection is polled for first.
    server->SetBlocking(false);
    Ptr<Socket> peer;
    ASSERT_TRUE(WaitFor([&] { return server->HasRecvData(); }));
    ASSERT_TRUE(server->Accept(peer));
    EXPECT_FALSE(peer->IsBlocking());
}

TEST(NetSocket, NonBlockingConnectIsUnderWayThenConnected)
{
    Ptr<Socket> server = Listener();
    Ptr<Socket> client = ConnectTo(server->GetLocalPort(), false);
    Socket::Result first = client->Connect();
    // On the loopback a connect may finish at once, so both results are valid.
    EXPECT_TRUE(first == Socket::WouldBlock || first == Socket::Success);
    // A connect still under way must not leave an error code behind.
    EXPECT_EQ(Socket::ErrorNone, client->GetErrorCode());
    ASSERT_TRUE(WaitFor([&] { return client->IsConnected(); }));
    // Calling Connect() again on a connected socket reports success, so a caller may simply repeat
    // the call until it succeeds.
    EXPECT_EQ(Socket::Success, client->Connect());
}

TEST(NetSocket, RefusedConnectReportsError)
{
    // a port that was just free: bind, read it back, close
    uint16_t port;
    {
        // The listener is released at the end of this block, which closes it, so nobody listens on
        // the port any more.
        Ptr<Socket> s = Listener();
        port = s->GetLocalPort();
    }
    Ptr<Socket> client = ConnectTo(port);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Socket::Error, client->Connect());
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Socket::ErrorConnectionRefused, client->GetErrorCode());
    EXPECT_NE(std::string::npos, out.find("Win360Socket::Connect(): connect() failed with 'Connection refused.'!"));
    EXPECT_FALSE(client->IsConnected());

    // the same refusal on a non-blocking socket shows up on the second try
    Ptr<Socket> nb = ConnectTo(port, false);
    Socket::Result r = nb->Connect();
    // The refusal may come at once or only later. In the second case the socket becomes readable
    // when the attempt has failed, and the next Connect() picks up the error.
    if (Socket::WouldBlock == r)
    {
        WaitFor([&] { return nb->HasRecvData(); });
        testing::internal::CaptureStdout();
        r = nb->Connect();
        testing::internal::GetCapturedStdout();
    }
    EXPECT_EQ(Socket::Error, r);
    EXPECT_FALSE(nb->IsConnected());
}

TEST(NetSocket, CloseOfNeverConnectedSocketPrintsNothing)
{
    TestSupport::OpenCoreServer();
    Ptr<Socket> s = Socket::Create();
    ASSERT_TRUE(s->Open(Socket::TCP));
    testing::internal::CaptureStdout();
    s->Close();
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
}

//------------------------------------------------------------------------------
TEST(NetTcpClient, SendWithoutSocketOrDataAndConnectFailure)
{
    Ptr<Socket> server = Listener();
    uint16_t port = server->GetLocalPort();
    Ptr<TcpClient> client = TcpClient::Create();
    // Before the first Connect() there is no socket; both calls report failure instead of
    // asserting.
    EXPECT_FALSE(client->Send());
    EXPECT_FALSE(client->Recv());

    client->SetServerAddress(IpAddress("127.0.0.1", port));
    ASSERT_EQ(TcpClient::Success, client->Connect());
    EXPECT_TRUE(client->Send());  // empty send stream
    client->Disconnect();
    EXPECT_FALSE(client->IsConnected());

    // Drops the only reference to the listener, so the next connect to the saved port is refused.
    // The same client object is used again after Disconnect().
    server = 0;
    testing::internal::CaptureStdout();
    EXPECT_EQ(TcpClient::Error, client->Connect());
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("StdTcpClient: failed to connect to host '127.0.0.1(127.0.0.1)' port '"));
}

TEST(NetTcpClient, LargeSendAndReplyRoundTrip)
{
    Ptr<Socket> server = Listener();
    Ptr<TcpClient> client = TcpClient::Create();
    client->SetServerAddress(IpAddress("127.0.0.1", server->GetLocalPort()));
    ASSERT_EQ(TcpClient::Success, client->Connect());
    Ptr<Socket> peer;
    ASSERT_TRUE(server->Accept(peer));

    // More than the 4096 bytes RecvAll() takes at a time, so the data has to cross in several
    // pieces.
    std::string data(20000, 0);
    for (size_t i = 0; i < data.size(); i++)
    {
        // The pattern repeats only every 256 bytes, so a lost or shifted piece shows up: index 37
        // gives 259, stored as 3.
        data[i] = (char)(i * 7);
    }
    Fill(client->GetSendStream(), data);
    std::string got;
    // The peer is drained while Send() runs; a blocking send larger than the socket buffers would
    // otherwise wait for a reader that never comes. join() must come before got is compared.
    std::thread reader([&] { got = RecvAll(peer, data.size()); });
    EXPECT_TRUE(client->Send());
    reader.join();
    EXPECT_EQ(data, got);
    // A successful Send() empties and closes the stream, so the next message starts from nothing.
    EXPECT_EQ(0, client->GetSendStream()->GetSize());
    EXPECT_FALSE(client->GetSendStream()->IsOpen());

    int n = 0;
    ASSERT_EQ(Socket::Success, peer->Send("reply", 5, n));
    EXPECT_TRUE(client->Recv());  // blocks until the reply is there
    EXPECT_EQ("reply", Content(client->GetRecvStream()));
}

TEST(NetTcpClient, NonBlockingConnectAndBoundedRecv)
{
    Ptr<Socket> server = Listener();
    Ptr<TcpClient> client = TcpClient::Create();
    client->SetBlocking(false);
    client->SetServerAddress(IpAddress("127.0.0.1", server->GetLocalPort()));
    TcpClient::Result r = client->Connect();
    EXPECT_TRUE(r == TcpClient::Connecting || r == TcpClient::Success);
    ASSERT_TRUE(WaitFor([&] { return client->IsConnected(); }));
    Ptr<Socket> peer;
    ASSERT_TRUE(server->Accept(peer));

    // The limit of 100 is below the 300 bytes sent, so the next Recv() has to refuse them.
    client->SetMaxRecvSize(100);
    std::string big(300, 'x');
    int n = 0;
    ASSERT_EQ(Socket::Success, peer->Send(big.data(), (int)big.size(), n));
    // all 300 bytes are there before the client looks
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    testing::internal::CaptureStdout();
    // Going over the limit fails the call, ends the connection and leaves no partial data in the
    // receive stream.
    EXPECT_FALSE(client->Recv());
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(client->IsConnected());
    EXPECT_EQ(0, client->GetRecvStream()->GetSize());
}

//------------------------------------------------------------------------------
TEST(NetTcpClientConnection, PolledReceiveResults)
{
    Ptr<Socket> server = Listener();
    Ptr<Socket> client = ConnectTo(server->GetLocalPort());
    ASSERT_EQ(Socket::Success, client->Connect());
    Ptr<Socket> accepted;
    ASSERT_TRUE(server->Accept(accepted));

    Ptr<TcpClientConnection> con = TcpClientConnection::Create();
    testing::internal::CaptureStdout();
    // Takes over a socket that is already accepted and connected, and announces the client on
    // stdout, which is why the output is captured.
    ASSERT_TRUE(con->Connect(accepted));
    EXPECT_EQ("Client from addr=127.0.0.1 connected!\n", testing::internal::GetCapturedStdout());
    EXPECT_TRUE(con->IsConnected());
    EXPECT_STREQ("127.0.0.1", con->GetClientAddress().GetHostAddr().AsCString());

    // The accepted socket came from a blocking listener, yet this Recv() returns at once when
    // nothing waits.
    EXPECT_EQ(Socket::WouldBlock, con->Recv());
    int n = 0;
    ASSERT_EQ(Socket::Success, client->Send("ping", 4, n));
    // The test keeps its own pointer to the socket the connection uses, so it can wait for
    // arriving data without consuming it.
    ASSERT_TRUE(WaitFor([&] { return accepted->HasRecvData(); }));
    EXPECT_EQ(Socket::Success, con->Recv());
    EXPECT_EQ("ping", Content(con->GetRecvStream()));

    Fill(con->GetSendStream(), "pong");
    EXPECT_EQ(Socket::Success, con->Send());
    EXPECT_EQ(0, con->GetSendStream()->GetSize());
    EXPECT_EQ("pong", RecvAll(client, 4));

    client->Close();
    ASSERT_TRUE(WaitFor([&] { return accepted->HasRecvData(); }));
    // The peer's close is reported as a result of its own, distinct from Error; the test then
    // calls Shutdown() itself.
    EXPECT_EQ(Socket::Closed, con->Recv());
    con->Shutdown();
    EXPECT_FALSE(con->IsConnected());
}

TEST(NetTcpClientConnection, FloodingPeerIsDropped)
{
    Ptr<Socket> server = Listener();
    Ptr<Socket> client = ConnectTo(server->GetLocalPort());
    ASSERT_EQ(Socket::Success, client->Connect());
    Ptr<Socket> accepted;
    ASSERT_TRUE(server->Accept(accepted));
    Ptr<TcpClientConnection> con = TcpClientConnection::Create();
    testing::internal::CaptureStdout();
    ASSERT_TRUE(con->Connect(accepted));
    con->SetMaxRecvSize(1000);
    std::string big(5000, 'y');
    int n = 0;
    ASSERT_EQ(Socket::Success, client->Send(big.data(), (int)big.size(), n));
    ASSERT_TRUE(WaitFor([&] { return accepted->HasRecvData(); }));
    // HasRecvData() is true from the first byte on; the pause gives the rest time to arrive, so
    // that more than the 1000 allowed bytes are waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(Socket::Error, con->Recv());
    testing::internal::GetCapturedStdout();
    // Here the connection has dropped the peer by itself, without a Shutdown() call.
    EXPECT_FALSE(con->IsConnected());
}

TEST(NetTcpClientConnection, SendWithoutSocketFailsAndUnconnectedSocketIsRefused)
{
    TestSupport::OpenCoreServer();
    Ptr<TcpClientConnection> con = TcpClientConnection::Create();
    Ptr<IO::MemoryStream> data = IO::MemoryStream::Create();
    Fill(data, "abc");
    // This form of Send() takes the caller's stream instead of the connection's own; without a
    // socket it returns Error.
    EXPECT_EQ(Socket::Error, con->Send(data));

    Ptr<Socket> s = Socket::Create();
    ASSERT_TRUE(s->Open(Socket::TCP));
    // An open socket that never connected is turned down, and the connection stays unconnected.
    EXPECT_FALSE(con->Connect(s));
    EXPECT_FALSE(con->IsConnected());
}
