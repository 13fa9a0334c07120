/*
 * Builds a playable match in memory and surrounds the real command manager with doubles that
 * answer its questions and record its reports. A test fills in a MapSection; CommandFixture::Start
 * writes it into the stock map text, opens the world, builds the level and makes a new command
 * manager on it. The doubles keep their state in public fields, so a test sets answers before a
 * call and reads counters, flags and logs after it. The fixture moves game time through Frames,
 * and text caught from the console serves as the message of failed checks.
 */
#pragma once
//------------------------------------------------------------------------------
//  hvturnsfixture.h
//
//  A live map for the command tests: the bundled world databases, the real
//  category, factory and entity managers, the map manager with a level
//  built headless from the stock crossroads map's type tables and a map
//  section of the test's own (tiles, buildings, units, bases), terrain
//  costs of 1 on land and none on water, and the bundled locale table.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <array>
#include <regex>
#include <vector>
#include <string>
#include "foundation/io/console.h"
#include "foundation/io/consolehandler.h"
#include "foundation/util/random.h"
#include "framework/db2/dbserver.h"
#include "framework/game/server.h"
#include "framework/locale/localeserver.h"
#include "framework/managers/categorymanager.h"
#include "framework/managers/entitymanager.h"
#include "framework/managers/worldhooks.h"
#include "game/entities/hvbuilding.h"
#include "game/entities/hvterrain.h"
#include "game/entities/hvunit.h"
#include "game/managers/hvfactorymanager.h"
#include "framework/game/time/timesource.h"
#include "game/gamekernel/hvgameturn.h"
#include "game/managers/command/hvcommandmanager.h"
#include "game/managers/map/hvmapmanager.h"
#include "game/services/hvappservices.h"
#include "game/services/hvinterfaceservices.h"
#include "game/services/hvmatchservices.h"
#include "game/services/hvsessionservices.h"
#include "game/services/hvshellservices.h"
#include "game/services/hvsoundservices.h"
#include "game/services/hvturnservices.h"
#include "hvmatchworldfixture.h"
#include "support/testpaths.h"

namespace HvTurnsTest
{
/// a map section on the stock crossroads map's tables: every tile grass
/// ("GA") unless listed; lists as the map file writes them
struct MapSection
{
    int width = 10;
    int height = 10;
    // Keyed by tile index, counted from 0 to width * height - 1. Text looks up just these indices,
    // so an entry beyond them has no effect.
    std::map<int, std::string> tiles;
    std::string buildings;
    std::string units;
    std::string basis;

    // Swaps only the Map element and leaves the rest of the stock file, with its type tables, as
    // it is. The file is read again on each call.
    std::string Text() const
    {
        // A file that can't be opened is not reported here: the text stays empty, the pattern
        // finds nothing, and the caller gets an empty string.
        std::ifstream in(TestSupport::SourceDir() + "/data/maps/02_crossroads_1.xml", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string tileList;
        // Names are joined by a minus with none in front of the first. Width 3, height 1 and tiles
        // { 1: "RO" } give "GA-RO-GA".
        for (int i = 0; i < this->width * this->height; i++)
        {
            auto t = this->tiles.find(i);
            tileList += (i ? "-" : "") + (t == this->tiles.end() ? std::string("GA") : t->second);
        }
        // The section's strings go in as they are, without XML escaping, so they must not contain
        // quotes or angle brackets.
        const std::string map = "<Map MapDescription=\"test\" MapSize=\"" + std::to_string(this->width) + " " +
                                std::to_string(this->height) + "\" validated=\"true\" Tile=\"" + tileList +
                                "\" Building=\"" + this->buildings + "\" Unit=\"" + this->units + "\" Basis=\"" +
                                this->basis + "\"/>";
        // The pattern wants a self-closing element with no ">" inside its attributes. The
        // replacement is a regex format string, so a "$" in a section string would be read as a
        // reference to the match.
        return std::regex_replace(text, std::regex("<Map [^>]*/>"), map);
    }
};

// Gathers printed console text in one growing string. StartMap and PlayChosenMove append it to
// their failure messages, which then show what was printed on the way.
class Recorder : public IO::ConsoleHandler
{
public:
    void Print(const Util::String& s) override { this->text += s.AsCString(); }
    std::string text;
};

// Console recorder and locale last for the whole test, while worlds may be opened and closed
// several times in between.
class LiveMapFixture : public HvMatchWorldFixture
{
public:
    void SetUp() override
    {
        HvMatchWorldFixture::SetUp();
        this->console = new Recorder;
        IO::Console::Instance()->AttachHandler(this->console);
        const std::string source = TestSupport::SourceDir() + "/data";
        this->locale = Locale::LocaleServer::Create();
        this->locale->Open();
        this->locale->AddLocaleTable((source + "/data/tables/locale.xml").c_str(), "TextEn");
    }
    // Takes things down in the reverse order of SetUp. The world closes while the locale table and
    // the recorder still exist, so text looked up or printed during closing still has its place.
    void TearDown() override
    {
        this->StopMap();
        this->locale->Close();
        this->locale = 0;
        IO::Console::Instance()->RemoveHandler(this->console);
        this->console = 0;
        HvMatchWorldFixture::TearDown();
    }

    /// the servers and managers of a match and the level of the section
    void StartMap(const MapSection& section)
    {
        // A failing ASSERT returns from StartMap alone and not from its caller. A test that must
        // stop there has to check HasFatalFailure itself.
        ASSERT_TRUE(this->OpenWorld());
        ASSERT_TRUE(this->ReadMapText(section.Text(), 1)) << this->console->text;
        ASSERT_TRUE(this->BuildMap()) << this->console->text;
        Util::Array<HvTerrainCosts> costs;
        // Only these terrain names get a cost entry. A section that uses tiles of another terrain
        // needs its name added here.
        for (const char* name : { "Grass", "Road", "Forest", "Hills", "City", "Base", "Headquarters", "Water" })
        {
            HvTerrainCosts c;
            c.name = name;
            // The std::string makes this a comparison of text; two plain literals would compare
            // addresses. Water yields -1 for infantry and tanks, while helicopters get their 1
            // below on water too.
            const int cost = (std::string("Water") == name) ? -1 : 1;
            c.infantryCost = c.tankCost = cost;
            c.helicopterCost = 1;
            c.repair = 20;
            costs.Append(c);
        }
        this->map->SetTerrainCosts(costs);
    }
    // Runs before the first map is opened and more than once during teardown, so CloseWorld has to
    // accept being called with no world open.
    void StopMap() { this->CloseWorld(); }

    Game::HvUnit* Unit(int tile) const { return this->map->GetUnitOnTile(tile); }
    Game::HvBuilding* Building(int tile) const
    {
        // Gives 0 both for a tile that does not exist and for one without a building. The pointer
        // is borrowed from the tile's reference, so don't keep it past StopMap.
        HvMapTile* t = this->map->GetTile(tile);
        return (t && t->building.isvalid()) ? t->building.get_unsafe() : 0;
    }
    /// every tile's unit letter ("-1" for none), for comparing tile tables
    std::string TileTable() const
    {
        // An empty tile adds a dot: four tiles with unit A on the second read ".A..". Ids are
        // joined without a separator, so a position in the string equals the tile index only while
        // ids have one letter.
        std::string s;
        for (int i = 0; i < this->map->GetNumTiles(); i++)
        {
            HvMapTile* t = this->map->GetTile(i);
            s += t->unit.isvalid() ? std::string(t->unit->GetString(HvMapUnit::UnitId).Get()) : std::string(".");
        }
        return s;
    }
    std::string Text(const char* key) { return this->locale->GetLocaleText(key).Get(); }

    Ptr<Recorder> console;
    Ptr<Locale::LocaleServer> locale;
};

//------------------------------------------------------------------------------
/// the session manager as the command manager sees it: the match's clients,
/// current player and turn list; what it is told is written down
class FakeSession : public HvSessionServices, public HvTurnServices
{
public:
    int GetTurnState() const override { return 5; }
    bool IsThinkingWindowOpened() const override { return false; }
    zString GetSessionType() const override { return this->sessionType; }
    int GetCurrentPlayer() const override { return this->currentPlayer; }
    // Player numbers start at 1 but clientTypes at 0: the list holds player 1 with clientTypes[0]
    // and player 2 with clientTypes[1].
    Util::Array<ClientSetup> GetClientSetups() const override
    {
        Util::Array<ClientSetup> list;
        for (int i = 0; i < 2; i++)
        {
            ClientSetup c;
            c.playerNumber = i + 1;
            c.clientType = this->clientTypes[i];
            list.Append(c);
        }
        return list;
    }
    void HoldTurnMachine() override {}
    void ResumeTurnMachine() override {}
    void AppendCommand(const HvCommand& c) override
    {
        // Commands of type -1 are dropped, so the size of the list counts only commands with
        // another type.
        if (-1 != c.GetType())
        {
            this->appended.Append(c);
        }
    }

    // Walks back to the latest turn that has a move and returns the number stored in its last
    // move. With a move in turn 1 and an empty turn 2 the answer is 1; with no move at all it is
    // -1.
    int GetLastMoveTurn() override
    {
        for (int i = this->turns.Size() - 1; i >= 0; i--)
        {
            if (this->turns[i].GetNumMoves() > 0)
            {
                return this->turns[i].GetMoves().Back().GetTurnNumber();
            }
        }
        return -1;
    }
    const Util::Array<HvGameTurn>& GetTurnList() const override { return this->turns; }
    void SetRound(int round) override
    {
        this->rounds.push_back(round);
        // Kept next to the round so a test can tell nested calls from repeated ones: recursion
        // from round to round shifts the frame address each time, a plain loop does not.
        this->stackDepths.push_back((uintptr_t)__builtin_frame_address(0));
    }
    void SwitchPlayer() override { this->currentPlayer = 1 == this->currentPlayer ? 2 : 1; }
    void OnMoveDone() override { this->movesDone++; }
    void WaitForRemoteTurn() override { this->remoteWaits++; }
    void StopTurnMachine() override { this->stopped = true; }
    void FinishTurnMachine() override { this->finished = true; }
    // Takes player 1 or 2; there is no range check, and 0 would read in front of the array.
    zString GetPlayerName(int player) const override { return this->names[player - 1]; }

    /// a new match: local players, player 1 to move, no turns
    void Clear()
    {
        // The player names are not reset, so a test that changes them carries the change into its
        // next match.
        this->sessionType = "Freeplay";
        this->currentPlayer = 1;
        this->clientTypes[0] = this->clientTypes[1] = 1;
        this->turns.Clear();
        this->appended.Clear();
        this->rounds.clear();
        this->stackDepths.clear();
        this->movesDone = this->remoteWaits = 0;
        this->stopped = this->finished = false;
    }
    /// a move of the player in the turn: commands of type, from, to
    void AddMove(int turn, int player, std::initializer_list<std::array<int, 3>> commands)
    {
        // Fills gaps so that turn n always sits at index n - 1. AddMove(3, ...) on an empty list
        // creates turns 1, 2 and 3 and puts the move into the last one, leaving two turns without
        // moves.
        while (this->turns.Size() < turn)
        {
            HvGameTurn t;
            t.SetTurnNumber(this->turns.Size() + 1);
            this->turns.Append(t);
        }
        HvGameMove m;
        m.SetTurnNumber(turn);
        m.SetPlayer(player);
        for (const std::array<int, 3>& c : commands)
        {
            HvCommand command;
            // The last two arguments are the same fillers as in CommandFixture::Queue, so equal
            // triples give equal commands in the turn list and in a queue.
            command.Set(c[0], c[1], c[2], -1, "NONE");
            m.AddCommand(command);
        }
        this->turns[turn - 1].AddMove(m);
    }

    zString sessionType = "Freeplay";
    int currentPlayer = 1;
    int clientTypes[2] = { 1, 1 };
    zString names[2] = { "Ann", "Bob" };
    Util::Array<HvGameTurn> turns;
    Util::Array<HvCommand> appended;
    std::vector<int> rounds;
    /// the frame address of each SetRound call
    std::vector<uintptr_t> stackDepths;
    int movesDone = 0;
    int remoteWaits = 0;
    bool stopped = false;
    bool finished = false;
};

/// the in-game windows: the message box and what the task bar is told
class FakeWindows : public HvInterfaceServices
{
public:
    void SetHeadquartersBlinking(bool, int) override {}
    bool HasTaskBar() const override { return true; }
    void SetTaskBarMoney(int, int) override {}
    // The box is answered at once: the text is kept and the next GetMessageBoxAnswer returns 0, so
    // nobody has to press a button.
    void ShowOkMessageBox(const zString& text) override
    {
        this->boxes.push_back(text.Get());
        this->answer = 0;
    }
    int GetMessageBoxAnswer() const override { return this->answer; }
    void SetTaskBarWaiting(bool waiting) override { this->waiting = waiting; }
    void ShowWaitRemotePlayer(bool on) override { this->waitShown = on; }
    bool IsWaitRemoteShown() const override { return this->waitShown; }
    void ShowDebriefing(bool won) override
    {
        this->ends.push_back(won ? "debriefing won" : "debriefing lost");
        // Stays true from here on; a test that needs a second match end clears it itself.
        this->debriefing = true;
    }
    bool IsDebriefingShown() const override { return this->debriefing; }
    void ShowEvaluation(int winner) override { this->ends.push_back("evaluation " + std::to_string(winner)); }
    std::vector<std::string> boxes;
    /// the match-end windows in their order
    std::vector<std::string> ends;
    int answer = 0;
    bool waiting = false;
    bool waitShown = false;
    bool debriefing = false;
};

// Play and stop share one log in call order, with the number before the name, as in "play 2
// click". Pauses and the calls for all sounds leave no entry. IsPlaying is false throughout, so
// code waiting for a sound to end can go on.
class FakeSounds : public HvSoundServices
{
public:
    void PlaySound(const zString& n, int c) override { this->log.push_back("play " + std::to_string(c) + " " + n.Get()); }
    void StopSound(const zString& n, int c) override { this->log.push_back("stop " + std::to_string(c) + " " + n.Get()); }
    bool IsPlaying(const zString&, int) const override { return false; }
    void PauseSound(const zString&, int, bool) override {}
    void StopAllEffects() override {}
    void PauseAllSounds() override {}
    void ResumeAllSounds() override {}
    std::vector<std::string> log;
};

class FakeShell : public HvShellServices
{
public:
    int GetTurnNumber(bool) const override { return this->turnNumber; }
    int GetOccupationPoints(const zString&) const override { return -1; }
    // The statistics belong to this object and pile up over the whole test unless the test resets
    // them.
    HvMatchStatistics* GetMatchStatistics() override { return &this->stats; }
    zString GetCurrentChapter() const override { return this->chapter; }
    // The limit applies to the current chapter alone; any other name gets 0.
    int GetChapterRoundLimit(const zString& c) const override { return c == this->chapter ? this->limit : 0; }
    void TakeChapterResult(int winner) override { this->ends.push_back("chapter result " + std::to_string(winner)); }
    void EvaluateMatch(int winner) override { this->ends.push_back("evaluate " + std::to_string(winner)); }
    HvMatchStatistics stats;
    std::vector<std::string> ends;
    zString chapter;
    int limit = 0;
    /// the match's turn, as the session manager counts it
    int turnNumber = 1;
};

// Apart from the game mode, everything here is a constant. Player names are empty, so a name that
// turns up in a checked text came from FakeSession.
class FakeMatch : public HvMatchServices
{
public:
    zString GetSessionType() const override { return ""; }
    zString GetSessionId() const override { return "S"; }
    zString GetReceivedMatchName() const override { return ""; }
    void SetCurrentPlayer(int) override {}
    bool SaveMatch(const zString&) override { return false; }
    bool IsShowLastEventsRequested() const override { return false; }
    void ClearShowLastEvents() override {}
    void RestoreTurnState() override {}
    int GetGameMode() const override { return this->mode; }
    zString GetProfileName() const override { return "default"; }
    zString GetUserProfileName() const override { return "default"; }
    zString GetPlayerName(int) const override { return ""; }
    zString GetFreeplayMapName() const override { return ""; }
    zString GetCampaignMapName() const override { return ""; }
    int mode = FreePlay;
};

class FakeApp : public HvAppServices
{
public:
    bool IsGamePaused() const override { return false; }
    void RequestGamePause(bool) override {}
    void RequestPauseForDialoges(bool) override {}
    zString GetStateName() const override { return "Game"; }
    int GetGamePhase() const override { return 3; }
    bool IsEnglish() const override { return true; }
    void EndMatchOpening() override {}
    void ReturnToMainScreen() override { this->mainScreen++; }
    int mainScreen = 0;
};

/// the live map with the real command manager and stand-ins around it
class CommandFixture : public LiveMapFixture
{
public:
    void SetUp() override
    {
        LiveMapFixture::SetUp();
        this->clock = Game::GameTimeSource::Create();
        // Activated by hand, as nothing else in this fixture does it.
        this->clock->OnActivate();
    }
    void TearDown() override
    {
        // The command manager goes before the map because it was handed a pointer into the map's
        // player data, which would dangle if the world closed first.
        this->commands = 0;
        this->StopMap();
        this->clock = 0;
        LiveMapFixture::TearDown();
    }
    /// the map and a command manager that knows the players' bookkeeping
    void Start(const MapSection& section)
    {
        // Same order as in TearDown, so a test may call Start again with another section. The
        // doubles keep what they recorded; session.Clear() is a separate step.
        this->commands = 0;
        this->StopMap();
        this->StartMap(section);
        this->commands = Managers::HvCommandManager::Create();
        this->commands->SetCurrentPlayerState(&this->map->GetPlayer(1));
    }
    /// frames with a quarter second and a bit of game time each
    void Frames(int n)
    {
        for (int i = 0; i < n; i++)
        {
            // The argument is a step, not a point in time: ten frames move the clock by 3 seconds.
            // It comes first so that OnFrame sees the new time.
            this->clock->UpdateTime(0.3);
            this->commands->OnFrame();
        }
    }
    /// each unit on the tile table with its own letter and owner
    std::string TileTableFaults() const
    {
        // The tile keeps its own copy of its unit's owner and letter, and both must match the
        // unit. " 2:A@14" means that tile 14 says owner 2, letter A, while its unit says something
        // else. An empty string means no mismatch; tiles without a unit are passed over.
        std::string faults;
        for (int i = 0; i < this->map->GetNumTiles(); i++)
        {
            HvMapTile* t = this->map->GetTile(i);
            if (t->unit.isvalid() && (t->unitOwner != t->unit->GetInt(HvMapUnit::Owner) ||
                                      !(t->unitName == t->unit->GetString(HvMapUnit::UnitId))))
            {
                faults += " " + std::to_string(t->unitOwner) + ":" + t->unitName.Get() + "@" + std::to_string(i);
            }
        }
        return faults;
    }
    /// plays a move a client chose as the session hands it over: it must
    /// play through with no refusal and no box, each unit on the tile
    /// table under its own letter and owner
    void PlayChosenMove(const HvGameMove& move, const std::string& label, const std::string& moveText)
    {
        // Static because the callback captures nothing and can't reach a local variable. It is
        // reset on each call, so the count covers this move only.
        static int finished;
        finished = 0;
        HvCommandQueue queue;
        queue.commands = move.GetCommands();
        // No frame runs between the call and the checks, so an instant queue must be finished when
        // PlayClientMove returns.
        queue.instant = true;
        this->commands->PlayClientMove([](bool) { finished++; }, queue);
        // Exactly one call is wanted: 0 means the move got stuck, 2 that its end was reported
        // twice.
        EXPECT_EQ(1, finished) << label << ": " << moveText << "\n" << this->console->text;
        EXPECT_NE(21, this->commands->GetState()) << label << ": " << moveText;
        // The list is not emptied here, so a box left over from an earlier step fails this check
        // too.
        EXPECT_TRUE(this->windows.boxes.empty()) << label << ": " << moveText << "\n"
                                                 << (this->windows.boxes.empty() ? "" : this->windows.boxes[0]);
        EXPECT_EQ("", this->TileTableFaults()) << label << ": " << moveText;
    }
    static HvCommandQueue Queue(std::initializer_list<std::array<int, 3>> list, bool instant)
    {
        HvCommandQueue q;
        for (const std::array<int, 3>& c : list)
        {
            HvCommand command;
            command.Set(c[0], c[1], c[2], -1, "NONE");
            q.commands.Append(command);
        }
        q.instant = instant;
        return q;
    }

    // As members, the doubles are built before SetUp and destroyed after TearDown, so they outlive
    // each command manager.
    FakeSession session;
    FakeWindows windows;
    FakeSounds sounds;
    FakeShell shell;
    FakeMatch match;
    FakeApp app;
    Ptr<Game::GameTimeSource> clock;
    Ptr<Managers::HvCommandManager> commands;
};
} // namespace HvTurnsTest
