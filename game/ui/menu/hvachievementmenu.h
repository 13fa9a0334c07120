#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::HvAchievementMenu

    The achievements screen (window 24, "gui/achievement"): the rank the
    player's medals have earned, and for every campaign map the medals of
    its best result and a picture, the map's own when the result earned
    three gold medals. Such a picture can be clicked to show it large
    ("BigPicture", closed with "HidePic"). Maps 0 to 8 are on the first
    page, the others on the second ("Prev", "Next"); "Ok" returns to the
    player screen.

    The layout names a map's elements by its number N from 0 (chapter
    N + 1): "mapN" its caption, "mapN_<...pic...>" its picture,
    "mapN_medalK" its K-th medal.
*/
#include "game/ui/menu/hvmenuwindow.h"

namespace UI
{
class Button;
class Element;
class Label;
class TextLabel;

class HvAchievementMenu : public HvMenuWindow, public HvMenuSingleton<HvAchievementMenu>
{
    FoundationDeclareClass(HvAchievementMenu);
public:
    HvAchievementMenu();

    /// the first page, the big picture hidden, ranks and medals read anew
    void Open() override;
    void Close() override;

    bool IsFirstPage() const { return this->firstPage; }

private:
    struct AchievementPicture
    {
        Ptr<Label> picture;
        bool achieved;
    };
    void SetupScreen();
    /// one element of the canvas: a caption, picture or medal of a map
    void SetupMapElement(Element* e);
    void UpdatePage();
    void SetPicturesEnabled(bool on);
    void OnOk(Event* e);
    /// a map picture: shown large
    void OnClicked(Event* e);
    void OnHidePicture(Event* e);
    void OnNext(Event* e);
    void OnPrev(Event* e);

protected:
    ~HvAchievementMenu() override;

private:
    bool firstPage;
    Ptr<Button> okButton;
    Ptr<Button> prevButton;
    Ptr<Button> nextButton;
    Ptr<Label> bigPicture;
    Ptr<TextLabel> rankLabel;
    Util::Array<Ptr<Element>> firstPageElements;
    Util::Array<Ptr<Element>> secondPageElements;
    Util::Array<AchievementPicture> mapPictures;
};
} // namespace UI
HvRegisterWindowClass(UI::HvAchievementMenu, "UI::HvAchievementMenu");
