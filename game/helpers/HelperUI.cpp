/*
 * Fills one shop entry and carries out its purchases. The four-argument Initialize points the
 * entry at a site's live AIData, which it then reads and changes directly through myData and
 * myIndex. A click goes through OnBuy or OnAds to UnlockHelper or UpgradeHelper, which take the
 * gold unless an advert paid, change the data, redraw, tell the Level and save, in that order. The
 * upgrade price is cached in upgradeCost, so it must be recomputed whenever the upgrade count,
 * slot or site changes.
 */
#include "game/helpers/HelperUI.h"

#include <fmt/format.h>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/checkpoints/SubmissionCheckPoint.h"
#include "game/core/AIData.h"
#include "game/core/Amounts.h"
#include "game/core/SaveManager.h"
#include "game/core/Util.h"
#include "game/dig/Level.h"
#include "game/dig/LevelManager.h"
#include "game/helpers/HelperCanvas.h"
#include "game/helpers/ScienceLabButton.h"
#include "game/player/Player.h"
#include "game/services/AdsManager.h"
#include "game/services/AudioManager.h"

namespace bf::game {

namespace {
void Show(GameObject* go, bool state) {
    if (go) go->SetActive(state);
}
// Replaces the first {0} only, so "LVL {0}" with 3 gives "LVL 3"; a format without the mark comes
// back unchanged.
std::string Fill(const std::string& format, const std::string& value) {
    std::string out = format;
    const size_t at = out.find("{0}");
    if (at != std::string::npos) out.replace(at, 3, value);
    return out;
}
// Gives null for an index outside the active sites, which callers must test for.
Level* SiteOf(int index) {
    LevelManager* levels = LevelManager::instance();
    if (!levels || index < 0 || index >= static_cast<int>(levels->activeLevelArea.size())) return nullptr;
    return levels->activeLevelArea[static_cast<size_t>(index)];
}
}  // namespace

void HelperUI::Initialize() {
    if (scienceLabButton) scienceLabButton->Initialize(this);
}

bool HelperUI::hired() const {
    return myData && myIndex >= 0 && myIndex < static_cast<int>(myData->unlockedList.size()) &&
           myData->unlockedList[static_cast<size_t>(myIndex)];
}

int32_t HelperUI::hirePrice() const {
    return myData ? myData->baseData.baseUnlockCost : 0;
}

bool HelperUI::ScienceLabUnlocked() const {
    Level* site = SiteOf(mylevelIndex);
    SubmissionCheckPoint* lab = site ? site->GetMonumentCheckPoint() : nullptr;
    return lab && lab->unlocked;
}

// Purchases save the route read here, so an entry without a route button is saved with the route
// off.
bool HelperUI::RouteIsOn() const {
    return scienceLabButton && scienceLabButton->isOn;
}

void HelperUI::Initialize(AIData* data, int index, int mapLevel, bool monumentRoute) {
    // This runs at each opening of the shop; without clearing, listeners would pile up and one
    // click would buy several times.
    if (helperButton) helperButton->onClick.RemoveAllListeners();
    if (adsButton) adsButton->onClick.RemoveAllListeners();
    myData = data;
    myIndex = index;
    mylevelIndex = mapLevel;
    if (!myData) return;
    const auto& names = myData->baseData.nameList;
    const auto& descs = myData->baseData.descList;
    if (helperNameText)
        helperNameText->text =
            index < static_cast<int>(names.size()) ? names[static_cast<size_t>(index)] : "";
    if (helperFlavourText)
        helperFlavourText->text =
            index < static_cast<int>(descs.size()) ? descs[static_cast<size_t>(index)] : "";
    // Must come before UpdateHelperUI, which prints upgradeCost on the button of a hired slot.
    UpdateUpgradeCost();
    if (scienceLabButton) scienceLabButton->SetState(monumentRoute);
    UpdateHelperUI(hired(), ScienceLabUnlocked());
    if (helperButton) helperButton->onClick.AddListener([this] { OnBuy(); });
    if (adsButton) adsButton->onClick.AddListener([this] { OnAds(); });
    // Each entry starts on its gold button; the canvas switches one to the advert once the entries
    // are filled.
    SetButtonState(false);
    if (Player* player = Player::instance()) UpdateButtonInteractable(player->Gold());
}

void HelperUI::OnGoldChange(int gold) {
    UpdateButtonInteractable(gold);
}

void HelperUI::UpdateButtonInteractable(int gold) {
    // A purse equal to the price is enough: 100 gold enables a price of 100, 99 does not. The
    // advert button does not depend on gold.
    if (helperButton) helperButton->interactable = gold >= currentPrice();
}

void HelperUI::SetPriceText(int32_t price) {
    if (helperButtonText) helperButtonText->text = Fill(costTextFormat, std::to_string(price));
}

void HelperUI::UpdateHelperUI(bool unlocked, bool scienceLabUnlocked) {
    // A slot beyond the end of the upgrade list has not been upgraded yet and shows level 0.
    const int32_t level = myData ? myData->upgradeCount.size() > static_cast<size_t>(myIndex)
                                       ? myData->upgradeCount[static_cast<size_t>(myIndex)]
                                       : 0
                                 : 0;
    if (unlocked) {
        // Once hired, the slot shows either the lock icon or the route button, depending on the
        // lab; before hiring both are hidden.
        Show(lockedScienceLabIcon, !scienceLabUnlocked);
        if (scienceLabButton) scienceLabButton->gameObject()->SetActive(scienceLabUnlocked);
        Show(unlockedObject, true);
        Util::SetActive(helperNameText, false);
        Util::SetActive(helperFlavourText, false);
        if (bgIMG) {
            bgIMG->sprite = unlockedSprite;
            bgIMG->color = unlockedColor;
        }
        const std::string header = Fill(levelText, std::to_string(level));
        if (helperHeaderButtonText) helperHeaderButtonText->text = header;
        if (adsText) adsText->text = header;
    } else {
        Show(unlockedObject, false);
        if (scienceLabButton) scienceLabButton->gameObject()->SetActive(false);
        Show(lockedScienceLabIcon, false);
        Util::SetActive(helperNameText, true);
        Util::SetActive(helperFlavourText, true);
        if (bgIMG) {
            bgIMG->sprite = lockedSprite;
            bgIMG->color = lockedColor;
        }
        if (helperHeaderButtonText) helperHeaderButtonText->text = hireText;
        if (adsText) adsText->text = hireText;
    }
    SetPriceText(unlocked ? upgradeCost : hirePrice());
    UpdateStatsText();
}

void HelperUI::UpdateStatsText() {
    if (!myData) return;
    // Up to seven significant digits without trailing zeros, so 12.5 reads "+12.5%" and 20 reads
    // "+20%".
    if (speedText) speedText->text = fmt::format("+{:.7g}%", myData->GetSpeed(myIndex));
    if (carryCapText) carryCapText->text = fmt::format("+{}%", myData->GetCollectibleCap(myIndex));
}

void HelperUI::UpdateUpgradeCost() {
    if (!myData) return;
    upgradeCost = UpgradePrice(*myData, myIndex, mylevelIndex);
}

int32_t HelperUI::UpgradePrice(const AIData& data, int slot, int levelIndex) {
    const int32_t n = slot >= 0 && slot < static_cast<int>(data.upgradeCount.size())
                          ? data.upgradeCount[static_cast<size_t>(slot)]
                          : 0;
    // The three factors in single precision, then the nearest whole price (halves to even).
    // There is no upgrade limit: from some 130 to 180 upgrades on the price stops at the top of
    // the gold range (which only a full purse pays) instead of wrapping round to a negative
    // price that would hand gold out.
    const float site = std::pow(2.0f, static_cast<float>(levelIndex));
    // For site 2, a base price of 100 and 3 upgrades: 4 x 100 x 1.331 = 532.4, so the price is
    // 532. Site 0 without upgrades costs the base price.
    const float growth = std::pow(1.1f, static_cast<float>(n));
    return Amounts::Rounded(site * static_cast<float>(data.baseData.baseUpgradeCost) * growth);
}

void HelperUI::SetButtonState(bool isAds) {
    Util::SetActive(adsButton, isAds);
    Util::SetActive(helperButton, !isAds);
}

void HelperUI::SetTuteFingerState(bool) {}

void HelperUI::OnBuy() {
    if (AudioManager* audio = AudioManager::instance()) audio->PlayButtonSFX();
    // The same button hires first and upgrades afterwards, so the choice is made at each click.
    if (hired())
        UpgradeHelper(false);
    else
        UnlockHelper(false);
    if (tuteFinger && tuteFinger->activeSelf() && owner) owner->SetHelperTuteFingerState(false);
}

void HelperUI::OnAds() {
    if (AudioManager* audio = AudioManager::instance()) audio->PlayButtonSFX();
    AdsManager* ads = AdsManager::instance();
    if (!ads) return;
    ads->ShowRewardedAd(
        [this] {
            // Decided when the reward arrives, not at the press, so it follows the slot's state at
            // that moment.
            if (hired())
                UpgradeHelper(true);
            else
                UnlockHelper(true);
        },
        nullptr);
}

void HelperUI::Save(bool monumentRoute) const {
    if (!myData) return;
    if (SaveManager* save = SaveManager::instance()) save->SaveAIData(*myData, myIndex, monumentRoute);
}

void HelperUI::UnlockHelper(bool isAds) {
    // A slot that is already hired is turned away before any gold is taken.
    if (!myData || hired()) return;
    if (isAds) {
        // The advert offer is used up: the entry returns to its gold button, and no gold is taken.
        SetButtonState(false);
    } else {
        Player* player = Player::instance();
        // Checked before anything is changed, so a refused purchase leaves the purse, the data and
        // the save as they were.
        if (!player || player->Gold() < hirePrice()) return;
        player->MinusGold(hirePrice(), true);
    }
    // Set before the site spawns the helper and before the save, so both work from data that
    // already counts the slot as hired.
    myData->unlockedList[static_cast<size_t>(myIndex)] = true;
    const bool lab = ScienceLabUnlocked();
    UpdateHelperUI(true, lab);
    Log::Info("hired helper slot {} of site {}{}", myIndex, mylevelIndex, isAds ? " for an advert" : "");
    if (Level* site = SiteOf(mylevelIndex)) site->SpawnAI(myIndex);
    Save(RouteIsOn());
    // The price asked has switched from the hire to the upgrade. With 120 gold, a hire at 100 and
    // an upgrade at 50, the 20 left disable the button.
    if (Player* player = Player::instance()) UpdateButtonInteractable(player->Gold());
}

void HelperUI::UpgradeHelper(bool isAds) {
    if (!myData || !hired()) return;
    if (isAds) {
        SetButtonState(false);
    } else {
        Player* player = Player::instance();
        if (!player || player->Gold() < upgradeCost) return;
        player->MinusGold(upgradeCost, true);
    }
    // The list may be shorter than the slot number. With one entry and slot 3 it grows to four,
    // the new ones at zero, before the slot's count is raised.
    if (myData->upgradeCount.size() <= static_cast<size_t>(myIndex))
        myData->upgradeCount.resize(static_cast<size_t>(myIndex) + 1, 0);
    myData->upgradeCount[static_cast<size_t>(myIndex)] += 1;
    // Has to follow the new count and precede the price text. On site 0 with a base price of 100,
    // the first upgrade moves the price from 100 to 110.
    UpdateUpgradeCost();
    UpdateStatsText();
    SetPriceText(upgradeCost);
    const std::string header =
        Fill(levelText, std::to_string(myData->upgradeCount[static_cast<size_t>(myIndex)]));
    if (helperHeaderButtonText) helperHeaderButtonText->text = header;
    if (adsText) adsText->text = header;
    Log::Info("upgraded helper slot {} of site {} to level {}{}", myIndex, mylevelIndex,
              myData->upgradeCount[static_cast<size_t>(myIndex)], isAds ? " for an advert" : "");
    // Told only after the count has risen, so that the site's stats update and the save below use
    // the new level.
    if (Level* site = SiteOf(mylevelIndex)) site->UpdateAIStats(myIndex);
    Save(RouteIsOn());
    // The purse has shrunk and the price has changed, so the button is judged again with both new
    // values.
    if (Player* player = Player::instance()) UpdateButtonInteractable(player->Gold());
}

void HelperUI::ScienceLabButtonChange(bool isOn) {
    if (Level* site = SiteOf(mylevelIndex)) site->UpdateAIRoute(myIndex, isOn);
    // The new state is passed on directly instead of through RouteIsOn, so the save does not
    // depend on the button having updated its own field first.
    Save(isOn);
}

}  // namespace bf::game
