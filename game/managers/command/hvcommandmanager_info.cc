//------------------------------------------------------------------------------
//  hvcommandmanager_info.cc
//  The command manager's info texts: unit, unit type, building and terrain
//  infos, the tile info window, the extra info of a tile and of a unit
//  type, and the production icons of a base.
//
//  Locale texts, names and player names are UTF-8 throughout; nothing here
//  converts them, and the windows show them as they are.
//------------------------------------------------------------------------------
#include "game/managers/command/hvcommandmanager.h"

#include <cstdio>
#include <cstdlib>
#include "framework/locale/localeserver.h"
#include "game/entities/hvbuilding.h"
#include "game/entities/hvterrain.h"
#include "game/entities/hvunit.h"
#include "game/managers/command/hvinfotypes.h"
#include "game/managers/map/hvmapmanager.h"
#include "game/managers/session/hvsessionmanager.h"
#include "game/services/hvinterfaceservices.h"
#include "game/services/hvsoundservices.h"

namespace Managers
{
namespace
{
/// the extra info window always takes five pages
const int NumPages = 5;

/// the localised text of a key; the key itself while no locale server is open
zString
L(const zString& key)
{
    // An empty key means "no text" and gives an empty text back, without asking the locale server.
    if (key.IsEmpty())
    {
        return zString();
    }
    // Info can be built before the locale server is there or open. The rows then show their keys
    // instead of failing.
    if (!Locale::LocaleServer::HasInstance() || !Locale::LocaleServer::Instance()->IsOpen())
    {
        return key;
    }
    return Locale::LocaleServer::Instance()->GetLocaleText(key);
}

// The buffer fits every 32-bit value: "-2147483648" takes 11 characters and the closing zero.
zString
Decimal(int v)
{
    char buf[16];
    snprintf(buf, sizeof(buf), "%d", v);
    return zString(buf);
}

/// "unit_type" and the kind of the letter
zString
UnitTypeKey(const zString& letter)
{
    // The result is a locale key, not a text to show, so callers pass it through L(). Letter "J",
    // for example, gives "unit_type_Fernkampfeinheit".
    zString key("unit_type");
    // The transporter test comes first, so the two branches below see letters of fighting units
    // only; a letter that fits neither test counts as "_Nahkampfeinheit".
    if (Game::HvUnit::IsTransporterLetter(letter))
    {
        key.Append("_Transporteinheit");
    }
    else if (letter == "J" || letter == "K")
    {
        key.Append("_Fernkampfeinheit");
    }
    else
    {
        key.Append("_Nahkampfeinheit");
    }
    return key;
}

/// "1" for 1 and 1, "2 - 4" for 2 and 4
zString
RangeText(int minRange, int maxRange)
{
    zString s = Decimal(minRange);
    if (minRange != maxRange)
    {
        s.Append(" - ");
        s.Append(Decimal(maxRange));
    }
    return s;
}

/// the move cost of the name for the class, or the localised "noTrespassing"
zString
CostText(const zString& name, int moveClass)
{
    // A negative cost is the map manager's sign that the class cannot enter. A cost of 0 is a real
    // cost and appears as "0".
    int cost = HvMapManager::Instance()->GetTerrainMoveCost(name, moveClass);
    return cost < 0 ? L("noTrespassing") : Decimal(cost);
}

/// the tile under an entity
int
TileUnder(Game::HvEntity* e)
{
    // The tile is worked out from the world position on each call, not read from a stored index,
    // so an entity must be at its final position before it is asked for.
    const vector3 p = e->GetWorldPosition();
    return HvMapManager::Instance()->PositionToTileIndex(p.x, p.y, p.z);
}

/// appends one row; the text counts only for a negative value
void
Row(HvInfoRecord& info, const char* key, const zString& label, int value, const zString& text = zString())
{
    // Rows keep the order of the calls, and a key may come up more than once: the attack preview
    // adds two "health" rows and tells them apart by their place.
    HvInfoEntry e;
    e.key = key;
    e.label = label;
    e.value = value;
    e.text = text;
    info.AddEntry(e);
}

/// the label of a move-cost row: the "wayCost" text, a blank, the class text
zString
CostLabel(const char* classKey)
{
    zString s = L("wayCost");
    s.Append(" ");
    s.Append(L(classKey));
    return s;
}

/// the three move-cost rows of a name
void
CostRows(HvInfoRecord& info, const zString& name)
{
    // The last argument is the map's move class and has to match the label: 1 for infantry, 0 for
    // driving and 4 for flying units. The value is -1 because the cost may be the "noTrespassing"
    // text, so it travels as text.
    Row(info, "waycost_inf", CostLabel("infantrieeinheiten"), -1, CostText(name, 1));
    Row(info, "waycost_fahr", CostLabel("fahrende_einheiten"), -1, CostText(name, 0));
    Row(info, "waycost_flug", CostLabel("flugeinheiten"), -1, CostText(name, 4));
}

/// "textures:gui/icon_" + name + ".dds", with "_" + owner for an owner above 0
zString
OwnerIcon(const zString& name, int owner)
{
    // The name "Base" with owner 2 gives "textures:gui/icon_Base_2.dds", and with owner 0
    // "textures:gui/icon_Base.dds". Terrain passes 0, having no owner.
    zString s("textures:gui/icon_");
    s.Append(name);
    if (owner > 0)
    {
        s.Append("_");
        s.Append(Decimal(owner));
    }
    s.Append(".dds");
    return s;
}

// Null while no interface services exist, so each caller tests the result before it shows
// anything.
HvInterfaceServices*
Windows()
{
    return HvInterfaceServices::HasInstance() ? HvInterfaceServices::Instance() : 0;
}

//------------------------------------------------------------------------------
/**
    Owner 0 is the localised neutral text (neutralKey: "Neutral" for units,
    "neutral" for buildings and unit types); a player is the name of his
    bookkeeping.
*/
zString
OwnerText(HvCommandManager* cm, int owner, const char* neutralKey)
{
    if (0 == owner)
    {
        return L(neutralKey);
    }
    // A player number without a state gives an empty owner text; the rest of the info is still
    // built.
    HvPlayerState* state = cm->GetPlayerState(owner);
    return state ? state->GetName() : zString();
}

//------------------------------------------------------------------------------
/**
    The single-tile form of the defender's attack targets (every tile from
    its minimum to its maximum battle range holding a unit of another
    owner), so that a preview computes no grid per call.
*/
bool
CanStrikeBackAt(Game::HvUnit* defender, int attackerTile)
{
    // Transporters do not strike back, whatever their range values say.
    if (Game::HvUnit::IsTransporterLetter(defender->GetString(HvMapUnit::UnitId)))
    {
        return false;
    }
    HvMapManager* map = HvMapManager::Instance();
    const int width = map->GetMapWidth();
    // This has to come before the divisions below: a width of 0 would divide by zero, and a tile
    // off the map has no row and column to measure from.
    if (attackerTile < 0 || width <= 0 || attackerTile >= width * map->GetMapHeight())
    {
        return false;
    }
    const int own = TileUnder(defender);
    // The distance is counted in columns plus rows, not diagonally. On a map 10 wide, tiles 23 and
    // 45 lie at column 3, row 2 and column 5, row 4, which makes 2 + 2 = 4; a range of 1 to 3
    // would not reach.
    const int64_t d = (int64_t)abs(attackerTile % width - own % width) + abs(attackerTile / width - own / width);
    if (d < defender->GetInt(HvMapUnit::UnitMinBattleRange) || d > defender->GetInt(HvMapUnit::UnitMaxBattleRange))
    {
        return false;
    }
    // Being in range is not enough: the tile must hold a unit, and one of another owner.
    HvMapUnit* there = map->GetUnitOnTile(attackerTile);
    return there && there->GetInt(HvMapUnit::Owner) != defender->GetInt(HvMapUnit::Owner);
}

//------------------------------------------------------------------------------
/**
    The "occup_rounds" row closing a unit info: only on a building the unit
    could take.
*/
void
AddOccupationRow(HvCommandManager* cm, Game::HvUnit* unit, HvInfoRecord& info)
{
    HvMapTile* tile = HvMapManager::Instance()->GetTile(TileUnder(unit));
    // get_unsafe() below needs a building that is set, so open ground ends here without a row.
    if (!tile || !tile->building.isvalid())
    {
        return;
    }
    // A count of 0 or less means that there is no occupation to announce, and the row is left out.
    const int rounds = cm->GetOccupationRounds(tile->building.get_unsafe(), unit);
    if (rounds > 0)
    {
        Row(info, "occup_rounds", L("occupRounds"), rounds);
    }
}
} // namespace

//------------------------------------------------------------------------------
int
HvCommandManager::EstimateDamage(int alreadyLost, Game::HvUnit* attacker, Game::HvUnit* defender)
{
    // alreadyLost is what the striking unit has lost before its blow. The preview passes 0 for the
    // first blow and that blow's result for the return strike.
    return this->combat.EstimateDamage(alreadyLost, attacker, defender);
}

//------------------------------------------------------------------------------
int
HvCommandManager::GetOccupationRounds(Game::HvBuilding* building, Game::HvUnit* unit)
{
    // Callers in the info texts add a row only for a result above 0.
    return this->combat.GetOccupationRounds(building, unit);
}

//------------------------------------------------------------------------------
void
HvCommandManager::BuildUnitInfo(Game::HvUnit* unit, bool attackPreview, HvInfoRecord& info)
{
    // attacker decides between the two forms of the info: null gives the unit's own values,
    // anything else the comparison of attacker and target.
    Game::HvUnit* attacker = 0;
    if (attackPreview)
    {
        // A selected entity takes precedence over the inspected unit. If it is not a unit, a base
        // for instance, attacker stays null and the plain info appears even though a preview was
        // asked for.
        Game::HvEntity* selected = this->selectedEntity;
        if (selected)
        {
            if (selected->IsA(Game::HvUnit::RTTI))
            {
                attacker = static_cast<Game::HvUnit*>(selected);
            }
        }
        else
        {
            attacker = this->inspectedUnit;
        }
    }

    if (!attacker)
    {
        const zString letter = unit->GetString(HvMapUnit::UnitId);
        const int owner = unit->GetInt(HvMapUnit::Owner);
        info.SetTitle(unit->GetString(HvMapUnit::UnitName));
        info.SetOwnerText(OwnerText(this, owner, "Neutral"));
        Row(info, "owner", zString(), owner);
        Row(info, "type", L("type"), -1, L(UnitTypeKey(letter)));
        Game::HvUnit* cargo = unit->GetCargo();
        // All three conditions count: the letter, the carrying flag and a cargo that is really
        // there, since its name is read in the next step.
        if (Game::HvUnit::IsTransporterLetter(letter) && unit->CarriesCargo() && cargo)
        {
            Row(info, "loaded", L("loaded_with"), -1, L(cargo->GetString(HvMapUnit::UnitName)));
        }
        Row(info, "health", L("health"), unit->GetInt(HvMapUnit::UnitStructurePoints));
        Row(info, "max_range", L("max_range"), -1,
            RangeText(unit->GetInt(HvMapUnit::UnitMinBattleRange), unit->GetInt(HvMapUnit::UnitMaxBattleRange)));
        Row(info, "move_points", L("move_points"), unit->GetInt(HvMapUnit::UnitMovePoints));
    }
    else
    {
        info.SetTitle(attacker->GetString(HvMapUnit::UnitName));
        info.SetOwnerText(OwnerText(this, attacker->GetInt(HvMapUnit::Owner), "Neutral"));
        // The first blow is worked out before any row is added, because both "damage_cause" and
        // the return strike need it.
        const int caused = this->EstimateDamage(0, attacker, unit);
        Row(info, "owner", zString(), attacker->GetInt(HvMapUnit::Owner));
        Row(info, "health", zString(), attacker->GetInt(HvMapUnit::UnitStructurePoints));
        Row(info, "damage_cause", zString(), caused);
        Row(info, "current_enemy", zString(), -1, L(unit->GetString(HvMapUnit::UnitName)));
        // This second "health" row belongs to the target; the one before "current_enemy" belongs
        // to the attacker. Moving rows around here would swap what the two numbers say.
        Row(info, "health", zString(), unit->GetInt(HvMapUnit::UnitStructurePoints));
        // The target answers only when the attacker's tile lies within its battle range. Otherwise
        // the "damage_suffer" row is missing altogether and does not show 0.
        if (CanStrikeBackAt(unit, TileUnder(attacker)))
        {
            // The roles are swapped and the damage just caused is passed on: if the first blow is
            // estimated at 3, the answer is worked out for a unit that has already lost 3.
            Row(info, "damage_suffer", zString(), this->EstimateDamage(caused, unit, attacker));
        }
    }
    // Closes both forms and is about the unit on the tile, not about the attacker.
    AddOccupationRow(this, unit, info);
}

//------------------------------------------------------------------------------
bool
HvCommandManager::BuildUnitTypeInfo(const zString& unitName, int owner, HvInfoRecord& info)
{
    // The types live in the session's map data. Without a session there is nothing to look up, and
    // info stays as it was.
    if (!HvSessionManager::HasInstance())
    {
        return false;
    }
    const Util::Array<HvUnitType>& types = HvSessionManager::Instance()->GetSession().GetMap().unitTypes;
    for (int i = 0; i < types.Size(); i++)
    {
        const HvUnitType& t = types[i];
        // The values of a type belong to an owner, so name and owner must both match; the first
        // match fills the record. No live unit is needed, which lets a unit be described before it
        // is built.
        if (t.GetId() == unitName && t.GetOwner() == owner)
        {
            Row(info, "owner", zString(), owner);
            Row(info, "type", L("type"), -1, L(UnitTypeKey(t.GetUnitId())));
            Row(info, "health", L("health"), t.GetUnitStructurePoints());
            Row(info, "max_range", L("max_range"), -1,
                RangeText(t.GetUnitMinBattleRange(), t.GetUnitMaxBattleRange()));
            Row(info, "move_points", L("move_points"), t.GetUnitMovePoints());
            return true;
        }
    }
    return false;
}

//------------------------------------------------------------------------------
/**
    The repair row looks the building up by its name, as the cost rows do:
    the terrain table is keyed by names, and the entity id differs from the
    name for most buildings, which would show 0.
*/
void
HvCommandManager::BuildBuildingInfo(Game::HvBuilding* building, HvInfoRecord& info)
{
    HvMapManager* map = HvMapManager::Instance();
    const int cover = map->GetTileCover(TileUnder(building));
    const int owner = building->GetInt(HvMapBuilding::Owner);
    const zString name = building->GetString(Game::HvBuilding::BuildingName);
    const zString ownerText = OwnerText(this, owner, "neutral");
    const int repair = map->GetTerrainRepair(name);
    // Only the base with this id shows production icons. The call sets produceIconsShown, which
    // ShowTileInfoOf reads afterwards to decide whether the icons have to be hidden.
    if (building->GetString(Game::HvBuilding::BuildingId) == "B")
    {
        this->ShowProduceIcons(building);
    }
    info.SetTitle(name);
    info.SetOwnerText(ownerText);
    Row(info, "owner", zString(), owner);
    Row(info, "wiederstand", L("wiederstandskraft"), building->GetInt(HvMapBuilding::OccupationPointsLeft));
    Row(info, "deckung", L("deckung"), cover);
    Row(info, "money", L("money"), building->GetInt(HvMapBuilding::MoneyPerRound));
    Row(info, "reparatur", L("reparatur"), repair);
    CostRows(info, name);
    // The rounds are those the currently selected unit would need, not those of a unit standing on
    // the building. With nothing or a non-unit selected the row is left out.
    Game::HvEntity* selected = this->selectedEntity;
    if (selected && selected->IsA(Game::HvUnit::RTTI))
    {
        const int rounds = this->GetOccupationRounds(building, static_cast<Game::HvUnit*>(selected));
        if (rounds > 0)
        {
            Row(info, "occup_rounds", L("occupRounds"), rounds);
        }
    }
}

//------------------------------------------------------------------------------
void
HvCommandManager::BuildTerrainInfo(Game::HvTerrain* terrain, HvInfoRecord& info)
{
    const zString name = terrain->GetString(Game::HvTerrain::TerrainName);
    const int cover = HvMapManager::Instance()->GetTileCover(TileUnder(terrain));
    info.SetTitle(name);
    info.SetOwnerText(zString());
    // Terrain has no owner, which is -1 here; 0 would be a neutral owner, as buildings have it.
    Row(info, "owner", zString(), -1);
    Row(info, "deckung", L("deckung"), cover);
    CostRows(info, name);
}

//------------------------------------------------------------------------------
void
HvCommandManager::ShowTileInfo(int tileIndex)
{
    // A tile marked for attack turns its info into the preview. Without a map manager the value is
    // false, and ShowTileInfoOf returns before showing anything.
    const bool marked = HvMapManager::HasInstance() && HvMapManager::Instance()->IsAttackMarked(tileIndex);
    this->ShowTileInfoOf(tileIndex, marked);
}

// Passes false instead of asking for the attack mark, so the tile under the cursor shows plain
// values after the fight, even if it is still marked.
void
HvCommandManager::ShowCursorInfoAfterAttack()
{
    if (HvMapManager::HasInstance())
    {
        this->ShowTileInfoOf(HvMapManager::Instance()->GetCursorTile(), false);
    }
}

void
HvCommandManager::ShowTileInfoOf(int tileIndex, bool attackPreview)
{
    // Must be reset before the builders run, since BuildBuildingInfo may set it through
    // ShowProduceIcons.
    this->produceIconsShown = false;
    if (!HvMapManager::HasInstance())
    {
        return;
    }
    HvMapManager* map = HvMapManager::Instance();
    HvMapTile* tile = map->GetTile(tileIndex);
    if (!tile)
    {
        return;
    }
    HvInfoRecord info;
    // The topmost thing on the tile wins: a unit hides the building below it, and a building hides
    // the terrain.
    if (tile->unit.isvalid())
    {
        this->BuildUnitInfo(tile->unit.get_unsafe(), attackPreview, info);
    }
    else if (tile->building.isvalid())
    {
        this->BuildBuildingInfo(tile->building.get_unsafe(), info);
    }
    else if (tile->terrain.isvalid())
    {
        this->BuildTerrainInfo(tile->terrain.get_unsafe(), info);
    }
    else
    {
        // A tile that holds nothing leaves the window with its former content.
        return;
    }
    HvInterfaceServices* windows = Windows();
    if (!windows)
    {
        return;
    }
    // Without this the icons of a base shown earlier would stay beside the info of another tile. A
    // base that has just set its own icons keeps them.
    if (!this->produceIconsShown)
    {
        windows->HideInfoIcons();
    }
    windows->UpdateInfoWindow(info);
}

//------------------------------------------------------------------------------
void
HvCommandManager::ShowUnitInfoAndRange(Game::HvUnit* unit)
{
    if (!unit || !HvMapManager::HasInstance())
    {
        return;
    }
    HvMapManager* map = HvMapManager::Instance();
    // Runs before the range calls below, so its attack preview test sees the marks as they were
    // before this unit's own are set.
    this->ShowTileInfo(TileUnder(unit));
    HvSoundServices::Effect("unitSelect");
    const zString letter = unit->GetString(HvMapUnit::UnitId);
    bool marked = false;
    // Transporters get no marks, "J" and "K" show their targets, and the other letters show their
    // attack range.
    if (Game::HvUnit::IsTransporterLetter(letter))
    {
        marked = false;
    }
    else if (letter == "J" || letter == "K")
    {
        marked = map->ShowAttackTargets(unit, true);
    }
    else
    {
        marked = map->ShowAttackRange(unit);
    }
    // The state goes back to 0 only if something was marked; otherwise the state the caller was in
    // stays.
    if (marked)
    {
        this->state = 0;
    }
}

//------------------------------------------------------------------------------
void
HvCommandManager::ShowForeignMoveRange()
{
    // The sound and the return to state 0 happen even without a map manager; only the range itself
    // needs one.
    HvSoundServices::Effect("unitSelect");
    if (HvMapManager::HasInstance())
    {
        HvMapManager::Instance()->ShowMoveRange(this->inspectedUnit);
    }
    this->state = 0;
}

//------------------------------------------------------------------------------
void
HvCommandManager::CancelTargetChoice()
{
    if (HvMapManager::HasInstance())
    {
        HvMapManager::Instance()->ResetGrid();
    }
    // During another player's move there is no menu to go back to, so the selection is dropped.
    // Otherwise a selected entity goes on in state 17, and with nothing selected the state is left
    // alone.
    if (this->playingClientMove)
    {
        this->ClearSelection();
        return;
    }
    if (this->selectedEntity)
    {
        this->state = 17;
    }
}

//------------------------------------------------------------------------------
void
HvCommandManager::ShowUnitTypeInfo(const zString& unitName)
{
    // All five pages exist from the start, so pages 3 and 4 can be filled directly while 0 to 2
    // stay blank.
    Util::Array<HvInfoPage> pages(NumPages, 0, HvInfoPage());
    const int p = this->CurrentPlayer();
    const zString ownerText = OwnerText(this, p, "neutral");
    const zString suffix = Decimal(p);

    HvInfoPage& text = pages[3];
    // The texts are kept per player: for player 2 and a unit called "Name" the keys are
    // "text_Name2" and "info_Name2".
    text.text = L(zString("text_") + unitName + suffix);
    text.text.Append("\n\n");
    text.text.Append(L(zString("info_") + unitName + suffix));
    text.isTextPage = true;
    text.icon = zString("textures:gui/icon_") + unitName + "_" + suffix + ".dds";
    text.info.SetTitle(unitName);
    text.info.SetOwnerText(ownerText);

    // Like text above, this refers to an element inside pages, so the array must not grow while
    // the two are in use.
    HvInfoPage& values = pages[4];
    values.text = "p2";
    values.isTextPage = false;
    values.icon = text.icon;
    // The result is not needed here: for a type the session does not have, the page is shown
    // without value rows.
    this->BuildUnitTypeInfo(unitName, p, values.info);

    if (HvInterfaceServices* windows = Windows())
    {
        windows->ShowExtraInfoPages(pages, 1);
    }
}

//------------------------------------------------------------------------------
void
HvCommandManager::ShowTileExtraInfo(int tileIndex)
{
    if (!HvMapManager::HasInstance())
    {
        return;
    }
    HvMapTile* tile = HvMapManager::Instance()->GetTile(tileIndex);
    if (!tile)
    {
        return;
    }
    // Keeps ShowProduceIcons quiet while BuildBuildingInfo fills a page, so the small info
    // window's icons do not change. Every way out from here on has to clear it again.
    this->extraInfoBeingBuilt = true;
    Util::Array<HvInfoPage> pages(NumPages, 0, HvInfoPage());
    // One bit for each kind of content: 1 unit, 2 terrain, 4 building, 8 production. A unit on a
    // base gives 1 + 4 + 8 = 13, a unit on open ground 1 + 2 = 3; 2 and 4 exclude each other.
    int flags = 0;

    if (tile->unit.isvalid())
    {
        Game::HvUnit* unit = tile->unit.get_unsafe();
        const zString name = unit->GetString(HvMapUnit::UnitName);
        const int owner = unit->GetInt(HvMapUnit::Owner);
        const zString suffix = Decimal(owner);
        flags |= 1;
        pages[0].text = L(zString("text_") + name + suffix);
        pages[0].text.Append("\n\n");
        pages[0].text.Append(L(zString("info_") + name + suffix));
        pages[0].isTextPage = true;
        pages[1].text = "p2";
        pages[0].icon = OwnerIcon(name, owner);
        pages[1].icon = pages[0].icon;
        // The preview is off, so the page describes this unit even while it is marked as a target.
        // The title and owner text copied below exist only after this call.
        this->BuildUnitInfo(unit, false, pages[1].info);
        pages[0].info.SetTitle(pages[1].info.GetTitle());
        pages[0].info.SetOwnerText(pages[1].info.GetOwnerText());
    }

    if (tile->building.isvalid())
    {
        Game::HvBuilding* building = tile->building.get_unsafe();
        const zString name = building->GetString(Game::HvBuilding::BuildingName);
        const int owner = building->GetInt(HvMapBuilding::Owner);
        flags |= 4;
        // Unlike a unit's, a building's text key carries no owner number.
        pages[2].text = L(zString("text_") + name);
        pages[2].isTextPage = true;
        pages[3].text = "p2";
        pages[2].icon = OwnerIcon(name, owner);
        pages[3].icon = pages[2].icon;
        this->BuildBuildingInfo(building, pages[3].info);
        pages[2].info.SetTitle(pages[3].info.GetTitle());
        pages[2].info.SetOwnerText(pages[3].info.GetOwnerText());
        if (name == "Base")
        {
            flags |= 8;
            HvInfoPage& production = pages[4];
            production.info.SetTitle(pages[3].info.GetTitle());
            production.info.SetOwnerText(pages[3].info.GetOwnerText());
            // The only row of the production page: it has no key or label and just carries the
            // owner.
            HvInfoEntry ownerEntry;
            ownerEntry.value = owner;
            production.info.AddEntry(ownerEntry);
            const Util::Array<Game::HvBuilding::ProductionEntry> list = building->GetProductionList();
            if (list.Size() > 0)
            {
                for (int i = 0; i < list.Size(); i++)
                {
                    // Each entry is packed as name, "~$", cost, "~". Two entries A for 100 and B
                    // for 200 give "A~$100~B~$200~", so the order and the separators have to stay
                    // as they are.
                    production.text.Append(list[i].unitName);
                    production.text.Append("~$");
                    production.text.Append(Decimal(list[i].buildCosts));
                    production.text.Append("~");
                }
            }
            else
            {
                // A base that can build nothing shows a sentence instead of the list. A text here
                // also keeps the pages from being shifted below.
                production.isTextPage = true;
                production.text = L("nothing_2_build");
            }
            production.icon = pages[2].icon;
        }
    }
    else
    {
        // With neither building nor terrain no window opens, even if the unit's pages are already
        // filled. The flag is cleared first, or later base infos would show no icons.
        if (!tile->terrain.isvalid())
        {
            this->extraInfoBeingBuilt = false;
            return;
        }
        Game::HvTerrain* terrain = tile->terrain.get_unsafe();
        const zString name = terrain->GetString(Game::HvTerrain::TerrainName);
        flags |= 2;
        pages[2].isTextPage = true;
        pages[2].text = L(zString("text_") + name);
        pages[3].text = "p2";
        pages[2].icon = OwnerIcon(name, 0);
        pages[3].icon = pages[2].icon;
        this->BuildTerrainInfo(terrain, pages[3].info);
        pages[2].info.SetTitle(pages[3].info.GetTitle());
        pages[2].info.SetOwnerText(pages[3].info.GetOwnerText());
    }

    // Without a production text the pages move up by one: 0 to 3 become 1 to 4, and page 0 is
    // blank. The loop runs from the end so that no page is overwritten before it has been copied.
    if (pages[4].text.IsEmpty())
    {
        for (int i = NumPages - 1; i > 0; i--)
        {
            pages[i] = pages[i - 1];
        }
        pages[0] = HvInfoPage();
    }

    if (HvInterfaceServices* windows = Windows())
    {
        windows->ShowExtraInfoPages(pages, flags);
    }
    this->extraInfoBeingBuilt = false;
}

//------------------------------------------------------------------------------
/**
    An owned base's icons carry the owner's number and "c_small"; a neutral
    base's the current player's number and "b_small".
*/
void
HvCommandManager::ShowProduceIcons(Game::HvBuilding* building)
{
    if (this->extraInfoBeingBuilt)
    {
        return;
    }
    // With an empty list produceIconsShown stays false, so ShowTileInfoOf hides the icons of the
    // base shown before.
    const Util::Array<Game::HvBuilding::ProductionEntry> list = building->GetProductionList();
    if (list.IsEmpty())
    {
        return;
    }
    const int owner = building->GetInt(HvMapBuilding::Owner);
    // Owner 2 gives "_2c_small.dds" after the unit's name; a neutral base while player 1 is to
    // move gives "_1b_small.dds".
    const int colour = owner > 0 ? owner : this->CurrentPlayer();
    Util::Array<zString> icons;
    for (int i = 0; i < list.Size(); i++)
    {
        zString path("textures:gui/icon_");
        path.Append(list[i].unitName);
        path.Append("_");
        path.Append(Decimal(colour));
        path.Append(owner > 0 ? "c_small.dds" : "b_small.dds");
        icons.Append(path);
    }
    if (HvInterfaceServices* windows = Windows())
    {
        windows->SetProduceIcons(icons);
    }
    this->produceIconsShown = true;
}
} // namespace Managers
