/*
 * Hands out bones, gems and coins, reusing parked objects before building new ones from templates.
 * A spawn takes the first free entry of its list or falls back to Make, which also lists the new
 * object; it then places the object, shows it and holds it uncollectible. The lists keep objects
 * in use and parked ones alike, so an object's own state tells whether it is free: hidden and, for
 * a bone, with fossilID -1.
 */
#include "game/collectibles/CollectibleManager.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/collectibles/CollectibleGold.h"
#include "game/collectibles/FossilCollectible.h"
#include "game/collectibles/GemCollectible.h"

namespace bf::game {

void CollectibleManager::Awake() {
    RegisterSingleton();
}

Transform* CollectibleManager::Holder() {
    return collectibleHolder ? collectibleHolder : transform();
}

template <class T>
T* CollectibleManager::Make(const TemplateRef& templ, std::vector<T*>& list, const char* kind) {
    if (!templ || !*templ) {
        Log::Error("CollectibleManager: no {} template", kind);
        return nullptr;
    }
    GameObject* go = gameObject()->world()->Instantiate(*templ, Holder());
    T* made = go ? go->GetComponent<T>() : nullptr;
    if (!made) {
        Log::Error("CollectibleManager: the {} template made no {}", kind, kind);
        // Dropped before it is listed, so the lists never hold a null or an object lacking its
        // component.
        if (go) gameObject()->world()->Destroy(go);
        return nullptr;
    }
    list.push_back(made);
    return made;
}

// Compares addresses only, so an object can pass itself while it is being destroyed.
void CollectibleManager::Forget(const Component* collect) {
    auto drop = [collect](auto& list) {
        std::erase_if(list, [collect](const Component* c) { return c == collect; });
    };
    drop(spawnedFossilCollectibles);
    drop(spawnedGemCollectibles);
    drop(spawnedGoldCollectibles);
}

FossilCollectible* CollectibleManager::InstantiateFossilCollectible() {
    return Make(fossilCollectibleTemplate, spawnedFossilCollectibles, "bone");
}

GemCollectible* CollectibleManager::InstantiateGemCollectible() {
    return Make(gemCollectibleTemplate, spawnedGemCollectibles, "gem");
}

CollectibleGold* CollectibleManager::InstantiateGoldCollectible() {
    return Make(goldCollectibleTemplate, spawnedGoldCollectibles, "coin");
}

FossilCollectible* CollectibleManager::SpawnFossilCollectible(const Vec3& pos, int level,
                                                              const TextureRef& dugboneTex,
                                                              const TextureRef& undugBoneTex) {
    FossilCollectible* bone = nullptr;
    // A bone whose parent alone hides it (one riding in a hidden carrier's bag) still has its
    // site: only pooled bones are free.
    for (FossilCollectible* b : spawnedFossilCollectibles)
        if (!b->gameObject()->activeInHierarchy() && b->fossilID == -1) {
            bone = b;
            break;
        }
    if (!bone && !(bone = InstantiateFossilCollectible())) return nullptr;
    bone->transform()->SetPosition(pos);
    bone->gameObject()->SetActive(true);
    // Stores level in fossilID, which claims the bone: with level 2, the search above passes it
    // over even while a parent hides it.
    bone->Initialize(level, dugboneTex, undugBoneTex);
    bone->SetCollectState(false);
    return bone;
}

void CollectibleManager::PoolFossilCollectible(FossilCollectible* collect) {
    if (!collect) return;
    collect->gameObject()->SetActive(false);
    collect->fossilID = -1;
    collect->unload = false;
    collect->taken = false;
    // Also ends a lifetime countdown still held by the bone, which could otherwise pool it during
    // its next use.
    collect->SetCollectState(false);
    // A parked bone must not move: its flight and any jump end here, or it would carry on when
    // it is next handed out.
    collect->CancelFly();
    Tweens::Kill(collect->transform());
    // A landed bone is still a child of its flight's target; moved here, it no longer shares that
    // object's fate.
    collect->transform()->SetParent(Holder());
}

namespace {
// The first parked one of a pool, or a new one; placed at `pos`, shown, held still.
template <class T, class Make>
T* HandOut(std::vector<T*>& pool, Make make, const Vec3& pos) {
    T* item = nullptr;
    // Being hidden is the only mark of a free item here, so one in use must not sit under a hidden
    // parent.
    for (T* c : pool)
        if (!c->gameObject()->activeInHierarchy()) {
            item = c;
            break;
        }
    // make() appends to this same list, so it has to wait until the loop over it has ended.
    if (!item && !(item = make())) return nullptr;
    item->transform()->SetPosition(pos);
    item->gameObject()->SetActive(true);
    item->SetCollectState(false);
    return item;
}
}  // namespace

GemCollectible* CollectibleManager::SpawnGemCollectible(const Vec3& pos) {
    return HandOut(spawnedGemCollectibles, [this] { return InstantiateGemCollectible(); }, pos);
}

void CollectibleManager::PoolGemCollectible(GemCollectible* collect) {
    if (collect) collect->Park(Holder());
}

CollectibleGold* CollectibleManager::SpawnGoldCollectible(const Vec3& pos) {
    return HandOut(spawnedGoldCollectibles, [this] { return InstantiateGoldCollectible(); }, pos);
}

void CollectibleManager::PoolGoldCollectible(CollectibleGold* collect) {
    if (collect) collect->Park(Holder());
}

}  // namespace bf::game
