#pragma once
//------------------------------------------------------------------------------
/**
    @class zParticleShapeNode2

    A particle effect in a scene hierarchy (kernel class
    "zparticleshapenode2"): its mesh, loaded read-only, is the emitter
    mesh whose vertex positions and packed normals say where particles
    start and where they go. The node keeps one emitter per render
    context; RenderTransform updates and simulates it and writes its
    vertices (already in world space, so the group's model transform
    becomes the identity), RenderGeometry draws them with the material's
    shader, which also receives the parent's matrix as `Swing` and the
    billboard switch as `Switch0`.
*/
#include "engine/scene/zparticlenodecore.h"
#include "engine/scene/zshapenode.h"

/// an emitter's view of a shape node's mesh
class zParticleShapeMesh : public zParticleEmitterMesh
{
public:
    zParticleShapeMesh() : mesh(0), locked(0), refused(0) {}
    /// the shape node's mesh, read-only and valid, or null
    void SetMesh(zMesh2* m) { this->mesh = m; }
    /// the group's vertices and indices from the mesh's processor-side copy
    bool Lock(int groupIndex, const float*& vertices, int& vertexWidth, const uint16_t*& indices, int& firstIndex,
              int& numIndices) override;
    void Unlock() override;

private:
    zMesh2* mesh;
    zMesh2* locked;
    /// the mesh last refused for its layout (reported once)
    const zMesh2* refused;
};

//------------------------------------------------------------------------------
class zParticleShapeNode2 : public zShapeNode
{
public:
    zParticleShapeNode2();
    /// the shape node's commands, then every setting and curve
    bool SaveCmds(zPersistServer* ps) override;
    /// creates the context's emitter (loading resources first when needed)
    void RenderContextCreated(zRenderContext* renderContext) override;
    void RenderContextDestroyed(zRenderContext* renderContext) override;
    /// updates, simulates and writes the context's particles
    bool RenderTransform(zSceneServer* sceneServer, zRenderContext* renderContext,
                         const matrix44& parentMatrix) override;
    /// the emitter sets the shared particle mesh itself
    bool ApplyGeometry(zSceneServer* sceneServer) override;
    bool RenderGeometry(zSceneServer* sceneServer, zRenderContext* renderContext) override;
    bool RenderShader(zSceneServer* sceneServer, zShader2* shader, zRenderContext* renderContext) override;
    /// read-only: emission reads the mesh on the processor
    int GetMeshUsage() const override { return zMesh2::ReadOnly; }

    /// settings and curves
    zParticleNodeCore& GetParticleCore() { return this->particles; }
    const zParticleNodeCore& GetParticleCore() const { return this->particles; }
    zParticle2Emitter* GetEmitter(zRenderContext* renderContext) const
    {
        return this->particles.GetEmitter(renderContext);
    }
    void SetCurve(int curveType, const zEnvelopeCurve& curve) { this->particles.SetCurve(curveType, curve); }
    void SetRGBCurve(const zVector3EnvelopeCurve& curve) { this->particles.SetRGBCurve(curve); }

protected:
    ~zParticleShapeNode2() override;

    zParticleNodeCore particles;
    zParticleShapeMesh emitterMesh;
};
