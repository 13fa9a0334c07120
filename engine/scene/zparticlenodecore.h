#pragma once
//------------------------------------------------------------------------------
/**
    @class zParticleNodeCore

    What the two particle shape nodes (static and skinned) share: the
    settings and curves of one effect, the curve table sampled from them,
    and one emitter per render context, kept in the context's variable
    named by a GUID of this node's own. Every frame RunEmitter hands the
    context's emitter the settings, wind, matrices, curve table and
    emitter mesh (UpdateEmitter), simulates it and writes its vertices.

    The render context must carry "time" (float, seconds, never negative)
    and "wind" (vector4: direction and strength); without them the program
    stops.
*/
#include "engine/mathlib/matrix44.h"
#include "engine/mathlib/vector3envelopecurve.h"
#include "engine/mathlib/zenvelopecurve.h"
#include "engine/particle/zparticle2emitter.h"
#include "engine/variable/zvariable.h"

class zRenderContext;
class zShader2;
class zPersistServer;
class zRoot;

class zParticleNodeCore
{
public:
    zParticleNodeCore();

    /// asserts a curve type of 0..16; the table is rebuilt at the next update
    void SetCurve(int curveType, const zEnvelopeCurve& curve);
    const zEnvelopeCurve& GetCurve(int curveType) const;
    void SetRGBCurve(const zVector3EnvelopeCurve& curve);
    const zVector3EnvelopeCurve& GetRGBCurve() const { return this->rgbCurve; }

    /// a new emitter of the particle server in the context's variable
    void CreateEmitter(zRenderContext* renderContext);
    /// deletes the context's emitter; its variable stays, holding null
    void DestroyEmitter(zRenderContext* renderContext);
    /// the context's emitter (may be null after DestroyEmitter)
    zParticle2Emitter* GetEmitter(zRenderContext* renderContext) const;
    /// the context's time; fatal when missing
    float GetTime(zRenderContext* renderContext) const;
    /// settings, curve table, wind and matrices into the emitter; a null
    /// mesh leaves the emitter without a source: it emits nothing
    void UpdateEmitter(zRenderContext* renderContext, zParticle2Emitter* emitter, const matrix44& world,
                       const matrix44& parent, zParticleEmitterMesh* emitterMesh, int groupIndex);
    /// time, emitter and update, then the emitter simulates to the
    /// context's time and writes its vertices
    void RunEmitter(zRenderContext* renderContext, const matrix44& world, const matrix44& parent,
                    zParticleEmitterMesh* emitterMesh, int groupIndex);
    /// the context's emitter draws what it wrote, unless invisible
    void RenderEmitter(zRenderContext* renderContext) const;
    /// the parent's matrix as `Swing`, the billboard switch as `Switch0`
    void ApplyShader(zShader2* shader, zRenderContext* renderContext) const;
    /// writes the settings commands of a node, in their saved order
    void SaveCmds(zPersistServer* ps, zRoot* node, bool withEmitterVelocityInfluence) const;
    bool AreCurvesValid() const { return this->curvesValid; }
    zVariable::Handle GetEmitterVarHandle() const { return this->emitterVarHandle; }

    float emissionDuration;
    float activityDistance;
    float startRotationMin;
    float startRotationMax;
    float gravity;
    float particleStretch;
    float particleVelocityRandomize;
    float particleRotationRandomize;
    float particleSizeRandomize;
    float precalcTime;
    float startDelay;
    int tileTexture;
    int stretchDetail;
    bool loop;
    bool randomRotDir;
    bool stretchToStart;
    bool renderOldestFirst;
    /// while set, the node neither simulates nor draws
    bool invisible;
    bool viewAngleFade;
    bool billboardOrientation;

private:
    bool curvesValid;
    zEnvelopeCurve curves[zParticle2Emitter::CurveTypeCount];
    zVector3EnvelopeCurve rgbCurve;
    zVariable::Handle timeVarHandle;
    zVariable::Handle windVarHandle;
    zVariable::Handle emitterVarHandle;
    float curveTable[(int)zParticle2Emitter::CurveTableRows * (int)zParticle2Emitter::CurveTypeCount];
};
