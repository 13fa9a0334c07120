//------------------------------------------------------------------------------
//  gfxresourcetree.cc
//------------------------------------------------------------------------------
#include "framework/util/gfxresourcetree.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/scene/ztransformnode.h"
#include "foundation/core/debug.h"

namespace Util
{
namespace
{
/// the transform nodes directly under root's "model" for which keep() holds
template<class KEEP>
Util::Array<zTransformNode*>
ModelChildren(zRoot* root, KEEP keep)
{
    Util::Array<zTransformNode*> nodes;
    z_assert(0 != root);
    zRoot* model = root->Find("model");
    // A resource without "model" is no error: the callers get an empty list and fall back to one
    // entity for the whole resource.
    if (0 == model)
    {
        return nodes;
    }
    const zClass* tformNodeClass = zKernelServer::Instance()->FindClass("ztransformnode");
    z_assert(tformNodeClass);
    for (zRoot* child = model->GetHead(); child; child = child->GetSucc())
    {
        // The class test must come first: the cast is unchecked, and keep() calls methods of
        // zTransformNode. The short-circuit spares other nodes both.
        if (child->IsA(tformNodeClass) && keep((zTransformNode*)child))
        {
            nodes.Append((zTransformNode*)child);
        }
    }
    return nodes;
}
} // namespace

//------------------------------------------------------------------------------
zString
GfxResourceTree::SubResourceName(const zString& resourceName, const zString& path)
{
    zString name = resourceName;
    // Trimming first avoids a double slash: "a/b" and "a/b/" with the path "model/x" both give
    // "a/b/model/x".
    name.TrimRight("/");
    name.Append("/");
    name.Append(path);
    return name;
}

//------------------------------------------------------------------------------
Util::Array<zTransformNode*>
GfxResourceTree::FindSegmentNodes(zRoot* root)
{
    return ModelChildren(root, [](zTransformNode* n) { return n->HasHints(SegmentHint); });
}

//------------------------------------------------------------------------------
Util::Array<zTransformNode*>
GfxResourceTree::FindStateNodes(zRoot* root)
{
    return ModelChildren(root, [](zTransformNode* n) { return n->HasAttr("osStateObject"); });
}

//------------------------------------------------------------------------------
bool
GfxResourceTree::HasModel(zRoot* root)
{
    z_assert(0 != root);
    return 0 != root->Find("model");
}

//------------------------------------------------------------------------------
bool
GfxResourceTree::HasShadow(zRoot* root, const char* childName)
{
    z_assert(0 != root);
    zRoot* shadow = root->Find("shadow");
    // Covers two cases at once: without a shadow node the answer is false whatever the name, and
    // with one but no name given it is true. Only a given name is looked up below.
    if (0 == shadow || 0 == childName)
    {
        return 0 != shadow;
    }
    return 0 != shadow->Find(childName);
}

//------------------------------------------------------------------------------
bool
GfxResourceTree::BakeMatrix(zRoot* node, const matrix44& initialTransform)
{
    const zClass* tformNodeClass = zKernelServer::Instance()->FindClass("ztransformnode");
    // A missing node is accepted and reported as false, so callers can pass a resource's root node
    // unchecked.
    if (0 == node || 0 == tformNodeClass || !node->IsA(tformNodeClass))
    {
        return false;
    }
    zTransformNode* tformNode = (zTransformNode*)node;
    // Entities can share a sub-resource. Without this test each further one would multiply in the
    // inverse again: a node at x = 5 with a start at x = 3 would go to 2, then to -1.
    if (tformNode->GetTransform().islocked())
    {
        return false;
    }
    // Copied because the inversion works in place and the parameter is const.
    matrix44 inv = initialTransform;
    inv.invert_simple();
    matrix44 m = tformNode->GetTransform().getmatrix();
    // The node's own matrix stays on the left, so it applies before the inverse; swapping the
    // factors gives another result once rotations are involved.
    m = m * inv;
    tformNode->SetTransform(m);
    return true;
}
} // namespace Util
