/*
 * Checks the file server and the kernel objects built on it against real files: assigns, open
 * modes, line reading, folder work, full disks, environment values and file nodes. Paths starting
 * with "tst:" lead to the fixture's folder, and its Write, Read and Path reach the same files
 * without the file server, so each side can check the other. Call and Done run an object's script
 * commands by name, and what Call returns has to be handed to Done once its results have been
 * read.
 */
#include <gtest/gtest.h>
#include "engine/kernel/zcmd.h"
#include "engine/kernel/zcmdproto.h"
#include "engine/kernel/zdirectory.h"
#include "engine/kernel/zenv.h"
#include "engine/kernel/zfilenode.h"
#include "foundation/io/assignregistry.h"
#include "foundation/io/ioserver.h"
#include "foundation/io/uri.h"
#include "engine/util/zstream.h"
#include "support/kernelfixture.h"
#include "support/smalldisk.h"

// kept to this file: the test files are compiled in batches
namespace zfileserver_test
{

namespace
{
using FileServer = TestSupport::KernelFixture;

// runs a command by name on an object; fill sets the inputs
template<class F> zCmd*
Call(zRoot* obj, const char* name, F fill)
{
    zCmdProto* proto = obj->GetClass()->FindCmdByName(name);
    EXPECT_NE(nullptr, proto) << name;
    zCmd* cmd = proto->NewCmd();
    // Each In() moves on to the next argument, so fill has to start at the first one.
    cmd->Rewind();
    fill(cmd);
    obj->Dispatch(cmd);
    return cmd;
}

void
Done(zCmd* cmd)
{
    // The command goes back to the prototype that made it. Strings from its Out() have to be
    // compared or copied before this.
    cmd->GetProto()->RelCmd(cmd);
}

std::string
ReadAll(zFile* f)
{
    // Reads from the current position, so a caller that has just written must seek back first. The
    // buffer gets the size of the file and is then cut to the bytes really read.
    std::string s(f->GetSize(), 0);
    s.resize(f->Read(s.data(), (int)s.size()));
    return s;
}
} // namespace

TEST_F(FileServer, AssignsExpandAndNormalise)
{
    // The separators at the end become one slash, while the backslash inside is kept as given
    // until ManglePath turns it round.
    this->fs->SetAssign("data", "C:\\game\\data\\\\");
    EXPECT_STREQ("C:\\game\\data/", this->fs->GetAssign("data").Get());
    this->fs->SetAssign("proj", "C:/p");
    // An assign may name another one: "export:a.txt" becomes "proj:export/a.txt" and then
    // "C:/p/export/a.txt".
    this->fs->SetAssign("export", "proj:export");
    // A single letter before the colon counts as a drive, so "a:b/c" is left alone, while a longer
    // unknown name turns into a marker. Slashes at the end are dropped.
    struct { const char* in; const char* out; } table[] = {
        { "data:tables/x.xml", "C:/game/data/tables/x.xml" },
        { "export:a.txt", "C:/p/export/a.txt" },
        { "C:/x/y.txt", "C:/x/y.txt" },
        { "a:b/c", "a:b/c" },
        { "nosuch:file.txt", "<unknown_assign>file.txt" },
        { "proj:", "C:/p" },
        { "proj:sub\\dir\\\\", "C:/p/sub/dir" },
    };
    for (auto& t : table)
    {
        EXPECT_STREQ(t.out, this->fs->ManglePath(t.in).Get()) << t.in;
    }
    EXPECT_STREQ("<unknown_assign>", this->fs->GetAssign("nosuch").Get());

    // a cycle stops instead of expanding for ever
    this->fs->SetAssign("aa", "bb:x");
    this->fs->SetAssign("bb", "aa:y");
    zString cyc = this->fs->ManglePath("aa:z");
    // The exact result does not matter, just that the call returns, with an assign still
    // unexpanded in it.
    EXPECT_NE(nullptr, strstr(cyc.Get(), ":"));

    // assigns live in the tree and survive a new file server
    this->fs->SetAssign("keep", "/k");
    this->ks->ReplaceFileServer("zfileserver2");
    // The fixture's pointer still names the replaced server and has to be fetched again.
    this->fs = zFileServer2::Instance();
    EXPECT_STREQ("/k/", this->fs->GetAssign("keep").Get());
    EXPECT_STREQ("zenv", this->ks->Lookup("/sys/share/assigns/keep")->GetClass()->GetName());

    // the defaults exist and name folders that exist
    for (const char* a : { "home", "bin", "user", "temp" })
    {
        EXPECT_TRUE(this->fs->DirectoryExists(zString(a) + zString(":"))) << a;
    }
    // "home" holds the bundled data tree
    EXPECT_TRUE(this->fs->DirectoryExists("home:data"));
}

TEST_F(FileServer, OpenModesReadWriteAndLines)
{
    this->Write("a.txt", "old contents");
    // One file object serves all the opens below, with a Close after each successful one.
    zFile* f = this->fs->NewFileObject();
    // modes without meaning fail and leave the file alone
    for (const char* mode : { "a", "+", "rx", "b" })
    {
        EXPECT_FALSE(f->Open("tst:a.txt", mode)) << mode;
    }
    EXPECT_EQ("old contents", this->Read("a.txt"));
    EXPECT_FALSE(f->Open("tst:missing.txt", "r"));
    EXPECT_FALSE(f->Open("tst:", "r"));    // a folder is no file

    ASSERT_TRUE(f->Open("tst:a.txt", "w"));
    EXPECT_TRUE(f->PutS("ab"));
    f->Close();
    EXPECT_EQ("ab", this->Read("a.txt"));

    // "rw" empties and allows both
    ASSERT_TRUE(f->Open("tst:a.txt", "rw"));
    EXPECT_EQ(0, f->GetSize());
    EXPECT_EQ(3, f->Write("xyz", 3));
    // Reading and writing share one position, which is at 3 after the write.
    EXPECT_TRUE(f->Seek(0, zFile::START));
    EXPECT_EQ("xyz", ReadAll(f));
    EXPECT_TRUE(f->Eof());
    EXPECT_TRUE(f->Seek(-2, zFile::END));
    // Two back from the end of three bytes is 1.
    EXPECT_EQ(1, f->Tell());
    EXPECT_FALSE(f->Seek(0, 7));
    EXPECT_NE(0u, f->GetLastWriteTime());
    f->Close();

    // lines: CR stays, LF goes; a small buffer cuts long lines
    struct { std::string bytes; int bufSize; std::vector<std::string> lines; } table[] = {
        { "ab\r\nc", 16, { "ab\r", "c" } },
        { "abcdef\n", 4, { "abc", "def", "" } },
        { std::string(300, 'x') + "\nrest", 1024, { std::string(300, 'x'), "rest" } },
        { "", 8, {} },
    };
    for (auto& t : table)
    {
        this->Write("l.txt", t.bytes);
        ASSERT_TRUE(f->Open("tst:l.txt", "rb"));
        char buf[1024];
        std::vector<std::string> got;
        // A buffer of 4 has room for three characters and the terminator. "abcdef\n" therefore
        // comes as "abc" and "def", and the line feed left over gives one more, empty line.
        while (f->GetS(buf, t.bufSize))
        {
            got.push_back(buf);
            // Ends the loop should GetS never report the end of the file.
            if (got.size() > 10) break;
        }
        EXPECT_EQ(t.lines, got) << t.bytes.substr(0, 10);
        f->Close();
    }
    this->Write("l.txt", std::string(300, 'x') + "\nrest");
    ASSERT_TRUE(f->Open("tst:l.txt", "r"));
    char buf[1024];
    ASSERT_TRUE(f->GetS(buf, 1024));
    // 300 characters and the line feed: the position is right behind the line, even if more was
    // read ahead inside.
    EXPECT_EQ(301, f->Tell());
    f->Close();
    f->Release();
}

TEST_F(FileServer, FolderOperationsAndChecksum)
{
    // MakePath creates every missing level and accepts an existing one
    EXPECT_TRUE(this->fs->MakePath("tst:a/b/c"));
    EXPECT_TRUE(std::filesystem::is_directory(this->Path("a/b/c")));
    EXPECT_TRUE(this->fs->MakePath("tst:a/b"));

    this->Write("d/b.xml", "1");
    this->Write("d/a.xml", "22");
    this->Write("d/c.txt", "333");
    // A folder among the files, which ListFiles has to leave out and ListDirectories has to find.
    std::filesystem::create_directories(this->Path("d/sub"));
    Util::Array<zString> files = this->fs->ListFiles("tst:d");
    ASSERT_EQ(3, (int)files.Size());
    EXPECT_EQ(this->Path("d/a.xml"), files[0].Get());    // sorted by name
    EXPECT_EQ(this->Path("d/c.txt"), files[2].Get());
    Util::Array<zString> xml = this->fs->ListMatchingFiles("tst:d", "*.xml");
    EXPECT_EQ(2, (int)xml.Size());
    // the pattern meets the whole entry name, folder included
    EXPECT_EQ(0, (int)this->fs->ListMatchingFiles("tst:d", "a*").Size());
    Util::Array<zString> dirs = this->fs->ListDirectories("tst:d");
    ASSERT_EQ(1, (int)dirs.Size());
    EXPECT_EQ(this->Path("d/sub"), dirs[0].Get());
    // A missing folder gives an empty list, the same as a folder without files.
    EXPECT_EQ(0, (int)this->fs->ListFiles("tst:nothing").Size());

    zDirectory* dir = this->fs->NewDirectoryObject();
    ASSERT_TRUE(dir->Open("tst:d/sub"));
    EXPECT_TRUE(dir->IsEmpty());
    dir->Close();
    EXPECT_FALSE(dir->Open("tst:d/a.xml"));
    // A directory object is deleted by whoever asked for it, whereas a file object is given up
    // with Release.
    delete dir;

    EXPECT_EQ(2, this->fs->GetFileSize("tst:d/a.xml"));
    // A missing file has size 0 too, so the size alone does not tell whether a file exists.
    EXPECT_EQ(0, this->fs->GetFileSize("tst:d/none"));
    EXPECT_TRUE(this->fs->FileExists("tst:d/a.xml"));
    EXPECT_FALSE(this->fs->FileExists("tst:d/sub"));
    EXPECT_FALSE(this->fs->FileExists(""));

    // CRC-32 without reflection or final inversion
    this->Write("abc", "abc");
    this->Write("empty", "");
    // Starts at 1 so that the 0 for the empty file must have been written by the call.
    uint32_t crc = 1;
    EXPECT_TRUE(this->fs->Checksum("tst:abc", crc));
    EXPECT_EQ(0x2C17398Cu, crc);
    EXPECT_TRUE(this->fs->Checksum("tst:empty", crc));
    EXPECT_EQ(0u, crc);
    EXPECT_FALSE(this->fs->Checksum("tst:none", crc));
    // 0 is also the checksum of an empty file, so failure shows in the return value alone.
    EXPECT_EQ(0u, crc);

    // copying over a read-only target; a missing source is refused
    this->fs->SetReadOnly("tst:empty", true);
    EXPECT_TRUE(this->fs->IsReadOnly("tst:empty"));
    EXPECT_TRUE(this->fs->CopyFile("tst:abc", "tst:empty"));
    EXPECT_EQ("abc", this->Read("empty"));
    EXPECT_FALSE(this->fs->CopyFile("tst:none", "tst:x"));
    // A refused copy must not leave an empty target behind.
    EXPECT_FALSE(std::filesystem::exists(this->Path("x")));
    EXPECT_TRUE(this->fs->DeleteFile("tst:empty"));
    EXPECT_FALSE(this->fs->DeleteFile("tst:empty"));
    EXPECT_FALSE(this->fs->DeleteDirectory("tst:d"));    // not empty
    EXPECT_TRUE(this->fs->DeleteDirectory("tst:d/sub"));
}

// On a full disk a copy and an XML file's save leave the file that was
// there byte for byte, leave nothing beside it and say why.
TEST_F(FileServer, AFullDiskKeepsTheFilesAndSaysWhy)
{
    TestSupport::SmallDisk disk(this->dir / "disk", 1 << 20);
    this->fs->SetAssign("sd", disk.Folder().string().c_str());
    // The old profile has to be on the small disk before Fill takes the remaining room.
    this->Write("disk/profile.xml", "<Profile Old=\"1\" />");
    // The source lies outside the small disk, and its 300000 blanks make it far larger than the
    // file it is to replace.
    this->Write("big.xml", std::string(300000, ' ') + "<Profile New=\"1\" />");
    disk.Fill();

    zString why;
    EXPECT_FALSE(this->fs->CopyFile("tst:big.xml", "sd:profile.xml", &why));
    EXPECT_EQ(disk.Reason(), why.Get());

    zStream s("sd:profile.xml");
    // A failed save is then returned by Close instead of ending the test run.
    s.SetFatalErrors(false);
    ASSERT_TRUE(s.Open(zStream::ReadWrite));
    for (int i = 0; i < 2000; i++)
    {
        // Many attributes, so that the saved file needs much more room than the old one.
        s.SetInt(zString("Key") + zString::FromInt(i), i);
    }
    EXPECT_FALSE(s.Close());
    EXPECT_EQ(disk.Reason(), s.GetSaveError().Get());
    EXPECT_NE(std::string::npos, std::string(s.GetError().Get()).find(disk.Reason()));

    disk.Unfill();
    // The whole folder is listed, so a half-written helper file would show up here. Unfill comes
    // first to take the filling out of the list.
    EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{ { "profile.xml", "<Profile Old=\"1\" />" } }),
              TestSupport::FilesBelow(disk.Folder()));
    // The same copy works once there is room, so nothing but the full disk was in its way.
    EXPECT_TRUE(this->fs->CopyFile("tst:big.xml", "sd:profile.xml", &why));
    EXPECT_EQ(this->Read("big.xml"), this->Read("disk/profile.xml"));
}

TEST_F(FileServer, EnvironmentObjects)
{
    zEnv* env = (zEnv*)this->ks->New("zenv", "/sys/var/v");
    auto typeOf = [&]() {
        zCmd* c = Call(env, "gettype", [](zCmd*) {});
        // The string is copied before Done gives the command back.
        std::string s = c->Out()->GetS();
        Done(c);
        return s;
    };
    EXPECT_EQ("void", typeOf());
    Done(Call(env, "seti", [](zCmd* c) { c->In()->SetI(5); }));
    EXPECT_EQ("int", typeOf());
    zCmd* c = Call(env, "geti", [](zCmd*) {});
    EXPECT_EQ(5, c->Out()->GetI());
    Done(c);
    // the first set fixes the type: a set of another type changes nothing
    Done(Call(env, "sets", [](zCmd* c) { c->In()->SetS("x"); }));
    EXPECT_EQ("int", typeOf());
    // Reading an int as a string gives an empty string, not "5".
    c = Call(env, "gets", [](zCmd*) {});
    EXPECT_STREQ("", c->Out()->GetS());
    Done(c);

    zEnv* v4 = (zEnv*)this->ks->New("zenv", "/sys/var/v4");
    // One In() for each of the four components, in order; getf4 below hands them out the same way.
    Done(Call(v4, "setf4", [](zCmd* c) { for (float f : { 1.f, 2.f, 3.f, 4.f }) c->In()->SetF(f); }));
    c = Call(v4, "getf4", [](zCmd*) {});
    for (float f : { 1.f, 2.f, 3.f, 4.f })
    {
        EXPECT_EQ(f, c->Out()->GetF());
    }
    Done(c);
    zEnv* s = (zEnv*)this->ks->New("zenv", "/sys/var/s");
    Done(Call(s, "sets", [](zCmd* c) { c->In()->SetS("first"); }));
    // The type is the same this time, so the second value replaces the first.
    Done(Call(s, "sets", [](zCmd* c) { c->In()->SetS("second"); }));
    EXPECT_STREQ("second", s->GetS());
}

TEST_F(FileServer, FileNodes)
{
    zRoot* node = this->fs->CreateFileNode("log");
    ASSERT_NE(nullptr, node);
    EXPECT_EQ(node, this->ks->Lookup("/sys/share/files/log"));
    // A name in use gives null and not the existing node.
    EXPECT_EQ(nullptr, this->fs->CreateFileNode("log"));    // in use

    zCmd* c = Call(node, "open", [](zCmd* c) { c->In()->SetS("tst:missing.txt"); c->In()->SetS("r"); });
    EXPECT_FALSE(c->Out()->GetB());
    Done(c);
    c = Call(node, "open", [](zCmd* c) { c->In()->SetS("tst:out.txt"); c->In()->SetS("w"); });
    EXPECT_TRUE(c->Out()->GetB());
    Done(c);
    // a second open of an open node fails and keeps the file
    c = Call(node, "open", [](zCmd* c) { c->In()->SetS("tst:other.txt"); c->In()->SetS("w"); });
    EXPECT_FALSE(c->Out()->GetB());
    Done(c);
    c = Call(node, "puts", [](zCmd* c) { c->In()->SetS("abc"); });
    EXPECT_TRUE(c->Out()->GetB());
    Done(c);
    // The file is closed before its contents are compared on disk.
    Done(Call(node, "close", [](zCmd*) {}));
    c = Call(node, "isopen", [](zCmd*) {});
    EXPECT_FALSE(c->Out()->GetB());
    Done(c);
    EXPECT_EQ("abc", this->Read("out.txt"));
    EXPECT_FALSE(std::filesystem::exists(this->Path("other.txt")));
    // puts and close on a closed node change nothing
    c = Call(node, "puts", [](zCmd* c) { c->In()->SetS("x"); });
    EXPECT_FALSE(c->Out()->GetB());
    Done(c);
    Done(Call(node, "close", [](zCmd*) {}));

    // a node dying with an open file leaves the file complete
    zFileNode* n2 = (zFileNode*)this->ks->New("zfilenode", "/tmpnode");
    ASSERT_TRUE(n2->Open("tst:out2.txt", "w"));
    n2->PutS("done");
    // Released without a Close, so the node itself has to finish and close the file.
    n2->Release();
    EXPECT_EQ("done", this->Read("out2.txt"));
}

// The kernel's assigns and the foundation's name the same folders.
TEST_F(FileServer, AssignsAgreeWithTheFoundation)
{
    // Makes an IO server if there is none yet and holds it to the end of the test; with one
    // already there the pointer stays null.
    Ptr<IO::IoServer> io = IO::IoServer::HasInstance() ? 0 : IO::IoServer::Create();
    // Sets the kernel's side of the names compared below.
    this->fs->SetProjectAssigns();
    IO::AssignRegistry* reg = IO::AssignRegistry::Instance();
    for (const char* path : { "home:", "bin:", "user:", "temp:", "export:maps/a.xml", "data:tables/cargo.xml",
                              "textures:x.dds", "meshes:m.nvx2", "anims:", "audio:a", "tex:t", "msh:m" })
    {
        // The registry gives a URI and ManglePath a plain path, so the local part of the URI is
        // what gets compared, after a check that it is a file at all.
        IO::URI uri(reg->ResolveAssignsInString(path));
        EXPECT_STREQ("file", uri.Scheme().AsCString()) << path;
        EXPECT_STREQ(uri.LocalPath().AsCString(), this->fs->ManglePath(path).Get()) << path;
    }
    // Equal paths could still both be wrong; a file known to be in the data tree shows that
    // "data:" leads to a real folder.
    EXPECT_TRUE(this->fs->FileExists("data:tables/cargo.xml"));
}

}  // namespace zfileserver_test
