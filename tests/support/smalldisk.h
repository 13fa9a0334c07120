#pragma once
//------------------------------------------------------------------------------
/**
    A folder on a small disk that a test fills up. Where the test may mount
    (root, in a user namespace or not), the folder gets a tmpfs of its own,
    in a mount namespace of the test process when one can be made, so that
    nothing stays mounted after the process; Fill then writes a filler file
    until the disk is full ("No space left on device"). Where it may not,
    Fill limits the size of every file this process writes (RLIMIT_FSIZE,
    SIGXFSZ ignored, "File too large"); the folder is then an ordinary one.
    Unfill and the destructor undo the filling.
*/
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace TestSupport
{
class SmallDisk
{
public:
    /// a tmpfs of the size on the folder (made when missing) where the test may mount
    SmallDisk(const std::filesystem::path& folder, size_t bytes) : folder(folder)
    {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        PrivateMounts();
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        this->mounted = 0 == mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str());
    }
    ~SmallDisk()
    {
        this->Unfill();
        if (this->mounted)
        {
            umount2(this->folder.c_str(), MNT_DETACH);
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    /// the folder has a small disk of its own
    bool Mounted() const { return this->mounted; }
    const std::filesystem::path& Folder() const { return this->folder; }

    /// from now on writes fail as on a full disk; on a mounted disk that
    /// many bytes stay free, so that small writes still go through
    void Fill(size_t leaveFree = 0)
    {
        if (this->filled)
        {
            return;
        }
        this->filled = true;
        if (this->mounted)
        {
            const std::string filler = (this->folder / ".filler").string();
            int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (fd >= 0)
            {
                std::vector<char> block(1 << 16, 'f');
                size_t size = block.size();
                off_t written = 0;
                while (size > 0)
                {
                    ssize_t n = write(fd, block.data(), size);
                    if (n <= 0)
                    {
                        // smaller pieces fill the last page
                        size /= 2;
                    }
                    else
                    {
                        written += n;
                    }
                }
                if (leaveFree > 0)
                {
                    ftruncate(fd, written > (off_t)leaveFree ? written - (off_t)leaveFree : 0);
                }
                close(fd);
            }
            return;
        }
        getrlimit(RLIMIT_FSIZE, &this->savedLimit);
        this->savedSignal = signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = { LimitBytes, this->savedLimit.rlim_max };
        setrlimit(RLIMIT_FSIZE, &small);
    }

    /// writes succeed again
    void Unfill()
    {
        if (!this->filled)
        {
            return;
        }
        this->filled = false;
        if (this->mounted)
        {
            unlink((this->folder / ".filler").c_str());
            return;
        }
        setrlimit(RLIMIT_FSIZE, &this->savedLimit);
        signal(SIGXFSZ, this->savedSignal);
    }

    /// the system's words for the failed writes
    std::string Reason() const { return strerror(this->mounted ? ENOSPC : EFBIG); }

    /// the size of file that still writes while filled without a mount
    static const rlim_t LimitBytes = 16;

private:
    /// a mount namespace of this process, once, where it can be made
    static void PrivateMounts()
    {
        static bool done = false;
        if (!done)
        {
            done = true;
            if (0 == unshare(CLONE_NEWNS))
            {
                mount("none", "/", 0, MS_REC | MS_PRIVATE, 0);
            }
        }
    }

    std::filesystem::path folder;
    bool mounted = false;
    bool filled = false;
    struct rlimit savedLimit = {};
    sighandler_t savedSignal = SIG_DFL;
};

/// every file below the folder (regular files, by path relative to it) with its bytes
inline std::vector<std::pair<std::string, std::string>>
FilesBelow(const std::filesystem::path& folder)
{
    std::vector<std::pair<std::string, std::string>> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    {
        if (!it->is_regular_file(ec) || it->path().filename() == ".filler")
        {
            continue;
        }
        std::string bytes;
        int fd = open(it->path().c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0)
        {
            char buf[1 << 16];
            ssize_t n;
            while ((n = read(fd, buf, sizeof(buf))) > 0)
            {
                bytes.append(buf, (size_t)n);
            }
            close(fd);
        }
        files.emplace_back(std::filesystem::relative(it->path(), folder, ec).string(), bytes);
    }
    std::sort(files.begin(), files.end());
    return files;
}
} // namespace TestSupport
