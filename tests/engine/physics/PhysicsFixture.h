#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace bf::test {

inline constexpr float DT = 1.0f / 60;

// Writes every physics event it gets as "Kind:other" (the other collider's object name).
struct Recorder : Component {
    bool watched = false;  // a test asked for it: it keeps what it heard from then on
    std::vector<std::string> events;
    std::vector<Collision> collisions;
    std::vector<Collider*> others;
    void OnTriggerEnter(Collider& o) override { Add("TriggerEnter", o); }
    void OnTriggerStay(Collider& o) override { Add("TriggerStay", o); }
    void OnTriggerExit(Collider& o) override { Add("TriggerExit", o); }
    void OnCollisionEnter(const Collision& c) override {
        Add("CollisionEnter", *c.collider);
        collisions.push_back(c);
    }
    void OnCollisionExit(const Collision& c) override { Add("CollisionExit", *c.collider); }

    void Add(const char* kind, Collider& o) {
        events.push_back(std::string(kind) + ":" + o.gameObject()->name);
        others.push_back(&o);
    }
    int Count(const std::string& e) const {
        return static_cast<int>(std::count(events.begin(), events.end(), e));
    }
    // The events with the stays left out.
    std::vector<std::string> Changes() const {
        std::vector<std::string> out;
        for (auto& e : events)
            if (e.rfind("TriggerStay", 0) != 0) out.push_back(e);
        return out;
    }
    void Clear() {
        events.clear();
        collisions.clear();
        others.clear();
    }
};

// A world with shorthands for the bodies and volumes the physics tests build. Each comes with
// its Recorder, the way the game builds its objects with their handlers, so that the physics
// world looks for every pair of them; a recorder keeps the events from the first Rec() on.
struct Scene {
    World w;
    Physics& physics = w.Get<Physics>();

    GameObject* Box(const std::string& name, const Vec3& pos, const Vec3& size, bool trigger = false,
                    Transform* parent = nullptr) {
        GameObject* go = w.CreateObject(name, parent);
        go->transform()->SetPosition(pos);
        auto* c = go->AddComponent<BoxCollider>();
        c->SetSize(size);
        c->SetIsTrigger(trigger);
        go->AddComponent<Recorder>();
        return go;
    }
    GameObject* Ball(const std::string& name, const Vec3& pos, float radius = 0.5f, bool kinematic = false) {
        GameObject* go = w.CreateObject(name);
        go->transform()->SetPosition(pos);
        go->AddComponent<SphereCollider>()->SetRadius(radius);
        go->AddComponent<Rigidbody>()->SetKinematic(kinematic);
        go->AddComponent<Recorder>();
        return go;
    }
    // An upright capsule body standing with its feet at `feet`, its rotations locked like a
    // walking character's.
    GameObject* Walker(const std::string& name, const Vec3& feet, float radius = 0.4f, float height = 1.8f) {
        GameObject* go = w.CreateObject(name);
        go->transform()->SetPosition(feet);
        auto* cap = go->AddComponent<CapsuleCollider>();
        cap->SetRadius(radius);
        cap->SetHeight(height);
        cap->SetCenter(Vec3(0, height * 0.5f, 0));
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetConstraints(RigidbodyConstraints::FREEZE_ROTATION);
        go->AddComponent<Recorder>();
        return go;
    }
    static Recorder* Rec(GameObject* go) {
        Recorder* r = go->GetComponent<Recorder>();
        if (!r) r = go->AddComponent<Recorder>();
        if (!r->watched) {
            r->Clear();
            r->watched = true;
        }
        return r;
    }
    static Rigidbody* Body(GameObject* go) { return go->GetComponent<Rigidbody>(); }
    void Run(float seconds) { w.Run(seconds, DT); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) w.Step(DT);
    }
};

}  // namespace bf::test
