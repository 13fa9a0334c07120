#pragma once
//------------------------------------------------------------------------------
/**
    @class zParticleSkinShapeNode2

    A particle effect riding on a skinned character (kernel class
    "zparticleskinshapenode2"): particles leave from the vertices of the
    node's skin mesh as the character's skeleton poses them this frame.
    LoadResources builds the emitter mesh "<skin mesh>_pssn2" (positions
    and packed normals, the skin mesh's groups and indices), shared by
    every skin particle node on that skin mesh; RenderTransform poses the
    skeleton through the skin animator, re-skins the emitter mesh (one
    joint per vertex, no weights) and runs the context's emitter as the
    static particle node does.

    A skin mesh laid out otherwise than position, packed normal, packed
    weights, joint indices (6 slots) gets no emitter mesh, and a node
    without a skeleton this frame does not emit: both only draw what
    already flies.
*/
#include "engine/character/zcharacter3skinshapenode.h"
#include "engine/scene/zparticlenodecore.h"
#include "engine/scene/zparticleshapenode2.h"

class zParticleSkinShapeNode2 : public zCharacter3SkinShapeNode
{
public:
    zParticleSkinShapeNode2();
    /// the character skin shape node's commands, then every setting and
    /// curve but the emitter velocity influence
    bool SaveCmds(zPersistServer* ps) override;
    /// the shape's resources, then the emitter mesh (built again when
    /// resources were invalidated while it was held)
    bool LoadResources() override;
    /// textures and the emitter mesh; the skin mesh stays loaded
    void UnloadResources() override;
    void RenderContextCreated(zRenderContext* renderContext) override;
    void RenderContextDestroyed(zRenderContext* renderContext) override;
    /// poses the skeleton, re-skins the emitter mesh, runs the emitter
    bool RenderTransform(zSceneServer* sceneServer, zRenderContext* renderContext,
                         const matrix44& parentMatrix) override;
    bool ApplyGeometry(zSceneServer* sceneServer) override;
    bool RenderGeometry(zSceneServer* sceneServer, zRenderContext* renderContext) override;
    bool RenderShader(zSceneServer* sceneServer, zShader2* shader, zRenderContext* renderContext) override;
    int GetMeshUsage() const override { return zMesh2::ReadOnly; }

    /// the skin mesh's group posed by the skeleton into the emitter mesh;
    /// false (nothing written) without skeleton or matching meshes
    bool SkinEmitterMesh();
    /// the emitter mesh, or null
    zMesh2* GetEmitterMesh() const { return this->refEmitterMesh.get_unsafe(); }

    zParticleNodeCore& GetParticleCore() { return this->particles; }
    const zParticleNodeCore& GetParticleCore() const { return this->particles; }
    zParticle2Emitter* GetEmitter(zRenderContext* renderContext) const
    {
        return this->particles.GetEmitter(renderContext);
    }
    void SetCurve(int curveType, const zEnvelopeCurve& curve) { this->particles.SetCurve(curveType, curve); }
    void SetRGBCurve(const zVector3EnvelopeCurve& curve) { this->particles.SetRGBCurve(curve); }

protected:
    ~zParticleSkinShapeNode2() override;

private:
    /// builds or finds the emitter mesh of the skin mesh
    void LoadEmitterMesh();
    void ReleaseEmitterMesh();
    /// the emitter mesh when it is valid, else null
    zMesh2* ValidEmitterMesh() const;
    /// runs the skin animator, which hands over this context's skeleton
    void Animate(zRenderContext* renderContext);

    zRef<zMesh2> refEmitterMesh;
    zParticleNodeCore particles;
    zParticleShapeMesh emitterMeshView;
};
