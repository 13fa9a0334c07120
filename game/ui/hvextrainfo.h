#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::HvExtraInfo

    The modal, tabbed description of a unit, a building or a terrain tile
    ("gui/extrainfo", current screen 25). Five tabs come with each content;
    a tab whose text is empty is hidden, the others get icons by the kind
    bits (unit "u_info", "u_stat"; terrain "t_info", "t_stat"; building
    "b_info", "b_stat"; production "prod") in tab order. A tab shows a text
    page, up to seven attribute lines, or on the fifth tab the building's
    production (at most eleven units with picture and price). The first
    used tab is selected; "close" closes and unlocks the camera. One
    instance; registered as "UI::HvExtraInfo".
*/
#include "foundation/core/ptr.h"
#include "game/ui/hvwindow.h"
#include "game/ui/hvwindowfaces.h"

namespace UI
{
class Element;
class TabLayout;
class TextLabel;

class HvExtraInfo : public HvMoveableWindow, public HvExtraInfoFace
{
    FoundationDeclareClass(HvExtraInfo);
public:
    enum
    {
        NumTabs = 5,
        NumAttributeLines = 7,
        NumProductionPlaces = 11,
    };

    HvExtraInfo();
    static HvExtraInfo* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// nothing when open; else opens modal and centred
    void Open() override;
    void Close() override;
    /// "close", and "tab0" .. "tab4"
    bool HandleEvent(Event* e) override;

    /// kind bits of the content; they choose the tab icons
    enum Kind
    {
        UnitKind = 1,
        TerrainKind = 2,
        BuildingKind = 4,
        ProductionKind = 8,
    };

    /// five pages (missing ones count as empty) and the kind bits
    void SetContent(const Util::Array<HvInfoPage>& pages, int kinds) override;
    /// shows tab i's header and page; an index off the tabs does nothing
    void ShowTab(int i);

    int GetKinds() const { return this->kinds; }
    int GetEmptyTabs() const { return this->emptyTabs; }
    const Util::Array<HvInfoPage>& GetTabs() const { return this->tabs; }
    /// the tab shown last; -1 before any
    int GetShownTab() const { return this->shownTab; }
    TabLayout* GetTabLayout() const;
    Element* GetIconsInfo1() const { return this->iconsInfo1.get_unsafe(); }
    Element* GetIconsInfo2() const { return this->iconsInfo2.get_unsafe(); }
    TextLabel* GetInfoText() const { return this->infoText.get_unsafe(); }
    TextLabel* GetUnitName() const { return this->unitName.get_unsafe(); }
    TextLabel* GetUnitOwner() const { return this->unitOwner.get_unsafe(); }
    Label* GetUnitPicture() const { return this->unitPicture.get_unsafe(); }

    /// the icon names of the kind bits, in tab-icon order
    static Util::Array<zString> TabIconNames(int kinds);

protected:
    ~HvExtraInfo() override;

private:
    void LayoutTabs();
    void SetTabIcons();
    void ShowTextTab(int i);
    void ShowAttributeTab(int i);
    void ShowProductionTab();

    static HvExtraInfo* Singleton;

    Ptr<Element> iconsInfo2;
    Ptr<Element> iconsInfo1;
    Ptr<TextLabel> infoText;
    Ptr<TextLabel> unitName;
    Ptr<TextLabel> unitOwner;
    Ptr<Label> unitPicture;
    Util::Array<HvInfoPage> tabs;
    int kinds;
    int emptyTabs;
    int shownTab;
};
} // namespace UI
HvRegisterWindowClass(UI::HvExtraInfo, "UI::HvExtraInfo");
