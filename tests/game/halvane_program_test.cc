//------------------------------------------------------------------------------
//  The game program as a user starts it, under the test's display with
//  private data, state and runtime folders: "-novideo -map NAME" opens a
//  1024 x 768 window found by its exact title; asking the window to close
//  ends the program with status 0 and writes the shared profile.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <iostream>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#include <string>
#include <vector>
#include "platform/window/window.h"
#include <sqlite3.h>
#include "tests/support/damagedpages.h"
#include "tests/support/programrun.h"
#include "tests/support/sha256.h"
#include "tests/support/smalldisk.h"

// kept to this file: the test files are compiled in batches
namespace halvane_program_test
{

namespace
{
namespace fs = std::filesystem;
using TestSupport::ProgramRun;
using TestSupport::ReadWholeFile;
using TestSupport::RunCommand;

/// a shell command's exit status and the peak resident size in KB of it
/// and of every program it waited for (the kernel's count). The count is
/// taken by time(1): a child forked from this test process would count the
/// test process's own pages, which it holds until it execs
std::pair<int, long>
RunMeasured(const std::string& cmd)
{
    std::string peakFile = (fs::temp_directory_path() / "halvane_peak_XXXXXX").string();
    const int fd = mkstemp(peakFile.data());
    if (fd < 0)
    {
        return { -1, 0 };
    }
    close(fd);
    const pid_t pid = fork();
    if (0 == pid)
    {
        execl("/usr/bin/time", "time", "-f", "%M", "-o", peakFile.c_str(), "/bin/sh", "-c", cmd.c_str(), (char*)nullptr);
        _exit(127);
    }
    int status = 0;
    const bool waited = pid > 0 && pid == waitpid(pid, &status, 0);
    // the last line is the count; a line before it may tell the status
    std::string said = ReadWholeFile(peakFile);
    unlink(peakFile.c_str());
    while (!said.empty() && '\n' == said.back())
    {
        said.pop_back();
    }
    const long peak = atol(said.substr(said.find_last_of('\n') + 1).c_str());
    if (!waited)
    {
        return { -1, 0 };
    }
    return { WIFEXITED(status) ? WEXITSTATUS(status) : -1, peak };
}

bool
CanRunProgram()
{
    return Platform::DisplayAvailable() && getenv("HALVANE_BUILD_DIR") && getenv("HALVANE_SOURCE_DIR") &&
           TestSupport::HaveTool("xdotool") && TestSupport::HaveTool("python3");
}
/// pixels of the window's rectangle whose colour (r, g, b) holds
int
CountPixels(const std::string& window, int x, int y, int w, int h, const std::function<bool(int, int, int)>& holds)
{
    std::istringstream txt(RunCommand("import -window " + window + " -crop " + std::to_string(w) + "x" +
                                      std::to_string(h) + "+" + std::to_string(x) + "+" + std::to_string(y) +
                                      " -depth 8 txt:- 2>/dev/null"));
    int n = 0;
    for (std::string line; std::getline(txt, line);)
    {
        const size_t hash = line.find('#');
        if (std::string::npos == hash || line.size() < hash + 7)
        {
            continue;
        }
        const long c = strtol(line.substr(hash + 1, 6).c_str(), 0, 16);
        n += holds((c >> 16) & 255, (c >> 8) & 255, c & 255) ? 1 : 0;
    }
    return n;
}

/// pixels of the window's rectangle that are the overlay's pure yellow
int
YellowPixels(const std::string& window, int x, int y, int w, int h)
{
    return CountPixels(window, x, y, w, h, [](int r, int g, int b) { return r > 200 && g > 200 && b < 60; });
}

/// pixels of the rectangle that are the map's grass or trees (green well
/// above red and blue), not a window's ground
int
MapPixels(const std::string& window, int x, int y, int w, int h)
{
    return CountPixels(window, x, y, w, h, [](int r, int g, int b) { return g > r + 20 && g > b + 20; });
}

/// the program started on the start map, once its match runs in the
/// editor's profile (a close before that keeps no match): its window, or
/// empty with the failure added
std::string
StartMapMatchRuns(ProgramRun& run)
{
    if (!run.StartGame({ "-novideo", "-map", "'river_duel'" }))
    {
        ADD_FAILURE() << "the program did not start";
        return std::string();
    }
    const std::string window =
        run.WaitForWindow(TestSupport::GameWindowTitle, 240.0, run.root / "data/Halvane/profiles/editor/game.db4");
    if (window.empty() || !run.WaitForOutput("\nREADY", 1, 240.0))
    {
        ADD_FAILURE() << "the start map's match does not run: " << run.Output();
        return std::string();
    }
    return window;
}
} // namespace

TEST(HalvaneProgram, StartMapWindowIsFoundByTitleAndClosesCleanly)
{
    if (!CanRunProgram())
    {
        GTEST_SKIP() << "needs a display, the build folder, xdotool and python3";
    }
    ProgramRun run("program");
    ASSERT_TRUE(run.StartGame({ "-novideo", "-map", "'river_duel'" }));
    // the window, by its exact title, once the program shows it and has opened the match's
    // profile ("editor") with its level; closing before that leaves no profile whose settings
    // Close could write
    const fs::path root = run.root;
    const std::string window =
        run.WaitForWindow(TestSupport::GameWindowTitle, 240.0, root / "data/Halvane/profiles/editor/game.db4");
    ASSERT_FALSE(run.Ended()) << run.Output();
    ASSERT_FALSE(window.empty()) << run.Output();
    // the match runs: a close before it would keep no match
    ASSERT_TRUE(run.WaitForOutput("\nREADY", 1, 240.0)) << run.Output();
    // the start map's window is windowed and 1024 x 768 whatever the profile says
    std::string geometry = RunCommand("xdotool getwindowgeometry " + window);
    EXPECT_NE(std::string::npos, geometry.find("1024x768")) << geometry;

    // closed as a window manager's close button does
    EXPECT_EQ(0, run.Close(window)) << run.Output();

    // Close copied the profile over the shared one, which the next start
    // reads; "-map" changed the window of this run only, not the setting
    std::string shared = ReadWholeFile(root / "data/Halvane/profiles/profile.xml");
    EXPECT_NE(std::string::npos, shared.find("Fullscreen=\"true\"")) << shared;
    EXPECT_NE(std::string::npos, shared.find("ScreenWidth=\"1024\"")) << shared;
    // the map's textures were found through the texture-set assigns
    EXPECT_EQ(std::string::npos, run.Output().find("couldn't load texture file 'fallbackTex:"));
    // the stock data files (the level's, the windows') ask for nothing a data file may not have
    EXPECT_EQ(std::string::npos, run.Output().find(": refused '")) << run.Output();
    // the hot-seat match was running: leaving it kept it for continuing
    std::string kept = ReadWholeFile(root / "data/Halvane/profiles/editor/continue.hvs");
    EXPECT_NE(std::string::npos, kept.find("SessionType=\"Editor\"")) << run.Output();
    EXPECT_NE(std::string::npos, kept.find("river_duel")) << kept.substr(0, 400);
}

TEST(HalvaneProgram, TheEditorProfileStartsWithItsDefaultsAndBecomesTheSharedProfile)
{
    if (!CanRunProgram())
    {
        GTEST_SKIP() << "needs a display, the build folder, xdotool and python3";
    }
    ProgramRun run("editor");
    ASSERT_TRUE(run.StartGame({ "-novideo", "-map", "'river_duel'", "-profile", "editor" }));
    const fs::path profiles = run.root / "data/Halvane/profiles";
    const std::string window = run.WaitForWindow(TestSupport::GameWindowTitle, 120.0, profiles / "editor/game.db4");
    ASSERT_FALSE(window.empty()) << run.Output();
    ASSERT_TRUE(run.WaitForOutput("\nREADY", 1, 240.0)) << run.Output();
    EXPECT_EQ(0, run.Close(window)) << run.Output();

    const std::string xml = ReadWholeFile(profiles / "editor/profile.xml");
    EXPECT_NE(std::string::npos, xml.find("<Profile ")) << xml;
    for (const char* attr : { "MusicVolume=\"0.200000\"", "EffectVolume=\"0.200000\"", "ScreenWidth=\"1024\"",
                              "ScreenHeight=\"768\"", "ShowShadows=\"true\"" })
    {
        EXPECT_NE(std::string::npos, xml.find(attr)) << attr << " in " << xml;
    }
    for (const char* folder : { "editor/export/data/tables/db/set0", "editor/export/ai", "editor/save" })
    {
        EXPECT_TRUE(fs::is_directory(profiles / folder)) << folder;
    }
    EXPECT_TRUE(fs::exists(profiles / "editor/export/data/tables/db/set0/damage.xml"));
    const std::string cmp = "cmp -s '" + (profiles / "profile.xml").string() + "' '" + (profiles / "editor/profile.xml").string() + "'";
    EXPECT_EQ(0, system(cmp.c_str())) << ReadWholeFile(profiles / "profile.xml");
}

// The data folder on a small disk: a profile made, a match left (the window
// closed) and a new match started on the full disk each say why in one
// line on stderr, without a fatal error, and every file made before stays
// byte for byte as it was.
TEST(HalvaneProgram, AFullDiskLosesNothingAndTheProgramGoesOn)
{
    if (!CanRunProgram())
    {
        GTEST_SKIP() << "needs a display, the build folder, xdotool and python3";
    }
    ProgramRun run("fulldisk");
    TestSupport::SmallDisk disk(run.root / "data", 96 << 20);
    if (!disk.Mounted())
    {
        GTEST_SKIP() << "needs the right to mount a small disk";
    }
    run.errorsApart = true;
    const fs::path profiles = run.root / "data/Halvane/profiles";
    fs::create_directories(profiles);
    std::ofstream(profiles / "profile.xml") << "<Profile Fullscreen=\"false\" />";

    // the start map's profile cannot be made on the full disk: none is,
    // not even a part of one, and the failed start (status 1) says why
    disk.Fill();
    ASSERT_TRUE(run.StartGame({ "-novideo", "-map", "'river_duel'" }));
    EXPECT_TRUE(run.WaitForEnd(240.0)) << run.Output();
    EXPECT_EQ(1, run.ExitStatus()) << run.Output();
    std::string said = run.Errors();
    EXPECT_NE(std::string::npos, said.find("the profile 'editor' could not be created: " + disk.Reason() + "\n")) << said;
    EXPECT_EQ(std::string::npos, said.find("SYSTEM ERROR")) << said;
    for (const auto& e : fs::directory_iterator(profiles))
    {
        EXPECT_EQ(std::string::npos, e.path().filename().string().find("editor")) << e.path();
    }
    EXPECT_EQ("<Profile Fullscreen=\"false\" />", ReadWholeFile(profiles / "profile.xml"));
    disk.Unfill();

    run.ended = false;
    run.status = 0;
    ASSERT_TRUE(run.StartGame({ "-novideo", "-map", "'river_duel'" }));
    std::string window = run.WaitForWindow(TestSupport::GameWindowTitle, 240.0, profiles / "editor/game.db4");
    ASSERT_FALSE(window.empty()) << run.Output();
    // the match runs (its game database was made and opened)
    ASSERT_TRUE(run.WaitForOutput("\nREADY", 1, 240.0)) << run.Output();
    const auto before = TestSupport::FilesBelow(run.root / "data");
    disk.Fill();

    // leaving the match: nothing kept, nothing lost, said why, status 0
    EXPECT_EQ(0, run.Close(window)) << run.Output();
    said = run.Errors();
    EXPECT_NE(std::string::npos, said.find("The match could not be kept: '")) << said;
    EXPECT_NE(std::string::npos, said.find("The settings of profile 'editor' could not be saved: " + disk.Reason() + "\n"))
        << said;
    EXPECT_EQ(std::string::npos, said.find("SYSTEM ERROR")) << said;
    EXPECT_TRUE(before == TestSupport::FilesBelow(run.root / "data")) << "a file changed";

    // a new match on the full disk: the start map cannot start (status 1,
    // as every failed start), says why, and the profile's game stays
    run.ended = false;
    run.status = 0;
    ASSERT_TRUE(run.StartGame({ "-novideo", "-map", "'river_duel'" }));
    EXPECT_TRUE(run.WaitForEnd(240.0)) << run.Output();
    EXPECT_EQ(1, run.ExitStatus()) << run.Output();
    said = run.Errors();
    EXPECT_NE(std::string::npos, said.find("Cannot start a new game: the game database '")) << said;
    EXPECT_NE(std::string::npos, said.find("could not be written: " + disk.Reason() + "\n")) << said;
    EXPECT_EQ(std::string::npos, said.find("SYSTEM ERROR")) << said;
    EXPECT_TRUE(before == TestSupport::FilesBelow(run.root / "data")) << "a file changed";
    EXPECT_FALSE(fs::exists(profiles / "editor/continue.hvs"));
}

// A match file on the command line that the gate refuses: its reason on
// stderr in one line, nothing stored
TEST(HalvaneProgram, AMatchFileOnTheCommandLineIsRefusedWithItsReason)
{
    if (!CanRunProgram())
    {
        GTEST_SKIP() << "needs a display, the build folder, xdotool and python3";
    }
    const std::string src = getenv("HALVANE_SOURCE_DIR");
    const std::string atBound = ReadWholeFile(src + "/fuzz/corpus/received_match/h_other_match_names_at_bound.hvs");
    const std::string player2 = "01-02-" + std::string(64, 'c') + "-";
    ASSERT_NE(std::string::npos, atBound.find(player2));
    std::string bigPlayer = atBound;
    bigPlayer.replace(bigPlayer.find(player2), player2.size(), "01-02-" + std::string(102400, 'c') + "-");
    const struct
    {
        const char* name;
        std::string text;
        const char* says;
    } cases[] = {
        { "saved.hvs", ReadWholeFile(src + "/tests/data/gamekernel/handwritten.hvs"),
          "saved.hvs' is refused: SessionType 'Freeplay' is not a remote match\n" },
        { "big_names.hvs", ReadWholeFile(src + "/fuzz/corpus/received_match/h_other_match_100kb_names.hvs"),
          "big_names.hvs' is refused: the MapName holds 102400 bytes, more than 64\n" },
        { "big_player.hvs", bigPlayer,
          "big_player.hvs' is refused: the player name of client setup 2 holds 102400 bytes, more than 64\n" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ProgramRun run("dropped");
        run.errorsApart = true;
        const fs::path match = run.root / c.name;
        std::ofstream(match, std::ios::binary) << c.text;
        ASSERT_TRUE(run.StartGame({ "-novideo", match.string() }));
        const std::string window =
            run.WaitForWindow(TestSupport::GameWindowTitle, 120.0, run.root / "data/Halvane/profiles");
        ASSERT_FALSE(window.empty()) << run.Output();
        // the reason on stderr, where the log does not bury it; a close
        // before the file is checked would leave none
        ASSERT_TRUE(TestSupport::WaitUntil(
            [&] { return run.Ended() || std::string::npos != run.Errors().find(c.says); }, 180.0))
            << run.Errors().substr(0, 2000) << run.Output().substr(0, 2000);
        EXPECT_EQ(0, run.Close(window)) << run.Output();
        const std::string said = run.Errors();
        EXPECT_NE(std::string::npos, said.find(c.says)) << said.substr(0, 2000) << run.Output().substr(0, 2000);
        EXPECT_FALSE(fs::exists(run.root / "data/Halvane/multiplayer_sessions"));
        for (const auto& f : TestSupport::FilesBelow(run.root / "data"))
        {
            EXPECT_EQ(std::string::npos, f.first.find(".hvs")) << "stored: " << f.first;
        }
    }
}

// A new match whose map the level build would refuse (a unit without its
// row for owner 1, a map that does not read), named on the command line, is
// refused at the gate: one line on stderr with the level build's reason,
// the program goes on and ends with status 0, and the profile's game,
// Continue and the remote match kept here stay byte for byte.
TEST(HalvaneProgram, ANewMatchWhoseMapTheLevelBuildRefusesIsRefusedOnTheCommandLine)
{
    if (!CanRunProgram())
    {
        GTEST_SKIP() << "needs a display, the build folder, xdotool and python3";
    }
    const std::string src = getenv("HALVANE_SOURCE_DIR");
    ProgramRun run("unbuilt_map");
    run.errorsApart = true;
    const fs::path halvane = run.root / "data/Halvane";
    std::string window = StartMapMatchRuns(run);
    ASSERT_FALSE(window.empty());
    ASSERT_EQ(0, run.Close(window)) << run.Output();
    ASSERT_TRUE(fs::exists(halvane / "profiles/editor/continue.hvs"));
    ASSERT_TRUE(fs::exists(halvane / "profiles/editor/continue.db4"));
    const fs::path keptFile = halvane / "multiplayer_sessions/0d1a9c2e-4f50-4b6e-9c3a-7e21f0b4d5c8.hvs";
    fs::create_directories(keptFile.parent_path());
    fs::copy_file(src + "/fuzz/received_match_kept.hvs", keptFile);
    // the match's profile and the sessions folder (the settings files are
    // written at every close)
    const auto kept = [&] {
        auto files = TestSupport::FilesBelow(halvane);
        files.erase(std::remove_if(files.begin(), files.end(),
                                   [](const auto& f) {
                                       return 0 != f.first.rfind("profiles/editor/", 0) &&
                                              0 != f.first.rfind("multiplayer_sessions/", 0);
                                   }),
                    files.end());
        return files;
    };
    const auto before = kept();
    const struct
    {
        const char* seed;
        const char* says;
    } cases[] = {
        { "i_new_match_without_owner_1_row.hvs",
          "is refused: its map cannot be built: tile 1: the map defines no unit 'A' of owner 1\n" },
        { "i_new_match_unit_letter_l.hvs",
          "is refused: its map does not read: 'Unit' entry '1L1' has a unit letter outside A to K\n" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.seed);
        const fs::path match = run.root / c.seed;
        fs::copy_file(src + "/fuzz/corpus/received_match/" + c.seed, match, fs::copy_options::overwrite_existing);
        run.ended = false;
        ASSERT_TRUE(run.StartGame({ "-novideo", match.string() }));
        window = run.WaitForWindow(TestSupport::GameWindowTitle, 120.0);
        ASSERT_FALSE(window.empty()) << run.Output();
        ASSERT_TRUE(TestSupport::WaitUntil(
            [&] { return run.Ended() || std::string::npos != run.Errors().find("is refused"); }, 120.0))
            << run.Output();
        EXPECT_EQ(0, run.Close(window)) << run.Output();
        const std::string said = run.Errors();
        EXPECT_NE(std::string::npos, said.find(std::string(c.seed) + "' " + c.says)) << said;
        std::istringstream lines(said);
        int naming = 0;
        for (std::string line; std::getline(lines, line);)
        {
            naming += std::string::npos != line.find(c.seed) || std::string::npos != line.find("incoming");
        }
        EXPECT_EQ(1, naming) << said;
        const auto now = kept();
        std::string changed;
        for (const auto& f : now)
        {
            const auto was = std::find(before.begin(), before.end(), f);
            changed += was == before.end() ? " " + f.first : "";
        }
        EXPECT_EQ(before.size(), now.size());
        EXPECT_EQ("", changed) << "changed or new";
    }
}

// Bob keeps the match that waits for Alice's turn 3. A file whose turn 3
// attacks with one unit 240 times, handed over on the command line, is
// refused with its reason on stderr; what Bob keeps stays byte for byte.
TEST(HalvaneProgram, AReceivedTurnBeyondTheRulesIsRefusedAndTheKeptMatchStays)
{
    if (!CanRunProgram())
    {
        GTEST_SKIP() << "needs a display, the build folder, xdotool and python3";
    }
    ProgramRun run("beyond_rules");
    run.errorsApart = true;
    const std::string kept = TestSupport::ReadWholeFile(std::string(getenv("HALVANE_SOURCE_DIR")) +
                                                        "/fuzz/received_match_kept.hvs");
    const fs::path keptFile = run.root / "data/Halvane/multiplayer_sessions/0d1a9c2e-4f50-4b6e-9c3a-7e21f0b4d5c8.hvs";
    fs::create_directories(keptFile.parent_path());
    std::ofstream(keptFile, std::ios::binary) << kept;
    std::string moves;
    for (int i = 0; i < 240; i++)
    {
        moves += " C5P0013P0014";
    }
    std::string file = std::regex_replace(kept, std::regex("CurrentPlayer=\"1\""), "CurrentPlayer=\"2\"");
    const size_t end = file.find("    </GameTurnList>");
    ASSERT_NE(std::string::npos, end);
    file.insert(end, "        <GameTurn>\n            <Header data=\"V01T0003\"/>\n            <GameMove data=\"V01T0003P1" +
                         moves + " C9\"/>\n        </GameTurn>\n");
    const fs::path match = run.root / "alice_3.hvs";
    std::ofstream(match, std::ios::binary) << file;
    ASSERT_TRUE(run.StartGame({ "-novideo", match.string() }));
    const std::string window = run.WaitForWindow(TestSupport::GameWindowTitle, 120.0, run.root / "data/Halvane/profiles");
    ASSERT_FALSE(window.empty()) << run.Output();
    // a close before the file is checked would stop the start first
    ASSERT_TRUE(TestSupport::WaitUntil(
        [&] { return run.Ended() || std::string::npos != run.Errors().find("alice_3.hvs' is refused: "); }, 180.0))
        << run.Errors() << run.Output();
    EXPECT_EQ(0, run.Close(window)) << run.Output();
    const std::string said = run.Errors();
    EXPECT_NE(std::string::npos,
              said.find("alice_3.hvs' is refused: command 2 of the move of player 1 in turn 3 (type 5, from 13 to 14) "
                        "is more than the rules allow in one move (already_moved)"))
        << said << run.Output();
    EXPECT_EQ(kept, TestSupport::ReadWholeFile(keptFile));
    EXPECT_FALSE(fs::exists(run.root / "data/Halvane/multiplayer_sessions/incoming"));
}

// A second copy started with a match file ends at once and tells on stderr that the file is to be dropped onto the
// running copy's window, which it raised; the running copy goes on.
TEST(HalvaneProgram, ASecondCopyWithAMatchFileSaysHowToHandItOver)
{
    if (!CanRunProgram())
    {
        GTEST_SKIP() << "needs a display, the build folder, xdotool and python3";
    }
    ProgramRun first("first");
    ASSERT_TRUE(first.StartGame({ "-novideo" }));
    const std::string window = first.WaitForWindow(TestSupport::GameWindowTitle, 120.0, first.root / "data/Halvane/profiles");
    ASSERT_FALSE(window.empty()) << first.Output();
    // its start screen up ("new profile" drawn): a close while it loads would end the start
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return first.Ended() || ProgramRun::Pixel(window, 420, 536) > 0; }, 180.0, 0.5))
        << first.Output();

    ProgramRun second("second");
    second.errorsApart = true;
    const fs::path match = second.root / "turn.hvs";
    fs::copy_file(std::string(getenv("HALVANE_SOURCE_DIR")) + "/tests/data/gamekernel/handwritten.hvs", match);
    ASSERT_TRUE(second.StartGame({ "-novideo", match.string() },
                                 { "XDG_RUNTIME_DIR=" + (first.root / "runtime").string() }));
    ASSERT_TRUE(second.WaitForEnd(120.0)) << second.Output();
    EXPECT_EQ(1, second.ExitStatus()) << second.Output();
    const std::string said = second.Errors();
    EXPECT_NE(std::string::npos, said.find("the match file '" + match.string() +
                                           "' is not opened here: drop it onto the window of the running 'Halvane'\n"))
        << said;
    EXPECT_NE(std::string::npos, said.find("already")) << said;
    EXPECT_EQ(std::string::npos, said.find("unknown option")) << said;
    EXPECT_FALSE(first.Ended()) << first.Output();
    EXPECT_EQ(0, first.Close(window)) << first.Output();
}

// A start that cannot go on ends with status 1 and says why on stderr, each
// reason in one line, while the log stays on stdout: no display, a
// HALVANE_HOME that lacks its data tree, its export link or its standard
// light (the line names each part it lacks), a data folder that cannot be made (its
// parent is a file, which root cannot write into either), a start map that
// does not exist; an unknown option and profiles that do not read are
// told there too, arguments of 128 KiB in lines of a bounded length.
TEST(HalvaneProgram, AFailedStartEndsWithStatusOneAndSaysWhyOnStderr)
{
    const char* build = getenv("HALVANE_BUILD_DIR");
    if (!build)
    {
        GTEST_SKIP() << "needs the build folder";
    }
    ProgramRun run("failed");
    const fs::path empty = run.root / "empty";
    fs::create_directories(empty);
    std::ofstream(run.root / "file") << "not a folder\n";
    const fs::path broken = run.root / "broken";
    fs::create_directories(broken / "Halvane/profiles");
    std::ofstream(broken / "Halvane/profiles/profile.xml") << "<Profile ScreenWidth=\"800\"";
    fs::create_directories(broken / "Halvane/profiles/editor");
    std::ofstream(broken / "Halvane/profiles/editor/profile.xml") << "<Profile Name=";
    const std::string envBase = "HOME='" + (run.root / "home").string() + "' XDG_STATE_HOME='" +
                                (run.root / "state").string() + "' XDG_RUNTIME_DIR='" + (run.root / "runtime").string() +
                                "' ASAN_OPTIONS=detect_leaks=0 HALVANE_NO_MESSAGEBOX=1 ";
    const std::string data = "XDG_DATA_HOME='" + (run.root / "data").string() + "' ";
    // a data tree whose new-game database is past its bound (sparse: no room taken)
    const fs::path tree = run.root / "tree";
    const bool haveTree = 0 == system(("python3 '" + std::string(getenv("HALVANE_SOURCE_DIR") ? getenv("HALVANE_SOURCE_DIR") : ".") +
                                       "/scripts/make_test_tree.py' '" + tree.string() + "' >/dev/null 2>&1")
                                          .c_str());
    if (haveTree)
    {
        fs::resize_file(tree / "data/db/game.db4", uintmax_t(64) << 30);
    }
    const fs::path bigData = run.root / "bigdata";
    // arguments just below the system's bound on one argument (128 KiB),
    // read by the shell from files: a command text cannot hold them
    const fs::path longMap = run.root / "longmap", longOption = run.root / "longoption",
                   longProfile = run.root / "longprofile";
    std::ofstream(longMap) << std::string(131000, 'm');
    std::ofstream(longOption) << "-" << std::string(130999, 'o');
    std::ofstream(longProfile) << std::string(131000, 'p');
    // homes that lack parts of what the program needs (the check looks
    // for the folders and the file, not into them): the line names each
    const fs::path homes = run.root / "homes";
    const std::string dataOnly = (homes / "dataonly").string(), noLight = (homes / "nolight").string(),
                      deadExport = (homes / "deadexport").string(), noData = (homes / "nodata").string(),
                      lightFolder = (homes / "lightfolder").string();
    for (const std::string& h : { dataOnly, noLight, deadExport, lightFolder })
    {
        fs::create_directories(h + "/data");
    }
    for (const std::string& h : { noLight, lightFolder })
    {
        fs::create_directory_symlink("data", h + "/export");
    }
    fs::create_directory_symlink("nowhere", deadExport + "/export");
    fs::create_directories(noData + "/export");
    fs::create_directories(lightFolder + "/bin/stdlight.tcl");
    for (const std::string& h : { deadExport, noData })
    {
        fs::create_directories(h + "/bin");
        std::ofstream(h + "/bin/stdlight.tcl") << "\n";
    }
    const std::string advice =
        "Set HALVANE_HOME to a folder that holds 'data', 'export' (a link to 'data') and 'bin/stdlight.tcl', or unset it.";
    auto homeIs = [](const std::string& h) { return "HALVANE_HOME is '" + h + "', but "; };
    auto noExport = [](const std::string& h) { return "'" + h + "/export' (the link to 'data' that new profiles are made from)"; };
    auto noStdLight = [](const std::string& h) { return "'" + h + "/bin/stdlight.tcl' (the scene's standard light)"; };
    auto noTree = [](const std::string& h) { return "there is no data tree in it ('" + h + "/data' does not exist)"; };
    auto home = [&](const std::string& h) { return "HALVANE_HOME='" + h + "' " + data; };
    struct Said
    {
        std::string text;
        std::string reason;
    };
    const struct
    {
        const char* what;
        std::string env;
        std::string args;
        std::vector<Said> said;
        bool needsDisplay;
    } cases[] = {
        { "no display", "-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 " + data, "",
          { { "Cannot initialize OpenGL 3.3! (", "video" } }, false },
        { "an empty HALVANE_HOME", home(empty.string()), "",
          { { homeIs(empty.string()) + noTree(empty.string()) + "; it lacks " + noExport(empty.string()) + " and " +
                  noStdLight(empty.string()) + " too. ",
              advice } },
          false },
        { "a HALVANE_HOME of a data tree alone", home(dataOnly), "",
          { { homeIs(dataOnly) + "it lacks " + noExport(dataOnly) + " and " + noStdLight(dataOnly) + ". ", advice } }, false },
        { "a HALVANE_HOME without the standard light", home(noLight), "",
          { { homeIs(noLight) + "it lacks " + noStdLight(noLight) + ". ", advice } }, false },
        { "a HALVANE_HOME whose standard light is a folder", home(lightFolder), "",
          { { homeIs(lightFolder) + "it lacks " + noStdLight(lightFolder) + ". ", advice } }, false },
        { "a HALVANE_HOME whose export link leads nowhere", home(deadExport), "",
          { { homeIs(deadExport) + "it lacks " + noExport(deadExport) + ". ", advice } }, false },
        { "a HALVANE_HOME without its data tree", home(noData), "",
          { { homeIs(noData) + noTree(noData) + ". ", advice } }, false },
        { "a data folder that cannot be made", "XDG_DATA_HOME='" + (run.root / "file/data").string() + "' ", "",
          { { "file/data", "file/data" } }, true },
        { "a start map that does not exist", "XDG_DATA_HOME='" + broken.string() + "' ",
          "-map \"'nosuchmap'\" -foo -d3dstats",
          { { "the start map 'nosuchmap' did not read", "nosuchmap.xml' cannot be read" },
            { "unknown option '-foo' ignored", "-foo" },
            { "The shared profile '", "not usable" },
            { "the profile 'editor' cannot be read", "editor/profile.xml" } },
          true },
        { "a start map named with '..'", data, "-map \"'../river_duel'\"",
          { { "-map: '../river_duel' is not a map name", "'..'" } }, true },
        { "a new-game database past its bound",
          "HALVANE_HOME='" + tree.string() + "' XDG_DATA_HOME='" + bigData.string() + "' ", "-map \"'river_duel'\"",
          { { "Cannot start a new game: '" + (tree / "data/db/game.db4").string() + "' refused: it holds 68719476736 bytes",
              "a game database may hold" } },
          true },
        { "arguments of 128 KiB", data,
          "-map \"'$(cat '" + longMap.string() + "')'\" \"$(cat '" + longOption.string() + "')\" -profile \"$(cat '" +
              longProfile.string() + "')\"",
          { { "the start map 'mmmm", "m...(131000 bytes)' did not read" },
            { "unknown option '-ooo", "o...(131000 bytes)' ignored" },
            { "-profile: The profile name 'ppp", "p...(131000 bytes)' is refused" } },
          true },
    };
    for (const auto& c : cases)
    {
        if ((c.needsDisplay && !Platform::DisplayAvailable()) || (c.env.find(tree.string()) != std::string::npos && !haveTree))
        {
            continue;
        }
        const fs::path out = run.root / "out.txt";
        const fs::path err = run.root / "err.txt";
        const std::string status = RunCommand("env " + c.env + envBase + "timeout 300 '" + build +
                                              "/apps/halvane/halvane' -novideo " + c.args + " >'" + out.string() +
                                              "' 2>'" + err.string() + "'; echo $?");
        const std::string said = ReadWholeFile(err);
        EXPECT_EQ("1", status) << c.what << ": " << ReadWholeFile(out) << said;
        std::vector<std::string> lines;
        std::istringstream in(said);
        for (std::string line; std::getline(in, line);)
        {
            // outside text is quoted in part: no line repeats an argument whole
            EXPECT_GT(2048u, line.size()) << c.what << ": " << line.substr(0, 300);
            lines.push_back(line);
        }
        // the reasons alone, not the log
        EXPECT_EQ(c.said.size(), lines.size()) << c.what << ": " << said;
        for (const Said& s : c.said)
        {
            bool found = false;
            for (const std::string& line : lines)
            {
                found = found || (line.find(s.text) != std::string::npos && line.find(s.reason) != std::string::npos);
            }
            EXPECT_TRUE(found) << c.what << ": '" << s.text << "' with '" << s.reason << "' in one line of\n" << said;
        }
    }
    // a materials workbook without "Wood" (the physics probes' material)
    // ends the start before any window, with its reason in one line
    // (the tree's folders are its own, its files links into the repository's)
    if (haveTree && Platform::DisplayAvailable() && !fs::is_symlink(tree / "data/data") &&
        !fs::is_symlink(tree / "data/data/tables"))
    {
        const fs::path materials = tree / "data/data/tables/materials.xml";
        std::string xml = ReadWholeFile(materials);
        for (size_t at = 0; std::string::npos != (at = xml.find(">Wood<", at));)
        {
            xml.replace(at, 6, ">Timber<");
        }
        fs::remove(materials);
        std::ofstream(materials) << xml;
        const fs::path err = run.root / "err.txt";
        const std::string status = RunCommand("env HALVANE_HOME='" + tree.string() + "' " + data + envBase +
                                              "timeout 300 '" + build + "/apps/halvane/halvane' -novideo >/dev/null 2>'" +
                                              err.string() + "'; echo $?");
        const std::string said = ReadWholeFile(err);
        EXPECT_EQ("1", status) << said;
        EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n')) << said;
        EXPECT_NE(std::string::npos, said.find("'data:tables/materials.xml' is refused: it defines no material 'Wood'"))
            << said;
    }
    // the refused copy wrote nothing into the profile
    if (haveTree && Platform::DisplayAvailable())
    {
        EXPECT_FALSE(fs::exists(bigData / "Halvane/profiles/editor/game.db4"));
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(bigData / "Halvane/profiles", ec))
        {
            EXPECT_EQ(std::string::npos, e.path().filename().string().find("game.db4")) << e.path();
        }
    }
}

// A world database that lacks a table the program needs (or has a view in
// its place), whose query runs past its bound or that has no start level
// ends the start with one line naming the file, status 1; SIGTERM at the
// start ends it too
TEST(HalvaneProgram, AWorldDatabaseWithoutATableOrPastAQuerysBoundEndsTheStartWithItsLine)
{
    const char* build = getenv("HALVANE_BUILD_DIR");
    const char* source = getenv("HALVANE_SOURCE_DIR");
    if (!build || !source || !Platform::DisplayAvailable())
    {
        GTEST_SKIP() << "needs a display, the build folder and the source folder";
    }
    ProgramRun run("dbquery");
    const fs::path tree = run.root / "tree";
    ASSERT_EQ(0, system(("python3 '" + std::string(source) + "/scripts/make_test_tree.py' '" + tree.string() + "' >/dev/null 2>&1").c_str()));
    const fs::path db = tree / "data/db";
    for (const char* f : { "game.db4", "static.db4" })
    {
        fs::copy_file(db / f, run.root / f);
    }
    const std::string endless = "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM c)";
    const struct
    {
        const char* file;
        std::string sql;
        std::string said;
    } cases[] = {
        { "game.db4", "DROP TABLE _Instance_StrategyCamera; CREATE VIEW _Instance_StrategyCamera AS " + endless + " SELECT 'x' AS _Level FROM c",
          "Cannot start a new game: The world database 'export:db/game.db4' has no table '_Instance_StrategyCamera'!" },
        { "game.db4", "DROP TABLE _Instance_StrategyCamera; CREATE VIEW _Instance_StrategyCamera AS " + endless + " SELECT 'L'||n AS _Level FROM c",
          "Cannot start a new game: The world database 'export:db/game.db4' has no table '_Instance_StrategyCamera'!" },
        // a billion rows made by a view in the place of a table of every level's rows
        { "game.db4", "DROP TABLE _Instance_Tree; CREATE VIEW _Instance_Tree AS " + endless + " SELECT n AS Guid, 'river_duel' AS _Level FROM c LIMIT 1000000000",
          "has no table '_Instance_Tree'!" },
        { "game.db4", "DELETE FROM _Instance_StrategyCamera; " + endless + " INSERT INTO _Instance_StrategyCamera(_Level) SELECT 'L'||n FROM c LIMIT 250000",
          "Cannot start a new game: '" + (db / "game.db4").string() + "' refused: a query of it gives more than the 200000 rows" },
        { "static.db4", "DROP TABLE _Template_Levels", "The world database 'export:db/static.db4' has no table '_Template_Levels'!" },
        { "static.db4", "DROP TABLE _Template_Units", "The world database 'export:db/static.db4' has no table '_Template_Units'!" },
        // no level: the new game has no start level
        { "static.db4", "DELETE FROM _Template_Levels",
          "Cannot start a new game: the static database '" + (db / "static.db4").string() +
              "' has no start level (no \"Levels\" template with \"StartLevel\" set)" },
    };
    const std::string env = "env HALVANE_HOME='" + tree.string() + "' HOME='" + (run.root / "home").string() + "' XDG_STATE_HOME='" +
                            (run.root / "state").string() + "' XDG_RUNTIME_DIR='" + (run.root / "runtime").string() +
                            "' ASAN_OPTIONS=detect_leaks=0 HALVANE_NO_MESSAGEBOX=1 ";
    for (const auto& c : cases)
    {
        for (const char* f : { "game.db4", "static.db4" })
        {
            fs::copy_file(run.root / f, db / f, fs::copy_options::overwrite_existing);
        }
        sqlite3* h = 0;
        ASSERT_EQ(SQLITE_OK, sqlite3_open((db / c.file).string().c_str(), &h));
        ASSERT_EQ(SQLITE_OK, sqlite3_exec(h, c.sql.c_str(), 0, 0, 0)) << c.sql << ": " << sqlite3_errmsg(h);
        sqlite3_close(h);
        // the file stays far inside its bound
        EXPECT_GT(uintmax_t(16) << 20, fs::file_size(db / c.file));
        const fs::path data = run.root / "data", err = run.root / "err.txt";
        fs::remove_all(data);
        const std::string program = env + "XDG_DATA_HOME='" + data.string() + "' timeout 300 '" + build + "/apps/halvane/halvane' -novideo -map \"'river_duel'\"";
        const std::string status = RunCommand(program + " >/dev/null 2>'" + err.string() + "'; echo $?");
        const std::string said = ReadWholeFile(err);
        EXPECT_EQ("1", status) << c.sql << ": " << said;
        EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n')) << c.sql << ": " << said;
        EXPECT_NE(std::string::npos, said.find(c.said)) << c.sql << ": " << said;
        // SIGTERM at once ends it within a hang guard of a minute
        fs::remove_all(data);
        const std::string termed = RunCommand("(" + program + " >/dev/null 2>&1 & p=$!; kill -TERM $p; " +
                                              "timeout 60 tail --pid=$p -f /dev/null; echo $?; kill -KILL $p 2>/dev/null)");
        EXPECT_EQ("0", termed.substr(0, 1)) << c.sql;
    }
}

// A new game's database with one page overwritten (the root of the
// levels, that of the units, one in the middle) is refused before it takes
// the place of the profile's game: status 1, one line naming the file, no
// fatal stop, and every file of the profile that kept a match (its game,
// its continue pair) has its sha256 as before
TEST(HalvaneProgram, ADamagedNewGameDatabaseIsRefusedAndTheProfileKeepsItsGame)
{
    if (!CanRunProgram())
    {
        GTEST_SKIP() << "needs a display, the build folder, xdotool and python3";
    }
    const std::string build = getenv("HALVANE_BUILD_DIR"), source = getenv("HALVANE_SOURCE_DIR");
    ProgramRun run("damagedgame");
    const fs::path tree = run.root / "tree";
    ASSERT_EQ(0, system(("python3 '" + source + "/scripts/make_test_tree.py' '" + tree.string() + "' >/dev/null 2>&1").c_str()));
    const fs::path db = tree / "data/db/game.db4";
    const fs::path profile = run.root / "data/Halvane/profiles/editor";
    // a match kept in the profile
    ASSERT_TRUE(run.StartGame({ "-novideo", "-map", "'river_duel'" }, { "HALVANE_HOME=" + tree.string() }));
    const std::string window = run.WaitForWindow(TestSupport::GameWindowTitle, 240.0, profile / "game.db4");
    ASSERT_FALSE(window.empty()) << run.Output();
    ASSERT_TRUE(run.WaitForOutput("\nREADY", 1, 240.0)) << run.Output();
    ASSERT_EQ(0, run.Close(window)) << run.Output();
    ASSERT_TRUE(fs::exists(profile / "continue.hvs"));
    const auto sums = [&] {
        std::vector<std::pair<std::string, std::string>> s;
        for (const auto& f : TestSupport::FilesBelow(profile))
        {
            s.emplace_back(f.first, TestSupport::Sha256Hex(f.second));
        }
        return s;
    };
    const auto before = sums();

    const std::string pristine = ReadWholeFile(db);
    const TestSupport::GamePages g = TestSupport::PagesToDamage(db.string());
    ASSERT_EQ(3u, g.pages.size());
    const std::string env = "env HALVANE_HOME='" + tree.string() + "' HOME='" + (run.root / "home").string() + "' XDG_STATE_HOME='" +
                            (run.root / "state").string() + "' XDG_RUNTIME_DIR='" + (run.root / "runtime").string() +
                            "' XDG_DATA_HOME='" + (run.root / "data").string() + "' ASAN_OPTIONS=detect_leaks=0 HALVANE_NO_MESSAGEBOX=1 ";
    for (const int page : g.pages)
    {
        SCOPED_TRACE("page " + std::to_string(page));
        ASSERT_GT(page, 1);
        const std::string damaged = TestSupport::WithPageDamaged(pristine, page, g.pageSize);
        fs::remove(db);
        std::ofstream(db, std::ios::binary) << damaged;
        const fs::path err = run.root / "err.txt";
        const std::string status = RunCommand(env + "timeout 300 '" + build + "/apps/halvane/halvane' -novideo -map \"'river_duel'\" >/dev/null 2>'" +
                                              err.string() + "'; echo $?");
        const std::string said = ReadWholeFile(err);
        EXPECT_EQ("1", status) << said;
        EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n')) << said;
        EXPECT_NE(std::string::npos, said.find("Cannot start a new game: '" + db.string() +
                                               "' refused: SQLite's check of its pages finds it damaged (Page " + std::to_string(page) + ": "))
            << said;
        EXPECT_TRUE(before == sums()) << "a file of the profile changed";
    }
}

// A static database whose name, path, list of them or text (a template's
// graphics, a level's music or description, a category's table, a terrain
// key) is past its bound, or whose table lacks a column the program reads,
// ends the start (with "-map" and without, the menus' road) with one line
// naming the file, the table and the column, status 1, the profile's files
// as they were. So does a new-game database with such a value in a row of a
// level the start does not load, before it is copied into the profile. A
// value of megabytes is read once, by SQLite, and never copied (the peak
// resident size against a start refused on a value of 600 bytes); and
// SIGTERM sent once the program runs ends it at once
TEST(HalvaneProgram, AStaticDatabaseWithANamePastItsBoundOrWithoutAColumnEndsTheStartWithItsLine)
{
    const char* build = getenv("HALVANE_BUILD_DIR");
    const char* source = getenv("HALVANE_SOURCE_DIR");
    if (!build || !source || !Platform::DisplayAvailable())
    {
        GTEST_SKIP() << "needs a display, the build folder and the source folder";
    }
    ProgramRun run("dbvalues");
    const fs::path tree = run.root / "tree";
    ASSERT_EQ(0, system(("python3 '" + std::string(source) + "/scripts/make_test_tree.py' '" + tree.string() + "' >/dev/null 2>&1").c_str()));
    const fs::path db = tree / "data/db/static.db4", gameDb = tree / "data/db/game.db4";
    fs::copy_file(db, run.root / "static.db4");
    fs::copy_file(gameDb, run.root / "game.db4");
    // a text of that many bytes, made by SQLite
    auto text = [](const std::string& piece, size_t bytes) {
        return "substr(replace(hex(zeroblob(" + std::to_string(bytes / piece.size() + 1) + ")), '00', '" + piece + "'), 1, " +
               std::to_string(bytes) + ")";
    };
    const std::string file = "The world database 'export:db/static.db4'";
    const std::string refused = file + " is refused: table '";
    // a failed read names the file on disk too
    const std::string disk = "'" + db.string() + "': ";
    const std::string newGame = "Cannot start a new game: the game database '" + gameDb.string() + "' is refused: table '";
    const struct
    {
        std::string sql;
        std::string said;
        bool withMap = true;
        bool megabytes = false;
        bool game = false; ///< the new-game database changed, not the static one
    } cases[] = {
        { "UPDATE _Template_Units SET Graphics = " + text("units/u_guardian_", 600) + " WHERE Id = 'Guardian'",
          refused + "_Template_Units': " + disk + "Sqlite3Command::ReadResultRow(): column 'Graphics' holds a name of more than 200 bytes in its list" },
        { "UPDATE _Template_Units SET Graphics = " + text("units/u_guardian_", 600) + " WHERE Id = 'Guardian'",
          refused + "_Template_Units': " + disk + "Sqlite3Command::ReadResultRow(): column 'Graphics' holds a name of more than 200 bytes in its list",
          false },
        { "UPDATE _Template_Levels SET Description = " + text("a level ", 100 << 20),
          refused + "_Template_Levels': " + disk + "Sqlite3Command::ReadResultRow(): column 'Description' holds 104857600 bytes where a text may hold at most 65536", true, true },
        { "UPDATE _Template_Marker SET Description = " + text("a flag ", 70000) + " WHERE Id = 'flag'",
          refused + "_Template_Marker': " + disk + "Sqlite3Command::ReadResultRow(): column 'Description' holds 70000 bytes where a text may hold at most 65536", false },
        { "UPDATE _Instance_Tree SET Physics = " + text("p", 600) + " WHERE rowid = (SELECT max(rowid) FROM _Instance_Tree)",
          newGame + "_Instance_Tree': '" + gameDb.string() + "': Sqlite3Command::ReadResultRow(): column 'Physics' holds 600 bytes where a name may hold at most 200",
          true, false, true },
        { "UPDATE _Template_Terrain SET Graphics = " + text("terrain/t_grass;", 10 << 20) + " WHERE Id = 'Grass'",
          refused + "_Template_Terrain': " + disk + "Sqlite3Command::ReadResultRow(): column 'Graphics' holds 10485760 bytes where a list of names may hold at most 4096", true, true },
        { "UPDATE _Template_Units SET Graphics = " + text("units/u_guardian_", 100 << 20) + " WHERE Id = 'Guardian'",
          refused + "_Template_Units': " + disk + "Sqlite3Command::ReadResultRow(): column 'Graphics' holds 104857600 bytes where a list of names may hold at most 4096", true, true },
        { "UPDATE _Template_Levels SET LevelLoadingMusic = " + text("m", 600),
          refused + "_Template_Levels': " + disk + "Sqlite3Command::ReadResultRow(): column 'LevelLoadingMusic' holds 600 bytes where a name may hold at most 200" },
        { "UPDATE _Template_Terrain SET TerrainId = " + text("G", 10 << 20) + " WHERE Id = 'Grass'",
          refused + "_Template_Terrain': " + disk + "Sqlite3Command::ReadResultRow(): column 'TerrainId' holds 10485760 bytes where a name may hold at most 200", true, true },
        { "UPDATE _Categories SET CategoryInstanceTable = " + text("_Instance_Units", 600) + " WHERE CategoryName = 'Units'",
          "'export:db/static.db4'! table '_Categories': " + disk + "Sqlite3Command::ReadResultRow(): column 'CategoryInstanceTable' holds 600 bytes where a name may hold at most 200" },
        { "CREATE TABLE c AS SELECT IsVirtualCategory, IsSpecialCategory, CategoryTemplateTable, CategoryInstanceTable FROM _Categories; "
          "DROP TABLE _Categories; ALTER TABLE c RENAME TO _Categories",
          file + " has no column 'CategoryName' in its table '_Categories'!" },
        { "CREATE TABLE u AS SELECT UnitId, Graphics, Owner, State FROM _Template_Units; DROP TABLE _Template_Units; "
          "ALTER TABLE u RENAME TO _Template_Units",
          file + " has no column 'Id' in its table '_Template_Units'!" },
    };
    const std::string env = "env HALVANE_HOME='" + tree.string() + "' HOME='" + (run.root / "home").string() + "' XDG_STATE_HOME='" +
                            (run.root / "state").string() + "' XDG_RUNTIME_DIR='" + (run.root / "runtime").string() +
                            "' ASAN_OPTIONS=detect_leaks=0 HALVANE_NO_MESSAGEBOX=1 ";
    // a shared profile of an earlier run, whose files a refused start leaves as they were
    const fs::path data = run.root / "data", err = run.root / "err.txt";
    fs::create_directories(data / "Halvane/profiles");
    std::ofstream(data / "Halvane/profiles/profile.xml")
        << "<Profile ScreenWidth=\"1024\" ScreenHeight=\"768\" Fullscreen=\"false\" LastChapter=\"3\" CurrentChapter=\"3\"/>\n";
    // a new game sets up its profile before the copy: those starts have a folder of their own
    const fs::path gameData = run.root / "gamedata";
    fs::create_directories(gameData / "Halvane/profiles");
    fs::copy_file(data / "Halvane/profiles/profile.xml", gameData / "Halvane/profiles/profile.xml");
    auto hashes = [](const fs::path& folder) { return "cd '" + folder.string() + "' && find . -type f | sort | xargs -r sha256sum"; };
    const std::string before = RunCommand(hashes(data));
    ASSERT_NE(std::string::npos, before.find("profile.xml")) << before;
    // the files of the first start (its default profile) are the files of every later one
    std::string settled;
    auto unchanged = [&](const std::string& what, bool game) {
        const std::string now = RunCommand(hashes(game ? gameData : data));
        EXPECT_NE(std::string::npos, now.find(before)) << what << ": " << now;
        EXPECT_EQ(std::string::npos, now.find(".db4")) << what << ": " << now;
        if (game)
        {
            return;
        }
        if (settled.empty())
        {
            settled = now;
        }
        EXPECT_EQ(settled, now) << what;
    };
    long smallPeak = 0;
    for (const auto& c : cases)
    {
        fs::copy_file(run.root / "static.db4", db, fs::copy_options::overwrite_existing);
        fs::copy_file(run.root / "game.db4", gameDb, fs::copy_options::overwrite_existing);
        sqlite3* h = 0;
        ASSERT_EQ(SQLITE_OK, sqlite3_open((c.game ? gameDb : db).string().c_str(), &h));
        ASSERT_EQ(SQLITE_OK, sqlite3_exec(h, c.sql.c_str(), 0, 0, 0)) << c.sql.substr(0, 200) << ": " << sqlite3_errmsg(h);
        sqlite3_close(h);
        const std::string what = c.said.substr(c.said.size() - 60) + (c.withMap ? " (-map)" : " (no -map)");
        const std::string program = env + "XDG_DATA_HOME='" + (c.game ? gameData : data).string() + "' timeout 300 '" + build + "/apps/halvane/halvane' -novideo" +
                                    (c.withMap ? " -map \"'river_duel'\"" : "");
        const auto ran = RunMeasured(program + " >/dev/null 2>'" + err.string() + "'");
        const std::string said = ReadWholeFile(err);
        EXPECT_EQ(1, ran.first) << what << ": " << said.substr(0, 2000);
        EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n')) << what << ": " << said.substr(0, 2000);
        EXPECT_NE(std::string::npos, said.find(c.said)) << what << ": " << said.substr(0, 2000);
        unchanged(what, c.game);
        // the first case is refused on a value of 600 bytes
        if (&c == &cases[0])
        {
            smallPeak = ran.second;
        }
        if (!c.megabytes)
        {
            continue;
        }
        // SQLite's read of the row holds the value once (with the
        // sanitizer's shadow, an eighth more) and its page cache fills
        // (2,000 pages, under 16 MB); a copy by the program would add the
        // value again, past the half of it the bound leaves
        std::smatch bytes;
        ASSERT_TRUE(std::regex_search(c.said, bytes, std::regex("holds ([0-9]+) bytes"))) << what;
        const long valueKb = std::stol(bytes[1]) / 1024;
        ASSERT_LT(0, smallPeak);
        EXPECT_GT(smallPeak + valueKb * 3 / 2 + (16 << 10), ran.second) << what << ": peak " << ran.second << " KB, refused on 600 bytes "
                                                           << smallPeak << " KB";
        // SIGTERM once the program runs its start (its graphics device open,
        // the world database still to be read) ends it at once
        TestSupport::ProgramRun termed("dbvaluesterm");
        ASSERT_TRUE(termed.StartGame(c.withMap ? std::vector<std::string>{ "-novideo", "-map", "'river_duel'" } : std::vector<std::string>{ "-novideo" },
                                     { "HALVANE_HOME=" + tree.string(), "XDG_DATA_HOME=" + (c.game ? gameData : data).string(), "HALVANE_NO_MESSAGEBOX=1" }));
        ASSERT_TRUE(termed.WaitForOutput("zD3D9Server::DeviceOpen()", 1, 240.0)) << what << ": " << termed.Output().substr(0, 2000);
        ASSERT_FALSE(termed.Ended()) << what;
        ASSERT_EQ(0, kill(termed.pid, SIGTERM));
        EXPECT_TRUE(termed.WaitForEnd(20.0)) << what;
        // ended by itself: the quit, or the refusal already on its way
        EXPECT_NE(-1, termed.ExitStatus()) << what;
        unchanged(what, c.game);
    }
}

// A start map the level build refuses (a static database whose units'
// category names the terrain's tables or that has no unit templates, a map
// without owner 1's row of a unit on it) ends the start where the build
// refuses it: status 1, its one line on stderr, nothing of the match kept.
TEST(HalvaneProgram, AStartMapTheLevelBuildRefusesEndsWithItsLine)
{
    const char* build = getenv("HALVANE_BUILD_DIR");
    const char* source = getenv("HALVANE_SOURCE_DIR");
    if (!build || !source || !Platform::DisplayAvailable())
    {
        GTEST_SKIP() << "needs a display, the build folder and the source folder";
    }
    ProgramRun run("levelrefused");
    const fs::path tree = run.root / "tree";
    ASSERT_EQ(0, system(("python3 '" + std::string(source) + "/scripts/make_test_tree.py' '" + tree.string() + "' >/dev/null 2>&1").c_str()));
    const fs::path db = tree / "data/db/static.db4";
    fs::copy_file(db, run.root / "static.db4");
    // river_duel without owner 1's guardian row; its guardian stands on tile 7
    std::string map = ReadWholeFile(fs::path(source) / "data/cust_maps/river_duel.xml");
    const size_t row = map.find("<Row Value=\"Guardian-u_guardian-infantry-A-Guardian-1-1-");
    ASSERT_NE(std::string::npos, row);
    map.erase(row, map.find('\n', row) + 1 - row);
    const struct
    {
        const char* what;
        const char* sql;
        const char* map;
        const char* said;
    } cases[] = {
        { "the units' category names the terrain's tables",
          "UPDATE _Categories SET CategoryTemplateTable = '_Template_Terrain', CategoryInstanceTable = '_Instance_Terrain' WHERE CategoryName = 'Units'",
          "river_duel", "Cannot start a new game: the map is refused: tile 7: the world database has no unit template 'Guardian'" },
        { "no unit templates", "DELETE FROM _Template_Units", "river_duel",
          "Cannot start a new game: the map is refused: tile 7: the world database has no unit template 'Soldier'" },
        { "no row of owner 1's unit", 0, "river_unguarded",
          "Cannot start a new game: the map is refused: tile 7: the map defines no unit 'A' of owner 1" },
    };
    const std::string env = "env HALVANE_HOME='" + tree.string() + "' HOME='" + (run.root / "home").string() + "' XDG_STATE_HOME='" +
                            (run.root / "state").string() + "' XDG_RUNTIME_DIR='" + (run.root / "runtime").string() +
                            "' ASAN_OPTIONS=detect_leaks=0 HALVANE_NO_MESSAGEBOX=1 ";
    for (const auto& c : cases)
    {
        fs::copy_file(run.root / "static.db4", db, fs::copy_options::overwrite_existing);
        if (c.sql)
        {
            sqlite3* h = 0;
            ASSERT_EQ(SQLITE_OK, sqlite3_open(db.string().c_str(), &h));
            ASSERT_EQ(SQLITE_OK, sqlite3_exec(h, c.sql, 0, 0, 0)) << c.what << ": " << sqlite3_errmsg(h);
            sqlite3_close(h);
        }
        const fs::path data = run.root / "data", err = run.root / "err.txt";
        fs::remove_all(data);
        // the editor's map folder of the user, where a start map is looked for first
        const fs::path maps = data / "Halvane/Editor/export/cust_maps";
        fs::create_directories(maps);
        fs::copy_file(fs::path(source) / "data/cust_maps/river_duel.xml", maps / "river_duel.xml");
        std::ofstream(maps / "river_unguarded.xml") << map;
        const std::string status = RunCommand(env + "XDG_DATA_HOME='" + data.string() + "' timeout 300 '" + build +
                                              "/apps/halvane/halvane' -novideo -map \"'" + c.map + "'\" >/dev/null 2>'" + err.string() +
                                              "'; echo $?");
        const std::string said = ReadWholeFile(err);
        EXPECT_EQ("1", status) << c.what << ": " << said;
        EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n')) << c.what << ": " << said;
        EXPECT_NE(std::string::npos, said.find(c.said)) << c.what << ": " << said;
        // no match was played: none is kept
        EXPECT_FALSE(fs::exists(data / "Halvane/profiles/editor/continue.hvs")) << c.what;
        EXPECT_TRUE(fs::is_empty(data / "Halvane/multiplayer_sessions")) << c.what;
    }
}

// A start profile that is not there is said on stderr too, and the start
// screen follows.
TEST(HalvaneProgram, AMissingStartProfileIsSaidOnStderr)
{
    if (!CanRunProgram())
    {
        GTEST_SKIP() << "needs a display, the build folder, xdotool and python3";
    }
    ProgramRun run("noprofile");
    run.errorsApart = true;
    ASSERT_TRUE(run.StartGame({ "-novideo", "-profile", "Nobody" }));
    const std::string window = run.WaitForWindow(TestSupport::GameWindowTitle, 240.0);
    ASSERT_FALSE(window.empty()) << run.Output();
    EXPECT_TRUE(TestSupport::WaitUntil(
        [&] { return run.Ended() || std::string::npos != run.Errors().find("-profile: there is no profile 'Nobody'\n"); },
        120.0))
        << run.Errors();
    EXPECT_EQ(0, run.Close(window)) << run.Output();
}

// A start map that does not read ends the start like every failed start:
// the shared profile of the last run (volumes, chapter, window places)
// stays byte for byte as it was, and the editor profile's settings do not
// take its place.
TEST(HalvaneProgram, AFailedStartMapLeavesTheSharedProfileAsItWas)
{
    if (!Platform::DisplayAvailable() || !getenv("HALVANE_BUILD_DIR"))
    {
        GTEST_SKIP() << "needs a display and the build folder";
    }
    ProgramRun run("sharedkept");
    const fs::path shared = run.root / "data/Halvane/profiles/profile.xml";
    fs::create_directories(shared.parent_path());
    const std::string before =
        "<Profile ScreenWidth=\"1024\" ScreenHeight=\"768\" Fullscreen=\"false\" ShowShadows=\"true\" "
        "MusicVolume=\"0.800000\" EffectVolume=\"0.800000\" LastChapter=\"3\" CurrentChapter=\"3\" "
        "InfoboxPos=\"0.850000,0.150000,0.000000\" InfoboxShow=\"true\"/>\n";
    std::ofstream(shared) << before;
    ASSERT_TRUE(run.StartGame({ "-novideo", "-map", "'nosuchmap'" }));
    ASSERT_TRUE(run.WaitForEnd(180.0)) << run.Output();
    EXPECT_EQ(1, run.ExitStatus()) << run.Output();
    EXPECT_NE(std::string::npos, run.Output().find("the start map 'nosuchmap' did not read")) << run.Output();
    EXPECT_EQ(before, ReadWholeFile(shared));
}

// The box of a failed start is titled with the program's name and goes
// when the program is ended by a signal.
TEST(HalvaneProgram, AMessageBoxHasTheProgramsTitleAndGoesWithItsProgram)
{
    if (!CanRunProgram())
    {
        GTEST_SKIP() << "needs a display, the build folder, xdotool and python3";
    }
    if (!TestSupport::HaveTool("xwininfo"))
    {
        GTEST_SKIP() << "needs xwininfo";
    }
    // the box's title is UTF-8, which xdotool's search does not read
    auto boxShown = [] { return "0" != RunCommand("xwininfo -root -tree 2>/dev/null | grep -c '\"Halvane\": '"); };
    ProgramRun run("box");
    const fs::path empty = run.root / "empty";
    fs::create_directories(empty);
    ASSERT_TRUE(run.StartGame({ "-novideo" }, { "HALVANE_HOME=" + empty.string(), "HALVANE_NO_MESSAGEBOX=" }));
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return run.Ended() || boxShown(); }, 120.0)) << run.Output();
    ASSERT_FALSE(run.Ended()) << "the box waits for its OK: " << run.Output();
    EXPECT_NE(std::string::npos, run.Output().find("there is no data tree in it")) << run.Output();
    ASSERT_EQ(0, kill(run.pid, SIGTERM));
    EXPECT_TRUE(run.WaitForEnd(30.0));
    EXPECT_TRUE(WIFSIGNALED(run.status) && SIGTERM == WTERMSIG(run.status)) << run.status;
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return !boxShown(); }, 30.0)) << "the box outlived its program";
}

// A start map refused once the window runs: its box is answered with
// Return and the program ends with status 1, its reason the only line on
// stderr (the box's process left the program's X connection alone).
TEST(HalvaneProgram, TheBoxOfARefusedStartMapLeavesOneLineOnStderr)
{
    if (!CanRunProgram() || !TestSupport::HaveTool("xwininfo"))
    {
        GTEST_SKIP() << "needs a display, the build folder, xdotool, xwininfo and python3";
    }
    auto box = [] {
        return RunCommand("xwininfo -root -tree 2>/dev/null | grep '\"Halvane\": ' | awk '{print $1}' | head -n 1");
    };
    ProgramRun run("mapbox");
    run.errorsApart = true;
    ASSERT_TRUE(run.StartGame({ "-novideo", "-map", "'nosuchmap'" }, { "HALVANE_NO_MESSAGEBOX=" }));
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return run.Ended() || !box().empty(); }, 180.0)) << run.Output();
    ASSERT_FALSE(run.Ended()) << run.Errors() << run.Output();
    EXPECT_TRUE(TestSupport::WaitUntil(
        [&] {
            const std::string b = box();
            if (!b.empty())
            {
                RunCommand("xdotool windowfocus " + b + " key Return 2>/dev/null");
            }
            return b.empty();
        },
        30.0, 0.5));
    ASSERT_TRUE(run.WaitForEnd(60.0)) << run.Output();
    EXPECT_EQ(1, run.ExitStatus()) << run.Output();
    const std::string said = run.Errors();
    EXPECT_EQ(0u, said.find("the start map 'nosuchmap' did not read, the program ends: map '")) << said;
    EXPECT_NE(std::string::npos, said.find("/nosuchmap.xml' cannot be read\n")) << said;
    EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n')) << said;

    // the box shown again: closing the game window ends the program at
    // once, as the box's OK would, and the box goes with it
    run.ended = false;
    run.status = 0;
    ASSERT_TRUE(run.StartGame({ "-novideo", "-map", "'nosuchmap'" }, { "HALVANE_NO_MESSAGEBOX=" }));
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return run.Ended() || !box().empty(); }, 180.0)) << run.Output();
    const std::string window = run.WaitForWindow(TestSupport::GameWindowTitle, 60.0);
    ASSERT_FALSE(window.empty()) << run.Output();
    EXPECT_EQ(1, run.Close(window)) << run.Output();
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return box().empty(); }, 30.0)) << "the box outlived its program";
}

// "-d3dstats" shows the frame rate, frame time and draw calls in yellow at
// the top of the map, between the minimap and the round counter: nothing of
// it over the info window at the top right
TEST(HalvaneProgram, TheStatsSwitchShowsThePerformanceOverlay)
{
    if (!CanRunProgram())
    {
        GTEST_SKIP() << "needs a display, the build folder, xdotool and python3";
    }
    ProgramRun run("stats");
    ASSERT_TRUE(run.StartGame({ "-novideo", "-map", "'river_duel'", "-d3dstats" }));
    const std::string window =
        run.WaitForWindow(TestSupport::GameWindowTitle, 240.0, run.root / "data/Halvane/profiles/editor/game.db4");
    ASSERT_FALSE(window.empty()) << run.Output();
    int shown = 0;
    TestSupport::WaitUntil(
        [&] {
            shown = YellowPixels(window, 250, 0, 210, 60);
            return shown >= 40 || run.Ended();
        },
        120.0, 0.5);
    EXPECT_GE(shown, 40) << "no overlay text beside the minimap";
    // not over the minimap, the round counter or the info window
    EXPECT_EQ(0, YellowPixels(window, 0, 0, 250, 60));
    EXPECT_EQ(0, YellowPixels(window, 460, 0, 564, 60));
    EXPECT_EQ(0, run.Close(window)) << run.Output();
}

// The head-up windows of a "-map" match, read back: the factory's info
// window holds its unit icons on its own ground, with no map between them,
// and the task bar slid away with its "-" leaves a strip at the bottom
// edge whose "-" brings it back.
TEST(HalvaneProgram, AFactorysIconsLieInItsWindowAndTheTaskBarIsClickedBack)
{
    if (!CanRunProgram())
    {
        GTEST_SKIP() << "needs a display, the build folder, xdotool and python3";
    }
    ProgramRun run("hud");
    ASSERT_TRUE(run.StartGame({ "-novideo", "-map", "'river_duel'" }));
    const std::string window =
        run.WaitForWindow(TestSupport::GameWindowTitle, 240.0, run.root / "data/Halvane/profiles/editor/game.db4");
    ASSERT_FALSE(window.empty()) << run.Output();
    ASSERT_TRUE(run.WaitForOutput("\nREADY")) << run.Output();
    // the editor's notice is answered
    ASSERT_TRUE(run.WaitForStillPicture(window));
    const std::string notice = run.Picture(window);
    ProgramRun::Click(window, 512, 452);
    ASSERT_TRUE(run.WaitForPictureChange(window, notice));

    // the pointer rests on player 1's factory: its eleven icons (blue)
    // below the window's lines, on the window's ground
    RunCommand("xdotool mousemove --window " + window + " 687 373");
    auto blue = [](int r, int g, int b) { return b > r + 60 && b > g + 30; };
    EXPECT_TRUE(TestSupport::WaitUntil(
        [&] { return run.Ended() || CountPixels(window, 748, 312, 270, 140, blue) > 3000; }, 60.0, 0.5))
        << "no icons below the factory's window";
    EXPECT_EQ(0, MapPixels(window, 748, 312, 270, 140)) << "the map shows between the icons";

    // the task bar's ground covers the bottom edge; "-" slides it down to
    // a strip, whose "-" slides it back
    auto barGround = [&] {
        return CountPixels(window, 200, 705, 600, 48, [](int r, int g, int b) { return 26 == r && 31 == g && 41 == b; });
    };
    const int shown = barGround();
    EXPECT_GT(shown, 600 * 48 / 4);
    ProgramRun::Click(window, 911, 689);
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return run.Ended() || barGround() < shown / 10; }, 30.0, 0.5))
        << "the task bar did not slide away";
    ProgramRun::Click(window, 911, 762);
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return run.Ended() || barGround() == shown; }, 30.0, 0.5))
        << "a click on the strip's \"-\" did not bring the task bar back";
    EXPECT_EQ(0, run.Close(window)) << run.Output();
}

// A "-map" map that does not read ends the program with status 1 and says
// why, and no level is built for it.
TEST(HalvaneProgram, AStartMapThatDoesNotReadEndsWithItsReasonAndStatusOne)
{
    if (!CanRunProgram())
    {
        GTEST_SKIP() << "needs a display, the build folder, xdotool and python3";
    }
    const std::string good = ReadWholeFile(std::string(getenv("HALVANE_SOURCE_DIR")) + "/data/cust_maps/river_duel.xml");
    ASSERT_NE(std::string::npos, good.find("<MapProtocol version=\"01\">"));
    struct Case
    {
        const char* tag;
        std::string map;
        const char* reason;
    };
    const Case cases[] = {
        { "noversion", std::regex_replace(good, std::regex("<MapProtocol version=\"01\">"), "<MapProtocol>"),
          "'version' attribute not found in map!" },
        { "nomap", std::regex_replace(good, std::regex("<Map [^>]*/>"), ""), "'Map' attribute not found in map!" },
    };
    for (const Case& c : cases)
    {
        ProgramRun run(c.tag);
        // the editor's own map folder takes the place of the stock one
        const fs::path folder = run.root / "data/Halvane/Editor/export/cust_maps";
        fs::create_directories(folder);
        std::ofstream(folder / "broken.xml") << c.map;
        ASSERT_TRUE(run.StartGame({ "-novideo", "-map", "'broken'" }));
        const bool ended = run.WaitForEnd(180.0);
        const std::string out = run.Output();
        ASSERT_TRUE(ended) << c.tag << ": " << out;
        EXPECT_EQ(1, run.ExitStatus()) << c.tag << ": " << out;
        EXPECT_NE(std::string::npos, out.find(std::string("broken.xml': ") + c.reason)) << c.tag << ": " << out;
        EXPECT_NE(std::string::npos, out.find("the start map 'broken' did not read, the program ends: map '")) << out;
        // no match was played on it, so none was kept
        EXPECT_FALSE(fs::exists(run.root / "data/Halvane/profiles/editor/continue.hvs")) << c.tag;
    }
}

// A start screen whose layout holds no button at all cannot be used, not
// even to leave: the program ends with status 1 and that reason, naming
// the layout, in one line on stderr, rather than through an assertion.
namespace
{
/// a home of links to the bundled one (its data tree, export and bin), but
/// for the start screen's layout, which holds the text
fs::path
DataTreeWithStartScreen(ProgramRun& run, const std::string& startScreen)
{
    const fs::path data = fs::path(getenv("HALVANE_SOURCE_DIR")) / "data";
    const fs::path home = run.root / "halvane";
    fs::create_directories(home / "data/gfxlib/gui");
    for (const auto& e : fs::directory_iterator(data))
        if (e.path().filename() != "gfxlib")
            fs::create_directory_symlink(e.path(), home / "data" / e.path().filename());
    for (const auto& e : fs::directory_iterator(data / "gfxlib"))
        if (e.path().filename() != "gui")
            fs::create_directory_symlink(e.path(), home / "data/gfxlib" / e.path().filename());
    for (const auto& e : fs::directory_iterator(data / "gfxlib/gui"))
        if (e.path().filename() != "startscreen.z2")
            fs::create_symlink(e.path(), home / "data/gfxlib/gui" / e.path().filename());
    fs::create_directory_symlink("data", home / "export");
    fs::create_directory_symlink(data.parent_path() / "bin", home / "bin");
    std::ofstream(home / "data/gfxlib/gui/startscreen.z2") << startScreen;
    return home;
}
} // namespace

TEST(HalvaneProgram, AMenuLayoutWithoutButtonsEndsTheProgramWithItsReason)
{
    if (!CanRunProgram())
    {
        GTEST_SKIP() << "needs a display, the build folder, xdotool and python3";
    }
    ProgramRun run("nobuttons");
    // the background's layout: one picture, nothing to press
    const fs::path data = fs::path(getenv("HALVANE_SOURCE_DIR")) / "data";
    const fs::path home =
        DataTreeWithStartScreen(run, TestSupport::ReadWholeFile(data / "gfxlib/gui/gui_background.z2"));
    run.errorsApart = true;
    ASSERT_TRUE(run.StartGame({ "-novideo" }, { "HALVANE_HOME=" + home.string() }));
    ASSERT_TRUE(run.WaitForEnd(180.0)) << run.Output();
    EXPECT_EQ(1, run.ExitStatus()) << run.Errors() << run.Output();
    const std::string said = run.Errors();
    EXPECT_EQ("gfxlib:gui/startscreen.z2 holds no button: the menu cannot be used, the program ends\n", said)
        << run.Output();
}

// A start screen that lacks row 0's start button cannot start the new
// profile it shows there: before the screen is shown the program ends with
// status 1 and one line on stderr naming the layout and the control, not
// through a crash and not with a screen on which nothing starts.
TEST(HalvaneProgram, AMenuLayoutWithoutANeededControlEndsTheProgramNamingIt)
{
    if (!CanRunProgram())
    {
        GTEST_SKIP() << "needs a display, the build folder, xdotool and python3";
    }
    ProgramRun run("nostartprof");
    const fs::path data = fs::path(getenv("HALVANE_SOURCE_DIR")) / "data";
    // the stock start screen less the node "startProf" and what lies below it
    std::istringstream stock(TestSupport::ReadWholeFile(data / "gfxlib/gui/startscreen.z2"));
    std::string layout, line;
    bool skipping = false, dropped = false;
    while (std::getline(stock, line))
    {
        if (line == "\tnew ztransformnode startProf")
        {
            skipping = dropped = true;
        }
        if (!skipping)
        {
            layout += line + "\n";
        }
        else if (line == "\tsel ..")
        {
            skipping = false;
        }
    }
    ASSERT_TRUE(dropped) << "the stock start screen holds no 'startProf'";
    const fs::path home = DataTreeWithStartScreen(run, layout);
    run.errorsApart = true;
    ASSERT_TRUE(run.StartGame({ "-novideo" }, { "HALVANE_HOME=" + home.string() }));
    ASSERT_TRUE(run.WaitForEnd(180.0)) << run.Output();
    EXPECT_EQ(1, run.ExitStatus()) << run.Errors() << run.Output();
    EXPECT_EQ("gfxlib:gui/startscreen.z2 lacks the control 'startProf': the menu cannot be used, the program ends\n",
              run.Errors())
        << run.Output();
    EXPECT_EQ(std::string::npos, run.Output().find("*** ERROR ***")) << run.Output();
}

// The still-picture waits compare two looks of a window; a rectangle that
// changes by itself (a blinking button) does not count, a pixel beside it does.
TEST(HalvaneProgram, LooksThatDifferOnlyWhereTheWindowBlinksShowOnePicture)
{
    ProgramRun run("looks");
    const int w = 8, h = 6;
    auto look = [&](int x, int y) {
        std::string p = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n" + std::string(w * h * 3, '\0');
        if (x >= 0)
        {
            p[p.size() - (size_t)w * h * 3 + ((size_t)y * w + x) * 3 + 1] = 'x';
        }
        return p;
    };
    const std::string still = look(-1, 0);
    EXPECT_FALSE(run.SamePicture(still, look(3, 2))) << "no restless area";
    run.restless.push_back({ 2, 1, 3, 3 }); // x 2 to 4, y 1 to 3
    run.restless.push_back({ 6, 0, 5, 2 }); // beyond the right edge
    const struct
    {
        int x, y;
        bool same;
    } cases[] = { { 2, 1, true }, { 4, 3, true }, { 3, 2, true }, { 7, 1, true }, { 1, 2, false },
                  { 5, 2, false }, { 3, 4, false }, { 3, 0, false }, { 7, 2, false }, { 0, 5, false } };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.same, run.SamePicture(still, look(c.x, c.y))) << c.x << "," << c.y;
    }
    EXPECT_TRUE(run.SamePicture(still, still));
    EXPECT_FALSE(run.SamePicture(still, still.substr(0, still.size() - 3))) << "a cut look";
    EXPECT_NE(std::string::npos, TestSupport::DescribeChange(still, look(3, 2)).find("1 pixels changed"));
}

}  // namespace halvane_program_test

namespace halvane_program_test
{
namespace
{
/// seconds since the time point
double
SecondsSince(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}
} // namespace

// A named pipe where SQLite opens a journal beside the profile's game
// ("game.db4-journal"): the player screen's Continue of the kept match, and
// a start with "-map", get the line a damaged database gets at once, never
// waiting on the pipe, which stays; after Continue's line SIGTERM, or the
// window's close, ends the program within a second
TEST(HalvaneProgram, ANamedPipeAtTheGameDatabasesJournalIsRefusedAsADamagedDatabase)
{
    if (!CanRunProgram())
    {
        GTEST_SKIP() << "needs a display, the build folder, xdotool and python3";
    }
    ProgramRun run("sidefiles");
    run.errorsApart = true;
    const fs::path profiles = run.root / "data/Halvane/profiles";
    // a match kept in the editor's profile, and as a player's ("Tester")
    std::string window = StartMapMatchRuns(run);
    ASSERT_FALSE(window.empty());
    ASSERT_EQ(0, run.Close(window)) << run.Output();
    fs::copy(profiles / "editor", profiles / "Tester", fs::copy_options::recursive);
    const std::string kept = ReadWholeFile(profiles / "Tester/continue.hvs");
    ASSERT_NE(std::string::npos, kept.find(" ProfileName=\"editor\" "));
    std::ofstream(profiles / "Tester/continue.hvs") << std::regex_replace(kept, std::regex(" ProfileName=\"editor\" "), " ProfileName=\"Tester\" ");
    const fs::path journal = profiles / "Tester/game.db4-journal";
    ASSERT_EQ(0, mkfifo(journal.c_str(), 0644));
    const std::string line = "Cannot start a new game: Failed to open game database 'user:Halvane/profiles/Tester/game.db4'! ";

    for (const bool byClose : { false, true })
    {
        SCOPED_TRACE(byClose ? "ended by the window's close" : "ended by SIGTERM");
        run.ended = false;
        run.status = 0;
        ASSERT_TRUE(run.StartGame({ "-novideo" }));
        window = run.WaitForWindow(TestSupport::GameWindowTitle, 240.0);
        ASSERT_FALSE(window.empty()) << run.Output();
        // the start screen drawn ("new profile"), its first profile chosen, the player screen
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return run.Ended() || ProgramRun::Pixel(window, 420, 536) > 0; }, 120.0, 0.5));
        ASSERT_TRUE(run.WaitForStillPicture(window));
        ProgramRun::Click(window, 434, 271);
        ASSERT_TRUE(run.ClickAndSettle(window, 640, 271)) << run.Output();
        const auto clicked = std::chrono::steady_clock::now();
        ProgramRun::Click(window, 512, 230);
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return run.Ended() || std::string::npos != run.Errors().find(line); }, 120.0))
            << run.Errors() << run.Output();
        const double toLine = SecondsSince(clicked);
        const std::string said = run.Errors();
        EXPECT_NE(std::string::npos, said.find("': file is not a database\n")) << said;
        ASSERT_FALSE(run.Ended()) << said;
        const auto asked = std::chrono::steady_clock::now();
        if (byClose)
        {
            EXPECT_EQ(0, run.Close(window)) << run.Output();
        }
        else
        {
            ASSERT_EQ(0, kill(run.pid, SIGTERM));
            EXPECT_TRUE(run.WaitForEnd(60.0));
        }
        const double toEnd = SecondsSince(asked);
        EXPECT_GT(1.0, toEnd) << "the line after " << toLine << " s";
        std::cerr << "continue: status " << run.status << ", " << toLine << " s to the line, " << toEnd << " s to the end:\n" << said;
        EXPECT_TRUE(fs::is_fifo(journal));
    }

    // a new start of the map in the editor's profile
    const fs::path editorJournal = profiles / "editor/game.db4-journal";
    ASSERT_EQ(0, mkfifo(editorJournal.c_str(), 0644));
    run.ended = false;
    run.status = 0;
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(run.StartGame({ "-novideo", "-map", "'river_duel'" }));
    EXPECT_TRUE(run.WaitForEnd(240.0));
    const double toEnd = SecondsSince(started);
    const std::string said = run.Errors();
    EXPECT_EQ(1, run.ExitStatus()) << said;
    EXPECT_NE(std::string::npos, said.find("'user:Halvane/profiles/editor/game.db4'")) << said;
    EXPECT_NE(std::string::npos, said.find("': file is not a database\n")) << said;
    std::cerr << "-map: status " << run.ExitStatus() << ", " << toEnd << " s to the end:\n" << said;
    EXPECT_TRUE(fs::is_fifo(editorJournal));
}
} // namespace halvane_program_test
