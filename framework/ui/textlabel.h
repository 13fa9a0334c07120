#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::TextLabel

    The control that shows a text: a label whose quad carries the text. Its
    layout node has a child "normal" whose first child is the shape node the
    text is drawn on; the label's text renderer holds the text and every
    setting of its type, reads them from the node's "osGui..." attributes
    and renders the text into a texture bound to that shape ("DiffMap1").
    The shape's own quad is the background, shown or hidden through its
    "MatTransparency".

    Setters mark the renderer dirty when a value changes; the next frame of
    a visible label renders the text once. A text that is a locale key
    ("osGuiLocalize") is looked up each time it is laid out.
*/
#include "engine/mathlib/vector2.h"
#include "engine/mathlib/vector4.h"
#include "framework/ui/label.h"
#include "framework/ui/textrenderer.h"

class zAbstractShaderNode;

namespace UI
{
class TextLabel : public Label
{
    FoundationDeclareClass(TextLabel);
public:
    TextLabel();

    /// the label's creation, then the text settings from the node
    void OnCreate(Element* parent) override;
    void OnDestroy() override;
    /// renders a changed text while visible, then the label's frame
    void OnFrame() override;
    /// the label's copy, then every text setting
    void CopyFrom(Element* target) override;
    /// the text colour; also the quad's while the background is hidden
    virtual void SetColor(const vector4& c);
    const vector4& GetColor() const { return this->textRenderer.GetColor(); }

    Util::TextRenderer& GetTextRenderer() { return this->textRenderer; }
    /// the regular font, made when needed
    zFont2* GetFont() { return this->textRenderer.GetFont(); }
    void SetText(const zString& t) { this->textRenderer.SetText(t); }
    const zString& GetText() const { return this->textRenderer.GetText(); }
    void SetTypeFace(const zString& t) { this->textRenderer.SetTypeFace(t); }
    const zString& GetTypeFace() const { return this->textRenderer.GetTypeFace(); }
    void SetFontFile(const zString& f) { this->textRenderer.SetFontFile(f); }
    const zString& GetFontFile() const { return this->textRenderer.GetFontFile(); }
    void SetFontHeight(int h) { this->textRenderer.SetFontHeight(h); }
    int GetFontHeight() const { return this->textRenderer.GetFontHeight(); }
    /// by name; an empty name or " " is fatal
    void SetWeight(const zString& name) { this->textRenderer.SetWeight(name); }
    /// by number, 0 Thin to 4 ExtraBold
    void SetWeight(int w) { this->textRenderer.SetWeightNumber(w); }
    int GetWeight() const { return this->textRenderer.GetWeight(); }
    void SetHAlignment(int a) { this->textRenderer.SetHAlignment((Util::TextUtil::Alignment)a); }
    int GetHAlignment() const { return this->textRenderer.GetHAlignment(); }
    void SetVAlignment(int a) { this->textRenderer.SetVAlignment((Util::TextUtil::Alignment)a); }
    int GetVAlignment() const { return this->textRenderer.GetVAlignment(); }
    void SetLocalize(bool b) { this->textRenderer.SetLocalize(b); }
    bool IsLocalized() const { return this->textRenderer.GetLocalize(); }
    void SetUnderline(bool b) { this->textRenderer.SetUnderline(b); }
    bool GetUnderline() const { return this->textRenderer.GetUnderline(); }
    void SetItalic(bool b) { this->textRenderer.SetItalic(b); }
    bool GetItalic() const { return this->textRenderer.GetItalic(); }
    void SetAntiAliased(bool b) { this->textRenderer.SetAntiAliased(b); }
    bool GetAntiAliased() const { return this->textRenderer.GetAntiAliased(); }
    void SetShadow(bool b) { this->textRenderer.SetShadow(b); }
    bool GetShadow() const { return this->textRenderer.GetShadow(); }
    void SetWordBreak(bool b) { this->textRenderer.SetWordBreak(b); }
    bool GetWordBreak() const { return this->textRenderer.GetWordBreak(); }
    void SetMultiLine(bool b) { this->textRenderer.SetMultiLine(b); }
    bool GetMultiLine() const { return this->textRenderer.GetMultiLine(); }
    /// inner margins (left, right, top, bottom), screen units
    void SetBorder(const vector4& b) { this->textRenderer.SetBorder(b.x, b.y, b.z, b.w); }
    vector4 GetBorder() const { return this->textRenderer.GetBorder(); }

    /// size of the text (or of bytes startPos..endPos, -1 the end) in the label's present rectangle
    vector2 GetTextExtent(bool wordBreak, int startPos, int endPos);
    /// scales the label to fit its text (and border), in steps of whole pixels
    void ResizeToText(int granularityX, int granularityY);
    /// the text cut into pages that each fill the label's text rectangle
    Util::Array<zString> SplitIntoPages(const zString& text);
    /// the text broken into lines for the label's rectangle and fonts
    Util::Array<Util::TextUtil::Line> GetTextLines(const zString& text);
    /// ready-made lines instead of a text
    void SetTextLines(const Util::Array<Util::TextUtil::Line>& lines) { this->textRenderer.SetLines(lines); }

    void SetShowBackground(bool show);
    bool GetShowBackground() const { return this->showBackground; }
    /// the quad's "MatTransparency" while the background is shown
    void SetBackgroundTransparency(float value);
    float GetBackgroundTransparency() const { return this->backgroundTransparency; }
    /// binds a texture in the text's slot of every active shader node; empty or " " is white
    void SetTextTexture(const zString& name);

protected:
    ~TextLabel() override;
    /// the text rectangle follows the label's present screen rectangle
    void TakeScreenRect();

    bool showBackground;
    float backgroundTransparency;
    Util::TextRenderer textRenderer;
    /// the shape the text is drawn on
    zRef<zAbstractShaderNode> targetShape;
};
} // namespace UI
FoundationRegisterClass(UI::TextLabel);
