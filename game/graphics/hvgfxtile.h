#pragma once
//------------------------------------------------------------------------------
/**
    @class HvGfxTile

    One map tile's share of its instanced tile entity: position and colour
    (0xAABBGGRR: red is the lowest byte), added as one instance each frame
    while visible. Valid while it has its entity.
*/
#include <cstdint>
#include "engine/mathlib/vector3.h"
#include "framework/foundation/refcounted.h"

namespace Graphics
{
class Entity;
}

class HvGfxTile : public Foundation::RefCounted
{
    FoundationDeclareClass(HvGfxTile);
public:
    HvGfxTile();

    bool IsValid() const;
    void Setup(Graphics::Entity* entity, const vector3& position);
    void Discard();
    /// adds the tile's instance to its entity when visible
    void Render();

    Graphics::Entity* GetGfxEntity() const;
    const vector3& GetPosition() const { return this->position; }
    uint32_t colour;
    bool visible;

protected:
    ~HvGfxTile() override;

private:
    Ptr<Graphics::Entity> gfxEntity;
    vector3 position;
};

FoundationRegisterClass(HvGfxTile);
