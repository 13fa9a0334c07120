//------------------------------------------------------------------------------
//  The modules' own start-up and exit steps.
//------------------------------------------------------------------------------
#include "foundation/core/setuphooks.h"

namespace Core
{
namespace SetupHooks
{
void
CreateBlobDataHeap()
{
}

void
DestroyBlobDataHeap()
{
}

void
StartSocketLayer()
{
    // BSD sockets need no start-up.
}

void
CreateGlobalStringAtomTable()
{
}

void
DestroyGlobalStringAtomTable()
{
}

void
CreateThreadStringAtomTable()
{
}

void
DestroyThreadStringAtomTable()
{
}
} // namespace SetupHooks
} // namespace Core
