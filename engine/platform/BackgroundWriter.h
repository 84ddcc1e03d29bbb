#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace bf {

// Replaces one file off the calling thread: the caller hands over a way to make the file's
// text, a worker thread makes it and writes it with Platform::WriteAllTextAtomic (a process
// killed at any instant still leaves the old file or one new version, whole).
//
// Versions handed over while a write is under way are coalesced: only the newest is written
// next, so a burst of changes costs one or two writes. Flush() waits until the newest version
// handed over is on the file system (or was refused); the destructor flushes.
class BackgroundWriter {
  public:
    // Makes the text on the worker thread; whatever it needs it must own.
    using Producer = std::function<std::string()>;
    // Told on the worker thread when a write was refused (after the log line naming why).
    using RefusedHandler = std::function<void(const std::string& path)>;

    // With `logRefusals` false a refused write is not logged here: the caller reads why from
    // lastOutcome() and says it as it sees fit.
    BackgroundWriter(std::string path, bool sync, RefusedHandler onRefused = {}, bool logRefusals = true);
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    const std::string& path() const { return path_; }
    // Hands over a new version; returns at once.
    void Submit(Producer make);
    // Waits until every version handed over so far is written or refused. True when the last
    // write succeeded (or nothing was ever written).
    bool Flush();
    // Versions written and writes refused so far (the coalesced ones are never written).
    uint64_t written() const;
    uint64_t refused() const;
    // The last write that ended: the version it wrote (0: none yet), whether it went through,
    // and why not. A caller with a refused handler or this gets the reason instead of the log.
    struct Outcome {
        uint64_t version = 0;
        bool ok = true;
        std::string why;
    };
    Outcome lastOutcome() const;

  private:
    void Run();

    const std::string path_;
    const bool sync_;
    const bool logRefusals_;
    RefusedHandler onRefused_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;  // the worker: something to write, or stop
    std::condition_variable done_;  // Flush: a write finished
    Producer pending_;
    uint64_t submitted_ = 0;  // versions handed over
    uint64_t finished_ = 0;   // the newest version handed over whose write has ended
    uint64_t written_ = 0;
    uint64_t refused_ = 0;
    bool lastOk_ = true;
    std::string lastWhy_;
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace bf
