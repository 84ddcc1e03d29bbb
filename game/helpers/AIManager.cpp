/*
 * Makes helpers and pet followers from templates and reports a template that cannot be used. Each
 * helper is a new object tied to its level, whereas a pet's follower is made once, remembered in
 * its PetData, and afterwards hidden by PoolPet and shown again by SpawnPet.
 */
#include "game/helpers/AIManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/helpers/AINavMesh.h"
#include "game/pets/Pet.h"

namespace bf::game {

void AIManager::Awake() {
    RegisterSingleton();
}

GameObject* AIManager::InstantiateAI(Transform* spawnPos) {
    if (!aiPrefab || !*aiPrefab) {
        Log::Error("SpawnAI: no helper template to make a helper from");
        return nullptr;
    }
    // Without a spawn position the helper appears at the world origin.
    const Vec3 at = spawnPos ? spawnPos->position() : Vec3(0.0f);
    return gameObject()->world()->Instantiate(*aiPrefab, at, Math::Identity());
}

AINavMesh* AIManager::SpawnAI(Transform* spawnPos, Level* level) {
    GameObject* go = InstantiateAI(spawnPos);
    if (!go) return nullptr;
    AINavMesh* helper = go->GetComponent<AINavMesh>();
    if (!helper) {
        Log::Error("SpawnAI: the helper template has no AINavMesh at its root");
        // A copy without the component is of no use as a helper, so it is destroyed rather than
        // left in the world.
        gameObject()->world()->Destroy(go);
        return nullptr;
    }
    helper->Initialize(level);
    return helper;
}

void AIManager::Initialize() {}

Pet* AIManager::SpawnPet(PetData& data, const Vec3& worldPos) {
    // A destroyed follower leaves a pointer that is not null; clearing it makes the next test
    // build a new one.
    if (data.spawnedPet && data.spawnedPet->destroyed()) data.spawnedPet = nullptr;
    if (!data.spawnedPet) {
        if (!data.petPrefab || !*data.petPrefab) {
            Log::Error("SpawnPet: pet \"{}\" has no model to make its follower from", data.petName);
            return nullptr;
        }
        World* world = gameObject()->world();
        GameObject* go = world->Instantiate(*data.petPrefab, worldPos, Math::Identity());
        Pet* pet = go ? go->GetComponent<Pet>() : nullptr;
        if (!pet) {
            Log::Error("SpawnPet: the model of pet \"{}\" has no follower at its root", data.petName);
            if (go) world->Destroy(go);
            return nullptr;
        }
        pet->petName = data.petName;
        data.spawnedPet = pet;
    }
    Pet* pet = data.spawnedPet;
    // New and reused followers both pass here, so a hidden pet is moved before it becomes visible.
    pet->transform()->SetPosition(worldPos);
    pet->gameObject()->SetActive(true);
    // Shown where no ground is right underfoot (the character lets go of the ladder above the
    // pit floor), it goes onto the nearest ground at once rather than hang in the air.
    if (pet->agentComponent && pet->agentComponent->isActiveAndEnabled() &&
        !pet->agentComponent->isOnNavMesh())
        pet->PutDown(worldPos);
    return pet;
}

void AIManager::PoolPet(Pet* pet) {
    // The object is kept, and PetData still points to it, so the next SpawnPet reuses it.
    if (pet && !pet->destroyed()) pet->gameObject()->SetActive(false);
}

}  // namespace bf::game
