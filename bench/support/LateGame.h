#pragma once
// The save of a late game shared by the benchmarks: four dig sites, every hub open, helpers
// hired and upgraded (or, asked, none hired), pets owned and equipped.
#include "game/core/SaveData.h"

namespace bf::bench {

inline game::SaveData LateGame(bool helpersHired = true) {
    using namespace bf::game;
    SaveData s;
    PlayerSaveData& p = s.playerData;
    p.gold = 1'873'402;
    p.gem = 3'410;
    p.playerLevel = 48;
    p.currentExp = 12'977;
    p.petSlotUnlockedCount = 3;
    p.shownCodex = true;
    p.petEquipped = {{3, 7}, {2, 5}, {1, 9}};
    LevelSaveData& l = s.levelData;
    l.levelUnlockedCount = 4;
    for (int i = 0; i < 4; ++i) {
        p.petsUnlocked.push_back({{0, 3, 1, 7, 2, 9, 5, 4, 8, 6}});
        l.dirtAreaSaveDataList.push_back({60 + 17 * i});
        l.monumentsUnlocked.push_back(true);
        l.helperHubsUnlocked.push_back(true);
        l.petHubsUnlocked.push_back(true);
        AIShopSaveData shop;
        for (int k = 0; k < AIShopSaveData::SLOT_COUNT; ++k)
            shop.aiShopSaveData[k] = {helpersHired, 12 + k, k % 2 == 1};
        l.aiShopSaveData.push_back(shop);
        l.loggedDinoEventList.push_back(true);
        l.checkPointUnlockAmtDataList.push_back({25'000, 60'000, 40'000, 150'000});
        l.checkPointSubmittedAmtDataList.push_back({184'223 + i, 640 + i});
    }
    s.tutorialSaveData = {true, true, true, true, true, true};
    s.settingsSaveData = {false, true};
    return s;
}

}  // namespace bf::bench
