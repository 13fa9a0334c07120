//------------------------------------------------------------------------------
//  hvcommandmanager_turns.cc
//  The moves of other players, the turn hand-over and the match end, the
//  checks of other players' commands, the replay of recorded turns and
//  the campaign's reinforcements.
//
//  Commands that come from outside this program (a computer client, an
//  external program, a remote player's match file, a saved match being
//  replayed) are checked against the live map before they touch it, and a
//  move that holds more than the rules let one move hold is refused whole
//  before its first command. A
//  refused command of a computer client is reported as the computer's
//  invalid move; one of a human's recorded move as a match file that does
//  not fit, in the player's words. Either way the command is not played,
//  the playback stops and the match is left for the main screen (state
//  21).
//------------------------------------------------------------------------------
#include "game/managers/command/hvcommandmanager.h"
#include "game/managers/command/hvcommandaccess.h"

#include <cstdlib>
#include "foundation/core/debug.h"
#include "framework/locale/localeserver.h"
#include "framework/message/entitymessages.h"
#include "game/entities/hvbuilding.h"
#include "game/entities/hvunit.h"
#include "game/gamekernel/hvgameturn.h"
#include "game/managers/command/hvcommandcheck.h"
#include "game/managers/input/hvinputmanager.h"
#include "game/managers/map/hvmapmanager.h"
#include "game/managers/map/hvplayerstate.h"
#include "game/messages/hvmessages.h"
#include "game/services/hvinterfaceservices.h"
#include "game/services/hvmatchservices.h"
#include "game/services/hvsessionservices.h"
#include "game/services/hvshellservices.h"
#include "game/services/hvsoundservices.h"
#include "game/services/hvturnservices.h"

namespace Managers
{
// The turn named in refusal reports, set by CheckCommand and by the bound check in PlayClientMove.
// It is -1 without turn services.
int HvCommandManager::checkTurnNumber = -1;
using namespace CommandAccess;

namespace
{
// Client types as the session gives them. EndMatch below treats type 1 as the human player.
const int ComputerClient = 3;
const int ExternalProgramClient = 4;

// Empty without a session, so the comparisons with "Campaign" and "Remote" simply fail.
zString
SessionType()
{
    return Session() ? Session()->GetSessionType() : zString();
}

// 0 without a session. That is neither of the computer types, so such commands are handled as a
// human's.
int
CurrentClientType()
{
    return Session() ? Session()->GetCurrentClientType() : 0;
}

// External programs follow the same rules as the built-in computer player, in the checks as well
// as in the reports.
bool
IsComputerClient(int type)
{
    return ComputerClient == type || ExternalProgramClient == type;
}

/// the application's match mode: 3 free play, 4 campaign
int
MatchMode()
{
    return HvMatchServices::HasInstance() ? HvMatchServices::Instance()->GetGameMode() : 0;
}

bool
IsChapter10()
{
    // The shell is tested before its chapter is read, so BeginTurn may call this in any kind of
    // match.
    return HvMatchServices::Campaign == MatchMode() && Shell() && Shell()->GetCurrentChapter() == "Chapter10";
}

/// the unit's axes kept, its position the tile's, written and sent
void
PlaceOnTile(Game::HvUnit* unit, int tile)
{
    matrix44 m = unit->GetWorldTransform();
    m.set_translation(Map()->TileIndexToPosition(tile));
    unit->SetWorldTransform(m);
    Ptr<Message::UpdateTransform> msg = Message::UpdateTransform::Create();
    msg->SetMatrix(m);
    unit->SendSync(msg.get_unsafe());
    unit->UpdateLoadedSign();
}

// The unit goes on existing while hidden. The instant forms of entering and unloading use this for
// cargo.
void
SetVisible(Game::HvUnit* unit, bool visible)
{
    Ptr<Message::GfxSetVisible> msg = Message::GfxSetVisible::Create();
    msg->SetVisible(visible);
    unit->SendSync(msg.get_unsafe());
}

/// the check of the command being played is of a human's recorded move
bool checkingHumanMove = false;


/// the replay runs its moves in a loop: a move that finishes at once asks
/// for the next instead of playing it from inside its own callback
bool replayLoopRunning = false;
// Set by PlayReplayMove when it is called while its own loop is running, and read by that loop to
// go round once more.
bool replayNextPending = false;

// A plain function because it serves as the finish callback. It hands over to the one command
// manager and ignores the result flag.
void
ReplayMoveFinished(bool)
{
    HvCommandManager::Instance()->OnReplayMoveDone();
}
} // namespace

//------------------------------------------------------------------------------
//  playing another player's move
//------------------------------------------------------------------------------
/**
    A move without commands finishes at once. A running replay is left
    running: it goes on with its next move.
*/
void
HvCommandManager::PlayClientMove(FinishCallback callback, const HvCommandQueue& queue)
{
    // Stored before anything is played, because FinishClientMove calls it much later when the move
    // runs step by step.
    this->finishCallback = callback;
    if (queue.commands.IsEmpty())
    {
        if (callback)
        {
            callback(true);
        }
        return;
    }
    // what one move may hold by the rules, before any of it is played
    int failing = -1;
    zString key;
    const bool computer = IsComputerClient(CurrentClientType());
    HvMapManager* map = Map();
    // Gives the bound check a view of the live map for the current player. It is passed on only if
    // there is a map.
    const HvCommandCheck::LiveMoverMap mover(map, this->CurrentPlayer(), &this->occupyMoveAttackTable);
    // Placed units are allowed only in a human's campaign move, the same condition CheckCommand
    // uses for placeAllowed.
    if (!HvCommandCheck::CheckMoveBound(queue.commands, !computer && SessionType() == "Campaign", failing, key,
                                        map ? &mover : 0))
    {
        // CheckCommand normally sets these two. It has not run yet at this point, and the report
        // needs them to name the player and the turn.
        this->currentPlayerNumber = this->CurrentPlayer();
        checkTurnNumber = Turns() ? Turns()->GetLastMoveTurn() : -1;
        this->refusalText = Localized(key.Get());
        // failing is the index of the command that broke the bound, so the report can name it. The
        // callback is not called: the move did not finish.
        this->RefusePlayback(queue.commands[failing], computer);
        return;
    }
    // The queue is copied because playback may go on long after this call, when the caller's queue
    // may be gone or refilled. commandQueue points at the copy.
    this->playedQueue = queue;
    this->commandQueue = &this->playedQueue;
    this->nextCommandIndex = 0;
    this->playingClientMove = true;
    this->nextStepTime = 0.0;
    // An instant move is played completely within this call. State 21 means a command was refused
    // on the way, and then the callback must not report success.
    if (queue.instant)
    {
        this->PlayAllCommands();
        if (21 != this->state && callback)
        {
            callback(true);
        }
        return;
    }
    // The player must not step in between two commands of a move played step by step.
    // FinishClientMove releases the next-unit button again.
    if (HvInterfaceServices* gui = Gui())
    {
        gui->SetNextUnitEnabled(false);
        gui->SetEndOfTurnEnabled(false);
    }
}

void
HvCommandManager::PlayAllCommands()
{
    // The index is the member, not a local, because CheckCommand reads it to know how many
    // commands of this move came earlier. The queue pointer is tested again on each round, as a
    // command may change it.
    for (this->nextCommandIndex = 0; this->commandQueue && this->nextCommandIndex < this->commandQueue->commands.Size();
         this->nextCommandIndex++)
    {
        // A copy, so the command stays valid whatever playing it does to the queue.
        const HvCommand c = this->commandQueue->commands[this->nextCommandIndex];
        this->PlayCommand(c);
        if (21 == this->state)
        {
            break;
        }
    }
}

void
HvCommandManager::PlayNextCommand()
{
    // A replay lets one call pass before its first step: the counter goes from 0 to 1, and later
    // calls go through.
    if (this->replaying && this->replayStartDelay < 1)
    {
        this->replayStartDelay++;
        return;
    }
    // The next command waits until the previous one is over: the state must be back at 0 and no
    // unit may still be in the course of being destroyed.
    if (0 != this->state || !this->playingClientMove || this->unitDestroying)
    {
        return;
    }
    if (this->nextStepTime - this->Now() > 0.0)
    {
        return;
    }
    // The end is noticed in a later call than the last command, after the waits above, so that
    // command's effects are over before the move is closed.
    if (!this->commandQueue || this->nextCommandIndex >= this->commandQueue->commands.Size())
    {
        this->FinishClientMove();
        return;
    }
    const HvCommand c = this->commandQueue->commands[this->nextCommandIndex];
    const int type = c.GetType();
    HvMapManager* map = Map();
    const int origin = c.GetFirstPosition();
    // The camera visits the place for commands that happen at a spot, not for moves, ended
    // actions, turn ends or placed units. The command has not been checked yet, so its tile is
    // tested here before it is used.
    if (map && -1 != type && 1 != type && 2 != type && 8 != type && 9 != type && 11 != type && origin >= 0 &&
        origin < map->GetNumTiles())
    {
        int tile = origin;
        const int target = c.GetSecondPosition();
        const int w = map->GetMapWidth();
        // For an attack over more than 2 tiles the camera goes to the middle. On a map 10 wide,
        // from 12 (column 2, row 1) to 48 (column 8, row 4) the distance is 9; row 5 / 2 = 2 and
        // column 10 / 2 = 5 give tile 25.
        if (5 == type && target >= 0 && target < map->GetNumTiles() &&
            abs(origin % w - target % w) + abs(origin / w - target / w) > 2)
        {
            tile = ((origin / w + target / w) / 2) * w + (origin % w + target % w) / 2;
        }
        Ptr<Message::HvCameraFollow> follow = Message::HvCameraFollow::Create();
        this->SendToCamera(follow.get_unsafe());
        Ptr<Message::HvMoveMessage> glide = Message::HvMoveMessage::Create();
        glide->tile = tile;
        this->SendToCamera(glide.get_unsafe());
    }
    // The index moves on only after the command, so that the check inside counts just the commands
    // before it as earlier ones.
    this->PlayCommand(c);
    this->nextCommandIndex++;
}

void
HvCommandManager::FinishClientMove()
{
    // Cleared before the callback, because in a replay the callback can start the next move, which
    // sets it again.
    this->playingClientMove = false;
    if (this->finishCallback)
    {
        this->finishCallback(true);
    }
    if (HvInterfaceServices* gui = Gui())
    {
        gui->SetNextUnitEnabled(true);
    }
    Ptr<Message::HvCameraFollow> follow = Message::HvCameraFollow::Create();
    this->SendToCamera(follow.get_unsafe());
    this->ClearSelection();
}

//------------------------------------------------------------------------------
void
HvCommandManager::PlayCommand(const HvCommand& c)
{
    const bool computer = IsComputerClient(CurrentClientType());
    // Emptied first, or a refusal without a reason of its own would be reported with the reason of
    // an earlier command.
    this->refusalText.Clear();
    // Holds for this one check only. It must be off again afterwards, because CheckCommand is also
    // called from elsewhere and would then allow what only a recorded human move may hold.
    checkingHumanMove = !computer;
    const bool valid = this->CheckCommand(c);
    checkingHumanMove = false;
    if (!valid)
    {
        this->RefusePlayback(c, computer);
        return;
    }
    switch (c.GetType())
    {
        case 1: this->PlayMove(c); break;
        case 2: this->PlayEndAction(c); break;
        case 3: this->PlayEnter(c); break;
        case 4: this->PlayUnload(c); break;
        case 5: this->PlayAttack(c); break;
        case 6: this->PlayOccupy(c); break;
        case 7: this->PlayProduce(c); break;
        // In a replay the turn is begun with false, as if it had been ended on the spot. Type 8
        // falls to the default and does nothing.
        case 9: this->BeginTurn(!this->replaying); break;
        case 11: this->PlayPlaceUnit(c); break;
        default: break;
    }
    // An occupation from the unit's own tile must not release the building it has just begun to
    // take. It and type 8 are not kept as the last played command either.
    if (8 == c.GetType() || (6 == c.GetType() && c.GetFirstPosition() == c.GetSecondPosition()))
    {
        return;
    }
    this->ReleaseBuilding(c.GetFirstPosition(), true);
    this->lastPlayedCommand = c;
    this->hasLastPlayedCommand = true;
}

/**
    The playback stops at a refused command, or before a move that holds
    more than the rules allow: a computer's as its invalid move, a human's
    recorded one in the player's words; the match is left for the main
    screen once the player has confirmed.
*/
void
HvCommandManager::RefusePlayback(const HvCommand& c, bool computer)
{
    if (computer)
    {
        if (HvInterfaceServices* gui = Gui())
        {
            // The report contains the refusal text, so that has to be set before this method is
            // called.
            gui->ShowOkMessageBox(this->ReportInvalidAiMove(c));
        }
    }
    else
    {
        // Has to run before replaying is cleared below, since it chooses its words by that flag.
        this->RefuseRecordedMove(c);
    }
    // Stops all ways of playing: PlayNextCommand needs state 0, PlayAllCommands breaks off at 21,
    // and the replay loop ends when replaying is false.
    this->state = 21;
    this->playingClientMove = false;
    this->replaying = false;
}

/**
    A recorded human move (a received turn, a replayed match) that does not
    fit the map: the player reads it in his words, the details go to the
    log and one line to stderr.
*/
void
HvCommandManager::RefuseRecordedMove(const HvCommand& c)
{
    const zString report =
        HvCommandCheck::Report(Localized("errorSessionWrong"), c, this->currentPlayerNumber, checkTurnNumber,
                               this->refusalText);
    z_printf("HvCommandManager: a played command was refused, the playback stops:\n%s\n", report.Get());
    HvSessionServices* session = Session();
    // Changes only the wording of the log line; a received turn and a local record are refused in
    // the same way.
    const bool received = session && session->IsReceivedMoveUnplayed();
    const char* what = this->replaying ? "match" : "turn";
    z_warning("the %s%s cannot be played: command %d of player %d in turn %d (from %d to %d) is refused: %s\n",
              received ? "received " : "", what, c.GetType(), this->currentPlayerNumber, checkTurnNumber,
              c.GetFirstPosition(), c.GetSecondPosition(),
              this->refusalText.IsValid() ? this->refusalText.Get() : "it does not fit the map");
    if (HvInterfaceServices* gui = Gui())
    {
        gui->ShowOkMessageBox(Localized(this->replaying ? "mp_match_refused" : "mp_move_refused"));
    }
}

//------------------------------------------------------------------------------
//  the commands one by one; the checks have passed, so tiles are on the map
//  and the units the command names are there
//------------------------------------------------------------------------------
void
HvCommandManager::PlayMove(const HvCommand& c)
{
    const int o = c.GetFirstPosition(), t = c.GetSecondPosition();
    // The instant form changes the map and the unit directly, without selection or clicks. A move
    // onto the unit's own tile changes nothing but still ends its action.
    if (this->commandQueue && this->commandQueue->instant)
    {
        Game::HvUnit* unit = this->UnitOnTile(o);
        if (unit && o != t)
        {
            this->MoveTileUnit(o, t);
            PlaceOnTile(unit, t);
        }
        this->SetUnitFinished(unit);
        return;
    }
    // The visible form plays the move as the player would: the first click selects the unit, the
    // second names its target.
    this->OnTileClicked(o, false);
    // Taken between the two clicks, because the second click may change the selection and the unit
    // is still needed to be finished below.
    Game::HvEntity* selected = this->selectedEntity;
    this->OnTileClicked(t, false);
    this->MoveTileUnit(o, t);
    this->SetUnitFinished(selected && selected->IsA(Game::HvUnit::RTTI) ? static_cast<Game::HvUnit*>(selected) : 0);
}

void
HvCommandManager::PlayEndAction(const HvCommand& c)
{
    this->SetUnitFinishedAt(c.GetFirstPosition());
}

// An empty tile is passed over in silence. PlayOccupy uses this too, with the tile the unit ends
// up on.
void
HvCommandManager::SetUnitFinishedAt(int tile)
{
    if (Game::HvUnit* unit = this->UnitOnTile(tile))
    {
        this->SetUnitFinished(unit);
    }
}

void
HvCommandManager::PlayEnter(const HvCommand& c)
{
    const int o = c.GetFirstPosition(), t = c.GetSecondPosition();
    Game::HvUnit* cargo = this->UnitOnTile(o);
    if (this->commandQueue && this->commandQueue->instant)
    {
        Game::HvUnit* transporter = this->UnitOnTile(t);
        if (!cargo || !transporter)
        {
            return;
        }
        // The cargo leaves the map but not the game: the transporter holds it, its old tile
        // becomes free and its picture is hidden.
        transporter->Load(cargo);
        this->SetUnitFinished(cargo);
        Map()->RemoveUnitFromTile(o);
        SetVisible(cargo, false);
        return;
    }
    // LoadOrUnload takes no units or tiles, so the two tiles and the selected cargo are put where
    // it finds them. Its argument is false for loading and true for unloading.
    this->fromTile = o;
    this->toTile = t;
    this->selectedEntity = cargo;
    if (cargo)
    {
        cargo->SetTileIndex(o);
    }
    this->LoadOrUnload(false);
}

void
HvCommandManager::PlayUnload(const HvCommand& c)
{
    const int o = c.GetFirstPosition(), t = c.GetSecondPosition();
    Game::HvUnit* transporter = this->UnitOnTile(o);
    if (this->commandQueue && this->commandQueue->instant)
    {
        // The cargo must be fetched before Unload(), after which the transporter no longer names
        // it.
        Game::HvUnit* cargo = transporter ? transporter->GetCargo() : 0;
        if (!cargo)
        {
            return;
        }
        // Holds a reference over the gap between Unload() and PutUnitOnTile(), when neither the
        // transporter nor a tile may hold the cargo. Without it the unit could be destroyed in
        // between.
        Ptr<Game::HvUnit> keep = cargo;
        // as the order does: the transporter has acted
        this->SetUnitFinished(transporter);
        transporter->Unload();
        // The tile is set first, then the position, then the visibility, so the unit does not show
        // up at the place where it was loaded.
        Map()->PutUnitOnTile(t, cargo);
        PlaceOnTile(cargo, t);
        SetVisible(cargo, true);
        return;
    }
    this->toTile = t;
    this->fromTile = o;
    this->selectedEntity = transporter;
    if (transporter)
    {
        transporter->SetTargetTile(o);
    }
    this->LoadOrUnload(true);
    // the checked target, also where the player's own menu offers none (a
    // bridge): the cargo can enter it
    HvMapManager* map = Map();
    // The width is tested because the tile is split by it: on a map 10 wide, tile 37 becomes
    // column 7, row 3. With the mark and state 8 set, the click below is taken as the choice of
    // the unloading tile.
    if (map && transporter && map->GetMapWidth() > 0)
    {
        map->MarkUnloadTile(t % map->GetMapWidth(), t / map->GetMapWidth());
        this->state = 8;
    }
    this->OnTileClicked(t, false);
}

void
HvCommandManager::PlayAttack(const HvCommand& c)
{
    const int o = c.GetFirstPosition(), t = c.GetSecondPosition();
    Game::HvUnit* attacker = this->UnitOnTile(o);
    if (this->commandQueue && this->commandQueue->instant)
    {
        Game::HvUnit* defender = this->UnitOnTile(t);
        if (!attacker || !defender)
        {
            return;
        }
        // Finished before the fight, while the attacker surely still stands; the return strike may
        // cost it its life.
        this->SetUnitFinished(attacker);
        this->combat.PlayInstantAttack(attacker, o, defender, t);
        return;
    }
    // State 4 and a single marked tile make the click below the choice of this target. The
    // attacker does not move, so both tiles are its own.
    this->state = 4;
    this->fromTile = this->toTile = o;
    HvMapManager* map = Map();
    // Other marks are cleared so that the checked tile is the only target the click can meet.
    map->ClearAttackMarksExcept(t);
    this->selectedEntity = attacker;
    map->MarkTile(t, 2, true);
    this->OnTileClicked(t, false);
}

void
HvCommandManager::PlayOccupy(const HvCommand& c)
{
    const int o = c.GetFirstPosition(), t = c.GetSecondPosition();
    // Set in both forms; StartOccupation() without an argument has no other way to get the tiles
    // from here.
    this->fromTile = o;
    this->toTile = t;
    if (this->commandQueue && this->commandQueue->instant)
    {
        // the unit stands on the building already when a move brought it
        if (!this->UnitOnTile(t))
        {
            this->MoveTileUnit(o, t);
        }
        Game::HvBuilding* building = this->BuildingOnTile(t);
        // The instant form books the occupation directly with the player whose turn it is. Without
        // building or player nothing starts, but the unit is still finished below.
        HvPlayerState* player = this->GetPlayerState(this->CurrentPlayer());
        if (building && player)
        {
            player->StartOccupation(building);
        }
    }
    else
    {
        this->StartOccupation();
    }
    this->SetUnitFinishedAt(t);
}

void
HvCommandManager::PlayProduce(const HvCommand& c)
{
    Game::HvBuilding* base = this->BuildingOnTile(c.GetFirstPosition());
    if (!base)
    {
        return;
    }
    const Util::Array<Game::HvBuilding::ProductionEntry> list = base->GetProductionList();
    int cost = -1;
    // Looks for the price in the base's own list, not in the command. The loop ends at the first
    // match, when cost is no longer negative.
    for (IndexT i = 0; i < list.Size() && cost < 0; i++)
    {
        if (list[i].unitLetter == c.GetUnitText())
        {
            cost = list[i].buildCosts;
        }
    }
    // A letter the base does not produce ends here, before a unit is made or money is taken.
    if (cost < 0)
    {
        return;
    }
    if (this->commandQueue && this->commandQueue->instant)
    {
        Game::HvUnit* unit = Map()->CreateUnit(base->GetWorldTransform(), c.GetUnitText());
        HvPlayerState* owner = this->GetPlayerState(base->GetInt(HvMapBuilding::Owner));
        if (!unit)
        {
            return;
        }
        // The money is taken only once the unit exists, and from the base's owner, so a failed
        // creation costs nothing.
        if (owner)
        {
            owner->AddMoney(-cost);
            owner->CountProducedUnit(unit);
        }
        // A unit just built has had its action for this turn; BeginTurn makes it ready again.
        this->SetUnitFinished(unit);
        return;
    }
    this->selectedEntity = base;
    this->ProduceUnit(c.GetUnitText(), cost);
}

void
HvCommandManager::PlayPlaceUnit(const HvCommand& c)
{
    HvMapManager* map = Map();
    const int o = c.GetFirstPosition();
    // The third number of the command is the owner of the placed unit.
    Game::HvUnit* unit = map->CreateUnit(map->TileIndexToPosition(o), c.GetUnitText(), c.GetThirdNumber());
    if (!unit)
    {
        return;
    }
    // State 1 is the one BeginTurn gives back to finished units, so a placed unit counts as ready.
    unit->SetMarkerState(1);
    if (this->commandQueue && this->commandQueue->instant)
    {
        if (HvInterfaceServices* gui = Gui())
        {
            gui->RefreshMinimap();
        }
        return;
    }
    // RecordPlaceUnit takes no arguments and is given tile, type and owner through these fields.
    // The instant form returns before this and records nothing.
    this->fromTile = o;
    this->producedUnitType = c.GetUnitText();
    this->placeOwner = c.GetThirdNumber();
    this->RecordPlaceUnit();
}

//------------------------------------------------------------------------------
//  the turn
//------------------------------------------------------------------------------
void
HvCommandManager::BeginTurn(bool fromPlayedEnd)
{
    // Units that have acted become ready again. Destroyed ones and those inside a transporter are
    // skipped, but they leave the list too.
    for (IndexT i = 0; i < this->finishedUnits.Size(); i++)
    {
        Game::HvUnit* unit = this->finishedUnits[i].get_unsafe();
        if (unit->GetInt(HvMapUnit::UnitStructurePoints) > 0 && !unit->IsInTransporter())
        {
            unit->SetMarkerState(1);
        }
    }
    this->finishedUnits.Clear();
    this->allUnitsDone = false;

    // Left out only for a played turn end outside a remote session and outside a replay. In a
    // replay fromPlayedEnd is already false.
    const bool bookkeeping = !fromPlayedEnd || SessionType() == "Remote" || this->replaying;
    if (bookkeeping)
    {
        const int p = this->CurrentPlayer();
        if (HvPlayerState* player = this->GetPlayerState(p))
        {
            // Everything up to SwitchPlayer() concerns the player who ends the turn, so it must
            // come before the switch.
            player->SetTurnsCompleted(player->GetTurnsCompleted() + 1);
            // Only player 1 counts the rounds, so a round of two turns is counted once.
            if (1 == p && Shell() && Shell()->GetMatchStatistics())
            {
                Shell()->GetMatchStatistics()->roundsPlayed++;
            }
            player->ProcessOccupations();
        }
        if (HvTurnServices* turns = Turns())
        {
            turns->SwitchPlayer();
        }
        // CurrentPlayer() is asked again because the switch has changed its answer.
        HvPlayerState* next = this->GetPlayerState(this->CurrentPlayer());
        // A player who has completed no turn yet is in the first one and gets no StartTurn().
        if (next && next->GetTurnsCompleted() > 0)
        {
            next->StartTurn();
        }
        // This is the player whose turn has just ended. The sound is left out in an instant move,
        // which would otherwise run many turns' sounds together.
        HvPlayerState* other = this->GetPlayerState(1 == this->CurrentPlayer() ? 2 : 1);
        if (other && other->IsHealEffectShown() && !(this->commandQueue && this->commandQueue->instant))
        {
            PlaySound("unit_repair", 0);
        }
    }
    if (HvInterfaceServices* gui = Gui())
    {
        gui->UpdateTaskBarCurrentPlayer();
        gui->SetNextUnitEnabled(true);
        gui->SetEndOfTurnHighlight(false);
        gui->RefreshMinimap();
    }
    const int q = this->CurrentPlayer();
    const bool chapter10 = IsChapter10();
    if (chapter10 && 1 == q)
    {
        // a limit of 0 is a chapter without one
        const int limit = Shell()->GetChapterRoundLimit("Chapter10");
        HvPlayerState* first = this->GetPlayerState(1);
        // With a limit of 12 this holds when player 1 comes to move with 12 completed turns. State
        // 14 then starts a wait of 2 seconds, and the return keeps the steps below from changing
        // that state.
        if (limit > 0 && first && first->GetTurnsCompleted() >= limit)
        {
            this->matchPlayer = 2;
            this->waitDuration = 2.0;
            this->waitStart = this->Now();
            this->state = 14;
            return;
        }
    }
    // A wait that was already running is left alone; selection and camera stay as they are.
    if (14 == this->state)
    {
        return;
    }
    this->ClearSelection();
    // The camera goes to the next ready unit of the player now to move. Chapter 10 does this even
    // for turn ends without bookkeeping.
    if (bookkeeping || chapter10)
    {
        HvPlayerState* player = this->GetPlayerState(q);
        Game::HvUnit* unit = player ? player->NextReadyUnit() : 0;
        if (unit)
        {
            Ptr<Message::HvSetCameraCoi> coi = Message::HvSetCameraCoi::Create();
            coi->centre = unit->GetPosition();
            this->SendToCamera(coi.get_unsafe());
        }
    }
}

void
HvCommandManager::SetWaitingForRemote(bool waiting)
{
    this->waitingForRemote = waiting;
    if (HvInputManager* input = Input())
    {
        input->waitingForRemote = waiting;
    }
    HvInterfaceServices* gui = Gui();
    if (gui)
    {
        gui->SetTaskBarWaiting(waiting);
    }
    if (waiting)
    {
        // State 14 is a wait of its own and is not overwritten by the waiting state 19.
        if (14 != this->state)
        {
            this->state = 19;
        }
    }
    else
    {
        this->state = 0;
        if (gui)
        {
            gui->ShowWaitRemotePlayer(false);
        }
    }
    this->notWaiting = !waiting;
}

void
HvCommandManager::ToggleWaitingForRemote()
{
    this->SetWaitingForRemote(!this->notWaiting);
}

//------------------------------------------------------------------------------
/**
    The winner's name goes into the text as a placeholder's argument, never
    as a format; it stays UTF-8 like the texts it joins.
*/
void
HvCommandManager::EndMatch(int loser)
{
    HvInterfaceServices* gui = Gui();
    if (gui && gui->IsWaitRemoteShown())
    {
        gui->ShowWaitRemotePlayer(false);
    }
    // A match has two players, so the winner is simply the other one.
    const int winner = (1 == loser) ? 2 : 1;
    // Input, playback and the turn machine are stopped before the message appears, so nothing goes
    // on playing behind it.
    this->inputBlocked = true;
    this->playingClientMove = false;
    if (HvTurnServices* turns = Turns())
    {
        turns->StopTurnMachine();
    }
    if (HvInputManager* input = Input())
    {
        input->keysLocked = true;
    }
    if (gui)
    {
        gui->SetMenuButtonsEnabled(false);
    }
    if (HvSoundServices::HasInstance())
    {
        HvSoundServices::Instance()->StopSound("gameMusic", 1);
        HvSoundServices::Instance()->StopSound("ambience", 1);
    }

    // The won jingle is the default. The lost one plays only when one human meets one computer and
    // the winner is not the human; between two humans, or two computers, there is no losing side
    // to play it for.
    const char* jingle = "jingle_game_won";
    if (HvSessionServices* session = Session())
    {
        const Util::Array<HvSessionServices::ClientSetup> setups = session->GetClientSetups();
        if (2 == setups.Size())
        {
            const int a = setups[0].clientType, b = setups[1].clientType;
            const bool humanAgainstComputer =
                (1 == a && IsComputerClient(b)) || (1 == b && (ComputerClient == a || ExternalProgramClient == a));
            int winnerType = 0;
            for (IndexT i = 0; i < setups.Size(); i++)
            {
                if (setups[i].playerNumber == winner)
                {
                    winnerType = setups[i].clientType;
                }
            }
            if (humanAgainstComputer && 1 != winnerType)
            {
                jingle = "jingle_game_lost";
            }
        }
    }
    PlaySound(jingle, 0);

    const zString name = Turns() ? Turns()->GetPlayerName(winner) : zString();
    zString text;
    // In the campaign this player name gets a text of its own instead of the general sentence.
    if (name == "Tav" && HvMatchServices::Campaign == MatchMode())
    {
        text = Localized("you_win");
    }
    else if (Locale::LocaleServer::HasInstance() && Locale::LocaleServer::Instance()->IsOpen())
    {
        text = Locale::LocaleServer::Instance()->GetLocaleTextArgs("player_lost{0:s}", { Locale::Arg(name) });
    }
    else
    {
        // Without an open locale server there is no sentence to put the name into, so the name
        // stands alone.
        text = name;
    }
    if (gui)
    {
        gui->ShowOkMessageBox(text);
    }
    this->state = 15;
    this->matchPlayer = winner;
}

//------------------------------------------------------------------------------
//  reinforcements
//------------------------------------------------------------------------------
/**
    The list comes from a campaign's script: every entry is checked (tile
    on the map, owner 1 or 2, a unit letter "A" to "K") before any unit is
    created, and a list with a bad entry brings no unit.
*/
void
HvCommandManager::PlaceReinforcements(const Util::Array<HvReinforcement>& list)
{
    // A replay gets its placed units from the recorded commands of type 11; bringing them here as
    // well would double them. campaignBusy is cleared so that the campaign can go on.
    if (this->replaying)
    {
        this->campaignBusy = false;
        return;
    }
    HvMapManager* map = Map();
    if (!map)
    {
        this->campaignBusy = false;
        return;
    }
    for (IndexT i = 0; i < list.Size(); i++)
    {
        const HvReinforcement& r = list[i];
        const zString& letter = r.unitType;
        // The length is tested before the first character is read. Checking the whole list before
        // creating anything is what keeps a bad entry from leaving half a reinforcement on the
        // map.
        if (r.tile < 0 || r.tile >= map->GetNumTiles() || (1 != r.owner && 2 != r.owner) || 1 != letter.Length() ||
            letter.Get()[0] < 'A' || letter.Get()[0] > 'K')
        {
            z_printf("HvCommandManager: reinforcement %d (unit '%s', tile %d, owner %d) is not valid; no unit "
                     "arrives\n",
                     (int)i, Core::QuotedText(letter.Get()).Get(), r.tile, r.owner);
            this->campaignBusy = false;
            return;
        }
    }
    for (IndexT i = 0; i < list.Size(); i++)
    {
        const HvReinforcement& r = list[i];
        int tile = r.tile;
        // Checked entry by entry during creation, because units placed earlier from the same list
        // may have taken the tile. If no free tile is found for this type, only this entry is
        // dropped.
        if (this->UnitOnTile(tile))
        {
            tile = HvCommandCheck::FindNearestFreeTile(map, tile, r.unitType);
            if (tile < 0)
            {
                continue;
            }
        }
        const vector3 p = map->TileIndexToPosition(tile);
        Game::HvUnit* unit = map->CreateUnit(p, r.unitType, r.owner);
        if (!unit)
        {
            continue;
        }
        // Collects the places where units really arrived. The path is switched on after the loop,
        // when it is complete.
        this->cameraPath.Append(p);
        unit->SetMarkerState(1);
        if (HvInterfaceServices* gui = Gui())
        {
            gui->RefreshMinimap();
        }
        // Menu action 11 reads these three fields, so they must be set for each unit before the
        // call; tile is the place really used, not the one in the list.
        this->producedUnitType = r.unitType;
        this->fromTile = tile;
        this->placeOwner = r.owner;
        this->ExecuteMenuAction(11);
    }
    this->cameraPathActive = true;
}

//------------------------------------------------------------------------------
//  checks
//------------------------------------------------------------------------------
bool
HvCommandManager::CheckAiCommand(const HvCommand& command)
{
    // Other clients' commands pass unchecked here; recorded human moves are checked in
    // PlayCommand.
    if (!IsComputerClient(CurrentClientType()))
    {
        return true;
    }
    this->refusalText.Clear();
    if (this->CheckCommand(command))
    {
        return true;
    }
    // When this returns false the message has been shown and the state is 21, so the caller must
    // just not carry out the command.
    this->RefusePlayback(command, true);
    return false;
}

/**
    A human's recorded move may hold a move onto the unit's own tile and,
    in a campaign, placed units; a computer's may not.
*/
bool
HvCommandManager::CheckCommand(const HvCommand& command)
{
    // Kept in members because a refusal report is written after the check and has to name the same
    // player and turn.
    this->currentPlayerNumber = this->CurrentPlayer();
    HvMapManager* map = Map();
    if (map)
    {
        map->MoveRangeMarks().Clear();
    }
    checkTurnNumber = Turns() ? Turns()->GetLastMoveTurn() : -1;

    // Gathers all that the check may look at. Without a player state, money and unit count keep
    // the structure's own defaults, and without a map the unit limit is 0.
    HvCommandCheck::Situation s;
    s.map = map;
    s.currentPlayer = this->currentPlayerNumber;
    if (HvPlayerState* player = this->GetPlayerState(this->currentPlayerNumber))
    {
        s.money = player->GetMoney();
        s.unitCount = player->GetUnits().Size();
    }
    s.unitLimit = map ? map->GetMapInfo().unitLimit : 0;
    s.humanMove = checkingHumanMove;
    s.rules = &this->occupyMoveAttackTable;
    s.cargo = &this->cargoTable;
    s.placeAllowed = checkingHumanMove && SessionType() == "Campaign";
    // Only during playback are there earlier commands of the same move. At index 2 the check is
    // told about commands 0 and 1, so it can judge the command in the light of what the move has
    // already done.
    if (this->playingClientMove && this->commandQueue)
    {
        s.earlier = &this->commandQueue->commands;
        s.numEarlier = this->nextCommandIndex;
    }
    HvCommandCheck check;
    zString key;
    if (check.Check(command, s, key))
    {
        return true;
    }
    // A refusal may come without a reason. refusalText then stays as it was, which is why
    // PlayCommand and CheckAiCommand empty it beforehand.
    if (!key.IsEmpty())
    {
        this->refusalText = Localized(key.Get());
    }
    return false;
}

/// a per-type check of the command as if it were of that type
#define HV_TYPED_CHECK(NAME, TYPE) \
    bool HvCommandManager::NAME(const HvCommand& command) \
    { \
        HvCommand typed = command; \
        typed.SetType(TYPE); \
        return this->CheckCommand(typed); \
    }
// Each line makes one method. The numbers are those of the switch in PlayCommand, and the command
// is copied, so the caller's own keeps its type.
HV_TYPED_CHECK(CheckMove, 1)
HV_TYPED_CHECK(CheckEndAction, 2)
HV_TYPED_CHECK(CheckEnter, 3)
HV_TYPED_CHECK(CheckUnload, 4)
HV_TYPED_CHECK(CheckAttack, 5)
HV_TYPED_CHECK(CheckOccupy, 6)
HV_TYPED_CHECK(CheckProduce, 7)
#undef HV_TYPED_CHECK

zString
HvCommandManager::ReportInvalidAiMove(const HvCommand& command)
{
    // Uses the player, turn and reason left by the latest check, so it has to be called before
    // another command is checked.
    return HvCommandCheck::Report(Localized("kiInvalidMove"), command, this->currentPlayerNumber, checkTurnNumber,
                                  this->refusalText);
}

//------------------------------------------------------------------------------
//  replay
//------------------------------------------------------------------------------
/**
    Turns without moves are passed over (the map would otherwise no longer
    match the record from there on); the replay ends after the turn of the
    match's last move.
*/
void
HvCommandManager::StartReplay(bool replayingValue, bool instantValue, int firstTurnNumber)
{
    HvTurnServices* turnServices = Turns();
    // Turn numbers start at 1 and indexes at 0: last turn 12 has index 11. Without turn services
    // the list stays empty and the replay ends below before its first move.
    this->lastTurn = turnServices ? turnServices->GetLastMoveTurn() : -1;
    this->lastTurnIndex = this->lastTurn - 1;
    this->instant = instantValue;
    this->turnIndex = firstTurnNumber - 1;
    this->moveIndex = 0;
    this->replaying = replayingValue;
    this->turns.Clear();
    if (turnServices)
    {
        this->turns = turnServices->GetTurnList();
    }
    if (turnServices)
    {
        turnServices->SetRound(this->turnIndex + 1);
    }
    // turnServices needs no test inside the loop: without it turns is empty and the loop is not
    // entered. The round shown moves along with each turn passed over.
    while (this->turnIndex >= 0 && this->turnIndex < this->lastTurnIndex && this->turnIndex < this->turns.Size() &&
           0 == this->turns[this->turnIndex].GetNumMoves())
    {
        this->turnIndex++;
        turnServices->SetRound(this->turnIndex + 1);
    }
    // Nothing is left to play. The turn services are told that the move is done all the same, so
    // they do not wait for a replay that never starts.
    if (this->turnIndex < 0 || this->turnIndex >= this->turns.Size() ||
        0 == this->turns[this->turnIndex].GetNumMoves())
    {
        this->moves.Clear();
        if (turnServices)
        {
            turnServices->OnMoveDone();
        }
        this->replaying = false;
        return;
    }
    this->moves = this->turns[this->turnIndex].GetMoves();
    if (this->turnIndex < this->lastTurn)
    {
        this->PlayReplayMove();
    }
}

void
HvCommandManager::PlayReplayMove()
{
    // An instant move calls its callback at once, which leads back here through OnReplayMoveDone.
    // Noting the wish and returning keeps the stack flat; otherwise it would grow with every move
    // of a long match.
    if (replayLoopRunning)
    {
        replayNextPending = true;
        return;
    }
    replayLoopRunning = true;
    do
    {
        // Cleared before each move, so that only this move's own callback can ask for another
        // round.
        replayNextPending = false;
        if (this->moveIndex < 0 || this->moveIndex >= this->moves.Size())
        {
            break;
        }
        this->replayQueue.commands = this->moves[this->moveIndex].GetCommands();
        // True only for the final move of the final turn: with last turn 12 and three moves in it,
        // that is turnIndex 11 and moveIndex 2. All moves before it are played instantly, and this
        // one is shown step by step.
        this->lastMove = (this->lastTurn == this->turnIndex + 1) && (this->moveIndex + 1 == this->moves.Size());
        this->instant = !this->lastMove;
        this->replayQueue.instant = this->instant;
        // For the visible last move this returns while the commands are still to come. No next
        // move is pending then, so the loop ends, and PlayNextCommand carries the move to its end.
        this->PlayClientMove(ReplayMoveFinished, this->replayQueue);
    } while (replayNextPending && this->replaying);
    replayLoopRunning = false;
}

void
HvCommandManager::OnReplayMoveDone()
{
    // Moves within a turn come first; only after the last of them does the turn change.
    this->moveIndex++;
    if (this->moveIndex < this->moves.Size())
    {
        this->PlayReplayMove();
        return;
    }
    HvTurnServices* turnServices = Turns();
    this->moveIndex = 0;
    this->turnIndex++;
    if (turnServices)
    {
        turnServices->SetRound(this->turnIndex + 1);
    }
    // Unlike the loop in StartReplay this one also passes over the last turn if it is empty. The
    // index then lies behind the last turn, and the replay ends just below.
    while (this->turnIndex <= this->lastTurnIndex && this->turnIndex < this->turns.Size() &&
           0 == this->turns[this->turnIndex].GetNumMoves())
    {
        this->turnIndex++;
        turnServices->SetRound(this->turnIndex + 1);
    }
    if (this->turnIndex > this->lastTurnIndex || this->turnIndex >= this->turns.Size())
    {
        if (turnServices)
        {
            turnServices->OnMoveDone();
        }
        this->replaying = false;
        if (SessionType() == "Remote")
        {
            if (!this->notWaiting && turnServices)
            {
                turnServices->WaitForRemoteTurn();
            }
            this->ToggleWaitingForRemote();
        }
        return;
    }
    // The new turn's moves replace the old list, and moveIndex is already back at 0. Within the
    // running loop the call only asks for another round.
    this->moves = this->turns[this->turnIndex].GetMoves();
    this->PlayReplayMove();
}
} // namespace Managers
