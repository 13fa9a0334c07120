//------------------------------------------------------------------------------
//  guilayer.cc
//------------------------------------------------------------------------------
#include "framework/ui/guilayer.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/gfx2/zrenderpath2.h"
#include "engine/gfx2/ztexture2.h"
#include "foundation/core/debug.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/scene/zsceneserver.h"
#include "engine/scene/ztransformnode.h"
#include "framework/graphics/guioffscreenrenderer.h"
#include "framework/ui/canvas.h"
#include "framework/ui/server.h"
#include "framework/ui/window.h"
#include <algorithm>
#include <cmath>

namespace UI
{
FoundationImplementClass(UI::GuiLayer, Foundation::RefCounted);

namespace
{
/// the classes whose nodes the walk below takes
struct NodeClasses
{
    zClass* transform;
    zClass* shape;
};

/// r becomes the box around r and o
void
Grow(rectangle& r, const rectangle& o)
{
    r.vmin.set(z_min(r.vmin.x, o.vmin.x), z_min(r.vmin.y, o.vmin.y));
    r.vmax.set(z_max(r.vmax.x, o.vmax.x), z_max(r.vmax.y, o.vmax.y));
}

/// grows r by the screen boxes of the active shapes under node; parent is
/// the world matrix of node's parent, gui the GUI plane's matrix
void
CoverNode(zRoot* node, const matrix44& parent, const matrix44& gui, const NodeClasses& cls, rectangle& r, bool& any)
{
    if (!node->IsA(cls.transform))
    {
        return;
    }
    zTransformNode* t = (zTransformNode*)node;
    if (!t->IsActive())
    {
        return;
    }
    matrix44 m = t->GetTransform().getmatrix();
    if (!t->GetIgnoreParent())
    {
        m = m * parent;
    }
    if (node->IsA(cls.shape))
    {
        bbox3 box = t->GetLocalBox();
        box.transform(m * gui);
        // as UI::Element's screen rectangle: GUI plane to screen fractions
        const rectangle s(vector2((box.vmin.x + 1.0f) * 0.5f, 1.0f - (box.vmax.y + 1.0f) * 0.5f),
                          vector2((box.vmax.x + 1.0f) * 0.5f, 1.0f - (box.vmin.y + 1.0f) * 0.5f));
        if (any)
        {
            Grow(r, s);
        }
        else
        {
            r = s;
            any = true;
        }
    }
    for (zRoot* child = node->GetHead(); child; child = child->GetSucc())
    {
        CoverNode(child, m, gui, cls, r, any);
    }
}

bool
Overlap(const rectangle& a, const rectangle& b)
{
    return a.vmin.x < b.vmax.x && b.vmin.x < a.vmax.x && a.vmin.y < b.vmax.y && b.vmin.y < a.vmax.y;
}
} // namespace

//------------------------------------------------------------------------------
GuiLayer::GuiLayer() :
    index(-1),
    dirty(true),
    drawnEmpty(false),
    composed(true)
{
}

//------------------------------------------------------------------------------
GuiLayer::~GuiLayer()
{
    z_assert(this->windows.Size() == 0);
    if (this->renderer.isvalid())
    {
        // the pass as the render path gave it, for a layer made later
        this->drawnRects.clear();
        this->SetComposed(true);
        if (this->renderer->IsOpen())
        {
            this->renderer->Close();
        }
        this->renderer = 0;
    }
}

//------------------------------------------------------------------------------
void
GuiLayer::SetId(const zString& i)
{
    z_assert(i.IsValid());
    z_assert(!this->id.IsValid());
    this->id = i;
}

//------------------------------------------------------------------------------
/**
    Without a render device (headless use) the layer runs its windows but
    has nothing to draw into.
*/
void
GuiLayer::Setup(const zString& rendererName)
{
    this->renderer = Graphics::GuiOffscreenRenderer::Create();
    this->renderer->SetName(rendererName);
    this->renderer->SetFormat(zTexture2::A8R8G8B8);
    this->renderer->SetSection("guiOffscreen");
    if (!zGfxServer2::HasInstance())
    {
        return;
    }
    zDisplayMode2 mode = zGfxServer2::Instance()->GetDisplayMode();
    this->renderer->SetWidth(mode.GetWidth());
    this->renderer->SetHeight(mode.GetHeight());
    this->renderer->SetPassClearColor("gui3d", vector4(0.0f, 0.0f, 0.0f, 0.0f));
    this->renderer->Open();
}

//------------------------------------------------------------------------------
void
GuiLayer::AttachWindow(Window* window)
{
    z_assert(window);
    z_assert2(this->windows.Find(window) == 0, "Window already attached to gui layer!");
    this->windows.Append(window);
    this->dirty = true;
}

//------------------------------------------------------------------------------
void
GuiLayer::RemoveWindow(Window* window)
{
    z_assert(window);
    IndexT index = this->windows.FindIndex(window);
    z_assert(index != InvalidIndex);
    this->windows.EraseIndex(index);
    this->dirty = true;
}

//------------------------------------------------------------------------------
void
GuiLayer::Update()
{
    for (IndexT i = 0; i < this->windows.Size();)
    {
        Ptr<Window> window = this->windows[i];
        window->OnFrame();
        if (!window->IsOpen())
        {
            // it left the list: the same index now holds the next window
            this->dirty = true;
            if (i < this->windows.Size() && this->windows[i] == window)
            {
                i++;
            }
            continue;
        }
        if (window->IsDirty())
        {
            this->dirty = true;
        }
        i++;
    }
    bool lost = this->renderer.isvalid() && this->renderer->IsOpen() && this->renderer->IsRenderTargetDirty();
    if (this->windows.IsEmpty())
    {
        // an empty layer draws nothing over the frame: clear it once
        if (!this->drawnEmpty || lost)
        {
            this->Draw();
        }
        this->SetComposed(false);
        return;
    }
    if (this->dirty || lost || this->id == "Back")
    {
        this->Draw();
    }
    // hidden windows alone leave the target empty
    this->SetComposed(!this->drawnRects.empty());
}

//------------------------------------------------------------------------------
void
GuiLayer::SetComposed(bool b)
{
    // set every frame: the render path may be new, or another layer object
    // of the same renderer may have switched the pass
    this->composed = b;
    if (!this->renderer.isvalid() || !zSceneServer::HasInstance())
    {
        return;
    }
    zSceneServer* scene = zSceneServer::Instance();
    zRenderPath2* path = scene->GetRenderPath();
    int section = path ? path->FindSectionIndex(scene->GetRenderSection()) : -1;
    if (-1 == section)
    {
        return;
    }
    zRpSection& sec = path->GetSection(section);
    int pass = sec.FindPassIndex(this->renderer->GetName());
    if (-1 != pass)
    {
        sec.GetPass(pass).SetEnabled(b);
        sec.GetPass(pass).SetQuadRects(this->drawnRects);
    }
}

//------------------------------------------------------------------------------
/**
    Each shown window covers the box around its active shapes, out to
    whole pixels with a margin of two for filtering; overlapping boxes are
    joined, so that the pass blends no pixel twice.
*/
void
GuiLayer::FindDrawnRects()
{
    this->drawnRects.clear();
    float w = 1024.0f, h = 768.0f;
    if (zGfxServer2::HasInstance())
    {
        zDisplayMode2 mode = zGfxServer2::Instance()->GetDisplayMode();
        w = (float)std::max(mode.GetWidth(), 1);
        h = (float)std::max(mode.GetHeight(), 1);
    }
    zKernelServer* ks = zKernelServer::HasInstance() ? zKernelServer::Instance() : 0;
    const NodeClasses cls = { ks ? ks->FindClass("ztransformnode") : 0, ks ? ks->FindClass("zshapenode") : 0 };
    for (IndexT i = 0; i < this->windows.Size(); i++)
    {
        Window* window = this->windows[i].get();
        rectangle r;
        bool any = false;
        Canvas* canvas = window->GetCanvas();
        if (window->IsVisible() && canvas && canvas->GetGfxNode() && cls.transform && cls.shape)
        {
            zTransformNode* node = canvas->GetGfxNode();
            CoverNode(node, Element::ParentTransform(node, cls.transform), Server::Instance()->GetGuiMatrix(), cls, r, any);
        }
        if (!any)
        {
            continue;
        }
        r.vmin.set(z_max(0.0f, std::floor(r.vmin.x * w - 2.0f) / w), z_max(0.0f, std::floor(r.vmin.y * h - 2.0f) / h));
        r.vmax.set(z_min(1.0f, std::ceil(r.vmax.x * w + 2.0f) / w), z_min(1.0f, std::ceil(r.vmax.y * h + 2.0f) / h));
        if (r.vmin.x < r.vmax.x && r.vmin.y < r.vmax.y)
        {
            this->drawnRects.push_back(r);
        }
    }
    // a grown box may meet one checked before: join until none meet
    for (bool joined = true; joined;)
    {
        joined = false;
        for (size_t a = 0; a < this->drawnRects.size() && !joined; a++)
        {
            for (size_t b = a + 1; b < this->drawnRects.size() && !joined; b++)
            {
                if (Overlap(this->drawnRects[a], this->drawnRects[b]))
                {
                    Grow(this->drawnRects[a], this->drawnRects[b]);
                    this->drawnRects.erase(this->drawnRects.begin() + b);
                    joined = true;
                }
            }
        }
    }
}

//------------------------------------------------------------------------------
void
GuiLayer::Draw()
{
    if (this->renderer.isvalid() && this->renderer->IsOpen())
    {
        this->renderer->SetWindows(this->windows);
        this->renderer->Render();
    }
    for (IndexT i = 0; i < this->windows.Size(); i++)
    {
        this->windows[i]->SetDirty(false);
    }
    this->dirty = false;
    this->drawnEmpty = this->windows.IsEmpty();
    this->FindDrawnRects();
}
} // namespace UI
