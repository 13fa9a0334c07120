#pragma once
//------------------------------------------------------------------------------
//  Shared set-up of the I/O tests: a core server and an I/O server for the
//  test's thread, a scratch folder, and the path of the zip fixtures.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include "foundation/core/coreserver.h"
#include "foundation/io/ioserver.h"
#include "foundation/util/string.h"
#include "support/coreserver.h"
#include "support/testpaths.h"

namespace IoTest
{
/// a fresh folder below the temporary folder, removed with its content
struct TempDir
{
    std::string path;
    TempDir()
    {
        char tmpl[] = "/tmp/halvane_io_XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path, ec);
    }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
};

inline void WriteFile(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

/// the source tree (tests run there)
inline std::string SourceDir()
{
    return TestSupport::SourceDir();
}

/// the folder of the zip fixtures
inline std::string FixtureDir()
{
    return SourceDir() + "/tests/data/io";
}

/// an I/O server on the test's thread (the core server is the test binary's)
class IoServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::OpenCoreServer();
        this->io = IO::IoServer::Create();
    }
    void TearDown() override
    {
        this->io = 0;
    }
    Ptr<IO::IoServer> io;
};
} // namespace IoTest
