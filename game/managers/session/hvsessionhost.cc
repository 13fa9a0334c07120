//------------------------------------------------------------------------------
//  hvsessionhost.cc
//------------------------------------------------------------------------------
#include "game/managers/session/hvsessionhost.h"
#include "foundation/core/debug.h"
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
