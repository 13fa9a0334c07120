#pragma once
//------------------------------------------------------------------------------
/**
    A kernel server with a scratch folder of its own, reachable through the
    kernel assign "tst:". Files are written and read back with the standard
    library so the tests do not check the engine's file code with itself.
*/
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <chrono>
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/zkernelserver.h"
#include "support/kernel.h"

namespace TestSupport
{
class KernelFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        this->dir = std::filesystem::temp_directory_path() /
                    ("halvane_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::remove_all(this->dir);
        std::filesystem::create_directories(this->dir);
        this->ks = TestSupport::NewKernel();
        this->fs = zFileServer2::Instance();
        this->fs->SetAssign("tst", this->dir.string().c_str());
    }
    void TearDown() override
    {
        TestSupport::DeleteKernel(this->ks);
        std::filesystem::remove_all(this->dir);
    }
    std::string Path(const std::string& rel) const { return (this->dir / rel).string(); }
    void Write(const std::string& rel, const std::string& bytes) const
    {
        std::filesystem::create_directories(std::filesystem::path(this->Path(rel)).parent_path());
        std::ofstream(this->Path(rel), std::ios::binary) << bytes;
    }
    std::string Read(const std::string& rel) const
    {
        std::ifstream in(this->Path(rel), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::filesystem::path dir;
    zKernelServer* ks = 0;
    zFileServer2* fs = 0;
};
} // namespace TestSupport
