/*
 * Drives the built kernel shell as a separate process and checks its printed text, its exit code
 * and the files it leaves. The fixture makes a fresh folder for the test; WriteScript puts Tcl
 * scripts there, and Run starts the shell through the system's command shell, passing input,
 * output and exit code through files in that folder. Run leaves the combined output in a member
 * that the checks read next, so a further Run replaces it. Without a built shell the tests are
 * skipped.
 */
#include <gtest/gtest.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include "platform/window/window.h"
#include "support/testpaths.h"

// kept to this file: the test files are compiled in batches
namespace zshell_test
{

namespace
{
std::string
ReadFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class ZShell : public ::testing::Test
{
protected:
    // The folder name carries the clock's tick count, which keeps runs apart. The skip returns
    // before dir is set.
    void SetUp() override
    {
        this->shell = std::filesystem::path(TestSupport::BuildDir()) / "apps/zshell/zshell";
        if (!std::filesystem::exists(this->shell))
        {
            GTEST_SKIP() << "no kernel shell at " << this->shell;
        }
        this->dir = std::filesystem::temp_directory_path() /
                    ("halvane_zshell_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(this->dir);
    }
    void TearDown() override
    {
        // TearDown also runs after a skipped SetUp; dir is then still empty and there is nothing
        // to remove.
        if (!this->dir.empty())
        {
            std::filesystem::remove_all(this->dir);
        }
    }
    /// runs the shell with the arguments and standard input; its exit code
    /// inDir runs it in the test's folder; env is put before the command
    int Run(const std::string& args, const std::string& input = "", bool inDir = false, const std::string& env = "")
    {
        // The temporary stream is closed at the end of this statement, so the input is on disk
        // before the command starts.
        std::ofstream(this->dir / "in.txt", std::ios::binary) << input;
        // With inDir and env set, the line reads: cd 'folder' && NAME=value
        // HALVANE_NO_MESSAGEBOX=1 'shell' args. The assignments must come after the && to reach
        // the shell process.
        std::string cd = (inDir ? "cd '" + this->dir.string() + "' && " : std::string()) + env + " ";
        std::string cmd = cd + "HALVANE_NO_MESSAGEBOX=1 '" + this->shell.string() + "' " + args + " < '" +
                          (this->dir / "in.txt").string() + "' > '" + (this->dir / "out.txt").string() + "' 2>&1; echo $? > '" + (this->dir / "rc.txt").string() + "'";
        // The exit code is taken from rc.txt, where echo $? wrote it, not from system(), whose
        // result is an encoded wait status.
        std::system(cmd.c_str());
        this->output = ReadFile(this->dir / "out.txt");
        std::string rc = ReadFile(this->dir / "rc.txt");
        // An rc.txt that is missing or empty gives -1, which no exit code of 0 to 255 can equal.
        return rc.empty() ? -1 : std::stoi(rc);
    }
    void WriteScript(const char* name, const std::string& text)
    {
        std::ofstream(this->dir / name, std::ios::binary) << text;
    }
    std::filesystem::path shell, dir;
    std::string output;
};
} // namespace

TEST_F(ZShell, SavesAndLoadsObjectScriptsInBothForms)
{
    // The braces keep Tcl from expanding $text and [x], so the string holds quotes, a dollar and
    // brackets that the saver has to protect.
    this->WriteScript("make.tcl",
        "set dir [lindex $argv 0]\n"
        "new zenv /scene/text\n"
        "/scene/text.sets {a \"quoted\" $text [x]}\n"
        "new zenv /scene/deep/number\n"
        "/scene/deep/number.seti 42\n"
        "/scene.saveas $dir/scene.n2\n"
        "/sys/servers/persist.setsaverclass zbinscriptserver\n"
        "/scene.saveas $dir/scene.bin\n"
        "puts saved\n");
    ASSERT_EQ(0, this->Run("'" + (this->dir / "make.tcl").string() + "' '" + this->dir.string() + "'")) << this->output;
    EXPECT_EQ("saved\n", this->output);
    std::string tclForm = ReadFile(this->dir / "scene.n2");
    // Position 0 means the header opens the file; a match further down would not do.
    EXPECT_EQ(0u, tclForm.find("# ---\n# $parser:ztclserver$ $class:zroot$\n# ---\n")) << tclForm;

    // a second process loads both and saves them again, byte for byte
    std::string d = this->dir.string();
    std::string input =
        "get " + d + "/scene.n2\n"
        "puts [/scene/text.gets]\n"
        "puts [/scene/deep/number.geti]\n"
        "new zroot /other\n"
        "sel /other\n"
        "puts [get " + d + "/scene.bin]\n"
        "puts [/other/scene/deep/number.gettype]\n"
        "/scene.saveas " + d + "/again.n2\n"
        "/sys/servers/persist.setsaverclass zbinscriptserver\n"
        "/other/scene.saveas " + d + "/again.bin\n"
        "exit\n"
        "puts {not reached}\n";
    ASSERT_EQ(0, this->Run("", input)) << this->output;
    // The selected /other decides where scene.bin lands, so get answers /other/scene. The type int
    // survived the binary form, and the line after exit left no output.
    EXPECT_EQ("a \"quoted\" $text [x]\n42\n/other/scene\nint\n", this->output);
    EXPECT_EQ(tclForm, ReadFile(this->dir / "again.n2"));
    EXPECT_EQ(ReadFile(this->dir / "scene.bin"), ReadFile(this->dir / "again.bin"));
}

TEST_F(ZShell, ReportsFailuresByExitCode)
{
    // The failing second line must end the script: its error is printed and the third line stays
    // silent.
    this->WriteScript("bad.tcl", "puts first\n/nowhere.gets\nputs never\n");
    EXPECT_EQ(1, this->Run("'" + (this->dir / "bad.tcl").string() + "'"));
    EXPECT_NE(std::string::npos, this->output.find("first\n")) << this->output;
    EXPECT_NE(std::string::npos, this->output.find("Object '/nowhere' does not exist.")) << this->output;
    EXPECT_EQ(std::string::npos, this->output.find("never"));

    EXPECT_EQ(1, this->Run("'" + (this->dir / "missing.tcl").string() + "'"));
    // An unknown command on standard input also gives 1, although the line before it worked.
    EXPECT_EQ(1, this->Run("", "puts ok\nnosuchcommand\n"));
    EXPECT_EQ(0, this->Run("", "puts ok\n"));
    EXPECT_EQ("ok\n", this->output);
    // the bundled data tree is reached through the project assigns
    EXPECT_EQ(0, this->Run("", "puts [/sys/servers/file2.fileexists data:tables/cargo.xml]\n"));
    EXPECT_EQ("true\n", this->output);
}

// A script and the files it names are found relative to the folder the
// shell runs in; the README's shell examples run as written there.
TEST_F(ZShell, RunsAScriptOfItsFolderAndTheReadmeExamples)
{
    // The new zroot child is made below the selected /usr/scene, which is why dir lists it.
    std::string script =
        "puts \"argv: $argv\"\n"
        "new zroot /usr/scene\n"
        "sel /usr/scene\n"
        "new zroot child\n"
        "puts \"dir: [dir]\"\n"
        "puts \"maps: [/sys/servers/file2.manglepath export:maps]\"\n";
    // Without a display the graphics lines are left out and the rest of the script is still
    // checked.
    const bool display = Platform::DisplayAvailable();
    if (display)
    {
        script +=
            "new zresourceserver /sys/servers/resource\n"
            "new zd3d9server /sys/servers/gfx      ;# an SDL2 window with OpenGL 3.3+\n"
            "/sys/servers/gfx.opendisplay          ;# hidden until now\n"
            "/sys/servers/gfx.savescreenshot shot.png   ;# writes the back buffer\n";
    }
    this->WriteScript("my.tcl", script);
    // SDL's system libraries leak by design: the shell's leak check is off
    ASSERT_EQ(0, this->Run("my.tcl a b", "", true, "ASAN_OPTIONS=detect_leaks=0")) << this->output;
    EXPECT_NE(std::string::npos, this->output.find("argv: a b\n")) << this->output;
    EXPECT_NE(std::string::npos, this->output.find("dir: child")) << this->output;
    EXPECT_NE(std::string::npos, this->output.find("/data/maps\n")) << this->output;
    if (display)
    {
        // The script names shot.png without a folder, so it lands in the folder that inDir made
        // current.
        std::string png = ReadFile(this->dir / "shot.png");
        EXPECT_EQ(0u, png.find("\x89PNG")) << this->output;
    }
}

}  // namespace zshell_test
