#pragma once
//------------------------------------------------------------------------------
/**
    @class Vavezi2::Tree

    One kind of tree: a graphics resource whose "model" node holds a LOD
    node ("zlodnode") with one transform node per level of detail, nearest
    first, the last one the billboard; and an optional collide mesh
    "meshes:<collide name>_c_0.zvx2". Every placed tree of the resource
    shares it.

    Tree resources are data (mods bring their own): one without a LOD node,
    with a child count that does not match the thresholds, or without any
    usable level is refused with a message (Setup returns false). A
    billboard of more than 64 vertices is dropped with a message; the tree
    then shows its last mesh level at every distance beyond.
*/
#include "engine/mathlib/bbox3.h"
#include "foundation/core/refcounted.h"
#include "foundation/util/array.h"
#include "foundation/util/stringatom.h"

class zSceneNode;

namespace Graphics
{
class Resource;
}
namespace Physics
{
class Mesh;
}

namespace Vavezi2
{
class TreeLOD;

class Tree : public Core::RefCounted
{
    DeclareClass(Tree);
public:
    enum
    {
        MaxBillboardVertices = 64,
    };

    Tree();

    /// loads the resource, its levels and the collide mesh; false (with a
    /// message, the tree left invalid) when the resource is unusable
    bool Setup(const Util::StringAtom& resId, const Util::StringAtom& collideResId);
    /// as Setup, on a node tree already in memory (the resource's root node)
    bool SetupFromNode(const Util::StringAtom& resId, const Util::StringAtom& collideResId, zSceneNode* rootNode);
    void Discard();
    bool IsValid() const { return this->isValid; }

    const Util::StringAtom& GetResourceId() const { return this->resId; }
    const Util::Array<Ptr<TreeLOD>>& GetLODs() const { return this->lods; }
    /// null without a collide mesh
    Physics::Mesh* GetCollideMesh() const;
    /// the local box of the resource's root node
    bbox3 GetBoundingBox() const;

protected:
    ~Tree() override;

private:
    bool SetupLODs(zSceneNode* rootNode);
    void SetupCollideMesh();

    Util::StringAtom resId;
    Util::StringAtom collideResId;
    Ptr<Graphics::Resource> resource;
    Util::Array<Ptr<TreeLOD>> lods;
    Ptr<Physics::Mesh> collideMesh;
    bbox3 localBox;
    bool isValid;
};
} // namespace Vavezi2
