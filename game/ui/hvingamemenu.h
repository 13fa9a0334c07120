#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::HvIngameMenu

    The pause menu of a running match ("gui/ingamemenu"): continue, the
    in-game options, save, restart the map and quit. Saving, restarting and
    quitting ask in the message box first; the menu hides meanwhile and
    acts on the answer in its frame. Which buttons are offered depends on
    the match: a test match from the level editor offers only continue and
    quit, a remote match neither save nor restart, and nobody saves during
    the computer's turn or a campaign reinforcement.

    @class UI::HvInOptions

    The in-game options ("gui/ingameoptions"): music and effect volumes in
    steps of 0.2 with their lamps, the quick-move switch ("blitzMove"),
    "OK" keeps and "Back" discards. Either way the hidden menu closes and
    the match resumes. One instance at a time.
*/
#include "game/ui/hvwindow.h"

namespace UI
{
class Button;
class CheckButton;

class HvIngameMenu : public HvWindow
{
    FoundationDeclareClass(HvIngameMenu);
public:
    HvIngameMenu();
    void Open() override;
    void Close() override;
    bool HandleEvent(Event* e) override;
    /// acts on the message box's answer to a pending question
    void OnFrame() override;

    bool IsRestartPending() const { return this->restartPending; }
    bool IsQuitPending() const { return this->quitPending; }
    bool IsSavePending() const { return this->savePending; }

protected:
    ~HvIngameMenu() override;

private:
    /// the enabled state of the buttons for this match
    void ApplyMatchRules();
    void Ask(bool& pending, const char* key);
    void Quit();

    bool restartPending;
    bool quitPending;
    bool savePending;
};

class HvInOptions : public HvWindow
{
    FoundationDeclareClass(HvInOptions);
public:
    HvInOptions();
    static bool HasInstance() { return 0 != Singleton; }

    /// locks the map keys, shows the current volumes and the switch
    void Open() override;
    void Close() override;
    bool HandleEvent(Event* e) override;
    /// the lamps prefix + 2 .. prefix + 10 lit up to volume
    void ShowVolume(const char* prefix, float volume);
    /// ends the window; discard puts the volumes at opening back
    void Finish(bool discard);

    float GetMusicVolume() const { return this->musicVolume; }
    float GetEffectVolume() const { return this->effectVolume; }

protected:
    ~HvInOptions() override;

private:
    /// one volume row: plus, minus and the lamps
    struct Row
    {
        float* volume;
        Ptr<Button>* plus;
        Ptr<Button>* minus;
        const char* prefix;
        int category;
    };
    void Step(const Row& row, bool up);
    void Lamp(const Row& row, int k);
    static float MasterVolume(int category);
    static void SetMasterVolume(int category, float volume);

    static HvInOptions* Singleton;

    float effectVolume;
    float musicVolume;
    float musicVolumeAtOpen;
    float effectVolumeAtOpen;
    Ptr<Button> efxPlus;
    Ptr<Button> efxMinus;
    Ptr<Button> musPlus;
    Ptr<Button> musMinus;
    Ptr<CheckButton> blitzMove;
};
} // namespace UI
HvRegisterWindowClass(UI::HvIngameMenu, "UI::HvIngameMenu");
HvRegisterWindowClass(UI::HvInOptions, "UI::HvInOptions");
