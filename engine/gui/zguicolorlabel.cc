//------------------------------------------------------------------------------
//  zguicolorlabel.cc
//------------------------------------------------------------------------------
#include "engine/gui/zguicolorlabel.h"

#include "engine/gfx2/zgfxserver2.h"
#include "engine/gfx2/ztexture2.h"
#include "engine/gui/zguiserver.h"
#include "engine/gui/zguiskin.h"
#include "engine/kernel/zclasspackage.h"
#include "foundation/core/debug.h"

// Fills the label's rectangle by stretching one plain texture over it and tinting it with the
// label's colour. OnShow takes a reference on the texture, Render draws with it for as long as it
// is held, and OnHide gives it back. The colour is read at each Render, so SetColor works at any
// time and needs no reload.
zImplementClass("zguicolorlabel", zGuiColorLabel, "zguiwidget", nullptr)

zGuiColorLabel::zGuiColorLabel() :
    color(1.0f, 1.0f, 1.0f, 1.0f)
{
}

zGuiColorLabel::~zGuiColorLabel()
{
    // Covers a label destroyed without an OnHide before it.
    if (this->refTexture.isvalid())
    {
        this->refTexture->Release();
    }
}

void
zGuiColorLabel::OnShow()
{
    zGuiWidget::OnShow();
    zGuiSkin* skin = zGuiServer::Instance()->GetSkin();
    zString name = "white";
    if (skin)
    {
        name = skin->GetTexturePrefix() + name + skin->GetTexturePostfix();
    }
    // A second OnShow without an OnHide between them gives back the earlier reference first.
    if (this->refTexture.isvalid())
    {
        this->refTexture->Release();
    }
    // the skin's white, else the system one; a swatch without either stays empty
    for (const char* file : { name.Get(), "textures:system/white.dds" })
    {
        zTexture2* tex = zGfxServer2::Instance()->NewTexture(file);
        // A texture already loaded under this name is shared as it is; only a fresh one gets its
        // file name and is loaded.
        if (!tex->IsLoaded())
        {
            tex->SetFilename(file);
            if (!tex->Load())
            {
                z_printf("zGuiColorLabel: failed to load texture '%s'!\n", Core::QuotedText(file).Get());
                tex->Release();
                continue;
            }
        }
        this->refTexture = tex;
        return;
    }
}

void
zGuiColorLabel::OnHide()
{
    if (this->refTexture.isvalid())
    {
        this->refTexture->Release();
        // Release may leave the texture alive for other holders, so the reference is dropped by
        // hand; otherwise the destructor would release it again.
        this->refTexture.invalidate();
    }
    zGuiWidget::OnHide();
}

bool
zGuiColorLabel::Render()
{
    if (!this->shown)
    {
        return false;
    }
    if (!this->refTexture.isvalid())
    {
        return true;
    }
    zGuiServer::Instance()->DrawTexture(this->GetScreenSpaceRect(), zGuiRect(0.0f, 0.0f, 1.0f, 1.0f), this->color,
                                        this->refTexture.get());
    return true;
}
