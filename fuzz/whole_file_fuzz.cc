//------------------------------------------------------------------------------
//  whole_file_fuzz.cc
//
//  Every file read whole decides an allocation by its size. Whatever size a
//  file reports (sparse files up to many gigabytes, so nothing is written),
//  the size reads as itself, 64-bit; the one whole-file read takes the file
//  exactly when it is within its kind's bound, and otherwise refuses it
//  unread; an object script past its bound loads nothing, whatever its
//  first bytes say; a copy of the file as its kind takes it exactly when
//  it is within the bound, and otherwise writes nothing.
//
//  Input: a byte that picks the kind, eight bytes (little-endian) that pick
//  the size, then the file's first bytes.
//------------------------------------------------------------------------------
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/kernel/zpersistserver.h"
#include "foundation/io/wholefile.h"
#include "fuzz/scratchfuzz.h"

namespace
{
zKernelServer* Kernel = 0;
zRoot* Scope = 0;
std::string Dir;
const int NumKinds = (int)(sizeof(IO::FileKinds::All) / sizeof(IO::FileKinds::All[0]));
/// files within their bound are read for real: only kinds this small
const int64_t MaxReadBytes = int64_t(16) << 20;

void
Fail(const char* why, const std::string& detail)
{
    fprintf(stderr, "whole_file_fuzz: %s: %s\n", why, detail.c_str());
    __builtin_trap();
}

/// the size the input asks for: past the bound, small, at the bound, or
/// about the sizes where a 32-bit size turns negative or wraps
int64_t
PickSize(uint64_t code, const IO::FileKind& kind)
{
    const uint64_t v = code >> 2;
    switch (code & 3)
    {
        case 0: return kind.maxBytes + 1 + (int64_t)(v % (uint64_t(4) << 30));
        case 1: return (int64_t)(v % 65536);
        case 2:
            return kind.maxBytes <= MaxReadBytes ? kind.maxBytes - (int64_t)(v % 65536)
                                                 : kind.maxBytes + 1 + (int64_t)(v % 65536);
        default: return (int64_t(1) << 31) - 2 + (int64_t)(v % ((uint64_t(1) << 33) + 4));
    }
}
} // namespace

extern "C" int
LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Kernel = new zKernelServer;
    Kernel->New("ztclserver", "/sys/servers/script");
    Scope = ScratchFuzz::Open("whole_file_fuzz");
    Dir = ScratchFuzz::Dir();
    return 0;
}

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 9)
    {
        return 0;
    }
    const IO::FileKind& kind = *IO::FileKinds::All[data[0] % NumKinds];
    uint64_t code = 0;
    for (int i = 0; i < 8; i++)
    {
        code |= (uint64_t)data[1 + i] << (8 * i);
    }
    const int64_t fileSize = PickSize(code, kind);
    std::string head((const char*)data + 9, size - 9);
    if ((int64_t)head.size() > fileSize)
    {
        head.resize((size_t)fileSize);
    }
    const std::string path = Dir + "/input.n2";
    {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f << head;
    }
    std::filesystem::resize_file(path, (uintmax_t)fileSize);

    zFileServer2* fs = zFileServer2::Instance();
    if (fs->GetFileSize("fuzz:input.n2") != fileSize)
    {
        Fail("the size does not read as itself", std::to_string(fileSize));
    }
    const bool fits = fileSize <= kind.maxBytes;
    std::string bytes;
    bool opened = false;
    const bool engineRead = fs->ReadWholeFile("fuzz:input.n2", kind, bytes, &opened);
    if (!opened || engineRead != fits)
    {
        Fail(fits ? "a file within its bound was refused" : "a file past its bound was read",
             std::string(kind.name) + " of " + std::to_string(fileSize) + " bytes");
    }
    if (engineRead ? ((int64_t)bytes.size() != fileSize || 0 != bytes.compare(0, head.size(), head)) : !bytes.empty())
    {
        Fail("the bytes read are not the file's", std::string(kind.name) + " of " + std::to_string(fileSize));
    }
    std::string plain;
    if (IO::ReadWholeFile(path.c_str(), kind, plain) != fits || plain != bytes)
    {
        Fail("the plain road reads otherwise", std::string(kind.name) + " of " + std::to_string(fileSize));
    }
    // small copies are made for real, the others refused unwritten
    if (!fits || (fileSize <= (int64_t(1) << 20)))
    {
        const std::string copy = Dir + "/copy.bin";
        std::filesystem::remove(copy);
        std::string why;
        const bool copied = IO::CopyWholeFile(path.c_str(), copy.c_str(), kind, &why);
        std::error_code ec;
        const bool exists = std::filesystem::exists(copy, ec);
        if ((copied != fits) || (exists != fits) || (copied && (std::filesystem::file_size(copy, ec) != (uintmax_t)fileSize)))
        {
            Fail(fits ? "a copy within its bound was not made whole" : "a copy past its bound wrote something",
                 std::string(kind.name) + " of " + std::to_string(fileSize) + " bytes: " + why);
        }
        if (!fits && (std::string::npos == why.find(kind.name)))
        {
            Fail("a copy's refusal does not name its kind", why);
        }
        std::filesystem::remove(copy, ec);
        for (const auto& e : std::filesystem::directory_iterator(Dir))
        {
            if (0 == e.path().filename().string().rfind(".copy.bin", 0))
            {
                Fail("a copy left its temporary file", e.path().string());
            }
        }
    }
    if (fileSize > IO::FileKinds::Script.maxBytes)
    {
        Kernel->SetCwd(Scope);
        zRoot* obj = Kernel->LoadAs("fuzz:input.n2", "input");
        Kernel->SetCwd(0);
        if (obj || Scope->Find("input"))
        {
            Fail("an object script past its bound made an object", std::to_string(fileSize));
        }
    }
    return 0;
}
