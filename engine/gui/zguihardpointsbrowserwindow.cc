//------------------------------------------------------------------------------
//  zguihardpointsbrowserwindow.cc
//------------------------------------------------------------------------------
#include "engine/gui/zguihardpointsbrowserwindow.h"
#include "engine/gui/zguibrowserparts.h"
#include "engine/gui/zguibutton.h"
#include "engine/gui/zguicategorybrowser.h"
#include "engine/gui/zguievent.h"
#include "engine/gui/zguiformlayout.h"
#include "engine/gui/zguihardpointslister.h"
#include "engine/gui/zguiserver.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/tools/znodelist.h"

// Pairs a list of character joints with a category browser, so that a chosen object can be put on
// a chosen joint. OnShow builds both lists and the buttons inside the window's form layout.
// OnEvent asks the lister for the joint and the browser for the path, and calls AttachObject only
// when it has both. The joint index has a meaning only together with its animator, so the two
// travel as a pair from the lister to the node list.
zImplementClass("zguihardpointsbrowserwindow", zGuiHardpointsBrowserWindow, "zguiclientwindow", nullptr)

using namespace zGuiBrowserParts;

//------------------------------------------------------------------------------
zGuiHardpointsBrowserWindow::zGuiHardpointsBrowserWindow()
{
}

zGuiHardpointsBrowserWindow::~zGuiHardpointsBrowserWindow()
{
}

//------------------------------------------------------------------------------
void
zGuiHardpointsBrowserWindow::OnShow()
{
    zGuiServer* gui = zGuiServer::Instance();
    z_assert_as(gui->GetSkin(), "skin");
    zGuiClientWindow::OnShow();
    this->SetTitle("Attach Object to Hardpoint - Browser");
    zKernelServer* ks = zKernelServer::Instance();
    zGuiFormLayout* form = this->refFormLayout.get();
    // New places objects by bare name in the current directory, so the form must be pushed before
    // the first widget is made and popped after the last.
    ks->PushCwd(form);
    const vector2 size = gui->ComputeScreenSpaceBrushSize("button_n");

    zGuiTextButton* attach = NewButton("addButton", "Attach", "addButton", size);
    form->AttachForm(attach, zGuiFormLayout::Right, Border);
    form->AttachForm(attach, zGuiFormLayout::Bottom, Border);
    this->refAttachButton = attach;
    zGuiTextButton* time = NewButton("TimeButton", "Reset Time", "timeButton", size);
    form->AttachWidget(time, zGuiFormLayout::Right, attach, Border);
    form->AttachForm(time, zGuiFormLayout::Bottom, Border);
    this->refTimeButton = time;
    zGuiCategoryBrowser* cat = NewCatBrowser();
    form->AttachForm(cat, zGuiFormLayout::Top, Border);
    // A Form offset is a distance in the form's own units, not a fraction of its width. This one
    // leaves the strip on the left in which the lister goes.
    form->AttachForm(cat, zGuiFormLayout::Left, 0.15f);
    form->AttachForm(cat, zGuiFormLayout::Right, Border);
    form->AttachWidget(cat, zGuiFormLayout::Bottom, attach, Border);
    this->refCatBrowser = cat;
    zGuiHardpointsLister* lister = (zGuiHardpointsLister*)ks->New("zguihardpointslister", "HardpointsLister");
    z_assert_as(lister, "hardpointsLister");
    lister->SetDefaultBrush("list_background");
    lister->SetHighlightBrush("list_selection");
    lister->SetFont("GuiSmall");
    lister->SetSelectionEnabled(true);
    lister->SetKeyboardLookup(true);
    form->AttachForm(lister, zGuiFormLayout::Top, Border);
    form->AttachForm(lister, zGuiFormLayout::Left, Border);
    // The lister fills the strip up to the browser: with a Border of 0.01 it runs from 0.01 to
    // 0.14. The browser's left edge comes from a Form record, so it is already set when this
    // Widget record reads it.
    form->AttachWidget(lister, zGuiFormLayout::Right, cat, Border);
    form->AttachWidget(lister, zGuiFormLayout::Bottom, attach, Border);
    // Showing the lister fills it from the node list as it is at this moment, so characters should
    // be loaded before the window is opened.
    lister->OnShow();
    this->refHardpointsLister = lister;

    form->OnShow();
    ks->PopCwd();
    // The records made above take effect here, for the rectangle the window already has.
    this->UpdateLayout(this->rect);
}

//------------------------------------------------------------------------------
void
zGuiHardpointsBrowserWindow::OnHide()
{
    ReleaseRef(this->refTimeButton);
    ReleaseRef(this->refCatBrowser);
    ReleaseRef(this->refHardpointsLister);
    z_assert_as(!this->refHardpointsLister.isvalid(), "!this->refHardpointsLister.isvalid()");
    zGuiClientWindow::OnHide();
}

//------------------------------------------------------------------------------
void
zGuiHardpointsBrowserWindow::OnEvent(const zGuiEvent& event)
{
    zSkinAnimator* animator = 0;
    int jointIndex = -1;
    // The validity test comes first, so a missing lister is never asked and simply counts as no
    // joint. If hasJoint is false, animator stays 0 and jointIndex stays -1, and neither may be
    // used.
    bool hasJoint = this->refHardpointsLister.isvalid() &&
                    this->refHardpointsLister->GetSelectedJoint(animator, jointIndex);
    zGuiWidget* w = event.GetWidget();
    if (w && this->refCatBrowser.isvalid())
    {
        // Both ways of attaching end in the same branch, so the button and the double click can't
        // drift apart in what they check.
        bool attach = ((zGuiEvent::ButtonUp == event.GetType()) && (w == this->refAttachButton.get_unsafe())) ||
                      ((zGuiEvent::SelectionDblClicked == event.GetType()) && (w == this->refCatBrowser.get()));
        if (attach)
        {
            zString path = this->refCatBrowser->GetSelectedPath();
            // With no path or no joint chosen the request is dropped silently; the path check also
            // keeps the assertion in AttachObject from firing.
            if (!path.IsEmpty() && hasJoint)
            {
                this->AttachObject(path, jointIndex, animator);
            }
        }
        else if ((zGuiEvent::ButtonUp == event.GetType()) && (w == this->refTimeButton.get_unsafe()))
        {
            ResetTime();
        }
    }
    // The base class sees the event in any case, also after an attach or a time reset.
    zGuiClientWindow::OnEvent(event);
}

//------------------------------------------------------------------------------
void
zGuiHardpointsBrowserWindow::AttachObject(const zString& objPath, int jointIndex, zSkinAnimator* animator)
{
    z_assert_as(!objPath.IsEmpty(), "!objPath.IsEmpty()");
    zNodeList* list = NodeList();
    if (!list)
    {
        return;
    }
    // Nothing is cleared here: the character that owns the joint is part of the scene and has to
    // stay in it.
    list->LoadObjectAtJoint(objPath, jointIndex, animator);
    ResetTime();
}
