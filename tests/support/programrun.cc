//------------------------------------------------------------------------------
//  programrun.cc
//------------------------------------------------------------------------------
#include "tests/support/programrun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <utility>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Starts a program as a child process in private folders and watches it from outside, through its
// output files, its exit status and pictures of its window taken by shell tools. Start must come
// first: it spawns the child and sets pid, which the waits and the destructor use. The timed waits
// go through WaitUntil and mostly also stop when Ended sees that the child is gone, so callers
// look again at what they waited for. Ended reaps the child and keeps its status for ExitStatus.
// Picture comparisons pass through SamePicture, which blanks the restless rectangles before it
// compares.
extern char** environ;

namespace TestSupport
{
namespace fs = std::filesystem;

// The anchors matter because xdotool matches a pattern anywhere in a title: without them a window
// that merely contains this text would be taken too. The doubled backslashes reach xdotool as
// single ones and make the dots literal.
const char* const GameWindowTitle = "^Halvane - 0\\.1\\.\\.2010-03-30-12\\.12\\.01-Release$";

std::string
ReadWholeFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string
RunCommand(const std::string& cmd)
{
    std::string out;
    if (FILE* f = popen(cmd.c_str(), "r"))
    {
        char buf[256];
        while (fgets(buf, sizeof(buf), f))
        {
            out += buf;
        }
        pclose(f);
    }
    // The answers, window ids for one, are pasted into further command lines, where a trailing
    // newline would split the command. A command that cannot be started gives the same empty
    // string as one that prints nothing.
    while (!out.empty() && ('\n' == out.back() || ' ' == out.back()))
    {
        out.pop_back();
    }
    return out;
}

bool
HaveTool(const char* name)
{
    return 0 == system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str());
}

bool
WaitUntil(const std::function<bool()>& holds, double seconds, double step)
{
    // The steady clock keeps the deadline right when the system time is set during a test. The
    // condition is asked before the deadline is looked at, so a wait of 0 seconds still asks once,
    // and a slow condition can run past the deadline.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
    for (;;)
    {
        if (holds())
        {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline)
        {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(int(step * 1000)));
    }
}

//------------------------------------------------------------------------------
ProgramRun::ProgramRun(const char* tag)
{
    std::string tmpl = std::string("/tmp/halvane_") + tag + "_XXXXXX";
    // mkdtemp writes the final name over the six X in place, so it needs the writable buffer. When
    // it fails, root stays empty, which makes Start refuse and the destructor remove nothing.
    if (mkdtemp(tmpl.data()))
    {
        this->root = tmpl;
        for (const char* d : { "home", "data", "state", "runtime" })
        {
            fs::create_directories(this->root / d);
        }
        // The XDG rules ask for a runtime folder that only its owner can enter.
        fs::permissions(this->root / "runtime", fs::perms::owner_all);
    }
}

ProgramRun::~ProgramRun()
{
    // Ended comes before the kill because a child that is already reaped has given up its pid,
    // which may by then belong to another process.
    if (this->pid > 0 && !this->Ended())
    {
        kill(this->pid, SIGKILL);
        // Waiting here reaps the child, so it can write nothing more into the folder that is
        // removed next.
        waitpid(this->pid, &this->status, 0);
    }
    if (!this->root.empty())
    {
        // With an error code, remove_all reports file system errors here instead of throwing them
        // out of the destructor.
        std::error_code ec;
        fs::remove_all(this->root, ec);
    }
}

bool
ProgramRun::Start(const std::string& program, const std::vector<std::string>& args,
                  const std::vector<std::string>& extraEnv)
{
    if (this->root.empty())
    {
        return false;
    }
    std::vector<std::string> env;
    auto overridden = [&](const std::string& key) {
        for (const std::string& x : extraEnv)
        {
            // The "=" is part of the comparison, so the key HOME matches "HOME=/x" but not
            // "HOMEPAGE=/x".
            if (0 == x.compare(0, key.size() + 1, key + "="))
            {
                return true;
            }
        }
        return false;
    };
    // The inherited entries are filtered first, since a name listed twice leaves it to the child
    // which value it sees. With "HOME=/x" among the extra entries, the inherited HOME and the
    // run's own are both left out and only "/x" arrives.
    for (char** e = environ; *e; e++)
    {
        const std::string s(*e);
        const std::string key = s.substr(0, s.find('='));
        if (key != "HOME" && key != "XDG_DATA_HOME" && key != "XDG_STATE_HOME" && key != "XDG_RUNTIME_DIR" &&
            key != "ASAN_OPTIONS" && !overridden(key))
        {
            env.push_back(s);
        }
    }
    // the run's own folders, unless the extra entries name others
    const std::pair<const char*, std::string> own[] = {
        { "HOME", (this->root / "home").string() },
        { "XDG_DATA_HOME", (this->root / "data").string() },
        { "XDG_STATE_HOME", (this->root / "state").string() },
        { "XDG_RUNTIME_DIR", (this->root / "runtime").string() },
        { "ASAN_OPTIONS", "detect_leaks=0" },
    };
    for (const auto& e : own)
    {
        if (!overridden(e.first))
        {
            env.push_back(std::string(e.first) + "=" + e.second);
        }
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    // envp points into the strings of env, and argv below into those of all. Neither vector may
    // grow or change between here and the spawn, or the pointers would dangle. Both lists end with
    // a null pointer, as posix_spawn expects.
    std::vector<char*> envp;
    for (std::string& e : env)
    {
        envp.push_back(e.data());
    }
    envp.push_back(0);
    std::vector<std::string> all = { program };
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all)
    {
        argv.push_back(a.data());
    }
    argv.push_back(0);
    const fs::path out = this->root / "out.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (this->errorsApart)
    {
        posix_spawn_file_actions_addopen(&actions, 2, (this->root / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
    }
    else
    {
        // The actions run in order, so descriptor 1 is already the file when 2 becomes its copy.
        // Sharing one open file, they share the write position and do not overwrite each other.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    // posix_spawn returns an error number instead of setting errno, and it takes the program as a
    // path without searching PATH.
    const bool ok = 0 == posix_spawn(&this->pid, program.c_str(), &actions, 0, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return ok;
}

bool
ProgramRun::StartGame(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv)
{
    const char* build = getenv("HALVANE_BUILD_DIR");
    return build && this->Start(std::string(build) + "/apps/halvane/halvane", args, extraEnv);
}

bool
ProgramRun::Ended()
{
    // Once waitpid has reaped the child it cannot report it again, so the result is kept in ended
    // and the call is skipped from then on. WNOHANG makes it return 0 while the child runs.
    this->ended = this->ended || (this->pid > 0 && this->pid == waitpid(this->pid, &this->status, WNOHANG));
    return this->ended;
}

bool
ProgramRun::WaitForEnd(double seconds)
{
    WaitUntil([this] { return this->Ended(); }, seconds);
    if (!this->Ended() && this->pid > 0)
    {
        kill(this->pid, SIGKILL);
        waitpid(this->pid, &this->status, 0);
        // A pid of 0 keeps the destructor from killing a number the system may have given away
        // again. ended stays false, so ExitStatus answers -1 for a run that was killed here.
        this->pid = 0;
        return false;
    }
    return this->ended;
}

std::string
ProgramRun::WaitForWindow(const std::string& titlePattern, double seconds, const fs::path& file)
{
    std::string window;
    WaitUntil(
        [&] {
            // The window is searched for until it is found once; later rounds only wait for the
            // file. The pattern stands in single quotes, so it must not contain one.
            if (window.empty())
            {
                window = RunCommand("xdotool search --name '" + titlePattern + "' 2>/dev/null | head -n 1");
            }
            return this->Ended() || (!window.empty() && (file.empty() || fs::exists(file)));
        },
        seconds);
    if (window.empty() && !this->Ended())
    {
        // what the display holds, to tell a missing window from a search that fails
        const std::string seen = RunCommand("timeout 20 xdotool search --name '" + titlePattern + "' 2>&1; " +
                                            "echo \"xdotool: $?\"; timeout 20 xwininfo -root -tree 2>&1 | head -n 40");
        fprintf(stderr, "no window matched '%s' in %.0f s; the display has:\n%s\n", titlePattern.c_str(), seconds,
                seen.c_str());
    }
    return (!file.empty() && !fs::exists(file)) ? std::string() : window;
}

int
ProgramRun::Close(const std::string& window)
{
    const char* source = getenv("HALVANE_SOURCE_DIR");
    const std::string close = "python3 '" + std::string(source ? source : ".") + "/scripts/close_window.py' " + window;
    if (0 != system(close.c_str()))
    {
        return -1;
    }
    this->WaitForEnd(120.0);
    return this->ExitStatus();
}

int
ProgramRun::Count(const std::string& text) const
{
    const std::string out = this->Output();
    int n = 0;
    // The search goes on one character after each hit, so overlapping hits count: "aa" is found
    // twice in "aaa".
    for (size_t at = out.find(text); std::string::npos != at; at = out.find(text, at + 1))
    {
        n++;
    }
    return n;
}

bool
ProgramRun::WaitForOutput(const std::string& text, int n, double seconds)
{
    WaitUntil([&] { return this->Ended() || this->Count(text) >= n; }, seconds);
    // Counted afresh because the wait also stops at the program's end, and the last lines may have
    // been written just before it.
    return this->Count(text) >= n;
}

bool
ProgramRun::WaitForOutputWhileBusy(const std::string& window, const std::string& text, int n, double idle,
                                   double seconds)
{
    auto changed = std::chrono::steady_clock::now();
    std::string look = this->Picture(window);
    size_t said = this->Output().size();
    WaitUntil(
        [&] {
            if (this->Ended() || this->Count(text) >= n)
            {
                return true;
            }
            std::string now = this->Picture(window);
            const size_t size = this->Output().size();
            // Either sign of life restarts the idle clock. The output size is compared first,
            // which spares the picture comparison when it has grown. With an idle limit of 240, a
            // program that shows and says nothing new for longer is given up, even if much of the
            // total time is left.
            if (size != said || !this->SamePicture(now, look))
            {
                look = std::move(now);
                said = size;
                changed = std::chrono::steady_clock::now();
            }
            const std::chrono::duration<double> still = std::chrono::steady_clock::now() - changed;
            return still.count() > idle;
        },
        seconds, 1.0);
    return this->Count(text) >= n;
}

std::string
ProgramRun::Output() const
{
    return ReadWholeFile(this->root / "out.txt");
}

std::string
ProgramRun::Errors() const
{
    return ReadWholeFile(this->root / "err.txt");
}

int
ProgramRun::ExitStatus() const
{
    return this->ended && WIFEXITED(this->status) ? WEXITSTATUS(this->status) : -1;
}

int
ProgramRun::Pixel(const std::string& window, int x, int y)
{
    const std::string txt = RunCommand("import -window " + window + " -crop 1x1+" + std::to_string(x) + "+" +
                                       std::to_string(y) + " -depth 8 txt:- 2>/dev/null | tail -n 1");
    // The line kept by tail reads like "0,0: (255,128,0) #FF8000 ...", and the six digits after
    // the # give 0xFF8000. Taking just six leaves out an alpha value that may follow.
    const size_t hash = txt.find('#');
    return std::string::npos == hash ? -1 : int(strtol(txt.substr(hash + 1, 6).c_str(), 0, 16));
}

void
ProgramRun::Click(const std::string& window, int x, int y)
{
    RunCommand("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) + " click 1");
}

bool
ProgramRun::ClickAndSettle(const std::string& window, int x, int y, bool thenStill)
{
    // Taken before the click: a quick answer would otherwise already be in this picture, and the
    // wait would see no change.
    const std::string before = this->Picture(window);
    Click(window, x, y);
    return this->WaitForPictureChange(window, before, 120.0, thenStill);
}

std::string
ProgramRun::Picture(const std::string& window) const
{
    const fs::path file = this->root / "picture.ppm";
    std::error_code ec;
    // Without this, a failed import would leave the previous picture to be read as the current
    // one.
    fs::remove(file, ec);
    RunCommand("import -window " + window + " -depth 8 'ppm:" + file.string() + "' 2>/dev/null");
    return ReadWholeFile(file);
}

bool
ProgramRun::WaitForPictureChange(const std::string& window, const std::string& before, double seconds,
                                 bool thenStill)
{
    const auto start = std::chrono::steady_clock::now();
    std::string now;
    auto changed = [&] {
        now = this->Picture(window);
        // An unreadable picture is no change, or a failed look would pass for the program's
        // answer.
        return !now.empty() && !this->SamePicture(now, before);
    };
    if (!WaitUntil([&] { return this->Ended() || changed(); }, seconds, 0.2) || this->Ended())
    {
        return false;
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    // Both waits share one time limit: if the change took 20 of 120 seconds, 100 remain for coming
    // to rest. The picture that showed the change serves as the first look.
    return !thenStill || this->WaitForStillPicture(window, seconds - spent.count(), now);
}

bool
ProgramRun::WaitForLook(const std::function<bool()>& shows, double seconds)
{
    return WaitUntil([&] { return this->Ended() || shows(); }, seconds, 0.5) && !this->Ended();
}

namespace
{
/// the processor seconds the process has used, its threads together; -1 when unknown
double
CpuSeconds(pid_t pid)
{
    const std::string stat = pid > 0 ? ReadWholeFile("/proc/" + std::to_string(pid) + "/stat") : std::string();
    // The process name stands in parentheses and may itself hold blanks or parentheses, so
    // counting fields is reliable only after the last one.
    const size_t name = stat.rfind(')');
    if (std::string::npos == name)
    {
        return -1.0;
    }
    // after the name: the state (field 3) .. utime (14) and stime (15)
    std::istringstream fields(stat.substr(name + 1));
    std::string field;
    double ticks = 0.0;
    for (int i = 3; i <= 15; i++)
    {
        if (!(fields >> field))
        {
            return -1.0;
        }
        ticks += i >= 14 ? strtod(field.c_str(), 0) : 0.0;
    }
    // The fields count clock ticks: 150 and 50 at 100 ticks a second make 2.0 seconds.
    return ticks / double(sysconf(_SC_CLK_TCK));
}
} // namespace

/**
    Still means the same picture after the program did some work: a
    program starved of the processor draws nothing new and would look
    still between two looks.
*/
bool
ProgramRun::WaitForStillPicture(const std::string& window, double seconds, std::string last)
{
    const double work = 0.25;
    std::string before;
    double since = CpuSeconds(this->pid);
    const bool still = WaitUntil(
        [&] {
            std::string now = this->Picture(window);
            const double cpu = CpuSeconds(this->pid);
            if (now.empty() || !this->SamePicture(now, last))
            {
                // The replaced look is kept so that a failure can tell what changed last. Each
                // change also restarts the processor time: if it came at 4.00 seconds, an equal
                // look at 4.10 is not enough, one at 4.30 is.
                before = std::move(last);
                last = std::move(now);
                since = cpu;
                return this->Ended();
            }
            // When the processor time is unknown, two equal looks are enough. The program's end
            // stops the wait as well, but the return below turns that into false.
            return this->Ended() || since < 0.0 || cpu < 0.0 || cpu - since >= work;
        },
        seconds, 0.3);
    if (!still)
    {
        fprintf(stderr, "the picture never held still: %s\n", DescribeChange(this->Steady(before), this->Steady(last)).c_str());
    }
    return still && !this->Ended();
}

namespace
{
/// width, height and the offset of the pixels of two binary PPM files of
/// one size; false when they are not that
bool
PpmLayout(const std::string& a, const std::string& b, int& w, int& h, size_t& data)
{
    int max = 0, header = 0;
    w = h = 0;
    // %n stores how many characters were read and does not add to the result of 3. For "P6", "640
    // 480" and "255" on three lines, header is 14 and the pixels start at 15, after the one
    // newline, so at least 921615 bytes are needed. The size_t casts keep the product from
    // overflowing an int.
    if (a.size() != b.size() || sscanf(a.c_str(), "P6 %d %d %d%n", &w, &h, &max, &header) != 3 || w <= 0 ||
        h <= 0 || a.size() < (size_t)header + 1 + (size_t)w * h * 3)
    {
        return false;
    }
    data = (size_t)header + 1;
    return true;
}
} // namespace

std::string
ProgramRun::Steady(std::string look) const
{
    int w, h;
    size_t data;
    if (!PpmLayout(look, look, w, h, data))
    {
        return look;
    }
    for (const Area& r : this->restless)
    {
        // The rectangle is clipped to the picture: x -5 with width 20 blanks columns 0 to 14, 45
        // bytes a row. One that lies wholly outside gives x0 >= x1 and skips the loop, where the
        // unsigned length would otherwise wrap.
        const int x0 = std::max(r.x, 0), x1 = std::min(r.x + r.w, w);
        for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, h) && x0 < x1; y++)
        {
            look.replace(data + ((size_t)y * w + x0) * 3, (size_t)(x1 - x0) * 3, (size_t)(x1 - x0) * 3, '\0');
        }
    }
    return look;
}

bool
ProgramRun::SamePicture(const std::string& a, const std::string& b) const
{
    // With no restless rectangles the looks are compared directly, which saves copying both.
    return this->restless.empty() ? a == b : this->Steady(a) == this->Steady(b);
}

std::string
DescribeChange(const std::string& a, const std::string& b)
{
    int w, h;
    size_t data;
    if (!PpmLayout(a, b, w, h, data))
    {
        return a.empty() || b.empty() ? "a look saw no picture" : "the last two looks differ in size";
    }
    // The bounds start inside out, so the first differing pixel sets all four. Changes at (3,7)
    // and (10,5) give x 3 to 10 and y 5 to 7, both ends included.
    int x0 = w, y0 = h, x1 = -1, y1 = -1, count = 0;
    for (int y = 0; y < h; y++)
    {
        for (int x = 0; x < w; x++)
        {
            const size_t i = data + ((size_t)y * w + x) * 3;
            if (a.compare(i, 3, b, i, 3) != 0)
            {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
                count++;
            }
        }
    }
    if (count == 0)
    {
        return "the last two looks agree";
    }
    return std::to_string(count) + " pixels changed between the last two looks, within x " + std::to_string(x0) +
           " to " + std::to_string(x1) + ", y " + std::to_string(y0) + " to " + std::to_string(y1);
}
} // namespace TestSupport
