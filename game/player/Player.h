#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "game/core/PetData.h"
#include "game/core/SaveData.h"
#include "game/core/Singleton.h"

namespace bf::game {

class PetShopUI;

// The player's purse and progression: gold, gems, the bones carried against the carry
// capacity, level and experience, the pets owned and equipped and the gold multiplier they
// give. Every change of gold, gems, level, experience or pets is saved at once.
class Player : public Singleton<Player> {
  public:
    // The most pets that can follow the character.
    static constexpr int32_t MAX_PETS_EQUIPPED = 3;
    // Gold credits show at the character, drawn this far either way along x.
    static constexpr float FLOATING_TEXT_SPREAD = 2.0f;

    int32_t collectibleAmt = 0;  // bones carried
    int32_t playerLevel = 1;
    int32_t maxCarryCapacity = 30;
    int32_t collectedExp = 0;  // toward the next level
    int32_t expToLevel = 50;
    // Records of the level data, shared, never copied.
    std::vector<std::shared_ptr<PetData>> petsOwned;
    std::vector<std::shared_ptr<PetData>> petsEquipped;  // in follow order
    int32_t playerUnlockedInventoryCount = 1;             // pet slots, 1 to 3
    // The sum of the equipped pets' multipliers; 0 means gold is not multiplied.
    float totalMultiplier = 0;

    int32_t Gold() const { return gold; }
    int32_t Gem() const { return gem; }
    int32_t totalPetEquippedCount() const { return totalPetEquipped; }

    void Awake() override;

    void CalculateExpToLevel();
    void CalculateCollectCap();
    void Initialize();
    // The capacity the level below the current one had.
    int32_t CalculatePreviousCarryCap() const;
    // Experience toward the next level, 0 to 1.
    float CalculateExpFillAmt() const;
    // One point of experience for a broken dirt block.
    void GainExp();
    void LevelUp();
    bool IsCarryFull() const;

    void AddCollectible(int32_t amt, bool updateUI = true);
    void MinusCollectible(int32_t amt, bool updateUI = true);
    // Adds gold times the pets' multiplier.
    void AddGold(int32_t amt, bool updateUI = true, bool showFloatingText = false);
    // Pays gold: all of it or, when the purse holds less, nothing.
    void MinusGold(int32_t amt, bool updateUI = true);
    void AddGem(int32_t amt, bool updateUI = true);
    void MinusGem(int32_t amt, bool updateUI = true);
    void UpdatePlayerGoldUI();
    void UpdatePlayerGemUI();

    void UnlockNewPet(const std::shared_ptr<PetData>& petData);
    // Equips the card's pet into the next free slot; its follower joins the end of the chain.
    void EquipPet(const PetShopUI& petShop);
    // Takes the pet at `index` of petsEquipped off and closes the chain behind it.
    void UnequipPet(int32_t index);
    void HideAllPet();
    void ShowAllPet();
    void OnUnlockNewPetSlot();

    // Restores the purse, the level, the experience and the pets from the save.
    void OnLoad(const PlayerSaveData& playerData);

  private:
    // The four tuning values of the level manager (its defaults without one).
    struct Tuning {
        int32_t baseCarry = 30, carryStep = 3, baseExp = 50, expStep = 5;
    };
    static Tuning ReadTuning();
    // Where pets and gold credits appear.
    static Vec3 CharacterPosition();
    // Appends `data` to the follow chain: its follower comes out at the character and walks
    // after the previous pet, or after the character when it is the first.
    void AttachFollower(const std::shared_ptr<PetData>& data);
    void RebuildFollowChain();
    void SumMultiplier();

    int32_t totalPetEquipped = 0;
    int32_t gold = 0;
    int32_t gem = 0;
};

}  // namespace bf::game
