//------------------------------------------------------------------------------
//  The map's graphics: instanced tile entities of the map render manager
//  (one per tile resource, filled every frame), the grid entity, the tile
//  texture redirection, and the map graphics entity's custom and owner
//  textures; drawn through the GL device and the stock render path.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "engine/gfx2/zinstancebuffer.h"
#include "engine/scene/zsceneserver.h"
#include "engine/scene/zshapenode.h"
#include "engine/shadow2/zshadowserver2.h"
#include "engine/variable/zvariableserver.h"
#include "framework/graphics/level.h"
#include "framework/graphics/lightentity.h"
#include "framework/graphics/resource.h"
#include "framework/graphics/server.h"
#include "game/graphics/hvgfxentity.h"
#include "game/graphics/hvgfxtile.h"
#include "game/managers/map/hvmapmanager.h"
#include "game/managers/render/hvmaprendermanager.h"
#include <fstream>
#include <iterator>
#include "support/graphicsworld.h"
#include "support/testpaths.h"

// kept to this file: the test files are compiled in batches
namespace hvmaprender_test
{

namespace
{
/// a flat white square of 8 x 8 on the ground, textured as named
std::string
TileZ2(const std::string& shader, const std::vector<std::pair<std::string, std::string>>& textures)
{
    // The node's local box has half extents 4, an 8 x 8 footprint, while the quad is scaled to
    // 7.5. Tiles placed 8 apart therefore keep a gap of 0.5 between their quads, and pixel tests
    // should aim at tile centres, not edges.
    std::string s = "# ---\n# $parser:ztclserver$ $class:ztransformnode$\n# ---\n"
                    ".setlocalbox 0 0 0 4 0.1 4\n"
                    "new zshapenode quad\n"
                    "\tsel quad\n"
                    "\t.setlocalbox 0 0 0 0.5 0.5 0.5\n"
                    "\t.setscale 7.5 0.1 7.5\n"
                    "\t.setshader \"" + shader + "\"\n";
    // The order of the pairs is kept in the script. The redirection test depends on it, because
    // the first texture of a node decides whether any of them is redirected.
    for (const auto& t : textures)
    {
        s += "\t.settexture \"" + t.first + "\" \"" + t.second + "\"\n";
    }
    // A white diffuse over white textures leaves the instance colour as the one tint, so a pixel
    // can be matched to the colour set on its tile.
    return s + "\t.setvector \"MatDiffuse\" 1 1 1 1\n"
               "\t.setmesh \"meshes:box.zvx2\"\n"
               "\t.setgroupindex 0\n"
               "sel ..\n# ---\n# Eof\n";
}
} // namespace

// World, camera and an activated render manager for the tests below. A test creates tiles through
// the manager, keeps them in tiles, and calls Frame to have the manager write the instances and to
// read back a pixel.
class HvMapRender : public TestSupport::GraphicsWorldFixture
{
protected:
    // Calls the SetUp of DeviceFixture directly and opens the graphics world itself, so that the
    // tile resources are written and gfxlib is assigned before the world exists.
    void SetUp() override
    {
        // The window size has to be known before the device is set up. A derived fixture must
        // therefore choose width and height in its constructor; its SetUp body would be too late
        // once this one has run.
        this->displayWidth = this->width;
        this->displayHeight = this->height;
        TestSupport::DeviceFixture::SetUp();
        // A skip in the base does not end this function, so it has to return by itself. The
        // manager then stays null, which TearDown allows for.
        if (this->IsSkipped())
        {
            return;
        }
        const std::vector<std::pair<std::string, std::string>> white = { { "DiffMap0", "textures:system/white.dds" } };
        this->Write("gfxlib/terrain/grass.z2", TileZ2("static", white));
        this->Write("gfxlib/terrain/water.z2", TileZ2("static", white));
        this->Write("gfxlib/terrain/t_highlight.z2", TileZ2("alpha", white));
        this->fs->SetAssign("gfxlib", this->Path("gfxlib").c_str());
        this->OpenGraphicsWorld(bbox3(vector3(0, 0, 0), vector3(300, 20, 300)), 2);
        // A fatal assertion inside OpenGraphicsWorld leaves just that function; without this check
        // the code below would go on to use a level that may not be there.
        if (this->HasFatalFailure())
            return;
        // from above, looking down on x -16..16
        matrix44 cam;
        cam.rotate_x(-1.5707963f);
        cam.set_translation(vector3(0, 40, 0));
        this->level->GetCamera()->SetTransform(cam);
        this->AddSun(vector4(1, 1, 1, 1), vector4(0, 0, 0, 1), 1000.0f, -1.5707963f, 50.0f);
        // The manager is activated but not started. OnStart is left to the grid test, which
        // expects one grid entity after it.
        this->manager = Managers::HvMapRenderManager::Create();
        this->manager->OnActivate();
    }
    // Takes things down in reverse: the manager goes while the world is still open, then the tile
    // references, then the world itself.
    void TearDown() override
    {
        if (this->manager.isvalid())
        {
            // The grid test deactivates the manager in its own body, so a second OnDeactivate has
            // to be avoided here.
            if (this->manager->IsActive())
            {
                this->manager->OnDeactivate();
            }
            this->manager = 0;
        }
        // Deactivation has already discarded the tiles; what is dropped here are the references
        // that kept the discarded objects alive.
        this->tiles.clear();
        TestSupport::GraphicsWorldFixture::TearDown();
    }
    /// a frame: the manager's begin of frame, then rendering; the pixel at (x, y)
    TestSupport::RGB Frame(int x, int y)
    {
        this->manager->OnBeginFrame();
        TestSupport::RGB px{};
        // The instances are written once but the scene is rendered twice, and the pixel of the
        // last successful pass is returned. If BeginRender refuses both times, the result is the
        // zeroed px, which reads as black.
        for (int i = 0; i < 2; i++)
        {
            if (this->graphics->BeginRender())
            {
                this->graphics->Render();
                px = this->Pixel(x, y);
                // With the variable unset nothing is saved. When it names a directory, each pass
                // overwrites the same file, so the picture left over is from the last frame
                // rendered.
                if (const char* keep = getenv("HALVANE_KEEP_SHOTS"))
                {
                    this->gfx->SaveScreenshot((std::string(keep) + "/hvmaprender.png").c_str(), zTexture2::PNG);
                }
                this->graphics->EndRender();
            }
        }
        return px;
    }
    // Counts what was written to the entity's buffer at the last fill, not what is visible on
    // screen. After changing a tile, call Frame or OnBeginFrame before reading it.
    int Instances(Graphics::Entity* e) { return e->GetInstanceBuffer()->GetCurNumInstances(); }
    // Defaults for the small tests; SetUp copies both to the display size, so a later change has
    // no effect on the window.
    int width = 128;
    int height = 64;

    Ptr<Managers::HvMapRenderManager> manager;
    std::vector<Ptr<HvGfxTile>> tiles;
};

TEST_F(HvMapRender, TilesShareOneEntityPerResourceAndDrawInTheirColours)
{
    this->tiles.push_back(this->manager->CreateTile("terrain/grass", vector3(-8, 0, 0)));
    this->tiles.push_back(this->manager->CreateTile("terrain/grass", vector3(0, 0, 0)));
    this->tiles.push_back(this->manager->CreateTile("terrain/water", vector3(8, 0, 0)));
    ASSERT_EQ(2, this->manager->GetNumTileEntities());
    EXPECT_EQ(this->tiles[0]->GetGfxEntity(), this->tiles[1]->GetGfxEntity());
    EXPECT_NE(this->tiles[0]->GetGfxEntity(), this->tiles[2]->GetGfxEntity());
    EXPECT_EQ(0xff000000u, this->tiles[0]->colour) << "opaque black until coloured";

    // colours are 0xAABBGGRR: red is the lowest byte
    this->tiles[0]->colour = 0xff0000ff;
    this->tiles[1]->colour = 0xff00ff00;
    this->tiles[2]->colour = 0xffff0000;
    // the camera sees about 10 pixels a tile: centres at 54, 64 and 74
    auto dominant = [](const TestSupport::RGB& c, int channel) {
        // Passes when the channel is above 150 and neither of the others exceeds half of it. For
        // channel 0, (200, 90, 40) passes since 180 is not above 200, while (200, 101, 40) fails
        // with 202. The margin allows for shading.
        for (int i = 0; i < 3; i++)
        {
            if (i != channel && c[i] * 2 > c[channel])
                return false;
        }
        return c[channel] > 150;
    };
    TestSupport::RGB left = this->Frame(54, 32);
    EXPECT_EQ(2, this->Instances(this->tiles[0]->GetGfxEntity()));
    EXPECT_EQ(1, this->Instances(this->tiles[2]->GetGfxEntity()));
    EXPECT_TRUE(dominant(left, 0)) << "red tile " << left[0] << " " << left[1] << " " << left[2];
    TestSupport::RGB middle = this->Frame(64, 32);
    EXPECT_TRUE(dominant(middle, 1)) << "green tile " << middle[0] << " " << middle[1] << " " << middle[2];
    TestSupport::RGB right = this->Frame(74, 32);
    EXPECT_TRUE(dominant(right, 2)) << "blue tile " << right[0] << " " << right[1] << " " << right[2];

    // a hidden tile adds nothing; all hidden, its entity draws nothing
    this->tiles[2]->visible = false;
    // The corner pixel lies outside the three tiles, so it gives the background colour to compare
    // the hidden tile's place with.
    TestSupport::RGB sky = this->Frame(2, 2);
    EXPECT_EQ(0, this->Instances(this->tiles[2]->GetGfxEntity()));
    EXPECT_EQ(sky, this->Frame(74, 32));
}

// the tiles' instances are written only when a tile changed: frames in
// between draw what was written, and no change is missed
TEST_F(HvMapRender, UnchangedTilesKeepTheirInstancesAndEveryChangeIsDrawn)
{
    this->tiles.push_back(this->manager->CreateTile("terrain/grass", vector3(-8, 0, 0)));
    this->tiles.push_back(this->manager->CreateTile("terrain/grass", vector3(0, 0, 0)));
    this->tiles[0]->colour = 0xff0000ff;
    this->tiles[1]->colour = 0xff00ff00;
    Graphics::Entity* grass = this->tiles[0]->GetGfxEntity();
    const TestSupport::RGB red = this->Frame(54, 32);
    EXPECT_GT(red[0], 150);
    // Nothing is touched between these frames, so both the picture and the count must come from
    // what the first frame wrote.
    for (int i = 0; i < 3; i++)
    {
        EXPECT_EQ(red, this->Frame(54, 32)) << "unchanged frame " << i;
        EXPECT_EQ(2, this->Instances(grass));
    }
    const TestSupport::RGB sky = this->Frame(2, 2);
    // The cases run in order on the same two tiles and each starts from the state the last one
    // left. The first turns the left tile blue, and the later ones expect blue again, so
    // reordering them would break the expected colours and counts.
    const struct
    {
        const char* change;
        std::function<void()> apply;
        int instances;
        std::function<bool(const TestSupport::RGB&)> shown;
    } cases[] = {
        { "recoloured", [&] { this->tiles[0]->colour = 0xffff0000; }, 2,
          [](const TestSupport::RGB& c) { return c[2] > 150 && c[0] < 75; } },
        { "hidden", [&] { this->tiles[0]->visible = false; }, 1, [&](const TestSupport::RGB& c) { return c == sky; } },
        { "shown", [&] { this->tiles[0]->visible = true; }, 2, [](const TestSupport::RGB& c) { return c[2] > 150; } },
        { "device buffers lost and restored",
          [] {
              // No tile is changed here, so watching the tiles alone would not reveal a need to
              // write. Both instances and the blue pixel must still be there in the next frame.
              zInstanceBufferRegistry::Instance()->OnLost();
              zInstanceBufferRegistry::Instance()->OnRestored();
          },
          2, [](const TestSupport::RGB& c) { return c[2] > 150; } },
        { "discarded", [&] { this->tiles[0]->Discard(); }, 1, [&](const TestSupport::RGB& c) { return c == sky; } },
    };
    for (const auto& c : cases)
    {
        c.apply();
        const TestSupport::RGB px = this->Frame(54, 32);
        EXPECT_TRUE(c.shown(px)) << c.change << ": " << px[0] << " " << px[1] << " " << px[2];
        EXPECT_EQ(c.instances, this->Instances(grass)) << c.change;
        // A second frame without a change must match the first, which catches a change that is
        // drawn once and then lost.
        EXPECT_EQ(px, this->Frame(54, 32)) << c.change << ", a frame later";
    }
}

TEST_F(HvMapRender, GridDrawsOnlyWhatWasFilledThisFrameAndMoreThanOneEntityHolds)
{
    this->manager->OnStart();
    ASSERT_EQ(1, this->manager->GetNumGridEntities());
    Graphics::Entity* grid = this->manager->GetGridEntityAt(0);
    EXPECT_EQ(zString(Managers::HvMapRenderManager::GridResource), grid->GetResourceName());
    // Grid cells are added between BeginGrid and EndGrid, and the count is checked after EndGrid,
    // before the next begin of frame empties the grid again.
    this->manager->BeginGrid();
    this->manager->AddGridInstance(vector3(0, 0.2f, 0), 0x80ffffff);
    this->manager->EndGrid();
    EXPECT_EQ(1, this->Instances(grid));
    this->manager->OnBeginFrame();
    EXPECT_EQ(0, this->Instances(grid)) << "not filled again this frame";

    // 1030 cells in one frame and 1030 tiles of one kind: a second entity each
    this->manager->BeginGrid();
    // An entity takes 1024 instances, so 1030 cells overflow by 6 into a second one. The cells lie
    // 32 to a row by integer division: cell 1029 lands at x 5, z 32.
    for (int i = 0; i < 1030; i++)
    {
        this->manager->AddGridInstance(vector3(float(i % 32), 0.2f, float(i / 32)), 0x80ffffff);
    }
    this->manager->EndGrid();
    ASSERT_EQ(2, this->manager->GetNumGridEntities());
    EXPECT_EQ(1024, this->Instances(this->manager->GetGridEntityAt(0)));
    EXPECT_EQ(6, this->Instances(this->manager->GetGridEntityAt(1)));
    // The same overflow for tiles. Unlike the grid cells, they are not counted until OnBeginFrame
    // has written them to the buffers.
    for (int i = 0; i < 1030; i++)
    {
        this->tiles.push_back(this->manager->CreateTile("terrain/grass", vector3(float(i % 32), 0, float(i / 32))));
    }
    this->manager->OnBeginFrame();
    ASSERT_EQ(2, this->manager->GetNumTileEntities());
    EXPECT_EQ(1024, this->Instances(this->manager->GetTileEntityAt(0)));
    EXPECT_EQ(6, this->Instances(this->manager->GetTileEntityAt(1)));

    // Deactivated while the test still holds its tile references, so the tiles can be asked
    // afterwards whether they were discarded.
    this->manager->OnDeactivate();
    EXPECT_FALSE(this->tiles[0]->IsValid()) << "every tile discarded";
    EXPECT_EQ(0, this->manager->GetNumTileEntities());
}

// customised textures of the profile, else the stock set
TEST_F(HvMapRender, TextureRedirectionToTheCustomisedSetOrItsFallback)
{
    // The content does not matter: this test renders no frame and compares texture names, so it is
    // enough that the file exists.
    this->Write("custom/units/u_tank.dds", "x");
    this->fs->SetAssign("customizingTex", this->Path("custom").c_str());
    // An assign that points to another assign: names starting with fallbackTex: end up in the
    // stock texture folder, yet the prefix still shows which way a texture was resolved.
    this->fs->SetAssign("fallbackTex", "textures:");
    // One texture for each outcome: a terrain texture without a customised file, a system texture
    // that is left alone, and a unit texture whose customised file was written above.
    this->Write("gfxlib/terrain/custom.z2",
                TileZ2("static", { { "DiffMap0", "textures:terrain/t_grass.dds" },
                                   { "EmsvMap0", "textures:system/white.dds" },
                                   { "SpecMap0", "textures:units/u_tank.dds" } }));
    this->Write("gfxlib/terrain/plain.z2", TileZ2("static", { { "DiffMap0", "textures:system/white.dds" },
                                                              { "EmsvMap0", "textures:units/u_tank.dds" } }));
    Graphics::Entity* custom = this->manager->GetTileEntity("terrain/custom");
    Graphics::Entity* plain = this->manager->GetTileEntity("terrain/plain");
    // Finds the shape by the node name that TileZ2 writes. The cast is unchecked, so the lambda
    // suits just resources built by that function.
    auto shape = [](Graphics::Entity* e) { return (zShapeNode*)e->GetResource()->GetNode()->Find("quad"); };
    EXPECT_STREQ("fallbackTex:terrain/t_grass.dds", shape(custom)->GetTexture(zShaderState::DiffMap0))
        << "no customised grass: the stock file";
    EXPECT_STREQ("textures:system/white.dds", shape(custom)->GetTexture(zShaderState::EmsvMap0)) << "no marker";
    EXPECT_STREQ("customizingTex:units/u_tank.dds", shape(custom)->GetTexture(zShaderState::SpecMap0));
    EXPECT_STREQ("textures:units/u_tank.dds", shape(plain)->GetTexture(zShaderState::EmsvMap0))
        << "a node whose first texture has no marker keeps all";

    // the map graphics entity: ":misc" counts, positions bind in order,
    // and a second call gives the same result
    this->Write("gfxlib/units/tank.z2", TileZ2("static", { { "DiffMap0", "textures:misc/m_dust.dds" },
                                                            { "EmsvMap0", "textures:units/u_tank.dds" } }));
    Ptr<Graphics::HvGfxEntity> tank = Graphics::HvGfxEntity::Create();
    tank->SetResourceName("units/tank");
    this->level->AttachEntity(tank.get());
    // On the second pass the names already start with fallbackTex: or customizingTex: instead of
    // textures:, and they must come out unchanged, not redirected twice.
    for (int i = 0; i < 2; i++)
    {
        tank->SetCustomTextures();
        EXPECT_STREQ("fallbackTex:misc/m_dust.dds", shape(tank.get())->GetTexture(zShaderState::DiffMap0));
        EXPECT_STREQ("customizingTex:units/u_tank.dds", shape(tank.get())->GetTexture(zShaderState::EmsvMap0));
    }
    this->level->RemoveEntity(tank.get());
}

TEST_F(HvMapRender, HeadquartersTakeTheOwnersColourEachTimeTheOwnerChanges)
{
    // This test writes no customised headquarters texture, so the names expected below all carry
    // the fallbackTex: prefix.
    this->fs->SetAssign("customizingTex", this->Path("custom").c_str());
    this->fs->SetAssign("fallbackTex", "textures:");
    // Copies one real image under the three colour names. The source is opened by its path on
    // disk, not through the textures assign, which is about to be moved.
    for (const char* c : { "neutral", "blue", "red" })
    {
        std::ifstream in(TestSupport::SourceDir() + "/data/textures/system/white.dds", std::ios::binary);
        this->Write(std::string("hq/buildings/b_hq_") + c + ".dds",
                    std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    // From here textures:, and through it fallbackTex:, leads to the folder holding just the three
    // copies.
    this->fs->SetAssign("textures", this->Path("hq").c_str());
    this->Write("gfxlib/buildings/hq.z2", TileZ2("additive_alpha", { { "DiffMap0", "textures:buildings/b_hq_neutral.dds" } }));
    Ptr<Graphics::HvGfxEntity> hq = Graphics::HvGfxEntity::Create();
    hq->SetResourceName("buildings/hq");
    this->level->AttachEntity(hq.get());
    // SetCustomTextures is what finds the headquarters texture, so an owner set before it has
    // nothing to replace and the call returns false.
    EXPECT_FALSE(hq->SetOwnerTextures(1)) << "no headquarters texture found yet";
    hq->SetCustomTextures();
    EXPECT_EQ(zString("fallbackTex:buildings/b_hq_neutral.dds"), hq->GetHeadquarterTexture());
    EXPECT_TRUE(hq->SetOwnerTextures(1));
    EXPECT_EQ(zString("fallbackTex:buildings/b_hq_blue.dds"), hq->GetHeadquarterTexture());
    // The current name now ends in blue, not neutral, so the change has to work from whatever
    // colour is bound at the time.
    EXPECT_TRUE(hq->SetOwnerTextures(2)) << "a second change of owner";
    EXPECT_EQ(zString("fallbackTex:buildings/b_hq_red.dds"), hq->GetHeadquarterTexture());
    // Textures were supplied for neutral, blue and red; owner 3 has none to change to and the call
    // reports false.
    EXPECT_FALSE(hq->SetOwnerTextures(3));
    this->level->RemoveEntity(hq.get());
}

//------------------------------------------------------------------------------
/// a square window for a whole map
class HvMapRenderWhole : public HvMapRender
{
protected:
    // Set in the constructor because it runs before SetUp, which hands the size to the device.
    HvMapRenderWhole()
    {
        this->width = 192;
        this->height = 192;
    }
};

// The stock default map read by the map manager, every tile an instance of
// its kind's colour, seen from above: every kind shows, and the tiles fill
// the middle of the frame.
TEST_F(HvMapRenderWhole, TheDefaultMapsTilesFromAbove)
{
    this->fs->SetAssign("proj", this->fs->GetAssign("home"));
    Ptr<Managers::HvMapManager> map = Managers::HvMapManager::Create();
    map->OnLoad();
    ASSERT_TRUE(map->IsMapLoaded()) << map->GetLoadError().Get();
    map->SetOrigin(HvLiveMap::OriginFor(map->GetMapWidth()), HvLiveMap::OriginFor(map->GetMapHeight()));

    // instance colours 0xAABBGGRR, one per terrain kind
    const uint32_t palette[] = { 0xff30c030, 0xffd07020, 0xff2080e0, 0xff1040a0,
                                 0xff909090, 0xffc0c0f0, 0xff6020c0, 0xff20e0e0 };
    // Maps a terrain name to its number in order of first appearance. Iteration runs by name
    // instead, so the stored number, not the loop position, must be used to find a kind's colour.
    std::map<std::string, int> kinds;
    for (int i = 0; i < map->GetNumTiles(); i++)
    {
        std::string kind = map->GetTile(i)->terrainName.Get();
        if (!kinds.count(kind))
        {
            // The size is taken before kinds[kind] inserts the new entry, so the first kind gets
            // 0, the second 1 and so on.
            int k = (int)kinds.size();
            kinds[kind] = k;
        }
        Ptr<HvGfxTile> t = this->manager->CreateTile("terrain/grass", map->TileIndexToPosition(i));
        // The remainder keeps the index inside the palette even for a map with more than 8 kinds;
        // the assertion after the loop then fails the test, as two kinds would share a colour.
        t->colour = palette[kinds[kind] % 8];
        this->tiles.push_back(t);
    }
    ASSERT_LE(kinds.size(), 8u);
    ASSERT_GE(kinds.size(), 2u);
    // As one entity takes 1024 instances, this also requires the default map to have no more tiles
    // than that.
    EXPECT_EQ(1, this->manager->GetNumTileEntities()) << "one resource, one entity";

    // straight down from above the map's centre
    const vector3 centre = (map->TileIndexToPosition(0) + map->TileIndexToPosition(map->GetNumTiles() - 1)) * 0.5f;
    matrix44 cam;
    cam.rotate_x(-1.5707963f);
    cam.set_translation(vector3(centre.x, 150.0f, centre.z));
    this->level->GetCamera()->SetTransform(cam);
    // Called for its effect, not its pixel: it has the manager write the instances that are
    // counted next and drawn again below.
    this->Frame(0, 0);
    ASSERT_EQ(map->GetNumTiles(), this->Instances(this->manager->GetTileEntityAt(0)));

    // every pixel to its nearest colour: the background or a kind
    std::vector<TestSupport::RGB> colours;
    // Entry 0 is the background, taken from a corner the map must not reach. Kind k therefore sits
    // at entry k + 1, here and in counts.
    colours.push_back(this->Pixel(1, 1));
    for (size_t k = 0; k < kinds.size(); k++)
    {
        // Unpacks 0xAABBGGRR from the lowest byte up: 0xffd07020 becomes red 32, green 112, blue
        // 208.
        uint32_t c = palette[k];
        colours.push_back({ int(c & 0xff), int((c >> 8) & 0xff), int((c >> 16) & 0xff) });
    }
    std::vector<int> counts(colours.size(), 0);
    // Four bytes a pixel; the comparison below reads the first three and skips the fourth.
    std::vector<unsigned char> pixels(this->width * this->height * 4);
    ASSERT_TRUE(this->graphics->BeginRender());
    this->graphics->Render();
    this->gfx->GetDevice().ReadPixels(0, 0, this->width, this->height, pixels.data());
    if (const char* keep = getenv("HALVANE_KEEP_SHOTS"))
    {
        this->gfx->SaveScreenshot((std::string(keep) + "/hvmap_default.png").c_str(), zTexture2::PNG);
    }
    this->graphics->EndRender();
    for (int i = 0; i < this->width * this->height; i++)
    {
        int best = 0;
        long bestDist = -1;
        for (size_t k = 0; k < colours.size(); k++)
        {
            // Squared distance over the three channels, since shading and blended edges rarely
            // give the exact colour. A pixel (40, 180, 50) is 64 + 144 + 4 = 212 away from the
            // first kind's (48, 192, 48).
            long d = 0;
            for (int ch = 0; ch < 3; ch++)
            {
                long diff = long(pixels[i * 4 + ch]) - colours[k][ch];
                d += diff * diff;
            }
            // A distance of -1 means nothing has been compared yet. The strict comparison keeps
            // the earlier entry on a tie, so the background wins over a kind at equal distance.
            if (bestDist < 0 || d < bestDist)
            {
                bestDist = d;
                best = (int)k;
            }
        }
        counts[best]++;
    }
    for (const auto& kind : kinds)
    {
        // More than 10 pixels are asked for, so a few stray edge pixels that happen to lie near a
        // colour do not count as the kind being shown.
        EXPECT_GT(counts[kind.second + 1], 10) << "kind " << kind.first << " shows";
    }
    // Of 192 x 192 = 36864 pixels, more than 12288 must be nearer to a kind's colour than to the
    // background.
    EXPECT_GT(this->width * this->height - counts[0], this->width * this->height / 3) << "the map fills the frame";
    map = 0;
}

}  // namespace hvmaprender_test
