#pragma once
//------------------------------------------------------------------------------
/**
    @class Graphics::HvGfxEntity

    The graphics entity of the map's objects (units, buildings, the
    headquarters' animated part, bars, grid cells): a plain graphics entity
    that can redirect its resource's textures to the profile's customised
    set ("customizingTex:", falling back to "fallbackTex:") and give the
    headquarters' emissive texture the owner's colour on its own render
    context.
*/
#include "framework/graphics/entity.h"

class zTexture2;

namespace Graphics
{
class HvGfxEntity : public Entity
{
    FoundationDeclareClass(HvGfxEntity);
public:
    HvGfxEntity();

    /// rebinds the customisable textures of every shape node of the
    /// resource (shared by all entities of that resource); call once attached
    void SetCustomTextures();
    /// the headquarters texture in the owner's colour (1 blue, 2 red), on
    /// this entity only; false (with a message) when there is no such
    /// texture, the owner is not 1 or 2, or the texture does not load
    bool SetOwnerTextures(int owner);
    const zString& GetHeadquarterTexture() const { return this->headquarterTexture; }

    /// a texture path of the customisable sets (":units", ":buildings", ":misc", ":terrain")
    static bool IsCustomisable(const zString& path);
    /// "textures:" to "customizingTex:", or "fallbackTex:" when the customised file is missing
    static zString CustomPath(const zString& path);

protected:
    ~HvGfxEntity() override;

private:
    zString headquarterTexture;
    /// the headquarters texture as first found: each change of owner colours it anew
    zString neutralTexture;
    /// the owner's texture, held while the render context uses it
    zTexture2* ownerTexture;
};
} // namespace Graphics

FoundationRegisterClass(Graphics::HvGfxEntity);
