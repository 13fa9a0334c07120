//------------------------------------------------------------------------------
//  zparticle2emitter.cc
//------------------------------------------------------------------------------
#include "engine/particle/zparticle2emitter.h"
#include <cstring>
#include "engine/gfx2/zgfxserver2.h"
#include "engine/mathlib/vector3envelopecurve.h"
#include "engine/mathlib/zenvelopecurve.h"
#include "engine/particle/zparticleserver2.h"
#include "foundation/util/random.h"

namespace
{
/// a bound on one emitter's buffer: far more than the shared vertex
/// buffer can show, small enough that absurd curves cannot exhaust memory
const int MaxParticlesPerEmitter = 100000;
// Trigger runs no step shorter than this, and a restart without precalcTime uses it as its step.
const float MinStep = 0.00001f;
const float MaxPrecalcStep = 0.2f;
/// seconds unseen after which a sleeping looped emitter gives its buffer back
const float FreeAfterSleeping = 3.0f;

/// r in [0, 1], both ends included
float
Rand01()
{
    // Dividing by RandMax itself lets the result reach exactly 1, which is why EmitParticle scales
    // it by numIndices - 1 and not by numIndices.
    return (float)Util::Rand() / (float)Util::RandMax;
}

/// r in [0, 1), for choices among n things
float
RandBelow1()
{
    // The added 1 keeps the quotient below 1, so a draw times 4 tiles truncates to 3 at most and
    // never to 4.
    return (float)Util::Rand() / ((float)Util::RandMax + 1.0f);
}

/// trunc(x) limited to lo..hi; NaN gives lo
int
TruncClamp(float x, int lo, int hi)
{
    // The negated test also catches NaN, for which every comparison is false. Both limits are
    // checked before the cast because converting an out-of-range float to int is undefined.
    if (!(x >= (float)lo))
        return lo;
    if (x >= (float)hi)
        return hi;
    return (int)x;
}

/// a colour component as a byte, clamped to 0..255
uint32_t
ColourByte(float c)
{
    return (uint32_t)TruncClamp(c * 255.0f, 0, 255);
}

// Writes the 14 floats of one vertex and returns the address of the next, so calls can be chained.
// Slots 10 to 13 form the mesh's colour component but carry alpha, angle, size and the packed
// colour.
inline float*
PutVertex(float* v, const vector3& coord, const vector3& normal, float u0, float v0, float u1, float v1, float alpha,
          float angle, float size, float colour)
{
    v[0] = coord.x;
    v[1] = coord.y;
    v[2] = coord.z;
    v[3] = normal.x;
    v[4] = normal.y;
    v[5] = normal.z;
    v[6] = u0;
    v[7] = v0;
    v[8] = u1;
    v[9] = v1;
    v[10] = alpha;
    v[11] = angle;
    v[12] = size;
    v[13] = colour;
    return v + zParticle2Emitter::VertexWidth;
}
} // namespace

//------------------------------------------------------------------------------
zParticle2Emitter::zParticle2Emitter() :
    pStaticCurves(0),
    emitterMesh(0),
    meshGroupIndex(0),
    firstTransform(true),
    wind(0.0f, 0.0f, 0.0f, 0.0f),
    startTime(-1.0f),
    lastTime(0.0f),
    emissionDuration(10.0f),
    loop(true),
    activityDistance(100.0f),
    particleStretch(0.0f),
    precalcTime(0.0f),
    tileCount(1),
    renderOldestFirst(false),
    stretchToStart(false),
    randomRotDir(false),
    hasLooped(false),
    rendered(true),
    sleepTime(0.0f),
    particlesFreed(false),
    stretchDetail(1),
    viewAngleFade(false),
    startDelay(0.0f),
    gravity(0.0f),
    startRotationMin(0.0f),
    startRotationMax(0.0f),
    velocityRandomize(0.0f),
    rotationRandomize(0.0f),
    sizeRandomize(0.0f),
    particles(0),
    numLive(0),
    maxParticleCount(0),
    remainder(0.0f),
    initialized(false),
    isSetUp(false),
    billboardOrientation(true),
    stopped(false),
    firstVertex(0),
    numVertices(0)
{
}

//------------------------------------------------------------------------------
zParticle2Emitter::~zParticle2Emitter()
{
    // Only the particle buffer is owned; the curve table and the emitter mesh were handed in and
    // are not released here.
    this->FreeParticles();
}

//------------------------------------------------------------------------------
/**
    Row i holds every curve at position i / 100. Column 9 becomes the
    colour curve packed as 0xRRGGBB, column 7 the alpha as 0..255.
    Colour components are clamped to 0..1 so that one never spills into
    its neighbour's byte.
*/
void
zParticle2Emitter::BuildCurveTable(const zEnvelopeCurve* curves, const zVector3EnvelopeCurve* rgbCurve, float* table)
{
    z_assert(0 != curves);
    z_assert(0 != rgbCurve);
    z_assert(0 != table);
    for (int i = 0; i < CurveTableRows; i++)
    {
        // The last row samples 0.99, so a curve's value at exactly 1.0 never enters the table. The
        // table must have room for 100 * 17 = 1700 floats.
        float pos = (float)i / (float)CurveTableRows;
        float* row = table + i * CurveTypeCount;
        for (int j = 0; j < CurveTypeCount; j++)
        {
            // The ParticleRGB column is filled here like the others and then overwritten by the
            // packed colour below.
            row[j] = curves[j].GetValue(pos);
        }
        vector3 c = rgbCurve->GetValue(pos);
        // For example (1, 0.5, 0) becomes 0xFF7F00, as 127.5 truncates to 127. The result has at
        // most 24 bits, which a float holds exactly.
        uint32_t packed = (ColourByte(c.x) << 16) | (ColourByte(c.y) << 8) | ColourByte(c.z);
        row[ParticleRGB] = (float)packed;
        // The wide limits only keep the conversion to int defined. An alpha of 0.5 is stored as
        // 127.
        row[ParticleAlpha] = (float)TruncClamp(row[ParticleAlpha] * 255.0f, INT32_MIN / 2, INT32_MAX / 2);
    }
}

//------------------------------------------------------------------------------
void
zParticle2Emitter::SetTransform(const matrix44& m)
{
    if (this->firstTransform)
    {
        // Move takes the difference of the two matrices as the emitter's displacement; making them
        // equal gives zero instead of a jump from wherever prevMatrix stood.
        this->prevMatrix = m;
        this->firstTransform = false;
    }
    else
    {
        // Every call shifts the pair, so passing the same matrix twice brings the displacement
        // back to zero.
        this->prevMatrix = this->matrix;
    }
    this->matrix = m;
}

//------------------------------------------------------------------------------
const float*
zParticle2Emitter::Row(float pos) const
{
    // A position of 0.25 gives row 25; 1 and above give the last row, negative values and NaN the
    // first.
    return this->pStaticCurves + TruncClamp(pos * (float)CurveTableRows, 0, CurveTableRows - 1) * CurveTypeCount;
}

//------------------------------------------------------------------------------
int
zParticle2Emitter::ComputeCapacity() const
{
    z_assert(this->pStaticCurves);
    // The two peaks may come from different rows, so their product is a generous estimate: a peak
    // of 50 per second and a peak lifetime of 2 seconds give 100 particles. Starting from 0 keeps
    // negative curves from counting.
    float maxFreq = 0.0f;
    float maxLife = 0.0f;
    for (int i = 0; i < CurveTableRows; i++)
    {
        const float* row = this->pStaticCurves + i * CurveTypeCount;
        maxFreq = z_max(maxFreq, row[EmissionFrequency]);
        maxLife = z_max(maxLife, row[ParticleLifeTime]);
    }
    return TruncClamp(maxFreq * maxLife, 0, MaxParticlesPerEmitter);
}

//------------------------------------------------------------------------------
void
zParticle2Emitter::Initialize()
{
    // The curve table must be set before this, as ComputeCapacity reads it. Trigger calls this on
    // its first run.
    this->maxParticleCount = this->ComputeCapacity();
    this->AllocParticles();
    this->initialized = true;
}

//------------------------------------------------------------------------------
/**
    A count of 0 leaves no buffer: such an emitter emits and draws nothing.
*/
void
zParticle2Emitter::AllocParticles()
{
    // Releasing any earlier buffer first allows repeated calls without a leak.
    this->FreeParticles();
    if (this->maxParticleCount > 0)
    {
        this->particles = new Particle[this->maxParticleCount]();
    }
    this->numLive = 0;
}

//------------------------------------------------------------------------------
void
zParticle2Emitter::FreeParticles()
{
    // maxParticleCount is left as it is, so AllocParticles can later bring back a buffer of the
    // same size.
    delete[] this->particles;
    this->particles = 0;
    this->numLive = 0;
}

//------------------------------------------------------------------------------
void
zParticle2Emitter::ResizeParticles(int count)
{
    Particle* buffer = (count > 0) ? new Particle[count]() : 0;
    // Live particles lie oldest first, so shrinking drops the newest: with 80 live and a count of
    // 50, the 30 youngest go.
    int keep = (count < this->numLive) ? count : this->numLive;
    if (keep > 0)
    {
        memcpy((void*)buffer, this->particles, sizeof(Particle) * (size_t)keep);
    }
    delete[] this->particles;
    this->particles = buffer;
    this->numLive = keep;
    this->maxParticleCount = count;
}

//------------------------------------------------------------------------------
void
zParticle2Emitter::UpdateParticleCapacity()
{
    // An emitter without a buffer, whether not yet initialised or freed in its sleep, does not get
    // one here.
    if (0 == this->particles)
    {
        return;
    }
    this->ResizeParticles(this->ComputeCapacity());
}

//------------------------------------------------------------------------------
/**
    Runs whole steps from lastTime up to curTime. A restart (the first
    call, or time going backwards) drops every particle and simulates
    precalcTime ahead in steps of at most 0.2 seconds.
*/
void
zParticle2Emitter::Trigger(float curTime)
{
    // lastTime stays put on this path, so once an initialised emitter runs again its first step
    // covers the whole gap.
    if (!this->isSetUp || !zParticleServer2::Instance()->IsEnabled() || 0 == this->emitterMesh)
    {
        return;
    }
    bool restart = false;
    if (!this->initialized)
    {
        this->Initialize();
        restart = true;
    }
    if (this->lastTime > curTime)
    {
        restart = true;
    }
    float step;
    if (restart)
    {
        if (this->precalcTime > 0.0f)
        {
            // A precalcTime of 5 gives steps of 0.2 from curTime - 5, about 25 of them; 0.1 gives
            // one step of 0.1. startTime moves back too, so the emission is already that far along
            // at curTime.
            step = z_min(this->precalcTime, MaxPrecalcStep);
            this->lastTime = curTime - this->precalcTime;
            this->startTime = this->lastTime;
        }
        else
        {
            step = MinStep;
            this->lastTime = curTime - MinStep;
            this->startTime = curTime;
        }
        // Resetting the count is enough to drop the particles; the buffer stays allocated for the
        // steps that follow.
        this->numLive = 0;
        this->remainder = 0.0f;
    }
    else
    {
        step = curTime - this->lastTime;
    }
    // The negated test also stops a NaN step. With a zero or NaN step the loop below would never
    // get past curTime. lastTime is not touched, so tiny advances add up until they reach MinStep.
    if (!(step >= MinStep))
    {
        return;
    }

    // lastTime changes inside the loop, so each step's time is computed from this fixed copy,
    // which also avoids summing up rounding errors.
    const float base = this->lastTime;
    for (int k = 1;; k++)
    {
        float cur = base + (float)k * step;
        if (cur > curTime)
        {
            break;
        }
        // A restart is never put to sleep, so the precalculation runs to its end even far from the
        // viewer. IsSleeping has already advanced lastTime when it returns true.
        if (!restart && this->IsSleeping(step))
        {
            return;
        }
        // FillVertices sets this again; if it is still false at the next step, the emitter was not
        // filled in between.
        this->rendered = false;
        this->sleepTime = 0.0f;
        // Existing particles move before new ones are emitted, because Emit already gives the new
        // ones their age and position within this step.
        this->Move(step);
        // A stopped emitter neither emits nor loops, but Move keeps ageing what is left until it
        // dies.
        if (!this->stopped)
        {
            // The end of the window is compared with the beginning of the step, so a step that
            // straddles the end still emits. With start 0, delay 1 and duration 10, steps
            // beginning before 11 qualify, and those ending before 1 wait out the delay.
            if (this->startTime <= cur && this->startTime + this->startDelay + this->emissionDuration > this->lastTime)
            {
                if (cur >= this->startTime + this->startDelay)
                {
                    this->Emit(step, cur);
                }
            }
            else if (this->loop)
            {
                // The new cycle begins at the end of this step, which itself emits nothing, and
                // startDelay applies again. hasLooped is what lets IsSleeping suspend the emitter
                // when unseen.
                this->startTime = cur;
                this->remainder = 0.0f;
                this->hasLooped = true;
            }
        }
        this->lastTime = cur;
    }
}

//------------------------------------------------------------------------------
/**
    A sleeping emitter freezes its emission timeline; a looped one unseen
    for more than three seconds gives its buffer back.
*/
bool
zParticle2Emitter::IsSleeping(float step)
{
    vector3 viewer = zGfxServer2::Instance()->GetTransform(zGfxServer2::InvView).pos_component();
    float d = vector3::Distance(viewer, this->matrix.pos_component());
    // Distance suspends every kind of emitter; being unseen suspends only a looped one that has
    // completed a cycle. A one-shot emitter within range thus plays on even when nobody sees it.
    if (d >= this->activityDistance || (!this->rendered && this->loop && this->hasLooped))
    {
        // Shifting both times by the same step keeps the position in the cycle: start 10 and last
        // 14 become 10.5 and 14.5 after half a second, still 4 seconds in.
        this->startTime += step;
        this->lastTime += step;
        this->sleepTime = this->rendered ? 0.0f : this->sleepTime + step;
        // particlesFreed prevents a second release and tells FillVertices to reallocate.
        if (this->loop && this->hasLooped && this->sleepTime > FreeAfterSleeping && !this->particlesFreed)
        {
            this->particlesFreed = true;
            this->FreeParticles();
        }
        return true;
    }
    return false;
}

//------------------------------------------------------------------------------
/**
    Ages and moves the live particles, dropping those past their lifetime
    and keeping the others in order at the front of the buffer.
*/
void
zParticle2Emitter::Move(float step)
{
    z_assert(step >= 0.0f);
    // With no live particles there may be no buffer either, so this return has to come before the
    // asserts.
    if (0 == this->numLive)
    {
        return;
    }
    z_assert(this->particles);
    z_assert(this->pStaticCurves);
    // The influence column scales this world-space shift: 1 carries particles along with the
    // emitter, 0 leaves them behind.
    vector3 displacement = this->matrix.pos_component() - this->prevMatrix.pos_component();
    vector3 w = vector3(this->wind.x, this->wind.y, this->wind.z) * this->wind.w;
    int dst = 0;
    for (int i = 0; i < this->numLive; i++)
    {
        Particle& p = this->particles[i];
        p.age += step;
        float t = p.age * p.oneDivLifeTime;
        // Written as a negated range so that a NaN age ratio drops the particle too. With a
        // lifetime of 2 seconds, a particle reaching age 2 is gone.
        if (!(t >= 0.0f && t < 1.0f))
        {
            continue;
        }
        const float* row = this->Row(t);
        p.acc = (w * row[ParticleAirResistance] + vector3(0.0f, this->gravity, 0.0f)) * row[ParticleMass];
        // The position advances with the velocity from before this step's acceleration. The
        // velocity factor scales only the movement, not the stored velocity.
        p.pos += p.vel * (step * row[ParticleVelocityFactor]);
        p.pos += displacement * row[EmitterVelocityInfluence];
        p.vel += p.acc * step;
        p.rotation += row[ParticleRotationVelocity] * p.rotationVariation * step;
        // Survivors slide down over the gaps in place. As dst never passes i, no unread particle
        // is overwritten: if the first of three expires, the other two move to slots 0 and 1.
        if (dst != i)
        {
            this->particles[dst] = p;
        }
        dst++;
    }
    this->numLive = dst;
}

//------------------------------------------------------------------------------
/**
    Emits one particle per 1 / frequency seconds of the step's budget, the
    earlier ones older. A frequency of 0 or less emits nothing and carries
    nothing over, so no budget piles up to burst out later.
*/
void
zParticle2Emitter::Emit(float step, float cur)
{
    // The position within the emission picks the row: start 10, delay 1, duration 5 and cur 13.5
    // give 2.5 / 5 = 0.5, row 50.
    const float* row = this->Row((cur - this->startTime - this->startDelay) / this->emissionDuration);
    float budget = step + this->remainder;
    if (!(row[EmissionFrequency] > 0.0f))
    {
        this->remainder = 0.0f;
        return;
    }
    const float* vertices = 0;
    const uint16_t* indices = 0;
    int vertexWidth = 0, firstIndex = 0, numIndices = 0;
    bool hasSource = this->emitterMesh->Lock(this->meshGroupIndex, vertices, vertexWidth, indices, firstIndex,
                                             numIndices);
    // a vertex needs its position and its packed normal
    bool canEmit = hasSource && vertexWidth >= 4 && numIndices > 0 && 0 != this->particles;
    float interval = 1.0f / row[EmissionFrequency];
    // At 10 particles per second, a step of 0.25 and a remainder of 0.02 give a budget of 0.27:
    // two particles of age 0.27 and 0.17 are emitted and 0.07 is carried over.
    while (interval <= budget)
    {
        // The budget is spent even when the buffer is full or the mesh is unusable, so skipped
        // particles are lost and not made up for later.
        if (canEmit && this->numLive < this->maxParticleCount)
        {
            this->EmitParticle(row, budget, vertices, vertexWidth, indices, firstIndex, numIndices);
        }
        budget -= interval;
    }
    this->remainder = budget;
    // Unlock follows a successful Lock only, whether or not anything was emitted.
    if (hasSource)
    {
        this->emitterMesh->Unlock();
    }
}

//------------------------------------------------------------------------------
void
zParticle2Emitter::EmitParticle(const float* row, float age, const float* vertices, int vertexWidth,
                                const uint16_t* indices, int firstIndex, int numIndices)
{
    // Emit has checked that a buffer exists and has a free slot. Appending keeps the oldest
    // particle at index 0, which Stop and GetOldestParticleAge rely on.
    Particle& p = this->particles[this->numLive++];

    // the vertex: position, then a normal packed as four bytes (x first)
    int index = firstIndex + (int)(Rand01() * (float)(numIndices - 1));
    // Choosing an index instead of a vertex makes vertices shared by several triangles come up
    // more often.
    const float* v = vertices + (size_t)indices[index] * (size_t)vertexWidth;
    vector3 emitPos = this->matrix * vector3(v[0], v[1], v[2]);
    unsigned char packed[4];
    // The slot holds four bytes and not a number, so its bits are copied unconverted. Byte 0 maps
    // to -1 and 255 to 1; the fourth is ignored.
    memcpy(packed, &v[3], 4);
    vector3 n((float)packed[0] / 255.0f * 2.0f - 1.0f, (float)packed[1] / 255.0f * 2.0f - 1.0f,
              (float)packed[2] / 255.0f * 2.0f - 1.0f);
    const float(*m)[4] = this->matrix.m;
    // Only the upper 3x3 part is applied, as a direction must not be translated. The result is not
    // normalised, so a scale in the matrix carries over into the start speed.
    vector3 normal(n.x * m[0][0] + n.y * m[1][0] + n.z * m[2][0], n.x * m[0][1] + n.y * m[1][1] + n.z * m[2][1],
                   n.x * m[0][2] + n.y * m[1][2] + n.z * m[2][2]);

    // direction: the normal spread away from itself, then spun about it
    vector3 perp = normal.findortho();
    if (perp.len() > z_tiny)
    {
        perp.norm();
    }
    // A minimum of 10 and a maximum of 30 with a draw of 0.5 give 20 degrees. If the minimum
    // exceeds the maximum, the spread is simply the maximum.
    float lo = z_min(row[ParticleSpreadMin], row[ParticleSpreadMax]);
    float spread = lo + (row[ParticleSpreadMax] - lo) * Rand01();
    float spin = Rand01() * 360.0f;
    vector3 dir = normal;
    dir.Rotate(perp, spread * Z_PI / 180.0f);
    vector3 axis = normal;
    axis.norm();
    dir.Rotate(axis, spin * Z_PI / 180.0f);

    // The random part only ever slows down: a start velocity of 10 with velocityRandomize 0.3
    // gives 7 to 10. Size and rotation speed vary in the same way.
    float speed = row[ParticleStartVelocity] * (1.0f - Rand01() * this->velocityRandomize);
    int tile = (int)(RandBelow1() * (float)this->tileCount);
    float tileHeight = 1.0f / (float)this->tileCount;
    // Tiles are stacked along v: tile 1 of 4 spans 0.25 to 0.5. u runs from 1 at uvMin to 0 at
    // uvMax.
    p.uvMin.set(1.0f, (float)tile / (float)this->tileCount);
    p.uvMax.set(0.0f, (float)tile / (float)this->tileCount + tileHeight);
    p.age = age;
    // A lifetime of 0 is treated as one second to avoid dividing by zero.
    p.oneDivLifeTime = (0.0f == row[ParticleLifeTime]) ? 1.0f : 1.0f / row[ParticleLifeTime];
    p.pos = emitPos;
    p.rotation = this->startRotationMin + (this->startRotationMax - this->startRotationMin) * Rand01();
    p.rotationVariation = 1.0f - Rand01() * this->rotationRandomize;
    if (this->randomRotDir && Rand01() < 0.5f)
    {
        p.rotationVariation = -p.rotationVariation;
    }
    p.vel = dir * speed;
    // Stored before the position is advanced, so stretchToStart reaches back to the true point of
    // emission.
    p.startPos = p.pos;
    p.sizeVariation = 1.0f - Rand01() * this->sizeRandomize;
    // no step has accelerated it yet
    p.acc.zero();
    // Particles of one step get different ages, so this spaces them along their path: at speed 10,
    // ages 0.27 and 0.17 lie 2.7 and 1.7 units out.
    p.pos += p.vel * age;
}

//------------------------------------------------------------------------------
/**
    Writes this frame's vertices; a buffer given back while sleeping is
    reallocated and the emission simulated afresh first.
*/
void
zParticle2Emitter::FillVertices(float curTime)
{
    // Cleared before the early return so that Render does not draw an old range.
    this->numVertices = 0;
    zParticleServer2* server = zParticleServer2::Instance();
    if (!this->isSetUp || !this->initialized || !server->IsEnabled())
    {
        return;
    }
    if (this->particlesFreed)
    {
        this->particlesFreed = false;
        this->AllocParticles();
        // Set ahead of Trigger so that IsSleeping cannot suspend the emitter as unseen.
        this->rendered = true;
        // If sleeping has carried lastTime up to curTime, the slightly earlier time looks like
        // time running backwards, so Trigger restarts and repeats the precalculation.
        this->Trigger(curTime - 0.001f);
    }
    if (server->GetParticleMesh().InBegin())
    {
        this->WriteVertices(0.0f != this->particleStretch || this->stretchToStart);
    }
    this->rendered = true;
}

//------------------------------------------------------------------------------
/**
    Six vertices a particle, as long as the granted chunk has room for six.
    With renderOldestFirst set the buffer is walked from its end, so the
    most recently emitted particles come first.
*/
void
zParticle2Emitter::WriteVertices(bool stretched)
{
    const float QuarterPi = Z_PI / 4.0f;
    const float HalfPi = Z_PI / 2.0f;
    zParticleVertexBuffer& mesh = zParticleServer2::Instance()->GetParticleMesh();
    float* dst = 0;
    int granted = 0;
    mesh.BeginChunk(this->numLive * 6, dst, granted);
    vector3 axis(1.0f, 0.0f, 0.0f);
    if (this->billboardOrientation)
    {
        // The camera's x axis in world space; without billboarding the world's x axis goes into
        // the normal slot.
        axis = zGfxServer2::Instance()->GetTransform(zGfxServer2::InvView).x_component();
    }
    int written = 0;
    // A grant of 20 vertices holds three particles, 18 vertices; the rest are left out this frame.
    for (int n = 0; n < this->numLive && granted - written >= 6; n++)
    {
        const Particle& p = this->particles[this->renderOldestFirst ? (this->numLive - 1 - n) : n];
        const float* row = this->Row(p.age * p.oneDivLifeTime);
        float alpha = row[ParticleAlpha];
        float size = row[ParticleSize] * p.sizeVariation;
        float colour = row[ParticleRGB];
        const vector2& lo = p.uvMin;
        const vector2& hi = p.uvMax;
        if (!stretched)
        {
            float a = p.rotation + QuarterPi;
            float r = p.rotation;
            // All six vertices sit at the particle's centre. Corners differ only in texture
            // coordinates and in an angle advancing by 90 degrees, and the second triangle repeats
            // the first and third corner.
            dst = PutVertex(dst, p.pos, axis, hi.x, lo.y, r, 0.0f, alpha, a + HalfPi, size, colour);
            dst = PutVertex(dst, p.pos, axis, hi.x, hi.y, r, 0.0f, alpha, a + Z_PI, size, colour);
            dst = PutVertex(dst, p.pos, axis, lo.x, hi.y, r, 0.0f, alpha, a + 3.0f * HalfPi, size, colour);
            dst = PutVertex(dst, p.pos, axis, hi.x, lo.y, r, 0.0f, alpha, a + HalfPi, size, colour);
            dst = PutVertex(dst, p.pos, axis, lo.x, hi.y, r, 0.0f, alpha, a + 3.0f * HalfPi, size, colour);
            dst = PutVertex(dst, p.pos, axis, lo.x, lo.y, r, 0.0f, alpha, a + 2.0f * Z_PI, size, colour);
        }
        else
        {
            vector3 start;
            if (this->stretchToStart)
            {
                start = p.startPos;
            }
            else
            {
                // Limiting the stretch to the particle's age keeps the tail from reaching back to
                // before its emission.
                float s = z_min(this->particleStretch, p.age);
                // The mean velocity over the last s seconds under constant acceleration: velocity
                // 10, acceleration 2 and s = 1 give 9, so at a velocity factor of 1 the tail lies
                // 9 units behind.
                vector3 vs = p.vel - p.acc * (s * 0.5f);
                start = p.pos - vs * (s * row[ParticleVelocityFactor]);
            }
            vector3 stretch = p.pos - start;
            // Adding 256 packs the fade switch into the alpha slot: 200 is written as 456.
            float fadeAlpha = this->viewAngleFade ? alpha + 256.0f : alpha;
            // Two corners sit at the particle and two at the tail, with the stretch vector in the
            // normal slot.
            dst = PutVertex(dst, p.pos, stretch, hi.x, lo.y, 0.0f, 0.0f, fadeAlpha, QuarterPi, size, colour);
            dst = PutVertex(dst, start, stretch, hi.x, hi.y, 0.0f, 0.0f, fadeAlpha, 3.0f * QuarterPi, size, colour);
            dst = PutVertex(dst, start, stretch, lo.x, hi.y, 0.0f, 0.0f, fadeAlpha, 5.0f * QuarterPi, size, colour);
            dst = PutVertex(dst, p.pos, stretch, hi.x, lo.y, 0.0f, 0.0f, fadeAlpha, QuarterPi, size, colour);
            dst = PutVertex(dst, start, stretch, lo.x, hi.y, 0.0f, 0.0f, fadeAlpha, 5.0f * QuarterPi, size, colour);
            dst = PutVertex(dst, p.pos, stretch, lo.x, lo.y, 0.0f, 0.0f, fadeAlpha, 7.0f * QuarterPi, size, colour);
        }
        written += 6;
    }
    // The chunk is closed even if nothing was written; firstVertex receives the start of the range
    // that Render draws.
    mesh.EndChunk(written, this->firstVertex);
    this->numVertices = written;
}

//------------------------------------------------------------------------------
void
zParticle2Emitter::Render()
{
    if (this->numVertices >= 1)
    {
        zParticleServer2::Instance()->GetParticleMesh().Draw(this->firstVertex, this->numVertices);
    }
}

//------------------------------------------------------------------------------
float
zParticle2Emitter::GetOldestParticleAge() const
{
    // Call this only while HasParticles is true; Stop makes that check itself and returns 0 for an
    // empty emitter.
    z_assert(this->particles);
    return this->particles[0].age;
}

//------------------------------------------------------------------------------
float
zParticle2Emitter::Stop()
{
    this->stopped = true;
    return this->HasParticles() ? this->particles[0].age : 0.0f;
}
