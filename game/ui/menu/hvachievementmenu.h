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
#include "game/ui/hvwindow.h"

namespace UI
{
class Button;
class Element;
class Label;
class TextLabel;

class HvAchievementMenu : public HvWindow
{
    FoundationDeclareClass(HvAchievementMenu);
public:
    HvAchievementMenu();
    static bool HasInstance() { return 0 != Singleton; }
    static HvAchievementMenu* Instance();

    /// the first page, the big picture hidden, ranks and medals read anew
    void Open() override;
    void Close() override;
    /// "Ok", "Clicked", "HidePic", "Next", "Prev"; other events are dropped
    bool HandleEvent(Event* e) override;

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

protected:
    ~HvAchievementMenu() override;

private:
    static HvAchievementMenu* Singleton;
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
