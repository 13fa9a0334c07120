#pragma once
//------------------------------------------------------------------------------
/**
    @class Graphics::TextOffscreenRenderer

    Draws a laid-out text into a render target taken from the resource
    manager's pool; text labels show the target as a texture. The target
    is cleared to transparent black, then the text (or the lines laid out
    in advance) is drawn word by word in each word's font and colour.

    The rectangle is in screen units with the target's top left at
    (0, 0); the text flags are zFont2's render flags: Left or Right (else
    centred), Top or Bottom (else centred), and WordBreak, which like the
    multi-line flag stacks the lines downwards; without either all lines
    share one row.

    Unlike the other offscreen renderers it does not use the render path:
    Begin/EndRender only save and restore the camera and transforms.
*/
#include "engine/gfx2/zfont2.h"
#include "engine/mathlib/rectangle.h"
#include "engine/mathlib/vector4.h"
#include "framework/graphics/offscreenrendererbase.h"
#include "framework/ui/textutil.h"

namespace Graphics
{
class TextOffscreenRenderer : public OffscreenRendererBase
{
    FoundationDeclareClass(TextOffscreenRenderer);
public:
    TextOffscreenRenderer();

    /// a pooled target of the renderer's size and format; the name is unused
    void Open() override;
    /// gives the target back to the pool
    void Close() override;
    /// clears the target and draws the text or the lines
    void Render() override;
    /// saves the camera and the View and Projection transforms
    void BeginRender() override;
    /// restores them and marks the target valid
    void EndRender() override;

    /// the text, or its locale id when localised
    void SetText(const zString& t) { this->text = t; }
    const zString& GetText() const { return this->text; }
    /// zFont2 render flags
    void SetTextFlags(int f) { this->textFlags = f; }
    int GetTextFlags() const { return this->textFlags; }
    /// lines stacked downwards, wrapped only with the WordBreak flag
    void SetMultiLine(bool b) { this->multiLine = b; }
    bool GetMultiLine() const { return this->multiLine; }
    /// screen units from the target's top left
    void SetTextRect(const rectangle& r) { this->rect = r; }
    const rectangle& GetTextRect() const { return this->rect; }
    /// the text is a locale id; lines cannot be localised
    void SetLocalize(bool b) { this->localize = b; }
    bool GetLocalize() const { return this->localize; }
    /// the base colour
    void SetColor(const vector4& c) { this->color = c; }
    const vector4& GetColor() const { return this->color; }
    /// regular, bold, italic and bold italic, at least four
    void SetFonts(const Util::TextUtil::FontSet& f);
    const Util::TextUtil::FontSet& GetFonts() const { return this->fonts; }
    /// lines laid out by the caller, drawn instead of the text
    void SetParsedTextLines(const Util::Array<Util::TextUtil::Line>& l) { this->parsedTextLines = l; }
    const Util::Array<Util::TextUtil::Line>& GetParsedTextLines() const { return this->parsedTextLines; }

protected:
    ~TextOffscreenRenderer() override;

private:
    /// lays the text out (unless lines were given) and draws its words
    void LayoutAndDraw(const zString& shownText);
    /// one word in its font and colour, its rectangle's top left at (x, y)
    void DrawWord(const Util::TextUtil::Word& w, float x, float y, float lineHeight);
    /// a line's words from x rightwards
    void DrawLineFrom(const Util::TextUtil::Line& line, float x, float y, float lineHeight, float blankWidth);
    /// a line's words leftwards, ending at x
    void DrawLineTo(const Util::TextUtil::Line& line, float x, float y, float lineHeight, float blankWidth);

    zString text;
    int textFlags;
    bool multiLine;
    rectangle rect;
    bool localize;
    vector4 color;
    Util::TextUtil::FontSet fonts;
    Util::Array<Util::TextUtil::Line> parsedTextLines;
};
} // namespace Graphics
FoundationRegisterClass(Graphics::TextOffscreenRenderer);
