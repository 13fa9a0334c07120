/*
 * Exercises the platform layer against the real operating system: threads, crash reports, message
 * boxes, heap blocks, machine facts and standard input. The two tests that need a display fork a
 * child that plays the program, while the parent watches it from outside through X command line
 * tools and its wait status. Before such a fork the parent shuts down its own SDL video. It then
 * ends and reaps the child before asserting on the outcome, because a failed ASSERT leaves the
 * test at once and would leave the child behind.
 */
#include <gtest/gtest.h>
#include "platform/console/stdio.h"
#include "platform/system/crashreport.h"
#include "platform/system/messagebox.h"
#include "platform/system/sanitizer.h"
#include "platform/system/sysinfo.h"
#include "platform/threading/thread.h"
#include "platform/window/window.h"
#include "support/programrun.h"
#include <SDL.h>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <csignal>
#include <dlfcn.h>
#include <link.h>
#include <pthread.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// Filled in by the new thread and read by the test after the join; the join is what makes the
// plain fields complete and visible to the reader.
struct NameProbe
{
    std::string systemName;
    uint32_t id = 0;
    std::atomic<bool> done{false};
};

void
NameProc(void* arg)
{
    NameProbe* p = (NameProbe*)arg;
    // Linux keeps at most 15 characters of a thread name plus the terminator, so the name is read
    // back from the system to see what was really stored.
    Platform::SetCurrentThreadName("ThisNameIsLongerThanFifteen");
    char buf[64] = { 0 };
    pthread_getname_np(pthread_self(), buf, sizeof(buf));
    p->systemName = buf;
    p->id = Platform::CurrentThreadId();
    // Touches 100 KiB of stack, which would overrun a stack of only a few pages; volatile keeps
    // the array from being optimised away. Reaching the line that sets done shows that the stack
    // was large enough.
    volatile char deep[100 * 1024];
    memset((char*)deep, 0, sizeof(deep));
    p->done = true;
}

int
KeepLoaded(struct dl_phdr_info* info, size_t, void*)
{
    // The main program is listed with an empty name and needs no pinning.
    if (info->dlpi_name && info->dlpi_name[0])
    {
        // RTLD_NOLOAD opens only what is already loaded, and RTLD_NODELETE marks it to stay mapped
        // through any later dlclose.
        dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
    // Zero lets dl_iterate_phdr go on to the next object.
    return 0;
}

// A child forked by a test starts its own video: one inherited from the
// test process would share that process's X connection. The libraries SDL
// unloads with its video stay, so that the leaks suppressed by their names
// are still told by them.
void
NoVideoToInherit()
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
    {
        // The pinning has to come before the video is shut down, as afterwards the libraries could
        // already be gone from the list.
        dl_iterate_phdr(KeepLoaded, 0);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}
} // namespace

TEST(PlatformThread, TinyStacksAreRaisedAndNamesCut)
{
    EXPECT_GE(Platform::MinThreadStackSize(), (size_t)PTHREAD_STACK_MIN);
    // Lives in this stack frame while the thread writes to it, so the join must come before the
    // test returns.
    NameProbe probe;
    Platform::ThreadHandle* h = Platform::CreateThread(NameProc, &probe, 1, 1);
    ASSERT_NE(nullptr, h);
    Platform::JoinThread(h);
    EXPECT_TRUE(probe.done);
    // The first 15 characters of the 27 asked for.
    EXPECT_EQ("ThisNameIsLonge", probe.systemName);
    EXPECT_NE(0u, probe.id);
    EXPECT_NE(Platform::CurrentThreadId(), probe.id);
}

TEST(PlatformSystem, CrashReportFile)
{
    char dir[] = "/tmp/halvane_crashXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(dir));
    std::string path = std::string(dir) + "/app_2010-03-30_14-05-09.dmp";
    ASSERT_TRUE(Platform::WriteCrashReport(path.c_str(), 11, "the note"));
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    EXPECT_NE(std::string::npos, text.find("signal: 11 (SIGSEGV)\nnote:\nthe note\nbacktrace:\n")) << text;
    unlink(path.c_str());
    rmdir(dir);
    // The directory has just been removed, so the path has no parent and the file cannot be
    // created; the empty path below must be refused as well.
    EXPECT_FALSE(Platform::WriteCrashReport((std::string(dir) + "/gone/x.dmp").c_str(), 0, 0));
    EXPECT_FALSE(Platform::WriteCrashReport("", 0, 0));
}

TEST(PlatformSystem, MessageBoxWritesStderrWhenHeadless)
{
    ASSERT_TRUE(getenv("HALVANE_NO_MESSAGEBOX") == nullptr || !Platform::MessageBoxesEnabled());
    std::string saved = getenv("HALVANE_NO_MESSAGEBOX") ? getenv("HALVANE_NO_MESSAGEBOX") : "";
    setenv("HALVANE_NO_MESSAGEBOX", "1", 1);
    EXPECT_FALSE(Platform::MessageBoxesEnabled());
    testing::internal::CaptureStderr();
    Platform::ShowMessageBox("TITLE", "line one", false);
    // With the last argument true the text is not repeated on stderr, so the capture below holds
    // the first message alone, and without its title.
    Platform::ShowMessageBox("TITLE", "already shown", false, true);
    EXPECT_EQ("line one\n", testing::internal::GetCapturedStderr());
    if (saved.empty()) unsetenv("HALVANE_NO_MESSAGEBOX");
}

// A box shown once the window layer runs (SDL turns SIGTERM into a quit
// event then) still ends with its program, and its window goes too: the
// box is drawn by a process of its own.
TEST(PlatformSystem, AMessageBoxGoesWhenItsProgramIsEnded)
{
    if (!Platform::DisplayAvailable() || !TestSupport::HaveTool("xwininfo"))
    {
        GTEST_SKIP() << "needs a display and xwininfo";
    }
    // The process id keeps the title apart from boxes of other test runs on the same display.
    const std::string title = "box of " + std::to_string(getpid());
    auto shown = [&] {
        // grep -c prints the number of matching lines, so "0" means no window has the title. The
        // closing quote and colon in the pattern tie it to the end of the title in the xwininfo
        // tree.
        return "0" != TestSupport::RunCommand("xwininfo -root -tree 2>/dev/null | grep -c '\"" + title + "\": '");
    };
    NoVideoToInherit();
    const pid_t program = fork();
    ASSERT_LE(0, program);
    if (0 == program)
    {
        // The child inherits the environment, and this variable would turn the box into mere text.
        unsetenv("HALVANE_NO_MESSAGEBOX");
        std::string error;
        if (!Platform::StartVideo(&error))
        {
            _exit(2);
        }
        Platform::ShowMessageBox(title.c_str(), "waits for its OK", false, true);
        // Reached only if the box returns without the signal ending the process; status 3 then
        // fails the WIFSIGNALED check. _exit skips the exit handlers and buffered output copied
        // from the test process.
        _exit(3);
    }
    const bool up = TestSupport::WaitUntil(shown, 60.0);
    // SIGTERM is the case under test, but if no box appeared the child is simply cleared away.
    kill(program, up ? SIGTERM : SIGKILL);
    int status = 0;
    // With WNOHANG, waitpid gives 0 while the child runs and its pid once it has ended, which
    // makes it fit for polling.
    const bool ended =
        TestSupport::WaitUntil([&] { return program == waitpid(program, &status, WNOHANG); }, 30.0);
    if (!ended)
    {
        kill(program, SIGKILL);
        waitpid(program, &status, 0);
    }
    ASSERT_TRUE(up) << "no box came";
    // Death by SIGTERM itself is required; a normal exit, or the SIGKILL sent above after the wait
    // ran out, does not count.
    EXPECT_TRUE(ended && WIFSIGNALED(status) && SIGTERM == WTERMSIG(status)) << "the box held its program: " << status;
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return !shown(); }, 30.0)) << "the box outlived its program";
}

// present only when the sanitizer's runtime is linked in
extern "C" void __asan_init() __attribute__((weak));

// The macro says what the build is, whichever compiler made it; under the
// sanitizer its allocator serves the large blocks too, so that it checks
// and scans them.
TEST(PlatformSystem, SanitizerMacroMatchesTheBuild)
{
    // An undefined weak symbol has a null address, so this tells at run time whether the sanitizer
    // is linked in, independently of the macro.
    EXPECT_EQ(HALVANE_ASAN != 0, &__asan_init != nullptr);
    void* large = Platform::HeapAllocate(4 * Platform::LargeHeapBlock);
    ASSERT_NE(nullptr, large);
    // a block the platform maps itself lies at no multiple of 8
    EXPECT_EQ(HALVANE_ASAN != 0, 0 == ((uintptr_t)large & 7));
    if (HALVANE_ASAN)
    {
        EXPECT_EQ(0u, Platform::HeapBytesMapped());
    }
    Platform::HeapRelease(large);
}

// The program's window goes on working after a box it showed, and nothing
// reaches stderr: the box's process neither reads nor writes the program's
// X connection, whose Xlib would tell a broken connection otherwise.
TEST(PlatformSystem, AWindowGoesOnWorkingAfterABox)
{
    if (!Platform::DisplayAvailable() || !TestSupport::HaveTool("xwininfo") || !TestSupport::HaveTool("xdotool") ||
        !TestSupport::HaveTool("import"))
    {
        GTEST_SKIP() << "needs a display, xwininfo, xdotool and import";
    }
    NoVideoToInherit();
    const std::string tag = std::to_string(getpid());
    const std::string boxTitle = "box of " + tag, after = "after the box of " + tag;
    char errors[] = "/tmp/halvane_boxerrXXXXXX";
    const int errorsFd = mkstemp(errors);
    ASSERT_LE(0, errorsFd);
    const pid_t program = fork();
    ASSERT_LE(0, program);
    if (0 == program)
    {
        // Sends the child's stderr to the file, where the parent can read it after the child has
        // ended.
        dup2(errorsFd, STDERR_FILENO);
        unsetenv("HALVANE_NO_MESSAGEBOX");
        Platform::Window w;
        Platform::WindowSettings s;
        s.title = "before the box of " + tag;
        s.width = 64;
        s.height = 48;
        std::string error;
        if (!w.Open(s, &error))
        {
            _exit(2);
        }
        typedef void (*ClearColorFn)(float, float, float, float);
        typedef void (*ClearFn)(unsigned);
        // Looked up only after Open has succeeded, since the GL entry points belong to the
        // window's context.
        auto clearColor = (ClearColorFn)Platform::Window::GetProcAddress("glClearColor");
        auto clear = (ClearFn)Platform::Window::GetProcAddress("glClear");
        auto paint = [&](float r, float g, float b) {
            clearColor(r, g, b, 1.0f);
            clear(0x4000); // colour buffer
            w.SwapBuffers();
            Platform::PumpEvents();
        };
        w.Show();
        Platform::ShowSystemCursor(false);
        // Blue before the box and green after it, so a green pixel proves that drawing went on
        // once the box was answered.
        paint(0.0f, 0.0f, 1.0f);
        Platform::ShowMessageBox(boxTitle.c_str(), "waits for Return", false, true);
        // Runs only when ShowMessageBox has returned; the parent searches for this new title.
        w.SetTitle(after);
        // green until asked to end (SIGTERM, a quit event now)
        struct QuitListener : Platform::EventListener
        {
            bool asked = false;
            void OnEvent(const SDL_Event& e) override { asked = asked || SDL_QUIT == e.type; }
        } quit;
        Platform::AddEventListener(&quit);
        // Bounds the loop: 3000 frames with 20 ms sleeps take at least 60 seconds, after which an
        // abandoned child ends by itself with status 4.
        for (int frame = 0; frame < 3000 && !quit.asked; frame++)
        {
            paint(0.0f, 1.0f, 0.0f);
            usleep(20000);
        }
        // The listener is a local object, so it is taken off the list before it goes out of scope.
        Platform::RemoveEventListener(&quit);
        w.Close();
        // a broken connection is told here at the latest
        SDL_Quit();
        _exit(quit.asked ? 0 : 4);
    }
    close(errorsFd);
    auto boxWindow = [&] {
        // Yields the first column of the matching line, the window id, or nothing when there is no
        // box.
        return TestSupport::RunCommand("xwininfo -root -tree 2>/dev/null | grep '\"" + boxTitle +
                                       "\": ' | awk '{print $1}' | head -n 1");
    };
    // Can be true only once: that call reaps the child, and later ones would return -1. Callers
    // therefore keep the result in gone.
    auto ended = [&](int* status) { return program == waitpid(program, status, WNOHANG); };
    int status = 0;
    bool gone = false;
    // Also stops waiting when the child ends early, for instance with status 2 when its window
    // cannot open; gone tells the two outcomes apart.
    const bool up = TestSupport::WaitUntil([&] { return !boxWindow().empty() || (gone = ended(&status)); }, 60.0);
    // Return on the box, once it takes the focus
    const bool answered = up && !gone && TestSupport::WaitUntil(
        [&] {
            const std::string box = boxWindow();
            if (!box.empty())
            {
                TestSupport::RunCommand("xdotool windowfocus " + box + " key Return 2>/dev/null");
            }
            return box.empty();
        },
        30.0, 0.5);
    std::string window;
    int pixel = -1;
    if (answered)
    {
        TestSupport::WaitUntil(
            [&] {
                window = TestSupport::RunCommand("xdotool search --name '^" + after + "$' 2>/dev/null | head -n 1");
                // Stays -1 while no window has the new title, a value no colour can equal; the
                // point 10, 10 lies inside the 64 by 48 window.
                pixel = window.empty() ? -1 : TestSupport::ProgramRun::Pixel(window, 10, 10);
                return 0x00ff00 == pixel || (gone = ended(&status));
            },
            60.0);
    }
    if (!gone)
    {
        // After an answered box SIGTERM arrives as a quit event, so the child can close its window
        // and leave with status 0.
        kill(program, answered ? SIGTERM : SIGKILL);
        gone = TestSupport::WaitUntil([&] { return ended(&status); }, 30.0);
        if (!gone)
        {
            kill(program, SIGKILL);
            waitpid(program, &status, 0);
        }
    }
    // Read after the child has been reaped, so whatever it wrote while shutting down is included.
    const std::string said = TestSupport::ReadWholeFile(errors);
    unlink(errors);
    ASSERT_TRUE(up) << "no box came: " << status << said;
    ASSERT_TRUE(answered) << "the box took no Return";
    EXPECT_FALSE(window.empty()) << "the window took no new title";
    EXPECT_EQ(0x00ff00, pixel) << "the window drew nothing after the box";
    EXPECT_TRUE(WIFEXITED(status) && 0 == WEXITSTATUS(status)) << "status " << status << ": " << said;
    EXPECT_EQ(std::string::npos, said.find("X connection")) << said;
    EXPECT_EQ(std::string::npos, said.find("X Error")) << said;
}

TEST(PlatformSystem, MachineFacts)
{
    EXPECT_GE(Platform::ProcessorCount(), 1);
    char path[512];
    ASSERT_TRUE(Platform::ExecutablePath(path, sizeof(path)));
    EXPECT_NE(nullptr, strstr(path, "platform_tests"));
    char small[4];
    // Four bytes cannot hold the path, and the call must report this instead of returning a cut
    // one.
    EXPECT_FALSE(Platform::ExecutablePath(small, sizeof(small)));
    Platform::LocalTime t = Platform::GetLocalTime();
    EXPECT_GE(t.year, 2020);
    EXPECT_GE(t.month, 1);
    EXPECT_LE(t.month, 12);
}

TEST(PlatformConsole, NonBlockingStdin)
{
    int fds[2];
    ASSERT_EQ(0, pipe(fds));
    // Keeps the real stdin, which is put back at the end for the tests that follow.
    int saved = dup(0);
    dup2(fds[0], 0);
    char buf[16];
    // An open but empty pipe gives 0 at once, where a plain read would block.
    EXPECT_EQ(0, Platform::StdinReadAvailable(buf, sizeof(buf)));
    ASSERT_EQ(3, write(fds[1], "abc", 3));
    EXPECT_EQ(3, Platform::StdinReadAvailable(buf, sizeof(buf)));
    // Closes the only write end. The three bytes were already consumed, so the next call meets the
    // end of input and gives -1, distinct from the 0 for nothing yet.
    close(fds[1]);
    EXPECT_EQ(-1, Platform::StdinReadAvailable(buf, sizeof(buf)));
    dup2(saved, 0);
    close(saved);
    close(fds[0]);
}
