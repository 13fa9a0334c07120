//------------------------------------------------------------------------------
//  zguisysteminfowindow.cc
//------------------------------------------------------------------------------
#include "engine/gui/zguisysteminfowindow.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/gfx2/ztexture2.h"
#include "engine/gui/zguicheckbutton.h"
#include "engine/gui/zguitabbedlayout.h"
#include "engine/gui/zguitextview.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/kernel/ztimeserver.h"
#include "engine/resource/zresourceserver.h"
#include "foundation/core/debug.h"

// Shows engine state as text on four tabs: one with directories, time and resource totals, three
// with lists of loaded resources, largest first. OnShow builds the tabs with a text view on each
// page. OnFrame then rewrites the view of the active tab on every frame, through UpdateSystemInfo
// or UpdateResourceInfo as the Tabs table says. The tab index ties together that table, the
// layout's pages and the view references, so all of them must keep one order.
zImplementClass("zguisysteminfowindow", zGuiSystemInfoWindow, "zguiclientwindow", nullptr)

namespace
{
// 1024 * 1024, so 3145728 bytes are shown as 3.000.
const double MByte = 1048576.0;

// One row for each tab: the button's text, the name of the view object, and what fills the view.
struct TabDef
{
    const char* text;
    const char* viewName;
    /// resource type of the list; 0 for the system text
    int resourceType;
};
// The row number is the tab index. A row moved here must also move in the reference arrays of
// GetView and OnShow, or a list would land in another tab's view.
const TabDef Tabs[4] = {
    { "Sys", "SysInfo", 0 },
    { "Tex", "Textures", 2 },
    { "Mesh", "Meshes", 1 },
    { "Anim", "Anims", 8 },
};
} // namespace

//------------------------------------------------------------------------------
zGuiSystemInfoWindow::zGuiSystemInfoWindow()
{
    // The classes are looked up once for the IsA tests in UpdateResourceInfo, which is also where
    // a failed lookup is caught.
    zKernelServer* ks = zKernelServer::Instance();
    this->rsrcClass = ks->FindClass("zresource");
    this->texClass = ks->FindClass("ztexture2");
    this->meshClass = ks->FindClass("zmesh2");
}

zGuiSystemInfoWindow::~zGuiSystemInfoWindow() = default;

// Gives null when the view does not exist, for example before the first show, so callers have to
// test the result.
zGuiTextView*
zGuiSystemInfoWindow::GetView(int tab) const
{
    const zRef<zGuiTextView>* refs[] = { &this->refSysInfoView, &this->refTexturesView, &this->refMeshesView,
                                         &this->refAnimsView };
    z_assert(tab >= 0 && tab < 4);
    return refs[tab]->get_unsafe();
}

//------------------------------------------------------------------------------
void
zGuiSystemInfoWindow::OnShow()
{
    // The base class goes first, because the code below needs a valid form layout to build in.
    zGuiClientWindow::OnShow();
    this->SetTitle("System Information");
    zKernelServer* ks = zKernelServer::Instance();
    zGuiFormLayout* form = this->refFormLayout.get();
    // New objects are made under the current object: the tabs under the form, later each view
    // under its own page. Each push has its pop, so the caller's current object is back at the
    // end.
    ks->PushCwd(form);

    zGuiTabbedLayout* tabs = (zGuiTabbedLayout*)ks->New("zguitabbedlayout", "Tab");
    z_assert_as(tabs, "tabbedLayout");
    this->refTabbedLayout = tabs;
    // The count is set before the layout is shown; the loop below then takes buttons and pages 0
    // to 3 from it.
    tabs->SetNumTabs(4);
    tabs->OnShow();
    tabs->SetShown(true);
    form->AttachForm(tabs, zGuiFormLayout::Left, 0.0f);
    form->AttachForm(tabs, zGuiFormLayout::Right, 0.0f);
    form->AttachForm(tabs, zGuiFormLayout::Top, 0.0f);
    form->AttachForm(tabs, zGuiFormLayout::Bottom, 0.0f);

    zRef<zGuiTextView>* refs[] = { &this->refSysInfoView, &this->refTexturesView, &this->refMeshesView,
                                   &this->refAnimsView };
    for (int i = 0; i < 4; i++)
    {
        zGuiCheckButton* button = tabs->GetTabButtonAt(i);
        button->SetText(Tabs[i].text);
        button->SetFont("GuiSmall");
        zGuiFormLayout* page = tabs->GetChildLayoutAt(i);
        ks->PushCwd(page);
        zGuiTextView* view = (zGuiTextView*)ks->New("zguitextview", Tabs[i].viewName);
        z_assert_as(view, "textView");
        page->AttachForm(view, zGuiFormLayout::Top, 0.005f);
        page->AttachForm(view, zGuiFormLayout::Left, 0.0f);
        page->AttachForm(view, zGuiFormLayout::Right, 0.0f);
        page->AttachForm(view, zGuiFormLayout::Bottom, 0.005f);
        // a hidden page shows its view when its tab is chosen
        if (page->IsShown())
        {
            // This page was shown along with the tabs, before it had a view, so its OnShow runs
            // again now that the view is there.
            page->OnShow();
        }
        *refs[i] = view;
        ks->PopCwd();
    }
    ks->PopCwd();
    // Done once, after all attachments are made, so the tabs and views are placed together.
    this->UpdateLayout(this->rect);
}

void
zGuiSystemInfoWindow::OnHide()
{
    // Skipped when the tabs are already gone. Otherwise they are hidden before they are released,
    // and both happen before the base class hides the window around them.
    if (this->refTabbedLayout.isvalid())
    {
        zGuiTabbedLayout* tabs = this->refTabbedLayout.get();
        if (tabs->IsShown())
        {
            tabs->OnHide();
            tabs->SetShown(false);
        }
        tabs->Release();
    }
    zGuiClientWindow::OnHide();
}

void
zGuiSystemInfoWindow::OnFrame()
{
    if (zGuiTabbedLayout* tabs = this->refTabbedLayout.get_unsafe())
    {
        const int active = tabs->GetActiveTab();
        // An active tab outside 0 to 3 gives null here instead of reaching the assert in GetView,
        // and the frame then writes no text.
        zGuiTextView* view = (active >= 0 && active < 4) ? this->GetView(active) : nullptr;
        if (view)
        {
            // Only the visible tab is filled, so the cost of listing and sorting is paid for one
            // resource type at a time.
            if (0 == Tabs[active].resourceType)
            {
                this->UpdateSystemInfo();
            }
            else
            {
                this->UpdateResourceInfo(view, Tabs[active].resourceType);
            }
        }
    }
    zGuiClientWindow::OnFrame();
}

//------------------------------------------------------------------------------
void
zGuiSystemInfoWindow::UpdateSystemInfo()
{
    zGuiTextView* view = this->refSysInfoView.get_unsafe();
    if (!view)
    {
        return;
    }
    // The text is rebuilt from nothing on each call; without this the lines would pile up frame
    // after frame.
    view->ClearLines();
    zString line;
    if (zFileServer2::HasInstance())
    {
        zFileServer2* fs = zFileServer2::Instance();
        // Each pair holds a format with exactly one %s and the assign to resolve for it; the tabs
        // in the format line up the second column.
        const char* const dirs[][2] = {
            { "Home Directory:\t\t%s", "home:" },       { "User Directory:\t\t%s", "user:" },
            { "Project Directory:\t%s", "proj:" },      { "Texture Directory:\t%s", "textures:" },
            { "Mesh Directory:\t\t%s", "meshes:" },     { "Shader Directory:\t%s", "shaders:" },
        };
        for (const auto& d : dirs)
        {
            const zString path = fs->ManglePath(d[1]);
            // A null path is replaced by an empty text, since %s must not be given a null pointer.
            line.Format(d[0], path.Get() ? path.Get() : "");
            view->AppendLine(line.Get());
        }
    }
    // Without a time server the line stays and shows 0.0000, so the layout of the text does not
    // change.
    const double now = zTimeServer::HasInstance() ? zTimeServer::Instance()->GetTime() : 0.0;
    line.Format("Halvane Time:\t\t%.4f", now);
    view->AppendLine(line.Get());

    zResourceServer* rs = zResourceServer::HasInstance() ? zResourceServer::Instance() : nullptr;
    // Both helpers give 0 when there is no resource server, so the lines below need no test of
    // their own.
    auto count = [&](int type) { return rs ? rs->GetNumResources(type) : 0; };
    // The cast to unsigned keeps a 32-bit total above 2 GB positive: -1073741824 is read as
    // 3221225472 and shown as 3072.000 MB.
    auto size = [&](int type) { return rs ? (double)(unsigned)rs->GetResourceByteSize(type) / MByte : 0.0; };
    line.Format("Number of Meshes:\t%d (%.3f MB)", count(1), size(1));
    view->AppendLine(line.Get());
    line.Format("Number of Textures:\t%d (%.3f MB)", count(2), size(2));
    view->AppendLine(line.Get());
    line.Format("Number of Shaders:\t%d", count(4));
    view->AppendLine(line.Get());
    line.Format("Number of Animations:\t%d (%.3f MB)", count(8), size(8));
    view->AppendLine(line.Get());
    line.Format("Number of Fonts:\t%d", count(64));
    view->AppendLine(line.Get());
    line.Format("Num Sound Resources:\t%d (%.3f MBytes)", count(16), size(16));
    view->AppendLine(line.Get());
    line.Format("Num Sound Instances:\t%d", count(32));
    view->AppendLine(line.Get());
    // Called after the last line, so the slider is matched to the finished text.
    view->UpdateSlider();
}

void
zGuiSystemInfoWindow::UpdateResourceInfo(zGuiTextView* textView, int resourceType)
{
    z_assert_as(0 != textView, "0 != textView");
    // The class pointers come from the constructor; a missing one stops here, before it is used in
    // an IsA test.
    z_assert_as(0 != this->rsrcClass, "0 != this->rsrcClass");
    z_assert_as(0 != this->texClass, "0 != this->texClass");
    z_assert_as(0 != this->meshClass, "0 != this->meshClass");
    std::vector<std::pair<int, zResource*>> pairs;
    // No server or no pool leaves the list empty, and the view is then cleared and stays blank.
    zRoot* pool = zResourceServer::HasInstance() ? zResourceServer::Instance()->GetResourcePool(resourceType) : nullptr;
    if (pool)
    {
        for (zRoot* c = pool->GetHead(); c; c = c->GetSucc())
        {
            // The cast below checks nothing itself, so the class is confirmed first.
            z_assert_as(c->IsA(this->rsrcClass), "child->IsA(this->rsrcClass)");
            zResource* r = (zResource*)c;
            // The size is stored negated so that an ascending sort puts the largest first: sizes
            // 100 and 300 become -100 and -300, and -300 leads.
            pairs.emplace_back(-r->GetByteSize(), r);
        }
    }
    // Only the sizes are compared; resources of equal size come in no defined order.
    std::sort(pairs.begin(), pairs.end(),
              [](const std::pair<int, zResource*>& a, const std::pair<int, zResource*>& b) { return a.first < b.first; });
    textView->ClearLines();
    zString label;
    zString line;
    for (const auto& p : pairs)
    {
        zResource* r = p.second;
        // The file name is the best label. A resource without one is named by its class and object
        // name instead.
        if (!r->GetFilename().IsEmpty())
        {
            label = r->GetFilename();
        }
        else if (r->IsA(this->texClass))
        {
            const int usage = ((zTexture2*)r)->GetUsage();
            // Bit 2 is tested before bit 4, so a texture with both set, usage 6, is listed as a
            // render target.
            if (usage & 2)
            {
                label.Format("RenderTarget: %s", r->GetName());
            }
            else if (usage & 4)
            {
                label.Format("DynamicTexture: %s", r->GetName());
            }
            else
            {
                label = "<UnknownTextureType>";
            }
        }
        else if (r->IsA(this->meshClass))
        {
            label.Format("DynamicMesh: %s", r->GetName());
        }
        else
        {
            // Reached by a resource without a file name that is neither texture nor mesh.
            label = "<UnknownResourceType>";
        }
        // The size is read again from the resource because the stored key is negative; 1572864
        // bytes give "1.500: " and the label.
        line.Format("%.3f: %s", (double)r->GetByteSize() / MByte, label.Get());
        textView->AppendLine(line.Get());
    }
    textView->UpdateSlider();
}
