/*
 * Aims world-space texts using the camera's own up, so they stay upright on a tilted camera's
 * screen, and looks up the game camera for the texts that cache it.
 */
#include "game/ui/Billboard.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/core/GameManager.h"

namespace bf::game {

void FaceAwayFromCamera(Transform* t, const Camera* camera) {
    if (camera)
        FaceAwayFrom(t, camera->transform()->position(), camera->transform()->up());
    else
        FaceAwayFrom(t, Vec3(0.0f), Math::UP);
}

Camera* GameCameraOrNull() {
    GameManager* gm = GameManager::instance();
    return gm ? gm->GetGameCamera() : nullptr;
}

}  // namespace bf::game
