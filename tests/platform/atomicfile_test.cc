//------------------------------------------------------------------------------
//  Whole files: a file is replaced whole or not at all, on a full disk too,
//  and files that change together are all replaced or none.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include "platform/file/atomicfile.h"
#include "support/smalldisk.h"

// kept to this file: the test files are compiled in batches
namespace atomicfile_test
{
namespace fs = std::filesystem;
using Platform::AtomicFile;
using TestSupport::FilesBelow;
using TestSupport::SmallDisk;

namespace
{
fs::path
FreshFolder(const char* tag)
{
    fs::path p = fs::temp_directory_path() / (std::string("halvane_") + tag + "_" + std::to_string(getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

void
Put(const fs::path& p, const std::string& text)
{
    std::ofstream(p, std::ios::binary) << text;
}

std::string
Get(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace

// Written whole, the old file's permissions kept, nothing left beside it;
// a target that cannot be made (its folder is a file, or missing) says why.
TEST(AtomicFile, ReplacesWholeAndLeavesNothingBeside)
{
    const fs::path dir = FreshFolder("atomic");
    const std::string big(200000, 'x');
    Put(dir / "old.txt", "old");
    chmod((dir / "old.txt").c_str(), 0600);
    std::string why;
    ASSERT_TRUE(AtomicFile::WriteWhole((dir / "old.txt").c_str(), big.data(), big.size(), &why)) << why;
    ASSERT_TRUE(AtomicFile::WriteWhole((dir / "new.txt").c_str(), "", 0, &why)) << why;
    EXPECT_EQ(big, Get(dir / "old.txt"));
    EXPECT_EQ("", Get(dir / "new.txt"));
    EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write, fs::status(dir / "old.txt").permissions());
    ASSERT_TRUE(AtomicFile::CopyWhole((dir / "old.txt").c_str(), (dir / "copy.txt").c_str(), 200000, &why)) << why;
    EXPECT_EQ(big, Get(dir / "copy.txt"));
    EXPECT_EQ(3u, FilesBelow(dir).size());

    struct
    {
        fs::path target;
        int err;
    } refused[] = {
        { dir / "old.txt" / "x", ENOTDIR },
        { dir / "missing" / "x", ENOENT },
    };
    for (const auto& r : refused)
    {
        EXPECT_FALSE(AtomicFile::WriteWhole(r.target.c_str(), "a", 1, &why)) << r.target;
        EXPECT_EQ(strerror(r.err), why) << r.target;
    }
    EXPECT_FALSE(AtomicFile::CopyWhole((dir / "gone").c_str(), (dir / "copy.txt").c_str(), 200000, &why));
    EXPECT_EQ(strerror(ENOENT), why);
    EXPECT_EQ(big, Get(dir / "copy.txt"));
    fs::remove_all(dir);
}

// A copy is bounded: a source past the bound, by the size it reports (a
// sparse file costs nothing) or by what it yields (a size the system does
// not report), is refused with the bytes seen and nothing is written.
TEST(AtomicFile, CopyPastItsBoundWritesNothing)
{
    const fs::path dir = FreshFolder("atomicbound");
    Put(dir / "copy.db4", "old");
    const fs::path sparse = dir / "sparse.db4";
    {
        std::ofstream(sparse, std::ios::binary) << "x";
    }
    fs::resize_file(sparse, uintmax_t(64) << 30);
    std::string why;
    int64_t seen = 0;
    EXPECT_FALSE(AtomicFile::CopyWhole(sparse.c_str(), (dir / "copy.db4").c_str(), 1 << 20, &why, &seen));
    EXPECT_EQ(int64_t(64) << 30, seen);
    EXPECT_NE(std::string::npos, why.find("68719476736 bytes")) << why;
    EXPECT_FALSE(AtomicFile::CopyWhole(sparse.c_str(), (dir / "new.db4").c_str(), 1 << 20, &why, &seen));
    // a file of the kernel's reports no size: it is counted as it is read
    EXPECT_FALSE(AtomicFile::CopyWhole("/proc/self/maps", (dir / "new.db4").c_str(), 16, &why, &seen));
    EXPECT_GT(seen, 16);
    fs::remove(sparse);
    EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{ { "copy.db4", "old" } }), FilesBelow(dir));
    // at the bound it is copied
    Put(dir / "small.db4", std::string(16, 's'));
    EXPECT_TRUE(AtomicFile::CopyWhole((dir / "small.db4").c_str(), (dir / "copy.db4").c_str(), 16, &why, &seen)) << why;
    EXPECT_EQ(-1, seen);
    EXPECT_EQ(std::string(16, 's'), Get(dir / "copy.db4"));
    fs::remove_all(dir);
}

// On a full disk the file that was there stays byte for byte, no temporary
// file is left, and the reason is the system's.
TEST(AtomicFile, AFullDiskKeepsTheOldFile)
{
    const fs::path dir = FreshFolder("atomicfull");
    SmallDisk disk(dir / "disk", 1 << 20);
    const fs::path target = disk.Folder() / "profile.xml";
    Put(target, "<Profile Old=\"1\" />");
    disk.Fill();
    const std::string data(100000, 'n');
    std::string why;
    AtomicFile file;
    ASSERT_TRUE(file.Open(target.c_str()));
    EXPECT_FALSE(file.Write(data.data(), data.size()) && file.Commit());
    EXPECT_EQ(disk.Reason(), file.GetError());
    EXPECT_FALSE(AtomicFile::WriteWhole(target.c_str(), data.data(), data.size(), &why));
    EXPECT_EQ(disk.Reason(), why);
    EXPECT_FALSE(AtomicFile::CopyWhole("/proc/self/exe", target.c_str(), int64_t(1) << 40, &why));
    EXPECT_EQ(disk.Reason(), why);
    disk.Unfill();
    EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{ { "profile.xml", "<Profile Old=\"1\" />" } }),
              FilesBelow(disk.Folder()));
    ASSERT_TRUE(AtomicFile::WriteWhole(target.c_str(), data.data(), data.size(), &why)) << why;
    EXPECT_EQ(data, Get(target));
}

// Files that belong together: all replaced, or (a rename that fails
// half-way) the ones already replaced get their old bytes back.
TEST(AtomicFile, FilesThatChangeTogether)
{
    const fs::path dir = FreshFolder("atomicpair");
    Put(dir / "continue.hvs", "old match");
    Put(dir / "continue.db4", "old db");
    {
        AtomicFile a, b;
        ASSERT_TRUE(a.Open((dir / "continue.hvs").c_str()) && a.Write("new match", 9));
        ASSERT_TRUE(b.Open((dir / "continue.db4").c_str()) && b.Write("new db", 6));
        AtomicFile* both[] = { &a, &b };
        std::string why;
        ASSERT_TRUE(AtomicFile::CommitTogether(both, 2, &why)) << why;
    }
    EXPECT_EQ("new match", Get(dir / "continue.hvs"));
    EXPECT_EQ("new db", Get(dir / "continue.db4"));
    EXPECT_EQ(2u, FilesBelow(dir).size());

    // the second target cannot be replaced (a folder with something in it)
    fs::remove(dir / "continue.db4");
    fs::create_directories(dir / "continue.db4" / "inside");
    {
        AtomicFile a, b;
        ASSERT_TRUE(a.Open((dir / "continue.hvs").c_str()) && a.Write("third match", 11));
        ASSERT_TRUE(b.Open((dir / "continue.db4").c_str()) && b.Write("third db", 8));
        AtomicFile* both[] = { &a, &b };
        std::string why;
        EXPECT_FALSE(AtomicFile::CommitTogether(both, 2, &why));
        EXPECT_FALSE(why.empty());
    }
    EXPECT_EQ("new match", Get(dir / "continue.hvs"));
    EXPECT_TRUE(fs::is_directory(dir / "continue.db4" / "inside"));
    EXPECT_EQ(1u, FilesBelow(dir).size());

    // a target that did not exist before goes again
    fs::remove(dir / "continue.hvs");
    Put(dir / "a.new", "a");
    std::string why;
    EXPECT_FALSE(Platform::RenameTogether({ (dir / "a.new").string(), (dir / "b.new").string() },
                                          { (dir / "continue.hvs").string(), (dir / "continue.db4").string() }, &why));
    EXPECT_FALSE(fs::exists(dir / "continue.hvs"));
    fs::remove_all(dir);
}
} // namespace atomicfile_test
