//------------------------------------------------------------------------------
//  Navigation: path requests on a generated 100 x 100 node grid (each cell
//  cut into two triangles), as the navigation server runs them, and one
//  frame's search budget (10000 pops) with the queue kept full. "pops" is
//  the rate of search steps, one node taken from the open queue each.
//------------------------------------------------------------------------------
#include <benchmark/benchmark.h>
#include "bench/benchsupport.h"

#include "foundation/core/coreserver.h"
#include "foundation/util/random.h"
#include "framework/navigation/navigationserver.h"

namespace
{
const int Size = 100;

using Bench::OpenCore;

/// the grid; with a wall, column 50 is closed except its last row, so a
/// search from one half to the other goes around it
Ptr<Navigation::Map>
GridMap(bool wall)
{
    Util::Array<vector3> pos;
    Util::Array<Util::Array<int>> nb;
    for (int z = 0; z < Size; z++)
    {
        for (int x = 0; x < Size; x++)
        {
            pos.Append(vector3((float)x, 0.0f, (float)z));
            Util::Array<int> n;
            const int d[6][2] = { { -1, 0 }, { 1, 0 }, { 0, -1 }, { 0, 1 }, { 1, 1 }, { -1, -1 } };
            for (const auto& o : d)
            {
                int nx = x + o[0], nz = z + o[1];
                if (nx >= 0 && nx < Size && nz >= 0 && nz < Size)
                {
                    n.Append(nz * Size + nx);
                }
            }
            nb.Append(n);
        }
    }
    Ptr<Navigation::Map> map = Navigation::Map::Create();
    map->SetGraph(pos, nb);
    map->GetBorderEdges();
    if (wall)
    {
        for (int z = 0; z < Size - 1; z++)
        {
            map->GetNode(z * Size + Size / 2).free = false;
        }
    }
    return map;
}

vector3
RandomPoint()
{
    return vector3((float)(Util::Rand() % Size), 0.0f, (float)(Util::Rand() % Size));
}

struct Server
{
    Server(bool wall)
    {
        OpenCore();
        this->server = Navigation::NavigationServer::Create();
        this->server->Open();
        this->server->SetMap(GridMap(wall));
    }
    ~Server()
    {
        this->server->Close();
    }
    Ptr<Navigation::NavigationServer> server;
};

/// one request between random points, run frame by frame to its end
void
PathRequest(benchmark::State& state)
{
    Server s(0 != state.range(0));
    Navigation::NavigationServer* nav = s.server;
    Util::SRand(1);
    double pops = 0, frames = 0;
    for (auto _ : state)
    {
        Ptr<Navigation::Path3D> path = nav->RequestPath(RandomPoint(), RandomPoint());
        while (!path->IsCompleted())
        {
            nav->Trigger();
            frames++;
            pops += nav->GetStepsDone();
            nav->EndFrame();
        }
        pops += nav->GetStepsDone();
        nav->EndFrame();
        benchmark::DoNotOptimize(path->GetPoints().Size());
        nav->RemovePath(path);
    }
    state.counters["pops"] = benchmark::Counter(pops, benchmark::Counter::kIsRate);
    state.counters["frames/request"] = benchmark::Counter(frames / state.iterations());
}
BENCHMARK(PathRequest)->Arg(0)->Arg(1)->ArgName("wall")->Unit(benchmark::kMicrosecond);

/// one Trigger with at least five unfinished searches queued: the frame's whole budget
void
FrameBudget(benchmark::State& state)
{
    Server s(true);
    Navigation::NavigationServer* nav = s.server;
    Util::SRand(1);
    double pops = 0;
    Util::Array<Ptr<Navigation::Path3D>> paths;
    for (auto _ : state)
    {
        state.PauseTiming();
        for (int i = paths.Size() - 1; i >= 0; i--)
        {
            if (paths[i]->IsCompleted())
            {
                nav->RemovePath(paths[i]);
                paths.EraseIndex(i);
            }
        }
        while (paths.Size() < 6)
        {
            // from the left half to the right one: around the wall
            vector3 from((float)(Util::Rand() % 40), 0.0f, (float)(Util::Rand() % 50));
            vector3 to((float)(60 + Util::Rand() % 40), 0.0f, (float)(Util::Rand() % 50));
            paths.Append(nav->RequestPath(from, to));
        }
        nav->EndFrame();
        state.ResumeTiming();
        nav->Trigger();
        pops += nav->GetStepsDone();
    }
    state.counters["pops"] = benchmark::Counter(pops, benchmark::Counter::kIsRate);
    state.counters["pops/frame"] = benchmark::Counter(pops / state.iterations());
}
BENCHMARK(FrameBudget)->Unit(benchmark::kMicrosecond);
} // namespace
