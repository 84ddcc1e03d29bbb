/*
 * Holds the player's counters and applies their rules: changes are checked, held in range, then
 * passed on to the HUD, the UI manager and the save. The level decides both the experience
 * threshold and the carry capacity, so these are worked out again when the level changes. For
 * pets, petsEquipped, totalPetEquipped and totalMultiplier describe one state and move together,
 * while AttachFollower and RebuildFollowChain keep each follower walking behind the one before it.
 * OnLoad restores the counters first, then the owned and equipped pets, then the level-based
 * limits.
 */
#include "game/player/Player.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/Amounts.h"
#include "game/core/Const.h"
#include "game/core/SaveManager.h"
#include "game/dig/LevelManager.h"
#include "game/helpers/AIManager.h"
#include "game/pets/Pet.h"
#include "game/pets/PetCatalog.h"
#include "game/pets/PetShopUI.h"
#include "game/player/LevelFormula.h"
#include "game/player/PlayerController.h"
#include "game/ui/FloatingNameText.h"
#include "game/ui/InGameCanvas.h"
#include "game/ui/UIManager.h"

namespace bf::game {

namespace {

using Amounts::SaturatingAdd;

// The multiplied amount: the product in single precision, rounded half to even, held inside
// the 32-bit range.
int32_t Multiplied(float multiplier, int32_t amt) {
    // A float holds whole numbers exactly only up to 16,777,216, so larger amounts can shift by a
    // few units. As an example of the rounding, 1.5 times 3 is 4.5 and gives 4.
    return Amounts::Rounded(multiplier * static_cast<float>(amt));
}

// Compares pointers, not contents: two records with equal fields count as different pets.
template <class List>
bool Contains(const List& list, const std::shared_ptr<PetData>& data) {
    return std::find(list.begin(), list.end(), data) != list.end();
}

FloatingNameText* NameTag() {
    PlayerController* pc = PlayerController::instance();
    return pc ? pc->playerFloatingName : nullptr;
}

}  // namespace

void Player::Awake() {
    RegisterSingleton();
}

Player::Tuning Player::ReadTuning() {
    Tuning t;
    if (LevelManager* lm = LevelManager::instance()) {
        t.baseCarry = lm->playerBaseCarryCapacity;
        t.carryStep = lm->playerIncrementValueCarryCap;
        t.baseExp = lm->playerBaseExpValue;
        t.expStep = lm->playerIncrementExpValue;
    }
    return t;
}

Vec3 Player::CharacterPosition() {
    PlayerController* pc = PlayerController::instance();
    return pc ? pc->transform()->position() : Vec3(0.0f);
}

// With the default tuning level 1 needs 50 and level 4 needs 50 + 5 * 3 = 65.
void Player::CalculateExpToLevel() {
    Tuning t = ReadTuning();
    expToLevel = LevelFormula(t.baseExp, t.expStep, playerLevel, 1);
}

void Player::CalculateCollectCap() {
    Tuning t = ReadTuning();
    maxCarryCapacity = LevelFormula(t.baseCarry, t.carryStep, playerLevel, 1);
}

void Player::Initialize() {
    CalculateExpToLevel();
    CalculateCollectCap();
}

// Counting steps from 2 instead of 1 yields the capacity one level lower: at level 4 the defaults
// give 30 + 3 * 2 = 36 against the current 39.
int32_t Player::CalculatePreviousCarryCap() const {
    Tuning t = ReadTuning();
    return LevelFormula(t.baseCarry, t.carryStep, playerLevel, 2);
}

float Player::CalculateExpFillAmt() const {
    return static_cast<float>(collectedExp) / static_cast<float>(expToLevel);
}

void Player::GainExp() {
    collectedExp = SaturatingAdd(collectedExp, 1);
    if (collectedExp >= expToLevel) {
        // The surplus carries over, and one call raises at most one level. At the top level
        // LevelUp returns at once, so the bar just starts over.
        collectedExp -= expToLevel;
        LevelUp();
    }
    if (FloatingNameText* tag = NameTag())
        tag->UpdateFloatingNameText(playerLevel, PlayerController::instance()->currentCollectibleCounter,
                                    maxCarryCapacity, CalculateExpFillAmt());
    if (SaveManager* sm = SaveManager::instance()) sm->SavePlayerExp(collectedExp);
}

void Player::LevelUp() {
    // The top level a save can hold is where levelling stops.
    if (playerLevel >= SaveLimits::MAX_PLAYER_LEVEL) return;
    if (FloatingNameText* tag = NameTag()) tag->LevelUp();
    playerLevel += 1;
    CalculateExpToLevel();
    CalculateCollectCap();
    Log::Info("player level {}: {} experience to the next, carries {}", playerLevel, expToLevel,
              maxCarryCapacity);
    if (SaveManager* sm = SaveManager::instance()) sm->SavePlayerLevel(playerLevel);
}

// Tests with >= because AddCollectible checks for room only before adding: 29 of 30 plus 5 ends at
// 34.
bool Player::IsCarryFull() const {
    return collectibleAmt >= maxCarryCapacity;
}

void Player::AddCollectible(int32_t amt, bool) {
    if (amt <= 0) return;
    if (collectibleAmt < maxCarryCapacity) collectibleAmt += amt;
}

// Takes all or nothing, so a caller that may ask for too much has to cap the amount first, as
// EarnMoneyAds does.
void Player::MinusCollectible(int32_t amt, bool) {
    if (amt <= 0 || amt > collectibleAmt) return;
    collectibleAmt -= amt;
}

void Player::AddGold(int32_t amt, bool updateUI, bool showFloatingText) {
    if (amt <= 0) return;
    if (totalMultiplier > 0) amt = Multiplied(totalMultiplier, amt);
    gold = SaturatingAdd(gold, amt);
    if (showFloatingText) {
        if (UIManager* ui = UIManager::instance()) {
            Vec3 at = CharacterPosition();
            at.x += Random::Global().Range(-FLOATING_TEXT_SPREAD, FLOATING_TEXT_SPREAD);
            ui->ShowFloatingText(fmt::format("+ {}{}", amt, Const::GOLD_COIN), at, 0.5f, 5, 0);
        }
    }
    // With updateUI false the HUD text lags until UpdatePlayerGoldUI is called, but OnGoldChange
    // and the save still get the new total.
    if (updateUI) UpdatePlayerGoldUI();
    if (UIManager* ui = UIManager::instance()) ui->OnGoldChange(gold);
    if (SaveManager* sm = SaveManager::instance()) sm->SavePlayerGold(gold);
}

void Player::MinusGold(int32_t amt, bool updateUI) {
    // A refused payment gives no sign, so callers compare with Gold() beforehand.
    if (amt <= 0 || gold < amt) return;
    gold -= amt;
    if (updateUI) UpdatePlayerGoldUI();
    if (UIManager* ui = UIManager::instance()) ui->OnGoldChange(gold);
    if (SaveManager* sm = SaveManager::instance()) sm->SavePlayerGold(gold);
}

void Player::AddGem(int32_t amt, bool updateUI) {
    if (amt <= 0) return;
    gem = SaturatingAdd(gem, amt);
    if (updateUI) UpdatePlayerGemUI();
    if (SaveManager* sm = SaveManager::instance()) sm->SavePlayerGem(gem);
}

void Player::MinusGem(int32_t amt, bool updateUI) {
    if (amt <= 0 || gem < amt) return;
    gem -= amt;
    if (updateUI) UpdatePlayerGemUI();
    if (SaveManager* sm = SaveManager::instance()) sm->SavePlayerGem(gem);
}

void Player::UpdatePlayerGoldUI() {
    UIManager* ui = UIManager::instance();
    if (ui && ui->inGameCanvas) ui->inGameCanvas->UpdatePlayerGoldText(gold);
}

void Player::UpdatePlayerGemUI() {
    UIManager* ui = UIManager::instance();
    if (ui && ui->inGameCanvas) ui->inGameCanvas->UpdatePlayerGemText(gem);
}

// ---------------------------------------------------------------- pets

void Player::UnlockNewPet(const std::shared_ptr<PetData>& petData) {
    // A null or already owned record is ignored, so a pet listed twice in a save is added once.
    if (!petData || Contains(petsOwned, petData)) return;
    petsOwned.push_back(petData);
}

// Must run before totalPetEquipped is raised: the new record is already last in petsEquipped, and
// totalPetEquipped - 1 names the pet ahead of it. With two pets equipped and a third just added,
// that is index 1. If that pet has no follower out, the character becomes the target.
void Player::AttachFollower(const std::shared_ptr<PetData>& data) {
    Transform* target = nullptr;
    if (totalPetEquipped > 0) {
        const auto& before = petsEquipped[static_cast<size_t>(totalPetEquipped - 1)];
        if (before && before->spawnedPet) target = before->spawnedPet->transform();
    }
    if (!target)
        if (PlayerController* pc = PlayerController::instance()) target = pc->transform();
    AIManager* ai = AIManager::instance();
    if (Pet* pet = ai ? ai->SpawnPet(*data, CharacterPosition()) : nullptr) pet->Initialize(target);
}

void Player::EquipPet(const PetShopUI& petShop) {
    const std::shared_ptr<PetData>& data = petShop.myData;
    if (!data || !Contains(petsOwned, data)) return;
    // This is the limit of slots bought; the next line holds the hard limit of 3 and the ban on
    // equipping one pet twice.
    if (totalPetEquipped >= playerUnlockedInventoryCount) return;
    if (petsEquipped.size() >= static_cast<size_t>(MAX_PETS_EQUIPPED) || Contains(petsEquipped, data)) return;

    petsEquipped.push_back(data);
    AttachFollower(data);

    int32_t petIndex = PetCatalog::IndexOf(petShop.myLevelIndex, data);
    if (petIndex >= 0) {
        // totalPetEquipped has not been raised yet, so it is the zero-based slot of the new pet.
        if (SaveManager* sm = SaveManager::instance())
            sm->SavePlayerPetEquip(totalPetEquipped, petShop.myLevelIndex, petIndex);
    } else {
        // Saving an index that names no pet would equip nothing, or the wrong pet, next time.
        Log::Error("EquipPet: pet \"{}\" is not in the pet list of site {}; the slot is not saved",
                   data->petName, petShop.myLevelIndex);
    }
    // Multipliers are summed, not multiplied together: pets of 1.1 and 1.2 give 2.3 times the
    // gold.
    totalMultiplier += data->multiplier;
    totalPetEquipped += 1;
}

void Player::UnequipPet(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(petsEquipped.size())) return;
    std::shared_ptr<PetData> data = petsEquipped[static_cast<size_t>(index)];
    if (!data) return;
    if (AIManager* ai = AIManager::instance()) ai->PoolPet(data->spawnedPet);
    // Pets behind the gap move down one index, and the one right behind loses its target, which is
    // why the chain is built again below.
    petsEquipped.erase(petsEquipped.begin() + index);
    totalPetEquipped -= 1;
    // Summed again rather than subtracted: float remainders would leave a multiplier of
    // almost nothing once the last pet is off, and every coin would then round to 0 gold.
    SumMultiplier();
    RebuildFollowChain();
}

void Player::SumMultiplier() {
    totalMultiplier = 0;
    for (const auto& pet : petsEquipped)
        if (pet) totalMultiplier += pet->multiplier;
}

void Player::RebuildFollowChain() {
    PlayerController* pc = PlayerController::instance();
    Transform* target = pc ? pc->transform() : nullptr;
    for (const auto& data : petsEquipped) {
        // A pet with no follower is passed over, and the next one walks behind the last follower
        // found.
        if (!data || !data->spawnedPet) continue;
        data->spawnedPet->Initialize(target);
        target = data->spawnedPet->transform();
    }
}

// petsEquipped stays as it is, so hidden pets still multiply gold.
void Player::HideAllPet() {
    AIManager* ai = AIManager::instance();
    if (!ai) return;
    for (const auto& data : petsEquipped)
        if (data) ai->PoolPet(data->spawnedPet);
}

void Player::ShowAllPet() {
    AIManager* ai = AIManager::instance();
    if (!ai) return;
    Vec3 at = CharacterPosition();
    for (const auto& data : petsEquipped)
        if (data) ai->SpawnPet(*data, at);
}

void Player::OnUnlockNewPetSlot() {
    if (playerUnlockedInventoryCount >= MAX_PETS_EQUIPPED) return;
    playerUnlockedInventoryCount += 1;
    if (SaveManager* sm = SaveManager::instance())
        sm->SavePlayerPetSlotUnlockCount(playerUnlockedInventoryCount);
}

// ---------------------------------------------------------------- loading

void Player::OnLoad(const PlayerSaveData& playerData) {
    // Set directly, not through AddGold, which would write the amount straight back to the save.
    gold = playerData.gold;
    UpdatePlayerGoldUI();
    gem = playerData.gem;
    UpdatePlayerGemUI();
    playerLevel = playerData.playerLevel;
    collectedExp = playerData.currentExp;
    playerUnlockedInventoryCount = playerData.petSlotUnlockedCount;

    for (size_t site = 0; site < playerData.petsUnlocked.size(); ++site)
        for (int32_t index : playerData.petsUnlocked[site].petIndexUnlocked) {
            std::shared_ptr<PetData> pet = PetCatalog::SitePet(static_cast<int32_t>(site), index);
            if (pet) {
                UnlockNewPet(pet);
            } else {
                Log::Error("OnLoad: site {} has no pet {}; that owned pet is skipped", site, index);
            }
        }

    for (const PetEquippedSaveData& slot : playerData.petEquipped) {
        if (slot.empty()) continue;
        std::shared_ptr<PetData> pet = PetCatalog::SitePet(slot.levelIndex, slot.petDataIndex);
        if (!pet) {
            Log::Error("OnLoad: site {} has no pet {}; that pet slot stays empty", slot.levelIndex,
                       slot.petDataIndex);
            continue;
        }
        // A pet listed twice or a fourth pet is dropped. Filled slots close up: saved slots 0 and
        // 2 become positions 0 and 1.
        if (Contains(petsEquipped, pet) || petsEquipped.size() >= static_cast<size_t>(MAX_PETS_EQUIPPED))
            continue;
        petsEquipped.push_back(pet);
        AttachFollower(pet);
        totalMultiplier += pet->multiplier;
        totalPetEquipped += 1;
    }

    // Needs the playerLevel restored above; until then the limits belong to the old level.
    CalculateExpToLevel();
    CalculateCollectCap();
}

}  // namespace bf::game
