//------------------------------------------------------------------------------
//  hvbriefingpages.cc
//------------------------------------------------------------------------------
#include "game/ui/hvbriefingpages.h"

#include <cstdlib>

namespace UI
{
// Keeps four parallel lists, one entry per page, and decides what is shown next, leaving all
// output to the sink. A text of "stop" ends a section: the first section is the briefing, the
// second the evaluation after a win. Pages can be shown once a chapter is loaded; a pending
// statement bypasses them and waits in Frame() until the dialogue overlays are idle. A load has to
// come before StartEvaluation, which searches the loaded texts.
HvBriefingPages::HvBriefingPages(Sink* s) :
    sink(s),
    pageIndex(-1),
    sectionEnd(0),
    statementPending(false),
    showStatementBackground(false),
    ready(false)
{
}

// The shortest list sets the count, so an index below it is valid in all four. Five texts with
// four speakers make four pages.
int
HvBriefingPages::GetPageCount() const
{
    int n = this->texts.Size();
    const Util::Array<zString>* others[] = { &this->speakers, &this->backgrounds, &this->positions };
    for (const Util::Array<zString>* list : others)
    {
        if (list->Size() < n)
        {
            n = list->Size();
        }
    }
    return n;
}

// The result is one past the "stop" page, which thus belongs to its section. For the texts a, b,
// stop, c it is 3 from page 0 and 4 from page 3.
int
HvBriefingPages::SectionEndFrom(int from) const
{
    const int count = this->GetPageCount();
    for (int i = from; i < count; i++)
    {
        if (this->texts[i] == "stop")
        {
            return i + 1;
        }
    }
    return count;
}

void
HvBriefingPages::LoadChapter(const zString& mission, const zString& textList, const zString& speakerList,
                             const zString& backgroundList, const zString& positionList)
{
    this->texts.Clear();
    this->speakers.Clear();
    this->backgrounds.Clear();
    this->positions.Clear();
    this->ready = false;
    this->lastPosition = zString();
    this->missionText = mission;
    this->texts = textList.Tokenize("#");
    this->speakers = speakerList.Tokenize("#");
    this->backgrounds = backgroundList.Tokenize("#");
    this->positions = positionList.Tokenize("#");
    this->pageIndex = 0;
    // The pages stay marked as not ready, so ShowPage() does nothing and the statement comes
    // through Frame().
    if (this->statementPending)
    {
        return;
    }
    const int n = this->texts.Size();
    // Unequal lists are reported, but the pages still play, up to the shortest list.
    if (n != this->speakers.Size() || n != this->positions.Size() || n != this->backgrounds.Size())
    {
        this->sink->ReportListLengths(this->speakers.Size(), n, this->positions.Size(), this->backgrounds.Size());
    }
    this->sectionEnd = this->SectionEndFrom(0);
    this->ready = true;
}

void
HvBriefingPages::LoadStatementOnly(const zString& mission)
{
    this->texts.Clear();
    this->speakers.Clear();
    this->backgrounds.Clear();
    this->positions.Clear();
    this->ready = false;
    this->lastPosition = zString();
    this->missionText = mission;
    this->statementPending = true;
}

void
HvBriefingPages::SetStatementBackground(bool show, const zString& texture)
{
    this->showStatementBackground = show;
    if (show)
    {
        this->statementBackground = texture;
    }
}

//------------------------------------------------------------------------------
void
HvBriefingPages::ShowPage()
{
    if (!this->ready)
    {
        return;
    }
    if (this->pageIndex < 0 || this->pageIndex >= this->GetPageCount() || this->texts[this->pageIndex] == "stop")
    {
        this->sink->SlideOutDialogueOverlay();
        this->ShowStatementOrEnd();
        return;
    }
    const zString& text = this->texts[this->pageIndex];
    const zString& p = this->positions[this->pageIndex];
    // Odd positions are on the left, and 1 and 4 are at the top: 1 is top left, 2 bottom right, 3
    // bottom left, 4 top right.
    const bool left = 1 == (atoi(p.Get()) & 1);
    const bool top = p == "1" || p == "4";
    bool changed = p != this->lastPosition;
    if (changed)
    {
        this->lastPosition = p;
    }
    if (text != "none")
    {
        this->sink->SetDialogueText(text, left, top);
        this->sink->SetDialoguePicture(this->speakers[this->pageIndex], left, top);
    }
    else
    {
        // Forgetting the position makes the next page with a text slide in again, even if it uses
        // the same corner as before.
        this->lastPosition = zString();
        changed = false;
        this->sink->SlideOutDialogueOverlay();
    }
    // Consecutive pages in one corner change text and picture without a new slide.
    if (changed)
    {
        this->sink->SlideInDialogueOverlay(left, top);
    }
    this->sink->SetBackground(this->backgrounds[this->pageIndex]);
}

void
HvBriefingPages::ShowStatementOrEnd()
{
    if (this->missionText.IsValid())
    {
        this->sink->ShowStatementBackground(this->showStatementBackground, this->statementBackground);
        this->sink->ShowMissionStatement(this->missionText);
    }
    else
    {
        this->sink->CloseBriefing();
    }
}

// With the texts a, b, stop the section ends at 3: index 2 still reaches ShowPage(), which shows
// the statement, and the next call closes the briefing. Without a "stop" the turn after the last
// page closes at once.
void
HvBriefingPages::Advance()
{
    this->pageIndex++;
    if (this->pageIndex < this->sectionEnd)
    {
        this->ShowPage();
    }
    else
    {
        this->sink->SlideOutDialogueOverlay();
        this->sink->CloseBriefing();
    }
}

void
HvBriefingPages::Skip()
{
    this->sink->SlideOutDialogueOverlay();
    this->ShowStatementOrEnd();
}

void
HvBriefingPages::Frame()
{
    if (this->statementPending && this->sink->AreDialogueOverlaysIdle())
    {
        // Cleared first, so the statement is shown once and not again every frame.
        this->statementPending = false;
        this->ShowStatementOrEnd();
    }
}

void
HvBriefingPages::StartEvaluation(bool won)
{
    if (!won)
    {
        this->statementPending = true;
        return;
    }
    // Evaluation pages start right after the first "stop". For a, b, stop, c, d the index becomes
    // 3 and the section end 5.
    this->pageIndex = this->SectionEndFrom(0);
    this->sectionEnd = this->SectionEndFrom(this->pageIndex);
    // With no mission text left, the end of the evaluation closes the briefing instead of showing
    // the statement again.
    this->missionText = zString();
    this->ShowPage();
}
} // namespace UI
