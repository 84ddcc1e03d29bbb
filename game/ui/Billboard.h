#pragma once
namespace bf {
class Camera;
class Transform;
}  // namespace bf

namespace bf::game {

// Turns a world-space text so it reads upright and unmirrored from the camera: its forward axis
// points along the line from the camera through it (it looks at 2 x its position - the
// camera's). Without a camera it looks away from the world's origin.
void FaceAwayFromCamera(Transform* t, const Camera* camera);

// The game camera when the game manager exists, else none.
Camera* GameCameraOrNull();

}  // namespace bf::game
