#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::HvActionMenu

    The small menu ("gui/actionmenu") the GUI manager opens on the target
    tile of a selected unit: six buttons "load", "attack", "occupy",
    "unload", "wait" and "abort", enabled from the unit, the target tile
    and the match's rules at every opening, and the choice handed to the
    command manager. Any event the menu gets unlocks the camera and stops
    it following a unit. One instance; registered as "UI::HvActionMenu".
*/
#include "foundation/core/ptr.h"
#include "game/ui/hvwindow.h"
#include "game/ui/hvwindowfaces.h"

namespace Game
{
class HvUnit;
}

namespace UI
{
class HvActionMenu : public HvMoveableWindow, public HvActionMenuFace
{
    FoundationDeclareClass(HvActionMenu);
public:
    HvActionMenu();
    static HvActionMenu* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// nothing when open; else opens on the selected unit's target tile
    /// and enables the buttons
    void Open() override;
    void Close() override;
    bool HandleEvent(Event* e) override;

    /// set before each opening: the unit carries on the occupation of its tile
    void SetContinuingOccupation(bool on) override { this->continuingOccupation = on; }
    bool IsContinuingOccupation() const { return this->continuingOccupation; }
    /// the last opening found the selected transporter able to unload
    bool IsUnloadMode() const { return this->unloadMode; }

    /// the screen position (fractions) of a world point: its projection by
    /// the view and projection transforms, on a display of width x height
    static vector2 ProjectToScreen(const vector3& world, const matrix44& viewProjection, int width, int height);

    Button* GetLoadButton() const { return this->loadButton.get_unsafe(); }
    Button* GetAttackButton() const { return this->attackButton.get_unsafe(); }
    Button* GetOccupyButton() const { return this->occupyButton.get_unsafe(); }
    Button* GetUnloadButton() const { return this->unloadButton.get_unsafe(); }
    Button* GetWaitButton() const { return this->waitButton.get_unsafe(); }
    Button* GetAbortButton() const { return this->abortButton.get_unsafe(); }

protected:
    ~HvActionMenu() override;

private:
    void SetupButtons();
    void PlaceOnTarget(Game::HvUnit* unit);
    void UpdateWaitButton(Game::HvUnit* unit);
    void UpdateLoadButtons(Game::HvUnit* unit);
    void UpdateOccupyButton(Game::HvUnit* unit);
    void UpdateAttackButton(Game::HvUnit* unit);

    static HvActionMenu* Singleton;

    Ptr<Button> loadButton;
    Ptr<Button> attackButton;
    Ptr<Button> occupyButton;
    Ptr<Button> unloadButton;
    Ptr<Button> waitButton;
    Ptr<Button> abortButton;
    bool unloadMode;
    bool continuingOccupation;
};
} // namespace UI
HvRegisterWindowClass(UI::HvActionMenu, "UI::HvActionMenu");
