/*
 * Tests a file server that mounts zpk archives and serves their members under ordinary paths. The
 * fixture swaps the server in; each test builds archives in memory with ZpkWriter, writes them to
 * the fixture's directory and mounts them with ParseZpkFile or ParseDirectory. Members are then
 * reached through file objects, directory objects and Tcl scripts. An archive's contents appear
 * beside the archive file, so the member data/a.txt of tst:pack.zpk is tst:data/a.txt.
 */
#include <gtest/gtest.h>
#include <vector>
#include "engine/file/zzpkfileserver.h"
#include "engine/kernel/zdirectory.h"
#include "support/scriptfixture.h"
#include "support/zpkwriter.h"

// kept to this file: the test files are compiled in batches
namespace zzpkfileserver_test
{

namespace
{
using TestSupport::ZpkWriter;

class Zpk : public TestSupport::ScriptFixture
{
protected:
    // The base class must run first, as it provides ks. The instance is fetched after the swap,
    // because a pointer taken earlier would belong to the previous server. The cast is unchecked
    // and relies on the class name given here.
    void SetUp() override
    {
        TestSupport::ScriptFixture::SetUp();
        this->ks->ReplaceFileServer("zzpkfileserver");
        this->zpk = (zZpkFileServer*)zFileServer2::Instance();
    }
    std::string ReadMember(const char* path, int max = 100)
    {
        zFile* f = this->zpk->NewFileObject();
        std::string s;
        if (f->Open(path, "rb"))
        {
            s.resize(max);
            s.resize(f->Read(s.data(), max));
            f->Close();
        }
        else
        {
            s = "<none>";
        }
        f->Release();
        return s;
    }
    // A path that can't be opened and an empty directory both give an empty list. IsEmpty is asked
    // first because the loop reads an entry before it steps on.
    std::vector<std::string> List(const char* path)
    {
        std::vector<std::string> out;
        zDirectory* d = this->zpk->NewDirectoryObject();
        if (d->Open(path))
        {
            if (!d->IsEmpty())
            {
                do
                {
                    out.push_back(std::string(d->GetEntryName().Get()) + (d->GetEntryType() ? " dir" : " file"));
                } while (d->SetToNextEntry());
            }
            d->Close();
        }
        delete d;
        return out;
    }
    zZpkFileServer* zpk = 0;
};
} // namespace

TEST_F(Zpk, MountedMembersReadLikeFiles)
{
    ZpkWriter w;
    // Dir opens a level and End closes it, so data holds a.txt, sub with b.txt, and ReadMe.TXT.
    w.Dir("data").File("a.txt", "hello").Dir("sub").File("b.txt", "abc").End().File("ReadMe.TXT", "mixed").End().End();
    this->Write("pack.zpk", w.Bytes());
    ASSERT_TRUE(this->zpk->ParseZpkFile("tst:pack.zpk"));
    // the assigns survived the change of file server
    EXPECT_STREQ((this->dir.string() + "/").c_str(), this->zpk->GetAssign("tst").Get());

    // Letter case is ignored, and "." and doubled slashes drop out. A ".." works below data, so
    // data/sub/../a.txt is found, but data/../data/a.txt, which steps up out of the archive's root
    // directory, is not. A directory can't be opened as a file.
    struct { const char* path; const char* bytes; } table[] = {
        { "tst:data/a.txt", "hello" },
        { "tst:data/sub/b.txt", "abc" },
        { "tst:DATA/SUB/B.TXT", "abc" },
        { "tst:data/sub/../a.txt", "hello" },
        { "tst:data/./sub//b.txt", "abc" },
        { "tst:data/readme.txt", "mixed" },
        { "tst:Data/README.txt", "mixed" },
        { "tst:data/a.txt/x", "<none>" },
        { "tst:data/../data/a.txt", "<none>" },
        { "tst:data/none.txt", "<none>" },
        { "tst:data/sub", "<none>" },
    };
    for (auto& t : table)
    {
        EXPECT_EQ(t.bytes, this->ReadMember(t.path)) << t.path;
    }
    EXPECT_TRUE(this->zpk->FileExists("tst:data/sub/b.txt"));
    EXPECT_FALSE(this->zpk->FileExists("tst:data/sub"));
    EXPECT_TRUE(this->zpk->DirectoryExists("tst:data/sub"));
    EXPECT_EQ(3, this->zpk->GetFileSize("tst:data/sub/b.txt"));
    uint32_t crc = 0;
    EXPECT_TRUE(this->zpk->Checksum("tst:data/a.txt", crc));

    // reads stop at the member's end; seeks are clamped
    zFile* f = this->zpk->NewFileObject();
    ASSERT_TRUE(f->Open("tst:data/a.txt", "r"));
    char buf[16];
    EXPECT_EQ(5, f->Read(buf, 10));
    EXPECT_TRUE(f->Eof());
    EXPECT_EQ(0, f->Read(buf, 10));
    // The steps build on each other in a member of 5 bytes: 2 before the end is 3, 100 is clamped
    // to 5, 100 back from there is clamped to 0, and 2 on from 0 is 2. The read below then gets
    // the remaining 3 bytes.
    struct { int offset; int origin; int pos; } seeks[] = {
        { -2, zFile::END, 3 }, { 100, zFile::START, 5 }, { -100, zFile::CURRENT, 0 }, { 2, zFile::CURRENT, 2 },
    };
    for (auto& s : seeks)
    {
        EXPECT_TRUE(f->Seek(s.offset, s.origin));
        EXPECT_EQ(s.pos, f->Tell());
    }
    EXPECT_EQ(3, f->Read(buf, 10));
    EXPECT_EQ(0u, f->GetLastWriteTime());
    f->Close();
    // members are read only
    EXPECT_FALSE(f->Open("tst:data/sub/b.txt", "r+"));
    EXPECT_FALSE(f->Open("tst:data/sub/b.txt", "rw"));
    f->Release();
    // The refused write modes must not have created the directory on disk as a side effect.
    EXPECT_FALSE(std::filesystem::exists(this->Path("data")));

    std::string base = this->dir.string() + "/data";
    // Entries come in archive order with their stored spelling, and with the full disk path in
    // place of the assign.
    std::vector<std::string> expected = { base + "/a.txt file", base + "/sub dir", base + "/ReadMe.TXT file" };
    EXPECT_EQ(expected, this->List("tst:data"));
    Util::Array<zString> files = this->zpk->ListFiles("tst:data");
    // Of the three entries the directory sub is left out.
    EXPECT_EQ(2, (int)files.Size());

    // a file on disk wins over the member
    this->Write("data/a.txt", "disk!");
    EXPECT_EQ("disk!", this->ReadMember("tst:data/a.txt"));
    EXPECT_EQ("abc", this->ReadMember("tst:data/sub/b.txt"));
}

TEST_F(Zpk, FirstMountedArchiveServesAPath)
{
    ZpkWriter one, two;
    one.Dir("data").File("x.txt", "one").End();
    two.Dir("data").File("x.txt", "two").File("y.txt", "only-two").End().End();    // an extra DEND is ignored
    this->Write("packs/one.zpk", one.Bytes());
    this->Write("packs/two.zpk", two.Bytes());
    this->Write("packs/notes.txt", "not an archive");
    // The result is the number of archives mounted; notes.txt doesn't have the extension asked
    // for.
    EXPECT_EQ("2", this->Tcl("/sys/servers/file2.parsedirectory tst:packs zpk"));
    EXPECT_EQ("one", this->ReadMember("tst:packs/data/x.txt"));
    EXPECT_EQ("only-two", this->ReadMember("tst:packs/data/y.txt"));
    // mounting again replaces the earlier mount and keeps the count of archives
    EXPECT_TRUE(this->zpk->ParseZpkFile("tst:packs/one.zpk"));
    // The new mount goes to the end of the order, so two.zpk now answers first for x.txt.
    EXPECT_EQ("two", this->ReadMember("tst:packs/data/x.txt"));
    EXPECT_EQ(0, this->zpk->ParseDirectory("tst:nothing", "zpk"));
    EXPECT_FALSE(this->zpk->ParseZpkFile("tst:packs/none.zpk"));
}

TEST_F(Zpk, BrokenArchivesAreRefused)
{
    ZpkWriter nested;
    // 17 directories, one inside the other.
    for (int i = 0; i < 17; i++)
    {
        nested.Dir("d" + std::to_string(i));
    }
    ZpkWriter good;
    good.Dir("data").File("a.txt", "hello").End();
    std::string goodBytes = good.Bytes();
    // In "hugeoffset" the two numbers add up to 4294967294, more than a signed 32-bit integer
    // holds, so a range check must not rely on their plain sum in that type. Other rows have names
    // that are empty, too long or contain a slash, a file ahead of the root directory, a second
    // root, and data that ends early.
    struct { const char* name; std::string bytes; } table[] = {
        { "magic", good.Bytes("1KPZ") },
        { "short", goodBytes.substr(0, 10) },
        { "longname", ZpkWriter().Dir(std::string(600, 'n')).End().Bytes() },
        { "emptyname", ZpkWriter().Dir("").End().Bytes() },
        { "slashname", ZpkWriter().Dir("data").File("../x", "x").End().Bytes() },
        { "filefirst", ZpkWriter().File("a.txt", "x").Dir("data").End().Bytes() },
        { "pastend", ZpkWriter().Dir("data").RawFile("a.txt", 0, 1000).End().Bytes() },
        { "negative", ZpkWriter().Dir("data").RawFile("a.txt", -20, 4).End().Bytes() },
        { "hugeoffset", ZpkWriter().Dir("data").RawFile("a.txt", 0x7fffffff, 0x7fffffff).End().Bytes() },
        { "cutname", std::string("0KPZ") + ZpkWriter::Int(0) + ZpkWriter::Int(0) + "_RID" + ZpkWriter::Int(0) + ZpkWriter::Name("data").substr(0, 4) },
        { "tooDeep", nested.Bytes() },
        { "secondroot", ZpkWriter().Dir("data").End().Dir("more").End().Bytes() },
    };
    for (auto& t : table)
    {
        std::string file = std::string(t.name) + ".zpk";
        this->Write(file, t.bytes);
        EXPECT_FALSE(this->zpk->ParseZpkFile(("tst:" + file).c_str())) << t.name;
    }
    // Several refused archives carried data/a.txt; a refusal must leave no part of the archive
    // mounted.
    EXPECT_EQ("<none>", this->ReadMember("tst:data/a.txt"));
    // a table without any directory mounts but holds nothing
    this->Write("nodir.zpk", ZpkWriter().Bytes());
    EXPECT_TRUE(this->zpk->ParseZpkFile("tst:nodir.zpk"));
    this->Write("good.zpk", goodBytes);
    EXPECT_TRUE(this->zpk->ParseZpkFile("tst:good.zpk"));
    EXPECT_EQ("hello", this->ReadMember("tst:data/a.txt"));
}

TEST_F(Zpk, ScriptsAndObjectScriptsInsideAnArchive)
{
    const std::string objScript =
        "# ---\n# $parser:ztclserver$ $class:ztestobj$\n# ---\n.setint 42\n.setstr \"from the archive\"\n# ---\n# Eof\n";
    ZpkWriter w;
    w.Dir("data")
        .Dir("scripts")
        .File("lib.tcl", "proc double {x} { expr {$x * 2} }\nsource gfx:inner.tcl\n")
        .File("inner.tcl", "set innerLoaded yes\n")
        .End()
        .File("thing.n2", objScript)
        .End();
    this->Write("game.zpk", w.Bytes());
    ASSERT_TRUE(this->zpk->ParseZpkFile("tst:game.zpk"));
    // lib.tcl sources gfx:inner.tcl, so the assign has to be set before the script is run.
    this->zpk->SetAssign("gfx", "tst:data/scripts");
    // The result of source is that of the last command run, here the set in inner.tcl, reached
    // through lib.tcl.
    EXPECT_EQ("yes", this->Tcl("source gfx:lib.tcl"));
    EXPECT_EQ("14", this->Tcl("double 7"));
    EXPECT_EQ("yes", this->Tcl("set innerLoaded"));

    // The object takes its name from the file. Its settings come from the dotted lines of the
    // script, which the checks below read back from the object.
    EXPECT_EQ("/thing", this->Tcl("get tst:data/thing.n2"));
    TestSupport::zTestObj* o = (TestSupport::zTestObj*)this->ks->Lookup("/thing");
    ASSERT_NE(nullptr, o);
    EXPECT_EQ(42, o->i);
    EXPECT_STREQ("from the archive", o->s.Get());
}

}  // namespace zzpkfileserver_test
