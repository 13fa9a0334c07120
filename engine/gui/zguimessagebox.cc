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

// Builds a dialog out of child widgets each time it is shown and releases them when it is hidden.
// OnShow lets the base window set up its form layout, creates the label, icon and buttons under
// that layout, ties their edges to each other, and last sizes and centres the window. The refs
// filled there are what OnEvent compares a released button against and what OnHide releases. A
// setter called while the box is open therefore changes only the stored value, not the widgets on
// screen.
zImplementClass("zguimessagebox", zGuiMessageBox, "zguiclientwindow", nullptr)

namespace
{
// the skin's text font: no skin command sets it
const char* const TextFont = "GuiDefault";

zGuiTextButton*
NewButton(zKernelServer* ks, const char* name, const char* text, const char* font, const vector2& size,
          const vector4& color)
{
    // A bare name is created under the kernel's current directory, so the caller must have pushed
    // the layout first.
    zGuiTextButton* b = (zGuiTextButton*)ks->New("zguitextbutton", name);
    b->SetText(text);
    b->SetFont(font);
    b->SetAlignment(zGuiTextLabel::Center);
    b->SetDefaultBrush("button_n");
    b->SetPressedBrush("button_p");
    b->SetHighlightBrush("button_h");
    // Equal minimum and maximum sizes pin the button to the size of its brush, whatever the layout
    // would give it.
    b->SetMinSize(size);
    b->SetMaxSize(size);
    b->SetColor(color);
    return b;
}

float
Max(float a, float b)
{
    return a > b ? a : b;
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

//------------------------------------------------------------------------------
void
zGuiMessageBox::OnShow()
{
    zGuiServer* gui = zGuiServer::Instance();
    zGuiSkin* skin = gui->GetSkin();
    z_assert_as(skin, "skin");
    // The box can be dragged but neither resized nor closed by the window's own controls. Flags
    // and brush are set before the base OnShow so that it already runs with them.
    this->flags = (unsigned short)((this->flags | Movable) & ~(Resizable | Closeable));
    if (!this->GetDefaultBrush())
    {
        this->SetDefaultBrush("bgmessagebox");
    }
    zGuiClientWindow::OnShow();

    zKernelServer* ks = zKernelServer::Instance();
    zGuiFormLayout* layout = this->refFormLayout.get();
    // From here to PopCwd, New places the parts under the layout. The two calls must stay paired,
    // or later relative names in the kernel would resolve in the wrong place.
    ks->PushCwd(layout);

    zGuiTextLabel* label = (zGuiTextLabel*)ks->New("zguitextlabel", "TextLabel");
    z_assert_as(label, "textLabel");
    label->SetText(this->message.IsValid() ? this->message.Get() : "");
    label->SetFont(TextFont);
    label->SetColor(skin->GetTextColor());
    label->SetClipping(false);
    label->SetAlignment(zGuiTextLabel::Center);
    label->SetWordBreak(true);
    label->SetVCenter(true);
    layout->AttachForm(label, zGuiFormLayout::Top, 0.0f);

    zGuiButton* icon = 0;
    // The icon is a disabled button used as a picture, so only its disabled brush is set. It has
    // to exist before the label and the "Ok" button, as both attach their left edge to it.
    if (this->iconBrush.IsValid())
    {
        icon = (zGuiButton*)ks->New("zguibutton", "iconbutton");
        z_assert_as(icon, "iconButton");
        icon->SetDisabledBrush(this->iconBrush.Get());
        const vector2 iconSize = gui->ComputeScreenSpaceBrushSize(this->iconBrush.Get());
        icon->SetMinSize(iconSize);
        icon->SetMaxSize(iconSize);
        icon->Disable();
        icon->OnShow();
        this->refIconButton = icon;
        layout->AttachForm(icon, zGuiFormLayout::Left, -0.007f);
        layout->AttachForm(icon, zGuiFormLayout::Top, -0.01f);
        layout->AttachWidget(label, zGuiFormLayout::Left, icon, 0.0f);
    }
    else
    {
        layout->AttachForm(label, zGuiFormLayout::Left, 0.0f);
    }

    const vector2 s = gui->ComputeScreenSpaceBrushSize("button_n");
    const zString& buttonFont = skin->GetButtonFont();
    if (Ok == this->messageBoxType || OkCancel == this->messageBoxType)
    {
        zGuiTextButton* ok = NewButton(ks, "OkButton", this->okText.IsValid() ? this->okText.Get() : "",
                                       buttonFont.Get(), s, skin->GetButtonTextColor());
        z_assert_as(ok, "okButton");
        // Next to an icon the button follows it; alone and without an icon it is centred; with a
        // "Cancel" button it takes the left edge, as "Cancel" takes the right one.
        if (icon)
        {
            layout->AttachWidget(ok, zGuiFormLayout::Left, icon, 0.005f);
        }
        else if (Ok == this->messageBoxType)
        {
            layout->AttachPos(ok, zGuiFormLayout::HCenter, 0.5f);
        }
        else
        {
            layout->AttachForm(ok, zGuiFormLayout::Left, 0.005f);
        }
        layout->AttachForm(ok, zGuiFormLayout::Bottom, 0.005f);
        ok->OnShow();
        this->refOkButton = ok;
        layout->AttachForm(label, zGuiFormLayout::Right, 0.005f);
        // The label ends above the button, so a long message is laid out in the space that remains
        // over the button row.
        layout->AttachWidget(label, zGuiFormLayout::Bottom, ok, 0.005f);
    }
    if (OkCancel == this->messageBoxType)
    {
        zGuiTextButton* cancel =
            NewButton(ks, "CancelButton", this->cancelText.IsValid() ? this->cancelText.Get() : "",
                      buttonFont.Get(), s, skin->GetButtonTextColor());
        z_assert_as(cancel, "cancelButton");
        layout->AttachForm(cancel, zGuiFormLayout::Right, 0.005f);
        layout->AttachForm(cancel, zGuiFormLayout::Bottom, 0.005f);
        cancel->OnShow();
        this->refCancelButton = cancel;
    }
    // Without buttons the label has no neighbour below, so it is tied to the form's own bottom
    // edge.
    if (NoButtons == this->messageBoxType)
    {
        layout->AttachForm(label, zGuiFormLayout::Right, 0.005f);
        layout->AttachForm(label, zGuiFormLayout::Bottom, 0.005f);
    }
    // The label is shown last, once all its edges are attached.
    label->OnShow();
    this->refTextLabel = label;
    ks->PopCwd();

    vector2 size = gui->ComputeScreenSpaceBrushSize(this->GetDefaultBrush());
    if (this->autoSize)
    {
        // A text 0.5 wide asks for 0.6: over a brush 0.4 wide the box grows to 0.6, over one 0.7
        // wide it stays at 0.7. Width and height are decided separately.
        const vector2 extent = label->GetTextExtent();
        size.x = Max(size.x, 1.2f * extent.x);
        size.y = Max(size.y, 1.2f * extent.y);
    }
    this->SetMinSize(size);
    this->SetMaxSize(size);
    // A size of 0.4 by 0.2 gives the rectangle 0.3, 0.4 to 0.7, 0.6, centred on the screen. The
    // layout is updated after this because it works from the new rectangle.
    this->SetRect(zGuiRect(0.5f - size.x / 2.0f, 0.5f - size.y / 2.0f, 0.5f + size.x / 2.0f, 0.5f + size.y / 2.0f));
    this->UpdateLayout(this->rect);
}

void
zGuiMessageBox::OnHide()
{
    if (this->refTextLabel.isvalid())
    {
        this->refTextLabel->Release();
        // The ref must lose its target with this Release. If other code still held a reference to
        // the widget, the assertion would fire.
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
    if (zGuiEvent::ButtonUp == event.GetType() && event.GetWidget())
    {
        // The widget pointer is only compared, never followed, so it does not matter that Close
        // comes before the hook and the event.
        zGuiWidget* w = event.GetWidget();
        if (this->refOkButton.isvalid() && w == this->refOkButton.get_unsafe())
        {
            this->Close();
            this->OnOk();
            this->PutEvent(zGuiEvent::DialogOk);
        }
        else if (this->refCancelButton.isvalid() && w == this->refCancelButton.get_unsafe())
        {
            this->Close();
            this->OnCancel();
            this->PutEvent(zGuiEvent::DialogCancel);
        }
    }
    // The base window gets the event too, including one that has just closed the box.
    zGuiClientWindow::OnEvent(event);
}
