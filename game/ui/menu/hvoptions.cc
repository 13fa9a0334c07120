//------------------------------------------------------------------------------
//  hvoptions.cc
//------------------------------------------------------------------------------
#include "game/ui/menu/hvoptions.h"

#include "engine/gfx2/zgfxserver2.h"
#include "foundation/core/debug.h"
#include "framework/ui/button.h"
#include "framework/ui/canvas.h"
#include "framework/ui/checkbutton.h"
#include "framework/ui/checkbuttongroup.h"
#include "framework/ui/event.h"
#include "framework/ui/label.h"
#include "game/services/hvappservices.h"
#include "game/services/hvmanagerservices.h"
#include "game/services/hvsoundservices.h"
#include "game/ui/menu/hvoptionsrules.h"

// Lets the player set resolution, shadows, full screen and volumes, keeping the choices in members
// that Open fills from the running settings. Volume changes go to the sound services at once, so
// Back restores the levels copied at opening, while the other choices wait for Ok. Ok passes
// through ApplySettings, which returns to the player screen or, if the display mode differs from
// the running one, asks about a restart. That answer arrives later in OnRestartAnswer, which
// requests the new size and the exit.
FoundationImplementClass(UI::HvOptions, UI::HvMenuWindow);

namespace UI
{
namespace
{
const int EffectCategory = 0;
const int MusicCategory = 1;

HvAppServices*
App()
{
    // Without an application, callers fall back to defaults such as 1024 by 768 or leave the step
    // out.
    return HvAppServices::HasInstance() ? HvAppServices::Instance() : 0;
}

HvSoundShellServices*
Volumes()
{
    // Null without the sound shell; levels then start at 1.0 and changes stay in the members.
    return HvSoundShellServices::HasInstance() ? HvSoundShellServices::Instance() : 0;
}

void
Enable(const Ptr<Button>& b, bool on)
{
    // The volume buttons are null before SetupControls and again after Close.
    if (b.isvalid())
    {
        b->SetEnabled(on);
    }
}
} // namespace

//------------------------------------------------------------------------------
HvOptions::HvOptions() :
    width(0),
    height(0),
    showShadows(false),
    fullscreen(false),
    restartQuestion(-1),
    musicVolume(0.0f),
    effectVolume(0.0f),
    musicVolumeAtOpen(0.0f),
    effectVolumeAtOpen(0.0f)
{
    this->SetResourceName("gui/options");
    // Every event this screen acts on must therefore be bound below.
    this->SetDropsUnknownEvents(true);
    this->AddLocalizedButton("Back");
    this->AddLocalizedButton("Ok");
    for (const char* name : { "ShadowLabel", "FullscreenLabel", "MusicLabel", "EffectsLabel", "ResolutionLabel" })
    {
        this->AddLocalizedLabel(name);
    }
    this->OnEvent("Ok", &HvOptions::OnOk);
    this->OnEvent("Back", &HvOptions::OnBack);
    // The event names differ from the element names "Display1" to "Display4" that SetupControls
    // looks up.
    for (const char* name : { "DisplaySize1", "DisplaySize2", "DisplaySize3", "DisplaySize4" })
    {
        this->OnEvent(name, &HvOptions::OnDisplaySize);
    }
    this->OnEvent("Shadow", &HvOptions::OnShadow);
    this->OnEvent("FullscreenToggle", &HvOptions::OnFullscreen);
    for (const char* name : { "musMinus", "musPlus", "efxMinus", "efxPlus" })
    {
        this->OnEvent(name, &HvOptions::OnVolumeStep);
    }
    for (const char* name : { "efxVol2", "musVol2", "efxVol4", "musVol4", "efxVol6", "musVol6", "efxVol8", "musVol8",
                              "efxVol10", "musVol10" })
    {
        this->OnEvent(name, &HvOptions::OnSegment);
    }
    // Replaces the initial -1, on which AskText would assert.
    this->restartQuestion = this->AddQuestion(&HvOptions::OnRestartAnswer);
}

HvOptions::~HvOptions()
{
    // Closes while the HvOptions part still exists; the base destructor would run only
    // HvMenuWindow::Close and leave the control pointers to their own destructors.
    if (this->IsOpen())
    {
        this->Close();
    }
}

//------------------------------------------------------------------------------
void
HvOptions::RestartMenuMusic()
{
    if (!HvSoundServices::HasInstance())
    {
        return;
    }
    HvSoundServices* sound = HvSoundServices::Instance();
    // Stopping first keeps a running track from being started a second time on top of itself; when
    // it is silent, only the start remains.
    if (sound->IsPlaying("guiMusic", MusicCategory))
    {
        sound->StopSound("guiMusic", MusicCategory);
    }
    sound->PlaySound("guiMusic", MusicCategory);
}

//------------------------------------------------------------------------------
void
HvOptions::Open()
{
    HvMenuWindow::Open();
    this->SetupControls();
}

void
HvOptions::Close()
{
    // The controls are let go before the base closes the window. The chosen values stay, since the
    // next Open reads them anew.
    this->displayGroup = DisplayGroup();
    this->toggleShadows = 0;
    this->toggleFullscreen = 0;
    this->efxPlus = 0;
    this->efxMinus = 0;
    this->musPlus = 0;
    this->musMinus = 0;
    HvMenuWindow::Close();
}

//------------------------------------------------------------------------------
void
HvOptions::SetupControls()
{
    // the resolution buttons, enabled where the display offers their size
    CheckButtonGroup* group = this->Find<CheckButtonGroup>("display");
    this->displayGroup.group = group;
    // Pointers to the four members let one loop fill them. Index i must mean the same size here,
    // in resolutions, in offered and in the table of OnDisplaySize.
    Ptr<CheckButton>* buttons[4] = { &this->displayGroup.button1, &this->displayGroup.button2,
                                     &this->displayGroup.button3, &this->displayGroup.button4 };
    static const char* const buttonNames[4] = { "Display1", "Display2", "Display3", "Display4" };
    for (int i = 0; i < 4; i++)
    {
        *buttons[i] = this->FindIn<CheckButton>(group, buttonNames[i]);
    }
    Util::Array<HvOptionsRules::Size> resolutions;
    for (HvOptionsRules::Size s : { HvOptionsRules::Size{ 800, 600 }, { 1024, 768 }, { 1280, 1024 }, { 1680, 1050 } })
    {
        resolutions.Append(s);
    }
    // Stays empty without a graphics server, and Offered then decides from an empty list.
    Util::Array<HvOptionsRules::Size> modes;
    if (zGfxServer2::HasInstance())
    {
        for (const zDisplayMode2& m : zGfxServer2::Instance()->GetDisplayModes())
        {
            modes.Append({ m.GetWidth(), m.GetHeight() });
        }
    }
    const Util::Array<bool> offered = HvOptionsRules::Offered(resolutions, modes);
    for (int i = 0; i < 4; i++)
    {
        (*buttons[i])->SetEnabled(offered[i]);
    }

    // the running size, which a restart question compares with
    bool runningFullscreen = false;
    // Defaults for running without an application. The full-screen result is not used here;
    // ApplySettings asks for it again.
    this->width = 1024;
    this->height = 768;
    if (App())
    {
        App()->GetRunningDisplayMode(this->width, this->height, runningFullscreen);
    }

    // the running size checks its button; a size of none of them, the requested width
    zString message;
    int checked = -1;
    for (int i = 0; i < resolutions.Size(); i++)
    {
        // Both dimensions must match: 1280 by 1024 gives checked = 2, while 1280 by 720 leaves -1
        // and falls through to the choice by width.
        if (resolutions[i].width == this->width && resolutions[i].height == this->height)
        {
            checked = i;
        }
    }
    if (checked < 0)
    {
        // The result indexes buttons, so it must lie in 0 to 3. The members width and height keep
        // the running size even then, so pressing Ok without touching a size button asks for no
        // restart on account of the size.
        checked = HvOptionsRules::ButtonOfWidth(App() ? App()->GetRequestedDisplayWidth() : 1024, message);
    }
    if (!message.IsEmpty())
    {
        z_printf("HvOptions: %s\n", message.Get());
    }
    (*buttons[checked])->SetChecked(true);
    group->ApplyCheck(buttons[checked]->get_unsafe());

    this->toggleShadows = this->Find<CheckButton>("ShadowToggle");
    z_assert_as(this->toggleShadows.isvalid(), "this->toggleShadows");
    // Without an application shadows count as on, and full screen below as off.
    this->showShadows = App() ? App()->GetShowShadows() : true;
    this->toggleShadows->SetChecked(this->showShadows);

    this->toggleFullscreen = this->Find<CheckButton>("FullscreenToggle");
    z_assert_as(this->toggleFullscreen.isvalid(), "this->toggleFullscreen");
    this->fullscreen = App() && App()->GetFullscreen();
    this->toggleFullscreen->SetChecked(this->fullscreen);

    this->efxPlus = this->Find<Button>("efxPlus");
    this->efxMinus = this->Find<Button>("efxMinus");
    this->musPlus = this->Find<Button>("musPlus");
    this->musMinus = this->Find<Button>("musMinus");

    // One read fills both the level that the buttons change and the copy that Back restores.
    this->musicVolume = this->musicVolumeAtOpen = Volumes() ? Volumes()->GetVolume(MusicCategory) : 1.0f;
    this->effectVolume = this->effectVolumeAtOpen = Volumes() ? Volumes()->GetVolume(EffectCategory) : 1.0f;
    this->ShowVolume("musVol", this->musicVolumeAtOpen);
    this->ShowVolume("efxVol", this->effectVolumeAtOpen);
    const HvOptionsRules::Volume effect = HvOptionsRules::AtOpen(this->effectVolume);
    const HvOptionsRules::Volume music = HvOptionsRules::AtOpen(this->musicVolume);
    Enable(this->efxPlus, effect.plusEnabled);
    Enable(this->efxMinus, effect.minusEnabled);
    Enable(this->musPlus, music.plusEnabled);
    Enable(this->musMinus, music.minusEnabled);
}

//------------------------------------------------------------------------------
void
HvOptions::ShowVolume(const char* prefix, float volume)
{
    const int lit = HvOptionsRules::LitCount(volume);
    for (int n = 2; n <= 10; n += 2)
    {
        zString name;
        name.Format("%s%d", prefix, n);
        if (CheckButton* segment = this->Find<CheckButton>(name.Get()))
        {
            // All five segments are set on each call, so a lower volume also clears old marks:
            // with lit at 6, segments 2, 4 and 6 are checked, 8 and 10 cleared.
            segment->SetChecked(n <= lit);
        }
    }
}

void
HvOptions::ShowVolumeAtOpen(const char* prefix)
{
    // The zString makes this a comparison of text, not of pointers. Any prefix other than "musVol"
    // selects the effect level.
    this->ShowVolume(prefix, zString(prefix) == "musVol" ? this->musicVolumeAtOpen : this->effectVolumeAtOpen);
}

HvOptions::Row
HvOptions::MusicRow()
{
    // The row holds addresses of this window's members, so the volume methods write through it. It
    // is built for one call and must not outlive the window.
    return { &this->musicVolume, &this->musPlus, &this->musMinus, "musVol", MusicCategory };
}

HvOptions::Row
HvOptions::EffectRow()
{
    return { &this->effectVolume, &this->efxPlus, &this->efxMinus, "efxVol", EffectCategory };
}

void
HvOptions::ApplyVolume(const Row& row)
{
    // Display and sound both read the level through the row, so the caller must have stored the
    // new one already.
    this->ShowVolume(row.prefix, *row.volume);
    if (Volumes())
    {
        Volumes()->SetVolume(row.category, *row.volume);
    }
}

void
HvOptions::VolumeStep(const Row& row, bool up)
{
    // The new level and both button states come from one result, so they cannot disagree.
    const HvOptionsRules::Volume v = HvOptionsRules::Step(*row.volume, up);
    *row.volume = v.volume;
    Enable(*row.plus, v.plusEnabled);
    Enable(*row.minus, v.minusEnabled);
    this->ApplyVolume(row);
}

void
HvOptions::VolumeSegment(const Row& row, int n)
{
    // The level follows from the segment number alone, whatever it was before, so both buttons
    // need their state set anew.
    const HvOptionsRules::Volume v = HvOptionsRules::Segment(n);
    *row.volume = v.volume;
    Enable(*row.plus, v.plusEnabled);
    Enable(*row.minus, v.minusEnabled);
    this->ApplyVolume(row);
}

//------------------------------------------------------------------------------
void
HvOptions::OnOk(Event*)
{
    ClickSound();
    // May already have switched screens or left the restart question waiting; the rest still runs,
    // and the reference held in HandleEvent keeps this window alive. The profile is written last,
    // after the new levels have been handed over.
    this->ApplySettings();
    if (Volumes())
    {
        Volumes()->StopExamples();
    }
    RestartMenuMusic();
    if (HvProfileServices::HasInstance())
    {
        HvProfileServices::Instance()->WriteProfileValues();
    }
}

void
HvOptions::OnBack(Event*)
{
    ClickSound();
    // Only the volumes need undoing, because size, shadows and full screen stay in the members
    // until Ok.
    if (Volumes())
    {
        Volumes()->StopExamples();
        Volumes()->SetMasterVolume(MusicCategory, this->musicVolumeAtOpen);
        Volumes()->SetMasterVolume(EffectCategory, this->effectVolumeAtOpen);
        // the kept category volumes too, or the profile would keep what Back discarded
        Volumes()->ActivateSubsystemWithVolume(MusicCategory, this->musicVolumeAtOpen);
        Volumes()->ActivateSubsystemWithVolume(EffectCategory, this->effectVolumeAtOpen);
    }
    RestartMenuMusic();
    this->ShowVolumeAtOpen("musVol");
    this->ShowVolumeAtOpen("efxVol");
    ShowScreen(PlayerScreen);
}

void
HvOptions::OnDisplaySize(Event* e)
{
    static const int sizes[4][2] = { { 800, 600 }, { 1024, 768 }, { 1280, 1024 }, { 1680, 1050 } };
    const char* name = e->GetName().Get();
    // "DisplaySize" has eleven characters, so index 11 is the digit: "DisplaySize3" gives '3' -
    // '1' = 2, which is 1280 by 1024. The bound names are all long enough for this.
    const int i = name[11] - '1';
    ClickSound();
    if (i >= 0 && i < 4)
    {
        this->width = sizes[i][0];
        this->height = sizes[i][1];
    }
}

void
HvOptions::OnShadow(Event*)
{
    ClickSound();
    // Reads the button instead of flipping the flag, so the two cannot drift apart; a null button
    // counts as off.
    this->showShadows = this->toggleShadows.isvalid() && this->toggleShadows->IsChecked();
}

void
HvOptions::OnFullscreen(Event*)
{
    ClickSound();
    this->fullscreen = this->toggleFullscreen.isvalid() && this->toggleFullscreen->IsChecked();
}

void
HvOptions::OnVolumeStep(Event* e)
{
    const zString& name = e->GetName();
    // Four names are bound to this handler, so whatever is not music is an effect button, and the
    // comparison with the plus name gives the direction.
    if (name == "musMinus" || name == "musPlus")
    {
        this->VolumeStep(this->MusicRow(), name == "musPlus");
    }
    else
    {
        this->VolumeStep(this->EffectRow(), name == "efxPlus");
    }
}

void
HvOptions::OnSegment(Event* e)
{
    const zString& name = e->GetName();
    // Zero means no match, so "musVol6" fails here and is tried with the music prefix. A name that
    // fits neither changes nothing.
    if (const int n = HvOptionsRules::SegmentOfEvent(name, "efxVol"))
    {
        this->VolumeSegment(this->EffectRow(), n);
    }
    else if (const int m = HvOptionsRules::SegmentOfEvent(name, "musVol"))
    {
        this->VolumeSegment(this->MusicRow(), m);
    }
}

//------------------------------------------------------------------------------
void
HvOptions::ApplySettings()
{
    HvAppServices* app = App();
    if (app)
    {
        // Handed over before the restart question, so both flags remain set in the application if
        // the player cancels.
        app->SetShowShadows(this->showShadows);
        app->SetFullscreen(this->fullscreen);
    }
    if (Volumes())
    {
        Volumes()->ActivateSubsystemWithVolume(MusicCategory, this->musicVolume);
        Volumes()->ActivateSubsystemWithVolume(EffectCategory, this->effectVolume);
    }
    // The same defaults as in SetupControls, so without an application an untouched screen shows
    // no difference.
    int runningWidth = 1024, runningHeight = 768;
    bool runningFullscreen = false;
    if (app)
    {
        app->GetRunningDisplayMode(runningWidth, runningHeight, runningFullscreen);
    }
    // Compares with the running mode, not with an earlier choice: at 1024 by 768 in a window,
    // picking 1280 by 1024 asks for a restart, and picking 1024 by 768 again does not. Shadows and
    // volumes are left out, so changing only those leads straight back to the player screen.
    const bool differs =
        this->width != runningWidth || this->height != runningHeight || this->fullscreen != runningFullscreen;
    if (!differs)
    {
        ShowScreen(PlayerScreen);
        return;
    }
    // Returns at once with the screen still open; OnFrame delivers the answer in a later frame.
    this->Ask(this->restartQuestion, "restartNow", true);
}

void
HvOptions::OnRestartAnswer(int answer)
{
    // Cancel keeps the choices: the application holds the full-screen flag
    // handed over by Ok and writes it at shut-down, as the screen shows it
    if (Ok == answer && App())
    {
        // The size reaches the application only here, ahead of the exit request, so a cancelled
        // restart leaves the requested size as it was.
        App()->SetRequestedDisplaySize(this->width, this->height);
        App()->RequestState("Exit");
    }
}
} // namespace UI
