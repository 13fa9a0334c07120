#pragma once
//------------------------------------------------------------------------------
/**
    @class Util::GfxResourceTree

    What the segmented, state and physics graphics utilities read from one
    graphics resource: a root scene node with the children "model" and
    "shadow". A sub-resource is named by the resource name (trailing "/"
    removed), "/" and the node's path below the root. Segments are the
    transform nodes directly under "model" with hint 4; state nodes those
    that carry the attribute "osStateObject".
*/
#include "engine/mathlib/matrix44.h"
#include "engine/util/zstring.h"
#include "foundation/util/array.h"

class zRoot;
class zTransformNode;

namespace Util
{
class GfxResourceTree
{
public:
    /// the scene-node hint that marks a segment
    static const unsigned short SegmentHint = 4;

    /// resourceName without trailing "/", then "/" and path
    static zString SubResourceName(const zString& resourceName, const zString& path);
    /// the segment nodes under root's "model", in child order
    static Util::Array<zTransformNode*> FindSegmentNodes(zRoot* root);
    /// the state nodes under root's "model", in child order
    static Util::Array<zTransformNode*> FindStateNodes(zRoot* root);
    /// whether root has the child "model"
    static bool HasModel(zRoot* root);
    /// whether root has a child "shadow" (with a child of that name, when given)
    static bool HasShadow(zRoot* root, const char* childName = 0);
    /// unless node's matrix is locked: matrix x inverse(initialTransform), locked;
    /// false when it was locked already (or node is no transform node)
    static bool BakeMatrix(zRoot* node, const matrix44& initialTransform);
};
} // namespace Util
