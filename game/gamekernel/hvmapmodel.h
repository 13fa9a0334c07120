#pragma once
//------------------------------------------------------------------------------
/**
    @class HvMapModel

    A rules simulator of one match without graphics: the tile grid with
    terrain, buildings and units, each player's money and unit limit, and
    non-owning pointers to the match's map record, rule tables and turn
    list. It is built from a session, replays the session's commands and
    tries new ones for the computer opponent.

    The model owns every unit record (the unit list); tiles and buildings
    point at them. Commands from outside are checked before they touch the
    model: a command that does not fit is refused with its code and leaves
    the model unchanged.
*/
#include "engine/util/zstring.h"
#include "foundation/util/array.h"

class HvSession;
class HvMap;
class HvMapPlayer;
class HvDamageTable;
class HvCoverAndMoveTable;
class HvOccupyMoveAttackTable;
class HvCargoTable;
class HvGameTurn;
class HvGameMove;
class HvCommand;
class HvTileType;
class HvBuildingType;
class HvUnitType;

class HvMapModel
{
public:
    struct Unit;
    struct Building;

    /// one square of the grid
    struct Tile
    {
        Tile();
        HvTileType* terrainType;
        zString terrainLetter;
        zString variant;
        int index;
        Unit* unit;
        Building* building;
        /// not used by the path search, which marks tiles in its own buffers
        bool open;
        Util::Array<Unit*> threats;
        int sector;
        int sortCover;
        int sortTurns;
    };

    /// a unit on the map or inside a transporter (position -1)
    struct Unit
    {
        Unit();
        HvUnitType* unitType;
        Unit* loadedUnit;
        zString unitLetter;
        int position;
        int owner;
        int structurePoints;
        int maxStructurePoints;
        bool occupying;
        int actionState;
        int sortValue;
        int counterDamage;
        int strikeDamage;
    };

    struct Building
    {
        Building();
        HvBuildingType* buildingType;
        zString buildingLetter;
        int position;
        int owner;
        int ownedSinceTurn;
        int occupationPoints;
        int productionMark;
        zString productionLetters;
        Util::Array<HvUnitType*> production;
        int sortCost;
    };

    struct PlayerEntry
    {
        PlayerEntry() : player(0), money(0), maxUnits(0) {}
        int player;
        int money;
        int maxUnits;
    };

    /// one step of a path
    struct PathNode
    {
        int tile;
        int total;
        int cost;
        int estimate;
        int danger;
        int parent;
    };

    /// a tile with a cost or an index
    struct TileEntry
    {
        TileEntry() : tile(0), value(0) {}
        Tile* tile;
        int value;
    };

    /// a unit type and how often it occurs
    struct TypeCount
    {
        TypeCount() : unitType(0), count(0) {}
        HvUnitType* unitType;
        int count;
    };

    /// planning figures of one unit type
    struct TypeRating
    {
        TypeRating();
        HvUnitType* unitType;
        float mobility;
        int movePoints;
        bool moveAndAttack;
        float averageDamage;
        int maxStructurePoints;
        int maxBattleRange;
        int minBattleRange;
        int buildCosts;
    };

    /// producible types rated against one reference type
    struct ProductionTable
    {
        ProductionTable() : referenceType(0) {}
        Util::Array<TypeRating> ratings;
        HvUnitType* referenceType;
    };

    /// number of tiles of one terrain base type
    struct TerrainCount
    {
        TerrainCount() : terrainType(0), count(0) {}
        HvTileType* terrainType;
        int count;
    };

    /// codes of the map parsers and of Execute
    enum
    {
        TilesRefused = 0x100000,
        BuildingsRefused = 0x200000,
        UnitsRefused = 0x300000,
        BasisRefused = 0x400000,
        MoveRefused = 0x800000,
        EndActionRefused = 0x900000,
        EnterRefused = 0xa00000,
        UnloadRefused = 0xb00000,
        AttackRefused = 0xc00000,
        OccupyRefused = 0xd00000,
        ProduceRefused = 0xe00000,
    };

    HvMapModel();
    virtual ~HvMapModel();
    HvMapModel(const HvMapModel&) = delete;
    HvMapModel& operator=(const HvMapModel&) = delete;

    //--- state and construction ---------------------------------------------
    /// drop units and buildings; size, strings and players stay
    void Clear();
    /// build from a session; 0 or a parser's code
    int Init(HvSession& session);
    int ParseMapStrings();
    int ParseTiles(const zString& text);
    int ParseBuildings(const zString& text);
    int ParseUnits(const zString& text);
    int ParseBasis(const zString& text);
    void ParseProduction(Util::Array<HvUnitType*>& list, int owner, const zString& letters);
    /// complete a fresh unit and take ownership; the caller places it
    void AddUnit(const zString& letter, int owner, Unit* unit);
    /// delete a unit of the list (and everything it carries)
    void RemoveUnit(Unit* unit);
    void AddMoney(int player, int amount);
    int GetMoney(int player) const;
    int GetMaxUnits(int player) const;
    void SetThreatsEnabled(bool flag) { this->threatsEnabled = flag; }
    HvUnitType* FindUnitType(const zString& letter, int owner) const;
    void CollectIncome(int player);
    void RepairUnits(int player);
    void FinishMove(int player);
    void AdvanceOccupation(int index);

    bool IsPositionValid(int index) const { return index >= 0 && index < this->tiles.Size(); }
    Tile& Map(int index) const;
    int GetIndex(int column, int row) const
    {
        if (column < 0 || column >= this->width || row < 0 || row >= this->height)
        {
            return -1;
        }
        const int index = column + row * this->width;
        return this->IsPositionValid(index) ? index : -1;
    }
    /// north, east, south, west; -1 off the map
    int GetNeighbour(int direction, int index) const
    {
        if (!this->IsPositionValid(index) || this->width <= 0)
        {
            return -1;
        }
        const int column = index % this->width;
        const int row = index / this->width;
        switch (direction)
        {
            case 0: return this->GetIndex(column, row - 1);
            case 1: return this->GetIndex(column + 1, row);
            case 2: return this->GetIndex(column, row + 1);
            case 3: return this->GetIndex(column - 1, row);
            default: return -1;
        }
    }
    /// column plus row difference; -1 when a or b is not on the map
    int GetDistance(int a, int b) const
    {
        if (!this->IsPositionValid(a) || !this->IsPositionValid(b) || this->width <= 0)
        {
            return -1;
        }
        const int dx = a % this->width - b % this->width;
        const int dy = a / this->width - b / this->width;
        return (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy);
    }
    bool HasUnit(int index, int mode) const;
    /// number of turns of the session's turn list (0 before Init)
    int GetNumTurns() const;
    /// re-read every tile's cover and enter costs from the cover-and-move
    /// table; the parsers do it, callers only after changing that table
    void RefreshTileCosts();

    //--- unit classes and selections ----------------------------------------
    bool IsTransporter(const zString& letter, int owner) const;
    bool IsUnitOfClass(const Unit* unit, int unitClass) const;
    bool IsUnitTypeOfClass(const HvUnitType* type, int unitClass) const;
    bool IsBuildingOfKind(const Building* building, int kind) const;
    Util::Array<Unit*> GetUnits(int ownerFilter, int unitClass, int actionFilter) const;
    Util::Array<Building*> GetBuildings(int ownerFilter, int kind, int productionFilter) const;
    bool IsTileThreatenedBy(int tile, int unitClass) const;
    Util::Array<Unit*> GetFreeTransporters(int ownerFilter, int actionFilter) const;
    Util::Array<Unit*> GetUnitsInBox(int tile, int radius, Util::Array<Unit*> units) const;

    //--- damage, cover and attack range -------------------------------------
    /// whole structure points from a base damage, a cover and a strength ratio
    static int ApplyDamageRule(int base, int cover, float ratio);
    int GetDamage(int attackerPos, int targetPos) const;
    int GetDamageAt(const Unit* unit, const HvUnitType* targetType, int position) const;
    int GetDamageWithPoints(const Unit* attacker, const Unit* target, int points, int position) const;
    int GetCover(int position) const;
    bool IsInAttackRange(const Unit* attacker, const Unit* target, int position) const;

    //--- movement costs and path search -------------------------------------
    int GetTileEnterCosts(int position, const HvUnitType* type, int owner) const;
    void FindPath(Util::Array<PathNode>& path, int goal, int start, const HvUnitType* type,
                  int owner, bool useOwner, bool avoidThreats) const;
    /// While on, a search asked again with the same goal, start, type,
    /// owner and threat mode gives the result of the first until the model
    /// changes; a planning step turns it on for its own length. Changes
    /// through the model's operations forget the stored results; code that
    /// writes the model's records directly calls StateChanged.
    void SetPathMemo(bool on) const;
    /// forget stored search results (see SetPathMemo)
    void StateChanged() const;

    //--- path costs, turns and orderings ------------------------------------
    int GetMoveCosts(const HvUnitType* type, int from, int to) const;
    int GetUnitMoveCosts(const Unit* unit, int target) const;
    int GetBuildingMoveCosts(const Unit* unit, const Building* building) const;
    int GetTurnsToReach(const HvUnitType* type, int from, int to, bool useOwner) const;
    bool CanReach(const HvUnitType* type, int from, int to, bool useOwner) const;
    int GetOccupationTurns(int tile, const Unit* unit) const;
    int GetNearestBuildingPosition(const Unit* unit, const Util::Array<Building*>& buildings) const;
    Unit* GetNearestUnit(const Util::Array<Unit*>& units, int tile) const;
    Unit* GetNearestFreeUnit(const Util::Array<Unit*>& units, int tile) const;
    int GetCheapestNeighbour(const Unit* unit, int tile) const;
    int GetBestCoverNeighbour(const Unit* unit, int tile) const;
    int GetBestTargetPosition(const Unit* unit, const Util::Array<Unit*>& targets) const;
    int GetFarthestStop(const Unit* unit, int target, bool avoidThreats) const;
    void SortBuildingsByMoveCosts(Util::Array<Building*>& buildings, const Unit* unit) const;
    void SortBuildingsByTypeMoveCosts(Util::Array<Building*>& buildings, const HvUnitType* type, int tile) const;
    void SortUnitsByMoveCosts(Util::Array<Unit*>& units, int tile) const;
    void SortUnitsByStructurePoints(Util::Array<Unit*>& units, bool descending) const;

    //--- attack estimate and threat lists -----------------------------------
    /// action state 0, or 1 with the right to attack after moving
    bool CanAct(const Unit* unit) const;
    /// the match's right of the unit's type to attack after moving
    bool MayMoveAndAttack(const Unit* unit) const;
    /// The one rule of a unit's turn: whether a unit in the action state
    /// (0 fresh, 1 moved, 2 done) may be the actor of a command of the type
    /// (the transporter of an unload). A move onto the unit's own tile is
    /// no command here: it changes nothing and is always carried out.
    static bool ActionAllowed(int actionState, int commandType, bool mayMoveAndAttack);
    /// the actor's action state after the command; for a produce or place
    /// command, the new unit's; an unloaded unit keeps its own state
    static int ActionStateAfter(int actionState, int commandType);
    bool CanStrikeTile(const Unit* unit, int tile, int from) const;
    void EstimateAttack(const Unit* attacker, const Unit* defender, int attackerPos, int targetPos,
                        int& damage, int& counter) const;
    void CollectEnemiesInRange(int position, int minimum, int maximum, int owner,
                               Util::Array<Unit*>& list) const;
    void UpdateThreats(int player);
    void AddThreatRange(Unit* unit, int position);
    void AddThreat(Unit* unit, int tile);

    //--- action checks ------------------------------------------------------
    bool CanMove(const Unit* unit, int target, int owner) const;
    bool CanMoveTo(const Unit* unit, int target) const;
    bool IsWithinMoveRange(const Unit* unit, int target) const;
    bool CanOccupy(const Unit* unit) const;
    bool GetAttackTargets(const Unit* unit, Util::Array<Unit*>& list) const;
    bool CanAttack(const Unit* unit, int target) const;
    bool CanAttack2(const Unit* unit, int target) const;
    bool CanEnter(const Unit* unit, int transporterPos) const;
    bool CanUnloadTo(const Unit* transporter, int target, int from) const;
    bool CanUnloadTowards(int goal, const Unit* transporter, int from) const;
    HvUnitType* FindProductionType(const Building* building, const zString& letter) const;
    bool CanProduceType(const Building* building, const zString& letter) const;
    bool CanProduce(const Building* building, const zString& letter) const;
    int CountUnitsOfType(const HvUnitType* type, int owner) const;
    HvUnitType* GetLastFieldedType(int player) const;

    //--- command execution --------------------------------------------------
    int Execute(HvCommand command, int player);
    int ExecuteMove(int from, int to, int player);
    int ExecuteEndAction(int position, int player);
    int ExecuteEnter(int from, int to, int player);
    int ExecuteUnload(int from, int to, int player);
    int ExecuteAttack(int from, int to, int player);
    int Strike(int attackerPos, int targetPos);
    int ExecuteOccupy(int position, int player);
    int ExecuteProduce(int position, const zString& letter, int player);
    int ExecutePlaceUnit(int position, const zString& letter, int owner);
    int ExecuteEndOfMove();
    int Move(Unit* unit, HvGameMove& move, int target);
    int EndAction(Unit* unit, HvGameMove& move, int position);
    int Occupy(Unit* unit, HvGameMove& move);
    int Attack(Unit* unit, HvGameMove& move, int target);
    int Enter(Unit* unit, HvGameMove& move, int transporterPos);
    int Unload(Unit* transporter, HvGameMove& move, int target);
    int Produce(Building* building, HvGameMove& move, const zString& letter);
    int EndMove(HvGameMove& move, int player);

    //--- tile sets ----------------------------------------------------------
    /// neighbours the unit can step to; value = its path cost
    Util::Array<TileEntry> GetReachableNeighbours(int position, const Unit* unit, bool onlyFree) const;
    /// tiles of the unit's battle ring around a target; value = path cost
    Util::Array<TileEntry> GetAttackTiles(int targetPos, const Unit* unit, bool onlyFree) const;
    /// free tiles the unit reaches in this move; value = 1
    Util::Array<TileEntry> GetMoveTiles(const Unit* unit) const;
    /// free tiles within the carried unit's move points; value = tile index
    Util::Array<TileEntry> GetUnloadTiles(int position, const Unit* transporter) const;
    Util::Array<Unit*> GetAdjacentUnits(int position, int ownerFilter) const;
    /// order by turns ascending, then cover descending; writes the tiles'
    /// sort scratch
    void SortTiles(Util::Array<TileEntry>& set, const Unit* unit) const;

    //--- transport turns and attack ordering --------------------------------
    int GetTransportTurns(int target, const Unit* transporter, bool useOwner) const;
    Util::Array<Unit*> GetUnitsWithinTurns(int target, int maximum, Util::Array<Unit*> units) const;
    void SortUnitsByTurns(Util::Array<Unit*>& units, int tile) const;
    void SortUnitsForAttack(Util::Array<Unit*>& units, const Unit* target) const;

    //--- production lists, type counts and counter types --------------------
    Util::Array<HvUnitType*> GetBuildingProduction(const Building* building, int unitClass) const;
    Util::Array<HvUnitType*> GetProducibleTypes(int ownerFilter) const;
    static void AddUniqueType(Util::Array<HvUnitType*>& list, HvUnitType* type);
    Util::Array<TypeCount> CountUnitTypes(int ownerFilter) const;
    static void AddTypeCount(Util::Array<TypeCount>& list, HvUnitType* type, int amount);
    static void SubtractTypeCounts(Util::Array<TypeCount>& list, const Util::Array<TypeCount>& other);
    /// count descending, equal counts in their old order
    static void SortTypeCounts(Util::Array<TypeCount>& list);
    /// how well a candidate type counters an enemy type
    float GetCounterScore(const HvUnitType* candidate, const HvUnitType* enemy) const;
    HvUnitType* ChooseCounterType(const Util::Array<HvUnitType*>& candidates, const HvUnitType* enemy) const;
    HvUnitType* ChooseAffordableCounterType(const Util::Array<HvUnitType*>& candidates,
                                            const HvUnitType* enemy) const;
    HvUnitType* GetBestCounterType(const HvUnitType* enemy, const Building* building) const;

    //--- unit-type rating and importance data -------------------------------
    Util::Array<HvUnitType*> GetUnitTypes(int ownerFilter) const;
    void KeepProducibleTypes(Util::Array<HvUnitType*>& types) const;
    TypeRating RateUnitType(HvUnitType* type);
    float GetAverageDamage(const HvUnitType* type) const;
    float GetMobility(const HvUnitType* type);
    static void CountTerrain(HvTileType* terrain, Util::Array<TerrainCount>& counts);
    void InsertByDamage(const HvUnitType* reference, const TypeRating& rating,
                        Util::Array<TypeRating>& ratings) const;
    Util::Array<TypeRating> RateTypesAgainst(const HvUnitType* reference, const Util::Array<HvUnitType*>& types);
    void BuildProductionTables();
    Util::Array<TypeRating> GetProductionTable(const HvUnitType* type) const;
    HvUnitType* ChooseProduction(const HvUnitType* type) const;
    /// per tile 15000000 when threatened, else 0, into the session and the shell
    void ComputeImportance(int player);

    //--- approach and attack positions --------------------------------------
    /// where to stop on the way to a target; stop -1 for a refused request
    struct ApproachResult
    {
        int stop;
        /// 1 when the last path tile examined held an own unit or a factory
        int flag;
    };
    /// a tile and the remaining cost from it
    struct ReachResult
    {
        int tile;
        int value;
    };
    ApproachResult GetApproachPosition(int target, const Unit* unit, int start, bool useMovePoints,
                                       bool stopNextToTarget) const;
    int GetAttackPosition(const Unit* unit, const Unit* targetUnit, int targetPos, int from) const;
    void FindReachableTile(ReachResult& result, int start, int goal, Util::Array<int>& costMap, int limit,
                           int costSoFar, const Unit* unit) const;

    //--- members ------------------------------------------------------------
    int ownPlayer;
    int width;
    int height;
    zString tileString;
    zString buildingString;
    zString unitString;
    zString basisString;
    HvMap* map;
    HvDamageTable* damageTable;
    HvCoverAndMoveTable* coverAndMoveTable;
    HvOccupyMoveAttackTable* occupy_move_attack;
    HvCargoTable* cargoTable;
    Util::Array<HvGameTurn>* turns;
    bool threatsEnabled;
    Util::Array<Unit*> units;
    Util::Array<Building> buildings;
    Util::Array<Tile> tiles;
    Util::Array<PlayerEntry> players;
    Util::Array<ProductionTable> productionTables;
    Util::Array<TerrainCount> terrainCounts;
    Util::Array<int>* importanceData;

private:
    struct Scratch;
    struct ThreatFinding;

    /// cover key of a tile: its building's, else its terrain's
    zString GetCoverKey(int position) const;
    /// the tile's enter cost for a movement class, ignoring units
    int GetClassCosts(int position, int baseType) const;
    /// the model's scratch buffers, made on first use (inline in the
    /// scratch header, as is GetClassCosts)
    Scratch& GetScratch() const;
    void MakeScratch() const;
    /// one bit per owner with a unit of more than 0 points
    uint64_t CountOwners() const;
    /// the path search into the scratch nodes; whether it reached the
    /// goal. With a `costLimit` of 0 or more (no threat avoidance) it may
    /// also give up once the goal cannot cost that little any more.
    bool Search(int goal, int start, const HvUnitType* type, int owner, bool useOwner, bool avoidThreats,
                int costLimit = -1) const;
    /// the path nodes from start to goal (stored or searched now), or null
    /// when there is no path; valid until the model changes
    const Util::Array<PathNode>* PathFor(int goal, int start, const HvUnitType* type, int owner, bool useOwner,
                                          bool avoidThreats) const;
    /// the last search's path to its goal into `path`
    void CopySearchPath(int goal, Util::Array<PathNode>& path) const;
    /// whether PathFor (goal, start, type, owner, true, false) would give a
    /// path of cost 0 to `limit`, from a search that may stop early
    bool PathCostWithin(int goal, int start, const HvUnitType* type, int owner, int limit) const;
    /// GetApproachPosition past its checks, without the memo
    ApproachResult FindApproachPosition(int target, const Unit* unit, int start, bool useMovePoints,
                                        bool stopNextToTarget) const;
    /// what the search pays to enter its goal (negative: it cannot)
    int GoalCost(int goal, const HvUnitType* type, int enterOwner) const;
    /// whether the search reaches the goal at a cost of at most `limit`
    bool ReachesWithin(const Unit* unit, int goal, int limit) const;
    /// the tiles a unit of another owner than the player threatens
    void FindThreatenedTiles(const Unit* unit, int player, ThreatFinding& finding) const;
    /// the battle ring around a position: tiles in ring-scan order
    void CollectRing(int position, int minRange, int maxRange, Util::Array<int>& ring) const;
    bool IsInRing(int center, int minRange, int maxRange, int tile) const;
    /// reset a building to its type's occupation points
    void ResetBuilding(int position);
    /// purge a unit from every threat list
    void ForgetThreat(const Unit* unit);
    Unit* NewUnit();
    void DeleteUnit(Unit* unit);

    mutable Scratch* scratch;
};

/// turns a model's path memo on for its own lifetime (see SetPathMemo)
class HvPathMemoScope
{
public:
    explicit HvPathMemoScope(const HvMapModel& m) : model(m) { m.SetPathMemo(true); }
    ~HvPathMemoScope() { this->model.SetPathMemo(false); }
    HvPathMemoScope(const HvPathMemoScope&) = delete;
    HvPathMemoScope& operator=(const HvPathMemoScope&) = delete;

private:
    const HvMapModel& model;
};
