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
    |      | ("path_out_range"), the unit may move ("already_moved")         |
    | 2    | from tile on the map, a live unit on it, own                    |
    | 3    | tiles, two live units, own and same owner, "A"/"B" into "D"/"H" |
    |      | or, in a human move, what the cargo table carries               |
    |      | ("wrong_units"), in move range ("unit_too_far_away"),           |
    |      | transporter empty ("transporterFull")                           |
    | 4    | tiles, a live transporter and a free to tile, own unit,         |
    |      | "D"/"H" ("not_tranporter"), cargo aboard ("units_not_there"),   |
    |      | to tile a free neighbour the cargo can enter                    |
    |      | ("unit_too_far_away")                                           |
    | 5    | tiles, two units, own attacker and foreign target, both alive   |
    |      | ("units_dead"), target flagged ("out_attack_range"), the        |
    |      | attacker may attack ("already_moved")                           |
    | 6    | tiles, building and live unit on the to tile (the from tile, or |
    |      | the move just before came from it), own unit on a building of   |
    |      | another owner, a type that occupies ("wrong_units")             |
    | 7    | from tile, no unit ("unit_at_tile"), a base ("not_base"), own   |
    |      | ("wrong_owners"), producing ("base_produce_nothing"), the type  |
    |      | listed ("base_cant_produce"), affordable ("no_money"), below   |
    |      | the unit limit ("cannot_build")                                 |
    | 8, 9 | always valid                                                    |
    | 11   | only where placing is allowed (campaign moves): tile on the map,|
    |      | owner 1 or 2 and a letter "A" to "K" ("wrong_units"), tile free |
    |      | ("unit_at_tile")                                                |
    | else | refused without a key                                           |

    What a unit may still do after the earlier commands of its move is the
    map model's answer (HvMapModel::ActionAllowed on the action state a
    TurnTracker follows), asked the same way here, by the bound and by the
    model's own executors, so the live map plays no command a replay on
    the model refuses. A human's own-tile move (recorded ahead of an
    action) changes nothing, as on the model.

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
#include <unordered_map>
#include <unordered_set>
#include <vector>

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
        /// the commands of the same move played before this one (they
        /// give each unit's action state), or null
        const Util::Array<HvCommand>* earlier = 0;
        /// how many of earlier count
        int numEarlier = 0;
        /// a recorded move of a human player: a move onto the unit's own
        /// tile (recorded ahead of an action) is valid
        bool humanMove = false;
        /// which unit types may occupy (none, or no rows: any) and which
        /// may attack after moving (none: no type)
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
        /// whether the unit on the tile, or the unit it carries, may attack
        /// after moving; true when the map cannot tell
        virtual bool MayMoveAndAttack(int tile, bool carried) const { return true; }
    };

    /// the live map as a move begins, seen from the player to move; the
    /// rules, when given, tell which types attack after moving
    class LiveMoverMap : public MoverMap
    {
    public:
        LiveMoverMap(HvLiveMap* map, int player, const HvOccupyMoveAttackTable* rules = 0)
            : map(map), player(player), rules(rules)
        {
        }
        int NumTiles() const override;
        const char* BuildRefusal(int tile, const zString& letter) const override;
        bool MayMoveAndAttack(int tile, bool carried) const override;

    private:
        HvLiveMap* map;
        int player;
        const HvOccupyMoveAttackTable* rules;
    };

    /// the commands one unit may have in one move, end actions and own-tile
    /// moves included: the computer gives a unit at most four (move, act,
    /// end, end), a person's order three
    static const int CommandsPerUnit = 8;

    /**
        Follows each unit of a move from tile to tile through its commands,
        by the commands alone, keeping its action state as the map model
        sets it: a unit first named is fresh (0), one built in the move is
        done (2), one placed is fresh, and one unloaded keeps its state (a
        unit that boarded before the move comes out fresh). Each unit, each
        built or placed one and each cargo brought out counts its commands.
    */
    class TurnTracker
    {
    public:
        /// with the map, a unit first named stands on one of its tiles, a
        /// build names a base of the mover and each type's right to attack
        /// after moving is known
        explicit TurnTracker(const MoverMap* map = 0, bool placeAllowed = false);
        /// takes the next command; false with a locale key when the model
        /// refuses it for the unit's action state or it is past the bound
        /// (the unit's state is then unchanged); `last`: it ends the move
        bool Follow(const HvCommand& command, bool last, zString& key);
        /// the action state of the unit on the tile now; 0 for one not
        /// named yet
        int StateOn(int tile) const;
        /// the last refusal was that of the count of commands a unit
        bool PastCount() const { return this->pastCount; }

    private:
        struct Actor
        {
            int state = 0;
            int commands = 0;
            /// its cargo: -1 not known (boarded before), -2 none, or an actor
            int cargo = -1;
            /// its tile as the move began, -1 for one made in the move
            int start = -1;
            bool mayMoveAndAttack = true;
        };
        /// the actor on the tile, made for a unit first named; -1 when the
        /// map has no such tile or the tile was left empty in the move
        int At(int tile, const char*& why);
        int Arrive(int tile, int state);
        bool Count(int actor, zString& key);

        const MoverMap* map;
        bool placeAllowed;
        bool pastCount = false;
        int placed = 0;
        std::vector<Actor> actors;
        std::unordered_map<int, int> onTile;
        std::unordered_set<int> named;
        std::unordered_set<int> produced;
    };

    /// What a move may hold: what the map model lets each unit do after its
    /// earlier commands, at most CommandsPerUnit commands a unit, each base
    /// one unit, place-unit commands only when allowed, and an end command
    /// only as the last. With the map, a unit first named stands on a tile
    /// of the map and a build names a base of the mover that builds the
    /// unit, so a move never holds more than the map gives its mover. False
    /// with the failing command's index and a reason's locale key (and
    /// pastCount set when the count bound refused); the checks on the map
    /// decide the rest as the move is played.
    static bool CheckMoveBound(const Util::Array<HvCommand>& commands, bool placeAllowed, int& failing,
                               zString& key, const MoverMap* map = 0, bool* pastCount = 0);
    /// the one-line reason why the move holds more than CheckMoveBound
    /// allows, naming the command; empty when it does not
    static zString MoveBeyondRules(const HvGameMove& move, bool placeAllowed, const MoverMap* map = 0);
    /// the same for a move that would follow the match, on the map as the
    /// match's moves leave it
    static zString MoveBeyondMap(const HvSession& match, const HvGameMove& move, bool placeAllowed);
    /// the same for every move of a match, each on the map as the moves
    /// before it leave it; empty when all pass
    static zString MatchBeyondMap(const HvSession& match, bool placeAllowed);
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
    /// whether the map model lets the unit on the tile, after the move's
    /// earlier commands, be the actor of a command of the type
    static bool ActionAllowed(HvMapUnit* unit, int tile, int type, const Situation& s);

    HvRangeGrid rangeGrid;
};
