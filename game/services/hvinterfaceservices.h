#pragma once
//------------------------------------------------------------------------------
/**
    @class HvInterfaceServices

    What the turn bookkeeping needs of the in-game interface: the
    headquarters labels of the minimap and the money on the task bar; and
    what the map manager needs: the last-events window and the minimap's
    redraw; and what the command manager needs: message boxes, the action
    and build menus, the task bar's buttons, the wait window, the info
    window and the end-of-match windows (those do nothing by default).
    Without an implementation (no in-game windows) nothing is shown.
*/
#include "engine/util/zstring.h"
#include "foundation/util/array.h"
#include "game/services/hvserviceslot.h"

class HvInfoRecord;
class HvInfoPage;
namespace Game
{
class HvBuilding;
}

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

    // --- what the command manager shows
    /// a short text in the small message box
    virtual void ShowMiniMessageBox(const zString& text) {}
    /// the message box with the single "OkSimple" button; answered through GetMessageBoxAnswer
    virtual void ShowOkMessageBox(const zString& text) {}
    /// 0 while the message box is open, 1 once it was confirmed
    virtual int GetMessageBoxAnswer() const { return 0; }
    /// opens the action menu (and locks the camera)
    virtual void ShowActionMenu(bool continuingOccupation) {}
    /// frees the camera and closes the action menu at its next frame
    virtual void ReleaseCameraAndCloseActionMenu() {}
    /// opens the build menu with the base's production list
    virtual void OpenBuildMenu(Game::HvBuilding* base) {}
    virtual void CloseBuildMenu() {}
    virtual void SetEndOfTurnEnabled(bool on) {}
    /// the task bar shows "end_of_turn_highlight" (true) or "end_of_turn"
    virtual void SetEndOfTurnHighlight(bool on) {}
    virtual void SetNextUnitEnabled(bool on) {}
    /// the task bar's "ingame_menu" and "toggle_overview" buttons
    virtual void SetMenuButtonsEnabled(bool on) {}
    /// the task bar shows the current player
    virtual void UpdateTaskBarCurrentPlayer() {}
    /// every task bar element but "update_multi" disabled while waiting; the wait window shown
    virtual void SetTaskBarWaiting(bool waiting) {}
    /// the wait-for-remote-player window
    virtual void ShowWaitRemotePlayer(bool on) {}
    virtual bool IsWaitRemoteShown() const { return false; }
    virtual void HideHud() {}
    /// the chapter debriefing of a campaign match; its flag is set while it is shown
    virtual void ShowDebriefing(bool won) {}
    virtual bool IsDebriefingShown() const { return false; }
    virtual void ShowEvaluation(int winner) {}
    /// the info window describes a tile
    virtual void UpdateInfoWindow(const HvInfoRecord& info) {}
    /// the info window's icon strip
    virtual void HideInfoIcons() {}
    /// the small production icons of the info window
    virtual void SetProduceIcons(const Util::Array<zString>& texturePaths) {}
    /// opens the extra info window with five pages and the tab flags
    virtual void ShowExtraInfoPages(const Util::Array<HvInfoPage>& pages, int kindFlags) {}
};
