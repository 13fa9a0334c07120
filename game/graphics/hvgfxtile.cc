//------------------------------------------------------------------------------
//  hvgfxtile.cc
//------------------------------------------------------------------------------
#include "game/graphics/hvgfxtile.h"
#include "framework/graphics/entity.h"

FoundationImplementClass(HvGfxTile, Foundation::RefCounted);

HvGfxTile::HvGfxTile() :
    colour(0xff000000),
    visible(true)
{
}

HvGfxTile::~HvGfxTile()
{
    // Discard asserts a valid tile, so one that was not set up, or was already discarded, must
    // skip it.
    if (this->IsValid())
    {
        this->Discard();
    }
}

bool
HvGfxTile::IsValid() const
{
    return this->gfxEntity.isvalid();
}

Graphics::Entity*
HvGfxTile::GetGfxEntity() const
{
    return this->gfxEntity.get_unsafe();
}

void
HvGfxTile::Setup(Graphics::Entity* entity, const vector3& pos)
{
    // A tile in use must go through Discard before it can be set up again.
    z_assert_as(!this->IsValid(), "!this->IsValid()");
    this->gfxEntity = entity;
    this->position = pos;
    // Opaque black and visible again, so a reused tile does not carry over its former look.
    this->colour = 0xff000000;
    this->visible = true;
}

void
HvGfxTile::Discard()
{
    z_assert_as(this->IsValid(), "this->IsValid()");
    this->gfxEntity = 0;
}

void
HvGfxTile::Render()
{
    // Checked before visibility, so even a hidden tile needs its entity here.
    z_assert_as(this->IsValid(), "this->IsValid()");
    if (this->visible)
    {
        this->gfxEntity->AddInstance(this->position, this->colour);
    }
}
