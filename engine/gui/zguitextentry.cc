//------------------------------------------------------------------------------
//  zguitextentry.cc
//------------------------------------------------------------------------------
#include "engine/gui/zguitextentry.h"

#include <cmath>
#include <cstring>

#include "engine/gfx2/zfont2.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/gui/zguiserver.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/util/zeditline.h"
#include "foundation/core/debug.h"

// A one-line text field that keeps its text and cursor in a zEditLine. A press inside activates
// it, OnChar and OnKeyDown then edit the line, and Return, Escape, a press outside or a hide end
// the editing through FinishEditing, which fires OnAction. Render draws the text and cursor,
// updates the visible range when autoScroll is set, and clears justActivated, so that flag lasts
// from activation to the next Render. Positions count single-byte ANSI characters; the text
// becomes UTF-8 only to be measured or drawn.
zImplementClass("zguitextentry", zGuiTextEntry, "zguitextlabel", nullptr)

namespace
{
// input server key codes
const int KeyBackspace = 4;
const int KeyReturn = 6;
const int KeyEscape = 12;
const int KeyEnd = 16;
const int KeyHome = 17;
const int KeyLeft = 18;
const int KeyRight = 20;
const int KeyInsert = 26;
const int KeyDelete = 27;

/// width of characters a up to b of an ANSI text, measured as UTF-8
float
Width(zGfxServer2* gfx, const zString& ansi, int a, int b)
{
    // An empty or reversed range counts as zero width, so callers need not order the two
    // positions.
    if (b <= a)
    {
        return 0.0f;
    }
    zString s;
    // The slice is cut before the conversion because a and b count ANSI characters; in UTF-8 one
    // character may take several bytes.
    s.Set(ansi.Get() + a, b - a);
    s.ANSItoUTF8();
    return gfx->GetTextExtent(s).x;
}
} // namespace

//------------------------------------------------------------------------------
zGuiTextEntry::zGuiTextEntry() :
    mouseOver(false),
    active(false),
    justActivated(false),
    fileMode(false),
    password(false),
    overstrike(false),
    initialCursorPos(Right),
    autoScroll(false),
    visibleFirst(0),
    visibleLast(0)
{
    // Called in the body, when overstrike already has its value, since CreateLineEditor reads it.
    this->CreateLineEditor(48);
}

zGuiTextEntry::~zGuiTextEntry() = default;

void
zGuiTextEntry::CreateLineEditor(int size)
{
    // The previous editor is destroyed together with its text; only the overstrike mode is carried
    // over to the new one.
    this->lineEditor.reset(new zEditLine(size));
    this->lineEditor->SetOverstrike(this->overstrike);
}

int
zGuiTextEntry::GetMaxLength() const
{
    z_assert_as(this->lineEditor, "this->lineEditor");
    return this->lineEditor->GetBufferSize();
}

void
zGuiTextEntry::SetEmptyText(const char* text)
{
    z_assert_as(text, "text");
    this->emptyText = text;
}

void
zGuiTextEntry::SetOverstrike(bool b)
{
    this->overstrike = b;
    this->lineEditor->SetOverstrike(b);
}

void
zGuiTextEntry::SetInitialCursorPos(int pos)
{
    // SetActive can place the cursor only at the left or right end and reports an error for other
    // values.
    z_assert_as(pos != Center, "pos != Center");
    this->initialCursorPos = pos;
}

//------------------------------------------------------------------------------
void
zGuiTextEntry::SetText(const char* text)
{
    z_assert_as(text, "text");
    this->lineEditor->SetContent(text);
    const int len = this->lineEditor->GetMaxValidCursorPos();
    // Keeps the visible range inside the new text: a visibleLast of 10 becomes 4 for a text of
    // four characters.
    if (len < this->visibleLast)
    {
        this->visibleLast = len;
    }
    this->visibleFirst = 0;
}

const char*
zGuiTextEntry::GetText() const
{
    const char* content = this->lineEditor->GetContent();
    z_assert_as(content, "content");
    return content;
}

zString
zGuiTextEntry::GetDisplayText() const
{
    if (!this->password)
    {
        return zString(this->GetText());
    }
    // One star for each character, so cursor and range positions from the editor fit the masked
    // text too.
    zString stars;
    for (int i = this->lineEditor->GetMaxValidCursorPos(); i > 0; i--)
    {
        stars.Append("*");
    }
    return stars;
}

void
zGuiTextEntry::SetActive(bool b)
{
    // Switches editing off without OnAction or the replacement text; FinishEditing adds both.
    if (!b)
    {
        this->active = false;
        return;
    }
    // A second press in an active field must not move the cursor or raise justActivated again.
    if (this->active)
    {
        return;
    }
    this->active = true;
    this->justActivated = true;
    if (Left == this->initialCursorPos)
    {
        this->lineEditor->SetCursorPos(0);
    }
    else if (Right == this->initialCursorPos)
    {
        this->lineEditor->CursorEnd();
    }
    else
    {
        z_error("Invalid initialCursorPos: %d", this->initialCursorPos);
    }
}

void
zGuiTextEntry::FinishEditing()
{
    // The replacement goes in before OnAction, so a handler reading GetText gets it: with an
    // emptyText of "0", a cleared field reports "0". The field is still active during that call.
    if (this->lineEditor->IsEmpty())
    {
        this->lineEditor->SetContent(this->emptyText.Get());
    }
    this->OnAction();
    this->SetActive(false);
}

//------------------------------------------------------------------------------
bool
zGuiTextEntry::OnMouseMoved(const vector2& mousePos)
{
    // Stored for OnButtonDown, which ignores its own position and relies on the last mouse move.
    this->mouseOver = this->Inside(mousePos);
    return zGuiWidget::OnMouseMoved(mousePos);
}

bool
zGuiTextEntry::OnButtonDown(const vector2&)
{
    if (this->mouseOver)
    {
        this->SetActive(true);
    }
    else if (this->active)
    {
        this->FinishEditing();
    }
    return false;
}

void
zGuiTextEntry::OnHide()
{
    // Hiding during an edit finishes it as Return does, so OnAction still fires.
    if (this->active)
    {
        this->FinishEditing();
    }
}

void
zGuiTextEntry::OnChar(unsigned char chr)
{
    // Character 0 has to be stopped here, because strchr finds the terminating zero of its string
    // and would let it pass as allowed.
    if (!this->active || 0 == chr)
    {
        return;
    }
    // An empty allowedChars permits every character; with "0123456789" an "a" is dropped.
    if (!this->allowedChars.IsEmpty() && !strchr(this->allowedChars.Get(), (char)chr))
    {
        return;
    }
    // Handed over before each insertion, so a newly created editor or a changed fileMode needs no
    // extra step.
    this->lineEditor->SetFileMode(this->fileMode);
    this->lineEditor->InsertChar(chr);
}

bool
zGuiTextEntry::OnKeyDown(int key)
{
    z_assert_as(this->lineEditor, "this->lineEditor");
    if (!this->active)
    {
        return false;
    }
    zEditLine* ed = this->lineEditor.get();
    switch (key)
    {
        case KeyBackspace:
            ed->Backspace();
            return true;
        case KeyReturn:
        case KeyEscape:
            // Until the next Render, Return and Escape are left unhandled, so a key press that
            // activated the field cannot end the editing at once. After that both keys finish it
            // alike; Escape does not restore the old text.
            if (this->justActivated)
            {
                return false;
            }
            this->FinishEditing();
            return true;
        case KeyEnd:
            ed->CursorEnd();
            return true;
        case KeyHome:
            ed->CursorHome();
            return true;
        case KeyLeft:
            ed->CursorLeft();
            return true;
        case KeyRight:
            ed->CursorRight();
            return true;
        case KeyInsert:
            ed->ToggleOverstrike();
            return true;
        case KeyDelete:
            ed->Delete();
            return true;
        default:
            return false;
    }
}

//------------------------------------------------------------------------------
void
zGuiTextEntry::UpdateVisibleRange(float W)
{
    // The widths below depend on the current font, so Render sets it before this call. The range
    // runs from first up to, but not including, last.
    zGfxServer2* gfx = zGfxServer2::Instance();
    const zString shown = this->GetDisplayText();
    const int len = this->lineEditor->GetMaxValidCursorPos();
    int cursor = this->lineEditor->GetCursorPos();
    int& first = this->visibleFirst;
    int& last = this->visibleLast;
    if (first > len)
    {
        first = len;
    }
    if (len < last)
    {
        // the text became shorter
        last = len;
        if (cursor > last)
        {
            this->lineEditor->SetCursorPos(last);
        }
        if (0 == first)
        {
            return;
        }
        if (Width(gfx, shown, first, last) < W)
        {
            // Uses the room freed by a deletion to bring back characters on the left. With
            // characters 10 wide, W at 50 and a range of 6 to 9, first moves to 5; one more would
            // make the width 50, which is no longer below W.
            while (first > 0 && Width(gfx, shown, first - 1, last) < W)
            {
                first--;
            }
        }
        else
        {
            first++;
        }
    }
    else if (Width(gfx, shown, 0, len) <= W)
    {
        first = 0;
        last = len;
    }
    else if (first <= cursor && cursor <= last)
    {
        // the cursor is in view
    }
    else if (cursor < first)
    {
        // The cursor left the range on the left: it becomes the first visible character, and
        // characters are dropped at the right until the rest fits.
        first = cursor;
        while (Width(gfx, shown, first, last) > W && first < last)
        {
            last--;
        }
    }
    else
    {
        last = cursor;
        // The mirror case on the right. With characters 10 wide, W at 50, a range of 0 to 5 and
        // the cursor at 6, the range becomes 1 to 6. The second condition ends the loop when even
        // one character is wider than W.
        while (Width(gfx, shown, first, last) > W && first < last)
        {
            first++;
        }
    }
}

bool
zGuiTextEntry::Render()
{
    // Cleared before the test of shown, so a hidden field loses the flag too.
    this->justActivated = false;
    if (!this->shown)
    {
        return false;
    }
    zGuiServer* gui = zGuiServer::Instance();
    zGfxServer2* gfx = zGfxServer2::Instance();
    // An active field keeps the pressed brush even while the mouse is over it.
    zGuiBrush& brush = this->active ? this->pressedBrush : (this->mouseOver ? this->highlightBrush : this->defaultBrush);
    gui->DrawBrush(this->GetScreenSpaceRect(), brush);
    zFont2* font = this->ValidateFont();
    if (!font)
    {
        return true;
    }
    // Has to precede every text measurement below.
    gfx->SetFont(font);

    uint32_t flags = zFont2::VCenter;
    flags |= (Left == this->align) ? zFont2::Left : ((Right == this->align) ? zFont2::Right : zFont2::Center);
    zGuiRect r = this->GetScreenSpaceRect();
    r.left += this->border.x;
    r.right -= this->border.x;
    r.top += this->border.y;
    r.bottom -= this->border.y;
    const float W = r.right - r.left;

    const zString shown = this->GetDisplayText();
    const int len = this->lineEditor->GetMaxValidCursorPos();
    if (this->autoScroll)
    {
        this->UpdateVisibleRange(W);
    }
    const int first = this->autoScroll ? this->visibleFirst : 0;
    const int last = this->autoScroll ? this->visibleLast : len;

    const double period = this->blinkPeriod;
    // A blinking cursor shows in the second half of each period: with a period of 1.0 it is on at
    // time 3.7 and off at 3.2. The test for a positive period keeps fmod from dividing by zero;
    // with a period of 0 a blinking cursor stays off.
    const bool blinkOn = !this->blinking || (period > 0.0 && std::fmod(gui->GetTime(), period) > period / 2.0);
    if (this->active && blinkOn)
    {
        const int cursor = this->lineEditor->GetCursorPos();
        // Behind the last character there is nothing to measure, so a space gives the cursor its
        // width there.
        zString cell(" ");
        if (cursor < len)
        {
            cell.Set(shown.Get() + cursor, 1);
            cell.ANSItoUTF8();
        }
        const vector2 cellSize = gfx->GetTextExtent(cell);
        float x;
        if (Left == this->align)
        {
            x = r.left + Width(gfx, shown, first, cursor);
        }
        else if (Right == this->align)
        {
            // Right-aligned text ends at r.right, so the distance is measured back from the end of
            // the visible range.
            x = r.right - Width(gfx, shown, cursor, last);
        }
        else
        {
            // Centred text starts after half of the free space: with W at 100, 40 of visible text
            // and 10 of it before the cursor, x is r.left + 30 + 10.
            x = r.left + (W - Width(gfx, shown, first, last)) / 2.0f + Width(gfx, shown, first, cursor);
        }
        const float h = r.bottom - r.top;
        // Drawn before the text, so the character under the cursor is painted over the brush. The
        // cell is centred vertically: a height of 30 and a cell of 20 leave 5 above and below.
        gui->DrawBrush(zGuiRect(x, r.top + (h - cellSize.y) / 2.0f, x + cellSize.x, r.top + (h + cellSize.y) / 2.0f),
                       this->cursorBrush);
    }

    zString text;
    // With an empty range the string stays unset and DrawText gets an empty text.
    if (last > first)
    {
        text.Set(shown.Get() + first, last - first);
        text.ANSItoUTF8();
    }
    gui->DrawText(text.IsValid() ? text.Get() : "", this->color, r, flags);
    return true;
}
