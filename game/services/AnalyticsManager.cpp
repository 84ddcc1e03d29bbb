/*
 * Turns the game's milestones into named progression events and starts the services involved.
 * LogAnalyticsEvent builds the name through EventName, records the milestone in loggedEvents and
 * then sends it. Initialize starts analytics first, then a dependency check whose answer sets only
 * the app handle and the ready flag.
 */
#include "game/services/AnalyticsManager.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace bf::game {

namespace {
const char* Name(AnalyticsManager::LOGEVENTTYPE e) {
    using T = AnalyticsManager::LOGEVENTTYPE;
    switch (e) {
        case T::UNLOCKED_SITE:
            return "UNLOCKED_SITE";
        case T::COMPLETED_BONES:
            return "COMPLETED_BONES";
        case T::COMPLETED_MONUMENT:
            return "COMPLETED_MONUMENT";
        case T::FTUE_UNLOCKED_HELPER:
            return "FTUE_UNLOCKED_HELPER";
        case T::FTUE_DINOPARK_UNLOCKED:
            return "FTUE_DINOPARK_UNLOCKED";
    }
    return nullptr;
}
}  // namespace

void AnalyticsManager::Awake() {
    RegisterSingleton();
}

void AnalyticsManager::Initialize() {
    AnalyticsService::Instance().Initialize();
    // Nothing waits for the check; its answer only logs and keeps the app handle.
    AppServices::Instance().CheckAndFixDependenciesAsync([this](DependencyStatus status) {
        if (status == DependencyStatus::Available) {
            Log::Info("app services: every dependency is available");
            // Stored before the ready flag, so a thread that sees appServicesReady true also finds
            // `app` set.
            app = AppServices::Instance().DefaultInstance();
            appServicesReady = true;
        } else {
            Log::Error("Could not resolve all app service dependencies: {}", DependencyStatusName(status));
        }
    });
}

std::optional<std::string> AnalyticsManager::EventName(LOGEVENTTYPE event, int keyVal) {
    switch (event) {
        case LOGEVENTTYPE::UNLOCKED_SITE:
        case LOGEVENTTYPE::COMPLETED_BONES:
        case LOGEVENTTYPE::COMPLETED_MONUMENT:
            return fmt::format("{0}_{1}", Name(event), keyVal);
        // These two leave keyVal out of the name; LogAnalyticsEvent still sends it along with the
        // event.
        case LOGEVENTTYPE::FTUE_UNLOCKED_HELPER:
        case LOGEVENTTYPE::FTUE_DINOPARK_UNLOCKED:
            return std::string(Name(event));
    }
    return std::nullopt;
}

void AnalyticsManager::LogAnalyticsEvent(LOGEVENTTYPE event, int keyVal) {
    std::optional<std::string> name = EventName(event, keyVal);
    // A value outside the enum is dropped before it is recorded, so loggedEvents holds only
    // milestones that are also passed to the service.
    if (!name) return;
    loggedEvents.emplace_back(event, keyVal);
    AnalyticsService::Instance().AddProgressionEvent(ProgressionStatus::Complete, *name, keyVal);
}

}  // namespace bf::game
