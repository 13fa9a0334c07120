//------------------------------------------------------------------------------
//  hvstartscreen_test.cc
//  The start screen on its stock layout with the real profile manager on a
//  temporary user tree: creating profiles through the entry, the names it
//  refuses, scrolling, selecting, deleting, starting and quitting.
//------------------------------------------------------------------------------
#include "tests/game/hvmenufixture.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/loader/userprofile.h"
#include "framework/ui/button.h"
#include "framework/ui/canvas.h"
#include "framework/ui/textbutton.h"
#include "framework/ui/textentry.h"
#include "framework/ui/textlabel.h"
#include "game/managers/profile/hvprofilemanager.h"
#include "game/ui/menu/hvmainmenu.h"
#include "support/testpaths.h"

// kept to this file: the test files are compiled in batches
namespace hvstartscreen_test
{

using namespace HvMenuTest;
using HvGuiTest::Log;
using HvGuiTest::TakeLog;
using Managers::HvGuiManager;
namespace fs = std::filesystem;

namespace
{
class HvStartScreen : public MenuFixture
{
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure())
        {
            return;
        }
        this->fs->SetAssign("proj", TestSupport::SourceDir().c_str());
        this->fs->SetAssign("user", this->Path("user").c_str());
        this->profiles = Managers::HvProfileManager::Create();
    }
    void TearDown() override
    {
        if (this->ui.isvalid())
        {
            this->gui->CloseAllWindows();
            this->profiles = 0;
            Loader::UserProfile::SetCurrent(0);
        }
        MenuFixture::TearDown();
    }
    /// profile folders the manager then finds
    void PutProfiles(std::initializer_list<const char*> names)
    {
        for (const char* n : names)
        {
            this->Write(std::string("user/Halvane/profiles/") + n + "/profile.xml", "<Profile/>\n");
        }
        this->profiles->ScanProfiles();
    }
    UI::HvMainMenu* Open()
    {
        this->gui->OpenWindow(0);
        UI::HvMainMenu* menu = (UI::HvMainMenu*)this->gui->GetWindow(0);
        EXPECT_TRUE(menu && menu->IsOpen() && menu->IsA(UI::HvMainMenu::RTTI));
        return menu;
    }
    UI::TextEntry* Entry(UI::HvMainMenu* m) const
    {
        return (UI::TextEntry*)m->GetCanvas()->FindChildElement("newProfileTextField");
    }
    UI::Element* Child(UI::HvMainMenu* m, const char* name) const
    {
        return m->GetCanvas()->FindChildElement(name);
    }
    /// "New profile", a click into the entry, the characters typed one by one
    void Type(UI::HvMainMenu* m, const char* text)
    {
        Send(m, "NewProfile");
        UI::TextEntry* entry = Entry(m);
        EXPECT_TRUE(entry->IsEditing());
        Send(m, "UI_TE_LEFTCLICK");
        for (const char* c = text; *c; c++)
        {
            entry->OnChar((unsigned char)*c);
        }
        this->Frame();
    }
    /// the canvas's elements as shown: name, visible, enabled, one a line
    static std::string Shown(UI::HvMainMenu* m)
    {
        std::string s;
        for (const Ptr<UI::Element>& e : m->GetCanvas()->GetChildElements())
        {
            s += std::string(e->GetName().Get()) + (e->IsVisible() ? " shown" : " hidden") +
                 (e->IsEnabled() ? " enabled\n" : " disabled\n");
        }
        return s;
    }
    std::string Caption(UI::HvMainMenu* m, int row) const { return m->GetRow(row).nameButton->GetText().Get(); }
    bool ProfileFolder(const char* name) const
    {
        return fs::is_directory(this->dir / "user/Halvane/profiles" / name);
    }
    /// the message box's text, empty when none is open
    std::string BoxText() const
    {
        UI::HvWindow* box = this->gui->GetSlot(HvGuiManager::MessageBox);
        if (!this->MessageBoxOpen())
        {
            return std::string();
        }
        UI::Element* text = box->GetCanvas()->FindChildElement("text");
        return text ? ((UI::TextLabel*)text)->GetText().Get() : std::string("?");
    }

    Ptr<Managers::HvProfileManager> profiles;
};
} // namespace

TEST_F(HvStartScreen, ANewProfileLosesItsBlanksAndStandsSelectedInRowZero)
{
    this->PutProfiles({ "Bert" });
    UI::HvMainMenu* m = this->Open();
    EXPECT_EQ("Bert", Caption(m, 0));
    // a row with a profile can be started at once, deleted only once selected
    EXPECT_TRUE(Child(m, "startProf")->IsEnabled());
    EXPECT_FALSE(Child(m, "delProf")->IsEnabled());
    EXPECT_EQ(1, this->gameClock->GetPauseCounter());

    this->Type(m, "  Anna  ");
    // while the name is entered only the entry's two buttons can be used
    EXPECT_FALSE(Child(m, "exit")->IsEnabled());
    EXPECT_FALSE(Child(m, "newProfile")->IsVisible());
    EXPECT_TRUE(Child(m, "startProfEntry")->IsVisible() && Child(m, "startProfEntry")->IsEnabled());
    TakeLog();
    Send(m, "UI_TE_ENDEDIT");

    EXPECT_TRUE(ProfileFolder("Anna"));
    EXPECT_STREQ("Anna", this->profiles->GetProfileName().Get());
    EXPECT_EQ("Anna", Caption(m, 0));
    EXPECT_EQ("Bert", Caption(m, 1));
    EXPECT_EQ(m->GetRow(0).nameButton.get_unsafe(), m->GetSelectedRow());
    EXPECT_TRUE(m->GetRow(0).nameButton->IsPressed());
    EXPECT_FALSE(m->GetRow(1).nameButton->IsPressed());
    EXPECT_TRUE(Child(m, "startProf")->IsEnabled() && Child(m, "delProf")->IsEnabled());
    EXPECT_TRUE(Child(m, "startProf1")->IsEnabled());
    EXPECT_FALSE(Child(m, "delProf1")->IsEnabled());
    EXPECT_FALSE(Entry(m)->IsVisible());
    EXPECT_TRUE(Child(m, "newProfile")->IsVisible());
    EXPECT_TRUE(Child(m, "exit")->IsEnabled());
    EXPECT_FALSE(this->MessageBoxOpen());

    // opened again the list follows the manager's order
    this->gui->CloseWindow(0);
    this->Frame();
    EXPECT_EQ(0, this->gameClock->GetPauseCounter());
    m = this->Open();
    const Util::Array<zString> names = this->profiles->GetUserProfileNames();
    ASSERT_EQ(2, names.Size());
    EXPECT_EQ(names[0].Get(), Caption(m, 0));
    EXPECT_EQ(nullptr, m->GetSelectedRow());
}

// The profiles found at start are listed by name. A profile just made heads
// the list in row 0, selected, with the list shown from its first name; the
// manager appends it, so the screen opened again shows it after the others,
// and the next start's scan in its place by name.
TEST_F(HvStartScreen, ANewProfileHeadsTheListUntilTheScreenOpensAgain)
{
    const struct
    {
        std::initializer_list<const char*> existing;
        const char* typed;
    } cases[] = {
        { { "Bert", "Dora" }, "Cleo" },
        // byte order, as the folders are listed: capitals first
        { { "anna", "Bert" }, "Cleo" },
        { { "P0", "P1", "P2", "P3", "P4", "P5" }, "P9" },
        { { "P0", "P1", "P2", "P3", "P4", "P5" }, "A1" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        this->profiles->CloseAllProfiles();
        fs::remove_all(this->dir / "user/Halvane/profiles");
        this->PutProfiles(c.existing);
        std::vector<std::string> found(c.existing.begin(), c.existing.end());
        std::sort(found.begin(), found.end());
        UI::HvMainMenu* m = this->Open();
        const auto shown = [&](const std::vector<std::string>& names, const char* road) {
            const Util::Array<zString>& listed = m->GetProfileNames();
            ASSERT_EQ((int)names.size(), listed.Size()) << road;
            for (size_t i = 0; i < names.size(); i++)
            {
                EXPECT_EQ(names[i], listed[(int)i].Get()) << road;
            }
            for (int i = 0; i < UI::HvMainMenu::NumRows; i++)
            {
                EXPECT_EQ(i < (int)names.size() ? names[i] : std::string(), Caption(m, i)) << road << " row " << i;
            }
        };
        shown(found, "at the start");
        Send(m, "Select", m->GetRow(1).nameButton.get_unsafe());
        this->Type(m, c.typed);
        Send(m, "UI_TE_ENDEDIT");
        ASSERT_TRUE(ProfileFolder(c.typed));
        std::vector<std::string> created = found;
        created.insert(created.begin(), c.typed);
        shown(created, "once created");
        EXPECT_EQ(0, m->GetScrollOffset());
        EXPECT_EQ(0, m->GetSelectedIndex());
        EXPECT_EQ(m->GetRow(0).nameButton.get_unsafe(), m->GetSelectedRow());
        for (int i = 0; i < UI::HvMainMenu::NumRows; i++)
        {
            EXPECT_EQ(0 == i, m->GetRow(i).nameButton->IsPressed()) << "row " << i;
            EXPECT_EQ(0 == i, m->GetRow(i).deleteButton->IsEnabled()) << "row " << i;
        }
        // row 0 starts the new profile
        this->profiles->SelectProfile(found[0].c_str());
        Send(m, "StartProfile", m->GetRow(0).startButton.get_unsafe());
        EXPECT_STREQ(c.typed, this->profiles->GetProfileName().Get());
        EXPECT_EQ(1, this->gui->GetCurrentScreenId());

        // the credits and back: the manager's order, the new one appended
        this->gui->OpenWindow(3);
        this->Frame();
        m = this->Open();
        std::vector<std::string> appended = found;
        appended.push_back(c.typed);
        shown(appended, "opened again");
        // deleting the first name keeps the others' order
        Send(m, "Select", m->GetRow(0).nameButton.get_unsafe());
        Send(m, "DeleteProfile");
        this->Answer(1);
        this->Frame();
        appended.erase(appended.begin());
        shown(appended, "after deleting");
        this->gui->CloseWindow(0);
        this->Frame();

        // the next start: by name
        this->profiles->CloseAllProfiles();
        this->profiles->ScanProfiles();
        m = this->Open();
        std::sort(appended.begin(), appended.end());
        shown(appended, "at the next start");
        this->gui->CloseWindow(0);
        this->Frame();
    }
}

// Deleting another profile while a new one heads the list keeps it there.
TEST_F(HvStartScreen, DeletingKeepsTheNewProfileAtTheHead)
{
    this->PutProfiles({ "Bert", "Dora" });
    UI::HvMainMenu* m = this->Open();
    this->Type(m, "Cleo");
    Send(m, "UI_TE_ENDEDIT");
    Send(m, "Select", m->GetRow(2).nameButton.get_unsafe());
    ASSERT_EQ("Dora", Caption(m, 2));
    Send(m, "DeleteProfile");
    this->Answer(1);
    this->Frame();
    EXPECT_EQ("Cleo", Caption(m, 0));
    EXPECT_EQ("Bert", Caption(m, 1));
    EXPECT_EQ("", Caption(m, 2));
    EXPECT_EQ(nullptr, m->GetSelectedRow());
}

// A character a name may not hold is taken by the entry and does nothing:
// the text, the screen's elements, the message box and the sounds stay as
// they were.
TEST_F(HvStartScreen, ACharacterANameMayNotHoldIsIgnored)
{
    UI::HvMainMenu* m = this->Open();
    this->Type(m, "Jo_2 ");
    const std::string before = this->Shown(m);
    TakeLog();
    // "\xfc" and "\xe9" in the code page, then signs of no name
    for (unsigned char c : std::string("\xfc\xe9#-./"))
    {
        EXPECT_TRUE(Entry(m)->OnChar(c)) << (int)c;
    }
    this->Frame();
    EXPECT_STREQ("Jo_2 ", Entry(m)->GetText().Get());
    EXPECT_TRUE(Entry(m)->IsEditing());
    EXPECT_EQ(before, this->Shown(m));
    EXPECT_FALSE(this->MessageBoxOpen());
    EXPECT_EQ("", TakeLog());
}

TEST_F(HvStartScreen, TheEntryTakesTwelveAllowedCharacters)
{
    UI::HvMainMenu* m = this->Open();
    this->Type(m, "Ab#-:c./123456789012345");
    EXPECT_STREQ("Abc123456789", Entry(m)->GetText().Get());
    Send(m, "UI_TE_ENDEDIT");
    EXPECT_TRUE(ProfileFolder("Abc123456789"));
}

TEST_F(HvStartScreen, TypingOverThePromptKeepsTheCharacter)
{
    UI::HvMainMenu* m = this->Open();
    Send(m, "NewProfile");
    UI::TextEntry* entry = Entry(m);
    ASSERT_TRUE(m->ShowsDefaultText());
    EXPECT_EQ(m->GetDefaultEntryText(), entry->GetText());
    // the cursor stands at the end of the prompt: the character lands behind it
    entry->OnChar('K');
    this->Frame();
    EXPECT_FALSE(m->ShowsDefaultText());
    EXPECT_STREQ("K", entry->GetText().Get());
    EXPECT_TRUE(entry->IsEditing());
}

TEST_F(HvStartScreen, RefusedNamesCreateNothingAndAskToTypeAgain)
{
    this->PutProfiles({ "Anna" });
    struct Case
    {
        const char* typed;
        /// end the entry on the prompt without typing
        bool onPrompt;
        /// the locale's set of characters is not relied upon
        bool anyCharacter;
        const char* key;
    };
    const Case cases[] = {
        { "", true, false, "abortProfileCreation" },
        { "    ", false, false, "abortProfileCreation" },
        { "Anna", false, false, "profileExists" },
        { "a-b", false, true, "profileNameRefused" },
        { "x#y", false, true, "profileNameRefused" },
        { "..", false, true, "profileNameRefused" },
        { "C:d", false, true, "profileNameRefused" },
    };
    UI::HvMainMenu* m = this->Open();
    for (const Case& c : cases)
    {
        if (c.onPrompt)
        {
            Send(m, "NewProfile");
        }
        else
        {
            Send(m, "NewProfile");
            Send(m, "UI_TE_LEFTCLICK");
            if (c.anyCharacter)
            {
                Entry(m)->SetCharRestrictionSet(zString());
            }
            for (const char* ch = c.typed; *ch; ch++)
            {
                Entry(m)->OnChar((unsigned char)*ch);
            }
        }
        Send(m, "UI_TE_ENDEDIT");
        EXPECT_EQ(this->locale->GetLocaleText(c.key).Get(), this->BoxText()) << c.typed;
        EXPECT_EQ(1, this->profiles->GetUserProfileNames().Size()) << c.typed;
        EXPECT_FALSE(Entry(m)->IsVisible()) << c.typed;
        // OK: the player types again
        this->Answer(1);
        this->Frame();
        EXPECT_TRUE(Entry(m)->IsVisible() && Entry(m)->IsEditing()) << c.typed;
        Send(m, "UI_TE_CANCELEDIT");
        EXPECT_FALSE(Entry(m)->IsVisible()) << c.typed;
        EXPECT_TRUE(Child(m, "newProfile")->IsVisible()) << c.typed;
    }
    EXPECT_EQ(1, (int)std::distance(fs::directory_iterator(this->dir / "user/Halvane/profiles"), {}));
}

TEST_F(HvStartScreen, SevenProfilesScrollByOneNameWithinTheList)
{
    this->PutProfiles({ "P0", "P1", "P2", "P3", "P4", "P5", "P6" });
    UI::HvMainMenu* m = this->Open();
    const Util::Array<zString> names = m->GetProfileNames();
    ASSERT_EQ(7, names.Size());
    TakeLog();
    Send(m, "ProfilesUp");
    EXPECT_EQ("", TakeLog());
    EXPECT_EQ(0, m->GetScrollOffset());
    Send(m, "ProfilesDown");
    Send(m, "ProfilesDown");
    EXPECT_EQ("play ok_button, play ok_button", TakeLog());
    for (int i = 0; i < 5; i++)
    {
        EXPECT_EQ(names[i + 2].Get(), Caption(m, i)) << i;
    }
    Send(m, "ProfilesDown");
    EXPECT_EQ("", TakeLog());
    EXPECT_EQ(2, m->GetScrollOffset());
    EXPECT_EQ(names[6].Get(), Caption(m, 4));
    Send(m, "ProfilesUp");
    EXPECT_EQ("play ok_button", TakeLog());
    EXPECT_EQ(names[1].Get(), Caption(m, 0));

    // the selected row stands for the name it shows: starting takes that profile
    Send(m, "Select", m->GetRow(3).nameButton.get_unsafe());
    Send(m, "StartProfile");
    EXPECT_STREQ(names[4].Get(), this->profiles->GetProfileName().Get());
    EXPECT_EQ(1, this->gui->GetCurrentScreenId());
}

// A row's start button can be used before its row is selected and starts
// that row's profile, whichever row was selected; delete still needs the
// row selected.
TEST_F(HvStartScreen, ARowsStartButtonStartsItsProfileAtOnce)
{
    this->PutProfiles({ "Anna", "Bert", "Cleo" });
    UI::HvMainMenu* m = this->Open();
    for (int i = 0; i < UI::HvMainMenu::NumRows; i++)
    {
        EXPECT_EQ(i < 3, m->GetRow(i).startButton->IsEnabled()) << i;
        EXPECT_FALSE(m->GetRow(i).deleteButton->IsEnabled()) << i;
    }
    Send(m, "Select", m->GetRow(0).nameButton.get_unsafe());
    EXPECT_TRUE(m->GetRow(2).startButton->IsEnabled());
    EXPECT_FALSE(m->GetRow(2).deleteButton->IsEnabled());

    const std::string name = Caption(m, 2);
    Send(m, "StartProfile", m->GetRow(2).startButton.get_unsafe());
    EXPECT_FALSE(this->MessageBoxOpen()) << this->BoxText();
    EXPECT_EQ(name, this->profiles->GetProfileName().Get());
    EXPECT_EQ(1, this->gui->GetCurrentScreenId());
    EXPECT_EQ(2, m->GetSelectedIndex());
}

TEST_F(HvStartScreen, WithoutProfilesNothingCanBeStartedOrDeleted)
{
    UI::HvMainMenu* m = this->Open();
    for (int i = 0; i < UI::HvMainMenu::NumRows; i++)
    {
        EXPECT_FALSE(m->GetRow(i).nameButton->IsEnabled()) << i;
        EXPECT_EQ("", Caption(m, i)) << i;
        EXPECT_FALSE(m->GetRow(i).startButton->IsEnabled()) << i;
        EXPECT_FALSE(m->GetRow(i).deleteButton->IsEnabled()) << i;
    }
    for (const char* event : { "StartProfile", "DeleteProfile" })
    {
        Send(m, event);
        EXPECT_EQ(this->locale->GetLocaleText("any_selected_profile").Get(), this->BoxText()) << event;
        this->Answer(1);
        this->Frame();
    }
    EXPECT_EQ(0, this->gui->GetCurrentScreenId());
}

TEST_F(HvStartScreen, DeletingAsksFirstAndRefillsTheRows)
{
    this->PutProfiles({ "Anna", "Bert", "Cleo" });
    UI::HvMainMenu* m = this->Open();
    const std::string doomed = Caption(m, 1);
    Send(m, "Select", m->GetRow(1).nameButton.get_unsafe());
    EXPECT_EQ(1, m->GetSelectedIndex());
    EXPECT_TRUE(m->GetRow(1).deleteButton->IsEnabled());

    Send(m, "DeleteProfile");
    EXPECT_EQ(this->locale->GetLocaleText("confirmDeleteProfile").Get(), this->BoxText());
    this->Answer(2);
    this->Frame();
    EXPECT_TRUE(ProfileFolder(doomed.c_str()));
    EXPECT_EQ(m->GetRow(1).nameButton.get_unsafe(), m->GetSelectedRow());

    Send(m, "DeleteProfile");
    this->Answer(1);
    this->Frame();
    EXPECT_FALSE(ProfileFolder(doomed.c_str()));
    EXPECT_EQ(nullptr, m->GetSelectedRow());
    EXPECT_EQ(2, m->GetProfileNames().Size());
    EXPECT_NE(doomed, Caption(m, 0));
    EXPECT_NE(doomed, Caption(m, 1));
    EXPECT_EQ("", Caption(m, 2));
    EXPECT_FALSE(m->GetRow(2).nameButton->IsEnabled());
    for (int i = 0; i < 3; i++)
    {
        EXPECT_FALSE(m->GetRow(i).nameButton->IsPressed()) << i;
        EXPECT_FALSE(m->GetRow(i).deleteButton->IsEnabled()) << i;
    }
    // the answer was used once
    this->Frame();
    EXPECT_EQ(2, (int)this->profiles->GetUserProfileNames().Size());
}

TEST_F(HvStartScreen, QuittingAsksFirst)
{
    UI::HvMainMenu* m = this->Open();
    Send(m, "NewProfile");
    Send(m, "Quit");
    // the entry ends before the question
    EXPECT_FALSE(Entry(m)->IsVisible());
    EXPECT_EQ(this->locale->GetLocaleText("quitGameMessage").Get(), this->BoxText());
    TakeLog();
    this->Answer(2);
    this->Frame();
    EXPECT_EQ("play ui_cancel", TakeLog());
    EXPECT_TRUE(m->IsOpen());
    Send(m, "Quit");
    this->Answer(1);
    this->Frame();
    EXPECT_EQ("play ok_button, play ui_confirmation, state Exit", TakeLog());
}

}  // namespace hvstartscreen_test
