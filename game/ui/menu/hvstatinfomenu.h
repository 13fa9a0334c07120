#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::HvStatInfoTable

    The unit statistics table on "gui/statinfoscreen": for both players and
    the eleven unit types the units alive, built and destroyed, with the
    totals; numbers from the achievement manager's statistics record of
    the current match, taken when the table is built.

    @class UI::HvStatInfoMenu

    The table after a match (window 10). From the chapter score screen its
    "Ok" leads back there; in evaluation mode (the end of a match that is
    not a won campaign chapter) it stays hidden until the end-of-match
    message box is answered, and its "Ok" stops the evaluation music and
    returns to the campaign or free-play screen (or ends the program when
    there are no menus).

    @class UI::HvOverview

    The table in a running match (window 18, the task bar's overview button
    or Z): modal, the match's time stands still and the map takes no clicks
    or keys while it is open; "Ok" or Z close it.
*/
#include "game/ui/menu/hvmenuwindow.h"
#include "game/ui/hvwindowfaces.h"

namespace UI
{
class TextLabel;

class HvStatInfoTable
{
public:
    /// captions, names, tooltips and the 72 numbers; hides the other
    /// window's background
    void Setup(HvMenuWindow* w, const char* otherBackground);
    /// the numbers from the statistics record as it is now
    void Update();
    void Release();
    /// the kept value labels, in the order of HvMenuScores::StatTable
    const Util::Array<Ptr<TextLabel>>& Labels() const { return this->labels; }

private:
    Util::Array<Ptr<TextLabel>> labels;
};

class HvStatInfoMenu : public HvMenuWindow, public HvMenuSingleton<HvStatInfoMenu>, public HvStatInfoFace
{
    FoundationDeclareClass(HvStatInfoMenu);
public:
    HvStatInfoMenu();

    /// opens when closed; builds and fills the table in either case
    void Open() override;
    /// leaves evaluation mode
    void Close() override;
    void Hide() override;
    /// shows itself once the end-of-match question is answered
    void OnFrame() override;
    void SetEvaluationMode(bool on) override { this->evaluationMode = on; }
    bool IsEvaluationMode() const { return this->evaluationMode; }
    bool IsShown() const { return this->shown; }
    const HvStatInfoTable& Table() const { return this->table; }

protected:
    ~HvStatInfoMenu() override;

private:
    /// back to the score screen, or after an evaluation to the menus
    void OnOk(Event* e);

    HvStatInfoTable table;
    bool shown;
    bool evaluationMode;
};

class HvOverview : public HvMenuWindow, public HvMenuSingleton<HvOverview>
{
    FoundationDeclareClass(HvOverview);
public:
    HvOverview();

    /// hides the head-up windows, pauses time, blocks the map's input,
    /// becomes modal and builds the table; nothing when already open
    void Open() override;
    void Close() override;
    /// Z closes it
    void OnFrame() override;
    /// click, head-up windows back, and the close through the GUI manager
    void CloseOverview();
    const HvStatInfoTable& Table() const { return this->table; }

protected:
    ~HvOverview() override;

private:
    void OnOk(Event* e);

    HvStatInfoTable table;
};
} // namespace UI
HvRegisterWindowClass(UI::HvStatInfoMenu, "UI::HvStatInfoMenu");
HvRegisterWindowClass(UI::HvOverview, "UI::HvOverview");
