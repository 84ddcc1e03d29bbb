/*
 * Shows one codex card as locked, unlocked or flashing from one to the other. Show sets the page's
 * sprites and picks the look; FlashIn starts from the locked look and ends in the unlocked one.
 */
#include "game/checkpoints/CodexUI.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "game/core/Util.h"

namespace bf::game {

void CodexUI::Initialize(const LevelData& data) {
    levelDataRef = data;
}

void CodexUI::Locked() {
    if (dinoName) dinoName->text = UNKNOWN_NAME;
    Util::SetActive(unknownIMG, true);
    Util::SetActive(dinoIMG, false);
}

void CodexUI::Unlocked() {
    if (dinoName) dinoName->text = levelDataRef.levelScienceLabData.dinosaurName;
    Util::SetActive(unknownIMG, false);
    Util::SetActive(dinoIMG, true);
}

void CodexUI::Show(bool animating, bool unlocked, bool isFossil) {
    // A flash still waiting from an earlier Show would otherwise unlock the card after this call
    // had locked it.
    StopCoroutine(flashRoutine);
    flashRoutine = {};
    if (bgIMG) bgIMG->sprite = isFossil ? fossilSpriteBG : dinoSpriteBG;
    if (dinoIMG)
        dinoIMG->sprite = isFossil ? levelDataRef.earnMoneyDinoData.dinoBoneSprite
                                   : levelDataRef.levelScienceLabData.dinoSprite;
    if (!unlocked) {
        Locked();
    } else if (!animating || !gameObject()->activeInHierarchy()) {
        // A card out of sight (the codex shut while a mark turns its page) cannot flash: it
        // takes the unlocked look at once.
        Unlocked();
    } else {
        flashRoutine = StartCoroutine(FlashIn());
    }
}

Routine CodexUI::FlashIn() {
    Locked();
    Util::ChangeIMGAlpha(nameFlashIMG, 1);
    Util::ChangeIMGAlpha(dinoFlashIMG, 1);
    co_await WaitSeconds(FLASH_AFTER);
    flashRoutine = {};
    Util::SetActive(nameFlashIMG, true);
    Util::SetActive(dinoFlashIMG, true);
    // Stopping the routine does not stop its fades, and two fades would write the same alpha.
    nameFade.Kill();
    dinoFade.Kill();
    // The overlays appear after 0.25 s, stay at full alpha for 0.1 s while the picture changes,
    // then fade for 0.5 s: 0.85 s in all.
    if (nameFlashIMG) nameFade = DOFade(nameFlashIMG, 0, FLASH_FADE_SECONDS).SetDelay(FLASH_FADE_DELAY);
    if (dinoFlashIMG) dinoFade = DOFade(dinoFlashIMG, 0, FLASH_FADE_SECONDS).SetDelay(FLASH_FADE_DELAY);
    Unlocked();
}

}  // namespace bf::game
