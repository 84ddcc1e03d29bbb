/*
 * Builds a small playable world for the player tests: managers, a character on a floor, and pets
 * that can be owned and equipped. SetUp creates the managers, fills the level data with pets,
 * builds the character, then makes a new save, initialises the player and steps one frame. Tests
 * act through the pointers it leaves behind and compare the player's fields with what Saved()
 * reads back from the file. Haptics and adverts go to fakes for as long as the scene lives.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/Character.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Platform.h"
#include "engine/services/FakeAdNetwork.h"
#include "engine/services/FakeHaptics.h"
#include "game/core/SaveData.h"
#include "game/core/SaveManager.h"
#include "game/dig/LevelManager.h"
#include "game/helpers/AIManager.h"
#include "game/pets/Pet.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"
#include "game/services/AdsManager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/SettingsCanvas.h"
#include "game/ui/UIManager.h"
#include "support/TestDataDir.h"

namespace bf::test {

inline constexpr float DT = 1.0f / 60;

// The managers the character talks to, the character itself (as the game builds it) standing
// on a floor, and two dig sites with three pets each. The save lives in memory until a
// change writes it to this test's own data folder.
struct PlayerScene : ::testing::Test {
    ScopedDataDir data;
    FakeHaptics haptics;
    // An override refers to the fake declared just above it. Members are destroyed in reverse
    // order, so the world goes first, then the overrides, then the fakes; moving these lines can
    // leave a reference to a dead fake.
    Haptics::Override hapticsOverride{haptics};
    FakeAdNetwork adNetwork;
    AdNetwork::Override adOverride{adNetwork};
    LogCapture log;
    World world;
    game::LevelManager* levels = nullptr;
    game::SaveManager* save = nullptr;
    game::Player* player = nullptr;
    game::PlayerController* pc = nullptr;
    game::AIManager* ai = nullptr;
    game::UIManager* ui = nullptr;
    game::SettingsCanvas* settings = nullptr;
    game::AdsManager* ads = nullptr;
    game::TutorialManager* tutorial = nullptr;
    GameObject* character = nullptr;

    static constexpr int PETS_PER_SITE = 3;

    void SetUp() override {
        levels = world.CreateObject("LevelManager")->AddComponent<game::LevelManager>();
        save = world.CreateObject("SaveManager")->AddComponent<game::SaveManager>();
        player = world.CreateObject("Player")->AddComponent<game::Player>();
        ai = world.CreateObject("AIManager")->AddComponent<game::AIManager>();
        ui = world.CreateObject("UIManager")->AddComponent<game::UIManager>();
        settings = world.CreateObject("SettingsCanvas")->AddComponent<game::SettingsCanvas>();
        ui->settingsCanvas = settings;
        ads = world.CreateObject("AdsManager")->AddComponent<game::AdsManager>();
        tutorial = world.CreateObject("TutorialManager")->AddComponent<game::TutorialManager>();
        levels->levelDatas.resize(2);
        for (int site = 0; site < 2; ++site)
            for (int i = 0; i < PETS_PER_SITE; ++i) {
                auto pet = std::make_shared<game::PetData>();
                pet->petName = "pet " + std::to_string(site) + "." + std::to_string(i);
                // Both sites repeat the same multipliers: 1.1, 1.2 and 1.3 for index 0, 1 and 2.
                // Tests add these up by hand, so changing the formula changes their expected
                // totals.
                pet->multiplier = 1.1f + 0.1f * static_cast<float>(i);
                // The prefab is a function that builds a bare object with a Pet on it, enough to
                // test following and pooling without any art.
                pet->petPrefab = std::make_shared<const Template>([](Transform* parent) {
                    GameObject* go = GameObject::Create("PetFollower", parent);
                    go->AddComponent<game::Pet>();
                    return go;
                });
                levels->levelDatas[static_cast<size_t>(site)].levelPetShopData.petDatas.push_back(pet);
            }
        // A floor for the character to stand on.
        GameObject* floor = world.CreateObject("Floor");
        // For a box one unit high, a centre at -0.5 puts the top at y 0, the height the character
        // is built at.
        floor->transform()->SetPosition(Vec3(0, -0.5f, 0));
        floor->transform()->SetLocalScale(Vec3(60, 1, 60));
        floor->AddComponent<BoxCollider>();
        character = content::BuildCharacter(world, Vec3(0, 0, 0));
        pc = character->GetComponent<game::PlayerController>();
        save->MakeNewSave();
        player->Initialize();
        world.Step(DT);
    }

    // Hands out the same shared object the shop list holds, so a test sees the follower the player
    // stored in it. The indices are not checked: site must be 0 or 1 and index 0 to 2.
    std::shared_ptr<game::PetData> PetAt(int site, int index) const {
        return levels->levelDatas[static_cast<size_t>(site)]
            .levelPetShopData.petDatas[static_cast<size_t>(index)];
    }

    std::string SavePath() const { return game::SaveManager::SavePath(); }
    bool SaveOnDisk() const { return Platform::Exists(SavePath()); }
    // Clears the file so that a later SaveOnDisk() tells whether the calls in between wrote it.
    void ForgetSaveOnDisk() const { Platform::Delete(SavePath()); }
    // The save as the file holds it (read without the loader's repairs).
    game::SaveData Saved() const {
        // The checks are EXPECT because ASSERT cannot be used in a function that returns a value.
        // A missing file therefore fails the test but still returns a SaveData.
        std::string text;
        EXPECT_TRUE(Platform::ReadAllText(SavePath(), text));
        game::SaveData out;
        EXPECT_TRUE(game::SaveData::Parse(text, out).ok);
        return out;
    }
    void Run(float seconds) { world.Run(seconds, DT); }
};

}  // namespace bf::test
