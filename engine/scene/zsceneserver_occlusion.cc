//------------------------------------------------------------------------------
//  zsceneserver_occlusion.cc
//  The occlusion pass: one box query per attached object; objects whose
//  box shows no pixel are marked Occluded for the rest of the frame. An
//  object whose box showed is taken as seen for some frames before it is
//  asked about again; a hidden one is asked every frame, so it shows again
//  in the frame it comes out.
//------------------------------------------------------------------------------
#include "engine/gfx2/zgfxserver2.h"
#include "engine/gfx2/zocclusionquery.h"
#include "engine/scene/zlightnode.h"
#include "engine/scene/zrendercontext.h"
#include "engine/scene/zsceneserver.h"

namespace
{
// frames an object whose box showed goes unasked: at least the first,
// spread up to the second by its place among the queries so that the
// objects seen together are not all asked again in one frame
const int RecheckFrames = 8;
const int RecheckSpread = 8;

// whether the object's box showed in a query that still holds this frame
bool
StillSeen(const zRenderContext* ctx, int frame)
{
    unsigned ahead = (unsigned)ctx->GetOcclusionRecheckFrame() - (unsigned)frame;
    return 0 < ahead && ahead <= (unsigned)(RecheckFrames + RecheckSpread);
}

// queues the query of one root group, unless it is never culled
void
IssueQuery(zOcclusionQuery* query, const zSceneServer::Group& group, const vector3& viewerPos)
{
    z_assert(group.sceneNode);
    zRenderContext* ctx = group.renderContext;
    ctx->SetFlag(zRenderContext::Occluded, false);
    if (group.sceneNode->HasLight() && zLight::Directional == ((zLightNode*)group.sceneNode)->GetType())
    {
        return;
    }
    const bbox3& box = ctx->GetGlobalBox();
    vector3 centre = (box.vmin + box.vmax) * 0.5f;
    vector3 extents = (box.vmax - box.vmin) * 0.5f;
    if (extents.x < 0.001f || extents.y < 0.001f || extents.z < 0.001f)
    {
        return;
    }
    // an object around the viewer is never culled
    vector3 guardMin = centre - extents * 1.2f;
    vector3 guardMax = centre + extents * 1.2f;
    if (guardMin.x < viewerPos.x && viewerPos.x <= guardMax.x && guardMin.y < viewerPos.y &&
        viewerPos.y <= guardMax.y && guardMin.z < viewerPos.z && viewerPos.z <= guardMax.z)
    {
        return;
    }
    // the built-in box is the unit cube around the origin
    matrix44 m;
    m.scale(extents * 2.2f);
    m.translate(centre);
    query->AddShapeQuery(zGfxServer2::Box, m, &group);
}
} // namespace

//------------------------------------------------------------------------------
void
zSceneServer::RunOcclusionQueries()
{
    if (!this->occlusionCulling)
    {
        return;
    }
    z_assert(this->occlusionQuery);
    zGfxServer2* gfx = zGfxServer2::Instance();
    vector3 viewerPos = gfx->GetTransform(zGfxServer2::InvView).pos_component();
    const int frame = gfx->GetFrameId();
    gfx->SetHint(zGfxServer2::MvpOnly, true);
    this->occlusionQuery->Begin();
    for (int rootIndex : this->rootArray)
    {
        const Group& group = this->groupArray.at(rootIndex);
        if (group.renderContext->GetFlag(zRenderContext::DoOcclusionQuery))
        {
            if (StillSeen(group.renderContext, frame))
            {
                group.renderContext->SetFlag(zRenderContext::Occluded, false);
            }
            else
            {
                IssueQuery(this->occlusionQuery, group, viewerPos);
            }
        }
    }
    this->occlusionQuery->End();
    for (int i = 0; i < this->occlusionQuery->GetNumQueries(); i++)
    {
        const Group* group = (const Group*)this->occlusionQuery->GetUserData(i);
        if (this->occlusionQuery->GetOcclusionStatus(i))
        {
            group->renderContext->SetFlag(zRenderContext::Occluded, true);
            group->renderContext->SetOcclusionRecheckFrame(frame);
        }
        else
        {
            group->renderContext->SetOcclusionRecheckFrame(frame + RecheckFrames + i % RecheckSpread);
        }
    }
    this->occlusionQuery->Clear();
    gfx->SetHint(zGfxServer2::MvpOnly, false);
}
