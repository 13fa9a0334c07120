#pragma once
//------------------------------------------------------------------------------
/**
    What effects set on the GL device: render states named by their
    Direct3D numbers and values, texture units with sampler settings, and
    uniform arrays.

    Render states keep a table of the values last set (Direct3D defaults at
    first); every Set reaches GL, so a state that other code changed behind
    the table is still set again. Save and Restore bracket an effect that
    saves the device state. Alpha testing, which core GL does not have, is
    kept in the table and handed to the fragment stage through the uniform
    `hvAlphaTestState` (see AlphaTestUniform).

    Main thread, with the device's context current.
*/
#include <cstdint>

namespace Platform
{
class GLEffectState
{
public:
    /// the Direct3D render state numbers understood here
    enum RenderState
    {
        ZEnable = 7,
        FillMode = 8,
        ZWriteEnable = 14,
        AlphaTestEnable = 15,
        SrcBlend = 19,
        DestBlend = 20,
        CullMode = 22,
        ZFunc = 23,
        AlphaRef = 24,
        AlphaFunc = 25,
        AlphaBlendEnable = 27,
        StencilEnable = 52,
        StencilFail = 53,
        StencilZFail = 54,
        StencilPass = 55,
        StencilFunc = 56,
        StencilRef = 57,
        StencilMask = 58,
        StencilWriteMask = 59,
        ColorWriteEnable = 168,
        BlendOp = 171,
        SlopeScaleDepthBias = 175,
        TwoSidedStencilMode = 185,
        CcwStencilFail = 186,
        CcwStencilZFail = 187,
        CcwStencilPass = 188,
        CcwStencilFunc = 189,
        DepthBias = 195,
        NumStates = 256,
    };
    enum SamplerAddress
    {
        Wrap = 0,
        Clamp,
        Mirror,
        NumAddressModes,
    };
    enum SamplerFilter
    {
        Point = 0,
        Linear,
        Trilinear,
        NumFilters,
    };
    enum { MaxTextureUnits = 16 };

    GLEffectState();
    GLEffectState(const GLEffectState&) = delete;
    GLEffectState& operator=(const GLEffectState&) = delete;

    /// true for the state numbers of the enum
    static bool IsSupported(int state);
    /// the Direct3D default of a state
    static uint32_t GetDefault(int state);

    /// sets every known state to its default; call with a fresh context
    void Reset();
    /// forgets GL objects (the context is gone)
    void Discard();
    /// applies a state; unknown states are ignored
    void Set(int state, uint32_t value);
    uint32_t Get(int state) const;
    /// remembers the whole table; Restore sets back what changed since the
    /// matching Save. Saves nest (a pass around a phase), MaxSaveDepth deep;
    /// deeper ones are counted but not kept
    void Save();
    void Restore();
    enum { MaxSaveDepth = 8 };

    /// binds a 2D or cube texture (0 for none) with sampler settings to a unit
    void BindTexture(int unit, unsigned texture, bool cube, SamplerAddress address, SamplerFilter filter);

    /// uniform arrays, matrices row-major for row vectors as the device takes them
    static void SetUniformFloat4Array(int location, const float* v, int count);
    static void SetUniformMatrixArray(int location, const float* m, int count);
    static void SetUniformIntArray(int location, const int* v, int count);
    static void SetUniformFloatArray(int location, const float* v, int count);
    /// the name of the alpha-test uniform: x the comparison (0 = off), y the reference 0..1
    static const char* AlphaTestUniform() { return "hvAlphaTestState"; }
    /// uploads the alpha test to a location of AlphaTestUniform
    void ApplyAlphaTest(int location) const;

    /// an RGBA8 2D texture with mipmaps, for the device's own use and tests; 0 on failure
    static unsigned CreateTextureRGBA(int width, int height, const void* rgba);
    static void DeleteTexture(unsigned texture);

private:
    void Apply(int state, uint32_t value);
    void ApplyBlend();
    void ApplyStencil();

    uint32_t values[NumStates];
    uint32_t saved[MaxSaveDepth][NumStates];
    int saveDepth;
    unsigned samplers[NumAddressModes][NumFilters];
};
} // namespace Platform
