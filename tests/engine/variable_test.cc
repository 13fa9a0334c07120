/*
 * Checks the variable server from four sides: four-character codes and the registry of names and
 * handles, global values set and read through script commands, contexts that hold values by
 * handle, and the texts printed when a misuse ends the program. Commands are built from the
 * server's own prototypes, filled input by input, dispatched, read output by output and then
 * handed back. The fixture makes a new kernel for each of its tests, so registry counts start from
 * nothing. The context test needs no kernel, and the death tests build theirs inside the statement
 * that is expected to die.
 */
#include <gtest/gtest.h>
#include <string>
#include "support/kernel.h"
#include "engine/kernel/zcmd.h"
#include "engine/kernel/zcmdproto.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/mathlib/matrix44.h"
#include "engine/variable/zvariableserver.h"

// kept to this file: the test files are compiled in batches
namespace variable_test
{

namespace
{
class Variables : public ::testing::Test
{
protected:
    void SetUp() override
    {
        this->ks = TestSupport::NewKernel();
        this->vs = (zVariableServer*)this->ks->New("zvariableserver", "/sys/servers/variable");
    }
    void TearDown() override { TestSupport::DeleteKernel(this->ks); }

    // runs a command with text, float or int inputs given in order
    zCmd* Run(const char* name, std::initializer_list<const char*> strs, std::initializer_list<float> floats = {}, int i = 0)
    {
        zCmdProto* p = this->vs->GetClass()->FindCmdByName(name);
        EXPECT_TRUE(p) << name;
        zCmd* cmd = p->NewCmd();
        auto s = strs.begin();
        auto f = floats.begin();
        // The prototype's input types decide which list an argument comes from, and texts and
        // floats advance separately. For "setvectorvariable" the name comes from strs and then 1,
        // 2, 3, 4 from floats. Callers must supply enough entries, since the iterators are not
        // checked against the end.
        for (int k = 0; k < p->GetNumInArgs(); k++)
        {
            zArg* a = cmd->In();
            switch (a->GetType())
            {
                case zArg::String: a->SetS(*s++); break;
                case zArg::Float: a->SetF(*f++); break;
                case zArg::Int: a->SetI(i); break;
                default: ADD_FAILURE(); break;
            }
        }
        this->vs->Dispatch(cmd);
        return cmd;
    }
    // Call this only after the outputs have been read, because the command goes back to its
    // prototype here.
    void Done(zCmd* cmd) { cmd->GetProto()->RelCmd(cmd); }
    zKernelServer* ks = 0;
    zVariableServer* vs = 0;
};
} // namespace

TEST_F(Variables, CodesAndRegistry)
{
    // A code holds exactly four characters: short text is padded with spaces, long text is cut,
    // and '-' and '!' come back as spaces.
    struct { const char* text; const char* code; } codes[] = {
        { "wind", "wind" }, { "ab", "ab  " }, { "a-c!", "a c " }, { "time5678", "time" }, { "", "    " },
    };
    for (auto& c : codes)
    {
        char buf[5];
        EXPECT_STREQ(c.code, zVariableServer::CodeToText(zVariableServer::CodeFromText(c.text), buf, 5)) << c.text;
    }
    // The first character sits in the lowest byte, so "wind" gives 0x646e6977 ('d' 'n' 'i' 'w'
    // from the top down).
    EXPECT_EQ((uint32_t)('w' | ('i' << 8) | ('n' << 16) | ('d' << 24)), zVariableServer::CodeFromText("wind"));

    zVariable::Handle h = this->vs->DeclareVariable("time", zVariableServer::CodeFromText("time"));
    // Repeating a declaration with the same name and code returns the existing handle; a different
    // code for the name is fatal, see FatalTexts.
    EXPECT_EQ(h, this->vs->DeclareVariable("time", zVariableServer::CodeFromText("time")));
    EXPECT_EQ(h, this->vs->FindHandleByName("time"));
    EXPECT_EQ(zVariable::InvalidHandle, this->vs->FindHandleByName("Time"));
    // Unlike FindHandleByName, this call registers an unknown name, here without a code (0).
    zVariable::Handle byName = this->vs->GetVariableHandleByName("other");
    EXPECT_EQ(byName, this->vs->GetVariableHandleByName("other"));
    EXPECT_EQ(0u, this->vs->GetVariableFourCC(byName));
    zVariable::Handle byCode = this->vs->GetHandleByFourCC(zVariableServer::CodeFromText("code"));
    EXPECT_EQ(nullptr, this->vs->GetVariableName(byCode));
    // entries without a name never match a name
    EXPECT_EQ(zVariable::InvalidHandle, this->vs->FindHandleByName(""));
    // The three are "time", "other" and the nameless "code"; the failed lookups added nothing.
    EXPECT_EQ(3, this->vs->GetNumVariables());

    zCmd* cmd = this->Run("getvariableat", {}, {}, byName);
    // Successive Out() calls step through the outputs, name first and then code. A missing code
    // arrives as empty text, a missing name as a null pointer.
    EXPECT_STREQ("other", cmd->Out()->GetS());
    EXPECT_STREQ("", cmd->Out()->GetS());
    this->Done(cmd);
    cmd = this->Run("getvariableat", {}, {}, byCode);
    EXPECT_EQ(nullptr, cmd->Out()->GetS());
    EXPECT_STREQ("code", cmd->Out()->GetS());
    this->Done(cmd);
    cmd = this->Run("getnumvariables", {});
    EXPECT_EQ(3, cmd->Out()->GetI());
    this->Done(cmd);
    this->Done(this->Run("declarevariable", { "wind", "wind" }));
    EXPECT_EQ(zVariableServer::CodeFromText("wind"), this->vs->GetVariableFourCC(this->vs->FindHandleByName("wind")));
}

TEST_F(Variables, GlobalsThroughCommands)
{
    // Nothing declares "speed" beforehand: the first set registers it and the later one overwrites
    // its value.
    this->Done(this->Run("setfloatvariable", { "speed" }, { 2.5f }));
    zCmd* cmd = this->Run("getfloatvariable", { "speed" });
    EXPECT_EQ(2.5f, cmd->Out()->GetF());
    this->Done(cmd);
    this->Done(this->Run("setfloatvariable", { "speed" }, { 3.0f }));
    EXPECT_EQ(3.0f, this->vs->GetFloatVariable(this->vs->FindHandleByName("speed")));

    this->Done(this->Run("setintvariable", { "count" }, {}, 7));
    cmd = this->Run("getintvariable", { "count" });
    EXPECT_EQ(7, cmd->Out()->GetI());
    this->Done(cmd);

    this->Done(this->Run("setstringvariable", { "label", "hello" }));
    this->Done(this->Run("setstringvariable", { "label", "again" }));
    cmd = this->Run("getstringvariable", { "label" });
    EXPECT_STREQ("again", cmd->Out()->GetS());
    this->Done(cmd);

    this->Done(this->Run("setvectorvariable", { "wind" }, { 1, 2, 3, 4 }));
    cmd = this->Run("getvectorvariable", { "wind" });
    for (float expected : { 1.0f, 2.0f, 3.0f, 4.0f })
    {
        EXPECT_EQ(expected, cmd->Out()->GetF());
    }
    this->Done(cmd);
    // the vector getter reads any variable's value area
    EXPECT_EQ(3.0f, this->vs->GetVectorVariable(this->vs->FindHandleByName("speed"))[0]);
}

TEST(VariableContext, CopiesOwnTheirData)
{
    zVariableContext ctx(1, 1);
    ctx.SetVariable(zVariable(1, "text"));
    matrix44 m;
    m.m[3][1] = 9.0f;
    ctx.SetVariable(zVariable(2, m));
    ctx.SetVariable(zVariable(3, 4));
    float v[4] = { 1, 2, 3, 4 };
    ctx.SetVariable(zVariable(4, v));
    ctx.SetVariable(zVariable(1, "replaced"));
    // Five SetVariable calls leave four entries, because handle 1 was given twice and the second
    // value took the place of the first.
    EXPECT_EQ(4, ctx.GetNumVariables());
    EXPECT_STREQ("replaced", ctx.GetVariable(1)->GetString());
    EXPECT_EQ(9.0f, ctx.GetVariable(2)->GetMatrix().m[3][1]);
    EXPECT_EQ(zVariable::Float4, ctx.GetVariable(4)->GetType());
    EXPECT_EQ(nullptr, ctx.GetVariable(5));
    zVariableContext copy = ctx;
    // Were the text shared between copy and original, this would change ctx as well.
    copy.GetVariable(1)->SetString("changed");
    EXPECT_STREQ("replaced", ctx.GetVariable(1)->GetString());
    zVariable cleared(7, "x");
    cleared.Clear();
    EXPECT_EQ(zVariable::InvalidHandle, cleared.GetHandle());
    EXPECT_EQ(zVariable::Void, cleared.GetType());
}

// The kernel refuses a second variable server instead of constructing it.
TEST(VariablesSingleton, SecondServerIsRefused)
{
    TestSupport::TestKernel ks;
    zVariableServer* vs = (zVariableServer*)ks->New("zvariableserver", "/sys/servers/variable");
    testing::internal::CaptureStdout();
    EXPECT_EQ(nullptr, ks->NewNoFail("zvariableserver", "/sys/servers/variable2"));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(nullptr, ks->Lookup("/sys/servers/variable2"));
    EXPECT_EQ(vs, zVariableServer::Instance());
}

TEST(VariablesDeathTest, FatalTexts)
{
    // Called inside the death statements, so the server comes to life in the child process and the
    // test's own process never holds one.
    auto make = []() {
        zKernelServer* ks = TestSupport::NewKernel();
        return (zVariableServer*)ks->New("zvariableserver", "/sys/servers/variable");
    };
    EXPECT_DEATH(
        {
            zVariableServer* vs = make();
            vs->DeclareVariable("time", zVariableServer::CodeFromText("time"));
            vs->DeclareVariable("time", zVariableServer::CodeFromText("tim2"));
        },
        "Inconsistent variable declaration: 'time'/'tim2'!\nEither the name or the fourcc code is already used");
    // Asking for the handle registers "never", so the handle itself is valid; the read is fatal
    // because no value was ever set.
    EXPECT_DEATH(
        {
            zVariableServer* vs = make();
            vs->GetFloatVariable(vs->GetVariableHandleByName("never"));
        },
        "Variable  never does not exist in global variable context!");
    EXPECT_DEATH(
        {
            zVariableServer* vs = make();
            vs->GetIntVariable(vs->GetVariableHandleByName("never"));
        },
        "Variable 'never' does not exist in global variable context!");
    // An int is not converted on a float read: the type check stops the program.
    EXPECT_DEATH(
        {
            zVariableServer* vs = make();
            vs->SetIntVariable(vs->GetVariableHandleByName("x"), 1);
            vs->GetFloatVariable(vs->GetVariableHandleByName("x"));
        },
        "Float == this->type");
    // A default-made variable has type Void, which Copy does not accept as its source.
    EXPECT_DEATH({ zVariable v; zVariable w; w.Copy(v); }, "Void != rhs.type");
}

}  // namespace variable_test
