/*
 * Turns a command line into one run of the game and an exit code. Main parses the options, then
 * hands over to a headless loop that steps simulated time as fast as it can, or to a windowed loop
 * paced by a frame clock. Both loops share a shape: read the input script, lock the data folder,
 * build the run's services and then the world, load the splash scene, and step until a limit, a
 * quit or a stop signal. What a run learned travels back in a RunResult, from which Main prints
 * the summary line. Scripts, recordings, the bot and screenshots hook into those loops at fixed
 * points, so the order of set-up and teardown matters throughout.
 */
#include "app/GameRunner.h"

#include "app/Autoplay.h"

#include <cstdio>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <fmt/format.h>
#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <ostream>
#include <utility>

#include "content/Scenes.h"
#include "content/Services.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/FrameClock.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Signals.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/services/AdNetworkSimulator.h"
#include "engine/services/DesktopAnalytics.h"
#include "game/core/GameManager.h"
#include "game/core/SaveManager.h"

namespace bf::app {

namespace {
// The process's resident memory, from the kernel's own count (0 where it cannot be read).
long ResidentMegabytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    // The kernel counts pages, so the page size is first brought to kilobytes and the product to
    // megabytes: 51200 pages of 4096 bytes give 51200 * 4 / 1024 = 200. A failed read leaves 0
    // pages and so 0 MB.
    return resident * (sysconf(_SC_PAGESIZE) / 1024) / 1024;
}
// The most resident memory the process has held so far, in MB (0 where it cannot be read).
long PeakResidentMegabytes() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return usage.ru_maxrss / 1024;  // kilobytes on Linux
}
// Processor time the calling thread has used, in ms.
double ThreadCpuMs() {
    // This clock stands still while the thread sleeps or is blocked, so the difference of two
    // readings is the work done between them. A single reading means little by itself.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}
// What the window's frames cost: the work of each frame, from its start to its picture
// presented, the pacing wait left out.
// A sample of a figure taken every frame, bounded however long the session: once it holds
// MAX_KEPT values every other one is dropped and only every other frame is kept from then on,
// so it stays spread evenly over the whole session.
struct FrameSample {
    // 32768 values, about nine minutes of frames at 60 a second before the first thinning.
    static constexpr size_t MAX_KEPT = 1 << 15;
    std::vector<double> kept;
    // Counts the frames offered, not those kept, so the report can give true frame counts after
    // thinning.
    size_t seen = 0;
    size_t stride = 1;

    void Add(double ms) {
        // The test uses the count before this frame, so frame 0 is kept. At stride 2 it keeps
        // frames 0, 2, 4 and so on.
        if (seen++ % stride == 0) kept.push_back(ms);
        if (kept.size() < MAX_KEPT) return;
        size_t n = 0;
        // Thins in place: n never runs ahead of i, so no value is overwritten before it is read.
        // From frames 0 to 32767 the 16384 even ones stay, ending at 32766; the next frame offered
        // is 32768, which stride 2 keeps, so the spacing has no seam.
        for (size_t i = 0; i < kept.size(); i += 2) kept[n++] = kept[i];
        kept.resize(n);
        stride *= 2;
    }
};
// RunWindowed fills this frame by frame and calls Report once after its loop. The splash and the
// playable game are kept apart, and frames between the two, while the game is still loading, go
// into neither sample.
struct FrameCosts {
    FrameSample splashMs, gameMs, gameCpuMs;
    std::chrono::steady_clock::time_point splashStart{}, splashEnd{};
    // Stays 0 when no screenshot is taken, which is how Report picks its wording. It has to be
    // read before the picture is copied, because the process's peak can only rise.
    long peakBeforeScreenshotMb = 0;

    // The share runs from 0 to 1; above 1 the index could pass the end. An empty sample gives 0.
    static double Percentile(const FrameSample& sample, double share) {
        // Works on a copy because nth_element reorders its input, while the thinning in
        // FrameSample relies on the values standing in frame order.
        std::vector<double> ms = sample.kept;
        if (ms.empty()) return 0;
        // The nearest rank, rounded by adding a half: with 10 values a share of 0.9 gives 8.1 +
        // 0.5, cut to index 8, the ninth smallest. A share of 0.5 gives 4.5 + 0.5 = 5, the sixth
        // smallest, so an even count yields a real sample and not an average.
        const auto k = static_cast<size_t>(share * static_cast<double>(ms.size() - 1) + 0.5);
        std::nth_element(ms.begin(), ms.begin() + static_cast<ptrdiff_t>(k), ms.end());
        return ms[k];
    }
    void Report() const {
        // This span includes the pacing waits, so the frame rate is the one the player saw, while
        // the median beside it covers work alone. The check for a positive span also guards the
        // division.
        const double splashSeconds = std::chrono::duration<double>(splashEnd - splashStart).count();
        if (splashMs.seen > 0 && splashSeconds > 0)
            Log::Info(
                "window: the splash drew {} frames in {:.2f} s ({:.0f} frames a second), median {:.2f} ms "
                "of work",
                splashMs.seen, splashSeconds, static_cast<double>(splashMs.seen) / splashSeconds,
                Percentile(splashMs, 0.5));
        if (gameMs.seen > 0)
            Log::Info(
                "window: {} frames after the game became playable: median {:.2f} ms, 90th percentile "
                "{:.2f} ms of work a frame (the pacing wait left out)",
                gameMs.seen, Percentile(gameMs, 0.5), Percentile(gameMs, 0.9));
        if (gameCpuMs.seen > 0)
            Log::Info("window: the same frames' processor time on the main thread: median {:.2f} ms",
                      Percentile(gameCpuMs, 0.5));
        // The picture's copy and its encoding come on top of what the game itself held.
        if (peakBeforeScreenshotMb > 0)
            Log::Info("window: peak resident memory {} MB while playing, {} MB with the screenshot written",
                      peakBeforeScreenshotMb, PeakResidentMegabytes());
        else
            Log::Info("window: peak resident memory {} MB while playing", PeakResidentMegabytes());
    }
};
// The leading slash lets the name be appended straight to the folder's path; the log message skips
// it with + 1.
const char* const LOG_FILE_NAME = "/bonefield.log";
// Long runs report their progress once per this much simulated time.
constexpr double PROGRESS_EVERY_SECONDS = 60.0;

// The phone services' desktop stand-ins that live for one run: the simulated ad network (its
// worker thread ends with the run) and the analytics file (written out before the run ends).
// Made before the world and ended after it. Saves are written off the frame during a run.
struct RunServices {
    // Sets the flag and remembers its former value in one step, so the destructor can put back
    // whatever was there before the run.
    bool savesWereInBackground = std::exchange(game::SaveManager::backgroundWrites, true);
    AdNetworkSimulator ads;
    // Declared after the object it refers to, and so destroyed before it. The analytics pair below
    // follows the same order; swapping either pair would leave an override referring to a dead
    // object.
    AdNetwork::Override adsOverride{ads};
    DesktopAnalytics analytics;
    AnalyticsService::Override analyticsOverride{analytics};

    explicit RunServices(const RunOptions& options) {
        ads.Configure(content::AdNetworkSettings(options.seed));
        // These switches are static and outlive the run, so the destructor clears them. Otherwise
        // a second run in the same process would inherit them until its own constructor set them.
        AdNetwork::switchedOff = options.noAds;
        content::bannerAtStart = options.banner;
    }
    ~RunServices() {
        // The destructor's body runs before the members go, so the analytics object and its
        // override are both still in place for this flush.
        analytics.Flush();
        AdNetwork::switchedOff = false;
        content::bannerAtStart = false;
        game::SaveManager::backgroundWrites = savesWereInBackground;
    }
    // A copy's destructor would reset the shared switches while the original run was still using
    // them.
    RunServices(const RunServices&) = delete;
    RunServices& operator=(const RunServices&) = delete;
};
}  // namespace

int GameRunner::Main(int argc, const char* const* argv) {
    RunOptions options;
    // A value here means the process is done, be it a usage error or --help; an empty optional
    // means go on.
    if (auto code = ParseArgs(argc, argv, options)) return *code;
    RunResult result;
    int code = options.headless ? RunHeadless(options, result) : RunWindowed(options, result);
    // Printed before a stop signal is folded into the code, so a run ended by a signal still gets
    // its summary. A failed run prints none.
    if (code == EXIT_OK) out_ << SummaryLine(result) << "\n";
    // Stopped by a signal: the run ended as a quit does; the exit code says which signal.
    if (code == EXIT_OK && result.stopSignal != 0) code = 128 + result.stopSignal;
    return code;
}

// Declares the options, parses, then checks what the parser cannot: empty values and options that
// exclude each other. The options are bound by reference, so they hold the user's values only once
// the parse has run. Returns an exit code to stop with, or nothing to carry on.
std::optional<int> GameRunner::ParseArgs(int argc, const char* const* argv, RunOptions& options) {
    CLI::App cli{"bonefield: dig up dinosaur fossils", "bonefield"};
    cli.add_flag("--headless", options.headless, "Run without a window at a fixed 60 frames per second");
    cli.add_option("--seconds", options.seconds, "Simulated seconds to run, from the splash (default 10)")
        ->check(CLI::Validator(
            [](std::string& s) -> std::string {
                float v = 0;
                // A run of more than a thousand years is a typing slip; its frame count would not fit.
                if (!CLI::detail::lexical_cast(s, v) || !std::isfinite(v) || v < 0 || v > MAX_SECONDS)
                    return "must be a number of seconds, from 0 to 31536000000";
                return {};
            },
            "SECONDS"));
    cli.add_option("--seed", options.seed, "Seed of the game's random generator (default 1)")
        ->check(CLI::Validator(
            [](std::string& s) -> std::string {
                // Unsigned conversions quietly wrap negative numbers and saturate big ones.
                uint64_t v = 0;
                auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
                // from_chars stops at the first character it cannot use, so the end must be
                // compared too: "12abc" converts to 12 but leaves "abc" over and is refused. A
                // minus sign fails outright for an unsigned type.
                if (s.empty() || ec != std::errc() || end != s.data() + s.size())
                    return "must be a whole number from 0 to 18446744073709551615";
                return {};
            },
            "SEED"));
    cli.add_option("--data-dir", options.dataDir, "Folder for the save file and the log");
    cli.add_option("--input", options.inputFile, "Input script to replay (see docs/input-scripts.md)");
    cli.add_option(
        "--screenshot", options.screenshot,
        "Draw --frames frames at 60 frames per second, write the last one to this PNG file and exit");
    cli.add_option("--frames", options.frames, "Frames to draw in the window before exiting (1 or more)")
        ->check(CLI::Validator(
            [](std::string& s) -> std::string {
                uint64_t v = 0;
                auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
                // Refusing 0 leaves it free to mean "no frame limit", which is how RunWindowed
                // reads it.
                if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v == 0)
                    return "must be a whole number of frames, 1 or more";
                return {};
            },
            "FRAMES"));
    cli.add_flag("--fullscreen", options.fullscreen, "Start on the whole screen (F11 toggles it)");
    cli.add_flag("--autoplay", options.autoplay,
                 "A bot plays the whole game through the joystick and the on-screen buttons");
    cli.add_option("--record", options.record,
                   "Write the session's input to this file as an input script that replays it (F12 in the "
                   "window writes it so far)");
    cli.add_flag("--no-ads", options.noAds, "No adverts: none show and rewards are given at once");
    cli.add_flag("--banner", options.banner, "Show the advert banner along the bottom of the screen");
    cli.add_option_function<std::string>(
           "--size",
           [&options](const std::string& s) {
               // Whole numbers read exactly: one too large for an int is refused, never wrapped.
               int w = 0, h = 0;
               const char* end = s.data() + s.size();
               auto [afterW, ew] = std::from_chars(s.data(), end, w);
               // The check against the end comes before the character is read, since "1080" alone
               // leaves afterW at the end of the text. For "1080x2400" w becomes 1080 and afterW
               // points at the x.
               const bool sep = ew == std::errc() && afterW < end && (*afterW == 'x' || *afterW == 'X');
               auto [afterH, eh] =
                   sep ? std::from_chars(afterW + 1, end, h) : std::from_chars_result{afterW, ew};
               // The height must use up the text, so "1080x2400px" is refused. The sign tests are
               // needed because signed conversion accepts "-5".
               if (!sep || eh != std::errc() || afterH != end || w <= 0 || h <= 0 || w > 16384 || h > 16384)
                   throw CLI::ValidationError("--size",
                                              "must be WIDTHxHEIGHT in pixels, for example 1080x2400");
               options.width = w;
               options.height = h;
           },
           "Window size in pixels, WIDTHxHEIGHT (default 540x1170)")
        ->type_name("WxH");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // The parser reports --help by throwing as well, with a success code, so it must be told
        // apart from real errors. Help goes to the normal output and ends the run with EXIT_OK.
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
            cli.exit(e, out_, err_);  // --help
            return EXIT_OK;
        }
        err_ << "bonefield: " << e.what() << "\n"
             << "Run with --help for the options.\n";
        return EXIT_USAGE;
    }
    // An empty value would later look the same as an option not given, and the run would quietly
    // use the default folder. The count tells the two apart; the three checks below do the same
    // for their options.
    if (cli.count("--data-dir") && options.dataDir.empty()) {
        err_ << "bonefield: --data-dir needs a folder\n";
        return EXIT_USAGE;
    }
    if (cli.count("--input") && options.inputFile.empty()) {
        err_ << "bonefield: --input needs a file\n";
        return EXIT_USAGE;
    }
    if (cli.count("--record") && options.record.empty()) {
        err_ << "bonefield: --record needs a file\n";
        return EXIT_USAGE;
    }
    if (cli.count("--screenshot") && options.screenshot.empty()) {
        err_ << "bonefield: --screenshot needs a file\n";
        return EXIT_USAGE;
    }
    if (options.headless) {
        for (const char* windowOnly : {"--screenshot", "--frames", "--fullscreen"})
            if (cli.count(windowOnly)) {
                err_ << "bonefield: " << windowOnly << " needs the window; it cannot go with --headless\n";
                return EXIT_USAGE;
            }
    }
    // Tells a typed "--seconds 10" from the default 10. Only a typed value limits a windowed run
    // or overrides the length a script implies in a headless one.
    options.secondsGiven = cli.count("--seconds") > 0;
    // The window's loop ends a screenshot run by its frame count, so --screenshot without --frames
    // draws a single frame.
    if (!options.screenshot.empty() && options.frames == 0) options.frames = 1;
    return std::nullopt;
}

// Picks the folder, locks it, then opens the log in it. The lock is handed to the caller, who must
// hold it for as long as the game may write there. The window flag only decides whether a refusal
// is also shown in a message box.
std::optional<int> GameRunner::PrepareDataFolder(const RunOptions& options,
                                                 std::unique_ptr<DataFolderLock>& lock, bool window) {
    if (!options.dataDir.empty()) Platform::SetDataDir(options.dataDir);
    const std::string& dir = Platform::PersistentDataPath();
    std::error_code ec;
    // The folder has to exist already; it is not created here. With an error code passed in, a
    // path that cannot be examined counts as no folder and throws nothing.
    if (!std::filesystem::is_directory(dir, ec)) {
        err_ << "bonefield: cannot use " << dir << " as the data folder\n";
        return EXIT_USAGE;
    }
    // Before anything is written there, the log included.
    lock = std::make_unique<DataFolderLock>(dir);
    // Only a lock held by another copy stops the run. One that cannot be taken at all is a warning
    // further down, given after the log file is set so that it is written there too.
    if (lock->state() == DataFolderLock::State::IN_USE) {
        const std::string why = fmt::format(
            "The data folder {} is in use by another copy of bonefield. This copy does not start, so "
            "the other one's progress stays whole: close it first, or give this copy a folder of its "
            "own with --data-dir.",
            dir);
        err_ << "bonefield: " << why << "\n";
        if (window) Window::ShowError("bonefield is already running", why);
        return EXIT_IN_USE;
    }
    // A run without a log file still plays; the log goes to stderr all the same.
    Log::SetFile(dir + LOG_FILE_NAME);
    Log::Info("the save and this log ({}) are kept in {}", LOG_FILE_NAME + 1, dir);
    if (lock->state() == DataFolderLock::State::UNAVAILABLE)
        Log::Warning(
            "the data folder {} cannot be locked ({}): a second copy of the game would not be kept out", dir,
            lock->reason());
    // A warning and not an error: the game can be played from a read-only folder, just without its
    // progress being kept.
    if (::access(dir.c_str(), W_OK) != 0)
        Log::Warning("the data folder {} is read-only: progress is not being saved until it can be written",
                     dir);
    return std::nullopt;
}

// Reports its own errors, so callers only pass on the exit code. The events are to be used only
// when this returns true.
bool GameRunner::LoadInputScript(const std::string& path, std::vector<ScriptEvent>& events) {
    std::error_code ec;
    std::string text;
    // Asking for a regular file first turns away folders and pipes; reading a pipe could block for
    // ever.
    if (!std::filesystem::is_regular_file(path, ec) || !Platform::ReadAllText(path, text, MAX_SCRIPT_BYTES)) {
        err_ << "bonefield: cannot read the input script " << path << " (a readable file of at most "
             << (MAX_SCRIPT_BYTES >> 20) << " MiB)\n";
        return false;
    }
    std::string error;
    if (!ParseInputScript(text, events, error)) {
        err_ << "bonefield: input script " << path << ", " << error << "\n";
        return false;
    }
    return true;
}

// Steps the world without any pacing wait, so the wall time depends on the machine while the
// simulated time does not. First it settles how many frames to run, from the options or from the
// script, then it runs up to that many.
int GameRunner::RunHeadless(const RunOptions& options, RunResult& result) {
    result = {};
    std::vector<ScriptEvent> script;
    // Comes before the data folder is touched, so a bad script fails without taking the lock or
    // opening a log.
    if (!options.inputFile.empty() && !LoadInputScript(options.inputFile, script)) return EXIT_USAGE;
    std::unique_ptr<DataFolderLock> folder;
    if (auto code = PrepareDataFolder(options, folder, false)) return *code;

    // Rounded and not cut, because a quotient a hair under a whole number would lose a frame; 10 s
    // gives 600 frames.
    auto frames = static_cast<uint64_t>(std::llround(static_cast<double>(options.seconds) / FRAME_SECONDS));
    // A recording of a windowed session replays its frames with their own durations.
    const std::vector<float> frameTimes = RecordedFrameTimes(script);
    if (!frameTimes.empty() && !options.secondsGiven) frames = frameTimes.size();
    // A script that ends with a quit (a headless recording does) plays to it unless --seconds
    // says otherwise: a replay is not cut short at the default 10 s. The run still ends, at
    // twice the quit's time, should the quit never act.
    std::string length = fmt::format("{} s", options.seconds);
    double planned = options.seconds;
    if (frameTimes.empty() && !options.secondsGiven)
        for (const ScriptEvent& e : script)
            if (e.kind == ScriptEvent::Kind::Quit) {
                // A quit at 30 s gives 2 * 30 * 60 + 60 = 3660 frames, 61 s of room. The extra 60
                // frames leave a second to run even for a quit at time 0. The search stops at the
                // first quit in the script.
                frames = static_cast<uint64_t>(std::llround(2.0 * e.time / FRAME_SECONDS)) + 60;
                length = fmt::format("until the input script's quit at {:.3f} s", e.time);
                planned = e.time;
                break;
            }
    Log::Info("bonefield {}: headless, {} at 60 frames per second, seed {}, data folder {}", Platform::Version(),
              length, options.seed, Platform::PersistentDataPath());
    int code = EXIT_OK;
    {
        RunServices services(options);
        World world(options.seed);
        content::RegisterScenes(world);
        Input& input = world.Get<Input>();
        if (!options.inputFile.empty()) {
            Log::Info("replaying {} input events from {}", script.size(), options.inputFile);
            input.LoadScript(std::move(script));
        }
        if (!frameTimes.empty()) Log::Info("replaying {} recorded frames", frameTimes.size());
        // Started before the first scene loads, so that the recording covers the session from its
        // first frame.
        StartRecording(options, world, false);
        std::unique_ptr<Autoplay> bot;
        if (options.autoplay) bot = std::make_unique<Autoplay>(world, options.seed);
        world.LoadSceneNow(content::SPLASH_SCENE);

        auto start = std::chrono::steady_clock::now();
        double nextProgress = PROGRESS_EVERY_SECONDS;
        double simulated = 0;
        while (result.frames < frames) {
            // Recorded durations are used while they last; a longer --seconds carries on at the
            // fixed step.
            const float dt = result.frames < frameTimes.size() ? frameTimes[result.frames] : FRAME_SECONDS;
            if (bot) bot->Tick(dt);
            world.Step(dt);
            ++result.frames;
            simulated += dt;
            if (input.quitRequested()) {
                Log::Info("the input script asked to quit at {:.3f} s", simulated);
                result.quitByScript = true;
                break;
            }
            // Signals are looked at between frames, so the frame in progress completes and the
            // summary and recording below are still written.
            if (StopSignalled(result, simulated)) break;
            // The small allowance covers a sum of steps that lands just short of the mark. This
            // block runs once a minute, so the hourly test inside passes at 3600 s, where the
            // remainder is about 0, and fails at 3660 s, where it is just over 60.
            if (simulated + 1e-9 >= nextProgress) {
                Log::Info("simulated {:.0f} of {:.0f} s", simulated, planned);
                if (bot) Log::Info("{}", bot->ProgressLine());
                // Every simulated hour a long run shows what it holds: pools and memory.
                if (bot && std::fmod(simulated + 1e-6, 3600.0) < PROGRESS_EVERY_SECONDS)
                    Log::Info("autoplay hour {:.0f}: {}, resident memory {} MB", simulated / 3600.0,
                              bot->PoolLine(), ResidentMegabytes());
                // Moves on from the mark and not from the current time, so the lines do not drift
                // off the whole minutes.
                nextProgress += PROGRESS_EVERY_SECONDS;
            }
        }
        result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        result.simulatedSeconds = simulated;
        if (bot) Log::Info("{}", bot->Summary());
        // Done inside the block because the recorded input belongs to the world. A failed write
        // makes the run fail, and Main then prints no summary.
        if (!WriteRecording(options, world)) code = EXIT_FAILED;
    }
    // After the block, so that anything the world and the services log while ending still reaches
    // the file. The folder's lock is held until the function returns.
    Log::SetFile("");
    return code;
}

// Runs the game in real time, or at a fixed step when a screenshot is wanted. Each frame goes
// through events, bot, step, end checks, screenshot, presenting, cost figures and the pacing wait,
// in that order; the comments at the steps say what depends on it.
int GameRunner::RunWindowed(const RunOptions& options, RunResult& result) {
    // Taken before anything else, so the time to the first playable frame includes opening the
    // window and loading.
    const auto runStart = std::chrono::steady_clock::now();
    result = {};
    std::vector<ScriptEvent> script;
    if (!options.inputFile.empty() && !LoadInputScript(options.inputFile, script)) return EXIT_USAGE;
    std::unique_ptr<DataFolderLock> folder;
    if (auto code = PrepareDataFolder(options, folder, true)) return *code;

    const bool screenshot = !options.screenshot.empty();
    Log::Info("bonefield {}: window{}, seed {}, data folder {}", Platform::Version(),
              screenshot ? fmt::format(", screenshot after {} frames", options.frames) : std::string(),
              options.seed, Platform::PersistentDataPath());
    int code = EXIT_OK;
    {
        // Declared before the services and the world, and so destroyed after them: the window
        // outlasts everything that draws through its OpenGL context.
        Window window;
        WindowOptions wo;
        wo.fullscreen = options.fullscreen;
        if (options.width > 0) {
            wo.width = options.width;
            wo.height = options.height;
        }
        // A screenshot needs no one to look at the window: draw offscreen when there is no display.
        wo.allowOffscreen = screenshot;
        if (!window.Open(wo)) {
            err_ << "bonefield: " << window.error() << "\n";
            Log::SetFile("");
            return EXIT_FAILED;
        }
        if (window.offscreen() && !screenshot) Log::Info("Window: offscreen, nothing will be shown");

        RunServices services(options);
        World world(options.seed);
        content::RegisterScenes(world);
        if (!world.Get<Renderer>().AttachContext()) {
            err_ << "bonefield: the renderer cannot run on this OpenGL context (see the log)\n";
            Log::SetFile("");
            return EXIT_FAILED;
        }
        Input& input = world.Get<Input>();
        if (!options.inputFile.empty()) {
            Log::Info("replaying {} input events from {}", script.size(), options.inputFile);
            input.LoadScript(std::move(script));
        }
        StartRecording(options, world, true);
        std::unique_ptr<Autoplay> bot;
        if (options.autoplay) bot = std::make_unique<Autoplay>(world, options.seed);
        world.LoadSceneNow(content::SPLASH_SCENE);

        FrameClock clock;
        double nextProgress = PROGRESS_EVERY_SECONDS;
        const auto start = std::chrono::steady_clock::now();
        double simulated = 0;
        // "--seconds 0" skips the loop altogether, which is how a screenshot run can end with no
        // frame drawn.
        bool last = (options.secondsGiven && options.seconds <= 0);
        FrameCosts costs;
        while (!last) {
            const auto frameStart = std::chrono::steady_clock::now();
            const double cpuStart = ThreadCpuMs();
            const bool onSplash = world.activeScene() == content::SPLASH_SCENE;
            // Read at the start of the frame, like onSplash, so a frame is counted by the state it
            // began in. The frame that finishes loading is therefore left out of the game's
            // figures.
            const bool playable = result.playableAfterSeconds > 0;
            if (onSplash && costs.splashMs.seen == 0) costs.splashStart = frameStart;
            window.PumpEvents(world);
            // With a fixed step the chosen frame shows the same moment of game time however slow
            // the machine is.
            const float dt = screenshot ? FRAME_SECONDS : clock.Tick();
            if (bot) bot->Tick(dt);
            world.Step(dt);
            ++result.frames;
            simulated += dt;
            if (!result.playableAfterSeconds) NotePlayable(result, runStart, simulated);
            // F12 keeps the session so far, for a bug report.
            if (!options.record.empty() && input.GetKeyDown(Key::F12) && WriteRecording(options, world))
                Log::Info("the recording so far is in {}", options.record);
            if (bot && simulated + 1e-9 >= nextProgress) {
                Log::Info("{}", bot->ProgressLine());
                nextProgress += PROGRESS_EVERY_SECONDS;
            }
            // The signal is asked about last since that call records and logs it; when another
            // reason has already ended the run, it is not consulted.
            last = input.quitRequested() || (options.frames && result.frames >= options.frames) ||
                   (options.secondsGiven && simulated + 1e-9 >= static_cast<double>(options.seconds)) ||
                   StopSignalled(result, simulated);
            if (last && screenshot) costs.peakBeforeScreenshotMb = PeakResidentMegabytes();
            // Before the picture is presented, because an OpenGL buffer swap leaves the back
            // buffer's contents undefined.
            if (last && screenshot && !WriteScreenshot(world.Get<Renderer>(), options.screenshot))
                code = EXIT_FAILED;
            window.Present();
            if (result.frames == 1) {
                // The game's time, and so the splash's, starts once its first picture shows.
                clock.Restart();
                // A player hears the game; a screenshot run steps at a fixed rate and stays
                // silent. Probing for the sound device (tens of milliseconds, over a hundred
                // where there is none) waits for that picture too: the splash sound, started in
                // the first frame, loses that frame's sixtieth of a second. Without a device the
                // game plays on silently (the log says why, once).
                if (!screenshot) world.Get<Audio>().StartDevice();
            }
            // Measured after presenting but before the pacing wait. In the first frame it also
            // takes in the start of the sound device.
            const double workMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart)
                    .count();
            if (onSplash) costs.splashMs.Add(workMs);
            if (playable) costs.gameMs.Add(workMs);
            if (playable) costs.gameCpuMs.Add(ThreadCpuMs() - cpuStart);
            if (!screenshot) clock.WaitForNextFrame(Application::targetFrameRate);
            // Set again after each splash frame's wait, so the last value closes the span Report
            // divides by.
            if (onSplash) costs.splashEnd = std::chrono::steady_clock::now();
        }
        costs.Report();
        result.quitByScript = input.quitRequested();
        if (screenshot && result.frames == 0) {
            err_ << "bonefield: no frame was drawn, so no screenshot was written\n";
            code = EXIT_FAILED;
        }
        result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        result.simulatedSeconds = simulated;
        if (bot) Log::Info("{}", bot->Summary());
        if (!WriteRecording(options, world)) code = EXIT_FAILED;
        // While the window and its context still exist; both are gone once this block ends.
        world.Get<Renderer>().DetachContext();
    }
    // Only after the block, when the world that used the sound has ended.
    AudioDevice::Close();
    Log::SetFile("");
    return code;
}

// Called each frame until it stores a time; a stored 0 means "not playable yet" to the caller.
// With 4.20 s on the wall and 4.05 s of game time it logs +150 ms.
void GameRunner::NotePlayable(RunResult& result, std::chrono::steady_clock::time_point start,
                              double simulated) {
    game::GameManager* gm = game::GameManager::instance();
    if (!gm || !gm->loadComplete()) return;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.playableAfterSeconds = wall;
    // Game time is what the splash and the loading wait count; the rest is start-up work the
    // waits did not hide (frames longer than the frame clock's cap, the window opening).
    Log::Info(
        "first playable frame {:.3f} s after start, at {:.3f} s of game time: {:+.0f} ms beyond the waits",
        wall, simulated, (wall - simulated) * 1000.0);
}

// The header's lines start with # and carry a ready replay command with the same seed. That
// command leaves --autoplay out, as the recorded input already holds what the bot did.
void GameRunner::StartRecording(const RunOptions& options, World& world, bool window) {
    if (options.record.empty()) return;
    std::string header = fmt::format(
        "# bonefield {} recording: {}, seed {}{}\n"
        "# replay: bonefield --headless --seed {} --input FILE --data-dir COPY "
        "(COPY: the data folder as it was when the session began)\n",
        Platform::Version(), window ? "window" : "headless", options.seed,
        options.autoplay ? ", autoplay" : "", options.seed);
    Input::Of(world).StartRecording(window, std::move(header));
    Log::Info("recording the input to {}", options.record);
}

// Returns true when no recording was asked for, so callers can treat false as a real failure. It
// may run several times in a session, with F12 and at the end, each time replacing the file.
bool GameRunner::WriteRecording(const RunOptions& options, World& world) {
    if (options.record.empty()) return true;
    if (Platform::WriteAllTextAtomic(options.record, Input::Of(world).RecordingText(true), false))
        return true;
    err_ << "bonefield: the recording could not be written to " << options.record << " (see the log)\n";
    return false;
}

bool GameRunner::StopSignalled(RunResult& result, double simulated) {
    const int signal = Signals::StopRequested();
    // Three cases: no signal returns false, one already noted returns true without logging again,
    // and a new one goes on to be recorded. The first signal seen is the one that sets the exit
    // code.
    if (signal == 0 || result.stopSignal != 0) return signal != 0;
    result.stopSignal = signal;
    Log::Info("{} at {:.3f} s: the game stops", Signals::Name(signal), simulated);
    return true;
}

bool GameRunner::WriteScreenshot(const Renderer& renderer, const std::string& path) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    // The order matters: ReadPixels fills the buffer and its size, and WritePng is reached only if
    // that worked.
    if (!renderer.ReadPixels(rgba, w, h) || !Renderer::WritePng(path, w, h, rgba)) {
        err_ << "bonefield: the screenshot could not be written to " << path << " (see the log)\n";
        return false;
    }
    return true;
}

std::string GameRunner::SummaryLine(const RunResult& r) {
    // A run that never entered its loop may have no measurable wall time, hence the guard. 10
    // simulated seconds in 0.5 s of wall time read as 20.0x.
    double ratio = r.wallSeconds > 0 ? r.simulatedSeconds / r.wallSeconds : 0.0;
    return fmt::format("frames {}, simulated {:.3f} s, wall {:.3f} s, {:.1f}x real time", r.frames,
                       r.simulatedSeconds, r.wallSeconds, ratio);
}

}  // namespace bf::app
