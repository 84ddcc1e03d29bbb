/*
 * Tests the save manager inside the real game scene, over a data folder that belongs to the test.
 * StartGame builds a world, which loads or creates the save and hands it to the other managers;
 * the tests then call save operations and compare the save in memory, the file on disk and the
 * log. Starting the game again over the same folder shows what survives a restart. The later parts
 * put damaged files, things that are not files, refused writes and background writes in the way.
 */
#include "game/core/SaveManager.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "content/Scenes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/platform/Platform.h"
#include "engine/services/FakeHaptics.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/dig/DirtArea.h"
#include "game/dig/Level.h"
#include "game/dig/LevelManager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/SaveNotice.h"
#include "game/ui/UIManager.h"
#include "support/ReadOnlyFolder.h"
#include "support/TestDataDir.h"

using namespace bf;
using namespace bf::game;
namespace fs = std::filesystem;

namespace {

// One frame at 60 frames a second. The frame counts expected below, such as 75 for the loading
// wait, follow from this step.
constexpr float DT = 1.0f / 60;

// The expected first file, byte for byte. Unlike a bare SaveData it has one unlocked site, so each
// per-site list holds one new entry. Adding, renaming or moving a member of the save changes this
// text.
const std::string NEW_GAME_FILE =
    R"({"playerData":{"gold":0,"gem":0,"playerLevel":1,"currentExp":0,"petSlotUnlockedCount":1,"shownCodex":false,)"
    R"("petsUnlocked":[{"petIndexUnlocked":[]}],"petEquipped":[{"levelIndex":-1,"petDataIndex":-1}]},)"
    R"("levelData":{"levelUnlockedCount":1,"dirtAreaSaveDataList":[{"upperDirtLevel":0}],"monumentsUnlocked":[false],)"
    R"("helperHubsUnlocked":[false],"petHubsUnlocked":[false],"aiShopSaveData":[{"aiShopSaveData":[)"
    R"({"unlocked":false,"upgradeCount":0,"monumentRoute":false},{"unlocked":false,"upgradeCount":0,"monumentRoute":false},)"
    R"({"unlocked":false,"upgradeCount":0,"monumentRoute":false},{"unlocked":false,"upgradeCount":0,"monumentRoute":false}]}],)"
    R"("loggedDinoEventList":[false],"checkPointUnlockAmtDataList":[{"helperCheckPointAmt":0,"monumentCheckPointAmt":0,)"
    R"("petHubCheckPointAmt":0,"bridgeCheckPointAmt":0}],"checkPointSubmittedAmtDataList":[{"earnMoneyCheckPoint":0,)"
    R"("monumentCheckPoint":0}]},"tutorialSaveData":{"tutorialCompleted":false,"earnMoneyTute":false,)"
    R"("unlockShopTute":false,"unlockScienceLab":false,"donateScienceLab":false,"unlockNewLevel":false},)"
    R"("settingsSaveData":{"soundMute":false,"vibrationMute":false}})";

// What the manager records for a saved game. The first two steps come in the first frame; the
// others wait until the last dig site is rebuilt. There is no Save at the end, since loading alone
// must leave the file as it is.
const std::vector<std::string> LOADED_STEPS{
    "UIManager.ToggleLoadingScren(true)",
    "LevelManager.OnLoad",
    "Player.OnLoad",
    "PlayerController.OnLoad",
    "TutorialManager.OnLoad",
    "AudioManager.OnLoad",
    "UIManager.OnLoad",
};
// The steps with no usable save file, whether it is missing or was moved aside. They all happen in
// the first frame, and the list ends with a Save, so the new game is on disk at once.
const std::vector<std::string> NEW_GAME_STEPS{
    "UIManager.ToggleLoadingScren(true)",
    "MakeNewSave",
    "LevelManager.OnNewSave",
    "PlayerController.OnNewSave",
    "TutorialManager.DoStep1",
    "AudioManager.OnNewSave",
    "Save",
};
// Recorded after either list, once the loading wait is over.
const std::vector<std::string> END_STEPS{"UIManager.ToggleLoadingScren(false)", "GameManager.OnLoadComplete"};

std::string ReadFile(const std::string& path) {
    // The result of the read is dropped, so a failed read is not reported here; it shows only when
    // the caller compares the text.
    std::string text;
    Platform::ReadAllText(path, text);
    return text;
}

void WriteFile(const std::string& path, const std::string& text) {
    // A failed ASSERT leaves this helper but not the test that called it, which goes on with the
    // failure recorded.
    ASSERT_TRUE(Platform::WriteAllText(path, text));
}

// Files in the data folder whose names start with `prefix`.
std::vector<std::string> FilesStartingWith(const std::string& dir, const std::string& prefix) {
    // The iterator gives no promised order, so callers check the number of files first and sort
    // where order matters. The full paths are returned, which lets them be read or searched for in
    // the log directly.
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path().string());
    return out;
}

// A save `sites` dig sites into the game with some progress on each.
SaveData SaveWithSites(int sites) {
    // Valid as built: each per-site list has as many entries as there are sites, so it loads
    // without repair. The game has four sites, so a larger number is cut on loading, which one of
    // the bad-save cases uses. Site i owns pet i and has dirt level 5 + i, which lets the tests
    // tell the sites apart.
    SaveData s;
    s.levelData.levelUnlockedCount = sites;
    for (int i = 0; i < sites; ++i) {
        s.playerData.petsUnlocked.push_back({{i}});
        s.levelData.dirtAreaSaveDataList.push_back({5 + i});
        s.levelData.monumentsUnlocked.push_back(false);
        s.levelData.helperHubsUnlocked.push_back(i == 0);
        s.levelData.petHubsUnlocked.push_back(false);
        s.levelData.aiShopSaveData.emplace_back();
        s.levelData.loggedDinoEventList.push_back(false);
        s.levelData.checkPointUnlockAmtDataList.push_back({10, 0, 0, 0});
        s.levelData.checkPointSubmittedAmtDataList.push_back({3, 0});
    }
    s.playerData.gold = 1000;
    s.playerData.gem = 12;
    s.playerData.playerLevel = 3;
    s.tutorialSaveData.tutorialCompleted = true;
    return s;
}

// The game scene with its managers, over a data folder of its own.
struct SaveScene : ::testing::Test {
    test::ScopedDataDir data;
    FakeHaptics haptics;
    Haptics::Override hapticsOverride{haptics};
    LogCapture log;
    // Declared last so that it is destroyed first: the scene goes while the data folder, the
    // haptics override and the log it may use are still there.
    std::unique_ptr<World> world;

    std::string path() const { return data / "PlayerSave"; }

    // Builds the game scene in a new world and runs its first frame (start-up and loading), then,
    // unless told not to, a frame for each further dig site of the save, which are rebuilt one a
    // frame: the save is then handed over whole.
    void StartGame(bool wholeHandover = true) {
        // The old world must be gone before the new one is made. Assigning the new world alone
        // would build it while the old one still lives, and the managers are reached through a
        // single static instance.
        world.reset();
        world = std::make_unique<World>();
        content::RegisterScenes(*world);
        ASSERT_TRUE(world->LoadSceneNow(content::GAME_SCENE));
        world->Step(DT);
        // The frame above already rebuilt site 0, so counting starts at 1: a save of four sites
        // takes three more frames, and a new game none.
        for (int site = 1; wholeHandover && site < sm().currentSaveFile->levelData.levelUnlockedCount; ++site)
            world->Step(DT);
    }
    SaveManager& sm() { return *SaveManager::instance(); }
    void ClearDataDir() {
        for (const auto& e : fs::directory_iterator(data.path())) fs::remove_all(e.path());
    }
};

}  // namespace

// ---------------------------------------------------------------- loading sequence

TEST_F(SaveScene, FirstStartWritesTheNewGameFileByteForByte) {
    StartGame();
    // The file on disk and the save in memory are compared with the same text, so neither can
    // differ from the other unnoticed.
    EXPECT_EQ(ReadFile(path()), NEW_GAME_FILE);
    EXPECT_FALSE(fs::exists(path() + ".tmp"));
    EXPECT_EQ(sm().currentSaveFile->ToJson(), NEW_GAME_FILE);
    EXPECT_EQ(sm().loadingSteps(), NEW_GAME_STEPS);
    EXPECT_FALSE(TutorialManager::instance()->tutorialCompleted);
}

TEST_F(SaveScene, LoadingHandsTheRecordsOverInOrderThenWaitsOnePointTwoFiveSeconds) {
    struct Case {
        const char* name;
        bool fileExists;
        const std::vector<std::string>& steps;
    };
    for (const Case& c :
         {Case{"first start", false, NEW_GAME_STEPS}, Case{"saved game", true, LOADED_STEPS}}) {
        // The first start leaves a new game file behind. Each case starts by removing it, so that
        // only the second case finds a save.
        fs::remove(path());
        const SaveData saved = SaveWithSites(2);
        if (c.fileExists) WriteFile(path(), saved.ToJson());
        // Stops after the first frame, so that the frame number taken next is that of the loading
        // screen's first frame, even with two sites to rebuild.
        StartGame(/*wholeHandover=*/false);
        const uint64_t firstFrame = world->frameCount();
        if (c.fileExists) {
            // The second site is rebuilt on the next frame, and the other records follow it.
            EXPECT_EQ(sm().loadingSteps(), std::vector<std::string>(c.steps.begin(), c.steps.begin() + 2));
            world->Step(DT);
        }
        EXPECT_EQ(sm().loadingSteps(), c.steps) << c.name;
        if (c.fileExists) {
            EXPECT_EQ(*sm().currentSaveFile, saved) << c.name;
            EXPECT_EQ(ReadFile(path()), saved.ToJson()) << "loading alone does not write";
        }
        // The wait counts from the loading screen's first frame.
        while (world->frameCount() < firstFrame + 74) world->Step(DT);
        // 74 frames are about 1.233 s, just short of the wait, so the end steps must not be there
        // yet. One more frame makes 75 and 1.25 s.
        EXPECT_EQ(sm().loadingSteps().size(), c.steps.size()) << c.name << ": still loading";
        world->Step(DT);
        std::vector<std::string> all = c.steps;
        all.insert(all.end(), END_STEPS.begin(), END_STEPS.end());
        EXPECT_EQ(sm().loadingSteps(), all) << c.name;
        EXPECT_EQ(world->frameCount(), firstFrame + 75) << "1.25 s at 60 frames a second";
        // Two more seconds are longer than the whole wait, so a second run of the loading sequence
        // would show as extra steps.
        world->Run(2.0f, DT);
        EXPECT_EQ(sm().loadingSteps().size(), all.size()) << c.name << ": loading runs once";
    }
}

TEST_F(SaveScene, AFourSiteSaveRebuildsOneSiteAFrameBehindTheLoadingScreenAndLosesNothing) {
    const SaveData saved = SaveWithSites(4);
    WriteFile(path(), saved.ToJson());
    StartGame(/*wholeHandover=*/false);
    LevelManager& sites = *LevelManager::instance();
    GameObject* loadingScreen = UIManager::instance()->loadingPanel->gameObject();
    // Each turn looks at one frame: after frame n exactly n sites stand. The step count stays at 2
    // until the fourth, when the remaining records are handed over.
    for (size_t standing = 1; standing <= 4; ++standing) {
        EXPECT_EQ(sites.activeLevelArea.size(), standing) << "frame " << standing;
        EXPECT_TRUE(loadingScreen->activeSelf()) << "frame " << standing;
        EXPECT_EQ(sm().loadingSteps().size(), standing < 4 ? 2u : LOADED_STEPS.size())
            << "frame " << standing;
        if (standing < 4) world->Step(DT);
    }
    EXPECT_EQ(sm().loadingSteps(), LOADED_STEPS);
    // SaveWithSites gave the sites dirt levels 5, 6, 7 and 8, so a site rebuilt from another's
    // entry fails here.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(sites.activeLevelArea[i]->dirtArea->upperCurrentLevel, 5 + static_cast<int>(i))
            << "site " << i;
    EXPECT_EQ(*sm().currentSaveFile, saved);
    EXPECT_EQ(ReadFile(path()), saved.ToJson()) << "nothing written while the sites were rebuilt";
    // Three frames have passed since the loading screen's first. The wait less four frames is 71
    // more, which makes 74, and the single step after it is the 75th. If the wait began only after
    // the last site was rebuilt, loading would end later than this.
    world->Run(SaveManager::LOADING_SECONDS - 4 * DT, DT);
    EXPECT_FALSE(GameManager::instance()->loadComplete()) << "the wait counts from the first frame";
    world->Step(DT);
    EXPECT_TRUE(GameManager::instance()->loadComplete());
}

TEST_F(SaveScene, EverySitesWalkableGroundIsBuiltBehindTheLoadingScreen) {
    struct Case {
        const char* name;
        int sites;  // 0: no save, a new game
    } cases[] = {{"new game", 0}, {"four sites", 4}};
    for (const Case& c : cases) {
        // The second case needs the folder empty, or it would start with the new game file of the
        // first.
        ClearDataDir();
        if (c.sites > 0) WriteFile(path(), SaveWithSites(c.sites).ToJson());
        StartGame();
        // The sites whose ground is not built yet, as the frame's picture shows them.
        auto unbuilt = [] {
            std::vector<int> missing;
            for (Level* site : LevelManager::instance()->activeLevelArea)
                for (NavMeshSurface* ground : site->myNav)
                    if (!ground->hasData()) missing.push_back(site->levelIndex());
            return missing;
        };
        std::vector<int> unbuiltBehindTheLoadingScreen;
        // The list is taken before each step, so after the loop it describes the last frame that
        // was still loading. The limit of 200 frames is well above the 75 expected and stops the
        // loop if loading does not end.
        for (int frame = 0; frame < 200 && !GameManager::instance()->loadComplete(); ++frame) {
            unbuiltBehindTheLoadingScreen = unbuilt();
            world->Step(DT);
        }
        ASSERT_TRUE(GameManager::instance()->loadComplete()) << c.name;
        LevelManager& sites = *LevelManager::instance();
        // A new game has one site although the case says 0, hence the lower bound of 1.
        ASSERT_EQ(sites.activeLevelArea.size(), static_cast<size_t>(std::max(1, c.sites))) << c.name;
        // A site without any ground would have nothing unbuilt and pass the next check without
        // proving anything.
        for (Level* site : sites.activeLevelArea) ASSERT_FALSE(site->myNav.empty()) << c.name;
        EXPECT_EQ(unbuiltBehindTheLoadingScreen, std::vector<int>{})
            << c.name << ": in the loading's last frame";
        for (Level* site : sites.activeLevelArea)
            for (NavMeshSurface* ground : site->myNav)
                EXPECT_TRUE(ground->hasData())
                    << c.name << ", site " << site->levelIndex() << " once playing";
    }
}

TEST_F(SaveScene, HelperRecordsOfSixAndTwoSlotsLoadAsFourWithoutRepair) {
    SaveData saved = SaveWithSites(2);
    std::string text = saved.ToJson();
    const std::string slot = R"({"unlocked":false,"upgradeCount":0,"monumentRoute":false})";
    const std::string four = slot + "," + slot + "," + slot + "," + slot;
    // One record that stands out, then four plain ones and one more: six in all. The record for
    // the second site is built the same way with two.
    const std::string six = R"({"unlocked":true,"upgradeCount":7,"monumentRoute":true},)" + four + "," + slot;
    const std::string two = R"({"unlocked":true,"upgradeCount":2,"monumentRoute":false},)" + slot;
    const std::string both =
        R"("aiShopSaveData":[{"aiShopSaveData":[)" + four + "]},{\"aiShopSaveData\":[" + four + "]}]";
    // The text to replace must really be there. If the layout of the file changes, the test stops
    // here instead of passing a position that does not exist to replace.
    ASSERT_NE(text.find(both), std::string::npos);
    text.replace(text.find(both), both.size(),
                 R"("aiShopSaveData":[{"aiShopSaveData":[)" + six + "]},{\"aiShopSaveData\":[" + two + "]}]");
    WriteFile(path(), text);
    StartGame();
    const auto& shops = sm().currentSaveFile->levelData.aiShopSaveData;
    ASSERT_EQ(shops.size(), 2u);
    EXPECT_EQ(
        shops[0].aiShopSaveData,
        (std::vector<AISaveData>{{true, 7, true}, {false, 0, false}, {false, 0, false}, {false, 0, false}}));
    EXPECT_EQ(shops[1].aiShopSaveData, (std::vector<AISaveData>{{true, 2, false}, {}, {}, {}}));
    EXPECT_FALSE(log.Contains("repaired")) << "the copy rule, not damage";
    // The prefix with the dot matches the temporary file and every kind of kept copy, but not the
    // save itself, so this says that no second file was left.
    EXPECT_TRUE(FilesStartingWith(data.path(), "PlayerSave.").empty());
}

// ---------------------------------------------------------------- save operations

namespace {

// One row of the table below: a call, and what it must do to the save, the file and the log. With
// no expected change, the save must come out exactly as it went in.
struct Operation {
    const char* name;
    std::function<void(SaveManager&)> call;
    std::function<void(SaveData&)> expect;  // the change to the save; none for a guard
    // Whether the file must be written when the save has two sites. On a smaller save a row marked
    // true may still return early.
    bool writes;
    const char* logLine = nullptr;  // an error line the operation must log
    // Changes the starting save before the call, for rows that need a state SaveWithSites does not
    // give.
    std::function<void(SaveData&)> before = nullptr;
};

AIData HelperData() {
    AIData data;
    // The values differ by slot, so the SaveAIData row can tell which was used: slot 2 gives 5
    // upgrades and unlocked, and the route flag comes from the call's last argument.
    data.upgradeCount = {0, 1, 5, 2};
    data.unlockedList = {true, true, true, false};
    return data;
}

// Every save operation, run on a save of two dig sites with the player on site 1.
std::vector<Operation> SaveOperations() {
    // Valid site indexes are 0 and 1 here, so 2 is the first one out of range. Rows that pass no
    // site work on the current level, which the tests set to 1. Site 1 owns pet 1, so unlocking
    // pet 1 again must return early and write nothing.
    return {
        {"SavePlayerGold", [](SaveManager& m) { m.SavePlayerGold(250); },
         [](SaveData& s) { s.playerData.gold = 250; }, true},
        {"SavePlayerGem", [](SaveManager& m) { m.SavePlayerGem(9); },
         [](SaveData& s) { s.playerData.gem = 9; }, true},
        {"SavePlayerExp", [](SaveManager& m) { m.SavePlayerExp(33); },
         [](SaveData& s) { s.playerData.currentExp = 33; }, true},
        {"SavePlayerLevel", [](SaveManager& m) { m.SavePlayerLevel(4); },
         [](SaveData& s) { s.playerData.playerLevel = 4; }, true},
        {"SaveCodexShownState", [](SaveManager& m) { m.SaveCodexShownState(); },
         [](SaveData& s) { s.playerData.shownCodex = true; }, true},
        {"SavePlayerPetSlotUnlockCount(2)", [](SaveManager& m) { m.SavePlayerPetSlotUnlockCount(2); },
         [](SaveData& s) {
             // The unlocked count and the slot list grow together, since a list shorter than the
             // count is something Repair would change on the next load. The new slot starts empty.
             s.playerData.petSlotUnlockedCount = 2;
             s.playerData.petEquipped.emplace_back();
         },
         true},
        {"SavePlayerPetSlotUnlockCount(4)", [](SaveManager& m) { m.SavePlayerPetSlotUnlockCount(4); },
         nullptr, false},
        {"SavePlayerPetEquip", [](SaveManager& m) { m.SavePlayerPetEquip(0, 1, 3); },
         [](SaveData& s) {
             s.playerData.petEquipped[0] = {1, 3};
         },
         true},
        {"SavePlayerPetEquip empties", [](SaveManager& m) { m.SavePlayerPetEquip(0, -1, 3); },
         [](SaveData& s) {
             // A site of -1 empties the slot, and the pet index of 3 that came with it is dropped
             // as well, so no half-filled slot is stored.
             s.playerData.petEquipped[0] = {-1, -1};
         },
         true, nullptr,
         [](SaveData& s) {
             // Puts a pet in the slot first. A slot that was already empty would look the same
             // whether or not the call did anything.
             s.playerData.petEquipped[0] = {1, 0};
         }},
        {"SavePlayerPetEquip no such slot", [](SaveManager& m) { m.SavePlayerPetEquip(1, 0, 0); }, nullptr,
         false, "no pet slot 1"},
        {"SaveNewUnlockedLevel", [](SaveManager& m) { m.SaveNewUnlockedLevel(); },
         [](SaveData& s) {
             // A new site adds one entry to every per-site list, including the owned pets, which
             // sit in the player's part of the save. Missing one would leave a list shorter than
             // the site count, to be repaired on the next load.
             LevelSaveData& l = s.levelData;
             l.levelUnlockedCount = 3;
             l.dirtAreaSaveDataList.push_back({0});
             l.monumentsUnlocked.push_back(false);
             l.helperHubsUnlocked.push_back(false);
             l.petHubsUnlocked.push_back(false);
             l.aiShopSaveData.emplace_back();
             l.loggedDinoEventList.push_back(false);
             l.checkPointUnlockAmtDataList.push_back({});
             l.checkPointSubmittedAmtDataList.push_back({});
             s.playerData.petsUnlocked.push_back({});
         },
         true},
        {"SaveAIData", [](SaveManager& m) { m.SaveAIData(HelperData(), 2, true); },
         [](SaveData& s) {
             // The site index 1 is the current level and the slot index 2 is the call's second
             // argument.
             s.levelData.aiShopSaveData[1].aiShopSaveData[2] = {true, 5, true};
         },
         true},
        {"SaveAIData no such slot", [](SaveManager& m) { m.SaveAIData(HelperData(), 4, false); }, nullptr,
         false, "no helper slot 4 on site 1"},
        {"SaveLoggedDinoData", [](SaveManager& m) { m.SaveLoggedDinoData(); },
         [](SaveData& s) { s.levelData.loggedDinoEventList[1] = true; }, true},
        {"SaveNewUnlockedHelperHub", [](SaveManager& m) { m.SaveNewUnlockedHelperHub(1); },
         [](SaveData& s) { s.levelData.helperHubsUnlocked[1] = true; }, true},
        {"SaveNewUnlockedHelperHub out of bound", [](SaveManager& m) { m.SaveNewUnlockedHelperHub(2); },
         nullptr, false, "SAVING HELPER OUT OF BOUND"},
        {"SaveNewUnlockedMonument", [](SaveManager& m) { m.SaveNewUnlockedMonument(0); },
         [](SaveData& s) { s.levelData.monumentsUnlocked[0] = true; }, true},
        {"SaveNewUnlockedMonument out of bound", [](SaveManager& m) { m.SaveNewUnlockedMonument(2); },
         nullptr, false, "SAVING MONUMENT OUT OF BOUND"},
        {"SaveNewUnlockedMonument below zero", [](SaveManager& m) { m.SaveNewUnlockedMonument(-1); }, nullptr,
         false, "SAVING MONUMENT OUT OF BOUND"},
        {"SaveNewUnlockedPetHub", [](SaveManager& m) { m.SaveNewUnlockedPetHub(1); },
         [](SaveData& s) { s.levelData.petHubsUnlocked[1] = true; }, true},
        {"SaveNewUnlockedPetHub out of bound", [](SaveManager& m) { m.SaveNewUnlockedPetHub(5); }, nullptr,
         false, "SAVING PET OUT OF BOUND"},
        {"SaveCheckPointUnlockFee",
         [](SaveManager& m) { m.SaveCheckPointUnlockFee(1, 70, true, false, true, false); },
         [](SaveData& s) {
             // The four flags choose which members take the amount, in the order helper, monument,
             // pet hub, bridge. True, false, true, false puts 70 in the first and third and leaves
             // the others alone.
             s.levelData.checkPointUnlockAmtDataList[1].helperCheckPointAmt = 70;
             s.levelData.checkPointUnlockAmtDataList[1].petHubCheckPointAmt = 70;
         },
         true},
        {"SaveCheckPointUnlockFee bridge only",
         [](SaveManager& m) { m.SaveCheckPointUnlockFee(0, 9, false, false, false, true); },
         [](SaveData& s) { s.levelData.checkPointUnlockAmtDataList[0].bridgeCheckPointAmt = 9; }, true},
        {"SaveCheckPointUnlockFee no such site",
         [](SaveManager& m) { m.SaveCheckPointUnlockFee(2, 70, true); }, nullptr, false},
        {"SaveCollectibleAmt", [](SaveManager& m) { m.SaveCollectibleAmt(0, 12, true, true); },
         [](SaveData& s) {
             // The two flags stand for the two amounts in the same order, and both are set, so
             // both become 12. The next row sets the second flag alone.
             s.levelData.checkPointSubmittedAmtDataList[0] = {12, 12};
         },
         true},
        {"SaveCollectibleAmt science lab", [](SaveManager& m) { m.SaveCollectibleAmt(1, 4, false, true); },
         [](SaveData& s) { s.levelData.checkPointSubmittedAmtDataList[1].monumentCheckPoint = 4; }, true},
        {"SaveCollectibleAmt no such site", [](SaveManager& m) { m.SaveCollectibleAmt(-1, 4, true, true); },
         nullptr, false},
        {"SaveNewPetUnlocked", [](SaveManager& m) { m.SaveNewPetUnlocked(4); },
         [](SaveData& s) { s.playerData.petsUnlocked[1].petIndexUnlocked.push_back(4); }, true},
        {"SaveNewPetUnlocked already owned", [](SaveManager& m) { m.SaveNewPetUnlocked(1); }, nullptr, false},
        {"SaveNewPetUnlocked site without pets", [](SaveManager& m) { m.SaveNewPetUnlocked(0); }, nullptr,
         false, nullptr, [](SaveData& s) { s.playerData.petsUnlocked.resize(1); }},
        {"SaveDirtAreaLevel", [](SaveManager& m) { m.SaveDirtAreaLevel(1, 8); },
         [](SaveData& s) { s.levelData.dirtAreaSaveDataList[1].upperDirtLevel = 8; }, true},
        {"SaveDirtAreaLevel no such site", [](SaveManager& m) { m.SaveDirtAreaLevel(2, 8); }, nullptr, false},
        {"SaveTutorialProgress",
         [](SaveManager& m) { m.SaveTutorialProgress(false, true, false, true, false, true); },
         [](SaveData& s) { s.tutorialSaveData = {false, true, false, true, false, true}; }, true},
        {"SaveSettings", [](SaveManager& m) { m.SaveSettings(true, false); },
         [](SaveData& s) {
             // The call is told what is on and the record stores what is muted, so the values turn
             // round: sound on and vibration off are stored as false and true.
             s.settingsSaveData = {false, true};
         },
         true},
    };
}

}  // namespace

TEST_F(SaveScene, EverySaveOperationChangesItsMembersAndWritesOrReturnsEarly) {
    StartGame();
    // Two seconds take the game past the loading wait, so that no loading step changes the save or
    // the file while the operations run.
    world->Run(2.0f, DT);
    LevelManager::instance()->currentLevel = 1;
    const std::string SENTINEL = "not written";
    for (const Operation& op : SaveOperations()) {
        SaveData start = SaveWithSites(2);
        if (op.before) op.before(start);
        // Each operation starts from the same save, so the order of the rows does not matter and a
        // failure in one does not carry over to the next.
        sm().currentSaveFile = start;
        // The file is overwritten with text no save could have. If it is still there after the
        // call, the operation did not write, which comparing with the old save could not show for
        // a write of the same content.
        WriteFile(path(), SENTINEL);
        log.Clear();
        op.call(sm());
        SaveData expected = start;
        if (op.expect) op.expect(expected);
        // The whole save is compared, so a change to a member the operation should not touch fails
        // too.
        EXPECT_EQ(*sm().currentSaveFile, expected) << op.name;
        EXPECT_EQ(ReadFile(path()), op.writes ? expected.ToJson() : SENTINEL) << op.name;
        if (op.logLine)
            EXPECT_TRUE(log.Contains(op.logLine)) << op.name;
        else
            EXPECT_FALSE(log.Contains("OUT OF BOUND")) << op.name;
    }
}

TEST_F(SaveScene, EverySaveOperationOnAnEmptySaveStartsFromANewOneAndTheFileMirrorsIt) {
    StartGame();
    world->Run(2.0f, DT);
    LevelManager::instance()->currentLevel = 1;
    const std::string SENTINEL = "not written";
    for (const Operation& op : SaveOperations()) {
        // Takes the save away altogether, so each operation has to make a new one before it can
        // change anything. The row's own preparation is not applied here.
        sm().currentSaveFile.reset();
        WriteFile(path(), SENTINEL);
        op.call(sm());
        ASSERT_TRUE(sm().currentSaveFile.has_value()) << op.name;
        const std::string file = ReadFile(path());
        // An operation that writes with two sites may return early here, because a new save has no
        // site 1. Both results are accepted, but a file that was written must match the save in
        // memory.
        if (file != SENTINEL) {
            EXPECT_EQ(file, sm().currentSaveFile->ToJson()) << op.name;
        }
        // The rows that return early on the larger save must do so here as well.
        if (!op.writes) {
            EXPECT_EQ(file, SENTINEL) << op.name << ": a guard that holds on any save";
        }
    }
}

TEST_F(SaveScene, OperationBeforeLoadingStartsFromANewSaveAndKeepsTheUnreadFileAside) {
    const std::string old = SaveWithSites(3).ToJson();
    WriteFile(path(), old);
    World w;
    // No frame is run in this world, so the loading sequence has not read the file when the first
    // operation comes. The file on disk is then progress the manager knows nothing about, and
    // writing over it would lose it.
    w.CreateObject("SaveManager")->AddComponent<SaveManager>();
    SaveManager::instance()->SavePlayerGem(5);
    SaveData expected;
    expected.playerData.gem = 5;
    EXPECT_EQ(*SaveManager::instance()->currentSaveFile, expected);
    EXPECT_EQ(ReadFile(path()), expected.ToJson());
    const auto kept = FilesStartingWith(data.path(), "PlayerSave.replaced-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadFile(kept[0]), old);
    // The file now holds the manager's own save, so the second write replaces it without keeping
    // another copy.
    SaveManager::instance()->SavePlayerGem(6);
    EXPECT_EQ(FilesStartingWith(data.path(), "PlayerSave.replaced-").size(), 1u) << "kept once";
}

TEST_F(SaveScene, PetSlotsGrowToThreeAndAnEmptiedSlotStaysEmptyAfterARestart) {
    StartGame();
    sm().SavePlayerPetSlotUnlockCount(2);
    sm().SavePlayerPetSlotUnlockCount(3);
    // A fourth slot is refused, so both the count and the list stay at three.
    sm().SavePlayerPetSlotUnlockCount(4);
    EXPECT_EQ(sm().currentSaveFile->playerData.petSlotUnlockedCount, 3);
    EXPECT_EQ(sm().currentSaveFile->playerData.petEquipped.size(), 3u);

    sm().SavePlayerPetEquip(1, 0, 2);
    EXPECT_EQ(sm().currentSaveFile->playerData.petEquipped[1], (PetEquippedSaveData{0, 2}));
    sm().SavePlayerPetEquip(1, -1, 2);
    // No flush is needed in between: the emptied slot has to be on the file already, and the new
    // world reads it from there.
    StartGame();  // the game starts again from the file
    EXPECT_EQ(sm().loadingSteps(), LOADED_STEPS);
    const auto& slots = sm().currentSaveFile->playerData.petEquipped;
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(slots[1], PetEquippedSaveData{});
    // Looks at the text itself, since a reader that empties bad slots would hide a wrong value in
    // the file. All three slots are written out, the empty ones as well.
    EXPECT_NE(
        ReadFile(path()).find(R"("petEquipped":[{"levelIndex":-1,"petDataIndex":-1},)"
                              R"({"levelIndex":-1,"petDataIndex":-1},{"levelIndex":-1,"petDataIndex":-1}])"),
        std::string::npos);
}

TEST_F(SaveScene, ZKeyDeletesTheFileOnTheFrameItGoesDownAndTheNextSaveWritesItAgain) {
    StartGame();
    sm().SavePlayerGold(40);
    Input& input = Input::Of(*world);
    input.PressKey(Key::Z);
    // The press is handled in this frame. Only the file goes; the save in memory stays, so the
    // next save operation writes all the progress again.
    world->Step(DT);
    EXPECT_FALSE(fs::exists(path()));
    EXPECT_EQ(log.Count("Delete save"), 1);
    EXPECT_EQ(sm().currentSaveFile->playerData.gold, 40) << "the save in memory stays";

    sm().SavePlayerGem(1);
    world->Step(DT);  // Z still held: not a new press
    EXPECT_EQ(log.Count("Delete save"), 1);
    SaveData expected;
    // The gem operation wrote the file, but gold is in it too, because each write holds the whole
    // save and not just the member that changed.
    ASSERT_TRUE(SaveData::Load(ReadFile(path()), expected).readable);
    EXPECT_EQ(expected.playerData.gold, 40);
    EXPECT_EQ(expected.playerData.gem, 1);

    // The key has to be seen up for a frame before the next press counts as a new one.
    input.ReleaseKey(Key::Z);
    world->Step(DT);
    input.PressKey(Key::Z);
    world->Step(DT);
    EXPECT_EQ(log.Count("Delete save"), 2);
    EXPECT_FALSE(fs::exists(path()));
    // Deleting twice in a row finds no file the second time, and the line is still logged, which
    // makes the count 3.
    sm().DeleteSave();  // nothing to delete: still fine
    EXPECT_EQ(log.Count("Delete save"), 3);
}

// ---------------------------------------------------------------- bad files

namespace {

// Starts the game over a save file holding `text` and checks that the file was kept aside
// whole and a new game began.
void ExpectKeptAsideAndNewGame(SaveScene& t, const std::string& text, const std::string& what) {
    // Clears the copies and the save of the previous case, so that the one aside file found below
    // belongs to this text.
    t.ClearDataDir();
    WriteFile(t.path(), text);
    t.log.Clear();
    t.StartGame();
    const auto aside = FilesStartingWith(t.data.path(), "PlayerSave.unreadable-");
    // Must be a fatal check, since the lines below read the first entry. It ends this helper only;
    // a caller that loops has to look for the failure itself.
    ASSERT_EQ(aside.size(), 1u) << what;
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts on a failure, and some
    // of them are megabytes long.
    EXPECT_TRUE(ReadFile(aside[0]) == text) << what << ": the unreadable file is kept byte for byte";
    EXPECT_EQ(ReadFile(t.path()), NEW_GAME_FILE) << what;
    EXPECT_EQ(t.sm().loadingSteps(), NEW_GAME_STEPS) << what;
    EXPECT_EQ(t.log.Count(t.path() + " cannot be loaded"), 1) << what;
    EXPECT_EQ(t.log.Count(aside[0]), 1) << what << ": the error line names both paths";
}

}  // namespace

TEST_F(SaveScene, UnreadableFilesAreKeptAsideAndANewGameStarts) {
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::string noise(3000, '\0');
    for (char& c : noise) c = static_cast<char>(rng());
    // An empty file counts as unreadable, not as missing, so it is kept aside too. In the two rows
    // that start with a whole object, what follows it is enough to refuse the file; reading just
    // the object would silently accept a damaged save.
    const std::string cases[][2] = {
        {"", "empty"},
        {noise, "binary noise"},
        {"[1,2,3]", "a list, not a save"},
        {"\"PlayerSave\"", "a string"},
        {"{\"playerData\":{\"gold\":1}} trailing", "trailing words"},
        {"{\"playerData\":{\"gold\":1}" + std::string(200, '\0'), "padded with zeros"},
        {std::string(5u << 20, '{'), "a huge document"},
    };
    for (const auto& c : cases) ExpectKeptAsideAndNewGame(*this, c[0], c[1]);
}

TEST_F(SaveScene, WhatIsNotAFileAtTheSavePathIsKeptAsideAndTheNewGameSaves) {
    struct Case {
        const char* name;
        std::function<void(const std::string& at)> make;
        const char* said;
    };
    // None of these can simply be opened and read to the end. Opening a pipe for reading normally
    // waits for a writer, and /dev/zero has no end, so the loader has to look at what is there
    // first or the game would hang at the start.
    const std::vector<Case> cases = {
        {"a named pipe", [](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); },
         "a named pipe"},
        {"a folder", [](const std::string& at) { fs::create_directories(at + "/inside"); }, "a folder"},
        {"a link to nothing", [](const std::string& at) { fs::create_symlink(at + ".gone", at); },
         "a link to nothing"},
        {"a link that loops", [](const std::string& at) { fs::create_symlink(at, at); }, "a link that loops"},
        {"a link to a device", [](const std::string& at) { fs::create_symlink("/dev/zero", at); },
         "a link to a device"},
    };
    for (const Case& c : cases) {
        ClearDataDir();
        c.make(path());
        log.Clear();
        StartGame();
        EXPECT_EQ(sm().loadingSteps(), NEW_GAME_STEPS) << c.name;
        EXPECT_TRUE(log.Contains(path() + " cannot be loaded (it is " + c.said)) << c.name;
        const auto aside = FilesStartingWith(data.path(), "PlayerSave.unreadable-");
        ASSERT_EQ(aside.size(), 1u) << c.name << ": kept aside as it was";
        // The status is that of the entry itself, without following a link. A regular file here
        // would mean that the contents had been copied, and for the links that the link was lost.
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(aside[0]))) << c.name << ": moved, not copied";
        // The save path must now be a plain file of its own. Had the link stayed, the new game
        // would have been written to wherever it led.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path()))) << c.name << ": the new game saves";
        EXPECT_EQ(ReadFile(path()), NEW_GAME_FILE) << c.name;
    }
    EXPECT_TRUE(fs::exists("/dev/zero")) << "what a link led to is left alone";
}

TEST_F(SaveScene, ALinkToASaveIsFollowedAndTheFileItLeadsToIsReplacedWhole) {
    const std::string elsewhere = data / "kept-elsewhere";
    fs::create_directories(elsewhere);
    const std::string real = elsewhere + "/my-save";
    WriteFile(real, SaveWithSites(2).ToJson());
    // Unlike the links in the test above, this one leads to a readable save, so it is used and not
    // moved aside.
    fs::create_symlink(real, path());
    StartGame();
    EXPECT_EQ(sm().loadingSteps(), LOADED_STEPS);
    EXPECT_EQ(*sm().currentSaveFile, SaveWithSites(2));
    sm().SavePlayerGold(4321);
    // Writing goes through a temporary file that takes the place of the old one. Done at the
    // link's own path, that would replace the link and leave the real file with old progress.
    EXPECT_TRUE(fs::is_symlink(path())) << "the link stays";
    SaveData onDisk;
    ASSERT_TRUE(SaveData::Load(ReadFile(real), onDisk).readable);
    EXPECT_EQ(onDisk.playerData.gold, 4321) << "the file it leads to holds the save";
    // The temporary file must be gone from both places: beside the real file and beside the link.
    EXPECT_FALSE(fs::exists(real + ".tmp"));
    EXPECT_FALSE(fs::exists(path() + ".tmp"));
}

TEST_F(SaveScene, FileTruncatedAtAnyByteIsKeptAsideAndANewGameStarts) {
    const std::string full = SaveWithSites(2).ToJson();
    // The loader refuses every cut; the game around it is the same for every refusal, so it
    // runs for a spread of cuts and the last few bytes.
    for (size_t n = 0; n < full.size(); ++n) {
        // Starts as a different, non-empty save, so the check below can see that a refused load
        // leaves the caller's record untouched, and does not reset or half fill it.
        SaveData out = SaveWithSites(1);
        const SaveData::LoadResult r = SaveData::Load(std::string_view(full).substr(0, n), out);
        // The closing brace of the outer object is the last byte of the text, so every shorter
        // piece is incomplete, down to the empty one at 0.
        EXPECT_FALSE(r.readable) << "cut at byte " << n;
        EXPECT_EQ(out, SaveWithSites(1)) << "cut at byte " << n;
        // Starting the whole game for each cut would be slow. It runs for cuts 0, 29, 58 and so
        // on, and for the last eight, where almost the whole save is there.
        if (n % 29 == 0 || n + 8 >= full.size()) {
            ExpectKeptAsideAndNewGame(*this, full.substr(0, n), "cut at byte " + std::to_string(n));
            // An ASSERT that fails in the helper returns from the helper only, so the loop has to
            // stop by itself.
            if (HasFatalFailure()) return;
        }
    }
}

TEST_F(SaveScene, SecondUnreadableFileInTheSameSecondGetsItsOwnName) {
    WriteFile(path(), "first");
    StartGame();
    WriteFile(path(), "second");
    StartGame();
    auto aside = FilesStartingWith(data.path(), "PlayerSave.unreadable-");
    // If the second file had taken the first one's name, one of them would be lost and only one
    // entry found.
    ASSERT_EQ(aside.size(), 2u);
    std::sort(aside.begin(), aside.end());
    EXPECT_NE(ReadFile(aside[0]), ReadFile(aside[1]));
    // True only if exactly one of the two is the first file; which of them sorts first does not
    // matter.
    EXPECT_TRUE((ReadFile(aside[0]) == "first") != (ReadFile(aside[1]) == "first"));
}

TEST_F(SaveScene, FileBreakingTheRulesIsRepairedLoggedAndItsOriginalKept) {
    // Each line breaks a different rule and the dirt levels stay valid, so the test can also see
    // that a repair leaves the good parts alone.
    SaveData broken = SaveWithSites(3);
    broken.levelData.monumentsUnlocked.resize(1);      // shorter than the site count
    broken.levelData.loggedDinoEventList.resize(5);    // longer
    broken.playerData.gold = -20;                      // negative
    broken.playerData.petSlotUnlockedCount = 9;        // beyond three slots
    broken.playerData.petEquipped = {{7, 1}, {0, 0}};  // site 7 does not exist
    std::string text = broken.ToJson();
    // The 8 characters replaced are the gem member with its value of 12. A SaveData cannot hold a
    // text there, so the wrong type has to be put into the written file.
    text.replace(text.find("\"gem\":12"), 8, "\"gem\":\"twelve\"");  // wrong type
    WriteFile(path(), text);
    StartGame();

    EXPECT_EQ(sm().loadingSteps(), LOADED_STEPS);
    const SaveData& s = *sm().currentSaveFile;
    EXPECT_EQ(s.levelData.levelUnlockedCount, 3);
    EXPECT_EQ(s.levelData.monumentsUnlocked, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(s.levelData.loggedDinoEventList.size(), 3u);
    EXPECT_EQ(s.playerData.gold, 0);
    EXPECT_EQ(s.playerData.gem, 0);
    EXPECT_EQ(s.playerData.petSlotUnlockedCount, 3);
    // The slot list grows to the capped count of three. Slot 0 named site 7 of three and is
    // emptied, slot 1 holds pet 0 of site 0, which the player owns, and slot 2 is new.
    EXPECT_EQ(s.playerData.petEquipped, (std::vector<PetEquippedSaveData>{{-1, -1}, {0, 0}, {-1, -1}}));
    EXPECT_EQ(s.levelData.dirtAreaSaveDataList, broken.levelData.dirtAreaSaveDataList) << "the rest as saved";
    for (const char* change :
         {"monumentsUnlocked had 1 entries", "loggedDinoEventList had 5 entries", "playerData.gold was -20",
          "playerData.gem is string", "petSlotUnlockedCount was 9", "petEquipped[0] held (7, 1)"})
        EXPECT_EQ(log.Count(change), 1) << change;

    const auto kept = FilesStartingWith(data.path(), "PlayerSave.before-repair-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadFile(kept[0]), text);
    // Repair changes the save in memory only. Until the next save both the file and its copy hold
    // the original text.
    EXPECT_EQ(ReadFile(path()), text) << "the file changes with the next save, not before";
    sm().SavePlayerExp(1);
    // The reference follows the manager's save, so this copy already has the new experience value
    // in it.
    SaveData expected = s;
    EXPECT_EQ(ReadFile(path()), expected.ToJson());
    log.Clear();
    StartGame();
    EXPECT_FALSE(log.Contains("repaired")) << "a repaired and saved file loads clean";
}

namespace {

// One bad save and what the game makes of it.
enum class Outcome {
    LOADED,      // loads as written: no repair line, no copy
    REPAIRED,    // loads repaired: a repair line and the file as it was kept aside
    KEPT_ASIDE,  // cannot be a save: kept aside whole, a new game starts
};

// A save of one site with progress, changed by `edit`.
std::string Edited(const std::function<void(SaveData&)>& edit) {
    // Edits the record and not the text, so the result is well-formed JSON whose values alone
    // break a rule.
    SaveData s = SaveWithSites(1);
    edit(s);
    return s.ToJson();
}

// `text` with its first `from` replaced by `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    // The text to replace must be present: find would otherwise give a position past the end, and
    // replace throws on that.
    text.replace(text.find(from), from.size(), to);
    return text;
}

}  // namespace

TEST_F(SaveScene, BadSavesLoadAreRepairedWithTheOriginalKeptOrAreKeptAsideForANewGame) {
    constexpr int32_t TOP = 2147483647;  // the 32-bit top
    const std::string one = SaveWithSites(1).ToJson();
    // Drops the closing brace so that more members can be added, and puts it back at the end.
    // Adding stops 32 bytes short of 1 MiB, more than one member takes, so the text stays under
    // that size.
    std::string manyKeys = one.substr(0, one.size() - 1);
    for (int i = 0; manyKeys.size() < (1u << 20) - 32; ++i) manyKeys += fmt::format(",\"k{}\":0", i);
    manyKeys += "}";
    std::string fourMiB = one.substr(0, one.size() - 1);
    // Goes on until at least 4 MiB are reached, so with the closing brace the text is larger than
    // that. This one is refused, while the one just under 1 MiB loads.
    for (int i = 0; fourMiB.size() < (4u << 20); ++i) fourMiB += fmt::format(",\"k{}\":0", i);
    fourMiB += "}";
    std::string millionPets;
    // Writes half a million zeros, all the same pet. The first is kept and 499,999 are dropped;
    // the summary line counts 499,996 of them, so three are left out of it.
    for (int i = 0; i < 500'000; ++i) millionPets += i ? ",0" : "0";

    struct Case {
        const char* name;
        std::string text;
        Outcome outcome;
        const char* logLine;                      // a line the log holds (repairs)
        std::function<bool(const SaveData&)> ok;  // the save the game plays with
    };
    // Level, experience, depth and helper upgrades each have a top value a save may hold, and a
    // value exactly at the top loads without repair. Gold, gems and checkpoint amounts may use the
    // whole 32-bit range.
    const std::vector<Case> cases = {
        {"level near the 32-bit top", Edited([](SaveData& s) { s.playerData.playerLevel = TOP - 48; }),
         Outcome::REPAIRED, "playerData.playerLevel was 2147483599; now 100000",
         [](const SaveData& s) { return s.playerData.playerLevel == 100'000 && s.playerData.gold == 1000; }},
        {"level at the top a save may hold", Edited([](SaveData& s) { s.playerData.playerLevel = 100'000; }),
         Outcome::LOADED, nullptr, [](const SaveData& s) { return s.playerData.playerLevel == 100'000; }},
        {"experience at the 32-bit top", Edited([](SaveData& s) { s.playerData.currentExp = TOP; }),
         Outcome::REPAIRED, "playerData.currentExp was 2147483647; now 100000000",
         [](const SaveData& s) { return s.playerData.currentExp == 100'000'000; }},
        {"depth at the 32-bit top",
         Edited([](SaveData& s) { s.levelData.dirtAreaSaveDataList[0].upperDirtLevel = TOP; }),
         Outcome::REPAIRED, "upperDirtLevel was 2147483647; now 1000000",
         [](const SaveData& s) { return s.levelData.dirtAreaSaveDataList[0].upperDirtLevel == 1'000'000; }},
        {"helper upgrades at the 32-bit top", Edited([](SaveData& s) {
             s.levelData.aiShopSaveData[0].aiShopSaveData[2] = {true, TOP, false};
         }),
         Outcome::REPAIRED, "aiShopSaveData[2].upgradeCount was 2147483647; now 1000",
         [](const SaveData& s) {
             // Only the number of upgrades is lowered; the expected log line names the slot and
             // both values.
             return s.levelData.aiShopSaveData[0].aiShopSaveData[2].upgradeCount == 1000;
         }},
        {"gold, gems and checkpoint amounts at the 32-bit top", Edited([](SaveData& s) {
             s.playerData.gold = s.playerData.gem = TOP;
             s.levelData.checkPointUnlockAmtDataList[0] = {TOP, TOP, TOP, TOP};
             s.levelData.checkPointSubmittedAmtDataList[0] = {TOP, TOP};
         }),
         Outcome::LOADED, nullptr,
         [](const SaveData& s) {
             return s.playerData.gold == 2147483647 &&
                    s.levelData.checkPointUnlockAmtDataList[0].bridgeCheckPointAmt == 2147483647;
         }},
        {"an equipped pet the player does not own", Edited([](SaveData& s) {
             // Pet 2 of site 0 is equipped but only pet 0 is owned. The index itself is in order,
             // so the slot has to be checked against the owned list.
             s.playerData.petsUnlocked[0].petIndexUnlocked = {0};
             s.playerData.petEquipped = {{0, 2}};
         }),
         Outcome::REPAIRED, "petEquipped[0] held (0, 2), a pet the player does not own; now empty",
         [](const SaveData& s) { return s.playerData.petEquipped[0].empty(); }},
        {"256 unlocked sites in a game of four", SaveWithSites(256).ToJson(), Outcome::REPAIRED,
         "levelData.levelUnlockedCount was 256; now 4",
         [](const SaveData& s) {
             // The record alone allows 256 sites, but the running game knows how many it has and
             // cuts the save to four. The lists that follow the site count are cut with it.
             return s.levelData.levelUnlockedCount == 4 && s.levelData.dirtAreaSaveDataList.size() == 4 &&
                    s.playerData.petsUnlocked.size() == 4;
         }},
        {"a member named twice", Replaced(one, "\"gold\":1000", "\"gold\":1000,\"gold\":7"),
         Outcome::REPAIRED, "playerData.gold is named twice; the last one is read",
         [](const SaveData& s) { return s.playerData.gold == 7; }},
        {"half a million copies of one owned pet",
         Replaced(one, "\"petIndexUnlocked\":[0]", "\"petIndexUnlocked\":[" + millionPets + "]"),
         Outcome::REPAIRED,
         "499996 more changes like \"playerData.petsUnlocked[0] dropped pet 0: owned twice\"",
         [](const SaveData& s) {
             return s.playerData.petsUnlocked[0].petIndexUnlocked == std::vector<int32_t>{0};
         }},
        {"a megabyte of members the game does not know", manyKeys, Outcome::LOADED, nullptr,
         [](const SaveData& s) { return s == SaveWithSites(1); }},
        {"four megabytes of members", fourMiB, Outcome::KEPT_ASIDE, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        ClearDataDir();
        WriteFile(path(), c.text);
        log.Clear();
        StartGame();
        const auto repairedCopies = FilesStartingWith(data.path(), "PlayerSave.before-repair-");
        const auto unreadable = FilesStartingWith(data.path(), "PlayerSave.unreadable-");
        switch (c.outcome) {
            case Outcome::LOADED:
                EXPECT_EQ(sm().loadingSteps(), LOADED_STEPS) << c.name;
                EXPECT_FALSE(log.Contains("repaired")) << c.name;
                // A save that loads as written leaves no copy of any kind, so copies do not pile
                // up from ordinary starts.
                EXPECT_TRUE(repairedCopies.empty() && unreadable.empty()) << c.name;
                break;
            case Outcome::REPAIRED:
                EXPECT_EQ(sm().loadingSteps(), LOADED_STEPS) << c.name;
                EXPECT_EQ(log.Count(c.logLine), 1) << c.name << ": " << c.logLine;
                // Both the log line and the copy are required: a repair changes the player's
                // progress, and the original must be there to go back to.
                ASSERT_EQ(repairedCopies.size(), 1u) << c.name;
                EXPECT_TRUE(ReadFile(repairedCopies[0]) == c.text) << c.name << ": the file as it was, kept";
                // However often a fault repeats, the log says so in a few lines.
                EXPECT_LE(log.Count("save file repaired"), 12) << c.name;
                break;
            case Outcome::KEPT_ASIDE:
                EXPECT_EQ(sm().loadingSteps(), NEW_GAME_STEPS) << c.name;
                ASSERT_EQ(unreadable.size(), 1u) << c.name;
                EXPECT_TRUE(ReadFile(unreadable[0]) == c.text) << c.name << ": kept byte for byte";
                EXPECT_EQ(ReadFile(path()), NEW_GAME_FILE) << c.name;
                break;
        }
        // The row whose file is kept aside has no check of its own; its new game was compared with
        // the expected file above.
        if (c.ok) {
            EXPECT_TRUE(c.ok(*sm().currentSaveFile)) << c.name;
        }
        // The game plays on from what it loaded, and what it writes loads clean.
        world->Run(2.0f, DT);
        // Saves the gem count the game already has, so the point is the write and not a change.
        // For a repaired save this puts the valid version on the file, and the start below would
        // log the repair again without it.
        sm().SavePlayerGem(sm().currentSaveFile->playerData.gem);
        log.Clear();
        StartGame();
        EXPECT_FALSE(log.Contains("repaired")) << c.name << ": the saved game loads clean";
        EXPECT_FALSE(log.Contains("cannot be loaded")) << c.name;
    }
}

// ---------------------------------------------------------------- failing disks

namespace {

// Lets this process write files of at most `bytes` bytes while it lives: a disk that is full.
class FullDisk {
  public:
    explicit FullDisk(rlim_t bytes = 16) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // The system's default answer to crossing the file size limit is to end the process with
        // this signal. Ignored, it lets the write fail with an error the game can handle. It is
        // set before the limit is lowered, so no write can meet the limit unprepared.
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        // Lowers the soft limit and leaves the hard one, because a process may raise its soft
        // limit again only up to the hard one. The limit holds for the whole process, so the
        // object should live no longer than the writes under test.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk() {
        // Undone in reverse order: the limit goes back up before the signal gets its old handling
        // again.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    // A copy would restore the limit and the signal a second time, perhaps while another object
    // still needs them changed.
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

  private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

}  // namespace

TEST_F(SaveScene, FailedWriteLosesNothingAndTheNextSaveTriesAgain) {
    struct Case {
        const char* name;
        const char* reason;
        bool oldFileStays;
    };
    // The reasons are the system's own error texts. Only in the second case is the old file gone,
    // since it went with its folder.
    for (const Case& c :
         {Case{"disk full", "File too large", true}, Case{"folder removed", "No such file", false},
          Case{"temporary file blocked by a folder", "Is a directory", true}}) {
        ClearDataDir();
        StartGame();
        sm().SavePlayerGold(10);
        const std::string before = ReadFile(path());
        log.Clear();
        {
            // Lives for this block alone, so the limit is lifted before the test writes or reads
            // anything else. The other two cases leave it empty.
            std::unique_ptr<FullDisk> full;
            const std::string name = c.name;
            if (name == "disk full")
                full = std::make_unique<FullDisk>();
            else if (name == "folder removed")
                fs::remove_all(data.path());
            else
                fs::create_directories(path() + ".tmp/in-the-way");
            // Two saves are refused in a row, so that the counts below can show that the log
            // speaks once for the whole stretch and not once per save.
            sm().SavePlayerGold(20);
            sm().SavePlayerGem(3);
        }
        if (fs::is_directory(path() + ".tmp")) {
            EXPECT_TRUE(fs::exists(path() + ".tmp/in-the-way"))
                << c.name << ": what blocks the write is left alone";
            // Clears the way so that the save further down can succeed.
            fs::remove_all(path() + ".tmp");
        }
        // Said once, not at every refused save.
        EXPECT_EQ(log.Count("cannot write " + path() + ": " + c.reason), 1) << c.name;
        EXPECT_EQ(log.Count("save not written to " + path()), 1) << c.name;
        EXPECT_TRUE(sm().writesRefused()) << c.name;
        EXPECT_EQ(sm().currentSaveFile->playerData.gold, 20) << c.name << ": nothing lost in memory";
        EXPECT_EQ(sm().currentSaveFile->playerData.gem, 3) << c.name;
        if (c.oldFileStays) {
            EXPECT_EQ(ReadFile(path()), before) << c.name << ": the old file stays whole";
            // A write that fails part way must take its temporary file with it. This matters for
            // the full disk, where the first bytes may have been written.
            EXPECT_FALSE(fs::exists(path() + ".tmp")) << c.name;
        }
        world->Run(0.5f, DT);  // the game goes on
        // Puts the removed folder back in the second case and changes nothing in the others.
        fs::create_directories(data.path());
        sm().SavePlayerExp(7);
        SaveData onDisk;
        ASSERT_TRUE(SaveData::Load(ReadFile(path()), onDisk).readable) << c.name;
        // Only the experience changed since the failures, yet gold and gem must be on the file
        // too, because a save writes the whole record from memory.
        EXPECT_EQ(onDisk, *sm().currentSaveFile) << c.name << ": the next save writes everything";
        EXPECT_EQ(onDisk.playerData.gold, 20) << c.name;
        EXPECT_EQ(log.Count("save written to " + path() + " again, after"), 1) << c.name;
        EXPECT_FALSE(sm().writesRefused()) << c.name;
    }
}

TEST_F(SaveScene, AReadOnlyFolderPlaysSaysSoOnceAndOnTheHudThenSavesAsSoonAsItIsWritable) {
    WriteFile(path(), SaveWithSites(1).ToJson());
    // The save is written first, while the folder still takes new files; from here on nothing can
    // be created or replaced in it.
    test::ReadOnlyFolder readOnly(data.path());
    // Some users, such as the superuser, are not held back by the folder's permissions, and then
    // there is nothing to test.
    if (!readOnly.ok()) GTEST_SKIP() << "this file system cannot make a folder read-only for this user";
    StartGame();
    EXPECT_EQ(sm().loadingSteps(), LOADED_STEPS) << "a read-only folder still reads";
    auto* hud = world->FindObjectOfType<SaveNotice>();
    ASSERT_TRUE(hud && hud->panel);
    GameObject* notice = hud->panel;
    world->Run(1.0f, DT);
    // A read-only folder is noticed only when a save is refused. Loading and a second of play
    // write nothing, so the notice must still be hidden.
    EXPECT_FALSE(notice->activeSelf()) << "nothing to say while nothing was refused";

    sm().SavePlayerGold(5);
    sm().SavePlayerGem(2);
    world->Run(5.0f, DT);  // the retries go on, silently
    EXPECT_TRUE(notice->activeSelf()) << "the HUD says progress is not being saved";
    EXPECT_EQ(log.Count("cannot write " + path()), 1);
    EXPECT_EQ(log.Count("save not written to " + path()), 1);

    readOnly.Release();
    // The last retry was at most one interval ago, so the next falls within this time. No save
    // operation is called, so only the manager's own retry can have written the file and hidden
    // the notice.
    world->Run(SaveManager::RETRY_SECONDS + 0.1f, DT);  // no new progress: the retry writes it
    SaveData onDisk;
    ASSERT_TRUE(SaveData::Load(ReadFile(path()), onDisk).readable);
    EXPECT_EQ(onDisk.playerData.gold, 5);
    EXPECT_EQ(onDisk.playerData.gem, 2);
    EXPECT_FALSE(notice->activeSelf());
    EXPECT_EQ(log.Count("save written to " + path() + " again, after"), 1);
}

TEST_F(SaveScene, UnreadableFileThatCannotBeMovedAsideIsNeverWrittenOver) {
    // A folder so deep that the save's name fits the system's path limit and the aside name does not.
    std::string deep = data.path();
    // One folder name may have up to 255 bytes, so the long path is made of many folders with
    // names of 200.
    const std::string segment(200, 'd');
    while (deep.size() + segment.size() + 1 + std::string("/PlayerSave").size() < 4095 - 40)
        deep += "/" + segment;
    // Fills the path up to just below the limit of 4095 bytes. With 4000 bytes after the loop, the
    // pad is 82, and the save path has 4000 + 1 + 82 + 11 = 4094. The longer name for the kept
    // copy then no longer fits, so the move fails.
    const size_t pad = 4095 - 1 - deep.size() - std::string("/PlayerSave").size() - 1;
    deep += "/" + std::string(std::min<size_t>(pad, 200), 'e');
    fs::create_directories(deep);
    Platform::SetDataDir(deep);
    const std::string save = deep + "/PlayerSave";
    ASSERT_LT(save.size(), 4096u);
    // Writes the file straight to its place, since this path has no room to spare for longer
    // names.
    ASSERT_TRUE(Platform::WriteAllText(save, "{broken"));
    StartGame();
    EXPECT_TRUE(log.Contains("cannot be moved to"));
    EXPECT_EQ(ReadFile(save), "{broken");
    // The operation still changes the save in memory, but the write is held back: the file could
    // not be kept aside, so writing would destroy the only copy.
    sm().SavePlayerGold(5);
    EXPECT_EQ(ReadFile(save), "{broken") << "never written over";
    EXPECT_TRUE(log.Contains("save not written: " + save + " holds an unreadable save"));
    EXPECT_EQ(sm().currentSaveFile->playerData.gold, 5);

    // Deleting the file also lifts the hold on writing, since nothing is left to protect. The next
    // save is really tried and fails for another reason, the length of the path.
    sm().DeleteSave();  // the Z key: the player chose to drop it
    EXPECT_FALSE(fs::exists(save));
    log.Clear();
    sm().SavePlayerGold(6);
    EXPECT_FALSE(log.Contains("holds an unreadable save")) << "with the file gone, saving is tried again";
    EXPECT_TRUE(log.Contains("cannot write " + save)) << "(this folder is too deep for the temporary file)";
}

// ---------------------------------------------------------------- saves off the frame

namespace {
struct BackgroundSaves {
    // Turns background writes on and remembers the old setting in one step. The flag is static and
    // shared by all save managers, and the other tests read the file right after a save, so it has
    // to be put back.
    bool was = std::exchange(SaveManager::backgroundWrites, true);
    ~BackgroundSaves() { SaveManager::backgroundWrites = was; }
};
}  // namespace

// With saves written off the frame (as the game runs), a burst of saves ends as the newest
// version on the file; the file is complete when the scene is replaced (the next scene loads
// it), when the save is deleted, and when the game ends; a refused write is logged and the next
// save writes everything.
TEST_F(SaveScene, SavesOffTheFrameReachTheFileBeforeTheSceneGoesAndNothingIsLost) {
    // Comes before StartGame, so the setting is on before the manager of this scene exists.
    BackgroundSaves background;
    StartGame();
    // Saves come faster than the disk has to take them. What counts is that after the flush the
    // file holds the newest version, with gold 200, and not an older one that finished last.
    for (int32_t gold = 1; gold <= 200; ++gold) sm().SavePlayerGold(gold);
    ASSERT_TRUE(sm().FlushSaves());
    EXPECT_EQ(ReadFile(path()), sm().currentSaveFile->ToJson());

    sm().SavePlayerGold(500);
    // There is no flush between the save and the change of scene. The old manager has to finish
    // its write before the new one reads the file, or the gold would be 200 again.
    world->LoadScene(content::GAME_SCENE);
    world->Step(DT);  // the old scene goes, the new one loads the file
    world->Step(DT);
    ASSERT_TRUE(sm().currentSaveFile);
    EXPECT_EQ(sm().currentSaveFile->playerData.gold, 500);

    log.Clear();
    fs::create_directories(path() + ".tmp/in-the-way");
    sm().SavePlayerGem(3);
    // The write fails on another thread, after the save operation has returned, so the flush is
    // where the caller learns of it.
    EXPECT_FALSE(sm().FlushSaves());
    EXPECT_EQ(log.Count("save not written to " + path()), 1);
    fs::remove_all(path() + ".tmp");
    sm().SavePlayerExp(7);
    ASSERT_TRUE(sm().FlushSaves());
    SaveData onDisk;
    ASSERT_TRUE(SaveData::Load(ReadFile(path()), onDisk).readable);
    EXPECT_EQ(onDisk, *sm().currentSaveFile);
    EXPECT_EQ(onDisk.playerData.gem, 3);

    sm().SavePlayerGold(30);
    // The write for gold 30 may still be waiting or running. Deleting has to deal with it first,
    // or the file would appear again a moment later.
    sm().DeleteSave();
    EXPECT_FALSE(fs::exists(path())) << "a save on its way does not bring the file back";

    sm().SavePlayerGold(40);
    // Ends the game with a save just made and no flush. Destroying the world has to wait for the
    // write, so the file can be read on the next line.
    world.reset();
    ASSERT_TRUE(SaveData::Load(ReadFile(path()), onDisk).readable);
    EXPECT_EQ(onDisk.playerData.gold, 40);
}
