//------------------------------------------------------------------------------
//  hvsmallwindows.cc
//------------------------------------------------------------------------------
#include "game/ui/hvsmallwindows.h"

#include "engine/kernel/zfileserver2.h"
#include "foundation/core/debug.h"
#include "framework/ui/event.h"
#include "framework/ui/label.h"
#include "game/managers/gui/hvguimanager.h"
#include "game/services/hvappservices.h"
#include "game/services/hvsessionservices.h"
#include "game/services/hvsoundservices.h"
#include "game/ui/hvhudparts.h"

// Implements the small notices and panels of a match, which share one life cycle on top of
// HvMoveableWindow. A constructor names the layout, Open runs the base Open before it sets texts
// and position, and Open and Close do nothing when the window is already in the wanted state. The
// timed windows count down in OnFrame by GuiFrameTime and end through RequestClose. Simple
// variants just set the layout and the protected fields that the shared Open and OnFrame read
// later. Button events and slides go to the GUI manager, which may be absent.
FoundationImplementClass(UI::HvRoundCounter, UI::HvMoveableWindow);
FoundationImplementClass(UI::HvThinkingNotice, UI::HvMoveableWindow);
FoundationImplementClass(UI::HvKIThink, UI::HvThinkingNotice);
FoundationImplementClass(UI::HvWaitRemotePlayer, UI::HvThinkingNotice);
FoundationImplementClass(UI::HvTimedNotice, UI::HvMoveableWindow);
FoundationImplementClass(UI::HvLastEvents, UI::HvTimedNotice);
FoundationImplementClass(UI::HvPause, UI::HvTimedNotice);
FoundationImplementClass(UI::HvNextPlayer, UI::HvTimedNotice);
FoundationImplementClass(UI::HvLoadScreen, UI::HvMoveableWindow);
FoundationImplementClass(UI::HvMiniMBox, UI::HvMoveableWindow);
FoundationImplementClass(UI::HvMissionStatement, UI::HvMoveableWindow);

namespace UI
{
namespace
{
// Null when there is no manager; each caller tests the result and skips its action then.
Managers::HvGuiManager*
Gui()
{
    return Managers::HvGuiManager::HasInstance() ? Managers::HvGuiManager::Instance() : 0;
}

/// the share of the screen height a slid-up round counter still shows
const float CounterSliver = 0.018f;
} // namespace

//------------------------------------------------------------------------------
HvRoundCounter::HvRoundCounter() :
    round(0)
{
    this->SetResourceName("gui/counter");
}

HvRoundCounter::~HvRoundCounter()
{
}

void
HvRoundCounter::Open()
{
    if (this->IsOpen())
    {
        return;
    }
    this->SetResourceName("gui/counter");
    this->SetAdaptToAspect(false);
    HvMoveableWindow::Open();
    this->SetDraggable(true);
    this->MoveTo(vector2(0.5f, 0.0f));
    this->SetRound(HvSessionServices::HasInstance() ? HvSessionServices::Instance()->GetNumTurns() : 0);
    HvParts::ReadPlacement("RCPos", "RCShow", this->restPosition, this->onScreen);
    if (this->onScreen)
    {
        // A rest position of exactly (0, 0) counts as no stored place, and the counter goes to the
        // top centre. With an extent.y of 0.1 its centre lies at y 0.05, so its upper edge meets
        // the screen's.
        if (0.0f == this->restPosition.x && 0.0f == this->restPosition.y)
        {
            this->restPosition = vector2(0.5f, this->extent.y / 2.0f);
            this->MoveTo(this->restPosition);
        }
        else
        {
            this->PlaceAt(this->restPosition);
        }
    }
    else
    {
        // Slid up, an extent.y of 0.1 gives y = -0.05 + 0.018 = -0.032, so the lower edge hangs
        // 0.018 into the screen. restPosition still holds the place to return to.
        this->PlaceAt(vector2(0.5f, -this->extent.y / 2.0f + CounterSliver));
    }
}

void
HvRoundCounter::Close()
{
    if (!this->IsOpen())
    {
        return;
    }
    // While the counter is slid up, position is the hidden place, so restPosition is stored
    // instead. The check above keeps a second Close from writing the profile again.
    HvParts::WritePlacement("RCPos", "RCShow", this->onScreen ? this->position : this->restPosition, this->onScreen);
    HvMoveableWindow::Close();
}

bool
HvRoundCounter::HandleEvent(Event* e)
{
    // Any other event is reported as not handled, and plays no sound.
    if (e->GetName() != "Hide")
    {
        return false;
    }
    HvSoundServices::Effect("ok_button");
    if (Gui())
    {
        Gui()->ToggleWindowSlide(28);
    }
    return true;
}

void
HvRoundCounter::SetRound(int r)
{
    this->round = r;
    HvParts::SetText(this, "text", zString::FromInt(r));
}

//------------------------------------------------------------------------------
HvThinkingNotice::HvThinkingNotice() :
    textKey("ki_think"),
    fixedPicture(false),
    timer(0.0),
    picture(2)
{
    this->SetResourceName("gui/ki_thinking");
}

HvThinkingNotice::~HvThinkingNotice()
{
}

void
HvThinkingNotice::Open()
{
    if (this->IsOpen())
    {
        return;
    }
    HvMoveableWindow::Open();
    this->SetDraggable(false);
    this->MoveTo(vector2(0.5f, 0.5f));
    // The key is read at opening, not in the constructor, so a derived constructor can still
    // replace it.
    this->SetText(HvParts::Localized(this->textKey));
    // the next step shows think0 (the waiting window stays on think2)
    this->picture = 2;
}

void
HvThinkingNotice::Close()
{
    if (this->IsOpen())
    {
        HvMoveableWindow::Close();
    }
}

void
HvThinkingNotice::OnFrame()
{
    // The timer starts at 0, so the first frame with elapsed time sets a picture at once. Each
    // step restarts it at 0.3 and drops the overshoot, so even a long frame advances by one
    // picture only.
    this->timer -= GuiFrameTime();
    if (this->timer < 0.0)
    {
        this->timer = 0.3;
        // From 2 the animated notice goes to (2 + 1) % 3 = 0, then to 1 and 2 and round again.
        this->picture = this->fixedPicture ? 2 : (this->picture + 1) % 3;
        this->pictureTexture.Format("textures:characters/think%d.dds", this->picture);
        HvParts::SetTexture(this, "pic", this->pictureTexture);
    }
    HvMoveableWindow::OnFrame();
}

void
HvThinkingNotice::SetText(const zString& text)
{
    HvParts::SetText(this, "text", text);
}

HvKIThink::HvKIThink()
{
    this->SetResourceName("gui/ki_thinking");
    this->textKey = "ki_think";
}

HvWaitRemotePlayer::HvWaitRemotePlayer()
{
    this->SetResourceName("gui/wait_remote");
    this->textKey = "wait_remote";
    this->fixedPicture = true;
}

//------------------------------------------------------------------------------
HvTimedNotice::HvTimedNotice() :
    lifeTime(0.0),
    textKey(0),
    timer(0.0)
{
}

HvTimedNotice::~HvTimedNotice()
{
}

void
HvTimedNotice::Open()
{
    if (this->IsOpen())
    {
        return;
    }
    HvMoveableWindow::Open();
    this->SetDraggable(false);
    this->MoveTo(vector2(0.5f, 0.5f));
    // A null key leaves the text alone, for the layout or for a derived Open that builds its own,
    // as HvNextPlayer does.
    if (this->textKey)
    {
        HvParts::SetText(this, "text", HvParts::Localized(this->textKey));
    }
    // The countdown restarts with each real opening; a call on an open notice has returned above
    // and leaves the running time as it is.
    this->timer = this->lifeTime;
}

void
HvTimedNotice::Close()
{
    if (this->IsOpen())
    {
        HvMoveableWindow::Close();
    }
}

void
HvTimedNotice::OnFrame()
{
    // A lifeTime of 0 switches the countdown off, so such a notice stays until something else
    // closes it.
    if (this->lifeTime > 0.0 && this->IsOpen())
    {
        this->timer -= GuiFrameTime();
        if (this->timer < 0.0)
        {
            // The timer is not reset here and stays below zero, so this branch runs again next
            // frame if the window is still open. An OnTimeUp override must bear repeated calls.
            this->RequestClose();
            this->OnTimeUp();
        }
    }
    HvMoveableWindow::OnFrame();
}

HvLastEvents::HvLastEvents()
{
    this->SetResourceName("gui/last_turn_events");
    this->textKey = "wasgeschah";
    this->lifeTime = 2.5;
}

// Sets neither lifeTime nor textKey, so it has no countdown and Open leaves its text untouched.
HvPause::HvPause()
{
    this->SetResourceName("gui/pause");
}

HvNextPlayer::HvNextPlayer()
{
    this->SetResourceName("gui/nextplayer_dlg");
    this->lifeTime = 2.0;
}

HvNextPlayer::~HvNextPlayer()
{
}

// Builds the path only and does not look for the file: "Anna" gives
// "textures:characters/anna1.dds", "Mrs. Howitzer" gives "textures:characters/msh1.dds".
zString
HvNextPlayer::PortraitFor(const zString& playerName)
{
    zString p = playerName == "Mrs. Howitzer" ? zString("msh") : playerName;
    p.ToLower();
    return zString("textures:characters/") + p + "1.dds";
}

// Uses the name as it is at opening, so SetPlayerName must come first; a name set later shows at
// the next opening.
void
HvNextPlayer::Open()
{
    if (this->IsOpen())
    {
        return;
    }
    HvTimedNotice::Open();
    HvParts::SetText(this, "text", HvParts::LocalizedString("player_move{0:s}", HvParts::AsUtf8(this->playerName)));
    // a name is outside input (match files): it only ever picks an existing picture
    const zString wanted = PortraitFor(this->playerName);
    // A slash, two dots or a colon could lead the path out of the characters folder. Such a name
    // gets the silhouette without a file lookup; any other name gets it when its picture file does
    // not exist.
    const bool safe = this->playerName.FindStringIndex("/", 0) < 0 && this->playerName.FindStringIndex("..", 0) < 0
                      && this->playerName.FindStringIndex(":", 0) < 0;
    this->portrait = (safe && zFileServer2::Instance()->FileExists(wanted)) ? wanted
                                                                          : zString("textures:characters/silhouette.dds");
    HvParts::SetTexture(this, "pic", this->portrait);
}

// Reached from the countdown only, so a Close from elsewhere does not report to the manager here.
void
HvNextPlayer::OnTimeUp()
{
    if (Gui())
    {
        Gui()->OnNextPlayerClosed();
    }
}

//------------------------------------------------------------------------------
HvLoadScreen* HvLoadScreen::Singleton = 0;

HvLoadScreen::HvLoadScreen()
{
    // The pointer follows the life of the object, not of the open window: HasInstance stays true
    // after Close until the destructor has run.
    z_assert(0 == Singleton);
    Singleton = this;
    this->SetResourceName("gui/load_screen");
}

HvLoadScreen::~HvLoadScreen()
{
    z_assert(Singleton);
    Singleton = 0;
}

void
HvLoadScreen::Open()
{
    if (this->IsOpen())
    {
        return;
    }
    HvMoveableWindow::Open();
    if (HvAppServices::HasInstance())
    {
        // Close does not set the phase back.
        HvAppServices::Instance()->SetGamePhase(1);
    }
    this->SetDraggable(false);
    HvParts::SetText(this, "loadingText", HvParts::Localized("loading"));
}

void
HvLoadScreen::Close()
{
    if (this->IsOpen())
    {
        HvMoveableWindow::Close();
    }
}

//------------------------------------------------------------------------------
HvMiniMBox::HvMiniMBox() :
    timer(0.0),
    showing(false)
{
    this->SetResourceName("gui/minimbox");
}

HvMiniMBox::~HvMiniMBox()
{
}

void
HvMiniMBox::Open()
{
    if (this->IsOpen())
    {
        return;
    }
    HvMoveableWindow::Open();
    this->SetDraggable(false);
    // With an extent.x of 0.3 the centre goes to 1.15, which puts the left edge at 1.0, on the
    // right edge of the screen. Opening does not start the slide in.
    this->PlaceAt(vector2(1.0f + this->extent.x / 2.0f, 0.85f));
    this->timer = 2.0;
    this->showing = true;
}

void
HvMiniMBox::Close()
{
    if (this->IsOpen())
    {
        HvMoveableWindow::Close();
    }
}

void
HvMiniMBox::OnFrame()
{
    this->timer -= GuiFrameTime();
    // The showing flag lets the hide request go out once per opening; afterwards the timer may
    // fall below zero again without effect.
    if (this->timer < 0.0 && this->showing)
    {
        if (Gui())
        {
            Gui()->HideMiniMessageBox();
        }
        this->showing = false;
        this->timer = 0.0;
    }
    HvMoveableWindow::OnFrame();
    // Both flags are needed, as sliding is also false while the box rests on screen. Without a GUI
    // manager no slide out is requested, so the box can close in the very frame its time runs out.
    if (!this->sliding && !this->showing)
    {
        this->RequestClose();
    }
}

void
HvMiniMBox::SetText(const zString& text)
{
    HvParts::SetText(this, "miniBox", text);
}

//------------------------------------------------------------------------------
HvMissionStatement::HvMissionStatement()
{
    this->SetResourceName("gui/mission_statement");
}

HvMissionStatement::~HvMissionStatement()
{
}

void
HvMissionStatement::Open()
{
    if (this->IsOpen())
    {
        return;
    }
    HvMoveableWindow::Open();
    this->SetDraggable(false);
    this->MoveTo(vector2(0.5f, 0.5f));
}

void
HvMissionStatement::Close()
{
    if (this->IsOpen())
    {
        HvMoveableWindow::Close();
    }
}

bool
HvMissionStatement::HandleEvent(Event* e)
{
    if (e->GetName() != "Ok")
    {
        return false;
    }
    HvSoundServices::Effect("ui_confirmation");
    // The closing is left to the GUI manager; without one the event still counts as handled, but
    // the window stays open.
    if (Gui())
    {
        Gui()->CloseBriefing();
    }
    return true;
}

void
HvMissionStatement::SetText(const zString& text)
{
    HvParts::SetText(this, "text", text);
}

} // namespace UI
