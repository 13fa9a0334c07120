//------------------------------------------------------------------------------
//  grass_test.cc
//  The grass: its plant table, patch coordinates, map offsets and lookups,
//  the fitting of plant vertices to the ground, plant compaction, the patch
//  window's moves and, with a GL device, the maps, the window over a real
//  ground and the picture.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>
#include "engine/gfx2/zmesh2.h"
#include "engine/gfx2/zvertexcomponents.h"
#include "engine/scene/zshapenode.h"
#include "engine/scene/zsceneserver.h"
#include "framework/graphics/cameraentity.h"
#include "framework/graphics/entity.h"
#include "framework/graphics/level.h"
#include "framework/graphics/lightentity.h"
#include "framework/graphics/server.h"
#include "framework/grass/grasslibrary.h"
#include "framework/grass/grassmaps.h"
#include "framework/grass/grasspatch.h"
#include "framework/grass/grasspatcharray.h"
#include "framework/grass/grassplantmesh.h"
#include "framework/grass/grassrenderer.h"
#include "printcapture.h"
#include "support/graphicsworld.h"
#include "support/kernel.h"

// kept to this file: the test files are compiled in batches
namespace grass_test
{

namespace
{
using namespace Vegetation;
typedef zVertexComponents V;

TEST(GrassTable, FixedValuesOfTheFifteenBitGenerator)
{
    const struct
    {
        int index;
        float value;
    } cases[] = { { 0, 0.001251f }, { 1, 0.563585f }, { 2, 0.193304f }, { 3, 0.808740f },
                  { 4, 0.585009f }, { 5, 0.479873f }, { 2047, 0.215918f }, { 2048, 0.001251f } };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(c.value, GrassPatch::GetRandom(c.index)) << c.index;
    EXPECT_FLOAT_EQ(-0.25f + 0.5f * 0.563585f, GrassPatch::GetRandomInRange(1, -0.25f, 0.25f));
}

TEST(GrassCoords, PatchesOffsetsAndTextureBlocks)
{
    EXPECT_EQ(GrassPatchCoords(0, 1), GrassPatchCoords::FromPosition(-3.0f, 7.1f));
    EXPECT_EQ(GrassPatchCoords(-1, 0), GrassPatchCoords::FromPosition(-5.01f, 4.99f));

    // the weight map's blocks of the nine grid columns, 256 texels wide
    const int pitch = 1024;
    const int columns[9] = { 0, 28, 56, 85, 113, 142, 170, 199, 227 };
    for (int i = 0; i < 9; i++)
    {
        EXPECT_EQ(columns[i] * 4, GrassGroundMap::WeightMapBaseOffset(i, 0, 256, 256, pitch, 9)) << i;
        EXPECT_EQ(columns[i] * pitch, GrassGroundMap::WeightMapBaseOffset(0, i, 256, 256, pitch, 9)) << i;
    }
    // a point's texel within its block; beyond the patch it clamps to the block
    EXPECT_EQ(0, GrassGroundMap::WeightMapOffset(-5.0f, -5.0f, 256, 256, pitch, 9));
    EXPECT_EQ(14 * pitch + 14 * 4, GrassGroundMap::WeightMapOffset(0.0f, 0.0f, 256, 256, pitch, 9));
    EXPECT_EQ(27 * pitch + 27 * 4, GrassGroundMap::WeightMapOffset(6.0f, 9.0f, 256, 256, pitch, 9));
    EXPECT_EQ(0, GrassGroundMap::WeightMapOffset(-7.0f, -6.0f, 256, 256, pitch, 9));

    // the height texel under a patch-local point, truncated toward zero
    EXPECT_EQ(128 * pitch + 512, GrassHeightMap::Offset(-0.01f, 0.0f, 256, pitch));
    EXPECT_EQ(0, GrassHeightMap::Offset(-5.0f, -5.0f, 256, pitch));
    EXPECT_EQ(255 * pitch + 255 * 4, GrassHeightMap::Offset(5.5f, 9.0f, 256, pitch));
}

/// an 18 x 18 patch map with one texel value over the four texels of a position
std::vector<uint8_t>
PatchMap(int relX, int relY, uint32_t texel)
{
    std::vector<uint8_t> m(18 * 18 * 4, 0);
    for (int r = 2 * relY; r < 2 * relY + 2; r++)
        for (int c = 2 * relX; c < 2 * relX + 2; c++)
            memcpy(&m[(size_t)r * 72 + (size_t)c * 4], &texel, 4);
    return m;
}

TEST(GrassPatchMap, ChannelSumsAndTheStrongestLayerWins)
{
    // red 160 and green 160 in each texel: top nibbles 10 x 4 = 40 each
    std::vector<uint8_t> m = PatchMap(3, 5, 0x00A0A000u);
    const uint32_t v = GrassGroundMap::PatchMapValue(m.data(), 72, 3, 5, 9);
    EXPECT_EQ(0x00282800u, v);
    EXPECT_EQ(0u, GrassGroundMap::PatchMapValue(m.data(), 72, 4, 5, 9));
    // a byte below 16 counts nothing
    m = PatchMap(0, 0, 0x0F0F0F0Fu);
    EXPECT_EQ(0u, GrassGroundMap::PatchMapValue(m.data(), 72, 0, 0, 9));

    const bool all[4] = { true, true, true, true };
    const bool noRed[4] = { false, true, true, true };
    const struct
    {
        uint32_t value;
        const bool* layers;
        int channel;
    } cases[] = {
        { 0x00282800u, all, 0 },    // 40 red, 40 green: red
        { 0x00142800u, all, 1 },    // 20 red, 40 green: green
        { 0x00000000u, all, -1 },   // nothing
        { 0x00282800u, noRed, 1 },  // red has no free patch
        { 0x3C000014u, all, 3 },    // 20 blue, 60 alpha
        { 0x00140014u, all, 0 },    // red before blue at a tie
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.channel, GrassPatchArray::ChooseChannel(c.value, c.layers)) << std::hex << c.value;
}

TEST(GrassPatchArray, LeavingAndEnteringPositions)
{
    typedef GrassPatchCoords C;
    EXPECT_EQ(0, GrassPatchArray::GetLeavingCoords(C(2, 3), C(2, 3), 9).Size());
    // one patch in +x: the old window's column x - 4 leaves, the new x + 4 enters
    Util::Array<C> leaving = GrassPatchArray::GetLeavingCoords(C(1, 0), C(0, 0), 9);
    Util::Array<C> entering = GrassPatchArray::GetEnteringCoords(C(1, 0), C(0, 0), 9);
    ASSERT_EQ(9, leaving.Size());
    ASSERT_EQ(9, entering.Size());
    for (int i = 0; i < 9; i++)
    {
        EXPECT_EQ(C(-4, i - 4), leaving[i]);
        EXPECT_EQ(C(5, i - 4), entering[i]);
    }
    // diagonal: 17 each; a jump over nine: all 81
    EXPECT_EQ(17, GrassPatchArray::GetLeavingCoords(C(1, 1), C(0, 0), 9).Size());
    EXPECT_EQ(81, GrassPatchArray::GetLeavingCoords(C(9, 0), C(0, 0), 9).Size());
    EXPECT_EQ(81, GrassPatchArray::GetEnteringCoords(C(9, 0), C(0, 0), 9).Size());
    EXPECT_EQ(C(-4, -4), GrassPatchArray::GetEnteringCoords(C(0, 0), C(100000, 100000), 9)[0]);
}

/// vertices of width 6 at x, y, z with a lookup per vertex
struct FitCase
{
    std::vector<float> vertices;
    std::vector<GrassPatch::MapLookup> lookup;
    void Add(int heightOffset, int weightOffset, int rootOffset, float rootDistance)
    {
        vertices.insert(vertices.end(), { 0, 0, 0, 0, 0, 0 });
        lookup.push_back({ heightOffset, weightOffset, rootOffset, rootDistance });
    }
    int16_t Height(int i) const
    {
        uint32_t w;
        memcpy(&w, &vertices[(size_t)i * 6 + 4], 4);
        return (int16_t)(w & 0xFFFF);
    }
    int Flag(int i) const
    {
        uint32_t w;
        memcpy(&w, &vertices[(size_t)i * 6 + 4], 4);
        return (int)(w >> 16);
    }
};

TEST(GrassPatchFit, HeightsAndWeightFlagsFromTheMaps)
{
    // heights: texel 0 at 1.5 m (the root), 1 at 1.5, 2 at 4.0 (a step), 3 at 200
    const float h[4] = { 1.5f, 1.5f, 4.0f, 200.0f };
    std::vector<uint8_t> heights(16);
    memcpy(heights.data(), h, 16);
    // weights: red 255, red 15, green 255 only
    const uint32_t w[3] = { 0x00FF0000u, 0x000F0000u, 0x0000FF00u };
    std::vector<uint8_t> weights(12 + 8, 0);
    memcpy(weights.data() + 8, w, 12);

    FitCase f;
    f.Add(0, 0, 0, 0.0f);   // on the root, full red
    f.Add(4, 4, 0, 0.3f);   // flat, red below 16: no grass
    f.Add(8, 0, 0, 0.5f);   // a 2.5 m step half a metre away: the root's height, flag 0
    f.Add(8, 0, 0, 3.0f);   // the same step 3 m away: its own height
    f.Add(4, 8, 0, 0.2f);   // green only
    float minY = 10000.0f, maxY = -10000.0f;
    GrassPatch::FitVertices(f.vertices.data(), 5, 6, f.lookup.data(), heights.data(), weights.data(), 8, 0x00F00000u,
                            minY, maxY);
    EXPECT_EQ(384, f.Height(0));
    EXPECT_EQ(1, f.Flag(0));
    EXPECT_EQ(384, f.Height(1));
    EXPECT_EQ(0, f.Flag(1));
    EXPECT_EQ(384, f.Height(2));
    EXPECT_EQ(0, f.Flag(2));
    EXPECT_EQ(1024, f.Height(3));
    EXPECT_EQ(1, f.Flag(3));
    EXPECT_EQ(0, f.Flag(4)) << "another channel's weight";
    EXPECT_FLOAT_EQ(1.5f, minY);
    EXPECT_FLOAT_EQ(4.0f, maxY);

    // ground at +200 m is out of the 8.8 word's range: the low 16 bits stay
    FitCase high;
    high.Add(12, 0, 12, 0.0f);
    minY = 10000.0f;
    maxY = -10000.0f;
    GrassPatch::FitVertices(high.vertices.data(), 1, 6, high.lookup.data(), heights.data(), weights.data(), 8,
                            0x00F00000u, minY, maxY);
    EXPECT_EQ((int16_t)(51200 & 0xFFFF), high.Height(0));
    EXPECT_FLOAT_EQ(200.0f, maxY) << "the box still reaches the ground";
}

/// source words of the plant layouts: coord, normal, uv0, [colour], tangent, binormal
std::vector<float>
PlantWords(bool colour, const std::vector<vector3>& at)
{
    std::vector<float> out;
    for (size_t i = 0; i < at.size(); i++)
    {
        uint32_t words[9] = { 0, 0, 0, 0x11, 0x00020001u + (uint32_t)i, 0xAABBCCDDu, 0x33, 0x44, 0 };
        memcpy(&words[0], &at[i].x, 4);
        memcpy(&words[1], &at[i].y, 4);
        memcpy(&words[2], &at[i].z, 4);
        if (!colour)
        {
            words[5] = 0x33;
            words[6] = 0x44;
        }
        const int n = colour ? 8 : 7;
        out.insert(out.end(), (float*)words, (float*)words + n);
    }
    return out;
}

TEST(GrassPlant, CompactLayoutColourTransformAndCopies)
{
    const std::vector<vector3> at = { vector3(0, 0, 0), vector3(1, 0, 0), vector3(0, 1, 0) };
    const uint16_t idx[6] = { 0, 1, 2, 2, 1, 0 };
    const int plain = V::Coord | V::NormalUB4N | V::Uv0S2 | V::TangentUB4N | V::BinormalUB4N;
    EXPECT_TRUE(GrassPlantMesh::IsPlantLayout(plain));
    EXPECT_TRUE(GrassPlantMesh::IsPlantLayout(plain | V::ColorUB4N));
    EXPECT_FALSE(GrassPlantMesh::IsPlantLayout(plain | V::Uv1S2));
    EXPECT_FALSE(GrassPlantMesh::IsPlantLayout(V::Coord | V::Normal | V::Uv0));

    for (bool colour : { false, true })
    {
        std::vector<float> src = PlantWords(colour, at);
        matrix44 m;
        m.set_translation(vector3(0, 0, 2));
        Ptr<GrassPlantMesh> plant = GrassPlantMesh::Create();
        ASSERT_TRUE(plant->SetupFromWords(src.data(), 3, colour ? (plain | V::ColorUB4N) : plain, idx, 6, m));
        ASSERT_EQ(3, plant->GetNumVertices());
        const uint32_t* w = (const uint32_t*)plant->GetVertices();
        EXPECT_EQ(2.0f, plant->GetVertices()[2]) << "moved by the plant's matrix";
        EXPECT_EQ(0x00020002u, w[6 + 3]) << "uv0 copied";
        EXPECT_EQ(0u, w[6 + 4]) << "the map-data word";
        EXPECT_EQ(colour ? 0xAABBCCDDu : 0xFFFFFFFFu, w[6 + 5]) << colour;

        // the identity and base 0 reproduce the plant; a base shifts the indices
        std::vector<float> out(3 * 6);
        EXPECT_EQ(out.data() + 18, plant->CopyVertices(out.data(), matrix44()));
        EXPECT_EQ(0, memcmp(out.data(), plant->GetVertices(), 18 * 4));
        matrix44 turn;
        turn.rotate_y(1.5707964f);
        turn.set_translation(vector3(10, 0, 0));
        plant->CopyVertices(out.data(), turn);
        // (1, 0, 2) turned a quarter about y and moved to x = 10
        EXPECT_NEAR(std::sqrt(5.0f), std::hypot(out[6] - 10.0f, out[8]), 1e-5f);
        EXPECT_NEAR(0.0f, (out[6] - 10.0f) * 1.0f + out[8] * 2.0f, 1e-5f) << "a quarter turn";
        uint16_t dst[6];
        EXPECT_EQ(dst + 6, plant->CopyIndices(dst, 100));
        EXPECT_EQ(100, dst[0]);
        EXPECT_EQ(102, dst[2]);
    }
}

// A plant whose mesh is missing or lacks its group is refused with a line
// naming its node, whatever the length of the name.
TEST(GrassPlant, RefusalNamesTheNode)
{
    TestSupport::TestKernel ks;
    for (const char* path : { "/p", "/a_plant_node_whose_full_name_is_longer_than_forty_bytes" })
    {
        zShapeNode* node = (zShapeNode*)ks->New("zshapenode", path);
        Ptr<GrassPlantMesh> plant = GrassPlantMesh::Create();
        testing::internal::CaptureStdout();
        EXPECT_FALSE(plant->Setup(node, 0, 0, matrix44()));
        EXPECT_EQ(std::string("Vegetation::GrassPlantMesh: the plant '") + path + "' has no mesh group 0\n",
                  testing::internal::GetCapturedStdout());
        node->Release();
    }
}

TEST(GrassLayerValue, ChannelAndLibraryFromTheAttribute)
{
    const struct
    {
        const char* value;
        bool ok;
        int channel;
        const char* library;
    } cases[] = {
        { "chn 1 lib grass/meadow", true, 1, "grass/meadow" },
        { "lib=grass/meadow chn=2", true, 2, "grass/meadow" },
        { "chn \"3\" lib \"grass/tall grass\"", true, 3, "grass/tall grass" },
        { "chn abc lib grass/meadow", true, 0, "grass/meadow" },
        { "chn 0 lib \"\"", false, 0, "" },
        { "chn 0", false, 0, "" },
        { "chn 0 lib", false, 0, "" },
        { "", false, 0, "" },
    };
    for (const auto& c : cases)
    {
        int channel = 0;
        zString library, error;
        EXPECT_EQ(c.ok, GrassRenderer::ParseLayerValue(c.value, channel, library, error)) << c.value;
        if (c.ok)
        {
            EXPECT_EQ(c.channel, channel) << c.value;
            EXPECT_STREQ(c.library, library.Get()) << c.value;
        }
        else
        {
            EXPECT_TRUE(error.IsValid()) << c.value;
        }
    }
}

//------------------------------------------------------------------------------
// With a GL device: the stock render path, a level with a sun and the
// grass renderer over a ground resource.
class GrassWorld : public TestSupport::GraphicsWorldFixture
{
protected:
    void SetUp() override
    {
        this->displayWidth = 640;
        this->displayHeight = 480;
        TestSupport::DeviceFixture::SetUp();
        if (this->IsSkipped())
            return;
        this->fs->SetAssign("gfxlib", "export:gfxlib");
        this->OpenGraphicsWorld(bbox3(vector3(0, 0, 0), vector3(400, 5000, 400)), 4);
        if (this->HasFatalFailure())
            return;
        this->AddSun(vector4(1, 1, 0.9f, 1), vector4(0.35f, 0.35f, 0.4f, 1), 5000.0f, -1.0f, 300.0f, 0.6f);
        this->renderer = GrassRenderer::Create();
        ASSERT_TRUE(this->renderer->IsValid());
    }
    void TearDown() override
    {
        if (this->graphics.isvalid())
        {
            if (this->renderer.isvalid())
            {
                if (this->renderer->IsOpen())
                    this->renderer->Close();
                this->renderer = 0;
            }
            for (auto& e : this->ground)
                this->level->RemoveEntity(e.get());
            this->ground.clear();
        }
        TestSupport::GraphicsWorldFixture::TearDown();
    }
    /// a ground entity in the level, handed to the grass
    void AddGround(const char* resource)
    {
        Ptr<Graphics::Entity> e = Graphics::Entity::Create();
        e->SetResourceName(resource);
        this->renderer->SetupGrassForEntity(e.get());
        this->level->AttachEntity(e.get());
        this->ground.push_back(e);
    }
    void PlaceCamera(float x, float y, float z, float pitch)
    {
        matrix44 cam;
        cam.rotate_x(pitch);
        cam.set_translation(vector3(x, y, z));
        this->level->GetCamera()->SetTransform(cam);
    }
    /// one grass step and one frame; the number of grass-green pixels
    int Frame(const char* shot = 0)
    {
        if (this->renderer->IsOpen())
            this->renderer->OnFrame();
        int green = 0;
        if (this->graphics->BeginRender())
        {
            this->graphics->Render();
            std::vector<unsigned char> px(4 * this->displayWidth * this->displayHeight);
            this->gfx->GetDevice().ReadPixels(0, 0, this->displayWidth, this->displayHeight, px.data());
            for (size_t i = 0; i < px.size(); i += 4)
                green += (px[i + 1] > px[i] + 20 && px[i + 1] > px[i + 2] + 20) ? 1 : 0;
            const char* keep = getenv("HALVANE_KEEP_SHOTS");
            if (keep && shot)
                this->gfx->SaveScreenshot((std::string(keep) + "/" + shot).c_str(), zTexture2::PNG);
            this->graphics->EndRender();
        }
        return green;
    }
    int ActivePatches() const
    {
        const Util::Array<Ptr<GrassPatch>>& p = this->renderer->GetPatchArray()->GetPatches();
        int n = 0;
        for (IndexT i = 0; i < p.Size(); i++)
            n += p[i]->IsActive() ? 1 : 0;
        return n;
    }
    /// no two placed patches share a position, and all lie in the window
    void ExpectOnePatchPerPosition()
    {
        std::set<std::pair<int, int>> seen;
        const GrassPatchCoords c = this->renderer->GetPatchArray()->GetCentre();
        const Util::Array<Ptr<GrassPatch>>& p = this->renderer->GetPatchArray()->GetPatches();
        for (IndexT i = 0; i < p.Size(); i++)
        {
            const GrassPatchCoords q = p[i]->GetCoords();
            EXPECT_TRUE(seen.insert({ q.x, q.y }).second) << q.x << " " << q.y;
            EXPECT_TRUE(std::abs(q.x - c.x) <= 4 && std::abs(q.y - c.y) <= 4) << q.x << " " << q.y;
        }
    }
    Ptr<GrassRenderer> renderer;
    std::vector<Ptr<Graphics::Entity>> ground;
};

std::string
ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// the sloped field's height (scripts/make_grass.py)
float
FieldHeight(float x, float z)
{
    return 0.07f * x + 2.0f * std::sin(z / 14.0f) * std::cos(x / 23.0f);
}

// The maps read back as the processor expects them: the height map holds
// the ground's height in metres; a weight texel is a little-endian BGRA
// word with red in bits 16-23, and row 0 lies at the smallest z (the
// field's clearing at (-30, 25) is bare, its mirror at (-30, -25) grown).
TEST_F(GrassWorld, ReadBacksKeepByteAndRowOrder)
{
    this->AddGround("environment/grassfield");
    ASSERT_EQ(1, this->renderer->GetLayers().Size());
    ASSERT_EQ(1, this->renderer->GetGroundEntities().Size());
    this->renderer->Open();

    GrassHeightMap* hm = this->renderer->GetHeightMap();
    ASSERT_TRUE(hm->Begin(GrassPatchCoords(2, -1), vector3(0, 10, 0)));
    const struct
    {
        float x, z;
    } points[] = { { 0, 0 }, { -4, -4 }, { 4, 3 }, { 4, -4 } };
    for (const auto& p : points)
        EXPECT_NEAR(FieldHeight(20 + p.x, -10 + p.z), hm->GetHeight(hm->GetOffset(p.x, p.z)), 0.1f) << p.x << " " << p.z;
    hm->End();

    GrassGroundMap* gm = this->renderer->GetGroundMap();
    gm->Render(GrassPatchCoords(-3, 0), vector3(0, 10, 0));
    ASSERT_TRUE(gm->LockWeightMap());
    // window from -75 to 15 in x, -45 to 45 in z
    auto texel = [&](float x, float z) {
        const int col = (int)((x + 75.0f) / 90.0f * 256.0f);
        const int row = (int)((z + 45.0f) / 90.0f * 256.0f);
        return gm->GetWeightMapTexel(row * gm->GetWeightMapPitch() + col * 4);
    };
    EXPECT_EQ(0x00FF0000u, texel(-30, -25) & 0x00FFFFFFu) << std::hex << texel(-30, -25);
    EXPECT_EQ(0u, texel(-30, 25) & 0x00FF0000u) << std::hex << texel(-30, 25);
    EXPECT_EQ(0u, texel(6, 0) & 0x00FF0000u) << "the path";
    gm->UnlockWeightMap();
}

// Flat ground fully weighted red: the first update fills the window; a
// crossing in +x moves one column; a jump replaces everything; a patch
// whose mesh was lost is rebuilt and no position holds two patches.
const char* const FlatGround = "# ---\n# $parser:ztclserver$ $class:ztransformnode$\n# ---\n"
                               ".setlocalbox 0 0 0 400 1 400\n"
                               "new ztransformnode model\n"
                               "sel model\n"
                               ".setlocalbox 0 0 0 400 1 400\n"
                               "new zmultilayerednode ground\n"
                               "sel ground\n"
                               ".setlocalbox 0 -0.1 0 400 0.1 400\n"
                               ".setposition 0 -0.1 0\n"
                               ".setscale 800 0.2 800\n"
                               ".setshader \"grassground\"\n"
                               ".settexture \"DiffMap0\" \"textures:system/white.dds\"\n"
                               ".settexture \"DiffMap1\" \"textures:system/white.dds\"\n"
                               ".setint \"CullMode\" 1\n"
                               ".setmesh \"meshes:box.zvx2\"\n"
                               ".setgroupindex 0\n"
                               ".setstringattr \"GrassLayer0\" \"chn 0 lib grass/meadow\"\n"
                               "sel ..\n"
                               "sel ..\n";

TEST_F(GrassWorld, WindowFollowsTheCamera)
{
    // a gfxlib of the stock library and a flat ground (the box, white weights)
    this->Write("gfxlib/grasstest/flat.z2", FlatGround);
    this->Write("gfxlib/grass/meadow.z2", ReadAll(this->fs->ManglePath("home:data/gfxlib/grass/meadow.z2").Get()));
    this->fs->SetAssign("gfxlib", this->Path("gfxlib").c_str());
    this->AddGround("grasstest/flat");
    ASSERT_EQ(1, this->renderer->GetLayers().Size()) << "the test ground declares one layer";
    this->renderer->Open();
    this->PlaceCamera(1, 20, 2, -0.6f);
    this->Frame();
    EXPECT_EQ(81, this->ActivePatches());
    this->ExpectOnePatchPerPosition();
    GrassPatch* first = this->renderer->GetPatchArray()->GetPatches()[0].get();
    EXPECT_EQ(vector3(-40, 0, -40), first->GetEntity()->GetTransform().pos_component());

    this->PlaceCamera(11, 20, 2, -0.6f);
    this->Frame();
    EXPECT_EQ(81, this->ActivePatches());
    this->ExpectOnePatchPerPosition();
    for (const Ptr<GrassPatch>& p : this->renderer->GetPatchArray()->GetPatches())
        EXPECT_NE(-4, p->GetCoords().x);

    this->PlaceCamera(200, 20, 2, -0.6f);
    this->Frame();
    EXPECT_EQ(81, this->ActivePatches());
    this->ExpectOnePatchPerPosition();

    // a lost mesh: rebuilt, and the window placed afresh
    this->renderer->GetPatchArray()->GetPatches()[5]->GetMesh()->SetState(zResource::Lost);
    this->Frame();
    EXPECT_EQ(81, this->ActivePatches());
    this->ExpectOnePatchPerPosition();
}

// Library data is outside input: a library without plants, and one whose
// patch names would clash with another's after "/" becomes "_", are left
// out with a message naming the ground; the ground copy is still made.
TEST_F(GrassWorld, BadLibrariesAreLeftOutWithAMessage)
{
    const std::string meadow = ReadAll(this->fs->ManglePath("home:data/gfxlib/grass/meadow.z2").Get());
    this->Write("gfxlib/a/b_c.z2", meadow);
    this->Write("gfxlib/a_b/c.z2", meadow);
    this->Write("gfxlib/grasstest/empty.z2", "# ---\n# $parser:ztclserver$ $class:ztransformnode$\n# ---\n"
                                             "new ztransformnode model\nsel model\nnew ztransformnode plain\nsel ..\n");
    this->Write("gfxlib/grasstest/flat.z2", FlatGround);
    this->fs->SetAssign("gfxlib", this->Path("gfxlib").c_str());
    const struct
    {
        const char* layer;
        const char* library;
        bool added;
        const char* message;
    } cases[] = {
        { "GrassLayer0", "a/b_c", true, "" },
        { "GrassLayer1", "a_b/c", false, "clashes with 'a/b_c'" },
        { "GrassLayer2", "grasstest/empty", false, "no plant hierarchy nodes found in 'grasstest/empty'" },
        { "GrassLayer3", "a/b_c", true, "" },
    };
    for (const auto& c : cases)
    {
        FrameworkTest::PrintCapture capture;
        GrassLayerInfo info;
        info.name = c.layer;
        info.libraryName = c.library;
        info.resourceName = "grasstest/flat";
        EXPECT_EQ(c.added, this->renderer->AddGrassLayer(info)) << c.layer;
        if (!c.added)
        {
            EXPECT_NE(std::string::npos, capture.Text().find(c.message)) << capture.Text();
            EXPECT_NE(std::string::npos, capture.Text().find("grasstest/flat")) << capture.Text();
        }
    }
    EXPECT_EQ(2, this->renderer->GetLayers().Size());
    EXPECT_EQ(1, this->renderer->GetLibraries().Size()) << "shared by name";
    EXPECT_EQ(81, this->renderer->GetLibraries().ValueAtIndex(0)->GetNumPatches());
    EXPECT_EQ(1, this->renderer->GetGroundEntities().Size());
}

// The sloped field at two places 25 m apart: grass on the ground.
TEST_F(GrassWorld, SlopedFieldShowsGrass)
{
    this->PlaceCamera(0, 12, 30, -0.35f);
    const int bare = this->Frame();
    this->AddGround("environment/grassfield");
    this->renderer->Open();
    const int a = this->Frame("grass_field_a.png");
    EXPECT_GT(a, bare + this->displayWidth * this->displayHeight / 20) << "grass in view";
    this->PlaceCamera(25, 14, 30, -0.35f);
    const int b = this->Frame("grass_field_b.png");
    EXPECT_GT(b, bare) << "and 25 m further";
    EXPECT_GT(this->ActivePatches(), 40);
}
} // namespace

}  // namespace grass_test
