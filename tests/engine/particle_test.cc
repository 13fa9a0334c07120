/*
 * Checks particle emission end to end: curve evaluation, stepping an emitter, filling the server's
 * shared vertex buffer, drawing on a GL device and the per-node settings. A test bakes its curves
 * into one table, gives table and mesh to an emitter made by the server, then steps time by hand.
 * Without precalc, the first Trigger only starts the timeline, so a test needs a second, later one
 * before it sees particles. Vertices are written after Trigger, between the server's BeginScene
 * and EndScene. Random draws come from one seeded generator, so the seed and the number of draws
 * both affect results.
 */
#include <gtest/gtest.h>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "engine/gfx2/zd3d9server.h"
#include "engine/mathlib/vector3envelopecurve.h"
#include "engine/mathlib/zenvelopecurve.h"
#include "engine/particle/zparticleserver2.h"
#include "engine/resource/zresourceserver.h"
#include "engine/scene/zparticlenodecore.h"
#include "engine/scene/zrendercontext.h"
#include "engine/variable/zvariableserver.h"
#include "foundation/util/random.h"
#include "engine/gfx2/zshader2.h"
#include "support/devicefixture.h"
#include "support/kernelfixture.h"
#include "support/recordinggfxserver.h"

// kept to this file: the test files are compiled in batches
namespace particle_test
{

namespace
{
typedef zParticle2Emitter E;

// an emitter mesh of width 4: a triangle of vertices at the origin with
// normals packed as bytes
class FakeEmitterMesh : public zParticleEmitterMesh
{
public:
    // All three vertices share one point, so wherever on the triangle a particle starts, its
    // position comes from the emitter transform alone.
    FakeEmitterMesh()
    {
        for (int i = 0; i < 3; i++)
        {
            this->Add(vector3(0.0f, 0.0f, 0.0f), 128, 255, 128);
            this->indices.push_back((uint16_t)i);
        }
    }
    void Add(const vector3& p, unsigned char nx, unsigned char ny, unsigned char nz)
    {
        float packed;
        unsigned char b[4] = { nx, ny, nz, 0 };
        // Copies the four bytes bit for bit into the float slot. Assigning them as numbers would
        // convert the value and destroy the packing.
        memcpy(&packed, b, 4);
        // The insert may reallocate the vector, so Add must not run while a caller still uses
        // pointers from Lock.
        this->vertices.insert(this->vertices.end(), { p.x, p.y, p.z, packed });
    }
    // Hands out pointers into the vectors without copying and reports success. The width is
    // counted in floats per vertex: three for the position and one for the packed normal.
    bool Lock(int, const float*& v, int& width, const uint16_t*& idx, int& first, int& num) override
    {
        this->locks++;
        v = this->vertices.data();
        width = 4;
        idx = this->indices.data();
        first = 0;
        num = (int)this->indices.size();
        return true;
    }
    void Unlock() override { this->unlocks++; }
    std::vector<float> vertices;
    std::vector<uint16_t> indices;
    // Lock and Unlock count separately, so a test can compare the two and find a lock that was
    // left open.
    int locks = 0;
    int unlocks = 0;
};

class Particles : public TestSupport::KernelFixture
{
protected:
    void SetUp() override
    {
        TestSupport::KernelFixture::SetUp();
        // Installed before the particle server is created and opened, so the recording server is
        // already in place by then.
        this->gfx = TestSupport::RecordingGfxServer::Install(this->ks);
        this->server = (zParticleServer2*)this->ks->New("zparticleserver2", "/sys/servers/particle");
        this->server->Open();
        // A fixed seed per test keeps its random draws independent of the tests that ran before
        // it.
        Util::SRand(1);
    }
    // every curve constant: frequency, lifetime, velocity, size
    void Curves(float freq, float life, float velocity = 0.0f, float size = 1.0f)
    {
        // Four equal key values give the same result at every position, and the trailing zeros add
        // no wave on top.
        this->curves[E::EmissionFrequency].SetParameters(freq, freq, freq, freq, 0.2f, 0.8f, 0, 0, 0);
        this->curves[E::ParticleLifeTime].SetParameters(life, life, life, life, 0.2f, 0.8f, 0, 0, 0);
        this->curves[E::ParticleStartVelocity].SetParameters(velocity, velocity, velocity, velocity, 0.2f, 0.8f, 0, 0, 0);
        this->curves[E::ParticleSize].SetParameters(size, size, size, size, 0.2f, 0.8f, 0, 0, 0);
        this->curves[E::ParticleVelocityFactor].SetParameters(1, 1, 1, 1, 0.2f, 0.8f, 0, 0, 0);
        this->curves[E::ParticleAlpha].SetParameters(1, 1, 1, 1, 0.2f, 0.8f, 0, 0, 0);
        // The emitters get this baked table, not the curves. A test that changes a curve or the
        // colour after calling Curves has to build the table again, or the change has no effect.
        E::BuildCurveTable(this->curves, &this->rgb, this->table);
    }
    // The server owns the result, so callers never release it. The set-up flag goes on last, once
    // the emitter has both curves and mesh.
    E* NewEmitter()
    {
        E* e = this->server->NewParticleEmitter();
        e->SetStaticCurves(this->table);
        e->SetEmitterMesh(&this->mesh);
        e->SetIsSetUp(true);
        return e;
    }
    // one frame of the emitters: simulate to t and write vertices
    void Frame(std::vector<E*> emitters, float t)
    {
        // The emitters write into one shared vertex buffer in list order, so the order passed in
        // decides who gets the space when it runs short. Trigger comes before FillVertices so that
        // the vertices show the state at t.
        this->server->BeginScene();
        for (E* e : emitters)
        {
            e->Trigger(t);
            e->FillVertices(t);
        }
        this->server->EndScene();
    }
    std::vector<float> Vertices(const E* e)
    {
        // GetFirstVertex counts vertices while the buffer is an array of floats, hence the factor
        // VertexWidth. The result is a copy, so it can be compared after a later frame has
        // rewritten the buffer.
        const float* v = this->server->GetParticleMesh().GetVertices() + e->GetFirstVertex() * E::VertexWidth;
        return std::vector<float>(v, v + e->GetNumVertices() * E::VertexWidth);
    }

    TestSupport::RecordingGfxServer* gfx = 0;
    zParticleServer2* server = 0;
    FakeEmitterMesh mesh;
    zEnvelopeCurve curves[E::CurveTypeCount];
    zVector3EnvelopeCurve rgb;
    // Stored row by row: the value of a curve sits at row * CurveTypeCount + curve type. It stays
    // zero until Curves fills it.
    float table[(int)E::CurveTableRows * (int)E::CurveTypeCount] = {};
};
} // namespace

TEST(ParticleCurves, EnvelopeCurveSegmentsModulationAndClamping)
{
    zEnvelopeCurve c;
    // The keys are 0 at position 0, 10 at 0.25, 20 at 0.75 and 40 at 1, with straight lines
    // between them. Position 0.875 is halfway through the last segment, so it gives 30; positions
    // -1 and 2 are clamped to the end values 0 and 40.
    c.SetParameters(0, 10, 20, 40, 0.25f, 0.75f, 0, 0, 0);
    const float cases[][2] = {
        { 0.0f, 0.0f }, { 0.125f, 5.0f }, { 0.25f, 10.0f }, { 0.5f, 15.0f }, { 0.75f, 20.0f },
        { 0.875f, 30.0f }, { -1.0f, 0.0f }, { 2.0f, 40.0f },
    };
    for (const auto& tc : cases)
    {
        EXPECT_NEAR(tc[1], c.GetValue(tc[0]), 1e-5) << "pos " << tc[0];
    }
    zEnvelopeCurve five;
    // With flat keys, whatever differs from 5 is the modulation. At 0.3 the sine adds about 0.951;
    // function 3 below is a cosine and takes away about 0.309.
    five.SetParameters(5, 5, 5, 5, 0.2f, 0.8f, 1, 1, 0);
    EXPECT_NEAR(5.0f + std::sin(2.0 * M_PI * 0.3), five.GetValue(0.3f), 1e-5);
    five.SetParameters(5, 5, 5, 5, 0.2f, 0.8f, 1, 1, 3);
    EXPECT_NEAR(5.0f + std::cos(2.0 * M_PI * 0.3), five.GetValue(0.3f), 1e-5);
    // A negative second modulation argument drops the wave instead of inverting it: an inverted
    // sine would give about 4.05 here.
    five.SetParameters(5, 5, 5, 5, 0.2f, 0.8f, 1, -1, 0);
    EXPECT_FLOAT_EQ(5.0f, five.GetValue(0.3f));
}

TEST(ParticleCurves, CurveTableRowsColourAndAlpha)
{
    zEnvelopeCurve curves[E::CurveTypeCount];
    // Rises from 0 to 1 over the first half and then stays flat, so row 25, at position 0.25, has
    // to hold 0.5.
    curves[E::ParticleSize].SetParameters(0, 1, 1, 1, 0.5f, 0.8f, 0, 0, 0);
    curves[E::ParticleAlpha].SetParameters(0.999f, 0.999f, 0.5f, 0.5f, 0.2f, 0.5f, 0, 0, 0);
    // The 7 is a marker that must not turn up in the table, because the colour curve takes over
    // this column.
    curves[E::ParticleRGB].SetParameters(7, 7, 7, 7, 0.2f, 0.8f, 0, 0, 0);
    zVector3EnvelopeCurve rgb;
    rgb.SetParameters(vector3(1, 0.5f, 0), vector3(1, 0.5f, 0), vector3(1.5f, -0.2f, 0.5f), vector3(1.5f, -0.2f, 0.5f),
                      0.2f, 0.5f);
    std::vector<float> table((int)E::CurveTableRows * (int)E::CurveTypeCount);
    E::BuildCurveTable(curves, &rgb, table.data());
    auto at = [&](int row, int col) { return table[row * E::CurveTypeCount + col]; };

    // row i samples position i / 100, the last one 0.99
    EXPECT_FLOAT_EQ(0.0f, at(0, E::ParticleSize));
    EXPECT_FLOAT_EQ(0.5f, at(25, E::ParticleSize));
    EXPECT_FLOAT_EQ(1.0f, at(99, E::ParticleSize));
    // alpha as a truncated byte value: 0.999 gives 254
    EXPECT_FLOAT_EQ(254.0f, at(0, E::ParticleAlpha));
    // 0.5 * 255 is 127.5, which truncates to 127; rounding would give 128.
    EXPECT_FLOAT_EQ(127.0f, at(60, E::ParticleAlpha));
    // colour (1, 0.5, 0) packs to ff 7f 00, replacing the scalar curve
    EXPECT_FLOAT_EQ((float)0xff7f00, at(10, E::ParticleRGB));
    // components outside 0..1 are clamped, not spilled into the neighbour byte
    EXPECT_FLOAT_EQ((float)0xff007f, at(80, E::ParticleRGB));
    // the default colour curve is white
    zVector3EnvelopeCurve white;
    E::BuildCurveTable(curves, &white, table.data());
    // A float holds whole numbers exactly up to 2 to the power of 24, so all 24 bits of a packed
    // colour survive in the float table.
    EXPECT_FLOAT_EQ((float)0xffffff, at(50, E::ParticleRGB));
}

TEST_F(Particles, EmissionBudgetAgesParticlesWithinTheStep)
{
    // The capacity is frequency times lifetime: 10 a second for 2 seconds makes room for 20
    // particles.
    this->Curves(10.0f, 2.0f);
    E* e = this->NewEmitter();
    e->Trigger(0.0f);
    EXPECT_EQ(20, e->GetMaxParticleCount());
    EXPECT_EQ(0, e->GetNumLive());
    // A step of 0.25 s holds two whole intervals of 0.1 s. The first particle is born at the start
    // of the step and is 0.25 s old at its end, the second 0.15 s, and the 0.05 s left over is
    // carried into the next step.
    e->Trigger(0.25f);
    ASSERT_EQ(2, e->GetNumLive());
    EXPECT_NEAR(0.25f, e->GetParticle(0).age, 1e-4);
    EXPECT_NEAR(0.15f, e->GetParticle(1).age, 1e-4);
    EXPECT_NEAR(0.05f, e->GetRemainder(), 1e-4);
    EXPECT_EQ(this->mesh.locks, this->mesh.unlocks);

    // a full buffer consumes the budget without creating particles: 28
    // intervals in this step, room for 20 (the two old ones die first)
    e->Trigger(3.0f);
    EXPECT_EQ(20, e->GetNumLive());
    EXPECT_LT(e->GetRemainder(), 0.1f);
}

TEST_F(Particles, NoFrequencyNoBurstAndNoCapacityNoParticles)
{
    // frequency 10 only in the second half of a 2-second period
    this->Curves(10.0f, 1.0f);
    // In a period of 2 s the frequency is 0 up to position 0.49 and reaches 10 at 0.5, which is
    // second 1. The loop below stops at 0.9 s, position 0.45, and so stays in the silent part.
    this->curves[E::EmissionFrequency].SetParameters(0, 0, 10, 10, 0.49f, 0.5f, 0, 0, 0);
    E::BuildCurveTable(this->curves, &this->rgb, this->table);
    E* e = this->NewEmitter();
    e->SetEmissionDuration(2.0f);
    for (int i = 0; i <= 9; i++)
        e->Trigger(0.1f * (float)i);
    EXPECT_EQ(0, e->GetNumLive());
    EXPECT_FLOAT_EQ(0.0f, e->GetRemainder());
    // The previous trigger was at 0.9, so this step lasts 0.15 s. At 10 a second that is one and a
    // half intervals, enough for one particle.
    e->Trigger(1.05f);
    // the silent second did not pile up: one step of 0.1 s emits one
    EXPECT_EQ(1, e->GetNumLive());

    // curves without lifetime give no buffer: nothing is emitted or drawn
    this->Curves(10.0f, 0.0f);
    E* none = this->NewEmitter();
    // Two frames are needed: an emitter with room would also emit nothing on the first one, so
    // only the second proves the point.
    this->Frame({ none }, 0.0f);
    this->Frame({ none }, 1.0f);
    EXPECT_EQ(0, none->GetMaxParticleCount());
    EXPECT_EQ(0, none->GetNumLive());
    EXPECT_EQ(0, none->GetNumVertices());
}

TEST_F(Particles, BillboardVerticesOfOneParticle)
{
    // One particle a second and no start velocity: the frame at 1.0 holds exactly one particle,
    // resting at the emitter position. That allows exact checks on each vertex.
    this->Curves(1.0f, 10.0f, 0.0f, 2.0f);
    this->rgb.SetParameters(vector3(1, 0, 0), vector3(1, 0, 0), vector3(1, 0, 0), vector3(1, 0, 0), 0.2f, 0.8f);
    E::BuildCurveTable(this->curves, &this->rgb, this->table);
    E* e = this->NewEmitter();
    // Equal minimum and maximum leave the random start rotation a single possible value.
    e->SetStartRotationMin(0.5f);
    e->SetStartRotationMax(0.5f);
    matrix44 m;
    m.translate(vector3(1, 2, 3));
    e->SetTransform(m);
    this->Frame({ e }, 0.0f);
    this->Frame({ e }, 1.0f);
    ASSERT_EQ(1, e->GetNumLive());
    std::vector<float> v = this->Vertices(e);
    ASSERT_EQ(6u * E::VertexWidth, v.size());
    // corner uv pattern, corner angles, and the shared fields of every vertex
    const float uv[6][2] = { { 0, 0 }, { 0, 1 }, { 1, 1 }, { 0, 0 }, { 1, 1 }, { 1, 0 } };
    // In units of pi; the check below multiplies by Z_PI. The quad is two triangles, so the
    // corners at indices 0 and 2 come back at 3 and 4 with the same uv and angle.
    const float angle[6] = { 0.5f, 1.0f, 1.5f, 0.5f, 1.5f, 2.0f };
    for (int i = 0; i < 6; i++)
    {
        // Offsets checked here, in floats: 0 position, 3 right direction, 6 uv, 8 rotation, 10
        // alpha as a byte value, 11 corner angle, 12 size and 13 packed colour. They have to
        // change together with the vertex layout.
        const float* x = &v[i * E::VertexWidth];
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(1.0f, x[0]);
        EXPECT_FLOAT_EQ(2.0f, x[1]);
        EXPECT_FLOAT_EQ(3.0f, x[2]);
        EXPECT_FLOAT_EQ(1.0f, x[3]);  // the viewer's right direction
        EXPECT_FLOAT_EQ(uv[i][0], x[6]);
        EXPECT_FLOAT_EQ(uv[i][1], x[7]);
        EXPECT_FLOAT_EQ(0.5f, x[8]);  // rotation
        EXPECT_FLOAT_EQ(255.0f, x[10]);
        // The corner angle already contains the particle's rotation, in radians. For the first
        // corner it is 0.5 + 0.785 + 1.571, about 2.856.
        EXPECT_NEAR(0.5f + Z_PI / 4 + angle[i] * Z_PI, x[11], 1e-5);
        EXPECT_FLOAT_EQ(2.0f, x[12]);
        EXPECT_FLOAT_EQ((float)0xff0000, x[13]);
    }
}

TEST_F(Particles, StretchedVerticesAndOutputOrder)
{
    this->Curves(10.0f, 10.0f, 1.0f);
    E* e = this->NewEmitter();
    e->SetParticleStretch(0.5f);
    e->SetViewAngleFade(true);
    this->Frame({ e }, 0.0f);
    this->Frame({ e }, 0.25f);
    ASSERT_EQ(2, e->GetNumLive());
    std::vector<float> v = this->Vertices(e);
    ASSERT_EQ(12u * E::VertexWidth, v.size());
    // the first particle, aged 0.25 (below the stretch time): stretched over its age
    const E::Particle& p = e->GetParticle(0);
    // Vertex 0 sits at the head of the stretched quad and vertex 1 at its tail. The tail lies 0.25
    // s of travel behind, the particle's age, although the stretch time is 0.5 s; otherwise it
    // would reach back beyond the birth of the particle.
    const float* start = &v[1 * E::VertexWidth];
    vector3 expected = p.pos - p.vel * p.age;
    EXPECT_NEAR(expected.x, start[0], 1e-5);
    EXPECT_NEAR(expected.y, start[1], 1e-5);
    EXPECT_NEAR(p.pos.y, v[1], 1e-5);
    // The field carries two things: the alpha byte of 255, and 256 added on top for view angle
    // fade. As alpha never exceeds 255, the two do not overlap.
    EXPECT_FLOAT_EQ(255.0f + 256.0f, v[10]);
    // the newest particle first when renderOldestFirst is set
    e->SetRenderOldestFirst(true);
    // Only 0.01 s passes. With the 0.05 s carried over this is still less than one interval of 0.1
    // s, so the same two particles are drawn in the other order.
    this->Frame({ e }, 0.26f);
    v = this->Vertices(e);
    EXPECT_NEAR(e->GetParticle(e->GetNumLive() - 1).pos.y, v[1], 1e-5);
    // This index picks the y of the very last vertex in the buffer, which belongs to the particle
    // written last and lies at its head end.
    EXPECT_NEAR(e->GetParticle(0).pos.y, v[(v.size() / E::VertexWidth - 1) * E::VertexWidth + 1], 1e-5);
}

TEST_F(Particles, SameSeedSameVertices)
{
    this->Curves(40.0f, 3.0f, 2.0f);
    this->curves[E::ParticleSpreadMax].SetParameters(30, 30, 30, 30, 0.2f, 0.8f, 0, 0, 0);
    E::BuildCurveTable(this->curves, &this->rgb, this->table);
    auto run = [&](uint32_t seed)
    {
        // Seeded before the emitter is made, so that each draw from its creation onwards repeats.
        Util::SRand(seed);
        E* e = this->NewEmitter();
        e->SetTileCount(4);
        e->SetGravity(-9.81f);
        e->SetVelocityRandomize(0.5f);
        e->SetSizeRandomize(0.5f);
        e->SetRandomRotDir(true);
        for (int i = 0; i <= 20; i++)
            this->Frame({ e }, 0.05f * (float)i);
        // Copied out before the emitter is deleted, since its vertex range is read through the
        // emitter.
        std::vector<float> v = this->Vertices(e);
        this->server->DeleteParticleEmitter(e);
        return v;
    };
    std::vector<float> a = run(7);
    // One second at 40 a second gives about 40 quads. Without this lower bound two empty results
    // would compare as equal and pass.
    EXPECT_GT(a.size(), 6u * 30 * E::VertexWidth);
    EXPECT_EQ(a, run(7));
    EXPECT_NE(a, run(8));
}

TEST_F(Particles, RandomTileStaysWithinTheTexture)
{
    // a seed whose fifth draw (the tile) is the largest value
    uint32_t seed = 1;
    for (;; seed++)
    {
        Util::SRand(seed);
        // Skips the draws that come before the tile when a particle is emitted. The count of 4 has
        // to follow any change in the order of those draws, or the found seed no longer hits the
        // largest tile value.
        for (int i = 0; i < 4; i++)
            Util::Rand();
        if (Util::RandMax == Util::Rand())
            break;
    }
    this->Curves(1.0f, 10.0f);
    E* e = this->NewEmitter();
    e->SetTileCount(4);
    e->Trigger(0.0f);
    // The search has advanced the generator, so the seed is set again. This comes after the first
    // Trigger, so the emitting step starts at draw one.
    Util::SRand(seed);
    e->Trigger(1.0f);
    ASSERT_EQ(1, e->GetNumLive());
    // Four tiles are each 0.25 high. The largest draw has to land in the last one, index 3, from
    // 0.75 to 1; an index of 4 would run from 1 to 1.25, outside the texture.
    EXPECT_FLOAT_EQ(0.75f, e->GetParticle(0).uvMin.y);
    EXPECT_FLOAT_EQ(1.0f, e->GetParticle(0).uvMax.y);
    // A tile count of zero is raised to 1, so the height of a tile, one over the count, stays
    // defined.
    e->SetTileCount(0);
    EXPECT_EQ(1, e->GetTileCount());
}

TEST_F(Particles, SharedBufferFillsUpAndLaterEmittersDrawLess)
{
    // each emitter holds 4000 particles (24000 vertices); two exceed 45000
    this->Curves(2000.0f, 2.0f);
    E* a = this->NewEmitter();
    E* b = this->NewEmitter();
    E* c = this->NewEmitter();
    this->Frame({ a, b, c }, 0.0f);
    this->Frame({ a, b, c }, 2.5f);
    EXPECT_EQ(4000, a->GetNumLive());
    EXPECT_EQ(24000, a->GetNumVertices());
    // The first emitter takes 24000 of the 45000 vertices, which leaves 21000, or 3500 whole
    // quads, for the second and none for the third.
    EXPECT_EQ(21000, b->GetNumVertices());
    EXPECT_EQ(24000, b->GetFirstVertex());
    EXPECT_EQ(0, c->GetNumVertices());
    EXPECT_EQ(zParticleServer2::MaxParticleVertices, b->GetFirstVertex() + b->GetNumVertices());
}

TEST_F(Particles, RestartsPeriodsSleepAndPrecalc)
{
    // With a lifetime of 100 s no particle dies during this test, so the live count equals the
    // number emitted since the last restart.
    this->Curves(10.0f, 100.0f);
    // a non-looping emitter emits during its period only
    E* once = this->NewEmitter();
    once->SetLoop(false);
    once->SetEmissionDuration(1.0f);
    for (int i = 0; i <= 30; i++)
        once->Trigger(0.1f * (float)i);
    int live = once->GetNumLive();
    // The tolerance of one allows for rounding: whether the last particle still falls inside the
    // period depends on sums of 0.1.
    EXPECT_NEAR(10, live, 1);
    // time going back drops every particle and restarts
    once->Trigger(0.5f);
    EXPECT_EQ(0, once->GetNumLive());
    // The trigger that went back only restarted the timeline at 0.5, so this step of 0.2 s emits
    // two particles.
    once->Trigger(0.7f);
    EXPECT_EQ(2, once->GetNumLive());

    // a looping emitter starts its next period when one ends
    E* looped = this->NewEmitter();
    looped->SetEmissionDuration(1.0f);
    for (int i = 0; i <= 12; i++)
        looped->Trigger(0.1f * (float)i);
    EXPECT_TRUE(looped->HasLooped());

    // precalc runs whole steps of 0.2 s ahead on the first trigger
    E* pre = this->NewEmitter();
    // One second ahead is five steps of 0.2 s and about 10 particles. The emitter still ends at
    // the trigger time of 5.0, so the next step does not count that second again.
    pre->SetPrecalcTime(1.0f);
    pre->Trigger(5.0f);
    EXPECT_NEAR(10, pre->GetNumLive(), 1);
    EXPECT_NEAR(5.0f, pre->GetLastTime(), 1e-5);

    // at exactly the activity distance the emitter sleeps: its timeline is frozen
    E* far = this->NewEmitter();
    far->SetActivityDistance(5.0f);
    matrix44 m;
    // The point (3, 4, 0) is exactly 5 from the origin, which puts the emitter right on the limit
    // and tests the equal case.
    m.translate(vector3(3, 4, 0));
    far->SetTransform(m);
    far->Trigger(0.0f);
    float start = far->GetStartTime();
    far->Trigger(1.0f);
    EXPECT_EQ(0, far->GetNumLive());
    // The start time moves along with the clock, so the emitter's own elapsed time stands still
    // while it sleeps.
    EXPECT_FLOAT_EQ(start + 1.0f, far->GetStartTime());
    far->SetActivityDistance(5.01f);
    far->Trigger(2.0f);
    // Ten and not twenty: only the second after waking counts, and the time slept through is not
    // made up.
    EXPECT_EQ(10, far->GetNumLive());
}

TEST_F(Particles, ServerOwnsAndDeletesEmitters)
{
    E* a = this->server->NewParticleEmitter();
    this->server->NewParticleEmitter();
    EXPECT_EQ(2, this->server->GetNumEmitters());
    this->server->DeleteParticleEmitter(a);
    EXPECT_EQ(1, this->server->GetNumEmitters());
    // This emitter lives on the stack and was not made by the server, so the server has to leave
    // it alone: deleting it would free memory that was never allocated on the heap.
    E stray;
    this->server->DeleteParticleEmitter(&stray);
    EXPECT_EQ(1, this->server->GetNumEmitters());
    // Closing deletes the emitters the server still owns, so emitter pointers from before must not
    // be used afterwards.
    this->server->Close();
    EXPECT_EQ(0, this->server->GetNumEmitters());
    this->server->Open();
}

namespace
{
// particles on the OpenGL device, under a virtual X server, drawn with the
// stock particle effect and a white texture
class ParticleDrawing : public TestSupport::DeviceFixture
{
protected:
    void SetUp() override
    {
        TestSupport::DeviceFixture::SetUp();
        // Without a device there is nothing to set up. The members stay null, which is why
        // TearDown tests each one before releasing it.
        if (!this->gfx)
            return;
        this->Open();
        this->server = (zParticleServer2*)this->ks->New("zparticleserver2", "/sys/servers/particle");
        this->server->Open();
        this->shader = this->gfx->NewShader("particle");
        this->shader->SetFilename("shaders:particle.fx");
        // A failed ASSERT returns from SetUp at once, so the members set further down are still
        // null when TearDown runs.
        ASSERT_TRUE(this->shader->Load());
        this->white = this->gfx->NewTexture("textures:system/white.dds");
        this->white->SetFilename("textures:system/white.dds");
        ASSERT_TRUE(this->white->Load());
        this->shader->SetTexture(zShaderState::DiffMap0, this->white);
        Util::SRand(1);
    }
    void TearDown() override
    {
        // Server, shader and texture are released before the base TearDown, while the device
        // fixture is still up.
        if (this->server)
            this->server->Release();
        if (this->shader)
            this->shader->Release();
        if (this->white)
            this->white->Release();
        TestSupport::DeviceFixture::TearDown();
    }
    // simulates to t, writes the vertices and draws them
    void Frame(E* e, float t)
    {
        // A failed ASSERT leaves only this helper, not the test that called it. On success the
        // frame is left open, so that the caller can read pixels before EndFrame closes it.
        ASSERT_TRUE(this->Begin());
        this->server->BeginScene();
        e->Trigger(t);
        e->FillVertices(t);
        this->server->EndScene();
        this->gfx->SetShader(this->shader);
        this->shader->Begin(false);
        this->shader->BeginPass(0);
        // Drawing waits until EndScene has finished the vertex writing, and takes place inside the
        // open shader pass.
        e->Render();
        this->shader->EndPass();
        this->shader->End();
    }
    void EndFrame() { this->End(); }

    zParticleServer2* server = 0;
    zShader2* shader = 0;
    zTexture2* white = 0;
    FakeEmitterMesh mesh;
};
} // namespace

TEST_F(ParticleDrawing, ParticlesAreDrawnAsColouredQuadsFacingTheViewer)
{
    zEnvelopeCurve curves[E::CurveTypeCount];
    curves[E::EmissionFrequency].SetParameters(1, 1, 1, 1, 0.2f, 0.8f, 0, 0, 0);
    curves[E::ParticleLifeTime].SetParameters(10, 10, 10, 10, 0.2f, 0.8f, 0, 0, 0);
    curves[E::ParticleSize].SetParameters(0.5f, 0.5f, 0.5f, 0.5f, 0.2f, 0.8f, 0, 0, 0);
    curves[E::ParticleAlpha].SetParameters(1, 1, 1, 1, 0.2f, 0.8f, 0, 0, 0);
    zVector3EnvelopeCurve rgb;
    rgb.SetParameters(vector3(1, 0.5f, 0), vector3(1, 0.5f, 0), vector3(1, 0.5f, 0), vector3(1, 0.5f, 0), 0.2f, 0.8f);
    float table[(int)E::CurveTableRows * (int)E::CurveTypeCount];
    E::BuildCurveTable(curves, &rgb, table);

    E* e = this->server->NewParticleEmitter();
    e->SetStaticCurves(table);
    e->SetEmitterMesh(&this->mesh);
    e->SetIsSetUp(true);
    matrix44 m;
    // At this depth one unit covers 16 pixels: x = 0 falls on column 32 and x = 1 on column 48.
    m.translate(vector3(1.0f, 0.0f, -5.0f));
    e->SetTransform(m);

    // the first frame has no particle yet
    this->Frame(e, 0.0f);
    EXPECT_EQ(0, e->GetNumVertices());
    EXPECT_EQ((std::array<int, 3>{ 0, 0, 0 }), this->Pixel(48, 32));
    this->EndFrame();

    // one particle at x = 1: a square of half-diagonal 0.5 around pixel (48, 32)
    this->Frame(e, 1.0f);
    EXPECT_EQ(6, e->GetNumVertices());
    EXPECT_EQ((std::array<int, 3>{ 255, 127, 0 }), this->Pixel(48, 32));
    // The half-diagonal of 0.5 is 8 pixels, so half a side is about 5.7. This pixel is 4 off the
    // centre both ways and lies inside, while column 58 is 10 off and lies outside.
    EXPECT_EQ((std::array<int, 3>{ 255, 127, 0 }), this->Pixel(52, 28));
    EXPECT_EQ((std::array<int, 3>{ 0, 0, 0 }), this->Pixel(58, 32));
    EXPECT_EQ((std::array<int, 3>{ 0, 0, 0 }), this->Pixel(32, 32));
    this->EndFrame();
}

namespace
{
// the per-node half of particles, on plain render contexts
class ParticleNodes : public Particles
{
protected:
    void SetUp() override
    {
        Particles::SetUp();
        this->ks->New("zvariableserver", "/sys/servers/variable");
    }
    // a context carrying time and wind
    void Vars(zRenderContext& rc, float time)
    {
        // Both variables are found by name. GetTime needs the first and UpdateEmitter the second,
        // and each stops the program if its variable is absent.
        zVariableServer* vs = zVariableServer::Instance();
        rc.SetVariable(zVariable(vs->GetVariableHandleByName("time"), time));
        const float wind[4] = { 1, 0, 0, 2 };
        rc.SetVariable(zVariable(vs->GetVariableHandleByName("wind"), wind));
    }
};
} // namespace

TEST_F(ParticleNodes, EveryNodeKeepsItsOwnEmitterPerContext)
{
    zParticleNodeCore a, b;
    // Each node has a variable handle of its own, under which a context keeps that node's emitter.
    // With a shared handle the second node would overwrite the first one's emitter.
    EXPECT_NE(a.GetEmitterVarHandle(), b.GetEmitterVarHandle());
    zRenderContext rc1, rc2;
    for (zRenderContext* rc : { &rc1, &rc2 })
    {
        a.CreateEmitter(rc);
        b.CreateEmitter(rc);
    }
    EXPECT_EQ(4, this->server->GetNumEmitters());
    EXPECT_NE(a.GetEmitter(&rc1), b.GetEmitter(&rc1));
    EXPECT_NE(a.GetEmitter(&rc1), a.GetEmitter(&rc2));
    a.DestroyEmitter(&rc1);
    EXPECT_EQ(3, this->server->GetNumEmitters());
    // After DestroyEmitter the context still has the variable but it holds null. A context that
    // never had an emitter created lacks the variable altogether and fails the assertion below.
    EXPECT_EQ(nullptr, a.GetEmitter(&rc1));
    zRenderContext other;
    // EXPECT_DEATH runs the call in a child process, so the failed assertion does not end this
    // test. The text is matched against what the child writes to stderr.
    EXPECT_DEATH(a.GetEmitter(&other), "varEmitter != 0");
}

TEST_F(ParticleNodes, UpdateHandsTheEmitterSettingsCurvesAndWind)
{
    zParticleNodeCore core;
    zEnvelopeCurve c;
    c.SetParameters(10, 10, 10, 10, 0.2f, 0.8f, 0, 0, 0);
    core.SetCurve(E::EmissionFrequency, c);
    c.SetParameters(2, 2, 2, 2, 0.2f, 0.8f, 0, 0, 0);
    core.SetCurve(E::ParticleLifeTime, c);
    core.gravity = 0.0f;
    zRenderContext rc;
    this->Vars(rc, 0.0f);
    core.CreateEmitter(&rc);
    E* e = core.GetEmitter(&rc);
    EXPECT_EQ(0.0f, core.GetTime(&rc));

    // Pairs of the node's tileTexture and the tile count expected on the emitter: 0 becomes 1,
    // other values pass through.
    const int tiles[][2] = { { 0, 1 }, { 1, 1 }, { 4, 4 } };
    for (const auto& t : tiles)
    {
        core.tileTexture = t[0];
        core.UpdateEmitter(&rc, e, matrix44(), matrix44(), &this->mesh, 0);
        EXPECT_EQ(t[1], e->GetTileCount()) << "tileTexture " << t[0];
    }
    EXPECT_TRUE(core.AreCurvesValid());
    EXPECT_TRUE(e->IsSetUp());
    e->Trigger(0.0f);
    EXPECT_EQ(20, e->GetMaxParticleCount());

    // a higher frequency changes the emission next frame, not the capacity
    c.SetParameters(40, 40, 40, 40, 0.2f, 0.8f, 0, 0, 0);
    // SetCurve only marks the table as out of date. The next UpdateEmitter builds it again, so the
    // new frequency takes effect from there.
    core.SetCurve(E::EmissionFrequency, c);
    EXPECT_FALSE(core.AreCurvesValid());
    core.UpdateEmitter(&rc, e, matrix44(), matrix44(), &this->mesh, 0);
    e->Trigger(0.1f);
    // 0.1 s at 40 a second emits four. The capacity was fixed at 10 * 2 = 20 by the first trigger
    // and does not grow to 80.
    EXPECT_EQ(4, e->GetNumLive());
    EXPECT_EQ(20, e->GetMaxParticleCount());

    EXPECT_DEATH(core.SetCurve(17, c), "curveType < zParticle2Emitter::CurveTypeCount");
    zRenderContext bare;
    // The context gets an emitter but no variables, so the calls below fail on the missing
    // variable and not on a missing emitter.
    core.CreateEmitter(&bare);
    EXPECT_DEATH(core.GetTime(&bare), "No 'time' variable provided by application!");
    EXPECT_DEATH(core.UpdateEmitter(&bare, core.GetEmitter(&bare), matrix44(), matrix44(), 0, 0),
                 "No 'wind' variable provided by application!");
}

TEST_F(ParticleDrawing, AFountainRisesAndFallsUnderGravity)
{
    // a fountain: particles leave upwards within 20 degrees, fall back, fade to blue
    zEnvelopeCurve curves[E::CurveTypeCount];
    curves[E::EmissionFrequency].SetParameters(200, 200, 200, 200, 0.2f, 0.8f, 0, 0, 0);
    curves[E::ParticleLifeTime].SetParameters(2, 2, 2, 2, 0.2f, 0.8f, 0, 0, 0);
    curves[E::ParticleStartVelocity].SetParameters(4, 4, 4, 4, 0.2f, 0.8f, 0, 0, 0);
    curves[E::ParticleSpreadMax].SetParameters(20, 20, 20, 20, 0.2f, 0.8f, 0, 0, 0);
    curves[E::ParticleSize].SetParameters(0.12f, 0.15f, 0.15f, 0.08f, 0.2f, 0.8f, 0, 0, 0);
    curves[E::ParticleAlpha].SetParameters(1, 1, 0.8f, 0, 0.2f, 0.8f, 0, 0, 0);
    curves[E::ParticleVelocityFactor].SetParameters(1, 1, 1, 1, 0.2f, 0.8f, 0, 0, 0);
    curves[E::ParticleMass].SetParameters(1, 1, 1, 1, 0.2f, 0.8f, 0, 0, 0);
    zVector3EnvelopeCurve rgb;
    rgb.SetParameters(vector3(1, 1, 0.6f), vector3(1, 0.6f, 0.1f), vector3(0.8f, 0.2f, 0.1f), vector3(0.2f, 0.2f, 1),
                      0.2f, 0.8f);
    float table[(int)E::CurveTableRows * (int)E::CurveTypeCount];
    E::BuildCurveTable(curves, &rgb, table);

    E* e = this->server->NewParticleEmitter();
    e->SetStaticCurves(table);
    e->SetEmitterMesh(&this->mesh);
    e->SetIsSetUp(true);
    e->SetGravity(-4.0f);
    e->SetVelocityRandomize(0.3f);
    matrix44 m;
    // At 16 pixels a unit, 1.5 below the centre is 24 rows below row 32. The jet therefore starts
    // at about row 56, where the scan further down ends.
    m.translate(vector3(0.0f, -1.5f, -5.0f));
    e->SetTransform(m);
    for (int i = 0; i <= 60; i++)
    {
        this->Frame(e, (float)i / 30.0f);
        // The last frame stays open, because the pixel checks and the screenshot read it before
        // EndFrame.
        if (i < 60)
            this->EndFrame();
    }
    // 200 a second for 2 s is a capacity of 400; the bound of 300 leaves room for particles that
    // expire near the end.
    EXPECT_GT(e->GetNumLive(), 300);
    // the jet above the emitter is lit, the corners stay dark
    int lit = 0;
    for (int y = 24; y < 56; y += 2)
    {
        std::array<int, 3> p = this->Pixel(32, y);
        lit += (p[0] + p[1] + p[2] > 60) ? 1 : 0;
    }
    // The loop samples 16 rows, so more than half of them have to be lit.
    EXPECT_GT(lit, 8);
    EXPECT_EQ((std::array<int, 3>{ 0, 0, 0 }), this->Pixel(1, 1));
    EXPECT_EQ((std::array<int, 3>{ 0, 0, 0 }), this->Pixel(62, 1));
    if (const char* shot = getenv("HALVANE_PARTICLE_SHOT"))
    {
        this->gfx->SaveScreenshot(shot, zTexture2::PNG);
    }
    this->EndFrame();
}

}  // namespace particle_test
