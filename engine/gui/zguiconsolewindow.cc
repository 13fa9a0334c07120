//------------------------------------------------------------------------------
//  zguiconsolewindow.cc
//------------------------------------------------------------------------------
#include "engine/gui/zguiconsolewindow.h"

#include "engine/gui/zguicmdentry.h"
#include "engine/gui/zguiformlayout.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zkernelserver.h"
#include "foundation/core/debug.h"

// Puts a single command entry into the window's form and lets it fill the client area. OnShow
// relies on the base class for the form, and OnHide releases the entry before the base class hides
// the window.
zImplementClass("zguiconsolewindow", zGuiConsoleWindow, "zguiclientwindow", nullptr)

//------------------------------------------------------------------------------
void
zGuiConsoleWindow::OnShow()
{
    zGuiClientWindow::OnShow();
    this->SetTitle("Shell");

    zKernelServer* ks = zKernelServer::Instance();
    zGuiFormLayout* layout = this->refFormLayout.get();
    // New creates the entry below the form, because the form is the current directory at that
    // moment.
    ks->PushCwd(layout);
    zGuiCmdEntry* cmdEntry = (zGuiCmdEntry*)ks->New("zguicmdentry", "CmdEntry");
    z_assert_as(cmdEntry, "cmdEntry");
    layout->AttachForm(cmdEntry, zGuiFormLayout::Left, 0.0f);
    layout->AttachForm(cmdEntry, zGuiFormLayout::Right, 0.0f);
    layout->AttachForm(cmdEntry, zGuiFormLayout::Top, 0.0f);
    // A small gap is left at the bottom only.
    layout->AttachForm(cmdEntry, zGuiFormLayout::Bottom, 0.005f);
    this->refCmdEntry = cmdEntry;
    // the entry starts at the kernel's current object, not inside the window
    ks->PopCwd();
    layout->OnShow();
    // Places the new entry within the window's present rectangle.
    this->UpdateLayout(this->rect);
}

void
zGuiConsoleWindow::OnHide()
{
    // Hiding a window that has no entry is allowed.
    if (this->refCmdEntry.isvalid())
    {
        this->refCmdEntry->Release();
    }
    zGuiClientWindow::OnHide();
}
