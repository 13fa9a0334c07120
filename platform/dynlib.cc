//------------------------------------------------------------------------------
//  Shared libraries through dlopen.
//------------------------------------------------------------------------------
#include "platform/dynlib.h"
#include <dlfcn.h>

namespace Platform
{
// Wraps dlopen and dlsym and keeps a per-thread pointer to the text of the latest failed open or
// lookup, which LibraryError returns. A successful call does not reset it.
static thread_local const char* lastError = "";

void*
LibraryOpen(const char* name)
{
    void* lib = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (0 == lib)
    {
        const char* e = dlerror();
        lastError = e ? e : "unknown error";
    }
    return lib;
}

void
LibraryClose(void* lib)
{
    if (lib)
    {
        dlclose(lib);
    }
}

void*
LibrarySymbol(void* lib, const char* sym)
{
    // Clears an error still pending, so that the dlerror call below speaks of this lookup only.
    dlerror();
    void* addr = dlsym(lib, sym);
    if (0 == addr)
    {
        const char* e = dlerror();
        lastError = e ? e : "symbol is null";
    }
    return addr;
}

const char*
LibraryError()
{
    return lastError;
}
} // namespace Platform
