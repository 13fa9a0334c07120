/*
 * Runs the platform's file functions against the real file system: opening, reading and seeking,
 * attributes and times, folders and listings, name patterns and the special folders. Tests that
 * make files do so in a TempDir of their own, whose destructor removes the tree. The first test
 * carries one file through its steps, so their order matters: text appended in one step is read
 * back in the next and cut off in the one after. The last test changes environment variables,
 * which the whole process shares, and so restores them as it goes.
 */
#include <gtest/gtest.h>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include "platform/file/file.h"

using namespace Platform;

namespace
{
// a fresh folder below the temporary folder, removed with everything in it
struct TempDir
{
    std::string path;
    TempDir()
    {
        // mkdtemp writes the final name over the six X's, so the template has to be a writable
        // array and not a string literal.
        char tmpl[] = "/tmp/halvane_file_XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() { std::string cmd = "rm -rf '" + path + "'"; (void)system(cmd.c_str()); }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
};

// The stream is a temporary that closes at the end of the statement, so the text is in the file
// before the caller goes on. An existing file is replaced.
void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}
} // namespace

TEST(PlatformFile, AccessModesCreateTruncateAndAppend)
{
    TempDir t;
    std::string f = t / "a.bin";
    // Reading does not create a missing file, and an empty path or a mode of 7 yields no handle
    // either.
    EXPECT_EQ(nullptr, FileOpen(f.c_str(), FileReadAccess, FileSequential));
    EXPECT_EQ(nullptr, FileOpen("", FileWriteAccess, FileSequential));
    EXPECT_EQ(nullptr, FileOpen(f.c_str(), 7, FileSequential));

    // every writing mode creates a missing file empty
    for (int mode : { FileWriteAccess, FileAppendAccess, FileReadWriteAccess })
    {
        // Each mode has to meet a missing file, so the one made in the round before goes first. In
        // the first round there is nothing to remove and the failure does not matter.
        unlink(f.c_str());
        FileHandle* h = FileOpen(f.c_str(), mode, FileRandom);
        ASSERT_NE(nullptr, h) << mode;
        EXPECT_EQ(0, FileSize(h));
        FileClose(h);
        EXPECT_TRUE(PathIsFile(f.c_str()));
    }

    WriteText(f, "0123456789");
    // Appending starts at the end of the ten bytes already there, not at 0.
    FileHandle* h = FileOpen(f.c_str(), FileAppendAccess, FileSequential);
    EXPECT_EQ(10, FileTell(h));
    EXPECT_TRUE(FileWrite(h, "ab", 2));
    FileClose(h);

    // Read-write access keeps the contents and starts at 0, where write access further down
    // empties the file.
    h = FileOpen(f.c_str(), FileReadWriteAccess, FileSequential);
    EXPECT_EQ(0, FileTell(h));
    char buf[32] = {};
    // 32 bytes are asked for and the 12 present are returned: a short read is no error. The buffer
    // was zeroed, so the text is terminated for the comparison. At the end of the file a read
    // gives 0.
    EXPECT_EQ(12, FileRead(h, buf, sizeof(buf)));
    EXPECT_STREQ("0123456789ab", buf);
    EXPECT_EQ(0, FileRead(h, buf, 4));
    // Three back from the end of 12 bytes is 9. Going 100 back from there would land before the
    // start and is refused.
    EXPECT_TRUE(FileSeek(h, -3, FileSeekEnd));
    EXPECT_EQ(9, FileTell(h));
    EXPECT_FALSE(FileSeek(h, -100, FileSeekCurrent));
    FileClose(h);

    h = FileOpen(f.c_str(), FileWriteAccess, FileSequential);
    EXPECT_EQ(0, FileSize(h));
    FileClose(h);

    // a folder is not a file
    EXPECT_EQ(nullptr, FileOpen(t.path.c_str(), FileReadAccess, FileSequential));

    // nor a named pipe or a device: refused at once, in every mode, where
    // an open of a pipe would wait for a peer for ever
    std::string pipe = t / "x.hvs";
    ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));
    for (int mode : { FileReadAccess, FileWriteAccess, FileAppendAccess, FileReadWriteAccess })
    {
        EXPECT_EQ(nullptr, FileOpen(pipe.c_str(), mode, FileSequential)) << mode;
        EXPECT_EQ(nullptr, FileOpen("/dev/zero", mode, FileSequential)) << mode;
    }

    // why, as the libraries' callers tell it from a missing file
    std::string socketPath = t / "x.sock";
    // Binding is enough to make the socket's entry in the folder; nobody needs to listen on it.
    int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr = {};
    addr.sun_family = AF_UNIX;
    snprintf(addr.sun_path, sizeof(addr.sun_path), "%s", socketPath.c_str());
    ASSERT_EQ(0, bind(sock, (sockaddr*)&addr, sizeof(addr)));
    // why is the errno expected from a refusal; it is not looked at where opens is true.
    struct Case { std::string path; bool opens; int why; };
    const Case cases[] = {
        { f, true, 0 },
        { t / "missing", false, ENOENT },
        { t.path, false, EISDIR },
        { pipe, false, EINVAL },
        { "/dev/zero", false, EINVAL },
        { socketPath, false, ENXIO },
    };
    for (const Case& c : cases)
    {
        // errno is set beforehand to something other than the expected value, so a stale one
        // cannot pass: 0 where ENOENT is expected, ENOENT everywhere else.
        errno = ENOENT == c.why ? 0 : ENOENT;
        EXPECT_EQ(c.opens, PathOpensAsFile(c.path.c_str())) << c.path;
        if (!c.opens)
            EXPECT_EQ(c.why, errno) << c.path;
    }
    close(sock);
}

TEST(PlatformFile, AttributesDeleteAndTimes)
{
    TempDir t;
    std::string f = t / "x.txt";
    std::string missing = t / "missing";
    // A missing path counts as read-only but as neither file nor folder, and clearing the flag on
    // it must not create it.
    EXPECT_TRUE(PathIsReadOnly(missing.c_str()));
    EXPECT_FALSE(PathIsFile(missing.c_str()));
    EXPECT_FALSE(PathIsDirectory(missing.c_str()));
    PathSetReadOnly(missing.c_str(), false);
    EXPECT_FALSE(PathIsFile(missing.c_str()));

    WriteText(f, "x");
    EXPECT_FALSE(PathIsReadOnly(f.c_str()));
    PathSetReadOnly(f.c_str(), true);
    EXPECT_TRUE(PathIsReadOnly(f.c_str()));
    PathSetReadOnly(f.c_str(), false);
    EXPECT_FALSE(PathIsReadOnly(f.c_str()));

    // 2001-01-01 00:00:00 UTC, plus 1234567 ticks
    const uint64_t ft = 126227808000000000ULL + 1234567ULL;
    // Ticks are 100 ns counted from 1601. The 400 years to 2001 are 146097 days, times 86400
    // seconds, times 10^7 ticks: 126227808000000000. The extra 1234567 ticks are 0.1234567 s, so a
    // round trip that kept only microseconds would lose the last digit and fail.
    EXPECT_TRUE(PathSetWriteTime(f.c_str(), ft));
    uint64_t back = 0;
    EXPECT_TRUE(PathGetWriteTime(f.c_str(), &back));
    EXPECT_EQ(ft, back);
    EXPECT_FALSE(PathGetWriteTime(missing.c_str(), &back));

    // A folder is refused by FileDelete, and so is a file that is already gone.
    EXPECT_FALSE(FileDelete(t.path.c_str()));
    EXPECT_TRUE(FileDelete(f.c_str()));
    EXPECT_FALSE(FileDelete(f.c_str()));
}

TEST(PlatformFile, FoldersAndSortedListings)
{
    TempDir t;
    std::string sub = t / "b";
    EXPECT_TRUE(DirectoryCreate(sub.c_str()));
    EXPECT_FALSE(DirectoryCreate(sub.c_str()));
    EXPECT_TRUE(DirectoryCreate((t / "a").c_str()));
    EXPECT_TRUE(DirectoryCreate((t / "C").c_str()));
    // DirectoryCreate makes one level only and x/y is missing here; DirectoryCreateAll makes the
    // whole chain and accepts the closing slash.
    EXPECT_FALSE(DirectoryCreate((t / "x/y/z").c_str()));
    EXPECT_TRUE(DirectoryCreateAll((t / "x/y/z/").c_str()));
    EXPECT_TRUE(PathIsDirectory((t / "x/y/z").c_str()));
    for (const char* name : { "z.xml", "a.xml", "B.XML", "m.txt", "noext" })
    {
        WriteText(t / name, "1");
    }

    // The order is by byte value, so the capital C (67) comes before a (97). The files in the
    // folder are left out.
    std::vector<std::string> dirs = ListDirectory(t.path.c_str(), "*", true);
    EXPECT_EQ((std::vector<std::string>{ "C", "a", "b", "x" }), dirs);
    // Letter case counts in patterns: B.XML does not match *.xml.
    EXPECT_EQ((std::vector<std::string>{ "a.xml", "z.xml" }),
              ListDirectory(t.path.c_str(), "*.xml", false));
    EXPECT_EQ(5u, ListDirectory(t.path.c_str(), "*.*", false).size());
    EXPECT_EQ((std::vector<std::string>{ "m.txt" }), ListDirectory(t.path.c_str(), "?.t?t", false));
    EXPECT_TRUE(ListDirectory((t / "missing").c_str(), "*", false).empty());

    // A folder with something in it is not deleted; b is empty and goes.
    EXPECT_FALSE(DirectoryDelete(t.path.c_str()));
    EXPECT_TRUE(DirectoryDelete(sub.c_str()));
    EXPECT_FALSE(PathIsDirectory(sub.c_str()));
}

TEST(PlatformFile, WildcardMatch)
{
    struct Case { const char* name; const char* pattern; bool match; };
    const Case cases[] = {
        { "file.txt", "*.t?t", true },   { "file.txt", "*", true },
        { "abc", "ab", false },          { "ab", "abc", false },
        { "abc", "a*c", true },          { "ac", "a*c", true },
        { "abc", "a**", true },          { "a[b]", "a[b]", true },
        { "ab", "a?", true },            { "a", "a?", false },
        { "noext", "*.*", true },        { "x.XML", "*.xml", false },
    };
    // The whole name has to match: abc fails against ab. A star may stand for nothing, as in ac
    // against a*c, while a question mark needs exactly one character. Brackets are plain
    // characters, and *.* also takes a name without a dot.
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.match, WildcardMatch(c.name, c.pattern)) << c.name << " " << c.pattern;
    }
}

TEST(PlatformFile, SpecialFolders)
{
    std::string exe = GetExecutablePath();
    ASSERT_FALSE(exe.empty());
    EXPECT_EQ(exe.substr(0, exe.find_last_of('/')), GetBinDirectory());

    // run from the build folder, home is the source tree that holds data/
    const char* saved = getenv("HALVANE_HOME");
    // Copied at once, since the pointer from getenv may no longer hold once the environment is
    // changed.
    std::string savedHome = saved ? saved : "";
    unsetenv("HALVANE_HOME");
    std::string home = GetHomeDirectory();
    EXPECT_TRUE(PathIsDirectory((home + "/data").c_str())) << home;
    EXPECT_NE('/', home.back());
    // wherever the build folder lies, its programs use the source tree's data
    if (const char* src = getenv("HALVANE_SOURCE_DIR"))
    {
        // Both sides are made canonical, so links or another spelling of the same folder do not
        // count as a difference.
        EXPECT_EQ(std::filesystem::canonical(src), std::filesystem::canonical(home));
    }
    setenv("HALVANE_HOME", "/opt/game//", 1);
    EXPECT_EQ("/opt/game", GetHomeDirectory());
    // A variable that was not set is removed again, not left behind empty.
    if (saved) setenv("HALVANE_HOME", savedHome.c_str(), 1); else unsetenv("HALVANE_HOME");

    TempDir t;
    std::string savedXdg = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    // The folder share does not exist yet: asking for the user data directory creates it, and the
    // closing slash is dropped.
    setenv("XDG_DATA_HOME", (t / "share/").c_str(), 1);
    EXPECT_EQ(t / "share", GetUserDataDirectory());
    EXPECT_TRUE(PathIsDirectory((t / "share").c_str()));
    if (savedXdg.empty()) unsetenv("XDG_DATA_HOME"); else setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);

    std::string savedTmp = getenv("TMPDIR") ? getenv("TMPDIR") : "";
    setenv("TMPDIR", "/var/tmp/", 1);
    EXPECT_EQ("/var/tmp", GetTempDirectory());
    unsetenv("TMPDIR");
    EXPECT_EQ("/tmp", GetTempDirectory());
    // TMPDIR is unset at this point, so only a former value needs putting back.
    if (!savedTmp.empty()) setenv("TMPDIR", savedTmp.c_str(), 1);
}
