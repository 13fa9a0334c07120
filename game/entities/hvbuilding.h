#pragma once
//------------------------------------------------------------------------------
/**
    @class Game::HvBuilding

    A building on the map: its typed attributes by id (strings 0 "Id", 1
    "BuildingId" (type letter, "C" headquarters, "B" production base), 2
    "BuildingName", 3 "EmissiveMap"; the integers of HvMapBuilding: 4 base
    type, 5 owner (0 neutral, 1, 2), 6 income per round, 7 occupation
    points left, 8 full occupation points), whether an occupation of it
    runs, the units it can produce and its owner-coloured texture.

    GetInt, SetInt, GetString and SetString take attribute ids and hide the
    framework's row accessors of the same names (reach those through
    Game::Entity).

    State text: ids 0 to 7, the marker state and "true" or "false" for a
    running occupation (10 tokens); id 8 is not part of it.
*/
#include "game/entities/hventity.h"
#include "game/managers/render/hvtilemap.h"

namespace Game
{
class HvBuilding : public HvEntity, public HvMapBuilding
{
    FoundationDeclareClass(HvBuilding);
public:
    /// string attributes by id
    enum
    {
        Id = 0,
        BuildingId = 1,
        BuildingName = 2,
        EmissiveMap = 3,
    };
    /// one unit type the building can produce
    struct ProductionEntry
    {
        int buildCosts = 0;
        zString unitLetter;
        zString unitName;
    };

    HvBuilding();

    /// an id the building lacks logs and gives 0
    int GetInt(int id) const override;
    /// an id the building lacks logs and changes nothing
    void SetInt(int id, int value);
    /// an id the building lacks logs and gives "notFound"
    zString GetString(int id) const override;
    /// an id the building lacks logs and changes nothing
    void SetString(int id, const zString& value);

    void AddProductionEntry(const ProductionEntry& entry) { this->productionList.Append(entry); }
    void ClearProductionList() { this->productionList.Clear(); }
    Util::Array<ProductionEntry> GetProductionList() const { return this->productionList; }

    /// the emissive map with the owner's colour word ("neutral", "blue",
    /// "red") under "customizingTex:buildings", or under "fallbackTex:"
    /// when no such file exists
    zString BuildOwnerTexture() const;
    /// after an owner change: the owner texture to the graphics
    /// (Message::UpdateShaderParams, "EmsvMap0") and marker state 1
    void UpdateOwnerTexture();

    bool IsOccupationRunning() const { return this->occupationRunning; }
    void SetOccupationRunning(bool b) { this->occupationRunning = b; }

    zString WriteState() override;
    /// exactly 10 tokens
    bool ReadState(const Util::Array<zString>& tokens) override;

protected:
    ~HvBuilding() override;

private:
    zString id;
    zString buildingId;
    zString buildingName;
    zString emissiveMap;
    int buildingBaseType;
    int owner;
    int moneyPerRound;
    int occupationPointsLeft;
    int occupationPoints;
    bool occupationRunning;
    Util::Array<ProductionEntry> productionList;
};
} // namespace Game
FoundationRegisterClass(Game::HvBuilding);
