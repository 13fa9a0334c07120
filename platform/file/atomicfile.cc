//------------------------------------------------------------------------------
//  Whole files through a temporary file and a rename.
//------------------------------------------------------------------------------
#include "platform/file/atomicfile.h"
#include "platform/file/file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <vector>

namespace Platform
{
namespace
{
// Replaces whole files by writing a temporary file in the target's folder, syncing it and renaming
// it over the target. An AtomicFile passes through Open, Write, Finish and Commit, and Commit runs
// Finish itself. A failing step on this path goes to Fail, which keeps the first error text and
// discards the temporary file. CommitTogether finishes several files and hands their names to
// RenameTogether, which undoes a half-done set from hard-linked backups.
std::string
FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (std::string::npos == slash)
    {
        return ".";
    }
    return 0 == slash ? std::string("/") : path.substr(0, slash);
}

std::string
NameOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return std::string::npos == slash ? path : path.substr(slash + 1);
}

/// a free name ".<name>.<tag>XXXXXX" beside path, created empty when keep
int
MakeBeside(const std::string& path, const char* tag, std::string& out)
{
    // For "dir/a.txt" and the tag "old" the pattern is "dir/.a.txt.oldXXXXXX". Staying in the
    // target's folder matters because rename and link do not work across file systems.
    std::string pattern = FolderOf(path) + "/." + NameOf(path) + "." + tag + "XXXXXX";
    // mkostemp overwrites the X characters in place, so it needs a writable copy that ends in a
    // zero.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back(0);
    int fd = mkostemp(buf.data(), O_CLOEXEC);
    if (fd >= 0)
    {
        out.assign(buf.data());
    }
    return fd;
}

bool
PathExistsHere(const std::string& path)
{
    struct stat st;
    // lstat looks at the name itself, so a link whose target is gone still counts as existing.
    return !path.empty() && 0 == lstat(path.c_str(), &st);
}

/// the mode a file the program creates gets: 0666 less the process's
/// umask, read without changing it (other threads may create files)
mode_t
NewFileMode()
{
    // Worked out once, on the first call; a later change of the umask is not noticed. When no
    // Umask line can be read, 022 applies and the mode is 0666 & ~022 = 0644.
    static const mode_t mode = [] {
        mode_t mask = 022;
        if (FILE* f = fopen("/proc/self/status", "r"))
        {
            char line[128];
            unsigned int m = 0;
            while (fgets(line, sizeof(line), f))
            {
                if (1 == sscanf(line, "Umask: %o", &m))
                {
                    mask = (mode_t)m;
                    break;
                }
            }
            fclose(f);
        }
        return (mode_t)(0666 & ~mask);
    }();
    return mode;
}
} // namespace

//------------------------------------------------------------------------------
std::string
ErrorText(int err)
{
    char buf[256];
    // This form of strerror_r may return a fixed text and leave buf untouched, so the returned
    // pointer is used and not buf.
    const char* text = strerror_r(err, buf, sizeof(buf));
    return text ? std::string(text) : std::string("unknown error");
}

//------------------------------------------------------------------------------
AtomicFile::AtomicFile() :
    fd(-1),
    finished(false)
{
}

AtomicFile::~AtomicFile()
{
    this->Discard();
}

// Returns false in every case, so that callers can return its result directly. Only the first
// failure since Open sets the text; what is used only when err is 0.
bool
AtomicFile::Fail(int err, const char* what)
{
    if (this->error.empty())
    {
        this->error = err ? ErrorText(err) : std::string(what);
    }
    this->Discard();
    return false;
}

//------------------------------------------------------------------------------
bool
AtomicFile::Open(const char* targetPath)
{
    // An object may be opened again; a temporary file still pending from the earlier use is
    // removed first.
    this->Discard();
    this->error.clear();
    this->finished = false;
    if (0 == targetPath || 0 == targetPath[0])
    {
        return this->Fail(ENOENT, "");
    }
    this->target = targetPath;
    this->fd = MakeBeside(this->target, "", this->temp);
    if (this->fd < 0)
    {
        this->temp.clear();
        return this->Fail(errno, "");
    }
    // the new file keeps the old one's permissions; a new one gets what
    // the user's umask leaves
    struct stat st;
    mode_t mode = NewFileMode();
    if (0 == stat(targetPath, &st) && S_ISREG(st.st_mode))
    {
        mode = st.st_mode & 07777;
    }
    // mkostemp creates the file with mode 0600, so the wanted mode has to be set explicitly.
    fchmod(this->fd, mode);
    return true;
}

bool
AtomicFile::Write(const void* data, size_t numBytes)
{
    if (this->fd < 0)
    {
        return this->Fail(EBADF, "");
    }
    return WriteAll(this->fd, data, numBytes) || this->Fail(errno, "");
}

bool
AtomicFile::Finish()
{
    if (this->finished)
    {
        return true;
    }
    if (this->fd < 0)
    {
        return this->Fail(EBADF, "");
    }
    // The content must be on the disk before the rename; otherwise a crash could leave the
    // target's name on a file that lacks its data.
    if (0 != fsync(this->fd))
    {
        return this->Fail(errno, "");
    }
    int rc = close(this->fd);
    // Given up whatever close returned, so that Discard does not close the same number again,
    // which another thread may have received by then. An interrupted close is taken as done.
    this->fd = -1;
    if (0 != rc && EINTR != errno)
    {
        return this->Fail(errno, "");
    }
    this->finished = true;
    return true;
}

bool
AtomicFile::Commit()
{
    if (!this->Finish())
    {
        return false;
    }
    if (0 != rename(this->temp.c_str(), this->target.c_str()))
    {
        return this->Fail(errno, "");
    }
    // The temporary name is gone after the rename; clearing it keeps a later Discard from
    // unlinking that name.
    this->temp.clear();
    this->finished = false;
    // The rename is a change to the folder, which needs its own sync to survive a crash.
    FolderSyncOf(this->target.c_str());
    return true;
}

void
AtomicFile::Discard()
{
    if (this->fd >= 0)
    {
        close(this->fd);
        this->fd = -1;
    }
    if (!this->temp.empty())
    {
        unlink(this->temp.c_str());
        this->temp.clear();
    }
    this->finished = false;
}

//------------------------------------------------------------------------------
bool
AtomicFile::WriteWhole(const char* path, const void* data, size_t numBytes, std::string* why)
{
    AtomicFile file;
    // The chain stops at the first failing step, whose reason is then held in file.
    bool ok = file.Open(path) && file.Write(data, numBytes) && file.Commit();
    if (!ok && why)
    {
        *why = file.GetError();
    }
    return ok;
}

bool
AtomicFile::CopyWhole(const char* from, const char* to, int64_t maxBytes, std::string* why, int64_t* refusedSize)
{
    if (refusedSize) *refusedSize = -1;
    auto refuse = [&](int64_t size) {
        if (refusedSize) *refusedSize = size;
        if (why)
        {
            *why = "it holds " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) +
                   " a copy of it may";
        }
        return false;
    };
    int in = open(from, O_RDONLY | O_CLOEXEC);
    if (in < 0)
    {
        if (why) *why = ErrorText(errno);
        return false;
    }
    // the size is tested before anything is written (a sparse file reports
    // its whole size); what the source yields is counted too
    struct stat src, dst;
    const bool known = 0 == fstat(in, &src);
    if (known && S_ISREG(src.st_mode) && ((int64_t)src.st_size > maxBytes))
    {
        close(in);
        return refuse((int64_t)src.st_size);
    }
    AtomicFile file;
    const bool replaces = 0 == stat(to, &dst);
    bool ok = file.Open(to);
    // a new file gets the source's permissions (a program stays runnable)
    if (ok && !replaces && known)
    {
        // The owner's write bit is added to the source's mode: a source of 0555 gives a copy of
        // 0755.
        fchmod(file.fd, (src.st_mode & 07777) | S_IWUSR);
    }
    char buf[1 << 16];
    int64_t copied = 0;
    bool over = false;
    while (ok)
    {
        ssize_t n = read(in, buf, sizeof(buf));
        if (n < 0 && EINTR == errno)
        {
            continue;
        }
        if (n < 0)
        {
            file.Fail(errno, "");
            ok = false;
            break;
        }
        if (0 == n)
        {
            break;
        }
        // Catches a source that grows or whose size says nothing about its content. With maxBytes
        // at 100000 and full reads of 65536, the second read brings copied to 131072 and the loop
        // ends before that block is written.
        copied += n;
        if (copied > maxBytes)
        {
            over = true;
            ok = false;
            break;
        }
        ok = file.Write(buf, (size_t)n);
    }
    close(in);
    if (over)
    {
        file.Discard();
        return refuse(copied);
    }
    // Commit runs only when the source was read to its end, so a partial copy never reaches the
    // target.
    ok = ok && file.Commit();
    if (!ok && why)
    {
        *why = file.GetError();
    }
    return ok;
}

//------------------------------------------------------------------------------
/**
    Each target that exists is first linked to a backup name beside it, so
    that a rename that fails half-way can put the old files back. Where the
    file system has no hard links the renames go without backups.
*/
bool
RenameTogether(const std::vector<std::string>& from, const std::vector<std::string>& to, std::string* why)
{
    // Surplus entries of the longer list are ignored.
    const size_t count = std::min(from.size(), to.size());
    std::vector<std::string> backups(count);
    // a target that was there but could not be backed up stays new on undo
    std::vector<bool> existed(count, false);
    auto dropBackups = [&]() {
        for (const std::string& b : backups)
        {
            if (!b.empty()) unlink(b.c_str());
        }
    };
    for (size_t i = 0; i < count; i++)
    {
        struct stat st;
        // A target that is not there needs no backup; existed stays false, which tells the undo to
        // delete what was renamed to that place.
        if (0 != lstat(to[i].c_str(), &st))
        {
            continue;
        }
        existed[i] = true;
        std::string name;
        int bfd = MakeBeside(to[i], "old", name);
        if (bfd < 0)
        {
            int err = errno;
            dropBackups();
            if (why) *why = ErrorText(err);
            return false;
        }
        close(bfd);
        // link refuses a name that exists, so the empty placeholder is removed and only its unique
        // name is used.
        unlink(name.c_str());
        if (0 != link(to[i].c_str(), name.c_str()))
        {
            int err = errno;
            // These errors mean that no hard link can be made here; other errors end the call
            // before any target has changed.
            if (EPERM == err || EOPNOTSUPP == err || EXDEV == err)
            {
                continue;
            }
            dropBackups();
            if (why) *why = ErrorText(err);
            return false;
        }
        backups[i] = name;
    }
    // When the third of three renames fails, i is 2: targets 0 and 1 are restored or removed, and
    // target 2 still holds its old file.
    for (size_t i = 0; i < count; i++)
    {
        if (0 == rename(from[i].c_str(), to[i].c_str()))
        {
            continue;
        }
        int err = errno;
        // put back what was replaced; the new files go
        for (size_t j = 0; j < i; j++)
        {
            std::string& b = backups[j];
            if (!b.empty())
            {
                // a backup that cannot go back stays beside, not dropped
                rename(b.c_str(), to[j].c_str());
                b.clear();
            }
            else if (!existed[j])
            {
                unlink(to[j].c_str());
            }
        }
        // What is left now are the backups of targets that were not replaced, which are only
        // second names of files still in place.
        dropBackups();
        if (why) *why = ErrorText(err);
        return false;
    }
    dropBackups();
    if (count > 0)
    {
        FolderSyncOf(to[0].c_str());
    }
    return true;
}

bool
AtomicFile::CommitTogether(AtomicFile* const* files, int count, std::string* why)
{
    std::vector<std::string> from;
    std::vector<std::string> to;
    for (int i = 0; i < count; i++)
    {
        // Every file is finished before the first rename, so a full disk shows up while all
        // targets are still untouched.
        if (!files[i]->Finish())
        {
            if (why) *why = files[i]->GetError();
            return false;
        }
        from.push_back(files[i]->temp);
        to.push_back(files[i]->target);
    }
    const bool ok = RenameTogether(from, to, why);
    for (int i = 0; i < count; i++)
    {
        // renamed away (or removed by the undo) when ok; else still there
        if (ok || !PathExistsHere(files[i]->temp))
        {
            files[i]->temp.clear();
        }
        // With finished reset and no open descriptor, a further Commit fails with EBADF; the
        // object has to be opened again. A temporary name that was kept is removed by Discard or
        // the destructor.
        files[i]->finished = false;
    }
    return ok;
}
} // namespace Platform
