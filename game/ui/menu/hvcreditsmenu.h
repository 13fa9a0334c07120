#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::HvCreditsMenu

    The credits screen ("gui/credits", window 3): a headline and the 133
    credit lines, seven a page, each page held five seconds on the GUI
    clock and faded out and in by 0.02 a frame, round and round while the
    screen is open. The world is paused meanwhile, the menu music paused
    and "bgm_credits" plays; "Ok" goes back to the start screen, and
    closing puts the world and the menu music back.
*/
#include "game/ui/hvwindow.h"
#include "game/ui/menu/hvcreditslist.h"

namespace UI
{
class TextLabel;

class HvCreditsMenu : public HvWindow, private HvCreditsPager::View
{
    FoundationDeclareClass(HvCreditsMenu);
public:
    /// the GUI clock's time in seconds
    using Clock = double (*)();

    HvCreditsMenu();
    static HvCreditsMenu* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// opens the window, pauses the world and the menu music, starts the credits
    void Open() override;
    /// the credits stop, world and menu music go on, the window closes
    void Close() override;
    /// "Ok" back to the start screen; other events are dropped
    bool HandleEvent(Event* e) override;
    /// the frame, then the page cycle
    void OnFrame() override;

    /// the headline and line labels, the list, the current page
    void SetupLabels();
    /// the seven labels with the lines of the page
    void ShowPage(int page) override;
    /// every line label at this opacity
    void ApplyAlpha(float alpha) override;

    const Util::Array<HvCreditLine>& GetCreditLines() const { return this->creditLines; }
    const HvCreditsPager& GetPager() const { return this->pager; }
    /// the clock the pages run on (the GUI time source by default)
    static void SetClock(Clock clock);

protected:
    ~HvCreditsMenu() override;

private:
    static double Now();
    static HvCreditsMenu* Singleton;
    static Clock clock;

    Util::Array<HvCreditLine> creditLines;
    Util::Array<Ptr<TextLabel>> labels;
    HvCreditsPager pager;
    bool worldPaused;
};
} // namespace UI
HvRegisterWindowClass(UI::HvCreditsMenu, "UI::HvCreditsMenu");
