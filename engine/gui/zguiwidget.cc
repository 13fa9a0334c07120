//------------------------------------------------------------------------------
//  zguiwidget.cc
//------------------------------------------------------------------------------
#include "engine/gui/zguiwidget.h"

#include "engine/kernel/zkernelserver.h"

//------------------------------------------------------------------------------
void
zGuiWindow::BringToFront(zGuiWindow* window)
{
    if (window && window->GetParent() == this)
    {
        window->Remove();
        this->AddTail(window);
    }
}

zGuiWindow*
zGuiWindow::GetTopMostWindow()
{
    zClass* windowClass = zKernelServer::Instance()->FindClass("zguiwindow");
    for (zRoot* child = this->GetTail(); child; child = child->GetPred())
    {
        if (windowClass && child->IsA(windowClass) && static_cast<zGuiWidget*>(child)->IsShown())
        {
            return static_cast<zGuiWindow*>(child);
        }
    }
    return 0;
}
