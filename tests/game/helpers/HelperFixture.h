#pragma once
#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/FakeHaptics.h"
#include "game/core/SaveManager.h"
#include "game/dig/DirtArea.h"
#include "game/dig/Level.h"
#include "game/dig/LevelManager.h"
#include "game/helpers/AINavMesh.h"
#include "game/player/Player.h"
#include "support/TestDataDir.h"

namespace bf::test {

// The game scene, a new game loaded, with its first site's pit set to a depth; helpers are
// hired into it the way the shop hires them (the slot marked, the site spawning it).
struct HelperScene : ::testing::Test {
    static constexpr float DT = 1.0f / 60;
    ScopedDataDir data;
    FakeHaptics haptics;
    Haptics::Override hapticsOverride{haptics};
    LogCapture log;
    World world;

    void LoadGame(int depth) {
        content::RegisterScenes(world);
        ASSERT_TRUE(world.LoadSceneNow(content::GAME_SCENE));
        world.Run(game::SaveManager::LOADING_SECONDS + 0.25f, DT);
        ASSERT_NE(Site(), nullptr);
        if (depth > 0) Pit()->SetDirtLevel(depth);
        world.Run(0.1f, DT);
    }
    game::Level* Site(size_t i = 0) const {
        auto* levels = game::LevelManager::instance();
        return levels && levels->activeLevelArea.size() > i ? levels->activeLevelArea[i] : nullptr;
    }
    game::DirtArea* Pit() const { return Site()->dirtArea; }
    game::AINavMesh* Hire(int slot) {
        game::Level* site = Site();
        site->myLevelData.levelAIData.unlockedList[static_cast<size_t>(slot)] = true;
        site->SpawnAI(slot);
        return site->spawnedAI.empty() ? nullptr : site->spawnedAI.back();
    }
    // Steps until `done` holds or `seconds` pass; whether it held.
    template <class F>
    bool RunUntil(float seconds, F done) {
        for (float t = 0; t < seconds; t += DT) {
            if (done()) return true;
            world.Step(DT);
        }
        return done();
    }
    int32_t Gold() const { return game::Player::instance()->Gold(); }
};

}  // namespace bf::test
