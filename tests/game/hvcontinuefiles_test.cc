//------------------------------------------------------------------------------
//  The continue pair's step stopped at each of its moments: the disk as a
//  kill there leaves it, then the recovery a profile's start runs.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include "engine/kernel/zfileserver2.h"
#include "game/managers/session/hvcontinuefiles.h"
#include "support/inachild.h"
#include "support/kernelfixture.h"
#include "support/matchdatabase.h"
#include "support/smalldisk.h"

using Managers::HvContinueFiles;
namespace fs = std::filesystem;

namespace ContinuePairTest
{
using TestSupport::MakeMatchDatabase;

/// the match a database names; "none" when there is no file
std::string
DatabaseOf(const fs::path& p)
{
    if (!fs::exists(p))
    {
        return "none";
    }
    const std::string match = TestSupport::DatabaseMatch(p);
    return match.empty() ? "unreadable" : match;
}

std::set<std::string>
Names(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
    {
        names.insert(e.path().filename().string());
    }
    return names;
}

/// the folder's files as they stand (hard links: same inodes, same bytes)
void
Snapshot(const fs::path& folder, const fs::path& into)
{
    fs::remove_all(into);
    fs::create_directories(into);
    for (const auto& e : fs::directory_iterator(folder))
    {
        if (e.is_regular_file())
        {
            fs::create_hard_link(e.path(), into / e.path().filename());
        }
    }
}

void
Restore(const fs::path& from, const fs::path& folder)
{
    for (const auto& e : fs::directory_iterator(folder))
    {
        if (e.is_regular_file()) fs::remove(e.path());
    }
    for (const auto& e : fs::directory_iterator(from))
    {
        fs::create_hard_link(e.path(), folder / e.path().filename());
    }
}

/// while set, this process's hard links fail as on a file system without
/// them (the renames then go without backups)
bool noHardLinks = false;

/// the first temporary file of that kind in the folder
fs::path
TempOf(const fs::path& folder, const std::string& ext)
{
    const std::string head = ".continue." + ext + ".";
    for (const auto& e : fs::directory_iterator(folder))
    {
        const std::string n = e.path().filename().string();
        if (0 == n.compare(0, head.size(), head) && n.find(".old") == std::string::npos)
        {
            return e.path();
        }
    }
    return fs::path();
}
} // namespace ContinuePairTest

using namespace ContinuePairTest;

extern "C" int
link(const char* from, const char* to) noexcept
{
    if (ContinuePairTest::noHardLinks)
    {
        errno = EPERM;
        return -1;
    }
    return linkat(AT_FDCWD, from, AT_FDCWD, to, 0);
}

class HvContinueFilesTest : public TestSupport::KernelFixture
{
protected:
    void SetUp() override
    {
        TestSupport::KernelFixture::SetUp();
        this->fs->SetAssign("user", this->dir.string().c_str());
        this->profile = this->dir / "Halvane/profiles/Anna";
        this->snap = this->dir / "snapshot";
    }
    void TearDown() override
    {
        HvContinueFiles::SetMomentHook(HvContinueFiles::MomentHook());
        TestSupport::KernelFixture::TearDown();
    }
    /// the old match kept; the new one's database when it has one
    void Prepare(bool database, bool fresh = true)
    {
        if (fresh)
        {
            fs::remove_all(this->profile);
        }
        fs::create_directories(this->profile);
        std::ofstream(this->profile / "continue.hvs") << "old match";
        MakeMatchDatabase(this->profile / "continue.db4", "old");
        if (database)
        {
            MakeMatchDatabase(this->profile / "game.db4", "new");
        }
    }
    bool WriteNew(zString& why)
    {
        return HvContinueFiles::Write("Anna",
                                      [](const zString& path) {
                                          std::ofstream out(zFileServer2::Instance()->ManglePath(path).Get());
                                          out << "new match";
                                          return bool(out.flush());
                                      },
                                      why);
    }
    std::string Text() const { return this->Read("Halvane/profiles/Anna/continue.hvs"); }

    fs::path profile;
    fs::path snap;
};

// Whatever moment of the step a kill hits, with hard links or without,
// the recovery leaves one match's pair: the new one once the journal was
// whole, the old one before; and nothing of the step beside it. A journal
// that is there but does not read loses nothing: while a file of its step
// is beside the pair, the recovery (and the next step) leaves all as it is.
TEST_F(HvContinueFilesTest, AStepStoppedAnywhereRecoversToOneMatch)
{
    enum Edit
    {
        None,
        OneRename,         // the text renamed (as the renames do: a backup link first)
        TwoRenames,        // and the database
        OneRenameNoLinks,  // the same where the file system has no hard links
        TwoRenamesNoLinks,
        UndoneText,        // the process put the old text back over the new one
    };
    enum Damage
    {
        Whole,
        Torn,
        TooLong,
        OtherNames,
    };
    enum After
    {
        Old,
        New,
        AsItWas,
    };
    struct Case
    {
        const char* what;
        HvContinueFiles::Moment at;
        Edit edit;
        bool database;
        After after;
        Damage damage;
    };
    const Case cases[] = {
        { "both files made, no journal", HvContinueFiles::FilesMade, None, true, Old, Whole },
        { "the journal written", HvContinueFiles::JournalWritten, None, true, New, Whole },
        { "after the first rename", HvContinueFiles::JournalWritten, OneRename, true, New, Whole },
        { "after the second rename", HvContinueFiles::JournalWritten, TwoRenames, true, New, Whole },
        { "after the first rename, no hard links", HvContinueFiles::JournalWritten, OneRenameNoLinks, true, New,
          Whole },
        { "after the second rename, no hard links", HvContinueFiles::JournalWritten, TwoRenamesNoLinks, true, New,
          Whole },
        { "the new files in place", HvContinueFiles::Renamed, None, true, New, Whole },
        { "before the journal goes", HvContinueFiles::JournalLeft, None, true, New, Whole },
        { "the first rename undone", HvContinueFiles::JournalWritten, UndoneText, true, Old, Whole },
        { "no database: no journal yet", HvContinueFiles::FilesMade, None, false, Old, Whole },
        { "no database: the journal written", HvContinueFiles::JournalWritten, None, false, New, Whole },
        { "no database: the old one moved aside", HvContinueFiles::MovedAside, None, false, New, Whole },
        { "no database: the text renamed", HvContinueFiles::Renamed, None, false, New, Whole },
        { "no database: before the journal goes", HvContinueFiles::JournalLeft, None, false, New, Whole },
        { "a torn journal", HvContinueFiles::JournalWritten, None, true, AsItWas, Torn },
        { "a torn journal, the first rename without hard links", HvContinueFiles::JournalWritten, OneRenameNoLinks,
          true, AsItWas, Torn },
        { "a journal too long, after the first rename", HvContinueFiles::JournalWritten, OneRename, true, AsItWas,
          TooLong },
        { "a journal naming other files, the old database aside", HvContinueFiles::MovedAside, None, false, AsItWas,
          OtherNames },
        { "a torn journal, nothing of its step beside the pair", HvContinueFiles::JournalLeft, None, true, New, Torn },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        this->Prepare(c.database);
        bool seen = false;
        HvContinueFiles::SetMomentHook([&](HvContinueFiles::Moment m) {
            if (m == c.at)
            {
                Snapshot(this->profile, this->snap);
                seen = true;
            }
        });
        zString why;
        ASSERT_TRUE(this->WriteNew(why)) << why.Get();
        ASSERT_TRUE(seen);
        HvContinueFiles::SetMomentHook(HvContinueFiles::MomentHook());
        // the finished step: the new pair alone
        EXPECT_EQ("new match", this->Text());
        EXPECT_EQ(c.database ? "new" : "none", DatabaseOf(this->profile / "continue.db4"));

        Restore(this->snap, this->profile);
        const fs::path text = TempOf(this->profile, "hvs");
        const fs::path db = TempOf(this->profile, "db4");
        const fs::path journal = this->profile / ".continue.pair";
        const bool links = OneRename == c.edit || TwoRenames == c.edit || UndoneText == c.edit;
        if (None != c.edit)
        {
            if (links)
            {
                fs::create_hard_link(this->profile / "continue.hvs", this->profile / ".continue.hvs.oldAbCdEf");
            }
            fs::rename(text, this->profile / "continue.hvs");
            if (TwoRenames == c.edit || TwoRenamesNoLinks == c.edit)
            {
                if (links)
                {
                    fs::create_hard_link(this->profile / "continue.db4", this->profile / ".continue.db4.oldAbCdEf");
                }
                fs::rename(db, this->profile / "continue.db4");
            }
            if (UndoneText == c.edit)
            {
                fs::rename(this->profile / ".continue.hvs.oldAbCdEf", this->profile / "continue.hvs");
            }
        }
        if (Whole != c.damage)
        {
            ASSERT_TRUE(fs::exists(journal));
            std::string bytes = this->Read("Halvane/profiles/Anna/.continue.pair");
            if (Torn == c.damage)
            {
                bytes.resize(bytes.size() / 2);
            }
            else if (TooLong == c.damage)
            {
                bytes.insert(bytes.size() - 4, std::string(5000, ' ') + "\n");
            }
            else
            {
                const size_t at = bytes.find(" continue.hvs ");
                ASSERT_NE(std::string::npos, at);
                bytes.replace(at, 14, " ../game.db4 ");
            }
            std::ofstream(journal, std::ios::trunc) << bytes;
        }
        const auto before = TestSupport::FilesBelow(this->profile);

        HvContinueFiles::Recover("Anna");
        if (AsItWas == c.after)
        {
            EXPECT_TRUE(before == TestSupport::FilesBelow(this->profile)) << "a file of the step changed";
            // nor does a new step start over them
            EXPECT_FALSE(this->WriteNew(why));
            EXPECT_NE(std::string::npos, std::string(why.Get()).find(".continue.pair' of an earlier keeping could not "
                                                                     "be finished."))
                << why.Get();
            EXPECT_TRUE(before == TestSupport::FilesBelow(this->profile)) << "a file of the step changed";
            continue;
        }
        const std::string match = New == c.after ? "new" : "old";
        EXPECT_EQ(match + " match", this->Text());
        EXPECT_EQ(New == c.after && !c.database ? "none" : match, DatabaseOf(this->profile / "continue.db4"));
        std::set<std::string> left = { "continue.hvs" };
        if (!(New == c.after && !c.database)) left.insert("continue.db4");
        if (c.database) left.insert("game.db4");
        EXPECT_TRUE(left == Names(this->profile)) << "something is left beside the pair";
    }
}

// A second rename refused after the first: with hard links the old text
// goes back and nothing of the step stays; without them the new text is
// in its place, so the journal and the new database stay until the
// recovery finishes the new pair (no step starts over it meanwhile).
TEST_F(HvContinueFilesTest, ARefusedSecondRenameEndsWithOnePair)
{
    for (bool links : { true, false })
    {
        SCOPED_TRACE(links ? "with hard links" : "without them");
        this->Prepare(true);
        // a folder in the database's place refuses its rename
        const fs::path place = this->profile / "continue.db4";
        const fs::path kept = this->dir / "kept.db4";
        auto block = [&]() {
            fs::rename(place, kept);
            fs::create_directories(place / "inside");
        };
        auto unblock = [&]() {
            fs::remove_all(place);
            fs::rename(kept, place);
        };
        HvContinueFiles::SetMomentHook([&](HvContinueFiles::Moment m) {
            if (HvContinueFiles::JournalWritten == m) block();
        });
        noHardLinks = !links;
        zString why;
        EXPECT_FALSE(this->WriteNew(why));
        noHardLinks = false;
        HvContinueFiles::SetMomentHook(HvContinueFiles::MomentHook());
        EXPECT_EQ(0u, std::string(why.Get()).find("The match could not be kept: '")) << why.Get();
        if (links)
        {
            unblock();
            EXPECT_EQ("old match", this->Text());
            EXPECT_EQ("old", DatabaseOf(place));
            EXPECT_TRUE((std::set<std::string>{ "continue.hvs", "continue.db4", "game.db4" }) == Names(this->profile));
            continue;
        }
        EXPECT_EQ("new match", this->Text());
        EXPECT_TRUE(fs::exists(this->profile / ".continue.pair"));
        EXPECT_EQ("new", DatabaseOf(TempOf(this->profile, "db4")));
        // while the rename is still refused the step waits
        EXPECT_FALSE(this->WriteNew(why));
        EXPECT_NE(std::string::npos, std::string(why.Get()).find("of an earlier keeping could not be finished."))
            << why.Get();
        EXPECT_EQ("new", DatabaseOf(TempOf(this->profile, "db4")));
        unblock();
        HvContinueFiles::Recover("Anna");
        EXPECT_EQ("new match", this->Text());
        EXPECT_EQ("new", DatabaseOf(place));
        EXPECT_TRUE((std::set<std::string>{ "continue.hvs", "continue.db4", "game.db4" }) == Names(this->profile));
    }
}

// A journal that cannot be written (a full disk) refuses the step before
// any rename: both files as they were, nothing beside them, and the reason.
TEST_F(HvContinueFilesTest, AFullDiskAtTheJournalKeepsBothAsTheyWere)
{
    fs::remove_all(this->profile);
    TestSupport::SmallDisk disk(this->profile, 1 << 20);
    for (bool database : { true, false })
    {
        SCOPED_TRACE(database ? "with a database" : "without one");
        this->Prepare(database, false);
        const auto files = TestSupport::FilesBelow(this->profile);
        HvContinueFiles::SetMomentHook([&](HvContinueFiles::Moment m) {
            if (HvContinueFiles::FilesMade == m) disk.Fill();
        });
        zString why;
        EXPECT_FALSE(this->WriteNew(why));
        disk.Unfill();
        HvContinueFiles::SetMomentHook(HvContinueFiles::MomentHook());
        EXPECT_TRUE(files == TestSupport::FilesBelow(this->profile)) << "a file changed";
        const std::string text = why.Get();
        EXPECT_EQ(0u, text.find("The match could not be kept: '")) << text;
        EXPECT_NE(std::string::npos, text.find("continue.hvs' could not be written: " + disk.Reason())) << text;
        EXPECT_EQ("old match", this->Text());
        EXPECT_EQ("old", DatabaseOf(this->profile / "continue.db4"));
        for (const char* name : { "continue.hvs", "continue.db4", "game.db4" })
        {
            fs::remove(this->profile / name);
        }
    }
}

// The journal is the only outside input of the recovery: it may name the
// pair's own files and nothing else.
TEST(HvContinueFilesJournal, OnlyThePairsOwnNamesRead)
{
    HvContinueFiles::Journal j;
    j.numMoves = 2;
    j.moves[0] = { ".continue.hvs.42", "continue.hvs", 7 };
    j.moves[1] = { ".continue.db4.42", "continue.db4", 8 };
    HvContinueFiles::Journal back;
    ASSERT_TRUE(HvContinueFiles::ReadJournal(HvContinueFiles::JournalText(j), back));
    EXPECT_EQ(".continue.db4.42", back.moves[1].from);
    EXPECT_EQ(8u, back.moves[1].inode);

    const char* refused[] = {
        "",
        "continue pair journal 1\nmove .continue.hvs.42 continue.hvs 7\n",
        "continue pair journal 1\nmove .continue.hvs.42 ../game.db4 7\nend\n",
        "continue pair journal 1\nmove ../../x continue.hvs 7\nend\n",
        "continue pair journal 1\nmove .continue.db4.42 continue.db4 7\nend\n",
        "continue pair journal 1\nmove .continue.hvs.42 continue.hvs 0\nend\n",
        "continue pair journal 1\nmove .continue.hvs.42 continue.hvs 99999999999999999999\nend\n",
        "continue pair journal 1\nmove .continue.hvs.42 continue.hvs 7\ndrop game.db4\nend\n",
        "continue pair journal 1\nmove .continue.hvs.42 continue.hvs 7\nmove .continue.db4.1 continue.db4 8\n"
        "drop .continue.db4.1.old\nend\n",
        "continue pair journal 1\nend\n",
        "continue pair journal 2\nmove .continue.hvs.42 continue.hvs 7\nend\n",
        "continue pair journal 1\nmove  .continue.hvs.42 continue.hvs 7\nend\n",
    };
    for (const char* text : refused)
    {
        EXPECT_FALSE(HvContinueFiles::ReadJournal(text, back)) << text;
    }
}

// A game database's copy reads what stands at its path: a named pipe, a
// folder or a device there, or at the journal SQLite looks for beside it,
// is refused as a damaged database, never waited on, and leaves no copy; a
// real database beside them copies.
TEST_F(HvContinueFilesTest, ACopyOfWhatIsNoDatabaseFileIsRefused)
{
    fs::create_directories(this->profile);
    const fs::path from = this->profile / "game.db4";
    const fs::path to = this->profile / "continue.db4";
    struct StandIn
    {
        const char* what;
        std::function<void()> make;
    };
    const StandIn standIns[] = {
        { "named pipe", [&] { ASSERT_EQ(0, mkfifo(from.c_str(), 0644)); } },
        { "folder", [&] { fs::create_directory(from); } },
        { "device", [&] { fs::create_symlink("/dev/zero", from); } },
    };
    for (const StandIn& s : standIns)
    {
        fs::remove_all(from);
        s.make();
        zString error;
        EXPECT_FALSE(HvContinueFiles::CopyDatabase("user:Halvane/profiles/Anna/game.db4",
                                                   "user:Halvane/profiles/Anna/continue.db4", error))
            << s.what;
        EXPECT_STREQ("file is not a database", error.Get()) << s.what;
        EXPECT_FALSE(fs::exists(to)) << s.what;
        EXPECT_EQ((std::set<std::string>{ "game.db4" }), Names(this->profile)) << s.what;
    }
    fs::remove_all(from);
    MakeMatchDatabase(from, "new");
    // the same stand-ins at the journal SQLite looks for beside the file,
    // the copy made in a child given a bound: a pipe there is never waited on
    const fs::path journal = from.string() + "-journal";
    for (const StandIn& s : standIns)
    {
        // made where the stand-ins are made, then moved beside the database
        const fs::path aside = this->profile / "aside.db4";
        fs::rename(from, aside);
        s.make();
        fs::rename(from, journal);
        fs::rename(aside, from);
        const std::string said = TestSupport::InAChild(
            [] {
                zString error;
                const bool copied = HvContinueFiles::CopyDatabase("user:Halvane/profiles/Anna/game.db4",
                                                                  "user:Halvane/profiles/Anna/continue.db4", error);
                return copied ? std::string("copied") : std::string(error.Get());
            },
            30.0);
        EXPECT_EQ("file is not a database", said) << s.what;
        EXPECT_FALSE(fs::exists(to)) << s.what;
        EXPECT_EQ((std::set<std::string>{ "game.db4", "game.db4-journal" }), Names(this->profile)) << s.what;
        fs::remove_all(journal);
    }
    zString error;
    EXPECT_TRUE(HvContinueFiles::CopyDatabase("user:Halvane/profiles/Anna/game.db4",
                                              "user:Halvane/profiles/Anna/continue.db4", error))
        << error.Get();
    EXPECT_EQ("new", DatabaseOf(to));
}
