//------------------------------------------------------------------------------
//  Render states, texture units and uniform arrays of effects on GL.
//------------------------------------------------------------------------------
#define GL_GLEXT_PROTOTYPES 1
#include "platform/gfx/gleffectstate.h"
#include <GL/glcorearb.h>
#include <cstring>

namespace Platform
{
namespace
{
// Keeps a table of Direct3D-numbered render states and turns them into GL calls, next to the
// sampler objects, uniform uploads and small textures that effects use. Set writes the table and
// then calls Apply, which translates the value through lookup functions; blend, stencil and
// depth-bias calls combine several table entries, so the table must be current before Apply runs.
// Save pushes a copy of the table and Restore sends differing states back through Set. Alpha test
// values stay in the table until ApplyAlphaTest uploads them. BindTexture creates samplers on
// first use and Discard deletes them.
GLenum
Blend(uint32_t v)
{
    switch (v)
    {
    case 1: return GL_ZERO;
    case 2: return GL_ONE;
    case 3: return GL_SRC_COLOR;
    case 4: return GL_ONE_MINUS_SRC_COLOR;
    case 5: return GL_SRC_ALPHA;
    case 6: return GL_ONE_MINUS_SRC_ALPHA;
    case 7: return GL_DST_ALPHA;
    case 8: return GL_ONE_MINUS_DST_ALPHA;
    case 9: return GL_DST_COLOR;
    case 10: return GL_ONE_MINUS_DST_COLOR;
    case 11: return GL_SRC_ALPHA_SATURATE;
    // A number outside the list, 0 included, becomes GL_ONE: for the source that equals its
    // default, for the destination it makes blending additive.
    default: return GL_ONE;
    }
}

// Shared by the depth test and both stencil faces. 8, the default of the stencil functions, has no
// case of its own and reaches GL_ALWAYS through the default branch, as does 0.
GLenum
Compare(uint32_t v)
{
    switch (v)
    {
    case 1: return GL_NEVER;
    case 2: return GL_LESS;
    case 3: return GL_EQUAL;
    case 4: return GL_LEQUAL;
    case 5: return GL_GREATER;
    case 6: return GL_NOTEQUAL;
    case 7: return GL_GEQUAL;
    default: return GL_ALWAYS;
    }
}

// 1 (keep) is handled by the default branch. 4 and 5 stop at the ends of the range while 7 and 8
// wrap: in an 8-bit buffer, incrementing 255 gives 255 with 4 and 0 with 7.
GLenum
StencilOp(uint32_t v)
{
    switch (v)
    {
    case 2: return GL_ZERO;
    case 3: return GL_REPLACE;
    case 4: return GL_INCR;
    case 5: return GL_DECR;
    case 6: return GL_INVERT;
    case 7: return GL_INCR_WRAP;
    case 8: return GL_DECR_WRAP;
    default: return GL_KEEP;
    }
}

GLenum
BlendEquation(uint32_t v)
{
    switch (v)
    {
    case 2: return GL_FUNC_SUBTRACT;
    case 3: return GL_FUNC_REVERSE_SUBTRACT;
    case 4: return GL_MIN;
    case 5: return GL_MAX;
    default: return GL_FUNC_ADD;
    }
}

// Float states travel as raw bits in the integer table, so 0x3f800000 reads as 1.0. Copying the
// bytes avoids both a numeric conversion and an aliasing violation.
float
AsFloat(uint32_t v)
{
    float f;
    memcpy(&f, &v, sizeof(f));
    return f;
}

// The gate for Set and the list that Reset and Restore walk. A state added to the enum and to
// Apply but not here would be ignored by Set and never restored.
const int Known[] = {
    GLEffectState::ZEnable,
    GLEffectState::FillMode,
    GLEffectState::ZWriteEnable,
    GLEffectState::AlphaTestEnable,
    GLEffectState::SrcBlend,
    GLEffectState::DestBlend,
    GLEffectState::CullMode,
    GLEffectState::ZFunc,
    GLEffectState::AlphaRef,
    GLEffectState::AlphaFunc,
    GLEffectState::AlphaBlendEnable,
    GLEffectState::StencilEnable,
    GLEffectState::StencilFail,
    GLEffectState::StencilZFail,
    GLEffectState::StencilPass,
    GLEffectState::StencilFunc,
    GLEffectState::StencilRef,
    GLEffectState::StencilMask,
    GLEffectState::StencilWriteMask,
    GLEffectState::ColorWriteEnable,
    GLEffectState::BlendOp,
    GLEffectState::SlopeScaleDepthBias,
    GLEffectState::TwoSidedStencilMode,
    GLEffectState::CcwStencilFail,
    GLEffectState::CcwStencilZFail,
    GLEffectState::CcwStencilPass,
    GLEffectState::CcwStencilFunc,
    GLEffectState::DepthBias,
};
} // namespace

//------------------------------------------------------------------------------
GLEffectState::GLEffectState() :
    saveDepth(0)
{
    // Fills the slots of unknown numbers too, with 0, so Get has a defined answer for them. No GL
    // call is made here, so the object can exist before a context does; Reset does the sending.
    for (int i = 0; i < NumStates; i++)
    {
        this->values[i] = GetDefault(i);
    }
    memset(this->saved, 0, sizeof(this->saved));
    // A zero name marks a sampler that BindTexture has yet to create.
    memset(this->samplers, 0, sizeof(this->samplers));
}

//------------------------------------------------------------------------------
bool
GLEffectState::IsSupported(int state)
{
    for (int k : Known)
    {
        if (k == state)
            return true;
    }
    return false;
}

//------------------------------------------------------------------------------
uint32_t
GLEffectState::GetDefault(int state)
{
    switch (state)
    {
    case ZEnable: return 1;
    case FillMode: return 3;
    case ZWriteEnable: return 1;
    case SrcBlend: return 2;
    case DestBlend: return 1;
    // the device culls clockwise triangles unless told otherwise
    case CullMode: return 2;
    case ZFunc: return 4;
    case AlphaFunc: return 8;
    case StencilFail:
    case StencilZFail:
    case StencilPass:
    case CcwStencilFail:
    case CcwStencilZFail:
    case CcwStencilPass: return 1;
    case StencilFunc:
    case CcwStencilFunc: return 8;
    case StencilMask:
    case StencilWriteMask: return 0xffffffffu;
    case ColorWriteEnable: return 0xf;
    case BlendOp: return 1;
    // Leaves the remaining switches off and the reference values at 0. For the two depth biases,
    // all-zero bits are also 0.0f.
    default: return 0;
    }
}

//------------------------------------------------------------------------------
void
GLEffectState::Reset()
{
    // The table is completed before anything is applied, because one Apply may read several
    // entries. In a single loop, applying SrcBlend would send the new source factor along with the
    // old destination factor and blend operation.
    for (int k : Known)
    {
        this->values[k] = GetDefault(k);
    }
    for (int k : Known)
    {
        this->Apply(k, this->values[k]);
    }
    // Saves still open are dropped; a Restore that arrives later finds depth 0 and does nothing.
    this->saveDepth = 0;
}

//------------------------------------------------------------------------------
void
GLEffectState::Discard()
{
    for (auto& row : this->samplers)
    {
        for (GLuint& s : row)
        {
            if (s)
                glDeleteSamplers(1, &s);
            // Back to the not-yet-created mark, so the next BindTexture with this combination
            // makes a new sampler instead of binding a deleted name.
            s = 0;
        }
    }
    this->saveDepth = 0;
}

//------------------------------------------------------------------------------
void
GLEffectState::Set(int state, uint32_t value)
{
    if (state < 0 || state >= NumStates || !IsSupported(state))
    {
        return;
    }
    // Must come before Apply: the blend, stencil and bias branches read the table and not the
    // argument.
    this->values[state] = value;
    this->Apply(state, value);
}

//------------------------------------------------------------------------------
uint32_t
GLEffectState::Get(int state) const
{
    return (state >= 0 && state < NumStates) ? this->values[state] : 0;
}

//------------------------------------------------------------------------------
void
GLEffectState::Save()
{
    if (this->saveDepth < MaxSaveDepth)
    {
        memcpy(this->saved[this->saveDepth], this->values, sizeof(this->values));
    }
    // Counted even when nothing was copied, so that each Restore still pairs with its own Save. At
    // the ninth nested Save the depth becomes 9 while only slots 0 to 7 hold data.
    this->saveDepth++;
}

//------------------------------------------------------------------------------
void
GLEffectState::Restore()
{
    if (0 == this->saveDepth)
    {
        return;
    }
    this->saveDepth--;
    // This level was too deep to be kept, so its changes stay in force for now. The next Restore
    // that has a slot compares against its older copy and undoes them as well.
    if (this->saveDepth >= MaxSaveDepth)
    {
        return;
    }
    const uint32_t* s = this->saved[this->saveDepth];
    for (int k : Known)
    {
        // The comparison is with the table, so unchanged states cost no GL call. A state that
        // other code changed directly in GL is not noticed here.
        if (s[k] != this->values[k])
        {
            this->Set(k, s[k]);
        }
    }
}

//------------------------------------------------------------------------------
void
GLEffectState::ApplyBlend()
{
    glBlendFunc(Blend(this->values[SrcBlend]), Blend(this->values[DestBlend]));
    glBlendEquation(BlendEquation(this->values[BlendOp]));
}

//------------------------------------------------------------------------------
void
GLEffectState::ApplyStencil()
{
    const uint32_t* v = this->values;
    GLint ref = (GLint)v[StencilRef];
    GLuint mask = v[StencilMask];
    // Direct3D's clockwise faces are GL's back faces (see GLDevice::SetCullMode)
    glStencilOpSeparate(GL_BACK, StencilOp(v[StencilFail]), StencilOp(v[StencilZFail]), StencilOp(v[StencilPass]));
    glStencilFuncSeparate(GL_BACK, Compare(v[StencilFunc]), ref, mask);
    // With two-sided stencil off, the front faces get the same settings as the back faces. They
    // have to be sent again, since GL keeps the faces apart and would otherwise hold on to the
    // last counter-clockwise values. Reference and read mask are common to both faces in either
    // case.
    if (v[TwoSidedStencilMode])
    {
        glStencilOpSeparate(GL_FRONT, StencilOp(v[CcwStencilFail]), StencilOp(v[CcwStencilZFail]),
                            StencilOp(v[CcwStencilPass]));
        glStencilFuncSeparate(GL_FRONT, Compare(v[CcwStencilFunc]), ref, mask);
    }
    else
    {
        glStencilOpSeparate(GL_FRONT, StencilOp(v[StencilFail]), StencilOp(v[StencilZFail]),
                            StencilOp(v[StencilPass]));
        glStencilFuncSeparate(GL_FRONT, Compare(v[StencilFunc]), ref, mask);
    }
    glStencilMask(v[StencilWriteMask]);
}

//------------------------------------------------------------------------------
void
GLEffectState::Apply(int state, uint32_t value)
{
    switch (state)
    {
    case ZEnable:
        if (value)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        break;
    case FillMode: glPolygonMode(GL_FRONT_AND_BACK, 1 == value ? GL_POINT : (2 == value ? GL_LINE : GL_FILL)); break;
    case ZWriteEnable: glDepthMask(value ? GL_TRUE : GL_FALSE); break;
    case CullMode:
        if (2 == value || 3 == value)
        {
            glEnable(GL_CULL_FACE);
            // 2 culls clockwise triangles, which are GL's back faces as long as counter-clockwise
            // counts as front; 3 culls the others.
            glCullFace(2 == value ? GL_BACK : GL_FRONT);
        }
        else
        {
            glDisable(GL_CULL_FACE);
        }
        break;
    case ZFunc: glDepthFunc(Compare(value)); break;
    case AlphaBlendEnable:
        if (value)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        break;
    case SrcBlend:
    case DestBlend:
    case BlendOp: this->ApplyBlend(); break;
    case StencilEnable:
        if (value)
            glEnable(GL_STENCIL_TEST);
        else
            glDisable(GL_STENCIL_TEST);
        break;
    case StencilFail:
    case StencilZFail:
    case StencilPass:
    case StencilFunc:
    case StencilRef:
    case StencilMask:
    case StencilWriteMask:
    case TwoSidedStencilMode:
    case CcwStencilFail:
    case CcwStencilZFail:
    case CcwStencilPass:
    case CcwStencilFunc: this->ApplyStencil(); break;
    case ColorWriteEnable:
        // Bits 1, 2, 4 and 8 stand for red, green, blue and alpha: 7 writes colour and leaves
        // alpha alone, the default 0xf writes all four.
        glColorMask((value & 1) ? GL_TRUE : GL_FALSE, (value & 2) ? GL_TRUE : GL_FALSE,
                    (value & 4) ? GL_TRUE : GL_FALSE, (value & 8) ? GL_TRUE : GL_FALSE);
        break;
    case SlopeScaleDepthBias:
    case DepthBias:
    {
        // GL takes slope and bias in one call, so a change of either reads both from the table.
        float slope = AsFloat(this->values[SlopeScaleDepthBias]);
        float bias = AsFloat(this->values[DepthBias]);
        if (0.0f == slope && 0.0f == bias)
        {
            glDisable(GL_POLYGON_OFFSET_FILL);
        }
        else
        {
            // Direct3D's bias is in depth units; GL's in steps of a 24-bit buffer
            glEnable(GL_POLYGON_OFFSET_FILL);
            // 16777216 is 2 to the 24th: a bias of 0.0001 becomes about 1678 steps.
            glPolygonOffset(slope, bias * 16777216.0f);
        }
        break;
    }
    default:
        // alpha test: read by the fragment stage through ApplyAlphaTest
        break;
    }
}

//------------------------------------------------------------------------------
void
GLEffectState::ApplyAlphaTest(int location) const
{
    // A negative location means the program has no such uniform. Otherwise the upload goes to the
    // program currently in use, so that must be the one the location came from.
    if (location < 0)
    {
        return;
    }
    // The comparison keeps its Direct3D number (5 is greater, 8 always); 0 is free to mean off, as
    // the comparisons start at 1.
    float func = this->values[AlphaTestEnable] ? (float)this->values[AlphaFunc] : 0.0f;
    // Only the low byte counts: a reference of 128 arrives as about 0.502.
    float ref = (float)(this->values[AlphaRef] & 0xff) / 255.0f;
    glUniform4f(location, func, ref, 0.0f, 0.0f);
}

//------------------------------------------------------------------------------
void
GLEffectState::BindTexture(int unit, unsigned texture, bool cube, SamplerAddress address, SamplerFilter filter)
{
    if (unit < 0 || unit >= MaxTextureUnits)
    {
        return;
    }
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D, texture);
    // the other target of the unit must not hold a stale texture of the same unit number
    glBindTexture(cube ? GL_TEXTURE_2D : GL_TEXTURE_CUBE_MAP, 0);
    // Values outside the enums fall back to Wrap and Linear, which also keeps the index into the
    // sampler table in range.
    int a = (address >= 0 && address < NumAddressModes) ? address : Wrap;
    int f = (filter >= 0 && filter < NumFilters) ? filter : Linear;
    GLuint& sampler = this->samplers[a][f];
    // One sampler per combination of addressing and filter, shared by all units that ask for it.
    // Its settings must not be changed later, or every unit using it would change too.
    if (!sampler)
    {
        // In the order of SamplerAddress, which indexes it.
        static const GLint wraps[] = { GL_REPEAT, GL_CLAMP_TO_EDGE, GL_MIRRORED_REPEAT };
        glGenSamplers(1, &sampler);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wraps[a]);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wraps[a]);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, wraps[a]);
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, Point == f ? GL_NEAREST : GL_LINEAR);
        // Only Trilinear reads mip levels, so a texture bound with it needs its complete chain;
        // the other two sample the base level alone.
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER,
                            Point == f ? GL_NEAREST : (Trilinear == f ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR));
    }
    // Takes the plain unit number, unlike glActiveTexture. While bound, the sampler overrides the
    // filter and wrap settings stored in the texture itself.
    glBindSampler(unit, sampler);
    // Unit 0 is left active, so code that binds without choosing a unit does not disturb the one
    // just set.
    glActiveTexture(GL_TEXTURE0);
}

//------------------------------------------------------------------------------
void GLEffectState::SetUniformFloat4Array(int location, const float* v, int count) { glUniform4fv(location, count, v); }
void GLEffectState::SetUniformIntArray(int location, const int* v, int count) { glUniform1iv(location, count, v); }
void GLEffectState::SetUniformFloatArray(int location, const float* v, int count) { glUniform1fv(location, count, v); }

void
GLEffectState::SetUniformMatrixArray(int location, const float* m, int count)
{
    // Not transposed: GL reads the stored rows as columns, so `M * p` in GLSL gives the same
    // result as p * M with row vectors.
    glUniformMatrix4fv(location, count, GL_FALSE, m);
}

//------------------------------------------------------------------------------
unsigned
GLEffectState::CreateTextureRGBA(int width, int height, const void* rgba)
{
    if (width <= 0 || height <= 0)
    {
        return 0;
    }
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // Rows are read without padding. The setting is GL-wide and remains after this call.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Builds the levels from level 0, so that the texture is complete for Trilinear as well.
    glGenerateMipmap(GL_TEXTURE_2D);
    // Leaves the active unit without a 2D texture; whatever was bound there before is not put
    // back.
    glBindTexture(GL_TEXTURE_2D, 0);
    return t;
}

void
GLEffectState::DeleteTexture(unsigned texture)
{
    GLuint t = texture;
    glDeleteTextures(1, &t);
}
} // namespace Platform
