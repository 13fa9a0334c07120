//------------------------------------------------------------------------------
//  zxmlfile.cc
//------------------------------------------------------------------------------
#include "engine/util/zxmlfile.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/util/zstring.h"
#include "platform/file/atomicfile.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace
{

//------------------------------------------------------------------------------
bool
ReadPlain(const char* path, std::string& contents)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
    {
        return false;
    }
    FILE* fp = fopen(path, "rb");
    if (0 == fp)
    {
        return false;
    }
    char buf[16384];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), fp)) > 0)
    {
        contents.append(buf, n);
    }
    bool ok = !ferror(fp);
    fclose(fp);
    return ok;
}

//------------------------------------------------------------------------------
bool
WritePlain(const char* path, const std::string& data, std::string* why)
{
    std::filesystem::path p(path);
    std::error_code ec;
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
    return std::filesystem::is_regular_file(path.Get(), ec);
}

//------------------------------------------------------------------------------
bool
ReadAll(const zString& path, std::string& contents)
{
    contents.clear();
    if (!zFileServer2::HasInstance())
    {
        return ReadPlain(path.Get(), contents);
    }
    if (path.IsEmpty())
    {
        return false;
    }
    zFile* file = zFileServer2::Instance()->NewFileObject();
    bool ok = file->Open(path, "r");
    if (ok)
    {
        int size = file->GetSize();
        if (size > 0)
        {
            contents.resize((size_t)size);
            ok = (size == file->Read(contents.data(), size));
        }
        file->Close();
    }
    file->Release();
    if (!ok)
    {
        contents.clear();
    }
    return ok;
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
        fs->MakePath(path.ExtractDirName());
    }
    zString full = fs->ManglePath(path);
    if (full.IsEmpty())
    {
        if (why) *why = "no file name";
        return false;
    }
    return Platform::AtomicFile::WriteWhole(full.Get(), data.data(), data.size(), why);
}

} // namespace zXmlFile
