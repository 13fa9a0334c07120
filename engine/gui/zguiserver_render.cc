//------------------------------------------------------------------------------
//  zguiserver_render.cc
//  The widgets' drawing calls. Brushes are resolved and their textures
//  loaded, but no quads are drawn here: the quad batch of the GUI pass
//  draws them. Text goes to the render server at once.
//------------------------------------------------------------------------------
#include "engine/gui/zguiserver.h"

#include "engine/gfx2/zgfxserver2.h"
#include "engine/mathlib/rectangle.h"
#include "foundation/core/debug.h"

void
zGuiServer::DrawBrush(const zGuiRect&, zGuiBrush& brush)
{
    if (brush.GetName().IsEmpty())
    {
        return;
    }
    zGuiResource* resource = brush.GetGuiResource();
    z_assert_as(resource, "guiResource");
    if (!resource->IsValid())
    {
        resource->Load();
    }
}

void
zGuiServer::DrawText(const char* text, const vector4& color, const zGuiRect& rect, uint32_t flags)
{
    if (!zGfxServer2::HasInstance())
    {
        return;
    }
    const vector4 c(color.x, color.y, color.z, color.w * this->globalColor.w);
    zGfxServer2::Instance()->DrawText(text, c, rectangle(vector2(rect.left, rect.top), vector2(rect.right, rect.bottom)),
                                      flags, true);
}
