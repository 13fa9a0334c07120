//------------------------------------------------------------------------------
//  hvattackoverlay.cc
//------------------------------------------------------------------------------
#include "game/ui/hvattackoverlay.h"

#include "framework/game/time/timesource.h"
#include "framework/ui/canvas.h"
#include "framework/ui/label.h"
#include "framework/ui/textlabel.h"
#include "game/entities/hvunit.h"
#include "game/services/hvcommandservices.h"
#include "game/services/hvmapservices.h"
#include "game/ui/hvwindowparts.h"

// Shows one side of a fight and counts the unit's structure points down to the result of a blow.
// The side is chosen before opening, as it decides both layout and parking place; the unit is
// shown after opening, because its labels live in the canvas. SetAttack computes the end value and
// starts the waiting time, and OnFrame then lowers the points step by step while writing them to
// the unit. Close brings an unfinished count to the same end value.
FoundationImplementClass(UI::HvAttackOverlay, UI::HvMoveableWindow);

namespace UI
{
namespace
{
/// the wait before the first step, and between later steps
const double FirstStep = 1.25;
const double NextStep = 0.005;
const int PointsPerStep = 10;

// Without a time source the clock stands at 0, so no interval ever passes and the count-down does
// not step.
double
DefaultGameClock()
{
    return Game::GameTimeSource::HasInstance() ? Game::GameTimeSource::Instance()->GetTime() : 0.0;
}

zString
Decimal(int v)
{
    zString s;
    s.Format("%d", v);
    return s;
}
} // namespace

HvAttackOverlay::GameClock HvAttackOverlay::gameClock = DefaultGameClock;

//------------------------------------------------------------------------------
HvAttackOverlay::HvAttackOverlay() :
    isLeft(true),
    countDownDone(true),
    countDownRunning(false),
    targetPoints(0),
    shownPoints(0),
    damage(0),
    lastStepTime(0.0),
    stepInterval(FirstStep)
{
}

HvAttackOverlay::~HvAttackOverlay()
{
    this->countDownLabel = 0;
}

void
HvAttackOverlay::SetGameClock(GameClock clock)
{
    // The pointer is thus never null, and GameTime() can call it unchecked.
    gameClock = clock ? clock : DefaultGameClock;
}

double
HvAttackOverlay::GameTime()
{
    return gameClock();
}

void
HvAttackOverlay::Open()
{
    if (this->IsOpen())
    {
        return;
    }
    this->SetResourceName(this->isLeft ? "gui/attack_overlayl" : "gui/attack_overlayr");
    HvMoveableWindow::Open();
    this->SetDraggable(false);
    this->countDownLabel = Parts::Find<TextLabel>(this->GetCanvas(), "count_down");
    const float ex = this->extent.x;
    // Parks the window half its width beyond the edge of its side, vertically centred: an extent
    // of 0.3 gives x = -0.15 on the left and 1.15 on the right.
    this->PlaceAt(vector2(this->isLeft ? -ex / 2.0f : 1.0f + ex / 2.0f, 0.5f));
}

void
HvAttackOverlay::ShowPoints(int points)
{
    if (this->countDownLabel.isvalid())
    {
        this->countDownLabel->SetText(Decimal(points));
        this->countDownLabel->SetDirty();
    }
}

void
HvAttackOverlay::SetUnit(Game::HvUnit* u)
{
    this->targetPoints = 0;
    this->unit = u;
    // A null unit is let go of, but the label and picture keep what they last showed.
    if (!u)
    {
        return;
    }
    this->ShowPoints(u->GetInt(HvMapUnit::UnitStructurePoints));
    if (Label* icon = Parts::Find<Label>(this->GetCanvas(), "icon"))
    {
        zString name;
        name.Format("textures:gui/icon_%s_%d.dds", u->GetString(HvMapUnit::UnitName).Get(),
                    u->GetInt(HvMapUnit::Owner));
        icon->SetTexture(name);
        icon->SetDirty();
    }
}

// Only prepares the blow; the unit's own points stay as they are until OnFrame or Close writes
// them. With 100 points and a damage of 35 the target is 65. With a damage of 120 the target is 0,
// while GetDamage() still reports 120.
void
HvAttackOverlay::SetAttack(Game::HvUnit* subject, Game::HvUnit* opponent)
{
    this->shownPoints = subject ? subject->GetInt(HvMapUnit::UnitStructurePoints) : 0;
    this->damage = 0;
    if (subject && opponent && HvCommandServices::HasInstance())
    {
        // The opponent goes first, as the one who strikes; the subject takes the damage.
        this->damage = HvCommandServices::Instance()->ComputeAttackDamage(opponent, subject);
    }
    this->targetPoints = this->shownPoints - this->damage;
    if (this->targetPoints < 0)
    {
        this->targetPoints = 0;
    }
    this->countDownDone = false;
    this->stepInterval = FirstStep;
    this->lastStepTime = GameTime();
}

void
HvAttackOverlay::OnFrame()
{
    if (!this->sliding && !this->countDownDone && this->countDownRunning)
    {
        const double now = GameTime();
        if (now - this->lastStepTime > this->stepInterval)
        {
            // The end is noticed one due step after the last change. From 100 to 65 the points go
            // 90, 80, 70, 65, and the fifth due step sets the flag. A blow without damage is done
            // at the first due step.
            if (this->shownPoints <= 0 || this->shownPoints == this->targetPoints)
            {
                this->countDownDone = true;
            }
            else
            {
                this->stepInterval = NextStep;
                // Counts from the current frame, so time lost in a slow frame is not made up by
                // extra steps.
                this->lastStepTime = now;
                this->shownPoints -= PointsPerStep;
                if (this->shownPoints <= 0)
                {
                    this->shownPoints = 0;
                }
                // Stops the last step from overshooting: 70 - 10 = 60 is raised to the target of
                // 65.
                if (this->shownPoints < this->targetPoints)
                {
                    this->shownPoints = this->targetPoints;
                }
                if (this->unit.isvalid())
                {
                    this->unit->SendUpdateHealth(this->shownPoints);
                }
                this->ShowPoints(this->shownPoints);
                if (this->unit.isvalid())
                {
                    this->unit->SetInt(HvMapUnit::UnitStructurePoints, this->shownPoints);
                }
            }
        }
    }
    HvMoveableWindow::OnFrame();
}

void
HvAttackOverlay::Close()
{
    if (!this->IsOpen())
    {
        return;
    }
    // Without a prepared blow, or after a finished count, the flag is already true and closing
    // leaves the unit untouched.
    if (!this->countDownDone)
    {
        this->countDownDone = true;
        if (this->unit.isvalid())
        {
            this->unit->SendUpdateHealth(this->targetPoints);
            this->unit->SetInt(HvMapUnit::UnitStructurePoints, this->targetPoints);
            if (this->targetPoints <= 0 && HvMapServices::HasInstance())
            {
                HvMapServices::Instance()->DestroyEntityOnTile(1, this->unit->GetPosition());
            }
        }
    }
    HvMoveableWindow::Close();
}
} // namespace UI
