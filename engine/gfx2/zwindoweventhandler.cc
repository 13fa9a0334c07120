//------------------------------------------------------------------------------
//  zwindoweventhandler.cc
//------------------------------------------------------------------------------
#include "engine/gfx2/zwindoweventhandler.h"

// Keeps one flag that attaching sets and removing clears, each asserting the opposite state first,
// so the two calls must alternate and destruction needs the flag clear.
zWindowEventHandler::~zWindowEventHandler()
{
    z_assert(!this->isRegistered);
}

void
zWindowEventHandler::OnAttach()
{
    z_assert(!this->isRegistered);
    this->isRegistered = true;
}

void
zWindowEventHandler::OnRemove()
{
    z_assert(this->isRegistered);
    this->isRegistered = false;
}

void
zWindowEventHandler::OnEvent(const zWindowEvent& event)
{
}
