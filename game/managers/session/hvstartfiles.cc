//------------------------------------------------------------------------------
//  hvstartfiles.cc
//------------------------------------------------------------------------------
#include "game/managers/session/hvstartfiles.h"
#include <string>
#include <vector>
#include "engine/kernel/zfileserver2.h"
#include "foundation/core/debug.h"
#include "platform/file/file.h"

namespace Managers
{
namespace
{
// Lets a failed start put back the files it has overwritten. Note gives the old file a second name
// before it is written; Keep then deletes these second names, while TakeBack moves them back and
// removes files that were new. Hold sets the noted list aside, to be settled later by KeepHeld or
// TakeBackHeld, so that Note can begin an empty one.
struct Noted
{
    std::string path;
    /// the old file's second name; empty for a new file
    std::string before;
};
std::vector<Noted> NotedFiles;
std::vector<Noted> HeldFiles;

void
Forget(std::vector<Noted>& files)
{
    for (const Noted& n : files)
    {
        if (!n.before.empty())
        {
            Platform::FileDelete(n.before.c_str());
        }
    }
    files.clear();
}

void
Restore(std::vector<Noted>& files)
{
    // Undone in reverse, the file noted last first.
    for (auto it = files.rbegin(); it != files.rend(); ++it)
    {
        if (it->before.empty())
        {
            if (Platform::PathIsFile(it->path.c_str()))
            {
                Platform::FileDelete(it->path.c_str());
            }
        }
        else if (Platform::FileRename(it->before.c_str(), it->path.c_str()))
        {
            // a file never replaced is the second name's own: renaming onto it leaves both names
            Platform::FileDelete(it->before.c_str());
        }
        else
        {
            z_printf("HvStartFiles: '%s' could not be put back\n", Core::QuotedText(it->path.c_str()).Get());
        }
    }
    files.clear();
}

// The second name stays in the same folder, so the rename back does not cross file systems:
// "save/a.cfg" gives "save/.a.cfg.before-start".
std::string
BeforeName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string folder = std::string::npos == slash ? std::string() : path.substr(0, slash + 1);
    const std::string name = std::string::npos == slash ? path : path.substr(slash + 1);
    return folder + "." + name + ".before-start";
}
} // namespace

void
HvStartFiles::Note(const zString& path)
{
    if (!zFileServer2::HasInstance())
    {
        return;
    }
    const std::string file = zFileServer2::Instance()->ManglePath(path).Get();
    for (const Noted& n : NotedFiles)
    {
        // The first note wins; a second one could link content that the start has already written.
        if (n.path == file)
        {
            return;
        }
    }
    Noted n;
    n.path = file;
    if (Platform::PathIsFile(file.c_str()))
    {
        n.before = BeforeName(file);
        // one left by a program that ended meanwhile is stale
        Platform::FileDelete(n.before.c_str());
        // A link shares the content, so the old data lasts only if the writer replaces the file
        // and does not write into it.
        if (!Platform::FileLink(file.c_str(), n.before.c_str()))
        {
            // no second name: the old file is left where a failed start would rewrite it
            z_printf("HvStartFiles: '%s' cannot be kept aside; a failed start leaves it as written\n", Core::QuotedText(file.c_str()).Get());
            return;
        }
    }
    NotedFiles.push_back(n);
}

void
HvStartFiles::Keep()
{
    Forget(NotedFiles);
}

void
HvStartFiles::TakeBack()
{
    Restore(NotedFiles);
}

void
HvStartFiles::Hold()
{
    // Files still held from before count as kept. Forget empties the list, so the swap leaves
    // NotedFiles empty.
    Forget(HeldFiles);
    HeldFiles.swap(NotedFiles);
}

void
HvStartFiles::KeepHeld()
{
    Forget(HeldFiles);
}

void
HvStartFiles::TakeBackHeld()
{
    Restore(HeldFiles);
}

int
HvStartFiles::NumNoted()
{
    return (int)NotedFiles.size();
}
} // namespace Managers
