//------------------------------------------------------------------------------
//  hvgfxentity.cc
//------------------------------------------------------------------------------
#include "game/graphics/hvgfxentity.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/gfx2/ztexture2.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/scene/zshapenode.h"
#include "framework/graphics/resource.h"

namespace Graphics
{
// The two texture changes depend on each other: SetCustomTextures notes the headquarters texture
// while it rebinds the shape nodes, and SetOwnerTextures recolours that noted path. Without the
// first call the second one fails.
FoundationImplementClass(Graphics::HvGfxEntity, Graphics::Entity);

namespace
{
/// visits the node and its children depth first
template<class F>
void
VisitShapeNodes(zRoot* node, zClass* shapeNodeClass, F&& f)
{
    z_assert_as(0 != node, "0 != node");
    z_assert_as(0 != shapeNodeClass, "0 != shapeNodeClass");
    if (node->IsA(shapeNodeClass))
    {
        f((zShapeNode*)node);
    }
    // Children are visited whatever the class of their parent, so shapes below plain group nodes
    // are reached too.
    for (zRoot* c = node->GetHead(); c; c = c->GetSucc())
    {
        VisitShapeNodes(c, shapeNodeClass, f);
    }
}

// Shader slot for a texture's position in the node's list, used for shaders without a rule of
// their own: the second texture, index 1, goes to EmsvMap0. The i < 4 test in SetCustomTextures
// must match the length of this table.
const zShaderState::Param ByPosition[] = { zShaderState::DiffMap0, zShaderState::EmsvMap0, zShaderState::SpecMap0,
                                           zShaderState::BumpMap0 };
} // namespace

HvGfxEntity::HvGfxEntity() :
    ownerTexture(0)
{
}

HvGfxEntity::~HvGfxEntity()
{
    // Gives back the reference that SetOwnerTextures kept; there is none if no owner texture was
    // ever loaded.
    if (this->ownerTexture)
    {
        this->ownerTexture->Release();
        this->ownerTexture = 0;
    }
}

bool
HvGfxEntity::IsCustomisable(const zString& path)
{
    // The marker may stand anywhere in the path, so the assign before the colon does not matter:
    // "textures:units/a.dds" and "fallbackTex:units/a.dds" both match.
    for (const char* marker : { ":units", ":buildings", ":misc", ":terrain" })
    {
        if (strstr(path.Get(), marker))
        {
            return true;
        }
    }
    return false;
}

zString
HvGfxEntity::CustomPath(const zString& path)
{
    zString p = path;
    p.Replace("textures:", "customizingTex:");
    // "textures:units/a.dds" becomes "customizingTex:units/a.dds" if that file exists, else
    // "fallbackTex:units/a.dds". The fallback file itself is not looked for.
    if (!zFileServer2::Instance()->FileExists(p))
    {
        p.Replace("customizingTex:", "fallbackTex:");
    }
    return p;
}

//------------------------------------------------------------------------------
void
HvGfxEntity::SetCustomTextures()
{
    zClass* shapeNodeClass = zKernelServer::Instance()->FindClass("zshapenode");
    zRoot* root = this->GetResource() ? this->GetResource()->GetNode() : 0;
    z_assert_as(0 != root, "this->targetObject");
    VisitShapeNodes(root, shapeNodeClass, [this](zShapeNode* node) {
        // the bindings before any change: rebinding reorders the list
        struct Entry
        {
            zString path;
        };
        Util::Array<Entry> entries;
        for (int i = 0; i < node->GetNumTextures(); i++)
        {
            entries.Append(Entry{ node->GetTextureNameAt(i) });
        }
        // A node without a shader gets an empty name and so takes the positional branch below.
        zString shader = node->GetShader() ? node->GetShader() : "";
        for (int i = 0; i < entries.Size(); i++)
        {
            zString path = entries[i].path;
            if (!IsCustomisable(path))
            {
                // i still advances for a skipped texture, so ByPosition is indexed by the place in
                // the node's full list, not by the count of customisable ones.
                continue;
            }
            // The resource is shared, so an earlier call may have bound the fallback already.
            // Going back to "textures:" lets CustomPath look for the customised file again.
            path.Replace("fallbackTex:", "textures:");
            path = CustomPath(path);
            if (shader == "additive_alpha")
            {
                node->SetTexture(zShaderState::EmsvMap0, path.Get());
                // The path is noted for SetOwnerTextures; if several textures pass here, the last
                // one visited stays.
                this->headquarterTexture = path;
            }
            else if (shader == "volumefog")
            {
                node->SetTexture(zShaderState::DiffMap0, path.Get());
                node->SetFloat(zShaderState::MatEmissiveIntensity, 10.0f);
            }
            else if (i < 4)
            {
                node->SetTexture(ByPosition[i], path.Get());
            }
        }
    });
}

//------------------------------------------------------------------------------
bool
HvGfxEntity::SetOwnerTextures(int owner)
{
    if (this->headquarterTexture.IsEmpty() || (owner != 1 && owner != 2))
    {
        z_printf("HvGfxEntity::SetOwnerTextures(): no headquarters texture on '%s' or owner %d not 1 or 2\n",
                 Core::QuotedText(this->GetResourceName().Get()).Get(), owner);
        return false;
    }
    // a later change of owner starts again from the neutral texture
    if (this->neutralTexture.IsEmpty())
    {
        // Colouring replaces the word "neutral", which is gone from the path after the first
        // change. Going from blue to red therefore needs the uncoloured path kept here.
        this->neutralTexture = this->headquarterTexture;
    }
    zString path = this->neutralTexture;
    path.Replace("neutral", (1 == owner) ? "blue" : "red");
    this->headquarterTexture = path;
    zTexture2* tex = zGfxServer2::Instance()->NewTexture(path);
    if (!tex->IsLoaded())
    {
        tex->SetFilename(path);
        if (!tex->Load())
        {
            z_printf("HvGraphicsProperty::ChangeShaderParameters(): can't load given texture '%s'!\n", Core::QuotedText(path.Get()).Get());
            // Only the new texture is released; the previous owner texture and its shader override
            // stay in use.
            tex->Release();
            return false;
        }
    }
    // The override is switched to the new texture before the old one is released, so the render
    // context does not refer to a texture this entity has already given up.
    this->GetRenderContext().GetShaderOverrides().SetArg(zShaderState::EmsvMap0, zShaderArg(tex));
    if (this->ownerTexture)
    {
        this->ownerTexture->Release();
    }
    this->ownerTexture = tex;
    return true;
}
} // namespace Graphics
