//------------------------------------------------------------------------------
//  hvtaskbar.cc
//------------------------------------------------------------------------------
#include "game/ui/hvtaskbar.h"

#include "foundation/core/debug.h"
#include "framework/game/entity.h"
#include "framework/ui/button.h"
#include "framework/ui/event.h"
#include "framework/ui/textlabel.h"
#include "game/managers/gui/hvguimanager.h"
#include "game/managers/input/hvinputmanager.h"
#include "game/messages/hvmessages.h"
#include "game/services/hvcommandservices.h"
#include "game/services/hvmapservices.h"
#include "game/services/hvsessionservices.h"
#include "game/services/hvsoundservices.h"
#include "game/ui/hvhudparts.h"

// Runs the task bar at the bottom of the screen: it turns button events into calls on the command,
// map and GUI services and into camera messages, and shows both players' names, money and whose
// turn it is. Open looks up the controls and keeps them in pointers, which the setters test, so a
// setter called before the first Open changes no control. The remoteWaiting flag is shared by the
// methods that enable buttons: while it is set they keep them disabled, "update_multi" excepted.
// SetRemoteWaitMode changes the flag together with the children of the canvas.
FoundationImplementClass(UI::HvTaskBar, UI::HvMoveableWindow);

namespace UI
{
// Set by the constructor and cleared by the destructor, so it tells that the object exists, not
// that the bar is open.
HvTaskBar* HvTaskBar::Singleton = 0;

namespace
{
// One row of the tooltip table: the element's name in the layout, the locale key of its text, and
// whether the tip gets the 0.5 delay.
struct Tip
{
    const char* element;
    const char* key;
    bool slow;
};

// The end of turn button and its highlight share one text, since SetEndOfTurnHighlight shows one
// in place of the other. A row whose element is not in the layout is skipped by Open.
const Tip Tips[] = {
    { "hide_self", "tooltipHide", false },
    { "toggle_grid", "tooltipToggleGrid", false },
    { "ingame_menu", "tooltipIngameMenu", false },
    { "toggle_overview", "tooltipOverview", false },
    { "toggle_info", "tooltipToggleInfo", false },
    { "toggle_minimap", "tooltipToggleMinimap", false },
    { "nextUnit", "tooltipGoNextUnit", true },
    { "end_of_turn", "tooltipEndOfTurn", true },
    { "end_of_turn_highlight", "tooltipEndOfTurn", true },
    { "camera_left", "tooltip_cam_left", false },
    { "camera_right", "tooltip_cam_right", false },
    { "camera_default", "tooltip_cam_default", false },
};

Managers::HvGuiManager*
Gui()
{
    return Managers::HvGuiManager::HasInstance() ? Managers::HvGuiManager::Instance() : 0;
}

// Drops the message when there is no input manager or no active camera, so callers need not check
// for either.
template <class MSG>
void
SendToCamera(MSG* msg)
{
    Game::Entity* camera =
        Managers::HvInputManager::HasInstance() ? Managers::HvInputManager::Instance()->GetActiveCamera() : 0;
    if (camera)
    {
        camera->SendSync(msg);
    }
}

// Null counts as disabled, so a button that the layout lacks reads as off.
bool
EnabledThroughAncestors(const Element* e)
{
    return e && e->IsEnabled();
}
} // namespace

//------------------------------------------------------------------------------
HvTaskBar::HvTaskBar() :
    remoteWaiting(false)
{
    z_assert(0 == Singleton);
    Singleton = this;
    this->SetResourceName("gui/taskbar");
}

HvTaskBar::~HvTaskBar()
{
    z_assert(Singleton);
    // Closes while the control pointers are still set. Inside a destructor the call runs this
    // class's Close, not an override of a derived class.
    if (this->IsOpen())
    {
        this->Close();
    }
    this->endOfTurnButton = 0;
    this->nextUnitButton = 0;
    this->overviewButton = 0;
    this->bluePlayerButton = 0;
    this->redPlayerButton = 0;
    this->endOfTurnHighlight = 0;
    this->blueText = 0;
    this->redText = 0;
    Singleton = 0;
}

HvTaskBar*
HvTaskBar::Instance()
{
    // Asserts instead of returning null, so the bar must have been constructed before anyone asks
    // for it.
    z_assert(Singleton);
    return Singleton;
}

void
HvTaskBar::Open()
{
    if (this->IsOpen())
    {
        return;
    }
    // The lookups below search the window's elements, so the base Open has to come first.
    HvMoveableWindow::Open();
    this->nextUnitButton = HvParts::Find<Button>(this, "nextUnit");
    this->overviewButton = HvParts::Find<Button>(this, "toggle_overview");
    this->endOfTurnButton = HvParts::Find<Button>(this, "end_of_turn");
    this->endOfTurnHighlight = HvParts::Find<Button>(this, "end_of_turn_highlight");
    if (this->endOfTurnHighlight.isvalid())
    {
        // The highlight starts hidden, so only the normal end of turn button shows until
        // SetEndOfTurnHighlight(true).
        this->endOfTurnHighlight->SetVisible(false);
    }
    for (const Tip& tip : Tips)
    {
        if (Control* c = HvParts::Find<Control>(this, tip.element))
        {
            c->SetTooltipText(HvParts::Localized(tip.key));
            if (tip.slow)
            {
                c->SetTooltipDelay(0.5);
            }
        }
    }
    this->bluePlayerButton = HvParts::Find<Button>(this, "bluePlayer");
    this->redPlayerButton = HvParts::Find<Button>(this, "redPlayer");
    for (Button* b : { this->bluePlayerButton.get_unsafe(), this->redPlayerButton.get_unsafe() })
    {
        if (b)
        {
            b->SetPlayMouseOverSound(false);
        }
    }
    this->blueText = HvParts::Find<TextLabel>(this, "blueTxt");
    this->redText = HvParts::Find<TextLabel>(this, "redTxt");
    this->SetDraggable(false);
    // a fresh layout: the wait of a match that still waits is put on it again
    this->remoteWaiting = false;
    // Runs with the flag cleared, so one player button is enabled according to the turn. If a hold
    // is set, the wait mode below then disables it with the rest.
    this->UpdateCurrentPlayer();
    if (HvCommandServices::HasInstance() && HvCommandServices::Instance()->IsHoldSet())
    {
        this->SetRemoteWaitMode(true);
    }
    if (this->onScreen)
    {
        // With an extent.y of 0.2 the centre goes to y 0.9, so the lower edge meets the bottom of
        // the screen. A bar that is slid away is not moved.
        this->MoveTo(vector2(0.5f, 1.0f - this->extent.y / 2.0f));
    }
}

void
HvTaskBar::Close()
{
    if (this->IsOpen())
    {
        HvMoveableWindow::Close();
    }
}

bool
HvTaskBar::HandleEvent(Event* e)
{
    const zString& name = e->GetName();
    // the camera turns play no click
    if (name == "CameraLeft" || name == "CameraRight")
    {
        const bool left = name == "CameraLeft";
        Ptr<Message::HvRotateCamera> msg = Message::HvRotateCamera::Create();
        msg->angle = left ? -45.0f : 45.0f;
        SendToCamera(msg.get_unsafe());
        // The minimap compass turns along with the camera; this happens even if there was no
        // camera to take the message.
        if (Gui())
        {
            left ? Gui()->RotateMinimapCompassLeft() : Gui()->RotateMinimapCompassRight();
        }
        return true;
    }
    if (name == "CameraDefault")
    {
        Ptr<Message::HvResetCamRotation> msg = Message::HvResetCamRotation::Create();
        SendToCamera(msg.get_unsafe());
        if (Gui())
        {
            Gui()->ResetMinimapCompass();
        }
        return true;
    }
    static const char* const Known[] = { "EndOfTurn", "ToggleMinimap", "ToggleInfo", "ToggleOverview",
                                         "ToggleGameMenu", "ToggleGrid", "NextUnit", "Hide" };
    // The name is checked before anything happens, so an unknown event plays no click and is
    // returned as not handled.
    bool known = false;
    for (const char* k : Known)
    {
        known = known || name == k;
    }
    if (!known)
    {
        return false;
    }
    HvSoundServices::Effect("ok_button");
    if (name == "EndOfTurn")
    {
        if (HvCommandServices::HasInstance())
        {
            HvCommandServices::Instance()->EndTurn();
        }
    }
    else if (name == "ToggleGrid")
    {
        if (HvMapServices::HasInstance())
        {
            HvMapServices::Instance()->ToggleGrid();
        }
    }
    else if (Gui())
    {
        if (name == "ToggleMinimap")
        {
            Gui()->ToggleWindowSlide(11);
        }
        else if (name == "ToggleInfo")
        {
            Gui()->ToggleWindowSlide(12);
        }
        else if (name == "ToggleOverview")
        {
            Gui()->ToggleOverview();
        }
        else if (name == "ToggleGameMenu")
        {
            Gui()->ToggleIngameMenu();
        }
        else if (name == "NextUnit")
        {
            Gui()->SelectNextUnit();
        }
        else
        {
            // Only "Hide" can get here, because the Known list has filtered the names. A name
            // added to that list without a branch of its own would slide this window too.
            Gui()->ToggleWindowSlide(15);
        }
    }
    return true;
}

//------------------------------------------------------------------------------
void
HvTaskBar::DisableMenuButtons(bool disable)
{
    for (const char* name : { "ingame_menu", "toggle_overview" })
    {
        if (Element* e = HvParts::Find<Element>(this, name))
        {
            // The wait wins over the caller: with disable false during a wait, !false && !true is
            // false and the buttons stay off.
            e->SetEnabled(!disable && !this->remoteWaiting);
        }
    }
}

// A request to enable during a wait leaves the button off and is not remembered; it is not applied
// when the wait ends.
void
HvTaskBar::SetEndOfTurnEnabled(bool enabled)
{
    if (this->endOfTurnButton.isvalid())
    {
        this->endOfTurnButton->SetEnabled(enabled && !this->remoteWaiting);
    }
}

void
HvTaskBar::SetNextUnitEnabled(bool enabled)
{
    if (this->nextUnitButton.isvalid())
    {
        this->nextUnitButton->SetEnabled(enabled && !this->remoteWaiting);
    }
}

bool
HvTaskBar::IsEndOfTurnEnabled() const
{
    return EnabledThroughAncestors(this->endOfTurnButton.get_unsafe());
}

bool
HvTaskBar::IsNextUnitEnabled() const
{
    return EnabledThroughAncestors(this->nextUnitButton.get_unsafe());
}

void
HvTaskBar::SetEndOfTurnHighlight(bool on)
{
    // Both buttons must be there, otherwise nothing changes; the normal button is thus not hidden
    // without the highlight to replace it.
    if (!this->endOfTurnButton.isvalid() || !this->endOfTurnHighlight.isvalid())
    {
        return;
    }
    this->endOfTurnButton->SetVisible(!on);
    this->endOfTurnHighlight->SetVisible(on);
    this->endOfTurnHighlight->SetBlinking(on);
}

void
HvTaskBar::SetRemoteWaitMode(bool waiting)
{
    Canvas* canvas = this->GetCanvas();
    // Without a canvas the flag keeps its old value too, so flag and controls do not drift apart.
    if (!canvas)
    {
        return;
    }
    this->remoteWaiting = waiting;
    // Goes over the direct children of the canvas only. "update_multi" keeps its own state, so it
    // can still be used during the wait.
    for (int i = 0; i < canvas->GetNumChildElements(); i++)
    {
        Element* e = canvas->GetChildElement(i);
        if (e->GetName() != "update_multi")
        {
            e->SetEnabled(!waiting);
        }
    }
    if (!waiting)
    {
        // The loop has just enabled both player buttons; this switches off the one whose turn it
        // is not. It must follow the loop and the cleared flag.
        this->UpdateCurrentPlayer();
    }
}

// Index 0 is the blue player and 1 the red one; any other index is ignored. The name has to be
// stored before UpdateMoney, which builds the label from it.
void
HvTaskBar::SetPlayer(int index, const zString& name, int money)
{
    if (index < 0 || index > 1)
    {
        return;
    }
    this->playerNames[index] = name;
    this->UpdateMoney(index, money);
}

void
HvTaskBar::UpdateMoney(int index, int money)
{
    if (index < 0 || index > 1)
    {
        return;
    }
    TextLabel* label = (0 == index ? this->blueText : this->redText).get_unsafe();
    // The label is missing before the first Open. SetPlayer has kept the name by then, but the
    // money is not stored, so it must be passed again once the bar is open.
    if (!label)
    {
        return;
    }
    // the name may come in the system code page; the money text is UTF-8
    label->SetText(HvParts::AsUtf8(this->playerNames[index]) + "\n" +
                   HvParts::LocalizedInt("money_symbol{0:i}", money));
    label->SetDirty();
}

void
HvTaskBar::SetButtonEnabled(const zString& buttonName, bool on)
{
    if (Element* e = HvParts::Find<Element>(this, buttonName.Get()))
    {
        // With on true during a wait, "nextUnit" becomes false && stays off, while "update_multi"
        // follows the caller.
        e->SetEnabled(on && (!this->remoteWaiting || buttonName == "update_multi"));
    }
}

void
HvTaskBar::UpdateCurrentPlayer()
{
    // Players count from 1 here but from 0 in SetPlayer: a current player of 1 is blue, index 0
    // there. With 2, blue is false, so the red button is enabled and the red text white. Without a
    // session the blue player is taken as current.
    const int current = HvSessionServices::HasInstance() ? HvSessionServices::Instance()->GetCurrentPlayer() : 1;
    const bool blue = 1 == current;
    const vector4 white(1.0f, 1.0f, 1.0f, 1.0f);
    // the waiting player's name stays readable on the dark bar
    const vector4 grey(0.75f, 0.75f, 0.75f, 1.0f);
    if (this->bluePlayerButton.isvalid())
    {
        // During a wait both buttons are off, but the text colours below still show whose turn it
        // is.
        this->bluePlayerButton->SetEnabled(blue && !this->remoteWaiting);
    }
    if (this->redPlayerButton.isvalid())
    {
        this->redPlayerButton->SetEnabled(!blue && !this->remoteWaiting);
    }
    if (this->blueText.isvalid())
    {
        this->blueText->SetColor(blue ? white : grey);
        this->blueText->SetDirty();
    }
    if (this->redText.isvalid())
    {
        this->redText->SetColor(blue ? grey : white);
        this->redText->SetDirty();
    }
}
} // namespace UI
