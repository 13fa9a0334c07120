//------------------------------------------------------------------------------
//  tree.cc
//------------------------------------------------------------------------------
#include "framework/trees/tree.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/scene/zlodnode.h"
#include "framework/graphics/resource.h"
#include "framework/graphics/resourcemanager.h"
#include "framework/physics/mesh.h"
#include "framework/physics/meshcache.h"
#include "framework/trees/treelod.h"

namespace Vavezi2
{
ImplementClass(Vavezi2::Tree, 'TREE', Core::RefCounted);

namespace
{
/// where the last level ends
const float BillboardEnd = 2000.0f;
} // namespace

Tree::Tree() :
    isValid(false)
{
}

Tree::~Tree()
{
    // The destructor releases nothing from the resource manager itself, so a tree that was set up
    // must go through Discard before its last reference is dropped.
    z_assert(!this->IsValid());
}

//------------------------------------------------------------------------------
bool
Tree::Setup(const Util::StringAtom& res, const Util::StringAtom& collideRes)
{
    z_assert(!this->IsValid());
    Ptr<Graphics::Resource> loaded;
    if (Graphics::ResourceManager::HasInstance())
    {
        loaded = Graphics::ResourceManager::Instance()->LoadResource(res.Value());
    }
    // A missing resource manager and a failed load both end up as a null root, which SetupFromNode
    // refuses with its message.
    zSceneNode* root = loaded.isvalid() ? loaded->GetRootNode() : 0;
    bool ok = this->SetupFromNode(res, collideRes, root);
    if (ok)
    {
        // Stored only after success. While SetupFromNode runs the member is still empty, so its
        // Discard on failure does not release the resource; the branch below does that, once.
        this->resource = loaded;
    }
    else if (loaded.isvalid())
    {
        Graphics::ResourceManager::Instance()->ReleaseResource(loaded);
    }
    return ok;
}

bool
Tree::SetupFromNode(const Util::StringAtom& res, const Util::StringAtom& collideRes, zSceneNode* root)
{
    z_assert(!this->IsValid());
    // Set before the work is done because Discard, called on the failure path, asserts IsValid.
    this->isValid = true;
    this->resId = res;
    this->collideResId = collideRes;
    if (!root || !this->SetupLODs(root))
    {
        z_printf("Vavezi2: the tree '%s' cannot be shown!\n", Core::QuotedText(res.Value()).Get());
        this->Discard();
        return false;
    }
    this->localBox = root->GetLocalBox();
    // The atom can be valid and still hold an empty string, which also means no collide mesh.
    if (this->collideResId.IsValid() && this->collideResId.Value()[0])
    {
        this->SetupCollideMesh();
    }
    return true;
}

//------------------------------------------------------------------------------
bool
Tree::SetupLODs(zSceneNode* rootNode)
{
    zKernelServer* ks = zKernelServer::Instance();
    zClass* lodClass = ks->FindClass("zlodnode");
    zClass* transformClass = ks->FindClass("ztransformnode");
    z_assert(lodClass && transformClass);
    zRoot* model = rootNode ? rootNode->GetHead() : 0;
    zRoot* node = model ? model->GetHead() : 0;
    // Only the first child of the root's first child is looked at, and its class must be exactly
    // zlodnode; a derived class is refused as well.
    if (!node || node->GetClass() != lodClass)
    {
        z_printf("Vavezi2: No LOD node found in file '%s'!\n", Core::QuotedText(this->resId.Value()).Get());
        return false;
    }
    zLodNode* lodNode = (zLodNode*)node;
    const int numThresholds = lodNode->GetNumThresholds();
    Util::Array<zTransformNode*> childNodes;
    for (zRoot* c = lodNode->GetHead(); c; c = c->GetSucc())
    {
        // Transform nodes and classes derived from them count as levels; other children are passed
        // over and do not enter the count checked below.
        if (c->IsA(transformClass))
        {
            childNodes.Append((zTransformNode*)c);
        }
    }
    // Thresholds are the borders between levels, so n of them need n + 1 children. Thresholds of
    // 50 and 200 give three levels: 0 to 50, 50 to 200 and 200 to 2000. The check also keeps
    // GetThreshold(i) in range in the loop below.
    if (childNodes.Size() != numThresholds + 1)
    {
        z_printf("Vavezi2: the LOD node of '%s' has %d levels for %d thresholds!\n", Core::QuotedText(this->resId.Value()).Get(),
                 (int)childNodes.Size(), numThresholds);
        return false;
    }
    float start = 0.0f;
    for (IndexT i = 0; i < childNodes.Size(); i++)
    {
        const bool last = (i == childNodes.Size() - 1);
        const float end = last ? BillboardEnd : lodNode->GetThreshold(i);
        Ptr<TreeLOD> lod = TreeLOD::Create();
        // A level that cannot be set up is left out without failing the whole tree.
        if (lod->Setup(start, end, childNodes[i], last))
        {
            // Exactly 64 vertices are still accepted.
            if (last && lod->GetNumVertices() > MaxBillboardVertices)
            {
                z_printf("Tree Renderer: last LOD of tree '%s' is too complex! (> 64 vertices)\n", Core::QuotedText(this->resId.Value()).Get());
                lod->Discard();
            }
            else
            {
                this->lods.Append(lod);
            }
        }
        // Moves on even when the level was dropped, so the levels after it keep their own
        // distances instead of stretching to fill the gap.
        start = end;
    }
    if (this->lods.IsEmpty())
    {
        return false;
    }
    return true;
}

//------------------------------------------------------------------------------
void
Tree::SetupCollideMesh()
{
    if (!Physics::MeshCache::HasInstance())
    {
        return;
    }
    zString path;
    // The collide name "oak", for instance, gives "meshes:oak_c_0.zvx2".
    path.Format("meshes:%s_c_0.zvx2", this->collideResId.Value());
    // a mesh that does not load is reported by the cache; the tree then does not collide
    this->collideMesh = Physics::MeshCache::Instance()->GetMesh(path);
}

//------------------------------------------------------------------------------
void
Tree::Discard()
{
    z_assert(this->IsValid());
    for (IndexT i = 0; i < this->lods.Size(); i++)
    {
        // The levels were set up from nodes of the resource, so they are discarded before the
        // resource is released.
        this->lods[i]->Discard();
    }
    this->lods.Clear();
    if (this->resource.isvalid())
    {
        // The manager may be gone already, for example at shut-down; then only the reference is
        // dropped.
        if (Graphics::ResourceManager::HasInstance())
        {
            Graphics::ResourceManager::Instance()->ReleaseResource(this->resource);
        }
        this->resource = 0;
    }
    this->collideMesh = 0;
    this->resId = Util::StringAtom();
    this->isValid = false;
}

//------------------------------------------------------------------------------
Physics::Mesh*
Tree::GetCollideMesh() const
{
    return this->collideMesh.get_unsafe();
}

bbox3
Tree::GetBoundingBox() const
{
    // The box is filled in only at the end of a successful setup, so an invalid tree has none to
    // give.
    z_assert(this->IsValid());
    return this->localBox;
}
} // namespace Vavezi2
