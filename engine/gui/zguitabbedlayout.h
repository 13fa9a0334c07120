#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuiTabbedLayout

    A form layout with a row of tab buttons along its top and, below
    them, the page of the active tab (kernel class "zguitabbedlayout",
    under "zguiformlayout"). Each tab is a check button "TabButton<i>"
    and a form layout "ChildForm<i>" that the owner fills; both are
    children of the layout. A click on a tab shows its page and hides the
    others, and exactly the active tab's button stays checked.

    SetNumTabs keeps the active tab inside the new count; called while
    shown it takes the old pages down and lays the new ones out.
*/
#include "engine/gui/zguiformlayout.h"
#include "foundation/util/fixedarray.h"

class zGuiCheckButton;

class zGuiTabbedLayout : public zGuiFormLayout
{
public:
    struct Tab
    {
        zRef<zGuiCheckButton> refTabButton;
        zRef<zGuiFormLayout> refChildLayout;
    };

    zGuiTabbedLayout();

    void OnShow() override;
    void OnHide() override;
    void OnEvent(const zGuiEvent& event) override;
    /// replaces the tabs by numTabs new ones (at least 1)
    virtual void SetNumTabs(int numTabs);

    int GetNumTabs() const { return this->tabs.Size(); }
    void SetActiveTab(int index);
    int GetActiveTab() const { return this->activeTab; }
    zGuiCheckButton* GetTabButtonAt(int index) const;
    zGuiFormLayout* GetChildLayoutAt(int index) const;

protected:
    ~zGuiTabbedLayout() override;

private:
    /// releases every tab's button and page
    void ClearTabs();
    /// only the active tab checked and its page shown
    void UpdateTabStates();

    Util::FixedArray<Tab> tabs;
    int activeTab;
};
