//------------------------------------------------------------------------------
//  hvfreeplaymenu.cc
//------------------------------------------------------------------------------
#include "game/ui/menu/hvfreeplaymenu.h"

#include "foundation/core/debug.h"
#include "framework/ui/checkbutton.h"
#include "framework/ui/checkbuttongroup.h"
#include "framework/ui/event.h"
#include "framework/ui/label.h"
#include "framework/ui/list.h"
#include "framework/ui/textlabel.h"
#include "game/application/hvsettings.h"
#include "game/gamekernel/hvclientsetup.h"
#include "game/managers/campaign/hvfreeplaymanager.h"
#include "game/managers/campaign/hvmetahost.h"
#include "game/managers/gui/hvguimanager.h"
#include "game/services/hvappservices.h"
#include "game/services/hvmanagerservices.h"
#include "game/services/hvsoundservices.h"
#include "game/ui/menu/hvextoptions.h"
#include "game/ui/menu/hvfreeplaysetup.h"
#include "game/ui/menu/hvmenuutil.h"

// Lets the player pick a map and a game mode or the network tab, and starts or continues a
// free-play match. Open resets the manager's settings, builds the map entries and their list
// items, applies the default mode, and then restores a map and mode kept from a start. Tabs and
// mode buttons feed ApplySelectedMode, which writes client types and names into HvFreeplayManager.
// Start and Continue first ask a question, and its answer handler launches the match.
// selectedIndex is an index into both the list and mapEntries, so the two must stay in the same
// order.
FoundationImplementClass(UI::HvFreePlayMenu, UI::HvMenuWindow);

namespace UI
{
namespace
{
using MenuUtil::ToAnsi;
using MenuUtil::SetVisible;
using MenuUtil::SetEnabled;

/// the free-play settings; null in a program without free play
Managers::HvFreeplayManager*
Free()
{
    return Managers::HvFreeplayManager::HasInstance() ? Managers::HvFreeplayManager::Instance() : 0;
}

/// texts of the map files and tables come in either code page
zString
ToDisplay(const zString& text)
{
    // UTF-8 text survives the trip to ANSI and back and is returned as it came. Text that does not
    // is taken as ANSI and converted: the single byte FC for "ü" comes back different and becomes
    // C3 BC, while C3 BC comes back equal.
    zString probe = text;
    probe.UTF8toANSI();
    probe.ANSItoUTF8();
    if (probe == text)
    {
        return text;
    }
    zString s = text;
    s.ANSItoUTF8();
    return s;
}

zString
ProfileName()
{
    return MetaHost()->GetProfileName();
}

/// a computer seat keeps the opponent program chosen in the extended options
int
ComputerType(const zString& program)
{
    return HvFreePlaySetup::HasProgram(program) ? HvClientSetup::ExternalProgram : HvClientSetup::Computer;
}

} // namespace

//------------------------------------------------------------------------------
HvFreePlayMenu::HvFreePlayMenu() :
    noPictureTexture("textures:gui/nopic.dds"),
    selectedIndex(-1),
    multiplayerTab(false),
    startQuestion(-1),
    continueQuestion(-1)
{
    this->SetResourceName("gui/freeplayscreen");
    this->SetPausesWorld(true);
    this->SetDropsUnknownEvents(true);
    for (const char* name : { "Continue", "Start", "Exit", "ExtOptions", "Player2" })
    {
        this->AddLocalizedButton(name);
    }
    this->OnEvent("Continue", &HvFreePlayMenu::OnContinue);
    this->OnEvent("StartGame", &HvFreePlayMenu::OnStartGame);
    this->OnEvent("Exit", &HvFreePlayMenu::OnExit);
    this->OnEvent("ExtOptions", &HvFreePlayMenu::OnExtOptions);
    this->OnEvent("Player2", &HvFreePlayMenu::OnLocalTab);
    this->OnEvent("Multiplayer", &HvFreePlayMenu::OnMultiplayerTab);
    this->OnEvent("Select", &HvFreePlayMenu::OnSelectMode);
    this->OnEvent("UI_LITEM_SEL", &HvFreePlayMenu::OnListSelection);
    // Each id ties a question to its handler: AskText with startQuestion ends in OnStartAnswer,
    // with continueQuestion in OnContinueAnswer.
    this->startQuestion = this->AddQuestion(&HvFreePlayMenu::OnStartAnswer);
    this->continueQuestion = this->AddQuestion(&HvFreePlayMenu::OnContinueAnswer);
}

HvFreePlayMenu::~HvFreePlayMenu()
{
    if (this->IsOpen())
    {
        this->Close();
    }
}

bool
HvFreePlayMenu::IsDropPending()
{
    return HvCommunicationServices::HasInstance() && HvCommunicationServices::Instance()->IsDropPending();
}

zString
HvFreePlayMenu::DescriptionText(const zString& prefix, const zString& description, bool smallScreen)
{
    // The small screen puts the prefix and the description on neighbouring lines, "A:" above "B";
    // otherwise a blank line separates them.
    zString text = prefix;
    text.Append(smallScreen ? ":\n" : "\n\n");
    text.Append(description);
    return text;
}

//------------------------------------------------------------------------------
void
HvFreePlayMenu::Open()
{
    if (this->IsOpen())
    {
        return;
    }
    HvMenuWindow::Open();
    // The order matters: the reset comes before SetupControls writes the rule set folder and the
    // default mode, which it could otherwise undo, and RestoreChoices comes last to replace that
    // default with the kept choices.
    if (Free())
    {
        Free()->ResetSettings();
    }
    this->SetupControls();
    this->RestoreChoices();
}

void
HvFreePlayMenu::Close()
{
    this->ReleaseControls();
    HvMenuWindow::Close();
}

void
HvFreePlayMenu::SetupControls()
{
    this->playerHeadline = this->Find<TextLabel>("PlayerHeadline");
    if (this->playerHeadline.isvalid())
    {
        this->playerHeadline->SetText(Text("localGame"));
    }
    const char* const labels[3] = { "TextLabel1", "TextLabel2", "TextLabel3" };
    const char* const keys[3] = { "hotSeat", "playerKi", "KIagainstKI" };
    this->modeLabels.Clear();
    // Only labels that exist are appended, so an index equals a mode number only while all three
    // were found. SetupModeButtons therefore checks the count before it uses the third.
    for (int i = 0; i < 3; i++)
    {
        if (TextLabel* label = this->Find<TextLabel>(labels[i]))
        {
            label->SetText(Text(keys[i]));
            this->modeLabels.Append(label);
        }
    }
    this->modeButtons = this->Find<CheckButtonGroup>("CheckButtonGroup");
    this->localTabButton = this->FindElement("Player2");
    this->multiplayerTabButton = this->FindElement("Multiplayer");
    this->mapItemTemplate = this->FindElement("DummyMapElement");
    this->mapList = this->Find<List>("MapList");
    if (this->mapList.isvalid())
    {
        const vector4 margins = this->mapList->GetMargins();
        if (margins.x != 0.0f || margins.y != 0.0f || margins.z != 0.01f || margins.w != 0.01f)
        {
            this->mapList->SetMargins(0.0f, 0.0f, 0.01f, 0.01f);
            this->mapList->MarkLayoutDirty(0);
        }
    }
    this->noPictureTexture = "textures:gui/nopic.dds";
    this->continueButton = this->FindElement("Continue");
    this->startButton = this->FindElement("Start");
    if (!Free())
    {
        return;
    }

    zString set;
    // Each opening starts from the profile's stock rule set; the extended options recognise its
    // last path piece "set0" as the default.
    set.Format("user:Halvane/profiles/%s/export/data/tables/db/set0/", ProfileName().Get());
    Free()->SetRuleSetFolder(set);

    // While a drop is pending the map list stays empty, GetSelectedEntry returns null and Start
    // reports that there is no valid map.
    if (IsDropPending())
    {
        return;
    }
    // The steps build on each other: the entries come from the refreshed map list, the list items
    // from the entries, and the headline from the active tab set before it.
    Free()->RefreshMapList();
    this->BuildMapEntries();
    this->BuildListItems();
    this->UpdateContinueButton(0);
    this->ApplyDefaultMode();
    this->UpdateHeadline();
}

void
HvFreePlayMenu::BuildMapEntries()
{
    Managers::HvFreeplayManager* free = Free();
    const Util::Array<zString> names = free->GetMapNames();
    const Util::Array<zString> pictures = free->GetMapPictures();
    const HvSettings* settings = HvSettings::Instance();
    const bool smallScreen = 800 == settings->screenWidth && 600 == settings->screenHeight;
    this->mapEntries.Clear();
    for (int i = 0; i < names.Size(); i++)
    {
        MapEntry entry;
        entry.mapName = names[i];
        // A picture belongs to a map if its file name without extension equals the map name, so
        // "isle.dds" goes with "isle". The first match wins; without one picturePath stays empty
        // and BuildListItems shows the placeholder picture.
        for (int p = 0; p < pictures.Size(); p++)
        {
            zString base = pictures[p].ExtractFileName();
            base.StripExtension();
            if (base == names[i])
            {
                entry.picturePath = pictures[p];
                break;
            }
        }
        const zString prefix = Text(free->IsCustomMap(names[i]) ? "customizedMap" : "notCustomizedMap");
        entry.descriptionText = DescriptionText(prefix, ToDisplay(free->GetMenuDescription(names[i])), smallScreen);
        this->mapEntries.Append(entry);
    }
}

void
HvFreePlayMenu::BuildListItems()
{
    this->listItems.Clear();
    if (!this->mapList.isvalid() || !this->mapItemTemplate.isvalid())
    {
        return;
    }
    this->mapList->RemoveAllItems();
    for (int i = 0; i < this->mapEntries.Size(); i++)
    {
        const MapEntry& entry = this->mapEntries[i];
        Element* clone = this->mapItemTemplate->Clone(zString(), 0);
        if (!clone)
        {
            continue;
        }
        MapListItem item;
        item.itemElement = clone;
        // FindIn searches inside this clone, because every clone has child elements of the same
        // names.
        item.descriptionLabel = this->FindIn<TextLabel>(clone, "MapDescription");
        item.nameLabel = this->FindIn<TextLabel>(clone, "MapName");
        item.pictureLabel = this->FindIn<Label>(clone, "MapPicture");
        item.selectionButton = this->FindIn<CheckButton>(clone, "SelectionButton");
        if (item.descriptionLabel.isvalid())
        {
            item.descriptionLabel->SetWordBreak(true);
            item.descriptionLabel->SetText(entry.descriptionText);
        }
        if (item.nameLabel.isvalid())
        {
            item.nameLabel->SetText(ToDisplay(entry.mapName));
        }
        if (item.pictureLabel.isvalid())
        {
            item.pictureLabel->SetTexture(entry.picturePath.IsValid() ? entry.picturePath : this->noPictureTexture);
        }
        if (item.selectionButton.isvalid())
        {
            item.selectionButton->SetChecked(0 == i);
        }
        clone->SetVisible(true);
        this->listItems.Append(item);
        this->mapList->AddItem(clone);
    }
    // the template itself is no map
    this->mapItemTemplate->SetVisible(false);
    if (this->mapList->GetNumItems() > 0)
    {
        // the list's selection event selects the first map
        this->selectedIndex = -1;
        // The index was set to -1 because an old 0 would make OnListSelection take this for a
        // second click on the same map and clear the mark.
        this->mapList->SelectItem(0);
    }
}

//------------------------------------------------------------------------------
void
HvFreePlayMenu::ApplyDefaultMode()
{
    // Mode 1 is a person against the computer, so the types are 1 and 3. Tab and button are set
    // even without a free-play manager.
    this->activeTab = this->localTabButton;
    if (this->modeButtons.isvalid())
    {
        this->modeButtons->SetCheckedIndex(1);
    }
    Managers::HvFreeplayManager* free = Free();
    if (!free)
    {
        return;
    }
    free->SetPlayer1Name(ProfileName());
    free->SetPlayer2Name(ToAnsi(Text("KI")));
    free->SetPlayer1Type(1);
    free->SetPlayer2Type(3);
}

void
HvFreePlayMenu::SetupModeButtons()
{
    // Returns the local tab to its starting state. With other than three check buttons it changes
    // nothing, which also guards the access to button 2.
    if (!this->modeButtons.isvalid() || 3 != this->modeButtons->GetCheckButtons().Size())
    {
        return;
    }
    const char* const keys[3] = { "hotSeat", "playerKi", "KIagainstKI" };
    for (int i = 0; i < this->modeLabels.Size() && i < 3; i++)
    {
        this->modeLabels[i]->SetText(Text(keys[i]));
    }
    if (this->modeLabels.Size() == 3)
    {
        this->modeLabels[2]->SetVisible(true);
    }
    this->modeButtons->GetCheckButtons()[2]->SetVisible(true);
    this->modeButtons->SetCheckedIndex(1);
    Managers::HvFreeplayManager* free = Free();
    if (!free)
    {
        return;
    }
    // The swapped start and both opponent programs are dropped, so what the extended options chose
    // for them does not outlast a click on the local tab.
    free->SetComputerStarts(false);
    free->SetPlayer1Type(1);
    free->SetPlayer2Type(3);
    free->SetPlayer1Name(ProfileName());
    free->SetPlayer2Name(ToAnsi(Text("KI")));
    free->SetPlayer1Program(zString());
    free->SetPlayer2Program(zString());
}

void
HvFreePlayMenu::ApplySelectedMode()
{
    // Translates tab and mode into client types and names. A local mode writes the names anew each
    // time, so one typed in the extended options lasts only until a mode is applied again, be it
    // by a click or by a declined question.
    Managers::HvFreeplayManager* free = Free();
    if (!this->activeTab.isvalid() || !free)
    {
        return;
    }
    if (this->activeTab != this->localTabButton)
    {
        free->SetPlayer1Type(1);
        free->SetPlayer2Type(2);
        return;
    }
    const int index = this->modeButtons.isvalid() ? this->modeButtons->GetCheckedIndex() : -1;
    switch (index)
    {
        case 0:
            free->SetPlayer1Type(1);
            free->SetPlayer2Type(1);
            free->SetPlayer1Name(ProfileName());
            free->SetPlayer2Name(ToAnsi(Text("defaultNamePlayer2")));
            break;
        case 1:
            free->SetPlayer1Type(1);
            // The type must be written before the name, because ComputerName is given the type
            // read back from the manager.
            free->SetPlayer2Type(ComputerType(free->GetPlayer2Program()));
            free->SetPlayer1Name(ProfileName());
            free->SetPlayer2Name(HvFreePlaySetup::ComputerName(free->GetPlayer2Type(), free->GetPlayer2Program(), "KI"));
            break;
        case 2:
            free->SetPlayer1Type(ComputerType(free->GetPlayer1Program()));
            free->SetPlayer2Type(ComputerType(free->GetPlayer2Program()));
            free->SetPlayer1Name(HvFreePlaySetup::ComputerName(free->GetPlayer1Type(), free->GetPlayer1Program(), "ki1"));
            free->SetPlayer2Name(HvFreePlaySetup::ComputerName(free->GetPlayer2Type(), free->GetPlayer2Program(), "ki2"));
            break;
        default:
            // no mode checked: the settings stay
            break;
    }
}

void
HvFreePlayMenu::UpdateHeadline()
{
    if (this->playerHeadline.isvalid())
    {
        this->playerHeadline->SetText(Text(this->activeTab == this->localTabButton ? "localGame" : "multiplayer"));
    }
}

void
HvFreePlayMenu::UpdateContinueButton(int index)
{
    if (index < 0 || index >= this->mapEntries.Size())
    {
        return;
    }
    SetEnabled(this->continueButton.get_unsafe(), HvFreePlaySetup::HasSavedGame(this->mapEntries[index].mapName));
    // This also makes the local tab active, so it must not run while the network tab is chosen;
    // OnListSelection tests multiplayerTab for that reason.
    this->activeTab = this->localTabButton;
}

void
HvFreePlayMenu::ShowModeControls(bool on)
{
    for (int i = 0; i < this->modeLabels.Size(); i++)
    {
        this->modeLabels[i]->SetVisible(on);
    }
    if (this->modeButtons.isvalid())
    {
        const Util::Array<Ptr<CheckButton>>& buttons = this->modeButtons->GetCheckButtons();
        for (int i = 0; i < buttons.Size(); i++)
        {
            buttons[i]->SetVisible(on);
        }
    }
}

//------------------------------------------------------------------------------
const HvFreePlayMenu::MapEntry*
HvFreePlayMenu::GetSelectedEntry() const
{
    // The pointer leads into mapEntries and holds only until that array is rebuilt or cleared, as
    // Close does. Null means that no listed map is selected.
    if (this->mapEntries.IsEmpty() || this->selectedIndex < 0 || this->selectedIndex >= this->mapEntries.Size())
    {
        return 0;
    }
    return &this->mapEntries[this->selectedIndex];
}

void
HvFreePlayMenu::ConfirmStart(bool start)
{
    // With true it asks whether to start the selected map. With false it does something only on
    // the network tab, where it asks for a map and sets the default names.
    if (start)
    {
        const MapEntry* entry = this->GetSelectedEntry();
        if (!entry || entry->mapName.IsEmpty())
        {
            Notify("noValidMap");
            return;
        }
        this->AskText(this->startQuestion, HvFreePlaySetup::StartQuestion(entry->mapName), true);
        return;
    }
    if (this->activeTab.isvalid() && this->activeTab == this->multiplayerTabButton && Free())
    {
        Notify("infoText_chooseMapNew");
        Free()->SetPlayer1Name(ProfileName());
        Free()->SetPlayer2Name(ToAnsi(Text("defaultNamePlayer2")));
    }
}

void
HvFreePlayMenu::AskContinueSavedGame()
{
    const MapEntry* entry = this->GetSelectedEntry();
    if (!entry || !Free())
    {
        return;
    }
    MetaHost()->ClearSetupsAndTurns();
    zString error;
    // The file is read before the question, so an unreadable game is reported without asking. The
    // detailed error goes to the host's output and the player sees a short notice.
    if (!HvFreePlaySetup::ReadSavedMatchSettings(HvFreePlaySetup::SavedGamePath(entry->mapName), error))
    {
        MetaHost()->Print(error);
        Notify("savedGameUnreadable");
        return;
    }
    zString question = HvFreePlaySetup::ContinueQuestion();
    this->AskText(this->continueQuestion, question, true);
}

void
HvFreePlayMenu::StartMatch()
{
    const MapEntry* entry = this->GetSelectedEntry();
    if (!entry || !Free())
    {
        return;
    }
    ClickSound();
    // A copy, because the entry lives in mapEntries, which is cleared when the screen closes.
    const zString map = entry->mapName;
    // Kept before the start, so that both a failed start and the return after the match find the
    // map and mode.
    this->KeepChoices();
    if (HvAppServices::HasInstance())
    {
        // after the match the menus come back here
        HvAppServices::Instance()->SetMainScreenWindow(FreePlayScreen);
    }
    if (!Free()->StartMap(map, IsDropPending(), false))
    {
        // The screen is brought back before the notice is shown. The manager's own error text is
        // preferred, and a general one stands in when it is empty.
        this->ComeBack();
        if (Free()->GetStartError().IsValid())
        {
            NotifyText(Free()->GetStartError());
        }
        else
        {
            Notify("errorLoadingMap");
        }
    }
}

void
HvFreePlayMenu::ContinueSavedGame()
{
    const MapEntry* entry = this->GetSelectedEntry();
    if (!entry || !Free())
    {
        return;
    }
    MetaHost()->ClearSetupsAndTurns();
    const zString map = entry->mapName;
    this->KeepChoices();
    if (HvAppServices::HasInstance())
    {
        HvAppServices::Instance()->SetMainScreenWindow(FreePlayScreen);
    }
    if (!Free()->ContinueMatch(map, HvFreePlaySetup::SavedGamePath(map), false))
    {
        this->ComeBack();
        Notify("savedGameUnreadable");
    }
}

/**
    The answer's OK asked the screen to close at its next frame; a start
    that did not happen keeps the player here, so the screen closes now
    and opens again with his map and mode.
*/
void
HvFreePlayMenu::ComeBack()
{
    // The choices are read before Close, which releases modeButtons; afterwards the mode would be
    // kept as -1. Close must be finished before ShowScreen, since Open does nothing on a window
    // that is still open.
    this->KeepChoices();
    if (this->IsOpen() && this->IsCloseRequested())
    {
        this->Close();
    }
    ShowScreen(FreePlayScreen);
}

void
HvFreePlayMenu::KeepChoices()
{
    // -1 stands for nothing to restore. The network tab gives mode -1, so the reopened screen
    // stays at the default mode there.
    this->returnMap = this->selectedIndex;
    this->returnMode = !this->multiplayerTab && this->modeButtons.isvalid() ? this->modeButtons->GetCheckedIndex() : -1;
}

/**
    A start that did not happen (the answer's OK closed the screen, or the
    match was refused as it began) brings the player back to his map and
    mode; so does the end of the match. The network tab is not chosen
    again: choosing it asks for a map afresh.
*/
void
HvFreePlayMenu::RestoreChoices()
{
    // Both values are taken and reset at once, so they serve one opening; a later ordinary one
    // starts with the first map and mode 1.
    const int map = this->returnMap;
    const int mode = this->returnMode;
    this->returnMap = -1;
    this->returnMode = -1;
    if (!this->IsOpen())
    {
        return;
    }
    if (this->mapList.isvalid() && map >= 0 && map < this->mapList->GetNumItems())
    {
        this->mapList->SelectItem(map);
        // OnListSelection only clears marks, so the restored item's mark is set here.
        this->SetSelectionMark(this->mapList->GetItem(map), true);
    }
    if (mode >= 0 && this->modeButtons.isvalid())
    {
        this->modeButtons->SetCheckedIndex(mode);
        // Setting the button alone would leave the manager at the default types and names; this
        // writes those of the restored mode.
        this->ApplySelectedMode();
    }
}

void
HvFreePlayMenu::SetSelectionMark(Element* item, bool on)
{
    for (int i = 0; i < this->listItems.Size(); i++)
    {
        if (this->listItems[i].itemElement.get_unsafe() == item && this->listItems[i].selectionButton.isvalid())
        {
            this->listItems[i].selectionButton->SetChecked(on);
        }
    }
}

void
HvFreePlayMenu::ReleaseControls()
{
    // The list lets go of its items before the references are dropped. multiplayerTab returns to
    // false, so the next opening begins on the local tab.
    if (this->mapList.isvalid())
    {
        this->mapList->RemoveAllItems();
    }
    this->mapList = 0;
    this->listItems.Clear();
    this->modeLabels.Clear();
    this->mapEntries.Clear();
    this->playerHeadline = 0;
    this->localTabButton = 0;
    this->multiplayerTabButton = 0;
    this->activeTab = 0;
    this->continueButton = 0;
    this->startButton = 0;
    this->modeButtons = 0;
    this->mapItemTemplate = 0;
    this->multiplayerTab = false;
}

//------------------------------------------------------------------------------
void
HvFreePlayMenu::OnContinue(Event*)
{
    ClickSound();
    if (!IsDropPending())
    {
        this->AskContinueSavedGame();
    }
}

void
HvFreePlayMenu::OnStartGame(Event*)
{
    ClickSound();
    this->ConfirmStart(true);
}

void
HvFreePlayMenu::OnExit(Event*)
{
    ClickSound();
    if (!IsDropPending())
    {
        ShowScreen(PlayerScreen);
    }
    // The settings are reset even when a pending drop keeps the screen from changing.
    if (Free())
    {
        Free()->ResetSettings();
    }
}

void
HvFreePlayMenu::OnExtOptions(Event*)
{
    ClickSound();
    // One instance is allowed at a time, and that window uses the free-play manager without a
    // test, so both are checked first.
    if (HvExtOptions::HasInstance() || !Free())
    {
        return;
    }
    // the UI server keeps the window while it is open
    Ptr<HvExtOptions> options = HvExtOptions::Create();
    options->Open();
}

// Order matters here: activeTab must be set before ApplySelectedMode compares it, and
// SetupModeButtons must clear the programs before the types are derived from them. The Continue
// button starts disabled and is enabled only by the last call, if the selected map has a saved
// game.
void
HvFreePlayMenu::OnLocalTab(Event* e)
{
    ClickSound();
    this->activeTab = e->GetSender();
    SetEnabled(this->startButton.get_unsafe(), true);
    SetVisible(this->continueButton.get_unsafe(), true);
    SetEnabled(this->continueButton.get_unsafe(), false);
    this->multiplayerTab = false;
    this->ShowModeControls(true);
    if (this->modeButtons.isvalid())
    {
        this->modeButtons->SetCheckedIndex(1);
    }
    this->SetupModeButtons();
    this->ApplySelectedMode();
    this->UpdateHeadline();
    this->UpdateContinueButton(this->selectedIndex);
}

// Hides what applies to local games only. The flag keeps OnListSelection from calling
// UpdateContinueButton, which would switch activeTab back.
void
HvFreePlayMenu::OnMultiplayerTab(Event* e)
{
    ClickSound();
    this->multiplayerTab = true;
    SetEnabled(this->startButton.get_unsafe(), true);
    SetVisible(this->continueButton.get_unsafe(), false);
    this->ShowModeControls(false);
    this->activeTab = e->GetSender();
    this->ApplySelectedMode();
    this->UpdateHeadline();
    this->ConfirmStart(false);
}

void
HvFreePlayMenu::OnSelectMode(Event*)
{
    ClickSound();
    this->ApplySelectedMode();
    this->UpdateHeadline();
    this->ConfirmStart(false);
}

void
HvFreePlayMenu::OnListSelection(Event*)
{
    HvSoundServices::Effect("ui_confirmation");
    if (!this->mapList.isvalid())
    {
        return;
    }
    const Util::Array<int> chosen = this->mapList->GetSelection();
    const int e = chosen.IsEmpty() ? -1 : chosen[0];
    if (e < 0)
    {
        return;
    }
    if (e == this->selectedIndex)
    {
        // a second click keeps the map but clears its mark
        this->SetSelectionMark(this->mapList->GetItem(e), false);
        return;
    }
    // Going from map 0 to map 3 clears the mark of item 0, sets selectedIndex to 3 and lets the
    // Continue button follow the saved game of map 3. The new item's own mark is not set here.
    if (this->selectedIndex >= 0 && this->selectedIndex < this->mapList->GetNumItems())
    {
        this->SetSelectionMark(this->mapList->GetItem(this->selectedIndex), false);
    }
    this->selectedIndex = e;
    if (!this->multiplayerTab)
    {
        this->UpdateContinueButton(e);
    }
}

void
HvFreePlayMenu::OnStartAnswer(int answer)
{
    if (Ok == answer && !HvFreePlaySetup::CanWriteProfileFolder())
    {
        // a match keeps its world and its saves there: the player stays here
        const zString why = zString("The profile folder '") + Core::QuotedText(HvFreePlaySetup::ProfileFolder().Get()).Get() +
                            "' cannot be written; the match is not started.";
        MetaHost()->Print(why);
        // the player can mend it: one line on stderr too
        z_warning("%s\n", why.Get());
        Notify("profileNotWritable");
        return;
    }
    if (Ok == answer)
    {
        if (Managers::HvGuiManager::HasInstance())
        {
            // The close is asked for before the start is tried, so a failed start has to undo it;
            // ComeBack does that.
            Managers::HvGuiManager::Instance()->CloseWindow(FreePlayScreen);
        }
        this->StartMatch();
    }
    else
    {
        this->ApplySelectedMode();
    }
}

void
HvFreePlayMenu::OnContinueAnswer(int answer)
{
    if (Ok == answer)
    {
        if (Managers::HvGuiManager::HasInstance())
        {
            Managers::HvGuiManager::Instance()->CloseWindow(FreePlayScreen);
        }
        this->ContinueSavedGame();
    }
    else
    {
        // The saved match's settings were read before the question, so after a refusal the types
        // and names of the chosen mode are written again.
        this->ApplySelectedMode();
    }
}
} // namespace UI
