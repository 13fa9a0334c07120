//------------------------------------------------------------------------------
//  Match texts: a full-size match written, read and written again, and a
//  received match with thousands of rule and terrain rows read (linear in
//  its rows; a search of the rows for each type made it quadratic).
//------------------------------------------------------------------------------
#include <benchmark/benchmark.h>
#include <string>
#include "tests/game/hvsessionfixture.h"

namespace
{
void
BM_LargeSessionRoundTrip(benchmark::State& state)
{
    HvSession s;
    HvTest::FillSession(s, 32, 32, 200);
    for (int i = 0; i < 1024; i++) s.GetImportanceData().Append(i);
    for (auto _ : state)
    {
        std::string first = HvTest::Str(s.Write());
        HvSession back;
        if (0 != back.Read(HvTest::Z(first)))
        {
            state.SkipWithError("the match does not read back");
            break;
        }
        benchmark::DoNotOptimize(back.Write());
    }
}
BENCHMARK(BM_LargeSessionRoundTrip)->Unit(benchmark::kMillisecond);

/// the hand-written match with n more rule rows and terrain types before
/// the ones it names
void
BM_ManyRulesAndTypesRead(benchmark::State& state)
{
    const std::string good = HvTest::ReadFile("tests/data/gamekernel/handwritten.hvs");
    const int n = (int)state.range(0);
    std::string rules;
    std::string terrain;
    for (int i = 0; i < n; i++)
    {
        rules += "<Row Value=\"K" + std::to_string(i) + ":1:1:1:1:0\"/>";
        terrain += "<Row Value=\"Sea" + std::to_string(i) + "-false--true-sea.dds-S-City-3-sea.n2-waves-none\"/>";
    }
    const std::string rule = "<Row Value=\"Plain:1:1:1:1:0\"/>";
    const std::string sea = "<Row Value=\"Sea-false--true-sea.dds-S-Sea";
    std::string text = good;
    size_t at = text.find(rule);
    size_t seaAt = (std::string::npos == at) ? at : text.find(sea);
    if (std::string::npos == seaAt)
    {
        state.SkipWithError("the hand-written match changed");
        return;
    }
    // the later place first, so that the earlier one stays where it is
    if (seaAt > at)
    {
        text.insert(seaAt, terrain);
        text.insert(at, rules);
    }
    else
    {
        text.insert(at, rules);
        text.insert(seaAt, terrain);
    }
    const zString z = HvTest::Z(text);
    for (auto _ : state)
    {
        HvSession s;
        if (0 != s.ReadDetached(z))
        {
            state.SkipWithError("the match does not read");
            break;
        }
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_ManyRulesAndTypesRead)->Arg(1000)->Arg(6000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
} // namespace
