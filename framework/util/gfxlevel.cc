//------------------------------------------------------------------------------
//  gfxlevel.cc
//------------------------------------------------------------------------------
#include "framework/util/gfxlevel.h"
#include "framework/graphics/level.h"
#include "framework/graphics/server.h"

namespace Util
{
namespace
{
// A bare pointer that holds no reference, so a level set here must be cleared with Set(0) before
// it is destroyed.
Graphics::Level* levelOverride = 0;
}

//------------------------------------------------------------------------------
Graphics::Level*
GfxLevel::Get()
{
    if (levelOverride)
    {
        return levelOverride;
    }
    // HasInstance is asked first, so Instance is not called without a server; callers then get
    // null.
    return Graphics::Server::HasInstance() ? Graphics::Server::Instance()->GetLevel() : 0;
}

//------------------------------------------------------------------------------
void
GfxLevel::Set(Graphics::Level* level)
{
    levelOverride = level;
}
} // namespace Util
