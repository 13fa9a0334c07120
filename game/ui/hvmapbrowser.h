#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::HvMapBrowser

    A modal list of maps ("gui/mapbrowser"), one line each: name and a
    shortened description line. One line can be selected; "okBtn" is
    enabled only while one is. Created by class name and filled with
    SetMaps.
*/
#include "game/ui/hvwindow.h"

namespace UI
{
class Element;

class HvMapBrowser : public HvWindow
{
    FoundationDeclareClass(HvMapBrowser);
public:
    /// what the browser shows of a map entry
    struct MapEntry
    {
        zString name;
        /// several lines separated by "\n"
        zString description;
    };

    HvMapBrowser();
    void Open() override;
    void Close() override;
    bool HandleEvent(Event* e) override;
    /// one line per map; preselect counts from 1, 0 or less selects nothing
    void SetMaps(const Util::Array<MapEntry>& maps, int preselect);
    int GetSelection() const { return this->selection; }

    /// the text cut after the count-th blank (or its last blank when it has fewer)
    static zString ShortenText(const zString& text, int count);

protected:
    ~HvMapBrowser() override;

private:
    Ptr<Element> mapList;
    Ptr<Element> okButton;
    int selection;
};
} // namespace UI
HvRegisterWindowClass(UI::HvMapBrowser, "UI::HvMapBrowser");
