#include "game/dig/MaskObject.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace bf::game {

void MaskObject::Start() {
    MeshRenderer* r = GetComponent<MeshRenderer>();
    if (!r || !r->material) return;
    // A copy of its own: other surfaces with the same material keep their place in the order.
    auto own = std::make_shared<Material>(*r->material);
    own->renderQueue = MASK_RENDER_QUEUE;
    r->material = own;
}

}  // namespace bf::game
