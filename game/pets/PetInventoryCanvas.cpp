/*
 * Drives the pet inventory panel: opening it rebuilds the cards from the player's equipped and
 * owned pets, and taking a pet off rewrites the saved slots from that one onward. Initialize has
 * to run first, as it wires the buttons and gives the slot cards their starting locks. The
 * player's lists are the source for each refresh, and a card's position is the index it is given.
 * UnequipSlot changes the player and the save but calls no refresh itself.
 */
#include "game/pets/PetInventoryCanvas.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/SaveManager.h"
#include "game/core/Util.h"
#include "game/pets/PetCatalog.h"
#include "game/pets/PetShopUI.h"
#include "game/player/Player.h"
#include "game/services/AudioManager.h"

namespace bf::game {

namespace {
void ButtonSound() {
    if (AudioManager* audio = AudioManager::instance()) audio->PlayButtonSFX();
}
// An index with no card gives null, so a shorter card list skips that slot's setup instead of
// reading past the end.
PetShopUI* Slot(const std::vector<PetShopUI*>& slots, int32_t k) {
    return k >= 0 && k < static_cast<int32_t>(slots.size()) ? slots[static_cast<size_t>(k)] : nullptr;
}
}  // namespace

// Adds listeners without clearing earlier ones, so a second call would make each click act twice.
void PetInventoryCanvas::Initialize() {
    if (showPetInventoryButton)
        showPetInventoryButton->onClick.AddListener([this] {
            ButtonSound();
            ShowPetInventory();
        });
    if (closeButton)
        closeButton->onClick.AddListener([this] {
            ButtonSound();
            HidePetInventory();
        });
    if (equippedPetUIList.size() != SLOT_COUNT)
        Log::Error("the pet inventory has {} slot cards, not {}", equippedPetUIList.size(), SLOT_COUNT);
    if (PetShopUI* first = Slot(equippedPetUIList, 0)) {
        first->SetToUnlocked();
        first->SetEquipButtonState(true);
    }
    if (PetShopUI* second = Slot(equippedPetUIList, 1)) {
        second->SetToLocked(1);
        second->SetEquipButtonState(true);
    }
    // The third slot's offer stays hidden until the second slot is bought; OnUnlockSecondSlot, or
    // a refresh with an unlocked count of at least 2, brings it out.
    if (PetShopUI* third = Slot(equippedPetUIList, 2)) {
        third->SetToLocked(2);
        third->SetEquipButtonState(false);
    }
}

void PetInventoryCanvas::ShowPetInventory() {
    open_ = true;
    Util::SetActive(blackBG, true);
    Util::SetActive(panel, true);
    // Hidden until the animation's callback shows it, so a tap on it cannot start the closing
    // animation before then.
    Util::SetActive(closeButton, false);
    Util::DoOpenPanelAnimation(panel ? panel->transform() : nullptr,
                               [this] { Util::SetActive(closeButton, true); });
    RefreshInventoryUI();
}

void PetInventoryCanvas::HidePetInventory() {
    // The panel and open_ change only in the callback, so isOpen() still answers true until it
    // runs.
    Util::DOClosePanelAnimation(panel ? panel->transform() : nullptr, [this] {
        Util::SetActive(panel, false);
        Util::SetActive(blackBG, false);
        Util::SetActive(closeButton, false);
        open_ = false;
    });
}

void PetInventoryCanvas::RefreshInventoryUI() {
    Player* player = Player::instance();
    if (!player) return;
    if (totalMultiplierText)
        totalMultiplierText->text = "Current Multiplier x" + PetShopUI::FormatFloat(player->totalMultiplier);

    const auto& equipped = player->petsEquipped;
    for (int32_t k = 0; k < static_cast<int32_t>(equippedPetUIList.size()); ++k) {
        PetShopUI* card = equippedPetUIList[static_cast<size_t>(k)];
        if (!card) continue;
        // Equipped pets fill the slots from the front without gaps, so card k shows pet k and the
        // cards after the last pet are set up by index alone.
        if (k < static_cast<int32_t>(equipped.size()))
            card->Initialize(equipped[static_cast<size_t>(k)],
                             PetCatalog::SiteOf(equipped[static_cast<size_t>(k)]), k, true, true);
        else
            card->Initialize(k);
    }

    // Runs after the cards are built, so the unlocked state is applied on top of what Initialize
    // left. With a count of 2 it unlocks cards 0 and 1 and skips card 2, whose button the check
    // below then shows.
    for (int32_t k = 0; k < static_cast<int32_t>(equippedPetUIList.size()); ++k) {
        PetShopUI* card = equippedPetUIList[static_cast<size_t>(k)];
        if (!card || k >= player->playerUnlockedInventoryCount) continue;
        card->SetToUnlocked();
        // A usable slot offers nothing to buy; an empty one has nothing to take off either.
        if (!card->myData && card->equipButton) card->equipButton->onClick.RemoveAllListeners();
        card->SetEquipButtonState(true);
    }
    if (player->playerUnlockedInventoryCount >= 2)
        if (PetShopUI* third = Slot(equippedPetUIList, 2)) third->SetEquipButtonState(true);

    const auto& owned = player->petsOwned;
    for (int32_t k = 0; k < static_cast<int32_t>(petUIList.size()); ++k) {
        PetShopUI* card = petUIList[static_cast<size_t>(k)];
        if (!card) continue;
        if (k < static_cast<int32_t>(owned.size())) {
            card->gameObject()->SetActive(true);
            const auto& pet = owned[static_cast<size_t>(k)];
            card->Initialize(pet, PetCatalog::SiteOf(pet), k, true, false);
        } else {
            card->Initialize(k);
            // Has to follow Initialize, or any listener added there would survive on a card that
            // stands for no pet.
            if (card->equipButton) card->equipButton->onClick.RemoveAllListeners();
            card->SetEquipButtonState(false);
        }
    }
}

void PetInventoryCanvas::OnUnlockSecondSlot() {
    if (PetShopUI* third = Slot(equippedPetUIList, 2)) third->SetEquipButtonState(true);
}

void PetInventoryCanvas::UnequipSlot(int32_t slot) {
    Player* player = Player::instance();
    if (!player || slot < 0 || slot >= static_cast<int32_t>(player->petsEquipped.size())) return;
    // Copied before UnequipPet, because afterwards this position holds the next pet or lies past
    // the end.
    const std::string name = player->petsEquipped[static_cast<size_t>(slot)]->petName;
    player->UnequipPet(slot);
    SaveManager* save = SaveManager::instance();
    if (!save) return;
    // The saved slots follow the equipped pets in order: the ones behind move up one place and
    // the last one used becomes empty.
    const auto& equipped = player->petsEquipped;
    // Running on to k == size is what clears the vacated place. With pets A, B, C and slot 0 taken
    // off, size is 2: slots 0 and 1 are saved as B and C, and slot 2 as -1, -1. Slots before the
    // removed one keep their pets and are not written.
    for (int32_t k = slot; k <= static_cast<int32_t>(equipped.size()); ++k) {
        if (k < static_cast<int32_t>(equipped.size())) {
            const auto& pet = equipped[static_cast<size_t>(k)];
            const int32_t site = PetCatalog::SiteOf(pet);
            save->SavePlayerPetEquip(k, site, PetCatalog::IndexOf(site, pet));
        } else {
            save->SavePlayerPetEquip(k, -1, -1);
        }
    }
    Log::Info("{} taken off; {} pets follow", name, equipped.size());
}

}  // namespace bf::game
