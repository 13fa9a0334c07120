//------------------------------------------------------------------------------
//  ztimeserver.cc
//------------------------------------------------------------------------------
#include "engine/kernel/ztimeserver.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zcmd.h"
#include <chrono>
#include <cstdio>

zTimeServer* zTimeServer::Singleton = 0;

namespace
{
// the performance counter: nanoseconds of the monotonic clock
int64_t
Counter()
{
    // The steady clock's epoch is arbitrary, so one value alone means nothing; the class works
    // with differences of two values.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch()).count();
}

int64_t
Frequency()
{
    // Ticks per second of Counter. Both must change together, since SetTime and GetTime convert
    // with it.
    return 1000000000;
}

void n_resettime(void* o, zCmd*) { ((zTimeServer*)o)->ResetTime(); }
void n_stoptime(void* o, zCmd*) { ((zTimeServer*)o)->StopTime(); }
void n_starttime(void* o, zCmd*) { ((zTimeServer*)o)->StartTime(); }
void n_gettime(void* o, zCmd* cmd) { cmd->Out()->SetF((float)((zTimeServer*)o)->GetTime()); }
// values from scripts are checked here; the methods assert
bool
InRange(zCmd* cmd, double v, double lo, double hi)
{
    // Written as a positive test so that NaN, for which both comparisons are false, ends in Fail
    // as well.
    if ((v >= lo) && (v <= hi))
    {
        return true;
    }
    char msg[96];
    snprintf(msg, sizeof(msg), "value %g outside %g..%g", v, lo, hi);
    cmd->Fail(msg);
    return false;
}

void
n_settime(void* o, zCmd* cmd)
{
    double t = cmd->In()->GetF();
    // The limits are included, and a value outside leaves the clock as it is: 2e9 fails here,
    // whereas a direct SetTime(2e9) clamps to 1e9.
    if (InRange(cmd, t, -zTimeServer::MaxTime, zTimeServer::MaxTime))
    {
        ((zTimeServer*)o)->SetTime(t);
    }
}

void
n_lockdeltat(void* o, zCmd* cmd)
{
    double dt = cmd->In()->GetF();
    if (InRange(cmd, dt, 0.0, zTimeServer::MaxLockDeltaT))
    {
        ((zTimeServer*)o)->LockDeltaT(dt);
    }
}

void
n_waitdeltat(void* o, zCmd* cmd)
{
    double dt = cmd->In()->GetF();
    if (InRange(cmd, dt, 0.0, zTimeServer::MaxWaitDeltaT))
    {
        ((zTimeServer*)o)->WaitDeltaT(dt);
    }
}
void n_getlockdeltat(void* o, zCmd* cmd) { cmd->Out()->SetF((float)((zTimeServer*)o)->GetLockDeltaT()); }
void n_getwaitdeltat(void* o, zCmd* cmd) { cmd->Out()->SetF((float)((zTimeServer*)o)->GetWaitDeltaT()); }
void n_enableframetime(void* o, zCmd*) { ((zTimeServer*)o)->EnableFrameTime(); }
void n_disableframetime(void* o, zCmd*) { ((zTimeServer*)o)->DisableFrameTime(); }
void n_getframetime(void* o, zCmd* cmd) { cmd->Out()->SetF((float)((zTimeServer*)o)->GetFrameTime()); }
void n_isstopped(void* o, zCmd* cmd) { cmd->Out()->SetB(((zTimeServer*)o)->IsStopped()); }

void
ztimeserver_cmds(zClass* cl)
{
    cl->SetSingleInstance(&zTimeServer::HasInstance);
    cl->BeginCmds();
    // A name carries its result type in front and its argument type behind, v for none:
    // f_gettime_v writes a float to Out, v_settime_f reads one from In. Name and handler must
    // agree on this.
    cl->AddCmd("v_resettime_v", zCmdId("REST"), n_resettime);
    cl->AddCmd("v_stoptime_v", zCmdId("STOP"), n_stoptime);
    cl->AddCmd("v_starttime_v", zCmdId("STRT"), n_starttime);
    cl->AddCmd("f_gettime_v", zCmdId("GETT"), n_gettime);
    cl->AddCmd("v_settime_f", zCmdId("SETT"), n_settime);
    cl->AddCmd("v_lockdeltat_f", zCmdId("LDLT"), n_lockdeltat);
    cl->AddCmd("v_waitdeltat_f", zCmdId("WTDT"), n_waitdeltat);
    cl->AddCmd("f_getlockdeltat_v", zCmdId("GLDT"), n_getlockdeltat);
    cl->AddCmd("f_getwaitdeltat_v", zCmdId("GWDT"), n_getwaitdeltat);
    cl->AddCmd("v_enableframetime_v", zCmdId("ENFT"), n_enableframetime);
    cl->AddCmd("v_disableframetime_v", zCmdId("DSFT"), n_disableframetime);
    cl->AddCmd("f_getframetime_v", zCmdId("GTFT"), n_getframetime);
    cl->AddCmd("b_isstopped_v", zCmdId("ISTP"), n_isstopped);
    cl->EndCmds();
}
} // namespace

zImplementClass("ztimeserver", zTimeServer, "zroot", ztimeserver_cmds)

//------------------------------------------------------------------------------
zTimeServer::zTimeServer() :
    stopped(false),
    frameTimeEnabled(false),
    frameTime(0.0),
    lockDeltaT(0.0),
    waitDeltaT(0.0),
    lockTime(0.0),
    startCount(0),
    stopCount(0)
{
    z_assert(0 == Singleton);
    Singleton = this;
    // Makes GetTime count from zero at construction. stopCount may stay 0, as it is read only
    // while stopped and StopTime sets it first.
    this->startCount = Counter();
}

//------------------------------------------------------------------------------
zTimeServer::~zTimeServer()
{
    z_assert(Singleton);
    Singleton = 0;
}

//------------------------------------------------------------------------------
zTimeServer*
zTimeServer::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

//------------------------------------------------------------------------------
void
zTimeServer::ResetTime()
{
    this->lockTime = 0.0;
    this->startCount = Counter();
    // Equal counts make a stopped clock read 0 too, and StartTime then leaves out the time since
    // this reset.
    this->stopCount = this->startCount;
}

//------------------------------------------------------------------------------
void
zTimeServer::SetTime(double t)
{
    // beyond this the counter arithmetic would overflow
    t = (t > MaxTime) ? MaxTime : ((t < -MaxTime) ? -MaxTime : t);
    this->lockTime = t;
    if (this->frameTimeEnabled)
    {
        // GetFrameTime returns the new time at once, without waiting for the next Trigger.
        this->frameTime = t;
    }
    int64_t now = Counter();
    // Moves the start back by t so that GetTime yields t now: 2.5 puts startCount 2,500,000,000
    // ticks before now. At MaxTime the offset is 1e18, which still fits in an int64_t.
    this->startCount = now - (int64_t)(t * (double)Frequency());
    this->stopCount = now;
}

//------------------------------------------------------------------------------
void
zTimeServer::StopTime()
{
    // A second stop must not move stopCount, or the clock would jump ahead by the time between the
    // two calls.
    if (this->stopped)
    {
        z_printf("Time already stopped!\n");
        return;
    }
    this->stopped = true;
    this->stopCount = Counter();
}

//------------------------------------------------------------------------------
void
zTimeServer::StartTime()
{
    if (!this->stopped)
    {
        z_printf("Time already started!\n");
        return;
    }
    this->stopped = false;
    // Shifts the start by the length of the pause. With start 0, a stop at 5 s and a restart at 8
    // s, startCount becomes 3 s, so at 9 s the clock reads 6.
    this->startCount += Counter() - this->stopCount;
}

//------------------------------------------------------------------------------
double
zTimeServer::GetTime() const
{
    // The lock takes precedence over both the running and the stopped clock.
    if (this->lockDeltaT > 0.0)
    {
        return this->lockTime;
    }
    int64_t now = this->stopped ? this->stopCount : Counter();
    // Subtracting as integers before the conversion keeps the precision that a double would lose
    // on large counter values.
    return (double)(now - this->startCount) / (double)Frequency();
}

//------------------------------------------------------------------------------
void
zTimeServer::LockDeltaT(double dt)
{
    z_assert(dt >= 0.0);
    if (dt > 0.0)
    {
        // Must come before lockDeltaT is set, because GetTime returns lockTime once the step is
        // positive. If the clock is already locked, this keeps its time and changes just the step.
        this->lockTime = this->GetTime();
        this->lockDeltaT = dt;
    }
    else
    {
        // the clock goes on from where the locked time stood
        this->SetTime(this->lockTime);
        this->lockDeltaT = 0.0;
    }
}

//------------------------------------------------------------------------------
void
zTimeServer::WaitDeltaT(double dt)
{
    z_assert(dt >= 0.0);
    this->waitDeltaT = dt;
}

//------------------------------------------------------------------------------
void
zTimeServer::EnableFrameTime()
{
    this->frameTimeEnabled = true;
    // Sampled at once so that GetFrameTime has a current value before the next Trigger.
    this->frameTime = this->GetTime();
}

//------------------------------------------------------------------------------
void
zTimeServer::DisableFrameTime()
{
    this->frameTimeEnabled = false;
}

//------------------------------------------------------------------------------
double
zTimeServer::GetFrameTime() const
{
    return this->frameTimeEnabled ? this->frameTime : this->GetTime();
}

//------------------------------------------------------------------------------
void
zTimeServer::Trigger()
{
    // The locked clock advances by one step per call, whatever the real time: 1.0 with a step of
    // 0.04 becomes 1.04. A stopped clock keeps its locked time.
    if ((this->lockDeltaT > 0.0) && !this->stopped)
    {
        this->lockTime += this->lockDeltaT;
    }
    if (this->waitDeltaT > 0.0)
    {
        z_sleep(this->waitDeltaT);
    }
    if (this->frameTimeEnabled)
    {
        // Taken after the step and the sleep, so the frame time includes both.
        this->frameTime = this->GetTime();
    }
}
