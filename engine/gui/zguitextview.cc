//------------------------------------------------------------------------------
//  zguitextview.cc
//------------------------------------------------------------------------------
#include "engine/gui/zguitextview.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/gfx2/zfont2.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/gui/zguievent.h"
#include "engine/gui/zguiserver.h"
#include "engine/gui/zguislider2.h"
#include "engine/input/zinputserver.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/resource/zresourceserver.h"
#include "foundation/core/debug.h"
#include "platform/codepage.h"

// Keeps text lines and their colours in two parallel arrays and shows the part that starts at
// lineOffset. Scrolling and keys change that offset and pass it on to the slider, while OnEvent
// takes it back from the slider when the user drags it. ValidateFont resolves the font and
// measures the line height, so it has to run before ApplyFont or any use of the height. OnShow
// builds the slider and registers for events, and OnHide undoes both. WrapText and BreakWord use
// none of this state, only the graphics server's current font.
zImplementClass("zguitextview", zGuiTextView, "zguiwidget", nullptr)

namespace
{
// input server key codes
const int KeyUp = 19;
const int KeyDown = 21;
const int KeyFirstDigit = 29;
// The letters have 26 consecutive codes, which OnKeyDown relies on when it adds 58 to get a
// character: 39 becomes 97, 'a', and 64 becomes 122, 'z'.
const int KeyFirstLetter = 39;
const int KeyLastLetter = 64;

// Copies the first len bytes into a string of their own, as the text here is not terminated at
// len. The result depends on the font that is current in gfx, so the caller has to set it first.
float
Width(zGfxServer2* gfx, const char* s, int len)
{
    zString t;
    t.Set(s, len);
    return gfx->GetTextExtent(t).x;
}

/// the byte offsets at which the characters of s start, and its length at the end
std::vector<int>
CharStarts(const char* s, int len)
{
    std::vector<int> starts;
    int i = 0;
    while (i < len)
    {
        starts.push_back(i);
        size_t used = 1;
        Platform::DecodeTextChar(s + i, (size_t)(len - i), &used);
        i += (int)used;
    }
    // The closing entry lets neighbours be subtracted for byte lengths: characters of 1, 2 and 1
    // bytes give 0, 1, 3, 4. It also makes the number of characters the size less one, even for an
    // empty text.
    starts.push_back(len);
    return starts;
}

/// appends the word in pieces that fit W, the first after startWidth;
/// returns the width of the last piece, which continues the line. At least
/// one character goes on a line, so a character wider than W still moves on.
float
BreakWord(zGfxServer2* gfx, const char* word, int len, zString& result, float W, float startWidth)
{
    const std::vector<int> starts = CharStarts(word, len);
    const int numChars = (int)starts.size() - 1;
    int from = 0;
    float sw = startWidth;
    // Each pass appends the whole rest, cuts off one piece, or opens a new line. With W 10 and
    // seven characters of width 3 from an empty line, the pieces hold 3, 3 and 1 characters, and 3
    // is returned as the width of the open line.
    for (;;)
    {
        const char* rest = word + starts[from];
        const float restWidth = Width(gfx, rest, len - starts[from]);
        if (restWidth + sw <= W)
        {
            result.AppendRange(rest, len - starts[from]);
            return restWidth;
        }
        // the longest run of characters that fits; prefix widths only grow
        int lo = 0;
        // The whole rest was just found too wide, so at least one character must stay behind.
        // During the search, lo characters are known to fit (or lo is 0) and more than hi are
        // known not to.
        int hi = numChars - from - 1;
        while (lo < hi)
        {
            // Rounded up so that lo = mid makes progress: with lo 0 and hi 1, rounding down would
            // give 0 again and the loop would not end.
            const int mid = (lo + hi + 1) / 2;
            if (Width(gfx, rest, starts[from + mid] - starts[from]) + sw <= W)
            {
                lo = mid;
            }
            else
            {
                hi = mid - 1;
            }
        }
        if (0 == lo)
        {
            if (sw > 0.0f)
            {
                // nothing fits behind what the line holds: a new line
                result.Append("\n");
                sw = 0.0f;
                continue;
            }
            // Even an empty line is too narrow for this character. Taking it anyway moves from
            // forward, without which the loop would repeat the same pass.
            lo = 1;
        }
        const int pieceLen = starts[from + lo] - starts[from];
        result.AppendRange(rest, pieceLen);
        from += lo;
        // Reached when the last character is by itself wider than W. Returning here leaves out a
        // newline after the end of the word.
        if (from >= numChars)
        {
            return Width(gfx, rest, pieceLen);
        }
        result.Append("\n");
        sw = 0.0f;
    }
}
} // namespace

//------------------------------------------------------------------------------
zGuiTextView::zGuiTextView() :
    fontName("GuiSmall"),
    lineHeight(0.0f),
    border(0.005f),
    textColor(0.0f, 0.0f, 0.0f, 1.0f),
    textArray(32, 32),
    colorArray(32, 32),
    selectionEnabled(false),
    keyboardLookup(false),
    lineOffset(0),
    selectionIndex(0),
    bottomAligned(false)
{
}

zGuiTextView::~zGuiTextView()
{
    // Gives back the reference that ValidateFont added; a view that never resolved its font has
    // none to release.
    if (this->refFont.isvalid())
    {
        this->refFont->Release();
    }
}

//------------------------------------------------------------------------------
void
zGuiTextView::ClearLines()
{
    this->textArray.Clear();
    this->colorArray.Clear();
}

void
zGuiTextView::AppendLine(const char* text)
{
    this->AppendColoredLine(text, this->textColor);
}

void
zGuiTextView::AppendColoredLine(const char* text, const vector4& color)
{
    this->textArray.Append(zString(text ? text : ""));
    this->colorArray.Append(color);
}

void
zGuiTextView::AppendEmptyLine()
{
    this->AppendLine("");
}

void
zGuiTextView::AppendText(const char* text)
{
    this->AppendColoredText(text, this->textColor);
}

void
zGuiTextView::AppendColoredText(const char* text, const vector4& color)
{
    if (!text || !*text)
    {
        this->AppendEmptyLine();
        return;
    }
    this->ValidateFont();
    this->ApplyFont();
    const char* p = text;
    // Empty pieces add no line, so "a\n\nb\n" gives just "a" and "b".
    while (*p)
    {
        const char* nl = strchr(p, '\n');
        const int len = nl ? (int)(nl - p) : (int)strlen(p);
        if (len > 0)
        {
            zString line;
            line.Set(p, len);
            this->AppendColoredLine(line.Get(), color);
        }
        // The extra step skips the newline only if one was found; after the last piece it would
        // jump over the terminating zero.
        p += len + (nl ? 1 : 0);
    }
}

int
zGuiTextView::GetNumLines() const
{
    return this->textArray.Size();
}

void
zGuiTextView::ScrollToEnd()
{
    // d is the offset that puts the last line at the bottom. Moving down by d may overshoot, and
    // LineDown clamps it: with 20 lines, 8 visible and offset 5, d is 12, 17 is too far, and the
    // offset ends at 12.
    const int d = this->GetNumLines() - this->GetNumVisibleLines();
    if (d > 0)
    {
        this->LineDown(d);
    }
    this->UpdateSlider();
}

//------------------------------------------------------------------------------
void
zGuiTextView::ValidateFont()
{
    if (this->refFont.isvalid())
    {
        return;
    }
    zString owner;
    owner.Format("zGuiTextView %s", this->GetName());
    zFont2* font = zGuiServer::FindFont(this->fontName.Get(), owner.Get());
    if (!font)
    {
        return;
    }
    this->refFont = static_cast<zFont2*>(font);
    // The view holds its own reference for as long as it lives; the destructor releases it.
    font->AddRef();
    zGfxServer2* gfx = zGfxServer2::Instance();
    // The extent is measured in the current font, so this one must be set first. It stays current
    // afterwards.
    gfx->SetFont(this->refFont.get_unsafe());
    this->lineHeight = gfx->GetTextExtent("X").y;
}

int
zGuiTextView::GetNumVisibleLines()
{
    this->ValidateFont();
    if (!(this->lineHeight > 0.0f))
    {
        // a font without height: one line rather than a division by zero
        return 1;
    }
    // Truncated, so a line that fits only in part does not count: a height of 0.5 with lines of
    // 0.06 gives 8.
    return (int)((this->rect.bottom - this->rect.top) / this->lineHeight);
}

void
zGuiTextView::ApplyFont()
{
    z_assert_as(this->refFont.isvalid(), "this->refFont.isvalid()");
    zGfxServer2::Instance()->SetFont(this->refFont.get_unsafe());
}

void
zGuiTextView::LineDown(int numLines)
{
    z_assert_as(numLines > 0, "numLines > 0");
    this->lineOffset += numLines;
    const int visible = this->GetNumVisibleLines();
    // Stops at the last full page: with 10 lines, 4 visible and offset 5, moving by 3 gives 8,
    // which is cut to 6. If there are fewer lines than fit, the difference is negative and becomes
    // 0.
    if (this->lineOffset + visible > this->GetNumLines())
    {
        this->lineOffset = this->GetNumLines() - visible;
        if (this->lineOffset < 0)
        {
            this->lineOffset = 0;
        }
    }
    this->UpdateSlider();
}

void
zGuiTextView::LineUp(int numLines)
{
    z_assert_as(numLines > 0, "numLines > 0");
    this->lineOffset -= numLines;
    if (this->lineOffset < 0)
    {
        this->lineOffset = 0;
    }
    this->UpdateSlider();
}

void
zGuiTextView::UpdateSlider()
{
    // There is a slider only between OnShow and OnHide; at other times the offset changes alone,
    // and OnShow brings a new slider up to date.
    zGuiSlider2* slider = this->refSlider.get_unsafe();
    if (!slider)
    {
        return;
    }
    const float values[3] = { (float)this->GetNumLines(), (float)this->lineOffset,
                              (float)this->GetNumVisibleLines() };
    float* fields[3] = { &slider->rangeSize, &slider->visibleRangeStart, &slider->visibleRangeSize };
    // Writes only values that differ, so dirty is raised by a real change and not by each call.
    for (int i = 0; i < 3; i++)
    {
        if (*fields[i] != values[i])
        {
            *fields[i] = values[i];
            slider->dirty = true;
        }
    }
}

void
zGuiTextView::UpdateSliderVisibility()
{
    zGuiSlider2* slider = this->refSlider.get_unsafe();
    if (!slider)
    {
        return;
    }
    // OnShow and OnHide of the slider are called only when its state has to change, which makes
    // this cheap to call from OnFrame.
    const bool needed = this->GetNumVisibleLines() < this->GetNumLines();
    if (needed && !slider->IsShown())
    {
        slider->OnShow();
        slider->SetShown(true);
    }
    else if (!needed && slider->IsShown())
    {
        slider->OnHide();
        slider->SetShown(false);
    }
}

// Takes the offset without clamping it, unlike LineDown and LineUp. Render copes with this by
// drawing only indices that exist.
void
zGuiTextView::SetLineOffset(int offset)
{
    this->lineOffset = offset;
    zGuiSlider2* slider = this->refSlider.get_unsafe();
    if (slider && slider->visibleRangeStart != (float)offset)
    {
        slider->visibleRangeStart = (float)offset;
        slider->dirty = true;
    }
}

const char*
zGuiTextView::GetSelection() const
{
    // The index is not adjusted when lines are cleared, and it starts at 0 even for an empty list,
    // so it may point at no line.
    if (this->selectionIndex < 0 || this->selectionIndex >= this->GetNumLines())
    {
        return 0;
    }
    return this->textArray[this->selectionIndex].Get();
}

//------------------------------------------------------------------------------
void
zGuiTextView::OnShow()
{
    zGuiWidget::OnShow();
    zKernelServer* ks = zKernelServer::Instance();
    // Makes the view the current directory, so that the slider is created as its child; PopCwd
    // below must match it.
    ks->PushCwd(this);
    zGuiSlider2* slider = (zGuiSlider2*)ks->New("zguislider2", "Slider");
    z_assert_as(slider, "slider");
    this->refSlider = slider;
    this->AttachForm(slider, Top, 0.0f);
    this->AttachForm(slider, Right, 0.0f);
    this->AttachForm(slider, Bottom, 0.0f);
    this->UpdateSlider();
    // The slider is first shown unconditionally, then UpdateSliderVisibility hides it again if the
    // lines fit.
    slider->OnShow();
    slider->SetShown(true);
    this->UpdateSliderVisibility();
    ks->PopCwd();
    // Runs after the attachments are made, so that the new slider gets its place within the
    // present rectangle.
    this->UpdateLayout(this->rect);
    zGuiServer::Instance()->RegisterEventListener(this);
}

void
zGuiTextView::OnHide()
{
    zGuiServer::Instance()->UnregisterEventListener(this);
    // The attachments refer to the slider, so they go before it is released.
    this->ClearAttachments();
    if (this->refSlider.isvalid())
    {
        this->refSlider->Release();
        // The release must have destroyed the slider: a reference held elsewhere would keep it
        // alive and trip this assertion.
        z_assert_as(!this->refSlider.isvalid(), "!this->refSlider.isvalid()");
    }
    zGuiWidget::OnHide();
}

void
zGuiTextView::SetRect(const zGuiRect& r)
{
    zGuiFormLayout::SetRect(r);
    // A new height changes how many lines fit, which the slider has to reflect; a hidden view has
    // no slider to update.
    if (this->shown)
    {
        this->UpdateSlider();
    }
}

void
zGuiTextView::OnFrame()
{
    if (this->Inside(zGuiServer::Instance()->GetMousePos()) && zInputServer::HasInstance())
    {
        zInputServer* input = zInputServer::Instance();
        if (input->GetButton("ScrollUp"))
        {
            this->LineDown(3);
        }
        else if (input->GetButton("ScrollDown"))
        {
            this->LineUp(3);
        }
    }
    // Checked each frame because appending or clearing lines does not touch the slider itself.
    this->UpdateSliderVisibility();
    zGuiWidget::OnFrame();
}

bool
zGuiTextView::Render()
{
    if (!this->shown)
    {
        return false;
    }
    zGuiServer* gui = zGuiServer::Instance();
    const zGuiRect s = this->GetScreenSpaceRect();
    gui->DrawBrush(s, this->defaultBrush);
    // Line j takes its colour from the same index, so both arrays must grow and be cleared
    // together.
    z_assert_as(this->textArray.Size() == this->colorArray.Size(), "this->textArray.Size() == this->colorArray.Size()");

    const int visible = this->GetNumVisibleLines();
    const int first = this->lineOffset;
    int last = first + visible;
    if (last > this->GetNumLines())
    {
        last = this->GetNumLines();
    }
    if (last - first > 0)
    {
        // Another widget may have set its own font since the last draw. The assertion in ApplyFont
        // holds because GetNumVisibleLines has already asked for the font.
        this->ApplyFont();
        const float H = this->lineHeight;
        const float B = this->border;
        float t = s.top;
        const int d = this->GetNumLines() - visible;
        // Moves a short list down by the unused lines: 3 lines where 8 fit give d = -5, so drawing
        // starts 5 line heights below the top.
        if (this->bottomAligned && d < 0)
        {
            t = s.top + (float)(-d) * H;
        }
        for (int j = (first < 0 ? 0 : first); j < last; j++)
        {
            if (this->selectionEnabled && j == this->selectionIndex)
            {
                gui->DrawBrush(zGuiRect(s.left, t, s.right, t + H), this->highlightBrush);
            }
            gui->DrawText(this->textArray[j].Get(), this->colorArray[j], zGuiRect(s.left + B, t, s.right - B, t + H),
                          zFont2::Left | zFont2::ExpandTabs);
            t += H;
        }
    }
    return zGuiWidget::Render();
}

//------------------------------------------------------------------------------
int
zGuiTextView::LineAt(const vector2& pos) const
{
    // The height is 0 until the font is resolved, and dividing by it must be avoided.
    if (!(this->lineHeight > 0.0f))
    {
        return this->lineOffset;
    }
    // With offset 4 and lines of 0.05, a point 0.12 below the top gives 4 + 2 = 6. The result can
    // lie past the last line, so callers have to check it.
    return this->lineOffset + (int)((pos.y - this->GetScreenSpaceRect().top) / this->lineHeight);
}

bool
zGuiTextView::SliderHolds(const vector2& pos)
{
    zGuiSlider2* slider = this->refSlider.get_unsafe();
    return slider && slider->IsShown() && slider->Inside(pos);
}

bool
zGuiTextView::OnButtonDown(const vector2& mousePos)
{
    if (!this->shown || !this->Inside(mousePos))
    {
        return false;
    }
    // The slider lies within the view's rectangle, so a click on it must not also select the line
    // at that height.
    if (this->selectionEnabled && !this->SliderHolds(mousePos))
    {
        const int line = this->LineAt(mousePos);
        if (line < this->GetNumLines())
        {
            this->selectionIndex = line;
            this->PutEvent(zGuiEvent::SelectionChanged);
        }
    }
    return zGuiWidget::OnButtonDown(mousePos);
}

// Keys go by the mouse position: outside the view they are refused, while over it each key is
// reported as handled, even one that changes nothing.
bool
zGuiTextView::OnKeyDown(int key)
{
    const vector2 mouse = zGuiServer::Instance()->GetMousePos();
    if (!this->shown || !this->Inside(mouse))
    {
        return false;
    }
    if (!this->selectionEnabled || this->SliderHolds(mouse))
    {
        return true;
    }
    const int num = this->GetNumLines();
    if (KeyUp == key)
    {
        // Offset and selection move together, so the selected line keeps its place on screen: 3
        // and 5 become 2 and 4. Once the offset is 0, only the selection moves.
        if (this->selectionIndex >= 1)
        {
            this->LineUp(1);
            this->selectionIndex--;
            this->PutEvent(zGuiEvent::SelectionChanged);
        }
        return true;
    }
    if (KeyDown == key)
    {
        if (this->selectionIndex < num - 1)
        {
            this->LineDown(1);
            this->selectionIndex++;
            this->PutEvent(zGuiEvent::SelectionChanged);
        }
        return true;
    }
    // The codes between the two bounds are digits and letters. A digit skips the search below and
    // keeps index 0, the first line.
    if (!this->keyboardLookup || key < KeyFirstDigit || key > KeyLastLetter)
    {
        return true;
    }
    int index = 0;
    if (key >= KeyFirstLetter)
    {
        // the first line that starts at or after the lower-case letter
        const int letter = key + 58;
        // With lines "alpha", "cat" and "dog", the key for 'b' finds "cat". This expects lines
        // sorted by a lower-case first letter. Bytes from 128 up count as negative and do not
        // match.
        for (index = 0; index < num; index++)
        {
            const zString& line = this->textArray[index];
            if (!line.IsEmpty() && (int)(signed char)line[0] >= letter)
            {
                break;
            }
        }
    }
    // No line starts that late, or the list is empty: the selection stays and no event is raised.
    if (index >= num)
    {
        return true;
    }
    // Scrolls by the same distance as the selection moves; the zero case is left out because
    // LineDown and LineUp assert a positive count.
    const int d = index - this->selectionIndex;
    if (d > 0)
    {
        this->LineDown(d);
    }
    else if (d < 0)
    {
        this->LineUp(-d);
    }
    this->selectionIndex = index;
    this->PutEvent(zGuiEvent::SelectionChanged);
    return true;
}

void
zGuiTextView::OnEvent(const zGuiEvent& event)
{
    zGuiSlider2* slider = this->refSlider.get_unsafe();
    if (slider && event.GetWidget() == slider && zGuiEvent::SliderChanged == event.GetType())
    {
        // The slider moves continuously, so its value is rounded to a whole line: 3.4 gives 3 and
        // 3.6 gives 4.
        const int offset = (int)std::floor(slider->visibleRangeStart + 0.5f);
        this->lineOffset = offset < 0 ? 0 : offset;
    }
    const vector2 mouse = zGuiServer::Instance()->GetMousePos();
    // its own double click only: the window around it reports one as well
    if (zGuiEvent::DoubleClick == event.GetType() && event.GetWidget() == this && this->Inside(mouse) &&
        !this->SliderHolds(mouse))
    {
        if (this->LineAt(mouse) == this->selectionIndex)
        {
            this->PutEvent(zGuiEvent::SelectionDblClicked);
        }
    }
    zGuiWidget::OnEvent(event);
}

//------------------------------------------------------------------------------
void
zGuiTextView::WrapText(const char* text, const zGuiRect& rect, zString& result)
{
    zGfxServer2* gfx = zGfxServer2::Instance();
    // The method is static and has no view to take a font from, so the caller must make one
    // current, for example with ApplyFont.
    z_assert_as(gfx->GetFont() != 0, "gfxServer->GetFont() != 0");
    result.Clear();
    if (!text || !*text)
    {
        return;
    }
    const float W = rect.right - rect.left;
    const float blank = Width(gfx, " ", 1);
    // breaks go in as newlines directly, so a text that holds a marker of
    // its own keeps it as text
    float lineWidth = 0.0f;
    bool lineEmpty = true;
    const char* p = text;
    // With W 10, a blank of 1 and words of 4, 4 and 3, the first two make 9 and share a line; the
    // third would make 13 and starts a new one, whose width is then 3.
    while (*p)
    {
        // Runs of blanks shrink to the single one added between words, and blanks at the start or
        // end of the text disappear.
        while (' ' == *p)
        {
            p++;
        }
        const char* end = p;
        while (*end && ' ' != *end)
        {
            end++;
        }
        const int len = (int)(end - p);
        if (0 == len)
        {
            break;
        }
        const float w = Width(gfx, p, len);
        if (W < w)
        {
            if (!lineEmpty)
            {
                result.Append("\n");
            }
            // The long word starts on a line of its own, hence the start width 0. The returned
            // width lets the next word follow its last piece.
            lineWidth = BreakWord(gfx, p, len, result, W, 0.0f);
            lineEmpty = false;
        }
        else if (!lineEmpty && lineWidth + blank + w > W)
        {
            result.Append("\n");
            result.AppendRange(p, len);
            lineWidth = w;
        }
        else
        {
            if (!lineEmpty)
            {
                result.Append(" ");
                lineWidth += blank;
            }
            result.AppendRange(p, len);
            lineWidth += w;
            lineEmpty = false;
        }
        p = end;
    }
}
