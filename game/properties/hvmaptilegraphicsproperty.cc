//------------------------------------------------------------------------------
//  hvmaptilegraphicsproperty.cc
//------------------------------------------------------------------------------
#include "game/properties/hvmaptilegraphicsproperty.h"
#include "framework/attr/attributes.h"
#include "framework/game/entity.h"
#include "framework/game/time/timesource.h"
#include "framework/managers/categorymanager.h"
#include "framework/message/entitymessages.h"
#include "game/graphics/hvgfxtile.h"
#include "game/managers/render/hvmaprendermanager.h"
#include "game/messages/hvmessages.h"

namespace Properties
{
// Incoming messages mostly just store state, and OnRender turns that state into a colour on the
// tile once per render callback. The tile exists between OnActivate and OnDeactivate, and may be
// missing even then, so each use checks it first. Visibility is the exception: it goes straight to
// the tile and is not kept here.
FoundationImplementClass(Properties::HvMapTileGraphicsProperty, Game::Property);

// Both colours start as opaque black, and the phase starts on the owner colour, so a tile is black
// until an owner colour arrives.
HvMapTileGraphicsProperty::HvMapTileGraphicsProperty() :
    blinking(false),
    blinkPhase(true),
    lastBlinkToggle(0.0),
    ownerColour(0xff000000),
    blinkColour(0xff000000)
{
}

HvMapTileGraphicsProperty::~HvMapTileGraphicsProperty()
{
}

HvGfxTile*
HvMapTileGraphicsProperty::GetTile() const
{
    return this->tile.get_unsafe();
}

void
HvMapTileGraphicsProperty::SetupAcceptedMessages()
{
    this->RegisterMessage(Message::UpdateOwnerColor::Id);
    this->RegisterMessage(Message::GfxSetVisible::Id);
    this->RegisterMessage(Message::BuildingSetBlinking::Id);
    Game::Property::SetupAcceptedMessages();
}

void
HvMapTileGraphicsProperty::HandleMessage(Message::Msg* msg)
{
    if (msg->CheckId(Message::UpdateOwnerColor::Id))
    {
        // Only stored; the tile takes the new colour at the next OnRender.
        this->ownerColour = static_cast<Message::UpdateOwnerColor*>(msg)->GetColour();
    }
    else if (msg->CheckId(Message::GfxSetVisible::Id))
    {
        // With no tile the request is dropped, and a tile created later does not learn of it.
        if (this->tile.isvalid())
        {
            this->tile->visible = static_cast<Message::GfxSetVisible*>(msg)->GetVisible();
        }
    }
    else if (msg->CheckId(Message::BuildingSetBlinking::Id))
    {
        Message::BuildingSetBlinking* m = static_cast<Message::BuildingSetBlinking*>(msg);
        this->blinking = m->blink;
        this->blinkColour = m->colour;
    }
    else
    {
        Game::Property::HandleMessage(msg);
    }
}

void
HvMapTileGraphicsProperty::SetupCategoryAttrs()
{
    Game::Property::SetupCategoryAttrs();
    Managers::CategoryManager::Instance()->AddCategoryAttr(Attr::Graphics);
}

void
HvMapTileGraphicsProperty::SetupCallbacks()
{
    this->GetEntity()->RegisterPropertyCallback(this, Game::Entity::Render);
}

void
HvMapTileGraphicsProperty::OnActivate()
{
    Game::Property::OnActivate();
    if (!Managers::HvMapRenderManager::HasInstance())
    {
        // a world without map graphics (headless)
        return;
    }
    Game::Entity* e = this->GetEntity();
    // The position is read once, here; nothing in this class moves the tile if the entity's
    // transform changes later.
    const vector3 position = e->GetMatrix44(Attr::Transform).pos_component();
    this->tile = Managers::HvMapRenderManager::Instance()->CreateTile(e->GetString(Attr::Graphics), position);
}

void
HvMapTileGraphicsProperty::OnDeactivate()
{
    // The first test asks whether a tile is held, the second whether it is still registered, so a
    // tile is not discarded twice.
    if (this->tile.isvalid() && this->tile->IsValid())
    {
        this->tile->Discard();
    }
    this->tile = 0;
    Game::Property::OnDeactivate();
}

void
HvMapTileGraphicsProperty::OnRender()
{
    if (this->blinking)
    {
        const double t = Game::GameTimeSource::Instance()->GetTime();
        // The last toggle starts at 0.0, so blinking that begins at game time 10.0 flips at the
        // first render and shows the blink colour at once. The next flip comes at the first render
        // after 10.5.
        if (t - this->lastBlinkToggle > BlinkPeriod)
        {
            this->lastBlinkToggle = t;
            this->blinkPhase = !this->blinkPhase;
        }
    }
    else
    {
        // Resetting the phase brings the owner colour back as soon as blinking stops, even in the
        // middle of a blink period.
        this->blinkPhase = true;
    }
    if (this->tile.isvalid())
    {
        this->tile->colour = this->blinkPhase ? this->ownerColour : this->blinkColour;
    }
}
} // namespace Properties
