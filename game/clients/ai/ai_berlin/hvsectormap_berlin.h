#pragma once
//------------------------------------------------------------------------------
/**
    @class HvSectorMap_Berlin

    Working view of the alternative computer opponent for one move: its own
    map model of the match, the per-move evaluations (building values and
    threats, aggression), the unit behaviours, the command services the
    behaviours go through, and the production choice.

    Calling order: construct; FathomGameTurnHistory once; the client's
    pointers and copies; ComputeMove once; destroy.
*/
#include "game/gamekernel/hvmapmodel.h"
#include "foundation/core/ptr.h"
#include "foundation/util/array.h"
#include "foundation/util/fixedarray.h"
#include "foundation/util/dictionary.h"

class HvSession;
class HvGameMove;
class HvGameTurn;
class HvUnitType;

namespace Client
{
class UnitAI_Berlin;
}

class HvSectorMap_Berlin
{
public:
    /// letters of the unit types the opponent knows, in table order
    static const char* const UnitLetters;
    /// number of letters "A" to "K"
    static const int NumUnitLetters = 11;

    HvSectorMap_Berlin();
    ~HvSectorMap_Berlin();
    HvSectorMap_Berlin(const HvSectorMap_Berlin&) = delete;
    HvSectorMap_Berlin& operator=(const HvSectorMap_Berlin&) = delete;

    //--- state and accessors ------------------------------------------------
    /// build the model from the session and replay its turn list; 0 when
    /// every command was accepted, else the first refusal's code
    int FathomGameTurnHistory(HvSession& session);
    HvMapModel* GetMapModel() { return &this->mapModel; }
    HvMapModel::Tile* GetTileAtIndex(int index);
    float GetTileValue(int index);
    /// weight of the type's letter; 1 for a letter without a weight
    float GetUnitTypeWeight(const HvUnitType* type);
    /// column plus row difference; -2 when a or b is not on the map
    int GetDistance(int a, int b)
    {
        const int w = this->mapModel.width;
        if (!this->mapModel.IsPositionValid(a) || !this->mapModel.IsPositionValid(b) || w <= 0)
        {
            return -2;
        }
        const int dx = a % w - b % w;
        const int dy = a / w - b / w;
        return (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy);
    }
    bool IsAggressive() const { return this->aggressive; }
    bool HasFewUnits() const { return this->fewUnits; }
    int GetRemainingBehaviours() const { return this->remainingBehaviours; }
    bool IsFirstAttackPending() const { return this->firstAttackPending; }
    void SetPlayer(int p) { this->player = p; }
    void SetTurnIndex(int index) { this->turnIndex = index; }
    void SetUnitTypeWeights(Util::Array<float>* weights) { this->unitTypeWeights = weights; }
    void SetTileValues(Util::FixedArray<float>* values) { this->tileValues = values; }
    void SetTransportNeed(int n) { this->transportNeed = n; }
    void SetProductionSiteCount(int n) { this->productionSiteCount = n; }

    //--- building values and threats ----------------------------------------
    void ComputeBuildingValues();
    float GetBuildingValue(int index, int player);
    void ComputeBuildingThreats();
    Util::Dictionary<int, float>& GetBuildingThreats() { return this->buildingThreats; }
    /// threat -= amount for a threatened building; nothing otherwise
    void ReduceBuildingThreat(int position, float amount);
    int GetThreatenedBuildingPos() const { return this->threatenedBuildingPos; }
    int GetThreatLevel() const { return this->threatLevel; }
    void LowerThreatLevel() { this->threatLevel -= 2; }

    //--- production choice --------------------------------------------------
    /// add to scores (lower is better); flags may be null
    void ScoreUnitTypes(Util::Dictionary<char, int>& own, Util::Dictionary<char, int>& enemy,
                        Util::Dictionary<char, float>& scores, const Util::Array<bool>* flags);
    bool TestAggression();
    /// spend the money; one unit per level
    void ProduceUnits(HvGameMove& move, int depth);
    bool CanProduceAnything();

    //--- services for the behaviours ----------------------------------------
    bool AttackFrom(HvMapModel::Unit* unit, HvGameMove& move, int target, int attackFrom);
    bool EnterTransporter(HvMapModel::Unit* unit, HvGameMove& move, int transporterPos);
    bool UnloadTo(HvMapModel::Unit* transporter, HvGameMove& move, int target, int from);
    bool MoveTo(HvMapModel::Unit* unit, HvGameMove& move, int target);
    bool EndActionAt(HvMapModel::Unit* unit, HvGameMove& move, int target);
    bool OccupyAt(HvMapModel::Unit* unit, HvGameMove& move, int target);
    void UpdateAttackedTile(int tile);
    bool IsAttackedTile(int tile) const;
    bool IsBuildingGuarded(int pos);
    void RemoveTransporter(int pos);
    Util::Array<Ptr<Client::UnitAI_Berlin>>& GetTransporters() { return this->transporters; }
    /// take back the command an issuer appended when the model refused
    /// it, so that the move holds only accepted commands; true when accepted
    static bool IssueChecked(HvGameMove& move, int result);
    /// let a unit just set down by a transporter act at once
    void ActUnloadedUnit(const Ptr<Client::UnitAI_Berlin>& caller, HvMapModel::Unit* unit, HvGameMove& move);
    /// give a transporter just boarded a behaviour and let it act at once
    void InfantryLoaded(int pos, HvGameMove& move);
    /// unbind the behaviours whose unit the model has deleted (a counter
    /// strike destroyed it, with its cargo); called after every attack
    void ForgetRemovedUnits();

    //--- move planning ------------------------------------------------------
    /// append the player's commands and the end command; always 0
    int ComputeMove(HvGameMove& move, int player);
    /// sort order of the behaviours: higher priority first
    static bool IsBehaviourBefore(const Ptr<Client::UnitAI_Berlin>& a, const Ptr<Client::UnitAI_Berlin>& b);

    //--- members ------------------------------------------------------------
    Util::FixedArray<int>* tileCovers;
    int turnIndex;
    bool aggressive;
    bool fewUnits;
    int threatenedBuildingPos;
    int threatLevel;
    int player;
    bool firstAttackPending;
    int transportNeed;
    int productionSiteCount;
    Util::FixedArray<float> buildingValuesPlayer1;
    Util::FixedArray<float> buildingValuesPlayer2;
    HvMapModel mapModel;
    Util::Array<HvGameTurn>* turns;
    Util::Array<float>* unitTypeWeights;
    Util::Dictionary<int, float> buildingThreats;
    int totalIncome;
    Util::FixedArray<float>* tileValues;
    Util::Array<Ptr<Client::UnitAI_Berlin>> transporters;
    int remainingBehaviours;
    Util::Array<int> attackedTiles;
    Util::Array<Ptr<Client::UnitAI_Berlin>> behaviours;
    Util::Array<Ptr<Client::UnitAI_Berlin>> loadedBehaviours;
    /// a letter without a weight has been reported in this move
    bool unknownLetterReported;
};
