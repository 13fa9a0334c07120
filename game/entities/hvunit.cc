//------------------------------------------------------------------------------
//  hvunit.cc
//------------------------------------------------------------------------------
#include "game/entities/hvunit.h"
#include "framework/attr/attributes.h"
#include "framework/managers/entitymanager.h"
#include "framework/managers/factorymanager.h"
#include "framework/message/entitymessages.h"
#include "game/messages/hvmessages.h"
#include "game/services/hvcommandservices.h"
#include "game/services/hvmapservices.h"
#include "game/services/hvshellservices.h"

namespace Game
{
// Keeps a unit's attributes, lets a transporter carry one other unit, and saves and restores both
// in a state text. Load and Unload keep three things in step: the carrier's flag and cargo
// pointer, the cargo's own inTransporter flag, and the sign floating over the carrier.
// CreateLoadedSign must run once unitId holds a transporter letter, or there is no sign to show.
// ReadState rebuilds the cargo through the map services, so a carrying unit can be restored only
// while a map exists.
FoundationImplementClass(Game::HvUnit, Game::HvEntity);

namespace
{
// Three strings, two integers, the state word, seven integers and the carrying flag make 14. A
// carried unit adds its letter, its tile and the load turn.
const int NumTokensEmpty = 14;
const int NumTokensCarrying = 17;
} // namespace

HvUnit::HvUnit() :
    id("Soldat"),
    unitId("A"),
    unitName("Soldat"),
    unitBaseType(1),
    owner(1),
    state("normal"),
    buildCosts(1000),
    movePoints(0),
    minBattleRange(0),
    maxBattleRange(0),
    structurePoints(0),
    maxStructurePoints(0),
    targetTile(-1),
    tileIndex(-1),
    carriesCargo(false),
    attackFlag(false),
    inTransporter(false),
    loadTurn(0)
{
    // Both members belong to HvEntity, whose constructor has set them to PlainEntity and NoMenu,
    // so they are replaced here.
    this->entityType = UnitEntity;
    this->menuType = ActionMenu;
}

HvUnit::~HvUnit()
{
}

//------------------------------------------------------------------------------
int
HvUnit::GetInt(int attr) const
{
    switch (attr)
    {
        case UnitBaseType: return this->unitBaseType;
        case Owner: return this->owner;
        case BuildCosts: return this->buildCosts;
        case UnitMovePoints: return this->movePoints;
        case UnitMinBattleRange: return this->minBattleRange;
        case UnitMaxBattleRange: return this->maxBattleRange;
        case UnitStructurePoints: return this->structurePoints;
        case UnitMaxStructurePoints: return this->maxStructurePoints;
        default:
            z_printf("Could not find integer UnitAttribute in HvUnit::GetInt()!\n");
            return 0;
    }
}

void
HvUnit::SetInt(int attr, int value)
{
    switch (attr)
    {
        case UnitBaseType: this->unitBaseType = value; break;
        case Owner: this->owner = value; break;
        case BuildCosts: this->buildCosts = value; break;
        case UnitMovePoints: this->movePoints = value; break;
        case UnitMinBattleRange: this->minBattleRange = value; break;
        case UnitMaxBattleRange: this->maxBattleRange = value; break;
        case UnitStructurePoints: this->structurePoints = value; break;
        case UnitMaxStructurePoints: this->maxStructurePoints = value; break;
        default: z_printf("Could not find integer UnitAttribute in HvUnit::SetInt()!\n"); break;
    }
}

zString
HvUnit::GetString(int attr) const
{
    switch (attr)
    {
        case Id: return this->id;
        case UnitId: return this->unitId;
        case UnitName: return this->unitName;
        case State: return this->state;
        default:
            z_printf("Could not find string UnitAttribute in HvUnit::GetString()!\n");
            return zString("notFound");
    }
}

void
HvUnit::SetString(int attr, const zString& value)
{
    switch (attr)
    {
        case Id: this->id = value; break;
        case UnitId: this->unitId = value; break;
        case UnitName: this->unitName = value; break;
        case State: this->state = value; break;
        default: z_printf("Could not find string UnitAttribute in HvUnit::SetString()!\n"); break;
    }
}

//------------------------------------------------------------------------------
bool
HvUnit::IsTransporterLetter(const zString& letter)
{
    return letter == "D" || letter == "H";
}

int
HvUnit::CurrentTurnNumber()
{
    if (!HvShellServices::HasInstance())
    {
        return 0;
    }
    // Replaying counts only while a command list runs and that list replays turns. The shell
    // services get this flag so that Load and Unload compare turns taken from the same count.
    bool replaying = HvCommandServices::HasInstance() && HvCommandServices::Instance()->IsRunningCommandList() &&
                     HvCommandServices::Instance()->IsReplayingTurns();
    return HvShellServices::Instance()->GetTurnNumber(replaying);
}

void
HvUnit::ShowLoadedSign(bool visible)
{
    // Units without a sign pass through silently, so Load and Unload need no test of their own.
    if (this->loadedSign.isvalid())
    {
        Ptr<Message::GfxSetVisible> msg = Message::GfxSetVisible::Create();
        msg->SetVisible(visible);
        this->loadedSign->SendSync(msg);
    }
}

void
HvUnit::CreateLoadedSign()
{
    // A second call does nothing, so one transporter never gets two signs. The constructor's
    // letter "A" is no transporter letter, so a call before unitId is set creates nothing.
    if (!IsTransporterLetter(this->unitId) || this->loadedSign.isvalid())
    {
        return;
    }
    this->loadedSign = Managers::FactoryManager::Instance()->CreateEntityByTemplate("LoadedSign", "LoadedSign", Entity::LivePool);
    Managers::EntityManager::Instance()->AttachEntity(this->loadedSign);
    // A new sign starts hidden, since the unit may be empty; Load and ReadState show it.
    this->ShowLoadedSign(false);
    this->signTransform = Message::UpdateTransform::Create();
}

void
HvUnit::Load(HvUnit* cargoUnit)
{
    z_assert(cargoUnit && cargoUnit != this);
    // There is room for one unit. A second Load returns without a word and leaves the new unit
    // untouched, so a caller who must know has to check beforehand.
    if (this->carriesCargo)
    {
        return;
    }
    cargoUnit->inTransporter = true;
    this->carriesCargo = true;
    this->cargo = cargoUnit;
    // Unload compares this turn with the current one to decide whether the cargo may act.
    this->loadTurn = CurrentTurnNumber();
    cargoUnit->SetMarkerState(0);
    // The flag has to be set by now, as UpdateLoadedSign returns at once for an empty carrier. The
    // sign is moved before it is shown, so it does not appear at an old place.
    this->UpdateLoadedSign();
    this->ShowLoadedSign(true);
}

void
HvUnit::Unload()
{
    this->carriesCargo = false;
    int turn = CurrentTurnNumber();
    if (this->cargo.isvalid())
    {
        // A carrier without structure points leaves the cargo's marker as Load set it, at 0.
        // Otherwise a unit loaded in turn 4 gets marker 0 when it leaves in turn 4 and marker 1
        // when it leaves in turn 5.
        if (this->structurePoints > 0)
        {
            // a unit that went in this turn cannot act again after leaving
            this->cargo->SetMarkerState(this->loadTurn != turn ? 1 : 0);
        }
        // The cargo's flag is cleared while the pointer still reaches it. Putting the unit on a
        // tile is not done here; that is left to the caller.
        this->cargo->inTransporter = false;
        this->cargo = 0;
    }
    this->ShowLoadedSign(false);
}

void
HvUnit::UpdateLoadedSign()
{
    if (!this->carriesCargo || !IsTransporterLetter(this->unitId) || !this->loadedSign.isvalid())
    {
        return;
    }
    matrix44 m = this->GetWorldTransform();
    // Row 3 holds the translation, so the sign floats one unit above the carrier: a height of 2
    // gives 3. It does not follow by itself, so a carrier that moves needs this method called
    // again.
    m.m[3][1] += 1.0f;
    this->loadedSign->SetTransform(m, this->loadedSign->HasAttr(Attr::Transform));
    // One message object is kept and refilled on each call instead of being created anew each
    // time. It is made here if CreateLoadedSign has not done so.
    if (!this->signTransform.isvalid())
    {
        this->signTransform = Message::UpdateTransform::Create();
    }
    this->signTransform->SetMatrix(m);
    this->loadedSign->SendSync(this->signTransform);
}

//------------------------------------------------------------------------------
vector3
HvUnit::GetPosition() const
{
    return this->GetWorldPosition();
}

void
HvUnit::SendUpdateHealth(int points)
{
    Ptr<Message::UpdateHealthMessage> msg = Message::UpdateHealthMessage::Create();
    msg->value = points;
    this->SendSync(msg);
}

void
HvUnit::SendGfxSetVisible(bool visible)
{
    Ptr<Message::GfxSetVisible> msg = Message::GfxSetVisible::Create();
    msg->SetVisible(visible);
    this->SendSync(msg);
}

//------------------------------------------------------------------------------
zString
HvUnit::WriteState()
{
    const zString strings[] = { this->id, this->unitId, this->unitName };
    const int ints[] = { this->unitBaseType, this->owner };
    const int ints2[] = { this->buildCosts, this->movePoints, this->minBattleRange, this->maxBattleRange,
                          this->structurePoints, this->maxStructurePoints, this->GetMarkerState() };
    zString text;
    // A new unit gives "Soldat-A-Soldat-1-1-normal-1000-0-0-0-0-0-1-false".
    for (const zString& s : strings)
    {
        text.Append(EscapeToken(s));
        text.Append("-");
    }
    for (int i : ints)
    {
        text.Append(EscapeToken(zString::FromInt(i)));
        text.Append("-");
    }
    text.Append(EscapeToken(this->state));
    // From here the "-" comes before each token rather than after it, so the text ends without a
    // separator whether or not the cargo tokens follow.
    for (int i : ints2)
    {
        text.Append("-");
        text.Append(EscapeToken(zString::FromInt(i)));
    }
    text.Append(this->carriesCargo ? "-true" : "-false");
    if (this->carriesCargo)
    {
        z_assert(this->cargo.isvalid());
        text.Append("-");
        // Only the letter, the tile and the load turn of the cargo are saved. Its structure points
        // and other values are not in the text.
        text.Append(EscapeToken(this->cargo->unitId));
        text.Append("-");
        text.Append(EscapeToken(zString::FromInt(this->cargo->tileIndex)));
        text.Append("-");
        text.Append(EscapeToken(zString::FromInt(this->loadTurn)));
    }
    return text;
}

bool
HvUnit::ReadState(const Util::Array<zString>& tokens)
{
    const char* cls = "Game::HvUnit";
    if (tokens.Size() != NumTokensEmpty && tokens.Size() != NumTokensCarrying)
    {
        z_printf("Game::HvUnit::ReadState(): %d tokens instead of 14 or 17!\n", int(tokens.Size()));
        return false;
    }
    // read everything first: a refused text leaves the unit as it was
    static const char* const intNames[] = { "UnitBaseType", "Owner", "BuildCosts", "UnitMovePoints", "UnitMinBattleRange",
                                            "UnitMaxBattleRange", "UnitStructurePoints", "UnitMaxStructurePoints", "the marker state" };
    // Token 5 is missing because it is the state word, so from there on the position in ints and
    // the token index drift apart: ints[2], the build costs, comes from token 6. The entries must
    // line up with intNames.
    static const int intTokens[] = { 3, 4, 6, 7, 8, 9, 10, 11, 12 };
    int ints[9];
    for (int i = 0; i < 9; i++)
    {
        if (!ReadIntToken(tokens[intTokens[i]], cls, intNames[i], ints[i]))
        {
            return false;
        }
    }
    if (ints[8] < 0 || ints[8] > 3)
    {
        z_printf("Game::HvUnit::ReadState(): marker state %d is not 0 to 3!\n", ints[8]);
        return false;
    }
    bool carrying = false;
    if (!ReadBoolToken(tokens[13], cls, "carrying", carrying))
    {
        return false;
    }
    // The flag and the length must agree: 14 tokens with "true" or 17 with "false" are refused.
    // Past this point tokens 14 to 16 exist whenever carrying is true.
    if (carrying != (tokens.Size() == NumTokensCarrying))
    {
        z_printf("Game::HvUnit::ReadState(): %d tokens do not fit carrying '%s'!\n", int(tokens.Size()), Core::QuotedText(tokens[13].Get()).Get());
        return false;
    }
    zString cargoLetter;
    int cargoTile = -1;
    int cargoTurn = 0;
    if (carrying)
    {
        cargoLetter = UnescapeToken(tokens[14]);
        if (!ReadIntToken(tokens[15], cls, "the cargo's tile", cargoTile) || !ReadIntToken(tokens[16], cls, "the load turn", cargoTurn))
        {
            return false;
        }
        if (!HvMapServices::HasInstance())
        {
            z_printf("Game::HvUnit::ReadState(): no map to put the cargo on!\n");
            return false;
        }
        // TileIndexToPosition, GetUnitOnTile and RemoveUnitFromTile below all take this index, so
        // it is checked before the first of them. On a map of 100 tiles, 0 to 99 pass.
        if (cargoTile < 0 || cargoTile >= HvMapServices::Instance()->GetNumTiles())
        {
            z_printf("Game::HvUnit::ReadState(): cargo tile %d is not on the map!\n", cargoTile);
            return false;
        }
        // A text with cargo can be read only into an empty carrier, so a loaded one has to be
        // unloaded first.
        if (this->carriesCargo)
        {
            z_printf("Game::HvUnit::ReadState(): the transporter carries a unit already!\n");
            return false;
        }
    }

    this->id = UnescapeToken(tokens[0]);
    this->unitId = UnescapeToken(tokens[1]);
    this->unitName = UnescapeToken(tokens[2]);
    this->unitBaseType = ints[0];
    this->owner = ints[1];
    this->state = UnescapeToken(tokens[5]);
    this->buildCosts = ints[2];
    this->movePoints = ints[3];
    this->minBattleRange = ints[4];
    this->maxBattleRange = ints[5];
    this->structurePoints = ints[6];
    this->maxStructurePoints = ints[7];
    // The carrier's own marker is stored without a message, unlike the cargo's below, which goes
    // through SetMarkerState.
    this->RestoreMarkerState(ints[8]);
    if (!carrying)
    {
        this->carriesCargo = false;
        this->cargo = 0;
        return true;
    }

    HvMapServices* map = HvMapServices::Instance();
    // The cargo gets the owner restored just above, as the text has none for it; this call
    // therefore has to follow that assignment.
    Ptr<HvUnit> newCargo = map->CreateUnit(map->TileIndexToPosition(cargoTile), cargoLetter, this->owner);
    if (!newCargo.isvalid())
    {
        z_printf("Game::HvUnit::ReadState(): no unit of letter '%s' to load!\n", Core::QuotedText(cargoLetter.Get()).Get());
        this->carriesCargo = false;
        return false;
    }
    this->cargo = newCargo;
    this->carriesCargo = true;
    // WriteState saves the cargo's tileIndex, so it is set here to make the next saved text name
    // the same tile.
    newCargo->tileIndex = cargoTile;
    // The saved turn is kept instead of the current one, so a unit loaded in the saved turn still
    // counts as loaded in that turn when Unload compares.
    this->loadTurn = cargoTurn;
    newCargo->inTransporter = true;
    newCargo->SetMarkerState(0);
    // This relies on unitId and carriesCargo being restored already: for an empty carrier or
    // another letter it returns without moving the sign.
    this->UpdateLoadedSign();
    this->ShowLoadedSign(true);
    // the cargo is inside the transporter, not on its tile
    if (map->GetUnitOnTile(cargoTile) == newCargo.get_unsafe())
    {
        // The tile is cleared only if the new unit is the one registered there, so another unit
        // standing on it stays.
        map->RemoveUnitFromTile(cargoTile);
    }
    return true;
}
} // namespace Game
