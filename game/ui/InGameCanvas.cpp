/*
 * Fills the HUD's counters and depth progress and opens the settings from its button. Initialize
 * should run once, as each call adds another click listener. Gold and gem values are pushed in by
 * callers, while UpdateHoleProgress pulls the site and depth from the level manager and hands them
 * to ShowHoleProgress.
 */
#include "game/ui/InGameCanvas.h"

#include "game/core/Util.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/dig/DirtArea.h"
#include "game/dig/LevelManager.h"
#include "game/services/AudioManager.h"
#include "game/ui/SettingsCanvas.h"
#include "game/ui/UIManager.h"

namespace bf::game {

void InGameCanvas::Initialize() {
    levelManagerRef = LevelManager::instance();
    if (settingsButton) {
        settingsButton->onClick.AddListener([] {
            if (AudioManager* audio = AudioManager::instance()) audio->PlayButtonSFX();
            UIManager* ui = UIManager::instance();
            if (ui && ui->settingsCanvas) ui->settingsCanvas->ShowSettingsCavnas();
        });
    }
    UpdateHoleProgress();
}

Transform* InGameCanvas::GetPlayerGoldText() const {
    return playerGold ? playerGold->transform() : nullptr;
}

void InGameCanvas::UpdatePlayerGoldText(int currentValue) {
    if (playerGold) playerGold->text = Util::ShortNumber(currentValue);
}

void InGameCanvas::UpdatePlayerGemText(int currentValue) {
    if (playerGem) playerGem->text = Util::ShortNumber(currentValue);
}

void InGameCanvas::UpdateHoleProgress() {
    // Looked up again in case the level manager did not exist yet when Initialize ran.
    if (!levelManagerRef) levelManagerRef = LevelManager::instance();
    if (!levelManagerRef) return;
    DirtArea* pit = levelManagerRef->GetCurrentDirtArea();
    ShowHoleProgress(levelManagerRef->currentLevel, pit ? pit->upperCurrentLevel : 0);
}

void InGameCanvas::ShowHoleProgress(int siteIndex, int depth) {
    // The progress bar aims at the depth where the pit opens its next way out.
    bool belowPortal = depth < DirtArea::PORTAL_DEPTH;
    // From PORTAL_DEPTH on there is no further goal, so the bar and its count hide while the site
    // label stays.
    if (holeProgressFill) holeProgressFill->gameObject()->SetActive(belowPortal);
    if (holeProgressText) holeProgressText->gameObject()->SetActive(belowPortal);
    // Sites count from 0 and the label from 1, so index 0 reads "HOLE 1". The format is a
    // changeable member, hence fmt::runtime.
    if (holeText) holeText->text = fmt::format(fmt::runtime(holeTextFormat), siteIndex + 1);
    // The goal moves on once the lift's depth is reached. Were the two depths 10 and 20, depth 5
    // would show 5/10 and depth 10 would show 10/20, so the bar drops back to half instead of
    // standing full.
    int goal = depth < DirtArea::LIFT_DEPTH ? DirtArea::LIFT_DEPTH : DirtArea::PORTAL_DEPTH;
    if (holeProgressText)
        holeProgressText->text = fmt::format(fmt::runtime(holeProgressTextFormat), depth, goal);
    if (holeProgressFill) holeProgressFill->fillAmount = static_cast<float>(depth) / static_cast<float>(goal);
}

}  // namespace bf::game
