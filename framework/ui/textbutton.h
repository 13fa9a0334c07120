#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::TextButton

    A button whose label is a rendered text: each visual state has its own
    text colour and its own background node (the first child of the state
    node), which also shows the text texture. The layout gives the text,
    its font and alignment. In toggle mode each press inside flips the
    button on or off and the on state shows Pressed.
    The text is rendered again in the first visible frame after a change of
    state, colour or text.
*/
#include "engine/mathlib/rectangle.h"
#include "framework/ui/button.h"
#include "framework/ui/textrenderer.h"

namespace UI
{
class TextButton : public Button
{
    FoundationDeclareClass(TextButton);
public:
    TextButton();

    /// the button's creation, backgrounds, text colours and text settings
    void OnCreate(Element* parent) override;
    void OnDestroy() override;
    /// the blink step, the visual state and the text when it must be rendered again
    void OnFrame() override;
    /// the button's press, or in toggle mode the flip
    bool OnLeftButtonDown(const vector2& p) override;
    /// the button's release, or in toggle mode the event for a release inside
    bool OnLeftButtonUp(const vector2& p) override;
    /// the element's, then down to whole display pixels
    void UpdateScreenRect(bool force) override;
    void CopyFrom(Element* target) override;
    /// a new state renders the text again
    void SetVisualState(int state) override;

    /// state NumVisualStates sets all four
    void SetTextColor(const vector4& c, int state);
    /// as SetTextColor, but without a background only stores the label colour
    void StoreTextColor(const vector4& c, int state);
    const vector4& GetTextColor(int state) const;
    void SetShowBackground(bool show);
    bool GetShowBackground() const { return this->showBackground; }
    void SetBackgroundAlpha(float a, int state);
    float GetBackgroundAlpha(int state) const;
    void SetToggleMode(bool b) { this->toggleMode = b; }
    bool IsToggleMode() const { return this->toggleMode; }
    /// size of the text (or of bytes start..end, end -1 for the whole), screen units
    vector2 GetTextExtent(bool wordBreak, int startPos, int endPos);
    /// scales the button around its text in steps of whole pixels
    void FitToText(int stepX, int stepY);
    /// a state node's screen rectangle
    rectangle GetStateRect(int state);

    void SetText(const zString& t);
    const zString& GetText() const { return this->textRenderer.GetText(); }
    void SetTypeFace(const zString& t);
    void SetFontFile(const zString& f);
    void SetFontHeight(int h);
    void SetWeight(const zString& w);
    void SetItalic(bool b);
    void SetUnderline(bool b);
    void SetAntiAliased(bool b);
    void SetShadow(bool b);
    void SetLocalize(bool b);
    void SetWordBreak(bool b);
    void SetHAlignment(Util::TextUtil::Alignment a);
    void SetVAlignment(Util::TextUtil::Alignment a);
    /// insets into the text rectangle: left, right, top, bottom
    void SetInsets(float left, float right, float top, float bottom);
    Util::TextRenderer& GetTextRenderer() { return this->textRenderer; }
    /// how often the text was rendered since creation
    int GetTextRenderCount() const { return this->textRenderCount; }

protected:
    ~TextButton() override;
    zAbstractShaderNode* Background(int state) const;

    bool toggleMode;
    bool showBackground;
    float backgroundAlpha[NumVisualStates];
    vector4 textColor[NumVisualStates];
    zRef<zAbstractShaderNode> backgroundNodes[NumVisualStates];
    Util::TextRenderer textRenderer;
    float insets[4];
    int textRenderCount;
};
} // namespace UI
FoundationRegisterClass(UI::TextButton);
