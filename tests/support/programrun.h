#pragma once
//------------------------------------------------------------------------------
/**
    A program of the build started as a user starts it, under the test's
    display, with private home, data, state and runtime folders below a
    fresh folder in /tmp (removed with the run), its standard output and
    error in one file, and the child's leak check off (SDL's system
    libraries leak by design). The destructor kills what still runs.
*/
#include <filesystem>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace TestSupport
{
/// the whole file, empty when it cannot be read
std::string ReadWholeFile(const std::filesystem::path& p);
/// the output of a shell command line, trailing blanks and newlines cut
std::string RunCommand(const std::string& cmd);
/// whether the shell finds the tool
bool HaveTool(const char* name);
/// asks the condition every step seconds until it holds, for up to the
/// time by the clock; whether it held
bool WaitUntil(const std::function<bool()>& holds, double seconds, double step = 0.1);

class ProgramRun
{
public:
    /// makes /tmp/halvane_<tag>_XXXXXX with home, data, state and runtime
    explicit ProgramRun(const char* tag);
    ~ProgramRun();
    /// starts the program (a path) with the arguments, the extra environment
    /// entries taking the place of inherited ones and of the run's own
    /// folders; false when it could not be started
    bool Start(const std::string& program, const std::vector<std::string>& args,
               const std::vector<std::string>& extraEnv = {});
    /// the game program of the build folder
    bool StartGame(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {});
    bool Ended();
    /// waits up to the time for the program to end; killed after it; true when it ended itself
    bool WaitForEnd(double seconds);
    /// the first window whose title matches the pattern (xdotool's), once the
    /// file exists where one is given; empty when none came in the time
    std::string WaitForWindow(const std::string& titlePattern, double seconds,
                              const std::filesystem::path& file = {});
    /// closes the window as a window manager's close button does; the exit
    /// status, -1 when the program did not end
    int Close(const std::string& window);
    /// whether the output holds the text n times, waiting up to the time while the program runs
    bool WaitForOutput(const std::string& text, int n = 1, double seconds = 180.0);
    /// the same for as long as the program is busy: its picture or its output
    /// changed within the last idle seconds (a long move played on screen);
    /// at most for the time
    bool WaitForOutputWhileBusy(const std::string& window, const std::string& text, int n, double idle = 240.0,
                                double seconds = 900.0);
    int Count(const std::string& text) const;
    std::string Output() const;
    /// what went to stderr when errorsApart was set before Start
    std::string Errors() const;
    /// the exit status, -1 while running or after a signal
    int ExitStatus() const;
    /// the colour of a window pixel as 0xRRGGBB, -1 when it cannot be read
    static int Pixel(const std::string& window, int x, int y);
    /// a left click at a window point, the pointer moved there in the same
    /// go: the program takes the pointer's place from the events
    static void Click(const std::string& window, int x, int y);
    /// a click that answers with a new picture (a screen opened, the camera
    /// centred a unit), once that came to rest on request; false when none came
    bool ClickAndSettle(const std::string& window, int x, int y, bool thenStill = true);
    /// the window's whole picture as a binary PPM file, empty when it cannot be read
    std::string Picture(const std::string& window) const;
    /// waits until the picture differs from the one given (the program
    /// answered the input) and then, on request, holds still from one look
    /// to the next (a screen or the camera came to rest); false after the time
    bool WaitForPictureChange(const std::string& window, const std::string& before, double seconds = 120.0,
                              bool thenStill = true);
    /// asks the look (pixels read from the window) every half second until
    /// it holds while the program runs; false after the time or the program's end
    bool WaitForLook(const std::function<bool()>& shows, double seconds = 180.0);
    /// waits until looks in a row, the first one given or not, see the same
    /// picture while the program used a quarter of a processor second
    bool WaitForStillPicture(const std::string& window, double seconds = 120.0, std::string last = {});
    /// a window rectangle that changes by itself (a blinking button)
    struct Area
    {
        int x, y, w, h;
    };
    /// looks that differ only in these rectangles count as one picture
    std::vector<Area> restless;
    /// whether two looks show one picture, the restless rectangles aside
    bool SamePicture(const std::string& a, const std::string& b) const;
    /// the look with its restless rectangles blanked (as it is when it is no PPM file)
    std::string Steady(std::string look) const;

    std::filesystem::path root;
    /// stderr into a file of its own rather than with stdout
    bool errorsApart = false;
    pid_t pid = 0;
    int status = 0;
    bool ended = false;
};

/// where two pictures of one window (binary PPM) differ, in words
std::string DescribeChange(const std::string& a, const std::string& b);

/// the game program's window title, as xdotool matches it
extern const char* const GameWindowTitle;
} // namespace TestSupport
