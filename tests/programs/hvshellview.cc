//------------------------------------------------------------------------------
//  hvshellview: the game program playing the shell's roads that the
//  managers ask of each other, through the program's own windows, and
//  reporting each step on standard output.
//
//  hvshellview [-chapter N] [-hold S] [game options]
//
//  Opens the game as "halvane -novideo [game options]" does; on the main
//  screen the profile "tester" is made. Then, holding S seconds (0.2 by
//  default) where a window is looked at:
//  - without "-chapter" (or with 0): a hot-seat free-play match on
//    "river_duel"; the in-game options lower the music twice and confirm
//    (the profile file is read back at once); the in-game menu's
//    "RestartMap" is confirmed and the match starts again;
//  - with "-chapter N": chapter N is started, its briefing closed, the
//    in-game menu's "RestartMap" confirmed (the chapter starts again);
//    then a reinforcement arrives (the menu refuses saving meanwhile) and
//    player 1 has played one round less than the chapter's limit and
//    ends the turn: once the computer has answered, the chapter's limit
//    ends the match; the winner's message is confirmed, the evaluation
//    pages are clicked through, and the score screen shows.
//  The program ends after the last step, or after a step that did not come.
//------------------------------------------------------------------------------
#include <chrono>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include "engine/kernel/zfileserver2.h"
#include "framework/ui/canvas.h"
#include "framework/ui/event.h"
#include "game/application/hvapp.h"
#include "game/managers/campaign/hvcampaignmanager.h"
#include "game/managers/campaign/hvfreeplaymanager.h"
#include "game/managers/command/hvcommandmanager.h"
#include "game/managers/gui/hvguimanager.h"
#include "game/managers/map/hvplayerstate.h"
#include "game/managers/profile/hvprofilemanager.h"
#include "game/managers/session/hvsessionmanager.h"
#include "game/managers/sound/hvsoundmanager.h"
#include "game/ui/hvbriefing.h"
#include "game/ui/hvwindow.h"
#include "tests/programs/hvviewmain.h"

namespace
{
using Managers::HvGuiManager;

class ShellView : public Application::HvApp
{
public:
    int chapter = 0;
    double hold = 0.2;
    int step = 0;
    zString session;
    std::chrono::steady_clock::time_point since = std::chrono::steady_clock::now();

    static HvGuiManager* Gui() { return HvGuiManager::HasInstance() ? HvGuiManager::Instance() : 0; }
    static zString SessionId()
    {
        return Managers::HvSessionManager::HasInstance()
                   ? Managers::HvSessionManager::Instance()->GetSession().GetSessionId()
                   : zString();
    }
    static void Send(UI::Window* w, const char* name)
    {
        Ptr<UI::Event> e = UI::Event::Create();
        e->SetName(name);
        w->HandleEvent(e.get_unsafe());
    }
    double Waited() const
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - this->since).count();
    }
    bool Held() const { return this->Waited() >= this->hold; }
    void Next()
    {
        this->step++;
        this->since = std::chrono::steady_clock::now();
        fflush(stdout);
    }
    void Finish()
    {
        printf("done\n");
        fflush(stdout);
        this->step = -1;
        this->SetState("Exit");
    }
    /// the window of the slot when it is open
    static UI::HvWindow* OpenSlot(int slot)
    {
        UI::HvWindow* w = Gui() ? Gui()->GetSlot(slot) : 0;
        return (w && w->IsOpen()) ? w : 0;
    }
    /// whether the in-game menu's "Save" button is enabled
    static const char* SaveEnabled(UI::Window* menu)
    {
        UI::Element* e = menu->GetCanvas() ? menu->GetCanvas()->FindChildElement("Save") : 0;
        return !e ? "missing" : (e->IsEnabled() ? "enabled" : "disabled");
    }
    /// the "MusicVolume" attribute of the profile's file as it is on disk
    static std::string MusicVolumeOnDisk()
    {
        const zString path = zFileServer2::Instance()->ManglePath("user:Halvane/profiles/tester/profile.xml");
        std::ifstream in(path.Get());
        std::stringstream text;
        text << in.rdbuf();
        std::smatch m;
        const std::string xml = text.str();
        return std::regex_search(xml, m, std::regex("MusicVolume=\"([^\"]*)\"")) ? m[1].str() : "<none>";
    }
    /// the match is being played after its opening (phase 3 or 4)
    bool Playing() const { return 3 == this->GetGamePhase() || 4 == this->GetGamePhase(); }
    /// the opening window ends as a click through it would
    bool CloseOpening()
    {
        if (2 != this->GetGamePhase() || !this->Held())
        {
            return false;
        }
        Gui()->CloseBriefing();
        return true;
    }
    /// the in-game menu's "RestartMap", its question answered with Ok
    bool AskRestart()
    {
        if (!this->Held())
        {
            return false;
        }
        if (!OpenSlot(HvGuiManager::IngameMenu))
        {
            Gui()->ToggleIngameMenu();
            return false;
        }
        Send(OpenSlot(HvGuiManager::IngameMenu), "RestartMap");
        UI::HvWindow* box = Gui()->GetSlot(HvGuiManager::MessageBox);
        if (!box)
        {
            return false;
        }
        Send(box, "Ok");
        return true;
    }

    void OnFrame() override
    {
        Application::HvApp::OnFrame();
        if (this->step < 0 || !Gui())
        {
            return;
        }
        if (this->Waited() > 240.0)
        {
            printf("step %d did not come (state %s, phase %d)\n", this->step, this->GetCurrentState().Get(),
                   this->GetGamePhase());
            this->Finish();
            return;
        }
        if (0 == this->step)
        {
            if (this->GetCurrentState() == "MainScreen" && Managers::HvProfileManager::HasInstance())
            {
                Managers::HvProfileManager::Instance()->CreateProfile("tester");
                this->Next();
            }
            return;
        }
        if (0 == this->chapter)
        {
            this->FreePlay();
        }
        else
        {
            this->Chapter();
        }
    }

    void FreePlay()
    {
        Managers::HvFreeplayManager* freeplay = Managers::HvFreeplayManager::Instance();
        switch (this->step)
        {
            case 1:
                freeplay->SetPlayer1Type(1);
                freeplay->SetPlayer2Type(1);
                printf("free play starts: %s\n", freeplay->StartMap("river_duel", false, false) ? "yes" : "no");
                this->Next();
                break;
            case 2:
                if (this->CloseOpening())
                {
                    this->Next();
                }
                break;
            case 3:
                if (3 == this->GetGamePhase() && this->Held())
                {
                    this->session = SessionId();
                    printf("playing '%s' in phase %d\n", freeplay->GetCurrentMap().Get(), this->GetGamePhase());
                    printf("profile file before: music %s\n", MusicVolumeOnDisk().c_str());
                    Gui()->OpenWindow(6);
                    this->Next();
                }
                break;
            case 4:
                if (UI::HvWindow* options = OpenSlot(HvGuiManager::InGameOptions); options && this->Held())
                {
                    Send(options, "musMinus");
                    Send(options, "musMinus");
                    Send(options, "Ok");
                    printf("profile file after Ok: music %s, sound manager %.6f\n", MusicVolumeOnDisk().c_str(),
                           Managers::HvSoundManager::Instance()->GetVolume(1));
                    this->Next();
                }
                break;
            case 5:
                if (this->AskRestart())
                {
                    this->Next();
                }
                break;
            case 6:
                if (SessionId() != this->session && this->CloseOpening())
                {
                    this->Next();
                }
                break;
            case 7:
                if (3 == this->GetGamePhase() && this->Held())
                {
                    printf("restarted: '%s' in phase %d, %s session\n", freeplay->GetCurrentMap().Get(),
                           this->GetGamePhase(), SessionId() != this->session ? "a new" : "the same");
                    this->Finish();
                }
                break;
            default:
                break;
        }
    }

    void Chapter()
    {
        Managers::HvCampaignManager* campaign = Managers::HvCampaignManager::Instance();
        Managers::HvCommandManager* commands = Managers::HvCommandManager::Instance();
        switch (this->step)
        {
            case 1:
                campaign->SetLastChapter(this->chapter);
                printf("chapter starts: %s\n", campaign->StartChapter(this->chapter) ? "yes" : "no");
                this->Next();
                break;
            case 2:
                if (this->CloseOpening())
                {
                    this->Next();
                }
                break;
            case 3:
                if (4 == this->GetGamePhase() && this->Held())
                {
                    this->session = SessionId();
                    printf("playing %s in phase %d\n", campaign->GetCurrentChapterId().Get(), this->GetGamePhase());
                    this->Next();
                }
                break;
            case 4:
                if (this->AskRestart())
                {
                    this->Next();
                }
                break;
            case 5:
                if (SessionId() != this->session && this->CloseOpening())
                {
                    this->Next();
                }
                break;
            case 6:
                if (4 == this->GetGamePhase() && this->Held() && 0 == commands->GetState() &&
                    1 == Managers::HvSessionManager::Instance()->GetCurrentPlayer() && Gui()->IsEndOfTurnEnabled())
                {
                    printf("restarted: %s in phase %d, %s session\n", campaign->GetCurrentChapterId().Get(),
                           this->GetGamePhase(), SessionId() != this->session ? "a new" : "the same");
                    // a reinforcement arrives as the chapter's trigger brings it
                    Util::Array<HvReinforcement> units;
                    HvReinforcement r;
                    r.unitType = "A";
                    r.tile = 0;
                    r.owner = 1;
                    units.Append(r);
                    commands->SetCampaignBusy(true);
                    commands->PlaceReinforcements(units);
                    Gui()->ToggleIngameMenu();
                    this->Next();
                }
                break;
            case 7:
                if (UI::HvWindow* menu = OpenSlot(HvGuiManager::IngameMenu))
                {
                    printf("menu while the reinforcement arrives: save %s, end of turn %s\n", SaveEnabled(menu),
                           Gui()->IsEndOfTurnEnabled() ? "enabled" : "disabled");
                    Send(menu, "ContinueGame");
                    this->Next();
                }
                break;
            case 8:
                if (!commands->IsBringingReinforcement() && !OpenSlot(HvGuiManager::IngameMenu) &&
                    Gui()->IsEndOfTurnEnabled() && this->Held())
                {
                    Gui()->ToggleIngameMenu();
                    this->Next();
                }
                break;
            case 9:
                if (UI::HvWindow* menu = OpenSlot(HvGuiManager::IngameMenu))
                {
                    printf("menu once it has arrived: save %s, end of turn %s\n", SaveEnabled(menu),
                           Gui()->IsEndOfTurnEnabled() ? "enabled" : "disabled");
                    Send(menu, "ContinueGame");
                    this->Next();
                }
                break;
            case 10:
                if (!OpenSlot(HvGuiManager::IngameMenu) && 0 == commands->GetState() && this->Held())
                {
                    const int limit = campaign->GetMaxRounds(campaign->GetCurrentChapterId());
                    commands->GetPlayerState(1)->SetTurnsCompleted(limit - 1);
                    printf("player 1 at round %d of %d ends the turn\n", limit - 1, limit);
                    commands->EndTurn();
                    this->Next();
                }
                break;
            case 11:
                if (15 == commands->GetState())
                {
                    printf("the match ends: player %d wins after %d rounds\n", commands->GetMatchPlayer(),
                           commands->GetPlayerState(1)->GetTurnsCompleted());
                    this->Next();
                }
                break;
            case 12:
                if (UI::HvWindow* box = OpenSlot(HvGuiManager::MessageBox); box && this->Held())
                {
                    Send(box, "Ok");
                    this->Next();
                }
                break;
            case 13:
                if (UI::HvWindow* b = OpenSlot(HvGuiManager::Briefing); b && Gui()->IsDebriefingShown() && this->Held())
                {
                    UI::HvBriefing* briefing = static_cast<UI::HvBriefing*>(b);
                    printf("debriefing: state %d, evaluation page %d, music %s\n", commands->GetState(),
                           briefing->GetPages().GetPageIndex() + 1,
                           Managers::HvSoundManager::Instance()->IsPlaying(1, "bgm_evaluation_pos") ? "bgm_evaluation_pos"
                                                                                                    : "none");
                    this->Next();
                }
                break;
            case 14:
                // a click on the background per page until the evaluation closes
                if (UI::HvWindow* b = OpenSlot(HvGuiManager::Briefing); b && Gui()->IsDebriefingShown())
                {
                    if (this->Held())
                    {
                        Send(b, "backGround");
                        this->since = std::chrono::steady_clock::now();
                    }
                }
                else if (!Gui()->IsDebriefingShown())
                {
                    this->Next();
                }
                break;
            case 15:
                if (OpenSlot(HvGuiManager::StatisticsMenu) && this->Held())
                {
                    printf("score screen open, command state %d\n", commands->GetState());
                    this->Finish();
                }
                break;
            default:
                break;
        }
    }
};
} // namespace

int
main(int argc, char** argv)
{
    return HvRunView<ShellView>(argc, argv, 0, "-hold", 0.2, [](ShellView& app, int chapter, double hold) {
        app.chapter = chapter;
        app.hold = hold;
    });
}
