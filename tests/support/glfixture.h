#pragma once
//------------------------------------------------------------------------------
/**
    A 64 x 64 window with the platform's OpenGL device open on it; skipped
    without a display. Derived fixtures set up their programs after
    GLFixture::SetUp and release them before GLFixture::TearDown.
*/
#include <gtest/gtest.h>
#include <array>
#include <string>
#include "platform/gfx/gldevice.h"
#include "platform/window/window.h"

namespace TestSupport
{
class GLFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!Platform::DisplayAvailable())
        {
            GTEST_SKIP() << "no display";
        }
        Platform::WindowSettings s;
        s.width = 64;
        s.height = 64;
        std::string error;
        ASSERT_TRUE(this->window.Open(s, &error)) << error;
        ASSERT_TRUE(this->device.Open(&this->window, &error)) << error;
    }
    void TearDown() override
    {
        this->device.Close();
        this->window.Close();
    }
    /// red, green, blue and alpha of the pixel at (x, y) from the top left
    std::array<int, 4> PixelRGBA(int x, int y)
    {
        unsigned char px[4];
        this->device.ReadPixels(x, y, 1, 1, px);
        return { px[0], px[1], px[2], px[3] };
    }
    Platform::Window window;
    Platform::GLDevice device;
};
} // namespace TestSupport
