#pragma once
//------------------------------------------------------------------------------
/**
    A scene server whose render path is a plain list of shader names: the
    bucket of a shader is its index in `shaders`. For tests of the nodes
    that look their shader up, without a device or render-path file.

        auto* scene = TestSupport::TestSceneServer::Install(ks, { "static", "obsolete" });
*/
#include <string>
#include <vector>
#include "engine/kernel/zclass.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/scene/zsceneserver.h"

namespace TestSupport
{
class TestSceneServer : public zSceneServer
{
public:
    std::vector<std::string> shaders;

    static TestSceneServer* Install(zKernelServer* ks, std::vector<std::string> shaders)
    {
        if (!ks->FindClass("ztestsceneserver"))
        {
            ks->AddModule("ztestsceneserver", &Init, &Create);
        }
        auto* s = (TestSceneServer*)ks->New("ztestsceneserver", "/sys/servers/scene");
        s->shaders = std::move(shaders);
        s->SetRenderPathFilename("test_renderpath.xml");
        return s;
    }
    int FindShaderBucket(const char* name) override
    {
        for (size_t i = 0; i < this->shaders.size(); i++)
            if (this->shaders[i] == name)
                return (int)i;
        return -1;
    }

private:
    static bool Init(zClass* cl, zKernelServer* ks)
    {
        cl->SetProperName("zTestSceneServer");
        cl->SetInstanceSize((int)sizeof(TestSceneServer));
        ks->AddClass("zsceneserver", cl);
        return true;
    }
    static zRoot* Create() { return new TestSceneServer; }
};
} // namespace TestSupport
