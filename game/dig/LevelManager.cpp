/*
 * Keeps the row of dig sites, restores or extends it one site at a time, and answers the random
 * draws for collectibles. Initialize turns the percentages into thresholds between 0 and 1 that
 * the Roll methods compare against, so it has to run after tuning values are set. A further site
 * comes from UnlockNewLevel in play or LoadNewLevel during a restore; both append it through
 * CreateLevel, hand it its data and then build it. A site's index is its place in activeLevelArea,
 * and currentLevel is an index into the same row, moved by bridge crossings.
 */
#include "game/dig/LevelManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/checkpoints/SubmissionCheckPoint.h"
#include "game/core/SaveManager.h"
#include "game/dig/DirtArea.h"
#include "game/dig/Level.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/UIManager.h"

namespace bf::game {

void LevelManager::Awake() {
    RegisterSingleton();
}

void LevelManager::Initialize() {
    // A chance becomes the highest draw that still hits: 25 out of a maxPercentage of 100 gives
    // 0.25. maxPercentage must not be zero.
    collectibleChanceFloat = collectibleChancePercent / maxPercentage;
    collectibleGemChanceFloat = collectibleGemChancePercent / maxPercentage;
    collectibleGoldChanceFloat = collectibleGoldChancePercent / maxPercentage;
    chanceToTriggerGemFloat = chanceToTriggerGemPercent / maxPercentage;
    chanceToTriggerGoldFloat = chanceToTriggerGoldPercent / maxPercentage;
    // Each amount threshold is one minus its share: the top of the range picks the larger amount.
    spawnTwoCollectibleChanceFloat = 1.0f - spawnTwoCollectibleChancePercent / maxPercentage;
    // The three-item share lies inside the two-item share. With 25 and 10 percent the thresholds
    // are 0.75 and 0.9, so three items come up 10 percent of the time, two 15 percent and one 75
    // percent.
    spawnThreeCollectibleChanceFloat = 1.0f - spawnThreeCollectibleChancePercent / maxPercentage;
    spawnTwoGemCollectibleChanceFloat = 1.0f - spawnTwoGemCollectibleChancePercent / maxPercentage;
    spawnTwoGoldCollectibleChanceFloat = 1.0f - spawnTwoGoldCollectibleChancePercent / maxPercentage;
    spawnThreeGoldCollectibleChanceFloat = 1.0f - spawnThreeGoldCollectibleChancePercent / maxPercentage;

    // Data goes in before the sites are built from it. Records beyond the sites already standing
    // are ignored by SetLevelData and wait here for UnlockNewLevel or LoadNewLevel.
    for (size_t i = 0; i < levelDatas.size(); ++i) SetLevelData(static_cast<int>(i), &levelDatas[i]);
    for (size_t i = 0; i < activeLevelArea.size(); ++i)
        if (activeLevelArea[i]) activeLevelArea[i]->Initialize(static_cast<int>(i));
}

void LevelManager::OnNewSave() {
    SaveManager* save = SaveManager::instance();
    if (!save) return;
    save->SaveNewUnlockedLevel();
    save->SaveDirtAreaLevel(0, 0);
}

void LevelManager::OnLoad(const LevelSaveData& save) {
    // Ascending order matters, because a missing site can only be appended at the end of the row.
    // With one site in the scene and three unlocked, index 0 finds its site and indexes 1 and 2
    // each build one.
    for (int i = 0; i < save.levelUnlockedCount; ++i) OnLoadSite(save, i);
}

void LevelManager::OnLoadSite(const LevelSaveData& save, int i) {
    if (i >= static_cast<int>(activeLevelArea.size())) LoadNewLevel();
    if (i >= static_cast<int>(activeLevelArea.size())) return;  // no level data for it
    Level* level = activeLevelArea[static_cast<size_t>(i)];
    if (!level) return;
    const size_t s = static_cast<size_t>(i);
    if (level->dirtArea && s < save.dirtAreaSaveDataList.size())
        level->dirtArea->SetDirtLevel(save.dirtAreaSaveDataList[s].upperDirtLevel);
    if (s < save.loggedDinoEventList.size()) level->myLevelData.loggedDinoEvent = save.loggedDinoEventList[s];

    // The save's lists may be shorter than the row of sites. A missing entry becomes a default
    // record here, and a missing flag below reads as false.
    const CheckPointUnlockSaveData unlockAmt = s < save.checkPointUnlockAmtDataList.size()
                                                   ? save.checkPointUnlockAmtDataList[s]
                                                   : CheckPointUnlockSaveData{};
    const CheckPointSubmittedSaveData submitted = s < save.checkPointSubmittedAmtDataList.size()
                                                      ? save.checkPointSubmittedAmtDataList[s]
                                                      : CheckPointSubmittedSaveData{};
    auto flag = [s](const std::vector<bool>& list) { return s < list.size() && list[s]; };
    for (SubmissionCheckPoint* cp : level->submissionCheckPoints) {
        if (!cp) continue;
        if (cp->monument) {
            cp->LoadUnlocked(flag(save.monumentsUnlocked), unlockAmt.monumentCheckPointAmt);
            // Tested after LoadUnlocked, so a monument that is still locked gets no submitted
            // amount.
            if (cp->unlocked) cp->LoadCollectibleAmt(submitted.monumentCheckPoint);
        }
        if (cp->petHub) cp->LoadUnlocked(flag(save.petHubsUnlocked), unlockAmt.petHubCheckPointAmt);
        if (cp->helperHub) cp->LoadUnlocked(flag(save.helperHubsUnlocked), unlockAmt.helperCheckPointAmt);
        // A paid level unlocker was hidden already when the next site was rebuilt.
        if (cp->unlockLevel) cp->LoadUnlocked(false, unlockAmt.bridgeCheckPointAmt);
        if (cp->earnMoney && !cp->adsStation) cp->LoadCollectibleAmt(submitted.earnMoneyCheckPoint);
    }

    if (s < save.aiShopSaveData.size()) {
        const auto& slots = save.aiShopSaveData[s].aiShopSaveData;
        AIData& ai = level->myLevelData.levelAIData;
        // Saved slots beyond the site's own unlockedList are dropped, while upgradeCount grows
        // with zeros to hold each slot that is kept.
        for (size_t k = 0; k < slots.size() && k < ai.unlockedList.size(); ++k) {
            ai.unlockedList[k] = slots[k].unlocked;
            if (k >= ai.upgradeCount.size()) ai.upgradeCount.resize(k + 1, 0);
            ai.upgradeCount[k] = slots[k].upgradeCount;
        }
    }
}

void LevelManager::OnGameStart() {
    for (Level* level : activeLevelArea)
        if (level) level->StartLevel();
}

float LevelManager::Roll() {
    if (rollValue) return rollValue();
    return Random::Global().Value();
}

bool LevelManager::RollCollectibleSpawnChance() {
    // The comparison includes the threshold, so at 100 percent even the top draw of 1 hits.
    return Roll() <= collectibleChanceFloat;
}

int LevelManager::RollCollectibleFossilSpawnAmt() {
    // One draw serves both tests; a second draw would change the odds. The higher threshold goes
    // first: by default 0.95 gives three, 0.8 gives two and 0.5 gives one, and in the reverse
    // order three could never be returned.
    float r = Roll();
    if (r >= spawnThreeCollectibleChanceFloat) return 3;
    if (r >= spawnTwoCollectibleChanceFloat) return 2;
    return 1;
}

bool LevelManager::RollCollectibleGemSpawnChance() {
    return Roll() <= collectibleGemChanceFloat;
}

int LevelManager::RollCollectibleGemSpawnAmt() {
    return Roll() >= spawnTwoGemCollectibleChanceFloat ? 2 : 1;
}

bool LevelManager::RollCollectibleGoldSpawnChance() {
    return Roll() <= collectibleGoldChanceFloat;
}

int LevelManager::RollCollectibleGoldSpawnAmt() {
    float r = Roll();
    if (r >= spawnThreeGoldCollectibleChanceFloat) return 3;
    if (r >= spawnTwoGoldCollectibleChanceFloat) return 2;
    return 1;
}

bool LevelManager::RollGoldLevel() {
    return Roll() <= chanceToTriggerGoldFloat;
}

bool LevelManager::RollGemLevel() {
    return Roll() <= chanceToTriggerGemFloat;
}

Level* LevelManager::GetCurrentLevel() const {
    // Bridge crossings move currentLevel without checking it against the row, so the range is
    // tested here and callers must be ready for null. An empty slot also yields null.
    if (currentLevel < 0 || currentLevel >= static_cast<int>(activeLevelArea.size())) return nullptr;
    return activeLevelArea[static_cast<size_t>(currentLevel)];
}

DirtArea* LevelManager::GetCurrentDirtArea() const {
    Level* level = GetCurrentLevel();
    return level ? level->dirtArea : nullptr;
}

void LevelManager::SetLevelData(int index, const LevelData* data) {
    // An index outside the row or a null record leaves everything unchanged. The site must
    // therefore be in the row before its data can be set.
    if (index < 0 || !data || index >= static_cast<int>(activeLevelArea.size())) return;
    Level* level = activeLevelArea[static_cast<size_t>(index)];
    if (level) level->myLevelData = LevelData(*data);
}

Level* LevelManager::CreateLevel(int n) {
    if (!levelPrefab || !*levelPrefab) {
        Log::Error("no dig site template to build site {} from", n);
        return nullptr;
    }
    GameObject* go = World::Current()->Instantiate(*levelPrefab);
    Level* level = go ? go->GetComponent<Level>() : nullptr;
    if (!level) {
        Log::Error("the dig site template built no Level");
        // The object is removed again so that a failed build leaves nothing standing in the world.
        if (go) World::Current()->Destroy(go);
        return nullptr;
    }
    Transform* t = go->transform();
    // The shift is added to the template's own position: with an offset of 64.5, site 2 stands 129
    // units to its right.
    t->SetPosition(t->position() + Math::RIGHT * (levelBetweenOffset * static_cast<float>(n)));
    // Appended only once the build has succeeded, so a failure leaves the row as it was. Callers
    // pass the row's current size as n, which keeps the site's index equal to its place.
    activeLevelArea.push_back(level);
    return level;
}

void LevelManager::UnlockNewLevel() {
    const int n = static_cast<int>(activeLevelArea.size());
    // The row's size is the next site's index, so a levelCap of 4 allows indexes 0 to 3. The
    // number of data records limits it as well.
    if (n >= static_cast<int>(levelDatas.size()) || n >= levelCap) return;
    if (n > 0 && activeLevelArea[static_cast<size_t>(n - 1)])
        activeLevelArea[static_cast<size_t>(n - 1)]->UnlockBridge(false);
    Level* level = CreateLevel(n);
    if (!level) return;
    level->BeingUnlocked();
    SetLevelData(n, &levelDatas[static_cast<size_t>(n)]);
    if (SaveManager* save = SaveManager::instance()) save->SaveNewUnlockedLevel();
    level->Initialize(n);
    // OnGameStart starts only the sites in the row when it runs, so one added during play is
    // started here.
    level->StartLevel();
    if (AnalyticsManager* analytics = AnalyticsManager::instance())
        analytics->LogAnalyticsEvent(AnalyticsManager::LOGEVENTTYPE::UNLOCKED_SITE, n);
}

void LevelManager::LoadNewLevel() {
    const int n = static_cast<int>(activeLevelArea.size());
    if (static_cast<int>(levelDatas.size()) < n + 1) return;
    if (n > 0 && activeLevelArea[static_cast<size_t>(n - 1)]) {
        Level* previous = activeLevelArea[static_cast<size_t>(n - 1)];
        previous->UnlockBridge(true);
        previous->HideUnlockSubmission();
    }
    Level* level = CreateLevel(n);
    if (!level) return;
    level->BeingUnlocked();
    SetLevelData(n, &levelDatas[static_cast<size_t>(n)]);
    // Unlike UnlockNewLevel, this neither records the site nor starts it: the site comes from the
    // save, and OnGameStart starts the restored row.
    level->Initialize(n);
}

void LevelManager::OnEnterBridgePoint(BridgeDirection dir) {
    // Reports work in pairs: the first marks the side of entry, the second ends the crossing. LEFT
    // then RIGHT moves from site 0 to 1, RIGHT then LEFT moves back, and LEFT then LEFT is a turn
    // back that changes nothing.
    if (!onBridge) {
        bridgeEnteredFrom = dir;
        onBridge = true;
        return;
    }
    onBridge = false;
    if (dir != bridgeEnteredFrom) {
        currentLevel += dir == BridgeDirection::RIGHT ? 1 : -1;
        Log::Info("crossed the bridge onto site {}", currentLevel);
        if (UIManager* ui = UIManager::instance()) ui->RefreshHoleProgress();
    }
}

}  // namespace bf::game
