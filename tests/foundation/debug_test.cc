/*
 * Checks the fatal, warning and plain message calls by their exact text, their stream and the way
 * the process ends. A case that ends the process runs in a child whose stderr is matched against a
 * pattern, and the parent then reads what the child left on disk. The crash report checks share
 * two helpers: one finds the running executable, after which reports are named, the other gathers
 * and deletes the reports newer than a given time. The remaining tests cover sleeping, machine
 * facts, report file names, exit handlers, text quoting and the message quota.
 */
#include <gtest/gtest.h>
#include "support/coreserver.h"
#include "foundation/core/debug.h"
#include "foundation/core/minidump.h"
#include "foundation/core/exithandler.h"
#include "foundation/core/sysfunc.h"
#include "foundation/core/systeminfo.h"
#include "foundation/threading/thread.h"
#include "platform/system/crashreport.h"
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <csignal>
#include <unistd.h>

using namespace Core;

namespace
{
class ErrorThread : public Threading::Thread
{
protected:
    // Fails on the worker itself, so the message has to carry that thread's name and not the main
    // thread's.
    void DoWork() override { z_error("failed on %s", "worker"); }
};

/// this executable's path
std::filesystem::path
ExePath()
{
    char exe[512];
    // readlink writes no terminating zero, so one byte is held back and the zero is set by hand.
    // On failure n is -1 and the path comes out empty.
    ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    exe[n > 0 ? n : 0] = 0;
    return exe;
}

// Reports of this executable in the folder written after 'since'; removes
// them.
std::string
TakeReportsSince(const std::filesystem::path& folder, std::filesystem::file_time_type since)
{
    // The underscore ends the name: for a program "app" the prefix "app_" leaves a report of
    // "app2" alone.
    const std::string prefix = ExePath().filename().string() + "_";
    std::string all;
    std::error_code ec;
    // With an error code given, a folder that does not exist yields an empty loop and no
    // exception, so the caller gets an empty string.
    for (auto& e : std::filesystem::directory_iterator(folder, ec))
    {
        std::string name = e.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && e.path().extension() == ".dmp" && e.last_write_time() >= since)
        {
            std::ifstream in(e.path());
            std::stringstream ss;
            ss << in.rdbuf();
            all += ss.str();
            // Once read, a report must go: the time windows of successive calls overlap by a
            // second, and an old report would be counted again.
            std::filesystem::remove(e.path());
        }
    }
    return all;
}
} // namespace

class EntryPointsDeathTest : public ::testing::Test
{
protected:
    // In this style the child starts the binary anew and runs the test from its top up to its own
    // death statement, so the code before that statement runs in the child too.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(EntryPointsDeathTest, FatalTextsThroughTheConsole)
{
    // With both ends anchored the pattern must match everything the child wrote, so one more line
    // before or after the message fails the test.
    EXPECT_DEATH(z_error("code %d", 5),
                 "^\\*\\*\\* ERROR \\*\\*\\*\nApplication: Zephra3\nThread: MainThread\nError: code 5$");
    // The assertion reports its own line, which is the next one. Keep these two statements
    // adjacent, or the expected number is off.
    int line = __LINE__ + 1;
    EXPECT_DEATH(z_assert(1 == 2),
                 "\\*\\*\\* ZEPHRA ASSERTION \\*\\*\\*\nexpression: 1 == 2\nfile: .*debug_test.cc\nline: " + std::to_string(line) + "\n");
    EXPECT_DEATH(z_assert2(false, "not here"),
                 "\\*\\*\\* ZEPHRA ASSERTION \\*\\*\\*\nprogrammer says: not here\nexpression: false\nfile: ");
    // The expression, file and line are plain arguments here, so the pattern can spell the block
    // in full. It also shows that the assertion block follows "Error: " inside the ordinary fatal
    // text.
    EXPECT_DEATH(z_barf("x", "f.cc", 12), "Application: Zephra3\nThread: MainThread\nError: \\*\\*\\* ZEPHRA ASSERTION \\*\\*\\*\nexpression: x\nfile: f.cc\nline: 12\n");
}

// Both threads give three question marks where the main thread gives Zephra3, so the application
// name depends on the calling thread. The marks are escaped because a bare one is an operator in
// the pattern.
TEST_F(EntryPointsDeathTest, ThreadAndApplicationNames)
{
    // A thread the foundation did not name, without a core server.
    EXPECT_DEATH(std::thread([] { z_error("boom"); }).join(), "Application: \\?\\?\\?\nThread: Main\nError: boom");
    // A named thread keeps its whole name, past the system's 15 characters.
    EXPECT_DEATH(
        {
            Ptr<ErrorThread> t = new ErrorThread;
            t->SetName("TcpListenerThreadOfServer");
            t->Start();
            t->Stop();
        },
        "Application: \\?\\?\\?\nThread: TcpListenerThreadOfServer\nError: failed on worker");
}

// Three stages: a fatal error, a raised signal, and a fatal error with reports switched off. Each
// child takes its settings from the environment, so they have to be set before the death
// statement, and the parent looks for reports after the child has ended.
TEST_F(EntryPointsDeathTest, FatalErrorAndSignalWriteReports)
{
    // Copied into a string at once, as the pointer from getenv may not outlive a change to the
    // environment. An unset variable and an empty one both end up as an empty string.
    std::string saved = getenv("HALVANE_NO_CRASHREPORT") ? getenv("HALVANE_NO_CRASHREPORT") : "";
    unsetenv("HALVANE_NO_CRASHREPORT");
    // the reports lie beside the program; nothing goes into the user's
    // folder (a death test's child runs this again: it keeps its parent's
    // folder)
    const char* inherited = getenv("HALVANE_TEST_REPORTS");
    // getpid gives another number in the child, so a name built afresh there would be a second
    // folder that the parent neither checks nor removes.
    const std::filesystem::path user =
        inherited ? std::filesystem::path(inherited)
                  : std::filesystem::temp_directory_path() / ("halvane_reports_" + std::to_string(getpid()));
    setenv("HALVANE_TEST_REPORTS", user.c_str(), 1);
    std::string savedData = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    // Points the user's data folder at the scratch folder, so a report that strayed there would be
    // found by the check further down.
    setenv("XDG_DATA_HOME", user.c_str(), 1);
    const std::filesystem::path beside = ExePath().parent_path();
    // A file's time stamp can be coarser than this clock and lie slightly before it; the second of
    // slack keeps a report written at once from being missed.
    auto since = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(1);
    EXPECT_DEATH(z_error("report me"), "A crash report was written to '");
    std::string reports = TakeReportsSince(beside, since);
    EXPECT_NE(std::string::npos, reports.find("signal: none\nnote:\n*** ERROR ***\nApplication: Zephra3")) << reports;
    EXPECT_NE(std::string::npos, reports.find("backtrace:\n")) << reports;
    // One report per fatal error: the abort that ends it writes none.
    EXPECT_EQ(std::string::npos, reports.find("SIGABRT")) << reports;

    since = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(1);
    // The empty pattern accepts whatever the child prints. What counts is that it dies and which
    // signal its report names.
    EXPECT_DEATH(raise(SIGSEGV), "");
    reports = TakeReportsSince(beside, since);
    EXPECT_NE(std::string::npos, reports.find("signal: 11 (SIGSEGV)")) << reports;
    // Reaches a further minute back to take in the first stage as well: neither child may have
    // left a report in the user's folder.
    EXPECT_EQ("", TakeReportsSince(user / "Halvane", since - std::chrono::seconds(60)));

    // The variable stops the file and not the message, which must still reach stderr.
    setenv("HALVANE_NO_CRASHREPORT", "1", 1);
    since = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(1);
    EXPECT_DEATH(z_error("no report"), "no report");
    EXPECT_EQ("", TakeReportsSince(beside, since));
    if (saved.empty()) unsetenv("HALVANE_NO_CRASHREPORT");
    if (savedData.empty()) unsetenv("XDG_DATA_HOME"); else setenv("XDG_DATA_HOME", savedData.c_str(), 1);
    unsetenv("HALVANE_TEST_REPORTS");
    // The parent alone gets this far, as each child ends at its own death statement, so the folder
    // is not removed by a child.
    std::filesystem::remove_all(user);
}

// googletest runs suites whose names end in DeathTest ahead of the others, so the ending of the
// name is part of its behaviour.
class NoConsoleDeathTest : public TestSupport::NoConsoleTest
{
};

// A handler that took SIGABRT in place of the report's (a fuzzer's, after
// the report's handlers were given back) still sees the abort that ends a
// fatal error; the report's own handler is not run twice
TEST_F(EntryPointsDeathTest, AForeignAbortHandlerSeesTheFatalError)
{
    // The order in the child counts: the report's handlers are given back first, then the foreign
    // one is installed, and then the error is raised.
    EXPECT_EXIT(
        {
            Platform::RemoveFatalSignalHandlers();
            struct sigaction sa;
            memset(&sa, 0, sizeof(sa));
            sa.sa_handler = [](int) {
                // An array and not a pointer, so that sizeof gives the text's length plus its
                // zero. A signal handler may call write and _exit, but not stdio or exit.
                const char text[] = "foreign handler\n";
                (void)!write(2, text, sizeof(text) - 1);
                // An abort left to itself ends the process by signal, so exit code 7 proves that
                // this handler ran.
                _exit(7);
            };
            sigaction(SIGABRT, &sa, 0);
            z_error("stop here");
        },
        testing::ExitedWithCode(7), "stop here(.|\n)*foreign handler");
}

TEST_F(NoConsoleDeathTest, FatalTextsBeforeTheConsole)
{
    // Without a console the format string comes out as it stands, its placeholder unfilled and a
    // newline added. For the assertion with a message only the expression is printed.
    EXPECT_DEATH(z_error("code %d", 5), "^code %d\n$");
    EXPECT_DEATH(z_assert(1 == 2), "^1 == 2\n$");
    EXPECT_DEATH(z_assert2(1 == 2, "msg"), "^1 == 2\n$");
    // Printing without a console is itself fatal: the text shown is the failed check for the
    // console and not "hello".
    EXPECT_DEATH(z_printf("hello"), "^0 != Singleton\n$");
    EXPECT_DEATH(z_dbgout("hello"), "^0 != Singleton\n$");
}

TEST_F(NoConsoleDeathTest, WarningAndConfirmShowTheFormattedTextAndReturn)
{
    testing::internal::CaptureStderr();
    z_warning("warn %d", 1);
    z_confirm("confirm %s", "two");
    std::string err = testing::internal::GetCapturedStderr();
    // The calls pass no newline and yet each text ends in one, so this path adds it. With a
    // console the text goes out unchanged, as the next test shows.
    EXPECT_EQ("warn 1\nconfirm two\n", err);
}

TEST(EntryPoints, MessagesGoToTheirStreams)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    z_printf("value %d\n", 42);
    z_warning("careful %s\n", "now");
    // Goes to neither stream: the two exact comparisons below would show its text.
    z_dbgout("debug text\n");
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ("value 42\n", out);
    EXPECT_EQ("careful now\n", err);
}

TEST(SysFunc, SleepTruncatesToMilliseconds)
{
    // The fraction is cut and not rounded: 0.0019 s is 1.9 ms and gives 1. A negative time gives 0
    // and does not wrap to a huge unsigned number.
    struct { double sec; unsigned int ms; } table[] = {
        { 0.0001, 0 }, { 0.0, 0 }, { -1.0, 0 }, { 0.1, 100 }, { 0.0019, 1 }, { 1.5, 1500 },
    };
    for (auto& t : table)
    {
        EXPECT_EQ(t.ms, SysFunc::SleepMilliseconds(t.sec)) << t.sec;
    }
    auto start = std::chrono::steady_clock::now();
    z_sleep(0.1);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    // There is no upper bound, since a busy machine may sleep longer. The bound of 99 leaves one
    // millisecond for rounding.
    EXPECT_GE(ms, 99);
}

TEST(SysFunc, SetupRunsOnce)
{
    EXPECT_TRUE(SysFunc::IsSetup());
    const char* before = Threading::Thread::GetMyThreadName();
    Threading::Thread::SetMyThreadName("Renamed");
    // The thread was renamed just before, so a second setup that named it again would show in the
    // next check.
    SysFunc::Setup();
    EXPECT_STREQ("Renamed", Threading::Thread::GetMyThreadName());
    // Other tests expect "MainThread" in their messages, so the name must be put back. The check
    // after it also shows that the earlier pointer still held the old text.
    Threading::Thread::SetMyThreadName(before);
    EXPECT_STREQ("MainThread", Threading::Thread::GetMyThreadName());
}

TEST(SystemInfo, TextsAndMachine)
{
    // Each number is cast to both enumerations, which pins the values of their members. The two
    // run out at different points: 4 has a processor name but no platform name, while 5 and 7 have
    // neither.
    struct { int value; const char* platform; const char* cpu; } table[] = {
        { 0, "win32", "x86_32" }, { 1, "xbox360", "x86_64" }, { 2, "wii", "powerpc_xbox360" },
        { 3, "ps3", "powerpc_ps3" }, { 4, "unknownplatform", "powerpc_wii" },
        { 5, "unknownplatform", "unknowncputype" }, { 7, "unknownplatform", "unknowncputype" },
    };
    for (auto& t : table)
    {
        EXPECT_STREQ(t.platform, SystemInfo::PlatformAsString((SystemInfo::Platform)t.value).AsCString());
        EXPECT_STREQ(t.cpu, SystemInfo::CpuTypeAsString((SystemInfo::CpuType)t.value).AsCString());
    }
    const SystemInfo* info = SysFunc::GetSystemInfo();
    // The machine running the test is not known, so these are lower bounds and not exact values.
    EXPECT_GE(info->GetNumCpuCores(), 1);
    EXPECT_GE(info->GetPageSize(), 4096);
#if defined(__x86_64__)
    EXPECT_EQ(SystemInfo::X86_64, info->GetCpuType());
    EXPECT_TRUE(SysFunc::HasSSE2());
#endif
}

TEST(MiniDump, FileNames)
{
    // Month, minute and second have one digit here, to show that they are padded: 3, 5 and 9
    // become 03, 05 and 09.
    const Platform::LocalTime t = { 2010, 3, 30, 14, 5, 9 };
    // Only the last extension of the file name is dropped, so "a.b.exe" keeps "a.b", and a dot in
    // a folder's name is left alone. Backslashes and a drive letter count as path parts on this
    // system too.
    struct { const char* exe; const char* dump; } table[] = {
        { "/opt/games/app.exe", "/opt/games/app_2010-03-30_14-05-09.dmp" },
        { "/opt/games/a.b.exe", "/opt/games/a.b_2010-03-30_14-05-09.dmp" },
        { "/opt/games/app", "/opt/games/app_2010-03-30_14-05-09.dmp" },
        { "/opt/ga.mes/app", "/opt/ga.mes/app_2010-03-30_14-05-09.dmp" },
        { "C:\\Games\\app.exe", "C:\\Games\\app_2010-03-30_14-05-09.dmp" },
        { "D:app.exe", "D:app_2010-03-30_14-05-09.dmp" },
        { "app.exe", "app_2010-03-30_14-05-09.dmp" },
    };
    for (auto& k : table)
    {
        char buf[512];
        ASSERT_TRUE(Platform::CrashReportPath(k.exe, t, buf, sizeof(buf)));
        EXPECT_STREQ(k.dump, buf);
    }
    char tiny[8];
    EXPECT_FALSE(Platform::CrashReportPath("/opt/games/app.exe", t, tiny, sizeof(tiny)));
    // A path that does not fit leaves an empty string and not a shortened name.
    EXPECT_STREQ("", tiny);
    EXPECT_FALSE(Platform::CrashReportPath("", t, tiny, sizeof(tiny)));

    // the process's own report lies beside it
    char path[1024];
    ASSERT_TRUE(MiniDump::BuildFilename(path, sizeof(path)));
    const std::string exe = ExePath().string();
    const std::string p(path);
    // One character more than the executable's path is compared, to take in the underscore before
    // the time.
    EXPECT_EQ(exe + "_", p.substr(0, exe.size() + 1)) << p;
    EXPECT_EQ(".dmp", p.substr(p.size() - 4));
}

// A report lies beside the program where its folder can be written, and
// stderr names it; where it cannot (missing, not a folder, a system
// folder), it is skipped: false, no file anywhere and not a word.
TEST(MiniDump, ReportsLieBesideTheProgramOrAreSkipped)
{
    // The process id keeps runs at the same time apart. A folder left by an earlier process with
    // the same id is cleared first.
    std::filesystem::path tmp = std::filesystem::temp_directory_path() / ("minidump_" + std::to_string(getpid()));
    std::filesystem::remove_all(tmp);
    std::filesystem::create_directories(tmp / "bin");
    // The unnamed stream is closed at the end of the statement, so the file is complete from here
    // on. It later stands where a folder is needed.
    std::ofstream(tmp / "afile") << "not a folder";
    {
        const std::string exe = (tmp / "bin" / "prog.exe").string();
        char path[1024];
        testing::internal::CaptureStderr();
        const bool written = MiniDump::WriteReport(exe.c_str(), 0, "the note", path, sizeof(path));
        // Fetched before the assertion, which leaves the test on failure and would leave stderr
        // captured.
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(written);
        std::filesystem::path p(path);
        EXPECT_EQ((tmp / "bin").string(), p.parent_path().string());
        // Position 0 means that the name begins with "prog_", so the ".exe" is gone.
        EXPECT_EQ(0u, p.filename().string().find("prog_")) << path;
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_NE(std::string::npos, text.str().find("note:\nthe note\n")) << text.str();
        EXPECT_EQ("A crash report was written to '" + std::string(path) + "'.\n", err);
        std::filesystem::remove(p);
    }
    // Counts regular files at any depth. The report above has been deleted by then, so "afile"
    // alone is left and the count must be 1.
    const auto filesBelow = [&] {
        int n = 0;
        for (const auto& e : std::filesystem::recursive_directory_iterator(tmp))
        {
            n += e.is_regular_file() ? 1 : 0;
        }
        return n;
    };
    for (const std::string exe : { std::string("/proc/halvane_nowhere/prog"), (tmp / "missing" / "prog").string(),
                                   (tmp / "afile" / "prog").string() })
    {
        SCOPED_TRACE(exe);
        // Starts out non-empty, so the check for an empty string proves that a refused report
        // clears the buffer.
        char path[1024] = "x";
        testing::internal::CaptureStderr();
        EXPECT_FALSE(MiniDump::WriteReport(exe.c_str(), 0, "", path, sizeof(path)));
        EXPECT_EQ("", testing::internal::GetCapturedStderr());
        EXPECT_STREQ("", path);
        EXPECT_EQ(1, filesBelow()) << "only the file that stands in for a folder";
    }
    std::filesystem::remove_all(tmp);
}

namespace
{
class PrintingExitHandler : public ExitHandler
{
public:
    // Keeps the pointer and not a copy, so the text must outlive the handler; string literals do.
    PrintingExitHandler(const char* text) : text(text) {}
    void OnExit() override { fputs(text, stderr); }
private:
    const char* text;
};
} // namespace

// Constructing a handler is enough to enlist it, and destroying it takes it out again. The child
// shows the running order; the parent shows that a handler whose block has ended is no longer
// listed.
TEST_F(EntryPointsDeathTest, OrderlyExitRunsTheHandlersNewestFirst)
{
    EXPECT_EXIT(
        {
            static PrintingExitHandler first("first\n");
            static PrintingExitHandler second("second\n");
            SysFunc::Exit(3);
        },
        ::testing::ExitedWithCode(3), "second\nfirst\n");
    {
        PrintingExitHandler gone("gone\n");
    }
    EXPECT_EQ(nullptr, ExitHandler::FirstHandler());
}

// A quotation of outside input in a message is one line of bounded length
// that says how long the text was; a cut never halves a character.
TEST(QuotedText, IsOneBoundedLine)
{
    const std::string long300(300, 'x');
    // 199 bytes, then a two-byte character across the bound
    const std::string accented = std::string(199, 'a') + "\xc3\xa9" + "tail";
    // 200 bytes pass unchanged and longer text is cut there, with its full length added. The
    // accented case has 199 + 2 + 4 = 205 bytes and is cut at 199, since its two-byte character
    // would straddle the bound. Each control byte turns into one space.
    const struct
    {
        const char* name;
        std::string text;
        std::string quoted;
    } cases[] = {
        { "short", "path/to/node", "path/to/node" },
        { "empty", "", "" },
        { "controls", "a\nb\tc\x7f", "a b c " },
        { "at the bound", std::string(200, 'y'), std::string(200, 'y') },
        { "past the bound", long300, std::string(200, 'x') + "...(300 bytes)" },
        { "a character across the bound", accented, std::string(199, 'a') + "...(205 bytes)" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.quoted, QuotedText(c.text.c_str()).Get()) << c.name;
    }
    EXPECT_STREQ("", QuotedText(nullptr).Get());
    const std::string huge(1 << 20, 'z');
    // 1 << 20 is 1048576 bytes, so the result is 200 characters plus the note.
    EXPECT_EQ(200u + strlen("...(1048576 bytes)"), strlen(QuotedText(huge.c_str()).Get()));
}

// A thread's message quota prints so many lines and counts the rest; one
// made inside it leaves it in charge, and an exemption lets a closing
// line through.
TEST(MessageQuota, CountsWhatItPassesOver)
{
    {
        // Allows two messages. The first is taken here and the second inside the inner block,
        // after which requests are refused.
        MessageQuota outer(2);
        EXPECT_TRUE(TakeMessageQuota());
        {
            // Its own allowance of 100 has no effect, and the refusal is counted by the outer
            // quota, so its own count stays 0.
            MessageQuota inner(100);
            EXPECT_TRUE(TakeMessageQuota());
            EXPECT_FALSE(TakeMessageQuota());
            EXPECT_EQ(0, inner.Passed());
        }
        EXPECT_FALSE(TakeMessageQuota());
        {
            // Lets messages through while it lives without adding to the count; the next request
            // after it is refused again.
            MessageQuotaExempt closing;
            EXPECT_TRUE(TakeMessageQuota());
        }
        EXPECT_FALSE(TakeMessageQuota());
        // One refusal inside the inner block and one on each side of the exemption make 3.
        EXPECT_EQ(3, outer.Passed());
    }
    // With the outer quota gone, the thread may print freely again.
    EXPECT_TRUE(TakeMessageQuota());
}
