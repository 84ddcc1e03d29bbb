/*
 * Runs one worker thread that replaces a file with the newest text handed to it. Submit fills a
 * single slot and raises a version number; Run empties the slot, writes with the mutex released,
 * then publishes the result together with the version it covers. Flush waits for the two version
 * numbers to meet.
 */
#include "engine/platform/BackgroundWriter.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace bf {

BackgroundWriter::BackgroundWriter(std::string path, bool sync, RefusedHandler onRefused, bool logRefusals)
    : path_(std::move(path)), sync_(sync), logRefusals_(logRefusals), onRefused_(std::move(onRefused)) {
    // Started in the body, once the members the worker reads have been initialised.
    worker_ = std::thread([this] { Run(); });
}

BackgroundWriter::~BackgroundWriter() {
    Flush();
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    worker_.join();
}

void BackgroundWriter::Submit(Producer make) {
    {
        std::lock_guard lock(mutex_);
        pending_ = std::move(make);  // an older version still waiting is never written
        ++submitted_;
    }
    wake_.notify_one();
}

bool BackgroundWriter::Flush() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return finished_ == submitted_; });
    return lastOk_;
}

uint64_t BackgroundWriter::written() const {
    std::lock_guard lock(mutex_);
    return written_;
}

uint64_t BackgroundWriter::refused() const {
    std::lock_guard lock(mutex_);
    return refused_;
}

BackgroundWriter::Outcome BackgroundWriter::lastOutcome() const {
    std::lock_guard lock(mutex_);
    return {finished_, lastOk_, lastWhy_};
}

void BackgroundWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || pending_; });
        if (!pending_) return;  // stopping with nothing left to write
        Producer make = std::exchange(pending_, nullptr);
        // If versions 3, 4 and 5 arrive during a write, only 5's producer is left to take;
        // finishing it sets finished_ to 5, which also releases a Flush waiting since version 3 or
        // 4.
        const uint64_t version = submitted_;
        lock.unlock();
        std::string why;
        const bool ok = Platform::WriteAllTextAtomic(path_, make(), sync_, &why);
        if (!ok && logRefusals_) Log::Error(why);
        if (!ok && onRefused_) onRefused_(path_);
        lock.lock();
        ++(ok ? written_ : refused_);
        lastOk_ = ok;
        lastWhy_ = std::move(why);
        finished_ = version;
        done_.notify_all();
    }
}

}  // namespace bf
