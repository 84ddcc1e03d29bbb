#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "game/core/PetData.h"

namespace bf {
class Button;
class Image;
class Text;
}  // namespace bf

namespace bf::game {

// One pet card. In the pet shop it shows a pet of the site with its multiplier and roll
// chance; in the pet inventory it is an owned pet (a tap equips it), an equipped pet in a slot
// (a tap takes it off), or an empty card, and a slot card can be locked behind a gold price.
class PetShopUI : public Component {
  public:
    // What a tier gives on dig site `levelIndex`: its weight in a roll and its multiplier.
    struct TierValues {
        float rollChance = 0;
        float multiplier = 0;
    };
    // The tier rule: 0.25, 0.10, 0.05 and 1.1, 1.2, 1.4 plus a tenth per site index.
    static TierValues TierRule(PetTier tier, int32_t levelIndex);
    // "COMMON", "RARE" or "ULTRA_RARE".
    static std::string TierName(PetTier tier);
    // A float as the game's panels print it: at most seven significant digits, so 1.2 + 0.1
    // shows as 1.3.
    static std::string FormatFloat(float value);

    Text* multiplierText = nullptr;
    Text* chanceText = nullptr;
    Text* nameText = nullptr;  // the pet's name (optional)
    Button* equipButton = nullptr;
    Image* petIMG = nullptr;
    Image* lockedIMG = nullptr;      // over a locked slot
    Text* unlockCostText = nullptr;  // a locked slot's price (optional)
    Image* tierIMG = nullptr;        // tinted with the pet's tier colour (optional)
    Image* equippedMark = nullptr;   // on an owned card whose pet is equipped (optional)
    Color tierColors[3] = {Colors::WHITE, Colors::WHITE, Colors::WHITE};
    Color emptyColor = Colors::WHITE;  // tierIMG of an empty card

    // The pet the card stands for.
    std::shared_ptr<PetData> myData;
    // The dig site whose pet list holds myData.
    int32_t myLevelIndex = 0;
    int32_t uiIndex = -1;  // card index, slot or list position
    bool inventory = false;
    bool equipped = false;  // the card stands for an equipped pet
    bool locked = true;     // a slot not yet bought
    int32_t myUnlockCost = 0;
    int32_t secondUnlockCost = 500;
    int32_t thirdUnlockCost = 5000;

    std::string multiplierTextFormat = "{0}x";
    std::string chanceTextFormat = "{0}%";
    std::string unlockCostTextFormat = "{0}";

    // Shows `dataRef` (shop mode, or inventory mode with `inventory`).
    void Initialize(const std::shared_ptr<PetData>& dataRef, int32_t levelIndex, int32_t uiIndex,
                    bool inventory = false, bool equipped = false);
    // An empty card: no picture, no texts (the button keeps its state).
    void Initialize(int32_t uiIndex);
    // Writes the tier rule's chance and multiplier into the pet's record.
    void SetPetDataTier();
    // Locks slot `index` behind its price; a tap buys it.
    void SetToLocked(int32_t index);
    void SetToUnlocked();
    void SetEquipButtonState(bool state);

  private:
    void ShowPet();
    void OnInventoryClick();
    void BuySlot(int32_t index);
};

}  // namespace bf::game
