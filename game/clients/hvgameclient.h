#pragma once
//------------------------------------------------------------------------------
/**
    @class Client::HvGameClient

    The source of one player's moves. A client keeps its own copy of the
    session, reads the whole match when its player's move is due, builds
    the move and hands the session back with the move added. The session
    manager creates the clients from the client setups and drives the one
    of the current player every frame, all on the main thread.

    Client types: 1 local player, 2 remote player, 3 built-in computer
    opponent, 4 external opponent program.
*/
#include "engine/util/zstring.h"
#include "foundation/util/array.h"
#include "game/gamekernel/hvgamemove.h"
#include "game/gamekernel/hvsession.h"

namespace Client
{
class HvGameClient
{
public:
    enum
    {
        LocalPlayer = 1,
        RemotePlayer = 2,
        Computer = 3,
        ExternalProgram = 4,
    };

    HvGameClient();
    virtual ~HvGameClient();
    HvGameClient(const HvGameClient&) = delete;
    HvGameClient& operator=(const HvGameClient&) = delete;

    /// one step of building the move from one command text; true when done
    virtual bool ComputeMove(const zString& text);
    /// take the match; -1 for an empty text, else the session reader's code
    virtual int ReadSession(const zString& text);
    /// the session with the move, once per read; else the empty text
    virtual zString WriteSession();
    virtual HvSession& GetSession();
    virtual bool IsMoveReady();
    virtual void ClearMove();
    /// close the move and pass the turn; the session text or empty
    virtual zString FinishMove();

    int GetClientType() const { return this->clientType; }
    int GetPlayer() const { return this->player; }
    void SetPlayer(int p) { this->player = p; }
    const zString& GetExternalProgram() const { return this->externalProgram; }
    void SetExternalProgram(const zString& path) { this->externalProgram = path; }
    bool IsProgramStarted() const { return this->programStarted; }
    void SetProgramStarted(bool flag) { this->programStarted = flag; }
    /// process id of the started external program, 0 for none
    int GetProgramProcess() const { return this->programProcess; }
    void SetProgramProcess(int id) { this->programProcess = id; }
    const HvGameMove& GetCurrentMove() const { return this->currentMove; }

protected:
    HvSession session;
    HvGameMove currentMove;
    zString externalProgram;
    int player;
    bool programStarted;
    int clientType;
    bool sessionReady;
    bool mayFinish;
    int programProcess;
};

/// the human at this machine: commands arrive as texts, "C9" ends the move
class HvLocalPlayerClient : public HvGameClient
{
public:
    HvLocalPlayerClient();
    bool ComputeMove(const zString& text) override;
    zString FinishMove() override;
};

/// a human on another machine: the match file already holds the move
class HvRemotePlayerClient : public HvGameClient
{
public:
    HvRemotePlayerClient();
    bool ComputeMove(const zString& text) override;
};

/// an external opponent program; the session manager talks to it over TCP
class HvCustomAiClient : public HvGameClient
{
public:
    HvCustomAiClient();
};

/**
    What creating the clients asks of the session manager: the client types
    of free play for a "Remote" session, and the resolution of an external
    program's path through the file server's assigns.
*/
class HvClientHost
{
public:
    virtual ~HvClientHost() {}
    /// free play's client type for player 1 (slot 0) or player 2 (slot 1)
    virtual int GetFreeplayClientType(int slot) = 0;
    /// an external program's path with its assigns resolved
    virtual zString ResolveProgramPath(const zString& path) = 0;
};

/**
    One frame of driving the current player's client: the pending command
    texts, joined with "@", are split and fed to ComputeMove in order (one
    empty text when there is none). True as soon as a call returns true;
    the remaining pieces are not fed.
*/
bool FeedCommands(HvGameClient& client, const zString& pending);

/// a new client of the type, or null for a type that has none
HvGameClient* CreateClient(int clientType);
/// one client per client setup of the session, in setup order
void CreateClients(const HvSession& session, HvClientHost& host, Util::Array<HvGameClient*>& clients);

} // namespace Client
