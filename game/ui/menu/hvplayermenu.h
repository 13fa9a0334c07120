#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::HvPlayerMenu

    The player screen ("gui/playerscreen", window id 1): the hub to the
    campaign, free play, achievements and options screens and back to the
    start screen, and "Continue" ("continue1"), which resumes the match
    of the current profile's "continue.hvs" (with "continue.db4"): a
    campaign chapter through the campaign manager, else a free-play match
    through the free-play manager. Events other than its six are dropped.

    The continue file may come from elsewhere, so it is checked before
    anything changes (CheckSummary): the root "Session", the header, two
    readable clients, a GUID Session_ID, a profile name that can be a
    folder and is the current profile's, a program path only below the current profile's "export/ai/"
    and never in a remote match, and for free play the settings row; a
    campaign map must stand once in "_Template_Story". A file that fails
    disables Continue and says why; nothing of the session, the current
    profile or the players' names changes.
*/
#include "game/ui/menu/hvmenuwindow.h"

namespace UI
{
class HvPlayerMenu : public HvMenuWindow, public HvMenuSingleton<HvPlayerMenu>
{
    FoundationDeclareClass(HvPlayerMenu);
public:
    /// the header of a continue file
    struct SessionSummary
    {
        zString sessionId;
        zString mapName;
        zString sessionType;
        zString profileName;
        /// the header's CurrentPlayer; 0 when it has none
        int currentPlayer = 0;
        /// per client: name (system code page), type ("01".."04"), program
        zString playerName[2];
        zString clientType[2];
        zString program[2];
        int numClients = 0;
        bool hasFreeplaySettings = false;
        zString textureSet;
        zString balancingSet;
        /// the text is no "Session" document
        bool readable = false;
    };

    HvPlayerMenu();
    void Open() override;
    void Close() override;

    /// continues the current profile's continue file; true when a manager took the match
    bool ContinueSavedGame();
    /// the header summary: fields joined by "#" (map, type, profile, then
    /// name, type and program per client, then texture and balancing set)
    static zString ReadSessionSummary(const zString& text);
    /// the same as a record
    static SessionSummary ReadSummary(const zString& text);
    /// why the continue file of that summary is refused for the profile; empty when it is not
    static zString CheckSummary(const SessionSummary& summary, const zString& profileName);
    /// the chapter number of the map in "_Template_Story", -1 unless it stands there once
    static int FindChapterOfMap(const zString& mapName);
    /// "user:Halvane/profiles/<profile>/continue.hvs"
    static zString ContinuePath(const zString& profileName);

protected:
    ~HvPlayerMenu() override;

private:
    void OnCampaign(Event* e);
    void OnContinue(Event* e);
    void OnFreePlay(Event* e);
    void OnAchievements(Event* e);
    void OnOptions(Event* e);
    void OnBack(Event* e);
};
} // namespace UI
HvRegisterWindowClass(UI::HvPlayerMenu, "UI::HvPlayerMenu");
