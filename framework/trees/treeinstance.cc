//------------------------------------------------------------------------------
//  treeinstance.cc
//------------------------------------------------------------------------------
#include "framework/trees/treeinstance.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/mathlib/vector4.h"
#include "engine/scene/zsceneserver.h"
#include "engine/scene/ztransformnode.h"
#include "framework/trees/tree.h"
#include "framework/trees/treebillboardrenderer.h"
#include "framework/trees/treelod.h"
#include "framework/trees/treeserver.h"

namespace Vavezi2
{
// Chooses the level of detail for one placed tree, blends between two levels and submits them for
// drawing. Render either picks a level by distance or advances a running fade, then sends the
// current level and, during a fade, the incoming one through RenderLevel. The fade state is shared
// by these methods: curLodIndex is the level shown, dstLodIndex the incoming one, and -1 there
// means that no fade runs. Time, frame count and point of interest come from TreeServer, which
// must exist by the first Render.
ImplementClass(Vavezi2::TreeInstance, 'TREI', Core::RefCounted);

// The last frame starts at -2 so that the first draw, even in frame 0, does not count as following
// another: -2 + 1 is -1, not 0. The first level thus appears without a fade.
TreeInstance::TreeInstance() :
    transitionStartTime(0.0),
    curLodIndex(-1),
    dstLodIndex(-1),
    curLodFade(1.0f),
    dstLodFade(1.0f),
    lastRenderFrame(-2),
    scale(0.0f)
{
    this->globalBox.vmin.set(0.0f, 0.0f, 0.0f);
    this->globalBox.vmax.set(0.0f, 0.0f, 0.0f);
}

TreeInstance::~TreeInstance()
{
    // Discard must come before the last reference goes.
    z_assert(!this->IsValid());
}

//------------------------------------------------------------------------------
bool
TreeInstance::UniformScale(const matrix44& m, float& s)
{
    const float lx = m.x_component().len();
    const float ly = m.y_component().len();
    const float lz = m.z_component().len();
    const float dy = lx - ly;
    const float dz = lx - lz;
    // The tolerance is absolute and measured against the x axis. Lengths 2.0, 2.04 and 1.97 pass
    // with a scale of 2.0; 2.0 and 2.06 fail, and s is then left untouched. The y and z axes may
    // differ from each other by almost 0.1.
    if ((dy > -0.05f) && (dy < 0.05f) && (dz > -0.05f) && (dz < 0.05f))
    {
        s = lx;
        return true;
    }
    return false;
}

bool
TreeInstance::Setup(Tree* t, const Util::StringAtom& instanceId, const matrix44& m)
{
    z_assert(!this->IsValid());
    z_assert(t);
    // Set before SetTransform, which asserts a valid instance and reads the tree's box and name.
    // On failure it is emptied again, so Setup can be retried.
    this->tree = t;
    this->id = instanceId;
    if (!this->SetTransform(m))
    {
        this->tree = 0;
        return false;
    }
    this->lastRenderFrame = -2;
    return true;
}

bool
TreeInstance::SetTransform(const matrix44& m)
{
    z_assert(this->IsValid());
    float s = 0.0f;
    // Checked before anything is written, so a refused transform leaves the old one, its inverse,
    // the box and the scale in agreement.
    if (!UniformScale(m, s))
    {
        z_printf("Tree '%s' has non-uniform scale!\n", Core::QuotedText(this->tree->GetResourceId().Value()).Get());
        return false;
    }
    this->transform = m;
    this->invTransform = m;
    this->invTransform.invert_simple();
    // Starts from the tree type's own box on each call; transforming the previous global box again
    // would pile up the movements.
    this->globalBox = this->tree->GetBoundingBox();
    this->globalBox.transform(m);
    this->scale = s;
    return true;
}

void
TreeInstance::Discard()
{
    z_assert(this->IsValid());
    // Take the instance out of its cluster first: the cluster finds it by this pointer.
    this->tree = 0;
}

//------------------------------------------------------------------------------
void
TreeInstance::SetLodIndex(int index, bool withTransition)
{
    z_assert(!this->IsTransitionActive());
    if (withTransition)
    {
        // The current level keeps its index and full fade while the new one starts at 0;
        // UpdateTransition changes both from here on.
        this->transitionStartTime = TreeServer::Instance()->GetTime();
        this->dstLodIndex = index;
        this->dstLodFade = 0.0f;
    }
    else
    {
        this->curLodFade = 1.0f;
        this->curLodIndex = index;
        this->dstLodFade = 0.0f;
        this->dstLodIndex = -1;
    }
}

void
TreeInstance::UpdateTransition()
{
    z_assert(this->IsTransitionActive());
    // Subtracted in double and only then narrowed, so a clock that has run for long does not cost
    // the short difference its precision.
    const float t = (float)(TreeServer::Instance()->GetTime() - this->transitionStartTime);
    // The incoming level becomes the current one and the fade is over. At exactly 1 second the
    // fade still runs, with the old level at about 0.00015.
    if (t > TransitionTime)
    {
        this->curLodFade = 1.0f;
        this->curLodIndex = this->dstLodIndex;
        this->dstLodFade = 0.0f;
        this->dstLodIndex = -1;
        return;
    }
    // The two ramps overlap so that the tree does not thin out midway. At t = 0.5 the new level is
    // at 0.5 / 0.6667 = 0.75 and the old one at 1 - 0.1666 / 0.6667 = 0.75.
    if (t < FadeInTime)
    {
        float f = t / FadeInTime;
        this->dstLodFade = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
    }
    else
    {
        this->dstLodFade = 1.0f;
    }
    if (t >= FadeOutStart)
    {
        float f = (t - FadeOutStart) / FadeInTime;
        f = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
        this->curLodFade = 1.0f - f;
    }
}

//------------------------------------------------------------------------------
void
TreeInstance::Render(const vector3& viewerPos, const Util::Array<zRenderContext*>& lightLinks)
{
    TreeServer* server = TreeServer::Instance();
    const int frame = server->GetFrameCount();
    // True only if the tree was also drawn in the frame before. Last drawn in frame 41, it fades
    // on a level change in frame 42, but switches at once in frame 45, as it was out of view in
    // between. Must be read before the next line overwrites the frame.
    const bool continuous = (this->lastRenderFrame + 1) == frame;
    this->lastRenderFrame = frame;

    const Util::Array<Ptr<TreeLOD>>& lods = this->tree->GetLODs();
    if (!this->IsTransitionActive())
    {
        const float d = (viewerPos - this->transform.pos_component()).len();
        if ((-1 == this->curLodIndex) || !lods[this->curLodIndex]->IsInRange(d))
        {
            z_assert2(-1 == this->dstLodIndex, "InvalidIndex == this->dstLodIndex");
            // The last level is the fall-back and is not tested itself: with three levels, 0 and 1
            // are tried and 2 is taken otherwise.
            int found = lods.Size() - 1;
            for (IndexT i = 0; i < lods.Size() - 1; i++)
            {
                if (lods[i]->IsInRange(d))
                {
                    found = i;
                    break;
                }
            }
            // beyond the last level's end the fall-back is the level shown already
            if (found != this->curLodIndex)
            {
                this->SetLodIndex(found, continuous);
            }
        }
    }
    else
    {
        // Distance is not looked at during a fade. If the viewer moves on meanwhile, the next
        // level is chosen in the frame after the fade has ended.
        this->UpdateTransition();
    }

    const vector3& poi = server->GetPointOfInterest();
    // Brings the point into the tree's own space; w = 1 makes the inverse's translation count.
    const vector4 poiLocal = this->invTransform * vector4(poi.x, poi.y, poi.z, 1.0f);
    if (-1 != this->curLodIndex)
    {
        this->RenderLevel(this->curLodIndex, this->curRenderContext, this->curLodFade, lightLinks, poiLocal);
    }
    // Asked again because the state may have changed above: a fade begun in this frame draws its
    // new level at 0, and one just ended draws a single level. The second context is needed
    // because both levels can be attached in the same frame.
    if (this->IsTransitionActive())
    {
        this->RenderLevel(this->dstLodIndex, this->dstRenderContext, this->dstLodFade, lightLinks, poiLocal);
    }
}

void
TreeInstance::RenderLevel(int index, zRenderContext& ctx, float fade, const Util::Array<zRenderContext*>& lightLinks,
                          const vector4& pointOfInterest)
{
    TreeLOD* lod = this->tree->GetLODs()[index].get();
    // A billboard uses neither the context nor the fade passed in; GetBillboardState supplies its
    // fade instead.
    if (lod->IsBillboard())
    {
        if (TreeBillboardRenderer::HasInstance())
        {
            TreeBillboardRenderer::Instance()->AddTreeInstance(this);
        }
        return;
    }
    this->SetupRenderContext(ctx, lod->GetZephraNode(), lightLinks, fade, pointOfInterest);
    if (zSceneServer::HasInstance())
    {
        zSceneServer::Instance()->Attach(&ctx);
    }
}

void
TreeInstance::SetupRenderContext(zRenderContext& ctx, zSceneNode* sceneNode,
                                 const Util::Array<zRenderContext*>& lightLinks, float fade,
                                 const vector4& pointOfInterest)
{
    z_assert2(0 != sceneNode, "0 != sceneNode");
    ctx.SetRootNode(sceneNode);
    ctx.SetTransform(this->transform);
    ctx.SetFrameId(zGfxServer2::HasInstance() ? zGfxServer2::Instance()->GetFrameId() : 0);
    // The context is reused from frame to frame, so without this the lights of earlier frames
    // would pile up.
    ctx.ClearLinks();
    for (IndexT i = 0; i < lightLinks.Size(); i++)
    {
        ctx.AddLink(lightLinks[i]);
    }
    ctx.SetGlobalBox(this->globalBox);
    // The fade reaches the shader as Intensity1, set per context so that two levels of the same
    // tree can differ.
    ctx.GetShaderOverrides().SetArg(zShaderState::Intensity1, zShaderArg(fade));
    ctx.GetShaderOverrides().SetArg(zShaderState::PointOfInterest, zShaderArg(pointOfInterest));
    ctx.SetFlag(zRenderContext::DoOcclusionQuery, false);
}

//------------------------------------------------------------------------------
void
TreeInstance::GetBillboardState(int& lodIndex, float& fade, float& scaleOut) const
{
    // The outputs are set before the early return, so a discarded tree reports -1 and fade 0, with
    // its last scale.
    lodIndex = -1;
    fade = 0.0f;
    scaleOut = this->scale;
    if (!this->IsValid())
    {
        return;
    }
    const Util::Array<Ptr<TreeLOD>>& lods = this->tree->GetLODs();
    // The current level is asked first. When a mesh is fading into the billboard, the second
    // branch answers with the incoming fade, for example 0.75 at half a second.
    if ((-1 != this->curLodIndex) && lods[this->curLodIndex]->IsBillboard())
    {
        lodIndex = this->curLodIndex;
        fade = this->curLodFade;
    }
    else if ((-1 != this->dstLodIndex) && lods[this->dstLodIndex]->IsBillboard())
    {
        lodIndex = this->dstLodIndex;
        fade = this->dstLodFade;
    }
}
} // namespace Vavezi2
