//------------------------------------------------------------------------------
//  Slider, text view and text entry of the system GUI, with fixed text
//  metrics: 8 px a character on a 1024 wide display, 16 px a line on a 512
//  high one (a line is 0.03125 of the screen).
//------------------------------------------------------------------------------
#include <gtest/gtest.h>

#include <string>

#include "engine/gui/zguibutton.h"
#include "engine/gui/zguislider2.h"
#include "engine/gui/zguitextentry.h"
#include "engine/gui/zguitextview.h"
#include "engine/util/zeditline.h"
#include "guifixture.h"

// kept to this file: the test files are compiled in batches
namespace gui_text_test
{

namespace
{
const float CharW = 8.0f / 1024.0f;
const float LineH = 16.0f / 512.0f;

class GuiText : public TestSupport::GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        this->gfx->charSize = vector2(CharW, LineH);
        for (const char* n : { "arrowup", "arrowdown", "arrowleft", "arrowright", "sliderknobvert", "sliderknobhori" })
        {
            for (const char* s : { "_n", "_p", "_h" })
            {
                this->Brush((std::string(n) + s).c_str(), 0, 96, 16, 16);
            }
        }
        for (const char* n : { "slidervert_bg", "sliderhori_bg", "textentry_n", "textentry_p", "textentry_h", "textcursor" })
        {
            this->Brush(n, 32, 96, 16, 16);
        }
        this->window = this->gui->NewWindow("zguiwindow", true);
        this->window->SetRect(zGuiRect(0.0f, 0.0f, 1.0f, 1.0f));
        this->Frame();
        this->TakeEvents();
    }
    /// a widget of the class in the window at the rectangle, shown
    template <class T>
    T* Shown(const char* cls, const char* name, const zGuiRect& r)
    {
        T* w = this->New<T>(cls, this->window, name);
        w->SetShown(false);
        w->SetRect(r);
        w->Show();
        return w;
    }
    static vector2 Center(zGuiWidget* w)
    {
        const zGuiRect r = w->GetScreenSpaceRect();
        return vector2((r.left + r.right) / 2.0f, (r.top + r.bottom) / 2.0f);
    }
    /// the mouse moves there first, so the GUI knows where it is
    void ClickAt(float x, float y)
    {
        this->Move(x, y);
        this->Click(x, y);
    }
    void ClickOn(zGuiWidget* w)
    {
        const vector2 c = Center(w);
        this->Move(c.x, c.y);
        this->Click(c.x, c.y);
    }
    zGuiWindow* window = 0;
};
} // namespace

//------------------------------------------------------------------------------
TEST_F(GuiText, SliderArrowsPagesAndLimits)
{
    zGuiSlider2* s = this->Shown<zGuiSlider2>("zguislider2", "s", zGuiRect(0.5f, 0.0f, 0.6f, 0.5f));
    ASSERT_TRUE(s->GetKnob());
    EXPECT_EQ(10.0f, s->rangeSize);
    EXPECT_EQ(1.0f, s->visibleRangeSize);
    // the first frame lays the knob out and reports it
    this->Frame();
    EXPECT_EQ("s", this->TakeEvents(zGuiEvent::SliderChanged));
    const zGuiRect knob0 = s->GetKnob()->GetScreenSpaceRect();
    const zGuiRect neg = s->GetNegButton()->GetScreenSpaceRect();
    EXPECT_NEAR(neg.bottom, knob0.top, 1e-5f);

    // arrows step on release: nine clicks reach 9, the tenth stays there
    for (int i = 1; i <= 10; i++)
    {
        this->ClickOn(s->GetPosButton());
        EXPECT_EQ(i < 10 ? (float)i : 9.0f, s->visibleRangeStart) << i;
    }
    EXPECT_NEAR(s->GetPosButton()->GetScreenSpaceRect().top, s->GetKnob()->GetScreenSpaceRect().bottom, 1e-5f);
    this->TakeEvents();

    // a bigger visible range pulls the value back into the range
    s->visibleRangeSize = 3.0f;
    s->dirty = true;
    this->Frame();
    EXPECT_EQ(7.0f, s->visibleRangeStart);
    EXPECT_EQ("s", this->TakeEvents(zGuiEvent::SliderChanged));
    // page areas step by the visible range on press
    const float pageSteps[] = { 4.0f, 1.0f, 0.0f };
    for (float expected : pageSteps)
    {
        this->ClickOn(s->GetNegArea());
        EXPECT_EQ(expected, s->visibleRangeStart);
    }
    this->ClickOn(s->GetPosArea());
    EXPECT_EQ(3.0f, s->visibleRangeStart);
    this->ClickOn(s->GetNegButton());
    EXPECT_EQ(2.0f, s->visibleRangeStart);

    // SetRect moves the knob without an event; a visible range over the whole fills the track
    this->TakeEvents();
    s->SetRect(zGuiRect(0.5f, 0.0f, 0.6f, 0.8f));
    EXPECT_EQ("", this->TakeEvents(zGuiEvent::SliderChanged));
    s->visibleRangeStart = 5.0f;
    s->visibleRangeSize = 20.0f;
    s->dirty = true;
    this->Frame();
    EXPECT_EQ(0.0f, s->visibleRangeStart);
    EXPECT_NEAR(neg.bottom, s->GetKnob()->GetScreenSpaceRect().top, 1e-5f);
    EXPECT_NEAR(s->GetPosButton()->GetScreenSpaceRect().top, s->GetKnob()->GetScreenSpaceRect().bottom, 1e-5f);
    s->rangeSize = 0.0f;
    s->dirty = true;
    this->Frame();
    EXPECT_NEAR(neg.bottom, s->GetKnob()->GetScreenSpaceRect().top, 1e-5f);

    // hiding releases the parts, showing builds them anew
    s->Hide();
    EXPECT_EQ(nullptr, s->GetKnob());
    EXPECT_EQ(0, s->GetNumAttachments());
    s->Show();
    EXPECT_NE(nullptr, s->GetKnob());
    EXPECT_DEATH(s->Increase(-1.0f), "value >= 0.0f");
}

TEST_F(GuiText, SliderKnobDragHoldsTheEndsAndARightClickUndoes)
{
    zGuiSlider2* s = this->Shown<zGuiSlider2>("zguislider2", "s", zGuiRect(0.5f, 0.0f, 0.6f, 0.5f));
    this->Frame();
    this->ClickOn(s->GetPosButton());
    this->ClickOn(s->GetPosButton());
    ASSERT_EQ(2.0f, s->visibleRangeStart);
    const vector2 c = Center(s->GetKnob());
    this->Move(c.x, c.y);
    this->Mouse(Z_INPUT_BUTTON_DOWN, 0, c.x, c.y);
    this->Frame();
    ASSERT_TRUE(s->IsDragging());
    this->Move(c.x, 0.99f);
    EXPECT_EQ(9.0f, s->visibleRangeStart);
    this->Move(c.x, 0.0f);
    EXPECT_EQ(0.0f, s->visibleRangeStart);
    this->TakeEvents();
    this->Mouse(Z_INPUT_BUTTON_DOWN, 1, c.x, 0.0f);
    this->Frame();
    EXPECT_FALSE(s->IsDragging());
    EXPECT_EQ(2.0f, s->visibleRangeStart);
    EXPECT_EQ("s", this->TakeEvents(zGuiEvent::SliderChanged));

    // a drag ends with the release wherever it happens; the value stays
    const vector2 c2 = Center(s->GetKnob());
    this->Mouse(Z_INPUT_BUTTON_DOWN, 0, c2.x, c2.y);
    this->Frame();
    ASSERT_TRUE(s->IsDragging());
    const float track = 0.5f - 2.0f * (16.0f / 768.0f);
    s->SetSnapToIncrement(true);
    // 2 + 0.4 snaps down, 2 + 0.6 up
    this->Move(c2.x, c2.y + 0.04f * track);
    EXPECT_EQ(2.0f, s->visibleRangeStart);
    this->Move(c2.x, c2.y + 0.06f * track);
    EXPECT_EQ(3.0f, s->visibleRangeStart);
    this->Mouse(Z_INPUT_BUTTON_UP, 0, 0.1f, 0.9f);
    this->Frame();
    EXPECT_FALSE(s->IsDragging());
    EXPECT_EQ(3.0f, s->visibleRangeStart);
    // half-way snaps up
    s->visibleRangeStart = 2.5f;
    s->SnapToIncrement();
    EXPECT_EQ(3.0f, s->visibleRangeStart);
    s->visibleRangeStart = 2.49f;
    s->SnapToIncrement();
    EXPECT_EQ(2.0f, s->visibleRangeStart);

    // a slider shorter than its two arrows has no track: dragging does nothing
    s->SetRect(zGuiRect(0.5f, 0.0f, 0.6f, 0.03f));
    s->BeginDrag();
    s->Drag(vector2(0.55f, 0.5f));
    EXPECT_EQ(2.0f, s->visibleRangeStart);
    s->EndDrag();
}

//------------------------------------------------------------------------------
TEST_F(GuiText, TextViewVisibleLinesAndScrolling)
{
    zGuiTextView* v = this->Shown<zGuiTextView>("zguitextview", "v", zGuiRect(0.0f, 0.0f, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(0.03125f, v->GetLineHeight());
    EXPECT_EQ(16, v->GetNumVisibleLines());
    v->SetRect(zGuiRect(0.0f, 0.0f, 0.5f, 0.49f));
    EXPECT_EQ(15, v->GetNumVisibleLines());
    // a font without height still shows one line
    this->gfx->charSize = vector2(0.0f, 0.0f);
    zGuiTextView* flat = this->Shown<zGuiTextView>("zguitextview", "flat", zGuiRect(0.0f, 0.0f, 0.5f, 0.5f));
    EXPECT_EQ(1, flat->GetNumVisibleLines());
    this->gfx->charSize = vector2(CharW, LineH);

    v->SetRect(zGuiRect(0.0f, 0.0f, 0.5f, 15 * LineH));
    for (int i = 0; i < 10; i++)
        v->AppendLine(std::to_string(i).c_str());
    v->LineDown(3);
    EXPECT_EQ(0, v->GetLineOffset());
    this->Frame();
    EXPECT_FALSE(v->GetSlider()->IsShown());
    for (int i = 10; i < 20; i++)
        v->AppendLine(std::to_string(i).c_str());
    this->Frame();
    EXPECT_TRUE(v->GetSlider()->IsShown());
    v->ScrollToEnd();
    EXPECT_EQ(5, v->GetLineOffset());
    v->LineUp(100);
    EXPECT_EQ(0, v->GetLineOffset());
    v->LineDown(100);
    EXPECT_EQ(5, v->GetLineOffset());
    v->LineUp(100);

    // the held wheel states scroll 3 lines a frame while the mouse is over the view
    zInputState* up = this->input->NewInputState("ScrollUp");
    this->Move(0.2f, 0.2f);
    up->button = true;
    std::string offsets;
    for (int i = 0; i < 4; i++)
    {
        offsets += std::to_string(v->GetLineOffset()) + " ";
        this->Frame();
    }
    EXPECT_EQ("0 3 5 5 ", offsets);
    up->button = false;
    zInputState* down = this->input->NewInputState("ScrollDown");
    down->button = true;
    this->Frame();
    EXPECT_EQ(2, v->GetLineOffset());
    this->Move(0.8f, 0.8f);
    this->Frame();
    EXPECT_EQ(2, v->GetLineOffset());
    down->button = false;

    // the slider's value rounds to the line offset
    zGuiSlider2* slider = v->GetSlider();
    const struct
    {
        float value;
        int offset;
    } rounding[] = { { 2.5f, 3 }, { 2.49f, 2 }, { 0.4f, 0 } };
    for (const auto& r : rounding)
    {
        slider->visibleRangeStart = r.value;
        v->OnEvent(zGuiEvent(slider, zGuiEvent::SliderChanged));
        EXPECT_EQ(r.offset, v->GetLineOffset()) << r.value;
    }

    // the lines drawn: the visible ones from the offset, one text call each
    v->SetLineOffset(5);
    this->gfx->texts.clear();
    this->gui->Render();
    int drawn = 0;
    for (const auto& t : this->gfx->texts)
    {
        if (!t.text.empty() && t.text[0] >= '0' && t.text[0] <= '9')
        {
            EXPECT_EQ(std::to_string(5 + drawn), t.text);
            drawn++;
        }
    }
    EXPECT_EQ(15, drawn);

    // fewer lines than fit no longer need the slider
    v->ClearLines();
    v->AppendText("one\n\ntwo");
    EXPECT_EQ(2, v->GetNumLines());
    this->Frame();
    EXPECT_FALSE(v->GetSlider()->IsShown());
    EXPECT_DEATH(v->LineDown(0), "numLines > 0");
}

TEST_F(GuiText, TextViewSelectionAndLookup)
{
    zGuiTextView* v = this->Shown<zGuiTextView>("zguitextview", "v", zGuiRect(0.0f, 0.0f, 0.5f, 0.5f));
    v->SetSelectionEnabled(true);
    v->SetKeyboardLookup(true);
    for (const char* l : { "alpha", "beta", "Gamma", "delta" })
        v->AppendLine(l);
    this->Move(0.1f, 0.1f);
    // key codes: "b" 40, "c" 41, "z" 64, "1" 29, up 19, down 21
    const struct
    {
        int key;
        int selection;
    } keys[] = { { 40, 1 }, { 41, 3 }, { 64, 3 }, { 29, 0 }, { 19, 0 }, { 21, 1 }, { 21, 2 }, { 21, 3 }, { 21, 3 } };
    for (const auto& k : keys)
    {
        EXPECT_TRUE(v->OnKeyDown(k.key));
        EXPECT_EQ(k.selection, v->GetSelectionIndex()) << k.key;
    }
    EXPECT_STREQ("delta", v->GetSelection());
    this->TakeEvents();

    // a click selects the line under it; below the last line nothing changes
    this->SetTime(1.0);
    this->ClickAt(0.1f, 1.5f * LineH);
    EXPECT_EQ(1, v->GetSelectionIndex());
    EXPECT_EQ("v", this->TakeEvents(zGuiEvent::SelectionChanged));
    this->SetTime(2.0);
    this->ClickAt(0.1f, 10.5f * LineH);
    EXPECT_EQ(1, v->GetSelectionIndex());
    EXPECT_EQ("", this->TakeEvents(zGuiEvent::SelectionChanged));
    // a double click on the selected line is reported once; below the
    // lines or outside the view it is not
    this->SetTime(3.0);
    this->ClickAt(0.1f, 1.5f * LineH);
    this->SetTime(3.1);
    this->ClickAt(0.1f, 1.5f * LineH);
    EXPECT_EQ("v", this->TakeEvents(zGuiEvent::SelectionDblClicked));
    this->SetTime(4.0);
    this->ClickAt(0.1f, 10.5f * LineH);
    this->SetTime(4.1);
    this->ClickAt(0.1f, 10.5f * LineH);
    this->SetTime(5.0);
    this->ClickAt(0.7f, 0.7f);
    this->SetTime(5.1);
    this->ClickAt(0.7f, 0.7f);
    EXPECT_EQ("", this->TakeEvents(zGuiEvent::SelectionDblClicked));
    EXPECT_EQ(1, v->GetSelectionIndex());

    v->ClearLines();
    EXPECT_EQ(nullptr, v->GetSelection());
}

TEST_F(GuiText, TextViewAppendAndWrap)
{
    zGuiTextView* v = this->Shown<zGuiTextView>("zguitextview", "v", zGuiRect(0.0f, 0.0f, 0.5f, 0.5f));
    const struct
    {
        const char* text;
        int lines;
    } appends[] = { { "one\n\ntwo", 2 }, { "", 1 }, { "\n", 0 }, { "a\nb\nc\n", 3 } };
    for (const auto& a : appends)
    {
        v->ClearLines();
        v->AppendText(a.text);
        EXPECT_EQ(a.lines, v->GetNumLines()) << a.text;
    }

    v->ApplyFont();
    // widths in characters of 8 px; the text, the width in characters, the result
    const struct
    {
        const char* text;
        int chars;
        const char* wrapped;
    } wraps[] = {
        { "ab cd ef", 5, "ab cd\nef" },
        { "ab cd ef", 4, "ab\ncd\nef" },
        { "  ab   cd  ", 10, "ab cd" },
        { "", 10, "" },
        { "abcdefghij", 4, "abcd\nefgh\nij" },
        { "ab abcdefgh x", 4, "ab\nabcd\nefgh\nx" },
        // a literal marker stays text
        { "a|@|b c", 10, "a|@|b c" },
        // one code-page character on each line, never an endless loop
        { "\xc3\xa9\xc3\xa9", 1, "\xc3\xa9\n\xc3\xa9" },
        { "abc", 0, "a\nb\nc" },
    };
    for (const auto& w : wraps)
    {
        zString result;
        zGuiTextView::WrapText(w.text, zGuiRect(0.0f, 0.0f, w.chars * CharW, 0.1f), result);
        EXPECT_STREQ(w.wrapped, result.IsValid() ? result.Get() : "") << w.text << " in " << w.chars;
    }
}

//------------------------------------------------------------------------------
TEST_F(GuiText, TextEntryEditingEndsWithAction)
{
    zGuiTextEntry* e = this->Shown<zGuiTextEntry>("zguitextentry", "e", zGuiRect(0.1f, 0.6f, 0.5f, 0.65f));
    e->SetText("abc");
    e->SetEmptyText("none");
    EXPECT_EQ(48, e->GetMaxLength());
    this->Move(0.2f, 0.62f);
    this->Click(0.2f, 0.62f);
    ASSERT_TRUE(e->IsEditing());
    EXPECT_EQ(3, e->GetLineEditor()->GetCursorPos());
    // Return before the field was drawn does nothing
    EXPECT_FALSE(e->OnKeyDown(6));
    EXPECT_TRUE(e->IsEditing());
    this->gui->Render();
    // typed code-page bytes go in; keys move and delete
    e->OnChar(0xe9);
    EXPECT_TRUE(e->OnKeyDown(17));  // home
    EXPECT_TRUE(e->OnKeyDown(4));   // backspace at 0: nothing, but handled
    EXPECT_TRUE(e->OnKeyDown(27));  // delete
    EXPECT_TRUE(e->OnKeyDown(20));  // right
    e->OnChar('X');
    EXPECT_STREQ("bXc\xe9", e->GetText());
    EXPECT_FALSE(e->OnKeyDown(50));
    this->TakeEvents();
    EXPECT_TRUE(e->OnKeyDown(12));  // escape keeps the text
    EXPECT_FALSE(e->IsEditing());
    EXPECT_STREQ("bXc\xe9", e->GetText());
    EXPECT_EQ("e", this->TakeEvents(zGuiEvent::Action));
    EXPECT_FALSE(e->OnKeyDown(17));

    // an emptied field takes the empty text; a click elsewhere ends the editing
    this->Click(0.2f, 0.62f);
    this->gui->Render();
    while (!e->GetLineEditor()->IsEmpty())
        e->OnKeyDown(4);
    this->Move(0.9f, 0.9f);
    this->Click(0.9f, 0.9f);
    EXPECT_FALSE(e->IsEditing());
    EXPECT_STREQ("none", e->GetText());
    EXPECT_EQ("e", this->TakeEvents(zGuiEvent::Action));

    // hiding an active field ends it too
    this->Move(0.2f, 0.62f);
    this->Click(0.2f, 0.62f);
    ASSERT_TRUE(e->IsEditing());
    e->Hide();
    EXPECT_FALSE(e->IsEditing());
    EXPECT_EQ("e", this->TakeEvents(zGuiEvent::Action));

    // 47 characters at most; file mode and allowed characters filter
    e->SetText(std::string(60, 'q').c_str());
    EXPECT_EQ(47, (int)strlen(e->GetText()));
    e->SetFileMode(true);
    e->SetText("");
    e->SetShown(false);
    e->Show();
    this->Click(0.2f, 0.62f);
    for (unsigned char c : std::string(" a.b/c"))
        e->OnChar(c);
    EXPECT_STREQ("abc", e->GetText());
    e->SetAllowedChars("xy");
    e->OnChar('z');
    e->OnChar('x');
    EXPECT_STREQ("abcx", e->GetText());
    EXPECT_DEATH(e->SetInitialCursorPos(zGuiTextLabel::Center), "pos != Center");
}

TEST_F(GuiText, TextEntryDrawsConvertedTextPasswordAndScrollsToTheCursor)
{
    zGuiTextEntry* e = this->Shown<zGuiTextEntry>("zguitextentry", "e", zGuiRect(0.25f, 0.6f, 0.25f + 10 * CharW, 0.65f));
    e->SetBorder(vector2(0.0f, 0.0f));
    e->SetAlignment(zGuiTextLabel::Left);
    e->SetCursorBrush("textcursor");
    e->SetText("\xe9");
    this->gfx->texts.clear();
    this->gui->Render();
    ASSERT_FALSE(this->gfx->texts.empty());
    // a code-page "é" goes out as UTF-8
    EXPECT_EQ("\xc3\xa9", this->gfx->texts.back().text);

    e->SetPassword(true);
    e->SetText("secret");
    this->gfx->texts.clear();
    this->gui->Render();
    EXPECT_EQ("******", this->gfx->texts.back().text);
    e->SetPassword(false);

    // 20 characters in a field of 10: the part around the cursor shows
    e->SetAutoScroll(true);
    e->SetText("abcdefghijklmnopqrst");
    this->ClickAt(0.26f, 0.62f);
    ASSERT_TRUE(e->IsEditing());
    this->gfx->texts.clear();
    this->gui->Render();
    EXPECT_EQ(20, e->GetVisibleLast());
    EXPECT_EQ(10, e->GetVisibleFirst());
    EXPECT_EQ("klmnopqrst", this->gfx->texts.back().text);
    e->OnKeyDown(17);  // home
    this->gui->Render();
    EXPECT_EQ(0, e->GetVisibleFirst());
    EXPECT_EQ(10, e->GetVisibleLast());
    EXPECT_EQ("abcdefghij", this->gfx->texts.back().text);
    // deleting until all fits shows the text from its first character
    e->SetText("abc");
    this->gui->Render();
    EXPECT_EQ(0, e->GetVisibleFirst());
    EXPECT_EQ(3, e->GetVisibleLast());
}

}  // namespace gui_text_test
