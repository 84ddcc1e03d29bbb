/*
 * Runs the pet shop: opening it takes the current site's list, prices a roll and fills the cards;
 * Roll then draws a pet by weight, charges gems and shows the result in the outcome panel. Opening
 * has to come first, because it sets the site, price and list that Roll depends on; until then the
 * default price of 0 makes Roll return at once. The shop and outcome panels take turns over one
 * backdrop and share one open flag.
 */
#include "game/pets/PetShopCanvas.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/SaveManager.h"
#include "game/core/Util.h"
#include "game/dig/LevelManager.h"
#include "game/pets/PetCatalog.h"
#include "game/pets/PetShopUI.h"
#include "game/player/Player.h"
#include "game/services/AudioManager.h"

namespace bf::game {

namespace {
void ButtonSound() {
    if (AudioManager* audio = AudioManager::instance()) audio->PlayButtonSFX();
}
}  // namespace

void PetShopCanvas::Initialize() {
    if (closeButton)
        closeButton->onClick.AddListener([this] {
            ButtonSound();
            HidePetShopCanvas();
        });
    if (rollButton) rollButton->onClick.AddListener([this] { Roll(); });
    if (closeOutcomeButton)
        closeOutcomeButton->onClick.AddListener([this] {
            ButtonSound();
            HideOutcomeUI();
        });
    if (rollOutcomeButton) rollOutcomeButton->onClick.AddListener([this] { Roll(); });
}

void PetShopCanvas::ShowPetShopCavnas() {
    // Counts each request, including one that ends early for lack of a pet list.
    ++openRequests;
    LevelManager* lm = LevelManager::instance();
    // The site is fixed at opening, so the price, the cards and the draw keep to one site even if
    // currentLevel changes while the shop is open.
    shownLevel_ = lm ? lm->currentLevel : 0;
    const auto* pets = PetCatalog::SitePets(shownLevel_);
    if (!pets) {
        Log::Error("the pet shop has no pets for site {}", shownLevel_);
        return;
    }
    CalculateCurrentRollCost();
    // A mismatch is only reported: pets beyond the last card are not displayed here, yet can still
    // be drawn, since the draw uses the whole list.
    if (pets->size() != petShopUIList.size())
        Log::Error("the pet shop has {} cards for the {} pets of site {}", petShopUIList.size(), pets->size(),
                   shownLevel_);
    for (size_t k = 0; k < petShopUIList.size(); ++k) {
        PetShopUI* card = petShopUIList[k];
        if (!card) continue;
        if (k < pets->size()) {
            card->gameObject()->SetActive(true);
            card->Initialize((*pets)[k], shownLevel_, static_cast<int32_t>(k));
        } else {
            card->gameObject()->SetActive(false);  // more cards than pets: the spare ones stay out
        }
    }
    // Points into the level manager's record without owning it, so that list has to stay in place
    // for as long as rolls use it.
    currentActivePetShopData = pets;
    open_ = true;
    Util::SetActive(blackBG, true);
    Util::SetActive(panel, true);
    Util::SetActive(outcomePanel, false);
    Util::SetActive(closeButton, false);
    Util::DoOpenPanelAnimation(panel ? panel->transform() : nullptr,
                               [this] { Util::SetActive(closeButton, true); });
    Log::Info("the pet shop of site {} opens: {} pets, a roll costs {} gems", shownLevel_, pets->size(),
              rollGemCost);
}

void PetShopCanvas::HidePetShopCanvas() {
    Util::DOClosePanelAnimation(panel ? panel->transform() : nullptr, [this] {
        Util::SetActive(panel, false);
        Util::SetActive(blackBG, false);
        Util::SetActive(closeButton, false);
        open_ = false;
    });
}

void PetShopCanvas::CalculateCurrentRollCost() {
    rollGemCost = RollCost(shownLevel_);
    const std::string text = fmt::format("{}", rollGemCost);
    if (rollCostText) rollCostText->text = text;
    if (rollOutcomeCostText) rollOutcomeCostText->text = text;
}

// The price rises in a straight line with the site: a petIncrementalCost of 1.5 and a petBaseCost
// of 20 give 30 at site 1 and 60 at site 2. At site 0 the product would be 0, a price Roll
// refuses, so the fixed price stands in there and also when there is no level manager.
int32_t PetShopCanvas::RollCost(int32_t site) {
    LevelManager* lm = LevelManager::instance();
    if (site == 0 || !lm) return FIRST_SITE_ROLL_COST;
    const float cost =
        lm->petIncrementalCost * static_cast<float>(lm->petBaseCost) * static_cast<float>(site);
    return Math::RoundToInt(cost);
}

int32_t PetShopCanvas::RollPetIndex() {
    if (!currentActivePetShopData) return -1;
    return PetCatalog::WeightedIndex(*currentActivePetShopData, Random::Global());
}

void PetShopCanvas::Roll() {
    Player* player = Player::instance();
    // A balance exactly equal to the price is enough.
    if (!player || rollGemCost <= 0 || player->Gem() < rollGemCost) return;
    const int32_t index = RollPetIndex();
    if (index < 0) {
        // Taking gems for a draw that cannot show a pet would lose them for nothing.
        Log::Error("the pet shop of site {} has no pet to draw; no gems taken", shownLevel_);
        return;
    }
    ButtonSound();
    rolledPetIndex = index;
    petDataRolled = (*currentActivePetShopData)[static_cast<size_t>(index)];
    // Looked up before UnlockNewPet, which could put the pet in the list and make a first draw
    // read as already owned. The flag only changes the log line; a repeat draw costs the same.
    const bool owned = std::find(player->petsOwned.begin(), player->petsOwned.end(), petDataRolled) !=
                       player->petsOwned.end();
    player->MinusGem(rollGemCost, true);
    // Reads petDataRolled, so the drawn pet has to be stored before this call.
    DoPetUIAnimation();
    player->UnlockNewPet(petDataRolled);
    if (SaveManager* save = SaveManager::instance()) save->SaveNewPetUnlocked(rolledPetIndex);
    Log::Info("rolled {} ({}) at site {} for {} gems{}; {} gems left", petDataRolled->petName,
              PetShopUI::TierName(petDataRolled->petTier), shownLevel_, rollGemCost,
              owned ? ", already owned" : "", player->Gem());
}

void PetShopCanvas::DoPetUIAnimation() {
    if (!petDataRolled) return;
    ShowOutcomeUI();
    // The format is a field and so is checked at run time: fmt throws on a malformed string or a
    // placeholder beyond {2}. The arguments are name, tier and multiplier, in that order.
    if (outcomeDescText)
        outcomeDescText->text = fmt::format(fmt::runtime(outcomeDescStringFormat), petDataRolled->petName,
                                            PetShopUI::TierName(petDataRolled->petTier),
                                            PetShopUI::FormatFloat(petDataRolled->multiplier));
    if (outcomePetIMG) outcomePetIMG->sprite = petDataRolled->petSprite;
}

// Takes the place of the shop panel instead of covering it. A roll made from the outcome panel
// comes through here too, so its close button is hidden again until the new animation's callback.
void PetShopCanvas::ShowOutcomeUI() {
    Util::SetActive(panel, false);
    Util::SetActive(closeButton, false);
    Util::SetActive(closeOutcomeButton, false);
    Util::SetActive(blackBG, true);
    Util::SetActive(outcomePanel, true);
    open_ = true;
    Util::DoOpenPanelAnimation(outcomePanel ? outcomePanel->transform() : nullptr,
                               [this] { Util::SetActive(closeOutcomeButton, true); });
}

// Does not bring the shop panel back: once the callback runs, the whole shop counts as closed.
void PetShopCanvas::HideOutcomeUI() {
    Util::DOClosePanelAnimation(outcomePanel ? outcomePanel->transform() : nullptr, [this] {
        Util::SetActive(blackBG, false);
        Util::SetActive(outcomePanel, false);
        open_ = false;
    });
}

}  // namespace bf::game
