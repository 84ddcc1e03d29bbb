#pragma once
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "engine/services/Analytics.h"

namespace bf {

// Desktop analytics: every event is one JSON line ({"time", "name", "value", "status"}) appended
// to analytics.jsonl in the data folder. Lines are written by a thread of its own, so the frame
// never waits for the disk; lines the disk refused are kept (up to a bound) and written with the
// next ones.
class DesktopAnalytics : public AnalyticsService {
  public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";
    static constexpr size_t MAX_KEPT_LINES = 1000;

    DesktopAnalytics() = default;
    ~DesktopAnalytics() override;
    DesktopAnalytics(const DesktopAnalytics&) = delete;
    DesktopAnalytics& operator=(const DesktopAnalytics&) = delete;

    void Initialize() override;
    void AddProgressionEvent(ProgressionStatus status, const std::string& progression, int value) override;
    // Waits until every event so far has been offered to the disk.
    void Flush();
    std::string path() const;

  private:
    void WriterLoop();
    bool Append(const std::string& file, const std::string& text);

    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<std::string> lines_;
    std::string path_;
    bool writing_ = false, stop_ = false, failing_ = false;
    std::thread writer_;
};

// Desktop app services: the dependency check installs the crash reporter (a short report in the
// data folder when the game crashes) and logs a report an earlier run left.
class DesktopAppServices : public AppServices {
  public:
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
    const App* DefaultInstance() const override { return ready_ ? &app_ : nullptr; }

  private:
    App app_{"[DEFAULT]"};
    bool ready_ = false;
};

}  // namespace bf
