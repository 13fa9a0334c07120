// Files handed to a library by their path: a named pipe, a folder, a
// device or a socket in their place, or at a path the library opens beside
// it, is refused at once, with the line a damaged file gets, and never
// waited on.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <netinet/in.h>
#include <sqlite3.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include "framework/db2/command.h"
#include "framework/db2/dbfactory.h"
#include "engine/script/ztclserver.h"
#include "framework/db2/sqlite3/sqlite3database.h"
#include "framework/db2/sqlite3/sqlite3factory.h"
#include "platform/font/fontface.h"
#include "platform/video/moviedecoder.h"
#include "support/inachild.h"
#include "support/kernel.h"

namespace librarypaths_test
{
namespace fs = std::filesystem;

/// one way a file reaches a library: the line of its refusal, empty when
/// the file was taken
struct Road
{
    const char* what;
    std::function<std::string(const std::string& path)> open;
    /// part of the line a damaged file gets
    const char* damagedLine;
    /// true when the stand-in's line is the damaged file's line itself
    bool sameLine;
};

/// what stands in the file's place
struct StandIn
{
    const char* what;
    std::function<void(const std::string& path)> make;
};

const StandIn StandIns[] = {
    { "named pipe", [](const std::string& path) { ASSERT_EQ(0, mkfifo(path.c_str(), 0644)); } },
    { "folder", [](const std::string& path) { fs::create_directory(path); } },
    { "device", [](const std::string& path) { fs::create_symlink("/dev/zero", path); } },
    { "socket",
      [](const std::string& path) {
          // the bound name stays when the socket is closed
          int sock = socket(AF_UNIX, SOCK_STREAM, 0);
          sockaddr_un addr = {};
          addr.sun_family = AF_UNIX;
          snprintf(addr.sun_path, sizeof(addr.sun_path), "%s", path.c_str());
          EXPECT_EQ(0, bind(sock, (sockaddr*)&addr, sizeof(addr)));
          close(sock);
      } },
};

using TestSupport::InAChild;

TEST(LibraryPaths, WhatIsNoRegularFileIsRefusedAsADamagedFile)
{
    TestSupport::TestKernel ks;
    zTclServer* tcl = (zTclServer*)ks->New("ztclserver", "/sys/servers/script");
    tcl->SetFailOnError(false);
    Ptr<Db2::Sqlite3Factory> factory = Db2::Sqlite3Factory::Create();
    const fs::path dir = fs::temp_directory_path() / ("halvane_libpaths_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);

    const Road roads[] = {
        { "font",
          [](const std::string& path) {
              Platform::FontFace face;
              std::string error;
              return face.Open(path.c_str(), 16, true, Platform::FontFace::Style(), &error) ? std::string() : error;
          },
          "not a font file FreeType can scale", true },
        { "movie",
          [](const std::string& path) {
              Platform::MovieDecoder movie;
              std::string error;
              return movie.Open(path, error) ? std::string() : error;
          },
          "Invalid data", true },
        { "database",
          [&](const std::string& path) {
              for (Db2::Database::AccessMode mode : { Db2::Database::ReadOnly, Db2::Database::ReadWriteCreate })
              {
                  Ptr<Db2::Database> db = factory->CreateDatabase();
                  db->SetFilename(path.c_str());
                  db->SetAccessMode(mode);
                  if (db->Open())
                  {
                      db->Close();
                      return std::string();
                  }
                  if (Db2::Database::ReadWriteCreate == mode)
                      return std::string(db->GetError().Get());
              }
              return std::string();
          },
          "not a database", false },
        { "script",
          [&](const std::string& path) {
              zString result;
              return tcl->RunScript(path.c_str(), result) ? std::string() : std::string(result.Get());
          },
          "could not open tcl script", true },
    };
    for (const Road& road : roads)
    {
        const std::string path = (dir / road.what).string();
        // the damaged file: text where the library expects its format; a
        // script of any text is one, so the script's is a missing file
        if (std::string("script") != road.what)
            std::ofstream(path) << "not what it claims to be " << std::string(4000, 'x');
        const std::string damaged = road.open(path);
        EXPECT_NE(std::string::npos, damaged.find(road.damagedLine)) << road.what << ": " << damaged;
        for (const StandIn& standIn : StandIns)
        {
            fs::remove_all(path);
            standIn.make(path);
            const std::string line = road.open(path);
            EXPECT_NE(std::string::npos, line.find(road.damagedLine)) << road.what << ", " << standIn.what << ": " << line;
            if (road.sameLine)
            {
                EXPECT_EQ(damaged, line) << road.what << ", " << standIn.what;
            }
            // the stand-in is left as it was
            EXPECT_TRUE(fs::exists(fs::symlink_status(path))) << road.what << ", " << standIn.what;
        }
        fs::remove_all(path);
    }
    fs::remove_all(dir);
    factory = 0;
    tcl->Release();
}
} // namespace librarypaths_test

namespace librarypaths_test
{
/// a listener on 127.0.0.1 that no one is to reach
struct Listener
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    int port = 0;
    Listener()
    {
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof(a);
        if (0 == bind(this->fd, (sockaddr*)&a, sizeof(a)) && 0 == listen(this->fd, 4) &&
            0 == getsockname(this->fd, (sockaddr*)&a, &n))
            this->port = ntohs(a.sin_port);
    }
    ~Listener() { close(this->fd); }
    /// whether a peer connected (the kernel took the connection in)
    bool Reached() const
    {
        const int peer = accept4(this->fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (peer >= 0)
            close(peer);
        return peer >= 0;
    }
};

/// a database file of one page written by SQLite itself, in rollback or
/// write-ahead mode
void
MakeDatabase(const std::string& path, bool writeAhead)
{
    sqlite3* h = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open_v2(path.c_str(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr));
    const std::string sql = std::string(writeAhead ? "PRAGMA journal_mode=WAL;" : "") + "PRAGMA user_version=1;";
    EXPECT_EQ(SQLITE_OK, sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr)) << sqlite3_errmsg(h);
    EXPECT_EQ(SQLITE_OK, sqlite3_close(h));
    // the mode is kept in the header; the log and its index went with the close
    std::ifstream in(path, std::ios::binary);
    char header[20] = {};
    in.read(header, sizeof(header));
    EXPECT_EQ(writeAhead ? 2 : 1, header[18]) << path;
    EXPECT_FALSE(fs::exists(fs::symlink_status(path + "-wal"))) << path;
}

// What a library opens by a name of its own beside the file it was handed
// (what a movie's playlist or list of files names; a database's journal,
// write-ahead log and its index): a stand-in there gets the line the
// damaged file gets, is left as it was, and nothing reaches a URL
TEST(LibraryPaths, WhatALibraryOpensBesideTheFileIsRefusedAsADamagedFile)
{
    TestSupport::TestKernel ks;
    Ptr<Db2::Sqlite3Factory> factory = Db2::Sqlite3Factory::Create();
    const fs::path dir = fs::temp_directory_path() / ("halvane_besides_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // an open that takes milliseconds is given far more on a busy machine
    const double bound = 30.0;

    const auto openMovie = [](const std::string& path) {
        Platform::MovieDecoder movie;
        std::string error;
        return movie.Open(path, error) ? std::string() : error;
    };
    {
        const std::string damagedPath = (dir / "damaged.wmv").string();
        std::ofstream(damagedPath) << "not what it claims to be " << std::string(4000, 'x');
        const std::string damaged = InAChild([&] { return openMovie(damagedPath); }, bound);
        EXPECT_NE(std::string::npos, damaged.find("Invalid data")) << damaged;
        Listener listener;
        ASSERT_GT(listener.port, 0);
        const std::string url = "http://127.0.0.1:" + std::to_string(listener.port) + "/segment.ts";
        const auto hls = [](const std::string& segment) {
            return "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:4\n#EXT-X-MEDIA-SEQUENCE:0\n#EXTINF:4.0,\n" + segment +
                   "\n#EXT-X-ENDLIST\n";
        };
        struct Playlist
        {
            const char* what;
            const char* name;
            std::string text;
        };
        const std::string fifo = (dir / "segment.ts").string();
        const Playlist playlists[] = {
            { "a playlist naming a named pipe", "movie.m3u8", hls(fifo) },
            { "a list of files naming a named pipe", "movie.wmv", "ffconcat version 1.0\nfile segment.ts\n" },
            { "a playlist naming a URL", "movie.m3u8", hls(url) },
        };
        ASSERT_EQ(0, mkfifo(fifo.c_str(), 0644));
        for (const Playlist& p : playlists)
        {
            const std::string path = (dir / p.name).string();
            std::ofstream(path) << p.text;
            EXPECT_EQ(damaged, InAChild([&] { return openMovie(path); }, bound)) << p.what;
            EXPECT_TRUE(fs::is_fifo(fifo)) << p.what;
            EXPECT_FALSE(listener.Reached()) << p.what;
            fs::remove(path);
        }
    }

    // a database the program opens, then writes (its journal or log written)
    const auto openDatabase = [&](const std::string& path) {
        Ptr<Db2::Database> db = factory->CreateDatabase();
        db->SetFilename(path.c_str());
        db->SetAccessMode(Db2::Database::ReadWriteExisting);
        if (!db->Open())
            return std::string(db->GetError().Get());
        Ptr<Db2::Command> cmd = Db2::DbFactory::Instance()->CreateCommand();
        const bool wrote = cmd->CompileAndExecute(db, "PRAGMA user_version=2");
        const std::string line = wrote ? std::string() : cmd->GetError().Get();
        cmd = 0;
        db->Close();
        return line;
    };
    struct Side
    {
        const char* suffix;
        bool writeAhead;
    };
    const std::string db = (dir / "game.db4").string();
    for (const Side side : { Side{ "-journal", false }, Side{ "-wal", true }, Side{ "-shm", true } })
    {
        std::ofstream(db) << "not what it claims to be " << std::string(4000, 'x');
        const std::string damaged = InAChild([&] { return openDatabase(db); }, bound);
        EXPECT_NE(std::string::npos, damaged.find("file is not a database")) << damaged;
        fs::remove(db);
        MakeDatabase(db, side.writeAhead);
        EXPECT_EQ("", InAChild([&] { return openDatabase(db); }, bound)) << side.suffix;
        const std::string path = db + side.suffix;
        for (const StandIn& standIn : StandIns)
        {
            SCOPED_TRACE(std::string(standIn.what) + " at " + side.suffix);
            fs::remove_all(path);
            standIn.make(path);
            EXPECT_EQ(damaged, InAChild([&] { return openDatabase(db); }, bound));
            EXPECT_TRUE(fs::exists(fs::symlink_status(path)));
        }
        fs::remove_all(path);
        for (const char* other : { "", "-journal", "-wal", "-shm" })
            fs::remove_all(db + other);
    }
    fs::remove_all(dir);
    factory = 0;
}
} // namespace librarypaths_test
