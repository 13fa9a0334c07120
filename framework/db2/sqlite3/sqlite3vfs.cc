//------------------------------------------------------------------------------
//  sqlite3vfs.cc
//------------------------------------------------------------------------------
#include "framework/db2/sqlite3/sqlite3vfs.h"
#include "platform/file/file.h"
#include <sqlite3.h>
#include <cerrno>
#include <mutex>
#include <string>

namespace Db2
{
namespace
{
sqlite3_vfs* Unix = nullptr;
sqlite3_vfs Shim;

/// there, but no regular file: SQLite would wait on a pipe for ever, and
/// read or write a device as if it were its file
bool
ThereButNoRegularFile(const char* path)
{
    const int saved = errno;
    const bool refused = path && !Platform::PathOpensAsFile(path) && Platform::IsNoRegularFile(errno);
    errno = saved;
    return refused;
}

int
OpenChecked(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    // SQLite reads a failed open by its methods: none
    file->pMethods = nullptr;
    if (ThereButNoRegularFile(name))
    {
        return SQLITE_NOTADB;
    }
    // the unix VFS opens "-shm" by itself, never through xOpen, once the
    // "-wal" it belongs to is open
    if (name && (flags & SQLITE_OPEN_WAL) && ThereButNoRegularFile((std::string(sqlite3_filename_database(name)) + "-shm").c_str()))
    {
        return SQLITE_NOTADB;
    }
    return Unix->xOpen(Unix, name, file, flags, outFlags);
}
} // namespace

const char*
Sqlite3Vfs::Name()
{
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_initialize();
        Unix = sqlite3_vfs_find("unix");
        if (!Unix)
        {
            Unix = sqlite3_vfs_find(nullptr);
        }
        if (!Unix)
        {
            return;
        }
        // the other methods keep the unix VFS's own data and take no
        // state from the VFS they are called through
        Shim = *Unix;
        Shim.pNext = nullptr;
        Shim.zName = "halvane";
        Shim.xOpen = OpenChecked;
        sqlite3_vfs_register(&Shim, 1);
    });
    // without a VFS to stand over, SQLite's own default
    return Unix ? Shim.zName : nullptr;
}
} // namespace Db2
