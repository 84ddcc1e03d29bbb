#pragma once
#include <atomic>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/Analytics.h"
#include "game/core/Singleton.h"

namespace bf::game {

// Starts the analytics and app services and reports the game's milestones to analytics as
// progression events with the status complete.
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
    // Starts the analytics service, then the app services' dependency check.
    void Initialize();
    // Sends one milestone as a progression event.
    void LogAnalyticsEvent(LOGEVENTTYPE event, int keyVal);
    // The event name a milestone is sent as ("UNLOCKED_SITE_1", "FTUE_UNLOCKED_HELPER"); none
    // for a value outside the list.
    static std::optional<std::string> EventName(LOGEVENTTYPE event, int keyVal);

    // Every milestone reported, in order.
    std::vector<std::pair<LOGEVENTTYPE, int>> loggedEvents;
    // The app services' default app, once they reported ready (the answer may come on the
    // services' own thread).
    std::atomic<const AppServices::App*> app{nullptr};
    std::atomic<bool> appServicesReady{false};
};

}  // namespace bf::game
