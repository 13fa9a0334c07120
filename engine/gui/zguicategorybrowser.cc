//------------------------------------------------------------------------------
//  zguicategorybrowser.cc
//------------------------------------------------------------------------------
#include "engine/gui/zguicategorybrowser.h"

#include "engine/gui/zguidirlister.h"
#include "engine/gui/zguievent.h"
#include "engine/gui/zguiserver.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zkernelserver.h"
#include "foundation/core/debug.h"

// Lets the user pick a file in two steps, first a category directory and then a file in it.
// Showing the browser builds both listers as its children and registers it for events; hiding it
// undoes both. A selection in the left lister arrives in OnEvent, which points the right lister at
// the matching directory, while events of the right lister are raised again as the browser's own.
// GetSelectedPath reads its answer from the right lister, so it gives an empty string while the
// browser is hidden.
zImplementClass("zguicategorybrowser", zGuiCategoryBrowser, "zguiformlayout", nullptr)

namespace
{
// The lister is created by name under the kernel's current object, so the caller has to push the
// browser first.
zGuiDirLister*
NewLister(const char* name, bool keyboardLookup)
{
    zGuiDirLister* l = (zGuiDirLister*)zKernelServer::Instance()->New("zguidirlister", name);
    l->SetDefaultBrush("list_background");
    l->SetHighlightBrush("list_selection");
    l->SetFont("GuiSmall");
    l->SetSelectionEnabled(true);
    l->SetKeyboardLookup(keyboardLookup);
    return l;
}
} // namespace

//------------------------------------------------------------------------------
zGuiCategoryBrowser::zGuiCategoryBrowser() :
    rootPath("home:export/gfxlib"),
    keyboardLookup(false)
{
}

zGuiCategoryBrowser::~zGuiCategoryBrowser() = default;

// Only stores the path. OnShow hands it to the category lister, so a change made while the browser
// is shown waits for the next show.
void
zGuiCategoryBrowser::SetRootPath(const char* path)
{
    z_assert_as(path, "dir");
    this->rootPath = path;
}

//------------------------------------------------------------------------------
/**
    The widget's own show runs first, while the browser has no children
    yet, so the two listers are shown once.
*/
void
zGuiCategoryBrowser::OnShow()
{
    zGuiWidget::OnShow();
    zKernelServer* ks = zKernelServer::Instance();
    ks->PushCwd(this);

    zGuiDirLister* cat = NewLister("CatLister", this->keyboardLookup);
    z_assert_as(cat, "catLister");
    cat->SetDirectory(this->rootPath.Get());
    cat->SetIgnoreSubDirs(false);
    cat->SetIgnoreFiles(true);
    this->AttachForm(cat, Top, 0.0f);
    this->AttachForm(cat, Left, 0.0f);
    // This lister ends at 0.295 and the file lister starts at 0.305, which leaves a gap of 0.01
    // between them.
    this->AttachPos(cat, Right, 0.295f);
    this->AttachForm(cat, Bottom, 0.0f);
    cat->OnShow();
    this->refCatLister = cat;

    zGuiDirLister* files = NewLister("FileLister", this->keyboardLookup);
    z_assert_as(files, "fileLister");
    files->SetIgnoreSubDirs(true);
    files->SetIgnoreFiles(false);
    this->AttachForm(files, Top, 0.0f);
    this->AttachForm(files, Right, 0.0f);
    this->AttachPos(files, Left, 0.305f);
    this->AttachForm(files, Bottom, 0.0f);
    files->OnShow();
    this->refFileLister = files;

    ks->PopCwd();
    // Returns at once unless both references are set, so it has to follow the creation of both
    // listers.
    this->UpdateFileLister();
    zGuiServer::Instance()->RegisterEventListener(this);
    this->UpdateLayout(this->rect);
}

void
zGuiCategoryBrowser::OnHide()
{
    zGuiServer::Instance()->UnregisterEventListener(this);
    // The attachments refer to the listers, so they are dropped before the listers are released.
    this->ClearAttachments();
    if (this->refCatLister.isvalid())
    {
        this->refCatLister->Release();
        // Release must have destroyed the lister; a reference held elsewhere would keep it alive
        // and trip this.
        z_assert_as(!this->refCatLister.isvalid(), "!this->refCatLister.isvalid()");
    }
    if (this->refFileLister.isvalid())
    {
        this->refFileLister->Release();
        z_assert_as(!this->refFileLister.isvalid(), "!this->refFileLister.isvalid()");
    }
    zGuiWidget::OnHide();
}

void
zGuiCategoryBrowser::UpdateFileLister()
{
    if (!this->refCatLister.isvalid() || !this->refFileLister.isvalid())
    {
        return;
    }
    zGuiDirLister* cat = this->refCatLister.get();
    const char* category = cat->GetSelection();
    if (!category)
    {
        // With no category selected the file lister keeps the directory it had.
        return;
    }
    // For the directory "home:export/gfxlib" and the selection "trees" this gives
    // "home:export/gfxlib/trees".
    zString dir(cat->GetDirectory());
    dir.Append("/");
    dir.Append(category);
    this->refFileLister->SetDirectory(dir.Get());
}

zString
zGuiCategoryBrowser::GetSelectedPath() const
{
    zString path;
    zGuiDirLister* files = this->refFileLister.get_unsafe();
    if (!files || !files->GetSelection())
    {
        return path;
    }
    path = files->GetDirectory();
    path.Append("/");
    path.Append(files->GetSelection());
    return path;
}

/**
    Only the two listers' selection events count; nothing goes on to the
    widget's event handler.
*/
void
zGuiCategoryBrowser::OnEvent(const zGuiEvent& event)
{
    zGuiWidget* w = event.GetWidget();
    if (!w)
    {
        return;
    }
    if (zGuiEvent::SelectionChanged == event.GetType())
    {
        if (w == this->refCatLister.get_unsafe())
        {
            // A new category only refills the right side; the browser raises no event of its own
            // for it.
            this->UpdateFileLister();
        }
        else if (w == this->refFileLister.get_unsafe())
        {
            this->PutEvent(zGuiEvent::SelectionChanged);
        }
    }
    else if (zGuiEvent::SelectionDblClicked == event.GetType() && w == this->refFileLister.get_unsafe())
    {
        this->PutEvent(zGuiEvent::SelectionDblClicked);
    }
}
