#pragma once
//------------------------------------------------------------------------------
/**
    @class zEffectFile

    Reader of the engine's effect files: parameters, techniques of passes,
    render states by their Direct3D numbers and GLSL 3.30 stages. Line by
    line; "//" starts a comment outside code blocks.

        hvfx 1                                  first line, format version
        define NAME [VALUE]                     #define in every stage
        include "shaders:lib/lit.fxh"           text of another file here
        shared float4x4 ModelViewProjection     value kept in the device pool
        param float4 MatDiffuse = 1 1 1 1       value kept by this effect
        param texture DiffMap0 wrap trilinear   sampler: wrap|clamp|mirror,
                                                point|linear|trilinear
        param float4[2] FogDistances            an array
        code <<                                 GLSL shared by all stages
        ...
        >>
        technique Default
        pass P0
        state 27 AlphaBlendEnable               value from a parameter
        state 22 2                              or a number (a float with '.')
        vertex <<
        ...
        >>
        fragment <<
        ...
        >>

    Types: bool, int, float, float4, float4x4, texture, texturecube. A
    parameter named like one of the 166 shader parameters is bound to it;
    others are the effect's own. Included files are fragments without the
    first line. Every length and count is bounded (see the enum); what
    exceeds a bound, a value with too few numbers, an unknown word or a
    block that never ends is refused with "line N: ..." in GetError.
*/
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "engine/gfx2/zshaderstate.h"

class zEffectFile
{
public:
    enum
    {
        MaxFileSize = 1 << 20,
        MaxLineLength = 4096,
        MaxNameLength = 64,
        MaxParams = 256,
        MaxArrayCount = 256,
        MaxDefines = 64,
        MaxTechniques = 64,
        MaxPasses = 16,
        MaxStates = 64,
        MaxIncludeDepth = 4,
        MaxTextureParams = 16,
    };
    enum ParamType
    {
        Bool = 0,
        Int,
        Float,
        Float4,
        Matrix44,
        Texture,
        TextureCube,
    };
    enum SamplerAddress
    {
        Wrap = 0,
        Clamp,
        Mirror,
    };
    enum SamplerFilter
    {
        Point = 0,
        Linear,
        Trilinear,
    };
    struct Param
    {
        std::string name;
        ParamType type = Float;
        /// 0: a single value; else the array length
        int count = 0;
        bool shared = false;
        bool hasDefault = false;
        /// bool and int defaults are stored as floats
        float value[16] = {};
        SamplerAddress address = Wrap;
        SamplerFilter filter = Trilinear;
        /// the shader parameter of that name, or InvalidParameter
        zShaderState::Param param = zShaderState::InvalidParameter;
    };
    struct State
    {
        int state = 0;
        uint32_t value = 0;
        /// index of the parameter that gives the value, -1 for the number
        int paramIndex = -1;
    };
    struct Pass
    {
        std::string name;
        std::vector<State> states;
        std::string vertex;
        std::string fragment;
        int vertexLine = 0;
        int fragmentLine = 0;
    };
    struct Technique
    {
        std::string name;
        std::vector<Pass> passes;
    };
    /// reads an included file by its path; false when it cannot be read
    typedef std::function<bool(const std::string& path, std::string* text)> IncludeReader;

    /// false with the reason in GetError; the object is then empty
    bool Parse(const char* text, size_t length, const IncludeReader& reader = IncludeReader());
    const std::string& GetError() const { return this->error; }

    /// index of a parameter or technique, -1 when there is none
    int FindParam(const std::string& name) const;
    int FindTechnique(const std::string& name) const;
    const std::vector<Param>& GetParams() const { return this->params; }
    const std::vector<Technique>& GetTechniques() const { return this->techniques; }
    const std::vector<std::string>& GetDefines() const { return this->defines; }
    const std::string& GetCode() const { return this->code; }

    /// GLSL declarations of the defines and parameters, for both stages
    std::string BuildDeclarations() const;
    static const char* TypeToString(ParamType t);

private:
    struct Source;
    bool ParseText(const std::string& text, int depth, const std::string& fileName, const IncludeReader& reader);
    bool Fail(const std::string& fileName, int line, const std::string& msg);
    bool Finish();
    void Clear();

    std::vector<Param> params;
    std::vector<Technique> techniques;
    std::vector<std::string> defines;
    std::string code;
    std::string error;
    size_t totalBytes = 0;
};
