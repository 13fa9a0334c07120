#pragma once
//------------------------------------------------------------------------------
/**
    @file wholefile.h

    The one reader of whole files. A file read whole becomes one block of
    memory, so its size decides an allocation: each kind of file has a bound
    (generously above the largest stock file of that kind), and a file past
    it is refused unread with one line that names the file, its kind and the
    bound. Sizes are 64-bit from the platform on; nothing narrows them
    before the bound is tested.

    The engine's file server reads through this (zFileServer2::ReadWholeFile:
    assigns and package archives), the foundation's streams through
    ReadWholeStream, plain paths through ReadWholeFile. Every copy of a
    file is bounded by its kind as well (CopyWholeFile, and the file
    servers' CopyFile).
*/
#include <cstdint>
#include <string>

namespace IO
{
class Stream;

/// a kind of whole file: what its refusal calls it and the most bytes it holds
struct FileKind
{
    const char* name;
    int64_t maxBytes;
};

/// the kinds and their bounds; the comment gives the largest stock file
namespace FileKinds
{
/// Tcl scripts and object scripts, window layouts included (122 KB)
constexpr FileKind Script = { "script", int64_t(16) << 20 };
/// binary object scripts (none stock; a saved layout is smaller than its text)
constexpr FileKind BinaryScript = { "binary object script", int64_t(16) << 20 };
/// text and binary meshes (215 KB)
constexpr FileKind Mesh = { "mesh", int64_t(256) << 20 };
/// texture files (1 MB)
constexpr FileKind Texture = { "texture", int64_t(512) << 20 };
/// effect files and their includes (5 KB)
constexpr FileKind Shader = { "shader", int64_t(1) << 20 };
/// animation files, text and binary (2 KB)
constexpr FileKind Animation = { "animation", int64_t(64) << 20 };
/// sound bank tables (8 KB)
constexpr FileKind SoundTable = { "sound bank table", int64_t(1) << 20 };
/// sounds a bank names (212 KB)
constexpr FileKind Sound = { "sound", int64_t(64) << 20 };
/// navigation maps (none stock)
constexpr FileKind NavigationMap = { "navigation map", int64_t(64) << 20 };
/// XML texts: tables, maps, level files (108 KB)
constexpr FileKind XmlText = { "XML text", int64_t(64) << 20 };
/// plain texts read whole through a stream
constexpr FileKind Text = { "text", int64_t(64) << 20 };
/// match files (a few KB)
constexpr FileKind MatchFile = { "match file", int64_t(64) << 20 };
/// the shared profile of the settings (a few hundred bytes)
constexpr FileKind Settings = { "settings file", int64_t(1) << 20 };
/// a file copied by the engine's file server (1.5 MB: the game database)
constexpr FileKind CopiedFile = { "copied file", int64_t(1) << 30 };
/// the new-game database, a profile's game and its saves (1.5 MB)
constexpr FileKind GameDatabase = { "game database", int64_t(256) << 20 };
/// the read-only world definitions opened at start (106 KB)
constexpr FileKind StaticDatabase = { "static database", int64_t(256) << 20 };
/// an opponent program placed in a new profile (25 MB: the sample program)
constexpr FileKind OpponentProgram = { "opponent program", int64_t(512) << 20 };
/// a file stream mapped whole
constexpr FileKind MappedFile = { "mapped file", int64_t(1) << 30 };

/// every kind, for checks that hold for them all
constexpr const FileKind* All[] = { &Script, &BinaryScript, &Mesh, &Texture, &Shader, &Animation,
                                    &SoundTable, &Sound, &NavigationMap, &XmlText, &Text, &MatchFile,
                                    &Settings, &CopiedFile, &MappedFile, &GameDatabase, &StaticDatabase, &OpponentProgram };
}

/// where a whole file's bytes come from
class WholeFileSource
{
public:
    virtual ~WholeFileSource() {}
    /// the size the file reports; negative when it cannot tell
    virtual int64_t Size() = 0;
    /// reads up to numBytes (at most 1 GiB) bytes; 0 at the end, negative on an error
    virtual int64_t Read(void* buf, int64_t numBytes) = 0;
};

/// the refusal of a file of size bytes as the kind, or empty when it fits
std::string WholeFileRefusal(const char* name, int64_t size, const FileKind& kind);
/// the same without the file's name ("it holds ... bytes, more than the ... a match file may hold")
std::string WholeFileReason(int64_t size, const FileKind& kind);
/// true when a file of size bytes may be read as the kind; else prints the
/// refusal as one line
bool WholeFileFits(const char* name, int64_t size, const FileKind& kind);
/// reads the whole file into bytes; false, with one line, when its size is
/// past the kind's bound or it reads short (bytes is then empty; why, when
/// given, gets the line's reason without the name)
bool ReadWholeFile(const char* name, WholeFileSource& source, const FileKind& kind, std::string& bytes,
                   std::string* why = 0);
/// the same for a plain path on disk (no assigns, no archives); a missing
/// file is false without a line
bool ReadWholeFile(const char* path, const FileKind& kind, std::string& bytes);
/// the same for an open stream, read from its start
bool ReadWholeStream(Stream* stream, const FileKind& kind, std::string& bytes);

/// copies the file at a plain path over another (Platform::AtomicFile::
/// CopyWhole): a source past the kind's bound, by its size or by what it
/// yields, is refused with why naming it, its kind and the bound, and
/// nothing is written; other failures give the system's reason
bool CopyWholeFile(const char* from, const char* to, const FileKind& kind, std::string* why);
} // namespace IO
