//------------------------------------------------------------------------------
//  hvbuilding.cc
//------------------------------------------------------------------------------
#include "game/entities/hvbuilding.h"
#include "engine/kernel/zfileserver2.h"
#include "game/messages/hvmessages.h"

namespace Game
{
// Keeps a building's attributes, names its owner-coloured emissive texture and turns its state
// into text and back. The accessors are plain switches over attribute ids that store values
// unchecked and send nothing, so a new owner reaches the graphics through a separate call of
// UpdateOwnerTexture, which sends the name from BuildOwnerTexture. WriteState and ReadState must
// agree on the number and order of tokens. Escaping, token parsing and the marker state come from
// HvEntity.
FoundationImplementClass(Game::HvBuilding, Game::HvEntity);

namespace
{
// Four strings, five integers and one boolean. A field added to WriteState changes this number and
// the fixed token indices in ReadState.
const int NumTokens = 10;
} // namespace

HvBuilding::HvBuilding() :
    id("City"),
    buildingId("A"),
    buildingName("City"),
    emissiveMap("customizingTex:buildings/b_city_neutral.dds"),
    buildingBaseType(1),
    owner(0),
    moneyPerRound(0),
    occupationPointsLeft(0),
    occupationPoints(0),
    occupationRunning(false),
    productionList(0, 8)
{
    this->entityType = BuildingEntity;
}

HvBuilding::~HvBuilding()
{
}

//------------------------------------------------------------------------------
int
HvBuilding::GetInt(int attr) const
{
    switch (attr)
    {
        case BuildingBaseType: return this->buildingBaseType;
        case Owner: return this->owner;
        case MoneyPerRound: return this->moneyPerRound;
        case OccupationPointsLeft: return this->occupationPointsLeft;
        case OccupationPoints: return this->occupationPoints;
        default:
            z_printf("Could not find integer BuildingAttributes in HvBuilding::GetInt()!\n");
            return 0;
    }
}

void
HvBuilding::SetInt(int attr, int value)
{
    switch (attr)
    {
        case BuildingBaseType: this->buildingBaseType = value; break;
        case Owner: this->owner = value; break;
        case MoneyPerRound: this->moneyPerRound = value; break;
        case OccupationPointsLeft: this->occupationPointsLeft = value; break;
        case OccupationPoints: this->occupationPoints = value; break;
        default: z_printf("Could not find integer BuildingAttributes in HvBuilding::SetInt()!\n"); break;
    }
}

zString
HvBuilding::GetString(int attr) const
{
    switch (attr)
    {
        case Id: return this->id;
        case BuildingId: return this->buildingId;
        case BuildingName: return this->buildingName;
        case EmissiveMap: return this->emissiveMap;
        default:
            z_printf("Could not find string BuildingAttributes in HvBuilding::GetString()!\n");
            return zString("notFound");
    }
}

void
HvBuilding::SetString(int attr, const zString& value)
{
    switch (attr)
    {
        case Id: this->id = value; break;
        case BuildingId: this->buildingId = value; break;
        case BuildingName: this->buildingName = value; break;
        case EmissiveMap: this->emissiveMap = value; break;
        default: z_printf("Could not find string BuildingAttributes in HvBuilding::SetString()!\n"); break;
    }
}

//------------------------------------------------------------------------------
zString
HvBuilding::BuildOwnerTexture() const
{
    zString tex = this->emissiveMap;
    // a bare name (the stock maps' "b_city_emissive") is the neutral
    // texture of that name in the buildings' folder
    if (tex.IsValid() && -1 == tex.FindCharIndex(':', 0) && -1 == tex.FindCharIndex('/', 0) &&
        -1 == tex.FindCharIndex('\\', 0) && -1 == tex.FindCharIndex('.', 0))
    {
        // A bare "b_city" becomes "textures:buildings/b_city_neutral.dds", which the next step
        // moves to "customizingTex:buildings/b_city_neutral.dds". The name is copied first because
        // Format writes into tex itself.
        zString name = tex;
        tex.Format("textures:buildings/%s_neutral.dds", name.Get());
    }
    auto contains = [&tex](const char* word) { return -1 != tex.FindStringIndex(word, 0); };
    if (contains("textures:buildings"))
    {
        tex.Replace("textures:buildings", "customizingTex:buildings");
    }
    // Each case looks for the two colour words that are not the owner's, so a name already in the
    // right colour passes unchanged. For owner 1, "b_city_neutral.dds" and "b_city_red.dds" both
    // give "b_city_blue.dds". Other owner numbers keep the word they find.
    switch (this->owner)
    {
        case 0:
            if (contains("red")) tex.Replace("red", "neutral");
            else if (contains("blue")) tex.Replace("blue", "neutral");
            break;
        case 1:
            if (contains("red")) tex.Replace("red", "blue");
            else if (contains("neutral")) tex.Replace("neutral", "blue");
            break;
        case 2:
            if (contains("blue")) tex.Replace("blue", "red");
            else if (contains("neutral")) tex.Replace("neutral", "red");
            break;
        default: break;
    }
    // The test needs the final name, so it comes after the colour swap. Without a file server the
    // fallback is taken too, and the fallback file itself is not looked up.
    if (!zFileServer2::HasInstance() || !zFileServer2::Instance()->FileExists(tex))
    {
        tex.Replace("customizingTex:", "fallbackTex:");
    }
    return tex;
}

void
HvBuilding::UpdateOwnerTexture()
{
    Ptr<Message::UpdateShaderParams> msg = Message::UpdateShaderParams::Create();
    msg->parameter = Message::UpdateShaderParams::EmsvMap0;
    msg->texture = this->BuildOwnerTexture();
    this->SendSync(msg);
    // This replaces whatever marker state the building had, so a state restored by ReadState is
    // lost when this method runs after it.
    this->SetMarkerState(1);
}

//------------------------------------------------------------------------------
zString
HvBuilding::WriteState()
{
    zString text;
    const zString strings[] = { this->id, this->buildingId, this->buildingName, this->emissiveMap };
    for (const zString& s : strings)
    {
        // A new building gives
        // "City-A-City-customizingTex:buildings/b_city_neutral.dds-1-0-0-0-1-false".
        text.Append(EscapeToken(s));
        text.Append("-");
    }
    const int ints[] = { this->buildingBaseType, this->owner, this->moneyPerRound, this->occupationPointsLeft, this->GetMarkerState() };
    for (int i : ints)
    {
        text.Append(EscapeToken(zString::FromInt(i)));
        text.Append("-");
    }
    // The last token has no "-" after it: SplitState would turn a trailing one into an eleventh,
    // empty token.
    text.Append(this->occupationRunning ? "true" : "false");
    return text;
}

bool
HvBuilding::ReadState(const Util::Array<zString>& tokens)
{
    const char* cls = "Game::HvBuilding";
    if (tokens.Size() != NumTokens)
    {
        z_printf("Game::HvBuilding::ReadState(): %d tokens instead of 10!\n", int(tokens.Size()));
        return false;
    }
    static const char* const intNames[] = { "BuildingBaseType", "Owner", "MoneyPerRound", "the occupation points left",
                                            "the marker state" };
    // Values are parsed into locals, and the members are written once every check has passed, so a
    // refused text changes nothing.
    int ints[5];
    for (int i = 0; i < 5; i++)
    {
        // The four strings come first, hence the offset: i = 1 reads token 5, the owner. intNames
        // must keep the same order, as it names the value in the error line.
        if (!ReadIntToken(tokens[4 + i], cls, intNames[i], ints[i]))
        {
            return false;
        }
    }
    // RestoreMarkerState stores its argument unchecked, so the range is enforced here.
    if (ints[4] < 0 || ints[4] > 3)
    {
        z_printf("Game::HvBuilding::ReadState(): marker state %d is not 0 to 3!\n", ints[4]);
        return false;
    }
    bool running = false;
    if (!ReadBoolToken(tokens[9], cls, "the running occupation", running))
    {
        return false;
    }
    this->id = UnescapeToken(tokens[0]);
    this->buildingId = UnescapeToken(tokens[1]);
    this->buildingName = UnescapeToken(tokens[2]);
    this->emissiveMap = UnescapeToken(tokens[3]);
    this->buildingBaseType = ints[0];
    this->owner = ints[1];
    this->moneyPerRound = ints[2];
    this->occupationPointsLeft = ints[3];
    // No marker message goes out here, and no texture message either; only the stored values
    // change.
    this->RestoreMarkerState(ints[4]);
    this->occupationRunning = running;
    return true;
}
} // namespace Game
