/*
 * Runs Tcl scripts against a small tree of test objects and checks both the returned text and the
 * effect on the objects. A word containing a dot is split into an object path and a command, an
 * empty path means the current object, and a plain word unknown to Tcl is tried as a command of
 * the current object. The Tcl helper returns a script's result, or its message behind "ERROR: "
 * when it fails. Interpreter state and the current object carry over from one call to the next, so
 * within a test the order of the scripts matters.
 */
#include <gtest/gtest.h>
#include "engine/kernel/zenv.h"
#include "support/scriptfixture.h"

// kept to this file: the test files are compiled in batches
namespace ztclserver_test
{

namespace
{
using TestSupport::zTestObj;
using TclServer = TestSupport::ScriptFixture;
} // namespace

TEST_F(TclServer, BridgeErrorTexts)
{
    zTestObj* a = this->NewObj("/a");
    this->NewObj("/a/b");
    // The rows without a path, such as ".nosuch", are resolved against this object, which is why
    // their messages name '/a'.
    this->ks->SetCwd(a);
    struct { const char* script; const char* result; } table[] = {
        { ".nosuch", "ERROR: Object '/a' doesn't accept command 'nosuch'" },
        { "nosuch 1 2", "ERROR: unknown command 'nosuch'" },
        { "/a.nosuch", "ERROR: Object '/a' doesn't accept command 'nosuch'" },
        { "/a.", "ERROR: No command." },
        { "/none.setint 1", "ERROR: Object '/none' does not exist." },
        { "/none.", "ERROR: Object '/none' does not exist." },
        { "/a.setint", "ERROR: Broken input args, object '/a', command 'setint'" },
        { "/a.setint 1 2", "ERROR: Broken input args, object '/a', command 'setint'" },
        { "/a.setint x", "ERROR: Broken input args, object '/a', command 'setint'" },
        { "/a.setbool maybe", "ERROR: Broken input args, object '/a', command 'setbool'" },
        { "/a.setobj /nothing", "ERROR: Broken input args, object '/a', command 'setobj'" },
        { "new", "ERROR: Syntax is 'name = new class name'" },
        { "new znosuchclass /x", "ERROR: " },
        { "delete", "ERROR: Syntax is 'delete name'" },
        { "delete /none", "ERROR: Object '/none' does not exist." },
        { "delete /", "ERROR: Object '/' cannot be deleted." },
        { "delete /sys/servers", "ERROR: Object '/sys/servers' cannot be deleted." },
        { "sel", "ERROR: Syntax is 'name = sel name'" },
        { "sel /none", "ERROR: Object '/none' does not exist." },
        { "psel x", "ERROR: Syntax is 'name = psel'" },
        { "dir x", "ERROR: Syntax is 'dir'" },
        { "get", "ERROR: Syntax is 'name = get filename'" },
        { "get tst:none.n2", "ERROR: Could not load object 'tst:none.n2'" },
        { "exit now", "ERROR: Syntax is 'exit'" },
        { "exists", "ERROR: Syntax is 'exists name'" },
        { "source", "ERROR: wrong # args: should be \"source ?-encoding name? fileName\"" },
        { "source tst:none.tcl", "ERROR: Tcl_Eval(): could not open tcl script 'tst:none.tcl'\n" },
        { "expr {1 +}", "ERROR: missing operand at _@_\nin expression \"1 +_@_\"" },
    };
    // The rows share one interpreter and one object tree. An unknown class leaves nothing after
    // the prefix, while the missing script's message ends in a line break; both are compared
    // exactly.
    for (auto& t : table)
    {
        EXPECT_EQ(t.result, this->Tcl(t.script)) << t.script;
    }
    // nothing was dispatched by a broken call
    EXPECT_EQ(0, a->calls);
    EXPECT_EQ(a, this->ks->GetCwd());
}

TEST_F(TclServer, BridgeCallsAndConversions)
{
    zTestObj* a = this->NewObj("/a");
    zTestObj* b = this->NewObj("/a/b");
    this->ks->SetCwd(b);
    // ".cmd", a bare command name, relative steps before the dot
    EXPECT_EQ("", this->Tcl(".setint 4"));
    EXPECT_EQ(4, b->i);
    EXPECT_EQ("4", this->Tcl("getint"));
    EXPECT_EQ("", this->Tcl("../.setint 9"));
    EXPECT_EQ(9, a->i);
    // The path is walked step by step from /a/b: "." stays there, ".." goes to /a, and b leads
    // back down to /a/b.
    EXPECT_EQ("", this->Tcl("./../b.setint 5"));
    EXPECT_EQ(5, b->i);
    EXPECT_EQ("", this->Tcl("/a/b.setfloat 0.25"));
    EXPECT_EQ(0.25f, b->f);

    // absent strings and objects
    EXPECT_EQ("", this->Tcl(".setstr :null:"));
    EXPECT_FALSE(b->hasS);
    // The same word stands for an absent string in both directions: passed in it clears the
    // string, and read back it reports that there is none. Objects use the word null in this way.
    EXPECT_EQ(":null:", this->Tcl(".getstr"));
    EXPECT_EQ("", this->Tcl(".setobj /a"));
    EXPECT_EQ(a, b->o);
    EXPECT_EQ("/a", this->Tcl(".getobj"));
    EXPECT_EQ("", this->Tcl(".setobj null"));
    EXPECT_EQ(nullptr, b->o);
    EXPECT_EQ("null", this->Tcl(".getobj"));

    // several outputs make a list; lists nest
    EXPECT_EQ("", this->Tcl(".setbool on"));
    EXPECT_EQ("5 true 0.5", this->Tcl(".getthree"));
    EXPECT_EQ("1 two true", this->Tcl(".getlist"));
    // The inner command runs first and llength counts its elements, which shows that the result is
    // a real list and not just text with spaces.
    EXPECT_EQ("3", this->Tcl("llength [.getlist]"));

    // Tcl commands of the server
    EXPECT_EQ("/a", this->Tcl("sel /a"));
    // The sel before this made /a the current object. The relative names in dir, exists, new and
    // delete below depend on it.
    EXPECT_EQ("/a", this->Tcl("psel"));
    this->NewObj("/a/c");
    // Each name is followed by a space, the last one included.
    EXPECT_EQ("b c ", this->Tcl("dir"));
    EXPECT_EQ("1", this->Tcl("exists b"));
    EXPECT_EQ("0", this->Tcl("exists /a/none"));
    // The object n does not exist yet, as dir has just listed only b and c, so new has to create
    // the missing parent as well.
    EXPECT_EQ("/a/n/m", this->Tcl("new ztestobj n/m"));
    EXPECT_EQ("", this->Tcl("delete n"));
    EXPECT_EQ("0", this->Tcl("exists n"));
    // puts hands its text back as the script's result. The percent sign must come through
    // unchanged, not be taken as a format.
    EXPECT_EQ("100% sure", this->Tcl("puts stdout {100% sure}"));
    EXPECT_EQ("x", this->Tcl("puts -nonewline x"));
    EXPECT_EQ("/a> ", std::string(this->tcl->Prompt().Get()));

    // exit is seen once by the next Trigger
    EXPECT_TRUE(this->tcl->Trigger());
    EXPECT_EQ("", this->Tcl("exit"));
    // exit itself returns normally and just leaves a request. The next Trigger reports it with
    // false and clears it, so the one after returns true again.
    EXPECT_FALSE(this->tcl->Trigger());
    EXPECT_TRUE(this->tcl->Trigger());

    // procedures of the Tcl library load on first use; other words stay unknown
    EXPECT_EQ("Thu Jan 01 00:00:00 GMT 1970", this->Tcl("clock format 0 -gmt 1"));
    EXPECT_EQ("ERROR: unknown command 'nosuchproc'", this->Tcl("nosuchproc"));

    // Tcl state persists between runs
    this->Tcl("proc twice {x} { expr {$x * 2} }");
    EXPECT_EQ("8", this->Tcl("twice 4"));
}

TEST_F(TclServer, ScriptFilesThroughAssigns)
{
    // With this assign, scripts:inner.tcl resolves to the file lib/inner.tcl written next.
    this->fs->SetAssign("scripts", this->Path("lib").c_str());
    // The return ends only the sourced file and becomes the value of source. The line after it
    // must not run, which the check on never confirms.
    this->Write("lib/inner.tcl", "set fromInner [info script]\nreturn inner-result\nset never 1\n");
    // A script's result is that of its last command, so the closing "set r" passes the inner
    // result out after .setint has run.
    this->Write("main.tcl", "set r [source scripts:inner.tcl]\n.setint 7\nset r\n");
    this->Write("broken.tcl", "set a 1\n\nerror boom\n");
    zTestObj* a = this->NewObj("/a");
    this->ks->SetCwd(a);

    zString result;
    EXPECT_TRUE(this->tcl->RunScript("tst:main.tcl", result));
    EXPECT_STREQ("inner-result", result.Get());
    EXPECT_EQ(7, a->i);
    // info script reports the name as it was given to source, not the resolved path.
    EXPECT_EQ("scripts:inner.tcl", this->Tcl("set fromInner"));
    EXPECT_EQ("0", this->Tcl("info exists never"));

    EXPECT_FALSE(this->tcl->RunScript("tst:broken.tcl", result));
    EXPECT_STREQ("boom", result.Get());
    std::string info = this->Tcl("set ::errorInfo");
    EXPECT_NE(std::string::npos, info.find("(file \"tst:broken.tcl\" line 3)")) << info;
    EXPECT_FALSE(this->tcl->RunScript("tst:none.tcl", result));
}

TEST_F(TclServer, DeathOnErrorWhenFailOnErrorIsSet)
{
    // In this style the child process starts the test program afresh and runs this test from its
    // beginning, instead of continuing from a plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    this->tcl->SetFailOnError(true);
    zString result;
    EXPECT_DEATH(this->tcl->Run("error kaputt", result), "\\*\\*\\* Tcl error 'kaputt'");
}

}  // namespace ztclserver_test
