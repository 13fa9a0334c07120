//------------------------------------------------------------------------------
//  hvcommandfixture.cc
//------------------------------------------------------------------------------
#include "tests/game/hvcommandfixture.h"

#include "framework/attr/attributes.h"

// Runs a small two-player match around the command manager and steps it on a clock that Frame
// moves. SetUp clears the shared globals and hooks the test's clocks and keys into the manager and
// the unit properties. Start then opens the world, makes the managers, feeds them a map that
// SmallMap::Text writes as XML and hands over simple rule tables. After that Frame and RunUntil
// drive the match, and TearDown closes the world before it takes the hooks out.
FoundationImplementClass(HvCommandTest::Camera, Message::Port);

namespace HvCommandTest
{
std::vector<std::string> Log;
double GameTime = 0.0;
bool ShiftHeld = false;
bool ControlHeld = false;

namespace
{
// A power of two, so the sums stay exact in floating point: eight frames make exactly 1.0.
const double FrameStep = 0.125;

double TestGameTime() { return GameTime; }
double TestFrameTime() { return FrameStep; }
const Properties::HvAttackProperty::Clocks TestClocks = { TestGameTime, TestFrameTime, TestFrameTime };

bool
TestKey(int code)
{
    return (5 == code && ShiftHeld) || (6 == code && ControlHeld);
}
} // namespace

std::string
TakeLog()
{
    std::string s;
    for (const std::string& l : Log)
    {
        s += (s.empty() ? "" : ", ") + l;
    }
    Log.clear();
    return s;
}

void
Camera::SetupAcceptedMessages()
{
    this->RegisterMessage(Message::HvMoveMessage::Id);
    this->RegisterMessage(Message::HvCameraFollow::Id);
    this->RegisterMessage(Message::HvSetCameraCoi::Id);
    Message::Port::SetupAcceptedMessages();
}

void
Camera::HandleMessage(Message::Msg* msg)
{
    if (msg->CheckId(Message::HvMoveMessage::Id))
    {
        Log.push_back("camera to " + std::to_string(static_cast<Message::HvMoveMessage*>(msg)->tile));
    }
    else if (msg->CheckId(Message::HvCameraFollow::Id))
    {
        Log.push_back(static_cast<Message::HvCameraFollow*>(msg)->entity ? "camera follows" : "camera stops following");
    }
    else
    {
        // HvSetCameraCoi ends up here, the third id registered above.
        Log.push_back("camera looks");
    }
}

//------------------------------------------------------------------------------
std::string
SmallMap::Text() const
{
    std::string tileList;
    for (int i = 0; i < width * height; i++)
    {
        auto t = this->tiles.find(i);
        // One entry per tile index, split by "-": with tiles[3] = "WA" the list starts
        // GA-GA-GA-WA-GA. Indices outside width x height are not looked up.
        tileList += (i ? "-" : "") + (t == this->tiles.end() ? std::string("GA") : t->second);
    }
    std::string rows;
    // letter, name, move points, min and max range, structure points, cost
    struct Type
    {
        const char* letter;
        const char* name;
        int move;
        int minRange;
        int maxRange;
        int points;
        int cost;
    };
    const Type types[] = {
        { "A", "Guardian", 3, 1, 1, 10, 100 },
        { "B", "Trooper", 2, 1, 1, 10, 150 },
        { "D", "Hopper", 4, 1, 1, 10, 300 },
        { "E", "TerrainTank", 3, 1, 1, 10, 400 },
        { "J", "Atomizer", 2, 2, 3, 10, 900 },
    };
    for (int owner = 1; owner <= 2; owner++)
    {
        for (const Type& t : types)
        {
            // Structure points go in twice, as the current and the maximum value. The first row
            // reads Guardian-A-Guardian-1-1-idle-100-3-1-1-10-10, in the column order of the
            // TableUnit header below.
            rows += std::string("<Row Value=\"") + t.name + "-" + t.letter + "-" + t.name + "-1-" + std::to_string(owner) +
                    "-idle-" + std::to_string(t.cost) + "-" + std::to_string(t.move) + "-" + std::to_string(t.minRange) +
                    "-" + std::to_string(t.maxRange) + "-" + std::to_string(t.points) + "-" + std::to_string(t.points) +
                    "\"/>\n";
        }
    }
    // The lists go into the attributes unescaped, so they must not hold quotes or other XML
    // special characters. The unit limit is written for both players.
    return "<?xml version=\"1.0\"?>\n<MapProtocol version=\"01\">\n"
           "<List_of_players><Player data=\"01-" +
           std::to_string(money1) + "-" + std::to_string(unitLimit) + "\"/><Player data=\"02-800-" +
           std::to_string(unitLimit) +
           "\"/></List_of_players>\n"
           "<Data_Tables>\n<TableTerrain>\n"
           "<Row Value=\"Id-TerrainId-TerrainName-TileBaseType\"/><Row Value=\"x\"/><Row Value=\"x\"/>\n"
           "<Row Value=\"Grass-G-Grass-1\"/><Row Value=\"Water-W-Water-4\"/>\n"
           "</TableTerrain>\n<TableBuildings>\n"
           "<Row Value=\"Id-BuildingId-BuildingName-EmissiveMap-BuildingBaseType-Owner-MoneyPerRound-OccupationPoints\"/>"
           "<Row Value=\"x\"/><Row Value=\"x\"/>\n"
           "<Row Value=\"City-A-City-textures:buildings/b_city_emissive_neutral.dds-1-0-1000-150\"/>\n"
           "<Row Value=\"Base-B-Base-textures:buildings/b_base_emissive_neutral.dds-2-0-1000-200\"/>\n"
           "<Row Value=\"Headquarters-C-Headquarters-textures:buildings/b_headquarter_emissive_neutral.dds-3-0-2000-300\"/>\n"
           "</TableBuildings>\n<TableUnit>\n"
           "<Row Value=\"Id-UnitId-UnitName-UnitBaseType-Owner-State-BuildCosts-UnitMovePoints-UnitMinBattleRange-"
           "UnitMaxBattleRange-UnitStructurePoints-UnitMaxStructurePoints\"/><Row Value=\"x\"/><Row Value=\"x\"/>\n" +
           rows + "</TableUnit>\n</Data_Tables>\n<Map MapDescription=\"small\" validated=\"true\" MapSize=\"" +
           std::to_string(width) + " " + std::to_string(height) + "\" Tile=\"" + tileList + "\" Building=\"" +
           buildings + "\" Unit=\"" + units + "\" Basis=\"" + basis + "\"/>\n</MapProtocol>\n";
}

//------------------------------------------------------------------------------
void
HvCommandFixture::SetUp()
{
    HvMatchWorldFixture::SetUp();
    Log.clear();
    this->session.commands.clear();
    this->session.type = "Freeplay";
    this->session.player = 1;
    // A test that loops over cases calls TearDown and SetUp on the same object, so these records
    // have to be emptied by hand. The gui's switches and the effect durations stay; a case that
    // depends on them sets them itself.
    this->gui.answer = 0;
    this->effects.names.clear();
    this->effects.where.clear();
    this->app.paused = false;
    GameTime = 0.0;
    ShiftHeld = false;
    ControlHeld = false;
    // The setters are static and take plain functions, which is why the test's time and keys are
    // globals and not members.
    Managers::HvCommandManager::SetClock(TestGameTime);
    Managers::HvCommandManager::SetKeyReader(TestKey);
    Properties::HvMoveProperty::SetClock(TestFrameTime);
    Properties::HvAttackProperty::SetClocks(&TestClocks);
    Properties::HvLoadProperty::SetClock(TestGameTime);
}

bool
HvCommandFixture::Start(const SmallMap& m)
{
    this->gameTime = Game::GameTimeSource::Create();
    this->systemTime = Game::SystemTimeSource::Create();
    if (!this->OpenWorld())
    {
        return false;
    }
    this->input = Managers::HvInputManager::Create();
    this->cameraEntity = Game::Entity::Create();
    this->camera = Camera::Create();
    this->cameraEntity->GetDispatcher()->AttachPort(this->camera.get_unsafe());
    this->input->SetActiveCamera(this->cameraEntity.get_unsafe());
    this->cmd = Managers::HvCommandManager::Create();
    if (!this->ReadMapText(m.Text(), 1) || !this->BuildMap())
    {
        return false;
    }
    Util::Array<HvTerrainCosts> costs;
    HvTerrainCosts grass;
    grass.name = "Grass";
    grass.infantryCost = 1;
    grass.tankCost = 1;
    grass.helicopterCost = 1;
    costs.Append(grass);
    for (const char* building : { "City", "Base", "Headquarters" })
    {
        grass.name = building;
        costs.Append(grass);
    }
    HvTerrainCosts water;
    water.name = "Water";
    // -1 closes water to infantry and tanks, so an infantry cargo cannot be unloaded onto it,
    // while helicopters pay 1.
    water.infantryCost = -1;
    water.tankCost = -1;
    water.helicopterCost = 1;
    costs.Append(water);
    this->map->SetTerrainCosts(costs);

    // damage 5 of everything against everything; the carrier "D" (a row, as
    // in the stock table) takes "A" and "B"
    HvDamageTable damage;
    HvCargoTable cargo;
    for (const char* letter : { "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K" })
    {
        damage.ParseRow(zString(letter) + ":5:5:5:5:5:5:5:5:5:5:5");
        const bool carrier = 0 == strcmp(letter, "D");
        // Eleven letters with eleven values each. "D" gets D:1:1:0:0:0:0:0:0:0:0:0, whose first
        // two columns stand for A and B; the other rows are all zero.
        cargo.ParseRow(zString(letter) + (carrier ? ":1:1:0:0:0:0:0:0:0:0:0" : ":0:0:0:0:0:0:0:0:0:0:0"));
    }
    this->cmd->SetRuleTables(damage, cargo, HvOccupyMoveAttackTable());
    // Drops what building the match logged, so a test's first TakeLog holds only its own actions.
    Log.clear();
    return true;
}

void
HvCommandFixture::TearDown()
{
    // The world goes first, while the clocks and time sources its objects may read are still
    // there.
    this->CloseWorld();
    this->systemTime = 0;
    this->gameTime = 0;
    Managers::HvCommandManager::SetClock(0);
    Managers::HvCommandManager::SetKeyReader(0);
    Properties::HvMoveProperty::SetClock(0);
    Properties::HvAttackProperty::SetClocks(0);
    Properties::HvLoadProperty::SetClock(0);
    HvMatchWorldFixture::TearDown();
}

void
HvCommandFixture::ReleaseMatchManagers()
{
    this->cmd = 0;
    // Empty when Start failed before it made the camera; there is no port to remove then.
    if (this->cameraEntity.isvalid())
    {
        this->cameraEntity->GetDispatcher()->RemovePort(this->camera.get_unsafe());
        this->cameraEntity = 0;
    }
    this->input = 0;
}

void
HvCommandFixture::Frame()
{
    if (!this->app.paused)
    {
        // Time moves before anything runs, so the manager and the properties see the same time
        // within a frame.
        GameTime += FrameStep;
    }
    this->cmd->OnFrame();
    if (this->app.paused)
    {
        return;
    }
    // every unit entity, also those off the tile table (inside a transporter)
    std::vector<Ptr<Game::HvUnit>> units;
    // The units are gathered first because OnBeginFrame could add or remove entities while this
    // list is walked; the Ptrs keep each unit alive until the loop is done.
    const Util::Array<Ptr<Game::Entity>>& all = this->entities->GetEntities();
    for (IndexT i = 0; i < all.Size(); i++)
    {
        if (all[i]->IsA(Game::HvUnit::RTTI))
        {
            units.push_back(static_cast<Game::HvUnit*>(all[i].get_unsafe()));
        }
    }
    for (const Ptr<Game::HvUnit>& u : units)
    {
        for (const Foundation::Rtti* rtti :
             { &Properties::HvMoveProperty::RTTI, &Properties::HvAttackProperty::RTTI, &Properties::HvLoadProperty::RTTI })
        {
            // A unit may lack one of the three, which is then skipped.
            if (Game::Property* p = u->FindProperty(*rtti))
            {
                p->OnBeginFrame();
            }
        }
    }
}

int
HvCommandFixture::RunUntil(int state, int orState)
{
    int frames = 0;
    // The state is tested before each frame, so 0 comes back when it already holds. If a growth of
    // 1.0 has had two frames, 6 more are run. A return of 200 normally means the state was not
    // reached; the cap keeps a stuck match from looping forever.
    while (frames < 200 && this->cmd->GetState() != state && this->cmd->GetState() != orState)
    {
        this->Frame();
        frames++;
    }
    return frames;
}
} // namespace HvCommandTest
