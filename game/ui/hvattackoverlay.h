#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::HvAttackOverlay

    One of the two fight overlays ("gui/attack_overlayl" on the left for
    player 1's unit, "gui/attack_overlayr" on the right): the unit's
    picture and its structure points. SetAttack prepares a blow of the
    opponent; once the attack property lets the count-down run, the points
    count down on the game clock, the first step more than 1.25 s after
    SetAttack, then 10 points a step every 0.005 s, at most one step a
    frame and none while the window slides. Every step writes the points
    into the unit's "UnitStructurePoints" and its health bar; closing
    finishes a pending count at once and takes a unit left at 0 off the
    map. Registered as "UI::HvAttackOverlay".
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
class TextLabel;

class HvAttackOverlay : public HvMoveableWindow, public HvAttackOverlayFace
{
    FoundationDeclareClass(HvAttackOverlay);
public:
    /// the game time in seconds (stands still while the game is paused)
    using GameClock = double (*)();

    HvAttackOverlay();

    /// nothing when open; else opens its side's layout parked off the screen
    void Open() override;
    /// finishes a pending count-down first
    void Close() override;
    /// one count-down step when due, then the slide step
    void OnFrame() override;

    /// shows a unit: its points and its picture
    void SetUnit(Game::HvUnit* unit);
    /// prepares the count-down of opponent's blow against subject, the unit shown
    void SetAttack(Game::HvUnit* subject, Game::HvUnit* opponent);

    // what the GUI manager and the attack property use
    void SetLeft(bool left) override { this->isLeft = left; }
    void ShowUnit(Game::HvUnit* unit) override { this->SetUnit(unit); }
    void ComputeExchange(Game::HvUnit* unit, Game::HvUnit* other) override { this->SetAttack(unit, other); }
    void SetCountDownEnabled(bool on) override { this->countDownRunning = on; }
    bool IsCountDownDone() const override { return this->countDownDone; }
    int GetDamage() const override { return this->damage; }

    bool IsLeft() const { return this->isLeft; }
    bool IsCountDownRunning() const { return this->countDownRunning; }
    int GetTargetPoints() const { return this->targetPoints; }
    int GetShownPoints() const { return this->shownPoints; }
    Game::HvUnit* GetUnit() const { return this->unit.get_unsafe(); }
    TextLabel* GetCountDownLabel() const { return this->countDownLabel.get_unsafe(); }

    /// the clock of the count-down (the game time source by default); null restores it
    static void SetGameClock(GameClock clock);
    static double GameTime();

protected:
    ~HvAttackOverlay() override;

private:
    void ShowPoints(int points);

    static GameClock gameClock;

    Ptr<TextLabel> countDownLabel;
    Ptr<Game::HvUnit> unit;
    bool isLeft;
    bool countDownDone;
    bool countDownRunning;
    int targetPoints;
    int shownPoints;
    int damage;
    double lastStepTime;
    double stepInterval;
};
} // namespace UI
HvRegisterWindowClass(UI::HvAttackOverlay, "UI::HvAttackOverlay");
