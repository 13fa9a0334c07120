#pragma once
//------------------------------------------------------------------------------
/**
    @class Vavezi2::TreeCluster

    The placed trees of one node of the cluster quad tree, grouped by tree
    type. Render draws them against the observer's view: all of them when
    the cluster lies inside it, else those whose boxes reach into it.

    @class Vavezi2::TreeClusterPool

    The level's cluster quad tree (depth 1 to 3 by the level's size), one
    cluster per node and one cluster graphics entity per cluster in the
    current graphics level. Each placed tree goes to the deepest node that
    contains its box (the strict minimum test), else to the root, whose
    box then grows to take it in.
*/
#include "engine/mathlib/bbox3.h"
#include "engine/scene/zrendercontext.h"
#include "foundation/core/refcounted.h"
#include "foundation/util/array.h"
#include "foundation/util/dictionary.h"
#include "foundation/util/quadtree.h"

namespace Graphics
{
class Entity;
class Level;
}

namespace Vavezi2
{
class Tree;
class TreeInstance;
class TreeClusterGraphicsEntity;

class TreeCluster : public Core::RefCounted
{
    DeclareClass(TreeCluster);
public:
    TreeCluster();
    void Setup(const bbox3& box);
    void Discard();
    bool IsValid() const { return this->isValid; }
    const bbox3& GetBox() const { return this->box; }
    void SetBox(const bbox3& b) { this->box = b; }

    void AddTreeInstance(TreeInstance* instance);
    void RemoveTreeInstance(TreeInstance* instance);
    bool HasTreeInstance(TreeInstance* instance) const;
    void Clear();
    int GetNumTreeInstances() const;
    /// every placed tree, by tree type
    Util::Array<TreeInstance*> GetTreeInstances() const;
    /// draws the trees in the observer's view (normally the level's camera)
    void Render(Graphics::Entity* observer, const Util::Array<zRenderContext*>& lightLinks);

protected:
    ~TreeCluster() override;

private:
    bbox3 box;
    Util::Dictionary<Tree*, Util::Array<Ptr<TreeInstance>>> treeInstances;
    bool isValid;
};

class TreeClusterPool : public Core::RefCounted
{
    DeclareClass(TreeClusterPool);
public:
    typedef Util::QuadTree<Ptr<TreeCluster>, bbox3> ClusterTree;

    TreeClusterPool();
    static TreeClusterPool* Instance();
    static bool HasInstance();

    /// the quad tree over the level's box, its clusters and their entities
    void Setup(const bbox3& levelBox);
    void Discard();
    bool IsValid() const { return this->isValid; }

    void AddTreeInstance(TreeInstance* instance);
    /// out of the pool and its cluster (the caller discards it)
    void RemoveTreeInstance(TreeInstance* instance);
    /// every placed tree out; clusters and entities stay
    void Clear();

    const ClusterTree& GetQuadTree() const { return this->quadTree; }
    int GetNumClusters() const { return this->treeClusters.Size(); }
    TreeCluster* GetClusterAt(int i) const { return this->treeClusters[i].get(); }
    /// the index of the cluster that holds the placed tree, or -1
    int FindCluster(TreeInstance* instance) const;
    int GetNumTreeInstances() const { return this->treeInstances.Size(); }
    TreeClusterGraphicsEntity* GetGraphicsEntityAt(int i) const;

    /// the quad tree's depth for a level box: 1 below 250 units, 2 below 750, else 3
    static int DepthForBox(const bbox3& levelBox);

protected:
    ~TreeClusterPool() override;

private:
    bool isValid;
    Util::Array<Ptr<TreeCluster>> treeClusters;
    ClusterTree quadTree;
    Util::Array<Ptr<TreeInstance>> treeInstances;
    Util::Array<Ptr<TreeClusterGraphicsEntity>> graphicsEntities;
    /// the graphics level the entities went into
    Ptr<Graphics::Level> level;
};
} // namespace Vavezi2
