/*
 * Runs a popup of helper entries: Initialize binds them, ShowHelperCavnas refills them for the
 * current site and opens the panel, and HideHelperCanvas closes it. The entries do the buying
 * themselves; this class passes gold changes on and picks the entry that offers an advert. That
 * pick reads the prices and hired states of the entries, so it has to come after the refill.
 */
#include "game/helpers/HelperCanvas.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/SaveManager.h"
#include "game/core/Util.h"
#include "game/dig/Level.h"
#include "game/dig/LevelManager.h"
#include "game/helpers/HelperUI.h"
#include "game/player/Player.h"
#include "game/services/AdsManager.h"
#include "game/services/AudioManager.h"

namespace bf::game {

void HelperCanvas::Initialize() {
    for (HelperUI* entry : helperList) {
        if (!entry) continue;
        entry->owner = this;
        entry->Initialize();
    }
    if (closeButton) closeButton->onClick.AddListener([this] { HideHelperCanvas(); });
}

bool HelperCanvas::isOpen() const {
    return panel && panel->gameObject()->activeSelf();
}

void HelperCanvas::ShowHelperCavnas(bool) {
    // Counted before the early returns, so ignored and failed requests are included.
    ++openRequests;
    if (isOpen()) return;
    LevelManager* levels = LevelManager::instance();
    Level* level = levels ? levels->GetCurrentLevel() : nullptr;
    if (!level) {
        Log::Error("the helper shop has no site to show");
        return;
    }
    if (closeButton) closeButton->interactable = true;
    if (AudioManager* audio = AudioManager::instance()) audio->PlayHelperPopUpSFX();

    const int site = levels->currentLevel;
    // Stays empty without a save or when the site lies outside the saved list; the routes then
    // default to off.
    std::vector<AISaveData> saved;
    SaveManager* save = SaveManager::instance();
    if (save && save->currentSaveFile) {
        const auto& sites = save->currentSaveFile->levelData.aiShopSaveData;
        if (site >= 0 && site < static_cast<int>(sites.size()))
            saved = sites[static_cast<size_t>(site)].aiShopSaveData;
    }
    for (size_t i = 0; i < helperList.size(); ++i) {
        if (!helperList[i]) continue;
        const bool route = i < saved.size() && saved[i].monumentRoute;
        helperList[i]->Initialize(&level->myLevelData.levelAIData, static_cast<int>(i), site, route);
    }
    // The refill put the entries back on their gold buttons, so at most one shows the advert after
    // this.
    SetHelperAdsButton();

    Util::SetActive(blackBG, true);
    Util::SetActive(panel, true);
    // Hidden until the opening animation ends, so the panel cannot be closed half open.
    Util::SetActive(closeButton, false);
    Util::DoOpenPanelAnimation(panel ? panel->transform() : nullptr,
                               [this] { Util::SetActive(closeButton, true); });
    Log::Info("the helper shop of site {} opens with {} gold", site,
              Player::instance() ? Player::instance()->Gold() : 0);
}

void HelperCanvas::HideHelperCanvas() {
    // Blocks a second click while the closing animation runs; the next opening enables it again.
    if (closeButton) closeButton->interactable = false;
    if (AudioManager* audio = AudioManager::instance()) audio->PlayButtonSFX();
    // The panel stays active until the animation ends, so isOpen still holds and a request to open
    // in the meantime is ignored.
    Util::DOClosePanelAnimation(panel ? panel->transform() : nullptr, [this] {
        Util::SetActive(panel, false);
        Util::SetActive(blackBG, false);
        Util::SetActive(closeButton, false);
        if (AdsManager* ads = AdsManager::instance()) ads->ShowInterstitialAd();
    });
}

void HelperCanvas::OnGoldChange(int gold) {
    // Hidden entries can be skipped because their Initialize reads the purse again at the next
    // opening.
    for (HelperUI* entry : helperList)
        if (entry && entry->gameObject()->activeInHierarchy()) entry->OnGoldChange(gold);
}

void HelperCanvas::SetHelperAdsButton() {
    std::vector<HelperUI*> notHired;
    HelperUI* cheapest = nullptr;
    int32_t lowest = 2000000000;
    for (HelperUI* entry : helperList) {
        if (!entry) continue;
        if (!entry->hired()) notHired.push_back(entry);
        if (entry->upgradeCost < lowest) {
            lowest = entry->upgradeCost;
            cheapest = entry;
        }
    }
    // With all three slots hired at costs 50, 40 and 40, the second gets the advert; a single
    // unhired slot overrides that.
    HelperUI* chosen = cheapest;
    if (!notHired.empty())
        chosen = notHired[static_cast<size_t>(Random::Global().Range(0, static_cast<int>(notHired.size())))];
    if (chosen) chosen->SetButtonState(true);
}

void HelperCanvas::SetHelperTuteFingerState(bool) {}

}  // namespace bf::game
