#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Collectibles.h"
#include "content/Scenes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/FakeHaptics.h"
#include "game/checkpoints/SubmissionCheckPoint.h"
#include "game/collectibles/CollectibleManager.h"
#include "game/collectibles/FossilCollectible.h"
#include "game/core/SaveManager.h"
#include "game/dig/DirtArea.h"
#include "game/dig/Level.h"
#include "game/dig/LevelManager.h"
#include "game/helpers/AINavMesh.h"
#include "game/helpers/HelperCanvas.h"
#include "game/helpers/HelperShopCollider.h"
#include "game/helpers/HelperUI.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"
#include "game/ui/UIManager.h"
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

    // ---- the shop
    game::HelperCanvas* Shop() const { return game::UIManager::instance()->helperCanvas; }
    game::HelperUI* Entry(int slot) const { return Shop()->helperList[static_cast<size_t>(slot)]; }
    // The helper hub opens (as from the save) and the character walks onto its shop entrance,
    // then steps off it again; the panel has finished opening.
    void UnlockHub() {
        game::SubmissionCheckPoint* hub = Site()->GetIdleHelperZone();
        if (!hub->unlocked) hub->LoadUnlocked(true, 0);
        world.Run(0.1f, DT);
    }
    void WalkIntoTheShop() {
        UnlockHub();
        game::SubmissionCheckPoint* hub = Site()->GetIdleHelperZone();
        auto* pc = game::PlayerController::instance();
        const Vec3 away = pc->transform()->position();
        pc->myRB->SetPosition(hub->helperShopEntrance->transform()->position());
        world.Run(0.2f, DT);
        pc->myRB->SetPosition(away);
        world.Run(0.6f, DT);
    }
    void SetGold(int32_t gold) {
        auto* player = game::Player::instance();
        player->MinusGold(player->Gold(), false);
        player->AddGold(gold, false, false);
    }

    // Bones of site 0 that have popped out and lie free, far from everyone.
    std::vector<game::FossilCollectible*> LyingBones(int n) {
        auto* pools = game::CollectibleManager::instance();
        std::vector<game::FossilCollectible*> bones;
        for (int i = 0; i < n; ++i) {
            game::FossilCollectible* b = pools->SpawnFossilCollectible(FAR_AWAY, 0, content::DugBoneTexture(),
                                                                       content::UndugBoneTexture());
            b->DoJump();
            bones.push_back(b);
        }
        world.Run(0.7f, DT);
        return bones;
    }
    // Fills the helper's bag by putting lying bones, one a frame, into its pick-up volume.
    void FillBag(game::AINavMesh* helper) {
        const int missing = helper->collectibleCap - helper->currentCollectibleCounter;
        for (game::FossilCollectible* b : LyingBones(missing)) {
            if (helper->BagFull()) break;
            b->transform()->SetPosition(helper->transform()->position() + Vec3(0, 0.9f, 0));
            world.Step(DT);
        }
        world.Step(DT);
    }
    // Whether `first` was logged, and `then` after it (later on its line or on a later line).
    bool Logged(const std::string& first, const std::string& then = {}) const {
        size_t a = std::string::npos;
        for (size_t i = 0; i < log.lines().size(); ++i) {
            const std::string& t = log.lines()[i].text;
            if (a == std::string::npos) {
                const size_t at = t.find(first);
                if (at == std::string::npos) continue;
                a = i;
                if (then.empty() || t.find(then, at + first.size()) != std::string::npos) return true;
            } else if (t.find(then) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    // Log lines after the first one holding `text`.
    std::vector<std::string> LinesAfter(const std::string& text) const {
        std::vector<std::string> out;
        bool seen = false;
        for (const auto& l : log.lines()) {
            if (seen) out.push_back(l.text);
            if (!seen && l.text.find(text) != std::string::npos) seen = true;
        }
        return out;
    }

    inline static const Vec3 FAR_AWAY{20.0f, 0.5f, -25.0f};
};

}  // namespace bf::test
