/*
 * Plays one pooled text: Initialize resets it, then runs a rise and a fade side by side, and the
 * end of the rise frees it. With the default 0.5 seconds it stays opaque for 0.25 and fades over
 * the other 0.25.
 */
#include "game/ui/FloatingUI.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "game/ui/Billboard.h"

namespace bf::game {

void FloatingUI::Initialize(const std::string& label, float duration, float fontSize, float fadeDelay) {
    targetCamera = GameCameraOrNull();
    // Both go before the reset, or a leftover tween would keep moving or fading the reused text.
    colorTween.Kill();
    moveTween.Kill();
    if (!text) return;
    Transform* t = text->transform();
    t->SetLocalPosition(Vec3(0.0f));
    text->fontSize = fontSize;
    inUse = true;
    // A text reused while its previous alpha reset is still waiting starts visible all the same.
    text->SetAlpha(1.0f);
    text->gameObject()->SetActive(true);

    colorTween = DOFade(text, 0.0f, duration * 0.5f).SetDelay(duration * 0.5f);
    moveTween = DOLocalMoveY(t, RISE, duration).OnComplete([this, fadeDelay] {
        inUse = false;
        text->gameObject()->SetActive(false);
        // Restores the alpha for the next use, `fadeDelay` seconds after the text is hidden.
        colorTween = DOFade(text, 1.0f, 0.0f).SetDelay(fadeDelay);
    });
    text->text = label;
}

void FloatingUI::LateUpdate() { FaceAwayFromCamera(transform(), targetCamera); }

}  // namespace bf::game
