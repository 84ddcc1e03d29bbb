#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "content/Scenes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/FakeHaptics.h"
#include "game/collectibles/CollectibleManager.h"
#include "game/collectibles/FossilCollectible.h"
#include "game/core/SaveData.h"
#include "game/core/SaveManager.h"
#include "game/dig/Dirt.h"
#include "game/dig/DirtArea.h"
#include "game/dig/DirtLevel.h"
#include "game/player/PlayerController.h"
#include "support/TestDataDir.h"

namespace bf::test {

// What a new game of one site saves, its tutorial done.
inline constexpr const char* NEW_GAME_SAVE =
    R"({"playerData": {"gold": 0, "gem": 0, "playerLevel": 1, "currentExp": 0, "petSlotUnlockedCount": 1,)"
    R"( "shownCodex": false, "petsUnlocked": [{"petIndexUnlocked": []}], "petEquipped": [{"levelIndex": -1,)"
    R"( "petDataIndex": -1}]}, "levelData": {"levelUnlockedCount": 1, "dirtAreaSaveDataList": [{"upperDirtLevel":)"
    R"( 0}], "monumentsUnlocked": [false], "helperHubsUnlocked": [false], "petHubsUnlocked": [false],)"
    R"( "aiShopSaveData": [{"aiShopSaveData": [{"unlocked": false, "upgradeCount": 0, "monumentRoute": false},)"
    R"( {"unlocked": false, "upgradeCount": 0, "monumentRoute": false}, {"unlocked": false, "upgradeCount": 0,)"
    R"( "monumentRoute": false}, {"unlocked": false, "upgradeCount": 0, "monumentRoute": false}]}],)"
    R"( "loggedDinoEventList": [false], "checkPointUnlockAmtDataList": [{"helperCheckPointAmt": 0,)"
    R"( "monumentCheckPointAmt": 0, "petHubCheckPointAmt": 0, "bridgeCheckPointAmt": 0}],)"
    R"( "checkPointSubmittedAmtDataList": [{"earnMoneyCheckPoint": 0, "monumentCheckPoint": 0}]},)"
    R"( "tutorialSaveData": {"tutorialCompleted": true, "earnMoneyTute": true, "unlockShopTute": true,)"
    R"( "unlockScienceLab": true, "donateScienceLab": true, "unlockNewLevel": true}, "settingsSaveData":)"
    R"( {"soundMute": false, "vibrationMute": false}})";

// The game scene after loading a new game (or a given save), in a data folder of its own, stepped at 60
// frames a second: the digger is steered with the stick or moved into volumes, bones pop out at its feet for
// its pick-up volume to take, and the log is kept.
class GameScene : public ::testing::Test {
  protected:
    static constexpr float DT = 1.0f / 60;

    ScopedDataDir data;
    FakeHaptics haptics;
    Haptics::Override hapticsOverride{haptics};
    LogCapture log;
    World world;
    game::PlayerController* pc = nullptr;
    std::vector<game::FossilCollectible*> picked;  // every bone PickUpBones popped out
    // A save to start from (set before SetUp runs); a new game without one.
    std::optional<game::SaveData> saved;

    void SetUp() override {
        if (saved) std::ofstream(data / "PlayerSave") << saved->ToJson();
        content::RegisterScenes(world);
        ASSERT_TRUE(world.LoadSceneNow(content::GAME_SCENE));
        world.Run(game::SaveManager::LOADING_SECONDS + 0.25f, DT);
        pc = game::PlayerController::instance();
        ASSERT_NE(pc, nullptr);
    }

    // A new game's save, to change before setting `saved`.
    static game::SaveData NewGame() {
        game::SaveData save;
        EXPECT_TRUE(game::SaveData::Parse(NEW_GAME_SAVE, save).ok);
        return save;
    }
    Vec3 At() const { return pc->transform()->position(); }
    int Bag() const { return pc->currentCollectibleCounter; }
    // Puts the digger's body at `at`, at rest.
    void MoveTo(const Vec3& at) {
        pc->myRB->SetPosition(at);
        pc->myRB->SetVelocity(Vec3(0.0f));
    }
    // Steps until `done` holds, at most `seconds`; whether it came to hold.
    template <class F>
    bool RunUntil(F done, float seconds, float dt = DT) {
        for (float t = 0; t < seconds; t += dt) {
            if (done()) return true;
            world.Step(dt);
        }
        return done();
    }
    // Holds the stick at `stick` until `done`, at most `seconds`.
    template <class F>
    bool Steer(Vec2 stick, F done, float seconds, float dt = DT) {
        Input::Of(world).SetStick(stick);
        return RunUntil(done, seconds, dt);
    }
    // The way across from the digger to the nearest block of the pit's active layer still
    // standing, leaving out the one it stands on; from the last block, off it.
    Vec2 TowardsTheNearestStandingBlock(const game::DirtArea* pit) const {
        constexpr float UNDERFOOT = 1.0f;  // a block's middle this near across is under the feet
        Vec2 best(0.0f), under(0.0f);
        float bestD = std::numeric_limits<float>::infinity();
        for (game::Dirt* d : pit->currentActiveDirtLevel->spawnedDirt) {
            if (!d->gameObject()->activeSelf() || d->myCollider->isTrigger()) continue;
            const Vec3 v = d->transform()->position() - At();
            const Vec2 across(v.x, v.z);
            const float dist = std::sqrt(across.x * across.x + across.y * across.y);
            if (dist < UNDERFOOT) {
                under = dist > 0.05f ? -across / dist : Vec2(1.0f, 0.0f);
            } else if (dist < bestD) {
                bestD = dist;
                best = across / dist;
            }
        }
        return bestD < std::numeric_limits<float>::infinity() ? best : under;
    }
    // Steers the digger at the nearest standing block of the pit's active layer, block after
    // block, until the pit has recycled the layer; whether it did within `seconds`. Caught on
    // the blocks' corners for a second without breaking one, it pushes along the rows a moment,
    // as a player would. `eachFrame` is told the time spent on the layer after every step.
    bool DigOutTheLayer(game::DirtArea* pit, float seconds = 60,
                        const std::function<void(float)>& eachFrame = nullptr) {
        constexpr float STALLED = 1.0f, NUDGE = 0.4f;
        const Vec2 rows[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        const game::DirtLevel* digging = pit->currentActiveDirtLevel;
        int broken = digging->dirtBroken, nudges = 0;
        float lastBreak = 0;
        for (float t = 0; t < seconds; t += DT) {
            if (pit->currentActiveDirtLevel != digging) return true;
            if (digging->dirtBroken != broken) {
                broken = digging->dirtBroken;
                lastBreak = t;
            }
            Vec2 stick = TowardsTheNearestStandingBlock(pit);
            if (t - lastBreak > STALLED) {
                stick = rows[nudges % 4];
                if (t - lastBreak > STALLED + NUDGE) {
                    lastBreak = t - STALLED * 0.5f;
                    ++nudges;
                }
            }
            Input::Of(world).SetStick(stick);
            world.Step(DT);
            if (eachFrame) eachFrame(t);
        }
        return false;
    }
    // `n` bones of dig site `site` pop out at the digger's feet and its pick-up volume takes
    // them; the stick is let go.
    void PickUpBones(int n, int site = 0) {
        const int before = Bag();
        for (int i = 0; i < n; ++i) {
            const float x = 0.15f * static_cast<float>(i % 4), z = 0.15f * static_cast<float>((i / 4) % 4);
            const Vec3 at = At() + Vec3(x, 0.3f, z);
            auto* bone =
                game::CollectibleManager::instance()->SpawnFossilCollectible(at, site, nullptr, nullptr);
            ASSERT_NE(bone, nullptr);
            picked.push_back(bone);
            bone->DoJump();
        }
        ASSERT_TRUE(Steer(
            {0, 0}, [&] { return Bag() == before + n; }, 2))
            << Bag();
    }
};

}  // namespace bf::test
