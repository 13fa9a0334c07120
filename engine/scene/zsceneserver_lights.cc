//------------------------------------------------------------------------------
//  zsceneserver_lights.cc
//  Light records of the frame: screen rectangles, clip planes, shader
//  variants, light links and the choice of shadow lights.
//------------------------------------------------------------------------------
#include "engine/gfx2/zgfxserver2.h"
#include "engine/scene/zlightnode.h"
#include "engine/scene/zpriorityarray.h"
#include "engine/scene/zrendercontext.h"
#include "engine/scene/zsceneserver.h"

//------------------------------------------------------------------------------
zLightNode*
zSceneServer::LightNodeOf(const LightInfo& lightInfo) const
{
    zSceneNode* node = this->groupArray.at(lightInfo.groupIndex).sceneNode;
    // The class check is what makes the C-style cast below valid, so a group index that leads to
    // another kind of node stops here.
    z_assert(node && node->IsA(this->lightNodeClass));
    return (zLightNode*)node;
}

//------------------------------------------------------------------------------
void
zSceneServer::ComputeLightRegions()
{
    // This has to run before the first pass: lit phases read the rectangles and planes from
    // lightArray, and SelectShadowLights() copies whole records, rectangle included.
    for (LightInfo& info : this->lightArray)
    {
        this->ComputeLightScissors(info);
        this->ComputeLightClipPlanes(info);
    }
}

//------------------------------------------------------------------------------
/**
    The screen rectangle of the light's sphere (a point light's; a spot
    light is bounded the same way). Both depths are kept in front of the
    near plane, so a sphere around the camera covers the whole target.
*/
void
zSceneServer::ComputeLightScissors(LightInfo& info)
{
    zLightNode* lightNode = this->LightNodeOf(info);
    if (zLight::Directional == lightNode->GetType())
    {
        // A directional light has no position or range to bound, so it gets the full target in
        // 0..1 coordinates.
        info.scissorRect.set(vector2(0.0f, 0.0f), vector2(1.0f, 1.0f));
        return;
    }
    zGfxServer2* gfx = zGfxServer2::Instance();
    const Group& group = this->groupArray[info.groupIndex];
    const bbox3& box = lightNode->GetLocalBox();
    // Half the x width of the local box serves as the sphere's radius; the y and z widths are not
    // looked at.
    float radius = (box.vmax.x - box.vmin.x) * 0.5f;
    float nearPlane = gfx->GetCamera().GetNearPlane();
    const matrix44& view = gfx->GetTransform(zGfxServer2::View);
    const matrix44& proj = gfx->GetTransform(zGfxServer2::Projection);

    vector3 v;
    view.Mult(group.modelTransform.pos_component(), v);
    // Visible points have negative z in view space. With a near plane of 0.1, a centre behind the
    // camera at z = 3 is moved to -0.1; left alone, the perspective divide would mirror it.
    if (v.z > -nearPlane)
    {
        v.z = -nearPlane;
    }
    vector3 s1 = proj.transform_coord(v);
    s1.y = -s1.y;
    // This is the depth of the sphere's nearest point, where its radius projects largest: a centre
    // at -10 with radius 4 gives -6.
    float z2 = v.z + radius;
    if (z2 > -nearPlane)
    {
        z2 = -nearPlane;
    }
    // Projecting the radius at that depth yields half the rectangle's size, not a position. After
    // the flip s2.y is negative, which is why the signs for y below are the reverse of those for
    // x.
    vector3 s2 = proj.transform_coord(vector3(radius, radius, z2));
    s2.y = -s2.y;
    // The range -1..1 is mapped to 0..1 and cut at the target's edges. With s1.x = 0.5 and s2.x =
    // 0.25 the rectangle runs from 0.625 to 0.875.
    float x0 = z_clamp(((s1.x - s2.x) + 1.0f) * 0.5f, 0.0f, 1.0f);
    float x1 = z_clamp(((s1.x + s2.x) + 1.0f) * 0.5f, 0.0f, 1.0f);
    float y0 = z_clamp(((s1.y + s2.y) + 1.0f) * 0.5f, 0.0f, 1.0f);
    float y1 = z_clamp(((s1.y - s2.y) + 1.0f) * 0.5f, 0.0f, 1.0f);
    info.scissorRect.set(vector2(x0, y0), vector2(x1, y1));
}

//------------------------------------------------------------------------------
/**
    Six clip-space planes around the light's local box; a point inside the
    box has a non-negative distance to each.
*/
void
zSceneServer::ComputeLightClipPlanes(LightInfo& info)
{
    if (!this->clipPlaneFencing)
    {
        return;
    }
    zLightNode* lightNode = this->LightNodeOf(info);
    // Clearing comes before the directional exit, so such a light ends up with an empty list and
    // not with old planes.
    info.clipPlanes.clear();
    if (zLight::Directional == lightNode->GetType())
    {
        return;
    }
    const Group& group = this->groupArray[info.groupIndex];
    // Planes transform by the inverse transpose of the matrix that moves points, which keeps the
    // sign and value of each point's distance when both go from local to clip space.
    matrix44 mi = group.modelTransform * zGfxServer2::Instance()->GetTransform(zGfxServer2::ViewProjection);
    mi.invert();
    mi.transpose();
    const bbox3& box = lightNode->GetLocalBox();
    // With vmax.x = 5 the first plane gives 2 for a point at x = 3 and -1 for one at x = 6.
    const vector4 planes[6] = {
        vector4(-1.0f, 0.0f, 0.0f, box.vmax.x), vector4(1.0f, 0.0f, 0.0f, -box.vmin.x),
        vector4(0.0f, -1.0f, 0.0f, box.vmax.y), vector4(0.0f, 1.0f, 0.0f, -box.vmin.y),
        vector4(0.0f, 0.0f, -1.0f, box.vmax.z), vector4(0.0f, 0.0f, 1.0f, -box.vmin.z),
    };
    for (const vector4& p : planes)
    {
        vector4 r;
        mi.Mult(p, r);
        info.clipPlanes.push_back(plane(r.x, r.y, r.z, r.w));
    }
}

//------------------------------------------------------------------------------
void
zSceneServer::ApplyLightScissorRect(const LightInfo& info)
{
    zGfxServer2::Instance()->SetScissorRect(info.scissorRect);
}

//------------------------------------------------------------------------------
void
zSceneServer::ApplyLightClipPlanes(const LightInfo& info)
{
    if (this->clipPlaneFencing)
    {
        // A directional light's empty list is handed over as well, so it replaces the planes of
        // the light before it.
        zGfxServer2::Instance()->SetClipPlanes(info.clipPlanes);
    }
}

//------------------------------------------------------------------------------
void
zSceneServer::ResetScissorsAndClipPlanes()
{
    zGfxServer2* gfx = zGfxServer2::Instance();
    gfx->SetScissorRect(rectangle(vector2(0.0f, 0.0f), vector2(1.0f, 1.0f)));
    // The switch must not change between applying a light's planes and this reset, or the last
    // light's planes would stay set.
    if (this->clipPlaneFencing)
    {
        gfx->SetClipPlanes(std::vector<plane>());
    }
}

//------------------------------------------------------------------------------
/**
    A spot light uses the point light's variants: the shaders have no spot
    variant of their own.
*/
int
zSceneServer::LightVariant(const Group& lightGroup) const
{
    const zLightNode* lightNode = (const zLightNode*)lightGroup.sceneNode;
    // The results are 1 for a point or spot light, 2 for a directional one, and 3 and 4 for the
    // same with shadows. RenderSequences() uses 0 for unlit drawing.
    int variant = (zLight::Directional == lightNode->GetType()) ? 2 : 1;
    if (lightNode->GetCastShadows())
    {
        variant += 2;
    }
    return variant;
}

//------------------------------------------------------------------------------
bool
zSceneServer::IsLinkedToLight(const Group& shapeGroup, const Group& lightGroup) const
{
    // Links are matched by render context pointer. A shape without links matches no light, so it
    // stays unlit in lit phases while light links are obeyed.
    const zRenderContext* shapeCtx = shapeGroup.renderContext;
    for (int i = 0; i < shapeCtx->GetNumLinks(); i++)
    {
        if (shapeCtx->GetLinkAt(i) == lightGroup.renderContext)
        {
            return true;
        }
    }
    return false;
}

//------------------------------------------------------------------------------
/**
    Chooses the shadow lights of the frame once; a further shadow pass in
    the frame uses the same choice.
*/
void
zSceneServer::SelectShadowLights()
{
    // The list must be empty when a frame starts, or the previous choice stays in use. If no light
    // qualified, it stays empty and the next call simply scans again.
    if (!this->shadowLightArray.empty())
    {
        return;
    }
    vector3 viewerPos = zGfxServer2::Instance()->GetTransform(zGfxServer2::InvView).pos_component();
    zPriorityArray<int, MaxShadowLights> chosen;
    for (int i = 0; i < (int)this->lightArray.size(); i++)
    {
        const Group& lg = this->groupArray[this->lightArray[i].groupIndex];
        zLightNode* lightNode = this->LightNodeOf(this->lightArray[i]);
        const zRenderContext* ctx = lg.renderContext;
        // The Occluded flag only helps here if the occlusion pass comes earlier in the section
        // than the shadow pass. The negated comparison also rejects an intensity that is not a
        // number.
        if (!ctx->GetFlag(zRenderContext::CastShadows) || ctx->GetFlag(zRenderContext::Occluded) ||
            !lightNode->GetCastShadows() || !(lightNode->GetLight().GetShadowIntensity() > 0.0f))
        {
            continue;
        }
        // Directional lights rank above all others, whose priority is never greater than 0.
        float priority = 100000.0f;
        if (zLight::Directional != lightNode->GetType())
        {
            float range = lightNode->HasParam(zShaderState::LightRange)
                              ? lightNode->GetFloat(zShaderState::LightRange)
                              : lightNode->GetLight().GetRange();
            float distance = (lg.modelTransform.pos_component() - viewerPos).len();
            // Distance is measured in light ranges: 20 units away with range 10 gives -2, while 30
            // units away with range 60 gives -0.5 and ranks higher. A range of zero would divide
            // by zero, so it gets a very low priority instead.
            priority = (range > 0.0f) ? -(distance / range) : -1.0e30f;
        }
        chosen.Add(i, priority);
    }
    for (int j = 0; j < chosen.Size(); j++)
    {
        LightInfo& info = this->lightArray[chosen[j]];
        const Group& lg = this->groupArray[info.groupIndex];
        float intensity = lg.renderContext->GetShadowIntensity() * this->LightNodeOf(info)->GetLight().GetShadowIntensity();
        // Each chosen light owns one channel: the second one, with intensities 0.5 and 0.8, gets
        // (0, 0.4, 0, 0). The mask has room for four lights, so MaxShadowLights must not exceed 4.
        info.shadowMask = vector4(j == 0 ? intensity : 0.0f, j == 1 ? intensity : 0.0f, j == 2 ? intensity : 0.0f,
                                  j == 3 ? intensity : 0.0f);
        // The mask was written into the lightArray record through the reference before this copy,
        // so the lit phases and the shadow pass use the same channel for a light.
        this->shadowLightArray.push_back(info);
    }
}
