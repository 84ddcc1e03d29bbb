#pragma once
#include <utility>
#include <vector>

#include "game/core/Singleton.h"

namespace bf::game {

// Reports the game's milestones as progression events.
class AnalyticsManager : public Singleton<AnalyticsManager> {
  public:
    // The game's milestones.
    enum class LOGEVENTTYPE {
        UNLOCKED_SITE,
        COMPLETED_BONES,
        COMPLETED_MONUMENT,
        FTUE_UNLOCKED_HELPER,
        FTUE_DINOPARK_UNLOCKED
    };

    void Awake() override;
    // Starts the analytics service.
    void Initialize();
    // Sends one milestone as a progression event.
    void LogAnalyticsEvent(LOGEVENTTYPE event, int keyVal);

    // Every milestone reported, in order. Stub: kept until the analytics service arrives.
    std::vector<std::pair<LOGEVENTTYPE, int>> loggedEvents;
};

}  // namespace bf::game
