//------------------------------------------------------------------------------
//  hvmapmodel_execute.cc
//
//  Carrying out commands on the model, and the issuers that build a
//  command, append it to a move and carry it out at once.
//
//  Commands come from other players' moves, match files and external
//  programs: every executor checks its positions, units and owners before
//  it changes anything, and a refused command leaves the model as it was.
//------------------------------------------------------------------------------
#include "game/gamekernel/hvmapmodel.h"
#include <cstdio>
#include "foundation/core/debug.h"
#include "game/gamekernel/hvmapmodelscratch.h"
#include "game/gamekernel/hvsession.h"

using namespace HvModelMath;

//------------------------------------------------------------------------------
static int
Refuse(int code, const char* message)
{
    // The message is passed as an argument and not as the format, so a percent sign in it is
    // harmless. Handing the code back lets an executor report and leave in one statement.
    z_warning("%s\n", message);
    return code;
}

//------------------------------------------------------------------------------
int
HvMapModel::Execute(HvCommand command, int player)
{
    switch (command.GetType())
    {
        case HvCommand::Move:
            return this->ExecuteMove(command.GetFirstPosition(), command.GetSecondPosition(), player);
        case HvCommand::EndAction:
            return this->ExecuteEndAction(command.GetFirstPosition(), player);
        case HvCommand::Enter:
            return this->ExecuteEnter(command.GetFirstPosition(), command.GetSecondPosition(), player);
        case HvCommand::Unload:
            return this->ExecuteUnload(command.GetFirstPosition(), command.GetSecondPosition(), player);
        case HvCommand::Attack:
            return this->ExecuteAttack(command.GetFirstPosition(), command.GetSecondPosition(), player);
        // Occupy is read from the second position, which is why the issuer Occupy fills in both.
        case HvCommand::Occupy:
            return this->ExecuteOccupy(command.GetSecondPosition(), player);
        case HvCommand::Produce:
            return this->ExecuteProduce(command.GetFirstPosition(), command.GetUnitText(), player);
        // The end of a move applies to all units in the list, so the player is not passed on.
        case HvCommand::EndMove:
            return this->ExecuteEndOfMove();
        // The owner comes from the command's third number, and the player who carries it out plays
        // no part.
        case HvCommand::Place:
            return this->ExecutePlaceUnit(command.GetFirstPosition(), command.GetUnitText(),
                                          command.GetThirdNumber());
        default:
            // A type without a case changes nothing and answers 0, the same as a command that was
            // carried out.
            return 0;
    }
}

//------------------------------------------------------------------------------
void
HvMapModel::ResetBuilding(int position)
{
    // Puts the occupation points back to the building type's full value, which undoes an
    // occupation under way. The position must already be checked, as the tile is indexed directly.
    Building* b = this->tiles[position].building;
    if (b)
    {
        b->occupationPoints = b->buildingType->GetOccupationPoints();
    }
}

//------------------------------------------------------------------------------
int
HvMapModel::ExecuteMove(int from, int to, int player)
{
    HvModelChange change(this);
    if (!this->IsPositionValid(from) || !this->IsPositionValid(to))
    {
        return MoveRefused;
    }
    // Staying in place succeeds before the unit is even looked at, and leaves its action state
    // alone, so a fresh unit stays fresh.
    if (from == to)
    {
        return 0;
    }
    Unit* unit = this->tiles[from].unit;
    // The null test has to come first, as the owner and the action state are read from the unit.
    // Only state 0 may move, and the target tile must be empty because a tile holds one unit.
    if (0 == unit || unit->owner != player ||
        !ActionAllowed(unit->actionState, HvCommand::Move, this->MayMoveAndAttack(unit)) ||
        0 != this->tiles[to].unit)
    {
        return MoveRefused;
    }
    // Everything that can refuse the move lies above. From here the tile left behind loses its
    // occupation progress along with the unit.
    this->ResetBuilding(from);
    unit->occupying = false;
    // The tile's unit and the unit's position must always name each other, so they change
    // together. The old tile can be cleared last without wiping out the new link, because from and
    // to are known to differ.
    this->tiles[to].unit = unit;
    unit->actionState = ActionStateAfter(unit->actionState, HvCommand::Move);
    unit->position = to;
    this->tiles[from].unit = 0;
    return 0;
}

//------------------------------------------------------------------------------
int
HvMapModel::ExecuteEndAction(int position, int player)
{
    HvModelChange change(this);
    if (!this->IsPositionValid(position))
    {
        return EndActionRefused;
    }
    Unit* unit = this->tiles[position].unit;
    if (0 == unit || unit->owner != player)
    {
        return EndActionRefused;
    }
    // Ending the action also gives up the occupation points already taken. The state is not
    // tested, so ending twice is accepted and leaves the unit at 2.
    this->ResetBuilding(position);
    unit->actionState = ActionStateAfter(unit->actionState, HvCommand::EndAction);
    return 0;
}

//------------------------------------------------------------------------------
int
HvMapModel::ExecuteAttack(int from, int to, int player)
{
    HvModelChange change(this);
    if (!this->IsPositionValid(from) || !this->IsPositionValid(to))
    {
        return AttackRefused;
    }
    Unit* attacker = this->tiles[from].unit;
    Unit* target = this->tiles[to].unit;
    // The two null tests stand before the owner tests, which read from both units. The target must
    // belong to another player, so a unit cannot hit its own side or itself.
    if (0 == attacker) return Refuse(AttackRefused, "ERROR: Attacker not valid on ATTACK !!!");
    if (0 == target) return Refuse(AttackRefused, "ERROR: Target not valid on ATTACK !!!");
    if (attacker->owner != player) return Refuse(AttackRefused, "ERROR: Wrong owner on ATTACK !!!");
    if (target->owner == player) return Refuse(AttackRefused, "ERROR: Wrong target owner on ATTACK !!!");
    if (!this->CanAttack2(attacker, to))
    {
        return Refuse(AttackRefused, "ERROR: Target is not in range for ATTACK !!!");
    }
    // The attacker is spent from here on: its state becomes 2 and its occupation ends, whatever
    // the strikes do.
    this->ResetBuilding(from);
    attacker->actionState = ActionStateAfter(attacker->actionState, HvCommand::Attack);
    attacker->occupying = false;
    int result = this->Strike(from, to);
    // Strike clears the tile of a destroyed target, so a unit still standing there has survived
    // and answers. Its points are already lowered: one with 10 points hit for 4 strikes back with
    // 6. The attacker may be removed by this answer, so its pointer is not used afterwards.
    if (this->tiles[to].unit)
    {
        result = this->Strike(to, from);
    }
    return result;
}

//------------------------------------------------------------------------------
/**
    Needs units on both tiles (refused with the attack's code otherwise).
    A negative base damage heals, but never past the maximum.
*/
int
HvMapModel::Strike(int attackerPos, int targetPos)
{
    HvModelChange change(this);
    if (!this->IsPositionValid(attackerPos) || !this->IsPositionValid(targetPos) ||
        0 == this->tiles[attackerPos].unit || 0 == this->tiles[targetPos].unit)
    {
        return AttackRefused;
    }
    Unit* attacker = this->tiles[attackerPos].unit;
    Unit* target = this->tiles[targetPos].unit;
    // Being out of range is no error but simply no strike. A target with range 1 hit from three
    // tiles away does not answer, and the attack still reports 0.
    if (!this->IsInAttackRange(attacker, target, targetPos))
    {
        return 0;
    }
    int damage = this->GetDamage(attackerPos, targetPos);
    int points = SatSub(target->structurePoints, damage);
    // A damage of -5 on a unit with 8 of 10 points would give 13 and is cut to 10. A unit that
    // already stands above its maximum, say 12 of 10, keeps its 12, so healing never lowers the
    // points.
    if (damage < 0 && points > target->maxStructurePoints)
    {
        points = target->structurePoints > target->maxStructurePoints ? target->structurePoints
                                                                      : target->maxStructurePoints;
    }
    target->structurePoints = points;
    // A destroyed unit has to leave both the unit list and its tile, or the tile would still point
    // to it. The building under it gets its occupation points back, as the occupier is gone.
    if (points <= 0)
    {
        this->ResetBuilding(targetPos);
        this->RemoveUnit(target);
        this->tiles[targetPos].unit = 0;
    }
    // The lists are kept for ownPlayer, whoever is striking. In an attack with an answer this runs
    // once per strike.
    this->UpdateThreats(this->ownPlayer);
    return 0;
}

//------------------------------------------------------------------------------
/**
    A unit cannot enter itself: that would carry it inside its own record.
*/
int
HvMapModel::ExecuteEnter(int from, int to, int player)
{
    HvModelChange change(this);
    if (!this->IsPositionValid(from) || !this->IsPositionValid(to) || from == to)
    {
        return EnterRefused;
    }
    // Both units are taken from the tiles, and the tests below settle that they exist before their
    // fields are read.
    Unit* unit = this->tiles[from].unit;
    Unit* transporter = this->tiles[to].unit;
    if (0 == unit) return Refuse(EnterRefused, "ERROR: unit not valid on ENTER !!!");
    if (0 == transporter) return Refuse(EnterRefused, "ERROR: Transport not valid on ENTER !!!");
    // A transporter carries one unit. Loading a second would overwrite the only link it has to the
    // first.
    if (transporter->loadedUnit) return Refuse(EnterRefused, "ERROR: Transport is not empty on ENTER !!!");
    if (unit->owner != player) return Refuse(EnterRefused, "ERROR: Wrong unit owner on ENTER !!!");
    if (transporter->owner != player) return Refuse(EnterRefused, "ERROR: Wrong transport owner on ENTER !!!");
    if (unit->owner != transporter->owner) return Refuse(EnterRefused, "ERROR: owner do not match on ENTER !!!");
    this->ResetBuilding(from);
    // The loaded unit's state becomes 2; the transporter's own state is left as it was and it may
    // still move if it is fresh.
    unit->actionState = ActionStateAfter(unit->actionState, HvCommand::Enter);
    unit->occupying = false;
    transporter->loadedUnit = unit;
    // A position of -1 marks a carried unit. The unit is not taken out of the unit list, and the
    // invalid position is what keeps it out of range tests and threat lists until it is unloaded.
    unit->position = -1;
    this->tiles[from].unit = 0;
    this->UpdateThreats(this->ownPlayer);
    return 0;
}

//------------------------------------------------------------------------------
int
HvMapModel::ExecuteUnload(int from, int to, int player)
{
    HvModelChange change(this);
    if (!this->IsPositionValid(from)) return Refuse(UnloadRefused, "ERROR: position not valid on UNLOAD !!!");
    Unit* transporter = this->tiles[from].unit;
    if (0 == transporter) return Refuse(UnloadRefused, "ERROR: Transport not valid on UNLOAD !!!");
    // Read only after the transporter is known to exist. All tests finish before the first change,
    // so a refused unload leaves the cargo aboard.
    Unit* cargo = transporter->loadedUnit;
    if (0 == cargo) return Refuse(UnloadRefused, "ERROR: Transport is empty on UNLOAD !!!");
    if (!this->IsPositionValid(to)) return Refuse(UnloadRefused, "ERROR: target not valid on UNLOAD !!!");
    if (this->tiles[to].unit) return Refuse(UnloadRefused, "ERROR: target not empty on UNLOAD !!!");
    if (transporter->owner != player) return Refuse(UnloadRefused, "ERROR: Wrong unit owner on UNLOAD !!!");
    // The costs are asked for the cargo's type and owner, since it is the cargo that has to stand
    // on the tile and not the transporter.
    if (-1 == this->GetTileEnterCosts(to, cargo->unitType, cargo->owner))
    {
        return Refuse(UnloadRefused, "ERROR: Target not valid for the loaded unit on UNLOAD !!!");
    }
    // Undoes what ExecuteEnter did: the cargo gets a tile and a valid position again, and the
    // transporter's link is cleared so that it can load anew.
    this->tiles[to].unit = cargo;
    cargo->position = to;
    cargo->occupying = false;
    transporter->loadedUnit = 0;
    // The transporter is done, while the cargo keeps its own state. Loaded and unloaded within one
    // move, it is still at the 2 that Enter gave it; if an end of move came between, it is at 0
    // and may act.
    transporter->actionState = ActionStateAfter(transporter->actionState, HvCommand::Unload);
    this->UpdateThreats(this->ownPlayer);
    return 0;
}

//------------------------------------------------------------------------------
int
HvMapModel::ExecuteOccupy(int position, int player)
{
    HvModelChange change(this);
    if (!this->IsPositionValid(position)) return Refuse(OccupyRefused, "ERROR: position not valid on OCCUPY !!!");
    Building* b = this->tiles[position].building;
    if (0 == b) return Refuse(OccupyRefused, "ERROR: On position is no building to OCCUPY !!!");
    // A building of another owner is open to occupation, one's own is not.
    if (b->owner == player)
    {
        return Refuse(OccupyRefused,
                      "ERROR: The building on position is already owned by the player and can't OCCUPY !!!");
    }
    Unit* unit = this->tiles[position].unit;
    if (0 == unit) return Refuse(OccupyRefused, "ERROR: On position is no unit for OCCUPY !!!");
    if (unit->owner != player)
    {
        return Refuse(OccupyRefused, "ERROR: The unit is owned by the wrong player and can't OCCUPY !!!");
    }
    // Without the table no unit can occupy. The unit's action state is not asked for, so a unit
    // that has just moved onto the building may start.
    if (0 == this->occupy_move_attack || !this->occupy_move_attack->GetOccupyValue(unit->unitLetter))
    {
        return Refuse(OccupyRefused, "ERROR: The unit on position is not able to OCCUPY !!!");
    }
    // Marks the start of an occupation: the points are set to the full value and the building
    // keeps its owner. A repeated command sets them to full again.
    b->occupationPoints = b->buildingType->GetOccupationPoints();
    unit->occupying = true;
    unit->actionState = ActionStateAfter(unit->actionState, HvCommand::Occupy);
    return 0;
}

//------------------------------------------------------------------------------
/**
    A tile that already holds a unit is refused last: the old unit would
    stay in the unit list without a tile.
*/
int
HvMapModel::ExecuteProduce(int position, const zString& letter, int player)
{
    HvModelChange change(this);
    if (!this->IsPositionValid(position)) return Refuse(ProduceRefused, "ERROR: position not valid on NEWUNIT !!!");
    Building* b = this->tiles[position].building;
    if (0 == b) return Refuse(ProduceRefused, "ERROR: On position is no building to PRODUCE !!!");
    if (b->production.IsEmpty()) return Refuse(ProduceRefused, "ERROR: The building can't PRODUCE !!!");
    if (b->owner != player) return Refuse(ProduceRefused, "ERROR: Wrong owner of the building to PRODUCE !!!");
    // The type is looked up by letter and player before a unit is made, and its build costs are
    // needed further down. An unknown letter is refused without a message.
    HvUnitType* type = this->FindUnitType(letter, player);
    if (0 == type)
    {
        return ProduceRefused;
    }
    if (this->tiles[position].unit)
    {
        char text[96];
        snprintf(text, sizeof(text), "ERROR: In this factory is already a unit !!!\nPOS:%d", position);
        return Refuse(ProduceRefused, text);
    }
    // The unit is created after the last refusal, so a refused command leaves no stray unit in the
    // list and takes no money.
    Unit* unit = this->NewUnit();
    this->AddUnit(letter, player, unit);
    this->tiles[position].unit = unit;
    unit->position = position;
    // State 0 followed by Produce gives 2, so the new unit can neither move nor attack until the
    // end of the move.
    unit->actionState = ActionStateAfter(0, HvCommand::Produce);
    // The price is paid by adding its negative: costs of 300 add -300 to the player's money.
    this->AddMoney(player, SatSub(0, type->GetBuildCosts()));
    b->productionMark = 2;
    return 0;
}

//------------------------------------------------------------------------------
int
HvMapModel::ExecutePlaceUnit(int position, const zString& letter, int owner)
{
    HvModelChange change(this);
    // Needs a known type and an empty tile, but no building and no money, unlike ExecuteProduce.
    if (!this->IsPositionValid(position) || 0 == this->FindUnitType(letter, owner) || this->tiles[position].unit)
    {
        return ProduceRefused;
    }
    Unit* unit = this->NewUnit();
    this->AddUnit(letter, owner, unit);
    this->tiles[position].unit = unit;
    unit->position = position;
    // Gives state 0, so a placed unit may move and attack straight away.
    unit->actionState = ActionStateAfter(0, HvCommand::Place);
    return 0;
}

//------------------------------------------------------------------------------
int
HvMapModel::ExecuteEndOfMove()
{
    HvModelChange change(this);
    // Goes through the whole unit list, so other players' units and carried ones become fresh as
    // well.
    for (int i = 0; i < this->units.Size(); i++)
    {
        this->units[i]->actionState = ActionStateAfter(this->units[i]->actionState, HvCommand::EndMove);
    }
    return 0;
}

//------------------------------------------------------------------------------
/**
    Appends the command to the move (it stays there also when it fails)
    and carries out a copy of it.
*/
static int
Issue(HvMapModel& model, HvGameMove& move, const HvCommand& command, int player)
{
    move.AddCommand(command);
    // The issuers for units and buildings pass the owner of the piece as the player, so the
    // executor's owner test is met as long as that piece is the one on the tile.
    return model.Execute(command, player);
}

//------------------------------------------------------------------------------
int
HvMapModel::Move(Unit* unit, HvGameMove& move, int target)
{
    z_assert(0 != unit);
    // Costs are only asked for when both tiles are on the map; a carried unit, at position -1,
    // gets -1 and fails the next test.
    int costs = this->IsPositionValid(unit->position) && this->IsPositionValid(target)
                    ? this->GetMoveCosts(unit->unitType, unit->position, target)
                    : -1;
    // Costs equal to the move points are still allowed: with 4 points a way of 4 passes and one of
    // 5 does not. Negative costs mean there is no way.
    if (!(costs >= 0 && unit->unitType && costs <= unit->unitType->GetUnitMovePoints()))
    {
        char text[96];
        snprintf(text, sizeof(text), "ERROR: Unit can't move from POS:%d to POS:%d !!!", unit->position, target);
        z_barf2("costs >= 0 && costs <= unit->unitType->GetUnitMovePoints()", text, __FILE__, __LINE__);
    }
    // Standing still adds no command to the move.
    if (target == unit->position)
    {
        return 0;
    }
    HvCommand c;
    c.SetType(HvCommand::Move);
    // The command names tiles and not the unit, so the position is read now, before Issue carries
    // the unit to its new tile.
    c.SetFirstPosition(unit->position);
    c.SetSecondPosition(target);
    return Issue(*this, move, c, unit->owner);
}

//------------------------------------------------------------------------------
int
HvMapModel::EndAction(Unit* unit, HvGameMove& move, int position)
{
    z_assert(0 != unit);
    HvCommand c;
    c.SetType(HvCommand::EndAction);
    // The tile comes from the caller and not from the unit, which only supplies the owner. The
    // unit that ends its action is the one standing on that tile.
    c.SetFirstPosition(position);
    return Issue(*this, move, c, unit->owner);
}

//------------------------------------------------------------------------------
int
HvMapModel::Occupy(Unit* unit, HvGameMove& move)
{
    z_assert(0 != unit);
    HvCommand c;
    c.SetType(HvCommand::Occupy);
    // Both positions name the unit's own tile, because occupying happens where the unit stands;
    // Execute reads the second.
    c.SetFirstPosition(unit->position);
    c.SetSecondPosition(unit->position);
    return Issue(*this, move, c, unit->owner);
}

//------------------------------------------------------------------------------
int
HvMapModel::Attack(Unit* unit, HvGameMove& move, int target)
{
    z_assert(0 != unit);
    HvCommand c;
    c.SetType(HvCommand::Attack);
    // The first position is the striking unit's tile and the second the target's. Range and owners
    // are left to ExecuteAttack, so a refused attack is still recorded in the move.
    c.SetFirstPosition(unit->position);
    c.SetSecondPosition(target);
    return Issue(*this, move, c, unit->owner);
}

//------------------------------------------------------------------------------
int
HvMapModel::Enter(Unit* unit, HvGameMove& move, int transporterPos)
{
    z_assert(0 != unit);
    HvCommand c;
    c.SetType(HvCommand::Enter);
    // The unit that climbs in comes first and the transporter second; swapped, the transporter
    // would be loaded into the unit.
    c.SetFirstPosition(unit->position);
    c.SetSecondPosition(transporterPos);
    return Issue(*this, move, c, unit->owner);
}

//------------------------------------------------------------------------------
int
HvMapModel::Unload(Unit* transporter, HvGameMove& move, int target)
{
    z_assert(0 != transporter);
    HvCommand c;
    c.SetType(HvCommand::Unload);
    // The command names the transporter's tile and the tile to unload to. The cargo is found
    // through the transporter when the command is carried out.
    c.SetFirstPosition(transporter->position);
    c.SetSecondPosition(target);
    return Issue(*this, move, c, transporter->owner);
}

//------------------------------------------------------------------------------
int
HvMapModel::Produce(Building* building, HvGameMove& move, const zString& letter)
{
    z_assert(0 != building);
    // Tested before the command is built, so the complaint comes before anything is added to the
    // move. A building off the map ends in the same message.
    if (!this->IsPositionValid(building->position) || 0 != this->tiles[building->position].unit)
    {
        char text[96];
        snprintf(text, sizeof(text), "ERROR: In this factory is already a unit !!!\nPOS:%d", building->position);
        z_barf2("this->tiles[building->position].unit == NULL", text, __FILE__, __LINE__);
    }
    HvCommand c;
    c.SetType(HvCommand::Produce);
    // The building is found again by its tile and the new unit appears on that same tile, so no
    // second position is set.
    c.SetFirstPosition(building->position);
    c.SetUnitText(letter);
    return Issue(*this, move, c, building->owner);
}

//------------------------------------------------------------------------------
int
HvMapModel::EndMove(HvGameMove& move, int player)
{
    // The type is all this command needs, as the executor works on the whole unit list.
    HvCommand c;
    c.SetType(HvCommand::EndMove);
    return Issue(*this, move, c, player);
}
