/*
 * Mounts zip fixtures and checks that ordinary file paths are then answered from the archive:
 * lookups, listings, streams, text and XML readers, copies, and entries that must fail to open.
 * Most tests mount a fixture, build a path with the class helpers and read it back through
 * IoServer::CreateStream, so the redirection from path to zip entry is exercised together with the
 * unpacking. Expected failures print to stderr, which is captured around the call and often
 * searched. Mounts last until they are unmounted or the IoServer goes, and the tests that count
 * archives rely on starting with none.
 */
#include "io_fixture.h"
#include <cstring>
#include "foundation/io/archfs/archive.h"
#include "foundation/io/filestream.h"
#include "foundation/io/archfs/archivefilesystem.h"
#include "foundation/io/schemeregistry.h"
#include "foundation/io/textreader.h"
#include "foundation/io/xmlreader.h"
#include "foundation/io/zipfs/zipfilestream.h"

using namespace IO;
using Util::String;
using IoTest::IoServerTest;
using IoTest::TempDir;

// The fixtures are made by tests/data/io/make_fixtures.py: "<name>.zip"
// holds entries below "<name>/" and stands for the folder <name> beside it.
class ZipTest : public IoServerTest
{
protected:
    // The path carries no ".zip" ending, because the same text serves as mount name and as prefix
    // of the entries: Fixture("export/data/ten.bin") is reached as entry export/data/ten.bin of
    // the archive mounted as Fixture("export").
    String Fixture(const char* name)
    {
        String s(IoTest::FixtureDir().c_str());
        s.Append("/");
        s.Append(name);
        return s;
    }
    URI FixtureUri(const char* name) { return URI(Fixture(name)); }
    // A failed mount comes back as an invalid pointer, so callers check isvalid().
    Ptr<Archive> Mount(const char* name)
    {
        return ArchiveFileSystem::Instance()->Mount(FixtureUri(name));
    }
    /// open a stream on the text (a path or a zip URI), read it whole; "<closed>" when it does not open
    std::string ReadAll(const String& text)
    {
        // CreateStream picks the stream class from the URI: a path held by a mounted archive gives
        // a zip stream, another path a plain file stream. One helper therefore reads both.
        Ptr<Stream> s = IoServer::Instance()->CreateStream(URI(text));
        s->SetAccessMode(Stream::ReadAccess);
        if (!s->Open())
        {
            // The marker keeps a failed open apart from an empty entry, which opens and reads as
            // "".
            return "<closed>";
        }
        std::string out;
        char buf[64];
        // The small buffer makes longer entries take several reads: 5000 bytes need at least 79,
        // 78 of 64 bytes and one of 8. Only the n bytes really read are appended.
        while (!s->Eof())
        {
            Stream::Size n = s->Read(buf, sizeof(buf));
            out.append(buf, n);
        }
        s->Close();
        return out;
    }
    // Names the archive in the path and the entry in the query, which skips the redirection of
    // file paths. This is the way to pass a password or to name an entry or archive that does not
    // exist.
    String ZipUri(const char* name, const char* query)
    {
        String s("zip://");
        s.Append(Fixture(name));
        s.Append("?");
        s.Append(query);
        return s;
    }
};

TEST_F(ZipTest, EntryOrderDoesNotChangeTheTree)
{
    // All three archives must give the same tree: one directory "a" holding one file "b.txt" of
    // one byte.
    for (const char* name : { "tree_dirfirst", "tree_fileonly", "tree_filefirst" })
    {
        SCOPED_TRACE(name);
        Ptr<Archive> a = Mount(name);
        ASSERT_TRUE(a.isvalid());
        String dir(name);
        Util::Array<String> dirs = a->ListDirectories(dir, "*");
        ASSERT_EQ(1, dirs.Size());
        EXPECT_EQ("a", dirs[0]);
        dir.Append("/a");
        Util::Array<String> files = a->ListFiles(dir, "*");
        ASSERT_EQ(1, files.Size());
        EXPECT_EQ("b.txt", files[0]);
        EXPECT_EQ(0, a->ListDirectories(dir, "*").Size());
        String file = dir + "/b.txt";
        EXPECT_NE(nullptr, a->FindFileEntry(file));
        // Both separators must lead to the very same entry object, as the pointers are compared.
        String back = dir + "\\b.txt";
        EXPECT_EQ(a->FindFileEntry(file), a->FindFileEntry(back));
        // Lookup is case-sensitive for the directory part too.
        String upper(name);
        upper.Append("/A/b.txt");
        EXPECT_EQ(nullptr, a->FindFileEntry(upper));
        // Empty and root paths give null or an empty list; they do not stand for the top of the
        // archive.
        EXPECT_EQ(nullptr, a->FindDirEntry(""));
        EXPECT_EQ(nullptr, a->FindDirEntry("/"));
        EXPECT_EQ(nullptr, a->FindFileEntry(""));
        EXPECT_EQ(0, a->ListFiles("/", "*").Size());
        EXPECT_EQ(1u, (unsigned)a->FindFileEntry(file)->GetFileSize());
    }
    // The local pointers are gone by now, so this also shows that the file system keeps its own
    // references to mounted archives.
    EXPECT_EQ(3, ArchiveFileSystem::Instance()->GetMountedArchives().Size());
}

TEST_F(ZipTest, MountedArchiveShadowsTheFolder)
{
    IoServer* io = IoServer::Instance();
    ASSERT_TRUE(io->MountArchive(FixtureUri("export")));
    EXPECT_TRUE(io->IsArchiveMounted(FixtureUri("export")));
    URI ten(Fixture("export/data/ten.bin"));
    EXPECT_TRUE(io->FileExists(ten));
    EXPECT_TRUE(io->IsReadOnly(ten));
    EXPECT_TRUE(io->DirectoryExists(URI(Fixture("export/data/sub"))));
    EXPECT_FALSE(io->FileExists(URI(Fixture("export/data/none.bin"))));

    Util::Array<String> files = io->ListFiles(URI(Fixture("export/data")), "*");
    // Only direct children are listed, so sub/inner.txt is absent. The order fits plain byte
    // order, in which "Z" (90) comes before "e" (101).
    ASSERT_EQ(3, files.Size());
    EXPECT_EQ("Z.txt", files[0]);
    EXPECT_EQ("empty.txt", files[1]);
    EXPECT_EQ("ten.bin", files[2]);
    Util::Array<String> xml = io->ListFiles(URI(Fixture("export/data/tables")), "*.xml");
    EXPECT_EQ(2, xml.Size());
    Util::Array<String> dirs = io->ListDirectories(URI(Fixture("export/data")), "*");
    ASSERT_EQ(2, dirs.Size());
    EXPECT_EQ("sub", dirs[0]);
    EXPECT_EQ("tables", dirs[1]);

    // The stream is not opened here: the redirection already happens when it is created. The query
    // repeats "export/" because entry names inside the archive start with it.
    Ptr<Stream> s = io->CreateStream(ten);
    EXPECT_TRUE(s->IsA(ZipFileStream::RTTI));
    EXPECT_EQ("zip", s->GetURI().Scheme());
    EXPECT_EQ("file=export/data/ten.bin", s->GetURI().Query());
    EXPECT_EQ("0123456789", ReadAll(Fixture("export/data/ten.bin")));
    EXPECT_EQ(std::string(5000, 'z'), ReadAll(Fixture("export/data/Z.txt")));
    EXPECT_EQ("", ReadAll(Fixture("export/data/empty.txt")));
    EXPECT_EQ("inner", ReadAll(Fixture("export/data/sub/inner.txt")));

    // copied out of the archive onto the disk
    TempDir tmp;
    EXPECT_TRUE(io->CopyFile(ten, URI((tmp / "ten.bin").c_str())));
    EXPECT_EQ("0123456789", IoTest::ReadFile(tmp / "ten.bin"));
    // the archive cannot be a copy's target
    testing::internal::CaptureStderr();
    EXPECT_FALSE(io->CopyFile(URI((tmp / "ten.bin").c_str()), ten));
    // The captured text is dropped; it is taken only to end the capture and keep the test output
    // quiet.
    testing::internal::GetCapturedStderr();

    io->UnmountArchive(FixtureUri("export"));
    EXPECT_FALSE(io->IsArchiveMounted(FixtureUri("export")));
    // Once unmounted, the path means the disk again, where no such file exists. CreateStream still
    // hands out a file stream, since creating one does not need the file.
    EXPECT_FALSE(io->FileExists(ten));
    EXPECT_TRUE(io->CreateStream(ten)->IsA(FileStream::RTTI));
}

TEST_F(ZipTest, ZipStreamReadsSeeksAndMaps)
{
    ASSERT_TRUE(Mount("export").isvalid());
    Ptr<Stream> s = IoServer::Instance()->CreateStream(URI(Fixture("export/data/ten.bin")));
    // A refused open leaves the stream closed, so the same object can be opened after the access
    // mode is changed.
    s->SetAccessMode(Stream::WriteAccess);
    EXPECT_FALSE(s->Open());
    EXPECT_FALSE(s->IsOpen());
    s->SetAccessMode(Stream::ReadAccess);
    ASSERT_TRUE(s->Open());
    EXPECT_FALSE(s->CanWrite());
    EXPECT_EQ(10, s->GetSize());
    char buf[32];
    // Of ten bytes the first read takes 4; the second asks for 20 and gets the 6 that are left;
    // the third gets 0.
    EXPECT_EQ(4, s->Read(buf, 4));
    EXPECT_EQ(6, s->Read(buf, 20));
    EXPECT_EQ(0, memcmp(buf, "456789", 6));
    EXPECT_EQ(0, s->Read(buf, 20));
    EXPECT_TRUE(s->Eof());
    // Seeks are clamped to the range 0 to size: -5 from the start lands on 0, 100 past the end on
    // 10, and -3 from there on 7.
    s->Seek(-5, Stream::Begin);
    EXPECT_EQ(0, s->GetPosition());
    s->Seek(100, Stream::End);
    EXPECT_EQ(10, s->GetPosition());
    s->Seek(-3, Stream::Current);
    EXPECT_EQ(7, s->GetPosition());
    // The mapping starts at the first byte of the entry, although the position is 7.
    const char* p = (const char*)s->Map();
    EXPECT_EQ(0, memcmp(p, "0123456789", 10));
    s->Unmap();
    s->Close();
    // The size is known only while the stream is open.
    EXPECT_EQ(0, s->GetSize());

    // a stored entry
    ASSERT_TRUE(Mount("stored").isvalid());
    EXPECT_EQ("stored bytes", ReadAll(Fixture("stored/s.txt")));
}

TEST_F(ZipTest, ReadersWorkOnEntries)
{
    ASSERT_TRUE(Mount("export").isvalid());
    Ptr<XmlReader> xml = XmlReader::Create();
    xml->SetStream(IoServer::Instance()->CreateStream(URI(Fixture("export/data/tables/a.xml"))));
    ASSERT_TRUE(xml->Open());
    EXPECT_EQ("Table", xml->GetCurrentNodeName());
    EXPECT_EQ("a", xml->GetString("name"));
    // Sums the id values instead of counting elements; ids 1 and 2, for example, would give the 3
    // expected below.
    int rows = 0;
    if (xml->SetToFirstChild("Row"))
    {
        do
        {
            rows += xml->GetInt("id");
        } while (xml->SetToNextChild("Row"));
    }
    EXPECT_EQ(3, rows);
    xml->Close();

    Ptr<TextReader> text = TextReader::Create();
    text->SetStream(IoServer::Instance()->CreateStream(URI(Fixture("export/data/tables/a.xml"))));
    ASSERT_TRUE(text->Open());
    EXPECT_EQ("<?xml version=\"1.0\"?>", text->ReadLine());
    text->Close();
}

TEST_F(ZipTest, FirstArchiveInKeyOrderWins)
{
    // Mounted in reverse on purpose: if mount order decided, export2 would come first in the list
    // checked below.
    ASSERT_TRUE(Mount("export2").isvalid());
    ASSERT_TRUE(Mount("export").isvalid());
    EXPECT_EQ("0123456789", ReadAll(Fixture("export/data/ten.bin")));
    // The search goes on to the next archive when the first lacks the file, so export2 can add
    // files below "export/".
    EXPECT_EQ("2", ReadAll(Fixture("export/data/only2.txt")));
    Util::Array<Ptr<Archive>> all = ArchiveFileSystem::Instance()->GetMountedArchives();
    ASSERT_EQ(2, all.Size());
    EXPECT_TRUE(all[0]->GetURI() == FixtureUri("export"));
}

TEST_F(ZipTest, RedirectionOnlyForFilesTheArchiveHolds)
{
    ArchiveFileSystem* fs = ArchiveFileSystem::Instance();
    ASSERT_TRUE(Mount("export").isvalid());
    URI missing(Fixture("export/data/none.bin"));
    // On a miss the URI comes back unchanged, so a caller can go on with the result either way.
    EXPECT_TRUE(fs->ConvertFileToArchiveURIIfExists(missing) == missing);
    URI http("http://host/data/ten.bin");
    EXPECT_TRUE(fs->ConvertFileToArchiveURIIfExists(http) == http);
    URI dir(Fixture("export/data"));
    EXPECT_EQ("zip", fs->ConvertDirToArchiveURIIfExists(dir).Scheme());
    EXPECT_TRUE(fs->FindArchive(FixtureUri("export")).isvalid());
    // An archive is found by its own URI, not by a path inside it.
    EXPECT_FALSE(fs->FindArchive(URI(Fixture("export/data"))).isvalid());
}

TEST_F(ZipTest, ArchivesThatDoNotMount)
{
    ArchiveFileSystem* fs = ArchiveFileSystem::Instance();
    EXPECT_FALSE(Mount("nosuch").isvalid());
    EXPECT_FALSE(Mount("notazip").isvalid());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Mount("brokendir").isvalid());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, err.find("error in parsing zip file")) << err;
    // A failed mount must leave nothing behind in the list, even when it failed during parsing.
    EXPECT_EQ(0, fs->GetMountedArchives().Size());
    EXPECT_FALSE(fs->IsMounted(FixtureUri("notazip")));
}

TEST_F(ZipTest, DamagedEntriesFailToOpen)
{
    // Mounting succeeds although entries are damaged; the damage shows only when an entry is
    // opened.
    ASSERT_TRUE(Mount("damaged").isvalid());
    ASSERT_TRUE(Mount("badsize").isvalid());
    ASSERT_TRUE(Mount("badstored").isvalid());
    EXPECT_EQ(std::string(100 * 5, ' ').size(), ReadAll(Fixture("damaged/good.txt")).size());
    testing::internal::CaptureStderr();
    EXPECT_EQ("<closed>", ReadAll(Fixture("damaged/bad.txt")));
    // the directory's size must not decide the allocation
    EXPECT_EQ("<closed>", ReadAll(Fixture("badsize/big.bin")));
    EXPECT_EQ("<closed>", ReadAll(Fixture("badstored/s.bin")));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, err.find("damaged/bad.txt")) << err;
    EXPECT_NE(std::string::npos, err.find("badsize/big.bin")) << err;
    // A failed entry does not spoil its archive: a neighbour still reads afterwards.
    EXPECT_EQ("ok", ReadAll(Fixture("badsize/ok.txt")));
    // zip URIs that name nothing fail quietly
    EXPECT_EQ("<closed>", ReadAll(ZipUri("damaged", "file=damaged/none.txt")));
    EXPECT_EQ("<closed>", ReadAll(ZipUri("damaged", "nofile=1")));
    EXPECT_EQ("<closed>", ReadAll(ZipUri("unmounted", "file=unmounted/x")));
}

TEST_F(ZipTest, LongNamesAreRefused)
{
    testing::internal::CaptureStderr();
    Ptr<Archive> a = Mount("longname");
    std::string err = testing::internal::GetCapturedStderr();
    // Only the overlong entry is dropped, with a message; the mount itself succeeds and keeps the
    // rest.
    ASSERT_TRUE(a.isvalid());
    EXPECT_NE(std::string::npos, err.find("refused")) << err;
    Util::Array<String> files = a->ListFiles("longname", "*");
    ASSERT_EQ(1, files.Size());
    EXPECT_EQ("ok.txt", files[0]);
}

TEST_F(ZipTest, PasswordsComeFromTheQueryAndAreNeverLogged)
{
    ASSERT_TRUE(Mount("secret").isvalid());
    testing::internal::CaptureStderr();
    // Debian's minizip is built without decryption: the right password
    // either opens the entry or fails as cleanly as a wrong one
    std::string right = ReadAll(ZipUri("secret", "file=secret/pw.txt&pwd=letmein"));
    EXPECT_TRUE(right == "hidden text" || right == "<closed>") << right;
    EXPECT_EQ("<closed>", ReadAll(ZipUri("secret", "file=secret/pw.txt&pwd=wrongpassword")));
    EXPECT_EQ("<closed>", ReadAll(ZipUri("secret", "file=secret/pw.txt")));
    EXPECT_EQ("<closed>", ReadAll(ZipUri("secret", "file=secret/pw.txt&pwd=")));
    std::string err = testing::internal::GetCapturedStderr();
    // Finding the entry's name proves that the failures were logged; without it the two checks for
    // absent passwords would also pass on empty output.
    EXPECT_NE(std::string::npos, err.find("secret/pw.txt")) << err;
    EXPECT_EQ(std::string::npos, err.find("wrongpassword")) << err;
    EXPECT_EQ(std::string::npos, err.find("letmein")) << err;
}

TEST_F(ZipTest, TheZipSchemeLivesWithTheFileSystem)
{
    EXPECT_TRUE(SchemeRegistry::Instance()->IsUriSchemeRegistered("zip"));
    ASSERT_TRUE(Mount("export").isvalid());
    // Releasing the fixture's reference destroys the server, and the archive file system and
    // scheme registry go with it.
    this->io = 0;
    EXPECT_FALSE(ArchiveFileSystem::HasInstance());
    EXPECT_FALSE(SchemeRegistry::HasInstance());
    // The new server goes back into the fixture member; it registers "zip" again and starts
    // without mounts.
    this->io = IoServer::Create();
    EXPECT_TRUE(SchemeRegistry::Instance()->IsUriSchemeRegistered("zip"));
    EXPECT_EQ(0, ArchiveFileSystem::Instance()->GetMountedArchives().Size());
}

TEST_F(ZipTest, MountingTwiceIsFatal)
{
    // In this style the child process runs the test again from its start, so the mount below is
    // repeated there before the fatal call.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_TRUE(Mount("export").isvalid());
    EXPECT_DEATH(Mount("export"), "IsMounted");
    EXPECT_DEATH(IoServer::Instance()->UnmountArchive(FixtureUri("stored")), "IsMounted");
}
