//------------------------------------------------------------------------------
//  zshadowserver2.cc
//------------------------------------------------------------------------------
#include "engine/shadow2/zshadowserver2.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/resource/zresourceserver.h"
#include "engine/shadow2/zshadowcaster2.h"

// Counts shadow volume faces in the stencil buffer through one shared shader, light by light and
// caster by caster. BeginScene writes the stencil operations into the shader, BeginLight starts it
// and keeps a copy of the light, and RenderShadowCaster moves that light into the model's space,
// has the caster build its volume and draws it. Asserts on two flags hold the nesting of scene and
// light. Open has to run before the first scene, as it fetches the shader. Casters made here are
// handed to the caller and not kept.
zImplementClass("zshadowserver2", zShadowServer2, "zroot",
                [](zClass* cl) { cl->SetSingleInstance(&zShadowServer2::HasInstance); })

zShadowServer2* zShadowServer2::Singleton = 0;

namespace
{
// stencil operation values of the effect format
enum
{
    StencilKeep = 1,
    StencilIncr = 7,
    StencilDecr = 8,
};
} // namespace

//------------------------------------------------------------------------------
zShadowServer2::zShadowServer2() :
    isOpen(false),
    inBeginScene(false),
    inBeginLight(false),
    useZFail(true),
    enableShadows(true),
    numShaderPasses(0),
    maxShadowDistance(30.0f),
    shadowDistance2(30.0f)
{
    z_assert(0 == Singleton);
    Singleton = this;
}

//------------------------------------------------------------------------------
zShadowServer2::~zShadowServer2()
{
    if (this->isOpen)
    {
        this->Close();
    }
    z_assert(Singleton);
    Singleton = 0;
}

//------------------------------------------------------------------------------
zShadowServer2*
zShadowServer2::Instance()
{
    z_assert(Singleton);
    return Singleton;
}

//------------------------------------------------------------------------------
bool
zShadowServer2::Open()
{
    z_assert(!this->IsOpen());
    zShader2* shader = zGfxServer2::Instance()->NewShader("shaders:shadow.fx");
    z_assert(shader);
    shader->SetFilename("shaders:shadow.fx");
    // The shader may already be loaded when NewShader returns it, so Load runs only when needed. A
    // failed load is caught by the assert and not reported through the return value.
    if (!shader->IsLoaded())
    {
        bool shadowShaderLoaded = shader->Load();
        z_assert(shadowShaderLoaded);
    }
    this->shadowShader.set(shader);
    this->isOpen = true;
    return true;
}

//------------------------------------------------------------------------------
void
zShadowServer2::Close()
{
    z_assert(this->IsOpen());
    if (this->shadowShader.isvalid())
    {
        zShader2* shader = this->shadowShader.get_unsafe();
        shader->Unload();
        shader->Release();
        this->shadowShader.invalidate();
    }
    this->isOpen = false;
}

//------------------------------------------------------------------------------
zShadowCaster2*
zShadowServer2::NewShadowCaster(CasterType type, const char* rsrcName)
{
    static const char* const classes[] = { "zstaticshadowcaster2", "zskinnedshadowcaster2" };
    zShadowCaster2* newCaster = 0;
    // The type indexes classes directly, so the table must keep the order of CasterType. Another
    // value leaves newCaster null and trips the assert instead of reading past the table.
    if (StaticCaster == type || SkinnedCaster == type)
    {
        newCaster = (zShadowCaster2*)zResourceServer::Instance()->NewResource(classes[type], rsrcName,
                                                                             zResource::Mesh);
    }
    z_assert(newCaster);
    return newCaster;
}

//------------------------------------------------------------------------------
zShadowCaster2*
zShadowServer2::LoadShadowCaster(CasterType type, const zString& meshFile, int groupIndex, const char* nodeName)
{
    zShadowCaster2* caster = this->NewShadowCaster(type, "");
    if (!caster || caster->IsLoaded())
    {
        // a fresh caster is expected; a shared loaded one is not ours to configure
        z_printf("zShadowServer2: no fresh shadow caster for '%s'\n", Core::QuotedText(nodeName).Get());
        if (caster) caster->Release();
        return 0;
    }
    // The group has to be set before Load, because loading checks it against the file's groups and
    // builds the faces from it.
    caster->SetMeshGroupIndex(groupIndex);
    caster->SetFilename(meshFile);
    if (!caster->Load())
    {
        z_printf("zShadowServer2: could not load shadow mesh '%s' of '%s'\n", Core::QuotedText(meshFile.Get()).Get(), Core::QuotedText(nodeName).Get());
        caster->Release();
        return 0;
    }
    return caster;
}

//------------------------------------------------------------------------------
bool
zShadowServer2::IsWithinShadowDistance(const matrix44& model) const
{
    // The translation of the inverse view matrix is the camera's position in the world. Only the
    // model's origin is measured, not its extent: at the default of 30, an origin 29.9 away passes
    // and one exactly 30 away does not.
    const vector3 camera = zGfxServer2::Instance()->GetTransform(zGfxServer2::InvView).pos_component();
    return this->maxShadowDistance > (camera - model.pos_component()).len();
}

//------------------------------------------------------------------------------
bool
zShadowServer2::BeginScene()
{
    z_assert(!this->inBeginScene);
    zGfxServer2* gfx = zGfxServer2::Instance();
    // Returning here leaves inBeginScene false, so after a false result BeginLight and EndScene
    // must not be called; both assert the flag.
    if (!this->enableShadows || gfx->GetNumStencilBits() < 1 || 1 == gfx->GetDeviceWorkaround())
    {
        return false;
    }
    zShader2* shader = this->shadowShader.get();
    // Depth-fail counts volume faces hidden behind the scene: back faces add 1, front faces
    // subtract 1. For a surface inside the volume only the back face is hidden, giving 1; for one
    // in front of the whole volume both are, giving 1 - 1 = 0. With useZFail off, visible faces
    // count instead, front +1 and back -1.
    shader->SetInt(zShaderState::StencilFrontZFailOp, this->useZFail ? StencilDecr : StencilKeep);
    shader->SetInt(zShaderState::StencilFrontPassOp, this->useZFail ? StencilKeep : StencilIncr);
    shader->SetInt(zShaderState::StencilBackZFailOp, this->useZFail ? StencilIncr : StencilKeep);
    shader->SetInt(zShaderState::StencilBackPassOp, this->useZFail ? StencilKeep : StencilDecr);
    this->inBeginScene = true;
    return true;
}

//------------------------------------------------------------------------------
void
zShadowServer2::BeginLight(const zLight& light)
{
    z_assert(this->inBeginScene);
    z_assert(!this->inBeginLight);
    zShader2* shader = this->shadowShader.get();
    shader->SetInt(zShaderState::LightType, (int)light.GetType());
    shader->SetFloat(zShaderState::LightRange, light.GetRange());
    zGfxServer2::Instance()->SetShader(shader);
    this->numShaderPasses = shader->Begin(true);
    // A lone pass stays open for all casters of the light until EndLight; otherwise each caster
    // opens and closes every pass itself.
    if (1 == this->numShaderPasses)
    {
        shader->BeginPass(0);
    }
    this->currentLight = light;
    this->inBeginLight = true;
}

//------------------------------------------------------------------------------
void
zShadowServer2::RenderShadowCaster(zShadowCaster2* caster, const matrix44& model)
{
    z_assert(caster);
    zShader2* shader = this->shadowShader.get();
    zGfxServer2* gfx = zGfxServer2::Instance();
    // Must come before InvModel is read below, which has to belong to this model.
    gfx->SetTransform(zGfxServer2::Model, model);
    matrix44 modelLight = this->currentLight.GetTransform() * gfx->GetTransform(zGfxServer2::InvModel);
    // Row 2 is the light's z axis, a direction; row 3 is its position. With an unrotated model at
    // (10, 0, 0) and a point light at (12, 5, 0), ModelLightPos becomes (2, 5, 0).
    int row = (zLight::Directional == this->currentLight.GetType()) ? 2 : 3;
    shader->SetVector3(zShaderState::ModelLightPos,
                       vector3(modelLight.m[row][0], modelLight.m[row][1], modelLight.m[row][2]));
    caster->SetupShadowVolume(this->currentLight, modelLight);
    if (1 == this->numShaderPasses)
    {
        caster->RenderShadowVolume();
    }
    else
    {
        for (int i = 0; i < this->numShaderPasses; i++)
        {
            shader->BeginPass(i);
            caster->RenderShadowVolume();
            shader->EndPass();
        }
    }
}

//------------------------------------------------------------------------------
void
zShadowServer2::EndLight()
{
    z_assert(this->inBeginScene);
    z_assert(this->inBeginLight);
    zShader2* shader = this->shadowShader.get();
    if (1 == this->numShaderPasses)
    {
        shader->EndPass();
    }
    shader->End();
    this->inBeginLight = false;
}

//------------------------------------------------------------------------------
void
zShadowServer2::EndScene()
{
    z_assert(this->inBeginScene);
    z_assert(!this->inBeginLight);
    this->inBeginScene = false;
}
