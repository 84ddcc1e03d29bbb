#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace bf {
class Button;
class RectTransform;
class Text;
}  // namespace bf

namespace bf::game {

class PetShopUI;

// The pet inventory: the player's gold multiplier, the three equip slots (the first free, the
// second and third bought with gold) and a card for every owned pet. Tapping an owned pet
// equips it into the next free slot; tapping a slot's pet takes it off.
class PetInventoryCanvas : public Component {
  public:
    static constexpr int32_t SLOT_COUNT = 3;

    RectTransform* blackBG = nullptr;
    RectTransform* panel = nullptr;
    Button* closeButton = nullptr;
    Button* showPetInventoryButton = nullptr;
    Text* totalMultiplierText = nullptr;
    // Cards for owned pets, in the order they were obtained.
    std::vector<PetShopUI*> petUIList;
    // Exactly three cards: slots 0, 1 and 2.
    std::vector<PetShopUI*> equippedPetUIList;

    // Wires the buttons and sets the slots up; called once by the UI manager.
    void Initialize();
    void ShowPetInventory();
    void HidePetInventory();
    // Builds every card again from the player's pets and slots.
    void RefreshInventoryUI();
    // Slot 1 is bought: slot 2 shows its offer.
    void OnUnlockSecondSlot();
    // Takes the pet in `slot` off and saves the slots as they now stand (the ones behind it
    // move up, the last becomes empty).
    void UnequipSlot(int32_t slot);

    bool isOpen() const { return open_; }

  private:
    bool open_ = false;
};

}  // namespace bf::game
