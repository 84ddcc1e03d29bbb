#pragma once
#include "game/core/Singleton.h"

namespace bf::game {

// Reports the game's milestones as progression events.
class AnalyticsManager : public Singleton<AnalyticsManager> {
  public:
    void Awake() override;
    // Starts the analytics service.
    void Initialize();
};

}  // namespace bf::game
