//------------------------------------------------------------------------------
//  zcamcontrol.cc
//------------------------------------------------------------------------------
#include "engine/tools/zcamcontrol.h"

namespace
{
// radians per unit of mouse movement
const float OrbitSpeed = 0.25f;
} // namespace

//------------------------------------------------------------------------------
zCamControl::zCamControl() :
    freeLookMode(false),
    defEyePos(9.0f, 9.0f, 9.0f),
    defCenterOfInterest(0.0f, 0.0f, 0.0f),
    defUpVec(0.0f, 1.0f, 0.0f),
    upIsY(true),
    viewerDistance(0.0f),
    viewerCenter(0.0f, 0.0f, 0.0f),
    orbitButton(false),
    panButton(false),
    zoomButton(false),
    resetButton(false),
    zoomInStepButton(false),
    zoomOutStepButton(false),
    modeToggleButton(false),
    mouseX(0.0f),
    mouseY(0.0f),
    requestedDistance(-1.0f)
{
    // upIsY starts true, so neither Reset nor Update reads upRotation until SetDefaultUpVec has
    // filled it.
    this->Reset();
}

//------------------------------------------------------------------------------
/**
    The shortest turn of (0, 1, 0) onto the up vector, for row vectors;
    straight down turns half round the x axis.
*/
void
zCamControl::SetDefaultUpVec(const vector3& v)
{
    vector3 up = v;
    // Tested before norm(), because a null vector has no direction to normalise.
    if (up.len() <= 1e-7f)
    {
        up = vector3(0.0f, 1.0f, 0.0f);
    }
    up.norm();
    this->defUpVec = up;
    this->upRotation.ident();
    this->upIsY = up.isequal(vector3(0.0f, 1.0f, 0.0f), 1e-6f);
    // For the plain y-up case the identity stands and later multiplications are skipped.
    // viewerAngles keep their old values here; Reset is what computes them for the new frame.
    if (this->upIsY)
    {
        return;
    }
    const float c = up.y;
    // Near straight down the cross product y x up shrinks to nothing and gives no axis, so a fixed
    // half turn is used: it negates y and z.
    if (c < -0.9999999f)
    {
        this->upRotation.m[1][1] = -1.0f;
        this->upRotation.m[2][2] = -1.0f;
        return;
    }
    // axis k = y x up, normalised; sin = |y x up|
    vector3 k(up.z, 0.0f, -up.x);
    const float s = k.len();
    k.norm();
    const float t = 1.0f - c;
    const float kk[3] = { k.x, k.y, k.z };
    // the cross-product matrix of k, transposed for row vectors
    const float cross[3][3] = { { 0.0f, k.z, -k.y }, { -k.z, 0.0f, k.x }, { k.y, -k.x, 0.0f } };
    // Row 1 of the result is the up vector itself. For up = (1, 0, 0): c = 0, s = 1, k = (0, 0,
    // -1), and row 1 becomes (-k.z, c, k.x) = (1, 0, 0).
    for (int i = 0; i < 3; i++)
    {
        for (int j = 0; j < 3; j++)
        {
            this->upRotation.m[i][j] = (i == j ? c : 0.0f) + s * cross[i][j] + t * kk[i] * kk[j];
        }
    }
}

//------------------------------------------------------------------------------
void
zCamControl::Reset()
{
    this->viewerCenter = this->defCenterOfInterest;
    vector3 dir = this->defEyePos - this->defCenterOfInterest;
    // Taken before dir is normalised; an eye on the centre gives distance 0 and leaves dir null.
    this->viewerDistance = dir.len();
    if (dir.len() > 1e-7f)
    {
        dir.norm();
    }
    if (!this->upIsY)
    {
        // the eye's direction in the orbit's frame: turned back by the transpose
        const matrix44& r = this->upRotation;
        dir = vector3(dir.x * r.m[0][0] + dir.y * r.m[0][1] + dir.z * r.m[0][2],
                      dir.x * r.m[1][0] + dir.y * r.m[1][1] + dir.z * r.m[1][2],
                      dir.x * r.m[2][0] + dir.y * r.m[2][1] + dir.z * r.m[2][2]);
    }
    // theta from +y less a right angle is the elevation of the eye with
    // the sign rotate_x needs, above and below the centre alike
    this->viewerAngles.Set(dir);
    this->viewerAngles.theta -= 1.5707964f;
    if (this->freeLookMode)
    {
        // In free-look mode Update takes the centre from the matrix position, so without this the
        // camera would turn back but stay where it was.
        this->viewMatrix.set_translation(this->defCenterOfInterest);
    }
    this->Update();
}

//------------------------------------------------------------------------------
const matrix44&
zCamControl::Update()
{
    float panStep;
    if (this->freeLookMode)
    {
        panStep = 0.5f;
    }
    else
    {
        // Pan grows with distance: 0.8 per unit of mouse movement at distance 10. The floor takes
        // over below distance 1, so panning never stalls close to the centre.
        panStep = 0.08f * this->viewerDistance;
        if (panStep < 0.08f)
        {
            panStep = 0.08f;
        }
    }
    float zoomStep = 0.25f * this->viewerDistance;
    if (zoomStep < 0.5f)
    {
        zoomStep = 0.5f;
    }

    float orbitX = 0.0f, orbitY = 0.0f, panX = 0.0f, panY = 0.0f, zoomX = 0.0f, zoomY = 0.0f;
    if (this->orbitButton)
    {
        orbitX = -this->mouseX;
        orbitY = this->mouseY;
    }
    if (this->panButton)
    {
        panX = -this->mouseX;
        panY = this->mouseY;
    }
    if (this->zoomButton)
    {
        zoomX = -this->mouseX;
        zoomY = this->mouseY;
    }

    if (this->resetButton)
    {
        // Cleared first, because Reset calls Update, which would otherwise find the button set and
        // recurse without end.
        this->resetButton = false;
        this->Reset();
    }
    if (this->modeToggleButton)
    {
        this->freeLookMode = !this->freeLookMode;
    }
    // A negative distance means the zoom went through the centre. The camera's last position then
    // becomes the new centre at distance 0, so zooming in carries on forward.
    if ((this->viewerDistance < 0.0f) || this->freeLookMode)
    {
        this->viewerCenter = this->viewMatrix.pos_component();
        this->viewerDistance = 0.0f;
    }

    // These axes are last frame's, so they must be read before ident() below wipes them.
    vector3 horiPan = this->viewMatrix.x_component() * (panStep * panX);
    vector3 vertPan = this->viewMatrix.y_component() * (panStep * panY);
    this->viewerCenter += horiPan + vertPan;

    // Both terms work out as -zoomStep * (mouseX + mouseY): at distance 10 the step is 2.5, and a
    // movement of (0.1, 0.1) shortens the distance by 0.5.
    float zoom = zoomStep * zoomX - zoomStep * zoomY;
    if (this->zoomInStepButton)
    {
        zoom -= zoomStep;
    }
    if (this->zoomOutStepButton)
    {
        zoom += zoomStep;
    }
    // An exact compare works since -1 is a stored marker, not a computed value. A request replaces
    // this frame's zoom and is used once.
    if (-1.0f == this->requestedDistance)
    {
        this->viewerDistance += zoom;
    }
    else
    {
        this->viewerDistance = this->requestedDistance;
        this->requestedDistance = -1.0f;
    }

    this->viewerAngles.theta -= orbitY * OrbitSpeed;
    this->viewerAngles.rho += orbitX * OrbitSpeed;

    // With row vectors the steps apply in the order written: move out along z, tilt, turn about y,
    // lean onto the up vector, then move to the centre. Translating to the centre earlier would
    // swing the centre itself around the origin.
    this->viewMatrix.ident();
    this->viewMatrix.translate(vector3(0.0f, 0.0f, this->viewerDistance));
    this->viewMatrix.rotate_x(this->viewerAngles.theta);
    this->viewMatrix.rotate_y(this->viewerAngles.rho);
    if (!this->upIsY)
    {
        this->viewMatrix *= this->upRotation;
    }
    this->viewMatrix.translate(this->viewerCenter);
    return this->viewMatrix;
}
