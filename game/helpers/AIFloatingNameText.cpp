/*
 * Keeps a helper's name tag on its target and turned with the camera, once Initialize has supplied
 * both.
 */
#include "game/helpers/AIFloatingNameText.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/ui/Billboard.h"

namespace bf::game {

void AIFloatingNameText::Initialize(GameObject* followTarget, const std::string& name) {
    targetCamera = GameCameraOrNull();
    target = followTarget;
    if (aiNameText) aiNameText->text = name;
    // Until this is set, LateUpdate leaves the tag alone. The camera is looked up just once,
    // above, and kept for later frames.
    _start = true;
}

void AIFloatingNameText::LateUpdate() {
    if (!_start) return;
    FaceAwayFromCamera(transform(), targetCamera);
    // A destroyed helper leaves its tag where it last stood.
    if (GameObject* followed = target.get()) transform()->SetPosition(followed->transform()->position());
}

}  // namespace bf::game
