#pragma once
#include <cstdint>

namespace bf {

// Which GL context is alive on this thread. GPU copies remember the context they were made in:
// a copy from a context that has since closed is simply forgotten, never deleted through the
// wrong context.
class GlContextRegistry {
  public:
    // A new context became current; returns its number (never 0).
    static uint64_t Opened();
    // A context opened earlier became current again.
    static void MadeCurrent(uint64_t context);
    // The current context is about to close.
    static void Closed(uint64_t context);
    // The live context, 0 when none.
    static uint64_t Live();
    // Frees a texture that belonged to `context`, if that context is still the live one.
    static void ReleaseTexture(uint32_t id, uint64_t context);
    static void ReleaseMesh(uint32_t vao, uint32_t vbo, uint32_t ibo, uint64_t context);
};

}  // namespace bf
