//------------------------------------------------------------------------------
//  Every test binary starts as CTest starts it, also when run by hand from
//  the build folder: without message boxes or crash reports (death tests
//  end in fatal errors by the dozen), with the silent audio driver, and in
//  the source tree (tests name fixtures relative to it). Variables that are
//  set already are kept.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include "support/testpaths.h"

namespace
{
/// The folder changes when the tests start, not at load time: a death
/// test's child is started again in the folder the binary was started in.
class SourceTreeFolder : public ::testing::Environment
{
public:
    void SetUp() override
    {
        const std::string src = TestSupport::SourceDir();
        if (!src.empty() && 0 != chdir(src.c_str()))
        {
            perror(src.c_str());
        }
    }
};

bool
PrepareTestRun()
{
    setenv("HALVANE_NO_MESSAGEBOX", "1", 0);
    setenv("HALVANE_NO_CRASHREPORT", "1", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::AddGlobalTestEnvironment(new SourceTreeFolder);
    return true;
}
const bool Prepared [[maybe_unused]] = PrepareTestRun();
} // namespace
