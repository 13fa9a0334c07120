//------------------------------------------------------------------------------
//  The modules' own start-up and exit steps.
//------------------------------------------------------------------------------
#include "foundation/core/setuphooks.h"
#include "foundation/net/win360/win360socket.h"
#include "foundation/util/blob.h"
#include "foundation/util/globalstringatomtable.h"
#include "foundation/util/localstringatomtable.h"

namespace Core
{
namespace SetupHooks
{
// These are the steps that Core::SysFunc runs. Setup calls the create and start steps in a fixed
// order, Exit drops both string-atom tables, and LateExit destroys the blob heap after the static
// destructors. The destroy steps first test whether their object exists.
void
CreateBlobDataHeap()
{
    Util::Blob::Setup();
}

void
DestroyBlobDataHeap()
{
    if (Util::Blob::IsSetup())
    {
        Util::Blob::Shutdown();
    }
}

void
StartSocketLayer()
{
    // Repeated calls do nothing once the network is up.
    if (!Win360::Win360Socket::IsNetworkInitialized())
    {
        Win360::Win360Socket::InitNetwork();
    }
}

void
CreateGlobalStringAtomTable()
{
    // The pointer is not kept here; the destroy step reaches the table through Instance().
    new Util::GlobalStringAtomTable;
}

void
DestroyGlobalStringAtomTable()
{
    if (Util::GlobalStringAtomTable::HasInstance())
    {
        delete Util::GlobalStringAtomTable::Instance();
    }
}

void
CreateThreadStringAtomTable()
{
    if (!Util::LocalStringAtomTable::HasInstance())
    {
        new Util::LocalStringAtomTable;
    }
}

void
DestroyThreadStringAtomTable()
{
    if (Util::LocalStringAtomTable::HasInstance())
    {
        delete Util::LocalStringAtomTable::Instance();
    }
}
} // namespace SetupHooks
} // namespace Core
