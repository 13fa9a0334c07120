#pragma once
//------------------------------------------------------------------------------
/**
    @class Platform::AtomicFile

    A whole file written beside its target (".<name>.XXXXXX" in the same
    folder), flushed to the disk and renamed over the target: the target is
    then either the old file or the whole new one, never a part. On any
    failure the temporary file is removed, the target is left alone and
    Error() gives the reason in the system's words ("No space left on
    device").

    Several files that must change together are finished one by one and
    then handed to CommitTogether, which renames them all or none.
*/
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Platform
{
class AtomicFile
{
public:
    AtomicFile();
    /// an unfinished or uncommitted temporary file is removed
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    /// create the temporary file beside the target
    bool Open(const char* targetPath);
    /// append bytes to the temporary file
    bool Write(const void* data, size_t numBytes);
    /// flush to the disk and close; the temporary file waits for Commit
    bool Finish();
    /// finish when needed, then rename over the target
    bool Commit();
    /// remove the temporary file; the target is untouched
    void Discard();

    bool IsOpen() const { return this->fd >= 0; }
    /// the first failure's reason, empty when none
    const std::string& GetError() const { return this->error; }

    /// the data replaces the file at path; false with the reason in why
    static bool WriteWhole(const char* path, const void* data, size_t numBytes, std::string* why);
    /// copy a file's bytes over another through a temporary file; a new
    /// file gets the source's permissions, a replaced one keeps its own. A
    /// source of more than maxBytes (by its size, or by what it yields) is
    /// refused and nothing is written; *refusedSize (when given) is then
    /// the bytes seen, and -1 on any other outcome
    static bool CopyWhole(const char* from, const char* to, int64_t maxBytes, std::string* why,
                          int64_t* refusedSize = nullptr);
    /// rename finished files over their targets all together: when one
    /// rename fails, the targets already replaced get their old files back;
    /// false with the reason in why
    static bool CommitTogether(AtomicFile* const* files, int count, std::string* why);

private:
    bool Fail(int err, const char* what);

    int fd;
    bool finished;
    std::string target;
    std::string temp;
    std::string error;
};

/// rename each from[i] over to[i], all or none: when one rename fails the
/// targets already replaced get their old files back (the sources that
/// were not moved stay); false with the reason in why
bool RenameTogether(const std::vector<std::string>& from, const std::vector<std::string>& to, std::string* why);
/// the system's text for an error number ("No space left on device")
std::string ErrorText(int err);
} // namespace Platform
