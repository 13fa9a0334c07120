//------------------------------------------------------------------------------
//  hvmapmanager_grid.cc
//
//  The map manager's grid overlay (one cell per tile: plain grid square,
//  range highlight or nothing, and the marks that remember the ranges
//  shown) and the map cursor.
//------------------------------------------------------------------------------
#include "game/managers/map/hvmapmanager.h"
#include "framework/attr/attributes.h"
#include "framework/graphics/level.h"
#include "framework/graphics/resource.h"
#include "framework/graphics/server.h"
#include "framework/managers/entitymanager.h"
#include "framework/managers/factorymanager.h"
#include "framework/message/entitymessages.h"
#include "game/entities/hvterrain.h"
#include "game/entities/hvunit.h"
#include "game/services/hvcommandservices.h"

namespace
{
// Null when no graphics server runs or it has no level, so callers test the result before they
// attach or remove an entity.
Graphics::Level*
CurrentLevel()
{
    return Graphics::Server::HasInstance() ? Graphics::Server::Instance()->GetLevel() : 0;
}

/// the highlight resources of the colours 1 to 5
const char* const HighlightResources[] = { 0,
                                           "terrain/move_range",
                                           "terrain/attack_range",
                                           "terrain/unload_range",
                                           "terrain/selected_unit_blue",
                                           "terrain/selected_unit_red" };

// Any non-zero flag becomes true. The result has the same length and order as the input, so an
// index into the marks is still a tile index.
Util::Array<bool>
Marks(const Util::Array<unsigned char>& flags)
{
    Util::Array<bool> marks;
    for (IndexT i = 0; i < flags.Size(); i++)
    {
        marks.Append(0 != flags[i]);
    }
    return marks;
}

// An index past the end counts as unmarked, so a cleared set can be asked about any tile of the
// map. A negative index is not caught here and must be kept out by the caller.
bool
Marked(const Util::Array<bool>& marks, int index)
{
    return index < marks.Size() && marks[index];
}

// The length stays as it was: a set reset this way still answers false to IsEmpty, which
// HideGridOverlay tests before it saves.
void
SetAllFalse(Util::Array<bool>& marks)
{
    for (IndexT i = 0; i < marks.Size(); i++)
    {
        marks[i] = false;
    }
}
} // namespace

//------------------------------------------------------------------------------
/**
    The tints carry full alpha: drawn as ARGB 0x202020 the plain grid would
    be fully transparent.
*/
void
HvGridTile::SetColor(int c)
{
    z_assert_as(c < None, "color < None");
    // Must come before the new colour is stored, because Clear sets the colour to None. It also
    // takes the previous highlight out of the level, so a cell holds at most one.
    this->Clear();
    this->colour = c;
    if (Grid == c)
    {
        this->tint = 0xff202020;
    }
    else if (Tinted == c)
    {
        this->tint = 0xff0000ff;
    }
    else
    {
        Ptr<Graphics::HvGfxEntity> e = Graphics::HvGfxEntity::Create();
        // The colour is used directly as the index into the table, whose entry 0 is null; Grid and
        // Tinted are handled above and do not get here.
        e->SetResourceName(HighlightResources[c]);
        matrix44 m;
        // The highlight stands where CreateGridTiles put the cell, so the position has to be
        // filled in before the first SetColor.
        m.set_translation(this->position);
        e->SetTransform(m);
        // a world without graphics (headless) keeps the highlight out of any level
        if (Graphics::Level* level = CurrentLevel())
        {
            level->AttachEntity(e.get());
            if (e->GetResource() && e->GetResource()->GetNode())
            {
                e->SetCustomTextures();
            }
        }
        // The cell keeps the reference, with or without a level, so that Clear can find the entity
        // again and remove it.
        this->highlight = e;
    }
}

// Takes the highlight out of the level before the reference is dropped; without a level there is
// just the reference to drop. The tint keeps its last value, and colour None tells that the cell
// shows nothing.
void
HvGridTile::Clear()
{
    if (this->highlight.isvalid())
    {
        if (Graphics::Level* level = CurrentLevel())
        {
            level->RemoveEntity(this->highlight.get());
        }
        this->highlight = 0;
    }
    this->colour = None;
}

namespace Managers
{
//------------------------------------------------------------------------------
void
HvMapManager::CreateGridTiles()
{
    // Cells are appended in tile order, one for every tile, so the same index serves gridTiles,
    // the map tiles and the range marks. The terrain entities have to exist by now, since their
    // transforms give the positions.
    this->gridTiles.Clear();
    const int n = this->GetNumTiles();
    for (int i = 0; i < n; i++)
    {
        HvGridTile cell;
        const HvMapTile* tile = this->GetTile(i);
        if (tile->terrain.isvalid())
        {
            cell.position = tile->terrain->Game::Entity::GetMatrix44(Attr::Transform).pos_component();
        }
        else
        {
            // A tile without terrain, such as a map-border tile, still gets a cell so that the
            // indices stay in step; it is put at y = -100, far below the ground.
            cell.position = this->TileIndexToPosition(i);
            cell.position.y = -100.0f;
        }
        this->gridTiles.Append(cell);
    }
}

// Brings every cell back to the plain grid, or to nothing when the grid is off, and forgets the
// ranges and the selection. The marks are set to false but keep their length.
void
HvMapManager::ResetGrid()
{
    for (IndexT i = 0; i < this->gridTiles.Size(); i++)
    {
        this->gridTiles[i].Clear();
        if (this->gridVisible)
        {
            this->gridTiles[i].SetColor(HvGridTile::Grid);
        }
    }
    SetAllFalse(this->MoveRangeMarks());
    SetAllFalse(this->targetMarks);
    SetAllFalse(this->rangeMarks);
    this->selectedUnitTile = -1;
    this->selectedUnit = 0;
}

/// colour 4 for player 1's selected unit, 5 for any other's
static int
SelectedColour(Game::HvUnit* unit)
{
    return (unit && 1 == unit->GetInt(HvMapUnit::Owner)) ? HvGridTile::SelectedBlue : HvGridTile::SelectedRed;
}

// Remembers the unit's reachable tiles and paints them. The old marks go first, so a null or
// destroyed unit leaves an empty set and the selection as it was. Cells painted for an earlier
// range are not cleared here; ResetGrid does that.
bool
HvMapManager::ShowMoveRange(Game::HvUnit* unit)
{
    Util::Array<bool>& moveMarks = this->MoveRangeMarks();
    moveMarks.Clear();
    if (!unit || unit->GetInt(HvMapUnit::UnitStructurePoints) <= 0)
    {
        return false;
    }
    moveMarks = Marks(this->rangeGrid.Compute(HvRangeGrid::MoveRange, unit, false));
    this->selectedUnit = unit;
    const vector3 p = unit->GetPosition();
    this->selectedUnitTile = this->PositionToTileIndex(p.x, p.y, p.z);
    // Bounded by both sizes, as the computed range and the grid are separate arrays.
    for (IndexT i = 0; i < moveMarks.Size() && i < this->gridTiles.Size(); i++)
    {
        if (moveMarks[i])
        {
            // With player 1's unit on tile 12 and tiles 11 to 13 marked, 12 gets colour 4 and the
            // other two get MoveRange. The unit's own tile is painted just when the range includes
            // it.
            this->gridTiles[i].SetColor(i == this->selectedUnitTile ? SelectedColour(unit) : HvGridTile::MoveRange);
        }
    }
    return true;
}

// Returns whether at least one tile was painted. A null unit leaves the earlier target marks
// alone, while a transporter empties them and has no targets.
bool
HvMapManager::ShowAttackTargets(Game::HvUnit* unit, bool option)
{
    if (!unit)
    {
        return false;
    }
    this->targetMarks.Clear();
    if (Game::HvUnit::IsTransporterLetter(unit->GetString(HvMapUnit::UnitId)))
    {
        return false;
    }
    this->targetMarks = Marks(this->rangeGrid.Compute(HvRangeGrid::AttackTargets, unit, option));
    bool any = false;
    for (IndexT i = 0; i < this->targetMarks.Size() && i < this->gridTiles.Size(); i++)
    {
        if (this->targetMarks[i])
        {
            this->gridTiles[i].SetColor(HvGridTile::AttackRange);
            any = true;
        }
    }
    return any;
}

// Drops the move marks as well as the old range marks, even for a null unit; the target marks
// stay. It paints with the same colour as ShowAttackTargets, so IsAttackMarked cannot tell the two
// apart.
bool
HvMapManager::ShowAttackRange(Game::HvUnit* unit)
{
    this->rangeMarks.Clear();
    this->MoveRangeMarks().Clear();
    if (!unit)
    {
        return false;
    }
    this->rangeMarks = Marks(this->rangeGrid.Compute(HvRangeGrid::WeaponRange, unit, false));
    bool any = false;
    for (IndexT i = 0; i < this->rangeMarks.Size() && i < this->gridTiles.Size(); i++)
    {
        if (this->rangeMarks[i])
        {
            this->gridTiles[i].SetColor(HvGridTile::AttackRange);
            any = true;
        }
    }
    return any;
}

// Clears the cell and, with apply set, paints it; without apply it is left empty, not as plain
// grid. No mark is recorded, so a hide and restore of the overlay does not bring this colour back.
// False means that the index is off the grid.
bool
HvMapManager::MarkTile(int index, int colour, bool apply)
{
    if (index < 0 || index >= this->gridTiles.Size())
    {
        return false;
    }
    this->gridTiles[index].Clear();
    if (apply)
    {
        this->gridTiles[index].SetColor(colour);
    }
    return true;
}

// Clears cells whatever their colour, up to the length of the target marks, so nothing happens
// when that set is empty. The marks themselves stay. An index of -1 spares no cell.
void
HvMapManager::ClearAttackMarksExcept(int index)
{
    for (IndexT i = 0; i < this->gridTiles.Size() && i < this->targetMarks.Size(); i++)
    {
        if (i != index)
        {
            this->gridTiles[i].Clear();
        }
    }
}

// Adds one tile to the move range and records it, so it survives HideGridOverlay.
void
HvMapManager::MarkMoveTile(int index)
{
    Util::Array<bool>& moveMarks = this->MoveRangeMarks();
    if (index < 0 || index >= this->gridTiles.Size())
    {
        return;
    }
    // The set may be empty or short. With 400 cells, no marks and index 25, 400 false entries are
    // appended before entry 25 is set.
    while (moveMarks.Size() < this->gridTiles.Size())
    {
        moveMarks.Append(false);
    }
    moveMarks[index] = true;
    this->gridTiles[index].SetColor(HvGridTile::MoveRange);
}

void
HvMapManager::MarkUnloadTile(int column, int row)
{
    // Column and row are tested separately because the combined index would wrap: on a map 20
    // wide, column 20 of row 3 gives 80, which is column 0 of row 4.
    if (column < 0 || column >= this->GetMapWidth() || row < 0 || row >= this->GetMapHeight())
    {
        return;
    }
    this->MarkTile(row * this->GetMapWidth() + column, HvGridTile::UnloadRange, true);
}

// The reverse of MarkMoveTile: the mark is dropped and the cell goes back to plain grid if the
// grid is shown.
void
HvMapManager::ClearMoveMark(int index)
{
    if (index < 0 || index >= this->gridTiles.Size())
    {
        return;
    }
    this->gridTiles[index].Clear();
    Util::Array<bool>& moveMarks = this->MoveRangeMarks();
    if (index < moveMarks.Size())
    {
        moveMarks[index] = false;
    }
    if (this->gridVisible)
    {
        this->gridTiles[index].SetColor(HvGridTile::Grid);
    }
}

// Goes by the colour on the cell, not by the mark sets, so a cell painted through MarkTile counts
// too, and one cleared by ResetGrid does not.
bool
HvMapManager::IsAttackMarked(int index) const
{
    if (index < 0 || index >= this->gridTiles.Size())
    {
        return false;
    }
    const int c = this->gridTiles[index].colour;
    return HvGridTile::AttackRange == c || HvGridTile::Tinted == c;
}

//------------------------------------------------------------------------------
/**
    A second hide before the restore keeps the copies of the first: the
    sets it would copy were emptied by the first, and the restore is to
    bring the ranges and the selection back.
*/
void
HvMapManager::HideGridOverlay(bool hide)
{
    // Set before the early returns, so the flag follows each call even when there is nothing to
    // save. ResetGrid below reads it and leaves the cells empty instead of painting the grid.
    this->gridVisible = !hide;
    Util::Array<bool>& moveMarks = this->MoveRangeMarks();
    if (hide)
    {
        if (this->gridOverlayHidden)
        {
            return;
        }
        // With nothing to save gridOverlayHidden stays false, so the matching show call returns
        // early as well.
        if (moveMarks.IsEmpty() && this->targetMarks.IsEmpty() && this->rangeMarks.IsEmpty())
        {
            return;
        }
        // The copies have to be taken before ResetGrid, which sets the marks to false and drops
        // the selected unit and its tile.
        this->moveMarksSaved = moveMarks;
        this->targetMarksSaved = this->targetMarks;
        this->rangeMarksSaved = this->rangeMarks;
        this->selectedUnitTileSaved = this->selectedUnitTile;
        this->selectedUnitSaved = this->selectedUnit;
        this->ResetGrid();
        this->gridOverlayHidden = true;
        return;
    }
    if (!this->gridOverlayHidden)
    {
        return;
    }
    moveMarks = this->moveMarksSaved;
    this->targetMarks = this->targetMarksSaved;
    this->rangeMarks = this->rangeMarksSaved;
    this->selectedUnitTile = this->selectedUnitTileSaved;
    this->selectedUnit = this->selectedUnitSaved;
    this->gridOverlayHidden = false;
    const int n = this->GetMapWidth() * this->GetMapHeight();
    for (int i = 0; i < n && i < this->gridTiles.Size(); i++)
    {
        // SetColor replaces what the cell had, so the order below is a ranking: a range or target
        // mark covers a move mark, and a move mark covers the plain grid.
        HvGridTile& cell = this->gridTiles[i];
        if (this->gridVisible)
        {
            cell.SetColor(HvGridTile::Grid);
        }
        if (Marked(moveMarks, i))
        {
            cell.SetColor(i == this->selectedUnitTile ? SelectedColour(this->selectedUnit) : HvGridTile::MoveRange);
        }
        if (Marked(this->targetMarks, i))
        {
            cell.SetColor(HvGridTile::AttackRange);
        }
        if (Marked(this->rangeMarks, i))
        {
            cell.SetColor(HvGridTile::AttackRange);
        }
    }
}

// Flips the flag and shows or hides the border pieces collected by CreateBorderPiece. The cells
// are not repainted here; ResetGrid and ClearMoveMark use the new flag when they next run.
void
HvMapManager::ToggleGrid()
{
    this->gridVisible = !this->gridVisible;
    Ptr<Message::GfxSetVisible> msg = Message::GfxSetVisible::Create();
    msg->SetVisible(this->gridVisible);
    for (IndexT i = 0; i < this->gridEntities.Size(); i++)
    {
        this->gridEntities[i]->SendSync(msg);
    }
}

//------------------------------------------------------------------------------
void
HvMapManager::CreateCursor()
{
    if (!FactoryManager::HasInstance() || !EntityManager::HasInstance())
    {
        // a map without a world (nothing was built)
        return;
    }
    this->cursorEntity = FactoryManager::Instance()->CreateEntityByTemplate("Cursor", "Cursor", Game::Entity::LivePool);
    matrix44 m;
    // cursorTile is to be set before this call; BuildLevel sets it to the first tile that gets
    // terrain.
    m.set_translation(this->TileIndexToPosition(this->cursorTile));
    this->cursorEntity->SetMatrix44(Attr::Transform, m);
    EntityManager::Instance()->AttachEntity(this->cursorEntity);
}

void
HvMapManager::UpdateCursor(float x, float y, float z)
{
    // A position of exactly (0, 0, 0) is taken as no position, except while the cursor is pending,
    // when the first update goes through even at the origin.
    if (!this->cursorPending && 0.0f == x && 0.0f == y && 0.0f == z)
    {
        return;
    }
    this->cursorPending = false;
    if (0 == this->GetNumTiles() || !this->cursorEntity.isvalid())
    {
        return;
    }
    const int i = this->PositionToTileIndex(x, y, z);
    // -1 is a position off the map. Staying on the same tile ends here too, so the transform and
    // the tile information are sent once per change of tile.
    if (i == this->cursorTile || -1 == i)
    {
        return;
    }
    HvMapTile* tile = this->GetTile(i);
    // Over a tile without terrain the cursor stays where it was, and cursorTile with it.
    if (tile && tile->terrain.isvalid())
    {
        const matrix44 m = tile->terrain->Game::Entity::GetMatrix44(Attr::Transform);
        // The transform goes out as a message and is then written to the attribute as well, so
        // that later readers of the attribute get the same place as the receivers of the message.
        Ptr<Message::UpdateTransform> msg = Message::UpdateTransform::Create();
        msg->SetMatrix(m);
        this->cursorEntity->SendSync(msg);
        this->cursorEntity->SetMatrix44(Attr::Transform, m);
        this->cursorTile = i;
        if (HvCommandServices::HasInstance())
        {
            HvCommandServices::Instance()->ShowTileInfo(i);
        }
    }
}
} // namespace Managers
