//------------------------------------------------------------------------------
//  POSIX files, folders and special folders.
//------------------------------------------------------------------------------
#include "platform/file/file.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform
{
// Wraps POSIX calls for open files, paths, folders and the program's special places. FileOpen
// allocates the handle that reading, writing and seeking work on, and FileClose releases it.
// WriteAll does the work of FileWrite and also serves callers that hold a bare descriptor, such as
// AtomicFile. File times count units of 100 nanoseconds from 1601, with EpochDelta shared by both
// directions of the conversion. The home folder is searched for upwards from the executable's path
// unless the environment names it.
struct FileHandle
{
    int fd;
};

// seconds between 1601-01-01 and 1970-01-01
static const uint64_t EpochDelta = 11644473600ULL;

//------------------------------------------------------------------------------
FileHandle*
FileOpen(const char* path, int access, int pattern)
{
    if (0 == path || 0 == path[0])
    {
        errno = ENOENT;
        return 0;
    }
    int flags;
    switch (access)
    {
        case FileReadAccess:      flags = O_RDONLY; break;
        // Only this mode empties an existing file; append and read-write keep its content.
        case FileWriteAccess:     flags = O_WRONLY | O_CREAT | O_TRUNC; break;
        case FileAppendAccess:    flags = O_RDWR | O_CREAT; break;
        case FileReadWriteAccess: flags = O_RDWR | O_CREAT; break;
        default: return 0;
    }
    // without waiting: a named pipe would block the open until a peer came
    int fd;
    do
    {
        fd = open(path, flags | O_CLOEXEC | O_NONBLOCK, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
    {
        return 0;
    }
    // only regular files: a folder opens read-only on POSIX, and a pipe or
    // device never ends or waits for a peer
    struct stat st;
    // Gives 0 for a regular file, EISDIR for a folder and EINVAL for other kinds. The value is
    // held in why because close may change errno before the caller reads it.
    int why = (0 != fstat(fd, &st)) ? errno : (S_ISREG(st.st_mode) ? 0 : (S_ISDIR(st.st_mode) ? EISDIR : EINVAL));
    if (0 != why)
    {
        close(fd);
        errno = why;
        return 0;
    }
    // Non-blocking mode was needed for the open alone; later reads and writes use the normal mode.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    posix_fadvise(fd, 0, 0, pattern == FileRandom ? POSIX_FADV_RANDOM : POSIX_FADV_SEQUENTIAL);
    if (FileAppendAccess == access)
    {
        // The position is set to the end once. O_APPEND is not used, so a later FileSeek also
        // moves the place of the next write.
        lseek(fd, 0, SEEK_END);
    }
    FileHandle* h = new FileHandle;
    h->fd = fd;
    return h;
}

//------------------------------------------------------------------------------
void
FileClose(FileHandle* h)
{
    if (h)
    {
        close(h->fd);
        delete h;
    }
}

//------------------------------------------------------------------------------
bool
WriteAll(int fd, const void* buf, size_t numBytes)
{
    const char* p = (const char*)buf;
    while (numBytes > 0)
    {
        // write may take only a part: if it takes 4 of 10 bytes, p moves on by 4 and the next
        // round offers the other 6.
        ssize_t n = write(fd, p, numBytes);
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n <= 0)
        {
            if (0 == n)
            {
                // A write that returns 0 sets no errno, so a reason is supplied for callers that
                // turn errno into text, as AtomicFile::Write does.
                errno = ENOSPC;
            }
            return false;
        }
        p += n;
        numBytes -= (size_t)n;
    }
    return true;
}

bool
FileWrite(FileHandle* h, const void* buf, int64_t numBytes)
{
    // The test comes before the cast, which would turn a negative count into a huge size_t.
    // Nothing to write counts as success.
    return numBytes <= 0 || WriteAll(h->fd, buf, (size_t)numBytes);
}

//------------------------------------------------------------------------------
int64_t
FileRead(FileHandle* h, void* buf, int64_t numBytes)
{
    char* p = (char*)buf;
    int64_t total = 0;
    while (total < numBytes)
    {
        ssize_t n = read(h->fd, p + total, (size_t)(numBytes - total));
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n < 0)
        {
            // An error gives -1 even when earlier rounds have already put bytes into buf.
            return -1;
        }
        if (n == 0)
        {
            // At the end of the file the result is smaller than numBytes, down to 0 when nothing
            // was left.
            break;
        }
        total += n;
    }
    return total;
}

//------------------------------------------------------------------------------
bool
FileSeek(FileHandle* h, int64_t offset, int origin)
{
    int whence = SEEK_SET;
    if (FileSeekCurrent == origin) whence = SEEK_CUR;
    else if (FileSeekEnd == origin) whence = SEEK_END;
    // A position before the start of the file fails, while one past the end is accepted.
    return lseek(h->fd, (off_t)offset, whence) >= 0;
}

//------------------------------------------------------------------------------
int64_t
FileTell(FileHandle* h)
{
    return (int64_t)lseek(h->fd, 0, SEEK_CUR);
}

//------------------------------------------------------------------------------
void
FileFlush(FileHandle* h)
{
    fsync(h->fd);
}

//------------------------------------------------------------------------------
int64_t
FileSize(FileHandle* h)
{
    struct stat st;
    if (fstat(h->fd, &st) != 0)
    {
        // A failed query looks the same to the caller as an empty file.
        return 0;
    }
    return (int64_t)st.st_size;
}

//------------------------------------------------------------------------------
bool
PathIsFile(const char* path)
{
    struct stat st;
    // Pipes and devices count as files here. stat follows links, so a link is judged by what it
    // points to.
    return 0 == stat(path, &st) && !S_ISDIR(st.st_mode);
}

//------------------------------------------------------------------------------
bool
PathOpensAsFile(const char* path)
{
    // A real open applies both the access rights and FileOpen's test for regular files, which
    // PathIsFile does not.
    FileHandle* h = FileOpen(path, FileReadAccess, FileRandom);
    FileClose(h);
    return 0 != h;
}

bool
IsNoRegularFile(int err)
{
    // EISDIR and EINVAL are what FileOpen sets for folders and other kinds; ENXIO comes from open
    // itself, for instance for a named pipe opened for writing that has no reader.
    return EISDIR == err || EINVAL == err || ENXIO == err;
}

//------------------------------------------------------------------------------
bool
PathIsDirectory(const char* path)
{
    struct stat st;
    return 0 == stat(path, &st) && S_ISDIR(st.st_mode);
}

//------------------------------------------------------------------------------
bool
PathIsExecutable(const char* path)
{
    struct stat st;
    // The test for a regular file is needed because folders usually carry execute bits too.
    return 0 == stat(path, &st) && S_ISREG(st.st_mode) && 0 == access(path, X_OK);
}

//------------------------------------------------------------------------------
bool
PathIsReadOnly(const char* path)
{
    struct stat st;
    if (0 != stat(path, &st))
    {
        // A path that cannot be examined is reported as read-only.
        return true;
    }
    // Only the owner's write bit is looked at, not whether this process may write.
    return 0 == (st.st_mode & S_IWUSR);
}

//------------------------------------------------------------------------------
void
PathSetReadOnly(const char* path, bool readOnly)
{
    struct stat st;
    if (0 != stat(path, &st))
    {
        return;
    }
    mode_t mode = st.st_mode & 07777;
    if (readOnly)
    {
        // Setting takes the write bit from owner, group and others, but clearing gives it back to
        // the owner only: 0664 becomes 0444 and then 0644.
        mode &= ~(mode_t)(S_IWUSR | S_IWGRP | S_IWOTH);
    }
    else
    {
        mode |= S_IWUSR;
    }
    chmod(path, mode);
}

//------------------------------------------------------------------------------
bool
FileDelete(const char* path)
{
    if (PathIsDirectory(path))
    {
        // A link to a folder is refused as well, since PathIsDirectory follows links.
        return false;
    }
    return 0 == unlink(path);
}

//------------------------------------------------------------------------------
bool
FileRename(const char* from, const char* to)
{
    if (PathIsDirectory(from) || PathIsDirectory(to))
    {
        return false;
    }
    // An existing file at the new name is replaced.
    return 0 == rename(from, to);
}

bool
FileLink(const char* from, const char* to)
{
    // Unlike FileRename this fails when the new name exists.
    return !PathIsDirectory(from) && 0 == link(from, to);
}

void
FolderSyncOf(const char* path)
{
    const char* slash = strrchr(path, '/');
    // "a/b" gives "a", "/b" gives "/" and "b" gives ".".
    const std::string folder = 0 == slash ? std::string(".") : slash == path ? std::string("/") : std::string(path, slash);
    int dfd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0)
    {
        fsync(dfd);
        close(dfd);
    }
}

//------------------------------------------------------------------------------
bool
DirectoryDelete(const char* path)
{
    return 0 == rmdir(path);
}

//------------------------------------------------------------------------------
bool
DirectoryCreate(const char* path)
{
    return 0 == mkdir(path, 0755);
}

//------------------------------------------------------------------------------
bool
DirectoryCreateAll(const char* path)
{
    std::string p(path);
    while (p.size() > 1 && p.back() == '/')
    {
        // Without this, "a/b/" would give "a/b" as its own parent. A lone "/" is kept.
        p.pop_back();
    }
    if (p.empty())
    {
        return false;
    }
    if (PathIsDirectory(p.c_str()))
    {
        return true;
    }
    size_t slash = p.find_last_of('/');
    if (slash != std::string::npos && slash > 0)
    {
        // For "/a/b/c" where only "/a" exists, the calls go down to "/a", then "/a/b" and "/a/b/c"
        // are created on the way back. A slash at position 0 means the parent is the root, which
        // needs no call.
        if (!DirectoryCreateAll(p.substr(0, slash).c_str()))
        {
            return false;
        }
    }
    // The second test accepts a folder that another thread or process created after the check
    // above.
    return DirectoryCreate(p.c_str()) || PathIsDirectory(p.c_str());
}

//------------------------------------------------------------------------------
bool
PathGetWriteTime(const char* path, uint64_t* fileTime)
{
    struct stat st;
    if (0 != stat(path, &st))
    {
        return false;
    }
    // The start of 1970 gives 11644473600 seconds, stored as 116444736000000000 units. Seconds
    // before 1601 are raised to 0 because the result is unsigned.
    int64_t sec = (int64_t)st.st_mtim.tv_sec + (int64_t)EpochDelta;
    if (sec < 0)
    {
        sec = 0;
    }
    *fileTime = (uint64_t)sec * 10000000ULL + (uint64_t)st.st_mtim.tv_nsec / 100;
    return true;
}

//------------------------------------------------------------------------------
bool
PathSetWriteTime(const char* path, uint64_t fileTime)
{
    struct timespec times[2];
    times[0].tv_sec = 0;
    // Leaves the access time as it is.
    times[0].tv_nsec = UTIME_OMIT;
    // The subtraction is signed, so times before 1970 give negative seconds. The remainder holds
    // the fraction: 5000000 units become 500000000 nanoseconds.
    times[1].tv_sec = (time_t)((int64_t)(fileTime / 10000000ULL) - (int64_t)EpochDelta);
    times[1].tv_nsec = (long)(fileTime % 10000000ULL) * 100;
    return 0 == utimensat(AT_FDCWD, path, times, 0);
}

//------------------------------------------------------------------------------
static bool
MatchFrom(const char* s, const char* p)
{
    for (;;)
    {
        if (*p == 0)
        {
            return *s == 0;
        }
        if (*p == '*')
        {
            while (*p == '*')
            {
                p++;
            }
            if (*p == 0)
            {
                return true;
            }
            // Tries the rest of the pattern at each remaining position: for "ab.txt" and "*.txt"
            // it fails at "a" and "b" and matches at ".txt". The end of the text need not be
            // tried, as the rest starts with a character that must match something.
            for (; *s; s++)
            {
                if (MatchFrom(s, p))
                {
                    return true;
                }
            }
            return false;
        }
        if (*s == 0)
        {
            return false;
        }
        if (*p != '?' && *p != *s)
        {
            return false;
        }
        p++;
        s++;
    }
}

//------------------------------------------------------------------------------
bool
WildcardMatch(const char* name, const char* pattern)
{
    // Treated as "everything", so that names without a dot match too; MatchFrom would refuse
    // "Makefile" for this pattern.
    if (0 == strcmp(pattern, "*.*"))
    {
        return true;
    }
    return MatchFrom(name, pattern);
}

//------------------------------------------------------------------------------
std::vector<std::string>
ListDirectory(const char* dirPath, const char* pattern, bool directories)
{
    std::vector<std::string> result;
    DIR* dir = opendir(dirPath);
    if (0 == dir)
    {
        // A folder that cannot be opened gives the same empty list as one without matches.
        return result;
    }
    std::string base(dirPath);
    if (base.empty() || base.back() != '/')
    {
        base += '/';
    }
    while (struct dirent* e = readdir(dir))
    {
        if (0 == strcmp(e->d_name, ".") || 0 == strcmp(e->d_name, ".."))
        {
            continue;
        }
        bool isDir;
        if (e->d_type == DT_DIR)
        {
            isDir = true;
        }
        else if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK)
        {
            // Some file systems do not report a type, and a link is listed by what it points to,
            // so both need a stat. A broken link ends up among the files.
            isDir = PathIsDirectory((base + e->d_name).c_str());
        }
        else
        {
            isDir = false;
        }
        if (isDir == directories && WildcardMatch(e->d_name, pattern))
        {
            result.push_back(e->d_name);
        }
    }
    closedir(dir);
    // readdir has no fixed order. The sort compares bytes, so upper-case ASCII letters come before
    // lower-case ones.
    std::sort(result.begin(), result.end());
    return result;
}

//------------------------------------------------------------------------------
static std::string
StripTrailingSlashes(std::string s)
{
    while (s.size() > 1 && s.back() == '/')
    {
        s.pop_back();
    }
    return s;
}

//------------------------------------------------------------------------------
static std::string
ParentOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
    {
        // Without a slash the path comes back unchanged, not as ".".
        return path;
    }
    if (slash == 0)
    {
        return "/";
    }
    return path.substr(0, slash);
}

//------------------------------------------------------------------------------
std::string
GetExecutablePath()
{
    char buf[PATH_MAX + 1];
    ssize_t n = readlink("/proc/self/exe", buf, PATH_MAX);
    if (n <= 0)
    {
        return std::string();
    }
    // readlink writes no closing zero; the extra byte of buf leaves room for it.
    buf[n] = 0;
    return std::string(buf);
}

//------------------------------------------------------------------------------
std::string
GetBinDirectory()
{
    std::string exe = GetExecutablePath();
    if (exe.empty())
    {
        return exe;
    }
    return ParentOf(exe);
}

//------------------------------------------------------------------------------
std::string
GetHomeDirectory()
{
    const char* env = getenv("HALVANE_HOME");
    if (env && env[0])
    {
        // The environment wins over the search below, and the folder is not checked.
        return StripTrailingSlashes(env);
    }
    std::string bin = GetBinDirectory();
    if (bin.empty())
    {
        return bin;
    }
#if defined(HALVANE_SOURCE_TREE) && defined(HALVANE_BUILD_TREE)
    // a program of the build folder uses the data of the tree it was built from
    char* build = realpath(HALVANE_BUILD_TREE, 0);
    if (build)
    {
        std::string b(build);
        free(build);
        // The slash added to b keeps "/x/build2" from counting as inside "/x/build".
        bool inBuild = (bin == b) || (0 == bin.compare(0, b.size() + 1, b + "/"));
        if (inBuild && PathIsDirectory((std::string(HALVANE_SOURCE_TREE) + "/data").c_str()))
        {
            return StripTrailingSlashes(HALVANE_SOURCE_TREE);
        }
    }
#endif
    std::string start = bin;
    if (start.substr(start.find_last_of('/') + 1) == "linux")
    {
        // For a program in "/opt/h/bin/linux" the search starts at "/opt/h".
        start = ParentOf(ParentOf(start));
    }
    std::string dir = start;
    // Tests start and up to four folders above it: from "/a/b/c" that is "/a/b/c", "/a/b", "/a"
    // and "/". The nearest one with a data folder wins; without any, start is returned.
    for (int level = 0; level <= 4; level++)
    {
        if (PathIsDirectory((dir == "/" ? std::string("/data") : dir + "/data").c_str()))
        {
            return dir;
        }
        if (dir == "/")
        {
            break;
        }
        dir = ParentOf(dir);
    }
    return start;
}

//------------------------------------------------------------------------------
std::string
GetTempDirectory()
{
    const char* env = getenv("TMPDIR");
    if (env && env[0])
    {
        return StripTrailingSlashes(env);
    }
    return "/tmp";
}

//------------------------------------------------------------------------------
std::string
GetUserDataDirectory()
{
    std::string dir;
    const char* xdg = getenv("XDG_DATA_HOME");
    // A relative value is ignored and the HOME branch is used.
    if (xdg && xdg[0] == '/')
    {
        dir = xdg;
    }
    else
    {
        const char* home = getenv("HOME");
        if (!(home && home[0]))
        {
            struct passwd* pw = getpwuid(getuid());
            // Without HOME the user's entry in the password database decides, and "/tmp" serves
            // when there is none.
            home = pw ? pw->pw_dir : "/tmp";
        }
        dir = std::string(home) + "/.local/share";
    }
    dir = StripTrailingSlashes(dir);
    // The path is returned whether or not the folder could be created.
    DirectoryCreateAll(dir.c_str());
    return dir;
}

//------------------------------------------------------------------------------
std::string
GetProgramsDirectory()
{
    return "/usr/local/bin";
}
} // namespace Platform
