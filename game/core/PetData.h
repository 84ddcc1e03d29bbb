#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "game/core/PetTier.h"

namespace bf::game {

class Pet;

// One pet a dig site's pet shop can roll. Pet records are shared, never copied: every copy of
// a site's pet list points at the same records, so the follower in spawnedPet is seen through
// all of them.
struct PetData {
    std::string petName = "defaultName";
    PetTier petTier = PetTier::COMMON;
    SpriteRef petSprite;
    TemplateRef petPrefab;
    // The follower currently in the world for this pet, if any (run-time state).
    Pet* spawnedPet = nullptr;
    // Added to the player's multiplier while the pet is equipped.
    float multiplier = 0;
    // Weight of this pet in a roll.
    float rollChance = 0;

    PetData() = default;
    PetData(const PetData&) = delete;
    PetData& operator=(const PetData&) = delete;
};

}  // namespace bf::game
