#pragma once
//------------------------------------------------------------------------------
/**
    The OpenGL render device at "/sys/servers/gfx" with a resource server,
    the assigns of the data tree, a display mode of displayWidth x
    displayHeight (64 x 64 unless a derived fixture sets them before SetUp)
    and, after Open, an orthogonal view 4 units wide; skipped without a
    display.
*/
#include <array>
#include <vector>
#include "engine/gfx2/zd3d9server.h"
#include "engine/gfx2/ztexture2.h"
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
    /// a render target's RGBA pixels, rows from the top
    std::vector<unsigned char> ReadTarget(zTexture2* rt)
    {
        std::vector<unsigned char> px((size_t)rt->GetWidth() * rt->GetHeight() * 4);
        this->gfx->BeginFrame();
        this->gfx->SetRenderTarget(rt);
        this->gfx->GetDevice().ReadPixels(0, 0, rt->GetWidth(), rt->GetHeight(), px.data());
        this->gfx->SetRenderTarget(0);
        this->gfx->EndFrame();
        return px;
    }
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
