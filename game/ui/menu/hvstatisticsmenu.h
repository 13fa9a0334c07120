#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::HvStatisticsMenu

    The chapter score screen (window 9, "gui/statistics") after a won
    campaign chapter: the attack, defence and balance pages with the counts
    and calculation lines of their partial scores, the total points and up
    to three medals of one kind, all from the achievement manager's
    evaluation of the chapter. "Ok" returns to the campaign screen and
    opens the next chapter; "MoreInfo" shows the unit statistics table,
    whose "Ok" brings this screen back with the same values.
*/
#include "game/ui/menu/hvmenuwindow.h"

namespace UI
{
class Label;

class HvStatisticsMenu : public HvMenuWindow, public HvMenuSingleton<HvStatisticsMenu>
{
    FoundationDeclareClass(HvStatisticsMenu);
public:
    HvStatisticsMenu();

    void Open() override;
    /// the medals get the layout's picture back
    void Close() override;

    /// the points last shown
    int GetAttackScore() const { return this->attackScore; }
    int GetDefenceScore() const { return this->defenceScore; }
    int GetBalanceScore() const { return this->balanceScore; }

    /// the separator above a calculation: 61 hyphens
    static const char* const Separator;

protected:
    ~HvStatisticsMenu() override;

private:
    void SetupScreen();
    void FillAttackPage(bool special);
    void FillDefencePage(bool special);
    void FillBalancePage();
    /// "= p% gives q points ..." below the separator
    static zString Calculation(int percent, int points);
    void Headline(const char* name, const char* key);
    void Caption(const char* name, const char* key);
    void Value(const char* name, int value);
    void CalculationText(const char* name, const zString& text, bool white);
    void SpecialMission(const char* name);
    void PageTotal(const char* name, int points);

    /// back to the campaign screen with the next chapter open
    void OnOk(Event* e);
    /// the unit statistics table
    void OnMoreInfo(Event* e);

    int attackScore;
    int defenceScore;
    int balanceScore;
    Util::Array<Ptr<Label>> medalLabels;
    zString defaultMedalTexture;
};
} // namespace UI
HvRegisterWindowClass(UI::HvStatisticsMenu, "UI::HvStatisticsMenu");
