#pragma once
//------------------------------------------------------------------------------
/**
    Files, folders and special folders on POSIX.

    Paths are plain UTF-8 texts with forward slashes. Nothing here knows
    URIs or assigns. Folder texts come back without a trailing slash.

    The special folders are the ones every table of assigns is built from
    (the foundation's and the engine kernel's), so both agree:

      home   the folder that holds the bundled "data" tree: $HALVANE_HOME
             when set; else, for a program inside the build folder, the
             source tree it was built from (recorded by the build); else,
             starting at the executable's folder (or two levels above it
             when that folder is named "linux"), the first folder at most
             four levels up that holds a "data" folder; else the
             executable's folder
      bin    the executable's folder
      user   $XDG_DATA_HOME, else ~/.local/share (created when missing)
      temp   $TMPDIR, else /tmp
*/
#include <cstdint>
#include <string>
#include <vector>

namespace Platform
{
/// an open file; null means "no file"
struct FileHandle;

enum FileAccess
{
    FileReadAccess = 0,      // existing file only
    FileWriteAccess = 1,     // created or truncated
    FileAppendAccess = 2,    // opened or created, positioned at the end
    FileReadWriteAccess = 3, // opened or created, positioned at the start
};

enum FilePattern
{
    FileRandom = 0,
    FileSequential = 1,
};

enum FileSeekOrigin
{
    FileSeekBegin = 0,
    FileSeekCurrent = 1,
    FileSeekEnd = 2,
};

/// open a regular file without waiting; null when it cannot be opened (no
/// message), errno telling why: EISDIR for a folder, EINVAL for a pipe or
/// device it opened, ENXIO for a socket or a pipe without a reader
FileHandle* FileOpen(const char* path, int access, int pattern);
/// close a file
void FileClose(FileHandle* h);
/// write all bytes; false on a failed or short write, errno tells why
bool FileWrite(FileHandle* h, const void* buf, int64_t numBytes);
/// the same for a descriptor: every byte written, retried on EINTR; false
/// with errno set (ENOSPC where the system wrote nothing)
bool WriteAll(int fd, const void* buf, size_t numBytes);
/// read up to numBytes; the count read (0 at the end), -1 on failure
int64_t FileRead(FileHandle* h, void* buf, int64_t numBytes);
/// move the file pointer; false on failure (a negative result position)
bool FileSeek(FileHandle* h, int64_t offset, int origin);
/// the file pointer
int64_t FileTell(FileHandle* h);
/// flush to the device
void FileFlush(FileHandle* h);
/// the file's size in bytes
int64_t FileSize(FileHandle* h);

/// true when the path is a regular file (or anything but a folder)
bool PathIsFile(const char* path);
/// true when the path opens as a regular file (FileOpen's check, without
/// waiting on a pipe); false with errno set as FileOpen sets it
bool PathOpensAsFile(const char* path);
/// true when FileOpen's errno says the path is there but no regular file
/// (a folder, a pipe, a device, a socket)
bool IsNoRegularFile(int err);
/// true when the path is a folder
bool PathIsDirectory(const char* path);
/// true when the path is a regular file that the user may run
bool PathIsExecutable(const char* path);
/// true when the owner may not write it; a missing path reads as read-only
bool PathIsReadOnly(const char* path);
/// set or clear the write permissions; a missing path is left alone
void PathSetReadOnly(const char* path, bool readOnly);
/// delete a file
bool FileDelete(const char* path);
/// move a file over another in one step: the target is either the old or the new file
bool FileRename(const char* from, const char* to);
/// a second name for an existing file (a hard link; no bytes are written);
/// false where it cannot be made
bool FileLink(const char* from, const char* to);
/// the entries of the folder that holds path reach the disk (after a
/// rename, link or delete there); best effort
void FolderSyncOf(const char* path);
/// delete an empty folder
bool DirectoryDelete(const char* path);
/// create the last component of a folder path
bool DirectoryCreate(const char* path);
/// create a folder and every missing parent
bool DirectoryCreateAll(const char* path);
/// last write time as 100-nanosecond intervals since 1601-01-01 UTC
bool PathGetWriteTime(const char* path, uint64_t* fileTime);
/// set the last write time (same unit); the access time is left alone
bool PathSetWriteTime(const char* path, uint64_t fileTime);
/// names (no path) of a folder's files or sub-folders matching a pattern
/// with the wildcards '*' and '?', sorted by name; "." and ".." never
std::vector<std::string> ListDirectory(const char* dirPath, const char* pattern, bool directories);
/// wildcard match of a name against '*' and '?' ("*.*" matches any name)
bool WildcardMatch(const char* name, const char* pattern);

/// full path of the running executable
std::string GetExecutablePath();
/// folder of the running executable
std::string GetBinDirectory();
/// root of the installation (see above)
std::string GetHomeDirectory();
/// temporary folder
std::string GetTempDirectory();
/// the user's data folder (created when missing)
std::string GetUserDataDirectory();
/// folder that holds installed programs (not created)
std::string GetProgramsDirectory();
} // namespace Platform
