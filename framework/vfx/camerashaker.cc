//------------------------------------------------------------------------------
//  camerashaker.cc
//------------------------------------------------------------------------------
#include "framework/vfx/camerashaker.h"
#include "foundation/util/random.h"
#include "framework/vfx/vfxserver.h"

namespace VFX
{
namespace
{
// Not owned: whoever installs a source keeps it alive until it is replaced or removed.
ShakeSource* Installed = 0;

/// the visual-effects server's clock and shakes
class ServerSource : public ShakeSource
{
public:
    double GetTime() const override { return VfxServer::Instance()->GetTime(); }
    float GetShakeIntensity(const vector3& position) const override
    {
        return VfxServer::Instance()->GetShakeIntensity(position);
    }
};

/// uniform in -1..1
float
Signed()
{
    return ((float)Util::Rand() / (float)Util::RandMax) * 2.0f - 1.0f;
}

vector3
Draw(const vector3& max)
{
    // Named locals keep the draw order x, y, z; inside the constructor call the order would be
    // left to the compiler.
    const float x = Signed();
    const float y = Signed();
    const float z = Signed();
    return vector3(x * max.x, y * max.y, z * max.z);
}
} // namespace

ShakeSource*
ShakeSource::Get()
{
    static ServerSource server;
    if (Installed)
    {
        return Installed;
    }
    // The server's methods go through Instance(), which asserts without a server, hence null in
    // that case.
    return VfxServer::HasInstance() ? &server : 0;
}

void
ShakeSource::Set(ShakeSource* source)
{
    Installed = source;
}

//------------------------------------------------------------------------------
CameraShaker::CameraShaker() :
    maxDisplacement(1.0f, 1.0f, 1.0f),
    maxTumble(10.0f, 10.0f, 10.0f),
    lastTime(0.0),
    drawn(false)
{
}

void
CameraShaker::Update()
{
    // The result for both early returns: no source, or no shake at this place.
    this->shakenTransform = this->cameraTransform;
    ShakeSource* source = ShakeSource::Get();
    if (0 == source)
    {
        return;
    }
    const double now = source->GetTime();
    // a clock set back (a new game) draws at once too
    if (!this->drawn || now - this->lastTime > 0.01 || now < this->lastTime)
    {
        // Displacement and tumble are drawn unscaled and held until the next draw; the intensity
        // is applied afresh on each update.
        this->displacement = Draw(this->maxDisplacement);
        this->tumble = Draw(this->maxTumble);
        this->lastTime = now;
        // A flag of its own marks the first draw, so a clock that starts at 0 needs no special
        // value.
        this->drawn = true;
    }
    const float intensity = source->GetShakeIntensity(this->cameraTransform.pos_component());
    // The negated test also catches NaN.
    if (!(intensity > 0.0f))
    {
        return;
    }
    matrix44 shake;
    shake.rotate_x(this->tumble.x * intensity);
    shake.rotate_y(this->tumble.y * intensity);
    shake.rotate_z(this->tumble.z * intensity);
    // Added after the rotations, so the tumble does not turn the offset. A displacement of 0.5 at
    // intensity 0.5 gives 0.25.
    shake.translate(this->displacement * intensity);
    // The shake stands on the left and so acts in camera space: the camera's own rotation carries
    // the offset into the world.
    this->shakenTransform = shake * this->cameraTransform;
}
} // namespace VFX
