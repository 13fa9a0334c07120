//------------------------------------------------------------------------------
//  posteffectsentity.cc
//------------------------------------------------------------------------------
#include "framework/posteffects/posteffectsentity.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/gfx2/ztexture2.h"
#include "foundation/core/debug.h"

namespace PostEffects
{
// Ties an entity's sky texture to its attachment: OnAttach loads it and OnRemove releases it,
// while its name stays in params. OnAttach and SetSkyTexture both load through ValidateSkyTexture,
// so an entity that is attached again loads its texture anew from the kept name.
FoundationImplementClass(PostEffects::PostEffectsEntity, Managers::WorldServices::PostEffect);

PostEffectsEntity::PostEffectsEntity()
{
    this->enabled = true;
    this->fadeTime = 5.0f;
}

PostEffectsEntity::~PostEffectsEntity()
{
    z_assert(!this->isAttached);
    this->params.ReleaseSkyTexture();
}

void
PostEffectsEntity::OnAttach()
{
    z_assert(!this->isAttached);
    this->isAttached = true;
    this->ValidateSkyTexture();
}

void
PostEffectsEntity::OnRemove()
{
    z_assert(this->isAttached);
    this->params.ReleaseSkyTexture();
    this->isAttached = false;
}

void
PostEffectsEntity::SetSkyTexture(const zString& name)
{
    // Released first, because ValidateSkyTexture returns at once while a texture is held, and the
    // new name would then not load.
    this->params.ReleaseSkyTexture();
    this->params.skyTextureName = name;
    if (this->isAttached)
    {
        this->ValidateSkyTexture();
    }
}

/**
    A sky texture from level data that does not load is a message; the
    server shows its white texture in its place.
*/
void
PostEffectsEntity::ValidateSkyTexture()
{
    const zString& name = this->params.skyTextureName;
    if (!name.IsValid() || this->params.GetSkyTexture() || !zGfxServer2::HasInstance())
    {
        return;
    }
    zTexture2* tex = zGfxServer2::Instance()->NewTexture(name);
    if (0 == tex)
    {
        return;
    }
    // A texture that comes back already loaded is used as it is.
    if (!tex->IsLoaded())
    {
        tex->SetFilename(name);
        if (!tex->Load())
        {
            z_printf("PostEffects::Entity(): failed to load sky texture '%s'! (the white texture is shown)\n", Core::QuotedText(name.Get()).Get());
            // Gives back the reference from NewTexture; params stays without a texture, and a
            // later call tries again.
            tex->Release();
            return;
        }
    }
    this->params.SetSkyTexture(tex);
    // SetSkyTexture took its own reference
    tex->Release();
}
} // namespace PostEffects
