//------------------------------------------------------------------------------
//  Whole matches played in the game program's window with synthetic mouse
//  and keyboard input, as a person plays them, and checked in the match
//  the program keeps ("continue.hvs") when its window is closed:
//
//  - a hot-seat match ("-map") on a small map: each side moves a unit and
//    waits, player 1 attacks through the action menu, the turns end with
//    the task bar's button and T; the units' tiles, the round, the money of
//    round 2 and the attack's structure points (played on screen, compared
//    with the rules played at once) must show;
//  - a match against the built-in computer opponent started from the
//    menus (new profile, free play, a map, start): the person moves a unit,
//    ends the turn with the task bar's button, and the computer answers;
//  - Escape and the in-game menu's CONTINUE while the build menu is open,
//    in the hot-seat match, and Escape while the action menu is: END and T
//    end the turn;
//  - a unit boarding its transporter in the hot-seat match, the transporter
//    driving on and unloading it;
//  - a free-play match against the sample opponent program chosen in
//    "Settings" before the mode is clicked;
//  - the computer playing on while the person ends each turn at once, for
//    five rounds on the default free-play map and four in the first chapter;
//  - the options screen of a new profile: a checked box and a lit lamp are
//    brighter than unchecked and unlit ones, every check box checked looks
//    the same, and the running display size shows chosen; Ok writes the
//    profile's file as the screen shows it;
//  - the match against the computer for a profile named with a blank, saved
//    with F6 in its second turn, the program closed and started again, and
//    continued from the free-play screen: the replayed match has the saved
//    Session_ID, round, money and units.
//
//  The camera centres the unit to play and a unit that has moved, so every
//  click lands a tile or two from the middle of the 1024 x 768 window.
//  They run under their own displays as the CTest entries "match" (the
//  hot-seat matches), "match_menus" (the matches started from the menus and
//  one left during the computer's move), "match_rounds" (five rounds against
//  the computer, the person ending each turn at once) and "match_saved",
//  which set HALVANE_MATCH_TEST; elsewhere they are skipped.
//  HALVANE_KEEP_SHOTS=<folder> keeps a screenshot of every step there.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <csignal>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>
#include "game/gamekernel/hvclientsetup.h"
#include "game/gamekernel/hvcommand.h"
#include "game/gamekernel/hvgamemove.h"
#include "game/gamekernel/hvmapmodel.h"
#include "game/gamekernel/hvsession.h"
#include "game/managers/command/hvcommandcheck.h"
#include "platform/window/window.h"
#include "tests/support/programrun.h"
#include "tests/support/smalldisk.h"

namespace
{
namespace fs = std::filesystem;

using TestSupport::ReadWholeFile;
const auto& Run = TestSupport::RunCommand;
using TestSupport::WaitUntil;

/// window points: the middle of the window is the tile the camera centres;
/// one row further (tile + width) lies down and right of it, one column
/// further (tile + 1) up and right
struct Point
{
    int x;
    int y;
};
const Point Middle = { 512, 384 };
const Point NextRow = { 601, 449 };
const Point NextColumn = { 591, 318 };
const Point PreviousColumn = { 431, 449 };
/// the action menu opens over the unit in the middle
const Point MenuAttack = { 511, 363 };
const Point MenuWait = { 512, 404 };
const Point MenuLoad = { 473, 363 };
const Point MenuUnload = { 473, 404 };
/// a point of the abort button's face, which is never disabled: the menu is open
const Point MenuFace = { 537, 404 };
/// the task bar's end-of-turn button
const Point EndOfTurn = { 511, 731 };
/// the round counter's number at the top, its close button left out
const Point RoundNumber = { 468, 4 };
const int RoundNumberWidth = 76, RoundNumberHeight = 32;
/// the task bar's seat numbers "1" and "2" and its next-unit button ">>"
const Point SeatOne = { 141, 732 };
const Point SeatTwo = { 883, 732 };
const Point NextUnit = { 568, 732 };
/// the task bar's first buttons
const Point TaskBarButtons = { 282, 705 };
const int TaskBarButtonsWidth = 130, TaskBarButtonsHeight = 45;
/// a message box's buttons: OK and Cancel, or OK alone, and points of
/// their faces beside the words of either language
const Point BoxCancel = { 601, 452 };
const Point BoxCancelFace = { 543, 452 };
const Point BoxOkAlone = { 512, 452 };
const Point BoxOkAloneFace = { 457, 452 };
/// the free-play screen's Start button
const Point FreePlayStart = { 839, 562 };

/// the game program with fresh folders, played through its window
class Program : public TestSupport::ProgramRun
{
public:
    explicit Program(const char* tag) : ProgramRun(tag), tag(tag)
    {
        // the end-of-turn button blinks once the player's units have all moved
        this->restless.push_back({ EndOfTurn.x - 32, EndOfTurn.y - 32, 64, 64 });
        if (const char* keep = getenv("HALVANE_KEEP_SHOTS"))
        {
            this->shots = keep;
        }
    }
    bool Start(const std::vector<std::string>& args) { return this->StartGame(args); }
    /// waits for the window; false when none came
    bool WaitForWindow()
    {
        this->window = ProgramRun::WaitForWindow("^Halvane - ", 180.0);
        return !this->window.empty();
    }
    /// the pointer over a point of the window
    void Hover(Point p)
    {
        Run("xdotool mousemove --window " + this->window + " " + std::to_string(p.x) + " " + std::to_string(p.y));
    }
    void Click(Point p) { ProgramRun::Click(this->window, p.x, p.y); }
    bool ClickAndSettle(Point p, bool thenStill = true)
    {
        return ProgramRun::ClickAndSettle(this->window, p.x, p.y, thenStill);
    }
    /// a click with Control held (a unit placed at once) until the action
    /// menu shows its face and holds still, so that its fade-in, which
    /// refuses clicks, is over; false when it did not
    bool ControlClick(Point p, Point face)
    {
        Run("xdotool keydown ctrl");
        this->Click(p);
        const bool shown = this->WaitForPanel(face, true, 180.0);
        Run("xdotool keyup ctrl");
        return shown && this->Settle();
    }
    /// waits until the picture holds still
    bool Settle() { return this->WaitForStillPicture(this->window); }
    int Pixel(Point p) { return ProgramRun::Pixel(this->window, p.x, p.y); }
    /// the contrast ratio (1 to 21) of the brightest pixel of a window
    /// rectangle to the rectangle's most common colour, its background;
    /// -1 when it cannot be read
    double Contrast(Point topLeft, int w, int h)
    {
        std::map<int, int> counts = this->Colours(topLeft, w, h);
        if (counts.empty())
        {
            return -1.0;
        }
        auto luminance = [](int c) {
            double sum = 0.0;
            const double weights[3] = { 0.2126, 0.7152, 0.0722 };
            for (int i = 0; i < 3; i++)
            {
                const double v = ((c >> (16 - 8 * i)) & 255) / 255.0;
                sum += weights[i] * (v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
            }
            return sum;
        };
        int background = counts.begin()->first;
        double brightest = 0.0;
        for (const auto& c : counts)
        {
            if (c.second > counts[background])
            {
                background = c.first;
            }
            brightest = std::max(brightest, luminance(c.first));
        }
        return (brightest + 0.05) / (luminance(background) + 0.05);
    }
    /// what the round counter shows, as its pixels counted by colour
    std::map<int, int> RoundCounter() { return this->Colours(RoundNumber, RoundNumberWidth, RoundNumberHeight); }
    /// what the task bar's first buttons show
    std::map<int, int> TaskBar() { return this->Colours(TaskBarButtons, TaskBarButtonsWidth, TaskBarButtonsHeight); }
    /// looks at the task bar until it shows the lit one (or no longer
    /// does), a generous number of looks at most: a menu that opens or
    /// closes greys or lights it a few frames after its picture settled
    bool WaitForTaskBar(const std::map<int, int>& lit, bool asLit)
    {
        for (int look = 0; look < 300 && !this->Ended(); look++)
        {
            if ((this->TaskBar() == lit) == asLit)
            {
                return true;
            }
        }
        return false;
    }
    /// drops the file onto the window as a file manager does
    bool DropFile(const fs::path& file)
    {
        const std::string cmd = std::string("python3 '") + getenv("HALVANE_SOURCE_DIR") + "/scripts/drop_file.py' " +
                                this->window + " '" + file.string() + "' && echo dropped";
        return Run(cmd) == "dropped";
    }
    /// the pixels of a window rectangle counted by colour (0xRRGGBB)
    std::map<int, int> Colours(Point topLeft, int w, int h)
    {
        const std::string txt = Run("import -window " + this->window + " -crop " + std::to_string(w) + "x" +
                                    std::to_string(h) + "+" + std::to_string(topLeft.x) + "+" +
                                    std::to_string(topLeft.y) + " -depth 8 txt:- 2>/dev/null");
        std::map<int, int> counts;
        for (size_t at = txt.find('#'); std::string::npos != at; at = txt.find('#', at + 1))
        {
            if (at + 7 <= txt.size() && (0 == at || ' ' == txt[at - 1]))
            {
                counts[int(strtol(txt.substr(at + 1, 6).c_str(), 0, 16))]++;
            }
        }
        return counts;
    }
    /// the mean brightness (0 to 255, the channels' average) of a window rectangle; -1 when it cannot be read
    double Brightness(Point topLeft, int w, int h)
    {
        double sum = 0.0;
        int all = 0;
        for (const auto& c : this->Colours(topLeft, w, h))
        {
            sum += c.second * (((c.first >> 16) & 255) + ((c.first >> 8) & 255) + (c.first & 255)) / 3.0;
            all += c.second;
        }
        return all > 0 ? sum / all : -1.0;
    }
    /// a task bar button centred at the point is drawn lit (enabled), not
    /// dimmed: a lit one is about three times as bright
    bool Lit(Point centre) { return this->Brightness({ centre.x - 15, centre.y - 15 }, 30, 30) > 60.0; }
    /// which of the seat numbers "1" and "2" are lit: "1", "2", "12" or ""
    std::string LitSeats() { return std::string(this->Lit(SeatOne) ? "1" : "") + (this->Lit(SeatTwo) ? "2" : ""); }
    /// the share of a window rectangle's pixels that are amber (red well above blue)
    double AmberShare(Point topLeft, int w, int h)
    {
        int amber = 0, all = 0;
        for (const auto& c : this->Colours(topLeft, w, h))
        {
            amber += ((c.first >> 16) & 255) - (c.first & 255) > 40 ? c.second : 0;
            all += c.second;
        }
        return all > 0 ? double(amber) / all : 0.0;
    }
    /// the share of a window rectangle's pixels that are not dark (a
    /// channel above 40 of 255); 0 when it cannot be read
    double LitShare(Point topLeft, int w, int h)
    {
        int lit = 0, all = 0;
        for (const auto& c : this->Colours(topLeft, w, h))
        {
            const int brightest = std::max((c.first >> 16) & 255, std::max((c.first >> 8) & 255, c.first & 255));
            lit += brightest > 40 ? c.second : 0;
            all += c.second;
        }
        return all > 0 ? double(lit) / all : 0.0;
    }
    /// a window's button face (dark slate blue) at the point, not the map
    /// or the load screen
    bool IsPanel(Point p)
    {
        const int c = this->Pixel(p);
        const int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
        return c >= 0 && std::max(r, std::max(g, b)) < 110 && b - r > 15 && b - r < 50 && b >= g && g - r < 30;
    }
    /// waits until the point shows a panel (or no longer does); false after the time
    bool WaitForPanel(Point p, bool shown, double seconds)
    {
        return WaitUntil([&] { return this->Ended() || this->IsPanel(p) == shown; }, seconds, 0.5) && !this->Ended();
    }
    /// the free-play screen's green Start button is shown
    bool AtFreePlay()
    {
        const int c = this->Pixel(FreePlayStart);
        const int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
        return c >= 0 && g > r + 25 && g > b + 25;
    }
    /// clicks the OK of a message box whose button face shows at face, again
    /// until the box is gone
    bool CloseMessageBox(Point ok, Point face)
    {
        // shown, and at rest once its fade-in, which refuses clicks, is over
        if (!this->WaitForPanel(face, true, 180.0))
        {
            return false;
        }
        this->Settle();
        for (int i = 0; i < 4; i++)
        {
            this->Click(ok);
            if (this->WaitForPanel(face, false, 90.0))
            {
                return true;
            }
        }
        return false;
    }
    void Key(const char* key) { Run(std::string("xdotool key ") + key); }
    void Type(const char* text) { Run(std::string("xdotool type --delay 120 '") + text + "'"); }
    /// a screenshot of the step when HALVANE_KEEP_SHOTS names a folder;
    /// at rest on request
    void Shot(const char* step, bool still = false)
    {
        if (!this->shots.empty())
        {
            if (still)
            {
                this->Settle();
            }
            Run("import -window root '" + this->shots + "/" + this->tag + "_" + step + ".png'");
        }
    }
    int Close() { return ProgramRun::Close(this->window); }
    std::string Kept(const char* profile) const
    {
        return ReadWholeFile(this->root / "data/Halvane/profiles" / profile / "continue.hvs");
    }

    std::string window;
    std::string shots;
    std::string tag;
};

bool
CanPlay()
{
    return getenv("HALVANE_MATCH_TEST") && Platform::DisplayAvailable() && getenv("HALVANE_BUILD_DIR") &&
           getenv("HALVANE_SOURCE_DIR") && 0 == system("command -v xdotool >/dev/null 2>&1") &&
           0 == system("command -v python3 >/dev/null 2>&1") && 0 == system("command -v xwininfo >/dev/null 2>&1");
}

/// the moves of the kept match as "player: commands" lines
std::string
Moves(HvSession& session)
{
    std::string s;
    const Util::Array<HvGameTurn>& turns = session.GetTurns();
    for (int t = 0; t < turns.Size(); t++)
    {
        for (int i = 0; i < turns[t].GetNumMoves(); i++)
        {
            const HvGameMove& move = turns[t].GetMove(i);
            s += std::to_string(move.GetTurnNumber()) + "/" + std::to_string(move.GetPlayer()) + ":";
            for (int c = 0; c < move.GetNumCommands(); c++)
            {
                const HvCommand& cmd = move.GetCommand(c);
                s += " " + std::to_string(cmd.GetType());
                if (cmd.GetFirstPosition() >= 0)
                {
                    s += " " + std::to_string(cmd.GetFirstPosition()) + ">" + std::to_string(cmd.GetSecondPosition());
                }
            }
            s += "\n";
        }
    }
    return s;
}
/// the tables of an SQLite file, by name; "unreadable" when it does not open
std::string
TableNames(const fs::path& p)
{
    sqlite3* db = 0;
    sqlite3_stmt* st = 0;
    std::string names = "unreadable";
    if (fs::exists(p) && SQLITE_OK == sqlite3_open_v2(p.string().c_str(), &db, SQLITE_OPEN_READONLY, 0) &&
        SQLITE_OK == sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name;", -1, &st, 0))
    {
        names.clear();
        while (SQLITE_ROW == sqlite3_step(st))
        {
            names += std::string((const char*)sqlite3_column_text(st, 0)) + " ";
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return names;
}
/// an extra table, so that a copy of the database is told from another
void
MarkDatabase(const fs::path& p, const char* table)
{
    sqlite3* db = 0;
    ASSERT_EQ(SQLITE_OK, sqlite3_open_v2(p.string().c_str(), &db, SQLITE_OPEN_READWRITE, 0));
    const std::string sql = std::string("CREATE TABLE ") + table + "(x INTEGER);";
    EXPECT_EQ(SQLITE_OK, sqlite3_exec(db, sql.c_str(), 0, 0, 0));
    sqlite3_close(db);
}
/// the program killed once its loaded match is kept (the replay printed):
/// the profile's continue file is that match, beside a copy of its game
/// database, not beside the database of the match kept before (marked
/// "kept_before")
void
KilledOnceKept(Program& k, const char* profile, const std::string& sessionId)
{
    ASSERT_TRUE(k.WaitForOutput("MATCH replayed: ")) << k.Output();
    kill(k.pid, SIGKILL);
    ASSERT_TRUE(k.WaitForEnd(60.0));
    const fs::path folder = k.root / "data/Halvane/profiles" / profile;
    HvSession kept;
    ASSERT_EQ(0, kept.Read(zString(ReadWholeFile(folder / "continue.hvs").c_str())));
    EXPECT_EQ(sessionId, kept.GetSessionId().Get());
    const std::string tables = TableNames(folder / "continue.db4");
    EXPECT_TRUE(tables != "unreadable" && !tables.empty()) << tables;
    EXPECT_EQ(std::string::npos, tables.find("kept_before ")) << "the database of the match kept before: " << tables;
}
/// the n-th (1-based) console line that begins with the text, without it; empty when there is none
std::string
NthLine(const std::string& out, const std::string& head, int n)
{
    size_t at = 0;
    for (int i = 0; i < n; i++)
    {
        at = out.find(head, i ? at + 1 : 0);
        if (std::string::npos == at)
        {
            return std::string();
        }
    }
    const size_t from = at + head.size();
    return out.substr(from, out.find('\n', from) - from);
}

/// the free-play screen's rows of the stock maps
const Point MeadowlandsRow = { 606, 250 };
const Point RiverDuelRow = { 606, 353 };

/// from the start screen into free play with "river_duel" (or the map of
/// the row) chosen: a new profile of that name (once the shipped sample
/// opponent was copied into its program folder), or the first one shown;
/// or only to the profile's start
bool
StartFreePlay(Program& m, const char* newProfile, bool toFreePlay = true, Point mapRow = RiverDuelRow)
{
    // "new profile" is drawn
    if (!WaitUntil([&] { return m.Ended() || m.Pixel({ 420, 536 }) > 0; }, 120.0, 0.5) || !m.Settle())
    {
        return false;
    }
    m.Shot("start_screen");
    if (newProfile)
    {
        const fs::path profile = m.root / "data/Halvane/profiles" / newProfile;
        for (int i = 0; i < 3 && !fs::is_directory(profile); i++)
        {
            // the name field opens (its caret blinks)
            m.ClickAndSettle({ 435, 536 }, false);
            m.Type(newProfile);
            m.Key("Return");
            WaitUntil([&] { return fs::is_directory(profile); }, 180.0);
        }
        if (!fs::is_directory(profile) ||
            !WaitUntil([&] { return fs::exists(profile / "export/ai/hvopponent"); }, 180.0) || !m.Settle())
        {
            return false;
        }
    }
    else
    {
        // the first row's name selects it
        m.Click({ 434, 271 });
    }
    if (!m.ClickAndSettle({ 640, 271 }))
    {
        return false;
    }
    m.Shot("player_screen");
    if (!toFreePlay)
    {
        return true;
    }
    // the first map is chosen when the screen opens: its click changes nothing
    const bool first = mapRow.y == MeadowlandsRow.y;
    if (!m.ClickAndSettle({ 512, 383 }) || (first ? (m.Click(mapRow), !m.Settle()) : !m.ClickAndSettle(mapRow)))
    {
        return false;
    }
    m.Shot("free_play");
    return true;
}

/// the start question's OK (again when the first click was lost), the
/// level, the mission statement closed; true once the first turn is ready
bool
AcceptTheStartAndTheMission(Program& m, const char* afterMission = 0)
{
    m.Click({ 421, 452 });
    if (!m.WaitForOutput("World: level") && !m.Ended())
    {
        m.Click({ 421, 452 });
    }
    if (!m.WaitForOutput("World: level") || !m.WaitForPanel({ 530, 478 }, true, 120.0))
    {
        return false;
    }
    m.Shot("mission");
    if (!m.CloseMessageBox({ 511, 472 }, { 530, 478 }) || (afterMission && !m.WaitForOutput(afterMission)) ||
        !m.WaitForOutput("\nREADY"))
    {
        return false;
    }
    // the camera comes to the first unit
    return m.Settle();
}

/// the guardian in the middle one column back (Control: placed at once)
/// and its action menu's wait; true once the command was computed and the
/// end-of-turn button is lit again (no unit is selected)
bool
GuardianStepsBackAndWaits(Program& m, int computed)
{
    if (!m.ClickAndSettle(Middle))
    {
        return false;
    }
    m.Shot("selected");
    if (!m.ControlClick(PreviousColumn, MenuFace))
    {
        return false;
    }
    m.Click(MenuWait);
    return m.WaitForOutput("COMPUTE COMMAND", computed) && m.WaitForLook([&] { return m.Lit(EndOfTurn); });
}
} // namespace

//------------------------------------------------------------------------------
// On and off on the options screen of a new profile, whose first start has
// shadows and full screen on, the display size 1024 x 768 and both volumes
// above 0.4. The insides of the boxes and lamps are compared.
TEST(HalvaneMatch, CheckedBoxesAndLitLampsAreBrighterThanTheirOffLooks)
{
    if (!CanPlay())
    {
        GTEST_SKIP() << "runs as the CTest entry 'match': needs its display, the build folder, xdotool and python3";
    }
    Program m("looks");
    ASSERT_TRUE(m.Start({ "-novideo" }));
    ASSERT_TRUE(m.WaitForWindow()) << m.Output();
    ASSERT_TRUE(StartFreePlay(m, "Tester", false)) << m.Output();
    ASSERT_TRUE(m.ClickAndSettle({ 512, 537 })) << "the player screen's Options";
    m.Shot("1_options");
    const Point shadows = { 513, 296 }, fullscreen = { 513, 352 }, click = { 525, 364 };
    const double shadowsOn = m.Brightness(shadows, 24, 24);
    const double fullscreenOn = m.Brightness(fullscreen, 24, 24);
    // the running display size is checked, whether the display offers it
    // (then it is enabled) or not: amber like a checked box, the size
    // beside it not
    const double chosenSize = m.AmberShare({ 618, 162 }, 120, 24);
    const double otherSize = m.AmberShare({ 465, 162 }, 120, 24);

    // full screen off; the music bar's second segment: two lamps lit
    m.Click(click);
    m.Hover({ 1000, 20 });
    ASSERT_TRUE(m.Settle());
    m.Click({ 599, 435 });
    m.Hover({ 1000, 20 });
    ASSERT_TRUE(m.Settle());
    // (the clicks are taken once these show; the checks below say what else showed)
    m.WaitForLook([&] { return m.Brightness(fullscreen, 24, 24) < fullscreenOn / 2.0; });
    m.WaitForLook([&] { return m.Brightness({ 591, 423 }, 16, 24) > 2.0 * m.Brightness({ 622, 423 }, 16, 24); });
    ASSERT_TRUE(m.Settle());
    m.Shot("2_changed");
    const double fullscreenOff = m.Brightness(fullscreen, 24, 24);
    const double lit = m.Brightness({ 591, 423 }, 16, 24);
    const double unlit = m.Brightness({ 622, 423 }, 16, 24);

    // full screen on again, shadows off, Ok (no restart): the profile's
    // file says what the screen showed before the program ends
    m.Click(click);
    m.Hover({ 1000, 20 });
    ASSERT_TRUE(m.Settle());
    m.Click({ shadows.x + 12, shadows.y + 12 });
    m.Hover({ 1000, 20 });
    ASSERT_TRUE(m.Settle());
    m.WaitForLook([&] {
        return m.Brightness(shadows, 24, 24) < fullscreenOn / 2.0 && m.Brightness(fullscreen, 24, 24) > fullscreenOn / 2.0;
    });
    ASSERT_TRUE(m.Settle());
    m.Shot("3_shadows_off");
    const double shadowsOff = m.Brightness(shadows, 24, 24);
    const double chosenBeforeOk = m.AmberShare({ 618, 162 }, 120, 24);
    ASSERT_TRUE(m.ClickAndSettle({ 627, 602 })) << "the options' Ok";
    m.Shot("4_after_ok");
    const fs::path file = m.root / "data/Halvane/profiles/Tester/profile.xml";
    const std::string written = ReadWholeFile(file);
    ASSERT_EQ(0, m.Close()) << m.Output();
    EXPECT_LT(shadowsOff, fullscreenOn / 2.0) << "shadows shown off";
    EXPECT_GT(chosenBeforeOk, 0.3) << "1024 x 768 shown chosen";
    for (const char* value : { "ShowShadows=\"false\"", "Fullscreen=\"true\"", "ScreenWidth=\"1024\"",
                               "ScreenHeight=\"768\"", "MusicVolume=\"0.4" })
    {
        EXPECT_NE(std::string::npos, written.find(value)) << value << " in " << written;
    }
    EXPECT_EQ(written, ReadWholeFile(file)) << "the program's end writes what Ok wrote";

    ASSERT_GE(fullscreenOff, 0.0);
    EXPECT_GT(fullscreenOn, 2.0 * fullscreenOff) << fullscreenOn << " checked, " << fullscreenOff << " unchecked";
    EXPECT_NEAR(shadowsOn, fullscreenOn, 8.0) << "two checked boxes";
    EXPECT_GT(lit, 2.0 * unlit) << lit << " lit, " << unlit << " unlit";
    EXPECT_GT(chosenSize, 0.3) << "the running size";
    EXPECT_LT(otherSize, 0.02) << "a size not chosen";
}

//------------------------------------------------------------------------------
/// every file below a folder by its path there, with its bytes
std::map<std::string, std::string>
FilesBelow(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder))
    {
        if (e.is_regular_file())
        {
            files[fs::relative(e.path(), folder).string()] = ReadWholeFile(e.path());
        }
    }
    return files;
}

/// waits for the start screen ("new profile" drawn), then for it to hold
/// still with the pointer off its buttons
bool
AtTheStartScreen(Program& m)
{
    if (!WaitUntil([&] { return m.Ended() || m.Pixel({ 420, 536 }) > 0; }, 120.0, 0.5))
    {
        return false;
    }
    m.Hover({ 1000, 20 });
    return m.Settle();
}

// Started on "Tester" with "-profile", the player makes "Berta", who heads
// the list; after the credits she follows Tester, as the profile manager
// appended her, and her row's start plays her match, kept in her folder
// while Tester's stays byte for byte as it was. The next start lists the
// two by name, Berta first.
TEST(HalvaneMatch, AMatchIsKeptInTheProfileThePlayerStarted)
{
    if (!CanPlay())
    {
        GTEST_SKIP() << "runs as the CTest entry 'match': needs its display, the build folder, xdotool and python3";
    }
    const Point NewProfile = { 435, 536 }, Credits = { 371, 653 }, CreditsOk = { 512, 614 };
    const Point SecondRowStart = { 640, 322 };
    // a row's name button, the second one a row pitch below
    const Point FirstRowName = { 275, 255 };
    const int RowPitch = 51, NameWidth = 320, NameHeight = 32;
    const auto rowName = [&](Program& p, int row) {
        return p.Colours({ FirstRowName.x, FirstRowName.y + row * RowPitch }, NameWidth, NameHeight);
    };
    Program made("tester");
    {
        Program& m = made;
        ASSERT_TRUE(m.Start({ "-novideo" }));
        ASSERT_TRUE(m.WaitForWindow()) << m.Output();
        ASSERT_TRUE(AtTheStartScreen(m)) << m.Output();
        m.ClickAndSettle(NewProfile, false);
        m.Type("Tester");
        m.Key("Return");
        ASSERT_TRUE(WaitUntil([&] { return fs::is_directory(m.root / "data/Halvane/profiles/Tester/save"); }, 180.0));
        ASSERT_TRUE(m.Settle());
        ASSERT_EQ(0, m.Close()) << m.Output();
    }
    const auto copyFolders = [](Program& from, Program& to) {
        for (const char* folder : { "home", "data", "state" })
        {
            fs::copy(from.root / folder, to.root / folder,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
    };
    Program m("kept");
    copyFolders(made, m);
    const fs::path profiles = m.root / "data/Halvane/profiles";
    const std::map<std::string, std::string> testerFiles = FilesBelow(profiles / "Tester");
    ASSERT_TRUE(testerFiles.count("profile.xml"));
    ASSERT_TRUE(m.Start({ "-novideo", "-profile", "Tester" }));
    ASSERT_TRUE(m.WaitForWindow()) << m.Output();
    ASSERT_TRUE(AtTheStartScreen(m)) << m.Output();
    m.ClickAndSettle(NewProfile, false);
    m.Type("Berta");
    m.Key("Return");
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(profiles / "Berta/export/ai/hvopponent"); }, 180.0)) << m.Output();
    ASSERT_TRUE(AtTheStartScreen(m));
    m.Shot("1_made");
    // the credits run until their Ok
    ASSERT_TRUE(m.ClickAndSettle(Credits, false));
    m.Shot("2_credits");
    ASSERT_TRUE(m.ClickAndSettle(CreditsOk, false));
    ASSERT_TRUE(AtTheStartScreen(m));
    m.Shot("3_back");
    const std::map<int, int> tester = rowName(m, 0), berta = rowName(m, 1);
    EXPECT_NE(tester, berta);
    // the second row's start, free play, "river_duel", start, the question's OK
    ASSERT_TRUE(m.ClickAndSettle(SecondRowStart));
    ASSERT_TRUE(m.ClickAndSettle({ 512, 383 }) && m.ClickAndSettle({ 606, 353 }));
    ASSERT_TRUE(m.ClickAndSettle(FreePlayStart));
    ASSERT_TRUE(AcceptTheStartAndTheMission(m)) << m.Output();
    m.Shot("4_match");
    ASSERT_EQ(0, m.Close()) << m.Output();

    const std::string kept = m.Kept("Berta");
    ASSERT_FALSE(kept.empty()) << m.Output();
    EXPECT_NE(std::string::npos, kept.find("ProfileName=\"Berta\"")) << kept.substr(0, 400);
    EXPECT_TRUE(fs::exists(profiles / "Berta/game.db4"));
    EXPECT_TRUE(testerFiles == FilesBelow(profiles / "Tester")) << "Tester's folder changed";

    // the next start lists the profiles by name
    Program next("next");
    copyFolders(m, next);
    ASSERT_TRUE(next.Start({ "-novideo" }));
    ASSERT_TRUE(next.WaitForWindow()) << next.Output();
    ASSERT_TRUE(AtTheStartScreen(next)) << next.Output();
    next.Shot("5_next_start");
    EXPECT_EQ(berta, rowName(next, 0));
    EXPECT_EQ(tester, rowName(next, 1));
    ASSERT_EQ(0, next.Close()) << next.Output();
}

//------------------------------------------------------------------------------
// The hot-seat match: player 1's guardian on 23 and patrol on 34, player
// 2's guardian on 54 of a 10 x 10 map.
TEST(HalvaneMatch, HotSeatTurnsWithAnAttackShowInTheKeptMatch)
{
    if (!CanPlay())
    {
        GTEST_SKIP() << "runs as the CTest entry 'match': needs its display, the build folder, xdotool and python3";
    }
    Program m("hotseat");
    const fs::path maps = m.root / "data/Halvane/Editor/export/cust_maps";
    fs::create_directories(maps);
    const std::string stock = ReadWholeFile(std::string(getenv("HALVANE_SOURCE_DIR")) + "/data/maps/02_crossroads_1.xml");
    ASSERT_FALSE(stock.empty());
    std::ofstream(maps / "duel.xml") << std::regex_replace(stock, std::regex("Unit=\"[^\"]*\""), "Unit=\"23A1-34C1-54A2\"");
    ASSERT_TRUE(m.Start({ "-novideo", "-map", "duel" }));
    ASSERT_TRUE(m.WaitForWindow()) << m.Output();
    ASSERT_TRUE(m.WaitForOutput("\nREADY")) << m.Output();
    // the mission statement's OK
    ASSERT_TRUE(m.WaitForPanel({ 472, 442 }, true, 120.0));
    m.Shot("1_mission");
    ASSERT_TRUE(m.CloseMessageBox({ 511, 453 }, { 472, 442 }));
    // the minimap in the top left corner shows the map's ground, not black,
    // once its first picture is rendered
    const auto minimapLit = [&] { return m.LitShare({ 30, 20 }, 190, 140); };
    EXPECT_TRUE(m.WaitForLook([&] { return minimapLit() > 0.8; })) << "the minimap's picture: " << minimapLit();

    // player 1: the guardian one row on (Control: placed at once), waits
    ASSERT_TRUE(m.Settle());
    ASSERT_TRUE(m.ClickAndSettle(Middle));
    m.Shot("2_selected");
    ASSERT_TRUE(m.ControlClick(NextRow, MenuFace));
    m.Shot("3_action_menu");
    m.Click(MenuWait);
    ASSERT_TRUE(m.WaitForOutput("COMPUTE COMMAND", 2)) << m.Output();
    // the patrol, now one column on from the middle, next to the enemy and
    // attacking it through the action menu
    ASSERT_TRUE(m.WaitForPanel(MenuFace, false, 180.0));
    // the orders taken again: the end-of-turn button is lit once no unit is selected
    ASSERT_TRUE(m.WaitForLook([&] { return m.Lit(EndOfTurn); })) << m.Output();
    ASSERT_TRUE(m.Settle());
    ASSERT_TRUE(m.ClickAndSettle(NextColumn)) << m.Output();
    ASSERT_TRUE(m.ControlClick({ NextColumn.x + NextRow.x - Middle.x, NextColumn.y + NextRow.y - Middle.y }, MenuFace));
    m.Click(MenuAttack);
    ASSERT_TRUE(m.WaitForPanel(MenuFace, false, 180.0));
    ASSERT_TRUE(m.Settle());
    m.Click(NextRow);
    m.Shot("4_attack");
    ASSERT_TRUE(m.WaitForOutput("attack 44 -> 54")) << m.Output();
    m.Shot("5_attacked");
    // the task bar's end-of-turn button; the next-player window holds the
    // input for 2 s; the button is lit once the attack's exchange is over
    ASSERT_TRUE(m.WaitForLook([&] { return m.Lit(EndOfTurn); })) << m.Output();
    ASSERT_TRUE(m.Settle());
    m.Click(EndOfTurn);
    ASSERT_TRUE(m.WaitForOutput("END TURN 1 player 1")) << m.Output();
    ASSERT_TRUE(m.WaitForOutput("\nREADY", 2)) << m.Output();
    m.Shot("6_next_player");
    ASSERT_TRUE(m.WaitForPanel(Middle, false, 180.0));
    ASSERT_TRUE(m.Settle());
    // player 2: its guardian one row on, waits, T
    ASSERT_TRUE(m.ClickAndSettle(Middle));
    ASSERT_TRUE(m.ControlClick(NextRow, MenuFace));
    m.Click(MenuWait);
    ASSERT_TRUE(m.WaitForOutput("COMPUTE COMMAND", 7)) << m.Output();
    m.Shot("7_player2_moved");
    m.Key("t");
    ASSERT_TRUE(m.WaitForOutput("END TURN 1 player 2")) << m.Output();
    ASSERT_TRUE(m.WaitForOutput("\nREADY", 3)) << m.Output();
    m.Shot("8_round2", true);
    ASSERT_EQ(0, m.Close()) << m.Output();

    const std::string text = m.Kept("editor");
    ASSERT_FALSE(text.empty()) << m.Output();
    HvSession session;
    ASSERT_EQ(0, session.Read(zString(text.c_str()))) << text;
    // round 2 has begun; closing completed player 1's move of it
    ASSERT_EQ(2, session.GetNumTurns()) << Moves(session);
    EXPECT_EQ("1/1: 1 23>33 2 33>-1 1 34>44 5 44>54 9\n"
              "1/2: 1 54>64 2 64>-1 9\n"
              "2/1: 9\n",
              Moves(session));

    // the match played by the rules at once, as a replay or the computer
    // opponent plays it
    HvMapModel model;
    model.SetThreatsEnabled(false);
    ASSERT_EQ(0, model.Init(session));
    const int startMoney = model.GetMoney(1);
    std::string attackPoints;
    Util::Array<HvGameTurn>& turns = session.GetTurns();
    for (int t = 0; t < turns.Size(); t++)
    {
        for (int i = 0; i < turns[t].GetNumMoves(); i++)
        {
            const HvGameMove& move = turns[t].GetMove(i);
            if (t > 0)
            {
                model.RepairUnits(move.GetPlayer());
                model.CollectIncome(move.GetPlayer());
            }
            for (int c = 0; c < move.GetNumCommands(); c++)
            {
                const HvCommand& command = move.GetCommand(c);
                EXPECT_EQ(0, model.Execute(command, move.GetPlayer())) << Moves(session);
                if (5 == command.GetType())
                {
                    const HvMapModel::Unit* from = model.tiles[command.GetFirstPosition()].unit;
                    const HvMapModel::Unit* to = model.tiles[command.GetSecondPosition()].unit;
                    attackPoints = std::to_string(from ? from->structurePoints : 0) + " and " +
                                   std::to_string(to ? to->structurePoints : 0);
                }
            }
            model.FinishMove(move.GetPlayer());
        }
    }
    std::string units;
    for (int i = 0; i < model.units.Size(); i++)
    {
        const HvMapModel::Unit* u = model.units[i];
        units += std::to_string(u->owner) + ":" + std::string(u->unitLetter.Get()) + "@" + std::to_string(u->position) +
                 " ";
    }
    EXPECT_EQ("1:A@33 1:C@44 2:A@64 ", units);
    // the attack cost points on both sides, and the exchange played on
    // screen left the points that the rules give
    const std::string out = m.Output();
    const std::string line = "attack 44 -> 54: structure points ";
    const size_t at = out.find(line);
    ASSERT_NE(std::string::npos, at);
    const size_t from = at + line.size();
    const std::string shown = out.substr(from, out.find('\n', from) - from);
    EXPECT_EQ(attackPoints, shown);
    EXPECT_NE("100 and 100", shown);
    // the second round brought player 1 the income of its buildings
    EXPECT_GT(model.GetMoney(1), startMoney) << text;
}

//------------------------------------------------------------------------------
// Boarding in the hot-seat match: player 1's guardian on 23 boards the
// hopper on 24 through the action menu's load button, the hopper drives to
// 25 and unloads the guardian onto 26 through the unload button.
TEST(HalvaneMatch, AUnitBoardsItsTransporterWhichCarriesItAndUnloadsIt)
{
    if (!CanPlay())
    {
        GTEST_SKIP() << "runs as the CTest entry 'match': needs its display, the build folder, xdotool and python3";
    }
    Program m("boarding");
    const fs::path maps = m.root / "data/Halvane/Editor/export/cust_maps";
    fs::create_directories(maps);
    const std::string stock = ReadWholeFile(std::string(getenv("HALVANE_SOURCE_DIR")) + "/data/maps/02_crossroads_1.xml");
    ASSERT_FALSE(stock.empty());
    std::ofstream(maps / "ferry.xml") << std::regex_replace(stock, std::regex("Unit=\"[^\"]*\""), "Unit=\"23A1-24D1-54A2\"");
    ASSERT_TRUE(m.Start({ "-novideo", "-map", "ferry" }));
    ASSERT_TRUE(m.WaitForWindow()) << m.Output();
    ASSERT_TRUE(m.WaitForOutput("\nREADY")) << m.Output();
    ASSERT_TRUE(m.WaitForPanel({ 472, 442 }, true, 120.0));
    ASSERT_TRUE(m.CloseMessageBox({ 511, 453 }, { 472, 442 }));

    // the guardian, then the hopper next to it: the guardian goes to the
    // hopper's tile (Control: at once), and the action menu over that tile
    // offers loading; the camera stays
    const Point over = { NextColumn.x - Middle.x, NextColumn.y - Middle.y };
    ASSERT_TRUE(m.Settle());
    ASSERT_TRUE(m.ClickAndSettle(Middle));
    m.Shot("1_selected");
    ASSERT_TRUE(m.ControlClick(NextColumn, { MenuFace.x + over.x, MenuFace.y + over.y })) << m.Output();
    m.Shot("2_load_menu");
    m.Click({ MenuLoad.x + over.x, MenuLoad.y + over.y });
    ASSERT_TRUE(m.WaitForOutput("COMPUTE COMMAND", 1)) << m.Output();
    ASSERT_TRUE(m.WaitForPanel({ MenuFace.x + over.x, MenuFace.y + over.y }, false, 180.0));
    ASSERT_TRUE(m.WaitForLook([&] { return m.Lit(EndOfTurn); })) << m.Output();
    ASSERT_TRUE(m.Settle());
    m.Shot("3_boarded");

    // the hopper one column on (the camera follows it), where its menu
    // offers unloading onto the free neighbours; the next column is one
    ASSERT_TRUE(m.ClickAndSettle(NextColumn)) << m.Output();
    m.Shot("4_hopper_selected");
    ASSERT_TRUE(m.ControlClick({ NextColumn.x + over.x, NextColumn.y + over.y }, MenuFace)) << m.Output();
    m.Shot("5_unload_menu");
    ASSERT_TRUE(m.ClickAndSettle(MenuUnload));
    m.Shot("6_unload_tiles");
    m.Click(NextColumn);
    ASSERT_TRUE(m.WaitForOutput("COMPUTE COMMAND", 3)) << m.Output();
    m.Shot("7_unloaded", true);
    ASSERT_EQ(0, m.Close()) << m.Output();

    const std::string text = m.Kept("editor");
    ASSERT_FALSE(text.empty()) << m.Output();
    HvSession session;
    ASSERT_EQ(0, session.Read(zString(text.c_str()))) << text;
    const std::string moves = Moves(session);
    EXPECT_EQ(0u, moves.find("1/1: 3 23>24 1 24>25 4 25>26")) << moves;
    // played by the rules: the guardian stands on 26, the hopper on 25, empty
    HvMapModel model;
    model.SetThreatsEnabled(false);
    ASSERT_EQ(0, model.Init(session));
    const HvGameMove& move = session.GetTurns()[0].GetMove(0);
    for (int c = 0; c < move.GetNumCommands(); c++)
    {
        EXPECT_EQ(0, model.Execute(move.GetCommand(c), 1)) << moves;
        if (0 == c)
        {
            ASSERT_NE(nullptr, model.tiles[24].unit);
            EXPECT_NE(nullptr, model.tiles[24].unit->loadedUnit) << "the hopper carries the guardian";
            EXPECT_EQ(nullptr, model.tiles[23].unit);
        }
    }
    ASSERT_NE(nullptr, model.tiles[26].unit);
    EXPECT_STREQ("A", model.tiles[26].unit->unitLetter.Get());
    ASSERT_NE(nullptr, model.tiles[25].unit);
    EXPECT_STREQ("D", model.tiles[25].unit->unitLetter.Get());
    EXPECT_EQ(nullptr, model.tiles[25].unit->loadedUnit);
}

//------------------------------------------------------------------------------
/// the in-game menu's CONTINUE, in the middle of the upper half
const Point MenuContinue = { 512, 269 };
/// its SAVE, the third of its five buttons
const Point IngameSave = { 512, 397 };

/// Escape with an order window open, the in-game menu shown, and its
/// CONTINUE; true once the map holds still again
bool
EscapeAndContinue(Program& m, const char* step)
{
    const std::string before = m.Picture(m.window);
    m.Key("Escape");
    if (!m.WaitForPictureChange(m.window, before, 180.0) || !m.Settle())
    {
        return false;
    }
    m.Shot(step);
    return m.ClickAndSettle(MenuContinue);
}

// Escape in a hot-seat match ("-map": the right button does nothing) while
// the build menu is open, then the in-game menu's CONTINUE: the task bar's
// END and T still end the turn; the action menu holds the keys, so Escape
// leaves it as it is. Player 1's
// guardian stands on 12 beside the base on 11 and the camera centres it;
// player 2's guardian stands on 54.
TEST(HalvaneMatch, AfterEscapeWithAnOrderMenuOpenTheTurnCanBeEnded)
{
    if (!CanPlay())
    {
        GTEST_SKIP() << "runs as the CTest entry 'match': needs its display, the build folder, xdotool and python3";
    }
    Program m("escape");
    const fs::path maps = m.root / "data/Halvane/Editor/export/cust_maps";
    fs::create_directories(maps);
    const std::string stock = ReadWholeFile(std::string(getenv("HALVANE_SOURCE_DIR")) + "/data/maps/02_crossroads_1.xml");
    ASSERT_FALSE(stock.empty());
    std::ofstream(maps / "escape.xml") << std::regex_replace(stock, std::regex("Unit=\"[^\"]*\""), "Unit=\"12A1-54A2\"");
    ASSERT_TRUE(m.Start({ "-novideo", "-map", "escape" }));
    ASSERT_TRUE(m.WaitForWindow()) << m.Output();
    ASSERT_TRUE(m.WaitForOutput("\nREADY")) << m.Output();
    ASSERT_TRUE(m.WaitForPanel({ 472, 442 }, true, 120.0));
    ASSERT_TRUE(m.CloseMessageBox({ 511, 453 }, { 472, 442 }));
    ASSERT_TRUE(m.Settle());
    const std::map<int, int> lit = m.TaskBar();

    // the base one column back opens the build menu; the task bar greys
    ASSERT_TRUE(m.ClickAndSettle(PreviousColumn));
    m.Shot("1_build_menu");
    EXPECT_TRUE(m.WaitForTaskBar(lit, false)) << "the build menu greys the task bar";
    ASSERT_TRUE(EscapeAndContinue(m, "2_ingame_menu")) << m.Output();
    m.Shot("3_continued");
    EXPECT_TRUE(m.WaitForTaskBar(lit, true)) << "the task bar is lit again";
    m.Click(EndOfTurn);
    ASSERT_TRUE(m.WaitForOutput("END TURN 1 player 1", 1, 180.0)) << m.Output();
    ASSERT_TRUE(m.WaitForOutput("\nREADY", 2)) << m.Output();
    ASSERT_TRUE(m.WaitForPanel(Middle, false, 180.0));
    ASSERT_TRUE(m.Settle());

    // player 2: the guardian one row on and its action menu, which holds
    // the keys: Escape opens no in-game menu over it, its wait takes, and
    // T ends the turn
    ASSERT_TRUE(m.ClickAndSettle(Middle));
    ASSERT_TRUE(m.ControlClick(NextRow, MenuFace));
    m.Shot("4_action_menu");
    m.Key("Escape");
    ASSERT_TRUE(m.Settle());
    m.Shot("5_action_menu_after_escape");
    ASSERT_TRUE(m.IsPanel(MenuFace)) << "the action menu stays";
    m.Click(MenuWait);
    ASSERT_TRUE(m.WaitForOutput("COMPUTE COMMAND", 2)) << m.Output();
    ASSERT_TRUE(m.WaitForPanel(MenuFace, false, 180.0));
    m.Key("t");
    ASSERT_TRUE(m.WaitForOutput("END TURN 1 player 2", 1, 180.0)) << m.Output();
    ASSERT_TRUE(m.WaitForOutput("\nREADY", 3)) << m.Output();
    ASSERT_TRUE(m.WaitForPanel(Middle, false, 180.0));
    ASSERT_TRUE(m.Settle());

    // round 2: the build menu again, Escape, CONTINUE, and T
    ASSERT_TRUE(m.ClickAndSettle(PreviousColumn));
    m.Shot("7_build_menu_again");
    ASSERT_TRUE(EscapeAndContinue(m, "8_ingame_menu"));
    m.Shot("8_continued");
    m.Key("t");
    ASSERT_TRUE(m.WaitForOutput("END TURN 2 player 1", 1, 180.0)) << m.Output();
    m.Shot("9_round2_ended", true);
    ASSERT_EQ(0, m.Close()) << m.Output();

    HvSession session;
    const std::string text = m.Kept("editor");
    ASSERT_EQ(0, session.Read(zString(text.c_str()))) << m.Output();
    EXPECT_EQ(0u, Moves(session).find("1/1: 9\n1/2: 1 54>64 2 64>-1 9\n2/1: 9\n")) << Moves(session);
}

//------------------------------------------------------------------------------
// From the start screen through a new profile and free play into a match
// against the built-in computer opponent on "river_duel": the build menu
// of the person's base is left with Escape and CONTINUE, his guardian on 7
// steps to 6 and waits, the turn ends with the task bar's
// button and the computer plays its turn back to the person.
TEST(HalvaneMatch, AgainstTheComputerFromTheMenus)
{
    if (!CanPlay())
    {
        GTEST_SKIP() << "runs as the CTest entry 'match_menus': needs its display, the build folder, xdotool and python3";
    }
    Program m("computer");
    ASSERT_TRUE(m.Start({ "-novideo" }));
    ASSERT_TRUE(m.WaitForWindow()) << m.Output();
    // "new profile", a name, Enter; the first row's start button; free
    // play: "river_duel" (the second map); the shipped sample opponent
    // stands in the new profile's program folder
    ASSERT_TRUE(StartFreePlay(m, "Tester")) << m.Output();
    EXPECT_TRUE(fs::exists(m.root / "data/Halvane/profiles/Tester/export/ai/hvopponent"));
    // start, OK to the question
    ASSERT_TRUE(m.ClickAndSettle(FreePlayStart));
    m.Shot("4_question");
    // the match waits for the mission statement's OK before its first turn
    ASSERT_TRUE(AcceptTheStartAndTheMission(m)) << m.Output();

    // the base on 26, one row and one column on, opens the build menu;
    // Escape and CONTINUE take it away and leave the turn to be played
    const std::map<int, int> lit = m.TaskBar();
    ASSERT_TRUE(m.ClickAndSettle({ NextRow.x + NextColumn.x - Middle.x, NextRow.y + NextColumn.y - Middle.y }));
    m.Shot("5_build_menu");
    EXPECT_TRUE(m.WaitForTaskBar(lit, false)) << "the build menu greys the task bar";
    ASSERT_TRUE(EscapeAndContinue(m, "6_ingame_menu")) << m.Output();
    EXPECT_TRUE(m.WaitForTaskBar(lit, true)) << "the task bar is lit again";
    // the guardian one column back, waits
    ASSERT_TRUE(GuardianStepsBackAndWaits(m, 2)) << m.Output();
    m.Shot("7_moved");
    // readable texts: the task bar's names and money (the computer's name
    // waits in grey) and the info window's lines about the unit under the
    // pointer stand out from their dark backgrounds
    EXPECT_GE(m.Contrast({ 160, 722 }, 90, 20), 4.5) << "player 1's name and money";
    EXPECT_GE(m.Contrast({ 766, 722 }, 90, 20), 4.5) << "the computer's name and money";
    m.Hover(PreviousColumn);
    // the first three lines' texts, each on its own, once the window shows
    const int lines[] = { 100, 126, 152 };
    WaitUntil([&] { return m.Contrast({ 787, lines[2] }, 100, 15) >= 4.5; }, 180.0, 0.5);
    m.Shot("7_info");
    for (int y : lines)
    {
        EXPECT_GE(m.Contrast({ 787, y }, 100, 15), 4.5) << "the info window's line at " << y;
    }
    m.Click(EndOfTurn);
    ASSERT_TRUE(m.WaitForOutput("END TURN 1 player 1")) << m.Output();
    m.Shot("8_computer");
    // the computer's move, then the person's turn again
    ASSERT_TRUE(m.WaitForOutputWhileBusy(m.window, "END TURN 1 player 2", 1)) << m.Output();
    ASSERT_TRUE(m.WaitForOutputWhileBusy(m.window, "CLIENT 1 READY", 2)) << m.Output();
    m.Shot("9_round2", true);
    ASSERT_EQ(0, m.Close()) << m.Output();

    const std::string text = m.Kept("Tester");
    ASSERT_FALSE(text.empty()) << m.Output();
    HvSession session;
    ASSERT_EQ(0, session.Read(zString(text.c_str()))) << text;
    EXPECT_NE(std::string::npos, text.find("SessionType=\"Freeplay\"")) << text.substr(0, 400);
    const std::string moves = Moves(session);
    EXPECT_EQ(0u, moves.find("1/1: 1 7>6 2 6>-1 9\n1/2:")) << moves;
    EXPECT_EQ(2, session.GetNumTurns()) << moves;
}

/// the person ends each turn at once for five rounds; true once every move
/// of the computer has been played and the person's sixth turn is ready
bool
ThePersonEndsTurns(Program& m, int rounds)
{
    for (int round = 1; round <= rounds; round++)
    {
        const std::string r = std::to_string(round);
        // the button takes the click once the turn is the person's
        for (int i = 0; i < 3 && !m.WaitForOutput("END TURN " + r + " player 1", 1, i ? 90.0 : 0.5); i++)
        {
            m.Click(EndOfTurn);
        }
        // played to its end: the person's next turn is ready (the computer's
        // move is played on screen for as long as it takes)
        if (!m.WaitForOutput("END TURN " + r + " player 1") ||
            !m.WaitForOutputWhileBusy(m.window, "END TURN " + r + " player 2", 1) ||
            !m.WaitForOutputWhileBusy(m.window, "CLIENT 1 READY", round + 1))
        {
            return false;
        }
        if (3 == round)
        {
            m.Shot("round4", true);
        }
    }
    m.Shot(("round" + std::to_string(rounds + 1)).c_str(), true);
    return true;
}

/// the kept match of the profile, read: the computer's move of the last
/// round is in it, and its moves hold no more than the map gives their movers
void
CheckKeptMatchAfterRounds(Program& m, const char* profile, const char* mapName, int rounds)
{
    const std::string text = m.Kept(profile);
    ASSERT_FALSE(text.empty()) << m.Output();
    HvSession session;
    ASSERT_EQ(0, session.Read(zString(text.c_str()))) << text.substr(0, 400);
    EXPECT_NE(std::string::npos, text.find(std::string("MapName=\"") + mapName)) << text.substr(0, 400);
    const std::string moves = Moves(session);
    EXPECT_NE(std::string::npos, moves.find(std::to_string(rounds) + "/2:")) << moves;
    EXPECT_EQ("", std::string(HvCommandCheck::MatchBeyondMap(session, false).Get())) << moves;
}

//------------------------------------------------------------------------------
// Against the computer on the default map, the person ending each turn at
// once: the computer builds, boards, carries, unloads and occupies, and
// every one of its moves is played up to the person's sixth turn; the kept
// match holds no move the map does not give its mover.
TEST(HalvaneMatch, TheComputerPlaysOnWhileThePersonEndsEachTurn)
{
    if (!CanPlay())
    {
        GTEST_SKIP() << "runs as the CTest entry 'match_rounds': needs its display, the build folder, xdotool and python3";
    }
    Program m("waiting");
    ASSERT_TRUE(m.Start({ "-novideo" }));
    ASSERT_TRUE(m.WaitForWindow()) << m.Output();
    ASSERT_TRUE(StartFreePlay(m, "Waiter", true, MeadowlandsRow)) << m.Output();
    ASSERT_TRUE(m.ClickAndSettle(FreePlayStart));
    ASSERT_TRUE(AcceptTheStartAndTheMission(m)) << m.Output();
    ASSERT_TRUE(ThePersonEndsTurns(m, 5)) << m.Output();
    ASSERT_EQ(0, m.Close()) << m.Output();
    CheckKeptMatchAfterRounds(m, "Waiter", "meadowlands", 5);
    // the guardian it boarded in its turn 2 is unloaded and walks on
    EXPECT_NE(std::string::npos, m.Kept("Waiter").find(" C4P")) << m.Output();
}

/// from the campaign screen, which opens on the first chapter: its start,
/// the briefing skipped (Escape until it is gone), the mission statement
/// confirmed, until the match runs
void
StartTheFirstChapter(Program& m)
{
    ASSERT_TRUE(m.ClickAndSettle({ 512, 306 }));
    m.Shot("campaign");
    m.Click({ 857, 627 });
    ASSERT_TRUE(m.WaitForOutput("World: level")) << m.Output();
    WaitUntil([&] { return m.WaitForPanel({ 530, 478 }, true, 3.0) || m.Ended() || (m.Key("Escape"), false); },
              300.0, 0.0);
    ASSERT_TRUE(m.CloseMessageBox({ 511, 472 }, { 530, 478 })) << m.Output();
    ASSERT_TRUE(m.WaitForOutput("\nREADY")) << m.Output();
}

//------------------------------------------------------------------------------
// The same in the chapter the campaign opens with, started from the
// campaign screen: its briefing skipped, the mission statement closed. Four
// rounds: the computer's guardian stands on Tav's headquarters from its
// third turn, and the occupation it ends its fifth turn with wins the match,
// which is then not kept.
TEST(HalvaneMatch, TheComputerPlaysOnInTheFirstChapter)
{
    if (!CanPlay())
    {
        GTEST_SKIP() << "runs as the CTest entry 'match_rounds': needs its display, the build folder, xdotool and python3";
    }
    Program m("chapter");
    ASSERT_TRUE(m.Start({ "-novideo" }));
    ASSERT_TRUE(m.WaitForWindow()) << m.Output();
    ASSERT_TRUE(StartFreePlay(m, "Tav", false)) << m.Output();
    ASSERT_NO_FATAL_FAILURE(StartTheFirstChapter(m));
    ASSERT_TRUE(m.Settle());
    ASSERT_TRUE(ThePersonEndsTurns(m, 4)) << m.Output();
    ASSERT_EQ(0, m.Close()) << m.Output();
    CheckKeptMatchAfterRounds(m, "Tav", "", 4);
    // the guardian on the headquarters, its occupation not yet complete
    EXPECT_NE(std::string::npos, m.Output().find(" 2:A@17 ")) << m.Output();
}

//------------------------------------------------------------------------------
// The profile's data on a small disk: a match started and left is kept,
// and its files copied as a free-play save and a chapter save; then, the
// disk full (or with room for the small files of a start only), every road
// into a match says in the game's box why it cannot start (one line on
// stderr each), starts no match and, once the box is confirmed, shows the
// screen it was started from, whose buttons work: the player screen's
// Continue, the free-play Start (the map copy not written, or written and
// the game database not), the free-play Continue, a start on the network
// tab and the campaign screen's Resume. Nothing stored changes (no map
// copy, session marker or kept match is left behind), and the window closes
// while the box is shown.
/// the shown box confirmed: the screen the start came from is back, as it
/// was, and no match started
void
ConfirmTheBoxBackOn(Program& m, const char* road, const std::string& screen)
{
    const std::string withBox = m.Picture(m.window);
    m.Click(BoxOkAlone);
    ASSERT_TRUE(m.WaitForPictureChange(m.window, withBox));
    EXPECT_TRUE(m.Settle());
    m.Shot((std::string(road) + "_after").c_str());
    EXPECT_TRUE(m.SamePicture(screen, m.Picture(m.window))) << TestSupport::DescribeChange(screen, m.Picture(m.window));
    EXPECT_EQ(std::string::npos, m.Output().find("CLIENT 1 READY")) << "a match started";
}

TEST(HalvaneMatch, AStartWhoseGameDatabaseCannotBeWrittenStaysOnItsScreen)
{
    if (!CanPlay())
    {
        GTEST_SKIP() << "runs as the CTest entry 'match': needs its display, the build folder, xdotool and python3";
    }
    Program m("fullstart");
    TestSupport::SmallDisk disk(m.root / "data", 96 << 20);
    if (!disk.Mounted())
    {
        GTEST_SKIP() << "needs the right to mount a small disk";
    }
    m.errorsApart = true;
    ASSERT_TRUE(m.Start({ "-novideo" }));
    ASSERT_TRUE(m.WaitForWindow()) << m.Output();
    ASSERT_TRUE(StartFreePlay(m, "Disk")) << m.Output();
    ASSERT_TRUE(m.ClickAndSettle({ 839, 562 }));
    ASSERT_TRUE(AcceptTheStartAndTheMission(m)) << m.Output();
    ASSERT_EQ(0, m.Close()) << m.Output();
    ASSERT_FALSE(m.Kept("Disk").empty());
    // the kept match, under another Session_ID, as a free-play save and as
    // chapter 1's save (a start of either that fails must not make it the
    // kept match); the map copy goes, so that a start writes it anew
    const fs::path profile = m.root / "data/Halvane/profiles/Disk";
    const std::string other = std::regex_replace(m.Kept("Disk"), std::regex("Session_ID=\"[^\"]*\""),
                                                 "Session_ID=\"7c0ffee0-1111-4222-8333-944445555666\"");
    ASSERT_NE(other, m.Kept("Disk"));
    for (const char* save : { "river_duel", "Chapter1" })
    {
        std::ofstream(profile / "save" / (std::string(save) + ".hvs")) << other;
        fs::copy_file(profile / "continue.db4", profile / "save" / (std::string(save) + ".db4"));
    }
    fs::remove(m.root / "data/Halvane/export/cust_maps/river_duel_cust.xml");

    m.ended = false;
    m.status = 0;
    ASSERT_TRUE(m.Start({ "-novideo" }));
    ASSERT_TRUE(m.WaitForWindow()) << m.Output();
    ASSERT_TRUE(StartFreePlay(m, 0, false)) << m.Output();
    const std::string playerScreen = m.Picture(m.window);
    const auto before = TestSupport::FilesBelow(m.root / "data");
    disk.Fill();
    // the reason at the end of the line
    const std::string reason = ": " + disk.Reason() + "\n";
    auto refusedOnItsScreen = [&](const char* road, const std::string& screen, const std::string& why, int n) {
        SCOPED_TRACE(road);
        // the n-th start's line, its reason at its end
        auto lines = [&] {
            const std::string said = m.Errors();
            int count = 0;
            for (size_t at = said.find(why); std::string::npos != at; at = said.find(why, at + 1))
            {
                const size_t end = said.find('\n', at);
                count += std::string::npos != end && said.compare(end + 1 - reason.size(), reason.size(), reason) == 0;
            }
            return count;
        };
        ASSERT_TRUE(WaitUntil([&] { return m.Ended() || n == lines(); }, 120.0)) << m.Errors() << m.Output();
        EXPECT_EQ(std::string::npos, m.Errors().find("SYSTEM ERROR")) << m.Errors();
        ASSERT_TRUE(m.WaitForPanel(BoxOkAloneFace, true, 180.0));
        // faded in: its colours are whole and its button takes the click
        ASSERT_TRUE(m.Settle());
        m.Shot(road);
        // the game's box, inside the window, its text on its ground: the
        // box's edge columns hold nothing but the ground
        EXPECT_EQ(0x141a24, m.Pixel({ 222, 300 }));
        EXPECT_EQ(0x141a24, m.Pixel({ 801, 300 }));
        for (const Point edge : { Point{ 219, 290 }, Point{ 798, 290 } })
        {
            EXPECT_EQ(6 * 120, m.Colours(edge, 6, 120)[0x141a24]) << "the text reaches the box's edge at " << edge.x;
        }
        ConfirmTheBoxBackOn(m, road, screen);
        EXPECT_TRUE(before == TestSupport::FilesBelow(m.root / "data")) << "a file changed";
    };
    // the player screen's Continue
    m.Click({ 512, 230 });
    refusedOnItsScreen("continue", playerScreen, "Cannot start a new game: the game database '", 1);
    // free play, start, OK
    ASSERT_TRUE(m.ClickAndSettle({ 512, 383 }) && m.ClickAndSettle({ 606, 353 }));
    const std::string freePlay = m.Picture(m.window);
    ASSERT_TRUE(m.ClickAndSettle(FreePlayStart));
    m.Click({ 421, 452 });
    // (its customised copy of the map cannot be written first)
    refusedOnItsScreen("free_play", freePlay, "The map 'river_duel' is not played: ", 1);
    // room for the map copy and the session marker, not for a game database
    disk.Unfill();
    disk.Fill(150 << 10);
    ASSERT_TRUE(m.ClickAndSettle(FreePlayStart));
    m.Click({ 421, 452 });
    refusedOnItsScreen("free_play_database", freePlay, "Cannot start a new game: the game database '", 2);
    // the free-play Continue of the saved match, OK
    ASSERT_TRUE(m.ClickAndSettle({ 839, 498 }));
    m.Shot("continue_question");
    m.Click({ 421, 452 });
    refusedOnItsScreen("free_play_continue", freePlay, ": the game database '", 3);
    // the network tab (it asks for the map in a notice), start, OK; the
    // screen comes back on its local tab with the map and mode chosen
    ASSERT_TRUE(m.ClickAndSettle({ 321, 163 }));
    m.Shot("network");
    // (the list behind the box looks like a panel too)
    const std::string notice = m.Picture(m.window);
    m.Click(BoxOkAlone);
    ASSERT_TRUE(m.WaitForPictureChange(m.window, notice));
    ASSERT_TRUE(m.Settle());
    ASSERT_TRUE(m.ClickAndSettle(FreePlayStart));
    m.Shot("network_question");
    m.Click({ 421, 452 });
    refusedOnItsScreen("network", freePlay, "Cannot start a new game: the game database '", 4);
    // the screen reacts: back to the player screen, the campaign screen, Resume
    ASSERT_TRUE(m.ClickAndSettle({ 838, 651 }));
    EXPECT_TRUE(m.SamePicture(playerScreen, m.Picture(m.window)));
    ASSERT_TRUE(m.ClickAndSettle({ 512, 306 }));
    const std::string campaign = m.Picture(m.window);
    m.Shot("campaign");
    m.Click({ 858, 691 });
    refusedOnItsScreen("resume", campaign, "Cannot start a new game: the game database '", 5);
    // once more, and the window closed while the box is shown
    m.Click({ 858, 691 });
    ASSERT_TRUE(m.WaitForPanel(BoxOkAloneFace, true, 120.0));
    EXPECT_EQ(0, m.Close()) << m.Errors();
    disk.Unfill();
    EXPECT_EQ(before.size(), TestSupport::FilesBelow(m.root / "data").size());
}

//------------------------------------------------------------------------------
// A world whose level build refuses the map (no unit templates) and a
// chapter whose story row is missing (no "_Template_Story" row of its map):
// free play's Start and the campaign's Start say why in the game's box and
// in one line on stderr, start no match, and once the box is confirmed
// show the screen the start came from, whose buttons work (the same start
// refused again, the way back).
TEST(HalvaneMatch, AStartTheLevelBuildOrTheStoryRefusesStaysOnItsScreen)
{
    const char* source = getenv("HALVANE_SOURCE_DIR");
    if (!CanPlay() || !source)
    {
        GTEST_SKIP() << "runs as the CTest entry 'match': needs its display, the build and source folders, xdotool and python3";
    }
    Program m("refusedstart");
    const fs::path tree = m.root / "tree";
    ASSERT_EQ(0, system(("python3 '" + std::string(source) + "/scripts/make_test_tree.py' '" + tree.string() + "' >/dev/null 2>&1").c_str()));
    sqlite3* db = 0;
    ASSERT_EQ(SQLITE_OK, sqlite3_open((tree / "data/db/static.db4").string().c_str(), &db));
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(db, "DELETE FROM _Template_Units; UPDATE _Template_Story SET MapName = MapName || '_gone'", 0, 0, 0))
        << sqlite3_errmsg(db);
    sqlite3_close(db);
    m.errorsApart = true;
    ASSERT_TRUE(m.StartGame({ "-novideo" }, { "HALVANE_HOME=" + tree.string() }));
    ASSERT_TRUE(m.WaitForWindow()) << m.Output();
    ASSERT_TRUE(StartFreePlay(m, "Ref")) << m.Output();
    const std::string freePlay = m.Picture(m.window);
    // the n-th refusal's one line on stderr, its box, and its screen again once the box is confirmed
    auto refusedOnItsScreen = [&](const char* road, const std::string& screen, const std::string& line, int n) {
        SCOPED_TRACE(road);
        auto count = [&] {
            const std::string said = m.Errors();
            int k = 0;
            for (size_t at = said.find(line); std::string::npos != at; at = said.find(line, at + 1))
            {
                k++;
            }
            return k;
        };
        ASSERT_TRUE(WaitUntil([&] { return m.Ended() || n == count(); }, 120.0)) << m.Errors() << m.Output();
        ASSERT_TRUE(m.WaitForPanel(BoxOkAloneFace, true, 180.0)) << m.Errors();
        ASSERT_TRUE(m.Settle());
        m.Shot(road);
        ConfirmTheBoxBackOn(m, road, screen);
        EXPECT_EQ(std::string::npos, m.Errors().find("ERROR")) << m.Errors();
    };
    const std::string level = "Cannot start a new game: the map is refused: tile 7: the world database has no unit template 'Soldier'\n";
    for (int n = 1; n <= 2; n++)
    {
        ASSERT_TRUE(m.ClickAndSettle(FreePlayStart));
        m.Click({ 421, 452 });
        refusedOnItsScreen("free_play", freePlay, level, n);
    }
    // back to the player screen, into the campaign, its Start
    ASSERT_TRUE(m.ClickAndSettle({ 838, 651 }));
    const std::string playerScreen = m.Picture(m.window);
    ASSERT_TRUE(m.ClickAndSettle({ 512, 306 }));
    const std::string campaign = m.Picture(m.window);
    m.Shot("campaign");
    const std::string story = "Chapter 1 does not start: the map '";
    for (int n = 1; n <= 2; n++)
    {
        m.Click({ 857, 627 });
        refusedOnItsScreen("campaign", campaign, story, n);
    }
    EXPECT_NE(std::string::npos, m.Errors().find("' is listed 0 times in '_Template_Story', not once\n")) << m.Errors();
    // the campaign's Back
    ASSERT_TRUE(m.ClickAndSettle({ 114, 716 }));
    EXPECT_TRUE(m.SamePicture(playerScreen, m.Picture(m.window))) << TestSupport::DescribeChange(playerScreen, m.Picture(m.window));
    EXPECT_EQ(std::string::npos, m.Output().find("World: level")) << "a world was set up";
    EXPECT_EQ(0, m.Close()) << m.Errors();
}

//------------------------------------------------------------------------------
// A Restart whose map changed on disk while the match ran, to a unit letter
// outside A to K or to a unit whose template the world database lacks: the
// box says why over the running match, with one line on stderr naming the
// map's file, and once it is confirmed the match is there as it was (the
// same picture) and goes on: a second Restart is refused the same way, the
// turn ends and the computer answers, SAVE writes the save; the profile's
// files stay as they were (no continue pair, the window switches kept).
// In a chapter, QUIT leads to the campaign screen, whose Start of the same
// map is refused with its box above the chapter circles.
namespace
{
/// a data tree of the bundled one with its own maps, tables, programs and
/// world databases, whose static one lacks the units "Soldier" and "K"
fs::path
TreeWithChangeableMaps(const fs::path& root)
{
    const fs::path source = fs::path(getenv("HALVANE_SOURCE_DIR")) / "data";
    const fs::path tree = root / "tree";
    fs::create_directories(tree / "data");
    for (const fs::directory_entry& e : fs::directory_iterator(source))
    {
        const std::string name = e.path().filename().string();
        if (name == "maps" || name == "cust_maps" || name == "data" || name == "ai" || name == "db")
        {
            fs::copy(e.path(), tree / "data" / name, fs::copy_options::recursive);
        }
        else
        {
            fs::create_symlink(e.path(), tree / "data" / name);
        }
    }
    fs::create_directory_symlink("data", tree / "export");
    fs::create_directory_symlink(source.parent_path() / "bin", tree / "bin");
    sqlite3* db = 0;
    EXPECT_EQ(SQLITE_OK, sqlite3_open((tree / "data/db/static.db4").string().c_str(), &db));
    EXPECT_EQ(SQLITE_OK, sqlite3_exec(db, "DELETE FROM _Template_Units WHERE Id = 'Soldier' OR UnitId = 'K'", 0, 0, 0))
        << sqlite3_errmsg(db);
    sqlite3_close(db);
    return tree;
}

/// the map file with its first unit entry's letter changed
void
ChangeUnitLetter(const fs::path& map, const std::string& entry, const std::string& changed)
{
    std::string text = ReadWholeFile(map);
    const size_t at = text.find("Unit=\"" + entry + "-");
    ASSERT_NE(std::string::npos, at) << map;
    text.replace(at + 6, entry.size(), changed);
    std::ofstream(map, std::ios::trunc) << text;
}

/// how often the text stands in the program's stderr
int
TimesSaid(Program& m, const std::string& line)
{
    const std::string said = m.Errors();
    int k = 0;
    for (size_t at = said.find(line); std::string::npos != at; at = said.find(line, at + 1))
    {
        k++;
    }
    return k;
}

/// the point the pointer rests on while the match is looked at: the map, clear of every window
const Point Aside = { 990, 560 };

/// Escape and the in-game menu's button at the point; true once its question is shown and holds still
bool
AskInTheMenu(Program& m, Point button)
{
    m.Key("Escape");
    // RESTART's face, where the match shows no panel
    if (!m.WaitForPanel({ 405, 445 }, true, 60.0) || !m.Settle())
    {
        return false;
    }
    const std::string menu = m.Picture(m.window);
    m.Click(button);
    m.Hover(Aside);
    return m.WaitForPictureChange(m.window, menu) && m.Settle() && m.IsPanel(BoxCancelFace);
}

/// Escape, RESTART and the question's OK while the map file says the
/// refused letter: the line on stderr (its n-th time), the box, and once
/// it is confirmed the match as it was; the seconds from the OK to the line
void
RefusedRestart(Program& m, const fs::path& map, const std::string& entry, const std::string& letter,
               const std::string& line, int n, const std::string& original)
{
    SCOPED_TRACE(line);
    ChangeUnitLetter(map, entry, entry.substr(0, entry.size() - 2) + letter + entry.substr(entry.size() - 1));
    m.Hover(Aside);
    ASSERT_TRUE(m.Settle());
    const std::string playing = m.Picture(m.window);
    ASSERT_TRUE(AskInTheMenu(m, { 512, 460 })) << "RESTART's question";
    const auto asked = std::chrono::steady_clock::now();
    m.Click({ 421, 452 });
    ASSERT_TRUE(WaitUntil([&] { return m.Ended() || n == TimesSaid(m, line); }, 120.0)) << m.Errors();
    printf("refused restart: %s%.1f s from the OK to the line\n", line.c_str(),
           std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count());
    m.Hover(Aside);
    ASSERT_TRUE(m.WaitForPanel(BoxOkAloneFace, true, 60.0)) << m.Errors();
    ASSERT_TRUE(m.Settle());
    m.Shot(("refused_" + letter).c_str());
    const std::string withBox = m.Picture(m.window);
    m.Click(BoxOkAlone);
    ASSERT_TRUE(m.WaitForPictureChange(m.window, withBox));
    m.Hover(Aside);
    ASSERT_TRUE(m.Settle());
    m.Shot(("refused_" + letter + "_after").c_str());
    EXPECT_TRUE(m.SamePicture(playing, m.Picture(m.window))) << TestSupport::DescribeChange(playing, m.Picture(m.window));
    std::ofstream(map, std::ios::trunc) << original;
}
} // namespace

TEST(HalvaneMatch, ARefusedRestartLeavesTheMatchAsItWas)
{
    if (!CanPlay())
    {
        GTEST_SKIP() << "runs as the CTest entry 'match': needs its display, the build and source folders, xdotool and python3";
    }
    for (const bool chapter : { true, false })
    {
        SCOPED_TRACE(chapter ? "chapter" : "free play");
        Program m(chapter ? "restartchapter" : "restartfree");
        const fs::path tree = TreeWithChangeableMaps(m.root);
        // the tile info window follows the pointer and is filled a while after
        m.restless.push_back({ 740, 0, 284, 306 });
        m.errorsApart = true;
        ASSERT_TRUE(m.StartGame({ "-novideo" }, { "HALVANE_HOME=" + tree.string() }));
        ASSERT_TRUE(m.WaitForWindow()) << m.Output();
        ASSERT_TRUE(StartFreePlay(m, "Tav", !chapter)) << m.Output();
        fs::path map;
        std::string entry, head;
        if (chapter)
        {
            map = tree / "data/maps/01_best_behavior_1.xml";
            entry = "30A1";
            head = "Chapter 1 does not start: its map '01_best_behavior_1.xml'";
            ASSERT_NO_FATAL_FAILURE(StartTheFirstChapter(m));
        }
        else
        {
            map = tree / "data/cust_maps/river_duel.xml";
            entry = "7A1";
            head = "The map 'river_duel.xml'";
            ASSERT_TRUE(m.ClickAndSettle(FreePlayStart));
            ASSERT_TRUE(AcceptTheStartAndTheMission(m)) << m.Output();
        }
        const std::string original = ReadWholeFile(map);
        const fs::path profile = m.root / "data/Halvane/profiles/Tav";
        const auto before = FilesBelow(profile);
        const std::string tile = entry.substr(0, entry.size() - 2);
        const std::string letterLine = head + " does not read: 'Unit' entry '" + tile + "L1' has a unit letter outside A to K\n";
        const std::string templateLine = head + " cannot be built: tile " + tile + ": the world database has no unit template 'Soldier'\n";
        RefusedRestart(m, map, entry, "L", letterLine, 1, original);
        RefusedRestart(m, map, entry, "K", templateLine, 1, original);
        RefusedRestart(m, map, entry, "L", letterLine, 2, original);
        const std::string said = m.Errors();
        EXPECT_EQ(3, std::count(said.begin(), said.end(), '\n')) << said;
        EXPECT_EQ(std::string::npos, m.Errors().find("ERROR")) << m.Errors();
        EXPECT_EQ(m.Output().find("World: level"), m.Output().rfind("World: level")) << "a world was set up again";
        EXPECT_TRUE(before == FilesBelow(profile)) << "the profile's files changed";
        EXPECT_FALSE(fs::exists(profile / "continue.hvs"));
        EXPECT_FALSE(fs::exists(profile / "continue.db4"));

        // the match goes on: the turn ends, the computer answers, SAVE writes
        for (int i = 0; i < 3 && !m.WaitForOutput("END TURN 1 player 1", 1, i ? 60.0 : 0.5); i++)
        {
            m.Click(EndOfTurn);
        }
        ASSERT_TRUE(m.WaitForOutput("END TURN 1 player 1")) << m.Output();
        ASSERT_TRUE(m.WaitForOutputWhileBusy(m.window, "CLIENT 1 READY", 2)) << m.Output();
        m.Hover(Aside);
        ASSERT_TRUE(m.Settle());
        const size_t saves = FilesBelow(profile / "save").size();
        ASSERT_TRUE(AskInTheMenu(m, { 512, 396 })) << "SAVE's question";
        m.Click({ 421, 452 });
        EXPECT_TRUE(WaitUntil([&] { return m.Ended() || FilesBelow(profile / "save").size() >= saves + 2; }, 120.0))
            << "SAVE wrote nothing";
        EXPECT_EQ(before.at("profile.xml"), ReadWholeFile(profile / "profile.xml"));
        if (chapter)
        {
            // QUIT: the campaign screen, whose Start of the refused map shows its box above the circles
            m.Hover(Aside);
            ASSERT_TRUE(m.Settle());
            ASSERT_TRUE(AskInTheMenu(m, { 512, 524 })) << "QUIT's question";
            m.Click({ 421, 452 });
            ASSERT_TRUE(WaitUntil([&] { return m.Ended() || m.AmberShare({ 806, 300 }, 8, 90) > 0.2; }, 120.0, 0.5))
                << "the campaign screen's big circle";
            ChangeUnitLetter(map, entry, tile + "L1");
            m.Hover(Aside);
            ASSERT_TRUE(m.Settle());
            m.Click({ 857, 627 });
            const std::string start = "Cannot start a new game: the match's map does not read: 'Unit' entry '" + tile +
                                      "L1' has a unit letter outside A to K\n";
            ASSERT_TRUE(WaitUntil([&] { return m.Ended() || 1 == TimesSaid(m, start); }, 180.0)) << m.Errors();
            m.Hover(Aside);
            ASSERT_TRUE(m.WaitForPanel(BoxOkAloneFace, true, 120.0)) << m.Errors();
            ASSERT_TRUE(m.Settle());
            m.Shot("campaign_box");
            // the big circle's ring reaches under the box's right edge: there the box, beside it the ring
            EXPECT_EQ(0.0, m.AmberShare({ 797, 300 }, 8, 90)) << "the circle above the box";
            EXPECT_GT(m.AmberShare({ 806, 300 }, 8, 90), 0.2) << "no circle beside the box";
        }
        EXPECT_EQ(0, m.Close()) << m.Errors();
    }
}

//------------------------------------------------------------------------------
// The sample opponent program chosen in "Settings" plays: from the start
// screen through a new profile into free play, the program chosen for the
// computer in the extended options, the mode clicked afterwards (which
// once put the built-in computer back), start; the program is started,
// answers the person's turn and is the second player by its name.
TEST(HalvaneMatch, AnOpponentProgramChosenInSettingsPlays)
{
    if (!CanPlay())
    {
        GTEST_SKIP() << "runs as the CTest entry 'match_menus': needs its display, the build folder, xdotool and python3";
    }
    Program m("program");
    ASSERT_TRUE(m.Start({ "-novideo" }));
    ASSERT_TRUE(m.WaitForWindow()) << m.Output();
    // free play, "river_duel"
    ASSERT_TRUE(StartFreePlay(m, "Tester")) << m.Output();
    ASSERT_TRUE(fs::exists(m.root / "data/Halvane/profiles/Tester/export/ai/hvopponent"));
    // "Settings": the second player's program list, its second entry, choose, OK
    ASSERT_TRUE(m.ClickAndSettle({ 840, 410 }));
    m.Shot("2_settings");
    ASSERT_TRUE(m.ClickAndSettle({ 320, 402 }));
    m.Shot("3_program_list");
    // the row shows no mark of its own; "choose" puts its name on the button
    m.Click({ 660, 203 });
    ASSERT_TRUE(m.ClickAndSettle({ 678, 415 }));
    m.Shot("4_program_chosen");
    ASSERT_TRUE(m.ClickAndSettle({ 512, 635 }));
    // the mode, clicked after the choice (it stays as it is), start
    m.Click({ 737, 269 });
    ASSERT_TRUE(m.ClickAndSettle(FreePlayStart));
    m.Shot("5_question");
    ASSERT_TRUE(AcceptTheStartAndTheMission(m, "Custom ki client 2 started, kept ")) << m.Output();

    // the person's guardian one column back, waits; the turn goes to the program
    ASSERT_TRUE(GuardianStepsBackAndWaits(m, 2)) << m.Output();
    m.Click(EndOfTurn);
    ASSERT_TRUE(m.WaitForOutput("END TURN 1 player 1")) << m.Output();
    // the program's move comes back over the link, then the person's turn
    ASSERT_TRUE(m.WaitForOutput("Session received.")) << m.Output();
    ASSERT_TRUE(m.WaitForOutputWhileBusy(m.window, "CLIENT 1 READY", 2)) << m.Output();
    m.Shot("6_answered", true);
    ASSERT_EQ(0, m.Close()) << m.Output();

    const std::string text = m.Kept("Tester");
    ASSERT_FALSE(text.empty()) << m.Output();
    HvSession session;
    ASSERT_EQ(0, session.Read(zString(text.c_str()))) << text;
    ASSERT_EQ(2, session.GetClientSetups().Size());
    const HvClientSetup& second = session.GetClientSetups()[1];
    EXPECT_EQ(HvClientSetup::ExternalProgram, second.GetClientType()) << text.substr(0, 600);
    EXPECT_STREQ("hvopponent", second.GetPlayerName().Get());
    EXPECT_NE(std::string::npos, std::string(second.GetExternalProgram().Get()).find("hvopponent"));
    EXPECT_EQ(0u, Moves(session).find("1/1: 1 7>6 2 6>-1 9\n1/2:")) << Moves(session);
}

//------------------------------------------------------------------------------
// "Anna Lee" plays river_duel against the computer: turn 1 her guardian
// steps back and the turn ends, turn 2 it steps back again and F6 saves
// (which ends her move). The program is closed and started again; the
// free-play screen's Continue replays the saved turns. Where the replay
// stops, the match must stand exactly where the first run stood after the
// same move: Session_ID, round, player, money and units.
TEST(HalvaneMatch, ASavedFreePlayMatchContinuesWhereItWasSaved)
{
    if (!CanPlay())
    {
        GTEST_SKIP() << "runs as the CTest entry 'match_saved': needs its display, the build folder, xdotool and python3";
    }
    const char* const name = "Anna Lee";
    std::string saved;
    std::string atSave;
    std::map<int, int> roundTwo;
    Program first("saved");
    // the data folder on a small disk of its own
    TestSupport::SmallDisk disk(first.root / "data", 96 << 20);
    {
        Program& m = first;
        m.errorsApart = true;
        ASSERT_TRUE(m.Start({ "-novideo" }));
        ASSERT_TRUE(m.WaitForWindow()) << m.Output();
        ASSERT_TRUE(StartFreePlay(m, name)) << m.Output();
        ASSERT_TRUE(m.ClickAndSettle(FreePlayStart));
        ASSERT_TRUE(AcceptTheStartAndTheMission(m)) << m.Output();

        // turn 1: the guardian one column back, waits; the turn ends, by
        // the in-game menu's save on a full disk where the disk can be
        // filled: it writes neither save file, the game's box says why
        // (stderr the same in one line), and play goes on
        ASSERT_TRUE(GuardianStepsBackAndWaits(m, 2)) << m.Output();
        if (!disk.Mounted())
        {
            m.Click(EndOfTurn);
        }
        else
        {
            const fs::path saves = m.root / "data/Halvane/profiles" / name / "save";
            const auto files = TestSupport::FilesBelow(saves);
            const size_t said = m.Errors().size();
            ASSERT_TRUE(m.Settle());
            disk.Fill(150 << 10);
            m.Key("Escape");
            ASSERT_TRUE(m.WaitForPanel(IngameSave, true, 180.0)) << "the in-game menu";
            m.Shot("ingame_menu");
            m.Click(IngameSave);
            ASSERT_TRUE(m.WaitForPanel(BoxCancelFace, true, 180.0)) << "the question";
            m.Click({ 421, 452 });
            const std::string line = "The match was not saved: the save '";
            ASSERT_TRUE(WaitUntil([&] { return m.Ended() || std::string::npos != m.Errors().find(line, said); }, 180.0))
                << m.Errors();
            ASSERT_TRUE(m.WaitForPanel(BoxOkAloneFace, true, 180.0));
            ASSERT_TRUE(m.Settle());
            disk.Unfill();
            m.Shot("save_refused", true);
            const std::string text = m.Errors().substr(said);
            EXPECT_EQ(0u, text.find(line)) << text;
            EXPECT_EQ(text.size() - 1, text.find('\n')) << "one line: " << text;
            EXPECT_NE(std::string::npos, text.find("/save/river_duel.db4' could not be written: " + disk.Reason() + "\n"))
                << text;
            // the game's box over the match, its text on its ground
            EXPECT_EQ(0x141a24, m.Pixel({ 222, 300 }));
            EXPECT_EQ(0x141a24, m.Pixel({ 801, 300 }));
            EXPECT_LT(m.Colours({ 230, 280 }, 560, 60)[0x141a24], 560 * 60) << "the box holds a text";
            EXPECT_TRUE(files == TestSupport::FilesBelow(saves)) << "a save file changed";
            const std::string withBox = m.Picture(m.window);
            m.Click(BoxOkAlone);
            ASSERT_TRUE(m.WaitForPictureChange(m.window, withBox));
        }
        ASSERT_TRUE(m.WaitForOutputWhileBusy(m.window, "END TURN 1 player 2", 1)) << m.Output();
        ASSERT_TRUE(m.WaitForOutputWhileBusy(m.window, "CLIENT 1 READY", 2)) << m.Output();
        ASSERT_TRUE(m.Settle());
        m.Shot("turn2");
        roundTwo = m.RoundCounter();
        ASSERT_FALSE(roundTwo.empty());

        // turn 2: one column further back, waits; F6 and the question's OK
        ASSERT_TRUE(m.ClickAndSettle(Middle));
        ASSERT_TRUE(m.ControlClick(PreviousColumn, MenuFace));
        m.Click(MenuWait);
        ASSERT_TRUE(m.WaitForOutput("COMPUTE COMMAND", 4)) << m.Output();
        ASSERT_TRUE(m.WaitForPanel(MenuFace, false, 180.0));
        ASSERT_TRUE(m.Settle());
        const std::string beforeSave = m.Picture(m.window);
        m.Key("F6");
        ASSERT_TRUE(m.WaitForPictureChange(m.window, beforeSave));
        m.Shot("save_question");
        m.Click({ 421, 452 });
        ASSERT_TRUE(m.WaitForOutput("MATCH turn over:", 3)) << m.Output();
        ASSERT_TRUE(m.WaitForOutput("END TURN 2 player 2")) << m.Output();
        atSave = NthLine(m.Output(), "MATCH turn over: ", 3);
        ASSERT_EQ(0, m.Close()) << m.Output();
        saved = ReadWholeFile(m.root / "data/Halvane/profiles" / name / "save/river_duel.hvs");
    }
    ASSERT_FALSE(saved.empty());
    HvSession savedMatch;
    ASSERT_EQ(0, savedMatch.Read(zString(saved.c_str()))) << saved.substr(0, 400);
    const std::string id = savedMatch.GetSessionId().Get();
    EXPECT_EQ(0u, atSave.find(id + " round 2 player 2; money ")) << atSave;
    EXPECT_EQ(2, savedMatch.GetNumTurns()) << Moves(savedMatch);

    // the free-play screen's Continue of the save, the program killed once
    // the match is kept: its continue pair is the saved match's
    {
        SCOPED_TRACE("a save's Continue");
        Program k("continue_killed");
        for (const char* folder : { "home", "data", "state" })
        {
            fs::copy(first.root / folder, k.root / folder,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
        // the pair of another match: a continue file that is not the save
        // (one the save's Continue would leave alone) and its database
        HvSession another = savedMatch;
        another.SetSessionId("7C3E9A10-2B4D-4F68-9E01-A5B6C7D8E9F0");
        std::ofstream(k.root / "data/Halvane/profiles" / name / "continue.hvs") << another.Write().Get();
        MarkDatabase(k.root / "data/Halvane/profiles" / name / "continue.db4", "kept_before");
        ASSERT_TRUE(k.Start({ "-novideo" }));
        ASSERT_TRUE(k.WaitForWindow()) << k.Output();
        ASSERT_TRUE(StartFreePlay(k, 0)) << k.Output();
        ASSERT_TRUE(k.ClickAndSettle({ 839, 498 }));
        k.Click({ 421, 452 });
        // the level first: a screen of the start may show at the panel's place
        ASSERT_TRUE(k.WaitForOutput("World: level")) << k.Output();
        ASSERT_TRUE(k.WaitForPanel({ 530, 478 }, true, 120.0));
        ASSERT_TRUE(k.CloseMessageBox({ 511, 472 }, { 530, 478 }));
        KilledOnceKept(k, name, id);
    }

    // started again on the same folders: the free-play screen's Continue
    Program m("continued");
    for (const char* folder : { "home", "data", "state" })
    {
        fs::copy(first.root / folder, m.root / folder,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    ASSERT_TRUE(m.Start({ "-novideo" }));
    ASSERT_TRUE(m.WaitForWindow()) << m.Output();
    ASSERT_TRUE(StartFreePlay(m, 0)) << m.Output();
    ASSERT_TRUE(m.ClickAndSettle({ 839, 498 }));
    m.Shot("continue_question");
    m.Click({ 421, 452 });
    ASSERT_TRUE(m.WaitForOutput("World: level")) << m.Output();
    // the mission statement; the replay follows its OK
    ASSERT_TRUE(m.WaitForPanel({ 530, 478 }, true, 120.0));
    ASSERT_TRUE(m.CloseMessageBox({ 511, 472 }, { 530, 478 }));
    ASSERT_TRUE(m.WaitForOutput("MATCH replayed: ")) << m.Output();
    m.Shot("replayed");
    EXPECT_EQ(atSave, NthLine(m.Output(), "MATCH replayed: ", 1));
    EXPECT_TRUE(WaitUntil([&] { return m.RoundCounter() == roundTwo; }, 180.0)) << "the counter shows round 2";
    EXPECT_EQ(std::string::npos, m.Output().find("no map could be read")) << m.Output();
    // and play goes on: the computer's turn 2, then hers
    ASSERT_TRUE(m.WaitForOutputWhileBusy(m.window, "CLIENT 1 READY", 1)) << m.Output();
    ASSERT_EQ(0, m.Close()) << m.Output();
    HvSession kept;
    ASSERT_EQ(0, kept.Read(zString(m.Kept(name).c_str())));
    EXPECT_EQ(id, kept.GetSessionId().Get());
    EXPECT_EQ(0u, Moves(kept).find(Moves(savedMatch))) << Moves(kept);

    // the same turns received as a remote match file named on the command
    // line: offered, loaded for her profile, replayed; the match kept on
    // closing is copied under its Session_ID in lower case, never under the
    // received file's name
    HvSession remote = savedMatch;
    remote.SetSessionType("Remote");
    remote.SetSessionId("5B1D7C2E-9A34-4E1F-8C07-2D6B3A9E4F10");
    const fs::path received = m.root / "turn_from_bob.hvs";
    std::ofstream(received) << remote.Write().Get();
    // the received match taken, the program killed once it is kept
    {
        SCOPED_TRACE("a received match");
        Program k("received_killed");
        for (const char* folder : { "home", "data", "state" })
        {
            fs::copy(m.root / folder, k.root / folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
        MarkDatabase(k.root / "data/Halvane/profiles" / name / "continue.db4", "kept_before");
        ASSERT_TRUE(k.Start({ "-novideo", received.string() }));
        ASSERT_TRUE(k.WaitForWindow()) << k.Output();
        ASSERT_TRUE(k.WaitForOutput("HvCommunicationManager::DroppedFile")) << k.Output();
        ASSERT_TRUE(k.Settle());
        ASSERT_TRUE(k.ClickAndSettle({ 421, 452 }));
        ASSERT_TRUE(StartFreePlay(k, 0, false)) << k.Output();
        ASSERT_TRUE(k.WaitForOutput("World: level")) << k.Output();
        ASSERT_TRUE(k.WaitForPanel({ 530, 478 }, true, 120.0));
        ASSERT_TRUE(k.CloseMessageBox({ 511, 472 }, { 530, 478 }));
        KilledOnceKept(k, name, "5B1D7C2E-9A34-4E1F-8C07-2D6B3A9E4F10");
    }
    Program r("received");
    for (const char* folder : { "home", "data", "state" })
    {
        fs::copy(m.root / folder, r.root / folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    ASSERT_TRUE(r.Start({ "-novideo", received.string() }));
    ASSERT_TRUE(r.WaitForWindow()) << r.Output();
    ASSERT_TRUE(r.WaitForOutput("HvCommunicationManager::DroppedFile")) << r.Output();
    ASSERT_TRUE(r.Settle());
    r.Shot("offered");
    ASSERT_TRUE(r.ClickAndSettle({ 421, 452 }));
    ASSERT_TRUE(StartFreePlay(r, 0, false)) << r.Output();
    ASSERT_TRUE(r.WaitForOutput("World: level")) << r.Output();
    ASSERT_TRUE(r.WaitForPanel({ 530, 478 }, true, 120.0));
    ASSERT_TRUE(r.CloseMessageBox({ 511, 472 }, { 530, 478 }));
    ASSERT_TRUE(r.WaitForOutput("MATCH replayed: ")) << r.Output();
    r.Shot("replayed");
    const std::string replayed = NthLine(r.Output(), "MATCH replayed: ", 1);
    EXPECT_EQ(atSave.substr(id.size()), replayed.substr(replayed.find(' '))) << replayed;
    EXPECT_EQ(0u, replayed.find("5B1D7C2E-9A34-4E1F-8C07-2D6B3A9E4F10 ")) << replayed;
    // the counter shows the file's round, not one more
    EXPECT_TRUE(WaitUntil([&] { return r.RoundCounter() == roundTwo; }, 180.0)) << "the counter shows round 2";
    const std::string keptReceived = r.Kept(name);
    EXPECT_NE(std::string::npos, keptReceived.find("SessionType=\"Remote\"")) << keptReceived.substr(0, 400);
    EXPECT_EQ(keptReceived,
              ReadWholeFile(r.root / "data/Halvane/multiplayer_sessions/5b1d7c2e-9a34-4e1f-8c07-2d6b3a9e4f10.hvs"));
    EXPECT_FALSE(fs::exists(r.root / "data/Halvane/multiplayer_sessions/turn_from_bob.hvs"));

    // player 2 is played here: the task bar lights his seat only; his turn
    // 2 ends and the match waits for the opponent's file, kept in the
    // profile, every button but the remote update dark
    ASSERT_TRUE(r.WaitForOutput("\nREADY")) << r.Output();
    ASSERT_TRUE(r.Settle());
    EXPECT_EQ("2", r.LitSeats()) << "the receiver's turn";
    EXPECT_TRUE(r.Lit(EndOfTurn) && r.Lit(NextUnit));
    r.Click(EndOfTurn);
    ASSERT_TRUE(r.WaitForOutput("END TURN 2 player 2")) << r.Output();
    HvSession waiting;
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::string moves = 0 == waiting.Read(zString(r.Kept(name).c_str())) ? Moves(waiting) : std::string();
            return 4 == std::count(moves.begin(), moves.end(), '\n');
        },
        180.0))
        << r.Kept(name).substr(0, 400);
    const std::string turnOver = NthLine(r.Output(), "MATCH turn over: ", 1);
    ASSERT_TRUE(r.Settle());
    r.Shot("waiting");
    EXPECT_EQ("", r.LitSeats()) << "waiting";
    EXPECT_FALSE(r.Lit(EndOfTurn) || r.Lit(NextUnit)) << "waiting";
    const std::map<int, int> waitingBar = r.TaskBar();
    const std::map<int, int> roundThree = r.RoundCounter();
    EXPECT_NE(roundTwo, roundThree) << "round 3";

    // another remote match dropped meanwhile is offered; Cancel brings the
    // head-up windows back while the opponent's turn is awaited
    HvSession other = remote;
    other.SetSessionId("9E2A41C7-3B5D-4F60-8A19-C4D7E2B0F35A");
    const fs::path otherFile = r.root / "another_match.hvs";
    std::ofstream(otherFile) << other.Write().Get();
    ASSERT_TRUE(r.DropFile(otherFile)) << r.Output();
    ASSERT_TRUE(r.WaitForOutput("HvCommunicationManager::DroppedFile", 2)) << r.Output();
    ASSERT_TRUE(r.WaitForPanel(BoxCancelFace, true, 180.0));
    r.Shot("offered_in_match", true);
    EXPECT_NE(waitingBar, r.TaskBar()) << "the offer hides the task bar";
    r.Click(BoxCancel);
    EXPECT_TRUE(WaitUntil([&] { return r.TaskBar() == waitingBar; }, 180.0)) << "Cancel shows the task bar again";
    EXPECT_TRUE(WaitUntil([&] { return r.RoundCounter() == roundThree; }, 180.0)) << "and the round counter";
    r.Shot("cancelled", true);

    // the window minimised (unmapped, as a window manager iconifies it)
    // while the turn is awaited: the game pauses; restored it goes on, and
    // no pause window waits for P. Losing the focus and taking it back does
    // the same.
    ASSERT_TRUE(r.Settle());
    const std::map<int, int> barInMatch = r.TaskBar();
    const std::string paused = "HvGameServer: the game is paused", goesOn = "HvGameServer: the game goes on";
    const int pauses = r.Count(paused), resumes = r.Count(goesOn);
    TestSupport::RunCommand("xdotool windowunmap --sync " + r.window);
    ASSERT_TRUE(r.WaitForOutput(paused, pauses + 1, 180.0)) << r.Output();
    r.Shot("minimised");
    TestSupport::RunCommand("xdotool windowmap --sync " + r.window);
    ASSERT_TRUE(r.WaitForOutput(goesOn, resumes + 1, 180.0)) << r.Output();
    ASSERT_TRUE(r.Settle());
    r.Shot("restored");
    EXPECT_EQ(barInMatch, r.TaskBar()) << "no pause window";
    TestSupport::RunCommand("xdotool windowfocus " + r.window);
    TestSupport::RunCommand("xdotool windowfocus $(xwininfo -root | awk '/Window id/ {print $4}')");
    ASSERT_TRUE(r.WaitForOutput(paused, pauses + 2, 180.0)) << r.Output();
    TestSupport::RunCommand("xdotool windowfocus " + r.window);
    ASSERT_TRUE(r.WaitForOutput(goesOn, resumes + 2, 180.0)) << r.Output();
    ASSERT_TRUE(r.Settle());
    EXPECT_EQ(barInMatch, r.TaskBar()) << "no pause window";

    // the opponent's turn 3 moves a unit from a far corner where he has
    // none: the file follows the kept match and stays within what the map
    // allows a move, but its move is refused while it is played; the player
    // reads why, stderr has its line, the kept match stays, and once
    // confirmed the match is left for the free-play screen
    HvSession bad = waiting;
    HvGameMove move;
    move.SetVersion(1);
    move.SetTurnNumber(3);
    move.SetPlayer(1);
    HvCommand noUnit, endOfMove;
    noUnit.Parse("C1P0287P0286");
    endOfMove.Parse("C9");
    move.AddCommand(noUnit);
    move.AddCommand(endOfMove);
    bad.AddMove(move);
    bad.SetCurrentPlayer(2);
    const fs::path badFile = r.root / "turn_3_from_bob.hvs";
    std::ofstream(badFile) << bad.Write().Get();
    const std::string keptBefore = r.Kept(name);
    ASSERT_TRUE(r.DropFile(badFile)) << r.Output();
    ASSERT_TRUE(r.WaitForOutput("the received turn cannot be played: command 1 of player 1 in turn 3")) << r.Output();
    ASSERT_TRUE(r.WaitForPanel(BoxOkAloneFace, true, 180.0));
    r.Shot("move_refused", true);
    EXPECT_EQ(keptBefore, r.Kept(name));
    for (int i = 0; i < 4 && !r.AtFreePlay(); i++)
    {
        r.Click(BoxOkAlone);
        WaitUntil([&] { return r.AtFreePlay(); }, 180.0);
    }
    ASSERT_TRUE(r.AtFreePlay()) << "the match is left for the free-play screen";
    ASSERT_TRUE(r.Settle());
    r.Shot("left_for_the_menus");
    EXPECT_EQ(keptBefore, r.Kept(name));

    // the same file dropped on the menus is offered; closing the window
    // while the question is shown ends the program, and the kept match is
    // still the same
    const int drops = r.Count("HvCommunicationManager::DroppedFile");
    const std::string menu = r.Picture(r.window);
    ASSERT_TRUE(r.DropFile(badFile)) << r.Output();
    ASSERT_TRUE(r.WaitForOutput("HvCommunicationManager::DroppedFile", drops + 1)) << r.Output();
    ASSERT_TRUE(r.WaitForPictureChange(r.window, menu, 180.0)) << "the question is shown";
    ASSERT_EQ(0, r.Close()) << r.Output();
    EXPECT_EQ(keptBefore, r.Kept(name));

    // started again on his folders, the player screen's Continue takes the
    // kept match up where it waits for the opponent; the opponent's next
    // file (his turn 3 passed) dropped on it is played and kept, and the
    // turn is his again
    HvSession next = waiting;
    HvGameMove pass;
    pass.SetVersion(1);
    pass.SetTurnNumber(3);
    pass.SetPlayer(1);
    pass.AddCommand(endOfMove);
    next.AddMove(pass);
    next.SetCurrentPlayer(2);
    Program c("continued_remote");
    for (const char* folder : { "home", "data", "state" })
    {
        fs::copy(r.root / folder, c.root / folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    const fs::path nextFile = c.root / "turn_3_passed_by_bob.hvs";
    std::ofstream(nextFile) << next.Write().Get();
    ASSERT_TRUE(c.Start({ "-novideo" }));
    ASSERT_TRUE(c.WaitForWindow()) << c.Output();
    ASSERT_TRUE(StartFreePlay(c, 0, false)) << c.Output();
    // the player screen's Continue
    c.Click({ 512, 230 });
    ASSERT_TRUE(c.WaitForOutput("World: level")) << c.Output();
    ASSERT_TRUE(c.WaitForPanel({ 530, 478 }, true, 120.0));
    ASSERT_TRUE(c.CloseMessageBox({ 511, 472 }, { 530, 478 }));
    ASSERT_TRUE(c.WaitForOutput("MATCH replayed: ")) << c.Output();
    ASSERT_TRUE(c.Settle());
    c.Shot("waiting_continued");
    EXPECT_EQ("", c.LitSeats()) << "waiting after Continue";
    EXPECT_FALSE(c.Lit(EndOfTurn) || c.Lit(NextUnit)) << "waiting after Continue";
    ASSERT_TRUE(c.DropFile(nextFile)) << c.Output();
    ASSERT_TRUE(c.WaitForOutput("END TURN 3 player 1")) << c.Output();
    const fs::path copy = c.root / "data/Halvane/multiplayer_sessions/5b1d7c2e-9a34-4e1f-8c07-2d6b3a9e4f10.hvs";
    HvSession played;
    EXPECT_TRUE(WaitUntil(
        [&] {
            return 0 == played.Read(zString(ReadWholeFile(copy).c_str())) && Moves(played) == Moves(next) &&
                   ReadWholeFile(copy) == c.Kept(name);
        },
        180.0))
        << Moves(played) << c.Output();
    ASSERT_TRUE(c.WaitForOutput("CLIENT 2 READY")) << c.Output();
    ASSERT_TRUE(c.Settle());
    c.Shot("played_continued");
    EXPECT_EQ("2", c.LitSeats()) << "his turn again";
    EXPECT_TRUE(c.Lit(EndOfTurn) && c.Lit(NextUnit)) << "his turn again";
    ASSERT_EQ(0, c.Close()) << c.Output();
}

//------------------------------------------------------------------------------
// A match against the computer left while the computer's move is played on
// the screen is kept as it stood before that move: once by closing the
// window, once by the in-game menu's Quit, which goes back to the free-play
// screen. Each time the kept match holds the player's ended move and not the
// computer's, the computer is to move, and the player screen's Continue takes
// the match up there: the computer moves again and its move is played.
TEST(HalvaneMatch, AMatchLeftWhileTheComputersMoveIsPlayedIsKeptWithoutIt)
{
    if (!CanPlay())
    {
        GTEST_SKIP() << "runs as the CTest entry 'match_menus': needs its display, the build folder, xdotool and python3";
    }
    const char* const name = "Tester";
    const std::string keptBefore = "the match is kept as it stood before it";
    auto keptWithoutTheAnswer = [&](Program& p) {
        HvSession kept;
        const std::string text = p.Kept(name);
        if (0 != kept.Read(zString(text.c_str())))
        {
            return std::string("no kept match: ") + text.substr(0, 200);
        }
        const std::string moves = Moves(kept);
        if (2 != kept.GetCurrentPlayer() || 0 != moves.find("1/1: 9\n") || std::string::npos != moves.find("/2:"))
        {
            return "player " + std::to_string(kept.GetCurrentPlayer()) + " to move after\n" + moves;
        }
        return std::string();
    };
    // started on the folders of the run before; the player screen's Continue
    // takes the kept match up and the computer's answer is taken again
    auto continueTheMatch = [&](Program& p, Program& before) {
        for (const char* folder : { "home", "data", "state" })
        {
            fs::copy(before.root / folder, p.root / folder,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
        if (!p.Start({ "-novideo" }) || !p.WaitForWindow() || !StartFreePlay(p, 0, false))
        {
            return false;
        }
        p.Click({ 512, 230 });
        if (!p.WaitForOutput("World: level") || !p.WaitForPanel({ 530, 478 }, true, 120.0) ||
            !p.CloseMessageBox({ 511, 472 }, { 530, 478 }) || !p.WaitForOutput("MATCH replayed: "))
        {
            return false;
        }
        p.Shot("replayed");
        return p.WaitForOutputWhileBusy(p.window, "END TURN 1 player 2", 1);
    };

    Program m("left_closed");
    ASSERT_TRUE(m.Start({ "-novideo" }));
    ASSERT_TRUE(m.WaitForWindow()) << m.Output();
    ASSERT_TRUE(StartFreePlay(m, name)) << m.Output();
    ASSERT_TRUE(m.ClickAndSettle(FreePlayStart));
    ASSERT_TRUE(AcceptTheStartAndTheMission(m)) << m.Output();
    ASSERT_TRUE(m.WaitForLook([&] { return m.Lit(EndOfTurn); })) << m.Output();
    m.Click(EndOfTurn);
    ASSERT_TRUE(m.WaitForOutputWhileBusy(m.window, "END TURN 1 player 2", 1)) << m.Output();
    m.Shot("computer_moves");
    ASSERT_EQ(0, m.Close()) << m.Output();
    ASSERT_NE(std::string::npos, m.Output().find(keptBefore)) << "left while the move was played\n" << m.Output();
    EXPECT_EQ("", keptWithoutTheAnswer(m));
    EXPECT_TRUE(fs::exists(m.root / "data/Halvane/profiles" / name / "continue.db4"));

    // taken up; left by the in-game menu's Quit while the move plays again
    Program q("left_quit");
    ASSERT_TRUE(continueTheMatch(q, m)) << q.Output();
    q.Key("Escape");
    ASSERT_TRUE(q.WaitForPanel({ 512, 525 }, true, 180.0)) << "the in-game menu";
    q.Shot("ingame_menu");
    q.Click({ 512, 525 });
    ASSERT_TRUE(q.WaitForPanel(BoxCancelFace, true, 180.0)) << "the question";
    q.Shot("really_quit");
    q.Click({ 421, 452 });
    ASSERT_TRUE(WaitUntil([&] { return q.AtFreePlay(); }, 120.0)) << q.Output();
    ASSERT_TRUE(q.Settle());
    q.Shot("left_for_free_play");
    ASSERT_NE(std::string::npos, q.Output().find(keptBefore)) << "left while the move was played\n" << q.Output();
    EXPECT_EQ("", keptWithoutTheAnswer(q));
    ASSERT_EQ(0, q.Close()) << q.Output();

    // taken up once more: the computer's move is played and the turn is the
    // player's; the match kept on closing holds that move (and the player's
    // move, which leaving ends)
    Program c("continued");
    ASSERT_TRUE(continueTheMatch(c, q)) << c.Output();
    ASSERT_TRUE(c.WaitForOutputWhileBusy(c.window, "CLIENT 1 READY", 1)) << c.Output();
    c.Shot("player_to_move", true);
    ASSERT_EQ(0, c.Close()) << c.Output();
    HvSession played;
    ASSERT_EQ(0, played.Read(zString(c.Kept(name).c_str())));
    EXPECT_EQ(0u, Moves(played).find("1/1: 9\n1/2:")) << Moves(played);
}
