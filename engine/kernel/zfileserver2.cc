//------------------------------------------------------------------------------
//  zfileserver2.cc
//------------------------------------------------------------------------------
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zcmd.h"
#include "engine/kernel/zcrc.h"
#include "engine/kernel/zdirectory.h"
#include "engine/kernel/zenv.h"
#include "engine/kernel/zkernelserver.h"
#include "foundation/memory/memory.h"
#include "platform/file/file.h"
#include "platform/file/atomicfile.h"
#include <cstring>
#include <string>
#include <vector>

// Expands names that begin with an assign into real paths and does the engine's file work on them:
// copying, deleting, listing, checksums and whole reads. Assigns are string zEnv objects under
// /sys/share/assigns; SetAssign stores them and ManglePath expands them at each use. Reading goes
// through zFile and zDirectory objects made by the two factory methods, and these call back into
// ManglePath through Instance. So one server must exist before a file or folder is opened, and the
// kernel server before that.
zFileServer2* zFileServer2::Singleton = 0;

//------------------------------------------------------------------------------
zFileServer2::zFileServer2()
{
    z_assert(0 == Singleton);
    Singleton = this;
    // A folder already in the object tree is taken over with the assigns in it. The defaults are
    // set only when there is none, so they do not overwrite earlier values.
    zRoot* dir = zKernelServer::Instance()->Lookup("/sys/share/assigns");
    if (dir)
    {
        this->assignDir = dir;
    }
    else
    {
        this->InitAssigns();
    }
}

//------------------------------------------------------------------------------
zFileServer2::~zFileServer2()
{
    z_assert(0 != Singleton);
    Singleton = 0;
    this->assignDir.invalidate();
}

//------------------------------------------------------------------------------
zFileServer2*
zFileServer2::Instance()
{
    z_assert(Singleton);
    return Singleton;
}

//------------------------------------------------------------------------------
void
zFileServer2::InitAssigns()
{
    z_assert(!this->assignDir.isvalid());
    // The folder has to exist before the calls below, since SetAssign refuses to work without it.
    this->assignDir = zKernelServer::Instance()->New("zroot", "/sys/share/assigns");
    this->SetAssign("home", Platform::GetHomeDirectory().c_str());
    this->SetAssign("bin", Platform::GetBinDirectory().c_str());
    this->SetAssign("user", Platform::GetUserDataDirectory().c_str());
    this->SetAssign("temp", Platform::GetTempDirectory().c_str());
    // the bundled effects and render path; the scene server may repoint "shaders"
    this->SetAssign("shaders", "home:data/shaders");
    // Stored as text with "home:" still in it, so a later change of home moves this path as well.
    this->SetAssign("renderpath", "home:data/shaders");
}

//------------------------------------------------------------------------------
void
zFileServer2::SetProjectAssigns()
{
    // The rows build on each other, but their order does not matter, because the text is expanded
    // only on use. With home at "/app/", "tex:a.dds" becomes "export:textures/a.dds", then
    // "root:data/textures/a.dds", then "/app/data/textures/a.dds".
    static const char* const project[][2] = {
        { "export", "root:data" },
        { "msh", "export:meshes" },
        { "ani", "export:anims" },
        { "data", "export:data" },
        { "video", "export:video" },
        { "seq", "export:sequences" },
        { "stream", "export:audio" },
        { "shd", "export:shaders" },
        { "tex", "export:textures" },
        { "frame", "export:frame" },
        { "mdl", "export:models" },
        { "audio", "export:audio" },
        { "sui", "export:sui" },
        { "meshes", "export:meshes" },
        { "physics", "export:physics" },
        { "anims", "export:anims" },
        { "textures", "export:textures" },
        { "shaders", "export:shaders" },
        { "renderpath", "export:shaders" },
    };
    // This copies the present text of home, so root keeps its place if home is set anew
    // afterwards.
    this->SetAssign("root", this->GetAssign("home"));
    for (const auto& a : project)
    {
        // "shaders" and "renderpath" exist already from InitAssigns, and their values are replaced
        // here.
        this->SetAssign(a[0], a[1]);
    }
}

//------------------------------------------------------------------------------
bool
zFileServer2::SetAssign(const zString& assignName, const zString& pathName)
{
    zString path(pathName);
    // Whatever separators the path ends in, it is stored with one "/", so ManglePath can join by
    // plain appending. Both "data" and "data//" become "data/".
    path.TrimRight("/\\");
    path.Append("/");
    zKernelServer* ks = zKernelServer::Instance();
    if (!this->assignDir.isvalid() || !IsAssignName(assignName))
    {
        z_printf("zFileServer2::SetAssign(): bad assign name '%s'\n", Core::QuotedText(assignName.Get()).Get());
        return false;
    }
    zRoot* old = this->assignDir->Find(assignName.Get());
    zEnv* env = dynamic_cast<zEnv*>(old);
    // The name may belong to another kind of object or to a zEnv fixed to another type, and
    // neither is overwritten. A zEnv without a value yet is accepted.
    if (old && !(env && env->Accepts(zArg::String)))
    {
        z_printf("zFileServer2::SetAssign(): '%s' is no assign\n", Core::QuotedText(assignName.Get()).Get());
        return false;
    }
    if (0 == env)
    {
        // New gets a bare name, so the assigns folder must be the current one while it runs. The
        // pop comes straight after, to give the caller its own folder back.
        ks->PushCwd(this->assignDir.get());
        env = (zEnv*)ks->New("zenv", assignName.Get());
        ks->PopCwd();
        z_assert(env);
    }
    env->SetS(path.Get());
    return true;
}

//------------------------------------------------------------------------------
bool
zFileServer2::IsAssignName(const zString& assignName)
{
    // The name is looked up in the object tree, where ".", ".." or a "/" would lead out of the
    // assigns folder.
    const char* n = assignName.Get();
    return assignName.IsValid() && (0 != strcmp(n, ".")) && (0 != strcmp(n, "..")) && (0 == strchr(n, '/'));
}

//------------------------------------------------------------------------------
zEnv*
zFileServer2::FindAssign(const zString& assignName)
{
    if (!this->assignDir.isvalid() || !IsAssignName(assignName))
    {
        return 0;
    }
    // anything else than a text value under the assigns is no assign
    zEnv* env = dynamic_cast<zEnv*>(this->assignDir->Find(assignName.Get()));
    // A zEnv that was never set is still Void, so it counts as no assign too.
    return (env && (zArg::String == env->GetType())) ? env : 0;
}

//------------------------------------------------------------------------------
zString
zFileServer2::GetAssign(const zString& assignName)
{
    zEnv* env = this->FindAssign(assignName);
    if (env && env->GetS())
    {
        return zString(env->GetS());
    }
    // The marker holds no colon, so ManglePath stops at it: an unknown "foo:bar" ends as
    // "<unknown_assign>bar", where the mistake can be seen.
    return zString("<unknown_assign>");
}

//------------------------------------------------------------------------------
/**
    A colon at position 2 or later ends an assign name; one at 0 or 1 (a
    drive letter) stops the expansion. An assign whose value begins with
    another assign is expanded in turn; a chain longer than
    MaxAssignExpansions is a cycle and stops with an error.
*/
zString
zFileServer2::ManglePath(const zString& pathName)
{
    zString p(pathName);
    int num = 0;
    for (;;)
    {
        int colon = p.FindCharIndex(':', 0);
        if (colon < 2)
        {
            break;
        }
        // Counted before each expansion, so two assigns that name each other end here. The partly
        // expanded text still goes through the clean-up below and is returned.
        if (++num > MaxAssignExpansions)
        {
            z_printf("zFileServer2::ManglePath(): cyclic assigns in '%s'\n", Core::QuotedText(pathName.Get()).Get());
            break;
        }
        // Everything before the first colon is the name, and the rest is appended to its value.
        // That value may begin with an assign again, hence the loop.
        zString name = p.ExtractRange(0, colon);
        zString rest = p.ExtractToEnd(colon + 1);
        p = this->GetAssign(name);
        p.Append(rest);
    }
    p.SubstituteChar('\\', '/');
    if (p.IsValid())
    {
        // Stored assigns end in "/", so a bare "home:" would keep it; folder paths are returned
        // without one.
        p.TrimRight("/\\");
    }
    return p;
}

//------------------------------------------------------------------------------
bool
zFileServer2::MakePath(const zString& dirName)
{
    zDirectory* dir = this->NewDirectoryObject();
    z_assert(dir);
    zString cur = this->ManglePath(dirName);
    Util::Array<zString> missing;
    // Climbs from the wanted folder until one opens, noting each that does not. For "/a/b/c" with
    // only "/a" present, missing holds "/a/b/c", then "/a/b".
    while (cur.IsValid() && !dir->Open(cur))
    {
        missing.Append(cur);
        zString up = cur.ExtractDirName();
        if (up.IsValid())
        {
            up.TrimRight("/\\");
        }
        // A path that is its own parent is the top, and without this test the loop would never end
        // there.
        if (up == cur)
        {
            break;
        }
        cur = up;
    }
    if (dir->IsOpen())
    {
        // zDirectory's destructor prints a warning when it is still open, so it is closed first.
        dir->Close();
    }
    delete dir;
    // The climb ran out of parents without finding a folder that exists, so there is nothing to
    // build on and nothing is created.
    if (cur.IsEmpty())
    {
        return false;
    }
    // From the back, because the outermost folder was noted last and must exist before those
    // inside it. If one fails, the folders already made remain.
    for (int i = (int)missing.Size() - 1; i >= 0; i--)
    {
        if (!Platform::DirectoryCreate(missing[i].Get()))
        {
            return false;
        }
    }
    return true;
}

//------------------------------------------------------------------------------
bool
zFileServer2::CopyFile(const zString& from, const zString& to, zString* why, const IO::FileKind& kind)
{
    if (this->FileExists(to))
    {
        // An existing target may be read-only, which would stand in the way of writing it.
        Platform::PathSetReadOnly(this->ManglePath(to).Get(), false);
    }
    // the source may lie in a package archive, so it is read through a file object
    std::string data;
    bool opened = false;
    // The whole source is held in memory, within the kind's bound. The target's contents are not
    // touched until this has worked.
    if (!this->ReadWholeFile(from, kind, data, &opened))
    {
        // A message is printed here only for a source that would not open, while why is filled for
        // either failure.
        if (!opened)
        {
            z_printf("zFileServer2::CopyFile(%s, %s): could not open source file!\n", Core::QuotedText(from.Get()).Get(), Core::QuotedText(to.Get()).Get());
        }
        if (why) *why = "the file cannot be read";
        return false;
    }
    std::string reason;
    // The platform call knows nothing of assigns, so the target is expanded first.
    const zString target = this->ManglePath(to);
    if (!Platform::AtomicFile::WriteWhole(target.Get(), data.data(), data.size(), &reason))
    {
        z_printf("zFileServer2::CopyFile(%s, %s): %s\n", Core::QuotedText(from.Get()).Get(), Core::QuotedText(to.Get()).Get(), reason.c_str());
        if (why) *why = reason.c_str();
        return false;
    }
    return true;
}

//------------------------------------------------------------------------------
bool
zFileServer2::DeleteFile(const zString& filename)
{
    return Platform::FileDelete(this->ManglePath(filename).Get());
}

//------------------------------------------------------------------------------
bool
zFileServer2::DeleteDirectory(const zString& dirName)
{
    return Platform::DirectoryDelete(this->ManglePath(dirName).Get());
}

//------------------------------------------------------------------------------
bool
zFileServer2::Checksum(const zString& filename, uint32_t& crc)
{
    // The output is 0 on each failing path and gets the sum only after the whole file was read.
    crc = 0;
    zFile* file = this->NewFileObject();
    if (!file->Open(filename, "rb"))
    {
        file->Release();
        return false;
    }
    // in blocks: the file's size decides no allocation
    const int BlockSize = 65536;
    std::vector<unsigned char> buf(BlockSize);
    const int64_t numBytes = file->GetSize();
    int64_t have = 0;
    uint32_t sum = 0;
    zCrc table;
    int got;
    // Each block's sum starts the next, which gives the same result as one pass over the file. A
    // file of 150000 bytes is read as 65536, 65536 and 18928.
    while (have < numBytes && (got = file->Read(buf.data(), BlockSize)) > 0)
    {
        sum = table.Checksum(buf.data(), got, sum);
        have += got;
    }
    file->Close();
    file->Release();
    // Fewer bytes than the size means a read failed or the file shrank, and a sum over a part is
    // not handed out. An empty file passes with the sum 0.
    if (have != numBytes)
    {
        return false;
    }
    crc = sum;
    return true;
}

//------------------------------------------------------------------------------
void
zFileServer2::SetReadOnly(const zString& filename, bool readOnly)
{
    Platform::PathSetReadOnly(this->ManglePath(filename).Get(), readOnly);
}

//------------------------------------------------------------------------------
bool
zFileServer2::IsReadOnly(const zString& filename)
{
    zString p = this->ManglePath(filename);
    // A path that does not exist is reported as not read-only, without asking the platform for its
    // flag.
    return (Platform::PathIsFile(p.Get()) || Platform::PathIsDirectory(p.Get())) && Platform::PathIsReadOnly(p.Get());
}

//------------------------------------------------------------------------------
Util::Array<zString>
zFileServer2::ListEntries(const zString& dirName, const zString* pattern, int type)
{
    Util::Array<zString> result;
    zDirectory* dir = this->NewDirectoryObject();
    z_assert(dir);
    // An empty name or a folder that does not open gives an empty list, which looks the same as a
    // folder without matches.
    if (dirName.IsValid() && dir->Open(dirName))
    {
        // GetEntryType asserts a current entry, and an empty folder has none. Otherwise Open
        // already stands on the first entry, so the loop reads before it steps.
        if (!dir->IsEmpty())
        {
            do
            {
                if (dir->GetEntryType() == type)
                {
                    zString name = dir->GetEntryName();
                    // GetEntryName returns the folder path with the name, so the pattern is
                    // matched against the full path and not the bare name.
                    if ((0 == pattern) || zString::MatchPattern(name, *pattern))
                    {
                        result.Append(name);
                    }
                }
            } while (dir->SetToNextEntry());
        }
        dir->Close();
    }
    delete dir;
    return result;
}

//------------------------------------------------------------------------------
Util::Array<zString>
zFileServer2::ListFiles(const zString& dirName)
{
    // A null pattern lets each entry of the wanted type through.
    return this->ListEntries(dirName, 0, zDirectory::FILE);
}

//------------------------------------------------------------------------------
Util::Array<zString>
zFileServer2::ListMatchingFiles(const zString& dirName, const zString& pattern)
{
    return this->ListEntries(dirName, &pattern, zDirectory::FILE);
}

//------------------------------------------------------------------------------
Util::Array<zString>
zFileServer2::ListDirectories(const zString& dirName)
{
    return this->ListEntries(dirName, 0, zDirectory::DIRECTORY);
}

//------------------------------------------------------------------------------
Util::Array<zString>
zFileServer2::ListMatchingDirectories(const zString& dirName, const zString& pattern)
{
    return this->ListEntries(dirName, &pattern, zDirectory::DIRECTORY);
}

//------------------------------------------------------------------------------
bool
zFileServer2::FileExists(const zString& pathName)
{
    // zFile::Exists asserts a name that is not empty, so the empty one is answered here.
    if (pathName.IsEmpty())
    {
        return false;
    }
    zFile* file = this->NewFileObject();
    bool result = file->Exists(pathName);
    file->Release();
    return result;
}

//------------------------------------------------------------------------------
int64_t
zFileServer2::GetFileSize(const zString& pathName)
{
    z_assert(pathName.IsValid());
    zFile* file = this->NewFileObject();
    int64_t size = 0;
    // A file that cannot be opened gives 0, the same as an empty one; FileExists tells them apart.
    if (file->Open(pathName, "r"))
    {
        size = file->GetSize();
        file->Close();
    }
    file->Release();
    return size;
}

//------------------------------------------------------------------------------
bool
zFileServer2::DirectoryExists(const zString& pathName)
{
    if (pathName.IsEmpty())
    {
        return false;
    }
    zDirectory* dir = this->NewDirectoryObject();
    // Opening lists the folder's contents as well, so on a large folder this test costs as much as
    // a listing.
    bool result = dir->Open(pathName);
    if (result)
    {
        dir->Close();
    }
    delete dir;
    return result;
}

//------------------------------------------------------------------------------
zFileTime
zFileServer2::GetFileWriteTime(const zString& pathName)
{
    zFile* file = this->NewFileObject();
    zFileTime t = 0;
    // GetLastWriteTime asserts an open file, so it is opened just for the question. When that
    // fails the time stays 0, the value for unknown.
    if (file->Open(pathName, "r"))
    {
        t = file->GetLastWriteTime();
        file->Close();
    }
    file->Release();
    return t;
}

//------------------------------------------------------------------------------
zDirectory*
zFileServer2::NewDirectoryObject()
{
    // A directory object is not reference counted: the caller ends it with delete, while a zFile
    // is given up with Release.
    zDirectory* result = new zDirectory;
    z_assert(result != 0);
    return result;
}

//------------------------------------------------------------------------------
zFile*
zFileServer2::NewFileObject()
{
    zFile* result = new zFile;
    z_assert(result != 0);
    return result;
}

//------------------------------------------------------------------------------
zRoot*
zFileServer2::CreateFileNode(const zString& name)
{
    zString path("/sys/share/files/");
    path.Append(name);
    zKernelServer* ks = zKernelServer::Instance();
    // An empty name would look up the files folder itself. It is refused with the same message as
    // a name already taken, and the caller gets a null object.
    if (name.IsEmpty() || ks->Lookup(path.Get()))
    {
        z_printf("zFileServer2: file node '%s' exists!\n", Core::QuotedText(name.Get()).Get());
        return 0;
    }
    return ks->NewNoFail("zfilenode", path.Get());
}

//------------------------------------------------------------------------------
//  Script commands of class "zfileserver2".
//------------------------------------------------------------------------------
namespace
{
const char*
StrArg(zCmd* cmd)
{
    const char* s = cmd->In()->GetS();
    // A null text from the script becomes an empty one, so the handlers test only for empty.
    return s ? s : "";
}

void
n_setassign(void* o, zCmd* cmd)
{
    // Two statements, because each StrArg call takes the next argument. Put together into the
    // SetAssign call, path could be read before name.
    zString name = StrArg(cmd);
    zString path = StrArg(cmd);
    ((zFileServer2*)o)->SetAssign(name, path);
}

void
n_getassign(void* o, zCmd* cmd)
{
    zString name = StrArg(cmd);
    // The returned string is a temporary that lives until the end of this statement, so its text
    // may be passed to SetS only within it.
    cmd->Out()->SetS(((zFileServer2*)o)->GetAssign(name).Get());
}

void
n_manglepath(void* o, zCmd* cmd)
{
    zString path = StrArg(cmd);
    cmd->Out()->SetS(((zFileServer2*)o)->ManglePath(path).Get());
}

void
n_fileexists(void* o, zCmd* cmd)
{
    zString path = StrArg(cmd);
    cmd->Out()->SetB(((zFileServer2*)o)->FileExists(path));
}

void
n_createfilenode(void* o, zCmd* cmd)
{
    zString name = StrArg(cmd);
    cmd->Out()->SetO(((zFileServer2*)o)->CreateFileNode(name));
}

void
n_copyfile(void* o, zCmd* cmd)
{
    zString from = StrArg(cmd);
    zString to = StrArg(cmd);
    // An empty source or target never reaches CopyFile; the script gets false.
    bool ok = from.IsValid() && to.IsValid() && ((zFileServer2*)o)->CopyFile(from, to);
    cmd->Out()->SetB(ok);
}

void
n_deletefile(void* o, zCmd* cmd)
{
    zString path = StrArg(cmd);
    cmd->Out()->SetB(path.IsValid() && ((zFileServer2*)o)->DeleteFile(path));
}

void
zfileserver2_cmds(zClass* cl)
{
    // The constructor asserts that no other server lives, so the class is registered together with
    // the test for one.
    cl->SetSingleInstance(&zFileServer2::HasInstance);
    cl->BeginCmds();
    cl->AddCmd("v_setassign_ss", zCmdId("SASS"), n_setassign, zCmdHostAccess);
    cl->AddCmd("s_getassign_s", zCmdId("GASS"), n_getassign);
    cl->AddCmd("s_manglepath_s", zCmdId("MNGP"), n_manglepath);
    cl->AddCmd("b_fileexists_s", zCmdId("FLEX"), n_fileexists, zCmdHostAccess);
    cl->AddCmd("o_createfilenode_s", zCmdId("CFLN"), n_createfilenode, zCmdHostAccess);
    cl->AddCmd("b_copyfile_ss", zCmdId("CPFL"), n_copyfile, zCmdHostAccess);
    cl->AddCmd("b_deletefile_s", zCmdId("DLFL"), n_deletefile, zCmdHostAccess);
    cl->EndCmds();
}
} // namespace

zImplementClass("zfileserver2", zFileServer2, "zroot", zfileserver2_cmds)

namespace
{
// Lets IO::ReadWholeFile read from a zFile. The file is only borrowed: it must be open and outlive
// this object, and closing it stays with the caller.
class FileObjectSource : public IO::WholeFileSource
{
public:
    explicit FileObjectSource(zFile* f) : file(f) {}
    int64_t Size() override { return this->file->GetSize(); }
    // A larger request is cut to 1073741824 bytes and returns a short count, so 3 GiB takes at
    // least three calls.
    int64_t Read(void* buf, int64_t numBytes) override
    {
        // a file object reads at most an int at a time
        const int want = numBytes < (1 << 30) ? (int)numBytes : (1 << 30);
        return this->file->Read(buf, want);
    }

private:
    zFile* file;
};
} // namespace

//------------------------------------------------------------------------------
bool
zFileServer2::ReadWholeFile(const zString& path, const IO::FileKind& kind, std::string& bytes, bool* opened,
                            std::string* why)
{
    // Cleared before the first possible return, so a path that is empty or does not open leaves no
    // old contents behind.
    bytes.clear();
    if (opened)
    {
        *opened = false;
    }
    if (path.IsEmpty())
    {
        return false;
    }
    zFile* file = this->NewFileObject();
    // An empty path or a failed open leaves why untouched. Callers that need to know this case
    // pass opened, as CopyFile does.
    bool ok = file->Open(path, "rb");
    if (ok)
    {
        if (opened)
        {
            *opened = true;
        }
        FileObjectSource source(file);
        // The free function in IO does the reading and applies the kind; without the prefix the
        // name would mean this method.
        ok = IO::ReadWholeFile(path.Get(), source, kind, bytes, why);
        // Only after the read, because source works on this same file object.
        file->Close();
    }
    file->Release();
    return ok;
}
