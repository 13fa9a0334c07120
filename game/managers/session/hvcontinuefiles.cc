//------------------------------------------------------------------------------
//  hvcontinuefiles.cc
//------------------------------------------------------------------------------
#include "game/managers/session/hvcontinuefiles.h"
#include <sqlite3.h>
#include <cerrno>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>
#include "engine/kernel/zfileserver2.h"
#include "foundation/core/debug.h"
#include "foundation/io/wholefile.h"
#include "framework/db2/dbserver.h"
#include "framework/db2/sqlite3/sqlite3database.h"
#include "game/managers/communication/hvcommunicationmanager.h"
#include "platform/file/atomicfile.h"

namespace Managers
{
namespace
{
/// the game database's own connection when it is open on that file (it is
/// opened in exclusive locking mode, so no second connection could read it)
sqlite3*
OpenGameDatabaseHandle(const zString& mangledPath)
{
    if (!Db2::DbServer::HasInstance())
    {
        return 0;
    }
    Db2::Sqlite3Database* db = dynamic_cast<Db2::Sqlite3Database*>(Db2::DbServer::Instance()->GetGameDatabase());
    if (!db || !db->IsOpen())
    {
        return 0;
    }
    const zString open = zFileServer2::Instance()->ManglePath(db->GetFilename());
    return open == mangledPath ? db->GetSqliteHandle() : 0;
}
} // namespace

/**
    SQLite's backup reads through the game's own connection when that holds
    the file, else through a new one that gives up after about two seconds
    of locks.
*/
bool
HvContinueFiles::CopyDatabase(const zString& from, const zString& to, zString& error)
{
    zFileServer2* fs = zFileServer2::Instance();
    const zString src = fs->ManglePath(from);
    const zString dst = fs->ManglePath(to);
    // bounded as every copy of a game database is
    const int64_t size = fs->GetFileSize(from);
    if (size > IO::FileKinds::GameDatabase.maxBytes)
    {
        error = IO::WholeFileRefusal(src.Get(), size, IO::FileKinds::GameDatabase).c_str();
        return false;
    }
    zString tmp;
    tmp.Format("%s.part%d", dst.Get(), (int)getpid());
    unlink(tmp.Get());

    sqlite3* live = OpenGameDatabaseHandle(src);
    sqlite3* own = 0;
    sqlite3* out = 0;
    bool ok = live || SQLITE_OK == sqlite3_open_v2(src.Get(), &own, SQLITE_OPEN_READONLY, 0);
    sqlite3* in = live ? live : own;
    ok = ok && SQLITE_OK == sqlite3_open_v2(tmp.Get(), &out, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, 0);
    if (ok)
    {
        sqlite3_backup* backup = sqlite3_backup_init(out, "main", in, "main");
        if (backup)
        {
            int rc;
            int waits = 0;
            do
            {
                rc = sqlite3_backup_step(backup, -1);
                if (SQLITE_BUSY == rc || SQLITE_LOCKED == rc)
                {
                    if (++waits > 100)
                    {
                        break;
                    }
                    sqlite3_sleep(20);
                }
            } while (SQLITE_OK == rc || SQLITE_BUSY == rc || SQLITE_LOCKED == rc);
            ok = SQLITE_DONE == rc;
            sqlite3_backup_finish(backup);
            if (!ok && (SQLITE_BUSY == rc || SQLITE_LOCKED == rc))
            {
                error = "the database stayed locked";
            }
        }
        else
        {
            ok = false;
        }
    }
    if (!ok && error.IsEmpty())
    {
        sqlite3* db = out ? out : in;
        error = db ? sqlite3_errmsg(db) : "out of memory";
    }
    if (own) sqlite3_close(own);
    if (out) sqlite3_close(out);
    if (ok && 0 != rename(tmp.Get(), dst.Get()))
    {
        error = "cannot rename the copy";
        ok = false;
    }
    if (!ok)
    {
        unlink(tmp.Get());
    }
    return ok;
}

/**
    A kept "continue.db4" that the new text has no database for is moved
    aside before the renames and removed after them: a stop in between
    leaves the old text without a database, never beside another match's.
*/
bool
HvContinueFiles::Write(const zString& profile, const MatchWriter& writeMatch, zString& why)
{
    zFileServer2* fs = zFileServer2::Instance();
    zString folder;
    folder.Format("user:Halvane/profiles/%s/", profile.Get());
    fs->MakePath(folder);
    const zString continuePath = folder + "continue.hvs";
    const zString gameDb = folder + "game.db4";
    const zString continueDb = folder + "continue.db4";
    zString newMatch;
    newMatch.Format("%s.continue.hvs.%d", folder.Get(), (int)getpid());
    zString newDb;
    newDb.Format("%s.continue.db4.%d", folder.Get(), (int)getpid());
    std::vector<std::string> from;
    std::vector<std::string> to;
    if (!writeMatch(newMatch))
    {
        const zString error = HvCommunicationManager::GetWriteError();
        why.Format("The match could not be kept: '%s' could not be written%s%s",
                   Core::QuotedText(fs->ManglePath(continuePath).Get()).Get(), error.IsValid() ? ": " : ".",
                   error.Get());
        fs->DeleteFile(newMatch);
        return false;
    }
    from.push_back(fs->ManglePath(newMatch).Get());
    to.push_back(fs->ManglePath(continuePath).Get());
    std::string aside;
    if (fs->FileExists(gameDb))
    {
        zString error;
        if (!CopyDatabase(gameDb, newDb, error))
        {
            why.Format("The match could not be kept: the game database could not be copied to '%s': %s",
                       Core::QuotedText(fs->ManglePath(continueDb).Get()).Get(), error.Get());
            fs->DeleteFile(newMatch);
            return false;
        }
        from.push_back(fs->ManglePath(newDb).Get());
        to.push_back(fs->ManglePath(continueDb).Get());
    }
    else if (fs->FileExists(continueDb))
    {
        const std::string kept = fs->ManglePath(continueDb).Get();
        aside = fs->ManglePath(folder).Get();
        aside += ".continue.db4." + std::to_string((int)getpid()) + ".old";
        unlink(aside.c_str());
        if (0 != rename(kept.c_str(), aside.c_str()))
        {
            const int err = errno;
            why.Format("The match could not be kept: '%s' of an earlier match could not be taken away: %s",
                       Core::QuotedText(kept.c_str()).Get(), Platform::ErrorText(err).c_str());
            fs->DeleteFile(newMatch);
            return false;
        }
    }
    std::string error;
    if (!Platform::RenameTogether(from, to, &error))
    {
        for (const std::string& f : from)
        {
            unlink(f.c_str());
        }
        if (!aside.empty())
        {
            rename(aside.c_str(), fs->ManglePath(continueDb).Get());
        }
        why.Format("The match could not be kept: '%s' could not be written: %s", Core::QuotedText(to[0].c_str()).Get(),
                   error.c_str());
        return false;
    }
    if (!aside.empty())
    {
        unlink(aside.c_str());
    }
    return true;
}
} // namespace Managers
