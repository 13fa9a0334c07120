//------------------------------------------------------------------------------
//  hvmapmanager_level.cc
//
//  The map manager's level building: terrain, map borders, buildings and
//  units of the tile table made from the static database's templates.
//------------------------------------------------------------------------------
#include "game/managers/map/hvmapmanager.h"
#include <set>
#include <string>
#include "foundation/util/random.h"
#include "framework/attr/attributes.h"
#include "framework/db2/dbserver.h"
#include "framework/db2/reader.h"
#include "framework/db2/valuetable.h"
#include "framework/graphics/level.h"
#include "framework/graphics/resource.h"
#include "framework/graphics/server.h"
#include "framework/managers/categorymanager.h"
#include "framework/managers/entitymanager.h"
#include "framework/managers/factorymanager.h"
#include "framework/managers/worldservices.h"
#include "framework/message/entitymessages.h"
#include "framework/physics/level.h"
#include "framework/physics/materialtable.h"
#include "framework/physics/server.h"
#include "framework/physics/shape.h"
// the blueprints of buildings, units, border pieces and the cursor name it
#include "framework/properties/graphicsproperty.h"
#include "game/attr/hvattributes.h"
#include "game/entities/hvbuilding.h"
#include "game/entities/hvterrain.h"
#include "game/entities/hvunit.h"
#include "game/graphics/hvgfxentity.h"
#include "game/messages/hvmessages.h"
#include "game/properties/camera/hvvideocameraproperty.h"
#include "game/properties/healthbargraphicsproperty.h"
#include "game/properties/hventity/hvgraphicsproperty.h"
#include "game/properties/hvmaptilegraphicsproperty.h"
#include "game/properties/hvoverheadproperty.h"
#include "game/services/hvcommandservices.h"
#include "game/services/hvmatchservices.h"
#include "game/services/hvshellservices.h"

namespace Managers
{
namespace
{
// GetTemplateId picks the key column and the fallback template by comparing with these names, so
// another table needs a branch there.
const char* const TerrainTable = "_Template_Terrain";
const char* const BuildingTable = "_Template_Buildings";
const char* const UnitTable = "_Template_Units";
/// the terrain template of a tile outside the playable area
const char* const MapBorderId = "MapBorder";
/// the terrain key of a map-border tile, for the open sides
const char* const MapBorderKey = "Y";
/// the colour a tile instance multiplies a neutral (terrain) tile with
const uint32_t NeutralColour = 0xffffffff;

// Null without a graphics server or level; level building then still makes its graphics entities
// but attaches them to nothing.
Graphics::Level*
CurrentLevel()
{
    return Graphics::Server::HasInstance() ? Graphics::Server::Instance()->GetLevel() : 0;
}

/// the managers and the static database that level building makes entities with
bool
HasWorld()
{
    return CategoryManager::HasInstance() && FactoryManager::HasInstance() && EntityManager::HasInstance() &&
           Db2::DbServer::HasInstance() && Db2::DbServer::Instance()->IsStaticDatabaseOpen();
}

// Decides whose unit rows count: in a campaign a letter is matched with the owner's own rows,
// otherwise with those of owner 1. Without match services it is no campaign.
bool
InCampaign()
{
    return HvMatchServices::HasInstance() && HvMatchServices::Campaign == HvMatchServices::Instance()->GetGameMode();
}

/// a position as an identity transform
matrix44
At(const vector3& position)
{
    matrix44 m;
    m.set_translation(position);
    return m;
}

// The length is tested first, as the comparison starts n characters before the end and would
// otherwise begin ahead of the text.
bool
EndsWith(const zString& s, const char* tail)
{
    const int n = (int)strlen(tail);
    return s.Length() >= n && 0 == strcmp(s.Get() + s.Length() - n, tail);
}

bool
Contains(const zString& s, const char* word)
{
    return -1 != s.FindStringIndex(word, 0);
}

/// s with its last two characters replaced by the suffix
zString
ReplaceTail(const zString& s, const char* suffix)
{
    // "road_a" with "_b" gives "road_b". The text needs at least two characters; the callers make
    // sure of that by testing for the ending "_a" first.
    zString r = s.ExtractRange(0, s.Length() - 2);
    r.Append(suffix);
    return r;
}

/// a graphics entity of the level's furniture (decals, animations): in the
/// level when there is one, its customisable textures bound
Ptr<Graphics::HvGfxEntity>
NewLevelGraphics(const zString& resource, const matrix44& transform)
{
    // The entity is not recorded here. The caller appends it to levelGraphics, through which
    // RemoveLevelGraphics later takes it out of the level.
    Ptr<Graphics::HvGfxEntity> e = Graphics::HvGfxEntity::Create();
    e->SetResourceName(resource);
    e->SetTransform(transform);
    if (Graphics::Level* level = CurrentLevel())
    {
        level->AttachEntity(e.get());
        if (e->GetResource() && e->GetResource()->GetNode())
        {
            e->SetCustomTextures();
        }
    }
    return e;
}
} // namespace

//------------------------------------------------------------------------------
/**
    Player names from the free-play manager, start money from the map.
*/
void
HvMapManager::SetUpPlayers()
{
    HvMatchServices* match = HvMatchServices::HasInstance() ? HvMatchServices::Instance() : 0;
    // Players count from 1 and this array from 0, hence money[p - 1] below.
    const int money[2] = { this->GetMapInfo().startMoney1, this->GetMapInfo().startMoney2 };
    for (int p = 1; p <= 2; p++)
    {
        HvPlayerState& player = this->GetPlayer(p);
        // Without match services the players keep the names they have; number and money are set
        // either way.
        if (match)
        {
            player.SetName(match->GetPlayerName(p));
        }
        player.SetPlayerNumber(p);
        player.SetMoney(money[p - 1]);
    }
    if (HvCommandServices::HasInstance())
    {
        // Player 1 is the current player of a newly set up map.
        HvCommandServices::Instance()->SetCurrentPlayerState(&this->GetPlayer(1));
    }
}

//------------------------------------------------------------------------------
/**
    Looked up once per table and key: a map asks for the same few keys on
    every tile. The key reaches SQLite only as a bound parameter.
*/
zString
HvMapManager::GetTemplateId(const zString& table, const zString& key)
{
    // Each branch picks the column to search and a fallback template. The fallback stands when the
    // table cannot be opened or when the key does not have exactly one row.
    const Attr::AttributeDefinition* column;
    zString result;
    if (table == TerrainTable)
    {
        column = &Attr::TerrainId;
        result = "Gravel";
    }
    else if (table == BuildingTable)
    {
        column = &Attr::BuildingId;
        result = "City";
    }
    else if (table == UnitTable)
    {
        column = &Attr::UnitId;
        result = "Soldier";
    }
    else
    {
        z_error("HvMapManager::GetTemplateId(): no template table '%s'", Core::QuotedText(table.Get()).Get());
    }
    // The newline keeps table and key apart: none of the three table names contains one, so two
    // different pairs cannot give the same cache key.
    zString cacheKey = table;
    cacheKey.Append("\n");
    cacheKey.Append(key);
    IndexT cached = this->templateIds.FindIndex(cacheKey);
    if (InvalidIndex != cached)
    {
        return this->templateIds.ValueAtIndex(cached);
    }
    Ptr<Db2::Reader> reader = Db2::Reader::Create();
    reader->SetDatabase(Db2::DbServer::Instance()->GetStaticDatabase());
    reader->SetTableName(table);
    reader->AddFilterAttr(Attr::Attribute(*column, key));
    reader->AddRequiredAttr(Attr::Id);
    if (!reader->Open())
    {
        z_printf("HvMapManager: template table %s: %s; key '%s' takes the template '%s'\n", table.Get(),
                 reader->GetError().Get(), Core::QuotedText(key.Get()).Get(), Core::QuotedText(result.Get()).Get());
    }
    else
    {
        // Two rows for a key are as ambiguous as none is empty: both cases log a line and keep the
        // fallback, rather than take whichever row comes first.
        const int rows = reader->GetNumRows();
        if (1 == rows)
        {
            reader->SetToRow(0);
            result = reader->GetString(Attr::Id);
        }
        else
        {
            z_printf("HvMapManager: %s has %s template of key '%s'; the template '%s' is used\n", table.Get(),
                     rows ? "more than one" : "no", Core::QuotedText(key.Get()).Get(), Core::QuotedText(result.Get()).Get());
        }
        reader->Close();
    }
    // A fallback is cached like a found template, so its log line appears once per key and not
    // once per tile. CheckLevel and BuildLevel also get the same answer for a key this way.
    this->templateIds.Add(cacheKey, result);
    return result;
}

//------------------------------------------------------------------------------
/**
    The "Graphics" of a template row, or an empty text (with a false
    result) when the category has no such template.
*/
bool
HvMapManager::FindTemplateGraphics(const zString& category, const zString& id, zString& graphics) const
{
    // Cleared first, so that no text from an earlier call is left behind on a false result. The
    // category manager has to exist; the level code makes sure of it with HasWorld.
    graphics.Clear();
    CategoryManager* cm = CategoryManager::Instance();
    // The category must have both its template table and its instance table; one without the other
    // counts as no template.
    if (!cm->HasCategory(category) || !cm->HasTemplateTable(category) || !cm->HasInstanceTable(category))
    {
        return false;
    }
    Db2::ValueTable* t = cm->GetTemplateTable(category);
    if (!t->HasColumn(Attr::Id))
    {
        return false;
    }
    const int row = t->FindRowIndexByAttr(Attr::Attribute(Attr::Id, id));
    if (InvalidIndex == row)
    {
        return false;
    }
    // A template without a Graphics column is still found, with an empty text. CheckLevel reports
    // that for terrain as a template that names no graphics.
    if (t->HasColumn(Attr::Graphics))
    {
        graphics = t->GetString(Attr::Graphics, row);
    }
    return true;
}

/**
    Everything BuildLevel will need, checked before any entity exists: a
    template for every key, a resource for every terrain, a unit type of
    every unit letter for the owner it is matched with. The first fault
    found, or an empty text.
*/
zString
HvMapManager::CheckLevel()
{
    return this->CheckLevel(this->GetMapTiles(), this->GetUnitDefinitions(), InCampaign());
}

// Works on the tiles and units handed in, so the map in use and one just read from a text go
// through the same checks. It makes no entity, but GetTemplateId fills its cache on the way.
zString
HvMapManager::CheckLevel(const Util::Array<HvMapTile*>& tiles, const Util::Array<Ptr<Game::HvUnit>>& units,
                         bool campaign)
{
    zString error;
    zString graphics;
    // The two pieces AddMapBorders makes. They are checked for every map, whether or not one of
    // its tiles turns out to need them.
    for (const char* piece : { "Border", "BorderCorner" })
    {
        if (!this->FindTemplateGraphics("MapBorder", piece, graphics))
        {
            error.Format("the world database has no map border template '%s'", Core::QuotedText(piece).Get());
            return error;
        }
    }
    // the cursor is made at the start, a loaded unit's sign in play
    for (const char* category : { "Cursor", "LoadedSign" })
    {
        if (!this->FindTemplateGraphics(category, category, graphics))
        {
            error.Format("the world database has no template '%s' of category '%s'", Core::QuotedText(category).Get(), Core::QuotedText(category).Get());
            return error;
        }
    }
    // each template is looked at once, however many tiles use it
    std::set<std::string> found;
    // Insert reports whether the key was new, so this is false at the first sight of a template
    // and true afterwards: 300 tiles of one terrain cost a single lookup. A missing template
    // cannot hide behind it, because the first lookup that fails returns at once.
    auto seen = [&found](const char* category, const zString& id) {
        return !found.insert(std::string(category) + '\n' + std::string(id.Get(), (size_t)id.Length())).second;
    };
    for (IndexT i = 0; i < tiles.Size(); i++)
    {
        const HvMapTile* tile = tiles[i];
        zString id = this->GetTemplateId(TerrainTable, tile->terrainName);
        // A map-border tile gets no terrain entity in BuildLevel, so its id needs no template
        // here.
        if (id != MapBorderId && !seen("Terrain", id))
        {
            if (!this->FindTemplateGraphics("Terrain", id, graphics))
            {
                error.Format("tile %d: the world database has no terrain template '%s'", (int)i, Core::QuotedText(id.Get()).Get());
                return error;
            }
            // ApplyRotation and ApplyVariation take entry 0 of this list, and the latter also
            // divides by its size, so an empty list has to be refused before the build.
            if (graphics.Tokenize(";").IsEmpty())
            {
                error.Format("tile %d: the terrain template '%s' names no graphics", (int)i, Core::QuotedText(id.Get()).Get());
                return error;
            }
        }
        // "-1" is the name of no building, and below of no unit; anything else is looked up as a
        // template key.
        if (tile->buildingName != "-1")
        {
            id = this->GetTemplateId(BuildingTable, tile->buildingName);
            if (!seen("Buildings", id) && !this->FindTemplateGraphics("Buildings", id, graphics))
            {
                error.Format("tile %d: the world database has no building template '%s'", (int)i, Core::QuotedText(id.Get()).Get());
                return error;
            }
        }
        if (tile->unitName != "-1")
        {
            id = this->GetTemplateId(UnitTable, tile->unitName);
            if (!seen("Units", id) && !this->FindTemplateGraphics("Units", id, graphics))
            {
                error.Format("tile %d: the world database has no unit template '%s'", (int)i, Core::QuotedText(id.Get()).Get());
                return error;
            }
        }
    }
    // the one rule the gate of a received match runs as well
    return FindUnitWithoutRow(tiles, units, campaign);
}

// Checks a map's text without making it the current map. The campaign flag comes from the caller
// instead of the running match, so a text can be checked for either mode.
zString
HvMapManager::CheckMatchMapText(const zString& text, bool campaign, const char* subject)
{
    // without a world the level build makes no entity and looks at no template
    const bool world = HasWorld();
    return CheckMatchMap(
        text,
        [this, campaign, world](const Util::Array<HvMapTile*>& tiles, const Util::Array<Ptr<Game::HvUnit>>& units) {
            return world ? this->CheckLevel(tiles, units, campaign) : FindUnitWithoutRow(tiles, units, campaign);
        },
        subject);
}

//------------------------------------------------------------------------------
bool
HvMapManager::BuildLevel(zString* why)
{
    // What the last build left goes first: the list of border pieces, the decals and the pickable
    // ground. The origin is set next, because the tile positions used for everything below are
    // counted from it.
    this->gridEntities.Clear();
    this->RemoveLevelGraphics();
    const int width = this->GetMapWidth();
    const int height = this->GetMapHeight();
    this->SetOrigin(OriginFor(width), OriginFor(height));
    if (!HasWorld())
    {
        // This counts as success: a map without a world is usable and just has no entities.
        z_printf("HvMapManager: no world to build the level in; the map stays without entities\n");
        return true;
    }
    // Runs before the first entity is made, so a refused map returns with none of its tiles half
    // built.
    const zString error = this->CheckLevel();
    if (error.IsValid())
    {
        zString refusal;
        // a match's map read from its text has no path
        const zString& path = this->GetMapInfo().path;
        if (path.IsValid())
        {
            refusal.Format("the map '%s' is refused: %s", Core::QuotedText(path.Get()).Get(), error.Get());
        }
        else
        {
            refusal.Format("the map is refused: %s", error.Get());
        }
        z_printf("HvMapManager: %s\n", refusal.Get());
        if (why)
        {
            *why = refusal;
        }
        return false;
    }
    // One message object serves all the tiles that have a building.
    Ptr<Message::GfxSetVisible> hide = Message::GfxSetVisible::Create();
    hide->SetVisible(false);
    const Util::Array<HvMapTile*>& tiles = this->GetMapTiles();
    for (IndexT i = 0; i < tiles.Size(); i++)
    {
        HvMapTile* tile = tiles[i];
        const matrix44 transform = At(this->TileIndexToPosition(i));
        zString id = this->GetTemplateId(TerrainTable, tile->terrainName);
        // Each tile must come in without terrain; building twice over the same tiles stops here.
        z_assert_as(!tile->terrain.isvalid(), "!this->mapTiles[i]->terrain.isvalid()");
        if (id != MapBorderId)
        {
            // Border pieces are made inside this call too, so a map-border tile has neither
            // terrain nor borders of its own.
            tile->terrain = this->CreateTerrainEntity(id, transform, tile->rotationCode, i);
            // The first tile with terrain becomes the cursor's starting place, unless a tile was
            // already chosen. CreateCursor reads it later.
            if (-1 == this->cursorTile)
            {
                this->cursorTile = i;
            }
        }
        if (tile->buildingName != "-1")
        {
            id = this->GetTemplateId(BuildingTable, tile->buildingName);
            tile->building = this->CreateBuildingEntity(id, transform, tile->buildingOwner, i);
            // a building on a map-border tile has no terrain to hide
            if (tile->terrain.isvalid())
            {
                // The building stands in place of the terrain's graphics. The terrain entity
                // stays, hidden, and still serves as the tile's terrain, for instance for the
                // cursor's transform.
                tile->terrain->SendSync(hide);
            }
        }
        if (tile->unitName != "-1")
        {
            id = this->GetTemplateId(UnitTable, tile->unitName);
            tile->unit = this->CreateUnitEntity(id, transform, tile->unitOwner, tile->unitName);
        }
    }
    this->AddPickGround(width, height);
    this->ClearTreesFromMap(width, height);
    return true;
}

//------------------------------------------------------------------------------
void
HvMapManager::ClearTreesFromMap(int width, int height)
{
    if (width <= 0 || height <= 0)
    {
        return;
    }
    // the border pieces reach half a tile beyond the outer tiles; a tree
    // crown needs a few metres more, so the forest starts one tile out
    const vector3 first = this->TileIndexToPosition(0);
    const float margin = this->tileSize;
    // Tile positions are centres, so half a tile leads to the map's edge and the margin adds one
    // more. With tile size T the area starts at first.x - 1.5 T.
    const float x0 = first.x - 0.5f * this->tileSize - margin;
    const float z0 = first.z - 0.5f * this->tileSize - margin;
    bbox3 area;
    area.vmin = vector3(x0, -5000.0f, z0);
    // The margin counts twice because x0 already lies one margin outside: a map 20 tiles wide
    // clears 22 tiles, one beyond each edge. The height of 5000 either way takes in trees on any
    // ordinary ground.
    area.vmax = vector3(x0 + (float)width * this->tileSize + 2.0f * margin, 5000.0f,
                        z0 + (float)height * this->tileSize + 2.0f * margin);
    Managers::WorldServices::Instance()->ClearTreesInside(area);
}

//------------------------------------------------------------------------------
void
HvMapManager::AddPickGround(int width, int height)
{
    // The old ground goes first, so there is one box at most. Without a physics level, or for an
    // empty map, none is made and the map has nothing to pick.
    this->RemovePickGround();
    Physics::Server* physics = Physics::Server::HasInstance() ? Physics::Server::Instance() : 0;
    Physics::Level* level = physics ? physics->GetLevel() : 0;
    if (!level || width <= 0 || height <= 0)
    {
        return;
    }
    // the tiles' centres run from the origin in steps of the tile size; the
    // box reaches half a tile beyond the outer ones and its top is at y = 0
    const float sizeX = (float)width * this->tileSize;
    const float sizeZ = (float)height * this->tileSize;
    const vector3 first = this->TileIndexToPosition(0);
    matrix44 m;
    // The middle of the box lies half the map from its edge: 20 tiles of size T give first.x - 0.5
    // T + 10 T = first.x + 9.5 T, midway between columns 0 and 19. The box is 1 high, so a centre
    // at y = -0.5 puts its top at 0.
    m.translate(vector3(first.x - 0.5f * this->tileSize + 0.5f * sizeX, -0.5f,
                        first.z - 0.5f * this->tileSize + 0.5f * sizeZ));
    Ptr<Physics::Shape> ground =
        physics->CreateBoxShape(m, Physics::MaterialTable::FindMaterialType("Wood"), vector3(sizeX, 1.0f, sizeZ), 0);
    ground->SetCategoryBits(Physics::Shape::Environment);
    ground->SetCollideBits(Physics::Shape::CategoryCollideMask(Physics::Shape::Environment));
    // A failed setup is not fatal: the shape is neither attached nor kept, pickGround stays null
    // and the level build goes on.
    if (!ground->Setup())
    {
        z_printf("HvMapManager: the pickable ground could not be made; clicks on the map find no tile\n");
        return;
    }
    level->AttachShape(ground);
    this->pickGround = ground;
    // Kept beside the shape so that RemovePickGround can tell whether the level in use is still
    // the one the shape was attached to.
    this->pickGroundLevel = level;
}

void
HvMapManager::RemovePickGround()
{
    if (!this->pickGround.isvalid())
    {
        return;
    }
    Physics::Server* physics = Physics::Server::HasInstance() ? Physics::Server::Instance() : 0;
    // a level that was left released its shapes itself
    if (physics && physics->GetLevel() == this->pickGroundLevel.get() && this->pickGround->IsAttached())
    {
        this->pickGroundLevel->RemoveShape(this->pickGround);
        this->pickGround->Cleanup();
    }
    this->pickGround = 0;
    this->pickGroundLevel = 0;
}

// Takes out the decals, animations and pickable ground of the last build, not the tile entities.
// Without a graphics level the references are dropped and nothing else needs doing. BuildLevel
// calls it first, so a rebuild does not pile up graphics.
void
HvMapManager::RemoveLevelGraphics()
{
    Graphics::Level* level = CurrentLevel();
    for (IndexT i = 0; i < this->levelGraphics.Size(); i++)
    {
        if (level)
        {
            level->RemoveEntity(this->levelGraphics[i].get());
        }
    }
    this->levelGraphics.Clear();
    this->RemovePickGround();
}

//------------------------------------------------------------------------------
Game::HvTerrain*
HvMapManager::CreateTerrainEntity(const zString& id, const matrix44& transform, const zString& rotationCode, int index)
{
    // Borders depend on the tile's neighbours and not on its own entity, so they can be made
    // before the terrain.
    this->AddMapBorders(transform, index);
    Ptr<Game::HvTerrain> terrain =
        (Game::HvTerrain*)FactoryManager::Instance()->CreateEntityByTemplate("Terrain", id, Game::Entity::LivePool);
    // The same entity seen through its base class, where values are reached by attribute; the
    // calls on terrain below use the integer keys of HvTerrain instead.
    Game::Entity* row = terrain;
    row->SetMatrix44(Attr::Transform, transform);
    const zString resources = row->GetString(Attr::Graphics);
    zString name;
    // The template may lack this column, so HasAttr is asked before the value is read. The same
    // goes for UseVariation below.
    if (row->HasAttr(Attr::UseRotations) && row->GetBool(Attr::UseRotations))
    {
        name = this->ApplyRotation(resources, rotationCode);
    }
    else
    {
        Util::Array<zString> entries = resources.Tokenize(";");
        // CheckLevel has refused templates with an empty list, so entry 0 exists here.
        z_assert_as(!entries.IsEmpty(), "!resources.IsEmpty()");
        name = entries[0];
    }
    if (row->HasAttr(Attr::UseVariation) && row->GetBool(Attr::UseVariation))
    {
        // Comes after the rotation and adds its suffix to the rotated name, so a turned tile can
        // have a variation as well.
        name = this->ApplyVariation(resources, name);
    }
    // The template's list is replaced by the one chosen name before the entity is attached, so it
    // enters the world with its final resource.
    row->SetString(Attr::Graphics, name);
    EntityManager::Instance()->AttachEntity(terrain);
    // the tile instance is multiplied by its owner colour: terrain has no owner
    Ptr<Message::UpdateOwnerColor> colour = Message::UpdateOwnerColor::Create();
    colour->SetColour(NeutralColour);
    terrain->SendSync(colour);

    // Written first so that a terrain without a definition in the map still carries its id; a
    // definition found below replaces it.
    terrain->SetString(Game::HvTerrain::Id, id);
    const int d = this->FindTerrainDefinition(id);
    if (-1 != d)
    {
        Game::HvTerrain* def = this->GetTerrainDefinitions()[d];
        terrain->SetString(Game::HvTerrain::Id, def->GetString(Game::HvTerrain::Id));
        terrain->SetString(Game::HvTerrain::TerrainName, def->GetString(Game::HvTerrain::TerrainName));
        terrain->SetString(Game::HvTerrain::TerrainId, def->GetString(Game::HvTerrain::TerrainId));
        terrain->SetInt(Game::HvTerrain::TileBaseType, def->GetInt(Game::HvTerrain::TileBaseType));
    }
    return terrain;
}

// Turns the first entry of the list by a letter code. B and D swap "horizontal" and "vertical" or
// replace the ending "_a"; C changes just the ending. "road_horizontal" with B gives
// "road_vertical", and "curve_a" with D gives "curve_d". Other codes, and names with none of these
// parts, come back as entry 0.
zString
HvMapManager::ApplyRotation(const zString& resources, const zString& code)
{
    Util::Array<zString> entries = resources.Tokenize(";");
    z_assert_as(!entries.IsEmpty(), "!resources.IsEmpty()");
    zString r = entries[0];
    if (code == "B" || code == "D")
    {
        // The alternatives have to stay exclusive: a name just changed to "vertical" would be
        // turned back by the second test.
        if (Contains(r, "horizontal"))
        {
            r.Replace("horizontal", "vertical");
        }
        else if (Contains(r, "vertical"))
        {
            r.Replace("vertical", "horizontal");
        }
        else if (EndsWith(r, "_a"))
        {
            r = ReplaceTail(r, code == "B" ? "_b" : "_d");
        }
    }
    else if (code == "C")
    {
        if (EndsWith(r, "_a"))
        {
            r = ReplaceTail(r, "_c");
        }
    }
    return r;
}

/**
    Entry k of the list chosen at random gives its variation suffix ("_var"
    and three characters); entry 0 leaves the name as it is. An entry
    without such a suffix also leaves it, with a log line.
*/
zString
HvMapManager::ApplyVariation(const zString& resources, const zString& current)
{
    Util::Array<zString> entries = resources.Tokenize(";");
    z_assert_as(!entries.IsEmpty(), "!resources.IsEmpty()");
    // The remainder gives an index from 0 to size - 1: with three entries a random 7 picks entry
    // 1.
    const int k = Util::Rand() % entries.Size();
    if (0 == k)
    {
        z_printf("terrain variation for %s loaded: %s\n", Core::QuotedText(current.Get()).Get(), Core::QuotedText(current.Get()).Get());
        return current;
    }
    const zString& entry = entries[k];
    const int at = entry.FindStringIndex("_var", 0);
    // "_var" and three characters make 7. In "grass_a_var_02" the suffix starts at 7 and the
    // length is 14, just enough; a shorter tail is refused.
    if (-1 == at || entry.Length() < at + 7)
    {
        z_printf("HvMapManager: the terrain variation '%s' has no '_var' suffix; %s is kept\n", Core::QuotedText(entry.Get()).Get(), Core::QuotedText(current.Get()).Get());
        return current;
    }
    z_printf("terrain variation for %s loaded: %s\n", Core::QuotedText(current.Get()).Get(), Core::QuotedText(entry.Get()).Get());
    zString result = current;
    // Just the suffix is taken from the entry, so the rotation in the current name survives:
    // "grass_c" with the entry "grass_a_var_02" becomes "grass_c_var_02".
    result.Append(entry.ExtractRange(at, 7));
    return result;
}

//------------------------------------------------------------------------------
void
HvMapManager::AddMapBorders(const matrix44& transform, int index)
{
    const int width = this->GetMapWidth();
    // Tiles are numbered row by row: on a map 20 wide, index 45 is column 5 of row 2.
    const int column = index % width;
    const int row = index / width;
    // This call also fills the tile's openSides, which are read further down, so it has to come
    // first. A tile with four inner neighbours lies inside the map and needs no border.
    const int count = this->CountInnerNeighbours(column, row, index);
    if (4 == count)
    {
        return;
    }
    // The order -x, -z, +x, +z has to match the steps in CountInnerNeighbours, because openSides
    // is indexed by the same side number.
    static const struct
    {
        float x, z;
        const char* suffix;
    } sides[4] = { { -TileSize, 0.0f, "_c" }, { 0.0f, -TileSize, "_d" }, { TileSize, 0.0f, "_a" }, { 0.0f, TileSize, "_b" } };
    const Util::Array<bool>& open = this->GetTile(index)->openSides;
    for (int side = 0; side < 4; side++)
    {
        if (!open[side])
        {
            this->CreateBorderPiece(transform, "Border", sides[side].suffix, vector3(sides[side].x, 0.0f, sides[side].z));
        }
    }
    // Two closed sides make a corner when they are next to each other. Tile 0 of a map full of
    // terrain is closed at sides 0 and 1, which gives "_c". Two opposite closed sides, as on a
    // strip one tile wide, match no branch and get no corner piece.
    if (2 == count)
    {
        const char* suffix = 0;
        if (!open[0] && !open[3])
        {
            suffix = "_b";
        }
        else if (!open[1] && !open[0])
        {
            suffix = "_c";
        }
        else if (!open[2] && !open[1])
        {
            suffix = "_d";
        }
        else if (!open[3] && !open[2])
        {
            suffix = "_a";
        }
        if (suffix)
        {
            this->CreateBorderPiece(transform, "BorderCorner", suffix, vector3(0.0f, 0.0f, 0.0f));
        }
    }
}

// Counts the sides whose neighbour lies on the map and is no map-border tile, and notes them in
// the tile's openSides. The test is on the map's own terrain key, not on the template id looked up
// for it.
int
HvMapManager::CountInnerNeighbours(int column, int row, int index)
{
    const int width = this->GetMapWidth();
    const int height = this->GetMapHeight();
    const int dc[4] = { -1, 0, 1, 0 };
    const int dr[4] = { 0, -1, 0, 1 };
    HvMapTile* tile = this->GetTile(index);
    // Fills the list up to four entries once; the loop below sets entries to true and leaves the
    // rest as they are.
    while (tile->openSides.Size() < 4)
    {
        tile->openSides.Append(false);
    }
    int count = 0;
    for (int side = 0; side < 4; side++)
    {
        const int c = column + dc[side];
        const int r = row + dr[side];
        // Column and row are tested before the index is formed. At column 19 of a map 20 wide, the
        // step to column 20 would otherwise land on the first tile of the next row.
        if (c >= 0 && c < width && r >= 0 && r < height && this->GetTile(r * width + c)->terrainName != MapBorderKey)
        {
            tile->openSides[side] = true;
            count++;
        }
    }
    return count;
}

void
HvMapManager::CreateBorderPiece(const matrix44& transform, const zString& type, const zString& suffix, const vector3& offset)
{
    // The height of the offset is not used: each piece lies 0.05 below the tile's level.
    const vector3 p = transform.pos_component() + vector3(offset.x, -0.05f, offset.z);
    Ptr<Game::Entity> piece = FactoryManager::Instance()->CreateEntityByTemplate("MapBorder", type, Game::Entity::LivePool);
    piece->SetMatrix44(Attr::Transform, At(p));
    zString graphics = piece->GetString(Attr::Graphics);
    // The template names the "_a" piece, and the other directions differ from it in that part of
    // the name. The name has to be final before the entity is attached.
    graphics.Replace("_a", suffix);
    piece->SetString(Attr::Graphics, graphics);
    EntityManager::Instance()->AttachEntity(piece);
    // ToggleGrid reaches the border pieces through this list.
    this->gridEntities.Append(piece);
    // A piece made while the grid is off has to be hidden at once, since ToggleGrid sends its
    // message just when the flag changes.
    if (!this->gridVisible)
    {
        Ptr<Message::GfxSetVisible> hide = Message::GfxSetVisible::Create();
        hide->SetVisible(false);
        piece->SendSync(hide);
    }
}

//------------------------------------------------------------------------------
void
HvMapManager::FillProductionList(Game::HvBuilding* building, int owner, int index)
{
    // Starts from an empty list, so it can be called again after a change of owner. A missing tile
    // gives no letters, and the list stays empty.
    building->ClearProductionList();
    HvMapTile* tile = this->GetTile(index);
    const zString letters = tile ? tile->baseUnits : zString();
    for (int c = 0; c < letters.Length(); c++)
    {
        // Each character of baseUnits is one unit letter: "ab" asks for "a" and then "b", in that
        // order. A letter without a unit row for the owner is left out without a message.
        const zString letter(letters[c]);
        const int u = this->FindUnitDefinition(letter, InCampaign() ? owner : 1);
        if (-1 != u)
        {
            Game::HvUnit* def = this->GetUnitDefinitions()[u];
            Game::HvBuilding::ProductionEntry entry;
            entry.buildCosts = def->GetInt(HvMapUnit::BuildCosts);
            entry.unitLetter = letter;
            entry.unitName = def->GetString(HvMapUnit::UnitName);
            building->AddProductionEntry(entry);
        }
    }
}

/**
    In a chapter each side builds its own unit rows: a base that changes
    hands builds what its new owner's rows give (a neutral base had none).
*/
void
HvMapManager::RefreshProductionList(Game::HvBuilding* building)
{
    // Other buildings have no production list, so a null pointer or another building name ends
    // here.
    if (!building || building->GetString(Game::HvBuilding::BuildingName) != "Base")
    {
        return;
    }
    for (IndexT i = 0; i < this->GetMapTiles().Size(); i++)
    {
        // The tile is found by comparing pointers, because FillProductionList needs its index for
        // the letters. A building that stands on no tile keeps the list it has.
        if (this->GetMapTiles()[i]->building.get_unsafe() == building)
        {
            // Reads the owner from the building, so the new owner must be set before this is
            // called.
            this->FillProductionList(building, building->GetInt(HvMapBuilding::Owner), i);
            return;
        }
    }
}

//------------------------------------------------------------------------------
Game::HvBuilding*
HvMapManager::CreateBuildingEntity(const zString& id, const matrix44& transform, int owner, int index)
{
    Ptr<Game::HvBuilding> building =
        (Game::HvBuilding*)FactoryManager::Instance()->CreateEntityByTemplate("Buildings", id, Game::Entity::LivePool);
    Game::Entity* row = building;
    row->SetMatrix44(Attr::Transform, transform);
    EntityManager::Instance()->AttachEntity(building);
    // Id and owner are set before the definition is looked up, so a building without one still has
    // both.
    building->SetString(Game::HvBuilding::BuildingName, id);
    building->SetInt(HvMapBuilding::Owner, owner);
    const int d = this->FindBuildingDefinition(id);
    if (-1 != d)
    {
        Game::HvBuilding* def = this->GetBuildingDefinitions()[d];
        // The text fields are copied by number from Id to EmissiveMap, and the number fields 4 and
        // 6 to 8 below by their bare index, so a change to the field order of HvBuilding has to be
        // followed here.
        for (int s = Game::HvBuilding::Id; s <= Game::HvBuilding::EmissiveMap; s++)
        {
            building->SetString(s, def->GetString(s));
        }
        building->SetInt(4, def->GetInt(4));
        for (int n = 6; n <= 8; n++)
        {
            building->SetInt(n, def->GetInt(n));
        }
    }
    if (id == "Base")
    {
        // Just a base gets the build menu and a production list; the test is on the template id,
        // not on a field of the definition.
        building->SetMenuType(Game::HvEntity::BuildMenu);
        this->FillProductionList(building, owner, index);
    }
    const matrix44 at = row->GetMatrix44(Attr::Transform);
    // The ground decal's name is the building's own with "_ground" added: "b_city" gives
    // "b_city_ground".
    zString decal = row->GetString(Attr::Graphics);
    decal.Append("_ground");
    // The decal is no part of the building entity, so it is listed here for RemoveLevelGraphics to
    // find.
    this->levelGraphics.Append(NewLevelGraphics(decal, at).get());
    if (id == "Headquarters")
    {
        Ptr<Graphics::HvGfxEntity> anims = NewLevelGraphics("buildings/b_headquarter_anims", at);
        this->levelGraphics.Append(anims.get());
        // The owner's textures are set just when there is a level, the case in which
        // NewLevelGraphics has attached the entity.
        if (CurrentLevel())
        {
            anims->SetOwnerTextures(owner);
        }
    }
    // Has to follow the setting of the owner above, which it is to show.
    building->UpdateOwnerTexture();
    building->SetMarkerState(1);
    // Owners from 1 up get the building added to their player state. Any other owner counts it as
    // neutral in the match statistics, if there are any.
    if (owner > 0)
    {
        this->GetPlayer(owner).AddBuilding(building);
    }
    else if (HvShellServices::HasInstance())
    {
        if (HvMatchStatistics* stats = HvShellServices::Instance()->GetMatchStatistics())
        {
            stats->neutralBuildings++;
        }
    }
    return building;
}

//------------------------------------------------------------------------------
Game::HvUnit*
HvMapManager::CreateUnitEntity(const zString& id, const matrix44& transform, int owner, const zString& letter)
{
    // Outside a campaign the rows of owner 1 describe the units of both players. Without a row the
    // unit keeps the values of its template.
    const int d = this->FindUnitDefinition(letter, InCampaign() ? owner : 1);
    Ptr<Game::HvUnit> unit = (Game::HvUnit*)FactoryManager::Instance()->CreateEntityByTemplate("Units", id, Game::Entity::LivePool);
    Game::Entity* row = unit;
    row->SetMatrix44(Attr::Transform, transform);
    // Needs the transform set just above, because the row the unit stands in decides which way it
    // faces.
    this->FaceUnit(unit);
    // The owner's colour is part of the resource name, so it is put in before the entity is
    // attached.
    row->SetString(Attr::Graphics, this->ApplyOwnerColor(row->GetString(Attr::Graphics), owner));
    Game::HvUnit* def = (-1 != d) ? this->GetUnitDefinitions()[d].get() : 0;
    if (def)
    {
        // Set ahead of AttachEntity, so whatever reads them while the unit is being attached finds
        // the definition's values. The loop further down copies the whole range of fields.
        unit->SetInt(HvMapUnit::UnitStructurePoints, def->GetInt(HvMapUnit::UnitStructurePoints));
        unit->SetInt(HvMapUnit::UnitMaxStructurePoints, def->GetInt(HvMapUnit::UnitMaxStructurePoints));
    }
    // The template may lack the Owner column; the unit's own owner field is set after the
    // attachment in either case.
    if (row->HasAttr(Attr::Owner))
    {
        row->SetInt(Attr::Owner, owner);
    }
    EntityManager::Instance()->AttachEntity(unit);
    unit->SetInt(HvMapUnit::Owner, owner);
    unit->SetString(HvMapUnit::UnitId, letter);
    if (def)
    {
        unit->SetString(HvMapUnit::Id, def->GetString(HvMapUnit::Id));
        unit->SetString(HvMapUnit::UnitName, def->GetString(HvMapUnit::UnitName));
        unit->SetInt(HvMapUnit::UnitBaseType, def->GetInt(HvMapUnit::UnitBaseType));
        // Copies by number and includes both ends, so a field added between these two in HvMapUnit
        // is copied without a change here.
        for (int n = HvMapUnit::UnitMovePoints; n <= HvMapUnit::UnitMaxStructurePoints; n++)
        {
            unit->SetInt(n, def->GetInt(n));
        }
        unit->SetString(HvMapUnit::State, def->GetString(HvMapUnit::State));
        unit->SetInt(HvMapUnit::BuildCosts, def->GetInt(HvMapUnit::BuildCosts));
    }
    // Units placed by the level build keep state 1; both CreateUnit methods set it to 0
    // afterwards.
    unit->SetMarkerState(1);
    // A unit of owner 0 joins no player's list and gets no sign for loaded units.
    if (owner > 0)
    {
        this->GetPlayer(owner).AddUnit(unit);
        unit->CreateLoadedSign();
    }
    return unit;
}

// Swaps the colour word in a resource name: neutral for owner 0, blue for 1 and red for 2.
// "soldier_red" for owner 1 gives "soldier_blue". A name already in the right colour, or one with
// no colour word, comes back unchanged, as it does for any other owner.
zString
HvMapManager::ApplyOwnerColor(const zString& name, int owner)
{
    zString r = name;
    switch (owner)
    {
        case 0:
            if (Contains(r, "red")) r.Replace("red", "neutral");
            else if (Contains(r, "blue")) r.Replace("blue", "neutral");
            break;
        case 1:
            if (Contains(r, "red")) r.Replace("red", "blue");
            else r.Replace("neutral", "blue");
            break;
        case 2:
            if (Contains(r, "blue")) r.Replace("blue", "red");
            else r.Replace("neutral", "red");
            break;
        default: break;
    }
    return r;
}

void
HvMapManager::FaceUnit(Game::Entity* entity)
{
    matrix44 m = entity->GetMatrix44(Attr::Transform);
    const vector3 p = m.pos_component();
    // The division drops the column. A position off the map gives -1, which divided by a width
    // above 1 is 0, so such a unit is treated as one in the first row.
    const int row = this->PositionToTileIndex(p.x, p.y, p.z) / this->GetMapWidth();
    // Units in the half with the higher rows are turned by half a circle, so the two halves face
    // each other. With 20 rows these are rows 10 to 19, with 15 they are rows 7 to 14.
    if (row >= this->GetMapHeight() / 2)
    {
        // The position is put aside for the turn and put back after it, so that the unit turns on
        // the spot and is not swung around the world's origin.
        m.set_translation(vector3(0.0f, 0.0f, 0.0f));
        m.rotate_y(3.14159274f);
        m.set_translation(p);
        entity->SetMatrix44(Attr::Transform, m);
    }
}

// Returns the index of the first definition with this id, or -1. The caller treats -1 as a terrain
// that has just its id.
int
HvMapManager::FindTerrainDefinition(const zString& id) const
{
    const Util::Array<Ptr<Game::HvTerrain>>& defs = this->GetTerrainDefinitions();
    for (IndexT i = 0; i < defs.Size(); i++)
    {
        if (defs[i]->GetString(Game::HvTerrain::Id) == id)
        {
            return i;
        }
    }
    return -1;
}

int
HvMapManager::FindBuildingDefinition(const zString& id) const
{
    const Util::Array<Ptr<Game::HvBuilding>>& defs = this->GetBuildingDefinitions();
    for (IndexT i = 0; i < defs.Size(); i++)
    {
        if (defs[i]->GetString(Game::HvBuilding::Id) == id)
        {
            return i;
        }
    }
    return -1;
}

// The owner is the one whose rows count, which outside a campaign is 1 and not the unit's real
// owner. The callers work that out before they ask.
int
HvMapManager::FindUnitDefinition(const zString& letter, int owner) const
{
    return FindUnitRow(this->GetUnitDefinitions(), letter, owner);
}

//------------------------------------------------------------------------------
Game::HvUnit*
HvMapManager::CreateUnit(const vector3& position, const zString& letter, int owner)
{
    const zString id = this->GetTemplateId(UnitTable, letter);
    const int i = this->PositionToTileIndex(position.x, position.y, position.z);
    HvMapTile* tile = this->GetTile(i);
    // Both tests come before the entity is made, so a position off the map or an unknown letter
    // leaves nothing behind in the world.
    if (!tile || !this->CanCreateUnit(id, letter, owner))
    {
        return 0;
    }
    this->PutUnitOnTile(i, this->CreateUnitEntity(id, At(position), owner, letter));
    // What the tile holds after PutUnitOnTile decides the result, so a tile left empty is reported
    // as no unit.
    if (!tile->unit.isvalid())
    {
        return 0;
    }
    // Units made in play start with marker state 0, unlike those placed by the level build.
    tile->unit->SetMarkerState(0);
    return tile->unit;
}

// Makes a unit at a building, for the building's owner. The unit takes over the building's
// transform, and FaceUnit then turns it according to its row.
Game::HvUnit*
HvMapManager::CreateUnit(const matrix44& buildingTransform, const zString& letter)
{
    const zString id = this->GetTemplateId(UnitTable, letter);
    const vector3 p = buildingTransform.pos_component();
    HvMapTile* tile = this->GetTile(this->PositionToTileIndex(p.x, p.y, p.z));
    if (!tile || !tile->building.isvalid())
    {
        z_printf("HvMapManager::CreateUnit(): no building at %g %g %g to produce '%s'\n", p.x, p.y, p.z, Core::QuotedText(letter.Get()).Get());
        return 0;
    }
    // The owner is read from the building at this moment, so a captured base produces for its new
    // owner.
    const int owner = tile->building->GetInt(HvMapBuilding::Owner);
    if (!this->CanCreateUnit(id, letter, owner))
    {
        return 0;
    }
    this->PutUnitOnTile(this->PositionToTileIndex(p.x, p.y, p.z), this->CreateUnitEntity(id, buildingTransform, owner, letter));
    if (!tile->unit.isvalid())
    {
        return 0;
    }
    tile->unit->SetMarkerState(0);
    // Reached just when the unit stands on the tile; a refused or failed production leaves the
    // building's finished state alone.
    tile->building->SetFinished(true);
    return tile->unit;
}

/**
    A unit letter of a match or saved game without a type for the owner
    it is matched with, or without a template, makes no unit.
*/
bool
HvMapManager::CanCreateUnit(const zString& id, const zString& letter, int owner)
{
    // Filled by the lookup and not used; what matters here is whether the template exists.
    zString graphics;
    if (!this->FindTemplateGraphics("Units", id, graphics))
    {
        z_printf("HvMapManager::CreateUnit(): the world database has no unit template '%s'\n", Core::QuotedText(id.Get()).Get());
        return false;
    }
    // The same choice as in CreateUnitEntity, so a letter accepted here also finds its row there.
    // The message names this owner, which outside a campaign is 1 whoever the unit is for.
    const int matched = InCampaign() ? owner : 1;
    if (-1 == this->FindUnitDefinition(letter, matched))
    {
        z_printf("HvMapManager::CreateUnit(): the map defines no unit '%s' of owner %d\n", Core::QuotedText(letter.Get()).Get(), matched);
        return false;
    }
    return true;
}
} // namespace Managers
