//------------------------------------------------------------------------------
//  zguimessagebox.cc
//------------------------------------------------------------------------------
#include "engine/gui/zguimessagebox.h"

#include "engine/gui/zguibutton.h"
#include "engine/gui/zguievent.h"
#include "engine/gui/zguiformlayout.h"
#include "engine/gui/zguiserver.h"
#include "engine/gui/zguiskin.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zkernelserver.h"
#include "foundation/core/debug.h"

zImplementClass("zguimessagebox", zGuiMessageBox, "zguiclientwindow", nullptr)

namespace
{
zGuiTextButton*
NewButton(const char* name, const char* text, zGuiSkin* skin, const vector2& size)
{
    zGuiTextButton* b = (zGuiTextButton*)zKernelServer::Instance()->New("zguitextbutton", name);
    b->SetText(text);
    b->SetFont(skin->GetButtonFont().IsValid() ? skin->GetButtonFont().Get() : "GuiSmall");
    b->SetAlignment(zGuiTextLabel::Center);
    b->SetDefaultBrush("button_n");
    b->SetPressedBrush("button_p");
    b->SetHighlightBrush("button_h");
    b->SetMinSize(size);
    b->SetMaxSize(size);
    b->SetColor(skin->GetButtonTextColor());
    return b;
}
} // namespace

//------------------------------------------------------------------------------
zGuiMessageBox::zGuiMessageBox() :
    okText("Ok"),
    cancelText("Cancel"),
    messageBoxType(Ok),
    autoSize(false)
{
}

zGuiMessageBox::~zGuiMessageBox() = default;

//------------------------------------------------------------------------------
void
zGuiMessageBox::OnShow()
{
    zGuiServer* gui = zGuiServer::Instance();
    zGuiSkin* skin = gui->GetSkin();
    z_assert_as(skin, "skin");
    this->SetFlags((this->GetFlags() | Movable) & ~(Resizable | Closeable));
    if (!this->GetDefaultBrush())
    {
        this->SetDefaultBrush("bgmessagebox");
    }
    zGuiClientWindow::OnShow();

    zKernelServer* ks = zKernelServer::Instance();
    zGuiFormLayout* form = this->refFormLayout.get();
    ks->PushCwd(form);
    zGuiTextLabel* label = (zGuiTextLabel*)ks->New("zguitextlabel", "TextLabel");
    z_assert_as(label, "textLabel");
    label->SetText(this->message.Get());
    label->SetFont("GuiDefault");
    label->SetColor(skin->GetTextColor());
    label->SetClipping(false);
    label->SetAlignment(zGuiTextLabel::Center);
    label->SetWordBreak(true);
    label->SetVCenter(true);
    form->AttachForm(label, zGuiFormLayout::Top, 0.0f);

    zGuiButton* icon = 0;
    if (this->iconBrush.IsValid())
    {
        icon = (zGuiButton*)ks->New("zguibutton", "iconbutton");
        z_assert_as(icon, "iconButton");
        icon->SetDisabledBrush(this->iconBrush.Get());
        const vector2 s = gui->ComputeScreenSpaceBrushSize(this->iconBrush.Get());
        icon->SetMinSize(s);
        icon->SetMaxSize(s);
        icon->Disable();
        icon->OnShow();
        this->refIconButton = icon;
        form->AttachForm(icon, zGuiFormLayout::Left, -0.007f);
        form->AttachForm(icon, zGuiFormLayout::Top, -0.01f);
        form->AttachWidget(label, zGuiFormLayout::Left, icon, 0.0f);
    }
    else
    {
        form->AttachForm(label, zGuiFormLayout::Left, 0.0f);
    }

    const vector2 s = gui->ComputeScreenSpaceBrushSize("button_n");
    if (Ok == this->messageBoxType || OkCancel == this->messageBoxType)
    {
        zGuiTextButton* ok = NewButton("OkButton", this->okText.Get(), skin, s);
        z_assert_as(ok, "okButton");
        if (icon)
        {
            form->AttachWidget(ok, zGuiFormLayout::Left, icon, 0.005f);
        }
        else if (Ok == this->messageBoxType)
        {
            form->AttachPos(ok, zGuiFormLayout::HCenter, 0.5f);
        }
        else
        {
            form->AttachForm(ok, zGuiFormLayout::Left, 0.005f);
        }
        form->AttachForm(ok, zGuiFormLayout::Bottom, 0.005f);
        ok->OnShow();
        this->refOkButton = ok;
        form->AttachForm(label, zGuiFormLayout::Right, 0.005f);
        form->AttachWidget(label, zGuiFormLayout::Bottom, ok, 0.005f);
    }
    if (OkCancel == this->messageBoxType)
    {
        zGuiTextButton* cancel = NewButton("CancelButton", this->cancelText.Get(), skin, s);
        z_assert_as(cancel, "cancelButton");
        form->AttachForm(cancel, zGuiFormLayout::Right, 0.005f);
        form->AttachForm(cancel, zGuiFormLayout::Bottom, 0.005f);
        cancel->OnShow();
        this->refCancelButton = cancel;
    }
    if (NoButtons == this->messageBoxType)
    {
        form->AttachForm(label, zGuiFormLayout::Right, 0.005f);
        form->AttachForm(label, zGuiFormLayout::Bottom, 0.005f);
    }
    label->OnShow();
    this->refTextLabel = label;
    ks->PopCwd();

    vector2 size = gui->ComputeScreenSpaceBrushSize(this->GetDefaultBrush());
    if (this->autoSize)
    {
        const vector2 t = label->GetTextExtent();
        size.x = size.x > 1.2f * t.x ? size.x : 1.2f * t.x;
        size.y = size.y > 1.2f * t.y ? size.y : 1.2f * t.y;
    }
    this->SetMinSize(size);
    this->SetMaxSize(size);
    this->SetRect(zGuiRect(0.5f - size.x / 2.0f, 0.5f - size.y / 2.0f, 0.5f + size.x / 2.0f, 0.5f + size.y / 2.0f));
    this->UpdateLayout(this->rect);
}

void
zGuiMessageBox::OnHide()
{
    if (this->refTextLabel.isvalid())
    {
        this->refTextLabel->Release();
        z_assert_as(!this->refTextLabel.isvalid(), "!this->refTextLabel.isvalid()");
    }
    if (this->refOkButton.isvalid())
    {
        this->refOkButton->Release();
        z_assert_as(!this->refOkButton.isvalid(), "!this->refOkButton.isvalid()");
    }
    if (this->refCancelButton.isvalid())
    {
        this->refCancelButton->Release();
        z_assert_as(!this->refCancelButton.isvalid(), "!this->refCancelButton.isvalid()");
    }
    if (this->refIconButton.isvalid())
    {
        this->refIconButton->Release();
        z_assert_as(!this->refIconButton.isvalid(), "!this->refIconButton.isvalid()");
    }
    zGuiClientWindow::OnHide();
}

void
zGuiMessageBox::OnEvent(const zGuiEvent& event)
{
    zGuiWidget* w = event.GetWidget();
    if (w && zGuiEvent::ButtonUp == event.GetType())
    {
        if (w == this->refOkButton.get_unsafe())
        {
            this->Close();
            this->OnOk();
            this->PutEvent(zGuiEvent::DialogOk);
        }
        else if (w == this->refCancelButton.get_unsafe())
        {
            this->Close();
            this->OnCancel();
            this->PutEvent(zGuiEvent::DialogCancel);
        }
    }
    zGuiClientWindow::OnEvent(event);
}
