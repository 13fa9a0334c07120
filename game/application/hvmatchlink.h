#pragma once
//------------------------------------------------------------------------------
/**
    @class Application::HvMatchLink

    The game program's answer to what the map manager asks of the shell
    around a match: the session manager's match (through
    HvSessionServices; empty answers without one), the application's game
    mode (the phase of the match being played, else the phase play takes
    next) and the current profile's name ("default" without one). The
    free-play and campaign map and player names are empty until those
    managers exist.
*/
#include "game/services/hvmatchservices.h"

namespace Application
{
class HvMatchLink : public HvMatchServices
{
public:
    zString GetSessionType() const override;
    zString GetSessionId() const override;
    zString GetReceivedMatchName() const override;
    void SetCurrentPlayer(int player) override;
    bool SaveMatch(const zString& path) override;
    bool IsShowLastEventsRequested() const override;
    void ClearShowLastEvents() override;
    /// the session manager's turn machine resumes
    void RestoreTurnState() override;
    int GetGameMode() const override;
    zString GetProfileName() const override;
    zString GetUserProfileName() const override;
    zString GetPlayerName(int player) const override;
    zString GetFreeplayMapName() const override;
    zString GetCampaignMapName() const override;
};
} // namespace Application
