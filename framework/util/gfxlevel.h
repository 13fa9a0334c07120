#pragma once
//------------------------------------------------------------------------------
/**
    @class Util::GfxLevel

    The level the graphics utilities attach entities to and remove them
    from: the graphics server's current level, unless one is set here (a
    tool or test that runs without an open graphics server).
*/
namespace Graphics
{
class Level;
}

namespace Util
{
class GfxLevel
{
public:
    /// the set level, else the graphics server's current one; null without either
    static Graphics::Level* Get();
    /// null returns to the graphics server's level
    static void Set(Graphics::Level* level);
};
} // namespace Util
