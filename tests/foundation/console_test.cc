#include <gtest/gtest.h>
#include "support/coreserver.h"
#include "foundation/io/console.h"
#include "foundation/io/win32/win32consolehandler.h"
#include "foundation/threading/thread.h"
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

using IO::Console;

namespace
{
std::mutex LogMutex;
std::vector<std::string> Log;

// Records every text with its kind and its own tag.
class RecordingHandler : public IO::ConsoleHandler
{
public:
    RecordingHandler(const char* tag) : tag(tag) {}
    void Print(const Util::String& s) override { Add("print", s.AsCString()); }
    void Warning(const Util::String& s) override { Add("warning", s.AsCString()); }
    void Confirm(const Util::String& s) override { Add("confirm", s.AsCString()); }
    void DebugOut(const Util::String& s) override { Add("debug", s.AsCString()); }
    void Error(const Util::String& s) override
    {
        std::string line = std::string("seen by ") + tag + ": " + s.AsCString() + "\n";
        ssize_t r = write(2, line.data(), line.size());
        (void)r;
    }
    bool HasInput() override { return !input.empty(); }
    Util::String GetInput() override
    {
        Util::String s = input.c_str();
        input.clear();
        return s;
    }
    std::string input;

private:
    void Add(const char* kind, const char* s)
    {
        std::lock_guard<std::mutex> lock(LogMutex);
        Log.push_back(std::string(tag) + " " + kind + " " + s);
    }
    const char* tag;
};

class ConsoleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        Log.clear();
    }
};
} // namespace

TEST_F(ConsoleTest, OpenAttachesTheStandardHandler)
{
    ASSERT_TRUE(Console::HasInstance());
    Util::Array<Ptr<IO::ConsoleHandler>> handlers = Console::Instance()->GetHandlers();
    ASSERT_EQ(1, handlers.Size());
    EXPECT_TRUE(handlers[0]->IsInstanceOf(Win32::Win32ConsoleHandler::RTTI));
    EXPECT_TRUE(handlers[0]->IsOpen());
}

TEST_F(ConsoleTest, FanOutToEveryHandlerNewestFirst)
{
    Console* con = Console::Instance();
    Ptr<RecordingHandler> a = new RecordingHandler("a");
    Ptr<RecordingHandler> b = new RecordingHandler("b");
    con->AttachHandler(a.get());
    con->AttachHandler(b.get());
    EXPECT_TRUE(a->IsOpen());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    con->Print("p%d", 1);
    con->Warning("w%s", "2");
    con->Confirm("c");
    con->DebugOut("d");
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    con->RemoveHandler(b.get());
    testing::internal::CaptureStdout();
    con->Print("after");
    EXPECT_EQ("after", testing::internal::GetCapturedStdout());
    con->RemoveHandler(a.get());
    EXPECT_FALSE(a->IsOpen());

    std::vector<std::string> expected = {
        "b print p1", "a print p1", "b warning w2", "a warning w2",
        "b confirm c", "a confirm c", "b debug d", "a debug d", "a print after",
    };
    EXPECT_EQ(expected, Log);
    // The standard handler, last in the list, wrote too.
    EXPECT_EQ("p1", out);
    EXPECT_EQ("w2c", err);
    EXPECT_EQ(1, con->GetHandlers().Size());
}

TEST_F(ConsoleTest, LongTextsAreNotCut)
{
    Ptr<RecordingHandler> a = new RecordingHandler("a");
    Console::Instance()->AttachHandler(a.get());
    std::string big(10000, 'x');
    testing::internal::CaptureStdout();
    Console::Instance()->Print("%s!", big.c_str());
    EXPECT_EQ(big + "!", testing::internal::GetCapturedStdout());
    Console::Instance()->RemoveHandler(a.get());
    ASSERT_EQ(1u, Log.size());
    EXPECT_EQ("a print " + big + "!", Log[0]);
}

TEST_F(ConsoleTest, InputFromTheFirstHandlerThatHasSome)
{
    Console* con = Console::Instance();
    Ptr<RecordingHandler> a = new RecordingHandler("a");
    Ptr<RecordingHandler> b = new RecordingHandler("b");
    con->AttachHandler(a.get());
    con->AttachHandler(b.get());

    // Standard input: a pipe holding one line.
    int fds[2];
    ASSERT_EQ(0, pipe(fds));
    int savedStdin = dup(0);
    dup2(fds[0], 0);

    EXPECT_FALSE(con->HasInput());
    EXPECT_STREQ("", con->GetInput().AsCString());
    a->input = "from a";
    EXPECT_TRUE(con->HasInput());
    EXPECT_STREQ("from a", con->GetInput().AsCString());
    b->input = "from b";
    a->input = "from a";
    EXPECT_STREQ("from b", con->GetInput().AsCString());
    EXPECT_STREQ("from a", con->GetInput().AsCString());
    con->RemoveHandler(a.get());
    con->RemoveHandler(b.get());

    ASSERT_EQ(6, write(fds[1], "quit\r\n", 6));
    EXPECT_TRUE(con->HasInput());
    EXPECT_STREQ("quit", con->GetInput().AsCString());
    EXPECT_FALSE(con->HasInput());
    close(fds[1]);
    EXPECT_FALSE(con->HasInput());
    EXPECT_STREQ("", con->GetInput().AsCString());

    dup2(savedStdin, 0);
    close(savedStdin);
    close(fds[0]);
}

TEST_F(ConsoleTest, RedirectedOutputKeepsTheBytes)
{
    testing::internal::CaptureStdout();
    Console::Instance()->Print("%s", "a\r\nb\xc3\xa4\t%\n");
    EXPECT_EQ("a\r\nb\xc3\xa4\t%\n", testing::internal::GetCapturedStdout());
}

TEST_F(ConsoleTest, ManyThreadsPrint)
{
    Ptr<RecordingHandler> a = new RecordingHandler("a");
    Console::Instance()->AttachHandler(a.get());
    Console::Instance()->RemoveHandler(Console::Instance()->GetHandlers()[1]);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; t++)
    {
        threads.emplace_back([t] {
            for (int i = 0; i < 500; i++) z_printf("%d-%d", t, i);
        });
    }
    for (auto& t : threads) t.join();
    Console::Instance()->AttachHandler(Win32::Win32ConsoleHandler::Create());
    Console::Instance()->RemoveHandler(a.get());
    EXPECT_EQ(2000u, Log.size());
}

TEST_F(ConsoleTest, ErrorReachesLaterHandlersFirst)
{
    EXPECT_DEATH(
        {
            Console::Instance()->AttachHandler(new RecordingHandler("extra"));
            z_error("disk %s", "full");
        },
        "seen by extra: disk full\n\\*\\*\\* ERROR \\*\\*\\*\nApplication: Zephra3\nThread: MainThread\nError: disk full");
}

TEST_F(ConsoleTest, Misuse)
{
    Console* con = Console::Instance();
    EXPECT_DEATH(con->Open(), "!this->IsOpen\\(\\)");
    EXPECT_DEATH(con->AttachHandler(Ptr<IO::ConsoleHandler>()), "h.isvalid\\(\\)");
    EXPECT_DEATH(con->RemoveHandler(new RecordingHandler("x")), "InvalidIndex != index");
    EXPECT_DEATH(std::thread([con] { con->Update(); }).join(), "Thread::GetMyThreadId\\(\\) == this->creatorThreadId");
    EXPECT_DEATH(Console::Create(), "0 == Singleton");
    con->Update();
}
