#include "game/ui/Flash.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

namespace bf::game {

void Flash::OnEnable() {
    if (auto* renderer = GetComponent<MeshRenderer>()) flashMat = renderer->material;
    if (!flashMat) return;
    flashMat->color = Colors::WHITE;
    StartCoroutine(Fade());
}

Routine Flash::Fade() {
    float elapsed = 0;
    // Opaque white for the frame it is shown, then a growing share of the way each frame.
    while (elapsed < duration) {
        co_await NextFrame();
        elapsed += gameObject()->world()->deltaTime();
        float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
        flashMat->color = glm::mix(flashMat->color, alpha, t);
    }
    gameObject()->SetActive(false);
}

}  // namespace bf::game
