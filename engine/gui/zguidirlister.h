#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuiDirLister

    A text view that lists one directory through the file server (kernel
    class "zguidirlister", under "zguitextview"): the names of its
    entries, in the directory's order, that match the pattern, optionally
    without sub-directories, without files or without extensions. ".",
    ".." and "CVS" are never listed. A lister is rebuilt at the next frame
    after any setter and when shown, never by itself; a directory that
    does not exist (such as the initial "xxx:") lists nothing.
*/
#include "engine/gui/zguitextview.h"

class zGuiDirLister : public zGuiTextView
{
public:
    zGuiDirLister();

    void OnShow() override;
    void OnFrame() override;
    /// lists the directory anew
    virtual void UpdateContent();

    void SetDirectory(const char* dir);
    const char* GetDirectory() const { return this->dirPath.Get(); }
    void SetPattern(const char* pattern);
    const char* GetPattern() const { return this->pattern.Get(); }
    void SetStripExtension(bool b)
    {
        this->stripExtension = b;
        this->dirty = true;
    }
    void SetIgnoreSubDirs(bool b)
    {
        this->ignoreSubDirs = b;
        this->dirty = true;
    }
    void SetIgnoreFiles(bool b)
    {
        this->ignoreFiles = b;
        this->dirty = true;
    }
    bool IsDirty() const { return this->dirty; }

protected:
    ~zGuiDirLister() override;

    zString dirPath;
    zString pattern;
    bool stripExtension;
    bool ignoreSubDirs;
    bool ignoreFiles;
    bool dirty;
};
