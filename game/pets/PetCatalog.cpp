/*
 * Translates between pet records and the site and index that name them, and draws a pet by weight.
 * SitePets checks the site's range and the other lookups build on it, so a bad index or an absent
 * level manager comes out as null or -1.
 */
#include "game/pets/PetCatalog.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "game/dig/LevelManager.h"

namespace bf::game {

// The pointer leads into the level manager's own record, so it holds only while levelDatas keeps
// its elements in place.
const PetCatalog::PetList* PetCatalog::SitePets(int32_t levelIndex) {
    LevelManager* lm = LevelManager::instance();
    if (!lm || levelIndex < 0 || levelIndex >= static_cast<int32_t>(lm->levelDatas.size())) return nullptr;
    return &lm->levelDatas[static_cast<size_t>(levelIndex)].levelPetShopData.petDatas;
}

std::shared_ptr<PetData> PetCatalog::SitePet(int32_t levelIndex, int32_t petIndex) {
    const PetList* pets = SitePets(levelIndex);
    if (!pets || petIndex < 0 || petIndex >= static_cast<int32_t>(pets->size())) return nullptr;
    return (*pets)[static_cast<size_t>(petIndex)];
}

// Compares the shared pointers, so a separate PetData with equal contents is not found.
int32_t PetCatalog::IndexOf(int32_t levelIndex, const std::shared_ptr<PetData>& data) {
    const PetList* pets = SitePets(levelIndex);
    if (!pets || !data) return -1;
    auto it = std::find(pets->begin(), pets->end(), data);
    return it == pets->end() ? -1 : static_cast<int32_t>(it - pets->begin());
}

int32_t PetCatalog::SiteOf(const std::shared_ptr<PetData>& data) {
    LevelManager* lm = LevelManager::instance();
    if (!lm || !data) return -1;
    for (size_t site = 0; site < lm->levelDatas.size(); ++site)
        if (IndexOf(static_cast<int32_t>(site), data) >= 0) return static_cast<int32_t>(site);
    return -1;
}

int32_t PetCatalog::WeightedIndex(const PetList& pets, Random& random) {
    // The total and the running sums add the same floats in the same order, so the last pet
    // with weight ends exactly on the total and a draw of the total itself still finds it.
    float total = 0;
    for (const auto& pet : pets)
        if (pet && pet->rollChance > 0) total += pet->rollChance;
    if (!(total > 0)) return -1;
    const float r = random.Range(0.0f, total);
    float sum = 0;
    int32_t last = -1;
    for (size_t k = 0; k < pets.size(); ++k) {
        const auto& pet = pets[k];
        if (!pet || !(pet->rollChance > 0)) continue;
        // Weights 1, 0 and 3 total 4: a draw of 0.5 stops at index 0, while 2.5 passes it at sum
        // 1, skips index 1 and stops at index 2 with sum 4.
        sum += pet->rollChance;
        last = static_cast<int32_t>(k);
        if (sum >= r) return last;
    }
    return last;
}

}  // namespace bf::game
