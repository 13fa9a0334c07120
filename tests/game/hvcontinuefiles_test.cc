//------------------------------------------------------------------------------
//  The continue pair's step stopped at each of its moments: the disk as a
//  kill there leaves it, then the recovery a profile's start runs.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include "engine/kernel/zfileserver2.h"
#include "game/managers/session/hvcontinuefiles.h"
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

// Whatever moment of the step a kill hits, the recovery leaves one match's
// pair: the new one once the journal was whole, the old one before; and
// nothing of the step beside it.
TEST_F(HvContinueFilesTest, AStepStoppedAnywhereRecoversToOneMatch)
{
    enum Edit
    {
        None,
        OneRename,  // the text renamed (as the renames do: a backup link first)
        TwoRenames, // and the database
        UndoneText, // the process put the old text back over the new one
        TornJournal,
    };
    struct Case
    {
        const char* what;
        HvContinueFiles::Moment at;
        Edit edit;
        bool database;
        bool becomesNew;
    };
    const Case cases[] = {
        { "both files made, no journal", HvContinueFiles::FilesMade, None, true, false },
        { "the journal written", HvContinueFiles::JournalWritten, None, true, true },
        { "after the first rename", HvContinueFiles::JournalWritten, OneRename, true, true },
        { "after the second rename", HvContinueFiles::JournalWritten, TwoRenames, true, true },
        { "the new files in place", HvContinueFiles::Renamed, None, true, true },
        { "before the journal goes", HvContinueFiles::JournalLeft, None, true, true },
        { "the first rename undone", HvContinueFiles::JournalWritten, UndoneText, true, false },
        { "a torn journal", HvContinueFiles::JournalWritten, TornJournal, true, false },
        { "no database: no journal yet", HvContinueFiles::FilesMade, None, false, false },
        { "no database: the journal written", HvContinueFiles::JournalWritten, None, false, true },
        { "no database: the old one moved aside", HvContinueFiles::MovedAside, None, false, true },
        { "no database: the text renamed", HvContinueFiles::Renamed, None, false, true },
        { "no database: before the journal goes", HvContinueFiles::JournalLeft, None, false, true },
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
        // the finished step: the new pair alone
        EXPECT_EQ("new match", this->Text());
        EXPECT_EQ(c.database ? "new" : "none", DatabaseOf(this->profile / "continue.db4"));

        Restore(this->snap, this->profile);
        const fs::path text = TempOf(this->profile, "hvs");
        const fs::path db = TempOf(this->profile, "db4");
        const fs::path journal = this->profile / ".continue.pair";
        switch (c.edit)
        {
        case OneRename:
        case TwoRenames:
        case UndoneText:
            fs::create_hard_link(this->profile / "continue.hvs", this->profile / ".continue.hvs.oldAbCdEf");
            fs::rename(text, this->profile / "continue.hvs");
            if (TwoRenames == c.edit)
            {
                fs::create_hard_link(this->profile / "continue.db4", this->profile / ".continue.db4.oldAbCdEf");
                fs::rename(db, this->profile / "continue.db4");
            }
            if (UndoneText == c.edit)
            {
                fs::rename(this->profile / ".continue.hvs.oldAbCdEf", this->profile / "continue.hvs");
            }
            break;
        case TornJournal:
            ASSERT_TRUE(fs::exists(journal));
            fs::resize_file(journal, fs::file_size(journal) / 2);
            break;
        case None:
            break;
        }

        HvContinueFiles::Recover("Anna");
        const std::string match = c.becomesNew ? "new" : "old";
        EXPECT_EQ(match + " match", this->Text());
        EXPECT_EQ(c.becomesNew && !c.database ? "none" : match, DatabaseOf(this->profile / "continue.db4"));
        std::set<std::string> left = { "continue.hvs" };
        if (!(c.becomesNew && !c.database)) left.insert("continue.db4");
        if (c.database) left.insert("game.db4");
        EXPECT_TRUE(left == Names(this->profile)) << "something is left beside the pair";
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
