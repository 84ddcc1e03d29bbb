/*
 * Enters the light in its world's Renderer on enable; on disable, takes it out if a Renderer still
 * exists.
 */
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace bf {

void Light::OnEnable() {
    gameObject()->world()->Get<Renderer>().Register(this);
}
void Light::OnDisable() {
    if (Renderer* r = gameObject()->world()->TryGet<Renderer>()) r->Unregister(this);
}

}  // namespace bf
