/*
 * Keeps the settings of one light as plain values that are set and read back one at a time. The
 * setters store what they are given without checking it, and no setter changes another value: a
 * new type leaves the range as it was. The type can also be turned into a name and back, through
 * two static functions that need no light.
 */
#pragma once
//------------------------------------------------------------------------------
/**
    @class zLight

    A light of the current scene as the render server keeps it: transform,
    type, range, colours and shadow settings.
*/
#include "engine/mathlib/matrix44.h"

class zLight
{
public:
    enum Type
    {
        // A new type needs a branch in both TypeToString and StringToType, since each treats what
        // it does not know as fatal.
        Point = 0,
        Directional = 1,
        Spot = 2,
    };

    zLight();

    /// "Point", "Directional", "Spot"; any other value is fatal
    static const char* TypeToString(Type t);
    /// the inverse of TypeToString; an unknown name is fatal
    static Type StringToType(const char* str);

    void SetTransform(const matrix44& m) { this->transform = m; }
    // The reference points into the light: it shows later SetTransform calls and ends with the
    // light. The colour getters work the same way.
    const matrix44& GetTransform() const { return this->transform; }
    void SetType(Type t) { this->type = t; }
    Type GetType() const { return this->type; }
    void SetRange(float r) { this->range = r; }
    float GetRange() const { return this->range; }
    void SetDiffuse(const vector4& c) { this->diffuse = c; }
    const vector4& GetDiffuse() const { return this->diffuse; }
    void SetSpecular(const vector4& c) { this->specular = c; }
    const vector4& GetSpecular() const { return this->specular; }
    void SetAmbient(const vector4& c) { this->ambient = c; }
    const vector4& GetAmbient() const { return this->ambient; }
    void SetBackLightColor(const vector4& c) { this->backLightColor = c; }
    const vector4& GetBackLightColor() const { return this->backLightColor; }
    void SetShadowLightMask(const vector4& m) { this->shadowLightMask = m; }
    const vector4& GetShadowLightMask() const { return this->shadowLightMask; }
    void SetBackLightFactor(float f) { this->backLightFactor = f; }
    float GetBackLightFactor() const { return this->backLightFactor; }
    void SetShadowIntensity(float i) { this->shadowIntensity = i; }
    float GetShadowIntensity() const { return this->shadowIntensity; }
    void SetCastShadows(bool b) { this->castShadows = b; }
    bool GetCastShadows() const { return this->castShadows; }

private:
    // Not set by the constructor's initialiser list, so it starts as matrix44's default
    // constructor leaves it.
    matrix44 transform;
    Type type;
    float range;
    vector4 diffuse;
    vector4 specular;
    vector4 ambient;
    vector4 backLightColor;
    vector4 shadowLightMask;
    float backLightFactor;
    float shadowIntensity;
    bool castShadows;
};
