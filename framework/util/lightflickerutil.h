#pragma once
//------------------------------------------------------------------------------
/**
    @class Util::LightFlickerUtil

    Makes a light flicker: from smooth noise over the game time it derives
    the light's intensity factor (1 + intensity x N(x, 0, 0)) and a small
    offset of the light node (position x N(x, 1.1, 0), N(x, 2.2, 0),
    N(x, 3.3, 0)), where x is the game time times the frequency. At whole
    x the intensity factor is exactly 1. Its owner fills the settings from
    "LightFlickerEnable", "LightFlickerFrequency", "LightFlickerIntensity"
    and "LightFlickerPosition".
*/
#include "engine/mathlib/matrix44.h"
#include "framework/graphics/lightentity.h"

namespace Util
{
class LightFlickerUtil
{
public:
    LightFlickerUtil();

    void SetLightEntity(Graphics::LightEntity* entity) { this->lightEntity = entity; }
    Graphics::LightEntity* GetLightEntity() const { return this->lightEntity.get_unsafe(); }
    /// the light entity is set
    bool IsValid() const { return this->lightEntity.isvalid(); }
    /// the light's intensity factor and node matrix at the game time now; once a frame
    void Update();

    void SetEnabled(bool b) { this->enabled = b; }
    bool IsEnabled() const { return this->enabled; }
    /// noise input per second of game time
    void SetFrequency(float f) { this->frequency = f; }
    float GetFrequency() const { return this->frequency; }
    /// amplitude of the intensity variation
    void SetIntensity(float i) { this->intensity = i; }
    float GetIntensity() const { return this->intensity; }
    /// amplitude of the offset on each axis
    void SetPosition(float p) { this->position = p; }
    float GetPosition() const { return this->position; }

    /// the intensity factor and light node matrix at a game time (seconds)
    void Compute(float gameTime, float& intensityFactor, matrix44& nodeMatrix) const;

private:
    Ptr<Graphics::LightEntity> lightEntity;
    bool enabled;
    float frequency;
    float intensity;
    float position;
};
} // namespace Util
