//------------------------------------------------------------------------------
//  hvmatchlink.cc
//------------------------------------------------------------------------------
#include "game/application/hvmatchlink.h"
#include "game/application/hvapp.h"
#include "game/services/hvappservices.h"
#include "framework/loader/userprofile.h"

namespace Application
{
namespace
{
// Answers questions about the current match by asking the session services, the application or the
// current user profile at each call. Nothing is cached, so the link works before a session manager
// exists and after it is gone: getters then return empty strings or false, and commands do
// nothing.
HvSessionServices*
Session()
{
    return HvSessionServices::HasInstance() ? HvSessionServices::Instance() : 0;
}
} // namespace

zString HvMatchLink::GetSessionType() const { return Session() ? Session()->GetSessionType() : zString(); }
zString HvMatchLink::GetSessionId() const { return Session() ? Session()->GetSessionId() : zString(); }
zString HvMatchLink::GetReceivedMatchName() const { return Session() ? Session()->GetReceivedMatchName() : zString(); }
bool HvMatchLink::IsShowLastEventsRequested() const { return Session() && Session()->IsShowLastEventsRequested(); }
zString HvMatchLink::GetPlayerName(int) const { return zString(); }
zString HvMatchLink::GetFreeplayMapName() const { return zString(); }
zString HvMatchLink::GetCampaignMapName() const { return zString(); }

void
HvMatchLink::SetCurrentPlayer(int player)
{
    if (Session())
    {
        Session()->SetCurrentPlayer(player);
    }
}

bool
HvMatchLink::SaveMatch(const zString& path)
{
    return Session() && Session()->SaveMatch(path);
}

void
HvMatchLink::ClearShowLastEvents()
{
    if (Session())
    {
        Session()->ClearShowLastEvents();
    }
}

void
HvMatchLink::RestoreTurnState()
{
    if (Session())
    {
        Session()->ResumeTurnMachine();
    }
}

int
HvMatchLink::GetGameMode() const
{
    // Without an application there is no phase to ask for, so the mode is 0.
    if (!HvApp::HasInstance())
    {
        return 0;
    }
    const int phase = HvApp::Instance()->GetGamePhase();
    // Only phases 3 and 4 count as a match being played. In phase 0, which the main screen sets, a
    // next phase of 4 gives 4.
    return (3 == phase || 4 == phase) ? phase : HvApp::Instance()->GetNextGamePhase();
}

zString
HvMatchLink::GetProfileName() const
{
    // A profile with an empty name is treated like no profile, so both give "default";
    // GetUserProfileName returns the empty name to callers that must tell the difference.
    zString name = this->GetUserProfileName();
    return name.IsValid() ? name : zString("default");
}

zString
HvMatchLink::GetUserProfileName() const
{
    Loader::UserProfile* p = Loader::UserProfile::GetCurrent();
    return p ? p->GetName() : zString();
}
} // namespace Application
