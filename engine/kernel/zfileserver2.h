#pragma once
//------------------------------------------------------------------------------
/**
    @class zFileServer2

    The engine kernel's door to the file system: keeps the kernel's assigns
    (environment objects under "/sys/share/assigns"), expands them and hands
    out the file and directory objects through which engine code reads and
    writes. Lives at "/sys/servers/file2"; a subclass may replace it, the
    assigns stay in the tree.

    Default assigns: "home" (the folder that holds the bundled "data"
    tree), "bin" (the executable's folder), "user" (the user's data
    folder) and "temp".
*/
#include <cstdint>
#include "engine/kernel/zfile.h"
#include "engine/kernel/zref.h"
#include "engine/kernel/zroot.h"
#include "foundation/io/wholefile.h"
#include "foundation/util/array.h"
#include <string>

class zDirectory;
class zEnv;

class zFileServer2 : public zRoot
{
public:
    /// the most assign expansions of one path; more means a cycle
    enum { MaxAssignExpansions = 32 };

    zFileServer2();
    static zFileServer2* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    bool SetAssign(const zString& assignName, const zString& pathName);
    zString GetAssign(const zString& assignName);
    /**
        Sets the project assigns of the bundled data tree, the same names
        and folders as the foundation's assign table: "export" is
        "home:data", "data" is "export:data", "textures" is
        "export:textures" and so on. Programs call it after start-up.
    */
    void SetProjectAssigns();
    /// expands leading assigns, turns "\" into "/", strips trailing separators
    zString ManglePath(const zString& pathName);

    virtual bool MakePath(const zString& dirName);
    /// the target is replaced whole or not at all; false with the reason in
    /// why; a source past the kind's bound is refused unread
    virtual bool CopyFile(const zString& from, const zString& to, zString* why = 0,
                          const IO::FileKind& kind = IO::FileKinds::CopiedFile);
    virtual bool DeleteFile(const zString& filename);
    virtual bool DeleteDirectory(const zString& dirName);
    virtual bool Checksum(const zString& filename, uint32_t& crc);
    virtual void SetReadOnly(const zString& filename, bool readOnly);
    virtual bool IsReadOnly(const zString& filename);
    virtual Util::Array<zString> ListFiles(const zString& dirName);
    virtual Util::Array<zString> ListMatchingFiles(const zString& dirName, const zString& pattern);
    virtual Util::Array<zString> ListDirectories(const zString& dirName);
    virtual Util::Array<zString> ListMatchingDirectories(const zString& dirName, const zString& pattern);
    virtual bool FileExists(const zString& pathName);
    virtual int64_t GetFileSize(const zString& pathName);
    virtual bool DirectoryExists(const zString& pathName);
    virtual zFileTime GetFileWriteTime(const zString& pathName);
    /// a new closed directory object; the caller deletes it
    virtual zDirectory* NewDirectoryObject();
    /// a new closed file object with one holder; the caller releases it
    virtual zFile* NewFileObject();
    /// a file node at "/sys/share/files/<name>"; null when the name is in use
    virtual zRoot* CreateFileNode(const zString& name);
    /**
        The engine's one whole-file read: the file through a file object
        (assigns, package archives), refused unread with one line naming it
        and its kind's bound when it is larger (IO::ReadWholeFile). False
        without a line when it cannot be opened; opened tells which, and
        why gets the refusal's reason (IO::ReadWholeFile).
    */
    bool ReadWholeFile(const zString& path, const IO::FileKind& kind, std::string& bytes, bool* opened = 0,
                       std::string* why = 0);

protected:
    virtual ~zFileServer2();

private:
    void InitAssigns();
    /// a name that can only name a child of the assigns folder
    static bool IsAssignName(const zString& assignName);
    /// the assign of that name, or null
    zEnv* FindAssign(const zString& assignName);
    Util::Array<zString> ListEntries(const zString& dirName, const zString* pattern, int type);

    static zFileServer2* Singleton;
    zRef<zRoot> assignDir;
};
