#include "engine/platform/Signals.h"

#include <SDL.h>

#include <csignal>

namespace bf {
namespace {

volatile std::sig_atomic_t g_stop = 0;
bool g_installed = false;

extern "C" void OnStopSignal(int sig) {
    if (g_stop != 0) {
        // Asked twice: whatever holds the game up, the person at the keyboard means it.
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return;
    }
    g_stop = sig;
}

}  // namespace

void Signals::Install() {
    // Before any SDL subsystem starts: its handlers would turn these signals into a quit event
    // that a headless run never reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction stop {};
    stop.sa_handler = OnStopSignal;
    sigemptyset(&stop.sa_mask);
    stop.sa_flags = SA_RESTART;  // a write under way finishes rather than failing with EINTR
    sigaction(SIGTERM, &stop, nullptr);
    sigaction(SIGINT, &stop, nullptr);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, nullptr);
    g_installed = true;
}

bool Signals::installed() {
    return g_installed;
}

int Signals::StopRequested() {
    return g_stop;
}

void Signals::RequestStop(int signal) {
    g_stop = signal;
}

void Signals::ClearStop() {
    g_stop = 0;
}

const char* Signals::Name(int signal) {
    switch (signal) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        default:
            return "a signal";
    }
}

}  // namespace bf
