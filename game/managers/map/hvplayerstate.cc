//------------------------------------------------------------------------------
//  hvplayerstate.cc
//------------------------------------------------------------------------------
#include "game/managers/map/hvplayerstate.h"
#include <algorithm>
#include <cstdint>
#include "game/entities/hvbuilding.h"
#include "game/entities/hvunit.h"
#include "game/messages/hvmessages.h"
#include "game/services/hvcommandservices.h"
#include "game/services/hveffectservices.h"
#include "game/services/hvinterfaceservices.h"
#include "game/services/hvmapservices.h"
#include "game/services/hvshellservices.h"

namespace
{
// Keeps one player's side of a match: money, units, owned buildings and running building
// occupations. Occupations start with a point count, ProcessOccupations wears each down by the
// strength of the unit on the tile, and a count at or below zero moves the building to this
// player. StartTurn then collects income from the owned buildings and repairs damaged own units
// standing on them. Units and buildings are matched by map tile, so position decides who occupies
// or is healed. The match statistics are optional and are tested before each write.
const char* const HealEffect = "unit_heal";

int
TileOf(Game::HvEntity* e)
{
    vector3 p = e->GetWorldPosition();
    return HvMapServices::Instance()->PositionToTileIndex(p.x, p.y, p.z);
}

// Creates a fresh message for each call, unlike the member healthMessage, which is refilled and
// sent again.
void
SendHealth(Game::HvEntity* e, int value)
{
    Ptr<Message::UpdateHealthMessage> msg = Message::UpdateHealthMessage::Create();
    msg->value = value;
    e->SendSync(msg);
}
} // namespace

//------------------------------------------------------------------------------
HvPlayerState::HvPlayerState() :
    statistics(HvShellServices::HasInstance() ? HvShellServices::Instance()->GetMatchStatistics() : 0),
    nextUnitCursor(0),
    healthMessage(Message::UpdateHealthMessage::Create()),
    name("Player"),
    money(0),
    playerNumber(0),
    turnsCompleted(0),
    buildingCaptured(false),
    healEffectShown(false)
{
}

HvPlayerState::~HvPlayerState()
{
}

//------------------------------------------------------------------------------
void
HvPlayerState::ShowMoney()
{
    // The player number starts at 1 while the task bar slot starts at 0, so player 2 writes slot
    // 1.
    if (HvInterfaceServices::HasInstance() && HvInterfaceServices::Instance()->HasTaskBar())
    {
        HvInterfaceServices::Instance()->SetTaskBarMoney(this->playerNumber - 1, this->money);
    }
}

// Overwrites the balance and its statistics entry but leaves the task bar as it was; ShowMoney has
// to be called for the new amount to appear there.
void
HvPlayerState::SetMoney(int amount)
{
    this->money = amount;
    if (this->statistics)
    {
        this->statistics->playerMoney[this->StatIndex()] = amount;
    }
}

// Applies a difference to the balance and the statistics and refreshes the task bar at once. A
// negative amount lowers both.
void
HvPlayerState::AddMoney(int amount)
{
    this->money += amount;
    this->ShowMoney();
    if (this->statistics)
    {
        this->statistics->playerMoney[this->StatIndex()] += amount;
    }
}

//------------------------------------------------------------------------------
void
HvPlayerState::AddUnit(Game::HvUnit* unit)
{
    this->units.Append(unit);
    if (this->statistics)
    {
        int letter = HvMatchStatistics::LetterIndex(unit->GetString(Game::HvUnit::UnitId));
        // A negative index means the unit's letter has no row in the table. Such a unit is left
        // out of the per-letter figures but still counts in the total below.
        if (letter >= 0)
        {
            this->statistics->units[letter][this->StatIndex()].unitsEntered++;
        }
        this->statistics->unitsEnteredTotal[this->StatIndex()]++;
    }
}

// Counts production only. The unit joins the player's list through AddUnit, which keeps its own
// separate counter.
void
HvPlayerState::CountProducedUnit(Game::HvUnit* unit)
{
    int letter = HvMatchStatistics::LetterIndex(unit->GetString(Game::HvUnit::UnitId));
    if (this->statistics && letter >= 0)
    {
        this->statistics->units[letter][this->StatIndex()].unitsProduced++;
    }
}

void
HvPlayerState::RemoveUnit(Game::HvUnit* unit)
{
    // Holds a reference for the whole call, so the unit stays alive while its cargo and its list
    // entry are being removed.
    Ptr<Game::HvUnit> keep = unit;
    // The occupation is found through the unit's tile, and aborting it restores the building's
    // full points and stops its blinking.
    if (this->IsOccupying(unit))
    {
        this->AbortOccupation(unit);
    }
    if (this->statistics)
    {
        int letter = HvMatchStatistics::LetterIndex(unit->GetString(Game::HvUnit::UnitId));
        if (letter >= 0)
        {
            this->statistics->units[letter][this->StatIndex()].unitsLost++;
        }
        this->statistics->unitsLostTotal[this->StatIndex()]++;
    }
    // Cargo is lost with its carrier. The recursive call counts it as a loss and takes it off the
    // list before the carrier lets go of it.
    if (unit->CarriesCargo() && unit->GetCargo())
    {
        this->RemoveUnit(unit->GetCargo());
        unit->Unload();
    }
    // The index is looked up only now because removing the cargo may have shifted the list. A unit
    // that isn't listed is skipped here, though its loss has already been counted.
    IndexT index = this->units.FindIndex(keep);
    if (InvalidIndex != index)
    {
        this->units.EraseIndex(index);
    }
}

// Steps through the units with a nonzero marker state, resuming after the one returned last.
// Returns 0 if the list is empty or no unit qualifies.
Game::HvUnit*
HvPlayerState::NextReadyUnit()
{
    const SizeT num = this->units.Size();
    // The cursor can point past the end, after the last unit was returned or the list shrank; the
    // search then begins at 0.
    IndexT i = this->nextUnitCursor < num ? this->nextUnitCursor : 0;
    for (int pass = 0; pass < 2 && num > 0; pass++)
    {
        for (; i < num; i++)
        {
            if (0 != this->units[i]->GetMarkerState())
            {
                this->nextUnitCursor = i + 1;
                return this->units[i];
            }
        }
        // The second pass covers the units before the cursor. With four units and the cursor at 3,
        // the order is 3, then 0, 1, 2, 3.
        i = 0;
    }
    return 0;
}

//------------------------------------------------------------------------------
void
HvPlayerState::AddBuilding(Game::HvBuilding* building)
{
    OwnedBuilding entry;
    entry.building = building;
    this->ownedBuildings.Append(entry);
    if (this->statistics && (1 == this->playerNumber || 2 == this->playerNumber))
    {
        this->statistics->buildingsAtStart[this->StatIndex()]++;
    }
}

void
HvPlayerState::RemoveBuilding(Game::HvBuilding* building)
{
    for (IndexT i = 0; i < this->ownedBuildings.Size(); i++)
    {
        if (this->ownedBuildings[i].building == building)
        {
            // a heal effect of a building that leaves would run on forever
            this->RemoveHealEffect(this->ownedBuildings[i]);
            this->ownedBuildings.EraseIndex(i);
            return;
        }
    }
}

// Compares current tile positions and returns the first match, or InvalidIndex if this player owns
// nothing on that tile.
IndexT
HvPlayerState::FindOwnedBuildingAt(int tileIndex) const
{
    for (IndexT i = 0; i < this->ownedBuildings.Size(); i++)
    {
        if (TileOf(this->ownedBuildings[i].building) == tileIndex)
        {
            return i;
        }
    }
    return InvalidIndex;
}

//------------------------------------------------------------------------------
void
HvPlayerState::SetBuildingBlinking(bool blink, Game::HvBuilding* building)
{
    Ptr<Message::BuildingSetBlinking> msg = Message::BuildingSetBlinking::Create();
    msg->blink = blink;
    const int owner = building->GetInt(Game::HvBuilding::Owner);
    // Owners other than 1 and 2 get no colour assigned here, so the message keeps the one it was
    // created with.
    if (1 == owner)
    {
        msg->colour = 0xff0000ff;
    }
    else if (2 == owner)
    {
        msg->colour = 0xffff0000;
    }
    building->SendSync(msg);
    if (building->GetString(Game::HvBuilding::BuildingId) == "C" && HvInterfaceServices::HasInstance())
    {
        HvInterfaceServices::Instance()->SetHeadquartersBlinking(blink, owner);
    }
}

// Ends an occupation's effect on the building: full points again, no occupation running, and
// listeners told the new value. The entry in the occupations list is left for the caller to
// remove.
void
HvPlayerState::ResetBuilding(Game::HvBuilding* building, bool newMessage)
{
    const int full = building->GetInt(Game::HvBuilding::OccupationPoints);
    building->SetInt(Game::HvBuilding::OccupationPointsLeft, full);
    building->SetOccupationRunning(false);
    if (newMessage)
    {
        SendHealth(building, full);
    }
    else
    {
        this->healthMessage->value = full;
        building->SendSync(this->healthMessage);
    }
}

void
HvPlayerState::StartOccupation(Game::HvBuilding* building)
{
    const zString letter = building->GetString(Game::HvBuilding::BuildingId);
    Occupation occ;
    // Without the shell services the count is -1, which leads to the same fallback as a negative
    // table value. A table value of 0 passes and is captured on the first processing by an own
    // unit with nonnegative strength.
    occ.points = HvShellServices::HasInstance() ? HvShellServices::Instance()->GetOccupationPoints(letter) : -1;
    if (occ.points < 0)
    {
        // a letter missing from the match's table: the building's own full
        // points, never an instant capture
        occ.points = building->GetInt(Game::HvBuilding::OccupationPoints);
        if (occ.points <= 0)
        {
            z_printf("HvPlayerState::StartOccupation(): no occupation points for building '%s'!\n", Core::QuotedText(letter.Get()).Get());
            return;
        }
    }
    building->SetOccupationRunning(true);
    occ.tileIndex = TileOf(building);
    occ.building = building;
    occ.position = building->GetWorldPosition();
    this->occupations.Append(occ);
    // The occupying unit's marker is cleared, so NextReadyUnit no longer offers it.
    Game::HvUnit* unit = HvMapServices::Instance()->GetUnitOnTile(occ.tileIndex);
    if (unit)
    {
        this->SetBuildingBlinking(true, building);
        unit->SetMarkerState(0);
    }
}

// Looks only at the tile: whichever unit stands on an occupied tile counts as occupying.
bool
HvPlayerState::IsOccupying(Game::HvUnit* unit) const
{
    const int tile = TileOf(unit);
    for (IndexT i = 0; i < this->occupations.Size(); i++)
    {
        if (this->occupations[i].tileIndex == tile)
        {
            return true;
        }
    }
    return false;
}

// Must run while the unit is still on the building's tile, since that tile is the search key. Only
// the first matching occupation is ended; no match changes nothing.
void
HvPlayerState::AbortOccupation(Game::HvUnit* unit)
{
    const int tile = TileOf(unit);
    for (IndexT i = 0; i < this->occupations.Size(); i++)
    {
        if (this->occupations[i].tileIndex == tile)
        {
            Game::HvBuilding* building = this->occupations[i].building;
            const int full = building->GetInt(Game::HvBuilding::OccupationPoints);
            building->SetInt(Game::HvBuilding::OccupationPointsLeft, full);
            SendHealth(building, full);
            building->SetFinished(false);
            building->SetOccupationRunning(false);
            this->SetBuildingBlinking(false, building);
            this->occupations.EraseIndex(i);
            return;
        }
    }
}

// Ends each occupation on the tile. After an erase the index stays put, because the next entry has
// moved into that slot.
void
HvPlayerState::CancelOccupationsAt(int tileIndex)
{
    for (IndexT i = 0; i < this->occupations.Size();)
    {
        if (this->occupations[i].tileIndex == tileIndex)
        {
            Game::HvBuilding* building = this->occupations[i].building;
            this->ResetBuilding(building, true);
            this->SetBuildingBlinking(false, building);
            this->occupations.EraseIndex(i);
        }
        else
        {
            i++;
        }
    }
}

void
HvPlayerState::ProcessOccupations()
{
    this->buildingCaptured = false;
    for (IndexT i = 0; i < this->occupations.Size();)
    {
        bool removed = false;
        this->ProcessOccupation(i, removed);
        if (!removed)
        {
            i++;
        }
    }
    // A captured building's entry stays in the list during the loop above and is dropped here,
    // recognised by its new owner. Other entries carry on.
    if (this->buildingCaptured)
    {
        for (IndexT i = 0; i < this->occupations.Size();)
        {
            if (this->occupations[i].building->GetInt(Game::HvBuilding::Owner) == this->playerNumber)
            {
                this->occupations.EraseIndex(i);
            }
            else
            {
                i++;
            }
        }
    }
}

// Advances one occupation by a step. It sets removed only when it erases the entry itself, which
// tells the caller not to advance its index; a capture leaves the entry in place.
void
HvPlayerState::ProcessOccupation(IndexT index, bool& removed)
{
    Occupation& occ = this->occupations[index];
    Game::HvBuilding* building = occ.building;
    Game::HvUnit* unit = HvMapServices::Instance()->GetUnitOnTile(occ.tileIndex);
    if (0 == unit || unit->GetInt(Game::HvUnit::Owner) != this->playerNumber)
    {
        // no own unit on the building any more: the occupation is given up
        this->ResetBuilding(building, true);
        this->SetBuildingBlinking(false, building);
        this->occupations.EraseIndex(index);
        removed = true;
        return;
    }
    // A damaged unit captures more slowly. With 20 points, a unit of strength 10 needs two steps
    // (10, 0), while one of strength 7 needs three (13, 6, -1).
    occ.points -= unit->GetInt(Game::HvUnit::UnitStructurePoints);
    building->SetInt(Game::HvBuilding::OccupationPointsLeft, occ.points);
    this->healthMessage->value = occ.points;
    building->SendSync(this->healthMessage);
    if (occ.points > 0)
    {
        return;
    }

    const int oldOwner = building->GetInt(Game::HvBuilding::Owner);
    if (this->statistics)
    {
        // A building taken from player 1 or 2 moves one count from the loser to the captor, and
        // the loser's count stops at 0. Any other previous owner counts as neutral.
        if (1 == oldOwner || 2 == oldOwner)
        {
            int& loser = this->statistics->buildingsTaken[oldOwner - 1];
            loser = std::max(0, loser - 1);
            this->statistics->buildingsTaken[this->StatIndex()]++;
        }
        else
        {
            this->statistics->neutralBuildingsTaken[this->StatIndex()]++;
        }
    }
    building->SetInt(Game::HvBuilding::Owner, this->playerNumber);
    building->UpdateOwnerTexture();
    HvMapServices::Instance()->RefreshProductionList(building);
    this->ResetBuilding(building, false);
    this->SetBuildingBlinking(false, building);
    // The building has to be in the owned list before StartHealEffect runs below, since that
    // method searches this list by tile.
    OwnedBuilding entry;
    entry.building = building;
    this->ownedBuildings.Append(entry);
    this->buildingCaptured = true;
    // Copied out first, because occ refers into the occupations array and would dangle if the
    // callback changed that array.
    const vector3 position = occ.position;
    const int tile = occ.tileIndex;
    if (HvCommandServices::HasInstance())
    {
        HvCommandServices::Instance()->OnBuildingOccupied(position, building);
    }
    this->StartHealEffect(tile);
}

//------------------------------------------------------------------------------
void
HvPlayerState::RemoveHealEffect(OwnedBuilding& entry)
{
    if (0 != entry.healEffect)
    {
        if (HvEffectServices::HasInstance())
        {
            HvEffectServices::Instance()->RemoveEffect(entry.healEffect);
        }
        entry.healEffect = 0;
        this->healEffectShown = false;
    }
}

// Run once per turn of this player: each owned building pays its income, and a damaged own unit on
// it is repaired. The task bar is refreshed once at the end.
void
HvPlayerState::StartTurn()
{
    HvMapServices* map = HvMapServices::Instance();
    for (IndexT i = 0; i < this->ownedBuildings.Size(); i++)
    {
        OwnedBuilding& entry = this->ownedBuildings[i];
        Game::HvBuilding* building = entry.building;
        const int income = building->GetInt(Game::HvBuilding::MoneyPerRound);
        this->money += income;
        if (this->statistics)
        {
            this->statistics->playerMoney[this->StatIndex()] += income;
        }
        Game::HvUnit* unit = map->GetUnitOnTile(TileOf(building));
        // With no unit, another player's unit or an undamaged one, there is nothing to heal, so a
        // leftover effect is removed. The income above has already been credited.
        if (0 == unit || unit->GetInt(Game::HvUnit::Owner) != this->playerNumber ||
            unit->GetInt(Game::HvUnit::UnitStructurePoints) >= unit->GetInt(Game::HvUnit::UnitMaxStructurePoints))
        {
            this->RemoveHealEffect(entry);
            continue;
        }
        // An effect still running from an earlier turn or from the capture is kept, so the
        // building never gets a second one.
        if (0 == entry.healEffect && HvEffectServices::HasInstance())
        {
            entry.healEffect = HvEffectServices::Instance()->StartEffect(HealEffect, unit->GetWorldTransform());
            this->healEffectShown = 0 != entry.healEffect || this->healEffectShown;
        }
        // a negative repair value of the table repairs nothing
        const int repair = std::max(0, map->GetTerrainRepair(building->GetString(Game::HvBuilding::Id)));
        const int full = unit->GetInt(Game::HvUnit::UnitMaxStructurePoints);
        // The sum is formed in 64 bits so a large repair value can't overflow before it is capped.
        // With a maximum of 10 and a repair of 2, 6 becomes 8 and 9 becomes 10.
        const int64_t healed = (int64_t)unit->GetInt(Game::HvUnit::UnitStructurePoints) + repair;
        const int points = (int)std::min<int64_t>(healed, full);
        SendHealth(unit, points);
        unit->SetInt(Game::HvUnit::UnitStructurePoints, points);
        // A unit that has just reached full strength loses the effect in the same turn.
        if (points == full)
        {
            this->RemoveHealEffect(entry);
        }
    }
    this->ShowMoney();
}

// Shows the effect without repairing anything; the points are added in StartTurn. It needs a
// damaged own unit on a tile with an owned building that has no effect yet.
void
HvPlayerState::StartHealEffect(int tileIndex)
{
    Game::HvUnit* unit = HvMapServices::Instance()->GetUnitOnTile(tileIndex);
    if (0 == unit || unit->GetInt(Game::HvUnit::Owner) != this->playerNumber ||
        unit->GetInt(Game::HvUnit::UnitStructurePoints) >= unit->GetInt(Game::HvUnit::UnitMaxStructurePoints))
    {
        return;
    }
    IndexT i = this->FindOwnedBuildingAt(tileIndex);
    if (InvalidIndex == i || 0 != this->ownedBuildings[i].healEffect || !HvEffectServices::HasInstance())
    {
        return;
    }
    matrix44 at;
    at.set_translation(this->ownedBuildings[i].building->GetWorldPosition());
    this->ownedBuildings[i].healEffect = HvEffectServices::Instance()->StartEffect(HealEffect, at);
    if (0 != this->ownedBuildings[i].healEffect)
    {
        this->healEffectShown = true;
    }
}

// Does nothing if this player owns no building on the tile or no effect is running there.
void
HvPlayerState::StopHealEffect(int tileIndex)
{
    IndexT i = this->FindOwnedBuildingAt(tileIndex);
    if (InvalidIndex != i)
    {
        this->RemoveHealEffect(this->ownedBuildings[i]);
    }
}
