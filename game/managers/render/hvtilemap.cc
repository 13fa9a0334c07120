//------------------------------------------------------------------------------
//  hvtilemap.cc
//------------------------------------------------------------------------------
#include "game/managers/render/hvtilemap.h"

// Holds the one pointer to the live map: the constructor sets it, the destructor clears it, and
// Instance and HasInstance read it.
HvTileMap* HvTileMap::Singleton = 0;

//------------------------------------------------------------------------------
HvTileMap::HvTileMap()
{
    z_assert(0 == Singleton);
    // Set before the derived map's constructor runs, so virtual calls through Instance do not
    // reach the derived class yet.
    Singleton = this;
}

//------------------------------------------------------------------------------
HvTileMap::~HvTileMap()
{
    z_assert(this == Singleton);
    Singleton = 0;
}

//------------------------------------------------------------------------------
HvTileMap*
HvTileMap::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

//------------------------------------------------------------------------------
bool
HvTileMap::HasInstance()
{
    return 0 != Singleton;
}
