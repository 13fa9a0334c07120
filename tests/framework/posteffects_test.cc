//------------------------------------------------------------------------------
//  Post effects: regions, the blend step, and the server's choice of the
//  active region, its linear blend on the system time and what it writes
//  (global variables, fog server, global light, sky, compose pass), with
//  the kernel's variable and fog servers, an in-memory render path and
//  recording graphics entities.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/gfx2/zfogserver.h"
#include "engine/gfx2/zrenderpath2.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/variable/zvariableserver.h"
#include "framework/posteffects/posteffectsserver.h"
#include "support/kernelfixture.h"

// kept to this file: the test files are compiled in batches
namespace posteffects_test
{

namespace
{
using PostEffects::ParameterSet;
using PostEffects::PostEffectsEntity;
using PostEffects::PostEffectsServer;
using Shape = Managers::WorldServices::PostEffect;

// The offset is set after scaling, so it is not scaled itself: a box of size 4 placed at x = 10
// has its centre at 10, not 40.
matrix44
Scaled(const vector3& s, const vector3& at = vector3())
{
    matrix44 m;
    m.scale(s);
    m.set_translation(at);
    return m;
}

// The region is not attached to any server, so IsInside can be tested alone. Apart from shape and
// transform it keeps its default values.
Ptr<PostEffectsEntity>
Region(int shape, const matrix44& m)
{
    Ptr<PostEffectsEntity> e = PostEffectsEntity::Create();
    e->shapeType = shape;
    e->SetTransform(m);
    return e;
}

/// a graphics entity of the level that records what the post effects give it
class Recorder : public Managers::WorldServices::GfxEntity
{
public:
    void SetPostEffectLight(const vector4& color, const vector4& ambient, const vector4& back, float backFactor,
                            float shadow) override
    {
        // Only the colour is kept for comparison. The counter tells how often the server wrote the
        // light, whether or not the value changed.
        this->lightColor = color;
        this->lights++;
    }
    void SetSkyParams(zTexture2* a, zTexture2* b, float i0, float i1, float i2) override
    {
        // The list is replaced on each call, so it stays empty until the first one and then holds
        // exactly three values. The textures are ignored.
        this->sky = { i0, i1, i2 };
        this->skyCalls++;
    }
    vector4 lightColor;
    int lights = 0;
    std::vector<float> sky;
    int skyCalls = 0;
};
} // namespace

//------------------------------------------------------------------------------
TEST(PostEffectRegions, TheBordersBelongToTheRegion)
{
    struct Case
    {
        const char* what;
        int shape;
        matrix44 transform;
        vector3 point;
        bool inside;
    };
    // Points are judged in the region's local space, where a sphere has radius 1 and a box reaches
    // 0.5 each way, borders included. For the moved box, (11.9 - 10) / 4 = 0.475 is inside. The
    // flat ellipsoid is scaled by 2 in height, so 1.9 gives 0.95 and is inside, while 2.5 gives
    // 1.25 and is not.
    const Case cases[] = {
        { "sphere, local length 1.0", Shape::Sphere, matrix44(), vector3(0, 1, 0), true },
        { "sphere, just beyond", Shape::Sphere, matrix44(), vector3(0, 1.0001f, 0), false },
        { "big sphere as a sphere", Shape::BigSphere, Scaled(vector3(10000, 10000, 10000)), vector3(9999, 0, 0), true },
        { "box, 0.5", Shape::Box, matrix44(), vector3(0.5f, -0.5f, 0.5f), true },
        { "box, 0.5000001", Shape::Box, matrix44(), vector3(0.5000001f, 0, 0), false },
        { "moved box", Shape::Box, Scaled(vector3(4, 4, 4), vector3(10, 0, 0)), vector3(11.9f, 1.9f, -1.9f), true },
        { "flat ellipsoid, wide", Shape::Sphere, Scaled(vector3(10, 2, 10)), vector3(9.5f, 0, 0), true },
        { "flat ellipsoid, high", Shape::Sphere, Scaled(vector3(10, 2, 10)), vector3(0, 2.5f, 0), false },
        { "flat ellipsoid, 1.9 up", Shape::Sphere, Scaled(vector3(10, 2, 10)), vector3(0, 1.9f, 0), true },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.inside, Region(c.shape, c.transform)->IsInside(c.point)) << c.what;
    }
}

TEST(PostEffectParameters, LerpAtZeroAndOne)
{
    ParameterSet own;
    // Both the own light transform and the target's carry parts that a blend must drop, here scale
    // and translation, so the results show that only rotation passes through.
    own.lightTransform = Scaled(vector3(2, 2, 2), vector3(5, 6, 7));
    own.skyTextureName = "mine.dds";
    ParameterSet target;
    target.saturation = 0.0f;
    target.balance = vector4(0.5f, 0.25f, 1.0f, 1.0f);
    target.fog.farDist = 200.0f;
    target.primFog.color = vector4(1, 0, 0, 1);
    target.fogConeAngle = 1.0f;
    target.skyTextureName = "theirs.dds";
    matrix44 turned;
    turned.rotate_y(1.2f);
    turned.set_translation(vector3(100, 0, 0));

    // Each blend works on a copy, so the second one does not start from the result of the first.
    ParameterSet a = own;
    // At 0 the numbers keep their own values, here the defaults of 1 and 1000, but the light
    // transform is still rebuilt as a pure rotation. The own one has no rotation, which leaves the
    // identity.
    a.Lerp(target, turned, 0.0f);
    EXPECT_FLOAT_EQ(1.0f, a.saturation);
    EXPECT_FLOAT_EQ(1000.0f, a.fog.farDist);
    EXPECT_FLOAT_EQ(0.0f, a.blendProgress);
    EXPECT_TRUE(a.lightTransform.isequal(matrix44(), 1e-6f)) << "translation and scale are dropped";

    ParameterSet b = own;
    // The progress starts between the two ends, so the 1 expected below must have been written by
    // the blend.
    b.blendProgress = 0.3f;
    b.Lerp(target, turned, 1.0f);
    EXPECT_FLOAT_EQ(0.0f, b.saturation);
    EXPECT_TRUE(b.balance.isequal(target.balance, 1e-6f));
    EXPECT_FLOAT_EQ(200.0f, b.fog.farDist);
    EXPECT_TRUE(b.primFog.color.isequal(vector4(1, 0, 0, 1), 1e-6f));
    EXPECT_FLOAT_EQ(1.0f, b.fogConeAngle);
    EXPECT_FLOAT_EQ(1.0f, b.blendProgress);
    matrix44 rotation;
    // The expected matrix is built from the same angle without the translation of 100 that the
    // target was given.
    rotation.rotate_y(1.2f);
    EXPECT_TRUE(b.lightTransform.isequal(rotation, 1e-5f)) << "the orientation of the light source, no translation";
    EXPECT_STREQ("mine.dds", b.skyTextureName.Get()) << "the sky stays";
}

//------------------------------------------------------------------------------
class PostEffectServer : public TestSupport::KernelFixture
{
protected:
    // The server is created but not opened, so a test can still swap the render path first. Each
    // test calls Open() itself.
    void SetUp() override
    {
        TestSupport::KernelFixture::SetUp();
        this->ks->New("zvariableserver", "/sys/servers/variable");
        this->ks->New("zfogserver", "/sys/servers/fog");
        zRpSection section;
        section.SetName("default");
        // Depth and Gui stand around the compose passes as they would in a larger render path;
        // ActivePasses() leaves them out by name.
        for (const char* name : { "Depth", "compose", "compose_gui", "compose_dof", "compose_gui_dof", "Gui" })
        {
            zRpPass pass;
            pass.SetName(name);
            pass.SetEnabled(zString(name) == "compose_gui" || zString(name) == "Depth" || zString(name) == "Gui");
            section.AddPass(pass);
        }
        this->renderPath.AddSection(section);
        this->server = PostEffectsServer::Create();
        this->server->SetRenderPath(&this->renderPath);
        this->sky = new Recorder;
        this->light = new Recorder;
    }
    void TearDown() override
    {
        // Some tests close the server themselves, so it is closed here only if it is still open.
        // That has to happen before the kernel and its servers go.
        if (this->server->IsOpen())
        {
            this->server->Close();
        }
        this->server = 0;
        TestSupport::KernelFixture::TearDown();
    }
    // The sky and light recorders are handed over after opening, and again on each reopening,
    // since every test that reopens the server comes through here.
    void Open()
    {
        this->server->Open();
        Util::Array<Ptr<Managers::WorldServices::GfxEntity>> skies;
        skies.Append(this->sky.get());
        this->server->SetSkyEntities(skies);
        this->server->SetGlobalLightEntity(this->light.get());
    }
    /// one frame at the time
    void At(double t)
    {
        // The time has to be set before the frame, because the frame works out the progress of a
        // blend from it.
        this->server->SetTime(t);
        this->server->OnFrame();
    }
    float Float(const char* name) const
    {
        zVariableServer* vs = zVariableServer::Instance();
        return vs->GetFloatVariable(vs->GetVariableHandleByName(name));
    }
    vector4 Vector(const char* name) const
    {
        zVariableServer* vs = zVariableServer::Instance();
        // The four floats are copied out at once, so the returned vector does not depend on the
        // variable's storage when a later frame rewrites it.
        const float* v = vs->GetVectorVariable(vs->GetVariableHandleByName(name));
        return vector4(v[0], v[1], v[2], v[3]);
    }
    /// the enabled compose passes, by name
    std::string ActivePasses()
    {
        // Names are joined with a space, so two passes enabled together would give a text such as
        // "compose compose_gui" and fail a comparison with a single name.
        std::string s;
        zRpSection& section = this->renderPath.GetSection(0);
        for (int i = 0; i < section.NumPasses(); i++)
        {
            const zString& n = section.GetPass(i).GetName();
            // Seven characters are the length of "compose", so the variants with a suffix match as
            // well.
            if (section.GetPass(i).GetEnabled() && 0 == strncmp(n.Get(), "compose", 7))
            {
                s += (s.empty() ? "" : " ") + std::string(n.Get());
            }
        }
        return s;
    }
    // By default the sphere has a radius of 10 around the origin. Callers set fade time and
    // parameters on the returned region afterwards, which is early enough as long as no frame has
    // run in between.
    Ptr<PostEffectsEntity> Attach(int priority, const matrix44& m = Scaled(vector3(10, 10, 10)), bool isDefault = false)
    {
        Ptr<PostEffectsEntity> e = Region(Shape::Sphere, m);
        e->priority = priority;
        e->isDefault = isDefault;
        this->server->AttachEntity(e.get());
        return e;
    }

    zRenderPath2 renderPath;
    Ptr<PostEffectsServer> server;
    Ptr<Recorder> sky;
    Ptr<Recorder> light;
};

TEST_F(PostEffectServer, OpeningLeavesComposeGuiActiveAndFlagsPickThePass)
{
    this->Open();
    EXPECT_EQ("compose_gui", this->ActivePasses());
    EXPECT_EQ(1, this->server->GetComposeFlags());
    struct Case
    {
        int flags;
        const char* pass;
    };
    // The flags work as bits: 1 picks the interface variant and 2 the depth-of-field one, so 3
    // asks for both and 0 for neither. Ending on 1 also checks the way back to the pass that was
    // active at first.
    for (Case c : { Case{ 3, "compose_gui_dof" }, Case{ 2, "compose_dof" }, Case{ 0, "compose" }, Case{ 1, "compose_gui" } })
    {
        this->server->SetComposeFlags(c.flags);
        EXPECT_EQ(c.pass, this->ActivePasses()) << c.flags;
        ASSERT_NE(nullptr, this->server->GetCurComposePass());
        EXPECT_STREQ(c.pass, this->server->GetCurComposePass()->GetName().Get());
    }
    // Two bits give the values 0 to 3, so 4 is the first value without a pass name.
    EXPECT_EQ(nullptr, PostEffects::ComposePassName(4));
}

TEST_F(PostEffectServer, ARenderPathWithoutTheSectionIsLeftAlone)
{
    // This path has no sections at all. The flags are still remembered, there is just no pass to
    // switch, and a frame has to run without one.
    zRenderPath2 other;
    this->server->SetRenderPath(&other);
    this->server->Open();
    this->server->SetComposeFlags(3);
    EXPECT_EQ(3, this->server->GetComposeFlags());
    EXPECT_EQ(nullptr, this->server->GetCurComposePass());
    this->server->OnFrame();
}

TEST_F(PostEffectServer, SelectionTable)
{
    this->Open();
    // The point lies within the default spheres of radius 10 around the origin, so those regions
    // compete by priority alone.
    this->server->SetPointOfInterest(vector3(1, 0, 0));
    // The default region gets the high priority 100 on purpose: it still loses to every ordinary
    // region that holds the point.
    Ptr<PostEffectsEntity> def = this->Attach(100, Scaled(vector3(10000, 10000, 10000)), true);
    // the default entity alone: it applies although the region test never picks it
    EXPECT_EQ(def.get(), this->server->FindActiveEntity());
    Ptr<PostEffectsEntity> low = this->Attach(-5);
    EXPECT_EQ(low.get(), this->server->FindActiveEntity()) << "priority -5 beats the default";
    // Both regions have priority 3, so the second would win only if an equal priority replaced the
    // earlier choice.
    Ptr<PostEffectsEntity> first = this->Attach(3);
    Ptr<PostEffectsEntity> second = this->Attach(3);
    EXPECT_EQ(first.get(), this->server->FindActiveEntity()) << "equal priorities keep the first attached";
    Ptr<PostEffectsEntity> off = this->Attach(50);
    off->enabled = false;
    EXPECT_EQ(first.get(), this->server->FindActiveEntity()) << "a disabled bubble is ignored";
    // The highest priority of all, but the point is 99 units from the centre of a sphere of radius
    // 1, so the position test rules it out.
    Ptr<PostEffectsEntity> far = this->Attach(60, Scaled(vector3(1, 1, 1), vector3(100, 0, 0)));
    EXPECT_EQ(first.get(), this->server->FindActiveEntity()) << "a bubble elsewhere is ignored";
    // The same region is picked up by the next search without being attached again, so the flag is
    // read on each search.
    off->enabled = true;
    EXPECT_EQ(off.get(), this->server->FindActiveEntity());
    this->server->RemoveEntity(def.get());
    EXPECT_FALSE(def->IsAttached());
    // Closing detaches the remaining regions. The test still holds its own reference to the first,
    // which is why its attached state can be asked afterwards.
    this->server->Close();
    EXPECT_TRUE(this->server->GetEntities().IsEmpty());
    EXPECT_FALSE(first->IsAttached());
}

TEST_F(PostEffectServer, EnteringABubbleBlendsLinearlyOverItsFadeTime)
{
    this->Open();
    // This frame also uses up the exception for the first frame after opening, which applies its
    // region without a fade. Without it the bubble below would not blend.
    this->At(0.0); // the frame after Open: nothing attached, only the depth of field
    EXPECT_TRUE(this->Vector("DOFDistances").isequal(vector4(0, 100, 10, 0), 0.0f));
    EXPECT_EQ(0, this->sky->skyCalls);

    Ptr<PostEffectsEntity> grey = this->Attach(0);
    grey->fadeTime = 10.0f;
    grey->params.saturation = 0.0f;
    grey->params.lightColor = vector4(1, 0, 0, 1);
    grey->params.fog.nearDist = 20.0f;
    // The blend starts at the current time, 0, so its progress in this frame is 0 / 10.
    this->At(0.0);
    EXPECT_TRUE(this->server->IsBlending());
    EXPECT_NEAR(1.0f, this->Float("Saturation"), 1e-6f) << "the starting frame changes nothing";
    // A frame in the middle shows that the blend does not pile up. Saturation is 0.75 here, and
    // blending by half from there would give 0.375 at time 5 instead of 0.5.
    this->At(2.5);
    this->At(5.0);
    EXPECT_NEAR(0.5f, this->Float("Saturation"), 1e-4f);
    // The size is asserted first because the next check reads the third element.
    ASSERT_EQ(3u, this->sky->sky.size());
    EXPECT_NEAR(0.5f, this->sky->sky[2], 1e-4f) << "sky Intensity2";
    // Halfway from the default near distance of 100 to 20 gives 60. The server writes the fog
    // parameters into the fog server's secondary layer, and primFog into the primary one.
    EXPECT_NEAR(60.0f, zFogServer::Instance()->secondaryFog.nearDist, 1e-3f);
    // The light starts white and goes to red, so its green part is at 0.5 halfway through.
    EXPECT_NEAR(0.5f, this->light->lightColor.y, 1e-4f);
    this->At(10.0);
    EXPECT_FALSE(this->server->IsBlending());
    EXPECT_NEAR(0.0f, this->Float("Saturation"), 1e-6f);
    EXPECT_NEAR(0.0f, this->sky->sky[2], 1e-6f) << "the reached set shows its own sky alone";
    EXPECT_FLOAT_EQ(20.0f, zFogServer::Instance()->secondaryFog.nearDist);
    EXPECT_FLOAT_EQ(1.0f, this->Float("PostFogEnabled"));
    // the reached entity is copied every frame, so its owner's changes show at once
    grey->params.saturation = 0.25f;
    this->At(11.0);
    EXPECT_FLOAT_EQ(0.25f, this->Float("Saturation"));
    this->server->Close();
    // Closing switches the fog variable off again, although the bubble was still attached and had
    // been reached.
    EXPECT_FLOAT_EQ(0.0f, this->Float("PostFogEnabled"));
}

TEST_F(PostEffectServer, FadeTimeZeroAppliesAtOnceAndARemovedTargetStopsTheBlend)
{
    this->Open();
    // An empty frame first, so that what follows comes from the fade time of zero and not from the
    // first frame after opening.
    this->At(0.0);
    Ptr<PostEffectsEntity> quick = this->Attach(1);
    quick->fadeTime = 0.0f;
    quick->params.saturation = 0.2f;
    this->At(1.0);
    EXPECT_FALSE(this->server->IsBlending());
    EXPECT_FLOAT_EQ(0.2f, this->Float("Saturation"));

    Ptr<PostEffectsEntity> slow = this->Attach(2);
    slow->fadeTime = 4.0f;
    slow->params.saturation = 1.0f;
    this->At(2.0);
    // The blend began at time 2 from the 0.2 already reached: half of 4 seconds has passed, and
    // 0.2 + 0.8 * 0.5 = 0.6.
    this->At(4.0);
    EXPECT_NEAR(0.6f, this->Float("Saturation"), 1e-4f);
    // Removing the region that is being blended to has to clear the target as well, or the server
    // would go on with a region it no longer owns.
    this->server->RemoveEntity(slow.get());
    EXPECT_FALSE(this->server->IsBlending());
    EXPECT_EQ(nullptr, this->server->GetBlendTarget());
    EXPECT_NEAR(0.6f, this->server->GetCurParams().saturation, 1e-4f) << "the values stay where the blend left them";
    // the next frame blends from there toward the entity that applies now
    quick->fadeTime = 10.0f;
    // The time is the same as in the last frame, so the new blend stands at progress 0 and the
    // value is still 0.6. A fade time of zero would have jumped straight to 0.2.
    this->At(4.0);
    EXPECT_TRUE(this->server->IsBlending());
    EXPECT_EQ(quick.get(), this->server->GetBlendTarget());
    EXPECT_NEAR(0.6f, this->Float("Saturation"), 1e-4f);
}

TEST_F(PostEffectServer, TheFirstFrameAfterOpeningDoesNotFadeAndABoxKeepsTheDefaultLight)
{
    this->Open();
    Ptr<PostEffectsEntity> def = this->Attach(0, Scaled(vector3(10000, 10000, 10000)), true);
    matrix44 turned;
    turned.rotate_x(0.7f);
    // This replaces the large scale with a plain rotation. The region still serves as the default,
    // because a default applies without its shape being tested.
    def->SetTransform(turned);
    // Made through Region() because Attach() builds only spheres, and the point here is how a box
    // differs.
    Ptr<PostEffectsEntity> box = Region(Shape::Box, Scaled(vector3(4, 4, 4)));
    // A long fade time, so a blend started by mistake would leave the saturation near 1 in the
    // first frame.
    box->fadeTime = 30.0f;
    box->params.saturation = 0.0f;
    this->server->AttachEntity(box.get());
    this->At(0.0);
    EXPECT_FALSE(this->server->IsBlending());
    EXPECT_FLOAT_EQ(0.0f, this->Float("Saturation"));
    // The saturation comes from the box and the light orientation from the default region, so one
    // frame mixes values of two regions.
    EXPECT_TRUE(this->server->GetCurParams().lightTransform.isequal(turned, 1e-6f)) << "a box never turns the light";
    // the fog direction comes from the light's third row
    const vector4& dir = zFogServer::Instance()->direction;
    // After a turn of 0.7 about x, the third row of the light has a z of cos 0.7, about 0.76. The
    // expected -1 shows that the fog direction is negated and brought to full length, not copied
    // from the row.
    EXPECT_NEAR(0.0f, dir.x, 1e-6f);
    EXPECT_NEAR(-1.0f, dir.z, 1e-6f);
}

// A developer tool (Display Adjustments) writes the same variables and fog
// fields as the server: its write holds while the look stays, and goes
// when the look changes (owner's change, blend to another bubble, reopening).
TEST_F(PostEffectServer, AToolsWriteHoldsUntilTheLookChanges)
{
    this->Open();
    Ptr<PostEffectsEntity> def = this->Attach(0, Scaled(vector3(10000, 10000, 10000)), true);
    def->params.saturation = 0.5f;
    def->params.primFog.nearDist = 30.0f;
    def->params.fogConeAngle = 0.25f;
    // The first frame writes the whole look, which gives the later checks known starting values.
    this->At(0.0);
    zFogServer* fog = zFogServer::Instance();
    ASSERT_FLOAT_EQ(0.5f, this->Float("Saturation"));
    ASSERT_FLOAT_EQ(30.0f, fog->primaryFog.nearDist);

    zVariableServer* vs = zVariableServer::Instance();
    // Kept as a lambda because the same writes are repeated once the blend is over. It touches
    // variables and fog fields directly, so the server is not told about them.
    auto toolWrites = [&] {
        vs->SetFloatVariable(vs->GetVariableHandleByName("Saturation"), 2.0f);
        const float balance[4] = { 1.0f, 0.0f, 0.0f, 1.0f };
        vs->SetVectorVariable(vs->GetVariableHandleByName("Balance"), balance);
        const float dof[4] = { 5.0f, 6.0f, 7.0f, 0.0f };
        vs->SetVectorVariable(vs->GetVariableHandleByName("DOFDistances"), dof);
        fog->primaryFog.nearDist = 77.0f;
        fog->secondaryFog.color = vector4(0, 1, 0, 0);
        fog->coneAngle = 1.5f;
    };
    toolWrites();
    // Two frames with an unchanged look: the server must compare with what it wrote last, not with
    // what the variables hold now, or it would undo the tool's values.
    this->At(1.0);
    this->At(2.0);
    EXPECT_FLOAT_EQ(2.0f, this->Float("Saturation"));
    EXPECT_TRUE(this->Vector("Balance").isequal(vector4(1, 0, 0, 1), 0.0f));
    EXPECT_TRUE(this->Vector("DOFDistances").isequal(vector4(5, 6, 7, 0), 0.0f));
    EXPECT_FLOAT_EQ(77.0f, fog->primaryFog.nearDist);
    EXPECT_TRUE(fog->secondaryFog.color.isequal(vector4(0, 1, 0, 0), 0.0f));
    EXPECT_FLOAT_EQ(1.5f, fog->coneAngle);
    // One light write for each of the frames at 0, 1 and 2.
    EXPECT_EQ(3, this->light->lights) << "the light is not a tool's value: written every frame";

    // the owner changes one value: that one goes out, the rest holds
    def->params.saturation = 0.75f;
    this->At(3.0);
    EXPECT_FLOAT_EQ(0.75f, this->Float("Saturation"));
    EXPECT_FLOAT_EQ(77.0f, fog->primaryFog.nearDist);
    // so does a new depth of field
    this->server->SetDepthOfField(PostEffects::DepthOfFieldParams{ 1.0f, 2.0f, 3.0f });
    // The three members arrive in the order distance, length, filter size. This also replaces the
    // 5, 6, 7 that the tool had written.
    this->At(4.0);
    EXPECT_TRUE(this->Vector("DOFDistances").isequal(vector4(1, 2, 3, 0), 0.0f));

    // a blend to another bubble writes what it changes, every frame
    Ptr<PostEffectsEntity> bubble = this->Attach(1);
    bubble->fadeTime = 2.0f;
    // The bubble starts as a copy of the default region's values, so only the three set below
    // differ and the balance stays equal on both sides.
    bubble->params = def->params;
    bubble->params.saturation = 0.25f;
    bubble->params.primFog.nearDist = 40.0f;
    bubble->params.fogConeAngle = 0.5f;
    // The blend starts in this frame; with a fade time of 2 the next one is exactly halfway.
    this->At(5.0);
    this->At(6.0);
    EXPECT_NEAR(0.5f, this->Float("Saturation"), 1e-4f);
    // Halfway from 30 to 40. The blend starts from the server's own value; from the tool's 77 it
    // would give 58.5.
    EXPECT_NEAR(35.0f, fog->primaryFog.nearDist, 1e-3f);
    EXPECT_NEAR(0.375f, fog->coneAngle, 1e-5f);
    EXPECT_TRUE(this->Vector("Balance").isequal(vector4(1, 0, 0, 1), 0.0f)) << "equal in both bubbles: the tool's value stays";
    this->At(7.0);
    EXPECT_FALSE(this->server->IsBlending());
    EXPECT_FLOAT_EQ(0.25f, this->Float("Saturation"));
    EXPECT_FLOAT_EQ(40.0f, fog->primaryFog.nearDist);
    // Written again after the target is reached, to show that a finished blend goes back to
    // writing only changes.
    toolWrites();
    this->At(8.0);
    EXPECT_FLOAT_EQ(2.0f, this->Float("Saturation")) << "the reached bubble does not rewrite";

    // a reopened server writes its whole look once
    this->server->Close();
    this->Open();
    // Closing dropped the earlier regions, so this is a new default region with untouched
    // parameters, and the values expected below are the defaults.
    def = this->Attach(0, Scaled(vector3(10000, 10000, 10000)), true);
    this->At(9.0);
    EXPECT_FLOAT_EQ(1.0f, this->Float("Saturation"));
    EXPECT_TRUE(this->Vector("Balance").isequal(vector4(1, 1, 1, 1), 0.0f));
    // The depth of field belongs to the server and not to a region, so the values set before
    // closing are still there after reopening.
    EXPECT_TRUE(this->Vector("DOFDistances").isequal(vector4(1, 2, 3, 0), 0.0f));
    EXPECT_FLOAT_EQ(100.0f, fog->primaryFog.nearDist);
    EXPECT_FLOAT_EQ(0.0f, fog->coneAngle);
}

// A match ends in a dark sepia bubble: closing the server writes the neutral
// look, so the next match's level, before any of its regions applies (or
// with none at all), is not drawn in the last match's colours.
TEST_F(PostEffectServer, ClosingLeavesTheNeutralLookForTheNextMatch)
{
    this->Open();
    Ptr<PostEffectsEntity> sepia = this->Attach(1);
    // The look applies in one frame, so the server closes with the full sepia and not with a blend
    // part of the way.
    sepia->fadeTime = 0.0f;
    sepia->params.saturation = 0.2f;
    sepia->params.balance = vector4(1.0f, 0.8f, 0.5f, 1.0f);
    sepia->params.bloomScale = 0.3f;
    sepia->params.bloomColor = vector4(0.6f, 0.5f, 0.4f, 1.0f);
    this->At(1.0);
    ASSERT_FLOAT_EQ(0.2f, this->Float("Saturation"));
    ASSERT_TRUE(this->Vector("Balance").isequal(vector4(1.0f, 0.8f, 0.5f, 1.0f), 0.0f));
    // The test gives up its reference before closing, leaving the attached region to the server.
    sepia = 0;

    this->server->Close();
    // A default-constructed set serves as the neutral look, so the checks on balance and bloom
    // colour follow the defaults if those change.
    const PostEffects::ParameterSet neutral;
    // Six scalar variables whose neutral value is 1. The test moved only some of them, but closing
    // has to leave all of them at 1.
    const char* const floats[] = { "Saturation", "HdrBloomScale", "HdrBrightPassThreshold", "SkyHdrBloomScale",
                                   "SkyHdrBloomFade", "SkyHdrBrightPassThreshold" };
    for (const char* name : floats)
    {
        EXPECT_FLOAT_EQ(1.0f, this->Float(name)) << name;
    }
    EXPECT_TRUE(this->Vector("Balance").isequal(neutral.balance, 0.0f));
    EXPECT_TRUE(this->Vector("HdrBloomColor").isequal(neutral.bloomColor, 0.0f));
    // The server's own current set is reset too. If only the variables were, a later blend would
    // start from the old sepia.
    EXPECT_FLOAT_EQ(neutral.saturation, this->server->GetCurParams().saturation);

    // the next match: no region holds the point of interest yet
    this->Open();
    // No region is attached after the reopening, so this frame shows that the server does not
    // bring back the previous look by itself.
    this->At(2.0);
    EXPECT_FLOAT_EQ(1.0f, this->Float("Saturation"));
    EXPECT_TRUE(this->Vector("Balance").isequal(neutral.balance, 0.0f));
}

}  // namespace posteffects_test
