#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::HvOverhead

    The window that holds the overhead labels (damage numbers) of the
    units: its layout "gui/overheadtext" carries one hidden template label,
    "OverheadTextLabel", of which every CreateLabel makes a copy on the
    canvas. Never takes the mouse.
*/
#include "game/ui/hvwindow.h"
#include "game/ui/hvwindowfaces.h"

namespace UI
{
class HvOverhead : public HvWindow, public HvOverheadFace
{
    FoundationDeclareClass(HvOverhead);
public:
    HvOverhead();
    /// the base's Open; the template hidden
    void Open() override;
    /// a copy of the template on the canvas, or null without one
    Element* CreateLabel() override;

protected:
    ~HvOverhead() override;
};
} // namespace UI
HvRegisterWindowClass(UI::HvOverhead, "UI::HvOverhead");
