//------------------------------------------------------------------------------
//  The depth-of-field and ambience-bubble bars, driven directly on the
//  post-effects server (an in-memory render path, the kernel's variable
//  server) and, for the bubble, an entity factory that makes the bubble
//  entity with its real property.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <string>
#include "engine/gfx2/zrenderpath2.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/util/zstream.h"
#include "engine/variable/zvariableserver.h"
#include "framework/attr/attributes.h"
#include "framework/db2/valuetable.h"
#include "framework/game/entity.h"
#include "framework/managers/entitymanager.h"
#include "framework/managers/factorymanager.h"
#include "framework/posteffects/posteffectsserver.h"
#include "framework/properties/ambiencebubbleproperty.h"
#include "framework/sequencer/ambiencebubbletrackbar.h"
#include "framework/sequencer/depthoffieldtrackbar.h"
#include "printcapture.h"
#include "support/kernelfixture.h"

// kept to this file: the test files are compiled in batches
namespace posteffectbars_test
{

namespace
{
/// reads a "TrackBar" element into the bar as a sequence file would
bool
Parse(Sequencer::TrackBar* bar, const std::string& attrs, int start = 0, int end = 100)
{
    // Parse problems have to come back as a false result that the caller can assert on, so the
    // stream's fatal errors are switched off before the text is opened.
    zStream s;
    s.SetFatalErrors(false);
    std::string xml = "<TrackBar type=\"x\" name=\"b\" startFrame=\"" + std::to_string(start) + "\" endFrame=\"" +
                      std::to_string(end) + "\">" + attrs + "</TrackBar>";
    if (!s.OpenString(xml.c_str()))
    {
        return false;
    }
    // The order matters: the common attributes are read first, then the bar's own. HasError is
    // asked last, so an error recorded during either step still makes the result false.
    return bar->ParseCommonAttributes(s) && bar->ParseAttributes(s) && !s.HasError();
}

// The counterpart of Parse for a bar that already holds values: ReloadFromXml gets the whole
// element again, and a test can then check what is left of the first reading.
bool
Reload(Sequencer::TrackBar* bar, const std::string& attrs)
{
    zStream s;
    s.SetFatalErrors(false);
    std::string xml = "<TrackBar type=\"x\" name=\"b\" startFrame=\"0\" endFrame=\"100\">" + attrs + "</TrackBar>";
    return s.OpenString(xml.c_str()) && bar->ReloadFromXml(s);
}

// std::to_string writes six decimals, so 0.25 goes out as "0.250000", and anything finer than that
// is lost before the bar reads it.
std::string
Static(const char* name, float v)
{
    return std::string("<Attribute name=\"") + name + "\" value=\"" + std::to_string(v) + "\" isAnimated=\"False\"/>";
}

// A colour is an outer attribute with four unnamed children. Only their position says which
// channel they are, so they are written in the order r, g, b, a. The tests pass channels as 0 to
// 255.
std::string
Color(const char* name, float r, float g, float b, float a)
{
    std::string s = std::string("<Attribute name=\"") + name + "\">";
    for (float v : { r, g, b, a })
    {
        s += "<Attribute value=\"" + std::to_string(v) + "\" isAnimated=\"False\"/>";
    }
    return s + "</Attribute>";
}

/// the bubble template of the stock world, over an attribute table of its own
class BubbleFactory : public Managers::FactoryManager
{
public:
    // Each call makes a fresh one-row table, so two bubbles never share values. The template name
    // is only recorded and does not change what is built.
    Game::Entity* CreateEntityByTemplate(const zString& category, const zString& templ, Game::Entity::EntityPool pool) const override
    {
        this->asked = std::string(category.Get()) + "/" + templ.Get();
        Ptr<Db2::ValueTable> t = Db2::ValueTable::Create();
        t->BeginAddColumns();
        // The columns have to stand between BeginAddColumns and EndAddColumns, and before AddRow,
        // so that the row has a cell for each attribute the tests read back, such as FogNearDist
        // or SkyTexture.
        for (const Attr::AttributeDefinition* d :
             { &Attr::Transform, &Attr::PEDefaultEntity, &Attr::PEShapeType, &Attr::PEFadeTime, &Attr::AmbienceBubbleEnabled,
               &Attr::AmbienceBubblePriority, &Attr::Saturation, &Attr::Balance, &Attr::BloomScale, &Attr::BloomColor,
               &Attr::BrightPassThreshold, &Attr::FogColor, &Attr::FogIntensity, &Attr::FogNearDist, &Attr::FogFarDist,
               &Attr::FogHeight, &Attr::PrimFogColor, &Attr::PrimFogIntensity, &Attr::PrimFogNearDist, &Attr::PrimFogFarDist,
               &Attr::PrimFogHeight, &Attr::FogConeAngle, &Attr::FocusDist, &Attr::FocusLength, &Attr::SkyContrast,
               &Attr::SkyBrightness, &Attr::SkyTexture, &Attr::LightIntensity, &Attr::LightColor, &Attr::LightOppositeColor,
               &Attr::LightAmbient, &Attr::BackLightFactor, &Attr::LightShadowIntensity, &Attr::SkyBloomScale,
               &Attr::SkyBloomFade, &Attr::SkyBrightPassThreshold })
        {
            t->AddColumn(*d);
        }
        t->EndAddColumns();
        const int row = t->AddRow();
        Game::Entity* e = Game::Entity::Create();
        e->SetCategory(category);
        e->SetEntityPool(pool);
        e->SetAttrTable(t);
        e->SetAttrTableRowIndex(row);
        // With the real property attached, the tests can follow a value from the bar through the
        // entity's attributes into the post-effect region.
        e->AttachProperty(Properties::AmbienceBubbleProperty::Create());
        return e;
    }
    // Holds "category/template" of the latest request. It is mutable because the creating method
    // is const.
    mutable std::string asked;
};

class PostEffectBars : public TestSupport::KernelFixture
{
protected:
    void SetUp() override
    {
        TestSupport::KernelFixture::SetUp();
        // Dof() reads through zVariableServer::Instance(), so this server has to exist before any
        // test asks for a variable.
        this->ks->New("zvariableserver", "/sys/servers/variable");
        zRpSection section;
        section.SetName("default");
        // One pass for each combination of interface and depth of field. Only compose_gui starts
        // enabled, which is also the pass the tests expect back once no blur is running.
        for (const char* name : { "compose", "compose_gui", "compose_dof", "compose_gui_dof" })
        {
            zRpPass pass;
            pass.SetName(name);
            pass.SetEnabled(zString(name) == "compose_gui");
            section.AddPass(pass);
        }
        this->renderPath.AddSection(section);
        this->server = PostEffects::PostEffectsServer::Create();
        // The server gets the address of a fixture member. That member outlives it, since TearDown
        // closes and releases the server first.
        this->server->SetRenderPath(&this->renderPath);
        this->server->Open();
    }
    void TearDown() override
    {
        // The server is closed and released while the kernel and its variable server still exist;
        // the base TearDown has to come last.
        this->server->Close();
        this->server = 0;
        TestSupport::KernelFixture::TearDown();
    }
    /// the server's frame, then "DOFDistances" as it was written
    vector4 Dof()
    {
        // Starting or stopping a bar changes the server's state, but the variable is read only
        // after a server frame has had the chance to write it. The result is laid out as focus
        // distance, focus length, filter size, 0.
        this->server->OnFrame();
        zVariableServer* vs = zVariableServer::Instance();
        const float* v = vs->GetVectorVariable(vs->GetVariableHandleByName("DOFDistances"));
        return vector4(v[0], v[1], v[2], v[3]);
    }
    std::string Pass() const
    {
        // No current pass gives an empty string, so a comparison with a pass name fails cleanly
        // instead of reading through null.
        zRpPass* p = this->server->GetCurComposePass();
        return p ? p->GetName().Get() : "";
    }

    zRenderPath2 renderPath;
    Ptr<PostEffects::PostEffectsServer> server;
};
} // namespace

//------------------------------------------------------------------------------
TEST_F(PostEffectBars, ADepthOfFieldBarWithoutAttributes)
{
    Ptr<Sequencer::DepthOfFieldTrackBar> bar = Sequencer::DepthOfFieldTrackBar::Create();
    // With no child attributes the bar falls back on its own defaults, which the frame below shows
    // as distance 0, length 100 and filter size 0.
    ASSERT_TRUE(Parse(bar.get(), ""));
    EXPECT_TRUE(this->Dof().isequal(vector4(0, 100, 10, 0), 0.0f)) << "the server's own values before any bar";
    bar->OnStart();
    // The filter size falls from the server's 10 to the bar's 0, which proves that the bar's
    // values, not the server's, reached the variable.
    bar->OnFrame(5.0f);
    EXPECT_TRUE(this->Dof().isequal(vector4(0, 100, 0, 0), 0.0f));
    EXPECT_EQ("compose_gui_dof", this->Pass());
    // Stopping the last bar writes zeros; it does not bring back the 0, 100, 10 the server held
    // before.
    bar->OnStop();
    EXPECT_TRUE(this->Dof().isequal(vector4(0, 0, 0, 0), 0.0f));
    EXPECT_EQ("compose_gui", this->Pass());
    // The count is shared by all bars of this type, so one left running here would carry over into
    // the next test.
    EXPECT_EQ(0, Sequencer::DepthOfFieldTrackBar::GetNumRunning());
}

TEST_F(PostEffectBars, OverlappingDepthOfFieldBarsKeepTheBlurUntilTheLastStops)
{
    Ptr<Sequencer::DepthOfFieldTrackBar> first = Sequencer::DepthOfFieldTrackBar::Create();
    Ptr<Sequencer::DepthOfFieldTrackBar> second = Sequencer::DepthOfFieldTrackBar::Create();
    // The two bars differ in every value they set, and the first leaves out the focus length, so
    // the result shows which bar wrote it.
    ASSERT_TRUE(Parse(first.get(), Static("focusdistance", 5) + Static("filtersize", 3)));
    ASSERT_TRUE(Parse(second.get(), Static("focusdistance", 9) + Static("focuslength", 40) + Static("filtersize", 2)));
    first->OnStart();
    second->OnStart();
    first->OnFrame(1.0f);
    second->OnFrame(1.0f);
    EXPECT_TRUE(this->Dof().isequal(vector4(9, 40, 2, 0), 0.0f)) << "the bar updated last wins";
    first->OnStop();
    EXPECT_EQ("compose_gui_dof", this->Pass()) << "the other bar still runs";
    // Only the second bar is updated from here on, and its values stay although the first has
    // stopped.
    second->OnFrame(2.0f);
    EXPECT_TRUE(this->Dof().isequal(vector4(9, 40, 2, 0), 0.0f));
    // an aborted bar leaves as a stopped one does
    second->OnAbort();
    EXPECT_EQ("compose_gui", this->Pass());
    EXPECT_TRUE(this->Dof().isequal(vector4(0, 0, 0, 0), 0.0f));
    // a running bar that is discarded does not leave the blur behind
    first->OnStart();
    // Discard is called with no OnStop before it, so it has to take the bar out of the running
    // count by itself. The pass is checked without a server frame, as the switch happens at once.
    first->Discard();
    EXPECT_EQ("compose_gui", this->Pass());
    EXPECT_EQ(0, Sequencer::DepthOfFieldTrackBar::GetNumRunning());
}

//------------------------------------------------------------------------------
class AmbienceBar : public PostEffectBars
{
protected:
    // The bars are never handed the factory. Creating it is enough for OnStart to reach it, so it
    // has to exist before a test starts a bar.
    void SetUp() override
    {
        PostEffectBars::SetUp();
        this->factory = new BubbleFactory;
        this->entities = Managers::EntityManager::Create();
    }
    void TearDown() override
    {
        // A stopped or aborted bar only requests the removal of its bubble. This frame carries
        // such requests out, RemoveAllEntities takes the rest, and only then are the manager, the
        // factory and the post-effects server let go.
        this->entities->OnFrame();
        this->entities->RemoveAllEntities();
        this->entities = 0;
        this->factory = 0;
        PostEffectBars::TearDown();
    }
    Ptr<BubbleFactory> factory;
    Ptr<Managers::EntityManager> entities;
};

TEST_F(AmbienceBar, TheBubbleTakesTheBarsValuesEveryFrame)
{
    Ptr<Sequencer::AmbienceBubbleTrackBar> bar = Sequencer::AmbienceBubbleTrackBar::Create();
    ASSERT_TRUE(Parse(bar.get(), Color("lightColor", 255, 128, 0, 255) + Static("saturation", 0.25f) +
                                     Static("fadeTime", 2) + "<Attribute name=\"skyTexture\" value=\"sky/dusk.tga\"/>" +
                                     "<Attribute name=\"transform\">" + Static("tx", 7) + Static("sx", 30) + "</Attribute>"));
    bar->OnStart();
    EXPECT_EQ("AmbienceBubble/Sphere", this->factory->asked);
    Game::Entity* bubble = bar->GetBubble();
    ASSERT_NE(nullptr, bubble);
    EXPECT_TRUE(bubble->IsActive());
    // The file sets no priority, so 10000 is the bar's own value.
    EXPECT_EQ(10000, bubble->GetInt(Attr::AmbienceBubblePriority));
    EXPECT_TRUE(bubble->GetBool(Attr::AmbienceBubbleEnabled));
    // The texture name is already on the entity after OnStart, before any frame of the bar.
    EXPECT_STREQ("sky/dusk.tga", bubble->GetString(Attr::SkyTexture).Get());

    bar->OnFrame(3.0f);
    // File colours run from 0 to 255 and the attribute from 0 to 1: 255 becomes 1.0 and 128
    // becomes 128 / 255, about 0.50196.
    EXPECT_TRUE(bubble->GetVector4(Attr::LightColor).isequal(vector4(1.0f, 0.50196f, 0.0f, 1.0f), 1e-5f));
    EXPECT_FLOAT_EQ(0.25f, bubble->GetFloat(Attr::Saturation));
    Ptr<Properties::AmbienceBubbleProperty> prop =
        static_cast<Properties::AmbienceBubbleProperty*>(bubble->FindProperty(Properties::AmbienceBubbleProperty::RTTI));
    Managers::WorldServices::PostEffect* region = prop->GetPostEffect();
    ASSERT_NE(nullptr, region);
    EXPECT_FLOAT_EQ(0.25f, region->params.saturation) << "the property passes the values on";
    EXPECT_FLOAT_EQ(2.0f, region->fadeTime);
    EXPECT_EQ(10000, region->priority);
    EXPECT_TRUE(region->GetTransform().pos_component().isequal(vector3(7, 0, 0), 1e-6f));
    // The sphere is centred at x = 7 with an x scale of 30, so the point lies at (30 - 7) / 30,
    // about 0.77 in local units, inside the radius of 1.
    EXPECT_TRUE(region->IsInside(vector3(30, 0, 0)));

    // The bar drops its pointer in OnStop, and this reference keeps the entity alive for the
    // checks that follow.
    Ptr<Game::Entity> keep = bubble;
    bar->OnStop();
    EXPECT_EQ(nullptr, bar->GetBubble());
    EXPECT_FALSE(keep->GetBool(Attr::AmbienceBubbleEnabled));
    // The region is a plain pointer that the property gives up once the entity is removed, so it
    // is read before the manager's next frame.
    EXPECT_FALSE(region->enabled) << "disabled at once";
    this->entities->OnFrame();
    EXPECT_FALSE(keep->IsActive()) << "the entity manager carries the removal out";
    EXPECT_EQ(nullptr, prop->GetPostEffect());
}

TEST_F(AmbienceBar, ASkyTextureNameMustStayInTheDataTree)
{
    // The textures assign lies below export, while user points to a separate directory. That lets
    // the table tell a known assign outside the data tree from one inside it.
    this->fs->SetAssign("export", this->Path("export").c_str());
    this->fs->SetAssign("textures", "export:textures");
    this->fs->SetAssign("user", this->Path("user").c_str());
    struct Case
    {
        const char* name;
        bool taken;
    };
    const Case cases[] = {
        { "sky/dusk.tga", true },         { "textures:sky/night.dds", true }, { "export:textures/a.dds", true },
        { "../sky/dusk.tga", false },     { "sky/../../x.dds", false },       { "/etc/sky.dds", false },
        { "user:sky.dds", false },        { "home:sky.dds", false },          { "nosuch:sky.dds", false },
        { "sky\\dusk.tga", false },       { "c:sky.dds", false },
    };
    for (const Case& c : cases)
    {
        // Each name is tried twice: directly on the check, then through a parsed and started bar,
        // which shows that the bubble really applies the check.
        EXPECT_EQ(c.taken, Properties::AmbienceBubbleProperty::IsSafeSkyTexture(c.name)) << c.name;
        // A new capture for each name keeps the message of an earlier refusal out of this one's
        // text.
        FrameworkTest::PrintCapture print;
        Ptr<Sequencer::AmbienceBubbleTrackBar> bar = Sequencer::AmbienceBubbleTrackBar::Create();
        ASSERT_TRUE(Parse(bar.get(), std::string("<Attribute name=\"skyTexture\" value=\"") + c.name + "\"/>"));
        bar->OnStart();
        Game::Entity* bubble = bar->GetBubble();
        // A refused name costs only the texture; the bubble itself is still made.
        ASSERT_NE(nullptr, bubble);
        EXPECT_STREQ(c.taken ? c.name : "", bubble->GetString(Attr::SkyTexture).Get()) << c.name;
        EXPECT_EQ(!c.taken, std::string::npos != print.Text().find("is refused")) << c.name;
        bar->OnAbort();
    }
}

TEST_F(AmbienceBar, AReloadedBarNoLongerWritesWhatTheEditorRemoved)
{
    Ptr<Sequencer::AmbienceBubbleTrackBar> bar = Sequencer::AmbienceBubbleTrackBar::Create();
    ASSERT_TRUE(Parse(bar.get(), Color("fogColor", 255, 0, 0, 255) + Static("fogNearDist", 3)));
    EXPECT_EQ(1, bar->GetNumColorParams());
    // The new text leaves out fogColor and changes fogNearDist from 3 to 4, so one reload covers
    // both a removed and a changed attribute.
    ASSERT_TRUE(Reload(bar.get(), Static("fogNearDist", 4)));
    EXPECT_EQ(0, bar->GetNumColorParams());
    EXPECT_EQ(1, bar->GetNumFloatParams()) << "read once, not added beside the old value";
    bar->OnStart();
    Game::Entity* bubble = bar->GetBubble();
    ASSERT_NE(nullptr, bubble);
    // A marker value: had the bar kept its old colour, OnFrame would overwrite this with red.
    bubble->SetVector4(Attr::FogColor, vector4(0.1f, 0.2f, 0.3f, 0.4f));
    bar->OnFrame(1.0f);
    EXPECT_TRUE(bubble->GetVector4(Attr::FogColor).isequal(vector4(0.1f, 0.2f, 0.3f, 0.4f), 0.0f));
    EXPECT_FLOAT_EQ(4.0f, bubble->GetFloat(Attr::FogNearDist));
    bar->OnAbort();
    EXPECT_EQ(nullptr, bar->GetBubble());
}

}  // namespace posteffectbars_test
