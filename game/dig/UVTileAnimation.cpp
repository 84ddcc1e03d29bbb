#include "game/dig/UVTileAnimation.h"

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

namespace bf::game {

void UVTileAnimation::Awake() {
    if (!myRenderer) myRenderer = GetComponent<MeshRenderer>();
}

void UVTileAnimation::OnEnable() {
    if (!myRenderer) myRenderer = GetComponent<MeshRenderer>();
    isOn = true;
}

void UVTileAnimation::OnDisable() {
    isOn = false;
}

void UVTileAnimation::LateUpdate() {
    if (!isOn) return;
    uvOffset += uvAnimationRate * Time::deltaTime();
    // On the renderer itself, so other surfaces sharing the material keep still.
    if (myRenderer) myRenderer->SetTextureOffset(textureName, uvOffset);
}

}  // namespace bf::game
