//------------------------------------------------------------------------------
//  simpletextview.cc
//------------------------------------------------------------------------------
#include "framework/ui/simpletextview.h"
#include "foundation/core/debug.h"
#include "framework/ui/icon.h"
#include "framework/ui/slider.h"
#include "framework/ui/textlabel.h"

namespace UI
{
// Keeps a short log of laid-out text lines and shows one page of it in a label, with a slider for
// the rest. firstLine, an index counted from the oldest kept line, is the shared state: the scroll
// calls change it and Update pushes it to slider and label, while OnFrame goes the other way and
// takes it from the slider. OnCreate has to run before the other calls, since it finds both parts
// and measures how many lines fit.
FoundationImplementClass(UI::SimpleTextView, UI::Control);

//------------------------------------------------------------------------------
SimpleTextView::SimpleTextView() :
    firstLine(0),
    numVisibleLines(0),
    lineHeight(0.0f),
    labelHeight(0.0f)
{
    this->lines.SetCapacity(MaxLines);
}

SimpleTextView::~SimpleTextView()
{
}

//------------------------------------------------------------------------------
void
SimpleTextView::OnCreate(Element* parent)
{
    Control::OnCreate(parent);
    this->slider = this->FindPart<Slider>("SimpleTextViewSlider");
    this->textLabel = this->FindPart<TextLabel>("SimpleTextViewLabel");

    TextLabel* label = this->textLabel.get();
    if (label->GetHAlignment() != Util::TextUtil::Left)
    {
        label->SetHAlignment(Util::TextUtil::Left);
    }
    if (label->GetVAlignment() != Util::TextUtil::Top)
    {
        label->SetVAlignment(Util::TextUtil::Top);
    }
    if (label->GetWordBreak())
    {
        label->SetWordBreak(false);
    }
    label->SetMultiLine(true);
    label->SetText("XXX");
    // The sample text gives the height of one line as this label draws it; the blank set right
    // after replaces it, so the sample does not stay in the label.
    this->lineHeight = label->GetTextExtent(false, 0, -1).y;
    label->SetText(" ");
    const rectangle& r = label->GetScreenRect();
    this->labelHeight = r.vmax.y - r.vmin.y;
    this->firstLine = 0;
    // The division drops a partly visible line: a label height of 0.25 with lines of 0.04 gives
    // 6.25, so 6. The result is kept at 1 or more, because the slider needs a page above zero to
    // place its knob by value.
    this->numVisibleLines = (this->lineHeight > 0.0f) ? (int)(this->labelHeight / this->lineHeight) : 1;
    if (this->numVisibleLines < 1)
    {
        this->numVisibleLines = 1;
    }
    this->Update();
}

void
SimpleTextView::OnDestroy()
{
    this->slider = 0;
    this->textLabel = 0;
    this->lines.Clear();
    Control::OnDestroy();
}

//------------------------------------------------------------------------------
void
SimpleTextView::Update()
{
    this->SetDirty();
    const int numLines = this->lines.Size();
    Slider* s = this->slider.get();
    if (s->GetOwnVisible() && this->numVisibleLines >= numLines)
    {
        s->SetVisible(false);
    }
    else if (!s->GetOwnVisible() && this->numVisibleLines < numLines)
    {
        s->SetVisible(true);
    }
    // The order matters. SetRangeLength compares with the page, so the page goes first; the value
    // goes last because UpdateKnob limits it by both. With a page of 10 and a range still at 20, a
    // value of 15 would be cut to 10.
    s->SetPageSize((float)this->numVisibleLines);
    s->SetRangeLength((float)numLines);
    if (s->GetValue() != (float)this->firstLine)
    {
        s->SetValue((float)this->firstLine);
        s->UpdateKnob();
    }
    // The slider's value counts lines, so a held arrow button scrolls 15 lines per second.
    s->SetButtonSpeed(15.0f);

    Util::Array<Util::TextUtil::Line> shown;
    for (int i = this->firstLine; i < numLines && i < this->firstLine + this->numVisibleLines; i++)
    {
        shown.Append(this->lines.At(i));
    }
    this->textLabel->SetTextLines(shown);
}

void
SimpleTextView::OnFrame()
{
    if (this->slider.isvalid())
    {
        int line = (int)(this->slider->GetValue() + 0.5f);
        if (line < 0)
        {
            line = 0;
        }
        if (line != this->firstLine)
        {
            this->firstLine = line;
            this->SetDirty();
            Util::Array<Util::TextUtil::Line> shown;
            for (int i = line; i < this->lines.Size() && i < line + this->numVisibleLines; i++)
            {
                shown.Append(this->lines.At(i));
            }
            this->textLabel->SetTextLines(shown);
        }
    }
    Control::OnFrame();
}

//------------------------------------------------------------------------------
void
SimpleTextView::AddText(const zString& text)
{
    Util::Array<Util::TextUtil::Line> laid = this->textLabel->GetTextLines(text);
    for (IndexT i = 0; i < laid.Size(); i++)
    {
        this->lines.Add(laid[i]);
    }
    this->Update();
}

void
SimpleTextView::AddText(const zString& text, int unused)
{
    this->AddText(text);
}

void
SimpleTextView::Clear()
{
    this->lines.Clear();
    this->firstLine = 0;
    this->Update();
}

bool
SimpleTextView::IsKnobDragged() const
{
    return this->slider.isvalid() && this->slider->GetKnob() && this->slider->GetKnob()->IsDragging();
}

void
SimpleTextView::ScrollToTop()
{
    this->firstLine = 0;
    this->Update();
}

void
SimpleTextView::ScrollToEnd()
{
    // Update would write firstLine into the slider and so work against the drag in progress.
    if (this->IsKnobDragged())
    {
        return;
    }
    const int n = this->lines.Size() - this->numVisibleLines;
    this->firstLine = (n > 0) ? n : 0;
    this->Update();
}

void
SimpleTextView::ScrollUp(int count)
{
    if (this->IsKnobDragged())
    {
        return;
    }
    this->firstLine -= count;
    if (this->firstLine < 0)
    {
        this->firstLine = 0;
    }
    this->Update();
}

void
SimpleTextView::ScrollDown(int count)
{
    if (this->IsKnobDragged())
    {
        return;
    }
    this->firstLine += count;
    if (this->firstLine + this->numVisibleLines > this->lines.Size())
    {
        const int n = this->lines.Size() - this->numVisibleLines;
        this->firstLine = (n > 0) ? n : 0;
    }
    this->Update();
}

zString
SimpleTextView::GetLineText(int index) const
{
    zString s;
    // Rebuilds the text from the line's words with one space between them; index has to name a
    // kept line, 0 to GetNumLines() - 1.
    const Util::Array<Util::TextUtil::Word>& words = this->lines.At(index).GetWords();
    for (IndexT i = 0; i < words.Size(); i++)
    {
        if (i > 0)
        {
            s.Append(" ");
        }
        s.Append(words[i].GetText());
    }
    return s;
}
} // namespace UI
