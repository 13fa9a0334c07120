//------------------------------------------------------------------------------
//  dbserver.cc
//------------------------------------------------------------------------------
#include "framework/db2/dbserver.h"
#include "engine/kernel/zfileserver2.h"
#include "framework/db2/database.h"
#include "framework/db2/sqlite3/sqlite3factory.h"
#include "framework/loader/userprofile.h"
#include "foundation/io/wholefile.h"
#include "platform/system/messagebox.h"
#include "platform/file/file.h"
#include <string>
#include <cstdarg>
#include <cerrno>
#include <cstring>

// Owns the static and the game database and moves game files between the new-game file, the
// profile and its saves. SetupNewGame and LoadGame close the running game, vet the source and pass
// it to ReplaceGameDatabase, which recovers from an earlier interruption, checks a copy beside the
// current game, renames it into place and opens it. ContinueGame recovers and then opens the file
// the profile already has. Failures are kept and printed by Fail, and both databases must be
// closed before the server goes.
FoundationImplementClass(Db2::DbServer, Foundation::RefCounted)

namespace Db2
{
DbServer* DbServer::Singleton = 0;

DbServer::DbServer()
{
    z_assert(0 == Singleton);
    Singleton = this;
    // Creating the factory also registers it as the DbFactory instance, so no other factory may
    // exist at this point.
    this->dbFactory = Sqlite3Factory::Create();
}

DbServer::~DbServer()
{
    // Neither database is closed here; CloseAllDatabases has to come first.
    z_assert(!this->IsStaticDatabaseOpen());
    z_assert(!this->IsGameDatabaseOpen());
    this->dbFactory = 0;
    Singleton = 0;
}

DbServer*
DbServer::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

//------------------------------------------------------------------------------
bool
DbServer::Fail(const char* fmt, ...)
{
    // The result is false in every case, so a caller can report and leave with one return. Text
    // from outside goes in as an argument of "%s": a percent sign in a file name would otherwise
    // be read as part of the format.
    va_list args;
    va_start(args, fmt);
    this->error.FormatWithArgs(fmt, args);
    va_end(args);
    z_printf("%s\n", this->error.Get());
    return false;
}

//------------------------------------------------------------------------------
namespace
{
// the refusal of a world database past its bound, said of the source alone
// (the target is not at fault); empty when it fits or its size is unknown
std::string
OversizedDatabase(const zString& path, const IO::FileKind& kind = IO::FileKinds::GameDatabase)
{
    zFileServer2* fs = zFileServer2::Instance();
    const int64_t size = fs->GetFileSize(path);
    // The bound itself still fits: with maxBytes at 1000, a file of 1000 bytes passes and one of
    // 1001 is refused.
    if (size <= kind.maxBytes)
    {
        return std::string();
    }
    return IO::WholeFileRefusal(fs->ManglePath(path).Get(), size, kind);
}

// the database's own reason, which may end in a line break
std::string
OneLine(const zString& text)
{
    return ::Platform::OneLine(text.Get());
}
} // namespace

//------------------------------------------------------------------------------
bool
DbServer::OpenStaticDatabase(const zString& dbPath)
{
    z_assert(!this->IsStaticDatabaseOpen());
    z_assert(dbPath.IsValid());
    // The size is tested before a database object is made, so a file past the bound is not opened
    // at all.
    const std::string oversized = OversizedDatabase(dbPath, IO::FileKinds::StaticDatabase);
    if (!oversized.empty())
    {
        return this->Fail("%s", oversized.c_str());
    }
    Ptr<Database> db = this->dbFactory->CreateDatabase();
    db->SetFilename(dbPath);
    db->SetExclusiveMode(true);
    db->SetIgnoreUnknownColumns(true);
    db->SetAccessMode(Database::ReadOnly);
    if (!db->Open())
    {
        return this->Fail("Failed to open static database '%s'! %s", Core::QuotedText(dbPath.Get()).Get(), OneLine(db->GetError()).c_str());
    }
    // The member is set only after a successful open. After a failure it is unchanged, and the
    // local reference lets the unopened object go.
    this->staticDatabase = db;
    return true;
}

void
DbServer::CloseStaticDatabase()
{
    z_assert(this->IsStaticDatabaseOpen());
    this->staticDatabase->Close();
    // The server must hold the last reference. Anyone still keeping a Ptr to the database at this
    // point trips the assert, so borrowed references have to be dropped before closing.
    z_assert(this->staticDatabase->GetRefCount() == 1);
    this->staticDatabase = 0;
}

bool DbServer::IsStaticDatabaseOpen() const { return this->staticDatabase.isvalid() && this->staticDatabase->IsOpen(); }
Database* DbServer::GetStaticDatabase() const { return this->staticDatabase.get(); }

//------------------------------------------------------------------------------
bool
DbServer::OpenGameDatabase(const zString& dbPath)
{
    z_assert(!this->IsGameDatabaseOpen());
    // Stricter than the line before: an object that is held but closed is not accepted either.
    // ReplaceGameDatabase therefore resets the member after its check.
    z_assert(!this->gameDatabase.isvalid());
    z_assert(dbPath.IsValid());
    Ptr<Database> db = this->dbFactory->CreateDatabase();
    db->SetFilename(dbPath);
    db->SetExclusiveMode(true);
    db->SetIgnoreUnknownColumns(true);
    // A missing file has to fail here; the creating mode would start an empty game in its place.
    db->SetAccessMode(Database::ReadWriteExisting);
    if (!db->Open())
    {
        return this->Fail("Failed to open game database '%s'! %s", Core::QuotedText(dbPath.Get()).Get(), OneLine(db->GetError()).c_str());
    }
    this->gameDatabase = db;
    return true;
}

void
DbServer::CloseGameDatabase()
{
    z_assert(this->IsGameDatabaseOpen());
    this->gameDatabase->Close();
    z_assert(this->gameDatabase->GetRefCount() == 1);
    this->gameDatabase = 0;
}

bool
DbServer::RefuseGameDatabase(const zString& why)
{
    // Works with or without an open game: without one, only the reason is recorded. The false
    // result lets the caller return it directly.
    if (this->IsGameDatabaseOpen())
    {
        this->CloseGameDatabase();
    }
    return this->Fail("%s", OneLine(why).c_str());
}

bool DbServer::IsGameDatabaseOpen() const { return this->gameDatabase.isvalid() && this->gameDatabase->IsOpen(); }
Database* DbServer::GetGameDatabase() const { return this->gameDatabase.get(); }

void
DbServer::CloseAllDatabases()
{
    // The closing methods assert on a database that is not open, hence the two tests.
    if (this->IsGameDatabaseOpen())
    {
        this->CloseGameDatabase();
    }
    if (this->IsStaticDatabaseOpen())
    {
        this->CloseStaticDatabase();
    }
}

//------------------------------------------------------------------------------
/**
    The temporary file lies beside the target, so the rename stays within
    one file system and replaces the target in one step.
*/
bool
DbServer::SafeCopyFile(const zString& from, const zString& to, zString* why, const IO::FileKind& kind)
{
    zFileServer2* fs = zFileServer2::Instance();
    // ReplaceGameDatabase passes a target that is already mangled, so ManglePath has to leave a
    // finished path as it is.
    const zString src = fs->ManglePath(from);
    const zString dst = fs->ManglePath(to);
    std::string reason;
    if (!IO::CopyWholeFile(src.Get(), dst.Get(), kind, &reason))
    {
        // The reason is optional and written only on failure; on success the caller's string keeps
        // its old content.
        if (why) *why = reason.c_str();
        return false;
    }
    return true;
}


//------------------------------------------------------------------------------
bool
DbServer::MakeProfileFolders(Loader::UserProfile* userProfile, bool saveFolder)
{
    // Only SaveGame asks for the save folder; starting and loading a game need the profile's own
    // folder.
    zString dir = saveFolder ? userProfile->GetSaveGameDirectory() : userProfile->GetProfileDirectory();
    if (!zFileServer2::Instance()->MakePath(dir))
    {
        return this->Fail("Db2::DbServer: cannot create the folder '%s'", Core::QuotedText(dir.Get()).Get());
    }
    return true;
}

//------------------------------------------------------------------------------
bool
DbServer::SetupNewGame(Loader::UserProfile* userProfile, const GameDatabaseCheck& check)
{
    z_assert(0 != userProfile);
    if (this->IsGameDatabaseOpen())
    {
        // The file about to be replaced must not be in use. From here on a failure leaves no game
        // open, though the profile's file is still there.
        this->CloseGameDatabase();
    }
    if (!this->MakeProfileFolders(userProfile, false))
    {
        return false;
    }
    const std::string oversized = OversizedDatabase(NewGameDatabasePath());
    if (!oversized.empty())
    {
        return this->Fail("%s", oversized.c_str());
    }
    return this->ReplaceGameDatabase(NewGameDatabasePath(), userProfile, check);
}

bool
DbServer::ContinueGame(Loader::UserProfile* userProfile)
{
    z_assert(0 != userProfile);
    if (this->IsGameDatabaseOpen())
    {
        this->CloseGameDatabase();
    }
    // Recovery comes before the size test and the open, because an interrupted replacement may
    // have left a new file under the current name while the previous game still waits under its
    // second name.
    if (!this->RecoverGameDatabase(userProfile))
    {
        return false;
    }
    const std::string oversized = OversizedDatabase(userProfile->GetDatabasePath());
    if (!oversized.empty())
    {
        return this->Fail("%s", oversized.c_str());
    }
    return this->OpenGameDatabase(userProfile->GetDatabasePath());
}

//------------------------------------------------------------------------------
bool
DbServer::LoadGame(Loader::UserProfile* userProfile, const zString& saveName, const GameDatabaseCheck& check)
{
    z_assert(0 != userProfile);
    // The name becomes part of a path, so it is tested before a path is built from it. It is also
    // tested before the running game is closed: a refused name leaves that game open.
    if (!Loader::UserProfile::IsValidName(saveName))
    {
        return this->Fail("Db2::DbServer::LoadGame(): refused save name '%s'", Core::QuotedText(saveName.Get()).Get());
    }
    if (this->IsGameDatabaseOpen())
    {
        this->CloseGameDatabase();
    }
    if (!this->MakeProfileFolders(userProfile, false))
    {
        return false;
    }
    zString savePath = userProfile->GetSaveGamePath(saveName);
    if (!zFileServer2::Instance()->FileExists(savePath))
    {
        return this->Fail("Db2::DbServer::LoadGame(): there is no save '%s'", Core::QuotedText(saveName.Get()).Get());
    }
    const std::string oversized = OversizedDatabase(savePath);
    if (!oversized.empty())
    {
        return this->Fail("%s", oversized.c_str());
    }
    {
        // a save that is no sound database must not replace the current game
        Ptr<Database> probe = this->dbFactory->CreateDatabase();
        // The probe opens the save read-only, so looking at it does not change it. It is closed
        // and released at the end of this block, before the save is copied.
        probe->SetFilename(savePath);
        probe->SetAccessMode(Database::ReadOnly);
        probe->SetIgnoreUnknownColumns(true);
        if (!probe->Open())
        {
            return this->Fail("Db2::DbServer::LoadGame(): the save '%s' cannot be read: %s", Core::QuotedText(saveName.Get()).Get(), probe->GetError().Get());
        }
        probe->Close();
    }
    return this->ReplaceGameDatabase(savePath, userProfile, check);
}

//------------------------------------------------------------------------------
namespace
{
// One set for the whole process, shared by all replacements. Besides the moment callback, noLinks
// forces the copy in place of a hard link, and asideStays takes the path of a kept game that
// cannot be deleted.
DbServer::ReplaceHooks Hooks;

void
At(DbServer::ReplaceMoment m)
{
    if (Hooks.moment)
    {
        Hooks.moment(m);
    }
}

/// the names beside the profile's game database a replacement uses
struct ReplaceNames
{
    explicit ReplaceNames(const zString& target)
    {
        this->current = zFileServer2::Instance()->ManglePath(target).Get();
        // For "/p/a/game.db" the folder is "/p/a/" and the name "game.db", which gives
        // "/p/a/.game.db.incoming" and "/p/a/.game.db.before-load". Without a slash rfind returns
        // npos, npos + 1 wraps to 0, and the whole text is the name with an empty folder. Staying
        // in one folder is what lets the later renames and links work within one file system.
        const size_t slash = this->current.rfind('/');
        const std::string dir = this->current.substr(0, slash + 1), name = this->current.substr(slash + 1);
        this->incoming = dir + "." + name + ".incoming";
        this->aside = dir + "." + name + ".before-load";
    }
    std::string current;
    std::string incoming;
    std::string aside;
};

/// what SQLite wrote without a flush (synchronous off) reaches the disk
void
FlushFile(const std::string& path)
{
    // A file that cannot be opened is passed over silently; the caller gets no word of it.
    if (::Platform::FileHandle* h = ::Platform::FileOpen(path.c_str(), ::Platform::FileReadAccess, ::Platform::FileSequential))
    {
        ::Platform::FileFlush(h);
        ::Platform::FileClose(h);
    }
}

// each change of the folder's names reaches the disk before the next one
bool
Rename(const std::string& from, const std::string& to)
{
    const bool done = ::Platform::FileRename(from.c_str(), to.c_str());
    // The value is put back after the folder sync, so callers read the errno of the rename and not
    // that of the sync.
    const int err = errno;
    if (done) ::Platform::FolderSyncOf(to.c_str());
    errno = err;
    return done;
}

bool
Link(const std::string& from, const std::string& to)
{
    // Here errno is not preserved: the one caller answers a failure by copying the file and does
    // not read it.
    const bool done = ::Platform::FileLink(from.c_str(), to.c_str());
    if (done) ::Platform::FolderSyncOf(to.c_str());
    return done;
}

bool
Delete(const std::string& path)
{
    // A file that is not there gives false with ENOENT. Most callers ignore the result, so they
    // can delete names that may not exist.
    const bool done = ::Platform::FileDelete(path.c_str());
    const int err = errno;
    if (done) ::Platform::FolderSyncOf(path.c_str());
    errno = err;
    return done;
}

bool
IsEmptyFile(const std::string& path)
{
    ::Platform::FileHandle* h = ::Platform::FileOpen(path.c_str(), ::Platform::FileReadAccess, ::Platform::FileSequential);
    // A file that cannot be opened counts as not empty. Recovery then tries to put it back and
    // does not delete it as a leftover.
    const bool empty = h && 0 == ::Platform::FileSize(h);
    if (h) ::Platform::FileClose(h);
    return empty;
}

/// the new copy, its journal and the temporary files of the copies a
/// replacement makes (".<name>.XXXXXX" beside each)
void
DropIncoming(const ReplaceNames& names)
{
    Delete(names.incoming);
    // SQLite finds a rollback journal by the database's name. One left behind could be played back
    // into the next copy made under the same name.
    Delete(names.incoming + "-journal");
    const size_t slash = names.current.rfind('/');
    const std::string dir = names.current.substr(0, slash + 1);
    for (const std::string& temp : { names.incoming, names.aside })
    {
        const std::string pattern = "." + temp.substr(slash + 1) + ".??????";
        for (const std::string& name : ::Platform::ListDirectory(dir.c_str(), pattern.c_str(), false))
        {
            Delete(dir + name);
        }
    }
}
} // namespace

void DbServer::SetReplaceHooks(const ReplaceHooks& hooks) { Hooks = hooks; }

/**
    A kept previous game is always whole (a second name of the same file,
    or a copy made through a renamed temporary file) and only there while
    a step was not done: it is put back. One emptied is the leftover of a
    step done whose delete of it failed: it only goes. A new copy not yet
    in place, and a temporary file of a copy, is never the only copy of
    anything: it goes.
*/
bool
DbServer::RecoverGameDatabase(Loader::UserProfile* userProfile)
{
    const ReplaceNames names(userProfile->GetDatabasePath());
    if (::Platform::PathIsFile(names.aside.c_str()))
    {
        // This test has to come before the rename, or an emptied leftover would replace a good
        // current game.
        if (IsEmptyFile(names.aside))
        {
            if (!Delete(names.aside))
            {
                // Only printed, not returned: the emptied file holds nothing, so the game can
                // still be opened.
                z_printf("Db2::DbServer: the emptied previous game '%s' cannot be removed: %s\n", Core::QuotedText(names.aside.c_str()).Get(),
                         strerror(errno));
            }
        }
        else if (!Rename(names.aside, names.current))
        {
            // Leaves before anything is deleted, so the kept game stays on disk and the next
            // recovery can try again.
            return this->Fail("the game database '%s' kept as '%s' by a replacement cut short cannot be put back",
                              Core::QuotedText(names.current.c_str()).Get(), Core::QuotedText(names.aside.c_str()).Get());
        }
    }
    // a rename onto a second name of the same file leaves both names
    Delete(names.aside);
    DropIncoming(names);
    return true;
}

//------------------------------------------------------------------------------
/**
    The new file is made beside the profile's game database, checked whole
    (SQLite's check of its pages), opened and checked by its user there,
    and then renamed over the old one in one step; the old one keeps a
    second name (a hard link, or a copy where links cannot be made) until
    the new one is open. A stop at any moment leaves the old game or the
    new one whole; RecoverGameDatabase sorts out what it left.
*/
bool
DbServer::ReplaceGameDatabase(const zString& from, Loader::UserProfile* userProfile, const GameDatabaseCheck& check)
{
    // Also frees the two working names: a link cannot be made onto a name that exists, and an
    // older kept game must be put back before the current file is taken as the one to keep.
    if (!this->RecoverGameDatabase(userProfile))
    {
        return false;
    }
    const ReplaceNames names(userProfile->GetDatabasePath());
    const std::string source = zFileServer2::Instance()->ManglePath(from).Get();
    auto dropIncoming = [&]() { DropIncoming(names); };
    zString why;
    if (!SafeCopyFile(from, names.incoming.c_str(), &why))
    {
        dropIncoming();
        return this->Fail("the game database '%s' could not be written: %s", Core::QuotedText(names.current.c_str()).Get(),
                          OneLine(why).c_str());
    }
    At(Copied);
    {
        // The copy is opened with the settings OpenGameDatabase uses, so it is tried out the way
        // it will be used. The block ends before the flush and the rename, which need the file
        // closed.
        Ptr<Database> db = this->dbFactory->CreateDatabase();
        db->SetFilename(names.incoming.c_str());
        db->SetExclusiveMode(true);
        db->SetIgnoreUnknownColumns(true);
        db->SetAccessMode(Database::ReadWriteExisting);
        // the copy's faults are the source's: said of the source
        auto ofSource = [&](const zString& text) {
            std::string t = OneLine(text);
            // The search goes on behind the inserted text: a match at 10 replaced by a source of
            // 20 characters resumes at 30. Without that step, a source path containing the copy's
            // name would be matched again without end.
            for (size_t at = 0; std::string::npos != (at = t.find(names.incoming, at)); at += source.size())
            {
                t.replace(at, names.incoming.size(), source);
            }
            return t;
        };
        bool ok = db->Open();
        if (!ok)
        {
            why.Format("'%s' refused: it cannot be opened as a game database: %s", Core::QuotedText(source.c_str()).Get(),
                       ofSource(db->GetError()).c_str());
        }
        else if (!db->CheckPages(why))
        {
            ok = false;
            why = ofSource(why).c_str();
        }
        else if (check)
        {
            // The callback reaches the copy through GetGameDatabase, so the copy stands in as the
            // game database during the call. It must not call CloseGameDatabase, which asserts a
            // single reference while db holds a second one.
            this->gameDatabase = db;
            ok = check(from, why);
            this->gameDatabase = 0;
            why = ofSource(why).c_str();
        }
        // Open may have failed, so the state is asked first. An open database has to be closed
        // before its last reference goes, since its destructor asserts that.
        if (db->IsOpen())
        {
            db->Close();
        }
        if (!ok)
        {
            dropIncoming();
            return this->Fail("%s", OneLine(why).c_str());
        }
    }
    // The content has to be on disk before the rename. In the other order a power loss could leave
    // the current name on a file whose data never arrived.
    FlushFile(names.incoming);
    At(Checked);
    // Remembered now because the current name exists in either case after the rename. It decides
    // later whether a failed open puts the old game back or just deletes the new file.
    const bool hadCurrent = ::Platform::PathIsFile(names.current.c_str());
    if (hadCurrent)
    {
        std::string reason;
        // The copy is tried only when links are switched off or Link failed, and the block is
        // entered only when the copy failed as well.
        if ((Hooks.noLinks || !Link(names.current, names.aside)) &&
            !IO::CopyWholeFile(names.current.c_str(), names.aside.c_str(), IO::FileKinds::GameDatabase, &reason))
        {
            // The current game is still in place, so nothing may remain under the second name: the
            // next recovery would put it back over that game.
            Delete(names.aside);
            dropIncoming();
            return this->Fail("the game database '%s' cannot be kept aside: %s", Core::QuotedText(names.current.c_str()).Get(),
                              OneLine(reason.c_str()).c_str());
        }
        At(KeptAside);
    }
    if (!Rename(names.incoming, names.current))
    {
        // Saved first, since the deletes below change errno before the message is made.
        const int err = errno;
        Delete(names.aside);
        dropIncoming();
        return this->Fail("the game database '%s' could not be replaced: %s", Core::QuotedText(names.current.c_str()).Get(),
                          strerror(err));
    }
    At(Renamed);
    if (!this->OpenGameDatabase(userProfile->GetDatabasePath()))
    {
        // The copy passed its checks, but opening under the final name can still fail. The old
        // game is then renamed back over the new one; if that fails too, it stays under its second
        // name for the next recovery.
        const zString said = this->error;
        if (!hadCurrent)
        {
            Delete(names.current);
        }
        else if (!Rename(names.aside, names.current))
        {
            z_printf("Db2::DbServer: the game database '%s' could not be put back; it is kept as '%s'\n",
                     Core::QuotedText(names.current.c_str()).Get(), Core::QuotedText(names.aside.c_str()).Get());
        }
        this->error = said;
        return false;
    }
    At(Opened);
    // A kept game that is already gone, ENOENT, counts as removed. With asideStays the delete is
    // skipped and EACCES is reported in its place.
    if (hadCurrent && (Hooks.asideStays || (!Delete(names.aside) && ENOENT != errno)))
    {
        const int err = Hooks.asideStays ? EACCES : errno;
        // whole, it would be put back by the next recovery; emptied, it only goes there
        ::Platform::FileHandle* h = ::Platform::FileOpen(names.aside.c_str(), ::Platform::FileWriteAccess, ::Platform::FileSequential);
        // Nothing is written: the open for writing is relied on to cut the file to zero length,
        // which IsEmptyFile looks for at the next recovery. The flush brings that to disk.
        if (h)
        {
            ::Platform::FileFlush(h);
            ::Platform::FileClose(h);
        }
        z_printf("Db2::DbServer: the previous game '%s' cannot be removed (%s); %s\n", Core::QuotedText(names.aside.c_str()).Get(),
                 strerror(err), h ? "emptied, it goes at the next recovery" : "it cannot be emptied either and comes back at the next recovery");
    }
    // A leftover that could not be removed is no failure of the replacement, because the new game
    // is already open.
    return true;
}

//------------------------------------------------------------------------------
bool
DbServer::SaveGame(Loader::UserProfile* userProfile, const zString& saveName)
{
    z_assert(0 != userProfile);
    if (!Loader::UserProfile::IsValidName(saveName))
    {
        return this->Fail("Db2::DbServer::SaveGame(): refused save name '%s'", Core::QuotedText(saveName.Get()).Get());
    }
    if (!this->MakeProfileFolders(userProfile, true))
    {
        return false;
    }
    // Asked before the copy so that a profile without a game gets its own message.
    if (!zFileServer2::Instance()->FileExists(userProfile->GetDatabasePath()))
    {
        return this->Fail("Db2::DbServer::SaveGame(): the profile '%s' has no game to save", Core::QuotedText(userProfile->GetName().Get()).Get());
    }
    zString savePath = userProfile->GetSaveGamePath(saveName);
    zString why;
    // A save that already has this name is replaced without a question; a caller that wants one
    // has to ask beforehand.
    if (!SafeCopyFile(userProfile->GetDatabasePath(), savePath, &why))
    {
        return this->Fail("the save '%s' could not be written: %s", Core::QuotedText(zFileServer2::Instance()->ManglePath(savePath).Get()).Get(),
                          why.Get());
    }
    return true;
}

//------------------------------------------------------------------------------
void
DbServer::DeleteCurrentGame(Loader::UserProfile* userProfile)
{
    z_assert(0 != userProfile);
    if (this->IsGameDatabaseOpen())
    {
        this->CloseGameDatabase();
    }
    // A profile without a current game is accepted and nothing happens. Only the current database
    // is deleted; the profile's saves stay.
    if (zFileServer2::Instance()->FileExists(userProfile->GetDatabasePath()))
    {
        z_assert_as(zFileServer2::Instance()->DeleteFile(userProfile->GetDatabasePath()), "dbDeleted");
    }
}

bool
DbServer::CurrentGameExists(Loader::UserProfile* userProfile)
{
    z_assert(0 != userProfile);
    // Only the presence of the file is tested, not its size or content, so ContinueGame can still
    // fail after a true result.
    return zFileServer2::Instance()->FileExists(userProfile->GetDatabasePath());
}

} // namespace Db2
