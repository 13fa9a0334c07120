//------------------------------------------------------------------------------
//  zguicoloradjustwindow.cc
//------------------------------------------------------------------------------
#include "engine/gui/zguicoloradjustwindow.h"

#include "engine/gui/zguicoloradjust.h"
#include "engine/gui/zguievent.h"
#include "engine/gui/zguiserver.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zkernelserver.h"
#include "foundation/core/debug.h"

zImplementClass("zguicoloradjustwindow", zGuiColorAdjustWindow, "zguiclientwindow", nullptr)

zGuiColorAdjustWindow::~zGuiColorAdjustWindow() = default;

void
zGuiColorAdjustWindow::OnShow()
{
    this->SetFlags(this->GetFlags() & ~Resizable);
    zGuiClientWindow::OnShow();
    this->SetTitle("Color Adjustment");

    const vector2 s = zGuiColorAdjust::ScreenScale();
    zKernelServer* ks = zKernelServer::Instance();
    zGuiFormLayout* form = this->refFormLayout.get();
    ks->PushCwd(form);
    zGuiColorAdjust* adjust = (zGuiColorAdjust*)ks->New("zguicoloradjust", "ColorAdjust");
    z_assert_as(adjust, "colorAdjust");
    form->AttachForm(adjust, zGuiFormLayout::Top, 0.005f * s.y);
    form->AttachForm(adjust, zGuiFormLayout::Bottom, 0.005f * s.y);
    form->AttachForm(adjust, zGuiFormLayout::Left, 0.005f * s.x);
    form->AttachForm(adjust, zGuiFormLayout::Right, 0.005f * s.x);
    adjust->OnShow();
    adjust->SetShown(true);
    this->refColorAdjust = adjust;
    ks->PopCwd();

    this->SetRect(zGuiRect(0.0f, 0.0f, 0.4f * s.x, 0.65f * s.y));
    this->UpdateLayout(this->rect);
}

void
zGuiColorAdjustWindow::OnHide()
{
    zGuiColorAdjust* adjust = this->refColorAdjust.get();
    if (adjust->IsShown())
    {
        adjust->OnHide();
        adjust->SetShown(false);
    }
    adjust->Release();
    zGuiClientWindow::OnHide();
}

void
zGuiColorAdjustWindow::OnEvent(const zGuiEvent& event)
{
    zGuiColorAdjust* adjust = this->refColorAdjust.get_unsafe();
    if (adjust && event.GetWidget() == adjust && zGuiEvent::SliderChanged == event.GetType())
    {
        zGuiServer::Instance()->PutEvent(zGuiEvent(this, zGuiEvent::SliderChanged));
    }
    zGuiClientWindow::OnEvent(event);
}

void
zGuiColorAdjustWindow::SetColor(const vector4& c)
{
    this->refColorAdjust->SetColor(c);
}

const vector4&
zGuiColorAdjustWindow::GetColor() const
{
    return this->refColorAdjust->GetColor();
}
