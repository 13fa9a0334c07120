#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::TextView

    A scrolling list of text lines: every line is a text label cloned from
    the hidden template label of the layout (the child after the slider and
    the list rectangle), word-wrapped to the inner width of the list
    rectangle and as high as its text. With a line limit the oldest lines
    go first. Type face, font height, text colour and horizontal alignment
    pass to every line; the lines are measured again at the next render.
*/
#include "framework/ui/list.h"

namespace Util
{
class TextRenderer;
}

namespace UI
{
class TextLabel;

class TextView : public List
{
    FoundationDeclareClass(TextView);
public:
    TextView();

    /// the list's creation, then the template label
    void OnCreate(Element* parent) override;
    void OnDestroy() override;
    /// re-measures the lines after a text setting changed, then the list's render
    void OnRender() override;

    /// a line at the end; an empty text shows one blank; an empty name gets a unique one
    void AddLine(const zString& text, const zString& name);
    /// the same in its own text colour
    void AddLine(const zString& text, const vector4& color, const zString& name);
    void RemoveLine(const zString& name);
    int GetNumLines() const { return this->lines.Size(); }
    /// empty when the index names no line
    zString GetLineText(int lineIndex);
    /// -1 for no limit, else above 0; drops the oldest lines beyond it
    void SetMaxEntries(int count);
    int GetMaxEntries() const { return this->numEntries; }
    void SetTypeFace(const zString& name);
    void SetFontHeight(int height);
    /// lines still in the template's colour follow it; lines with their own keep theirs
    void SetTextColor(const vector4& color);
    void SetHAlignment(int alignment);
    Util::TextRenderer& GetTemplateTextRenderer();
    const vector4& GetTemplateTextColor() const;
    TextLabel* GetTemplate() const { return this->templateLabel.get_unsafe(); }
    /// the whole text as the only entry
    Util::Array<zString> SplitText(const zString& t);

protected:
    ~TextView() override;
    /// drops lines that are no items any more
    void PruneLines();
    /// the label spans the inner width and is as high as its wrapped text
    void FitLine(TextLabel* label, bool width);

    bool textDirty;
    int numEntries;
    Ptr<TextLabel> templateLabel;
    Util::Array<Ptr<TextLabel>> lines;
};
} // namespace UI
FoundationRegisterClass(UI::TextView);
