//------------------------------------------------------------------------------
//  zguibrush.cc
//------------------------------------------------------------------------------
#include "engine/gui/zguibrush.h"

#include "engine/gfx2/zgfxserver2.h"
#include "engine/gui/zguiserver.h"
#include "engine/gui/zguiskin.h"
#include "foundation/core/debug.h"

namespace
{
/// what a brush shows when its own texture does not load
const char* const WhiteTexture = "textures:system/white.dds";
} // namespace

//------------------------------------------------------------------------------
zGuiResource::~zGuiResource()
{
    if (this->IsValid())
    {
        this->Unload();
    }
}

void
zGuiResource::SetName(const char* n)
{
    z_assert(n);
    this->name = n;
}

void
zGuiResource::SetTextureName(const zString& n)
{
    if (this->IsValid())
    {
        this->Unload();
    }
    this->texName = n;
}

bool
zGuiResource::IsValid() const
{
    zTexture2* tex = this->refTexture.get_unsafe();
    return tex && tex->IsLoaded();
}

//------------------------------------------------------------------------------
/**
    A render target needs a name in the resource pool: each dynamic brush
    gets one of its own.
*/
bool
zGuiResource::Load()
{
    z_assert(!this->IsValid());
    zGfxServer2* gfx = zGfxServer2::Instance();
    if (this->isDynamic)
    {
        static int dynamicCount = 0;
        zString rtName;
        rtName.Format("zguidynamicbrush%d", dynamicCount++);
        if (this->refTexture.isvalid())
        {
            this->refTexture->Release();
        }
        this->refTexture = gfx->NewRenderTarget(rtName, int(this->rect.right), int(this->rect.bottom),
                                                zTexture2::X8R8G8B8, 7, false);
        return true;
    }
    if (this->loadFailed)
    {
        return false;
    }
    if (this->texName.IsValid())
    {
        if (!this->refTexture.isvalid())
        {
            this->refTexture = gfx->NewTexture(this->texName);
        }
        zTexture2* tex = this->refTexture.get_unsafe();
        if (tex && tex->IsLoaded())
        {
            return true;
        }
        if (tex)
        {
            tex->SetFilename(this->texName);
            if (tex->Load())
            {
                return true;
            }
            tex->Release();
            this->refTexture.invalidate();
        }
    }
    // skins are data: the brush shows white rather than ending the program
    z_printf("zGuiResource: could not load texture %s!\n", Core::QuotedText(this->texName.Get()).Get());
    zTexture2* white = gfx->NewTexture(WhiteTexture);
    if (white && !white->IsLoaded())
    {
        white->SetFilename(WhiteTexture);
        if (!white->Load())
        {
            white->Release();
            white = 0;
        }
    }
    if (0 == white)
    {
        this->loadFailed = true;
        return false;
    }
    this->refTexture = white;
    return true;
}

void
zGuiResource::Unload()
{
    z_assert(this->IsValid());
    this->refTexture->Release();
    this->refTexture.invalidate();
}

zTexture2*
zGuiResource::GetTexture()
{
    if (!this->IsValid() && !this->Load())
    {
        return 0;
    }
    return this->refTexture.get_unsafe();
}

int
zGuiResource::GetTextureWidth()
{
    zTexture2* tex = this->GetTexture();
    return tex ? (unsigned short)tex->GetWidth() : 0;
}

int
zGuiResource::GetTextureHeight()
{
    zTexture2* tex = this->GetTexture();
    return tex ? (unsigned short)tex->GetHeight() : 0;
}

//------------------------------------------------------------------------------
/**
    v runs from the bottom of the texture, so the stored top is the lower
    value. Left and top move half a texel in; right and bottom lie on the
    texel border.
*/
const zGuiRect&
zGuiResource::GetUvRect()
{
    if (!this->IsValid())
    {
        this->Load();
    }
    const float w = float(this->GetTextureWidth());
    const float h = float(this->GetTextureHeight());
    if (w <= 0.0f || h <= 0.0f)
    {
        return this->uvRect;
    }
    const float x0 = this->rect.left, y0 = this->rect.top, x1 = this->rect.right, y1 = this->rect.bottom;
    this->uvRect.left = (x0 + 0.5f) / w;
    this->uvRect.right = (x0 + ((x1 - x0) - 1.0f) + 1.0f) / w;
    this->uvRect.top = 1.0f - (y0 + ((y1 - y0) - 1.0f) + 1.0f) / h;
    this->uvRect.bottom = 1.0f - (y0 + 0.5f) / h;
    return this->uvRect;
}

//------------------------------------------------------------------------------
zGuiBrush::zGuiBrush(const char* n)
{
    this->SetName(n);
}

zGuiBrush::~zGuiBrush()
{
    this->Unload();
}

void
zGuiBrush::SetName(const char* n)
{
    this->name = n ? n : "";
    this->reported = false;
    if (this->IsLoaded())
    {
        this->Unload();
    }
}

//------------------------------------------------------------------------------
/**
    The current skin first, then the other one of the pair (the system
    skin while the user skin is current and the other way round), looked
    up directly: the GUI server's state stays as it is.
*/
bool
zGuiBrush::Load()
{
    if (this->name.IsEmpty())
    {
        return false;
    }
    z_assert(!this->IsLoaded());
    z_assert(!this->refSkin.isvalid());
    z_assert(0 == this->guiResource);
    zGuiServer* server = zGuiServer::Instance();
    zGuiSkin* skin = server->GetSkin();
    z_assert(skin);
    zGuiResource* found = skin->FindBrush(this->name.Get());
    if (!found)
    {
        zGuiSkin* other = server->GetOtherSkin();
        if (other)
        {
            found = other->FindBrush(this->name.Get());
            if (found)
            {
                skin = other;
            }
        }
    }
    if (!found)
    {
        // a layout names the brush: the widget goes on without it
        if (!this->reported)
        {
            z_printf("zGuiBrush: could not resolve brush '%s'!\n", Core::QuotedText(this->name.Get()).Get());
            this->reported = true;
        }
        return false;
    }
    this->refSkin = skin;
    this->guiResource = found;
    this->generation = skin->GetGeneration();
    return true;
}

void
zGuiBrush::Unload()
{
    this->guiResource = 0;
    this->refSkin.invalidate();
}

zGuiResource*
zGuiBrush::GetGuiResource()
{
    // a skin that rebuilt its brushes, or died, holds the resource no more
    if (this->IsLoaded() &&
        (!this->refSkin.isvalid() || this->refSkin->GetGeneration() != this->generation))
    {
        this->Unload();
    }
    if (!this->IsLoaded() && !this->Load())
    {
        return 0;
    }
    this->guiResource->SetUsed(true);
    return this->guiResource;
}
