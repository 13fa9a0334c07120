//------------------------------------------------------------------------------
//  The map tile graphics property: its tile in the map render manager, the
//  owner colour, blinking on the game clock and visibility.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include "framework/attr/attributes.h"
#include "framework/attr/attributetable.h"
#include "framework/game/entity.h"
#include "framework/game/time/timesource.h"
#include "framework/message/dispatcher.h"
#include "framework/message/entitymessages.h"
#include "game/graphics/hvgfxtile.h"
#include "game/managers/render/hvmaprendermanager.h"
#include "game/messages/hvmessages.h"
#include "game/properties/hvmaptilegraphicsproperty.h"
#include "support/devicefixture.h"

// kept to this file: the test files are compiled in batches
namespace hvmaptilegraphics_test
{

using Properties::HvMapTileGraphicsProperty;

namespace
{
class HvMapTileGraphics : public TestSupport::DeviceFixture
{
protected:
    void SetUp() override
    {
        TestSupport::DeviceFixture::SetUp();
        if (this->IsSkipped())
        {
            return;
        }
        this->clock = Game::GameTimeSource::Create();
        this->manager = Managers::HvMapRenderManager::Create();
        this->manager->OnActivate();
        this->SetUpEntity();
    }
    /// a terrain entity at (16, 0, -8) with the property, activated
    void SetUpEntity()
    {
        Ptr<Attr::AttributeTable> t = Attr::AttributeTable::Create();
        t->BeginAddColumns();
        t->AddColumn(Attr::Graphics);
        t->AddColumn(Attr::Transform);
        t->EndAddColumns();
        const int row = t->AddRow();
        t->SetString(Attr::Graphics, row, "terrain/t_grass");
        matrix44 m;
        m.translate(vector3(16.0f, 0.0f, -8.0f));
        t->SetMatrix44(Attr::Transform, row, m);
        this->entity = Game::Entity::Create();
        this->entity->SetCategory("Terrain");
        this->entity->SetDispatcher(Message::Dispatcher::Create());
        this->entity->SetAttrTable(t);
        this->entity->SetAttrTableRowIndex(row);
        this->property = HvMapTileGraphicsProperty::Create();
        this->entity->AttachProperty(this->property);
        this->entity->OnActivate();
    }
    void TearDown() override
    {
        if (this->entity.isvalid())
        {
            if (this->entity->IsActive())
            {
                this->entity->OnDeactivate();
            }
            this->entity = 0;
            this->property = 0;
            this->manager->OnDeactivate();
            this->manager = 0;
            this->clock = 0;
        }
        TestSupport::DeviceFixture::TearDown();
    }
    void Send(Message::Msg* m) { this->entity->SendSync(m); }
    void OwnerColour(uint32_t c)
    {
        Ptr<Message::UpdateOwnerColor> m = Message::UpdateOwnerColor::Create();
        m->SetColour(c);
        this->Send(m);
    }
    void Blink(bool on, uint32_t c)
    {
        Ptr<Message::BuildingSetBlinking> m = Message::BuildingSetBlinking::Create();
        m->blink = on;
        m->colour = c;
        this->Send(m);
    }
    /// advances the game clock, renders the entity; the tile's colour
    uint32_t Frame(double seconds)
    {
        this->clock->UpdateTime(seconds);
        this->property->OnRender();
        return this->property->GetTile()->colour;
    }

    Ptr<Game::GameTimeSource> clock;
    Ptr<Managers::HvMapRenderManager> manager;
    Ptr<Game::Entity> entity;
    Ptr<HvMapTileGraphicsProperty> property;
};
} // namespace

TEST_F(HvMapTileGraphics, TileAtTheEntityTakesTheOwnerColourAtTheNextFrame)
{
    HvGfxTile* tile = this->property->GetTile();
    ASSERT_NE(nullptr, tile);
    EXPECT_EQ(1, this->manager->GetNumTiles());
    EXPECT_EQ(vector3(16.0f, 0.0f, -8.0f), tile->GetPosition());
    EXPECT_EQ(0xff000000u, tile->colour);
    EXPECT_TRUE(tile->visible);
    // the owner colour of player 1: the message alone does not touch the tile
    this->OwnerColour(0xffff0000);
    EXPECT_EQ(0xff000000u, tile->colour);
    EXPECT_EQ(0xffff0000u, this->Frame(0.016));

    // hidden without touching colour or blinking
    Ptr<Message::GfxSetVisible> hide = Message::GfxSetVisible::Create();
    hide->SetVisible(false);
    this->Send(hide);
    EXPECT_FALSE(tile->visible);
    EXPECT_EQ(0xffff0000u, this->Frame(0.016));
}

TEST_F(HvMapTileGraphics, BlinkingAlternatesEveryHalfSecondOfGameTimeAndStandsStillWhilePaused)
{
    this->OwnerColour(0xffff0000);
    this->Frame(1.0);
    this->Blink(true, 0xff0000ff);
    // the first frame more than 0.5 s after the last toggle (game time 0) turns it
    EXPECT_EQ(0xff0000ffu, this->Frame(0.016));
    EXPECT_EQ(0xff0000ffu, this->Frame(0.25));
    EXPECT_EQ(0xff0000ffu, this->Frame(0.25)); // exactly 0.5 s: not yet
    EXPECT_EQ(0xffff0000u, this->Frame(0.01));
    // the game is paused: however much frame time passes, nothing changes
    this->clock->Pause();
    for (int i = 0; i < 10; i++)
    {
        EXPECT_EQ(0xffff0000u, this->Frame(0.3));
    }
    this->clock->Continue();
    EXPECT_EQ(0xffff0000u, this->Frame(0.3));
    EXPECT_EQ(0xff0000ffu, this->Frame(0.3));
    // switched off: the owner colour at once, whatever the phase
    this->Blink(false, 0xffffffff);
    EXPECT_EQ(0xffff0000u, this->Frame(0.016));
    EXPECT_FALSE(this->property->IsBlinking());
    // switching off still replaced the blink colour
    EXPECT_EQ(0xffffffffu, this->property->GetBlinkColour());
}

TEST_F(HvMapTileGraphics, DeactivationDiscardsTheTileUnlessTheRenderManagerDidFirst)
{
    Ptr<HvGfxTile> tile = this->property->GetTile();
    EXPECT_TRUE(tile->IsValid());
    this->entity->OnDeactivate();
    EXPECT_FALSE(tile->IsValid());
    EXPECT_EQ(nullptr, this->property->GetTile());

    // a second tile entity whose render manager is deactivated first
    Ptr<Game::Entity> keep = this->entity;
    this->SetUpEntity();
    tile = this->property->GetTile();
    this->manager->OnDeactivate();
    EXPECT_FALSE(tile->IsValid());
    this->entity->OnDeactivate();
    EXPECT_EQ(nullptr, this->property->GetTile());
    this->manager->OnActivate();
}

}  // namespace hvmaptilegraphics_test
