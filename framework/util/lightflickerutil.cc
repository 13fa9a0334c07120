//------------------------------------------------------------------------------
//  lightflickerutil.cc
//------------------------------------------------------------------------------
#include "framework/util/lightflickerutil.h"
#include "engine/mathlib/zmath.h"
#include "foundation/core/debug.h"
#include "framework/game/time/timesource.h"

namespace Util
{
//------------------------------------------------------------------------------
LightFlickerUtil::LightFlickerUtil() :
    enabled(true),
    frequency(5.0f),
    intensity(0.5f),
    position(0.25f)
{
}

//------------------------------------------------------------------------------
void
LightFlickerUtil::Compute(float gameTime, float& intensityFactor, matrix44& nodeMatrix) const
{
    const float x = gameTime * this->frequency;
    // With the default intensity of 0.5, a noise value of 0.4 gives a factor of 1.2.
    intensityFactor = 1.0f + this->intensity * z_noise(x, 0.0f, 0.0f);
    nodeMatrix.ident();
    // The three axes read the same x at different second coordinates, so the offsets don't move in
    // step. The matrix is reset first, so nothing of the caller's input remains.
    nodeMatrix.set_translation(vector3(this->position * z_noise(x, 1.1f, 0.0f), this->position * z_noise(x, 2.2f, 0.0f),
                                       this->position * z_noise(x, 3.3f, 0.0f)));
}
} // namespace Util

namespace Util
{
//------------------------------------------------------------------------------
void
LightFlickerUtil::Update()
{
    // Leaving before the assert means a disabled flicker needs no light entity. The light is not
    // touched then, so it keeps the values set last.
    if (!this->enabled)
    {
        return;
    }
    z_assert(this->lightEntity.isvalid());
    float factor = 1.0f;
    matrix44 nodeMatrix;
    this->Compute((float)Game::GameTimeSource::Instance()->GetTime(), factor, nodeMatrix);
    this->lightEntity->SetIntensity(factor);
    this->lightEntity->SetLightNodeMatrix(nodeMatrix);
}
} // namespace Util
