#include "game/pets/Pet.h"

namespace bf::game {

void Pet::Initialize(Transform* target) {
    followTarget = target;
    follow = true;
}

}  // namespace bf::game
