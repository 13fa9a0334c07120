#pragma once
//------------------------------------------------------------------------------
/**
    @class Game::HvUnit

    A unit on the map: its typed attributes by id (the ids of HvMapUnit:
    strings 0 "Id", 1 "UnitId" (type letter "A" to "K"), 2 "UnitName", 5
    "State"; integers 3 "UnitBaseType", 4 "Owner", 6 "BuildCosts", 7
    "UnitMovePoints", 8 and 9 the battle ranges, 10 and 11 the current and
    full structure points), the tiles the command manager keeps for it,
    and the transporter mechanics: a transporter ("D" or "H") carries one
    unit and shows its loaded sign while it does.

    GetInt, SetInt, GetString and SetString here take attribute ids and
    hide the framework's row accessors of the same names; reach the row
    through Game::Entity (for example entity->Game::Entity::SetInt).

    State text: the twelve attributes, the marker state and "true" or
    "false" for carrying; a carrying transporter adds the cargo's letter,
    its tile and the turn it went in (14 or 17 tokens).
*/
#include "game/entities/hventity.h"
#include "game/managers/render/hvtilemap.h"

namespace Message
{
class UpdateTransform;
}

namespace Game
{
class HvUnit : public HvEntity, public HvMapUnit
{
    FoundationDeclareClass(HvUnit);
public:
    HvUnit();

    /// an id the unit lacks logs and gives 0
    int GetInt(int id) const override;
    /// an id the unit lacks logs and changes nothing
    void SetInt(int id, int value) override;
    /// an id the unit lacks logs and gives "notFound"
    zString GetString(int id) const override;
    /// an id the unit lacks logs and changes nothing
    void SetString(int id, const zString& value);

    /// transporters only: the hidden loaded-sign entity ("LoadedSign")
    void CreateLoadedSign();
    /// takes the cargo in unless this transporter carries one already
    void Load(HvUnit* cargo);
    /// lets the cargo out; it may act again unless it went in this turn
    void Unload();
    /// puts the loaded sign 1.0 above the carrying transporter
    void UpdateLoadedSign();

    zString WriteState() override;
    /// 14 tokens, or 17 for a carrying transporter whose cargo is recreated
    /// through the live map on its tile
    bool ReadState(const Util::Array<zString>& tokens) override;

    int GetTargetTile() const { return this->targetTile; }
    void SetTargetTile(int t) { this->targetTile = t; }
    int GetTileIndex() const { return this->tileIndex; }
    void SetTileIndex(int t) { this->tileIndex = t; }
    bool CarriesCargo() const { return this->carriesCargo; }
    bool GetAttackFlag() const { return this->attackFlag; }
    void SetAttackFlag(bool b) { this->attackFlag = b; }
    bool IsInTransporter() const { return this->inTransporter; }
    void SetInTransporter(bool b) { this->inTransporter = b; }
    Entity* GetLoadedSign() const { return this->loadedSign.get_unsafe(); }
    HvUnit* GetCargo() const { return this->cargo.get_unsafe(); }
    int GetLoadTurn() const { return this->loadTurn; }

    /// the translation of its transform
    vector3 GetPosition() const override;
    /// Message::UpdateHealthMessage to the unit
    void SendUpdateHealth(int points) override;
    /// Message::GfxSetVisible to the unit
    void SendGfxSetVisible(bool visible) override;

    /// true for the transporter letters "D" and "H"
    static bool IsTransporterLetter(const zString& letter);
    /// the turn a load happens in: the replay counter while turns are
    /// replayed, else the turns of the match; 0 without a session
    static int CurrentTurnNumber();

protected:
    ~HvUnit() override;

private:
    void ShowLoadedSign(bool visible);

    zString id;
    zString unitId;
    zString unitName;
    int unitBaseType;
    int owner;
    zString state;
    int buildCosts;
    int movePoints;
    int minBattleRange;
    int maxBattleRange;
    int structurePoints;
    int maxStructurePoints;

    int targetTile;
    int tileIndex;
    bool carriesCargo;
    bool attackFlag;
    bool inTransporter;
    Ptr<Entity> loadedSign;
    Ptr<HvUnit> cargo;
    int loadTurn;
    Ptr<Message::UpdateTransform> signTransform;
};
} // namespace Game
FoundationRegisterClass(Game::HvUnit);
