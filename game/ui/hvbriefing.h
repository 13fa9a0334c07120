#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::HvBriefing

    The full-screen backdrop of a campaign dialogue ("gui/dialog_background"):
    it plays the chapter's briefing pages (HvBriefingPages) through the GUI
    manager's four dialogue overlays, over a background picture per page
    ("textures:backgrounds/<name>.dds", or the world itself for "none"),
    then shows the mission statement or ends the opening. A click on the
    background or Space turns the page, Escape skips to the mission
    statement. A won chapter plays the evaluation pages, a lost one shows
    the mission statement again. In free play it shows only the mission
    statement with the map's mission text.
*/
#include "game/ui/hvbriefingpages.h"
#include "game/ui/hvwindow.h"
#include "game/ui/hvwindowfaces.h"

namespace UI
{
class Label;

class HvBriefing : public HvMoveableWindow, public HvBriefingFace, private HvBriefingPages::Sink
{
    FoundationDeclareClass(HvBriefing);
public:
    HvBriefing();
    /// the lists (when closed), then the current page
    void Open() override;
    /// stops "guiMusic"
    void Close() override;
    /// "backGround": the next page
    bool HandleEvent(Event* e) override;
    /// the pending mission statement, Space and Escape
    void OnFrame() override;

    void SetStatementPending(bool pending) override { this->pages.SetStatementPending(pending); }
    void SetStatementBackground(bool show, const zString& texture) override;
    void ShowEvaluation(bool won) override;
    HvBriefingPages& GetPages() { return this->pages; }

protected:
    ~HvBriefing() override;

private:
    /// opens the window and loads the lists; nothing when open
    void Prepare();
    void LoadTexts();
    Label* Find(const char* name) const;

    // HvBriefingPages::Sink
    void SetDialogueText(const zString& text, bool left, bool top) override;
    void SetDialoguePicture(const zString& name, bool left, bool top) override;
    void SlideInDialogueOverlay(bool left, bool top) override;
    void SlideOutDialogueOverlay() override;
    void SetBackground(const zString& name) override;
    void ShowStatementBackground(bool show, const zString& texture) override;
    void ShowMissionStatement(const zString& text) override;
    void CloseBriefing() override;
    void ReportListLengths(int speakers, int texts, int positions, int backgrounds) override;
    bool AreDialogueOverlaysIdle() override;

    HvBriefingPages pages;
};
} // namespace UI
HvRegisterWindowClass(UI::HvBriefing, "UI::HvBriefing");
