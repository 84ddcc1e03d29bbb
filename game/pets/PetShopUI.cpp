/*
 * Paints one pet card and wires its button. Initialize with a record stores the card's mode fields
 * first, lets ShowPet paint the shared parts, then fills the texts and, for an inventory card,
 * attaches the tap listener. Taps go to Player or the inventory canvas, and the canvas is then
 * told to refresh. A shop card also writes tier values into the shared PetData, which Player later
 * reads when it adds up multipliers.
 */
#include "game/pets/PetShopUI.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Util.h"
#include "game/pets/PetCatalog.h"
#include "game/pets/PetInventoryCanvas.h"
#include "game/player/Player.h"
#include "game/ui/UIManager.h"

namespace bf::game {

// Only the multiplier grows with the site: a RARE pet on index 2 gets 1.2 + 0.2 = 1.4 while its
// chance stays 0.10.
PetShopUI::TierValues PetShopUI::TierRule(PetTier tier, int32_t levelIndex) {
    const float step = static_cast<float>(levelIndex) * 0.1f;
    switch (tier) {
        case PetTier::COMMON:
            return {0.25f, 1.1f + step};
        case PetTier::RARE:
            return {0.10f, 1.2f + step};
        case PetTier::ULTRA_RARE:
            return {0.05f, 1.4f + step};
    }
    return {};
}

std::string PetShopUI::TierName(PetTier tier) {
    switch (tier) {
        case PetTier::COMMON:
            return "COMMON";
        case PetTier::RARE:
            return "RARE";
        case PetTier::ULTRA_RARE:
            return "ULTRA_RARE";
    }
    return "UNKNOWN";
}

std::string PetShopUI::FormatFloat(float value) {
    return fmt::format("{:.7g}", value);
}

void PetShopUI::ShowPet() {
    Util::SetActive(equipButton, true);
    Util::SetActive(multiplierText, true);
    Util::SetActive(chanceText, true);
    Util::SetActive(nameText, true);
    Util::SetActive(petIMG, true);
    if (petIMG) petIMG->sprite = myData ? myData->petSprite : nullptr;
    if (nameText) nameText->text = myData ? myData->petName : std::string();
    if (tierIMG && myData) {
        const int tier = static_cast<int>(myData->petTier);
        // The range check keeps a tier outside the three colours from indexing past tierColors.
        tierIMG->color = tier >= 0 && tier < 3 ? tierColors[tier] : emptyColor;
    }
    bool worn = false;
    // Only owned cards in the inventory list get the mark, not slot cards. The search compares
    // record pointers, so it depends on the card and the player sharing one PetData.
    if (inventory && !equipped && myData)
        if (Player* player = Player::instance())
            worn = std::find(player->petsEquipped.begin(), player->petsEquipped.end(), myData) !=
                   player->petsEquipped.end();
    Util::SetActive(equippedMark, worn);
}

void PetShopUI::Initialize(const std::shared_ptr<PetData>& dataRef, int32_t levelIndex, int32_t index,
                           bool inventoryMode, bool equippedCard) {
    // A card filled again would otherwise stack listeners, and one tap would run OnInventoryClick
    // twice.
    if (equipButton) equipButton->onClick.RemoveAllListeners();
    myData = dataRef;
    myLevelIndex = levelIndex;
    equipped = equippedCard;
    inventory = inventoryMode;
    uiIndex = index;
    ShowPet();
    if (!myData) return;

    if (!inventory) {
        // Must run before the texts, which print the multiplier and chance it writes.
        SetPetDataTier();
        if (multiplierText)
            multiplierText->text =
                fmt::format(fmt::runtime(multiplierTextFormat), FormatFloat(myData->multiplier));
        if (chanceText)
            chanceText->text =
                fmt::format(fmt::runtime(chanceTextFormat), FormatFloat(myData->rollChance * 100.0f));
        // A shop card is only a picture: nothing to press.
        Util::SetActive(equipButton, false);
        return;
    }

    // An inventory card names its pet's own site, whichever site the player stands on.
    int32_t site = PetCatalog::SiteOf(myData);
    // EquipPet looks the pet up in this site's list and saves the site with it; a negative answer
    // keeps the caller's index.
    if (site >= 0) myLevelIndex = site;
    if (multiplierText)
        multiplierText->text =
            fmt::format(fmt::runtime(multiplierTextFormat), FormatFloat(myData->multiplier));
    if (chanceText) chanceText->text = TierName(myData->petTier);
    if (equipButton) equipButton->onClick.AddListener([this] { OnInventoryClick(); });
}

// The old tap listener is not removed, but OnInventoryClick returns at once while myData is null.
void PetShopUI::Initialize(int32_t index) {
    uiIndex = index;
    myData = nullptr;
    equipped = false;
    Util::SetActive(multiplierText, false);
    Util::SetActive(petIMG, false);
    Util::SetActive(chanceText, false);
    Util::SetActive(nameText, false);
    Util::SetActive(equippedMark, false);
    if (tierIMG) tierIMG->color = emptyColor;
}

void PetShopUI::SetPetDataTier() {
    if (!myData) return;
    switch (myData->petTier) {
        case PetTier::COMMON:
        case PetTier::RARE:
        case PetTier::ULTRA_RARE: {
            TierValues v = TierRule(myData->petTier, myLevelIndex);
            myData->rollChance = v.rollChance;
            myData->multiplier = v.multiplier;
            break;
        }
    }
}

void PetShopUI::OnInventoryClick() {
    Player* player = Player::instance();
    UIManager* ui = UIManager::instance();
    if (!player || !myData) return;
    if (equipped) {
        if (ui && ui->inventoryCanvas) ui->inventoryCanvas->UnequipSlot(uiIndex);
    } else {
        // EquipPet reports no result, so a grown list is the sign that it did not refuse.
        const size_t before = player->petsEquipped.size();
        player->EquipPet(*this);
        if (player->petsEquipped.size() > before)
            Log::Info("{} equipped: {} pets follow, gold multiplier {}", myData->petName,
                      player->petsEquipped.size(), FormatFloat(player->totalMultiplier));
    }
    if (ui && ui->inventoryCanvas) ui->inventoryCanvas->RefreshInventoryUI();
}

// The index counts from 0, so 1 is the second slot at 500 gold and 2 the third at 5000 by default.
void PetShopUI::SetToLocked(int32_t index) {
    if (equipButton) equipButton->onClick.RemoveAllListeners();
    locked = true;
    Util::SetActive(lockedIMG, true);
    myUnlockCost = index == 2 ? thirdUnlockCost : secondUnlockCost;
    if (unlockCostText) {
        unlockCostText->text = fmt::format(fmt::runtime(unlockCostTextFormat), myUnlockCost);
        Util::SetActive(unlockCostText, true);
    }
    if (equipButton) equipButton->onClick.AddListener([this, index] { BuySlot(index); });
}

void PetShopUI::BuySlot(int32_t index) {
    // MinusGold ignores amounts of 0 or less, so without this stop the slot would be given away.
    if (myUnlockCost <= 0) {
        Log::Error("UNLOCK COST IS 0");
        return;
    }
    Player* player = Player::instance();
    if (!player) return;
    // MinusGold silently pays nothing when the purse is short, so the purse is tested before the
    // slot is granted.
    if (player->Gold() < myUnlockCost) {
        Log::Info("Not enough gold");
        return;
    }
    // Removed before paying, so another tap on this card cannot buy a second slot.
    if (equipButton) equipButton->onClick.RemoveAllListeners();
    player->MinusGold(myUnlockCost, true);
    player->OnUnlockNewPetSlot();
    Log::Info("pet slot {} bought for {} gold", index + 1, myUnlockCost);
    UIManager* ui = UIManager::instance();
    PetInventoryCanvas* canvas = ui ? ui->inventoryCanvas : nullptr;
    if (!canvas) return;
    canvas->RefreshInventoryUI();
    if (index == 1) canvas->OnUnlockSecondSlot();
}

void PetShopUI::SetToUnlocked() {
    locked = false;
    Util::SetActive(lockedIMG, false);
    Util::SetActive(unlockCostText, false);
}

void PetShopUI::SetEquipButtonState(bool state) {
    Util::SetActive(equipButton, state);
}

}  // namespace bf::game
