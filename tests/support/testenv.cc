//------------------------------------------------------------------------------
//  Every test binary starts as CTest starts it, also when run by hand from
//  the build folder: in the source tree (tests name fixtures relative to
//  it), without message boxes or crash reports (death tests end in fatal
//  errors by the dozen), and with the silent audio driver. Variables that
//  are set already are kept.
//------------------------------------------------------------------------------
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include "support/testpaths.h"

namespace
{
bool
PrepareTestRun()
{
    setenv("HALVANE_NO_MESSAGEBOX", "1", 0);
    setenv("HALVANE_NO_CRASHREPORT", "1", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string src = TestSupport::SourceDir();
    if (!src.empty() && 0 != chdir(src.c_str()))
    {
        perror(src.c_str());
    }
    return true;
}
const bool Prepared [[maybe_unused]] = PrepareTestRun();
} // namespace
