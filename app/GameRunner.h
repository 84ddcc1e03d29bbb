#pragma once
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace bf {
struct ScriptEvent;
}

namespace bf::app {

// What the command line asked for.
struct RunOptions {
    bool headless = false;
    float seconds = 10.0f;  // simulated time, counted from the splash's first frame
    uint64_t seed = 1;
    std::string dataDir;    // empty: the default persistent data folder
    std::string inputFile;  // empty: no input script
};

// What a run did, for the summary line.
struct RunResult {
    uint64_t frames = 0;
    double simulatedSeconds = 0;
    double wallSeconds = 0;
    bool quitByScript = false;
};

// The game's runner: parses the command line, sets up the data folder and the log, builds the
// world with the game's scenes and plays it from the splash.
class GameRunner {
  public:
    static constexpr float FRAME_SECONDS = 1.0f / 60.0f;
    static constexpr int EXIT_OK = 0;
    static constexpr int EXIT_USAGE = 2;  // unknown or malformed options, unreadable input

    GameRunner(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

    // The whole program: returns the process exit code.
    int Main(int argc, const char* const* argv);

    // Parses the arguments into `options`; returns an exit code when the program should stop
    // here (help asked for, or a bad option, explained on err), nothing otherwise.
    std::optional<int> ParseArgs(int argc, const char* const* argv, RunOptions& options);

    // Plays `options.seconds` of the game at a fixed 60 frames per second without a window.
    // Returns an exit code; fills `result`.
    int RunHeadless(const RunOptions& options, RunResult& result);

    // "frames 600, simulated 10.000 s, wall 0.020 s, 500.0x real time"
    static std::string SummaryLine(const RunResult& result);

  private:
    bool PrepareDataFolder(const RunOptions& options);
    bool LoadInputScript(const std::string& path, std::vector<ScriptEvent>& events);

    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace bf::app
