//------------------------------------------------------------------------------
//  camerashakemixer.cc
//------------------------------------------------------------------------------
#include "framework/vfx/camerashakemixer.h"
#include "engine/mathlib/zmath.h"
#include "foundation/util/random.h"
#include "framework/vfx/vfxserver.h"

namespace VFX
{
namespace
{
// Borrowed pointer: nothing here deletes it, so an installed source must live until Set replaces
// or clears it.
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

/// 2r - 1 for the next number r of the generator, in -1..1
float
Signed()
{
    // A Rand() of 0 gives -1, 8192 gives about -0.5 and 32767 gives 1.
    return 2.0f * (float)((double)Util::Rand() / 32767.0) - 1.0f;
}
} // namespace

ShakeSource*
ShakeSource::Get()
{
    // Holds no state and looks the server up on each call, so one static object still works after
    // the server has been created anew.
    static ServerSource server;
    if (Installed)
    {
        return Installed;
    }
    // HasInstance is asked first because VfxServer::Instance() asserts that a server exists.
    return VfxServer::HasInstance() ? &server : 0;
}

void
ShakeSource::Set(ShakeSource* source)
{
    Installed = source;
}

//------------------------------------------------------------------------------
CameraShakeMixer::CameraShakeMixer() :
    maxDisplacement(1.0f, 1.0f, 1.0f),
    lastRandomTime(0.0)
{
    // World axes stand in until SetTransform or SetCameraAxes is called.
    this->cameraAxes[0] = vector3(1.0f, 0.0f, 0.0f);
    this->cameraAxes[1] = vector3(0.0f, 1.0f, 0.0f);
    this->cameraAxes[2] = vector3(0.0f, 0.0f, 1.0f);
    this->SetMaxRotation(vector3(5.0f, 5.0f, 5.0f));
}

void
CameraShakeMixer::SetTransform(const matrix44& m)
{
    this->transform = m;
    // Overwrites the axes as well, so differing axes must be given to SetCameraAxes after this
    // call, and again after each later one.
    this->SetCameraAxes(m.x_component(), m.y_component(), m.z_component());
}

void
CameraShakeMixer::SetCameraAxes(const vector3& x, const vector3& y, const vector3& z)
{
    this->cameraAxes[0] = x;
    this->cameraAxes[1] = y;
    this->cameraAxes[2] = z;
}

void
CameraShakeMixer::SetMaxRotation(const vector3& degrees)
{
    // The default of 5 degrees is kept as about 0.0873.
    this->maxRotation = vector3(z_deg2rad(degrees.x), z_deg2rad(degrees.y), z_deg2rad(degrees.z));
}

void
CameraShakeMixer::Update()
{
    // Copied before the early returns below, so that both leave the camera unshaken instead of
    // showing the last frame's result.
    this->shakenTransform = this->transform;
    ShakeSource* source = ShakeSource::Get();
    if (0 == source)
    {
        return;
    }
    const double now = source->GetTime();
    // a clock set back (a new game) draws at once as well
    if ((0.0 == this->lastRandomTime) || (now - this->lastRandomTime > 0.01) || (now < this->lastRandomTime))
    {
        this->lastRandomTime = now;
        // One statement per number fixes the order of the draws; as arguments of one call they
        // could be evaluated in any order. The first goes to z, the third to x.
        const float r1 = Signed();
        const float r2 = Signed();
        const float r3 = Signed();
        const float r4 = Signed();
        const float r5 = Signed();
        const float r6 = Signed();
        this->displacement = vector3(r3 * this->maxDisplacement.x, r2 * this->maxDisplacement.y,
                                     r1 * this->maxDisplacement.z);
        this->rotation = vector3(r6 * this->maxRotation.x, r5 * this->maxRotation.y, r4 * this->maxRotation.z);
    }
    // Asked on each update, also between two draws, so the strength follows a moving camera and a
    // fading shake while the random direction is held.
    const float s = source->GetShakeIntensity(this->transform.pos_component());
    // Written as a negation so that a NaN intensity also leaves the camera unshaken.
    if (!(s > 0.0f))
    {
        return;
    }
    matrix44 m;
    m.rotate_x(this->rotation.x * s);
    m.rotate_y(this->rotation.y * s);
    m.rotate_z(this->rotation.z * s);
    // With the shake on the left the camera turns about its own axes and its position stays as it
    // was.
    this->shakenTransform = m * this->transform;
    // the displacement lies along the camera's axes in the world: added after
    // the camera's rotation so that it is not turned a second time
    const vector3 d = this->displacement * s;
    // A displacement.x of 0.5 at s 0.4 moves the camera by 0.2 along cameraAxes[0].
    this->shakenTransform.translate(this->cameraAxes[0] * d.x + this->cameraAxes[1] * d.y + this->cameraAxes[2] * d.z);
}
} // namespace VFX
