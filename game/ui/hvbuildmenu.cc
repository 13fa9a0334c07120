//------------------------------------------------------------------------------
//  hvbuildmenu.cc
//------------------------------------------------------------------------------
#include "game/ui/hvbuildmenu.h"

#include "framework/locale/localeserver.h"
#include "framework/ui/button.h"
#include "framework/ui/canvas.h"
#include "framework/ui/event.h"
#include "framework/ui/server.h"
#include "framework/ui/textbutton.h"
#include "game/managers/map/hvmapmanager.h"
#include "game/managers/map/hvplayerstate.h"
#include "game/services/hvappservices.h"
#include "game/services/hvcommandservices.h"
#include "game/services/hvsessionservices.h"
#include "game/ui/hvwindowparts.h"

// Shows a base's production list four entries at a time and turns a click into a call on
// HvCommandServices. Open binds the elements of the layout, then SetEntries copies the list, notes
// player and money and fills the first page; Open itself fills no slots, so it has to come first.
// Paging events change currentPage and call UpdateSlots, which hands each slot to FillSlot or
// EmptySlot. HandleEvent gives the command before it asks for the close, because Close looks at
// the command state to tell whether a choice was made.
FoundationImplementClass(UI::HvBuildMenu, UI::HvMoveableWindow);

namespace UI
{
HvBuildMenu* HvBuildMenu::Singleton = 0;

namespace
{
// The three tables are read with the same slot index and need SlotsPerPage names each. SlotNames
// serves twice, as element names and as the event names that HandleEvent compares.
const char* const SlotNames[] = { "first", "second", "third", "fourth" };
const char* const IconNames[] = { "iconFirst", "iconSecond", "iconThird", "iconFourth" };
const char* const InfoNames[] = { "infoFirst", "infoSecond", "infoThird", "infoFourth" };

const vector4 White(1.0f, 1.0f, 1.0f, 1.0f);
const vector4 Grey(0.6f, 0.6f, 0.6f, 1.0f);
const vector4 EmptyGrey(0.5f, 0.5f, 0.5f, 1.0f);
/// the picture of a unit the player cannot afford: dimmed like its price
const vector4 Unaffordable(0.35f, 0.35f, 0.35f, 1.0f);

HvCommandServices*
Commands()
{
    return HvCommandServices::HasInstance() ? HvCommandServices::Instance() : 0;
}

int
CurrentPlayer()
{
    return HvSessionServices::HasInstance() ? HvSessionServices::Instance()->GetCurrentPlayer() : 1;
}

/// the player's money from the turn bookkeeping; 0 without one
int
MoneyOf(int player)
{
    // Players other than 1 and 2 have no money here, which keeps such a number away from both
    // lookups below.
    if (player != 1 && player != 2)
    {
        return 0;
    }
    if (Commands())
    {
        if (HvPlayerState* state = Commands()->GetPlayerState(player))
        {
            return state->GetMoney();
        }
    }
    // Reached when there is no command service or when it has no state for this player.
    if (Managers::HvMapManager::HasInstance())
    {
        return Managers::HvMapManager::Instance()->GetPlayer(player).GetMoney();
    }
    return 0;
}

zString
PriceText(int price)
{
    if (Locale::LocaleServer::HasInstance())
    {
        return Locale::LocaleServer::Instance()->GetLocaleTextArgs("money_symbol{0:i}", { price });
    }
    zString s;
    s.Format("%d", price);
    return s;
}

void
ShowEnabled(Element* e, bool on)
{
    if (e)
    {
        e->SetVisible(on);
        e->SetEnabled(on);
    }
}
} // namespace

//------------------------------------------------------------------------------
HvBuildMenu::HvBuildMenu() :
    lastPage(0),
    currentPage(0),
    money(0),
    player(0)
{
    z_assert(0 == Singleton);
    Singleton = this;
    this->draggable = false;
    this->SetResourceName("gui/build_menu");
}

HvBuildMenu::~HvBuildMenu()
{
    z_assert(Singleton);
    Singleton = 0;
}

HvBuildMenu*
HvBuildMenu::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

const char*
HvBuildMenu::SlotName(int i)
{
    return (i >= 0 && i < SlotsPerPage) ? SlotNames[i] : "";
}

void
HvBuildMenu::Open()
{
    if (!this->IsOpen())
    {
        HvMoveableWindow::Open();
        this->SetDraggable(false);
    }
    // From here on the steps also run for a menu that is open already: its elements are bound
    // again and it moves to the mouse.
    Parts::LockCamera(true);
    Canvas* canvas = this->GetCanvas();
    for (int i = 0; i < SlotsPerPage; i++)
    {
        this->slotButtons[i] = Parts::Find<TextButton>(canvas, SlotNames[i]);
        this->slotIcons[i] = Parts::Find<Button>(canvas, IconNames[i]);
        this->infoButtons[i] = Parts::Find<Button>(canvas, InfoNames[i]);
    }
    this->nextButton = Parts::Find<Button>(canvas, "nextBtn");
    this->prevButton = Parts::Find<Button>(canvas, "prevBtn");
    const vector2 mouse = Server::HasInstance() ? Server::Instance()->GetMousePosition() : vector2(0.5f, 0.5f);
    // MoveTo takes the centre, so half the extent is added: with the mouse at 0.3 and an extent of
    // 0.2 the centre goes to 0.4 and the left edge lies at 0.3.
    this->MoveTo(mouse + this->extent * 0.5f);
}

/**
    A choice or "Abort" has moved the command manager on by now; a menu
    closed otherwise (Escape's in-game menu, a dropped match file) leaves it
    as "Abort" does, so the turn can still be ended. Only in the "Game"
    state: a close as the match's world goes finds no base to let go.
*/
void
HvBuildMenu::Close()
{
    Parts::LockCamera(false);
    // Kept before the base class closes the window, since IsOpen cannot tell afterwards. Without
    // it a Close on a closed menu could clear the selection.
    const bool wasOpen = this->IsOpen();
    if (wasOpen)
    {
        HvMoveableWindow::Close();
    }
    if (wasOpen && Commands() && 3 == Commands()->GetCommandState() && HvAppServices::HasInstance() &&
        HvAppServices::Instance()->GetStateName() == "Game")
    {
        Commands()->ClearSelection();
    }
}

void
HvBuildMenu::SetEntries(const Util::Array<Game::HvBuilding::ProductionEntry>& list)
{
    this->entries.Clear();
    for (int i = 0; i < list.Size(); i++)
    {
        this->entries.Append(list[i]);
    }
    // The last page index is the size over four, less one when that divides evenly, as a full page
    // needs no empty one after it. Five entries give 1.25 and page 1, eight give 2.0 and also page
    // 1, and an empty list gives -1, which leaves "nextBtn" disabled.
    const float q = float(this->entries.Size()) / 4.0f;
    this->lastPage = int(q);
    if (q == float(this->lastPage))
    {
        this->lastPage -= 1;
    }
    this->currentPage = 0;
    if (this->nextButton.isvalid())
    {
        this->nextButton->SetEnabled(this->lastPage >= 1);
    }
    if (this->prevButton.isvalid())
    {
        this->prevButton->SetEnabled(false);
    }
    // Has to be set before UpdateSlots, because FillSlot compares with this money. Paging does not
    // read it again, so affordability stays as it is until the next SetEntries.
    this->player = CurrentPlayer();
    this->money = MoneyOf(this->player);
    this->UpdateSlots();
}

void
HvBuildMenu::UpdateSlots()
{
    for (int i = 0; i < SlotsPerPage; i++)
    {
        // On page 1 slot 2 stands for entry 6; with six entries the indexes 6 and 7 are past the
        // end and those slots are emptied.
        const int index = this->currentPage * SlotsPerPage + i;
        if (index >= 0 && index < this->entries.Size())
        {
            this->FillSlot(i, this->entries[index]);
        }
        else
        {
            this->EmptySlot(i);
        }
    }
}

void
HvBuildMenu::FillSlot(int i, const Game::HvBuilding::ProductionEntry& e)
{
    const bool affordable = e.buildCosts <= this->money;
    zString iconName;
    iconName.Format("textures:gui/icon_%s_%d.dds", e.unitName.Get(), this->player);
    const zString price = PriceText(e.buildCosts);
    const zString unitText = Parts::Localized(e.unitName);
    if (TextButton* b = this->slotButtons[i].get_unsafe())
    {
        b->SetText(price);
        b->SetVisible(price.IsValid());
        b->SetEnabled(affordable);
        b->SetTextColor(affordable ? White : Grey, Button::NumVisualStates);
        b->SetEventName(SlotNames[i]);
    }
    if (Button* info = this->infoButtons[i].get_unsafe())
    {
        info->SetTooltipText(Parts::Localized("info") + " " + unitText);
    }
    if (Button* icon = this->slotIcons[i].get_unsafe())
    {
        ShowEnabled(icon, true);
        icon->SetTexture(iconName);
        icon->SetTooltipText(unitText);
        icon->SetColor(affordable ? White : Unaffordable);
        icon->SetTooltipDelay(0.5);
        // The picture shares the event name of the price button, so both lead to the same branch
        // of HandleEvent. Without enough money it stays enabled for its tooltip but has no event
        // name, while the price button is disabled.
        icon->SetEventName(affordable ? SlotNames[i] : "");
        icon->SetDirty();
    }
    ShowEnabled(this->infoButtons[i].get_unsafe(), true);
}

// Texts, texture and event names are wiped as well as hidden, so nothing of the page before is
// left in the slot. With five entries page 1 has three such slots.
void
HvBuildMenu::EmptySlot(int i)
{
    if (TextButton* b = this->slotButtons[i].get_unsafe())
    {
        b->SetText("");
        b->SetEventName("");
        ShowEnabled(b, false);
    }
    if (Button* icon = this->slotIcons[i].get_unsafe())
    {
        icon->SetTexture("");
        icon->SetTooltipText("");
        icon->SetColor(EmptyGrey);
        icon->SetEventName("");
        ShowEnabled(icon, false);
        icon->SetDirty();
    }
    ShowEnabled(this->infoButtons[i].get_unsafe(), false);
}

bool
HvBuildMenu::HandleEvent(Event* e)
{
    const zString& name = e->GetName();
    if (name == "prevBtn")
    {
        Parts::ClickSound();
        // The bound is tested here as well, so an event on the first page leaves currentPage at 0.
        if (this->currentPage > 0)
        {
            this->currentPage -= 1;
        }
        if (this->prevButton.isvalid())
        {
            this->prevButton->SetEnabled(this->currentPage != 0);
        }
        if (this->nextButton.isvalid())
        {
            this->nextButton->SetEnabled(true);
        }
        this->UpdateSlots();
        return true;
    }
    if (name == "nextBtn")
    {
        Parts::ClickSound();
        if (this->currentPage < this->lastPage)
        {
            this->currentPage += 1;
        }
        if (this->nextButton.isvalid())
        {
            this->nextButton->SetEnabled(this->currentPage != this->lastPage);
        }
        if (this->prevButton.isvalid())
        {
            this->prevButton->SetEnabled(true);
        }
        this->UpdateSlots();
        return true;
    }
    if (name == "Abort")
    {
        Parts::ClickSound();
        if (Commands())
        {
            Commands()->ExecuteMenuAction(8);
        }
        this->RequestClose();
        return true;
    }
    for (int i = 0; i < SlotsPerPage; i++)
    {
        const int index = i + this->currentPage * SlotsPerPage;
        const bool filled = index >= 0 && index < this->entries.Size();
        if (name == SlotNames[i])
        {
            // A slot without an entry swallows its event, with no sound and with the menu left
            // open.
            if (!filled)
            {
                return true;
            }
            Parts::ClickSound();
            // The price passed on is the one in the copied list, the same that FillSlot compared
            // with the money.
            const Game::HvBuilding::ProductionEntry& entry = this->entries[index];
            if (Commands())
            {
                Commands()->ProduceSelected(entry.unitLetter, entry.buildCosts);
            }
            this->RequestClose();
            return true;
        }
        if (name == zString("info") + SlotNames[i])
        {
            if (filled && Commands())
            {
                Commands()->ShowUnitTypeInfoOf(this->entries[index].unitName);
            }
            return true;
        }
    }
    return false;
}
} // namespace UI
