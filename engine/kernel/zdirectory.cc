//------------------------------------------------------------------------------
//  zdirectory.cc
//------------------------------------------------------------------------------
#include "engine/kernel/zdirectory.h"
#include "engine/kernel/zfileserver2.h"
#include "platform/file/file.h"

//------------------------------------------------------------------------------
zDirectory::zDirectory() :
    empty(true),
    current(-1)
{
}

//------------------------------------------------------------------------------
zDirectory::~zDirectory()
{
    // A non-empty path is what marks the directory as open; there is no separate flag.
    if (this->path.IsValid())
    {
        z_printf("Warning: Directory destroyed before closing\n");
        // A derived part is already gone when this destructor runs, so the call names this class's
        // own Close.
        zDirectory::Close();
    }
}

//------------------------------------------------------------------------------
bool
zDirectory::Open(const zString& dirName)
{
    z_assert(!this->IsOpen());
    z_assert(dirName.IsValid());
    this->path = zFileServer2::Instance()->ManglePath(dirName);
    this->current = -1;
    if (this->path.IsValid() && Platform::PathIsDirectory(this->path.Get()))
    {
        // The path must be set before this call, because SetToFirstEntry asserts IsOpen. It
        // returns false when nothing was listed, which is how empty is found.
        this->empty = !this->zDirectory::SetToFirstEntry();
        return true;
    }
    // Without this, a failed Open would leave IsOpen true and the next Open would assert.
    this->path.Clear();
    return false;
}

//------------------------------------------------------------------------------
void
zDirectory::Close()
{
    z_assert(this->IsOpen());
    this->entries.Clear();
    this->current = -1;
    this->path.Clear();
}

//------------------------------------------------------------------------------
bool
zDirectory::IsOpen() const
{
    return this->path.IsValid();
}

//------------------------------------------------------------------------------
bool
zDirectory::IsEmpty() const
{
    z_assert(this->IsOpen());
    return this->empty;
}

//------------------------------------------------------------------------------
/**
    Lists the folder afresh: files and sub-folders merged by name.
*/
bool
zDirectory::SetToFirstEntry()
{
    z_assert(this->IsOpen());
    this->entries.Clear();
    this->current = -1;
    // Files and folders come as two lists. The merge below gives one sorted listing only as long
    // as both lists are sorted by name.
    std::vector<std::string> files = Platform::ListDirectory(this->path.Get(), "*", false);
    std::vector<std::string> dirs = Platform::ListDirectory(this->path.Get(), "*", true);
    size_t f = 0, d = 0;
    while ((f < files.size()) || (d < dirs.size()))
    {
        // Take the folder when the files are used up or its name is the smaller one. Files a, c
        // and folder b give a, b, c; on equal names the file goes first.
        bool takeDir = (f >= files.size()) || ((d < dirs.size()) && (dirs[d] < files[f]));
        Entry e;
        e.name = takeDir ? dirs[d++].c_str() : files[f++].c_str();
        e.isDir = takeDir;
        this->entries.Append(e);
    }
    if (this->entries.IsEmpty())
    {
        return false;
    }
    this->current = 0;
    return true;
}

//------------------------------------------------------------------------------
bool
zDirectory::SetToNextEntry()
{
    z_assert(this->IsOpen());
    // An empty folder leaves current at -1, so callers ask IsEmpty before they step or read an
    // entry.
    z_assert(this->current >= 0);
    // On the last entry current stays where it is, so that entry can still be read after the
    // false. With 3 entries, index 2 is the last.
    if ((this->current + 1) >= (int)this->entries.Size())
    {
        return false;
    }
    this->current++;
    return true;
}

//------------------------------------------------------------------------------
zString
zDirectory::GetEntryName()
{
    z_assert(this->IsOpen());
    z_assert(this->current >= 0);
    this->entryName = this->path;
    this->entryName.Append("/");
    this->entryName.Append(this->entries[this->current].name);
    return this->entryName;
}

//------------------------------------------------------------------------------
int
zDirectory::GetEntryType() const
{
    z_assert(this->IsOpen());
    z_assert(this->current >= 0);
    return this->entries[this->current].isDir ? DIRECTORY : FILE;
}
