/*
 * Runs the codex panel: which page is up, when the panel opens and closes, and when a pending mark
 * is used up. SetNew stores the mark in the current... fields, where it waits until its page is
 * shown by opening the panel or turning the page; ApplyNew then hands it to the cards and clears
 * it. Whether a card is unlocked is not stored here but asked of the site's checkpoints at each
 * refresh. Initialize comes first, as it gives the cards their data and the buttons their
 * listeners.
 */
#include "game/checkpoints/CodexCanvas.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/checkpoints/CodexUI.h"
#include "game/checkpoints/SubmissionCheckPoint.h"
#include "game/core/SaveManager.h"
#include "game/core/Util.h"
#include "game/dig/Level.h"
#include "game/dig/LevelManager.h"
#include "game/services/AudioManager.h"

namespace bf::game {

namespace {

void ButtonSound() {
    if (AudioManager* audio = AudioManager::instance()) audio->PlayButtonSFX();
}

// The sound plays before the action. A missing button is skipped, so a layout may leave one out.
void OnClick(Button* button, std::function<void()> action) {
    if (!button) return;
    button->onClick.AddListener([action = std::move(action)] {
        ButtonSound();
        action();
    });
}

}  // namespace

void CodexCanvas::Initialize() {
    const LevelManager* levels = LevelManager::instance();
    for (size_t k = 0; k < codexUIList.size(); ++k) {
        if (!codexUIList[k]) continue;
        // A card with no matching site record keeps its default data.
        if (levels && k < levels->levelDatas.size()) codexUIList[k]->Initialize(levels->levelDatas[k]);
    }
    OnClick(closeButton, [this] {
        // Blocks a second click while the closing animation runs; ShowCodexCanvas turns the button
        // back on.
        if (closeButton) closeButton->interactable = false;
        HideCodexCanvas();
    });
    OnClick(codexButton, [this] { ShowCodexCanvas(currentCodexNewState); });
    OnClick(fossilPageButton, [this] { ChangePage(); });
    OnClick(dinoPageButton, [this] { ChangePage(); });
    ShowPageLook();
}

void CodexCanvas::OnLoad(const PlayerSaveData& data) {
    if (data.shownCodex) Util::SetActive(codexButton, true);
}

// NONE matches neither page, so an already used mark or a plain opening never triggers ApplyNew.
bool CodexCanvas::Matches(CodexNewState state) const {
    return (state == CodexNewState::FOSSIL && onFossil) || (state == CodexNewState::DINO && !onFossil);
}

// The page decides which checkpoint answers: the earn-money one for fossils, the monument one for
// dinosaurs. Anything absent, from the manager to the checkpoint, counts as locked.
bool CodexCanvas::CheckUnlockedDino(int index) const {
    const LevelManager* levels = LevelManager::instance();
    if (!levels || index < 0 || index >= static_cast<int>(levels->activeLevelArea.size())) return false;
    const Level* level = levels->activeLevelArea[static_cast<size_t>(index)];
    if (!level) return false;
    if (onFossil) {
        const SubmissionCheckPoint* station = level->GetEarnMoneyCheckPoint();
        return station && station->CheckDinoBoneFinished();
    }
    const SubmissionCheckPoint* lab = level->GetMonumentCheckPoint();
    return lab && lab->monumentFinished;
}

void CodexCanvas::UpdateCodexUI(bool hasNew, int animatingIndex, CodexNewState) {
    for (size_t k = 0; k < codexUIList.size(); ++k) {
        if (!codexUIList[k]) continue;
        const int index = static_cast<int>(k);
        // With hasNew set and animatingIndex 2, only card 2 is told to animate. With -1 no card
        // is, though all are still refreshed.
        const bool animating = hasNew && animatingIndex >= 0 && index == animatingIndex;
        codexUIList[k]->Show(animating, CheckUnlockedDino(index), onFossil);
    }
}

void CodexCanvas::ApplyNew() {
    // The cards must be updated before the fields are cleared, since the call reads them. Clearing
    // them afterwards makes a mark flash only once.
    UpdateCodexUI(currentHasNew, currentAnimatingIndex);
    currentHasNew = false;
    currentAnimatingIndex = -1;
    currentCodexNewState = CodexNewState::NONE;
    if (alertBadge) alertBadge->SetActive(false);
}

void CodexCanvas::ShowPageLook() {
    if (panelBG) panelBG->sprite = onFossil ? fossilPageSprite : dinoPageSprite;
    if (pageTitle) pageTitle->text = onFossil ? FOSSIL_PAGE_TITLE : DINO_PAGE_TITLE;
}

void CodexCanvas::ShowCodexCanvas(CodexNewState state) {
    if (closeButton) closeButton->interactable = true;
    Util::SetActive(blackBG, true);
    Util::SetActive(panel, true);
    // The close button is shown by the animation's callback rather than along with the panel.
    if (panel)
        Util::DoOpenPanelAnimation(
            panel->transform(), [this] { Util::SetActive(closeButton, true); },
            Util::PANEL_ANIMATION_SECONDS);
    Log::Info("the codex opens on the {} page", onFossil ? "fossil" : "dinosaur");
    if (Matches(state)) {
        ApplyNew();
    } else {
        UpdateCodexUI(false, -1);
    }
}

void CodexCanvas::ChangePage() {
    onFossil = !onFossil;
    ShowPageLook();
    if (Matches(currentCodexNewState)) {
        ApplyNew();
    } else {
        UpdateCodexUI(false, -1);
    }
}

void CodexCanvas::HideCodexCanvas() {
    // Shared by both ways of closing: given to the animation when there is a panel, run at once
    // when there is none.
    auto hide = [this] {
        Util::SetActive(blackBG, false);
        Util::SetActive(panel, false);
        Util::SetActive(closeButton, false);
    };
    if (panel) {
        Util::DOClosePanelAnimation(panel->transform(), hide);
    } else {
        hide();
    }
}

void CodexCanvas::SetNew(int animatingIndex, CodexNewState state) {
    // Stored before the page can turn, because ChangePage compares the page with
    // currentCodexNewState.
    currentAnimatingIndex = animatingIndex;
    currentCodexNewState = state;
    currentHasNew = true;
    if (alertBadge) alertBadge->SetActive(true);
    Log::Info("the codex has a new {}", state == CodexNewState::DINO ? "dinosaur" : "fossil");
    if (!Matches(state)) ChangePage();
    // With the button already showing, the codex neither opens by itself nor saves the shown state
    // again.
    if (IsActive()) return;
    Util::SetActive(codexButton, true);
    // The state is read when the delay ends, not when the mark is made.
    StartCoroutine(
        Util::QuickIEnumerator(OPEN_DELAY, nullptr, [this] { ShowCodexCanvas(currentCodexNewState); }));
    if (SaveManager* save = SaveManager::instance()) save->SaveCodexShownState();
}

bool CodexCanvas::IsActive() const {
    return codexButton && codexButton->gameObject()->activeSelf();
}

bool CodexCanvas::IsOpen() const {
    return panel && panel->gameObject()->activeSelf();
}

}  // namespace bf::game
