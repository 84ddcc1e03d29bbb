#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "game/dig/DirtArea.h"
#include "game/dig/LevelManager.h"
#include "game/pets/Pet.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"
#include "support/GameScene.h"

using namespace bf;

namespace {

constexpr float DT = 1.0f / 60;
constexpr const char* OFF_THE_MESH = "is not on a navigation mesh";

// The game scene from a save three layers down with one pet worn: the digger goes round to the
// back of the pit, down the ladder, lets go of it on the way up again and digs a layer out, the
// pet following all the way.
struct PetInThePit : test::GameScene {
    game::Pet* pet = nullptr;

    void SetUp() override {
        game::SaveData save = NewGame();
        save.levelData.dirtAreaSaveDataList[0].upperDirtLevel = 3;
        save.playerData.petsUnlocked[0].petIndexUnlocked = {0};
        save.playerData.petEquipped[0] = {0, 0};
        saved = save;
        GameScene::SetUp();
        game::Player* player = game::Player::instance();
        ASSERT_EQ(player->petsEquipped.size(), 1u);
        pet = player->petsEquipped[0]->spawnedPet;
        ASSERT_NE(pet, nullptr);
    }
    bool Shown() const { return pet->gameObject()->activeInHierarchy(); }
    bool OnTheMesh() const { return pet->agentComponent->isOnNavMesh(); }
    Vec3 PetAt() const { return pet->transform()->position(); }
    // The top of the floor the helpers and pets walk on: the layer under the active one.
    float PitFloor() const {
        return game::LevelManager::instance()->GetCurrentDirtArea()->navMesh->transform()->position().y;
    }
    // Steps one frame; a pet that is shown stands on the mesh again by the end of the next one.
    int offFrames = 0, longestOff = 0;
    void Step() {
        world.Step(DT);
        offFrames = Shown() && !OnTheMesh() ? offFrames + 1 : 0;
        longestOff = std::max(longestOff, offFrames);
    }
    template <class F>
    bool SteerWatching(Vec2 stick, F done, float seconds) {
        Input::Of(world).SetStick(stick);
        for (float t = 0; t < seconds; t += DT) {
            if (done()) return true;
            Step();
        }
        return done();
    }
};

}  // namespace

TEST_F(PetInThePit, APetFollowsDownThePitOverTheLadderAndOntoEveryNewFloor) {
    ASSERT_TRUE(Shown());
    ASSERT_TRUE(OnTheMesh());

    // Round the pit's left side to the surface behind it, and down the ladder through the gap.
    ASSERT_TRUE(SteerWatching(
        {-1, 0}, [&] { return At().x <= -11.0f; }, 4));
    ASSERT_TRUE(SteerWatching(
        {0, 1}, [&] { return At().z >= 11.5f; }, 6));
    ASSERT_TRUE(SteerWatching(
        {1, 0}, [&] { return At().x >= -5.0f; }, 3));
    ASSERT_TRUE(SteerWatching(
        {0, -1}, [&] { return pc->onLadder; }, 4));
    EXPECT_FALSE(Shown()) << "the ladder hides the pet";
    ASSERT_TRUE(SteerWatching(
        {0, -1}, [&] { return pc->onDirt && !pc->onLadder; }, 6));
    Input::Of(world).ClearStick();
    for (int i = 0; i < 30; ++i) Step();
    ASSERT_TRUE(Shown()) << "shown again at the foot of the ladder";
    EXPECT_TRUE(OnTheMesh());
    EXPECT_NEAR(PetAt().y, PitFloor(), 0.5f) << "on the pit floor, not in the air";

    // Back up the ladder, and pushed sideways two and a half metres above the floor the pet
    // walks on (over the blocks still standing) the digger lets go of it: the pet, shown where
    // the digger hangs, comes down onto that floor.
    ASSERT_TRUE(SteerWatching(
        {0, 1}, [&] { return pc->onLadder && pc->canTopLadder && At().y >= PitFloor() + 2.5f; }, 4));
    ASSERT_TRUE(SteerWatching(
        {1, 0}, [&] { return !pc->onLadder; }, 2));
    EXPECT_TRUE(log.Contains("let go of the ladder"));
    Input::Of(world).ClearStick();
    float highest = -1e9f;
    for (int i = 0; i < 60; ++i) {
        Step();
        if (Shown()) highest = std::max(highest, PetAt().y - PitFloor());
    }
    EXPECT_LT(highest, 0.5f) << "never seen hanging over the floor";
    ASSERT_TRUE(Shown());
    EXPECT_TRUE(OnTheMesh());
    EXPECT_NEAR(PetAt().y, PitFloor(), 0.5f) << "on the pit floor, not in the air";

    // A layer dug out: the floor is baked again one layer lower, and the pet stays on it.
    game::DirtArea* pit = game::LevelManager::instance()->GetCurrentDirtArea();
    const float floorBefore = PitFloor();
    ASSERT_TRUE(DigOutTheLayer(pit, 90, [&](float) {
        offFrames = Shown() && !OnTheMesh() ? offFrames + 1 : 0;
        longestOff = std::max(longestOff, offFrames);
    }));
    Input::Of(world).ClearStick();
    for (int i = 0; i < 120; ++i) Step();
    EXPECT_LT(PitFloor(), floorBefore - 1.0f) << "the floor went down a layer";
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(OnTheMesh());
    EXPECT_NEAR(PetAt().y, PitFloor(), 0.5f) << "on the new floor";

    EXPECT_LE(longestOff, 1) << "never left off the mesh past the frame the floor moved";
    EXPECT_EQ(log.Count(OFF_THE_MESH), 0);
}
