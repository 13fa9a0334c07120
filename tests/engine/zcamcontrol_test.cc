#include <gtest/gtest.h>
#include <cmath>
#include "engine/tools/zcamcontrol.h"

// kept to this file: the test files are compiled in batches
namespace zcamcontrol_test
{

namespace
{
float
EyeDistance(const zCamControl& c)
{
    vector3 d = c.GetViewMatrix().pos_component() - c.GetCenterOfInterest();
    return d.len();
}
} // namespace

TEST(CamControl, StartsAtTheDefaultEyeLookingAtTheCentre)
{
    zCamControl c;
    EXPECT_NEAR(9.0f * std::sqrt(3.0f), c.GetDistance(), 1e-4f);
    c.Update();
    EXPECT_TRUE(c.GetViewMatrix().pos_component().isequal(vector3(9, 9, 9), 1e-4f));
    // the camera looks along -z of its matrix, at the centre
    vector3 back = c.GetViewMatrix().z_component();
    vector3 toEye = c.GetViewMatrix().pos_component();
    toEye.norm();
    EXPECT_TRUE(back.isequal(toEye, 1e-5f));

    // an eye below the centre
    zCamControl low;
    low.SetDefaultEyePos(vector3(0, -4, 3));
    low.Reset();
    EXPECT_TRUE(low.GetViewMatrix().pos_component().isequal(vector3(0, -4, 3), 1e-4f));
}

TEST(CamControl, ZoomStepsAndRequestedDistance)
{
    zCamControl c;
    float d = c.GetDistance();
    c.SetZoomButton(true);
    c.SetMouseMovement(0, 1);
    c.Update();
    EXPECT_NEAR(d - 0.25f * d, c.GetDistance(), 1e-4f);
    // close in, the step no longer falls below 0.5
    c.SetRequestedDistance(1.0f);
    c.Update();
    EXPECT_FLOAT_EQ(1.0f, c.GetDistance());   // zoom input of that update dropped
    EXPECT_FLOAT_EQ(-1.0f, c.GetRequestedDistance());
    c.Update();
    EXPECT_FLOAT_EQ(0.5f, c.GetDistance());
    c.SetZoomButton(false);

    c.SetRequestedDistance(5.0f);
    c.Update();
    EXPECT_FLOAT_EQ(5.0f, c.GetDistance());
    EXPECT_NEAR(5.0f, EyeDistance(c), 1e-4f);

    c.SetZoomOutStepButton(true);
    c.Update();
    EXPECT_FLOAT_EQ(6.25f, c.GetDistance());
    c.SetZoomOutStepButton(false);
    c.SetZoomInStepButton(true);
    c.Update();
    EXPECT_FLOAT_EQ(6.25f - 1.5625f, c.GetDistance());
}

TEST(CamControl, OrbitKeepsTheDistanceAndPanMovesTheCentre)
{
    zCamControl c;
    float d = c.GetDistance();
    c.SetOrbitButton(true);
    c.SetMouseMovement(0.3f, -0.2f);
    float rho = c.GetAngles().rho, theta = c.GetAngles().theta;
    c.Update();
    EXPECT_NEAR(rho - 0.3f * 0.25f, c.GetAngles().rho, 1e-6f);
    EXPECT_NEAR(theta - 0.2f * 0.25f * -1.0f, c.GetAngles().theta, 1e-6f);
    EXPECT_NEAR(d, EyeDistance(c), 1e-3f);
    EXPECT_TRUE(c.GetCenterOfInterest().isequal(vector3(0, 0, 0), 1e-6f));
    c.SetOrbitButton(false);

    // pan by one unit to the right: the centre moves by -0.08 d along the
    // camera's x axis
    vector3 xAxis = c.GetViewMatrix().x_component();
    c.SetPanButton(true);
    c.SetMouseMovement(1, 0);
    c.Update();
    vector3 expect = xAxis * (-0.08f * d);
    EXPECT_TRUE(c.GetCenterOfInterest().isequal(expect, 1e-4f));
    EXPECT_NEAR(d, EyeDistance(c), 1e-3f);
}

TEST(CamControl, ResetAndModeToggle)
{
    zCamControl c;
    c.SetOrbitButton(true);
    c.SetMouseMovement(1, 1);
    c.Update();
    c.SetOrbitButton(false);
    c.SetMouseMovement(0, 0);
    EXPECT_FALSE(c.GetViewMatrix().pos_component().isequal(vector3(9, 9, 9), 1e-2f));

    c.SetResetButton(true);
    c.Update();
    EXPECT_FALSE(c.GetResetButton());
    EXPECT_TRUE(c.GetViewMatrix().pos_component().isequal(vector3(9, 9, 9), 1e-4f));

    // free look: the camera turns about its own position, pan steps of 0.5
    c.SetModeToggleButton(true);
    c.Update();
    EXPECT_TRUE(c.GetModeToggleButton());   // the owner clears it
    c.SetModeToggleButton(false);
    EXPECT_TRUE(c.GetFreeLookMode());
    EXPECT_FLOAT_EQ(0.0f, c.GetDistance());
    EXPECT_TRUE(c.GetViewMatrix().pos_component().isequal(vector3(9, 9, 9), 1e-4f));

    c.SetOrbitButton(true);
    c.SetMouseMovement(0.5f, 0.5f);
    c.Update();
    EXPECT_TRUE(c.GetViewMatrix().pos_component().isequal(vector3(9, 9, 9), 1e-4f));
    c.SetOrbitButton(false);

    vector3 xAxis = c.GetViewMatrix().x_component();
    c.SetPanButton(true);
    c.SetMouseMovement(-2, 0);
    c.Update();
    vector3 expect = vector3(9, 9, 9) + xAxis * 1.0f;
    EXPECT_TRUE(c.GetViewMatrix().pos_component().isequal(expect, 1e-4f));
}

TEST(CamControl, TheDefaultUpVectorStaysUpWhileOrbiting)
{
    struct Case
    {
        vector3 up;
        vector3 eye;
    };
    for (const Case& k : { Case{ vector3(0, 1, 0), vector3(0, 3, 8) }, Case{ vector3(0, 0, 1), vector3(8, 0, 3) },
                           Case{ vector3(1, 0, 0), vector3(3, 8, 0) }, Case{ vector3(0, -2, 0), vector3(0, 3, 8) },
                           Case{ vector3(1, 1, 0), vector3(0, 2, 8) } })
    {
        vector3 up = k.up;
        up.norm();
        const vector3 centre(1, 2, 3);
        zCamControl c;
        c.SetDefaultUpVec(k.up);
        c.SetDefaultCenterOfInterest(centre);
        c.SetDefaultEyePos(centre + k.eye);
        c.Reset();
        const matrix44& m = c.GetViewMatrix();
        // at the default eye, looking at the centre, its y axis up and no roll
        EXPECT_TRUE(m.pos_component().isequal(centre + k.eye, 1e-4f)) << k.up.x << k.up.y << k.up.z;
        vector3 back = k.eye;
        back.norm();
        EXPECT_TRUE(m.z_component().isequal(back, 1e-5f)) << k.up.x << k.up.y << k.up.z;
        EXPECT_GT(m.y_component() % up, 0.0f) << k.up.x << k.up.y << k.up.z;
        EXPECT_NEAR(0.0f, m.x_component() % up, 1e-5f) << k.up.x << k.up.y << k.up.z;

        // orbiting sideways keeps the eye's height along the up vector
        const float height = (m.pos_component() - centre) % up;
        c.SetOrbitButton(true);
        c.SetMouseMovement(2.0f, 0.0f);
        c.Update();
        EXPECT_FALSE(c.GetViewMatrix().pos_component().isequal(centre + k.eye, 1e-2f));
        EXPECT_NEAR(height, (c.GetViewMatrix().pos_component() - centre) % up, 1e-4f) << k.up.x << k.up.y << k.up.z;
        EXPECT_NEAR(0.0f, c.GetViewMatrix().x_component() % up, 1e-5f);
    }
    // a null vector means the world's y axis
    zCamControl c;
    c.SetDefaultUpVec(vector3(0, 0, 0));
    EXPECT_TRUE(c.GetDefaultUpVec().isequal(vector3(0, 1, 0), 0.0f));
}

}  // namespace zcamcontrol_test
