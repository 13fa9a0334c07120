//------------------------------------------------------------------------------
//  zxmlfile.cc
//------------------------------------------------------------------------------
#include "engine/util/zxmlfile.h"
#include "engine/util/zstring.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace zXmlFile
{

//------------------------------------------------------------------------------
bool
Exists(const zString& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path.Get(), ec);
}

//------------------------------------------------------------------------------
bool
ReadAll(const zString& path, std::string& contents)
{
    contents.clear();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path.Get(), ec))
    {
        return false;
    }
    FILE* fp = fopen(path.Get(), "rb");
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
WriteAll(const zString& path, const std::string& data)
{
    std::filesystem::path p(path.Get());
    std::error_code ec;
    if (p.has_parent_path())
    {
        std::filesystem::create_directories(p.parent_path(), ec);
    }
    FILE* fp = fopen(path.Get(), "wb");
    if (0 == fp)
    {
        return false;
    }
    bool ok = (data.size() == fwrite(data.data(), 1, data.size(), fp));
    ok = (0 == fclose(fp)) && ok;
    return ok;
}

} // namespace zXmlFile
