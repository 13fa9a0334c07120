//------------------------------------------------------------------------------
//  hvstatinfomenu.cc
//------------------------------------------------------------------------------
#include "game/ui/menu/hvstatinfomenu.h"

#include "foundation/core/debug.h"
#include "framework/input2/inputserver.h"
#include "framework/input2/keyboard.h"
#include "framework/managers/timemanager.h"
#include "framework/ui/control.h"
#include "framework/ui/event.h"
#include "framework/ui/textlabel.h"
#include "game/managers/campaign/hvfreeplaymanager.h"
#include "game/managers/gui/hvguimanager.h"
#include "game/managers/input/hvinputmanager.h"
#include "game/services/hvappservices.h"
#include "game/services/hvsessionservices.h"
#include "game/services/hvshellservices.h"
#include "game/services/hvsoundservices.h"
#include "game/ui/hvhudparts.h"
#include "game/ui/menu/hvmenuscores.h"

// Shows the unit statistics of both players in two windows that load the same layout and share the
// table code in HvStatInfoTable. HvStatInfoMenu waits until the message box is answered, then
// appears, and its Ok leads on to the score screen or, in evaluation mode, out of the match.
// HvOverview is the view during play: it pauses time and blocks input while open and is left by Ok
// or the Z key. Both fill the table right after the base class has opened the window, because
// Setup looks its controls up by name.
FoundationImplementClass(UI::HvStatInfoMenu, UI::HvMenuWindow);
FoundationImplementClass(UI::HvOverview, UI::HvMenuWindow);

namespace UI
{

namespace
{
Managers::HvGuiManager*
Gui()
{
    return Managers::HvGuiManager::HasInstance() ? Managers::HvGuiManager::Instance() : 0;
}

/// the locale text as the control takes it: locale texts are UTF-8 already
void
SetLocalized(HvMenuWindow* w, const char* name, const char* key)
{
    if (TextLabel* label = w->Find<TextLabel>(name))
    {
        label->SetText(HvParts::Localized(key));
        label->SetDirty();
    }
}

void
SetTooltip(HvMenuWindow* w, const char* name, const char* key)
{
    if (Control* c = w->Find<Control>(name))
    {
        c->SetTooltipText(HvParts::Localized(key));
        c->SetTooltipDelay(0.5);
    }
}

// Player names are kept in the system code page, while the label takes UTF-8, so a copy is
// converted and the caller's name stays as it is.
void
SetPlayerName(HvMenuWindow* w, const char* name, const zString& ansiName)
{
    if (TextLabel* label = w->Find<TextLabel>(name))
    {
        zString utf8 = ansiName;
        utf8.ANSItoUTF8();
        label->SetText(utf8);
        label->SetDirty();
    }
}
} // namespace

//------------------------------------------------------------------------------
void
HvStatInfoTable::Setup(HvMenuWindow* w, const char* otherBackground)
{
    // The layout carries a background for each of the two windows; the caller names the one that
    // belongs to the other window, and it is hidden.
    if (Element* background = w->Find<Element>(otherBackground))
    {
        background->SetVisible(false);
    }
    // a locale key: the label shows its text when the layout localises it
    if (TextLabel* headline = w->Find<TextLabel>("headline"))
    {
        headline->SetText("statInfoHeadline");
    }
    // Without the free-play manager both name labels are set to empty text, so no placeholder of
    // the layout remains.
    const bool names = Managers::HvFreeplayManager::HasInstance();
    SetPlayerName(w, "player1", names ? Managers::HvFreeplayManager::Instance()->GetPlayer1Name() : zString());
    SetPlayerName(w, "player2", names ? Managers::HvFreeplayManager::Instance()->GetPlayer2Name() : zString());
    SetLocalized(w, "numberOfUnits", "totalUnits");
    for (int p = 1; p <= 2; p++)
    {
        zString name;
        name.Format("iconBuilt%d", p);
        SetTooltip(w, name.Get(), "tooltipBuiltUnits");
        name.Format("iconDestroyed%d", p);
        SetTooltip(w, name.Get(), "tooltipDestroyedUnits");
        name.Format("iconNumber%d", p);
        SetTooltip(w, name.Get(), "tooltipNumUnits");
    }
    for (const HvMenuScores::UnitRow& row : HvMenuScores::UnitRows)
    {
        SetLocalized(w, row.caption, row.captionKey);
    }
    this->labels.Clear();
    // The default record serves only to get the label names. A label that is not found is still
    // appended, as a null pointer, so that labels[i] keeps matching entry i of the table.
    const Util::Array<HvMenuScores::StatValue> values = HvMenuScores::StatTable(HvMatchStatistics());
    for (int i = 0; i < values.Size(); i++)
    {
        this->labels.Append(w->Find<TextLabel>(values[i].label.Get()));
    }
    this->Update();
}

void
HvStatInfoTable::Update()
{
    // Stands in when the shell services are absent or hold no record, so the table can be filled
    // in any case.
    HvMatchStatistics none;
    HvMatchStatistics* record = HvShellServices::HasInstance() ? HvShellServices::Instance()->GetMatchStatistics() : 0;
    const Util::Array<HvMenuScores::StatValue> values = HvMenuScores::StatTable(record ? *record : none);
    // Values and labels are paired by index, which relies on StatTable giving the same order for
    // each record. After Release there are no labels and the loop does nothing.
    for (int i = 0; i < values.Size() && i < this->labels.Size(); i++)
    {
        if (this->labels[i].isvalid())
        {
            this->labels[i]->SetText(zString::FromInt(values[i].value));
            this->labels[i]->SetDirty();
        }
    }
}

void
HvStatInfoTable::Release()
{
    this->labels.Clear();
}

//------------------------------------------------------------------------------
HvStatInfoMenu::HvStatInfoMenu() :
    shown(false),
    evaluationMode(false)
{
    this->SetResourceName("gui/statinfoscreen");
    this->SetDropsUnknownEvents(true);
    this->OnEvent("Ok", &HvStatInfoMenu::OnOk);
}

HvStatInfoMenu::~HvStatInfoMenu()
{
    if (this->IsOpen())
    {
        this->Close();
    }
    // The table holds references to labels of this window, so they are let go here.
    this->table.Release();
}

void
HvStatInfoMenu::Open()
{
    HvMenuWindow::Open();
    this->table.Setup(this, "overviewBackground");
}

void
HvStatInfoMenu::Close()
{
    // Evaluation mode lasts for one showing; it has to be set again before the next Ok that should
    // leave the match.
    this->evaluationMode = false;
    HvMenuWindow::Close();
}

void
HvStatInfoMenu::Hide()
{
    // With the flag cleared, OnFrame takes up its waiting again and shows the window once the
    // message box has an answer.
    this->shown = false;
    Window::Hide();
}

void
HvStatInfoMenu::OnFrame()
{
    HvMenuWindow::OnFrame();
    if (this->shown || !this->IsOpen())
    {
        return;
    }
    Managers::HvGuiManager* gui = Gui();
    // An answer of 0 means the box is still open. Without a GUI manager there is no box to wait
    // for, so 1 lets the window appear at once.
    const int answer = gui ? gui->messageBoxAnswer : 1;
    // Only a hidden window waits; one that is already visible goes on and is marked as shown.
    if (!this->IsVisible() && 0 == answer)
    {
        return;
    }
    if (gui && gui->IsWindowOpen(5))
    {
        gui->CloseWindow(5);
    }
    this->Show();
    this->shown = true;
}

void
HvStatInfoMenu::OnOk(Event*)
{
    ClickSound();
    Managers::HvGuiManager* gui = Gui();
    // Outside evaluation mode the score screen follows and the match state is left alone. The rest
    // of the method is for evaluation mode only.
    if (!this->evaluationMode)
    {
        if (gui)
        {
            gui->CloseWindow(StatisticsTable);
            gui->OpenWindow(ChapterScoreScreen);
        }
        return;
    }
    if (HvSoundServices::HasInstance())
    {
        for (const char* music : { "bgm_evaluation_neg", "bgm_evaluation_pos" })
        {
            if (HvSoundServices::Instance()->IsPlaying(music, HvSoundServices::MusicCategory))
            {
                HvSoundServices::Instance()->StopSound(music, HvSoundServices::MusicCategory);
            }
        }
    }
    if (!HvAppServices::HasInstance())
    {
        return;
    }
    HvAppServices* app = HvAppServices::Instance();
    // Without a main screen state there is no menu to return to, so the program is asked to end.
    if (!app->HasStateHandler("MainScreen"))
    {
        app->RequestState("Exit");
        return;
    }
    const bool campaign = HvSessionServices::HasInstance() && HvSessionServices::Instance()->GetSessionType() == "Campaign";
    // The window is chosen before the state is requested, so the choice is in place when the main
    // screen starts.
    app->SetMainScreenWindow(campaign ? CampaignScreen : FreePlayScreen);
    app->RequestState("MainScreen");
}

//------------------------------------------------------------------------------
HvOverview::HvOverview()
{
    this->SetResourceName("gui/statinfoscreen");
    this->SetDropsUnknownEvents(true);
    this->OnEvent("Ok", &HvOverview::OnOk);
}

HvOverview::~HvOverview()
{
    // Closing here also lifts the pause and the input block if the window is destroyed while open.
    if (this->IsOpen())
    {
        this->Close();
    }
    this->table.Release();
}

void
HvOverview::Open()
{
    // A second call while open must not pause the time sources again, because Close continues them
    // just once.
    if (this->IsOpen())
    {
        return;
    }
    if (Gui())
    {
        Gui()->HideHud();
    }
    HvMenuWindow::Open();
    if (Managers::TimeManager::HasInstance())
    {
        Managers::TimeManager::Instance()->PauseAllTimeSources();
    }
    if (Managers::HvInputManager::HasInstance())
    {
        Managers::HvInputManager::Instance()->inputBlocked = true;
    }
    this->SetModal(true);
    this->table.Setup(this, "campaignBackground");
}

void
HvOverview::Close()
{
    // The input block is lifted before the test for an open window, so even a Close on a closed
    // window frees the input.
    if (Managers::HvInputManager::HasInstance())
    {
        Managers::HvInputManager::Instance()->inputBlocked = false;
    }
    // the pause belongs to an opening: a closed window continues nothing
    if (!this->IsOpen())
    {
        return;
    }
    if (Managers::TimeManager::HasInstance())
    {
        Managers::TimeManager::Instance()->ContinueAllTimeSources();
    }
    HvMenuWindow::Close();
}

void
HvOverview::OnFrame()
{
    Input2::InputServer* input = Input2::InputServer::HasInstance() ? Input2::InputServer::Instance() : 0;
    // A window whose closing is already requested ignores the key; otherwise a second
    // ToggleOverview could follow the first.
    if (this->IsOpen() && !this->IsCloseRequested() && input && input->GetKeyboard().isvalid() &&
        input->GetKeyboard()->KeyWentDown(Input2::Key::Z_Key))
    {
        // The key press is cleared before the overview closes, so that code running later in the
        // same frame does not react to it again.
        input->Reset();
        this->CloseOverview();
    }
    HvMenuWindow::OnFrame();
}

void
HvOverview::OnOk(Event*)
{
    this->CloseOverview();
}

void
HvOverview::CloseOverview()
{
    ClickSound();
    if (Gui())
    {
        // Brings back the HUD that Open hid; Close does not do this. The closing itself goes
        // through the GUI manager's ToggleOverview instead of a direct call to Close.
        Gui()->RestoreHud();
        Gui()->ToggleOverview();
    }
}
} // namespace UI
