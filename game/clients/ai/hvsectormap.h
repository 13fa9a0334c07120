#pragma once
//------------------------------------------------------------------------------
/**
    @class HvSectorMap

    The built-in computer opponent's working view of a match: its own map
    model, rebuilt from the session and replayed up to the start of the
    opponent's move, with a coarse grid of square sectors laid over it.
    ComputeMove plans the move step by step; every command goes through the
    model's issuers, so later steps see what earlier ones did.

    One sector map serves one move and is then thrown away.
*/
#include "foundation/util/array.h"
#include "game/gamekernel/hvmapmodel.h"

class HvSession;
class HvGameMove;
class HvGameTurn;
class HvOccupyMoveAttackTable;

class HvSectorMap
{
public:
    enum
    {
        SECTOR_MAP_ERROR_OK = 0,
    };

    typedef HvMapModel::Unit Unit;
    typedef HvMapModel::Building Building;
    typedef HvMapModel::Tile Tile;

    struct Sector
    {
        Sector() : visited(false) {}
        Util::Array<Tile*> tiles;
        Util::Array<Unit*> otherUnits;
        Util::Array<Unit*> otherOccupiers;
        Util::Array<Unit*> ownUnits;
        Util::Array<Building*> otherBuildings;
        bool visited;
    };

    /// a tile an attacker could strike from
    struct AttackPosition
    {
        AttackPosition() : position(-1), cover(0), counterDamage(0), damage(0) {}
        int position;
        int cover;
        int counterDamage;
        int damage;
    };

    struct Attacker
    {
        Attacker() : unit(0), unitPosition(-1), bestDamage(0), leastCounter(1000000000), targetPosition(-1) {}
        Unit* unit;
        int unitPosition;
        Util::Array<AttackPosition> positions;
        int bestDamage;
        int leastCounter;
        int targetPosition;
    };

    struct AttackTarget
    {
        AttackTarget() : target(0), cover(0), totalDamage(0) {}
        Unit* target;
        int cover;
        int totalDamage;
        Util::Array<Attacker> attackers;
    };

    HvSectorMap();
    virtual ~HvSectorMap();
    HvSectorMap(const HvSectorMap&) = delete;
    HvSectorMap& operator=(const HvSectorMap&) = delete;

    //--- state, replay and sector grid --------------------------------------
    int ReplayHistory(HvSession& session);
    bool IsMatchOpen() const;
    int GetMaxMovePoints() const;
    int GetMaxAttackRange() const;
    void BuildSectors();
    Sector CreateSector(int x, int y, int half) const;
    Util::Array<Unit*> GetSectorUnits(const Sector& sector, int ownerFilter, int unitClass, int actionFilter) const;
    Util::Array<Building*> GetSectorBuildings(const Sector& sector, int ownerFilter, int kind,
                                              int productionFilter) const;
    void UpdateSector(Sector& sector) const;
    Sector* GetSector(int column, int row) const;
    int GetSectorX(int index) const;
    int GetSectorY(int index) const;
    static void AddSectorUnique(Util::Array<Sector*>& list, Sector* sector);
    static void AddSectors(Util::Array<Sector*>& dest, const Util::Array<Sector*>& src);
    void CollectSectorRing(Util::Array<Sector*>& list, int tile, int distance);
    void FindSectorsAround(Util::Array<Sector*>& list, int tile);
    static void SortSectorsByEnemies(Util::Array<Sector*>& list, bool ascending);

    //--- attack planning ----------------------------------------------------
    void PlanAttacks(HvGameMove& move, int player);
    Util::Array<AttackTarget> CollectAttackTargets(const Util::Array<Unit*>& enemies);
    AttackTarget RateTarget(Unit* enemy, int horizon);
    static void SortTargets(Util::Array<AttackTarget>& targets);
    static void SortAttackers(Util::Array<Attacker>& attackers);
    static void SortAttackPositions(Util::Array<AttackPosition>& positions);
    static bool IsPositionTakenNext(int k, int l, const Util::Array<Attacker>& attackers);
    bool CanReachFreeBuilding(const Unit* unit, int turns) const;
    bool IsAttackTooCostly(const Unit* unit, int damage, int counter) const;

    //--- capturing buildings and transport ----------------------------------
    void SendOccupiers(HvGameMove& move, int player);
    void CaptureBuildings(HvGameMove& move, int player);
    void CaptureHeadquarters(HvGameMove& move, int player);
    void CaptureFactories(HvGameMove& move, int player);
    void CaptureCities(HvGameMove& move, int player);
    void CaptureBuilding(HvGameMove& move, int player, Building* building);
    void TransportUnit(HvGameMove& move, int player, Unit* carrier, Unit* passenger, int target);
    void MoveTransporterTowards(HvGameMove& move, Unit* carrier, Unit* passenger, int player);
    bool EnterTransporter(HvGameMove& move, Unit* carrier, Unit* passenger, int player);
    void MoveTransporterNextTo(HvGameMove& move, Unit* carrier, int target, int player);
    bool UnloadUnit(HvGameMove& move, Unit* carrier, int target, int player);
    bool MoveUnitAway(int tile, HvGameMove& move, int player);

    //--- defence, target sectors and retreat --------------------------------
    void DefendBases(HvGameMove& move, int player);
    void DefendHeadquarters(HvGameMove& move, int player);
    void DefendFactories(HvGameMove& move, int player);
    void ChooseTargetSectors();
    void AttackTargetSectors(HvGameMove& move, int player);
    void AttackSector(HvGameMove& move, int player, Sector* sector);
    void AttackUnit(HvGameMove& move, int player, Unit* enemy);
    void PruneSectorLists(Sector* sector) const;
    void SendDamagedUnitsHome(HvGameMove& move, int player);
    void MoveUnitTowards(HvGameMove& move, int player, Unit* unit, int tile);
    bool MoveAndAttack(HvGameMove& move, Unit* unit, Unit* enemy, int avoid);
    bool ClearBuildingTile(HvGameMove& move, Building* building, int position, int player);

    //--- move sequence and production ---------------------------------------
    int ComputeMove(HvGameMove& move, int player);
    void PlanProduction();
    int CountTransportNeed() const;
    void ProduceUnits(HvGameMove& move, int player);

    //--- members ------------------------------------------------------------
    int player;
    HvMapModel model;
    int maxMovePoints;
    int maxAttackRange;
    int sectorColumns;
    int sectorRows;
    Util::Array<Sector> sectors;
    HvOccupyMoveAttackTable* occupy_move_attack;
    Util::Array<HvGameTurn>* turns;
    Util::Array<Sector*> targetSectors;
    Util::Array<HvMapModel::TypeCount> productionPlan;

private:
    /// the model's issuers, with a refused command taken back out of the move
    int DoMove(Unit* unit, HvGameMove& move, int target);
    int DoAttack(Unit* unit, HvGameMove& move, int target);
    int DoOccupy(Unit* unit, HvGameMove& move);
    int DoEnter(Unit* unit, HvGameMove& move, int transporterPos);
    int DoUnload(Unit* transporter, HvGameMove& move, int target);
    int DoProduce(Building* building, HvGameMove& move, const zString& letter);
    int DoEndAction(Unit* unit, HvGameMove& move, int position);
    int Checked(HvGameMove& move, int numCommands, int result);
    /// attack the weakest unit in reach, else end the unit's action
    void StrikeOrStand(HvGameMove& move, Unit* unit);
    /// attack the weakest unit in reach; false when there is none
    bool StrikeWeakest(HvGameMove& move, Unit* unit);
    /// walk an occupier towards a building tile and start occupying
    void WalkTo(HvGameMove& move, int player, Unit* unit, int tile);
    /// clear a building tile of another owner of an own unit
    void ClearTile(int tile, HvGameMove& move, int player);
    void OccupyAt(HvGameMove& move, int tile);
    /// the units of the list within one move of an own factory's tile
    Util::Array<Unit*> GetFactoryThreats(int tile, const Util::Array<Unit*>& units) const;
    Unit* UnitAt(int tile) const;
    bool IsOwn(const Unit* unit) const { return unit && unit->owner == this->player; }
    /// restarts of the headquarters defence in this move
    int restarts;
    /// CanReachFreeBuilding answers while the targets are rated (the model
    /// does not change meanwhile)
    struct FreeBuildingAnswer
    {
        const Unit* unit;
        int turns;
        bool result;
    };
    Util::Array<FreeBuildingAnswer> freeBuildingAnswers;
    bool rating;
};
