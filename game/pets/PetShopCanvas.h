#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/core/PetData.h"

namespace bf {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace bf

namespace bf::game {

class PetShopUI;

// The pet shop: the current site's pets with their multipliers and chances, and a roll for
// gems that draws one of them by weight and shows it in the outcome panel, from where the
// player can roll again.
class PetShopCanvas : public Component {
  public:
    // A roll on the first site costs this many gems whatever the site prices say.
    static constexpr int32_t FIRST_SITE_ROLL_COST = 10;

    RectTransform* blackBG = nullptr;
    RectTransform* panel = nullptr;
    RectTransform* outcomePanel = nullptr;
    Text* outcomeDescText = nullptr;
    Text* rollCostText = nullptr;
    Text* rollOutcomeCostText = nullptr;  // the roll-again button's price (optional)
    Image* outcomePetIMG = nullptr;       // the drawn pet's picture (optional)
    Button* closeButton = nullptr;
    Button* rollButton = nullptr;
    Button* closeOutcomeButton = nullptr;
    Button* rollOutcomeButton = nullptr;
    // One card per pet of a site, in list order.
    std::vector<PetShopUI*> petShopUIList;
    // The pet list of the site being shown.
    const std::vector<std::shared_ptr<PetData>>* currentActivePetShopData = nullptr;
    std::string outcomeDescStringFormat = "{0} \nRARITY: {1}\nMULTIPLIER: {2}x";
    int32_t rolledPetIndex = -1;
    int32_t rollGemCost = 0;
    std::shared_ptr<PetData> petDataRolled;

    // Wires the buttons; called once by the UI manager.
    void Initialize();
    // Opens the shop for the site the character stands on.
    void ShowPetShopCavnas();
    void HidePetShopCanvas();
    // The gem price of one roll on the current site.
    void CalculateCurrentRollCost();
    // The gem price of one roll on dig site `site`.
    static int32_t RollCost(int32_t site);
    // Draws a pet of the site being shown by weight: its index, or -1 when none can be drawn.
    int32_t RollPetIndex();
    // Shows the drawn pet in the outcome panel.
    void DoPetUIAnimation();
    void ShowOutcomeUI();
    void HideOutcomeUI();
    // The roll button's (and roll-again button's) action.
    void Roll();

    // How many times the shop was asked to open.
    int32_t openRequests = 0;
    bool isOpen() const { return open_; }

  private:
    int32_t shownLevel_ = 0;
    bool open_ = false;
};

}  // namespace bf::game
