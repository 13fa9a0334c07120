#pragma once
//------------------------------------------------------------------------------
/**
    @class Managers::HvSessionManager

    Owns the running match: the match record, one player client per client
    setup and the turn state machine that hands the match to the current
    player's client and takes its move back.

    Set-up: StartCampaignMatch, StartFreeplayMatch or StartEditorMatch fill
    the record (a map that does not read shows "errorLoadingMap" and the
    match does not start), then StartMatch prepares it and starts the
    machine. Every client type goes through the same states:

    |  1 SetUp        |  8 PlayMove         |
    |  2 StartClients |  9 WaitMovePlayed   |
    |  3 HandOver     | 10 CloseTurn        |
    |  4 WaitReady    | 11 MatchOver        |
    |  5 LocalInput   | 12 Held             |
    |  6 WaitRemote   | 13 NextPlayerWindow |
    |  7 ReceiveMove  | 14 WaitNextPlayer   |

    In-process clients answer through replyBuffer with the texts an
    external program sends over TCP ("READY", or the player number,
    "@SESSION@" and the match text). An external program runs only from
    the "export/ai/" folder of the current profile (the stock one while no
    profile is current), by the file name of its setup's path.

    Everything runs on the main thread; nothing is stepped while the game is
    paused.
*/
#include "framework/game/manager.h"
#include "game/gamekernel/hvcommand.h"
#include "game/gamekernel/hvsession.h"
#include "game/managers/session/hvanswerreader.h"
#include "game/services/hvsessionservices.h"
#include "game/services/hvturnservices.h"

namespace Client
{
class HvGameClient;
}
class HvSessionHost;

namespace Managers
{
class HvSessionManager : public Game::Manager, public HvSessionServices, public HvTurnServices
{
    FoundationDeclareClass(HvSessionManager);
public:
    enum TurnState
    {
        SetUp = 1,
        StartClients = 2,
        HandOver = 3,
        WaitReady = 4,
        LocalInput = 5,
        WaitRemote = 6,
        ReceiveMove = 7,
        PlayMove = 8,
        WaitMovePlayed = 9,
        CloseTurn = 10,
        MatchOver = 11,
        Held = 12,
        NextPlayerWindow = 13,
        WaitNextPlayer = 14,
    };

    HvSessionManager();
    static HvSessionManager* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// the game's services; null installs the built-in stand-in
    void SetHost(HvSessionHost* host);
    HvSessionHost* GetHost() const { return this->host; }

    /// the per-match fields back to their start values
    void Reset();
    /// looks up the local address
    void OnStart() override;
    /// one step of the turn machine and one feed of the in-process client
    void OnFrame() override;

    /// 0, or -1 when the host name or its address cannot be found
    static int LookUpLocalAddress(zString& address, zString& name);
    /// the address as looked up now; empty on failure
    zString GetLocalAddress() const;
    const zString& GetHostName() const { return this->hostName; }

    zString GetSessionType() const override { return this->session.GetSessionType(); }
    void SetSessionType(const zString& t) { this->session.SetSessionType(t); }
    void SetLevelName(const zString& n) { this->session.SetLevelName(n); }
    void SetProfileName(const zString& n) { this->session.SetProfileName(n); }

    // starting a match
    /// on entering the Game state; false when the set-up left no map
    bool StartMatch();
    /// player 1 local against the built-in opponent, on "path.xml"
    void StartCampaignMatch(const zString& mapPath, const zString& name1, const zString& name2,
                            const zString& ruleSetFolder, const zString& levelName);
    void StartFreeplayMatch(const HvClientSetup& first, const HvClientSetup& second, const zString& mapPath,
                            const zString& ruleSetFolder, const zString& sessionType, const zString& levelName);
    /// two local players on the map
    void StartEditorMatch(const zString& mapPath, const zString& levelName);
    void StartNewMatch();
    void StartNewRemoteMatch();
    void PrepareMatch();

    // the match record
    void ClearClientSetups();
    void ClearSetupsAndTurns();
    /// a negative slot or player number is taken from the list's size
    void AddClientSetup(HvClientSetup setup);
    void StartTurnList();
    void AddTurn(int number);
    /// the map "path.xml"; false (with "errorLoadingMap") when it does not read
    bool LoadMap(const zString& mapPath);
    /// the last set-up's map was read; false after one that did not read
    bool IsMapLoaded() const { return this->mapLoaded; }
    /// why the last map given did not read; empty when it did
    const zString& GetMapError() const { return this->mapError; }
    /// the rule-set folder's damage table and customised type figures
    void LoadRuleSet(const zString& folder);
    /// occupation points of the building type of that letter, or -1
    int GetBuildingTypeValue(const zString& name) const;

    // clients
    void CreateClients();
    /// true once every external program has been started
    bool InitClients();
    bool StartCustomAiClient(Client::HvGameClient* client);
    /// ends the started opponent programs that still run, then deletes the clients
    void DeleteClients();
    /// ends the started opponent programs that still run
    void EndPrograms();
    /// shows at once why a program's own connection was turned away (its
    /// server tells it), and notes the player: its turn holds the match
    void ReportProgramRefusals();
    void ForgetProgramRefusal(int player);
    /// the program an external client's path stands for, or empty when the
    /// local folder holds no such program
    zString ResolveProgram(const zString& setupPath);
    int GetNumClients() const { return this->clients.Size(); }
    Client::HvGameClient* GetClient(int index) const { return this->clients[index]; }

    // saving
    /// the current player's closed move, or the record, into the file; while
    /// a move added to the running match is unplayed, the match as it stood
    /// before that move (so that its side moves again when it is taken up);
    /// false when it could not be written or no match was started
    bool SaveMatch(const zString& path);
    /// a loaded match text becomes the record, and the continue file once
    /// its start happened (KeepStartedMatch); a text that does not read
    /// changes neither (false)
    bool AdoptMatchText(const zString& text);
    /// the match's world is set up: a loaded match becomes the continue
    /// file and what its start wrote stays (a received match's files wait
    /// until its moves have been played)
    void KeepStartedMatch();
    /// the start did not happen: what it wrote is taken back and the
    /// continue file stays as it was
    void TakeBackStart();
    /// the match is left: a received match whose moves were never played
    /// keeps nothing of its start
    void LeaveMatch();
    /// a match read from a file: adopted, then started as a loaded match
    /// whose recorded turns are replayed; false (nothing changed) when the
    /// text does not read
    bool LoadMatchText(const zString& text);
    /// the replay of a loaded match's turns is asked for (after the
    /// last-events window)
    bool IsShowLastEventsRequested() const { return this->showLastEvents; }
    void ClearShowLastEvents() { this->showLastEvents = false; }
    /// the name a received match is kept under in the sessions folder
    /// (its Session_ID in lower case); empty when it did not come from one
    const zString& GetReceivedMatchName() const { return this->receivedMatchName; }
    void SetReceivedMatchName(const zString& name) { this->receivedMatchName = name; }
    /// the next match text loaded is a received match kept under that name:
    /// the continue file, and the loaded text at keepPath (none when empty),
    /// are written only once its moves have been replayed without a refusal;
    /// an empty name forgets a received file that was not loaded
    void ReceiveMatchFile(const zString& name, const zString& keepPath);
    /// a received match file, a received move or a computer player's move
    /// is in the record but has not yet been played without a refusal: the
    /// match's files stay as they were
    bool IsReceivedMoveUnplayed() const override { return this->receivedUnplayed || this->computerMoveUnplayed; }
    bool HasMatchBeforeMove() const override { return this->IsReceivedMoveUnplayed() && this->beforeMove.IsValid(); }
    /// write a text into a file; false when it cannot be written
    static bool WriteMatchFile(const zString& text, const zString& path);
    /// the marker of a remote match this computer created; empty for an id
    /// that cannot be a file name
    static zString SessionMarkerPath(const zString& sessionId);
    /// where the match is written after each received move
    static const char* const MatchCopyPath;

    // the turn machine
    void UpdateTurnState();
    void PumpInProcessClient();
    void SendSessionToClient(int player);
    bool WaitForReady(int player);
    bool ReceiveSession(int player);
    /// a command the local player carried out (type -1 is ignored)
    void AddLocalCommand(const HvCommand& command);
    void CollectLocalInput();
    /// the command manager's recorded commands
    void AppendCommand(const HvCommand& command) override { this->AddLocalCommand(command); }
    void WritePendingMove() override { this->CollectLocalInput(); }
    void OnMovePlayed(bool played) { this->movePlayed = played; }
    /// the gate's text of a received match file, which adds one move of
    /// the current player; the new remoteMoveReceived
    bool AcceptRemoteMatch(const zString& text);
    void WaitForRemotePlayer();
    void ResumeAfterReplay();
    void NextPlayer();
    int GetCurrentPlayer() const override { return this->currentPlayer; }
    void HoldTurnMachine() override;
    void ResumeTurnMachine() override;
    void EndMatch();
    void StopTurnMachine() override { this->running = false; }
    /// one message of the player's program, if one came
    bool ReceiveFromProgram(zString& out, int player);
    bool SendToProgram(int player, const zString& text);

    HvSession& GetSession() { return this->session; }
    int GetTurnState() const override { return this->turnState; }
    bool IsMatchEnded() const override { return MatchOver == this->turnState; }
    Util::Array<ClientSetup> GetClientSetups() const override;
    int GetNumTurns() const override { return this->session.GetNumTurns(); }
    void SetTurnState(int s) { this->turnState = s; }
    bool IsRunning() const { return this->running; }
    void SetRunning(bool r) { this->running = r; }
    int GetTurnNumber() const { return this->turnNumber; }
    void SetCurrentPlayer(int p) { this->currentPlayer = p; }
    void SetLoadedMatch(bool b) { this->loadedMatch = b; }
    /// a loaded match is being brought up to date
    bool IsLoadedSetUpDone() const { return this->loadedSetUpDone; }
    bool IsThinkingWindowOpened() const override { return this->thinkingWindowOpened; }
    const zString& GetRuleSetFolder() const { return this->ruleSetFolder; }
    /// seconds a started program has to connect before the machine is held
    void SetProgramConnectTimeout(double seconds) { this->connectTimeout = seconds; }
    /// seconds a program has for its move before the machine is held
    void SetProgramMoveTimeout(double seconds) { this->moveTimeout = seconds; }
    /// the most a program's answer may exceed the match handed to it by
    static const int MaxAnswerGrowth = 256 * 1024;

    // what the command manager's turns and replay ask (HvTurnServices)
    int GetLastMoveTurn() override { return this->session.GetLastMove(-1).GetTurnNumber(); }
    const Util::Array<HvGameTurn>& GetTurnList() const override { return this->session.GetTurns(); }
    /// replayTurn, shown on the round counter
    void SetRound(int round) override;
    void SwitchPlayer() override { this->NextPlayer(); }
    void OnMoveDone() override { this->ResumeAfterReplay(); }
    void WaitForRemoteTurn() override { this->WaitForRemotePlayer(); }
    void FinishTurnMachine() override { this->EndMatch(); }
    zString GetPlayerName(int player) const override;

    /// the turn a loaded match is replayed from; written by the command manager
    int replayTurn;

protected:
    ~HvSessionManager() override;

private:
    static HvSessionManager* Singleton;

    /// client of the current player, its index and type (0: none)
    Client::HvGameClient* GetCurrentClient() const;
    int GetClientIndex() const;
    int GetCurrentType() const;
    void CloseThinkingWindow();
    void EndOfTurn();
    /// the match's id, round, player and live map on the console
    void PrintLiveMap(const char* when);
    zString PlayerName(int player);

    HvSessionHost* host;
    HvSessionHost* ownHost;
    Util::Array<Client::HvGameClient*> clients;
    zString replyBuffer;
    /// the reply in replyBuffer did not read; it is not read again
    bool replyRefused;
    zString pendingInput;
    zString hostName;
    zString localAddress;
    zString ruleSetFolder;
    Util::Array<HvCommand> replayCommands;
    bool running;
    bool loadedMatch;
    bool showLastEvents;
    zString receivedMatchName;
    bool remoteMoveReceived;
    bool thinkingWindowOpened;
    int turnState;
    int savedTurnState;
    bool movePlayed;
    bool loadedSetUpDone;
    int externalClientsStarted;
    int currentPlayer;
    int turnNumber;
    HvSession session;
    Util::Array<HvCommand> localCommands;
    int externalClientCount;
    /// the last map given read; a match without one does not start
    bool mapLoaded;
    zString mapError;
    double connectTimeout;
    /// when the hand-over to the current program began; <0 when not waiting
    double handOverStart;
    /// the players whose program's connection was refused
    Util::Array<int> refusedPrograms;

    /// the received match file's moves have been played: its files are written
    void KeepReceivedMatch();
    /// the text into the current profile's "continue.hvs", with its
    /// "game.db4" as "continue.db4" in the same step (HvContinueFiles)
    void WriteContinueFile(const zString& text);
    /// a loaded match's text for the continue file, written once its start happened
    zString continueWaits;

    /// the program's answer: read aside, and only its new moves taken
    bool ReceiveProgramAnswer(int player);
    bool TakeProgramMoves(HvSession& received, int player);
    double moveTimeout;
    /// when the current program got the match; <0 when not waiting for it
    double moveStart;
    /// length of the match text handed to the current program
    int handedOverLength;
    Ptr<HvAnswerReader> answerReader;
    /// the next LoadMatchText is of a received match file
    bool receivedLoading;
    /// see IsReceivedMoveUnplayed
    bool receivedUnplayed;
    bool computerMoveUnplayed;
    /// the match's text before its unplayed newest move was added; empty
    /// once that move is played or when the whole match was received
    zString beforeMove;
    /// the received match file's text and where it is kept once played
    zString receivedText;
    zString receivedKeepPath;
    /// the match copy of a received move is written once the move is played
    bool matchCopyWaits;
};
} // namespace Managers
FoundationRegisterClass(Managers::HvSessionManager);
