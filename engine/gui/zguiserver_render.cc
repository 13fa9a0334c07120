//------------------------------------------------------------------------------
//  zguiserver_render.cc
//  The drawing half of the GUI server: the frame, the quad batch and text.
//------------------------------------------------------------------------------
#include <cmath>

#include "engine/gfx2/zgfxserver2.h"
#include "engine/gfx2/zrppass.h"
#include "engine/gfx2/zshader2.h"
#include "engine/gfx2/zvertexcomponents.h"
#include "engine/gui/zguiserver.h"
#include "engine/gui/zguiskin.h"
#include "engine/gui/zguitooltip.h"
#include "engine/gui/zguiwidget.h"
#include "engine/gui/zguiwindow.h"
#include "engine/mathlib/matrix44.h"
#include "foundation/core/debug.h"

namespace
{
const int MaxGuiVertices = 5000;
const int FloatsPerVertex = 8;
const float ColorTolerance = 0.001f;
const char* const GuiShaderFile = "shaders:gui.fx";
/// the technique of the GUI shader file that draws screen quads
const char* const ScreenTechnique = "Screen";

bool
ColorDiffers(const vector4& a, const vector4& b)
{
    return std::fabs(a.x - b.x) > ColorTolerance || std::fabs(a.y - b.y) > ColorTolerance ||
           std::fabs(a.z - b.z) > ColorTolerance || std::fabs(a.w - b.w) > ColorTolerance;
}

void
PutVertex(float* v, float x, float y, float u, float w)
{
    v[0] = x;
    v[1] = y;
    v[2] = 0.0f;
    v[3] = 0.0f;
    v[4] = 0.0f;
    v[5] = 1.0f;
    v[6] = u;
    v[7] = w;
}
} // namespace

//------------------------------------------------------------------------------
void
zGuiServer::RenderHook()
{
    if (HasInstance())
    {
        Instance()->Render();
    }
}

//------------------------------------------------------------------------------
void
zGuiServer::ValidateMesh()
{
    if (!this->dynMesh.IsValid())
    {
        this->dynMesh.Initialize(zVertexComponents::Coord | zVertexComponents::Normal | zVertexComponents::Uv0,
                                 MaxGuiVertices, "guidynmesh_");
    }
}

void
zGuiServer::ValidateShader()
{
    if (!this->refShader.isvalid())
    {
        zShader2* shader = zGfxServer2::Instance()->NewShader(zString());
        shader->SetFilename(GuiShaderFile);
        this->refShader = shader;
    }
    zShader2* shader = this->refShader.get();
    if (!shader->IsLoaded())
    {
        bool guiShaderLoaded = shader->Load();
        z_assert(guiShaderLoaded);
    }
}

//------------------------------------------------------------------------------
/**
    The device point (2 (x - 0.5), 2 (y - 0.5), 1) taken back through the
    projection as a point (no division), pushed out to ten times the near
    plane: whatever the projection, the corners of the screen land on the
    corners of the viewport.
*/
vector3
zGuiServer::ScreenToView(const vector2& point) const
{
    zGfxServer2* gfx = zGfxServer2::Instance();
    matrix44 invProj = gfx->GetTransform(zGfxServer2::Projection);
    invProj.invert();
    vector3 v = invProj * vector3(2.0f * (point.x - 0.5f), 2.0f * (point.y - 0.5f), 1.0f);
    return v * (gfx->GetCamera().GetNearPlane() * 10.0f);
}

matrix44
zGuiServer::ScreenRectToMatrix(const zGuiRect& rect) const
{
    const vector3 a = this->ScreenToView(vector2(rect.left, rect.top));
    const vector3 b = this->ScreenToView(vector2(rect.right, rect.bottom));
    matrix44 m;
    m.scale(b - a);
    m.translate((a + b) * 0.5f);
    return m;
}

//------------------------------------------------------------------------------
void
zGuiServer::BeginBatch()
{
    this->dynMesh.Begin();
    this->dynMesh.BeginChunk(0, this->vertexPointer, this->maxVertices);
}

void
zGuiServer::EndBatch()
{
    int firstVertex = 0;
    this->dynMesh.EndChunk(this->numVertices, firstVertex);
    this->dynMesh.End();
    if (this->numVertices > 0)
    {
        zGfxServer2* gfx = zGfxServer2::Instance();
        gfx->SetVertexRange(firstVertex, this->numVertices);
        gfx->DrawNS(zGfxServer2::TriangleList);
    }
}

void
zGuiServer::FlushBatch()
{
    if (this->numVertices < 1)
    {
        return;
    }
    this->EndBatch();
    this->numVertices = 0;
    this->BeginBatch();
}

//------------------------------------------------------------------------------
/**
    The widget tree, then the tooltip, the drag box and the GUI cursor,
    once per pass of the GUI shader. Brush textures not drawn in the frame
    are released after it.
*/
void
zGuiServer::Render()
{
    zGuiWindow* root = this->refRootWindow.get_unsafe();
    if (!root)
    {
        return;
    }
    this->ValidateMesh();
    this->ValidateShader();
    zGfxServer2* gfx = zGfxServer2::Instance();

    gfx->PushTransform(zGfxServer2::View, matrix44());
    gfx->PushTransform(zGfxServer2::Model, this->ScreenRectToMatrix(zGuiRect(0.0f, 0.0f, 1.0f, 1.0f)));

    zShader2* shader = this->refShader.get();
    if (shader->HasTechnique(ScreenTechnique))
    {
        shader->SetTechnique(ScreenTechnique);
    }
    gfx->SetShader(shader);
    const int numPasses = shader->Begin(false);
    for (int pass = 0; pass < numPasses; pass++)
    {
        shader->BeginPass(pass);
        this->currentPass = pass;
        this->currentTexture = 0;
        this->currentColor.set(0.0f, 0.0f, 0.0f, 0.0f);
        this->numVertices = 0;
        gfx->SetMesh(this->dynMesh.GetMesh(), this->dynMesh.GetMesh());
        this->BeginBatch();

        // the root window may go while it draws
        if (zGuiWindow* r = this->refRootWindow.get_unsafe())
        {
            r->Render();
        }
        if (this->refToolTip.isvalid())
        {
            zGuiToolTip* tip = this->refToolTip.get();
            if (tip->IsShown() && !this->toolTipSet)
            {
                HideWidget(tip);
            }
            tip->Render();
            this->toolTipSet = false;
        }
        if (this->refDragBox.isvalid())
        {
            this->refDragBox->Render();
        }
        if (zGfxServer2::Gui == gfx->GetCursorVisibility())
        {
            if (zGuiWidget* cursor = this->GetMouseCursor())
            {
                cursor->Render();
            }
        }

        this->EndBatch();
        this->numVertices = 0;
        this->currentPass = -1;
        shader->EndPass();
    }
    shader->End();
    gfx->PopTransform(zGfxServer2::Model);
    gfx->PopTransform(zGfxServer2::View);

    if (this->refSkin.isvalid())
    {
        this->refSkin->UnloadUnusedBrushes();
    }
}

//------------------------------------------------------------------------------
void
zGuiServer::DrawBrush(const zGuiRect& rect, zGuiBrush& brush)
{
    if (brush.GetName().IsEmpty())
    {
        return;
    }
    zGuiResource* guiResource = brush.GetGuiResource();
    if (!guiResource)
    {
        // a name in neither skin, said when it was looked up
        return;
    }
    zTexture2* texture = guiResource->GetTexture();
    if (!texture)
    {
        // a dynamic brush whose render target was not made, or no texture at all
        return;
    }
    this->DrawTexture(rect, guiResource->GetUvRect(), guiResource->GetColor(), texture);
}

//------------------------------------------------------------------------------
/**
    Quads of one texture and one colour (within 0.001) go into one draw.
    Outside Render there is no open chunk: nothing is queued.
*/
void
zGuiServer::DrawTexture(const zGuiRect& rect, const zGuiRect& uvRect, const vector4& color, zTexture2* texture)
{
    z_assert_as(texture, "tex");
    if (this->currentPass < 0 || !this->vertexPointer)
    {
        return;
    }
    const vector4 modColor(color.x * this->globalColor.x, color.y * this->globalColor.y,
                           color.z * this->globalColor.z, color.w * this->globalColor.w);
    bool flush = (this->currentTexture && this->currentTexture != texture) ||
                 (this->numVertices + 6 >= this->maxVertices);
    bool textureChanged = false;
    bool colorChanged = false;
    if (texture != this->currentTexture)
    {
        this->currentTexture = texture;
        textureChanged = true;
        flush = true;
    }
    if (ColorDiffers(modColor, this->currentColor))
    {
        this->currentColor = modColor;
        colorChanged = true;
        flush = true;
    }
    if (flush)
    {
        this->FlushBatch();
    }
    zShader2* shader = this->refShader.get();
    if (textureChanged && shader->IsParameterUsed(zShaderState::DiffMap0))
    {
        shader->SetTexture(zShaderState::DiffMap0, this->currentTexture);
    }
    if (colorChanged && shader->IsParameterUsed(zShaderState::MatDiffuse))
    {
        shader->SetVector4(zShaderState::MatDiffuse, this->currentColor);
    }
    if (this->numVertices + 6 > this->maxVertices)
    {
        // a mesh smaller than a quad: nothing fits
        return;
    }

    const float x0 = rect.left - 0.5f;
    const float y0 = 0.5f - rect.top;
    const float x1 = rect.right - 0.5f;
    const float y1 = 0.5f - rect.bottom;
    const float u0 = uvRect.left;
    const float u1 = uvRect.right;
    const float v0 = 1.0f - uvRect.bottom;
    const float v1 = 1.0f - uvRect.top;
    float* v = this->vertexPointer + (size_t)this->numVertices * FloatsPerVertex;
    PutVertex(v + 0 * FloatsPerVertex, x0, y0, u0, v0);
    PutVertex(v + 1 * FloatsPerVertex, x1, y0, u1, v0);
    PutVertex(v + 2 * FloatsPerVertex, x1, y1, u1, v1);
    PutVertex(v + 3 * FloatsPerVertex, x0, y0, u0, v0);
    PutVertex(v + 4 * FloatsPerVertex, x1, y1, u1, v1);
    PutVertex(v + 5 * FloatsPerVertex, x0, y1, u0, v1);
    this->numVertices += 6;
}

//------------------------------------------------------------------------------
/**
    Only the alpha of the text colour is modulated. The device's text
    drawing leaves its own program and states behind, so the GUI pass and
    mesh are set again for the quads that follow.
*/
void
zGuiServer::DrawText(const char* text, const vector4& color, const zGuiRect& rect, uint32_t flags)
{
    this->FlushBatch();
    const vector4 textColor(color.x, color.y, color.z, color.w * this->globalColor.w);
    zGfxServer2* gfx = zGfxServer2::Instance();
    gfx->DrawText(zString(text ? text : ""), textColor,
                  rectangle(vector2(rect.left, rect.top), vector2(rect.right, rect.bottom)), flags, true);
    if (this->currentPass >= 0 && this->refShader.isvalid())
    {
        zShader2* shader = this->refShader.get();
        shader->EndPass();
        shader->BeginPass(this->currentPass);
        gfx->SetMesh(this->dynMesh.GetMesh(), this->dynMesh.GetMesh());
    }
}
