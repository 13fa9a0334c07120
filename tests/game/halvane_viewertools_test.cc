//------------------------------------------------------------------------------
//  The system GUI's viewer tools in the game program's window, driven with
//  synthetic keys and clicks as a person drives them, on a test copy of
//  the data tree whose start-up script maps F12 to the system GUI, F5 to
//  Scene Control, F6 to the graphics browser and F8 to Character Control
//  (tests/data/gui/viewer_startup.tcl). The ambience bubbles are the level
//  files of the copy's "work/" folder ("proj:work/"); the lines the
//  program prints about them must name that folder as an absolute path.
//
//  The windows open where the GUI puts them in the 1024 x 768 window, so
//  the points below are fixed. They run under their own display as the
//  CTest entry "viewertools", which sets HALVANE_VIEWER_TEST; elsewhere
//  they are skipped. HALVANE_KEEP_SHOTS=<folder> keeps a screenshot of
//  every step there.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include "platform/window/window.h"
#include "tests/support/programrun.h"

namespace
{
namespace fs = std::filesystem;
const auto& Run = TestSupport::RunCommand;
using TestSupport::WaitUntil;

struct Point
{
    int x;
    int y;
};
/// a point of the start screen's "new profile" button, drawn once it is up
const Point StartScreen = { 420, 536 };
/// a button of the dock along the bottom edge, shown with the system GUI
const Point Dock = { 353, 745 };
const Point DockDisplay = { 573, 751 };
/// Scene Control, in the top left corner
const Point SceneDefault = { 55, 178 };
const Point SceneNext = { 270, 136 };
/// the graphics browser: its category and file lists and "Load"
const Point GfxCharacters = { 140, 118 };
const Point GfxFirstFile = { 300, 104 };
const Point GfxLoad = { 576, 430 };
const Point GfxClose = { 600, 85 };
/// Character Control, in the top left corner: its list, the "Anim" tab and its first clip
const Point CharList = { 200, 200 };
const Point CharAnim = { 93, 27 };
const Point CharFirstClip = { 40, 47 };

bool
CanRun()
{
    return getenv("HALVANE_VIEWER_TEST") && Platform::DisplayAvailable() && getenv("HALVANE_BUILD_DIR") &&
           getenv("HALVANE_SOURCE_DIR") && TestSupport::HaveTool("xdotool") && TestSupport::HaveTool("python3") &&
           TestSupport::HaveTool("import");
}

std::string
Bubble(const char* templ, const char* attrs)
{
    return std::string("<?xml version=\"1.0\"?>\n<Level name=\"t\"><Group name=\"Objects\"><Group "
                       "name=\"AmbienceBubble\"><GameObject category=\"AmbienceBubble\" template=\"") +
           templ + "\" rotate=\"0 0 0 1\"><Attributes>" + attrs + "</Attributes></GameObject></Group></Group></Level>\n";
}

/// the game program on a test copy of the data tree, with the viewer keys
class ViewerRun : public TestSupport::ProgramRun
{
public:
    explicit ViewerRun(const char* tag) : ProgramRun(tag), tag(tag)
    {
        if (const char* keep = getenv("HALVANE_KEEP_SHOTS"))
        {
            this->shots = keep;
        }
        this->tree = this->root / "tree";
    }
    /// the tree, with the files of its "work/" folder
    bool MakeTree(const std::vector<std::pair<std::string, std::string>>& work)
    {
        const std::string src = getenv("HALVANE_SOURCE_DIR");
        const std::string cmd = "python3 '" + src + "/scripts/make_test_tree.py' '" + this->tree.string() +
                                "' --startup '" + src + "/tests/data/gui/viewer_startup.tcl' >/dev/null 2>&1";
        if (0 != system(cmd.c_str()))
        {
            return false;
        }
        fs::create_directories(this->tree / "work");
        for (const auto& f : work)
        {
            std::ofstream(this->tree / "work" / f.first) << f.second;
        }
        return true;
    }
    /// starts the program and waits for its window and the dock that F12 shows
    bool StartWithGui()
    {
        if (!this->StartGame({ "-novideo" }, { "HALVANE_HOME=" + this->tree.string() }))
        {
            return false;
        }
        this->window = this->WaitForWindow("^Halvane - ", 180.0);
        if (this->window.empty())
        {
            return false;
        }
        // F12 once the start screen is up; again should the first press
        // come before the key map
        if (!WaitUntil([this] { return this->Ended() || Pixel(this->window, StartScreen.x, StartScreen.y) > 0; },
                       180.0, 0.5))
        {
            return false;
        }
        for (int i = 0; i < 3 && !this->Ended(); i++)
        {
            this->Key("F12");
            if (this->WaitForBright(Dock, 150.0))
            {
                return true;
            }
        }
        return false;
    }
    /// a light widget face, not the start screen's dark background
    bool IsBright(Point p)
    {
        const int c = Pixel(this->window, p.x, p.y);
        return c >= 0 && ((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255) > 300;
    }
    /// waits until the point shows a light widget face; false after the time
    bool WaitForBright(Point p, double seconds)
    {
        return WaitUntil([&] { return this->IsBright(p) || this->Ended(); }, seconds, 0.5) && !this->Ended();
    }
    void Click(Point p) { ProgramRun::Click(this->window, p.x, p.y); }
    bool ClickAndSettle(Point p, bool thenStill = true)
    {
        return ProgramRun::ClickAndSettle(this->window, p.x, p.y, thenStill);
    }
    /// to the program's window: it takes the keyboard first, so an early key is not lost
    void Key(const char* key)
    {
        Run("xdotool windowfocus " + this->window + " 2>/dev/null");
        Run(std::string("xdotool key ") + key);
    }
    /// a screenshot of the step when HALVANE_KEEP_SHOTS names a folder
    void Shot(const char* step)
    {
        if (!this->shots.empty())
        {
            Run("import -window " + this->window + " '" + this->shots + "/" + this->tag + "_" + step + ".png'");
        }
    }
    /// opens Scene Control with F5 and presses "Default"
    bool PressDefault()
    {
        this->Key("F5");
        if (!this->WaitForBright(SceneDefault, 180.0))
        {
            return false;
        }
        this->Click(SceneDefault);
        return true;
    }
    /// the folder the program names: the tree's "work/", absolute
    std::string Work() const { return (this->tree / "work").string() + "/"; }

    fs::path tree;
    std::string window;
    std::string shots;
    std::string tag;
};
} // namespace

//------------------------------------------------------------------------------
// An empty bubble folder: "Default" tries the pseudo-entry, which names the
// folder as an absolute path, and the program goes on.
TEST(HalvaneViewerTools, DefaultWithAnEmptyBubbleFolderNamesThePseudoEntry)
{
    if (!CanRun())
    {
        GTEST_SKIP() << "runs as the CTest entry 'viewertools': needs its display, the build folder, xdotool, "
                        "ImageMagick and python3";
    }
    ViewerRun run("viewer_empty");
    ASSERT_TRUE(run.MakeTree({}));
    ASSERT_TRUE(run.StartWithGui()) << run.Output();
    run.Shot("1_dock");
    ASSERT_TRUE(run.PressDefault()) << run.Output();
    run.Shot("2_scene_control_default");
    const std::string line =
        "'" + run.Work() + "no_ambience_bubbles_avialable' not found, or not an XML file!\n";
    EXPECT_TRUE(run.WaitForOutput(line, 1, 180.0)) << run.Output();
    EXPECT_FALSE(run.Ended()) << run.Output();
    EXPECT_EQ(0, run.Close(run.window)) << run.Output();
}

//------------------------------------------------------------------------------
// Two level files: "a.xml" holds a bubble of another template, "b.xml" the
// default one with a fog cone of 45 degrees. "Default" takes the first
// file and says why it applies nothing; "Next ->" applies the second, which
// Display Adjustments shows. Then an object of the graphics browser is
// loaded and one of its clips played in Character Control.
TEST(HalvaneViewerTools, BubblesOfTheWorkFolderAndTheObjectTools)
{
    if (!CanRun())
    {
        GTEST_SKIP() << "runs as the CTest entry 'viewertools': needs its display, the build folder, xdotool, "
                        "ImageMagick and python3";
    }
    ViewerRun run("viewer_bubbles");
    ASSERT_TRUE(run.MakeTree({ { "a.xml", Bubble("Other", "<Attribute name=\"FogConeAngle\" value=\"45\"/>") },
                               { "b.xml", Bubble("Default", "<Attribute name=\"FogConeAngle\" value=\"45\"/>") } }));
    ASSERT_TRUE(run.StartWithGui()) << run.Output();
    ASSERT_TRUE(run.PressDefault()) << run.Output();
    run.Shot("1_scene_control_default");
    EXPECT_TRUE(run.WaitForOutput("No AmbienceBubble found in '" + run.Work() + "a.xml'!\n", 1, 180.0)) << run.Output();

    // clicks are taken in order: once Display Adjustments shows, "Next ->"
    // was taken
    run.Click(SceneNext);
    ASSERT_TRUE(run.ClickAndSettle(DockDisplay)) << run.Output();
    run.Shot("2_display_adjustments");
    // the second file parsed and applied without a word
    EXPECT_EQ(0, run.Count("b.xml")) << run.Output();
    EXPECT_EQ(0, run.Count("zAmbienceBubble")) << run.Output();

    // the graphics browser loads the test character; Character Control plays its first clip
    run.Key("F6");
    ASSERT_TRUE(run.WaitForBright(GfxFirstFile, 180.0)) << run.Output();
    ASSERT_TRUE(run.ClickAndSettle(GfxCharacters)) << run.Output();
    run.Click(GfxFirstFile);
    ASSERT_TRUE(run.ClickAndSettle(GfxLoad, false)) << run.Output();
    run.Shot("3_graphics_browser_loaded");
    run.Click(GfxClose);
    run.Key("F8");
    const bool shown = run.WaitForBright(CharList, 180.0);
    run.Shot("4_character_control");
    ASSERT_TRUE(shown) << run.Output();
    ASSERT_TRUE(run.ClickAndSettle(CharAnim)) << run.Output();
    // the clip plays: the character moves
    ASSERT_TRUE(run.ClickAndSettle(CharFirstClip, false)) << run.Output();
    run.Shot("5_character_control_clip");
    EXPECT_FALSE(run.Ended()) << run.Output();
    EXPECT_EQ(0, run.Close(run.window)) << run.Output();
    EXPECT_EQ(0, run.Count("not found")) << run.Output();
    EXPECT_EQ(0, run.Count("Invalid skin")) << run.Output();
}
