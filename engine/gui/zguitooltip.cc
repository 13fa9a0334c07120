//------------------------------------------------------------------------------
//  zguitooltip.cc
//------------------------------------------------------------------------------
#include "engine/gui/zguitooltip.h"

#include <algorithm>

#include "engine/gfx2/zgfxserver2.h"
#include "engine/gui/zguimousecursor.h"
#include "engine/gui/zguiserver.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/ztimeserver.h"
#include "foundation/core/debug.h"

// Sizes a text box, places it by the mouse and draws it with a fade-in. Text and font changes mark
// the size as dirty, and UpdateLayout measures again only then, while the position is worked out
// on every call. OnShow arms the fade, and the first Render after it stamps the start time, so the
// fade counts from the first drawn frame and not from the call to OnShow.
zImplementClass("zguitooltip", zGuiToolTip, "zguitextlabel", nullptr)

namespace
{
double
Now()
{
    // Without a time server the time stands at 0.0.
    return zTimeServer::HasInstance() ? zTimeServer::Instance()->GetTime() : 0.0;
}
} // namespace

//------------------------------------------------------------------------------
zGuiToolTip::zGuiToolTip() :
    justShown(false),
    fading(false),
    showTime(0.0),
    drawColor(1.0f, 1.0f, 1.0f, 1.0f),
    sizeDirty(true)
{
    this->SetDefaultBrush("tooltip");
    // hidden until a request shows it
    this->shown = false;
}

float
zGuiToolTip::FadeAlpha(bool justShown, bool& fading, double showTime, double fadeTime, double now)
{
    // The first frame has no start time yet, so it is drawn with alpha 0. A fade time of 0 skips
    // this and gives full alpha at once.
    if (justShown && fadeTime > 0.0)
    {
        return 0.0f;
    }
    if (fading)
    {
        if (fadeTime > 0.01 && showTime + fadeTime > now)
        {
            // With showTime 10.0, fadeTime 0.5 and now 10.1 the alpha is 0.1 / 0.5 = 0.2; from
            // 10.5 on the fade is over and the result stays 1. The clamp covers a clock that has
            // gone back behind showTime.
            return (float)std::clamp((now - showTime) / fadeTime, 0.0, 1.0);
        }
        fading = false;
    }
    return 1.0f;
}

//------------------------------------------------------------------------------
void
zGuiToolTip::OnShow()
{
    this->UpdateLayout();
    this->justShown = true;
    this->fading = true;
    // Calls the zGuiWidget version directly, past the label classes in between.
    zGuiWidget::OnShow();
}

bool
zGuiToolTip::OnMouseMoved(const vector2& mousePos)
{
    // Makes the box follow the mouse.
    this->UpdateLayout();
    return zGuiLabel::OnMouseMoved(mousePos);
}

void
zGuiToolTip::SetText(const char* text)
{
    zGuiTextLabel::SetText(text);
    // The flag must be set before UpdateLayout, or the box would keep the size of the old text. As
    // the text is measured right here, the label needs its font before this call.
    this->sizeDirty = true;
    this->UpdateLayout();
}

void
zGuiToolTip::SetFont(const char* name)
{
    zGuiTextLabel::SetFont(name);
    this->sizeDirty = true;
    this->UpdateLayout();
}

//------------------------------------------------------------------------------
/**
    Below the mouse by the cursor's height: the GUI cursor's when it is
    drawn and has a brush, else 32 display pixels.
*/
void
zGuiToolTip::UpdateLayout()
{
    zGfxServer2* gfx = zGfxServer2::Instance();
    zGuiServer* gui = zGuiServer::Instance();
    if (this->sizeDirty)
    {
        // measured in the label's font (fatal when it has none)
        this->size = this->GetTextExtent() + this->border * 2.0f;
        this->size.x += 0.0025f;
        this->sizeDirty = false;
    }
    const zDisplayMode2 mode = gfx->GetDisplayMode();
    z_assert_as(mode.GetWidth() > 0, "this->width > 0");
    z_assert_as(mode.GetHeight() > 0, "this->height > 0");
    // On a display 768 pixels high the fallback is 32 / 768, about 0.042, so a mouse at y 0.5 puts
    // the top of the box at about 0.542. Only the height is used below.
    vector2 cursorSize(32.0f / float(mode.GetWidth()), 32.0f / float(mode.GetHeight()));
    if (zGfxServer2::Gui == gfx->GetCursorVisibility())
    {
        zGuiWidget* w = gui->GetMouseCursor();
        zGuiMouseCursor* cursor = dynamic_cast<zGuiMouseCursor*>(w);
        if (cursor && cursor->HasBrush())
        {
            cursorSize = cursor->GetSize();
        }
    }
    const vector2& mouse = gui->GetMousePos();
    zGuiRect r(mouse.x, mouse.y + cursorSize.y, 0.0f, 0.0f);
    r.right = r.left + this->size.x;
    r.bottom = r.top + this->size.y;
    this->SetRect(zGuiServer::ClampRect(r));
}

bool
zGuiToolTip::Render()
{
    if (!this->shown)
    {
        return false;
    }
    const double now = Now();
    this->drawColor.set(1.0f, 1.0f, 1.0f, 1.0f);
    this->drawColor.w = FadeAlpha(this->justShown, this->fading, this->showTime,
                                  zGuiServer::Instance()->GetToolTipFadeInTime(), now);
    zGuiServer* gui = zGuiServer::Instance();
    // The global colour applies to more than this widget, so it is kept and put back after the
    // label has drawn with the faded one.
    const vector4 kept = gui->GetGlobalColor();
    gui->SetGlobalColor(this->drawColor);
    if (this->justShown)
    {
        // Must come after FadeAlpha, which has to see justShown still set in this frame.
        this->showTime = now;
        this->justShown = false;
    }
    zGuiTextLabel::Render();
    gui->SetGlobalColor(kept);
    return true;
}
