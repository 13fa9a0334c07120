//------------------------------------------------------------------------------
//  zguidirlister.cc
//------------------------------------------------------------------------------
#include "engine/gui/zguidirlister.h"

#include <cstring>

#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zdirectory.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/zutil.h"
#include "foundation/core/debug.h"

// Fills a text view with the filtered names of one directory. The setters only mark the list
// dirty, and OnFrame rebuilds it before the base class runs its frame, so several setters in a row
// cost one rebuild. UpdateContent does the whole job and clears the mark.
zImplementClass("zguidirlister", zGuiDirLister, "zguitextview", nullptr)

//------------------------------------------------------------------------------
zGuiDirLister::zGuiDirLister() :
    dirPath("xxx:"),
    pattern("*"),
    stripExtension(false),
    ignoreSubDirs(false),
    ignoreFiles(false),
    dirty(true)
{
}

zGuiDirLister::~zGuiDirLister() = default;

void
zGuiDirLister::SetDirectory(const char* dir)
{
    // Null is not accepted; an empty path is, and lists nothing.
    z_assert_as(dir, "dir");
    this->dirPath = dir;
    this->dirty = true;
}

void
zGuiDirLister::SetPattern(const char* p)
{
    z_assert_as(p, "pattern");
    this->pattern = p;
    this->dirty = true;
}

//------------------------------------------------------------------------------
void
zGuiDirLister::OnShow()
{
    // Rebuilds even when not dirty, so changes on disk since the last build show up.
    this->UpdateContent();
    zGuiTextView::OnShow();
}

void
zGuiDirLister::OnFrame()
{
    if (this->dirty)
    {
        this->UpdateContent();
    }
    zGuiTextView::OnFrame();
}

/**
    The selection index stays as it was.
*/
void
zGuiDirLister::UpdateContent()
{
    zDirectory* dir = zFileServer2::Instance()->NewDirectoryObject();
    z_assert_as(dir, "dir");
    this->ClearLines();
    // If the directory does not open, the list stays empty and dirty is still cleared below, so it
    // is not tried again each frame.
    if (this->dirPath.IsValid() && dir->Open(this->dirPath))
    {
        if (dir->SetToFirstEntry())
        {
            do
            {
                zString name = dir->GetEntryName().ExtractFileName();
                const bool isDir = (zDirectory::DIRECTORY == dir->GetEntryType());
                if ((isDir && this->ignoreSubDirs) || (!isDir && this->ignoreFiles))
                {
                    // In a do-while loop continue jumps to the condition, so SetToNextEntry still
                    // moves on.
                    continue;
                }
                const char* n = name.IsValid() ? name.Get() : "";
                // Tested on the full name, before the extension is stripped: "*.txt" finds
                // "a.txt", which may then be listed as "a". Sub-directories must match the pattern
                // too.
                if (!z_strmatch(n, this->pattern.IsValid() ? this->pattern.Get() : ""))
                {
                    continue;
                }
                if (0 == strcmp(n, ".") || 0 == strcmp(n, "..") || 0 == strcmp(n, "CVS"))
                {
                    continue;
                }
                if (this->stripExtension)
                {
                    name.StripExtension();
                }
                this->AppendLine(name.IsValid() ? name.Get() : "");
            } while (dir->SetToNextEntry());
        }
        dir->Close();
    }
    // The directory object belongs to this method, which deletes it whether or not it opened.
    delete dir;
    this->UpdateSlider();
    // The new list starts at its top.
    this->SetLineOffset(0);
    this->dirty = false;
}
