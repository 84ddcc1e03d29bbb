#include <gtest/gtest.h>

#include "engine/nav/NavMeshAgent.h"
#include "tests/game/helpers/HelperFixture.h"

using namespace bf;
using namespace bf::game;
using bf::test::HelperScene;

TEST_F(HelperScene, GoesDownMinesCollectsClimbsOutAndSells) {
    LoadGame(3);
    AINavMesh* helper = Hire(0);
    ASSERT_NE(helper, nullptr);
    const int32_t gold = Gold();
    bool sold = RunUntil(120, [&] { return helper->completedHandIns >= 1; });
    for (const auto& l : log.lines()) std::cout << l.text << "\n";
    ASSERT_TRUE(sold);
    EXPECT_GT(Gold(), gold);
}
