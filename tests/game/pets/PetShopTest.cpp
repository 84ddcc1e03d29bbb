/*
 * Exercises the pet shop from opening to payout: OpenShop prepares the panel and roll cost for a
 * site, the roll button takes gems and draws a pet by weight, and the outcome panel shows it. A
 * drawn pet is left in petDataRolled and, when new, also joins petsOwned and the saved list of its
 * site. Tests that press buttons call Settle() before they check which panels are visible. Others
 * go below the interface, to the weighted draw itself and to the tier values stored in the pet
 * records.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/pets/PetCatalog.h"
#include "support/CaseNames.h"
#include "tests/game/pets/PetsFixture.h"

using namespace bf;
using namespace bf::game;
using bf::test::PetGame;
using bf::test::PetsTest;
using bf::test::Shown;

namespace {

using PetShop = PetsTest;

// One price setting and the roll cost it must give; `what` describes the case and feeds its test
// name.
struct CostCase {
    const char* what;
    int site;
    int baseCost;
    float increment;
    int cost;
};
// Past the first site the cost is base * increment * site: 10 * 1.5 * 2 = 30 and 10 * 2.5 * 3 =
// 75. That formula would give 0 for site 0, which has a fixed cost of 10 instead.
const CostCase COSTS[] = {
    {"the first site costs ten gems whatever the prices", 0, 40, 3.0f, 10},
    {"site one costs base times increment", 1, 10, 1.5f, 15},
    {"site two costs twice that", 2, 10, 1.5f, 30},
    {"site three with the scene's default prices", 3, 10, 2.5f, 75},
};

// GoogleTest builds a new fixture for each case, so prices changed by one case do not reach the
// next.
class RollCost : public PetShop, public ::testing::WithParamInterface<CostCase> {};

TEST_P(RollCost, IsShownOnTheRollButtonWhenTheShopOpens) {
    const CostCase& c = GetParam();
    // The prices are set before the shop opens because the cost is expected to be ready as soon as
    // OpenShop returns.
    game->levels->petBaseCost = c.baseCost;
    game->levels->petIncrementalCost = c.increment;
    game->OpenShop(c.site);
    EXPECT_EQ(game->shop->rollGemCost, c.cost);
    EXPECT_EQ(game->shop->rollCostText->text, std::to_string(c.cost));
    EXPECT_TRUE(Shown(game->shop->panel));
    EXPECT_TRUE(Shown(game->shop->closeButton)) << "shown once the panel has opened";
}
// GoogleTest needs unique names within a suite, so the `what` texts must stay distinct.
INSTANTIATE_TEST_SUITE_P(Cases, RollCost, ::testing::ValuesIn(COSTS), test::NameFromWhat{});

TEST_F(PetShop, SiteThreeCardsShowTheTierChancesAndMultipliers) {
    game->OpenShop(3);
    // In the order of the site's pets: two commons, two rares, two ultra-rares. Multipliers are
    // the tier's base plus 3 * 0.1. The percentages are the raw weights, which add up to 80, not
    // chances scaled to 100.
    const std::vector<std::array<std::string, 2>> expected{{"25%", "1.4x"}, {"25%", "1.4x"}, {"10%", "1.5x"},
                                                           {"10%", "1.5x"}, {"5%", "1.7x"},  {"5%", "1.7x"}};
    // Fatal on purpose: the loop below indexes the cards by the length of `expected`.
    ASSERT_EQ(game->shop->petShopUIList.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
        PetShopUI* card = game->shop->petShopUIList[k];
        EXPECT_EQ(card->chanceText->text, expected[k][0]) << k;
        EXPECT_EQ(card->multiplierText->text, expected[k][1]) << k;
        EXPECT_EQ(card->nameText->text, game->PetAt(3, static_cast<int>(k))->petName);
        EXPECT_EQ(card->petIMG->sprite, game->PetAt(3, static_cast<int>(k))->petSprite);
        EXPECT_NE(card->petIMG->sprite, nullptr) << "every pet has its picture";
        EXPECT_TRUE(Shown(card->petIMG) && Shown(card->multiplierText) && Shown(card->chanceText))
            << "card " << k << " is on show";
        EXPECT_FALSE(Shown(card->equipButton)) << "a shop card is nothing to press";
    }
}

TEST_F(PetShop, ExactlyEnoughGemsRollOnceAndLeaveNone) {
    game->player->AddGem(10);
    game->OpenShop(0);
    game->shop->rollButton->Click();
    game->Settle();
    EXPECT_EQ(game->player->Gem(), 0);
    ASSERT_EQ(game->player->petsOwned.size(), 1u);
    EXPECT_EQ(game->player->petsOwned[0], game->shop->petDataRolled);
    EXPECT_TRUE(Shown(game->shop->outcomePanel));
    EXPECT_FALSE(Shown(game->shop->panel));
    EXPECT_TRUE(Shown(game->shop->closeOutcomeButton));
    const SaveData saved = test::SavedFile();
    EXPECT_EQ(saved.playerData.gem, 0);
    ASSERT_EQ(saved.playerData.petsUnlocked.size(), 1u);
    // Entry 0 belongs to the first site and holds indexes into that site's pets.
    EXPECT_EQ(saved.playerData.petsUnlocked[0].petIndexUnlocked,
              std::vector<int32_t>{game->shop->rolledPetIndex});

    // No gems left: roll again does nothing and shows nothing new.
    const auto drawn = game->shop->petDataRolled;
    // The outcome panel's button is bound by the same cost check as the shop's own roll button.
    game->shop->rollOutcomeButton->Click();
    EXPECT_EQ(game->shop->petDataRolled, drawn);
    EXPECT_EQ(game->player->petsOwned.size(), 1u);
}

TEST_F(PetShop, TheOutcomeNamesThePetItsRarityAndMultiplier) {
    game->save->SaveNewUnlockedLevel();
    // At the default prices listed in COSTS a roll here costs 10 * 2.5 * 1 = 25 gems, so 1000 pays
    // for all forty tries.
    game->player->AddGem(1000);
    game->OpenShop(1);
    // Stops at the first rare. The null test comes first because nothing has been rolled before
    // the first pass.
    for (int i = 0;
         i < 40 && (!game->shop->petDataRolled || game->shop->petDataRolled->petTier != PetTier::RARE); ++i)
        game->Roll();
    ASSERT_TRUE(game->shop->petDataRolled);
    ASSERT_EQ(game->shop->petDataRolled->petTier, PetTier::RARE);
    // A rare on site 1: 1.2 + 1 * 0.1 = 1.3.
    EXPECT_EQ(game->shop->outcomeDescText->text,
              game->shop->petDataRolled->petName + " \nRARITY: RARE\nMULTIPLIER: 1.3x");
    EXPECT_EQ(game->shop->outcomePetIMG->sprite, game->shop->petDataRolled->petSprite);
}

TEST_F(PetShop, ADuplicateTakesTheGemsAndChangesNothingElse) {
    game->player->AddGem(1000);
    game->OpenShop(0);
    // Roll until a pet comes up a second time.
    std::vector<std::shared_ptr<PetData>> seen;
    // Ends without a counter: with six pets on the first site a repeat comes by the seventh roll
    // at the latest, for 70 of the 1000 gems.
    for (;;) {
        const int gems = game->player->Gem();
        const size_t owned = game->player->petsOwned.size();
        // Taken before the roll, so that a repeat can be compared with the state just before it.
        // The site's entry must already exist in the save, even with no pet owned.
        const std::vector<int32_t> saved = test::SavedFile().playerData.petsUnlocked[0].petIndexUnlocked;
        game->Roll();
        ASSERT_EQ(game->player->Gem(), gems - 10);
        const auto pet = game->shop->petDataRolled;
        if (std::find(seen.begin(), seen.end(), pet) != seen.end()) {
            EXPECT_EQ(game->player->petsOwned.size(), owned);
            EXPECT_EQ(test::SavedFile().playerData.petsUnlocked[0].petIndexUnlocked, saved);
            EXPECT_EQ(test::SavedFile().playerData.gem, gems - 10);
            EXPECT_TRUE(Shown(game->shop->outcomePanel)) << "the outcome still shows";
            break;
        }
        seen.push_back(pet);
    }
}

TEST_F(PetShop, FewerGemsThanTheCostDoNothing) {
    // One gem short of the first site's cost of 10.
    game->player->AddGem(9);
    game->OpenShop(0);
    game->shop->rollButton->Click();
    // Gives an outcome panel time to appear, so that its absence below means something.
    game->Settle();
    EXPECT_EQ(game->player->Gem(), 9);
    EXPECT_TRUE(game->player->petsOwned.empty());
    EXPECT_FALSE(Shown(game->shop->outcomePanel));
    EXPECT_TRUE(Shown(game->shop->panel));
}

TEST_F(PetShop, ClosingTheOutcomeClosesTheShop) {
    game->player->AddGem(10);
    game->OpenShop(0);
    game->shop->rollButton->Click();
    game->Settle();
    game->shop->closeOutcomeButton->Click();
    game->Settle();
    EXPECT_FALSE(Shown(game->shop->outcomePanel));
    EXPECT_FALSE(Shown(game->shop->blackBG));
    EXPECT_FALSE(Shown(game->shop->panel));
    // Opens the shop a second time to show that its own close button ends in the same state as
    // closing the outcome.
    game->OpenShop(0);
    game->shop->closeButton->Click();
    game->Settle();
    EXPECT_FALSE(Shown(game->shop->panel));
    EXPECT_FALSE(Shown(game->shop->blackBG));
}

// Ten thousand draws from the first site's pets (weights 0.25, 0.25, 0.1, 0.1, 0.05, 0.05)
// stay within a chi-square bound of their chances: 20.5 for five degrees of freedom is
// exceeded by chance once in a thousand seeds.
TEST_F(PetShop, TenThousandSeededDrawsFollowTheWeights) {
    game->OpenShop(0);
    const std::array<double, 6> weights{0.25, 0.25, 0.10, 0.10, 0.05, 0.05};
    std::array<int, 6> counts{};
    const int draws = 10000;
    // Seeded after the shop has opened, so random numbers used up by opening it cannot shift the
    // sequence.
    game->world.random().Seed(20261225);
    for (int i = 0; i < draws; ++i) {
        // Draws an index without buying: no gems are added in this test, yet all the draws go
        // through.
        const int k = game->shop->RollPetIndex();
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 6);
        counts[static_cast<size_t>(k)] += 1;
    }
    double chi2 = 0;
    for (size_t k = 0; k < 6; ++k) {
        // The weights sum to 0.8, so each is divided by that to get a probability: 10000 * 0.25 /
        // 0.8 = 3125 for a common, 1250 for a rare and 625 for an ultra-rare.
        const double expected = draws * weights[k] / 0.8;
        chi2 += (counts[k] - expected) * (counts[k] - expected) / expected;
    }
    EXPECT_LT(chi2, 20.5);

    // The same seed draws the same pets again.
    std::vector<int> first, second;
    for (std::vector<int>* run : {&first, &second}) {
        game->world.random().Seed(7);
        for (int i = 0; i < 50; ++i) run->push_back(game->shop->RollPetIndex());
    }
    EXPECT_EQ(first, second);
}

TEST_F(PetShop, APetWithoutWeightIsNeverDrawnAndNoWeightAtAllTakesNoGems) {
    PetCatalog::PetList pets;
    // Zero weights on both sides of the one that counts cover the first and last positions, where
    // a draw at the edge of the range could slip onto a pet without weight.
    for (float w : {0.0f, 0.5f, 0.0f}) {
        pets.push_back(std::make_shared<PetData>());
        pets.back()->rollChance = w;
    }
    Random random(3);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(PetCatalog::WeightedIndex(pets, random), 1);
    pets[1]->rollChance = 0;
    // -1 means that nothing can be drawn, both for a total weight of zero and for an empty list.
    // Callers must check for it before using the result as an index.
    EXPECT_EQ(PetCatalog::WeightedIndex(pets, random), -1);
    EXPECT_EQ(PetCatalog::WeightedIndex({}, random), -1);

    // A site whose pets all lost their weight: the roll keeps the gems.
    game->player->AddGem(50);
    game->OpenShop(0);
    // The weights change after the shop has opened, so the roll has to read them at the moment of
    // the click. With 50 gems the cost of 10 is no obstacle.
    for (const auto& pet : *game->shop->currentActivePetShopData) pet->rollChance = 0;
    game->shop->rollButton->Click();
    EXPECT_EQ(game->player->Gem(), 50);
    EXPECT_TRUE(log.Contains("no pet to draw"));
}

TEST_F(PetShop, TheRecordsCarryTheTierRuleBeforeAnyCardIsShown) {
    // Both tables are indexed by the numeric value of PetTier, so they depend on its order:
    // common, rare, ultra-rare.
    const float base[3] = {1.1f, 1.2f, 1.4f};
    const float chance[3] = {0.25f, 0.10f, 0.05f};
    for (int site = 0; site < PetGame::SITES; ++site) {
        const auto& pets = game->levels->levelDatas[static_cast<size_t>(site)].levelPetShopData.petDatas;
        ASSERT_GE(pets.size(), 3u);
        bool tiers[3] = {};
        for (const auto& pet : pets) {
            const int t = static_cast<int>(pet->petTier);
            tiers[t] = true;
            // Compared exactly, so the game must reach the same float result, for example 1.4f + 2
            // * 0.1f for an ultra-rare on site 2.
            EXPECT_EQ(pet->multiplier, base[t] + static_cast<float>(site) * 0.1f) << pet->petName;
            EXPECT_EQ(pet->rollChance, chance[t]) << pet->petName;
            // Checks the pointer first and then what it refers to, since either could be empty.
            EXPECT_TRUE(pet->petPrefab && *pet->petPrefab) << pet->petName;
        }
        EXPECT_TRUE(tiers[0] && tiers[1] && tiers[2]) << "site " << site << " has pets of every tier";
    }
}

}  // namespace
