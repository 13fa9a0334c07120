//------------------------------------------------------------------------------
//  One move of the built-in computer opponent on the 32x32 bundled map, in
//  a mid-game position with at least 30 units a side and a few rounds of
//  history to replay; and whole matches (from 60 units a side, and on the
//  bundled maps as they ship), timed move by move per opponent.
//------------------------------------------------------------------------------
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <algorithm>
#include <vector>
#include "game/clients/ai/ai_berlin/hvaiclient_berlin.h"
#include "game/clients/ai/hvsectormap.h"
#include "game/clients/hvaiclient.h"
#include "game/gamekernel/hvgameturn.h"
#include "game/gamekernel/hvunittype.h"
#include "tests/game/hvcrowdedmatch.h"
#include "tests/support/coreserver.h"

using namespace BundledMatch;

namespace
{
/// play some rounds, both sides the built-in opponent
void
Play(HvSession& session, int moves)
{
    Client::HvAiClient clients[2];
    clients[0].SetPlayer(1);
    clients[1].SetPlayer(2);
    for (int n = 0; n < moves; n++)
    {
        Client::HvAiClient& c = clients[n % 2];
        c.ReadSession(session.Write());
        while (!c.ComputeMove(zString()))
        {
        }
        session.Read(c.WriteSession());
        if (session.IsTurnComplete())
        {
            HvGameTurn t;
            t.SetTurnNumber(session.GetNumTurns() + 1);
            session.GetTurns().Append(t);
        }
    }
}

/// great plains with `perSide` units a side; false (and the benchmark
/// skipped) when the map or the rules did not read
bool
CrowdedStart(benchmark::State& state, HvSession& session, int perSide)
{
    if (!MakeSession(session, "05_great_plains_1.xml", 3, 3))
    {
        state.SkipWithError("map or rules not found (run from the repository root)");
        TestSupport::ReleaseCoreServer();
        return false;
    }
    Reinforce(session, perSide);
    return true;
}

void
BM_ComputerMoveGreatPlains(benchmark::State& state)
{
    TestSupport::OpenCoreServer();
    HvSession session;
    if (!CrowdedStart(state, session, 34)) return;
    Play(session, 6);
    zString text = session.Write();

    // the position the move starts from
    HvSectorMap probe;
    probe.player = probe.model.ownPlayer = 1;
    probe.ReplayHistory(session);
    state.counters["own_units"] = probe.model.GetUnits(1, 0, 0).Size();
    state.counters["other_units"] = probe.model.GetUnits(2, 0, 0).Size();

    int commands = 0;
    for (auto _ : state)
    {
        Client::HvAiClient client;
        client.SetPlayer(1);
        client.ReadSession(text);
        while (!client.ComputeMove(zString()))
        {
        }
        commands = client.GetCurrentMove().GetNumCommands();
    }
    state.counters["commands"] = commands;
    TestSupport::ReleaseCoreServer();
}
BENCHMARK(BM_ComputerMoveGreatPlains)->Unit(benchmark::kMillisecond);

/// the same position, split: the replay alone and the planning alone
void
BM_ComputerMoveParts(benchmark::State& state)
{
    TestSupport::OpenCoreServer();
    HvSession session;
    if (!CrowdedStart(state, session, 34)) return;
    Play(session, 6);
    for (auto _ : state)
    {
        HvSectorMap map;
        map.player = map.model.ownPlayer = 1;
        map.ReplayHistory(session);
        if (1 == state.range(0))
        {
            HvGameMove move;
            move.SetTurnNumber(session.GetNumTurns());
            move.SetPlayer(1);
            map.ComputeMove(move, 1);
        }
    }
    TestSupport::ReleaseCoreServer();
}
BENCHMARK(BM_ComputerMoveParts)->ArgName("plan")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

/// the p-quantile of sorted times, nearest rank
double
Quantile(const std::vector<double>& sorted, double p)
{
    if (sorted.empty()) return 0;
    size_t rank = (size_t)(p * (double)sorted.size() + 0.999999);
    return sorted[std::min(sorted.size(), std::max<size_t>(rank, 1)) - 1];
}

/// Plays a whole match from `start`: the built-in opponent on both sides
/// (alt 0), or the alternative one as player `alt` against the built-in
/// one. Reports median, 95th percentile and slowest move in milliseconds,
/// per opponent. With HALVANE_BENCH_REPEAT=n the match is played n times
/// and each move counts with its least time, so that other work on a busy
/// machine counts less; with HALVANE_BENCH_SLOW_MS set, every move slower
/// than that is printed.
void
WholeMatch(benchmark::State& state, const HvSession& start, int alt)
{
    const char* slowText = getenv("HALVANE_BENCH_SLOW_MS");
    const double slow = slowText ? atof(slowText) : -1.0;
    const char* repeatText = getenv("HALVANE_BENCH_REPEAT");
    const int repeat = std::max(1, repeatText ? atoi(repeatText) : 1);
    // per move: its least time and whether it is the alternative opponent's
    std::vector<double> least;
    std::vector<int> byAlt;
    std::vector<std::string> what;
    int moves = 0;
    for (auto _ : state)
    {
        for (int r = 0; r < repeat; r++)
        {
            Client::HvAiClient builtIn[2];
            Client::HvAiClient_Berlin alternative;
            Client::HvGameClient* clients[2] = { &builtIn[0], &builtIn[1] };
            builtIn[0].SetPlayer(1);
            builtIn[1].SetPlayer(2);
            if (alt)
            {
                alternative.SetPlayer(alt);
                clients[alt - 1] = &alternative;
            }
            HvSession session = start;
            moves = PlayWholeMatch(session, clients, 100, [&](const PlayedMove& m) {
                const double ms = m.seconds * 1000.0;
                if ((size_t)m.index >= least.size())
                {
                    least.push_back(ms);
                    byAlt.push_back(alt == m.player ? 1 : 0);
                    char line[96];
                    snprintf(line, sizeof(line), "move %d player %d (%s), %d commands", m.index, m.player,
                             alt == m.player ? "alt" : "builtin", m.move.GetNumCommands());
                    what.push_back(line);
                }
                least[m.index] = std::min(least[m.index], ms);
            });
        }
    }
    std::vector<double> times[2];
    for (size_t i = 0; i < least.size(); i++)
    {
        times[byAlt[i]].push_back(least[i]);
        if (slow >= 0 && least[i] > slow)
        {
            printf("  %s: %.1f ms\n", what[i].c_str(), least[i]);
        }
    }
    state.counters["moves"] = moves;
    const char* names[2] = { "builtin", "alt" };
    for (int k = 0; k < 2; k++)
    {
        if (times[k].empty()) continue;
        std::sort(times[k].begin(), times[k].end());
        state.counters[std::string(names[k]) + "_median_ms"] = Quantile(times[k], 0.5);
        state.counters[std::string(names[k]) + "_p95_ms"] = Quantile(times[k], 0.95);
        state.counters[std::string(names[k]) + "_max_ms"] = times[k].back();
    }
}

/// A whole match on great plains from 60 units a side (see WholeMatch)
void
BM_WholeCrowdedMatch(benchmark::State& state)
{
    TestSupport::OpenCoreServer();
    HvSession start;
    if (CrowdedStart(state, start, 60))
    {
        WholeMatch(state, start, (int)state.range(0));
        TestSupport::ReleaseCoreServer();
    }
}
BENCHMARK(BM_WholeCrowdedMatch)->ArgName("alt")->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond);

/// One move of the alternative opponent in the 60-a-side great-plains
/// match, as player `alt`: the match is played (untimed) up to the move
/// numbered `move`, which is then timed alone, again and again.
void
BM_CrowdedAlternativeMove(benchmark::State& state)
{
    TestSupport::OpenCoreServer();
    HvSession session;
    if (!CrowdedStart(state, session, 60)) return;
    const int alt = (int)state.range(0);
    const int index = (int)state.range(1);
    {
        Client::HvAiClient builtIn[2];
        Client::HvAiClient_Berlin alternative;
        Client::HvGameClient* clients[2] = { &builtIn[0], &builtIn[1] };
        builtIn[0].SetPlayer(1);
        builtIn[1].SetPlayer(2);
        alternative.SetPlayer(alt);
        clients[alt - 1] = &alternative;
        if (PlayWholeMatch(session, clients, 100, [](const PlayedMove&) {}, index) != index || index % 2 != alt - 1)
        {
            state.SkipWithError("the match ends before that move, or it is not the alternative opponent's");
            TestSupport::ReleaseCoreServer();
            return;
        }
    }
    const zString text = session.Write();
    int commands = 0;
    for (auto _ : state)
    {
        Client::HvAiClient_Berlin client;
        client.SetPlayer(alt);
        client.ReadSession(text);
        while (!client.ComputeMove(zString()))
        {
        }
        commands = client.GetCurrentMove().GetNumCommands();
    }
    state.counters["commands"] = commands;
    TestSupport::ReleaseCoreServer();
}
BENCHMARK(BM_CrowdedAlternativeMove)
    ->ArgNames({ "alt", "move" })
    ->Args({ 1, 8 })->Args({ 1, 10 })->Args({ 1, 12 })->Args({ 1, 14 })->Args({ 1, 28 })->Args({ 2, 43 })
    ->Repetitions(5)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->Unit(benchmark::kMillisecond);

/// A whole match on the bundled map numbered `map` as it ships (see WholeMatch)
void
BM_WholeBundledMatch(benchmark::State& state)
{
    TestSupport::OpenCoreServer();
    const std::vector<std::string> files = MapFiles();
    const size_t index = (size_t)state.range(0) - 1;
    HvSession start;
    if (index >= files.size() || !MakeSession(start, files[index], 3, 3))
    {
        state.SkipWithError("map or rules not found (run from the repository root)");
    }
    else
    {
        WholeMatch(state, start, (int)state.range(1));
    }
    TestSupport::ReleaseCoreServer();
}
BENCHMARK(BM_WholeBundledMatch)
    ->ArgNames({ "map", "alt" })
    ->ArgsProduct({ { 1, 2, 3, 4, 5 }, { 0, 1, 2 } })
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
/// the session's map made `factor` times as wide and high: the terrain
/// repeated, the neutral buildings in every copy, the sides' buildings,
/// units and production only in the first copy, so that only the tiles grow
void
Enlarge(HvSession& session, int factor)
{
    HvMap& map = session.GetMap();
    const int w = map.width, h = map.height, W = w * factor;
    Util::Array<zString> tiles = map.tile.Tokenize("-");
    zString tile;
    for (int r = 0; r < h * factor; r++)
    {
        for (int c = 0; c < W; c++)
        {
            if (!tile.IsEmpty()) tile.Append("-");
            tile.Append(tiles[(r % h) * w + c % w]);
        }
    }
    auto moved = [&](int position, int qx, int qy) { return (position / w + qy * h) * W + position % w + qx * w; };
    // "<position><letter><owner>" lists, copied into every copy when neutral
    auto spread = [&](const zString& text, bool copies) {
        zString out;
        Util::Array<zString> tokens = text.Tokenize("-");
        for (int i = 0; i < tokens.Size(); i++)
        {
            const zString& t = tokens[i];
            int len = t.Length();
            int position = atoi(t.Get());
            bool neutral = copies && '0' == t[len - 1];
            for (int q = 0; q < (neutral ? factor * factor : 1); q++)
            {
                zString entry;
                entry.Format("%s%d%c%c", out.IsEmpty() ? "" : "-", moved(position, q % factor, q / factor), t[len - 2],
                             t[len - 1]);
                out.Append(entry);
            }
        }
        return out;
    };
    zString basis;
    Util::Array<zString> entries = map.basis.Tokenize("-");
    for (int i = 0; i < entries.Size(); i++)
    {
        const char* star = strchr(entries[i].Get(), '*');
        if (0 == star) continue;
        zString entry;
        entry.Format("%s%d%s", basis.IsEmpty() ? "" : "-", moved(atoi(entries[i].Get()), 0, 0), star);
        basis.Append(entry);
    }
    map.tile = tile;
    map.building = spread(map.building, true);
    map.unit = spread(map.unit, false);
    map.basis = basis;
    map.width = map.height = W;
}

/// The first move of player 1 from the start as tiles and units grow:
/// great plains with `units` a side, enlarged to `size` tiles a row.
/// The built-in opponent replays and plans on its sector map directly (the
/// map text holds at most 32x32 tiles); the alternative one (alt 1, 32x32
/// only) through its client.
void
BM_MoveGrowth(benchmark::State& state)
{
    TestSupport::OpenCoreServer();
    HvSession session;
    if (!CrowdedStart(state, session, (int)state.range(1))) return;
    if (state.range(0) > 32) Enlarge(session, (int)state.range(0) / 32);
    const bool alt = 1 == state.range(2);
    const zString text = alt ? session.Write() : zString();
    int commands = 0;
    for (auto _ : state)
    {
        if (alt)
        {
            Client::HvAiClient_Berlin client;
            client.SetPlayer(1);
            client.ReadSession(text);
            while (!client.ComputeMove(zString()))
            {
            }
            commands = client.GetCurrentMove().GetNumCommands();
            continue;
        }
        HvGameMove move;
        move.SetTurnNumber(session.GetNumTurns());
        move.SetPlayer(1);
        HvSectorMap map;
        map.player = map.model.ownPlayer = 1;
        map.ReplayHistory(session);
        map.ComputeMove(move, 1);
        commands = move.GetNumCommands();
    }
    state.counters["commands"] = commands;
    TestSupport::ReleaseCoreServer();
}
BENCHMARK(BM_MoveGrowth)
    ->ArgNames({ "size", "units", "alt" })
    ->Args({ 32, 20, 0 })->Args({ 32, 40, 0 })->Args({ 32, 60, 0 })
    ->Args({ 64, 20, 0 })->Args({ 64, 40, 0 })->Args({ 64, 60, 0 })
    ->Args({ 32, 20, 1 })->Args({ 32, 40, 1 })->Args({ 32, 60, 1 })
    ->Unit(benchmark::kMillisecond);
} // namespace
