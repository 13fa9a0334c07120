//------------------------------------------------------------------------------
//  Visual effects: timed and shake effects on a clock the test sets, the
//  effects server's list and sweep, the effect table, and an explosion
//  drawn in a small level through the GL device.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "engine/kernel/zenv.h"
#include "engine/particle/zparticleserver2.h"
#include "engine/scene/zsceneserver.h"
#include "engine/variable/zvariableserver.h"
#include "framework/game/time/timesource.h"
#include "framework/graphics/level.h"
#include "framework/graphics/server.h"
#include "framework/vfx/bank.h"
#include "framework/vfx/effect.h"
#include "framework/vfx/vfxappserver.h"
#include "framework/vfx/vfxserver.h"
#include "framework/printcapture.h"
#include "support/devicefixture.h"
#include "support/kernelfixture.h"

// kept to this file: the test files are compiled in batches
namespace vfx_test
{

namespace
{
// A matrix that moves by (x, y, z) without turning or scaling, so At(10, 0, 0) puts an effect at x
// = 10 and distances can be read straight off the coordinates.
matrix44
At(float x, float y, float z)
{
    matrix44 m;
    m.set_translation(vector3(x, y, z));
    return m;
}

/// a workbook of one sheet from rows of cells
std::string
Workbook(const std::vector<std::vector<std::string>>& rows)
{
    // The root element binds the ss prefix, which the Name and Type attributes need for the text
    // to parse as XML with namespaces. With no rows the result is still a complete sheet with an
    // empty Table, which the faulty-table test uses for its case without a title row.
    std::string s = "<?xml version=\"1.0\"?>\n<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
                    "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n<Worksheet ss:Name=\"fx\"><Table>\n";
    for (const auto& r : rows)
    {
        s += "<Row>";
        for (const auto& c : r)
        {
            // A cell is written even when its text is empty, so the cells after it keep their
            // column. Numbers go in as String cells too, which leaves the bank to read "1.5" or
            // "soon" from text. The text is not escaped: a cell holding & or < would break the
            // XML.
            s += "<Cell><Data ss:Type=\"String\">" + c + "</Data></Cell>";
        }
        s += "</Row>\n";
    }
    return s + "</Table></Worksheet></Workbook>\n";
}
} // namespace

// Gives each test an open effects server whose clock the test moves by hand. Attach sets the clock
// and starts an effect at that time; Frame sets the clock again and runs one BeginScene/EndScene
// pair, in which effects update and finished ones leave the list. Since no real time passes, a
// test can place a frame just before or just after a limit.
class Vfx : public TestSupport::KernelFixture
{
protected:
    void SetUp() override
    {
        TestSupport::KernelFixture::SetUp();
        this->server = VFX::VfxServer::Create();
        this->server->Open();
    }
    void TearDown() override
    {
        // Some tests close the server themselves to check what Close does, so it is closed here
        // only if it is still open. The reference is dropped before the base TearDown, while the
        // kernel from the base SetUp still exists.
        if (this->server->IsOpen())
        {
            this->server->Close();
        }
        this->server = 0;
        TestSupport::KernelFixture::TearDown();
    }
    /// a plain effect with delay, hot spot and duration, attached at time t
    Ptr<VFX::Effect> Attach(double t, double delay, double hotspot, double duration)
    {
        // The clock must be set before AttachEffect, because attaching starts the effect and its
        // delay and duration count from that moment. Attach(10.0, 0, 0, 1.0) gives an effect that
        // still plays at 10.5 and is gone in a frame at 11.5. A duration of 0 means it does not
        // end by itself.
        this->server->SetTime(t);
        Ptr<VFX::Effect> e = VFX::Effect::Create();
        e->SetStartDelay(delay);
        e->SetHotspotTime(hotspot);
        e->SetDuration(duration);
        this->server->AttachEffect(e.get());
        return e;
    }
    // One server frame at time t. The result is the number of effects left after the sweep, so an
    // effect that ends in this very frame is no longer counted.
    int Frame(double t)
    {
        this->server->SetTime(t);
        this->server->BeginScene();
        return this->server->EndScene();
    }
    // Reads the count the server publishes as a kernel variable. A missing variable gives -1,
    // which keeps "not published" apart from a published count of 0.
    int NumEffectsVariable()
    {
        zEnv* v = (zEnv*)this->ks->Lookup("/sys/var/vfxNumEffects");
        return v ? v->GetI() : -1;
    }

    Ptr<VFX::VfxServer> server;
};

TEST_F(Vfx, ShakeFadesOverItsDurationAndCountsInsideItsRange)
{
    // Range 5, duration 4 s, intensity 2. The effect is created before the clock is set to 100,
    // and the fade below still runs from 100: the start is the moment of attaching, not of
    // creation.
    Ptr<VFX::ShakeEffect> shake = this->server->CreateShakeEffect(At(10, 0, 0), 5.0f, 4.0f, 2.0f);
    EXPECT_FALSE(shake->IsPlaying()) << "created, not started";
    this->server->SetTime(100.0);
    this->server->AttachEffect(shake.get());
    EXPECT_TRUE(shake->IsPlaying());
    EXPECT_FLOAT_EQ(2.0f, shake->GetCurrentIntensity());

    // The intensity falls in a straight line to 0 over the 4 s: at 101 a quarter has passed, so 2
    // * (1 - 1/4) = 1.5, and at 103 there is 2 * (1 - 3/4) = 0.5 left. The loop ends with the
    // clock at 103, which the distance checks after it rely on.
    const struct
    {
        double t;
        float intensity;
    } fade[] = { { 100.0, 2.0f }, { 101.0, 1.5f }, { 102.0, 1.0f }, { 103.0, 0.5f } };
    for (const auto& c : fade)
    {
        EXPECT_EQ(1, this->Frame(c.t));
        EXPECT_NEAR(c.intensity, shake->GetCurrentIntensity(), 1e-5) << "at " << c.t;
        EXPECT_NEAR(c.intensity, this->server->GetShakeIntensity(vector3(10, 0, 0)), 1e-5) << "at its own place";
    }
    // weighted by distance inside the range, nothing at or beyond it
    EXPECT_NEAR(0.5f * 0.4f, this->server->GetShakeIntensity(vector3(13, 0, 0)), 1e-5);
    // The weight is 1 - distance / range. At x = 13 the distance is 3, so 1 - 3/5 = 0.4 of the
    // current 0.5 remains; at x = 15 the distance equals the range and the weight reaches 0. The
    // point 9 above lies beyond the range, where the weight must stop at 0 and not turn negative.
    EXPECT_FLOAT_EQ(0.0f, this->server->GetShakeIntensity(vector3(15, 0, 0)));
    EXPECT_FLOAT_EQ(0.0f, this->server->GetShakeIntensity(vector3(10, 9, 0)));

    // a second shake adds up, beyond 1
    Ptr<VFX::ShakeEffect> other = this->server->CreateShakeEffect(At(10, 0, 0), 5.0f, 0.0f, 1.5f);
    this->server->AttachEffect(other.get());
    // The second shake has duration 0 and so keeps its full 1.5, while the first is at 0.5 with
    // the clock still at 103. The sum of 2.0 shows that the total is not limited to 1.
    EXPECT_NEAR(2.0f, this->server->GetShakeIntensity(vector3(10, 0, 0)), 1e-5);

    EXPECT_EQ(2, this->Frame(103.999));
    EXPECT_EQ(1, this->Frame(104.001)) << "finished after 4 s and swept";
    EXPECT_TRUE(shake->IsFinished());
    EXPECT_FLOAT_EQ(1.5f, this->server->GetShakeIntensity(vector3(10, 0, 0))) << "endless shake stays";
}

TEST_F(Vfx, DelayLessHotspotDecidesWhenAnEffectPlays)
{
    // An effect begins to play in the first update where the time since its start is greater than
    // delay - hotspot. With delay 2 and hot spot 0.5 the limit is 1.5: a frame at exactly +1.5
    // still waits and one at +1.51 plays. With delay 1 and hot spot 2 the limit is -1, so the
    // update at +0 already passes. With both at 1 the limit is 0, and +0 is not greater than 0.
    const struct
    {
        double delay, hotspot;
        std::vector<std::pair<double, bool>> frames; // time after Start, playing afterwards
        const char* what;
    } cases[] = {
        { 0.0, 0.0, { { 0.0, true } }, "no delay plays at once" },
        { 2.0, 0.5, { { 0.0, false }, { 1.5, false }, { 1.51, true } }, "plays past delay less hot spot" },
        { 1.0, 2.0, { { 0.0, true } }, "hot spot beyond the delay: first update" },
        { 1.0, 1.0, { { 0.0, false }, { 0.01, true } }, "equal: first update later than the start" },
        { 5.0, 0.0, { { -1.0, true } }, "a clock that went back plays it" },
    };
    for (const auto& c : cases)
    {
        // Duration 0 keeps the effect from ending during the case, so IsPlaying depends on the
        // delay and hot spot alone. Attach also sets the clock back to 50 after the frames of the
        // case before.
        Ptr<VFX::Effect> e = this->Attach(50.0, c.delay, c.hotspot, 0.0);
        if (c.delay > 0.0)
        {
            EXPECT_TRUE(e->IsWaiting()) << c.what;
        }
        for (const auto& f : c.frames)
        {
            this->Frame(50.0 + f.first);
            EXPECT_EQ(f.second, e->IsPlaying()) << c.what << " at +" << f.first;
        }
        // The effect is endless, so without this it would stay in the server's list and be updated
        // along with the effects of the later cases.
        this->server->RemoveEffect(e.get());
    }
}

TEST_F(Vfx, EndSceneSweepsFinishedEffectsAndCountsTheRest)
{
    // A frame with an empty list must publish 0. The helper would return -1 if the variable did
    // not exist, so this also checks that it does.
    EXPECT_EQ(0, this->Frame(0.0));
    EXPECT_EQ(0, this->NumEffectsVariable());

    // Has to be in place before the first effect ends, because the text is searched for the end
    // messages further down.
    FrameworkTest::PrintCapture print;
    Ptr<VFX::Effect> shortOne = this->Attach(10.0, 0.0, 0.0, 1.0);
    Ptr<VFX::Effect> longOne = this->Attach(10.0, 0.0, 0.0, 2.0);
    Ptr<VFX::Effect> endless = this->Attach(10.0, 0.0, 0.0, 0.0);
    // The three effects start at 10 with durations 1, 2 and endless. At 10.5 all are within their
    // time; at 11.5 the first has run 1.5 s and is swept; at 13.0 the second has run 3 s and
    // leaves the endless one alone in the list.
    EXPECT_EQ(3, this->Frame(10.5));
    EXPECT_EQ(3, this->NumEffectsVariable());
    EXPECT_EQ(2, this->Frame(11.5));
    EXPECT_TRUE(shortOne->IsFinished());
    EXPECT_EQ(2, this->NumEffectsVariable());
    EXPECT_EQ(1, this->Frame(13.0));
    // Counts how often the end message was printed so far. It must run before the RemoveEffect and
    // Close calls below, so that only the two effects that ran out of time can have printed it.
    EXPECT_EQ(2u, [&] {
        size_t n = 0;
        for (size_t p = print.Text().find("efx ende"); p != std::string::npos; p = print.Text().find("efx ende", p + 1))
            n++;
        return n;
    }()) << "printed for effects that ended by their duration only";

    // outside EndScene: stopped and out at once; a second remove does nothing
    this->server->RemoveEffect(endless.get());
    EXPECT_TRUE(endless->IsFinished());
    EXPECT_EQ(0, this->server->GetNumEffects());
    this->server->RemoveEffect(endless.get());
    EXPECT_EQ(0, this->server->GetNumEffects());

    // Close stops what still plays and empties the list
    Ptr<VFX::Effect> a = this->Attach(20.0, 0.0, 0.0, 5.0);
    Ptr<VFX::Effect> b = this->Attach(20.0, 3.0, 0.0, 5.0);
    this->server->Close();
    EXPECT_TRUE(a->IsFinished());
    // This one was attached with a delay of 3 s and the clock has not moved since, so it is still
    // waiting when Close runs. Waiting effects must end as finished too, not only playing ones.
    EXPECT_TRUE(b->IsFinished());
    EXPECT_EQ(0, this->server->GetNumEffects());
}

// an effect that removes another while the server updates: stopped at
// once, swept in the same EndScene
class RemovingEffect : public VFX::Effect
{
public:
    // Uses new directly, since the inherited Create makes a plain Effect without the Update below.
    // The caller should put the pointer into a Ptr at once, as the test does.
    static RemovingEffect* Make(VFX::Effect* victim)
    {
        RemovingEffect* e = new RemovingEffect;
        e->victim = victim;
        return e;
    }
    void Update() override
    {
        // The base update comes first, so the effect keeps its normal timing. The victim's state
        // and the list size are then noted right here, within the server's update loop; after
        // EndScene the sweep has changed the list and the moment could no longer be seen. Setting
        // victim to 0 makes the removal happen once and drops the reference.
        VFX::Effect::Update();
        if (this->victim.isvalid())
        {
            VFX::VfxServer::Instance()->RemoveEffect(this->victim.get());
            this->seenFinished = this->victim->IsFinished();
            this->listSize = VFX::VfxServer::Instance()->GetNumEffects();
            this->victim = 0;
        }
    }
    Ptr<VFX::Effect> victim;
    bool seenFinished = false;
    int listSize = 0;
};

TEST_F(Vfx, RemoveDuringEndSceneStopsAtOnceAndLeavesTheSweepToRemove)
{
    // The test keeps its own reference to the victim, so it does not depend on the server's list
    // for its lifetime. With both attached, RemoveEffect during the loop may mark the victim
    // finished but must not shrink the list under the loop: listSize is 2 inside Update, while the
    // frame as a whole returns 1.
    Ptr<VFX::Effect> victim = VFX::Effect::Create();
    Ptr<RemovingEffect> remover = RemovingEffect::Make(victim.get());
    this->server->AttachEffect(remover.get());
    this->server->AttachEffect(victim.get());
    EXPECT_EQ(1, this->Frame(1.0));
    EXPECT_TRUE(remover->seenFinished);
    EXPECT_EQ(2, remover->listSize) << "still listed while the update loop runs";
    EXPECT_EQ(remover.get(), this->server->GetEffectAt(0));
}

TEST_F(Vfx, SystemClockDrivesTheEffectsWhileGameTimeIsPaused)
{
    Ptr<Game::SystemTimeSource> system = Game::SystemTimeSource::Create();
    Ptr<Game::GameTimeSource> game = Game::GameTimeSource::Create();
    EXPECT_EQ(0.0, this->server->GetTime()) << "before the first frame";
    game->Pause();
    for (int i = 0; i < 3; i++)
    {
        // SetTime is not called in this test, so the server has to take its time from the system
        // source. Three steps of 0.25 give 0.75, a sum that binary floating point holds exactly.
        // The game source gets the same steps but is paused and stays at 0.
        system->UpdateTime(0.25);
        game->UpdateTime(0.25);
    }
    EXPECT_DOUBLE_EQ(0.75, this->server->GetTime());
    EXPECT_EQ(0.0, game->GetTime());
}

//------------------------------------------------------------------------------
class VfxBank : public Vfx
{
protected:
    /// opens a bank on the rows; the bank and what was printed
    Ptr<VFX::Bank> Open(const std::string& text, bool expectOk = true)
    {
        this->Write("fx.xml", text);
        FrameworkTest::PrintCapture print;
        Ptr<VFX::Bank> bank = VFX::Bank::Create();
        bank->SetFilename("tst:fx.xml");
        // EXPECT and not ASSERT, because a fatal assertion needs a function returning void and
        // this one returns the bank. After a mismatch the test therefore goes on with the bank as
        // it is.
        EXPECT_EQ(expectOk, bank->Open());
        // Taken before the capture ends with this function. It holds the output of the latest Open
        // alone, since each call replaces it.
        this->printed = print.Text();
        return bank;
    }
    std::string printed;
};

TEST_F(VfxBank, TableColumnsByTitleWithOptionalHotspot)
{
    Ptr<VFX::Bank> bank = this->Open(Workbook({
        { "Comment", "Timeout", "Name", "File", "Hotspot" },
        { "boom", "1.5", "explosion", "effects/explosion", "0.25" },
        { "", " 2abc", "beam", "effects/beam", "" },
        { "", "0.5", "nofile", "", "" },
        { "", "3", "nofile", "effects/late", "" },
    }));
    EXPECT_EQ("", this->printed);
    // The columns stand in a mixed order with an extra Comment column, so they must be found by
    // title. Of the four rows three become effects: the first "nofile" row has no File and drops
    // out without a message, which is why the check above expects no output. Its name stays free,
    // and the next row takes it.
    ASSERT_EQ(3, bank->GetNumEffects());
    VFX::GraphicsEffect* boom = bank->FindEffect("explosion");
    ASSERT_TRUE(boom);
    EXPECT_DOUBLE_EQ(1.5, boom->GetDuration());
    EXPECT_DOUBLE_EQ(0.25, boom->GetHotspotTime());
    EXPECT_EQ(zString("effects/explosion"), boom->GetResourceName());
    EXPECT_DOUBLE_EQ(2.0, bank->FindEffect("beam")->GetDuration()) << "leading number, blanks skipped";
    EXPECT_DOUBLE_EQ(0.0, bank->FindEffect("beam")->GetHotspotTime()) << "empty cell";
    EXPECT_EQ(zString("effects/late"), bank->FindEffect("nofile")->GetResourceName())
        << "a row without File is skipped; its name may come again";
    EXPECT_EQ(0, bank->FindEffect("Explosion")) << "names compare with case";

    // copies: a new object each time, the template untouched
    Ptr<VFX::GraphicsEffect> a = bank->CreateEffect("explosion", At(1, 2, 3));
    Ptr<VFX::GraphicsEffect> b = bank->CreateEffect("explosion", At(0, 0, 0));
    ASSERT_TRUE(a.isvalid() && b.isvalid());
    EXPECT_NE(a.get(), b.get());
    EXPECT_NE(boom, a.get());
    // The transform goes to the copy alone, and the template stays at the origin. The copy takes
    // over the hot spot, has no start delay, and neither plays nor waits until it is attached to a
    // server.
    EXPECT_EQ(vector3(1, 2, 3), a->GetLocalTransform().pos_component());
    EXPECT_EQ(vector3(0, 0, 0), boom->GetLocalTransform().pos_component());
    EXPECT_DOUBLE_EQ(0.25, a->GetHotspotTime());
    EXPECT_DOUBLE_EQ(0.0, a->GetStartDelay());
    EXPECT_FALSE(a->IsPlaying() || a->IsWaiting());
    EXPECT_FALSE(bank->CreateEffect("nothing", matrix44()).isvalid());

    // a workbook without a Hotspot column gives hot spots of 0
    bank = this->Open(Workbook({ { "Name", "File", "Timeout" }, { "x", "effects/x", "1" } }));
    EXPECT_DOUBLE_EQ(0.0, bank->FindEffect("x")->GetHotspotTime());
}

// a mod's faulty table: a message naming the row, the row (or the table)
// left out, the program goes on
TEST_F(VfxBank, FaultyTablesGiveMessagesAndLeaveRowsOut)
{
    // Row numbers in the messages count the title row as row 1, so the second effect of a table is
    // row 3. A bad row costs just that row, and of two rows with the same name the first is kept.
    // A missing Timeout column, a missing title row or text that is no workbook makes Open fail
    // instead, and the bank then reports 0 effects.
    const struct
    {
        std::string text;
        bool opens;
        int effects;
        const char* message;
    } cases[] = {
        { Workbook({ { "Name", "File", "Timeout" } }), true, 0, "" },
        { Workbook({ { "Name", "File", "Timeout" }, { "a", "f/a", "1" }, { "a", "f/b", "2" } }), true, 1,
          "Bank::AddGraphicsEffect: Effect exists already: a (row 3 of 'tst:fx.xml'); skipped" },
        { Workbook({ { "Name", "File", "Timeout" }, { "a", "f/a", "soon" }, { "b", "f/b", "1" } }), true, 1,
          "effect 'a' (row 2 of 'tst:fx.xml'): its Timeout must be a number above 0; skipped" },
        { Workbook({ { "Name", "File", "Timeout" }, { "a", "f/a", "-1" } }), true, 0, "Timeout must be" },
        { Workbook({ { "Name", "File", "Timeout" }, { "a", "f/a", "nan" } }), true, 0, "Timeout must be" },
        { Workbook({ { "Name", "File", "Timeout" }, { "", "f/a", "1" } }), true, 0,
          "an effect without a name (row 2 of 'tst:fx.xml'); skipped" },
        { Workbook({ { "Name", "File" }, { "a", "f/a" } }), false, 0, "'tst:fx.xml' has no column 'Timeout'" },
        { Workbook({}), false, 0, "'tst:fx.xml' has no title row" },
        { "this is not a workbook", false, 0, "VFX::Bank::Open(): failed to load 'tst:fx.xml'" },
    };
    for (const auto& c : cases)
    {
        Ptr<VFX::Bank> bank = this->Open(c.text, c.opens);
        EXPECT_EQ(c.effects, bank->GetNumEffects()) << c.text;
        // An empty message stands for a table without faults and demands that nothing at all was
        // printed. Searching for "" would succeed in any text and so prove nothing.
        if (c.message[0])
        {
            EXPECT_NE(std::string::npos, this->printed.find(c.message)) << this->printed;
        }
        else
        {
            EXPECT_EQ("", this->printed);
        }
    }
}

TEST_F(Vfx, WithoutABankOrTemplateNothingIsCreated)
{
    // Three states must all give an empty result and not fail: no bank opened, a bank whose table
    // has a title row but no effects, and a server that has been closed.
    EXPECT_EQ(0, this->server->GetEffectBank());
    EXPECT_FALSE(this->server->CreateEffect("explosion", matrix44()).isvalid());
    EXPECT_EQ(0, this->server->FindEffect("explosion"));
    this->Write("fx.xml", Workbook({ { "Name", "File", "Timeout" } }));
    EXPECT_TRUE(this->server->OpenEffectBank("tst:fx.xml"));
    EXPECT_FALSE(this->server->CreateEffect("explosion", matrix44()).isvalid());
    this->server->Close();
    EXPECT_EQ(0, this->server->GetEffectBank()) << "Close drops the bank";
}

TEST_F(Vfx, StockTableHoldsEveryEffectTheGamePlays)
{
    // The table is the project's own, not one written by the test, so the project's assigns must
    // be set first for "data:" and "export:" to lead to real folders.
    this->fs->SetProjectAssigns();
    this->fs->SetAssign("gfxlib", "export:gfxlib");
    FrameworkTest::PrintCapture print;
    ASSERT_TRUE(this->server->OpenEffectBank("data:tables/effects.xml"));
    EXPECT_EQ("", print.Text());
    for (const char* name : { "explosion", "unit_explosion", "unit_creation", "unit_hologram", "unit_heal",
                              "unit_move_blue", "unit_move_red", "beam_out_map", "beam_in_t", "beam_out_t",
                              "beam_in_map", "headquarter_occupation", "base_occupation", "building_occupation",
                              "blue_fire_cannon", "red_fire_cannon", "blue_fire_rocket", "red_fire_rocket" })
    {
        VFX::GraphicsEffect* t = this->server->FindEffect(name);
        ASSERT_TRUE(t) << name;
        // A duration of 0 would make the effect endless: it would never be swept and would stay in
        // the list until someone removed it.
        EXPECT_GT(t->GetDuration(), 0.0) << name;
        EXPECT_TRUE(this->fs->FileExists(zString("gfxlib:") + t->GetResourceName() + ".z2")) << name;
    }
}

TEST(VfxGraphicsEffect, LooksAtItsTargetUnlessTheTargetIsItsOwnPlace)
{
    Ptr<VFX::GraphicsEffect> e = VFX::GraphicsEffect::Create();
    e->SetTransform(At(0, 0, 0));
    e->SetLookAtTarget(true);
    e->TargetPosition().set(0, 0, -5);
    // The z axis is position minus target, normalized: (0, 0, 0) - (0, 0, -5) gives (0, 0, 1), so
    // x keeps its usual direction. With the target at (3, 0, 0) the axis becomes (-1, 0, 0). The
    // target is changed in place, so GetTransform has to work the matrix out anew, and the
    // position stays as it was.
    matrix44 m = e->GetTransform();
    EXPECT_NEAR(1.0f, m.z_component().z, 1e-6) << "z from the target to the position";
    EXPECT_NEAR(1.0f, m.x_component().x, 1e-6);
    e->TargetPosition().set(3, 0, 0);
    m = e->GetTransform();
    EXPECT_NEAR(-1.0f, m.z_component().x, 1e-6);
    EXPECT_EQ(vector3(0, 0, 0), m.pos_component());
}

//------------------------------------------------------------------------------
// The stock "explosion" in a small level, through the stock render path.
class VfxFrame : public TestSupport::DeviceFixture
{
protected:
    void SetUp() override
    {
        this->displayWidth = 160;
        this->displayHeight = 120;
        TestSupport::DeviceFixture::SetUp();
        // A skip in the base SetUp leaves only that function, so it has to be tested here again.
        // The members then keep their empty values, which TearDown checks before it closes
        // anything.
        if (this->IsSkipped())
        {
            return;
        }
        this->fs->SetAssign("gfxlib", "export:gfxlib");
        this->ks->New("zvariableserver", "/sys/servers/variable");
        this->ks->New("zshadowserver2", "/sys/servers/shadow");
        this->ks->New("zsceneserver", "/sys/servers/scene");
        this->particles = (zParticleServer2*)this->ks->New("zparticleserver2", "/sys/servers/particle");
        this->particles->Open();
        this->graphics = Graphics::Server::Create();
        this->graphics->SetDisplayMode(this->gfx->GetDisplayMode());
        this->graphics->SetRenderPath("renderpath:dx9hdr_renderpath.xml");
        ASSERT_TRUE(this->graphics->Open());
        this->level = Graphics::Level::Create();
        this->level->SetRootCell(Graphics::BuildQuadTreeCells(bbox3(vector3(0, 0, 0), vector3(64, 32, 64)), 2).get());
        this->graphics->SetLevel(this->level.get());
        matrix44 cam;
        // The position is set before lookatRh, because the view direction is worked out from where
        // the camera stands.
        cam.set_translation(vector3(0, 2.5f, 9));
        cam.lookatRh(vector3(0, 1.2f, 0), vector3(0, 1, 0));
        this->level->GetCamera()->SetTransform(cam);
        this->vfx = VFX::VfxServer::Create();
        this->vfx->Open();
        ASSERT_TRUE(this->vfx->OpenEffectBank("data:tables/effects.xml"));
        this->gameTime = Game::GameTimeSource::Create();
    }
    void TearDown() override
    {
        // The effects server closes first, while the level that holds its effects' entities still
        // exists. Then the level is let go before the graphics server closes, and the particle
        // server follows. That one is a plain pointer from ks->New, so it is released by hand.
        if (this->vfx.isvalid())
        {
            this->vfx->Close();
            this->vfx = 0;
        }
        if (this->graphics.isvalid())
        {
            this->level = 0;
            this->graphics->Close();
            this->graphics = 0;
        }
        if (this->particles)
        {
            this->particles->Close();
            this->particles->Release();
        }
        this->gameTime = 0;
        TestSupport::DeviceFixture::TearDown();
    }
    /// one frame at time t: effects update after rendering; the count of
    /// bright, warm pixels of the frame
    int Frame(double t)
    {
        // UpdateTime takes a step, not a time, so the difference to the present game time brings
        // that clock to t. The game, effects and graphics clocks must agree, or particles, effect
        // ends and rendering would run apart.
        this->gameTime->UpdateTime(t - this->gameTime->GetTime());
        this->vfx->SetTime(t);
        this->graphics->SetTime(t);
        this->graphics->SetFrameTime(0.05);
        this->vfx->BeginScene();
        int warm = 0;
        if (this->graphics->BeginRender())
        {
            this->graphics->Render();
            std::vector<unsigned char> px(4 * this->displayWidth * this->displayHeight);
            this->gfx->GetDevice().ReadPixels(0, 0, this->displayWidth, this->displayHeight, px.data());
            for (size_t i = 0; i < px.size(); i += 4)
            {
                // Red must be above 150 and more than 60 above blue. A pixel of (220, 140, 60)
                // counts, as 220 > 120; pure white does not, as 255 is not above 315. If
                // BeginRender fails, nothing is read and the count stays 0.
                warm += (px[i] > 150 && px[i] > px[i + 2] + 60) ? 1 : 0;
            }
            const char* keep = getenv("HALVANE_KEEP_SHOTS");
            // The times come from adding 0.05 over and over and may miss 0.5 by a rounding error,
            // so a narrow window picks the frame. The picture is taken before EndRender, while the
            // frame is still there to read.
            if (keep && t > 0.49 && t < 0.51)
            {
                this->gfx->SaveScreenshot((std::string(keep) + "/vfx_explosion.png").c_str(), zTexture2::PNG);
            }
            this->graphics->EndRender();
        }
        this->vfx->EndScene();
        return warm;
    }

    zParticleServer2* particles = 0;
    Ptr<Graphics::Server> graphics;
    Ptr<Graphics::Level> level;
    Ptr<VFX::VfxServer> vfx;
    Ptr<Game::GameTimeSource> gameTime;
};

TEST_F(VfxFrame, ExplosionFlaresAndLeavesAfterItsParticlesDie)
{
    int before = this->Frame(0.0);
    EXPECT_EQ(0, before) << "nothing warm in the empty level";
    Ptr<VFX::GraphicsEffect> boom = this->vfx->CreateEffect("explosion", At(0, 0, 0));
    ASSERT_TRUE(boom.isvalid());
    this->vfx->AttachEffect(boom.get());
    ASSERT_TRUE(boom->GetGraphicsEntity());
    EXPECT_TRUE(boom->GetGraphicsEntity()->IsActive()) << "in the level while it plays";
    // The fire changes from frame to frame, so the brightest frame of the first 0.6 s is judged
    // and not one chosen time.
    int most = 0;
    for (double t = 0.05; t < 0.6; t += 0.05)
    {
        most = std::max(most, this->Frame(t));
    }
    EXPECT_GT(most, 100) << "orange fire in the frame";

    // past its timeout the effect ends; its entity leaves once the
    // particles in flight have died out
    double t = 0.6;
    // The limit of 3.0 keeps an effect that never ends from hanging the test; the check after the
    // loop then fails.
    while (!boom->IsFinished() && t < 3.0)
    {
        t += 0.05;
        this->Frame(t);
    }
    EXPECT_TRUE(boom->IsFinished());
    // The effect was attached at time 0, so t is also its age. It can only be seen to end in a
    // frame after its timeout, up to one step of 0.05 late, and the tolerance allows for that.
    EXPECT_NEAR(boom->GetDuration(), t, 0.11);
    EXPECT_EQ(0, this->vfx->GetNumEffects());
    // Up to 80 more frames, or 4 s, are given for the last particles to die. The entity is still
    // listed as a delayed removal until then, though the effect itself has already left the
    // server.
    for (int i = 0; i < 80 && this->level->GetNumDelayedRemovals() > 0; i++)
    {
        t += 0.05;
        this->Frame(t);
    }
    EXPECT_EQ(0, this->level->GetNumDelayedRemovals());
}

}  // namespace vfx_test
