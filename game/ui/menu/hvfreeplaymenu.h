#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::HvFreePlayMenu

    The free-play screen, window id 8, on "gui/freeplayscreen": the list of
    free-play maps (one clone of "DummyMapElement" per map: picture, name,
    description, selection mark), the local tab with its three game modes
    (hot seat, player against computer, computer against computer) and the
    network tab, the extended options, Continue for a map with a saved game
    and Start. It keeps no settings of its own: every choice goes at once
    into the free-play settings of Managers::HvFreeplayManager, which also
    starts and continues the match. Start and Continue ask first; OK closes
    the screen and hands the match to the manager, Cancel puts the checked
    mode back.
*/
#include "game/ui/menu/hvmenuwindow.h"

namespace UI
{
class CheckButton;
class CheckButtonGroup;
class Label;
class List;
class TextLabel;

class HvFreePlayMenu : public HvMenuWindow, public HvMenuSingleton<HvFreePlayMenu>
{
    FoundationDeclareClass(HvFreePlayMenu);
public:
    /// one map of the list
    struct MapEntry
    {
        /// as the free-play manager lists it; also its saved game's file name
        zString mapName;
        /// empty when the map has no picture
        zString picturePath;
        /// UTF-8
        zString descriptionText;
    };
    /// the elements of one list item
    struct MapListItem
    {
        Ptr<Element> itemElement;
        Ptr<CheckButton> selectionButton;
        Ptr<TextLabel> nameLabel;
        Ptr<TextLabel> descriptionLabel;
        Ptr<Label> pictureLabel;
    };

    HvFreePlayMenu();
    void Open() override;
    void Close() override;

    const Util::Array<MapEntry>& GetMapEntries() const { return this->mapEntries; }
    const Util::Array<MapListItem>& GetListItems() const { return this->listItems; }
    int GetSelectedIndex() const { return this->selectedIndex; }
    bool IsMultiplayerTab() const { return this->multiplayerTab; }
    bool IsStartQuestionPending() const { return this->IsPending(this->startQuestion); }
    bool IsContinueQuestionPending() const { return this->IsPending(this->continueQuestion); }

    /// prefix, separator (":" and a line break on an 800 x 600 screen, else
    /// two line breaks) and description
    static zString DescriptionText(const zString& prefix, const zString& description, bool smallScreen);

protected:
    ~HvFreePlayMenu() override;

private:
    void SetupControls();
    void BuildMapEntries();
    void BuildListItems();
    void ApplyDefaultMode();
    void SetupModeButtons();
    void ApplySelectedMode();
    void UpdateHeadline();
    void UpdateContinueButton(int index);
    void ConfirmStart(bool start);
    void AskContinueSavedGame();
    void StartMatch();
    void ContinueSavedGame();
    /// back on this screen after a start that did not happen
    void ComeBack();
    /// the map and mode of the start asked for, chosen again when the
    /// screen opens after it
    void KeepChoices();
    void RestoreChoices();
    const MapEntry* GetSelectedEntry() const;
    void SetSelectionMark(Element* item, bool on);
    void ShowModeControls(bool on);
    void ReleaseControls();
    static bool IsDropPending();

    void OnContinue(Event* e);
    void OnStartGame(Event* e);
    void OnExit(Event* e);
    void OnExtOptions(Event* e);
    void OnLocalTab(Event* e);
    void OnMultiplayerTab(Event* e);
    void OnSelectMode(Event* e);
    void OnListSelection(Event* e);
    void OnStartAnswer(int answer);
    void OnContinueAnswer(int answer);

    Ptr<CheckButtonGroup> modeButtons;
    Util::Array<Ptr<TextLabel>> modeLabels;
    Ptr<TextLabel> playerHeadline;
    Ptr<Element> localTabButton;
    Ptr<Element> multiplayerTabButton;
    Ptr<Element> activeTab;
    Ptr<Element> mapItemTemplate;
    Ptr<List> mapList;
    Ptr<Element> continueButton;
    Ptr<Element> startButton;
    zString noPictureTexture;
    Util::Array<MapEntry> mapEntries;
    Util::Array<MapListItem> listItems;
    int selectedIndex;
    bool multiplayerTab;
    int startQuestion;
    int continueQuestion;
    /// the map and mode of the last start from here; -1 for none
    int returnMap = -1;
    int returnMode = -1;
};
} // namespace UI
HvRegisterWindowClass(UI::HvFreePlayMenu, "UI::HvFreePlayMenu");
