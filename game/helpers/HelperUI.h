#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Sprite.h"

namespace bf {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace bf

namespace bf::game {

struct AIData;
class HelperCanvas;
class ScienceLabButton;

// One entry of the helper shop: a slot's name and description until it is hired, then its level,
// carry capacity and speed, its upgrade price and its route button.
class HelperUI : public Component {
  public:
    Text* helperNameText = nullptr;
    Text* helperFlavourText = nullptr;
    Button* helperButton = nullptr;  // hire or upgrade for gold
    Button* adsButton = nullptr;     // hire or upgrade for a rewarded advert
    Text* adsText = nullptr;
    Text* helperHeaderButtonText = nullptr;
    Text* helperButtonText = nullptr;  // the gold button's price
    Text* carryCapText = nullptr;
    Text* speedText = nullptr;
    ScienceLabButton* scienceLabButton = nullptr;
    Image* bgIMG = nullptr;
    SpriteRef lockedSprite, unlockedSprite;
    // The background's tint before and after hiring (the scene may use one sprite for both).
    Color lockedColor = Colors::WHITE, unlockedColor = Colors::WHITE;
    GameObject* unlockedObject = nullptr;
    GameObject* lockedScienceLabIcon = nullptr;
    GameObject* tuteFinger = nullptr;
    AIData* myData = nullptr;  // the current site's live helper data
    std::string hireText = "HIRE";
    std::string levelText = "LVL {0}";
    std::string costTextFormat = "{0}<sprite name=ui_goldicon>";
    int32_t upgradeCost = 0;
    int myIndex = 0;
    int mylevelIndex = 0;
    HelperCanvas* owner = nullptr;

    // Binds the route button to this entry.
    void Initialize();
    // Fills the entry for slot `index` of site `mapLevel`, with the saved route.
    void Initialize(AIData* data, int index, int mapLevel, bool monumentRoute);
    void OnGoldChange(int gold);
    void UpdateButtonInteractable(int gold);
    void UpdateHelperUI(bool unlocked, bool scienceLabUnlocked);
    void UpdateStatsText();
    // 2^site x the base upgrade price x 1.1^upgrades, rounded half to even.
    void UpdateUpgradeCost();
    // The upgrade price of `slot` of site `levelIndex` as its helpers stand now.
    static int32_t UpgradePrice(const AIData& data, int slot, int levelIndex);
    void UnlockHelper(bool isAds);
    void UpgradeHelper(bool isAds);
    // The route button changed: the slot's helper takes the route, and the slot is saved.
    void ScienceLabButtonChange(bool isOn);
    // Shows the advert button instead of the gold button, or the reverse.
    void SetButtonState(bool isAds);
    void SetTuteFingerState(bool state);

    bool hired() const;
    int32_t hirePrice() const;
    // The price the gold button asks now: the upgrade once hired, else the hire.
    int32_t currentPrice() const { return hired() ? upgradeCost : hirePrice(); }

  private:
    void OnBuy();
    void OnAds();
    bool ScienceLabUnlocked() const;
    bool RouteIsOn() const;
    void Save(bool monumentRoute) const;
    void SetPriceText(int32_t price);
};

}  // namespace bf::game
