#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/core/SaveData.h"
#include "support/HeadlessPlay.h"

using namespace bf;

namespace {

// The whole game played headless by a script that taps the panels' buttons as a player does.
using PanelsPlay = test::HeadlessPlay;

// Where the buttons are on the 540 x 1170 headless screen (a tall screen: the panels follow its
// width, half a reference unit a pixel, and the HUD's top row sits below the notch).
constexpr int OK_X = 270, OK_Y = 725;              // the level-up panel's OK
constexpr int SETTINGS_X = 494, SETTINGS_Y = 108;  // the HUD's gear, top right
constexpr int SOUND_X = 330, SOUND_Y = 500;        // the settings panel's sound switch
constexpr int CLOSE_X = 452, CLOSE_Y = 362;        // the settings panel's cross

using Lines = std::vector<std::pair<float, std::string>>;

void Tap(Lines& lines, float t, int x, int y) {
    lines.emplace_back(t, fmt::format("{:.2f} pointer down {} {}\n", t, x, y));
    lines.emplace_back(t + 0.05f, fmt::format("{:.2f} pointer up {} {}\n", t + 0.05f, x, y));
}

// Into the pit and along its front rows, breaking blocks until the first level-up, tapping
// where the level-up panel's OK shows every second and a half; then still: the gear, the sound
// switch, the cross.
std::string LevelUpThenSoundOff() {
    Lines lines;
    float t = 4.5f;
    auto hold = [&](float x, float y, float seconds) {
        lines.emplace_back(t, fmt::format("{:.2f} stick {} {}\n", t, x, y));
        t += seconds;
    };
    hold(0, 1, 1.1f);
    hold(1, 0, 1.3f);
    for (int row = 0; row < 14; ++row) {
        hold(0, row < 7 ? 1 : -1, 0.28f);
        hold(row % 2 == 0 ? -1 : 1, 0, 2.5f);
    }
    hold(0, 0, 1.0f);
    for (float tap = 5.0f; tap < t; tap += 1.5f) Tap(lines, tap, OK_X, OK_Y);
    Tap(lines, t, SETTINGS_X, SETTINGS_Y);
    Tap(lines, t + 1.0f, SOUND_X, SOUND_Y);
    Tap(lines, t + 2.0f, CLOSE_X, CLOSE_Y);
    lines.emplace_back(t + 3.0f, fmt::format("{:.2f} quit\n", t + 3.0f));
    std::stable_sort(lines.begin(), lines.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::string out;
    for (auto& l : lines) out += l.second;
    return out;
}

}  // namespace

TEST_F(PanelsPlay, ALevelUpPanelClosedWithOkThenTheSoundSwitchedOffInSettingsKeepsTheNextStartSilent) {
    ASSERT_EQ(Play(60, LevelUpThenSoundOff()), 0);
    std::string log = Log();
    const size_t shown = log.find("level-up panel: level 2, carries 33 (was 30)");
    const size_t closed = log.find("level-up panel closed");
    const size_t off = log.find("settings: sound off");
    ASSERT_NE(shown, std::string::npos) << log;
    ASSERT_NE(closed, std::string::npos) << log;
    ASSERT_NE(off, std::string::npos) << log;
    EXPECT_LT(shown, closed);
    EXPECT_LT(closed, off);
    EXPECT_TRUE(Saved().settingsSaveData.soundMute);
    EXPECT_FALSE(Saved().settingsSaveData.vibrationMute);
    EXPECT_EQ(log.find("music and effects are muted"), std::string::npos) << "sound was on at this start";

    ASSERT_EQ(Play(6, "5.5 quit\n"), 0);
    log = Log();
    EXPECT_NE(log.find("audio: the saved sound setting is off: music and effects are muted"),
              std::string::npos);
    EXPECT_TRUE(Saved().settingsSaveData.soundMute);
}
