//------------------------------------------------------------------------------
//  hvextoptions.cc
//------------------------------------------------------------------------------
#include "game/ui/menu/hvextoptions.h"

#include "framework/ui/checkbutton.h"
#include "framework/ui/event.h"
#include "framework/ui/list.h"
#include "framework/ui/textbutton.h"
#include "framework/ui/textentry.h"
#include "framework/ui/textlabel.h"
#include "game/managers/campaign/hvfreeplaymanager.h"
#include "game/managers/gui/hvguimanager.h"
#include "game/ui/menu/hvfreeplaysetup.h"
#include "game/ui/menu/hvmenuutil.h"

// Edits the free-play settings held by HvFreeplayManager through one window of controls. Open
// scans the profile's folders, finds the controls and fits them to the game mode. A choice button
// then fills the one shared list, OnSelect notes the picked entry, and OnExitChoice turns it into
// a held choice. Held choices reach the manager when OnBack calls Store, while a finished name
// edit is written at once. Held texts are UTF-8 and the manager's are ANSI, so they are converted
// whenever they pass between the two.
FoundationImplementClass(UI::HvExtOptions, UI::HvMenuWindow);

namespace UI
{
namespace
{
using MenuUtil::ToUtf8;
using MenuUtil::ToAnsi;
using MenuUtil::SetVisible;
using MenuUtil::SetEnabled;

// Returned without a null test, so this window needs a free-play manager. The free-play screen
// checks that one exists before it creates the window.
Managers::HvFreeplayManager*
Free()
{
    return Managers::HvFreeplayManager::Instance();
}

// Client types 3 and 4 are the computer seats: Store writes 4 for a seat with an opponent program
// and 3 for one without. Type 1 is a person.
bool
IsComputer(int t)
{
    return 3 == t || 4 == t;
}

/// the profile folder as UTF-8, the start of held paths
zString
ProfileFolderUtf8()
{
    return ToUtf8(HvFreePlaySetup::ProfileFolder());
}

/// a listing of one folder whose only entry is "set0"
bool
OnlyStockSet(const Util::Array<zString>& listing)
{
    return 1 == listing.Size() && listing[0].ExtractFileName() == "set0";
}

const vector4 GreyText(0.6f, 0.6f, 0.6f, 1.0f);
} // namespace

//------------------------------------------------------------------------------
HvExtOptions::HvExtOptions() :
    listKind(NoList),
    currentSlot(-1)
{
    // -1 marks a slot whose list has had no confirmed pick; OpenList reselects an entry only for 0
    // or more. Close leaves these positions alone, unlike the held choices.
    for (int i = 0; i < 4; i++)
    {
        this->rememberedIndices[i] = -1;
    }
    this->SetResourceName("gui/extended_options");
    this->SetModal(true);
    this->SetDropsUnknownEvents(true);
    for (const char* name : { "KI1ChoiceButton", "KI2ChoiceButton", "TextureChoiceButton", "BalancingChoiceButton" })
    {
        this->AddLocalizedButton(name);
    }
    this->OnEvent("Back", &HvExtOptions::OnBack);
    this->OnEvent("KIChoiceOne", &HvExtOptions::OnKIChoiceOne);
    this->OnEvent("KIChoiceTwo", &HvExtOptions::OnKIChoiceTwo);
    this->OnEvent("TextureChoice", &HvExtOptions::OnTextureChoice);
    this->OnEvent("BalancingChoice", &HvExtOptions::OnBalancingChoice);
    this->OnEvent("FileChoice", &HvExtOptions::OnFileChoice);
    this->OnEvent("SelectStarter", &HvExtOptions::OnSelectStarter);
    this->OnEvent("Select", &HvExtOptions::OnSelect);
    this->OnEvent("ExitChoice", &HvExtOptions::OnExitChoice);
    this->OnEvent("UI_TE_ENDEDIT", &HvExtOptions::OnEndEdit);
    this->OnEvent("UI_TE_CANCELEDIT", &HvExtOptions::OnCancelEdit);
    this->OnEvent("UI_TE_LEFTCLICK", &HvExtOptions::OnBeginEdit);
    this->OnEvent("UI_TE_CHAR", &HvExtOptions::OnBeginEdit);
}

HvExtOptions::~HvExtOptions()
{
    if (this->IsOpen())
    {
        this->Close();
    }
    for (int i = 0; i < 4; i++)
    {
        this->rememberedIndices[i] = -1;
    }
}

//------------------------------------------------------------------------------
void
HvExtOptions::Open()
{
    if (this->IsOpen())
    {
        return;
    }
    HvMenuWindow::Open();
    this->SetUpControls();
}

// Drops the control references and the held choices, so whatever is to be kept must have gone
// through Store before. textOwners holds plain pointers that keep no element alive; it is cleared
// together with texts, so both arrays keep the same length.
void
HvExtOptions::Close()
{
    this->player1NameEntry = 0;
    this->player2NameEntry = 0;
    this->ki1ChoiceButton = 0;
    this->ki2ChoiceButton = 0;
    this->textureChoiceButton = 0;
    this->balancingChoiceButton = 0;
    this->headline = 0;
    if (this->selectionList.isvalid())
    {
        this->selectionList->RemoveAllItems();
    }
    this->selectionList = 0;
    this->itemTemplate = 0;
    this->exitChoiceButton = 0;
    this->selectedItem = 0;
    this->starterButtonOne = 0;
    this->starterButtonTwo = 0;
    this->textureSets.Clear();
    this->balancingSets.Clear();
    this->player1Program.Clear();
    this->player2Program.Clear();
    this->chosenTextureSet.Clear();
    this->chosenFile.Clear();
    this->chosenBalancingSet.Clear();
    this->textOwners.Clear();
    this->texts.Clear();
    HvMenuWindow::Close();
}

void
HvExtOptions::PrepareEntry(TextEntry* entry)
{
    if (!entry)
    {
        return;
    }
    // thirteen characters and the terminator
    entry->SetBufferSize(14);
    entry->SetCharRestrictionSet(Text("playerNameRestrictionSet"));
    entry->SetInitialCursorPos(TextEntry::CursorAtEnd);
    entry->SetCursorBlinking(1.0);
}

// Controls are looked up by name and may be missing from the layout, hence the tests before use.
// The folder scans made here decide only whether a choice button is enabled; the Fill methods scan
// again when a list is opened.
void
HvExtOptions::SetUpControls()
{
    this->textureSets = HvFreePlaySetup::ScanSetFolders("/export/textures/");
    this->balancingSets = HvFreePlaySetup::ScanSetFolders("/export/data/tables/db/");
    this->aiPrograms = HvFreePlaySetup::ScanPrograms();
    Managers::HvFreeplayManager* free = Free();

    this->headline = this->Find<TextLabel>("Headline");
    if (this->headline.isvalid())
    {
        this->headline->SetText(Text("gameMode"));
    }
    this->shownPlayer1Name = ToUtf8(free->GetPlayer1Name());
    this->player1NameEntry = this->Find<TextEntry>("entryForPlayer1Name");
    this->PrepareEntry(this->player1NameEntry.get_unsafe());
    this->shownPlayer2Name = ToUtf8(free->GetPlayer2Name());
    this->player2NameEntry = this->Find<TextEntry>("entryForPlayerName");
    this->PrepareEntry(this->player2NameEntry.get_unsafe());

    this->ki1ChoiceButton = this->Find<TextButton>("KI1ChoiceButton");
    this->ki2ChoiceButton = this->Find<TextButton>("KI2ChoiceButton");
    for (TextButton* b : { this->ki1ChoiceButton.get_unsafe(), this->ki2ChoiceButton.get_unsafe() })
    {
        if (b)
        {
            this->SetChoiceCaption(b, Text("default_ki1"));
            // Without programs there is nothing to pick beside the default. ApplyGameMode later
            // shows a computer seat's button without enabling it, so this state lasts.
            if (this->aiPrograms.IsEmpty())
            {
                b->SetEnabled(false);
            }
        }
    }

    this->textureChoiceButton = this->Find<TextButton>("TextureChoiceButton");
    if (TextButton* b = this->textureChoiceButton.get_unsafe())
    {
        const zString set = free->GetTextureSet();
        // An empty setting and "set0" both show the default caption and leave chosenTextureSet
        // empty, so Store then does not touch the texture set.
        if (set.IsValid() && set != "set0")
        {
            this->chosenTextureSet = ToUtf8(set);
            this->SetChoiceCaption(b, this->chosenTextureSet);
        }
        else
        {
            this->SetChoiceCaption(b, Text("default"));
        }
        if (OnlyStockSet(this->textureSets))
        {
            b->SetEnabled(false);
        }
    }

    this->balancingChoiceButton = this->Find<TextButton>("BalancingChoiceButton");
    if (TextButton* b = this->balancingChoiceButton.get_unsafe())
    {
        this->SetChoiceCaption(b, Text("default"));
        const zString folder = free->GetRuleSetFolder();
        if (folder.IsValid())
        {
            const Util::Array<zString> pieces = folder.Tokenize("/");
            // The caption needs just the set's folder name, while Store writes the whole path
            // back. A path ending in "db/set1" thus shows "set1" and is held in full; one ending
            // in "set0" keeps the default caption and holds nothing.
            if (!pieces.IsEmpty() && pieces.Back() != "set0")
            {
                this->SetChoiceCaption(b, ToUtf8(pieces.Back()));
                this->chosenBalancingSet = ToUtf8(folder);
            }
        }
        if (OnlyStockSet(this->balancingSets))
        {
            b->SetEnabled(false);
        }
    }

    // the choice panel, closed
    this->selectionList = this->Find<List>("SelectionList");
    if (this->selectionList.isvalid())
    {
        this->selectionList->SetAlwaysShowSlider(true);
        this->selectionList->SetItemSpacing(0.005f);
        this->selectionList->SetVisible(false);
    }
    this->exitChoiceButton = this->FindElement("ExitChoice");
    SetVisible(this->exitChoiceButton.get_unsafe(), false);
    this->itemTemplate = this->Find<TextButton>("DummyButton");
    SetVisible(this->itemTemplate.get_unsafe(), false);

    this->starterButtonOne = this->Find<CheckButton>("SelectStarterOne");
    this->starterButtonTwo = this->Find<CheckButton>("SelectStarterTwo");
    if (TextLabel* label = this->Find<TextLabel>("starterLabelOne"))
    {
        label->SetText(Text("startPlayerUser"));
    }
    if (TextLabel* label = this->Find<TextLabel>("starterLabelTwo"))
    {
        label->SetText(Text("startPlayerKI"));
    }
    this->ShowStarters(false);

    this->ApplyGameMode();
}

// Visibility carries meaning here: Store evaluates the two check buttons only while both are
// visible, so hiding them also makes it write false for the swapped start.
void
HvExtOptions::ShowStarters(bool on)
{
    SetVisible(this->starterButtonOne.get_unsafe(), on);
    SetVisible(this->starterButtonTwo.get_unsafe(), on);
    SetVisible(this->FindElement("starterLabelOne"), on);
    SetVisible(this->FindElement("starterLabelTwo"), on);
    SetVisible(this->FindElement("starterHeadline"), on);
}

// Disabling the entry keeps BeginNameEdit from opening it for editing. The text matters beyond
// display, since Store reads both entries and writes what it finds as the names of the seats.
void
HvExtOptions::ShowComputerEntry(TextEntry* entry, const char* key)
{
    if (!entry)
    {
        return;
    }
    entry->SetEnabled(false);
    entry->SetActive(false);
    entry->SetText(Text(key));
    entry->SetTextColor(GreyText);
}

// An empty setting or "NONE" shows the default text and leaves held as it was. Otherwise held gets
// the whole path and the caption its file name: a path ending in "/export/ai/bot" shows "bot".
// With held filled, Store writes the program and type 4 again even if nothing new is picked.
void
HvExtOptions::ShowProgramChoice(TextButton* button, const zString& setting, zString& held, const char* defaultKey)
{
    if (!button)
    {
        return;
    }
    button->SetVisible(true);
    if (setting.IsValid() && setting != "NONE")
    {
        held = ToUtf8(setting);
        this->SetChoiceCaption(button, held.ExtractFileName());
    }
    else
    {
        this->SetChoiceCaption(button, Text(defaultKey));
    }
}

// Fits entries, program buttons and starter controls to the pair of client types. The mode key is
// also the text key that completes the headline; a key not handled here leaves the headline as
// SetUpControls set it.
void
HvExtOptions::ApplyGameMode()
{
    Managers::HvFreeplayManager* free = Free();
    const int t1 = free->GetPlayer1Type();
    const int t2 = free->GetPlayer2Type();
    const zString key = HvFreePlaySetup::ModeKey(t1, t2);
    TextEntry* entry1 = this->player1NameEntry.get_unsafe();
    TextEntry* entry2 = this->player2NameEntry.get_unsafe();
    TextButton* program1 = this->ki1ChoiceButton.get_unsafe();
    TextButton* program2 = this->ki2ChoiceButton.get_unsafe();

    if (key == "hotSeat" || key == "multiplayer")
    {
        if (entry1)
        {
            entry1->SetText(this->shownPlayer1Name);
        }
        if (entry2)
        {
            entry2->SetText(this->shownPlayer2Name);
        }
        for (TextButton* b : { program1, program2 })
        {
            SetEnabled(b, false);
            SetVisible(b, false);
        }
        this->ShowStarters(false);
    }
    else if (key == "playerKi")
    {
        // the computer keeps its seat
        const bool computerFirst = IsComputer(t1);
        // With types (4, 1) computerFirst is true: entry2 takes the person's name, entry1 shows
        // the computer, program1 is offered and program2 hidden. With (1, 3) the roles are
        // reversed.
        TextEntry* local = computerFirst ? entry2 : entry1;
        TextEntry* computer = computerFirst ? entry1 : entry2;
        zString& shown = computerFirst ? this->shownPlayer2Name : this->shownPlayer1Name;
        shown = ToUtf8(computerFirst ? free->GetPlayer2Name() : free->GetPlayer1Name());
        if (local)
        {
            local->SetText(shown);
        }
        this->ShowComputerEntry(computer, "KI");
        TextButton* unused = computerFirst ? program2 : program1;
        SetEnabled(unused, false);
        SetVisible(unused, false);
        if (computerFirst)
        {
            this->ShowProgramChoice(program1, free->GetPlayer1Program(), this->player1Program, "default_ki1");
        }
        else
        {
            this->ShowProgramChoice(program2, free->GetPlayer2Program(), this->player2Program, "default_ki1");
        }
        this->ShowStarters(true);
        // "One": the person moves first; the swap flag exchanges the seats
        const bool personFirst = computerFirst == free->GetComputerStarts();
        // Types (1, 3) without the swap flag compare false with false, so the person moves first
        // and button one is checked. Types (3, 1) without it compare true with false, so the
        // computer moves first; with the flag set the person does.
        if (this->starterButtonOne.isvalid())
        {
            this->starterButtonOne->SetChecked(personFirst);
        }
        if (this->starterButtonTwo.isvalid())
        {
            this->starterButtonTwo->SetChecked(!personFirst);
        }
    }
    else if (key == "KIagainstKI")
    {
        this->ShowComputerEntry(entry1, "ki1");
        this->ShowComputerEntry(entry2, "ki2");
        this->ShowProgramChoice(program1, free->GetPlayer1Program(), this->player1Program, "default_ki1");
        this->ShowProgramChoice(program2, free->GetPlayer2Program(), this->player2Program, "default_ki2");
        this->ShowStarters(false);
    }
    else
    {
        this->ShowStarters(false);
        return;
    }
    if (this->headline.isvalid())
    {
        zString text = Text("gameMode");
        text.Append(" ");
        text.Append(Text(key.Get()));
        this->headline->SetText(text);
    }
}

//------------------------------------------------------------------------------
zString
HvExtOptions::GetChoiceText(Element* button) const
{
    // textOwners and texts are parallel arrays: the text of an owner stands at the owner's index.
    // A button that was never given a caption, or a null one, yields an empty text.
    const int i = this->textOwners.FindIndex(button);
    return i >= 0 ? this->texts[i] : zString();
}

void
HvExtOptions::SetChoiceCaption(TextButton* button, const zString& text)
{
    if (!button)
    {
        return;
    }
    // A known button has its text replaced, so each pointer occurs once and the lookup is
    // unambiguous. The pointers of removed list entries stay until Close; a new entry at the same
    // address takes over the old place.
    const int i = this->textOwners.FindIndex(button);
    if (i >= 0)
    {
        this->texts[i] = text;
    }
    else
    {
        this->textOwners.Append(button);
        this->texts.Append(text);
    }
    button->SetText(HvFreePlaySetup::ChoiceCaption(text));
}

void
HvExtOptions::AddListEntry(const zString& text)
{
    Element* clone = this->itemTemplate->Clone(zString(), 0);
    if (!clone || !clone->IsA(TextButton::RTTI))
    {
        return;
    }
    TextButton* entry = static_cast<TextButton*>(clone);
    this->SetChoiceCaption(entry, text);
    entry->SetToggleMode(true);
    entry->SetPressed(false);
    entry->SetVisible(true);
    this->selectionList->AddItem(entry);
}

// Empties the list and forgets the selected entry before filling, so no pick refers to a removed
// element. The default line is added first, so with all clones made program i stands at position i
// + 1: the second program, i = 1, is entry 2.
void
HvExtOptions::FillProgramList()
{
    if (!this->selectionList.isvalid() || !this->itemTemplate.isvalid())
    {
        return;
    }
    this->selectionList->RemoveAllItems();
    this->selectedItem = 0;
    this->textureSets.Clear();
    this->balancingSets.Clear();
    this->aiPrograms = HvFreePlaySetup::ScanPrograms();
    this->AddListEntry(Text("default_ki1"));
    for (int i = 0; i < this->aiPrograms.Size(); i++)
    {
        this->AddListEntry(ToUtf8(this->aiPrograms[i].ExtractFileName()));
    }
}

void
HvExtOptions::FillTextureList()
{
    if (!this->selectionList.isvalid() || !this->itemTemplate.isvalid())
    {
        return;
    }
    this->selectionList->RemoveAllItems();
    this->selectedItem = 0;
    this->balancingSets.Clear();
    this->aiPrograms.Clear();
    this->textureSets = HvFreePlaySetup::ScanSetFolders("/export/textures/");
    for (int i = 0; i < this->textureSets.Size(); i++)
    {
        this->AddListEntry(ToUtf8(this->textureSets[i].ExtractFileName()));
    }
}

void
HvExtOptions::FillBalancingList()
{
    if (!this->selectionList.isvalid() || !this->itemTemplate.isvalid())
    {
        return;
    }
    this->selectionList->RemoveAllItems();
    this->selectedItem = 0;
    this->textureSets.Clear();
    this->aiPrograms.Clear();
    this->balancingSets = HvFreePlaySetup::ScanSetFolders("/export/data/tables/db/");
    for (int i = 0; i < this->balancingSets.Size(); i++)
    {
        this->AddListEntry(ToUtf8(this->balancingSets[i].ExtractFileName()));
    }
}

// The callers pass the kinds 0, 1, 3 and 4, which map to the slots 0 to 3 of rememberedIndices.
// currentSlot must be set before the reselection, which reads it, and stays set for OnExitChoice.
void
HvExtOptions::OpenList(int kind)
{
    this->listKind = kind;
    int slot = 0;
    switch (kind)
    {
        case Program1: this->FillProgramList(); slot = 0; break;
        case Program2: this->FillProgramList(); slot = 1; break;
        case TextureKind: this->FillTextureList(); slot = 2; break;
        default: this->FillBalancingList(); slot = 3; break;
    }
    SetVisible(this->selectionList.get_unsafe(), true);
    SetVisible(this->exitChoiceButton.get_unsafe(), true);
    this->currentSlot = slot;
    if (this->rememberedIndices[slot] >= 0)
    {
        this->ReselectRememberedItem();
    }
}

void
HvExtOptions::ReselectRememberedItem()
{
    if (this->currentSlot < 0 || !this->selectionList.isvalid())
    {
        return;
    }
    const int i = this->rememberedIndices[this->currentSlot];
    // The list was filled anew from the folders and may be shorter than before: with three entries
    // left, a remembered 3 is past the end and nothing is reselected.
    if (i < 0 || i >= this->selectionList->GetNumItems())
    {
        return;
    }
    this->selectionList->SelectItem(i);
    Element* item = this->selectionList->GetItem(i);
    this->selectedItem = item;
    if (item && item->IsA(Button::RTTI))
    {
        static_cast<Button*>(item)->SetPressed(true);
    }
    this->selectionList->ScrollToItem(i);
}

void
HvExtOptions::ApplyChoice(const zString& text)
{
    switch (this->listKind)
    {
        case Program1:
        case Program2:
        {
            zString& held = Program1 == this->listKind ? this->player1Program : this->player2Program;
            // The default line is held as "NONE" and not as an empty text, since Store skips empty
            // choices and an earlier program would remain. A pick of "bot" becomes the profile
            // folder plus "/export/ai/bot".
            held = text == Text("default_ki1") ? zString("NONE") : ProfileFolderUtf8() + "/export/ai/" + text;
            this->SetChoiceCaption(Program1 == this->listKind ? this->ki1ChoiceButton.get_unsafe()
                                                              : this->ki2ChoiceButton.get_unsafe(),
                                   text);
            break;
        }
        case FileKind:
            this->chosenFile = text;
            break;
        case TextureKind:
            // Picking "set0" holds that name, so Store can return to the stock textures from
            // another set.
            this->chosenTextureSet = text;
            this->SetChoiceCaption(this->textureChoiceButton.get_unsafe(), text);
            break;
        case BalancingKind:
            this->chosenBalancingSet = ProfileFolderUtf8() + "/export/data/tables/db/" + text + "/";
            this->SetChoiceCaption(this->balancingChoiceButton.get_unsafe(), text);
            break;
        default:
            break;
    }
}

//------------------------------------------------------------------------------
void
HvExtOptions::Store()
{
    // Empty names and choices are skipped, so the manager keeps what it had for them. Names are
    // cleaned again here, as an entry may hold text whose edit was never ended.
    Managers::HvFreeplayManager* free = Free();
    if (this->player1NameEntry.isvalid())
    {
        const zString name = ToAnsi(HvFreePlaySetup::CleanPlayerName(this->player1NameEntry->GetText()));
        if (name.IsValid())
        {
            free->SetPlayer1Name(name);
        }
    }
    if (this->player2NameEntry.isvalid())
    {
        const zString name = ToAnsi(HvFreePlaySetup::CleanPlayerName(this->player2NameEntry->GetText()));
        if (name.IsValid())
        {
            free->SetPlayer2Name(name);
        }
    }
    if (this->chosenTextureSet.IsValid())
    {
        free->SetTextureSet(ToAnsi(this->chosenTextureSet));
    }
    if (this->chosenBalancingSet.IsValid())
    {
        free->SetRuleSetFolder(ToAnsi(this->chosenBalancingSet));
    }
    if (this->player1Program.IsValid())
    {
        free->SetPlayer1Program(ToAnsi(this->player1Program));
        // "NONE" counts as a choice: the seat becomes a plain computer, type 3, while a program
        // path makes it type 4.
        free->SetPlayer1Type(this->player1Program != "NONE" ? 4 : 3);
    }
    if (this->player2Program.IsValid())
    {
        free->SetPlayer2Program(ToAnsi(this->player2Program));
        free->SetPlayer2Type(this->player2Program != "NONE" ? 4 : 3);
    }
    bool swap = false;
    CheckButton* one = this->starterButtonOne.get_unsafe();
    CheckButton* two = this->starterButtonTwo.get_unsafe();
    if (one && two && one->IsVisible() && two->IsVisible())
    {
        // Button one asks for the person to begin, button two for the computer; the flag is set
        // when that side sits second. With types (1, 3), two checked gives true and one checked
        // false; with (4, 1), one checked gives true and two checked false. ApplyGameMode makes
        // the reverse step.
        swap = (two->IsChecked() && 1 != free->GetPlayer2Type()) || (one->IsChecked() && 1 != free->GetPlayer1Type());
    }
    free->SetComputerStarts(swap);
}

// Identifies the entry by comparing pointers, which also makes the cast valid. The null test on
// the sender comes first, so a missing entry, itself null, is not matched by an event without a
// sender.
TextEntry*
HvExtOptions::SendingEntry(Event* e) const
{
    Element* sender = e->GetSender();
    if (sender && (sender == this->player1NameEntry.get_unsafe() || sender == this->player2NameEntry.get_unsafe()))
    {
        return static_cast<TextEntry*>(sender);
    }
    return 0;
}

// Accepts null, which SendingEntry returns for other senders. The editing test matters because
// each typed character also arrives here and must not start the edit anew.
void
HvExtOptions::BeginNameEdit(TextEntry* entry)
{
    if (entry && entry->IsEnabled() && !entry->IsEditing())
    {
        entry->SetShowCursor(true);
        entry->SetActive(true);
    }
}

//------------------------------------------------------------------------------
void
HvExtOptions::OnBack(Event*)
{
    ClickSound();
    // Store must run before the window closes, because Close clears the entries and the held
    // choices.
    this->Store();
    if (Managers::HvGuiManager::HasInstance())
    {
        Managers::HvGuiManager::Instance()->RefreshWindow(FreePlayScreen);
    }
    this->RequestClose();
}

void HvExtOptions::OnKIChoiceOne(Event*) { ClickSound(); this->OpenList(Program1); }
void HvExtOptions::OnKIChoiceTwo(Event*) { ClickSound(); this->OpenList(Program2); }
void HvExtOptions::OnTextureChoice(Event*) { ClickSound(); this->OpenList(TextureKind); }
void HvExtOptions::OnBalancingChoice(Event*) { ClickSound(); this->OpenList(BalancingKind); }

void
HvExtOptions::OnFileChoice(Event*)
{
    ClickSound();
    this->listKind = FileKind;
}

// Keeps the pair exclusive: the other button takes the opposite of the sender's state, so
// unchecking one checks the other.
void
HvExtOptions::OnSelectStarter(Event* e)
{
    ClickSound();
    CheckButton* one = this->starterButtonOne.get_unsafe();
    CheckButton* two = this->starterButtonTwo.get_unsafe();
    if (!one || !two)
    {
        return;
    }
    if (e->GetSender() == one)
    {
        two->SetChecked(!one->IsChecked());
    }
    else if (e->GetSender() == two)
    {
        one->SetChecked(!two->IsChecked());
    }
}

// Only notes the pick; OnExitChoice applies it. The entry picked before is released by hand. A
// click on the picked entry itself clears selectedItem, so leaving the list then changes nothing.
void
HvExtOptions::OnSelect(Event* e)
{
    ClickSound();
    Element* sender = e->GetSender();
    if (this->selectedItem.isvalid() && this->selectedItem.get_unsafe() != sender &&
        this->selectedItem->IsA(Button::RTTI))
    {
        static_cast<Button*>(this->selectedItem.get_unsafe())->SetPressed(false);
    }
    if (this->selectedItem.get_unsafe() == sender)
    {
        this->selectedItem = 0;
    }
    else
    {
        this->selectedItem = sender;
    }
}

// Confirms the pick. With none selected, the held choice and the remembered position stay as they
// were.
void
HvExtOptions::OnExitChoice(Event*)
{
    ClickSound();
    SetVisible(this->selectionList.get_unsafe(), false);
    SetVisible(this->exitChoiceButton.get_unsafe(), false);
    if (!this->selectedItem.isvalid())
    {
        return;
    }
    this->ApplyChoice(this->GetChoiceText(this->selectedItem.get_unsafe()));
    const int index = this->selectionList.isvalid() ? this->selectionList->GetItemIndex(this->selectedItem.get_unsafe()) : -1;
    if (index >= 0 && this->currentSlot >= 0 && this->currentSlot < 4)
    {
        this->rememberedIndices[this->currentSlot] = index;
    }
}

// Writes the name to the manager at once, without waiting for Store. If cleaning leaves nothing,
// the setting and the held name stay, and the entry is not changed.
void
HvExtOptions::OnEndEdit(Event* e)
{
    TextEntry* entry = this->SendingEntry(e);
    if (!entry)
    {
        return;
    }
    const zString text = HvFreePlaySetup::CleanPlayerName(entry->GetText());
    if (text.IsEmpty())
    {
        return;
    }
    entry->SetText(text);
    if (entry == this->player1NameEntry.get_unsafe())
    {
        this->shownPlayer1Name = text;
        Free()->SetPlayer1Name(ToAnsi(text));
    }
    else
    {
        this->shownPlayer2Name = text;
        Free()->SetPlayer2Name(ToAnsi(text));
    }
}

void
HvExtOptions::OnCancelEdit(Event* e)
{
    if (TextEntry* entry = this->SendingEntry(e))
    {
        entry->SetActive(false);
    }
}

void
HvExtOptions::OnBeginEdit(Event* e)
{
    this->BeginNameEdit(this->SendingEntry(e));
}
} // namespace UI
