#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace bf {

class GameObject;
class Transform;
class World;

// One piece of a composed model: a mesh with its own place, turn, size and look, relative to
// the part it hangs from.
// Every field has a default, so parts can be written with designated initialisers.
struct ModelPart {
    std::string name = {};
    MeshRef mesh = nullptr;
    Vec3 position{0.0f};
    Vec3 eulerAngles{0.0f};  // degrees, applied z, x, y like every rotation of the game
    Vec3 scale{1.0f};
    // Null: the model's material.
    MaterialRef material = nullptr;
    // A "_Color" override on this part only (its material stays shared, and in one draw call).
    std::optional<Color> color = std::nullopt;
    // The index of an earlier part this one hangs from and moves with; -1: the model's root.
    int parent = -1;
    bool castShadows = false;
};

// A model composed of meshes (a digger, a dinosaur, a bone), built from code like every model
// of the game. Two ways to put one in the world:
//   Build: a root object with one child object per part (named after it, nested as the parts
//          hang), each with a MeshRenderer, so an animator can pose the parts by name;
//   Bake:  one mesh holding every part in the root's frame, the parts' colours kept as vertex
//          colours, for things drawn by the hundred whose parts never move (one instanced call
//          for all copies). A baked mesh is drawn with one material: the parts' own materials
//          only lend it their colours.
class Model {
  public:
    explicit Model(std::string name = {}, MaterialRef material = nullptr)
        : name(std::move(name)), material(std::move(material)) {}

    std::string name;
    MaterialRef material;
    // The detail of the primitives the next Add(name, shape, ...) calls take.
    MeshDetail detail = MeshDetail::Normal;
    std::vector<ModelPart> parts;

    // Appends a part; returns its index, or -1 (with a log line) when it has no mesh or hangs
    // from a part that is not an earlier one.
    int Add(ModelPart part);
    // A primitive part, the common case.
    int Add(std::string partName, PrimitiveType shape, const Vec3& position, const Vec3& scale,
            std::optional<Color> color = std::nullopt, int parent = -1, const Vec3& eulerAngles = Vec3(0.0f));

    // The part's placement in the model root's frame (its parents' placements included).
    Mat4 PartMatrix(int index) const;
    // The index of the part with this name, or -1.
    int Find(std::string_view partName) const;

    GameObject* Build(World& world, Transform* parent = nullptr) const;
    MeshRef Bake() const;
};

}  // namespace bf
