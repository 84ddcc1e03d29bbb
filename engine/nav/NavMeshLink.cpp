/*
 * Registers the link with the world's Navigation while it is enabled and maps its two local points
 * through the object's transform; disabling goes through TryGet, so a world without a Navigation
 * is no error.
 */
#include "engine/nav/NavMeshLink.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/Navigation.h"

namespace bf {

void NavMeshLink::OnEnable() {
    gameObject()->world()->Get<Navigation>().AddLink(this);
}

void NavMeshLink::OnDisable() {
    if (Navigation* n = gameObject()->world()->TryGet<Navigation>()) n->RemoveLink(this);
}

void NavMeshLink::UpdateLink() {
    if (!isActiveAndEnabled()) return;
    gameObject()->world()->Get<Navigation>().UpdateLink(this);
}

Vec3 NavMeshLink::worldStart() const {
    return gameObject()->transform()->TransformPoint(startPoint);
}
Vec3 NavMeshLink::worldEnd() const {
    return gameObject()->transform()->TransformPoint(endPoint);
}

}  // namespace bf
