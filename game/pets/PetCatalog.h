#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "game/core/PetData.h"

namespace bf {
class Random;
}

namespace bf::game {

// The pets of every dig site as the level manager's records list them: a pet is named in the
// save by its site and its index in that site's list.
class PetCatalog {
  public:
    using PetList = std::vector<std::shared_ptr<PetData>>;

    // The pet list of site `levelIndex`, or null.
    static const PetList* SitePets(int32_t levelIndex);
    // Pet `petIndex` of site `levelIndex`, or null.
    static std::shared_ptr<PetData> SitePet(int32_t levelIndex, int32_t petIndex);
    // Where `data` stands in the pet list of site `levelIndex`, or -1.
    static int32_t IndexOf(int32_t levelIndex, const std::shared_ptr<PetData>& data);
    // The site whose pet list holds `data`, or -1.
    static int32_t SiteOf(const std::shared_ptr<PetData>& data);

    // A weighted draw: pet k comes up with the chance rollChance(k) over the sum of the list's
    // chances. A pet of no weight never comes up; -1 when no pet has any weight.
    static int32_t WeightedIndex(const PetList& pets, Random& random);
};

}  // namespace bf::game
