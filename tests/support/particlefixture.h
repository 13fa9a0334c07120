#pragma once
//------------------------------------------------------------------------------
/**
    Particle nodes on the OpenGL device: a test scene server whose one
    shader is "particle", the variable server, an open particle server and
    a hierarchy "/h" in a render context carrying "wind" (none blowing).
    Attach(t) runs one frame of the hierarchy at time t. Also the saved
    lines of a particle node's settings, for the command tables.
*/
#include <string>
#include "engine/particle/zparticleserver2.h"
#include "engine/scene/zrendercontext.h"
#include "engine/scene/ztransformnode.h"
#include "engine/variable/zvariableserver.h"
#include "support/devicefixture.h"
#include "support/testsceneserver.h"

namespace TestSupport
{
/// a curve command line with its nine arguments (the default curve unless given)
inline std::string
CurveLine(const char* cmd,
          const char* args = "0.000000 0.000000 0.000000 0.000000 0.200000 0.800000 0.000000 0.000000 0")
{
    return std::string(".") + cmd + " " + args + "\n";
}

/// the saved settings lines after the colour curve, at their defaults
const char* const DefaultParticleSettings =
    ".setemissionduration 10.000000\n.setloop true\n.setactivitydistance 10.000000\n"
    ".setrenderoldestfirst true\n.setbillboardorientation true\n.setstartrotationmin 0.000000\n"
    ".setstartrotationmax 0.000000\n.setgravity -9.810000\n.setparticlestretch 0.000000\n"
    ".settiletexture 0\n.setstretchtostart false\n.setparticlevelocityrandomize 0.000000\n"
    ".setparticlerotationrandomize 0.000000\n.setparticlesizerandomize 0.000000\n"
    ".setprecalctime 0.000000\n.setrandomrotdir false\n.setstretchdetail 0\n.setviewanglefade false\n"
    ".setstartdelay 0.000000\n";

/// the default, white colour curve as saved
const char* const WhiteRGBLine = ".setparticlergb 1.000000 1.000000 1.000000 1.000000 1.000000 1.000000 1.000000 "
                                 "1.000000 1.000000 1.000000 1.000000 1.000000 0.200000 0.800000\n";

class ParticleDeviceFixture : public DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        if (!this->gfx)
            return;
        this->Open();
        this->scene = TestSceneServer::Install(this->ks, { "particle" });
        zVariableServer* vs = (zVariableServer*)this->ks->New("zvariableserver", "/sys/servers/variable");
        this->server = (zParticleServer2*)this->ks->New("zparticleserver2", "/sys/servers/particle");
        this->server->Open();
        this->root = (zTransformNode*)this->ks->New("ztransformnode", "/h");
        this->ctx.SetRootNode(this->root);
        const float wind[4] = { 0, 0, 0, 0 };
        this->ctx.SetVariable(zVariable(vs->GetVariableHandleByName("wind"), wind));
    }
    void TearDown() override
    {
        if (this->root)
        {
            if (this->contextCreated)
                this->root->RenderContextDestroyed(&this->ctx);
            this->root->Release();
        }
        if (this->server)
            this->server->Release();
        if (this->scene)
            this->scene->Release();
        DeviceFixture::TearDown();
    }
    void CreateContext()
    {
        this->root->RenderContextCreated(&this->ctx);
        this->contextCreated = true;
    }
    /// simulates the hierarchy up to time t
    void Attach(float t)
    {
        this->ctx.SetVariable(zVariable(zVariableServer::Instance()->GetVariableHandleByName("time"), t));
        this->server->BeginScene();
        this->scene->BeginGroups();
        this->scene->Attach(&this->ctx);
        this->server->EndScene();
    }

    TestSceneServer* scene = 0;
    zParticleServer2* server = 0;
    zTransformNode* root = 0;
    zRenderContext ctx;
    bool contextCreated = false;
};
} // namespace TestSupport
