//------------------------------------------------------------------------------
//  The graphics utilities that work on what a resource holds: mesh group
//  geometry, particle node queries, light flicker, the resource tree's
//  segments and states, and the boxes of physics composites.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>
#include "engine/character/zparticleskinshapenode2.h"
#include "engine/gfx2/zmesh2.h"
#include "engine/particle/zparticleserver2.h"
#include "engine/scene/zparticleshapenode2.h"
#include "engine/scene/zrendercontext.h"
#include "engine/scene/ztransformnode.h"
#include "engine/variable/zvariableserver.h"
#include "foundation/util/random.h"
#include "framework/graphics/entity.h"
#include "framework/graphics/resourcemanager.h"
#include "framework/util/gfxphysics.h"
#include "framework/util/gfxresourcetree.h"
#include "framework/util/lightflickerutil.h"
#include "framework/util/meshgroupgeometry.h"
#include "framework/util/particleshapenodehelper.h"
#include "framework/util/physicentitybox.h"
#include "support/kernelfixture.h"
#include "support/recordinggfxserver.h"

// kept to this file: the test files are compiled in batches
namespace graphicsutil_test
{

namespace
{
/// a mesh held in memory: vertex i is (i, 10 i, 100 i)
class MemoryMesh : public zMesh2
{
public:
    // The index count is taken before idx is moved away, as a moved-from vector has no dependable
    // size. Vertices are packed three floats each, matching the vertex width of 3 that the test
    // expects. Vertex 7, for example, becomes (7, 70, 700), so a copied vertex reveals its source
    // number.
    MemoryMesh(int numVerts, std::vector<uint16_t> idx)
    {
        this->SetVertexComponents(1);
        this->SetNumVertices(numVerts);
        this->SetNumIndices((int)idx.size());
        this->index = std::move(idx);
        for (int i = 0; i < numVerts; i++)
            this->vertex.insert(this->vertex.end(), { (float)i, 10.0f * i, 100.0f * i });
    }
    // The lock type is ignored and the vector's own storage handed out, so there is nothing to
    // copy back on unlock.
    float* LockVertices(int) override { this->locks++; return this->vertex.data(); }
    void UnlockVertices() override { this->locks--; }
    uint16_t* LockIndices(int) override { this->locks++; return this->index.data(); }
    void UnlockIndices() override { this->locks--; }
    std::vector<float> vertex;
    std::vector<uint16_t> index;
    // Locks minus unlocks, over vertices and indices together. It must be back at 0 once a user of
    // the mesh is done.
    int locks = 0;
};

class GraphicsUtil : public TestSupport::KernelFixture
{
protected:
    // New creates the missing nodes on the way as well, so one call with "barrel/model/lid" also
    // gives the barrel its "model".
    zTransformNode* Tform(const std::string& path)
    {
        return (zTransformNode*)this->ks->New("ztransformnode", path.c_str());
    }
};
} // namespace

TEST_F(GraphicsUtil, MeshGroupGeometryRenumbersTheVerticesAGroupUses)
{
    // Three groups share the ten indices: 0 to 2, 3 to 6 and 7 to 9. They cover the plain case, a
    // repeated vertex in the middle, and a group that uses one vertex three times.
    MemoryMesh* mesh = new MemoryMesh(12, { 0, 1, 2, 7, 3, 7, 9, 11, 11, 11 });
    mesh->SetNumGroups(3);
    mesh->Group(0).SetFirstIndex(0);
    mesh->Group(0).SetNumIndices(3);
    mesh->Group(1).SetFirstIndex(3);
    mesh->Group(1).SetNumIndices(4);
    mesh->Group(2).SetFirstIndex(7);
    mesh->Group(2).SetNumIndices(3);
    struct Case
    {
        int group;
        std::vector<int> sourceVertices;
        std::vector<uint16_t> indices;
    };
    // Vertices are numbered in the order in which the group first uses them. Group 1 reads 7, 3,
    // 7, 9, so 7 becomes 0, 3 becomes 1 and 9 becomes 2, and the indices turn into 0, 1, 0, 2.
    const Case cases[] = {
        { 1, { 7, 3, 9 }, { 0, 1, 0, 2 } },
        { 0, { 0, 1, 2 }, { 0, 1, 2 } },
        { 2, { 11 }, { 0, 0, 0 } },
    };
    for (const Case& c : cases)
    {
        Util::MeshGroupGeometry g;
        g.Setup(mesh, c.group);
        ASSERT_TRUE(g.IsValid());
        // Setup has unlocked whatever it locked.
        EXPECT_EQ(0, mesh->locks) << "group " << c.group;
        EXPECT_EQ(3, g.GetVertexWidth());
        ASSERT_EQ((int)c.sourceVertices.size(), g.GetNumVertices()) << "group " << c.group;
        ASSERT_EQ((int)c.indices.size(), g.GetNumIndices());
        for (size_t i = 0; i < c.indices.size(); i++)
            EXPECT_EQ(c.indices[i], g.GetIndices()[i]) << "group " << c.group << " index " << i;
        for (size_t v = 0; v < c.sourceVertices.size(); v++)
        {
            const float* p = g.GetVertices() + 3 * v;
            EXPECT_EQ((float)c.sourceVertices[v], p[0]);
            EXPECT_EQ(10.0f * c.sourceVertices[v], p[1]);
            EXPECT_EQ(100.0f * c.sourceVertices[v], p[2]);
        }
        // the destructor discards a valid geometry; Discard leaves it reusable
        if (c.group == 0)
        {
            // Setup demands an invalid geometry, so Discard has to come between two uses of one
            // object.
            g.Discard();
            EXPECT_FALSE(g.IsValid());
            g.Setup(mesh, 1);
            EXPECT_EQ(3, g.GetNumVertices());
        }
    }

    // The threadsafe style starts the test program anew for each death test and does not just
    // fork, which suits a process that may have several threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Util::MeshGroupGeometry twice;
    twice.Setup(mesh, 1);
    EXPECT_DEATH(twice.Setup(mesh, 1), "!this->IsValid\\(\\)");
    Util::MeshGroupGeometry bad;
    // The mesh has 3 groups, numbered 0 to 2, so 3 is the first index out of range.
    EXPECT_DEATH(bad.Setup(mesh, 3), "groupIndex < mesh->GetNumGroups");
    EXPECT_DEATH(bad.Discard(), "this->IsValid\\(\\)");
    twice.Discard();
    // The mesh is reference counted and given up by Release, after the last geometry has been set
    // up from it.
    mesh->Release();
}

namespace
{
// Builds emitters by hand, without a scene being rendered. The fixture supplies the curve table,
// the emitter mesh and the render context they are looked up by, and the tests move time forward
// by calling Trigger.
class ParticleHelper : public GraphicsUtil
{
protected:
    typedef zParticle2Emitter E;
    void SetUp() override
    {
        GraphicsUtil::SetUp();
        TestSupport::RecordingGfxServer::Install(this->ks);
        this->ks->New("zvariableserver", "/sys/servers/variable");
        this->server = (zParticleServer2*)this->ks->New("zparticleserver2", "/sys/servers/particle");
        this->server->Open();
        // A fixed seed gives the particles the same random values on each run.
        Util::SRand(1);
        // one particle a second living lifeTime seconds
        this->curves[E::EmissionFrequency].SetParameters(4, 4, 4, 4, 0.2f, 0.8f, 0, 0, 0);
        // Four equal values make the curve flat: each particle lives 2 seconds. The test below
        // relies on this when it jumps to time 4.
        this->curves[E::ParticleLifeTime].SetParameters(2, 2, 2, 2, 0.2f, 0.8f, 0, 0, 0);
        this->curves[E::ParticleSize].SetParameters(1, 1, 1, 1, 0.2f, 0.8f, 0, 0, 0);
        // Samples the curves into the table the emitters read, so it has to run before the first
        // call of Particles.
        E::BuildCurveTable(this->curves, &this->rgb, this->table);
    }
    zParticleShapeNode2* Particles(const std::string& path)
    {
        zParticleShapeNode2* n = (zParticleShapeNode2*)this->ks->New("zparticleshapenode2", path.c_str());
        // Emitters belong to a render context. One created for rc is found again with rc, so
        // creation and lookup have to pass the same one.
        n->GetParticleCore().CreateEmitter(&this->rc);
        E* e = n->GetEmitter(&this->rc);
        e->SetStaticCurves(this->table);
        e->SetEmitterMesh(&this->emitterMesh);
        // Marked as set up after curves and mesh are in place. The emitter has no particles until
        // the first Trigger.
        e->SetIsSetUp(true);
        e->SetLoop(true);
        return n;
    }

    /// a single vertex at the origin
    class PointMesh : public zParticleEmitterMesh
    {
    public:
        // The three indices all name vertex 0, so the emitter sees one triangle shrunk to the
        // origin, and it has no other place to emit from.
        bool Lock(int, const float*& v, int& width, const uint16_t*& idx, int& first, int& num) override
        {
            v = this->vertex;
            width = 4;
            idx = this->index;
            first = 0;
            num = 3;
            return true;
        }
        // The arrays are plain members that stay where they are, so there is nothing to give back.
        void Unlock() override {}
        float vertex[4] = { 0, 0, 0, 0 };
        uint16_t index[3] = { 0, 0, 0 };
    };

    zParticleServer2* server = 0;
    zRenderContext rc;
    PointMesh emitterMesh;
    zEnvelopeCurve curves[E::CurveTypeCount];
    zVector3EnvelopeCurve rgb;
    float table[(int)E::CurveTableRows * (int)E::CurveTypeCount] = {};
};
} // namespace

TEST_F(ParticleHelper, FindsTheParticleNodesAndWaitsForTheirParticles)
{
    // a tree without particle nodes: nothing alive, all finished
    zTransformNode* plain = this->Tform("/usr/scene/plain");
    this->Tform("/usr/scene/plain/model");
    {
        Util::ParticleShapeNodeHelper helper;
        helper.Setup(plain, &this->rc);
        EXPECT_EQ(0, helper.GetNumParticleShapeNodes());
        EXPECT_EQ(0.0, helper.GetMaxParticleAge());
        EXPECT_FALSE(helper.HasLiveParticles());
        // True means that no particle is left alive. With no particle nodes that holds from the
        // start, so a caller waiting for the effect to end does not hang.
        EXPECT_TRUE(helper.StopEmitters());
    }

    // particle nodes at two depths; one emits, one never starts
    zTransformNode* root = this->Tform("/usr/scene/fx");
    this->Tform("/usr/scene/fx/model");
    zParticleShapeNode2* deep = this->Particles("/usr/scene/fx/model/sparks");
    // This node sits directly below the root and the other one under "model", so the search has to
    // cover both depths.
    zParticleShapeNode2* idle = this->Particles("/usr/scene/fx/smoke");
    E* sparks = deep->GetEmitter(&this->rc);
    // Eleven steps carry the emitter from time 0.0 to 1.0.
    for (int i = 0; i <= 10; i++)
        sparks->Trigger(0.1f * (float)i);
    ASSERT_TRUE(sparks->HasParticles());
    EXPECT_TRUE(idle->GetEmitter(&this->rc)->IsEmpty());

    // a particle node riding on a skin, started later: its particles are younger
    zParticleSkinShapeNode2* skin =
        (zParticleSkinShapeNode2*)this->ks->New("zparticleskinshapenode2", "/usr/scene/fx/model/trail");
    skin->GetParticleCore().CreateEmitter(&this->rc);
    E* trail = skin->GetEmitter(&this->rc);
    trail->SetStaticCurves(this->table);
    trail->SetEmitterMesh(&this->emitterMesh);
    trail->SetIsSetUp(true);
    // Starting at 0.5, these particles are at most half a second old when the loop ends at 1.0.
    for (int i = 5; i <= 10; i++)
        trail->Trigger(0.1f * (float)i);
    ASSERT_TRUE(trail->HasParticles());

    Util::ParticleShapeNodeHelper helper;
    helper.Setup(root, &this->rc);
    EXPECT_EQ(2, helper.GetNumParticleShapeNodes());
    EXPECT_EQ(1, helper.GetNumParticleSkinShapeNodes());
    // The maximum is taken over both kinds of node. It comes from the sparks here, because the
    // trail's particles can't be older than 0.5.
    EXPECT_DOUBLE_EQ((double)sparks->GetOldestParticleAge(), helper.GetMaxParticleAge());
    EXPECT_GT(helper.GetMaxParticleAge(), 0.5);
    EXPECT_TRUE(helper.HasLiveParticles());

    // stopped: no new particles, the old ones live on and die out
    EXPECT_FALSE(helper.StopEmitters());
    // The trail emitted until 1.0 and its particles live 2 seconds, so at 4.0 they are gone. What
    // the helper still reports alive belongs to the sparks.
    trail->Trigger(4.0f);
    const int live = sparks->GetNumLive();
    sparks->Trigger(1.5f);
    // Half a second later the stopped emitter may have lost particles but must not have gained
    // one.
    EXPECT_LE(sparks->GetNumLive(), live);
    EXPECT_TRUE(helper.HasLiveParticles());
    sparks->Trigger(4.0f);
    EXPECT_FALSE(helper.HasLiveParticles());
    // A second call is allowed. It now returns true because the last particle has died.
    EXPECT_TRUE(helper.StopEmitters());

    // an entity's tree, asked for the entity's own render context
    Ptr<Graphics::ResourceManager> resources = Graphics::ResourceManager::Create();
    resources->Open();
    // The tree is made right at the place where the manager looks for "fx/flare", so it is found
    // in memory and no script is read.
    this->ks->New("ztransformnode", "/res/gfx/fx/flare");
    this->Particles("/res/gfx/fx/flare/glow");
    Ptr<Graphics::Entity> flare = Graphics::Entity::Create();
    flare->SetResourceName("fx/flare");
    flare->OnActivate();
    {
        Util::ParticleShapeNodeHelper byEntity;
        byEntity.SetGraphicsEntity(flare.get());
        // Without arguments Setup takes the tree and the render context from the entity given
        // before, so SetGraphicsEntity has to come first.
        byEntity.Setup();
        EXPECT_EQ(1, byEntity.GetNumParticleShapeNodes());
        EXPECT_FALSE(byEntity.HasLiveParticles());
        EXPECT_TRUE(byEntity.StopEmitters());
    }
    // Deactivation gives the entity's resource back. It must come before Close, which does not
    // accept resources still handed out.
    flare->OnDeactivate();
    resources->Close();

    // the helper holds its nodes until it goes
    const int refs = deep->GetRefCount();
    {
        Util::ParticleShapeNodeHelper second;
        second.Setup(root, &this->rc);
        // The helper adds one reference to each node, and its destructor takes it away again when
        // the block ends.
        EXPECT_EQ(refs + 1, deep->GetRefCount());
    }
    EXPECT_EQ(refs, deep->GetRefCount());
}

TEST(LightFlicker, IntensityAndOffsetFollowNoiseOverGameTime)
{
    Util::LightFlickerUtil flicker;
    EXPECT_TRUE(flicker.IsEnabled());
    EXPECT_EQ(5.0f, flicker.GetFrequency());
    EXPECT_EQ(0.5f, flicker.GetIntensity());
    EXPECT_EQ(0.25f, flicker.GetPosition());

    // The noise input is time x frequency. 2.0 x 0.5 = 1 is whole, the noise is zero there and the
    // factor exactly 1. 0.13 x 5 = 0.65 and 1.7 x 2.3 = 3.91 fall between lattice points.
    struct Case
    {
        float time, frequency;
        bool intensityIsOne;
    };
    // whole noise inputs (time x frequency) sit on lattice points
    const Case cases[] = {
        { 0.0f, 5.0f, true }, { 0.0f, 0.37f, true }, { 2.0f, 0.5f, true }, { 0.13f, 5.0f, false }, { 1.7f, 2.3f, false },
    };
    for (const Case& c : cases)
    {
        flicker.SetFrequency(c.frequency);
        float factor = 0.0f;
        matrix44 m;
        // A stray value that must be gone afterwards: Compute builds the whole matrix and does not
        // add to what it is given.
        m.m[0][1] = 7.0f;
        flicker.Compute(c.time, factor, m);
        if (c.intensityIsOne)
            EXPECT_EQ(1.0f, factor) << c.time << " x " << c.frequency;
        else
            EXPECT_NE(1.0f, factor) << c.time << " x " << c.frequency;
        // With intensity 0.5 the factor moves around 1 by about half, and the limits leave a
        // little room beyond 0.5 and 1.5.
        EXPECT_GT(factor, 0.4f);
        EXPECT_LT(factor, 1.6f);
        // an identity with a translation within +-position that is not zero
        EXPECT_EQ(0.0f, m.m[0][1]);
        EXPECT_EQ(1.0f, m.m[0][0]);
        // The translation is in the fourth row of the matrix.
        const float offs[3] = { m.m[3][0], m.m[3][1], m.m[3][2] };
        for (float o : offs)
            EXPECT_LE(std::fabs(o), 0.3f);
        // Checked at time 0 too: the position moves even where the intensity noise is zero.
        EXPECT_GT(std::fabs(offs[0]) + std::fabs(offs[1]) + std::fabs(offs[2]), 0.0f);
    }

    // the amplitudes scale the result
    flicker.SetFrequency(1.0f);
    // 0.42 x 1.0 is no lattice point, so it is the zero amplitudes that give factor 1 and no
    // offset.
    flicker.SetIntensity(0.0f);
    flicker.SetPosition(0.0f);
    float factor = 0.0f;
    matrix44 m;
    flicker.Compute(0.42f, factor, m);
    EXPECT_EQ(1.0f, factor);
    EXPECT_EQ(0.0f, m.m[3][0]);
}

TEST_F(GraphicsUtil, ResourceTreeNamesSegmentsStatesAndBakesOnce)
{
    // sub-resource names drop the resource name's trailing slashes
    const char* names[][3] = {
        { "props/barrel", "model/lid", "props/barrel/model/lid" },
        { "props/barrel/", "model", "props/barrel/model" },
        { "props/barrel///", "shadow/lid", "props/barrel/shadow/lid" },
    };
    for (auto& n : names)
        EXPECT_STREQ(n[2], Util::GfxResourceTree::SubResourceName(n[0], n[1]).Get());

    // segments: transform nodes under "model" with hint 4; states: with "osStateObject"
    zTransformNode* root = this->Tform("/usr/res/barrel");
    zTransformNode* lid = this->Tform("/usr/res/barrel/model/lid");
    zTransformNode* body = this->Tform("/usr/res/barrel/model/body");
    zTransformNode* plain = this->Tform("/usr/res/barrel/model/plain");
    this->ks->New("zshapenode", "/usr/res/barrel/model/shape")->Release();
    lid->AddHints(4);
    // Hint 4 is tested as a bit and not as the whole value: body has 4 | 1 = 5 and is a segment,
    // plain has 1 and is none.
    body->AddHints(4 | 1);
    plain->AddHints(1);
    body->SetAttr("osStateObject", zVariant(1));
    // The presence of the attribute decides, not its type or value: an integer on one node, a
    // string on the other.
    plain->SetAttr("osStateObject", zVariant("x"));
    // This also creates the "shadow" node itself. It holds a "lid" but no "body", which the named
    // HasShadow calls tell apart.
    this->Tform("/usr/res/barrel/shadow/lid");

    Util::Array<zTransformNode*> segments = Util::GfxResourceTree::FindSegmentNodes(root);
    ASSERT_EQ(2, segments.Size());
    // The results come in the order in which the nodes were created under "model".
    EXPECT_EQ(lid, segments[0]);
    EXPECT_EQ(body, segments[1]);
    Util::Array<zTransformNode*> states = Util::GfxResourceTree::FindStateNodes(root);
    ASSERT_EQ(2, states.Size());
    EXPECT_EQ(body, states[0]);
    EXPECT_EQ(plain, states[1]);
    EXPECT_TRUE(Util::GfxResourceTree::HasModel(root));
    EXPECT_TRUE(Util::GfxResourceTree::HasShadow(root));
    EXPECT_TRUE(Util::GfxResourceTree::HasShadow(root, "lid"));
    EXPECT_FALSE(Util::GfxResourceTree::HasShadow(root, "body"));

    // without "model" nothing qualifies
    zTransformNode* bare = this->Tform("/usr/res/bare");
    // The hint is right but the node is not below "model", so the search does not reach it.
    this->Tform("/usr/res/bare/lid")->AddHints(4);
    EXPECT_EQ(0, Util::GfxResourceTree::FindSegmentNodes(bare).Size());
    EXPECT_FALSE(Util::GfxResourceTree::HasModel(bare));
    EXPECT_FALSE(Util::GfxResourceTree::HasShadow(bare));

    // baking: matrix x inverse(initial), once
    lid->SetPosition(vector3(1.0f, 2.0f, 3.0f));
    // The inverse of a move by 10 along x is a move by -10, so the lid's x becomes 1 - 10 = -9,
    // while y stays 2.
    matrix44 initial;
    initial.translate(vector3(10.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Util::GfxResourceTree::BakeMatrix(lid, initial));
    // The lock on the transform marks a node as baked. The second call finds it, returns false and
    // leaves x at -9, where another bake would have given -19.
    EXPECT_TRUE(lid->GetTransform().islocked());
    EXPECT_FLOAT_EQ(-9.0f, lid->GetTransform().getmatrix().m[3][0]);
    EXPECT_FLOAT_EQ(2.0f, lid->GetTransform().getmatrix().m[3][1]);
    EXPECT_FALSE(Util::GfxResourceTree::BakeMatrix(lid, initial));
    EXPECT_FLOAT_EQ(-9.0f, lid->GetTransform().getmatrix().m[3][0]);
    EXPECT_FALSE(Util::GfxResourceTree::BakeMatrix(0, initial));
}

namespace
{
// A body whose place never matters here: both transforms are the identity, and its link names are
// what the tests look at.
class Body : public Util::GfxPhysicsBody
{
public:
    explicit Body(const char* model, const char* shadow = "") : model(model), shadow(shadow) {}
    // Joint links, like any type other than model and shadow, give the empty name, which counts as
    // having no link of that type.
    zString GetLinkName(LinkType t) const override { return t == ModelLink ? model : (t == ShadowLink ? shadow : ""); }
    matrix44 GetTransform() const override { return matrix44(); }
    matrix44 GetInitialTransform() const override { return matrix44(); }
    zString model, shadow;
};

// Owns its bodies and hands them out as raw pointers, which stay valid as long as the composite
// lives. Shapes are plain boxes, returned by value.
class Composite : public Util::GfxPhysicsComposite
{
public:
    zString GetName() const override { return "crate"; }
    bool IsRagdoll() const override { return false; }
    matrix44 GetTransform() const override { return matrix44(); }
    int GetNumBodies() const override { return (int)bodies.size(); }
    Util::GfxPhysicsBody* GetBodyAt(int i) const override { return bodies[i].get(); }
    int GetNumShapes() const override { return (int)shapes.size(); }
    bbox3 GetShapeBoundingBox(int i) const override { return shapes[i]; }
    std::vector<std::unique_ptr<Body>> bodies;
    std::vector<bbox3> shapes;
};

// names and states run in parallel: the index found for a name picks the composite. The composites
// are not owned and have to outlive the entity, as the locals declared before it in the test do.
class StateEntity : public Util::GfxPhysicsStateEntity
{
public:
    Util::GfxPhysicsComposite* GetComposite() const override { return main; }
    matrix44 GetTransform() const override { return matrix44(); }
    int FindStateIndex(const zString& s) const override
    {
        for (size_t i = 0; i < names.size(); i++)
            if (names[i] == s.Get()) return (int)i;
        // -1 tells the caller that the state is unknown, so it must be checked before it is used
        // as an index.
        return -1;
    }
    Util::GfxPhysicsComposite* GetStateComposite(int i) const override { return states[i]; }
    Util::GfxPhysicsComposite* main = 0;
    std::vector<std::string> names;
    std::vector<Util::GfxPhysicsComposite*> states;
};

bbox3
Box(float x0, float y0, float z0, float x1, float y1, float z1)
{
    // The corners are stored as given, without sorting, so the first three values have to be the
    // smaller ones.
    bbox3 b;
    b.vmin.set(x0, y0, z0);
    b.vmax.set(x1, y1, z1);
    return b;
}
} // namespace

TEST(PhysicEntityBox, BoxesOfStaticShapesAndStates)
{
    Composite intact, broken, bodiesOnly;
    // The two boxes overlap in part, and each supplies some sides of the union: -2 on x and 3 on y
    // come from the second, 0 on y and 1 on x and z from the first.
    intact.shapes = { Box(0, 0, 0, 1, 1, 1), Box(-2, 0.5f, 0, 0.5f, 3, 0.5f) };
    broken.shapes = { Box(5, 5, 5, 6, 6, 6) };
    bodiesOnly.bodies.emplace_back(new Body("model/lid", "shadow/lid"));
    bodiesOnly.bodies.emplace_back(new Body(""));
    // One body with a named link is enough, although the second body has none.
    EXPECT_TRUE(bodiesOnly.HasLinkType(Util::GfxPhysicsBody::ModelLink));
    EXPECT_FALSE(bodiesOnly.HasLinkType(Util::GfxPhysicsBody::JointLink));
    EXPECT_FALSE(intact.HasLinkType(Util::GfxPhysicsBody::ModelLink));

    StateEntity entity;
    entity.main = &intact;
    entity.names = { "intact", "broken", "rubble" };
    entity.states = { &intact, &broken, &bodiesOnly };

    struct Case
    {
        const char* state;
        bbox3 box;
    };
    // The expected box encloses the static shapes of the state's composite. Bodies add nothing,
    // which is why "rubble" stays at zero.
    const Case cases[] = {
        { "intact", Box(-2, 0, 0, 1, 3, 1) },
        { "broken", Box(5, 5, 5, 6, 6, 6) },
        // rigid bodies only: the zero box
        { "rubble", Box(0, 0, 0, 0, 0, 0) },
    };
    for (const Case& c : cases)
    {
        bbox3 b = Util::PhysicEntityBox::GetStateBox(&entity, c.state);
        // A tolerance of 0 asks for exact equality, which holds because the corners are taken over
        // and not computed.
        EXPECT_TRUE(b.vmin.isequal(c.box.vmin, 0.0f) && b.vmax.isequal(c.box.vmax, 0.0f)) << c.state;
    }
    // Without a state the box comes from the entity's main composite. That is intact, so the
    // numbers are those of the "intact" state.
    bbox3 whole = Util::PhysicEntityBox::GetBox(&entity);
    EXPECT_TRUE(whole.vmin.isequal(vector3(-2, 0, 0), 0.0f) && whole.vmax.isequal(vector3(1, 3, 1), 0.0f));

    // an unknown state is reported and gives the zero box
    testing::internal::CaptureStderr();
    // Both output streams are captured and joined, so the check does not depend on which of them
    // carries the message.
    testing::internal::CaptureStdout();
    bbox3 none = Util::PhysicEntityBox::GetStateBox(&entity, "molten");
    std::string out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, out.find("StateObject: Initial state 'molten' not found in state object 'crate'")) << out;
    EXPECT_TRUE(none.vmin.isequal(vector3(0, 0, 0), 0.0f) && none.vmax.isequal(vector3(0, 0, 0), 0.0f));
}

}  // namespace graphicsutil_test
