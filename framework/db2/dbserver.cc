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

FoundationImplementClass(Db2::DbServer, Foundation::RefCounted)

namespace Db2
{
DbServer* DbServer::Singleton = 0;

DbServer::DbServer()
{
    z_assert(0 == Singleton);
    Singleton = this;
    this->dbFactory = Sqlite3Factory::Create();
}

DbServer::~DbServer()
{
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
    this->staticDatabase = db;
    return true;
}

void
DbServer::CloseStaticDatabase()
{
    z_assert(this->IsStaticDatabaseOpen());
    this->staticDatabase->Close();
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
    z_assert(!this->gameDatabase.isvalid());
    z_assert(dbPath.IsValid());
    Ptr<Database> db = this->dbFactory->CreateDatabase();
    db->SetFilename(dbPath);
    db->SetExclusiveMode(true);
    db->SetIgnoreUnknownColumns(true);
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
    const zString src = fs->ManglePath(from);
    const zString dst = fs->ManglePath(to);
    std::string reason;
    if (!IO::CopyWholeFile(src.Get(), dst.Get(), kind, &reason))
    {
        if (why) *why = reason.c_str();
        return false;
    }
    return true;
}


//------------------------------------------------------------------------------
bool
DbServer::MakeProfileFolders(Loader::UserProfile* userProfile, bool saveFolder)
{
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
/**
    The old file keeps a second name beside it while the copy is opened and
    checked (a hard link, which writes no bytes; a copy where links cannot
    be made): a refused copy is closed and the old file is renamed back in
    one step.
*/
bool
DbServer::ReplaceGameDatabase(const zString& from, Loader::UserProfile* userProfile, const GameDatabaseCheck& check)
{
    const zString target = userProfile->GetDatabasePath();
    const std::string current = zFileServer2::Instance()->ManglePath(target).Get();
    const size_t slash = current.rfind('/');
    const std::string aside = current.substr(0, slash + 1) + "." + current.substr(slash + 1) + ".before-load";
    const bool hadCurrent = ::Platform::PathIsFile(current.c_str());
    if (hadCurrent)
    {
        // one left by a program that ended meanwhile is stale
        ::Platform::FileDelete(aside.c_str());
        std::string reason;
        if (!::Platform::FileLink(current.c_str(), aside.c_str()) &&
            !IO::CopyWholeFile(current.c_str(), aside.c_str(), IO::FileKinds::GameDatabase, &reason))
        {
            return this->Fail("the game database '%s' cannot be kept aside: %s", Core::QuotedText(current.c_str()).Get(),
                              OneLine(reason.c_str()).c_str());
        }
    }
    zString why;
    bool ok = SafeCopyFile(from, target, &why);
    bool said = false;
    if (!ok)
    {
        why.Format("the game database '%s' could not be written: %s", Core::QuotedText(current.c_str()).Get(), why.Get());
    }
    else if (!this->OpenGameDatabase(target))
    {
        ok = false;
        said = true;
    }
    else if (check && !check(from, why))
    {
        ok = false;
        this->CloseGameDatabase();
    }
    if (ok)
    {
        if (hadCurrent)
        {
            ::Platform::FileDelete(aside.c_str());
        }
        return true;
    }
    if (!hadCurrent)
    {
        ::Platform::FileDelete(current.c_str());
    }
    else if (::Platform::FileRename(aside.c_str(), current.c_str()))
    {
        // a file never replaced is the second name's own: renaming onto it leaves both names
        ::Platform::FileDelete(aside.c_str());
    }
    else
    {
        z_printf("Db2::DbServer: the game database '%s' could not be put back; it is kept as '%s'\n",
                 Core::QuotedText(current.c_str()).Get(), Core::QuotedText(aside.c_str()).Get());
    }
    return said ? false : this->Fail("%s", OneLine(why).c_str());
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
    if (!zFileServer2::Instance()->FileExists(userProfile->GetDatabasePath()))
    {
        return this->Fail("Db2::DbServer::SaveGame(): the profile '%s' has no game to save", Core::QuotedText(userProfile->GetName().Get()).Get());
    }
    zString savePath = userProfile->GetSaveGamePath(saveName);
    zString why;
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
    if (zFileServer2::Instance()->FileExists(userProfile->GetDatabasePath()))
    {
        z_assert_as(zFileServer2::Instance()->DeleteFile(userProfile->GetDatabasePath()), "dbDeleted");
    }
}

bool
DbServer::CurrentGameExists(Loader::UserProfile* userProfile)
{
    z_assert(0 != userProfile);
    return zFileServer2::Instance()->FileExists(userProfile->GetDatabasePath());
}

} // namespace Db2
