//------------------------------------------------------------------------------
//  hvsessionhost.cc
//------------------------------------------------------------------------------
#include "game/managers/session/hvsessionhost.h"
#include "foundation/core/debug.h"
#include "framework/loader/userprofile.h"
#include "framework/locale/localeserver.h"
#include "game/managers/command/hvcommandmanager.h"
#include "game/managers/campaign/hvfreeplaymanager.h"
#include "game/managers/gui/hvguimanager.h"
#include "game/managers/map/hvmapmanager.h"
#include "game/services/hvappservices.h"
#include "game/managers/session/hvsessionmanager.h"

// Default implementation of the session manager's requests to the rest of the game. Calls are
// forwarded to the GUI, command, map and free-play managers, and each manager is looked up anew
// per call, so one that is created or removed during the run is noticed. Without the manager a
// request does nothing or returns a neutral value, except for playing commands and advancing the
// turn: those report straight back to the session manager, because the turn would otherwise never
// move on.
void
HvSessionHost::Print(const zString& text)
{
    z_printf("%s\n", text.Get());
}

namespace
{
// Null stands for "no GUI", which callers must test before use.
Managers::HvGuiManager*
Gui()
{
    return Managers::HvGuiManager::HasInstance() ? Managers::HvGuiManager::Instance() : 0;
}

Managers::HvCommandManager*
Commands()
{
    return Managers::HvCommandManager::HasInstance() ? Managers::HvCommandManager::Instance() : 0;
}

/// the command manager has played the move on the map
void
MovePlayed(bool played)
{
    // Passed to the command manager as a plain function, so it has no object to rely on and looks
    // up the session manager when called. If that manager is gone by then, the report is dropped.
    if (Managers::HvSessionManager::HasInstance())
    {
        Managers::HvSessionManager::Instance()->OnMovePlayed(played);
    }
}
} // namespace

zString
HvSessionHost::GetProfileName()
{
    Loader::UserProfile* profile = Loader::UserProfile::GetCurrent();
    return profile ? profile->GetName() : zString();
}

bool
HvSessionHost::IsGamePaused()
{
    // Without application services the game counts as running.
    return HvAppServices::HasInstance() && HvAppServices::Instance()->IsGamePaused();
}

void
HvSessionHost::ShowMessageBox(const zString& localeKey)
{
    // The log gets the key while the box gets the translated text. Without a locale server the box
    // shows the key as well.
    z_printf("Message: %s\n", localeKey.Get());
    if (Gui())
    {
        zString text = Locale::LocaleServer::HasInstance() ? Locale::LocaleServer::Instance()->GetLocaleText(localeKey)
                                                           : localeKey;
        Gui()->ShowMessageBox(text, false);
    }
}

zString
HvSessionHost::LocaleTextArgs(const char* key, std::initializer_list<Locale::Arg> args)
{
    return Locale::LocaleServer::HasInstance() ? Locale::LocaleServer::Instance()->GetLocaleTextArgs(key, args)
                                               : zString(key);
}

void
HvSessionHost::ShowMessageText(const zString& text)
{
    z_printf("Message: %s\n", text.Get());
    if (Gui())
    {
        Gui()->ShowMessageBox(text, false);
    }
}

void
HvSessionHost::ShowComputerThinking(bool show)
{
    if (Gui())
    {
        Gui()->ShowComputerThinking(show);
    }
}

bool
HvSessionHost::IsComputerThinkingShown()
{
    // Reads the GUI's own flag instead of remembering the last ShowComputerThinking() call.
    return Gui() && Gui()->computerThinkingShown;
}

void
HvSessionHost::ShowNextPlayer(const zString& name)
{
    if (Gui())
    {
        Gui()->ShowNextPlayer(name);
    }
}

bool
HvSessionHost::IsNextPlayerShown()
{
    return Gui() && Gui()->nextPlayerShown;
}

void
HvSessionHost::SetEndOfTurnEnabled(bool enabled)
{
    if (Gui())
    {
        Gui()->SetEndOfTurnEnabled(enabled);
    }
}

void
HvSessionHost::SetRoundCounter(int round)
{
    if (Gui())
    {
        Gui()->SetRoundCounter(round);
    }
}

/// the live map's attacks, loads and occupations use the match's tables
void
HvSessionHost::SetRuleTables(const HvDamageTable& damage, const HvCargoTable& cargo,
                             const HvOccupyMoveAttackTable& occupy)
{
    if (Managers::HvCommandManager* manager = Commands())
    {
        manager->SetRuleTables(damage, cargo, occupy);
    }
}

void
HvSessionHost::SetLocalTurn(bool local)
{
    if (Managers::HvCommandManager* manager = Commands())
    {
        manager->SetLocalTurn(local);
    }
}

void
HvSessionHost::PlayCommands(const Util::Array<HvCommand>& commands)
{
    if (Managers::HvCommandManager* manager = Commands())
    {
        // The commands are copied into a queue of their own, so the caller's array is not tied to
        // the playing.
        HvCommandQueue queue;
        queue.commands = commands;
        manager->PlayClientMove(MovePlayed, queue);
        // The command manager reports through MovePlayed; going on would report the same move
        // twice.
        return;
    }
    // Here the report comes before PlayCommands() returns, so a caller must have its own state
    // ready before the call. A session manager must exist on this path.
    Managers::HvSessionManager::Instance()->OnMovePlayed(true);
}

void
HvSessionHost::AdvanceTurn()
{
    if (Managers::HvCommandManager* manager = Commands())
    {
        // the hand-over switches the player through the session manager
        manager->BeginTurn(false);
        return;
    }
    // Taken only without a command manager; running both paths would pass the turn twice.
    Managers::HvSessionManager::Instance()->NextPlayer();
}

void
HvSessionHost::SetWaitingForRemote(bool waiting)
{
    if (Managers::HvCommandManager* manager = Commands())
    {
        manager->SetWaitingForRemote(waiting);
    }
}

void
HvSessionHost::SetCoverAndMoveTable(const HvCoverAndMoveTable& table)
{
    if (Managers::HvMapManager::HasInstance())
    {
        Managers::HvMapManager::Instance()->SetCoverAndMoveTable(table);
    }
}

void
HvSessionHost::SetMapText(const zString& mapText)
{
    if (Managers::HvMapManager::HasInstance())
    {
        // Two settings belong together: the source says that the level comes from content, and the
        // content is the text itself.
        Managers::HvMapManager::Instance()->SetMapSource(Managers::HvMapManager::FromContent);
        Managers::HvMapManager::Instance()->SetMapContent(mapText);
    }
}

zString
HvSessionHost::GetPlayerName(int player)
{
    // The number is tested before it reaches GetPlayer(). The session manager's start value 3
    // therefore gives an empty name.
    if (Managers::HvMapManager::HasInstance() && (1 == player || 2 == player))
    {
        return Managers::HvMapManager::Instance()->GetPlayer(player).GetName();
    }
    return zString();
}

void
HvSessionHost::SaveContinueMatch()
{
    if (Managers::HvMapManager::HasInstance())
    {
        // The flag goes first because OnSave() takes no argument that tells which save is meant.
        Managers::HvMapManager::Instance()->SetContinueSave(true);
        Managers::HvMapManager::Instance()->OnSave();
    }
}

zString
HvSessionHost::DescribeLiveMap()
{
    // A map manager may exist before its map does, hence the second test.
    if (Managers::HvMapManager::HasInstance() && Managers::HvMapManager::Instance()->IsMapLoaded())
    {
        return Managers::HvMapManager::Instance()->DescribeLiveMap();
    }
    return zString();
}

int
HvSessionHost::GetFreeplayClientType(int slot)
{
    if (!Managers::HvFreeplayManager::HasInstance())
    {
        // Without the free-play manager slot 0 gets type 1 and slot 1 gets type 2. With it, a slot
        // other than 0 is answered with player 2's type.
        return 0 == slot ? 1 : 2;
    }
    Managers::HvFreeplayManager* free = Managers::HvFreeplayManager::Instance();
    return 0 == slot ? free->GetPlayer1Type() : free->GetPlayer2Type();
}
