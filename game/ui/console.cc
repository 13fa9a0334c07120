//------------------------------------------------------------------------------
//  console.cc
//------------------------------------------------------------------------------
#include "game/ui/console.h"
#include <cstdarg>
#include <cstring>
#include "engine/gui/zguiserver.h"
#include "engine/gui/zguitextview.h"
#include "engine/gui/zguiwindow.h"
#include "engine/kernel/zkernelserver.h"
#include "platform/cnumber.h"

namespace UI
{
// Prints text in two layers: a base that writes to the program's console output and a derived
// class that shows lines in a GUI text view. Printf formats its arguments and calls the virtual
// Print, so formatted and plain text take the same path. The derived Print wraps and splits the
// text into a kept list of lines, trims that list and refills the view from it. The base
// constructor and destructor set and clear the one instance pointer, so a second console must not
// be made while one exists.
FoundationImplementAbstractClass(UI::Console, Foundation::RefCounted);
FoundationImplementClass(UI::ConsoleImpl, UI::Console);

namespace
{
// Only the side effect of the initialiser matters: it registers the base class with the factory
// during static initialisation.
const bool consoleRegistered [[maybe_unused]] = Foundation::Factory::RegisterClass(&Console::RTTI, "UI::Console");
} // namespace

Console* Console::Singleton = 0;

//------------------------------------------------------------------------------
Console::Console() :
    visible(false)
{
    z_assert(Singleton == 0);
    Singleton = this;
}

Console::~Console()
{
    z_assert(Singleton == this);
    Singleton = 0;
}

Console*
Console::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

void
Console::Print(const zString& text)
{
    z_printf("%s", text.Get() ? text.Get() : "");
}

void
Console::Show()
{
    this->visible = true;
}

void
Console::Hide()
{
    this->visible = false;
}

//------------------------------------------------------------------------------
void
Console::Printf(const char* fmt, ...)
{
    // The static buffer keeps 32768 bytes off the stack and is shared by all calls, so only one
    // thread may format at a time.
    static char buffer[BufferSize];
    va_list args;
    va_start(args, fmt);
    int n = Platform::FormatC(buffer, sizeof(buffer), fmt, args);
    va_end(args);
    // A negative count means that formatting failed; the emptied buffer then prints as a bare
    // newline.
    if (n < 0)
    {
        buffer[0] = 0;
    }
    buffer[BufferSize - 1] = 0;
    zString text(buffer);
    text.Append("\n");
    this->Print(text);
}

//------------------------------------------------------------------------------
ConsoleImpl::ConsoleImpl() :
    shown(false),
    textColour(1.0f, 1.0f, 1.0f, 1.0f)
{
    if (!zGuiServer::HasInstance() || !zGuiServer::Instance()->IsOpen())
    {
        // no system GUI in this program: nothing to show the lines in
        return;
    }
    zGuiWindow* rootWindow = zGuiServer::Instance()->GetRootWindowPointer();
    z_assert(rootWindow);
    zKernelServer* ks = zKernelServer::Instance();
    // The kernel creates objects under its current directory, so the root window is pushed to
    // become the view's parent and popped to restore the caller's directory.
    ks->PushCwd(rootWindow);
    zGuiTextView* textView = (zGuiTextView*)ks->New("zguitextview", "console_textview");
    ks->PopCwd();
    z_assert(textView);
    textView->SetBackground(true);
    textView->SetRect(zGuiRect(0.0f, 0.1f, 1.0f, 0.5f));
    textView->SetFont("GuiSmall");
    textView->OnShow();
    textView->SetShown(true);
    this->refTextView = textView;
    this->shown = true;
}

ConsoleImpl::~ConsoleImpl()
{
    // The view may already have gone with its parent window; the reference is then invalid and
    // there is nothing to release.
    if (this->refTextView.isvalid())
    {
        this->refTextView->Release();
    }
    this->lines.Clear();
}

void
ConsoleImpl::Show()
{
    zGuiTextView* view = this->refTextView.get_unsafe();
    if (view && !view->IsShown())
    {
        view->OnShow();
        view->SetShown(true);
    }
    // Set even without a view, so IsVisible follows the last Show or Hide; Print tests for the
    // view separately.
    this->shown = true;
}

void
ConsoleImpl::Hide()
{
    zGuiTextView* view = this->refTextView.get_unsafe();
    if (view && view->IsShown())
    {
        view->OnHide();
        view->SetShown(false);
    }
    this->shown = false;
}

//------------------------------------------------------------------------------
void
ConsoleImpl::Print(const zString& text)
{
    zGuiTextView* view = this->refTextView.get_unsafe();
    if (!this->shown || !view)
    {
        return;
    }
    zGuiRect r = view->GetScreenSpaceRect();
    r.left += view->GetBorder();
    r.right -= view->GetBorder();
    // WrapText is static and is given no font, so the view's font has to be made current before
    // the text is measured.
    view->ValidateFont();
    view->ApplyFont();
    zString wrapped;
    zGuiTextView::WrapText(text.Get() ? text.Get() : "", r, wrapped);
    const char* p = wrapped.Get() ? wrapped.Get() : "";
    while (*p)
    {
        const char* nl = strchr(p, '\n');
        const int len = nl ? (int)(nl - p) : (int)strlen(p);
        if (len > 0)
        {
            zString line;
            line.Set(p, len);
            this->lines.Append(line);
        }
        // Steps over the newline only if there is one, so the last piece stops on the terminating
        // zero. For "ab\n\ncd" the steps are 3, 1 and 2, and the lines kept are "ab" and "cd".
        p += len + (nl ? 1 : 0);
    }
    const int visible = view->GetNumVisibleLines();
    z_assert(visible > 0);
    if (this->lines.Size() > visible)
    {
        // With 12 lines and room for 10, the copy starts at index 2 and drops the two oldest.
        Util::Array<zString> kept;
        for (int i = this->lines.Size() - visible; i < this->lines.Size(); i++)
        {
            kept.Append(this->lines[i]);
        }
        this->lines = kept;
    }
    // Refilling the view from the list keeps both equal after old lines were dropped; the slider
    // is updated last, once the new lines are in.
    view->ClearLines();
    for (int i = 0; i < this->lines.Size(); i++)
    {
        view->AppendColoredLine(this->lines[i].Get(), this->textColour);
    }
    view->UpdateSlider();
}
} // namespace UI
