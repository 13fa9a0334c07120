#pragma once
//------------------------------------------------------------------------------
/**
    @class Util::TextRenderer

    One text with its typographic settings, turned into a texture: owns the
    four fonts of the text's style (regular, bold, italic, bold italic),
    lays the text out with Util::TextUtil, renders it through a
    Graphics::TextOffscreenRenderer into a render target of the size of the
    text's screen rectangle and binds that texture as "DiffMap1" to the
    shader node that shows it, with an optional drop shadow one texel down
    and right ("TextureTransform2", "MatSpecular").

    Not reference counted: text-showing controls embed one and drive it.
    Setters mark the renderer dirty when a value changes, and a change of
    any font setting makes the fonts anew; the owner sets the rectangle to
    its screen rectangle and calls RefreshTextGraphic while dirty, then
    clears dirty itself.

    Font heights are pixels of a 1024 x 768 screen, scaled by the display
    height / 768 when the fonts are made. Texts may come from other players:
    markup is laid out by TextUtil, which treats malformed tags as text.
*/
#include "engine/kernel/zref.h"
#include "engine/mathlib/rectangle.h"
#include "engine/mathlib/vector2.h"
#include "engine/mathlib/vector4.h"
#include "engine/util/zstring.h"
#include "foundation/core/ptr.h"
#include "foundation/util/array.h"
#include "framework/ui/textutil.h"

class zAbstractShaderNode;
class zTexture2;
namespace Graphics
{
class TextOffscreenRenderer;
}

namespace Util
{
class TextRenderer
{
public:
    /// the height of the screen font heights are given for
    static const int ReferenceHeight = 768;
    /// the tallest font a text asks for, in pixels
    static const int MaxFontHeight = 1024;
    /// the widest and tallest text texture, in pixels
    static const int MaxTargetSize = 4096;

    TextRenderer();
    ~TextRenderer();

    /// also clears laid-out lines
    void SetText(const zString& t);
    const zString& GetText() const { return this->text; }
    /// lines laid out by the owner, rendered instead of a text
    void SetLines(const Util::Array<TextUtil::Line>& l);
    const Util::Array<TextUtil::Line>& GetPresetLines() const { return this->lines; }
    void SetTypeFace(const zString& t);
    const zString& GetTypeFace() const { return this->typeFace; }
    /// a private font file, or empty
    void SetFontFile(const zString& f);
    const zString& GetFontFile() const { return this->fontFile; }
    /// pixels of the reference screen
    void SetFontHeight(int h);
    int GetFontHeight() const { return this->fontHeight; }
    /// by name: "Thin", "Light", "Normal", "Bold", "ExtraBold"
    void SetWeight(const zString& name);
    /// by number, 0 Thin to 4 ExtraBold
    void SetWeightNumber(int w);
    int GetWeight() const { return this->weight; }
    void SetItalic(bool b);
    bool GetItalic() const { return this->italic; }
    void SetUnderline(bool b);
    bool GetUnderline() const { return this->underline; }
    void SetAntiAliased(bool b);
    bool GetAntiAliased() const { return this->antiAliased; }
    /// the base colour; always marks dirty
    void SetColor(const vector4& c);
    const vector4& GetColor() const { return this->color; }
    void SetHAlignment(TextUtil::Alignment a);
    int GetHAlignment() const { return this->hAlignment; }
    void SetVAlignment(TextUtil::Alignment a);
    int GetVAlignment() const { return this->vAlignment; }
    void SetWordBreak(bool b);
    bool GetWordBreak() const { return this->wordBreak; }
    /// the text is a locale key
    void SetLocalize(bool b);
    bool GetLocalize() const { return this->localize; }
    void SetShadow(bool b);
    bool GetShadow() const { return this->shadow; }
    /// lines drawn one below the other without wrapping
    void SetMultiLine(bool b);
    bool GetMultiLine() const { return this->multiLine; }
    /// the text's screen rectangle; stored only
    void SetRect(const rectangle& r) { this->rect = r; }
    const rectangle& GetRect() const { return this->rect; }
    /// insets into the rectangle: left, right, top, bottom
    void SetBorder(float left, float right, float top, float bottom);
    /// (left, right, top, bottom)
    vector4 GetBorder() const;
    void SetDirty(bool b) { this->dirty = b; }
    bool IsDirty() const { return this->dirty; }
    /// the node that shows the text texture
    void SetShaderNode(zAbstractShaderNode* node);
    zAbstractShaderNode* GetShaderNode() const { return this->shaderNode.get_unsafe(); }
    zTexture2* GetTexture() const { return this->textTexture.get_unsafe(); }
    Graphics::TextOffscreenRenderer* GetOffscreenRenderer() const { return this->textOffscreenRenderer.get_unsafe(); }

    /// the four fonts, made on first need
    const TextUtil::FontSet& GetFonts();
    /// makes the fonts of the text nodes of a layout's tree (nodes that
    /// name a type face or font file) as their text will ask for them;
    /// stops once a resumed load is past its bounds
    static void MakeLayoutFonts(zRoot* tree);
    /// font 0
    zFont2* GetFont();
    /// forgets the fonts; they are made again when needed
    void ReleaseFonts();
    /// render-server flags of the alignments and word break
    int GetRenderFlags() const;
    /// the rectangle inset by the border
    rectangle GetTextRect() const;
    /// width and height of the text (or bytes startPos..endPos; -1 for the end), screen units
    vector2 GetTextExtent(bool wordBreak, int startPos, int endPos);
    /// the text cut into pages that each fit the rectangle; none for an empty text
    Util::Array<zString> SplitIntoPages(const zString& t);
    /// the text laid out with word wrap in the rectangle; none for an empty text
    Util::Array<TextUtil::Line> GetLines(const zString& t);
    /// renders the texture anew and binds it to the shader node
    void RefreshTextGraphic();
    /// renders again when the device threw the texture's contents away
    void CheckLostTexture();

private:
    TextRenderer(const TextRenderer&) = delete;
    void operator=(const TextRenderer&) = delete;
    /// the text rectangle inside a texture of the rectangle's size
    rectangle TextureTextRect() const;
    void TakeTexture();
    void DropTexture();

    zString typeFace;
    zString text;
    zString fontFile;
    int fontHeight;
    vector4 color;
    int weight;
    int hAlignment;
    int vAlignment;
    rectangle rect;
    float border[4];
    bool localize;
    bool antiAliased;
    bool underline;
    bool italic;
    bool wordBreak;
    bool multiLine;
    bool shadow;
    bool dirty;
    TextUtil::FontSet refFonts;
    zRef<zTexture2> textTexture;
    zRef<zAbstractShaderNode> shaderNode;
    Ptr<Graphics::TextOffscreenRenderer> textOffscreenRenderer;
    Util::Array<TextUtil::Line> lines;
};
} // namespace Util
