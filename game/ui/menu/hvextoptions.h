#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::HvExtOptions

    The extended free-play options on "gui/extended_options", a modal
    window without a window id that the free-play screen creates and opens
    for each use. It shows the game mode the free-play screen set up and
    lets the players edit their names (no "-" or ":"), choose an opponent
    program for each computer seat, a balancing set and a texture set (one
    shared choice list: the profile's "export/ai/" programs, the folders of
    "export/data/tables/db/" and "export/textures/"), and, when a person
    plays the computer, who moves first. "Back" writes it all into the
    free-play settings and closes. A computer in the first seat (client
    types (3, 1) or (4, 1)) keeps its seat: its entry, program and client
    type are the first player's.
*/
#include "game/ui/menu/hvmenuwindow.h"

namespace UI
{
class CheckButton;
class List;
class TextButton;
class TextEntry;
class TextLabel;

class HvExtOptions : public HvMenuWindow, public HvMenuSingleton<HvExtOptions>
{
    FoundationDeclareClass(HvExtOptions);
public:
    /// what the choice list offers
    enum ListKind
    {
        Program1 = 0,
        Program2 = 1,
        FileKind = 2,
        TextureKind = 3,
        BalancingKind = 4,
        NoList = 5,
    };

    HvExtOptions();
    void Open() override;
    void Close() override;

    /// stores the whole text in the button and shows its caption
    void SetChoiceCaption(TextButton* button, const zString& text);
    /// stores a confirmed entry text by the list's kind
    void ApplyChoice(const zString& text);

    int GetListKind() const { return this->listKind; }
    int GetCurrentSlot() const { return this->currentSlot; }
    int GetRememberedIndex(int slot) const { return this->rememberedIndices[slot]; }
    const zString& GetPlayer1Program() const { return this->player1Program; }
    const zString& GetPlayer2Program() const { return this->player2Program; }
    const zString& GetChosenTextureSet() const { return this->chosenTextureSet; }
    const zString& GetChosenBalancingSet() const { return this->chosenBalancingSet; }
    const zString& GetChosenFile() const { return this->chosenFile; }
    /// the whole text a button or list entry holds
    zString GetChoiceText(Element* button) const;

protected:
    ~HvExtOptions() override;

private:
    void SetUpControls();
    void ApplyGameMode();
    void ShowProgramChoice(TextButton* button, const zString& setting, zString& held, const char* defaultKey);
    void PrepareEntry(TextEntry* entry);
    void ShowComputerEntry(TextEntry* entry, const char* key);
    void ShowStarters(bool on);
    void BeginNameEdit(TextEntry* entry);
    void Store();
    void FillTextureList();
    void FillBalancingList();
    void FillProgramList();
    void AddListEntry(const zString& text);
    void OpenList(int kind);
    void ReselectRememberedItem();
    TextEntry* SendingEntry(Event* e) const;

    void OnBack(Event* e);
    void OnKIChoiceOne(Event* e);
    void OnKIChoiceTwo(Event* e);
    void OnTextureChoice(Event* e);
    void OnBalancingChoice(Event* e);
    void OnFileChoice(Event* e);
    void OnSelectStarter(Event* e);
    void OnSelect(Event* e);
    void OnExitChoice(Event* e);
    void OnEndEdit(Event* e);
    void OnCancelEdit(Event* e);
    void OnBeginEdit(Event* e);

    Ptr<TextLabel> headline;
    Ptr<TextEntry> player1NameEntry;
    Ptr<TextEntry> player2NameEntry;
    zString shownPlayer1Name;
    zString shownPlayer2Name;
    Ptr<CheckButton> starterButtonOne;
    Ptr<CheckButton> starterButtonTwo;
    Ptr<TextButton> ki1ChoiceButton;
    Ptr<TextButton> ki2ChoiceButton;
    Ptr<TextButton> textureChoiceButton;
    Ptr<TextButton> balancingChoiceButton;
    Ptr<List> selectionList;
    Ptr<TextButton> itemTemplate;
    Ptr<Element> exitChoiceButton;
    Ptr<Element> selectedItem;
    int listKind;
    int currentSlot;
    int rememberedIndices[4];
    Util::Array<zString> textureSets;
    Util::Array<zString> balancingSets;
    Util::Array<zString> aiPrograms;
    zString player1Program;
    zString player2Program;
    zString chosenTextureSet;
    zString chosenBalancingSet;
    zString chosenFile;
    /// the whole texts of the choice buttons and list entries
    Util::Array<Element*> textOwners;
    Util::Array<zString> texts;
};
} // namespace UI
HvRegisterWindowClass(UI::HvExtOptions, "UI::HvExtOptions");
