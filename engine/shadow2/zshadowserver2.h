#pragma once
//------------------------------------------------------------------------------
/**
    @class zShadowServer2

    Draws stencil shadow volumes at "/sys/servers/shadow". Driven by the
    scene server's shadow pass:

        BeginScene                       false: no shadows this frame
          BeginLight(light)
            RenderShadowCaster(caster, model) ...
          EndLight
        EndScene

    The stencil operations go to "shaders:shadow.fx" as parameters:
    depth-fail (with volume caps) by default.
*/
#include "engine/gfx2/zlight.h"
#include "engine/kernel/zref.h"
#include "engine/kernel/zroot.h"

class zShader2;
class zShadowCaster2;

class zShadowServer2 : public zRoot
{
public:
    enum CasterType
    {
        StaticCaster = 0,
        SkinnedCaster = 1,
    };

    zShadowServer2();
    static zShadowServer2* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// loads the shadow shader; always true
    bool Open();
    void Close();
    bool IsOpen() const { return this->isOpen; }
    /// a shared caster resource of the type's class
    zShadowCaster2* NewShadowCaster(CasterType type, const char* rsrcName);
    /// a new caster of the type loaded from one group of a mesh file; null
    /// (with a message naming the node) when it cannot be made or loaded
    zShadowCaster2* LoadShadowCaster(CasterType type, const zString& meshFile, int groupIndex, const char* nodeName);
    /// true when the position of a model matrix is nearer to the camera than the shadow distance
    bool IsWithinShadowDistance(const matrix44& model) const;
    /// false without shadows: switched off, no stencil bits or the stencil workaround
    bool BeginScene();
    void BeginLight(const zLight& light);
    /// draws the caster's volume for the current light under the model matrix
    void RenderShadowCaster(zShadowCaster2* caster, const matrix44& model);
    void EndLight();
    void EndScene();

    void SetEnableShadows(bool b) { this->enableShadows = b; }
    bool GetEnableShadows() const { return this->enableShadows; }
    bool GetUseZFail() const { return this->useZFail; }
    void SetMaxShadowDistance(float d) { this->maxShadowDistance = d; }
    float GetMaxShadowDistance() const { return this->maxShadowDistance; }
    void SetShadowDistance2(float d) { this->shadowDistance2 = d; }
    float GetShadowDistance2() const { return this->shadowDistance2; }

protected:
    ~zShadowServer2() override;

    static zShadowServer2* Singleton;
    zRef<zShader2> shadowShader;
    bool isOpen;
    bool inBeginScene;
    bool inBeginLight;
    bool useZFail;
    bool enableShadows;
    zLight currentLight;
    int numShaderPasses;
    float maxShadowDistance;
    float shadowDistance2;
};
