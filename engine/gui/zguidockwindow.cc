//------------------------------------------------------------------------------
//  zguidockwindow.cc
//------------------------------------------------------------------------------
#include "engine/gui/zguidockwindow.h"

#include <cstring>

#include "engine/gui/zguibutton.h"
#include "engine/gui/zguievent.h"
#include "engine/gui/zguiformlayout.h"
#include "engine/gui/zguiserver.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/script/zscriptserver.h"
#include "foundation/core/debug.h"

// Shows a bar of buttons along the bottom of the screen, driven by the Buttons table. OnShow
// creates one button per row and stores it in refButtons under the row's index. OnEvent looks up a
// released button there, and the index decides the action: toggle the system GUI, request the end
// of the program, or open the window class named in the row. OnHide releases the buttons again.
zImplementClass("zguidockwindow", zGuiDockWindow, "zguiclientwindow", nullptr)

namespace
{
// The row order is the order on the bar from left to right. The second column is a stem for three
// brushes: "console" becomes "console_n", "console_p" and "console_h". The rows without a window
// class are handled by their index.
const zGuiDockWindow::ButtonDesc Buttons[zGuiDockWindow::NumButtons] = {
    { "ConsoleButton", "console", "Command Console", "zguiconsolewindow" },
    { "TexBrowserButton", "texbrowser", "Texture Browser", "zguitexbrowserwindow" },
    { "GfxBrowserButton", "gfxbrowser", "Graphics Browser", "zguigraphicsbrowserwindow" },
    { "HardpointButton", "hardpoint", "Attach objects to Hardpoints", "zguihardpointsbrowserwindow" },
    { "SceneControlButton", "contrwindow", "Scene Control", "zguiscenecontrolwindow" },
    { "WatcherButton", "dbgwindow", "Debug Watchers", "zguiwatcherwindow" },
    { "SysInfoButton", "syswindow", "System Info", "zguisysteminfowindow" },
    { "AdjustDisplayButton", "disp", "Adjust Display", "zguiadjustdisplaywindow" },
    { "HideButton", "hidegui", "Hide System GUI", 0 },
    { "CharacterControlButton", "charwindow", "Control Characters", "zguicharactercontrolwindow" },
    { "QuitButton", "quit", "Quit Application", 0 },
};
// Both indices count table rows from 0 and must move along when rows are added or reordered;
// otherwise OnEvent would pass a null class name to OpenWindow.
const int HideButton = 8;
const int QuitButton = 10;
} // namespace

//------------------------------------------------------------------------------
zGuiDockWindow::zGuiDockWindow() : refScriptServer("/sys/servers/script") {}

zGuiDockWindow::~zGuiDockWindow() = default;

const zGuiDockWindow::ButtonDesc&
zGuiDockWindow::GetButtonDesc(int index)
{
    // Valid indices are 0 to NumButtons - 1; the result refers to the static table, so it stays
    // valid.
    z_assert((index >= 0) && (index < NumButtons));
    return Buttons[index];
}

//------------------------------------------------------------------------------
/**
    Every button is the size of "console_n"; the bar is eleven of them wide
    and stands on the bottom edge, centred.
*/
void
zGuiDockWindow::OnShow()
{
    // Cleared before the base OnShow, so that it already meets a fixed window without title bar or
    // close button. The cast brings the int that ~ yields back to the width of the flags.
    this->flags &= (unsigned short)~(Movable | Resizable | Closeable | TitleBar);
    zGuiClientWindow::OnShow();

    zGuiServer* gui = zGuiServer::Instance();
    zKernelServer* ks = zKernelServer::Instance();
    zGuiFormLayout* layout = this->refFormLayout.get();
    // The buttons become children of the form under their table names.
    ks->PushCwd(layout);
    const vector2 s = gui->ComputeScreenSpaceBrushSize("console_n");
    zGuiButton* prev = 0;
    for (int i = 0; i < NumButtons; i++)
    {
        const ButtonDesc& desc = Buttons[i];
        zGuiButton* btn = (zGuiButton*)ks->New("zguibutton", desc.name);
        z_assert_as(btn, "btn");
        zString brush;
        brush.Format("%s_n", desc.brush);
        btn->SetDefaultBrush(brush.Get());
        brush.Format("%s_p", desc.brush);
        btn->SetPressedBrush(brush.Get());
        brush.Format("%s_h", desc.brush);
        btn->SetHighlightBrush(brush.Get());
        btn->SetMinSize(s);
        btn->SetMaxSize(s);
        btn->SetTooltip(desc.tooltip);
        // The first button is tied to the form's left edge and each later one to the button before
        // it, so the row forms a chain and creation order matters.
        if (0 == prev)
        {
            layout->AttachForm(btn, zGuiFormLayout::Left, 0.0f);
            layout->AttachForm(btn, zGuiFormLayout::Top, 0.0f);
            layout->AttachForm(btn, zGuiFormLayout::Bottom, 0.0f);
        }
        else
        {
            layout->AttachForm(btn, zGuiFormLayout::Top, 0.0f);
            layout->AttachForm(btn, zGuiFormLayout::Bottom, 0.0f);
            layout->AttachWidget(btn, zGuiFormLayout::Left, prev, 0.0f);
        }
        if (0 == strcmp(desc.name, "HardpointButton") || QuitButton == i)
        {
            layout->AttachForm(btn, zGuiFormLayout::Right, 0.0f);
        }
        btn->OnShow();
        this->refButtons[i] = btn;
        // The next button attaches to this one.
        prev = btn;
    }
    ks->PopCwd();

    // Sizes are fractions of the screen. With a button of 0.05 by 0.04, eleven buttons are 0.55
    // wide, so the bar runs from 0.225 to 0.775 across and from 0.96 to 1 down.
    const float w = float(NumButtons) * s.x;
    const float h = s.y;
    this->SetRect(zGuiRect(0.5f - w / 2.0f, 1.0f - h, 0.5f + w / 2.0f, 1.0f));
    // still hidden, so SetRect has not placed the parts
    this->UpdateLayout(this->rect);
}

void
zGuiDockWindow::OnHide()
{
    for (int i = 0; i < NumButtons; i++)
    {
        // Expects every button to exist, so OnHide must follow an OnShow.
        this->refButtons[i].get()->Release();
    }
    zGuiClientWindow::OnHide();
}

//------------------------------------------------------------------------------
/**
    A tool window whose class the kernel does not have opens nothing:
    NewWindow would end the program on it.
*/
void
zGuiDockWindow::OpenWindow(const char* className)
{
    // The name must not be null; the class is looked up before NewWindow is called.
    if (zKernelServer::Instance()->FindClass(className))
    {
        zGuiServer::Instance()->NewWindow(className, true);
    }
    else
    {
        z_printf("zGuiDockWindow: no window class '%s'\n", Core::QuotedText(className).Get());
    }
}

void
zGuiDockWindow::OnEvent(const zGuiEvent& event)
{
    zGuiWidget* w = event.GetWidget();
    // Acts on the release of a button, not on the press; events without a widget are skipped.
    if (zGuiEvent::ButtonUp == event.GetType() && w)
    {
        for (int i = 0; i < NumButtons; i++)
        {
            if (w != this->refButtons[i].get())
            {
                continue;
            }
            zGuiServer* gui = zGuiServer::Instance();
            if (HideButton == i)
            {
                gui->ToggleSystemGui();
            }
            else if (QuitButton == i)
            {
                // Only sets a request on the script server; this handler carries on normally.
                this->refScriptServer->SetQuitRequested(true);
            }
            else
            {
                this->OpenWindow(Buttons[i].windowClass);
            }
            // At most one button matches, and leaving here means refButtons is not read again
            // after the action has run.
            break;
        }
    }
    // The base class gets every event, including those handled above.
    zGuiClientWindow::OnEvent(event);
}
