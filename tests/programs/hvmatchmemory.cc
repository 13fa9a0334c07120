//------------------------------------------------------------------------------
//  hvmatchmemory: the game program playing a free-play match of the
//  built-in computer opponent against itself, reporting the process's
//  memory at the end of every round on standard output.
//
//  hvmatchmemory [-rounds N] [-match NAME] [-objects] [game options]
//
//  Opens the game as "halvane -novideo [game options]" does; on the main
//  screen the profile "tester" is made and the free-play map NAME
//  ("meadowlands" by default) starts with both seats taken by the
//  computer. After each round a line
//      round R rss KB hwm KB
//  is printed (R counted over the matches of the run; VmRSS and VmHWM of
//  /proc/self/status); with "-objects" the live objects that changed
//  during the round follow (framework classes,
//  engine resources by type, engine objects in the kernel tree, linked GL
//  programs, the heap in use). A match that is over before round N (30 by
//  default) goes back to the main screen, and the map starts again as the
//  next match of the run. The program ends after N rounds, or when no
//  round ends for ten minutes.
//------------------------------------------------------------------------------
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include <malloc.h>
#include "engine/gfx2/zd3d9server.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/resource/zresourceserver.h"
#include "framework/foundation/rtti.h"
#include "game/application/hvapp.h"
#include "game/managers/campaign/hvfreeplaymanager.h"
#include "game/managers/command/hvcommandmanager.h"
#include "game/managers/gui/hvguimanager.h"
#include "game/managers/profile/hvprofilemanager.h"
#include "game/managers/session/hvsessionmanager.h"
#include "tests/programs/hvviewmain.h"

namespace
{
using Managers::HvGuiManager;

/// one "Vm...:" value of /proc/self/status in KB
long
StatusKb(const char* key)
{
    FILE* f = fopen("/proc/self/status", "r");
    if (!f)
    {
        return -1;
    }
    char line[256];
    long value = -1;
    const size_t n = strlen(key);
    while (fgets(line, sizeof(line), f))
    {
        if (0 == strncmp(line, key, n) && ':' == line[n])
        {
            value = atol(line + n + 1);
            break;
        }
    }
    fclose(f);
    return value;
}

int
CountTree(zRoot* node)
{
    int n = 1;
    for (zRoot* child = node->GetHead(); child; child = child->GetSucc())
    {
        n += CountTree(child);
    }
    return n;
}

class MatchMemory : public Application::HvApp
{
public:
    int rounds = 30;
    bool objects = false;
    std::string map = "meadowlands";
    int step = 0;
    int reported = 0;
    /// rounds of the matches played out before this one
    int earlierRounds = 0;
    int match = 1;
    std::map<std::string, int> counts;
    std::chrono::steady_clock::time_point since = std::chrono::steady_clock::now();

    static HvGuiManager* Gui() { return HvGuiManager::HasInstance() ? HvGuiManager::Instance() : 0; }
    double Waited() const
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - this->since).count();
    }
    void Finish(const char* why)
    {
        printf("%s\n", why);
        fflush(stdout);
        this->step = -1;
        this->SetState("Exit");
    }

    /// the live objects counted now, by name
    std::map<std::string, int> Count() const
    {
        std::map<std::string, int> c;
        Foundation::Rtti::MarkInstanceCounts();
        static const char* types[] = { "mesh", "texture", "shader", "animation", "sound", "soundinstance",
                                       "font", "database", "other" };
        if (zResourceServer::HasInstance())
        {
            for (int t = 0; t < 9; t++)
            {
                c[std::string("resource ") + types[t]] = zResourceServer::Instance()->GetNumResources(1 << t);
            }
        }
        c["kernel objects"] = CountTree(zKernelServer::Instance()->GetRoot());
        c["GL programs"] = zD3D9Server::Instance()->GetProgramCache().GetNumPrograms();
        const struct mallinfo2 heap = mallinfo2();
        c["heap in use KB"] = (int)(heap.uordblks / 1024);
        c["heap held KB"] = (int)((heap.arena + heap.hblkhd) / 1024);
        return c;
    }

    void Report(int round)
    {
        printf("round %d rss %ld KB hwm %ld KB\n", round, StatusKb("VmRSS"), StatusKb("VmHWM"));
        if (this->objects)
        {
            Foundation::Rtti::DumpInstanceCountChanges(1);
            const std::map<std::string, int> now = this->Count();
            for (const auto& [name, n] : now)
            {
                if (n != this->counts[name])
                {
                    printf("  %s: %d -> %d\n", name.c_str(), this->counts[name], n);
                }
            }
            this->counts = now;
        }
        fflush(stdout);
    }

    void OnFrame() override
    {
        Application::HvApp::OnFrame();
        if (this->step < 0 || !Gui())
        {
            return;
        }
        if (this->Waited() > 600.0)
        {
            printf("step %d did not come (state %s, phase %d)\n", this->step, this->GetCurrentState().Get(),
                   this->GetGamePhase());
            this->Finish("stopped");
            return;
        }
        switch (this->step)
        {
            case 0:
                if (this->GetCurrentState() == "MainScreen" && Managers::HvProfileManager::HasInstance())
                {
                    if (1 == this->match)
                    {
                        Managers::HvProfileManager::Instance()->CreateProfile("tester");
                    }
                    Managers::HvFreeplayManager* freeplay = Managers::HvFreeplayManager::Instance();
                    freeplay->SetPlayer1Type(3);
                    freeplay->SetPlayer2Type(3);
                    printf("free play starts: %s\n", freeplay->StartMap(this->map.c_str(), false, false) ? "yes" : "no");
                    this->step++;
                }
                break;
            case 1:
                if (2 == this->GetGamePhase())
                {
                    Gui()->CloseBriefing();
                    this->step++;
                }
                break;
            case 2:
                if (3 == this->GetGamePhase())
                {
                    printf("match %d\n", this->match);
                    this->Report(this->earlierRounds);
                    this->since = std::chrono::steady_clock::now();
                    this->step++;
                }
                break;
            default:
            {
                Managers::HvCommandManager* commands = Managers::HvCommandManager::Instance();
                // a round ends when player 1's next turn begins
                const int round = this->earlierRounds + Managers::HvSessionManager::Instance()->GetTurnNumber() - 1;
                if (round > this->reported)
                {
                    this->reported = round;
                    this->since = std::chrono::steady_clock::now();
                    this->Report(round);
                    if (round >= this->rounds)
                    {
                        this->Finish("done");
                    }
                }
                else if (15 == commands->GetState() || 5 == this->GetGamePhase())
                {
                    printf("the match is over after round %d\n", this->reported);
                    // the next match of the run, from the main screen
                    this->earlierRounds = this->reported;
                    this->match++;
                    this->step = 0;
                    this->since = std::chrono::steady_clock::now();
                    this->SetMainScreenWindow(0);
                    this->SetState("MainScreen");
                }
                break;
            }
        }
    }
};
} // namespace

int
main(int argc, char** argv)
{
    // "-map" is a game option: the map of this program comes as "-match"
    std::string map = "meadowlands";
    bool objects = false;
    std::vector<char*> args;
    for (int i = 0; i < argc; i++)
    {
        if (0 == strcmp(argv[i], "-match") && i + 1 < argc)
        {
            map = argv[++i];
        }
        else if (0 == strcmp(argv[i], "-objects"))
        {
            objects = true;
        }
        else
        {
            args.push_back(argv[i]);
        }
    }
    return HvRunView<MatchMemory>((int)args.size(), args.data(), 0, "-rounds", 30, [&](MatchMemory& app, int, double n) {
        app.rounds = (int)n;
        app.objects = objects;
        app.map = map;
    });
}
