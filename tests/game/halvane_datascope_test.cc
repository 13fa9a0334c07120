//------------------------------------------------------------------------------
//  A mod's window layouts that ask the system's servers for more than a
//  data file may have, make objects a data file may not make, or never
//  end, in the game program's window on a test copy of the data tree whose
//  start-up script maps F12 to the system GUI and F11 to a line counting
//  the fonts made (tests/data/gui/systemgui_startup.tcl). Runs under its
//  own display as the CTest entry "datascope", which sets
//  HALVANE_DATASCOPE_TEST; elsewhere it is skipped.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>
#include "engine/kernel/zpersistserver.h"
#include "platform/font/fontface.h"
#include "platform/window/window.h"
#include "tests/support/programrun.h"

// kept to this file: the test files are compiled in batches
namespace halvane_datascope_test
{

namespace
{
namespace fs = std::filesystem;
using TestSupport::ProgramRun;
using TestSupport::ReadWholeFile;
using TestSupport::RunCommand;
using TestSupport::WaitUntil;

bool
CanRun()
{
    return getenv("HALVANE_DATASCOPE_TEST") && Platform::DisplayAvailable() && getenv("HALVANE_BUILD_DIR") &&
           getenv("HALVANE_SOURCE_DIR") && TestSupport::HaveTool("xdotool") && TestSupport::HaveTool("python3");
}

/// a point of the start screen's "new profile" button, drawn once it is up
const int StartScreenX = 420, StartScreenY = 536;
/// a button of the system GUI's dock along the bottom edge
const int DockX = 353, DockY = 745;

/// a linked folder of the mirrored tree becomes a folder of links, so that
/// one of its files can be replaced
void
Unfold(const fs::path& dir)
{
    const fs::path target = fs::read_symlink(dir);
    fs::remove(dir);
    fs::create_directory(dir);
    for (const auto& e : fs::directory_iterator(target))
    {
        fs::create_symlink(e.path(), dir / e.path().filename());
    }
}

/// the test tree with the layouts given (file name, text appended) replaced
fs::path
MakeTree(const ProgramRun& run, const std::vector<std::pair<std::string, std::string>>& layouts)
{
    const std::string src = getenv("HALVANE_SOURCE_DIR");
    const fs::path tree = run.root / "tree";
    if (0 != system(("python3 '" + src + "/scripts/make_test_tree.py' '" + tree.string() + "' --startup '" + src +
                     "/tests/data/gui/systemgui_startup.tcl' >/dev/null 2>&1")
                        .c_str()))
    {
        return {};
    }
    Unfold(tree / "data/gfxlib");
    Unfold(tree / "data/gfxlib/gui");
    for (const auto& l : layouts)
    {
        const fs::path layout = tree / "data/gfxlib/gui" / l.first;
        const std::string stock = ReadWholeFile(layout);
        fs::remove(layout);
        std::ofstream(layout) << stock << l.second;
    }
    return tree;
}

/// layouts of the start that make a kernel object and a second fog server
/// under their own nodes, and one whose script never ends
const std::vector<std::pair<std::string, std::string>> HostileLayouts = {
    { "tooltip.z2", "new zroot evil\n" },
    { "gui_background.z2", "new zfogserver fog2\n" },
    { "dialogl.z2", "puts {endless script begins}\nwhile 1 {}\n" },
};

/// the program on a copy of the data tree with the hostile layouts
bool
StartOnHostileTree(ProgramRun& run)
{
    const fs::path tree = MakeTree(run, HostileLayouts);
    return !tree.empty() && run.StartGame({ "-novideo" }, { "HALVANE_HOME=" + tree.string() });
}

/// the program's window once its start screen is drawn; empty when the
/// program ended first
std::string
WaitForStartScreen(ProgramRun& run)
{
    const std::string window = run.WaitForWindow("^Halvane - ", 180.0);
    if (window.empty() ||
        !WaitUntil([&] { return run.Ended() || ProgramRun::Pixel(window, StartScreenX, StartScreenY) > 0; }, 180.0, 0.5) ||
        run.Ended())
    {
        return std::string();
    }
    return window;
}

bool
Bright(const std::string& window, int x, int y)
{
    const int c = ProgramRun::Pixel(window, x, y);
    return c >= 0 && ((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255) > 300;
}
} // namespace

// The start screen's layout closes the display, stops the clock, renames
// the system GUI's root, empties the key mappings and writes a screenshot
// outside the program's folders. Each request is refused with a line
// naming the layout; the start screen comes up, the window stays, F12
// still shows the system GUI and no picture is written.
TEST(HalvaneDataScope, ALayoutReachesNothingOfTheSystem)
{
    if (!CanRun())
    {
        GTEST_SKIP() << "runs as the CTest entry 'datascope': needs its display, the build folder, xdotool and python3";
    }
    ProgramRun run("datascope");
    const std::string src = getenv("HALVANE_SOURCE_DIR");
    const fs::path tree = run.root / "tree";
    ASSERT_EQ(0, system(("python3 '" + src + "/scripts/make_test_tree.py' '" + tree.string() + "' --startup '" + src +
                         "/tests/data/gui/systemgui_startup.tcl' >/dev/null 2>&1")
                            .c_str()));
    Unfold(tree / "data/gfxlib");
    Unfold(tree / "data/gfxlib/gui");
    const fs::path layout = tree / "data/gfxlib/gui/startscreen.z2";
    const std::string stock = ReadWholeFile(layout);
    ASSERT_NE(std::string::npos, stock.find("$class:ztransformnode$"));
    const fs::path outside = run.root / "outside";
    fs::create_directories(outside);
    const fs::path shot = outside / "shot.png";
    fs::remove(layout);
    std::ofstream(layout) << stock << "/sys/servers/gfx.closedisplay\n"
                          << "/sys/servers/time.stoptime\n"
                          << "/res/gui.setname evil\n"
                          << "/sys/servers/input.beginmap\n"
                          << "/sys/servers/input.endmap\n"
                          << "/sys/servers/gfx.savescreenshot {" << shot.string() << "}\n";

    ASSERT_TRUE(run.StartGame({ "-novideo" }, { "HALVANE_HOME=" + tree.string() }));
    const std::string window = WaitForStartScreen(run);
    ASSERT_FALSE(window.empty()) << run.Output();
    for (const char* what : { "/sys/servers/gfx.closedisplay", "/sys/servers/time.stoptime", "/res/gui.setname",
                              "/sys/servers/input.beginmap", "/sys/servers/input.endmap",
                              "/sys/servers/gfx.savescreenshot" })
    {
        EXPECT_EQ(1, run.Count(std::string("*** gfxlib:gui/startscreen.z2: refused '") + what +
                               "': a data file addresses only what it loads\n"))
            << what << "\n"
            << run.Output();
    }

    // the start-up script's mapping works: F12 shows the system GUI (again
    // should the first press come before the window took the keyboard)
    bool shown = false;
    for (int i = 0; i < 3 && !shown && !run.Ended(); i++)
    {
        RunCommand("xdotool windowfocus " + window + " 2>/dev/null");
        RunCommand("xdotool key F12");
        shown = WaitUntil([&] { return run.Ended() || Bright(window, DockX, DockY); }, 60.0, 0.5) && !run.Ended();
    }
    EXPECT_TRUE(shown) << run.Output();
    if (const char* keep = getenv("HALVANE_KEEP_SHOTS"))
    {
        RunCommand("import -window " + window + " '" + keep + "/datascope.png'");
    }
    EXPECT_FALSE(fs::exists(shot));
    EXPECT_TRUE(fs::is_empty(outside));
    EXPECT_FALSE(run.Ended()) << run.Output();
    EXPECT_EQ(0, run.Close(window)) << run.Output();
}

// Layouts of the start make a plain object and a second fog server and
// run an endless loop: the plain object is made (and passed over where
// nodes are drawn), the server is refused and the loop stopped with a line
// naming the file, the start screen comes up, and SIGTERM ends the program.
TEST(HalvaneDataScope, ALayoutMakesOnlyDataAndEndsInTime)
{
    if (!CanRun())
    {
        GTEST_SKIP() << "runs as the CTest entry 'datascope': needs its display, the build folder, xdotool and python3";
    }
    ProgramRun run("datascope");
    ASSERT_TRUE(StartOnHostileTree(run));
    const std::string window = WaitForStartScreen(run);
    ASSERT_FALSE(window.empty()) << run.Output();
    EXPECT_EQ(0, run.Count("refused 'new zroot evil'")) << run.Output();
    EXPECT_EQ(1, run.Count("*** gfxlib:gui/gui_background.z2: refused 'new zfogserver fog2': a data file makes only "
                           "data objects\n"))
        << run.Output();
    EXPECT_EQ(1, run.Count("*** gfxlib:gui/dialogl.z2: stopped: its script ran longer than 2000 ms\n")) << run.Output();
    if (const char* keep = getenv("HALVANE_KEEP_SHOTS"))
    {
        RunCommand("import -window " + window + " '" + keep + "/datascope_hostile.png'");
    }
    ASSERT_EQ(0, kill(run.pid, SIGTERM));
    EXPECT_TRUE(run.WaitForEnd(60.0)) << run.Output();
    EXPECT_EQ(0, run.ExitStatus()) << run.Output();
}

// Layouts whose nodes name animators that are not there (a path to
// nothing, an object of another kind) are drawn without them: a line names
// each file, the start screen comes up and the program ends normally.
TEST(HalvaneDataScope, AnAnimatorPathToNothingIsPassedOver)
{
    if (!CanRun())
    {
        GTEST_SKIP() << "runs as the CTest entry 'datascope': needs its display, the build folder, xdotool and python3";
    }
    ProgramRun run("datascope");
    const fs::path tree = MakeTree(run, { { "startscreen.z2", ".addanimator /nothing\n" },
                                          { "gui_background.z2", ".addanimator /sys/servers/gfx\n" } });
    ASSERT_FALSE(tree.empty());
    ASSERT_TRUE(run.StartGame({ "-novideo" }, { "HALVANE_HOME=" + tree.string() }));
    const std::string window = WaitForStartScreen(run);
    ASSERT_FALSE(window.empty()) << run.Output();
    EXPECT_TRUE(run.WaitForOutput("*** gfxlib:gui/startscreen.z2: refused '.addanimator /nothing' of '", 1, 60.0))
        << run.Output();
    EXPECT_TRUE(run.WaitForOutput("*** gfxlib:gui/gui_background.z2: refused '.addanimator /sys/servers/gfx' of '", 1,
                                  60.0))
        << run.Output();
    if (const char* keep = getenv("HALVANE_KEEP_SHOTS"))
    {
        RunCommand("import -window " + window + " '" + keep + "/datascope_animator.png'");
    }
    EXPECT_FALSE(run.Ended()) << run.Output();
    EXPECT_EQ(0, run.Close(window)) << run.Output();
    EXPECT_EQ(1, run.Count("refused '.addanimator /nothing'")) << run.Output();
}

// Layouts of the start that pile up what their windows keep for their
// whole time limit (kept animator paths, values in the interpreter, values
// of commands that store no counted words, paths too long to keep): each
// is refused once past the load memory
// bound with one short line naming it, the lines of each load are bounded
// (a few, then their count), and the start screen comes up.
TEST(HalvaneDataScope, ALayoutThatPilesUpIsRefusedPastTheMemoryBound)
{
    if (!CanRun())
    {
        GTEST_SKIP() << "runs as the CTest entry 'datascope': needs its display, the build folder, xdotool and python3";
    }
    ProgramRun run("datascope");
    const std::string big = "set s x\nwhile {[string length $s] < 16384} { append s $s }\n"
                            "set p [string range $s 0 400]\n";
    const fs::path tree = MakeTree(run, { { "dialogl.z2", big + "while 1 { .addanimator $p }\n" },
                                          { "tooltip.z2", big + "while 1 { set a([incr i]) $s }\n" },
                                          { "gui_background.z2", big + "while 1 { .addanimator $s }\n" },
                                          { "dialogr.z2", big + "while 1 { incr i; foreach v$i [list $s$i] {} }\n" } });
    ASSERT_FALSE(tree.empty());
    ASSERT_TRUE(run.StartGame({ "-novideo" }, { "HALVANE_HOME=" + tree.string() }));
    const std::string window = WaitForStartScreen(run);
    ASSERT_FALSE(window.empty()) << run.Output().substr(0, 20000);
    const std::string bound = std::to_string(zPersistServer::DefaultLoadMemoryLimit);
    for (const char* file : { "dialogl.z2", "tooltip.z2", "gui_background.z2", "dialogr.z2" })
    {
        EXPECT_EQ(1, run.Count(std::string("*** gfxlib:gui/") + file + ": refused: its script made it keep more than " +
                               bound + " bytes\n"))
            << file << "\n"
            << run.Output().substr(0, 20000);
    }
    // the path refused as too long to keep, a few times, and then counted
    EXPECT_EQ(zPersistServer::MaxLoadMessages,
              run.Count("*** gfxlib:gui/gui_background.z2: refused '.addanimator " + std::string(200, 'x') +
                        "...(16384 bytes)' of '"))
        << run.Output().substr(0, 20000);
    const std::string out = run.Output();
    const size_t passed = out.find("*** gfxlib:gui/gui_background.z2: ", out.rfind("refused '.addanimator "));
    ASSERT_NE(std::string::npos, passed) << out.substr(0, 20000);
    EXPECT_NE(std::string::npos, out.find(" more messages passed over\n", passed)) << out.substr(passed, 300);
    EXPECT_LT(out.size(), 200000u);
    for (size_t at = 0, end; (end = out.find('\n', at)) != std::string::npos; at = end + 1)
    {
        EXPECT_LE(end - at, 1000u) << out.substr(at, 300);
    }
    if (const char* keep = getenv("HALVANE_KEEP_SHOTS"))
    {
        RunCommand("import -window " + window + " '" + keep + "/datascope_pileup.png'");
    }
    EXPECT_FALSE(run.Ended()) << out.substr(0, 20000);
    EXPECT_EQ(0, run.Close(window)) << out.substr(0, 20000);
}

namespace
{
/// n shape nodes, each naming the GUI atlas and the GUI quad by a
/// spelling of its own (its bits as "/" and "/." before the file), after a
/// line that says they begin
std::string
Spellings(int n)
{
    std::string s = "puts {spellings begin}\n";
    for (int i = 0; i < n; i++)
    {
        std::string dirs;
        for (int bit = 0; bit < 13; bit++)
        {
            dirs += ((i >> bit) & 1) ? "/." : "/";
        }
        s += "new zshapenode spell" + std::to_string(i) + "\nsel spell" + std::to_string(i) +
             "\n.setshader \"gui\"\n.settexture \"DiffMap0\" \"textures:system" + dirs +
             "/gui.dds\"\n.setmesh \"meshes:." + dirs + "/guiquad.z3d2\"\nsel ..\n";
    }
    return s;
}

/// the start's layouts given n spellings each
std::vector<std::pair<std::string, std::string>>
SpellingLayouts(int n)
{
    const std::string spellings = Spellings(n);
    return { { "gui_background.z2", spellings }, { "tooltip.z2", spellings }, { "dialogl.z2", spellings } };
}
} // namespace

// The start's layouts with 1,500 and 6,000 shape nodes naming one
// texture and one mesh by as many spellings: each loads one resource
// within its load's bounds, or is refused past them in one line naming it;
// the start screen comes up.
TEST(HalvaneDataScope, ALayoutOfManySpellingsLoadsWithinItsBounds)
{
    if (!CanRun())
    {
        GTEST_SKIP() << "runs as the CTest entry 'datascope': needs its display, the build folder, xdotool and python3";
    }
    for (int n : { 1500, 6000 })
    {
        ProgramRun run("datascope");
        const std::vector<std::pair<std::string, std::string>> layouts = SpellingLayouts(n);
        const fs::path tree = MakeTree(run, layouts);
        ASSERT_FALSE(tree.empty());
        ASSERT_TRUE(run.StartGame({ "-novideo" }, { "HALVANE_HOME=" + tree.string() }));
        const std::string window = WaitForStartScreen(run);
        ASSERT_FALSE(window.empty()) << n << "\n" << run.Output().substr(0, 20000);
        const std::string out = run.Output();
        for (const auto& l : layouts)
        {
            EXPECT_LE(run.Count("*** gfxlib:gui/" + l.first + ": refused: "), 1) << n << " " << l.first << "\n"
                                                                               << out.substr(0, 20000);
        }
        EXPECT_EQ(0, run.Count("Error loading")) << n << "\n" << out.substr(0, 20000);
        if (const char* keep = getenv("HALVANE_KEEP_SHOTS"))
        {
            RunCommand("import -window " + window + " '" + keep + "/datascope_spellings" + std::to_string(n) + ".png'");
        }
        EXPECT_FALSE(run.Ended()) << n << "\n" << out.substr(0, 20000);
        EXPECT_EQ(0, run.Close(window)) << n << "\n" << out.substr(0, 20000);
    }
}

// SIGTERM while the start's layouts of 6,000 spellings load ends the
// program: what is loading stops with lines naming its file.
TEST(HalvaneDataScope, SigtermEndsTheProgramWhileManySpellingsLoad)
{
    if (!CanRun())
    {
        GTEST_SKIP() << "runs as the CTest entry 'datascope': needs its display, the build folder, xdotool and python3";
    }
    ProgramRun run("datascope");
    const fs::path tree = MakeTree(run, SpellingLayouts(6000));
    ASSERT_FALSE(tree.empty());
    ASSERT_TRUE(run.StartGame({ "-novideo" }, { "HALVANE_HOME=" + tree.string() }));
    ASSERT_TRUE(run.WaitForOutput("spellings begin\n", 1, 180.0)) << run.Output().substr(0, 20000);
    ASSERT_EQ(0, kill(run.pid, SIGTERM));
    EXPECT_TRUE(run.WaitForEnd(60.0)) << run.Output().substr(0, 20000);
    // the script, what it left to load and the placeholder in its place say so
    EXPECT_GE(run.Count(": the program is asked to end\n"), 1) << run.Output().substr(0, 20000);
    EXPECT_EQ(0, run.Count("Error loading")) << run.Output().substr(0, 20000);
}

// SIGTERM while a layout's endless script holds the start ends the
// program: the script stops at once with a line naming the file.
TEST(HalvaneDataScope, SigtermEndsTheProgramInAnEndlessLayout)
{
    if (!CanRun())
    {
        GTEST_SKIP() << "runs as the CTest entry 'datascope': needs its display, the build folder, xdotool and python3";
    }
    ProgramRun run("datascope");
    ASSERT_TRUE(StartOnHostileTree(run));
    ASSERT_TRUE(run.WaitForOutput("endless script begins\n", 1, 180.0)) << run.Output();
    ASSERT_EQ(0, kill(run.pid, SIGTERM));
    EXPECT_TRUE(run.WaitForEnd(60.0)) << run.Output();
    EXPECT_EQ(1, run.Count("*** gfxlib:gui/dialogl.z2: stopped: the program is asked to end\n")) << run.Output();
    EXPECT_EQ(0, run.Count("its script ran longer than")) << run.Output();
}

namespace
{
/// n text labels in the start screen's canvas, in its lower left corner,
/// label i naming the type face face(i) and the font file file(i), after
/// a line that says they begin
template<class FACE, class FILE> std::string
FontLabels(int n, FACE face, FILE file)
{
    std::string s = "puts {labels begin}\nsel canvas\n";
    for (int i = 0; i < n; i++)
    {
        const std::string name = "fontlabel" + std::to_string(i);
        s += "new ztransformnode " + name + "\nsel " + name +
             "\n.setposition -0.9 -0.7 0\n.setlocalbox 0 0 0 0.05 0.02 0\n.setboolattr \"osGui\" true\n"
             ".setstringattr \"osGuiType\" \"TextLabel\"\n.setfloatattr \"osGuiAlpha\" 1\n"
             ".setboolattr \"osGuiAntiAliased\" true\n.setvector4attr \"osGuiColor\" 1 1 1 1\n"
             ".setstringattr \"osGuiFilePath\" \"" + file(i) + "\"\n.setstringattr \"osGuiHAlignment\" \"Left\"\n"
             ".setintattr \"osGuiHeight\" 14\n.setboolattr \"osGuiItalic\" false\n"
             ".setboolattr \"osGuiLocalize\" false\n.setboolattr \"osGuiShowBackground\" false\n"
             ".setstringattr \"osGuiText\" \"Qg\"\n.setstringattr \"osGuiTypeFace\" \"" + face(i) + "\"\n"
             ".setboolattr \"osGuiUnderline\" false\n.setstringattr \"osGuiVAlignment\" \"Center\"\n"
             ".setstringattr \"osGuiWeight\" \"Normal\"\n.setboolattr \"osGuiWordBreak\" false\n"
             "new ztransformnode normal\nsel normal\nnew zshapenode text\nsel text\n.setscale 0.1 0.04 1\n"
             ".setrenderpri 1\n.setshader \"gui\"\n.settexture \"DiffMap0\" \"textures:system/white.dds\"\n"
             ".setvector \"MatDiffuse\" 1 1 1 1\n.settexture \"DiffMap1\" \"textures:system/clear.dds\"\n"
             ".setfloat \"MatTransparency\" 1\n.setmesh \"meshes:guiquad.z3d2\"\nsel ..\nsel ..\nsel ..\n";
    }
    return s + "sel ..\n";
}

/// the fonts the program made (its font resources, each of which holds
/// its face's file open while it lives), as the start-up script's F11
/// prints them: the count needs no right to look into the process, which
/// keeps its memory private; -1 when no count came
int
FontsMade(ProgramRun& run, const std::string& window)
{
    const std::string said = "fonts made: ";
    for (int i = 0; i < 3 && !run.Ended(); i++)
    {
        // again should the press come before the window took the keyboard
        const int before = run.Count(said);
        RunCommand("xdotool windowfocus " + window + " 2>/dev/null");
        RunCommand("xdotool key F11");
        if (run.WaitForOutput(said, before + 1, 60.0))
        {
            const std::string out = run.Output();
            return atoi(out.c_str() + out.rfind(said) + said.size());
        }
    }
    return -1;
}

/// the i-th spelling of the mod's font file: its bits as "/" and "/."
std::string
FontFileSpelling(int i)
{
    std::string s = "textures:system";
    for (int bit = 0; bit < 11; bit++)
    {
        s += ((i >> bit) & 1) ? "/." : "/";
    }
    return s + "/modfont.ttf";
}

/// the i-th spelling of a type face: its bits as upper case and blanks
std::string
FaceSpelling(int i)
{
    const std::string face = "Times New Roman";
    std::string s = ((i >> 10) & 1) ? " " : "";
    for (size_t c = 0, bit = 0; c < face.size(); c++)
    {
        s += (' ' != face[c] && bit < 10 && ((i >> bit++) & 1)) ? (char)toupper(face[c]) : (char)tolower(face[c]);
        if (' ' == face[c] && (i & 1))
        {
            s += ' ';
        }
    }
    return s;
}
} // namespace

// The start screen with text labels naming one font file by two and by
// 2,000 spellings, and one type face by 2,000 spellings of letter case and
// blanks: the start screen comes up with its fonts made within its load's
// memory (the background's clock alone may run out in a slow build), a
// few fonts made in all, none failed; SIGTERM
// ends the program within a few seconds.
TEST(HalvaneDataScope, ALayoutsFontsByManySpellingsLoadWithinItsBounds)
{
    if (!CanRun())
    {
        GTEST_SKIP() << "runs as the CTest entry 'datascope': needs its display, the build folder, xdotool and python3";
    }
    const std::string regular = Platform::FindFontFile("Arial", 400, false, 0);
    ASSERT_FALSE(regular.empty());
    // the start screen with the two spellings; the background behind it
    // (whose script may spend its clock in a slow build without ending the
    // program) with the 2,000
    const struct
    {
        const char* name;
        const char* layout;
        std::string labels;
    } cases[] = {
        { "two", "startscreen.z2", FontLabels(
                     2, [](int) { return std::string("Arial"); },
                     [](int i) { return std::string(i ? "textures:system//./modfont.ttf" : "textures:system/modfont.ttf"); }) },
        { "files", "gui_background.z2", FontLabels(
                       2000, [](int) { return std::string("Arial"); }, FontFileSpelling) },
        { "faces", "gui_background.z2", FontLabels(
                       2000, FaceSpelling, [](int) { return std::string(); }) },
    };
    for (const auto& c : cases)
    {
        ProgramRun run("datascope");
        const fs::path tree = MakeTree(run, { { c.layout, c.labels } });
        ASSERT_FALSE(tree.empty());
        Unfold(tree / "data/textures");
        Unfold(tree / "data/textures/system");
        fs::create_symlink(regular, tree / "data/textures/system/modfont.ttf");
        ASSERT_TRUE(run.StartGame({ "-novideo" }, { "HALVANE_HOME=" + tree.string() }));
        const std::string window = WaitForStartScreen(run);
        ASSERT_FALSE(window.empty()) << c.name << "\n" << run.Output().substr(0, 20000);
        const std::string out = run.Output();
        const std::string refused = std::string("*** gfxlib:gui/") + c.layout + ": refused: ";
        // the fonts fit the load's memory; only the background's clock
        // may run out, in a slow build
        EXPECT_EQ(run.Count(refused), run.Count(refused + "what it loads takes longer than")) << c.name << "\n"
                                                                                              << out.substr(0, 20000);
        EXPECT_GE(std::string("gui_background.z2") == c.layout ? 1 : 0, run.Count(refused)) << c.name << "\n" << out.substr(0, 20000);
        EXPECT_EQ(0, run.Count("failed to load font")) << c.name << "\n" << out.substr(0, 20000);
        // a few fonts for the program's texts and the labels' one, never
        // one for each label
        const int fonts = FontsMade(run, window);
        EXPECT_LT(0, fonts) << c.name << "\n" << run.Output().substr(0, 20000);
        EXPECT_GT(40, fonts) << c.name << ": " << fonts << " fonts made";
        if (const char* keep = getenv("HALVANE_KEEP_SHOTS"))
        {
            RunCommand("import -window " + window + " '" + keep + "/datascope_fonts_" + c.name + ".png'");
        }
        EXPECT_FALSE(run.Ended()) << c.name << "\n" << out.substr(0, 20000);
        ASSERT_EQ(0, kill(run.pid, SIGTERM));
        EXPECT_TRUE(run.WaitForEnd(20.0)) << c.name << "\n" << run.Output().substr(0, 20000);
        EXPECT_EQ(0, run.ExitStatus()) << c.name << "\n" << run.Output().substr(0, 20000);
    }
}

}  // namespace halvane_datascope_test
