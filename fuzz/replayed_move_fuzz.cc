//------------------------------------------------------------------------------
//  replayed_move_fuzz.cc
//
//  A move of the other player comes from outside: a received match file,
//  an opponent program's answer, a loaded match. Each input is the command
//  list of player 1's move on the 32 x 32 stock map as it starts (the
//  commands of a move text after its header). Whatever it holds, the gate
//  (what the rules let one move hold) refuses it before anything is
//  played, or the command manager plays it on the live map, each command
//  through the rules' checks, up to the first refused one. Either way:
//
//  - the commands checked are no more than the mover's units and bases may
//    have in one move (a fixed number each unit, each unit a base builds
//    and each cargo aboard, and one end command), so its playing time is
//    bounded by the map;
//  - no unit stands on two tiles, and every live unit is on its tile or
//    aboard a transporter;
//  - a move played through reports that it is finished;
//  - the level each input builds is left as the program leaves it: the
//    next input starts with the rows and value tables the level held as it
//    was first loaded, nothing of the last one kept.
//
//  Played instantly, as a replay plays every move but the last, both for a
//  recorded human move and for a computer player's move.
//------------------------------------------------------------------------------
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include "bench/benchmapworld.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/zkernelserver.h"
#include "framework/db2/valuetable.h"
#include "game/entities/hvbuilding.h"
#include "game/gamekernel/hvcargotable.h"
#include "game/gamekernel/hvcovermovetable.h"
#include "game/gamekernel/hvdamagetable.h"
#include "game/gamekernel/hvgamemove.h"
#include "game/gamekernel/hvoccupy_move_attack_table.h"
#include "game/managers/command/hvcommandcheck.h"
#include "game/managers/command/hvcommandmanager.h"
#include "game/managers/map/hvplayerstate.h"
#include "game/managers/session/hvruletablefiles.h"

namespace
{
struct Harness
{
    zKernelServer* kernel = 0;
    Bench::MapWorld* world = 0;
    Bench::TurnSession session;
    HvDamageTable damage;
    HvCargoTable cargo;
    HvCoverAndMoveTable cover;
    HvOccupyMoveAttackTable occupy;
    /// the instance rows and live value tables of the level as first loaded
    int levelRows = 0;
    int valueTables = 0;
};
Harness* H = 0;

void
Fail(const char* what, const std::string& detail)
{
    fprintf(stderr, "replayed_move_fuzz: %s: %s\n", what, detail.c_str());
    __builtin_trap();
}

/// the commands the player's units and bases may have in one move
int
CountBound(Managers::HvMapManager* map, int player)
{
    int actors = 0;
    for (int i = 0; i < map->GetNumTiles(); i++)
    {
        HvMapTile* t = map->GetTile(i);
        if (t->building.isvalid() && t->building->GetString(Game::HvBuilding::BuildingId) == "B" &&
            t->building->GetInt(HvMapBuilding::Owner) == player)
        {
            actors++;
        }
    }
    const Util::Array<Ptr<Game::HvUnit>>& units = map->GetPlayer(player).GetUnits();
    for (int i = 0; i < units.Size(); i++)
    {
        actors += units[i]->CarriesCargo() && units[i]->GetCargo() ? 2 : 1;
    }
    return HvCommandCheck::CommandsPerUnit * actors + 1;
}

/// each tile's unit and its marker state
std::string
Snapshot(Managers::HvMapManager* map)
{
    std::string s;
    for (int i = 0; i < map->GetNumTiles(); i++)
    {
        Game::HvUnit* u = map->GetUnitOnTile(i);
        s += u ? std::to_string((uintptr_t)u) + ":" + std::to_string(u->GetMarkerState()) + " " : std::string(". ");
    }
    return s;
}

/// every live unit of both players on exactly one tile, or aboard
void
CheckTiles(Managers::HvMapManager* map, const std::string& move)
{
    std::set<Game::HvUnit*> onTiles, aboard;
    for (int i = 0; i < map->GetNumTiles(); i++)
    {
        Game::HvUnit* u = map->GetUnitOnTile(i);
        if (!u)
        {
            continue;
        }
        if (!onTiles.insert(u).second)
        {
            Fail("a unit stands on two tiles", move);
        }
        if (u->CarriesCargo() && u->GetCargo())
        {
            aboard.insert(u->GetCargo());
        }
    }
    for (int p = 1; p <= 2; p++)
    {
        const Util::Array<Ptr<Game::HvUnit>>& units = map->GetPlayer(p).GetUnits();
        for (int i = 0; i < units.Size(); i++)
        {
            Game::HvUnit* u = units[i].get_unsafe();
            if (u->GetInt(HvMapUnit::UnitStructurePoints) > 0 && !onTiles.count(u) && !aboard.count(u))
            {
                Fail("a live unit is on no tile", move);
            }
        }
    }
}

/// the stock map as a match starts it, with the stock rule tables
bool
StartMap()
{
    Managers::HvMapManager* map = H->world->map.get_unsafe();
    if (!H->world->ReadStockMap())
    {
        return false;
    }
    const int rows = H->world->categories->GetNumInstances();
    const int tables = Db2::ValueTable::RTTI.GetNumInstances();
    if (rows != H->levelRows || tables != H->valueTables)
    {
        Fail("the level left is still held", std::to_string(rows) + " instance rows, " + std::to_string(tables) +
                                                  " value tables; as first loaded " + std::to_string(H->levelRows) + ", " +
                                                  std::to_string(H->valueTables));
    }
    map->SetUpPlayers();
    map->BuildLevel();
    map->CreateGridTiles();
    map->ResetGrid();
    map->SetCoverAndMoveTable(H->cover);
    return true;
}

void
Play(const HvGameMove& move, int clientType, const std::string& text)
{
    Managers::HvMapManager* map = H->world->map.get_unsafe();
    if (!StartMap())
    {
        Fail("set-up", "the stock map does not read");
    }
    H->session.clientType = clientType;
    H->session.currentPlayer = 1;
    H->session.turns.Clear();
    HvGameTurn turn;
    turn.SetTurnNumber(1);
    turn.AddMove(move);
    H->session.turns.Append(turn);
    Ptr<Managers::HvCommandManager> commands = Managers::HvCommandManager::Create();
    commands->SetCurrentPlayerState(&map->GetPlayer(1));
    commands->SetRuleTables(H->damage, H->cargo, H->occupy);
    const int bound = CountBound(map, 1);
    const std::string before = Snapshot(map);

    HvCommandQueue queue;
    queue.commands = move.GetCommands();
    queue.instant = true;
    // what the map gives the mover as the move begins
    int failing = -1;
    zString key;
    const HvCommandCheck::LiveMoverMap mover(map, 1, &H->occupy);
    const bool withinRules = HvCommandCheck::CheckMoveBound(queue.commands, false, failing, key, &mover);

    int finished = 0;
    static int* count = 0;
    count = &finished;
    commands->PlayClientMove([](bool) { (*count)++; }, queue);
    const bool refused = 21 == commands->GetState();
    // every command counts, end actions included
    const int checked = refused ? commands->GetCommandIndex() + 1 : queue.commands.Size();
    if (!withinRules && (!refused || Snapshot(map) != before))
    {
        Fail("a move beyond the rules was not refused before it was played", text);
    }
    if (withinRules)
    {
        if (checked > bound)
        {
            Fail("more commands were checked than the rules allow", text);
        }
        if (!refused && 1 != finished)
        {
            Fail("a move played through did not finish", text);
        }
    }
    CheckTiles(map, text);
    commands = 0;
}
} // namespace

// The world's attribute tables keep their string pointers in packed rows,
// at places not aligned to a pointer: LeakSanitizer must look there too.
extern "C" const char*
__lsan_default_options()
{
    return "use_unaligned=1";
}

extern "C" int
LLVMFuzzerInitialize(int*, char***)
{
    H = new Harness;
    H->kernel = new zKernelServer;
    zFileServer2* fs = zFileServer2::Instance();
    const std::string home = fs->ManglePath("home:data").Get();
    fs->SetAssign("data", (home + "/data").c_str());
    fs->SetAssign("export", home.c_str());
    H->world = new Bench::MapWorld("replayed_move_fuzz");
    H->levelRows = H->world->categories->GetNumInstances();
    H->valueTables = Db2::ValueTable::RTTI.GetNumInstances();
    std::atexit([] {
        delete H->world;
        delete H->kernel;
        delete H;
    });
    const char* tables = "home:data/data/tables/";
    if (0 != HvRuleTableFiles::ReadDamageTable(H->damage, "home:data/data/tables/db/set0/damage.xml") ||
        0 != HvRuleTableFiles::ReadCargoTable(H->cargo, zString(tables) + "cargo.xml") ||
        0 != HvRuleTableFiles::ReadCoverAndMoveTable(H->cover, zString(tables) + "cover_and_move.xml") ||
        0 != HvRuleTableFiles::ReadOccupyMoveAttackTable(H->occupy, zString(tables) + "occupy_move_and_attack.xml"))
    {
        Fail("set-up", "the stock rule tables do not read");
    }
    return 0;
}

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // a move text's commands; a move of the match file's bound at most
    if (size > 64 * 1024)
    {
        return 0;
    }
    const std::string text = "V01T0001P1 " + std::string((const char*)data, size);
    HvGameMove move;
    if (0 != move.Parse(text.c_str()))
    {
        return 0;
    }
    Play(move, 1, text.substr(0, 200));
    Play(move, 3, text.substr(0, 200));
    return 0;
}
