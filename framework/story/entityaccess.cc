//------------------------------------------------------------------------------
//  entityaccess.cc
//------------------------------------------------------------------------------
#include "framework/story/entityaccess.h"

namespace Story
{
EntityAccess* EntityAccess::Current = 0;

EntityAccess::~EntityAccess()
{
    if (Current == this)
    {
        Current = 0;
    }
}

void
EntityAccess::Set(EntityAccess* access)
{
    Current = access;
}

EntityAccess*
EntityAccess::Get()
{
    z_assert2(0 != Current, "no entity access installed for the story");
    return Current;
}
} // namespace Story
