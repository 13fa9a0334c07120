//------------------------------------------------------------------------------
//  debugmanager.cc
//------------------------------------------------------------------------------
#include "framework/managers/debugmanager.h"
#include "framework/game/time/timesource.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/kernel/zenv.h"
#include "framework/application/appserver.h"
#include "framework/application/gamestatehandler.h"

namespace Managers
{
FoundationImplementClass(Managers::DebugManager, Game::Manager);
ApplicationRegisterServer("Managers::DebugManager", Managers::DebugManager, true);

DebugManager* DebugManager::Singleton = 0;

// A start value of 0 means no debug output is asked for. The two cycle values are the bounds that
// CycleFlags keeps the shifted flags within.
DebugManager::DebugManager() :
    flags(0),
    lowestCycleValue(1),
    highestCycleValue(512)
{
    z_assert(0 == Singleton);
    Singleton = this;
}

DebugManager::~DebugManager()
{
    z_assert(Singleton);
    Singleton = 0;
}

namespace
{
// Handed to the game state handler as a plain function, so it has to find the manager itself.
// Without one it answers 0, because Instance() would assert.
unsigned int
QueryFlags()
{
    return DebugManager::HasInstance() ? (unsigned int)DebugManager::Instance()->GetFlags() : 0;
}
} // namespace

void
DebugManager::OnActivate()
{
    Game::Manager::OnActivate();
    Application::GameStateHandler::SetDebugFlagsQuery(QueryFlags);
}

void
DebugManager::OnDeactivate()
{
    // Takes back the function set in OnActivate before the base class deactivates, so the game
    // state stops asking for flags first.
    Application::GameStateHandler::SetDebugFlagsQuery(0);
    Game::Manager::OnDeactivate();
}

DebugManager*
DebugManager::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

void
DebugManager::SetFlags(int mask, bool on)
{
    if (on)
    {
        this->flags |= mask;
    }
    else
    {
        this->flags &= ~mask;
    }
}

void
DebugManager::ToggleFlags(int mask)
{
    // A partly set mask counts as off. With flags 0x2 and mask 0x6 the test gives 0x2 != 0x6, so
    // both bits are set; the next call finds 0x6 and clears both.
    this->SetFlags(mask, (this->flags & mask) != mask);
}

void
DebugManager::CycleFlags()
{
    // The shift moves every set bit, so combinations travel together: 3 becomes 6, then 12, up to
    // 384, whose shift of 768 exceeds 512 and gives 0. From 0 the shift stays 0, which is below 1,
    // so the cycle restarts at 1.
    int f = this->flags << 1;
    if (f < this->lowestCycleValue)
    {
        f = this->lowestCycleValue;
    }
    else if (f > this->highestCycleValue)
    {
        f = 0;
    }
    this->flags = f;
}

void
DebugManager::PrintWatcherLog(const zString& pattern)
{
    double now = Game::GameTimeSource::HasInstance() ? Game::GameTimeSource::Instance()->GetTime() : 0.0;
    z_printf("**** WATCHER LOG AT GAME TIME %f:\n", now);
    zKernelServer* ks = zKernelServer::Instance();
    zClass* envClass = ks->FindClass("zenv");
    z_assert(0 != envClass);
    zRoot* vars = ks->Lookup("/sys/var");
    if (vars)
    {
        for (zRoot* child = vars->GetHead(); child; child = child->GetSucc())
        {
            // The class test has to come before the cast below, since "/sys/var" may hold children
            // that are not zenv objects.
            if (!child->IsA(envClass) || !zString::MatchPattern(child->GetName(), pattern))
            {
                continue;
            }
            zEnv* env = static_cast<zEnv*>(child);
            zString text;
            // The value is read with the getter of its own type; a type without a case prints a
            // marker instead of a value.
            switch (env->GetType())
            {
            case zArg::Int: text.Format("%d", env->GetI()); break;
            case zArg::Float: text.Format("%.6f", env->GetF()); break;
            case zArg::String: text = env->GetS(); break;
            case zArg::Bool: text = env->GetB() ? "true" : "false"; break;
            case zArg::Float4:
            {
                const zFloat4& f4 = env->GetF4();
                text.Format("%.6f,%.6f,%.6f,%.6f", f4.x, f4.y, f4.z, f4.w);
                break;
            }
            default: text = "<INVALID DATATYPE>"; break;
            }
            z_printf("%s: %s\n", child->GetName(), text.Get());
        }
    }
    z_printf("**** END OF WATCHER LOG\n");
}
} // namespace Managers
