#pragma once
//------------------------------------------------------------------------------
/**
    The OpenGL render device at "/sys/servers/gfx" with a resource server,
    the assigns of the data tree, a 64 x 64 display mode and an orthogonal view 4 units wide; skipped
    without a display.
*/
#include <array>
#include "engine/gfx2/zd3d9server.h"
#include "engine/resource/zresourceserver.h"
#include "support/scriptfixture.h"

namespace TestSupport
{
typedef std::array<int, 3> RGB;

class DeviceFixture : public ScriptFixture
{
protected:
    void SetUp() override
    {
        if (!Platform::DisplayAvailable())
        {
            GTEST_SKIP() << "no display";
        }
        ScriptFixture::SetUp();
        // "textures:" and the other assigns of the bundled data tree
        this->fs->SetProjectAssigns();
        this->ks->New("zresourceserver", "/sys/servers/resource");
        this->gfx = (zD3D9Server*)this->ks->New("zd3d9server", "/sys/servers/gfx");
        this->gfx->SetDisplayMode(zDisplayMode2("device test", 0, 0, 64, 64));
    }
    void TearDown() override
    {
        if (this->gfx)
        {
            this->gfx->Release();
        }
        ScriptFixture::TearDown();
    }
    void Open()
    {
        ASSERT_TRUE(this->gfx->OpenDisplay());
        // an orthogonal view 4 units wide, looking down -z
        matrix44 proj;
        proj.orthoRh(4.0f, 4.0f, 0.0f, 10.0f);
        this->gfx->SetTransform(zGfxServer2::View, matrix44());
        this->gfx->SetTransform(zGfxServer2::Projection, proj);
        this->gfx->SetTransform(zGfxServer2::Model, matrix44());
    }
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
    RGB Pixel(int x, int y)
    {
        unsigned char px[4];
        this->gfx->GetDevice().ReadPixels(x, y, 1, 1, px);
        return { px[0], px[1], px[2] };
    }
    zD3D9Server* gfx = 0;
};
} // namespace TestSupport
