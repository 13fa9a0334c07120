/*
 * Saves object trees and loads them back in the Tcl and the binary format, comparing the files
 * byte for byte, then feeds the loader small hand-written files and checks what it accepts,
 * refuses and leaves behind. The fixture builds and checks one sample scene, while Str, Int and
 * Code put together the bytes of binary files. Table rows become files named after the row, and
 * the loaded object takes that name, so lookups by row name find it. Several checks late in a test
 * use files or objects that its earlier loops made.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include "engine/kernel/zenv.h"
#include "engine/kernel/ztimeserver.h"
#include "support/scriptfixture.h"

// kept to this file: the test files are compiled in batches
namespace zpersist_test
{

namespace
{
using TestSupport::zTestObj;

// CheckScene finds the objects by path and keeps no pointers, so it also works after the tree from
// BuildScene was released and a loaded one took its place.
class Persist : public TestSupport::ScriptFixture
{
protected:
    // /scene with a child of the test class pointing back at it, and an
    // environment child holding a text
    void BuildScene()
    {
        zTestObj* scene = this->NewObj("/scene");
        scene->i = 3;
        scene->f = 0.1f;
        // Quotes, dollar, brackets and backslash all mean something to Tcl, so the text survives a
        // reload only if the saver escapes each of them.
        scene->s = "a \"q\" $x [y] \\z";
        scene->hasS = true;
        scene->b = true;
        zTestObj* c1 = this->NewObj("/scene/c1");
        c1->i = -2;
        // An empty text must still be written as an argument; the expected Tcl file has .setstr ""
        // for it, and the binary one a string of length 0.
        c1->s = "";
        c1->hasS = true;
        // The reference is saved as the absolute path /scene, so it finds its target again because
        // the reloaded object gets the same name in the same place.
        c1->o = scene;
        zEnv* c2 = (zEnv*)this->ks->New("zenv", "/scene/c2");
        c2->SetS("hi");
    }
    void CheckScene()
    {
        zTestObj* scene = (zTestObj*)this->ks->Lookup("/scene");
        // A failing ASSERT returns from this helper only; the test that called it goes on.
        ASSERT_NE(nullptr, scene);
        EXPECT_EQ(3, scene->i);
        // An exact comparison works for the Tcl format as well, because the saved text 0.100000
        // converts back to the float nearest to 0.1, which is 0.1f.
        EXPECT_EQ(0.1f, scene->f);
        EXPECT_STREQ("a \"q\" $x [y] \\z", scene->s.Get());
        EXPECT_TRUE(scene->b);
        EXPECT_EQ(nullptr, scene->o);
        zTestObj* c1 = (zTestObj*)this->ks->Lookup("/scene/c1");
        ASSERT_NE(nullptr, c1);
        EXPECT_EQ(scene, c1->o);
        zEnv* c2 = (zEnv*)this->ks->Lookup("/scene/c2");
        ASSERT_NE(nullptr, c2);
        EXPECT_EQ(zArg::String, c2->GetType());
        EXPECT_STREQ("hi", c2->GetS());
    }
    // Chooses the format that later SaveAs calls write. Loading does not depend on it: the parser
    // is named in the file's own header, and a test below loads binary files without calling this.
    void UseSaver(const char* cls)
    {
        ((zPersistServer*)this->ks->GetPersistServer())->SetSaverClass(cls);
    }
};

// Builds a binary string argument: a two-byte length, low byte first, then the characters without
// a terminating zero. "c1" becomes 02 00 'c' '1'. The length field holds at most 65535.
std::string
Str(const std::string& s)
{
    std::string r;
    r += (char)(s.size() & 0xff);
    r += (char)(s.size() >> 8);
    return r + s;
}

// Writes four bytes, low byte first, whatever the host's byte order: 3 becomes 03 00 00 00.
// Callers take substr(0, 2) of the result for two-byte length fields, so Int(4) gives 04 00 there.
std::string
Int(uint32_t v)
{
    return std::string{ (char)(v & 0xff), (char)((v >> 8) & 0xff), (char)((v >> 16) & 0xff), (char)(v >> 24) };
}

// Command codes are stored with their four characters reversed, so "SINT" appears in the file as
// TNIS. The argument must have at least four characters.
std::string
Code(const char* c)
{
    return std::string{ c[3], c[2], c[1], c[0] };
}
} // namespace

TEST_F(Persist, TclSaveAndReloadByteExact)
{
    this->BuildScene();
    ASSERT_TRUE(this->ks->Lookup("/scene")->SaveAs("tst:scene.n2"));
    // The object's own commands come first, then each child as new, sel, its indented commands and
    // sel .. to return to the parent. A missed sel .. would make the next child land inside the
    // previous one.
    const std::string expected =
        "# ---\n"
        "# $parser:ztclserver$ $class:ztestobj$\n"
        "# ---\n"
        ".setint 3\n"
        ".setfloat 0.100000\n"
        ".setstr \"a \\\"q\\\" \\$x \\[y\\] \\\\z\"\n"
        ".setbool true\n"
        ".setobj null\n"
        "new ztestobj c1\n"
        "\tsel c1\n"
        "\t.setint -2\n"
        "\t.setfloat 0.000000\n"
        "\t.setstr \"\"\n"
        "\t.setbool false\n"
        "\t.setobj /scene\n"
        "sel ..\n"
        "new zenv c2\n"
        "\tsel c2\n"
        "\t.sets \"hi\"\n"
        "sel ..\n"
        "# ---\n"
        "# Eof\n";
    EXPECT_EQ(expected, this->Read("scene.n2"));

    // The name has to be free before the load, since loading over an existing object is refused.
    this->ks->Lookup("/scene")->Release();
    zRoot* loaded = this->ks->Load("tst:scene.n2");
    ASSERT_NE(nullptr, loaded);
    // The object is named after its file and created under the working object, here the root:
    // scene.n2 becomes /scene.
    EXPECT_STREQ("/scene", loaded->GetFullName().Get());
    EXPECT_EQ(this->ks->GetRoot(), this->ks->GetCwd());
    this->CheckScene();
    // Saving the loaded tree again must give the same bytes, which also covers values that
    // CheckScene does not look at, such as the child's int.
    ASSERT_TRUE(loaded->SaveAs("tst:again.n2"));
    EXPECT_EQ(expected, this->Read("again.n2"));

    // through the Tcl command, under the working object
    this->ks->SetCwd(this->NewObj("/other"));
    // The first /scene still exists, but the new object is created below /other, so the names do
    // not collide.
    EXPECT_EQ("/other/scene", this->Tcl("get tst:scene.n2"));
}

TEST_F(Persist, BinarySaveAndReloadByteExact)
{
    this->BuildScene();
    this->UseSaver("zbinscriptserver");
    EXPECT_STREQ("zbinscriptserver", ((zPersistServer*)this->ks->GetPersistServer())->GetSaverClass().Get());
    ASSERT_TRUE(this->ks->Lookup("/scene")->SaveAs("tst:scene.n2"));
    float tenth = 0.1f;
    uint32_t tenthBits;
    // Copies the bits of the float into an integer so that Int can write them low byte first. The
    // binary format keeps the exact bits and needs no decimal text.
    memcpy(&tenthBits, &tenth, 4);
    const std::string s1 = "a \"q\" $x [y] \\z";
    // A set command is its code, a two-byte argument size and the arguments. A string's size
    // includes its own length prefix: "null" counts 2 + 4 = 6 and the 15 characters of s1 count
    // 17. _new and _sel carry no size, only their strings. Unlike in the Tcl file, no _sel follows
    // _new: the commands after it already belong to the new child.
    const std::string expected =
        std::string("0BOZ") + Str("$parser:zbinscriptserver$ $class:ztestobj$") +
        Code("SINT") + Int(4).substr(0, 2) + Int(3) +
        Code("SFLT") + Int(4).substr(0, 2) + Int(tenthBits) +
        Code("SSTR") + Int(2 + s1.size()).substr(0, 2) + Str(s1) +
        Code("SBOL") + Int(1).substr(0, 2) + std::string(1, '\1') +
        Code("SOBJ") + Int(6).substr(0, 2) + Str("null") +
        Code("_new") + Str("ztestobj") + Str("c1") +
        Code("SINT") + Int(4).substr(0, 2) + Int((uint32_t)-2) +
        Code("SFLT") + Int(4).substr(0, 2) + Int(0) +
        Code("SSTR") + Int(2).substr(0, 2) + Str("") +
        Code("SBOL") + Int(1).substr(0, 2) + std::string(1, '\0') +
        Code("SOBJ") + Int(8).substr(0, 2) + Str("/scene") +
        Code("_sel") + Str("..") +
        Code("_new") + Str("zenv") + Str("c2") +
        Code("SETS") + Int(4).substr(0, 2) + Str("hi") +
        Code("_sel") + Str("..");
    const std::string& exp = expected;
    EXPECT_EQ(exp, this->Read("scene.n2"));

    this->ks->Lookup("/scene")->Release();
    zRoot* loaded = this->ks->Load("tst:scene.n2");
    ASSERT_NE(nullptr, loaded);
    this->CheckScene();
    // the binary loader lives under the persist server
    EXPECT_NE(nullptr, this->ks->Lookup("/sys/servers/persist/zbinscriptserver"));
    ASSERT_TRUE(loaded->SaveAs("tst:again.n2"));
    EXPECT_EQ(exp, this->Read("again.n2"));
}

TEST_F(Persist, BinaryScriptsOfDoubtfulShape)
{
    const std::string head = std::string("0BOZ") + Str("$parser:zbinscriptserver$ $class:ztestobj$");
    // Ten bytes: four of code, two of size, four of value. The row cutargs keeps eight of them, so
    // the file ends in the middle of the value.
    const std::string setInt = Code("SINT") + Int(4).substr(0, 2) + Int(11);
    // A size field lets the loader step over a command it does not know: unknowncmd announces
    // three bytes, "abc" is skipped and the following int still arrives. In badlength all five
    // announced bytes are present, but five is not the size of an int, so the load fails. After
    // the refused _new in badclass the selection is unchanged, and 11 goes to the loaded object
    // itself.
    struct
    {
        const char* name;
        std::string bytes;
        bool loads;
        int value;    // the loaded object's int
    } table[] = {
        { "empty", head, true, 0 },
        { "unknowncmd", head + Code("XXXX") + Int(3).substr(0, 2) + "abc" + setInt, true, 11 },
        { "boolbyte2", head + Code("SBOL") + Int(1).substr(0, 2) + "\2" + setInt, true, 11 },
        { "cutargs", head + setInt.substr(0, 8), false, 0 },
        { "cutcode", head + setInt + "NI", false, 0 },
        { "badlength", head + Code("SINT") + Int(5).substr(0, 2) + Int(11) + "x", false, 0 },
        { "selnowhere", head + Code("_sel") + Str("nowhere"), false, 0 },
        // a class that is none or no data class is refused and passed over
        { "badclass", head + Code("_new") + Str("znosuch") + Str("x") + setInt, true, 11 },
        { "secondtime", head + Code("_new") + Str("ztimeserver") + Str("t"), true, 0 },
        { "secondfiles", head + Code("_new") + Str("zzpkfileserver") + Str("f"), true, 0 },
        { "secondremote", head + Code("_new") + Str("zremoteserver") + Str("r"), true, 0 },
    };
    for (auto& t : table)
    {
        std::string file = std::string(t.name) + ".n2";
        this->Write(file, t.bytes);
        zTestObj* o = (zTestObj*)this->ks->Load(("tst:" + file).c_str());
        EXPECT_EQ(t.loads, nullptr != o) << t.name;
        if (o)
        {
            EXPECT_EQ(t.value, o->i) << t.name;
            // No child may exist, so a refused _new has built nothing.
            EXPECT_EQ(nullptr, o->GetHead()) << t.name;
            zTestObj* b = (zTestObj*)this->ks->Lookup(t.name);
            EXPECT_EQ(o, b);
            if (0 == strcmp("boolbyte2", t.name))
            {
                // A bool byte other than 0 or 1 counts as true.
                EXPECT_TRUE(o->b);
            }
        }
        else
        {
            // a failed load leaves nothing behind
            EXPECT_EQ(nullptr, this->ks->Lookup(t.name)) << t.name;
        }
        // Holds after failed loads too. A working object left elsewhere would put the next row's
        // object, and its lookup by relative name, in the wrong place.
        EXPECT_EQ(this->ks->GetRoot(), this->ks->GetCwd());
    }

    // The rows above tried to create second servers. The object registered in the tree and the one
    // returned by Instance must still be the same.
    EXPECT_EQ(this->ks->Lookup("/sys/servers/time"), (zRoot*)zTimeServer::Instance());
    EXPECT_EQ(this->ks->GetFileServer(), (zRoot*)zFileServer2::Instance());
    // a Tcl script is refused the same way
    EXPECT_EQ(0u, this->Tcl("new ztimeserver /t2").find("ERROR: "));
    EXPECT_EQ(nullptr, this->ks->Lookup("/t2"));

    // a wrong magic fails the run and the server runs the next file
    zScriptServer* bin = ((zPersistServer*)this->ks->GetPersistServer())->GetLoader("zbinscriptserver");
    this->Write("bad.bin", "ZOB1xxxx");
    zString result;
    EXPECT_FALSE(bin->RunScript("tst:bad.bin", result));
    EXPECT_FALSE(bin->RunScript("tst:nofile.bin", result));
    // RunScript called directly creates no object, unlike Load, so a working object is set for it
    // first. The file empty.n2 comes from the table loop above.
    this->ks->SetCwd(this->NewObj("/target"));
    EXPECT_TRUE(bin->RunScript("tst:empty.n2", result));
}

TEST_F(Persist, LoadHeadersAndFailures)
{
    // A header needs both a parser and a class, in either order, and each must name something
    // usable: zenv exists as a class but cannot parse a script. The row failing breaks only after
    // it has set a value and created a child.
    struct
    {
        const char* name;
        std::string text;
        bool loads;
    } table[] = {
        { "classfirst", "# $class:ztestobj$ $parser:ztclserver$\n.setint 5\n", true },
        { "noparser", "# $class:ztestobj$\n.setint 5\n", false },
        { "unclosed", "# $parser:ztclserver$ $class:ztestobj\n", false },
        { "emptyclass", "# $parser:ztclserver$ $class:$\n", false },
        { "notaparser", "# $parser:zenv$ $class:ztestobj$\n", false },
        { "nosuchclass", "# $parser:ztclserver$ $class:zwhatever$\n", false },
        { "failing", "# $parser:ztclserver$ $class:ztestobj$\n.setint 5\nnew ztestobj kid\nerror broken\n", false },
        // refused, and the load goes on
        { "selfdelete", "# $parser:ztclserver$ $class:ztestobj$\nsel ..\ndelete selfdelete\n", true },
    };
    for (auto& t : table)
    {
        std::string file = std::string(t.name) + ".n2";
        this->Write(file, t.text);
        zRoot* o = this->ks->Load(("tst:" + file).c_str());
        EXPECT_EQ(t.loads, nullptr != o) << t.name;
        // After a failure the name must be free again, so an object that was already half built,
        // as in the row failing, is removed together with its child.
        EXPECT_EQ(t.loads, nullptr != this->ks->Lookup(t.name)) << t.name;
        EXPECT_EQ(this->ks->GetRoot(), this->ks->GetCwd()) << t.name;
    }
    EXPECT_EQ(5, ((zTestObj*)this->ks->Lookup("classfirst"))->i);
    // the loader's own flag is as it was
    EXPECT_FALSE(this->tcl->GetFailOnError());
    // The check above would also pass if a load simply cleared the flag. Starting from true, with
    // a script that fails, shows that the earlier value is put back.
    this->tcl->SetFailOnError(true);
    EXPECT_EQ(nullptr, this->ks->Load("tst:failing.n2"));
    EXPECT_TRUE(this->tcl->GetFailOnError());
    EXPECT_EQ(nullptr, this->ks->Load("tst:nofile.n2"));

    // a load over an existing object, whose name a file may have taken by
    // renaming its own object, is refused with a message; the object stays
    zRoot* first = this->ks->Lookup("classfirst");
    this->Write("renaming.n2", "# $parser:ztclserver$ $class:ztestobj$\n.setname taken\n");
    this->Write("taken.n2", "# $parser:ztclserver$ $class:ztestobj$\n.setint 6\n");
    // The file creates /renaming and then renames it, so /taken is occupied although taken.n2 has
    // not been loaded yet.
    zRoot* renamed = this->ks->Load("tst:renaming.n2");
    ASSERT_NE(nullptr, renamed);
    EXPECT_EQ(renamed, this->ks->Lookup("taken"));
    for (const char* file : { "classfirst", "taken" })
    {
        testing::internal::CaptureStdout();
        EXPECT_EQ(nullptr, this->ks->Load((std::string("tst:") + file + ".n2").c_str())) << file;
        EXPECT_EQ(std::string("zPersistServer: trying to overwrite existing object '/") + file + "'!\n",
                  testing::internal::GetCapturedStdout());
    }
    // classfirst.n2 sets 5 as well, so for this object the pointer is what proves it was kept. For
    // the renamed one the value 0 shows that .setint 6 from taken.n2 did not run.
    EXPECT_EQ(first, this->ks->Lookup("classfirst"));
    EXPECT_EQ(5, ((zTestObj*)first)->i);
    EXPECT_EQ(0, ((zTestObj*)renamed)->i);
}

// The copy is created under the working object with the given name, not next to its source: /scene
// cloned from /other becomes /other/copy. Children come along with their values, and the working
// object stays as it was.
TEST_F(Persist, CloneCopiesTheTree)
{
    this->BuildScene();
    zRoot* other = this->NewObj("/other");
    this->ks->SetCwd(other);
    zRoot* clone = this->ks->Lookup("/scene")->Clone("copy");
    ASSERT_NE(nullptr, clone);
    EXPECT_STREQ("/other/copy", clone->GetFullName().Get());
    EXPECT_EQ(other, this->ks->GetCwd());
    zTestObj* c = (zTestObj*)clone;
    EXPECT_STREQ("a \"q\" $x [y] \\z", c->s.Get());
    zTestObj* c1 = (zTestObj*)this->ks->Lookup("/other/copy/c1");
    ASSERT_NE(nullptr, c1);
    EXPECT_EQ(-2, c1->i);
    EXPECT_STREQ("hi", ((zEnv*)this->ks->Lookup("/other/copy/c2"))->GetS());
}

TEST_F(Persist, UnwritableTargetFailsWithoutEndingTheProgram)
{
    this->BuildScene();
    zRoot* scene = this->ks->Lookup("/scene");
    // The folder does not exist, so the file cannot be created. SaveAs has to report that by
    // returning false.
    EXPECT_FALSE(scene->SaveAs("tst:no/such/folder/scene.n2"));
    // The tree is untouched and a later save still works.
    EXPECT_TRUE(scene->SaveAs("tst:scene.n2"));
}

// Object scripts are data (a mod ships them): they build objects and call
// their commands, and source files of the data tree, but reach nothing
// else of the host. Tcl's own file and process commands do not exist for
// them; object commands with host access are refused and the load goes on.
TEST_F(Persist, ObjectScriptsRunWithoutHostAccess)
{
    this->fs->SetAssign("home", this->Path("home/").c_str());
    // Serves the row layout, the one source command that is allowed. kid returns to the parent
    // with sel .., so two calls in a row create siblings.
    this->Write("home/data/lib.tcl", "proc kid {n v} { new ztestobj $n; sel $n; .setint $v; sel .. }\n");
    this->Write("outside.tcl", "set outside 1\n");
    this->Write("secret.txt", "top secret");
    std::filesystem::create_directories(this->Path("home/data"));
    // The link's own path lies within the data tree while its target does not, so looking at the
    // path text alone would not be enough to refuse it.
    std::filesystem::create_symlink(this->Path("outside.tcl"), this->Path("home/data/link.tcl"));
    const std::string header = "# $parser:ztclserver$ $class:ztestobj$\n";
    const std::string touched = this->Path("touched");
    struct
    {
        const char* name;
        std::string body;
        // An unknown Tcl command or a refused source ends the load, and no object is returned. A
        // refused object command only prints its message, and the .setint 9 after it still runs.
        bool loads;
        const char* message;  // printed; null when nothing is
    } table[] = {
        { "layout", "source home:data/lib.tcl\nkid a 1\nkid b 2\n.setint [expr {[/layout/a.getint] + 40}]\n", true, 0 },
        { "exec", "exec touch {" + touched + "}\n", false, "unknown command 'exec'" },
        { "open", "open {" + this->Path("secret.txt") + "}\n", false, "unknown command 'open'" },
        { "file", "file delete {" + this->Path("secret.txt") + "}\n", false, "unknown command 'file'" },
        { "socket", "socket 127.0.0.1 1\n", false, "unknown command 'socket'" },
        { "load", "load libc.so.6\n", false, "unknown command 'load'" },
        { "sourceout", "source tst:outside.tcl\n", false, "object scripts source only files of the data tree" },
        { "sourcedots", "source home:data/../../outside.tcl\n", false, "object scripts source only files of the data tree" },
        { "sourcelink", "source home:data/link.tcl\n", false, "object scripts source only files of the data tree" },
        { "hostcmd", "/sys/servers/file2.deletefile {" + this->Path("secret.txt") + "}\n.setint 9\n", true,
          "*** tst:hostcmd.n2: refused '/sys/servers/file2.deletefile': a data file addresses only what it loads\n" },
        // its own object, but a file
        { "saveas", ".saveas tst:saved.n2\n.setint 9\n", true, "*** tst:saveas.n2: refused '/saveas.saveas'" },
    };
    for (auto& t : table)
    {
        std::string file = std::string(t.name) + ".n2";
        this->Write(file, header + t.body);
        // Only the load runs while output is captured, so the text holds what this one file caused
        // to be printed.
        testing::internal::CaptureStdout();
        zRoot* o = this->ks->Load(("tst:" + file).c_str());
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(t.loads, nullptr != o) << t.name << ": " << out;
        if (t.message)
        {
            EXPECT_NE(std::string::npos, out.find(t.message)) << t.name << ": " << out;
        }
        else
        {
            EXPECT_EQ("", out) << t.name;
        }
    }
    // kid a 1 stores 1 in /layout/a, and the script then adds 40 to what getint returns, giving
    // 41. This shows that commands on the file's own children work and return values.
    EXPECT_EQ(41, ((zTestObj*)this->ks->Lookup("/layout"))->i);
    EXPECT_EQ(2, ((zTestObj*)this->ks->Lookup("/layout/b"))->i);
    EXPECT_EQ(9, ((zTestObj*)this->ks->Lookup("/hostcmd"))->i);
    EXPECT_EQ(9, ((zTestObj*)this->ks->Lookup("/saveas"))->i);
    // These look at the disk itself, since a printed refusal alone would not prove that the
    // command had no effect.
    EXPECT_FALSE(std::filesystem::exists(touched));
    EXPECT_EQ("top secret", this->Read("secret.txt"));
    EXPECT_FALSE(std::filesystem::exists(this->Path("saved.n2")));
    // the program's own scripts keep their rights
    EXPECT_EQ("1", this->Tcl("source tst:outside.tcl"));
    // set with only a name reads the variable, so the sourced file ran in the program's
    // interpreter and its variable is still there.
    EXPECT_EQ("1", this->Tcl("set outside"));
}

// An object script reaches only the object it builds: it creates, deletes
// and runs commands only below it, in both formats, and defers nothing.
// Every other request is refused with one line naming the file, and the
// load goes on. The servers, the assigns and the program's objects come
// through as they were.
TEST_F(Persist, ObjectScriptsReachOnlyTheObjectTheyLoad)
{
    zTestObj* keep = this->NewObj("/keep");
    keep->i = 7;
    zRoot* prog = this->NewObj("/usr/prog");
    zTimeServer* time = zTimeServer::Instance();
    // Copied before any file is loaded, to be compared with the assign after all of them have run.
    const std::string user = this->fs->GetAssign("user").Get();
    const std::string elsewhere = this->Path("elsewhere/");
    const std::string tcl = "# $parser:ztclserver$ $class:ztestobj$\n";
    const std::string bin = std::string("0BOZ") + Str("$parser:zbinscriptserver$ $class:ztestobj$");
    auto binSetInt = [](int v) { return Code("SINT") + Int(4).substr(0, 2) + Int((uint32_t)v); };
    // In readother the bracketed getint is evaluated before the setint around it, so its refusal
    // is listed first. In longdefer the command is 8 + 300 = 308 bytes long; the report shows the
    // first 200, which are "after 1 " and 192 of the x, then the full size. Line breaks inside a
    // command are reported as spaces.
    struct
    {
        const char* name;
        std::string body;
        std::vector<std::string> refused;  // what each refusal names, in order
    } table[] = {
        { "own", "new ztestobj a\nnew ztestobj a/b\ndelete a/b\nsel a\n.setint 5\n/own/a.getint\nsel ..\n", {} },
        { "delserver", "delete /sys/servers/file2\n", { "delete /sys/servers/file2" } },
        { "delother", "delete /keep\n", { "delete /keep" } },
        { "delself", "delete .\n", { "delete ." } },
        { "newsys", "new zenv /sys/share/assigns/evil\n", { "new zenv /sys/share/assigns/evil" } },
        { "newdots", "new ztestobj ../escape\n", { "new ztestobj ../escape" } },
        { "assign", "/sys/share/assigns/user.sets {" + elsewhere + "}\n", { "/sys/share/assigns/user.sets" } },
        { "assignsel", "sel /sys/share/assigns/user\n.sets {" + elsewhere + "}\n", { "/sys/share/assigns/user.sets" } },
        { "rename", "/sys/servers/file2.setname x\n/usr/prog.setname evil\n",
          { "/sys/servers/file2.setname", "/usr/prog.setname" } },
        { "stoptime", "/sys/servers/time.stoptime\n", { "/sys/servers/time.stoptime" } },
        // reading another object is reaching it, too
        { "readother", "/keep.setint [/keep.getint]\n", { "/keep.getint", "/keep.setint" } },
        // nothing runs later, outside the load or in another file's
        { "defer", "after 0 {\n/sys/servers/time.stoptime\n}\nafter idle {/keep.setint 1}\nupdate\nvwait x\n"
                   "interp create sub\n",
          { "after 0  /sys/servers/time.stoptime ", "after idle /keep.setint 1", "update", "vwait x",
            "interp create sub" } },
        // a report is one line of bounded length
        { "longdefer", "after 1 {" + std::string(300, 'x') + "}\n",
          { "after 1 " + std::string(192, 'x') + "...(308 bytes)" } },
    };
    for (auto& t : table)
    {
        SCOPED_TRACE(t.name);
        const std::string file = std::string(t.name) + ".n2";
        // The last command uses the full path because the body may have selected another object,
        // as assignsel does, where a plain .setint would not reach the loaded one.
        this->Write(file, tcl + t.body + "/" + t.name + ".setint 9\n");
        testing::internal::CaptureStdout();
        zTestObj* o = (zTestObj*)this->ks->Load(("tst:" + file).c_str());
        std::string out = testing::internal::GetCapturedStdout();
        ASSERT_NE(nullptr, o) << out;
        EXPECT_EQ(9, o->i) << "the load went on";
        std::string expected;
        for (const std::string& r : t.refused)
        {
            expected += "*** tst:" + file + ": refused '" + r + "': a data file addresses only what it loads\n";
        }
        // The whole output is compared, so a missing, additional or reordered report fails, and a
        // row without refusals must print nothing.
        EXPECT_EQ(expected, out);
        EXPECT_EQ(this->ks->GetRoot(), this->ks->GetCwd());
    }
    // Reports name the object's path and the command's long name, not the four-letter code: STOP
    // sent to the time server is reported as /sys/servers/time.stoptime. A size of 0 means that
    // the command has no arguments.
    const struct
    {
        const char* name;
        std::string body;
        const char* refused;
    } binTable[] = {
        { "binassign", Code("_sel") + Str("/sys/share/assigns/user") + Code("SETS") +
                           Int(2 + elsewhere.size()).substr(0, 2) + Str(elsewhere),
          "/sys/share/assigns/user.sets" },
        { "binnewsys", Code("_new") + Str("zenv") + Str("/sys/share/evil"), "_new zenv /sys/share/evil" },
        { "binstop", Code("_sel") + Str("/sys/servers/time") + Code("STOP") + Int(0).substr(0, 2),
          "/sys/servers/time.stoptime" },
        { "binsave", Code("SAVE") + Int(0).substr(0, 2), "/binsave.save" },
    };
    for (auto& t : binTable)
    {
        SCOPED_TRACE(t.name);
        const std::string file = std::string(t.name) + ".n2";
        // Selects the loaded object again by its full path, since the body may have tried to
        // select another one; the value 9 then shows that commands after the refusal still arrive.
        this->Write(file, bin + t.body + Code("_sel") + Str(std::string("/") + t.name) + binSetInt(9));
        testing::internal::CaptureStdout();
        zTestObj* o = (zTestObj*)this->ks->Load(("tst:" + file).c_str());
        std::string out = testing::internal::GetCapturedStdout();
        ASSERT_NE(nullptr, o) << out;
        EXPECT_EQ(9, o->i) << "the load went on";
        EXPECT_EQ("*** tst:" + file + ": refused '" + t.refused + "': a data file addresses only what it loads\n", out);
    }
    EXPECT_EQ(5, ((zTestObj*)this->ks->Lookup("/own/a"))->i);
    // The script created a/b and deleted it again, which is allowed because both steps stay below
    // its own object.
    EXPECT_EQ(nullptr, this->ks->Lookup("/own/a/b"));
    EXPECT_EQ(keep, this->ks->Lookup("/keep"));
    EXPECT_EQ(7, keep->i);
    EXPECT_EQ(prog, this->ks->Lookup("/usr/prog"));
    EXPECT_EQ(nullptr, this->ks->Lookup("/escape"));
    EXPECT_EQ(nullptr, this->ks->Lookup("/sys/share/assigns/evil"));
    EXPECT_EQ(nullptr, this->ks->Lookup("/sys/share/evil"));
    EXPECT_EQ(user, this->fs->GetAssign("user").Get());
    EXPECT_FALSE(std::filesystem::exists(this->Path("binsave")));
    // the file server survives and serves the next file
    ASSERT_EQ(this->ks->Lookup("/sys/servers/file2"), this->ks->GetFileServer());
    EXPECT_TRUE(this->fs->FileExists("tst:own.n2"));

    // the object scripts' interpreter goes when a load ends, so nothing a
    // file left there runs later with more rights
    EXPECT_EQ("0", this->Tcl("update; interp exists zobjectscript"));
    // Checked after the update call, which runs pending events, so a stoptime deferred by a file
    // would have taken effect by now.
    EXPECT_FALSE(time->IsStopped());

    // the program's own scripts keep their rights over the tree
    EXPECT_EQ("", this->Tcl("/sys/servers/time.stoptime"));
    // The command that was refused to the files works from the program's interpreter, so the
    // refusal depends on who runs it, not on the command.
    EXPECT_TRUE(time->IsStopped());
    EXPECT_EQ("", this->Tcl("/sys/servers/time.starttime"));
    // Comes last because keep is no longer a valid pointer once the object is deleted.
    EXPECT_EQ("", this->Tcl("delete /keep"));
    EXPECT_EQ(nullptr, this->ks->Lookup("/keep"));
}

}  // namespace zpersist_test
