/*
 * Checks the kernel's time server as a clock that can be set, stopped, locked to a fixed step or
 * read once per frame. Wall-clock results are compared with a tolerance, while stopped, locked and
 * frame times must match exactly because only explicit calls move them. Short sleeps let real time
 * pass to prove that it is ignored or counted. The same functions are then driven through script
 * commands, and the last tests cover negative steps and a second server.
 */
#include <gtest/gtest.h>
#include "support/kernel.h"
#include "engine/kernel/zcmd.h"
#include "engine/kernel/zcmdproto.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/kernel/ztimeserver.h"

// kept to this file: the test files are compiled in batches
namespace timeserver_test
{

namespace
{
class TimeServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        this->ks = TestSupport::NewKernel();
        // The instance comes with the kernel and is not released here; it must not be used after
        // TearDown.
        this->ts = zTimeServer::Instance();
    }
    void TearDown() override { TestSupport::DeleteKernel(this->ks); }
    zKernelServer* ks = 0;
    zTimeServer* ts = 0;
};
} // namespace

TEST_F(TimeServer, StopStartAndSet)
{
    EXPECT_EQ(this->ts, this->ks->GetTimeServer());
    this->ts->SetTime(10.0);
    EXPECT_NEAR(10.0, this->ts->GetTime(), 0.01);

    this->ts->StopTime();
    double stoppedAt = this->ts->GetTime();
    // The pause is longer than the 0.05 tolerance used after StartTime, so counting it by mistake
    // would fail that check.
    z_sleep(0.2);
    EXPECT_EQ(stoppedAt, this->ts->GetTime());
    this->ts->StopTime();                   // only a message
    EXPECT_TRUE(this->ts->IsStopped());
    this->ts->StartTime();
    EXPECT_NEAR(stoppedAt, this->ts->GetTime(), 0.05);
    this->ts->StartTime();                  // only a message
    EXPECT_FALSE(this->ts->IsStopped());

    this->ts->ResetTime();
    EXPECT_NEAR(0.0, this->ts->GetTime(), 0.05);
}

TEST_F(TimeServer, LockStep)
{
    this->ts->SetTime(5.0);
    this->ts->LockDeltaT(0.04);
    double locked = this->ts->GetTime();
    EXPECT_NEAR(5.0, locked, 0.05);
    for (int i = 0; i < 3; i++)
    {
        // Real time passes but must not count: three triggers of 0.04 add 0.12 however long the
        // sleeps take.
        z_sleep(0.02);
        this->ts->Trigger();
    }
    EXPECT_DOUBLE_EQ(locked + 0.12, this->ts->GetTime());
    // a new step keeps the locked time
    this->ts->LockDeltaT(0.5);
    EXPECT_DOUBLE_EQ(locked + 0.12, this->ts->GetTime());
    EXPECT_EQ(0.5, this->ts->GetLockDeltaT());
    // stopped: the locked time does not advance
    this->ts->StopTime();
    this->ts->Trigger();
    EXPECT_DOUBLE_EQ(locked + 0.12, this->ts->GetTime());
    this->ts->StartTime();
    // reset while locked stays at 0 until the next trigger
    this->ts->ResetTime();
    EXPECT_EQ(0.0, this->ts->GetTime());
    this->ts->Trigger();
    EXPECT_DOUBLE_EQ(0.5, this->ts->GetTime());
    // unlocking goes on from the locked time without a jump
    this->ts->LockDeltaT(0.0);
    EXPECT_NEAR(0.5, this->ts->GetTime(), 0.05);
    EXPECT_EQ(0.0, this->ts->GetLockDeltaT());
}

TEST_F(TimeServer, FrameTimeAndCommands)
{
    this->ts->EnableFrameTime();
    double f = this->ts->GetFrameTime();
    // Frame time stands still between triggers, so the sleep must not show.
    z_sleep(0.02);
    EXPECT_EQ(f, this->ts->GetFrameTime());
    this->ts->Trigger();
    EXPECT_GT(this->ts->GetFrameTime(), f);
    this->ts->SetTime(3.0);
    // SetTime reaches the frame time at once, without a trigger.
    EXPECT_EQ(3.0, this->ts->GetFrameTime());
    this->ts->DisableFrameTime();
    z_sleep(0.02);
    EXPECT_GT(this->ts->GetFrameTime(), 3.0);

    zClass* cl = this->ts->GetClass();
    // Runs one command by name and returns its result as a float: a bool becomes 0 or 1, and a
    // command without output gives 0. The input is ignored by commands that take none.
    auto run = [&](const char* name, float in) {
        zCmdProto* p = cl->FindCmdByName(name);
        EXPECT_TRUE(p) << name;
        zCmd* cmd = p->NewCmd();
        if (p->GetNumInArgs())
        {
            cmd->In()->SetF(in);
        }
        this->ts->Dispatch(cmd);
        float r = 0.0f;
        if (p->GetNumOutArgs())
        {
            zArg* out = cmd->Out();
            r = (zArg::Bool == out->GetType()) ? (float)out->GetB() : out->GetF();
        }
        // The result is read before this, since the command is given back here.
        p->RelCmd(cmd);
        return r;
    };
    run("lockdeltat", 0.25f);
    EXPECT_EQ(0.25f, run("getlockdeltat", 0));
    run("settime", 2.0f);
    // A step of 0 unlocks the clock, which then runs on from 2.
    run("lockdeltat", 0.0f);
    run("waitdeltat", 0.01f);
    EXPECT_FLOAT_EQ(0.01f, run("getwaitdeltat", 0));
    run("stoptime", 0);
    EXPECT_EQ(1.0f, run("isstopped", 0));
    EXPECT_NEAR(2.0f, run("gettime", 0), 0.05f);
    EXPECT_EQ(zCmdId("GETT"), cl->FindCmdByName("gettime")->GetId());
}

TEST(TimeServerDeathTest, NegativeStepsAndSecondServer)
{
    // The kernel is built inside the statement, so it lives in the child process that is expected
    // to die.
    EXPECT_DEATH({ TestSupport::TestKernel ks; zTimeServer::Instance()->LockDeltaT(-1.0); }, "dt >= 0.0");
    EXPECT_DEATH({ TestSupport::TestKernel ks; zTimeServer::Instance()->WaitDeltaT(-0.5); }, "dt >= 0.0");
}

// The kernel refuses a second time server instead of constructing it.
TEST(TimeServerSingleton, SecondServerIsRefused)
{
    TestSupport::TestKernel ks;
    testing::internal::CaptureStdout();
    EXPECT_EQ(nullptr, ks->NewUnnamedObject("ztimeserver"));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("there may be only one"));
    // The refused creation must leave the first server in place.
    EXPECT_NE(nullptr, zTimeServer::Instance());
}

}  // namespace timeserver_test
