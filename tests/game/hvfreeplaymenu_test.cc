//------------------------------------------------------------------------------
//  The free-play screen and its extended options on their stock layouts:
//  the map list, modes and tabs, the start and continue questions, and the
//  choices the options write into the free-play settings.
//------------------------------------------------------------------------------
#include <algorithm>
#include <sys/stat.h>
#include "framework/ui/canvas.h"
#include "framework/ui/checkbutton.h"
#include "framework/ui/checkbuttongroup.h"
#include "framework/ui/list.h"
#include "framework/ui/textbutton.h"
#include "framework/ui/textentry.h"
#include "framework/ui/textlabel.h"
#include "game/gamekernel/hvsession.h"
#include "game/managers/campaign/hvfreeplaymanager.h"
#include "game/managers/communication/hvcommunicationmanager.h"
#include "game/ui/menu/hvextoptions.h"
#include "game/ui/menu/hvfreeplaymenu.h"
#include "support/testpaths.h"
#include "tests/game/hvmenufixture.h"
#include "tests/game/hvmetafixture.h"
#include "tests/game/hvsessionfixture.h"

// kept to this file: the test files are compiled in batches
namespace hvfreeplaymenu_test
{

using Managers::HvFreeplayManager;
using Managers::HvGuiManager;
using UI::HvExtOptions;
using UI::HvFreePlayMenu;
using HvMetaTest::S;
namespace fs = std::filesystem;

namespace
{
/// the fake host with the real locale texts and a profile "Anna"
class LocaleHost : public HvMetaTest::FakeHost
{
public:
    // The qualified call goes straight to HvMetaHost, past whatever FakeHost does with the key,
    // because the tests compare displayed sentences such as "Local game" word for word.
    zString GetLocaleText(const zString& key) override { return HvMetaHost::GetLocaleText(key); }
};

// Puts a free-play manager and a meta host on top of the menu fixture. The tests drive the screen
// by sending it events and running frames, then read the result from the manager, the message box
// or the lines the host recorded.
class HvFreePlayScreenTest : public HvMenuTest::MenuFixture
{
protected:
    // The base part comes first because it provides the file server used below. The assigns and
    // the host are in place before the manager is created.
    void SetUp() override
    {
        HvMenuTest::MenuFixture::SetUp();
        // A skip or a fatal failure in the base SetUp only leaves that function, so it has to be
        // asked for here before its members are used.
        if (this->IsSkipped() || this->HasFatalFailure())
        {
            return;
        }
        // Paths such as "user:Halvane/profiles/Anna/..." resolve into this folder. WriteUser
        // writes to the same place, so a file it creates is what the game code finds.
        fs::create_directories(this->Path("user"));
        this->fs->SetAssign("user", this->Path("user").c_str());
        // the stock free-play maps and their table
        this->fs->SetAssign("proj", TestSupport::SourceDir().c_str());
        // The registered pointer refers to a member of this fixture, so TearDown has to clear it
        // before the fixture is destroyed.
        SetMetaHost(&this->host);
        this->free = HvFreeplayManager::Create();
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even when SetUp returned early, so the handles are tested
        // before use.
        if (this->ui.isvalid())
        {
            if (this->gui.isvalid())
            {
                // Windows are closed and one more frame runs while the manager and the host still
                // exist. Only then is the manager released, and the host pointer is cleared last.
                this->gui->CloseAllWindows();
            }
            this->Frame();
            this->free = 0;
            SetMetaHost(0);
        }
        HvMenuTest::MenuFixture::TearDown();
    }
    // Opens window 8 and runs one frame, so that the first map is selected when the test gets the
    // pointer. The result is null if window 8 is not a free-play menu.
    HvFreePlayMenu* OpenScreen()
    {
        this->gui->OpenWindow(8);
        HvFreePlayMenu* screen = dynamic_cast<HvFreePlayMenu*>(this->gui->GetWindow(8));
        // the list's selection event of the first map
        this->Frame();
        return screen;
    }
    // Finds a named element on the window's canvas. The IsA test makes the static_cast valid; a
    // missing element and one of another type both give null.
    template <class T>
    T* Child(UI::Window* w, const char* name)
    {
        UI::Element* e = w->GetCanvas()->FindChildElement(name);
        return (e && e->IsA(T::RTTI)) ? static_cast<T*>(e) : 0;
    }
    // Creates the missing parent folders and replaces an existing file. The binary mode keeps line
    // ends as given.
    void WriteUser(const std::string& rel, const std::string& text, bool executable = false)
    {
        const fs::path p = this->Path("user/" + rel);
        fs::create_directories(p.parent_path());
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its mode is changed.
        std::ofstream(p, std::ios::binary) << text;
        chmod(p.c_str(), executable ? 0755 : 0644);
    }
    // Gives "" for a missing box, a closed box and a box without its label. A comparison with a
    // non-empty text therefore also proves that the box is open.
    std::string BoxText()
    {
        UI::HvWindow* box = this->gui->GetSlot(HvGuiManager::MessageBox);
        if (!box || !box->IsOpen())
        {
            return "";
        }
        UI::TextLabel* label = this->Child<UI::TextLabel>(box, "text");
        return label ? S(label->GetText()) : "";
    }
    // The options window is reached through its singleton, since the event itself returns nothing
    // to the test. Null means that the event opened no window.
    HvExtOptions* OpenOptions(HvFreePlayMenu* screen)
    {
        Send(screen, "ExtOptions");
        return HvExtOptions::HasInstance() ? HvExtOptions::Instance() : 0;
    }

    // Members are destroyed in reverse order, so the host declared here outlives the manager
    // pointer below it, even where TearDown did not release that pointer.
    LocaleHost host;
    Ptr<HvFreeplayManager> free;
};
} // namespace

//------------------------------------------------------------------------------
TEST_F(HvFreePlayScreenTest, OpensOnTheMapListInThePlayerAgainstComputerMode)
{
    HvFreePlayMenu* screen = this->OpenScreen();
    ASSERT_TRUE(screen && screen->IsOpen());
    // Entries 0 and 1 are both read below, so fewer than two maps must end the test here.
    ASSERT_GE(screen->GetMapEntries().Size(), 2);
    EXPECT_EQ(screen->GetMapEntries().Size(), screen->GetListItems().Size());
    EXPECT_EQ(0, screen->GetSelectedIndex());
    // the stock custom maps have no pictures; their text names the kind
    const HvFreePlayMenu::MapEntry& first = screen->GetMapEntries()[0];
    // Position 0 means that the text begins with these words; what follows them is left open.
    EXPECT_EQ(0u, S(first.descriptionText).find("Custom map\n\n"));
    EXPECT_EQ("textures:gui/nopic.dds", S(screen->GetListItems()[0].pictureLabel->GetTexture()));
    EXPECT_TRUE(screen->GetListItems()[0].selectionButton->IsChecked());
    EXPECT_FALSE(screen->GetListItems()[1].selectionButton->IsChecked());
    EXPECT_EQ("Local game", S(this->Child<UI::TextLabel>(screen, "PlayerHeadline")->GetText()));
    EXPECT_EQ(1, this->Child<UI::CheckButtonGroup>(screen, "CheckButtonGroup")->GetCheckedIndex());
    // The client types as these tests use them: 1 is a person at this computer, 2 a network
    // player, 3 the built-in computer and 4 an external program. Mode 1 therefore gives 1 and 3.
    EXPECT_EQ(1, this->free->GetPlayer1Type());
    EXPECT_EQ(3, this->free->GetPlayer2Type());
    EXPECT_EQ("Anna", S(this->free->GetPlayer1Name()));
    EXPECT_EQ("Computer", S(this->free->GetPlayer2Name()));
    EXPECT_EQ("user:Halvane/profiles/Anna/export/data/tables/db/set0/", S(this->free->GetRuleSetFolder()));
    // no saved game: Continue stays disabled
    EXPECT_FALSE(this->Child<UI::Element>(screen, "Continue")->GetOwnEnabled());

    // a second click on the selected map keeps it but clears its mark
    this->Child<UI::List>(screen, "MapList")->SelectItem(0);
    this->Frame();
    EXPECT_EQ(0, screen->GetSelectedIndex());
    EXPECT_FALSE(screen->GetListItems()[0].selectionButton->IsChecked());
}

TEST_F(HvFreePlayScreenTest, StartAsksWithTheSettingsOkStartsCancelRestoresTheMode)
{
    HvFreePlayMenu* screen = this->OpenScreen();
    ASSERT_TRUE(screen);
    const std::string map = S(screen->GetMapEntries()[0].mapName);
    Send(screen, "StartGame");
    EXPECT_TRUE(screen->IsStartQuestionPending());
    EXPECT_EQ("Start the match with these settings?\n\nGame mode: Player against computer\nMap: " + map +
                  "\n\nPlayer 1: Anna\nPlayer 2: Computer",
              this->BoxText());

    // Cancel: what was changed meanwhile gives way to the checked mode
    this->free->SetPlayer2Type(4);
    this->free->SetPlayer2Name("Hal");
    // Answer(2) is Cancel and Answer(1) is OK. The frame that follows lets the screen act on the
    // answer.
    this->Answer(2);
    this->Frame();
    EXPECT_FALSE(screen->IsStartQuestionPending());
    EXPECT_EQ(3, this->free->GetPlayer2Type());
    EXPECT_EQ("Computer", S(this->free->GetPlayer2Name()));
    EXPECT_TRUE(screen->IsOpen());

    // Drops the lines recorded so far, so that the search below sees only what this start causes.
    this->host.Take();
    Send(screen, "StartGame");
    this->Answer(1);
    this->Frame();
    this->Frame();
    EXPECT_FALSE(screen->IsOpen());
    bool started = false;
    for (const std::string& line : this->host.Take())
    {
        // Each seat is recorded as name/type: "Anna/1 Computer/3" is the person Anna against the
        // built-in computer. Comparing with 0 asks for the line to begin this way.
        started = started || line.find("freeplay match Anna/1 Computer/3") == 0;
    }
    EXPECT_TRUE(started);
}

// A profile folder that cannot be written starts no match: the player is
// told in plain words and stays on the free-play screen. (The folder is a
// file here, which not even root can write into.)
TEST_F(HvFreePlayScreenTest, AProfileFolderThatCannotBeWrittenStartsNoMatch)
{
    this->WriteUser("Halvane/profiles/Anna", "not a folder\n");
    HvFreePlayMenu* screen = this->OpenScreen();
    ASSERT_TRUE(screen);
    Send(screen, "StartGame");
    ASSERT_TRUE(screen->IsStartQuestionPending());
    this->host.Take();
    // The capture begins just before the answer, so the count of lines below covers the refused
    // start and not the opening of the screen.
    testing::internal::CaptureStderr();
    this->Answer(1);
    // Two frames, as in the successful start of the test before, so that a match starting in spite
    // of the refusal would have time to show up in the host's lines.
    this->Frame();
    this->Frame();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(screen->IsOpen());
    EXPECT_EQ(S(this->host.GetLocaleText("profileNotWritable")), this->BoxText());
    // one line on stderr, naming the folder
    EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n')) << said;
    EXPECT_NE(std::string::npos, said.find("profiles/Anna' cannot be written; the match is not started.")) << said;
    bool started = false;
    for (const std::string& line : this->host.Take())
    {
        // Either line would prove a start: the match being set up or the game state being entered.
        started = started || line.find("freeplay match") == 0 || line.find("enter Game") == 0;
    }
    EXPECT_FALSE(started);
}

TEST_F(HvFreePlayScreenTest, NetworkTabAndModesWriteTheClientTypes)
{
    HvFreePlayMenu* screen = this->OpenScreen();
    ASSERT_TRUE(screen);
    UI::CheckButtonGroup* modes = this->Child<UI::CheckButtonGroup>(screen, "CheckButtonGroup");
    // One row per mode button: its index, the types expected for both seats and their names. Row {
    // 2, 3, 3, ... } says that button 2 puts the built-in computer in both seats, numbered
    // "Computer 1" and "Computer 2". Mode 1 stands last, so the tab checks after the loop start
    // from a person against the computer.
    struct Case
    {
        int mode, t1, t2;
        const char* name1;
        const char* name2;
    };
    const Case cases[] = { { 0, 1, 1, "Anna", "Player 2" }, { 2, 3, 3, "Computer 1", "Computer 2" },
                           { 1, 1, 3, "Anna", "Computer" } };
    for (const Case& c : cases)
    {
        // The test sets the check itself and then sends the event with the button as its sender,
        // so the group already shows the new mode when the screen handles it.
        modes->SetCheckedIndex(c.mode);
        Send(screen, "Select", modes->GetCheckButtons()[c.mode].get_unsafe());
        EXPECT_EQ(c.t1, this->free->GetPlayer1Type()) << c.mode;
        EXPECT_EQ(c.t2, this->free->GetPlayer2Type()) << c.mode;
        EXPECT_EQ(c.name1, S(this->free->GetPlayer1Name())) << c.mode;
        EXPECT_EQ(c.name2, S(this->free->GetPlayer2Name())) << c.mode;
        // the local tab asks nothing on a mode
        EXPECT_FALSE(this->MessageBoxOpen());
    }

    Send(screen, "Multiplayer", this->Child<UI::Element>(screen, "Multiplayer"));
    EXPECT_TRUE(screen->IsMultiplayerTab());
    // The network tab keeps the person in the first seat and gives the second seat type 2,
    // replacing the 3 that mode 1 had left there.
    EXPECT_EQ(1, this->free->GetPlayer1Type());
    EXPECT_EQ(2, this->free->GetPlayer2Type());
    EXPECT_EQ("Network game", S(this->Child<UI::TextLabel>(screen, "PlayerHeadline")->GetText()));
    EXPECT_FALSE(this->Child<UI::Element>(screen, "Continue")->GetOwnVisible());
    EXPECT_FALSE(this->Child<UI::Element>(screen, "TextLabel2")->GetOwnVisible());
    EXPECT_NE(std::string::npos, this->BoxText().find("new network game"));
    EXPECT_EQ("Player 2", S(this->free->GetPlayer2Name()));

    Send(screen, "Player2", this->Child<UI::Element>(screen, "Player2"));
    EXPECT_FALSE(screen->IsMultiplayerTab());
    // Mode 1 was the last one checked, so leaving the network tab is expected to bring type 3 back
    // to the second seat.
    EXPECT_EQ(3, this->free->GetPlayer2Type());
    EXPECT_EQ("Local game", S(this->Child<UI::TextLabel>(screen, "PlayerHeadline")->GetText()));
    EXPECT_TRUE(this->Child<UI::Element>(screen, "TextLabel3")->GetOwnVisible());

    // names differing only in case are no events of the screen
    Send(screen, "startgame");
    EXPECT_FALSE(screen->IsStartQuestionPending());
}

TEST_F(HvFreePlayScreenTest, ContinueReadsTheSavedMatchAndHandsItToTheManager)
{
    HvFreePlayMenu* screen = this->OpenScreen();
    ASSERT_TRUE(screen);
    const std::string map = S(screen->GetMapEntries()[0].mapName);
    HvSession session;
    session.SetCurrentPlayer(1);
    session.SetSessionId("{1}");
    session.SetMapName(map.c_str());
    session.SetSessionType("Freeplay");
    HvClientSetup a, b;
    a.SetName("Anna");
    a.SetClientType(1);
    // The saved name "Hal" differs from "Computer", so the name check further down shows which of
    // the two reaches the manager.
    b.SetName("Hal");
    b.SetClientType(3);
    session.GetClientSetups().Append(a);
    session.GetClientSetups().Append(b);
    // The saved game is found by profile and map: the map's name plus ".hvs" in the profile's save
    // folder. It is written after the screen opened, so the screen has not seen it yet.
    this->WriteUser("Halvane/profiles/Anna/save/" + map + ".hvs", S(session.Write()));
    // the list's selection (here by the tab) looks for the saved game again
    Send(screen, "Player2", this->Child<UI::Element>(screen, "Player2"));
    EXPECT_TRUE(this->Child<UI::Element>(screen, "Continue")->GetOwnEnabled());

    Send(screen, "Continue");
    EXPECT_TRUE(screen->IsContinueQuestionPending());
    EXPECT_EQ(3, this->free->GetPlayer2Type());
    // the mode text names the computer player as every computer player is named
    EXPECT_EQ("Computer", S(this->free->GetPlayer2Name()));
    EXPECT_NE(std::string::npos, this->BoxText().find("Player against computer."));
    this->host.Take();
    this->Answer(1);
    this->Frame();
    bool continued = false;
    for (const std::string& line : this->host.Take())
    {
        // The whole line is compared, so both the path and the map name must match the file
        // written above.
        continued = continued || line == "read match user:Halvane/profiles/Anna/save/" + map + ".hvs";
    }
    EXPECT_TRUE(continued);

    this->Frame();
    // a saved game that does not read is a notice, not a question
    this->WriteUser("Halvane/profiles/Anna/save/" + map + ".hvs", "<Session>");
    // The pointer is fetched anew, since the window opened now need not be the object from before
    // the match.
    screen = this->OpenScreen();
    Send(screen, "Continue");
    EXPECT_FALSE(screen->IsContinueQuestionPending());
    EXPECT_EQ("The saved match cannot be read.", this->BoxText());
}

TEST_F(HvFreePlayScreenTest, ExtendedOptionsStoreProgramsSetsNamesAndTheStarter)
{
    // Only this file gets the executable mode. The plain notes.txt beside it must not appear in
    // the program list, which is why two entries are expected below: the built-in computer and
    // this program.
    this->WriteUser("Halvane/profiles/Anna/export/ai/hvopponent", "#!/bin/sh\n", true);
    this->WriteUser("Halvane/profiles/Anna/export/ai/notes.txt", "x");
    // All folders have to exist before the options open. Two texture sets leave something to
    // choose, while the single balancing set leaves its button disabled.
    fs::create_directories(this->Path("user/Halvane/profiles/Anna/export/textures/set0"));
    fs::create_directories(this->Path("user/Halvane/profiles/Anna/export/textures/night"));
    fs::create_directories(this->Path("user/Halvane/profiles/Anna/export/data/tables/db/set0"));
    HvFreePlayMenu* screen = this->OpenScreen();
    ASSERT_TRUE(screen);
    HvExtOptions* options = this->OpenOptions(screen);
    ASSERT_TRUE(options && options->IsOpen());
    EXPECT_EQ("Game mode: Player against computer", S(this->Child<UI::TextLabel>(options, "Headline")->GetText()));
    UI::TextEntry* entry1 = this->Child<UI::TextEntry>(options, "entryForPlayer1Name");
    UI::TextEntry* entry2 = this->Child<UI::TextEntry>(options, "entryForPlayerName");
    EXPECT_EQ("Anna", S(entry1->GetText()));
    EXPECT_EQ("Computer", S(entry2->GetText()));
    EXPECT_FALSE(entry2->GetOwnEnabled());
    EXPECT_FALSE(this->Child<UI::Element>(options, "KI1ChoiceButton")->GetOwnVisible());
    EXPECT_TRUE(this->Child<UI::Element>(options, "SelectStarterOne")->IsVisible());
    // only the stock balancing set: nothing to choose
    EXPECT_FALSE(this->Child<UI::Element>(options, "BalancingChoiceButton")->GetOwnEnabled());

    // the program list: the built-in computer first, then the programs
    Send(options, "KIChoiceTwo");
    // One list element serves the program choices and the texture choice alike, so this pointer
    // stays in use while its content changes with each choice event.
    UI::List* list = this->Child<UI::List>(options, "SelectionList");
    ASSERT_EQ(2, list->GetNumItems());
    EXPECT_EQ("Built-in AI", S(options->GetChoiceText(list->GetItem(0))));
    EXPECT_EQ("hvopponent", S(options->GetChoiceText(list->GetItem(1))));
    Send(options, "Select", list->GetItem(1));
    Send(options, "ExitChoice");
    EXPECT_FALSE(list->GetOwnVisible());
    // The remembered positions are kept per player, counted from 0: this is the second player's,
    // and 1 is the entry after the built-in computer. The stored value is the full path, while the
    // button shows the file name alone.
    EXPECT_EQ(1, options->GetRememberedIndex(1));
    EXPECT_EQ("user:Halvane/profiles/Anna/export/ai/hvopponent", S(options->GetPlayer2Program()));
    EXPECT_EQ("hvopponent", S(this->Child<UI::TextButton>(options, "KI2ChoiceButton")->GetText()));

    // the first player's list remembers its own position: nothing selected
    Send(options, "KIChoiceOne");
    Send(options, "ExitChoice");
    EXPECT_EQ(-1, options->GetRememberedIndex(0));
    EXPECT_TRUE(options->GetPlayer1Program().IsEmpty());

    Send(options, "TextureChoice");
    ASSERT_EQ(2, list->GetNumItems());
    // Selecting works as a toggle: the first event marks the entry and the second clears it, so
    // leaving the list stores an empty choice. One event alone, as further down, stores "night".
    Send(options, "Select", list->GetItem(0));
    Send(options, "Select", list->GetItem(0));
    Send(options, "ExitChoice");
    // a second click deselected it: nothing stored
    EXPECT_TRUE(options->GetChosenTextureSet().IsEmpty());
    Send(options, "TextureChoice");
    Send(options, "Select", list->GetItem(0));
    Send(options, "ExitChoice");
    EXPECT_EQ("night", S(options->GetChosenTextureSet()));

    // a typed name loses its separators
    entry1->SetText("Anna-Lena");
    // SetText only changes the field; the end-of-edit event is what passes the name on. It reaches
    // the manager at once, before Back is sent.
    Send(options, "UI_TE_ENDEDIT", entry1);
    EXPECT_EQ("AnnaLena", S(this->free->GetPlayer1Name()));

    // the computer moves first
    UI::CheckButton* two = this->Child<UI::CheckButton>(options, "SelectStarterTwo");
    UI::CheckButton* one = this->Child<UI::CheckButton>(options, "SelectStarterOne");
    two->SetChecked(true);
    Send(options, "SelectStarter", two);
    EXPECT_FALSE(one->IsChecked());

    // Back hands the choices to the manager, and the window is gone after the next frame. The
    // options pointer and its child elements must not be used from here on.
    Send(options, "Back");
    this->Frame();
    EXPECT_FALSE(HvExtOptions::HasInstance());
    EXPECT_EQ(4, this->free->GetPlayer2Type());
    EXPECT_EQ("user:Halvane/profiles/Anna/export/ai/hvopponent", S(this->free->GetPlayer2Setup().GetExternalProgram()));
    EXPECT_EQ("night", S(this->free->GetTextureSet()));
    EXPECT_EQ("Computer", S(this->free->GetPlayer2Name()));
    EXPECT_TRUE(this->free->GetComputerStarts());
    // the start question shows the seats the match starts with
    Send(screen, "StartGame");
    // The manager still holds the program in the second seat and only notes that the computer
    // starts. The question lists the seats in playing order, so the program appears as Player 1
    // and AnnaLena as Player 2.
    EXPECT_NE(std::string::npos, this->BoxText().find("Player 1: hvopponent\nPlayer 2: AnnaLena"));
}

// The opponent program chosen in the extended options plays whether the map
// and the mode are clicked before or after it, and the start question and
// the match name it; a mode with the built-in computer names "Computer".
TEST_F(HvFreePlayScreenTest, TheChosenOpponentProgramPlaysAndIsNamed)
{
    this->WriteUser("Halvane/profiles/Anna/export/ai/hvopponent", "#!/bin/sh\n", true);
    const std::string program = "user:Halvane/profiles/Anna/export/ai/hvopponent";
    for (const bool optionsFirst : { true, false })
    {
        SCOPED_TRACE(optionsFirst ? "options, then map and mode" : "map and mode, then options");
        HvFreePlayMenu* screen = this->OpenScreen();
        ASSERT_TRUE(screen);
        UI::CheckButtonGroup* modes = this->Child<UI::CheckButtonGroup>(screen, "CheckButtonGroup");
        // ASSERT macros need a function returning void, which this lambda is. A failed one leaves
        // the lambda only, not the test around it.
        auto choose = [&]() {
            HvExtOptions* options = this->OpenOptions(screen);
            ASSERT_TRUE(options);
            Send(options, "KIChoiceTwo");
            UI::List* list = this->Child<UI::List>(options, "SelectionList");
            ASSERT_EQ(2, list->GetNumItems());
            Send(options, "Select", list->GetItem(1));
            Send(options, "ExitChoice");
            Send(options, "Back");
            this->Frame();
        };
        auto mapAndMode = [&]() {
            // Selects the second map, so that the later check of index 1 differs from the
            // selection made on opening. The frame delivers the list's event before the mode is
            // clicked.
            this->Child<UI::List>(screen, "MapList")->SelectItem(1);
            this->Frame();
            Send(screen, "Select", modes->GetCheckButtons()[1].get_unsafe());
        };
        if (optionsFirst)
        {
            choose();
            mapAndMode();
        }
        else
        {
            mapAndMode();
            choose();
        }
        EXPECT_EQ(1, screen->GetSelectedIndex());
        EXPECT_EQ(4, this->free->GetPlayer2Type());
        EXPECT_EQ(program, S(this->free->GetPlayer2Setup().GetExternalProgram()));
        Send(screen, "StartGame");
        const std::string map = S(screen->GetMapEntries()[1].mapName);
        EXPECT_EQ("Start the match with these settings?\n\nGame mode: Player against computer\nMap: " + map +
                      "\n\nPlayer 1: Anna\nPlayer 2: hvopponent",
                  this->BoxText());
        this->host.Take();
        this->Answer(1);
        this->Frame();
        this->Frame();
        bool started = false;
        for (const std::string& line : this->host.Take())
        {
            // The blank after the 4 ends the type, so a longer number would not match.
            started = started || line.find("freeplay match Anna/1 hvopponent/4 ") == 0;
        }
        EXPECT_TRUE(started);
        // Starting the match must not use up the choice: the program is still stored afterwards.
        EXPECT_EQ(program, S(this->free->GetPlayer2Setup().GetExternalProgram()));
    }

    // computer against computer: the program's seat by its name, the other "Computer 1"
    HvFreePlayMenu* screen = this->OpenScreen();
    ASSERT_TRUE(screen);
    // Here the program goes straight into the manager, without the options window. Mode 2 then has
    // to respect it: the second seat becomes 4 instead of the 3 it gets when no program is chosen.
    this->free->SetPlayer2Program(program.c_str());
    UI::CheckButtonGroup* modes = this->Child<UI::CheckButtonGroup>(screen, "CheckButtonGroup");
    modes->SetCheckedIndex(2);
    Send(screen, "Select", modes->GetCheckButtons()[2].get_unsafe());
    EXPECT_EQ(3, this->free->GetPlayer1Type());
    EXPECT_EQ(4, this->free->GetPlayer2Type());
    Send(screen, "StartGame");
    EXPECT_NE(std::string::npos, this->BoxText().find("Player 1: Computer 1\nPlayer 2: hvopponent")) << this->BoxText();
}

TEST_F(HvFreePlayScreenTest, AComputerInTheFirstSeatKeepsItsSeat)
{
    HvFreePlayMenu* screen = this->OpenScreen();
    ASSERT_TRUE(screen);
    // The seats are written past the screen, whose checked mode would put the person first. The
    // options must therefore follow the manager: the first name field is locked and reads
    // "Computer" in place of "Hal", while "Ben" stays and can be edited.
    this->free->SetPlayer1Type(3);
    this->free->SetPlayer2Type(1);
    this->free->SetPlayer1Name("Hal");
    this->free->SetPlayer2Name("Ben");
    HvExtOptions* options = this->OpenOptions(screen);
    ASSERT_TRUE(options);
    UI::TextEntry* entry1 = this->Child<UI::TextEntry>(options, "entryForPlayer1Name");
    UI::TextEntry* entry2 = this->Child<UI::TextEntry>(options, "entryForPlayerName");
    EXPECT_EQ("Computer", S(entry1->GetText()));
    EXPECT_FALSE(entry1->GetOwnEnabled());
    EXPECT_EQ("Ben", S(entry2->GetText()));
    EXPECT_TRUE(entry2->GetOwnEnabled());
    EXPECT_TRUE(this->Child<UI::Element>(options, "KI1ChoiceButton")->GetOwnVisible());
    EXPECT_FALSE(this->Child<UI::Element>(options, "KI2ChoiceButton")->GetOwnVisible());
    // the computer already moves first: "One" (the person first) is not checked
    EXPECT_FALSE(this->Child<UI::CheckButton>(options, "SelectStarterOne")->IsChecked());
    Send(options, "Back");
    this->Frame();
    EXPECT_EQ(3, this->free->GetPlayer1Type());
    EXPECT_EQ(1, this->free->GetPlayer2Type());
    EXPECT_EQ("Computer", S(this->free->GetPlayer1Name()));
    EXPECT_EQ("Ben", S(this->free->GetPlayer2Name()));
    // The computer already sits in the first seat, so no exchange of seats is needed and the flag
    // stays false. It becomes true where a computer in the second seat is chosen to start.
    EXPECT_FALSE(this->free->GetComputerStarts());
}

// A match file dropped while the extended options are open closes them
// before anything is asked, so that no modal window stays over the
// question; a refused file closes them as well.
TEST_F(HvFreePlayScreenTest, ADroppedMatchFileClosesTheExtendedOptionsFirst)
{
    HvFreePlayMenu* screen = this->OpenScreen();
    ASSERT_TRUE(screen);
    Ptr<Managers::HvCommunicationManager> exchange = Managers::HvCommunicationManager::Create();
    HvSession remote;
    HvTest::FillSession(remote, 6, 5, 2);
    // Set after FillSession so that these values are the ones written to the file.
    remote.SetSessionType("Remote");
    remote.SetSessionId("0d1a9c2e-4f50-4b6e-9c3a-7e21f0b4d5c8");
    this->WriteUser("in/turn.hvs", HvTest::Str(remote.Write()));
    this->WriteUser("in/notes.txt", "no match\n");
    // One accepted and one refused file, each with the locale key of the text its box must show.
    const struct
    {
        const char* file;
        const char* question;
    } cases[] = {
        { "turn.hvs", "message_droppedFile" },
        { "notes.txt", "droppedFileNotAccepted" },
    };
    for (const auto& c : cases)
    {
        HvExtOptions* options = this->OpenOptions(screen);
        ASSERT_TRUE(options && options->IsOpen()) << c.file;
        // The options must really be the modal window at this moment, or their closing would prove
        // nothing about the question that follows.
        ASSERT_EQ(options, this->ui->GetModalWindow()) << c.file;
        // Takes a path of the file system, not one with the "user:" assign. The instance is
        // checked right after the call, without a frame between, so the closing has to happen
        // inside it.
        exchange->DroppedFile(this->Path(std::string("user/in/") + c.file).c_str());
        // closed and gone: the UI server held the last reference
        EXPECT_FALSE(HvExtOptions::HasInstance()) << c.file;
        this->Frame();
        EXPECT_TRUE(this->MessageBoxOpen()) << c.file;
        EXPECT_EQ(S(this->locale->GetLocaleText(c.question)), this->BoxText()) << c.file;
        // Declines the match in the first round and dismisses the notice in the second. Both
        // rounds must end with no box open and the camera released, because the next one opens the
        // options again on the same screen.
        this->Answer(2);
        this->Frame();
        exchange->OnFrame();
        EXPECT_FALSE(this->MessageBoxOpen()) << c.file;
        EXPECT_FALSE(this->gui->cameraLocked) << c.file;
    }
    EXPECT_FALSE(exchange->dropPending);
    EXPECT_TRUE(screen->IsOpen());
}

}  // namespace hvfreeplaymenu_test
