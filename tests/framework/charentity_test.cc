//------------------------------------------------------------------------------
//  The character entity on a real character-3 model: its layers of clips
//  through the animation table, joints, the shadow selector and the
//  entities that ride on its joints.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <set>
#include "engine/anim2/zanimationserver.h"
#include "engine/anim2/zcharacter3skinanimator.h"
#include "engine/character/zcharacter2.h"
#include "engine/character/zcharacter3node.h"
#include "engine/character/zcharacter3set.h"
#include "engine/resource/zresourceserver.h"
#include "engine/variable/zvariableserver.h"
#include "foundation/util/random.h"
#include "framework/graphics/animtable.h"
#include "framework/graphics/charentity.h"
#include "framework/graphics/charshadowselector.h"
#include "framework/graphics/resourcemanager.h"
#include "framework/graphics/server.h"
#include "framework/game/time/timesource.h"
#include "framework/graphics/lightentity.h"
#include "framework/graphics/level.h"
#include "framework/util/gfxcharenhancementutil.h"
#include "framework/util/gfxentitybuilders.h"
#include "framework/util/gfxlevel.h"
#include "framework/util/lightflickerutil.h"
#include "support/animtablefile.h"
#include "support/kernelfixture.h"
#include "support/recordinggfxserver.h"

// kept to this file: the test files are compiled in batches
namespace charentity_test
{

namespace
{
using Graphics::CharEntity;
typedef zAnimClipScheduler S;

// the rest pose of two joints, "root" at the origin and "top" one up
const char* const RestCurves = "curve linear -1 1 0 0 0 0\ncurve quat -1 1 0 0 0 1\ncurve linear -1 1 1 1 1 0\n"
                               "curve linear -1 1 0 1 0 0\ncurve quat -1 1 0 0 0 1\ncurve linear -1 1 1 1 1 0\n";
// "raise" lifts "top" to two up
const char* const RaiseCurves = "curve linear -1 1 0 0 0 0\ncurve quat -1 1 0 0 0 1\ncurve linear -1 1 1 1 1 0\n"
                                "curve linear -1 1 0 2 0 0\ncurve quat -1 1 0 0 0 1\ncurve linear -1 1 1 1 1 0\n";

/// five clips: three idles of 1 s, "wave" of 2 s, "raise" of 1 s; every fade-in 0.3 s
std::string
HeroAnimation()
{
    // The header's group count must match the groups appended below: 3 idles + wave + raise = 5.
    // Their order must match ClipNames, because Model() ties clip i to group i and to name i.
    std::string s = "type zanim2\nnumgroups 5\nnumkeys 0\n";
    // Each group holds 6 curves, three for each of the two joints. The idles share one pose, so
    // only their clip names tell them apart.
    for (int i = 0; i < 3; i++)
        s += std::string("group 6 0 10 1 0.1 3 repeat\n") + RestCurves;
    // The times are products with the 0.1 s step: 20 * 0.1 gives the 2 s of "wave", 10 * 0.1 the 1
    // s of the others, and 3 * 0.1 the 0.3 s fade-in.
    s += std::string("group 6 0 20 1 0.1 3 repeat\n") + RestCurves;
    s += std::string("group 6 0 10 1 0.1 3 repeat\n") + RaiseCurves;
    return s;
}

// The index in this array is the clip index everywhere: in the file's groups, in Model() and in
// Clip(). Keep the three idle names equally long, since the tests count playing idles by string
// length.
const char* const ClipNames[] = { "idle_a", "idle_b", "idle_c", "wave", "raise" };

// Shared ground for the tests below: one model "chars/hero", one animation table and a settable
// clock. Hero() hands out plain pointers while `entities` holds the references, so an entity lives
// until TearDown, which deactivates it before the servers go.
class CharEntities : public TestSupport::KernelFixture
{
protected:
    void SetUp() override
    {
        // The base comes first: `ks`, the file helpers and everything made below rest on it.
        TestSupport::KernelFixture::SetUp();
        this->ks->New("zvariableserver", "/sys/servers/variable");
        this->ks->New("zresourceserver", "/sys/servers/resource");
        this->ks->New("zanimationserver", "/sys/servers/anim");
        TestSupport::RecordingGfxServer::Install(this->ks);
        // The file has to exist before Model() runs, because Model() ends by loading the
        // animator's resources from it.
        this->Write("hero.zanim2", HeroAnimation());
        this->Model("/res/gfx/chars/hero");

        this->server = Graphics::Server::Create();
        this->resources = Graphics::ResourceManager::Create();
        this->resources->Open();
        this->table = Graphics::AnimTable::Create();
        TestSupport::TableSpec t;
        // The column is the name Hero() passes as its animation mapping; the rows are the names
        // the tests request. Only "idle" has more than one clip in its cell, so it is the row
        // where a random variant shows.
        t.columns = { "hero" };
        t.rows = { "debug", "idle", "wave", "raise" };
        t.cells = { { "idle_a" }, { "idle_a", "idle_b", "idle_c" }, { "wave" }, { "raise" } };
        const std::string bytes = TestSupport::MakeTable(t);
        zString error;
        // A fatal failure here makes gtest skip the test body but still run TearDown.
        ASSERT_TRUE(this->table->Parse((const unsigned char*)bytes.data(), bytes.size(), error)) << error.Get();
        this->selector = Graphics::CharShadowSelector::Create();
        // The cases of the shadow test are counted against this limit of 4.
        this->selector->SetMaxShadowCasters(4);
        // A fixed seed makes the random choice of variants the same from run to run.
        Util::SRand(1);
    }
    // Releases in the reverse order of SetUp: entities, selector, table, resources, server, and
    // the kernel last.
    void TearDown() override
    {
        // Deactivation has to come while the resource manager and the graphics server are still
        // there, so it precedes all the releases below.
        for (auto& e : this->entities)
            if (e->IsActive())
                e->OnDeactivate();
        this->entities.clear();
        this->selector = 0;
        this->table = 0;
        // Pairs with the Open() in SetUp, before the last reference held here is dropped.
        this->resources->Close();
        this->resources = 0;
        this->server = 0;
        TestSupport::KernelFixture::TearDown();
    }
    /// a character-3 model: skin "body", skin animator with joints and clips
    void Model(const std::string& path, const char* anim = "tst:hero.zanim2")
    {
        zSceneNode* root = (zSceneNode*)this->ks->New("ztransformnode", path.c_str());
        zCharacter3Node* node = (zCharacter3Node*)this->ks->New("zcharacter3node", (path + "/char").c_str());
        node->SetLocalBox(bbox3(vector3(0, 1, 0), vector3(0.5f, 1, 0.5f)));
        this->ks->New("ztransformnode", (path + "/char/body").c_str());
        zCharacter3SkinAnimator* a =
            (zCharacter3SkinAnimator*)this->ks->New("zcharacter3skinanimator", (path + "/char/skinanimator").c_str());
        // The name is only stored at this point; the load at the end of the method is where a
        // missing file shows, as the "ghost" model of a later test needs.
        a->SetAnim(anim);
        a->BeginJoints(2);
        // The second argument is the parent joint: -1 for none, 0 for "root". The positions repeat
        // the rest pose of RestCurves, so "top" is one up with or without a clip playing.
        a->SetJoint(0, -1, vector3(0, 0, 0), quaternion(), vector3(1, 1, 1), "root");
        a->SetJoint(1, 0, vector3(0, 1, 0), quaternion(), vector3(1, 1, 1), "top");
        // The count has to agree with ClipNames and with the groups in HeroAnimation().
        a->BeginClips(5);
        for (int i = 0; i < 5; i++)
            a->SetClip(i, i, ClipNames[i]);
        // as if read from its file: the pool shares it loaded
        root->LoadResourcesRecursive();
    }
    /// an active character entity of the model
    CharEntity* Hero(const char* skinList = "")
    {
        // Name, skin list and mapping are set before OnActivate(), which looks up the model and
        // builds the character from them. Each call makes a new entity, so two heroes have clip
        // states of their own.
        Ptr<CharEntity> e = CharEntity::Create();
        e->SetResourceName("chars/hero");
        e->SetSkinList(skinList);
        e->SetAnimationMapping("hero");
        e->OnActivate();
        // This reference keeps the entity alive after the local one ends; without it the returned
        // pointer would dangle.
        this->entities.push_back(e.get());
        return e.get();
    }
    // Moves the clock only. Nothing changes in a character until its next request or
    // UpdateAnimation().
    void At(double t) { this->server->SetTime(t); }
    // Gives -1 for an unknown name, and State() passes that on unchecked, so callers must use a
    // name from ClipNames.
    int Clip(const char* name) const
    {
        for (int i = 0; i < 5; i++)
            if (std::string(name) == ClipNames[i]) return i;
        return -1;
    }
    // Returns a reference into the entity's scheduler: a test may keep it and read fresh values
    // after later requests. It needs an entity that has a character.
    const S::ClipState& State(CharEntity* e, const char* clip)
    {
        return e->GetCharacter()->GetClipScheduler().GetClip(this->Clip(clip));
    }
    /// the name of the one base clip that fades in or plays
    std::string PlayingIdle(CharEntity* e)
    {
        // Names are joined, so the length tells how many idles play: 0 for none, 6 for one, 12 for
        // two. A clip that fades out is still active, hence the second condition; without it the
        // previous variant would be counted during a cross-fade.
        std::string playing;
        for (const char* c : { "idle_a", "idle_b", "idle_c" })
            if (this->State(e, c).IsActive() && S::FadingOut != this->State(e, c).fadeState)
                playing += c;
        return playing;
    }

    Ptr<Graphics::Server> server;
    Ptr<Graphics::ResourceManager> resources;
    Ptr<Graphics::AnimTable> table;
    Ptr<Graphics::CharShadowSelector> selector;
    // Tests that create an entity without Hero() and activate it by hand must add it here too, or
    // TearDown will not deactivate it.
    std::vector<Ptr<CharEntity>> entities;
};
} // namespace

TEST_F(CharEntities, ActivationFindsCharacterSetJointsAndBox)
{
    CharEntity* hero = this->Hero();
    ASSERT_NE(nullptr, hero->GetCharacter());
    ASSERT_TRUE(hero->HasCharacter3Set());
    EXPECT_TRUE(hero->GetCharacter3Set()->IsValid());
    EXPECT_EQ(5, hero->GetNumClips());
    EXPECT_TRUE(hero->HasSkinAnimator());
    zSceneNode* node = (zSceneNode*)this->ks->Lookup("/res/gfx/chars/hero/char");
    // The tolerance is zero because the box is taken over from the character node unchanged, not
    // computed again.
    EXPECT_TRUE(hero->GetLocalBox().vmin.isequal(node->GetLocalBox().vmin, 0.0f));
    EXPECT_TRUE(hero->GetLocalBox().vmax.isequal(node->GetLocalBox().vmax, 0.0f));
    EXPECT_EQ(0, hero->GetJointIndex("root"));
    EXPECT_EQ(1, hero->GetJointIndex("top"));
    // An unknown joint gives -1 here, whereas asking for its world matrix by name ends the
    // program, as the death test below expects.
    EXPECT_EQ(-1, hero->GetJointIndex("tail"));
    EXPECT_STREQ("", hero->GetCurrentAnimation().Get());

    // the character faces its model forward: turned by pi about y
    matrix44 m;
    m.translate(vector3(5, 0, 0));
    hero->SetTransform(m);
    hero->UpdateRenderContextVariables();
    const matrix44& rc = hero->GetRenderContext().GetTransform();
    // A turn by pi about y has cos(pi) = -1 at [0][0] and [2][2]. The translation stays at 5, so
    // the turn is applied before the entity's own transform; the other order would give -5.
    EXPECT_NEAR(-1.0f, rc.m[0][0], 1e-6f);
    EXPECT_NEAR(-1.0f, rc.m[2][2], 1e-6f);
    EXPECT_NEAR(5.0f, rc.m[3][0], 1e-6f);
    // The joint lies on the y axis, so the turn leaves it at (0, 1, 0) and the entity's x of 5 is
    // added.
    const matrix44 top = hero->GetJointWorldMatrixByName("top");
    EXPECT_TRUE(top.pos_component().isequal(vector3(5, 1, 0), 1e-5f));

    // In this style gtest starts the test program anew for the death test and runs this test again
    // up to the statement, SetUp included.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(hero->GetJointWorldMatrixByName("tail"), "Joint index for joint with name 'tail' not found");

    // without a character-3 node every request is a no-op
    this->ks->New("ztransformnode", "/res/gfx/props/crate");
    Ptr<CharEntity> crate = CharEntity::Create();
    crate->SetResourceName("props/crate");
    // The mapping is valid and the rows requested below exist in the table, so it is the missing
    // character alone that turns the requests into no-ops.
    crate->SetAnimationMapping("hero");
    crate->OnActivate();
    this->entities.push_back(crate);
    EXPECT_EQ(nullptr, crate->GetCharacter());
    EXPECT_EQ(0, crate->GetNumClips());
    EXPECT_EQ(-1, crate->GetJointIndex("top"));
    crate->SetBaseAnimation("idle");
    crate->SetOverlayAnimation("wave", 0.2, 2.0);
    crate->UpdateAnimation();
    // Without a character the joint matrix has no translation, even for an index that no joint
    // has.
    EXPECT_TRUE(crate->GetJointMatrix(0, true).pos_component().isequal(vector3(0, 0, 0), 0.0f));
}

// A character whose animation file is missing makes no character: its
// entity goes on as a plain one and every request is a no-op.
TEST_F(CharEntities, WithoutItsAnimationACharacterIsAPlainEntity)
{
    // The named file is never written, so the model has its nodes but its animator has nothing to
    // load.
    this->Model("/res/gfx/chars/ghost", "tst:missing.zanim2");
    Ptr<CharEntity> e = CharEntity::Create();
    e->SetResourceName("chars/ghost");
    e->SetAnimationMapping("hero");
    e->OnActivate();
    this->entities.push_back(e);
    EXPECT_EQ(nullptr, e->GetCharacter());
    EXPECT_EQ(0, e->GetNumClips());
    // No result is checked from here on; the calls pass by returning without a crash.
    e->SetBaseAnimation("idle");
    e->SetOverlayAnimation("wave", 0.2, 2.0);
    e->UpdateAnimation();
    e->StopOverlayAnimation(0.1);
}

TEST_F(CharEntities, SkinListsComeFromTheCharactersFolder)
{
    // The skin list path begins with "gfxlib:", so the assign points it at this test's own folder
    // before a character asks for it.
    this->fs->SetAssign("gfxlib", this->Path("gfx").c_str());
    this->Write("gfx/chars/hero/skinlists/blue.xml", "");
    zString error;
    ASSERT_TRUE(zCharacter3Set::WriteSkinList("gfxlib:chars/hero/skinlists/blue.xml", "a b body", "", error))
        << error.Get();
    CharEntity* blue = this->Hero("blue");
    // The file name is built from the entity's resource name and the list's name: "chars/hero" and
    // "blue" give chars/hero/skinlists/blue.xml.
    EXPECT_STREQ("gfxlib:chars/hero/skinlists/blue.xml", blue->GetCharacter3Set()->GetSkinListFileName());
    // The model has a single skin, "body", which makes it index 0.
    EXPECT_EQ(std::vector<int>({ 0 }), blue->GetCharacter3Set()->GetVisibleSkins());

    // a name that would leave the folder is refused, every skin stays hidden
    testing::internal::CaptureStdout();
    // Capturing starts before Hero(), because the message is printed while the entity is
    // activated. Both streams are joined so the test does not depend on which one carries it.
    testing::internal::CaptureStderr();
    CharEntity* evil = this->Hero("../blue");
    const std::string out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, out.find("invalid skin list '../blue' on character 'chars/hero'")) << out;
    EXPECT_STREQ("", evil->GetCharacter3Set()->GetSkinListFileName());
    EXPECT_TRUE(evil->GetCharacter3Set()->GetVisibleSkins().empty());
}

TEST_F(CharEntities, BaseVariantsAreChosenAtRandomAndShowAtOnceWithoutFade)
{
    CharEntity* hero = this->Hero();
    this->At(1.0);
    // three clips in the cell: each is chosen, the index kept in the first variant
    std::set<int> chosen;
    // With an even choice the chance that 60 draws miss one of the three is about 3 * (2/3)^60,
    // below one in a billion, and the fixed seed rules out a result that changes between runs.
    for (int i = 0; i < 60; i++)
    {
        // A negative fade time asks for the clip's own fade-in, here 0.3 s, instead of one given
        // by the caller.
        hero->SetBaseAnimation("idle", -1.0);
        ASSERT_EQ(3, hero->GetNumBaseVariants());
        chosen.insert(hero->GetChosenBaseVariant());
    }
    EXPECT_EQ((std::set<int>{ 0, 1, 2 }), chosen);
    EXPECT_STREQ("idle", hero->GetCurrentAnimation().Get());
    hero->UpdateAnimation();
    // Each idle name has 6 letters, so the quotient is the number of idles playing: after 60
    // requests only the last choice may remain, with the others fading out or inactive.
    EXPECT_EQ(1u, this->PlayingIdle(hero).size() / 6);

    // fade-in 0: the new pose in the same frame, then the table's fade-in times
    EXPECT_TRUE(hero->GetJointMatrix(1, true).pos_component().isequal(vector3(0, 1, 0), 1e-5f));
    hero->SetBaseAnimation("raise", 0.0);
    // There is deliberately no UpdateAnimation() before this line: the pose has to be there as
    // soon as the request is made. "top" goes from 1 up to 2 up.
    EXPECT_TRUE(hero->GetJointMatrix(1, false).pos_component().isequal(vector3(0, 2, 0), 1e-5f));
    EXPECT_STREQ("raise", hero->GetCurrentAnimation().Get());
    hero->UpdateAnimation();
    const S::ClipState& raise = this->State(hero, "raise");
    EXPECT_EQ(1.0f, raise.weight);
    // the variant started after the zero fade has no fade-in of its own
    EXPECT_EQ(0.0f, raise.fadeInTime);
    // The zero applies to the way in only; when "raise" is replaced later it still fades out over
    // 0.3 s.
    EXPECT_FLOAT_EQ(0.3f, raise.fadeOutTime);
}

TEST_F(CharEntities, OverlayFadesBackToTheBaseBeforeItsEnd)
{
    CharEntity* hero = this->Hero();
    this->At(0.0);
    hero->SetBaseAnimation("idle", -1.0);
    hero->UpdateAnimation();
    // The variant is random, so its name is kept here to look up the same clip once the overlay is
    // running.
    const std::string base = this->PlayingIdle(hero);
    ASSERT_EQ(6u, base.size());

    // an overlay of 2 s over a base with fade-in 0.3: back to the base at start + 1.7
    this->At(10.0);
    hero->SetOverlayAnimation("wave", -1.0, 2.0);
    ASSERT_EQ(1, hero->GetOverlayClipNames().Size());
    hero->UpdateAnimation();
    EXPECT_EQ(S::FadingIn, this->State(hero, "wave").fadeState);
    // An overlay does not simply lie on top: while it fades in, the base clip fades out.
    EXPECT_EQ(S::FadingOut, this->State(hero, base.c_str()).fadeState);
    // Overlay clips go on layer 1 and mix clips on layer 2, as the mix test checks.
    EXPECT_EQ(1, hero->GetCharacter()->GetClipScheduler().GetClip(this->Clip("wave")).layer);

    struct Step
    {
        double time;
        bool overlay;
    };
    // The switch is due at 10 + 2 - 0.3 = 11.7. The last two steps lie 0.01 s on either side of
    // it, so an overlay held until its full end at 12 would fail the third one.
    const Step steps[] = { { 11.0, true }, { 11.69, true }, { 11.71, false } };
    for (const Step& s : steps)
    {
        this->At(s.time);
        hero->UpdateAnimation();
        EXPECT_EQ(s.overlay ? 1 : 0, hero->GetOverlayClipNames().Size()) << "at " << s.time;
    }
    EXPECT_EQ(S::FadingOut, this->State(hero, "wave").fadeState);
    EXPECT_FLOAT_EQ(0.3f, this->State(hero, "wave").fadeOutTime);
    // Only the number of idles is checked, not the name, so the test holds whichever variant the
    // base returns with.
    EXPECT_EQ(6u, this->PlayingIdle(hero).size());

    // only-if-new: the same overlay clip is not restarted
    this->At(20.0);
    // The first overlay ended before this time, so even with only-if-new set the clip counts as
    // new and starts at 20.
    hero->SetOverlayAnimation("wave", 0.2, 2.0, true);
    hero->UpdateAnimation();
    EXPECT_FLOAT_EQ(20.0f, this->State(hero, "wave").startTime);
    this->At(20.5);
    hero->SetOverlayAnimation("wave", 0.2, 2.0, true);
    hero->UpdateAnimation();
    EXPECT_FLOAT_EQ(20.0f, this->State(hero, "wave").startTime);
    // The same request without only-if-new restarts the clip, which moves its start from 20 to the
    // current 20.5.
    hero->SetOverlayAnimation("wave", 0.2, 2.0, false);
    hero->UpdateAnimation();
    EXPECT_FLOAT_EQ(20.5f, this->State(hero, "wave").startTime);

    // a character not drawn in the last frame ignores overlays
    hero->StopOverlayAnimation(0.1);
    // The flag stands in for the renderer's visibility result; no frame is drawn in this test.
    hero->GetRenderContext().SetFlag(zRenderContext::ShapeVisible, false);
    hero->SetOverlayAnimation("raise", 0.2, 1.0);
    EXPECT_EQ(0, hero->GetOverlayClipNames().Size());
}

TEST_F(CharEntities, MixSurvivesBaseAndOverlayAndDirectWeightsFadeOnlyOnChange)
{
    CharEntity* hero = this->Hero();
    this->At(0.0);
    hero->SetBaseAnimation("idle", 0.3);
    hero->UpdateAnimation();
    const std::string base = this->PlayingIdle(hero);
    // Lasts 5 s from time 0, so it is still running at times 1 and 2, when the mix and the new
    // base are requested.
    hero->SetOverlayAnimation("wave", 0.2, 5.0);
    hero->UpdateAnimation();

    // a mix keeps the overlay's clip and the base clip
    Util::Array<zString> names;
    // Names and weights are parallel arrays: entry i of one belongs to entry i of the other, so
    // both need the same length.
    names.Append("raise");
    Util::Array<float> weights;
    weights.Append(0.5f);
    this->At(1.0);
    hero->SetMixAnimation(names, weights, 0.25);
    hero->UpdateAnimation();
    EXPECT_EQ(S::FadingIn, this->State(hero, "raise").fadeState);
    EXPECT_EQ(2, this->State(hero, "raise").layer);
    EXPECT_EQ(S::FadingIn, this->State(hero, "wave").fadeState);

    // a new base fades the overlay but keeps the mix
    this->At(2.0);
    // The overlay is ended by its own call before the new base is set; the mix gets no such call
    // and so has to outlast both steps.
    hero->StopOverlayAnimation(0.2);
    hero->UpdateAnimation();
    hero->SetBaseAnimation("idle", 0.3);
    hero->UpdateAnimation();
    EXPECT_EQ(S::FadingOut, this->State(hero, "wave").fadeState);
    // This check alone would also pass for a clip that has stopped altogether, so the next line
    // asks for an active one.
    EXPECT_NE(S::FadingOut, this->State(hero, "raise").fadeState);
    EXPECT_TRUE(this->State(hero, "raise").IsActive());

    // direct weights: a fade only when the target differs from the weight
    CharEntity* other = this->Hero();
    this->At(3.0);
    // Read from the entity rather than written as 3, because this entity was activated when the
    // clock stood at 2 and its start times are in entity time.
    const float started = (float)other->GetEntityTime();
    other->SetAnimation("raise", 1.0f, 0.0, 0.5, 0.0f, 0, 2.0f, 0.0f, false, false, true);
    // The scheduler is stepped by hand, so that the weight read below is the one after the
    // zero-length fade has been applied.
    other->GetCharacter()->GetClipScheduler().Update(started);
    const S::ClipState& raise = this->State(other, "raise");
    EXPECT_EQ(1.0f, raise.weight);
    EXPECT_EQ(2.0f, raise.timeFactor);
    EXPECT_FLOAT_EQ(started, raise.startTime);
    this->At(4.0);
    // The target equals the weight already reached, 1.0, so a second later neither the clip's
    // start nor its fade start moves. Without this rule a caller that repeats its request every
    // frame would start the fade over each time.
    other->SetAnimation("raise", 1.0f, 0.0, 0.5, 0.0f, 0, 2.0f, 0.0f, false, false, true);
    EXPECT_FLOAT_EQ(started, raise.startTime);
    EXPECT_FLOAT_EQ(started, raise.fadeStartTime);
    // 0.25 is below the current weight of 1, so the clip counts as fading out although its target
    // is not zero.
    other->SetAnimation("raise", 0.25f, 0.0, 0.5, 0.0f, 0, 2.0f, 0.0f, false, false, true);
    EXPECT_EQ(S::FadingOut, raise.fadeState);
    EXPECT_EQ(0.25f, raise.fadeTargetWeight);
    // The time given replaces the 0.5 s of the earlier request, and the target drops from 0.25 to
    // 0.
    other->FadeOutAllClips(1.5);
    EXPECT_EQ(0.0f, raise.fadeTargetWeight);
    EXPECT_FLOAT_EQ(1.5f, raise.fadeOutTime);
}

TEST_F(CharEntities, OnlyTheNearestCharactersKeepTheirShadows)
{
    // six characters along x; the point of interest at x = 0
    std::vector<Ptr<CharEntity>> chars;
    // Entry i belongs to character i. The swords show that a character's attachments gain or lose
    // the shadow together with it.
    std::vector<Ptr<Graphics::Entity>> swords;
    // The distances are 3, 1, 6, 0, 10 and 2. The order is mixed and two values are negative, so a
    // choice by order of registration or by signed x would give a different result.
    const float xs[] = { 3, -1, 6, 0, 10, -2 };
    for (float x : xs)
    {
        // These are not activated: the selector needs just a transform, the render flags and the
        // attachments.
        Ptr<CharEntity> c = CharEntity::Create();
        matrix44 m;
        m.translate(vector3(x, 0, 0));
        c->SetTransform(m);
        Ptr<Graphics::Entity> sword = Graphics::Entity::Create();
        Util::Array<Ptr<Graphics::Entity>> att;
        att.Append(sword);
        c->SetAttachments(att);
        chars.push_back(c);
        swords.push_back(sword);
    }
    struct Case
    {
        // The first so many characters are registered, in the order of `xs`. With 4 that includes
        // the one at x = 6, which keeps its shadow because the limit is not exceeded.
        int registered;
        bool begin;
        std::vector<bool> shadow;
    };
    const Case cases[] = {
        // four or fewer: nothing switched off
        { 4, true, { true, true, true, true, true, true } },
        // six: the two farthest (x = 10 and 6) lose theirs, with their attachments
        { 6, true, { true, true, false, true, false, true } },
        // no Begin: registrations are ignored
        { 6, false, { true, true, true, true, true, true } },
    };
    for (const Case& c : cases)
    {
        for (size_t i = 0; i < chars.size(); i++)
        {
            // Every case starts with all flags on; otherwise the shadows switched off by the
            // second case would still be off in the third.
            chars[i]->GetRenderContext().SetFlag(zRenderContext::ShadowVisible, true);
            swords[i]->GetRenderContext().SetFlag(zRenderContext::ShadowVisible, true);
        }
        if (c.begin)
            this->selector->Begin(vector3(0, 0, 0));
        for (int i = 0; i < c.registered; i++)
            this->selector->AddCharEntity(chars[i].get(), chars[i]->GetAttachments());
        this->selector->End();
        // End() empties the list, so each round starts from nothing.
        EXPECT_EQ(0, this->selector->GetNumEntries());
        for (size_t i = 0; i < chars.size(); i++)
        {
            EXPECT_EQ(c.shadow[i], chars[i]->GetRenderContext().GetFlag(zRenderContext::ShadowVisible))
                << c.registered << " registered, character " << i;
            EXPECT_EQ(c.shadow[i], swords[i]->GetRenderContext().GetFlag(zRenderContext::ShadowVisible));
        }
    }

    // a character not drawn is not registered; one at the point of interest ranks 0.01
    this->selector->Begin(vector3(0, 0, 0));
    chars[0]->GetRenderContext().SetFlag(zRenderContext::ShapeVisible, false);
    this->selector->AddCharEntity(chars[0].get(), chars[0]->GetAttachments());
    EXPECT_EQ(0, this->selector->GetNumEntries());
    // Character 3 stands at the point of interest and character 4 ten units away. The priority is
    // the distance plus 0.01, so it stays above zero and a smaller value means nearer.
    EXPECT_FLOAT_EQ(0.01f, this->selector->ComputePriority(chars[3].get()));
    EXPECT_FLOAT_EQ(10.01f, this->selector->ComputePriority(chars[4].get()));
    this->selector->End();
}

TEST_F(CharEntities, AttachmentsFollowTheirJoints)
{
    CharEntity* hero = this->Hero();
    matrix44 w;
    w.translate(vector3(10, 0, 0));
    hero->SetTransform(w);
    Ptr<Util::GfxCharEnhancementUtil> util = Util::GfxCharEnhancementUtil::Create();
    util->SetCharEntity(hero);

    Ptr<Graphics::Entity> hat = Graphics::Entity::Create();
    hat->SetResourceName("props/hat");
    matrix44 lift;
    lift.translate(vector3(0, 0.5f, 0));
    // An attachment is given either as an existing entity with an empty resource name, as here, or
    // as a resource name with a null entity, as on the next call. `lift` is the offset from the
    // joint.
    util->AddAttachment("top", "", hat.get(), lift, false, false);
    util->AddAttachment("root", "props/belt", 0, matrix44(), false, false);
    // an unknown joint adds nothing
    util->AddAttachment("tail", "props/flag", 0, matrix44(), false, false);
    ASSERT_EQ(2, util->GetNumAttachments());
    // The character's own list is kept in step with the util's; it is the list the shadow test
    // passes to the selector.
    EXPECT_EQ(2, hero->GetAttachments().Size());
    // It stays hidden until the first update has placed it, so it cannot show up at the position
    // it was created with.
    EXPECT_FALSE(hat->GetVisible());

    // placed at the joint and shown after the first update
    util->UpdateAttachments();
    EXPECT_TRUE(hat->GetVisible());
    // The height is the joint's 1 plus the lift of 0.5; x comes from the character.
    EXPECT_TRUE(hat->GetTransform().pos_component().isequal(vector3(10, 1.5f, 0), 1e-5f));

    // the joint moves: the attachment follows
    this->At(1.0);
    // The zero fade brings the joint to 2 at once, so the next update places the hat at 2 + 0.5.
    hero->SetBaseAnimation("raise", 0.0);
    util->UpdateAttachments();
    EXPECT_TRUE(hat->GetTransform().pos_component().isequal(vector3(10, 2.5f, 0), 1e-5f));
    // and so does the character
    w.translate(vector3(0, 0, 3));
    // translate() adds to what the matrix already holds, so the character is now at (10, 0, 3).
    hero->SetTransform(w);
    util->UpdateAttachments();
    EXPECT_TRUE(hat->GetTransform().pos_component().isequal(vector3(10, 2.5f, 3), 1e-5f));

    // matching by joint, resource, entity and type
    EXPECT_TRUE(util->HasAttachment("top", "", 0, Util::GfxCharEnhancementUtil::AnyType));
    EXPECT_TRUE(util->HasAttachment("", "props/belt", 0, 0));
    // All criteria given must hold for one and the same attachment: "top" carries the hat and
    // "root" the belt, so the pair matches nothing.
    EXPECT_FALSE(util->HasAttachment("top", "props/belt", 0, 4));
    EXPECT_FALSE(util->HasAttachment("", "", 0, 1));
    // A joint name the character does not have is treated like no joint name at all, so both
    // attachments are found rather than none. Keep this in mind before removing by a joint name.
    EXPECT_EQ(2, util->FindAttachments("tail", "", 0, 4).Size());

    // hidden twice, shown once: all visible; hiding works again
    util->HideAttachments();
    util->HideAttachments();
    EXPECT_FALSE(hat->GetVisible());
    util->ShowAttachments();
    EXPECT_TRUE(hat->GetVisible());
    util->HideAttachments();
    EXPECT_FALSE(hat->GetVisible());
    util->ShowAttachments();

    // type 1 (lights) removes nothing; the empty match removes everything
    util->RemoveAttachments("", "", 0, 1);
    EXPECT_EQ(2, util->GetNumAttachments());
    // Given an entity, only its own attachment matches; the belt stays.
    util->RemoveAttachments("", "", hat.get(), 4);
    EXPECT_EQ(1, util->GetNumAttachments());
    EXPECT_EQ(1, hero->GetAttachments().Size());
    util->RemoveAttachments("", "", 0, 4);
    EXPECT_EQ(0, util->GetNumAttachments());
    EXPECT_EQ(0, hero->GetAttachments().Size());
}

TEST_F(CharEntities, AttachedCharactersFollowTheOwnersRequestsAndSkinsSwitch)
{
    CharEntity* hero = this->Hero();
    Ptr<Util::GfxCharEnhancementUtil> util = Util::GfxCharEnhancementUtil::Create();
    util->SetCharEntity(hero);
    CharEntity* rider = this->Hero();
    // The rider is a full character of the same model, with a scheduler of its own, so it can play
    // what its owner's requests name.
    util->AddAttachment("top", "", rider, matrix44(), false, true);
    // shown by its first placement: only a drawn character takes overlays
    util->UpdateAttachments();

    Util::GfxCharEnhancementUtil::SetAnimationRequest request;
    request.baseAnimation = "raise";
    request.fadeTime = 0.2;
    // The request goes to the util and not to the hero; what is checked is that it is passed on to
    // the rider.
    util->OnSetAnimation(&request);
    EXPECT_STREQ("raise", rider->GetCurrentAnimation().Get());
    // The same request object is used again, so the base has to be emptied; otherwise the second
    // call would ask for "raise" once more beside the overlay.
    request.baseAnimation = "";
    request.overlayAnimation = "wave";
    request.overlayDuration = 2.0;
    util->OnSetAnimation(&request);
    EXPECT_EQ(1, rider->GetOverlayClipNames().Size());
    // Emptied for the same reason: the third request is to stop the overlay and not to start
    // "wave" anew.
    request.overlayAnimation = "";
    request.stopOverlay = true;
    util->OnSetAnimation(&request);
    EXPECT_EQ(0, rider->GetOverlayClipNames().Size());

    Util::GfxCharEnhancementUtil::FadeAnimationRequest fade;
    fade.animations.Append("idle_b");
    fade.animations.Append("idle_c");
    // "idle_b" and "idle_c" are clips and not rows of the table, so without this flag the names
    // could not be found there.
    fade.byClipName = true;
    util->OnFadeAnimation(&fade);
    EXPECT_EQ(1.0f, this->State(rider, "idle_c").fadeTargetWeight);
    EXPECT_EQ(S::FadingIn, this->State(rider, "idle_b").fadeState);

    // skins of the model: "body" exists, "cape" does not
    EXPECT_TRUE(util->HasSkin("body"));
    EXPECT_FALSE(util->HasSkin("cape"));
    // Skins are switched on the owner, not on the rider: the visible set is read from the hero.
    EXPECT_TRUE(util->AddSkin("body"));
    EXPECT_EQ(std::vector<int>({ 0 }), hero->GetCharacter3Set()->GetVisibleSkins());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(util->AddSkin("cape"));
    const std::string out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, out.find("*** RESOURCE ERROR: missing skin list 'cape' on character 'chars/hero'"));
    // The failed "cape" before this left "body" visible; removing it empties the set.
    EXPECT_TRUE(util->RemoveSkin("body"));
    EXPECT_TRUE(hero->GetCharacter3Set()->GetVisibleSkins().empty());
}

TEST_F(CharEntities, FlickeringLightFollowsTheGameTime)
{
    // The flicker is not handed this time source, and its Update() takes no time either, so the
    // source has to exist before the first Update().
    Ptr<Game::GameTimeSource> gameTime = Game::GameTimeSource::Create();
    Ptr<Graphics::LightEntity> light = Graphics::LightEntity::Create();
    Util::LightFlickerUtil flicker;
    EXPECT_FALSE(flicker.IsValid());
    flicker.SetLightEntity(light.get());
    EXPECT_TRUE(flicker.IsValid());

    // at game time 0 the factor is exactly 1, whatever the frequency
    light->SetIntensity(7.0f);
    flicker.SetFrequency(3.3f);
    flicker.Update();
    // The light had 7 and now has exactly 1: the factor replaces the intensity and does not scale
    // it.
    EXPECT_EQ(1.0f, light->GetIntensity());

    gameTime->UpdateTime(0.13);
    // Guards the rest of the test: at time 0 the factor is 1 again and the comparison below would
    // prove nothing.
    ASSERT_NE(0.0, gameTime->GetTime());
    flicker.Update();
    float expected = 0.0f;
    matrix44 m;
    // Uses the same time, narrowed to float the same way, and the same frequency as Update(),
    // which is why the results may be compared for equality. The matrix is filled but not checked.
    flicker.Compute((float)gameTime->GetTime(), expected, m);
    EXPECT_EQ(expected, light->GetIntensity());
    EXPECT_NE(1.0f, light->GetIntensity());

    // switched off: the light is left alone
    flicker.SetEnabled(false);
    // Set again because the earlier updates overwrote it; a disabled flicker must leave this value
    // standing.
    light->SetIntensity(7.0f);
    flicker.Update();
    EXPECT_EQ(7.0f, light->GetIntensity());
}

namespace
{
// A body whose pose the test moves by hand. `initial` stays as constructed and is what gets baked
// into the nodes; `now` starts equal to it and is what the entities follow.
class Body : public Util::GfxPhysicsBody
{
public:
    Body(const char* model, const char* shadow, const vector3& at) : model(model), shadow(shadow)
    {
        this->initial.translate(at);
        this->now = this->initial;
    }
    // An empty name means the body has no such link, and any other link type is answered the same
    // way. Names are relative to the resource: "model/lid" under "props/barrel".
    zString GetLinkName(LinkType t) const override { return t == ModelLink ? model : (t == ShadowLink ? shadow : ""); }
    matrix44 GetTransform() const override { return now; }
    matrix44 GetInitialTransform() const override { return initial; }
    zString model, shadow;
    matrix44 initial, now;
};

// A composite that only records: the character bound to it and the number of joint writes, so a
// test can see the calls made on it.
class Composite : public Util::GfxPhysicsComposite
{
public:
    zString GetName() const override { return "barrel"; }
    bool IsRagdoll() const override { return ragdoll; }
    matrix44 GetTransform() const override { return transform; }
    int GetNumBodies() const override { return (int)bodies.size(); }
    // The vector keeps ownership and the caller gets a plain pointer; the index must lie within
    // GetNumBodies().
    Util::GfxPhysicsBody* GetBodyAt(int i) const override { return bodies[i].get(); }
    int GetNumShapes() const override { return 0; }
    bbox3 GetShapeBoundingBox(int) const override { return bbox3(); }
    void BindCharacter(zCharacter2* c) override { bound = c; }
    void WriteJoints() override { writes++; }
    std::vector<std::unique_ptr<Body>> bodies;
    matrix44 transform;
    bool ragdoll = false;
    zCharacter2* bound = 0;
    int writes = 0;
};

// Holds plain pointers to composites it does not own, so a test declares the composites first and
// they outlive it.
class PhysicsEntity : public Util::GfxPhysicsStateEntity
{
public:
    Util::GfxPhysicsComposite* GetComposite() const override { return main; }
    matrix44 GetTransform() const override { return transform; }
    // The index returned is also the index into `states`, so the two vectors must be filled in the
    // same order. An unknown state gives -1.
    int FindStateIndex(const zString& s) const override
    {
        for (size_t i = 0; i < names.size(); i++)
            if (names[i] == s.Get()) return (int)i;
        return -1;
    }
    Util::GfxPhysicsComposite* GetStateComposite(int i) const override { return states[i]; }
    Util::GfxPhysicsComposite* main = 0;
    matrix44 transform;
    std::vector<std::string> names;
    std::vector<Util::GfxPhysicsComposite*> states;
};

// Adds a level and a hand-made barrel model to the character fixture. The nodes are shared by all
// entities of the barrel, so a matrix baked by one builder call is seen by the next one in the
// same test.
class GfxBuilders : public CharEntities
{
protected:
    void SetUp() override
    {
        CharEntities::SetUp();
        this->level = Graphics::Level::Create();
        this->level->SetRootCell(Graphics::BuildQuadTreeCells(bbox3(vector3(0, 0, 0), vector3(100, 100, 100)), 2));
        // The builders take no level as an argument and reach it through this global, so it must
        // be set before any entity is attached.
        Util::GfxLevel::Set(this->level.get());
        // a barrel: segments "lid" (with a shadow) and "hoop", states "intact" and "broken"
        this->Node("/res/gfx/props/barrel");
        this->Node("/res/gfx/props/barrel/model");
        this->Node("/res/gfx/props/barrel/shadow");
        zTransformNode* lid = this->Node("/res/gfx/props/barrel/model/lid");
        zTransformNode* hoop = this->Node("/res/gfx/props/barrel/model/hoop");
        zTransformNode* intact = this->Node("/res/gfx/props/barrel/model/intact");
        zTransformNode* broken = this->Node("/res/gfx/props/barrel/model/broken");
        // Carries neither the hint nor the state attribute, so it must appear neither among the
        // segments nor among the states.
        this->Node("/res/gfx/props/barrel/model/plain");
        this->ks->New("zshapenode", "/res/gfx/props/barrel/model/shape")->Release();
        // Only "lid" has a node under "shadow", so "hoop" has to come out with an empty shadow
        // name.
        this->Node("/res/gfx/props/barrel/shadow/lid");
        lid->AddHints(4);
        hoop->AddHints(4);
        intact->SetAttr("osStateObject", zVariant(1));
        broken->SetAttr("osStateObject", zVariant(1));
        // An offset of its own lets the tests tell a baked matrix from an untouched one: 3 before
        // baking, 2 after a body that starts at y 1.
        lid->SetPosition(vector3(0, 3, 0));
    }
    void TearDown() override
    {
        // Cleared before the level is released, so the global does not keep a pointer to a dead
        // level.
        Util::GfxLevel::Set(0);
        this->level->SetRootCell(0);
        this->level = 0;
        CharEntities::TearDown();
    }
    zTransformNode* Node(const char* path) { return (zTransformNode*)this->ks->New("ztransformnode", path); }
    // The path must name an existing node, since the lookup result is used unchecked.
    const matrix44& NodeMatrix(const char* path)
    {
        return ((zTransformNode*)this->ks->Lookup(path))->GetTransform().getmatrix();
    }
    // Joins the entities as "model|shadow " with a space after each. One without a shadow
    // therefore ends in "| ", as in "props/barrel/model/hoop| ".
    static std::string Names(const Util::GfxEntityArray& a)
    {
        std::string s;
        for (int i = 0; i < a.Size(); i++)
            s += std::string(a[i]->GetResourceName().Get()) + "|" + a[i]->GetShadowResourceName().Get() + " ";
        return s;
    }
    Ptr<Graphics::Level> level;
};
} // namespace

TEST_F(GfxBuilders, SegmentsBecomeEntitiesOfTheirOwn)
{
    matrix44 at;
    at.translate(vector3(4, 0, 4));
    Util::GfxEntityArray segs = Util::SegmentedGfxUtil::CreateGraphicsEntities("props/barrel", at, true);
    EXPECT_EQ("props/barrel/model/lid|props/barrel/shadow/lid props/barrel/model/hoop| ", Names(segs));
    for (int i = 0; i < segs.Size(); i++)
    {
        EXPECT_TRUE(segs[i]->IsActive());
        // Each segment stands at the position passed in. The lid's own height of 3 stays in its
        // node and is not added to the entity.
        EXPECT_TRUE(segs[i]->GetTransform().pos_component().isequal(vector3(4, 0, 4), 0.0f));
        // Attached entities are taken out of the level here, before the fixture drops the cells.
        this->level->RemoveEntity(segs[i].get());
    }
    // no segments: the whole resource, unattached
    Util::GfxEntityArray whole = Util::SegmentedGfxUtil::CreateGraphicsEntities("chars/hero", at, false);
    EXPECT_EQ("chars/hero| ", Names(whole));
    // With the last argument false the entity is not attached to the level and so is not activated
    // either.
    EXPECT_FALSE(whole[0]->IsActive());
}

TEST_F(GfxBuilders, BodiesDriveTheirEntitiesAndBakeTheirNodesOnce)
{
    Composite c;
    c.bodies.emplace_back(new Body("model/lid", "shadow/lid", vector3(0, 1, 0)));
    // A body without links gets no entity. It sits in the middle on purpose: body 2 then drives
    // entity 1, so body and entity indices differ from there on.
    c.bodies.emplace_back(new Body("", "", vector3(0, 0, 0)));
    c.bodies.emplace_back(new Body("model/hoop", "", vector3(2, 0, 0)));
    PhysicsEntity pe;
    pe.main = &c;

    Util::GfxEntityArray e = Util::PhysicsGfxUtil::CreateGraphicsEntities(&pe);
    ASSERT_EQ(2, e.Size());
    EXPECT_EQ(0, c.bodies[0]->GetLinkIndex());
    EXPECT_EQ(-1, c.bodies[1]->GetLinkIndex());
    EXPECT_EQ(1, c.bodies[2]->GetLinkIndex());
    EXPECT_TRUE(Util::PhysicsGfxUtil::SetupGraphicsEntities("props/barrel", &pe, e, false));
    EXPECT_EQ("props/barrel/model/lid|props/barrel/shadow/lid props/barrel/model/hoop| ", Names(e));
    // the lid node (at y 3) gets the inverse of the body's start (y 1) baked in
    EXPECT_FLOAT_EQ(2.0f, this->NodeMatrix("/res/gfx/props/barrel/model/lid").m[3][1]);
    // The shadow node starts at 0, so the same inverse gives 0 - 1 = -1; for the hoop's x it is 0
    // - 2 = -2.
    EXPECT_FLOAT_EQ(-1.0f, this->NodeMatrix("/res/gfx/props/barrel/shadow/lid").m[3][1]);
    EXPECT_FLOAT_EQ(-2.0f, this->NodeMatrix("/res/gfx/props/barrel/model/hoop").m[3][0]);
    // a second barrel finds the nodes baked already
    Util::GfxEntityArray again = Util::PhysicsGfxUtil::CreateGraphicsEntities(&pe);
    Util::PhysicsGfxUtil::SetupGraphicsEntities("props/barrel", &pe, again, true);
    // Baking twice would have given 3 - 1 - 1 = 1.
    EXPECT_FLOAT_EQ(2.0f, this->NodeMatrix("/res/gfx/props/barrel/model/lid").m[3][1]);
    EXPECT_TRUE(again[0]->IsActive());

    // every frame the entities follow their bodies
    c.bodies[2]->now.translate(vector3(0, 0, 5));
    // The third body has moved from (2, 0, 0) to (2, 0, 5) and reaches e[1] through its link
    // index; the lid's body has not moved, so e[0] stays.
    EXPECT_TRUE(Util::PhysicsGfxUtil::UpdateGraphicsEntities(&pe, e));
    EXPECT_TRUE(e[1]->GetTransform().pos_component().isequal(vector3(2, 0, 5), 0.0f));
    EXPECT_TRUE(e[0]->GetTransform().pos_component().isequal(vector3(0, 1, 0), 0.0f));
    for (int i = 0; i < again.Size(); i++)
        this->level->RemoveEntity(again[i].get());

    // without model links: one entity for the whole composite
    Composite plain;
    plain.transform.translate(vector3(7, 0, 0));
    PhysicsEntity pp;
    pp.main = &plain;
    Util::GfxEntityArray one = Util::PhysicsGfxUtil::CreateGraphicsEntities(&pp);
    ASSERT_EQ(1, one.Size());
    // False tells the caller that the entity stands for the composite as a whole and not for
    // single bodies.
    EXPECT_FALSE(Util::PhysicsGfxUtil::SetupGraphicsEntities("props/barrel", &pp, one, false));
    EXPECT_EQ("props/barrel| ", Names(one));
    plain.transform.translate(vector3(0, 1, 0));
    EXPECT_FALSE(Util::PhysicsGfxUtil::UpdateGraphicsEntities(&pp, one));
    // translate() adds to the earlier (7, 0, 0), and the single entity follows the composite's
    // transform.
    EXPECT_TRUE(one[0]->GetTransform().pos_component().isequal(vector3(7, 1, 0), 0.0f));

    // a ragdoll drives a character entity
    Composite doll;
    doll.ragdoll = true;
    PhysicsEntity pd;
    pd.main = &doll;
    pd.transform.translate(vector3(1, 0, 1));
    Util::GfxEntityArray hero = Util::PhysicsGfxUtil::CreateGraphicsEntities(&pd);
    // Checked as a fatal assertion, because the casts below are valid only for a character entity.
    ASSERT_TRUE(hero[0]->IsA(CharEntity::RTTI));
    ((CharEntity*)hero[0].get())->SetAnimationMapping("hero");
    // The mapping was set before this call, since attaching activates the entity.
    EXPECT_TRUE(Util::PhysicsGfxUtil::SetupGraphicsEntities("chars/hero", &pd, hero, true));
    EXPECT_EQ(((CharEntity*)hero[0].get())->GetCharacter(), doll.bound);
    // Needed beside the comparison above, which would also hold if both pointers were null.
    EXPECT_NE(nullptr, doll.bound);
    EXPECT_TRUE(Util::PhysicsGfxUtil::UpdateGraphicsEntities(&pd, hero));
    // One update writes the joints exactly once.
    EXPECT_EQ(1, doll.writes);
    this->level->RemoveEntity(hero[0].get());
}

TEST_F(GfxBuilders, StatesTakeTheirBodiesOrOneEntityEach)
{
    Composite broken;
    broken.bodies.emplace_back(new Body("model/lid", "", vector3(0, 1, 0)));
    broken.bodies.emplace_back(new Body("model/hoop", "", vector3(2, 0, 0)));
    Composite intactPhysics;
    intactPhysics.transform.translate(vector3(0, 0, 9));
    PhysicsEntity pe;
    pe.main = &intactPhysics;
    // "broken" comes first here but second in the model, so mixing up the state index and the node
    // order would show.
    pe.names = { "broken", "intact" };
    pe.states = { &broken, &intactPhysics };

    matrix44 at;
    at.translate(vector3(3, 0, 0));
    Util::Array<zTransformNode*> stateNodes;
    Util::StateGfxUtil::StateEntities states =
        Util::StateGfxUtil::CreateStateGraphicsEntities("props/barrel", &pe, at, &stateNodes);
    // The nodes are reported in the order of the model, where "intact" was created first.
    ASSERT_EQ(2, stateNodes.Size());
    EXPECT_STREQ("intact", stateNodes[0]->GetName());
    ASSERT_EQ(2, states.Size());
    // a state without model links: one entity named after it, with a shadow name since "shadow" exists
    EXPECT_EQ("props/barrel/model/intact|props/barrel/shadow/intact ", Names(states["intact"]));
    // The lid has no shadow name although a shadow node exists for it: with bodies, the names come
    // from their links, and this shadow link is empty.
    EXPECT_EQ("props/barrel/model/lid| props/barrel/model/hoop| ", Names(states["broken"]));
    EXPECT_FLOAT_EQ(2.0f, this->NodeMatrix("/res/gfx/props/barrel/model/lid").m[3][1]);

    broken.bodies[0]->now.translate(vector3(0, 0, 1));
    Util::StateGfxUtil::UpdateStateGraphicsEntities("broken", &pe, states);
    EXPECT_TRUE(states["broken"][0]->GetTransform().pos_component().isequal(vector3(0, 1, 1), 0.0f));
    // only loaded entities follow a state without bodies
    Util::StateGfxUtil::UpdateStateGraphicsEntities("intact", &pe, states);
    // The entity keeps the position given at creation, (3, 0, 0), and does not go to the
    // composite's (0, 0, 9), because it has not been loaded.
    EXPECT_TRUE(states["intact"][0]->GetTransform().pos_component().isequal(vector3(3, 0, 0), 0.0f));

    // no state nodes: "default", from the physics entity or the whole resource
    Util::StateGfxUtil::StateEntities none =
        Util::StateGfxUtil::CreateStateGraphicsEntities("chars/hero", 0, at);
    ASSERT_EQ(1, none.Size());
    // The physics entity is null here, so the single state takes the whole resource.
    EXPECT_EQ("chars/hero| ", Names(none["default"]));
}

}  // namespace charentity_test
