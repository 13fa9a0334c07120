#pragma once
//------------------------------------------------------------------------------
/**
    @class Client::UnitAI_Berlin

    Behaviour of one own unit of the alternative computer opponent for one
    move: rates the tiles the unit can reach (the candidates, best first)
    and turns the best one into commands through the sector map's services.
    The sector map uses this class itself for the letters "C", "E", "F",
    "G" and "I"; infantry, transporters and artillery have subclasses.

    The order of the virtual operations below is part of the class's
    contract: subclasses override them and add theirs after them.
*/
#include "framework/foundation/refcounted.h"
#include "game/gamekernel/hvmapmodel.h"
#include "foundation/util/array.h"
#include "foundation/util/fixedarray.h"

class HvSectorMap_Berlin;
class HvGameMove;
class HvUnitType;

namespace Client
{
class UnitAI_Berlin : public Foundation::RefCounted
{
    FoundationDeclareClass(UnitAI_Berlin);
public:
    /// one rated tile
    struct Candidate
    {
        Candidate();
        /// sets and returns total, the sum of the six ratings
        float Sum();
        /// attackTarget or actionTarget set
        bool HasTarget() const { return -1 != this->attackTarget || -1 != this->actionTarget; }

        /// compared before everything else when sorting (infantry only)
        int category;
        /// an own building where the unit should stand for repair
        bool repairHere;
        /// the tile the unit would go to
        int standTile;
        /// tile of the unit to attack from standTile, or -1
        int attackTarget;
        /// building to occupy, transporter to enter or tile to unload to, or -1
        int actionTarget;
        float attackRating;
        float tileRating;
        float targetRating;
        float repairRating;
        float occupyRating;
        float safetyRating;
        float total;
    };

    UnitAI_Berlin();

    /// rebuild the candidates
    virtual void Evaluate();
    /// no unit, unit done or destroyed
    virtual bool IsDone();
    /// append the unit's commands for this move
    virtual void Execute(HvGameMove& move);
    virtual void SetSectorMap(HvSectorMap_Berlin* sectorMap);
    /// stop tile on the way to a target within this move
    virtual int GetStepTowards(int targetTile);
    virtual void RateAttack(Candidate& c);
    virtual void RateTile(Candidate& c);
    virtual void RateTargets(Candidate& c);
    virtual void RateRepair(Candidate& c);
    virtual void RateOccupation(Candidate& c);
    virtual void RateSafety(Candidate& c);
    /// may insert a step towards a distant target; true when it did
    virtual bool PlanLongRangeMove(HvGameMove& move);
    /// the tiles reachable this move, the unit's own tile last
    virtual void CollectReachableTiles(Util::Array<int>& tiles);
    /// path to the nearest suitable building of owner
    virtual void FindPathToBuilding(Util::Array<HvMapModel::PathNode>& path, int startTile,
                                    bool includeOccupied, int owner);
    /// insert in list order; returns the index
    virtual int InsertCandidate(const Candidate& c);
    /// recursive step of CollectReachableTiles
    virtual void VisitReachable(int tile, Util::FixedArray<int>& costs, Util::Array<int>& tiles,
                                int remaining, HvMapModel::Unit* unit);

    void SetUnit(HvMapModel::Unit* u) { this->unit = u; }

    /// total of the first candidate, -1 without candidates
    float GetPriority() const;
    /// attackRating of the first candidate, -10000 without one or without attack target
    float GetAttackRating() const;
    bool HasCandidates() const { return this->candidates.Size() > 0; }
    /// unit set and more than 0 structure points
    bool HasLiveUnit() const;
    /// the unit carries a unit
    bool IsLoaded() const;
    int GetPosition() const;
    HvUnitType* GetUnitType() const;
    HvMapModel::Unit* GetUnit() const { return this->unit; }
    HvSectorMap_Berlin* GetSectorMap() const { return this->sectorMap; }
    const Util::Array<Candidate>& GetCandidates() const { return this->candidates; }

    /// true when the reachable tiles need no rating
    bool SkipsLocalRating();
    /// the model's CollectEnemiesInRange, from the units Evaluate gathered
    /// while it rates
    void CollectEnemiesInRange(int tile, int minimum, int maximum, int owner, Util::Array<HvMapModel::Unit*>& list);
    /// insert a step towards a distant target; its index or -1
    int ChooseLongRangeTarget();

protected:
    virtual ~UnitAI_Berlin();

    /// a unit on the map and how far it strikes (move points plus range),
    /// gathered once per Evaluate for RateSafety
    struct Reach
    {
        HvMapModel::Unit* unit;
        int column;
        int row;
        int reach;
    };

    /// whether a tile lies in the box Evaluate rates
    bool InRatedBox(int tile) const;

    Util::Array<Candidate> candidates;
    /// While Evaluate rates: the map's units in list order that are within
    /// their reach, or within this unit's maximum range, of the box around
    /// the rated tiles; empty otherwise
    Util::Array<Reach> reaches;
    /// of those, the ones within this unit's maximum range of the box
    Util::Array<Reach> inRange;
    bool reachesKnown;
    int boxColumn0 = 0;
    int boxColumn1 = -1;
    int boxRow0 = 0;
    int boxRow1 = -1;
    int boxRange = -1;
    HvMapModel::Unit* unit;
    HvSectorMap_Berlin* sectorMap;
};
} // namespace Client
