#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/FakeAdNetwork.h"
#include "engine/ui/Text.h"
#include "game/collectibles/GemCollectible.h"
#include "game/dig/Dirt.h"
#include "game/dig/DirtArea.h"
#include "game/dig/DirtLevel.h"
#include "game/dig/LevelManager.h"
#include "game/player/Player.h"
#include "support/GameScene.h"

using namespace bf;
using namespace bf::game;

namespace {

// A new game on the first site, the digger dropped onto one block of the active layer after
// another until the pit is `depth` deep.
struct GemLayers : test::GameScene {
    // An ad network that never fills: a long dig reaches the interstitials' levels.
    FakeAdNetwork adNetwork;
    AdNetwork::Override adOverride{adNetwork};
    DirtArea* pit = nullptr;
    // What each finished layer came back as, by the depth its finish brought the pit to.
    std::map<int, DirtLevelType> rebuiltAs;
    int gemAnnouncements = 0;

    void SetUp() override {
        test::GameScene::SetUp();
        pit = LevelManager::instance()->GetCurrentDirtArea();
        ASSERT_NE(pit, nullptr);
    }

    static DirtLevelType Kind(const DirtLevel* layer) {
        const Dirt* block = layer->spawnedDirt[0];
        const MaterialRef shown = block->dirtMeshes[0]->material;
        if (shown == block->gemMat) return DirtLevelType::GEM;
        if (shown == block->goldMat) return DirtLevelType::GOLD;
        return DirtLevelType::FOSSIL;
    }

    int Announced(const char* text) {
        int n = 0;
        for (Text* t : world.FindObjectsOfType<Text>())
            if (t->text == text && t->gameObject()->activeInHierarchy()) ++n;
        return n;
    }

    // Digs on until the pit is `depth` deep, noting each recycled layer's kind.
    void DigTo(int depth) {
        Dirt* target = nullptr;
        int seen = pit->upperCurrentLevel;
        bool announcing = false;
        for (int frame = 0; frame < 60 * 60 * 5 && pit->upperCurrentLevel < depth; ++frame) {
            if (!target || target->dirtLevelRef != pit->currentActiveDirtLevel ||
                target->myCollider->isTrigger()) {
                target = nullptr;
                for (Dirt* d : pit->currentActiveDirtLevel->spawnedDirt)
                    if (d->gameObject()->activeSelf() && !d->myCollider->isTrigger()) {
                        target = d;
                        break;
                    }
                if (target) MoveTo(target->transform()->position() + Vec3(0.0f, 0.3f, 0.0f));
            }
            DirtLevel* before = pit->currentActiveDirtLevel;
            world.Step(DT);
            if (pit->upperCurrentLevel != seen) {
                seen = pit->upperCurrentLevel;
                rebuiltAs[seen] = Kind(before);
            }
            const bool now = Announced("GEM LAYER BELOW!") > 0;
            if (now && !announcing) ++gemAnnouncements;
            announcing = now;
        }
        ASSERT_EQ(pit->upperCurrentLevel, depth);
    }

    int SavedGems() const {
        std::ifstream in(data / "PlayerSave");
        std::stringstream text;
        text << in.rdbuf();
        auto doc = nlohmann::json::parse(text.str(), nullptr, false);
        if (doc.is_discarded()) return -1;
        return doc["playerData"]["gem"].get<int>();
    }
};

}  // namespace

// The pit's tuning in the game scene: gem layers from depth 5, a quarter of the layers the gold
// roll passes over (the gold roll every second qualifying layer, a quarter of the time).
TEST_F(GemLayers, FromDepthFiveALayerTheGoldRollPassedComesBackFullOfGemsThatTheDiggerPicksUpAndKeeps) {
    EXPECT_EQ(LevelManager::instance()->gemLayerStartDepth, 5);
    // Every roll hits and every block holds one of its kind: the gold roll takes every second
    // layer, the gem roll the others once the pit is 5 deep.
    LevelManager::instance()->rollValue = [] { return 0.2f; };
    ASSERT_EQ(Player::instance()->Gem(), 0);

    DigTo(7);
    const std::map<int, DirtLevelType> expected = {
        {1, DirtLevelType::FOSSIL}, {2, DirtLevelType::GOLD}, {3, DirtLevelType::FOSSIL},
        {4, DirtLevelType::GOLD},   {5, DirtLevelType::GEM},  {6, DirtLevelType::GOLD},
        {7, DirtLevelType::GEM},
    };
    EXPECT_EQ(rebuiltAs, expected);
    EXPECT_EQ(gemAnnouncements, 2) << "one \"GEM LAYER BELOW!\" per gem layer built";
    EXPECT_EQ(Player::instance()->Gem(), 0) << "no gem layer dug yet";

    // The gem layer rolled at depth 5 is the active one at depth 7: 64 blocks of one gem each.
    const DirtLevel* gems = pit->currentActiveDirtLevel;
    ASSERT_EQ(Kind(gems), DirtLevelType::GEM);
    size_t buried = 0;
    for (const Dirt* block : gems->spawnedDirt) buried += block->collectiblesGemContained.size();
    EXPECT_EQ(buried, 64u);

    // Digging it out and the next layer under it: the gems pop out at the digger's feet and its
    // pick-up volume takes them; each one is saved at once.
    DigTo(9);
    RunUntil([] { return false; }, 1.0f);
    const int got = Player::instance()->Gem();
    EXPECT_GE(got, 10) << "enough for the first pet roll on the first site";
    EXPECT_LE(got, 64 + 64);
    EXPECT_EQ(SavedGems(), got);
}

// No gem layer where the gates say none: above depth 5, with the gem roll missing, or while the
// character is off the dirt when the layer is finished.
TEST_F(GemLayers, NoGemLayerAboveDepthFiveNorWhenTheGemRollMisses) {
    float value = 0.2f;
    LevelManager::instance()->rollValue = [&] { return value; };
    DigTo(4);
    for (const auto& [depth, kind] : rebuiltAs) EXPECT_NE(kind, DirtLevelType::GEM) << "depth " << depth;
    // 0.3 misses both the gold and the gem chance (0.25): fossils only.
    value = 0.3f;
    DigTo(8);
    for (const auto& [depth, kind] : rebuiltAs) {
        if (depth > 4) {
            EXPECT_EQ(kind, DirtLevelType::FOSSIL) << "depth " << depth;
        }
    }
    EXPECT_EQ(gemAnnouncements, 0);
    EXPECT_EQ(Player::instance()->Gem(), 0);
}
