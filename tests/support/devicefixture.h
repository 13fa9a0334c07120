#pragma once
//------------------------------------------------------------------------------
/**
    The OpenGL render device at "/sys/servers/gfx" with the resource
    server, for tests under a virtual X server: a frame bracket that
    clears to black and pixel read-back. Skips the test without a display.
    A derived fixture sets the display size before SetUp.
*/
#include <gtest/gtest.h>
#include <array>
#include "engine/gfx2/zd3d9server.h"
#include "engine/resource/zresourceserver.h"
#include "support/scriptfixture.h"

namespace TestSupport
{
class DeviceFixture : public ScriptFixture
{
protected:
    typedef std::array<int, 3> RGB;

    void SetUp() override
    {
        if (!Platform::DisplayAvailable())
        {
            GTEST_SKIP() << "no display";
        }
        ScriptFixture::SetUp();
        this->ks->New("zresourceserver", "/sys/servers/resource");
        this->gfx = (zD3D9Server*)this->ks->New("zd3d9server", "/sys/servers/gfx");
        this->gfx->SetDisplayMode(zDisplayMode2("device test", 0, 0, this->displayWidth, this->displayHeight));
    }
    void TearDown() override
    {
        if (this->gfx)
        {
            this->gfx->Release();
        }
        ScriptFixture::TearDown();
    }
    /// BeginFrame, BeginScene and a black clear; false when the frame is skipped
    bool Begin()
    {
        if (!this->gfx->BeginFrame())
            return false;
        if (!this->gfx->BeginScene())
        {
            this->gfx->EndFrame();
            return false;
        }
        this->gfx->Clear(zGfxServer2::AllBuffers, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0);
        return true;
    }
    void End()
    {
        this->gfx->EndScene();
        this->gfx->PresentScene();
        this->gfx->EndFrame();
    }
    /// one pixel of the back buffer, origin at the top left
    RGB Pixel(int x, int y)
    {
        unsigned char px[4];
        this->gfx->GetDevice().ReadPixels(x, y, 1, 1, px);
        return { px[0], px[1], px[2] };
    }

    int displayWidth = 64;
    int displayHeight = 64;
    zD3D9Server* gfx = 0;
};
} // namespace TestSupport
