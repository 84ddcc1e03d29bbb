#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "game/core/SaveData.h"
#include "support/HeadlessPlay.h"

using namespace bf;

namespace {

// The whole game played headless by a script with the simulated ad network on.
using AdvertPlays = test::HeadlessPlay;

// The seed of a run whose first rewarded advert loads (a tenth of loads find no advert).
const std::vector<std::string> ADVERTS{"--seed", "2"};

// Input events at their times, written out in time order.
struct Script {
    std::vector<std::pair<float, std::string>> events;
    void At(float t, const std::string& what) { events.emplace_back(t, what); }
    void Tap(float t, int x, int y) {
        At(t, fmt::format("pointer down {} {}", x, y));
        At(t + 0.05f, fmt::format("pointer up {} {}", x, y));
    }
    std::string Text() {
        std::stable_sort(events.begin(), events.end(), [](auto& a, auto& b) { return a.first < b.first; });
        std::string out;
        for (auto& [t, what] : events) out += fmt::format("{:.3f} {}\n", t, what);
        return out;
    }
};

// Where the buttons are on the 540 x 1170 headless screen: the advert's close cross (top
// right), and the level-up panel's OK, which overlaps the rating dialog's "Not now".
constexpr int CLOSE_X = 479, CLOSE_Y = 94;
constexpr int OK_X = 270, OK_Y = 725;
// When this run's interstitial shows (the level-up panel at level 4 asks for it) and when the
// script closes it; the game stands still between, so the moves after it come that much later.
constexpr float INTERSTITIAL_SHOWS = 100.12f, INTERSTITIAL_CLOSED = 101.0f, PAUSED = 1.0f;
// When the rewarded advert is closed (it shows at about 115 s and rewards after 5 s).
constexpr float REWARDED_CLOSED = 121.0f;

// A new player's first dig (as in the first loop: down into the pit, along its rows five times
// over until the bag is full, up the ladder), then round the pit's left side into the ads
// station, waiting there while its gauge fills and the rewarded advert plays. On the way each
// level-up panel is closed with OK (at level 3 the rating dialog comes up, and "Not now" closes
// it), and the interstitial that opens with the level-4 panel is closed with its cross.
std::string SellAtTheAdsStation() {
    Script s;
    float t = 4.5f;  // the game is playable after the splash (3 s) and loading (1.25 s)
    auto hold = [&](float x, float y, float seconds) {
        s.At(t > INTERSTITIAL_SHOWS ? t + PAUSED : t, fmt::format("stick {} {}", x, y));
        t += seconds;
    };
    hold(0, 1, 1.1f);
    hold(1, 0, 1.3f);
    for (int pass = 0; pass < 5; ++pass)
        for (int row = 0; row < 7; ++row) {
            hold(0, pass % 2 == 0 ? 1 : -1, 0.28f);
            hold(row % 2 == 0 ? -1 : 1, 0, 2.5f);
        }
    hold(1, 0, 0.37f);  // to the ladder and up
    hold(0, 1, 4.0f);
    hold(-1, 0, 0.9f);  // into the ads station
    hold(0, -1, 1.9f);
    hold(-1, 0, 0.7f);
    hold(0, 0, 4.0f);
    for (float tap = 5.0f; tap < 114.0f; tap += 1.5f)
        if (tap < INTERSTITIAL_SHOWS - 0.5f || tap > INTERSTITIAL_CLOSED + 0.5f) s.Tap(tap, OK_X, OK_Y);
    s.Tap(INTERSTITIAL_CLOSED, CLOSE_X, CLOSE_Y);
    s.Tap(REWARDED_CLOSED, CLOSE_X, CLOSE_Y);
    s.At(REWARDED_CLOSED + 3.0f, "quit");
    return s.Text();
}

int BonesBought(const std::string& log) {
    const std::string what = "the ads station bought ";
    size_t at = log.find(what);
    return at == std::string::npos ? -1 : std::stoi(log.substr(at + what.size()));
}

}  // namespace

TEST_F(AdvertPlays, TheAdsStationsRewardedAdvertShowsAndItsRewardSellsTheBagAtDoublePrice) {
    ASSERT_EQ(Play(130, SellAtTheAdsStation(), ADVERTS), 0);
    const std::string log = Log();
    EXPECT_NE(log.find("showing the interstitial advert"), std::string::npos) << "at the level-4 panel";
    EXPECT_NE(log.find("the player chose not to rate the game now"), std::string::npos) << "asked at level 3";
    const size_t shown = log.find("showing the rewarded advert");
    const size_t earned = log.find("User earned Reward ad reward: ");
    const size_t closed = log.find("Reward ad closed.");
    const size_t sold = log.find("the ads station bought ");
    ASSERT_NE(shown, std::string::npos) << log;
    ASSERT_NE(earned, std::string::npos) << log;
    ASSERT_NE(closed, std::string::npos) << log;
    ASSERT_NE(sold, std::string::npos) << log;
    EXPECT_LT(shown, earned);
    EXPECT_LT(earned, closed);
    EXPECT_LT(closed, sold) << "the reward is handed over on the main loop after the advert closed";
    const int bones = BonesBought(log);
    EXPECT_GE(bones, 30) << "a full bag";
    EXPECT_NE(log.find("bought " + std::to_string(bones) + " bones at 2 gold each"), std::string::npos)
        << "the first site's station pays 1 a bone";
    EXPECT_EQ(Saved().playerData.gold, 2 * bones);
    // No milestone was reached in this run: the analytics file has nothing to hold yet.
    EXPECT_EQ(Read(dir / "analytics.jsonl"), "");

    // The same game again after its first helper hub was bought: restoring it reports the
    // first-time helper milestone, one JSON line in the analytics file.
    auto save = nlohmann::json::parse(Read(dir / "PlayerSave"));
    save["levelData"]["helperHubsUnlocked"][0] = true;
    Write("PlayerSave", save.dump());
    ASSERT_EQ(Play(8, "7.5 quit\n", ADVERTS), 0);
    std::istringstream lines(Read(dir / "analytics.jsonl"));
    std::vector<nlohmann::json> events;
    for (std::string line; std::getline(lines, line);) events.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "FTUE_UNLOCKED_HELPER");
    EXPECT_EQ(events[0]["value"], 0);
    EXPECT_EQ(events[0]["status"], "complete");
}
