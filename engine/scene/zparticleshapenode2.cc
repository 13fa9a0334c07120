//------------------------------------------------------------------------------
//  zparticleshapenode2.cc
//------------------------------------------------------------------------------
#include "engine/scene/zparticleshapenode2.h"
#include "engine/gfx2/zshader2.h"
#include "engine/gfx2/zvertexcomponents.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/scene/zparticlenode_cmds.h"
#include "engine/scene/zrendercontext.h"
#include "engine/scene/zsceneserver.h"

// Emits particles from the surface of a shape node's mesh. When a render context is created, the
// node loads its resources if needed and makes an emitter for that context. Each RenderTransform
// then points the mesh adapter at the current mesh and runs the emitter; RenderShader and
// RenderGeometry later draw what that run wrote, so they depend on it having come first. One
// adapter serves all contexts of the node, which is why its mesh is set again before each run.
zImplementClass("zparticleshapenode2", zParticleShapeNode2, "zshapenode",
                [](zClass* cl) { zParticleNodeCmds<zParticleShapeNode2>::Add(cl, true); })

//------------------------------------------------------------------------------
/**
    Reads the processor-side copy of a read-only mesh. Emission needs the
    packed normal right after the position; a mesh laid out otherwise (an
    unpacked normal, none at all) is refused once with a message.
*/
bool
zParticleShapeMesh::Lock(int groupIndex, const float*& vertices, int& vertexWidth, const uint16_t*& indices,
                         int& firstIndex, int& numIndices)
{
    typedef zVertexComponents V;
    zMesh2* m = this->mesh;
    // Each refusal in this method returns with the output arguments untouched and no lock of this
    // call left behind.
    if (!m || zResource::Valid != m->GetState() || groupIndex < 0 || groupIndex >= m->GetNumGroups() ||
        m->GetNumVertices() <= 0 || m->GetNumIndices() <= 0)
    {
        return false;
    }
    // Masking with all three bits tests two things at once: position and packed normal must be
    // present, and the unpacked normal must be absent. Other components are masked out and do not
    // matter.
    if ((m->GetVertexComponents() & (V::Coord | V::Normal | V::NormalUB4N)) != (V::Coord | V::NormalUB4N))
    {
        if (m != this->refused)
        {
            z_printf("zParticleShapeNode2: mesh '%s' has no packed normal after its position, nothing to emit from\n",
                     Core::QuotedText(m->GetFilename().Get()).Get());
            this->refused = m;
        }
        return false;
    }
    const zMeshGroup& g = m->Group(groupIndex);
    // The end of the range is exclusive: a group starting at index 30 with 12 indices needs a mesh
    // of at least 42.
    if (g.GetFirstIndex() < 0 || g.GetNumIndices() <= 0 || g.GetFirstIndex() + g.GetNumIndices() > m->GetNumIndices())
    {
        return false;
    }
    float* v = m->LockVertices(0);
    if (!v)
    {
        return false;
    }
    uint16_t* i = m->LockIndices(0);
    if (!i)
    {
        // The vertices are already locked here, but the locked member is not set yet, so Unlock
        // would not release them; it has to happen on the spot.
        m->UnlockVertices();
        return false;
    }
    vertices = v;
    vertexWidth = m->GetVertexWidth();
    indices = i;
    firstIndex = g.GetFirstIndex();
    numIndices = g.GetNumIndices();
    // Kept apart from the mesh member so that Unlock releases the mesh that was really locked,
    // even if SetMesh has changed the other one meanwhile.
    this->locked = m;
    return true;
}

//------------------------------------------------------------------------------
void
zParticleShapeMesh::Unlock()
{
    // Does nothing after a refused Lock or on a second call, as the pointer is cleared once the
    // locks are released.
    if (this->locked)
    {
        this->locked->UnlockIndices();
        this->locked->UnlockVertices();
        this->locked = 0;
    }
}

//------------------------------------------------------------------------------
zParticleShapeNode2::zParticleShapeNode2()
{
}

//------------------------------------------------------------------------------
zParticleShapeNode2::~zParticleShapeNode2()
{
}

//------------------------------------------------------------------------------
bool
zParticleShapeNode2::SaveCmds(zPersistServer* ps)
{
    // The base class writes first; if it fails, no particle settings are written.
    if (!zShapeNode::SaveCmds(ps))
    {
        return false;
    }
    this->particles.SaveCmds(ps, this, true);
    return true;
}

//------------------------------------------------------------------------------
void
zParticleShapeNode2::RenderContextCreated(zRenderContext* renderContext)
{
    zShapeNode::RenderContextCreated(renderContext);
    // Covers a hierarchy whose resources were not loaded beforehand. Later contexts skip this
    // while the flag stays set.
    if (!this->resourcesValid)
    {
        this->LoadResources();
    }
    this->particles.CreateEmitter(renderContext);
}

//------------------------------------------------------------------------------
void
zParticleShapeNode2::RenderContextDestroyed(zRenderContext* renderContext)
{
    zShapeNode::RenderContextDestroyed(renderContext);
    this->particles.DestroyEmitter(renderContext);
}

//------------------------------------------------------------------------------
bool
zParticleShapeNode2::RenderTransform(zSceneServer* sceneServer, zRenderContext* renderContext,
                                     const matrix44& parentMatrix)
{
    z_assert(sceneServer);
    z_assert(renderContext);
    // Comes before the transform is read, so a change made by an animator counts in the same
    // frame. It also runs while the effect is invisible.
    this->InvokeAnimators(zAnimator::Transform, renderContext);
    if (!this->particles.invisible)
    {
        zMesh2* mesh = this->ValidMesh();
        this->emitterMesh.SetMesh(mesh);
        // The node's own transform applies first, then the parent's. Without a valid mesh the
        // emitter still runs, but with a null source.
        this->particles.RunEmitter(renderContext, this->transform.getmatrix() * parentMatrix, parentMatrix,
                                   mesh ? &this->emitterMesh : 0, this->groupIndex);
    }
    sceneServer->SetModelTransform(matrix44());
    return true;
}

//------------------------------------------------------------------------------
bool
zParticleShapeNode2::ApplyGeometry(zSceneServer*)
{
    return true;
}

//------------------------------------------------------------------------------
bool
zParticleShapeNode2::RenderGeometry(zSceneServer*, zRenderContext* renderContext)
{
    this->particles.RenderEmitter(renderContext);
    return true;
}

//------------------------------------------------------------------------------
bool
zParticleShapeNode2::RenderShader(zSceneServer* sceneServer, zShader2* shader, zRenderContext* renderContext)
{
    z_assert(sceneServer);
    // The particle values are applied before the material renders its shader. The call below names
    // zMaterialNode directly, so any override in zShapeNode would be passed over.
    this->particles.ApplyShader(shader, renderContext);
    return zMaterialNode::RenderShader(sceneServer, shader, renderContext);
}
