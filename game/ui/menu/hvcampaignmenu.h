#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::HvCampaignMenu

    The campaign screen (window 4, "gui/campaignscreen"): the selected
    chapter and its neighbours as five numbered circles (chapter k shows
    k - 1; the neighbours wrap around all chapters and locked ones are
    greyed), the picture of the chapter's map ("proj:export/maps/<map>.jpg",
    else the layout's picture) and its description. "Up" and "Down" step
    through the open chapters, wrapping at both ends; "StartGame" starts the
    selected chapter, "Continue" resumes it from its chapter save
    ("user:Halvane/profiles/<profile>/save/Chapter<k>.hvs", offered only
    when that file is not empty); "Exit" returns to the player screen.
*/
#include "engine/mathlib/vector3.h"
#include "engine/mathlib/vector4.h"
#include "game/ui/menu/hvmenuwindow.h"

namespace UI
{
class Button;
class Label;
class TextLabel;

class HvCampaignMenu : public HvMenuWindow, public HvMenuSingleton<HvCampaignMenu>
{
    FoundationDeclareClass(HvCampaignMenu);
public:
    HvCampaignMenu();

    /// the selection from the campaign manager's current chapter
    void Open() override;
    /// the map picture and the circles' size back as the layout gives them
    void Close() override;
    /// sets the big circle's text once more on the sixth frame after an update
    void OnFrame() override;

    int GetSelectedChapter() const { return this->selectedChapter; }
    int GetLastChapter() const { return this->lastChapter; }
    /// the chapter save of a chapter for the current profile
    static zString ChapterSavePath(int chapter);
    /// the map picture of a map name in the folder, empty for none
    static zString FindMapPicture(const zString& folder, const zString& mapName);

    /// text colours of the outer circles
    static const vector4 UnlockedColor;
    static const vector4 LockedColor;

protected:
    ~HvCampaignMenu() override;

private:
    void SetupScreen();
    void UpdateChapterCircles();
    void UpdateContinueButton();
    void ReleaseElements();
    void OnContinue(Event* e);
    void OnStart(Event* e);
    /// after a start or resume that did not happen: this screen again, with the reason
    void ComeBack();
    void OnExit(Event* e);
    /// "Up" and "Down": through the open chapters, wrapping at both ends
    void OnStep(Event* e);
    bool ChapterInRange() const;
    /// false, with a message, when the profile folder cannot be written
    static bool ProfileWritable();

    Util::Array<Ptr<TextLabel>> circles;
    Ptr<Label> mapPicture;
    Ptr<TextLabel> mapDescription;
    Ptr<Button> continueButton;
    int refreshCounter;
    int lastChapter;
    int selectedChapter;
    zString defaultMapTexture;
    bool refreshPending;
    vector3 bigCircleScale;
    zString bigCircleText;
};
} // namespace UI
HvRegisterWindowClass(UI::HvCampaignMenu, "UI::HvCampaignMenu");
