#pragma once
//------------------------------------------------------------------------------
/**
    @class Util::ParticleShapeNodeHelper

    Finds the particle nodes of one scene-node tree and asks their emitters
    of one render context whether particles are still alive and how old
    they are, and stops their emission. Used when an entity goes away: with
    live particles it is removed only after GetMaxParticleAge seconds, so
    the particles in flight can die out.
*/
#include "foundation/core/ptr.h"
#include "foundation/util/array.h"

class zRoot;
class zRenderContext;
class zParticle2Emitter;

namespace Graphics
{
class Entity;
}

namespace Util
{
class ParticleShapeNodeHelper
{
public:
    ParticleShapeNodeHelper();
    /// releases the nodes
    ~ParticleShapeNodeHelper();
    ParticleShapeNodeHelper(const ParticleShapeNodeHelper&) = delete;
    ParticleShapeNodeHelper& operator=(const ParticleShapeNodeHelper&) = delete;

    void SetGraphicsEntity(Graphics::Entity* entity);
    /// collects the particle nodes of the entity's loaded resource, asked
    /// for the entity's render context
    void Setup();
    /// collects the particle nodes below (and including) root, depth first,
    /// whose emitters of renderContext are asked later
    void Setup(zRoot* root, zRenderContext* renderContext);
    /// age of the oldest live particle over all emitters, 0 without any
    double GetMaxParticleAge() const;
    bool HasLiveParticles() const { return this->GetMaxParticleAge() > 0.0; }
    /// stops emitters that still have particles; true when none had any
    bool StopEmitters();

    int GetNumParticleShapeNodes() const { return this->particleShapeNodes.Size(); }
    int GetNumParticleSkinShapeNodes() const { return this->particleSkinShapeNodes.Size(); }

private:
    void Clear();
    /// the emitters of all nodes: shape nodes first, then skin shape nodes
    Util::Array<zParticle2Emitter*> GetEmitters() const;

    Util::Array<zRoot*> particleSkinShapeNodes;
    Util::Array<zRoot*> particleShapeNodes;
    zRenderContext* renderContext;
    Ptr<Graphics::Entity> graphicsEntity;
};
} // namespace Util
