#pragma once
//------------------------------------------------------------------------------
/**
    @class zTimeServer

    The kernel's clock at "/sys/servers/time": seconds since start or reset
    from the performance counter. It can be stopped, set, locked to a fixed
    step per frame and can hold one frame time per frame.
*/
#include <cstdint>
#include "engine/kernel/zroot.h"

class zTimeServer : public zRoot
{
public:
    /// largest clock value in seconds; SetTime clamps to it
    static constexpr double MaxTime = 1.0e9;
    /// largest locked step and per-frame sleep the commands accept
    static constexpr double MaxLockDeltaT = 3600.0;
    static constexpr double MaxWaitDeltaT = 1.0;

    zTimeServer();
    static zTimeServer* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    void ResetTime();
    void SetTime(double t);
    void StopTime();
    void StartTime();
    bool IsStopped() const { return this->stopped; }
    double GetTime() const;
    /// a positive step locks the clock to that step per frame; 0 unlocks
    void LockDeltaT(double dt);
    double GetLockDeltaT() const { return this->lockDeltaT; }
    /// time to sleep every frame
    void WaitDeltaT(double dt);
    double GetWaitDeltaT() const { return this->waitDeltaT; }
    void EnableFrameTime();
    void DisableFrameTime();
    double GetFrameTime() const;
    /// once per frame
    void Trigger();

protected:
    ~zTimeServer() override;

private:
    static zTimeServer* Singleton;
    bool stopped;
    bool frameTimeEnabled;
    double frameTime;
    double lockDeltaT;
    double waitDeltaT;
    double lockTime;
    int64_t startCount;
    int64_t stopCount;
};
