#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::HvOptions

    The options screen ("gui/options", window 2): display size, full
    screen, shadows and the music and effect volumes.

    Volumes apply at once while the screen is open (the sound manager plays
    an example of each change); "Back" puts back the volumes of the
    opening. "Ok" hands shadows (at once) and the full-screen flag (for the
    next start) to the application and keeps the volumes in the profile;
    a size or full-screen flag that differs from the running display mode
    asks whether to end the program, and a confirmed answer stores the new
    size and ends it ("Exit"), so the next start uses it. Cancel keeps the
    screen open and puts the application's full-screen flag back.

    A requested display width other than 800, 1024, 1280 or 1680 (only a
    profile file brings one) checks the 1024 button, with a message.
*/
#include "game/ui/menu/hvmenuwindow.h"

namespace UI
{
class Button;
class CheckButton;
class CheckButtonGroup;

class HvOptions : public HvMenuWindow, public HvMenuSingleton<HvOptions>
{
    FoundationDeclareClass(HvOptions);
public:
    HvOptions();

    /// opens when closed; reads the settings into the controls in any case
    void Open() override;
    void Close() override;

    /// the current settings into the members and controls
    void SetupControls();
    /// the choices to the application and the sound manager; asks for a restart when needed
    void ApplySettings();
    /// the segments prefix + 2 .. prefix + 10 lit up to the volume
    void ShowVolume(const char* prefix, float volume);
    /// ShowVolume with the volume of the opening
    void ShowVolumeAtOpen(const char* prefix);

    int GetWidth() const { return this->width; }
    int GetHeight() const { return this->height; }
    bool GetShowShadows() const { return this->showShadows; }
    bool GetFullscreen() const { return this->fullscreen; }
    bool IsRestartPending() const { return this->IsPending(this->restartQuestion); }
    float GetMusicVolume() const { return this->musicVolume; }
    float GetEffectVolume() const { return this->effectVolume; }

protected:
    ~HvOptions() override;

private:
    void OnOk(Event* e);
    void OnBack(Event* e);
    void OnDisplaySize(Event* e);
    void OnShadow(Event* e);
    void OnFullscreen(Event* e);
    void OnVolumeStep(Event* e);
    void OnSegment(Event* e);
    /// 1 ends the program for the new display mode, 2 keeps the screen
    void OnRestartAnswer(int answer);

    /// one volume row: its value, buttons, bar and sound category
    struct Row
    {
        float* volume;
        Ptr<Button>* plus;
        Ptr<Button>* minus;
        const char* prefix;
        int category;
    };
    Row MusicRow();
    Row EffectRow();
    void VolumeStep(const Row& row, bool up);
    void VolumeSegment(const Row& row, int n);
    /// the new volume heard at once, with the category's example
    void ApplyVolume(const Row& row);
    /// the menu music from its start
    static void RestartMenuMusic();

    int width;
    int height;
    bool showShadows;
    bool fullscreen;
    int restartQuestion;
    struct DisplayGroup
    {
        Ptr<CheckButtonGroup> group;
        Ptr<CheckButton> button1;
        Ptr<CheckButton> button2;
        Ptr<CheckButton> button3;
        Ptr<CheckButton> button4;
    } displayGroup;
    Ptr<CheckButton> toggleShadows;
    Ptr<CheckButton> toggleFullscreen;
    Ptr<Button> efxPlus;
    Ptr<Button> efxMinus;
    Ptr<Button> musPlus;
    Ptr<Button> musMinus;
    float musicVolume;
    float effectVolume;
    float musicVolumeAtOpen;
    float effectVolumeAtOpen;
};
} // namespace UI
HvRegisterWindowClass(UI::HvOptions, "UI::HvOptions");
