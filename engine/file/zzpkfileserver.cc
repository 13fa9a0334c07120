//------------------------------------------------------------------------------
//  zzpkfileserver.cc
//------------------------------------------------------------------------------
#include "engine/file/zzpkfileserver.h"
#include "engine/file/zzpkdirectory.h"
#include "engine/file/zzpkfile.h"
#include "engine/file/zzpktoc.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zcmd.h"

//------------------------------------------------------------------------------
zZpkFileServer::zZpkFileServer()
{
}

//------------------------------------------------------------------------------
zZpkFileServer::~zZpkFileServer()
{
    // The wrapper must leave the list before it is deleted, because its destructor asserts that it
    // is no longer linked. Deleting it closes the archive and frees its entries, so pointers
    // handed out by FindTocEntry end here.
    while (zZpkFileWrapper* w = (zZpkFileWrapper*)this->fileList.RemHead())
    {
        delete w;
    }
}

//------------------------------------------------------------------------------
zDirectory*
zZpkFileServer::NewDirectoryObject()
{
    zDirectory* result = new zZpkDirectory;
    z_assert(result != 0);
    return result;
}

//------------------------------------------------------------------------------
zFile*
zZpkFileServer::NewFileObject()
{
    zFile* result = new zZpkFile;
    z_assert(result != 0);
    return result;
}

//------------------------------------------------------------------------------
bool
zZpkFileServer::ParseZpkFile(const zString& path)
{
    // An empty path or an absent file is refused before AddZpkFile, which asserts on empty names.
    if (path.IsEmpty() || !this->FileExists(path))
    {
        return false;
    }
    // The folder that holds the archive becomes the root path, so the entries appear as if they
    // lay beside the archive.
    zString rootPath = this->ManglePath(path.ExtractDirName());
    return this->AddZpkFile(rootPath, this->ManglePath(path));
}

//------------------------------------------------------------------------------
int
zZpkFileServer::ParseDirectory(const zString& dirName, const zString& extension)
{
    if (dirName.IsEmpty() || extension.IsEmpty())
    {
        return 0;
    }
    zString dirPath = this->ManglePath(dirName);
    // The qualified call bypasses this class's own override and gets a plain directory object, so
    // the scan for archives sees the disk and not the contents of mounted archives.
    zDirectory* dir = this->zFileServer2::NewDirectoryObject();
    z_assert(dir);
    if (dirPath.IsEmpty() || !dir->Open(dirPath))
    {
        z_printf("zZpkFileServer::ParseDirectory(): could not open dir '%s'\n", Core::QuotedText(dirPath.Get()).Get());
        delete dir;
        return 0;
    }
    int num = 0;
    // The loop below reads an entry before it advances, so an empty directory has to be kept out
    // of it.
    if (!dir->IsEmpty())
    {
        do
        {
            if (zDirectory::FILE == dir->GetEntryType())
            {
                zString entry = dir->GetEntryName();
                if (entry.GetExtension() == extension)
                {
                    z_printf("*** Reading zpk file '%s'\n", Core::QuotedText(entry.Get()).Get());
                    // An archive that fails to open is not counted, and the scan goes on with the
                    // next entry.
                    if (this->AddZpkFile(dirPath, entry))
                    {
                        num++;
                    }
                }
            }
        } while (dir->SetToNextEntry());
    }
    dir->Close();
    delete dir;
    return num;
}

//------------------------------------------------------------------------------
bool
zZpkFileServer::AddZpkFile(const zString& rootPath, const zString& absFilename)
{
    z_assert(!rootPath.IsEmpty());
    z_assert(!absFilename.IsEmpty());
    // A wrapper of the same file name is dropped before the file is opened again. The new one goes
    // to the tail, so a remounted archive loses its earlier place in the search order. If the
    // reopening fails, no archive of that name stays mounted.
    zZpkFileWrapper* w = (zZpkFileWrapper*)this->fileList.GetHead();
    while (w)
    {
        // The successor is fetched first, since w may be deleted below.
        zZpkFileWrapper* next = w->GetSucc();
        if (w->GetAbsFilename() == absFilename)
        {
            w->Remove();
            delete w;
        }
        w = next;
    }
    zZpkFileWrapper* wrapper = new zZpkFileWrapper;
    z_assert(wrapper);
    if (wrapper->Open(this, rootPath.Get(), absFilename.Get()))
    {
        this->fileList.AddTail(wrapper);
        return true;
    }
    delete wrapper;
    return false;
}

//------------------------------------------------------------------------------
zZpkTocEntry*
zZpkFileServer::FindTocEntry(const zString& absPath)
{
    // The list is in mount order, so the earliest mounted archive wins when several hold the path.
    // The entry still belongs to its archive and must not be deleted by the caller.
    for (zZpkFileWrapper* w = (zZpkFileWrapper*)this->fileList.GetHead(); w; w = w->GetSucc())
    {
        zZpkTocEntry* e = w->GetToc().FindEntry(absPath.Get());
        if (e)
        {
            return e;
        }
    }
    return 0;
}

//------------------------------------------------------------------------------
//  Script commands of class "zzpkfileserver".
//------------------------------------------------------------------------------
namespace
{
void
n_parsedirectory(void* o, zCmd* cmd)
{
    // The arguments are taken in the order of the command's signature, directory first. A null
    // string becomes an empty one, for which ParseDirectory returns 0.
    const char* dir = cmd->In()->GetS();
    const char* ext = cmd->In()->GetS();
    cmd->Out()->SetI(((zZpkFileServer*)o)->ParseDirectory(dir ? dir : "", ext ? ext : ""));
}

void
zzpkfileserver_cmds(zClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("i_parsedirectory_ss", zCmdId("PRSD"), n_parsedirectory, zCmdHostAccess);
    cl->EndCmds();
}
} // namespace

zImplementClass("zzpkfileserver", zZpkFileServer, "zfileserver2", zzpkfileserver_cmds)
