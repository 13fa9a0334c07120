//------------------------------------------------------------------------------
//  win360fswrapper.cc
//------------------------------------------------------------------------------
#include "foundation/io/win360/win360fswrapper.h"

#include <cctype>
#include "foundation/core/debug.h"
#include "platform/file/file.h"
#include "platform/file/atomicfile.h"
#include <cerrno>

namespace Win360
{
using Util::String;

//------------------------------------------------------------------------------
Win360FSWrapper::Handle
Win360FSWrapper::OpenFile(const String& path, AccessMode accessMode, AccessPattern accessPattern, int flags)
{
    // Failure shows as a null handle, which the caller has to test for: the other handle methods
    // assert that theirs is not null.
    return Platform::FileOpen(path.AsCString(), accessMode, accessPattern);
}

//------------------------------------------------------------------------------
void
Win360FSWrapper::CloseFile(Handle h)
{
    z_assert(0 != h);
    Platform::FileClose(h);
}

//------------------------------------------------------------------------------
/**
    A failed write is the disk's matter (full, gone), not a fault of the
    program: it is reported to the caller, never fatal.
*/
bool
Win360FSWrapper::Write(Handle h, const void* buf, int64_t numBytes, String* why)
{
    z_assert(0 != h);
    z_assert(buf != 0);
    // Writing zero bytes counts as a mistake of the caller, so empty data has to be skipped before
    // this call.
    z_assert(numBytes > 0);
    if (!Platform::FileWrite(h, buf, numBytes))
    {
        // errno is read straight after the failed write, before another library call can change
        // it. The reason is optional; the return value alone tells of the failure.
        if (why)
        {
            *why = Platform::ErrorText(errno).c_str();
        }
        return false;
    }
    return true;
}

//------------------------------------------------------------------------------
int64_t
Win360FSWrapper::Read(Handle h, void* buf, int64_t numBytes)
{
    z_assert(0 != h);
    z_assert(buf != 0);
    z_assert(numBytes > 0);
    // The count may be smaller than asked for, and 0 means the end of the file. Callers that need
    // a full block have to loop.
    int64_t n = Platform::FileRead(h, buf, numBytes);
    // Unlike a failed write, a failed read is raised as an error here and not left to the caller.
    if (n < 0)
    {
        z_error("Win360FSWrapper: ReadFile() failed!");
    }
    return n;
}

//------------------------------------------------------------------------------
void
Win360FSWrapper::Seek(Handle h, int64_t offset, SeekOrigin orig)
{
    z_assert(0 != h);
    // 1 seeks from the current position and 2 from the end; any other value counts from the
    // beginning. The offset is signed, so it can point backwards from the last two.
    int origin = Platform::FileSeekBegin;
    if (1 == orig) origin = Platform::FileSeekCurrent;
    else if (2 == orig) origin = Platform::FileSeekEnd;
    Platform::FileSeek(h, offset, origin);
}

//------------------------------------------------------------------------------
int64_t
Win360FSWrapper::Tell(Handle h)
{
    z_assert(0 != h);
    return Platform::FileTell(h);
}

//------------------------------------------------------------------------------
void
Win360FSWrapper::Flush(Handle h)
{
    z_assert(0 != h);
    Platform::FileFlush(h);
}

//------------------------------------------------------------------------------
bool
Win360FSWrapper::Eof(Handle h)
{
    z_assert(0 != h);
    // Position and size are both asked for on each call, so a file that has grown is no longer at
    // its end. An empty file is at its end at once (0 >= 0), and so is a position beyond the last
    // byte.
    return Tell(h) >= GetFileSize(h);
}

//------------------------------------------------------------------------------
int64_t
Win360FSWrapper::GetFileSize(Handle h)
{
    z_assert(0 != h);
    return Platform::FileSize(h);
}

//------------------------------------------------------------------------------
void
Win360FSWrapper::SetReadOnly(const String& path, bool readOnly)
{
    z_assert(path.IsValid());
    // Works on the path, so no open handle is needed.
    Platform::PathSetReadOnly(path.AsCString(), readOnly);
}

//------------------------------------------------------------------------------
bool
Win360FSWrapper::IsReadOnly(const String& path)
{
    z_assert(path.IsValid());
    return Platform::PathIsReadOnly(path.AsCString());
}

//------------------------------------------------------------------------------
bool
Win360FSWrapper::DeleteFile(const String& path)
{
    z_assert(path.IsValid());
    // Failure is reported through the result and raises no error; the directory calls do the same.
    return Platform::FileDelete(path.AsCString());
}

//------------------------------------------------------------------------------
bool
Win360FSWrapper::DeleteDirectory(const String& path)
{
    z_assert(path.IsValid());
    return Platform::DirectoryDelete(path.AsCString());
}

//------------------------------------------------------------------------------
bool
Win360FSWrapper::FileExists(const String& path)
{
    z_assert(path.IsValid());
    // True for files only: an existing directory gives false here, and DirectoryExists answers for
    // those.
    return Platform::PathIsFile(path.AsCString());
}

//------------------------------------------------------------------------------
bool
Win360FSWrapper::DirectoryExists(const String& path)
{
    z_assert(path.IsValid());
    return Platform::PathIsDirectory(path.AsCString());
}

//------------------------------------------------------------------------------
void
Win360FSWrapper::SetFileWriteTime(const String& path, IO::FileTime fileTime)
{
    z_assert(path.IsValid());
    // The handle only proves that the file can be opened. The time is set through the path, after
    // the handle is closed again.
    Handle h = OpenFile(path, 3, 1);
    if (0 == h)
    {
        z_error("Win360FSWrapper::SetFileWriteTime(): failed to open file '%s'!", Core::QuotedText(path.AsCString()).Get());
    }
    CloseFile(h);
    // The time travels as the plain 64-bit number inside FileTime; GetFileWriteTime builds its
    // result from the same form.
    Platform::PathSetWriteTime(path.AsCString(), fileTime.AsUInt64());
}

//------------------------------------------------------------------------------
IO::FileTime
Win360FSWrapper::GetFileWriteTime(const String& path)
{
    z_assert(path.IsValid());
    uint64_t t = 0;
    // Directories have a write time as well, so the second test is what limits this method to
    // files. A missing file already fails the first.
    if (!Platform::PathGetWriteTime(path.AsCString(), &t) || !Platform::PathIsFile(path.AsCString()))
    {
        z_error("Win360FSWrapper::GetFileWriteTime(): failed to open file '%s'!", Core::QuotedText(path.AsCString()).Get());
    }
    return IO::FileTime(t);
}

//------------------------------------------------------------------------------
bool
Win360FSWrapper::CreateDirectory(const String& path)
{
    z_assert(path.IsValid());
    return Platform::DirectoryCreate(path.AsCString());
}

//------------------------------------------------------------------------------
static Util::Array<String>
List(const String& dirPath, const String& pattern, bool dirs)
{
    // Shared by ListFiles and ListDirectories, which differ only in the last argument.
    z_assert(dirPath.IsValid());
    z_assert(pattern.IsValid());
    Util::Array<String> result;
    // The pattern is applied by the platform call; nothing is filtered or sorted afterwards. No
    // match gives an empty array.
    std::vector<std::string> names = Platform::ListDirectory(dirPath.AsCString(), pattern.AsCString(), dirs);
    for (const std::string& name : names)
    {
        // The names are converted one by one because the platform layer uses std::string and the
        // callers expect Util::String.
        result.Append(String(name.c_str()));
    }
    return result;
}

//------------------------------------------------------------------------------
Util::Array<String>
Win360FSWrapper::ListFiles(const String& dirPath, const String& pattern)
{
    return List(dirPath, pattern, false);
}

//------------------------------------------------------------------------------
Util::Array<String>
Win360FSWrapper::ListDirectories(const String& dirPath, const String& pattern)
{
    return List(dirPath, pattern, true);
}

//------------------------------------------------------------------------------
/// "file://" + an absolute path gives file:///path
static String
FileUri(const std::string& path)
{
    if (path.empty())
    {
        return String();
    }
    String s("file://");
    s.Append(path.c_str());
    return s;
}

//------------------------------------------------------------------------------
String Win360FSWrapper::GetUserDirectory() { return FileUri(Platform::GetUserDataDirectory()); }
// The same directory as GetUserDirectory; both names lead to the one user data directory.
String Win360FSWrapper::GetUserAppDataDirectory() { return FileUri(Platform::GetUserDataDirectory()); }
String Win360FSWrapper::GetAppDataDirectory() { return String(Platform::GetUserDataDirectory().c_str()); }
String Win360FSWrapper::GetProgramsDirectory() { return FileUri(Platform::GetProgramsDirectory()); }
String Win360FSWrapper::GetTempDirectory() { return FileUri(Platform::GetTempDirectory()); }
String Win360FSWrapper::GetBinDirectory() { return FileUri(Platform::GetBinDirectory()); }
String Win360FSWrapper::GetHomeDirectory() { return FileUri(Platform::GetHomeDirectory()); }

//------------------------------------------------------------------------------
bool
Win360FSWrapper::IsDeviceName(const String& str)
{
    // Takes the letter without its colon: "C" is a device name, "C:" and "ab" are not. URI::Split
    // uses this to tell a drive from a scheme. isascii comes first because isalpha depends on the
    // locale and may accept other characters.
    return (1 == str.Length()) && isascii((unsigned char)str.AsCString()[0]) &&
           isalpha((unsigned char)str.AsCString()[0]);
}
} // namespace Win360
