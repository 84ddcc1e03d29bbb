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

using namespace bf;

namespace {

// The whole game played headless from the splash, steered by an input script the way a person
// steers the stick; what happened is read back from the log and the save file in its data
// folder.
struct DiggerPlays : ::testing::Test {
    test::TempDir dir;

    void TearDown() override { Platform::SetDataDir(test::RunDataDir()); }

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
    int Play(float seconds, const std::string& script) {
        std::string s = std::to_string(seconds);
        std::vector<std::string> args{"bonefield", "--headless", "--seconds", s,
                                      "--input", Write("steer.txt", script), "--data-dir", dir.path()};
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

// From the start on the surface in front of the pit: into the pit, up and down its rows until
// fifty blocks have given the second level, then to the ladder on the back wall and up it.
std::string DigThenClimbScript() {
    std::ostringstream s;
    s << "4.5 stick 0 1\n"    // into the pit (the game is playable after splash and loading)
      << "5.6 stick 1 0\n";  // the first row
    float t = 6.9f;
    for (int row = 0; t < 22.0f; ++row) {
        s << t << " stick 0 1\n";  // the next row
        t += 0.3f;
        s << t << " stick " << (row % 2 == 0 ? -1 : 1) << " 0\n";
        t += 2.5f;
    }
    s << "22.0 stick -1 0\n"    // to the ladder's side of the pit
      << "22.37 stick 0 1\n"    // up against the back wall: the ladder
      << "25 stick 0 0\n"
      << "26 quit\n";
    return s.str();
}

}  // namespace

TEST_F(DiggerPlays, DigsUntilTheSecondLevelAndClimbsTheLadderOutOfThePit) {
    ASSERT_EQ(Play(30, DigThenClimbScript()), 0);
    const std::string log = Log();
    EXPECT_NE(log.find("player level 2"), std::string::npos) << log;
    EXPECT_NE(log.find("climbing the ladder up"), std::string::npos);
    const size_t out = log.find("climbed out of the pit onto");
    ASSERT_NE(out, std::string::npos) << log;
    EXPECT_GT(log.find("player level 2"), 0u);
    EXPECT_LT(log.find("player level 2"), out) << "levelled up in the pit, then climbed out";

    game::SaveData save = Saved();
    EXPECT_EQ(save.playerData.playerLevel, 2);
    EXPECT_GE(save.playerData.currentExp, 0);
    EXPECT_LT(save.playerData.currentExp, 55);
}
