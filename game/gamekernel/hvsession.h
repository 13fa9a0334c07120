#pragma once
//------------------------------------------------------------------------------
/**
    @class HvSession

    The record of one match: header, rule tables, client setups, map, turn
    list and the computer opponent's importance data, with its XML form
    (root "Session"). Saved games, match files and the text exchanged with
    player clients and external opponent programs are all this document.
*/
#include "engine/util/zstring.h"
#include "foundation/util/array.h"
#include "game/gamekernel/hvcargotable.h"
#include "game/gamekernel/hvclientsetup.h"
#include "game/gamekernel/hvcovermovetable.h"
#include "game/gamekernel/hvdamagetable.h"
#include "game/gamekernel/hvgamemove.h"
#include "game/gamekernel/hvgameturn.h"
#include "game/gamekernel/hvmap.h"
#include "game/gamekernel/hvoccupy_move_attack_table.h"

class zStream;
class HvSessionShell;

class HvSession
{
public:
    /// codes of Read besides those of the record's parts
    enum
    {
        BadVersion = 0x20000000,        // version 0 or less
        NoSessionId = 0x30000000,       // session id "NONE"
        RuleTableRefused = 0x70000000,  // a table, MapStatistics or FreeplaySettings refused
        ClientSetupRefused = 0x71000000,// a setup text, or no Client element at all
        RulesDontFitMap = 0x72000000,   // a map letter or key unknown to the rule tables,
                                        // or a damage or cargo table not exactly "A" to "K"
        MapRefused = 0x80000000,        // or-ed with the map's code
        TurnRefused = 0x90000000,       // or-ed with the turn's code
        NotASession = 0xa0000000,       // empty, not XML, or no "Session" root
        MissingHeader = 0xa1000000,     // no SessionHeader or one of its attributes
        MissingTurnList = 0xa2000000,   // no GameTurnList
        TooLarge = 0xa3000000,          // beyond MaxTextLength or MaxElements
    };
    /// how a match stands to an earlier state of the same match (CheckFollows)
    enum Following
    {
        Follows = 0,            // every earlier move unchanged in its turn, then new moves of the player
        OtherMatch,             // another Session_ID
        NoNewMove,              // the same moves
        LeavesOutMoves,         // only the first moves of the earlier state
        ChangesAMove,           // an earlier move differs or stands in another turn
        AnotherPlayersMove,     // a new move is not the player's
        WrongTurnNumber,        // a new move is neither of the turn of the move before it nor of the next
        SeveralMoves,           // more than one new move, whoever made them
    };
    /// the largest match text read, and the most elements it may hold: far
    /// above any match the game writes, far below what would stall a read
    static const int MaxTextLength = 8 * 1024 * 1024;
    static const int MaxElements = 20000;
    /// the longest name a received match may carry (a player name, the
    /// MapName, the LevelName, a setup's reserved text), in bytes of UTF-8:
    /// twice a profile name's 32 characters, room for every name the
    /// program writes (a typed player name holds at most 13 Windows-1252
    /// characters, 39 bytes), short enough for one line of the task bar
    static const int MaxNameLength = 64;
    /// the longest MapStatistics or FreeplaySettings row value of a
    /// received match: a texture set and a profile's rule-set folder take
    /// under 150 bytes
    static const int MaxRowValueLength = 4 * MaxNameLength;

    /// whether a text fits the bounds above: a cheap look before any parse
    static bool FitsBounds(const zString& text);

    HvSession();
    virtual ~HvSession();

    /// fill the session from a session document; 0 or an error code
    int Read(const zString& text);
    /// the same without handing the rows to the game shell (a text that is
    /// only looked at, and a read on another thread than the main one)
    int ReadDetached(const zString& text);
    /// the whole session document
    zString Write() const;
    /// the same with the record's own statistics and settings rows, not the
    /// game shell's
    zString WriteDetached() const;
    /// the one form of a Session_ID that matches compare by: lower case
    static zString SessionKey(const zString& sessionId);
    /// the two texts name the same match (letter case aside)
    static bool SameSessionId(const zString& a, const zString& b);

    /// 0x20000000 bad version, 0x30000000 no session id, else 0
    int CheckValidity() const;
    /// store a move: into the newest turn while it holds fewer than two,
    /// else into a new turn numbered by the move
    void AddMove(HvGameMove move);
    /// newest move of the player (-1: of anyone); a move with player and
    /// turn number -1 when there is none
    HvGameMove GetLastMove(int player);
    /// whether this match is the earlier one with one new move of the
    /// player; on Follows that move is appended to added. Turns without
    /// moves are passed over.
    Following CheckFollows(const HvSession& earlier, int player, Util::Array<HvGameMove>& added) const;
    /// the newest turn holds one move per client setup
    bool IsTurnComplete() const;
    /// the newest turn, or null
    HvGameTurn* GetLastTurn();
    /// append copies of the unit type rows of one owner for another owner
    void CopyUnitTypes(int fromOwner, int toOwner);

    /// the game shell's services used by Read and Write (may be null)
    static void SetShell(HvSessionShell* shell);
    static HvSessionShell* GetShell();

    int GetVersion() const { return this->version; }
    void SetVersion(int v) { this->version = v; }
    int GetCurrentPlayer() const { return this->currentPlayer; }
    void SetCurrentPlayer(int p) { this->currentPlayer = p; }
    const zString& GetSessionId() const { return this->sessionId; }
    void SetSessionId(const zString& s) { this->sessionId = s; }
    const zString& GetMapName() const { return this->mapName; }
    void SetMapName(const zString& s) { this->mapName = s; }
    const zString& GetSessionType() const { return this->sessionType; }
    void SetSessionType(const zString& s) { this->sessionType = s; }
    /// UTF-8
    const zString& GetProfileName() const { return this->profileName; }
    void SetProfileName(const zString& s) { this->profileName = s; }
    const zString& GetLevelName() const { return this->levelName; }
    void SetLevelName(const zString& s) { this->levelName = s; }
    const zString& GetMapStatistics() const { return this->mapStatistics; }
    void SetMapStatistics(const zString& s) { this->mapStatistics = s; }
    const zString& GetFreeplaySettings() const { return this->freeplaySettings; }
    void SetFreeplaySettings(const zString& s) { this->freeplaySettings = s; }

    HvCoverAndMoveTable& GetCoverAndMoveTable() { return this->coverAndMoveTable; }
    const HvCoverAndMoveTable& GetCoverAndMoveTable() const { return this->coverAndMoveTable; }
    void SetCoverAndMoveTable(const HvCoverAndMoveTable& t) { this->coverAndMoveTable = t; }
    HvDamageTable& GetDamageTable() { return this->damageTable; }
    const HvDamageTable& GetDamageTable() const { return this->damageTable; }
    void SetDamageTable(const HvDamageTable& t) { this->damageTable = t; }
    HvCargoTable& GetCargoTable() { return this->cargoTable; }
    const HvCargoTable& GetCargoTable() const { return this->cargoTable; }
    void SetCargoTable(const HvCargoTable& t) { this->cargoTable = t; }
    HvOccupyMoveAttackTable& GetOccupyMoveAttackTable() { return this->occupyMoveAttackTable; }
    const HvOccupyMoveAttackTable& GetOccupyMoveAttackTable() const { return this->occupyMoveAttackTable; }
    void SetOccupyMoveAttackTable(const HvOccupyMoveAttackTable& t) { this->occupyMoveAttackTable = t; }

    Util::Array<HvClientSetup>& GetClientSetups() { return this->clientSetups; }
    const Util::Array<HvClientSetup>& GetClientSetups() const { return this->clientSetups; }
    HvMap& GetMap() { return this->map; }
    const HvMap& GetMap() const { return this->map; }
    Util::Array<HvGameTurn>& GetTurns() { return this->turns; }
    const Util::Array<HvGameTurn>& GetTurns() const { return this->turns; }
    int GetNumTurns() const { return this->turns.Size(); }
    Util::Array<int>& GetImportanceData() { return this->importanceData; }
    const Util::Array<int>& GetImportanceData() const { return this->importanceData; }

private:
    int ReadDocument(zStream& stream, const zString& text, HvSessionShell* readShell);
    zString WriteWith(HvSessionShell* writeShell) const;
    int ReadHeader(zStream& stream);
    int ReadRuleTables(zStream& stream);
    bool ReadValueRow(zStream& stream, const char* element, zString& value);
    int ReadClientSetups(zStream& stream);
    int CheckRulesAgainstMap() const;
    void ReadImportanceData(zStream& stream);
    int ReadTurns(zStream& stream);

    static HvSessionShell* shell;

    int version;
    int currentPlayer;
    zString sessionId;
    zString mapName;
    zString sessionType;
    zString profileName;
    zString levelName;
    zString mapStatistics;
    zString freeplaySettings;
    HvCoverAndMoveTable coverAndMoveTable;
    HvDamageTable damageTable;
    HvCargoTable cargoTable;
    HvOccupyMoveAttackTable occupyMoveAttackTable;
    Util::Array<HvClientSetup> clientSetups;
    HvMap map;
    Util::Array<HvGameTurn> turns;
    HvGameMove noMove;
    Util::Array<int> importanceData;
};
