//------------------------------------------------------------------------------
//  offscreenrendererbase.cc
//------------------------------------------------------------------------------
#include "framework/graphics/offscreenrendererbase.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/gfx2/zrenderpath2.h"
#include "engine/scene/zsceneserver.h"
#include "foundation/core/debug.h"

namespace Graphics
{
// Manages an offscreen render target and lends it to a section of the render path for the length
// of one draw. Settings are gathered first; name, size and format take effect in Open, while
// section, clear colours and pass flags are read in BeginRender. BeginRender saves what it
// overrides in members and EndRender writes it back, so the two must alternate on one object and
// cannot be nested. Section and pass flags must stay unchanged between them, because EndRender
// looks passes up again by name.
FoundationImplementClass(Graphics::OffscreenRendererBase, Foundation::RefCounted);

namespace
{
/// running number of the default names, process-wide
int NameCounter = 0;
} // namespace

//------------------------------------------------------------------------------
OffscreenRendererBase::OffscreenRendererBase() :
    width(160),
    height(96),
    format(zTexture2::A8R8G8B8),
    section("default"),
    isOpen(false)
{
    // Counted up before use, so the first renderer gets number 1. Render targets are shared by
    // name, so two renderers with equal names would draw into the same texture.
    this->name.Format("MirevaleOffscreen%d", ++NameCounter);
}

//------------------------------------------------------------------------------
OffscreenRendererBase::~OffscreenRendererBase()
{
    // a subclass closes itself in its own destructor; this is the base's share
    if (this->isOpen)
    {
        // The qualified name spells out what a virtual call in a destructor does anyway: the base
        // version runs. If a subclass has already closed itself, isOpen is false and the target is
        // not released twice.
        this->OffscreenRendererBase::Close();
    }
}

//------------------------------------------------------------------------------
void
OffscreenRendererBase::SetName(const zString& n)
{
    z_assert(n.IsValid());
    this->name = n;
}

//------------------------------------------------------------------------------
void
OffscreenRendererBase::SetWidth(int w)
{
    z_assert(w > 0);
    int displayWidth = zGfxServer2::Instance()->GetDisplayMode().GetWidth();
    z_assert(displayWidth > 0);
    // Clamped to the display: asking for 2048 on a display 1280 wide stores 1280. The value is
    // read in Open, so a change made while open waits for the next Open.
    this->width = (w < displayWidth) ? w : displayWidth;
}

//------------------------------------------------------------------------------
void
OffscreenRendererBase::SetHeight(int h)
{
    z_assert(h > 0);
    int displayHeight = zGfxServer2::Instance()->GetDisplayMode().GetHeight();
    z_assert(displayHeight > 0);
    this->height = (h < displayHeight) ? h : displayHeight;
}

//------------------------------------------------------------------------------
void
OffscreenRendererBase::SetPassClearColor(const zString& passName, const vector4& color)
{
    // One entry per pass: a second call for the same name replaces the colour. Entries stay until
    // the renderer is destroyed, across Close and Open.
    IndexT i = this->passClearColors.FindIndex(passName);
    if (InvalidIndex == i)
    {
        this->passClearColors.Add(passName, color);
    }
    else
    {
        this->passClearColors.ValueAtIndex(i) = color;
    }
}

//------------------------------------------------------------------------------
void
OffscreenRendererBase::SetPassEnabled(const zString& passName, bool enabled)
{
    IndexT i = this->passEnabledFlags.FindIndex(passName);
    if (InvalidIndex == i)
    {
        this->passEnabledFlags.Add(passName, enabled);
    }
    else
    {
        this->passEnabledFlags.ValueAtIndex(i) = enabled;
    }
}

//------------------------------------------------------------------------------
bool
OffscreenRendererBase::IsRenderTargetDirty() const
{
    const zTexture2* t = this->renderTarget.get_unsafe();
    // Without a target the answer is false, so a renderer that is not open does not count as
    // dirty.
    return t && (zResource::Lost == t->GetState() || zResource::Empty == t->GetState());
}

//------------------------------------------------------------------------------
void
OffscreenRendererBase::Open()
{
    z_assert(!this->isOpen);
    zTexture2* t = zGfxServer2::Instance()->NewRenderTarget(this->name, this->width, this->height,
                                                           (zTexture2::Format)this->format,
                                                           zTexture2::RenderTargetColor | zTexture2::CreateEmpty,
                                                           false);
    this->renderTarget = t;
    z_assert(this->renderTarget.isvalid());
    this->isOpen = true;
}

//------------------------------------------------------------------------------
void
OffscreenRendererBase::Close()
{
    z_assert(this->isOpen);
    this->renderTarget->Release();
    // Release gives up this renderer's share while the reference is still usable. If others hold
    // the texture it lives on, so the reference is emptied by hand.
    this->renderTarget.invalidate();
    this->isOpen = false;
}

//------------------------------------------------------------------------------
void
OffscreenRendererBase::Render()
{
    z_assert(this->IsOpen());
}

//------------------------------------------------------------------------------
zRpSection&
OffscreenRendererBase::FindSection() const
{
    zRenderPath2* renderPath = zSceneServer::Instance()->GetRenderPath();
    int index = renderPath ? renderPath->FindSectionIndex(this->section) : -1;
    // A missing render path and an unknown section name both end up as -1. The return below relies
    // on the error being fatal, since it uses the path and the index unchecked.
    if (-1 == index)
    {
        z_error("OffscreenRendererBase: invalid render path section '%s'!", Core::QuotedText(this->section.Get()).Get());
    }
    return renderPath->GetSection(index);
}

//------------------------------------------------------------------------------
void
OffscreenRendererBase::SaveDeviceState()
{
    zGfxServer2* gfx = zGfxServer2::Instance();
    // Kept in members rather than on a stack: a second save before the restore would overwrite the
    // outer state.
    this->savedCamera = gfx->GetCamera();
    this->savedView = gfx->GetTransform(zGfxServer2::View);
    this->savedProjection = gfx->GetTransform(zGfxServer2::Projection);
}

//------------------------------------------------------------------------------
void
OffscreenRendererBase::RestoreDeviceState()
{
    zGfxServer2* gfx = zGfxServer2::Instance();
    gfx->SetCamera(this->savedCamera);
    gfx->SetTransform(zGfxServer2::View, this->savedView);
    gfx->SetTransform(zGfxServer2::Projection, this->savedProjection);
}

//------------------------------------------------------------------------------
void
OffscreenRendererBase::BeginRender()
{
    this->SaveDeviceState();
    zRpSection& sec = this->FindSection();
    sec.SetRenderTarget(sec.GetMainRenderTarget(), this->renderTarget.get());

    // The restore flags run parallel to passEnabledFlags by position and carry no names, so they
    // start empty and are appended in dictionary order.
    this->passEnabledRestoreFlags.Clear();
    for (IndexT i = 0; i < this->passEnabledFlags.Size(); i++)
    {
        int passIndex = sec.FindPassIndex(this->passEnabledFlags.KeyAtIndex(i));
        if (-1 != passIndex)
        {
            zRpPass& pass = sec.GetPass(passIndex);
            this->passEnabledRestoreFlags.Append(pass.GetEnabled());
            pass.SetEnabled(this->passEnabledFlags.ValueAtIndex(i));
        }
    }
    // A pass that the section lacks appends nothing, so with two configured passes and one unknown
    // the sizes are 2 and 1 and this fires. Without equal sizes EndRender would give flags to the
    // wrong passes.
    z_assert(this->passEnabledFlags.Size() == this->passEnabledRestoreFlags.Size());

    for (IndexT i = 0; i < this->passClearColors.Size(); i++)
    {
        const zString& passName = this->passClearColors.KeyAtIndex(i);
        int passIndex = sec.FindPassIndex(passName);
        if (-1 != passIndex)
        {
            zRpPass& pass = sec.GetPass(passIndex);
            // The saved colours are not cleared between renders, so an entry from the last call is
            // overwritten with the pass's present colour. A configured pass found in the section
            // is therefore saved afresh before its colour changes, and EndRender does not bring
            // back a stale one.
            IndexT saved = this->savedClearColors.FindIndex(passName);
            if (InvalidIndex == saved)
            {
                this->savedClearColors.Add(passName, pass.GetClearColor());
            }
            else
            {
                this->savedClearColors.ValueAtIndex(saved) = pass.GetClearColor();
            }
            pass.SetClearColor(this->passClearColors.ValueAtIndex(i));
        }
    }

    zSceneServer* scene = zSceneServer::Instance();
    // Read before the next line replaces it, so that EndRender can return to the section that was
    // current.
    this->savedSection = scene->GetRenderSection();
    scene->SetRenderSection(this->section);
}

//------------------------------------------------------------------------------
void
OffscreenRendererBase::EndRender()
{
    zRpSection& sec = this->FindSection();
    for (IndexT i = 0; i < this->savedClearColors.Size(); i++)
    {
        int passIndex = sec.FindPassIndex(this->savedClearColors.KeyAtIndex(i));
        if (-1 != passIndex)
        {
            sec.GetPass(passIndex).SetClearColor(this->savedClearColors.ValueAtIndex(i));
        }
    }
    sec.ClearRenderTargets();
    zSceneServer::Instance()->SetRenderSection(this->savedSection);

    z_assert(this->passEnabledFlags.Size() == this->passEnabledRestoreFlags.Size());
    // Walks the dictionary in the same order as BeginRender, so flag i belongs to pass i. Adding a
    // pass in between would break the match and trip the assert above.
    for (IndexT i = 0; i < this->passEnabledFlags.Size(); i++)
    {
        int passIndex = sec.FindPassIndex(this->passEnabledFlags.KeyAtIndex(i));
        if (-1 != passIndex)
        {
            sec.GetPass(passIndex).SetEnabled(this->passEnabledRestoreFlags[i]);
        }
    }
    this->passEnabledRestoreFlags.Clear();

    this->RestoreDeviceState();
    // Takes the target out of the lost or empty state, so IsRenderTargetDirty answers false until
    // the contents are lost again.
    this->renderTarget->SetContentsValid();
}
} // namespace Graphics
