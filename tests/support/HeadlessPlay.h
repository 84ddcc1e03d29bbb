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
    // Runs `bonefield --headless` for `seconds` of game time with `script` as its input. Adverts
    // are off (rewards come at once) unless `adverts` asks for the simulated ad network.
    int Play(float seconds, const std::string& script, bool adverts = false) {
        std::vector<std::string> args{"--headless", "--seconds", std::to_string(seconds),
                                      "--input",    Write("steer.txt", script), "--data-dir", dir.path()};
        if (!adverts) args.push_back("--no-ads");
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

}  // namespace bf::test
