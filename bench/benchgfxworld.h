#pragma once
//------------------------------------------------------------------------------
/**
    What the drawing benchmarks share: the kernel with the project's
    assigns, the render device at a size of the benchmark's, the graphics
    server on the stock render path and a level over a box; and the skip
    for a run without display or without an opened world.
*/
#include <benchmark/benchmark.h>
#include "engine/gfx2/zd3d9server.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/zkernelserver.h"
#include "framework/graphics/level.h"
#include "framework/graphics/lightentity.h"
#include "framework/graphics/server.h"
#include "platform/window/window.h"

namespace Bench
{
struct GfxWorld
{
    zKernelServer* ks = 0;
    zD3D9Server* gfx = 0;
    Ptr<Graphics::Server> graphics;
    Ptr<Graphics::Level> level;

    /// false when the graphics server does not open
    bool OpenGfx(const char* title, int width, int height, const bbox3& box, int depth)
    {
        this->ks = new zKernelServer;
        zFileServer2* fs = zFileServer2::Instance();
        fs->SetProjectAssigns();
        fs->SetAssign("gfxlib", "export:gfxlib");
        this->ks->New("ztclserver", "/sys/servers/script");
        this->ks->New("zresourceserver", "/sys/servers/resource");
        this->gfx = (zD3D9Server*)this->ks->New("zd3d9server", "/sys/servers/gfx");
        this->gfx->SetDisplayMode(zDisplayMode2(title, 0, 0, width, height));
        this->ks->New("zvariableserver", "/sys/servers/variable");
        this->ks->New("zshadowserver2", "/sys/servers/shadow");
        this->ks->New("zsceneserver", "/sys/servers/scene");
        this->graphics = Graphics::Server::Create();
        this->graphics->SetDisplayMode(this->gfx->GetDisplayMode());
        this->graphics->SetRenderPath("renderpath:dx9hdr_renderpath.xml");
        if (!this->graphics->Open())
        {
            return false;
        }
        this->level = Graphics::Level::Create();
        this->level->SetRootCell(Graphics::BuildQuadTreeCells(box, depth).get());
        this->graphics->SetLevel(this->level.get());
        return true;
    }

    /// the level's entities must be removed first
    void CloseGfx()
    {
        if (this->graphics.isvalid())
        {
            this->graphics->SetLevel(0);
            this->level = 0;
            this->graphics->Close();
            this->graphics = 0;
        }
        if (this->gfx)
        {
            this->gfx->Release();
        }
        delete this->ks;
    }
};

/// a directional sun pitched down by `pitch` radians, attached to the level
inline Ptr<Graphics::LightEntity>
AttachSun(Graphics::Level* level, const vector4& diffuse, float pitch, float height, float range)
{
    Ptr<Graphics::LightEntity> sun = Graphics::LightEntity::Create();
    zLight desc;
    desc.SetType(zLight::Directional);
    desc.SetDiffuse(diffuse);
    desc.SetAmbient(vector4(0.3f, 0.3f, 0.3f, 1));
    desc.SetRange(range);
    sun->SetLight(desc);
    matrix44 at;
    at.rotate_x(pitch);
    at.set_translation(vector3(0, height, 0));
    sun->SetTransform(at);
    level->AttachEntity(sun.get());
    return sun;
}

/// the world opened (its Open), or the benchmark skipped with the reason and the world closed
template <class WORLD>
bool
OpenOrSkip(benchmark::State& state, WORLD& world, const char* failure)
{
    if (!Platform::DisplayAvailable())
    {
        state.SkipWithError("no display (run under xvfb-run)");
        return false;
    }
    if (!world.Open())
    {
        state.SkipWithError(failure);
        world.Close();
        return false;
    }
    return true;
}
} // namespace Bench
