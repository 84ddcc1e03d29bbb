#pragma once
#include <functional>
#include <string>

#include "engine/services/ServiceOverride.h"

namespace bf {

enum class ProgressionStatus { Start, Complete, Fail };
const char* ProgressionStatusName(ProgressionStatus status);

// The analytics service a phone game links: progression events. Instance() is the desktop one
// (one JSON line per event in the data folder) unless a test or the app installs another.
class AnalyticsService : public ServiceSlot<AnalyticsService> {
  public:
    virtual ~AnalyticsService() = default;
    virtual void Initialize() = 0;
    // One progression event: its status and its one progression name, with a value.
    virtual void AddProgressionEvent(ProgressionStatus status, const std::string& progression, int value) = 0;

    static AnalyticsService& Instance();
};

// What the app services' dependency check found.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailableOther
};
const char* DependencyStatusName(DependencyStatus status);

// The app and crash-reporting services a phone game links. Instance() is the desktop one (a
// crash report in the data folder) unless a test or the app installs another.
class AppServices : public ServiceSlot<AppServices> {
  public:
    struct App {
        std::string name;
    };

    virtual ~AppServices() = default;
    // Checks (and readies) what the services need; `done` may run on any thread.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
    // The default app, once the check has reported every dependency available.
    virtual const App* DefaultInstance() const = 0;

    static AppServices& Instance();
};

}  // namespace bf
