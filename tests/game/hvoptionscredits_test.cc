//------------------------------------------------------------------------------
//  hvoptionscredits_test.cc
//  The options screen's volume bars, resolutions and width fall-back, and
//  the credits screen's list and page cycle on a fake GUI clock.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/menu/hvcreditslist.h"
#include "game/ui/menu/hvoptionsrules.h"

using namespace UI;

namespace
{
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
    float volume = 1.0f;
    for (const char* lit : down)
    {
        volume = HvOptionsRules::Step(volume, false).volume;
        EXPECT_EQ(lit, Lit(volume)) << volume;
    }
    EXPECT_EQ(0.0f, volume);
    // a volume between the steps keeps its offset
    const float up[] = { 0.7f, 0.9f, 1.0f };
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
    const Case cases[] = {
        { 800, 0, false }, { 1024, 1, false }, { 1280, 2, false }, { 1680, 3, false },
        { 1000, 1, true }, { 0, 1, true }, { -1024, 1, true }, { 1920, 1, true },
    };
    for (const Case& c : cases)
    {
        zString message = "old";
        EXPECT_EQ(c.button, HvOptionsRules::ButtonOfWidth(c.width, message)) << c.width;
        EXPECT_EQ(c.message, !message.IsEmpty()) << c.width;
        if (c.message)
        {
            EXPECT_NE(std::string::npos, std::string(message.Get()).find(std::to_string(c.width))) << message.Get();
        }
    }
}

//------------------------------------------------------------------------------
namespace
{
zString
FakeLookup(const char* key)
{
    // a Latin-1 umlaut shows the conversion to UTF-8
    return zString("\xe4") + key;
}
} // namespace

TEST(HvCreditsList, NineteenPagesOfSevenWithTheirKindsAndTheLastPageSeparators)
{
    int count = 0;
    const HvCredits::Entry* table = HvCredits::Table(count);
    ASSERT_EQ(133, count);
    ASSERT_EQ(HvCredits::NumPages * HvCredits::LinesPerPage, count);
    int kinds[6] = { 0 };
    for (int i = 0; i < count; i++)
    {
        kinds[table[i].kind]++;
        const bool keyed = table[i].kind != HvCredits::Blank && table[i].kind != HvCredits::Separator;
        EXPECT_EQ(keyed, 0 != table[i].key) << i;
        if (keyed)
        {
            const std::string key = table[i].key;
            EXPECT_TRUE(key.rfind("credits", 0) == 0 || key.rfind("publisher", 0) == 0 || key.rfind("ostrel", 0) == 0)
                << key;
        }
    }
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
    // the first line: the first group's title, a heading, converted to UTF-8
    EXPECT_EQ("\xc3\xa4" "creditsPublisher", std::string(lines[0].text.Get()));
    EXPECT_TRUE(lines[0].heading);
    EXPECT_FALSE(lines[0].role);
    // flags by kind
    for (int i = 0; i < count; i++)
    {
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
    void ShowPage(int page) override
    {
        this->shown.push_back(page);
        this->alphaShown = 1.0f;
    }
    void ApplyAlpha(float alpha) override
    {
        this->alphaShown = alpha;
        this->applied++;
    }
    std::vector<int> shown;
    float alphaShown = 1.0f;
    int applied = 0;
};
} // namespace

TEST(HvCreditsPager, HoldsFiveSecondsFadesPerFrameAndWrapsAfterPage18)
{
    HvCreditsPager pager;
    PagerView view;
    pager.Reset();
    pager.StartHold(100.0);
    // held: nothing happens up to and at five seconds
    for (double t : { 100.0, 102.5, 104.99, 105.0 })
    {
        pager.Frame(t, view);
    }
    EXPECT_EQ(0, view.applied);
    EXPECT_EQ(0, pager.GetPage());
    EXPECT_EQ(1.0f, pager.GetAlpha());

    // fading out at 50 frames a second: about a second, then the next page at 0
    double t = 105.0;
    int frames = 0;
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
    EXPECT_GE(frames, 50);
    EXPECT_LE(frames, 52);
    ASSERT_EQ(std::vector<int>{ 1 }, view.shown);
    // the frame that ends the fade-out fills the next page and shows it at 0
    EXPECT_EQ(0.0f, view.alphaShown);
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
    EXPECT_DOUBLE_EQ(t, pager.GetHoldStart());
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
        EXPECT_EQ((i + 1) % 19, view.shown[i]) << i;
    }

    // reset: page 0 at full opacity
    pager.Reset();
    EXPECT_EQ(0, pager.GetPage());
    EXPECT_EQ(1.0f, pager.GetAlpha());
    EXPECT_FALSE(pager.IsFadedOut());
}
