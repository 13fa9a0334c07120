#pragma once
//------------------------------------------------------------------------------
/**
    The device of DeviceFixture at 160 x 120 (a derived fixture may choose
    another size in its constructor) with a variable server and the scene
    server opened on the stock render path, seen through a 50 degree
    camera.
*/
#include "engine/gfx2/zcamera2.h"
#include "engine/scene/zsceneserver.h"
#include "engine/variable/zvariableserver.h"
#include "support/devicefixture.h"

namespace TestSupport
{
class SceneFixture : public DeviceFixture
{
protected:
    SceneFixture()
    {
        this->displayWidth = 160;
        this->displayHeight = 120;
    }
    void SetUp() override
    {
        DeviceFixture::SetUp();
        if (this->IsSkipped())
            return;
        this->variables = (zVariableServer*)this->ks->New("zvariableserver", "/sys/servers/variable");
        this->scene = (zSceneServer*)this->ks->New("zsceneserver", "/sys/servers/scene");
        this->scene->SetRenderPathFilename("renderpath:dx9hdr_renderpath.xml");
        ASSERT_TRUE(this->scene->Open());
        zCamera2 camera(50.0f, (float)this->displayWidth / (float)this->displayHeight, 0.1f, 100.0f);
        this->gfx->SetCamera(camera);
    }
    void TearDown() override
    {
        if (this->scene)
        {
            this->scene->Close();
            this->scene->Release();
        }
        DeviceFixture::TearDown();
    }
    /// one scene rendered and presented, seen from 10 units up the z axis
    void RenderAndPresent()
    {
        matrix44 viewer;
        viewer.set_translation(vector3(0.0f, 0.0f, 10.0f));
        ASSERT_TRUE(this->scene->BeginScene(viewer));
        this->scene->EndScene();
        this->scene->RenderScene();
        this->scene->PresentScene();
    }
    zVariableServer* variables = 0;
    zSceneServer* scene = 0;
};
} // namespace TestSupport
