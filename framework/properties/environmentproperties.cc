//------------------------------------------------------------------------------
//  environmentproperties.cc
//------------------------------------------------------------------------------
#include "framework/properties/environmentproperties.h"

namespace Properties
{
FoundationImplementClass(Properties::EnvironmentGraphicsProperty, Game::Property);
FoundationImplementClass(Properties::EnvironmentCollideProperty, Game::Property);
} // namespace Properties
