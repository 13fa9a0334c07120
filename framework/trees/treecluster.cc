//------------------------------------------------------------------------------
//  treecluster.cc
//------------------------------------------------------------------------------
#include "framework/trees/treecluster.h"
#include "framework/graphics/level.h"
#include "framework/graphics/server.h"
#include "framework/trees/treegraphicsentities.h"
#include "framework/trees/treeinstance.h"

namespace Vavezi2
{
// Sorts placed trees into a quad tree of clusters and draws them cluster by cluster. The pool's
// Setup makes a cluster and a graphics entity for each quad tree node and stores both under the
// node's index, so one index serves for all three. A tree added to the pool is held twice, in the
// pool's flat list and in its cluster's list for that tree type. Drawing starts at the entity,
// which passes the camera and lights to TreeCluster::Render. Setup comes before adding, removing
// or clearing trees, which assert a valid pool.
ImplementClass(Vavezi2::TreeCluster, 'TRCL', Core::RefCounted);
ImplementClass(Vavezi2::TreeClusterPool, 'TRCP', Core::RefCounted);

namespace
{
// The pointer is per thread: a pool is found through Instance only on the thread that constructed
// it.
thread_local TreeClusterPool* PoolSingleton = 0;

// Null when there is no graphics server. The pool then still builds its entities but attaches them
// to no level.
Graphics::Level*
CurrentGraphicsLevel()
{
    return Graphics::Server::HasInstance() ? Graphics::Server::Instance()->GetLevel() : 0;
}
} // namespace

//------------------------------------------------------------------------------
TreeCluster::TreeCluster() :
    isValid(false)
{
}

TreeCluster::~TreeCluster()
{
    if (this->IsValid())
    {
        this->Discard();
    }
}

void
TreeCluster::Setup(const bbox3& b)
{
    z_assert(!this->IsValid());
    this->box = b;
    this->isValid = true;
}

void
TreeCluster::Discard()
{
    z_assert(this->IsValid());
    // Drops the cluster's references to its trees; the box keeps its last value until the next
    // Setup.
    this->Clear();
    this->isValid = false;
}

void
TreeCluster::AddTreeInstance(TreeInstance* instance)
{
    Tree* tree = instance->GetTree();
    IndexT i = this->treeInstances.FindIndex(tree);
    // The first tree of a type creates that type's list. The lookup is repeated because the index
    // from before the Add was invalid.
    if (InvalidIndex == i)
    {
        this->treeInstances.Add(tree, Util::Array<Ptr<TreeInstance>>());
        i = this->treeInstances.FindIndex(tree);
    }
    this->treeInstances.ValueAtIndex(i).Append(instance);
}

void
TreeCluster::RemoveTreeInstance(TreeInstance* instance)
{
    // The list is found through the instance's tree type, so removal must come before
    // TreeInstance::Discard, which empties that pointer.
    Tree* tree = instance->GetTree();
    z_assert2(this->treeInstances.Contains(tree), "this->treeInstances.Contains(tree)");
    // Taken by reference so that the erase changes the stored list. A list that becomes empty
    // stays in the dictionary and adds 0 to the count.
    Util::Array<Ptr<TreeInstance>>& list = this->treeInstances[tree];
    IndexT index = list.FindIndex(instance);
    z_assert2(InvalidIndex != index, "InvalidIndex != index");
    list.EraseIndex(index);
}

bool
TreeCluster::HasTreeInstance(TreeInstance* instance) const
{
    IndexT i = this->treeInstances.FindIndex(instance->GetTree());
    return (InvalidIndex != i) && (InvalidIndex != this->treeInstances.ValueAtIndex(i).FindIndex(instance));
}

void
TreeCluster::Clear()
{
    this->treeInstances.Clear();
}

int
TreeCluster::GetNumTreeInstances() const
{
    int n = 0;
    for (IndexT i = 0; i < this->treeInstances.Size(); i++)
    {
        n += this->treeInstances.ValueAtIndex(i).Size();
    }
    return n;
}

// The result holds plain pointers without references, so it is good only while something else,
// such as this cluster, keeps the trees alive.
Util::Array<TreeInstance*>
TreeCluster::GetTreeInstances() const
{
    Util::Array<TreeInstance*> all;
    for (IndexT i = 0; i < this->treeInstances.Size(); i++)
    {
        const Util::Array<Ptr<TreeInstance>>& list = this->treeInstances.ValueAtIndex(i);
        for (IndexT k = 0; k < list.Size(); k++)
        {
            all.Append(list[k].get());
        }
    }
    return all;
}

void
TreeCluster::Render(Graphics::Entity* observer, const Util::Array<zRenderContext*>& lightLinks)
{
    z_assert2(0 != observer, "0 != observerEntity");
    // One box test can settle the whole cluster: Outside draws nothing, Inside draws each tree
    // untested, and otherwise the trees are tested singly. With 40 trees that makes 1 test when
    // the cluster is inside and 41 when it is cut by the view.
    const Graphics::Entity::ClipStatus clusterClip = observer->GetBoxClipStatus(this->box);
    if (Graphics::Entity::Outside == clusterClip)
    {
        return;
    }
    const vector3 viewer = observer->GetTransform().pos_component();
    for (IndexT i = 0; i < this->treeInstances.Size(); i++)
    {
        const Util::Array<Ptr<TreeInstance>>& list = this->treeInstances.ValueAtIndex(i);
        for (IndexT k = 0; k < list.Size(); k++)
        {
            TreeInstance* instance = list[k].get();
            if ((Graphics::Entity::Inside == clusterClip) ||
                (Graphics::Entity::Outside != observer->GetBoxClipStatus(instance->GetGlobalBox())))
            {
                instance->Render(viewer, lightLinks);
            }
        }
    }
}

//------------------------------------------------------------------------------
TreeClusterPool::TreeClusterPool() :
    isValid(false),
    treeClusters(8, 8),
    treeInstances(8, 8),
    graphicsEntities(8, 8)
{
    // A second pool on the same thread is refused while the first one lives.
    z_assert(0 == PoolSingleton);
    PoolSingleton = this;
}

TreeClusterPool::~TreeClusterPool()
{
    if (this->IsValid())
    {
        this->Discard();
    }
    PoolSingleton = 0;
}

TreeClusterPool*
TreeClusterPool::Instance()
{
    z_assert(0 != PoolSingleton);
    return PoolSingleton;
}

bool
TreeClusterPool::HasInstance()
{
    return 0 != PoolSingleton;
}

int
TreeClusterPool::DepthForBox(const bbox3& levelBox)
{
    // Extents is used as half sizes, hence the doubling, and height plays no part. Half sizes of
    // 200 by 100 give a side of 400 and depth 2; a side of exactly 250 already gives 2, and
    // exactly 750 gives 3.
    const vector3 ext = levelBox.Extents();
    const float s = 2.0f * (ext.x > ext.z ? ext.x : ext.z);
    return s < 250.0f ? 1 : (s < 750.0f ? 2 : 3);
}

void
TreeClusterPool::Setup(const bbox3& levelBox)
{
    z_assert(!this->IsValid());
    this->isValid = true;
    this->quadTree.Setup(levelBox, (uint8_t)DepthForBox(levelBox));
    // Kept so that Discard takes the entities out of the level they went into, even if the
    // server's level has changed since.
    this->level = CurrentGraphicsLevel();
    for (IndexT i = 0; i < this->quadTree.GetNumNodes(); i++)
    {
        ClusterTree::Node& node = this->quadTree.GetNodeByIndex(i);
        const bbox3& nodeBox = node.GetBoundingBox();
        vector3 ext = nodeBox.Extents();
        // The cluster's box is lower than its node's: a half height of 50 becomes 45. The node
        // keeps its own box, which FindContainmentNode works with.
        ext.y *= 0.9f;
        Ptr<TreeCluster> cluster = TreeCluster::Create();
        cluster->Setup(bbox3(nodeBox.Center(), ext));
        this->treeClusters.Append(cluster);
        node.SetElement(cluster);
        Ptr<TreeClusterGraphicsEntity> entity = TreeClusterGraphicsEntity::Create();
        // Set before attaching, because the entity's OnActivate asserts that it has a cluster.
        entity->SetTreeCluster(cluster.get());
        if (this->level.isvalid())
        {
            this->level->AttachEntity(entity.get());
        }
        this->graphicsEntities.Append(entity);
    }
}

void
TreeClusterPool::Discard()
{
    z_assert(this->IsValid());
    // Removal from the level comes first, since OnDeactivate asserts that the cluster is still
    // set. The pointer must then be empty before the array lets the entity go, as the entity's
    // destructor asserts that.
    for (IndexT i = 0; i < this->graphicsEntities.Size(); i++)
    {
        if (this->level.isvalid())
        {
            this->level->RemoveEntity(this->graphicsEntities[i].get());
        }
        // an entity that never went into a level still lets its cluster go
        this->graphicsEntities[i]->SetTreeCluster(0);
    }
    this->graphicsEntities.Clear();
    this->level = 0;
    // Clear asserts a valid pool, so the flag falls last.
    this->Clear();
    for (IndexT i = 0; i < this->treeClusters.Size(); i++)
    {
        this->treeClusters[i]->Discard();
    }
    this->treeClusters.Clear();
    this->isValid = false;
}

void
TreeClusterPool::AddTreeInstance(TreeInstance* instance)
{
    z_assert(this->IsValid());
    this->treeInstances.Append(instance);
    const ClusterTree::Node* node = this->quadTree.FindContainmentNode(instance->GetGlobalBox());
    if (!node)
    {
        node = &this->quadTree.GetNodeByIndex(0);
        // a tree beyond the level's box widens the root cluster, so that
        // culling by the cluster's box still sees it
        TreeCluster* root = node->GetElement().get();
        bbox3 grown = root->GetBox();
        grown.Extend(instance->GetGlobalBox());
        // The entity is touched only if the box really grew. With a root box ending at x = 500, a
        // tree reaching x = 520 moves that side to 520; removing the tree later does not shrink
        // it.
        if (!(grown.vmin == root->GetBox().vmin) || !(grown.vmax == root->GetBox().vmax))
        {
            root->SetBox(grown);
            TreeClusterGraphicsEntity* entity = this->graphicsEntities[0].get();
            // An active entity took its box at activation and must be given the new one. An
            // inactive one reads it from the cluster in OnActivate.
            if (entity->IsActive())
            {
                entity->SetLocalBox(grown);
                entity->UpdateCell();
            }
        }
    }
    z_assert(node);
    node->GetElement()->AddTreeInstance(instance);
}

// The caller needs a reference of its own across this call: both of the pool's are dropped here,
// and the instance's destructor asserts that it was discarded first.
void
TreeClusterPool::RemoveTreeInstance(TreeInstance* instance)
{
    z_assert(this->IsValid());
    IndexT index = this->treeInstances.FindIndex(instance);
    z_assert2(InvalidIndex != index, "InvalidIndex != index");
    this->treeInstances.EraseIndex(index);
    // Searched by membership and not by box, because the tree may have been moved since it was
    // added.
    int cluster = this->FindCluster(instance);
    if (cluster >= 0)
    {
        this->treeClusters[cluster]->RemoveTreeInstance(instance);
    }
}

int
TreeClusterPool::FindCluster(TreeInstance* instance) const
{
    for (IndexT i = 0; i < this->treeClusters.Size(); i++)
    {
        if (this->treeClusters[i]->HasTreeInstance(instance))
        {
            return i;
        }
    }
    return -1;
}

void
TreeClusterPool::Clear()
{
    z_assert(this->IsValid());
    this->treeInstances.Clear();
    for (IndexT i = 0; i < this->treeClusters.Size(); i++)
    {
        this->treeClusters[i]->Clear();
    }
}

// Takes the same index as GetClusterAt and FindCluster, from 0 to GetNumClusters() - 1 while the
// pool is valid.
TreeClusterGraphicsEntity*
TreeClusterPool::GetGraphicsEntityAt(int i) const
{
    return this->graphicsEntities[i].get();
}
} // namespace Vavezi2
