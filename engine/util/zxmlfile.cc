//------------------------------------------------------------------------------
//  zxmlfile.cc
//------------------------------------------------------------------------------
#include "engine/util/zxmlfile.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/util/zstring.h"
#include "foundation/io/ioserver.h"
#include "foundation/io/stream.h"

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
WritePlain(const char* path, const std::string& data)
{
    std::filesystem::path p(path);
    std::error_code ec;
    if (p.has_parent_path())
    {
        std::filesystem::create_directories(p.parent_path(), ec);
    }
    FILE* fp = fopen(path, "wb");
    if (0 == fp)
    {
        return false;
    }
    bool ok = (data.size() == fwrite(data.data(), 1, data.size(), fp));
    ok = (0 == fclose(fp)) && ok;
    return ok;
}

//------------------------------------------------------------------------------
/**
    A local file path as a "file" URI, built from its parts so that the
    foundation's own assigns never see it.
*/
bool
WriteThroughIo(const zString& fullPath, const std::string& data)
{
    IO::URI uri;
    uri.SetScheme("file");
    uri.SetLocalPath(fullPath.Get());
    Ptr<IO::Stream> stream = IO::IoServer::Instance()->CreateStream(uri);
    stream->SetAccessMode(IO::Stream::WriteAccess);
    if (!stream->Open())
    {
        return false;
    }
    if (!data.empty())
    {
        stream->Write(data.data(), (IO::Stream::Size)data.size());
    }
    stream->Close();
    return true;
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
WriteAll(const zString& path, const std::string& data)
{
    if (!zFileServer2::HasInstance() || !IO::IoServer::HasInstance())
    {
        return WritePlain(path.Get(), data);
    }
    zFileServer2* fs = zFileServer2::Instance();
    if (path.FindLastPathSeparator())
    {
        fs->MakePath(path.ExtractDirName());
    }
    zString full = fs->ManglePath(path);
    return full.IsValid() && WriteThroughIo(full, data);
}

} // namespace zXmlFile
