#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/SeeThrough.h"
#include "engine/render/UiDrawList.h"

namespace bf {

class Mesh;
class Texture;

// One drawn copy of a mesh.
struct InstanceData {
    Mat4 model;
    Color color;
    Vec4 uvTransform;  // xy: texture offset, zw: texture scale
};

// Copies of one mesh with one texture and shading, drawn in one instanced call.
struct DrawBatch {
    const Mesh* mesh = nullptr;
    const Texture* texture = nullptr;
    ShaderKind shader = ShaderKind::Lit;
    int queue = Material::QUEUE_OPAQUE;
    uint32_t firstInstance = 0;
    uint32_t instanceCount = 0;
    // The see-through window may cut it: false for the target's own parts and for what lies
    // clear of the window (drawn with the shader that never discards, so hidden surfaces are not
    // shaded).
    bool cutAway = true;
};

// A soft dark disc lying on the ground.
struct ShadowBlob {
    Vec3 center;
    float radius;
    float strength;  // 0..1, the darkening at the centre
};

// What one frame draws, worked out on the CPU; the GL back end only executes it.
struct FramePlan {
    int width = 0;
    int height = 0;
    // The size the 3D scene is drawn at before it is scaled to width x height (the same when
    // the camera asks for no smaller resolution).
    int sceneWidth = 0;
    int sceneHeight = 0;
    bool hasCamera = false;
    Color clearColor = Colors::BLACK;
    Mat4 viewProjection{1.0f};
    Vec3 cameraPosition{0.0f};
    Vec3 toLight{0, 1, 0};  // unit vector towards the light
    Vec3 lightColor{1.0f};
    Vec3 ambient{0.45f};
    // Opaque surfaces inside it are not drawn (the camera's see-through window).
    CutWindow cut;

    std::vector<InstanceData> instances;
    // Opaque batches first (by queue), then transparent ones (by queue, far to near).
    std::vector<DrawBatch> batches;
    size_t firstTransparentBatch = 0;
    std::vector<ShadowBlob> shadows;
    // Line renderers as world-space triangles, drawn with the transparent objects.
    UiDrawList lines;

    int culled = 0;
    void Clear();
};

}  // namespace bf
