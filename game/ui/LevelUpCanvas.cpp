/*
 * Runs one showing of the level-up panel, from opening to the work that waits for its closing.
 * Opening unlocks OK, stores the caller's callback and fills the labels from the Player singleton.
 * A tap on OK locks the button and starts the closing animation, and the steps that follow wait
 * for that animation's end callback. Initialize has to run first, because it connects the button
 * to the closing.
 */
#include "game/ui/LevelUpCanvas.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Util.h"
#include "game/player/Player.h"
#include "game/services/AdsManager.h"
#include "game/services/AppReviewManager.h"
#include "game/services/AudioManager.h"

namespace bf::game {

namespace {
// From this level on the panel's opening asks for an interstitial.
constexpr int INTERSTITIAL_FROM_LEVEL = 4;
// Closing the panel at exactly this level asks for a store review.
constexpr int REVIEW_LEVEL = 3;

void SetActive(GameObject* go, bool state) {
    if (go) go->SetActive(state);
}
}  // namespace

// Each call adds another listener, so this belongs in one-time setup.
void LevelUpCanvas::Initialize() {
    if (!okButton) return;
    okButton->onClick.AddListener([this] {
        if (AudioManager* audio = AudioManager::instance()) audio->PlayButtonSFX();
        // A second tap while the panel closes does nothing.
        okButton->interactable = false;
        HideLevelUpCanvas();
    });
}

void LevelUpCanvas::ShowLevelUpCanvas(std::function<void()> okCallBack) {
    if (okButton) okButton->interactable = true;
    SetActive(bg, true);
    SetActive(panel, true);
    Util::DoOpenPanelAnimation(panel ? panel->transform() : nullptr, nullptr, Util::PANEL_ANIMATION_SECONDS);
    // Stored before the player check, so closing still runs the callback when there is no Player
    // and the labels were left alone.
    okCallBack_ = std::move(okCallBack);
    Player* player = Player::instance();
    if (!player) return;
    // At level 3 the opening skips this and the closing asks for the review; at level 4 it is the
    // other way round.
    if (player->playerLevel >= INTERSTITIAL_FROM_LEVEL)
        if (AdsManager* ads = AdsManager::instance()) ads->ShowInterstitialAd();
    Log::Info("level-up panel: level {}, carries {} (was {})", player->playerLevel, player->maxCarryCapacity,
              player->CalculatePreviousCarryCap());
    // The level fills {0}; in the capacity text below, {0} is the old capacity and {1} the new
    // one.
    if (levelText) levelText->text = fmt::format(levelStringFormat, player->playerLevel);
    if (carryCapText)
        carryCapText->text =
            fmt::format(carryCapStringFormat, player->CalculatePreviousCarryCap(), player->maxCarryCapacity);
}

void LevelUpCanvas::HideLevelUpCanvas() {
    Util::DOClosePanelAnimation(panel ? panel->transform() : nullptr, [this] {
        SetActive(bg, false);
        SetActive(panel, false);
        Log::Info("level-up panel closed");
        // Runs after both objects are hidden and before the review request.
        if (okCallBack_) okCallBack_();
        Player* player = Player::instance();
        if (player && player->playerLevel == REVIEW_LEVEL)
            if (AppReviewManager* review = AppReviewManager::instance()) review->RequestAppReview();
    });
}

}  // namespace bf::game
