#pragma once
//------------------------------------------------------------------------------
/**
    @class HvPlayerState

    The live map's bookkeeping of one player during a match: money, the
    player's units and buildings, the occupations of buildings under way,
    the healing of damaged units standing on the player's buildings, and
    the player's counters in the match statistics. The map manager holds
    one per player (numbers 1 and 2); the command manager drives them.

    The units are held by reference, so a unit stays alive while it is in
    the list; buildings are entities the map manager owns. Heal effects
    are handles of the visual-effects service.
*/
#include "engine/mathlib/vector3.h"
#include "engine/util/zstring.h"
#include "foundation/core/ptr.h"
#include "foundation/util/array.h"

struct HvMatchStatistics;
namespace Game
{
class HvBuilding;
class HvUnit;
} // namespace Game
namespace Message
{
class UpdateHealthMessage;
}

class HvPlayerState
{
public:
    struct OwnedBuilding
    {
        Game::HvBuilding* building = 0;
        /// the running heal effect, 0 for none
        int healEffect = 0;
    };
    struct Occupation
    {
        /// occupation points still to take
        int points = 0;
        /// the building's tile
        int tileIndex = -1;
        Game::HvBuilding* building = 0;
        /// the building's world position when the occupation started
        vector3 position;
    };

    /// takes the statistics record of the current match, if there is one
    HvPlayerState();
    ~HvPlayerState();
    HvPlayerState(const HvPlayerState&) = delete;
    HvPlayerState& operator=(const HvPlayerState&) = delete;

    void SetName(const zString& n) { this->name = n; }
    zString GetName() const { return this->name; }
    void SetPlayerNumber(int n) { this->playerNumber = n; }
    int GetPlayerNumber() const { return this->playerNumber; }
    /// sets the money and the player's money in the statistics
    void SetMoney(int amount);
    int GetMoney() const { return this->money; }
    /// adds (or with a negative amount takes) money and shows it on the task bar
    void AddMoney(int amount);
    int GetTurnsCompleted() const { return this->turnsCompleted; }
    void SetTurnsCompleted(int n) { this->turnsCompleted = n; }
    bool IsBuildingCaptured() const { return this->buildingCaptured; }
    bool IsHealEffectShown() const { return this->healEffectShown; }

    /// a unit that entered play, counted by its letter
    void AddUnit(Game::HvUnit* unit);
    /// a lost unit, its cargo with it; an occupation it made ends
    void RemoveUnit(Game::HvUnit* unit);
    /// counts a produced unit by its letter
    void CountProducedUnit(Game::HvUnit* unit);
    /// from where the last call stopped, wrapping once: the next unit whose
    /// marker state is not 0, or null
    Game::HvUnit* NextReadyUnit();
    const Util::Array<Ptr<Game::HvUnit>>& GetUnits() const { return this->units; }

    /// a building held when the level is built
    void AddBuilding(Game::HvBuilding* building);
    void RemoveBuilding(Game::HvBuilding* building);
    const Util::Array<OwnedBuilding>& GetOwnedBuildings() const { return this->ownedBuildings; }

    /// begins taking the building with the unit standing on it
    void StartOccupation(Game::HvBuilding* building);
    /// true when the unit stands on a building this player is occupying
    bool IsOccupying(Game::HvUnit* unit) const;
    /// ends the occupation at the unit's tile: points refilled, building ready
    void AbortOccupation(Game::HvUnit* unit);
    /// ends every occupation at the tile, leaving the buildings' markers
    void CancelOccupationsAt(int tileIndex);
    /// end of the player's turn: every occupation takes its unit's strength
    /// off the building; at 0 the building changes owner
    void ProcessOccupations();
    const Util::Array<Occupation>& GetOccupations() const { return this->occupations; }

    /// start of the player's turn: income of every building, healing of the
    /// player's damaged units standing on them
    void StartTurn();
    /// the heal effect on the player's building at the tile, when a damaged
    /// unit of the player stands there
    void StartHealEffect(int tileIndex);
    void StopHealEffect(int tileIndex);

    /// blinking in the owner's colour; a headquarters' minimap label too
    void SetBuildingBlinking(bool blink, Game::HvBuilding* building);

private:
    /// the statistics index of the player: 0 for player 1, else 1
    int StatIndex() const { return 1 == this->playerNumber ? 0 : 1; }
    void ProcessOccupation(IndexT index, bool& removed);
    /// points back to full and the capture bar told; occupation flag cleared,
    /// blinking stopped
    void ResetBuilding(Game::HvBuilding* building, bool newMessage);
    void RemoveHealEffect(OwnedBuilding& entry);
    /// the entry of ownedBuildings standing on the tile, or -1
    IndexT FindOwnedBuildingAt(int tileIndex) const;
    void ShowMoney();

    HvMatchStatistics* statistics;
    int nextUnitCursor;
    Ptr<Message::UpdateHealthMessage> healthMessage;
    Util::Array<Ptr<Game::HvUnit>> units;
    Util::Array<OwnedBuilding> ownedBuildings;
    Util::Array<Occupation> occupations;
    zString name;
    int money;
    int playerNumber;
    int turnsCompleted;
    bool buildingCaptured;
    bool healEffectShown;
};
