//------------------------------------------------------------------------------
//  zd3d9shader.cc
//------------------------------------------------------------------------------
#include "engine/gfx2/zd3d9shader.h"
#include "engine/gfx2/zd3d9server.h"
#include "engine/gfx2/zvertexcomponents.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/mathlib/vector3.h"
#include <algorithm>
#include "engine/mathlib/vector4.h"

// Loads an effect file, links its passes into GL programs when they are needed, and keeps the
// parameter values on the CPU side until a pass sends them. LoadResource parses the file and gives
// each parameter a value object, either shared through the server's pool or owned here. The
// setters just write into those objects; ApplyValues carries them to the program in BeginPass and
// CommitChanges, so a change made inside a running pass needs a CommitChanges. Drawing follows
// Begin, BeginPass, EndPass, End, and a Begin may be nested in another one of the same shader.
zImplementClass("zd3d9shader", zD3D9Shader, "zshader2", nullptr)

namespace
{
// vertex attributes by the engine's vertex components; meshes bind their
// streams to the same locations
const char* const VertexPrelude =
    "#define HV_VERTEX 1\n"
    "layout(location = 0) in vec4 inPosition;\n"
    "layout(location = 1) in vec3 inNormal;\n"
    "layout(location = 2) in vec2 inUv0;\n"
    "layout(location = 3) in vec2 inUv1;\n"
    "layout(location = 4) in vec2 inUv2;\n"
    "layout(location = 5) in vec2 inUv3;\n"
    "layout(location = 6) in vec4 inColor;\n"
    "layout(location = 7) in vec3 inTangent;\n"
    "layout(location = 8) in vec3 inBinormal;\n"
    "layout(location = 9) in vec4 inWeights;\n"
    "layout(location = 10) in vec4 inJIndices;\n"
    "layout(location = 11) in vec4 inWeights1;\n"
    "layout(location = 12) in vec4 inWeights2;\n"
    "layout(location = 13) in vec3 inInstancePos;\n"
    "layout(location = 14) in vec4 inInstanceColor;\n"
    // a batch's model transform: its first three rows in the skinning slots
    "#define inBatchRow0 inJIndices\n"
    "#define inBatchRow1 inWeights1\n"
    "#define inBatchRow2 inWeights2\n"
    "mat4 hvBatchModel() { return transpose(mat4(inBatchRow0, inBatchRow1, inBatchRow2, vec4(0, 0, 0, 1))); }\n";

// core GL has no alpha test; the effect's fragment stage calls hvAlphaTest
const char* const FragmentPrelude =
    "#define HV_FRAGMENT 1\n"
    "uniform vec4 hvAlphaTestState;\n"
    "void hvAlphaTest(float a)\n"
    "{\n"
    "    int f = int(hvAlphaTestState.x);\n"
    "    float r = hvAlphaTestState.y;\n"
    "    bool pass = (f == 0) || (f == 8) || (f == 2 && a < r) || (f == 3 && a == r) ||\n"
    "        (f == 4 && a <= r) || (f == 5 && a > r) || (f == 6 && a != r) || (f == 7 && a >= r);\n"
    "    if (!pass) discard;\n"
    "}\n";

// Gives null while the server has no device.
Platform::GLDevice*
Device()
{
    return zD3D9Server::HasDevice() ? &zD3D9Server::Instance()->GetDevice() : 0;
}

static_assert(IO::FileKinds::Shader.maxBytes == zEffectFile::MaxFileSize, "the effect reader takes a whole shader");

// the whole file through the file server; false when it cannot be opened,
// is larger than the effect reader takes or reads short
bool
ReadFile(const zString& path, std::string* text)
{
    return zFileServer2::Instance()->ReadWholeFile(path, IO::FileKinds::Shader, *text);
}
} // namespace

//------------------------------------------------------------------------------
zD3D9Shader::zD3D9Shader() :
    hasBeenValidated(false),
    curTechniqueNeedsSoftwareVertexProcessing(false),
    curTechnique(0),
    curPass(-1),
    inBegin(false),
    savedState(false),
    numSends(0)
{
    // A handle of -1 means that the effect does not have the parameter.
    for (int& h : this->parameterHandles)
    {
        h = -1;
    }
}

//------------------------------------------------------------------------------
zD3D9Shader::~zD3D9Shader()
{
    // Unloading happens here, while the members that UnloadResource works on still exist.
    if (this->IsLoaded())
    {
        this->Unload();
    }
}

//------------------------------------------------------------------------------
int
zD3D9Shader::AttributeLocation(uint32_t component)
{
    // The numbers must agree with the locations in VertexPrelude. A packed component shares the
    // location of its float form, since the shader reads floats either way: Normal and NormalUB4N
    // both feed inNormal at 1.
    typedef zVertexComponents V;
    switch (component)
    {
    case V::Coord:
    case V::Coord4: return 0;
    case V::Normal:
    case V::NormalUB4N: return 1;
    case V::Uv0:
    case V::Uv0S2: return 2;
    case V::Uv1:
    case V::Uv1S2: return 3;
    case V::Uv2:
    case V::Uv2S2: return 4;
    case V::Uv3:
    case V::Uv3S2: return 5;
    case V::Color:
    case V::ColorUB4N: return 6;
    case V::Tangent:
    case V::TangentUB4N: return 7;
    case V::Binormal:
    case V::BinormalUB4N: return 8;
    case V::Weights:
    case V::WeightsUB4N: return 9;
    case V::JIndices:
    case V::JIndicesUB4: return 10;
    case V::Weights1: return 11;
    case V::Weights2UB4N: return 12;
    // A component without an attribute in the prelude; callers must test for -1 before using the
    // result as a location.
    default: return -1;
    }
}

//------------------------------------------------------------------------------
zString
zD3D9Shader::ProfileSuffix()
{
    // Just DX9LOW picks the 2_0 files. Any other feature set, or no graphics server at all, picks
    // 3_0.
    bool low = zGfxServer2::HasInstance() && zGfxServer2::DX9LOW == zGfxServer2::Instance()->GetFeatureSet();
    return low ? zString("_vs_2_0_ps_2_0") : zString("_vs_3_0_ps_3_0");
}

//------------------------------------------------------------------------------
bool
zD3D9Shader::LoadResource()
{
    z_assert(Unloaded == this->GetState());
    z_assert(!this->effect);
    z_assert_as(zD3D9Server::HasDevice(), "d3d9Dev");

    zString stem = this->GetFilename();
    // The extension is cut at the last dot and replaced by the profile: "shaders:default.fx"
    // becomes "shaders:default_vs_3_0_ps_3_0". A name without a dot gets the suffix as it is.
    const char* dot = strrchr(stem.Get(), '.');
    if (dot)
    {
        zString cut;
        cut.Set(stem.Get(), (int)(dot - stem.Get()));
        stem = cut;
    }
    zString suffix = ProfileSuffix();
    zString path = stem + suffix;
    std::string text;
    if (!ReadFile(path, &text))
    {
        z_printf("zD3D9Shader: could not load shader file '%s', falling back to 'obsolete' shader!\n", Core::QuotedText(path.Get()).Get());
        // The fallback takes the same profile suffix as the file that could not be read.
        path = zString("shaders:obsolete") + suffix;
        if (!ReadFile(path, &text))
        {
            z_error("zD3D9Shader: failed to load fallback shader '%s'!", Core::QuotedText(path.Get()).Get());
        }
    }
    z_printf("Loading shader '%s'\n", Core::QuotedText(this->GetFilename().Get()).Get());
    // Keeps the path that was really read, which may be the fallback, so that later compile
    // messages name the right file. GetFilename still gives the requested name.
    this->effectPath = path;

    std::unique_ptr<zEffectFile> fx(new zEffectFile);
    // Files that the parser asks for come through ReadFile too, under the same size limit as the
    // effect itself.
    auto reader = [](const std::string& p, std::string* out) { return ReadFile(zString(p.c_str()), out); };
    if (!fx->Parse(text.data(), text.size(), reader))
    {
        z_printf("%s\n", fx->GetError().c_str());
        z_error("zD3D9Shader: failed to create effect from file '%s'\n", Core::QuotedText(path.Get()).Get());
    }
    this->effect = std::move(fx);

    // each parameter's value: the pool's for shared ones, else its own
    zEffectPool& pool = zD3D9Server::Instance()->GetEffectPool();
    const std::vector<zEffectFile::Param>& params = this->effect->GetParams();
    // This array runs parallel to the effect's parameters, as do the locations and sent stamps of
    // a linked program. One index k therefore fits all of them.
    this->values.assign(params.size(), 0);
    this->ownValues.clear();
    for (size_t i = 0; i < params.size(); i++)
    {
        // A shared parameter points at the pool's object, so a value set through one shader is
        // seen by the others that declare it. If the pool returns none, the parameter gets an
        // object of its own.
        zEffectValue* v = params[i].shared ? pool.Declare(params[i]) : 0;
        if (!v)
        {
            // The list holds pointers to separately allocated objects, so the raw pointers in
            // values stay good while it grows.
            this->ownValues.emplace_back(new zEffectValue(params[i]));
            v = this->ownValues.back().get();
        }
        this->values[i] = v;
    }
    // One empty list per technique; CompileTechnique fills it when the technique is first needed.
    this->programs.assign(this->effect->GetTechniques().size(), std::vector<Program>());
    this->curTechnique = 0;
    this->hasBeenValidated = false;
    this->numSends = 0;
    this->SetState(Valid);
    this->ValidateEffect();
    return true;
}

//------------------------------------------------------------------------------
void
zD3D9Shader::ValidateEffect()
{
    z_assert(!this->hasBeenValidated);
    z_assert(this->effect);
    z_assert_as(zD3D9Server::HasDevice(), "d3d9Dev");
    int valid = -1;
    int numTechniques = (int)this->effect->GetTechniques().size();
    // Stops at the first technique that links completely. The ones after it are left until a Begin
    // asks for them, which keeps loading short.
    for (int t = 0; t < numTechniques && valid < 0; t++)
    {
        if (this->CompileTechnique(t))
            valid = t;
    }
    // Set even when no technique passed, so that Begin does not repeat the search each time.
    this->hasBeenValidated = true;
    if (valid < 0)
    {
        z_printf("zD3D9Shader() warning: shader '%s' did not validate!\n", Core::QuotedText(this->GetFilename().Get()).Get());
    }
    // the first technique becomes current whichever passed
    this->SetTechnique(this->effect->GetTechniques()[0].name.c_str());
    // The handles are built once per load, as they depend on the parameter list and not on the
    // current technique.
    this->UpdateParameterHandles();
}

//------------------------------------------------------------------------------
void
zD3D9Shader::UpdateParameterHandles()
{
    z_assert(this->effect);
    for (int& h : this->parameterHandles)
    {
        h = -1;
    }
    const std::vector<zEffectFile::Param>& params = this->effect->GetParams();
    for (size_t i = 0; i < params.size(); i++)
    {
        zShaderState::Param p = params[i].param;
        // A parameter outside the engine's range gets no handle, so the setters cannot reach it,
        // but ApplyValues still sends its value. If two parameters have the same id, the later one
        // takes the handle.
        if (p >= 0 && p < zShaderState::NumParameters)
        {
            this->parameterHandles[p] = (int)i;
        }
    }
}

//------------------------------------------------------------------------------
bool
zD3D9Shader::CompileTechnique(int t)
{
    z_assert(this->effect && t >= 0 && t < (int)this->programs.size());
    const zEffectFile::Technique& tech = this->effect->GetTechniques()[t];
    std::vector<Program>& progs = this->programs[t];
    if (progs.empty())
    {
        // Sized once; the entries then keep their results for as long as the effect is loaded.
        progs.resize(tech.passes.size());
    }
    Platform::GLDevice* dev = Device();
    if (!dev)
    {
        return false;
    }
    // the declarations are built only when a pass is compiled, not on every Begin
    std::string decl;
    bool ok = true;
    for (size_t i = 0; i < tech.passes.size(); i++)
    {
        Program& prog = progs[i];
        // A pass is tried once, whether it links or not. Without the flag a broken pass would be
        // compiled and reported again at each Begin.
        if (!prog.tried)
        {
            prog.tried = true;
            if (decl.empty())
            {
                decl = this->effect->BuildDeclarations();
            }
            // The loop goes on after a failure, so one call reports the errors of all passes. This
            // links the variant without the clip fence; CurrentLinked makes the other one on
            // demand.
            this->LinkPass(t, (int)i, decl, false, prog.open);
        }
        ok = ok && (0 != prog.open.program);
    }
    return ok;
}

//------------------------------------------------------------------------------
bool
zD3D9Shader::LinkPass(int t, int i, const std::string& decl, bool fenced, Linked& linked)
{
    Platform::GLDevice* dev = Device();
    const zEffectFile::Technique& tech = this->effect->GetTechniques()[t];
    const zEffectFile::Pass& pass = tech.passes[i];
    const std::string& common = this->effect->GetCode();
    const std::vector<zEffectFile::Param>& params = this->effect->GetParams();
    // The declarations and the prelude stand first because the common code and the pass body use
    // their names. The #line directive makes compiler messages count lines as in the effect file
    // instead of in this joined text.
    std::string vs = decl + VertexPrelude + common + "#line " + std::to_string(pass.vertexLine) + "\n" + pass.vertex;
    std::string fs = decl + FragmentPrelude + common + "#line " + std::to_string(pass.fragmentLine) + "\n" + pass.fragment;
    std::string log;
    linked.program = zD3D9Server::Instance()->GetProgramCache().Acquire(*dev, vs, fs, &log, fenced);
    // On failure the location and stamp arrays are left unsized, so code that indexes them must
    // test the program first, as ApplyValues does.
    if (!linked.program)
    {
        z_printf("zD3D9Shader: technique '%s' pass '%s' of '%s' does not compile:\n%s\n", Core::QuotedText(tech.name.c_str()).Get(),
                 Core::QuotedText(pass.name.c_str()).Get(), Core::QuotedText(this->effectPath.Get()).Get(), log.c_str());
        return false;
    }
    linked.locations.resize(params.size());
    // Stamp 0 stands for a value not yet sent to this program.
    linked.sent.assign(params.size(), 0);
    // Sampler units are set on the program in use, so it has to be bound here.
    dev->UseProgram(linked.program);
    // A unit is counted for each texture parameter, even one the program does not use: with
    // textures A, B, C and B unused, A gets 0 and C gets 2. ApplyValues counts the same way, and
    // the two loops must stay in step.
    int unit = 0;
    for (size_t k = 0; k < params.size(); k++)
    {
        linked.locations[k] = dev->GetUniform(linked.program, params[k].name.c_str());
        if (zEffectFile::Texture == params[k].type || zEffectFile::TextureCube == params[k].type)
        {
            if (linked.locations[k] >= 0)
                dev->SetUniformInt(linked.locations[k], unit);
            unit++;
        }
    }
    linked.alphaTest = dev->GetUniform(linked.program, Platform::GLEffectState::AlphaTestUniform());
    // No program is left in use, so whoever needs the new one has to bind it, as UseCurrent does.
    dev->UseProgram(0);
    return true;
}

//------------------------------------------------------------------------------
/**
    The fence costs every pixel of a pass (and the driver's early depth
    test), so a pass runs without it unless clip planes are set.
*/
zD3D9Shader::Linked&
zD3D9Shader::CurrentLinked()
{
    // There is no range check here: callers must have a pass running, with curPass at 0 or above.
    Program& prog = this->programs[this->curTechnique][this->curPass];
    Platform::GLDevice* dev = Device();
    if (dev && dev->HasClipPlanes())
    {
        // The fenced variant is linked the first time the pass runs with clip planes set, and
        // fencedTried keeps a failure from being repeated. After a failure its program is 0, and
        // ApplyValues then sends nothing.
        if (!prog.fencedTried)
        {
            prog.fencedTried = true;
            this->LinkPass(this->curTechnique, this->curPass, this->effect->BuildDeclarations(), true, prog.fenced);
        }
        return prog.fenced;
    }
    return prog.open;
}

//------------------------------------------------------------------------------
zD3D9Shader::Linked&
zD3D9Shader::UseCurrent()
{
    Linked& linked = this->CurrentLinked();
    Device()->UseProgram(linked.program);
    // Uniform values live in the GL program, and shaders with the same source share one through
    // the cache. When the claim changes hands, the stamps in sent no longer describe what the
    // program holds, so all values must go out again.
    if (linked.program && zD3D9Server::Instance()->GetProgramCache().Claim(linked.program, this))
    {
        // another effect of the same source sent its values last
        std::fill(linked.sent.begin(), linked.sent.end(), 0);
    }
    return linked;
}

//------------------------------------------------------------------------------
void
zD3D9Shader::ReleasePrograms()
{
    // the programs stay in the device's cache
    this->programs.clear();
}

//------------------------------------------------------------------------------
void
zD3D9Shader::UnloadResource()
{
    z_assert(this->IsLoaded());
    z_assert(this->effect);
    z_printf("Unloading shader '%s'\n", Core::QuotedText(this->GetFilename().Get()).Get());
    // The server must let go of this shader before its effect is freed, or it would keep an
    // unloaded shader as the current one.
    if (zGfxServer2::HasInstance() && zGfxServer2::Instance()->GetShader() == this)
    {
        zGfxServer2::Instance()->SetShader(0);
    }
    this->ReleasePrograms();
    // These are plain pointers into ownValues and the pool, so they go before the objects they
    // point at. The pool's shared values are not freed here.
    this->values.clear();
    this->ownValues.clear();
    this->effect.reset();
    // Forgetting the recorded arguments matters after a reload: SetParams would otherwise skip an
    // argument equal to the old one, though the new value objects never received it.
    this->shaderParams.Clear();
    this->hasBeenValidated = false;
    this->inBegin = false;
    this->curPass = -1;
    this->outerBegins.clear();
    this->SetState(Unloaded);
}

//------------------------------------------------------------------------------
void
zD3D9Shader::OnLost()
{
    z_assert(Lost != this->GetState());
    z_assert(this->effect);
    this->SetState(Lost);
    // The effect and its programs are kept. Clearing the record makes SetParams pass on its
    // arguments in full next time instead of comparing them with earlier ones.
    this->shaderParams.Clear();
}

//------------------------------------------------------------------------------
void
zD3D9Shader::OnRestored()
{
    z_assert(Lost == this->GetState());
    z_assert(this->effect);
    // Nothing is loaded again, because OnLost kept the effect.
    this->SetState(Valid);
}

//------------------------------------------------------------------------------
int
zD3D9Shader::GetByteSize()
{
    // An estimate, not a measured size: 4000 characters of code and 10 parameters count as 4000 +
    // 2560 = 6560 bytes. Without an effect it is 0.
    return this->effect ? (int)(this->effect->GetCode().size() + 256 * this->effect->GetParams().size()) : 0;
}

//------------------------------------------------------------------------------
bool
zD3D9Shader::HasTechnique(const char* t) const
{
    z_assert(t);
    z_assert(this->effect);
    return this->effect->FindTechnique(t) >= 0;
}

//------------------------------------------------------------------------------
bool
zD3D9Shader::SetTechnique(const char* t)
{
    z_assert(t);
    z_assert(this->effect);
    int index = this->effect->FindTechnique(t);
    if (index < 0)
    {
        z_error("zD3D9Shader::SetTechnique(%s): technique not found in shader file %s!\n", Core::QuotedText(t).Get(),
                Core::QuotedText(this->GetFilename().Get()).Get());
    }
    // no device emulates vertex shaders here
    this->curTechniqueNeedsSoftwareVertexProcessing = false;
    // Just the index changes here. The passes of the technique are compiled by the next Begin, if
    // that has not been done before.
    this->curTechnique = index;
    return true;
}

//------------------------------------------------------------------------------
const char*
zD3D9Shader::GetTechnique() const
{
    z_assert(this->effect);
    // The pointer leads into the effect's own data and is good until the shader is unloaded.
    return this->effect->GetTechniques()[this->curTechnique].name.c_str();
}

//------------------------------------------------------------------------------
bool
zD3D9Shader::IsParameterUsed(zShaderState::Param p)
{
    z_assert(p >= 0 && p < zShaderState::NumParameters);
    // True when the effect file declares the parameter, even if no pass reads it.
    return this->parameterHandles[p] >= 0;
}

//------------------------------------------------------------------------------
zEffectValue*
zD3D9Shader::Value(zShaderState::Param p)
{
    z_assert_as(this->effect && (p >= 0) && (p < zShaderState::NumParameters),
                "this->effect && (p < zShaderState::NumParameters)");
    int h = this->parameterHandles[p];
    // The setters treat null as nothing to do, so setting a parameter the effect lacks is silently
    // ignored.
    if (h < 0)
    {
        return 0;
    }
    // Counts writes to value objects, not uniforms sent; several writes before a pass lead to one
    // upload.
    this->numSends++;
    return this->values[h];
}

//------------------------------------------------------------------------------
void
zD3D9Shader::SetBool(zShaderState::Param p, bool val)
{
    // The record is what SetParams compares with, so the single setters must keep it current. Take
    // SetParams with 1, SetInt with 2, then SetParams with 1 again: without the record the last
    // call would look unchanged and be skipped.
    this->shaderParams.SetArg(p, zShaderArg(val));
    // Bools are kept as ints because ApplyValues sends both types through the same int upload.
    int i = val ? 1 : 0;
    if (zEffectValue* v = this->Value(p))
        v->SetInts(&i, 1);
}

void
zD3D9Shader::SetInt(zShaderState::Param p, int val)
{
    this->shaderParams.SetArg(p, zShaderArg(val));
    if (zEffectValue* v = this->Value(p))
        v->SetInts(&val, 1);
}

void
zD3D9Shader::SetFloat(zShaderState::Param p, float val)
{
    this->shaderParams.SetArg(p, zShaderArg(val));
    if (zEffectValue* v = this->Value(p))
        v->SetFloats(&val, 1);
}

void
zD3D9Shader::SetVector4(zShaderState::Param p, const vector4& val)
{
    this->shaderParams.SetArg(p, zShaderArg(val));
    // The count handed to SetFloats is in values of the parameter's type, so these four floats
    // count as 1.
    float f[4] = { val.x, val.y, val.z, val.w };
    if (zEffectValue* v = this->Value(p))
        v->SetFloats(f, 1);
}

void
zD3D9Shader::SetVector3(zShaderState::Param p, const vector3& val)
{
    // The fourth component is filled with 1: (2, 3, 4) arrives in the shader as (2, 3, 4, 1).
    this->SetVector4(p, vector4(val.x, val.y, val.z, 1.0f));
}

void
zD3D9Shader::SetFloat4(zShaderState::Param p, const float* val)
{
    // Reads four floats, so the array must hold at least that many.
    this->SetVector4(p, vector4(val[0], val[1], val[2], val[3]));
}

void
zD3D9Shader::SetMatrix(zShaderState::Param p, const matrix44& val)
{
    this->shaderParams.SetArg(p, zShaderArg(val));
    // Passes the address of the first of 16 floats in a row, counted as one matrix.
    if (zEffectValue* v = this->Value(p))
        v->SetFloats(&val.m[0][0], 1);
}

//------------------------------------------------------------------------------
void
zD3D9Shader::SetTexture(zShaderState::Param p, zTexture2* tex)
{
    z_assert_as(this->effect && (p >= 0) && (p < zShaderState::NumParameters),
                "this->effect && (p < zShaderState::NumParameters)");
    // Setting the same texture again ends here, and its value object stays untouched. A null
    // texture goes on and is stored, so that the next ApplyValues binds none.
    if (tex && this->shaderParams.IsParameterValid(p))
    {
        zTexture2* cur = this->shaderParams.GetArg(p).GetTexture();
        if (cur && cur->GetUniqueId() == tex->GetUniqueId())
        {
            return;
        }
    }
    this->shaderParams.SetArg(p, zShaderArg(tex));
    if (zEffectValue* v = this->Value(p))
        v->SetTexture(tex);
}

//------------------------------------------------------------------------------
void
zD3D9Shader::SetBoolArray(zShaderState::Param p, const bool* array, int count)
{
    // A negative count would turn into a huge size, so it is taken as 0. The copy is needed
    // because a bool and an int differ in size.
    std::vector<int> ints(count > 0 ? count : 0);
    for (int i = 0; i < count; i++)
        ints[i] = array[i] ? 1 : 0;
    if (zEffectValue* v = this->Value(p))
        v->SetInts(ints.data(), count);
}

void
zD3D9Shader::SetIntArray(zShaderState::Param p, const int* array, int count)
{
    if (zEffectValue* v = this->Value(p))
        v->SetInts(array, count);
}

void
zD3D9Shader::SetFloatArray(zShaderState::Param p, const float* array, int count)
{
    if (zEffectValue* v = this->Value(p))
        v->SetFloats(array, count);
}

void
zD3D9Shader::SetFloat4Array(zShaderState::Param p, const float* array, int count)
{
    // The count is in vectors: a count of 3 needs 12 floats in the array.
    if (zEffectValue* v = this->Value(p))
        v->SetFloats(array, count);
}

void
zD3D9Shader::SetVector4Array(zShaderState::Param p, const vector4* array, int count)
{
    std::vector<float> f;
    for (int i = 0; i < count; i++)
    {
        // Written out by component, so the result does not depend on how vector4 lies in memory.
        // Two vectors give 8 floats, still passed with a count of 2.
        f.insert(f.end(), { array[i].x, array[i].y, array[i].z, array[i].w });
    }
    if (zEffectValue* v = this->Value(p))
        v->SetFloats(f.data(), count);
}

void
zD3D9Shader::SetMatrixArray(zShaderState::Param p, const matrix44* array, int count)
{
    std::vector<float> f;
    for (int i = 0; i < count; i++)
    {
        // The end pointer stands just past the 16th float, so a whole matrix is appended in
        // storage order.
        f.insert(f.end(), &array[i].m[0][0], &array[i].m[0][0] + 16);
    }
    if (zEffectValue* v = this->Value(p))
        v->SetFloats(f.data(), count);
}

void
zD3D9Shader::SetMatrixPointerArray(zShaderState::Param p, const matrix44** array, int count)
{
    std::vector<float> f;
    for (int i = 0; i < count; i++)
    {
        // Every pointer up to count is followed, so none of them may be null.
        f.insert(f.end(), &array[i]->m[0][0], &array[i]->m[0][0] + 16);
    }
    if (zEffectValue* v = this->Value(p))
        v->SetFloats(f.data(), count);
}

//------------------------------------------------------------------------------
void
zD3D9Shader::SendArg(zShaderState::Param p, const zShaderArg& arg)
{
    zEffectValue* v = this->Value(p);
    // The parameter must exist in the effect. SetParams makes sure of that by testing the handle
    // before it calls this.
    z_assert(v);
    switch (arg.GetType())
    {
    case zShaderArg::Bool:
    {
        int i = arg.GetBool() ? 1 : 0;
        v->SetInts(&i, 1);
        break;
    }
    case zShaderArg::Int:
    {
        int i = arg.GetInt();
        v->SetInts(&i, 1);
        break;
    }
    case zShaderArg::Float:
    {
        float f = arg.GetFloat();
        v->SetFloats(&f, 1);
        break;
    }
    // Four floats are read from x onwards, so the components have to lie next to each other.
    case zShaderArg::Float4: v->SetFloats(&arg.GetFloat4().x, 1); break;
    case zShaderArg::Matrix44:
    {
        matrix44 m = arg.GetMatrix44();
        v->SetFloats(&m.m[0][0], 1);
        break;
    }
    case zShaderArg::Texture: v->SetTexture(arg.GetTexture()); break;
    default: break;
    }
}

//------------------------------------------------------------------------------
void
zD3D9Shader::SetParams(const zShaderParams& params)
{
    z_assert(this->effect);
    int n = params.GetNumValidParams();
    for (int i = 0; i < n; i++)
    {
        zShaderState::Param p = params.GetParamByIndex(i);
        const zShaderArg& arg = params.GetArgByIndex(i);
        // The range test comes first because p indexes parameterHandles right after it. Parameters
        // the effect lacks and void arguments are passed over without a message.
        if (p < 0 || p >= zShaderState::NumParameters || this->parameterHandles[p] < 0 ||
            zShaderArg::Void == arg.GetType())
        {
            continue;
        }
        // An argument equal to the recorded one is not written again. That keeps the stamp of its
        // value, and ApplyValues can then skip the upload as well.
        if (this->shaderParams.IsParameterValid(p) && this->shaderParams.GetArg(p) == arg)
        {
            continue;
        }
        this->shaderParams.SetArg(p, arg);
        this->SendArg(p, arg);
    }
}

//------------------------------------------------------------------------------
int
zD3D9Shader::Begin(bool saveState)
{
    z_assert(this->effect);
    if (!this->hasBeenValidated)
    {
        this->ValidateEffect();
    }
    Platform::GLDevice* dev = Device();
    // Returns 0 passes if any pass of the technique fails to link, before any state has changed. A
    // caller that gets 0 must not call End, which inside an outer begin would close the outer one.
    if (!dev || !this->CompileTechnique(this->curTechnique))
    {
        return 0;
    }
    if (this->inBegin)
    {
        // A begin inside a running one puts the outer technique, pass and save flag on a stack,
        // and the matching End takes them off again.
        this->outerBegins.push_back({ this->curTechnique, this->curPass, this->savedState });
    }
    // Remembered so that End restores the effect state exactly when this Begin has saved it.
    this->savedState = saveState;
    if (saveState)
    {
        dev->GetEffectState().Save();
    }
    this->inBegin = true;
    return (int)this->effect->GetTechniques()[this->curTechnique].passes.size();
}

//------------------------------------------------------------------------------
void
zD3D9Shader::ApplyValues(Linked& prog, bool allStates)
{
    Platform::GLDevice* dev = Device();
    // The program test also protects the arrays below, which have no entries after a failed link.
    if (!dev || this->curPass < 0 || !prog.program)
    {
        return;
    }
    Platform::GLEffectState& gs = dev->GetEffectState();
    const zEffectFile::Pass& pass = this->effect->GetTechniques()[this->curTechnique].passes[this->curPass];
    for (const zEffectFile::State& st : pass.states)
    {
        // A state tied to a parameter is set on every call, as its value may have changed. A
        // constant state is set at the start of the pass, and CommitChanges leaves it alone.
        if (st.paramIndex >= 0)
            gs.Set(st.state, this->values[st.paramIndex]->AsStateValue());
        else if (allStates)
            gs.Set(st.state, st.value);
    }
    // Follows the state loop because the pass may have just changed the alpha test, whose values
    // reach the shader as a uniform.
    gs.ApplyAlphaTest(prog.alphaTest);

    const std::vector<zEffectFile::Param>& params = this->effect->GetParams();
    // Counts units as LinkPass does, including those of textures the program does not use;
    // otherwise the samplers would read the wrong units.
    int unit = 0;
    for (size_t k = 0; k < params.size(); k++)
    {
        const zEffectValue* v = this->values[k];
        int loc = prog.locations[k];
        bool isTexture = zEffectFile::Texture == params[k].type || zEffectFile::TextureCube == params[k].type;
        if (isTexture)
        {
            // texture units are shared by every program: bind each time
            zTexture2* tex = v->GetTexture();
            if (loc >= 0)
            {
                gs.BindTexture(unit, tex ? tex->GetDeviceTexture() : 0, zEffectFile::TextureCube == params[k].type,
                               (Platform::GLEffectState::SamplerAddress)params[k].address,
                               (Platform::GLEffectState::SamplerFilter)params[k].filter);
            }
            unit++;
            continue;
        }
        // A negative location means the linked program does not use the parameter. An equal stamp
        // means it already holds this value. A shared value changed through another shader has a
        // new stamp, so it is sent here too.
        if (loc < 0 || prog.sent[k] == v->GetStamp())
        {
            continue;
        }
        prog.sent[k] = v->GetStamp();
        switch (params[k].type)
        {
        case zEffectFile::Bool:
        case zEffectFile::Int: Platform::GLEffectState::SetUniformIntArray(loc, v->GetInts(), v->GetCount()); break;
        case zEffectFile::Float:
            Platform::GLEffectState::SetUniformFloatArray(loc, v->GetFloats(), v->GetCount());
            break;
        case zEffectFile::Float4:
            Platform::GLEffectState::SetUniformFloat4Array(loc, v->GetFloats(), v->GetCount());
            break;
        case zEffectFile::Matrix44:
            Platform::GLEffectState::SetUniformMatrixArray(loc, v->GetFloats(), v->GetCount());
            break;
        default: break;
        }
    }
}

//------------------------------------------------------------------------------
void
zD3D9Shader::BeginPass(int pass)
{
    z_assert(this->effect);
    z_assert(this->hasBeenValidated);
    z_assert(this->inBegin);
    const std::vector<Program>& progs = this->programs[this->curTechnique];
    // A bad index or a pass that did not link leaves curPass as it was and sends nothing.
    if (pass < 0 || pass >= (int)progs.size() || !progs[pass].open.program)
    {
        z_printf("zD3D9Shader:BeginPass() failed on effect\n");
        return;
    }
    // Must be set before UseCurrent, which picks the program by it.
    this->curPass = pass;
    this->ApplyValues(this->UseCurrent(), true);
}

//------------------------------------------------------------------------------
void
zD3D9Shader::CommitChanges()
{
    // a shader that is not loaded has nothing to send
    if (!this->effect)
    {
        return;
    }
    z_assert(this->hasBeenValidated);
    // There is no program to send to outside a pass, so the call just prints a message.
    if (this->curPass < 0)
    {
        z_printf("zD3D9Shader: CommitChanges() failed on effect\n");
        return;
    }
    // another program may have been used inside the pass, or the clip
    // planes set since
    this->ApplyValues(this->UseCurrent(), false);
}

//------------------------------------------------------------------------------
void
zD3D9Shader::EndPass()
{
    z_assert(this->effect);
    z_assert(this->hasBeenValidated);
    if (this->curPass < 0)
    {
        z_printf("zD3D9Shader: EndPass() failed on effect\n");
        return;
    }
    // The program and the pass states stay in place; the next BeginPass replaces them, or End puts
    // them away.
    this->curPass = -1;
}

//------------------------------------------------------------------------------
void
zD3D9Shader::End()
{
    z_assert(this->effect);
    z_assert(this->hasBeenValidated);
    if (!this->inBegin)
    {
        z_printf("End() failed on effect\n");
        return;
    }
    Platform::GLDevice* dev = Device();
    // Looks at the flag of the begin that is closing, so it has to run before the outer flag is
    // brought back below.
    if (dev && this->savedState)
    {
        dev->GetEffectState().Restore();
    }
    if (!this->outerBegins.empty())
    {
        // back inside the outer begin, its pass still running
        const OuterBegin outer = this->outerBegins.back();
        this->outerBegins.pop_back();
        this->curTechnique = outer.technique;
        this->curPass = outer.pass;
        this->savedState = outer.savedState;
        // The inner begin may have left another program in use, so the one of the outer pass is
        // bound again. No values are sent here; those changed meanwhile go out with the next
        // CommitChanges.
        if (dev && this->curPass >= 0)
        {
            dev->UseProgram(this->CurrentLinked().program);
        }
        // The outer begin is still open, so inBegin stays true and a program stays in use.
        return;
    }
    // Reached when the outermost begin closes; after this the device has no program in use.
    this->inBegin = false;
    this->curPass = -1;
    if (dev)
    {
        dev->UseProgram(0);
    }
}
