//------------------------------------------------------------------------------
//  ziparchive.cc
//------------------------------------------------------------------------------
#include "foundation/io/zipfs/ziparchive.h"

#include <cstring>
#include <minizip/unzip.h>
#include "foundation/core/debug.h"
#include "foundation/io/assignregistry.h"
#include "foundation/io/win360/win360fswrapper.h"
#include "foundation/io/zipfs/ziplibglue.h"

namespace IO
{
// Reads the central directory of a zip archive through minizip into a tree of directory and file
// entries, then answers lookups and listings from that tree alone. Setup derives the root path,
// notes the archive's size, opens the handle and has ParseZipFile pass the names one by one to
// AddEntry. File entries are given the handle and the lock, and later decompress themselves
// through them. Discard closes that handle, so entries can be read only between Setup and Discard.
ImplementClass(IO::ZipArchive, 'ZPAR', IO::ArchiveBase);

using Util::String;

//------------------------------------------------------------------------------
ZipArchive::ZipArchive() : zipFileHandle(0), archiveSize(0)
{
}

//------------------------------------------------------------------------------
ZipArchive::~ZipArchive()
{
    if (this->IsValid())
    {
        this->Discard();
    }
}

//------------------------------------------------------------------------------
static String
ResolvedLocalPath(const URI& uri)
{
    // The assign registry is optional; without one the URI's local path is used as it stands.
    if (AssignRegistry::HasInstance())
    {
        return AssignRegistry::Instance()->ResolveAssigns(uri).LocalPath();
    }
    return uri.LocalPath();
}

//------------------------------------------------------------------------------
bool
ZipArchive::Setup(const URI& archiveURI)
{
    z_assert(!this->IsValid());
    z_assert(0 == this->zipFileHandle);
    ArchiveBase::Setup(archiveURI);

    // the folder that holds the archive, with its separator
    String localPath = archiveURI.LocalPath();
    int len = localPath.Length();
    const char* p = localPath.AsCString();
    // A trailing separator is left out of the search, so "/g/data/" gives the same root path as
    // "/g/data".
    if (len > 0 && (p[len - 1] == '/' || p[len - 1] == '\\' || p[len - 1] == ':'))
    {
        len--;
    }
    int sep = -1;
    // Separators are tried by kind, not by position: the last '/' is taken if there is one, a
    // backslash counts only without any '/', and ':' only without either. In "/g/data" the last
    // '/' is at index 2, so the root path becomes "/g/"; "C:data" gives "C:".
    for (const char* seps = "/\\:"; *seps && sep < 0; seps++)
    {
        for (int i = len - 1; i >= 0; i--)
        {
            if (p[i] == *seps)
            {
                sep = i;
                break;
            }
        }
    }
    if (sep >= 0)
    {
        this->rootPath.Set(p, sep + 1);
    }
    else
    {
        this->rootPath = localPath;
    }

    String zipPath = URI(ResolvedLocalPath(archiveURI)).GetHostAndLocalPath();
    zipPath.Append(".zip");
    // This handle serves only to learn the file's size, which ZipFileEntry::Setup holds against
    // the compressed sizes in the directory. It must therefore be known before ParseZipFile runs.
    Win360::Win360FSWrapper::Handle fh = Win360::Win360FSWrapper::OpenFile(zipPath, 0, 0);
    if (0 == fh)
    {
        return false;
    }
    this->archiveSize = Win360::Win360FSWrapper::GetFileSize(fh);
    Win360::Win360FSWrapper::CloseFile(fh);

    this->zipFileHandle = unzOpen2(zipPath.AsCString(), ZipLibGlue::GetFileFuncs());
    if (0 == this->zipFileHandle)
    {
        return false;
    }
    if (!this->ParseZipFile())
    {
        z_warning("ZipArchive: error in parsing zip file '%s'!\n", Core::QuotedText(archiveURI.AsLogString().AsCString()).Get());
        return false;
    }
    return true;
}

//------------------------------------------------------------------------------
void
ZipArchive::Discard()
{
    z_assert(this->IsValid());
    // Setup can fail before there is a handle, so it may still be 0 here.
    if (this->zipFileHandle)
    {
        unzClose((unzFile)this->zipFileHandle);
        this->zipFileHandle = 0;
    }
    ArchiveBase::Discard();
}

//------------------------------------------------------------------------------
/**
    Walks the central directory. A directory that cannot be walked to its
    end makes the archive unusable; a name too long for the name buffer
    is skipped with a message.
*/
bool
ZipArchive::ParseZipFile()
{
    z_assert(this->IsValid());
    unzFile h = (unzFile)this->zipFileHandle;
    int res = unzGoToFirstFile(h);
    // AddEntry must run before the step to the next file, because ZipFileEntry::Setup takes
    // position and sizes from the entry that is current in the handle.
    while (UNZ_OK == res)
    {
        char nameBuf[MaxNameLength];
        unz_file_info fileInfo;
        int fileInfoRes = unzGetCurrentFileInfo(h, &fileInfo, nameBuf, sizeof(nameBuf), 0, 0, 0, 0);
        if (UNZ_OK != fileInfoRes)
        {
            return false;
        }
        // minizip ends the name with a zero only if the buffer has room for it, so 511 bytes is
        // the longest name accepted.
        if (fileInfo.size_filename >= (unsigned long)MaxNameLength)
        {
            z_warning("ZipArchive: entry name of %lu bytes in '%s' refused!\n", fileInfo.size_filename,
                      Core::QuotedText(this->uri.AsLogString().AsCString()).Get());
        }
        else if (fileInfo.size_filename > 0)
        {
            String name;
            // The name stops at the first zero byte within its recorded size; one that starts with
            // a zero byte comes out empty and is not added.
            name.Set(nameBuf, (int)strnlen(nameBuf, fileInfo.size_filename));
            if (name.IsValid())
            {
                this->AddEntry(name);
            }
        }
        res = unzGoToNextFile(h);
    }
    return UNZ_END_OF_LIST_OF_FILE == res;
}

//------------------------------------------------------------------------------
void
ZipArchive::AddEntry(const String& path)
{
    z_assert(path.IsValid());
    char last = path.AsCString()[path.Length() - 1];
    // The trailing separator marks a directory entry. It has to be read from the raw path, since
    // the parts hold names alone.
    bool isDir = (last == '/') || (last == '\\');
    Util::Array<String> parts;
    path.Tokenize("/\\", parts);
    if (parts.IsEmpty())
    {
        return;
    }
    ZipDirEntry* dir = &this->rootEntry;
    for (int i = 0; i < parts.Size() - 1; i++)
    {
        Util::StringAtom part(parts[i]);
        ZipDirEntry* sub = dir->FindDirEntry(part);
        // Missing parents are created on the way, as an archive need not list its directories:
        // "data/a/b.txt" creates "data" and "a" first. The pointer into the parent's array stays
        // good during the walk because only arrays further down grow.
        dir = sub ? sub : dir->AddDirEntry(part);
    }
    Util::StringAtom name(parts.Back());
    if (isDir)
    {
        // The directory may exist already, created as the parent of an earlier entry or listed
        // twice.
        if (0 == dir->FindDirEntry(name))
        {
            dir->AddDirEntry(name);
        }
    }
    else if (0 == dir->FindFileEntry(name))
    {
        // When a file name occurs twice in one directory, the first entry is kept and later ones
        // are ignored.
        ZipFileEntry* entry = dir->AddFileEntry(name);
        entry->Setup(name, this->zipFileHandle, &this->critSect, this->archiveSize);
    }
}

//------------------------------------------------------------------------------
String
ZipArchive::ConvertToPathInArchive(const String& localPath) const
{
    int rootLen = this->rootPath.Length();
    // Only the root path is compared, byte for byte. With "/g/" as root path, "/g/data/a.txt"
    // becomes "data/a.txt", the form in which the archive stores its names. The root path itself
    // gives an empty result, as does a path outside it.
    if ((localPath.Length() >= rootLen) && (0 == strncmp(localPath.AsCString(), this->rootPath.AsCString(), rootLen)))
    {
        return String(localPath.AsCString() + rootLen);
    }
    return String();
}

//------------------------------------------------------------------------------
URI
ZipArchive::ConvertToZipURI(const URI& fileURI) const
{
    z_assert(fileURI.LocalPath().IsValid());
    String pathInArchive = this->ConvertToPathInArchive(fileURI.LocalPath());
    if (pathInArchive.IsEmpty())
    {
        z_error("ZipArchive::ConvertToZipURI(): file '%s' doesn't point into this zip archive (%s)!\n",
                Core::QuotedText(fileURI.AsLogString().AsCString()).Get(), Core::QuotedText(this->uri.AsLogString().AsCString()).Get());
    }
    // The archive's own URI is kept and the entry goes into the query, for example
    // "file=data/a.txt", where ZipFileStream::Open looks it up under the same key.
    URI zipURI = this->uri;
    zipURI.SetScheme("zip");
    String query("file=");
    query.Append(pathInArchive);
    zipURI.SetQuery(query);
    return zipURI;
}

//------------------------------------------------------------------------------
const ZipFileEntry*
ZipArchive::FindFileEntry(const String& pathInArchive) const
{
    Util::Array<String> parts;
    pathInArchive.Tokenize("/\\", parts);
    if (parts.IsEmpty())
    {
        return 0;
    }
    const ZipDirEntry* dir = &this->rootEntry;
    for (int i = 0; i < parts.Size() - 1; i++)
    {
        // Every part but the last must name a directory; the first one not found ends the search.
        dir = dir->FindDirEntry(Util::StringAtom(parts[i]));
        if (0 == dir)
        {
            return 0;
        }
    }
    // The result points into the archive's own tree, so the caller must not free it or keep it
    // beyond the archive's life.
    return dir->FindFileEntry(Util::StringAtom(parts.Back()));
}

//------------------------------------------------------------------------------
const ZipDirEntry*
ZipArchive::FindDirEntry(const String& pathInArchive) const
{
    Util::Array<String> parts;
    pathInArchive.Tokenize("/\\", parts);
    // An empty path finds nothing, not the root entry, so the two listing methods return an empty
    // list for it.
    if (parts.IsEmpty())
    {
        return 0;
    }
    const ZipDirEntry* dir = &this->rootEntry;
    for (int i = 0; i < parts.Size(); i++)
    {
        dir = dir->FindDirEntry(Util::StringAtom(parts[i]));
        if (0 == dir)
        {
            return 0;
        }
    }
    return dir;
}

//------------------------------------------------------------------------------
Util::Array<String>
ZipArchive::ListFiles(const String& dirPathInArchive, const String& pattern) const
{
    Util::Array<String> result;
    const ZipDirEntry* dir = this->FindDirEntry(dirPathInArchive);
    // An unknown directory gives an empty list, just like one without a matching file.
    if (dir)
    {
        const Util::Array<ZipFileEntry>& files = dir->GetFileEntries();
        for (int i = 0; i < files.Size(); i++)
        {
            String name = files[i].GetName().AsString();
            if (String::MatchPattern(name, pattern))
            {
                result.Append(name);
            }
        }
    }
    // The tree keeps the order of the archive's directory; sorting makes the result independent of
    // it.
    result.Sort();
    return result;
}

//------------------------------------------------------------------------------
Util::Array<String>
ZipArchive::ListDirectories(const String& dirPathInArchive, const String& pattern) const
{
    Util::Array<String> result;
    const ZipDirEntry* dir = this->FindDirEntry(dirPathInArchive);
    if (dir)
    {
        // Only direct sub-directories are listed, by bare name and not by path.
        const Util::Array<ZipDirEntry>& dirs = dir->GetDirEntries();
        for (int i = 0; i < dirs.Size(); i++)
        {
            String name = dirs[i].GetName().AsString();
            if (String::MatchPattern(name, pattern))
            {
                result.Append(name);
            }
        }
    }
    result.Sort();
    return result;
}
} // namespace IO
