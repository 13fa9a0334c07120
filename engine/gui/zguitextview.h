#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuiTextView

    A list of text lines, each in its own colour, in one font (kernel class
    "zguitextview", under "zguiwidget"; a form layout whose only child is
    the vertical "Slider", built on show and released on hide and shown
    only while the lines do not fit). Optionally a list box: a click
    selects a line, up and down move the selection, letter and digit keys
    jump to a line, and a double click on the selected line raises
    "SelectionDblClicked". While the mouse is over the view the input
    states "ScrollUp" and "ScrollDown" scroll it by 3 lines a frame.

    The font is resolved once, on first use; the line height is the height
    of "X" in it (a font without height still shows one line). WrapText
    breaks a text into lines that fit a width in the render server's
    current font; a word wider than the width is cut, at least one
    character a line.
*/
#include "engine/gui/zguiformlayout.h"
#include "engine/mathlib/vector4.h"

class zFont2;
class zGuiSlider2;

class zGuiTextView : public zGuiFormLayout
{
public:
    zGuiTextView();

    virtual void ClearLines();
    virtual void AppendLine(const char* text);
    virtual void AppendColoredLine(const char* text, const vector4& color);
    virtual void AppendEmptyLine();
    /// split at newlines, empty pieces dropped; an empty text adds one empty line
    virtual void AppendText(const char* text);
    virtual void AppendColoredText(const char* text, const vector4& color);
    virtual int GetNumLines() const;
    virtual void ScrollToEnd();

    bool Render() override;
    bool OnButtonDown(const vector2& mousePos) override;
    bool OnKeyDown(int key) override;
    void OnShow() override;
    void OnHide() override;
    void OnFrame() override;
    void SetRect(const zGuiRect& rect) override;
    void OnEvent(const zGuiEvent& event) override;

    /// resolves the font once; fatal when there is no font of that name
    void ValidateFont();
    /// whole lines that fit the view's height (at least 1 with a font without height)
    int GetNumVisibleLines();
    /// makes the view's font the render server's current one
    void ApplyFont();
    void LineDown(int numLines);
    void LineUp(int numLines);
    /// the slider's range, value and visible range from the lines
    void UpdateSlider();
    void UpdateSliderVisibility();
    void SetLineOffset(int offset);
    int GetLineOffset() const { return this->lineOffset; }
    /// the selected line's text, or null
    const char* GetSelection() const;
    int GetSelectionIndex() const { return this->selectionIndex; }
    void SetSelectionIndex(int i) { this->selectionIndex = i; }
    const char* GetLine(int i) const { return this->textArray[i].Get(); }
    const vector4& GetLineColor(int i) const { return this->colorArray[i]; }

    void SetSelectionEnabled(bool b) { this->selectionEnabled = b; }
    bool GetSelectionEnabled() const { return this->selectionEnabled; }
    void SetKeyboardLookup(bool b) { this->keyboardLookup = b; }
    bool GetKeyboardLookup() const { return this->keyboardLookup; }
    void SetBottomAligned(bool b) { this->bottomAligned = b; }
    bool IsBottomAligned() const { return this->bottomAligned; }
    /// effective only while the font is not resolved yet
    void SetFont(const char* name) { this->fontName = name; }
    const char* GetFont() const { return this->fontName.Get(); }
    float GetBorder() const { return this->border; }
    void SetTextColor(const vector4& c) { this->textColor = c; }
    float GetLineHeight() const { return this->lineHeight; }
    zGuiSlider2* GetSlider() const { return this->refSlider.get_unsafe(); }

    /// the text with newlines so that each line fits the rectangle's width
    /// in the render server's current font
    static void WrapText(const char* text, const zGuiRect& rect, zString& result);

protected:
    ~zGuiTextView() override;

private:
    /// the line under a point, from the view's top
    int LineAt(const vector2& pos) const;
    /// whether the shown slider holds the point
    bool SliderHolds(const vector2& pos);

    zRef<zFont2> refFont;
    zRef<zGuiSlider2> refSlider;
    zString fontName;
    float lineHeight;
    float border;
    vector4 textColor;
    Util::Array<zString> textArray;
    Util::Array<vector4> colorArray;
    bool selectionEnabled;
    bool keyboardLookup;
    int lineOffset;
    int selectionIndex;
    bool bottomAligned;
};
