#include "game/helpers/AIManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/pets/Pet.h"

namespace bf::game {

void AIManager::Awake() {
    RegisterSingleton();
}

AINavMesh* AIManager::SpawnAI(Transform*, Level*) {
    // Stub: the behaviour arrives with this manager's own work.
    return nullptr;
}

void AIManager::Initialize() {
    // Stub: the behaviour arrives with this manager's own work.
}

Pet* AIManager::SpawnPet(PetData& data, const Vec3& worldPos) {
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
    pet->transform()->SetPosition(worldPos);
    pet->gameObject()->SetActive(true);
    return pet;
}

void AIManager::PoolPet(Pet* pet) {
    if (pet && !pet->destroyed()) pet->gameObject()->SetActive(false);
}

}  // namespace bf::game
