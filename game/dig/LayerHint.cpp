/*
 * Watches the pit's active layer and makes its remaining blocks pulse when digging stalls. Update
 * compares the layer and its break count with the last ones seen; a change restarts the wait, and
 * otherwise time adds up until the pulse begins.
 */
#include "game/dig/LayerHint.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/dig/Dirt.h"
#include "game/dig/DirtArea.h"
#include "game/dig/DirtLevel.h"

namespace bf::game {

DirtLevel* LayerHint::ActiveLayer() const {
    if (!pit) return nullptr;
    for (DirtLevel* l : pit->dirtLevels)
        if (l && l->active) return l;
    return nullptr;
}

std::vector<Dirt*> LayerHint::StandingBlocks() const {
    std::vector<Dirt*> out;
    DirtLevel* layer = ActiveLayer();
    if (!layer) return out;
    for (Dirt* d : layer->spawnedDirt)
        if (d && d->active && d->gameObject()->activeInHierarchy() && d->myCollider &&
            !d->myCollider->isTrigger())
            out.push_back(d);
    return out;
}

void LayerHint::Update() {
    DirtLevel* layer = ActiveLayer();
    const int broken = layer ? layer->dirtBroken : -1;
    // With no active layer the count is -1, so losing the layer also counts as a change and ends
    // the hint.
    if (layer != layer_ || broken != broken_) {
        // A break (or a new layer) starts the wait again.
        Stop();
        layer_ = layer;
        broken_ = broken;
        idle_ = 0;
        return;
    }
    // An untouched layer gets no hint, however long the player waits.
    if (!layer || broken <= 0) return;
    idle_ += Time::deltaTime();
    if (idle_ < waitSeconds) return;
    if (!hinting_) {
        hinting_ = true;
        clock_ = 0;
        Log::Info("layer hint: {} blocks of the layer still stand", StandingBlocks().size());
    }
    clock_ += Time::deltaTime();
    // A cosine wave from 0 to 1 and back: with a 0.8 second pulse it is 0 at the start, 1 at 0.4
    // and 0 again at 0.8. The floor of 0.05 prevents a division by zero.
    const float wave = 0.5f - 0.5f * std::cos(2 * Math::PI * clock_ / std::max(pulseSeconds, 0.05f));
    Tint(glm::mix(Colors::WHITE, pulseColor, wave));
}

void LayerHint::Tint(const Color& c) {
    for (Dirt* d : StandingBlocks())
        for (MeshRenderer* r : d->dirtMeshes)
            if (r) r->SetColor(Material::COLOR, c);
}

void LayerHint::Stop() {
    if (!hinting_) return;
    hinting_ = false;
    // The blocks still standing are the active layer's: their own tint is white.
    Tint(Colors::WHITE);
}

}  // namespace bf::game
