//------------------------------------------------------------------------------
//  zguitextureview.cc
//------------------------------------------------------------------------------
#include "engine/gui/zguitextureview.h"

#include "engine/gfx2/ztexture2.h"
#include "engine/gui/zguiserver.h"
#include "engine/kernel/zclasspackage.h"

// Draws the widget's brush and then, when a texture is set, that texture over the same screen
// rectangle. SetTexture only stores the reference; Render asks it for the texture on each draw,
// and gets null when there is none to show.
zImplementClass("zguitextureview", zGuiTextureView, "zguiwidget", nullptr)

zGuiTextureView::zGuiTextureView() :
    color(1.0f, 1.0f, 1.0f, 1.0f),
    uvRect(0.0f, 0.0f, 1.0f, 1.0f)
{
}

zGuiTextureView::~zGuiTextureView() = default;

void
zGuiTextureView::SetTexture(zTexture2* tex)
{
    this->refTexture = tex;
}

bool
zGuiTextureView::Render()
{
    if (!this->shown)
    {
        return false;
    }
    zGuiServer* gui = zGuiServer::Instance();
    const zGuiRect r = this->GetScreenSpaceRect();
    gui->DrawBrush(r, this->defaultBrush);
    if (zTexture2* tex = this->refTexture.get_unsafe())
    {
        // The global colour is state shared through the server, so it is kept and put back;
        // otherwise whatever is drawn next would lose its tint.
        const vector4 kept = gui->GetGlobalColor();
        gui->SetGlobalColor(vector4(1.0f, 1.0f, 1.0f, 1.0f));
        gui->DrawTexture(r, this->uvRect, this->color, tex);
        gui->SetGlobalColor(kept);
    }
    return true;
}
