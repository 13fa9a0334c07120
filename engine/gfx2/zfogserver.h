#pragma once
//------------------------------------------------------------------------------
/**
    @class zFogServer

    The scene's fog at "/sys/servers/fog" (kernel class "zfogserver"): two
    distance-fog layers and a directional fog. Writers (post effects, the
    fog window) set the public fields; the scene server asks it to hand
    them to the shaders: SetFogParams once per render-path section (into
    the shared shader, so every effect sees them), SetDirFogParams once per
    shape (into the current shader, after its model transform is set).
*/
#include "engine/kernel/zroot.h"
#include "engine/mathlib/vector4.h"

class zShader2;

class zFogServer : public zRoot
{
public:
    struct FogLayer
    {
        float nearDist = 100.0f;
        float farDist = 1000.0f;
        float height = 100.0f;
        float intensity = 1.0f;
        /// w is not used
        vector4 color = vector4(0.5f, 0.5f, 1.0f, 0.0f);
    };

    zFogServer();
    static zFogServer* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// "FogDistances" (near, far, height, far - near) and "FogColor"
    /// (r, g, b, 1 - intensity), two layers each, into the shared shader
    void SetFogParams();
    /// the same into a given shader
    void SetFogParams(zShader2* shd);
    /// "DirFogParams": the direction in model space, normalised, with
    /// w = 1 / max(coneAngle / pi, 0.001); only when the shader uses it
    void SetDirFogParams();

    FogLayer primaryFog;
    FogLayer secondaryFog;
    /// world-space direction, w 0
    vector4 direction;
    /// radians
    float coneAngle;

protected:
    ~zFogServer() override;

private:
    static zFogServer* Singleton;
};
