#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::HvMessageBox

    The modal message box ("gui/messagebox"): a text with one "Ok" button
    ("OkSimple") or "Ok" and "Cancel" ("OkDouble", "CancelDouble"). The
    answer goes into the GUI manager (1 Ok, 2 Cancel), which unlocks the
    camera; the box then closes. Opening an open box opens it anew.
*/
#include "game/ui/hvwindow.h"
#include "game/ui/hvwindowfaces.h"

namespace UI
{
class HvMessageBox : public HvMoveableWindow, public HvMessageBoxFace
{
    FoundationDeclareClass(HvMessageBox);
public:
    HvMessageBox();
    void Open() override;
    bool HandleEvent(Event* e) override;
    void SetText(const zString& text, bool withCancel) override;

protected:
    ~HvMessageBox() override;
};
} // namespace UI
HvRegisterWindowClass(UI::HvMessageBox, "UI::HvMessageBox");
