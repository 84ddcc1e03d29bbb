#include "game/ui/Billboard.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"

namespace bf::game {

void FaceAwayFromCamera(Transform* t, const Camera* camera) {
    Vec3 eye = camera ? camera->transform()->position() : Vec3(0.0f);
    Vec3 pos = t->position();
    if (glm::length(pos - eye) < 1e-6f) return;
    t->LookAt(2.0f * pos - eye);
}

Camera* GameCameraOrNull() {
    GameManager* gm = GameManager::instance();
    return gm ? gm->GetGameCamera() : nullptr;
}

}  // namespace bf::game
