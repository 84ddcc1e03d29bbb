#pragma once

namespace bf {

// The signals the game answers as a program (the executable installs them; tests of the runner
// in one process leave them alone):
// - SIGTERM and SIGINT (`timeout`, Ctrl-C, a system shutting down) ask the game to stop: the
//   run ends after the frame it is in, the way a quit does, so what is saved gets written and
//   the summary is printed; the program then exits with 128 + the signal. A second one while
//   the first is being served ends the process at once.
// - SIGXFSZ (a file beyond the size limit of `ulimit -f`) is ignored: such a write then fails
//   like one on a full disk and takes the refused-write path instead of killing the game.
// SDL is told to keep its own handlers off, so a window and a headless run stop alike. Fatal
// signals (a crash) are the crash reporter's (CrashReport).
class Signals {
  public:
    static void Install();
    static bool installed();
    // The signal that asked the game to stop, or 0.
    static int StopRequested();
    // What a stop signal does; tests call it to stop a run without a signal.
    static void RequestStop(int signal);
    static void ClearStop();
    // "SIGTERM", "SIGINT", or "a signal".
    static const char* Name(int signal);
};

}  // namespace bf
