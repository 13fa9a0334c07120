//------------------------------------------------------------------------------
//  zguicheckbuttongroup2.cc
//------------------------------------------------------------------------------
#include "engine/gui/zguicheckbuttongroup2.h"

#include "engine/gui/zguicheckbutton.h"
#include "engine/gui/zguievent.h"
#include "engine/gui/zguiserver.h"
#include "engine/gui/zguiskin.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zkernelserver.h"
#include "foundation/core/debug.h"

// Builds a row of buttons from lists of texts, tooltips and brush names and keeps one selected
// index for them. The lists have to be filled before OnShow, which reads them to create and attach
// the buttons. From then on a click travels as an event: the button raises its action, OnEvent
// looks the sender up among the buttons, stores its index, refreshes the states and sends an
// action in the group's name. OnHide stops the listening and drops the attachments.
zImplementClass("zguicheckbuttongroup2", zGuiCheckButtonGroup2, "zguiformlayout", nullptr)

//------------------------------------------------------------------------------
zGuiCheckButtonGroup2::zGuiCheckButtonGroup2() :
    selection(0),
    fontName("GuiSmall"),
    spacing(0.005f)
{
}

zGuiCheckButtonGroup2::~zGuiCheckButtonGroup2() = default;

//------------------------------------------------------------------------------
void
zGuiCheckButtonGroup2::AddOption(const char* text)
{
    z_assert(text);
    this->options.Append(zString(text));
}

void
zGuiCheckButtonGroup2::AddTooltip(const char* text)
{
    z_assert(text);
    this->tooltips.Append(zString(text));
}

void
zGuiCheckButtonGroup2::AddBrushes(const char* normal, const char* pressed, const char* highlight)
{
    z_assert(normal && pressed && highlight);
    // The three lists grow together, so one index picks the brushes of the same option in each of
    // them.
    this->normalBrushes.Append(zString(normal));
    this->pressedBrushes.Append(zString(pressed));
    this->highlightBrushes.Append(zString(highlight));
}

void
zGuiCheckButtonGroup2::ClearOptions()
{
    this->options.Clear();
    this->tooltips.Clear();
    this->normalBrushes.Clear();
    this->pressedBrushes.Clear();
    this->highlightBrushes.Clear();
}

zGuiCheckButton*
zGuiCheckButtonGroup2::GetButton(int index) const
{
    if (index < 0 || index >= this->refButtons.Size())
    {
        return 0;
    }
    return this->refButtons[index].get_unsafe();
}

void
zGuiCheckButtonGroup2::SetSelection(int index)
{
    // May be called before the first show: UpdateButtons does nothing without buttons, and OnShow
    // applies the stored index. Once buttons exist, the index must lie between 0 and
    // GetNumButtons() - 1.
    this->selection = index;
    this->UpdateButtons();
}

void
zGuiCheckButtonGroup2::SetFont(const char* name)
{
    z_assert(name);
    this->fontName = name;
}

//------------------------------------------------------------------------------
void
zGuiCheckButtonGroup2::OnShow()
{
    const int num = this->options.Size();
    z_assert_as(num > 0, "this->options.Size() > 0");
    // References from an earlier show go first, or the new ones would be appended behind them and
    // the indices would no longer match the options.
    this->refButtons.Clear();
    zGuiWidget::OnShow();

    zGuiServer* gui = zGuiServer::Instance();
    zGuiSkin* skin = gui->GetSkin();
    z_assert_as(skin, "skin");
    const bool ownBrushes = this->normalBrushes.Size() > 0;
    const vector2 size = gui->ComputeScreenSpaceBrushSize(ownBrushes ? this->normalBrushes[0].Get() : "button_n");
    // One gap fewer than buttons: three of width 0.1 with a spacing of 0.005 need 0.3 + 0.01 =
    // 0.31. Setting this as both minimum and maximum fixes the size.
    const vector2 groupSize((float)num * size.x + (float)(num - 1) * this->spacing, size.y);
    this->SetMinSize(groupSize);
    this->SetMaxSize(groupSize);

    zKernelServer* ks = zKernelServer::Instance();
    // The buttons are created by relative name, so the group has to be the current directory for
    // them to become its children.
    ks->PushCwd(this);
    zGuiCheckButton* previous = 0;
    for (int i = 0; i < num; i++)
    {
        zString name;
        name.Format("Button%d", i);
        zGuiCheckButton* b = (zGuiCheckButton*)ks->New("zguicheckbutton", name.Get());
        b->SetDefaultBrush(ownBrushes ? this->normalBrushes[i].Get() : "button_n");
        b->SetPressedBrush(this->pressedBrushes.Size() > 0 ? this->pressedBrushes[i].Get() : "button_p");
        b->SetHighlightBrush(this->highlightBrushes.Size() > 0 ? this->highlightBrushes[i].Get() : "button_h");
        if (this->tooltips.Size() > 0)
        {
            b->SetTooltip(this->tooltips[i].Get());
        }
        b->SetMinSize(size);
        b->SetMaxSize(size);
        b->SetText(this->options[i].Get());
        b->SetFont(this->fontName.Get());
        b->SetAlignment(zGuiTextLabel::Center);
        b->SetColor(skin->GetButtonTextColor());
        // Only the first button is tied to the form; a later one hangs on its predecessor, so no
        // position has to be computed.
        if (previous)
        {
            this->AttachWidget(b, Left, previous, this->spacing);
        }
        else
        {
            this->AttachForm(b, Left, 0.0f);
        }
        this->AttachForm(b, Top, 0.0f);
        b->OnShow();
        this->refButtons.Append(zRef<zGuiCheckButton>());
        this->refButtons.Back() = b;
        previous = b;
    }
    ks->PopCwd();
    this->UpdateButtons();
    this->UpdateLayout(this->rect);
    gui->RegisterEventListener(this);
}

void
zGuiCheckButtonGroup2::OnHide()
{
    zGuiServer::Instance()->UnregisterEventListener(this);
    // OnShow attaches the buttons anew, so attachments left over from this show would pile up on
    // the next.
    this->ClearAttachments();
    zGuiWidget::OnHide();
}

void
zGuiCheckButtonGroup2::UpdateButtons()
{
    const int num = this->refButtons.Size();
    if (0 == num)
    {
        return;
    }
    for (int i = 0; i < num; i++)
    {
        zGuiCheckButton* b = this->refButtons[i].get();
        // With this flag a button skips its own hover test and leaves the value set by the group's
        // OnMouseMoved alone.
        b->SetGroupHighlight(true);
        b->SetState(false);
    }
    this->refButtons[this->selection]->SetState(true);
}

bool
zGuiCheckButtonGroup2::OnMouseMoved(const vector2& mousePos)
{
    const int num = this->refButtons.Size();
    for (int i = 0; i < num; i++)
    {
        zGuiCheckButton* b = this->refButtons[i].get();
        if (b->Inside(mousePos))
        {
            // Clearing all the buttons before setting one keeps at most one highlighted: where two
            // neighbours both contain the position, the later one wins.
            for (int j = 0; j < num; j++)
            {
                this->refButtons[j]->SetMouseOver(false);
            }
            b->SetMouseOver(true);
        }
        else
        {
            b->SetMouseOver(false);
        }
    }
    zGuiWidget::OnMouseMoved(mousePos);
    return true;
}

void
zGuiCheckButtonGroup2::OnEvent(const zGuiEvent& event)
{
    if (zGuiEvent::Action == event.GetType())
    {
        zGuiWidget* w = event.GetWidget();
        const int num = this->refButtons.Size();
        for (int i = 0; w && i < num; i++)
        {
            if (this->refButtons[i].get_unsafe() == w)
            {
                this->selection = i;
                this->UpdateButtons();
                // The event names the group as its widget, so listeners compare with the group and
                // not with a button. If it comes back to this method it matches no button, which
                // keeps it from going round in a loop.
                zGuiServer::Instance()->PutEvent(zGuiEvent(this, zGuiEvent::Action));
                break;
            }
        }
    }
    zGuiWidget::OnEvent(event);
}
