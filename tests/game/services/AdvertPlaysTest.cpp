#include <gtest/gtest.h>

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

struct Steering {
    std::ostringstream s;
    float t = 4.5f;  // the game is playable after the splash (3 s) and loading (1.25 s)
    Steering& Hold(float x, float y, float seconds) {
        s << t << " stick " << x << ' ' << y << '\n';
        t += seconds;
        return *this;
    }
    Steering& At(float time) {
        t = time;
        return *this;
    }
    // A tap where the advert's close button is on the 540 x 1170 headless screen (its top-right
    // corner).
    Steering& TapClose() {
        s << t << " pointer down 479 94\n" << t + 0.1f << " pointer up 479 94\n";
        t += 0.2f;
        return *this;
    }
    std::string End(float wait) {
        s << t << " stick 0 0\n" << t + wait << " quit\n";
        return s.str();
    }
};

// A new player's first dig (as in the first loop: down into the pit, along its rows five times
// over until the bag is full, up the ladder), then round the pit's left side into the ads
// station and wait while its gauge fills and the rewarded advert plays (the game stands still
// under it); the advert is closed once its reward has come.
std::string SellAtTheAdsStation() {
    Steering s;
    s.Hold(0, 1, 1.1f).Hold(1, 0, 1.3f);
    for (int pass = 0; pass < 5; ++pass)
        for (int row = 0; row < 7; ++row)
            s.Hold(0, pass % 2 == 0 ? 1 : -1, 0.28f).Hold(row % 2 == 0 ? -1 : 1, 0, 2.5f);
    s.Hold(1, 0, 0.37f).Hold(0, 1, 4.0f);                                      // to the ladder and up
    s.Hold(-1, 0, 0.9f).Hold(0, -1, 3.2f).Hold(-1, 0, 0.7f).Hold(0, 0, 4.0f);  // into the ads station
    s.At(120.0f).TapClose();  // the advert showed at about 114 s and rewards after 5 s
    return s.End(2.0f);
}

int BonesBought(const std::string& log) {
    const std::string what = "the ads station bought ";
    size_t at = log.find(what);
    return at == std::string::npos ? -1 : std::stoi(log.substr(at + what.size()));
}

}  // namespace

TEST_F(AdvertPlays, TheAdsStationsRewardedAdvertShowsAndItsRewardSellsTheBagAtDoublePrice) {
    ASSERT_EQ(Play(125, SellAtTheAdsStation(), ADVERTS), 0);
    const std::string log = Log();
    const size_t shown = log.find("showing a rewarded advert");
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
