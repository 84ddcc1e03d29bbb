#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameRunner.h"
#include "engine/platform/Platform.h"
#include "game/core/SaveData.h"
#include "support/TempDir.h"
#include "support/TestDataDir.h"

namespace bf::test {

// The whole game played headless from the splash, steered by an input script the way a person
// steers the stick, in a data folder of its own; what happened is read back from the log and the
// save file there.
class HeadlessPlay : public ::testing::Test {
  protected:
    TempDir dir;

    void TearDown() override { Platform::SetDataDir(RunDataDir()); }

    std::string Write(const std::string& name, const std::string& text) const {
        std::string path = dir / name;
        std::ofstream(path) << text;
        return path;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Adverts off: none show and rewards come at once.
    inline static const std::vector<std::string> NO_ADS{"--no-ads"};

    // Runs `bonefield --headless` for `seconds` of game time with `script` as its input and the
    // further `options` (by default adverts off; a test that plays the simulated ad network
    // passes its own).
    int Play(float seconds, const std::string& script, const std::vector<std::string>& options = NO_ADS) {
        std::vector<std::string> args{"--headless", "--seconds", std::to_string(seconds),
                                      "--input",    Write("steer.txt", script), "--data-dir", dir.path()};
        args.insert(args.end(), options.begin(), options.end());
        return Run(args);
    }
    // Runs `bonefield` with these arguments.
    static int Run(const std::vector<std::string>& arguments) {
        std::vector<std::string> args{"bonefield"};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<const char*> argv;
        for (auto& a : args) argv.push_back(a.c_str());
        std::ostringstream out, err;
        app::GameRunner runner(out, err);
        return runner.Main(static_cast<int>(argv.size()), argv.data());
    }
    std::string Log() const { return Read(dir / "bonefield.log"); }
    game::SaveData Saved() const {
        game::SaveData save;
        EXPECT_TRUE(game::SaveData::Parse(Read(dir / "PlayerSave"), save).ok);
        return save;
    }
};

// A script of stick moves, each held for a while, from the moment the game is playable.
struct Steering {
    std::ostringstream s;
    float t = 4.5f;  // the game is playable after the splash (3 s) and loading (1.25 s)
    Steering& Hold(float x, float y, float seconds) {
        s << t << " stick " << x << ' ' << y << '\n';
        t += seconds;
        return *this;
    }
    std::string End(float wait) {
        s << t << " stick 0 0\n" << t + wait << " quit\n";
        return s.str();
    }
    // From the start in front of the first pit: down into it and along its rows, back and forth,
    // `passes` times over, breaking a layer about every pass and a half (in a new game the first
    // holds no bones, and five passes fill the bag) and picking up what lies behind; along the
    // last row to the ladder on the back wall and up it.
    Steering& DigAFullBagAndClimbOut(int passes = 5) {
        Hold(0, 1, 1.1f).Hold(1, 0, 1.3f);
        for (int pass = 0; pass < passes; ++pass)
            for (int row = 0; row < 7; ++row)
                Hold(0, pass % 2 == 0 ? 1 : -1, 0.28f).Hold(row % 2 == 0 ? -1 : 1, 0, 2.5f);
        return Hold(1, 0, 0.37f).Hold(0, 1, 4.0f);
    }
};

}  // namespace bf::test
