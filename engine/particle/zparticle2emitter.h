#pragma once
//------------------------------------------------------------------------------
/**
    @class zParticle2Emitter

    The particles of one particle shape node in one render context. The
    node hands it settings, matrices, wind, a curve table and an emitter
    mesh every frame; Trigger moves, ages and emits particles in fixed
    steps, FillVertices writes them as quads (six vertices each) into the
    particle server's shared vertex buffer and Render draws that range.

    Particles start at the vertices of the emitter mesh (position, then a
    packed normal in the next slot) and leave along the normal, spread and
    spun at random. Random numbers come from the project's 15-bit
    generator (Util::Rand), never seeded here.

    The curve table holds CurveTableRows rows of CurveTypeCount floats, one
    column per curve type; column 7 is the alpha 0..255 and column 9 the
    colour packed as 0xRRGGBB, both as floats.
*/
#include <cstdint>
#include "engine/mathlib/matrix44.h"
#include "engine/mathlib/vector2.h"
#include "engine/mathlib/vector3.h"
#include "engine/mathlib/vector4.h"
#include "engine/particle/zparticlemesh.h"

class zEnvelopeCurve;
class zVector3EnvelopeCurve;

class zParticle2Emitter
{
public:
    enum CurveType
    {
        EmissionFrequency = 0,
        ParticleLifeTime,
        ParticleStartVelocity,
        ParticleRotationVelocity,
        ParticleSize,
        ParticleSpreadMin,
        ParticleSpreadMax,
        ParticleAlpha,
        ParticleAirResistance,
        ParticleRGB,
        ParticleVelocityFactor,
        ParticleMass,
        TimeManipulator,
        EmitterVelocityInfluence,
        Filler1,
        Filler2,
        Filler3,

        CurveTypeCount,
    };
    enum
    {
        CurveTableRows = 100,
        /// floats of one particle vertex
        VertexWidth = 14,
    };

    struct Particle
    {
        /// acceleration of the last step
        vector3 acc;
        vector3 vel;
        /// world space
        vector3 pos;
        /// where it was emitted
        vector3 startPos;
        /// radians
        float rotation;
        /// factor on the rotation speed
        float rotationVariation;
        /// factor on the size
        float sizeVariation;
        /// seconds
        float age;
        float oneDivLifeTime;
        vector2 uvMin;
        vector2 uvMax;
    };

    zParticle2Emitter();
    virtual ~zParticle2Emitter();

    /// samples the 17 curves and the colour curve into a curve table
    static void BuildCurveTable(const zEnvelopeCurve* curves, const zVector3EnvelopeCurve* rgbCurve, float* table);

    /// the first call sets the previous matrix too
    void SetTransform(const matrix44& m);
    const matrix44& GetTransform() const { return this->matrix; }
    void SetParentMatrix(const matrix44& m) { this->parentMatrix = m; }
    const matrix44& GetParentMatrix() const { return this->parentMatrix; }
    /// where particles start; null emits nothing
    void SetEmitterMesh(zParticleEmitterMesh* mesh) { this->emitterMesh = mesh; }
    zParticleEmitterMesh* GetEmitterMesh() const { return this->emitterMesh; }
    void SetMeshGroupIndex(int i) { this->meshGroupIndex = i; }
    /// the node's curve table, shared by all its emitters
    void SetStaticCurves(const float* table) { this->pStaticCurves = table; }
    bool HasStaticCurves() const { return 0 != this->pStaticCurves; }

    /// sizes the buffer from the curves' peak frequency and lifetime, allocates it
    void Initialize();
    void AllocParticles();
    void FreeParticles();
    /// a new buffer of count records keeping the first live ones
    void ResizeParticles(int count);
    /// resizes an allocated buffer to what the curves now need
    void UpdateParticleCapacity();
    /// advances the simulation to curTime (seconds)
    void Trigger(float curTime);
    /// writes the live particles into the particle server's vertex buffer
    void FillVertices(float curTime);
    /// draws the vertices written this frame with the current shader
    void Render();
    /// stops emission for good; the age of the oldest particle
    float Stop();
    bool IsEmpty() const { return 0 == this->numLive; }
    bool HasParticles() const { return this->numLive > 0 && 0 != this->particles; }
    /// age of the oldest live particle
    float GetOldestParticleAge() const;

    void SetWind(const vector4& w) { this->wind = w; }
    void SetEmissionDuration(float d) { this->emissionDuration = d; }
    float GetEmissionDuration() const { return this->emissionDuration; }
    void SetLoop(bool b) { this->loop = b; }
    bool GetLoop() const { return this->loop; }
    void SetActivityDistance(float d) { this->activityDistance = d; }
    void SetParticleStretch(float s) { this->particleStretch = s; }
    void SetPrecalcTime(float t) { this->precalcTime = t; }
    /// values below 1 become 1
    void SetTileCount(int n) { this->tileCount = (n < 1) ? 1 : n; }
    int GetTileCount() const { return this->tileCount; }
    /// true: the most recently emitted particles are written first
    void SetRenderOldestFirst(bool b) { this->renderOldestFirst = b; }
    void SetStretchToStart(bool b) { this->stretchToStart = b; }
    void SetRandomRotDir(bool b) { this->randomRotDir = b; }
    void SetStretchDetail(int d) { this->stretchDetail = d; }
    void SetViewAngleFade(bool b) { this->viewAngleFade = b; }
    void SetStartDelay(float d) { this->startDelay = d; }
    void SetGravity(float g) { this->gravity = g; }
    void SetStartRotationMin(float r) { this->startRotationMin = r; }
    void SetStartRotationMax(float r) { this->startRotationMax = r; }
    void SetVelocityRandomize(float f) { this->velocityRandomize = f; }
    void SetRotationRandomize(float f) { this->rotationRandomize = f; }
    void SetSizeRandomize(float f) { this->sizeRandomize = f; }
    void SetBillboardOrientation(bool b) { this->billboardOrientation = b; }
    void SetIsSetUp(bool b) { this->isSetUp = b; }
    bool IsSetUp() const { return this->isSetUp; }
    bool IsInitialized() const { return this->initialized; }

    int GetNumLive() const { return this->numLive; }
    int GetMaxParticleCount() const { return this->maxParticleCount; }
    const Particle& GetParticle(int i) const { return this->particles[i]; }
    float GetRemainder() const { return this->remainder; }
    float GetLastTime() const { return this->lastTime; }
    float GetStartTime() const { return this->startTime; }
    bool HasLooped() const { return this->hasLooped; }
    bool ParticlesFreed() const { return this->particlesFreed; }
    int GetFirstVertex() const { return this->firstVertex; }
    int GetNumVertices() const { return this->numVertices; }

private:
    /// the curve-table row of a position, limited to the table
    const float* Row(float pos) const;
    bool IsSleeping(float step);
    void Move(float step);
    void Emit(float step, float cur);
    void EmitParticle(const float* row, float age, const float* vertices, int vertexWidth,
                      const uint16_t* indices, int firstIndex, int numIndices);
    /// the particle count the curves need
    int ComputeCapacity() const;
    void WriteVertices(bool stretched);

    const float* pStaticCurves;
    zParticleEmitterMesh* emitterMesh;
    int meshGroupIndex;
    matrix44 matrix;
    matrix44 prevMatrix;
    bool firstTransform;
    vector4 wind;
    float startTime;
    float lastTime;
    float emissionDuration;
    bool loop;
    float activityDistance;
    float particleStretch;
    float precalcTime;
    int tileCount;
    bool renderOldestFirst;
    bool stretchToStart;
    bool randomRotDir;
    bool hasLooped;
    bool rendered;
    float sleepTime;
    bool particlesFreed;
    int stretchDetail;
    bool viewAngleFade;
    float startDelay;
    float gravity;
    float startRotationMin;
    float startRotationMax;
    float velocityRandomize;
    float rotationRandomize;
    float sizeRandomize;
    Particle* particles;
    int numLive;
    int maxParticleCount;
    float remainder;
    bool initialized;
    bool isSetUp;
    bool billboardOrientation;
    matrix44 parentMatrix;
    bool stopped;
    int firstVertex;
    int numVertices;
};
