//------------------------------------------------------------------------------
//  hvsessionhost.cc
//------------------------------------------------------------------------------
#include "game/managers/session/hvsessionhost.h"
#include "foundation/core/debug.h"
#include "game/managers/map/hvmapmanager.h"
#include "game/managers/session/hvsessionmanager.h"

void
HvSessionHost::Print(const zString& text)
{
    z_printf("%s\n", text.Get());
}

void
HvSessionHost::ShowMessageBox(const zString& localeKey)
{
    z_printf("Message: %s\n", localeKey.Get());
}

void
HvSessionHost::ShowMessageText(const zString& text)
{
    z_printf("Message: %s\n", text.Get());
}

void
HvSessionHost::PlayCommands(const Util::Array<HvCommand>& /*commands*/)
{
    Managers::HvSessionManager::Instance()->OnMovePlayed(true);
}

void
HvSessionHost::AdvanceTurn()
{
    Managers::HvSessionManager::Instance()->NextPlayer();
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
        Managers::HvMapManager::Instance()->SetMapSource(Managers::HvMapManager::FromContent);
        Managers::HvMapManager::Instance()->SetMapContent(mapText);
    }
}

zString
HvSessionHost::GetPlayerName(int player)
{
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
        Managers::HvMapManager::Instance()->SetContinueSave(true);
        Managers::HvMapManager::Instance()->OnSave();
    }
}
