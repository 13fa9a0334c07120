/*
 * A test makes a TempDir, turns bare names into full paths with File, and hands those paths to
 * WriteFile and ReadFile, which work on whichever path they are given.
 */
#pragma once
// Scratch folders and whole-file reads and writes for the XML tests.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace XmlTestFiles
{
// A fresh folder per test, removed afterwards.
class TempDir
{
public:
    TempDir()
    {
        // Null outside a running test, so a TempDir must be made in a test body or fixture.
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        path = std::filesystem::temp_directory_path() /
               (std::string(info->test_suite_name()) + "_" + info->name() + "_" + std::to_string(getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string File(const std::string& name) const { return (path / name).string(); }
    std::filesystem::path path;
};

inline std::string
ReadFile(const std::string& name)
{
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    std::ifstream in(name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void
WriteFile(const std::string& name, const std::string& text)
{
    std::ofstream out(name, std::ios::binary);
    out << text;
}
} // namespace XmlTestFiles
