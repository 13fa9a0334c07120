//------------------------------------------------------------------------------
//  Skin shape nodes: fragment commands saved and reloaded, the joint
//  palette reaching the shader per fragment, and the character-3 skin
//  shape node's category textures.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include "engine/anim2/zanimationserver.h"
#include "engine/anim2/zcharacter3skinanimator.h"
#include "engine/character/zcharacter2.h"
#include "engine/character/zcharacter3set.h"
#include "engine/character/zcharacter3skinshapenode.h"
#include "engine/gfx2/zshader2.h"
#include "engine/gfx2/zvertexcomponents.h"
#include "engine/resource/zresourceserver.h"
#include "engine/scene/zrendercontext.h"
#include "engine/variable/zvariableserver.h"
#include "support/nodecmdsfixture.h"
#include "support/recordinggfxserver.h"
#include "support/testsceneserver.h"

// kept to this file: the test files are compiled in batches
namespace skinshapenode_test
{

namespace
{
using TestSupport::SaveCase;

// a shader that keeps the palettes and textures it is given
class PaletteShader : public zShader2
{
public:
    // Holds one entry per palette upload, in call order. The matrices are copied, so a test can
    // compare them after the draw has returned and the caller's array has changed.
    std::vector<std::vector<matrix44>> palettes;
    // Pairs the shader parameter with the bare texture pointer. No reference is taken, so the test
    // that made the texture must keep its own until it has compared.
    std::vector<std::pair<int, zTexture2*>> textures;
    // Claims the joint palette and nothing else, so code that asks before setting a parameter can
    // leave the others out.
    bool IsParameterUsed(zShaderState::Param p) override { return zShaderState::JointPalette == p; }
    void SetMatrixArray(zShaderState::Param p, const matrix44* a, int n) override
    {
        // Matrix arrays for other parameters are dropped, which lets the size of palettes be read
        // as the number of fragments drawn.
        if (zShaderState::JointPalette == p)
            this->palettes.push_back(std::vector<matrix44>(a, a + n));
    }
    void SetTexture(zShaderState::Param p, zTexture2* t) override { this->textures.push_back({ (int)p, t }); }
};

// one joint turning a quarter about z over one second, one at rest above it
const char* Turn =
    "type zanim2\nnumgroups 1\nnumkeys 2\n"
    "group 6 0 2 1 1 0 clamp\n"
    "curve linear -1 1 0 0 0 0\ncurve quat 0 1 0 0 0 1\ncurve linear -1 1 1 1 1 0\n"
    "curve linear -1 1 0 1 0 0\ncurve quat -1 1 0 0 0 1\ncurve linear -1 1 1 1 1 0\n"
    "key 0 0 0 1\nkey 0 0 0.70710677 0.70710677\n";

// Builds the servers a skin shape needs, then leaves the model to the tests: MakeMesh must run
// before the node loads, and Character before the animator member is used.
class SkinShapes : public TestSupport::NodeCmdsFixture
{
protected:
    void SetUp() override
    {
        // Runs before the rest because the lines below work on the base fixture's kernel and file
        // helpers.
        NodeCmdsFixture::SetUp();
        zVariableServer* vs = (zVariableServer*)this->ks->New("zvariableserver", "/sys/servers/variable");
        // The handle is what the tests use to put a time into a render context, which the animator
        // then reads through the same variable.
        this->time = vs->GetVariableHandleByName("time");
        this->ks->New("zresourceserver", "/sys/servers/resource");
        this->ks->New("zanimationserver", "/sys/servers/anim");
        this->gfx = TestSupport::RecordingGfxServer::Install(this->ks);
        // The name given here is the shader name that Character() sets on its node.
        this->scene = TestSupport::TestSceneServer::Install(this->ks, { "skinned" });
        this->Write("turn.zanim2", Turn);
    }
    /// a loaded mesh of two groups under the resource name a shape node asks for
    zMesh2* MakeMesh()
    {
        zMesh2* m = this->gfx->NewMesh("meshes:skinned.zvx2_1");
        m->SetNumGroups(2);
        // Group 0 covers indices 0 to 11 and vertices 0 to 7; group 1 follows directly with
        // indices 12 to 47 and vertices 8 to 11, so the two ranges never overlap.
        m->Group(0).SetNumIndices(12);
        m->Group(0).SetNumVertices(8);
        m->Group(1).SetFirstIndex(12);
        m->Group(1).SetNumIndices(36);
        m->Group(1).SetFirstVertex(8);
        m->Group(1).SetNumVertices(4);
        // Byte weights go together with byte joint indices, a pairing the skin renderer accepts;
        // see the table at the end of EachFragmentDrawsWithItsPalette.
        m->SetVertexComponents(zVertexComponents::Coord | zVertexComponents::WeightsUB4N |
                               zVertexComponents::JIndicesUB4);
        m->SetFilename("meshes:skinned.zvx2");
        EXPECT_TRUE(m->Load());
        return m;
    }
    /// a character model: /char/skinanimator and /char/skin
    zSkinShapeNode* Character(const char* shapeClass)
    {
        this->ks->New("ztransformnode", "/char");
        // The character-3 animator is used for the plain skin shape node too, so both tests share
        // one setup and one animator member.
        auto* a = (zCharacter3SkinAnimator*)this->ks->New("zcharacter3skinanimator", "/char/skinanimator");
        a->SetAnim("tst:turn.zanim2");
        // Joint 0 has parent -1 and is the root; joint 1 hangs one unit above it, so a turn of the
        // root also moves joint 1.
        a->BeginJoints(2);
        a->SetJoint(0, -1, vector3(), quaternion(), vector3(1, 1, 1), "root");
        a->SetJoint(1, 0, vector3(0, 1, 0), quaternion(), vector3(1, 1, 1), "top");
        auto* n = (zSkinShapeNode*)this->ks->New(shapeClass, "/char/skin");
        n->SetShader("skinned");
        n->SetMesh("meshes:skinned.zvx2");
        n->SetSkinAnimator("../skinanimator");
        n->BeginFragments(2);
        // The groups are crossed on purpose: fragment 0 draws group 1 and fragment 1 draws group
        // 0, so a mix-up of fragment and group numbers changes the result.
        n->SetFragGroupIndex(0, 1);
        n->BeginJointPalette(0, 2);
        // Joint indices are passed eight at a time. Here palette entry 0 is joint 1 and entry 1 is
        // joint 0; the six zeros after them lie past the palette size of 2.
        const int both[8] = { 1, 0 };
        n->SetJointIndices(0, 0, both);
        n->SetFragGroupIndex(1, 0);
        n->BeginJointPalette(1, 3);
        // Entry 0 is a real joint. Entries 1 and 2 name joints 7 and -1, both outside the
        // two-joint skeleton, to exercise the identity fallback.
        const int outside[8] = { 0, 7, -1 };
        n->SetJointIndices(1, 0, outside);
        this->animator = a;
        return n;
    }
    zVariable::Handle time = zVariable::InvalidHandle;
    TestSupport::RecordingGfxServer* gfx = 0;
    TestSupport::TestSceneServer* scene = 0;
    // Null until Character() has run.
    zCharacter3SkinAnimator* animator = 0;
};
} // namespace

TEST_F(SkinShapes, FragmentsSaveAndReloadIdentically)
{
    // Expected text starts at the animator line. In the ten-joint case the second block of eight
    // starts at entry 8, so 9 and 10 fill entries 8 and 9; values 11 to 16 fall past the end and
    // are saved as zeros. In the last case the refused calls leave one fragment with group 0 and
    // no palette.
    struct { const char* name; const char* commands; const char* fragmentLines; } cases[] = {
        { "no fragments", ".setskinanimator ../anim", ".setskinanimator \"../anim\"\n" },
        { "one fragment of ten joints",
          ".beginfragments 1; .setfraggroupindex 0 3; .beginjointpalette 0 10; "
          ".setjointindices 0 0 1 2 3 4 5 6 7 8; .setjointindices 0 8 9 10 11 12 13 14 15 16",
          ".setskinanimator \"\"\n.beginfragments 1\n.setfraggroupindex 0 3\n.beginjointpalette 0 10\n"
          ".setjointindices 0 0 1 2 3 4 5 6 7 8\n.setjointindices 0 8 9 10 0 0 0 0 0 0\n.endjointpalette 0\n"
          ".endfragments\n" },
        { "an empty palette saves only the group",
          ".beginfragments 2; .setfraggroupindex 1 4; .beginjointpalette 0 0",
          ".setskinanimator \"\"\n.beginfragments 2\n.setfraggroupindex 0 0\n.setfraggroupindex 1 4\n.endfragments\n" },
        { "bad counts and indices are refused",
          ".beginfragments 1; .beginfragments 0; .setfraggroupindex 1 4; .beginjointpalette 0 73; "
          ".beginjointpalette 3 2; .setjointindices 2 0 1 1 1 1 1 1 1 1",
          ".setskinanimator \"\"\n.beginfragments 1\n.setfraggroupindex 0 0\n.endfragments\n" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string saved = this->RoundTrip("zskinshapenode", c.commands);
        // the shape node's own commands come first
        size_t at = saved.find(".setskinanimator");
        // Must stop the test here, since substr with npos would throw.
        ASSERT_NE(std::string::npos, at) << saved;
        EXPECT_EQ(c.fragmentLines, saved.substr(at));
    }
    std::string cat = this->RoundTrip("zcharacter3skinshapenode", ".setskincategory torso");
    // Comparing from the command to the end of the text also checks that the category is saved
    // last.
    EXPECT_EQ(".setskincategory \"torso\"\n", cat.substr(cat.find(".setskincategory")));
    cat = this->RoundTrip("zcharacter3skinshapenode", "");
    EXPECT_EQ(std::string::npos, cat.find(".setskincategory"));

    this->ks->SetCwd(this->ks->New("zskinshapenode", "/q"));
    EXPECT_EQ("", this->Tcl(".beginfragments 1; .beginjointpalette 0 10; .setjointindices 0 8 5 6 7 7 7 7 7 7"));
    // Entries 8 and 9 took 5 and 6, the sevens behind them had no room, and entry 7 was never set
    // and reads 0.
    EXPECT_EQ("10 5 6 0", this->Tcl("concat [.getjointpalettesize 0] [.getjointindex 0 8] [.getjointindex 0 9] "
                                    "[.getjointindex 0 7]"));
    // Fragment 5 does not exist; asking for its joint index gives 0 instead of stopping.
    EXPECT_EQ("1 0 0", this->Tcl("concat [.getnumfragments] [.getfraggroupindex 0] [.getjointindex 5 0]"));
}

TEST_F(SkinShapes, EachFragmentDrawsWithItsPalette)
{
    zMesh2* mesh = this->MakeMesh();
    zSkinShapeNode* node = this->Character("zskinshapenode");
    ASSERT_TRUE(node->LoadResources());
    zRenderContext rc;
    rc.SetRootNode(node);
    // Puts the character for this context in place. Without it the node has no skeleton to draw
    // with, as the bare context further down shows.
    this->animator->RenderContextCreated(&rc);
    rc.SetVariable(zVariable(this->time, 1.0f));
    rc.SetFrameId(1);
    PaletteShader* shader = new PaletteShader;
    this->gfx->SetShader(shader);
    node->ApplyGeometry(this->scene);
    // the first evaluation takes clip 0's first pose; the next frame plays it
    node->RenderGeometry(this->scene, &rc);
    // Drops what the first frame recorded, so the counts below belong to frame 2 alone.
    shader->palettes.clear();
    rc.SetFrameId(2);
    this->gfx->calls.clear();
    node->RenderGeometry(this->scene, &rc);

    // two fragments in list order, each with its group's ranges
    std::vector<std::string> draws;
    // rfind with position 0 is a prefix test, which skips other recorded calls.
    for (const std::string& c : this->gfx->calls)
        if (c.rfind("DrawIndexedNS", 0) == 0)
            draws.push_back(c);
    // Asserted, not just expected, because the elements are indexed right after.
    ASSERT_EQ(2u, draws.size());
    EXPECT_NE(std::string::npos, draws[0].find("12")) << draws[0];
    ASSERT_EQ(2u, shader->palettes.size());
    ASSERT_EQ(2u, shader->palettes[0].size());
    ASSERT_EQ(3u, shader->palettes[1].size());
    // the root turned a quarter about z: its skin matrix maps x to y
    const zCharSkeleton& skel = this->animator->GetCharacter(&rc)->GetSkeleton();
    // The entries are compared crosswise because fragment 0 lists joint 1 first and joint 0
    // second.
    EXPECT_TRUE(shader->palettes[0][1].isequal(skel.GetJointAt(0).GetSkinMatrix(), 1e-6f));
    EXPECT_TRUE(shader->palettes[0][0].isequal(skel.GetJointAt(1).GetSkinMatrix(), 1e-6f));
    // Row 0 of the matrix is where the x axis goes: a quarter turn about z gives (0, 1, 0), hence
    // 1 in column 1.
    EXPECT_NEAR(1.0f, shader->palettes[0][1].m[0][1], 1e-5f);
    // the top joint sits at (0,1,0) turned with the root: it moved to (-1,0,0)
    EXPECT_NEAR(-1.0f, skel.GetJointAt(1).GetMatrix().m[3][0], 1e-5f);
    // joint indices outside the skeleton take the identity
    EXPECT_TRUE(shader->palettes[1][1].isequal(matrix44(), 0.0f));
    EXPECT_TRUE(shader->palettes[1][2].isequal(matrix44(), 0.0f));

    // a context without character draws nothing
    zRenderContext bare;
    this->gfx->calls.clear();
    node->RenderGeometry(this->scene, &bare);
    EXPECT_TRUE(this->gfx->calls.empty());

    this->animator->RenderContextDestroyed(&rc);
    this->gfx->SetShader(0);
    shader->Release();

    // the renderer takes only meshes with a whole pair of weights and joint indices
    typedef zVertexComponents V;
    // Float weights with byte indices are refused although both parts are there: the two must come
    // in the same format.
    struct { int components; bool taken; } meshes[] = {
        { V::Coord, false },
        { V::Coord | V::Weights, false },
        { V::Coord | V::Weights | V::JIndicesUB4, false },
        { V::Coord | V::Weights | V::JIndices, true },
        { V::Coord | V::WeightsUB4N | V::JIndicesUB4, true },
    };
    for (const auto& m : meshes)
    {
        zMesh2* other = this->gfx->NewMesh("other");
        other->SetVertexComponents(m.components);
        zCharSkinRenderer r;
        // A new renderer for each mesh keeps an earlier success from showing up in IsInitialized.
        EXPECT_EQ(m.taken, r.Initialize(other)) << m.components;
        EXPECT_EQ(m.taken, r.IsInitialized());
        other->Release();
    }
    (void)mesh;
}

TEST_F(SkinShapes, CategoryTexturesFollowTheCharacterSet)
{
    this->MakeMesh();
    auto* node = (zCharacter3SkinShapeNode*)this->Character("zcharacter3skinshapenode");
    node->SetSkinCategory("torso");
    ASSERT_TRUE(node->LoadResources());
    zRenderContext rc;
    rc.SetRootNode(node);
    this->animator->RenderContextCreated(&rc);
    zCharacter3Set* set = this->animator->GetCharacterSet(&rc);
    zTexture2* blue = this->gfx->NewTexture("blue");
    // Both categories use the same texture, so the parameter tells which one was applied: torso
    // must give DiffMap0 alone, without the DiffMap1 of legs.
    set->AddSkinTexture("torso", zShaderState::DiffMap0, blue);
    set->AddSkinTexture("legs", zShaderState::DiffMap1, blue);
    PaletteShader* shader = new PaletteShader;
    EXPECT_TRUE(node->RenderShader(this->scene, shader, &rc));
    ASSERT_EQ(1u, shader->textures.size());
    EXPECT_EQ((int)zShaderState::DiffMap0, shader->textures[0].first);
    EXPECT_EQ(blue, shader->textures[0].second);
    // an unknown category, no category, or no set: only the node's own
    for (const char* category : { "arms", "" })
    {
        node->SetSkinCategory(category);
        // SetTexture appends, so the list is emptied before each render to show that call's
        // textures alone.
        shader->textures.clear();
        EXPECT_TRUE(node->RenderShader(this->scene, shader, &rc));
        EXPECT_TRUE(shader->textures.empty());
    }
    // A category the set does know is restored, so the missing set in the bare context is the one
    // reason left for no textures.
    node->SetSkinCategory("torso");
    zRenderContext bare;
    shader->textures.clear();
    EXPECT_TRUE(node->RenderShader(this->scene, shader, &bare));
    EXPECT_TRUE(shader->textures.empty());
    this->animator->RenderContextDestroyed(&rc);
    blue->Release();
    shader->Release();
}

}  // namespace skinshapenode_test
