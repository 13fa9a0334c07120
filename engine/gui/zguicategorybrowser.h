#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuiCategoryBrowser

    Two directory listers side by side (kernel class
    "zguicategorybrowser", under "zguiformlayout"): on the left
    "CatLister" with the sub-directories of the root path (default
    "home:export/gfxlib"), on the right "FileLister" with the files of the
    selected category, from the next frame after the choice. The listers
    live while the browser is shown. The file lister's selection changes
    and double clicks come out as "SelectionChanged" and
    "SelectionDblClicked" of the browser.
*/
#include "engine/gui/zguiformlayout.h"

class zGuiDirLister;

class zGuiCategoryBrowser : public zGuiFormLayout
{
public:
    zGuiCategoryBrowser();

    void OnShow() override;
    void OnHide() override;
    void OnEvent(const zGuiEvent& event) override;

    /// the file lister lists the selected category
    void UpdateFileLister();
    /// the file lister's directory, "/" and its selected line; empty when none
    zString GetSelectedPath() const;

    void SetRootPath(const char* path);
    const char* GetRootPath() const { return this->rootPath.Get(); }
    void SetKeyboardLookup(bool b) { this->keyboardLookup = b; }
    zGuiDirLister* GetCatLister() const { return this->refCatLister.get_unsafe(); }
    zGuiDirLister* GetFileLister() const { return this->refFileLister.get_unsafe(); }

protected:
    ~zGuiCategoryBrowser() override;

    zString rootPath;
    zRef<zGuiDirLister> refCatLister;
    zRef<zGuiDirLister> refFileLister;
    bool keyboardLookup;
};
