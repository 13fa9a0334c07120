// Files handed to a library by their path: a named pipe, a folder, a
// device or a socket in their place is refused at once, with the line a damaged file
// gets, and never waited on.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include "engine/script/ztclserver.h"
#include "framework/db2/sqlite3/sqlite3database.h"
#include "framework/db2/sqlite3/sqlite3factory.h"
#include "platform/font/fontface.h"
#include "platform/video/moviedecoder.h"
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
    const StandIn standIns[] = {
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
    for (const Road& road : roads)
    {
        const std::string path = (dir / road.what).string();
        // the damaged file: text where the library expects its format; a
        // script of any text is one, so the script's is a missing file
        if (std::string("script") != road.what)
            std::ofstream(path) << "not what it claims to be " << std::string(4000, 'x');
        const std::string damaged = road.open(path);
        EXPECT_NE(std::string::npos, damaged.find(road.damagedLine)) << road.what << ": " << damaged;
        for (const StandIn& standIn : standIns)
        {
            fs::remove_all(path);
            standIn.make(path);
            const std::string line = road.open(path);
            EXPECT_NE(std::string::npos, line.find(road.damagedLine)) << road.what << ", " << standIn.what << ": " << line;
            if (road.sameLine)
                EXPECT_EQ(damaged, line) << road.what << ", " << standIn.what;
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
