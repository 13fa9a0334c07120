#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuiToolTip

    The tooltip (kernel class "zguitooltip", a text label; "Tooltip" under
    the GUI root): a box of its text just below the mouse cursor, kept
    inside the screen, 0.0025 wider than the text and its borders. The GUI
    server shows it while somebody asks for it every frame and draws it
    after the root window; it fades in over the server's fade-in time of
    time-server time, its first frame fully transparent. Its box is the
    skin brush "tooltip".
*/
#include "engine/gui/zguilabel.h"

class zGuiToolTip : public zGuiTextLabel
{
public:
    zGuiToolTip();

    void OnShow() override;
    bool OnMouseMoved(const vector2& mousePos) override;
    void SetText(const char* text) override;
    void SetFont(const char* name) override;
    bool Render() override;

    /// the box's size in screen units
    const vector2& GetSize() const { return this->size; }
    /// the alpha of a fade-in of fadeTime seconds shown at showTime; clears
    /// fading once it is over
    static float FadeAlpha(bool justShown, bool& fading, double showTime, double fadeTime, double now);

protected:
    ~zGuiToolTip() override = default;

private:
    void UpdateLayout();

    bool justShown;
    bool fading;
    double showTime;
    vector4 drawColor;
    vector2 size;
    bool sizeDirty;
};
