//------------------------------------------------------------------------------
//  zguitextwindow.cc
//------------------------------------------------------------------------------
#include "engine/gui/zguitextwindow.h"

#include <cstring>

#include "engine/gui/zguibutton.h"
#include "engine/gui/zguievent.h"
#include "engine/gui/zguiformlayout.h"
#include "engine/gui/zguiserver.h"
#include "engine/gui/zguiskin.h"
#include "engine/gui/zguitextview.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zfile.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/zkernelserver.h"
#include "foundation/core/debug.h"
#include "foundation/io/wholefile.h"

// Builds a text view and a button on each show, fills the view from the file and lets both widgets
// go on hide. OnShow runs the base version before it creates the children under the form layout,
// then calls LoadText, which needs the view to be there. The two refs are the shared state: OnShow
// sets them, OnHide and OnEvent test them before use. A button-up event from the button leads
// through OnEvent to Close.
zImplementClass("zguitextwindow", zGuiTextWindow, "zguiclientwindow", nullptr)

//------------------------------------------------------------------------------
void
zGuiTextWindow::OnShow()
{
    zGuiServer* gui = zGuiServer::Instance();
    zGuiSkin* skin = gui->GetSkin();
    z_assert_as(skin, "skin");
    zGuiClientWindow::OnShow();
    // Set on every show, so a place or size the window had before is not kept; the window covers
    // the middle 0.7 of the screen each way.
    this->SetRect(zGuiRect(0.15f, 0.15f, 0.85f, 0.85f));

    zKernelServer* ks = zKernelServer::Instance();
    zGuiFormLayout* layout = this->refFormLayout.get();
    // The children are created by bare name, so the layout must be the current directory until
    // PopCwd; each push needs its pop.
    ks->PushCwd(layout);

    zGuiTextButton* closeButton = (zGuiTextButton*)ks->New("zguitextbutton", "CloseButton");
    z_assert_as(closeButton, "closeButton");
    closeButton->SetText("Close");
    closeButton->SetFont("GuiSmall");
    closeButton->SetAlignment(zGuiTextLabel::Center);
    closeButton->SetDefaultBrush("button_n");
    closeButton->SetPressedBrush("button_p");
    closeButton->SetHighlightBrush("button_h");
    const vector2 buttonSize = gui->ComputeScreenSpaceBrushSize("button_n");
    // Equal minimum and maximum sizes pin the button to the size of its brush.
    closeButton->SetMinSize(buttonSize);
    closeButton->SetMaxSize(buttonSize);
    closeButton->SetColor(skin->GetButtonTextColor());
    layout->AttachForm(closeButton, zGuiFormLayout::Right, 0.005f);
    layout->AttachForm(closeButton, zGuiFormLayout::Bottom, 0.005f);
    closeButton->OnShow();
    this->refCloseTextButton = closeButton;

    zGuiTextView* textView = (zGuiTextView*)ks->New("zguitextview", "TextView");
    z_assert_as(textView, "textView");
    textView->SetDefaultBrush("list_background");
    textView->SetFont("GuiDefault");
    layout->AttachForm(textView, zGuiFormLayout::Top, 0.005f);
    layout->AttachForm(textView, zGuiFormLayout::Left, 0.005f);
    layout->AttachForm(textView, zGuiFormLayout::Right, 0.005f);
    // The view's lower edge hangs on the button, which is why the button is created and attached
    // first.
    layout->AttachWidget(textView, zGuiFormLayout::Bottom, closeButton, 0.005f);
    textView->OnShow();
    this->refTextView = textView;

    ks->PopCwd();
    this->LoadText();
    // Comes last, when the attachments of both children are known to the layout.
    this->UpdateLayout(this->rect);
}

void
zGuiTextWindow::OnHide()
{
    // The test lets OnHide run when no show has created the children. The next OnShow creates new
    // ones.
    if (this->refTextView.isvalid())
    {
        this->refTextView->Release();
    }
    if (this->refCloseTextButton.isvalid())
    {
        this->refCloseTextButton->Release();
    }
    zGuiClientWindow::OnHide();
}

void
zGuiTextWindow::OnEvent(const zGuiEvent& event)
{
    if (zGuiEvent::ButtonUp == event.GetType() && this->refCloseTextButton.isvalid() &&
        event.GetWidget() == this->refCloseTextButton.get_unsafe())
    {
        this->Close();
    }
    zGuiClientWindow::OnEvent(event);
}

//------------------------------------------------------------------------------
void
zGuiTextWindow::LoadText()
{
    zGuiTextView* view = this->refTextView.get();
    view->ClearLines();
    if (this->filename.IsEmpty())
    {
        view->AppendLine("No filename!");
    }
    else
    {
        zFile* file = zFileServer2::Instance()->NewFileObject();
        // Open runs as part of this test, so the branches depend on their order: opened but too
        // large ends here, opened and fitting falls to the IsOpen branch, and a failed open
        // reaches the last one.
        if (file->Open(this->filename, "r") &&
            !IO::WholeFileFits(this->filename.Get(), file->GetSize(), IO::FileKinds::Text))
        {
            // every line becomes a line of the view: a text's bound holds
            zString msg;
            msg.Format("The text file '%.900s' is too large!", Core::QuotedText(this->filename.Get()).Get());
            view->AppendLine(msg.Get());
            file->Close();
        }
        else if (file->IsOpen())
        {
            char line[1024];
            while (file->GetS(line, sizeof(line)))
            {
                // a line of a file with CR LF endings
                const size_t len = strlen(line);
                // A blank line has length 0, and the length test keeps the index from going below
                // the array. For "abc" and a CR the length is 4, and line[3] becomes the end of
                // the string.
                if (len > 0 && '\r' == line[len - 1])
                {
                    line[len - 1] = 0;
                }
                view->AppendLine(line);
            }
            file->Close();
        }
        else
        {
            zString msg;
            msg.Format("Could not open text file '%.900s'!", Core::QuotedText(this->filename.Get()).Get());
            view->AppendLine(msg.Get());
        }
        // Reached from all three branches; the two that had the file open have closed it by then.
        file->Release();
    }
    view->UpdateSlider();
}
