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
#include "game/managers/gui/hvguimanager.h"
#include "game/services/hvappservices.h"
#include "game/services/hvmanagerservices.h"
#include "game/services/hvsoundservices.h"
#include "game/ui/hvhudparts.h"
#include "game/ui/menu/hvoptionsrules.h"

FoundationImplementClass(UI::HvOptions, UI::HvWindow);

namespace UI
{
HvOptions* HvOptions::Singleton = 0;

namespace
{
const int EffectCategory = 0;
const int MusicCategory = 1;
const int PlayerScreen = 1;

HvAppServices*
App()
{
    return HvAppServices::HasInstance() ? HvAppServices::Instance() : 0;
}

HvSoundShellServices*
Volumes()
{
    return HvSoundShellServices::HasInstance() ? HvSoundShellServices::Instance() : 0;
}

Managers::HvGuiManager*
Gui()
{
    return Managers::HvGuiManager::HasInstance() ? Managers::HvGuiManager::Instance() : 0;
}

void
Enable(const Ptr<Button>& b, bool on)
{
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
    restartPending(false),
    fullscreenBeforeOk(false),
    musicVolume(0.0f),
    effectVolume(0.0f),
    musicVolumeAtOpen(0.0f),
    effectVolumeAtOpen(0.0f)
{
    z_assert_as(0 == Singleton, "0 == Singleton");
    Singleton = this;
    this->SetResourceName("gui/options");
}

HvOptions::~HvOptions()
{
    if (this->IsOpen())
    {
        this->Close();
    }
    z_assert_as(0 != Singleton, "0 != Singleton");
    Singleton = 0;
}

HvOptions*
HvOptions::Instance()
{
    z_assert_as(0 != Singleton, "0 != Singleton");
    return Singleton;
}

//------------------------------------------------------------------------------
void
HvOptions::ClickSound()
{
    HvSoundServices::Effect("ok_button");
}

void
HvOptions::ShowScreen(int windowId)
{
    if (Gui())
    {
        Gui()->OpenWindow(windowId);
    }
}

void
HvOptions::RestartMenuMusic()
{
    if (!HvSoundServices::HasInstance())
    {
        return;
    }
    HvSoundServices* sound = HvSoundServices::Instance();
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
    if (!this->IsOpen())
    {
        Window::Open();
    }
    this->SetupControls();
}

void
HvOptions::Close()
{
    if (this->IsOpen())
    {
        Window::Close();
    }
}

//------------------------------------------------------------------------------
void
HvOptions::SetupControls()
{
    if (App() && App()->IsEnglish())
    {
        for (const char* name : { "Back", "Ok" })
        {
            if (Button* b = HvParts::Find<Button>(this, name))
            {
                this->localizedButtons.Append(b);
            }
        }
        for (const char* name : { "ShadowLabel", "FullscreenLabel", "MusicLabel", "EffectsLabel", "ResolutionLabel" })
        {
            if (Label* l = HvParts::Find<Label>(this, name))
            {
                this->localizedLabels.Append(l);
            }
        }
        this->ApplyEnglishTextures();
    }

    // the resolution buttons, enabled where the display offers their size
    CheckButtonGroup* group = HvParts::Find<CheckButtonGroup>(this, "display");
    this->displayGroup.group = group;
    z_assert_as(this->displayGroup.group.isvalid(), "this->displayGroup.group");
    Ptr<CheckButton>* buttons[4] = { &this->displayGroup.button1, &this->displayGroup.button2,
                                     &this->displayGroup.button3, &this->displayGroup.button4 };
    static const char* const buttonNames[4] = { "Display1", "Display2", "Display3", "Display4" };
    static const char* const assertTexts[4] = { "this->displayGroup.button1", "this->displayGroup.button2",
                                                "this->displayGroup.button3", "this->displayGroup.button4" };
    for (int i = 0; i < 4; i++)
    {
        Element* e = group->FindChildElement(buttonNames[i]);
        *buttons[i] = (e && e->IsA(CheckButton::RTTI)) ? static_cast<CheckButton*>(e) : 0;
        z_assert_as(buttons[i]->isvalid(), assertTexts[i]);
    }
    Util::Array<HvOptionsRules::Size> resolutions;
    for (HvOptionsRules::Size s : { HvOptionsRules::Size{ 800, 600 }, { 1024, 768 }, { 1280, 1024 }, { 1680, 1050 } })
    {
        resolutions.Append(s);
    }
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

    // the requested width checks its button
    zString message;
    const int checked = HvOptionsRules::ButtonOfWidth(App() ? App()->GetRequestedDisplayWidth() : 1024, message);
    if (!message.IsEmpty())
    {
        z_printf("HvOptions: %s\n", message.Get());
    }
    (*buttons[checked])->SetChecked(true);
    group->ApplyCheck(buttons[checked]->get_unsafe());

    // the running size, which a restart question compares with
    bool runningFullscreen = false;
    this->width = 1024;
    this->height = 768;
    if (App())
    {
        App()->GetRunningDisplayMode(this->width, this->height, runningFullscreen);
    }

    this->toggleShadows = HvParts::Find<CheckButton>(this, "ShadowToggle");
    z_assert_as(this->toggleShadows.isvalid(), "this->toggleShadows");
    this->showShadows = App() ? App()->GetShowShadows() : true;
    this->toggleShadows->SetChecked(this->showShadows);

    this->toggleFullscreen = HvParts::Find<CheckButton>(this, "FullscreenToggle");
    z_assert_as(this->toggleFullscreen.isvalid(), "this->toggleFullscreen");
    this->fullscreen = App() && App()->GetFullscreen();
    this->toggleFullscreen->SetChecked(this->fullscreen);

    this->efxPlus = HvParts::Find<Button>(this, "efxPlus");
    this->efxMinus = HvParts::Find<Button>(this, "efxMinus");
    this->musPlus = HvParts::Find<Button>(this, "musPlus");
    this->musMinus = HvParts::Find<Button>(this, "musMinus");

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
        if (CheckButton* segment = HvParts::Find<CheckButton>(this, name.Get()))
        {
            segment->SetChecked(n <= lit);
        }
    }
}

void
HvOptions::ShowVolumeAtOpen(const char* prefix)
{
    this->ShowVolume(prefix, zString(prefix) == "musVol" ? this->musicVolumeAtOpen : this->effectVolumeAtOpen);
}

HvOptions::Row
HvOptions::MusicRow()
{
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
    this->ShowVolume(row.prefix, *row.volume);
    if (Volumes())
    {
        Volumes()->SetVolume(row.category, *row.volume);
    }
}

void
HvOptions::VolumeStep(const Row& row, bool up)
{
    const HvOptionsRules::Volume v = HvOptionsRules::Step(*row.volume, up);
    *row.volume = v.volume;
    Enable(*row.plus, v.plusEnabled);
    Enable(*row.minus, v.minusEnabled);
    this->ApplyVolume(row);
}

void
HvOptions::VolumeSegment(const Row& row, int n)
{
    const HvOptionsRules::Volume v = HvOptionsRules::Segment(n);
    *row.volume = v.volume;
    Enable(*row.plus, v.plusEnabled);
    Enable(*row.minus, v.minusEnabled);
    this->ApplyVolume(row);
}

//------------------------------------------------------------------------------
bool
HvOptions::HandleEvent(Event* e)
{
    const zString& name = e->GetName();
    if (name == "Ok")
    {
        ClickSound();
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
        return true;
    }
    if (name == "Back")
    {
        ClickSound();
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
        return true;
    }
    static const struct
    {
        const char* event;
        int width;
        int height;
    } sizes[] = { { "DisplaySize1", 800, 600 },
                  { "DisplaySize2", 1024, 768 },
                  { "DisplaySize3", 1280, 1024 },
                  { "DisplaySize4", 1680, 1050 } };
    for (const auto& s : sizes)
    {
        if (name == s.event)
        {
            ClickSound();
            this->width = s.width;
            this->height = s.height;
            return true;
        }
    }
    if (name == "Shadow")
    {
        ClickSound();
        this->showShadows = this->toggleShadows.isvalid() && this->toggleShadows->IsChecked();
        return true;
    }
    if (name == "FullscreenToggle")
    {
        ClickSound();
        this->fullscreen = this->toggleFullscreen.isvalid() && this->toggleFullscreen->IsChecked();
        return true;
    }
    if (name == "musMinus" || name == "musPlus")
    {
        this->VolumeStep(this->MusicRow(), name == "musPlus");
        return true;
    }
    if (name == "efxMinus" || name == "efxPlus")
    {
        this->VolumeStep(this->EffectRow(), name == "efxPlus");
        return true;
    }
    for (int n = 2; n <= 10; n += 2)
    {
        if (HvOptionsRules::SegmentOfEvent(name, "efxVol") == n)
        {
            this->VolumeSegment(this->EffectRow(), n);
            return true;
        }
        if (HvOptionsRules::SegmentOfEvent(name, "musVol") == n)
        {
            this->VolumeSegment(this->MusicRow(), n);
            return true;
        }
    }
    return false;
}

//------------------------------------------------------------------------------
void
HvOptions::ApplySettings()
{
    HvAppServices* app = App();
    this->fullscreenBeforeOk = app && app->GetFullscreen();
    if (app)
    {
        app->SetShowShadows(this->showShadows);
        app->SetFullscreen(this->fullscreen);
    }
    if (Volumes())
    {
        Volumes()->ActivateSubsystemWithVolume(MusicCategory, this->musicVolume);
        Volumes()->ActivateSubsystemWithVolume(EffectCategory, this->effectVolume);
    }
    int runningWidth = 1024, runningHeight = 768;
    bool runningFullscreen = false;
    if (app)
    {
        app->GetRunningDisplayMode(runningWidth, runningHeight, runningFullscreen);
    }
    const bool differs =
        this->width != runningWidth || this->height != runningHeight || this->fullscreen != runningFullscreen;
    if (!differs)
    {
        ShowScreen(PlayerScreen);
        return;
    }
    this->restartPending = true;
    if (Gui())
    {
        Gui()->ShowMessageBox(HvParts::Localized("restartNow"), true);
    }
}

void
HvOptions::OnFrame()
{
    Ptr<HvOptions> self = this;
    HvWindow::OnFrame();
    if (!this->restartPending || !Gui())
    {
        return;
    }
    switch (Gui()->GetMessageBoxAnswer())
    {
        case 1:
            this->restartPending = false;
            if (App())
            {
                App()->SetRequestedDisplaySize(this->width, this->height);
                App()->RequestState("Exit");
            }
            break;
        case 2:
            // the full-screen flag was handed over for the restart; without it the next start keeps the old one
            this->restartPending = false;
            if (App())
            {
                App()->SetFullscreen(this->fullscreenBeforeOk);
            }
            break;
        default:
            break;
    }
}
} // namespace UI
