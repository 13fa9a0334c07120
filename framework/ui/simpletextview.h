#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::SimpleTextView

    A scrolling panel for running output: appended texts are broken into
    lines that fit its text label ("SimpleTextViewLabel"), the newest 25
    lines are kept, as many as fit are shown from firstLine on, and a
    vertical slider ("SimpleTextViewSlider") scrolls through the rest; it
    hides while every line fits.
*/
#include "engine/util/zringbuffer.h"
#include "framework/ui/control.h"
#include "framework/ui/textutil.h"

namespace UI
{
class Slider;
class TextLabel;

class SimpleTextView : public Control
{
    FoundationDeclareClass(SimpleTextView);
public:
    enum
    {
        MaxLines = 25,
    };

    SimpleTextView();

    /// the control's creation, the two parts, the line measure
    void OnCreate(Element* parent) override;
    void OnDestroy() override;
    /// follows the slider, then the control's frame
    void OnFrame() override;

    /// appends the text broken into lines; the view stays where it is
    void AddText(const zString& text);
    /// the same; the second argument is not used
    void AddText(const zString& text, int unused);
    void Clear();
    void ScrollToTop();
    /// the last full page
    void ScrollToEnd();
    void ScrollUp(int count);
    void ScrollDown(int count);
    int GetNumLines() const { return this->lines.Size(); }
    int GetNumVisibleLines() const { return this->numVisibleLines; }
    int GetFirstLine() const { return this->firstLine; }
    Slider* GetSlider() const { return this->slider.get_unsafe(); }
    TextLabel* GetTextLabel() const { return this->textLabel.get_unsafe(); }
    /// the text of a kept line (0 the oldest)
    zString GetLineText(int index) const;

protected:
    ~SimpleTextView() override;
    /// slider and label after a change
    void Update();
    /// the knob is being dragged: scrolling calls wait
    bool IsKnobDragged() const;

    Ptr<Slider> slider;
    Ptr<TextLabel> textLabel;
    zRingBuffer<Util::TextUtil::Line> lines;
    int firstLine;
    int numVisibleLines;
    float lineHeight;
    float labelHeight;
};
} // namespace UI
FoundationRegisterClass(UI::SimpleTextView);
