//------------------------------------------------------------------------------
//  The map model's hot paths for the computer opponent: the path search
//  across a 32x32 map and the threat update with 30 units a side.
//------------------------------------------------------------------------------
#include <benchmark/benchmark.h>
#include "foundation/util/random.h"
#include "tests/game/hvmapmodelfixture.h"

using namespace HvModelTest;

namespace
{
/// 32x32 of mixed terrain with a plain border; 30 units per side on the
/// left and right thirds
struct BigMatch
{
    BigMatch()
    {
        // The fixed seed makes the terrain and the units repeat from run to run, so timings stay
        // comparable.
        Util::SRand(1234);
        std::vector<std::string> rows(32, std::string(32, 'P'));
        // Repeated letters are weights: of ten equally likely picks six are P, two F, one W and
        // one M.
        const char letters[] = "PPPPPPFFWM";
        // Rows and columns 0 and 31 are skipped and stay P, which keeps the four corner tiles used
        // by the path benchmark plain.
        for (int r = 1; r < 31; r++)
            for (int c = 1; c < 31; c++) rows[r][c] = letters[Util::Rand() % 10];
        std::string units;
        std::vector<bool> used(1024, false);
        const char types[] = "AAABBCH";
        for (int side = 1; side <= 2; side++)
        {
            int placed = 0;
            while (placed < 30)
            {
                // Side 1 gets columns 0 to 10 and side 2 columns 21 to 31, so columns 11 to 20
                // hold no units.
                int c = (1 == side ? 0 : 21) + Util::Rand() % 11;
                int r = Util::Rand() % 32;
                int t = c + r * 32;
                char letter = types[Util::Rand() % 7];
                // A rejected draw leaves placed unchanged and is drawn again, so both sides reach
                // exactly 30 units.
                if (used[t] || rows[r][c] == 'W' || (rows[r][c] == 'M' && letter != 'A' && letter != 'H')) continue;
                used[t] = true;
                if (!units.empty()) units += "-";
                // Side 2 with a B at column 21, row 2 gives tile 85 and the entry "85B2"; dashes
                // separate the entries.
                units += Fmt("%d%c%d", t, letter, side);
                placed++;
            }
        }
        FillSession(session, rows, "", units, "");
        model.ownPlayer = 1;
        ok = (0 == model.Init(session));
    }
    ~BigMatch() { model.Clear(); }
    HvSession session;
    HvMapModel model;
    bool ok;
};

void
BM_FindPathAcrossMap(benchmark::State& state)
{
    BigMatch x;
    if (!x.ok)
    {
        state.SkipWithError("map refused");
        return;
    }
    const HvUnitType* type = x.model.FindUnitType(state.range(0) ? "B" : "A", 1);
    // Done once ahead of the loop, so the threat update is not part of the measured search time.
    x.model.UpdateThreats(1);
    bool avoid = state.range(1) != 0;
    Util::Array<HvMapModel::PathNode> path;
    for (auto _ : state)
    {
        // corner to corner, both diagonals
        x.model.FindPath(path, 1023, 0, type, 1, true, avoid);
        benchmark::DoNotOptimize(path.Size());
        // Tile 992 is column 0 of row 31, and tile 31 is column 31 of row 0.
        x.model.FindPath(path, 992, 31, type, 1, true, avoid);
        benchmark::DoNotOptimize(path.Size());
    }
    // Each iteration runs two searches, so the item rate counts single searches.
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_FindPathAcrossMap)->ArgNames({ "tank", "avoid" })->Args({ 0, 0 })->Args({ 1, 0 })->Args({ 0, 1 });

void
BM_UpdateThreats30PerSide(benchmark::State& state)
{
    BigMatch x;
    if (!x.ok)
    {
        state.SkipWithError("map refused");
        return;
    }
    for (auto _ : state)
    {
        x.model.UpdateThreats(1);
        benchmark::DoNotOptimize(x.model.tiles[512].threats.Size());
    }
}
BENCHMARK(BM_UpdateThreats30PerSide)->Unit(benchmark::kMicrosecond);
} // namespace
