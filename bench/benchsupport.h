#pragma once
//------------------------------------------------------------------------------
/**
    What the benchmarks share: the main thread's core server, opened once
    for the whole run.
*/
#include "foundation/core/coreserver.h"

namespace Bench
{
inline void
OpenCore()
{
    static Ptr<Core::CoreServer> core;
    if (!Core::CoreServer::HasInstance())
    {
        core = Core::CoreServer::Create();
        core->Open();
    }
}
} // namespace Bench
