#pragma once
//------------------------------------------------------------------------------
/**
    @class Managers::HvInputManager

    Turns the mouse and keys into game actions during a match: every frame
    the map cursor follows the world point under the mouse; when the player
    may act, a left click on the map is a click on a tile and a right click
    a step back; a fixed set of keys turns the camera, slides windows and
    runs shortcuts (end of turn, next unit, save). It holds the strategy
    camera entity that other parts send camera messages to, and the flags
    through which they block input.

    A click whose ray hits nothing, or that lands over a window or the
    system GUI, is dropped: there is no tile under it.
*/
#include "engine/mathlib/vector3.h"
#include "framework/game/manager.h"

namespace Game
{
class Entity;
}

namespace Managers
{
class HvInputManager : public Game::Manager
{
    FoundationDeclareClass(HvInputManager);
public:
    /// physics categories Pickable, Character and Environment
    static const int CollideMask = 0x10006;

    /// the world point under the mouse; (0, 0, 0) for nothing
    using MousePicker = vector3 (*)();

    HvInputManager();
    static HvInputManager* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    void OnFrame() override;

    Game::Entity* GetActiveCamera() const { return this->activeCamera; }
    void SetActiveCamera(Game::Entity* camera) { this->activeCamera = camera; }
    /// saves the running match on the player's request
    void SaveGame();

    /// the picker of the mouse's world point (tests); null restores the world query
    static void SetMousePicker(MousePicker picker);

    /// all keys are ignored (clicks still pass)
    bool keysLocked;
    /// set and cleared by the strategy camera; read by the command manager
    bool cameraMoving;
    /// clicks and keys are ignored while the remote player's move is awaited
    bool waitingForRemote;
    /// clicks on the map and keys are ignored (a modal window over the
    /// match); the cursor still follows the mouse
    bool inputBlocked;

protected:
    ~HvInputManager() override;

private:
    void ShortcutKeys();
    /// T: ends the turn when the task bar's end-of-turn button is enabled
    void EndTurnKey();
    void CameraKeys();
    /// G: shows or hides the grid, also while the keys are locked
    void GridKey();
    void SendRotate(float angle);
    /// the save's match file and game database, both or neither
    void SaveBothFiles(const zString& name);

    static HvInputManager* Singleton;
    static MousePicker mousePicker;
    Game::Entity* activeCamera;
};
} // namespace Managers
FoundationRegisterClass(Managers::HvInputManager);
