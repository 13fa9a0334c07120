//------------------------------------------------------------------------------
//  Navigation: the map file, kd-tree queries, border meshes, the path
//  finder's slices and path shaping, blockades and the server's queue.
//------------------------------------------------------------------------------
#include "foundation/io/wholefile.h"
#include "support/sparsefile.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <random>
#include "framework/loader/levelloader.h"
#include "framework/managers/worldservices.h"
#include "framework/navigation/navigationserver.h"
#include "engine/tools/zmeshbuilder.h"
#include "printcapture.h"
#include "support/kernelfixture.h"

using namespace Navigation;

namespace
{
/// little-endian bytes of a map file, written field by field
struct Bytes
{
    std::string s;
    Bytes& I(int32_t v)
    {
        s.append((const char*)&v, 4);
        return *this;
    }
    Bytes& F(float v)
    {
        s.append((const char*)&v, 4);
        return *this;
    }
    Bytes& Header(int version) { return I(-1).I(-1).I(16).I(version); }
    /// a node of a version 2 file
    Bytes& Node2(float x, float y, float z, std::initializer_list<int> n, float penalty, int border)
    {
        F(x).F(y).F(z).I((int)n.size());
        for (int v : n) I(v);
        return F(penalty).I(border);
    }
};

/// the three-node triangle (0,0,0), (1,0,0), (0,0,1) as a version 2 file
std::string
TriangleMap()
{
    Bytes b;
    b.Header(2).I(3);
    b.Node2(0, 0, 0, { 1, 2 }, 0, 0).Node2(1, 0, 0, { 0, 2 }, 0, 0).Node2(0, 0, 1, { 0, 1 }, 0, 0);
    b.I(0);
    return b.s;
}

/// a w x h grid of spacing s, each cell cut by its diagonal into two triangles
Ptr<Map>
GridMap(int w, int h, float s = 1.0f)
{
    Util::Array<vector3> pos;
    Util::Array<Util::Array<int>> nb;
    auto id = [w](int x, int z) { return z * w + x; };
    for (int z = 0; z < h; z++)
    {
        for (int x = 0; x < w; x++)
        {
            pos.Append(vector3(x * s, 0.0f, z * s));
            Util::Array<int> n;
            for (int d : { -1, 0, 1 })
            {
                for (int e : { -1, 0, 1 })
                {
                    if (d == 0 && e == 0)
                    {
                        continue;
                    }
                    // the diagonal runs from (x, z) to (x + 1, z + 1)
                    if ((d == 1 && e == -1) || (d == -1 && e == 1))
                    {
                        continue;
                    }
                    int nx = x + d, nz = z + e;
                    if (nx >= 0 && nx < w && nz >= 0 && nz < h)
                    {
                        n.Append(id(nx, nz));
                    }
                }
            }
            nb.Append(n);
        }
    }
    Ptr<Map> m = Map::Create();
    EXPECT_TRUE(m->SetGraph(pos, nb));
    return m;
}

/// a 100 x 100 grid with a wall of closed nodes at x = 50, open only at z = 99
Ptr<Map>
WallMap()
{
    Ptr<Map> m = GridMap(100, 100);
    for (int z = 0; z < 99; z++)
    {
        m->GetNode(z * 100 + 50).free = false;
    }
    return m;
}

std::vector<std::string>
PointTexts(const Path3D* p)
{
    std::vector<std::string> out;
    for (const vector3& v : p->GetPoints())
    {
        char buf[64];
        snprintf(buf, sizeof(buf), "(%g,%g,%g)", v.x, v.y, v.z);
        out.push_back(buf);
    }
    return out;
}

matrix44
At(const vector3& pos, const vector3& scale = vector3(1, 1, 1))
{
    matrix44 m;
    m.scale(scale);
    m.translate(pos);
    return m;
}

class Navigation : public TestSupport::KernelFixture
{
protected:
    void SetUp() override
    {
        TestSupport::KernelFixture::SetUp();
        this->server = NavigationServer::Create();
        this->server->Open();
    }
    void TearDown() override
    {
        if (this->server->IsOpen())
        {
            this->server->Close();
        }
        this->server = 0;
        TestSupport::KernelFixture::TearDown();
    }
    Ptr<Map> Load(const std::string& bytes)
    {
        Ptr<Map> m = Map::Create();
        EXPECT_TRUE(m->LoadFromMemory((const uint8_t*)bytes.data(), bytes.size(), "test"));
        return m;
    }
    /// the steps of one frame
    void Frame()
    {
        this->server->Trigger();
        this->server->EndFrame();
    }
    Ptr<NavigationServer> server;
};

//------------------------------------------------------------------------------
TEST_F(Navigation, TriangleMapLoadsSavesWithItsBorderAndReloads)
{
    std::string bytes = TriangleMap();
    ASSERT_EQ(120u, bytes.size());
    this->Write("t.map", bytes);
    Ptr<Map> m = Map::Create();
    ASSERT_TRUE(m->Load("tst:t.map"));
    ASSERT_EQ(3, m->GetNumNodes());
    for (int i = 0; i < 3; i++)
    {
        EXPECT_TRUE(m->GetNode(i).free);
    }
    EXPECT_EQ(2, m->GetNearestNode(vector3(1, 0, 2.9f)));
    EXPECT_EQ(-1, m->GetNearestNode(vector3(0, 0, 4)));
    EXPECT_EQ(-1, m->GetNearestNode(vector3(0, 0, -3)));

    this->Write("t_1.zvx2", "stale wall");
    FrameworkTest::PrintCapture print;
    ASSERT_TRUE(m->Save("tst:out/t.map"));
    EXPECT_NE(std::string::npos, print.Text().find("Reduced edges by 0 from 3 to 3\n"));
    EXPECT_NE(std::string::npos, print.Text().find("Building border collide with 6 vertices\n"));
    std::string saved = this->Read("out/t.map");
    ASSERT_EQ(120u, saved.size());
    const unsigned char header[16] = { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x10, 0, 0, 0, 2, 0, 0, 0 };
    EXPECT_EQ(0, memcmp(header, saved.data(), 16));
    EXPECT_TRUE(std::filesystem::exists(this->Path("out/t_0.zvx2")));
    EXPECT_FALSE(std::filesystem::exists(this->Path("out/t_1.zvx2")));
    for (const auto& e : std::filesystem::directory_iterator(this->Path("out")))
    {
        EXPECT_EQ(std::string::npos, e.path().filename().string().find("tmp")) << e.path();
    }

    zMeshBuilder wall;
    ASSERT_TRUE(wall.Load(this->fs, "tst:out/t_0.zvx2"));
    EXPECT_EQ(6, wall.GetNumVertices());
    EXPECT_EQ(6, wall.GetNumTriangles());
    // every wall vertex stands 0.3 outside the triangle
    for (int i = 0; i < wall.GetNumVertices(); i++)
    {
        const vector3& c = wall.GetVertexAt(i).GetCoord();
        EXPECT_TRUE(c.x < 0.0f || c.z < 0.0f || c.x + c.z > 1.0f) << c.x << " " << c.z;
    }

    Ptr<Map> back = Map::Create();
    ASSERT_TRUE(back->Load("tst:out/t.map"));
    for (int i = 0; i < 3; i++)
    {
        EXPECT_TRUE(back->GetNode(i).border);
        EXPECT_FLOAT_EQ(0.25f, back->GetNode(i).penalty);
        EXPECT_EQ(m->GetNode(i).position, back->GetNode(i).position);
        for (int j = 0; j < 2; j++)
        {
            EXPECT_EQ(m->GetNeighbor(i, j), back->GetNeighbor(i, j));
        }
    }
}

TEST_F(Navigation, OlderVersionsReadTheFieldsTheyHave)
{
    // version 0: no header, no penalty, no border flag
    Bytes v0;
    v0.I(2).F(0).F(0).F(0).I(1).I(1).F(2).F(0).F(0).I(1).I(0).I(0);
    Ptr<Map> m = this->Load(v0.s);
    EXPECT_FALSE(m->GetNode(0).border);
    EXPECT_EQ(0.0f, m->GetNode(1).penalty);

    // version 1: the border flag, no penalty; a segment
    Bytes v1;
    v1.Header(1).I(2).F(0).F(0).F(0).I(1).I(1).I(1).F(2).F(0).F(0).I(1).I(0).I(0).I(1).I(2).I(1).I(0);
    m = this->Load(v1.s);
    EXPECT_TRUE(m->GetNode(0).border);
    EXPECT_FALSE(m->GetNode(1).border);
    EXPECT_EQ(0.0f, m->GetNode(0).penalty);
    ASSERT_EQ(1, m->GetNumSegments());
    EXPECT_EQ((std::vector<int32_t>{ 1, 0 }), m->GetSegment(0));

    // what Save writes reads back the same, segment included
    std::vector<uint8_t> again = m->Serialize();
    Ptr<Map> m2 = Map::Create();
    ASSERT_TRUE(m2->LoadFromMemory(again.data(), again.size(), "again"));
    EXPECT_EQ(again, m2->Serialize());
    EXPECT_TRUE(m2->GetNode(0).border);
    EXPECT_EQ((std::vector<int32_t>{ 1, 0 }), m2->GetSegment(0));
}

TEST_F(Navigation, MalformedFilesAreRefusedAndChangeNothing)
{
    const std::string good = TriangleMap();
    auto withInt = [&](size_t offset, int32_t v) {
        std::string s = good;
        memcpy(&s[offset], &v, 4);
        return s;
    };
    auto withFloat = [&](size_t offset, float v) {
        std::string s = good;
        memcpy(&s[offset], &v, 4);
        return s;
    };
    // offsets in the good file: N at 16, node 0 at 20 (k at 32, ids at 36,
    // penalty at 44, border at 48), node 1 at 52, node 2 at 84, S at 116
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        { "empty file", "", "before its node count" },
        { "header only", good.substr(0, 16), "before its node count" },
        { "cut in the header", good.substr(0, 12), "inside its header" },
        { "cut inside a node", good.substr(0, 60), "do not fit" },
        { "cut before the segments", good.substr(0, 116), "before its segment count" },
        { "unknown version", withInt(12, 3), "unknown version 3" },
        { "no nodes", withInt(16, 0), "node count 0" },
        { "negative node count", withInt(16, -5), "node count -5" },
        { "node count beyond the file", withInt(16, 1000000), "do not fit" },
        { "neighbour count beyond the file", withInt(32, 60000), "inside the neighbours of node 0" },
        { "neighbour count above 65535", withInt(32, 70000), "70000 neighbours" },
        { "negative neighbour count", withInt(32, -1), "-1 neighbours" },
        { "neighbour id beyond N", withInt(36, 3), "names neighbour 3" },
        { "negative neighbour id", withInt(36, -2), "names neighbour -2" },
        { "neighbour not listed back", withInt(40, 1), "found" },
        { "node lists itself", withInt(36, 0), "Node has it self as neighbor" },
        { "node without neighbours",
          Bytes().Header(2).I(2).Node2(0, 0, 0, {}, 0, 0).Node2(1, 0, 0, {}, 0, 0).I(0).s, "Node with no neighbors" },
        { "position not a number", withFloat(20, NAN), "invalid position" },
        { "position out of range", withFloat(24, 3e30f), "invalid position" },
        { "negative penalty", withFloat(44, -1.0f), "penalty" },
        { "segment count beyond the file", withInt(116, 5), "5 segments" },
        { "empty segment", good.substr(0, 116) + Bytes().I(1).I(0).s, "numNodes > 0" },
        { "segment id beyond N", good.substr(0, 116) + Bytes().I(1).I(1).I(7).s, "names node 7" },
        { "segment cut", good.substr(0, 116) + Bytes().I(1).I(4).I(0).s, "inside segment 0" },
        { "bytes after the segments", good + "junk", "follow the segments" },
    };
    for (const Case& c : cases)
    {
        Ptr<Map> m = this->Load(TriangleMap());
        FrameworkTest::PrintCapture print;
        EXPECT_FALSE(m->LoadFromMemory((const uint8_t*)c.bytes.data(), c.bytes.size(), "bad.map")) << c.name;
        EXPECT_NE(std::string::npos, print.Text().find("'bad.map' refused")) << c.name << ": " << print.Text();
        EXPECT_NE(std::string::npos, print.Text().find(c.message)) << c.name << ": " << print.Text();
        // the map keeps what it had
        ASSERT_EQ(3, m->GetNumNodes()) << c.name;
        EXPECT_EQ(2, m->GetNearestNode(vector3(0, 0, 1))) << c.name;
    }
    Ptr<Map> m = Map::Create();
    EXPECT_FALSE(m->Load("tst:missing.map"));

    // one past a navigation map's bound is refused unread, with the bound named
    TestSupport::SparseFile(this->Path("huge.map"), IO::FileKinds::NavigationMap.maxBytes + 1);
    FrameworkTest::PrintCapture print;
    EXPECT_FALSE(m->Load("tst:huge.map"));
    EXPECT_NE(std::string::npos, print.Text().find("'tst:huge.map' refused: it holds 67108865 bytes, more than the "
                                                   "67108864 a navigation map may hold"))
        << print.Text();
}

TEST_F(Navigation, KdTreeAnswersAsASearchOfEveryNode)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-20.0f, 20.0f);
    for (int n : { 2, 3, 5, 17, 200 })
    {
        Util::Array<vector3> pos;
        Util::Array<Util::Array<int>> nb;
        for (int i = 0; i < n; i++)
        {
            pos.Append(vector3(u(rng), u(rng) * 0.1f, u(rng)));
            Util::Array<int> a;
            a.Append((i + 1) % n);
            if (n > 2) a.Append((i + n - 1) % n);
            nb.Append(a);
        }
        Ptr<Map> m = Map::Create();
        ASSERT_TRUE(m->SetGraph(pos, nb)) << n;
        for (int q = 0; q < 300; q++)
        {
            vector3 p(u(rng), u(rng) * 0.1f, u(rng));
            float r = (q % 5) * 2.5f;
            int nearest = -1;
            float best = 9.0f;
            std::vector<int> inRadius;
            for (int i = 0; i < n; i++)
            {
                float d2 = (pos[i] - p).lensquared();
                if (d2 < best)
                {
                    best = d2;
                    nearest = i;
                }
                if (d2 < r * r)
                {
                    inRadius.push_back(i);
                }
            }
            EXPECT_EQ(nearest, m->GetNearestNode(p)) << n;
            Util::Array<int> got = m->GetNodesInRadius(p, r);
            std::vector<int> g(got.begin(), got.end());
            std::sort(g.begin(), g.end());
            EXPECT_EQ(inRadius, g) << n;
        }
    }
}

/// a hub with the most neighbours a node may have, a fan of triangles
/// around it: border and point queries stay fast on long lists
TEST_F(Navigation, AHubOf65535NeighboursLoadsAndIsQueriedQuickly)
{
    const int spokes = Map::MaxNeighbors;
    Bytes b;
    b.Header(2).I(spokes + 1);
    b.F(0).F(0).F(0).I(spokes);
    for (int i = 1; i <= spokes; i++) b.I(i);
    b.F(0).I(0);
    for (int i = 1; i <= spokes; i++)
    {
        float a = 6.2831853f * i / spokes;
        int prev = (i == 1) ? spokes : i - 1, next = (i == spokes) ? 1 : i + 1;
        b.F(2.0f * std::cos(a)).F(0).F(2.0f * std::sin(a)).I(3).I(0).I(prev).I(next).F(0).I(0);
    }
    b.I(0);
    Ptr<Map> m = this->Load(b.s);
    ASSERT_EQ(spokes + 1, m->GetNumNodes());
    this->server->SetMap(m);
    EXPECT_TRUE(this->server->IsOnNavMap(vector3(0.5f, 0, 0.5f)));
    EXPECT_EQ(spokes, m->GetBorderEdges().Size());
    EXPECT_FALSE(m->GetNode(0).border);
    EXPECT_FLOAT_EQ(0.125f, m->GetNode(0).penalty);

    // one more neighbour is refused
    std::string over = b.s;
    int32_t tooMany = spokes + 1;
    memcpy(&over[16 + 4 + 12], &tooMany, 4);
    Ptr<Map> refused = Map::Create();
    EXPECT_FALSE(refused->LoadFromMemory((const uint8_t*)over.data(), over.size(), "hub.map"));
}

//------------------------------------------------------------------------------
TEST_F(Navigation, RequestsOnTheTriangleMapAndABoxBlockade)
{
    // without a map: a found direct path and no request counted
    Ptr<Path3D> direct = this->server->RequestPath(vector3(0.1f, 0, 0.1f), vector3(0.9f, 0, 0.05f));
    EXPECT_TRUE(direct->IsCompleted());
    EXPECT_TRUE(direct->IsFound());
    EXPECT_EQ((std::vector<std::string>{ "(0.1,0,0.1)", "(0.9,0,0.05)" }), PointTexts(direct));
    EXPECT_EQ(0, this->server->GetTotalRequests());
    EXPECT_TRUE(this->server->GetTasks().IsEmpty());

    this->Write("t.map", TriangleMap());
    Ptr<Map> m = Map::Create();
    ASSERT_TRUE(m->Load("tst:t.map"));
    ASSERT_TRUE(m->Save("tst:t.map"));
    m = Map::Create();
    ASSERT_TRUE(m->Load("tst:t.map"));
    this->server->SetMap(m);

    Ptr<Path3D> p = this->server->RequestPath(vector3(0.1f, 0, 0.1f), vector3(0.9f, 0, 0.05f));
    EXPECT_TRUE(p->IsCompleted());
    EXPECT_TRUE(p->IsFound());
    EXPECT_EQ((std::vector<std::string>{ "(1,0,0)", "(0.9,0,0.05)" }), PointTexts(p));
    EXPECT_EQ(1, this->server->GetTotalRequests());
    // completed, still queued until its owner removes it
    EXPECT_EQ(1, this->server->GetTasks().Size());

    Ptr<BoxBlockade> box = BoxBlockade::Create();
    box->SetTransform(At(vector3(1, 0, 0)));
    EXPECT_EQ(1, box->GetCoveredNodes().Size());
    this->server->RegisterBlockade(box);
    box->SetActive(true);
    this->Frame();
    EXPECT_FALSE(m->GetNode(1).free);
    EXPECT_FLOAT_EQ(0.5f, m->GetNode(0).penalty);
    EXPECT_FLOAT_EQ(0.5f, m->GetNode(2).penalty);
    EXPECT_FLOAT_EQ(0.25f, m->GetNode(1).penalty);
    // the completed path keeps its points for its follower; a request now
    // finds no way past the closed node
    EXPECT_TRUE(p->IsCompleted());
    EXPECT_EQ((std::vector<std::string>{ "(1,0,0)", "(0.9,0,0.05)" }), PointTexts(p));
    Ptr<Path3D> blocked = this->server->RequestPath(vector3(0.1f, 0, 0.1f), vector3(0.9f, 0, 0.05f));
    this->Frame();
    EXPECT_TRUE(blocked->IsCompleted());
    EXPECT_FALSE(blocked->IsFound());
    EXPECT_EQ((std::vector<std::string>{ "(0.9,0,0.05)" }), PointTexts(blocked));
    this->server->RemovePath(blocked);

    box->SetActive(false);
    this->Frame();
    for (int i = 0; i < 3; i++)
    {
        EXPECT_TRUE(m->GetNode(i).free);
        EXPECT_TRUE(m->GetNode(i).border);
        EXPECT_FLOAT_EQ(0.25f, m->GetNode(i).penalty);
    }
    Ptr<Path3D> open = this->server->RequestPath(vector3(0.1f, 0, 0.1f), vector3(0.9f, 0, 0.05f));
    EXPECT_TRUE(open->IsFound());
    EXPECT_EQ((std::vector<std::string>{ "(1,0,0)", "(0.9,0,0.05)" }), PointTexts(open));
    this->server->RemovePath(open);
    this->server->RemovePath(p);
    EXPECT_TRUE(this->server->GetTasks().IsEmpty());
    this->server->UnregisterBlockade(box);
}

TEST_F(Navigation, FallbackAndUnreachablePaths)
{
    Ptr<Map> m = GridMap(4, 4);
    this->server->SetMap(m);
    // a start with no node within 3: two points, not found
    Ptr<Path3D> far = this->server->RequestPath(vector3(-10, 0, 0), vector3(2, 0, 2));
    EXPECT_TRUE(far->IsCompleted());
    EXPECT_FALSE(far->IsFound());
    EXPECT_EQ((std::vector<std::string>{ "(-10,0,0)", "(2,0,2)" }), PointTexts(far));

    // start and target at one node: that node, then the target
    Ptr<Path3D> same = this->server->RequestPath(vector3(1.1f, 0, 1), vector3(0.9f, 0, 1.05f));
    EXPECT_EQ((std::vector<std::string>{ "(1,0,1)", "(0.9,0,1.05)" }), PointTexts(same));

    // a closed start node or a closed target node: the target alone, not found
    for (int closed : { 0, 15 })
    {
        m->GetNode(closed).free = false;
        Ptr<Path3D> p = this->server->RequestPath(vector3(0, 0, 0), vector3(3, 0, 3));
        EXPECT_TRUE(p->IsCompleted());
        EXPECT_FALSE(p->IsFound());
        EXPECT_EQ((std::vector<std::string>{ "(3,0,3)" }), PointTexts(p));
        m->GetNode(closed).free = true;
    }
}

TEST_F(Navigation, PathShapesStraightRunsZigZagsAndBorders)
{
    // a corridor without border flags: the collinear nodes merge
    Ptr<Map> corridor = GridMap(12, 2);
    this->server->SetMap(corridor);
    Ptr<Path3D> p = this->server->RequestPath(vector3(0, 0, 0), vector3(11, 0, 0));
    ASSERT_TRUE(p->IsCompleted());
    ASSERT_TRUE(p->IsFound());
    EXPECT_EQ((std::vector<std::string>{ "(1,0,0)", "(11,0,0)", "(11,0,0)" }), PointTexts(p));

    // the same corridor with its border derived: every node stays in the
    // chain, the straight run still loses its middle, and the gaps next to
    // border nodes get midpoints
    Ptr<Map> bordered = GridMap(12, 2);
    bordered->GetBorderEdges();
    this->server->SetMap(bordered);
    Ptr<Path3D> b = this->server->RequestPath(vector3(0, 0, 0), vector3(11, 0, 0));
    ASSERT_TRUE(b->IsFound());
    EXPECT_EQ((std::vector<std::string>{ "(1,0,0)", "(0.9375,0,0)", "(2,0,0)", "(6.5625,0,0)", "(11,0,0)", "(11,0,0)" }),
              PointTexts(b));
}

TEST_F(Navigation, SearchesRunInSlicesWithFiveBuffers)
{
    this->server->SetMap(WallMap());
    std::vector<Ptr<Path3D>> paths;
    for (int i = 0; i < 6; i++)
    {
        paths.push_back(this->server->RequestPath(vector3(0, 0, (float)i), vector3(99, 0, (float)i)));
    }
    // five searched 1000 steps at their request; the sixth got no buffer
    EXPECT_EQ(5000, this->server->GetStepsDone());
    EXPECT_EQ(6, this->server->GetTasksTriggered());
    EXPECT_EQ(6, this->server->GetTotalRequests());
    PathFinder* sixth = this->server->GetTasks()[5].get();
    EXPECT_EQ(PathFinder::Waiting, sixth->GetState());
    this->server->EndFrame();
    this->Frame();
    EXPECT_EQ(10000, this->server->GetMaxStepsDone());
    EXPECT_EQ(PathFinder::Waiting, sixth->GetState());
    EXPECT_EQ(0, BufferController::Instance()->GetNumFreeBuffers());

    // dropping a searching task gives its buffer to the sixth
    this->server->RemovePath(paths[0]);
    EXPECT_EQ(1, BufferController::Instance()->GetNumFreeBuffers());
    this->Frame();
    EXPECT_EQ(PathFinder::Searching, sixth->GetState());

    for (int f = 0; f < 200 && !paths[5]->IsCompleted(); f++)
    {
        this->Frame();
    }
    for (int i = 1; i < 6; i++)
    {
        ASSERT_TRUE(paths[i]->IsCompleted()) << i;
        EXPECT_TRUE(paths[i]->IsFound()) << i;
        EXPECT_EQ(paths[i]->GetTarget(), paths[i]->GetPoints().Back());
    }
    EXPECT_EQ(5, BufferController::Instance()->GetNumFreeBuffers());
    EXPECT_EQ(6, this->server->GetMaxTasksInQueue());
    EXPECT_NE(std::string::npos, std::string(this->server->GetStatisticsText().Get()).find("Tasks triggered: 0 / max: 6\n"));
    // completed tasks cost nothing
    this->Frame();
    EXPECT_EQ(0, this->server->GetStepsDone());
}

TEST_F(Navigation, TargetUpdatesAndMapChangesReplan)
{
    this->server->SetMap(WallMap());
    Ptr<Path3D> p = this->server->RequestPath(vector3(0, 0, 0), vector3(99, 0, 0));
    ASSERT_FALSE(p->IsCompleted());
    this->server->UpdatePathTarget(p, vector3(99.05f, 0, 0));
    EXPECT_EQ(1, this->server->GetTotalRequests());
    this->server->UpdatePathTarget(p, vector3(99, 0, 20));
    EXPECT_EQ(2, this->server->GetTotalRequests());
    EXPECT_EQ(vector3(99, 0, 20), p->GetTarget());
    while (!p->IsCompleted())
    {
        this->Frame();
    }
    EXPECT_TRUE(p->IsFound());
    EXPECT_EQ("(99,0,20)", PointTexts(p).back());
    std::vector<std::string> first = PointTexts(p);

    // a new map leaves a completed path as it is, for its follower may be
    // walking it, and counts the change
    const int changes = this->server->GetMapChangeCount();
    this->server->SetMap(WallMap());
    EXPECT_EQ(changes + 1, this->server->GetMapChangeCount());
    EXPECT_TRUE(this->server->GetTasks()[0]->IsCompleted());
    EXPECT_EQ(first, PointTexts(p));

    // a search still running is planned again on the new map: without the
    // wall it goes straight, not round by z = 99
    Ptr<Path3D> running = this->server->RequestPath(vector3(0, 0, 0), vector3(99, 0, 0));
    ASSERT_FALSE(running->IsCompleted());
    this->server->SetMap(GridMap(100, 100));
    while (!running->IsCompleted())
    {
        this->Frame();
    }
    ASSERT_TRUE(running->IsFound());
    for (const vector3& w : running->GetPoints())
    {
        EXPECT_LT(w.z, 2.0f);
    }
    this->server->RemovePath(running);

    // a path without a task takes the new target as its next point
    Ptr<Path3D> loose = Path3D::Create();
    loose->Points().Append(vector3(1, 0, 1));
    this->server->UpdatePathTarget(loose, vector3(5, 0, 5));
    EXPECT_EQ((std::vector<std::string>{ "(1,0,1)", "(5,0,5)" }), PointTexts(loose));
}

TEST_F(Navigation, EqualTotalCostsExpandInQueueOrder)
{
    // a square with both diagonals missing: two routes of one cost around it
    Util::Array<vector3> pos;
    Util::Array<Util::Array<int>> nb;
    const float c[4][2] = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };
    for (int i = 0; i < 4; i++)
    {
        pos.Append(vector3(c[i][0], 0, c[i][1]));
        Util::Array<int> n;
        n.Append((i + 1) % 4);
        n.Append((i + 3) % 4);
        nb.Append(n);
    }
    Ptr<Map> m = Map::Create();
    ASSERT_TRUE(m->SetGraph(pos, nb));
    this->server->SetMap(m);
    // node 1 is queued before node 3 and wins the tie
    Ptr<Path3D> p = this->server->RequestPath(vector3(0, 0, 0), vector3(1, 0, 1));
    EXPECT_EQ((std::vector<std::string>{ "(1,0,0)", "(1,0,1)", "(1,0,1)" }), PointTexts(p));
}

//------------------------------------------------------------------------------
TEST_F(Navigation, BlockadesTakeBackExactlyWhatTheyClosed)
{
    Ptr<Map> m = GridMap(10, 10);
    this->server->SetMap(m);
    const int centre = 5 * 10 + 5;

    Ptr<BoxBlockade> a = BoxBlockade::Create();
    a->SetTransform(At(vector3(5, 0, 5), vector3(2, 1, 2)));
    // |dx| <= 1.1, |dz| <= 1.1: the 3 x 3 nodes around the centre
    EXPECT_EQ(9, a->GetCoveredNodes().Size());
    Ptr<SphereBlockade> b = SphereBlockade::Create();
    b->SetTransform(At(vector3(5, 0, 5), vector3(1, 1, 1.5f)));
    // strictly closer than 1.5: the centre and its 8 around it at 1 and 1.41
    EXPECT_EQ(9, b->GetCoveredNodes().Size());
    this->server->RegisterBlockade(a);
    this->server->RegisterBlockade(b);

    // (7, 5) has two neighbours under each blockade: 0.25 from each
    const int edgeNode = 5 * 10 + 7;
    a->SetActive(true);
    EXPECT_FLOAT_EQ(0.5f, m->GetNode(edgeNode).penalty);
    a->SetActive(true);
    EXPECT_FLOAT_EQ(0.5f, m->GetNode(edgeNode).penalty);
    b->SetActive(true);
    EXPECT_FALSE(m->GetNode(centre).free);
    const float both = m->GetNode(edgeNode).penalty;
    EXPECT_FLOAT_EQ(1.0f, both);
    EXPECT_TRUE(m->GetNode(edgeNode).border);

    // one blockade off: the nodes both cover stay closed
    a->SetActive(false);
    EXPECT_FALSE(m->GetNode(centre).free);
    EXPECT_FLOAT_EQ(both / 2.0f, m->GetNode(edgeNode).penalty);
    EXPECT_TRUE(m->GetNode(edgeNode).border);
    // unregistering switches the other off and opens everything
    this->server->UnregisterBlockade(b);
    EXPECT_FALSE(b->IsActive());
    for (int i = 0; i < m->GetNumNodes(); i++)
    {
        ASSERT_TRUE(m->GetNode(i).free) << i;
        ASSERT_EQ(0.0f, m->GetNode(i).penalty) << i;
        ASSERT_FALSE(m->GetNode(i).border) << i;
    }

    // a blockade dropped while active opens its nodes as it goes
    a->SetActive(true);
    EXPECT_FALSE(m->GetNode(centre).free);
    this->server->UnregisterBlockade(a);
    a = BoxBlockade::Create();
    a->SetTransform(At(vector3(2, 0, 2)));
    a->SetActive(true);
    EXPECT_FALSE(m->GetNode(2 * 10 + 2).free);
    a = 0;
    EXPECT_TRUE(m->GetNode(2 * 10 + 2).free);
    EXPECT_EQ(0.0f, m->GetNode(2 * 10 + 1).penalty);
}

TEST_F(Navigation, ABlockadeNeverAppliesItsIdsToAnotherMap)
{
    Ptr<BoxBlockade> box = BoxBlockade::Create();
    // no map: nothing covered, switching changes nothing
    box->SetTransform(At(vector3(1, 0, 1)));
    EXPECT_TRUE(box->GetCoveredNodes().IsEmpty());
    box->SetActive(true);
    box->SetActive(false);

    Ptr<Map> small = GridMap(3, 3);
    this->server->SetMap(small);
    box->SetTransform(At(vector3(1, 0, 1)));
    ASSERT_EQ(1, box->GetCoveredNodes().Size());
    EXPECT_EQ(4, box->GetCoveredNodes()[0]);

    // a new level's map where id 4 lies elsewhere: the box covers (1, 0, 1) there
    Ptr<Map> wide = GridMap(10, 10);
    this->server->SetMap(wide);
    box->SetActive(true);
    EXPECT_TRUE(wide->GetNode(4).free);
    EXPECT_FALSE(wide->GetNode(1 * 10 + 1).free);
    EXPECT_TRUE(small->GetNode(4).free);
    box->SetActive(false);
    EXPECT_TRUE(wide->GetNode(1 * 10 + 1).free);
}

//------------------------------------------------------------------------------
TEST_F(Navigation, PointQueries)
{
    vector3 out(7, 7, 7);
    EXPECT_TRUE(this->server->IsOnNavMap(vector3(100, 0, 100)));
    EXPECT_FALSE(this->server->FindFreeNodePosition(vector3(0, 0, 0), out, vector3()));
    EXPECT_FALSE(this->server->GetRandomNodePosition(vector3(0, 0, 0), 5, out));

    Ptr<Map> m = GridMap(5, 5);
    this->server->SetMap(m);
    EXPECT_TRUE(this->server->IsOnNavMap(vector3(1.3f, 0.5f, 1.2f)));
    EXPECT_TRUE(this->server->IsOnNavMap(vector3(4, 0, 4)));
    EXPECT_FALSE(this->server->IsOnNavMap(vector3(4.5f, 0, 2)));
    EXPECT_FALSE(this->server->IsOnNavMap(vector3(20, 0, 20)));
    // the ground more than 1 above the point
    EXPECT_FALSE(this->server->IsOnNavMap(vector3(2.3f, -1.5f, 2.2f)));

    // from a closed node the flood finds the nearest free one toward p - q
    for (int i : { 11, 12, 13 })
    {
        m->GetNode(i).free = false;
    }
    ASSERT_TRUE(this->server->FindFreeNodePosition(vector3(2, 0, 2), out, vector3(0, 0, -1)));
    EXPECT_EQ(vector3(2, 0, 3), out);
    ASSERT_TRUE(this->server->FindFreeNodePosition(vector3(4, 0, 4), out, vector3()));
    EXPECT_EQ(vector3(4, 0, 4), out);
    EXPECT_FALSE(this->server->IsOnNavMap(vector3(2.1f, 0, 2.1f)));

    for (int i = 0; i < 20; i++)
    {
        ASSERT_TRUE(this->server->GetRandomNodePosition(vector3(2, 0, 2), 1.2f, out));
        EXPECT_LT(vector3::Distance(out, vector3(2, 0, 2)), 1.2f);
    }

    Ptr<WayPointList> list = WayPointList::Create();
    list->name = "Patrol";
    this->server->AddWayPointList(list);
    EXPECT_EQ(list.get(), this->server->FindWayPointList("Patrol"));
    EXPECT_EQ(nullptr, this->server->FindWayPointList("patrol"));
    NavigationServer::WayPoint w;
    w.position = vector3(0, 0, 0);
    w.heading = 0.0f;
    this->server->AddWayPoint(w);
    // a heading of 0 faces +z
    EXPECT_NE(nullptr, this->server->FindWayPoint(vector3(1, 0, 0), vector3(0, 0, 5), 2));
    EXPECT_EQ(nullptr, this->server->FindWayPoint(vector3(1, 0, 0), vector3(0, 0, -5), 2));
    EXPECT_EQ(nullptr, this->server->FindWayPoint(vector3(5, 0, 0), vector3(0, 0, 5), 2));
}

//------------------------------------------------------------------------------
TEST_F(Navigation, AFailedSaveWritesNothing)
{
    this->Write("t.map", TriangleMap());
    Ptr<Map> m = Map::Create();
    ASSERT_TRUE(m->Load("tst:t.map"));

    // a folder that cannot be made
    this->Write("blocker", "a file");
    FrameworkTest::PrintCapture print;
    EXPECT_FALSE(m->Save("tst:blocker/sub/t.map"));
    EXPECT_NE(std::string::npos, print.Text().find("Failed to create 'tst:blocker/sub/'"));

    // a read-only map file: no wall meshes either, the old map stays
    std::filesystem::create_directories(this->Path("ro"));
    this->Write("ro/t.map", "old");
    std::filesystem::permissions(this->Path("ro/t.map"), std::filesystem::perms::owner_read);
    EXPECT_FALSE(m->Save("tst:ro/t.map"));
    EXPECT_EQ("old", this->Read("ro/t.map"));
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(this->Path("ro")))
    {
        files++;
        EXPECT_EQ("t.map", e.path().filename().string());
    }
    EXPECT_EQ(1, files);
    std::filesystem::permissions(this->Path("ro/t.map"), std::filesystem::perms::owner_all);

    // the last move fails (a folder holds the map's name) after the wall
    // piece has moved in: the old piece comes back, nothing else stays
    std::filesystem::create_directories(this->Path("half/t.map/keep"));
    this->Write("half/t_0.zvx2", "old wall");
    this->Write("half/t_1.zvx2", "old second wall");
    print.Clear();
    EXPECT_FALSE(m->Save("tst:half/t.map"));
    EXPECT_NE(std::string::npos, print.Text().find("could not write 'tst:half/t.map'"));
    EXPECT_EQ("old wall", this->Read("half/t_0.zvx2"));
    EXPECT_EQ("old second wall", this->Read("half/t_1.zvx2"));
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(this->Path("half")))
    {
        names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{ "t.map", "t_0.zvx2", "t_1.zvx2" }), names);
}

//------------------------------------------------------------------------------
TEST_F(Navigation, TheLevelLoaderHandsTheServerTheLevelsMap)
{
    this->fs->SetAssign("export", this->Path("export").c_str());
    Managers::WorldServices* services = Managers::WorldServices::Instance();
    // a world set up anew opens the server afresh, without the old map
    this->server->SetMap(GridMap(2, 2));
    services->OpenNavigation();
    EXPECT_TRUE(this->server->IsOpen());
    EXPECT_EQ(nullptr, this->server->GetMap());

    // no file: no map, and requests are direct
    Loader::NavMapLoader::LoadNavMap("harbour", "");
    EXPECT_EQ(nullptr, this->server->GetMap());

    this->Write("export/navigation/harbour.map", TriangleMap());
    Loader::NavMapLoader::LoadNavMap("harbour", "");
    ASSERT_NE(nullptr, this->server->GetMap());
    EXPECT_EQ(3, this->server->GetMap()->GetNumNodes());

    // a broken file leaves the level without a map
    services->OpenNavigation();
    this->Write("export/navigation/wreck.map", TriangleMap().substr(0, 50));
    FrameworkTest::PrintCapture print;
    Loader::NavMapLoader::LoadNavMap("wreck", "");
    EXPECT_EQ(nullptr, this->server->GetMap());
    EXPECT_NE(std::string::npos, print.Text().find("No navmap loaded for level 'wreck'"));

    services->CloseNavigation();
    EXPECT_FALSE(this->server->IsOpen());
}
} // namespace

namespace
{
//------------------------------------------------------------------------------
TEST_F(Navigation, TheMapToolWritesALevelsMapFromAGroundMesh)
{
    const char* buildDir = getenv("HALVANE_BUILD_DIR");
    std::filesystem::path tool = std::filesystem::path(buildDir ? buildDir : "build") / "apps/znavmap/znavmap";
    if (!std::filesystem::exists(tool))
    {
        GTEST_SKIP() << "no map tool at " << tool;
    }
    // a 4 x 4 quad ground of 2-unit cells
    std::string mesh = "type z3d2\nnumgroups 1\nnumvertices 25\nvertexwidth 3\nnumtris 32\nnumedges 0\n"
                       "vertexcomps coord \ng 0 25 0 32 0 0\n";
    for (int z = 0; z < 5; z++)
    {
        for (int x = 0; x < 5; x++)
        {
            mesh += "v " + std::to_string(x * 2) + " 0 " + std::to_string(z * 2) + "\n";
        }
    }
    for (int z = 0; z < 4; z++)
    {
        for (int x = 0; x < 4; x++)
        {
            int a = z * 5 + x, b = a + 1, c = a + 5, d = c + 1;
            mesh += "t " + std::to_string(a) + " " + std::to_string(d) + " " + std::to_string(b) + "\n";
            mesh += "t " + std::to_string(a) + " " + std::to_string(c) + " " + std::to_string(d) + "\n";
        }
    }
    this->Write("ground.z3d2", mesh);
    auto run = [&](const std::string& args) {
        std::string cmd = "cd '" + this->dir.string() + "' && HALVANE_NO_MESSAGEBOX=1 '" + tool.string() + "' " + args +
                          " > out.txt 2>&1";
        int rc = std::system(cmd.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    };
    ASSERT_EQ(0, run("ground.z3d2 navigation/ground.map")) << this->Read("out.txt");
    EXPECT_NE(std::string::npos, this->Read("out.txt").find("25 nodes, 16 on the border")) << this->Read("out.txt");
    // the square's outline is four walls of two triangles
    zMeshBuilder wall;
    ASSERT_TRUE(wall.Load(this->fs, "tst:navigation/ground_0.zvx2"));
    EXPECT_EQ(8, wall.GetNumVertices());
    EXPECT_EQ(8, wall.GetNumTriangles());

    Ptr<Map> m = Map::Create();
    ASSERT_TRUE(m->Load("tst:navigation/ground.map"));
    EXPECT_EQ(25, m->GetNumNodes());
    this->server->SetMap(m);
    Ptr<Path3D> p = this->server->RequestPath(vector3(0, 0, 0), vector3(8, 0, 8));
    EXPECT_TRUE(p->IsFound());

    // a map read back and written again comes out the same
    ASSERT_EQ(0, run("navigation/ground.map again.map"));
    EXPECT_EQ(this->Read("navigation/ground.map"), this->Read("again.map"));

    EXPECT_EQ(1, run("missing.z3d2 x.map"));
    EXPECT_EQ(1, run("ground.z3d2 ground.z3d2/x.map"));
    EXPECT_EQ(2, run("ground.z3d2"));
}
} // namespace

//------------------------------------------------------------------------------
//  The debug drawing, read back from an OpenGL window seen from above.
//------------------------------------------------------------------------------
#include "framework/managers/debugmanager.h"
#include "support/devicefixture.h"

namespace
{
class NavigationDebug : public TestSupport::DeviceFixture
{
protected:
    void SetUp() override
    {
        this->displayWidth = 128;
        this->displayHeight = 128;
        DeviceFixture::SetUp();
        if (this->IsSkipped())
            return;
        ASSERT_TRUE(this->gfx->OpenDisplay());
        // looking down from y = 10: world x to the right, world z down the
        // screen, 32 pixels a unit, the origin at (64, 64)
        matrix44 camera;
        camera.m[1][0] = 0.0f, camera.m[1][1] = 0.0f, camera.m[1][2] = -1.0f;
        camera.m[2][0] = 0.0f, camera.m[2][1] = 1.0f, camera.m[2][2] = 0.0f;
        camera.set_translation(vector3(0.0f, 10.0f, 0.0f));
        matrix44 view = camera;
        view.invert_simple();
        matrix44 proj;
        proj.orthoRh(4.0f, 4.0f, 0.0f, 20.0f);
        this->gfx->SetTransform(zGfxServer2::View, view);
        this->gfx->SetTransform(zGfxServer2::Projection, proj);
        this->gfx->SetTransform(zGfxServer2::Model, matrix44());
        this->debug = Managers::DebugManager::Create();
        this->server = NavigationServer::Create();
        this->server->Open();
    }
    void TearDown() override
    {
        if (this->server.isvalid())
        {
            this->server->Close();
            this->server = 0;
        }
        this->debug = 0;
        DeviceFixture::TearDown();
    }
    /// the screen pixel of a world point on the ground
    TestSupport::RGB Ground(float x, float z) { return this->Pixel((int)(64 + x * 32), (int)(64 + z * 32)); }
    Ptr<Managers::DebugManager> debug;
    Ptr<NavigationServer> server;
};

TEST_F(NavigationDebug, MapEdgesNodeMarkersAndBlockadesAreDrawnWithTheNavigationFlag)
{
    // nodes at -1, 0, 1 on both axes
    Util::Array<vector3> pos;
    Util::Array<Util::Array<int>> nb;
    Ptr<Map> grid = GridMap(3, 3);
    for (int i = 0; i < grid->GetNumNodes(); i++)
    {
        pos.Append(grid->GetNode(i).position - vector3(1, 0, 1));
        Util::Array<int> n;
        for (int j = 0; j < grid->GetNode(i).numNeighbors; j++)
        {
            n.Append(grid->GetNeighbor(i, j));
        }
        nb.Append(n);
    }
    Ptr<Map> m = Map::Create();
    ASSERT_TRUE(m->SetGraph(pos, nb));
    m->GetNode(4).penalty = 0.125f;
    this->server->SetMap(m);
    Ptr<BoxBlockade> box = BoxBlockade::Create();
    box->SetTransform(At(vector3(1, 0, 1)));
    this->server->RegisterBlockade(box);

    // without the flag nothing is drawn
    ASSERT_TRUE(this->Begin());
    this->server->RenderDebug();
    EXPECT_EQ((TestSupport::RGB{ 0, 0, 0 }), this->Ground(-0.5f, -1.0f));
    this->End();

    this->debug->SetFlags(0x8);
    ASSERT_TRUE(this->Begin());
    this->server->RenderDebug();
    // an edge between two nodes: green
    TestSupport::RGB edge = this->Ground(-0.5f, -1.0f);
    EXPECT_GT(edge[1], 150);
    EXPECT_LT(edge[0], 100);
    // the centre node's penalty: a blue sphere of radius 0.1, half blue
    TestSupport::RGB sphere = this->Ground(0.06f, -0.06f);
    EXPECT_GT(sphere[2], 50);
    EXPECT_LT(sphere[1], 30);
    // the inactive blockade: a faint green box; nowhere near it nothing
    TestSupport::RGB inactive = this->Ground(1.3f, 0.6f);
    EXPECT_GT(inactive[1], inactive[0] + 20);
    EXPECT_EQ((TestSupport::RGB{ 0, 0, 0 }), this->Ground(-1.4f, 0.6f));
    this->End();

    box->SetActive(true);
    ASSERT_TRUE(this->Begin());
    this->server->RenderDebug();
    TestSupport::RGB active = this->Ground(1.3f, 0.6f);
    EXPECT_GT(active[0], active[1] + 20);
    this->End();
    this->server->UnregisterBlockade(box);
}
} // namespace
