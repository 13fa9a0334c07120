//------------------------------------------------------------------------------
//  zshapenode.cc
//------------------------------------------------------------------------------
#include "engine/scene/zshapenode.h"
#include <cstdio>
#include "engine/gfx2/zgfxserver2.h"
#include "engine/gfx2/zinstancebuffer.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/scene/zrendercontext.h"

// Keeps one counted reference to a mesh, which comes either from the graphics server by name or
// from SetMeshObject, and draws one group of it. LoadMesh fills the reference, UnloadMesh gives it
// back, and setting a new name drops the old mesh at once. Drawing takes two steps: ApplyGeometry
// sets mesh and ranges, then RenderGeometry issues the draw call that relies on them. Both ask
// ValidMesh first and report success even when there is nothing to draw.
void zshapenode_cmds(zClass* cl);
zImplementClass("zshapenode", zShapeNode, "zmaterialnode", zshapenode_cmds)

//------------------------------------------------------------------------------
zShapeNode::zShapeNode() :
    hasScissorRect(false),
    meshUsage(zMesh2::WriteOnce),
    scissorRect(vector2(0.0f, 0.0f), vector2(1.0f, 1.0f)),
    groupIndex(0)
{
}

//------------------------------------------------------------------------------
zShapeNode::~zShapeNode()
{
    this->UnloadMesh();
}

//------------------------------------------------------------------------------
void
zShapeNode::SetMesh(const char* name)
{
    // Null is not accepted here; an empty string means no mesh, for which LoadMesh does nothing.
    z_assert(name);
    this->UnloadMesh();
    this->meshName = name;
}

//------------------------------------------------------------------------------
void
zShapeNode::SetMeshResourceLoader(const char* path)
{
    this->meshResourceLoader.set(path);
}

//------------------------------------------------------------------------------
const char*
zShapeNode::GetMeshResourceLoader()
{
    return this->meshResourceLoader.isvalid() ? this->meshResourceLoader.getname() : 0;
}

//------------------------------------------------------------------------------
void
zShapeNode::SetNeedsVertexShader(bool b)
{
    if (b)
    {
        // Only the flag changes: a mesh already held stays as loaded, and the new usage counts at
        // the next LoadMesh, where it also alters the resource name.
        this->meshUsage |= zMesh2::NeedsVertexShader;
    }
    else
    {
        // Clears this bit alone; the other usage flags remain.
        this->meshUsage &= ~zMesh2::NeedsVertexShader;
    }
}

//------------------------------------------------------------------------------
void
zShapeNode::SetScissorRect(const rectangle& r)
{
    this->scissorRect = r;
    this->hasScissorRect = true;
}

//------------------------------------------------------------------------------
bool
zShapeNode::HasGeometry() const
{
    return true;
}

//------------------------------------------------------------------------------
bool
zShapeNode::LoadMesh()
{
    // Having no name counts as success, and so does a mesh already held, including one from
    // SetMeshObject, which is therefore not replaced by the named file.
    if (this->mesh.isvalid() || this->meshName.IsEmpty())
    {
        return true;
    }
    // whole: a name cut short could name another mesh's resource
    zString rsrcName;
    // GetMeshUsage is virtual, so a subclass's usage enters the name too: mesh "tree" with usage 5
    // becomes "tree_5".
    rsrcName.Format("%s_%d", this->meshName.Get(), this->GetMeshUsage());
    zMesh2* m = zGfxServer2::Instance()->NewMesh(rsrcName);
    if (0 == m)
    {
        z_printf("zShapeNode: no mesh resource for '%s'\n", Core::QuotedText(rsrcName.Get()).Get());
        return false;
    }
    // A mesh found loaded under this name is used as it is; filename, usages and loader are set
    // before Load, and only for a mesh not yet loaded.
    if (!m->IsLoaded())
    {
        m->SetFilename(this->meshName);
        m->SetVertexUsage(this->GetMeshUsage());
        m->SetIndexUsage(this->GetMeshUsage());
        if (this->meshResourceLoader.isvalid())
        {
            m->SetResourceLoader(this->meshResourceLoader.getname());
        }
        if (!m->Load())
        {
            z_printf("zMeshNode: Error loading mesh '%s'\n", Core::QuotedText(this->meshName.Get()).Get());
            // The reference from NewMesh has not been stored in the node yet, so UnloadMesh could
            // not give it back later.
            m->Release();
            return false;
        }
    }
    this->mesh.set(m);
    // An index outside the mesh leaves the local box unchanged; with 3 groups, 0 to 2 are
    // accepted.
    if (this->groupIndex >= 0 && this->groupIndex < m->GetNumGroups())
    {
        this->SetLocalBox(m->Group(this->groupIndex).GetBoundingBox());
    }
    return true;
}

//------------------------------------------------------------------------------
void
zShapeNode::UnloadMesh()
{
    if (this->mesh.isvalid())
    {
        this->mesh.get_unsafe()->Release();
        this->mesh.invalidate();
    }
}

//------------------------------------------------------------------------------
void
zShapeNode::SetMeshObject(zMesh2* m)
{
    this->UnloadMesh();
    if (m)
    {
        // UnloadMesh releases whatever is held, so a mesh handed in from outside needs a reference
        // of the node's own.
        m->AddRef();
        this->mesh.set(m);
        if (this->groupIndex >= 0 && this->groupIndex < m->GetNumGroups())
        {
            this->SetLocalBox(m->Group(this->groupIndex).GetBoundingBox());
        }
    }
}

//------------------------------------------------------------------------------
zMesh2*
zShapeNode::GetMeshObject()
{
    // A failed load leaves the reference empty, so the next call tries again.
    if (!this->mesh.isvalid())
    {
        this->LoadMesh();
    }
    return this->mesh.get_unsafe();
}

//------------------------------------------------------------------------------
bool
zShapeNode::LoadResources()
{
    if (!zMaterialNode::LoadResources())
    {
        return false;
    }
    this->LoadMesh();
    return true;
}

//------------------------------------------------------------------------------
void
zShapeNode::UnloadResources()
{
    zMaterialNode::UnloadResources();
    this->UnloadMesh();
}

//------------------------------------------------------------------------------
zMesh2*
zShapeNode::ValidMesh() const
{
    zMesh2* m = this->mesh.get_unsafe();
    // SetGroupIndex stores its value unchecked, so the range is tested here before the group is
    // used for drawing.
    if (m && zResource::Valid == m->GetState() && this->groupIndex >= 0 && this->groupIndex < m->GetNumGroups())
    {
        return m;
    }
    return 0;
}

//------------------------------------------------------------------------------
bool
zShapeNode::ApplyGeometry(zSceneServer*)
{
    zMesh2* m = this->ValidMesh();
    if (m)
    {
        zGfxServer2* gfx = zGfxServer2::Instance();
        const zMeshGroup& g = m->Group(this->groupIndex);
        gfx->SetMesh(m, m);
        gfx->SetVertexRange(g.GetFirstVertex(), g.GetNumVertices());
        gfx->SetIndexRange(g.GetFirstIndex(), g.GetNumIndices());
    }
    return true;
}

//------------------------------------------------------------------------------
bool
zShapeNode::RenderGeometry(zSceneServer*, zRenderContext* renderContext)
{
    z_assert(renderContext);
    if (!this->ValidMesh())
    {
        return true;
    }
    zGfxServer2* gfx = zGfxServer2::Instance();
    zInstanceBuffer* instances = renderContext->GetInstanceBuffer();
    // Without an instance buffer the group is drawn once; with one it is drawn instanced, and an
    // empty buffer draws nothing.
    if (!instances)
    {
        gfx->DrawIndexedNS(zGfxServer2::TriangleList);
    }
    else if (instances->GetCurNumInstances() > 0)
    {
        gfx->DrawIndexedInstanced(zGfxServer2::TriangleList, instances);
    }
    return true;
}

//------------------------------------------------------------------------------
bool
zShapeNode::CanDrawBatched(zRenderContext* renderContext) const
{
    return !this->hasScissorRect && 0 == this->GetNumAnimators() && this->ValidMesh() &&
           0 == renderContext->GetInstanceBuffer();
}

//------------------------------------------------------------------------------
void
zShapeNode::RenderDebug(zSceneServer*, zRenderContext*, const matrix44&)
{
}

//------------------------------------------------------------------------------
bool
zShapeNode::ApplyScissorRect()
{
    zGfxServer2::Instance()->SetScissorRect(this->scissorRect);
    return true;
}
