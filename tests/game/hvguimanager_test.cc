//------------------------------------------------------------------------------
//  hvguimanager_test.cc
//  The GUI manager's window registry, head-up windows, pausing menus and
//  message boxes; the moveable window's slides; the input manager.
//------------------------------------------------------------------------------
#include "tests/game/hvguifixture.h"

#include <algorithm>
#include <functional>

#include "framework/input2/inputevent.h"
#include "framework/input2/inputserver.h"
#include "game/ui/hvmapbrowser.h"
#include "support/coreserver.h"

// These belong to the FoundationDeclareClass lines of the fixture header. Like Log and Windows
// below, they are defined in one source file, however many include the header.
FoundationImplementClass(HvGuiTest::FakeWindow, UI::HvWindow);
FoundationImplementClass(HvGuiTest::FakeMoveable, UI::HvMoveableWindow);
FoundationImplementClass(HvGuiTest::CameraLog, Message::Port);

namespace HvGuiTest
{
std::vector<std::string> Log;
WindowBook Windows;

std::string
TakeLog()
{
    std::string s;
    for (const std::string& line : Log)
    {
        s += (s.empty() ? "" : ", ") + line;
    }
    Log.clear();
    return s;
}

void
WindowBook::Frame()
{
    for (const Ptr<UI::HvWindow>& w : this->made)
    {
        // The Frame methods are not virtual, so the type has to be found out before the call. The
        // plain else is enough because CreateFakeWindow makes just these two classes; a third one
        // would need its own branch here.
        if (w->IsA(FakeMoveable::RTTI))
        {
            static_cast<FakeMoveable*>(w.get_unsafe())->Frame();
        }
        else
        {
            static_cast<FakeWindow*>(w.get_unsafe())->Frame();
        }
    }
}

UI::HvWindow*
CreateFakeWindow(int slot)
{
    using M = Managers::HvGuiManager;
    // Null is how the manager sees a window class that is not built. Nothing is entered in the
    // book for it.
    if (Windows.absent.count(slot))
    {
        return 0;
    }
    // Slots listed here get a FakeWindow and all others a FakeMoveable. The casts in MoveableSlot
    // and in the tests depend on this list, so moving a slot in or out of it changes which cast is
    // right.
    static const int plain[] = { M::MainMenu, M::PlayerMenu, M::OptionsMenu, M::CreditsMenu, M::CampaignMenu,
        M::IngameMenu, M::InGameOptions, M::FreePlayMenu, M::StatisticsMenu, M::StatInfoMenu, M::Overview,
        M::AchievementMenu, M::Overhead, M::GuiBackground };
    UI::HvWindow* w = 0;
    if (std::find(std::begin(plain), std::end(plain), slot) != std::end(plain))
    {
        w = FakeWindow::Create();
    }
    else
    {
        w = FakeMoveable::Create();
    }
    // The book's reference keeps the window alive after the local pointer is handed out.
    Windows.made.push_back(w);
    return w;
}

void
CameraLog::SetupAcceptedMessages()
{
    // These five ids are the ones HandleMessage tells apart. The reset is taken by its final else,
    // so a further id registered here would be logged as "reset rotation" until it gets a branch
    // of its own.
    this->RegisterMessage(Message::HvLockCamera::Id);
    this->RegisterMessage(Message::HvCameraFollow::Id);
    this->RegisterMessage(Message::HvMoveMessage::Id);
    this->RegisterMessage(Message::HvRotateCamera::Id);
    this->RegisterMessage(Message::HvResetCamRotation::Id);
    Message::Port::SetupAcceptedMessages();
}

void
CameraLog::HandleMessage(Message::Msg* msg)
{
    if (msg->CheckId(Message::HvLockCamera::Id))
    {
        Log.push_back(static_cast<Message::HvLockCamera*>(msg)->lock ? "lock" : "unlock");
    }
    else if (msg->CheckId(Message::HvCameraFollow::Id))
    {
        Log.push_back("follow none");
    }
    else if (msg->CheckId(Message::HvMoveMessage::Id))
    {
        Log.push_back("camera to " + std::to_string(static_cast<Message::HvMoveMessage*>(msg)->tile));
    }
    else if (msg->CheckId(Message::HvRotateCamera::Id))
    {
        char buf[32];
        // One decimal is kept, so an angle of -45 reads "rotate -45.0" in the expected texts.
        snprintf(buf, sizeof(buf), "rotate %.1f", static_cast<Message::HvRotateCamera*>(msg)->angle);
        Log.push_back(buf);
    }
    else
    {
        Log.push_back("reset rotation");
    }
}
} // namespace HvGuiTest

// kept to this file: the test files are compiled in batches
namespace hvguimanager_test
{

using namespace HvGuiTest;
using Managers::HvGuiManager;

// Gives every test a new GUI manager, new fake services and an empty window book. Tests change the
// fakes' fields to set up a situation, call the manager, and then read the log and the slots.
class HvGuiFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::OpenCoreServer();
        Log.clear();
        Windows = WindowBook();
        // Has to be set before the manager is created, because the dialogue overlays and the
        // overhead window are made during its construction.
        HvGuiManager::SetWindowCreator(CreateFakeWindow);
        this->app = new FakeApp;
        this->session = new FakeSession;
        this->sound = new FakeSound;
        this->commands = new FakeCommands;
        this->gui = HvGuiManager::Create();
        // Drops whatever the construction logged, so a test sees just its own lines.
        Log.clear();
    }
    void TearDown() override
    {
        // The manager goes first, while the services it talks to still exist.
        this->gui = 0;
        delete this->commands;
        delete this->sound;
        delete this->session;
        delete this->app;
        HvGuiManager::SetWindowCreator(0);
        // The book still holds windows the manager has let go of, so they are closed here before
        // the last references are dropped.
        for (const Ptr<UI::HvWindow>& w : Windows.made)
        {
            w->Close();
        }
        Windows = WindowBook();
    }
public:
    UI::HvWindow* Slot(int slot) const { return this->gui->GetSlot(slot); }
    // The cast is unchecked: it is right for slots that CreateFakeWindow fills with a
    // FakeMoveable. An empty slot stays null.
    FakeMoveable* MoveableSlot(int slot) const { return static_cast<FakeMoveable*>(this->Slot(slot)); }

    FakeApp* app = 0;
    FakeSession* session = 0;
    FakeSound* sound = 0;
    FakeCommands* commands = 0;
    Ptr<HvGuiManager> gui;
};

TEST_F(HvGuiFixture, RegistryCreatesOnDemandAndKnowsWhichIdsHaveNoWindow)
{
    // ids without a window, and windows the manager only returns once made
    for (int id : { 7, 13, 14, 25, 29, -1, 30 })
    {
        EXPECT_EQ(nullptr, this->gui->GetWindow(id)) << id;
    }
    // Asking for window 16 answers false and makes nothing, unlike the question for the minimap
    // below.
    EXPECT_FALSE(this->gui->IsWindowOpen(16));
    EXPECT_EQ(nullptr, this->Slot(HvGuiManager::AttackOverlayL));

    // querying the minimap creates and opens it
    EXPECT_TRUE(this->gui->IsWindowOpen(11));
    EXPECT_TRUE(this->Slot(HvGuiManager::Minimap)->IsOpen());

    // the dialogue overlays and the overhead window exist from construction
    for (int id : { 19, 20, 21, 22 })
    {
        EXPECT_NE(nullptr, this->gui->GetWindow(id)) << id;
    }
    EXPECT_TRUE(this->Slot(HvGuiManager::Overhead)->IsOpen());

    // a menu window is created closed and unlisted by GetWindow
    UI::HvWindow* stats = this->gui->GetWindow(9);
    ASSERT_NE(nullptr, stats);
    EXPECT_FALSE(stats->IsOpen());
    // The refresh reaches the window although it is closed.
    this->gui->RefreshWindow(9);
    EXPECT_EQ("refresh", TakeLog());
}

TEST_F(HvGuiFixture, ScreensReplaceEachOtherOutsideTheMatchAndStackInside)
{
    // The state name decides which rule applies: outside "Game" a new screen takes the place of
    // the current one.
    this->app->state = "MainScreen";
    this->gui->OpenWindow(0);
    UI::HvWindow* mainMenu = this->gui->GetCurrentScreen();
    ASSERT_NE(nullptr, mainMenu);
    EXPECT_EQ(0, this->gui->GetCurrentScreenId());

    this->gui->OpenWindow(1);
    // The replaced screen has merely been asked to close; this frame carries it out.
    Windows.Frame();
    EXPECT_FALSE(mainMenu->IsOpen());
    EXPECT_EQ(1, this->gui->GetCurrentScreenId());

    // the current screen again (a start from it that did not happen): it
    // is asked to close, then opened anew, and stays
    this->gui->OpenWindow(1);
    EXPECT_EQ(1, this->gui->GetCurrentScreenId());
    // If the close request from the second opening were still pending, this frame would shut the
    // window. The fake's Open clears the request, so the window stays.
    Windows.Frame();
    EXPECT_TRUE(this->gui->GetWindow(1)->IsOpen());
    EXPECT_EQ(1, this->gui->GetCurrentScreenId());
    // a screen closed for a start is the one the start came from
    this->gui->CloseWindow(1);
    // The ids change with the request, before the window itself closes in the next frame.
    EXPECT_EQ(HvGuiManager::NoWindow, this->gui->GetCurrentScreenId());
    EXPECT_EQ(1, this->gui->GetLastScreenId());
    Windows.Frame();
    this->gui->OpenWindow(1);

    // inside the match a second window stays on top of the first
    this->app->state = "Game";
    this->gui->OpenWindow(2);
    this->gui->OpenWindow(3);
    Windows.Frame();
    EXPECT_TRUE(this->gui->IsWindowOpen(2));
    EXPECT_TRUE(this->gui->IsWindowOpen(3));
    // an open window opened again changes nothing, not even the current screen
    this->gui->OpenWindow(2);
    // Window 3 was the last one really opened, so it stays the current screen although 2 was asked
    // for later.
    EXPECT_EQ(3, this->gui->GetCurrentScreenId());

    // the in-game menu and the pause window are made anew, the statistics kept
    this->gui->OpenWindow(5);
    UI::HvWindow* menu = this->Slot(HvGuiManager::IngameMenu);
    this->gui->CloseWindow(5);
    this->gui->OpenWindow(5);
    // The slot was filled with a new object. The old menu is still held by the window book, so the
    // two addresses cannot be equal by chance.
    EXPECT_NE(menu, this->Slot(HvGuiManager::IngameMenu));
    this->gui->OpenWindow(9);
    UI::HvWindow* stats = this->Slot(HvGuiManager::StatisticsMenu);
    this->gui->CloseWindow(9);
    this->gui->OpenWindow(9);
    EXPECT_EQ(stats, this->Slot(HvGuiManager::StatisticsMenu));
}

TEST_F(HvGuiFixture, CloseAllClosesListedWindowsAtOnceAndResetKeepsTheMenus)
{
    this->app->state = "MainScreen";
    this->gui->OpenWindow(0);
    UI::HvWindow* mainMenu = this->Slot(HvGuiManager::MainMenu);
    this->app->state = "Game";
    this->gui->OpenWindow(2);
    // The menu is closed behind the manager's back, so its list of open windows still holds it.
    // The count of openings then shows whether CloseAllWindows wrongly brings such a window up
    // again.
    this->Slot(HvGuiManager::OptionsMenu)->Close();   // listed, closed already
    const int opensBefore = static_cast<FakeWindow*>(this->Slot(HvGuiManager::OptionsMenu))->opens;
    this->gui->CloseAllWindows();
    EXPECT_FALSE(mainMenu->IsOpen());                  // at once, no frame needed
    EXPECT_EQ(opensBefore, static_cast<FakeWindow*>(this->Slot(HvGuiManager::OptionsMenu))->opens);

    this->gui->ShowMessageBox("x", false);
    ASSERT_NE(nullptr, this->Slot(HvGuiManager::MessageBox));
    // Reset empties the slots of the message box and the overlays but keeps the main menu object.
    // The list of open windows and the camera lock are cleared as well.
    this->gui->Reset();
    EXPECT_EQ(nullptr, this->Slot(HvGuiManager::MessageBox));
    EXPECT_EQ(nullptr, this->Slot(HvGuiManager::DialogOverlayTL));
    EXPECT_EQ(mainMenu, this->Slot(HvGuiManager::MainMenu));
    EXPECT_EQ(0, this->gui->GetNumOpenWindows());
    EXPECT_FALSE(this->gui->cameraLocked);
}

// A notice still shown when a match's windows go (a match left on a full
// disk says why) is shown again on the next screen of the menus, once; a
// question is not, nor a notice that was answered.
TEST_F(HvGuiFixture, AnUnansweredNoticeOfALeftMatchShowsOnTheNextScreen)
{
    this->app->state = "Game";
    struct
    {
        const char* what;
        bool withCancel;
        bool answered;
        bool shown;
    } cases[] = {
        { "a notice", false, false, true },
        { "a question", true, false, false },
        { "an answered notice", false, true, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Set anew in each round, because the round before ended in "MainScreen".
        this->app->state = "Game";
        this->gui->ShowMessageBox(c.what, c.withCancel);
        if (c.answered)
        {
            // Closing the box stands for the answer, so Reset finds no notice still on show.
            this->Slot(HvGuiManager::MessageBox)->Close();
        }
        this->gui->Reset();
        this->app->state = "MainScreen";
        this->gui->OpenWindow(1);
        UI::HvWindow* box = this->Slot(HvGuiManager::MessageBox);
        // The slot may be empty after Reset, so the pointer is tested before the window is asked.
        EXPECT_EQ(c.shown, box && box->IsOpen());
        if (c.shown)
        {
            EXPECT_EQ(c.what, this->MoveableSlot(HvGuiManager::MessageBox)->text);
            EXPECT_FALSE(this->MoveableSlot(HvGuiManager::MessageBox)->withCancel);
            // With the notice closed, opening another screen must not bring it up a second time.
            box->Close();
            // once
            this->gui->OpenWindow(0);
            EXPECT_FALSE(box->IsOpen());
        }
        // Leaves no box behind that the next row could mistake for its own.
        this->gui->Reset();
    }
}

TEST_F(HvGuiFixture, AbsentWindowClassesMakeEveryOperationANoOp)
{
    // The manager from SetUp already has its windows. It is let go, and a new one is created after
    // the absent slots are set, so that construction itself meets a missing overlay.
    this->gui = 0;
    Windows.absent = { HvGuiManager::Minimap, HvGuiManager::TaskBar, HvGuiManager::IngameMenu,
        HvGuiManager::MessageBox, HvGuiManager::DialogOverlayTR, HvGuiManager::Briefing };
    this->gui = HvGuiManager::Create();
    EXPECT_FALSE(this->gui->IsWindowOpen(11));
    this->gui->ToggleWindowSlide(11);
    this->gui->RestoreHud();
    this->gui->ToggleIngameMenu();
    this->gui->ShowCavalryMessage("Sender", "text");
    this->gui->ShowBriefing(false, false, "");
    this->gui->SetTaskBarPlayer(0, "a", 1);
    // Without a task bar both button questions are answered with false, so a caller takes the
    // buttons as disabled.
    EXPECT_FALSE(this->gui->IsEndOfTurnEnabled());
    EXPECT_FALSE(this->gui->IsNextUnitEnabled());
    // the message box is missing, the question still locks the camera
    this->gui->ShowMessageBox("question", true);
    EXPECT_TRUE(this->gui->cameraLocked);
}

TEST_F(HvGuiFixture, EditorMatchesHaveATaskBarAndRoundCounterToTakeTurns)
{
    // the hot-seat test match of -map is played turn by turn: it needs both
    this->session->sessionType = "Editor";
    EXPECT_NE(nullptr, this->gui->GetWindow(15));
    EXPECT_NE(nullptr, this->gui->GetWindow(28));
    EXPECT_TRUE(this->gui->GetWindow(15)->IsOpen());
}

TEST_F(HvGuiFixture, AnsweredQuestionsWaitForThePauseToEnd)
{
    // Purpose 2 is the end-of-turn question and answer 1 its confirmation; answer 2, used further
    // down, cancels. Setting the fields directly spares the test a message box.
    this->gui->questionPurpose = 2;
    this->gui->messageBoxAnswer = 1;
    this->app->paused = true;
    this->gui->OnFrame();
    EXPECT_EQ("", TakeLog());
    // The pause holds the answer back but does not discard it: the first frame after the pause
    // acts on it.
    EXPECT_EQ(2, this->gui->questionPurpose);
    this->app->paused = false;
    this->gui->OnFrame();
    EXPECT_EQ("end turn", TakeLog());
    // Both fields are cleared once the answer is used, so a later frame does not end another turn.
    EXPECT_EQ(0, this->gui->questionPurpose);
    EXPECT_EQ(0, this->gui->messageBoxAnswer);

    // a cancelled question runs nothing
    this->gui->questionPurpose = 2;
    this->gui->messageBoxAnswer = 2;
    this->gui->OnFrame();
    EXPECT_EQ("", TakeLog());
}

TEST_F(HvGuiFixture, DialoguePauseIsRequestedOnTheThirdFrameAndLiftedByAQuickClose)
{
    this->gui->ShowBriefing(false, false, "");
    this->gui->OnFrame();
    this->gui->OnFrame();
    // Two frames pass without a request; the third asks for the dialogue pause and the game pause
    // together.
    EXPECT_EQ("", TakeLog());
    this->gui->OnFrame();
    EXPECT_EQ("dialogue pause, pause", TakeLog());

    // a briefing closed within two frames leaves no pause behind
    this->gui->ShowBriefing(false, false, "");
    // Closing lifts both pauses at once. The three frames after it bring one more resume but no
    // pause, which shows that the countdown started by ShowBriefing was dropped; otherwise the
    // third frame would have paused the game with no briefing left to end it.
    this->gui->CloseBriefing();
    EXPECT_EQ("dialogue resume, resume, end opening", TakeLog());
    this->gui->OnFrame();
    this->gui->OnFrame();
    this->gui->OnFrame();
    EXPECT_EQ("dialogue resume, resume", TakeLog());
}

TEST_F(HvGuiFixture, HeadUpSlidesSurviveThePausingMenus)
{
    this->gui->RestoreHud();
    FakeMoveable* minimap = this->MoveableSlot(HvGuiManager::Minimap);
    FakeMoveable* taskBar = this->MoveableSlot(HvGuiManager::TaskBar);
    ASSERT_TRUE(minimap && taskBar);
    // A known resting place, to which the last toggle of this test has to bring the window back.
    minimap->PlaceAt(vector2(0.1f, 0.15f));
    this->gui->ToggleWindowSlide(11);
    // The window counts as off screen as soon as the slide out begins; its position follows in the
    // slide steps.
    EXPECT_FALSE(minimap->IsOnScreen());
    EXPECT_TRUE(minimap->IsSliding());
    // A step of ten seconds is longer than the slide, which then ends exactly on its target: x
    // goes from 0.1 to -0.1, half the width of 0.2 beyond the left edge.
    minimap->SlideStep(10.0);
    EXPECT_FALSE(minimap->IsSliding());
    EXPECT_FLOAT_EQ(-0.1f, minimap->GetPosition().x);
    this->gui->ToggleWindowSlide(15);
    taskBar->SlideStep(10.0);
    // The task bar moves 0.98 down, from 0.15 to 1.13, which takes it below the screen.
    EXPECT_FLOAT_EQ(0.15f + 0.98f, taskBar->GetPosition().y);

    this->gui->ToggleIngameMenu();
    EXPECT_TRUE(this->app->paused);
    EXPECT_FALSE(minimap->IsVisible());
    // Carries out closes still requested, so that the second toggle starts from a settled state.
    Windows.Frame();
    this->gui->ToggleIngameMenu();
    EXPECT_FALSE(this->app->paused);
    // the minimap came back slid out, the task bar stays down
    EXPECT_FALSE(minimap->IsOnScreen());
    // The minimap slides out again after the menu, so its position is checked after a step. The
    // task bar is already at its lower position without one.
    minimap->SlideStep(10.0);
    EXPECT_FLOAT_EQ(-0.1f, minimap->GetPosition().x);
    EXPECT_FALSE(taskBar->IsOnScreen());
    EXPECT_FLOAT_EQ(0.15f + 0.98f, taskBar->GetPosition().y);

    // sliding it back returns it to where it rested
    this->gui->ToggleWindowSlide(11);
    minimap->SlideStep(10.0);
    EXPECT_FLOAT_EQ(0.1f, minimap->GetPosition().x);
    EXPECT_TRUE(minimap->IsOnScreen());
}

TEST_F(HvGuiFixture, PausingMenusBlockEachOtherAndSwapTheMusic)
{
    // Both sounds have to be playing beforehand for the log to show them being paused and later
    // unpaused.
    this->sound->playing = { "gameMusic", "ambience" };
    this->gui->ToggleIngameMenu();
    const std::string opened = TakeLog();
    // Searched for as a part of the log, because other lines may stand around it. The order inside
    // the text is fixed: the match's sounds are paused before the menu music starts.
    EXPECT_NE(std::string::npos, opened.find("pause, pause gameMusic, pause ambience, stop effects, play guiMusic"))
        << opened;
    // P while the in-game menu is open does nothing
    this->gui->TogglePause();
    EXPECT_EQ(nullptr, this->Slot(HvGuiManager::PauseWindow));
    EXPECT_EQ("", TakeLog());

    this->gui->ToggleIngameMenu();
    const std::string closed = TakeLog();
    EXPECT_NE(std::string::npos, closed.find("stop guiMusic, unpause gameMusic, unpause ambience")) << closed;
    EXPECT_NE(std::string::npos, closed.find("resume")) << closed;
    // The slot is empty straight after the toggle, before the window's next frame.
    EXPECT_EQ(nullptr, this->Slot(HvGuiManager::IngameMenu));
    Windows.Frame();

    // Escape while the pause window is open does nothing; neither while a box holds the camera
    this->gui->TogglePause();
    ASSERT_NE(nullptr, this->Slot(HvGuiManager::PauseWindow));
    this->gui->ToggleIngameMenu();
    EXPECT_EQ(nullptr, this->Slot(HvGuiManager::IngameMenu));
    this->gui->TogglePause();
    EXPECT_EQ(nullptr, this->Slot(HvGuiManager::PauseWindow));
    // Sets the lock by hand in place of opening a box. Both toggles must leave their slots empty
    // then.
    this->gui->cameraLocked = true;
    this->gui->TogglePause();
    this->gui->ToggleIngameMenu();
    EXPECT_EQ(nullptr, this->Slot(HvGuiManager::PauseWindow));
    EXPECT_EQ(nullptr, this->Slot(HvGuiManager::IngameMenu));
}

// A game window told that the program window was minimised (or the
// program deactivated) pauses the game and every sound; told that it was
// restored, it resumes them. No window opens for it. While another pause is
// in force (the pause window of P), restoring brings back only the menu
// music and the pause window stays until the player closes it.
TEST_F(HvGuiFixture, MinimisingPausesTheGameAndRestoringResumesIt)
{
    // the pause as the game server keeps it: a pausing menu holds it
    class ServerApp : public FakeApp
    {
    public:
        // While a pausing menu is open a request is neither carried out nor logged. That is why
        // the row with the pause window expects no "pause" and no "resume" of its own.
        void RequestGamePause(bool pause) override
        {
            if (!HvGuiManager::Instance()->IsPausingMenuOpen())
            {
                FakeApp::RequestGamePause(pause);
            }
        }
    };
    delete this->app;
    this->app = new ServerApp;
    this->gui->RestoreHud();
    UI::HvWindow* bar = this->Slot(HvGuiManager::TaskBar);
    ASSERT_NE(nullptr, bar);
    Input2::InputEvent minimised, restored;
    minimised.SetType(Input2::InputEvent::AppDeactivated);
    restored.SetType(Input2::InputEvent::AppActivated);
    struct Case
    {
        const char* what;
        bool pauseWindow;
        const char* onMinimise;
        const char* onRestore;
    } cases[] = {
        { "during play", false, "pause, pause all", "resume, resume all" },
        { "with the pause window open", true, "pause all", "unpause guiMusic" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.pauseWindow)
        {
            this->gui->TogglePause();
            // With the refusing service this holds only if TogglePause asks for the pause before
            // its window counts as open. In the same way, the end of this loop needs the window
            // gone before the resume is requested.
            ASSERT_TRUE(this->app->paused);
        }
        // Drops the lines TogglePause wrote, so that the next text holds just the reaction to
        // minimising.
        Log.clear();
        // True means the event counts as handled. The task bar serves as the game window that
        // passes it on.
        EXPECT_TRUE(bar->HandleInput(minimised));
        EXPECT_EQ(c.onMinimise, TakeLog());
        EXPECT_TRUE(this->app->paused);
        // A full frame of manager and windows, so that an opening or closing put off until then
        // would show as well.
        this->gui->OnFrame();
        Windows.Frame();
        EXPECT_EQ(c.pauseWindow, nullptr != this->Slot(HvGuiManager::PauseWindow)) << "no window opens for it";
        EXPECT_TRUE(bar->HandleInput(restored));
        EXPECT_EQ(c.onRestore, TakeLog());
        EXPECT_EQ(c.pauseWindow, this->app->paused);
        this->gui->OnFrame();
        Windows.Frame();
        EXPECT_EQ(c.pauseWindow, nullptr != this->Slot(HvGuiManager::PauseWindow));
        // The task bar is hidden exactly while the pause window is open, so restoring the program
        // must not bring it back early.
        EXPECT_EQ(!c.pauseWindow, bar->IsVisible());
        if (c.pauseWindow)
        {
            this->gui->TogglePause();
            EXPECT_FALSE(this->app->paused);
            Windows.Frame();
        }
    }
}

TEST_F(HvGuiFixture, SaveAndNextUnitQuestions)
{
    // a human's turn with the end-of-turn button enabled: the save question
    this->gui->RestoreHud();
    Log.clear();
    this->gui->RequestSave();
    EXPECT_EQ(1, this->gui->questionPurpose);
    EXPECT_TRUE(this->gui->saveQuestionOpen);
    EXPECT_TRUE(this->gui->cameraLocked);
    EXPECT_TRUE(this->MoveableSlot(HvGuiManager::MessageBox)->withCancel);
    // one question in every kind of match
    EXPECT_EQ("saveWarning", this->MoveableSlot(HvGuiManager::MessageBox)->text);
    // Clears the open question, so the next request is asked from the start and its text is
    // checked on a new box.
    this->gui->Reset();
    this->session->sessionType = "Campaign";
    this->gui->RequestSave();
    EXPECT_EQ("saveWarning", this->MoveableSlot(HvGuiManager::MessageBox)->text);
    this->session->sessionType = "Freeplay";

    // the computer's turn: refused in the small message box
    this->gui->Reset();
    // Entry 0 is player 1, the current player, so type 3 makes this the computer's turn.
    this->session->clientTypes[0] = 3;
    this->gui->RequestSave();
    ASSERT_NE(nullptr, this->Slot(HvGuiManager::MiniMessageBox));
    EXPECT_EQ("noSavingAllowed", this->MoveableSlot(HvGuiManager::MiniMessageBox)->text);

    // no unit left: "allMoved" is asked once
    this->gui->Reset();
    this->gui->SelectNextUnit();
    EXPECT_EQ(2, this->gui->questionPurpose);
    FakeMoveable* box = this->MoveableSlot(HvGuiManager::MessageBox);
    // The question is still unanswered, so a second request must not open the box again. The count
    // would show a reopening that the open state alone hides.
    const int opens = box->opens;
    this->gui->SelectNextUnit();
    EXPECT_EQ(opens, box->opens);
}

TEST_F(HvGuiFixture, EvaluationMusicByWhoWon)
{
    struct Case
    {
        const char* sessionType;
        int types[2];
        int winner;
        const char* music;
    };
    // The winner is a player number and types lists players 1 and 2. With { 1, 3 } and winner 2
    // the winner has type 3, which gives the losing music; with { 4, 1 } and winner 1 it has type
    // 4, with the same result. With { 1, 1 } either winner is human, so the music is the winning
    // one. A lost campaign match plays nothing.
    const Case cases[] = {
        { "Freeplay", { 1, 3 }, 2, "play bgm_evaluation_neg" },
        { "Freeplay", { 1, 3 }, 1, "play bgm_evaluation_pos" },
        { "Freeplay", { 4, 1 }, 1, "play bgm_evaluation_neg" },
        { "Freeplay", { 1, 1 }, 2, "play bgm_evaluation_pos" },
        { "Campaign", { 1, 3 }, 2, "" },
    };
    for (const Case& c : cases)
    {
        this->gui->Reset();
        // Clears the music of the row before, so that it can neither count as still playing nor
        // turn up in this row's log.
        this->sound->playing.clear();
        Log.clear();
        this->session->sessionType = c.sessionType;
        this->session->clientTypes[0] = c.types[0];
        this->session->clientTypes[1] = c.types[1];
        this->gui->ShowEvaluation(c.winner);
        EXPECT_EQ(c.music, TakeLog()) << c.sessionType << " " << c.winner;
        UI::HvWindow* table = this->Slot(HvGuiManager::StatInfoMenu);
        ASSERT_NE(nullptr, table);
        EXPECT_TRUE(table->IsOpen());
        // The table is opened but kept hidden at first: open and visible are separate states.
        EXPECT_FALSE(table->IsVisible());
    }
    // a won campaign chapter opens the statistics screen instead
    this->gui->Reset();
    this->session->sessionType = "Campaign";
    // The client types are still { 1, 3 } from the last row, so a win of player 1 is the human's.
    this->gui->ShowEvaluation(1);
    EXPECT_EQ(9, this->gui->GetCurrentScreenId());
    EXPECT_EQ(nullptr, this->Slot(HvGuiManager::StatInfoMenu));
}

TEST_F(HvGuiFixture, DialogueOverlaysSlideOneAtATime)
{
    FakeMoveable* tr = this->MoveableSlot(HvGuiManager::DialogOverlayTR);
    FakeMoveable* bl = this->MoveableSlot(HvGuiManager::DialogOverlayBL);
    FakeMoveable* tl = this->MoveableSlot(HvGuiManager::DialogOverlayTL);
    EXPECT_FLOAT_EQ(1.2f, tr->GetPosition().x);      // parked a full width beyond the edge
    // The arguments are left and top, so this is the top right overlay, and the next call names
    // the bottom left one.
    this->gui->SlideInDialogueOverlay(false, true);
    EXPECT_FALSE(this->gui->AreDialogueOverlaysIdle());
    this->gui->SlideInDialogueOverlay(true, false);
    // the top right slides out (to half a width beyond) while the bottom left comes in
    EXPECT_TRUE(tr->IsSliding());
    // An overlay pushed aside by another goes half a width beyond its edge, 1 + 0.1. One slid out
    // on request goes a full width, as the -0.2 further down shows.
    EXPECT_FLOAT_EQ(1.1f, tr->GetSlideTarget().x);
    EXPECT_FLOAT_EQ(0.1f, bl->GetSlideTarget().x);
    this->gui->SlideOutDialogueOverlay();
    EXPECT_FLOAT_EQ(-0.2f, bl->GetSlideTarget().x);  // a full width beyond the left edge
    // Both overlays have to arrive before the manager reports them idle; either one still sliding
    // would keep the answer false.
    tr->SlideStep(10.0);
    bl->SlideStep(10.0);
    EXPECT_TRUE(this->gui->AreDialogueOverlaysIdle());

    // The two flags pick a single overlay, here the bottom left one. The top left must stay
    // untouched.
    this->gui->SetDialogueText("hello", true, false);
    EXPECT_EQ("hello", bl->text);
    EXPECT_EQ("", tl->text);
    this->gui->SetDialoguePicture("speaker", true, true);
    EXPECT_EQ("speaker", tl->picture);
    EXPECT_EQ("", bl->picture);
}

TEST_F(HvGuiFixture, MoveableWindowsHideOffScreenAndStandStillOnPausedGuiTime)
{
    // Static, so that the lambda below can read it without a capture.
    static double clockTime = 0.0;
    UI::HvMoveableWindow::SetGuiClock([]() { return clockTime; });
    FakeMoveable* w = static_cast<FakeMoveable*>(CreateFakeWindow(HvGuiManager::InfoWindow));
    w->Open();
    w->PlaceAt(vector2(0.5f, 0.5f));
    // The first argument is the speed and the second the target. At 2.0 a second a step of 0.1
    // moves the window by 0.2, from 0.5 to 0.7.
    w->SlideTo(vector2(2.0f, 0.0f), vector2(1.2f, 0.5f), 0.7f);
    clockTime = 0.0;   // paused GUI time: no step
    w->OnFrame();
    EXPECT_FLOAT_EQ(0.5f, w->GetPosition().x);
    EXPECT_TRUE(w->IsSliding());
    clockTime = 0.1;
    w->OnFrame();
    EXPECT_FLOAT_EQ(0.7f, w->GetPosition().x);
    EXPECT_TRUE(w->IsVisible());
    // The clock's value is used as the length of a frame. A full second at this speed would carry
    // the window to 2.7, so the slide is stopped at its target of 1.2.
    clockTime = 1.0;
    w->OnFrame();
    EXPECT_FALSE(w->IsSliding());
    EXPECT_FLOAT_EQ(1.2f, w->GetPosition().x);
    EXPECT_FALSE(w->IsVisible());       // wholly beyond the right edge
    // a slide to a target on the screen stays visible
    w->SlideTo(vector2(-2.0f, 0.0f), vector2(0.9f, 0.5f), 0.3f);
    // The clock still says 1.0, and the window arrives within this one frame: the 0.3 back to 0.9
    // take 0.15 seconds.
    w->OnFrame();
    EXPECT_TRUE(w->IsVisible());
    EXPECT_FLOAT_EQ(0.9f, w->GetPosition().x);
    // The clock is shared by the whole class, so it is put back for the tests that follow.
    UI::HvMoveableWindow::SetGuiClock(0);
    // One sound for each of the two SlideTo calls, whichever way the window moves.
    EXPECT_EQ("play ui_windowclose, play ui_windowclose", TakeLog());
}

TEST(HvMapBrowser, ShortenTextKeepsTheFirstWords)
{
    struct Case
    {
        const char* text;
        const char* shortened;
    };
    // With a limit of three, words are kept together with the blank after them. A last word has no
    // blank and is left out, so "alpha beta gamma" gives "alpha beta " although it has just three
    // words. A text without a blank comes back whole.
    const Case cases[] = {
        { "one two three four five", "one two three " },
        { "alpha beta gamma", "alpha beta " },
        { "single", "single" },
        { "a b", "a " },
        { "", "" },
    };
    for (const Case& c : cases)
    {
        EXPECT_STREQ(c.shortened, UI::HvMapBrowser::ShortenText(c.text, 3).Get()) << c.text;
    }
}

//------------------------------------------------------------------------------
class HvInputFixture : public HvGuiFixture
{
protected:
    void SetUp() override
    {
        // The GUI manager and its services have to be there first, since the steps below use them.
        HvGuiFixture::SetUp();
        this->map = new FakeMap;
        this->server = Input2::InputServer::Create();
        this->server->Open();
        // Opens an input frame, so events put in by Key and Click belong to the frame that the
        // input manager reads next.
        this->server->BeginFrame();
        this->input = Managers::HvInputManager::Create();
        this->camera = Game::Entity::Create();
        this->cameraLog = CameraLog::Create();
        // Messages the input manager sends to the camera entity end up in the log through this
        // port.
        this->camera->GetDispatcher()->AttachPort(this->cameraLog.get_unsafe());
        this->input->SetActiveCamera(this->camera.get_unsafe());
        Managers::HvInputManager::SetMousePicker([]() { return MousePoint; });
        // This point is tile 23 in the fake map. It is set again for each test because the member
        // is static.
        MousePoint = vector3(3.0f, 0.0f, 2.0f);
        // Opens the head-up windows; what that logs is dropped by the next line.
        this->gui->RestoreHud();
        Log.clear();
    }
    void TearDown() override
    {
        Managers::HvInputManager::SetMousePicker(0);
        this->camera->GetDispatcher()->RemovePort(this->cameraLog.get_unsafe());
        // The input manager is released before the server and the map are taken away, and the GUI
        // manager goes last with the base fixture.
        this->input = 0;
        this->server->Close();
        this->server = 0;
        delete this->map;
        HvGuiFixture::TearDown();
    }
    void Key(Input2::Key::Code k)
    {
        Input2::InputEvent e(Input2::InputEvent::KeyDown);
        e.SetKey(k);
        this->server->PutEvent(e);
        // Remembered so that Frame can release the key again.
        this->held.push_back(k);
    }
    void Click(Input2::MouseButton::Code b)
    {
        Input2::InputEvent e(Input2::InputEvent::MouseButtonDown);
        e.SetButton(b);
        this->server->PutEvent(e);
    }
    /// runs the input manager's frame and starts the next input frame
    std::string Frame()
    {
        // The manager sees the events put in since the last call. The key releases then pass
        // through an input frame of their own in which the manager does not run. Without them a
        // key pressed in two calls would count as held down, not as pressed anew.
        this->input->OnFrame();
        this->server->EndFrame();
        this->server->BeginFrame();
        for (Input2::Key::Code k : this->held)
        {
            Input2::InputEvent up(Input2::InputEvent::KeyUp);
            up.SetKey(k);
            this->server->PutEvent(up);
        }
        this->held.clear();
        this->server->EndFrame();
        this->server->BeginFrame();
        return TakeLog();
    }

public:
    // Static, because the mouse picker is a lambda without a capture and has no fixture to read
    // from.
    static vector3 MousePoint;
    std::vector<Input2::Key::Code> held;
    FakeMap* map = 0;
    Ptr<Input2::InputServer> server;
    Ptr<Managers::HvInputManager> input;
    Ptr<Game::Entity> camera;
    Ptr<CameraLog> cameraLog;
};
vector3 HvInputFixture::MousePoint;

TEST_F(HvInputFixture, ClicksAreDroppedWhileThePlayerMayNotAct)
{
    // A paused game and a locked camera stop the cursor update as well, so their last column is
    // false. In the other states the click is dropped while the cursor still follows the mouse.
    struct Case
    {
        const char* what;
        std::function<void(HvInputFixture*)> set;
        bool cursor;
    };
    const Case cases[] = {
        { "paused", [](HvInputFixture* f) { f->app->paused = true; }, false },
        { "camera locked", [](HvInputFixture* f) { f->gui->cameraLocked = true; }, false },
        { "turn state 4", [](HvInputFixture* f) { f->session->turnState = 4; }, true },
        { "waiting for remote", [](HvInputFixture* f) { f->input->waitingForRemote = true; }, true },
        { "next player shown", [](HvInputFixture* f) { f->gui->nextPlayerShown = true; }, true },
        { "last events open", [](HvInputFixture* f) { f->gui->ShowLastEvents(); }, true },
        { "computer thinking", [](HvInputFixture* f) { f->session->thinking = true; }, true },
        { "nothing under the mouse", [](HvInputFixture* f) { MousePoint = vector3(0.0f, 0.0f, 0.0f); }, true },
        { "camera gliding", [](HvInputFixture* f) { f->input->cameraMoving = true; }, true },
    };
    for (const Case& c : cases)
    {
        c.set(this);
        Log.clear();
        // The counter keeps running through the rows, so each row is compared with its own
        // starting value.
        const int cursorBefore = this->map->cursorUpdates;
        this->Click(Input2::MouseButton::LeftButton);
        const std::string log = this->Frame();
        EXPECT_EQ(std::string::npos, log.find("click")) << c.what << ": " << log;
        EXPECT_EQ(c.cursor ? cursorBefore + 1 : cursorBefore, this->map->cursorUpdates) << c.what;
        // back to a frame in which the player may act
        this->app->paused = false;
        this->gui->cameraLocked = false;
        this->session->turnState = 5;
        this->input->waitingForRemote = false;
        this->gui->nextPlayerShown = false;
        this->session->thinking = false;
        this->input->cameraMoving = false;
        // ShowLastEvents really opened a window, which has to be closed; resetting fields alone
        // would leave it blocking the rows that follow.
        if (this->gui->GetSlot(HvGuiManager::LastEvents))
        {
            this->gui->GetSlot(HvGuiManager::LastEvents)->Close();
        }
        MousePoint = vector3(3.0f, 0.0f, 2.0f);
    }
    this->Click(Input2::MouseButton::LeftButton);
    // Shows that the rows above failed to click because of their one condition: with everything
    // reset, the same click reaches tile 23.
    EXPECT_EQ("click 23", this->Frame());
    this->Click(Input2::MouseButton::RightButton);
    EXPECT_EQ("right 23", this->Frame());
    // locked keys still pass clicks, and no key acts
    this->input->keysLocked = true;
    this->Click(Input2::MouseButton::LeftButton);
    this->Key(Input2::Key::T_Key);
    EXPECT_EQ("click 23", this->Frame());
    for (Input2::Key::Code key : { Input2::Key::T_Key, Input2::Key::N_Key, Input2::Key::C_Key, Input2::Key::Q_Key,
                                   Input2::Key::M_Key, Input2::Key::F6, Input2::Key::G_Key })
    {
        // The keys are still locked here, so even the button sound has to be missing.
        this->Key(key);
        EXPECT_EQ("", this->Frame()) << key;
    }
}

TEST_F(HvInputFixture, ShortcutAndCameraKeys)
{
    this->Key(Input2::Key::T_Key);
    this->Key(Input2::Key::Q_Key);
    // Both keys act in the same frame, the shortcut before the camera key.
    EXPECT_EQ("play ok_button, end turn, highlight off, rotate -45.0, compass left", this->Frame());
    this->Key(Input2::Key::Q_Key);
    this->Key(Input2::Key::E_Key);
    // With both rotation keys down Q wins, and the camera turns once, not back and forth.
    EXPECT_EQ("rotate -45.0, compass left", this->Frame());
    this->Key(Input2::Key::O_Key);
    EXPECT_EQ("reset rotation, compass reset", this->Frame());
    this->Key(Input2::Key::G_Key);
    EXPECT_EQ("play ok_button, grid", this->Frame());
    this->Key(Input2::Key::H_Key);
    // The log of this frame is thrown away; the flag is what counts.
    this->Frame();
    EXPECT_FALSE(this->gui->showHealthBars);
    // T while commands play: the sound only
    this->commands->busy = true;
    this->Key(Input2::Key::T_Key);
    EXPECT_EQ("play ok_button", this->Frame());
    this->commands->busy = false;

    // an editor match: no right click, no shortcuts but T, camera keys still work
    this->session->sessionType = "Editor";
    this->Click(Input2::MouseButton::RightButton);
    this->Key(Input2::Key::N_Key);
    this->Key(Input2::Key::E_Key);
    // The right click and N leave no line at all, not even the button sound; what is logged comes
    // from E.
    EXPECT_EQ("rotate 45.0, compass right", this->Frame());
    this->Key(Input2::Key::T_Key);
    EXPECT_EQ("play ok_button, end turn, highlight off", this->Frame());
    // a remote match: F6 does nothing, the other keys work
    this->session->sessionType = "Remote";
    this->Key(Input2::Key::F6);
    EXPECT_EQ("", this->Frame());
    this->session->sessionType = "Freeplay";
    this->Key(Input2::Key::F6);
    const std::string save = this->Frame();
    // Only the start of the log is pinned, since the question that follows may write lines of its
    // own.
    EXPECT_EQ(0u, save.find("play ok_button")) << save;
    EXPECT_EQ(1, this->gui->questionPurpose);
}

TEST_F(HvInputFixture, SaveGameHoldsTheTurnMachineAroundTheSave)
{
    // Called directly, without the save question. The turn machine is held before the turn is
    // ended and let go afterwards, so the log must show the hold first and the resume last.
    this->input->SaveGame();
    EXPECT_EQ("hold, end turn, highlight off, resume turns", TakeLog());
}

}  // namespace hvguimanager_test
