//------------------------------------------------------------------------------
//  zparticleskinshapenode2.cc
//------------------------------------------------------------------------------
#include "engine/character/zparticleskinshapenode2.h"
#include <cstring>
#include "engine/character/zcharskeleton.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/gfx2/zshader2.h"
#include "engine/gfx2/zvertexcomponents.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/scene/zparticlenode_cmds.h"
#include "engine/scene/zrendercontext.h"
#include "engine/scene/zsceneserver.h"

// Emits particles from the surface of an animated character. Loading resources makes or finds a
// second, simpler mesh with the skin mesh's groups and indices. Each frame RenderTransform runs
// the skin animator to get a skeleton, writes the posed vertices of the node's group into that
// mesh and hands it to the particle emitter; RenderShader and RenderGeometry then draw the
// particles, not the skin. The skeleton pointer is valid only within RenderTransform, while the
// emitter mesh is held by reference and shared by name between nodes.
zImplementClass("zparticleskinshapenode2", zParticleSkinShapeNode2, "zcharacter3skinshapenode",
                [](zClass* cl) { zParticleNodeCmds<zParticleSkinShapeNode2>::Add(cl, false); })

namespace
{
typedef zVertexComponents V;
/// what the emitter mesh holds: position and packed normal
const int EmitterComponents = V::Coord | V::NormalUB4N;

/// position, packed normal, then the joint indices in slot 5
bool
SkinLayoutFits(const zMesh2* skin)
{
    int mask = skin->GetVertexComponents();
    // The mask must hold the packed normal and not the float one. Subtracting one from the joint
    // index bit keeps the components below it, whose width is the slot where the indices start: 3
    // for position, 1 for the normal and 1 more make 5, and the indices fill the sixth slot.
    return (mask & (V::Coord | V::Normal | V::NormalUB4N)) == (V::Coord | V::NormalUB4N) &&
           (mask & V::JIndicesUB4) && 6 == skin->GetVertexWidth() &&
           5 == V::GetVertexWidthFromMask((uint32_t)mask & (V::JIndicesUB4 - 1));
}
} // namespace

//------------------------------------------------------------------------------
zParticleSkinShapeNode2::zParticleSkinShapeNode2()
{
}

//------------------------------------------------------------------------------
zParticleSkinShapeNode2::~zParticleSkinShapeNode2()
{
    this->ReleaseEmitterMesh();
}

//------------------------------------------------------------------------------
bool
zParticleSkinShapeNode2::SaveCmds(zPersistServer* ps)
{
    if (!zCharacter3SkinShapeNode::SaveCmds(ps))
    {
        return false;
    }
    // The same false is passed when the commands are registered above, so the saved commands and
    // the known ones stay in step.
    this->particles.SaveCmds(ps, this, false);
    return true;
}

//------------------------------------------------------------------------------
void
zParticleSkinShapeNode2::ReleaseEmitterMesh()
{
    // Invalidating the reference after the release makes a second call do nothing, so the
    // destructor may follow UnloadResources.
    if (this->refEmitterMesh.isvalid())
    {
        this->refEmitterMesh->Release();
        this->refEmitterMesh.invalidate();
    }
}

//------------------------------------------------------------------------------
zMesh2*
zParticleSkinShapeNode2::ValidEmitterMesh() const
{
    zMesh2* m = this->refEmitterMesh.get_unsafe();
    // A mesh can be held and yet not be usable, so callers that read or write vertices go through
    // this state test and not through the bare reference.
    return (m && zResource::Valid == m->GetState()) ? m : 0;
}

//------------------------------------------------------------------------------
bool
zParticleSkinShapeNode2::LoadResources()
{
    if (!zCharacter3SkinShapeNode::LoadResources())
    {
        return false;
    }
    // resources invalidated while the emitter mesh is held: build it anew
    this->ReleaseEmitterMesh();
    // A failure here is not passed on: the node counts as loaded and simply has no mesh to emit
    // from.
    this->LoadEmitterMesh();
    return true;
}

//------------------------------------------------------------------------------
/**
    The emitter mesh copies the skin mesh's groups and indices once; its
    positions are written every frame. One already loaded (by another node
    on the same skin mesh) is used as it is.
*/
void
zParticleSkinShapeNode2::LoadEmitterMesh()
{
    zMesh2* skin = this->ValidMesh();
    if (!skin)
    {
        return;
    }
    if (!SkinLayoutFits(skin))
    {
        z_printf("zParticleSkinShapeNode2 '%s': skin mesh '%s' is not position, packed normal, weights, joint "
                 "indices; nothing to emit from\n",
                 Core::QuotedText(this->GetFullName().Get()).Get(), Core::QuotedText(skin->GetFilename().Get()).Get());
        return;
    }
    // The name is the key for sharing. Nodes on the same skin file build the same string, such as
    // "body" plus "_pssn2", and so get the same mesh; a skin mesh without a file uses its resource
    // name.
    zString name(skin->GetFilename().IsEmpty() ? skin->GetName() : skin->GetFilename().Get());
    name.Append("_pssn2");
    zMesh2* mesh = zGfxServer2::Instance()->NewMesh(name);
    z_assert(mesh);
    // Only the first node to ask finds the mesh unloaded and fills it. For later ones the whole
    // block is skipped and just the reference is kept.
    if (zResource::Unloaded == mesh->GetState())
    {
        mesh->SetVertexUsage(zMesh2::ReadOnly);
        mesh->SetIndexUsage(zMesh2::ReadOnly);
        mesh->SetVertexComponents(EmitterComponents);
        mesh->SetNumVertices(skin->GetNumVertices());
        mesh->SetNumIndices(skin->GetNumIndices());
        if (mesh->GetNumGroups() != skin->GetNumGroups())
        {
            mesh->SetNumGroups(skin->GetNumGroups());
        }
        for (int i = 0; i < skin->GetNumGroups(); i++)
        {
            // Copying the groups whole keeps the vertex and index ranges equal in both meshes, so
            // one group index serves both and the copied indices need no offset.
            mesh->Group(i) = skin->Group(i);
        }
        uint16_t* src = 0;
        uint16_t* dst = 0;
        // The skin mesh is locked only if Load succeeded, so neither way into this branch leaves a
        // lock open.
        if (!mesh->Load() || !(src = skin->LockIndices(0)))
        {
            z_printf("zParticleSkinShapeNode2 '%s': could not build the emitter mesh '%s'\n",
                     Core::QuotedText(this->GetFullName().Get()).Get(), Core::QuotedText(name.Get()).Get());
            // The reference from NewMesh has not been stored yet, so it must be given back here or
            // nobody would release it.
            mesh->Release();
            return;
        }
        dst = mesh->LockIndices(0);
        // Indices are 16 bits wide, so 300 of them take 600 bytes.
        memcpy(dst, src, (size_t)skin->GetNumIndices() * sizeof(uint16_t));
        mesh->UnlockIndices();
        skin->UnlockIndices();
        // ValidEmitterMesh accepts the mesh only in this state. The positions are still unwritten,
        // but SkinEmitterMesh fills a group before its emitter runs.
        mesh->SetState(zResource::Valid);
    }
    this->refEmitterMesh = mesh;
}

//------------------------------------------------------------------------------
void
zParticleSkinShapeNode2::UnloadResources()
{
    // the shader node's part only: the skin mesh stays loaded
    zAbstractShaderNode::UnloadResources();
    // Only this node's hold on the mesh ends; another node that shares it keeps its own.
    this->ReleaseEmitterMesh();
}

//------------------------------------------------------------------------------
void
zParticleSkinShapeNode2::RenderContextCreated(zRenderContext* renderContext)
{
    zCharacter3SkinShapeNode::RenderContextCreated(renderContext);
    // Resources are loaded before the emitter is created, so a context made before the first load
    // does not start without them.
    if (!this->resourcesValid)
    {
        this->LoadResources();
    }
    this->particles.CreateEmitter(renderContext);
}

//------------------------------------------------------------------------------
void
zParticleSkinShapeNode2::RenderContextDestroyed(zRenderContext* renderContext)
{
    zCharacter3SkinShapeNode::RenderContextDestroyed(renderContext);
    this->particles.DestroyEmitter(renderContext);
}

//------------------------------------------------------------------------------
void
zParticleSkinShapeNode2::Animate(zRenderContext* renderContext)
{
    // Cleared first, so if the animator hands over no skeleton, the one of another render context
    // cannot be used by mistake.
    this->charSkeleton = 0;
    zSkinAnimator::AnimateThrough(this->skinAnimatorPath, this, renderContext);
}

//------------------------------------------------------------------------------
bool
zParticleSkinShapeNode2::SkinEmitterMesh()
{
    const zCharSkeleton* skeleton = this->charSkeleton;
    zMesh2* src = this->ValidMesh();
    zMesh2* dst = this->ValidEmitterMesh();
    int g = this->groupIndex;
    // The widths are tested again because the loop below steps by fixed strides, 6 floats in the
    // source and 4 in the target. Any other layout would make it read or write the wrong slots.
    if (!skeleton || !src || !dst || 6 != src->GetVertexWidth() || 4 != dst->GetVertexWidth() || g < 0 ||
        g >= src->GetNumGroups() || g >= dst->GetNumGroups())
    {
        return false;
    }
    const zMeshGroup& srcGroup = src->Group(g);
    const zMeshGroup& dstGroup = dst->Group(g);
    int num = srcGroup.GetNumVertices();
    // Both ranges must lie inside their meshes: a group starting at vertex 100 with 50 vertices
    // needs a mesh of at least 150.
    if (num != dstGroup.GetNumVertices() || srcGroup.GetFirstVertex() < 0 ||
        srcGroup.GetFirstVertex() + num > src->GetNumVertices() || dstGroup.GetFirstVertex() < 0 ||
        dstGroup.GetFirstVertex() + num > dst->GetNumVertices())
    {
        return false;
    }
    const float* s = src->LockVertices(0);
    float* d = dst->LockVertices(0);
    if (!s || !d)
    {
        // One lock may have succeeded without the other, so each is undone only if it was
        // obtained.
        if (d)
            dst->UnlockVertices();
        if (s)
            src->UnlockVertices();
        return false;
    }
    // The locks return the start of the whole mesh, so both pointers move to the group: first
    // vertex 10 means 60 floats into the source and 40 into the target.
    s += (size_t)srcGroup.GetFirstVertex() * 6;
    d += (size_t)dstGroup.GetFirstVertex() * 4;
    int numJoints = skeleton->GetNumJoints();
    for (int i = 0; i < num; i++, s += 6, d += 4)
    {
        // every vertex follows its first joint rigidly
        unsigned char joints[4];
        // Slot 5 holds four byte indices in the space of one float. Copying the bytes reads them
        // without treating them as a number.
        memcpy(joints, &s[5], 4);
        vector3 p(s[0], s[1], s[2]);
        // The index is unsigned, so only the upper end needs a test. A vertex whose joint is
        // outside the skeleton stays at its bind position.
        if (joints[0] < numJoints)
        {
            p = skeleton->GetJointAt(joints[0]).GetSkinMatrix() * p;
        }
        d[0] = p.x;
        d[1] = p.y;
        d[2] = p.z;
        // The packed normal is passed through as it is; only the position follows the joint.
        d[3] = s[3];
    }
    dst->UnlockVertices();
    src->UnlockVertices();
    return true;
}

//------------------------------------------------------------------------------
bool
zParticleSkinShapeNode2::RenderTransform(zSceneServer* sceneServer, zRenderContext* renderContext,
                                         const matrix44& parentMatrix)
{
    z_assert(sceneServer);
    z_assert(renderContext);
    // The animator also runs for an invisible effect; only the skinning and the emitter are
    // skipped then.
    this->Animate(renderContext);
    if (!this->particles.invisible)
    {
        zMesh2* emitterMesh = this->refEmitterMesh.get_unsafe();
        // An Empty mesh has lost its contents. Unloading first drops the stale reference, and
        // loading then makes or finds the mesh again before this frame's skinning needs it.
        if (emitterMesh && zResource::Empty == emitterMesh->GetState())
        {
            this->UnloadResources();
            this->LoadResources();
        }
        bool skinned = this->SkinEmitterMesh();
        // The view is cleared when skinning failed, so it never keeps last frame's mesh. The
        // emitter gets null as well and adds no particles, but it still runs for those in flight.
        this->emitterMeshView.SetMesh(skinned ? this->ValidEmitterMesh() : 0);
        // The left matrix applies first: the node's own transform, then its parent's. The parent
        // matrix is also passed separately.
        this->particles.RunEmitter(renderContext, this->transform.getmatrix() * parentMatrix, parentMatrix,
                                   skinned ? &this->emitterMeshView : 0, this->groupIndex);
    }
    // the character lives only as long as its render context
    this->charSkeleton = 0;
    // The node's placement went to the emitter above, so the model transform is set to the
    // identity and does not apply it a second time.
    sceneServer->SetModelTransform(matrix44());
    return true;
}

//------------------------------------------------------------------------------
bool
zParticleSkinShapeNode2::ApplyGeometry(zSceneServer*)
{
    // There is no mesh to set at this point: drawing is left to the emitter of each context, and
    // the base class, which would deal with the skin mesh, is not called.
    return true;
}

//------------------------------------------------------------------------------
bool
zParticleSkinShapeNode2::RenderGeometry(zSceneServer*, zRenderContext* renderContext)
{
    this->particles.RenderEmitter(renderContext);
    return true;
}

//------------------------------------------------------------------------------
bool
zParticleSkinShapeNode2::RenderShader(zSceneServer* sceneServer, zShader2* shader, zRenderContext* renderContext)
{
    z_assert(sceneServer);
    // Particle parameters go in before the base call, so where both set the same parameter the
    // material or the character set's texture has the last word.
    this->particles.ApplyShader(shader, renderContext);
    return zCharacter3SkinShapeNode::RenderShader(sceneServer, shader, renderContext);
}
