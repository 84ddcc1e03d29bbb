/*
 * Writes a short crash report from inside a signal handler and lets the next start find it.
 * Install prepares what the handler needs: the path in a fixed buffer, a loaded stack walker and
 * the handlers that were there before. On a fatal signal OnFatalSignal calls WriteReport, then
 * passes the signal to the saved handler or raises it again with the default action. Call
 * LogEarlierReport early in a run, since a new crash truncates the report it would move.
 */
#include "engine/platform/CrashReport.h"

#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define BF_HAS_BACKTRACE 1
#else
#define BF_HAS_BACKTRACE 0  // the browser: no stack walk, the report says so
#endif
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace bf {

namespace {
constexpr int SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int SIGNAL_COUNT = sizeof SIGNALS / sizeof SIGNALS[0];
constexpr int MAX_FRAMES = 64;

// Everything the handler reads is fixed before it can run: no allocation inside it.
char g_path[4096];
volatile sig_atomic_t g_installed = 0;
struct sigaction g_previous[SIGNAL_COUNT];

// Uses only strlen and write, which a signal handler may call. A write can take fewer bytes than
// asked, so the loop goes on from where it stopped; on an error it gives up, as a crashing process
// has nowhere to report it.
void Put(int fd, const char* s) {
    size_t n = std::strlen(s);
    while (n > 0) {
        ssize_t w = ::write(fd, s, n);
        if (w <= 0) return;
        s += w;
        n -= static_cast<size_t>(w);
    }
}

// Fills the buffer from its end, since division yields the last digit first: 11 puts a '1' at
// index 22, then one at 21, and prints from there. Stopping at index 1 keeps a place for the sign.
void PutNumber(int fd, long v) {
    char buf[24];
    int i = sizeof buf - 1;
    buf[i] = 0;
    bool negative = v < 0;
    unsigned long u = negative ? static_cast<unsigned long>(-v) : static_cast<unsigned long>(v);
    do {
        buf[--i] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u && i > 1);
    if (negative) buf[--i] = '-';
    Put(fd, buf + i);
}

const char* SignalName(int sig) {
    switch (sig) {
        case SIGSEGV:
            return "SIGSEGV (bad memory access)";
        case SIGBUS:
            return "SIGBUS (bad memory access)";
        case SIGFPE:
            return "SIGFPE (arithmetic error)";
        case SIGILL:
            return "SIGILL (illegal instruction)";
        case SIGABRT:
            return "SIGABRT (aborted)";
    }
    return "a fatal signal";
}

void OnFatalSignal(int sig, siginfo_t* info, void* context) {
    CrashReport::WriteReport(sig);
    for (int i = 0; i < SIGNAL_COUNT; ++i) {
        if (SIGNALS[i] != sig) continue;
        const struct sigaction& prev = g_previous[i];
        // The two handler forms may share storage in struct sigaction, so SA_SIGINFO decides which
        // one may be read and called.
        if ((prev.sa_flags & SA_SIGINFO) && prev.sa_sigaction) {
            prev.sa_sigaction(sig, info, context);
            return;
        }
        // SIG_DFL and SIG_IGN are markers, not functions to call; both leave the loop for the
        // default action below.
        if (!(prev.sa_flags & SA_SIGINFO) && prev.sa_handler != SIG_DFL && prev.sa_handler != SIG_IGN &&
            prev.sa_handler) {
            prev.sa_handler(sig);
            return;
        }
    }
    // The handler was reset on entry (SA_RESETHAND): the signal now does what it always did.
    std::signal(sig, SIG_DFL);
    ::raise(sig);
}
}  // namespace

bool CrashReport::installed() {
    return g_installed != 0;
}

void CrashReport::WriteReport(int sig) {
    if (!g_path[0]) return;
    int fd = ::open(g_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    Put(fd, "bonefield crashed\nsignal: ");
    PutNumber(fd, sig);
    Put(fd, " ");
    Put(fd, SignalName(sig));
    Put(fd, "\nversion: " BF_VERSION "\nbacktrace:\n");
#if BF_HAS_BACKTRACE
    void* frames[MAX_FRAMES];
    int n = ::backtrace(frames, MAX_FRAMES);
    ::backtrace_symbols_fd(frames, n, fd);
#else
    Put(fd, "(none on this platform)\n");
#endif
    ::fsync(fd);
    ::close(fd);
}

void CrashReport::Install(const std::string& dataDir) {
    std::string path = dataDir + "/" + FILE_NAME;
    // The test is >= because the terminating zero needs a place too: the longest path accepted has
    // 4095 characters.
    if (path.size() >= sizeof g_path) {
        Log::Error("crash reports: the data folder's path is too long; no report will be written");
        return;
    }
    // Set while no handler can read it half-written: signals are blocked for the copy.
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &old);
    std::memcpy(g_path, path.c_str(), path.size() + 1);
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    // A later call has already changed the path and stops here. Installing again would save
    // OnFatalSignal as its own predecessor, and it would then call itself without end.
    if (g_installed) return;
    // The first backtrace loads the unwinder; in the handler it must already be there.
#if BF_HAS_BACKTRACE
    void* warm[1];
    ::backtrace(warm, 1);
#endif
    for (int i = 0; i < SIGNAL_COUNT; ++i) {
        struct sigaction sa {};
        sa.sa_sigaction = OnFatalSignal;
        // SA_RESETHAND restores the default action on entry and SA_NODEFER leaves the signal
        // unblocked, so a second fault of the same kind while reporting ends the process instead
        // of entering the handler again.
        sa.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_NODEFER;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGNALS[i], &sa, &g_previous[i]);
    }
    g_installed = 1;
    Log::Info("crash reports: a crash writes {}", path);
}

bool CrashReport::LogEarlierReport(const std::string& dataDir) {
    std::string path = dataDir + "/" + FILE_NAME;
    if (!Platform::Exists(path)) return false;
    std::string previous = dataDir + "/" + PREVIOUS_FILE_NAME;
    // The rename replaces an older kept report, so one at most is kept. If it fails the report
    // stays under its first name, and the result is still true.
    if (Platform::Rename(path, previous))
        Log::Warning("crash reports: an earlier run crashed; its report is kept in {}", previous);
    else
        Log::Warning("crash reports: an earlier run crashed; its report is {}", path);
    return true;
}

}  // namespace bf
