//------------------------------------------------------------------------------
//  hvingamemenu.cc
//------------------------------------------------------------------------------
#include "game/ui/hvingamemenu.h"

#include "engine/audio3/zaudioserver3.h"
#include "foundation/core/debug.h"
#include "framework/ui/button.h"
#include "framework/ui/checkbutton.h"
#include "framework/ui/event.h"
#include "framework/ui/label.h"
#include "game/managers/gui/hvguimanager.h"
#include "game/managers/input/hvinputmanager.h"
#include "game/services/hvappservices.h"
#include "game/services/hvcommandservices.h"
#include "game/services/hvmanagerservices.h"
#include "game/services/hvmapservices.h"
#include "game/services/hvsessionservices.h"
#include "game/services/hvshellservices.h"
#include "game/services/hvsoundservices.h"
#include "game/ui/hvhudparts.h"

FoundationImplementClass(UI::HvIngameMenu, UI::HvWindow);
FoundationImplementClass(UI::HvInOptions, UI::HvWindow);

namespace UI
{
namespace
{
Managers::HvGuiManager*
Gui()
{
    // Null stands for a missing GUI manager, and the callers test for it before use.
    return Managers::HvGuiManager::HasInstance() ? Managers::HvGuiManager::Instance() : 0;
}

bool
English()
{
    return HvAppServices::HasInstance() && HvAppServices::Instance()->IsEnglish();
}

void
ResumeGame()
{
    if (HvAppServices::HasInstance())
    {
        HvAppServices::Instance()->RequestGamePause(false);
    }
}

void
SetKeysLocked(bool locked)
{
    if (Managers::HvInputManager::HasInstance())
    {
        Managers::HvInputManager::Instance()->keysLocked = locked;
    }
}

void
Enable(const Window* w, const char* name, bool on)
{
    // The lookup asks for the base class Element, so it serves a button as well as any other kind
    // of control.
    if (Element* e = HvParts::Find<Element>(w, name))
    {
        e->SetEnabled(on);
    }
}
} // namespace

//------------------------------------------------------------------------------
HvIngameMenu::HvIngameMenu() :
    restartPending(false),
    quitPending(false),
    savePending(false)
{
    this->SetResourceName("gui/ingamemenu");
}

HvIngameMenu::~HvIngameMenu()
{
}

void
HvIngameMenu::Open()
{
    // A second call while the menu is open must not reset a question that is still waiting for its
    // answer.
    if (this->IsOpen())
    {
        return;
    }
    Window::Open();
    if (English())
    {
        for (const char* name : { "Continue", "Options", "Save", "RestartMap", "Beenden" })
        {
            if (Button* b = HvParts::Find<Button>(this, name))
            {
                this->localizedButtons.Append(b);
            }
        }
        // Works on the buttons collected above, so it has to come after the loop.
        this->ApplyEnglishTextures();
    }
    // A question left over from an earlier opening must not be carried out by an answer given now.
    this->restartPending = false;
    this->quitPending = false;
    this->savePending = false;
    this->ApplyMatchRules();
}

// Decides which of "Save", "Options" and "RestartMap" can be pressed, from the session type and
// the state of the turn. It runs once per opening, so a change while the menu is open has no
// effect on the buttons.
void
HvIngameMenu::ApplyMatchRules()
{
    // Without session services the type is empty, which leads to the last branch, that of an
    // ordinary match.
    const zString type = HvSessionServices::HasInstance() ? HvSessionServices::Instance()->GetSessionType() : zString();
    bool save = true;
    bool options = true;
    bool restart = true;
    if (type == "Editor")
    {
        // In the editor just continuing and quitting remain.
        save = options = restart = false;
    }
    else if (type == "Remote")
    {
        // A remote match keeps its options but can be neither saved nor restarted from here.
        save = restart = false;
    }
    else
    {
        const int client = HvSessionServices::HasInstance() ? HvSessionServices::Instance()->GetCurrentClientType() : 0;
        const bool reinforcing =
            HvCommandServices::HasInstance() && HvCommandServices::Instance()->IsBringingReinforcement();
        if (3 == client || 4 == client || reinforcing)
        {
            save = false;
        }
        else
        {
            // Saving is tied to the end-of-turn control: where the turn cannot be ended, the game
            // cannot be saved. Without a GUI manager it is off as well. Restart and options stay
            // on in this branch.
            save = Gui() && Gui()->IsEndOfTurnEnabled();
        }
    }
    Enable(this, "Save", save);
    Enable(this, "Options", options);
    Enable(this, "RestartMap", restart);
}

void
HvIngameMenu::Close()
{
    if (this->IsOpen())
    {
        Window::Close();
    }
}

// Puts a yes/no question to the player and notes in one of the three flags what is to happen on a
// yes. The answer is not awaited here; OnFrame picks it up later.
void
HvIngameMenu::Ask(bool& pending, const char* key)
{
    this->restartPending = false;
    this->quitPending = false;
    this->savePending = false;
    // pending refers to one of the three flags just cleared, so it must be set after them. At most
    // one flag is then true.
    pending = true;
    if (Gui())
    {
        Gui()->ShowMessageBox(HvParts::Localized(key), true);
    }
    // Hidden, not closed: the menu is still needed, because its OnFrame acts on the answer.
    this->Hide();
}

bool
HvIngameMenu::HandleEvent(Event* e)
{
    const zString& name = e->GetName();
    if (name == "ContinueGame")
    {
        if (Gui())
        {
            Gui()->ClosePausingMenu(5);
        }
        HvSoundServices::Effect("ok_button");
        return true;
    }
    // Foreign events leave here, before the click sound, so that sound is heard just for the
    // menu's own buttons.
    if (name != "Quit" && name != "Options" && name != "Save" && name != "RestartMap")
    {
        return false;
    }
    HvSoundServices::Effect("ok_button");
    if (name == "Quit")
    {
        this->Ask(this->quitPending, "reallyQuit");
    }
    else if (name == "Save")
    {
        this->Ask(this->savePending, "confirmSaving");
    }
    else if (name == "RestartMap")
    {
        this->Ask(this->restartPending, "confirmRestart");
    }
    else
    {
        // The menu stays open behind the options window. HvInOptions::Finish later closes it
        // through ClosePausingMenu(5).
        this->Hide();
        if (Gui())
        {
            Gui()->OpenWindow(6);
        }
    }
    return true;
}

void
HvIngameMenu::OnFrame()
{
    // closing the menu may drop the GUI manager's reference to it
    Ptr<HvIngameMenu> self = this;
    Managers::HvGuiManager* gui = Gui();
    // The answer is looked at only while a question of this menu is pending, so answers to message
    // boxes of others are left for them.
    if (gui && (this->restartPending || this->quitPending || this->savePending))
    {
        // 0 means no answer yet, 1 is a yes, and any other value counts as a no.
        const int answer = gui->messageBoxAnswer;
        if (1 == answer)
        {
            // Taken back at once, so that the same answer is not acted on again in the next frame.
            gui->messageBoxAnswer = 0;
            if (this->restartPending)
            {
                this->restartPending = false;
                // Game phase 4 restarts the campaign chapter; in any other phase the free-play map
                // is restarted.
                const bool campaign = HvAppServices::HasInstance() && 4 == HvAppServices::Instance()->GetGamePhase();
                zString why;
                // a refused restart changed nothing: the match goes on, told why
                if (HvShellServices::HasInstance() &&
                    !(campaign ? HvShellServices::Instance()->RestartChapter(why)
                               : HvShellServices::Instance()->RestartFreeplayMap(why)))
                {
                    // The message box comes after the menu has closed, and only when the refusal
                    // gave a reason.
                    gui->ClosePausingMenu(5);
                    if (why.IsValid())
                    {
                        gui->ShowMessageBox(why, false);
                    }
                }
                else
                {
                    // After a restart the window is closed directly, and the pause is lifted below
                    // by ResumeGame. The unit movement still noted belongs to the match that was
                    // left, so it is cleared first.
                    gui->CloseWindow(5);
                    if (HvCommandServices::HasInstance())
                    {
                        HvCommandServices::Instance()->ClearSelectedUnitMoving();
                    }
                    ResumeGame();
                }
            }
            else if (this->savePending)
            {
                this->savePending = false;
                if (Managers::HvInputManager::HasInstance())
                {
                    // The input manager carries out the saving; the menu closes only after that
                    // call has returned.
                    Managers::HvInputManager::Instance()->SaveGame();
                }
                gui->ClosePausingMenu(5);
            }
            else
            {
                this->quitPending = false;
                // Closed before Quit requests the next application state, so that the menu does
                // not go along into it.
                gui->CloseWindow(5);
                this->Quit();
            }
        }
        else if (0 != answer)
        {
            // A no ends the whole menu and returns to the match; the hidden menu is not shown
            // again.
            gui->messageBoxAnswer = 0;
            this->restartPending = false;
            this->quitPending = false;
            this->savePending = false;
            gui->ClosePausingMenu(5);
        }
    }
    HvWindow::OnFrame();
}

// Leaves the match for the main screen, or for the "Exit" state when the application has no main
// screen.
void
HvIngameMenu::Quit()
{
    if (HvMapServices::HasInstance())
    {
        HvMapServices::Instance()->SetContinueSave(true);
    }
    if (!HvAppServices::HasInstance())
    {
        return;
    }
    HvAppServices* app = HvAppServices::Instance();
    if (!app->HasStateHandler("MainScreen"))
    {
        app->RequestState("Exit");
        return;
    }
    const int phase = app->GetGamePhase();
    const zString type = HvSessionServices::HasInstance() ? HvSessionServices::Instance()->GetSessionType() : zString();
    // Chooses the window the main screen starts with: phase 4 gives 4, phase 3 gives 8 unless the
    // session is "Remote", and everything else, a remote phase 3 included, keeps 0.
    int window = 0;
    if (4 == phase)
    {
        window = 4;
    }
    else if (3 == phase && type != "Remote")
    {
        window = 8;
    }
    // Set before the state is requested, so the choice is in place when the main screen comes up.
    app->SetMainScreenWindow(window);
    app->RequestState("MainScreen");
}

//------------------------------------------------------------------------------
HvInOptions* HvInOptions::Singleton = 0;

HvInOptions::HvInOptions() :
    effectVolume(1.0f),
    musicVolume(1.0f),
    musicVolumeAtOpen(1.0f),
    effectVolumeAtOpen(1.0f)
{
    z_assert(0 == Singleton);
    Singleton = this;
    this->SetResourceName("gui/ingameoptions");
}

HvInOptions::~HvInOptions()
{
    z_assert(Singleton);
    Singleton = 0;
}

// Asks the sound shell first, then the audio server, and reports full volume when neither exists.
// Category 1 is music; any other number is treated as effects.
float
HvInOptions::MasterVolume(int category)
{
    if (HvSoundShellServices::HasInstance())
    {
        return HvSoundShellServices::Instance()->GetMasterVolume(category);
    }
    if (zAudioServer3::HasInstance())
    {
        return zAudioServer3::Instance()->GetMasterVolume(1 == category ? zAudioServer3::Music : zAudioServer3::Effect);
    }
    return 1.0f;
}

// Follows the same order as MasterVolume, so a value written here goes to the place it is read
// from. Without either service the call does nothing.
void
HvInOptions::SetMasterVolume(int category, float volume)
{
    if (HvSoundShellServices::HasInstance())
    {
        HvSoundShellServices::Instance()->SetMasterVolume(category, volume);
    }
    else if (zAudioServer3::HasInstance())
    {
        zAudioServer3::Instance()->SetMasterVolume(1 == category ? zAudioServer3::Music : zAudioServer3::Effect,
                                                   volume);
    }
}

void
HvInOptions::Open()
{
    if (this->IsOpen())
    {
        return;
    }
    Window::Open();
    // Game keys stay locked while the options are up; Finish, reached by both "Back" and "Ok",
    // unlocks them.
    SetKeysLocked(true);
    if (English())
    {
        for (const char* name : { "profileBackground", "MusicLabel", "EffectsLabel", "BlitzMoveLabel" })
        {
            if (Label* l = HvParts::Find<Label>(this, name))
            {
                this->localizedLabels.Append(l);
            }
        }
        for (const char* name : { "Back", "OK" })
        {
            if (Button* b = HvParts::Find<Button>(this, name))
            {
                this->localizedButtons.Append(b);
            }
        }
        this->ApplyEnglishTextures();
    }
    this->efxPlus = HvParts::Find<Button>(this, "efxPlus");
    this->efxMinus = HvParts::Find<Button>(this, "efxMinus");
    this->musPlus = HvParts::Find<Button>(this, "musPlus");
    this->musMinus = HvParts::Find<Button>(this, "musMinus");
    this->blitzMove = HvParts::Find<CheckButton>(this, "blitzMove");
    // The second copy is the value that "Back" returns to; it is not changed by the buttons.
    this->musicVolume = this->musicVolumeAtOpen = MasterVolume(1);
    this->effectVolume = this->effectVolumeAtOpen = MasterVolume(0);
    this->ShowVolume("musVol", this->musicVolume);
    this->ShowVolume("efxVol", this->effectVolume);
    // The entries hold references to the member pointers, so the table has to be built after the
    // buttons are bound. Plus is off at full volume and minus at zero: with music at 1.0, only
    // musMinus can be pressed.
    const struct
    {
        Ptr<Button>& button;
        bool on;
    } buttons[] = { { this->efxPlus, this->effectVolume < 1.0f }, { this->efxMinus, this->effectVolume > 0.0f },
                    { this->musPlus, this->musicVolume < 1.0f }, { this->musMinus, this->musicVolume > 0.0f } };
    for (const auto& b : buttons)
    {
        if (b.button.isvalid())
        {
            b.button->SetEnabled(b.on);
        }
    }
    if (this->blitzMove.isvalid())
    {
        // A profile without the key, or no open profile at all, shows the switch as off.
        this->blitzMove->SetChecked(HvParts::ReadProfileBool("BlitzMove", false));
    }
}

void
HvInOptions::Close()
{
    if (this->IsOpen())
    {
        Window::Close();
    }
}

void
HvInOptions::ShowVolume(const char* prefix, float volume)
{
    // a little slack, so that five steps of 0.2 from 1.0 land on the lamp they mean
    const int m = int(volume * 10.0f + 0.001f);
    // Lamps light up to the volume: 0.6 gives m = 6 and lights 2, 4 and 6. A value between two
    // steps rounds down, so 0.5 lights just 2 and 4.
    for (int k = 2; k <= 10; k += 2)
    {
        zString name;
        name.Format("%s%d", prefix, k);
        if (CheckButton* lamp = HvParts::Find<CheckButton>(this, name.Get()))
        {
            lamp->SetChecked(k <= m);
        }
    }
}

// Moves one volume by 0.2 up or down, keeps it within 0 and 1, and sets the row's two buttons to
// match. The new volume is applied at once, before "Ok" is pressed.
void
HvInOptions::Step(const Row& row, bool up)
{
    // A reference to the window's own volume member, so the changes below stay after the call.
    float& v = *row.volume;
    if (up)
    {
        v += 0.2f;
        // Adding 0.2f repeatedly may end slightly beside 1.0. Snapping gives the exact value, so
        // rounding errors do not pile up and plus is switched off at the right step.
        if (v >= 1.0f - 0.001f)
        {
            v = 1.0f;
            if (row.plus->isvalid())
            {
                (*row.plus)->SetEnabled(false);
            }
        }
        // After a step up the volume is above zero, so lowering it is possible again, even if
        // minus was off before.
        if (row.minus->isvalid())
        {
            (*row.minus)->SetEnabled(true);
        }
    }
    else
    {
        v -= 0.2f;
        // Catches the small remainder, positive or negative, that 0.2 minus 0.2 can leave after
        // several steps. A volume of 0.25 also ends at 0 this way, as 0.05 is below the limit.
        if (v < 0.1f)
        {
            v = 0.0f;
            if (row.minus->isvalid())
            {
                (*row.minus)->SetEnabled(false);
            }
        }
        if (row.plus->isvalid())
        {
            (*row.plus)->SetEnabled(true);
        }
    }
    this->ShowVolume(row.prefix, v);
    // With the sound shell present the volume goes through it by category; otherwise the master
    // volume is set directly.
    if (HvSoundShellServices::HasInstance())
    {
        HvSoundShellServices::Instance()->SetVolume(row.category, v);
    }
    else
    {
        SetMasterVolume(row.category, v);
    }
}

// Sets a volume by a click on one of the five lamps: lamp 6 means 0.6, whatever the volume was
// before.
void
HvInOptions::Lamp(const Row& row, int k)
{
    float& v = *row.volume;
    v = float(k) / 10.0f;
    // The exact comparison works because 10 / 10 is exactly 1.0. It holds only for the top lamp.
    if (row.plus->isvalid())
    {
        (*row.plus)->SetEnabled(v != 1.0f);
    }
    // The lowest lamp is 2, so the volume is at least 0.2 here and can always be lowered. Silence
    // is reached by the minus button only.
    if (row.minus->isvalid())
    {
        (*row.minus)->SetEnabled(true);
    }
    // Sets the lamps of the row anew from the volume, whatever state the click left the pressed
    // one in.
    this->ShowVolume(row.prefix, v);
    if (HvSoundShellServices::HasInstance())
    {
        HvSoundShellServices::Instance()->SetVolume(row.category, v);
    }
    else
    {
        SetMasterVolume(row.category, v);
    }
}

bool
HvInOptions::HandleEvent(Event* e)
{
    const zString& name = e->GetName();
    // A row bundles what Step and Lamp need: volume, plus button, minus button, lamp prefix and
    // sound category. It points to this window's members, so both functions work for music and
    // effects alike.
    const Row music = { &this->musicVolume, &this->musPlus, &this->musMinus, "musVol", 1 };
    const Row effect = { &this->effectVolume, &this->efxPlus, &this->efxMinus, "efxVol", 0 };
    if (name == "Back")
    {
        this->Finish(true);
        return true;
    }
    // The event is spelled "Ok", while the button element is named "OK".
    if (name == "Ok")
    {
        if (HvSoundShellServices::HasInstance())
        {
            HvSoundShellServices* sound = HvSoundShellServices::Instance();
            // The sound examples stop before the chosen volumes are handed over for both
            // categories.
            sound->StopExamples();
            sound->ActivateSubsystemWithVolume(0, this->effectVolume);
            sound->ActivateSubsystemWithVolume(1, this->musicVolume);
        }
        // The profile service writes the values itself when it exists; the two direct writes are
        // only for running without it.
        if (HvProfileServices::HasInstance())
        {
            HvProfileServices::Instance()->WriteProfileValues();
        }
        else
        {
            HvParts::WriteProfileFloat("MusicVolume", this->musicVolume);
            HvParts::WriteProfileFloat("EffectVolume", this->effectVolume);
        }
        // Comes last, since Finish closes the window; the quick-move switch is stored there.
        this->Finish(false);
        return true;
    }
    if (name == "musPlus" || name == "musMinus")
    {
        this->Step(music, name == "musPlus");
        return true;
    }
    if (name == "efxPlus" || name == "efxMinus")
    {
        this->Step(effect, name == "efxPlus");
        return true;
    }
    for (int k = 2; k <= 10; k += 2)
    {
        zString lamp;
        // The names run from "efxVol2" to "efxVol10" in steps of two, the same ones that
        // ShowVolume looks up.
        lamp.Format("efxVol%d", k);
        if (name == lamp)
        {
            this->Lamp(effect, k);
            return true;
        }
        lamp.Format("musVol%d", k);
        if (name == lamp)
        {
            this->Lamp(music, k);
            return true;
        }
    }
    // the quick-move switch toggles itself; "OK" keeps it
    return false;
}

// Common end of "Back" and "Ok": unlocks the keys, closes this window and the menu behind it, and
// lets the game go on. With discard set it then brings back the volumes from the opening,
// otherwise it keeps the quick-move setting.
void
HvInOptions::Finish(bool discard)
{
    // Closing may release the last other reference to this window, yet the members are still used
    // further down; this one keeps it alive until the return.
    Ptr<HvInOptions> self = this;
    SetKeysLocked(false);
    this->RequestClose();
    if (Gui())
    {
        Gui()->ClosePausingMenu(5);
    }
    ResumeGame();
    HvSoundServices::Effect("ok_button");
    if (HvSoundShellServices::HasInstance())
    {
        HvSoundShellServices::Instance()->StopExamples();
    }
    if (discard)
    {
        // The steps and lamps have already changed what is heard, so going back means setting the
        // old volumes again.
        SetMasterVolume(1, this->musicVolumeAtOpen);
        SetMasterVolume(0, this->effectVolumeAtOpen);
        // the stored category volumes go back too, so the profile keeps what it had
        if (HvSoundShellServices::HasInstance())
        {
            HvSoundShellServices::Instance()->ActivateSubsystemWithVolume(1, this->musicVolumeAtOpen);
            HvSoundShellServices::Instance()->ActivateSubsystemWithVolume(0, this->effectVolumeAtOpen);
        }
        this->musicVolume = this->musicVolumeAtOpen;
        this->effectVolume = this->effectVolumeAtOpen;
        this->ShowVolume("musVol", this->musicVolume);
        this->ShowVolume("efxVol", this->effectVolume);
        // Leaving here means that "Back" neither passes on nor stores the quick-move switch.
        return;
    }
    // A missing switch counts as off, and that is then stored too.
    const bool quick = this->blitzMove.isvalid() && this->blitzMove->IsChecked();
    if (HvCommandServices::HasInstance())
    {
        // Takes effect in the running match, while the profile entry below is what the next
        // opening of the options reads.
        HvCommandServices::Instance()->SetBlitzMove(quick);
    }
    HvParts::WriteProfileBool("BlitzMove", quick);
}
} // namespace UI
