#pragma once
#include <string>

namespace bf {

// The crash reporter: when the game dies of a fatal signal (a bad memory access, an abort, a
// bad instruction or arithmetic), a short report (the signal, the build's version and a
// backtrace) is written to crash-report.txt in the data folder, and the signal then goes on to
// whatever handled it before (or ends the process as it would have). The next start logs that
// a report exists and keeps it as crash-report.previous.txt. All the game's signal handling
// that writes reports lives here.
class CrashReport {
  public:
    static constexpr const char* FILE_NAME = "crash-report.txt";
    static constexpr const char* PREVIOUS_FILE_NAME = "crash-report.previous.txt";

    // Installs the handlers once per process; later calls only move the report's folder.
    static void Install(const std::string& dataDir);
    // Logs a report an earlier run left in `dataDir` (and moves it aside); false when none.
    static bool LogEarlierReport(const std::string& dataDir);
    // Writes the report for `signal` to the installed folder now (what the handler does).
    static void WriteReport(int signal);
    static bool installed();
};

}  // namespace bf
