//------------------------------------------------------------------------------
//  zrendercontext.cc
//------------------------------------------------------------------------------
#include "engine/scene/zrendercontext.h"
#include "engine/scene/zscenenode.h"

//------------------------------------------------------------------------------
zRenderContext::zRenderContext() :
    variables(4, 4),
    frameId(-1),
    flags(ShapeVisible | ShadowVisible | CastShadows | DoOcclusionQuery),
    sceneGroupIndex(-1),
    sceneLightIndex(-1),
    globalBox(vector3(0.0f, 0.0f, 0.0f), vector3(1000.0f, 1000.0f, 1000.0f)),
    secondFactor(1.0f),
    shadowIntensity(1.0f),
    shaderBucketOverride(-1),
    instanceBuffer(0),
    occlusionRecheckFrame(0)
{
}

//------------------------------------------------------------------------------
zRenderContext::~zRenderContext()
{
    // Links are plain pointers: clearing the list deletes none of the linked contexts.
    this->shaderOverrides.Clear();
    this->links.clear();
    this->rootNode.invalidate();
    this->variables.Clear();
}

//------------------------------------------------------------------------------
void
zRenderContext::SetFlag(Flag f, bool on)
{
    // Each flag is one bit, so the others keep their state. The constructor's set is 1 + 2 + 8 +
    // 16 = 27; switching Occluded (4) on gives 31, and switching it off gives 27 again.
    if (on)
    {
        this->flags |= f;
    }
    else
    {
        this->flags &= ~f;
    }
}

//------------------------------------------------------------------------------
void
zRenderContext::SetRootNode(zSceneNode* node)
{
    z_assert(node);
    this->rootNode = node;
}

//------------------------------------------------------------------------------
void
zRenderContext::AddLink(zRenderContext* link)
{
    z_assert(link);
    // Stored without a check for duplicates, so the same context added twice is listed twice until
    // ClearLinks. The linked context must outlive its entry here.
    this->links.push_back(link);
}

//------------------------------------------------------------------------------
zRenderContext*
zRenderContext::GetLinkAt(int index) const
{
    // Valid indices run from 0 to GetNumLinks() - 1; with no links, every index fails.
    z_assert((index >= 0) && (index < (int)this->links.size()));
    return this->links[index];
}
