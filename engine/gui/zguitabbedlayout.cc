//------------------------------------------------------------------------------
//  zguitabbedlayout.cc
//------------------------------------------------------------------------------
#include "engine/gui/zguitabbedlayout.h"

#include "engine/gui/zguicheckbutton.h"
#include "engine/gui/zguievent.h"
#include "engine/gui/zguiserver.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zkernelserver.h"
#include "foundation/core/debug.h"

// Builds, lays out and switches a set of tabs, each a check button paired with a page layout.
// SetNumTabs creates the pairs and has to run before the first show, because OnShow asserts at
// least one tab. OnShow attaches the widgets and registers for events; OnEvent then turns an
// action from a tab button into a new activeTab, and UpdateTabStates brings buttons and pages in
// line with that index. OnHide drops the registration and the attachments, so that a visible
// layout can be rebuilt by a hide and a new show.
zImplementClass("zguitabbedlayout", zGuiTabbedLayout, "zguiformlayout", nullptr)

//------------------------------------------------------------------------------
zGuiTabbedLayout::zGuiTabbedLayout() :
    activeTab(0)
{
}

zGuiTabbedLayout::~zGuiTabbedLayout() = default;

//------------------------------------------------------------------------------
void
zGuiTabbedLayout::ClearTabs()
{
    // The array keeps its size and its emptied slots here; SetNumTabs resizes it afterwards.
    for (Tab& tab : this->tabs)
    {
        if (tab.refTabButton.isvalid())
        {
            tab.refTabButton->Release();
            // Nothing resets the reference in this method, so Release itself has to leave it
            // invalid.
            z_assert_as(!tab.refTabButton.isvalid(), "!tab.refTabButton.isvalid()");
        }
        if (tab.refChildLayout.isvalid())
        {
            tab.refChildLayout->Release();
            z_assert_as(!tab.refChildLayout.isvalid(), "!tab.refChildLayout.isvalid()");
        }
    }
}

/**
    A shown layout is taken down first, so no attachment is left pointing
    at a released widget, and shown again with the new tabs.
*/
void
zGuiTabbedLayout::SetNumTabs(int numTabs)
{
    // Zero is refused because the clamp of activeTab further down would then give -1.
    z_assert_as(numTabs > 0, "numTabs > 0");
    // Read before OnHide, which may change the flag.
    const bool wasShown = this->shown;
    if (wasShown)
    {
        this->OnHide();
    }
    // The old widgets go first because the new ones take the same names, starting at TabButton0
    // and ChildForm0.
    this->ClearTabs();
    zKernelServer* ks = zKernelServer::Instance();
    // With this layout as current directory, New creates the widgets as its children under their
    // short names. PopCwd must follow on the way out.
    ks->PushCwd(this);
    this->tabs.SetSize(numTabs);
    for (int i = 0; i < numTabs; i++)
    {
        zString name;
        name.Format("TabButton%d", i);
        this->tabs[i].refTabButton = (zGuiCheckButton*)ks->New("zguicheckbutton", name.Get());
        name.Format("ChildForm%d", i);
        this->tabs[i].refChildLayout = (zGuiFormLayout*)ks->New("zguiformlayout", name.Get());
    }
    ks->PopCwd();
    // With tab 3 active and a new count of 2, activeTab becomes 1, the last valid index.
    if (this->activeTab >= numTabs)
    {
        this->activeTab = numTabs - 1;
    }
    if (wasShown)
    {
        this->OnShow();
    }
}

// The index goes straight into the array and has to lie between 0 and GetNumTabs() - 1.
zGuiCheckButton*
zGuiTabbedLayout::GetTabButtonAt(int index) const
{
    return this->tabs[index].refTabButton.get();
}

zGuiFormLayout*
zGuiTabbedLayout::GetChildLayoutAt(int index) const
{
    return this->tabs[index].refChildLayout.get();
}

/**
    While hidden only the flags change: the next show shows the page.
*/
void
zGuiTabbedLayout::SetActiveTab(int index)
{
    this->activeTab = index;
    if (!this->shown)
    {
        for (int i = 0; i < this->GetNumTabs(); i++)
        {
            this->tabs[i].refTabButton->SetState(i == index);
            this->tabs[i].refChildLayout->SetShown(i == index);
        }
        z_assert_as(index >= 0 && index < this->GetNumTabs(), "this->elements && (index < this->size)");
        return;
    }
    this->UpdateTabStates();
    this->UpdateLayout(this->rect);
}

//------------------------------------------------------------------------------
void
zGuiTabbedLayout::OnShow()
{
    const int num = this->GetNumTabs();
    z_assert_as(num > 0, "this->GetNumTabs() > 0");
    zGuiWidget::OnShow();

    zGuiServer* gui = zGuiServer::Instance();
    const vector2 s = gui->ComputeScreenSpaceBrushSize("tabbutton_n");
    // A page is at least as wide as the whole button row: four buttons 0.1 wide and 0.03 high give
    // a minimum of 0.4 by 0.03.
    const vector2 pageMin((float)num * s.x, s.y);
    zGuiCheckButton* previous = 0;
    for (Tab& tab : this->tabs)
    {
        zGuiCheckButton* button = tab.refTabButton.get();
        button->SetDefaultBrush("tabbutton_n");
        button->SetHighlightBrush("tabbutton_h");
        button->SetPressedBrush("tabbutton_p");
        button->SetMinSize(s);
        button->SetMaxSize(s);
        this->AttachForm(button, Top, 0.0f);
        if (previous)
        {
            // Each later button hangs on the one before it, which forms the row; only the first is
            // tied to the form's left edge.
            this->AttachWidget(button, Left, previous, 0.0f);
        }
        else
        {
            this->AttachForm(button, Left, 0.0f);
        }
        previous = button;

        zGuiFormLayout* page = tab.refChildLayout.get();
        page->SetMinSize(pageMin);
        // All pages get the same area below the buttons, so no more than one may be shown at a
        // time.
        this->AttachForm(page, Left, 0.0f);
        this->AttachForm(page, Right, 0.0f);
        this->AttachForm(page, Bottom, 0.0f);
        this->AttachWidget(page, Top, button, 0.0f);
    }
    // Runs after the loop because it lays out the form, which needs the attachments made above.
    this->UpdateTabStates();
    gui->RegisterEventListener(this);
    this->UpdateLayout(this->rect);
}

void
zGuiTabbedLayout::OnHide()
{
    zGuiServer::Instance()->UnregisterEventListener(this);
    // OnShow attaches everything anew, so the old attachments must not remain.
    this->ClearAttachments();
    zGuiWidget::OnHide();
}

/**
    A page already hidden is not hidden again, so the widgets on it see
    one hide per show.
*/
void
zGuiTabbedLayout::UpdateTabStates()
{
    for (Tab& tab : this->tabs)
    {
        tab.refTabButton->SetState(false);
        zGuiFormLayout* page = tab.refChildLayout.get();
        if (page->IsShown())
        {
            page->OnHide();
            page->SetShown(false);
        }
    }
    // The loop has hidden the active page as well if it was shown, so a call with an unchanged
    // activeTab hides that page and shows it again.
    Tab& active = this->tabs[this->activeTab];
    active.refTabButton->SetState(true);
    active.refChildLayout->OnShow();
    active.refChildLayout->SetShown(true);
    this->UpdateLayout(this->rect);
}

void
zGuiTabbedLayout::OnEvent(const zGuiEvent& event)
{
    if (zGuiEvent::Action == event.GetType())
    {
        zGuiWidget* w = event.GetWidget();
        const int num = this->GetNumTabs();
        for (int i = 0; w && i < num; i++)
        {
            // compared as widgets: the sender may be any kind of widget
            if (static_cast<zGuiWidget*>(this->tabs[i].refTabButton.get_unsafe()) == w)
            {
                this->activeTab = i;
                this->UpdateTabStates();
                this->UpdateLayout(this->rect);
                this->UpdateTabStates();
            }
        }
    }
    // The base class gets the event even when a tab button has used it.
    zGuiWidget::OnEvent(event);
}
