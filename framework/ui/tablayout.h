#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::TabLayout

    Holds tabs (its "Tab" children) and shows the page of the selected one
    only. A press on a header selects its tab and sends "UI_TAB_SEL"; the
    following release sends the header's own event from the tab layout.
    After creation the first tab is selected.
*/
#include "framework/ui/control.h"

namespace UI
{
class Tab;

class TabLayout : public Control
{
    FoundationDeclareClass(TabLayout);
public:
    TabLayout();

    /// the control's creation, then the tabs; selects the first
    void OnCreate(Element* parent) override;
    /// forgets the tabs, then the control's OnDestroy
    void OnDestroy() override;
    /// selects the tab whose header is under p
    bool OnLeftButtonDown(const vector2& p) override;
    /// the selected header's event; keeps the release from the children
    bool OnLeftButtonUp(const vector2& p) override;
    /// selects the same index in the target
    void CopyFrom(Element* target) override;

    /// shows that tab's page, presses its header and sends "UI_TAB_SEL"
    void Select(int index);
    /// -1 while no tab is selected
    int GetSelectedIndex() const { return this->selectedIndex; }
    Tab* GetTab(int index) const;
    int GetNumTabs() const { return this->tabs.Size(); }

protected:
    ~TabLayout() override;

    int selectedIndex;
    // the element tree owns the tabs
    Util::Array<Tab*> tabs;
};
} // namespace UI
FoundationRegisterClass(UI::TabLayout);
