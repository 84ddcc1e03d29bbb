#pragma once
#include <string>

#include "content/Collectibles.h"
#include "content/Hud.h"
#include "content/audio/GameSounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Text.h"
#include "game/collectibles/CollectibleGold.h"
#include "game/collectibles/CollectibleManager.h"
#include "game/collectibles/FossilCollectible.h"
#include "game/collectibles/GemCollectible.h"
#include "game/core/Const.h"
#include "game/helpers/AINavMesh.h"
#include "game/services/AudioManager.h"
#include "game/ui/FloatingNameText.h"
#include "game/ui/InGameCanvas.h"
#include "tests/game/player/PlayerFixture.h"

namespace bf::test {

// The character on its floor with the game's HUD, sounds and collectible pools. Things are
// spawned far from the character (at AWAY) unless a test brings them to it.
struct CollectScene : PlayerScene {
    inline static const Vec3 AWAY{8.0f, 0.05f, 8.0f};

    game::CollectibleManager* pools = nullptr;
    game::AudioManager* audio = nullptr;
    TextureRef dug, undug;

    void SetUp() override {
        PlayerScene::SetUp();
        content::BuildHud(world, *ui);
        audio = world.CreateObject("AudioManager")->AddComponent<game::AudioManager>();
        content::SetUpAudioManager(world, *audio);
        pools = world.CreateObject("CollectibleManager")->AddComponent<game::CollectibleManager>();
        content::SetUpCollectibleManager(world, *pools);
        dug = content::DugBoneTexture();
        undug = content::UndugBoneTexture();
        pc->OnNewSave();
        world.Step(DT);
    }

    // Where the character's pick-up volume is.
    Vec3 AtCharacter() const { return character->transform()->position() + Vec3(0, 0.05f, 0.3f); }

    game::FossilCollectible* Bone(const Vec3& at = AWAY, int site = 0) {
        return pools->SpawnFossilCollectible(at, site, dug, undug);
    }
    // A bone that has popped out and lies free (popped far away, then put where asked).
    game::FossilCollectible* LyingBone(const Vec3& at = AWAY) {
        game::FossilCollectible* b = Bone(AWAY);
        b->DoJump();
        Run(0.7f);
        EXPECT_TRUE(b->canCollect);
        b->transform()->SetPosition(at);
        return b;
    }
    // Steps until `done` holds, at most `seconds`; the seconds it took, or -1.
    template <class F>
    float RunUntil(F done, float seconds) {
        for (int i = 1; i <= static_cast<int>(seconds / DT); ++i) {
            world.Step(DT);
            if (done()) return static_cast<float>(i) * DT;
        }
        return -1;
    }

    std::string GoldText() const { return ui->inGameCanvas->playerGold->text; }
    std::string GemText() const { return ui->inGameCanvas->playerGem->text; }
    int CoinIconsFlying() const {
        int n = 0;
        for (GameObject* c : ui->coinUIPool) n += c->activeSelf() ? 1 : 0;
        return n;
    }
    bool CoinSoundPlaying() const {
        for (const AudioClipPtr& c : audio->sfxPlayer->playingClips())
            if (c == audio->coinClip) return true;
        return false;
    }

    // A helper's pick-up volume: a child tagged "Collector" on the layer "AI" of an object
    // with an AINavMesh, carried by a kinematic body, at `at`.
    GameObject* HelperCollector(const Vec3& at) {
        GameObject* helper = world.CreateObject("Helper");
        helper->transform()->SetPosition(at);
        helper->AddComponent<game::AINavMesh>();
        helper->AddComponent<Rigidbody>()->SetKinematic(true);
        GameObject* reach = world.CreateObject("Collector", helper->transform());
        reach->tag = game::Const::COLLECTOR_TAG;
        reach->SetLayer(Layers::Add(game::Const::AI_TAG));
        auto* sphere = reach->AddComponent<SphereCollider>();
        sphere->SetIsTrigger(true);
        sphere->SetRadius(1.0f);
        return helper;
    }
};

}  // namespace bf::test
