#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace bf {

// The project's named layers: up to 32 slots, slot 0 is "Default". A GameObject's `layer` is
// a slot number; the physics collision matrix and raycast masks work on slots.
class Layers {
  public:
    static constexpr int MAX_LAYERS = 32;
    static constexpr int DEFAULT = 0;
    static constexpr uint32_t ALL = 0xFFFFFFFFu;

    // Names a slot. Fails with a log line when the slot is out of range or the name already
    // belongs to another slot; naming a slot with its own name again is fine.
    static bool Define(int layer, std::string_view name);
    // The slot of `name`, naming the first free slot when there is none yet; -1 when all
    // slots are taken.
    static int Add(std::string_view name);
    // The slot of a name, or -1 when no slot has it.
    static int NameToLayer(std::string_view name);
    // The name of a slot, or "" when it has none.
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    static uint32_t Bit(int layer) { return layer >= 0 && layer < MAX_LAYERS ? 1u << layer : 0u; }
    // Back to "Default" alone (tests).
    static void Reset();
};

}  // namespace bf
