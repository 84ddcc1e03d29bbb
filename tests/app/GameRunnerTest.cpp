/*
 * Runs the game's command line inside the test process and checks the exit code, both output
 * streams and the files left behind. The fixture gives each test a temporary folder and turns a
 * list of arguments into a GameRunner call whose streams are captured as strings. The codes
 * checked are 0 for success, 1 for a display or screenshot failure, 2 for bad options and 3 for a
 * data folder in use. A successful play run prints one summary line, and a refused or failed one
 * leaves standard output empty. Tests that need more detail read the log from the data folder
 * afterwards.
 */
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameRunner.h"
#include "engine/platform/Platform.h"
#include "support/ReadOnlyFolder.h"
#include "support/TempDir.h"

using namespace bf;
using namespace bf::app;

namespace {
struct Outcome {
    int code;
    std::string out;
    std::string err;
};

struct Runner : ::testing::Test {
    test::TempDir tmp;

    Outcome Run(std::vector<std::string> args) {
        // Real programs receive their own name as the first argument, so one is put in front. This
        // has to happen before the pointers are taken, because inserting moves the strings.
        args.insert(args.begin(), "bonefield");
        std::vector<const char*> argv;
        // Iterating by reference matters: the pointers must refer to the strings in args, which
        // live until Run returns, and not to a loop copy that is gone after each step.
        for (auto& a : args) argv.push_back(a.c_str());
        std::ostringstream out, err;
        GameRunner runner(out, err);
        int code = runner.Main(static_cast<int>(argv.size()), argv.data());
        return {code, out.str(), err.str()};
    }
    std::string Write(const std::string& name, const std::string& text) {
        std::string path = tmp / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before the path is handed out.
        std::ofstream(path) << text;
        return path;
    }
    static std::string ReadFile(const std::string& path) {
        // A file that cannot be opened gives an empty string, so a missing log shows up as a
        // failed search for its text.
        std::ifstream in(path);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // The data folder setting is not tied to one runner and outlives it. Clearing it keeps a later
    // test in the same process from inheriting this test's temporary folder.
    void TearDown() override { Platform::SetDataDir(""); }
};

// Group 1 is the frame count and group 2 the simulated seconds. Wall time and speed depend on the
// machine, so they are matched for form and not captured.
const std::regex SUMMARY(
    R"(^frames (\d+), simulated (\d+\.\d{3}) s, wall \d+\.\d{3} s, \d+\.\dx real time\n$)");
}  // namespace

TEST_F(Runner, BadOptionsExitWithTwoAndSayWhy) {
    std::string badScript = Write("bad.txt", "# warm-up\n0 stick 0 1\n\n1.5 jump high\n");
    std::string backwards = Write("backwards.txt", "2 stick 1 0\n1 stick 0 0\n");
    const std::string hugeScript = tmp / "huge.txt";
    // The file starts with a valid command and is then stretched to 32 MiB plus one byte,
    // 33,554,433 in all, so it is one byte over the limit named in the expected message.
    std::filesystem::resize_file(Write("huge.txt", "0 stick 0 1\n"), (32u << 20) + 1);
    struct Case {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"--headless", "--bogus"}, "--bogus"},
        {{"--headless", "--seconds", "abc"}, "--seconds"},
        {{"--headless", "--seconds", "-1"}, "--seconds"},
        {{"--headless", "--seconds", "inf"}, "--seconds"},
        {{"--headless", "--seconds"}, "--seconds"},
        {{"--headless", "--seed", "-3"}, "--seed"},
        {{"--headless", "--seed", "99999999999999999999999"}, "--seed"},
        {{"--headless", "leftover"}, "leftover"},
        {{"--headless", "--data-dir", ""}, "--data-dir"},
        {{"--headless", "--input", tmp / "missing.txt"}, "cannot read the input script"},
        {{"--headless", "--input", tmp.path()}, "cannot read the input script"},
        {{"--headless", "--input", badScript}, "line 4: unknown command 'jump'"},
        {{"--headless", "--input", backwards}, "line 2: times must not go backwards"},
        {{"--headless", "--screenshot", tmp / "a.png"}, "--screenshot needs the window"},
        {{"--headless", "--frames", "3"}, "--frames needs the window"},
        {{"--headless", "--fullscreen"}, "--fullscreen needs the window"},
        {{"--screenshot", ""}, "--screenshot needs a file"},
        {{"--screenshot", tmp / "a.png", "--frames", "0"}, "--frames"},
        {{"--frames", "-2"}, "--frames"},
        {{"--frames", "two"}, "--frames"},
        {{"--size", "4294967297x10"}, "--size"},  // beyond an int: refused, not wrapped to 1
        {{"--size", "540x1170x"}, "--size"},
        {{"--headless", "--seconds", "1e30"}, "--seconds"},
        {{"--headless", "--input", hugeScript}, "at most 32 MiB"},
    };
    for (auto& c : cases) {
        Outcome o = Run(c.args);
        std::string shown = c.args.back();
        EXPECT_EQ(o.code, 2) << shown;
        // The message has to name the offending option or reason, so a run refused on other
        // grounds does not pass by its exit code alone.
        EXPECT_NE(o.err.find(c.says), std::string::npos) << shown << ": " << o.err;
        EXPECT_EQ(o.out, "") << shown;
    }
}

TEST_F(Runner, HeadlessRunEndsWithOneSummaryLineAndKeepsTheLogInTheDataFolder) {
    Outcome o = Run({"--headless", "--seconds", "5", "--seed", "3", "--data-dir", tmp.path()});
    ASSERT_EQ(o.code, 0) << o.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(o.out, m, SUMMARY)) << o.out;
    // Headless time advances in steps of 1/60 s, so 5 s gives 5 x 60 = 300 frames, whatever the
    // speed of the machine.
    EXPECT_EQ(m[1], "300");
    EXPECT_EQ(m[2], "5.000");
    EXPECT_EQ(o.err, "");

    std::string log = ReadFile(tmp / "bonefield.log");
    for (const char* line :
         {"seed 3", "loading scene Splash", "loading scene Game", "start-up 17/17", "loading complete"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
}

// Window runs use SDL's offscreen driver here (the suite sets SDL_VIDEODRIVER=offscreen).
TEST_F(Runner, AScreenshotRunDrawsItsFramesWritesThePngAndEnds) {
    const std::string shot = tmp / "shot.png";
    // Past the splash's 3 s, into the game scene.
    Outcome o = Run({"--screenshot", shot, "--frames", "200", "--data-dir", tmp.path()});
    ASSERT_EQ(o.code, 0) << o.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(o.out, m, SUMMARY)) << o.out;
    EXPECT_EQ(m[1], "200");
    // 200 frames at 1/60 s come to 3.3333 s, printed with three decimals.
    EXPECT_EQ(m[2], "3.333") << "screenshot frames step at a fixed 1/60 s";
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels makes stb_image deliver RGBA whatever the file stores, so px[3] below
    // is the first pixel's alpha. The buffer belongs to the caller and has to be released with
    // stbi_image_free.
    unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, Screen::DEFAULT_WIDTH);
    EXPECT_EQ(h, Screen::DEFAULT_HEIGHT);
    EXPECT_GT(px[0] + px[1] + px[2], 60) << "the game camera draws the sky, not a black frame";
    EXPECT_EQ(px[3], 255);
    stbi_image_free(px);
    const std::string log = ReadFile(tmp / "bonefield.log");
    EXPECT_NE(log.find("Screenshot: wrote"), std::string::npos);
    EXPECT_NE(log.find("loading scene Game"), std::string::npos);
}

TEST_F(Runner, AWindowRunEndsWithWhatItsFramesCostAndItsPeakMemory) {
    const std::string shot = tmp / "shot.png";
    // Past the splash's 3 s and the loading screen's 1.25 s, into play.
    Outcome o = Run({"--screenshot", shot, "--frames", "300", "--data-dir", tmp.path()});
    ASSERT_EQ(o.code, 0) << o.err;
    const std::string log = ReadFile(tmp / "bonefield.log");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(log, m, std::regex(R"(window: the splash drew (\d+) frames in )"))) << log;
    // One frame of tolerance allows for rounding in the summed frame times at the 3 s boundary, 3
    // x 60 = 180.
    EXPECT_NEAR(std::stoi(m[1]), 180, 1) << "3 s of splash at the fixed 1/60 s step";
    ASSERT_TRUE(std::regex_search(
        log, m, std::regex(R"(window: (\d+) frames after the game became playable: median [0-9.]+ ms)")))
        << log;
    EXPECT_GT(std::stoi(m[1]), 0);
    // 1.25 s of loading is 75 frames, so at most 300 - 180 - 75 = 45 frames are left for play.
    EXPECT_LE(std::stoi(m[1]), 300 - 180 - 75) << "the loading screen's 1.25 s come first";
    ASSERT_TRUE(std::regex_search(
        log, m,
        std::regex(R"(peak resident memory (\d+) MB while playing, (\d+) MB with the screenshot written)")))
        << log;
    EXPECT_GT(std::stoi(m[1]), 0);
    // A peak can stay level or rise but not fall, so the figure taken after the screenshot cannot
    // be below the earlier one.
    EXPECT_GE(std::stoi(m[2]), std::stoi(m[1]));
}

TEST_F(Runner, AWindowRunPlaysForItsSecondsAtAVariableFrameTime) {
    Outcome o = Run({"--seconds", "0.5", "--data-dir", tmp.path()});
    ASSERT_EQ(o.code, 0) << o.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(o.out, m, SUMMARY)) << o.out;
    EXPECT_GE(std::stod(m[2]), 0.5);
    // The run ends with the frame that reaches 0.5 s. The frame before it was still under 0.5 and
    // a frame adds at most 0.1, so the total stays below about 0.6, and 0.65 leaves some room.
    EXPECT_LT(std::stod(m[2]), 0.65) << "frames are capped at a tenth of a second";
}

// The folders in the path do not exist, so the write fails after the frames are drawn. That is a
// run failure with code 1, not an option error with code 2.
TEST_F(Runner, AScreenshotThatCannotBeWrittenFailsAndSaysWhere) {
    const std::string shot = tmp / "no/such/folder/shot.png";
    Outcome o = Run({"--screenshot", shot, "--data-dir", tmp.path()});
    EXPECT_EQ(o.code, 1);
    EXPECT_NE(o.err.find("could not be written to " + shot), std::string::npos) << o.err;
    EXPECT_EQ(o.out, "");
}

// Saves and restores one environment variable.
struct EnvVar {
    std::string name;
    // Empty when the variable was not set at all, which differs from being set to an empty text;
    // the destructor uses this to choose between setting and unsetting.
    std::optional<std::string> saved;
    explicit EnvVar(std::string n) : name(std::move(n)) {
        // The value is copied at once, because the pointer from getenv may become invalid when the
        // variable is changed.
        if (const char* v = std::getenv(name.c_str())) saved = v;
    }
    ~EnvVar() {
        if (saved)
            setenv(name.c_str(), saved->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

TEST_F(Runner, WithoutADisplayPlayingSaysWhatIsMissingAndAScreenshotDrawsOffscreen) {
    // The guards must come before the changes below. Their destructors then restore the
    // environment even if the test leaves early, and later window tests get their driver back.
    EnvVar driver("SDL_VIDEODRIVER"), display("DISPLAY"), wayland("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    Outcome play = Run({"--seconds", "1", "--data-dir", tmp.path()});
    EXPECT_EQ(play.code, 1);
    EXPECT_NE(play.err.find("no display could be opened"), std::string::npos) << play.err;
    EXPECT_NE(play.err.find("--headless"), std::string::npos) << play.err;
    EXPECT_EQ(play.out, "");

    const std::string shot = tmp / "offscreen.png";
    // The environment is still the one without a display, so the same settings that stop a playing
    // run must not stop a screenshot run.
    Outcome o = Run({"--screenshot", shot, "--frames", "2", "--data-dir", tmp.path()});
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_TRUE(Platform::Exists(shot));
}

TEST_F(Runner, InputScriptCanEndTheRunEarly) {
    // The quit at 2 s cuts a 30 s run down to 2 x 60 = 120 frames. The first line also shows that
    // a comment may follow a command.
    std::string script = Write("quit.txt", "0.5 stick 1 0  # run right\n1 key Z tap\n2 quit\n");
    Outcome o = Run({"--headless", "--seconds", "30", "--input", script, "--data-dir", tmp.path()});
    ASSERT_EQ(o.code, 0) << o.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(o.out, m, SUMMARY)) << o.out;
    EXPECT_EQ(m[1], "120");
    EXPECT_NE(ReadFile(tmp / "bonefield.log").find("asked to quit at 2.000 s"), std::string::npos);
}

// Zero is a valid length, unlike the negative one refused above. The summary must still fit the
// pattern, so the speed has to print as a number and not as "nan" or "inf" when next to nothing
// was run.
TEST_F(Runner, ZeroSecondsRunsNoFrames) {
    Outcome o = Run({"--headless", "--seconds", "0", "--data-dir", tmp.path()});
    ASSERT_EQ(o.code, 0);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(o.out, m, SUMMARY)) << o.out;
    EXPECT_EQ(m[1], "0");
}

TEST_F(Runner, HelpListsTheOptions) {
    Outcome o = Run({"--help"});
    EXPECT_EQ(o.code, 0);
    for (const char* opt : {"--headless", "--seconds", "--seed", "--data-dir", "--input", "--screenshot",
                            "--frames", "--fullscreen"})
        EXPECT_NE(o.out.find(opt), std::string::npos) << opt;
}

TEST_F(Runner, AReadOnlyDataFolderPlaysAndSaysProgressIsNotSaved) {
    test::ReadOnlyFolder readOnly(tmp.path());
    // Some users, such as root, can write despite the folder's permissions, and the test would
    // then prove nothing.
    if (!readOnly.ok()) GTEST_SKIP() << "this file system cannot make a folder read-only for this user";
    Outcome o = Run({"--headless", "--seconds", "6", "--data-dir", tmp.path()});
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_TRUE(std::regex_match(o.out, SUMMARY)) << o.out;
    readOnly.Release();
    EXPECT_FALSE(std::filesystem::exists(tmp / "PlayerSave"));
}

TEST_F(Runner, AFolderAnotherCopyHoldsIsNotUsedAndTheSecondCopySaysSo) {
    // The lock is taken in the same process as the run, so the refusal has to work between two
    // lock holders and not just between two processes.
    DataFolderLock other(tmp.path());
    ASSERT_EQ(other.state(), DataFolderLock::State::HELD);
    Outcome o = Run({"--headless", "--seconds", "6", "--data-dir", tmp.path()});
    EXPECT_EQ(o.code, 3);
    EXPECT_NE(o.err.find("is in use by another copy of bonefield"), std::string::npos) << o.err;
    EXPECT_EQ(o.out, "");
    // The refusal must come before the log is opened, and holding the lock must itself leave no
    // file in the folder.
    EXPECT_TRUE(std::filesystem::is_empty(tmp.path())) << "not even a log file";
}
