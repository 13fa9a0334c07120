//------------------------------------------------------------------------------
//  zguigraphicsbrowserwindow.cc
//------------------------------------------------------------------------------
#include "engine/gui/zguigraphicsbrowserwindow.h"
#include "engine/gui/zguibutton.h"
#include "engine/gui/zguicategorybrowser.h"
#include "engine/gui/zguievent.h"
#include "engine/gui/zguiformlayout.h"
#include "engine/gui/zguiserver.h"
#include "engine/gui/zguiskin.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/kernel/ztimeserver.h"
#include "engine/tools/zambiencebubblehandler.h"
#include "engine/tools/znodelist.h"
#include "engine/gui/zguibrowserparts.h"

// Builds a window with a category browser and three buttons, and turns their events into changes
// of the node list's scene. OnShow creates the widgets inside the window's form layout and keeps
// references to them; OnEvent compares an event's widget with those references to find the action.
// Loading and appending both take the path selected in the browser and end by resetting the time.
// The widgets exist only from OnShow on, so the event code checks the browser reference before it
// uses it.
zImplementClass("zguigraphicsbrowserwindow", zGuiGraphicsBrowserWindow, "zguiclientwindow", nullptr)

using namespace zGuiBrowserParts;


//------------------------------------------------------------------------------
zGuiGraphicsBrowserWindow::zGuiGraphicsBrowserWindow()
{
}

zGuiGraphicsBrowserWindow::~zGuiGraphicsBrowserWindow()
{
}

//------------------------------------------------------------------------------
void
zGuiGraphicsBrowserWindow::OnShow()
{
    zGuiServer* gui = zGuiServer::Instance();
    z_assert_as(gui->GetSkin(), "skin");
    zGuiClientWindow::OnShow();
    this->SetTitle("Graphics Object Browser");
    zKernelServer* ks = zKernelServer::Instance();
    zGuiFormLayout* form = this->refFormLayout.get();
    // The form is made the current directory so that the widgets created by bare name below become
    // its children. PopCwd has to follow once they are made, or later objects would be created in
    // the wrong place.
    ks->PushCwd(form);
    const vector2 size = gui->ComputeScreenSpaceBrushSize("button_n");

    zGuiTextButton* load = NewButton("LoadButton", "Load", "loadButton", size);
    // Load is placed by Form records alone, so its position is settled before any Widget record is
    // worked out; the other buttons and the browser's lower edge hang on it.
    form->AttachForm(load, zGuiFormLayout::Right, Border);
    form->AttachForm(load, zGuiFormLayout::Bottom, Border);
    this->refLoadButton = load;
    zGuiTextButton* append = NewButton("addButton", "Append", "addButton", size);
    form->AttachWidget(append, zGuiFormLayout::Right, load, Border);
    form->AttachForm(append, zGuiFormLayout::Bottom, Border);
    this->refAppendButton = append;
    zGuiTextButton* time = NewButton("TimeButton", "Reset Time", "timeButton", size);
    // The row grows from right to left, and this record must come after the one tying Append to
    // Load. With a Border of 0.01 and buttons held at a width of 0.1, on a form 1.0 wide, Load
    // spans 0.89 to 0.99, Append 0.78 to 0.88 and this button 0.67 to 0.77.
    form->AttachWidget(time, zGuiFormLayout::Right, append, Border);
    form->AttachForm(time, zGuiFormLayout::Bottom, Border);
    this->refTimeButton = time;
    zGuiCategoryBrowser* cat = NewCatBrowser();
    form->AttachForm(cat, zGuiFormLayout::Top, Border);
    form->AttachForm(cat, zGuiFormLayout::Left, Border);
    form->AttachForm(cat, zGuiFormLayout::Right, Border);
    form->AttachWidget(cat, zGuiFormLayout::Bottom, load, Border);
    form->AttachWidget(cat, zGuiFormLayout::Bottom, append, Border);
    this->refCatBrowser = cat;

    form->OnShow();
    ks->PopCwd();
    // Attaching only records the wishes, so the layout is worked out once here with the rectangle
    // the window already has.
    this->UpdateLayout(this->rect);
}

//------------------------------------------------------------------------------
void
zGuiGraphicsBrowserWindow::OnHide()
{
    ReleaseRef(this->refLoadButton);
    ReleaseRef(this->refTimeButton);
    ReleaseRef(this->refCatBrowser);
    zGuiClientWindow::OnHide();
}

//------------------------------------------------------------------------------
void
zGuiGraphicsBrowserWindow::OnEvent(const zGuiEvent& event)
{
    zGuiWidget* w = event.GetWidget();
    // An event without a widget skips the actions and goes to the base class only. As w is not
    // null, it can't match a button reference that is empty.
    if (w && this->refCatBrowser.isvalid())
    {
        if ((zGuiEvent::ButtonUp == event.GetType()) && (w == this->refLoadButton.get_unsafe()))
        {
            zString path = this->refCatBrowser->GetSelectedPath();
            // An empty path means there is nothing to load; the check is needed because LoadObject
            // asserts on one.
            if (!path.IsEmpty())
            {
                this->LoadObject(path);
            }
        }
        else if ((zGuiEvent::ButtonUp == event.GetType()) && (w == this->refAppendButton.get_unsafe()))
        {
            zString path = this->refCatBrowser->GetSelectedPath();
            if (!path.IsEmpty())
            {
                this->AppendObject(path);
            }
        }
        else if ((zGuiEvent::ButtonUp == event.GetType()) && (w == this->refTimeButton.get_unsafe()))
        {
            ResetTime();
        }
        else if ((zGuiEvent::SelectionDblClicked == event.GetType()) && (w == this->refCatBrowser.get()))
        {
            zString path = this->refCatBrowser->GetSelectedPath();
            if (!path.IsEmpty())
            {
                this->LoadObject(path);
            }
        }
    }
    // The base class gets every event, including those acted on above.
    zGuiClientWindow::OnEvent(event);
}

//------------------------------------------------------------------------------
void
zGuiGraphicsBrowserWindow::LoadObject(const zString& objPath)
{
    z_assert_as(!objPath.IsEmpty(), "!objPath.IsEmpty()");
    zNodeList* list = NodeList();
    if (!list)
    {
        return;
    }
    // Clearing comes first and the default entry second, so the new object joins a list that holds
    // just that entry. The old scene is given up before the load starts, whatever becomes of the
    // load.
    list->Clear();
    list->CreateDefaultEntry();
    list->LoadObject(objPath);
    ResetTime();
    // The bubble is applied last, when the list is filled again. AppendObject does without this
    // step because it doesn't clear the list.
    zAmbienceBubbleHandler::Instance()->ApplyCurrentBubble();
}

//------------------------------------------------------------------------------
void
zGuiGraphicsBrowserWindow::AppendObject(const zString& objPath)
{
    z_assert_as(!objPath.IsEmpty(), "!objPath.IsEmpty()");
    zNodeList* list = NodeList();
    if (!list)
    {
        return;
    }
    // The existing entries stay, but the time restarts for them too, as ResetTime acts on the
    // shared time and not on the new object.
    list->LoadObject(objPath);
    ResetTime();
}
