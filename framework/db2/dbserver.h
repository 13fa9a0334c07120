#pragma once
//------------------------------------------------------------------------------
/**
    @class Db2::DbServer

    Owns the two world databases: the static one (read-only world
    definitions, "export:db/static.db4") and the game database of the
    current profile ("game.db4" in its folder). New game, continue, save
    and load are whole-file copies of database files.

    Every copy goes to a temporary file in the target's folder, is flushed
    to the disk and then renamed over the target, so a failed or cut-short
    copy never loses the old save or the current game. Save names are
    checked before they become paths. A database file past its bound
    (IO::FileKinds) is refused before it is opened or copied. A file that
    is to replace the profile's game database (a new game, a save's load)
    is copied beside it and checked whole there (SQLite's check of its
    pages, then the caller's check) before it takes the old one's place:
    a damaged or refused one leaves the profile's files as they were.
    Every failure returns false with GetError, one line that names the
    file.
*/
#include "framework/foundation/refcounted.h"
#include "foundation/core/ptr.h"
#include "engine/util/zstring.h"
#include "foundation/io/wholefile.h"
#include <functional>

namespace Loader { class UserProfile; }

namespace Db2
{
class Database;
class DbFactory;

class DbServer : public Foundation::RefCounted
{
    FoundationDeclareClass(DbServer);
public:
    DbServer();
    static DbServer* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// the pristine game database a new game copies
    static const char* NewGameDatabasePath() { return "export:db/game.db4"; }

    /// false with GetError when the file is past its bound, missing or no
    /// sound database; the application does not start without it
    bool OpenStaticDatabase(const zString& dbPath);
    void CloseStaticDatabase();
    bool IsStaticDatabaseOpen() const;
    Database* GetStaticDatabase() const;

    /// false with GetError when the file is missing or not a sound database
    bool OpenGameDatabase(const zString& dbPath);
    void CloseGameDatabase();
    bool IsGameDatabaseOpen() const;
    Database* GetGameDatabase() const;

    /// what the user of a game database needs of it once it is open
    /// (the tables it reads); false with the reason, one line naming the
    /// file given, the one the open copy was made of
    using GameDatabaseCheck = std::function<bool(const zString& file, zString& why)>;

    /// replaces the profile's game database by a fresh copy and opens it;
    /// a copy refused by check is taken back (see LoadGame)
    bool SetupNewGame(Loader::UserProfile* userProfile, const GameDatabaseCheck& check = GameDatabaseCheck());
    void DeleteCurrentGame(Loader::UserProfile* userProfile);
    bool CurrentGameExists(Loader::UserProfile* userProfile);

    /// opens the profile's game database; false with GetError as OpenGameDatabase,
    /// or when it is past its bound
    virtual bool ContinueGame(Loader::UserProfile* userProfile);
    /// replaces the profile's game database by a save and opens it; a copy
    /// that does not open or that check refuses is closed and taken back:
    /// the profile's game database gets its old bytes (or is gone again
    /// when there was none), and GetError tells why
    virtual bool LoadGame(Loader::UserProfile* userProfile, const zString& saveName,
                          const GameDatabaseCheck& check = GameDatabaseCheck());
    virtual void CloseAllDatabases();
    /// copies the profile's game database to a save (commit the game first)
    virtual bool SaveGame(Loader::UserProfile* userProfile, const zString& saveName);

    /// puts back the previous game a replacement cut short kept aside and
    /// removes a new copy and the copies' temporary files it left beside
    /// the profile's game database;
    /// false with GetError when the previous game cannot be put back.
    /// Every replacement and ContinueGame run it first
    bool RecoverGameDatabase(Loader::UserProfile* userProfile);

    /// the moments of ReplaceGameDatabase, for tests that stop it there
    enum ReplaceMoment
    {
        Copied,    ///< the new copy whole beside the game database, unchecked
        Checked,   ///< the copy checked and closed
        KeptAside, ///< the old game database has its second name
        Renamed,   ///< the copy in its place, not yet open
        Opened,    ///< open, the second name not yet gone
    };
    struct ReplaceHooks
    {
        std::function<void(ReplaceMoment)> moment;
        /// keeps the old game by a copy, as where hard links cannot be made
        bool noLinks = false;
        /// the old game's second name is not deleted, as in a folder that refuses it
        bool asideStays = false;
    };
    static void SetReplaceHooks(const ReplaceHooks& hooks);

    /// closes the open game database its user cannot go on with; false,
    /// with why (one line) as the error
    bool RefuseGameDatabase(const zString& why);
    /// the most recent failure
    const zString& GetError() const { return this->error; }
    /// copies a whole file through a flushed temporary file in the target's
    /// folder; false with the reason ("No space left on device") in why. A
    /// source past its kind's bound (a game database by default) is refused
    /// with its reason and nothing is written
    static bool SafeCopyFile(const zString& from, const zString& to, zString* why = 0,
                             const IO::FileKind& kind = IO::FileKinds::GameDatabase);

protected:
    ~DbServer() override;

private:
    bool Fail(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    bool MakeProfileFolders(Loader::UserProfile* userProfile, bool saveFolder);
    /// copies from over the profile's game database, checked whole and by
    /// check before it takes the old one's place, and opens it
    bool ReplaceGameDatabase(const zString& from, Loader::UserProfile* userProfile, const GameDatabaseCheck& check);

    static DbServer* Singleton;
    Ptr<DbFactory> dbFactory;
    Ptr<Database> staticDatabase;
    Ptr<Database> gameDatabase;
    zString error;
};
} // namespace Db2
