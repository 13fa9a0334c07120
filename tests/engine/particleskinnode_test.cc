//------------------------------------------------------------------------------
//  Skin particle nodes: their commands saved and reloaded, the emitter mesh
//  built from the skin mesh (again after an invalidation), re-skinned by
//  the skeleton each frame, and particles leaving from the posed vertices.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "engine/character/zcharskeleton.h"
#include "engine/character/zparticleskinshapenode2.h"
#include "engine/gfx2/zvertexcomponents.h"
#include "engine/kernel/zclass.h"
#include "engine/particle/zparticleserver2.h"
#include "engine/scene/zrendercontext.h"
#include "engine/variable/zvariableserver.h"
#include "support/nodecmdsfixture.h"
#include "support/particlefixture.h"

// kept to this file: the test files are compiled in batches
namespace particleskinnode_test
{

namespace
{
using TestSupport::SaveCase;

using TestSupport::CurveLine;

// Runs the command tests with a variable server added to the base fixture, with no graphics device
// involved.
class ParticleSkinNodeCmds : public TestSupport::NodeCmdsFixture
{
protected:
    void SetUp() override
    {
        TestSupport::NodeCmdsFixture::SetUp();
        this->ks->New("zvariableserver", "/sys/servers/variable");
    }
};
} // namespace

TEST_F(ParticleSkinNodeCmds, SavesTheSkinNodeThenEveryCurveButTheEmitterVelocityInfluence)
{
    const std::string white = TestSupport::WhiteRGBLine;
    // The skin node writes its animator line after the shape lines, even when empty, and then
    // twelve curves. The emitter velocity influence, which would follow the air resistance, is
    // missing on purpose.
    const std::string defaults =
        std::string(".setmesh \"\"\n.setgroupindex 0\n.setneedsvertexshader false\n.setskinanimator \"\"\n") +
        CurveLine("setemissionfrequency") + CurveLine("setparticlelifetime") + CurveLine("setparticlespreadmin") +
        CurveLine("setparticlespreadmax") + CurveLine("setparticlestartvelocity") + CurveLine("setparticlerotationvelocity") +
        CurveLine("setparticlesize") + CurveLine("setparticlealpha") + CurveLine("setparticlemass") +
        CurveLine("settimemanipulator") + CurveLine("setparticlevelocityfactor") + CurveLine("setparticleairresistance") + white +
        TestSupport::DefaultParticleSettings;
    // The shader, the fragment block and the skin category appear here but not in the defaults:
    // they are written once they have been set. The fragment lines stand between the animator and
    // the category, and the curves and settings follow them.
    const std::string full =
        std::string(".setshader \"particle\"\n.setmesh \"meshes:body.zvx2\"\n.setgroupindex 2\n"
                    ".setneedsvertexshader false\n.setskinanimator \"../skinanimator\"\n"
                    ".beginfragments 1\n.setfraggroupindex 0 2\n.endfragments\n.setskincategory \"torso\"\n") +
        CurveLine("setemissionfrequency", "20.000000 20.000000 10.000000 0.000000 0.200000 0.800000 0.000000 0.000000 0") +
        CurveLine("setparticlelifetime", "1.500000 1.500000 1.500000 1.500000 0.200000 0.800000 0.000000 0.000000 0") +
        CurveLine("setparticlespreadmin") + CurveLine("setparticlespreadmax") +
        CurveLine("setparticlestartvelocity", "0.500000 0.500000 0.500000 0.500000 0.200000 0.800000 1.000000 0.250000 1") +
        CurveLine("setparticlerotationvelocity") + CurveLine("setparticlesize") +
        CurveLine("setparticlealpha", "0.000000 1.000000 1.000000 0.000000 0.100000 0.900000 0.000000 0.000000 0") +
        CurveLine("setparticlemass") + CurveLine("settimemanipulator") + CurveLine("setparticlevelocityfactor") +
        CurveLine("setparticleairresistance") +
        ".setparticlergb 1.000000 0.000000 0.000000 0.000000 1.000000 0.000000 0.000000 0.000000 1.000000 "
        "1.000000 1.000000 1.000000 0.250000 0.750000\n" +
        ".setemissionduration 2.000000\n.setloop false\n.setactivitydistance 30.000000\n"
        ".setrenderoldestfirst false\n.setbillboardorientation false\n.setstartrotationmin -0.500000\n"
        ".setstartrotationmax 0.500000\n.setgravity -2.000000\n.setparticlestretch 0.100000\n"
        ".settiletexture 2\n.setstretchtostart true\n.setparticlevelocityrandomize 0.400000\n"
        ".setparticlerotationrandomize 0.500000\n.setparticlesizerandomize 0.600000\n"
        ".setprecalctime 0.250000\n.setrandomrotdir true\n.setstretchdetail 5\n.setviewanglefade true\n"
        ".setstartdelay 0.125000\n";

    // The last row sets the skin commands first and the particle commands roughly backwards, so
    // the expected text again depends on the node's own order of writing. The fragment commands
    // keep their order, since the begin and end lines enclose the entry.
    const SaveCase cases[] = {
        { "a new node", "", defaults.c_str() },
        { "setinvisible is never written", ".setinvisible true", defaults.c_str() },
        { "every command",
          ".setshader particle; .setmesh meshes:body.zvx2; .setgroupindex 2; .setskinanimator ../skinanimator; "
          ".beginfragments 1; .setfraggroupindex 0 2; .endfragments; .setskincategory torso; .setinvisible true; "
          ".setstartdelay 0.125; .setviewanglefade true; .setstretchdetail 5; .setrandomrotdir true; "
          ".setprecalctime 0.25; .setparticlesizerandomize 0.6; .setparticlerotationrandomize 0.5; "
          ".setparticlevelocityrandomize 0.4; .setstretchtostart true; .settiletexture 2; "
          ".setparticlestretch 0.1; .setgravity -2; .setstartrotationmax 0.5; .setstartrotationmin -0.5; "
          ".setbillboardorientation false; .setrenderoldestfirst false; .setactivitydistance 30; .setloop false; "
          ".setemissionduration 2; .setparticlergb 1 0 0 0 1 0 0 0 1 1 1 1 0.25 0.75; "
          ".setparticlealpha 0 1 1 0 0.1 0.9 0 0 0; .setparticlestartvelocity 0.5 0.5 0.5 0.5 0.2 0.8 1 0.25 1; "
          ".setparticlelifetime 1.5 1.5 1.5 1.5 0.2 0.8 0 0 0; .setemissionfrequency 20 20 10 0 0.2 0.8 0 0 0",
          full.c_str() },
    };
    this->RunTable("zparticleskinshapenode2", cases, sizeof(cases) / sizeof(cases[0]));
}

TEST_F(ParticleSkinNodeCmds, HasNoEmitterVelocityInfluenceCommand)
{
    zClass* cl = this->ks->FindClass("zparticleskinshapenode2");
    ASSERT_NE(nullptr, cl);
    // The class descends from the character skin node and not from the plain particle node, so the
    // particle commands have to be registered on it separately.
    EXPECT_STREQ("zcharacter3skinshapenode", cl->GetSuperClass()->GetName());
    EXPECT_EQ(nullptr, cl->FindCmdByName("setemittervelocityinfluence"));
    // The counter-check: the plain particle node does have the command, so the null above can't
    // come from a misspelt name.
    EXPECT_NE(nullptr, this->ks->FindClass("zparticleshapenode2")->FindCmdByName("setemittervelocityinfluence"));
    auto* n = (zParticleSkinShapeNode2*)this->ks->New("zparticleskinshapenode2", "/n");
    this->ks->SetCwd(n);
    // An unknown command makes Tcl return a message, hence the test for a result that isn't empty.
    EXPECT_NE("", this->Tcl(".setemittervelocityinfluence 1 1 1 1 0.2 0.8 0 0 0"));
    this->ks->SetCwd(this->ks->GetRoot());
    // The rejected call tried to write 1, so a value of 0 shows that it left the curve untouched.
    EXPECT_EQ(0.0f, n->GetParticleCore().GetCurve(zParticle2Emitter::EmitterVelocityInfluence).value0);
    n->Release();
}

namespace
{
// hands a fixed skeleton to the node it animates
class SkeletonAnimator : public zSkinAnimator
{
public:
    // Static because the kernel creates the animator through Create, which takes no arguments. The
    // fixture points it at its skeleton in SetUp and clears it in TearDown.
    static const zCharSkeleton* skeleton;
    void Animate(zSceneNode* node, zRenderContext*) override
    {
        // The cast filters the nodes: one that can't receive a skeleton is passed over without an
        // error.
        if (auto* r = dynamic_cast<zCharSkeletonReceiver*>(node))
            r->SetCharSkeleton(skeleton);
    }
    static bool Init(zClass* cl, zKernelServer* ks)
    {
        cl->SetProperName("SkeletonAnimator");
        cl->SetInstanceSize((int)sizeof(SkeletonAnimator));
        // Registers the class below zskinanimator, so that the kernel treats it as a skin animator
        // when a node refers to it.
        ks->AddClass("zskinanimator", cl);
        return true;
    }
    static zRoot* Create() { return new SkeletonAnimator; }
};
const zCharSkeleton* SkeletonAnimator::skeleton = 0;

// Puts four bytes into the storage of a float, so that packed normals, weights and joint indices
// can sit in a plain float array next to the positions. The result has no meaning as a number.
// memcpy keeps the bits and avoids reading through a pointer of the wrong type.
float
Packed(unsigned char a, unsigned char b, unsigned char c, unsigned char d)
{
    unsigned char bytes[4] = { a, b, c, d };
    float f;
    memcpy(&f, bytes, 4);
    return f;
}

// skin particle nodes on the OpenGL device over a skin mesh built in place
class ParticleSkinNodes : public TestSupport::ParticleDeviceFixture
{
protected:
    void SetUp() override
    {
        TestSupport::ParticleDeviceFixture::SetUp();
        // Without a graphics server nothing more is built; skin then stays null, which TearDown
        // allows for.
        if (!this->gfx)
            return;
        // The module is added only if the class isn't known yet, so that it isn't registered a
        // second time.
        if (!this->ks->FindClass("ztestskeletonanimator"))
            this->ks->AddModule("ztestskeletonanimator", &SkeletonAnimator::Init, &SkeletonAnimator::Create);
        // The name matters: Node gives its nodes the path ../skinanimator, which leads from /h/a
        // to this object.
        this->ks->New("ztestskeletonanimator", "/h/skinanimator");
        // joint 1 rests one above joint 0; posed, the body moves 5 along x and joint 1 two more up
        this->templ.BeginJoints(2);
        this->templ.SetJoint(0, -1, vector3(), quaternion(), vector3(1, 1, 1), "root");
        this->templ.SetJoint(1, 0, vector3(0, 1, 0), quaternion(), vector3(1, 1, 1), "top");
        this->skeleton.Setup(&this->templ);
        // Translations are relative to the parent joint. Joint 1 goes from (0, 1, 0) to (0, 3, 0)
        // and also inherits the 5 along x from joint 0, so a vertex bound to it moves by (5, 2, 0)
        // in all.
        this->skeleton.GetJointAt(0).SetTranslate(vector3(5, 0, 0));
        this->skeleton.GetJointAt(1).SetTranslate(vector3(0, 3, 0));
        // Evaluate has to follow the changes to the joints, since it works out the matrices that
        // the skinning uses.
        this->skeleton.Evaluate();
        SkeletonAnimator::skeleton = &this->skeleton;
        this->MakeSkinMesh();
    }
    void TearDown() override
    {
        if (this->skin)
            this->skin->Release();
        // Cleared before the fixture goes away, because the skeleton is a member of it and the
        // static pointer would otherwise outlive it.
        SkeletonAnimator::skeleton = 0;
        TestSupport::ParticleDeviceFixture::TearDown();
    }
    // four vertices in two groups, the second from vertex 2 on:
    // position, normal up, weights, joint indices
    void MakeSkinMesh()
    {
        typedef zVertexComponents V;
        this->skin = this->gfx->NewMesh("tst:skin.zvx2_2");
        this->skin->SetVertexUsage(zMesh2::ReadOnly);
        this->skin->SetIndexUsage(zMesh2::ReadOnly);
        // Three floats of position and three packed components of four bytes make six floats per
        // vertex, which is the row length of the array copied in below.
        this->skin->SetVertexComponents(V::Coord | V::NormalUB4N | V::WeightsUB4N | V::JIndicesUB4);
        this->skin->SetNumVertices(4);
        this->skin->SetNumIndices(6);
        this->skin->SetNumGroups(2);
        this->skin->Group(0).SetNumVertices(2);
        this->skin->Group(0).SetNumIndices(3);
        // Group 1 starts at vertex 2 and index 3. A start other than zero is what lets the tests
        // notice skinning that ignores the group's first vertex.
        this->skin->Group(1).SetFirstVertex(2);
        this->skin->Group(1).SetNumVertices(2);
        this->skin->Group(1).SetFirstIndex(3);
        this->skin->Group(1).SetNumIndices(3);
        // The counts and the layout have to be set before Load, and the buffers can be locked only
        // after it. A failed assertion here leaves this helper but not the SetUp that called it.
        ASSERT_TRUE(this->skin->Load());
        // named as if read from a file, after loading without one
        this->skin->SetFilename("tst:skin.zvx2");
        const float up = Packed(128, 255, 128, 0);
        // The full weight lies on the first joint index, so each vertex follows exactly one joint
        // and its posed position can be worked out by simple addition.
        const float w = Packed(255, 0, 0, 0);
        // The first index byte binds vertices 0 and 2 to joint 0, and vertices 1 and 3 to joint 1.
        // Vertex 2 also names joint 1 in its other three slots, where the weight is zero, so those
        // must have no effect.
        const float v[4][6] = {
            { 0, 0, 0, up, w, Packed(0, 0, 0, 0) },
            { 1, 0, 0, up, w, Packed(1, 0, 0, 0) },
            { 0, 0, 1, up, w, Packed(0, 1, 1, 1) },
            { 2, 0, 0, up, w, Packed(1, 0, 0, 0) },
        };
        memcpy(this->skin->LockVertices(0), v, sizeof(v));
        this->skin->UnlockVertices();
        // The indices count from the start of the mesh and not of the group, so group 1 uses 2 and
        // 3.
        const uint16_t idx[6] = { 0, 1, 0, 2, 3, 2 };
        memcpy(this->skin->LockIndices(0), idx, sizeof(idx));
        this->skin->UnlockIndices();
        // Marked valid by hand, after the contents have been filled in from memory.
        this->skin->SetState(zResource::Valid);
    }
    // The node has to be created below /h for the relative animator path to resolve. The group
    // decides which of the two vertex pairs is skinned and emitted from.
    zParticleSkinShapeNode2* Node(const char* path, int group)
    {
        auto* n = (zParticleSkinShapeNode2*)this->ks->New("zparticleskinshapenode2", path);
        n->SetShader("particle");
        n->SetMesh("tst:skin.zvx2");
        n->SetGroupIndex(group);
        n->SetSkinAnimator("../skinanimator");
        zEnvelopeCurve c;
        c.SetParameters(40, 40, 40, 40, 0.2f, 0.8f, 0, 0, 0);
        n->SetCurve(zParticle2Emitter::EmissionFrequency, c);
        c.SetParameters(10, 10, 10, 10, 0.2f, 0.8f, 0, 0, 0);
        n->SetCurve(zParticle2Emitter::ParticleLifeTime, c);
        n->GetParticleCore().gravity = 0.0f;
        return n;
    }
    zMesh2* skin = 0;
    zCharSkeletonTemplate templ;
    zCharSkeleton skeleton;
};
} // namespace

TEST_F(ParticleSkinNodes, TheEmitterMeshIsSharedAndReSkinnedFromTheGroupsFirstVertex)
{
    // Two nodes on the same skin mesh but on different groups, so sharing the emitter mesh can be
    // told apart from skinning a single group.
    zParticleSkinShapeNode2* a = this->Node("/h/a", 1);
    zParticleSkinShapeNode2* b = this->Node("/h/b", 0);
    this->CreateContext();
    zMesh2* m = a->GetEmitterMesh();
    ASSERT_NE(nullptr, m);
    EXPECT_EQ(m, b->GetEmitterMesh());
    // Looking the mesh up by name takes another reference, which is given back at once to keep the
    // count balanced.
    zMesh2* byName = this->gfx->NewMesh("tst:skin.zvx2_pssn2");
    EXPECT_EQ(m, byName);
    byName->Release();
    EXPECT_EQ(zResource::Valid, m->GetState());
    // Four floats are left of the six: the position and the packed normal. Weights and joint
    // indices are not carried over.
    EXPECT_EQ(4, m->GetVertexWidth());
    ASSERT_EQ(2, m->GetNumGroups());
    EXPECT_EQ(2, m->Group(1).GetFirstVertex());
    const uint16_t* idx = m->LockIndices(0);
    // Entry 4 is the second index of group 1. It must still be 3, so the indices are copied as
    // they are and not counted anew from the group's start.
    EXPECT_EQ(3, idx[4]);
    m->UnlockIndices();

    // node a skins group 1 only: vertex 2 follows joint 0, vertex 3 joint 1
    a->SetCharSkeleton(&this->skeleton);
    ASSERT_TRUE(a->SkinEmitterMesh());
    const float* v = m->LockVertices(0);
    // Vertex 2 goes from (0, 0, 1) by (5, 0, 0) to (5, 0, 1), and vertex 3 from (2, 0, 0) by (5,
    // 2, 0) to (7, 2, 0). Group 0 stays zero; vertex 1 rests at (1, 0, 0), so a zero there shows
    // that it was not written.
    const float expect[4][3] = { { 0, 0, 0 }, { 0, 0, 0 }, { 5, 0, 1 }, { 7, 2, 0 } };
    for (int i = 0; i < 4; i++)
    {
        for (int k = 0; k < 3; k++)
            EXPECT_FLOAT_EQ(expect[i][k], v[i * 4 + k]) << "vertex " << i << " slot " << k;
    }
    const float up = Packed(128, 255, 128, 0);
    // Slot 11 is 2 * 4 + 3, the normal of vertex 2. The bytes are compared because the float is
    // only a container for them.
    EXPECT_EQ(0, memcmp(&v[11], &up, 4)) << "the packed normal is copied";
    m->UnlockVertices();
    // without a skeleton nothing is written
    a->SetCharSkeleton(0);
    EXPECT_FALSE(a->SkinEmitterMesh());
}

TEST_F(ParticleSkinNodes, ParticlesLeaveFromThePosedVertices)
{
    zParticleSkinShapeNode2* n = this->Node("/h/a", 1);
    this->CreateContext();
    this->Attach(0.0f);
    // One second at 40 particles a second gives about 40, and none has reached its life of 10
    // seconds. The bound of 20 mainly keeps the loop below from passing on an empty emitter.
    this->Attach(1.0f);
    zParticle2Emitter* e = n->GetEmitter(&this->ctx);
    ASSERT_GT(e->GetNumLive(), 20);
    int onJoint1 = 0;
    for (int i = 0; i < e->GetNumLive(); i++)
    {
        const vector3& p = e->GetParticle(i).startPos;
        // These are the posed positions from the mesh test. A particle at the rest position (0, 0,
        // 1) or (2, 0, 0), or on a vertex of group 0, matches neither.
        bool fromVertex2 = (p - vector3(5, 0, 1)).len() < 1e-4f;
        bool fromVertex3 = (p - vector3(7, 2, 0)).len() < 1e-4f;
        EXPECT_TRUE(fromVertex2 || fromVertex3) << i << ": " << p.x << " " << p.y << " " << p.z;
        onJoint1 += fromVertex3 ? 1 : 0;
    }
    // At least one particle must come from vertex 3, otherwise a wrong pose of joint 1 could go
    // unnoticed.
    EXPECT_GT(onJoint1, 0);
    // the skin node never takes up the emitter's own movement
    EXPECT_EQ(0.0f, n->GetParticleCore().GetCurve(zParticle2Emitter::EmitterVelocityInfluence).value0);
}

TEST_F(ParticleSkinNodes, ResourcesInvalidatedWhileHeldReloadWithoutAsserting)
{
    zParticleSkinShapeNode2* n = this->Node("/h/a", 1);
    this->CreateContext();
    // Makes sure that the mesh exists before the invalidation, since the test is about reloading
    // while it is held.
    ASSERT_NE(nullptr, n->GetEmitterMesh());
    // a texture change marks the resources invalid; the emitter mesh is still held
    n->SetTexture(zShaderState::DiffMap0, "textures:system/white.dds");
    EXPECT_FALSE(n->AreResourcesValid());
    // Invalid resources don't mean released ones: the pointer is still set when the reload starts,
    // and loading has to cope with that.
    ASSERT_NE(nullptr, n->GetEmitterMesh());
    n->LoadResourcesRecursive();
    EXPECT_TRUE(n->AreResourcesValid());
    zMesh2* m = n->GetEmitterMesh();
    ASSERT_NE(nullptr, m);
    EXPECT_EQ(zResource::Valid, m->GetState());
    // the node holds one reference, the name finds the same mesh
    zMesh2* again = this->gfx->NewMesh("tst:skin.zvx2_pssn2");
    EXPECT_EQ(m, again);
    again->Release();
    // Emission has to work after the reload as well. Half a second at 40 a second gives about 20
    // particles, though a single one is enough here.
    this->Attach(0.0f);
    this->Attach(0.5f);
    EXPECT_GT(n->GetEmitter(&this->ctx)->GetNumLive(), 0);

    // unloading lets the emitter mesh go and keeps the skin mesh
    n->UnloadResources();
    // The node's pointer must be cleared by the unload. The skin mesh stays valid, as the fixture
    // still holds it and other nodes may be using it.
    EXPECT_EQ(nullptr, n->GetEmitterMesh());
    EXPECT_EQ(zResource::Valid, this->skin->GetState());
}

TEST_F(ParticleSkinNodes, AWrongSkinLayoutOrNoSkeletonEmitsNothing)
{
    // no skin animator: no skeleton, so no emission
    zParticleSkinShapeNode2* still = this->Node("/h/still", 1);
    still->SetSkinAnimator("");
    // the fan's text form: position and unpacked normal
    zParticleSkinShapeNode2* fan = this->Node("/h/fan", 0);
    fan->SetMesh("meshes:emitter.z3d2");
    // Only the creation of the context is captured, so the message has to come from loading the
    // resources and not from a later frame.
    testing::internal::CaptureStdout();
    this->CreateContext();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("nothing to emit from")) << out;
    EXPECT_EQ(nullptr, fan->GetEmitterMesh());
    for (int i = 0; i < 3; i++)
        this->Attach((float)i);
    // Both nodes do have an emitter; it just stays empty over three frames, so attaching has to
    // tolerate a missing skeleton and a missing emitter mesh.
    EXPECT_EQ(0, still->GetEmitter(&this->ctx)->GetNumLive());
    EXPECT_EQ(0, fan->GetEmitter(&this->ctx)->GetNumLive());
}

}  // namespace particleskinnode_test
