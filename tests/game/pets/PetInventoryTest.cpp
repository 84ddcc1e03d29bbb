/*
 * Drives the pet inventory of a running game and checks that three views of it agree: the slots
 * and cards on screen, the player's live state and the save file. Slots are bought with gold
 * through their own buttons, owned pets are put on by tapping their cards, and the button of a
 * filled slot takes its pet off again. The tests open the inventory before they touch slots or
 * cards. Restart() then shows what is rebuilt from the save, so pets are looked up again through
 * PetAt afterwards instead of being compared with pointers held from before.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/SaveData.h"
#include "tests/game/pets/PetsFixture.h"

using namespace bf;
using namespace bf::game;
using bf::test::Shown;

namespace {

using PetInventory = test::PetsTest;

// What a slot offers: usable, locked behind a price, or not offered yet.
struct SlotOffer {
    bool usable;
    // False stands for a slot not offered yet; ExpectSlots then skips the lock and price checks.
    bool buttonShown;
    // Compared only when the slot is locked and its button is shown, so the "5000" given for slot
    // 2 in a new game is not checked.
    std::string price;  // shown on a locked slot
};

// Reads three entries whatever the length of the list, so callers must pass at least three offers,
// in slot order.
void ExpectSlots(test::PetGame& g, const std::vector<SlotOffer>& offers) {
    for (int k = 0; k < 3; ++k) {
        PetShopUI* slot = g.Slot(k);
        const SlotOffer& o = offers[static_cast<size_t>(k)];
        EXPECT_EQ(!slot->locked, o.usable) << "slot " << k;
        EXPECT_EQ(Shown(slot->equipButton), o.buttonShown) << "slot " << k;
        if (!o.buttonShown) continue;  // not offered yet: the slot is not on show at all
        EXPECT_EQ(Shown(slot->lockedIMG), !o.usable) << "slot " << k;
        if (!o.usable) {
            EXPECT_EQ(slot->unlockCostText->plainText(), o.price) << "slot " << k;
            EXPECT_TRUE(Shown(slot->unlockCostText)) << "slot " << k;
        } else {
            // The button doubles as buy and take-off: a usable slot with a pet has one listener,
            // an empty one has none, so pressing it cannot charge again.
            EXPECT_EQ(slot->equipButton->onClick.listenerCount(), slot->myData ? 1u : 0u)
                << "a usable slot offers nothing to buy, slot " << k;
        }
    }
}

TEST_F(PetInventory, ANewGameHasOneSlotAndOffersTheSecondAtFiveHundred) {
    game->OpenInventory();
    EXPECT_TRUE(Shown(game->inventory->panel));
    EXPECT_TRUE(Shown(game->inventory->closeButton));
    // The total is a sum over the equipped pets, not a product, so with none equipped it reads 0
    // and not 1.
    EXPECT_EQ(game->inventory->totalMultiplierText->text, "Current Multiplier x0");
    ExpectSlots(*game, {{true, true, ""}, {false, true, "500"}, {false, false, "5000"}});
    for (PetShopUI* card : game->inventory->petUIList) {
        EXPECT_FALSE(Shown(card->petIMG)) << "no owned pets: every card is empty";
        EXPECT_FALSE(Shown(card->multiplierText));
        EXPECT_FALSE(Shown(card->chanceText));
    }
}

TEST_F(PetInventory, BuyingSlotOneOffersSlotTwoAtFiveThousandAlsoAfterARestart) {
    game->player->AddGold(600);
    game->OpenInventory();
    game->Slot(1)->equipButton->Click();
    // 600 - 500 = 100, which also leaves too little for the 5000 of slot 2 below.
    EXPECT_EQ(game->player->Gold(), 100);
    EXPECT_EQ(game->player->playerUnlockedInventoryCount, 2);
    const std::vector<SlotOffer> offers{{true, true, ""}, {true, true, ""}, {false, true, "5000"}};
    ExpectSlots(*game, offers);
    // Read straight after the click: buying a slot must write the save by itself.
    EXPECT_EQ(test::SavedFile().playerData.petSlotUnlockedCount, 2);

    // Not enough gold for slot 2: a line in the log and nothing else.
    game->Slot(2)->equipButton->Click();
    EXPECT_TRUE(log.Contains("Not enough gold"));
    EXPECT_EQ(game->player->playerUnlockedInventoryCount, 2);
    EXPECT_EQ(game->player->Gold(), 100);

    Restart();
    game->OpenInventory();
    ExpectSlots(*game, offers);
    EXPECT_EQ(game->player->Gold(), 100);
}

TEST_F(PetInventory, ASlotWithoutAPriceIsRefusedWithAnError) {
    game->player->AddGold(600);
    game->OpenInventory();
    game->Slot(1)->secondUnlockCost = 0;
    // Locks the slot again after its price was changed, so that the click below meets the zero
    // price. The 600 gold rules out a refusal for lack of money.
    game->Slot(1)->SetToLocked(1);
    game->Slot(1)->equipButton->Click();
    EXPECT_TRUE(log.Contains("UNLOCK COST IS 0"));
    EXPECT_EQ(game->player->playerUnlockedInventoryCount, 1);
    EXPECT_EQ(game->player->Gold(), 600);
}

TEST_F(PetInventory, EquipABCUnequipBEquipDLeavesACDAlsoAfterARestart) {
    // Exactly the price of both extra slots: 500 + 5000.
    game->player->AddGold(5500);
    for (int i = 0; i < 4; ++i) game->Own(0, i);
    game->OpenInventory();
    game->Slot(1)->equipButton->Click();
    game->Slot(2)->equipButton->Click();
    ASSERT_EQ(game->player->playerUnlockedInventoryCount, 3);
    const auto A = game->PetAt(0, 0), B = game->PetAt(0, 1), C = game->PetAt(0, 2), D = game->PetAt(0, 3);
    // Each tap puts the pet in the next free slot, so the order of taps becomes the order of
    // petsEquipped.
    for (const auto& pet : {A, B, C}) game->TapOwned(pet);
    game->TapOwned(D);  // every slot is full: nothing happens
    EXPECT_EQ(game->player->petsEquipped, (std::vector<std::shared_ptr<PetData>>{A, B, C}));
    game->Slot(1)->equipButton->Click();  // B off
    game->TapOwned(D);
    // Taking B off closes the gap: C moves from slot 2 to slot 1, and D lands in slot 2 instead of
    // in B's old place.
    const std::vector<std::shared_ptr<PetData>> expected{A, C, D};
    EXPECT_EQ(game->player->petsEquipped, expected);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(game->Slot(k)->myData, expected[static_cast<size_t>(k)]);
    EXPECT_TRUE(Shown(game->Owned(0)->equippedMark)) << "A is marked as following";
    EXPECT_FALSE(Shown(game->Owned(1)->equippedMark)) << "B is not";
    // Pairs of site and pet index within that site, in slot order; {0, 2} is C.
    const std::vector<PetEquippedSaveData> slots{{0, 0}, {0, 2}, {0, 3}};
    EXPECT_EQ(test::SavedFile().playerData.petEquipped, slots);
    // A common and two rares of the first site: 1.1 + 1.2 + 1.2.
    EXPECT_EQ(game->inventory->totalMultiplierText->text, "Current Multiplier x3.5");

    Restart();
    const std::vector<std::shared_ptr<PetData>> restored{game->PetAt(0, 0), game->PetAt(0, 2),
                                                         game->PetAt(0, 3)};
    EXPECT_EQ(game->player->petsEquipped, restored);
    // The chain: A after the character, C after A, D after C.
    EXPECT_EQ(restored[0]->spawnedPet->followTarget, game->pc->transform());
    EXPECT_EQ(restored[1]->spawnedPet->followTarget, restored[0]->spawnedPet->transform());
    EXPECT_EQ(restored[2]->spawnedPet->followTarget, restored[1]->spawnedPet->transform());
}

TEST_F(PetInventory, TakingTheLastPetOffEmptiesItsSlotInTheSave) {
    game->Own(0, 0);
    game->OpenInventory();
    game->TapOwned(game->PetAt(0, 0));
    EXPECT_EQ(test::SavedFile().playerData.petEquipped, (std::vector<PetEquippedSaveData>{{0, 0}}));
    game->Slot(0)->equipButton->Click();
    EXPECT_TRUE(game->player->petsEquipped.empty());
    // The emptied slot stays in the save as an entry of -1, -1 instead of being dropped from the
    // list, and the load after the restart must read that as no pet.
    EXPECT_EQ(test::SavedFile().playerData.petEquipped, (std::vector<PetEquippedSaveData>{{-1, -1}}));
    EXPECT_FALSE(Shown(game->Slot(0)->petIMG));
    // The follower object still exists after the pet is taken off; it is deactivated, not
    // destroyed.
    EXPECT_FALSE(game->PetAt(0, 0)->spawnedPet->gameObject()->activeSelf()) << "its follower is put away";
    Restart();
    EXPECT_TRUE(game->player->petsEquipped.empty());
}

TEST_F(PetInventory, APetOfTheFirstSiteEquippedOnTheSecondComesBackAfterARestart) {
    game->save->SaveNewUnlockedLevel();
    game->player->AddGem(10);
    game->OpenShop(0);
    game->shop->rollButton->Click();
    const auto rolled = game->shop->petDataRolled;
    // The draw is random, so the index is kept here to be compared with the save and the restarted
    // game.
    const int index = game->shop->rolledPetIndex;
    game->Settle();
    game->shop->closeOutcomeButton->Click();
    game->levels->currentLevel = 1;  // the character walked over to the second site
    game->OpenInventory();
    game->TapOwned(rolled);
    // The saved site is the pet's own, 0, although currentLevel is 1 by now. Saving the current
    // site instead would bring back a different pet.
    EXPECT_EQ(test::SavedFile().playerData.petEquipped, (std::vector<PetEquippedSaveData>{{0, index}}));
    Restart();
    ASSERT_EQ(game->player->petsEquipped.size(), 1u);
    EXPECT_EQ(game->player->petsEquipped[0], game->PetAt(0, index));
    // With one pet equipped the total is that pet's own multiplier: on the first site 1.1 for a
    // common, 1.2 for a rare and 1.4 for an ultra-rare.
    EXPECT_EQ(game->player->totalMultiplier, 1.1f + (rolled->petTier == PetTier::COMMON ? 0.0f
                                                     : rolled->petTier == PetTier::RARE ? 0.1f
                                                                                        : 0.3f));
}

TEST_F(PetInventory, OwnedCardsNameTheirTierAndMultiplier) {
    game->Own(2, 4);  // an ultra-rare of the third site
    game->OpenInventory();
    PetShopUI* card = game->Owned(0);
    EXPECT_EQ(card->chanceText->text, "ULTRA_RARE");
    // 1.4 for the tier plus 0.1 for each site after the first: 1.4 + 2 * 0.1.
    EXPECT_EQ(card->multiplierText->text, "1.6x");
    EXPECT_EQ(card->myLevelIndex, 2) << "the card names the pet's own site";
    EXPECT_EQ(card->nameText->text, game->PetAt(2, 4)->petName);
    EXPECT_FALSE(Shown(game->Owned(1)->petIMG));
    game->inventory->closeButton->Click();
    // Lets the closing finish before visibility is checked.
    game->Settle();
    EXPECT_FALSE(Shown(game->inventory->panel));
    EXPECT_FALSE(Shown(game->inventory->blackBG));
    EXPECT_TRUE(Shown(game->inventory->showPetInventoryButton)) << "the show button stays";
}

}  // namespace
