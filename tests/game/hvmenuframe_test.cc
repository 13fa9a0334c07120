//------------------------------------------------------------------------------
//  hvmenuframe_test.cc
//  The menu frame on stock layouts: events by exact name, questions polled
//  once, the English textures, the world paused, the one instance of a
//  screen class, and the background.
//------------------------------------------------------------------------------
#include "tests/game/hvmenufixture.h"

#include "framework/ui/button.h"
#include "framework/ui/canvas.h"
#include "framework/ui/label.h"
#include "game/ui/menu/hvmenuwindow.h"

using namespace HvMenuTest;
using HvGuiTest::Log;
using HvGuiTest::TakeLog;

namespace HvMenuTest
{
/// a screen on the stock message-box layout
class TestScreen : public UI::HvMenuWindow, public UI::HvMenuSingleton<TestScreen>
{
    FoundationDeclareClass(TestScreen);
public:
    TestScreen()
    {
        // The stock layout supplies the elements named below: OkSimple, CancelDouble and
        // background, plus OkDouble, which is deliberately not listed so that a test can compare
        // it.
        this->SetResourceName("gui/messagebox");
        this->OnEvent("Ok", &TestScreen::OnOk);
        this->OnEvent("Ask", &TestScreen::OnAsk);
        // AddQuestion returns the id that Ask and IsPending take. The order of these two calls is
        // the order in which answers are delivered.
        this->first = this->AddQuestion(&TestScreen::OnFirst);
        this->second = this->AddQuestion(&TestScreen::OnSecond);
        this->AddLocalizedButton("OkSimple");
        this->AddLocalizedButton("CancelDouble");
        this->AddLocalizedLabel("background");
    }
    void OnOk(UI::Event*)
    {
        // The sound comes first, so one "Ok" event logs "play ok_button, ok" in that order.
        ClickSound();
        Log.push_back("ok");
    }
    void OnAsk(UI::Event*) { this->Ask(this->first, "quitGameMessage"); }
    void OnFirst(int answer) { Log.push_back("first " + std::to_string(answer)); }
    void OnSecond(int answer) { Log.push_back("second " + std::to_string(answer)); }
    // Leaves two questions waiting at the same time, with no frame in between, so a single answer
    // reaches both.
    void AskBoth()
    {
        this->Ask(this->first, "quitGameMessage");
        this->Ask(this->second, "quitGameMessage");
    }
    using UI::HvMenuWindow::SetDropsUnknownEvents;
    using UI::HvMenuWindow::SetPausesWorld;
    int first = -1;
    int second = -1;
};
FoundationImplementClass(HvMenuTest::TestScreen, UI::HvMenuWindow);

/// logs what the window's own event handler receives
class LogHandler : public UI::EventHandler
{
    FoundationDeclareClass(LogHandler);
public:
    bool HandleEvent(UI::Event* e) override
    {
        Log.push_back(std::string("handler ") + e->GetName().Get());
        // Reporting the event as handled lets Send return true for events that were passed on to
        // this handler.
        return true;
    }
};
FoundationImplementClass(HvMenuTest::LogHandler, UI::EventHandler);

class HvMenuFrame : public MenuFixture
{
protected:
    void TearDown() override
    {
        // The screen must be closed and released while the UI server and GUI manager still exist;
        // the base TearDown removes them.
        if (this->screen.isvalid())
        {
            this->screen->Close();
            this->screen = 0;
        }
        MenuFixture::TearDown();
    }
    Ptr<TestScreen> screen;
};
} // namespace HvMenuTest

TEST_F(HvMenuFrame, EventsGoByExactNameUnknownOnesToTheWindowOrDropped)
{
    this->screen = TestScreen::Create();
    this->screen->Open();
    ASSERT_TRUE(this->screen->IsOpen());
    Ptr<LogHandler> handler = LogHandler::Create();
    this->screen->SetEventHandler(handler.get_unsafe());

    // One row per event: the name sent, whether unknown names are dropped, the expected result of
    // HandleEvent and the expected log. "ok" and "OK" both miss the registered "Ok", which shows
    // that case matters.
    struct Case
    {
        const char* event;
        bool drop;
        bool handled;
        const char* log;
    };
    const Case cases[] = {
        { "Ok", false, true, "play ok_button, ok" },
        { "ok", false, true, "handler ok" },
        { "OK", true, false, "" },
        { "Other", false, true, "handler Other" },
        { "Other", true, false, "" },
    };
    for (const Case& c : cases)
    {
        // Set anew for each row, because the same screen serves all rows and would keep the
        // previous row's setting.
        this->screen->SetDropsUnknownEvents(c.drop);
        EXPECT_EQ(c.handled, Send(this->screen.get_unsafe(), c.event)) << c.event;
        EXPECT_EQ(c.log, TakeLog()) << c.event;
    }
    // Detached before the local handler reference ends with the test.
    this->screen->SetEventHandler(0);
}

TEST_F(HvMenuFrame, QuestionsAreAnsweredOnceInTheirOrder)
{
    this->screen = TestScreen::Create();
    this->screen->Open();
    // an answer nobody waits for changes nothing
    this->gui->messageBoxAnswer = 1;
    this->Frame();
    EXPECT_EQ("", TakeLog());

    Send(this->screen.get_unsafe(), "Ask");
    EXPECT_TRUE(this->screen->IsPending(this->screen->first));
    EXPECT_TRUE(this->MessageBoxOpen());
    // Asking resets the stored answer: the stale 1 set above is back to 0, so it cannot be taken
    // as the reply to this question.
    EXPECT_EQ(0, this->gui->messageBoxAnswer);
    // While the box is unanswered the question stays pending and the callback is not run.
    this->Frame();
    EXPECT_EQ("", TakeLog());
    this->Answer(2);
    // The answer is only picked up by the frame, which then calls OnFirst with 2.
    this->Frame();
    EXPECT_EQ("play ui_cancel, first 2", TakeLog());
    EXPECT_FALSE(this->screen->IsPending(this->screen->first));
    // The question is spent after one delivery, so a further frame logs nothing.
    this->Frame();
    EXPECT_EQ("", TakeLog());

    // two waiting questions are polled in the order they were declared
    this->screen->AskBoth();
    // Written directly instead of through the box, so no button sound appears in the log.
    this->gui->messageBoxAnswer = 1;
    this->Frame();
    EXPECT_EQ("first 1, second 1", TakeLog());
}

TEST_F(HvMenuFrame, EnglishTexturesOnlyWithTheLanguageFlag)
{
    for (bool english : { false, true })
    {
        // Set before the screen is created and opened, so that the screen sees the flag when it
        // picks its textures.
        this->app->english = english;
        this->screen = TestScreen::Create();
        this->screen->Open();
        UI::Canvas* canvas = this->screen->GetCanvas();
        UI::Button* ok = (UI::Button*)canvas->FindChildElement("OkSimple");
        UI::Button* okDouble = (UI::Button*)canvas->FindChildElement("OkDouble");
        UI::Label* background = (UI::Label*)canvas->FindChildElement("background");
        const char* folder = english ? "textures:local_eng/" : "textures:local_ger/";
        // Every visual state of a listed button is switched, not only the first one.
        for (int state = 0; state < UI::Button::NumVisualStates; state++)
        {
            EXPECT_EQ(zString(folder) + "btn_ok.dds", ok->GetStateTexture(state)) << english;
        }
        EXPECT_EQ(zString(folder) + "btn_cancel.dds",
                  ((UI::Button*)canvas->FindChildElement("CancelDouble"))->GetStateTexture(0));
        // not listed: stays German; listed without the folder: left alone
        EXPECT_EQ(zString("textures:local_ger/btn_ok.dds"), okDouble->GetStateTexture(0));
        // FindStringIndex gives -1 when the text is absent: the background's path has no "local_"
        // folder to replace.
        EXPECT_EQ(-1, background->GetTexture().FindStringIndex("local_", 0));
        this->screen->Close();
        // Released before the next pass. Otherwise Create would run while the old instance is
        // still held, and the one-instance assertion would fire.
        this->screen = 0;
    }
}

TEST_F(HvMenuFrame, PausingScreenHoldsTheWorldWhileOpen)
{
    this->screen = TestScreen::Create();
    this->screen->SetPausesWorld(true);
    EXPECT_FALSE(this->gameClock->IsPaused());
    this->screen->Open();
    // The clock counts its pauses, so the checks compare the counter: 1 after opening, still 1
    // after a second Open, 0 after Close and still 0 after a second Close. An unbalanced call
    // would leave the world paused or take away another holder's pause.
    EXPECT_EQ(1, this->gameClock->GetPauseCounter());
    // opening an open screen pauses no further
    this->screen->Open();
    EXPECT_EQ(1, this->gameClock->GetPauseCounter());
    this->screen->Close();
    EXPECT_EQ(0, this->gameClock->GetPauseCounter());
    this->screen->Close();
    EXPECT_EQ(0, this->gameClock->GetPauseCounter());
    // a screen that does not pause leaves the clocks alone
    this->screen->SetPausesWorld(false);
    this->screen->Open();
    EXPECT_FALSE(this->gameClock->IsPaused());
}

TEST_F(HvMenuFrame, OneInstancePerScreenClass)
{
    EXPECT_FALSE(TestScreen::HasInstance());
    this->screen = TestScreen::Create();
    EXPECT_EQ(this->screen.get_unsafe(), TestScreen::Instance());
    // The death test runs its statement in a child process, so the failed second Create does not
    // disturb the instance held here. The text must match the assertion's message.
    EXPECT_DEATH({ Ptr<TestScreen> second = TestScreen::Create(); }, "0 == Singleton");
    // Dropping the last reference destroys the screen, which clears the class's instance again.
    this->screen = 0;
    EXPECT_FALSE(TestScreen::HasInstance());
}

TEST_F(HvMenuFrame, BackgroundStaysWhileScreensSwitch)
{
    this->gui->OpenGuiBackground();
    UI::HvWindow* background = this->gui->GetSlot(Managers::HvGuiManager::GuiBackground);
    ASSERT_TRUE(background && background->IsOpen());
    EXPECT_TRUE(background->IsA(UI::HvGuiBackground::RTTI));
    EXPECT_STREQ("gui/gui_background", background->GetResourceName().Get());
    ASSERT_TRUE(background->GetCanvas());
    // a screen whose class is not in the program yet: nothing opens, nothing breaks
    for (int id : { 0, 1, 2, 3, 4, 8, 24 })
    {
        this->gui->OpenWindow(id);
        // The frame carries out any requested close, so a background closed by the switch would be
        // noticed in this pass.
        this->Frame();
        EXPECT_TRUE(background->IsOpen()) << id;
    }
    this->gui->CloseAllWindows();
    // The background has its own close call, made after the other windows are closed.
    this->gui->CloseGuiBackground();
    EXPECT_FALSE(background->IsOpen());
}
