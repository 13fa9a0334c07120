#pragma once
//------------------------------------------------------------------------------
/**
    @class PostEffects::PostEffectsServer
    Turns the attached post-effects entities into the look of the frame.
    Every OnFrame it picks the enabled entity whose region holds the point
    of interest (highest priority; the first attached wins ties; the
    default entity only when none holds it), blends its current set toward
    that entity's set linearly over the entity's fade time on the system
    time, and writes the result: the global variables "Saturation",
    "Balance", "HdrBloomScale", "HdrBloomColor", "HdrBrightPassThreshold",
    "SkyHdrBloomScale", "SkyHdrBloomFade", "SkyHdrBrightPassThreshold", the
    fog server, the global light and the sky entities' shader parameters;
    "DOFDistances". Each of these (the fog layers, direction and cone each
    as one value) is written only when the value computed for it differs
    from the one this server wrote last (or after Open), so a value that a
    developer tool wrote holds until the look or the depth of field
    changes again. For our compose passes it also sets
    "PostFogEnabled" (1 once it has written the fog, 0 after Close) and
    "DepthParams" (the level camera's projection terms P22, P32, P23, P33). It also chooses the final compose pass of
    the render path's section "default" ("compose", "compose_gui",
    "compose_dof", "compose_gui_dof" by the compose flags).

    Opened by the post-effect manager's world services while the game
    state runs; the camera writes the point of interest and the system
    time source the time. A render path without that section or pass,
    and a white texture that does not load, are messages: the pass then
    stays as it is. One instance at a time; main thread only.
*/
#include "engine/mathlib/vector3.h"
#include "framework/posteffects/posteffectsentity.h"

class zRenderPath2;
class zRpSection;
class zRpPass;

namespace PostEffects
{
struct DepthOfFieldParams
{
    float focusDistance = 0.0f;
    float focusLength = 100.0f;
    float filterSize = 10.0f;
};

class PostEffectsServer : public Foundation::RefCounted
{
    FoundationDeclareClass(PostEffectsServer);
public:
    using GfxEntity = Managers::WorldServices::GfxEntity;

    PostEffectsServer();
    static PostEffectsServer* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// handles of the variables, the white texture, the compose pass "compose_gui"
    void Open();
    /// removes every entity and lets go of light, sky and texture
    void Close();
    bool IsOpen() const { return this->isOpen; }
    /// the render path whose section "default" holds the compose passes,
    /// set before Open (otherwise the scene server's)
    void SetRenderPath(zRenderPath2* rp) { this->renderPath = rp; }

    void AttachEntity(PostEffectsEntity* entity);
    void RemoveEntity(PostEffectsEntity* entity);
    const Util::Array<Ptr<PostEffectsEntity>>& GetEntities() const { return this->entities; }
    /// the entity that applies at the point of interest, or null
    PostEffectsEntity* FindActiveEntity() const;

    /// the per-frame step
    void OnFrame();

    void SetTime(double t) { this->time = t; }
    double GetTime() const { return this->time; }
    void SetPointOfInterest(const vector3& p) { this->pointOfInterest = p; }
    const vector3& GetPointOfInterest() const { return this->pointOfInterest; }
    void SetGlobalLightEntity(GfxEntity* light) { this->globalLightEntity = light; }
    void SetSkyEntities(const Util::Array<Ptr<GfxEntity>>& sky) { this->skyEntities = sky; }

    /// the values reach "DOFDistances" in the next OnFrame
    void SetDepthOfField(const DepthOfFieldParams& p) { this->depthOfField = p; }
    const DepthOfFieldParams& GetDepthOfField() const { return this->depthOfField; }
    /// activates the compose pass of the flags (0 to 3) and deactivates the last one
    void SetComposeFlags(int flags);
    int GetComposeFlags() const { return this->composeFlags; }
    /// the compose pass made active last, or null
    zRpPass* GetCurComposePass() const;

    const ParameterSet& GetCurParams() const { return this->curParams; }
    bool IsBlending() const { return this->isBlending; }
    PostEffectsEntity* GetBlendTarget() const { return this->blendTargetEntity.get_unsafe(); }

protected:
    ~PostEffectsServer() override;

private:
    void StartBlend(PostEffectsEntity* target);
    void UpdateBlend();
    void ApplyEntity(PostEffectsEntity* entity);
    void UpdateShaderVariables();
    void UpdateDepthOfField();
    void ReleaseWhiteTexture();

    /// what UpdateShaderVariables and UpdateDepthOfField wrote last
    struct Written
    {
        bool look = false;
        bool fogLook = false;
        bool depthOfField = false;
        float floats[6] = {};
        vector4 balance, bloomColor, fogDirection, dof;
        FogLayer primFog, fog;
        float fogConeAngle = 0.0f;
    };

    static PostEffectsServer* Singleton;
    bool isOpen = false;
    bool resetBlend = false;
    bool isBlending = false;
    double time = 0.0;
    Util::Array<Ptr<PostEffectsEntity>> entities;
    Ptr<PostEffectsEntity> defaultEntity;
    vector3 pointOfInterest;
    double blendEndTime = 0.0;
    Ptr<PostEffectsEntity> blendTargetEntity;
    Ptr<GfxEntity> globalLightEntity;
    Util::Array<Ptr<GfxEntity>> skyEntities;
    ParameterSet curParams;
    zTexture2* whiteTexture = 0;
    DepthOfFieldParams depthOfField;
    enum { NumVariables = 11 };
    int variables[NumVariables];
    zRenderPath2* renderPath = 0;
    int sectionIndex = -1;
    int composePassIndex = -1;
    int composeFlags = 0;
    Written written;
};
} // namespace PostEffects

FoundationRegisterClass(PostEffects::PostEffectsServer);
