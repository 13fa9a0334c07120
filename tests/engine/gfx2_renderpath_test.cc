// The render path: its XML file, passes, phases and sequences on the GL device.
#include <gtest/gtest.h>
#include "engine/gfx2/zd3d9server.h"
#include "engine/gfx2/zd3d9shader.h"
#include "engine/gfx2/zrenderpath2.h"
#include "engine/util/z2tixmldocument.h"
#include "engine/variable/zvariableserver.h"
#include "support/devicefixture.h"
#include "support/gltexture.h"
#include <cstdlib>
#include <array>
#include <functional>

// kept to this file: the test files are compiled in batches
namespace gfx2_renderpath_test
{

namespace
{
//------------------------------------------------------------------------------
// attribute readers, on elements parsed from text

TiXmlElement*
Element(Z2TiXmlDocument& doc, const char* xml)
{
    // The element returned belongs to doc, so doc must outlive each use of it.
    EXPECT_TRUE(doc.ParseText(xml, strlen(xml)));
    return doc.RootElement();
}

TEST(RenderPathAttributes, BoolWordsNumbersAndFourFloats)
{
    Z2TiXmlDocument doc;
    // The attributes cover the spellings met in files: words in several cases, numbers, text that
    // is no number, an empty value, extra spaces and five numbers where four are wanted.
    TiXmlElement* e = Element(doc, "<Pass a='true' b='True' c='on' d='On' e='yes' f='Yes' g='TRUE' h='1' i='no' "
                                   "j='' k='  1   2 3  4 ' l='1.5' m='abc' n='7' o='x7' p='0.25 0.5 0.75 1 9'/>");
    for (const char* n : { "a", "b", "c", "d", "e", "f" })
        EXPECT_TRUE(zRpXmlParser::GetBoolAttr(e, n, false)) << n;
    // A value that is present but not one of the accepted words is false even when the default is
    // true. That includes "TRUE" and "1".
    for (const char* n : { "g", "h", "i" })
        EXPECT_FALSE(zRpXmlParser::GetBoolAttr(e, n, true)) << n;
    // missing or empty: the default
    EXPECT_TRUE(zRpXmlParser::GetBoolAttr(e, "j", true));
    EXPECT_TRUE(zRpXmlParser::GetBoolAttr(e, "missing", true));
    EXPECT_FALSE(zRpXmlParser::HasAttr(e, "missing"));
    // HasAttr tells only whether the attribute is there: the empty j counts, although the getters
    // fall back to the default for it.
    EXPECT_TRUE(zRpXmlParser::HasAttr(e, "j"));

    vector4 v = zRpXmlParser::GetVector4Attr(e, "k", vector4());
    EXPECT_EQ(vector4(1, 2, 3, 4), v);
    // Numbers after the fourth are ignored, so the trailing 9 has no effect.
    EXPECT_EQ(vector4(0.25f, 0.5f, 0.75f, 1.0f), zRpXmlParser::GetVector4Attr(e, "p", vector4()));
    EXPECT_EQ(vector4(0, 0, 0, 1), zRpXmlParser::GetVector4Attr(e, "j", vector4(0, 0, 0, 1)));
    EXPECT_EQ(vector4(5, 6, 7, 8), zRpXmlParser::GetVector4Attr(e, "missing", vector4(5, 6, 7, 8)));

    EXPECT_FLOAT_EQ(1.5f, zRpXmlParser::GetFloatAttr(e, "l", 1.0f));
    // Text that does not start with a number gives the default, not 0; the same holds for the int
    // reader with "x7" below.
    EXPECT_FLOAT_EQ(1.0f, zRpXmlParser::GetFloatAttr(e, "m", 1.0f));
    EXPECT_FLOAT_EQ(3.0f, zRpXmlParser::GetFloatAttr(e, "missing", 3.0f));
    EXPECT_EQ(7, zRpXmlParser::GetIntAttr(e, "n", 0));
    EXPECT_EQ(-2, zRpXmlParser::GetIntAttr(e, "o", -2));
    EXPECT_EQ(-3, zRpXmlParser::GetIntAttr(e, "missing", -3));
}

TEST(RenderPathAttributes, RefusedValues)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Z2TiXmlDocument doc;
    TiXmlElement* e = Element(doc, "<Pass clearColor='0.25 0.5 0.75'/>");
    // Too few numbers end the process instead of falling back to the default as an empty value
    // does. The message names attribute, element and text.
    EXPECT_DEATH(zRpXmlParser::GetVector4Attr(e, "clearColor", vector4()),
                 "attribute 'clearColor' of element 'Pass' needs four numbers, not '0.25 0.5 0.75'");
    // The expected text is a regular expression, so the parentheses of the message need escaping.
    EXPECT_DEATH(zRpPhase::StringToSortingOrder("frontToBack"),
                 "zRpPhase::StringToSortingOrder\\(\\): invalid string 'frontToBack'!");
    EXPECT_DEATH(zRpPhase::StringToLightMode("On"), "zRpPhase::StringToLightMode\\(\\): invalid string 'On'!");
    EXPECT_DEATH(zRpPass::StringToShadowTechnique("None"),
                 "zRpPass::StringToShadowTechnique: Invalid string 'None'!");
    // A null pointer is what a missing attribute yields, and it gets a message of its own instead
    // of "invalid string".
    EXPECT_DEATH(zRpPhase::StringToSortingOrder(0), "needs the attribute 'sort'");
    EXPECT_EQ(zRpPhase::BackToFront, zRpPhase::StringToSortingOrder("BackToFront"));
    EXPECT_EQ(zRpPhase::Shader, zRpPhase::StringToLightMode("Shader"));
    EXPECT_EQ(zRpPass::MultiLight, zRpPass::StringToShadowTechnique("MultiLight"));
}

TEST(RenderPathAttributes, QuadCoversTheTargetWithAHalfPixelOffset)
{
    // Four corners of five floats each, x y z u v, so corner n starts at v[5 * n].
    float v[20];
    zRpPass::ComputeQuadVertices(1024, 768, v);
    // The offset is 0.5 divided by the width: 0.5 / 1024 = 0.00048828125.
    float hx = 0.00048828125f;
    float hy = 0.5f * (float)(1.0 / 768.0);
    // The quad is shifted, not scaled: both x values move left by hx and both y values up by hy.
    // The last corner starts at v[15].
    EXPECT_FLOAT_EQ(-1.0f - hx, v[0]);
    EXPECT_FLOAT_EQ(1.0f + hy, v[1]);
    EXPECT_FLOAT_EQ(1.0f - hx, v[15]);
    EXPECT_FLOAT_EQ(-1.0f + hy, v[16]);
    // u, v of the corners: 0 0, 0 1, 1 0, 1 1
    EXPECT_EQ((std::vector<float>{ 0, 0, 0, 1, 1, 0, 1, 1 }),
              (std::vector<float>{ v[3], v[4], v[8], v[9], v[13], v[14], v[18], v[19] }));
}

//------------------------------------------------------------------------------
// whole render paths on the device

using TestSupport::RGB;

// Many values are odd and read as something other than they seem to say: stats="TRUE" and
// drawQuad="1" are false, clearDepth="abc" falls back to 1, and Count="x" becomes 0. Correcting
// them would break the checks in the next two tests.
const char* const Sample = R"(<?xml version="1.0"?>
<RenderPath name="sample" shaderPath="home:data/shaders">
  <Shaders>
    <Shader name="passes" file="shaders:passes.fx"/>
    <Shader name="static" file="shaders:static.fx"/>
    <Shader name="broken"/>
    <Shader name="alpha" file="shaders:alpha.fx"/>
  </Shaders>
  <RenderTarget name="Half" format="A8R8G8B8" relSize="0.5" width="256"/>
  <RenderTarget name="Abs" format="X8R8G8B8" width="16" height="8" msaa="Yes"/>
  <Float name="Fog" value="2.5"/>
  <Int name="Count" value="x"/>
  <Float4 name="Tint" value="1 0 0 1"/>
  <Section name="default" mainRenderTarget="Half">
    <Pass name="a" shader="passes" technique="Depth" clearColor="" clearDepth="abc" stats="TRUE" enabled="Yes" drawQuad="1">
      <Float4 name="Color0" value="0 1 0 1" variable="Tint"/>
      <Float name="Time" variable="Fog" shared="on"/>
      <Int name="CullMode" value="3"/>
      <Phase name="lit" shader="passes" sort="BackToFront" lightMode="Shader" technique="Lights">
        <Float name="Time" value="1"/>
        <Sequence shader="static" technique="Default" shaderUpdates="false" firstLightAlpha="yes" mvpOnly="On"/>
        <Sequence shader="static">
          <Float4 name="MatAmbient" variable="Tint"/>
        </Sequence>
        <Sequence shader="passes"/>
      </Phase>
    </Pass>
    <Pass name="b" clearStencil="5" enabled="off"/>
    <Pass name="c" drawShadows="MultiLight" occlusionQuery="true" shadowEnabledCondition="true" renderTarget="Abs"/>
  </Section>
  <Section name="default"/>
  <Section name="offscreen"/>
  <Float name="Late" value="7"/>
</RenderPath>
)";

// Fixture that adds a variable server to the device and owns one render path. A test calls Open,
// which leaves the path ready with its XML document already closed.
class RenderPath : public TestSupport::DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        // The variable server has to exist before a path is opened, because reading the file
        // stores its Float, Int and Float4 elements there.
        if (this->ks)
            this->ks->New("zvariableserver", "/sys/servers/variable");
    }
    void TearDown() override
    {
        // The path goes before the device it was opened on. A test that never called Open deletes
        // a null pointer, which does nothing.
        delete this->rp;
        DeviceFixture::TearDown();
    }
    // opens a render path the way the scene server does
    void Open(const std::string& file)
    {
        // The order matters. OpenXml supplies the shader path, which the shaders assign needs; the
        // assign and the display must both be there when Open creates shaders and targets;
        // CloseXml comes last, because Open still reads the document. A failed ASSERT leaves only
        // this helper, not the calling test.
        this->rp = new zRenderPath2;
        this->rp->SetFilename(file.c_str());
        ASSERT_TRUE(this->rp->OpenXml());
        this->fs->SetAssign("shaders", this->rp->GetShaderPath());
        ASSERT_TRUE(this->gfx->OpenDisplay());
        ASSERT_TRUE(this->rp->Open());
        this->rp->CloseXml();
    }
    const zVariable* Global(const char* name)
    {
        // Variables are stored under handles, so the name is first turned into one. Callers test
        // the pointer before they use it.
        zVariableServer* vs = zVariableServer::Instance();
        return vs->GetGlobalVariableContext().GetVariable(vs->FindHandleByName(name));
    }
    zRenderPath2* rp = 0;
};

TEST_F(RenderPath, ReadsTheFileAsWritten)
{
    this->Write("sample.xml", Sample);
    this->Open("tst:sample.xml");
    zRenderPath2& rp = *this->rp;
    EXPECT_EQ("sample", std::string(rp.GetName().Get()));
    EXPECT_TRUE(rp.IsOpen());

    // the shader list ends at the entry without a file
    ASSERT_EQ(2, rp.NumShaders());
    // The bucket index equals the shader's place in the list, and the sequences further down are
    // checked against it.
    EXPECT_EQ(1, rp.GetShader(1).GetBucketIndex());
    EXPECT_EQ(-1, rp.FindShaderIndex("alpha"));
    // A variant's file name is the plain one with a suffix before the extension: static.fx becomes
    // static_pointshadow.fx.
    EXPECT_EQ("shaders:static_pointshadow.fx", std::string(rp.GetShader(1).GetVariantFilename(zRpShader::PointShadow).Get()));
    // The Debug variant does not follow that scheme here: the shader ends up with debug.fx, not a
    // file named after static.
    EXPECT_EQ("shaders:debug.fx", std::string(rp.GetShader(1).GetShader(zRpShader::Debug)->GetFilename().Get()));
    // The effect path carries the shader profile after the variant's suffix, so one variant can
    // have a different effect per feature set.
    EXPECT_EQ("shaders:static_dir_vs_3_0_ps_3_0",
              std::string(((zD3D9Shader*)rp.GetShader(1).GetShader(zRpShader::Directional))->GetEffectPath().Get()));

    // render targets: a width without a height is relative; msaa by word
    ASSERT_EQ(2, rp.NumRenderTargets());
    // Half the display's 64 pixels is 32; the width of 256 in the file has no effect.
    EXPECT_EQ(32, rp.GetRenderTarget(0).GetTexture()->GetWidth());
    EXPECT_EQ(32, rp.GetRenderTarget(0).GetTexture()->GetHeight());
    EXPECT_EQ(zTexture2::A8R8G8B8, rp.GetRenderTarget(0).GetFormat());
    EXPECT_EQ(16, rp.GetRenderTarget(1).GetTexture()->GetWidth());
    EXPECT_EQ(8, rp.GetRenderTarget(1).GetTexture()->GetHeight());
    EXPECT_TRUE(rp.GetRenderTarget(1).GetMsaa());

    // global variables, also those after the sections
    ASSERT_TRUE(this->Global("Fog"));
    EXPECT_FLOAT_EQ(2.5f, this->Global("Fog")->GetFloat());
    EXPECT_EQ(0, this->Global("Count")->GetInt());
    EXPECT_EQ(zVariable::Vector4, this->Global("Tint")->GetType());
    EXPECT_FLOAT_EQ(7.0f, this->Global("Late")->GetFloat());
    // Fog, Count, Tint and Late make four. Float elements inside passes and phases are shader
    // parameters and do not count here.
    EXPECT_EQ(4u, rp.GetVariableHandles().size());

    // sections: two of the same name resolve to the first
    EXPECT_EQ(3, rp.NumSections());
    EXPECT_EQ(0, rp.FindSectionIndex("default"));
    EXPECT_EQ(nullptr, rp.FindSection("nothing"));
    zRpSection& s = *rp.FindSection("default");
    EXPECT_EQ("Half", std::string(s.GetMainRenderTarget().Get()));
    ASSERT_EQ(3, s.NumPasses());
    EXPECT_EQ(2, s.FindPassIndex("c"));

    // clear flags by presence, whatever the values
    zRpPass& a = s.GetPass(0);
    // An empty clearColor and an unreadable clearDepth still set their flags. The values cleared
    // with are then the defaults, black with alpha 1 and depth 1.
    EXPECT_EQ(zRpPass::Color | zRpPass::Depth, a.GetClearFlags());
    EXPECT_EQ(vector4(0, 0, 0, 1), a.GetClearColor());
    EXPECT_FLOAT_EQ(1.0f, a.GetClearDepth());
    EXPECT_FALSE(a.GetStatsEnabled());
    EXPECT_TRUE(a.GetEnabled());
    EXPECT_FALSE(a.GetDrawFullscreenQuad());
    EXPECT_EQ(0, a.GetRpShaderIndex());
    // a value wins over a variable; shared states go to the shared block
    EXPECT_EQ(vector4(0, 1, 0, 1), a.GetShaderParams().GetArg(zShaderState::Color0).GetVector4());
    EXPECT_EQ(3, a.GetShaderParams().GetArg(zShaderState::CullMode).GetInt());
    // The attribute shared="on" moves Time into the shared block, and it must be missing from the
    // pass's own parameters.
    EXPECT_TRUE(a.GetSharedShaderParams().IsParameterValid(zShaderState::Time));
    EXPECT_FALSE(a.GetShaderParams().IsParameterValid(zShaderState::Time));
    zRpPass& b = s.GetPass(1);
    EXPECT_EQ(zRpPass::Stencil, b.GetClearFlags());
    EXPECT_EQ(5, b.GetClearStencil());
    EXPECT_FALSE(b.GetEnabled());
    // A pass without a shader has index -1, so the index needs a check before it is used to look
    // up a shader.
    EXPECT_EQ(-1, b.GetRpShaderIndex());
    zRpPass& c = s.GetPass(2);
    EXPECT_EQ(zRpPass::MultiLight, c.GetShadowTechnique());
    EXPECT_TRUE(c.GetOcclusionQuery());
    EXPECT_TRUE(c.GetShadowEnabledCondition());
    EXPECT_EQ(0, c.GetClearFlags());

    // a phase counts only its sequences
    ASSERT_EQ(1, a.GetNumPhases());
    zRpPhase& ph = a.GetPhase(0);
    EXPECT_EQ(zRpPhase::BackToFront, ph.GetSortingOrder());
    EXPECT_EQ(zRpPhase::Shader, ph.GetLightMode());
    ASSERT_EQ(3, ph.GetNumSequences());
    zRpSequence& q0 = ph.GetSequence(0);
    EXPECT_FALSE(q0.GetShaderUpdatesEnabled());
    EXPECT_TRUE(q0.GetFirstLightAlphaEnabled());
    EXPECT_TRUE(q0.GetMvpOnly());
    EXPECT_EQ(1, q0.GetShaderBucketIndex());
    // Shader updates are on unless the file turns them off, as the first sequence does.
    EXPECT_TRUE(ph.GetSequence(1).GetShaderUpdatesEnabled());
    EXPECT_EQ(0, ph.GetSequence(2).GetShaderBucketIndex());
}

TEST_F(RenderPath, PassesPhasesAndSequencesDrive)
{
    this->Write("sample.xml", Sample);
    this->Open("tst:sample.xml");
    zRpSection& s = this->rp->GetSection(0);
    zRpPass& a = s.GetPass(0);
    ASSERT_TRUE(this->Begin());
    // Each Begin returns the number of children to walk: 3 passes here, then 1 phase, then 3
    // sequences, and for a sequence the number of effect passes.
    EXPECT_EQ(3, s.Begin());
    EXPECT_EQ(1, a.Begin());
    EXPECT_EQ(a.GetShader(), this->gfx->GetShader());
    // The pass has stats="TRUE", which reads as false, so counting is switched off while the pass
    // runs.
    EXPECT_FALSE(this->gfx->GetHint(zGfxServer2::CountStats));
    // the shared binding took the variable's value
    zD3D9Shader* shared = (zD3D9Shader*)this->gfx->GetSharedShader();
    EXPECT_FLOAT_EQ(2.5f, shared->GetCachedParams().GetArg(zShaderState::Time).GetFloat());

    zRpPhase& ph = a.GetPhase(0);
    EXPECT_EQ(3, ph.Begin());
    zRpSequence& q0 = ph.GetSequence(0);
    // The variant is chosen at Begin, so GetShader gives the right shader only after it: Point
    // selects static_point.fx.
    EXPECT_EQ(1, q0.Begin(zRpShader::Point));
    EXPECT_TRUE(this->gfx->GetHint(zGfxServer2::MvpOnly));
    EXPECT_STREQ("shaders:static_point.fx", q0.GetShader()->GetFilename().Get());
    q0.BeginPass(0);
    q0.EndPass();
    q0.End();
    // End has to take back the hint that Begin set, or the following sequences would run with it
    // as well.
    EXPECT_FALSE(this->gfx->GetHint(zGfxServer2::MvpOnly));

    // shader updates: the bound variable's current value reaches the shader
    float red[4] = { 0.5f, 0.25f, 0.125f, 1.0f };
    zVariableServer* vs = zVariableServer::Instance();
    // The variable changes after the file was read. The next sequence to begin must pick up the
    // new value, not the 1 0 0 1 from the file.
    vs->GetGlobalVariableContext().SetVariable(zVariable(vs->FindHandleByName("Tint"), red, true));
    zRpSequence& q1 = ph.GetSequence(1);
    EXPECT_EQ(1, q1.Begin(zRpShader::DirectionalShadow));
    zD3D9Shader* lit = (zD3D9Shader*)q1.GetShader();
    EXPECT_EQ(vector4(0.5f, 0.25f, 0.125f, 1.0f), lit->GetCachedParams().GetArg(zShaderState::MatAmbient).GetVector4());
    q1.End();
    // Calls close from the inside out: the sequence, then its phase, then the pass. Once the pass
    // has ended, no render target may stay bound.
    ph.End();
    a.End();
    EXPECT_EQ(nullptr, this->gfx->GetRenderTarget());

    // a render target handed in from outside replaces the named one
    zRpPass& c = s.GetPass(2);
    zTexture2* outside = this->gfx->NewRenderTarget("outside", 8, 8, zTexture2::A8R8G8B8,
                                                    zTexture2::RenderTargetColor, false);
    // The replacement goes by name: pass c was written with renderTarget="Abs", so it is the one
    // that changes.
    s.SetRenderTarget("Abs", outside);
    EXPECT_EQ(outside, c.GetRenderTarget());
    s.ClearRenderTargets();
    // Clearing leaves the pass with no target at all; the path's own Abs target does not come back
    // by itself.
    EXPECT_EQ(nullptr, c.GetRenderTarget());
    // Released only after the section has dropped its pointer, so that no pass is left with a
    // target that no longer exists.
    outside->Release();
    s.End();
    this->End();
}

TEST_F(RenderPath, MinimalPathClearsAndDrawsItsQuad)
{
    this->Write("minimal.xml", R"(<RenderPath name="minimal" shaderPath="home:data/shaders">
  <Shaders><Shader name="passes" file="shaders:passes.fx"/></Shaders>
  <Section name="default">
    <Pass name="clear" clearColor="0.25 0.5 0.75 1" clearDepth="1"/>
  </Section>
  <Section name="quad">
    <Pass name="clear" clearColor="0 0 0 1"/>
    <Pass name="overlay" shader="passes" technique="Overlay" drawQuad="true">
      <Float4 name="Color0" value="1 1 1 0.5"/>
    </Pass>
  </Section>
</RenderPath>)");
    this->Open("tst:minimal.xml");
    ASSERT_TRUE(this->Begin());
    zRpSection* s = this->rp->FindSection("default");
    int n = s->Begin();
    for (int i = 0; i < n; i++)
    {
        // Zero phases does not mean zero work: the pass clears its target all the same, which the
        // pixels below show.
        EXPECT_EQ(0, s->GetPass(i).Begin());
        s->GetPass(i).End();
    }
    s->End();
    // The colour is cut down, not rounded up: 0.25 * 255 = 63.75 gives 63, 0.5 * 255 = 127.5 gives
    // 127, and 0.75 * 255 = 191.25 gives 191.
    EXPECT_EQ((RGB{ 63, 127, 191 }), this->Pixel(0, 0));
    EXPECT_EQ((RGB{ 63, 127, 191 }), this->Pixel(63, 63));

    // the quad covers every pixel: white at half alpha over black
    s = this->rp->FindSection("quad");
    n = s->Begin();
    for (int i = 0; i < n; i++)
    {
        // The pass draws its quad between Begin and End by itself; the test has no phase to walk.
        s->GetPass(i).Begin();
        s->GetPass(i).End();
    }
    s->End();
    // The four corner pixels are the first to stay uncovered if the quad's small offset pointed
    // the wrong way.
    for (auto xy : { std::make_pair(0, 0), std::make_pair(63, 0), std::make_pair(0, 63), std::make_pair(63, 63) })
    {
        RGB p = this->Pixel(xy.first, xy.second);
        // Half of 255 is 127.5, which may come out as 127 or 128, hence the tolerance of 1.
        EXPECT_NEAR(127, p[0], 1) << xy.first << "," << xy.second;
        EXPECT_EQ(p[0], p[2]);
    }
    this->End();
}

TEST_F(RenderPath, MissingOrRootlessFilesDoNotOpen)
{
    zRenderPath2 missing;
    missing.SetFilename("tst:nothing.xml");
    EXPECT_FALSE(missing.OpenXml());
    // This is well-formed XML that even has both attributes a path needs, but its root element has
    // another name.
    this->Write("other.xml", "<Other name='x' shaderPath='y'/>");
    zRenderPath2 other;
    other.SetFilename("tst:other.xml");
    EXPECT_FALSE(other.OpenXml());
    // The tag is never closed, so parsing itself fails. OpenXml reports all three cases by
    // returning false and does not end the process.
    this->Write("broken.xml", "<RenderPath name='x'");
    zRenderPath2 broken;
    broken.SetFilename("tst:broken.xml");
    EXPECT_FALSE(broken.OpenXml());
}

// a shader file name longer than a resource name is taken like any other:
// the resource keeps the name's end, and a file that is not there falls
// back as a missing one does
TEST_F(RenderPath, OverlongShaderFileNameIsTakenLikeAnyOther)
{
    // The name has 8 + 150 + 3 = 161 characters.
    const std::string name = "shaders:" + std::string(150, 'a') + ".fx";
    this->Write("long.xml", "<RenderPath name='long' shaderPath='home:data/shaders'><Shaders><Shader name='s' file='" +
                                name + "'/></Shaders></RenderPath>");
    this->Open("tst:long.xml");
    // A fatal failure inside the Open helper returns only from the helper, so the test has to ask
    // for it before it goes on.
    ASSERT_FALSE(this->HasFatalFailure());
    EXPECT_EQ(0, this->rp->FindShaderIndex("s"));
}

// data errors stop the reader before it needs the device
class RenderPathFile : public TestSupport::ScriptFixture
{
protected:
    void SetUp() override
    {
        ScriptFixture::SetUp();
        // Variable elements need this server even though no graphics server is created here.
        this->ks->New("zvariableserver", "/sys/servers/variable");
    }
};

TEST_F(RenderPathFile, BrokenFilesStopWithTheirMessage)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case
    {
        const char* body;
        const char* message;
    };
    // Each body is placed inside a valid RenderPath root, so the fault under test is the only one.
    // The messages are regular expressions.
    const Case cases[] = {
        { "<Section><Pass shader='nope'/></Section>",
          "zRpPass::Validate\\(\\): couldn't find shader alias 'nope' in render path xml file!" },
        { "<Section><Pass><Phase shader='nope' sort='None' lightMode='Off'/></Pass></Section>",
          "zRpPhase::Validate\\(\\): couldn't find shader alias 'nope' in render path xml file!" },
        { "<Section><Pass><Float name='fogcolor' value='1'/></Pass></Section>", "'fogcolor' .* is not a shader parameter" },
        { "<Section><Pass clearColor='1 2'/></Section>", "needs four numbers" },
        { "<RenderTarget name='x' format='RGBA'/>", "zTexture2::StringToFormat\\(\\): invalid string 'RGBA'" },
        { "<RenderTarget name='x'/>", "element 'RenderTarget' .* needs the attribute 'format'" },
        { "<Section><Pass><Phase shader='passes' sort='None'/></Pass></Section>", "needs the attribute 'lightMode'" },
        { "<Int value='3'/>", "element 'Int' .* needs the attribute 'name'" },
    };
    for (const Case& c : cases)
    {
        this->Write("bad.xml", std::string("<RenderPath name='bad' shaderPath='home:data/shaders'>") + c.body +
                                   "</RenderPath>");
        zRenderPath2 rp;
        rp.SetFilename("tst:bad.xml");
        // The document itself parses, so OpenXml must succeed; the errors come up only when Open
        // builds objects from the elements.
        ASSERT_TRUE(rp.OpenXml());
        EXPECT_DEATH(rp.Open(), c.message) << c.body;
    }
    this->Write("noname.xml", "<RenderPath shaderPath='home:data/shaders'/>");
    zRenderPath2 rp;
    rp.SetFilename("tst:noname.xml");
    // A missing name is noticed earlier than the errors above, in OpenXml, and it ends the process
    // instead of returning false.
    EXPECT_DEATH(rp.OpenXml(), "needs a name and a shaderPath");
}

// the stock render path, walked as the scene server walks a section
void
WalkSection(zRpSection& s, const std::function<void(zRpPhase&)>& phase)
{
    // Begin and End of the section enclose the whole walk. The callback gets each phase before it
    // has begun, so it must call the phase's Begin and End itself.
    int n = s.Begin();
    for (int i = 0; i < n; i++)
    {
        zRpPass& p = s.GetPass(i);
        // Disabled passes, shadow passes and occlusion passes are left out entirely. They are
        // skipped before Begin, so they need no End.
        if (!p.GetEnabled() || zRpPass::NoShadows != p.GetShadowTechnique() || p.GetOcclusionQuery())
            continue;
        int phases = p.Begin();
        for (int k = 0; k < phases; k++)
            phase(p.GetPhase(k));
        p.End();
    }
    s.End();
}

// the variant's effect came from its own file, not from the fallback
bool
LoadedOwnFile(zRpShader& rs, int variant)
{
    zString stem = rs.GetVariantFilename(variant);
    // For shaders:static_point.fx the path must start with shaders:static_point_vs_. Including
    // "_vs_" in the comparison matters: with the stem alone, shaders:static would also match the
    // path of static_point. The 4 added to the length is for those four characters.
    stem.Set(stem.Get(), stem.Length() - 3);  // without ".fx"
    zString path = ((zD3D9Shader*)rs.GetShader(variant))->GetEffectPath();
    return 0 == strncmp(path.Get(), (stem + "_vs_").Get(), stem.Length() + 4);
}

TEST_F(RenderPath, StockPathOnTheLowProfile)
{
    // Set before Open, since the effects are loaded there and the feature set decides which
    // profile they are loaded for.
    this->gfx->SetFeatureSetOverride(zGfxServer2::DX9LOW);
    this->Open("renderpath:dx9hdr_renderpath.xml");
    ASSERT_EQ(11, this->rp->NumShaders());
    for (int i = 0; i < this->rp->NumShaders(); i++)
    {
        for (int v = 0; v < zRpShader::NumVariants; v++)
        {
            zD3D9Shader* s = (zD3D9Shader*)this->rp->GetShader(i).GetShader(v);
            EXPECT_NE(nullptr, strstr(s->GetEffectPath().Get(), "_vs_2_0_ps_2_0")) << s->GetEffectPath().Get();
            // A missing variant file would fall back without an error, so the path is checked to
            // see that each variant has its own effect.
            EXPECT_TRUE(LoadedOwnFile(this->rp->GetShader(i), v)) << s->GetEffectPath().Get();
        }
    }
    ASSERT_TRUE(this->Begin());
    // The phases begin and end but no sequence is drawn, so the picture shows only what the passes
    // do on their own.
    WalkSection(*this->rp->FindSection("default"), [](zRpPhase& ph) {
        ph.Begin();
        ph.End();
    });
    // the clear colour of the first pass
    EXPECT_EQ((RGB{ 114, 140, 178 }), this->Pixel(32, 32));
    this->End();
}

TEST_F(RenderPath, StockPathLightsATexturedFloor)
{
    // The mode has to be set before Open, because that helper opens the display. The pixel
    // positions at the end rely on 160 x 120.
    this->gfx->SetDisplayMode(zDisplayMode2("render path test", 0, 0, 160, 120));
    this->Open("renderpath:dx9hdr_renderpath.xml");
    // every variant of every shader loads its own file and validates
    for (int i = 0; i < this->rp->NumShaders(); i++)
    {
        for (int v = 0; v < zRpShader::NumVariants; v++)
        {
            zShader2* s = this->rp->GetShader(i).GetShader(v);
            EXPECT_TRUE(LoadedOwnFile(this->rp->GetShader(i), v)) << ((zD3D9Shader*)s)->GetEffectPath().Get();
            // Begin must report exactly one effect pass, and End follows it so that the next
            // shader starts from a closed one.
            EXPECT_EQ(1, s->Begin(false)) << s->GetFilename().Get();
            s->End();
        }
    }

    // a 4 x 4 checker floor, 8 units wide, seen from above and in front
    std::vector<unsigned char> checker;
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 4; x++)
        {
            // Texels with an odd x + y are white, the others grey 160. Even the darker ones are
            // bright enough for the lamp's effect to show.
            unsigned char c = ((x + y) & 1) ? 255 : 160;
            checker.insert(checker.end(), { c, c, c, 255 });
        }
    TestSupport::GLTexture* tex = TestSupport::GLTexture::Create(4, 4, checker.data());
    // Four vertices of 8 floats, 32 bytes each, ordered as a triangle strip: x -4 with z -4 and 4,
    // then x 4 with z -4 and 4.
    const float floor[] = {
        // x y z, normal, u v
        -4, 0, -4, 0, 1, 0, 0, 0, -4, 0, 4, 0, 1, 0, 0, 1, 4, 0, -4, 0, 1, 0, 1, 0, 4, 0, 4, 0, 1, 0, 1, 1,
    };
    Platform::GLDevice& dev = this->gfx->GetDevice();
    unsigned vb = dev.CreateBuffer(sizeof(floor), floor, false);
    matrix44 camera;
    // The position is set first, because lookatRh receives only the target and the up vector and
    // has to take the eye point from the matrix.
    camera.set_translation(vector3(0.0f, 5.0f, 6.0f));
    camera.lookatRh(vector3(0.0f, 0.0f, 0.0f), vector3(0.0f, 1.0f, 0.0f));
    matrix44 view = camera;
    // The camera matrix places the camera in the world; the view transform is its inverse. A copy
    // is inverted, so camera stays as it was.
    view.invert_simple();
    matrix44 proj;
    // The aspect ratio repeats the display size set at the top of the test, and the two must
    // change together.
    proj.perspFovRh(0.9f, 160.0f / 120.0f, 0.1f, 100.0f);
    this->gfx->SetTransform(zGfxServer2::View, view);
    this->gfx->SetTransform(zGfxServer2::Projection, proj);
    this->gfx->SetTransform(zGfxServer2::Model, matrix44());
    this->gfx->SetLightingMode(1);
    zLight light;
    light.SetType(zLight::Point);
    light.SetRange(7.0f);
    light.SetDiffuse(vector4(1.0f, 0.85f, 0.6f, 1.0f));
    light.SetSpecular(vector4(1.0f, 1.0f, 1.0f, 1.0f));
    light.SetAmbient(vector4(0.2f, 0.2f, 0.25f, 1.0f));
    matrix44 lt;
    lt.set_translation(vector3(-2.0f, 1.5f, 1.0f));
    light.SetTransform(lt);

    ASSERT_TRUE(this->Begin());
    this->gfx->ClearLights();
    this->gfx->AddLight(light);
    // The bucket is looked up by the shader's name, so the test does not depend on the order of
    // shaders in the file.
    int staticBucket = this->rp->GetShader(this->rp->FindShaderIndex("static")).GetBucketIndex();
    WalkSection(*this->rp->FindSection("default"), [&](zRpPhase& ph) {
        // the scene server's part: one lamp, the static bucket holds the floor
        int n = ph.Begin();
        for (int k = 0; k < n; k++)
        {
            zRpSequence& seq = ph.GetSequence(k);
            // The floor is the only object and lies in the static bucket, so the other sequences
            // have nothing to draw and are never begun.
            if (seq.GetShaderBucketIndex() != staticBucket)
                continue;
            // Only phases with light mode Shader are lit by the lamp and need the point light
            // variant; the others draw with the default one.
            int variant = (zRpPhase::Shader == ph.GetLightMode()) ? zRpShader::Point : zRpShader::Default;
            int passes = seq.Begin(variant);
            // Fetched after seq.Begin, which selects the variant. The texture and blend state have
            // to go to that shader.
            zShader2* s = seq.GetShader();
            s->SetTexture(zShaderState::DiffMap0, tex);
            s->SetBool(zShaderState::AlphaBlendEnable, false);
            for (int p = 0; p < passes; p++)
            {
                seq.BeginPass(p);
                // The stride of 32 matches the floor array, and the offsets below follow from it:
                // the normal after 3 floats at 12, u and v after 6 floats at 24.
                dev.SetStream(0, vb, 32, 0);
                dev.SetVertexElements({ { 0, 0, Platform::GLDevice::Float3, 0 },
                                        { 0, 12, Platform::GLDevice::Float3, 1 },
                                        { 0, 24, Platform::GLDevice::Float2, 2 } });
                // Texture and blend state were set after the sequence had begun, so they must be
                // committed before the draw to take effect.
                s->CommitChanges();
                // Four strip vertices make the two triangles of the floor.
                dev.DrawPrimitive(Platform::GLDevice::TriangleStrip, 0, 4);
                seq.EndPass();
            }
            seq.End();
        }
        ph.End();
    });
    // near the lamp the floor is bright and warm; far from it only ambient
    RGB lit = this->Pixel(45, 75);
    // Traced through the camera, pixel (45, 75) meets the floor near x -1.9, z 1.3, almost under
    // the lamp. Pixel (130, 40) meets it near x 3.9, z -2.4, about 7 units from the lamp, which is
    // the edge of its range. Moving camera, lamp or display size means choosing new pixels.
    RGB far = this->Pixel(130, 40);
    RGB sky = this->Pixel(80, 2);
    EXPECT_GT(lit[0], far[0] + 40) << lit[0] << " " << far[0];
    // Warm means more red than blue, as in the lamp's diffuse colour of 1.0 against 0.6; the
    // checker texture is grey and adds no tint.
    EXPECT_GT(lit[0], lit[2]);
    EXPECT_EQ((RGB{ 114, 140, 178 }), sky);
    // The picture is written only if the environment variable names a folder, so a normal run
    // leaves no file behind. It is taken before End, while the frame is still open.
    if (const char* keep = getenv("HALVANE_KEEP_SHOTS"))
    {
        this->gfx->SaveScreenshot((std::string(keep) + "/stock_renderpath.png").c_str(), zTexture2::PNG);
    }
    this->End();
    // The buffer and the texture were created directly by this test, not through the fixture, so
    // they have to be freed here.
    dev.DeleteBuffer(vb);
    tex->Destroy();
}
} // namespace

}  // namespace gfx2_renderpath_test
