//------------------------------------------------------------------------------
//  One move of the built-in computer opponent on the 32x32 bundled map, in
//  a mid-game position with at least 30 units a side and a few rounds of
//  history to replay.
//------------------------------------------------------------------------------
#include <benchmark/benchmark.h>
#include <vector>
#include "game/clients/ai/hvsectormap.h"
#include "game/clients/hvaiclient.h"
#include "game/gamekernel/hvgameturn.h"
#include "game/gamekernel/hvunittype.h"
#include "tests/game/hvbundledmatch.h"
#include "tests/support/coreserver.h"

using namespace BundledMatch;

namespace
{
/// add units around each side's headquarters until a side has `perSide`
void
Reinforce(HvSession& session, int perSide)
{
    HvMapModel model;
    model.ownPlayer = 1;
    if (0 != model.Init(session)) return;
    const char letters[] = "AEBFCIJKEGAE";
    zString units = session.GetMap().unit;
    std::vector<bool> taken(model.tiles.Size(), false);
    for (int side = 1; side <= 2; side++)
    {
        model.ownPlayer = side;
        Util::Array<HvMapModel::Building*> hq = model.GetBuildings(1, 3, 0);
        int centre = hq.IsEmpty() ? 0 : hq[0]->position;
        int count = model.GetUnits(1, 0, 0).Size();
        for (int d = 1; d < 32 && count < perSide; d++)
        {
            for (int t = 0; t < model.tiles.Size() && count < perSide; t++)
            {
                if (model.GetDistance(centre, t) != d || taken[t] || model.Map(t).unit || model.Map(t).building) continue;
                zString letter(letters[count % 12]);
                HvUnitType* type = model.FindUnitType(letter, side);
                if (0 == type || model.GetTileEnterCosts(t, type, 0) < 0) continue;
                zString entry;
                entry.Format("-%d%c%d", t, letters[count % 12], side);
                units.Append(entry);
                taken[t] = true;
                count++;
            }
        }
    }
    model.Clear();
    session.GetMap().unit = units;
}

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

void
BM_ComputerMoveGreatPlains(benchmark::State& state)
{
    TestSupport::OpenCoreServer();
    HvSession session;
    if (!MakeSession(session, "05_great_plains_1.xml", 3, 3))
    {
        state.SkipWithError("map or rules not found (run from the repository root)");
        return;
    }
    Reinforce(session, 34);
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
    if (!MakeSession(session, "05_great_plains_1.xml", 3, 3))
    {
        state.SkipWithError("map or rules not found (run from the repository root)");
        return;
    }
    Reinforce(session, 34);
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
} // namespace
