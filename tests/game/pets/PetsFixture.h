#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/Character.h"
#include "content/Pets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Platform.h"
#include "engine/services/FakeHaptics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/SaveData.h"
#include "game/core/SaveManager.h"
#include "game/dig/LevelManager.h"
#include "game/helpers/AIManager.h"
#include "game/pets/Pet.h"
#include "game/pets/PetInventoryCanvas.h"
#include "game/pets/PetShopCanvas.h"
#include "game/pets/PetShopUI.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"
#include "game/ui/UIManager.h"
#include "support/TestDataDir.h"

namespace bf::test {

inline constexpr float PET_DT = 1.0f / 60;

inline bool Shown(const Component* c) {
    return c && c->gameObject()->activeInHierarchy();
}

// One run of the game's pet side: the level manager with the four sites' pets as the game has
// them, the save, the player, the character on a floor, the helper manager that makes the
// followers, and the pet shop and inventory panels as the game lays them out. Built anew it is
// a restart: the loading sequence reads what the last run saved.
struct PetGame {
    World world;
    game::LevelManager* levels = nullptr;
    game::SaveManager* save = nullptr;
    game::Player* player = nullptr;
    game::AIManager* ai = nullptr;
    game::UIManager* ui = nullptr;
    game::PetShopCanvas* shop = nullptr;
    game::PetInventoryCanvas* inventory = nullptr;
    game::PlayerController* pc = nullptr;

    static constexpr int SITES = 4;

    explicit PetGame(bool loadSave) {
        levels = world.CreateObject("LevelManager")->AddComponent<game::LevelManager>();
        levels->levelDatas.resize(SITES);
        for (int i = 0; i < SITES; ++i)
            levels->levelDatas[static_cast<size_t>(i)].levelPetShopData = content::SitePetShop(i);
        save = world.CreateObject("SaveManager")->AddComponent<game::SaveManager>();
        player = world.CreateObject("Player")->AddComponent<game::Player>();
        ai = world.CreateObject("AIManager")->AddComponent<game::AIManager>();
        ui = world.CreateObject("UIManager")->AddComponent<game::UIManager>();
        content::BuildPetPanels(world, *ui);
        shop = ui->petShopCanvas;
        inventory = ui->inventoryCanvas;
        GameObject* floor = world.CreateObject("Floor");
        floor->transform()->SetPosition(Vec3(0, -0.5f, 0));
        floor->transform()->SetLocalScale(Vec3(60, 1, 60));
        floor->AddComponent<BoxCollider>();
        pc = content::BuildCharacter(world, Vec3(0, 0, 0))->GetComponent<game::PlayerController>();
        player->Initialize();
        ui->Initialize();
        if (loadSave)
            save->LoadingSequence();
        else
            NewGame();
        world.Step(PET_DT);
    }

    // A new game's save: the first site's entries, as the level manager makes them.
    void NewGame() {
        save->MakeNewSave();
        save->SaveNewUnlockedLevel();
    }

    void Run(float seconds) { world.Run(seconds, PET_DT); }
    // Lets the panels' open and close animations finish.
    void Settle() { Run(0.7f); }

    std::shared_ptr<game::PetData> PetAt(int site, int index) const {
        return levels->levelDatas[static_cast<size_t>(site)]
            .levelPetShopData.petDatas[static_cast<size_t>(index)];
    }
    // Opens the shop while the character stands on `site`.
    void OpenShop(int site) {
        levels->currentLevel = site;
        shop->ShowPetShopCavnas();
        Settle();
    }
    // Taps roll: on the shop panel the first time, then roll again on the outcome panel.
    void Roll() {
        if (Shown(shop->outcomePanel))
            shop->rollOutcomeButton->Click();
        else
            shop->rollButton->Click();
    }
    void OpenInventory() {
        inventory->showPetInventoryButton->Click();
        Settle();
    }
    game::PetShopUI* Slot(int k) const { return inventory->equippedPetUIList[static_cast<size_t>(k)]; }
    game::PetShopUI* Owned(int k) const { return inventory->petUIList[static_cast<size_t>(k)]; }
    // Taps the owned card that shows `pet`.
    void TapOwned(const std::shared_ptr<game::PetData>& pet) {
        for (game::PetShopUI* card : inventory->petUIList)
            if (card->myData == pet) {
                card->equipButton->Click();
                return;
            }
        ADD_FAILURE() << "no owned card shows " << pet->petName;
    }
    // Gives the player pets of a site the way a roll does: owned and saved.
    void Own(int site, int index) {
        player->UnlockNewPet(PetAt(site, index));
        const int before = levels->currentLevel;
        levels->currentLevel = site;
        save->SaveNewPetUnlocked(index);
        levels->currentLevel = before;
    }
};

inline game::SaveData SavedFile() {
    std::string text;
    EXPECT_TRUE(Platform::ReadAllText(game::SaveManager::SavePath(), text));
    game::SaveData out;
    EXPECT_TRUE(game::SaveData::Parse(text, out).ok);
    return out;
}

struct PetsTest : ::testing::Test {
    ScopedDataDir data;
    FakeHaptics haptics;
    Haptics::Override hapticsOverride{haptics};
    LogCapture log;
    std::unique_ptr<PetGame> game = std::make_unique<PetGame>(false);

    void Restart() {
        game.reset();
        game = std::make_unique<PetGame>(true);
    }
};

}  // namespace bf::test
