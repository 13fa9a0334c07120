//------------------------------------------------------------------------------
//  Trees: tree types and their levels of detail from a LOD node, placed
//  trees choosing and cross-fading their levels, the billboard renderer's
//  sort and fill, the cluster quad tree, the tree server's level and its
//  collide shape. Meshes are read into memory by a render server without a
//  device, so the billboard geometry is real.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>
#include "engine/gfx2/zvertexcomponents.h"
#include "engine/scene/zlodnode.h"
#include "engine/scene/zshapenode.h"
#include "framework/db2/database.h"
#include "framework/db2/dbserver.h"
#include "framework/game/server.h"
#include "framework/graphics/resourcemanager.h"
#include "framework/attr/attributes.h"
#include "framework/loader/loaderserver.h"
#include "framework/managers/categorymanager.h"
#include "framework/managers/entitymanager.h"
#include "framework/physics/filterset.h"
#include "framework/physics/meshshape.h"
#include "framework/physics/server.h"
#include "framework/remote/remoteserver.h"
#include "framework/trees/tree.h"
#include "framework/trees/treebillboardrenderer.h"
#include "framework/trees/treecluster.h"
#include "framework/trees/treeinstance.h"
#include "framework/trees/treelod.h"
#include "framework/trees/treeserver.h"
#include "physicsfixture.h"
#include "printcapture.h"
#include "framework/graphics/cameraentity.h"
#include "framework/graphics/level.h"
#include "framework/graphics/lightentity.h"
#include "framework/graphics/server.h"
#include "framework/managers/worldservices.h"
#include "framework/trees/treeappserver.h"
#include "support/graphicsworld.h"
#include "support/recordinggfxserver.h"
#include "support/remotetoolclient.h"
#include "support/treeforest.h"
#include "support/scriptfixture.h"
#include "support/testpaths.h"
#include "support/testsceneserver.h"

// kept to this file: the test files are compiled in batches
namespace trees_test
{

namespace
{
typedef zVertexComponents V;

/// a mesh kept in memory: buffers made by the load, locks hand them out
class CpuMesh : public zMesh2
{
public:
    // The buffer is an array of 32-bit floats, but packed components are stored in it as raw
    // words. Code that reads them back must copy the bits instead of converting the value.
    void CreateVertexBuffer() override { this->v.assign((size_t)this->vertexBufferByteSize / 4, 0.0f); }
    void CreateIndexBuffer() override { this->i.assign((size_t)this->indexBufferByteSize / 2, 0); }
    float* LockVertices(int) override { return this->v.empty() ? 0 : this->v.data(); }
    // Hands out a pointer straight into the vertex array, with the start scaled by the vertex
    // width in floats. Writes land at once, which is why unlocking has nothing to do. The check
    // catches a range that runs past the mesh's last vertex.
    float* LockVertexRange(int, int first, int count) override
    {
        EXPECT_LE(first + count, this->numVertices);
        return this->v.data() + (size_t)first * this->vertexWidth;
    }
    void UnlockVertices() override {}
    uint16_t* LockIndices(int) override { return this->i.empty() ? 0 : this->i.data(); }
    void UnlockIndices() override {}
    void UnloadResource() override
    {
        // The vectors are emptied after the base class has unloaded, so a later lock of the whole
        // buffer returns 0 instead of old data.
        zMesh2::UnloadResource();
        this->v.clear();
        this->i.clear();
    }
    std::vector<float> v;
    std::vector<uint16_t> i;

protected:
    ~CpuMesh() override
    {
        // The unload has to happen in this destructor. Once the base destructor runs, virtual
        // calls no longer reach this class's UnloadResource and the two vectors are already gone.
        if (this->IsLoaded())
        {
            this->Unload();
        }
    }
};

/// the recording render server, with meshes that hold their data
class CpuMeshGfx : public TestSupport::RecordingGfxServer
{
public:
    static CpuMeshGfx* Install(zKernelServer* ks)
    {
        // the recording server registers its classes and the resource server
        TestSupport::RecordingGfxServer::Install(ks)->Release();
        // Adding the modules is skipped when this kernel server already knows the mesh class.
        if (!ks->FindClass("ztreecpumesh"))
        {
            ks->AddModule("ztreecpumesh", &InitClass<CpuMesh, 0>, &Make<CpuMesh>);
            ks->AddModule("ztreecpumeshgfx", &InitClass<CpuMeshGfx, 1>, &Make<CpuMeshGfx>);
        }
        auto* gfx = (CpuMeshGfx*)ks->New("ztreecpumeshgfx", "/sys/servers/gfx");
        gfx->OpenDisplay();
        return gfx;
    }
    // Every mesh asked of this server is a CpuMesh, which is what lets the tests cast the
    // billboard renderer's mesh and read its arrays.
    zMesh2* NewMesh(const zString& name) override
    {
        return (zMesh2*)this->NewSharedResource("ztreecpumesh", name, zResource::Mesh);
    }

private:
    template<class T, int N> static bool InitClass(zClass* cl, zKernelServer* ks)
    {
        // N picks the class: 0 is the mesh, derived from "zmesh2", and 1 the server, derived from
        // the recording server. The instance size must be that of T, as Make creates a T.
        cl->SetProperName(N == 0 ? "zTreeCpuMesh" : "zTreeCpuMeshGfx");
        cl->SetInstanceSize((int)sizeof(T));
        ks->AddClass(N == 0 ? "zmesh2" : "zrecordinggfxserver", cl);
        return true;
    }
    template<class T> static zRoot* Make() { return new T; }
};

/// a billboard source vertex: coord, packed normal, uv, [uv1, colour], tangent, binormal
std::vector<uint32_t>
SourceVertex(float x, float y, int mask, uint32_t tag)
{
    // Each word tells where it came from: the hundreds name the component and the tag the vertex,
    // so 0x302 is the tangent of vertex 2. The optional second uv and colour get 0xdead words,
    // which must never turn up in a billboard. The order of the pushes is the order of the
    // components in the mesh, so it must not change.
    std::vector<uint32_t> w(3);
    memcpy(&w[0], &x, 4);
    memcpy(&w[1], &y, 4);
    w[2] = 0;
    w.push_back(0x100 + tag);  // normal
    w.push_back(0x200 + tag);  // uv0
    if (mask & V::Uv1S2)
        w.push_back(0xdead0001);
    if (mask & V::ColorUB4N)
        w.push_back(0xdead0002);
    if (mask & V::TangentUB4N)
        w.push_back(0x300 + tag);
    if (mask & V::BinormalUB4N)
        w.push_back(0x400 + tag);
    return w;
}

/// a loaded mesh of one group from vertex words and indices
CpuMesh*
WordMesh(int mask, int numVertices, const std::vector<uint16_t>& indices)
{
    // Vertex v gets the position (v, 2v, 0) and the tag v, so a copied vertex can be recognised by
    // its contents. The caller owns the mesh and has to release it.
    CpuMesh* m = new CpuMesh;
    m->SetVertexComponents(mask);
    m->SetNumVertices(numVertices);
    m->SetNumIndices((int)indices.size());
    m->SetNumGroups(1);
    m->Group(0).SetFirstIndex(0);
    m->Group(0).SetNumIndices((int)indices.size());
    m->Group(0).SetNumVertices(numVertices);
    // The counts and components have to be set before this call and the data written after it: the
    // load sizes the two arrays from them and fills them with zeros.
    m->Load();
    for (int v = 0; v < numVertices; v++)
    {
        std::vector<uint32_t> w = SourceVertex((float)v, 2.0f * v, mask, (uint32_t)v);
        // The step between vertices is the word count of SourceVertex, so the same mask must go to
        // the mesh and to that function. The bits are copied unchanged, as packed words are no
        // floats.
        memcpy(m->v.data() + (size_t)v * w.size(), w.data(), 4 * w.size());
    }
    std::copy(indices.begin(), indices.end(), m->i.begin());
    return m;
}

/// a quad's indices over n vertices in a fan
std::vector<uint16_t>
Fan(int n)
{
    // Four vertices give 0 1 2 and 0 2 3, so n vertices give n - 2 triangles. Fewer than three
    // give no indices.
    std::vector<uint16_t> idx;
    for (int k = 1; k + 1 < n; k++)
        idx.insert(idx.end(), { 0, (uint16_t)k, (uint16_t)(k + 1) });
    return idx;
}

matrix44
At(float x, float y, float z)
{
    matrix44 m;
    m.set_translation(vector3(x, y, z));
    return m;
}

// Seven words: three for the position and one each for normal, uv, tangent and binormal. A source
// without the last two is refused as a billboard.
const int Layout = V::Coord | V::NormalUB4N | V::Uv0S2 | V::TangentUB4N | V::BinormalUB4N;
} // namespace

class Trees : public TestSupport::ScriptFixture
{
protected:
    void SetUp() override
    {
        TestSupport::ScriptFixture::SetUp();
        this->gfx = CpuMeshGfx::Install(this->ks);
        TestSupport::TestSceneServer::Install(this->ks, { "static", "treebillboard" });
    }
    void TearDown() override
    {
        // Trees go before the meshes and the kernel server, since they refer to nodes and meshes
        // living there. A test may have discarded its trees itself, so only valid ones are
        // discarded here.
        for (auto& t : this->trees)
        {
            if (t->IsValid())
                t->Discard();
        }
        this->trees.clear();
        for (zRoot* m : this->meshes)
            m->Release();
        TestSupport::ScriptFixture::TearDown();
    }
    /// a tree resource's nodes under "/res/gfx/test/<name>": model/lod with the
    /// thresholds and one transform node per level; the last holds a billboard
    /// shape over a mesh of numBillboardVertices (0: no shape)
    zSceneNode* Nodes(const std::string& name, std::vector<float> thresholds, int levels, int numBillboardVertices,
                      int mask = Layout, bool lodNode = true)
    {
        std::string root = "/res/gfx/test/" + name;
        auto* r = (zSceneNode*)this->ks->New("ztransformnode", root.c_str());
        // A box is given by its centre and its half size, so this one reaches from (-5, 0, -5) to
        // (5, 14, 5). The cluster test depends on these numbers.
        r->SetLocalBox(bbox3(vector3(0, 7, 0), vector3(5, 7, 5)));
        this->ks->New("ztransformnode", (root + "/model").c_str());
        std::string lod = root + "/model/lod";
        // A plain transform node takes the LOD node's path, so the path exists but has the wrong
        // type.
        if (!lodNode)
        {
            this->ks->New("ztransformnode", lod.c_str());
            return r;
        }
        auto* l = (zLodNode*)this->ks->New("zlodnode", lod.c_str());
        for (float t : thresholds)
            l->AppendThreshold(t);
        for (int i = 0; i < levels; i++)
        {
            std::string level = lod + "/level" + std::to_string(i);
            this->ks->New("ztransformnode", level.c_str());
            // a child that is no transform node does not count as a level
            this->ks->New("zroot", (lod + "/other" + std::to_string(i)).c_str());
            // Only the last level gets a shape, as it is the one a tree turns into its billboard.
            // The fixture keeps the mesh in its list and releases it in TearDown.
            if (i == levels - 1 && numBillboardVertices > 0)
            {
                auto* shape = (zShapeNode*)this->ks->New("zshapenode", (level + "/picture").c_str());
                CpuMesh* mesh = WordMesh(mask, numBillboardVertices, Fan(numBillboardVertices));
                this->meshes.push_back(mesh);
                shape->SetGroupIndex(0);
                shape->SetMeshObject(mesh);
            }
        }
        return r;
    }
    /// a tree type of levels [0,10), [10,40) and the 4-vertex billboard [40,2000)
    Vavezi2::Tree* MakeTree(const std::string& name, int billboardVertices = 4)
    {
        // The list's pointer keeps the tree alive until TearDown, so the raw pointer returned may
        // be used throughout the test. The thresholds 10 and 40 separate three levels; the far end
        // of 2000 comes from the tree, not from the node.
        Ptr<Vavezi2::Tree> t = Vavezi2::Tree::Create();
        EXPECT_TRUE(t->SetupFromNode(name.c_str(), "", this->Nodes(name, { 10, 40 }, 3, billboardVertices)));
        this->trees.push_back(t);
        return t.get();
    }

    CpuMeshGfx* gfx = 0;
    std::vector<Ptr<Vavezi2::Tree>> trees;
    std::vector<zRoot*> meshes;
};

TEST_F(Trees, LevelsFromTheLodNodeWithTheBillboardLast)
{
    Vavezi2::Tree* tree = this->MakeTree("three");
    const auto& lods = tree->GetLODs();
    ASSERT_EQ(3, lods.Size());
    const float ranges[3][2] = { { 0, 10 }, { 10, 40 }, { 40, 2000 } };
    for (int i = 0; i < 3; i++)
    {
        EXPECT_EQ(ranges[i][0], lods[i]->GetMinDist()) << i;
        EXPECT_EQ(ranges[i][1], lods[i]->GetMaxDist()) << i;
        EXPECT_EQ(i == 2, lods[i]->IsBillboard()) << i;
        // The level nodes must match one by one although an "other" node stands after each of
        // them, which shows that those are skipped and not counted.
        EXPECT_EQ(this->ks->Lookup(("/res/gfx/test/three/model/lod/level" + std::to_string(i)).c_str()),
                  lods[i]->GetZephraNode());
    }
    EXPECT_TRUE(lods[2]->IsInRange(40.0f)) << "the upper bound belongs to the next level";
    EXPECT_FALSE(lods[1]->IsInRange(40.0f));
    EXPECT_EQ(bbox3(vector3(0, 7, 0), vector3(5, 7, 5)).vmax, tree->GetBoundingBox().vmax);

    // the billboard copy: words 0-4 and tangent, binormal from the source,
    // then position 0, scale 1, axis and fade 0
    Vavezi2::TreeLOD* bb = lods[2].get();
    ASSERT_EQ(4, bb->GetNumVertices());
    ASSERT_EQ(6, bb->GetNumIndices());
    // Twelve words: the seven of the source, then three for the tree's position, one for its scale
    // in Weights1 and one for the packed axis and fade in Weights2UB4N.
    EXPECT_EQ(12, bb->GetVertexWidth());
    EXPECT_EQ(Layout | V::Weights1 | V::Weights2UB4N, bb->GetVertexComponents());
    for (int v = 0; v < 4; v++)
    {
        const uint32_t* w = bb->GetVertices() + 12 * v;
        // The words are unsigned integers, so the floats among them are copied out bit by bit.
        float x, one;
        memcpy(&x, &w[0], 4);
        memcpy(&one, &w[10], 4);
        EXPECT_EQ((float)v, x);
        EXPECT_EQ(0x100u + v, w[3]);
        EXPECT_EQ(0x200u + v, w[4]);
        EXPECT_EQ(0x300u + v, w[5]);
        EXPECT_EQ(0x400u + v, w[6]);
        EXPECT_EQ(0u, w[7] | w[8] | w[9] | w[11]);
        EXPECT_EQ(1.0f, one);
    }
    // its own clone of the shape, drawn with the billboard shader
    zShapeNode* clone = bb->GetBillboardShapeNode();
    ASSERT_NE(nullptr, clone);
    EXPECT_STREQ("treebillboard", clone->GetShader());
    EXPECT_EQ(nullptr, clone->GetMesh());
    zRoot* lodsFolder = this->ks->Lookup("/res/gfx/treelods");
    ASSERT_NE(nullptr, lodsFolder);
    EXPECT_EQ(lodsFolder, clone->GetParent());

    // a second tree's clone gets the next name; discarding removes the clones
    std::string first = clone->GetName();
    Vavezi2::Tree* other = this->MakeTree("other");
    std::string second = other->GetLODs()[2]->GetBillboardShapeNode()->GetName();
    // The clones are named by a running number. Only the step from one to the next is checked,
    // because the first number depends on how many clones were made before.
    EXPECT_EQ(std::to_string(std::stoi(first) + 1), second);
    tree->Discard();
    other->Discard();
    EXPECT_EQ(nullptr, lodsFolder->GetHead());
}

TEST_F(Trees, LevelChainsAndUnusableResources)
{
    struct Case
    {
        const char* name;
        std::vector<float> thresholds;
        int levels;
        int billboardVertices;
        int mask;
        bool lodNode;
        bool ok;
        int numLods;
        bool lastIsBillboard;
        const char* message;
    };
    // The billboard may have at most 64 vertices: 64 passes and 65 costs the tree its last level.
    // With mesh levels left the tree is still usable, as in "complex" and "layout"; in
    // "onlycomplex" nothing remains and the setup fails. Two thresholds separate three levels, so
    // "count" with its two levels is refused as a whole.
    const Case cases[] = {
        { "single", {}, 1, 4, Layout, true, true, 1, true, "" },
        { "sixtyfour", { 10, 40 }, 3, 64, Layout, true, true, 3, true, "" },
        // too complex: the tree keeps its mesh levels, without billboard
        { "complex", { 10, 40 }, 3, 65, Layout, true, true, 2, false, "last LOD of tree 'complex' is too complex!" },
        { "extras", { 10 }, 2, 4, Layout | V::Uv1S2 | V::ColorUB4N, true, true, 2, true, "" },
        { "layout", { 10 }, 2, 4, V::Coord | V::NormalUB4N | V::Uv0S2, true, true, 1, false, "not in the billboard layout" },
        { "nolod", {}, 1, 4, Layout, false, false, 0, false, "No LOD node found in file 'nolod'" },
        { "count", { 10, 40 }, 2, 4, Layout, true, false, 0, false, "has 2 levels for 2 thresholds" },
        { "onlycomplex", {}, 1, 65, Layout, true, false, 0, false, "cannot be shown" },
    };
    for (const Case& c : cases)
    {
        FrameworkTest::PrintCapture capture;
        Ptr<Vavezi2::Tree> t = Vavezi2::Tree::Create();
        zSceneNode* root = this->Nodes(c.name, c.thresholds, c.levels, c.billboardVertices, c.mask, c.lodNode);
        EXPECT_EQ(c.ok, t->SetupFromNode(c.name, "", root)) << c.name;
        EXPECT_EQ(c.ok, t->IsValid()) << c.name;
        EXPECT_NE(std::string::npos, capture.Text().find(c.message)) << c.name << ": " << capture.Text();
        if (!c.ok)
            continue;
        ASSERT_EQ(c.numLods, t->GetLODs().Size()) << c.name;
        EXPECT_EQ(c.lastIsBillboard, t->GetLODs().Back()->IsBillboard()) << c.name;
        // Looks at vertex 1, whose tag is 1. In "extras" the source holds the second uv and the
        // colour at words 5 and 6 and the tangent only at word 7, so copying by fixed positions
        // would bring in the 0xdead words.
        if (c.lastIsBillboard)
        {
            // tangent and binormal whatever lies between
            const uint32_t* w = t->GetLODs().Back()->GetVertices() + 12;
            EXPECT_EQ(0x301u, w[5]) << c.name;
            EXPECT_EQ(0x401u, w[6]) << c.name;
        }
        this->trees.push_back(t);
    }
}

TEST_F(Trees, BillboardVerticesCarryTheTreesPlaceScaleAxisAndFade)
{
    struct Case
    {
        vector3 zAxis;
        float fade;
        uint8_t bytes[4];
    };
    // Each axis component is mapped from -1..1 to 0..255 and cut to an integer: 0 becomes 127.5
    // and so 127, 1 becomes 255, -1 becomes 0. The axis is normalised first, so (0, 0, 3) packs
    // like (0, 0, 1). The fade is the last byte, 0.5 giving 127.
    const Case cases[] = {
        { vector3(0, 0, 1), 1.0f, { 127, 127, 255, 255 } },
        { vector3(0, 0, 3), 0.5f, { 127, 127, 255, 127 } },
        { vector3(-1, 0, 0), 0.0f, { 0, 127, 127, 0 } },
    };
    for (const Case& c : cases)
    {
        uint32_t packed = Vavezi2::TreeLOD::PackAxisAndFade(c.zAxis, c.fade);
        uint8_t b[4];
        memcpy(b, &packed, 4);
        for (int k = 0; k < 4; k++)
            EXPECT_EQ(c.bytes[k], b[k]) << "byte " << k << " of fade " << c.fade;
    }
    Vavezi2::TreeLOD* bb = this->MakeTree("t")->GetLODs()[2].get();
    matrix44 m;
    m.scale(vector3(2, 2, 2));
    m.set_translation(vector3(10, 20, 30));
    // Fade and scale are passed beside the matrix. The vertex takes its place from the matrix and
    // its scale from the argument, while the axis is packed at unit length although the matrix is
    // scaled by 2.
    bb->UpdateBillboardVertices(m, 1.0f, 2.0f);
    for (int v = 0; v < bb->GetNumVertices(); v++)
    {
        const uint32_t* w = bb->GetVertices() + 12 * v;
        float f[4];
        // Words 7 to 10 are read together: the three of the position and the scale.
        memcpy(f, &w[7], 16);
        EXPECT_EQ(10.0f, f[0]);
        EXPECT_EQ(20.0f, f[1]);
        EXPECT_EQ(30.0f, f[2]);
        EXPECT_EQ(2.0f, f[3]);
        EXPECT_EQ(Vavezi2::TreeLOD::PackAxisAndFade(vector3(0, 0, 1), 1.0f), w[11]);
        EXPECT_EQ(0x300u + v, w[5]) << "the copied words stay";
    }
}

//------------------------------------------------------------------------------
class TreeFrames : public Trees
{
protected:
    void SetUp() override
    {
        Trees::SetUp();
        this->server = Vavezi2::TreeServer::Create();
        this->server->Open();
        // The clock is set by hand, so a fade depends on the times a test gives and not on how
        // fast it runs.
        this->server->SetFixedTime(100.0);
        this->tree = this->MakeTree("t");
    }
    void TearDown() override
    {
        // The placed trees are discarded while the server is still open and before their tree type
        // goes in the base TearDown.
        for (auto& i : this->placed)
        {
            if (i->IsValid())
                i->Discard();
        }
        this->placed.clear();
        this->server->Close();
        this->server = 0;
        Trees::TearDown();
    }
    Vavezi2::TreeInstance* Place(const matrix44& m)
    {
        Ptr<Vavezi2::TreeInstance> i = Vavezi2::TreeInstance::Create();
        EXPECT_TRUE(i->Setup(this->tree, "x", m));
        this->placed.push_back(i);
        return i.get();
    }
    /// one frame at time t with the viewer at distance d along x
    void Frame(Vavezi2::TreeInstance* inst, double t, float d)
    {
        // With the tree at the origin, d is its distance from the viewer. The time has to be set
        // before the frame begins. Render registers a tree shown as a billboard with the renderer,
        // and the count is kept for the test to check.
        this->server->SetFixedTime(t);
        this->server->BeginRender();
        inst->Render(vector3(d, 0, 0), this->links);
        this->billboards = this->server->GetBillboardRenderer()->GetNumTreeInstances();
        this->server->EndRender();
    }
    Ptr<Vavezi2::TreeServer> server;
    Vavezi2::Tree* tree = 0;
    std::vector<Ptr<Vavezi2::TreeInstance>> placed;
    Util::Array<zRenderContext*> links;
    int billboards = 0;
};

TEST_F(TreeFrames, LevelByDistanceAndFallbackToTheBillboard)
{
    struct Case
    {
        float distance;
        int level;
    };
    // The cases sit on both sides of the thresholds: 10 and 40 already belong to the farther
    // level. At 2500 no level is in range, as the last one ends at 2000, and the billboard is used
    // all the same.
    const Case cases[] = { { 5, 0 }, { 10, 1 }, { 39.9f, 1 }, { 40, 2 }, { 2500, 2 } };
    for (const Case& c : cases)
    {
        Vavezi2::TreeInstance* inst = this->Place(matrix44());
        this->Frame(inst, 100.0, c.distance);
        EXPECT_EQ(c.level, inst->GetCurLodIndex()) << "at " << c.distance;
        EXPECT_FALSE(inst->IsTransitionActive()) << "a new tree switches at once";
        EXPECT_EQ(1.0f, inst->GetCurLodFade());
        EXPECT_EQ(c.level == 2 ? 1 : 0, this->billboards) << "at " << c.distance;
        if (c.level < 2)
        {
            zRenderContext& ctx = inst->GetCurRenderContext();
            EXPECT_EQ(this->tree->GetLODs()[c.level]->GetZephraNode(), ctx.GetRootNode());
            EXPECT_FALSE(ctx.GetFlag(zRenderContext::DoOcclusionQuery));
        }
    }
    // beyond the billboard's end, frame after frame: no transition to itself
    Vavezi2::TreeInstance* far = this->Place(matrix44());
    // The tree is rendered in consecutive frames, so it counts as seen and a change of level would
    // start a fade. Falling back to the billboard each time must not look like such a change.
    for (int f = 0; f < 3; f++)
    {
        this->Frame(far, 100.0 + f, 2500.0f + f);
        EXPECT_FALSE(far->IsTransitionActive()) << "frame " << f;
        EXPECT_EQ(1, this->billboards) << "registered once, frame " << f;
    }
}

TEST_F(TreeFrames, LevelChangesInViewCrossFadeOverOneSecond)
{
    Vavezi2::TreeInstance* inst = this->Place(matrix44());
    this->Frame(inst, 100.0, 5);
    // The first frame chose level 0 at once. This one, at the same time, finds level 1 in range
    // and starts the fade at 100.0, the origin of the times below.
    this->Frame(inst, 100.0, 20);
    ASSERT_TRUE(inst->IsTransitionActive());
    EXPECT_EQ(0, inst->GetCurLodIndex());
    EXPECT_EQ(1, inst->GetDstLodIndex());
    struct Step
    {
        double t;
        float cur, dst;
        int curIndex;
        bool active;
    };
    // Both fades run at about one and a half times the elapsed second and are cut at 1: the new
    // level has 1.5 * 0.2 = 0.3 after 0.2 seconds, the old one 1.5 * (1 - 0.5) = 0.75 after half.
    // Thus one of the two is always drawn strongly. Only past the full second does the new level
    // become the current one.
    const Step steps[] = {
        { 100.2, 1.0f, 0.29999f, 0, true },
        { 100.5, 0.75011f, 0.74996f, 0, true },
        { 101.0, 0.00015f, 1.0f, 0, true },
        { 101.01, 1.0f, 0.0f, 1, false },
    };
    for (const Step& s : steps)
    {
        this->Frame(inst, s.t, 20);
        EXPECT_NEAR(s.cur, inst->GetCurLodFade(), 2e-4) << "at " << s.t;
        EXPECT_NEAR(s.dst, inst->GetDstLodFade(), 2e-4) << "at " << s.t;
        EXPECT_EQ(s.curIndex, inst->GetCurLodIndex()) << "at " << s.t;
        EXPECT_EQ(s.active, inst->IsTransitionActive()) << "at " << s.t;
    }
    zShaderArg fade = inst->GetCurRenderContext().GetShaderOverrides().GetArg(zShaderState::Intensity1);
    EXPECT_EQ(1.0f, fade.GetFloat());

    // from a mesh level to the billboard: drawn both ways in the same frame
    this->Frame(inst, 102.0, 60);
    ASSERT_TRUE(inst->IsTransitionActive());
    EXPECT_EQ(1, this->billboards);
    EXPECT_EQ(this->tree->GetLODs()[1]->GetZephraNode(), inst->GetCurRenderContext().GetRootNode());
    int index;
    float fadeOut, scale;
    // While a mesh gives way to the billboard, the state handed to the billboard renderer is that
    // of the destination level, so the fade returned here is the rising one.
    inst->GetBillboardState(index, fadeOut, scale);
    EXPECT_EQ(2, index);
    EXPECT_EQ(inst->GetDstLodFade(), fadeOut);

    // out of view for a frame: the next change switches at once
    this->Frame(inst, 104.0, 60);
    EXPECT_EQ(2, inst->GetCurLodIndex());
    // A whole frame passes in which the tree is not rendered. That gap, not the time since the
    // last change, is what makes the next change immediate.
    this->server->BeginRender();
    this->server->EndRender();
    this->Frame(inst, 104.1, 5);
    EXPECT_FALSE(inst->IsTransitionActive());
    EXPECT_EQ(0, inst->GetCurLodIndex());
}

TEST_F(TreeFrames, TreesScaleUniformlyOnly)
{
    struct Case
    {
        float x, y, z;
        bool ok;
    };
    // The axes may differ a little: 0.04 off a scale of 2 is accepted, 0.06 is not. The tree's
    // single scale is then taken from the x axis.
    const Case cases[] = { { 2.0f, 2.04f, 1.96f, true }, { 2.0f, 2.06f, 2.0f, false }, { 1.0f, 1.0f, 0.9f, false } };
    for (const Case& c : cases)
    {
        matrix44 m;
        m.scale(vector3(c.x, c.y, c.z));
        FrameworkTest::PrintCapture capture;
        Ptr<Vavezi2::TreeInstance> i = Vavezi2::TreeInstance::Create();
        EXPECT_EQ(c.ok, i->Setup(this->tree, "s", m)) << c.y << " " << c.z;
        EXPECT_EQ(c.ok, i->IsValid());
        if (c.ok)
        {
            EXPECT_EQ(c.x, i->GetScale());
            // a move to a stretched place is refused and leaves the tree
            matrix44 bad;
            bad.scale(vector3(1, 3, 1));
            // The refusal has to come before anything is stored, or the tree would be left with a
            // half changed place.
            EXPECT_FALSE(i->SetTransform(bad));
            EXPECT_EQ(c.x, i->GetScale());
            i->Discard();
        }
        else
        {
            EXPECT_NE(std::string::npos, capture.Text().find("Tree 't' has non-uniform scale!")) << capture.Text();
        }
    }
}

TEST_F(TreeFrames, BillboardsSortBackToFrontAndFillOneMesh)
{
    Vavezi2::TreeBillboardRenderer* r = this->server->GetBillboardRenderer();
    ASSERT_NE(nullptr, r->GetMesh());
    // keys by distance from the viewer at the origin
    struct Case
    {
        float d;
        float key;
    };
    // The key is one over the distance, at most 1: 4 gives 0.25, 100 gives 0.01, and 0.5 would
    // give 2 but is held at 1. Sorting by rising keys therefore puts the farthest tree first.
    const Case cases[] = { { 0.5f, 1.0f }, { 4.0f, 0.25f }, { 100.0f, 0.01f } };
    this->server->BeginRender();
    r->SetViewerPos(vector3(0, 0, 0));
    for (const Case& c : cases)
    {
        Vavezi2::TreeInstance* inst = this->Place(At(c.d, 0, 0));
        // Two viewers are in play. This one, about 900 to 1000 away, only makes every tree choose
        // its billboard level; the renderer's own viewer at the origin decides the sort keys.
        inst->Render(vector3(1000, 0, 0), this->links);
        ASSERT_EQ(2, inst->GetCurLodIndex());
    }
    r->UpdateMesh();
    ASSERT_EQ(3, r->GetNumTreeInstances());
    for (int i = 0; i < 3; i++)
    {
        // The trees were placed from near to far, so the sorted entries are the cases read
        // backwards.
        EXPECT_FLOAT_EQ(cases[2 - i].key, r->GetEntryAt(i).Key()) << i;
        EXPECT_EQ(cases[2 - i].d, r->GetEntryAt(i).Value()->GetTransform().pos_component().x);
    }
    this->server->EndRender();

    // two trees of four vertices: 8 vertices, 12 indices, the second's raised by 4
    this->server->BeginRender();
    r->SetViewerPos(vector3(0, 0, 0));
    // The near tree is registered first and the far one second, so finding the far one at the
    // start of the mesh shows that the order comes from the sort.
    this->placed[0]->Render(vector3(1000, 0, 0), this->links);
    this->placed[2]->Render(vector3(1000, 0, 0), this->links);
    this->server->EndRender();
    EXPECT_EQ(8, r->GetNumFilledVertices());
    EXPECT_EQ(12, r->GetNumFilledIndices());
    auto* mesh = (CpuMesh*)r->GetMesh();
    // Each tree's indices are raised by the number of vertices written before it, since all
    // billboards share one vertex buffer and one draw.
    const uint16_t expected[12] = { 0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7 };
    for (int k = 0; k < 12; k++)
        EXPECT_EQ(expected[k], mesh->i[k]) << k;
    float farX, nearX;
    // Word 7 is the x of the tree's place. The second tree's first vertex starts after 4 vertices
    // of 12 words, so its x is word 55.
    memcpy(&farX, &mesh->v[7], 4);
    memcpy(&nearX, &mesh->v[4 * 12 + 7], 4);
    EXPECT_EQ(100.0f, farX) << "the farther tree first";
    EXPECT_EQ(0.5f, nearX);
    EXPECT_EQ(8, mesh->Group(0).GetNumVertices());
    EXPECT_EQ(12, mesh->Group(0).GetNumIndices());
    EXPECT_EQ(this->tree->GetLODs()[2]->GetBillboardShapeNode(), r->GetShapeNode());
    EXPECT_EQ(r->GetShapeNode(), r->GetRenderContext().GetRootNode());
    EXPECT_EQ(0, r->GetRenderContext().GetNumLinks()) << "no directional light";

    // a frame without billboards fills and attaches nothing
    this->server->BeginRender();
    this->server->EndRender();
    EXPECT_EQ(0, r->GetNumFilledVertices());
    EXPECT_EQ(nullptr, r->GetShapeNode());
}

TEST_F(TreeFrames, TwentyThousandBillboardsFillToTheLimitKeepingTheNearest)
{
    Vavezi2::TreeBillboardRenderer* r = this->server->GetBillboardRenderer();
    // a billboard of 4 vertices and 6 indices reaches the vertex limit, one of
    // 4 vertices and 12 indices the index limit
    struct Case
    {
        const char* name;
        int indicesPerTree;
        int trees;
    };
    // Quads fill the 65536 vertices with 16384 trees, using 98304 indices. The heavy kind reaches
    // the index limit first: 131072 / 12 is 10922 whole trees with 131064 indices, and the 8 left
    // over stay empty because no tree is written in part.
    const Case cases[] = { { "quad", 6, 65536 / 4 }, { "heavy", 12, 131072 / 12 } };
    for (const Case& c : cases)
    {
        Vavezi2::Tree* tree = this->tree;
        if (c.indicesPerTree == 12)
        {
            // two fans over the same four vertices
            Ptr<Vavezi2::Tree> t = Vavezi2::Tree::Create();
            zSceneNode* root = this->Nodes(c.name, {}, 1, 4);
            zShapeNode* shape = (zShapeNode*)this->ks->Lookup(("/res/gfx/test/" + std::string(c.name) +
                                                               "/model/lod/level0/picture").c_str());
            std::vector<uint16_t> idx = Fan(4);
            idx.insert(idx.end(), idx.begin(), idx.end());
            CpuMesh* mesh = WordMesh(Layout, 4, idx);
            this->meshes.push_back(mesh);
            // The mesh has to be exchanged before the tree is set up, since the setup copies the
            // shape's vertices and indices into the billboard level.
            shape->SetMeshObject(mesh);
            ASSERT_TRUE(t->SetupFromNode(c.name, "", root));
            this->trees.push_back(t);
            tree = t.get();
        }
        std::vector<Ptr<Vavezi2::TreeInstance>> many;
        this->server->BeginRender();
        r->SetViewerPos(vector3(0, 0, 0));
        for (int i = 0; i < 20000; i++)
        {
            Ptr<Vavezi2::TreeInstance> inst = Vavezi2::TreeInstance::Create();
            ASSERT_TRUE(inst->Setup(tree, "m", At(50.0f + 0.1f * i, 0, 0)));
            // The viewer is more than 5000 away from every tree, past the billboard's range, so
            // all 20000 fall back to it. The distances for sorting, 50 to about 2050, are measured
            // from the origin instead.
            inst->Render(vector3(-5000, 0, 0), this->links);
            // Held until after EndRender, as the renderer's entries lead to these trees when the
            // mesh is filled.
            many.push_back(inst);
        }
        this->server->EndRender();
        EXPECT_EQ(20000, r->GetNumTreeInstances());
        EXPECT_EQ(4 * c.trees, r->GetNumFilledVertices()) << c.name;
        EXPECT_EQ(c.indicesPerTree * c.trees, r->GetNumFilledIndices()) << c.name;
        EXPECT_LE(r->GetNumFilledVertices(), Vavezi2::TreeBillboardRenderer::MaxVertices);
        EXPECT_LE(r->GetNumFilledIndices(), Vavezi2::TreeBillboardRenderer::MaxIndices);
        // the nearest tree is the last one drawn
        auto* mesh = (CpuMesh*)r->GetMesh();
        float x;
        // The last vertex must belong to the tree at 50, the nearest. Filling from the far end and
        // stopping at the limit would have left it out, so the surplus has to be dropped among the
        // farthest trees.
        memcpy(&x, &mesh->v[(size_t)(r->GetNumFilledVertices() - 1) * 12 + 7], 4);
        EXPECT_EQ(50.0f, x) << c.name;
        // The last index names the last vertex. For the quads that is 65535, the highest value a
        // 16-bit index can hold.
        EXPECT_EQ(r->GetNumFilledVertices() - 1, (int)mesh->i[r->GetNumFilledIndices() - 1]) << c.name;
        for (auto& i : many)
            i->Discard();
    }
}

//------------------------------------------------------------------------------
TEST_F(Trees, ClusterQuadTreeDepthsAndPlaces)
{
    struct DepthCase
    {
        vector3 extents;
        int depth;
        int clusters;
    };
    // The extents are half sizes, and the longer horizontal side decides: 120 in the first case is
    // along z. Every level has four times the clusters of the one above, all of them kept, so the
    // depths 1, 2 and 3 give 1, 1 + 4 = 5 and 1 + 4 + 16 = 21.
    const DepthCase depths[] = {
        { vector3(100, 10, 120), 1, 1 }, { vector3(200, 10, 50), 2, 5 }, { vector3(375, 10, 10), 3, 21 },
        { vector3(374.9f, 10, 10), 2, 5 },
    };
    for (const DepthCase& c : depths)
    {
        Ptr<Vavezi2::TreeClusterPool> pool = Vavezi2::TreeClusterPool::Create();
        pool->Setup(bbox3(vector3(0, 0, 0), c.extents));
        EXPECT_EQ(c.depth, pool->GetQuadTree().GetDepth()) << c.extents.x;
        EXPECT_EQ(c.clusters, pool->GetNumClusters()) << c.extents.x;
        pool->Discard();
    }

    Ptr<Vavezi2::TreeClusterPool> pool = Vavezi2::TreeClusterPool::Create();
    // The pool covers 0 to 400 along x and z and 0 to 20 in height. Cluster 0 is the whole area
    // and 1 to 4 are its quarters, whose boxes reach only from 1 to 19 in height.
    pool->Setup(bbox3(vector3(200, 10, 200), vector3(200, 10, 200)));
    ASSERT_EQ(5, pool->GetNumClusters());
    const bbox3& b1 = pool->GetClusterAt(1)->GetBox();
    EXPECT_EQ(vector3(0, 1, 0), b1.vmin);
    EXPECT_EQ(vector3(200, 19, 200), b1.vmax);
    EXPECT_EQ(200.0f, pool->GetClusterAt(2)->GetBox().vmin.x) << "node 2 is the next column";
    EXPECT_EQ(200.0f, pool->GetClusterAt(3)->GetBox().vmin.z) << "node 3 is the next row";

    // the tree's box is (-5, 0, -5)..(5, 14, 5) around its place
    Vavezi2::Tree* tree = this->MakeTree("t");
    Vavezi2::Tree* other = this->MakeTree("u");
    struct Place
    {
        vector3 at;
        Vavezi2::Tree* tree;
        int cluster;
    };
    // A tree goes into a quarter only if its box lies wholly within it, without touching the
    // border; otherwise the root takes it. At x = 15 the box spans 10 to 20 and fits, at 200 it
    // spans 195 to 205 and crosses the middle, at 5 it touches 0. At height 0 it begins below the
    // quarter's 1. Even a tree outside the whole area, at 900, is kept in the root.
    const Place places[] = {
        { vector3(15, 1, 15), tree, 1 },  { vector3(200, 1, 15), tree, 0 }, { vector3(5, 1, 15), tree, 0 },
        { vector3(15, 0, 15), other, 0 }, { vector3(385, 1, 385), other, 4 }, { vector3(15, 1, 15), other, 1 },
        { vector3(900, 1, 0), tree, 0 },
    };
    std::vector<Ptr<Vavezi2::TreeInstance>> insts;
    for (const Place& p : places)
    {
        Ptr<Vavezi2::TreeInstance> i = Vavezi2::TreeInstance::Create();
        ASSERT_TRUE(i->Setup(p.tree, "p", At(p.at.x, p.at.y, p.at.z)));
        pool->AddTreeInstance(i.get());
        EXPECT_EQ(p.cluster, pool->FindCluster(i.get())) << p.at.x << " " << p.at.y << " " << p.at.z;
        insts.push_back(i);
    }
    // These are the first and the sixth place, of two different tree types at the same spot.
    EXPECT_EQ(2, pool->GetClusterAt(1)->GetNumTreeInstances()) << "two kinds in one cluster";
    pool->RemoveTreeInstance(insts[5].get());
    EXPECT_EQ(-1, pool->FindCluster(insts[5].get()));
    EXPECT_EQ(1, pool->GetClusterAt(1)->GetNumTreeInstances());
    EXPECT_TRUE(pool->GetClusterAt(1)->HasTreeInstance(insts[0].get()));
    pool->Clear();
    EXPECT_EQ(0, pool->GetNumTreeInstances());
    EXPECT_EQ(5, pool->GetNumClusters()) << "clusters stay";
    pool->Discard();
    for (auto& i : insts)
        i->Discard();
}

//------------------------------------------------------------------------------
// The stock trees through the tree server, colliding through ODE.
class TreeLevel : public PhysicsTest::Fixture
{
protected:
    void SetUp() override
    {
        PhysicsTest::Fixture::SetUp();
        // the stock tree resources and meshes, read for real
        this->fs->SetAssign("meshes", (TestSupport::SourceDir() + "/data/meshes").c_str());
        this->fs->SetAssign("gfxlib", (TestSupport::SourceDir() + "/data/gfxlib").c_str());
        this->fs->SetAssign("textures", (TestSupport::SourceDir() + "/data/textures").c_str());
        this->ks->New("ztclserver", "/sys/servers/script");
        CpuMeshGfx::Install(this->ks);
        TestSupport::TestSceneServer::Install(this->ks, { "static", "treebillboard" });
        this->resources = Graphics::ResourceManager::Create();
        this->resources->Open();
        this->trees = Vavezi2::TreeServer::Create();
        this->trees->Open();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of use: the world, the trees, then the resources they
        // were made from. Most tests unload the trees themselves, but one that stops early leaves
        // them loaded.
        this->CloseWorld();
        if (this->trees->IsLoaded())
            this->trees->Unload();
        this->trees->Close();
        this->trees = 0;
        this->resources->Close();
        this->resources = 0;
        PhysicsTest::Fixture::TearDown();
    }
    /// the stock databases copied into "tst:db/"
    void CopyStockDatabases()
    {
        // Tests drop a table and change templates in these databases, so they work on copies and
        // leave the source data as it is.
        std::filesystem::create_directories(this->Path("db"));
        for (const char* f : { "static.db4", "game.db4" })
            std::filesystem::copy_file(TestSupport::SourceDir() + "/data/db/" + f, this->Path(std::string("db/") + f));
    }
    /// the copied databases open, with a game server and its category manager
    void OpenWorld()
    {
        this->db = Db2::DbServer::Create();
        // A failed assertion leaves only this helper, not the test that called it. Callers
        // therefore wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(this->db->OpenStaticDatabase("tst:db/static.db4"));
        ASSERT_TRUE(this->db->OpenGameDatabase("tst:db/game.db4"));
        this->game = Game::Server::Create();
        this->game->Open();
        this->cats = Managers::CategoryManager::Create();
        this->game->AttachManager(this->cats.get());
    }
    /// what OpenWorld opened; TearDown calls it too, for a test that stopped early
    void CloseWorld()
    {
        // Each member is checked by itself, as OpenWorld may have stopped between any two of them.
        // All are set to 0 at the end, so the second call, from TearDown, finds nothing to do. The
        // manager leaves before the server closes, and the databases close last.
        if (this->game.isvalid())
        {
            if (this->cats.isvalid())
                this->game->RemoveManager(this->cats.get());
            this->game->Close();
        }
        this->cats = 0;
        this->game = 0;
        if (this->db.isvalid())
            this->db->CloseAllDatabases();
        this->db = 0;
    }
    /// the height of the first hit straight down at x, z; -1 for none
    float HitHeight(float x, float z)
    {
        // The ray starts at height 50 and its direction carries its length, so it ends at -50. The
        // trees stand at height 0 or above, which leaves -1 free to mean no hit.
        Physics::FilterSet none;
        const Physics::ContactPoint* c =
            this->server->GetClosestContactAlongRay(vector3(x, 50, z), vector3(0, -100, 0), none);
        return c ? c->position.y : -1.0f;
    }
    Ptr<Graphics::ResourceManager> resources;
    Ptr<Vavezi2::TreeServer> trees;
    Ptr<Db2::DbServer> db;
    Ptr<Game::Server> game;
    Ptr<Managers::CategoryManager> cats;
};

TEST_F(TreeLevel, StockForestLoadsCollidesAndUnloads)
{
    this->trees->BeginLoad(bbox3(vector3(0, 0, 0), vector3(200, 5000, 200)));
    const char* kinds[] = { "trees/pine", "trees/oak", "trees/birch" };
    const char* collide[] = { "tree_pine", "tree_oak", "tree_birch" };
    std::vector<vector3> at;
    for (int i = 0; i < 9; i++)
    {
        // The trees stand 15 apart along x, from -60 to 60, with z going 0, 10, 20 in turn: tree 0
        // at (-60, 0), tree 1 at (-45, 10), tree 2 at (-30, 20), tree 3 at (-15, 0). The checks
        // further down use these places.
        vector3 p(-60.0f + 15.0f * i, 0.0f, 10.0f * (i % 3));
        matrix44 m;
        m.scale(vector3(1.2f, 1.2f, 1.2f));
        m.set_translation(p);
        Ptr<Vavezi2::TreeInstance> inst = this->trees->CreateTreeInstance(kinds[i % 3], ("tree" + std::to_string(i)).c_str(),
                                                                          collide[i % 3], m);
        ASSERT_TRUE(inst.isvalid()) << i;
        at.push_back(p);
    }
    EXPECT_EQ(3, this->trees->GetNumTrees()) << "one tree type per resource";
    EXPECT_EQ(9, this->trees->GetNumTreeInstances());
    for (int k = 0; k < 3; k++)
    {
        Vavezi2::Tree* t = this->trees->GetTreeInstance(("tree" + std::to_string(k)).c_str())->GetTree();
        ASSERT_EQ(3, t->GetLODs().Size()) << kinds[k];
        EXPECT_TRUE(t->GetLODs()[2]->IsBillboard());
        EXPECT_EQ(4, t->GetLODs()[2]->GetNumVertices());
        EXPECT_NE(nullptr, t->GetCollideMesh());
    }
    // a row without a usable resource is left out with a message
    {
        FrameworkTest::PrintCapture capture;
        EXPECT_FALSE(this->trees->CreateTreeInstance("trees/none", "bad", "", matrix44()).isvalid());
        matrix44 stretched;
        stretched.scale(vector3(1, 2, 1));
        EXPECT_FALSE(this->trees->CreateTreeInstance("trees/pine", "bad2", "", stretched).isvalid());
        // The name is already in use, so the new tree is refused and the existing one stays. None
        // of the three calls may change the count.
        EXPECT_FALSE(this->trees->CreateTreeInstance("trees/pine", "tree0", "", matrix44()).isvalid());
        EXPECT_EQ(9, this->trees->GetNumTreeInstances());
        EXPECT_NE(std::string::npos, capture.Text().find("non-uniform scale")) << capture.Text();
    }

    this->trees->CreateCollideShape();
    Physics::MeshShape* shape = this->trees->GetCollideShape();
    ASSERT_NE(nullptr, shape);
    EXPECT_EQ(11, shape->GetUserTag());
    EXPECT_EQ(1, this->level->GetNumShapes()) << "one static shape for all trees";
    for (size_t i = 0; i < at.size(); i++)
        EXPECT_GT(this->HitHeight(at[i].x, at[i].z), 2.0f) << "tree " << i;
    EXPECT_EQ(-1.0f, this->HitHeight(at[0].x + 7.0f, at[0].z)) << "between the trees";

    // moved and deleted trees leave their clusters and the shape follows
    Vavezi2::TreeClusterPool* pool = this->trees->GetClusterPool();
    ASSERT_EQ(5, pool->GetNumClusters());
    Vavezi2::TreeInstance* moved = this->trees->GetTreeInstance("tree0").get();
    // Tree 0 stands at z = 0, where two quarters meet, so its box fits in neither and the root
    // holds it.
    EXPECT_EQ(0, pool->FindCluster(moved)) << "across the middle line";
    EXPECT_TRUE(this->trees->MoveTreeInstance("tree0", At(80, 0, 80)));
    EXPECT_EQ(4, pool->FindCluster(moved));
    EXPECT_EQ(9, pool->GetNumTreeInstances());
    // No call to CreateCollideShape stands before this: moving a tree rebuilds the shape by
    // itself, freeing the old place and blocking the new one.
    EXPECT_EQ(-1.0f, this->HitHeight(at[0].x, at[0].z));
    EXPECT_GT(this->HitHeight(80, 80), 2.0f);
    // This pointer keeps the tree alive past its deletion, so the pool can still be asked about
    // it.
    Ptr<Vavezi2::TreeInstance> gone = this->trees->GetTreeInstance("tree1");
    this->trees->DeleteTreeInstance("tree1");
    EXPECT_FALSE(this->trees->HasTreeInstance("tree1"));
    EXPECT_EQ(-1, pool->FindCluster(gone.get()));
    EXPECT_EQ(8, pool->GetNumTreeInstances());
    EXPECT_EQ(-1.0f, this->HitHeight(at[1].x, at[1].z));
    EXPECT_EQ(1, this->level->GetNumShapes());

    // a map's ground is cleared: the trees inside the area go (heights do
    // not count), those outside stay and the shape follows once
    EXPECT_EQ(2, this->trees->DeleteTreesInside(bbox3(vector3(-22.5f, 0, 10), vector3(12.5f, 1, 20))));
    EXPECT_FALSE(this->trees->HasTreeInstance("tree2"));
    EXPECT_FALSE(this->trees->HasTreeInstance("tree3"));
    EXPECT_EQ(6, pool->GetNumTreeInstances());
    EXPECT_EQ(-1.0f, this->HitHeight(at[2].x, at[2].z));
    EXPECT_EQ(-1.0f, this->HitHeight(at[3].x, at[3].z));
    EXPECT_GT(this->HitHeight(at[4].x, at[4].z), 2.0f);
    EXPECT_EQ(1, this->level->GetNumShapes());
    EXPECT_EQ(0, this->trees->DeleteTreesInside(bbox3(vector3(-30, 0, 10), vector3(1, 1, 1))));

    // the clock counts rendered frames
    EXPECT_EQ(0, this->trees->GetFrameCount());
    for (int f = 0; f < 3; f++)
    {
        this->trees->BeginRender();
        this->trees->EndRender();
    }
    EXPECT_EQ(3, this->trees->GetFrameCount());
    EXPECT_EQ(vector3(0, 0, 0), this->trees->GetPointOfInterest());

    this->trees->Unload();
    EXPECT_EQ(0, this->level->GetNumShapes());
    EXPECT_EQ(0, this->trees->GetNumTrees());
    EXPECT_FALSE(this->trees->IsLoaded());
    this->trees->Close();
    this->trees->Open();
    EXPECT_EQ(0, this->trees->GetFrameCount()) << "from 0 after every Open";

    // a level without trees: no shape, and Unload still works
    this->trees->BeginLoad(bbox3(vector3(0, 0, 0), vector3(100, 5000, 100)));
    this->trees->CreateCollideShape();
    EXPECT_EQ(nullptr, this->trees->GetCollideShape());
    this->trees->Unload();
}

// The stock world's forest of "weather1" through the tree loader; a game
// saved before the trees existed loads without them.
TEST_F(TreeLevel, LoaderPlantsTheLevelsForestFromTheTreeCategory)
{
    this->CopyStockDatabases();
    ASSERT_NO_FATAL_FAILURE(this->OpenWorld());

    struct Case
    {
        const char* level;
        int trees;
    };
    const Case cases[] = { { "weather1", 2700 }, { "test", 0 } };
    for (const Case& c : cases)
    {
        this->trees->BeginLoad(bbox3(vector3(0, 0, 0), vector3(64, 5000, 64)));
        // The category's rows have to be loaded first, as the loader creates its trees from them.
        // Both are unloaded again at the end of the pass, so the next level starts with no trees.
        this->cats->LoadInstances(c.level);
        Ptr<Vavezi2::TreeLoader> loader = Vavezi2::TreeLoader::Create();
        EXPECT_TRUE(loader->Load(Util::Array<zString>()));
        EXPECT_EQ(c.trees, this->trees->GetNumTreeInstances()) << c.level;
        EXPECT_EQ(c.trees ? 3 : 0, this->trees->GetNumTrees()) << c.level;
        EXPECT_EQ(c.trees ? 1 : 0, this->level->GetNumShapes()) << c.level;
        this->cats->UnloadInstances();
        this->trees->Unload();
    }

    // the table dropped, as in a game saved before the trees
    this->db->GetGameDatabase()->DeleteTable("_Instance_Tree");
    {
        FrameworkTest::PrintCapture capture;
        this->trees->BeginLoad(bbox3(vector3(0, 0, 0), vector3(64, 5000, 64)));
        this->cats->LoadInstances("weather1");
        EXPECT_NE(std::string::npos, capture.Text().find("has no table '_Instance_Tree'; it starts empty"))
            << capture.Text();
        Ptr<Vavezi2::TreeLoader> loader = Vavezi2::TreeLoader::Create();
        // A missing table counts as an empty one: the load succeeds and plants nothing.
        EXPECT_TRUE(loader->Load(Util::Array<zString>()));
        EXPECT_EQ(0, this->trees->GetNumTreeInstances());
        this->cats->UnloadInstances();
        this->trees->Unload();
    }
    this->CloseWorld();
}

// The loader's progress follows the table's rows, loaded or not: every
// 50th row shows "Loading trees..." and advances by 50. A row's "_Layers"
// loads it when any of its ";"-separated names is active.
TEST_F(TreeLevel, LoaderProgressEveryFiftyRowsAndLayerFilter)
{
    this->CopyStockDatabases();
    std::filesystem::create_directories(this->Path("user"));
    this->fs->SetAssign("user", this->Path("user").c_str());
    struct Progress : public Managers::WorldServices
    {
        struct Window : public ProgressWindow
        {
            std::vector<std::string>* log = 0;
            // Each drawn frame is logged as its text and value. This is how the test sees when the
            // loader shows progress, without a real window.
            void RenderFrame() override { this->log->push_back(std::string(this->text.Get()) + " " + std::to_string(this->value)); }
        };
        std::vector<std::string> log;
        Ptr<ProgressWindow> CreateProgressWindow(const zString&) override
        {
            Window* w = new Window;
            w->log = &this->log;
            return Ptr<ProgressWindow>(w);
        }
    } progress;
    Managers::WorldServices::Set(&progress);
    // The progress display needs a layout file, so "gfxlib" points for a while to a folder of the
    // test with a stub in it. It goes back to the stock folder once the loader server is open,
    // because the trees are read from there.
    this->fs->SetAssign("gfxlib", this->Path("gfxlib").c_str());
    std::filesystem::create_directories(this->Path("gfxlib/gui"));
    { std::ofstream(this->Path("gfxlib/gui/progressbar.z2")) << "# layout\n"; }

    ASSERT_NO_FATAL_FAILURE(this->OpenWorld());
    Ptr<Loader::LoaderServer> loaderServer = Loader::LoaderServer::Create();
    ASSERT_TRUE(loaderServer->Open());
    this->fs->SetAssign("gfxlib", (TestSupport::SourceDir() + "/data/gfxlib").c_str());

    struct Case
    {
        const char* active;
        int trees;
    };
    // even rows have no layer; odd rows "x;b"
    const Case cases[] = { { "c", 60 }, { "b", 120 } };
    for (const Case& c : cases)
    {
        this->trees->BeginLoad(bbox3(vector3(0, 0, 0), vector3(200, 5000, 200)));
        this->cats->LoadInstances("test");
        for (int i = 0; i < 120; i++)
        {
            Util::Array<Attr::Attribute> attrs;
            attrs.Append(Attr::Attribute(Attr::_ID, ("t" + std::to_string(i)).c_str()));
            attrs.Append(Attr::Attribute(Attr::Graphics, "trees/pine"));
            attrs.Append(Attr::Attribute(Attr::Physics, "tree_pine"));
            attrs.Append(Attr::Attribute(Attr::Transform, At(-100.0f + (float)i, 0, (float)(i % 7))));
            // Rows without a layer are loaded whatever is active. With "c" active only the 60 even
            // rows remain; with "b" the odd ones match the second name of their list and all 120
            // load.
            attrs.Append(Attr::Attribute(Attr::_Layers, (i % 2) ? "x;b" : ""));
            this->cats->CreateInstanceFromAttrs("Tree", attrs);
        }
        loaderServer->OpenProgressDisplay();
        loaderServer->SetMaxProgressValue(1000);
        // Emptied here so that only frames drawn during the load are compared, not those from
        // opening the display.
        progress.log.clear();
        Util::Array<zString> active;
        active.Append(c.active);
        Ptr<Vavezi2::TreeLoader> loader = Vavezi2::TreeLoader::Create();
        EXPECT_TRUE(loader->Load(active));
        // Rows 0, 50 and 100 of the 120 each add 50, so the last value is 150, beyond the number
        // of rows. The log is the same for both cases because rows left out by their layer count
        // as well.
        EXPECT_EQ((std::vector<std::string>{ "Loading trees... 50", "Loading trees... 100", "Loading trees... 150" }),
                  progress.log)
            << c.active;
        EXPECT_EQ(c.trees, this->trees->GetNumTreeInstances()) << c.active;
        EXPECT_TRUE(this->trees->HasTreeInstance("t0"));
        EXPECT_EQ(c.trees == 120, this->trees->HasTreeInstance("t1")) << c.active;
        EXPECT_NE(nullptr, this->trees->GetCollideShape()) << "finished once after the rows";
        loaderServer->CloseProgressDisplay();
        this->cats->UnloadInstances();
        this->trees->Unload();
    }
    loaderServer->Close();
    loaderServer = 0;
    this->CloseWorld();
    // The services object is a local of this test, so the global pointer to it must be cleared
    // before the test returns.
    Managers::WorldServices::Set(0);
}

// "createentity" with the category "Tree" from a track editor over
// loopback: a template's "Graphics" names the tree; the same id again moves
// that tree; a template the category lacks makes nothing ("<ok>"), one
// without "Graphics" is refused, and so is any tree while no level's trees
// are loaded.
TEST_F(TreeLevel, RemoteTreesComeFromTemplatesAndMoveByTheirId)
{
    this->CopyStockDatabases();
    sqlite3* raw = 0;
    // The template table is added through SQLite directly, before the database server opens the
    // file. It gives the category the template "pine" with a tree and "bare" without one; "oak" is
    // left out on purpose of the cases below.
    ASSERT_EQ(SQLITE_OK, sqlite3_open(this->Path("db/static.db4").c_str(), &raw));
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(raw,
                                      "UPDATE _Categories SET CategoryTemplateTable='_Template_Tree' WHERE CategoryName='Tree';"
                                      "CREATE TABLE _Template_Tree (\"Id\" TEXT PRIMARY KEY, \"Graphics\" TEXT);"
                                      "INSERT INTO _Template_Tree VALUES ('pine', 'trees/pine'), ('bare', '');",
                                      0, 0, 0));
    sqlite3_close(raw);
    ASSERT_NO_FATAL_FAILURE(this->OpenWorld());
    Ptr<Managers::EntityManager> entities = Managers::EntityManager::Create();
    this->game->AttachManager(entities.get());
    this->cats->LoadInstances("test");
    Ptr<Remote::RemoteServer> remote = Remote::RemoteServer::Create();
    TestSupport::RemoteToolClient client;
    TestSupport::RemoteToolClient::Pump pump;
    ASSERT_TRUE(client.OpenAndHandshake(remote.get(), pump));
    // before a level's trees are loaded there is nowhere to put one
    EXPECT_EQ("<error>", client.Ask("createentity category=Tree template=pine id=r0", pump));
    this->trees->BeginLoad(bbox3(vector3(0, 0, 0), vector3(200, 5000, 200)));
    const int before = this->trees->GetNumTreeInstances();

    // The request also names an oak in its attributes, but the template's pine wins. The sixteen
    // numbers are the matrix row by row, so the last row holds the place (5, 0, 7).
    EXPECT_EQ("<ok>", client.Ask("createentity category=Tree template=pine id=r1 attr=Graphics#trees/oak "
                                 "transform=\"1 0 0 0 0 1 0 0 0 0 1 0 5 0 7 1\"",
                                 pump));
    ASSERT_TRUE(this->trees->HasTreeInstance("r1"));
    EXPECT_STREQ("trees/pine", this->trees->GetTreeInstance("r1")->GetTree()->GetResourceId().Value());
    EXPECT_TRUE(vector3(5, 0, 7).isequal(this->trees->GetTreeInstance("r1")->GetTransform().pos_component(), 0.0f));
    // the tree there is taken whatever the template says
    EXPECT_EQ("<ok>", client.Ask("createentity category=Tree template=bare id=r1 "
                                 "transform=\"1 0 0 0 0 1 0 0 0 0 1 0 9 0 3 1\"",
                                 pump));
    EXPECT_TRUE(vector3(9, 0, 3).isequal(this->trees->GetTreeInstance("r1")->GetTransform().pos_component(), 0.0f));
    EXPECT_EQ(before + 1, this->trees->GetNumTreeInstances());

    // The unknown template is answered with "<ok>" although nothing is made, while "bare" with a
    // new id is an error. The same "bare" was accepted above because the tree r1 was there to be
    // moved.
    EXPECT_EQ("<ok>", client.Ask("createentity category=Tree template=oak id=r2", pump));
    EXPECT_EQ("<error>", client.Ask("createentity category=Tree template=bare id=r3", pump));
    EXPECT_FALSE(this->trees->HasTreeInstance("r2"));
    EXPECT_FALSE(this->trees->HasTreeInstance("r3"));
    EXPECT_EQ(before + 1, this->trees->GetNumTreeInstances());

    remote->Close();
    remote = 0;
    this->trees->Unload();
    this->cats->UnloadInstances();
    // The manager is taken off while the game server still exists; CloseWorld then closes that
    // server and only removes the category manager itself.
    this->game->RemoveManager(entities.get());
    entities = 0;
    this->CloseWorld();
}

//------------------------------------------------------------------------------
// A forest of the three stock kinds drawn through the stock render path:
// the near trees as meshes, the far ones as lit billboards in one draw.
class TreeForest : public TestSupport::GraphicsWorldFixture
{
protected:
    void SetUp() override
    {
        // The display size must be set before the device fixture opens the display. That fixture
        // is called directly instead of the graphics world's own SetUp, because the world is
        // opened below with this test's box.
        this->displayWidth = 320;
        this->displayHeight = 240;
        TestSupport::DeviceFixture::SetUp();
        if (this->IsSkipped())
            return;
        this->fs->SetAssign("gfxlib", "export:gfxlib");
        this->box = bbox3(vector3(0, 0, 0), vector3(400, 5000, 400));
        this->OpenGraphicsWorld(this->box, 4);
        if (this->HasFatalFailure())
            return;
        matrix44 cam;
        cam.rotate_x(-0.25f);
        cam.set_translation(vector3(0, 14, 150));
        this->level->GetCamera()->SetTransform(cam);
        this->trees = Vavezi2::TreeAppServer::Create();
        ASSERT_TRUE(this->trees->Open());
    }
    void TearDown() override
    {
        // The pointer is empty when SetUp was skipped or failed before the tree server was
        // created.
        if (this->trees.isvalid())
        {
            this->trees->Close();
            this->trees = 0;
        }
        TestSupport::GraphicsWorldFixture::TearDown();
    }
    void AddSun() { GraphicsWorldFixture::AddSun(vector4(1, 1, 0.9f, 1), vector4(0.3f, 0.3f, 0.3f, 1), 5000.0f, -1.0f, 300.0f); }
    /// one frame; the number of leaf-green pixels in it
    int Frame(const char* shot = 0)
    {
        int green = 0;
        if (this->graphics->BeginRender())
        {
            this->graphics->Render();
            // The pixels are read after drawing and before EndRender finishes the frame. A pixel
            // counts as green when its green value is more than 12 above both red and blue, so
            // grey and white do not count.
            std::vector<unsigned char> px(4 * this->displayWidth * this->displayHeight);
            this->gfx->GetDevice().ReadPixels(0, 0, this->displayWidth, this->displayHeight, px.data());
            for (size_t i = 0; i < px.size(); i += 4)
                green += (px[i + 1] > px[i] + 12 && px[i + 1] > px[i + 2] + 12) ? 1 : 0;
            // Screenshots are written only when this variable names a folder and the caller gave a
            // file name; a normal run leaves no files.
            const char* keep = getenv("HALVANE_KEEP_SHOTS");
            if (keep && shot)
                this->gfx->SaveScreenshot((std::string(keep) + "/" + shot).c_str(), zTexture2::PNG);
            this->graphics->EndRender();
        }
        return green;
    }
    Ptr<Vavezi2::TreeAppServer> trees;
    bbox3 box;
};

TEST_F(TreeForest, ThousandTreesShowNearMeshesAndFarBillboards)
{
    EXPECT_EQ(0, this->Frame()) << "no green before the trees";
    this->AddSun();
    // The tree server starts loading through the world services, as it does for a game level, so
    // the trees can be planted right after this call.
    Managers::WorldServices::Instance()->SetTreeLevelBox(this->box);
    Vavezi2::TreeServer* server = this->trees->GetTreeServer();
    ASSERT_TRUE(server->IsLoaded());
    TestSupport::PlantForest(server, 1000, 380.0f, 7, vector3(0, 0, 150), 25.0f);
    ASSERT_EQ(1000, server->GetNumTreeInstances());
    ASSERT_EQ(3, server->GetNumTrees());

    int green = 0;
    for (int f = 0; f < 3; f++)
        green = this->Frame(f == 2 ? "trees_forest.png" : 0);
    // A sixteenth of the 320 x 240 view is 4800 pixels.
    EXPECT_GT(green, this->displayWidth * this->displayHeight / 16) << "the forest fills much of the view";
    Vavezi2::TreeBillboardRenderer* r = server->GetBillboardRenderer();
    // The stock billboards have four vertices each, so more than 100 vertices means more than 25
    // trees.
    EXPECT_GT(r->GetNumFilledVertices(), 100) << "far trees as billboards";
    EXPECT_EQ(1, r->GetRenderContext().GetNumLinks()) << "lit by the sun";
    int meshTrees = 0;
    for (int i = 0; i < server->GetNumTreeInstances(); i++)
    {
        Ptr<Vavezi2::TreeInstance> t = server->GetTreeInstance(("forest" + std::to_string(i)).c_str());
        // Levels 0 and 1 are the meshes and 2 is the billboard. Both numbers are named, so that no
        // other value, such as a negative one, is taken for a mesh.
        meshTrees += (t->GetCurLodIndex() == 0 || t->GetCurLodIndex() == 1) ? 1 : 0;
    }
    EXPECT_GT(meshTrees, 0) << "near trees as meshes";
    // One frame before the forest was planted and three after it; the count runs from the opening
    // of the server, not from the load.
    EXPECT_EQ(4, server->GetFrameCount()) << "every rendered frame since Open";

    // the trees go with the level; the frame is empty again
    this->trees->Reset();
    EXPECT_FALSE(server->IsLoaded());
    EXPECT_EQ(0, this->Frame());
}

}  // namespace trees_test
