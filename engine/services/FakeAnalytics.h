#pragma once
#include <string>
#include <vector>

#include "engine/services/Analytics.h"

namespace bf {

// Test stand-ins: the analytics service records every event; the app services answer the
// dependency check with the status the test chose, at once or when the test says.
class FakeAnalytics : public AnalyticsService {
  public:
    struct Event {
        ProgressionStatus status;
        std::string name;
        int value;
    };
    int initializeCalls = 0;
    std::vector<Event> events;

    void Initialize() override { ++initializeCalls; }
    void AddProgressionEvent(ProgressionStatus status, const std::string& name, int value) override {
        events.push_back({status, name, value});
    }
};

class FakeAppServices : public AppServices {
  public:
    DependencyStatus status = DependencyStatus::Available;
    bool answerAtOnce = true;
    std::function<void(DependencyStatus)> pending;
    App app{"[DEFAULT]"};
    bool ready = false;

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override {
        pending = std::move(done);
        if (answerAtOnce) Answer();
    }
    void Answer() {
        ready = status == DependencyStatus::Available;
        if (auto done = std::move(pending)) done(status);
    }
    const App* DefaultInstance() const override { return ready ? &app : nullptr; }
};

}  // namespace bf
