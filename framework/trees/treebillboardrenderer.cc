//------------------------------------------------------------------------------
//  treebillboardrenderer.cc
//------------------------------------------------------------------------------
#include "framework/trees/treebillboardrenderer.h"
#include <algorithm>
#include <cstring>
#include "engine/gfx2/zgfxserver2.h"
#include "engine/gfx2/zmesh2.h"
#include "engine/scene/zsceneserver.h"
#include "engine/scene/zshapenode.h"
#include "framework/graphics/cameraentity.h"
#include "framework/graphics/level.h"
#include "framework/graphics/server.h"
#include "framework/trees/tree.h"
#include "framework/trees/treegraphicsentities.h"
#include "framework/trees/treeinstance.h"
#include "framework/trees/treelod.h"

namespace Vavezi2
{
ImplementClass(Vavezi2::TreeBillboardRenderer, 'F2TR', Core::RefCounted);

namespace
{
// The pointer is per thread: Instance and HasInstance find the renderer only on the thread that
// constructed it, and the destructor has to run there as well.
thread_local TreeBillboardRenderer* Singleton = 0;
/// half the size of a tree of scale 1 around its position, for the mesh's box
const float TreeRadius = 16.0f;
} // namespace

TreeBillboardRenderer::TreeBillboardRenderer() :
    viewerPos(0.0f, 0.0f, 0.0f),
    treeInstances(1024, 1024),
    lightRenderContext(0),
    shapeNode(0),
    numFilledVertices(0),
    numFilledIndices(0),
    isValid(false),
    inBegin(false)
{
    z_assert(0 == Singleton);
    Singleton = this;
}

TreeBillboardRenderer::~TreeBillboardRenderer()
{
    if (this->IsValid())
    {
        if (this->graphicsEntity.isvalid())
        {
            // The entity goes first because Close asserts that none is attached.
            this->RemoveGraphicsEntity();
        }
        this->Close();
    }
    z_assert(Singleton);
    Singleton = 0;
}

TreeBillboardRenderer*
TreeBillboardRenderer::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

bool
TreeBillboardRenderer::HasInstance()
{
    return 0 != Singleton;
}

zMesh2*
TreeBillboardRenderer::GetMesh() const
{
    return this->refMesh.get_unsafe();
}

TreeBillboardGraphicsEntity*
TreeBillboardRenderer::GetGraphicsEntity() const
{
    return this->graphicsEntity.get_unsafe();
}

//------------------------------------------------------------------------------
void
TreeBillboardRenderer::Open()
{
    z_assert(!this->IsValid());
    z_assert(!this->inBegin);
    // Close does not empty the list; RemoveGraphicsEntity does. Closing a renderer and opening it
    // again therefore needs that call, or ClearTreeInstances, before Close.
    z_assert(this->treeInstances.IsEmpty());
    z_assert(!this->refMesh.isvalid());
    // The renderer counts as open even when no mesh could be made yet; Begin tries again each
    // frame.
    this->isValid = true;
    this->CreateMesh();
}

/// the mesh needs the render device: made once the display is open
void
TreeBillboardRenderer::CreateMesh()
{
    // An existing mesh makes this return at once, which lets Begin call it every frame.
    if (this->refMesh.isvalid() || !zGfxServer2::HasInstance() || !zGfxServer2::Instance()->IsDisplayOpen())
    {
        return;
    }
    zMesh2* mesh = zGfxServer2::Instance()->NewMesh("TreeBillboardRendererMesh");
    // The name can yield a mesh that exists already. A loaded one is not reconfigured; only the
    // reference gained here is given back.
    if (mesh->IsLoaded())
    {
        mesh->Release();
        z_printf("Vavezi2: the billboard mesh is in use already; far trees are not drawn!\n");
        return;
    }
    mesh->SetVertexUsage(zMesh2::WriteOnly);
    mesh->SetIndexUsage(zMesh2::WriteOnly);
    // UpdateMesh copies the level's vertices in as raw memory, so the mesh must have the same
    // vertex layout as TreeLOD.
    mesh->SetVertexComponents(TreeLOD::BillboardComponents());
    // With 65536 vertices the highest index is 65535, the largest value a 16-bit index can hold.
    mesh->SetNumVertices(MaxVertices);
    mesh->SetNumIndices(MaxIndices);
    mesh->SetNumGroups(1);
    if (!mesh->Load())
    {
        z_printf("Vavezi2: the billboard mesh could not be made; far trees are not drawn!\n");
        mesh->Release();
        return;
    }
    mesh->SetState(zResource::Valid);
    this->refMesh = mesh;
}

void
TreeBillboardRenderer::Close()
{
    z_assert(this->IsValid());
    z_assert(!this->graphicsEntity.isvalid());
    if (this->refMesh.isvalid())
    {
        // The pointer is saved first, since invalidate empties the reference and Release still
        // needs the mesh.
        zMesh2* mesh = this->refMesh.get();
        this->refMesh.invalidate();
        mesh->Release();
    }
    this->shapeNode = 0;
    this->lightRenderContext = 0;
    this->isValid = false;
}

//------------------------------------------------------------------------------
void
TreeBillboardRenderer::AttachGraphicsEntity()
{
    z_assert(this->IsValid());
    this->graphicsEntity = TreeBillboardGraphicsEntity::Create();
    // The level is remembered so that RemoveGraphicsEntity takes the entity out of the level it
    // went into, even when the server has moved on to another one.
    this->level = Graphics::Server::HasInstance() ? Graphics::Server::Instance()->GetLevel() : 0;
    if (this->level.isvalid())
    {
        this->level->AttachEntity(this->graphicsEntity.get());
    }
}

void
TreeBillboardRenderer::RemoveGraphicsEntity()
{
    z_assert(this->IsValid());
    // The list holds plain pointers that do not keep the trees alive, so it is emptied along with
    // the entity.
    this->ClearTreeInstances();
    if (this->level.isvalid() && this->graphicsEntity.isvalid())
    {
        this->level->RemoveEntity(this->graphicsEntity.get());
    }
    this->level = 0;
    this->graphicsEntity = 0;
    this->shapeNode = 0;
}

void
TreeBillboardRenderer::ClearTreeInstances()
{
    z_assert(this->IsValid());
    this->treeInstances.Clear();
}

//------------------------------------------------------------------------------
void
TreeBillboardRenderer::Begin()
{
    z_assert(this->IsValid());
    z_assert(!this->inBegin);
    this->inBegin = true;
    // The light lasts for one frame only: SetLightRenderContext has to be called again between
    // Begin and End, or the billboards get no light link.
    this->lightRenderContext = 0;
    this->treeInstances.Clear();
    this->CreateMesh();
    if (Graphics::Server::HasInstance() && Graphics::Server::Instance()->GetLevel() &&
        Graphics::Server::Instance()->GetLevel()->GetCamera())
    {
        // Without a level or camera the previous viewer position stays in force.
        this->viewerPos = Graphics::Server::Instance()->GetLevel()->GetCamera()->GetTransform().pos_component();
    }
    // a device reset gave the mesh back empty: its group is set up again
    if (this->refMesh.isvalid() && zResource::Empty == this->refMesh->GetState())
    {
        if (0 == this->refMesh->GetNumGroups())
        {
            this->refMesh->SetNumGroups(1);
        }
        // The lost contents need no restoring, because UpdateMesh refills the mesh from the start
        // before each draw.
        this->refMesh->SetState(zResource::Valid);
    }
}

void
TreeBillboardRenderer::AddTreeInstance(TreeInstance* instance)
{
    z_assert(this->inBegin);
    const float d = (instance->GetTransform().pos_component() - this->viewerPos).len();
    // The key grows as the tree comes nearer: 0.01 at distance 100, 0.25 at distance 4. From
    // distance 1 inwards it stays at 1, which also avoids a division by zero.
    const float key = d > 1.0f ? 1.0f / d : 1.0f;
    // Only the pointer is stored, so the tree must live until the list is cleared, at the latest
    // by the next Begin.
    this->treeInstances.Append(Util::KeyValuePair<float, TreeInstance*>(key, instance));
}

void
TreeBillboardRenderer::End()
{
    z_assert(this->inBegin);
    // Cleared before the fill, so InBegin is already false while the mesh is written and attached.
    this->inBegin = false;
    this->UpdateMesh();
    this->Render();
}

void
TreeBillboardRenderer::Sort()
{
    // Ascending keys mean falling distances, so the farthest tree comes first. The stable sort
    // keeps trees with equal keys, such as all those within distance 1, in the order they
    // registered.
    std::stable_sort(this->treeInstances.Begin(), this->treeInstances.End(),
                     [](const Util::KeyValuePair<float, TreeInstance*>& a,
                        const Util::KeyValuePair<float, TreeInstance*>& b) { return a.Key() < b.Key(); });
}

//------------------------------------------------------------------------------
/**
    Back to front into the mesh. What does not fit the mesh's vertex and
    index limits is left out from the far end, so the nearest billboards
    are always drawn.
*/
void
TreeBillboardRenderer::UpdateMesh()
{
    // Reset before any early return, so a frame without billboards does not attach the last
    // frame's shape again.
    this->numFilledVertices = 0;
    this->numFilledIndices = 0;
    this->shapeNode = 0;
    this->Sort();
    const int num = this->treeInstances.Size();
    if (0 == num)
    {
        return;
    }

    // the nearest entries that fit, counted from the near end
    int first = num;
    int needVertices = 0;
    int needIndices = 0;
    // The walk stops at the first tree that does not fit instead of skipping it, so the drawn
    // trees are one unbroken run from first to the end of the list. With 1500 billboards of 64
    // vertices, and indices to spare, 65536 / 64 = 1024 fit and first becomes 476.
    for (int i = num - 1; i >= 0; i--)
    {
        int lodIndex;
        float fade, scale;
        TreeInstance* t = this->treeInstances[i].Value();
        t->GetBillboardState(lodIndex, fade, scale);
        // AddTreeInstance does not check this: a tree that registered must have a billboard level
        // to show.
        z_assert2(-1 != lodIndex, "InvalidIndex != lodIndex");
        TreeLOD* lod = t->GetTree()->GetLODs()[lodIndex].get();
        if ((needVertices + lod->GetNumVertices() > MaxVertices) || (needIndices + lod->GetNumIndices() > MaxIndices))
        {
            break;
        }
        needVertices += lod->GetNumVertices();
        needIndices += lod->GetNumIndices();
        first = i;
    }
    // Not even the nearest billboard fits, so nothing is drawn.
    if (first == num)
    {
        return;
    }

    zMesh2* mesh = this->refMesh.get_unsafe();
    // Only the part needed is locked. Without a mesh the loop below still runs, so the filled
    // counts come out the same with no display.
    uint32_t* dstVertices = mesh ? (uint32_t*)mesh->LockVertexRange(zMesh2::Discard, 0, needVertices) : 0;
    uint16_t* dstIndices = mesh ? mesh->LockIndices(zMesh2::Discard) : 0;
    bbox3 box;
    box.BeginExtend();
    int dstVertexIndex = 0;
    int dstIndexCount = 0;
    for (int i = first; i < num; i++)
    {
        int lodIndex;
        float fade, scale;
        TreeInstance* t = this->treeInstances[i].Value();
        t->GetBillboardState(lodIndex, fade, scale);
        TreeLOD* lod = t->GetTree()->GetLODs()[lodIndex].get();
        // The level's vertex array belongs to the tree kind and is shared by all its placed trees.
        // It is rewritten for this one and must be copied out before the next turn overwrites it.
        lod->UpdateBillboardVertices(t->GetTransform(), fade, scale);
        const int nv = lod->GetNumVertices();
        const int ni = lod->GetNumIndices();
        if (dstVertices)
        {
            // VertexWidth counts 32-bit words per vertex, hence the uint32_t pointers and the
            // factor in the size.
            memcpy(dstVertices + (size_t)dstVertexIndex * TreeLOD::VertexWidth, lod->GetVertices(),
                   sizeof(uint32_t) * TreeLOD::VertexWidth * (size_t)nv);
            const uint16_t* src = lod->GetIndices();
            for (int k = 0; k < ni; k++)
            {
                // Indices count from the billboard's own first vertex and are shifted to where its
                // vertices landed: index 2 of a billboard copied to vertex 64 becomes 66.
                dstIndices[dstIndexCount + k] = (uint16_t)(src[k] + dstVertexIndex);
            }
        }
        const vector3 p = t->GetTransform().pos_component();
        const vector3 r(TreeRadius * scale, TreeRadius * scale, TreeRadius * scale);
        // The box takes a cube around each position instead of the real vertices; at scale 2 it
        // reaches 32 units each way.
        box.Extend(p - r);
        box.Extend(p + r);
        dstVertexIndex += nv;
        dstIndexCount += ni;
    }
    z_assert(dstVertexIndex <= MaxVertices && dstIndexCount <= MaxIndices);
    this->numFilledVertices = dstVertexIndex;
    this->numFilledIndices = dstIndexCount;
    if (!mesh)
    {
        return;
    }
    mesh->UnlockVertices();
    mesh->UnlockIndices();

    // the farthest drawn tree's billboard shape draws all of them
    TreeInstance* farthest = this->treeInstances[first].Value();
    const Util::Array<Ptr<TreeLOD>>& lods = farthest->GetTree()->GetLODs();
    TreeLOD* last = lods[lods.Size() - 1].get();
    // The last level can be a mesh level when the billboard was dropped at setup. The shape is
    // then null, and nothing is attached this frame.
    this->shapeNode = last->IsBillboard() ? last->GetBillboardShapeNode() : 0;
    zMeshGroup& group = mesh->Group(0);
    group.SetFirstVertex(0);
    group.SetNumVertices(dstVertexIndex);
    group.SetFirstIndex(0);
    group.SetNumIndices(dstIndexCount);
    group.SetBoundingBox(box);
    if (!this->shapeNode)
    {
        return;
    }
    this->shapeNode->SetGroupIndex(0);
    // The shape's own mesh is replaced by the shared one, whose group 0 covers the billboards of
    // all drawn trees.
    this->shapeNode->SetMeshObject(mesh);
    // The context is reused every frame; without this the light links of earlier frames would pile
    // up.
    this->renderContext.ClearLinks();
    this->renderContext.SetRootNode(this->shapeNode);
    this->renderContext.SetFrameId(zGfxServer2::HasInstance() ? zGfxServer2::Instance()->GetFrameId() : 0);
    this->renderContext.SetGlobalBox(box);
    if (this->lightRenderContext)
    {
        this->renderContext.AddLink(this->lightRenderContext);
    }
    this->renderContext.SetFlag(zRenderContext::DoOcclusionQuery, false);
}

void
TreeBillboardRenderer::Render()
{
    if (this->shapeNode && this->numFilledIndices > 0 && zSceneServer::HasInstance())
    {
        // The context is handed over by address, which is why it is a member and not a local of
        // this call.
        zSceneServer::Instance()->Attach(&this->renderContext);
    }
}
} // namespace Vavezi2
