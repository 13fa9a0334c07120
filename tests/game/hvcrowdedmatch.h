#pragma once
//------------------------------------------------------------------------------
//  hvcrowdedmatch.h
//
//  A bundled map filled up with units around each headquarters, and a
//  whole match of two computer opponents on it, timed move by move. Used
//  by the self-play recordings and by the benchmarks.
//------------------------------------------------------------------------------
#include "tests/support/threadtime.h"
#include <functional>
#include <string>
#include <vector>
#include "game/clients/hvgameclient.h"
#include "game/gamekernel/hvgamemove.h"
#include "game/gamekernel/hvgameturn.h"
#include "game/gamekernel/hvmapmodel.h"
#include "game/gamekernel/hvunittype.h"
#include "tests/game/hvbundledmatch.h"

namespace BundledMatch
{
/// add units around each side's headquarters until a side has `perSide`
inline void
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

/// one move as the match loop saw it
struct PlayedMove
{
    int index;
    int player;
    HvGameMove move;
    /// the session text the client handed back
    std::string text;
    /// processor time of the client's work on the move
    double seconds;
};

using TestSupport::ThreadSeconds;

/// Plays `session` from its current state, clients[0] for player 1 and
/// clients[1] for player 2, until a side has lost its last unit or its
/// headquarters or `rounds` rounds (or `maxMoves` moves, when not -1) are
/// over; `session` is left as the next move would read it. A model with
/// the threat lists switched off follows the moves to see when the match
/// is decided. Returns the number of moves played, or -1 when a session
/// did not read.
inline int
PlayWholeMatch(HvSession& session, Client::HvGameClient* clients[2], int rounds,
               const std::function<void(const PlayedMove&)>& onMove, int maxMoves = -1)
{
    HvMapModel follow;
    follow.SetThreatsEnabled(false);
    follow.ownPlayer = 1;
    if (0 != follow.Init(session)) return -1;
    auto alive = [&follow](int player) {
        follow.ownPlayer = player;
        return !follow.GetUnits(1, 0, 0).IsEmpty() &&
               (follow.GetBuildings(0, 3, 0).IsEmpty() || !follow.GetBuildings(1, 3, 0).IsEmpty());
    };
    int player = 1;
    int moves = 0;
    for (int n = 0; n < rounds * 2 && n != maxMoves; n++)
    {
        Client::HvGameClient& c = *clients[player - 1];
        zString text = session.Write();
        double start = ThreadSeconds();
        c.ReadSession(text);
        int calls = 0;
        while (!c.ComputeMove(zString()) && calls < 100) calls++;
        zString handed = c.WriteSession();
        double seconds = ThreadSeconds() - start;
        HvSession next;
        if (0 != next.Read(handed)) return -1;
        PlayedMove played{ n, player, next.GetLastMove(-1), Str(handed), seconds };
        if (next.GetNumTurns() > 1)
        {
            follow.RepairUnits(player);
            follow.CollectIncome(player);
        }
        for (int i = 0; i < played.move.GetNumCommands(); i++) follow.Execute(played.move.GetCommand(i), player);
        follow.FinishMove(player);
        onMove(played);
        moves++;
        if (!alive(1) || !alive(2)) break;
        if (next.IsTurnComplete())
        {
            HvGameTurn t;
            t.SetTurnNumber(next.GetNumTurns() + 1);
            next.GetTurns().Append(t);
        }
        session = next;
        player = 3 - player;
    }
    follow.Clear();
    return moves;
}
} // namespace BundledMatch
