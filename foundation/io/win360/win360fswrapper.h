#pragma once
//------------------------------------------------------------------------------
/**
    @class Win360::Win360FSWrapper

    The foundation's only door to the file system: static operations on
    plain paths and open files, over the platform's file layer. Nothing
    here knows URIs or assigns; callers hand in resolved paths.

    Special folders come back as "file://" URI texts of absolute paths
    (file:///home/me/.local/share), except GetAppDataDirectory, which is a
    plain path. Listings are sorted by name; names are case-sensitive.
*/
#include "foundation/util/string.h"
#include "foundation/util/array.h"
#include "foundation/io/filetime.h"

namespace Platform { struct FileHandle; }

namespace Win360
{
class Win360FSWrapper
{
public:
    /// an open file; null means no file
    typedef Platform::FileHandle* Handle;
    /// access modes, patterns and seek origins match IO::Stream's
    typedef int AccessMode;
    typedef int AccessPattern;
    typedef int SeekOrigin;

    static Handle OpenFile(const Util::String& path, AccessMode accessMode, AccessPattern accessPattern, int flags = 0);
    static void CloseFile(Handle h);
    /// false on a failed or short write (a full disk), with the reason in why
    static bool Write(Handle h, const void* buf, int64_t numBytes, Util::String* why = 0);
    static int64_t Read(Handle h, void* buf, int64_t numBytes);
    static void Seek(Handle h, int64_t offset, SeekOrigin orig);
    static int64_t Tell(Handle h);
    static void Flush(Handle h);
    static bool Eof(Handle h);
    static int64_t GetFileSize(Handle h);

    static void SetReadOnly(const Util::String& path, bool readOnly);
    static bool IsReadOnly(const Util::String& path);
    static bool DeleteFile(const Util::String& path);
    static bool DeleteDirectory(const Util::String& path);
    static bool FileExists(const Util::String& path);
    static bool DirectoryExists(const Util::String& path);
    static void SetFileWriteTime(const Util::String& path, IO::FileTime fileTime);
    static IO::FileTime GetFileWriteTime(const Util::String& path);
    static bool CreateDirectory(const Util::String& path);
    static Util::Array<Util::String> ListFiles(const Util::String& dirPath, const Util::String& pattern);
    static Util::Array<Util::String> ListDirectories(const Util::String& dirPath, const Util::String& pattern);

    static Util::String GetUserDirectory();
    static Util::String GetUserAppDataDirectory();
    static Util::String GetAppDataDirectory();
    static Util::String GetProgramsDirectory();
    static Util::String GetTempDirectory();
    static Util::String GetBinDirectory();
    static Util::String GetHomeDirectory();

    /// true for a single ASCII letter (a drive letter)
    static bool IsDeviceName(const Util::String& str);
};
} // namespace Win360
