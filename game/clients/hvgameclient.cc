//------------------------------------------------------------------------------
//  hvgameclient.cc
//------------------------------------------------------------------------------
#include "game/clients/hvgameclient.h"
#include "foundation/core/debug.h"
#include "game/clients/hvaiclient.h"
#include "game/gamekernel/hvclientsetup.h"
#include "game/gamekernel/hvcommand.h"
#include "game/gamekernel/hvgameturn.h"

namespace Client
{
//------------------------------------------------------------------------------
HvGameClient::HvGameClient() :
    player(-1),
    programStarted(false),
    clientType(0),
    sessionReady(false),
    mayFinish(true),
    programProcess(0)
{
}

HvGameClient::~HvGameClient()
{
}

// The base never reports a finished move. HvCustomAiClient does not override this, so feeding it
// commands builds nothing.
bool
HvGameClient::ComputeMove(const zString& /*text*/)
{
    return false;
}

//------------------------------------------------------------------------------
int
HvGameClient::ReadSession(const zString& text)
{
    z_printf("Size of session: %d\n", text.Length());
    // An empty text is turned down before anything is changed, so the session, the move and
    // sessionReady keep their earlier values.
    if (text.IsEmpty())
    {
        return -1;
    }
    // Cleared before the read so that a failed one leaves the client not ready.
    this->sessionReady = false;
    int result = this->session.Read(text);
    z_printf("Result of Sesion::Read: %d\n", result);
    if (0 != result)
    {
        return result;
    }
    HvGameMove last = this->session.GetLastMove(-1);
    if (last.GetPlayer() == this->player)
    {
        // go on with the move the player made last
        this->currentMove = last;
    }
    else
    {
        this->ClearMove();
        this->currentMove.SetPlayer(this->player);
        this->currentMove.SetTurnNumber(this->session.GetNumTurns());
    }
    // Set only once session and currentMove agree. mayFinish is renewed with it, which lets
    // FinishMove close a move again after each successful read.
    this->sessionReady = true;
    this->mayFinish = true;
    return 0;
}

//------------------------------------------------------------------------------
zString
HvGameClient::WriteSession()
{
    if (!this->sessionReady)
    {
        return zString();
    }
    // Dropping the flag makes a second call return the empty text until another read succeeds.
    // IsMoveReady turns false with it.
    this->sessionReady = false;
    return this->session.Write();
}

// Hands out the client's own session by reference, so changes by the caller act on what
// WriteSession later writes.
HvSession&
HvGameClient::GetSession()
{
    return this->session;
}

bool
HvGameClient::IsMoveReady()
{
    return this->sessionReady;
}

// Touches the commands only; ReadSession sets the player and the turn number itself afterwards.
void
HvGameClient::ClearMove()
{
    this->currentMove.ClearCommands();
}

// The base has nothing to close. Only HvLocalPlayerClient overrides this, so the other clients
// answer with the empty text.
zString
HvGameClient::FinishMove()
{
    return zString();
}

//------------------------------------------------------------------------------
HvLocalPlayerClient::HvLocalPlayerClient()
{
    this->clientType = LocalPlayer;
}

//------------------------------------------------------------------------------
bool
HvLocalPlayerClient::ComputeMove(const zString& text)
{
    // The empty test must come first, since it guards the access to text[0]. Texts with another
    // first letter never reach the parser.
    if (text.IsEmpty() || 'C' != text[0])
    {
        return false;
    }
    HvCommand command;
    if (0 != command.Parse(text))
    {
        z_printf("%s\n", "COMPUTE COMMAND FAILD");
        return false;
    }
    z_printf("%s\n", "COMPUTE COMMAND");
    // Added before the test for "C9", so the ending command becomes part of the move too. Commands
    // before it return false, which lets FeedCommands go on to the next piece.
    this->currentMove.AddCommand(command);
    if (!(text == zString("C9")))
    {
        return false;
    }
    HvGameTurn* turn = this->session.GetLastTurn();
    HvGameMove* made = 0;
    // ReadSession may have resumed a move that already stands in the last turn. Such a move is
    // looked up here and overwritten in place, because adding it again would leave the player with
    // two. If several match, the last one is taken.
    if (turn)
    {
        for (int i = 0; i < turn->GetNumMoves(); i++)
        {
            if (turn->GetMove(i).GetPlayer() == this->player)
            {
                made = &turn->GetMove(i);
            }
        }
    }
    if (made)
    {
        *made = this->currentMove;
    }
    else
    {
        // with no turn at all AddMove opens one
        this->session.AddMove(this->currentMove);
    }
    z_printf("%s\n", "MOVE ADDED TO TURN");
    return true;
}

//------------------------------------------------------------------------------
zString
HvLocalPlayerClient::FinishMove()
{
    if (!this->sessionReady)
    {
        return zString();
    }
    // A move with commands is refused when the turn is complete or when mayFinish has been used up
    // since the last read.
    if (this->currentMove.GetNumCommands() > 0)
    {
        if (this->session.IsTurnComplete() || !this->mayFinish)
        {
            return zString();
        }
        this->mayFinish = false;
    }
    HvCommand end;
    end.SetType(HvCommand::EndMove);
    // The end command must be in the move before AddMove passes it to the session.
    this->currentMove.AddCommand(end);
    this->session.AddMove(this->currentMove);
    // The player is switched before writing, so the text already names the next one: 1 becomes 2,
    // anything else becomes 1.
    this->session.SetCurrentPlayer(1 == this->session.GetCurrentPlayer() ? 2 : 1);
    return this->session.Write();
}

//------------------------------------------------------------------------------
HvRemotePlayerClient::HvRemotePlayerClient()
{
    this->clientType = RemotePlayer;
}

// Nothing is computed here: the move counts as done as soon as a session has been read, and no
// longer once WriteSession has cleared the flag.
bool
HvRemotePlayerClient::ComputeMove(const zString& /*text*/)
{
    return this->sessionReady;
}

//------------------------------------------------------------------------------
HvCustomAiClient::HvCustomAiClient()
{
    this->clientType = ExternalProgram;
}

//------------------------------------------------------------------------------
bool
FeedCommands(HvGameClient& client, const zString& pending)
{
    Util::Array<zString> pieces = pending.Tokenize("@");
    if (pieces.IsEmpty())
    {
        // The call is made even without commands because HvAiClient advances one step per call and
        // takes no notice of the text.
        return client.ComputeMove(zString());
    }
    for (int i = 0; i < pieces.Size(); i++)
    {
        if (client.ComputeMove(pieces[i]))
        {
            return true;
        }
    }
    return false;
}

//------------------------------------------------------------------------------
HvGameClient*
CreateClient(int clientType)
{
    // The caller owns the new object and can delete it through the base pointer, as the destructor
    // is virtual.
    switch (clientType)
    {
        case HvGameClient::LocalPlayer: return new HvLocalPlayerClient;
        case HvGameClient::RemotePlayer: return new HvRemotePlayerClient;
        case HvGameClient::Computer: return new HvAiClient;
        case HvGameClient::ExternalProgram: return new HvCustomAiClient;
        default: return 0;
    }
}

//------------------------------------------------------------------------------
void
CreateClients(const HvSession& session, HvClientHost& host, Util::Array<HvGameClient*>& clients)
{
    const Util::Array<HvClientSetup>& setups = session.GetClientSetups();
    bool remote = session.GetSessionType() == zString("Remote");
    for (int i = 0; i < setups.Size(); i++)
    {
        int type = setups[i].GetClientType();
        // In a remote session the host decides the type of the first two setups. Later setups keep
        // the type they carry.
        if (remote && i < 2)
        {
            type = host.GetFreeplayClientType(i);
        }
        HvGameClient* client = CreateClient(type);
        if (0 == client)
        {
            // A setup without a matching client is skipped, so the list can be shorter than the
            // setups. Find a client by GetPlayer, not by its setup index.
            continue;
        }
        // Tests the type after the host's choice, so a slot the host turns into an external
        // program gets its path resolved too.
        if (HvGameClient::ExternalProgram == type)
        {
            client->SetExternalProgram(host.ResolveProgramPath(setups[i].GetExternalProgram()));
            client->SetProgramStarted(false);
        }
        // The constructor leaves the player at -1, and ReadSession compares the last move with
        // this number, so it must be set before the first read.
        client->SetPlayer(setups[i].GetPlayerNumber());
        clients.Append(client);
    }
}

} // namespace Client
