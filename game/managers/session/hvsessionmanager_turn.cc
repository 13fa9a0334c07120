//------------------------------------------------------------------------------
//  hvsessionmanager_turn.cc
//  the turn state machine of the session manager
//------------------------------------------------------------------------------
#include <cstring>
#include "foundation/core/debug.h"
#include "framework/locale/localeserver.h"
#include "game/clients/hvgameclient.h"
#include "game/gamekernel/hvtextfield.h"
#include "game/managers/command/hvcommandcheck.h"
#include "game/managers/session/hvsessionhost.h"
#include "game/managers/session/hvsessionmanager.h"
#include "game/net/hvtcpslots.h"
#include "platform/system/process.h"
#include "platform/timing/clock.h"

namespace Managers
{
namespace
{
// Runs a match as a state machine: OnFrame takes one step of turnState per frame, then lets the
// in-process client of currentPlayer work. A local or computer move comes back through
// replyBuffer, an external program's answer through its TCP server and answerReader, and a remote
// match through AcceptRemoteMatch. Each way ends with the move in session, from which PlayMove and
// EndOfTurn carry on. A step that can't go on leaves its state as it is and is tried again next
// frame, so waiting blocks no frame. A program that fails to connect or answer in time puts the
// machine into Held.
double
NowSeconds()
{
    return (double)Platform::PerformanceCounter() / (double)Platform::PerformanceFrequency();
}

/// "number@SESSION@text": the text is everything after the second "@", so
/// a match text may hold "@" itself; leading "@" are skipped
bool
SplitReply(const zString& reply, zString& number, zString& keyword, zString& text)
{
    const char* s = reply.Get();
    const char* end = s + reply.Length();
    while (s < end && '@' == *s)
    {
        s++;
    }
    // Only the first two "@" count: "2@SESSION@a@b" gives number "2", keyword "SESSION" and text
    // "a@b". When nothing is left to search, memchr gets a length of zero and finds nothing, so
    // short replies end in false.
    const char* at1 = (const char*)memchr(s, '@', end - s);
    if (!at1)
    {
        return false;
    }
    const char* at2 = (const char*)memchr(at1 + 1, '@', end - at1 - 1);
    if (!at2)
    {
        return false;
    }
    number.Set(s, (int)(at1 - s));
    keyword.Set(at1 + 1, (int)(at2 - at1 - 1));
    text.Set(at2 + 1, (int)(end - at2 - 1));
    // An empty part fails the whole reply, so "2@SESSION@" is refused although both "@" are there.
    // The three outputs have been written by then, so a caller may use them only after true.
    return !number.IsEmpty() && !keyword.IsEmpty() && !text.IsEmpty();
}

/// why a match does not follow the running one, for the log
const char*
FollowingText(HvSession::Following following)
{
    // Each phrase completes a log line, as in "the answer of player 2 adds no move; it is
    // dropped", so a new one must fit after both "the answer of player %d" and "the received
    // match".
    switch (following)
    {
        case HvSession::OtherMatch: return "is another match";
        case HvSession::NoNewMove: return "adds no move";
        case HvSession::LeavesOutMoves: return "leaves out moves of the match";
        case HvSession::ChangesAMove: return "rewrites an earlier move";
        case HvSession::AnotherPlayersMove: return "adds a move of another player";
        case HvSession::WrongTurnNumber: return "adds a move of a wrong turn";
        case HvSession::SeveralMoves: return "adds more than one move";
        default: return "follows the match";
    }
}
} // namespace

//------------------------------------------------------------------------------
void
HvSessionManager::OnFrame()
{
    // Comes before the tests of running and pause, so ended child processes are collected in
    // frames without a match too.
    Platform::ReapChildren();
    if (this->running)
    {
        // Stands ahead of the pause test, so a refused program is reported even while the game is
        // paused.
        this->ReportProgramRefusals();
    }
    if (this->host->IsGamePaused() || !this->running)
    {
        return;
    }
    // The state step comes first: input gathered in LocalInput is fed to the client in the same
    // frame, and the reply is picked up by ReceiveMove in the next one.
    this->UpdateTurnState();
    this->PumpInProcessClient();
}

// Null when no client plays currentPlayer; callers have to test for it, as ReceiveSession does.
Client::HvGameClient*
HvSessionManager::GetCurrentClient() const
{
    int index = this->GetClientIndex();
    return index >= 0 ? this->clients[index] : 0;
}

int
HvSessionManager::GetClientIndex() const
{
    for (int i = 0; i < this->clients.Size(); i++)
    {
        if (this->clients[i]->GetPlayer() == this->currentPlayer)
        {
            return i;
        }
    }
    return -1;
}

// 0 stands for "no client", which HandOver answers by holding the match.
int
HvSessionManager::GetCurrentType() const
{
    Client::HvGameClient* client = this->GetCurrentClient();
    return client ? client->GetClientType() : 0;
}

// The host's name wins; the client setups are searched only while the name is still empty, so a
// setup with an empty name does not end the search. GetPlayerName, in contrast, asks the setups
// alone.
zString
HvSessionManager::PlayerName(int player)
{
    zString name = this->host->GetPlayerName(player);
    const Util::Array<HvClientSetup>& setups = this->session.GetClientSetups();
    for (int i = 0; name.IsEmpty() && i < setups.Size(); i++)
    {
        if (setups[i].GetPlayerNumber() == player)
        {
            name = setups[i].GetPlayerName();
        }
    }
    return name;
}

// Asks the host rather than thinkingWindowOpened, so it also closes a window whose flag was not
// set here. The flag is cleared in either case, so the next HandOver of a computer player opens
// the window again.
void
HvSessionManager::CloseThinkingWindow()
{
    if (this->host->IsComputerThinkingShown())
    {
        this->host->ShowComputerThinking(false);
    }
    this->thinkingWindowOpened = false;
}

//------------------------------------------------------------------------------
void
HvSessionManager::UpdateTurnState()
{
    // Taken once for the whole step; a case that changes the clients has to read it again, as
    // StartClients does.
    int type = this->GetCurrentType();
    bool computer = Client::HvGameClient::Computer == type || Client::HvGameClient::ExternalProgram == type;
    switch (this->turnState)
    {
        case SetUp:
            this->CreateClients();
            this->turnState = StartClients;
            break;

        case StartClients:
            // While InitClients returns false the state stays, and the start is tried again next
            // frame.
            if (this->InitClients())
            {
                type = this->GetCurrentType();
                this->turnState = Client::HvGameClient::RemotePlayer == type ? WaitRemote : HandOver;
            }
            break;

        case HandOver:
            if (0 == type)
            {
                // a match whose setups name no client for this player
                z_printf("HvSessionManager: no client plays player %d, the match is held\n", this->currentPlayer);
                this->host->ShowMessageBox("errorSessionWrong");
                this->HoldTurnMachine();
                break;
            }
            // Opening the window uses up this frame; the hand-over follows in the next one, when
            // the flag lets it pass.
            if (computer && !this->thinkingWindowOpened)
            {
                this->host->ShowComputerThinking(true);
                this->thinkingWindowOpened = true;
                break;
            }
            this->host->SetEndOfTurnEnabled(false);
            if (Client::HvGameClient::ExternalProgram == type)
            {
                // The leading "@SESSION@" is part of message and so of handedOverLength, which
                // later bounds the answer.
                zString message = zString("@SESSION@") + this->session.Write();
                // A negative handOverStart means that no wait is running. The first try stamps the
                // time and later frames keep it, so connectTimeout counts from the first try and
                // not from the latest.
                if (this->handOverStart < 0.0)
                {
                    this->handOverStart = NowSeconds();
                }
                // Tested before sending, so a refused program holds the match at once instead of
                // after connectTimeout.
                if (this->refusedPrograms.FindIndex(this->currentPlayer) != InvalidIndex)
                {
                    // the program's own connection was turned away, and why was said then: not waited out
                    z_printf("HvSessionManager: the opponent program of player %d was refused. The match is held.\n",
                             this->currentPlayer);
                    this->handOverStart = -1.0;
                    this->HoldTurnMachine();
                }
                else if (this->SendToProgram(this->currentPlayer, message))
                {
                    // Sent: the connect wait ends here and the answer wait begins. ReceiveMove
                    // measures moveTimeout from moveStart, so it has to be stamped before the
                    // state changes.
                    this->handOverStart = -1.0;
                    this->moveStart = NowSeconds();
                    this->handedOverLength = message.Length();
                    this->turnState = ReceiveMove;
                }
                else if (NowSeconds() - this->handOverStart > this->connectTimeout)
                {
                    z_printf("HvSessionManager: the opponent program of player %d did not connect. The match is held.\n",
                             this->currentPlayer);
                    this->host->ShowMessageText(
                        HvSessionHost::LocaleTextArgs("programNotConnected{0:i}", { this->currentPlayer }));
                    // Reset before holding, so that a later hand-over gets its full connectTimeout
                    // and not the rest of this one.
                    this->handOverStart = -1.0;
                    this->HoldTurnMachine();
                }
                break;
            }
            // Every client that is not an external program gets the match in this way, a remote
            // player's too. SendSessionToClient leaves "READY" in replyBuffer, which WaitReady
            // uses up in a later frame.
            this->SendSessionToClient(this->currentPlayer);
            this->turnState = WaitReady;
            break;

        case WaitReady:
            if (this->WaitForReady(this->currentPlayer))
            {
                // Only Computer skips LocalInput; a computer's move needs no commands from the
                // player.
                if (Client::HvGameClient::Computer == type)
                {
                    this->turnState = ReceiveMove;
                }
                else
                {
                    this->turnState = LocalInput;
                    this->host->SetEndOfTurnEnabled(true);
                }
            }
            break;

        case LocalInput:
            // With no commands waiting this collects nothing, and the machine swings between
            // LocalInput and ReceiveMove frame by frame until the player's commands have produced
            // a reply.
            this->CollectLocalInput();
            this->turnState = ReceiveMove;
            break;

        case WaitRemote:
            // AcceptRemoteMatch sets the flag once the move is in session. It stays set through
            // HandOver and PlayMove, because EndOfTurn still needs it.
            if (this->remoteMoveReceived)
            {
                this->turnState = HandOver;
            }
            break;

        case ReceiveMove:
            // Asked before the timeout, so an answer that is complete in this frame is taken even
            // if the time has just run out.
            if (this->ReceiveSession(this->currentPlayer))
            {
                this->moveStart = -1.0;
                this->turnState = PlayMove;
            }
            else if (!computer)
            {
                this->turnState = LocalInput;
            }
            else if ((this->moveStart >= 0.0) && (NowSeconds() - this->moveStart > this->moveTimeout))
            {
                // a program that never answers (or lost its link) holds
                // the match, as one that never connects does
                zString text;
                text.Format("The opponent program of player %d did not answer in time.", this->currentPlayer);
                z_printf("HvSessionManager: %s The match is held.\n", text.Get());
                this->host->ShowMessageText(text);
                this->moveStart = -1.0;
                // Ends a reading still under way, so that a late result is not taken as the answer
                // to a later hand-over.
                this->answerReader->Cancel();
                this->HoldTurnMachine();
            }
            break;

        case PlayMove:
            // a received move's copy waits until it has been played
            if (this->receivedUnplayed)
            {
                this->matchCopyWaits = true;
            }
            else
            {
                WriteMatchFile(this->session.Write(), MatchCopyPath);
            }
            if (computer || Client::HvGameClient::RemotePlayer == type)
            {
                if (computer)
                {
                    if (this->thinkingWindowOpened)
                    {
                        this->host->ShowComputerThinking(false);
                        this->thinkingWindowOpened = false;
                    }
                }
                else
                {
                    this->CloseThinkingWindow();
                }
                // Only the newest move of the player is played, as the moves before it are already
                // on the map.
                this->replayCommands = this->session.GetLastMove(this->currentPlayer).GetCommands();
                // Must be cleared before PlayCommands: a true left from the move before would end
                // WaitMovePlayed at once, and clearing it afterwards could wipe out a completion
                // reported during the call.
                this->movePlayed = false;
                if (Client::HvGameClient::RemotePlayer == type)
                {
                    this->host->SetWaitingForRemote(false);
                }
                this->host->PlayCommands(this->replayCommands);
                this->turnState = WaitMovePlayed;
            }
            else
            {
                // A local player's move goes on without PlayCommands.
                this->turnState = CloseTurn;
            }
            break;

        case WaitMovePlayed:
            // From here the move counts as accepted: the copy of the match without it is dropped,
            // and a received match may be kept.
            if (this->movePlayed)
            {
                this->computerMoveUnplayed = false;
                this->beforeMove.Clear();
                this->KeepReceivedMatch();
                this->turnState = CloseTurn;
            }
            break;

        case CloseTurn:
            this->EndOfTurn();
            break;

        case MatchOver:
            this->StopTurnMachine();
            break;

        case Held:
            break;

        case NextPlayerWindow:
            // A window opened here is waited for in WaitNextPlayer until it is closed. One that is
            // already up is not waited for, and the turn goes straight to HandOver.
            if (!this->host->IsNextPlayerShown())
            {
                this->host->ShowNextPlayer(this->PlayerName(this->currentPlayer));
                this->turnState = WaitNextPlayer;
            }
            else
            {
                this->turnState = HandOver;
            }
            break;

        case WaitNextPlayer:
            if (!this->host->IsNextPlayerShown())
            {
                this->turnState = HandOver;
            }
            break;

        default:
            break;
    }
}

//------------------------------------------------------------------------------
void
HvSessionManager::EndOfTurn()
{
    this->host->SetEndOfTurnEnabled(false);
    // The new turn is added before the host advances, so that whatever reads GetNumTurns from then
    // on sees it. With 4 turns, the last one complete, turn 5 is added and the round counter shows
    // 5.
    if (this->session.IsTurnComplete())
    {
        this->turnNumber = this->session.GetNumTurns() + 1;
        this->AddTurn(this->turnNumber);
        this->host->SetRoundCounter(this->turnNumber);
    }
    // AdvanceTurn is left out after a received remote move, so the flag has to be read here before
    // the next step clears it.
    if (!this->remoteMoveReceived)
    {
        this->host->AdvanceTurn();
    }
    this->remoteMoveReceived = false;
    // Brings session in line with currentPlayer before the live map is printed and
    // SaveContinueMatch is called.
    this->session.SetCurrentPlayer(this->currentPlayer);
    this->PrintLiveMap("turn over");
    if (this->session.GetSessionType() == "Remote")
    {
        this->host->SaveContinueMatch();
    }
    // Read after AdvanceTurn, so it tells the kind of the player who is current now, not of the
    // one whose turn was closed.
    int type = this->GetCurrentType();
    if (Client::HvGameClient::LocalPlayer == type)
    {
        this->localCommands.Clear();
    }
    this->host->SetEndOfTurnEnabled(false);
    this->CloseThinkingWindow();
    this->turnState = NextPlayerWindow;
    // A remote player needs no window on this machine, so the state set just before is replaced
    // and the wait starts with a cleared flag.
    if (Client::HvGameClient::RemotePlayer == type)
    {
        this->turnState = WaitRemote;
        this->remoteMoveReceived = false;
        this->host->SetWaitingForRemote(true);
    }
}

//------------------------------------------------------------------------------
void
HvSessionManager::SendSessionToClient(int player)
{
    zString text = this->session.Write();
    for (int i = 0; i < this->clients.Size(); i++)
    {
        Client::HvGameClient* client = this->clients[i];
        if (client->GetPlayer() != player)
        {
            continue;
        }
        // Input left from an earlier turn must not be fed to the client along with the new match.
        this->pendingInput.Clear();
        client->ReadSession(text);
        if (client->IsMoveReady())
        {
            // The mark is set here by the manager itself and is not a move; while it stands,
            // PumpInProcessClient asks the client for nothing.
            this->replyBuffer = "READY";
            this->replyRefused = false;
            zString line;
            line.Format("CLIENT %d READY", player);
            this->host->Print(line);
        }
    }
}

// Uses up the mark: replyBuffer has to be empty again before PumpInProcessClient can put the move
// there. A second call for the same hand-over returns false.
bool
HvSessionManager::WaitForReady(int player)
{
    if (this->replyBuffer == "READY")
    {
        this->host->Print(this->replyBuffer);
        this->replyBuffer.Clear();
        this->pendingInput.Clear();
        return true;
    }
    return false;
}

//------------------------------------------------------------------------------
bool
HvSessionManager::ReceiveSession(int player)
{
    Client::HvGameClient* client = this->GetCurrentClient();
    if (0 == client)
    {
        return false;
    }
    if (Client::HvGameClient::ExternalProgram == client->GetClientType())
    {
        return this->ReceiveProgramAnswer(player);
    }
    // A refused reply stays in the buffer with its flag set, so it is looked at and logged once
    // and not in every frame.
    if (this->replyBuffer.IsEmpty() || this->replyRefused)
    {
        return false;
    }
    zString number, keyword, text;
    if (!SplitReply(this->replyBuffer, number, keyword, text) || HvText::ReadDecimal(number.Get()) != player ||
        !(keyword == "SESSION"))
    {
        this->replyRefused = true;
        z_printf("HvSessionManager: the reply of player %d is no match of that player\n", player);
        return false;
    }
    HvSession received;
    int result = received.Read(text);
    if (0 != result)
    {
        z_printf("HvSessionManager: the match of player %d did not read (code 0x%x)\n", player, result);
        this->replyRefused = true;
        return false;
    }
    // a computer's move is kept once it has been played without a refusal;
    // until then a save keeps the match without it
    this->computerMoveUnplayed = Client::HvGameClient::Computer == client->GetClientType();
    if (this->computerMoveUnplayed)
    {
        // Has to be written before session is replaced, or the kept text would already hold the
        // computer's move.
        this->beforeMove = this->session.Write();
    }
    // An in-process client's match replaces the running one as a whole, whereas a program's answer
    // has only its one new move taken over.
    this->session = received;
    zString line;
    line.Format("END TURN %d player %d", this->session.GetNumTurns(), player);
    this->replyBuffer.Clear();
    this->host->Print(line);
    return true;
}

//------------------------------------------------------------------------------
/**
    An opponent program's answer is outside input. Its size is looked at
    before anything else (at most the match it was handed plus a move's
    worth), it is read on the answer reader's thread while the frames go
    on, and only the new moves of the player whose turn it is are taken;
    every refused answer is dropped and the machine waits for the next.
*/
bool
HvSessionManager::ReceiveProgramAnswer(int player)
{
    // An answer takes at least two calls: one hands the text to the reader, a later one fetches
    // the result. While the reader is busy no further message is taken from the program.
    if (this->answerReader->IsBusy())
    {
        if (!this->answerReader->IsDone())
        {
            return false;
        }
        HvSession received;
        int result = this->answerReader->Finish(received);
        if (0 != result)
        {
            z_printf("HvSessionManager: the match of player %d did not read (code 0x%x)\n", player, result);
            return false;
        }
        if (!this->TakeProgramMoves(received, player))
        {
            return false;
        }
        z_printf("Session received.\n");
        zString line;
        line.Format("END TURN %d", this->session.GetNumTurns());
        this->host->Print(line);
        return true;
    }
    zString reply;
    if (!this->ReceiveFromProgram(reply, player))
    {
        return false;
    }
    zString number, keyword, text;
    // The reply must name the player whose turn it is: with player 2 on turn, "1@SESSION@..." is
    // dropped, and the machine goes on waiting.
    if (!SplitReply(reply, number, keyword, text) || HvText::ReadDecimal(number.Get()) != player ||
        !(keyword == "SESSION"))
    {
        return false;
    }
    // Checked before the reader gets the text, so oversized input costs no parsing. After a
    // message of 4000 characters an answer may have up to 4000 plus MaxAnswerGrowth.
    if ((text.Length() > this->handedOverLength + MaxAnswerGrowth) || !HvSession::FitsBounds(text))
    {
        z_printf("HvSessionManager: the answer of player %d is far larger than its match (%d bytes); it is dropped\n",
                 player, text.Length());
        return false;
    }
    this->answerReader->Begin(text);
    // False although the answer was accepted for reading, since no move is in session yet.
    return false;
}

//------------------------------------------------------------------------------
/**
    Takes the move a program's answer adds to the running match. The
    answer must be this match, hold every move of it unchanged, and add
    one move of the player whose turn it is, of the newest move's turn or
    the next, as a dropped remote match's move, that holds no more than the
    rules let one move hold (told to the player). Nothing else of the
    answer is taken.
*/
bool
HvSessionManager::TakeProgramMoves(HvSession& received, int player)
{
    Util::Array<HvGameMove> added;
    const HvSession::Following following = received.CheckFollows(this->session, player, added);
    if (HvSession::Follows != following)
    {
        z_printf("HvSessionManager: the answer of player %d %s; it is dropped\n", player, FollowingText(following));
        return false;
    }
    // Follows guarantees exactly one entry in added, because none and several have results of
    // their own; added[0] relies on that. The move is tested against the match as it stood before
    // it.
    const zString why = HvCommandCheck::MoveBeyondMap(this->session, added[0], false);
    if (why.IsValid())
    {
        z_printf("HvSessionManager: the answer of player %d is dropped: %s\n", player, why.Get());
        this->host->ShowMessageBox("kiInvalidMove");
        return false;
    }
    // Written before AddMove, so that beforeMove is the match without the program's move until the
    // move has been played.
    this->beforeMove = this->session.Write();
    this->session.AddMove(added[0]);
    this->computerMoveUnplayed = true;
    return true;
}

//------------------------------------------------------------------------------
void
HvSessionManager::PumpInProcessClient()
{
    // One reply at a time: a waiting one, be it "READY" or a move, is not overwritten.
    if (!this->replyBuffer.IsEmpty())
    {
        return;
    }
    for (int i = 0; i < this->clients.Size(); i++)
    {
        Client::HvGameClient* client = this->clients[i];
        if (client->GetPlayer() != this->currentPlayer ||
            Client::HvGameClient::ExternalProgram == client->GetClientType() || !client->IsMoveReady())
        {
            continue;
        }
        if (Client::FeedCommands(*client, this->pendingInput))
        {
            // Builds the same form that SplitReply takes apart, for example "2@SESSION@" and then
            // the match text, so ReceiveSession can check player and keyword.
            this->replyBuffer.Format("%d@SESSION@", this->currentPlayer);
            this->replyBuffer.Append(client->WriteSession());
            this->replyRefused = false;
            return;
        }
    }
    // Input that led to no reply is dropped here, so it is not fed a second time in the next
    // frame.
    this->pendingInput.Clear();
}

// Commands of type -1 are ignored, so they never reach the joined input.
void
HvSessionManager::AddLocalCommand(const HvCommand& command)
{
    if (-1 != command.GetType())
    {
        this->localCommands.Append(command);
    }
}

void
HvSessionManager::CollectLocalInput()
{
    // Input still waiting for the client is not overwritten; newer commands stay in localCommands
    // until a later call.
    if (!this->pendingInput.IsEmpty() || this->localCommands.IsEmpty())
    {
        return;
    }
    zString joined;
    for (int i = 0; i < this->localCommands.Size(); i++)
    {
        if (i > 0)
        {
            joined.Append("@");
        }
        joined.Append(this->localCommands[i].ToString());
    }
    // Three commands a, b and c become "a@b@c". The list is emptied right after, or the same
    // commands would be sent again.
    this->pendingInput = joined;
    this->localCommands.Clear();
}

//------------------------------------------------------------------------------
/**
    The received match must be the running one played on by the current
    player alone (every move of the running match unchanged, then one move
    of the current player); that move is appended and nothing else of it
    is taken. The caller tells the player why a match is refused.
*/
bool
HvSessionManager::AcceptRemoteMatch(const zString& text)
{
    // An empty text changes nothing; it only asks whether a received move is waiting.
    if (text.IsEmpty())
    {
        return this->remoteMoveReceived;
    }
    // Cleared first, so that each refusal below leaves the machine in WaitRemote.
    this->remoteMoveReceived = false;
    HvSession received;
    if (0 != received.ReadDetached(text))
    {
        return false;
    }
    Util::Array<HvGameMove> added;
    const HvSession::Following following = received.CheckFollows(this->session, this->currentPlayer, added);
    if (HvSession::Follows != following)
    {
        z_printf("HvSessionManager: the received match %s; it is not taken\n", FollowingText(following));
        return false;
    }
    if (1 != added.Size())
    {
        z_printf("HvSessionManager: the received match adds %d moves, not one; it is not taken\n", added.Size());
        return false;
    }
    // Has to come before AddMove, so that the match without the received move is still at hand
    // until it has been played.
    this->beforeMove = this->session.Write();
    for (int i = 0; i < added.Size(); i++)
    {
        this->session.AddMove(added[i]);
    }
    this->remoteMoveReceived = true;
    // Makes PlayMove put off the match copy until the move has been played.
    this->receivedUnplayed = true;
    this->receivedText.Clear();
    return true;
}

// A flag left from an earlier move would end the wait at once, so it is cleared together with the
// change of state.
void
HvSessionManager::WaitForRemotePlayer()
{
    this->turnState = WaitRemote;
    this->remoteMoveReceived = false;
    this->host->SetWaitingForRemote(true);
}

void
HvSessionManager::ResumeAfterReplay()
{
    this->host->SetEndOfTurnEnabled(false);
    // The same step as in EndOfTurn: a replay that ends on a complete turn 3 opens turn 4, which
    // must be there before the round counter is set.
    if (this->session.IsTurnComplete())
    {
        this->turnNumber = this->session.GetNumTurns() + 1;
        this->AddTurn(this->turnNumber);
    }
    // the replay counted one past its last turn: the match's round is its newest turn
    this->host->SetRoundCounter(this->session.GetNumTurns());
    this->KeepReceivedMatch();
    this->PrintLiveMap("replayed");
    int type = this->GetCurrentType();
    if (Client::HvGameClient::LocalPlayer == type)
    {
        this->localCommands.Clear();
    }
    bool remote = this->session.GetSessionType() == "Remote";
    if (Held == this->turnState && !remote)
    {
        if (this->externalClientCount > 0)
        {
            this->InitClients();
        }
        // The state put back here is replaced by NextPlayerWindow just below, so the turn begins
        // anew and not in the middle of the step where it was held.
        this->ResumeTurnMachine();
        this->host->ShowNextPlayer(this->PlayerName(this->currentPlayer));
        this->turnState = NextPlayerWindow;
        return;
    }
    this->turnState = (remote && Client::HvGameClient::RemotePlayer == type) ? WaitRemote : HandOver;
    bool computer = Client::HvGameClient::Computer == type || Client::HvGameClient::ExternalProgram == type;
    if (computer && !this->host->IsComputerThinkingShown())
    {
        this->host->ShowComputerThinking(true);
        // With the flag set, HandOver does not open the window again and hands the match over
        // without the extra frame.
        this->thinkingWindowOpened = true;
    }
    else
    {
        this->CloseThinkingWindow();
    }
}

/**
    One line on the console of where the match stands, so that a match
    played on and the same match replayed from its file can be compared.
*/
void
HvSessionManager::PrintLiveMap(const char* when)
{
    const zString map = this->host->DescribeLiveMap();
    if (map.IsValid())
    {
        zString line;
        line.Format("MATCH %s: %s round %d player %d; %s", when,
                    Core::QuotedText(this->session.GetSessionId().Get()).Get(),
                    this->session.GetNumTurns(), this->currentPlayer, map.Get());
        this->host->Print(line);
    }
}

//------------------------------------------------------------------------------
void
HvSessionManager::NextPlayer()
{
    // 1 becomes 2, and everything else becomes 1. No turn is added here; the counter shows the
    // turns the session already has.
    this->currentPlayer = 1 == this->currentPlayer ? 2 : 1;
    this->session.SetCurrentPlayer(this->currentPlayer);
    this->host->SetRoundCounter(this->session.GetNumTurns());
}

void
HvSessionManager::SetRound(int round)
{
    // Changes only the replay's turn and the shown counter; session and turnNumber stay as they
    // are.
    this->replayTurn = round;
    this->host->SetRoundCounter(round);
}

zString
HvSessionManager::GetPlayerName(int player) const
{
    const Util::Array<HvClientSetup>& setups = this->session.GetClientSetups();
    for (int i = 0; i < setups.Size(); i++)
    {
        if (setups[i].GetPlayerNumber() == player)
        {
            return setups[i].GetPlayerName();
        }
    }
    return zString();
}

void
HvSessionManager::HoldTurnMachine()
{
    // A second hold must not save Held as the state to go back to, or ResumeTurnMachine would
    // leave the machine held.
    if (Held == this->turnState)
    {
        return;
    }
    this->savedTurnState = this->turnState;
    this->turnState = Held;
}

// Needs an earlier HoldTurnMachine, which is what fills savedTurnState.
void
HvSessionManager::ResumeTurnMachine()
{
    this->turnState = this->savedTurnState;
}

void
HvSessionManager::EndMatch()
{
    // a received or computer move that decided the match was played
    // without a refusal
    this->computerMoveUnplayed = false;
    this->KeepReceivedMatch();
    this->beforeMove.Clear();
    this->turnState = MatchOver;
    // From now on OnFrame returns before the state step, so no further turn is started.
    this->running = false;
    // no program is asked for a move again
    if (Net::HvTcpSlots::HasInstance())
    {
        Net::HvTcpSlots::Instance()->CloseTcpServers();
    }
    this->EndPrograms();
}

//------------------------------------------------------------------------------
bool
HvSessionManager::ReceiveFromProgram(zString& out, int player)
{
    // A player without a server gives false, the same as no message, so the caller simply asks
    // again in a later frame.
    Net::HvTcpServer* server = Net::HvTcpSlots::HasInstance() ? Net::HvTcpSlots::Instance()->GetServer(player) : 0;
    return server && server->ReceiveMessage(out, 0);
}

// False means "not sent yet"; HandOver then tries again each frame until connectTimeout.
bool
HvSessionManager::SendToProgram(int player, const zString& text)
{
    Net::HvTcpServer* server = Net::HvTcpSlots::HasInstance() ? Net::HvTcpSlots::Instance()->GetServer(player) : 0;
    if (!server)
    {
        return false;
    }
    server->Update();
    if (!server->Send(text, 0))
    {
        return false;
    }
    // the answer is this match and a move: a much longer one is refused at
    // its header, before its text is taken in
    server->SetMaxPayload(text.Length() + MaxAnswerGrowth);
    return true;
}
} // namespace Managers
