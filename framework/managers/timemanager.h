#pragma once
//------------------------------------------------------------------------------
/**
    @class Managers::TimeManager

    Owns the world's clocks (Game::TimeSource): measures one frame time per
    step from the engine's time server and hands it to every clock, pauses
    and continues them together, and saves and loads them with the world
    in the game database table "TimeSources".

    A step's frame time is the elapsed engine time times the time factor,
    held between 0.0001 s (no step is zero or negative) and 0.25 s (a
    stall advances every clock by at most a quarter second). The running
    state calls UpdateTimeSources; the game server's frame hooks do not.
*/
#include "framework/game/manager.h"
#include "framework/game/time/timesource.h"
#include "foundation/util/array.h"

namespace Managers
{
class TimeManager : public Game::Manager
{
    FoundationDeclareClass(TimeManager);
public:
    /// the frame time limits of one step, in seconds
    static const double MinFrameTime;
    static const double MaxFrameTime;

    TimeManager();
    static TimeManager* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// measures from now on
    void OnActivate() override;
    /// removes every clock
    void OnDeactivate() override;
    /// reads the clocks' rows of "TimeSources", when the table exists
    void OnLoad() override;
    /// writes one row per clock to "TimeSources"
    void OnSave() override;
    /// Pause on every clock (the GUI clock ignores it)
    virtual void PauseAllTimeSources();
    virtual void ContinueAllTimeSources();

    void AttachTimeSource(Game::TimeSource* timeSource);
    void RemoveTimeSource(Game::TimeSource* timeSource);
    int GetNumTimeSources() const { return this->timeSourceArray.Size(); }
    Game::TimeSource* GetTimeSourceByIndex(int index) const;
    /// the first attached clock of that class name, or null
    Game::TimeSource* FindTimeSource(const zString& className) const;
    void ResetTimeSources();
    /// one time step of every clock
    void UpdateTimeSources();
    void SetTimeFactor(double f);
    double GetTimeFactor() const { return this->timeFactor; }

protected:
    ~TimeManager() override;

private:
    static TimeManager* Singleton;
    double timeFactor;
    double lastTime;
    Util::Array<Ptr<Game::TimeSource>> timeSourceArray;
};
} // namespace Managers
