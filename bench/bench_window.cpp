// The game in its window, run as the player runs it, each figure the median of --runs runs
// (default 5) read from the game's own log. Needs a display; on a machine without one:
//
//   xvfb-run -a -s "-screen 0 1080x2400x24" build/bench/bench_window [--runs N] [--start] [--game PATH]...
//
// Figures and their goals:
// - start: a new game and a late game (four sites, every hub open, helpers hired; a fresh copy
//   of its save each run), 6 s of game time at the window's default size: how far the first
//   playable frame comes after the splash's 3 s and the loading screen's 1.25 s. Goal: +100 ms.
//   The same runs give the splash's frame rate (goal: the game's 60 frames a second, not more).
// - frame: a 1080 x 2400 window on one software-rasteriser core (LP_NUM_THREADS=0), a new game
//   dug by the stick, 400 frames at the fixed 1/60 s step: the median work of a frame once the
//   game is playable. Goal: 16.7 ms.
// - memory: 600 frames of the same digging at 1080 x 2400 with the rasteriser's own thread
//   count: the process's peak resident memory while playing (the screenshot's read and
//   encoding at the end left out). Goal: 200 MB, the same from run to run.
//
// Each --game (default: the bonefield next to this benchmark) is run in turn within each round,
// so builds compared side by side share the machine's load alike. --start runs the two start
// figures alone (and the splash's rate with them).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/FreshFolder.h"
#include "support/LateGame.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Into the first site's pit and along its front wall, then columns back and front.
const char* const DIG_SCRIPT =
    "4.50 stick 0 1\n"
    "5.50 stick 1 0\n"
    "7.70 stick 0 1\n"
    "10.30 stick -1 0\n"
    "10.60 stick 0 -1\n"
    "13.20 stick -1 0\n";

struct Scenario {
    std::string name;
    std::vector<std::string> args;  // after the data folder
    std::string lpThreads;          // LP_NUM_THREADS for the run, or empty for the game's own
    bool lateGame = false;
};

// Runs `game` with `args` and the extra environment; true when it exited with 0.
bool Run(const std::string& game, const std::vector<std::string>& args, const std::string& lpThreads,
         const std::string& logPath) {
    std::vector<std::string> argvStore{game};
    argvStore.insert(argvStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argvStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "LP_NUM_THREADS=", 15) != 0) envStore.emplace_back(*e);
    if (!lpThreads.empty()) envStore.push_back("LP_NUM_THREADS=" + lpThreads);
    std::vector<char*> envp;
    for (std::string& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    const int err = posix_spawn(&pid, game.c_str(), &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (err != 0) {
        std::cerr << "bench_window: cannot start " << game << ": " << std::strerror(err) << "\n";
        return false;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The first number the pattern's group catches in the log, or a negative one.
double Find(const std::string& log, const std::regex& pattern) {
    std::smatch m;
    if (!std::regex_search(log, m, pattern)) return -1;
    return std::stod(m[1].str());
}

double Median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

std::string Join(const std::vector<double>& v) {
    std::ostringstream s;
    for (size_t i = 0; i < v.size(); ++i) s << (i ? " " : "") << v[i];
    return s.str();
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    bool startOnly = false;
    std::vector<std::string> games;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--start") {
            startOnly = true;
        } else if (a == "--game" && i + 1 < argc) {
            games.emplace_back(fs::absolute(argv[++i]).string());
        } else {
            std::cerr << "usage: bench_window [--runs N] [--start] [--game PATH]...\n";
            return 2;
        }
    }
    if (games.empty())
        games.push_back(
            (fs::canonical("/proc/self/exe").parent_path().parent_path() / "app/bonefield").string());
    if (!std::getenv("DISPLAY")) {
        std::cerr
            << "bench_window: needs a display, for example under xvfb-run -a -s \"-screen 0 1080x2400x24\"\n";
        return 2;
    }
    const std::string dir = bf::bench::FreshFolder("bf-bench-window");
    const std::string script = dir + "/dig.txt";
    std::ofstream(script) << DIG_SCRIPT;
    const std::string lateSave = bf::bench::LateGame().ToJson();

    const std::vector<Scenario> scenarios = {
        {"new game", {"--seconds", "6"}, "", false},
        {"late game", {"--seconds", "6"}, "", true},
        {"frame",
         {"--size", "1080x2400", "--input", script, "--screenshot", dir + "/frame.png", "--frames", "400"},
         "0",
         false},
        {"memory",
         {"--size", "1080x2400", "--input", script, "--screenshot", dir + "/memory.png", "--frames", "600"},
         "",
         false},
    };
    const std::regex beyond(R"(first playable frame .*: ([-+]?[0-9.]+) ms beyond the waits)");
    const std::regex splashFps(R"(the splash drew [0-9]+ frames in [0-9.]+ s \(([0-9.]+) frames a second\))");
    const std::regex frameMs(R"(frames after the game became playable: median ([0-9.]+) ms)");
    const std::regex peak(R"(peak resident memory ([0-9]+) MB while playing)");

    // figures[game][figure] -> one value per run
    std::vector<std::map<std::string, std::vector<double>>> figures(games.size());
    for (int round = 0; round < runs; ++round) {
        for (const Scenario& s : scenarios) {
            if (startOnly && s.name != "new game" && s.name != "late game") continue;
            for (size_t g = 0; g < games.size(); ++g) {
                const std::string data = dir + "/data";
                fs::remove_all(data);
                fs::create_directories(data);
                if (s.lateGame) std::ofstream(data + "/PlayerSave") << lateSave;
                std::vector<std::string> args{"--data-dir", data};
                args.insert(args.end(), s.args.begin(), s.args.end());
                const std::string logPath = dir + "/stderr.log";
                if (!Run(games[g], args, s.lpThreads, logPath)) {
                    std::cerr << "bench_window: " << s.name << " run of " << games[g]
                              << " failed; its log is " << logPath << "\n";
                    return 1;
                }
                std::ifstream in(logPath);
                const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                auto& f = figures[g];
                if (s.name == "new game" || s.name == "late game") {
                    f["start, " + s.name + " (ms beyond the waits)"].push_back(Find(log, beyond));
                    if (s.name == "new game") f["splash (frames a second)"].push_back(Find(log, splashFps));
                } else if (s.name == "frame") {
                    f["frame at 1080x2400, one core (ms)"].push_back(Find(log, frameMs));
                } else {
                    f["peak memory, 600 frames of digging (MB)"].push_back(Find(log, peak));
                }
            }
        }
        std::cerr << "bench_window: round " << round + 1 << " of " << runs << " done\n";
    }
    for (size_t g = 0; g < games.size(); ++g) {
        std::cout << games[g] << "\n";
        for (const auto& [name, values] : figures[g])
            std::cout << "  " << name << ": median " << Median(values) << "  (runs: " << Join(values)
                      << ")\n";
    }
    fs::remove_all(dir);
    return 0;
}
