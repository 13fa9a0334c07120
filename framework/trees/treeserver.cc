//------------------------------------------------------------------------------
//  treeserver.cc
//------------------------------------------------------------------------------
#include "framework/trees/treeserver.h"
#include "framework/physics/level.h"
#include "framework/physics/mesh.h"
#include "framework/physics/meshshape.h"
#include "framework/physics/server.h"
#include "framework/trees/tree.h"
#include "framework/trees/treebillboardrenderer.h"
#include "framework/trees/treecluster.h"
#include "framework/trees/treeinstance.h"

namespace Vavezi2
{
// Owns the placed trees of a level and keeps three views of them in step: the dictionary by id,
// the spatial cluster pool and one merged collide shape. Tree types are created on first use and
// shared by all instances of the same resource. Changes to a placed tree go through the dictionary
// and the pool first, and the collide shape is then rebuilt from the dictionary as a whole. The
// asserts enforce the order: Open, BeginLoad, the trees, Unload, Close.
ImplementClass(Vavezi2::TreeServer, 'TRES', Core::RefCounted);

namespace
{
// One pointer per thread: Instance asserts, and HasInstance is false, on any thread other than the
// one that constructed the server.
thread_local TreeServer* Singleton = 0;
}

TreeServer::TreeServer() :
    isValid(false),
    frameCount(0),
    pointOfInterest(0.0f, 0.0f, 0.0f),
    fixedTime(-1.0)
{
    z_assert(0 == Singleton);
    Singleton = this;
}

TreeServer::~TreeServer()
{
    // Close asserts that the level is unloaded, so Unload must come before the last reference
    // goes. The singleton is cleared only after it, so code reached from Close can still call
    // Instance.
    if (this->IsValid())
    {
        this->Close();
    }
    z_assert(Singleton);
    Singleton = 0;
}

TreeServer*
TreeServer::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

bool
TreeServer::HasInstance()
{
    return 0 != Singleton;
}

//------------------------------------------------------------------------------
void
TreeServer::Open()
{
    z_assert(!this->IsValid());
    z_assert(!this->treeClusterPool.isvalid());
    this->treeBillboardRenderer = TreeBillboardRenderer::Create();
    this->treeBillboardRenderer->Open();
    this->timer.Start();
    this->frameCount = 0;
    this->isValid = true;
}

void
TreeServer::Close()
{
    z_assert(this->IsValid());
    z_assert(!this->treeClusterPool.isvalid());
    z_assert(this->treeInstances.IsEmpty());
    z_assert(this->treeRegistry.IsEmpty());
    this->treeBillboardRenderer->Close();
    this->treeBillboardRenderer = 0;
    this->timer.Stop();
    this->isValid = false;
}

bool
TreeServer::IsLoaded() const
{
    return this->treeClusterPool.isvalid();
}

double
TreeServer::GetTime() const
{
    // Zero counts as a fixed time: SetFixedTime(0.0) holds the clock at 0, while -1.0 hands it
    // back to the timer.
    return this->fixedTime >= 0.0 ? this->fixedTime : this->timer.GetTime();
}

TreeClusterPool*
TreeServer::GetClusterPool() const
{
    return this->treeClusterPool.get_unsafe();
}

TreeBillboardRenderer*
TreeServer::GetBillboardRenderer() const
{
    return this->treeBillboardRenderer.get_unsafe();
}

Physics::MeshShape*
TreeServer::GetCollideShape() const
{
    return this->collideShape.get_unsafe();
}

//------------------------------------------------------------------------------
void
TreeServer::BeginLoad(const bbox3& levelBox)
{
    z_assert(this->IsValid());
    z_assert(!this->treeClusterPool.isvalid());
    this->treeClusterPool = TreeClusterPool::Create();
    this->treeClusterPool->Setup(levelBox);
    this->treeBillboardRenderer->AttachGraphicsEntity();
}

Ptr<TreeInstance>
TreeServer::CreateTreeInstance(const Util::StringAtom& resId, const Util::StringAtom& id,
                               const Util::StringAtom& collideResId, const matrix44& transform)
{
    z_assert(this->IsValid());
    z_assert(this->treeClusterPool.isvalid());
    // The first tree keeps its id; replacing it here would leave the old instance in the cluster
    // pool with no id to delete it by.
    if (this->treeInstances.Contains(id))
    {
        z_printf("Vavezi2: a second tree of id '%s' is left out!\n", Core::QuotedText(id.Value()).Get());
        return Ptr<TreeInstance>();
    }
    Ptr<Tree> tree;
    // A known resource is reused as it is, so the collideResId of the first tree of a resource
    // counts for all later ones.
    IndexT treeIndex = this->treeRegistry.FindIndex(resId);
    if (InvalidIndex != treeIndex)
    {
        tree = this->treeRegistry.ValueAtIndex(treeIndex);
    }
    else
    {
        tree = Tree::Create();
        if (!tree->Setup(resId, collideResId))
        {
            return Ptr<TreeInstance>();
        }
        // Registered only after Setup succeeded, so a resource that failed is tried again for the
        // next tree that names it. Once registered, the type stays even if the instance below is
        // refused.
        this->treeRegistry.Add(resId, tree);
    }
    Ptr<TreeInstance> instance = TreeInstance::Create();
    if (!instance->Setup(tree.get(), id, transform))
    {
        return Ptr<TreeInstance>();
    }
    this->treeInstances.Add(id, instance);
    // The collide shape is not touched here: a tree added after CreateCollideShape is missing from
    // it until a move or a delete rebuilds it.
    this->treeClusterPool->AddTreeInstance(instance.get());
    return instance;
}

bool
TreeServer::HasTreeInstance(const Util::StringAtom& id) const
{
    z_assert(this->IsValid());
    return this->treeInstances.Contains(id);
}

Ptr<TreeInstance>
TreeServer::GetTreeInstance(const Util::StringAtom& id) const
{
    // The id must exist; ask HasTreeInstance first when that is not certain.
    z_assert(this->IsValid());
    return this->treeInstances[id];
}

//------------------------------------------------------------------------------
bool
TreeServer::MoveTreeInstance(const Util::StringAtom& id, const matrix44& transform)
{
    z_assert(this->IsValid());
    z_assert(this->HasTreeInstance(id));
    Ptr<TreeInstance> instance = this->treeInstances[id];
    // Comes first because it can refuse the transform, and then the pool and the collide shape
    // must stay as they were.
    if (!instance->SetTransform(transform))
    {
        return false;
    }
    if (this->treeClusterPool.isvalid())
    {
        this->treeClusterPool->RemoveTreeInstance(instance.get());
        this->treeClusterPool->AddTreeInstance(instance.get());
    }
    if (this->collideShape.isvalid())
    {
        // The shape is one merged mesh, so a single tree cannot be changed inside it. Every move
        // or delete rebuilds it from all trees, which is why DeleteTreesInside does so once for a
        // whole batch.
        this->RemoveCollideShape();
        this->CreateCollideShape();
    }
    return true;
}

void
TreeServer::DeleteTreeInstance(const Util::StringAtom& id)
{
    z_assert(this->IsValid());
    z_assert(this->HasTreeInstance(id));
    // This reference keeps the instance alive while the pool and the dictionary let go of it.
    Ptr<TreeInstance> instance = this->treeInstances[id];
    if (this->treeClusterPool.isvalid())
    {
        this->treeClusterPool->RemoveTreeInstance(instance.get());
    }
    instance->Discard();
    this->treeInstances.Erase(id);
    if (this->collideShape.isvalid())
    {
        this->RemoveCollideShape();
        this->CreateCollideShape();
    }
}

int
TreeServer::DeleteTreesInside(const bbox3& area)
{
    z_assert(this->IsValid());
    int deleted = 0;
    // Runs backwards because erasing shifts the later entries down: removing index 2 of 4 moves
    // entry 3 to 2, which has been visited already, and the loop goes on with 1.
    for (IndexT i = this->treeInstances.Size() - 1; i >= 0; i--)
    {
        Ptr<TreeInstance> instance = this->treeInstances.ValueAtIndex(i);
        const vector3 pos = instance->GetTransform().pos_component();
        // The borders count as inside: for x from 0 to 10, a tree at 10 is deleted and one at 10.1
        // stays.
        if (pos.x < area.vmin.x || pos.x > area.vmax.x || pos.z < area.vmin.z || pos.z > area.vmax.z)
        {
            continue;
        }
        if (this->treeClusterPool.isvalid())
        {
            this->treeClusterPool->RemoveTreeInstance(instance.get());
        }
        instance->Discard();
        this->treeInstances.EraseAtIndex(i);
        deleted++;
    }
    if (deleted > 0 && this->collideShape.isvalid())
    {
        this->RemoveCollideShape();
        this->CreateCollideShape();
    }
    return deleted;
}

void
TreeServer::DeleteAllTrees()
{
    z_assert(this->IsValid());
    z_assert(this->treeClusterPool.isvalid());
    // The pool is emptied while the instances are still set up, and the instances are discarded
    // before the tree types they refer to. The collide shape stays; Unload removes it afterwards.
    this->treeClusterPool->Clear();
    for (IndexT i = 0; i < this->treeInstances.Size(); i++)
    {
        this->treeInstances.ValueAtIndex(i)->Discard();
    }
    this->treeInstances.Clear();
    for (IndexT i = 0; i < this->treeRegistry.Size(); i++)
    {
        this->treeRegistry.ValueAtIndex(i)->Discard();
    }
    this->treeRegistry.Clear();
}

//------------------------------------------------------------------------------
/**
    Every placed tree's collide mesh, moved by its transform, into one mesh
    sized in a first pass; a mesh of another vertex width than the first
    is left out with a message (tree files are data).
*/
void
TreeServer::CreateCollideShape()
{
    z_assert(!this->collideShape.isvalid());
    if (this->treeInstances.IsEmpty())
    {
        return;
    }
    int numVertices = 0;
    int numIndices = 0;
    int vertexWidth = 0;
    Util::Array<TreeInstance*> colliding;
    for (IndexT i = 0; i < this->treeInstances.Size(); i++)
    {
        TreeInstance* instance = this->treeInstances.ValueAtIndex(i).get();
        Physics::Mesh* mesh = instance->GetTree()->GetCollideMesh();
        if (!mesh || !mesh->IsLoaded())
        {
            continue;
        }
        // Zero means no width chosen yet, so the first loaded collide mesh decides. With widths 3,
        // 3 and 6, the third is left out and the first two are merged.
        if (0 == vertexWidth)
        {
            vertexWidth = mesh->GetVertexWidth();
        }
        else if (mesh->GetVertexWidth() != vertexWidth)
        {
            z_printf("Vavezi2: the collide mesh of tree '%s' has %d floats per vertex, not %d; it is left out!\n",
                     Core::QuotedText(instance->GetTree()->GetResourceId().Value()).Get(), mesh->GetVertexWidth(), vertexWidth);
            continue;
        }
        numVertices += mesh->GetNumVertices();
        numIndices += mesh->GetNumIndices();
        // The second pass walks this list instead of testing again, so it appends exactly the
        // meshes counted in the sizes given to BeginAppend.
        colliding.Append(instance);
    }
    if (0 == numVertices)
    {
        // No shape is kept here, so later moves and deletes, which rebuild only an existing shape,
        // do not try again.
        return;
    }
    Ptr<Physics::Mesh> mesh = Physics::Mesh::Create();
    mesh->BeginAppend(numVertices, numIndices, vertexWidth);
    for (IndexT i = 0; i < colliding.Size(); i++)
    {
        mesh->AppendMesh(Ptr<Physics::Mesh>(colliding[i]->GetTree()->GetCollideMesh()), colliding[i]->GetTransform());
    }
    mesh->EndAppend();

    Ptr<Physics::MeshShape> shape = Physics::MeshShape::Create();
    shape->SetMesh(mesh);
    shape->SetUserTag(CollideShapeTag);
    if (!shape->Setup())
    {
        z_printf("Vavezi2: the trees' collide shape could not be set up!\n");
        return;
    }
    this->collideShape = shape;
    if (Physics::Server::HasInstance() && Physics::Server::Instance()->GetLevel())
    {
        // The level is remembered because the server's current one may be another by the time the
        // shape is removed. Without a physics level the shape is kept but stays unattached.
        this->collideLevel = Physics::Server::Instance()->GetLevel();
        this->collideLevel->AttachShape(shape.get());
    }
}

void
TreeServer::RemoveCollideShape()
{
    // Unload calls this whether or not a shape was ever made.
    if (!this->collideShape.isvalid())
    {
        return;
    }
    // the level it went into, while that still holds it
    if (this->collideLevel.isvalid() && this->collideShape->IsAttached())
    {
        this->collideLevel->RemoveShape(this->collideShape.get());
    }
    this->collideLevel = 0;
    this->collideShape = 0;
}

//------------------------------------------------------------------------------
void
TreeServer::Unload()
{
    z_assert(this->IsValid());
    z_assert(this->treeClusterPool.isvalid());
    this->treeBillboardRenderer->RemoveGraphicsEntity();
    // Must run before the pool is dropped, since it asserts and clears the pool.
    this->DeleteAllTrees();
    this->treeClusterPool->Discard();
    this->treeClusterPool = 0;
    this->RemoveCollideShape();
}

//------------------------------------------------------------------------------
void
TreeServer::BeginRender()
{
    this->treeBillboardRenderer->Begin();
}

void
TreeServer::EndRender()
{
    this->treeBillboardRenderer->End();
    // Counted at the end, so during a frame GetFrameCount gives the number of frames finished
    // before it.
    this->frameCount++;
}
} // namespace Vavezi2
