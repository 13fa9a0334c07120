#pragma once
//------------------------------------------------------------------------------
/**
    The files SQLite opens by name: the database and those it opens beside
    it (its "-journal", "-wal", "-shm" and a super-journal). A shim over the
    default unix VFS opens each one only once the platform's non-blocking
    check finds it a regular file or missing; what is there but no regular
    file (a named pipe, a folder, a device, a socket) fails its open with
    SQLITE_NOTADB, the code a damaged database gets. Everything else,
    journal and atomic commit included, is the unix VFS's own.
*/

namespace Db2
{
namespace Sqlite3Vfs
{
/// the shim's name for sqlite3_open_v2, registered as the default VFS on
/// the first call
const char* Name();
} // namespace Sqlite3Vfs
} // namespace Db2
