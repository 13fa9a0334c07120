#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::HvMainMenu

    The start screen ("gui/startscreen", window id 0): the user profiles in
    five rows ("profil1".."profil5" with their start and delete buttons)
    scrolled by "ProfilesUp"/"ProfilesDown", a new profile typed into the
    entry "newProfileTextField" that takes the place of "newProfile",
    deleting and quitting after a question, the credits, and starting: the
    chosen profile becomes current and the player screen opens, or a match
    file dropped onto the window is loaded. The world stands still while
    the screen is open.

    The list is the profile manager's order on every opening; a profile
    just created heads it, selected, until the screen is opened again.
    A character the entry does not allow is ignored.

    A typed name loses the blanks around it and must be a name that can be
    a folder and stand in the match texts (IsAcceptableProfileName); the
    prompt text itself is no name.
*/
#include "game/ui/menu/hvmenuwindow.h"

namespace UI
{
class TextButton;
class TextEntry;

class HvMainMenu : public HvMenuWindow, public HvMenuSingleton<HvMainMenu>
{
    FoundationDeclareClass(HvMainMenu);
public:
    /// one row of the list
    struct ProfileRow
    {
        /// the name the row stands for (UTF-8), empty for an empty row
        zString profileName;
        Ptr<TextButton> nameButton;
        Ptr<Element> startButton;
        Ptr<Element> deleteButton;
    };
    static const int NumRows = 5;
    /// the longest profile name
    static const int MaxNameLength = 12;

    HvMainMenu();
    void Open() override;
    void Close() override;

    /// 1 to 12 letters, digits, blanks and "_" (not only blanks)
    static bool IsAcceptableProfileName(const zString& name);

    const Util::Array<zString>& GetProfileNames() const { return this->profileNames; }
    const ProfileRow& GetRow(int i) const { return this->profileRows[i]; }
    int GetScrollOffset() const { return this->scrollOffset; }
    int GetSelectedIndex() const { return this->selectedIndex; }
    TextButton* GetSelectedRow() const { return this->selectedRow.get_unsafe(); }
    bool ShowsDefaultText() const { return this->showsDefaultText; }
    const zString& GetDefaultEntryText() const { return this->defaultEntryText; }

protected:
    ~HvMainMenu() override;

private:
    void OnQuit(Event* e);
    void OnNewProfile(Event* e);
    void OnStartProfile(Event* e);
    void OnDeleteProfile(Event* e);
    void OnCredits(Event* e);
    void OnProfilesUp(Event* e);
    void OnProfilesDown(Event* e);
    void OnSelect(Event* e);
    void OnEndEdit(Event* e);
    void OnEntryClick(Event* e);
    void OnEntryChar(Event* e);
    void OnCancelEdit(Event* e);
    void OnDeleteAnswer(int answer);
    void OnQuitAnswer(int answer);
    void OnCreationAnswer(int answer);

    void SetUpControls();
    void ShowProfileNames();
    void CaptionRowsFrom(int offset);
    void ScrollUp();
    void ScrollDown();
    void BeginProfileEntry();
    void EndProfileEntry();
    void StripDefaultText();
    void CommitProfileName();
    void CreateNewProfile();
    /// every button of the canvas enabled or disabled
    void EnableButtons(bool on);
    /// the row's start and delete buttons and its pressed state
    static void MarkRow(ProfileRow& row, bool selected);
    /// the row's caption (UTF-8)
    void SetCaption(ProfileRow& row, const zString& name);

    Util::Array<ProfileRow> profileRows;
    /// the new-profile line: its start and delete buttons and the name being created
    ProfileRow entryRow;
    /// "newProfile", hidden while the name is entered
    Ptr<Element> newProfileButton;
    Ptr<TextEntry> nameEntry;
    /// system code page, list order
    Util::Array<zString> profileNames;
    Ptr<TextButton> selectedRow;
    int selectedIndex;
    int scrollOffset;
    zString defaultEntryText;
    bool showsDefaultText;
    int deleteQuestion;
    int quitQuestion;
    int creationQuestion;
};
} // namespace UI
HvRegisterWindowClass(UI::HvMainMenu, "UI::HvMainMenu");
