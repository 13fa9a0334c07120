#pragma once
//------------------------------------------------------------------------------
/**
    Where the tests find the source tree and the build folder: the
    variables CTest sets (HALVANE_SOURCE_DIR, HALVANE_BUILD_DIR), else the
    tree the test binary was built from and the folder it lies in, so that
    a binary run by hand from the build folder finds its data as well.
*/
#include <cstdlib>
#include <string>
#include "platform/file/file.h"

namespace TestSupport
{
/// the source tree (its "data/" is the bundled data tree)
inline std::string
SourceDir()
{
    const char* env = getenv("HALVANE_SOURCE_DIR");
    return (env && env[0]) ? std::string(env) : Platform::GetHomeDirectory();
}

/// the build folder: the test binaries lie at its top, the programs in "apps/"
inline std::string
BuildDir()
{
    const char* env = getenv("HALVANE_BUILD_DIR");
    return (env && env[0]) ? std::string(env) : Platform::GetBinDirectory();
}
} // namespace TestSupport
