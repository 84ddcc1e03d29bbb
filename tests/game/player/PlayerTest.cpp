/*
 * Checks the player's progress rules: experience and level, carried bones, gold and gems, owned
 * and equipped pets, and loading. Each test starts from the fresh scene of the fixture, calls the
 * player directly and reads its public fields. Where a change should be kept, the save file is
 * read back as well; where a call should be refused, the file must stay absent. Pets are equipped
 * through a shop card, as the player takes the card and not the pet.
 */
#include "game/player/Player.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "game/pets/PetShopUI.h"
#include "tests/game/player/PlayerFixture.h"

using namespace bf;
using namespace bf::game;
using bf::test::PlayerScene;

namespace {

// A pet card for pet `index` of site `site`.
struct Card {
    GameObject* go;
    PetShopUI* ui;
};
// The card carries only the two values set here, the pet and its site. The site has to match the
// list the pet came from, since equipped pets are saved as a site and index pair.
Card MakeCard(World& w, const std::shared_ptr<PetData>& pet, int site) {
    GameObject* go = w.CreateObject("PetCard");
    auto* ui = go->AddComponent<PetShopUI>();
    ui->myData = pet;
    ui->myLevelIndex = site;
    return {go, ui};
}

}  // namespace

struct PlayerProgress : PlayerScene {
    // Makes a new card on each call, so equipping a pet again does not depend on what an earlier
    // card remembers. Refusals are silent here; the caller checks petsEquipped.
    void Equip(int site, int index) { player->EquipPet(*MakeCard(world, PetAt(site, index), site).ui); }
    void OwnAndEquip(int site, int index) {
        player->UnlockNewPet(PetAt(site, index));
        Equip(site, index);
    }
    // A new player has one slot and the limit is three, so two unlocks reach it.
    void UnlockAllSlots() {
        player->OnUnlockNewPetSlot();
        player->OnUnlockNewPetSlot();
    }
    // Needs a pet that has been equipped or loaded as equipped before, because spawnedPet is
    // followed without a null check.
    Transform* Follows(int site, int index) { return PetAt(site, index)->spawnedPet->followTarget; }
    Transform* FollowerOf(int site, int index) { return PetAt(site, index)->spawnedPet->transform(); }
};

// ---------------------------------------------------------------- experience and level

TEST_F(PlayerProgress, FiftyBrokenBlocksMakeLevelTwoWithFiftyFiveToGoAndCapacityThirtyThree) {
    // At level 1 the capacity is 30, and the previous one is a step of 3 lower, 27, even though
    // there is no level 0 to have had it.
    EXPECT_EQ(player->expToLevel, 50);
    EXPECT_EQ(player->maxCarryCapacity, 30);
    EXPECT_EQ(player->CalculatePreviousCarryCap(), 27);
    for (int i = 0; i < 49; ++i) player->GainExp();
    EXPECT_EQ(player->playerLevel, 1);
    EXPECT_EQ(player->collectedExp, 49);
    // 49 of 50 gives 0.98, one block short of the level.
    EXPECT_FLOAT_EQ(player->CalculateExpFillAmt(), 0.98f);
    player->GainExp();
    EXPECT_EQ(player->playerLevel, 2);
    // The experience starts again from zero at each level and is not a running total, so level 3
    // needs 55 new blocks and not 55 in all.
    EXPECT_EQ(player->collectedExp, 0);
    EXPECT_EQ(player->expToLevel, 55);
    EXPECT_EQ(player->maxCarryCapacity, 33);
    EXPECT_EQ(player->CalculatePreviousCarryCap(), 30);
    SaveData saved = Saved();
    EXPECT_EQ(saved.playerData.playerLevel, 2);
    EXPECT_EQ(saved.playerData.currentExp, 0);
    // The next level takes 55 more.
    for (int i = 0; i < 54; ++i) player->GainExp();
    EXPECT_EQ(player->playerLevel, 2);
    player->GainExp();
    EXPECT_EQ(player->playerLevel, 3);
    EXPECT_EQ(Saved().playerData.playerLevel, 3);
}

TEST_F(PlayerProgress, FormulasFollowTheLevelManagersTuning) {
    struct Case {
        int baseCarry, carryStep, baseExp, expStep, level;
        int expToLevel, capacity, previous;
    };
    // Both values grow by a step for each level above the first. Level 10 needs 50 + 5 * 9 = 95
    // and carries 30 + 3 * 9 = 57, with 54 before it. The last row has an experience step of 0, so
    // level 4 still needs 100, while its capacity is 20 + 10 * 3 = 50.
    const Case cases[] = {
        {30, 3, 50, 5, 1, 50, 30, 27},  {30, 3, 50, 5, 2, 55, 33, 30},
        {30, 3, 50, 5, 10, 95, 57, 54}, {20, 10, 100, 0, 4, 100, 50, 40},
    };
    for (const Case& c : cases) {
        levels->playerBaseCarryCapacity = c.baseCarry;
        levels->playerIncrementValueCarryCap = c.carryStep;
        levels->playerBaseExpValue = c.baseExp;
        levels->playerIncrementExpValue = c.expStep;
        player->playerLevel = c.level;
        // Initialize works the limits out again from the level and the tuning, so both must be set
        // before it is called.
        player->Initialize();
        EXPECT_EQ(player->expToLevel, c.expToLevel) << "level " << c.level;
        EXPECT_EQ(player->maxCarryCapacity, c.capacity) << "level " << c.level;
        EXPECT_EQ(player->CalculatePreviousCarryCap(), c.previous) << "level " << c.level;
    }
}

TEST_F(PlayerProgress, CarriedBonesStayWithinTheirGuards) {
    player->AddCollectible(0);
    player->AddCollectible(-2);
    EXPECT_EQ(player->collectibleAmt, 0);
    // 29 is one below the capacity of 30, so the next bone is the one that fills the bag.
    player->AddCollectible(29);
    EXPECT_FALSE(player->IsCarryFull());
    player->AddCollectible(1);
    EXPECT_TRUE(player->IsCarryFull());
    player->AddCollectible(1);
    EXPECT_EQ(player->collectibleAmt, 30) << "a full bag takes no more";
    player->MinusCollectible(31);
    EXPECT_EQ(player->collectibleAmt, 30) << "more than is carried removes nothing";
    player->MinusCollectible(30);
    EXPECT_EQ(player->collectibleAmt, 0);
}

// ---------------------------------------------------------------- the purse

TEST_F(PlayerProgress, GoldIsMultipliedInSinglePrecisionAndRoundedHalfToEven) {
    struct Case {
        float multiplier;
        int amount, added;
    };
    // A multiplier of 0 means no pets and leaves the amount as it is. The others land on halves:
    // 5.5 goes to 6, 16.5 to 16 and 27.5 to 28, the even neighbour each time. In double precision
    // 1.1f * 15 comes out just above 16.5 and would round to 17.
    const Case cases[] = {{0, 5, 5}, {1.1f, 5, 6}, {1.1f, 15, 16}, {1.1f, 25, 28}, {1.1f, 0, 0}, {1.1f, -5, 0}};
    for (const Case& c : cases) {
        player->totalMultiplier = c.multiplier;
        int before = player->Gold();
        player->AddGold(c.amount);
        EXPECT_EQ(player->Gold() - before, c.added) << c.amount << " at x" << c.multiplier;
        // The rows that add nothing read the file an earlier row wrote, so the first row has to be
        // one that changes the gold.
        EXPECT_EQ(Saved().playerData.gold, player->Gold());
    }
}

TEST_F(PlayerProgress, AnEquippedPetOfOnePointOneTurnsFiveGoldIntoSix) {
    // Here the multiplier comes from the equipped pet and is not set by hand, which ties the pet's
    // value to the purse: 5 * 1.1 = 5.5, rounded to 6.
    OwnAndEquip(0, 0);
    ASSERT_FLOAT_EQ(player->totalMultiplier, 1.1f);
    player->AddGold(5);
    EXPECT_EQ(player->Gold(), 6);
}

TEST_F(PlayerProgress, RefusedChangesChangeNothingAndSaveNothing) {
    // No pet is equipped, so exactly 99 arrives. The refusals below sit just past the limits: 100
    // from 99 gold, 5 from 4 gems and a fourth slot after three.
    player->AddGold(99);
    player->AddGem(4);
    while (player->playerUnlockedInventoryCount < 3) player->OnUnlockNewPetSlot();
    const std::pair<const char*, std::function<void()>> refusals[] = {
        {"MinusGold(100) with 99", [&] { player->MinusGold(100); }},
        {"MinusGold(0)", [&] { player->MinusGold(0); }},
        {"MinusGold(-1)", [&] { player->MinusGold(-1); }},
        {"AddGold(0)", [&] { player->AddGold(0); }},
        {"AddGold(-7)", [&] { player->AddGold(-7); }},
        {"MinusGem(5) with 4", [&] { player->MinusGem(5); }},
        {"AddGem(0)", [&] { player->AddGem(0); }},
        {"a fourth pet slot", [&] { player->OnUnlockNewPetSlot(); }},
    };
    for (const auto& [what, call] : refusals) {
        // The setting up above has already written the file. Deleting it before each call means
        // that a file found afterwards was written by that call.
        ForgetSaveOnDisk();
        call();
        EXPECT_EQ(player->Gold(), 99) << what;
        EXPECT_EQ(player->Gem(), 4) << what;
        EXPECT_EQ(player->playerUnlockedInventoryCount, 3) << what;
        EXPECT_FALSE(SaveOnDisk()) << what << " wrote the save";
    }
    player->MinusGold(99);
    EXPECT_EQ(player->Gold(), 0);
    EXPECT_EQ(Saved().playerData.gold, 0) << "paying the whole purse is allowed";
}

TEST_F(PlayerProgress, PursesStopAtTheLargestCountInsteadOfTurningNegative) {
    constexpr int32_t TOP = std::numeric_limits<int32_t>::max();
    // The purse is 10 short of the top when 50 more come in, so a plain 32-bit sum would overflow.
    player->AddGold(TOP - 10);
    player->AddGold(50);
    EXPECT_EQ(player->Gold(), TOP);
    player->totalMultiplier = 3.0f;
    // Three times the top does not fit in 32 bits either, so the product has to be limited as well
    // as the sum.
    player->AddGold(TOP);
    EXPECT_EQ(player->Gold(), TOP);
    player->AddGem(TOP);
    player->AddGem(1);
    EXPECT_EQ(player->Gem(), TOP);
    EXPECT_EQ(Saved().playerData.gold, TOP);
}

// ---------------------------------------------------------------- pets

TEST_F(PlayerProgress, EquipRefusesPetsNotOwnedAlreadyEquippedOrBeyondTheSlots) {
    // Four different pets are unlocked, then the first one again.
    for (int i = 0; i < 3; ++i) player->UnlockNewPet(PetAt(0, i));
    player->UnlockNewPet(PetAt(1, 0));
    player->UnlockNewPet(PetAt(0, 0));
    ASSERT_EQ(player->petsOwned.size(), 4u) << "owning a pet twice keeps one entry";

    Equip(0, 0);
    Equip(0, 1);
    EXPECT_EQ(player->petsEquipped.size(), 1u) << "one slot unlocked";
    UnlockAllSlots();
    Equip(0, 0);
    EXPECT_EQ(player->petsEquipped.size(), 1u) << "already equipped";
    // Pet 1 of site 1 was never unlocked. Two slots are free at this point, so ownership is the
    // only reason left to refuse it.
    Equip(1, 1);
    EXPECT_EQ(player->petsEquipped.size(), 1u) << "not owned";
    Equip(0, 1);
    Equip(1, 0);
    ASSERT_EQ(player->petsEquipped.size(), 3u);
    Equip(0, 2);
    EXPECT_EQ(player->petsEquipped.size(), 3u) << "a fourth pet";
    EXPECT_EQ(player->totalPetEquippedCount(), 3);
    // Multipliers are added, not multiplied together: 1.1 + 1.2 + 1.1 = 3.4.
    EXPECT_FLOAT_EQ(player->totalMultiplier, 1.1f + 1.2f + 1.1f);

    // Each entry is a site and an index, in the order the pets were equipped.
    const std::vector<PetEquippedSaveData> slots{{0, 0}, {0, 1}, {1, 0}};
    EXPECT_EQ(Saved().playerData.petEquipped, slots);
}

TEST_F(PlayerProgress, UnequippingTheFirstOfThreeClosesTheFollowChain) {
    UnlockAllSlots();
    for (int i = 0; i < 3; ++i) OwnAndEquip(0, i);
    // The first pet follows the character and each later one follows the pet before it.
    EXPECT_EQ(Follows(0, 0), character->transform());
    EXPECT_EQ(Follows(0, 1), FollowerOf(0, 0));
    EXPECT_EQ(Follows(0, 2), FollowerOf(0, 1));

    player->UnequipPet(0);
    ASSERT_EQ(player->petsEquipped.size(), 2u);
    EXPECT_FALSE(PetAt(0, 0)->spawnedPet->gameObject()->activeSelf()) << "its follower is pooled";
    // The second pet moves up to position 0 and has to be given the character as its target, or it
    // would go on following a pooled object. The third keeps its target.
    EXPECT_EQ(Follows(0, 1), character->transform());
    EXPECT_EQ(Follows(0, 2), FollowerOf(0, 1));
    EXPECT_TRUE(PetAt(0, 1)->spawnedPet->follow);
    EXPECT_FLOAT_EQ(player->totalMultiplier, 1.2f + 1.3f);

    // Out-of-range positions are ignored.
    player->UnequipPet(2);
    player->UnequipPet(-1);
    EXPECT_EQ(player->petsEquipped.size(), 2u);
}

TEST_F(PlayerProgress, WithEveryPetOffGoldIsNoLongerMultiplied) {
    UnlockAllSlots();
    for (int i = 0; i < 3; ++i) OwnAndEquip(0, i);
    // Positions shift down after each removal: taking 1 from three pets leaves the first and
    // third, and then position 0 is taken twice.
    player->UnequipPet(1);
    player->UnequipPet(0);
    player->UnequipPet(0);
    // Compared exactly, because only a true zero counts as having no pets. A rounding remainder
    // from adding and subtracting floats would scale the gold by almost nothing.
    EXPECT_EQ(player->totalMultiplier, 0.0f);
    player->AddGold(5);
    EXPECT_EQ(player->Gold(), 5);
}

TEST_F(PlayerProgress, APetKeepsOneFollowerAcrossEquipsHidesAndShows) {
    OwnAndEquip(0, 0);
    game::Pet* follower = PetAt(0, 0)->spawnedPet;
    ASSERT_NE(follower, nullptr);
    EXPECT_TRUE(follower->gameObject()->activeSelf());
    player->HideAllPet();
    EXPECT_FALSE(follower->gameObject()->activeSelf());
    // The character moves while the pet is hidden and no frame is stepped before the check, so the
    // follower must be placed beside it on showing and cannot have walked there.
    character->transform()->SetPosition(Vec3(4, 0, 2));
    player->ShowAllPet();
    EXPECT_TRUE(follower->gameObject()->activeSelf());
    EXPECT_EQ(follower->transform()->position(), Vec3(4, 0, 2));

    player->UnequipPet(0);
    EXPECT_FALSE(follower->gameObject()->activeSelf());
    character->transform()->SetPosition(Vec3(-3, 0, 1));
    Equip(0, 0);
    EXPECT_EQ(PetAt(0, 0)->spawnedPet, follower) << "the same follower comes back";
    EXPECT_TRUE(follower->gameObject()->activeSelf());
    EXPECT_EQ(follower->transform()->position(), Vec3(-3, 0, 1));
    EXPECT_EQ(world.FindObjectsOfType<game::Pet>(true).size(), 1u);
}

TEST_F(PlayerProgress, LoadingRestoresThePurseTheLevelAndThePetsSkippingEmptySlots) {
    PlayerSaveData saved;
    saved.gold = 1234;
    saved.gem = 56;
    saved.playerLevel = 4;
    saved.currentExp = 17;
    saved.petSlotUnlockedCount = 3;
    // The outer list goes by site and the inner one holds pet indices: pets 2 and 0 of site 0, and
    // pet 1 of site 1. The order inside a list is kept in petsOwned.
    saved.petsUnlocked = {PlayerPetUnlocked{{2, 0}}, PlayerPetUnlocked{{1}}};
    saved.petEquipped = {{1, 1}, {-1, -1}, {0, 2}};
    player->OnLoad(saved);

    EXPECT_EQ(player->Gold(), 1234);
    EXPECT_EQ(player->Gem(), 56);
    EXPECT_EQ(player->playerLevel, 4);
    EXPECT_EQ(player->collectedExp, 17);
    // Level 4 is three steps up: 50 + 5 * 3 = 65 to go and a capacity of 30 + 3 * 3 = 39.
    EXPECT_EQ(player->expToLevel, 65);
    EXPECT_EQ(player->maxCarryCapacity, 39);
    EXPECT_EQ(player->playerUnlockedInventoryCount, 3);
    EXPECT_EQ(player->petsOwned, (std::vector<std::shared_ptr<PetData>>{PetAt(0, 2), PetAt(0, 0), PetAt(1, 1)}));
    ASSERT_EQ(player->petsEquipped, (std::vector<std::shared_ptr<PetData>>{PetAt(1, 1), PetAt(0, 2)}))
        << "the empty slot is skipped";
    EXPECT_EQ(player->totalPetEquippedCount(), 2);
    EXPECT_FLOAT_EQ(player->totalMultiplier, 1.2f + 1.3f);
    EXPECT_EQ(Follows(1, 1), character->transform());
    // The follow chain closes over the empty slot, so the third saved entry follows the first.
    EXPECT_EQ(Follows(0, 2), FollowerOf(1, 1));
    EXPECT_FALSE(SaveOnDisk()) << "loading writes nothing";
}
