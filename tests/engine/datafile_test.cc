//------------------------------------------------------------------------------
//  What a data file (an object script) may make, how long its script may
//  run, and what the program does with objects that are not of the class it
//  looks for: a second server, a child of another class under a scene node.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>
#include "engine/gfx2/zfogserver.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/gui/zguiserver.h"
#include "engine/scene/zlodnode.h"
#include "engine/scene/zrendercontext.h"
#include "engine/scene/zsceneserver.h"
#include "engine/scene/ztransformnode.h"
#include "engine/anim2/ztransformanimator.h"
#include "engine/variable/zvariableserver.h"
#include "platform/system/sysinfo.h"
#include "platform/window/window.h"
#include "support/recordinggfxserver.h"
#include "support/scriptfixture.h"

// kept to this file: the test files are compiled in batches
namespace datafile_test
{

namespace
{
class DataFile : public TestSupport::ScriptFixture
{
protected:
    void SetUp() override
    {
        TestSupport::ScriptFixture::SetUp();
        this->ks->New("zvariableserver", "/sys/servers/variable");
        this->ks->SetCwd(this->ks->New("zroot", "/mods"));
        this->ps = (zPersistServer*)this->ks->GetPersistServer();
    }
    void TearDown() override
    {
        this->ks->SetCwd(0);
        TestSupport::ScriptFixture::TearDown();
    }
    /// loads the text as the file NAME.n2 under /mods; the output printed
    zRoot* Load(const std::string& name, const std::string& text, std::string& out)
    {
        this->Write(name + ".n2", text);
        testing::internal::CaptureStdout();
        zRoot* o = this->ks->Load(("tst:" + name + ".n2").c_str());
        out = testing::internal::GetCapturedStdout();
        return o;
    }
    /// every object of the tree below the object, the object included
    static void Collect(zRoot* o, std::vector<zRoot*>& all)
    {
        all.push_back(o);
        for (zRoot* c = o->GetHead(); c; c = c->GetSucc())
            Collect(c, all);
    }
    zPersistServer* ps = 0;
};

const char* const Header = "# $parser:ztclserver$ $class:ztransformnode$\n";

/// a ZOB0 string: 16-bit length and text
std::string
Str(const std::string& s)
{
    return std::string{ (char)(s.size() & 0xff), (char)(s.size() >> 8) } + s;
}

int
Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1))
        n++;
    return n;
}
} // namespace

// What a script makes its load keep is bounded as its time is: strings and
// paths handed to its objects, objects it makes, values its variables hold,
// each piled up for the whole time limit, stop the script once past the
// load memory limit (a catch does not pass it), and the load is refused
// with one short line naming the file: its object goes. The load's
// messages are bounded too: a refusal repeated for the whole time limit
// prints a few lines and one that counts the rest.
TEST_F(DataFile, ALoadIsBoundedInMemoryAndInOutput)
{
    EXPECT_EQ(zPersistServer::DefaultLoadMemoryLimit, this->ps->GetLoadMemoryLimit());
    this->ps->SetLoadMemoryLimit(1 << 20);
    // the memory bound, not the clock, ends these loads, however slow the
    // machine: the time limit is only a cap for a bound that fails (how
    // soon they end is bench/datafile_load_bench.cc)
    this->ps->SetScriptTimeLimit(60000);
    // a 16 KB text: the words of one command stay below 32 KB
    const std::string big = "set s x\nwhile {[string length $s] < 16384} { append s $s }\n"
                            "set p [string range $s 0 400]\n";
    const struct
    {
        const char* name;
        const char* script;
    } cases[] = {
        { "paths", "while 1 { .addanimator $p }\n" },
        { "longpaths", "while 1 { .addanimator $s }\n" },
        { "values", "while 1 { set a([incr i]) $s }\n" },
        { "caught", "catch { while 1 { set a([incr i]) $s } }\nwhile 1 { catch { .addanimator $p } }\n" },
        { "nodes", "while 1 { new zroot n[incr i] }\n" },
        { "deep", "while 1 { new ztransformnode [incr i]/a/b/c/d/e/f/g/h }\n" },
        { "listed", "set i 0\nwhile 1 { lappend l$i $p; if {[llength [set l$i]] > 60} { incr i } }\n" },
        { "procs", "while 1 { proc p[incr i] {} $s }\n" },
    };
    for (const auto& c : cases)
    {
        std::string out;
        zRoot* o = this->Load(c.name, std::string(Header) + big + c.script, out);
        EXPECT_EQ(nullptr, o) << c.name << ": " << out.substr(0, 2000);
        EXPECT_EQ(nullptr, this->ks->Lookup((std::string("/mods/") + c.name).c_str())) << c.name;
        EXPECT_EQ(1, Count(out, std::string("*** tst:") + c.name +
                                    ".n2: refused: its script made it keep more than 1048576 bytes\n"))
            << c.name << ": " << out.substr(0, 2000);
        EXPECT_EQ(0, Count(out, "stopped")) << c.name;
        int lines = 0;
        for (size_t at = 0, end; (end = out.find('\n', at)) != std::string::npos; at = end + 1, lines++)
        {
            EXPECT_LE(end - at, 400u) << c.name << ": " << out.substr(at, 400);
        }
        EXPECT_LE(lines, zPersistServer::MaxLoadMessages + 2) << c.name;
        EXPECT_EQ(this->ks->Lookup("/mods"), this->ks->GetCwd());
    }
    // the same refusal for the whole time limit: a few lines and their count
    this->ps->SetScriptTimeLimit(300);
    std::string out;
    zRoot* o = this->Load("repeats", std::string(Header) + "while 1 { new zfogserver x[incr i] }\n", out);
    ASSERT_NE(nullptr, o) << out.substr(0, 2000);
    EXPECT_EQ(zPersistServer::MaxLoadMessages, Count(out, "refused 'new zfogserver x"));
    EXPECT_EQ(1, Count(out, "more messages passed over\n")) << out.substr(out.size() > 500 ? out.size() - 500 : 0);
    EXPECT_EQ(1, Count(out, "stopped: its script ran longer than 300 ms"));
    o->Release();
    // a file well within the bound loads; the next pile-up is counted afresh
    zRoot* fine = this->Load("fine", std::string(Header) + big + "for {set i 0} {$i < 20} {incr i} { set a($i) $s }\n"
                                                               ".addanimator $p\n", out);
    ASSERT_NE(nullptr, fine) << out;
    EXPECT_GT(this->ps->GetLoadMemory(), 20 * 16384);
    EXPECT_LT(this->ps->GetLoadMemory(), 1 << 20);
    fine->Release();
}

// What a load makes the program hold is measured, whichever command made
// it: values piled up by commands that store no counted words (foreach,
// lassign, regexp, scan, values held inside one nested lmap) stop the
// script just past the bound, as the counted ones (set, lappend, dict set)
// do, and the load is refused with its one line; what it made goes with
// it. A script that makes and drops far more than the bound loads.
TEST_F(DataFile, ALoadIsBoundedByWhatItMakesTheProgramHold)
{
    const int64_t bound = this->ps->GetLoadMemoryLimit();
    // a 32,000-byte word
    const std::string word = "set s x\nwhile {[string length $s] < 16000} { append s $s }\n"
                             "set s [string range $s 0 15999]\nset w $s$s\nunset s\n";
    const struct
    {
        const char* name;
        const char* script;
    } cases[] = {
        { "foreach", "while 1 { incr i; foreach v$i [list $w$i] {} }\n" },
        { "lassign", "while 1 { incr i; lassign [list $w$i] v$i }\n" },
        { "regexp", "while 1 { incr i; regexp {^x+} $w$i m$i }\n" },
        { "scan", "while 1 { incr i; scan $w$i %s s$i }\n" },
        { "lmap", "while {[incr i] < 1500} { lappend l $i }\nlmap a $l { lmap b $l { string cat $w $b } }\n" },
        { "set", "while 1 { incr i; set v$i $w$i }\n" },
        { "lappend", "while 1 { incr i; lappend v$i $w$i }\n" },
        { "dictset", "while 1 { incr i; dict set d k$i $w$i }\n" },
    };
    for (const auto& c : cases)
    {
        const size_t before = Platform::HeapBytesInUse();
        std::string out;
        zRoot* o = this->Load(c.name, std::string(Header) + word + c.script, out);
        EXPECT_EQ(nullptr, o) << c.name << ": " << out.substr(0, 2000);
        EXPECT_EQ(nullptr, this->ks->Lookup((std::string("/mods/") + c.name).c_str())) << c.name;
        EXPECT_EQ("*** tst:" + std::string(c.name) + ".n2: refused: its script made it keep more than " +
                      std::to_string(bound) + " bytes\n",
                  out)
            << c.name;
        // stopped within a few commands of the bound, and all of it gone
        EXPECT_LT(this->ps->GetLoadHeapGrowth(), bound + (4 << 20)) << c.name;
        EXPECT_LT(Platform::HeapBytesInUse(), before + (4 << 20)) << c.name;
    }
    std::string out;
    zRoot* o = this->Load("churn", std::string(Header) + word +
                                       "for {set i 0} {$i < 1500} {incr i} { set v [list $w$i]; lassign $v t }\n",
                          out);
    ASSERT_NE(nullptr, o) << out;
    EXPECT_EQ("", out);
    EXPECT_LT(this->ps->GetLoadHeapGrowth(), 4 << 20);
    o->Release();
    // small values a refused load left to the interpreter's allocator for
    // reuse count again when the next load takes them: the heap held stays
    this->ps->SetLoadMemoryLimit(4 << 20);
    size_t after[3] = {};
    for (size_t& a : after)
    {
        EXPECT_EQ(nullptr, this->Load("small", std::string(Header) + "while 1 { incr i; lassign [list x$i] v$i }\n", out))
            << out;
        EXPECT_EQ(1, Count(out, "refused: its script made it keep more than 4194304 bytes\n")) << out;
        a = Platform::HeapBytesInUse();
    }
    EXPECT_LT(after[2], after[0] + (2 << 20));
}

// A file's script makes scene nodes, plain objects and values below its
// object; a resource, a widget, a server or a kernel class that reaches
// outside its object is refused with one line naming the file, the script
// goes on, and no object of such a class is made anywhere.
TEST_F(DataFile, MakesOnlyDataObjects)
{
    this->ks->New("zfogserver", "/sys/servers/fog");
    const struct
    {
        const char* request;
        const char* refusal;  // empty: made
    } cases[] = {
        { "new zshapenode shape", "" },
        { "new zlightnode shape/light", "" },
        { "new ztransformanimator anim", "" },
        { "new zroot plain", "" },
        { "new zenv env", "" },
        // the parents on the way are plain objects
        { "new ztransformnode a/b/c", "" },
        { "new ztexture2 x", "new ztexture2 x" },
        { "new zguiwindow x", "new zguiwindow x" },
        { "new zfogserver x", "new zfogserver x" },
        { "new ztimeserver x", "new ztimeserver x" },
        { "new zfilenode x", "new zfilenode x" },
        { "new zpersistserver x", "new zpersistserver x" },
        { "new znosuchclass x", "new znosuchclass x" },
    };
    std::string text = Header;
    for (const auto& c : cases)
        text += std::string(c.request) + "\n";
    text += ".setposition 1 2 3\n";
    std::string out;
    zRoot* o = this->Load("layout", text, out);
    ASSERT_NE(nullptr, o) << out;
    for (const auto& c : cases)
    {
        if (c.refusal[0])
            EXPECT_EQ(1, Count(out, std::string("*** tst:layout.n2: refused '") + c.refusal +
                                        "': a data file makes only data objects\n"))
                << c.request << "\n" << out;
    }
    EXPECT_NE(nullptr, this->ks->Lookup("/mods/layout/shape/light"));
    EXPECT_NE(nullptr, this->ks->Lookup("/mods/layout/anim"));
    EXPECT_NE(nullptr, this->ks->Lookup("/mods/layout/plain"));
    EXPECT_NE(nullptr, this->ks->Lookup("/mods/layout/env"));
    EXPECT_NE(nullptr, this->ks->Lookup("/mods/layout/a/b/c"));
    EXPECT_EQ(nullptr, this->ks->Lookup("/mods/layout/x"));
    EXPECT_EQ(vector3(1, 2, 3), ((zTransformNode*)o)->GetPosition());
    std::vector<zRoot*> all;
    Collect(o, all);
    EXPECT_EQ(9u, all.size());
    for (zRoot* r : all)
        EXPECT_TRUE(r->GetClass()->IsDataClass()) << r->GetFullName().Get();

    // the binary form is held to the same rule
    std::string bin = "0BOZ" + Str("$parser:zbinscriptserver$ $class:zscenenode$");
    bin += "wen_" + Str("zroot") + Str("y") + "les_" + Str("..");
    bin += "wen_" + Str("zfogserver") + Str("y");
    zRoot* b = this->Load("binary", bin, out);
    ASSERT_NE(nullptr, b) << out;
    ASSERT_NE(nullptr, b->GetHead());
    EXPECT_STREQ("zroot", b->GetHead()->GetClass()->GetName());
    EXPECT_EQ(nullptr, b->GetHead()->GetSucc());
    EXPECT_EQ(0, Count(out, "_new zroot")) << out;
    EXPECT_EQ(1, Count(out, "*** tst:binary.n2: refused '_new zfogserver y': a data file makes only data objects\n"))
        << out;
    o->Release();
    b->Release();
}

// The header's class makes the file's own object: one that is no data
// class is refused with a line naming the file and nothing is made.
TEST_F(DataFile, HeaderNamesOnlyADataClass)
{
    for (const char* cls : { "zroot", "zenv", "ztransformnode" })
    {
        std::string out;
        zRoot* o = this->Load("header", std::string("# $parser:ztclserver$ $class:") + cls + "$\n", out);
        ASSERT_NE(nullptr, o) << cls << ": " << out;
        EXPECT_STREQ(cls, o->GetClass()->GetName());
        EXPECT_EQ("", out);
        o->Release();
    }
    for (const char* cls : { "zfogserver", "zguiserver", "zguiwindow", "zpersistserver", "zfilenode", "ztexture2" })
    {
        std::string out;
        EXPECT_EQ(nullptr, this->Load("header", std::string("# $parser:ztclserver$ $class:") + cls + "$\n", out));
        EXPECT_EQ("*** tst:header.n2: refused '$class:" + std::string(cls) +
                      "$': a data file makes only data objects\n",
                  out);
        EXPECT_EQ(nullptr, this->ks->Lookup("/mods/header"));
    }
    EXPECT_FALSE(zFogServer::HasInstance());
}

// Each server the program holds once refuses a second instance with a
// message wherever it is asked for; the first one stays.
TEST_F(DataFile, ASecondServerIsRefused)
{
    const struct
    {
        const char* first;
        const char* second;
    } servers[] = {
        { "zfogserver", "zfogserver" },
        { "zanimationserver", "zanimationserver" },
        { "zxactsoundserver3", "zxactsoundserver3" },
        { "zxactsoundserver3", "zaudioserver3" },
        { "zguiserver", "zguiserver" },
        { "zcaptureserver", "zcaptureserver" },
        { "zdshowserver", "zdshowserver" },
        { "zdshowserver", "zvideoserver" },
    };
    for (const auto& s : servers)
    {
        zRoot* first = this->ks->New(s.first, "/sys/servers/first");
        testing::internal::CaptureStdout();
        EXPECT_EQ(nullptr, this->ks->NewNoFail(s.second, "/second"));
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(std::string::npos,
                  out.find(std::string("zClass: an object of class '") + s.second +
                           "' exists already; there may be only one!"))
            << s.second << ": " << out;
        testing::internal::CaptureStdout();
        EXPECT_EQ(0u, this->Tcl(std::string("new ") + s.second + " /second").find("ERROR: ")) << s.second;
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(nullptr, this->ks->Lookup("/second"));
        EXPECT_EQ(first, this->ks->Lookup("/sys/servers/first"));
        first->Release();
    }
}

// The GUI server makes windows only of window classes.
TEST_F(DataFile, NewWindowTakesOnlyWindowClasses)
{
    TestSupport::RecordingGfxServer::Install(this->ks);
    this->ks->New("zinputserver", "/sys/servers/input");
    this->Tcl("proc OnGuiServerOpen {} {}; proc OnGuiServerClose {} {}");
    zGuiServer* gui = (zGuiServer*)this->ks->New("zguiserver", "/sys/servers/gui");
    gui->SetRootPath("/res/gui");
    ASSERT_TRUE(gui->Open());
    for (const char* cls : { "zroot", "zguilabel", "zfogserver", "znosuchclass" })
    {
        testing::internal::CaptureStdout();
        EXPECT_EQ(nullptr, gui->NewWindow(cls, true));
        EXPECT_EQ(std::string("zGuiServer: '") + cls + "' is no window class\n", testing::internal::GetCapturedStdout());
    }
    EXPECT_NE(nullptr, gui->NewWindow("zguiwindow", false));
    gui->Close();
}

// A child that is no scene node, put under scene nodes by the program or
// a peer, is passed over by every walk, with a message where the tree
// begins to be used; nothing is called on it as if it were one.
TEST_F(DataFile, SceneWalksPassOverWhatIsNoSceneNode)
{
    TestSupport::RecordingGfxServer::Install(this->ks);
    zSceneServer* scene = (zSceneServer*)this->ks->New("zsceneserver", "/sys/servers/scene");
    zTransformNode* root = (zTransformNode*)this->ks->New("ztransformnode", "/root");
    this->ks->New("zroot", "/root/plain");
    this->ks->New("zenv", "/root/env");
    zTransformNode* t = (zTransformNode*)this->ks->New("ztransformnode", "/root/t");
    this->ks->New("ztexture2", "/root/t/tex");
    zLodNode* lod = (zLodNode*)this->ks->New("zlodnode", "/root/lod");
    this->ks->New("zroot", "/root/lod/first");
    this->ks->New("ztransformnode", "/root/lod/near");

    testing::internal::CaptureStdout();
    root->LoadResourcesRecursive();
    zRenderContext ctx;
    ctx.SetRootNode(root);
    root->RenderContextCreated(&ctx);
    scene->BeginGroups();
    scene->Attach(&ctx);
    root->RenderContextDestroyed(&ctx);
    const std::string out = testing::internal::GetCapturedStdout();
    for (const char* what : { "'/root/plain' of class 'zroot'", "'/root/env' of class 'zenv'",
                              "'/root/t/tex' of class 'ztexture2'", "'/root/lod/first' of class 'zroot'" })
    {
        EXPECT_EQ(2, Count(out, std::string("*** zSceneNode: ") + what + " is no scene node; passed over\n"))
            << what << "\n" << out;
    }
    EXPECT_TRUE(t->AreResourcesValid());
    EXPECT_TRUE(lod->AreResourcesValid());
    // a LOD node whose first child is none chooses among the others only
    EXPECT_EQ(nullptr, lod->SelectChild(10.0f));
    EXPECT_EQ(this->ks->Lookup("/root/lod/near"), lod->SelectChild(150.0f));
}

// What a file names for later is looked up when the node is drawn: an
// animator path to nothing or to an object of another class is passed
// over with one line naming the file and the node, frame after frame; the
// node goes on with the animators that are there, and one made at the path
// later is found.
TEST_F(DataFile, AnAnimatorPathToNothingIsPassedOver)
{
    TestSupport::RecordingGfxServer::Install(this->ks);
    zSceneServer* scene = (zSceneServer*)this->ks->New("zsceneserver", "/sys/servers/scene");
    std::string out;
    zRoot* o = this->Load("animated", std::string(Header) +
                                          "new zshapenode shape\n"
                                          "new ztransformanimator anim\n"
                                          "sel anim\n.setchannel time\n.addposkey 0 0 5 0\n.addposkey 1 0 5 0\nsel ..\n"
                                          ".addanimator /nothing\n.addanimator shape\n.addanimator anim\n"
                                          ".addanimator later\n",
                          out);
    ASSERT_NE(nullptr, o) << out;
    EXPECT_EQ("", out);
    zTransformNode* node = (zTransformNode*)o;
    zRenderContext ctx;
    ctx.SetRootNode(node);
    ctx.SetVariable(zVariable(zVariableServer::Instance()->GetVariableHandleByName("time"), 0.0f));
    testing::internal::CaptureStdout();
    for (int frame = 0; frame < 3; frame++)
    {
        scene->BeginGroups();
        scene->Attach(&ctx);
    }
    out = testing::internal::GetCapturedStdout();
    for (const char* path : { "/nothing", "shape", "later" })
        EXPECT_EQ(1, Count(out, std::string("*** tst:animated.n2: refused '.addanimator ") + path +
                                    "' of '/mods/animated': no animator at that path\n"))
            << path << "\n" << out;
    EXPECT_EQ(3, Count(out, "\n")) << out;
    EXPECT_EQ(vector3(0, 5, 0), node->GetPosition());
    EXPECT_EQ(4, node->GetNumAnimators());

    zTransformAnimator* later = (zTransformAnimator*)this->ks->New("ztransformanimator", "/mods/animated/later");
    later->SetChannel("time");
    later->AddPosKey(0.0f, vector3(0, 7, 0));
    later->AddPosKey(1.0f, vector3(0, 7, 0));
    scene->BeginGroups();
    scene->Attach(&ctx);
    EXPECT_EQ(vector3(0, 7, 0), node->GetPosition());
    o->Release();
}

// A count a file gives is bounded before anything is allocated for it:
// past the bound the command is refused with a line naming the object, and
// the load goes on; at the bound it is taken.
TEST_F(DataFile, ACountIsBoundedBeforeItAllocates)
{
    const struct
    {
        const char* cls;
        const char* cmd;
        const char* refusal;
    } cases[] = {
        { "zcharacter3skinanimator", "beginjoints", "zSkinAnimator '/mods/counts/n': %d joints refused\n" },
        { "zcharacter3skinanimator", "beginclips", "zSkinAnimator '/mods/counts/n': %d clips refused\n" },
        { "zcharacter3skinanimator", "beginvariations",
          "zCharacter3SkinAnimator '/mods/counts/n': %d variations refused\n" },
        { "zcharacter3skinshapenode", "beginfragments", "zSkinShapeNode '/mods/counts/n': %d fragments refused\n" },
    };
    for (const auto& c : cases)
    {
        for (int count : { 2000000000, (int)zPersistServer::MaxDataCount + 1, (int)zPersistServer::MaxDataCount })
        {
            std::string out;
            zRoot* o = this->Load("counts", std::string(Header) + "new " + c.cls + " n\nsel n\n." + c.cmd + " " +
                                                std::to_string(count) + "\nsel ..\n.setposition 1 2 3\n",
                                  out);
            ASSERT_NE(nullptr, o) << c.cmd << " " << count << ": " << out;
            char want[200];
            snprintf(want, sizeof(want), c.refusal, count);
            EXPECT_EQ(count > (int)zPersistServer::MaxDataCount ? want : "", out) << c.cmd << " " << count;
            EXPECT_EQ(vector3(1, 2, 3), ((zTransformNode*)o)->GetPosition());
            o->Release();
        }
    }
}

// A file's variables, procedures and renamed commands go when its load
// ends: the next file starts in a fresh interpreter.
TEST_F(DataFile, WhatAScriptLeftGoesWithItsLoad)
{
    const std::string check = ".setposition [expr {[info exists ::big] + [namespace exists ::left]}] "
                              "[llength [info procs helper]] [llength [info commands quietputs]]\n";
    std::string out;
    zRoot* a = this->Load("first", std::string(Header) +
                                       "set ::big {a value}\nproc helper {} {}\n"
                                       "namespace eval ::left { variable v 1 }\nrename puts quietputs\n" + check,
                          out);
    ASSERT_NE(nullptr, a) << out;
    EXPECT_EQ(vector3(2, 1, 1), ((zTransformNode*)a)->GetPosition());
    zRoot* b = this->Load("second", std::string(Header) + check + "puts said\n", out);
    ASSERT_NE(nullptr, b) << out;
    EXPECT_EQ(vector3(0, 0, 0), ((zTransformNode*)b)->GetPosition());
    EXPECT_EQ("said\n", out);
    a->Release();
    b->Release();
}

// A script past its time limit is stopped with one line naming the file,
// whatever it makes of the error; the load goes on with the object as far
// as the script built it, and the next file loads as usual.
TEST_F(DataFile, AScriptRunsWithinItsTimeLimit)
{
    EXPECT_EQ((int)zPersistServer::DefaultScriptTimeLimit, this->ps->GetScriptTimeLimit());
    this->ps->SetScriptTimeLimit(200);
    // a data tree of the test's own for the file it sources
    this->fs->SetAssign("home", (this->dir.string() + "/").c_str());
    this->Write("loop.tcl", "while 1 {}\n");
    const struct
    {
        const char* name;
        const char* script;
    } cases[] = {
        { "spin", "while 1 {}\n" },
        { "caught", "catch {while 1 {}}\nwhile 1 { catch {incr x} }\n" },
        { "sourced", "source home:loop.tcl\n" },
        { "late", "new zshapenode s\nsel s\n.setposition 1 1 1\nsel ..\nwhile 1 { .setposition 1 1 1 }\n" },
    };
    for (const auto& c : cases)
    {
        std::string out;
        zRoot* o = this->Load(c.name, std::string(Header) + c.script, out);
        ASSERT_NE(nullptr, o) << c.name << ": " << out;
        EXPECT_EQ(1, Count(out, std::string("*** tst:") + c.name + ".n2: stopped: its script ran longer than 200 ms\n"))
            << c.name << ": " << out;
        EXPECT_EQ(0, Count(out, "Tcl error")) << c.name << ": " << out;
        EXPECT_EQ(o, this->ks->Lookup((std::string("/mods/") + c.name).c_str())) << c.name;
        EXPECT_EQ(this->ks->Lookup("/mods"), this->ks->GetCwd());
        if (0 == strcmp("late", c.name))
        {
            zTransformNode* s = (zTransformNode*)o->Find("s");
            ASSERT_NE(nullptr, s);
            EXPECT_EQ(vector3(1, 1, 1), s->GetPosition());
        }
        o->Release();
    }
    std::string out;
    zRoot* fine = this->Load("fine", std::string(Header) + "set n 0\nwhile {$n < 1000} { incr n }\n.setposition 0 $n 0\n", out);
    ASSERT_NE(nullptr, fine) << out;
    EXPECT_EQ(vector3(0, 1000, 0), ((zTransformNode*)fine)->GetPosition());
    fine->Release();
}

// The time limit is checked between commands, so no single command may
// run long: those that multiply their input are not there, and a word or
// value beyond the bounds of the remote link's texts is refused.
TEST_F(DataFile, ASingleCommandStaysShort)
{
    for (const char* script : { "set x [string repeat abcdefgh 100000000]\n", "set l [lrepeat 100000000 x]\n",
                                "set x [format %1000000000s x]\n", "set y [expr {7**100000000}]\n",
                                "set x [string repeat a 20]\nwhile 1 { append x $x }\n" })
    {
        std::string out;
        zRoot* o = this->Load("long", std::string(Header) + script, out);
        EXPECT_EQ(nullptr, o) << script << out;
        EXPECT_EQ(1, Count(out, "*** Tcl error '")) << script << out;
        // no remote link is involved: the reason speaks of the data file
        EXPECT_EQ(0, Count(out, "remote link")) << script << out;
        // refused by its bound, not stopped by the clock
        EXPECT_EQ(0, Count(out, "stopped")) << script << out;
        EXPECT_EQ(nullptr, this->ks->Lookup("/mods/long")) << script;
    }
    // a value past its bound: what, of which command, and in which file
    const std::string big(40000, 'a'), half(20000, 'a');
    const struct
    {
        std::string script;
        const char* says;
    } values[] = {
        { "set x " + big + "\n", "a word of 'set' too large for a data file: it holds more than 32768 bytes' in "
                                 "file tst:long.n2" },
        { "set x " + half + "\nset y [concat $x $x]\n", "the result of 'concat' too large for a data file: it holds "
                                                        "more than 32768 bytes' in file tst:long.n2" },
        { "set x " + half + "\nappend x $x\n", "the value of 'append' too large for a data file: it holds more "
                                               "than 32768 bytes' in file tst:long.n2" },
    };
    for (const auto& v : values)
    {
        std::string out;
        EXPECT_EQ(nullptr, this->Load("long", std::string(Header) + v.script, out));
        EXPECT_EQ(1, Count(out, v.says)) << out;
    }
}

// Asked to end (SIGTERM through SDL's handler), a running script stops at
// once and says why; the request stays for the program's loop.
TEST_F(DataFile, AScriptStopsWhenTheProgramIsAskedToEnd)
{
    std::string why;
    if (!Platform::DisplayAvailable() || !Platform::StartVideo(&why))
        GTEST_SKIP() << "needs a display: " << why;
    struct sigaction current;
    sigaction(SIGTERM, 0, &current);
    if (current.sa_handler == SIG_DFL || current.sa_handler == SIG_IGN)
        GTEST_SKIP() << "SDL does not catch SIGTERM here";
    raise(SIGTERM);
    ASSERT_TRUE(Platform::QuitRequested());
    std::string out;
    // the time limit only caps a stop that fails
    this->ps->SetScriptTimeLimit(60000);
    zRoot* o = this->Load("spin", std::string(Header) + "while 1 {}\n", out);
    ASSERT_NE(nullptr, o);
    o->Release();
    EXPECT_EQ(1, Count(out, "*** tst:spin.n2: stopped: the program is asked to end\n")) << out;
    EXPECT_TRUE(Platform::QuitRequested());
    // the pump takes the request
    Platform::PumpEvents();
    EXPECT_FALSE(Platform::QuitRequested());
}

}  // namespace datafile_test
