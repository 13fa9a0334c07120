#pragma once
//------------------------------------------------------------------------------
/**
    @class HvInterfaceServices

    What the turn bookkeeping needs of the in-game interface: the
    headquarters labels of the minimap and the money on the task bar; and
    what the map manager needs: the last-events window and the minimap's
    redraw (those do nothing by default). Without an implementation (no
    in-game windows) nothing is shown.
*/
#include "game/services/hvserviceslot.h"

class HvInterfaceServices : public HvServiceSlot<HvInterfaceServices>
{
public:
    /// makes the minimap's headquarters label of that owner blink or stop
    virtual void SetHeadquartersBlinking(bool blink, int owner) = 0;
    /// true while the task bar window exists
    virtual bool HasTaskBar() const = 0;
    /// shows the player's (index 0 or 1) name and money on the task bar
    virtual void SetTaskBarMoney(int playerIndex, int amount) = 0;
    /// opens the last-events window, made on first use
    virtual void OpenLastEvents() {}
    /// true while the last-events window is open
    virtual bool IsLastEventsOpen() const { return false; }
    /// the minimap draws its content anew
    virtual void RefreshMinimap() {}
};
