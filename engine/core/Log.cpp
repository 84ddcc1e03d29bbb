#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <deque>
#include <mutex>

namespace bf {
namespace {

// Lines held while the log file refuses them (a full disk, its folder gone), at most this many
// bytes; the oldest go first, and are counted.
constexpr size_t HELD_BYTES = 256u << 10;
// How often a refusing log file is tried again.
constexpr auto RETRY_EVERY = std::chrono::seconds(1);

struct LogState {
    std::mutex mutex;
    std::string path;  // the log file asked for; empty: none
    int fd = -1;
    dev_t dev = 0;
    ino_t ino = 0;
    std::deque<std::string> held;
    size_t heldBytes = 0;
    uint64_t dropped = 0;  // held lines let go to keep within HELD_BYTES
    bool refusing = false;
    std::chrono::steady_clock::time_point nextTry{};
    bool echo = true;
    std::function<void(const LogLine&)> sink;
    LogCapture* capture = nullptr;
};
LogState& State() {
    static LogState s;
    return s;
}
const char* Prefix(LogLevel l) {
    switch (l) {
        case LogLevel::Info:
            return "[info] ";
        case LogLevel::Warning:
            return "[warn] ";
        case LogLevel::Error:
            return "[error] ";
    }
    return "";
}

bool WriteWhole(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

void Close(LogState& s) {
    if (s.fd >= 0) ::close(s.fd);
    s.fd = -1;
}

// (Re)opens the log file at its path; false when it cannot be had.
bool Open(LogState& s) {
    Close(s);
    s.fd = ::open(s.path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (s.fd < 0) return false;
    struct stat st {};
    if (::fstat(s.fd, &st) == 0) {
        s.dev = st.st_dev;
        s.ino = st.st_ino;
    }
    return true;
}

// Whether the open file is still the one at the path (the folder may have been removed and made
// again, or the file deleted by the player).
bool StillThere(const LogState& s) {
    struct stat st {};
    return s.fd >= 0 && ::stat(s.path.c_str(), &st) == 0 && st.st_dev == s.dev && st.st_ino == s.ino;
}

void Hold(LogState& s, std::string text) {
    s.heldBytes += text.size();
    s.held.push_back(std::move(text));
    while (s.heldBytes > HELD_BYTES && !s.held.empty()) {
        s.heldBytes -= s.held.front().size();
        s.held.pop_front();
        ++s.dropped;
    }
}

// Writes the held lines, with a line saying what happened; false (all still held) on refusal.
bool WriteHeld(LogState& s) {
    std::string text = "[warn] the log file could not be written for a while; ";
    text += s.dropped ? std::to_string(s.dropped) + " lines of that time are lost, the last " +
                            std::to_string(s.held.size()) + " follow\n"
                      : "its " + std::to_string(s.held.size()) + " lines follow\n";
    for (const std::string& line : s.held) text += line;
    if (!WriteWhole(s.fd, text)) return false;
    s.held.clear();
    s.heldBytes = 0;
    s.dropped = 0;
    return true;
}

void ToFile(LogState& s, std::string text) {
    if (s.path.empty()) return;
    const auto now = std::chrono::steady_clock::now();
    if (s.refusing) {
        Hold(s, std::move(text));
        if (now < s.nextTry) return;
        s.nextTry = now + RETRY_EVERY;
        if ((StillThere(s) || Open(s)) && WriteHeld(s)) s.refusing = false;
        return;
    }
    if ((StillThere(s) || Open(s)) && WriteWhole(s.fd, text)) return;
    // Refused: kept in memory, tried again in a while, written out when the file takes it.
    s.refusing = true;
    s.nextTry = now + RETRY_EVERY;
    Hold(s, std::move(text));
    std::fprintf(stderr, "[error] cannot write the log file %s: lines are held until it can be written\n",
                 s.path.c_str());
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.echo) std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    if (!s.path.empty()) {
        std::string line = Prefix(level);
        line.append(text);
        line += '\n';
        ToFile(s, std::move(line));
    }
    LogLine line{level, std::string(text)};
    if (s.capture) s.capture->lines_.push_back(line);
    if (s.sink) s.sink(line);
}

void Log::SetFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.refusing && s.fd >= 0) WriteHeld(s);
    Close(s);
    s.path = path;
    s.held.clear();
    s.heldBytes = 0;
    s.dropped = 0;
    s.refusing = false;
    if (path.empty()) return;
    if (!Open(s)) {
        // A folder that cannot be written yet (read-only, or not there): tried again later.
        s.refusing = true;
        s.nextTry = std::chrono::steady_clock::now() + RETRY_EVERY;
        std::fprintf(stderr, "[error] cannot open log file %s: lines are held until it can be written\n",
                     path.c_str());
    }
}
void Log::SetEcho(bool echo) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

void Log::SetSink(std::function<void(const LogLine&)> sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.sink = std::move(sink);
}

LogCapture::LogCapture() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    previous_ = s.capture;
    s.capture = this;
}

LogCapture::~LogCapture() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.capture = previous_;
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.text.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace bf
