// Particle nodes drawn by the scene server through the stock render path's
// particle phase on the GL device: checked by pixels.
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include "engine/gfx2/zcamera2.h"
#include "engine/particle/zparticleserver2.h"
#include "engine/scene/zparticleshapenode2.h"
#include "engine/scene/zrendercontext.h"
#include "engine/scene/zsceneserver.h"
#include "engine/variable/zvariableserver.h"
#include "support/scenefixture.h"

// kept to this file: the test files are compiled in batches
namespace particle_scene_test
{

namespace
{
using TestSupport::RGB;

class ParticleScene : public TestSupport::SceneFixture
{
protected:
    void SetUp() override
    {
        TestSupport::SceneFixture::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        zVariableServer* vs = this->variables;
        this->particles = (zParticleServer2*)this->ks->New("zparticleserver2", "/sys/servers/particle");
        this->particles->Open();
        this->time = vs->GetVariableHandleByName("time");
        const float wind[4] = { 0, 0, 0, 0 };
        this->ctx.SetVariable(zVariable(vs->GetVariableHandleByName("wind"), wind));
    }
    void TearDown() override
    {
        if (this->node)
        {
            this->node->RenderContextDestroyed(&this->ctx);
            this->node->Release();
        }
        if (this->particles)
            this->particles->Release();
        TestSupport::SceneFixture::TearDown();
    }
    // a fountain over the fan mesh: 60 orange particles a second rising 1.5 a second
    void Fountain()
    {
        this->node = (zParticleShapeNode2*)this->ks->New("zparticleshapenode2", "/fountain");
        this->node->SetShader("particle");
        this->node->SetMesh("meshes:emitter.zvx2");
        this->node->SetTexture(zShaderState::DiffMap0, "textures:system/white.dds");
        const struct
        {
            int type;
            float value;
        } curves[] = {
            { zParticle2Emitter::EmissionFrequency, 60 }, { zParticle2Emitter::ParticleLifeTime, 2 },
            { zParticle2Emitter::ParticleStartVelocity, 1.5f }, { zParticle2Emitter::ParticleVelocityFactor, 1 },
            { zParticle2Emitter::ParticleSize, 0.08f },         { zParticle2Emitter::ParticleAlpha, 1 },
        };
        for (const auto& c : curves)
        {
            zEnvelopeCurve curve;
            curve.SetParameters(c.value, c.value, c.value, c.value, 0.2f, 0.8f, 0, 0, 0);
            this->node->SetCurve(c.type, curve);
        }
        zVector3EnvelopeCurve rgb;
        rgb.SetParameters(vector3(1, 0.5f, 0), vector3(1, 0.5f, 0), vector3(1, 0.5f, 0), vector3(1, 0.5f, 0), 0.2f,
                          0.8f);
        this->node->SetRGBCurve(rgb);
        this->node->GetParticleCore().gravity = 0.0f;
        this->node->SetPosition(vector3(0, -1, 0));
        this->ctx.SetRootNode(this->node);
        this->node->RenderContextCreated(&this->ctx);
    }
    // one frame at time t, seen from the front
    void Frame(float t)
    {
        matrix44 viewer;
        viewer.set_translation(vector3(0, 0, 4));
        this->ctx.SetVariable(zVariable(this->time, t));
        ASSERT_TRUE(this->scene->BeginScene(viewer));
        this->scene->Attach(&this->ctx);
        this->scene->EndScene();
        this->scene->RenderScene();
        std::vector<unsigned char> px(this->displayWidth * this->displayHeight * 4);
        this->gfx->GetDevice().ReadPixels(0, 0, this->displayWidth, this->displayHeight, px.data());
        this->frame.clear();
        for (size_t i = 0; i < px.size(); i += 4)
            this->frame.push_back({ px[i], px[i + 1], px[i + 2] });
        const char* keep = getenv("HALVANE_KEEP_SHOTS");
        if (keep && !this->node->GetParticleCore().invisible)
            this->gfx->SaveScreenshot((std::string(keep) + "/particle_scene.png").c_str(), zTexture2::PNG);
        this->scene->PresentScene();
    }
    // orange pixels in the column band around x = 0 between two heights
    int Orange(int yTop, int yBottom)
    {
        int n = 0;
        for (int y = yTop; y < yBottom; y++)
            for (int x = 60; x < 100; x++)
            {
                const RGB& c = this->frame.at(y * this->displayWidth + x);
                n += (c[0] > 200 && c[1] > 90 && c[1] < 160 && c[2] < 60) ? 1 : 0;
            }
        return n;
    }

    zParticleServer2* particles = 0;
    zParticleShapeNode2* node = 0;
    zVariable::Handle time = zVariable::InvalidHandle;
    zRenderContext ctx;
    std::vector<RGB> frame;
};
} // namespace

TEST_F(ParticleScene, AFountainIsDrawnInTheParticlePhase)
{
    this->Fountain();
    for (int i = 0; i <= 30; i++)
        this->Frame((float)i / 30.0f);
    zParticle2Emitter* e = this->node->GetEmitter(&this->ctx);
    EXPECT_GT(e->GetNumLive(), 40);
    EXPECT_GT(e->GetNumVertices(), 0);
    // the column from the fan (y = -1) up to about y = 0.5 is orange; far
    // above it and the corners keep the clear colour
    EXPECT_GT(this->Orange(45, 80), 30);
    EXPECT_EQ(0, this->Orange(0, 20));
    EXPECT_EQ((RGB{ 114, 140, 178 }), this->frame.at(2 * this->displayWidth + 2));

    // an invisible node draws nothing
    this->node->GetParticleCore().invisible = true;
    this->Frame(1.1f);
    EXPECT_EQ(0, this->Orange(0, 120));
}

}  // namespace particle_scene_test
