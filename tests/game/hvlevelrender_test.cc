//------------------------------------------------------------------------------
//  The level of the 10 x 10 stock map on screen: the bundled world
//  databases, graphics resources and textures, drawn through the GL device
//  and the stock render path from above. HALVANE_KEEP_SHOTS=DIR keeps the
//  picture as DIR/hvlevel.png.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <string>
#include "engine/scene/zsceneserver.h"
#include "engine/shadow2/zshadowserver2.h"
#include "engine/variable/zvariableserver.h"
#include "framework/db2/dbserver.h"
#include "framework/game/server.h"
#include "framework/game/time/timesource.h"
#include "framework/graphics/cameraentity.h"
#include "framework/graphics/cell.h"
#include "framework/graphics/level.h"
#include "framework/graphics/lightentity.h"
#include "framework/graphics/server.h"
#include "framework/managers/categorymanager.h"
#include "framework/managers/entitymanager.h"
#include "framework/managers/worldhooks.h"
#include "game/entities/hvunit.h"
#include "game/managers/hvfactorymanager.h"
#include "game/managers/map/hvmapmanager.h"
#include "game/managers/render/hvmaprendermanager.h"
#include "support/graphicsworld.h"
#include "support/testpaths.h"

// kept to this file: the test files are compiled in batches
namespace hvlevelrender_test
{

namespace
{
class HvLevelRender : public TestSupport::GraphicsWorldFixture
{
protected:
    void SetUp() override
    {
        this->displayWidth = 320;
        this->displayHeight = 320;
        TestSupport::DeviceFixture::SetUp();
        if (this->IsSkipped())
        {
            return;
        }
        const std::string data = TestSupport::SourceDir() + "/data";
        std::filesystem::create_directories(this->Path("export/db"));
        for (const char* f : { "static.db4", "game.db4" })
        {
            std::filesystem::copy_file(data + "/db/" + f, this->Path(std::string("export/db/") + f));
        }
        this->fs->SetAssign("gfxlib", (data + "/gfxlib").c_str());
        this->fs->SetAssign("customizingTex", this->Path("custom").c_str());
        this->fs->SetAssign("fallbackTex", "textures:");
        this->OpenGraphicsWorld(bbox3(vector3(0, 0, 0), vector3(300, 40, 300)), 2);
        if (this->HasFatalFailure())
            return;
        // straight down on the map, its rows running down the picture
        matrix44 cam;
        cam.rotate_x(-1.5707963f);
        cam.set_translation(vector3(0, 95, 0));
        this->level->GetCamera()->SetTransform(cam);
        this->AddSun(vector4(1, 1, 1, 1), vector4(0.3f, 0.3f, 0.3f, 1), 1000.0f, -1.2f, 80.0f);

        this->clock = Game::GameTimeSource::Create();
        this->db = Db2::DbServer::Create();
        ASSERT_TRUE(this->db->OpenStaticDatabase(this->Path("export/db/static.db4").c_str()));
        ASSERT_TRUE(this->db->OpenGameDatabase(this->Path("export/db/game.db4").c_str()));
        this->server = Game::Server::Create();
        this->server->Open();
        this->server->SetWorldHooks(&this->hooks);
        this->categories = Managers::CategoryManager::Create();
        this->factory = Managers::HvFactoryManager::Create();
        this->entities = Managers::EntityManager::Create();
        this->render = Managers::HvMapRenderManager::Create();
        this->server->AttachManager(this->categories);
        this->server->AttachManager(this->factory);
        this->server->AttachManager(this->entities);
        this->server->AttachManager(this->render);
        this->categories->LoadInstances("Map");
        this->factory->SetCurrentLevelName("Map");
        this->render->OnStart();
        this->map = Managers::HvMapManager::Create();
    }
    void TearDown() override
    {
        if (this->map.isvalid())
        {
            this->entities->RemoveAllEntities();
            this->map->ClearMap();
            this->map = 0;
            this->server->Close();
            this->server = 0;
            this->render = 0;
            this->entities = 0;
            this->factory = 0;
            this->categories = 0;
            this->db->CloseAllDatabases();
            this->db = 0;
            this->clock = 0;
        }
        TestSupport::GraphicsWorldFixture::TearDown();
    }
    /// one frame of the match: tiles, grid, then the picture (RGBA)
    std::vector<unsigned char> Frame()
    {
        const Util::Array<Ptr<Game::Entity>>& all = this->entities->GetEntities();
        for (IndexT i = 0; i < all.Size(); i++)
        {
            all[i]->OnRender();
        }
        this->render->OnBeginFrame();
        this->map->OnFrame();
        std::vector<unsigned char> px(320 * 320 * 4);
        for (int pass = 0; pass < 2; pass++)
        {
            if (this->graphics->BeginRender())
            {
                this->gfx->GetDevice().ResetStats();
                this->graphics->Render();
                this->drawCalls = this->gfx->GetDevice().GetNumDrawCalls();
                if (1 == pass)
                {
                    this->gfx->GetDevice().ReadPixels(0, 0, 320, 320, px.data());
                    if (const char* keep = getenv("HALVANE_KEEP_SHOTS"))
                    {
                        this->gfx->SaveScreenshot((std::string(keep) + "/hvlevel.png").c_str(), zTexture2::PNG);
                    }
                }
                this->graphics->EndRender();
            }
        }
        return px;
    }
    /// the map file read and its level built as a match builds it
    void BuildMap(const char* file)
    {
        std::ifstream in(TestSupport::SourceDir() + "/data/maps/" + file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        zStream stream;
        ASSERT_TRUE(stream.OpenString(zString(text.c_str())));
        ASSERT_TRUE(this->map->ReadMap(stream));
        stream.Close(true);
        this->map->SetUpPlayers();
        ASSERT_TRUE(this->map->BuildLevel());
        // the game server starts the entities after its managers: units get their states
        this->entities->StartEntities();
        this->map->CreateGridTiles();
        this->map->CreateCursor();
        this->map->ResetGrid();
    }
    /// draw calls of the world in the last frame
    int drawCalls = 0;
    /// the share of pixels for which the test holds
    template <class TEST>
    static double Share(const std::vector<unsigned char>& px, TEST test)
    {
        int hits = 0;
        for (size_t i = 0; i + 3 < px.size(); i += 4)
        {
            hits += test(px[i], px[i + 1], px[i + 2]) ? 1 : 0;
        }
        return hits / double(px.size() / 4);
    }

    Ptr<Game::GameTimeSource> clock;
    Ptr<Db2::DbServer> db;
    Ptr<Game::Server> server;
    Ptr<Managers::CategoryManager> categories;
    Ptr<Managers::HvFactoryManager> factory;
    Ptr<Managers::EntityManager> entities;
    Ptr<Managers::HvMapRenderManager> render;
    Ptr<Managers::HvMapManager> map;
    Managers::WorldManagerHooks hooks;
};
/// the world's draw calls of one frame of the 32 x 32 map seen whole: 480
/// measured (the parts of units and trees of one kind share a call), with
/// some room; more means a new call per tile or per unit part
const int MaxLargeMapDrawCalls = 560;
} // namespace

TEST_F(HvLevelRender, StockMapShowsTerrainUnitsInTheirColoursAndTheGrid)
{
    std::ifstream in(TestSupport::SourceDir() + "/data/maps/02_crossroads_1.xml", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    zStream stream;
    ASSERT_TRUE(stream.OpenString(zString(text.c_str())));
    ASSERT_TRUE(this->map->ReadMap(stream));
    stream.Close(true);
    this->map->SetUpPlayers();
    ASSERT_TRUE(this->map->BuildLevel());
    // the game server starts the entities after its managers: units get their states
    this->entities->StartEntities();
    this->map->CreateGridTiles();
    this->map->CreateCursor();
    this->map->ResetGrid();

    auto green = [](int r, int g, int b) { return g > 70 && g > r + 20 && g > b + 20; };
    auto blue = [](int r, int g, int b) { return b > 120 && b > r + 60 && b > g + 40; };
    auto red = [](int r, int g, int b) { return r > 120 && r > g + 60 && r > b + 60; };
    // grass covers most of the map; the units of both sides show in their colours
    const std::vector<unsigned char> shown = this->Frame();
    EXPECT_GT(Share(shown, green), 0.3);
    EXPECT_GT(Share(shown, blue), 0.001);
    EXPECT_GT(Share(shown, red), 0.001);
    // hiding the grid (and the border with it) changes a good part of the picture
    this->map->ToggleGrid();
    const std::vector<unsigned char> hidden = this->Frame();
    int changed = 0;
    for (size_t i = 0; i + 3 < shown.size(); i += 4)
    {
        changed += (abs(shown[i] - hidden[i]) + abs(shown[i + 1] - hidden[i + 1]) + abs(shown[i + 2] - hidden[i + 2]) > 30) ? 1 : 0;
    }
    EXPECT_GT(changed, 320 * 320 / 50);
    EXPECT_LT(Share(hidden, green), Share(shown, green) + 0.2);
    this->map->ToggleGrid();
    this->Frame();
}

TEST_F(HvLevelRender, SelectedUnitsMoveRangeAndTileAreDrawnOverTheGround)
{
    std::ifstream in(TestSupport::SourceDir() + "/data/maps/02_crossroads_1.xml", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    zStream stream;
    ASSERT_TRUE(stream.OpenString(zString(text.c_str())));
    ASSERT_TRUE(this->map->ReadMap(stream));
    stream.Close(true);
    this->map->SetUpPlayers();
    ASSERT_TRUE(this->map->BuildLevel());
    this->entities->StartEntities();
    this->map->CreateGridTiles();
    this->map->CreateCursor();
    this->map->ResetGrid();
    const std::vector<unsigned char> before = this->Frame();

    // the left half of the map in the move range, the selected unit's tile in blue
    for (int i = 0; i < 100; i++)
    {
        if (i % 10 < 5 && 33 != i)
        {
            this->map->MarkMoveTile(i);
        }
    }
    ASSERT_TRUE(this->map->MarkTile(33, HvGridTile::SelectedBlue, true));
    const std::vector<unsigned char> marked = this->Frame();
    int bluer = 0;
    for (size_t i = 0; i + 3 < before.size(); i += 4)
    {
        bluer += (marked[i + 2] > before[i + 2] + 25 && marked[i + 2] > marked[i + 1]) ? 1 : 0;
    }
    // a good share of the picture turns blue under the range marks
    EXPECT_GT(bluer, 320 * 320 / 20);

    // clearing the marks gives the plain picture back
    this->map->ResetGrid();
    const std::vector<unsigned char> cleared = this->Frame();
    int still = 0;
    for (size_t i = 0; i + 3 < before.size(); i += 4)
    {
        still += (cleared[i + 2] > before[i + 2] + 25) ? 1 : 0;
    }
    EXPECT_LT(still, 320 * 320 / 200);
}

// the 32 x 32 stock map with all its units in view: tiles, units, bars and
// grid are drawn in a bounded number of calls, whatever the unit count
TEST_F(HvLevelRender, TheWholeLargeMapDrawsInABoundedNumberOfCalls)
{
    this->BuildMap("05_great_plains_1.xml");
    if (this->HasFatalFailure())
        return;
    matrix44 cam;
    cam.rotate_x(-1.5707963f);
    cam.set_translation(vector3(0, 300, 0));
    this->level->GetCamera()->SetTransform(cam);
    auto green = [](int r, int g, int b) { return g > 70 && g > r + 20 && g > b + 20; };
    const std::vector<unsigned char> shown = this->Frame();
    EXPECT_GT(Share(shown, green), 0.2) << "the map is in view";
    EXPECT_GT(this->drawCalls, 0);
    EXPECT_LE(this->drawCalls, MaxLargeMapDrawCalls) << this->map->GetNumTiles() << " tiles";
}

}  // namespace hvlevelrender_test
