/*
 * Builds a table file in memory from a TableSpec, storing each distinct name once and referring to
 * it elsewhere by a 16-bit index. MakeTable interns the names of columns, rows and clips before it
 * writes anything, because the string section comes first and its size and count depend on all of
 * them. Put32 and Put16 append numbers low byte first, whatever the host's byte order.
 */
#pragma once
//------------------------------------------------------------------------------
/**
    Animation table files ('ATBL') written byte by byte for tests.
*/
#include <cstdint>
#include <string>
#include <vector>

namespace TestSupport
{
/// a table file: columns, rows and per cell (row by row) its clip names
struct TableSpec
{
    std::vector<std::string> columns;
    std::vector<std::string> rows;
    std::vector<std::vector<std::string>> cells;
    int ustPadding = 0;
    int elmSize = 4;
    std::string trailing;
};

inline void
Put32(std::string& s, uint32_t v)
{
    for (int i = 0; i < 4; i++) s.push_back((char)(v >> (8 * i)));
}

inline void
Put16(std::string& s, uint16_t v)
{
    s.push_back((char)(v & 0xff));
    s.push_back((char)(v >> 8));
}

inline std::string
MakeTable(const TableSpec& t)
{
    std::vector<std::string> strings;
    auto intern = [&](const std::string& n) -> uint16_t {
        for (size_t i = 0; i < strings.size(); i++)
            if (strings[i] == n) return (uint16_t)i;
        strings.push_back(n);
        return (uint16_t)(strings.size() - 1);
    };
    std::vector<uint16_t> cols, rows, clips;
    std::vector<std::pair<uint16_t, uint16_t>> cells;
    for (auto& c : t.columns) cols.push_back(intern(c));
    for (auto& r : t.rows) rows.push_back(intern(r));
    for (auto& cell : t.cells)
    {
        // The start is taken before this cell's clips are appended. Cells of 2, 0 and 1 names give
        // (0,2), (0,0) and (2,1).
        cells.push_back({ (uint16_t)(cell.empty() ? 0 : clips.size()), (uint16_t)cell.size() });
        for (auto& n : cell) clips.push_back(intern(n));
    }
    std::string out;
    Put32(out, 0x4154424C);
    std::string ust;
    for (auto& s : strings) ust += s + std::string(1, '\0');
    ust += std::string((size_t)t.ustPadding, '\x55');
    Put32(out, 0x55535454);
    // The size counts the 12 header bytes and the padding: "a" and "bc" unpadded give 12 + 5 = 17.
    Put32(out, (uint32_t)(12 + ust.size()));
    Put32(out, (uint32_t)strings.size());
    out += ust;
    auto list = [&](uint32_t magic, const std::vector<uint16_t>& v) {
        Put32(out, magic);
        Put32(out, (uint32_t)(12 + 2 * v.size()));
        Put32(out, (uint32_t)v.size());
        for (uint16_t x : v) Put16(out, x);
    };
    list(0x434F4C53, cols);
    list(0x524F5753, rows);
    list(0x454E4D53, clips);
    Put32(out, 0x4554424C);
    Put32(out, (uint32_t)(20 + 4 * cells.size()));
    Put32(out, (uint32_t)t.columns.size());
    Put32(out, (uint32_t)t.rows.size());
    // Only this field follows elmSize; the cells below still take 4 bytes each.
    Put32(out, (uint32_t)t.elmSize);
    for (auto& c : cells)
    {
        Put16(out, c.first);
        Put16(out, c.second);
    }
    return out + t.trailing;
}

} // namespace TestSupport
