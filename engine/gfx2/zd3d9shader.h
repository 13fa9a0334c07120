#pragma once
//------------------------------------------------------------------------------
/**
    @class zD3D9Shader

    The render device's shader resource (kernel class "zd3d9shader"): one
    effect file (zEffectFile) whose techniques run as GL programs.

    Loading reads the file of the resource name's stem, "_", the vertex
    profile, "_" and the pixel profile, without extension: "vs_3_0" and
    "ps_3_0" on an OpenGL 3.3 device, "vs_2_0" and "ps_2_0" for the feature
    set "dx9low"; when it is missing, "shaders:obsolete_<vs>_<ps>".

    Validation is compiling and linking: the first technique whose passes
    all link becomes current. Other techniques are compiled when first
    begun; one that does not link begins with 0 passes.

    Effect variables are bound to the 166 shader parameters by exact name.
    Shared variables live in the device's effect pool. The scalar, vector
    and matrix setters cache what they set and always send it; SetParams
    sends only what differs from the cache; SetTexture skips a texture of
    the same resource id. GetNumSends counts the values sent (tests).
*/
#include <cstdint>
#include <memory>
#include <vector>
#include "engine/gfx2/zeffectfile.h"
#include "engine/gfx2/zeffectpool.h"
#include "engine/gfx2/zshader2.h"
#include "engine/gfx2/zshaderparams.h"

class zD3D9Shader : public zShader2
{
public:
    zD3D9Shader();

    bool LoadResource() override;
    void UnloadResource() override;
    void OnLost() override;
    void OnRestored() override;
    int GetByteSize() override;

    bool HasTechnique(const char* name) const override;
    bool SetTechnique(const char* name) override;
    const char* GetTechnique() const override;
    bool IsParameterUsed(zShaderState::Param p) override;
    void SetBool(zShaderState::Param p, bool val) override;
    void SetInt(zShaderState::Param p, int val) override;
    void SetFloat(zShaderState::Param p, float val) override;
    void SetVector4(zShaderState::Param p, const vector4& val) override;
    void SetVector3(zShaderState::Param p, const vector3& val) override;
    void SetFloat4(zShaderState::Param p, const float* val) override;
    void SetMatrix(zShaderState::Param p, const matrix44& val) override;
    void SetTexture(zShaderState::Param p, zTexture2* tex) override;
    void SetBoolArray(zShaderState::Param p, const bool* array, int count) override;
    void SetIntArray(zShaderState::Param p, const int* array, int count) override;
    void SetFloatArray(zShaderState::Param p, const float* array, int count) override;
    void SetFloat4Array(zShaderState::Param p, const float* array, int count) override;
    void SetVector4Array(zShaderState::Param p, const vector4* array, int count) override;
    void SetMatrixArray(zShaderState::Param p, const matrix44* array, int count) override;
    void SetMatrixPointerArray(zShaderState::Param p, const matrix44** array, int count) override;
    void SetParams(const zShaderParams& params) override;
    int Begin(bool saveState) override;
    void BeginPass(int pass) override;
    void CommitChanges() override;
    void EndPass() override;
    void End() override;

    /// the path of the effect file read by the last load
    const zString& GetEffectPath() const { return this->effectPath; }
    /// the parsed effect, null while unloaded
    const zEffectFile* GetEffect() const { return this->effect.get(); }
    /// values sent to the effect since loading
    int GetNumSends() const { return this->numSends; }
    /// the arguments last set through the cached setters
    const zShaderParams& GetCachedParams() const { return this->shaderParams; }
    /// the profile suffix of the current device, e.g. "_vs_3_0_ps_3_0"
    static zString ProfileSuffix();
    /// the vertex attribute location of a vertex component (zVertexComponents),
    /// -1 for none; the instance stream uses InstancePosLocation and
    /// InstanceColorLocation, a batch's model rows the three locations from
    /// BatchRowLocation on (the skinning slots, which batched meshes lack)
    static int AttributeLocation(uint32_t component);
    enum { InstancePosLocation = 13, InstanceColorLocation = 14, BatchRowLocation = 10 };

protected:
    ~zD3D9Shader() override;

private:
    /// a linked program of a pass: its uniforms and what was sent to them
    struct Linked
    {
        unsigned program = 0;
        std::vector<int> locations;
        std::vector<uint64_t> sent;
        int alphaTest = -1;
    };
    /// one pass of a technique, linked without the clip-plane fence and,
    /// the first time it runs while clip planes are set, with it
    struct Program
    {
        bool tried = false;
        Linked open;
        bool fencedTried = false;
        Linked fenced;
    };
    void ValidateEffect();
    void UpdateParameterHandles();
    /// compiles the technique's passes unless done; false when one fails
    bool CompileTechnique(int technique);
    /// links one pass, after the effect's declarations, with or without the
    /// fence; false with a message when it fails
    bool LinkPass(int technique, int pass, const std::string& decl, bool fenced, Linked& linked);
    /// the current pass's program for the device's clip planes
    Linked& CurrentLinked();
    /// uses the current pass's program; its values go out again when
    /// another effect sent to it last
    Linked& UseCurrent();
    /// the effect value bound to p, or null
    zEffectValue* Value(zShaderState::Param p);
    void SendArg(zShaderState::Param p, const zShaderArg& arg);
    /// changed uniforms of the program in use, every texture and the parameter-driven states
    void ApplyValues(Linked& prog, bool allStates);
    void ReleasePrograms();

    std::unique_ptr<zEffectFile> effect;
    bool hasBeenValidated;
    bool curTechniqueNeedsSoftwareVertexProcessing;
    int parameterHandles[zShaderState::NumParameters];
    zShaderParams shaderParams;
    /// one value per effect parameter: the pool's for shared ones
    std::vector<zEffectValue*> values;
    std::vector<std::unique_ptr<zEffectValue>> ownValues;
    std::vector<std::vector<Program>> programs;
    int curTechnique;
    int curPass;
    bool inBegin;
    bool savedState;
    /// an effect begun again while begun (a render-path pass and its phase
    /// sharing one shader): the outer begin's state, taken back by End
    struct OuterBegin
    {
        int technique;
        int pass;
        bool savedState;
    };
    std::vector<OuterBegin> outerBegins;
    int numSends;
    zString effectPath;
};
