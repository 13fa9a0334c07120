//------------------------------------------------------------------------------
//  hvcommandmanager_turns.cc
//  The moves of other players, the turn hand-over and the match end, the
//  checks of computer players' commands, the replay of recorded turns and
//  the campaign's reinforcements.
//------------------------------------------------------------------------------
#include "game/managers/command/hvcommandmanager.h"

namespace Managers
{
int HvCommandManager::checkTurnNumber = -1;

void
HvCommandManager::PlayClientMove(FinishCallback callback, const HvCommandQueue& queue)
{
}

void
HvCommandManager::PlayAllCommands()
{
}

void
HvCommandManager::PlayNextCommand()
{
}

void
HvCommandManager::FinishClientMove()
{
}

void
HvCommandManager::PlayCommand(const HvCommand& command)
{
}

void
HvCommandManager::PlayMove(const HvCommand& command)
{
}

void
HvCommandManager::PlayEndAction(const HvCommand& command)
{
}

void
HvCommandManager::PlayEnter(const HvCommand& command)
{
}

void
HvCommandManager::PlayUnload(const HvCommand& command)
{
}

void
HvCommandManager::PlayAttack(const HvCommand& command)
{
}

void
HvCommandManager::PlayOccupy(const HvCommand& command)
{
}

void
HvCommandManager::PlayProduce(const HvCommand& command)
{
}

void
HvCommandManager::PlayPlaceUnit(const HvCommand& command)
{
}

void
HvCommandManager::SetUnitFinishedAt(int tile)
{
}

void
HvCommandManager::BeginTurn(bool fromPlayedEnd)
{
}

void
HvCommandManager::SetWaitingForRemote(bool waiting)
{
}

void
HvCommandManager::ToggleWaitingForRemote()
{
}

void
HvCommandManager::EndMatch(int loser)
{
}

//------------------------------------------------------------------------------
void
HvCommandManager::PlaceReinforcements(const Util::Array<HvReinforcement>& list)
{
}

//------------------------------------------------------------------------------
bool
HvCommandManager::CheckAiCommand(const HvCommand& command)
{
    return true;
}

bool
HvCommandManager::CheckCommand(const HvCommand& command)
{
    return true;
}

bool
HvCommandManager::CheckMove(const HvCommand& command)
{
    return true;
}

bool
HvCommandManager::CheckEndAction(const HvCommand& command)
{
    return true;
}

bool
HvCommandManager::CheckEnter(const HvCommand& command)
{
    return true;
}

bool
HvCommandManager::CheckUnload(const HvCommand& command)
{
    return true;
}

bool
HvCommandManager::CheckAttack(const HvCommand& command)
{
    return true;
}

bool
HvCommandManager::CheckOccupy(const HvCommand& command)
{
    return true;
}

bool
HvCommandManager::CheckProduce(const HvCommand& command)
{
    return true;
}

zString
HvCommandManager::ReportInvalidAiMove(const HvCommand& command)
{
    return zString();
}

//------------------------------------------------------------------------------
void
HvCommandManager::StartReplay(bool replayingValue, bool instantValue, int firstTurnNumber)
{
}

void
HvCommandManager::PlayReplayMove()
{
}

void
HvCommandManager::OnReplayMoveDone()
{
}
} // namespace Managers
