// The HTTP client and streams against real servers on 127.0.0.1: Python's
// http.server for files, and a canned server for answers it would not give.
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>
#include <zlib.h>
#include "foundation/http/httpclient.h"
#include "foundation/http/httpclientregistry.h"
#include "foundation/http/httpresponsereader.h"
#include "foundation/http/httpstream.h"
#include "foundation/io/ioserver.h"
#include "foundation/io/memorystream.h"
#include "platform/net/socket.h"
#include "support/coreserver.h"

using namespace Http;

namespace
{
// Port and address go in network byte order, hence the conversions. Family 2 is IPv4 and
// 0x7f000001 is 127.0.0.1. With port 0 a bind lets the system choose a free port.
Platform::SockAddr Loopback(uint16_t port)
{
    Platform::SockAddr a = {};
    a.family = 2;
    a.port = Platform::HostToNet16(port);
    a.addr = Platform::HostToNet32(0x7f000001);
    return a;
}

// Binds to port 0, reads back the number the system chose and closes the socket again. Nothing
// holds the port after that; the number was merely free a moment ago.
uint16_t FreePort()
{
    Platform::SocketHandle s = Platform::SocketOpen(true);
    Platform::SocketBind(s, Loopback(0));
    Platform::SockAddr a;
    Platform::SocketLocalAddr(s, &a);
    Platform::SocketClose(s);
    return Platform::NetToHost16(a.port);
}

/// a listener on a free loopback port, which it gives in `port`
Platform::SocketHandle ListenOnLoopback(uint16_t& port)
{
    // The socket stays open, so the port remains taken. The caller owns the handle and has to
    // close it.
    Platform::SocketHandle s = Platform::SocketOpen(true);
    Platform::SocketBind(s, Loopback(0));
    // The system completes connections into this queue by itself, so a client can connect before
    // the server's thread has reached its accept.
    Platform::SocketListen(s, 4);
    Platform::SockAddr a;
    Platform::SocketLocalAddr(s, &a);
    port = Platform::NetToHost16(a.port);
    return s;
}

bool Connectable(uint16_t port)
{
    Platform::SocketHandle s = Platform::SocketOpen(true);
    bool ok = Platform::SocketConnect(s, Loopback(port));
    Platform::SocketClose(s);
    return ok;
}

// Gives a stream's bytes from its start and leaves it open or closed as it was found. An empty
// stream and one that cannot be opened both give an empty string.
std::string Content(const Ptr<IO::Stream>& s)
{
    std::string out;
    bool wasOpen = s->IsOpen();
    if (!wasOpen)
    {
        s->SetAccessMode(IO::Stream::ReadAccess);
        if (!s->Open())
        {
            return out;
        }
    }
    s->Seek(0, IO::Stream::Begin);
    out.resize(s->GetSize());
    // An empty stream has no first byte to read into, so the read is skipped.
    if (!out.empty())
    {
        s->Read(&out[0], (int)out.size());
    }
    if (!wasOpen)
    {
        s->Close();
    }
    return out;
}

/// the ".nz" form of some bytes
std::string NzOf(const std::string& data)
{
    // compressBound gives the largest size the packed data can have. compress2 replaces it with
    // the size really used, and the string is then cut to that.
    uLongf len = compressBound(data.size());
    std::string z(len, 0);
    compress2((Bytef*)&z[0], &len, (const Bytef*)data.data(), data.size(), 9);
    z.resize(len);
    std::string out = "__ZN";
    uint32_t n = (uint32_t)data.size();
    // The unpacked size follows as four bytes, lowest first: 300 is 0x12c and gives 2c 01 00 00.
    for (int i = 0; i < 4; i++)
    {
        out += (char)((n >> (8 * i)) & 0xff);
    }
    return out + z;
}

/// python3 -m http.server on a free loopback port, serving a scratch folder
class PythonServer
{
public:
    // Starts the server in a child process and returns once it accepts connections, has died or
    // has had about 20 seconds. Which of these it was shows in 'running', which the fixture checks
    // before each test.
    PythonServer()
    {
        char tmpl[] = "/tmp/halvane_http_XXXXXX";
        // mkdtemp writes the chosen name over the X's, so the template must be a writable array
        // and not a literal.
        this->dir = mkdtemp(tmpl);
        this->port = FreePort();
        // Built before the fork, so the child has no memory to allocate between fork and exec.
        std::string portText = std::to_string(this->port);
        this->pid = fork();
        if (0 == this->pid)
        {
            // the server dies with the test binary, whatever ends it
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            // The server logs its requests; this keeps the log out of the test's own output.
            int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            dup2(devnull, 2);
            execlp("python3", "python3", "-m", "http.server", portText.c_str(), "--bind", "127.0.0.1",
                   "--directory", this->dir.c_str(), (char*)0);
            // Reached only when python3 could not be started. _exit leaves the output buffers
            // copied from the parent unwritten, where exit would flush them a second time.
            _exit(127);
        }
        for (int i = 0; i < 2000 && !Connectable(this->port); i++)
        {
            int status;
            // A child that has already ended, for instance because python3 is missing, is
            // collected here so that the loop does not wait out its whole time. Setting pid to -1
            // tells the destructor that no process is left to end.
            if (this->pid == waitpid(this->pid, &status, WNOHANG))
            {
                this->pid = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        this->running = (this->pid > 0) && Connectable(this->port);
    }
    ~PythonServer()
    {
        // The guard matters: kill with -1 addresses every process the user may signal.
        if (this->pid > 0)
        {
            kill(this->pid, SIGKILL);
            int status;
            // Collects the killed child, so no zombie stays behind and the server is gone before
            // its folder is removed.
            waitpid(this->pid, &status, 0);
        }
        std::error_code ec;
        std::filesystem::remove_all(this->dir, ec);
    }
    void Put(const std::string& rel, const std::string& bytes)
    {
        std::filesystem::create_directories(std::filesystem::path(this->dir + "/" + rel).parent_path());
        // The unnamed stream closes at the end of the statement, so the file is complete before a
        // test asks for it.
        std::ofstream(this->dir + "/" + rel, std::ios::binary) << bytes;
    }
    std::string Url(const std::string& rel, const char* scheme = "http") const
    {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(this->port) + "/" + rel;
    }
    std::string dir;
    uint16_t port = 0;
    pid_t pid = -1;
    bool running = false;
};

/// answers one connection with canned bytes, piece by piece, then closes
class CannedServer
{
public:
    // The pieces are copied into the thread's function, so the caller's list may go at once. The
    // listener is open before the thread starts, and clients can connect as soon as the
    // constructor returns.
    CannedServer(std::vector<std::string> pieces, int pauseMs = 0)
    {
        this->listener = ListenOnLoopback(this->port);
        this->thread = std::thread([this, pieces, pauseMs] {
            // Each wait has a limit, so the thread ends, and the destructor's join returns, even
            // if no client comes or one falls silent.
            if (Platform::SocketSelect(this->listener, false, 5000) <= 0)
            {
                return;
            }
            Platform::SocketHandle c = Platform::SocketAccept(this->listener, 0);
            char buf[4096];
            // Reads to the blank line that ends a request head. A head may arrive in several
            // parts, so the search covers all that has come so far.
            while (std::string::npos == this->request.find("\r\n\r\n"))
            {
                if (Platform::SocketSelect(c, false, 5000) <= 0) break;
                int n = Platform::SocketRecv(c, buf, sizeof(buf));
                if (n <= 0) break;
                this->request.append(buf, n);
            }
            for (const std::string& p : pieces)
            {
                Platform::SocketSend(c, p.data(), (int)p.size());
                if (pauseMs)
                {
                    // The pause lets the pieces arrive apart, which makes the client put heads and
                    // bodies together from several reads.
                    std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
                }
            }
            // Ends the sending side alone: the client sees the end of the data while the socket
            // stays open. A full close with unread input could reset the connection and lose the
            // answer on its way.
            Platform::SocketShutdown(c, Platform::SocketShutdownSend);
            // wait for the client to go away
            Platform::SocketSelect(c, false, 2000);
            Platform::SocketClose(c);
        });
    }
    ~CannedServer()
    {
        // The thread uses the listener, so it has to end before the listener is closed.
        this->thread.join();
        Platform::SocketClose(this->listener);
    }
    std::string Url(const std::string& rel) const
    {
        return "http://127.0.0.1:" + std::to_string(this->port) + "/" + rel;
    }
    Platform::SocketHandle listener;
    uint16_t port;
    // Filled by the server's thread before the first piece is sent, so a test may read it once the
    // answer has come.
    std::string request;
    std::thread thread;
};

/// answers every request on every connection with one canned head and a
/// body of "ok", and never closes a connection itself: whether the client
/// comes back on the same connection shows its own decision
class KeepingServer
{
public:
    // Each line of the head must end in \r\n, the last one too, because the length line is put
    // right behind it.
    explicit KeepingServer(std::string head) : head(std::move(head))
    {
        this->listener = ListenOnLoopback(this->port);
        this->thread = std::thread([this] { this->Run(); });
    }
    ~KeepingServer()
    {
        // Set before the join, as both loops of the thread run until they see it. They wake at
        // least every 50 ms while waiting for input, so the join is short.
        this->stop = true;
        this->thread.join();
        Platform::SocketClose(this->listener);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(this->port) + "/x"; }
    // Counted by the server's thread while the test's thread may read, hence atomic.
    std::atomic<int> connections{ 0 };
    std::atomic<int> requests{ 0 };
    uint16_t port;

private:
    void Run()
    {
        while (!this->stop)
        {
            if (Platform::SocketSelect(this->listener, false, 50) <= 0)
            {
                continue;
            }
            Platform::SocketHandle c = Platform::SocketAccept(this->listener, 0);
            this->connections++;
            std::string got;
            char buf[4096];
            // one connection at a time, served until the client closes it
            while (!this->stop)
            {
                if (Platform::SocketSelect(c, false, 50) <= 0)
                {
                    continue;
                }
                int n = Platform::SocketRecv(c, buf, sizeof(buf));
                if (n <= 0)
                {
                    // The client has closed, so the outer loop goes on to accept the next
                    // connection.
                    break;
                }
                got.append(buf, n);
                // One read may hold several requests or part of one. Each complete head is cut off
                // and answered, and a part stays in 'got' until the rest arrives.
                for (size_t end; std::string::npos != (end = got.find("\r\n\r\n"));)
                {
                    got.erase(0, end + 4);
                    this->requests++;
                    std::string answer = this->head + "Content-Length: 2\r\n\r\nok";
                    Platform::SocketSend(c, answer.data(), (int)answer.size());
                }
            }
            Platform::SocketClose(c);
        }
    }
    std::string head;
    Platform::SocketHandle listener;
    std::atomic<bool> stop{ false };
    std::thread thread;
};

class HttpTest : public ::testing::Test
{
protected:
    // The core server comes first, then the I/O server, then the registry; the tear-down releases
    // the last two in reverse.
    void SetUp() override
    {
        TestSupport::OpenCoreServer();
        this->io = IO::IoServer::Create();
        this->registry = HttpClientRegistry::Create();
        this->registry->Setup();
    }
    void TearDown() override
    {
        this->registry = 0;
        this->io = 0;
    }
    /// open an "http" or "httpnz" stream through the I/O server
    bool OpenUrl(const std::string& url, Ptr<IO::Stream>& out, std::string* printed = 0)
    {
        out = this->io->CreateStream(IO::URI(url.c_str()));
        EXPECT_TRUE(out.isvalid());
        // The output is captured whether or not the caller wants the text, so the messages about
        // opening stay out of the test log.
        testing::internal::CaptureStdout();
        bool ok = out->Open();
        std::string text = testing::internal::GetCapturedStdout();
        if (printed)
        {
            *printed = text;
        }
        return ok;
    }
    /// one GET through a fresh client: status and content; a failed
    /// connection fails the test and gives InvalidHttpStatus, unsent
    HttpStatus::Code Get(const std::string& url, std::string& content, int maxContent = 0, int waitMs = 3000)
    {
        // A new client for each call, so no connection is left over from an earlier request.
        Ptr<HttpClient> client = HttpClient::Create();
        // 0 leaves the client's own bound in force.
        if (maxContent)
        {
            client->SetMaxContentLength(maxContent);
        }
        client->SetTimeout(waitMs);
        IO::URI uri(url.c_str());
        content.clear();
        if (!client->Connect(uri))
        {
            // The fatal assertions of googletest need a function that returns void, so the failure
            // is recorded here and the function returns by hand.
            ADD_FAILURE() << "no connection to " << url;
            return HttpStatus::InvalidHttpStatus;
        }
        Ptr<IO::MemoryStream> body = IO::MemoryStream::Create();
        testing::internal::CaptureStdout();
        HttpStatus::Code status = client->SendRequest(HttpMethod::Get, uri, body.get());
        testing::internal::GetCapturedStdout();
        // The body may have been left open or closed by the request; Content copes with both.
        content = Content(body.get());
        return status;
    }
    Ptr<IO::IoServer> io;
    Ptr<HttpClientRegistry> registry;
};
} // namespace

//------------------------------------------------------------------------------
TEST(HttpTexts, MethodsAndStatusCodes)
{
    EXPECT_STREQ("GET", HttpMethod::ToString(HttpMethod::Get).AsCString());
    EXPECT_STREQ("CONNECT", HttpMethod::ToString(HttpMethod::Connect).AsCString());
    EXPECT_STREQ("InvalidHttpMethod", HttpMethod::ToString((HttpMethod::Code)42).AsCString());
    EXPECT_EQ(HttpMethod::Put, HttpMethod::FromString("PUT"));

    struct Case { const char* text; int code; const char* human; };
    // Two kinds of unknown code: 405 is kept as a number but has no text of its own, while "501"
    // and "20" turn into 65535. The checks after the loop show that 501 does have a text and a
    // number when the code is given by its name.
    const Case cases[] = {
        { "100", 100, "Continue" }, { "200", 200, "OK" }, { "404", 404, "Not Found" },
        { "405", 405, "Invalid Status Code" }, { "503", 503, "Service Unavailable" },
        { "501", 65535, "Invalid Status Code" }, { "20", 65535, "Invalid Status Code" },
    };
    for (const Case& c : cases)
    {
        HttpStatus::Code code = HttpStatus::FromString(c.text);
        EXPECT_EQ(c.code, code) << c.text;
        EXPECT_STREQ(c.human, HttpStatus::ToHumanReadableString(code).AsCString()) << c.text;
    }
    EXPECT_STREQ("Not Implemented", HttpStatus::ToHumanReadableString(HttpStatus::NotImplemented).AsCString());
    EXPECT_STREQ("501", HttpStatus::ToString(HttpStatus::NotImplemented).AsCString());
}

TEST(HttpTexts, NzContainerLayout)
{
    std::string nz = NzOf(std::string(100, 'a'));
    // The length 8 has to be given, since the zero bytes would otherwise end the literal early.
    // The bytes are "__ZN" and then 100 as 64 00 00 00.
    EXPECT_EQ(std::string("\x5F\x5F\x5A\x4E\x64\x00\x00\x00", 8), nz.substr(0, 8));
}

//------------------------------------------------------------------------------
class HttpPython : public HttpTest
{
protected:
    // One server serves the whole suite, which saves starting Python for each test. Files put
    // there by one test stay for the next, so their names must not clash.
    static void SetUpTestSuite() { Server = new PythonServer; }
    static void TearDownTestSuite()
    {
        delete Server;
        Server = 0;
    }
    void SetUp() override
    {
        HttpTest::SetUp();
        // Checked after the base set-up, since the tear-down runs for a skipped test too.
        if (!Server->running)
        {
            GTEST_SKIP() << "python3 http.server could not be started";
        }
    }
    static PythonServer* Server;
};
PythonServer* HttpPython::Server = 0;

TEST_F(HttpPython, Files)
{
    PythonServer& server = *Server;
    std::string big(200000, 0);
    for (size_t i = 0; i < big.size(); i++)
    {
        // 31 is odd, so any 256 bytes in a row hold every byte value once. A read that stopped at
        // a zero byte or changed line ends would show.
        big[i] = (char)(i * 31 + 7);
    }
    server.Put("dir/file.xml", "<root a=\"1\"/>");
    server.Put("dir/big.bin", big);

    Ptr<IO::Stream> s;
    std::string printed;
    ASSERT_TRUE(OpenUrl(server.Url("dir/file.xml"), s, &printed));
    EXPECT_EQ("HttpStream: Opening '" + server.Url("dir/file.xml") + "'...ok!\n", printed);
    EXPECT_TRUE(s->IsOpen());
    EXPECT_EQ("<root a=\"1\"/>", Content(s));
    s->Close();

    // the server closed the connection after the answer: the next request
    // on the same host connects again
    Ptr<IO::Stream> b;
    ASSERT_TRUE(OpenUrl(server.Url("dir/big.bin"), b));
    // Compared inside EXPECT_TRUE so that a mismatch does not print 200000 bytes twice.
    EXPECT_TRUE(big == Content(b));
    b->Close();

    Ptr<IO::Stream> missing;
    EXPECT_FALSE(OpenUrl(server.Url("dir/none.xml"), missing, &printed));
    EXPECT_NE(std::string::npos, printed.find("...failed!\n"));
    // A failed open leaves an "http" stream open and empty, so it still has to be closed. The
    // "httpnz" stream in the next test is closed after a failure.
    EXPECT_TRUE(missing->IsOpen());
    EXPECT_EQ(0, missing->GetSize());
    missing->Close();
}

TEST_F(HttpPython, PackedFiles)
{
    PythonServer& server = *Server;
    std::string text;
    for (int i = 0; i < 1000; i++)
    {
        text += "line " + std::to_string(i) + "\n";
    }
    // Stored with the suffix but asked for without it: the stream adds ".nz" itself, as its
    // message shows.
    server.Put("a.txt.nz", NzOf(text));
    server.Put("notnz.txt.nz", "plain text, not packed");
    std::string broken = NzOf(text);
    // The container's head is 8 bytes long, so bytes 20 and 21 lie in the packed data. The head
    // still looks right and the fault shows only on unpacking.
    broken[20] ^= 0x55;
    broken[21] ^= 0x55;
    server.Put("broken.txt.nz", broken);
    std::string lying = NzOf(text);
    // The text is 8890 bytes long, 0x22ba, so raising the lowest byte from ba to bb makes the head
    // claim 8891.
    lying[4] = (char)(lying[4] + 1);  // names one byte more than it holds
    server.Put("lying.txt.nz", lying);

    Ptr<IO::Stream> s;
    std::string printed;
    ASSERT_TRUE(OpenUrl(server.Url("a.txt", "httpnz"), s, &printed));
    EXPECT_EQ("HttpNzStream: Opening '" + server.Url("a.txt.nz", "httpnz") + "'...ok!\n", printed);
    EXPECT_EQ(text, Content(s));
    s->Close();

    const char* const bad[] = { "notnz.txt", "broken.txt", "lying.txt", "absent.txt" };
    for (const char* name : bad)
    {
        Ptr<IO::Stream> f;
        EXPECT_FALSE(OpenUrl(server.Url(name, "httpnz"), f, &printed)) << name;
        EXPECT_NE(std::string::npos, printed.find("failed")) << name << ": " << printed;
        EXPECT_FALSE(f->IsOpen()) << name;
    }
}

TEST_F(HttpPython, RegistryKeepsOneClientPerHost)
{
    PythonServer& server = *Server;
    IO::URI a(server.Url("x.xml").c_str());
    IO::URI b(server.Url("y.xml").c_str());
    Ptr<HttpClient> ca = this->registry->AcquireClient(a);
    Ptr<HttpClient> cb = this->registry->AcquireClient(b);
    // Both addresses name the same host and port; the path plays no part in choosing the client.
    EXPECT_TRUE(ca == cb);
    EXPECT_EQ(2, this->registry->GetUseCount(a));
    EXPECT_TRUE(this->registry->IsClientConnected(a));
    // Acquiring and releasing must pair up. The count belongs to the host, so a release through
    // one address shows in the count asked for through the other.
    this->registry->ReleaseClient(a);
    EXPECT_EQ(1, this->registry->GetUseCount(b));
    this->registry->ReleaseClient(b);
    EXPECT_EQ(0, this->registry->GetUseCount(a));
    // still kept until idle clients are closed
    EXPECT_TRUE(this->registry->IsClientConnected(a));
    this->registry->CloseIdleClients();
    EXPECT_FALSE(this->registry->IsClientConnected(a));
}

TEST_F(HttpTest, NoRegistryIsAClearFailure)
{
    // Releases the fixture's only reference, so the stream has no registry to ask. The open must
    // then fail with a reason of its own and not as a failed connection.
    this->registry = 0;
    Ptr<IO::Stream> s;
    std::string printed;
    EXPECT_FALSE(OpenUrl("http://127.0.0.1:1/x", s, &printed));
    EXPECT_NE(std::string::npos, printed.find("no HTTP client registry"));
    s->Close();
}

TEST_F(HttpTest, UnreachableServerFails)
{
    // The port was closed a moment ago and has no listener, so the connection is refused and no
    // timeout has to run out.
    uint16_t port = FreePort();
    Ptr<IO::Stream> s;
    std::string printed;
    EXPECT_FALSE(OpenUrl("http://127.0.0.1:" + std::to_string(port) + "/x", s, &printed));
    EXPECT_NE(std::string::npos, printed.find("failed!\n"));
    s->Close();
}

//------------------------------------------------------------------------------
TEST_F(HttpTest, RequestHeadAsSent)
{
    CannedServer server({ "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok" });
    std::string content;
    // Everything after the '#' belongs to the fragment, the question mark included, so none of it
    // appears in the request line.
    EXPECT_EQ(HttpStatus::OK, Get(server.Url("dir/file.xml#frag?q=1"), content));
    EXPECT_EQ("ok", content);
    EXPECT_EQ("GET /dir/file.xml HTTP/1.1\r\n"
              "Host: 127.0.0.1\r\n"
              "User-Agent: Mozilla\r\n"
              "Keep-Alive: 300\r\n"
              "Connection: keep-alive\r\n\r\n", server.request);
}

TEST_F(HttpTest, UnusualAnswers)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> pieces;
        int status;
        const char* content;
    };
    // Three outcomes: 65535 for an answer that makes no sense, 503 for a connection that ended
    // before the answer was whole, and otherwise the server's own status. "short body" promises 10
    // bytes and sends 5, and the 5 are dropped. A missing length gives an empty body, and the body
    // of a 404 is not passed on.
    const Case cases[] = {
        { "not implemented", { "HTTP/1.1 501 Not Implemented\r\n\r\n" }, 65535, "" },
        { "two-part status line", { "HTTP/1.1 200\r\nContent-Length: 2\r\n\r\nok" }, 65535, "" },
        { "not http", { "SMTP ready\r\n\r\n" }, 65535, "" },
        { "no length", { "HTTP/1.1 200 OK\r\n\r\nbody without length" }, 200, "" },
        { "404 with body", { "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\ngone" }, 404, "" },
        { "type with parameters, spaced length",
          { "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length:   5 \r\n\r\nhello" }, 200, "hello" },
        { "odd type", { "HTTP/1.1 200 OK\r\nContent-Type: nonsense\r\nContent-Length: 2\r\n\r\nhi" }, 200, "hi" },
        { "bad length", { "HTTP/1.1 200 OK\r\nContent-Length: 1 2\r\n\r\nhello" }, 65535, "" },
        { "negative length", { "HTTP/1.1 200 OK\r\nContent-Length: -5\r\n\r\nhello" }, 65535, "" },
        { "short body", { "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhello" }, 503, "" },
        { "head in pieces", { "HTTP/1.1 200 O", "K\r\nContent-Len", "gth: 3\r\n", "\r\n", "a", "bc" }, 200, "abc" },
        { "nothing", {}, 503, "" },
        { "head that never ends", { "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n" }, 503, "" },
    };
    // each server closes after its bytes; a client that waited on for more
    // would wait out its two minutes, and the test gives up after one
    for (const Case& c : cases)
    {
        CannedServer server(c.pieces, 20);
        std::string content;
        // Runs on a second thread so that this one can limit the wait. 'got' is declared last, and
        // its destructor waits for the task, so the server and 'content' outlive the request.
        auto got = std::async(std::launch::async, [&] { return Get(server.Url("x"), content, 0, 120000); });
        ASSERT_EQ(std::future_status::ready, got.wait_for(std::chrono::minutes(1)))
            << c.name << ": the client waited on after the server closed";
        // The result is fetched before 'content' is read, since the other thread writes that
        // string until it finishes.
        EXPECT_EQ(c.status, got.get()) << c.name;
        EXPECT_EQ(c.content, content) << c.name;
    }
}

TEST_F(HttpTest, BodyBeyondTheBoundIsRefused)
{
    CannedServer server({ "HTTP/1.1 200 OK\r\nContent-Length: 999999999\r\n\r\nxxxx" });
    std::string content;
    // The announced 999999999 bytes exceed the bound of 1000, so the answer is refused, and the
    // four bytes that did arrive are not handed on.
    EXPECT_EQ(HttpStatus::ServiceUnavailable, Get(server.Url("x"), content, 1000));
    EXPECT_EQ("", content);
}

TEST_F(HttpTest, DrippedBodyMeetsTheRequestDeadline)
{
    // a byte every 150 ms never trips the wait for the next bytes, but the
    // whole request has its own deadline
    std::vector<std::string> pieces = { "HTTP/1.1 200 OK\r\nContent-Length: 20\r\n\r\n" };
    // Twenty pieces with 150 ms after each make three seconds.
    for (int i = 0; i < 20; i++)
    {
        pieces.push_back("x");
    }
    CannedServer server(pieces, 150);
    Ptr<HttpClient> client = HttpClient::Create();
    // The two limits measure different things: 3000 ms is the longest silence allowed, 600 ms the
    // longest whole request. The bytes sent at 150, 300 and 450 ms meet the first limit and cannot
    // hold off the second.
    client->SetTimeout(3000);
    client->SetRequestTimeout(600);
    IO::URI uri(server.Url("x").c_str());
    ASSERT_TRUE(client->Connect(uri));
    Ptr<IO::MemoryStream> body = IO::MemoryStream::Create();
    testing::internal::CaptureStdout();
    // the drip lasts three seconds at the least; only the deadline ends
    // the request before it with this reason
    EXPECT_EQ(HttpStatus::ServiceUnavailable, client->SendRequest(HttpMethod::Get, uri, body.get()));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("request took too long"));
    // The rest of the body is still on its way, and on a connection kept open it would be taken
    // for the start of the next answer.
    EXPECT_FALSE(client->IsConnected());
}

TEST_F(HttpTest, RegistryKeepsOneClientPerHostAndPort)
{
    CannedServer one({ "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\none" });
    CannedServer two({ "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\ntwo" });
    IO::URI a(one.Url("x").c_str());
    IO::URI b(two.Url("x").c_str());
    Ptr<HttpClient> ca = this->registry->AcquireClient(a);
    Ptr<HttpClient> cb = this->registry->AcquireClient(b);
    ASSERT_TRUE(ca->IsConnected() && cb->IsConnected());
    // The host is the same and the ports differ, so two clients are needed and each is counted by
    // itself.
    EXPECT_FALSE(ca == cb);
    EXPECT_EQ(1, this->registry->GetUseCount(a));
    EXPECT_EQ(1, this->registry->GetUseCount(b));
    // each request reaches the server of its own port
    for (auto [client, uri, answer] : { std::make_tuple(cb, b, "two"), std::make_tuple(ca, a, "one") })
    {
        Ptr<IO::MemoryStream> body = IO::MemoryStream::Create();
        // The client acquired second sends first, so answers mixed up between the two connections
        // would show.
        EXPECT_EQ(HttpStatus::OK, client->SendRequest(HttpMethod::Get, uri, body.get()));
        EXPECT_EQ(answer, Content(body.get()));
    }
    this->registry->ReleaseClient(a);
    this->registry->ReleaseClient(b);
}

TEST_F(HttpTest, ConnectingToAFullQueueGivesUp)
{
    // a listener that never accepts, its queue filled by others
    Platform::SocketHandle listener = Platform::SocketOpen(true);
    ASSERT_TRUE(Platform::SocketBind(listener, Loopback(0)));
    // The smallest queue the system grants, so a few connections are enough to fill it.
    ASSERT_TRUE(Platform::SocketListen(listener, 0));
    Platform::SockAddr la;
    Platform::SocketLocalAddr(listener, &la);
    std::vector<Platform::SocketHandle> fillers;
    for (int i = 0; i < 8; i++)
    {
        Platform::SocketHandle f = Platform::SocketOpen(true);
        // Non-blocking, so each connect returns at once, even when the queue has no room for it.
        Platform::SocketSetBlocking(f, false);
        Platform::SocketConnect(f, la);
        // Kept until the end, since a closed filler could give up its place.
        fillers.push_back(f);
    }
    Ptr<HttpClient> client = HttpClient::Create();
    client->SetConnectTimeout(300);
    IO::URI uri(("http://127.0.0.1:" + std::to_string(Platform::NetToHost16(la.port)) + "/x").c_str());
    // without the bound the connect would wait out the system's retries
    testing::internal::CaptureStdout();
    EXPECT_FALSE(client->Connect(uri));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("no connection within 300 ms")) << out;
    client->Disconnect();
    for (Platform::SocketHandle f : fillers)
    {
        // The fillers have done their work once the client has given up, and can be closed in any
        // order.
        Platform::SocketClose(f);
    }
    Platform::SocketClose(listener);
}

// an HTTP/1.0 server closes after its answer unless it says keep-alive, an
// HTTP/1.1 server keeps unless it says close; a connection the server
// closes is not used again, a kept one is
TEST_F(HttpTest, ConnectionIsReusedOnlyWhenTheServerKeepsIt)
{
    // 'kept' is what the client must decide from the head alone, as the server leaves each
    // connection open. The rows show that the version sets the default, that a Connection line
    // overrides it, and that upper and lower case do not matter in it.
    struct Case { const char* head; bool kept; };
    const Case cases[] = {
        { "HTTP/1.0 200 OK\r\n", false },
        { "HTTP/1.1 200 OK\r\nConnection: close\r\n", false },
        { "HTTP/1.1 200 OK\r\nconnection: Close\r\n", false },
        { "HTTP/1.1 200 OK\r\n", true },
        { "HTTP/1.1 200 OK\r\nConnection: keep-alive\r\n", true },
        { "HTTP/1.0 200 OK\r\nConnection: Keep-Alive\r\n", true },
    };
    for (const Case& c : cases)
    {
        KeepingServer server(c.head);
        IO::URI uri(server.Url().c_str());
        for (int i = 0; i < 3; i++)
        {
            // Released again at the end of each round. The registry holds on to the client in
            // between, and one that dropped its connection must come back connected.
            Ptr<HttpClient> client = this->registry->AcquireClient(uri);
            ASSERT_TRUE(client->IsConnected()) << c.head;
            Ptr<IO::MemoryStream> body = IO::MemoryStream::Create();
            testing::internal::CaptureStdout();
            EXPECT_EQ(HttpStatus::OK, client->SendRequest(HttpMethod::Get, uri, body.get())) << c.head;
            // Connecting again is part of normal work here, so it must not print anything.
            EXPECT_EQ("", testing::internal::GetCapturedStdout()) << c.head;
            EXPECT_EQ("ok", Content(body.get())) << c.head;
            EXPECT_EQ(c.kept, client->IsConnected()) << c.head;
            this->registry->ReleaseClient(uri);
        }
        // every request answered once: none went unanswered and again
        EXPECT_EQ(3, server.requests.load()) << c.head;
        // Three requests share one connection if it is kept; otherwise each needs its own.
        EXPECT_EQ(c.kept ? 1 : 3, server.connections.load()) << c.head;
        // Drops the idle client while its server is still there, so the next case starts without
        // one.
        this->registry->CloseIdleClients();
    }
}

TEST(HttpResponseReader, HeadersOnlyForOk)
{
    TestSupport::OpenCoreServer();
    Ptr<IO::MemoryStream> s = IO::MemoryStream::Create();
    s->SetAccessMode(IO::Stream::WriteAccess);
    s->Open();
    std::string text = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\ncontent-length: 7\r\nContent-Length: 12\r\n\r\n";
    s->Write(text.data(), (int)text.size());
    // The text is written and the stream closed first; the reader then opens the same stream for
    // itself.
    s->Close();
    Ptr<HttpResponseReader> r = HttpResponseReader::Create();
    r->SetStream(s.get());
    ASSERT_TRUE(r->Open());
    EXPECT_TRUE(r->ReadResponse());
    // The status, length and type are asked for after closing, so the reader has to keep what it
    // parsed.
    r->Close();
    EXPECT_TRUE(r->IsValidHttpResponse());
    EXPECT_EQ(HttpStatus::OK, r->GetStatusCode());
    // names are matched as spelt: the lower-case line is not read
    EXPECT_EQ(12, r->GetContentLength());
    EXPECT_STREQ("text", r->GetContentType().GetType().AsCString());
    EXPECT_STREQ("xml", r->GetContentType().GetSubType().AsCString());
}
