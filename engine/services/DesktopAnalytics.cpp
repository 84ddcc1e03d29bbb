/*
 * Writes progression events to a JSON-lines file from a background thread, and reports the app
 * services as ready once crash reporting is installed. AddProgressionEvent queues a line under
 * mutex_ and wakes WriterLoop, which copies the queue, appends it without the lock and then
 * removes what it wrote. After a failed append the lines stay queued and the writer sleeps until
 * another event or shutdown. Flush waits on the same state, and the destructor stops and joins the
 * thread.
 */
#include "engine/services/DesktopAnalytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/CrashReport.h"
#include "engine/platform/Platform.h"

namespace bf {

namespace {
// "2026-12-25T04:05:06.789Z"
std::string UtcNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    // Both parts come from one clock reading, so they can't disagree: 1500 ms after the epoch
    // gives second 1 and 1500 % 1000 = 500, printed as "00:00:01.500Z".
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    return fmt::format("{}.{:03}Z", buf, ms);
}
}  // namespace

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    return "?";
}

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "?";
}

AnalyticsService& AnalyticsService::Instance() {
    if (AnalyticsService* s = installed()) return *s;
    // Built on first use and destroyed at program exit, when its destructor lets the writer make a
    // last attempt at the queued lines.
    static DesktopAnalytics desktop;
    return desktop;
}

AppServices& AppServices::Instance() {
    if (AppServices* s = installed()) return *s;
    static DesktopAppServices desktop;
    return desktop;
}

// ---------------------------------------------------------------- analytics

DesktopAnalytics::~DesktopAnalytics() {
    {
        // Set under the lock so the writer can't miss it between testing its condition and going
        // to sleep. The lock must be released before the join, as the writer needs it to finish.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (writer_.joinable()) writer_.join();
}

std::string DesktopAnalytics::path() const {
    std::lock_guard lock(mutex_);
    return path_;
}

void DesktopAnalytics::Initialize() {
    std::string file = Platform::PersistentDataPath() + "/" + FILE_NAME;
    {
        std::lock_guard lock(mutex_);
        path_ = file;
    }
    Log::Info("analytics: events go to {}", file);
}

void DesktopAnalytics::AddProgressionEvent(ProgressionStatus status, const std::string& progression,
                                           int value) {
    nlohmann::ordered_json line{{"time", UtcNow()},
                                {"name", progression},
                                {"value", value},
                                {"status", ProgressionStatusName(status)}};
    std::string text = line.dump();
    Log::Info("analytics: {}", text);
    std::lock_guard lock(mutex_);
    // An event may arrive before Initialize; the path is then settled here, before the writer can
    // copy it.
    if (path_.empty()) path_ = Platform::PersistentDataPath() + "/" + FILE_NAME;
    if (lines_.size() >= MAX_KEPT_LINES) lines_.pop_front();  // the disk has refused for a long while
    lines_.push_back(std::move(text));
    failing_ = false;  // a new event tries the disk again
#ifdef __EMSCRIPTEN__
    // The browser build runs one thread: the lines are appended here, on the frame.
    std::string kept;
    for (const std::string& l : lines_) kept += l + "\n";
    if (Append(path_, kept)) {
        lines_.clear();
    } else if (!failing_) {
        Log::Error("analytics: cannot append to {}: {}; events are kept until it can", path_, std::strerror(errno));
        failing_ = true;
    }
#else
    // The thread starts with the first event, so a run without events has none.
    if (!writer_.joinable()) writer_ = std::thread([this] { WriterLoop(); });
    wake_.notify_one();
#endif
}

void DesktopAnalytics::Flush() {
    std::unique_lock lock(mutex_);
    // A failed append also ends the wait: the writer is then asleep until another event, and
    // waiting for an empty queue could last forever. Without a writer thread there is nothing to
    // wait for.
    done_.wait(lock, [this] { return !writing_ && (lines_.empty() || failing_ || !writer_.joinable()); });
}

bool DesktopAnalytics::Append(const std::string& file, const std::string& text) {
    // O_APPEND puts each write at the file's current end, so lines from earlier runs are kept.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    bool ok = true;
    while (done < text.size()) {
        // A write may take fewer bytes than asked: with 100 bytes and 60 taken, the next round
        // starts at offset 60 and asks for 40.
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // The caller reads errno after this returns, and close may change it, so the write's error is
    // saved first. An error from close counts only if the writes succeeded.
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    errno = err;
    return ok;
}

void DesktopAnalytics::WriterLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || (!lines_.empty() && !failing_); });
        // After the wait this holds only when stopping with an empty queue, which ends the thread.
        if (lines_.empty() || (failing_ && !stop_)) {
            if (stop_) return;
            continue;
        }
        std::string text;
        // The batch is copied under the lock and written without it, so AddProgressionEvent
        // doesn't wait for the disk.
        size_t count = lines_.size();
        for (const std::string& l : lines_) text += l + "\n";
        std::string file = path_;
        writing_ = true;
        lock.unlock();
        bool ok = Append(file, text);
        std::string reason = ok ? std::string() : std::strerror(errno);
        lock.lock();
        writing_ = false;
        if (ok) {
            lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(count));
            if (failing_) Log::Info("analytics: {} is written again", file);
            failing_ = false;
        } else {
            if (!failing_)
                Log::Error("analytics: cannot append to {}: {}; events are kept until it can", file, reason);
            failing_ = true;  // tried again with the next event
        }
        done_.notify_all();
        // When stopping, lines that arrived during the write get another round, but a failed
        // append ends the loop so that shutdown can't hang on it.
        if (stop_ && (lines_.empty() || !ok)) return;
    }
}

// ---------------------------------------------------------------- app services

void DesktopAppServices::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    CrashReport::Install(Platform::PersistentDataPath());
    CrashReport::LogEarlierReport(Platform::PersistentDataPath());
    // Set before the callback, so that DefaultInstance already returns the app inside it. The
    // callback runs on the calling thread, before this method returns.
    ready_ = true;
    if (done) done(DependencyStatus::Available);
}

}  // namespace bf
