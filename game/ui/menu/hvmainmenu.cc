//------------------------------------------------------------------------------
//  hvmainmenu.cc
//------------------------------------------------------------------------------
#include "game/ui/menu/hvmainmenu.h"

#include "framework/ui/button.h"
#include "framework/ui/canvas.h"
#include "framework/ui/event.h"
#include "framework/ui/textbutton.h"
#include "framework/ui/textentry.h"
#include "framework/ui/textlabel.h"
#include "game/services/hvappservices.h"
#include "game/services/hvmanagerservices.h"
#include "game/ui/menu/hvmenuutil.h"

// Runs the list of user profiles through handlers that the constructor binds to event names. The
// controls they work on are looked up by Open and let go by Close. profileNames holds the list in
// the ANSI code page while the rows and captions hold UTF-8, so a name is converted whenever it
// passes between them. Choosing a row sets selectedRow and selectedIndex, and starting and
// deleting take their profile from the caption of selectedRow. A typed name goes from
// BeginProfileEntry through CommitProfileName to CreateNewProfile, and EndProfileEntry brings the
// list back. Deleting and quitting only put a question; the answer handlers do the work.
FoundationImplementClass(UI::HvMainMenu, UI::HvMenuWindow);

namespace UI
{
namespace
{
using MenuUtil::ToUtf8;
using MenuUtil::ToAnsi;

// Null while the profile services have no instance, so callers test the result before using it.
HvProfileServices*
Profiles()
{
    return HvProfileServices::HasInstance() ? HvProfileServices::Instance() : 0;
}

} // namespace

//------------------------------------------------------------------------------
HvMainMenu::HvMainMenu() :
    profileRows(0, NumRows),
    profileNames(0, 8),
    selectedIndex(0),
    scrollOffset(0),
    showsDefaultText(false)
{
    this->defaultEntryText = Text("defaultProfileEntry");
    this->SetResourceName("gui/startscreen");
    this->SetPausesWorld(true);
    this->AddLocalizedLabel("profileBackground");
    this->AddLocalizedButton("newProfile");
    this->AddLocalizedButton("exit");
    this->AddLocalizedButton("credits");
    this->OnEvent("Quit", &HvMainMenu::OnQuit);
    this->OnEvent("NewProfile", &HvMainMenu::OnNewProfile);
    this->OnEvent("StartProfile", &HvMainMenu::OnStartProfile);
    this->OnEvent("DeleteProfile", &HvMainMenu::OnDeleteProfile);
    this->OnEvent("Credits", &HvMainMenu::OnCredits);
    this->OnEvent("ProfilesUp", &HvMainMenu::OnProfilesUp);
    this->OnEvent("ProfilesDown", &HvMainMenu::OnProfilesDown);
    this->OnEvent("Select", &HvMainMenu::OnSelect);
    this->OnEvent("UI_TE_ENDEDIT", &HvMainMenu::OnEndEdit);
    this->OnEvent("UI_TE_LEFTCLICK", &HvMainMenu::OnEntryClick);
    this->OnEvent("UI_TE_CHAR", &HvMainMenu::OnEntryChar);
    this->OnEvent("UI_TE_CANCELEDIT", &HvMainMenu::OnCancelEdit);
    // the order in which the frame polls the answers
    this->deleteQuestion = this->AddQuestion(&HvMainMenu::OnDeleteAnswer);
    this->quitQuestion = this->AddQuestion(&HvMainMenu::OnQuitAnswer);
    this->creationQuestion = this->AddQuestion(&HvMainMenu::OnCreationAnswer);
}

// Closes here because the base class destructor can no longer reach this class's Close: by then
// the object has ceased to be an HvMainMenu.
HvMainMenu::~HvMainMenu()
{
    if (this->IsOpen())
    {
        this->Close();
    }
}

// Checks the name byte by byte. The written-out ranges admit only ASCII letters and digits
// whatever the locale, so a name with an umlaut is refused. "Max_1" passes, "Max-1" fails at the
// "-", and three blanks pass the loop but fail at the end.
bool
HvMainMenu::IsAcceptableProfileName(const zString& name)
{
    if (name.IsEmpty() || name.Length() > MaxNameLength)
    {
        return false;
    }
    bool onlyBlanks = true;
    const char* s = name.Get();
    for (int i = 0; i < name.Length(); i++)
    {
        const char c = s[i];
        const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && c != ' ' && c != '_')
        {
            return false;
        }
        onlyBlanks = onlyBlanks && c == ' ';
    }
    return !onlyBlanks;
}

void
HvMainMenu::Open()
{
    // A second call must not run SetUpControls again, which would reread the list and lose the
    // selection and a name being typed.
    if (this->IsOpen())
    {
        return;
    }
    // The base class opens the window first, since SetUpControls looks up the elements in it.
    HvMenuWindow::Open();
    this->SetUpControls();
}

// Lets go of the list and the controls before the base class closes the window. selectedIndex is
// not reset, so unlike selectedRow it survives closing and opening again.
void
HvMainMenu::Close()
{
    this->profileNames.Clear();
    this->profileRows.Clear();
    this->entryRow = ProfileRow();
    this->selectedRow = 0;
    this->scrollOffset = 0;
    this->nameEntry = 0;
    this->newProfileButton = 0;
    HvMenuWindow::Close();
}

//------------------------------------------------------------------------------
void
HvMainMenu::SetUpControls()
{
    // Only the headline may be missing from the layout. The other controls are used without a
    // test, so the resource must hold them under exactly the names looked up here.
    if (TextLabel* headline = this->Find<TextLabel>("headline"))
    {
        headline->SetText("profileHeadline");
        headline->SetLocalize(true);
        headline->SetFontHeight(22);
        headline->SetWeight(3);
    }
    this->profileRows.Clear();
    for (int k = 0; k < NumRows; k++)
    {
        ProfileRow row;
        zString name;
        name.Format("profil%d", k + 1);
        row.nameButton = this->Find<TextButton>(name.Get());
        // The two numberings differ by one: "profil1" goes with "startProf" and "delProf",
        // "profil2" with "startProf1" and "delProf1", up to "profil5" with "startProf4" and
        // "delProf4".
        name = 0 == k ? zString("startProf") : zString("startProf") + zString::FromInt(k);
        row.startButton = this->FindElement(name.Get());
        name = 0 == k ? zString("delProf") : zString("delProf") + zString::FromInt(k);
        row.deleteButton = this->FindElement(name.Get());
        row.nameButton->SetToggleMode(true);
        row.startButton->SetEnabled(false);
        row.deleteButton->SetEnabled(false);
        row.nameButton->SetPressed(false);
        this->profileRows.Append(row);
    }
    this->nameEntry = this->Find<TextEntry>("newProfileTextField");
    this->nameEntry->SetVisible(false);
    this->nameEntry->SetInitialCursorPos(TextEntry::CursorAtEnd);
    this->nameEntry->SetText(this->defaultEntryText);
    this->nameEntry->SetCharRestrictionSet(Text("profileEntryRestrictionSet"));
    // room for the longest name and the terminating zero
    this->nameEntry->SetBufferSize(MaxNameLength + 1);
    this->nameEntry->SetCursorBlinking(1.0);

    this->entryRow = ProfileRow();
    this->entryRow.deleteButton = this->FindElement("delProfEntry");
    this->entryRow.startButton = this->FindElement("startProfEntry");
    this->newProfileButton = this->FindElement("newProfile");
    this->entryRow.deleteButton->SetVisible(false);
    this->entryRow.startButton->SetVisible(false);
    this->entryRow.profileName = this->defaultEntryText;
    this->showsDefaultText = false;

    this->profileNames = Profiles() ? Profiles()->GetUserProfileNames() : Util::Array<zString>();
    this->selectedRow = 0;
    // Has to follow the loop above and the reading of the names: it fills the rows and enables the
    // start buttons of those that have a name.
    this->ShowProfileNames();
}

void
HvMainMenu::SetCaption(ProfileRow& row, const zString& name)
{
    row.nameButton->SetText(name);
    row.nameButton->SetDirty();
}

// Starts again at the first name. With three names, rows 0 to 2 are filled and rows 3 and 4 become
// blank and disabled. Delete buttons and pressed states are left alone, so a caller that changes
// the selection calls MarkRow afterwards.
void
HvMainMenu::ShowProfileNames()
{
    this->scrollOffset = 0;
    for (int i = 0; i < this->profileRows.Size(); i++)
    {
        ProfileRow& row = this->profileRows[i];
        row.profileName.Clear();
        this->SetCaption(row, zString());
        if (i < this->profileNames.Size())
        {
            row.profileName = ToUtf8(this->profileNames[i]);
            this->SetCaption(row, row.profileName);
            row.nameButton->SetEnabled(true);
        }
        else
        {
            row.nameButton->SetEnabled(false);
        }
        // a row's start button starts its profile at once
        row.startButton->SetEnabled(row.profileName.IsValid());
    }
}

/// the rows' captions from the name at offset on; scrollOffset becomes offset
void
HvMainMenu::CaptionRowsFrom(int offset)
{
    for (int i = 0; i < this->profileRows.Size(); i++)
    {
        const int index = i + offset;
        // A row with no name at its index would keep its old caption. The limits in ScrollDown and
        // ScrollUp keep the offset where five names follow it, so scrolling fills all rows.
        if (index >= 0 && index < this->profileNames.Size())
        {
            this->SetCaption(this->profileRows[i], ToUtf8(this->profileNames[index]));
        }
    }
    this->scrollOffset = offset;
}

void
HvMainMenu::ScrollDown()
{
    // Stops once the names from the offset on fit into the rows. With seven names, offsets 0 and 1
    // leave seven and six names and may advance; offset 2 leaves five and is the last.
    if (NumRows >= this->profileNames.Size() - this->scrollOffset)
    {
        return;
    }
    this->CaptionRowsFrom(this->scrollOffset + 1);
    ClickSound();
}

void
HvMainMenu::ScrollUp()
{
    if (this->scrollOffset < 1)
    {
        return;
    }
    this->CaptionRowsFrom(this->scrollOffset - 1);
    ClickSound();
}

// The start button stays enabled on an unselected row that has a name, because it selects its row
// itself. Deleting works on the selected row, so its button needs the selection.
void
HvMainMenu::MarkRow(ProfileRow& row, bool selected)
{
    row.startButton->SetEnabled(selected || row.profileName.IsValid());
    row.deleteButton->SetEnabled(selected);
    row.nameButton->SetPressed(selected);
    row.nameButton->SetDirty();
}

// Reaches the direct children of the canvas, including those of classes derived from Button. It
// overwrites the state of each row's buttons, so whoever needs a different state sets it after
// this call.
void
HvMainMenu::EnableButtons(bool on)
{
    Canvas* canvas = this->GetCanvas();
    for (int i = 0; canvas && i < canvas->GetNumChildElements(); i++)
    {
        Element* e = canvas->GetChildElement(i);
        if (e->IsA(Button::RTTI))
        {
            e->SetEnabled(on);
        }
    }
}

void
HvMainMenu::BeginProfileEntry()
{
    // Must come before the two entry buttons are enabled below, or it would disable them again.
    this->EnableButtons(false);
    this->nameEntry->SetInitialCursorPos(TextEntry::CursorAtEnd);
    this->nameEntry->SetShowCursor(true);
    this->nameEntry->SetText(this->defaultEntryText);
    this->nameEntry->SetVisible(true);
    this->nameEntry->SetActive(true);
    this->showsDefaultText = true;
    this->newProfileButton->SetVisible(false);
    this->entryRow.deleteButton->SetVisible(true);
    this->entryRow.deleteButton->SetEnabled(true);
    this->entryRow.startButton->SetVisible(true);
    this->entryRow.startButton->SetEnabled(true);
}

void
HvMainMenu::EndProfileEntry()
{
    // Quitting calls this even when no name is being typed. Without controls there is nothing to
    // restore.
    if (!this->nameEntry.isvalid())
    {
        return;
    }
    this->nameEntry->SetVisible(false);
    this->nameEntry->SetActive(false);
    // Enables the start and delete buttons of blank rows as well, so the MarkRow calls below have
    // to follow and set them right.
    this->EnableButtons(true);
    for (int i = 0; i < this->profileRows.Size(); i++)
    {
        ProfileRow& row = this->profileRows[i];
        // The selection is restored from selectedIndex, so a caller that wants another row
        // selected sets the index before calling. A row without a name is not selected.
        const bool selected = i == this->selectedIndex && row.profileName.IsValid();
        MarkRow(row, selected);
        if (selected)
        {
            this->selectedRow = row.nameButton;
        }
    }
    this->entryRow.startButton->SetVisible(false);
    this->entryRow.deleteButton->SetVisible(false);
    this->newProfileButton->SetVisible(true);
}

// Removes the prompt from around what was typed. With a prompt of 4 characters and an "x" typed
// behind it, the text has 5 characters, the prompt is found at 0, and the range from 4 of length 1
// leaves "x". If the prompt was itself edited and is no longer found, the text stays as it is.
void
HvMainMenu::StripDefaultText()
{
    zString text = this->nameEntry->GetText();
    // Nothing has been typed yet, so showsDefaultText stays true and the next character is
    // examined again.
    if (text == this->defaultEntryText)
    {
        return;
    }
    const int at = text.FindStringIndex(this->defaultEntryText, 0);
    if (at >= 0)
    {
        text = text.ExtractRange(0, at) +
               text.ExtractRange(at + this->defaultEntryText.Length(), text.Length() - at - this->defaultEntryText.Length());
    }
    this->nameEntry->SetText(text);
    this->nameEntry->SetActive(false);
    this->nameEntry->SetInitialCursorPos(TextEntry::CursorAtEnd);
    this->nameEntry->SetActive(true);
    this->nameEntry->SetShowCursor(true);
    this->showsDefaultText = false;
}

// Refuses the name with a question or passes it on to be created. Each refusal also ends the
// entry, and OnCreationAnswer opens it again on Ok.
void
HvMainMenu::CommitProfileName()
{
    zString name = this->nameEntry->GetText();
    name.TrimLeft(" ");
    name.TrimRight(" ");
    // Converted before the checks, because FindProfile and profileNames work with ANSI names and
    // the length limit then counts one byte per character for a single-byte code page.
    name = ToAnsi(name);
    // the prompt is no name: ending the entry on it creates nothing
    if (name.IsEmpty() || this->showsDefaultText || name == this->defaultEntryText)
    {
        this->Ask(this->creationQuestion, "abortProfileCreation");
        this->EndProfileEntry();
        return;
    }
    if (Profiles() && Profiles()->FindProfile(name) >= 0)
    {
        this->Ask(this->creationQuestion, "profileExists");
        this->EndProfileEntry();
        return;
    }
    // the name becomes a folder and a field of the match texts
    if (!IsAcceptableProfileName(name))
    {
        this->Ask(this->creationQuestion, "profileNameRefused");
        this->EndProfileEntry();
        return;
    }
    SetWaitCursor(true);
    // Hands the name to CreateNewProfile. It is ANSI here, whereas the profileName of a list row
    // is UTF-8.
    this->entryRow.profileName = name;
    this->CreateNewProfile();
}

void
HvMainMenu::CreateNewProfile()
{
    const zString name = this->entryRow.profileName;
    // When creation fails, the list stays unchanged, and the wait cursor set by CommitProfileName
    // has to be taken back here too.
    if (!Profiles() || !Profiles()->CreateProfile(name))
    {
        SetWaitCursor(false);
        this->EndProfileEntry();
        return;
    }
    // the new name heads the list until the screen is opened again
    this->profileNames.Insert(0, name);
    this->ShowProfileNames();
    for (int i = 0; i < this->profileRows.Size(); i++)
    {
        MarkRow(this->profileRows[i], false);
    }
    // Set before EndProfileEntry, which marks the rows again by this index and would otherwise
    // select the row chosen earlier.
    this->selectedIndex = 0;
    this->selectedRow = this->profileRows[0].nameButton;
    MarkRow(this->profileRows[0], true);
    this->EndProfileEntry();
    SetWaitCursor(false);
}

//------------------------------------------------------------------------------
void
HvMainMenu::OnQuit(Event*)
{
    ClickSound();
    // A name being typed is dropped before the question is put.
    this->EndProfileEntry();
    this->Ask(this->quitQuestion, "quitGameMessage");
}

void
HvMainMenu::OnNewProfile(Event*)
{
    ClickSound();
    this->BeginProfileEntry();
}

void
HvMainMenu::OnStartProfile(Event* e)
{
    // a row's own start button selects that row first
    for (int i = 0; i < this->profileRows.Size(); i++)
    {
        ProfileRow& row = this->profileRows[i];
        // A sender that is no row's start button leaves the selection alone, so the profile
        // selected before is started.
        if (row.profileName.IsValid() && e && e->GetSender() == row.startButton.get_unsafe())
        {
            for (int k = 0; k < this->profileRows.Size(); k++)
            {
                MarkRow(this->profileRows[k], k == i);
            }
            this->selectedRow = row.nameButton;
            this->selectedIndex = i;
        }
    }
    if (!this->selectedRow.isvalid())
    {
        Notify("any_selected_profile");
        return;
    }
    // The caption names the profile, not the row's profileName: scrolling rewrites captions only,
    // so this is the name the player sees.
    const zString caption = this->selectedRow->GetText();
    if (caption.IsEmpty())
    {
        Notify("empty_profile");
        return;
    }
    ClickSound();
    if (Profiles())
    {
        Profiles()->SelectProfile(ToAnsi(caption));
    }
    // The profile is made current before either branch, so a dropped match is loaded with it
    // already selected.
    if (HvCommunicationServices::HasInstance() && HvCommunicationServices::Instance()->IsDropPending())
    {
        HvCommunicationServices::Instance()->LoadDroppedMatch();
    }
    else
    {
        ShowScreen(PlayerScreen);
    }
}

void
HvMainMenu::OnDeleteProfile(Event*)
{
    if (!this->selectedRow.isvalid())
    {
        Notify("any_selected_profile");
        return;
    }
    ClickSound();
    this->Ask(this->deleteQuestion, "confirmDeleteProfile");
}

void
HvMainMenu::OnCredits(Event*)
{
    ClickSound();
    ShowScreen(CreditsScreen);
}

void
HvMainMenu::OnProfilesUp(Event*)
{
    this->ScrollUp();
}

void
HvMainMenu::OnProfilesDown(Event*)
{
    this->ScrollDown();
}

void
HvMainMenu::OnSelect(Event* e)
{
    // Every row is marked again, so the row selected before is released when another is pressed.
    for (int i = 0; i < this->profileRows.Size(); i++)
    {
        ProfileRow& row = this->profileRows[i];
        const bool selected = row.profileName.IsValid() && e->GetSender() == row.nameButton.get_unsafe();
        MarkRow(row, selected);
        if (selected)
        {
            this->selectedRow = row.nameButton;
            this->selectedIndex = i;
        }
    }
    ClickSound();
}

void
HvMainMenu::OnEndEdit(Event*)
{
    // Each way out of CommitProfileName passes through EndProfileEntry, which hides both buttons;
    // BeginProfileEntry enables them for the next entry.
    this->entryRow.startButton->SetEnabled(false);
    this->entryRow.deleteButton->SetEnabled(false);
    this->CommitProfileName();
}

void
HvMainMenu::OnEntryClick(Event*)
{
    // Only the first click empties the entry. Later clicks find the flag cleared and leave the
    // typed text alone.
    if (this->showsDefaultText)
    {
        this->nameEntry->SetShowCursor(true);
        this->nameEntry->SetText(zString());
        this->showsDefaultText = false;
    }
}

void
HvMainMenu::OnEntryChar(Event*)
{
    if (this->showsDefaultText)
    {
        this->StripDefaultText();
    }
}

void
HvMainMenu::OnCancelEdit(Event*)
{
    this->EndProfileEntry();
}

//------------------------------------------------------------------------------
void
HvMainMenu::OnDeleteAnswer(int answer)
{
    // The selection is tested again because it may have gone since the question was put, for
    // instance through Close.
    if (Ok != answer || !this->selectedRow.isvalid())
    {
        return;
    }
    ClickSound();
    // Read before the rows are rewritten, since the caption is the only source of the name here.
    const zString name = ToAnsi(this->selectedRow->GetText());
    if (!Profiles() || !Profiles()->DeleteProfile(name))
    {
        return;
    }
    const int index = this->profileNames.FindIndex(name);
    if (index >= 0)
    {
        this->profileNames.EraseIndex(index);
    }
    for (int i = 0; i < this->profileRows.Size(); i++)
    {
        ProfileRow& row = this->profileRows[i];
        if (ToAnsi(row.profileName) == name)
        {
            row.profileName.Clear();
            MarkRow(row, false);
            row.nameButton->SetEnabled(false);
        }
    }
    // Closes the gap by refilling the rows from the top of the list, so a scrolled list jumps back
    // to its start.
    this->ShowProfileNames();
    for (int i = 0; i < this->profileRows.Size(); i++)
    {
        MarkRow(this->profileRows[i], false);
    }
    // No row takes over the selection; starting or deleting without choosing a row again gives a
    // notice.
    this->selectedRow = 0;
}

void
HvMainMenu::OnQuitAnswer(int answer)
{
    if (Ok == answer && HvAppServices::HasInstance())
    {
        HvAppServices::Instance()->RequestState("Exit");
    }
}

// Answers all three refusals of CommitProfileName. Ok begins a fresh entry with the prompt, not
// with the refused text.
void
HvMainMenu::OnCreationAnswer(int answer)
{
    if (Ok == answer)
    {
        this->BeginProfileEntry();
    }
    else
    {
        this->EndProfileEntry();
    }
}
} // namespace UI
