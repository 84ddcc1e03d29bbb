/*
 * Keeps one process-wide table of layer names, indexed by slot, in which an empty string marks a
 * free slot. Define is the checked way to name a slot, and Add goes through it after looking for
 * an existing name and then a free slot. Lookups scan the table in slot order.
 */
#include "engine/physics/Layers.h"

#include <array>

#include "engine/core/Log.h"

namespace bf {

namespace {
std::array<std::string, Layers::MAX_LAYERS>& Names() {
    // Built on first use, so it is ready even when called during another file's static
    // initialization.
    static std::array<std::string, Layers::MAX_LAYERS> names = [] {
        std::array<std::string, Layers::MAX_LAYERS> n;
        n[0] = "Default";
        return n;
    }();
    return names;
}
}  // namespace

bool Layers::Define(int layer, std::string_view name) {
    if (layer < 0 || layer >= MAX_LAYERS) {
        Log::Error("layer slot {} for '{}' is out of range 0..{}", layer, name, MAX_LAYERS - 1);
        return false;
    }
    if (name.empty()) {
        Log::Error("layer slot {} cannot take an empty name", layer);
        return false;
    }
    int existing = NameToLayer(name);
    if (existing >= 0 && existing != layer) {
        Log::Error("layer name '{}' already names slot {}", name, existing);
        return false;
    }
    // Replaces any earlier name of the slot, which then no longer resolves.
    Names()[static_cast<size_t>(layer)] = std::string(name);
    return true;
}

int Layers::Add(std::string_view name) {
    int existing = NameToLayer(name);
    if (existing >= 0) return existing;
    auto& names = Names();
    // An empty name also gets here; Define rejects it and the result is -1.
    for (int i = 0; i < MAX_LAYERS; ++i)
        if (names[static_cast<size_t>(i)].empty()) return Define(i, name) ? i : -1;
    Log::Error("no free layer slot for '{}'", name);
    return -1;
}

int Layers::NameToLayer(std::string_view name) {
    // Without this, an empty name would match the first free slot.
    if (name.empty()) return -1;
    auto& names = Names();
    for (int i = 0; i < MAX_LAYERS; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= MAX_LAYERS) return {};
    return Names()[static_cast<size_t>(layer)];
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    // An unknown name gives -1, which Bit turns into 0 instead of an invalid shift.
    for (auto n : names) mask |= Bit(NameToLayer(n));
    return mask;
}

void Layers::Reset() {
    auto& names = Names();
    for (auto& n : names) n.clear();
    names[0] = "Default";
}

}  // namespace bf
