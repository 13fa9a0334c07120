//------------------------------------------------------------------------------
//  zxmlfile.cc
//------------------------------------------------------------------------------
#include "engine/util/zxmlfile.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/util/zstring.h"
#include "platform/file/atomicfile.h"

#include <filesystem>
#include <system_error>

namespace
{

//------------------------------------------------------------------------------
bool
WritePlain(const char* path, const std::string& data, std::string* why)
{
    std::filesystem::path p(path);
    // The error_code overload keeps a failure from throwing; if the folder is missing afterwards,
    // the write itself fails and returns false.
    std::error_code ec;
    // A bare name such as a.xml has no parent path, so there is no folder to create.
    if (p.has_parent_path())
    {
        std::filesystem::create_directories(p.parent_path(), ec);
    }
    return Platform::AtomicFile::WriteWhole(path, data.data(), data.size(), why);
}

} // namespace

namespace zXmlFile
{

//------------------------------------------------------------------------------
bool
Exists(const zString& path)
{
    if (zFileServer2::HasInstance())
    {
        return path.IsValid() && zFileServer2::Instance()->FileExists(path);
    }
    std::error_code ec;
    // A directory, a missing path or a failed query gives false; with ec passed in, the query
    // reports errors there instead of throwing.
    return std::filesystem::is_regular_file(path.Get(), ec);
}

//------------------------------------------------------------------------------
bool
ReadAll(const zString& path, std::string& contents, const IO::FileKind& kind)
{
    if (!zFileServer2::HasInstance())
    {
        return IO::ReadWholeFile(path.Get(), kind, contents);
    }
    return zFileServer2::Instance()->ReadWholeFile(path, kind, contents);
}

//------------------------------------------------------------------------------
bool
WriteAll(const zString& path, const std::string& data, std::string* why)
{
    if (!zFileServer2::HasInstance())
    {
        return WritePlain(path.Get(), data, why);
    }
    zFileServer2* fs = zFileServer2::Instance();
    if (path.FindLastPathSeparator())
    {
        // The folders have to exist before the write, which puts its temporary file beside the
        // target.
        fs->MakePath(path.ExtractDirName());
    }
    // AtomicFile is given a plain path, so assigns in the name must be expanded first.
    zString full = fs->ManglePath(path);
    if (full.IsEmpty())
    {
        if (why) *why = "no file name";
        return false;
    }
    // The size is passed explicitly, so zero bytes inside data are written as well.
    return Platform::AtomicFile::WriteWhole(full.Get(), data.data(), data.size(), why);
}

} // namespace zXmlFile
