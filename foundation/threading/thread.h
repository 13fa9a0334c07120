#pragma once
//------------------------------------------------------------------------------
/**
    @class Threading::Thread

    The foundation's worker thread; see Win360::Win360Thread.
*/
#include "foundation/threading/win360/win360thread.h"

namespace Threading
{
class Thread : public Win360::Win360Thread
{
    DeclareClass(Thread);
};
} // namespace Threading
