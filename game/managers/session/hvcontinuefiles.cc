//------------------------------------------------------------------------------
//  hvcontinuefiles.cc
//------------------------------------------------------------------------------
#include "game/managers/session/hvcontinuefiles.h"
#include <sqlite3.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include "engine/kernel/zfileserver2.h"
#include "foundation/core/debug.h"
#include "foundation/io/wholefile.h"
#include "framework/db2/dbserver.h"
#include "framework/db2/sqlite3/sqlite3database.h"
#include "framework/db2/sqlite3/sqlite3vfs.h"
#include "game/managers/communication/hvcommunicationmanager.h"
#include "game/managers/profile/hvuserprofile.h"
#include "platform/file/atomicfile.h"
#include "platform/file/file.h"

namespace Managers
{
namespace
{
const char JournalName[] = ".continue.pair";
const char JournalHead[] = "continue pair journal 1";
/// a journal is a few lines; anything longer is none
const size_t MaxJournalBytes = 4096;

HvContinueFiles::MomentHook&
TheMomentHook()
{
    static HvContinueFiles::MomentHook hook;
    return hook;
}

void
Reached(HvContinueFiles::Moment moment)
{
    if (TheMomentHook())
    {
        TheMomentHook()(moment);
    }
}

bool
IsDigits(const std::string& s, size_t from, size_t to)
{
    if (to <= from || to - from > 10)
    {
        return false;
    }
    for (size_t i = from; i < to; i++)
    {
        if (s[i] < '0' || s[i] > '9') return false;
    }
    return true;
}

/// ".continue.<ext>.<pid><tail>"
bool
IsPairTemp(const std::string& name, const char* ext, const char* tail)
{
    const std::string head = std::string(".continue.") + ext + ".";
    const std::string end = tail;
    return name.size() > head.size() + end.size() && 0 == name.compare(0, head.size(), head) &&
           0 == name.compare(name.size() - end.size(), end.size(), end) &&
           IsDigits(name, head.size(), name.size() - end.size());
}

bool
Exists(const std::string& path)
{
    struct stat st;
    return 0 == lstat(path.c_str(), &st);
}

uint64_t
InodeOf(const std::string& path)
{
    struct stat st;
    return 0 == lstat(path.c_str(), &st) ? (uint64_t)st.st_ino : 0;
}

/// the folder's file system path, ending in '/'
std::string
FolderPath(const zString& folder)
{
    std::string here = zFileServer2::Instance()->ManglePath(folder).Get();
    if (here.empty() || '/' != here.back())
    {
        here += '/';
    }
    return here;
}

/// the file's first bytes up to max + 1; false when it cannot be opened
bool
ReadBounded(const std::string& path, size_t max, std::string& text)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
    {
        return false;
    }
    text.clear();
    char buf[1024];
    while (text.size() <= max)
    {
        ssize_t n = read(fd, buf, sizeof(buf));
        if (n < 0 && EINTR == errno) continue;
        if (n <= 0) break;
        text.append(buf, (size_t)n);
    }
    close(fd);
    return true;
}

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
    // SQLite's read-only open would wait for ever on a named pipe
    const bool regular = live || Platform::PathOpensAsFile(src.Get());
    if (!regular)
    {
        error = "file is not a database";
    }
    bool ok = live || (regular && SQLITE_OK == sqlite3_open_v2(src.Get(), &own, SQLITE_OPEN_READONLY, Db2::Sqlite3Vfs::Name()));
    sqlite3* in = live ? live : own;
    ok = ok && SQLITE_OK == sqlite3_open_v2(tmp.Get(), &out, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, Db2::Sqlite3Vfs::Name());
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
    Recover(profile);
    zFileServer2* fs = zFileServer2::Instance();
    zString folder;
    folder.Format("user:Halvane/profiles/%s/", profile.Get());
    fs->MakePath(folder);
    {
        // a step the recovery could not finish or read keeps its files: a
        // new journal would lose them
        const std::string left = FolderPath(folder) + JournalName;
        if (Exists(left))
        {
            why.Format("The match could not be kept: '%s' of an earlier keeping could not be finished.",
                       Core::QuotedText(left.c_str()).Get());
            return false;
        }
    }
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
    const bool database = fs->FileExists(gameDb);
    if (database)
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
    const std::string here = FolderPath(folder);
    const std::string kept = fs->ManglePath(continueDb).Get();
    const bool drop = !database && Exists(kept);
    if (drop)
    {
        aside = here + ".continue.db4." + std::to_string((int)getpid()) + ".old";
        unlink(aside.c_str());
    }
    auto dropNew = [&]() {
        for (const std::string& f : from)
        {
            unlink(f.c_str());
        }
    };
    Reached(FilesMade);

    // no rename starts before the journal is whole
    Journal journal;
    for (size_t i = 0; i < from.size(); i++)
    {
        Journal::Move& m = journal.moves[journal.numMoves++];
        m.from = from[i].substr(here.size());
        m.to = to[i].substr(here.size());
        m.inode = InodeOf(from[i]);
        if (0 == m.inode)
        {
            // a journal without it would not read back
            dropNew();
            why.Format("The match could not be kept: '%s' could not be written.",
                       Core::QuotedText(to[0].c_str()).Get());
            return false;
        }
    }
    journal.dropDatabase = drop;
    journal.aside = drop ? aside.substr(here.size()) : std::string();
    const std::string journalPath = here + JournalName;
    const std::string journalText = JournalText(journal);
    std::string error;
    if (!Platform::AtomicFile::WriteWhole(journalPath.c_str(), journalText.data(), journalText.size(), &error))
    {
        dropNew();
        why.Format("The match could not be kept: '%s' could not be written: %s", Core::QuotedText(to[0].c_str()).Get(),
                   error.c_str());
        return false;
    }
    Reached(JournalWritten);
    // on a refusal the journal goes while the old pair is whole and the new
    // files are still there: either reading of the disk is one match's
    if (drop)
    {
        if (0 != rename(kept.c_str(), aside.c_str()))
        {
            const int err = errno;
            unlink(journalPath.c_str());
            dropNew();
            why.Format("The match could not be kept: '%s' of an earlier match could not be taken away: %s",
                       Core::QuotedText(kept.c_str()).Get(), Platform::ErrorText(err).c_str());
            return false;
        }
        Reached(MovedAside);
    }
    if (!Platform::RenameTogether(from, to, &error))
    {
        why.Format("The match could not be kept: '%s' could not be written: %s", Core::QuotedText(to[0].c_str()).Get(),
                   error.c_str());
        // a new file left in its place (no backup to put the old one back:
        // no hard links) or an old one that does not go back: the journal
        // and the new files stay, and the next recovery finishes the step
        bool inPlace = false;
        for (int i = 0; i < journal.numMoves; i++)
        {
            inPlace = inPlace || InodeOf(to[i]) == journal.moves[i].inode;
        }
        if (inPlace || (drop && 0 != rename(aside.c_str(), kept.c_str())))
        {
            z_printf("HvContinueFiles: the step of the continue pair in '%s' stays journalled; it is finished "
                     "before the pair is next read or written\n",
                     Core::QuotedText(here.c_str()).Get());
            return false;
        }
        unlink(journalPath.c_str());
        dropNew();
        return false;
    }
    Reached(Renamed);
    if (drop)
    {
        unlink(aside.c_str());
    }
    Reached(JournalLeft);
    unlink(journalPath.c_str());
    return true;
}

//------------------------------------------------------------------------------
std::string
HvContinueFiles::JournalText(const Journal& journal)
{
    std::string text = std::string(JournalHead) + "\n";
    for (int i = 0; i < journal.numMoves && i < 2; i++)
    {
        text += "move " + journal.moves[i].from + " " + journal.moves[i].to + " " +
                std::to_string((unsigned long long)journal.moves[i].inode) + "\n";
    }
    if (journal.dropDatabase)
    {
        text += "drop " + journal.aside + "\n";
    }
    return text + "end\n";
}

/**
    Only the pair's own names pass: "continue.hvs" from a new text first,
    then "continue.db4" from a new copy, or its going (with the name it was
    moved aside to); the last line is "end".
*/
bool
HvContinueFiles::ReadJournal(const std::string& text, Journal& journal)
{
    journal = Journal();
    if (text.size() > MaxJournalBytes || text.empty() || '\n' != text.back())
    {
        return false;
    }
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size())
    {
        const size_t nl = text.find('\n', at);
        lines.push_back(text.substr(at, nl - at));
        at = nl + 1;
    }
    if (lines.size() < 3 || lines.front() != JournalHead || lines.back() != "end")
    {
        return false;
    }
    for (size_t i = 1; i + 1 < lines.size(); i++)
    {
        const std::string& line = lines[i];
        std::vector<std::string> words;
        size_t w = 0;
        while (w <= line.size())
        {
            const size_t sp = line.find(' ', w);
            words.push_back(line.substr(w, std::string::npos == sp ? std::string::npos : sp - w));
            if (std::string::npos == sp) break;
            w = sp + 1;
        }
        if ("move" == words[0] && 4 == words.size() && !journal.dropDatabase && journal.numMoves < 2)
        {
            const char* ext = 0 == journal.numMoves ? "hvs" : "db4";
            const std::string& n = words[3];
            if (!IsPairTemp(words[1], ext, "") || words[2] != std::string("continue.") + ext || n.empty() ||
                n.size() > 20 || n.find_first_not_of("0123456789") != std::string::npos)
            {
                return false;
            }
            errno = 0;
            const unsigned long long inode = strtoull(n.c_str(), 0, 10);
            if (ERANGE == errno || 0 == inode)
            {
                return false;
            }
            Journal::Move& m = journal.moves[journal.numMoves++];
            m.from = words[1];
            m.to = words[2];
            m.inode = inode;
        }
        else if ("drop" == words[0] && 2 == words.size() && !journal.dropDatabase && 1 == journal.numMoves &&
                 IsPairTemp(words[1], "db4", ".old"))
        {
            journal.dropDatabase = true;
            journal.aside = words[1];
        }
        else
        {
            return false;
        }
    }
    return journal.numMoves >= 1;
}

/**
    A journal's step goes forward when every new file is either still
    there or in its place (its inode). When one is neither, the process
    itself had put an old file back over it: the step is taken back. What
    cannot be done (a rename refused) keeps the journal for the next try.

    A journal that is there but does not read says nothing of the moment
    of its step: while any file of a step is beside the pair, one of them
    may be the only copy of the old pair's part or the new one's, so all
    stay as they are. With none beside it the pair is whole and the
    journal goes.
*/
void
HvContinueFiles::Recover(const zString& profile)
{
    if (!Game::HvUserProfile::IsValidProfileName(profile) || !zFileServer2::HasInstance())
    {
        return;
    }
    zString folder;
    folder.Format("user:Halvane/profiles/%s/", profile.Get());
    const std::string here = FolderPath(folder);
    const std::string journalPath = here + JournalName;
    // what a step leaves beside the pair: new files, the database's part
    // copy, a kept file moved aside, backups of the renames; and the
    // journal's own temporary files
    std::vector<std::string> stepFiles;
    std::vector<std::string> journalTemps;
    if (DIR* dir = opendir(here.c_str()))
    {
        while (struct dirent* e = readdir(dir))
        {
            const std::string name = e->d_name;
            if (0 == name.compare(0, 14, ".continue.hvs.") || 0 == name.compare(0, 14, ".continue.db4."))
            {
                stepFiles.push_back(name);
            }
            else if (0 == name.compare(0, 16, "..continue.pair."))
            {
                journalTemps.push_back(name);
            }
        }
        closedir(dir);
    }
    if (Exists(journalPath))
    {
        std::string text;
        Journal j;
        if (!ReadBounded(journalPath, MaxJournalBytes, text) || !ReadJournal(text, j))
        {
            if (!stepFiles.empty())
            {
                z_printf("HvContinueFiles: '%s' does not read; it and the files of its step beside the continue "
                         "pair are kept as they are\n",
                         Core::QuotedText(journalPath.c_str()).Get());
                return;
            }
            z_printf("HvContinueFiles: '%s' does not read; the continue pair is kept as it is\n",
                     Core::QuotedText(journalPath.c_str()).Get());
        }
        else
        {
            bool forward = true;
            for (int i = 0; i < j.numMoves; i++)
            {
                forward = forward && (Exists(here + j.moves[i].from) || InodeOf(here + j.moves[i].to) == j.moves[i].inode);
            }
            const std::string kept = here + "continue.db4";
            const std::string aside = j.aside.empty() ? std::string() : here + j.aside;
            bool done = true;
            if (forward)
            {
                // the kept database goes aside first, as the step does, so
                // that a refused rename below leaves the old pair whole
                if (j.dropDatabase && Exists(kept) && (Exists(aside) || 0 != rename(kept.c_str(), aside.c_str())))
                {
                    unlink(kept.c_str());
                }
                for (int i = 0; i < j.numMoves && done; i++)
                {
                    const std::string f = here + j.moves[i].from;
                    const std::string t = here + j.moves[i].to;
                    done = !Exists(f) || 0 == rename(f.c_str(), t.c_str());
                }
                if (done && !aside.empty())
                {
                    unlink(aside.c_str());
                }
            }
            else
            {
                if (!aside.empty() && Exists(aside) && !Exists(kept))
                {
                    done = 0 == rename(aside.c_str(), kept.c_str());
                }
                for (int i = 0; i < j.numMoves && done; i++)
                {
                    unlink((here + j.moves[i].from).c_str());
                }
            }
            if (!done)
            {
                // the journal stays for the next try
                z_warning("the continue pair in '%s' could not be finished: %s\n", Core::QuotedText(here.c_str()).Get(),
                          Platform::ErrorText(errno).c_str());
                return;
            }
        }
        unlink(journalPath.c_str());
    }
    for (const std::string& name : stepFiles)
    {
        unlink((here + name).c_str());
    }
    for (const std::string& name : journalTemps)
    {
        unlink((here + name).c_str());
    }
}

void
HvContinueFiles::SetMomentHook(const MomentHook& hook)
{
    TheMomentHook() = hook;
}
} // namespace Managers
