#pragma once
//------------------------------------------------------------------------------
/**
    The render device with the scene-side servers (variables, shadows,
    scene), the graphics server on the stock render path and a level over
    a box, and a directional sun in it on request. A derived fixture sets
    its display size before SetUp, opens the world in its own SetUp and
    releases what it attached to the level before TearDown.
*/
#include "framework/graphics/level.h"
#include "framework/graphics/lightentity.h"
#include "framework/graphics/server.h"
#include "support/devicefixture.h"

namespace TestSupport
{
class GraphicsWorldFixture : public DeviceFixture
{
protected:
    void TearDown() override
    {
        this->CloseGraphicsWorld();
        DeviceFixture::TearDown();
    }
    /// a fatal failure when the graphics server does not open
    void OpenGraphicsWorld(const bbox3& box, int depth)
    {
        this->ks->New("zvariableserver", "/sys/servers/variable");
        this->ks->New("zshadowserver2", "/sys/servers/shadow");
        this->ks->New("zsceneserver", "/sys/servers/scene");
        this->graphics = Graphics::Server::Create();
        this->graphics->SetDisplayMode(this->gfx->GetDisplayMode());
        this->graphics->SetRenderPath("renderpath:dx9hdr_renderpath.xml");
        ASSERT_TRUE(this->graphics->Open());
        this->level = Graphics::Level::Create();
        this->level->SetRootCell(Graphics::BuildQuadTreeCells(box, depth).get());
        this->graphics->SetLevel(this->level.get());
    }
    /// a directional sun at the height, pitched down by `pitch` and turned by `yaw` radians
    void AddSun(const vector4& diffuse, const vector4& ambient, float range, float pitch, float height,
                float yaw = 0.0f)
    {
        this->sun = Graphics::LightEntity::Create();
        zLight desc;
        desc.SetType(zLight::Directional);
        desc.SetDiffuse(diffuse);
        desc.SetAmbient(ambient);
        desc.SetRange(range);
        this->sun->SetLight(desc);
        matrix44 m;
        m.rotate_x(pitch);
        if (0.0f != yaw)
        {
            m.rotate_y(yaw);
        }
        m.set_translation(vector3(0, height, 0));
        this->sun->SetTransform(m);
        this->level->AttachEntity(this->sun.get());
    }
    void CloseGraphicsWorld()
    {
        if (this->graphics.isvalid())
        {
            if (this->sun.isvalid() && this->level.isvalid())
            {
                this->level->RemoveEntity(this->sun.get());
            }
            this->sun = 0;
            this->graphics->SetLevel(0);
            this->level = 0;
            this->graphics->Close();
            this->graphics = 0;
        }
    }

    Ptr<Graphics::Server> graphics;
    Ptr<Graphics::Level> level;
    Ptr<Graphics::LightEntity> sun;
};
} // namespace TestSupport
