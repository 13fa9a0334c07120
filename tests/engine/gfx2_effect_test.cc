// Effect files and the shader resource that runs them on the GL device.
#include "foundation/io/wholefile.h"
#include "support/sparsefile.h"
#include <gtest/gtest.h>
#include "engine/gfx2/zd3d9server.h"
#include "engine/gfx2/zd3d9shader.h"
#include "engine/gfx2/zeffectfile.h"
#include "engine/gfx2/zrppass.h"
#include "engine/gfx2/zvertexcomponents.h"
#include "support/devicefixture.h"
#include "support/gltexture.h"
#include <array>
#include <map>
// Must come before the GL header, which declares callable functions such as glGetUniformLocation
// only when this is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

// kept to this file: the test files are compiled in batches
namespace gfx2_effect_test
{

namespace
{
//------------------------------------------------------------------------------
// the effect reader alone

const char* const Minimal = "hvfx 1\n"
                            "technique T\n"
                            "pass P\n"
                            "vertex <<\n"
                            "void main() { gl_Position = inPosition; }\n"
                            ">>\n"
                            "fragment <<\n"
                            "out vec4 c; void main() { c = vec4(1.0); }\n"
                            ">>\n";

std::string
WithHeader(const std::string& body)
{
    return std::string("hvfx 1\n") + body + std::string(Minimal).substr(7);
}

// Passes the length along, so a zero byte inside the text reaches the parser. With the default
// reader, which is empty, an include cannot be resolved and is an error.
bool
Parse(zEffectFile& fx, const std::string& text, const zEffectFile::IncludeReader& reader = {})
{
    return fx.Parse(text.data(), text.size(), reader);
}

// One text that uses the grammar widely, checked field by field. Parameters keep the order of
// their declaration, so the checks can find them by index.
TEST(EffectFile, ReadsParametersTechniquesAndStates)
{
    std::string text = "hvfx 1\n"
                       "// a comment\n"
                       "define LIGHT_POINT\n"
                       "define COUNT 4\n"
                       "shared float4x4 ModelViewProjection\n"
                       "param float4 MatDiffuse = 1 0.5 0.25 1   // trailing comment\n"
                       "param float4 fogcolor\n"
                       "param texture DiffMap0 clamp point\n"
                       "param float4[2] FogDistances\n"
                       "param bool AlphaBlendEnable = true\n"
                       "code <<\n"
                       "float twice(float x) { return 2.0 * x; }\n"
                       ">>\n"
                       "technique Default\n"
                       "pass P0\n"
                       "state 27 AlphaBlendEnable\n"
                       "state 22 1\n"
                       "state 195 -0.5\n"
                       "vertex <<\n"
                       "void main() { gl_Position = inPosition; }\n"
                       ">>\n"
                       "fragment <<\n"
                       "out vec4 c; void main() { c = MatDiffuse; }\n"
                       ">>\n"
                       "technique Other\n"
                       "pass A\n"
                       "vertex <<\nvoid main() {}\n>>\n"
                       "fragment <<\nvoid main() {}\n>>\n"
                       "pass B\n"
                       "vertex <<\nvoid main() {}\n>>\n"
                       "fragment <<\nvoid main() {}\n>>\n";
    zEffectFile fx;
    ASSERT_TRUE(Parse(fx, text)) << fx.GetError();
    // The defines and the code block are kept apart and do not count as parameters.
    ASSERT_EQ(6u, fx.GetParams().size());
    const zEffectFile::Param& mvp = fx.GetParams()[0];
    EXPECT_TRUE(mvp.shared);
    EXPECT_EQ(zEffectFile::Matrix44, mvp.type);
    EXPECT_EQ(zShaderState::ModelViewProjection, mvp.param);
    const zEffectFile::Param& diffuse = fx.GetParams()[1];
    EXPECT_TRUE(diffuse.hasDefault);
    // The third of the four defaults; the comment after them on the same line is not taken for a
    // fifth.
    EXPECT_FLOAT_EQ(0.25f, diffuse.value[2]);
    // names bind exactly: case matters
    EXPECT_EQ(zShaderState::InvalidParameter, fx.GetParams()[2].param);
    // The words after a texture name may set the address mode and the filter together.
    EXPECT_EQ(zEffectFile::Clamp, fx.GetParams()[3].address);
    EXPECT_EQ(zEffectFile::Point, fx.GetParams()[3].filter);
    EXPECT_EQ(2, fx.GetParams()[4].count);
    ASSERT_EQ(2u, fx.GetTechniques().size());
    EXPECT_EQ(2u, fx.GetTechniques()[1].passes.size());
    const zEffectFile::Pass& p0 = fx.GetTechniques()[0].passes[0];
    ASSERT_EQ(3u, p0.states.size());
    // The value of a state is either a number or the name of a parameter. For a name the index of
    // the parameter is stored, so the value can be looked up when the pass is applied.
    EXPECT_EQ(fx.FindParam("AlphaBlendEnable"), p0.states[0].paramIndex);
    EXPECT_EQ(1u, p0.states[1].value);
    float bias = 0.0f;
    // State values are stored as 32-bit words, and a fraction such as -0.5 is kept as the bit
    // pattern of a float. Copying the bytes reads it back without breaking the aliasing rules.
    memcpy(&bias, &p0.states[2].value, 4);
    EXPECT_FLOAT_EQ(-0.5f, bias);
    EXPECT_EQ(20, p0.vertexLine);
    EXPECT_NE(std::string::npos, fx.BuildDeclarations().find("#define COUNT 4\n"));
    // The types of the effect file are written out as GLSL types, so float4[2] becomes a vec4
    // array of 2.
    EXPECT_NE(std::string::npos, fx.BuildDeclarations().find("uniform vec4 FogDistances[2];\n"));
    EXPECT_NE(std::string::npos, fx.GetCode().find("twice"));
}

// Each case must fail with its own message and leave nothing behind. When the grammar gains a
// rule, a case belongs here.
TEST(EffectFile, RefusesTruncatedAndLyingFiles)
{
    // The error is searched for as a part of the message, so a case may leave out the line number
    // where it does not matter.
    struct Case
    {
        std::string text;
        std::string error;
    };
    // One byte past the limit, the smallest size that has to be refused. Blanks make sure that no
    // bad word is met first.
    std::string big(zEffectFile::MaxFileSize + 1, ' ');
    // An unclosed block is reported at the line that opened it, 4 in the first such case, since
    // the end of the file would not help to find it. Duplicates are reported at the second
    // declaration. The text with a zero byte is built with its length, 6, because a plain literal
    // would end at the zero.
    const Case cases[] = {
        { "", "line 1: not an effect file" },
        { "hvfx 2\n", "line 1: not an effect file" },
        { "<?xml version='1.0'?>\n", "line 1: not an effect file" },
        { "hvfx 1\ntechnique T\npass P\nvertex <<\nvoid main() {}\n", "line 4: block not closed" },
        { "hvfx 1\ntechnique T\npass P\nvertex <<\nvoid main() {}\n>>\n", "needs a vertex and a fragment stage" },
        { "hvfx 1\n", "no technique" },
        { "hvfx 1\ntechnique T\n", "technique 'T' has no pass" },
        { WithHeader("param float4 MatDiffuse = 1 2 3\n"), "line 2: 'MatDiffuse' needs 4 numbers" },
        { WithHeader("param float4 MatDiffuse = 1 2 3 4 5\n"), "needs 4 numbers" },
        { WithHeader("param float4 MatDiffuse = 1 2 x 4\n"), "bad number 'x'" },
        { WithHeader("param float Time = 1e99\n"), "bad number" },
        { WithHeader("param float4[100000] SampleOffsets\n"), "bad array length" },
        { WithHeader("param float4[0] SampleOffsets\n"), "bad array length" },
        { WithHeader("param float4[-1] SampleOffsets\n"), "bad array length" },
        { WithHeader("param float4[2 SampleOffsets\n"), "bad array length" },
        { WithHeader("param float4[2] SampleOffsets = 1 2 3 4\n"), "no default value" },
        { WithHeader("param texture DiffMap0 = 1\n"), "no default value" },
        { WithHeader("param texture[2] DiffMap0\n"), "texture arrays" },
        { WithHeader("param double Time\n"), "unknown type 'double'" },
        { WithHeader("param float 9lives\n"), "bad parameter name" },
        { WithHeader("param float hvAlphaTestState\n"), "bad parameter name" },
        { WithHeader("param float " + std::string(65, 'a') + "\n"), "bad parameter name" },
        { WithHeader("param float Time\nparam int Time\n"), "line 3: parameter 'Time' declared twice" },
        { WithHeader("param texture DiffMap0 sideways\n"), "unknown sampler setting" },
        { WithHeader("param float Time wrap\n"), "unexpected 'wrap'" },
        { WithHeader("include \"shaders:x.fxh\"\n"), "cannot read include" },
        { WithHeader("include shaders:x.fxh\n"), "include needs a quoted path" },
        { WithHeader("include \"shaders:x.fxh\n"), "include needs a quoted path" },
        { WithHeader("frobnicate\n"), "line 2: unknown word 'frobnicate'" },
        { WithHeader("define\n"), "define needs a name" },
        { WithHeader("state 7 1\n"), "state outside a pass" },
        { WithHeader(std::string(zEffectFile::MaxLineLength + 1, '/') + "\n"), "line too long" },
        { WithHeader(std::string("// \0 \n", 6)), "binary data" },
        { "hvfx 1\ntechnique T\ntechnique T\n", "line 3: technique 'T' defined twice" },
        { "hvfx 1\npass P\n", "pass outside a technique" },
        { "hvfx 1\ntechnique T\npass P\nstate 999 1\n", "supported render state number" },
        { "hvfx 1\ntechnique T\npass P\nstate 7\n", "supported render state number" },
        { "hvfx 1\ntechnique T\npass P\nstate 3 1\n", "supported render state number" },
        { "hvfx 1\ntechnique T\npass P\nstate 27 Missing\n", "names no parameter" },
        { "hvfx 1\nparam float4 V\ntechnique T\npass P\nstate 27 V\n", "not a scalar" },
        { "hvfx 1\ntechnique T\npass P\nstate 27 1x\n", "bad state value" },
        { "hvfx 1\ntechnique T\npass P\nvertex\n", "vertex needs '<<'" },
        { "hvfx 1\ntechnique T\npass P\nvertex <<\nx\n>>\nvertex <<\ny\n>>\n", "vertex stage given twice" },
        { big, "file too large" },
    };
    for (const Case& c : cases)
    {
        zEffectFile fx;
        // The text is cut in the message, or the oversized case would flood the log.
        EXPECT_FALSE(Parse(fx, c.text)) << c.text.substr(0, 200);
        EXPECT_NE(std::string::npos, fx.GetError().find(c.error)) << fx.GetError() << " / wanted " << c.error;
        // After a failure the lists are empty, also where good declarations came before the bad
        // line, so a caller cannot pick up half an effect.
        EXPECT_TRUE(fx.GetParams().empty());
        EXPECT_TRUE(fx.GetTechniques().empty());
    }
}

// a word of the file in an error is cut after 200 bytes and its length named
TEST(EffectFile, LongWordsOfTheFileAreBoundedInItsErrors)
{
    // Long enough to be cut, yet a word and not an overlong line. The cases put it in turn where a
    // keyword, a type, a sampler setting, a number, a path and a state value are expected, as the
    // errors for these quote the word.
    const std::string w(3000, 'w');
    const std::string cases[] = {
        WithHeader(w + "\n"),
        WithHeader("param " + w + " Time\n"),
        WithHeader("param float Time " + w + "\n"),
        WithHeader("param float Time = " + w + "\n"),
        WithHeader("include \"" + w + "\"\n"),
        "hvfx 1\ntechnique T\npass P\nstate 27 " + w + "\n",
    };
    for (const std::string& text : cases)
    {
        zEffectFile fx;
        EXPECT_FALSE(Parse(fx, text));
        EXPECT_NE(std::string::npos, fx.GetError().find("www...(3000 bytes)'")) << fx.GetError().substr(0, 300);
        // 200 bytes of the word are kept, which leaves the other half of the bound for the place,
        // the explanation and the length.
        EXPECT_LT(fx.GetError().size(), 400u) << fx.GetError().substr(0, 300);
    }
}

// Includes are served from a map, so nesting, a file that includes itself and errors inside an
// included file can be tried without a disk.
TEST(EffectFile, IncludesAreBoundedAndReportedByFile)
{
    std::map<std::string, std::string> files = {
        { "shaders:lib.fxh", "param float4 MatDiffuse\ninclude \"shaders:deeper.fxh\"\n" },
        { "shaders:deeper.fxh", "define DEEP\n" },
        { "shaders:self.fxh", "include \"shaders:self.fxh\"\n" },
        { "shaders:broken.fxh", "\nparam float4 MatDiffuse = 1\n" },
        { "shaders:open.fxh", "code <<\nfloat f;\n" },
    };
    // Stands in for the file system: false means that there is no such file, and the output is
    // then left untouched.
    auto reader = [&](const std::string& path, std::string* out) {
        auto it = files.find(path);
        if (it == files.end())
            return false;
        *out = it->second;
        return true;
    };
    zEffectFile fx;
    ASSERT_TRUE(Parse(fx, WithHeader("include \"shaders:lib.fxh\"\n"), reader)) << fx.GetError();
    // The parameter comes from the included file and is the first one, index 0, because Minimal
    // declares none. The define comes from one level further down.
    EXPECT_EQ(0, fx.FindParam("MatDiffuse"));
    ASSERT_EQ(1u, fx.GetDefines().size());
    EXPECT_EQ("DEEP", fx.GetDefines()[0]);

    // The same object is parsed again without any reset by the caller. The file includes itself,
    // so only the limit on depth ends the recursion.
    EXPECT_FALSE(Parse(fx, WithHeader("include \"shaders:self.fxh\"\n"), reader));
    EXPECT_NE(std::string::npos, fx.GetError().find("nested too deeply")) << fx.GetError();
    EXPECT_FALSE(Parse(fx, WithHeader("include \"shaders:broken.fxh\"\n"), reader));
    EXPECT_NE(std::string::npos, fx.GetError().find("shaders:broken.fxh: line 2: 'MatDiffuse' needs 4 numbers"))
        << fx.GetError();
    // a block must end in the file that opened it
    EXPECT_FALSE(Parse(fx, WithHeader("include \"shaders:open.fxh\"\n"), reader));
    EXPECT_NE(std::string::npos, fx.GetError().find("shaders:open.fxh: line 1: block not closed")) << fx.GetError();
}

//------------------------------------------------------------------------------
// the shader resource on the device

using TestSupport::RGB;

using TestSupport::GLTexture;

// a quadrant-coloured texture: red, green / blue, white
const unsigned char Quadrants[] = {
    255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255,
};

// Shows the texture tinted by MatDiffuse, with blending switched by a parameter. The name fogcolor
// is in lower case on purpose of the binding rule: it works inside the shader but not as the
// engine's FogColor. The second technique is well formed as an effect file and wrong as GLSL, so
// it gets through the parser and fails later, when its program is built.
const char* const TexturedQuad = "hvfx 1\n"
                                 "shared float4x4 ModelViewProjection\n"
                                 "param float4 MatDiffuse = 1 1 1 1\n"
                                 "param texture DiffMap0 clamp point\n"
                                 "param bool AlphaBlendEnable = false\n"
                                 "param float4 fogcolor = 0 0 0 0\n"
                                 "technique Default\n"
                                 "pass P0\n"
                                 "state 22 1\n"
                                 "state 27 AlphaBlendEnable\n"
                                 "state 19 5\n"
                                 "state 20 6\n"
                                 "vertex <<\n"
                                 "out vec2 uv;\n"
                                 "void main() { uv = inUv0; gl_Position = hvClip(ModelViewProjection * inPosition); }\n"
                                 ">>\n"
                                 "fragment <<\n"
                                 "in vec2 uv;\n"
                                 "out vec4 outColor;\n"
                                 "void main() { outColor = texture(DiffMap0, uv) * MatDiffuse + fogcolor; }\n"
                                 ">>\n"
                                 "technique Broken\n"
                                 "pass P0\n"
                                 "vertex <<\nvoid main() { this does not compile }\n>>\n"
                                 "fragment <<\nvoid main() {}\n>>\n";

// Tests write effect files into the fixture's directory and load them through the shaders assign.
// They have to call Open first, then Write, then Load.
class Effect : public TestSupport::DeviceFixture
{
protected:
    // opens the display on the bundled effects, then reads the test's own
    void Open()
    {
        // The order matters: opening the display needs the bundled effects, so the assign is moved
        // to the test's directory afterwards. A failed assertion returns from this helper alone,
        // not from the test that called it.
        ASSERT_TRUE(this->gfx->OpenDisplay());
        this->fs->SetAssign("shaders", this->dir.string().c_str());
    }
    // The path doubles as the resource name, so different files give different resources. The
    // caller must release the result. EXPECT is used because ASSERT would return without a value,
    // which a function with a result does not allow.
    zD3D9Shader* Load(const char* name)
    {
        zD3D9Shader* s = (zD3D9Shader*)this->gfx->NewShader(name);
        s->SetFilename(name);
        EXPECT_TRUE(s->Load());
        return s;
    }
    // the display open and the textured-quad effect loaded
    zD3D9Shader* OpenQuadEffect()
    {
        this->Open();
        // The suffix takes the place of the extension: a request for quad.fx on the 3.0 profiles
        // opens this file.
        this->Write("quad_vs_3_0_ps_3_0", TexturedQuad);
        return this->Load("shaders:quad.fx");
    }
    // a vertex buffer of a quad over the whole target (x y z w u v, v = 0
    // at the top) set as the stream, inside a begun frame and scene
    unsigned BeginQuadFrame()
    {
        // Four corners of six floats, 24 bytes each, in strip order: top left, bottom left, top
        // right, bottom right. The positions are clip coordinates already, so an identity matrix
        // leaves them covering the target.
        const float quad[] = {
            -1, 1, 0, 1, 0, 0, -1, -1, 0, 1, 0, 1, 1, 1, 0, 1, 1, 0, 1, -1, 0, 1, 1, 1,
        };
        Platform::GLDevice& dev = this->gfx->GetDevice();
        unsigned vb = dev.CreateBuffer(sizeof(quad), quad, false);
        EXPECT_TRUE(this->gfx->BeginFrame());
        EXPECT_TRUE(this->gfx->BeginScene());
        this->gfx->Clear(zGfxServer2::AllBuffers, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0);
        // The stride of 24 matches the corners above: four floats of position at offset 0 and two
        // of texture coordinate at offset 16. The attribute locations come from the shader class,
        // so the layout agrees with what inPosition and inUv0 read.
        dev.SetStream(0, vb, 24, 0);
        dev.SetVertexElements(
            { { 0, 0, Platform::GLDevice::Float4, zD3D9Shader::AttributeLocation(zVertexComponents::Coord) },
              { 0, 16, Platform::GLDevice::Float2, zD3D9Shader::AttributeLocation(zVertexComponents::Uv0) } });
        // The caller keeps the name and hands it to EndQuadFrame, which deletes the buffer.
        return vb;
    }
    // Closes in the reverse order of BeginQuadFrame. The buffer goes last, when the frame that
    // drew from it is over.
    void EndQuadFrame(unsigned vb)
    {
        this->gfx->EndScene();
        this->gfx->PresentScene();
        this->gfx->EndFrame();
        this->gfx->GetDevice().DeleteBuffer(vb);
    }
};

// Follows the path from the requested name to the file opened: the extension is replaced by the
// profiles of the current feature set, and a missing file is replaced by the obsolete effect.
TEST_F(Effect, FileNameCarriesTheProfilesAndFallsBackToObsolete)
{
    this->Open();
    this->Write("water_vs_3_0_ps_3_0", Minimal);
    this->Write("obsolete_vs_2_0_ps_2_0", TexturedQuad);
    zD3D9Shader* water = this->Load("shaders:water.fx");
    EXPECT_EQ("shaders:water_vs_3_0_ps_3_0", std::string(water->GetEffectPath().Get()));
    // With no technique chosen, the first one in the file is selected on loading.
    EXPECT_STREQ("T", water->GetTechnique());
    water->Release();

    // "-featureset dx9low": the 2.0 profiles, and the fallback with its message
    this->gfx->SetFeatureSetOverride(zGfxServer2::StringToFeatureSet("dx9low"));
    testing::internal::CaptureStdout();
    // Just the last extension is cut, so water.fx.old looks for water.fx_vs_2_0_ps_2_0. That file
    // does not exist, and the 2.0 fallback is taken. Load still reports success, so the printed
    // message is the sign that something was missing.
    zD3D9Shader* low = this->Load("shaders:water.fx.old");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("zD3D9Shader: could not load shader file 'shaders:water.fx_vs_2_0_ps_2_0', "
                                          "falling back to 'obsolete' shader!\n"))
        << out;
    EXPECT_NE(std::string::npos, out.find("Loading shader 'shaders:water.fx.old'\n")) << out;
    EXPECT_EQ("shaders:obsolete_vs_2_0_ps_2_0", std::string(low->GetEffectPath().Get()));
    // The technique is that of the fallback file, not the T of the water effect.
    EXPECT_STREQ("Default", low->GetTechnique());
    low->Release();

    // a name without a period gets the suffix on the whole name
    this->Write("plain_vs_2_0_ps_2_0", Minimal);
    zD3D9Shader* plain = this->Load("shaders:plain");
    EXPECT_EQ("shaders:plain_vs_2_0_ps_2_0", std::string(plain->GetEffectPath().Get()));
    plain->Release();
}

// a shader file past its bound is refused unread, as a missing one falls back
TEST_F(Effect, AShaderPastItsBoundFallsBackToObsolete)
{
    this->Open();
    this->Write("obsolete_vs_3_0_ps_3_0", TexturedQuad);
    // One byte more than the limit, 1048576 + 1 = 1048577, the number the message must show. The
    // file is made from a valid effect, so its size is the reason for the refusal.
    TestSupport::SparseFile(this->Path("huge_vs_3_0_ps_3_0"), IO::FileKinds::Shader.maxBytes + 1, Minimal);
    testing::internal::CaptureStdout();
    zD3D9Shader* huge = this->Load("shaders:huge.fx");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("'shaders:huge_vs_3_0_ps_3_0' refused: it holds 1048577 bytes, more than "
                                          "the 1048576 a shader may hold"))
        << out;
    // The path tells which file was really used, so a caller can see the replacement.
    EXPECT_EQ("shaders:obsolete_vs_3_0_ps_3_0", std::string(huge->GetEffectPath().Get()));
    huge->Release();
}

// Separates the cases that have no way back from those that fall back: no fallback to load, an
// effect that is present but malformed, and a technique that the file does not have.
TEST_F(Effect, MissingFallbackAndBrokenFilesAreFatal)
{
    this->Open();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Open has moved the assign to the test's directory, where no obsolete effect has been
    // written, so the bundled one is out of reach.
    EXPECT_DEATH(this->Load("shaders:nothing.fx"),
                 "zD3D9Shader: failed to load fallback shader 'shaders:obsolete_vs_3_0_ps_3_0'!");
    // Two numbers for a float4 make the file invalid. A file that exists but does not parse ends
    // the program and is not replaced by the fallback.
    this->Write("broken_vs_3_0_ps_3_0", "hvfx 1\nparam float4 MatDiffuse = 1 2\n");
    EXPECT_DEATH(this->Load("shaders:broken.fx"),
                 "zD3D9Shader: failed to create effect from file 'shaders:broken_vs_3_0_ps_3_0'");
    this->Write("tech_vs_3_0_ps_3_0", Minimal);
    zD3D9Shader* s = this->Load("shaders:tech.fx");
    // The message gives the requested name, without the profile suffix. In the pattern the
    // parentheses are escaped, since unescaped they would form a group.
    EXPECT_DEATH(s->SetTechnique("Nope"),
                 "zD3D9Shader::SetTechnique\\(Nope\\): technique not found in shader file shaders:tech.fx!");
    s->Release();
}

// The whole path of a draw: parameters set on the effect, a pass begun, a strip drawn and the
// pixels read back.
TEST_F(Effect, TexturedQuadThroughAnEffect)
{
    zD3D9Shader* s = this->OpenQuadEffect();
    Platform::GLDevice& dev = this->gfx->GetDevice();
    GLTexture* texture = GLTexture::Create(2, 2, Quadrants);
    ASSERT_NE(0u, texture->name);

    unsigned vb = this->BeginQuadFrame();
    EXPECT_TRUE(s->IsParameterUsed(zShaderState::ModelViewProjection));
    // The file declares fogcolor, which does not bind to FogColor because case matters, so the
    // engine sees this parameter as unused.
    EXPECT_FALSE(s->IsParameterUsed(zShaderState::FogColor));
    s->SetMatrix(zShaderState::ModelViewProjection, matrix44());
    s->SetTexture(zShaderState::DiffMap0, texture);
    // Begin returns the number of passes, 1 here. BeginPass comes after the parameters, so that
    // they are in place when the pass is applied.
    ASSERT_EQ(1, s->Begin(true));
    s->BeginPass(0);
    dev.DrawPrimitive(Platform::GLDevice::TriangleStrip, 0, 4);
    s->EndPass();
    s->End();
    // The texture has four texels and is point sampled, so each quarter of the target has one pure
    // colour. The first row of the data appears at the top, as v = 0 belongs to the top corners.
    EXPECT_EQ((RGB{ 255, 0, 0 }), this->Pixel(16, 16));
    EXPECT_EQ((RGB{ 0, 255, 0 }), this->Pixel(48, 16));
    EXPECT_EQ((RGB{ 0, 0, 255 }), this->Pixel(16, 48));
    EXPECT_EQ((RGB{ 255, 255, 255 }), this->Pixel(48, 48));

    // a render state driven by a parameter: half-transparent blue over it
    s->SetBool(zShaderState::AlphaBlendEnable, true);
    // Colour 0 and alpha 1 * 0.5 = 0.5 lay a half-transparent black over the quad. Red falls to
    // 255 * (1 - 0.5) = 127.5, which is why a tolerance is allowed, and the other channels stay 0.
    s->SetVector4(zShaderState::MatDiffuse, vector4(0.0f, 0.0f, 0.0f, 0.5f));
    ASSERT_EQ(1, s->Begin(true));
    s->BeginPass(0);
    dev.DrawPrimitive(Platform::GLDevice::TriangleStrip, 0, 4);
    s->EndPass();
    s->End();
    RGB red = this->Pixel(16, 16);
    EXPECT_NEAR(127, red[0], 2);
    EXPECT_EQ(0, red[2]);
    // the saved state came back: blending off again
    EXPECT_EQ(0u, dev.GetEffectState().Get(Platform::GLEffectState::AlphaBlendEnable));

    // a technique that does not compile begins with no passes
    s->SetTechnique("Broken");
    // A result of 0 means that there is nothing to draw with, so no pass and no End follow. Going
    // back to Default shows that the failure concerns one technique and not the shader as a whole.
    EXPECT_EQ(0, s->Begin(false));
    s->SetTechnique("Default");
    this->EndQuadFrame(vb);
    // The effect was given the texture as a parameter, so it is released before the texture is
    // destroyed.
    s->Release();
    texture->Destroy();
}

// A pass runs without the clip-plane fence, which would cost every pixel,
// until a clip plane is set; then it drops the pixels beyond the plane,
// also when the plane comes after the pass began. Its values reach both
// programs.
TEST_F(Effect, ClipPlanesFenceAPassOnlyWhileTheyAreSet)
{
    zD3D9Shader* s = this->OpenQuadEffect();
    Platform::GLDevice& dev = this->gfx->GetDevice();
    GLTexture* texture = GLTexture::Create(2, 2, Quadrants);
    unsigned vb = this->BeginQuadFrame();
    s->SetMatrix(zShaderState::ModelViewProjection, matrix44());
    s->SetTexture(zShaderState::DiffMap0, texture);
    // Asks the program in use whether it has the uniform for the planes. GL answers -1 for a name
    // that is not active in a program, and the location of an active one can be 0, hence the
    // comparison. It must be called between BeginPass and EndPass, while the program of the pass
    // is current.
    auto fenced = [] {
        GLint program = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        return program && glGetUniformLocation((GLuint)program, "hvClipPlanes") >= 0;
    };
    // keeps x <= 0: the left half
    const std::vector<plane> left = { plane(-1.0f, 0.0f, 0.0f, 0.0f) };
    // The order of the cases matters. The third comes after a case with a plane and shows that the
    // fence goes away again. Its diffuse of 0.5 differs from the case before, so a value that
    // reached just the fenced program would show as a wrong brightness in the other.
    const struct
    {
        const char* name;
        bool planeBeforeBegin, planeInPass, dropsRight;
        vector4 diffuse;
    } cases[] = {
        { "no plane", false, false, false, vector4(1, 1, 1, 1) },
        { "a plane set before the pass", true, false, true, vector4(1, 1, 1, 1) },
        { "planes off again", false, false, false, vector4(0.5f, 0.5f, 0.5f, 1) },
        { "a plane set inside the pass", false, true, true, vector4(1, 1, 1, 1) },
    };
    for (const auto& c : cases)
    {
        this->gfx->Clear(zGfxServer2::AllBuffers, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0);
        // An empty list takes away the plane left by the case before.
        this->gfx->SetClipPlanes(c.planeBeforeBegin ? left : std::vector<plane>());
        s->SetVector4(zShaderState::MatDiffuse, c.diffuse);
        ASSERT_EQ(1, s->Begin(true));
        s->BeginPass(0);
        if (c.planeInPass)
        {
            this->gfx->SetClipPlanes(left);
            // Needed after a change inside a pass: the plane and the program that honours it have
            // to be in place before the draw below.
            s->CommitChanges();
        }
        EXPECT_EQ(c.dropsRight, fenced()) << c.name;
        dev.DrawPrimitive(Platform::GLDevice::TriangleStrip, 0, 4);
        s->EndPass();
        s->End();
        // 0.5 * 255 = 127.5 is read back as about 127, and the tolerance of 2 covers the rounding.
        const int full = c.diffuse.x == 1.0f ? 255 : 127;
        // Each pixel is checked in the channel of its own quarter: red at the top left, blue at
        // the bottom left, green at the top right. The last lies at x > 0, beyond the plane, and
        // must keep the black of the clear when the plane is on.
        EXPECT_NEAR(full, this->Pixel(16, 16)[0], 2) << c.name;
        EXPECT_NEAR(full, this->Pixel(16, 48)[2], 2) << c.name;
        EXPECT_NEAR(c.dropsRight ? 0 : full, this->Pixel(48, 16)[1], 2) << c.name;
    }
    this->gfx->SetClipPlanes(std::vector<plane>());
    this->EndQuadFrame(vb);
    s->Release();
    texture->Destroy();
}

// Counts what the effect passes on. Textures and parameter blocks are compared with the last value
// sent, while the plain setters send regardless.
TEST_F(Effect, ParametersAreCachedAndSharedThroughThePool)
{
    this->Open();
    this->Write("a_vs_3_0_ps_3_0", TexturedQuad);
    // Declares the matrix as shared, like the first effect, so both refer to one value in the
    // pool.
    this->Write("b_vs_3_0_ps_3_0", std::string("hvfx 1\nshared float4x4 ModelViewProjection\n") +
                                       std::string(Minimal).substr(7));
    zD3D9Shader* a = this->Load("shaders:a.fx");
    zD3D9Shader* b = this->Load("shaders:b.fx");
    // Nothing is drawn here, so textures without contents will do: what counts is whether the
    // pointer differs from the last one.
    GLTexture* t1 = new GLTexture;
    GLTexture* t2 = new GLTexture;

    int sends = a->GetNumSends();
    a->SetTexture(zShaderState::DiffMap0, t1);
    a->SetTexture(zShaderState::DiffMap0, t1);
    EXPECT_EQ(sends + 1, a->GetNumSends());
    a->SetTexture(zShaderState::DiffMap0, t2);
    a->SetTexture(zShaderState::DiffMap0, 0);
    a->SetTexture(zShaderState::DiffMap0, 0);
    // Setting the same texture twice sent it once, but both calls with a null texture count: 1 for
    // t1, 1 for t2 and 2 for null make 4.
    EXPECT_EQ(sends + 4, a->GetNumSends());
    // the plain setters always send
    a->SetFloat(zShaderState::Time, 1.0f); // not in the effect: nothing to send
    a->SetVector4(zShaderState::MatDiffuse, vector4(1, 1, 1, 1));
    a->SetVector4(zShaderState::MatDiffuse, vector4(1, 1, 1, 1));
    // The two equal vectors are both sent and Time adds nothing, so 4 + 2 = 6.
    EXPECT_EQ(sends + 6, a->GetNumSends());

    zShaderParams block;
    block.SetArg(zShaderState::MatDiffuse, zShaderArg(vector4(1, 1, 1, 1)));
    block.SetArg(zShaderState::Time, zShaderArg(2.0f));
    block.SetArg(zShaderState::AlphaBlendEnable, zShaderArg(true));
    sends = a->GetNumSends();
    // MatDiffuse has the value last sent and Time is not in the effect. AlphaBlendEnable is false
    // by default in the file, so the value true is the one that has to be sent.
    a->SetParams(block);
    EXPECT_EQ(sends + 1, a->GetNumSends()); // only AlphaBlendEnable differed
    a->SetParams(block);
    EXPECT_EQ(sends + 1, a->GetNumSends());
    // A reset makes the cached values worthless, so the next block must send MatDiffuse and
    // AlphaBlendEnable again although neither changed: 1 + 2 = 3. The shader itself stays loaded.
    a->OnLost();
    a->OnRestored();
    a->SetParams(block);
    EXPECT_EQ(sends + 3, a->GetNumSends());
    EXPECT_EQ(zResource::Valid, a->GetState());

    // a shared parameter set through one effect is the other's too
    EXPECT_TRUE(a->IsParameterUsed(zShaderState::ModelViewProjection));
    EXPECT_TRUE(b->IsParameterUsed(zShaderState::ModelViewProjection));
    // At least one value, not exactly one, since other loaded effects may share parameters through
    // the same pool.
    EXPECT_GE(this->gfx->GetEffectPool().GetNumValues(), 1);

    // unloading the current shader leaves the server without one
    this->gfx->SetShader(a);
    // Unloading the shader that is current must also clear it from the server, which would
    // otherwise go on using a shader without an effect.
    a->Unload();
    EXPECT_EQ(nullptr, this->gfx->GetShader());
    a->Release();
    b->Release();
    t1->Release();
    t2->Release();
}

TEST_F(Effect, EffectsOfOneSourceShareAProgramButNotItsValues)
{
    // Fills the quad with MatDiffuse, so the pixel read back tells whose value the program used.
    const char* flat = "hvfx 1\n"
                       "param float4 MatDiffuse = 1 1 1 1\n"
                       "technique T\n"
                       "pass P\n"
                       "vertex <<\nvoid main() { gl_Position = hvClip(inPosition); }\n>>\n"
                       "fragment <<\nout vec4 c; void main() { c = MatDiffuse; }\n>>\n";
    this->Open();
    this->Write("one_vs_3_0_ps_3_0", flat);
    this->Write("two_vs_3_0_ps_3_0", flat);
    zD3D9Shader* one = this->Load("shaders:one.fx");
    // Taken after the first effect has loaded. The second has the same source and must not add a
    // program.
    int programs = this->gfx->GetProgramCache().GetNumPrograms();
    zD3D9Shader* two = this->Load("shaders:two.fx");
    EXPECT_EQ(programs, this->gfx->GetProgramCache().GetNumPrograms());
    // Both values are set before anything is drawn, so the program has to be given the right one
    // at each change of effect.
    one->SetVector4(zShaderState::MatDiffuse, vector4(1, 0, 0, 1));
    two->SetVector4(zShaderState::MatDiffuse, vector4(0, 1, 0, 1));
    float quad[20];
    zRpPass::ComputeQuadVertices(64, 64, quad);
    ASSERT_TRUE(this->Begin());
    // The first effect comes round again after the second has put its own colour into the common
    // program. If the values were not sent again, the third square would be green.
    for (zD3D9Shader* s : { one, two, one })
    {
        this->gfx->SetShader(s);
        ASSERT_EQ(1, s->Begin(false));
        s->BeginPass(0);
        this->gfx->DrawQuadNS(quad);
        s->EndPass();
        s->End();
        EXPECT_EQ(s == one ? (RGB{ 255, 0, 0 }) : (RGB{ 0, 255, 0 }), this->Pixel(32, 32));
    }
    this->End();
    // a reset unloads nothing; an unloaded shader loads again without compiling
    one->Unload();
    EXPECT_TRUE(one->Load());
    // The program stays in the cache while the effect is unloaded, so loading it again finds the
    // program there.
    EXPECT_EQ(programs, this->gfx->GetProgramCache().GetNumPrograms());
    // The server lets go of its current shader before the two effects are released.
    this->gfx->SetShader(0);
    one->Release();
    two->Release();
}

TEST_F(Effect, StockEffectsLoadOnEveryProfile)
{
    // Opens the display directly and not through the helper, which would move the assign away from
    // the bundled effects tested here.
    ASSERT_TRUE(this->gfx->OpenDisplay());
    ASSERT_TRUE(this->gfx->GetSharedShader());
    for (const char* fs : { "dx9flt", "dx9low" })
    {
        this->gfx->SetFeatureSetOverride(zGfxServer2::StringToFeatureSet(fs));
        for (const char* name : { "shaders:shape.fx", "shaders:shared.fx", "shaders:obsolete.fx" })
        {
            // The feature set is part of the resource name, so each profile gets a resource of its
            // own and cannot be handed one loaded for the other profile.
            zD3D9Shader* s = (zD3D9Shader*)this->gfx->NewShader((std::string(name) + fs).c_str());
            s->SetFilename(name);
            ASSERT_TRUE(s->Load());
            // Cuts the three characters of ".fx" and adds the suffix, which follows the override
            // set above. An effect replaced by the fallback would show a different path here.
            EXPECT_EQ(std::string(name).substr(0, strlen(name) - 3) + zD3D9Shader::ProfileSuffix().Get(),
                      s->GetEffectPath().Get());
            // Beginning the effect proves that its programs compile and link; loading alone would
            // not, as a technique with bad GLSL loads without complaint.
            EXPECT_EQ(1, s->Begin(false)) << name;
            s->End();
            s->Release();
        }
    }
}
} // namespace

TEST_F(Effect, EffectBegunAgainWhileBegunRestoresEachLevel)
{
    // a render-path pass and its phase begin one shader in turn, every frame
    this->Open();
    this->Write("frame_vs_3_0_ps_3_0", Minimal);
    // stencil-only, like the shadow volumes: no colour while begun
    this->Write("stencil_vs_3_0_ps_3_0", "hvfx 1\ntechnique T\npass P\nstate 168 0\nstate 52 1\n" +
                                             std::string(Minimal).substr(std::string("hvfx 1\ntechnique T\npass P\n").size()));
    zD3D9Shader* frame = this->Load("shaders:frame.fx");
    zD3D9Shader* stencil = this->Load("shaders:stencil.fx");
    // A reference to the device's own record, so the checks see the state as it is at that moment.
    Platform::GLEffectState& state = this->gfx->GetDevice().GetEffectState();
    ASSERT_TRUE(this->gfx->BeginFrame());
    ASSERT_TRUE(this->gfx->BeginScene());
    // Captures what is printed during the loop; the test demands silence, so a warning about
    // unbalanced levels would fail it.
    testing::internal::CaptureStdout();
    // Repeated many times so that a level left over in one round would pile up and show.
    for (int n = 0; n < 12; n++)
    {
        // The shader is begun a second time before the first level has ended. Each level must keep
        // its own saved state, and the loop below closes as many levels as were opened here.
        for (int level = 0; level < 2; level++)
        {
            ASSERT_EQ(1, frame->Begin(true));
            frame->BeginPass(0);
        }
        for (int level = 0; level < 2; level++)
        {
            frame->EndPass();
            frame->End();
        }
        ASSERT_EQ(1, stencil->Begin(true));
        stencil->BeginPass(0);
        EXPECT_EQ(0u, state.Get(Platform::GLEffectState::ColorWriteEnable));
        stencil->EndPass();
        stencil->End();
        // All four colour channels are written again. If End restored the state of a wrong level,
        // the 0 of the stencil pass would remain and later draws would leave no colour.
        EXPECT_EQ(0xfu, state.Get(Platform::GLEffectState::ColorWriteEnable)) << n;
        EXPECT_EQ(0u, state.Get(Platform::GLEffectState::StencilEnable)) << n;
    }
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    this->gfx->EndScene();
    this->gfx->EndFrame();
    stencil->Release();
    frame->Release();
}

}  // namespace gfx2_effect_test
