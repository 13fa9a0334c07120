//------------------------------------------------------------------------------
//  hvprofilemanager_test.cc
//  User profiles and the profile manager on real folders: defaults,
//  progress keys, creation with the stock copies, selection pushing the
//  settings, deletion, and names that must never become paths.
//------------------------------------------------------------------------------
#include "tests/game/hvguifixture.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/managers/profile/hvprofilemanager.h"
#include "game/managers/session/hvstartfiles.h"
#include "game/services/hvprogressservices.h"
#include "support/kernelfixture.h"
#include "support/smalldisk.h"
#include "support/testpaths.h"
#include "tests/framework/printcapture.h"

// kept to this file: the test files are compiled in batches
namespace hvprofilemanager_test
{

using Managers::HvProfileManager;
namespace fs = std::filesystem;

namespace
{
// A test hands this object to nobody: declaring it as a local is enough for the profile manager's
// calls to reach it. Declare it before the call that is meant to use it.
class FakeCampaign : public HvCampaignProgressServices
{
public:
    int GetLastChapter() const override { return this->last; }
    int GetCurrentChapter() const override { return this->current; }
    int GetChapterCount() const override { return this->count; }
    void SetChapters(int l, int c) override
    {
        this->last = l;
        this->current = c;
    }
    // The chapters start at 0 so that a 1 read after loading shows that SetChapters() was really
    // called. The count of 10 decides how many highscore keys a save writes.
    int last = 0, current = 0, count = 10;
};

class FakeAchievements : public HvAchievementProgressServices
{
public:
    void LoadHighscores(const zString& name) override { this->loadedFor = name.Get(); }
    int GetRankingPoints() const override { return 77; }
    // The score differs from chapter to chapter, so a score stored under the wrong key is noticed:
    // chapter 3 gives 300, chapter 4 gives 400.
    int GetHighscore(int chapter) const override { return 100 * chapter; }
    std::string loadedFor;
};

class QuickMoveCommands : public HvGuiTest::FakeCommands
{
public:
    void SetBlitzMove(bool on) override { this->quick = on ? 1 : 0; }
    // -1 means that SetBlitzMove() was not called yet, which a plain bool could not tell from a
    // call with false.
    int quick = -1;
};

/// the console's warnings (stderr in the program) while it lives
class WarningCapture
{
public:
    class Recorder : public IO::ConsoleHandler
    {
    public:
        // Texts are joined without a separator. The line breaks that the tests compare therefore
        // belong to the warnings themselves.
        void Warning(const Util::String& s) override { this->text += s.AsCString(); }
        std::string text;
    };
    WarningCapture() : recorder(new Recorder) { IO::Console::Instance()->AttachHandler(this->recorder); }
    // The same pointer that was attached is removed, so warnings after the scope are no longer
    // recorded. The Ptr member keeps the recorder alive until then.
    ~WarningCapture() { IO::Console::Instance()->RemoveHandler(this->recorder); }
    const std::string& Text() const { return this->recorder->text; }

private:
    Ptr<Recorder> recorder;
};

// Gives a test its own gui manager and profile manager, working on a "user" folder below the
// test's directory. The stock files come from the source tree unless a test points "proj"
// elsewhere.
class HvProfileTest : public TestSupport::KernelFixture
{
protected:
    void SetUp() override
    {
        TestSupport::KernelFixture::SetUp();
        const std::string src = TestSupport::SourceDir();
        // Here this->fs is the fixture's member for assigns, while a bare fs:: is the
        // std::filesystem alias. The two do not clash, because a name before "::" is looked up
        // among namespaces and types, not among data members.
        this->fs->SetAssign("proj", src.c_str());
        this->fs->SetAssign("export", (src + "/data").c_str());
        this->fs->SetAssign("user", this->Path("user").c_str());
        HvGuiTest::Log.clear();
        HvGuiTest::Windows = HvGuiTest::WindowBook();
        // TakeMessage() casts the box to FakeMoveable without a check, so the windows have to come
        // from this creator. It is set before the gui manager is created.
        Managers::HvGuiManager::SetWindowCreator(HvGuiTest::CreateFakeWindow);
        this->gui = Managers::HvGuiManager::Create();
        this->manager = HvProfileManager::Create();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp(): the profile manager goes first, while the
        // gui manager it shows its messages through still exists.
        this->manager = 0;
        this->gui = 0;
        Managers::HvGuiManager::SetWindowCreator(0);
        HvGuiTest::Windows = HvGuiTest::WindowBook();
        // The current profile is static and would outlive the fixture, so the next test would
        // start with a profile left over from this one.
        Loader::UserProfile::SetCurrent(0);
        TestSupport::KernelFixture::TearDown();
    }
    // The real folder behind "user:Halvane/profiles/". The tests look at it through
    // std::filesystem, so they see what is on the disk and not what the manager believes.
    fs::path Profiles() const { return this->dir / "user/Halvane/profiles"; }
    /// the message box's text, empty when none was shown; the box is closed
    std::string TakeMessage()
    {
        UI::HvWindow* box = this->gui->GetSlot(Managers::HvGuiManager::MessageBox);
        if (!box || !box->IsOpen())
        {
            return std::string();
        }
        // Closing makes the next call return an empty text unless a new box was opened, so tests
        // that check several messages in a row do not read an old one twice. The text is read
        // after Close(), which the fake window has to survive with its text kept.
        box->Close();
        return static_cast<HvGuiTest::FakeMoveable*>(box)->text;
    }
    /// a profile folder with the given profile.xml
    void PutProfile(const std::string& name, const std::string& xml)
    {
        // This writes to the disk and tells the manager nothing, so the tests call ScanProfiles()
        // afterwards.
        this->Write("user/Halvane/profiles/" + name + "/profile.xml", xml);
    }
    std::string ProfileFile(const std::string& name) { return this->Read("user/Halvane/profiles/" + name + "/profile.xml"); }

    Ptr<Managers::HvGuiManager> gui;
    Ptr<HvProfileManager> manager;
};
} // namespace

//------------------------------------------------------------------------------
TEST_F(HvProfileTest, NewProfilesStartWithTheirDefaultsAndTheStockCopies)
{
    // The values are attribute texts as they stand in the file, not numbers. A volume of 0.8 is
    // therefore looked for as "0.800000".
    struct Case
    {
        const char* name;
        const char* volume;
        const char* width;
        const char* height;
        const char* fullscreen;
    } cases[] = {
        { "editor", "0.200000", "1024", "768", "false" },
        { "Anna", "0.800000", "1280", "1024", "true" },
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(this->manager->CreateProfile(c.name)) << c.name;
        EXPECT_EQ(c.name, std::string(this->manager->GetProfileName().Get()));
        ASSERT_EQ(this->manager->GetCurrentProfile(), Loader::UserProfile::GetCurrent());
        // Creating a profile also selects it: the assign for customized textures now leads into
        // the new folder, for "Anna" to "user:Halvane/profiles/Anna/export/textures/set0/".
        EXPECT_EQ(std::string("user:Halvane/profiles/") + c.name + "/export/textures/set0/",
                  this->fs->GetAssign("customizingTex").Get());
        this->manager->CloseAllProfiles();
        const std::string xml = this->ProfileFile(c.name);
        EXPECT_NE(std::string::npos, xml.find("<Profile")) << xml;
        // A std::string and not a const char*, because two C strings cannot be joined with "+"
        // below.
        for (const std::string key : { "MusicVolume", "EffectVolume" })
        {
            EXPECT_NE(std::string::npos, xml.find(key + "=\"" + c.volume + "\"")) << xml;
        }
        EXPECT_NE(std::string::npos, xml.find(std::string("ScreenWidth=\"") + c.width + "\"")) << xml;
        EXPECT_NE(std::string::npos, xml.find(std::string("ScreenHeight=\"") + c.height + "\"")) << xml;
        EXPECT_NE(std::string::npos, xml.find(std::string("Fullscreen=\"") + c.fullscreen + "\"")) << xml;
        EXPECT_NE(std::string::npos, xml.find("ShowShadows=\"true\"")) << xml;
        const fs::path folder = this->Profiles() / c.name;
        // In this test "proj" is still the source tree, so the two tables have to exist there for
        // the copies to appear.
        EXPECT_TRUE(fs::exists(folder / "export/data/tables/db/set0/damage.xml"));
        EXPECT_TRUE(fs::exists(folder / "export/data/tables/db/set0/cust_units.xml"));
        for (const char* sub : { "units", "buildings", "misc", "terrain" })
        {
            EXPECT_TRUE(fs::is_directory(folder / "export/textures/set0" / sub)) << sub;
        }
        EXPECT_TRUE(fs::is_directory(folder / "export/ai"));
        EXPECT_TRUE(fs::is_directory(folder / "save"));
        // the profiles are scanned again for the next case
        this->manager->ScanProfiles();
    }
    EXPECT_TRUE(fs::is_directory(this->dir / "user/Halvane/multiplayer_sessions"));
    // Asked once after both cases: a box opened by either of them would still be open here.
    EXPECT_EQ("", this->TakeMessage());
}

// The opponent programs shipped in "proj:export/ai/" (the sample program)
// stand in every new profile's program folder, where the free-play settings
// look for them; deleting the profile leaves the shipped program alone.
TEST_F(HvProfileTest, NewProfilesFindTheShippedOpponentPrograms)
{
    const fs::path proj = this->dir / "proj";
    // All the stock folders are made, even the ones this test has no interest in, since a single
    // missing one makes CreateProfile() fail.
    for (const char* folder : { "export/data/tables/db/set0", "export/textures/set0/units", "export/textures/set0/buildings",
                                "export/textures/set0/misc", "export/textures/set0/terrain", "export/ai" })
    {
        fs::create_directories(proj / folder);
    }
    {
        std::ofstream program(proj / "export/ai/sample");
        program << "#!/bin/sh\n";
    }
    // A file written through an ofstream is not executable by itself. The bit is set here so that
    // the check on the placed copy shows that copying keeps it.
    fs::permissions(proj / "export/ai/sample", fs::perms::owner_all);
    this->fs->SetAssign("proj", proj.string().c_str());
    ASSERT_TRUE(this->manager->CreateProfile("Anna"));
    const fs::path placed = this->Profiles() / "Anna/export/ai/sample";
    EXPECT_TRUE(fs::is_regular_file(placed));
    EXPECT_NE(fs::perms::none, fs::status(placed).permissions() & fs::perms::owner_exec);
    // The profile is closed and found again by a scan, so the deletion works on a profile read
    // from the disk and not on the one just created.
    this->manager->CloseAllProfiles();
    this->manager->ScanProfiles();
    ASSERT_TRUE(this->manager->DeleteProfile("Anna"));
    EXPECT_FALSE(fs::exists(placed));
    EXPECT_TRUE(fs::exists(proj / "export/ai/sample"));
}

// On a disk too small for the copies a new profile is not made at all: no
// folder (not even a part of one), not in the list, and the message says
// why. Closing the profiles on a full disk keeps their files as they were.
TEST_F(HvProfileTest, AProfileIsMadeWholeOrNotAtAllOnASmallDisk)
{
    const fs::path proj = this->dir / "proj";
    for (const char* folder : { "export/data/tables/db/set0", "export/textures/set0/units", "export/textures/set0/buildings",
                                "export/textures/set0/misc", "export/textures/set0/terrain", "export/ai" })
    {
        fs::create_directories(proj / folder);
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before it is copied. A table takes 2015 bytes, and the six together would easily fit on
        // the small disk.
        std::ofstream(proj / folder / "table.xml") << "<Table>" << std::string(2000, ' ') << "</Table>";
    }
    // This file alone is too much for the disk: 600000 bytes against 256 << 10 = 262144.
    std::ofstream(proj / "export/ai/sample") << std::string(600000, 'p');
    this->fs->SetAssign("proj", proj.string().c_str());
    TestSupport::SmallDisk disk(this->dir / "user", 256 << 10);
    this->PutProfile("Bob", "<Profile MusicVolume=\"0.5\" />");
    this->manager->ScanProfiles();
    this->manager->SelectProfile("Bob");
    // Taken before Fill(), so nothing the filling adds is part of it. It is compared after
    // Unfill(), and one comparison then covers both the failed creation and the failed closing.
    const auto before = TestSupport::FilesBelow(this->dir / "user");
    // Where the small disk could not be mounted, there is more room than 262144 bytes, and the
    // lack of space has to be produced by filling.
    if (!disk.Mounted())
    {
        disk.Fill();
    }

    {
        WarningCapture warned;
        EXPECT_FALSE(this->manager->CreateProfile("Anna"));
        // without a locale server a text is its key; the reason goes to stderr
        EXPECT_EQ("customizeCreateError", this->TakeMessage());
        EXPECT_NE(std::string::npos, warned.Text().find(disk.Reason() + "\n")) << warned.Text();
    }
    EXPECT_EQ(-1, this->manager->FindProfile("Anna"));
    // A failed creation leaves the selection alone: the profile chosen before is still the current
    // one.
    EXPECT_STREQ("Bob", this->manager->GetProfileName().Get());
    std::vector<std::string> folders;
    // The folder itself is listed because a half-made profile or a working folder left behind need
    // not show up in the manager's own list.
    for (const auto& e : fs::directory_iterator(this->Profiles()))
    {
        folders.push_back(e.path().filename().string());
    }
    EXPECT_EQ(std::vector<std::string>{ "Bob" }, folders);

    disk.Fill();
    // The change gives the closing something to write. As the disk is full, the file must keep its
    // 0.5; a save that emptied the old file first would lose it.
    this->manager->GetCurrentProfile()->GetStream().SetFloat("MusicVolume", 0.25f);
    this->manager->CloseAllProfiles();
    disk.Unfill();
    EXPECT_TRUE(before == TestSupport::FilesBelow(this->dir / "user")) << "a file changed";

    // with room for it the profile is made whole
    std::ofstream(proj / "export/ai/sample") << "#!/bin/sh\n";
    // Opening the program anew cut it from 600000 bytes to 10, so the copies now fit.
    this->manager->ScanProfiles();
    ASSERT_TRUE(this->manager->CreateProfile("Anna"));
    EXPECT_EQ("", this->TakeMessage());
    EXPECT_TRUE(fs::is_regular_file(this->Profiles() / "Anna/export/ai/sample"));
    EXPECT_TRUE(fs::is_regular_file(this->Profiles() / "Anna/export/textures/set0/misc/table.xml"));
    EXPECT_TRUE(fs::is_directory(this->Profiles() / "Anna/save"));
    EXPECT_FALSE(fs::exists(this->Profiles() / "Anna/game.db4")) << "the game database comes with the first match";
    // Read before the profiles are closed, so creation itself has to put the defaults on the disk.
    EXPECT_NE(std::string::npos, this->ProfileFile("Anna").find("MusicVolume=\"0.800000\""));
    this->manager->CloseAllProfiles();
}

// A stock folder that cannot be copied is named ("cannot_copy" and the
// folder), then the profile is told not made ("customizeCreateError"); the
// boxes say only that, the reason goes to stderr, one line each; nothing
// of the profile stays.
TEST_F(HvProfileTest, AFolderThatCannotBeCopiedIsNamedAndItsReasonGoesToStderr)
{
    const fs::path proj = this->dir / "proj";
    // "misc" is left out on purpose. It is the one stock folder that cannot be found, which gives
    // the ENOENT expected below.
    for (const char* folder : { "export/data/tables/db/set0", "export/textures/set0/units", "export/textures/set0/buildings",
                                "export/textures/set0/terrain", "export/ai" })
    {
        fs::create_directories(proj / folder);
    }
    this->fs->SetAssign("proj", proj.string().c_str());
    this->manager->ScanProfiles();
    FrameworkTest::PrintCapture printed;
    WarningCapture warned;
    EXPECT_FALSE(this->manager->CreateProfile("Anna"));
    const std::string said = printed.Text();
    // Taken from the C library and not written out, since the wording differs between platforms.
    const std::string why = strerror(ENOENT);
    const size_t copy = said.find("cannot_copy\nexport/textures/set0/misc/\n");
    const size_t create = said.find("customizeCreateError\n");
    // Both positions are checked before they are compared. npos is the largest size_t, so with the
    // second text missing the comparison alone would still pass.
    EXPECT_NE(std::string::npos, copy) << said;
    EXPECT_NE(std::string::npos, create) << said;
    EXPECT_LT(copy, create) << said;
    // Two messages were printed, but the box holds the later one.
    EXPECT_EQ("customizeCreateError", this->TakeMessage());
    // The whole text is compared, so an additional warning or a changed order fails as well.
    EXPECT_EQ("the stock folder 'export/textures/set0/misc/' could not be copied into the new profile: " + why +
                  "\nthe profile 'Anna' could not be created: " + why + "\n",
              warned.Text());
    EXPECT_EQ(-1, this->manager->FindProfile("Anna"));
    // fs::is_empty() throws for a path that does not exist, so the profiles folder itself has to
    // remain.
    EXPECT_TRUE(fs::is_empty(this->Profiles()));
}

TEST_F(HvProfileTest, AFileWithoutTheProfileRootDoesNotOpen)
{
    this->PutProfile("Broken", "<Settings MusicVolume=\"0.5\"/>");
    this->PutProfile("Fine", "<Profile MusicVolume=\"0.5\"/>");
    this->manager->ScanProfiles();
    // The damaged profile stays in the list, though not open. The list is in name order, so index
    // 0 is "Broken" and index 1 is "Fine".
    ASSERT_EQ(2, this->manager->GetProfiles().Size());
    EXPECT_FALSE(this->manager->GetProfiles()[0]->IsOpen());
    EXPECT_TRUE(this->manager->GetProfiles()[1]->IsOpen());
    // closing writes only what opened: the damaged file is left as it was
    this->manager->CloseAllProfiles();
    EXPECT_EQ("<Settings MusicVolume=\"0.5\"/>", this->ProfileFile("Broken"));
}

TEST_F(HvProfileTest, SavingWritesProgressWithOneHighScoreKeyPerChapter)
{
    // Both fakes have to exist before CreateProfile(), which already loads the highscores and sets
    // the chapters.
    FakeCampaign campaign;
    FakeAchievements achievements;
    ASSERT_TRUE(this->manager->CreateProfile("Anna"));
    EXPECT_EQ("Anna", achievements.loadedFor);
    EXPECT_EQ(1, campaign.last) << "absent chapters read as 1";
    // Two different values, so that exchanged keys would be noticed.
    campaign.last = 4;
    campaign.current = 5;
    this->manager->OnSave();
    this->manager->CloseAllProfiles();
    const std::string xml = this->ProfileFile("Anna");
    EXPECT_NE(std::string::npos, xml.find("LastChapter=\"4\"")) << xml;
    EXPECT_NE(std::string::npos, xml.find("CurrentChapter=\"5\"")) << xml;
    EXPECT_NE(std::string::npos, xml.find("Ranking=\"77\"")) << xml;
    for (int chapter = 1; chapter <= 10; chapter++)
    {
        // The search text includes the equals sign and the quotes. Without them
        // "Highscore_Chapter_1" would also be found inside "Highscore_Chapter_10".
        EXPECT_NE(std::string::npos, xml.find("Highscore_Chapter_" + std::to_string(chapter) + "=\"" + std::to_string(100 * chapter) + "\""))
            << chapter;
    }
    EXPECT_EQ(std::string::npos, xml.find("Highscore_Chapter_11"));
}

TEST_F(HvProfileTest, SelectionPushesTheStoredSettings)
{
    QuickMoveCommands commands;
    FakeCampaign campaign;
    struct Case
    {
        const char* attrs;
        bool info, minimap;
        int quick, last, current;
    } cases[] = {
        // a missing "MinimapShow" repeats the info window's value
        { "InfoboxShow=\"false\"", false, false, 0, 1, 1 },
        { "InfoboxShow=\"false\" MinimapShow=\"true\"", false, true, 0, 1, 1 },
        { "BlitzMove=\"true\" LastChapter=\"3\" CurrentChapter=\"2\"", true, true, 1, 3, 2 },
    };
    int n = 0;
    for (const Case& c : cases)
    {
        const std::string name = "P" + std::to_string(n++);
        this->PutProfile(name, std::string("<Profile ") + c.attrs + "/>");
    }
    this->manager->ScanProfiles();
    n = 0;
    for (const Case& c : cases)
    {
        // Both flags are first set to the opposite of what is expected, so a selection that pushes
        // nothing cannot pass by chance.
        this->gui->infoWindowWasIn = !c.info;
        this->gui->minimapWasIn = !c.minimap;
        this->manager->SelectProfile(("P" + std::to_string(n++)).c_str());
        EXPECT_EQ(c.info, this->gui->infoWindowWasIn) << c.attrs;
        EXPECT_EQ(c.minimap, this->gui->minimapWasIn) << c.attrs;
        EXPECT_EQ(c.quick, commands.quick) << c.attrs;
        EXPECT_EQ(c.last, campaign.last) << c.attrs;
        EXPECT_EQ(c.current, campaign.current) << c.attrs;
    }
}

TEST_F(HvProfileTest, NamesAreCaseSensitiveAndTheMenusNeverSeeDefaultOrEditor)
{
    // The names are out of order on purpose. "Anna" and "anna" need a file system that tells upper
    // and lower case apart; otherwise they would be one folder and the count below would be 4.
    for (const char* name : { "zed", "editor", "Anna", "default", "anna" })
    {
        fs::create_directories(this->Profiles() / name);
    }
    this->manager->ScanProfiles();
    const auto names = [this] {
        std::string s;
        const Util::Array<zString> n = this->manager->GetUserProfileNames();
        for (int i = 0; i < n.Size(); i++)
        {
            s += std::string(n[i].Get()) + " ";
        }
        return s;
    };
    EXPECT_EQ("Anna anna zed ", names()) << "by name, as the folders are listed";
    EXPECT_NE(this->manager->FindProfile("Anna"), this->manager->FindProfile("anna"));
    // an existing name is not made again, and no message says so
    EXPECT_FALSE(this->manager->CreateProfile("Anna"));
    EXPECT_EQ("", this->TakeMessage());
    // Folders without a profile.xml count too, and so do "default" and "editor", which the names
    // for the menus leave out.
    EXPECT_EQ(5, this->manager->GetProfiles().Size());
    // no profile is current before a choice
    EXPECT_EQ(-1, this->manager->GetCurrentProfileIndex());
    this->manager->SelectProfile("ANNA");
    EXPECT_EQ("canntFindProfile", this->TakeMessage());
    EXPECT_EQ(-1, this->manager->GetCurrentProfileIndex());

    // a profile made now comes after the ones found; the next start lists
    // it in its place
    ASSERT_TRUE(this->manager->CreateProfile("Bea"));
    EXPECT_EQ("Anna anna zed Bea ", names());
    this->manager->CloseAllProfiles();
    this->manager->ScanProfiles();
    // The order goes by character code, capitals first: 'B' is 66 and 'a' is 97, so "Bea" stands
    // before "anna".
    EXPECT_EQ("Anna Bea anna zed ", names());
}

TEST_F(HvProfileTest, SelectingTheMissingEditorProfileMakesIt)
{
    // No scan and no folder come before this. Other unknown names get a message here, while
    // "editor" is created with its own defaults.
    this->manager->SelectProfile("editor");
    ASSERT_EQ(0, this->manager->FindProfile("editor"));
    EXPECT_EQ(0, this->manager->GetCurrentProfileIndex());
    Game::HvUserProfile* p = this->manager->GetCurrentProfile();
    ASSERT_TRUE(p && p->IsOpen());
    EXPECT_EQ(1024, p->GetStream().GetInt("ScreenWidth"));
    EXPECT_FALSE(p->GetStream().GetBool("Fullscreen"));
}

TEST_F(HvProfileTest, DeletingTheCurrentProfileLeavesDefaultOrAsksForOneOnSave)
{
    ASSERT_TRUE(this->manager->CreateProfile("default"));
    // Created last, so "Anna" is the current profile when it is deleted.
    ASSERT_TRUE(this->manager->CreateProfile("Anna"));
    EXPECT_TRUE(this->manager->CreateSessionDatabase("m.db4"));
    // With this file and the match database the folder is not empty, so the deletion has to remove
    // contents as well.
    this->Write("user/Halvane/profiles/Anna/game.db4", "db");
    ASSERT_TRUE(this->manager->DeleteProfile("Anna"));
    EXPECT_FALSE(fs::exists(this->Profiles() / "Anna"));
    EXPECT_EQ("default", std::string(this->manager->GetProfileName().Get()));
    EXPECT_EQ(this->manager->GetCurrentProfile(), Loader::UserProfile::GetCurrent());
    EXPECT_FALSE(this->manager->DeleteProfile("Anna"));
    EXPECT_EQ("canntFindProfile", this->TakeMessage());

    // without "default" nothing is current; a save asks for a profile
    ASSERT_TRUE(this->manager->DeleteProfile("default"));
    EXPECT_EQ(-1, this->manager->GetCurrentProfileIndex());
    EXPECT_EQ(nullptr, Loader::UserProfile::GetCurrent());
    this->manager->OnSave();
    EXPECT_NE(std::string::npos, this->TakeMessage().find("choose a profile"));
}

TEST_F(HvProfileTest, UnsafeNamesAreRefusedAndNoFolderIsTouched)
{
    this->Write("outside/keep.txt", "x");
    // The name ".." would lead from the profiles folder to this one, so a deletion that followed
    // it would take this file along.
    this->Write("user/Halvane/keep.txt", "x");
    fs::create_directories(this->Profiles() / "Anna");
    this->manager->ScanProfiles();
    // The long name has 33 characters, one more than allowed. "Anna\n" differs from the existing
    // profile by its line break alone and must not be taken for it. The colon is what ends an
    // assign in paths such as "user:Halvane".
    const char* bad[] = { "../../outside", "..", ".", "a/b", "a\\b", "x:y", "", "123456789012345678901234567890123",
                          "Anna\n", "../Halvane" };
    for (const char* name : bad)
    {
        EXPECT_FALSE(this->manager->CreateProfile(name)) << name;
        EXPECT_NE("", this->TakeMessage()) << name;
        EXPECT_FALSE(this->manager->DeleteProfile(name)) << name;
        EXPECT_NE("", this->TakeMessage()) << name;
        this->manager->SelectProfile(name);
        EXPECT_NE("", this->TakeMessage()) << name;
        EXPECT_EQ(-1, this->manager->GetCurrentProfileIndex()) << name;
    }
    EXPECT_EQ(1, this->manager->GetProfiles().Size());
    EXPECT_TRUE(fs::exists(this->dir / "outside/keep.txt"));
    EXPECT_TRUE(fs::exists(this->dir / "user/Halvane/keep.txt"));
    // Counts the entries on the disk: "Anna" alone may be there, so a folder made for a refused
    // name would show.
    EXPECT_EQ(1, std::distance(fs::directory_iterator(this->Profiles()), fs::directory_iterator()));
    // a name within the rules: 32 characters with blank, '-' and '_'
    EXPECT_TRUE(Game::HvUserProfile::IsValidProfileName("Anna Lee-2_x 345678901234567890A"));
}

TEST_F(HvProfileTest, DeletingAProfileThatLinksElsewhereRemovesOnlyTheLink)
{
    this->Write("outside/keep.txt", "x");
    fs::create_directories(this->Profiles());
    fs::create_directory_symlink(this->dir / "outside", this->Profiles() / "Linked");
    this->manager->ScanProfiles();
    ASSERT_GE(this->manager->FindProfile("Linked"), 0);
    EXPECT_TRUE(this->manager->DeleteProfile("Linked"));
    // symlink_status() looks at the link itself. A plain fs::exists() follows it and would also
    // report false for a link that is still there but leads nowhere.
    EXPECT_FALSE(fs::exists(fs::symlink_status(this->Profiles() / "Linked")));
    EXPECT_TRUE(fs::exists(this->dir / "outside/keep.txt"));
}

TEST_F(HvProfileTest, MatchDatabasesAreMadeOnceAndNeverOverwritten)
{
    // Called before the databases are made, so that TakeBack() at the end can tell the new file
    // from the one that was already there.
    Managers::HvStartFiles::Keep();
    ASSERT_TRUE(this->manager->CreateProfile("Anna"));
    ASSERT_TRUE(this->manager->CreateSessionDatabase("a.db4"));
    const std::string made = this->Read("user/Halvane/profiles/Anna/save/a.db4");
    // rfind() with position 0 can match at the very start or not at all, so this asks whether the
    // file begins with SQLite's header text.
    EXPECT_EQ(0u, made.rfind("SQLite format 3", 0));
    this->Write("user/Halvane/profiles/Anna/save/b.db4", "mine");
    // A database that already exists counts as success, yet its content stays as it was.
    EXPECT_TRUE(this->manager->CreateSessionDatabase("b.db4"));
    EXPECT_EQ("mine", this->Read("user/Halvane/profiles/Anna/save/b.db4"));
    for (const char* bad : { "../x.db4", "a/b.db4", "" })
    {
        EXPECT_FALSE(this->manager->CreateSessionDatabase(bad)) << bad;
    }
    // This is where "../x.db4" would have ended up, one folder above "save".
    EXPECT_FALSE(fs::exists(this->dir / "user/Halvane/profiles/Anna/x.db4"));
    // made for a received match that is then refused: the database made
    // goes with the start, the one that was there stays
    Managers::HvStartFiles::TakeBack();
    EXPECT_FALSE(fs::exists(this->dir / "user/Halvane/profiles/Anna/save/a.db4"));
    EXPECT_EQ("mine", this->Read("user/Halvane/profiles/Anna/save/b.db4"));
}

}  // namespace hvprofilemanager_test
