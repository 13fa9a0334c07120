//------------------------------------------------------------------------------
//  zfogserver.cc
//------------------------------------------------------------------------------
#include "engine/gfx2/zfogserver.h"
#include "engine/gfx2/zd3d9server.h"
#include "engine/kernel/zclasspackage.h"

// Registers the fog class and packs its public fog fields into shader parameters. Distance fog
// goes out as two arrays with one entry per layer, into the device's shared shader or one given by
// the caller. Directional fog goes to the current shader and depends on the current model
// transform, so both must be set beforehand. Nothing is cached: changed fields reach a shader at
// the next call.
zImplementClass("zfogserver", zFogServer, "zroot",
                [](zClass* cl) { cl->SetSingleInstance(&zFogServer::HasInstance); })

zFogServer* zFogServer::Singleton = 0;

//------------------------------------------------------------------------------
zFogServer::zFogServer() :
    direction(0.0f, 0.0f, -1.0f, 0.0f),
    coneAngle(0.0f)
{
    // One fog server at a time; the destructor clears the pointer, after which another may be
    // made.
    z_assert(0 == Singleton);
    Singleton = this;
}

//------------------------------------------------------------------------------
zFogServer::~zFogServer()
{
    z_assert(Singleton);
    Singleton = 0;
}

//------------------------------------------------------------------------------
zFogServer*
zFogServer::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

//------------------------------------------------------------------------------
void
zFogServer::SetFogParams()
{
    // a device without its shared shader (not open, or not a GL device) has
    // nowhere to keep them
    zD3D9Server* d3d9 = dynamic_cast<zD3D9Server*>(zGfxServer2::Instance());
    zShader2* shared = d3d9 ? d3d9->GetSharedShader() : 0;
    if (shared)
    {
        this->SetFogParams(shared);
    }
}

//------------------------------------------------------------------------------
void
zFogServer::SetFogParams(zShader2* shd)
{
    z_assert(0 != shd);
    const FogLayer* layers[2] = { &this->primaryFog, &this->secondaryFog };
    vector4 distances[2];
    vector4 colors[2];
    for (int i = 0; i < 2; i++)
    {
        const FogLayer& l = *layers[i];
        // The fourth component saves the shader a subtraction: the default near 100 and far 1000
        // give 900.
        distances[i].set(l.nearDist, l.farDist, l.height, l.farDist - l.nearDist);
        // Intensity is stored inverted: 1 gives 0, and 0.25 gives 0.75.
        colors[i].set(l.color.x, l.color.y, l.color.z, 1.0f - l.intensity);
    }
    shd->SetVector4Array(zShaderState::FogDistances, distances, 2);
    shd->SetVector4Array(zShaderState::FogColor, colors, 2);
}

//------------------------------------------------------------------------------
void
zFogServer::SetDirFogParams()
{
    zGfxServer2* gfx = zGfxServer2::Instance();
    vector4 dir = gfx->GetTransform(zGfxServer2::InvModel) * this->direction;
    float len = dir.len();
    // A zero direction stays zero instead of being divided by its length.
    if (len > 0.0000001f)
    {
        dir = dir * (1.0f / len);
    }
    float cone = this->coneAngle / 3.1415927f;
    // The lower bound prevents a division by zero. A cone of pi / 2 gives w = 2; the default 0 is
    // raised to 0.001 and gives 1000. This overwrites the w of the transformed direction, so it
    // has to follow the normalising.
    dir.w = 1.0f / (cone > 0.001f ? cone : 0.001f);
    zShader2* shd = gfx->GetShader();
    z_assert(0 != shd);
    if (shd->IsParameterUsed(zShaderState::DirFogParams))
    {
        shd->SetVector4(zShaderState::DirFogParams, dir);
    }
}
