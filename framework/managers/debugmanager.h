#pragma once
//------------------------------------------------------------------------------
/**
    @class Managers::DebugManager
    Holds the debug flags that servers and properties test before they draw
    their debug output, and prints the watcher log of the engine's
    environment variables.

    Flag bits: 0x1 graphics, 0x2 and 0x4 physics, 0x8 navigation,
    0x10 properties (actor physics, ambience bubble, picking), 0x20 shown
    only, 0x40 UI, 0x80 audio, 0x100 visibility system, 0x200 sequencer.
*/
#include "framework/game/manager.h"

namespace Managers
{
class DebugManager : public Game::Manager
{
    FoundationDeclareClass(DebugManager);
public:
    DebugManager();
    static DebugManager* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// the game state shows the flags while the manager is attached
    void OnActivate() override;
    void OnDeactivate() override;

    int GetFlags() const { return this->flags; }
    /// replaces every flag
    void SetFlags(int f) { this->flags = f; }
    /// sets (on) or clears the mask's bits
    void SetFlags(int mask, bool on);
    /// clears the mask when all its bits are set, else sets them all
    void ToggleFlags(int mask);
    /// moves the flags one bit up: 0, 1, 2, 4, ..., 512, 0, ...
    void CycleFlags();
    /// prints the "/sys/var" variables whose names match the glob pattern
    void PrintWatcherLog(const zString& pattern);

protected:
    ~DebugManager() override;

private:
    static DebugManager* Singleton;
    int flags;
    int lowestCycleValue;
    int highestCycleValue;
};
} // namespace Managers
