//------------------------------------------------------------------------------
//  zguiwatcherwindow.cc
//------------------------------------------------------------------------------
#include "engine/gui/zguiwatcherwindow.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/gui/zguiserver.h"
#include "engine/gui/zguitextentry.h"
#include "engine/gui/zguitextview.h"
#include "engine/gui/zguitoollabel.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zenv.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/kernel/zutil.h"
#include "foundation/core/debug.h"

// Lists matching variables as text and rebuilds that list from nothing on every frame. OnShow
// creates the label, the pattern entry and the view under the form layout; OnHide releases them.
// Between the two, OnFrame calls UpdateTextView, which reads the pattern from the entry, collects
// and sorts the lines and hands them to the view. No list is kept from one frame to the next, so a
// changed value or pattern shows up with the next update.
zImplementClass("zguiwatcherwindow", zGuiWatcherWindow, "zguiclientwindow", nullptr)

zGuiWatcherWindow::zGuiWatcherWindow() :
    envClass(zKernelServer::Instance()->FindClass("zenv"))
{
    // The class "zenv" must be known to the kernel before a watcher window is created;
    // UpdateTextView filters by it.
    z_assert_as(0 != this->envClass, "0 != this->envClass");
}

zGuiWatcherWindow::~zGuiWatcherWindow() = default;

void
zGuiWatcherWindow::OnShow()
{
    zGuiClientWindow::OnShow();
    this->SetTitle("Debug Watcher");
    zKernelServer* ks = zKernelServer::Instance();
    zGuiFormLayout* form = this->refFormLayout.get();
    // The label helper and both New calls use bare names, so the form has to be the current
    // directory while they run.
    ks->PushCwd(form);

    zGuiTextLabel* label = zGuiToolLabel::New("TextLabel", "textLabel", "Pattern:", zGuiTextLabel::Right);
    // The label's height is 1.25 of its text height, and the entry takes the same value below so
    // that the two line up: a text height of 0.02 gives 0.025 for both.
    const float h = label->GetMinSize().y;
    form->AttachForm(label, zGuiFormLayout::Top, 0.005f);
    form->AttachForm(label, zGuiFormLayout::Left, 0.005f);
    form->AttachPos(label, zGuiFormLayout::Right, 0.25f);
    this->refTextLabel = label;

    zGuiTextEntry* entry = (zGuiTextEntry*)ks->New("zguitextentry", "TextEntry");
    z_assert_as(entry, "textEntry");
    // The entry is new on every show, so a pattern typed earlier is gone and the list starts with
    // everything.
    entry->SetText("*");
    entry->SetFont("GuiSmall");
    entry->SetAlignment(zGuiTextLabel::Left);
    entry->SetDefaultBrush("textentry_n");
    entry->SetPressedBrush("textentry_p");
    entry->SetHighlightBrush("textentry_h");
    entry->SetCursorBrush("textcursor");
    entry->SetColor(vector4(0.0f, 0.0f, 0.0f, 1.0f));
    entry->SetMinSize(vector2(0.0f, h));
    entry->SetMaxSize(vector2(1.0f, h));
    form->AttachForm(entry, zGuiFormLayout::Top, 0.005f);
    form->AttachWidget(entry, zGuiFormLayout::Left, label, 0.005f);
    // The label ends at 0.25 of the form's width and the entry at 0.75, which leaves the last
    // quarter of the row free.
    form->AttachPos(entry, zGuiFormLayout::Right, 0.75f);
    this->refTextEntry = entry;

    zGuiTextView* view = (zGuiTextView*)ks->New("zguitextview", "TextView");
    z_assert_as(view, "textView");
    form->AttachWidget(view, zGuiFormLayout::Top, label, 0.005f);
    form->AttachForm(view, zGuiFormLayout::Left, 0.0f);
    form->AttachForm(view, zGuiFormLayout::Right, 0.0f);
    form->AttachForm(view, zGuiFormLayout::Bottom, 0.005f);
    this->refTextView = view;

    // the form shows its children
    form->OnShow();
    ks->PopCwd();
    this->UpdateLayout(this->rect);
}

void
zGuiWatcherWindow::OnHide()
{
    if (this->refTextView.isvalid())
    {
        zGuiTextView* view = this->refTextView.get();
        // The view gets its OnHide while its flag is still set, the same order as in
        // zGuiWidget::Hide, and only then is it released.
        if (view->IsShown())
        {
            view->OnHide();
            view->SetShown(false);
        }
        view->Release();
    }
    if (this->refTextEntry.isvalid())
    {
        this->refTextEntry->Release();
    }
    if (this->refTextLabel.isvalid())
    {
        this->refTextLabel->Release();
    }
    zGuiClientWindow::OnHide();
}

void
zGuiWatcherWindow::OnFrame()
{
    // Runs before the base version, so the children's own frame work already finds the new lines.
    this->UpdateTextView();
    zGuiClientWindow::OnFrame();
}

void
zGuiWatcherWindow::UpdateTextView()
{
    zGuiTextView* view = this->refTextView.get_unsafe();
    // There is no view before the first show, and the update then does nothing.
    if (!view)
    {
        return;
    }
    view->ClearLines();
    std::vector<std::string> lines;
    zRoot* vars = zKernelServer::Instance()->Lookup("/sys/var");
    if (vars && this->refTextEntry.isvalid())
    {
        const char* pattern = this->refTextEntry->GetText();
        z_assert_as(pattern, "watchPattern");
        zString line;
        for (zRoot* c = vars->GetHead(); c; c = c->GetSucc())
        {
            const char* name = c->GetName();
            // The class test comes first and is what makes the cast to zEnv below valid, since
            // other objects may lie in the same directory.
            if (!c->IsA(this->envClass) || !z_strmatch(name ? name : "", pattern))
            {
                continue;
            }
            zEnv* env = (zEnv*)c;
            switch (env->GetType())
            {
                // Each type needs its own getter and format; a type without a case here still gets
                // a line with its name.
                case zArg::Int: line.Format("%s:\t%d", name, env->GetI()); break;
                case zArg::Float: line.Format("%s:\t%f", name, (double)env->GetF()); break;
                case zArg::String:
                {
                    const char* s = env->GetS();
                    line.Format("%s:\t%s", name, s ? s : "");
                    break;
                }
                case zArg::Bool: line.Format("%s:\t%s", name, env->GetB() ? "true" : "false"); break;
                case zArg::Float4:
                {
                    const zFloat4& f = env->GetF4();
                    line.Format("%s: %f %f %f %f\n", name, (double)f.x, (double)f.y, (double)f.z, (double)f.w);
                    break;
                }
                default: line.Format("%s: <unknown data type>\n", name); break;
            }
            // The line is copied, because the same zString is formatted again for the next
            // variable.
            lines.emplace_back(line.Get() ? line.Get() : "");
        }
    }
    // byte order of the whole line, as unsigned characters
    std::sort(lines.begin(), lines.end());
    for (const std::string& l : lines)
    {
        view->AppendLine(l.c_str());
    }
    // Also reached when "/sys/var" does not exist or there is no entry to read a pattern from.
    if (lines.empty())
    {
        view->AppendLine("no matches");
    }
    // Called once, after the last line is in, so that the slider fits the final number of lines.
    view->UpdateSlider();
}
