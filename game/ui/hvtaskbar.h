#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::HvTaskBar

    The strip of buttons at the bottom centre during a match ("gui/taskbar"):
    both players' names and money, whose turn it is, end of turn (with a
    blinking highlight once every unit has acted), next unit, the switches
    of the head-up windows, the grid and the in-game menu, and the camera
    turns with the minimap's compass. One instance at a time.
*/
#include "game/ui/hvwindow.h"
#include "game/ui/hvwindowfaces.h"

namespace UI
{
class Button;
class TextLabel;

class HvTaskBar : public HvMoveableWindow, public HvTaskBarFace
{
    FoundationDeclareClass(HvTaskBar);
public:
    HvTaskBar();
    static HvTaskBar* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// binds the buttons and texts, tooltips, docks the bar at the bottom centre
    void Open() override;
    void Close() override;
    bool HandleEvent(Event* e) override;

    /// "ingame_menu" and "toggle_overview" get enabled = !disable
    void DisableMenuButtons(bool disable) override;
    void SetEndOfTurnEnabled(bool enabled) override;
    void SetNextUnitEnabled(bool enabled);
    /// bound, and enabled through every ancestor
    bool IsEndOfTurnEnabled() const override;
    bool IsNextUnitEnabled() const override;
    /// on: the end-of-turn button gives way to its blinking highlight
    void SetEndOfTurnHighlight(bool on) override;
    /// every direct child but "update_multi" gets enabled = !waiting; while
    /// waiting no other call lights a button, and the wait's end marks
    /// whose turn it is again
    void SetRemoteWaitMode(bool waiting) override;
    bool IsRemoteWaitMode() const { return this->remoteWaiting; }
    /// index 0 blue (player 1), 1 red (player 2)
    void SetPlayer(int index, const zString& name, int money) override;
    /// "<name>\n<money text>" into "blueTxt" or "redTxt"
    void UpdateMoney(int index, int money);
    void SetMoney(int index, int money) override { this->UpdateMoney(index, money); }
    /// a direct child of that name ("nextUnit", "toggle_overview", "ingame_menu")
    void SetButtonEnabled(const zString& buttonName, bool on) override;
    /// the session's current player's button and text lit, the other greyed
    void UpdateCurrentPlayer() override;

    const zString& GetPlayerName(int index) const { return this->playerNames[index & 1]; }

protected:
    ~HvTaskBar() override;

private:
    static HvTaskBar* Singleton;

    Ptr<Button> endOfTurnButton;
    Ptr<Button> nextUnitButton;
    Ptr<Button> overviewButton;
    Ptr<Button> bluePlayerButton;
    Ptr<Button> redPlayerButton;
    Ptr<Button> endOfTurnHighlight;
    Ptr<TextLabel> blueText;
    Ptr<TextLabel> redText;
    zString playerNames[2];
    bool remoteWaiting;
};
} // namespace UI
HvRegisterWindowClass(UI::HvTaskBar, "UI::HvTaskBar");
