/*
 * Numbers the GL contexts and remembers which one is live, so that deletions reach GL only when
 * the objects' own context is live. Numbers start at 1 and are not reused, leaving 0 for none.
 */
#include "engine/render/GlContextRegistry.h"

#include "engine/render/Gl.h"

namespace bf {

namespace {
uint64_t g_next = 1;
uint64_t g_live = 0;
}  // namespace

uint64_t GlContextRegistry::Opened() {
    g_live = g_next++;
    return g_live;
}

void GlContextRegistry::MadeCurrent(uint64_t context) {
    g_live = context;
}

void GlContextRegistry::Closed(uint64_t context) {
    // Closing a context that is not the live one changes nothing.
    if (g_live == context) g_live = 0;
}

uint64_t GlContextRegistry::Live() {
    return g_live;
}

void GlContextRegistry::ReleaseTexture(uint32_t id, uint64_t context) {
    if (id == 0 || context == 0 || context != g_live) return;
    glDeleteTextures(1, &id);
}

void GlContextRegistry::ReleaseMesh(uint32_t vao, uint32_t vbo, uint32_t ibo, uint64_t context) {
    if (context == 0 || context != g_live) return;
    if (vao) glDeleteVertexArrays(1, &vao);
    const uint32_t buffers[2] = {vbo, ibo};
    glDeleteBuffers(2, buffers);
}

}  // namespace bf
