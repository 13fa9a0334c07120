//------------------------------------------------------------------------------
//  The framework script server: commands called from a real Tcl
//  interpreter, words holding blanks and '=', failures seen by the script.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <string>
#include <tcl.h>
#include "framework/script/scriptserver.h"
#include "engine/script/ztclserver.h"
#include "support/kernel.h"

namespace ScriptTest
{
// Holds what the last executed Echo was given, as its command name followed by "|name=value" for
// each argument. It is global because the server works with an instance the tests keep no handle
// to. Tests clear it before Eval, so an empty string afterwards proves that Execute did not run.
std::string Seen;

class Echo : public Script::ScriptCommand
{
    FoundationDeclareClass(Echo);
public:
    // Fails when an argument named "fail" is present, whatever its value. The words are recorded
    // before that, so a failing call leaves its trace in Seen too.
    bool Execute(const Util::CmdLineArgs& args) override
    {
        Seen = args.GetCmdName().Get();
        for (int i = 0; i < args.GetNumArgs(); i++)
        {
            Seen += std::string("|") + args.GetArgName(i).Get() + "=" + args.GetStringAtIndex(i).Get();
        }
        return !args.HasArg("fail");
    }
};
FoundationImplementClass(ScriptTest::Echo, Script::ScriptCommand);
} // namespace ScriptTest

namespace OtherTest
{
/// the same class part in another namespace
class Echo : public Script::ScriptCommand
{
    // No Execute is declared here, since the class is only used to offer a second command whose
    // name is also "Echo".
    FoundationDeclareClass(Echo);
};
FoundationImplementClass(OtherTest::Echo, Script::ScriptCommand);
} // namespace OtherTest

class ScriptServerFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tcl = (zTclServer*)ks->New("ztclserver", "/sys/servers/script");
        tcl->SetFailOnError(false);
        server = Script::ScriptServer::Create();
        server->Open();
        server->RegisterCommand(ScriptTest::Echo::Create());
        ScriptTest::Seen.clear();
    }
    void TearDown() override
    {
        // CloseRemovesEveryCommand closes the server itself, so only one that is still open is
        // closed here.
        if (server->IsOpen())
        {
            server->Close();
        }
        server = 0;
        tcl->Release();
    }
    int Eval(const char* script)
    {
        // Runs the line as a script would. The result text stays in the interpreter until the next
        // evaluation, so Result() has to be read before another Eval.
        return Tcl_Eval(tcl->GetInterp(), script);
    }
    std::string Result() { return Tcl_GetStringResult(tcl->GetInterp()); }

    TestSupport::TestKernel ks;
    zTclServer* tcl = 0;
    Ptr<Script::ScriptServer> server;
};

TEST_F(ScriptServerFixture, WordsReachTheCommandIntact)
{
    struct Case { const char* script; const char* seen; };
    // Tcl strips the outer braces and quotes before the command gets its words. In "expr {x=y}"
    // the value arrives as a bare x=y and must stay the value of expr, not become a pair of its
    // own.
    const Case cases[] = {
        { "Echo", "Echo" },
        { "Echo a 1 b 2", "Echo|a=1|b=2" },
        { "Echo a=1", "Echo|a=1" },
        { "Echo a = 1 b {x y} c=", "Echo|a=1|b=x y|c=" },
        { "Echo eq=a=b", "Echo|eq=a=b" },
        { "Echo title {two words} expr {x=y}", "Echo|title=two words|expr=x=y" },
        { "Echo empty {} tab \"a\tb\"", "Echo|empty=|tab=a\tb" },
        { "Echo {odd name} v", "Echo|odd name=v" },
        { "Echo q a\"b", "Echo|q=a\"b" },
    };
    for (const Case& c : cases)
    {
        ScriptTest::Seen.clear();
        EXPECT_EQ(TCL_OK, Eval(c.script)) << c.script << ": " << Result();
        EXPECT_EQ(c.seen, ScriptTest::Seen) << c.script;
    }
}

TEST_F(ScriptServerFixture, FailuresAreTclErrors)
{
    // a false Execute: a Tcl error without a message
    EXPECT_EQ(TCL_ERROR, Eval("Echo fail yes"));
    EXPECT_EQ("", Result());
    // a name without a value is a malformed line, reported to the script
    ScriptTest::Seen.clear();
    EXPECT_EQ(TCL_ERROR, Eval("Echo lonely"));
    EXPECT_NE(std::string::npos, Result().find("invalid command line"));
    EXPECT_EQ("", ScriptTest::Seen);
    // a word that cannot be quoted
    EXPECT_EQ(TCL_ERROR, Eval("Echo v {\"a b\"}"));
    // Seen is still empty from the clearing above, so this shows that neither malformed line
    // reached Execute. The refused word holds quotes as well as a blank; a quote without a blank,
    // as in a"b, goes through.
    EXPECT_EQ("", ScriptTest::Seen);
}

TEST_F(ScriptServerFixture, CloseRemovesEveryCommand)
{
    EXPECT_TRUE(server->CommandExists("Echo"));
    // The namespace does not count: both classes give the name "Echo", so the second registration
    // hits the assertion. The death test runs in a child process, so this server keeps its one
    // registration.
    EXPECT_DEATH(server->RegisterCommand(OtherTest::Echo::Create()),
                 "!this->CommandExists\\(cmd->GetCommandName\\(\\)\\)");
    server->Close();
    EXPECT_FALSE(server->CommandExists("Echo"));
    ScriptTest::Seen.clear();
    EXPECT_EQ(TCL_ERROR, Eval("Echo a 1"));
    EXPECT_EQ("", ScriptTest::Seen);
}
