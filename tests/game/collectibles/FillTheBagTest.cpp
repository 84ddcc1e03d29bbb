#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Scenes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "game/collectibles/CollectibleManager.h"
#include "game/collectibles/FossilCollectible.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"
#include "game/ui/FloatingNameText.h"
#include "support/TestDataDir.h"

using namespace bf;
using namespace bf::game;

// The real game from the splash on, played by the script a player would use to dig the first
// pit until the bag is full: every bone picked up shows on the name tag at once. (The tag's
// level-up show ends by showing the count it had, which the next mined block refreshes; the
// check is made whenever the bag changes.)
TEST(FillTheBag, TheDiggerMinesUntilTheBagIsFullAndTheNameTagCountsEveryBone) {
    test::ScopedDataDir data;
    LogCapture log;
    std::string text;
    ASSERT_TRUE(Platform::ReadAllText(std::string(BF_INPUT_SCRIPTS) + "/fill-the-bag.txt", text));
    std::vector<ScriptEvent> script;
    std::string error;
    ASSERT_TRUE(ParseInputScript(text, script, error)) << error;

    World world(1);
    content::RegisterScenes(world);
    world.Get<Input>().LoadScript(std::move(script));
    world.LoadSceneNow(content::SPLASH_SCENE);

    int mismatches = 0, framesFull = 0, pickUps = 0, lastCarried = 0;
    for (int frame = 0; frame < 125 * 60; ++frame) {
        world.Step(1.0f / 60);
        PlayerController* pc = PlayerController::instance();
        Player* player = Player::instance();
        if (!pc || !player || !pc->playerFloatingName) continue;
        const int carried = static_cast<int>(pc->collected.size());
        FloatingNameText* tag = pc->playerFloatingName;
        const bool showsFull = tag->carryFullTextGO->activeSelf();
        const bool full = carried >= player->maxCarryCapacity;
        framesFull += full ? 1 : 0;
        if (carried == lastCarried) continue;
        pickUps += carried - lastCarried;
        lastCarried = carried;
        const bool tagAgrees =
            showsFull ? full
                      : tag->carryCapText->text == fmt::format("{}/{}", carried, player->maxCarryCapacity);
        if (!tagAgrees || pc->currentCollectibleCounter != carried || player->collectibleAmt != carried) {
            if (++mismatches <= 3)
                ADD_FAILURE() << "at " << frame / 60.0f << " s the bag holds " << carried
                              << ", the counters say " << pc->currentCollectibleCounter << " and "
                              << player->collectibleAmt << ", the name tag "
                              << (showsFull ? "says full" : tag->carryCapText->text);
        }
    }
    EXPECT_EQ(mismatches, 0);

    PlayerController* pc = PlayerController::instance();
    Player* player = Player::instance();
    ASSERT_NE(pc, nullptr);
    EXPECT_GT(player->playerLevel, 1);
    EXPECT_EQ(static_cast<int>(pc->collected.size()), player->maxCarryCapacity);
    EXPECT_EQ(pickUps, player->maxCarryCapacity);  // none ever left the bag
    EXPECT_GT(framesFull, 60);
    EXPECT_TRUE(log.Contains(fmt::format("bag full: {0} of {0} bones", player->maxCarryCapacity)));
    // Every bone in the bag has landed on the stack.
    for (FossilCollectible* bone : pc->collected) {
        EXPECT_FALSE(bone->flying());
        EXPECT_EQ(bone->transform()->parent(), pc->bagPos);
        EXPECT_TRUE(bone->taken);
        EXPECT_EQ(bone->fossilID, 0);
    }
    // With the bag full the digger walked over bones it could not take: they still lie there.
    int lying = 0;
    for (FossilCollectible* bone : CollectibleManager::instance()->spawnedFossilCollectibles)
        lying += bone->canCollect ? 1 : 0;
    EXPECT_GT(lying, 0);
}
