//------------------------------------------------------------------------------
//  textoffscreenrenderer.cc
//------------------------------------------------------------------------------
#include "framework/graphics/textoffscreenrenderer.h"
#include "engine/gfx2/zgfxserver2.h"
#include "foundation/core/debug.h"
#include "framework/graphics/resourcemanager.h"
#include "framework/locale/localeserver.h"

namespace Graphics
{
// Turns a text, or lines laid out beforehand, into a picture in a pooled render target. Open takes
// the target and Close returns it; each Render in between clears it and draws afresh. Render picks
// the text to show, LayoutAndDraw breaks it into lines and works out the anchor from rectangle and
// flags, and the two line methods move a pen along the words, which DrawWord puts on the target.
// Size and format must be set before Open, and usable fonts before a render that has text to show.
FoundationImplementClass(Graphics::TextOffscreenRenderer, Graphics::OffscreenRendererBase);

using Util::TextUtil;

namespace
{
vector2
Measure(const char* text, zFont2* font)
{
    // Only the size is wanted, so the temporary word gets a zero colour.
    return TextUtil::GetWordExtent(TextUtil::Word(text, font, vector4(), 0.0f));
}
} // namespace

//------------------------------------------------------------------------------
TextOffscreenRenderer::TextOffscreenRenderer() :
    textFlags(0),
    multiLine(false),
    rect(vector2(0.0f, 0.0f), vector2(1.0f, 1.0f)),
    localize(false),
    color(0.0f, 0.0f, 0.0f, 1.0f),
    fonts(4)
{
}

//------------------------------------------------------------------------------
TextOffscreenRenderer::~TextOffscreenRenderer()
{
    // Returns the target to the pool when the owner did not close the renderer. Inside a
    // destructor the call reaches this class's Close, not an override in a derived class.
    if (this->isOpen)
    {
        this->Close();
    }
}

//------------------------------------------------------------------------------
void
TextOffscreenRenderer::SetFonts(const Util::TextUtil::FontSet& f)
{
    // Entry 0 is also the base font, whose measurements give LayoutAndDraw its row height and
    // blank width.
    z_assert(f.Size() >= 4);
    this->fonts = f;
}

//------------------------------------------------------------------------------
void
TextOffscreenRenderer::Open()
{
    z_assert(!this->isOpen);
    this->renderTarget = ResourceManager::Instance()->CreateRenderTarget(this->width, this->height, this->format);
    z_assert(this->renderTarget.isvalid());
    this->isOpen = true;
}

//------------------------------------------------------------------------------
void
TextOffscreenRenderer::Close()
{
    z_assert(this->isOpen);
    // The release needs the pointer, so it comes before invalidate.
    ResourceManager::Instance()->ReleaseRenderTarget(this->renderTarget.get());
    this->renderTarget.invalidate();
    this->isOpen = false;
}

//------------------------------------------------------------------------------
void
TextOffscreenRenderer::BeginRender()
{
    this->SaveDeviceState();
}

//------------------------------------------------------------------------------
void
TextOffscreenRenderer::EndRender()
{
    this->RestoreDeviceState();
    this->renderTarget->SetContentsValid();
}

//------------------------------------------------------------------------------
/**
    A localised text is looked up for this render only: the stored text
    stays the locale id, so rendering again shows the same text.
*/
void
TextOffscreenRenderer::Render()
{
    OffscreenRendererBase::Render();
    this->BeginRender();
    zString shownText = this->text;
    if (this->localize)
    {
        // Lines given by the caller already hold their final words and would be drawn in place of
        // the looked-up text, so the two settings exclude each other.
        z_assert(this->parsedTextLines.IsEmpty());
        shownText = Locale::LocaleServer::Instance()->GetLocaleText(this->text);
    }
    zGfxServer2* gfx = zGfxServer2::Instance();
    gfx->SetRenderTarget(this->renderTarget.get());
    if (gfx->BeginFrame())
    {
        if (gfx->BeginScene())
        {
            // The clear also runs when there is nothing to draw, so an emptied text removes the
            // earlier picture.
            gfx->Clear(zGfxServer2::AllBuffers, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0);
            // An empty text or a single blank skips the layout, which asserts at least one line.
            // Lines given by the caller count whatever the text holds.
            if (!this->parsedTextLines.IsEmpty() || (!shownText.IsEmpty() && shownText != " "))
            {
                this->LayoutAndDraw(shownText);
            }
            gfx->EndScene();
        }
        gfx->EndFrame();
    }
    // Undone after the frame has ended, so that later drawing does not land in the pooled target.
    gfx->SetRenderTarget(0);
    this->EndRender();
}

//------------------------------------------------------------------------------
void
TextOffscreenRenderer::DrawWord(const TextUtil::Word& w, float x, float y, float lineHeight)
{
    if (w.GetText().IsEmpty())
    {
        return;
    }
    rectangle r(vector2(x, y), vector2(x + w.GetWidth(), y + lineHeight));
    // Only this local rectangle is moved to whole pixels. The callers' pen keeps its exact
    // position, so rounding does not add up along a line.
    TextUtil::AlignToPixels(r);
    zGfxServer2* gfx = zGfxServer2::Instance();
    gfx->SetFont(w.GetFont());
    gfx->DrawText(w.GetText(), w.GetColor(), r, zFont2::Center | zFont2::VCenter | zFont2::NoClip, true);
}

//------------------------------------------------------------------------------
/**
    A line's words from the pen rightwards; each word's blanks follow it.
*/
void
TextOffscreenRenderer::DrawLineFrom(const TextUtil::Line& line, float x, float y, float lineHeight, float blankWidth)
{
    // With the pen at 0.2, a first word 0.1 wide followed by two blanks of 0.01 puts the second
    // word at 0.2 + 0.1 + 0.02 = 0.32.
    for (const TextUtil::Word& w : line.GetWords())
    {
        this->DrawWord(w, x, y, lineHeight);
        x += w.GetWidth() + (float)w.GetNumSpaces() * blankWidth;
    }
}

//------------------------------------------------------------------------------
/**
    A line's words from the last one leftwards, the last ending at the pen;
    each word's blanks separate it from the next, the last word's are left
    out.
*/
void
TextOffscreenRenderer::DrawLineTo(const TextUtil::Line& line, float x, float y, float lineHeight, float blankWidth)
{
    const Util::Array<TextUtil::Word>& words = line.GetWords();
    // With the pen at 0.9, a last word 0.05 wide starts at 0.85. Two blanks of 0.01 after the word
    // before it move the pen to 0.83, where that word ends. A line without words starts at k = -1
    // and draws nothing.
    for (IndexT k = words.Size() - 1; k >= 0; k--)
    {
        if (k < words.Size() - 1)
            x -= (float)words[k].GetNumSpaces() * blankWidth;
        this->DrawWord(words[k], x - words[k].GetWidth(), y, lineHeight);
        x -= words[k].GetWidth();
    }
}

//------------------------------------------------------------------------------
/**
    Stacked lines (WordBreak or multi-line) start at the anchor each; in a
    single row the lines follow each other one blank apart.
*/
void
TextOffscreenRenderer::LayoutAndDraw(const zString& shownText)
{
    // Works on a local copy: lines built below are not stored, so the next render lays out again
    // with the text, rectangle and fonts of that time.
    Util::Array<TextUtil::Line> lines = this->parsedTextLines;
    if (lines.IsEmpty())
    {
        // multi-line texts keep their own line ends, and wrap too when asked to
        const bool wrap = !this->multiLine || 0 != (this->textFlags & zFont2::WordBreak);
        lines = TextUtil::BuildLines(shownText, this->rect, this->fonts, this->color, wrap);
    }
    z_assert(lines.Size() > 0);

    zFont2* baseFont = this->fonts[0].get();
    // One row height serves all lines, taken from a capital and a letter with a descender in the
    // base font, even if some words use another font.
    const float h = Measure("Qg", baseFont).y;
    const float s = Measure(" ", baseFont).x;
    const int flags = this->textFlags;
    // Left wins over Right and Bottom over Top when both are set.
    const bool left = 0 != (flags & zFont2::Left);
    const bool right = !left && 0 != (flags & zFont2::Right);
    const bool bottom = 0 != (flags & zFont2::Bottom);
    const bool top = !bottom && 0 != (flags & zFont2::Top);
    float x = left ? this->rect.vmin.x : (right ? this->rect.vmax.x : (this->rect.vmin.x + this->rect.vmax.x) * 0.5f);
    // y is the top of a row, so the bottom anchor is already one row up. The centred value is
    // still the bare middle and is corrected below, once the number of rows is known.
    float y = bottom ? this->rect.vmax.y - h : (top ? this->rect.vmin.y : (this->rect.vmin.y + this->rect.vmax.y) * 0.5f);
    const float numLines = (float)lines.Size();

    zGfxServer2* gfx = zGfxServer2::Instance();
    // DrawWord changes the server's current font for each word; the font found here is put back at
    // the end.
    zRef<zFont2> previousFont(gfx->GetFont());
    if (0 != (flags & zFont2::WordBreak) || this->multiLine)
    {
        // Moves y from the last row to the first: with the bottom at 1.0, h = 0.1 and three lines,
        // y goes from 0.9 to 0.7 and the last row ends at 1.0. Centred on 0.5, the block runs from
        // 0.35 to 0.65.
        if (bottom)
            y -= (numLines - 1.0f) * h;
        else if (!top)
            y -= h * numLines * 0.5f;
        for (IndexT i = 0; i < lines.Size(); i++)
        {
            const TextUtil::Line& line = lines[i];
            const float rowY = y + (float)i * h;
            // Each row is aligned by itself: right-aligned rows end at the anchor, and centred
            // rows step back by half their own width.
            if (right)
                this->DrawLineTo(line, x, rowY, h, s);
            else
                this->DrawLineFrom(line, left ? x : x - line.GetWidth() * 0.5f, rowY, h, s);
        }
    }
    else
    {
        if (!bottom && !top)
            y -= h * 0.5f;
        if (right)
        {
            // The row is built from its right end, so the last line is drawn first and each
            // earlier one ends a blank before it.
            for (IndexT i = lines.Size() - 1; i >= 0; i--)
            {
                this->DrawLineTo(lines[i], x, y, h, s);
                x -= lines[i].GetWidth() + s;
            }
        }
        else
        {
            if (!left)
            {
                // Centring needs the width of the whole row: two lines of 0.2 and 0.3 with a blank
                // of 0.01 make 0.51, so around 0.5 the row runs from 0.245 to 0.755.
                float total = (numLines - 1.0f) * s;
                for (const TextUtil::Line& line : lines)
                    total += line.GetWidth();
                x -= total * 0.5f;
            }
            for (const TextUtil::Line& line : lines)
            {
                this->DrawLineFrom(line, x, y, h, s);
                x += line.GetWidth() + s;
            }
        }
    }
    gfx->SetFont(previousFont.get_unsafe());
}
} // namespace Graphics
