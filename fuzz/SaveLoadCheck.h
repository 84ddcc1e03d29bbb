#pragma once
// What the save loader promises for any bytes at all: no crash and no out-of-range access, a
// failed load leaves the record as it was and says why, a load gives a save that obeys every
// rule of the game, and that save writes and reads back unchanged. Shared by the fuzz target
// and by the test that replays the fuzz corpus in the normal test suite.
#include <fmt/format.h>

#include <algorithm>

#include <string>
#include <string_view>

#include "game/core/AIData.h"
#include "game/core/SaveData.h"
#include "game/player/LevelFormula.h"

namespace bf::fuzz {

// Two pet lists known, the rest of the sites unknown to this build; `siteCount` sites at most
// (0: as many as a save may name).
inline game::SaveLimits CheckLimits(int32_t siteCount = 0) {
    game::SaveLimits limits;
    limits.siteCount = siteCount;
    limits.petsPerSite = {6, 3};
    return limits;
}

// The first rule of the game that `s` breaks, or empty.
inline std::string BrokenRule(const game::SaveData& s, const game::SaveLimits& limits) {
    using namespace game;
    const LevelSaveData& l = s.levelData;
    const PlayerSaveData& p = s.playerData;
    if (l.levelUnlockedCount < 1) return "no dig site";
    if (l.levelUnlockedCount > 256) return "more than 256 dig sites";
    if (limits.siteCount > 0 && l.levelUnlockedCount > limits.siteCount)
        return "more dig sites than the game has";
    const size_t n = static_cast<size_t>(l.levelUnlockedCount);
    if (l.dirtAreaSaveDataList.size() != n || l.monumentsUnlocked.size() != n ||
        l.helperHubsUnlocked.size() != n || l.petHubsUnlocked.size() != n || l.aiShopSaveData.size() != n ||
        l.loggedDinoEventList.size() != n || l.checkPointUnlockAmtDataList.size() != n ||
        l.checkPointSubmittedAmtDataList.size() != n || p.petsUnlocked.size() != n)
        return "a per-site list does not match the site count";
    for (size_t i = 0; i < n; ++i) {
        const int32_t depth = l.dirtAreaSaveDataList[i].upperDirtLevel;
        if (depth < 0 || depth > 1'000'000) return fmt::format("depth {} at site {}", depth, i);
        if (l.aiShopSaveData[i].aiShopSaveData.size() != AIShopSaveData::SLOT_COUNT)
            return fmt::format("helper record of site {} is not four slots", i);
        for (const AISaveData& a : l.aiShopSaveData[i].aiShopSaveData)
            if (a.upgradeCount < 0 || a.upgradeCount > 1'000)
                return fmt::format("helper upgrade {} at site {}", a.upgradeCount, i);
        const CheckPointUnlockSaveData& u = l.checkPointUnlockAmtDataList[i];
        const CheckPointSubmittedSaveData& m = l.checkPointSubmittedAmtDataList[i];
        if (u.helperCheckPointAmt < 0 || u.monumentCheckPointAmt < 0 || u.petHubCheckPointAmt < 0 ||
            u.bridgeCheckPointAmt < 0 || m.earnMoneyCheckPoint < 0 || m.monumentCheckPoint < 0)
            return fmt::format("negative checkpoint amount at site {}", i);
        const auto& owned = p.petsUnlocked[i].petIndexUnlocked;
        for (size_t a = 0; a < owned.size(); ++a) {
            if (owned[a] < 0) return fmt::format("negative pet index at site {}", i);
            if (i < limits.petsPerSite.size() && owned[a] >= limits.petsPerSite[i])
                return fmt::format("pet {} beyond the pet list of site {}", owned[a], i);
            for (size_t b = 0; b < a; ++b)
                if (owned[a] == owned[b]) return fmt::format("pet {} owned twice at site {}", owned[a], i);
        }
    }
    if (p.gold < 0 || p.gem < 0 || p.currentExp < 0 || p.playerLevel < 1) return "player count out of range";
    if (p.playerLevel > 100'000 || p.currentExp > 100'000'000)
        return "player level or experience beyond the bounds";
    if (p.petSlotUnlockedCount < 1 || p.petSlotUnlockedCount > 3) return "pet slot count out of range";
    if (p.petEquipped.size() != static_cast<size_t>(p.petSlotUnlockedCount))
        return "pet slot list does not match the slot count";
    for (const PetEquippedSaveData& e : p.petEquipped) {
        if (e.levelIndex == -1 && e.petDataIndex == -1) continue;
        if (e.levelIndex < 0 || static_cast<size_t>(e.levelIndex) >= n || e.petDataIndex < 0)
            return "an equipped pet names no pet";
        const size_t site = static_cast<size_t>(e.levelIndex);
        if (site < limits.petsPerSite.size() && e.petDataIndex >= limits.petsPerSite[site])
            return "an equipped pet lies beyond its site's pet list";
        const auto& owned = p.petsUnlocked[site].petIndexUnlocked;
        if (std::find(owned.begin(), owned.end(), e.petDataIndex) == owned.end())
            return "an equipped pet the player does not own";
    }
    return {};
}

// Runs the game's arithmetic on what a loaded save holds, the way the game does after loading:
// the level formulas with the game's tuning and with a steep one, one more point of experience,
// the helpers' capacity and speed. Under the sanitizers a wrap-round stops the run; the
// results are checked to stay positive.
inline std::string CheckArithmetic(const game::SaveData& s) {
    using namespace game;
    const PlayerSaveData& p = s.playerData;
    for (const int32_t step : {3, 5, 1000}) {
        if (LevelFormula(50, step, p.playerLevel, 1) < 50)
            return "experience to the next level wrapped round";
        if (LevelFormula(30, step, p.playerLevel, 1) < 30) return "carry capacity wrapped round";
        if (LevelFormula(30, step, p.playerLevel, 2) < 30 - step)
            return "the previous carry capacity wrapped round";
    }
    if (p.currentExp + 1 <= p.currentExp) return "one more point of experience wrapped round";
    for (const AIShopSaveData& site : s.levelData.aiShopSaveData) {
        AIData ai;
        ai.baseData.baseDigCapacity = 30;
        ai.baseData.digCapacityUpgrade = 2;
        ai.baseData.baseMovementSpeed = 3.5f;
        ai.baseData.moveSpeedPercentUpgrade = 0.25f;
        for (const AISaveData& slot : site.aiShopSaveData) ai.upgradeCount.push_back(slot.upgradeCount);
        for (int k = 0; k < static_cast<int>(ai.upgradeCount.size()); ++k)
            if (ai.GetCollectibleCap(k) < 30 || !(ai.GetSpeed(k) >= 3.5f))
                return "a helper's capacity or speed wrapped round";
    }
    return {};
}

// Loads `text` the way the game does and checks every promise; empty when all hold.
inline std::string CheckSaveLoad(std::string_view text) {
    using namespace game;
    const SaveLimits limits = CheckLimits();
    SaveData save;
    save.playerData.gold = 99;  // a failed load must leave the record as it was
    const SaveData before = save;
    const SaveData::LoadResult r = SaveData::Load(text, save, limits);
    if (!r.readable) {
        if (!(save == before)) return "an unreadable text changed the record";
        if (r.error.empty()) return "an unreadable text without a reason";
        return {};
    }
    if (std::string broken = BrokenRule(save, limits); !broken.empty()) return "loaded save: " + broken;
    if (std::string broken = CheckArithmetic(save); !broken.empty()) return "loaded save: " + broken;
    // The same text against a game of two sites: the sites beyond are cut, and the rules hold.
    {
        const SaveLimits two = CheckLimits(2);
        SaveData small;
        if (!SaveData::Load(text, small, two).readable)
            return "a readable text became unreadable with fewer sites";
        if (std::string broken = BrokenRule(small, two); !broken.empty())
            return "loaded save of two sites: " + broken;
    }

    const std::string written = save.ToJson();
    SaveData again;
    const SaveData::LoadResult r2 = SaveData::Load(written, again, limits);
    if (!r2.readable || !r2.changes.empty()) return "a written save does not read back clean";
    if (!(again == save) || again.ToJson() != written) return "a written save reads back different";
    return {};
}

}  // namespace bf::fuzz
