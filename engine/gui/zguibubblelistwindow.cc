//------------------------------------------------------------------------------
//  zguibubblelistwindow.cc
//------------------------------------------------------------------------------
#include "engine/gui/zguibubblelistwindow.h"
#include "engine/gui/zguidirlister.h"
#include "engine/gui/zguievent.h"
#include "engine/gui/zguiformlayout.h"
#include "engine/gui/zguiscenecontrolwindow.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/tools/zambiencebubblehandler.h"

// Lists the XML files of one project directory and makes the selected one the current ambience
// bubble. OnShow builds a new lister inside the window's form layout, and OnHide releases it. In
// between, OnEvent picks out the lister's selection changes, loads the file through the bubble
// handler and then lets the scene control window, if one was set, refresh itself.
zImplementClass("zguibubblelistwindow", zGuiBubbleListWindow, "zguiclientwindow", nullptr)

//------------------------------------------------------------------------------
zGuiBubbleListWindow::zGuiBubbleListWindow()
{
}

//------------------------------------------------------------------------------
zGuiBubbleListWindow::~zGuiBubbleListWindow()
{
}

//------------------------------------------------------------------------------
void
zGuiBubbleListWindow::SetSceneControl(zGuiSceneControlWindow* w)
{
    // OnHide drops this reference, so a window that is shown again needs this call again before it
    // can refresh the scene control.
    this->refSceneControl = w;
}

//------------------------------------------------------------------------------
void
zGuiBubbleListWindow::OnShow()
{
    zGuiClientWindow::OnShow();
    zKernelServer* ks = zKernelServer::Instance();
    zGuiFormLayout* form = this->refFormLayout.get();
    // The lister is created while the form is the current directory, which makes it the form's
    // child; the PopCwd below has to balance this push.
    ks->PushCwd(form);
    zGuiDirLister* lister = (zGuiDirLister*)ks->New("zguidirlister", "BubbleLister");
    z_assert_as(lister, "fileLister");
    lister->SetDefaultBrush("list_background");
    lister->SetHighlightBrush("list_selection");
    lister->SetFont("GuiSmall");
    lister->SetIgnoreSubDirs(true);
    lister->SetIgnoreFiles(false);
    lister->SetPattern("*.xml");
    lister->SetDirectory("proj:work/");
    lister->SetSelectionEnabled(true);
    lister->SetKeyboardLookup(true);
    // The current bubble is marked by position, not by name, so this relies on the handler
    // counting bubbles in the order of the lister's rows.
    lister->SetSelectionIndex(zAmbienceBubbleHandler::Instance()->GetCurrentBubbleIndex());
    form->AttachForm(lister, zGuiFormLayout::Top, 0.005f);
    form->AttachForm(lister, zGuiFormLayout::Left, 0.005f);
    form->AttachForm(lister, zGuiFormLayout::Right, 0.005f);
    form->AttachForm(lister, zGuiFormLayout::Bottom, 0.005f);
    lister->OnShow();
    this->refBubbleLister = lister;
    ks->PopCwd();
    this->SetTitle("Ambience Bubbles");
    this->SetRect(zGuiRect(0.0f, 0.0f, 0.3f, 0.4f));
    this->UpdateLayout(this->rect);
}

//------------------------------------------------------------------------------
void
zGuiBubbleListWindow::OnHide()
{
    if (this->refBubbleLister.isvalid())
    {
        this->refBubbleLister->Release();
    }
    // The scene control window is not created here, so only the reference goes; the lister is, and
    // gets a Release.
    this->refSceneControl.invalidate();
    zGuiClientWindow::OnHide();
}

//------------------------------------------------------------------------------
void
zGuiBubbleListWindow::LoadSelectedBubble()
{
    z_assert_as(this->refBubbleLister.isvalid(), "this->refBubbleLister.isvalid()");
    const char* line = this->refBubbleLister->GetSelection();
    // no line selected: nothing to load
    if (0 == line)
    {
        return;
    }
    // The prefix must stay equal to the directory given to the lister in OnShow: a selected
    // "a.xml" becomes "proj:work/a.xml".
    zString path("proj:work/");
    path = path + line;
    zAmbienceBubbleHandler* handler = zAmbienceBubbleHandler::Instance();
    // a file added after the bubbles were collected is refused by the handler
    if (handler->SetCurrentBubble(path))
    {
        zAmbienceBubble bubble;
        bubble.Load(handler->GetCurrentBubblePath());
    }
}

//------------------------------------------------------------------------------
void
zGuiBubbleListWindow::OnEvent(const zGuiEvent& event)
{
    if ((zGuiEvent::SelectionChanged == event.GetType()) && this->refBubbleLister.isvalid() &&
        (event.GetWidget() == this->refBubbleLister.get()))
    {
        this->LoadSelectedBubble();
        // Runs even if no bubble was loaded, because LoadSelectedBubble returns no result.
        if (this->refSceneControl.isvalid())
        {
            this->refSceneControl->RefreshFromBubble();
        }
    }
    zGuiClientWindow::OnEvent(event);
}
