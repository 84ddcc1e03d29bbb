#pragma once
#include <string>

#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshLink.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"

namespace bf::test {

constexpr float DT = 1.0f / 60.0f;

// A static box under `parent`, its top face at `topCenter`.
inline GameObject* AddBlock(World& w, Transform* parent, const std::string& name, const Vec3& topCenter,
                            const Vec3& size) {
    GameObject* go = w.CreateObject(name, parent);
    go->transform()->SetPosition(topCenter - Vec3(0, size.y * 0.5f, 0));
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
}

// A surface object baking its children.
inline NavMeshSurface* AddSurface(World& w, const std::string& name) {
    GameObject* go = w.CreateObject(name);
    return go->AddComponent<NavMeshSurface>();
}

inline NavMeshAgent* AddAgent(World& w, const Vec3& at, float speed = 3.5f) {
    GameObject* go = w.CreateObject("agent");
    go->transform()->SetPosition(at);
    auto* a = go->AddComponent<NavMeshAgent>();
    a->speed = speed;
    a->acceleration = 40.0f;
    return a;
}

inline NavMeshLink* AddLink(World& w, Transform* parent, const Vec3& start, const Vec3& end, int area) {
    GameObject* go = w.CreateObject("link", parent);
    auto* l = go->AddComponent<NavMeshLink>();
    l->startPoint = start;
    l->endPoint = end;
    l->area = area;
    l->UpdateLink();
    return l;
}

// Steps until `done` holds or `seconds` pass; returns whether it held.
template <class F>
bool RunUntil(World& w, float seconds, F done) {
    int frames = static_cast<int>(seconds / DT);
    for (int i = 0; i < frames; ++i) {
        w.Step(DT);
        if (done()) return true;
    }
    return false;
}

// Two 10 x 10 platforms, the second 3 lower and 4 further along z, each its own surface, and
// a link from the near edge of the first down onto the second.
struct GapScene {
    NavMeshSurface* upper = nullptr;
    NavMeshSurface* lower = nullptr;
    NavMeshLink* link = nullptr;

    GapScene(World& w, int linkArea, bool withLink = true) {
        upper = AddSurface(w, "upper");
        AddBlock(w, upper->transform(), "upperFloor", Vec3(0, 0, 0), Vec3(10, 1, 10));
        lower = AddSurface(w, "lower");
        AddBlock(w, lower->transform(), "lowerFloor", Vec3(0, -3, 14), Vec3(10, 1, 10));
        upper->BuildNavMesh();
        lower->BuildNavMesh();
        if (withLink) link = AddLink(w, upper->transform(), Vec3(0, 0, 4.8f), Vec3(0, -3, 9.2f), linkArea);
    }
};

}  // namespace bf::test
