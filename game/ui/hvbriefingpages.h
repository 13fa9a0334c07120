#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::HvBriefingPages

    The page sequence of the briefing window. Four parallel lists, split
    at "#": page texts, speakers (picture names), backgrounds and overlay
    positions. A text "stop" ends a section: the pages before the first
    "stop" are the briefing, those between the first and the second the
    evaluation of a won chapter. A text "none" is a page without speaker,
    a background "none" shows the world behind the dialogue.

    Position codes: odd is the left side ("1", "3"), even the right;
    "1" and "4" the top overlay, "2" and "3" the bottom one. A page at the
    position of the page before only changes text and picture.

    Lists of different lengths are reported (the message box with the four
    counts) and the pages end at the shortest list; a section without
    "stop" ends there too.

    What the pages do on screen goes through a Sink: the briefing window
    forwards it to the GUI manager and its layout, tests record it.
*/
#include "engine/util/zstring.h"
#include "foundation/util/array.h"

namespace UI
{
class HvBriefingPages
{
public:
    class Sink
    {
    public:
        virtual ~Sink() {}
        virtual void SetDialogueText(const zString& text, bool left, bool top) = 0;
        virtual void SetDialoguePicture(const zString& name, bool left, bool top) = 0;
        virtual void SlideInDialogueOverlay(bool left, bool top) = 0;
        virtual void SlideOutDialogueOverlay() = 0;
        /// a background picture name, or "none" for a transparent backdrop
        virtual void SetBackground(const zString& name) = 0;
        /// the backdrop while the mission statement shows
        virtual void ShowStatementBackground(bool show, const zString& texture) = 0;
        virtual void ShowMissionStatement(const zString& text) = 0;
        virtual void CloseBriefing() = 0;
        /// the four list lengths differ
        virtual void ReportListLengths(int speakers, int texts, int positions, int backgrounds) = 0;
        /// the dialogue overlays have stopped sliding
        virtual bool AreDialogueOverlaysIdle() = 0;
    };

    explicit HvBriefingPages(Sink* sink);

    /// a campaign chapter's lists (texts already localised); the section
    /// end is put behind the briefing. With statementPending set no page
    /// is prepared
    void LoadChapter(const zString& missionText, const zString& texts, const zString& speakers,
                     const zString& backgrounds, const zString& positions);
    /// free play: the mission statement alone
    void LoadStatementOnly(const zString& missionText);

    /// the page at pageIndex, or the end of the section
    void ShowPage();
    /// the next page, or the end of the briefing
    void Advance();
    /// the rest of the section is skipped
    void Skip();
    /// the pending mission statement once the overlays are idle
    void Frame();
    /// a won chapter plays its evaluation pages, a lost one shows the
    /// mission statement again (lists loaded before)
    void StartEvaluation(bool won);
    /// the mission statement, or the end when there is no mission text
    void ShowStatementOrEnd();

    void SetStatementPending(bool b) { this->statementPending = b; }
    bool IsStatementPending() const { return this->statementPending; }
    void SetStatementBackground(bool show, const zString& texture);
    bool IsReady() const { return this->ready; }
    int GetPageIndex() const { return this->pageIndex; }
    int GetSectionEnd() const { return this->sectionEnd; }
    /// pages every list has
    int GetPageCount() const;
    const zString& GetMissionText() const { return this->missionText; }

private:
    /// one past the first "stop" at or after from; the page count when none
    int SectionEndFrom(int from) const;

    Sink* sink;
    Util::Array<zString> texts;
    Util::Array<zString> speakers;
    Util::Array<zString> backgrounds;
    Util::Array<zString> positions;
    zString missionText;
    zString statementBackground;
    zString lastPosition;
    int pageIndex;
    int sectionEnd;
    bool statementPending;
    bool showStatementBackground;
    bool ready;
};
} // namespace UI
