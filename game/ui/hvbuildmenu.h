#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::HvBuildMenu

    The build menu of a base ("gui/build_menu"): the base's production list
    four entries a page ("first" .. "fourth" with their prices, the
    pictures "iconFirst" .. "iconFourth" and the info buttons "infoFirst"
    .. "infoFourth"), paged with "prevBtn" and "nextBtn". What the current
    player cannot afford with the money he had when the list was handed
    over is grey and inert. A slot or its picture produces the unit, its
    info button opens the unit type's extra info window while the menu
    stays, "Abort" cancels; the camera is locked while the menu is open.
    One instance; registered as "HvBuildMenu".
*/
#include "foundation/core/ptr.h"
#include "game/entities/hvbuilding.h"
#include "game/ui/hvwindow.h"
#include "game/ui/hvwindowfaces.h"

namespace UI
{
class Element;
class TextButton;

class HvBuildMenu : public HvMoveableWindow, public HvBuildMenuFace
{
    FoundationDeclareClass(HvBuildMenu);
public:
    enum { SlotsPerPage = 4 };

    HvBuildMenu();
    static HvBuildMenu* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// opens when closed; locks the camera, binds the elements and puts the
    /// top left corner at the mouse
    void Open() override;
    /// unlocks the camera, then closes when open; a close that no choice
    /// asked for drops the command manager's selection of the base
    void Close() override;
    bool HandleEvent(Event* e) override;

    /// a copy of the production list, page 0, the current player and his money
    void SetEntries(const Util::Array<Game::HvBuilding::ProductionEntry>& list) override;
    /// fills the four slots of the current page
    void UpdateSlots();

    int GetLastPage() const { return this->lastPage; }
    int GetCurrentPage() const { return this->currentPage; }
    int GetMoney() const { return this->money; }
    int GetPlayer() const { return this->player; }
    const Util::Array<Game::HvBuilding::ProductionEntry>& GetEntries() const { return this->entries; }
    TextButton* GetSlotButton(int i) const { return this->slotButtons[i].get_unsafe(); }
    Button* GetSlotIcon(int i) const { return this->slotIcons[i].get_unsafe(); }
    Button* GetInfoButton(int i) const { return this->infoButtons[i].get_unsafe(); }
    Button* GetNextButton() const { return this->nextButton.get_unsafe(); }
    Button* GetPrevButton() const { return this->prevButton.get_unsafe(); }

    /// "first", "second", "third", "fourth"
    static const char* SlotName(int i);

protected:
    ~HvBuildMenu() override;

private:
    void FillSlot(int i, const Game::HvBuilding::ProductionEntry& e);
    void EmptySlot(int i);

    static HvBuildMenu* Singleton;

    Ptr<TextButton> slotButtons[SlotsPerPage];
    Ptr<Button> slotIcons[SlotsPerPage];
    Ptr<Button> nextButton;
    Ptr<Button> prevButton;
    Ptr<Button> infoButtons[SlotsPerPage];
    Util::Array<Game::HvBuilding::ProductionEntry> entries;
    int lastPage;
    int currentPage;
    int money;
    int player;
};
} // namespace UI
HvRegisterWindowClass(UI::HvBuildMenu, "HvBuildMenu");
