/*
 * Tests particle shape nodes on three levels: as scripted objects whose commands are saved as
 * text, as nodes in a scene hierarchy, and as emitters on an OpenGL device. The first group sends
 * commands through Tcl and compares the saved text or the curves and settings behind
 * GetParticleCore. The other two share one order of calls: build nodes under /h, create the render
 * context so that each node gets an emitter, then attach the scene once per time step. What an
 * emitter holds, such as transforms and particle start positions, is compared with values derived
 * from the node positions.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include "engine/particle/zparticleserver2.h"
#include "engine/scene/zparticleshapenode2.h"
#include "engine/scene/zrendercontext.h"
#include "engine/variable/zvariableserver.h"
#include "support/kernelfixture.h"
#include "support/nodecmdsfixture.h"
#include "support/particlefixture.h"
#include "support/recordinggfxserver.h"
#include "support/testsceneserver.h"

// kept to this file: the test files are compiled in batches
namespace particlenode_test
{

namespace
{
using TestSupport::SaveCase;

class ParticleNodeCmds : public TestSupport::NodeCmdsFixture
{
protected:
    // The base SetUp has to run first, because the next line already uses ks to create the
    // variable server.
    void SetUp() override
    {
        TestSupport::NodeCmdsFixture::SetUp();
        this->ks->New("zvariableserver", "/sys/servers/variable");
    }
};

using TestSupport::CurveLine;

// the settings lines after the colour curve, defaults unless given
std::string
Settings(const char* lines = 0)
{
    // A null pointer selects the shared defaults; text passed in replaces the whole settings
    // block, so a caller has to list every setting line.
    return lines ? lines : TestSupport::DefaultParticleSettings;
}

// There is no .setshader line here: a node without a shader is expected to leave it out, while an
// empty mesh name is still written.
const char* const ShapeLines = ".setmesh \"\"\n.setgroupindex 0\n.setneedsvertexshader false\n";
const char* const WhiteRGB = TestSupport::WhiteRGBLine;
} // namespace

TEST_F(ParticleNodeCmds, ParticleShapeNodeSavesEveryCurveAndSettingInOrder)
{
    // The order of this concatenation is part of the test: shape lines, thirteen curves, the
    // colour curve, then the settings. The texts are compared as a whole, so a new saved command
    // needs its line at the right place here and in the full text below.
    const std::string defaults =
        std::string(ShapeLines) + CurveLine("setemissionfrequency") + CurveLine("setparticlelifetime") +
        CurveLine("setparticlespreadmin") + CurveLine("setparticlespreadmax") + CurveLine("setparticlestartvelocity") +
        CurveLine("setparticlerotationvelocity") + CurveLine("setparticlesize") + CurveLine("setparticlealpha") +
        CurveLine("setparticlemass") + CurveLine("settimemanipulator") + CurveLine("setparticlevelocityfactor") +
        CurveLine("setparticleairresistance") + CurveLine("setemittervelocityinfluence") + WhiteRGB + Settings();

    // Saved floats carry six decimals, so the input 0.75 comes back as 0.750000. The six curves
    // left at their defaults here are the ones the third case doesn't set;
    // CommandsReachTheCurvesAndSettings covers those six.
    const std::string full =
        std::string(".setshader \"particle2\"\n.setmesh \"meshes:emitter.zvx2\"\n.setgroupindex 1\n"
                    ".setneedsvertexshader false\n") +
        CurveLine("setemissionfrequency", "1.000000 2.000000 3.000000 4.000000 0.100000 0.900000 5.000000 6.000000 1") +
        CurveLine("setparticlelifetime", "2.000000 2.000000 2.000000 2.000000 0.200000 0.800000 0.000000 0.000000 0") +
        CurveLine("setparticlespreadmin", "5.000000 5.000000 5.000000 5.000000 0.200000 0.800000 0.000000 0.000000 0") +
        CurveLine("setparticlespreadmax", "6.000000 6.000000 6.000000 6.000000 0.200000 0.800000 0.000000 0.000000 0") +
        CurveLine("setparticlestartvelocity") + CurveLine("setparticlerotationvelocity") +
        CurveLine("setparticlesize", "0.500000 1.000000 1.500000 2.000000 0.250000 0.750000 0.000000 0.000000 0") +
        CurveLine("setparticlealpha") + CurveLine("setparticlemass") +
        CurveLine("settimemanipulator", "1.000000 1.000000 1.000000 1.000000 0.200000 0.800000 2.000000 0.500000 3") +
        CurveLine("setparticlevelocityfactor") + CurveLine("setparticleairresistance") +
        CurveLine("setemittervelocityinfluence", "1.000000 0.000000 0.000000 0.000000 0.200000 0.800000 0.000000 0.000000 0") +
        ".setparticlergb 1.000000 0.000000 0.000000 0.000000 1.000000 0.000000 0.000000 0.000000 1.000000 "
        "1.000000 1.000000 1.000000 0.250000 0.750000\n" +
        Settings(".setemissionduration 3.500000\n.setloop false\n.setactivitydistance 50.000000\n"
                 ".setrenderoldestfirst false\n.setbillboardorientation false\n.setstartrotationmin -1.000000\n"
                 ".setstartrotationmax 1.000000\n.setgravity 0.000000\n.setparticlestretch 0.250000\n"
                 ".settiletexture 4\n.setstretchtostart true\n.setparticlevelocityrandomize 0.100000\n"
                 ".setparticlerotationrandomize 0.200000\n.setparticlesizerandomize 0.300000\n"
                 ".setprecalctime 1.500000\n.setrandomrotdir true\n.setstretchdetail 3\n.setviewanglefade true\n"
                 ".setstartdelay 0.750000\n");

    // Each row holds a description, the commands to run and the expected text. The c_str pointers
    // borrow from the two strings above, which therefore have to outlive the RunTable call. The
    // last row gives its commands roughly backwards, so the text matches only if the node writes
    // in its own fixed order.
    const SaveCase cases[] = {
        { "a new node writes every curve and setting", "", defaults.c_str() },
        { "setinvisible is never written", ".setinvisible true", defaults.c_str() },
        { "every command, in another order than saved",
          ".setstartdelay 0.75; .setviewanglefade true; .setstretchdetail 3; .setrandomrotdir true; "
          ".setprecalctime 1.5; .setparticlesizerandomize 0.3; .setparticlerotationrandomize 0.2; "
          ".setparticlevelocityrandomize 0.1; .setstretchtostart true; .settiletexture 4; "
          ".setparticlestretch 0.25; .setgravity 0; .setstartrotationmax 1; .setstartrotationmin -1; "
          ".setbillboardorientation false; .setrenderoldestfirst false; .setactivitydistance 50; .setloop false; "
          ".setemissionduration 3.5; .setinvisible true; "
          ".setparticlergb 1 0 0 0 1 0 0 0 1 1 1 1 0.25 0.75; "
          ".setemittervelocityinfluence 1 0 0 0 0.2 0.8 0 0 0; "
          ".settimemanipulator 1 1 1 1 0.2 0.8 2 0.5 3; "
          ".setparticlesize 0.5 1 1.5 2 0.25 0.75 0 0 0; "
          ".setparticlespreadmax 6 6 6 6 0.2 0.8 0 0 0; .setparticlespreadmin 5 5 5 5 0.2 0.8 0 0 0; "
          ".setparticlelifetime 2 2 2 2 0.2 0.8 0 0 0; .setemissionfrequency 1 2 3 4 0.1 0.9 5 6 1; "
          ".setgroupindex 1; .setmesh meshes:emitter.zvx2; .setshader particle2",
          full.c_str() },
    };
    this->RunTable("zparticleshapenode2", cases, sizeof(cases) / sizeof(cases[0]));
}

TEST_F(ParticleNodeCmds, CommandsReachTheCurvesAndSettings)
{
    auto* n = (zParticleShapeNode2*)this->ks->New("zparticleshapenode2", "/n");
    // The commands start with a dot and act on the current object, so the node has to be made
    // current before the Tcl call.
    this->ks->SetCwd(n);
    // An empty result means that the script ran without an error. Each constant curve gets a
    // number of its own, so two commands wired to each other's curves would show up below.
    EXPECT_EQ("", this->Tcl(".setparticlealpha 1 0.5 0.25 0 0.3 0.6 2 1 7; .setinvisible true; "
                            ".setparticleairresistance 8 8 8 8 0.2 0.8 0 0 0; .setparticlevelocityfactor 3 3 3 3 0.2 0.8 0 0 0; "
                            ".setparticlemass 4 4 4 4 0.2 0.8 0 0 0; .setparticlerotationvelocity 9 9 9 9 0.2 0.8 0 0 0; "
                            ".setparticlestartvelocity 7 7 7 7 0.2 0.8 0 0 0"));
    const zParticleNodeCore& p = n->GetParticleCore();
    EXPECT_TRUE(p.invisible);
    // The nine arguments are checked by position: of 1 0.5 0.25 0 0.3 0.6 2 1 7 the second lands
    // in value1, the fifth in keyPos0, the seventh in frequency and the ninth in modFunction.
    const zEnvelopeCurve& alpha = p.GetCurve(zParticle2Emitter::ParticleAlpha);
    EXPECT_FLOAT_EQ(0.5f, alpha.value1);
    EXPECT_FLOAT_EQ(0.3f, alpha.keyPos0);
    EXPECT_FLOAT_EQ(2.0f, alpha.frequency);
    EXPECT_EQ(7, alpha.modFunction);
    // Pairs of curve index and expected value. Integers are enough, since these small whole
    // numbers convert to float exactly.
    const int types[][2] = { { zParticle2Emitter::ParticleAirResistance, 8 },
                             { zParticle2Emitter::ParticleVelocityFactor, 3 },
                             { zParticle2Emitter::ParticleMass, 4 },
                             { zParticle2Emitter::ParticleRotationVelocity, 9 },
                             { zParticle2Emitter::ParticleStartVelocity, 7 } };
    for (const auto& t : types)
    {
        // The four values of each of these curves are equal, so looking at value2 alone is enough
        // to tell which command filled the curve.
        EXPECT_FLOAT_EQ((float)t[1], p.GetCurve(t[0]).value2) << "curve " << t[0];
    }
    this->ks->SetCwd(this->ks->GetRoot());
}

namespace
{
// particle nodes in a hierarchy, attached through the scene server
class ParticleShapeNodes : public TestSupport::KernelFixture
{
protected:
    // The servers come before the nodes, and the variable server before the Instance call that
    // looks up the handles for the context.
    void SetUp() override
    {
        TestSupport::KernelFixture::SetUp();
        this->gfx = TestSupport::RecordingGfxServer::Install(this->ks);
        this->scene = TestSupport::TestSceneServer::Install(this->ks, { "particle2" });
        this->ks->New("zvariableserver", "/sys/servers/variable");
        this->server = (zParticleServer2*)this->ks->New("zparticleserver2", "/sys/servers/particle");
        this->server->Open();
        this->root = (zTransformNode*)this->ks->New("ztransformnode", "/h");
        this->a = (zParticleShapeNode2*)this->ks->New("zparticleshapenode2", "/h/a");
        this->b = (zParticleShapeNode2*)this->ks->New("zparticleshapenode2", "/h/b");
        // The shader name is the same one the test scene server was installed with above.
        this->a->SetShader("particle2");
        this->b->SetShader("particle2");
        this->ctx.SetRootNode(this->root);
        // The context has to carry time and wind before the first attach. Wind is passed as an
        // array of four floats, here all zero for still air.
        zVariableServer* vs = zVariableServer::Instance();
        this->ctx.SetVariable(zVariable(vs->GetVariableHandleByName("time"), 1.0f));
        const float wind[4] = { 0, 0, 0, 0 };
        this->ctx.SetVariable(zVariable(vs->GetVariableHandleByName("wind"), wind));
    }
    void TearDown() override
    {
        // The hierarchy goes first, while the kernel and the servers its nodes were created with
        // still exist. The nodes a and b live below the root and get no release of their own.
        this->root->Release();
        TestSupport::KernelFixture::TearDown();
    }
    // attaches the hierarchy; the groups of the two particle nodes
    void Attach()
    {
        // The particle server's scene has to stay open around the attach, since the nodes set up
        // their emitters during it.
        this->server->BeginScene();
        this->scene->BeginGroups();
        this->scene->Attach(&this->ctx);
        this->server->EndScene();
    }

    TestSupport::RecordingGfxServer* gfx = 0;
    TestSupport::TestSceneServer* scene = 0;
    zParticleServer2* server = 0;
    zTransformNode* root = 0;
    zParticleShapeNode2* a = 0;
    zParticleShapeNode2* b = 0;
    // Emitters are looked up with the address of this context, so one member serves creation,
    // attaching and destruction.
    zRenderContext ctx;
};
} // namespace

TEST_F(ParticleShapeNodes, EveryNodeGetsAnEmitterPerContextAndWritesWorldSpace)
{
    // One call on the root has to reach both children, which gives one emitter for each of the two
    // nodes.
    this->root->RenderContextCreated(&this->ctx);
    EXPECT_EQ(2, this->server->GetNumEmitters());
    zParticle2Emitter* ea = this->a->GetEmitter(&this->ctx);
    zParticle2Emitter* eb = this->b->GetEmitter(&this->ctx);
    EXPECT_NE(ea, eb);
    EXPECT_TRUE(this->a->AreResourcesValid());

    this->root->SetPosition(vector3(0, 0, 5));
    this->a->SetPosition(vector3(1, 0, 0));
    // Set directly on the core before attaching, so that this node goes through the attach without
    // its emitter being set up.
    this->b->GetParticleCore().invisible = true;
    this->Attach();
    // the root, then each particle node, whose model transform is the identity
    ASSERT_EQ(3, this->scene->GetNumGroups());
    // Starts at 1 to skip the group of the root. The tolerance of zero demands an exact identity:
    // particles are already in world space, and a node matrix here would move them twice.
    for (int i = 1; i < 3; i++)
    {
        EXPECT_TRUE(this->scene->GetGroupAt(i).modelTransform.isequal(matrix44(), 0.0f)) << i;
    }
    // the visible node set its emitter up with its world matrix and the root's as parent
    EXPECT_TRUE(ea->IsSetUp());
    // The child offset (1, 0, 0) added to the root position (0, 0, 5) gives (1, 0, 5); the parent
    // matrix holds the root's part alone.
    EXPECT_EQ(vector3(1, 0, 5), ea->GetTransform().pos_component());
    EXPECT_EQ(vector3(0, 0, 5), ea->GetParentMatrix().pos_component());
    // the invisible one was left alone and draws nothing
    EXPECT_FALSE(eb->IsSetUp());
    // The number of recorded calls is the yardstick: both RenderGeometry calls must return true
    // and yet add no call to the graphics server.
    size_t before = this->gfx->calls.size();
    EXPECT_TRUE(this->b->RenderGeometry(this->scene, &this->ctx));
    EXPECT_TRUE(this->a->RenderGeometry(this->scene, &this->ctx));
    EXPECT_EQ(before, this->gfx->calls.size());
    EXPECT_TRUE(this->a->ApplyGeometry(this->scene));

    // Destroying the context has to take both emitters out of the server again, so the count goes
    // from 2 back to 0.
    this->root->RenderContextDestroyed(&this->ctx);
    EXPECT_EQ(0, this->server->GetNumEmitters());
}

namespace
{
// particle nodes on the OpenGL device: their meshes are real read-only meshes
class ParticleNodesOnDevice : public TestSupport::ParticleDeviceFixture
{
protected:
    // a node emitting 50 particles a second that live 10 seconds
    zParticleShapeNode2* Node(const char* path, const char* mesh)
    {
        auto* n = (zParticleShapeNode2*)this->ks->New("zparticleshapenode2", path);
        n->SetShader("particle");
        n->SetMesh(mesh);
        zEnvelopeCurve c;
        // Four equal values with zero frequency and amplitude make a constant curve, so the number
        // of particles follows from the elapsed time alone.
        c.SetParameters(50, 50, 50, 50, 0.2f, 0.8f, 0, 0, 0);
        n->SetCurve(zParticle2Emitter::EmissionFrequency, c);
        c.SetParameters(10, 10, 10, 10, 0.2f, 0.8f, 0, 0, 0);
        n->SetCurve(zParticle2Emitter::ParticleLifeTime, c);
        c.SetParameters(1, 1, 1, 1, 0.2f, 0.8f, 0, 0, 0);
        n->SetCurve(zParticle2Emitter::ParticleStartVelocity, c);
        // The same constant 1 serves as start velocity and velocity factor. With gravity off
        // below, particles keep the speed they started with, which lets a test read the vertex
        // normal from the velocity.
        n->SetCurve(zParticle2Emitter::ParticleVelocityFactor, c);
        n->GetParticleCore().gravity = 0.0f;
        return n;
    }
};
} // namespace

TEST_F(ParticleNodesOnDevice, ANodeEmitsFromTheVerticesOfItsOwnMesh)
{
    // a fan of nine vertices on the plane y = 0: the centre and a unit circle, normals up and out
    zParticleShapeNode2* n = this->Node("/h/fan", "meshes:emitter.zvx2");
    // The root is lifted by 2 along y only, so the expected start height is 2 while x and z remain
    // those of the mesh vertices.
    this->root->SetPosition(vector3(0, 2, 0));
    this->CreateContext();
    this->Attach(0.0f);
    // The second attach moves time on by one second. At 50 particles a second about 50 are born,
    // and with a life of 10 seconds none has died yet, so more than 40 leaves room for rounding.
    this->Attach(1.0f);
    zParticle2Emitter* e = n->GetEmitter(&this->ctx);
    ASSERT_GT(e->GetNumLive(), 40);
    int atCentre = 0;
    for (int i = 0; i < e->GetNumLive(); i++)
    {
        const zParticle2Emitter::Particle& p = e->GetParticle(i);
        // every particle starts on a vertex of the fan, moved with the root
        EXPECT_NEAR(2.0f, p.startPos.y, 1e-5f) << i;
        // The distance from the fan's axis tells the vertices apart: near 0 is the centre, near 1
        // the rim, and anything between would not be a vertex.
        float r = vector3(p.startPos.x, 0, p.startPos.z).len();
        EXPECT_TRUE(r < 1e-5f || std::fabs(r - 1.0f) < 1e-4f) << i << " r " << r;
        atCentre += r < 1e-5f ? 1 : 0;
        // and leaves along that vertex's normal: up, leaning outwards on the rim
        EXPECT_GT(p.vel.y, 0.85f) << i;
        // A unit normal that leans outwards by 0.45 has a height of sqrt(1 - 0.45 * 0.45), about
        // 0.89, which agrees with the bound of 0.85 above.
        EXPECT_NEAR(r < 1e-5f ? 0.0f : 0.45f, vector3(p.vel.x, 0, p.vel.z).len(), 0.02f) << i;
    }
    // Together these two bounds require particles from the centre and from the rim, so an emitter
    // stuck on a single vertex fails.
    EXPECT_GT(atCentre, 0);
    EXPECT_LT(atCentre, e->GetNumLive());
}

TEST_F(ParticleNodesOnDevice, AMeshWithoutPackedNormalsOrNoMeshEmitsNothing)
{
    // the text form of the fan keeps its normals unpacked
    zParticleShapeNode2* unpacked = this->Node("/h/unpacked", "meshes:emitter.z3d2");
    zParticleShapeNode2* missing = this->Node("/h/missing", "meshes:nosuchmesh.zvx2");
    // Capturing starts before the context is created, so a refusal is caught whether it is printed
    // while loading or while attaching.
    testing::internal::CaptureStdout();
    this->CreateContext();
    for (int i = 0; i < 3; i++)
        this->Attach((float)i);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(0, unpacked->GetEmitter(&this->ctx)->GetNumLive());
    EXPECT_EQ(0, missing->GetEmitter(&this->ctx)->GetNumLive());
    EXPECT_EQ(0, missing->GetEmitter(&this->ctx)->GetNumVertices());
    // refused once, not every frame
    const std::string refusal = "has no packed normal after its position";
    // The text must occur exactly once over both nodes and three frames. If it is absent, first is
    // npos and first + 1 wraps to 0; the second search then also finds nothing, and the check
    // before it reports the failure.
    size_t first = out.find(refusal);
    EXPECT_NE(std::string::npos, first) << out;
    EXPECT_EQ(std::string::npos, out.find(refusal, first + 1)) << out;
}

}  // namespace particlenode_test
