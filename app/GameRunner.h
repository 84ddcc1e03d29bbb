#pragma once
#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bf {
class DataFolderLock;
struct ScriptEvent;
class Renderer;
class World;
}  // namespace bf

namespace bf::app {

// What the command line asked for.
struct RunOptions {
    bool headless = false;
    float seconds = 10.0f;      // simulated time, counted from the splash's first frame
    bool secondsGiven = false;  // a windowed run plays until closed unless --seconds is given
    uint64_t seed = 1;
    std::string dataDir;     // empty: the default persistent data folder
    std::string inputFile;   // empty: no input script
    std::string screenshot;  // empty: no screenshot
    uint64_t frames = 0;     // windowed frames to draw before exiting; 0: no limit
    bool fullscreen = false;
    int width = 0, height = 0;  // window size in points; 0: the phone's portrait default
    bool autoplay = false;      // the bot plays (docs/input-scripts.md)
    std::string record;         // empty: no recording; else the input script to write
    bool noAds = false;         // no adverts: none show, rewards are given at once
    bool banner = false;        // the advert banner along the bottom, asked for at start
};

// What a run did, for the summary line.
struct RunResult {
    uint64_t frames = 0;
    double simulatedSeconds = 0;
    double wallSeconds = 0;
    bool quitByScript = false;
    double playableAfterSeconds = 0;  // windowed: wall time from start to the first playable frame
    int stopSignal = 0;               // the signal that stopped the run (SIGTERM, SIGINT), or 0
};

// The game's runner: parses the command line, sets up the data folder and the log, builds the
// world with the game's scenes and plays it from the splash.
class GameRunner {
  public:
    static constexpr float FRAME_SECONDS = 1.0f / 60.0f;
    // The longest --seconds: a thousand years of game time.
    static constexpr float MAX_SECONDS = 31'536'000'000.0f;
    // Input scripts are read whole: an hour of a stick moved every frame is about 5 MiB.
    static constexpr size_t MAX_SCRIPT_BYTES = 32u << 20;
    static constexpr int EXIT_OK = 0;
    static constexpr int EXIT_FAILED = 1;  // no window could be opened, or the screenshot not written
    static constexpr int EXIT_USAGE = 2;   // unknown or malformed options, unreadable input
    static constexpr int EXIT_IN_USE = 3;  // another copy of the game has the data folder
    // Stopped by SIGTERM or SIGINT: 128 + the signal (143, 130), after a clean end of the run.

    GameRunner(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

    // The whole program: returns the process exit code.
    int Main(int argc, const char* const* argv);

    // Parses the arguments into `options`; returns an exit code when the program should stop
    // here (help asked for, or a bad option, explained on err), nothing otherwise.
    std::optional<int> ParseArgs(int argc, const char* const* argv, RunOptions& options);

    // Plays `options.seconds` of the game at a fixed 60 frames per second without a window.
    // Returns an exit code; fills `result`.
    int RunHeadless(const RunOptions& options, RunResult& result);

    // Opens the window and plays: a variable frame time, the frame rate the game asks for, until
    // the window closes (or --seconds of game time, or --frames frames). A screenshot run draws
    // its frames at the fixed 1/60 s step as fast as it can, writes the last one as a PNG and
    // ends; it falls back to SDL's offscreen driver when there is no display.
    int RunWindowed(const RunOptions& options, RunResult& result);

    // "frames 600, simulated 10.000 s, wall 0.020 s, 500.0x real time"
    static std::string SummaryLine(const RunResult& result);

  private:
    // Sets up the data folder (taking it for this copy of the game) and the log; an exit code
    // when the run cannot go on.
    std::optional<int> PrepareDataFolder(const RunOptions& options, std::unique_ptr<DataFolderLock>& lock,
                                         bool window);
    // Starts recording the session's input when --record asked for it.
    void StartRecording(const RunOptions& options, World& world, bool window);
    // Writes the recording so far (with its quit line) to --record's file.
    bool WriteRecording(const RunOptions& options, World& world);
    bool LoadInputScript(const std::string& path, std::vector<ScriptEvent>& events);
    bool WriteScreenshot(const Renderer& renderer, const std::string& path);
    // Whether a stop signal has come; the first time, notes it in `result` and the log.
    static bool StopSignalled(RunResult& result, double simulated);
    // Logs, once, how long after the start the game became playable.
    static void NotePlayable(RunResult& result, std::chrono::steady_clock::time_point start,
                             double simulated);

    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace bf::app
