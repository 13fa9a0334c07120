/*
 * Builds the services a menu screen needs and takes them down again in reverse dependency order.
 * SetUp leaves a UI server at time 0, an attached game clock and an empty log; a test then opens a
 * screen, feeds it events through Send, and calls Frame to let polled work happen. The fake
 * application and sound write to the shared HvGuiTest::Log, so a test checks behaviour by reading
 * that log. Answer and MessageBoxOpen reach the message box through the GUI manager's slot.
 */
#pragma once
//------------------------------------------------------------------------------
//  hvmenufixture.h
//
//  Menu screens on their stock layouts in a real UI server with the real
//  GUI manager and message box, the stock locale table, a time manager
//  with a game clock, and stand-ins for the application (language flag,
//  state) and the sounds (hvguifixture.h's log).
//------------------------------------------------------------------------------
#include "tests/game/hvguifixture.h"

#include "framework/game/time/timesource.h"
#include "framework/graphics/resourcemanager.h"
#include "framework/input2/inputserver.h"
#include "framework/locale/localeserver.h"
#include "framework/managers/timemanager.h"
#include "framework/ui/event.h"
#include "framework/ui/server.h"
#include "support/scenefixture.h"

namespace HvMenuTest
{
class MenuApp : public HvGuiTest::FakeApp
{
public:
    MenuApp() { this->state = "MainScreen"; }
    bool IsEnglish() const override { return this->english; }
    // A state request changes nothing here; it only leaves a line such as "state MainScreen" in
    // the log.
    void RequestState(const zString& name) override { HvGuiTest::Log.push_back(std::string("state ") + name.Get()); }
    bool english = false;
};

class MenuFixture : public TestSupport::SceneFixture
{
protected:
    void SetUp() override
    {
        TestSupport::SceneFixture::SetUp();
        // A skipped or failed base SetUp leaves the members null, which TearDown recognises by the
        // invalid ui pointer.
        if (this->IsSkipped() || this->HasFatalFailure())
        {
            return;
        }
        // The log is shared between tests, so lines from an earlier test are dropped first.
        HvGuiTest::Log.clear();
        this->fs->SetAssign("gfxlib", "export:gfxlib");
        this->resources = Graphics::ResourceManager::Create();
        this->resources->Open();
        this->input = Input2::InputServer::Create();
        this->input->Open();
        this->ui = UI::Server::Create();
        this->ui->Open();
        this->ui->SetTime(0.0);
        this->locale = Locale::LocaleServer::Create();
        this->locale->Open();
        this->locale->AddLocaleTable("export:data/tables/locale.xml", "TextEn");
        this->time = Managers::TimeManager::Create();
        this->time->OnActivate();
        this->gameClock = Game::GameTimeSource::Create();
        this->time->AttachTimeSource(this->gameClock);
        this->app = new MenuApp;
        this->sound = new HvGuiTest::FakeSound;
        this->gui = Managers::HvGuiManager::Create();
        // Cleared again so that anything logged during construction does not show up in a test's
        // first check.
        HvGuiTest::Log.clear();
    }
    void TearDown() override
    {
        if (this->ui.isvalid())
        {
            // The GUI manager goes before the sound and application objects, and all of them
            // before the servers. The two fakes are raw pointers owned by this fixture, hence the
            // deletes.
            this->gui = 0;
            delete this->sound;
            delete this->app;
            this->time->RemoveTimeSource(this->gameClock);
            this->gameClock = 0;
            this->time->OnDeactivate();
            this->time = 0;
            this->locale->Close();
            this->locale = 0;
            this->ui->Close();
            this->ui = 0;
            this->input->Close();
            this->input = 0;
            this->resources->Close();
            this->resources = 0;
        }
        TestSupport::SceneFixture::TearDown();
    }

    // Returns what the window's HandleEvent reports, so a test can tell a handled event from a
    // dropped one.
    static bool Send(UI::Window* w, const char* name, UI::Element* sender = 0)
    {
        Ptr<UI::Event> e = UI::Event::Create();
        e->SetName(name);
        if (sender)
        {
            e->SetSender(sender);
        }
        return w->HandleEvent(e.get_unsafe());
    }
    /// the UI server's frame: every open window's OnFrame (requested closes happen)
    void Frame()
    {
        // Each frame advances 0.05 from a start of 0.0: the first renders at 0.05, the second at
        // 0.10.
        this->clock += 0.05;
        this->ui->SetTime(this->clock);
        this->ui->Render();
    }
    /// the message box answers (1 OK, 2 Cancel) as its buttons do
    void Answer(int answer)
    {
        UI::HvWindow* box = this->gui->GetSlot(Managers::HvGuiManager::MessageBox);
        ASSERT_TRUE(box && box->IsOpen());
        // Any answer other than 1 goes out as "Cancel".
        Send(box, 1 == answer ? "Ok" : "Cancel");
    }
    bool MessageBoxOpen() const
    {
        UI::HvWindow* box = this->gui->GetSlot(Managers::HvGuiManager::MessageBox);
        // A box asked to close counts as closed at once, even though the closing itself waits for
        // the next frame.
        return box && box->IsOpen() && !box->IsCloseRequested();
    }

    Ptr<Graphics::ResourceManager> resources;
    Ptr<Input2::InputServer> input;
    Ptr<UI::Server> ui;
    Ptr<Locale::LocaleServer> locale;
    Ptr<Managers::TimeManager> time;
    Ptr<Game::GameTimeSource> gameClock;
    Ptr<Managers::HvGuiManager> gui;
    MenuApp* app = 0;
    HvGuiTest::FakeSound* sound = 0;
    double clock = 0.0;
};
} // namespace HvMenuTest
