#include <gtest/gtest.h>

#include "game/pets/PetShopUI.h"
#include "tests/game/checkpoints/CheckPointFixture.h"

using namespace bf;
using namespace bf::game;
using bf::test::DT;

namespace {

// Bones sold at the earn-money station with pets following: each bone's price comes in times
// the pets' summed multiplier, and the save holds the multiplied purse.
struct PetsSell : test::CheckPointScene {
    void SetUp() override {
        CheckPointScene::SetUp();
        Sites(1);
        world.Step(DT);
    }
    void Equip(int index) {
        player->UnlockNewPet(PetAt(0, index));
        auto* card = world.CreateObject("PetCard")->AddComponent<PetShopUI>();
        card->myData = PetAt(0, index);
        card->myLevelIndex = 0;
        player->EquipPet(*card);
    }
};

TEST_F(PetsSell, ABagSoldWithThreePetsFollowingPaysTheMultipliedPrice) {
    player->OnUnlockNewPetSlot();
    player->OnUnlockNewPetSlot();
    for (int i = 0; i < 3; ++i) Equip(i);  // 1.1 + 1.2 + 1.3
    ASSERT_EQ(player->petsEquipped.size(), 3u);
    const int32_t price = Station()->moneyEarnPerBone;
    ASSERT_EQ(price, 1) << "the first site's station pays one gold a bone";
    Carry(10);
    Enter(Station());
    ASSERT_TRUE(RunFor([&] { return pc->currentCollectibleCounter == 0; }, 5.0f));
    // 3.6 × 1 rounds to 4 a bone.
    EXPECT_EQ(player->Gold(), 40);
    EXPECT_EQ(Saved().playerData.gold, 40);
}

}  // namespace
