//------------------------------------------------------------------------------
//  hvcommandmanager.cc
//  Lifecycle, the frame machine, recording, selecting and ordering units,
//  carrying out commands and the build menu.
//------------------------------------------------------------------------------
#include "game/managers/command/hvcommandmanager.h"
#include "game/managers/command/hvcommandaccess.h"

#include <cmath>
#include "foundation/core/debug.h"
#include "framework/game/time/timesource.h"
#include "framework/input2/inputserver.h"
#include "framework/input2/keyboard.h"
#include "framework/locale/localeserver.h"
#include "framework/message/entitymessages.h"
#include "game/entities/hvbuilding.h"
#include "game/entities/hvterrain.h"
#include "game/entities/hvunit.h"
#include "game/gamekernel/hvdamagetable.h"
#include "game/managers/input/hvinputmanager.h"
#include "game/managers/map/hvmapmanager.h"
#include "game/managers/map/hvplayerstate.h"
#include "game/messages/hvmessages.h"
#include "game/services/hvappservices.h"
#include "game/services/hveffectservices.h"
#include "game/services/hvinterfaceservices.h"
#include "game/services/hvsessionservices.h"
#include "game/services/hvshellservices.h"
#include "game/services/hvsoundservices.h"
#include "game/services/hvturnservices.h"

// Turns clicks, menu choices and played-back commands into unit actions on the live map, and
// records them with the session. The member state drives it: a click or menu choice moves it on,
// OnFrame waits for movement, effects or message boxes, and ClearSelection brings it back to 0.
// fromTile, toTile, selectedEntity and currentCommand are shared by nearly all steps;
// currentCommand holds a move not yet recorded, so it can still be undone. RecordCommand writes
// that pending move first and the action after it, and then clears the selection. Playback goes
// through the same states, with clicks by the user shut out.
FoundationImplementClass(Managers::HvCommandManager, Game::Manager);

namespace Managers
{
HvCommandManager* HvCommandManager::Singleton = 0;
using namespace CommandAccess;

namespace
{
const int EffectCategory = 0;
const int ShiftKey = 5;
const int ControlKey = 6;

// Held keys count as not pressed while there is no input server or keyboard, so selecting and
// ordering also work without input devices.
bool
KeyboardHeld(int keyCode)
{
    return Input2::InputServer::HasInstance() && Input2::InputServer::Instance()->GetKeyboard().isvalid() &&
           Input2::InputServer::Instance()->GetKeyboard()->KeyPressed(Input2::Key::Code(keyCode));
}

void
Sound(const char* name)
{
    PlaySound(name, EffectCategory);
}

void
RefreshMinimap()
{
    if (HvInterfaceServices* gui = Gui())
    {
        gui->RefreshMinimap();
    }
}

bool
IsUnit(Game::HvEntity* e)
{
    return e && e->IsA(Game::HvUnit::RTTI);
}

/// the transform written to the entity and sent to its properties
void
ApplyTransform(Game::HvEntity* e, const matrix44& m)
{
    e->SetWorldTransform(m);
    Ptr<Message::UpdateTransform> msg = Message::UpdateTransform::Create();
    msg->SetMatrix(m);
    e->SendSync(msg.get_unsafe());
}

// Declared ahead of its body because the body reads through HvCommandManager::ReadKey, while the
// methods below use it like a local helper.
bool
KeyHeld(int keyCode);

// One shared empty command, assigned to currentCommand wherever no move is pending. Its type is
// the -1 that RecordCommand tests for.
const HvCommand&
NoCommand()
{
    static const HvCommand none;
    return none;
}
} // namespace

// The reader is static, so a replacement outlives a single manager. SetKeyReader with null puts
// the keyboard back, so the pointer is never null when it is called.
HvCommandManager::KeyReader HvCommandManager::keyReader = KeyboardHeld;
// While this is null, Now() uses the game time source. A clock set here drives all waits, since
// waitStart and the elapsed time both come from Now().
HvCommandManager::Clock HvCommandManager::gameClock = 0;

void
HvCommandManager::SetKeyReader(KeyReader reader)
{
    keyReader = reader ? reader : KeyboardHeld;
}

namespace
{
bool
KeyHeld(int keyCode)
{
    return HvCommandManager::ReadKey(keyCode);
}
} // namespace

//------------------------------------------------------------------------------
HvCommandManager::HvCommandManager() :
    blitzMove(false),
    campaignBusy(false),
    unitDestroying(false),
    notWaiting(false),
    state(0),
    playingClientMove(false),
    moveUndone(false),
    produceIconsShown(false),
    extraInfoBeingBuilt(false),
    inputBlocked(false),
    enterPending(false),
    replaying(false),
    actionMode(0),
    selectedEntity(0),
    inspectedUnit(0),
    instantMoveDelay(0),
    nextCommandIndex(-1),
    currentPlayerNumber(1),
    replayStartDelay(0),
    fromTile(-1),
    toTile(-1),
    commandQueue(0),
    effectEntity(0),
    waitDuration(0.0),
    waitStart(0.0),
    finishCallback(0),
    nextStepTime(0.0),
    hasLastPlayedCommand(false),
    lastTurnIndex(-1),
    turnIndex(-1),
    moveIndex(-1),
    matchPlayer(0),
    placeOwner(-1),
    lastTurn(-1),
    instant(false),
    waitingForRemote(false),
    actionMenuArmed(false),
    lastMove(false),
    allUnitsDone(false),
    cameraPathActive(false),
    cameraPathIndex(0),
    cameraPathFrame(0)
{
    // One manager at a time: a second one would take over the Singleton that Instance() hands out.
    // The destructor clears it, so a new manager can be made afterwards.
    z_assert(0 == Singleton);
    Singleton = this;
    this->playerStates[0] = 0;
    this->playerStates[1] = 0;
    // ResetState dereferences selectedEntity when it is not null, so the pointer has to be
    // initialised to 0 before this call.
    this->ResetState();
    this->actionMenuArmed = false;
    this->cameraPathActive = false;
    this->campaignBusy = false;
    this->cameraPathIndex = 0;
    this->cameraPathFrame = 0;
}

HvCommandManager::~HvCommandManager()
{
    z_assert(Singleton);
    Singleton = 0;
}

HvCommandManager*
HvCommandManager::Instance()
{
    z_assert(Singleton);
    return Singleton;
}

//------------------------------------------------------------------------------
void
HvCommandManager::ResetState()
{
    this->state = 0;
    this->playingClientMove = false;
    this->moveUndone = false;
    this->produceIconsShown = false;
    this->extraInfoBeingBuilt = false;
    this->inputBlocked = false;
    this->enterPending = false;
    this->replaying = false;
    // The moving and turning flags belong to the entity, not to the manager. Left set, they would
    // make StartPathMove refuse the unit's next order. The entity must still exist at this point,
    // as the pointer is followed.
    if (this->selectedEntity)
    {
        this->selectedEntity->SetMoving(false);
        this->selectedEntity->SetTurning(false);
    }
    this->selectedEntity = 0;
    this->inspectedUnit = 0;
    this->finishedUnits.Clear();
    this->instantMoveDelay = 0;
    this->nextCommandIndex = -1;
    this->replayStartDelay = 0;
    this->fromTile = -1;
    this->toTile = -1;
    this->playerStates[0] = 0;
    this->playerStates[1] = 0;
    this->commandQueue = 0;
    this->replayQueue.commands.Clear();
    this->replayQueue.instant = false;
    this->effectEntity = 0;
    this->waitDuration = 0.0;
    this->waitStart = 0.0;
    this->hasLastPlayedCommand = false;
    this->lastTurnIndex = -1;
    this->turnIndex = -1;
    this->moveIndex = -1;
    this->placeOwner = -1;
    this->instant = false;
    this->waitingForRemote = false;
    this->notWaiting = false;
    this->lastMove = false;
    this->allUnitsDone = false;
    this->unitDestroying = false;
    this->moves.Clear();
    this->turns.Clear();
    this->cameraPathActive = false;
    this->campaignBusy = false;
    this->cameraPathIndex = 0;
    this->cameraPathFrame = 0;
}

void
HvCommandManager::ResetCommands()
{
    // The order matters: ClearSelection does nothing in states 14 and 19, so the state has to be 0
    // first. With playback and inputBlocked also reset, it then unlocks the keys and enables the
    // end-of-turn button.
    this->ResetState();
    this->ClearSelection();
}

void
HvCommandManager::SetRuleTables(const HvDamageTable& damage, const HvCargoTable& cargo,
                                const HvOccupyMoveAttackTable& occupy)
{
    this->SetDamageTable(damage);
    this->cargoTable = cargo;
    this->occupyMoveAttackTable = occupy;
}

//------------------------------------------------------------------------------
//  small helpers
//------------------------------------------------------------------------------
void
HvCommandManager::Refuse(const char* localeKey)
{
    // The localised text is kept in refusalText as well as shown, so the reason of the last
    // refusal can be read even without an interface.
    Sound("abortAction");
    this->refusalText = Localized(localeKey);
    if (HvInterfaceServices* gui = Gui())
    {
        gui->ShowMiniMessageBox(this->refusalText);
    }
}

Game::HvBuilding*
HvCommandManager::BuildingOnTile(int tile) const
{
    HvMapManager* map = Map();
    HvMapTile* t = map ? map->GetTile(tile) : 0;
    return t ? t->building.get_unsafe() : 0;
}

Game::HvUnit*
HvCommandManager::UnitOnTile(int tile) const
{
    HvMapManager* map = Map();
    return map ? map->GetUnitOnTile(tile) : 0;
}

// Computed from the entity's world position, not from the tile table. The two can differ while a
// unit has already been moved on screen but is still registered on its old tile. Gives -1 without
// a map or an entity.
int
HvCommandManager::TileOf(Game::HvEntity* entity) const
{
    HvMapManager* map = Map();
    if (!map || !entity)
    {
        return -1;
    }
    const vector3 p = entity->GetWorldPosition();
    return map->PositionToTileIndex(p.x, p.y, p.z);
}

int
HvCommandManager::CurrentPlayer() const
{
    HvSessionServices* session = Session();
    return session ? session->GetCurrentPlayer() : 1;
}

// Without a clock or time source the time stands at 0.0, so a wait with a positive duration does
// not end, while one of 0.0 ends on the next frame.
double
HvCommandManager::Now() const
{
    if (gameClock)
    {
        return gameClock();
    }
    return Game::GameTimeSource::HasInstance() ? Game::GameTimeSource::Instance()->GetTime() : 0.0;
}

// Players are numbered 1 and 2 and stored at index 0 and 1; any other number gives null. A state
// set through SetCurrentPlayerState wins; if none is set, the map's own player is returned without
// being stored.
HvPlayerState*
HvCommandManager::GetPlayerState(int player)
{
    if (1 != player && 2 != player)
    {
        return 0;
    }
    if (!this->playerStates[player - 1] && Map())
    {
        return &Map()->GetPlayer(player);
    }
    return this->playerStates[player - 1];
}

void
HvCommandManager::SetCurrentPlayerState(HvPlayerState* first)
{
    // Only player 1's state can be replaced. Player 2's is fetched from the map again, so the call
    // needs the map to be present for the second entry to be set.
    this->playerStates[0] = first;
    this->playerStates[1] = Map() ? &Map()->GetPlayer(2) : 0;
}

void
HvCommandManager::SendToCamera(Message::Msg* msg)
{
    HvInputManager* input = Input();
    if (input && input->GetActiveCamera())
    {
        input->GetActiveCamera()->SendSync(msg);
    }
}

void
HvCommandManager::MarkBuilding(int tile)
{
    Game::HvBuilding* building = this->BuildingOnTile(tile);
    if (!building)
    {
        return;
    }
    building->SetFinished(true);
    if (HvPlayerState* player = this->GetPlayerState(this->CurrentPlayer()))
    {
        player->StartHealEffect(tile);
    }
}

void
HvCommandManager::ReleaseBuilding(int tile, bool cancelOccupation)
{
    Game::HvBuilding* building = this->BuildingOnTile(tile);
    if (!building)
    {
        return;
    }
    HvPlayerState* player = this->GetPlayerState(this->CurrentPlayer());
    if (cancelOccupation && player)
    {
        player->CancelOccupationsAt(tile);
    }
    building->SetFinished(false);
    if (player)
    {
        player->StopHealEffect(tile);
    }
}

void
HvCommandManager::MoveTileUnit(int from, int to)
{
    HvMapManager* map = Map();
    HvMapTile* a = map ? map->GetTile(from) : 0;
    HvMapTile* b = map ? map->GetTile(to) : 0;
    if (!a || !b || from == to || !a->unit.isvalid())
    {
        return;
    }
    // The smart pointer keeps the unit alive between leaving the old tile and being put on the new
    // one, when the tile table may hold no reference to it.
    Ptr<Game::HvUnit> unit = a->unit;
    map->RemoveUnitFromTile(from);
    map->PutUnitOnTile(to, unit.get_unsafe());
}

//------------------------------------------------------------------------------
//  the frame machine
//------------------------------------------------------------------------------
void
HvCommandManager::OnFrame()
{
    if (HvAppServices::HasInstance() && HvAppServices::Instance()->IsGamePaused())
    {
        return;
    }
    HvInterfaceServices* gui = Gui();
    switch (this->state)
    {
        case 6:
            // A move is over when the unit neither moves nor turns, because a path may end with a
            // turn. MoveInstantly clears both flags itself, so a jump passes through this same
            // test.
            if (this->selectedEntity && !this->selectedEntity->IsMoving() && !this->selectedEntity->IsTurning())
            {
                this->OnMoveFinished();
            }
            else if (!this->selectedEntity)
            {
                this->ClearSelection();
            }
            break;

        case 11:
            // After an attack RecordCommand has made the unit on the target tile the selected
            // entity. Its attack flag keeps the selection, and so the busy state, until its part
            // of the exchange is over.
            if (!IsUnit(this->selectedEntity) || !static_cast<Game::HvUnit*>(this->selectedEntity)->GetAttackFlag())
            {
                this->ClearSelection();
            }
            break;

        case 13:
            this->GrowProducedUnit();
            break;

        case 14:
            // The match ends only after the final effect has run: waitStart and waitDuration are
            // set where state 14 is entered. A duration of 0.0 passes on the next frame.
            if (this->Now() - this->waitStart >= this->waitDuration)
            {
                this->EndMatch(this->matchPlayer);
            }
            break;

        case 15:
            // Waits for any answer to the end-of-match message box. In a campaign a win leads to
            // state 16 and a defeat to 18, both behind the debriefing; other sessions go straight
            // to 18.
            if (gui && 0 != gui->GetMessageBoxAnswer())
            {
                gui->HideHud();
                const bool won = (1 == this->matchPlayer);
                HvSessionServices* session = Session();
                if (session && session->GetSessionType() == "Campaign")
                {
                    this->state = won ? 16 : 18;
                    gui->ShowDebriefing(won);
                }
                else
                {
                    this->state = 18;
                }
            }
            break;

        case 16:
            // a won chapter's debriefing has closed: the turn machine is over
            // and the achievements take the result
            if (!gui || !gui->IsDebriefingShown())
            {
                if (HvTurnServices* turns = Turns())
                {
                    turns->FinishTurnMachine();
                }
                if (HvShellServices* shell = Shell())
                {
                    shell->TakeChapterResult(this->matchPlayer);
                }
                this->state = 0;
            }
            break;

        case 17:
            this->ArmActionMenu();
            break;

        case 18:
            // player 1's win is evaluated by the achievements, any other end
            // shown here; then the turn machine is over
            if (!gui || !gui->IsDebriefingShown())
            {
                HvShellServices* shell = Shell();
                if (1 == this->matchPlayer && shell)
                {
                    shell->EvaluateMatch(1);
                }
                else if (gui)
                {
                    gui->ShowEvaluation(this->matchPlayer);
                }
                if (HvTurnServices* turns = Turns())
                {
                    turns->FinishTurnMachine();
                }
                // State 20 has no case here, so the finished match stays put and IsBusy() keeps
                // reporting true until ResetState sets the state to 0.
                this->state = 20;
            }
            break;

        case 19:
            // Testing whether the notice is shown keeps the toggle from running on each frame
            // while the game waits; a second toggle would reverse the first.
            if (gui && !gui->IsWaitRemoteShown())
            {
                gui->ShowWaitRemotePlayer(true);
                this->ToggleWaitingForRemote();
            }
            break;

        case 21:
            if (gui && 1 == gui->GetMessageBoxAnswer() && HvAppServices::HasInstance())
            {
                HvAppServices::Instance()->ReturnToMainScreen();
                this->state = 0;
            }
            break;

        default:
            break;
    }

    HvInputManager* input = Input();
    // Playback holds while the camera travels, so that a command is not carried out before the
    // view has arrived, and also while campaignBusy is set, which StepCameraPath clears at the end
    // of its path.
    const bool cameraBusy = input && input->cameraMoving;
    if (this->playingClientMove && !cameraBusy && !this->campaignBusy)
    {
        this->PlayNextCommand();
    }
    if (this->cameraPathActive)
    {
        this->StepCameraPath();
    }
}

void
HvCommandManager::GrowProducedUnit()
{
    if (!this->selectedEntity)
    {
        this->ClearSelection();
        return;
    }
    const double elapsed = this->Now() - this->waitStart;
    const bool done = this->waitDuration <= elapsed;
    float s = 1.0f;
    // Testing for a positive duration avoids a division by zero. When the wait is done, s stays at
    // 1.0, so the last frame sets the exact full size.
    if (!done && this->waitDuration > 0.0)
    {
        s = float(elapsed / this->waitDuration);
        if (s > 1.0f)
        {
            s = 1.0f;
        }
    }
    matrix44 m;
    m.scale(vector3(s, s, s));
    m.set_translation(this->selectedEntity->GetWorldPosition());
    ApplyTransform(this->selectedEntity, m);
    if (done)
    {
        this->RecordProduce(this->producedUnitType);
        RefreshMinimap();
    }
}

void
HvCommandManager::ArmActionMenu()
{
    if (this->actionMenuArmed)
    {
        this->actionMenuArmed = false;
        if (HvInputManager* input = Input())
        {
            input->keysLocked = true;
        }
        HvInterfaceServices* gui = Gui();
        if (gui)
        {
            gui->SetMenuButtonsEnabled(false);
        }
        this->state = 2;
        if (this->selectedEntity)
        {
            this->selectedEntity->SetMarkerState(1);
        }
        // The unit is registered on its new tile only now, when its way is done. If the target
        // tile is taken, as by a transporter to be boarded or by the unit itself, the table is
        // left alone.
        if (!this->UnitOnTile(this->toTile))
        {
            this->MoveTileUnit(this->fromTile, this->toTile);
        }
        bool occupying = false;
        HvPlayerState* player = this->GetPlayerState(this->CurrentPlayer());
        if (player && IsUnit(this->selectedEntity))
        {
            occupying = player->IsOccupying(static_cast<Game::HvUnit*>(this->selectedEntity));
        }
        if (gui)
        {
            gui->ShowActionMenu(occupying);
        }
    }
    HvInputManager* input = Input();
    const bool cameraBusy = input && input->cameraMoving;
    // State 2 means the menu was opened just above. Without that test the flag would be set again
    // in the same call and stay set for the next time, which would then skip the wait for the
    // camera.
    if (!cameraBusy && 2 != this->state)
    {
        this->actionMenuArmed = true;
    }
}

bool
HvCommandManager::StepCameraPath()
{
    if (this->cameraPathIndex < this->cameraPath.Size())
    {
        HvInputManager* input = Input();
        if (input && input->cameraMoving)
        {
            return false;
        }
        if (0 == this->cameraPathFrame % 10)
        {
            HvMapManager* map = Map();
            const vector3& p = this->cameraPath[this->cameraPathIndex];
            Ptr<Message::HvMoveMessage> msg = Message::HvMoveMessage::Create();
            msg->tile = map ? map->PositionToTileIndex(p.x, p.y, p.z) : 0;
            this->SendToCamera(msg.get_unsafe());
            this->cameraPathIndex++;
        }
        this->cameraPathFrame++;
        return true;
    }
    // Past the last point the path is emptied and campaignBusy released; clicks and playback were
    // blocked until here.
    this->cameraPathActive = false;
    this->cameraPath.Clear();
    this->cameraPathIndex = 0;
    this->campaignBusy = false;
    return true;
}

//------------------------------------------------------------------------------
//  recording
//------------------------------------------------------------------------------
void
HvCommandManager::RecordCommand(const HvCommand& command)
{
    // the command may be a field that the steps below change
    const HvCommand final = command;
    // This has to come before selectedEntity is replaced below: it is the acting unit that is used
    // up, not the one on the target tile. A null still runs the test whether all units are done.
    this->SetUnitFinished(IsUnit(this->selectedEntity) ? static_cast<Game::HvUnit*>(this->selectedEntity) : 0);
    if (!this->playingClientMove)
    {
        if (HvSessionServices* session = Session())
        {
            session->AppendCommand(this->currentCommand);
            // For an attack ordered without a move, currentCommand already is the type 5 command.
            // Comparing the types keeps it from being recorded twice.
            if (final.GetType() != this->currentCommand.GetType())
            {
                session->AppendCommand(final);
            }
        }
    }
    Game::HvUnit* target = this->UnitOnTile(final.GetSecondPosition());
    if (5 == final.GetType())
    {
        // the points the whole exchange left, 0 for a destroyed unit
        Game::HvUnit* attacker = this->UnitOnTile(final.GetFirstPosition());
        z_printf("attack %d -> %d: structure points %d and %d\n", final.GetFirstPosition(), final.GetSecondPosition(),
                 attacker ? attacker->GetInt(HvMapUnit::UnitStructurePoints) : 0,
                 target ? target->GetInt(HvMapUnit::UnitStructurePoints) : 0);
    }
    this->selectedEntity = target;
    // A surviving target keeps the selection in state 11 until its attack flag falls. State 14
    // must not be overwritten, or the wait for the end of the match would be lost.
    if (5 == final.GetType() && 14 != this->state && target)
    {
        this->state = 11;
    }
    else
    {
        this->ClearSelection();
    }
    // In state 11 or 14 currentCommand is still filled. Its tiles are put back because
    // ExecuteMenuAction calls UpdateBuildingMarks afterwards. After a move 3 to 4 with an attack
    // on 9 that the target survives, from and to are 4 and 9 and become 3 and 4 again, so the mark
    // leaves tile 3 and goes to tile 4.
    if (-1 != this->currentCommand.GetType())
    {
        this->fromTile = this->currentCommand.GetFirstPosition();
        this->toTile = this->currentCommand.GetSecondPosition();
        this->currentCommand = NoCommand();
    }
    RefreshMinimap();
    if (14 == this->state && Session() && Session()->GetSessionType() == "Remote")
    {
        // EndTurn accepts only states 0, 22 and 23, so 23 is set for the length of this call. The
        // closing command must be appended before the move is written; then state 14 goes on
        // waiting for its effect.
        this->state = 23;
        this->EndTurn();
        Session()->WritePendingMove();
        this->state = 14;
    }
}

void
HvCommandManager::SetUnitFinished(Game::HvUnit* unit)
{
    const int current = this->CurrentPlayer();
    if (unit && unit->GetInt(Game::HvUnit::Owner) == current && unit->GetInt(Game::HvUnit::UnitStructurePoints) > 0)
    {
        if (InvalidIndex != this->finishedUnits.FindIndex(unit))
        {
            return;
        }
        this->finishedUnits.Append(unit);
        unit->SetMarkerState(0);
        // Cargo is used up together with its transporter. The recursion adds it as an entry of its
        // own, and its own call also checks whether all units are done.
        if (unit->CarriesCargo() && unit->GetCargo())
        {
            this->SetUnitFinished(unit->GetCargo());
        }
    }
    HvPlayerState* player = this->GetPlayerState(current);
    // Compares counts, not members. It holds because the list has no duplicates and
    // OnUnitDestroyed takes a lost unit out of both lists. The test also runs for a null, foreign
    // or destroyed unit.
    if (player && this->finishedUnits.Size() == player->GetUnits().Size())
    {
        HvInterfaceServices* gui = Gui();
        this->allUnitsDone = true;
        if (gui)
        {
            gui->SetNextUnitEnabled(false);
            HvSessionServices* session = Session();
            const int type = session ? session->GetCurrentClientType() : 0;
            // The hint to end the turn is limited to client types 1 and 2 and is not given during
            // a replay.
            gui->SetEndOfTurnHighlight((1 == type || 2 == type) && !this->replaying);
        }
    }
}

void
HvCommandManager::UpdateBuildingMarks(int commandType)
{
    if ((8 != commandType && 6 != commandType) || (6 == commandType && this->fromTile != this->toTile))
    {
        this->ReleaseBuilding(this->fromTile, true);
        this->MarkBuilding(this->toTile);
    }
    else if (8 == commandType)
    {
        this->MarkBuilding(this->fromTile);
    }
}

void
HvCommandManager::ReleaseOriginBuilding()
{
    this->ReleaseBuilding(this->fromTile, false);
}

//------------------------------------------------------------------------------
//  selecting and ordering
//------------------------------------------------------------------------------
void
HvCommandManager::ClearSelection()
{
    if (19 == this->state || 14 == this->state)
    {
        return;
    }
    this->enterPending = false;
    if (HvMapManager* map = Map())
    {
        map->ResetGrid();
    }
    // A marker state of 0 belongs to a unit already used this turn. Setting it to 1 would make the
    // unit selectable again, so it is left as it is.
    if (this->selectedEntity && 0 != this->selectedEntity->GetMarkerState())
    {
        this->selectedEntity->SetMarkerState(1);
    }
    this->selectedEntity = 0;
    // State 15 waits for the answer to a message box. The selection is dropped there, but the
    // state stays.
    if (15 != this->state)
    {
        this->state = 0;
    }
    this->nextStepTime = this->Now() + 0.25;
    this->ApplyInputBlocked();
    HvInterfaceServices* gui = Gui();
    if (!this->playingClientMove)
    {
        if (gui)
        {
            gui->SetEndOfTurnEnabled(true);
            gui->SetNextUnitEnabled(!this->allUnitsDone);
        }
    }
    else if (this->hasLastPlayedCommand)
    {
        this->hasLastPlayedCommand = false;
        this->MarkBuilding(this->lastPlayedCommand.GetSecondPosition());
    }
    this->currentCommand = NoCommand();
}

void
HvCommandManager::ApplyInputBlocked()
{
    if (HvInputManager* input = Input())
    {
        input->keysLocked = this->inputBlocked;
    }
    if (HvInterfaceServices* gui = Gui())
    {
        gui->SetMenuButtonsEnabled(!this->inputBlocked);
    }
}

void
HvCommandManager::OnTileClicked(int tile, bool fromUser)
{
    if (this->campaignBusy || (this->playingClientMove && fromUser) || this->waitingForRemote)
    {
        return;
    }
    const bool shift = KeyHeld(ShiftKey);
    const bool control = KeyHeld(ControlKey);
    switch (this->state)
    {
        case 0:
        case 22:
            this->fromTile = tile;
            this->SelectAtTile();
            if (this->inspectedUnit)
            {
                if (shift && !this->playingClientMove)
                {
                    this->ShowForeignMoveRange();
                }
                else
                {
                    this->ShowUnitInfoAndRange(this->inspectedUnit);
                }
            }
            break;

        case 1:
            if (shift && !this->playingClientMove)
            {
                // Shift on another tile drops the order and inspects the unit there instead. The
                // selection must be cleared first, since ClearSelection would otherwise throw away
                // the entity set on the next lines.
                this->ClearSelection();
                Game::HvUnit* unit = this->UnitOnTile(tile);
                this->selectedEntity = unit;
                if (unit)
                {
                    if (0 != unit->GetMarkerState())
                    {
                        this->InspectUnit();
                    }
                    else
                    {
                        this->Refuse("already_moved");
                        this->selectedEntity = 0;
                    }
                }
                break;
            }
            if (HvInterfaceServices* gui = Gui())
            {
                gui->SetNextUnitEnabled(false);
            }
            if (tile == this->fromTile)
            {
                // A click on the unit's own tile means acting without moving. Mode 3 makes
                // OrderMove skip the path and go straight to CancelTargetChoice.
                this->actionMode = 3;
                if (IsUnit(this->selectedEntity))
                {
                    static_cast<Game::HvUnit*>(this->selectedEntity)->SetTargetTile(tile);
                }
            }
            this->toTile = tile;
            // With blitzMove on or control held the unit jumps to its target instead of walking.
            // The command is set first because MoveInstantly reads the target from it. State 6
            // then lets OnFrame finish the move as it does a walked one.
            if (!this->blitzMove && !control)
            {
                this->OrderMove();
            }
            else
            {
                if (IsUnit(this->selectedEntity))
                {
                    static_cast<Game::HvUnit*>(this->selectedEntity)->SetTargetTile(tile);
                }
                this->currentCommand.Set(1, this->fromTile, tile, -1, "NONE");
                if (this->MoveInstantly())
                {
                    this->state = 6;
                }
            }
            break;

        case 4:
        {
            HvMapManager* map = Map();
            if (map && map->IsAttackMarked(tile) && IsUnit(this->selectedEntity))
            {
                HvMapTile* t = map->GetTile(tile);
                Ptr<Message::HvAttackMessage> msg = Message::HvAttackMessage::Create();
                msg->target = t ? t->unit.get_unsafe() : 0;
                msg->counterAttack = false;
                this->selectedEntity->SendSync(msg.get_unsafe());
                // The unit has already moved, so its attack starts from the tile it reached. After
                // a move 3 to 4, a click on 9 leaves from at 4 and to at 9, while currentCommand
                // still holds 3 to 4.
                this->fromTile = this->toTile;
                this->toTile = tile;
                this->state = 5;
            }
            else
            {
                this->ReportNoAttackTarget(tile);
            }
            break;
        }

        case 8:
        {
            HvMapManager* map = Map();
            const bool marked = map && tile >= 0 && tile < map->GetGridTiles().Size() &&
                                HvGridTile::UnloadRange == map->GetGridTiles()[tile].colour;
            if (marked && IsUnit(this->selectedEntity))
            {
                Game::HvUnit* transporter = static_cast<Game::HvUnit*>(this->selectedEntity);
                // Fetched before transporter->Unload(), after which the transporter may no longer
                // name its cargo. The smart pointer keeps the unit alive through both calls.
                Ptr<Game::HvUnit> cargo = transporter->GetCargo();
                // the load property takes the order only from a transporter
                // that still carries the unit
                if (cargo.isvalid())
                {
                    Ptr<Message::HvUnloadMessage> msg = Message::HvUnloadMessage::Create();
                    msg->tile = tile;
                    msg->transporter = transporter;
                    cargo->SendSync(msg.get_unsafe());
                }
                transporter->Unload();
                // toTile becomes the unload tile here, which is why RecordUnload takes the origin
                // from the transporter's target tile and not from toTile.
                this->toTile = tile;
                this->state = 9;
            }
            break;
        }

        default:
            break;
    }
}

void
HvCommandManager::SelectAtTile()
{
    HvMapManager* map = Map();
    if (map)
    {
        map->ResetGrid();
    }
    this->inspectedUnit = 0;
    HvMapTile* t = map ? map->GetTile(this->fromTile) : 0;
    if (!t)
    {
        return;
    }
    Game::HvEntity* top = t->unit.isvalid() ? static_cast<Game::HvEntity*>(t->unit.get_unsafe())
                        : t->building.isvalid() ? static_cast<Game::HvEntity*>(t->building.get_unsafe())
                                                : static_cast<Game::HvEntity*>(t->terrain.get_unsafe());
    this->selectedEntity = top;
    if (!top)
    {
        return;
    }
    if (0 == top->GetMarkerState())
    {
        this->Refuse("already_moved");
        this->selectedEntity = 0;
        return;
    }
    const int current = this->CurrentPlayer();
    if (IsUnit(top))
    {
        Game::HvUnit* unit = static_cast<Game::HvUnit*>(top);
        if (unit->GetInt(Game::HvUnit::Owner) != current)
        {
            this->inspectedUnit = unit;
            this->selectedEntity = 0;
            return;
        }
        unit->SetMarkerState(3);
        // The unit is given the tile it was picked on; after this its marker state 3 shows it as
        // selected, and ClearSelection sets that back to 1.
        unit->SetTileIndex(this->fromTile);
        Sound("unitSelect");
    }
    else if (top->IsA(Game::HvBuilding::RTTI) &&
             static_cast<Game::HvBuilding*>(top)->GetInt(Game::HvBuilding::Owner) != current)
    {
        this->selectedEntity = 0;
        return;
    }
    if (IsUnit(top) && KeyHeld(ShiftKey) && !this->playingClientMove)
    {
        this->InspectUnit();
        return;
    }
    // The entity's menu type decides what follows: 1 shows move and attack ranges, 2 opens the
    // build menu, and 0 offers nothing, so the selection is dropped.
    this->actionMode = top->GetMenuType();
    if (0 != this->actionMode)
    {
        if (HvInterfaceServices* gui = Gui())
        {
            gui->SetEndOfTurnEnabled(false);
        }
        this->ShowSelectionOptions();
    }
    else
    {
        this->selectedEntity = 0;
    }
}

void
HvCommandManager::InspectUnit()
{
    if (!IsUnit(this->selectedEntity))
    {
        return;
    }
    this->ShowUnitInfoAndRange(static_cast<Game::HvUnit*>(this->selectedEntity));
    this->selectedEntity->SetMarkerState(1);
    this->state = 22;
    if (HvInterfaceServices* gui = Gui())
    {
        gui->SetEndOfTurnEnabled(true);
    }
}

void
HvCommandManager::ShowSelectionOptions()
{
    if (1 == this->actionMode && IsUnit(this->selectedEntity))
    {
        HvMapManager* map = Map();
        if (!map)
        {
            return;
        }
        Game::HvUnit* unit = static_cast<Game::HvUnit*>(this->selectedEntity);
        // Both calls draw on the grid, so both results are stored before they are combined.
        // Written directly into the condition, the || would skip the move range whenever there are
        // targets.
        const bool targets = map->ShowAttackTargets(unit, false);
        const bool range = map->ShowMoveRange(unit);
        if (targets || range)
        {
            // One of the two is enough: a unit hemmed in on all sides can still attack, and one
            // without targets can still move.
            this->state = 1;
        }
    }
    else if (2 == this->actionMode)
    {
        this->ShowBuildMenu();
    }
}

void
HvCommandManager::OrderMove()
{
    if (3 == this->actionMode)
    {
        this->CancelTargetChoice();
    }
    else if (1 == this->actionMode)
    {
        this->currentCommand.Set(1, this->fromTile, this->toTile, -1, "NONE");
        // ExecuteTargetClick returns true only for a started walk. An attack also returns false,
        // but ClickOnUnitTile has by then replaced the command with type 5, and that one must be
        // kept for recording. In the remaining cases the move did not happen and is dropped.
        if (!this->ExecuteTargetClick() && 5 != this->currentCommand.GetType())
        {
            this->currentCommand = NoCommand();
        }
    }
}

bool
HvCommandManager::ExecuteTargetClick()
{
    HvMapManager* map = Map();
    if (!map || !IsUnit(this->selectedEntity))
    {
        return false;
    }
    Game::HvUnit* selected = static_cast<Game::HvUnit*>(this->selectedEntity);
    const int t = this->toTile;
    Game::HvUnit* u = map->GetUnitOnTile(t);
    const Util::Array<bool>& marks = map->MoveRangeMarks();
    // The index is tested against the marks themselves, so a tile outside the map, or an empty
    // array, counts as out of reach instead of being read.
    const bool reachable = t >= 0 && t < marks.Size() && marks[t];
    if (reachable && !u)
    {
        if (this->StartPathMove(this->fromTile, t))
        {
            this->ReleaseOriginBuilding();
            return true;
        }
        this->OnMoveFinished();
        return false;
    }
    this->ClickOnUnitTile(selected, u, reachable, true);
    return false;
}

void
HvCommandManager::ReportNoAttackTarget(int tile)
{
    Game::HvUnit* u = this->UnitOnTile(tile);
    const int own = IsUnit(this->selectedEntity)
        ? static_cast<Game::HvUnit*>(this->selectedEntity)->GetInt(Game::HvUnit::Owner)
        : this->CurrentPlayer();
    if (u && u->GetInt(Game::HvUnit::Owner) != own)
    {
        this->Refuse("outOfAttackRange");
    }
    else
    {
        this->Refuse("noEnemyThere");
    }
}

void
HvCommandManager::CancelAction(int tile)
{
    if (this->playingClientMove || this->waitingForRemote)
    {
        return;
    }
    if (this->inspectedUnit)
    {
        this->inspectedUnit = 0;
        this->ClearSelection();
        return;
    }
    HvInterfaceServices* gui = Gui();
    switch (this->state)
    {
        case 0:
            this->ShowTileExtraInfo(tile);
            break;
        case 1:
            if (this->selectedEntity)
            {
                this->selectedEntity->SetMarkerState(1);
            }
            this->ClearSelection();
            break;
        case 2:
            if (gui)
            {
                gui->ReleaseCameraAndCloseActionMenu();
            }
            this->AbortAction();
            break;
        case 3:
            if (gui)
            {
                gui->CloseBuildMenu();
            }
            this->ClearSelection();
            break;
        case 4:
        case 8:
            this->CancelTargetChoice();
            break;
        case 6:
            this->UndoMove(true);
            break;
        case 22:
            this->ClearSelection();
            break;
        default:
            break;
    }
}

void
HvCommandManager::ExecuteMenuAction(int type)
{
    switch (type)
    {
        case 2:
            this->ChooseWait();
            break;
        case 3:
            this->RecordEnter();
            break;
        case 4:
            this->RecordUnload();
            break;
        case 5:
            this->RecordAttack();
            this->ShowCursorInfoAfterAttack();
            break;
        case 6:
            this->StartOccupation();
            break;
        case 8:
            this->AbortAction();
            break;
        case 10:
            this->state = 4;
            // Leaves without touching the building marks, as nothing is recorded yet. The attack
            // itself comes back later as type 5.
            return;
        case 11:
            this->RecordPlaceUnit();
            break;
        default:
            break;
    }
    this->UpdateBuildingMarks(type);
}

void
HvCommandManager::ChooseWait()
{
    // A pending move means that the unit now stands on toTile, otherwise it never left fromTile.
    // After a move 3 to 4 the record reads type 1 (3, 4), then type 2 (4, 4).
    const int tile = (1 == this->currentCommand.GetType()) ? this->toTile : this->fromTile;
    HvCommand wait;
    wait.Set(2, tile, tile, -1, "NONE");
    this->RecordCommand(wait);
}

void
HvCommandManager::AbortAction()
{
    if (HvMapManager* map = Map())
    {
        map->ResetGrid();
    }
    Sound("abortAction");
    // With no pending move, a move onto the own tile or a boarding not yet carried out, the unit
    // still stands where it began, so clearing the selection is enough.
    if (1 != this->currentCommand.GetType() || this->fromTile == this->toTile || this->enterPending)
    {
        this->ClearSelection();
        return;
    }
    // ArmActionMenu has already registered the unit on toTile. UndoMove resets only the entity on
    // screen, so the tile table is set back separately.
    this->MoveTileUnit(this->toTile, this->fromTile);
    this->UndoMove(true);
    RefreshMinimap();
}

void
HvCommandManager::ContinueOccupation()
{
    if (IsUnit(this->selectedEntity))
    {
        // The unit keeps occupying and is used up for this turn. No command is recorded on this
        // path.
        this->SetUnitFinished(static_cast<Game::HvUnit*>(this->selectedEntity));
        this->ClearSelection();
    }
}

void
HvCommandManager::EndTurn()
{
    // The turn cannot end in the middle of an action: the closing command would land in the record
    // before the action's own. Outside these states the call has no effect and gives no message.
    if (0 != this->state && 22 != this->state && 23 != this->state)
    {
        return;
    }
    if (HvSessionServices* session = Session())
    {
        HvCommand end;
        end.Set(9, -1, -1, -1, "NONE");
        session->AppendCommand(end);
    }
}

Game::HvUnit*
HvCommandManager::NextReadyUnit()
{
    HvPlayerState* player = this->GetPlayerState(this->CurrentPlayer());
    return player ? player->NextReadyUnit() : 0;
}

bool
HvCommandManager::IsBusy() const
{
    return this->playingClientMove || this->campaignBusy || (0 != this->state && 22 != this->state);
}

void
HvCommandManager::ReplayLastMove()
{
    this->StartReplay(true, true, 1);
}

//------------------------------------------------------------------------------
//  carrying out
//------------------------------------------------------------------------------
bool
HvCommandManager::MoveInstantly()
{
    this->toTile = this->currentCommand.GetSecondPosition();
    if (this->toTile == this->fromTile)
    {
        return true;
    }
    HvMapManager* map = Map();
    if (!map || !IsUnit(this->selectedEntity))
    {
        return false;
    }
    Game::HvUnit* selected = static_cast<Game::HvUnit*>(this->selectedEntity);
    const int t = this->toTile;
    Game::HvUnit* u = map->GetUnitOnTile(t);
    const Util::Array<bool>& marks = map->MoveRangeMarks();
    const bool reachable = t >= 0 && t < marks.Size() && marks[t];
    if (reachable && !u)
    {
        matrix44 m;
        // The rotation must be built first and the position set after it, as the matrix is then
        // written whole to the entity and sent to its properties.
        this->FaceMoveDirection(m);
        m.set_translation(map->TileIndexToPosition(t));
        selected->SetWorldTransform(m);
        // OnFrame reads these flags in state 6, and leaving either of them set would hold the jump
        // there unfinished.
        selected->SetMoving(false);
        selected->SetTurning(false);
        Ptr<Message::UpdateTransform> msg = Message::UpdateTransform::Create();
        msg->SetMatrix(m);
        selected->SendSync(msg.get_unsafe());
        selected->UpdateLoadedSign();
        Ptr<Message::HvCameraFollow> follow = Message::HvCameraFollow::Create();
        this->SendToCamera(follow.get_unsafe());
        Ptr<Message::HvSetCameraCoi> coi = Message::HvSetCameraCoi::Create();
        coi->centre = map->TileIndexToPosition(t);
        this->SendToCamera(coi.get_unsafe());
        // The first OnMoveFinished only counts this down and the next one acts, so one frame lies
        // between the jump and the follow-up.
        this->instantMoveDelay = 1;
        this->ReleaseOriginBuilding();
        return true;
    }
    this->ClickOnUnitTile(selected, u, reachable, false);
    return false;
}

/**
    The selected unit's target toTile holds the unit u (or nothing): a
    reachable transporter taking it is entered, another reachable or own
    unit is selected instead, an attack-marked enemy is attacked.
*/
void
HvCommandManager::ClickOnUnitTile(Game::HvUnit* selected, Game::HvUnit* u, bool reachable, bool resetMarker)
{
    const int t = this->toTile;
    if (reachable && u)
    {
        // rows of the cargo table are carriers
        if (0 != this->cargoTable.GetCargo(u->GetString(Game::HvUnit::UnitId), selected->GetString(Game::HvUnit::UnitId)))
        {
            this->EnterTransporter(u);
        }
        else
        {
            if (resetMarker)
            {
                selected->SetMarkerState(1);
            }
            // Clearing first brings the state to 0, so the click that follows selects the unit on
            // the tile instead of being taken as another order. It is passed as a user's click and
            // is therefore ignored during playback.
            this->ClearSelection();
            this->OnTileClicked(t, true);
        }
        return;
    }
    if (!u)
    {
        return;
    }
    if (u->GetInt(Game::HvUnit::Owner) == selected->GetInt(Game::HvUnit::Owner))
    {
        this->ClearSelection();
        this->OnTileClicked(t, true);
        return;
    }
    HvMapManager* map = Map();
    if (map && map->IsAttackMarked(t))
    {
        // The attack replaces the pending move, since the unit shoots from where it stands.
        // RecordCommand then sees equal types and appends it once.
        this->currentCommand.Set(5, this->fromTile, t, -1, "NONE");
        Ptr<Message::HvAttackMessage> msg = Message::HvAttackMessage::Create();
        msg->target = u;
        msg->counterAttack = false;
        selected->SendSync(msg.get_unsafe());
        this->state = 5;
    }
}

void
HvCommandManager::FaceMoveDirection(matrix44& transform)
{
    HvMapManager* map = Map();
    const int w = map ? map->GetMapWidth() : 0;
    if (w <= 0)
    {
        return;
    }
    const int fromRow = this->fromTile / w;
    const int fromColumn = this->fromTile % w;
    const int toRow = this->toTile / w;
    const int toColumn = this->toTile % w;
    const float pi = float(M_PI);
    const float halfPi = float(M_PI / 2.0);
    const float a = (fromRow > toRow) ? pi : 0.0f;
    float b = 0.0f;
    if (fromColumn < toColumn)
    {
        b = (0.0f == a) ? halfPi : -halfPi;
    }
    else if (fromColumn > toColumn)
    {
        b = (0.0f == a) ? -halfPi : halfPi;
    }
    transform.rotate_y(a);
    transform.rotate_y(b);
}

bool
HvCommandManager::StartPathMove(int from, int to)
{
    HvMapManager* map = Map();
    if (!map || !IsUnit(this->selectedEntity) || this->selectedEntity->IsMoving() || this->selectedEntity->IsTurning())
    {
        return false;
    }
    Game::HvUnit* unit = static_cast<Game::HvUnit*>(this->selectedEntity);
    const Util::Array<int> path = map->GetPathFinder().FindPath(from, to, unit);
    if (path.IsEmpty())
    {
        return false;
    }
    map->ResetGrid();
    for (int i = 0; i < path.Size(); i++)
    {
        // The start tile is left unmarked, so the drawn trail shows just the tiles ahead, while
        // the unit still gets the path as it was found.
        if (path[i] != from)
        {
            map->MarkMoveTile(path[i]);
        }
    }
    Ptr<Message::HvMoveMessage> msg = Message::HvMoveMessage::Create();
    msg->path = path;
    unit->SendSync(msg.get_unsafe());
    if (this->playingClientMove)
    {
        Ptr<Message::HvCameraFollow> follow = Message::HvCameraFollow::Create();
        follow->entity = unit;
        this->SendToCamera(follow.get_unsafe());
    }
    this->state = 6;
    return true;
}

void
HvCommandManager::OnMoveFinished()
{
    if (this->instantMoveDelay > 0)
    {
        this->instantMoveDelay--;
        return;
    }
    if (!this->moveUndone)
    {
        this->CancelTargetChoice();
        return;
    }
    if (HvMapManager* map = Map())
    {
        map->ResetGrid();
    }
    if (this->selectedEntity)
    {
        this->selectedEntity->SetMarkerState(1);
    }
    this->moveUndone = false;
    this->ClearSelection();
}

void
HvCommandManager::UndoMove(bool)
{
    HvMapManager* map = Map();
    if (this->moveUndone || !IsUnit(this->selectedEntity))
    {
        return;
    }
    Game::HvUnit* unit = static_cast<Game::HvUnit*>(this->selectedEntity);
    this->enterPending = false;
    matrix44 m;
    const int from = this->fromTile;
    // The tiles are swapped just for FaceMoveDirection, so the unit faces the way back, and are
    // restored right after. With 3 to 4 it computes 4 to 3 and leaves from at 3 and to at 4.
    this->fromTile = this->toTile;
    this->toTile = from;
    this->FaceMoveDirection(m);
    this->toTile = this->fromTile;
    this->fromTile = from;
    if (map)
    {
        m.set_translation(map->TileIndexToPosition(this->currentCommand.GetFirstPosition()));
    }
    ApplyTransform(unit, m);
    unit->UpdateLoadedSign();
    if (unit->IsMoving() || unit->IsTurning())
    {
        zString name;
        // The walking sound is found by owner and unit type, so the name must be built exactly as
        // where the sound is started; for owner 1 and type "A" it is "unitMove_1_A".
        name.Format("unitMove_%d_%s", unit->GetInt(Game::HvUnit::Owner), unit->GetString(Game::HvUnit::UnitId).Get());
        if (HvSoundServices::HasInstance() && HvSoundServices::Instance()->IsPlaying(name, EffectCategory))
        {
            HvSoundServices::Instance()->StopSound(name, EffectCategory);
        }
    }
    Ptr<Message::HvStopMessage> stop = Message::HvStopMessage::Create();
    unit->SendSync(stop.get_unsafe());
    // Set before OnMoveFinished so that it takes the branch that drops the selection, and not the
    // one that goes on to the unit's action.
    this->moveUndone = true;
    this->OnMoveFinished();
    this->currentCommand = NoCommand();
    Sound("abortAction");
    if (Input())
    {
        Ptr<Message::HvCameraFollow> follow = Message::HvCameraFollow::Create();
        this->SendToCamera(follow.get_unsafe());
    }
}

void
HvCommandManager::EnterTransporter(Game::HvUnit* transporter)
{
    if (transporter->CarriesCargo())
    {
        this->Refuse("transporterFull");
        // A full transporter leaves the unit selected and the state at 1, so the player can click
        // another target.
        this->state = 1;
        return;
    }
    // Tells AbortAction that the unit has not left its tile, although fromTile and toTile differ.
    this->enterPending = true;
    if (IsUnit(this->selectedEntity))
    {
        static_cast<Game::HvUnit*>(this->selectedEntity)->SetTargetTile(this->toTile);
    }
    this->CancelTargetChoice();
}

bool
HvCommandManager::FindFreeUnloadTiles(bool freeTiles[4], int& column, int& row, int& width)
{
    for (int i = 0; i < 4; i++)
    {
        freeTiles[i] = false;
    }
    HvMapManager* map = Map();
    width = map ? map->GetMapWidth() : 0;
    if (!map || width <= 0 || !this->selectedEntity)
    {
        column = -1;
        row = -1;
        return false;
    }
    const int tile = this->TileOf(this->selectedEntity);
    column = tile % width;
    row = tile / width;
    const int height = map->GetMapHeight();
    const int dc[4] = { -1, 1, 0, 0 };
    const int dr[4] = { 0, 0, -1, 1 };
    bool any = false;
    for (int i = 0; i < 4; i++)
    {
        const int c = column + dc[i];
        const int r = row + dr[i];
        // "U" is one of the blocked letters, so a neighbour off the map or without terrain is
        // refused by the same test as blocked ground.
        zString letter("U");
        // Column and row are tested separately: on a map 10 wide, the left neighbour of tile 20
        // would otherwise be 19, the far end of the row above.
        HvMapTile* t = (c >= 0 && c < width && r >= 0 && r < height) ? map->GetTile(r * width + c) : 0;
        if (t && t->terrain.isvalid())
        {
            letter = t->terrain->GetString(Game::HvTerrain::TerrainId);
        }
        const bool blocked = letter.IsEmpty() || 0 != strchr("BCDQUVWXZ", letter.Get()[0]);
        freeTiles[i] = !blocked && !(t && t->unit.isvalid());
        any = any || freeTiles[i];
    }
    return any;
}

bool
HvCommandManager::HasFreeUnloadTile()
{
    bool freeTiles[4];
    int column, row, width;
    return this->FindFreeUnloadTiles(freeTiles, column, row, width);
}

void
HvCommandManager::LoadOrUnload(bool unload)
{
    HvMapManager* map = Map();
    if (unload)
    {
        bool freeTiles[4];
        int column, row, width;
        if (!this->FindFreeUnloadTiles(freeTiles, column, row, width))
        {
            // the menu offers unloading only with a free neighbour; anything
            // else is refused and the unit stays selected
            Sound("abortAction");
            return;
        }
        const int height = map->GetMapHeight();
        if (freeTiles[0] && column > 0)
        {
            map->MarkUnloadTile(column - 1, row);
        }
        if (freeTiles[1] && column < width - 1)
        {
            map->MarkUnloadTile(column + 1, row);
        }
        if (freeTiles[2] && row > 0)
        {
            map->MarkUnloadTile(column, row - 1);
        }
        if (freeTiles[3] && row < height - 1)
        {
            map->MarkUnloadTile(column, row + 1);
        }
        this->state = 8;
        return;
    }
    Game::HvUnit* transporter = this->UnitOnTile(this->toTile);
    // The transporter must be another unit than the selected one: with a click on the own tile,
    // toTile holds the selected unit itself, which cannot board itself.
    if (transporter && IsUnit(this->selectedEntity) && transporter != this->selectedEntity)
    {
        Ptr<Message::HvLoadMessage> msg = Message::HvLoadMessage::Create();
        msg->transporter = transporter;
        this->selectedEntity->SendSync(msg.get_unsafe());
        this->state = 7;
    }
    else
    {
        this->ClearSelection();
    }
}

void
HvCommandManager::ProduceUnit(const zString& unitType, int cost)
{
    if (!this->selectedEntity || !this->selectedEntity->IsA(Game::HvBuilding::RTTI))
    {
        this->ClearSelection();
        return;
    }
    Game::HvBuilding* building = static_cast<Game::HvBuilding*>(this->selectedEntity);
    const int owner = building->GetInt(Game::HvBuilding::Owner);
    if (owner < 1)
    {
        this->Refuse("wrongOwner");
        this->ClearSelection();
        return;
    }
    HvPlayerState* player = this->GetPlayerState(owner);
    HvMapManager* map = Map();
    // At the limit counts as full: with a limit of 30, a player with 30 units is refused and one
    // with 29 may build.
    if (!player || !map || player->GetUnits().Size() >= map->GetMapInfo().unitLimit)
    {
        this->Refuse("cannot_build");
        this->ClearSelection();
        return;
    }
    Sound("unitBuild");
    // A player with exactly the price can buy, and is left with 0.
    if (player->GetMoney() < cost)
    {
        this->Refuse("noMoney");
        this->ClearSelection();
        return;
    }
    matrix44 m;
    // The unit starts at scale 0 on the base's place, so it is not seen at full size before
    // GrowProducedUnit has run for the first time.
    m.scale(vector3(0.0f, 0.0f, 0.0f));
    m = m * building->GetWorldTransform();
    Game::HvUnit* unit = map->CreateUnit(m, unitType);
    if (!unit)
    {
        this->Refuse("cannot_build");
        this->ClearSelection();
        return;
    }
    // Paid only after the unit exists, so a failed creation costs nothing.
    player->AddMoney(-cost);
    player->CountProducedUnit(unit);
    this->waitDuration = this->PlayEffect("unit_creation", building->GetWorldTransform());
    this->waitStart = this->Now();
    this->state = 13;
    // The unit replaces the base as the selection, so RecordCommand will mark the unit as used.
    // fromTile still names the base's tile, which RecordProduce needs.
    this->selectedEntity = unit;
    this->producedUnitType = unitType;
}

void
HvCommandManager::StartOccupation()
{
    HvCommand occupy;
    occupy.Set(6, this->fromTile, this->toTile, -1, "NONE");
    Game::HvBuilding* building = this->BuildingOnTile(this->toTile);
    if (building)
    {
        if (HvPlayerState* player = this->GetPlayerState(this->CurrentPlayer()))
        {
            player->StartOccupation(building);
        }
    }
    Sound("unitOccupy");
    if (building && 3 == building->GetInt(Game::HvBuilding::BuildingBaseType) &&
        !(this->commandQueue && this->commandQueue->instant))
    {
        Sound("jingle_mini_neg");
    }
    // Recorded last, because RecordCommand clears the selection and the occupation must be
    // registered with the player before the building marks are updated.
    this->RecordCommand(occupy);
}

void
HvCommandManager::OnBuildingOccupied(const vector3& position, Game::HvBuilding* building)
{
    if (!building)
    {
        return;
    }
    matrix44 m;
    m.set_translation(position);
    const zString letter = building->GetString(Game::HvBuilding::BuildingId);
    const int owner = building->GetInt(Game::HvBuilding::Owner);
    // Taking the building with the letter "C" ends the match: the effect plays out in state 14
    // before EndMatch is called. matchPlayer is then the player who does not own the building.
    if (letter == "C")
    {
        this->waitDuration = this->PlayEffect("headquarter_occupation", m);
        this->waitStart = this->Now();
        this->state = 14;
        this->matchPlayer = (1 == owner) ? 2 : 1;
        return;
    }
    this->PlayEffect(CaptureEffectName(letter), m);
    // The building's owner is taken to be the new one at this point, so it is the other player's
    // list that loses the building.
    if (HvPlayerState* other = this->GetPlayerState(1 == owner ? 2 : 1))
    {
        other->RemoveBuilding(building);
    }
    RefreshMinimap();
}

void
HvCommandManager::OnUnitDestroyed(Game::HvUnit* unit)
{
    if (!unit)
    {
        return;
    }
    // Keeps the unit alive through RemoveUnit, as the player's list may hold one of the last
    // references and the unit is still looked up below.
    Ptr<Game::HvUnit> keep = unit;
    if (this->inspectedUnit == unit)
    {
        this->inspectedUnit = 0;
    }
    const int owner = unit->GetInt(Game::HvUnit::Owner);
    HvPlayerState* player = this->GetPlayerState(owner);
    if (player)
    {
        player->RemoveUnit(unit);
    }
    if (!player || player->GetUnits().Size() > 0)
    {
        IndexT i = this->finishedUnits.FindIndex(keep);
        if (InvalidIndex != i)
        {
            // Both lists must lose the unit, or the count compared in SetUnitFinished would no
            // longer agree. With three units all done, losing one leaves 2 and 2.
            this->finishedUnits.EraseIndex(i);
        }
        // UpdateBuildingMarks reads the members, not arguments. They are lent the tiles of the
        // pending command and restored, because the attack still being carried out needs its own
        // from and to for recording.
        const int savedFrom = this->fromTile;
        const int savedTo = this->toTile;
        this->fromTile = this->currentCommand.GetFirstPosition();
        this->toTile = this->currentCommand.GetSecondPosition();
        this->UpdateBuildingMarks(this->currentCommand.GetType());
        this->fromTile = savedFrom;
        this->toTile = savedTo;
        return;
    }
    this->matchPlayer = owner;
    // Just the length of the explosion is read here; no effect is started. Without effects the
    // wait is 0.0 and the match ends on the next frame.
    this->waitDuration = HvEffectServices::HasInstance()
        ? HvEffectServices::Instance()->GetTemplateDuration("unit_explosion")
        : 0.0;
    this->waitStart = this->Now();
    this->state = 14;
    const int other = (1 == owner) ? 2 : 1;
    if (HvPlayerState* winner = this->GetPlayerState(other))
    {
        winner->SetTurnsCompleted(winner->GetTurnsCompleted() + 1);
    }
}

double
HvCommandManager::PlayEffect(const zString& name, const matrix44& transform)
{
    if (!HvEffectServices::HasInstance())
    {
        return 0.0;
    }
    HvEffectServices* effects = HvEffectServices::Instance();
    this->effectEntity = effects->StartEffect(name, transform);
    return effects->GetEffectDuration(this->effectEntity);
}

void
HvCommandManager::RecordAttack()
{
    HvCommand attack;
    attack.Set(5, this->fromTile, this->toTile, -1, "NONE");
    this->RecordCommand(attack);
}

void
HvCommandManager::RecordEnter()
{
    // Boarding takes the place of the move. Clearing the type keeps a pending type 1 command from
    // being recorded ahead of it, and keeps RecordCommand from resetting from and to.
    this->currentCommand.SetType(-1);
    HvCommand enter;
    enter.Set(3, this->fromTile, this->toTile, -1, "NONE");
    this->RecordCommand(enter);
}

void
HvCommandManager::RecordUnload()
{
    // The unit's target tile is where the transporter stands after its move. After an instant move
    // 3 to 4 with the cargo set down on 14, fromTile is still 3, but the command has to read 4 to
    // 14.
    const int origin = IsUnit(this->selectedEntity)
        ? static_cast<Game::HvUnit*>(this->selectedEntity)->GetTargetTile()
        : this->fromTile;
    HvCommand unload;
    unload.Set(4, origin, this->toTile, -1, "NONE");
    this->RecordCommand(unload);
}

void
HvCommandManager::RecordPlaceUnit()
{
    this->currentCommand = NoCommand();
    HvCommand place;
    // A placed unit has no second tile. This command carries the owner itself, since the unit need
    // not belong to the player whose move it is.
    place.Set(11, this->fromTile, -1, this->placeOwner, this->producedUnitType);
    this->RecordCommand(place);
}

void
HvCommandManager::RecordProduce(const zString& unitType)
{
    // A leftover move would be recorded ahead of the build command, so it is emptied first. Both
    // tiles of the command are the base's own.
    this->currentCommand = NoCommand();
    HvCommand produce;
    produce.Set(7, this->fromTile, this->fromTile, -1, unitType);
    this->RecordCommand(produce);
}

//------------------------------------------------------------------------------
//  build menu
//------------------------------------------------------------------------------
/**
    The unit limit refuses a player who owns as many units as the limit or
    more: one above it (after reinforcements) builds no further.
*/
void
HvCommandManager::ShowBuildMenu()
{
    if (!this->selectedEntity || !this->selectedEntity->IsA(Game::HvBuilding::RTTI))
    {
        return;
    }
    Game::HvBuilding* base = static_cast<Game::HvBuilding*>(this->selectedEntity);
    // Of the buildings, just the letter "B" opens the menu; for others the call returns without
    // changing the state.
    if (base->GetString(Game::HvBuilding::BuildingId) != "B")
    {
        return;
    }
    HvMapManager* map = Map();
    HvPlayerState* player = this->GetPlayerState(base->GetInt(Game::HvBuilding::Owner));
    if (map && player && player->GetUnits().Size() >= map->GetMapInfo().unitLimit)
    {
        this->Refuse("cannot_build");
        this->ClearSelection();
        return;
    }
    if (map)
    {
        map->ResetGrid();
    }
    HvInterfaceServices* gui = Gui();
    if (base->GetProductionList().IsEmpty())
    {
        if (gui)
        {
            gui->ShowOkMessageBox(Localized("nothing_2_build"));
        }
        this->ClearSelection();
        return;
    }
    if (gui)
    {
        gui->SetMenuButtonsEnabled(false);
        gui->SetNextUnitEnabled(false);
    }
    // Set before the menu opens, so that anything the menu does at once, such as closing again
    // through CancelAction, already finds state 3.
    this->state = 3;
    if (gui)
    {
        gui->OpenBuildMenu(base);
    }
}

//------------------------------------------------------------------------------
//  combat arithmetic
//------------------------------------------------------------------------------
void
HvCommandManager::SetDamageTable(const HvDamageTable& table)
{
    this->combat.SetDamageTable(table);
}

int
HvCommandManager::GetBaseDamage(const zString& attackerType, const zString& targetType) const
{
    return this->combat.GetBaseDamage(attackerType, targetType);
}

int
HvCommandManager::ComputeDamage(Game::HvUnit* attacker, Game::HvUnit* defender)
{
    return this->combat.ComputeDamage(attacker, defender);
}

bool
HvCommandManager::CanStrikeBack(Game::HvUnit* defender, int attackerTile)
{
    return this->combat.CanStrikeBack(defender, attackerTile);
}

void
HvCommandManager::ClearSelectedUnitMoving()
{
    if (this->selectedEntity)
    {
        this->selectedEntity->SetMoving(false);
    }
}

Game::HvUnit*
HvCommandManager::GetSelectedUnit()
{
    return IsUnit(this->selectedEntity) ? static_cast<Game::HvUnit*>(this->selectedEntity) : 0;
}
} // namespace Managers
