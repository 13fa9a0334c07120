#pragma once
//------------------------------------------------------------------------------
/**
    Files of gigabytes that take no disk: the head is written, the rest is
    a hole up to the size (as `truncate -s` makes), so a reader that asks
    for the size sees it whole while nothing but the head is stored.
*/
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace TestSupport
{
const int64_t GiB = int64_t(1) << 30;

inline void
SparseFile(const std::string& path, int64_t size, const std::string& head = std::string())
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << head;
    }
    std::filesystem::resize_file(path, (uintmax_t)size);
}
} // namespace TestSupport
