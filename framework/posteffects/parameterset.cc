//------------------------------------------------------------------------------
//  parameterset.cc
//------------------------------------------------------------------------------
#include "framework/posteffects/parameterset.h"
#include <cmath>
#include <cstddef>
#include "engine/gfx2/zfogserver.h"
#include "engine/gfx2/ztexture2.h"

namespace PostEffects
{
// a layer goes to the fog server as one block
static_assert(sizeof(FogLayer) == sizeof(zFogServer::FogLayer), "fog layers differ");
// color is the last field, so equal sizes and equal offsets pin the size of the block in front of
// it too. The order of the floats in that block is not compared and has to match by hand, because
// UpdateShaderVariables copies a layer with memcpy.
static_assert(offsetof(FogLayer, color) == offsetof(zFogServer::FogLayer, color), "fog layers differ");

// The copy constructor runs through here too, after the member initialisers have set skyTexture to
// null. A new field has to be added to this list, or a copy silently keeps its old value for it.
ParameterSet&
ParameterSet::operator=(const ParameterSet& rhs)
{
    if (this == &rhs)
    {
        return *this;
    }
    this->SetSkyTexture(rhs.skyTexture);
    this->lastStepTime = rhs.lastStepTime;
    this->lightTransform = rhs.lightTransform;
    this->blendProgress = rhs.blendProgress;
    this->saturation = rhs.saturation;
    this->bloomScale = rhs.bloomScale;
    this->brightPassThreshold = rhs.brightPassThreshold;
    this->skyBloomScale = rhs.skyBloomScale;
    this->skyBloomFade = rhs.skyBloomFade;
    this->skyBrightPassThreshold = rhs.skyBrightPassThreshold;
    this->focusDistance = rhs.focusDistance;
    this->focusLength = rhs.focusLength;
    this->backLightFactor = rhs.backLightFactor;
    this->skyContrast = rhs.skyContrast;
    this->skyBrightness = rhs.skyBrightness;
    this->lightShadowIntensity = rhs.lightShadowIntensity;
    this->bloomColor = rhs.bloomColor;
    this->balance = rhs.balance;
    this->lightColor = rhs.lightColor;
    this->lightOppositeColor = rhs.lightOppositeColor;
    this->lightAmbient = rhs.lightAmbient;
    this->skyTextureName = rhs.skyTextureName;
    this->primFog = rhs.primFog;
    this->fog = rhs.fog;
    this->fogConeAngle = rhs.fogConeAngle;
    return *this;
}

void
ParameterSet::SetSkyTexture(zTexture2* texture)
{
    if (texture == this->skyTexture)
    {
        return;
    }
    // The new reference is taken before the old one is dropped, so the new texture stays alive
    // even if releasing the old one gives up other references.
    if (texture)
    {
        texture->AddRef();
    }
    this->ReleaseSkyTexture();
    this->skyTexture = texture;
}

void
ParameterSet::ReleaseSkyTexture()
{
    if (this->skyTexture)
    {
        zTexture2* t = this->skyTexture;
        // Cleared before Release, so a repeated call finds null and does not release twice.
        this->skyTexture = 0;
        t->Release();
    }
}

namespace
{
float
Mix(float a, float b, float t)
{
    // t is not clamped here; UpdateBlend keeps it in 0..1. From 1.0 to 0.5 with t 0.25 this gives
    // 0.875.
    return a + (b - a) * t;
}

vector4
Mix(const vector4& a, const vector4& b, float t)
{
    return vector4(Mix(a.x, b.x, t), Mix(a.y, b.y, t), Mix(a.z, b.z, t), Mix(a.w, b.w, t));
}

void
MixFog(FogLayer& a, const FogLayer& b, float t)
{
    a.nearDist = Mix(a.nearDist, b.nearDist, t);
    a.farDist = Mix(a.farDist, b.farDist, t);
    a.height = Mix(a.height, b.height, t);
    a.intensity = Mix(a.intensity, b.intensity, t);
    a.color = Mix(a.color, b.color, t);
}

/// the rotation of m: rows 0..2 normalised (unless nearly zero), no translation
quaternion
Rotation(const matrix44& m)
{
    matrix44 r = m;
    for (int i = 0; i < 3; i++)
    {
        // A row's length is its scale: the row (0, 0, 2) becomes (0, 0, 1). A shorter row than
        // 1e-7 stays as it is, which avoids a division by zero.
        const float len = std::sqrt(r.m[i][0] * r.m[i][0] + r.m[i][1] * r.m[i][1] + r.m[i][2] * r.m[i][2]);
        if (len >= 1e-7f)
        {
            r.m[i][0] /= len;
            r.m[i][1] /= len;
            r.m[i][2] /= len;
        }
    }
    r.m[3][0] = r.m[3][1] = r.m[3][2] = 0.0f;
    return r.get_quaternion();
}
} // namespace

void
ParameterSet::Lerp(const ParameterSet& target, const matrix44& lightSource, float t)
{
    // Takes the same share t of the way left to 1 as the values below take of theirs, so it tells
    // how much of the blend is done: 0.25 with t 0.5 becomes 0.625.
    this->blendProgress += (1.0f - this->blendProgress) * t;
    // A float missing from this list would hold its old value through the fade and jump when
    // ApplyEntity copies the target's set.
    for (float ParameterSet::*f : { &ParameterSet::saturation, &ParameterSet::bloomScale, &ParameterSet::brightPassThreshold,
                                    &ParameterSet::skyBloomScale, &ParameterSet::skyBloomFade,
                                    &ParameterSet::skyBrightPassThreshold, &ParameterSet::focusDistance,
                                    &ParameterSet::focusLength, &ParameterSet::backLightFactor, &ParameterSet::skyContrast,
                                    &ParameterSet::skyBrightness, &ParameterSet::lightShadowIntensity,
                                    &ParameterSet::fogConeAngle })
    {
        this->*f = Mix(this->*f, target.*f, t);
    }
    for (vector4 ParameterSet::*v : { &ParameterSet::bloomColor, &ParameterSet::balance, &ParameterSet::lightColor,
                                      &ParameterSet::lightOppositeColor, &ParameterSet::lightAmbient })
    {
        this->*v = Mix(this->*v, target.*v, t);
    }
    MixFog(this->primFog, target.primFog, t);
    MixFog(this->fog, target.fog, t);

    quaternion q;
    q.slerp(Rotation(this->lightTransform), Rotation(lightSource), t);
    // Built from the quaternion alone, so during a blend the light carries neither translation nor
    // scale.
    this->lightTransform = matrix44(q);
}

const char*
ComposePassName(int flags)
{
    static const char* const names[] = { "compose", "compose_gui", "compose_dof", "compose_gui_dof" };
    // The range check comes before the array access; the null it gives is what SetComposeFlags
    // asserts on.
    return (flags >= 0 && flags < 4) ? names[flags] : 0;
}
} // namespace PostEffects
