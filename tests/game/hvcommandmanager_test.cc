//------------------------------------------------------------------------------
//  The command manager: made by its class name, it registers the services
//  the other managers reach it through and starts idle.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include "foundation/core/factory.h"
#include "game/managers/command/hvcommandmanager.h"

using Managers::HvCommandManager;

TEST(HvCommandManagerTest, FactoryMakesTheManagerWithItsServices)
{
    ASSERT_TRUE(Foundation::Factory::Instance()->ClassExists("Managers::HvCommandManager"));
    Ptr<HvCommandManager> manager =
        static_cast<HvCommandManager*>(Foundation::Factory::Instance()->Create("Managers::HvCommandManager"));
    ASSERT_TRUE(manager.isvalid());
    EXPECT_EQ(manager.get_unsafe(), HvCommandManager::Instance());
    EXPECT_EQ(static_cast<HvCommandServices*>(manager.get_unsafe()), HvCommandServices::Instance());
    EXPECT_EQ(static_cast<HvCommandShellServices*>(manager.get_unsafe()), HvCommandShellServices::Instance());
    EXPECT_EQ(0, manager->GetState());
    EXPECT_EQ(-1, manager->GetCurrentCommand().GetType());
    manager->OnFrame();
    EXPECT_EQ(0, manager->GetState());
    manager = 0;
    EXPECT_FALSE(HvCommandManager::HasInstance());
    EXPECT_FALSE(HvCommandServices::HasInstance());
}

//------------------------------------------------------------------------------
#include "tests/game/hvcommandfixture.h"

using namespace HvCommandTest;

namespace
{
class HvCommandManagerLevel : public HvCommandFixture
{
};
} // namespace

// Select, walk, wait, end the turn: the states of the frame machine and the
// move as the session records it.
TEST_F(HvCommandManagerLevel, ScriptedLocalTurn)
{
    SmallMap m;
    m.units = "6A1-18A2";
    ASSERT_TRUE(this->Start(m));
    Game::HvUnit* unit = this->Unit(6);
    ASSERT_NE(nullptr, unit);
    std::vector<int> states = { this->cmd->GetState() };
    this->cmd->OnTileClicked(6, true);
    states.push_back(this->cmd->GetState());
    EXPECT_EQ(unit, this->cmd->GetSelectedEntity());
    EXPECT_EQ(HvGridTile::MoveRange, this->Colour(8));
    EXPECT_EQ("play unitSelect", TakeLog());
    this->cmd->OnTileClicked(8, true);
    states.push_back(this->cmd->GetState());
    for (int i = 0; i < 300 && this->cmd->GetState() != 0; i++)
    {
        if (states.back() != this->cmd->GetState())
        {
            states.push_back(this->cmd->GetState());
        }
        if (2 == this->cmd->GetState())
        {
            this->cmd->ExecuteMenuAction(2);
        }
        else
        {
            this->Frame();
        }
    }
    states.push_back(this->cmd->GetState());
    EXPECT_EQ((std::vector<int>{ 0, 1, 6, 17, 2, 0 }), states);
    EXPECT_EQ(unit, this->Unit(8));
    EXPECT_EQ(nullptr, this->Unit(6));
    EXPECT_EQ("1 6 8, 2 8 8", this->session.Commands());
    EXPECT_EQ(0, unit->GetMarkerState());
    this->cmd->EndTurn();
    EXPECT_EQ("1 6 8, 2 8 8, 9 -1 -1", this->session.Commands());
}
