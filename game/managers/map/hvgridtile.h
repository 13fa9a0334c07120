#pragma once
//------------------------------------------------------------------------------
/**
    @class HvGridTile

    One cell of the map's grid overlay: hidden (None), a plain grid square
    drawn as a tinted instance of the grid entity, or a highlight of its
    own (move, attack or unload range, the selected unit's tile). The map
    manager keeps one per tile, in tile order.
*/
#include <cstdint>
#include "engine/mathlib/vector3.h"
#include "game/graphics/hvgfxentity.h"

class HvGridTile
{
public:
    enum Colour
    {
        Grid = 0,
        MoveRange = 1,
        AttackRange = 2,
        UnloadRange = 3,
        SelectedBlue = 4,
        SelectedRed = 5,
        Tinted = 6,
        None = 7,
    };

    /// colour below None: removes a highlight, then tints or highlights
    void SetColor(int colour);
    /// removes the highlight from the graphics level; colour None
    void Clear();

    int colour = None;
    vector3 position;
    /// ARGB, used while drawn as a grid instance
    uint32_t tint = 0xff000000;
    Ptr<Graphics::HvGfxEntity> highlight;
};
