//------------------------------------------------------------------------------
//  hvcampaignview: the game program walking once through a campaign chapter
//  from the menus, for looking at the campaign screens on screen.
//
//  hvcampaignview [-chapter N] [-hold S] [game options]
//
//  Opens the game as "halvane -novideo [game options]" does. Once the main
//  screen is up, chapters 1 to N are open and N is current (2 by default);
//  then, holding each step S seconds (1 by default) and reporting it:
//  1. the campaign screen (its circles and map picture);
//  2. its "StartGame": the chapter's match opens with its briefing;
//  3. the chapter won with a sample result: the chapter score screen;
//  4. its "Ok": the menus again, on the campaign screen with the next
//     chapter current; then the program ends.
//------------------------------------------------------------------------------
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "framework/ui/canvas.h"
#include "framework/ui/event.h"
#include "framework/ui/label.h"
#include "framework/ui/textlabel.h"
#include "game/application/hvapp.h"
#include "game/managers/campaign/hvachievementmanager.h"
#include "game/managers/campaign/hvcampaignmanager.h"
#include "game/managers/gui/hvguimanager.h"
#include "game/ui/hvbriefing.h"
#include "game/ui/hvwindow.h"
#include "tests/programs/hvviewmain.h"

namespace
{
class CampaignView : public Application::HvApp
{
public:
    int chapter = 2;
    double hold = 1.0;
    int step = 0;
    std::chrono::steady_clock::time_point since;

    static Managers::HvGuiManager* Gui()
    {
        return Managers::HvGuiManager::HasInstance() ? Managers::HvGuiManager::Instance() : 0;
    }
    static std::string Text(UI::Window* w, const char* name)
    {
        UI::Element* e = (w && w->GetCanvas()) ? w->GetCanvas()->FindChildElement(name) : 0;
        if (e && e->IsA(UI::TextLabel::RTTI))
        {
            return static_cast<UI::TextLabel*>(e)->GetText().Get();
        }
        if (e && e->IsA(UI::Label::RTTI))
        {
            return static_cast<UI::Label*>(e)->GetTexture().Get();
        }
        return "<none>";
    }
    static void Send(UI::Window* w, const char* name)
    {
        Ptr<UI::Event> e = UI::Event::Create();
        e->SetName(name);
        w->HandleEvent(e.get_unsafe());
    }
    bool Held()
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - this->since).count() >= this->hold;
    }
    void Next()
    {
        this->step++;
        this->since = std::chrono::steady_clock::now();
        fflush(stdout);
    }
    /// the window of the id when it is open
    UI::HvWindow* OpenScreen(int id)
    {
        UI::HvWindow* w = Gui() ? Gui()->GetWindow(id) : 0;
        return (w && w->IsOpen()) ? w : 0;
    }

    void OnFrame() override
    {
        Application::HvApp::OnFrame();
        Managers::HvCampaignManager* campaign =
            Managers::HvCampaignManager::HasInstance() ? Managers::HvCampaignManager::Instance() : 0;
        if (!campaign || !Gui())
        {
            return;
        }
        switch (this->step)
        {
            case 0:
                if (this->GetCurrentState() == "MainScreen")
                {
                    campaign->SetLastChapter(this->chapter);
                    campaign->SetCurrentChapter(this->chapter);
                    Gui()->OpenWindow(4);
                    this->Next();
                }
                break;
            case 1:
                if (UI::HvWindow* w = this->OpenScreen(4); w && this->Held())
                {
                    printf("campaign screen circles %s %s %s %s %s picture %s\n", Text(w, "Circle5").c_str(),
                           Text(w, "Circle2").c_str(), Text(w, "BigCircle").c_str(), Text(w, "Circle3").c_str(),
                           Text(w, "Circle4").c_str(), Text(w, "MapPicture").c_str());
                    Send(w, "StartGame");
                    this->Next();
                }
                break;
            case 2:
                if (2 == this->GetGamePhase())
                {
                    this->Next();
                }
                break;
            case 3:
                if (this->Held())
                {
                    UI::HvWindow* b = Gui()->GetSlot(Managers::HvGuiManager::Briefing);
                    UI::HvBriefing* briefing = (b && b->IsA(UI::HvBriefing::RTTI)) ? static_cast<UI::HvBriefing*>(b) : 0;
                    printf("chapter %d briefing %s page %d\n", campaign->GetCurrentChapter(),
                           (briefing && briefing->IsOpen()) ? "open" : "closed",
                           briefing ? briefing->GetPages().GetPageIndex() + 1 : 0);
                    this->WinChapter();
                    this->Next();
                }
                break;
            case 4:
                if (UI::HvWindow* w = this->OpenScreen(9); w && this->Held())
                {
                    printf("score screen total '%s' medals %s %s %s\n", Text(w, "totalPoints").c_str(),
                           Text(w, "BigCircle").c_str(), Text(w, "BigCircle1").c_str(), Text(w, "BigCircle2").c_str());
                    Send(w, "Ok");
                    this->Next();
                }
                break;
            case 5:
                if (this->GetCurrentState() == "MainScreen" && this->OpenScreen(4) && this->Held())
                {
                    printf("campaign screen again: chapter %d current, %d open, big circle %s\n",
                           campaign->GetCurrentChapter(), campaign->GetLastChapter(),
                           Text(this->OpenScreen(4), "BigCircle").c_str());
                    this->Next();
                    this->SetState("Exit");
                }
                break;
            default:
                break;
        }
    }

    /// the chapter's match ends won by player 1 with a sample result
    void WinChapter()
    {
        Managers::HvAchievementManager* a = Managers::HvAchievementManager::Instance();
        HvMapStatistics& s = a->GetStatistics();
        s.unitsEnteredTotal[0] = 8;
        s.unitsLostTotal[0] = 3;
        s.unitsEnteredTotal[1] = 9;
        s.unitsLostTotal[1] = 9;
        s.buildingsAtStart[0] = 3;
        s.buildingsAtStart[1] = 3;
        s.neutralBuildings = 4;
        s.buildingsTaken[0] = 2;
        s.neutralBuildingsTaken[0] = 3;
        s.playerMoney[0] = 9000;
        s.playerMoney[1] = 6000;
        s.roundsPlayed = 14;
        a->EvaluateMatch(1);
    }
};
} // namespace

int
main(int argc, char** argv)
{
    return HvRunView<CampaignView>(argc, argv, 2, "-hold", 1.0, [](CampaignView& app, int chapter, double hold) {
        app.chapter = chapter;
        app.hold = hold;
    });
}
