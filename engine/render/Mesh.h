#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Bounds.h"
#include "engine/render/Color.h"

namespace bf {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
    // Multiplies the renderer's colour (baked models keep their parts' colours this way).
    Color color{1.0f};
};

enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Cone, Plane };
// How finely round primitives are cut: Normal for what fills the view (characters, machines),
// Low for small things drawn by the hundred (bones, coins, gems), a fraction of the triangles.
enum class MeshDetail { Normal, Low };

// Triangles on the CPU; the renderer uploads them the first time they are drawn and again after
// Apply(). Triangles wind clockwise seen from their front (the left-handed frame's usual way).
// Renderers that share one mesh and one material are drawn together in one call.
class Mesh {
  public:
    explicit Mesh(std::string name = {}) : name(std::move(name)) {}
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::string name;
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;

    // Call after changing vertices or indices: recomputes the bounds, refreshes the GPU copy.
    void Apply();
    const Bounds& bounds() const { return bounds_; }
    uint64_t version() const { return version_; }

    // The shared primitives, all centred on the origin:
    //   Box: 1 x 1 x 1; Sphere: diameter 1; Capsule: height 2, diameter 1 (y up);
    //   Cylinder: height 2, diameter 1; Cone: height 1, base diameter 1, apex up;
    //   Plane: 1 x 1 in x and z, facing up.
    // Normal detail: 16 slices around (a sphere 12 stacks); low: 8 slices (a sphere 4 stacks). A
    // software renderer pays for every triangle: a dig site draws hundreds of these.
    static std::shared_ptr<Mesh> Primitive(PrimitiveType type, MeshDetail detail = MeshDetail::Normal);
    // Fresh meshes (for content that reshapes them).
    static std::shared_ptr<Mesh> CreateBox(const Vec3& size = Vec3(1.0f));
    static std::shared_ptr<Mesh> CreateSphere(float radius = 0.5f, int slices = 16, int stacks = 12);
    static std::shared_ptr<Mesh> CreateCapsule(float radius = 0.5f, float height = 2.0f, int slices = 16,
                                               int capStacks = 6);
    static std::shared_ptr<Mesh> CreateCylinder(float radius = 0.5f, float height = 2.0f, int slices = 16);
    static std::shared_ptr<Mesh> CreateCone(float radius = 0.5f, float height = 1.0f, int slices = 16);
    static std::shared_ptr<Mesh> CreatePlane(const Vec2& size = Vec2(1.0f));

    struct GpuCopy {
        uint32_t vao = 0;
        uint32_t vbo = 0;
        uint32_t ibo = 0;
        uint64_t version = 0;
        uint64_t context = 0;
    };
    GpuCopy& gpu() const { return gpu_; }

  private:
    Bounds bounds_;
    uint64_t version_ = 0;
    mutable GpuCopy gpu_;
};

using MeshRef = std::shared_ptr<Mesh>;

}  // namespace bf
