#pragma once
//------------------------------------------------------------------------------
/**
    @class PostEffects::FogLayer
    One layer of distance fog, laid out as each layer of the fog server
    (zFogServer::FogLayer), so that a layer is handed over as one block.

    @class PostEffects::ParameterSet
    The complete look of a frame: colour grading and bloom, two fog layers
    with a directional fog cone, the global light (colour, opposite and
    ambient colour, back-light factor, shadow intensity, orientation), the
    sky (texture, contrast, brightness) and two focus values. A plain value:
    copying copies every field and shares the sky texture (a counted
    reference). Lerp takes one blend step toward another set.
*/
#include "engine/mathlib/matrix44.h"
#include "engine/mathlib/vector4.h"
#include "engine/util/zstring.h"

class zTexture2;

namespace PostEffects
{
struct FogLayer
{
    float nearDist = 100.0f;
    float farDist = 1000.0f;
    float height = 100.0f;
    float intensity = 1.0f;
    vector4 color = vector4(0.5f, 0.5f, 1.0f, 0.0f);
};

class ParameterSet
{
public:
    ParameterSet() {}
    ParameterSet(const ParameterSet& rhs) { *this = rhs; }
    ParameterSet& operator=(const ParameterSet& rhs);
    ~ParameterSet() { this->ReleaseSkyTexture(); }

    /// one blend step toward target by t (0..1); the light orientation is
    /// slerped toward lightSource's rotation; the sky texture, its name and
    /// lastStepTime stay
    void Lerp(const ParameterSet& target, const matrix44& lightSource, float t);
    /// drops the texture reference; the name stays
    void ReleaseSkyTexture();
    /// takes a reference on the texture (null: none) in place of the current one
    void SetSkyTexture(zTexture2* texture);
    zTexture2* GetSkyTexture() const { return this->skyTexture; }

    double lastStepTime = 0.0;
    matrix44 lightTransform;
    float blendProgress = 0.0f;
    float saturation = 1.0f;
    float bloomScale = 1.0f;
    float brightPassThreshold = 1.0f;
    float skyBloomScale = 1.0f;
    float skyBloomFade = 1.0f;
    float skyBrightPassThreshold = 1.0f;
    float focusDistance = 0.0f;
    float focusLength = 5000.0f;
    float backLightFactor = 0.0f;
    float skyContrast = 1.0f;
    float skyBrightness = 0.0f;
    float lightShadowIntensity = 0.5f;
    vector4 bloomColor = vector4(1.0f, 1.0f, 1.0f, 1.0f);
    vector4 balance = vector4(1.0f, 1.0f, 1.0f, 1.0f);
    vector4 lightColor = vector4(1.0f, 1.0f, 1.0f, 1.0f);
    vector4 lightOppositeColor = vector4(0.5f, 0.5f, 0.5f, 1.0f);
    vector4 lightAmbient = vector4(0.2f, 0.2f, 0.2f, 1.0f);
    zString skyTextureName;
    FogLayer primFog;
    FogLayer fog;
    /// radians
    float fogConeAngle = 0.0f;

private:
    zTexture2* skyTexture = 0;
};

/// the render-path pass of compose flags: bit 0 with the GUI, bit 1 with
/// depth of field; "compose", "compose_gui", "compose_dof", "compose_gui_dof"
/// for 0 to 3, null for any other value
const char* ComposePassName(int flags);
} // namespace PostEffects
