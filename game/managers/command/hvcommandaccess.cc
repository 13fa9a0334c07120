//------------------------------------------------------------------------------
//  hvcommandaccess.cc
//------------------------------------------------------------------------------
#include "game/managers/command/hvcommandaccess.h"

#include "framework/locale/localeserver.h"
#include "game/managers/input/hvinputmanager.h"
#include "game/managers/map/hvmapmanager.h"
#include "game/services/hvinterfaceservices.h"
#include "game/services/hvsessionservices.h"
#include "game/services/hvshellservices.h"
#include "game/services/hvsoundservices.h"
#include "game/services/hvturnservices.h"

namespace Managers
{
namespace CommandAccess
{
// Looks up the singletons the command manager talks to, testing HasInstance before Instance in
// each lookup, so that a missing one comes back as null. Callers of the pointer lookups therefore
// have to test the result before using it, while PlaySound and Localized make that test themselves
// and can be called with nothing behind them.
HvInterfaceServices*
Gui()
{
    return HvInterfaceServices::HasInstance() ? HvInterfaceServices::Instance() : 0;
}

HvSessionServices*
Session()
{
    return HvSessionServices::HasInstance() ? HvSessionServices::Instance() : 0;
}

HvShellServices*
Shell()
{
    return HvShellServices::HasInstance() ? HvShellServices::Instance() : 0;
}

HvTurnServices*
Turns()
{
    return HvTurnServices::HasInstance() ? HvTurnServices::Instance() : 0;
}

HvMapManager*
Map()
{
    return HvMapManager::HasInstance() ? HvMapManager::Instance() : 0;
}

HvInputManager*
Input()
{
    return HvInputManager::HasInstance() ? HvInputManager::Instance() : 0;
}

void
PlaySound(const char* name, int category)
{
    if (HvSoundServices::HasInstance())
    {
        HvSoundServices::Instance()->PlaySound(name, category);
    }
}

zString
Localized(const char* key)
{
    // The server can exist without being open, so both are tested, and IsOpen is asked only once
    // there is an instance.
    if (Locale::LocaleServer::HasInstance() && Locale::LocaleServer::Instance()->IsOpen())
    {
        return Locale::LocaleServer::Instance()->GetLocaleText(key);
    }
    return zString(key);
}
} // namespace CommandAccess
} // namespace Managers
