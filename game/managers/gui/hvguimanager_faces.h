#pragma once
//------------------------------------------------------------------------------
/**
    The GUI manager's look-up of a window's face, for its own sources.
*/
#include "game/managers/gui/hvguimanager.h"
#include "game/ui/hvwindow.h"
#include "game/ui/hvwindowfaces.h"

template <class FACE>
FACE*
Managers::HvGuiManager::Face(int slot) const
{
    return dynamic_cast<FACE*>(this->GetSlot(slot));
}
