/*
 * These tests run the I/O server against real files in a scratch folder and check both its results
 * and what it leaves on disk. The fixture's SetUp creates a server for the test's thread and
 * TearDown releases it, so each fixture test reaches it through Instance(). The last test does
 * without the fixture, because it needs a moment when no server exists. Expected failures come
 * back as false, zero or an empty list, while misuse ends the process and is therefore checked
 * with death tests.
 */
#include "io_fixture.h"
#include <thread>
#include "foundation/io/assignregistry.h"
#include "foundation/io/filestream.h"
#include "foundation/util/crc.h"

using namespace IO;
using Util::String;
using IoTest::IoServerTest;
using IoTest::TempDir;

class IoServerFiles : public IoServerTest
{
protected:
    // Goes by way of a C string, since the tests build their paths as std::string.
    URI U(const std::string& path) { return URI(path.c_str()); }
    TempDir tmp;
};

TEST_F(IoServerFiles, CreateDirectoryMakesMissingParents)
{
    IoServer* io = IoServer::Instance();
    URI deep = U(tmp / "a/b/c");
    EXPECT_TRUE(io->CreateDirectory(deep));
    EXPECT_TRUE(io->DirectoryExists(deep));
    // Creating a folder that already exists counts as success, so callers need not check first.
    EXPECT_TRUE(io->CreateDirectory(deep));
    EXPECT_FALSE(io->FileExists(deep));

    // a file in the way makes it fail
    IoTest::WriteFile(tmp / "file", "x");
    EXPECT_FALSE(io->CreateDirectory(U(tmp / "file/sub")));

    // a/b still holds c, so the delete is refused. Only an empty folder can go, which means a tree
    // has to be removed from the leaves up.
    EXPECT_FALSE(io->DeleteDirectory(U(tmp / "a/b")));
    EXPECT_TRUE(io->DeleteDirectory(deep));
    EXPECT_FALSE(io->DirectoryExists(deep));
    EXPECT_TRUE(io->DeleteFile(U(tmp / "file")));
    EXPECT_FALSE(io->DeleteFile(U(tmp / "file")));
}

TEST_F(IoServerFiles, ListingsAreSortedAndCaseSensitive)
{
    IoServer* io = IoServer::Instance();
    // The names are written out of order, so a listing in creation order would fail. Sorting goes
    // by character code: 'A' (65), 'a' (97), 'b' (98). The pattern respects case too, which leaves
    // out c.XML.
    for (const char* name : { "b.xml", "A.xml", "a.xml", "c.XML", "d.txt" })
    {
        IoTest::WriteFile(tmp / name, "1");
    }
    io->CreateDirectory(U(tmp / "sub2"));
    io->CreateDirectory(U(tmp / "Sub1"));
    Util::Array<String> files = io->ListFiles(U(tmp.path), "*.xml");
    ASSERT_EQ(3, files.Size());
    EXPECT_EQ("A.xml", files[0]);
    EXPECT_EQ("a.xml", files[1]);
    EXPECT_EQ("b.xml", files[2]);
    Util::Array<String> dirs = io->ListDirectories(U(tmp.path), "*");
    ASSERT_EQ(2, dirs.Size());
    EXPECT_EQ("Sub1", dirs[0]);
    EXPECT_EQ("sub2", dirs[1]);
    EXPECT_TRUE(io->FileExists(U(tmp / "a.xml")));
    EXPECT_FALSE(io->FileExists(U(tmp / "A.XML")));
    // A missing folder gives an empty list, the same answer as a folder without matches.
    EXPECT_EQ(0, io->ListFiles(U(tmp / "missing"), "*").Size());
}

TEST_F(IoServerFiles, CopyOverAReadOnlyTargetAndChecksum)
{
    IoServer* io = IoServer::Instance();
    // 3 MB and a bit: four blocks
    std::string big(3 * 1048576 + 77, '\0');
    // Fills the buffer with a varying pattern. Byte 1, for example, is 7919 >> 3 = 989, of which
    // the cast keeps the low eight bits, 221.
    for (size_t i = 0; i < big.size(); i++)
    {
        big[i] = (char)((i * 7919) >> 3);
    }
    IoTest::WriteFile(tmp / "src.bin", big);
    IoTest::WriteFile(tmp / "dst.bin", "old content that is longer than nothing");
    // The copy has to get past the read-only flag, replace the old content and leave the target
    // writable.
    io->SetReadOnly(U(tmp / "dst.bin"), true);
    EXPECT_TRUE(io->IsReadOnly(U(tmp / "dst.bin")));

    EXPECT_TRUE(io->CopyFile(U(tmp / "src.bin"), U(tmp / "dst.bin")));
    EXPECT_FALSE(io->IsReadOnly(U(tmp / "dst.bin")));
    EXPECT_TRUE(big == IoTest::ReadFile(tmp / "dst.bin"));

    Util::Crc crc;
    crc.Begin();
    // Computed over the whole buffer in one call, so the server's file checksum must not depend on
    // how it splits its reads.
    crc.Compute((const unsigned char*)big.data(), (int)big.size());
    crc.End();
    EXPECT_EQ(crc.GetResult(), io->ComputeFileCrc(U(tmp / "src.bin")));
    EXPECT_EQ(crc.GetResult(), io->ComputeFileCrc(U(tmp / "dst.bin")));

    IoTest::WriteFile(tmp / "abc.txt", "abc");
    // A fixed value pins the algorithm itself; the comparisons above would still pass if both
    // sides changed together.
    EXPECT_EQ(0x2C17398Cu, io->ComputeFileCrc(U(tmp / "abc.txt")));
    IoTest::WriteFile(tmp / "empty.txt", "");
    EXPECT_EQ(0u, io->ComputeFileCrc(U(tmp / "empty.txt")));
}

TEST_F(IoServerFiles, MissingFilesAreReportedNotFatal)
{
    IoServer* io = IoServer::Instance();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(io->CopyFile(U(tmp / "none.bin"), U(tmp / "copy.bin")));
    EXPECT_FALSE(io->FileExists(U(tmp / "copy.bin")));
    IoTest::WriteFile(tmp / "src.bin", "x");
    // Here the source exists and the target's folder does not, which leads to the second of the
    // two messages checked below.
    EXPECT_FALSE(io->CopyFile(U(tmp / "src.bin"), U(tmp / "nodir/copy.bin")));
    // Zero is also the checksum of an empty file, so the result alone can't tell a missing file
    // from an empty one.
    EXPECT_EQ(0u, io->ComputeFileCrc(U(tmp / "none.bin")));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, err.find("could not open source file")) << err;
    EXPECT_NE(std::string::npos, err.find("could not open target file")) << err;
    EXPECT_NE(std::string::npos, err.find("ComputeFileCrc")) << err;
}

TEST_F(IoServerFiles, AttributesAndWriteTimes)
{
    IoServer* io = IoServer::Instance();
    URI f = U(tmp / "t.txt");
    EXPECT_TRUE(io->IsReadOnly(f));  // missing
    FileTime t(0x01D5C04A12345670ULL);
    io->SetFileWriteTime(f, t);  // creates it empty
    EXPECT_TRUE(io->FileExists(f));
    EXPECT_TRUE(io->GetFileWriteTime(f) == t);
    EXPECT_FALSE(io->IsReadOnly(f));
    io->SetReadOnly(f, true);
    EXPECT_TRUE(io->IsReadOnly(f));
    io->SetReadOnly(f, false);
}

TEST_F(IoServerFiles, OtherThreadsShareTheRegistries)
{
    AssignRegistry::Instance()->SetAssign(Assign("shared", "file:///shared"));
    String seen;
    // Starts as true so that the check after the join passes only if the thread really stored
    // false.
    bool hadServer = true;
    std::thread t([&]() {
        // The instance is per thread: the fixture's server is alive on the main thread, yet this
        // thread starts without one.
        hadServer = IoServer::HasInstance();
        Ptr<IoServer> io = IoServer::Create();
        seen = URI("shared:x").LocalPath();
        // Releasing this thread's server must not take the registries along, as the main thread's
        // server still uses them. The last check of the test relies on that.
        io = 0;
    });
    t.join();
    EXPECT_FALSE(hadServer);
    EXPECT_EQ("/shared/x", seen);
    EXPECT_TRUE(AssignRegistry::Instance()->HasAssign("shared"));
}

TEST_F(IoServerFiles, MisuseIsFatal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // SetUp has already created this thread's server, so a second Create is refused.
    EXPECT_DEATH({ Ptr<IoServer> second = IoServer::Create(); }, "Singleton");
    EXPECT_DEATH({ IoServer::Instance()->CreateStream(URI("nosuch://h/x")); }, "IsUriSchemeRegistered");
    EXPECT_DEATH({ IoServer::Instance()->DeleteFile(URI("zip://h/x")); }, "file");
}

TEST(IoServerLifetime, LastServerTakesTheRegistriesAlong)
{
    TestSupport::OpenCoreServer();
    // Holds only if no earlier test has left a server alive, which is why TearDown clears its
    // pointer.
    EXPECT_FALSE(AssignRegistry::HasInstance());
    Ptr<IoServer> io = IoServer::Create();
    EXPECT_TRUE(AssignRegistry::HasInstance());
    AssignRegistry::Instance()->SetAssign(Assign("temporary", "file:///t"));
    io = 0;
    EXPECT_FALSE(AssignRegistry::HasInstance());
    EXPECT_FALSE(IoServer::HasInstance());
    // A new server starts with fresh registries, so the assign made before is gone.
    io = IoServer::Create();
    EXPECT_FALSE(AssignRegistry::Instance()->HasAssign("temporary"));
    io = 0;
}
