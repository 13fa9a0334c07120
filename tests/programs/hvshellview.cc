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
//  - without "-chapter" (or with 0): the options screen's full screen is
//    unticked, Ok, and the restart question answered with Cancel (the
//    screen and the application's flag are reported); a hot-seat
//    free-play match on "river_duel"; the in-game options lower the music twice and confirm
//    (the profile file is read back at once); the in-game menu's
//    "RestartMap" is confirmed and the match starts again; player 1's
//    base is clicked with money for its cheapest unit, the build menu's
//    prices reported ("look buildmenu"), and again with money for all
//    ("look buildmenu2");
//  - with "-chapter N": chapter N is started, its briefing closed, the
//    in-game menu's "RestartMap" confirmed (the chapter starts again);
//    then a reinforcement arrives (the menu refuses saving meanwhile) and
//    player 1 has played one round less than the chapter's limit and
//    ends the turn: once the computer has answered, the chapter's limit
//    ends the match; the winner's message is confirmed, the evaluation
//    pages are clicked through, and the score screen shows its numbers
//    ("look score"); its "MoreInfo" shows the unit statistics table
//    ("look table"), whose "Ok" leads back to the score screen, whose "Ok"
//    leads to the menus; there the achievements screen shows its first
//    and second page ("look achievements1", "look achievements2").
//  Labels and buttons are reported with their places on the screen (0..1).
//  With HVSHELLVIEW_LOOK naming a folder, the screen stays after each
//  "look <what>" until the file "looked" appears there (and is removed).
//  The program ends after the last step, or after a step that did not come.
//------------------------------------------------------------------------------
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>
#include "engine/kernel/zfileserver2.h"
#include "framework/ui/canvas.h"
#include "framework/ui/checkbutton.h"
#include "framework/ui/event.h"
#include "framework/ui/textbutton.h"
#include "framework/ui/textlabel.h"
#include "game/application/hvapp.h"
#include "game/managers/campaign/hvcampaignmanager.h"
#include "game/managers/campaign/hvfreeplaymanager.h"
#include "game/managers/command/hvcommandmanager.h"
#include "game/managers/gui/hvguimanager.h"
#include "game/managers/map/hvmapmanager.h"
#include "game/managers/map/hvplayerstate.h"
#include "game/managers/profile/hvprofilemanager.h"
#include "game/managers/session/hvsessionmanager.h"
#include "game/managers/sound/hvsoundmanager.h"
#include "game/ui/hvbriefing.h"
#include "game/ui/hvbuildmenu.h"
#include "game/ui/hvwindow.h"
#include "game/ui/menu/hvmenuscores.h"
#include "game/ui/menu/hvoptions.h"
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
    int optionsStep = 0;
    bool looking = false;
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
    /// "label name=text" per name of the blank-separated list, with the
    /// label's place on the screen (0..1) when it is shown
    static void PrintLabels(UI::Window* w, const char* names)
    {
        std::istringstream list(names);
        std::string name;
        while (list >> name)
        {
            UI::TextLabel* label = w->GetCanvas() ? dynamic_cast<UI::TextLabel*>(
                                                        w->GetCanvas()->FindChildElement(name.c_str()))
                                                  : 0;
            if (!label || !label->IsVisible())
            {
                printf("label %s %s\n", name.c_str(), label ? "hidden" : "missing");
                continue;
            }
            const rectangle& r = label->GetScreenRect();
            printf("label %s=%s at %.4f %.4f %.4f %.4f\n", name.c_str(), label->GetText().Get(), r.vmin.x, r.vmin.y,
                   r.vmax.x, r.vmax.y);
        }
    }
    /// the unit statistics table's rows: caption, then per player alive,
    /// built and destroyed; the totals last
    static void PrintTable(UI::Window* w)
    {
        for (const HvMenuScores::UnitRow& row : HvMenuScores::UnitRows)
        {
            std::string names = row.caption;
            for (const char* column : { "valueNum", "valueNumBuilt", "valueNumDestroyed" })
            {
                for (const char* p : { "1", "2" })
                {
                    names += std::string(" ") + column + row.stem + p;
                }
            }
            PrintLabels(w, names.c_str());
        }
        PrintLabels(w, "numberOfUnits numUnitsPlayer1 numUnitsPlayer2 numBuiltUnitsPlayer1 numBuiltUnitsPlayer2 "
                       "numDestroyedUnitsPlayer1 numDestroyedUnitsPlayer2");
    }
    /// the shown map captions of the achievements screen with their
    /// medals, and the page buttons
    static void PrintAchievements(UI::Window* w)
    {
        UI::Canvas* canvas = w->GetCanvas();
        for (int i = 0; canvas && i < canvas->GetNumChildElements(); i++)
        {
            UI::TextLabel* caption = dynamic_cast<UI::TextLabel*>(canvas->GetChildElement(i));
            if (!caption || !caption->IsVisible() || !zString::MatchPattern(caption->GetName(), "map*"))
            {
                continue;
            }
            std::string medals;
            for (const char* k : { "1", "2", "3" })
            {
                zString name = caption->GetName() + "_medal" + k;
                UI::Label* medal = dynamic_cast<UI::Label*>(canvas->FindChildElement(name.Get()));
                medals += std::string(" ") + (medal && medal->IsVisible() ? medal->GetTexture().Get() : "none");
            }
            printf("map %s '%s' medals%s\n", caption->GetName().Get(), caption->GetText().Get(), medals.c_str());
        }
        for (const char* name : { "Prev", "Next" })
        {
            UI::Element* b = canvas ? canvas->FindChildElement(name) : 0;
            if (b)
            {
                const rectangle& r = b->GetScreenRect();
                printf("button %s %s %s at %.4f %.4f %.4f %.4f\n", name, b->IsVisible() ? "shown" : "hidden",
                       b->IsEnabled() ? "enabled" : "disabled", r.vmin.x, r.vmin.y, r.vmax.x, r.vmax.y);
            }
        }
    }
    /// player 1's first free production base clicked, with money for its
    /// cheapest unit only or for all
    void ClickOwnBase(bool rich = false)
    {
        Managers::HvMapManager* map = Managers::HvMapManager::Instance();
        for (int tile = 0; tile < map->GetNumTiles(); tile++)
        {
            Game::HvBuilding* base = map->GetBuildingOnTile(tile);
            if (!base || base->GetString(Game::HvBuilding::BuildingId) != "B" ||
                1 != base->GetInt(Game::HvBuilding::Owner) || map->GetUnitOnTile(tile))
            {
                continue;
            }
            std::vector<int> prices;
            for (const Game::HvBuilding::ProductionEntry& e : base->GetProductionList())
            {
                prices.push_back(e.buildCosts);
            }
            std::sort(prices.begin(), prices.end());
            const int money = prices.empty() ? 0 : (rich ? prices.back() : prices[0]);
            Managers::HvCommandManager::Instance()->GetPlayerState(1)->SetMoney(money);
            printf("base on tile %d, money %d\n", tile, money);
            Managers::HvCommandManager::Instance()->OnTileClicked(tile, true);
            return;
        }
        printf("no free base of player 1\n");
    }
    /// "slot i price=<text> enabled|disabled colour r g b at <rect>" for the filled slots
    static void PrintBuildMenu(UI::HvBuildMenu* menu)
    {
        printf("build menu open, money %d\n", menu->GetMoney());
        for (int i = 0; i < UI::HvBuildMenu::SlotsPerPage; i++)
        {
            UI::TextButton* b = menu->GetSlotButton(i);
            if (!b || !b->IsVisible())
            {
                continue;
            }
            const vector4& c = b->GetTextColor(UI::Button::Normal);
            const rectangle& r = b->GetScreenRect();
            printf("slot %d price=%s %s colour %.2f %.2f %.2f at %.4f %.4f %.4f %.4f\n", i, b->GetText().Get(),
                   b->IsEnabled() ? "enabled" : "disabled", c.x, c.y, c.z, r.vmin.x, r.vmin.y, r.vmax.x, r.vmax.y);
        }
    }
    /// once the window has faded in, "look <what>"; then true once the file
    /// "looked" appears in the folder that HVSHELLVIEW_LOOK names (at once
    /// without it): the screen stays as it is while a test reads its pixels
    bool Looked(const char* what, UI::Window* w)
    {
        const char* folder = getenv("HVSHELLVIEW_LOOK");
        if (!this->looking)
        {
            // a window fading in shows its texts dimmed
            if (!w || w->IsFadeRunning() || w->GetFadeValue() < 1.0f)
            {
                return false;
            }
            printf("look %s\n", what);
            fflush(stdout);
            this->looking = true;
        }
        if (folder)
        {
            const std::string looked = std::string(folder) + "/looked";
            if (!std::ifstream(looked).good())
            {
                return false;
            }
            std::remove(looked.c_str());
        }
        this->looking = false;
        return true;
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
        if (0 == this->chapter && this->optionsStep >= 0)
        {
            this->CancelFullscreenRestart();
        }
        else if (0 == this->chapter)
        {
            this->FreePlay();
        }
        else
        {
            this->Chapter();
        }
    }

    /// the options screen: full screen unticked, Ok, Cancel on the restart
    /// question, then Back; optionsStep is -1 when done
    void CancelFullscreenRestart()
    {
        UI::HvOptions* options = dynamic_cast<UI::HvOptions*>(OpenSlot(HvGuiManager::OptionsMenu));
        UI::CheckButton* toggle = options && options->GetCanvas() ? dynamic_cast<UI::CheckButton*>(
                                                                        options->GetCanvas()->FindChildElement(
                                                                            "FullscreenToggle"))
                                                                  : 0;
        const int at = this->optionsStep;
        if (0 == at && this->Held())
        {
            Gui()->OpenWindow(HvGuiManager::OptionsMenu);
            this->optionsStep++;
        }
        else if (1 == at && toggle && this->Held())
        {
            printf("options open: full screen %s, application %s\n", toggle->IsChecked() ? "ticked" : "unticked",
                   this->GetFullscreen() ? "true" : "false");
            toggle->SetChecked(false);
            Send(options, "FullscreenToggle");
            Send(options, "Ok");
            this->optionsStep++;
        }
        else if (2 == at && options && options->IsRestartPending() && OpenSlot(HvGuiManager::MessageBox))
        {
            Send(OpenSlot(HvGuiManager::MessageBox), "Cancel");
            this->optionsStep++;
        }
        else if (3 == at && toggle && !options->IsRestartPending())
        {
            printf("options after Cancel: full screen %s, application %s\n",
                   toggle->IsChecked() ? "ticked" : "unticked", this->GetFullscreen() ? "true" : "false");
            Send(options, "Back");
            this->optionsStep = -1;
        }
        else
        {
            return;
        }
        this->since = std::chrono::steady_clock::now();
        fflush(stdout);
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
                    this->ClickOwnBase(false);
                    this->Next();
                }
                break;
            case 8:
                if (UI::HvBuildMenu::HasInstance() && UI::HvBuildMenu::Instance()->IsOpen() && this->Held())
                {
                    PrintBuildMenu(UI::HvBuildMenu::Instance());
                    this->Next();
                }
                break;
            case 9:
                if (this->Looked("buildmenu", UI::HvBuildMenu::Instance()))
                {
                    // again with money for every unit
                    Send(UI::HvBuildMenu::Instance(), "Abort");
                    this->Next();
                }
                break;
            case 10:
                if (!UI::HvBuildMenu::Instance()->IsOpen() && this->Held())
                {
                    this->ClickOwnBase(true);
                    this->Next();
                }
                break;
            case 11:
                if (UI::HvBuildMenu::Instance()->IsOpen() && this->Held())
                {
                    PrintBuildMenu(UI::HvBuildMenu::Instance());
                    this->Next();
                }
                break;
            case 12:
                if (this->Looked("buildmenu2", UI::HvBuildMenu::Instance()))
                {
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
                if (UI::HvWindow* score = OpenSlot(HvGuiManager::StatisticsMenu); score && this->Held())
                {
                    printf("score screen open, command state %d\n", commands->GetState());
                    PrintLabels(score, "valueUnitsTotal valueDestroyedUnits valueBuildingsTotal valueOccupiedBuildings "
                                       "valueUnitsTotal2 valueSavedUnits valueBuildingsTotal2 valueSavedBuildings "
                                       "valueMoneyTotal valueOwnMoney valueCompareRounds valueNeededRounds");
                    this->Next();
                }
                break;
            case 16:
                if (this->Looked("score", OpenSlot(HvGuiManager::StatisticsMenu)))
                {
                    Send(OpenSlot(HvGuiManager::StatisticsMenu), "MoreInfo");
                    this->Next();
                }
                break;
            case 17:
                if (UI::HvWindow* table = OpenSlot(HvGuiManager::StatInfoMenu); table && this->Held())
                {
                    printf("statistics table open\n");
                    PrintTable(table);
                    this->Next();
                }
                break;
            case 18:
                if (this->Looked("table", OpenSlot(HvGuiManager::StatInfoMenu)))
                {
                    // back to the score screen, and from there to the menus
                    Send(OpenSlot(HvGuiManager::StatInfoMenu), "Ok");
                    this->Next();
                }
                break;
            case 19:
                if (UI::HvWindow* score = OpenSlot(HvGuiManager::StatisticsMenu); score && this->Held())
                {
                    Send(score, "Ok");
                    this->Next();
                }
                break;
            case 20:
                if (this->GetCurrentState() == "MainScreen" && this->Held())
                {
                    Gui()->OpenWindow(24);
                    this->Next();
                }
                break;
            case 21:
            case 23:
                if (UI::HvWindow* a = OpenSlot(HvGuiManager::AchievementMenu); a && this->Held())
                {
                    PrintAchievements(a);
                    this->Next();
                }
                break;
            case 22:
                if (this->Looked("achievements1", OpenSlot(HvGuiManager::AchievementMenu)))
                {
                    Send(OpenSlot(HvGuiManager::AchievementMenu), "Next");
                    this->Next();
                }
                break;
            case 24:
                if (this->Looked("achievements2", OpenSlot(HvGuiManager::AchievementMenu)))
                {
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
