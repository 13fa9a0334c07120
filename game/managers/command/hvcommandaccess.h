#pragma once
//------------------------------------------------------------------------------
//  hvcommandaccess.h
//  The command manager's shared lookups of the services and managers it
//  talks to: each returns null while its counterpart does not exist.
//  Internal to this folder.
//------------------------------------------------------------------------------
#include "engine/util/zstring.h"

class HvInterfaceServices;
class HvSessionServices;
class HvShellServices;
class HvTurnServices;

namespace Managers
{
class HvInputManager;
class HvMapManager;

namespace CommandAccess
{
HvInterfaceServices* Gui();
HvSessionServices* Session();
HvShellServices* Shell();
HvTurnServices* Turns();
HvMapManager* Map();
HvInputManager* Input();
/// plays a sound through the sound services when they exist
void PlaySound(const char* name, int category);
/// the localised text of a key; the key itself while no locale server is open
zString Localized(const char* key);
} // namespace CommandAccess
} // namespace Managers
