//------------------------------------------------------------------------------
//  hvoptionscredits_test.cc
//  The options screen's volume bars, resolutions and width fall-back, and
//  the credits screen's list and page cycle on a fake GUI clock.
//------------------------------------------------------------------------------
#include "tests/game/hvguifixture.h"

#include <string>
#include <vector>

#include "framework/game/time/timesource.h"
#include "framework/graphics/resourcemanager.h"
#include "framework/input2/inputserver.h"
#include "framework/locale/localeserver.h"
#include "framework/managers/timemanager.h"
#include "framework/ui/button.h"
#include "framework/ui/canvas.h"
#include "framework/ui/checkbutton.h"
#include "framework/ui/checkbuttongroup.h"
#include "framework/ui/event.h"
#include "framework/ui/label.h"
#include "framework/ui/server.h"
#include "framework/ui/textlabel.h"
#include "game/services/hvmanagerservices.h"
#include "game/ui/menu/hvcreditslist.h"
#include "game/ui/menu/hvcreditsmenu.h"
#include "game/ui/menu/hvoptions.h"
#include "game/ui/menu/hvoptionsrules.h"
#include "platform/window/window.h"
#include "support/scenefixture.h"

// kept to this file: the test files are compiled in batches
namespace hvoptionscredits_test
{

using namespace UI;

namespace
{
// Draws a volume bar as text: one digit for each of the segments 2, 4, 6, 8 and 10, "1" where the
// segment number is not above LitCount(volume). A count of 5 lights segments 2 and 4 and gives
// "11000", so an odd count looks the same as the even count below it.
std::string
Lit(float volume)
{
    std::string s;
    for (int n = 2; n <= 10; n += 2)
    {
        s += n <= HvOptionsRules::LitCount(volume) ? "1" : "0";
    }
    return s;
}
} // namespace

//------------------------------------------------------------------------------
TEST(HvOptionsRules, VolumeBarLightsTruncatedTenths)
{
    struct Case
    {
        float volume;
        const char* lit;
    };
    // The values sit on both sides of the thresholds. 0.19 must light nothing while 0.2 lights the
    // first segment, and 0.99 must stay at four: rounding up instead of truncating would show a
    // full bar before the volume has reached 1.0.
    const Case cases[] = {
        { 0.0f, "00000" }, { 0.19f, "00000" }, { 0.2f, "10000" }, { 0.5f, "11000" },
        { 0.7f, "11100" }, { 0.8f, "11110" }, { 0.99f, "11110" }, { 1.0f, "11111" },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.lit, Lit(c.volume)) << c.volume;
    }
}

TEST(HvOptionsRules, VolumeStepsEndExactlyAtTheLimitsAndKeepAnOffset)
{
    // down from 0.2: below 0.1 becomes exactly 0.0 and minus is disabled
    HvOptionsRules::Volume v = HvOptionsRules::Step(0.2f, false);
    // The limits are compared exactly, without a tolerance. A tiny remainder such as 1e-8 would be
    // as good as silent, yet the minus button would have no clear end to be disabled at.
    EXPECT_EQ(0.0f, v.volume);
    EXPECT_FALSE(v.minusEnabled);
    EXPECT_TRUE(v.plusEnabled);
    EXPECT_EQ("00000", Lit(v.volume));
    // up from 0.8: exactly 1.0, plus disabled
    v = HvOptionsRules::Step(0.8f, true);
    EXPECT_EQ(1.0f, v.volume);
    EXPECT_FALSE(v.plusEnabled);
    EXPECT_TRUE(v.minusEnabled);
    // five steps down from 1.0 light one segment fewer each time
    const char* const down[] = { "11110", "11100", "11000", "10000", "00000" };
    // Each result is fed into the next step, so rounding errors add up over 1.0, 0.8, 0.6, 0.4,
    // 0.2, 0.0. The bar strings are sensitive to that: a 0.6 that came out just low enough to
    // truncate to 5 would light two segments instead of three.
    float volume = 1.0f;
    for (const char* lit : down)
    {
        volume = HvOptionsRules::Step(volume, false).volume;
        EXPECT_EQ(lit, Lit(volume)) << volume;
    }
    EXPECT_EQ(0.0f, volume);
    // a volume between the steps keeps its offset
    const float up[] = { 0.7f, 0.9f, 1.0f };
    // From 0.5 the steps of 0.2 give 0.7 and 0.9; the third would reach 1.1 and is cut to 1.0. The
    // way there is compared with a tolerance because 0.2 has no exact binary form, but the end has
    // to be exactly 1.0.
    volume = 0.5f;
    for (float expected : up)
    {
        volume = HvOptionsRules::Step(volume, true).volume;
        EXPECT_NEAR(expected, volume, 1e-6f);
    }
    EXPECT_EQ(1.0f, volume);
}

TEST(HvOptionsRules, SegmentsSetTheVolumeAndTheButtons)
{
    // A segment number is the volume in tenths, so 10 gives 1.0 and 2 gives 0.2. The lowest
    // segment is not the lower limit: at 0.2 the minus button stays enabled, and silence is
    // reached by stepping down once more.
    HvOptionsRules::Volume v = HvOptionsRules::Segment(10);
    EXPECT_EQ(1.0f, v.volume);
    EXPECT_FALSE(v.plusEnabled);
    EXPECT_TRUE(v.minusEnabled);
    EXPECT_EQ("11111", Lit(v.volume));
    v = HvOptionsRules::Segment(2);
    EXPECT_NEAR(0.2f, v.volume, 1e-7f);
    EXPECT_TRUE(v.plusEnabled);
    EXPECT_TRUE(v.minusEnabled);
    EXPECT_EQ("10000", Lit(v.volume));

    struct Case
    {
        const char* event;
        const char* prefix;
        int n;
    };
    // A result of 0 means that the event is no segment of this bar. That covers the other bar's
    // prefix, odd numbers, numbers above 10, a missing number and a different letter case, so one
    // event name can be tried against both prefixes in turn.
    const Case cases[] = {
        { "efxVol2", "efxVol", 2 }, { "efxVol10", "efxVol", 10 }, { "musVol6", "musVol", 6 },
        { "musVol6", "efxVol", 0 }, { "efxVol1", "efxVol", 0 }, { "efxVol3", "efxVol", 0 },
        { "efxvol4", "efxVol", 0 }, { "efxVol", "efxVol", 0 }, { "efxVol100", "efxVol", 0 },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.n, HvOptionsRules::SegmentOfEvent(c.event, c.prefix)) << c.event << " " << c.prefix;
    }

    // at opening: both ends disable their button
    EXPECT_FALSE(HvOptionsRules::AtOpen(1.0f).plusEnabled);
    EXPECT_TRUE(HvOptionsRules::AtOpen(1.0f).minusEnabled);
    EXPECT_FALSE(HvOptionsRules::AtOpen(0.0f).minusEnabled);
    EXPECT_TRUE(HvOptionsRules::AtOpen(0.0f).plusEnabled);
}

// The result runs parallel to the list of resolutions: entry i tells whether resolution i occurs
// among the display modes. Modes outside the list, such as 1920x1080, add nothing, and a mode that
// is reported twice counts like one.
TEST(HvOptionsRules, ResolutionsOfferedWhenAModeHasBothSides)
{
    Util::Array<HvOptionsRules::Size> resolutions;
    for (HvOptionsRules::Size s : { HvOptionsRules::Size{ 800, 600 }, { 1024, 768 }, { 1280, 1024 }, { 1680, 1050 } })
    {
        resolutions.Append(s);
    }
    struct Case
    {
        std::vector<HvOptionsRules::Size> modes;
        const char* offered;
    };
    // The fourth row is the telling one: its modes contain all four listed widths and all four
    // listed heights, but no listed pair. A check that looked for width and height separately
    // would offer everything there.
    const Case cases[] = {
        { {}, "0000" },
        { { { 1280, 1024 } }, "0010" },
        { { { 1920, 1080 }, { 1680, 1050 }, { 1024, 768 }, { 800, 600 } }, "1101" },
        // width and height of different modes do not make a resolution
        { { { 1280, 768 }, { 1024, 1024 }, { 800, 1050 }, { 1680, 600 } }, "0000" },
        { { { 1024, 768 }, { 1024, 768 } }, "0100" },
    };
    for (const Case& c : cases)
    {
        // The table keeps its modes in a std::vector so that they can be written as nested braces;
        // they are copied here into the array type that Offered is called with.
        Util::Array<HvOptionsRules::Size> modes;
        for (const HvOptionsRules::Size& m : c.modes)
        {
            modes.Append(m);
        }
        const Util::Array<bool> offered = HvOptionsRules::Offered(resolutions, modes);
        std::string s;
        for (int i = 0; i < offered.Size(); i++)
        {
            s += offered[i] ? "1" : "0";
        }
        EXPECT_EQ(c.offered, s);
    }
}

TEST(HvOptionsRules, AWidthFromTheProfileOutsideTheListFallsBackTo1024)
{
    struct Case
    {
        int width;
        int button;
        bool message;
    };
    // The buttons are counted from 0 in the order 800, 1024, 1280, 1680, so the fall-back to 1024
    // is button 1. Zero, a negative width and a width above the list take the same path as 1000,
    // and so does -1024, whose sign must not be dropped.
    const Case cases[] = {
        { 800, 0, false }, { 1024, 1, false }, { 1280, 2, false }, { 1680, 3, false },
        { 1000, 1, true }, { 0, 1, true }, { -1024, 1, true }, { 1920, 1, true },
    };
    for (const Case& c : cases)
    {
        // The message starts with old text on purpose. A listed width has to leave it empty, so a
        // function that wrote the message on failure but did not clear it on success would fail
        // here.
        zString message = "old";
        EXPECT_EQ(c.button, HvOptionsRules::ButtonOfWidth(c.width, message)) << c.width;
        EXPECT_EQ(c.message, !message.IsEmpty()) << c.width;
        if (c.message)
        {
            // The message has to name the rejected width, for example "1000", and not the 1024
            // that is used in its place.
            EXPECT_NE(std::string::npos, std::string(message.Get()).find(std::to_string(c.width))) << message.Get();
        }
    }
}

//------------------------------------------------------------------------------
namespace
{
// Stands in for the locale lookup and returns a text that still contains the key. A test can thus
// see which key a line was built from, and the two leading bytes show whether the text went
// through byte for byte.
zString
FakeLookup(const char* key)
{
    // an umlaut in UTF-8, which must arrive unchanged
    return zString("\xc3\xa4") + key;
}
} // namespace

TEST(HvCreditsList, NineteenPagesOfSevenWithTheirKindsAndTheLastPageSeparators)
{
    int count = 0;
    const HvCredits::Entry* table = HvCredits::Table(count);
    // The count is a fatal check because the loops below index both the table and the built list
    // by it. 133 is 19 pages of 7 lines, and a table that is short by one line would shift the
    // lines after the gap across the page borders.
    ASSERT_EQ(133, count);
    ASSERT_EQ(HvCredits::NumPages * HvCredits::LinesPerPage, count);
    int kinds[6] = { 0 };
    for (int i = 0; i < count; i++)
    {
        // The kind is used directly as an index, so the array needs one slot for each of the six
        // kinds. A new kind in the table needs a larger array here.
        kinds[table[i].kind]++;
        const bool keyed = table[i].kind != HvCredits::Blank && table[i].kind != HvCredits::Separator;
        // Key and kind must agree in both directions: a blank or a separator has no key, and the
        // other kinds must have one. Null keys are kept out of the prefix check below, since a
        // std::string must not be built from a null pointer.
        EXPECT_EQ(keyed, 0 != table[i].key) << i;
        if (keyed)
        {
            const std::string key = table[i].key;
            EXPECT_TRUE(key.rfind("credits", 0) == 0 || key.rfind("publisher", 0) == 0 || key.rfind("ostrel", 0) == 0)
                << key;
        }
    }
    // The sums cover the whole table: 14 headings, 20 roles, 62 names, 35 blanks and 2 separators
    // make 133. The 3 entries that are heading and role at once are already among the 14 and must
    // not be added again.
    EXPECT_EQ(14, kinds[HvCredits::Heading] + kinds[HvCredits::HeadingRole]);
    EXPECT_EQ(3, kinds[HvCredits::HeadingRole]);
    EXPECT_EQ(20, kinds[HvCredits::Role]);
    EXPECT_EQ(62, kinds[HvCredits::Name]);
    EXPECT_EQ(35, kinds[HvCredits::Blank]);
    EXPECT_EQ(2, kinds[HvCredits::Separator]);

    const Util::Array<HvCreditLine> lines = HvCredits::BuildCreditList(FakeLookup);
    ASSERT_EQ(133, lines.Size());
    // the last page: blank, blank, separator, separator, blanks
    const int last = 18 * 7;
    for (int i = 0; i < 7; i++)
    {
        const HvCreditLine& l = lines[last + i];
        EXPECT_EQ((2 == i || 3 == i) ? "******************" : "", std::string(l.text.Get())) << i;
        EXPECT_FALSE(l.heading || l.role);
    }
    // the first line: the first group's title, a heading, its text as the locale gave it
    EXPECT_EQ("\xc3\xa4" "creditsPublisher", std::string(lines[0].text.Get()));
    EXPECT_TRUE(lines[0].heading);
    EXPECT_FALSE(lines[0].role);
    // flags by kind
    for (int i = 0; i < count; i++)
    {
        // The two flags are independent: a HeadingRole line sets both, while names, blanks and
        // separators set neither. The text is empty for blanks alone, which also proves that the
        // separators received their stars.
        const HvCredits::Kind k = table[i].kind;
        EXPECT_EQ(k == HvCredits::Heading || k == HvCredits::HeadingRole, lines[i].heading) << i;
        EXPECT_EQ(k == HvCredits::Role || k == HvCredits::HeadingRole, lines[i].role) << i;
        EXPECT_EQ(k == HvCredits::Blank, lines[i].text.IsEmpty()) << i;
    }
}

namespace
{
/// writes down what the pager asks, per frame
class PagerView : public HvCreditsPager::View
{
public:
    // Sets the shown opacity to full, as freshly filled labels would be. The pager therefore has
    // to apply its alpha after it has shown the page; in the opposite order the new page would
    // flash up at 1.0, and the check for 0.0 after the page change would fail.
    void ShowPage(int page) override
    {
        this->shown.push_back(page);
        this->alphaShown = 1.0f;
    }
    void ApplyAlpha(float alpha) override
    {
        this->alphaShown = alpha;
        // Counted so that a test can tell "alpha was not touched" from "alpha was set to 1.0
        // again"; the opacity alone looks the same in both cases.
        this->applied++;
    }
    std::vector<int> shown;
    float alphaShown = 1.0f;
    int applied = 0;
};
} // namespace

// Runs the pager without a window. Time is passed in with each frame, so the hold and the fades
// can be followed frame by frame and do not depend on how fast the test runs.
TEST(HvCreditsPager, HoldsFiveSecondsFadesPerFrameAndWrapsAfterPage18)
{
    HvCreditsPager pager;
    PagerView view;
    pager.Reset();
    pager.StartHold(100.0);
    // held: nothing happens up to and at five seconds
    for (double t : { 100.0, 102.5, 104.99, 105.0 })
    {
        // The last time is exactly 100.0 + 5.0 and still belongs to the hold: fading starts when
        // more than five seconds have gone by, not when five are reached.
        pager.Frame(t, view);
    }
    EXPECT_EQ(0, view.applied);
    EXPECT_EQ(0, pager.GetPage());
    EXPECT_EQ(1.0f, pager.GetAlpha());

    // fading out at 50 frames a second: about a second, then the next page at 0
    double t = 105.0;
    int frames = 0;
    // The limit of 1000 frames ends the loop if the page never turns, so that a broken pager fails
    // the checks below instead of hanging the test.
    while (view.shown.empty() && frames < 1000)
    {
        t += 0.02;
        pager.Frame(t, view);
        frames++;
        if (view.shown.empty())
        {
            EXPECT_GE(view.alphaShown, 0.0f);
            EXPECT_LE(view.alphaShown, 1.0f);
        }
    }
    // The range leaves room for the frame that ends the hold and for rounding in the summed alpha
    // steps. Fifty frames from 1.0 to 0.0 make a step of about 0.02 per frame.
    EXPECT_GE(frames, 50);
    EXPECT_LE(frames, 52);
    ASSERT_EQ(std::vector<int>{ 1 }, view.shown);
    // the frame that ends the fade-out fills the next page and shows it at 0
    EXPECT_EQ(0.0f, view.alphaShown);
    // The flag stays set from the page change until the new page is fully visible again, which is
    // what the next loop runs on.
    EXPECT_TRUE(pager.IsFadedOut());

    // fading in: about 50 frames more, then a new hold from that frame's time
    frames = 0;
    while (pager.IsFadedOut() && frames < 1000)
    {
        t += 0.02;
        pager.Frame(t, view);
        frames++;
        EXPECT_GE(view.alphaShown, 0.0f);
        EXPECT_LE(view.alphaShown, 1.0f);
    }
    EXPECT_GE(frames, 50);
    EXPECT_LE(frames, 52);
    EXPECT_EQ(1.0f, view.alphaShown);
    EXPECT_EQ(1.0f, pager.GetAlpha());
    // The new hold counts from the frame that completed the fade-in and not from the page change.
    // Otherwise the second spent fading in would be taken off the five seconds of reading time.
    EXPECT_DOUBLE_EQ(t, pager.GetHoldStart());
    // Fading in must not show the page a second time; the list still has its single entry.
    EXPECT_EQ(std::vector<int>{ 1 }, view.shown);

    // every page once, then page 0 again after page 18
    for (int i = 0; i < 19 * 400 && view.shown.size() < 20; i++)
    {
        t += 0.04;
        pager.Frame(t, view);
    }
    ASSERT_EQ(20u, view.shown.size());
    for (int i = 0; i < 20; i++)
    {
        // The list starts with page 1, because page 0 is on view from the start and is not
        // announced through ShowPage. Entry 17 is page 18, entry 18 is page 0 and entry 19 is page
        // 1 again.
        EXPECT_EQ((i + 1) % 19, view.shown[i]) << i;
    }

    // reset: page 0 at full opacity
    pager.Reset();
    EXPECT_EQ(0, pager.GetPage());
    EXPECT_EQ(1.0f, pager.GetAlpha());
    EXPECT_FALSE(pager.IsFadedOut());
}

//------------------------------------------------------------------------------
//  The two screens on their stock layouts in a real UI server, opened by
//  the GUI manager by window id.
//------------------------------------------------------------------------------
using namespace HvGuiTest;
using Managers::HvGuiManager;

namespace
{
/// the application's display settings as the options screen sees them
class MenuApp : public FakeApp
{
public:
    MenuApp() { this->state = "MainScreen"; }
    // Writes the request to the log and changes no state, so a test can ask for the program's end
    // and go on.
    void RequestState(const zString& name) override { Log.push_back(std::string("state ") + name.Get()); }
    int GetRequestedDisplayWidth() const override { return this->requestedWidth; }
    // The running mode is kept apart from the requested width because the two can differ, and the
    // options screen decides between them when it opens.
    void GetRunningDisplayMode(int& w, int& h, bool& fs) const override
    {
        w = this->runningWidth;
        h = this->runningHeight;
        fs = this->runningFullscreen;
    }
    bool GetShowShadows() const override { return this->shadows; }
    void SetShowShadows(bool on) override { this->shadows = on; }
    bool GetFullscreen() const override { return this->fullscreen; }
    void SetFullscreen(bool on) override { this->fullscreen = on; }
    // Logs the size and leaves requestedWidth as it was. A test that wants to open the screen with
    // a new requested width has to set the field itself.
    void SetRequestedDisplaySize(int w, int h) override
    {
        Log.push_back("size " + std::to_string(w) + "x" + std::to_string(h));
    }
    int requestedWidth = 1024;
    int runningWidth = 1024;
    int runningHeight = 768;
    bool runningFullscreen = false;
    bool shadows = true;
    bool fullscreen = false;
};

/// the sound manager's kept category volumes and audio levels apart
class MenuVolumes : public HvSoundShellServices
{
public:
    // Sets both values without a log entry, which makes it the quiet way for a test to prepare
    // volumes before the screen opens.
    void ActivateSubsystemWithVolume(int c, float v) override { this->stored[c] = this->level[c] = v; }
    float GetVolume(int c) const override { return this->stored[c]; }
    float GetMasterVolume(int c) const override { return this->level[c]; }
    void SetMasterVolume(int c, float v) override { this->level[c] = v; }
    void SetVolume(int c, float v) override
    {
        this->stored[c] = this->level[c] = v;
        Log.push_back(1 == c ? "example music" : "example effect");
    }
    void StopExamples() override { Log.push_back("stop examples"); }
    float stored[2] = { 1.0f, 1.0f };
    float level[2] = { 1.0f, 1.0f };
};

// Logs the writing of profile values and ignores the rest, so that "profile written" in a log
// stands for a save and nothing else.
class MenuProfiles : public HvProfileServices
{
public:
    void ScanProfiles() override {}
    void SelectProfile(const zString&) override {}
    void CloseAllProfiles() override {}
    void WriteProfileValues() override { Log.push_back("profile written"); }
};

// The clock is handed over as a plain function without an argument for state, so the time it
// returns has to live outside the fixture. SetUp puts it back to 0.0 for each test.
double CreditsTime = 0.0;
double
CreditsClock()
{
    return CreditsTime;
}
} // namespace

class HvMenuScreens : public TestSupport::SceneFixture
{
protected:
    void SetUp() override
    {
        TestSupport::SceneFixture::SetUp();
        // A return here leaves the members below empty. GoogleTest still calls TearDown after a
        // skipped or failed SetUp, which is why TearDown looks at the UI server before it closes
        // anything.
        if (this->IsSkipped() || this->HasFatalFailure())
        {
            return;
        }
        this->fs->SetAssign("gfxlib", "export:gfxlib");
        this->resources = Graphics::ResourceManager::Create();
        this->resources->Open();
        this->input = Input2::InputServer::Create();
        this->input->Open();
        this->ui = UI::Server::Create();
        this->ui->Open();
        this->ui->SetTime(0.0);
        this->locale = Locale::LocaleServer::Create();
        this->locale->Open();
        this->locale->AddLocaleTable("export:data/tables/locale.xml", "TextEn");
        this->time = Managers::TimeManager::Create();
        this->gameTime = Game::GameTimeSource::Create();
        this->time->AttachTimeSource(this->gameTime.get_unsafe());
        // The clock belongs to the class and not to one screen, so it would stay in place after
        // the test; TearDown sets it back to 0.
        UI::HvCreditsMenu::SetClock(CreditsClock);
        CreditsTime = 0.0;
        this->app = new MenuApp;
        this->sound = new FakeSound;
        this->volumes = new MenuVolumes;
        this->profiles = new MenuProfiles;
        // This setting is also shared by the whole program: it clears a window creator that
        // another test may have left, so that the real screens are opened here.
        HvGuiManager::SetWindowCreator(0);
        this->gui = HvGuiManager::Create();
        // Comes last, so that entries written while the servers and the manager were set up do not
        // show up in a test's first log comparison.
        Log.clear();
    }
    void TearDown() override
    {
        if (this->ui.isvalid())
        {
            // The manager goes first, while the fakes and servers its windows work with still
            // exist. The rest follows roughly in the reverse order of SetUp, and the time source
            // is taken off the time manager before both are released.
            this->gui = 0;
            delete this->profiles;
            delete this->volumes;
            delete this->sound;
            delete this->app;
            UI::HvCreditsMenu::SetClock(0);
            this->time->RemoveTimeSource(this->gameTime.get_unsafe());
            this->gameTime = 0;
            this->time = 0;
            this->locale->Close();
            this->locale = 0;
            this->ui->Close();
            this->ui = 0;
            this->input->Close();
            this->input = 0;
            this->resources->Close();
            this->resources = 0;
        }
        TestSupport::SceneFixture::TearDown();
    }

    // Hands an event straight to the window and returns whether the window took it. No button is
    // pressed on the way, so a check button keeps its state; tests that need a new state call
    // SetChecked first.
    static bool Send(UI::Window* w, const char* name)
    {
        Ptr<UI::Event> e = UI::Event::Create();
        e->SetName(name);
        return w->HandleEvent(e.get_unsafe());
    }
    // Returns null when the window has no canvas, when the name is not found or when the element
    // is of another type. The type check has to come before the static_cast, which would not
    // notice a wrong type.
    template <class T>
    static T* Child(UI::Window* w, const char* name)
    {
        UI::Element* e = w->GetCanvas() ? w->GetCanvas()->FindChildElement(name) : 0;
        return (e && e->IsA(T::RTTI)) ? static_cast<T*>(e) : 0;
    }
    // Opens the screen by its id as the game would, and gives null if window 2 is missing or is
    // another class. Callers check the pointer with ASSERT_NE before they use it.
    UI::HvOptions* OpenOptions()
    {
        this->gui->OpenWindow(2);
        return dynamic_cast<UI::HvOptions*>(this->gui->GetWindow(2));
    }
    /// "1" for each lit segment of a bar
    static std::string Bar(UI::Window* w, const char* prefix)
    {
        std::string s;
        for (int n = 2; n <= 10; n += 2)
        {
            UI::CheckButton* b = Child<UI::CheckButton>(w, (prefix + std::to_string(n)).c_str());
            // A missing button becomes "?", so a renamed layout element shows as such in the
            // failed comparison and is not mistaken for an unlit segment.
            s += !b ? "?" : (b->IsChecked() ? "1" : "0");
        }
        return s;
    }
    // A missing button is reported here as a failure of its own. The false returned after it would
    // otherwise satisfy the tests that expect a disabled button.
    static bool Enabled(UI::Window* w, const char* name)
    {
        UI::Button* b = Child<UI::Button>(w, name);
        EXPECT_NE(nullptr, b) << name;
        return b && b->GetOwnEnabled();
    }
    // The resolution buttons are looked up through their group and are numbered from 1, while the
    // rules count from 0: Display2 is the button for 1024.
    static UI::CheckButton* Display(UI::Window* w, int i)
    {
        UI::CheckButtonGroup* g = Child<UI::CheckButtonGroup>(w, "display");
        UI::Element* e = g ? g->FindChildElement(("Display" + std::to_string(i)).c_str()) : 0;
        return (e && e->IsA(UI::CheckButton::RTTI)) ? static_cast<UI::CheckButton*>(e) : 0;
    }
    // Gives the state of all four buttons at once, so that comparing with "0010" also proves that
    // no second button is checked.
    static std::string Checked(UI::Window* w)
    {
        std::string s;
        for (int i = 1; i <= 4; i++)
        {
            UI::CheckButton* b = Display(w, i);
            s += !b ? "?" : (b->IsChecked() ? "1" : "0");
        }
        return s;
    }

    Ptr<Graphics::ResourceManager> resources;
    Ptr<Input2::InputServer> input;
    Ptr<UI::Server> ui;
    Ptr<Locale::LocaleServer> locale;
    Ptr<Managers::TimeManager> time;
    Ptr<Game::GameTimeSource> gameTime;
    Ptr<HvGuiManager> gui;
    // The fixture owns these four fakes through plain pointers: SetUp creates them and TearDown
    // deletes them. They start as null for the case that SetUp returns early.
    MenuApp* app = 0;
    FakeSound* sound = 0;
    MenuVolumes* volumes = 0;
    MenuProfiles* profiles = 0;
};

TEST_F(HvMenuScreens, OptionsOpenWithTheApplicationsSettings)
{
    this->app->requestedWidth = 1280;
    this->app->runningWidth = 1600;
    this->app->runningHeight = 900;
    this->app->shadows = false;
    this->app->fullscreen = true;
    // The volumes must be in place before the screen opens, because the bars and buttons are
    // filled from them at that moment. Full music and silent effects put the two bars at opposite
    // limits, so mixing up the categories would show.
    this->volumes->ActivateSubsystemWithVolume(1, 1.0f);
    this->volumes->ActivateSubsystemWithVolume(0, 0.0f);
    UI::HvOptions* options = this->OpenOptions();
    ASSERT_NE(nullptr, options);
    ASSERT_TRUE(options->IsOpen());
    EXPECT_EQ(2, this->gui->GetCurrentScreenId());

    // a running size outside the list: the requested width checks its
    // button; width and height are the running size
    EXPECT_EQ("0010", Checked(options));
    EXPECT_EQ(1600, options->GetWidth());
    EXPECT_EQ(900, options->GetHeight());
    EXPECT_FALSE(Child<UI::CheckButton>(options, "ShadowToggle")->IsChecked());
    EXPECT_TRUE(Child<UI::CheckButton>(options, "FullscreenToggle")->IsChecked());
    EXPECT_EQ("11111", Bar(options, "musVol"));
    EXPECT_EQ("00000", Bar(options, "efxVol"));
    EXPECT_FALSE(Enabled(options, "musPlus"));
    EXPECT_TRUE(Enabled(options, "musMinus"));
    EXPECT_TRUE(Enabled(options, "efxPlus"));
    EXPECT_FALSE(Enabled(options, "efxMinus"));

    // resolution buttons are enabled exactly where the display has the mode
    const int sizes[4][2] = { { 800, 600 }, { 1024, 768 }, { 1280, 1024 }, { 1680, 1050 } };
    // The modes come from the machine that runs the test, so the expected state is worked out from
    // them and not written down as a fixed pattern.
    const auto modes = Platform::ListDisplayModes();
    for (int i = 0; i < 4; i++)
    {
        bool offered = false;
        for (const auto& m : modes)
        {
            offered = offered || (m.first == sizes[i][0] && m.second == sizes[i][1]);
        }
        EXPECT_EQ(offered, Display(options, i + 1)->GetOwnEnabled()) << sizes[i][0];
    }
    // English captions
    EXPECT_NE(std::string::npos,
              std::string(Child<UI::Button>(options, "Ok")->GetStateTexture(0).Get()).find("local_eng/btn_ok"));
    EXPECT_NE(std::string::npos,
              std::string(Child<UI::Label>(options, "ResolutionLabel")->GetTexture().Get()).find("local_eng/"));

    // a width only a profile brings checks 1024 and goes on; every width checks one button
    const struct
    {
        int width;
        const char* checked;
    } widths[] = { { 1000, "0100" }, { 800, "1000" }, { 1680, "0001" }, { 0, "0100" } };
    // The running size is still 1600x900, which is not in the list, so the requested width
    // decides. Opening the screen again reads it anew, and the button checked in the round before
    // must be released.
    for (const auto& w : widths)
    {
        this->app->requestedWidth = w.width;
        options->Open();
        EXPECT_EQ(w.checked, Checked(options)) << w.width;
    }
}

TEST_F(HvMenuScreens, OptionsVolumesApplyAtOnceAndBackPutsThemBack)
{
    this->volumes->ActivateSubsystemWithVolume(1, 0.2f);
    this->volumes->ActivateSubsystemWithVolume(0, 0.7f);
    UI::HvOptions* options = this->OpenOptions();
    ASSERT_NE(nullptr, options);
    EXPECT_EQ("10000", Bar(options, "musVol"));
    EXPECT_EQ("11100", Bar(options, "efxVol"));

    // music down from 0.2: silent, minus disabled, the example heard
    EXPECT_TRUE(Send(options, "musMinus"));
    EXPECT_EQ(0.0f, options->GetMusicVolume());
    EXPECT_EQ(0.0f, this->volumes->level[1]);
    EXPECT_EQ("00000", Bar(options, "musVol"));
    EXPECT_FALSE(Enabled(options, "musMinus"));
    EXPECT_TRUE(Enabled(options, "musPlus"));
    EXPECT_EQ("example music", TakeLog());

    // effect segment 10, then 2, then a step up from the offset
    EXPECT_TRUE(Send(options, "efxVol10"));
    EXPECT_EQ(1.0f, options->GetEffectVolume());
    EXPECT_FALSE(Enabled(options, "efxPlus"));
    EXPECT_TRUE(Enabled(options, "efxMinus"));
    EXPECT_EQ("11111", Bar(options, "efxVol"));
    EXPECT_TRUE(Send(options, "efxVol2"));
    EXPECT_TRUE(Enabled(options, "efxPlus"));
    EXPECT_EQ("10000", Bar(options, "efxVol"));
    EXPECT_TRUE(Send(options, "efxPlus"));
    EXPECT_NEAR(0.4f, this->volumes->level[0], 1e-6f);
    EXPECT_TRUE(Send(options, "musVol8"));
    // The music was silent, so 0.8 comes from the segment itself and not from a step. The effects
    // were at 0.4 and are checked again further down, as the two bars must not influence each
    // other.
    EXPECT_NEAR(0.8f, this->volumes->stored[1], 1e-6f);

    // names that differ in letter case, and the captions, do nothing
    Log.clear();
    for (const char* other : { "ok", "back", "MusMinus", "efxvol4", "musVol3", "ShadowLabel", "UI_LITEM_SEL" })
    {
        EXPECT_FALSE(Send(options, other)) << other;
    }
    EXPECT_EQ("", TakeLog());
    EXPECT_NEAR(0.4f, options->GetEffectVolume(), 1e-6f);

    // Back: the volumes of the opening, heard and kept, the menu music anew, the player screen
    this->sound->playing.insert("guiMusic");
    EXPECT_TRUE(Send(options, "Back"));
    EXPECT_NEAR(0.2f, this->volumes->level[1], 1e-6f);
    EXPECT_NEAR(0.7f, this->volumes->level[0], 1e-6f);
    // The kept values have to return as well as the levels, since the steps above had changed
    // both. The log below has no example entry, so in this fake the values came back through
    // ActivateSubsystemWithVolume and not through SetVolume.
    EXPECT_NEAR(0.2f, this->volumes->stored[1], 1e-6f);
    EXPECT_NEAR(0.7f, this->volumes->stored[0], 1e-6f);
    EXPECT_EQ("10000", Bar(options, "musVol"));
    EXPECT_EQ("11100", Bar(options, "efxVol"));
    EXPECT_EQ("play ok_button, stop examples, stop guiMusic, play guiMusic", TakeLog());
    EXPECT_TRUE(options->IsCloseRequested());
    EXPECT_EQ(1, this->gui->GetCurrentScreenId());
}

TEST_F(HvMenuScreens, OptionsOkAppliesAndAsksForARestartOnlyWhenTheModeChanges)
{
    this->app->runningWidth = 1024;
    this->app->runningHeight = 768;
    this->app->fullscreen = false;
    this->app->shadows = true;

    // nothing that needs a restart: shadows and volumes in force, back to the player screen
    UI::HvOptions* options = this->OpenOptions();
    ASSERT_NE(nullptr, options);
    // The event alone does not flip the check button, so its state is set first and the event then
    // lets the screen read it.
    Child<UI::CheckButton>(options, "ShadowToggle")->SetChecked(false);
    EXPECT_TRUE(Send(options, "Shadow"));
    EXPECT_TRUE(this->app->shadows) << "nothing reaches the application before Ok";
    Send(options, "musMinus");
    Log.clear();
    EXPECT_TRUE(Send(options, "Ok"));
    EXPECT_FALSE(this->app->shadows);
    // The step from 1.0 to 0.8 was stored when musMinus was handled; Ok has to leave it in place,
    // where Back would have restored 1.0.
    EXPECT_NEAR(0.8f, this->volumes->stored[1], 1e-6f);
    EXPECT_FALSE(options->IsRestartPending());
    EXPECT_TRUE(options->IsCloseRequested());
    EXPECT_EQ("play ok_button, stop examples, play guiMusic, profile written", TakeLog());
    // Ok merely requests the close. The window closes in its next frame, so it is not taken down
    // while it is still handling its own event.
    options->OnFrame();
    EXPECT_FALSE(options->IsOpen());

    // the full-screen flag changed: the question; Cancel keeps the screen
    // with its choices, and the application the flag that Ok handed over
    options = this->OpenOptions();
    ASSERT_TRUE(options->IsOpen());
    Child<UI::CheckButton>(options, "FullscreenToggle")->SetChecked(true);
    Send(options, "FullscreenToggle");
    Send(options, "Ok");
    EXPECT_TRUE(options->IsRestartPending());
    EXPECT_TRUE(this->app->fullscreen);
    EXPECT_FALSE(options->IsCloseRequested());
    // The answer is polled once per frame. 0 means that the question has not been answered, 2 is
    // Cancel and 1 confirms; with 0 the restart has to stay pending and the screen has to wait.
    this->gui->messageBoxAnswer = 0;
    options->OnFrame();
    EXPECT_TRUE(options->IsRestartPending());
    this->gui->messageBoxAnswer = 2;
    Log.clear();
    options->OnFrame();
    EXPECT_FALSE(options->IsRestartPending());
    EXPECT_TRUE(options->IsOpen());
    EXPECT_TRUE(Child<UI::CheckButton>(options, "FullscreenToggle")->IsChecked());
    EXPECT_TRUE(options->GetFullscreen());
    EXPECT_TRUE(this->app->fullscreen) << "what the screen shows is what the profile gets at shut-down";
    EXPECT_EQ("", TakeLog());

    // a new size, confirmed: stored and the program ends
    Send(options, "DisplaySize3");
    EXPECT_EQ(1280, options->GetWidth());
    EXPECT_EQ(1024, options->GetHeight());
    Send(options, "Ok");
    EXPECT_TRUE(options->IsRestartPending());
    this->gui->messageBoxAnswer = 1;
    Log.clear();
    options->OnFrame();
    EXPECT_FALSE(options->IsRestartPending());
    // The order matters: the size has to be stored before the program is asked to end.
    EXPECT_EQ("size 1280x1024, state Exit", TakeLog());

    // the display runs at a listed size other than the requested one: its
    // button is checked, and Ok asks no restart for the size
    this->app->requestedWidth = 1280;
    this->app->runningWidth = 1024;
    this->app->runningHeight = 768;
    this->app->fullscreen = false;
    options->Open();
    EXPECT_EQ("0100", Checked(options));
    Send(options, "Ok");
    EXPECT_FALSE(options->IsRestartPending());
}

TEST_F(HvMenuScreens, CreditsPageThroughOnTheGuiClockWhileTheWorldIsPaused)
{
    this->sound->playing.insert("guiMusic");
    // Set before the window opens, because the first hold is counted from the clock's value at
    // that moment. A start other than 0 would reveal a screen that measures from zero.
    CreditsTime = 20.0;
    this->gui->OpenWindow(3);
    UI::HvCreditsMenu* credits = dynamic_cast<UI::HvCreditsMenu*>(this->gui->GetWindow(3));
    ASSERT_NE(nullptr, credits);
    ASSERT_TRUE(credits->IsOpen());
    EXPECT_TRUE(this->gameTime->IsPaused());
    EXPECT_EQ("pause guiMusic, play bgm_credits", TakeLog());

    // every line found its text in the bundled locale table
    ASSERT_EQ(133, credits->GetCreditLines().Size());
    for (int i = 0; i < 133; i++)
    {
        // "LOCALIZE" in a text is taken as the mark of a key that the locale table does not have.
        EXPECT_EQ(std::string::npos, std::string(credits->GetCreditLines()[i].text.Get()).find("LOCALIZE")) << i;
    }
    auto label = [&](int i) { return Child<UI::TextLabel>(credits, ("creditLabel_" + std::to_string(i)).c_str()); };
    EXPECT_EQ("Credits", std::string(Child<UI::TextLabel>(credits, "headline")->GetText().Get()));
    EXPECT_EQ(std::string(this->locale->GetLocaleText("creditsPublisher").Get()), label(1)->GetText().Get());
    EXPECT_NEAR(0.847f, label(1)->GetColor().y, 1e-6f) << "a heading in the highlight colour";
    EXPECT_EQ("", std::string(label(2)->GetText().Get()));
    EXPECT_NEAR(0.549f, label(3)->GetColor().z, 1e-6f) << "a role in the highlight colour";
    EXPECT_EQ(1.0f, label(4)->GetColor().z) << "a name in white";
    EXPECT_FALSE(label(4)->GetShadow());

    // held five seconds of GUI time, then faded out frame by frame
    for (double t : { 20.0, 22.0, 25.0 })
    {
        CreditsTime = t;
        credits->OnFrame();
        EXPECT_EQ(1.0f, label(1)->GetColor().w) << t;
    }
    // The clock now stands still for the rest of the fade, which shows that fading goes by frames
    // and not by time. The first frame ends the hold and the second takes off 0.02, leaving 0.98.
    CreditsTime = 25.01;
    credits->OnFrame();
    credits->OnFrame();
    EXPECT_NEAR(0.98f, label(1)->GetColor().w, 1e-6f);
    // Starts at 2 for the two frames already run. The limit of 200 is far above the 50 or so that
    // a fade-out needs and stops the loop if the page does not turn.
    int frames = 2;
    while (0 == credits->GetPager().GetPage() && frames < 200)
    {
        credits->OnFrame();
        frames++;
    }
    EXPECT_EQ(1, credits->GetPager().GetPage());
    EXPECT_EQ(0.0f, label(1)->GetColor().w) << "the next page filled while invisible";
    EXPECT_EQ(std::string(this->locale->GetLocaleText("creditsPublisher").Get()), label(1)->GetText().Get());
    // The first label has the same title on both pages and cannot prove the page change. The
    // second one can: it was blank on page 0 and has a text now.
    EXPECT_EQ(std::string(this->locale->GetLocaleText("publisherBuild").Get()), label(2)->GetText().Get());

    // "Ok" leaves for the start screen; closing continues the world and the menu music
    Log.clear();
    EXPECT_TRUE(Send(credits, "Ok"));
    EXPECT_FALSE(Send(credits, "ok"));
    EXPECT_TRUE(credits->IsCloseRequested());
    credits->OnFrame();
    EXPECT_FALSE(credits->IsOpen());
    // the start screen holds the world now; the credits let go of it
    EXPECT_EQ(0, this->gui->GetCurrentScreenId());
    // Pauses are counted. The start screen took its own pause before the credits gave theirs back,
    // so the counter is 1 and the world did not run in between; closing window 0 brings it to 0.
    EXPECT_EQ(1, this->gameTime->GetPauseCounter());
    this->gui->GetWindow(0)->Close();
    EXPECT_FALSE(this->gameTime->IsPaused());
    EXPECT_EQ("play ok_button, stop bgm_credits, unpause guiMusic", TakeLog());

    // opened again: page 0 at full opacity, although it closed mid-cycle
    this->gui->OpenWindow(3);
    // The old pointer is used on purpose: the manager opens the same window object again, so the
    // page and fade state of the first visit would still be there if opening did not reset it.
    ASSERT_TRUE(credits->IsOpen());
    EXPECT_EQ(0, credits->GetPager().GetPage());
    EXPECT_EQ(1.0f, label(1)->GetColor().w);
    EXPECT_EQ(std::string(this->locale->GetLocaleText("creditsPublisher").Get()), label(1)->GetText().Get());
    EXPECT_EQ("", std::string(label(2)->GetText().Get()));
    // Closing the window directly, without Ok and a frame in between, has to give the pause back
    // too.
    credits->Close();
    EXPECT_FALSE(this->gameTime->IsPaused());
}

}  // namespace hvoptionscredits_test
