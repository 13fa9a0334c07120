//------------------------------------------------------------------------------
//  hvstatisticsmenu.cc
//------------------------------------------------------------------------------
#include "game/ui/menu/hvstatisticsmenu.h"

#include "foundation/core/debug.h"
#include "framework/ui/event.h"
#include "framework/ui/label.h"
#include "framework/ui/textlabel.h"
#include "game/managers/campaign/hvachievementmanager.h"
#include "game/managers/campaign/hvcampaignmanager.h"
#include "game/managers/gui/hvguimanager.h"
#include "game/services/hvappservices.h"
#include "game/services/hvsoundservices.h"
#include "game/ui/hvhudparts.h"
#include "game/ui/menu/hvmenuscores.h"

// Copies the finished evaluation of a chapter into the labels of its layout; nothing is scored
// here beyond adding up three partial scores. Open goes through SetupScreen, which finds the
// labels by name, lets the three page fillers write their texts and store their points, and only
// then shows the sum and the medals. A label the layout lacks is skipped. Close puts the medal
// pictures back before the base class closes. Both buttons close the window through the GUI
// manager, but only "Ok" moves the campaign on.
FoundationImplementClass(UI::HvStatisticsMenu, UI::HvMenuWindow);

namespace UI
{
const char* const HvStatisticsMenu::Separator = "-------------------------------------------------------------";

namespace
{
const HvMapStatistics&
Record()
{
    // The page fillers hold the result by reference, so the fallback is a static that outlives the
    // call. With it they run unchanged when there is no achievement manager.
    static const HvMapStatistics none;
    return Managers::HvAchievementManager::HasInstance() ? Managers::HvAchievementManager::Instance()->GetStatistics()
                                                         : none;
}

const vector4 White(1.0f, 1.0f, 1.0f, 1.0f);
const vector4 SpecialColour(1.0f, 0.847f, 0.549f, 1.0f);
} // namespace

//------------------------------------------------------------------------------
HvStatisticsMenu::HvStatisticsMenu() :
    attackScore(0),
    defenceScore(0),
    balanceScore(0),
    medalLabels(3, 4)
{
    this->SetResourceName("gui/statistics");
    this->SetDropsUnknownEvents(true);
    this->AddLocalizedButton("MoreInfo");
    this->AddLocalizedButton("Ok");
    this->OnEvent("Ok", &HvStatisticsMenu::OnOk);
    this->OnEvent("MoreInfo", &HvStatisticsMenu::OnMoreInfo);
}

HvStatisticsMenu::~HvStatisticsMenu()
{
    if (this->IsOpen())
    {
        this->Close();
    }
}

void
HvStatisticsMenu::Open()
{
    // Opening twice must not run SetupScreen again: it would read a medal picture already shown as
    // the default picture and Close could no longer restore the layout's own.
    if (this->IsOpen())
    {
        return;
    }
    HvMenuWindow::Open();
    this->SetupScreen();
}

void
HvStatisticsMenu::Close()
{
    if (!this->IsOpen())
    {
        return;
    }
    // Runs before the array is cleared and the base class closes, while the labels are still held.
    // SetupScreen reads the default picture from the first label at each opening, so a medal left
    // there would be taken for the default if the labels live on.
    for (int i = 0; i < this->medalLabels.Size(); i++)
    {
        this->medalLabels[i]->SetTexture(this->defaultMedalTexture);
    }
    this->medalLabels.Clear();
    HvMenuWindow::Close();
}

void
HvStatisticsMenu::SetupScreen()
{
    // a locale key: the label shows its text when the layout localises it
    if (TextLabel* headline = this->Find<TextLabel>("headline"))
    {
        headline->SetText("statisticsHeadline");
    }
    this->medalLabels.Clear();
    // The order of the names is the order in which medals fill the circles. Missing circles are
    // left out, so the array may hold fewer than three labels.
    for (const char* name : { "BigCircle", "BigCircle1", "BigCircle2" })
    {
        if (Label* medal = this->Find<Label>(name))
        {
            this->medalLabels.Append(medal);
        }
    }
    // Must be read before the medal loop below changes the textures. The first circle's picture
    // serves for all of them in Close.
    this->defaultMedalTexture = this->medalLabels.Size() > 0 ? this->medalLabels[0]->GetTexture() : zString();

    // In this chapter the attack and defence pages show the special mission text in place of their
    // percentages. The balance page and the points themselves are the same as in other chapters.
    const bool special = Managers::HvCampaignManager::HasInstance() &&
        Managers::HvCampaignManager::Instance()->GetCurrentChapterId() == "Chapter10";
    this->FillAttackPage(special);
    this->FillDefencePage(special);
    this->FillBalancePage();

    if (TextLabel* total = this->Find<TextLabel>("totalPoints"))
    {
        total->SetMultiLine(true);
        // The fillers above have to run first, as they set the three scores. Points of 30, 20 and
        // 10 give the localized caption followed by 60.
        total->SetText(HvParts::Localized("totalPoints") +
                       zString::FromInt(this->attackScore + this->defenceScore + this->balanceScore));
        total->SetDirty();
    }

    HvMedal medal;
    if (Managers::HvAchievementManager::HasInstance())
    {
        medal = Managers::HvAchievementManager::Instance()->GetCurrentMedal();
    }
    const int won = medal.bronze + medal.silver + medal.gold;
    // Limited by the circles found as well as by the medals won. With two silver medals, won is 2:
    // the first two circles get the pictures for positions 1 and 2, and a third keeps the layout's
    // picture.
    for (int k = 0; k < won && k < this->medalLabels.Size(); k++)
    {
        this->medalLabels[k]->SetTexture(HvMenuScores::MedalTexture(medal.bronze, medal.silver, medal.gold, k + 1));
        this->medalLabels[k]->SetDirty();
    }
}

//------------------------------------------------------------------------------
zString
HvStatisticsMenu::Calculation(int percent, int points)
{
    zString text;
    // The doubled percent sign prints one. Calculation(75, 75) gives the separator, then on the
    // next line "= 75%", the localized "ergibt", 75 and the two localized closing texts.
    text.Format("%s\n= %d%% %s %d %s %s", Separator, percent, HvParts::Localized("ergibt").Get(), points,
                HvParts::Localized("points").Get(), HvParts::Localized("statHelp").Get());
    return text;
}

void
HvStatisticsMenu::Headline(const char* name, const char* key)
{
    // The key is resolved here, so the label receives finished text, unlike "headline" and
    // "balanceTotal", which are handed the bare key.
    if (TextLabel* label = this->Find<TextLabel>(name))
    {
        label->SetHAlignment(1);
        label->SetText(HvParts::Localized(key));
        label->SetDirty();
    }
}

void
HvStatisticsMenu::Caption(const char* name, const char* key)
{
    this->Headline(name, key);
}

void
HvStatisticsMenu::Value(const char* name, int value)
{
    if (TextLabel* label = this->Find<TextLabel>(name))
    {
        label->SetText(zString::FromInt(value));
        label->SetDirty();
    }
}

void
HvStatisticsMenu::CalculationText(const char* name, const zString& text, bool white)
{
    if (TextLabel* label = this->Find<TextLabel>(name))
    {
        // The texts passed in hold a line break after the separator, so the label has to accept
        // several lines.
        label->SetMultiLine(true);
        // With white off the label keeps the colour it has. The building calculations pass true
        // because SpecialMission colours those same labels, and a label used again would otherwise
        // stay in that colour.
        if (white)
        {
            label->SetColor(White);
        }
        label->SetText(text);
        label->SetDirty();
    }
}

void
HvStatisticsMenu::SpecialMission(const char* name)
{
    if (TextLabel* label = this->Find<TextLabel>(name))
    {
        label->SetMultiLine(true);
        label->SetColor(SpecialColour);
        label->SetText(zString(Separator) + "\n " + HvParts::Localized("special_mission"));
        label->SetDirty();
    }
}

void
HvStatisticsMenu::PageTotal(const char* name, int points)
{
    if (TextLabel* label = this->Find<TextLabel>(name))
    {
        label->SetText(zString::FromInt(points) + " " + HvParts::Localized("points"));
        label->SetDirty();
    }
}

void
HvStatisticsMenu::FillAttackPage(bool special)
{
    // In the record's arrays index 0 is the player's own side and index 1 the enemy. What the
    // enemy lost is shown as destroyed by the player.
    const HvMapStatistics& s = Record();
    this->Headline("attackTotal", "attackTotal");
    this->Caption("unitsTotal", "totalEnemyUnits");
    this->Value("valueUnitsTotal", s.unitsEnteredTotal[1]);
    this->Caption("destroyedUnits", "destroyedUnits");
    this->Value("valueDestroyedUnits", s.unitsLostTotal[1]);
    // A special chapter gets the separator and an empty line here; the explanation stands in the
    // building calculation further down.
    this->CalculationText("attackUnitCalculation",
                          special ? zString(Separator) + "\n" : Calculation(s.attackUnitPercent, s.attackUnitPercent),
                          false);
    this->Caption("buildingsTotal", "totalEnemyBuildings");
    // Neutral buildings count as targets too, so both lines add them: 6 enemy and 4 neutral
    // buildings give 10, and 3 and 2 of them taken give 5.
    this->Value("valueBuildingsTotal", s.buildingsAtStart[1] + s.neutralBuildings);
    this->Caption("occupiedBuildings", "occupiedBuildings");
    this->Value("valueOccupiedBuildings", s.buildingsTaken[0] + s.neutralBuildingsTaken[0]);
    if (special)
    {
        this->SpecialMission("attackBuildingCalculation");
    }
    else
    {
        this->CalculationText("attackBuildingCalculation",
                              Calculation(s.attackBuildingPercent, s.attackBuildingPercent), true);
    }
    // Taken from the record as it is, not worked out from the percentages shown, so it also holds
    // in a special chapter where these are left out.
    this->attackScore = s.attackPoints;
    this->PageTotal("valueAttackTotal", this->attackScore);
}

void
HvStatisticsMenu::FillDefencePage(bool special)
{
    const HvMapStatistics& s = Record();
    this->Headline("defenceTotal", "defenceTotal");
    this->Caption("unitsTotal2", "totalOwnUnits");
    this->Value("valueUnitsTotal2", s.unitsEnteredTotal[0]);
    this->Caption("savedUnits", "savedUnits");
    // Units have no saved count of their own in use here, so it is the difference: 12 entered and
    // 5 lost show 7. Saved buildings below come straight from a field.
    this->Value("valueSavedUnits", s.unitsEnteredTotal[0] - s.unitsLostTotal[0]);
    this->CalculationText("defenceUnitCalculation",
                          special ? zString(Separator) + "\n"
                                  : Calculation(s.defenceUnitPercent, s.defenceUnitPercent),
                          false);
    this->Caption("buildingsTotal2", "totalOwnBuildings");
    this->Value("valueBuildingsTotal2", s.buildingsAtStart[0]);
    this->Caption("savedBuildings", "savedBuildings");
    this->Value("valueSavedBuildings", s.player1BuildingsSaved);
    if (special)
    {
        this->SpecialMission("defenceBuildingCalculation");
    }
    else
    {
        this->CalculationText("defenceBuildingCalculation",
                              Calculation(s.defenceBuildingPercent, s.defenceBuildingPercent), true);
    }
    this->defenceScore = s.defencePoints;
    this->PageTotal("valueDefenceTotal", this->defenceScore);
}

void
HvStatisticsMenu::FillBalancePage()
{
    const HvMapStatistics& s = Record();
    // a locale key: the label shows its text when the layout localises it
    if (TextLabel* headline = this->Find<TextLabel>("balanceTotal"))
    {
        headline->SetHAlignment(1);
        headline->SetText("balanceTotal");
    }
    this->Caption("moneyTotal", "moneyTotal");
    this->Value("valueMoneyTotal", s.playerMoney[0] + s.playerMoney[1]);
    this->Caption("ownMoney", "ownMoney");
    this->Value("valueOwnMoney", s.playerMoney[0]);
    // Percentage and points are separate values here, while the attack and defence pages pass one
    // value for both.
    this->CalculationText("balanceMoneyCalculation", Calculation(s.moneySharePercent, s.moneyPoints), false);
    this->Caption("compareRounds", "compareTime");
    // The caption keys speak of time, but both values are counts of rounds.
    this->Value("valueCompareRounds", s.referenceRounds);
    this->Caption("neededRounds", "neededTime");
    this->Value("valueNeededRounds", s.roundsPlayed);
    zString rounds;
    // Rounds earn points without a percentage, so this line is put together here and not by
    // Calculation.
    rounds.Format("%s\n= %d %s %s", Separator, s.roundPoints, HvParts::Localized("points").Get(),
                  HvParts::Localized("statHelp").Get());
    this->CalculationText("balanceRoundCalculation", rounds, false);
    this->balanceScore = s.balancePoints;
    this->PageTotal("valueBalanceTotal", this->balanceScore);
}

//------------------------------------------------------------------------------
void
HvStatisticsMenu::OnOk(Event*)
{
    if (HvSoundServices::HasInstance() &&
        HvSoundServices::Instance()->IsPlaying("bgm_evaluation_pos", HvSoundServices::MusicCategory))
    {
        HvSoundServices::Instance()->StopSound("bgm_evaluation_pos", HvSoundServices::MusicCategory);
    }
    if (Managers::HvGuiManager::HasInstance())
    {
        Managers::HvGuiManager::Instance()->CloseWindow(ChapterScoreScreen);
    }
    ClickSound();
    if (HvAppServices::HasInstance())
    {
        // The window is chosen before the state is requested, so the choice is already in place
        // when the main screen comes up.
        HvAppServices::Instance()->SetMainScreenWindow(CampaignScreen);
        HvAppServices::Instance()->RequestState("MainScreen");
    }
    if (Managers::HvCampaignManager::HasInstance())
    {
        // SetupScreen reads the current chapter and its medal, so the campaign moves on only when
        // the player leaves for good. OnMoreInfo does not advance it, as this screen is opened
        // again after the table.
        Managers::HvCampaignManager::Instance()->AdvanceChapter();
    }
}

void
HvStatisticsMenu::OnMoreInfo(Event*)
{
    // Without a GUI manager the windows stay as they are, but the click is still heard.
    Managers::HvGuiManager* gui = Managers::HvGuiManager::HasInstance() ? Managers::HvGuiManager::Instance() : 0;
    if (gui)
    {
        gui->CloseWindow(ChapterScoreScreen);
    }
    ClickSound();
    if (gui)
    {
        gui->OpenWindow(StatisticsTable);
    }
}
} // namespace UI
