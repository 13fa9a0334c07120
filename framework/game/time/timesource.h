#pragma once
//------------------------------------------------------------------------------
/**
    @class Game::TimeSource

    One clock of the world. The time manager hands every clock the same
    frame time each frame; a clock adds it, scaled by its time factor, to
    its own time unless it is paused. Pausing is counted: every Pause needs
    its own Continue. Clocks are saved with the world in the table
    "TimeSources" (one row per clock, keyed by class name), their time in
    single precision.

    The four clocks are singletons: Game::GameTimeSource (game logic),
    Game::SystemTimeSource (the engine's time-driven services),
    Game::InputTimeSource (camera and input behaviour) and
    Game::GuiTimeSource (the user interface; it cannot be paused).

    @class Game::TimeListener

    A service that runs on the system or the GUI clock: it is told the
    clock's time and frame time after every update.
*/
#include "framework/attr/attributedefinition.h"
#include "framework/foundation/refcounted.h"
#include "foundation/core/ptr.h"
#include "foundation/util/array.h"

namespace Db2 { class Reader; class Writer; }

namespace Attr
{
/// the columns of "TimeSources": class name (key), time, factor
extern const AttributeDefinition TimeSourceId;
extern const AttributeDefinition TimeSourceTime;
extern const AttributeDefinition TimeSourceFactor;
}

namespace Game
{
class TimeListener
{
public:
    virtual ~TimeListener() {}
    virtual void OnTimeUpdate(double time, double frameTime) = 0;
};

class TimeSource : public Foundation::RefCounted
{
    FoundationDeclareClass(TimeSource);
public:
    TimeSource();

    /// attached to the time manager: time and pause counter to 0
    virtual void OnActivate();
    virtual void OnDeactivate();
    /// reads time and factor from the reader's current row; not paused, frame time 0
    virtual void OnLoad(Db2::Reader* dbReader);
    /// writes one row: class name, time (single precision), factor
    virtual void OnSave(Db2::Writer* dbWriter);
    virtual void Reset();
    virtual void Pause();
    /// undoes one Pause; never below 0
    virtual void Continue();
    /// records the frame time; advances the time unless paused
    virtual void UpdateTime(double frameTime);

    double GetFrameTime() const { return this->frameTime; }
    double GetTime() const { return this->time; }
    float GetTimeFactor() const { return this->timeFactor; }
    void SetTimeFactor(float f) { this->timeFactor = f; }
    bool IsPaused() const { return this->pauseCounter > 0; }
    int GetPauseCounter() const { return this->pauseCounter; }

    /// a service told of every update (system and GUI clocks)
    void AddListener(TimeListener* listener);
    void RemoveListener(TimeListener* listener);

protected:
    ~TimeSource() override;
    void NotifyListeners();

    double frameTime;
    double time;
    int pauseCounter;
    float timeFactor;
    Util::Array<TimeListener*> listeners;
};

//------------------------------------------------------------------------------
#define GameDeclareTimeSource(type) \
class type : public TimeSource \
{ \
    FoundationDeclareClass(type); \
public: \
    type(); \
    static type* Instance(); \
    static bool HasInstance() { return 0 != Singleton; } \
    GameTimeSourceOverrides \
protected: \
    ~type() override; \
private: \
    static type* Singleton; \
};

#define GameTimeSourceOverrides
GameDeclareTimeSource(GameTimeSource)
GameDeclareTimeSource(InputTimeSource)
#undef GameTimeSourceOverrides

/// pushes its time to the engine's time-driven services after every update
#define GameTimeSourceOverrides void UpdateTime(double frameTime) override;
GameDeclareTimeSource(SystemTimeSource)
#undef GameTimeSourceOverrides

/// never paused; pushes its time to the user interface after every update
#define GameTimeSourceOverrides \
    void Pause() override; \
    void Continue() override; \
    void UpdateTime(double frameTime) override;
GameDeclareTimeSource(GuiTimeSource)
#undef GameTimeSourceOverrides
} // namespace Game
