//------------------------------------------------------------------------------
//  worldfuzz.h
//
//  What the world database targets share: their trap, the printed text of
//  an input, whole files, and the checks of a refusal (one line naming
//  the file) and of the statements' bounds.
//------------------------------------------------------------------------------
#pragma once
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include "engine/kernel/zfileserver2.h"
#include "foundation/io/consolehandler.h"
#include "framework/db2/sqlite3/sqlite3database.h"

namespace WorldFuzz
{
/// the target's name, which its traps begin with
inline const char*&
TargetName()
{
    static const char* name = "world fuzz";
    return name;
}

[[noreturn]] inline void
Fail(const char* why, const std::string& detail)
{
    fprintf(stderr, "%s: %s: %s\n", TargetName(), why, detail.c_str());
    __builtin_trap();
}

/// what is printed while an input runs
class Printed : public IO::ConsoleHandler
{
public:
    void Print(const Util::String& s) override { this->text += s.AsCString(); }
    std::string text;
};

inline std::string
ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void
WriteFile(const std::string& path, const void* data, size_t size)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write((const char*)data, (std::streamsize)size);
}

inline std::string
Native(const char* path)
{
    return zFileServer2::Instance()->ManglePath(path).Get();
}

/// a refusal: one line, naming the file (as the program names it, its
/// path on the disk, or a save by its name)
inline void
CheckRefusal(const std::string& why, const std::string& file, const std::string& name)
{
    if (why.empty() || std::string::npos != why.find('\n'))
    {
        Fail("a refusal is not one line", why);
    }
    if (std::string::npos == why.find("'" + file) && std::string::npos == why.find("'" + Native(file.c_str())) &&
        (name.empty() || std::string::npos == why.find("'" + name + "'")))
    {
        Fail("a refusal does not name its file", file + ": " + why);
    }
}

/// the last line printed, without its line break
inline std::string
LastLine(const std::string& text)
{
    std::string t = text;
    while (!t.empty() && '\n' == t.back())
    {
        t.pop_back();
    }
    const size_t nl = t.rfind('\n');
    return std::string::npos == nl ? t : t.substr(nl + 1);
}

/// no statement so far went past its steps or rows
inline void
CheckBounds(const char* road)
{
    if (Db2::Sqlite3Database::MostStepsOfAStatement() > Db2::Sqlite3Database::MaxStatementSteps + Db2::Sqlite3Database::StepsPerProgressCall)
    {
        Fail("a statement ran past its steps", std::string(road) + ": " + std::to_string(Db2::Sqlite3Database::MostStepsOfAStatement()));
    }
    if (Db2::Sqlite3Database::MostRowsOfAStatement() > Db2::Sqlite3Database::MaxStatementRows)
    {
        Fail("a statement gave more rows than its bound", std::string(road) + ": " + std::to_string(Db2::Sqlite3Database::MostRowsOfAStatement()));
    }
}
} // namespace WorldFuzz
