#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::Tooltip

    The toolkit's tooltip: a text label (its first "TextLabel" child) on a
    stretchable background (its first "TiledLabel" child; the layout lists
    the background first) that follows the mouse, fades in over the UI
    server's tooltip fade time (engine time) when it is shown and fits its
    background around the text. It registers itself with the UI server
    when it is created; the server gives it the text, shows it and hides it
    in the frame nobody asks for it.

    @class UI::TooltipWindow

    The window that carries the tooltip element: opened on a layout such as
    "gui/tooltip" on the "Front" layer, above every other window. There is
    one at a time.
*/
#include "engine/mathlib/vector2.h"
#include "engine/mathlib/vector3.h"
#include "framework/ui/element.h"
#include "framework/ui/window.h"

namespace UI
{
class TextLabel;
class TiledLabel;

class Tooltip : public Element
{
    FoundationDeclareClass(Tooltip);
public:
    /// starts hidden
    Tooltip();

    /// text label, background, full alphas, "osGuiShowBackground"; registers with the server
    void OnCreate(Element* parent) override;
    /// unregisters from the server
    void OnDestroy() override;
    /// fitting, fading in, following the mouse
    void OnFrame() override;
    /// the node shows exactly while visible; only the background is drawn besides
    void OnRender() override;
    void CopyFrom(Element* target) override;

    /// disappears at once; the next showing fades in again
    virtual void Hide();
    /// the background around the text label
    virtual void FitBackground();
    /// centred on the mouse (plus the offset), beside it near a screen edge;
    /// the whole tooltip, frame included, stays on the screen
    virtual void FollowMouse();
    /// a step of the fade-in
    virtual void UpdateFade();

    /// a new text, resized to when resizeToText is set
    void SetText(const zString& t);
    /// the text label's text
    const zString& GetText() const;
    void SetShown(bool b) { this->shown = b; }
    bool IsShown() const { return this->shown; }
    void SetResizeToText(bool b) { this->resizeToText = b; }
    void SetShowBackground(bool b) { this->showBackground = b; }
    bool GetShowBackground() const { return this->showBackground; }
    void SetFitBackground(bool b) { this->fitBackground = b; }
    /// relative screen units
    void SetMouseOffset(const vector2& o) { this->mouseOffset = o; }
    const vector2& GetMouseOffset() const { return this->mouseOffset; }
    TextLabel* GetTextLabel() const { return this->textLabel.get_unsafe(); }
    TiledLabel* GetBackground() const { return this->background.get_unsafe(); }
    /// a fade-in is due or running
    bool IsFadeInPending() const { return this->fadeInPending; }

protected:
    ~Tooltip() override;
    /// the text label sized to its text
    void Resize();
    float TextAlpha() const;
    void SetTextAlpha(float a);
    void SetBackgroundAlpha(float a);
    float FullAlpha(int i) const;

    bool shown;
    bool fadeStartPending;
    bool fadeInPending;
    bool resizeToText;
    bool showBackground;
    bool fitBackground;
    bool backgroundDirty;
    double fadeStartTime;
    vector2 mouseOffset;
    vector3 textScale;
    Ptr<TextLabel> textLabel;
    Ptr<TiledLabel> background;
    Util::Array<float> fullAlpha;
};

class TooltipWindow : public Window
{
    FoundationDeclareClass(TooltipWindow);
public:
    /// on the "Front" layer
    TooltipWindow();
    static TooltipWindow* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// opens on the layout and finds the tooltip under the canvas
    void Open(const zString& resourceName);
    void Close() override;
    /// never: the tooltip follows the mouse and must not take its clicks
    bool Inside(const vector2& p) override { return false; }
    Tooltip* GetTooltip() const { return this->tooltip.get_unsafe(); }

protected:
    ~TooltipWindow() override;

private:
    using Window::Open;
    static TooltipWindow* Singleton;
    Ptr<Tooltip> tooltip;
};
} // namespace UI
FoundationRegisterClass(UI::Tooltip);
FoundationRegisterClass(UI::TooltipWindow);
