//------------------------------------------------------------------------------
//  hvchapterview: the game program that starts a campaign chapter at once,
//  for looking at its briefing on screen.
//
//  hvchapterview [-chapter N] [-seconds S] [game options]
//
//  Opens the game as "halvane -novideo [game options]" does and, once the
//  main screen is up, starts chapter N (1 by default). With -seconds it
//  reports the briefing after S seconds of the match's opening ("briefing
//  open", the page and the dialogue overlay that is slid in, on screen or
//  not) and ends;
//  S counts from the opening of the match; otherwise it runs until its
//  window is closed.
//------------------------------------------------------------------------------
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "game/application/hvapp.h"
#include "game/managers/campaign/hvcampaignmanager.h"
#include "game/managers/gui/hvguimanager.h"
#include "game/ui/hvbriefing.h"
#include "framework/ui/canvas.h"
#include "game/ui/hvwindow.h"
#include "tests/programs/hvviewmain.h"

namespace
{
class ChapterView : public Application::HvApp
{
public:
    int chapter = 1;
    double seconds = 0.0;
    bool started = false;
    bool opening = false;
    bool reported = false;
    std::chrono::steady_clock::time_point startTime;

    void OnFrame() override
    {
        Application::HvApp::OnFrame();
        if (!this->started && this->GetCurrentState() == "MainScreen" && Managers::HvCampaignManager::HasInstance())
        {
            this->started = true;
            const bool ok = Managers::HvCampaignManager::Instance()->StartChapter(this->chapter);
            printf("chapter %d %s\n", this->chapter, ok ? "started" : "refused");
            fflush(stdout);
            if (!ok)
            {
                this->SetState("Exit");
            }
            return;
        }
        if (!this->started || this->reported || this->seconds <= 0.0)
        {
            return;
        }
        if (!this->opening)
        {
            // the level is loaded: the match's opening window is up
            if (2 != this->GetGamePhase())
            {
                return;
            }
            this->opening = true;
            this->startTime = std::chrono::steady_clock::now();
        }
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - this->startTime).count();
        if (elapsed < this->seconds)
        {
            return;
        }
        this->reported = true;
        this->Report();
        this->SetState("Exit");
    }

    void Report()
    {
        printf("state %s phase %d\n", this->GetCurrentState().Get(), this->GetGamePhase());
        if (!Managers::HvGuiManager::HasInstance())
        {
            printf("no GUI manager\n");
            return;
        }
        Managers::HvGuiManager* gui = Managers::HvGuiManager::Instance();
        UI::HvWindow* w = gui->GetSlot(Managers::HvGuiManager::Briefing);
        UI::HvBriefing* briefing = (w && w->IsA(UI::HvBriefing::RTTI)) ? static_cast<UI::HvBriefing*>(w) : 0;
        printf("briefing %s page %d\n", (briefing && briefing->IsOpen()) ? "open" : "closed",
               briefing ? briefing->GetPages().GetPageIndex() + 1 : 0);
        const char* names[4] = { "TL", "TR", "BL", "BR" };
        const int slots[4] = { Managers::HvGuiManager::DialogOverlayTL, Managers::HvGuiManager::DialogOverlayTR,
                               Managers::HvGuiManager::DialogOverlayBL, Managers::HvGuiManager::DialogOverlayBR };
        for (int i = 0; i < 4; i++)
        {
            if (gui->overlayShown[i])
            {
                printf("overlay %s in, %s\n", names[i], OnScreen(gui->GetSlot(slots[i])) ? "on screen" : "off screen");
            }
        }
        fflush(stdout);
    }

    /// the overlay shown, slid to its place, its picture and text inside the screen
    static bool OnScreen(UI::HvWindow* w)
    {
        if (!w || !w->IsVisible() || !w->IsA(UI::HvMoveableWindow::RTTI) || !w->GetCanvas()
            || static_cast<UI::HvMoveableWindow*>(w)->IsSliding())
        {
            return false;
        }
        for (const char* name : { "pic", "text" })
        {
            UI::Element* e = w->GetCanvas()->FindChildElement(name);
            if (!e)
            {
                return false;
            }
            const rectangle& r = e->GetScreenRect();
            if (r.vmin.x < -0.001f || r.vmin.y < -0.001f || r.vmax.x > 1.001f || r.vmax.y > 1.001f)
            {
                return false;
            }
        }
        return true;
    }
};
} // namespace

int
main(int argc, char** argv)
{
    return HvRunView<ChapterView>(argc, argv, 1, "-seconds", 0.0, [](ChapterView& app, int chapter, double seconds) {
        app.chapter = chapter;
        app.seconds = seconds;
    });
}
