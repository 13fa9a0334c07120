#pragma once
//------------------------------------------------------------------------------
/**
    The small windows of a match, each on its own layout:

    @class UI::HvRoundCounter      "gui/counter": the number of turns; its
        place and shown state live in the user profile ("RCPos", "RCShow")
    @class UI::HvKIThink           "gui/ki_thinking": the computer thinks;
        its picture steps think0, think1, think2 every 0.3 s of GUI time
    @class UI::HvWaitRemotePlayer  "gui/wait_remote": waiting for the remote
        player; the picture stays think2
    @class UI::HvLastEvents        "gui/last_turn_events": closes itself
        after 2.5 s of GUI time
    @class UI::HvPause             "gui/pause": the pause notice
    @class UI::HvLoadScreen        "gui/load_screen": a match is loading
        (opening sets the game phase 1); one instance at a time
    @class UI::HvMiniMBox          "gui/minimbox": a short notice that slides
        in at the bottom right, out again after 2 s, and closes
    @class UI::HvMissionStatement  "gui/mission_statement": the mission text;
        "Ok" ends the briefing and the match begins
    @class UI::HvNextPlayer        "gui/nextplayer_dlg": whose turn it is,
        with the commander's portrait; closes itself after 2 s

    Timers run on the GUI clock of the moveable windows, so they stand
    still while the GUI time is paused.
*/
#include "game/ui/hvwindow.h"
#include "game/ui/hvwindowfaces.h"

namespace UI
{
class TextLabel;

class HvRoundCounter : public HvMoveableWindow, public HvRoundCounterFace
{
    FoundationDeclareClass(HvRoundCounter);
public:
    HvRoundCounter();
    /// top centre, or where the profile put it; a sliver when slid up
    void Open() override;
    /// writes the place and shown state into the profile
    void Close() override;
    /// "Hide" slides the counter up or back
    bool HandleEvent(Event* e) override;
    /// the number into "text"
    void SetRound(int round) override;
    int GetRound() const { return this->round; }

protected:
    ~HvRoundCounter() override;

private:
    int round;
};

/// the thinking and waiting notices: a text and a picture stepped every 0.3 s
class HvThinkingNotice : public HvMoveableWindow, public HvTextWindowFace
{
    FoundationDeclareClass(HvThinkingNotice);
public:
    HvThinkingNotice();
    void Open() override;
    void Close() override;
    void OnFrame() override;
    void SetText(const zString& text) override;
    /// 0..2: the picture "textures:characters/think<n>.dds" last shown
    int GetPictureNumber() const { return this->picture; }
    const zString& GetPictureTexture() const { return this->pictureTexture; }

protected:
    ~HvThinkingNotice() override;
    /// the locale key of the text
    const char* textKey;
    /// the picture stays think2
    bool fixedPicture;

private:
    double timer;
    int picture;
    zString pictureTexture;
};

class HvKIThink : public HvThinkingNotice
{
    FoundationDeclareClass(HvKIThink);
public:
    HvKIThink();
};

class HvWaitRemotePlayer : public HvThinkingNotice
{
    FoundationDeclareClass(HvWaitRemotePlayer);
public:
    HvWaitRemotePlayer();
};

/// a centred notice that closes itself when its time runs out (no time: stays)
class HvTimedNotice : public HvMoveableWindow
{
    FoundationDeclareClass(HvTimedNotice);
public:
    HvTimedNotice();
    void Open() override;
    void Close() override;
    void OnFrame() override;
    double GetTimer() const { return this->timer; }

protected:
    ~HvTimedNotice() override;
    /// the time opening sets, 0 for none
    double lifeTime;
    /// the locale key shown in "text", or null
    const char* textKey;
    double timer;
    /// the time ran out (called every frame until the window closed)
    virtual void OnTimeUp() {}
};

class HvLastEvents : public HvTimedNotice
{
    FoundationDeclareClass(HvLastEvents);
public:
    HvLastEvents();
};

class HvPause : public HvTimedNotice
{
    FoundationDeclareClass(HvPause);
public:
    HvPause();
};

class HvNextPlayer : public HvTimedNotice, public HvNextPlayerFace
{
    FoundationDeclareClass(HvNextPlayer);
public:
    HvNextPlayer();
    /// text and portrait of the stored player
    void Open() override;
    void SetPlayerName(const zString& name) override { this->playerName = name; }
    /// "textures:characters/<name>1.dds" ("msh" for "Mrs. Howitzer"), lower case
    static zString PortraitFor(const zString& playerName);
    const zString& GetPortrait() const { return this->portrait; }

protected:
    ~HvNextPlayer() override;
    void OnTimeUp() override;

private:
    zString playerName;
    zString portrait;
};

class HvLoadScreen : public HvMoveableWindow
{
    FoundationDeclareClass(HvLoadScreen);
public:
    HvLoadScreen();
    static bool HasInstance() { return 0 != Singleton; }
    void Open() override;
    void Close() override;

protected:
    ~HvLoadScreen() override;

private:
    static HvLoadScreen* Singleton;
};

class HvMiniMBox : public HvMoveableWindow, public HvTextWindowFace
{
    FoundationDeclareClass(HvMiniMBox);
public:
    HvMiniMBox();
    /// just beyond the right screen edge; 2 s to show
    void Open() override;
    void Close() override;
    /// slides out when the time is up, closes once out
    void OnFrame() override;
    /// the text into "miniBox"; the time runs on
    void SetText(const zString& text) override;
    bool IsShowing() const { return this->showing; }
    double GetTimer() const { return this->timer; }

protected:
    ~HvMiniMBox() override;

private:
    double timer;
    bool showing;
};

class HvMissionStatement : public HvMoveableWindow, public HvTextWindowFace
{
    FoundationDeclareClass(HvMissionStatement);
public:
    HvMissionStatement();
    void Open() override;
    void Close() override;
    /// "Ok" closes the briefing: the match begins
    bool HandleEvent(Event* e) override;
    void SetText(const zString& text) override;

protected:
    ~HvMissionStatement() override;
};

} // namespace UI
HvRegisterWindowClass(UI::HvRoundCounter, "UI::HvRoundCounter");
HvRegisterWindowClass(UI::HvKIThink, "UI::HvKIThink");
HvRegisterWindowClass(UI::HvWaitRemotePlayer, "UI::HvWaitRemotePlayer");
HvRegisterWindowClass(UI::HvLastEvents, "UI::HvLastEvents");
HvRegisterWindowClass(UI::HvPause, "UI::HvPause");
HvRegisterWindowClass(UI::HvLoadScreen, "UI::HvLoadScreen");
HvRegisterWindowClass(UI::HvMiniMBox, "UI::HvMiniMBox");
HvRegisterWindowClass(UI::HvMissionStatement, "UI::HvMissionStatement");
HvRegisterWindowClass(UI::HvNextPlayer, "UI::HvNextPlayer");
