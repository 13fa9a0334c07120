//------------------------------------------------------------------------------
//  hvattackproperty_test.cc
//  Attacks played out on the stock map's tiles with test clocks: the
//  state order of direct shots, projectiles, strike-backs and destroyed
//  targets, and the attack recorded only at the end.
//------------------------------------------------------------------------------
#include "tests/game/hvunitpropertyfixture.h"

#include "game/properties/hvattackproperty.h"

#include <deque>
#include <map>

// kept to this file: the test files are compiled in batches
namespace hvattackproperty_test
{

using namespace HvMoveTest;

namespace
{
double GameTime = 0.0;
const double Step = 0.125;

double TestGameTime() { return GameTime; }
double TestFrameTime() { return Step; }
const Properties::HvAttackProperty::Clocks TestClocks = { TestGameTime, TestFrameTime, TestFrameTime };

/// a unit with its move and attack properties, placed on the map's tile table
struct Fighter
{
    Ptr<Game::HvUnit> unit;
    Ptr<Properties::HvMoveProperty> move;
    Ptr<Properties::HvAttackProperty> attack;
};
} // namespace

class HvAttackFixture : public HvMoveFixture
{
public:
    void SetUp() override
    {
        HvMoveFixture::SetUp();
        GameTime = 0.0;
        Properties::HvAttackProperty::SetClocks(&TestClocks);
    }
    void TearDown() override
    {
        for (Fighter& f : this->fighters)
        {
            for (Game::Property* p : { (Game::Property*)f.move.get_unsafe(), (Game::Property*)f.attack.get_unsafe() })
            {
                f.unit->GetDispatcher()->RemovePort(p);
                f.unit->RemoveProperty(p);
            }
        }
        for (int i = 0; i < this->map->GetNumTiles(); i++)
        {
            this->map->GetTile(i)->unit = 0;
        }
        this->fighters.clear();
        Properties::HvAttackProperty::SetClocks(0);
        HvMoveFixture::TearDown();
    }
    /// a fighter on the tile facing +z (or -z), structure points, battle range 1
    Fighter& Add(int tile, int owner, const char* letter, int points, bool facingBack = false)
    {
        Fighter f;
        f.unit = Game::HvUnit::Create();
        f.unit->SetInt(Game::HvUnit::Owner, owner);
        f.unit->SetString(1, letter);
        f.unit->SetInt(8, 1);
        f.unit->SetInt(9, 1);
        f.unit->SetInt(10, points);
        f.unit->SetInt(11, 10);
        f.unit->SetTileIndex(tile);
        matrix44 m;
        if (facingBack)
        {
            m.rotate_y(3.1415927f);
        }
        m.set_translation(this->map->TileIndexToPosition(tile));
        f.unit->SetWorldTransform(m);
        f.move = Properties::HvMoveProperty::Create();
        f.attack = Properties::HvAttackProperty::Create();
        for (Game::Property* p : { (Game::Property*)f.move.get_unsafe(), (Game::Property*)f.attack.get_unsafe() })
        {
            f.unit->AttachProperty(p);
            f.unit->GetDispatcher()->AttachPort(p);
        }
        this->map->GetTile(tile)->unit = f.unit;
        this->map->GetTile(tile)->unitName = letter;
        this->fighters.push_back(f);
        return this->fighters.back();
    }
    void Attack(Fighter& a, Fighter& t)
    {
        Ptr<Message::HvAttackMessage> msg = Message::HvAttackMessage::Create();
        msg->target = t.unit.get_unsafe();
        a.unit->SendSync(msg.get_unsafe());
    }
    /// runs frames (both fighters' properties, game time advancing) until the
    /// first is idle; the states the first one passed through
    std::vector<int> Run(Fighter& a, Fighter& t, int maxFrames = 400)
    {
        std::vector<int> states = { a.attack->GetState() };
        this->framesIn.clear();
        for (int i = 0; i < maxFrames && (a.attack->GetState() != 0 || t.attack->GetState() != 0); i++)
        {
            this->framesIn[a.attack->GetState()]++;
            GameTime += Step;
            for (Fighter* f : { &a, &t })
            {
                f->move->OnBeginFrame();
                f->attack->OnBeginFrame();
            }
            if (states.back() != a.attack->GetState())
            {
                states.push_back(a.attack->GetState());
            }
        }
        return states;
    }
    std::deque<Fighter> fighters;
    /// frames the first fighter began in each state during the last Run
    std::map<int, int> framesIn;
};

TEST_F(HvAttackFixture, DirectShotTurnsHitsAndRecordsAtTheEnd)
{
    const int start = 3 * this->Width() + 3;
    // the target stands one row further; the attacker faces away from it
    Fighter& a = this->Add(start, 1, "A", 10, true);
    Fighter& t = this->Add(start + this->Width(), 2, "D", 10);
    this->Attack(a, t);
    EXPECT_EQ(1, a.attack->GetState());
    EXPECT_TRUE(a.unit->IsTurning());
    Log.clear();
    const std::vector<int> states = this->Run(a, t);
    EXPECT_EQ((std::vector<int>{ 1, 2, 3, 6, 0 }), states);
    const std::string log = TakeLog();
    // the explosion and the attack sound come together; the record comes last
    EXPECT_NE(std::string::npos, log.find("effect explosion, play unitAttack_1_A, play unitHit_1_A")) << log;
    EXPECT_EQ(log.size() - std::string("menu action 5").size(), log.rfind("menu action 5")) << log;
    EXPECT_FALSE(a.unit->GetAttackFlag());
    EXPECT_FALSE(t.unit->GetAttackFlag());
}

TEST_F(HvAttackFixture, AFacingAttackerFiresInTheCallThatHandlesTheMessage)
{
    const int start = 3 * this->Width() + 3;
    Fighter& a = this->Add(start, 1, "A", 10);
    Fighter& t = this->Add(start + this->Width(), 2, "H", 10);
    this->Attack(a, t);
    EXPECT_EQ(2, a.attack->GetState());
    EXPECT_TRUE(t.unit->IsTurning());    // the target turns to face the attacker
}

TEST_F(HvAttackFixture, ProjectilesFlySixtyStepsBeforeTheExplosion)
{
    const int start = 3 * this->Width() + 3;
    Fighter& a = this->Add(start, 2, "K", 10);
    Fighter& t = this->Add(start + this->Width(), 1, "D", 10);
    this->Attack(a, t);
    EXPECT_EQ(5, a.attack->GetState());
    EXPECT_EQ("effect red_fire_rocket", TakeLog().substr(0, 22));
    // the arc's top lies at height 20 halfway
    EXPECT_FLOAT_EQ(10.0f, a.attack->GetArcPoint(30).y);
    int frames = 0;
    while (5 == a.attack->GetState() && frames < 100)
    {
        GameTime += Step;
        a.attack->OnBeginFrame();
        frames++;
    }
    EXPECT_EQ(60, a.attack->GetLastProjectileStep());
    EXPECT_EQ(3, a.attack->GetState());
    EXPECT_EQ(12, frames);   // 0.125 s frames of 5 steps each
    const std::string log = TakeLog();
    EXPECT_EQ(0u, log.find("play unitAttack_2_K")) << log;
    EXPECT_NE(std::string::npos, log.find("remove effect, effect explosion")) << log;
}

TEST_F(HvAttackFixture, TheTargetStrikesBackOnceWhenItCanReach)
{
    const int start = 3 * this->Width() + 3;
    Fighter& a = this->Add(start, 1, "A", 10);
    Fighter& t = this->Add(start + this->Width(), 2, "B", 10, true);
    this->Attack(a, t);
    Log.clear();
    const std::vector<int> states = this->Run(a, t);
    EXPECT_EQ((std::vector<int>{ 2, 3, 4, 6, 0 }), states);
    const std::string log = TakeLog();
    EXPECT_NE(std::string::npos, log.find("play unitAttack_2_B")) << log;
    // recorded once, by the attacker
    EXPECT_EQ(log.find("menu action 5"), log.rfind("menu action 5")) << log;
    EXPECT_EQ(0, t.attack->GetState());
}

TEST_F(HvAttackFixture, DestroyedTargetsExplodeShakeAndVanish)
{
    struct Case
    {
        const char* letter;
        int owner;
        int framesToShake;
    };
    // 0.125 s frames: the shake waits out the delay, then 2.0 s until hidden
    const Case cases[] = { { "A", 2, 1 }, { "H", 2, 24 }, { "G", 1, 16 } };
    for (const Case& c : cases)
    {
        const int start = 3 * this->Width() + 3 + 2 * int(this->fighters.size());
        Fighter& a = this->Add(start, c.owner == 1 ? 2 : 1, "A", 10);
        Fighter& t = this->Add(start + this->Width(), c.owner, c.letter, 0, true);
        this->Attack(a, t);
        Log.clear();
        const std::vector<int> states = this->Run(a, t);
        EXPECT_EQ((std::vector<int>{ 2, 3, 8, 7, 0 }), states) << c.letter;
        EXPECT_EQ(c.framesToShake, this->framesIn[8]) << c.letter;
        EXPECT_EQ(16, this->framesIn[7]) << c.letter;
        const std::string log = TakeLog();
        EXPECT_NE(std::string::npos, log.find("destroying")) << log;
        EXPECT_NE(std::string::npos, log.find("shake")) << log;
        EXPECT_NE(std::string::npos, log.find("destroyed, menu action 5")) << log;
    }
}

}  // namespace hvattackproperty_test
