#pragma once
//------------------------------------------------------------------------------
/**
    @class HvCommandCheck

    Whether a command of another player's move may be played on the live
    map, and if not, the locale key of the reason. Each command type runs
    a fixed sequence of tests; the first that fails names the key:

    | type | tests (key when it fails)                                     |
    |------|----------------------------------------------------------------|
    | 1    | tiles on the map ("startgoal_out_map"), a live unit on the from |
    |      | tile ("units_not_there"), own unit ("wrong_owners"), no live    |
    |      | unit on the to tile ("unit_at_goal"), to tile in its move range |
    |      | ("path_out_range"), unit not finished ("already_moved")         |
    | 2    | from tile on the map, a live unit on it, own, not finished      |
    |      | unless it has just moved there ("already_moved")                |
    | 3    | tiles, two live units, own and same owner, "A"/"B" into "D"/"H" |
    |      | or, in a human move, what the cargo table carries               |
    |      | ("wrong_units"), in move range ("unit_too_far_away"),           |
    |      | transporter empty ("transporterFull"), unit not finished        |
    | 4    | tiles, a live transporter and a free to tile, own unit,         |
    |      | "D"/"H" ("not_tranporter"), cargo aboard ("units_not_there"),   |
    |      | to tile a free neighbour the cargo can enter                    |
    |      | ("unit_too_far_away"), transporter not finished                 |
    | 5    | tiles, two units, own attacker and foreign target, both alive   |
    |      | ("units_dead"), target flagged ("out_attack_range"), attacker   |
    |      | not finished unless it has just moved there, a ranged unit only |
    |      | from where it stood ("already_moved")                           |
    | 6    | tiles, building and live unit on the to tile (the from tile, or |
    |      | the move just before came from it), own unit on a building of   |
    |      | another owner, a type that occupies ("wrong_units"), not        |
    |      | finished                                                        |
    | 7    | from tile, no unit ("unit_at_tile"), a base ("not_base"), own   |
    |      | ("wrong_owners"), producing ("base_produce_nothing"), the type  |
    |      | listed ("base_cant_produce"), affordable ("no_money"), below   |
    |      | the unit limit ("cannot_build")                                 |
    | 8, 9 | always valid                                                    |
    | 11   | only where placing is allowed (campaign moves): tile on the map,|
    |      | owner 1 or 2 and a letter "A" to "K" ("wrong_units"), tile free |
    |      | ("unit_at_tile")                                                |
    | else | refused without a key                                           |

    A unit's own-tile move (recorded ahead of its action) needs a unit that
    has not finished, so each unit acts at most once a move.

    Before a move is played at all, CheckMoveBound holds it to what the
    rules let one move hold; the received-file gate and the opponent
    program's link ask the same bound, so every road a move comes by
    passes the one set of rules.

    Range tests use a range grid of the check's own, computed afresh with
    the map's move-range marks cleared, so a range shown on screen does not
    restrict them. Every tile index is tested against the tile table before
    any tile is read.
*/
#include "engine/util/zstring.h"
#include "foundation/util/array.h"
#include "game/gamekernel/hvcommand.h"
#include "game/managers/render/hvrangegrid.h"

class HvLiveMap;
class HvGameMove;
class HvOccupyMoveAttackTable;
class HvCargoTable;
class HvSession;

class HvCommandCheck
{
public:
    /// what a check reads besides the tile table
    struct Situation
    {
        HvLiveMap* map = 0;
        /// the player whose move is played
        int currentPlayer = 0;
        /// that player's money and number of units
        int money = 0;
        int unitCount = 0;
        /// the units a player may own; 0 or less: no limit
        int unitLimit = 0;
        /// place-unit commands may be played (a campaign)
        bool placeAllowed = false;
        /// the commands of the same move played before this one (a unit
        /// that has just moved may still attack), or null
        const Util::Array<HvCommand>* earlier = 0;
        /// how many of earlier count
        int numEarlier = 0;
        /// a recorded move of a human player: a move onto the unit's own
        /// tile (recorded ahead of an action) is valid
        bool humanMove = false;
        /// which unit types may occupy; none, or no rows: any
        const HvOccupyMoveAttackTable* rules = 0;
        /// what each transporter carries; in a human move a unit boards
        /// what this table allows besides the fixed letters
        const HvCargoTable* cargo = 0;
    };

    /// true when the command may be played; otherwise key holds the
    /// reason's locale key (empty for a type without checks)
    bool Check(const HvCommand& command, const Situation& situation, zString& key);

    /// the message box text of a refused command: the localised
    /// "kiInvalidMove", then player, command, turn, tiles, unit type,
    /// owner and the localised reason
    static zString Report(const zString& invalidMoveText, const HvCommand& command, int player, int turn,
                          const zString& refusalText);

    /// the map as it stands when a move begins, seen from its mover
    class MoverMap
    {
    public:
        virtual ~MoverMap() {}
        /// the tiles of the map
        virtual int NumTiles() const = 0;
        /// why the tile holds no base of the mover that builds the letter,
        /// as the produce check names it; null when it does
        virtual const char* BuildRefusal(int tile, const zString& letter) const = 0;
    };

    /// the live map as a move begins, seen from the player to move
    class LiveMoverMap : public MoverMap
    {
    public:
        LiveMoverMap(HvLiveMap* map, int player) : map(map), player(player) {}
        int NumTiles() const override;
        const char* BuildRefusal(int tile, const zString& letter) const override;

    private:
        HvLiveMap* map;
        int player;
    };

    /// What a move may hold: each unit at most one move (its own tile for
    /// one that stays) and then one action (end, attack, occupy, enter or,
    /// for a transporter, unload), each base one unit, place-unit commands
    /// only when allowed, and an end command only as the last. With the
    /// map, a unit first named stands on a tile of the map and a build
    /// names a base of the mover that builds the unit, so a move never
    /// holds more than the map gives its mover. False with the failing command's
    /// index and a reason's locale key; the checks on the map decide the
    /// rest as the move is played.
    static bool CheckMoveBound(const Util::Array<HvCommand>& commands, bool placeAllowed, int& failing,
                               zString& key, const MoverMap* map = 0);
    /// the one-line reason why the move holds more than CheckMoveBound
    /// allows, naming the command; empty when it does not
    static zString MoveBeyondRules(const HvGameMove& move, bool placeAllowed, const MoverMap* map = 0);
    /// the same for a move that would follow the match, on the map as the
    /// match's moves leave it
    static zString MoveBeyondMap(const HvSession& match, const HvGameMove& move, bool placeAllowed);
    /// the same for every move of a match, each on the map as the moves
    /// before it leave it; empty when all pass
    static zString MatchBeyondMap(const HvSession& match, bool placeAllowed);
    /// ranged units ("J", "K") attack only from the tile they stood on
    static bool MayAttackAfterMoving(const zString& letter);

    /// the terrain letters no unit may be unloaded onto
    static const char* const BlockedUnloadTerrain;

    /// the nearest tile (Manhattan) to the tile without unit and building
    /// whose terrain the letter can enter; ties are broken by the 15-bit
    /// generator; -1 when there is none or the tile is off the map
    static int FindNearestFreeTile(HvLiveMap* map, int tile, const zString& letter);

private:
    bool CheckMove(const HvCommand& c, const Situation& s, zString& key);
    bool CheckEndAction(const HvCommand& c, const Situation& s, zString& key);
    bool CheckEnter(const HvCommand& c, const Situation& s, zString& key);
    bool CheckUnload(const HvCommand& c, const Situation& s, zString& key);
    bool CheckAttack(const HvCommand& c, const Situation& s, zString& key);
    bool CheckOccupy(const HvCommand& c, const Situation& s, zString& key);
    bool CheckProduce(const HvCommand& c, const Situation& s, zString& key);
    bool CheckPlace(const HvCommand& c, const Situation& s, zString& key);

    /// the flag of the tile in the unit's range of that mode
    bool InRange(int mode, HvMapUnit* unit, int tile);

    HvRangeGrid rangeGrid;
};
