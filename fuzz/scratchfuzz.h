//------------------------------------------------------------------------------
//  scratchfuzz.h
//
//  The scratch folder of a fuzz target that runs the kernel: a new folder
//  under /tmp behind the kernel assign "fuzz:", removed with what it holds
//  when the target ends, and the object "/fuzz" that loads go into.
//------------------------------------------------------------------------------
#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/zkernelserver.h"

namespace ScratchFuzz
{
/// the folder, without a trailing slash
inline std::string&
Dir()
{
    static std::string dir;
    return dir;
}

inline void
Remove()
{
    std::error_code ec;
    std::filesystem::remove_all(Dir(), ec);
}

/// makes the folder for the target of that name; the scope object
inline zRoot*
Open(const char* target)
{
    std::string pattern = std::string("/tmp/halvane_") + target + "_XXXXXX";
    if (!mkdtemp(&pattern[0]))
    {
        fprintf(stderr, "%s: no scratch folder %s\n", target, pattern.c_str());
        __builtin_trap();
    }
    Dir() = pattern;
    atexit(Remove);
    zFileServer2::Instance()->SetAssign("fuzz", (Dir() + "/").c_str());
    return zKernelServer::Instance()->New("zroot", "/fuzz");
}
} // namespace ScratchFuzz
