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
