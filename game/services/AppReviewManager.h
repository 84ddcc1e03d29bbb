#pragma once
#include "game/core/Singleton.h"

namespace bf::game {

// Asks for a store review once the player has played a while.
class AppReviewManager : public Singleton<AppReviewManager> {
  public:
    void Awake() override;
    // Prepares the review request.
    void Initialize();
};

}  // namespace bf::game
